#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "world/Vec.h"

namespace pellmoor {

// A grid cell; the world is 0 <= x, y <= 47, but any cell is a legal value.
struct Cell {
    int64_t x = 0, y = 0;

    constexpr Cell() = default;
    constexpr Cell(int64_t x, int64_t y) : x(x), y(y) {}
    // The cell of a position: each coordinate rounds halves away from zero.
    explicit Cell(float2 at);

    // (x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1): the tie-break order of every search.
    std::array<Cell, 4> neighbors() const;

    friend constexpr bool operator==(Cell, Cell) = default;
    friend constexpr auto operator<=>(Cell, Cell) = default;
};

// The one hash of a cell from which all variety of terrain, trees and hares is drawn.
int64_t cellHash(int64_t x, int64_t y);
inline int64_t cellHash(Cell c) { return cellHash(c.x, c.y); }

}  // namespace pellmoor

template <>
struct std::hash<pellmoor::Cell> {
    size_t operator()(pellmoor::Cell c) const noexcept {
        return std::hash<int64_t>()(c.x * 73856093) ^ std::hash<int64_t>()(c.y * 19349663);
    }
};

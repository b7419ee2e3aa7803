#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "world/Vec.h"

namespace pellmoor {

// The valley is a square of valleySize x valleySize cells.
inline constexpr int64_t valleySize = 48;

// A grid cell; the valley is 0 <= x, y < valleySize, but any cell is a legal value.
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

// The point at a cell's centre: its coordinates as a position.
constexpr float2 centre(Cell c) { return {static_cast<float>(c.x), static_cast<float>(c.y)}; }

constexpr bool inValley(Cell c) { return c.x >= 0 && c.x < valleySize && c.y >= 0 && c.y < valleySize; }

// The one hash of a cell from which all variety of terrain, trees and hares is drawn.
// Defined for every pair of coordinates: products and XORs wrap in two's complement.
int64_t cellHash(int64_t x, int64_t y);
inline int64_t cellHash(Cell c) { return cellHash(c.x, c.y); }

// Steps along the axes between two cells, |dx| + |dy|; saturates at INT64_MAX for cells
// too far apart to count, so any two cells can be compared.
int64_t manhattanDistance(Cell a, Cell b);

}  // namespace pellmoor

template <>
struct std::hash<pellmoor::Cell> {
    size_t operator()(pellmoor::Cell c) const noexcept {
        // Unsigned products wrap instead of overflowing for far-off cells.
        return std::hash<uint64_t>()(static_cast<uint64_t>(c.x) * 73856093u) ^
               std::hash<uint64_t>()(static_cast<uint64_t>(c.y) * 19349663u);
    }
};

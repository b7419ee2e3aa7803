#include "world/Cell.h"

#include <cmath>
#include <limits>

namespace pellmoor {

namespace {

// std::round takes halves away from zero, as the grid wants.
int64_t nearest(float v) { return static_cast<int64_t>(std::round(v)); }

// |a - b| without overflow: the difference of two signed 64-bit values fits in 64 unsigned bits.
uint64_t gap(int64_t a, int64_t b) {
    const auto ua = static_cast<uint64_t>(a), ub = static_cast<uint64_t>(b);
    return a >= b ? ua - ub : ub - ua;
}

}  // namespace

Cell::Cell(float2 at) : x(nearest(at.x)), y(nearest(at.y)) {}

std::array<Cell, 4> Cell::neighbors() const {
    // Unsigned steps keep the extreme cells defined: their outer neighbours wrap around
    // and, being outside the world, are rejected by every caller.
    const auto step = [](int64_t v, uint64_t by) {
        return static_cast<int64_t>(static_cast<uint64_t>(v) + by);
    };
    return {Cell{step(x, 1), y}, Cell{step(x, ~uint64_t{0}), y}, Cell{x, step(y, 1)},
            Cell{x, step(y, ~uint64_t{0})}};
}

int64_t cellHash(int64_t x, int64_t y) {
    // Same values as the signed formula wherever it does not overflow (the whole world and
    // far beyond); elsewhere the products wrap instead of being undefined.
    const uint64_t x1 = static_cast<uint64_t>(x) + 1;
    const uint64_t y1 = static_cast<uint64_t>(y) + 1;
    return static_cast<int64_t>((x1 * 73856093u) ^ (y1 * 19349663u) ^ ((x1 * y1) * 83492791u));
}

int64_t manhattanDistance(Cell a, Cell b) {
    constexpr auto most = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    const uint64_t dx = gap(a.x, b.x), dy = gap(a.y, b.y);
    if (dx > most || dy > most - dx) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(dx + dy);
}

}  // namespace pellmoor

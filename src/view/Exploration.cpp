#include "view/Exploration.h"

#include <algorithm>
#include <array>
#include <limits>

#include "world/World.h"

namespace pellmoor {

namespace {

constexpr int64_t chunkSize = 8;
constexpr int64_t revealRadius = 9;

// v + by, held at the ends of the range so a far-off centre gives an empty window.
int64_t shifted(int64_t v, int64_t by) {
    int64_t out = 0;
    if (__builtin_add_overflow(v, by, &out))
        return by < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return out;
}

// The chunks along one axis whose cells lie within the reveal radius of p.
std::pair<int64_t, int64_t> chunkSpan(int64_t p) {
    return {std::max(shifted(p, -revealRadius), int64_t{0}) / chunkSize,
            std::min(shifted(p, revealRadius), valleySize - 1) / chunkSize};
}

std::vector<Cell> chunkCells(Cell chunk) {
    std::vector<Cell> cells;
    cells.reserve(chunkSize * chunkSize);
    for (int64_t x = chunk.x * chunkSize; x < chunk.x * chunkSize + chunkSize; ++x)
        for (int64_t y = chunk.y * chunkSize; y < chunk.y * chunkSize + chunkSize; ++y)
            if (inValley(Cell{x, y})) cells.push_back(Cell{x, y});
    return cells;
}

// Back to front on screen: smaller x + y first, then smaller y.
bool drawnBefore(Cell a, Cell b) {
    return a.x + a.y != b.x + b.y ? a.x + a.y < b.x + b.y : a.y < b.y;
}

std::vector<float2> centres(const std::vector<Cell>& cells) {
    std::vector<float2> out;
    out.reserve(cells.size());
    for (Cell c : cells) out.push_back({static_cast<float>(c.x), static_cast<float>(c.y)});
    return out;
}

}  // namespace

void Exploration::update(Cell around) {
    if (lastCenter == around) return;
    lastCenter = around;

    const auto [cx0, cx1] = chunkSpan(around.x);
    const auto [cy0, cy1] = chunkSpan(around.y);
    const auto inWindow = [&](Cell chunk) {
        return chunk.x >= cx0 && chunk.x <= cx1 && chunk.y >= cy0 && chunk.y <= cy1;
    };
    std::erase_if(chunks, [&](const auto& entry) { return !inWindow(entry.first); });
    for (int64_t cx = cx0; cx <= cx1; ++cx)
        for (int64_t cy = cy0; cy <= cy1; ++cy)
            if (!chunks.contains(Cell{cx, cy})) chunks.emplace(Cell{cx, cy}, chunkCells(Cell{cx, cy}));

    // Loaded chunks are world cells near `around`, so these squares stay small.
    for (const auto& [key, cells] : chunks)
        for (Cell c : cells) {
            const int64_t dx = c.x - around.x, dy = c.y - around.y;
            if (dx * dx + dy * dy <= revealRadius * revealRadius) seen.insert(c);
        }

    visible.clear();
    for (const auto& [key, cells] : chunks)
        for (Cell c : cells)
            if (seen.contains(c)) visible.push_back(c);
    std::sort(visible.begin(), visible.end(), drawnBefore);
}

std::vector<float2> Exploration::route(Cell from, Cell to) const {
    if (from == to || !seen.contains(to) || !World::walkable(to)) return {};

    // Predecessors by world cell index; the start may lie anywhere, so its neighbours point
    // to a marker instead. Only walkable (hence world) cells are ever queued besides it.
    constexpr int16_t unreached = -1, start = -2;
    const auto index = [](Cell c) { return static_cast<size_t>(c.x * valleySize + c.y); };
    std::array<int16_t, valleySize * valleySize> cameFrom;
    cameFrom.fill(unreached);
    if (inValley(from)) cameFrom[index(from)] = start;

    std::vector<Cell> queue{from};
    bool reached = false;
    for (size_t next = 0; next < queue.size() && !reached; ++next) {
        const Cell c = queue[next];
        if (c == to) {
            reached = true;
            break;
        }
        const int16_t link = c == from ? start : static_cast<int16_t>(index(c));
        for (Cell n : c.neighbors()) {
            if (!inValley(n) || cameFrom[index(n)] != unreached) continue;
            if (!seen.contains(n) || !World::walkable(n)) continue;
            cameFrom[index(n)] = link;
            queue.push_back(n);
        }
    }
    if (!reached) return {};

    std::vector<Cell> path{to};
    for (int16_t at = cameFrom[index(to)]; at != start; at = cameFrom[static_cast<size_t>(at)])
        path.push_back(Cell{at / valleySize, at % valleySize});
    std::reverse(path.begin(), path.end());
    return centres(path);
}

std::vector<float2> Exploration::approach(WorldInteraction object, Cell from) const {
    const Cell spot = cellOf(object);
    const std::array<Cell, 4> sides{Cell{spot.x + 1, spot.y}, Cell{spot.x - 1, spot.y},
                                    Cell{spot.x, spot.y + 1}, Cell{spot.x, spot.y - 1}};
    std::vector<float2> best;
    for (Cell side : sides) {
        auto way = route(from, side);
        // Of equal lengths the earlier side wins.
        if (!way.empty() && (best.empty() || way.size() < best.size())) best = std::move(way);
    }
    return best;
}

}  // namespace pellmoor

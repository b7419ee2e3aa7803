#include <benchmark/benchmark.h>

#include "view/Exploration.h"
#include "world/Hares.h"
#include "world/World.h"

namespace pellmoor {
namespace {

// Stepping back and forth between two cells: every update reveals and rebuilds the drawing
// list. Between (20, 20) and (21, 20) the chunk window stays; between (16, 20) and (17, 20)
// a column of chunks is dropped and built again each time.
void exploreBackAndForth(benchmark::State& state, Cell a, Cell b) {
    Exploration exploration;
    exploration.update(a);
    bool there = false;
    for (auto _ : state) {
        exploration.update(there ? a : b);
        there = !there;
        benchmark::DoNotOptimize(exploration.visible.data());
    }
}

void BM_ExplorationUpdateSameWindow(benchmark::State& state) {
    exploreBackAndForth(state, {20, 20}, {21, 20});
}
BENCHMARK(BM_ExplorationUpdateSameWindow);

void BM_ExplorationUpdateNewChunks(benchmark::State& state) {
    exploreBackAndForth(state, {16, 20}, {17, 20});
}
BENCHMARK(BM_ExplorationUpdateNewChunks);

Cell firstWalkable(int64_t from, int64_t step) {
    for (int64_t d = from; d >= 0 && d < 48; d += step)
        for (int64_t k = from; k >= 0 && k < 48; k += step)
            if (World::walkable({k, d})) return {k, d};
    return {from, from};
}

void BM_RouteCornerToCorner(benchmark::State& state) {
    Exploration exploration;
    for (int64_t x = 4; x < 48; x += 8)
        for (int64_t y = 4; y < 48; y += 8) exploration.update({x, y});
    const Cell from = firstWalkable(0, 1), to = firstWalkable(47, -1);
    const auto probe = exploration.route(from, to);
    if (probe.empty() || exploration.seen.size() != 48 * 48) {
        state.SkipWithError("the valley is not fully revealed or the corners are not connected");
        return;
    }
    for (auto _ : state) {
        auto way = exploration.route(from, to);
        benchmark::DoNotOptimize(way.data());
    }
    state.counters["steps"] = static_cast<double>(probe.size());
}
BENCHMARK(BM_RouteCornerToCorner);

void BM_HareTickTwelve(benchmark::State& state) {
    // The population of a valley four springs on: twelve hares around three homes.
    HarePopulation hares;
    for (int tick = 0; tick < 80; ++tick) hares.update(0.05f, {4, 9});
    for (int64_t day = 13; day < 131; ++day) hares.advance(day, day + 1);
    if (hares.animals.size() != 12) {
        state.SkipWithError("expected twelve hares");
        return;
    }
    const Cell observer{18, 10};  // close to one family, within sight of all
    for (auto _ : state) {
        hares.update(0.05f, observer);
        benchmark::DoNotOptimize(hares.animals.data());
    }
}
BENCHMARK(BM_HareTickTwelve);

}  // namespace
}  // namespace pellmoor

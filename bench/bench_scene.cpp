// The world scene is rebuilt every frame: how long it takes, how many vertices it makes, how
// that compares with merely copying the same bytes, and whether a warm frame allocates at all.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "scene/Scene.h"
#include "view/Camera.h"
#include "view/Exploration.h"

namespace {

// Every heap allocation of the process is counted, so a frame's allocations can be read off.
std::atomic<int64_t> allocations{0};

}  // namespace

// Kept out of line: the compiler would otherwise pair inlined frees with new-expressions.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace pellmoor {
namespace {

struct Setting {
    World world;
    Exploration exploration;
    Camera camera;
};

Camera cameraOn(float2 position, PellmoorViewport viewport) {
    return {Camera::project(position, World::elevation(position)), viewport};
}

// The game as it starts: the player at (4, 9), only the first disc revealed.
Setting startSetting(PellmoorViewport viewport) {
    Setting s;
    s.exploration.update(s.world.player());
    s.camera = cameraOn(s.world.position, viewport);
    return s;
}

// The whole valley revealed, the player in the middle of the densest spruce grove.
Setting groveSetting(PellmoorViewport viewport) {
    Setting s;
    for (int64_t y = 0; y < 48; y += 6)
        for (int64_t x = 0; x < 48; x += 6) s.exploration.update({x, y});
    s.world.position = {18, 8};
    s.exploration.update(s.world.player());
    s.camera = cameraOn(s.world.position, viewport);
    return s;
}

constexpr PellmoorViewport standard{PellmoorViewport::standardSize};
constexpr PellmoorViewport fullHD{{640, 360}};  // a 1920 x 1080 window

void composeFrames(benchmark::State& state, const Setting& setting) {
    Scene scene;
    int64_t frame = 0;
    scene.composeWorld(setting.world, frame, setting.camera, setting.exploration.visible, 0, 1,
                       false);
    // Only the frames' own allocations count, not the harness's between them.
    int64_t frameAllocations = 0;
    for (auto _ : state) {
        const int64_t before = allocations.load(std::memory_order_relaxed);
        scene.composeWorld(setting.world, ++frame, setting.camera, setting.exploration.visible,
                           0, 1, false);
        frameAllocations += allocations.load(std::memory_order_relaxed) - before;
        benchmark::DoNotOptimize(scene.vertices.data());
        benchmark::ClobberMemory();
    }
    const double frames = static_cast<double>(state.iterations());
    const double bytes = static_cast<double>(scene.vertices.size() * sizeof(Vertex));
    state.counters["cells"] = static_cast<double>(setting.exploration.visible.size());
    state.counters["vertices"] = static_cast<double>(scene.vertices.size());
    state.counters["bytes"] = bytes;
    state.counters["allocsPerFrame"] = static_cast<double>(frameAllocations) / frames;
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

// The floor: copying as many bytes as the frame's vertex list holds.
void copyFrameBytes(benchmark::State& state, const Setting& setting) {
    const Scene scene(setting.world, 1, setting.camera, setting.exploration.visible, 0, 1, false);
    const size_t bytes = scene.vertices.size() * sizeof(Vertex);
    std::vector<Vertex> target(scene.vertices.size());
    for (auto _ : state) {
        std::memcpy(target.data(), scene.vertices.data(), bytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

const Setting& start() { static const Setting s = startSetting(standard); return s; }
const Setting& grove() { static const Setting s = groveSetting(standard); return s; }
const Setting& groveFullHD() { static const Setting s = groveSetting(fullHD); return s; }
const Setting& startFullHD() { static const Setting s = startSetting(fullHD); return s; }

void BM_WorldScene_Start(benchmark::State& s) { composeFrames(s, start()); }
void BM_Memcpy_Start(benchmark::State& s) { copyFrameBytes(s, start()); }
void BM_WorldScene_Grove(benchmark::State& s) { composeFrames(s, grove()); }
void BM_Memcpy_Grove(benchmark::State& s) { copyFrameBytes(s, grove()); }
void BM_WorldScene_Start_1920x1080(benchmark::State& s) { composeFrames(s, startFullHD()); }
void BM_Memcpy_Start_1920x1080(benchmark::State& s) { copyFrameBytes(s, startFullHD()); }
void BM_WorldScene_Grove_1920x1080(benchmark::State& s) { composeFrames(s, groveFullHD()); }
void BM_Memcpy_Grove_1920x1080(benchmark::State& s) { copyFrameBytes(s, groveFullHD()); }

BENCHMARK(BM_WorldScene_Start);
BENCHMARK(BM_Memcpy_Start);
BENCHMARK(BM_WorldScene_Grove);
BENCHMARK(BM_Memcpy_Grove);
BENCHMARK(BM_WorldScene_Start_1920x1080);
BENCHMARK(BM_Memcpy_Start_1920x1080);
BENCHMARK(BM_WorldScene_Grove_1920x1080);
BENCHMARK(BM_Memcpy_Grove_1920x1080);

}  // namespace
}  // namespace pellmoor

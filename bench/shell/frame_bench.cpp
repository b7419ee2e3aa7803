// The game's own work per world frame: clock, movement, hares, reveal, HUD layout and the
// scene, and with it the upload and draw submission of the vertex list.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include "app/Game.h"
#include "app/render/Renderer.h"
#include "platform/HeadlessGL.h"

namespace pellmoor {
namespace {

// A player who walks to and fro across open ground, a new key every four seconds.
struct Walker {
    double seconds = 100;
    Game game{GameView::valley, [this] { return seconds; }, Preferences(), ShortcutLabels::fallback()};
    const LabelWidth labelWidth = [](HudLabel) { return 300.0f; };
    int64_t frames = 0;

    Walker() { game.updateHUD(); }
    void frame(float width, float height) {
        static constexpr uint16_t keys[] = {KEY_D, KEY_S, KEY_A, KEY_W};
        if (frames % 240 == 0) {
            game.input({keys[(frames / 240 + 3) % 4], false, false, false});
            game.input({keys[(frames / 240) % 4], true, false, false});
        }
        ++frames;
        seconds += 1.0 / 60;
        game.draw(width, height, labelWidth);
    }
};

void worldFrame(benchmark::State& state) {
    const auto width = static_cast<float>(state.range(0));
    const auto height = static_cast<float>(state.range(1));
    Walker walker;
    for (int i = 0; i < 120; ++i) walker.frame(width, height);
    for (auto _ : state) {
        walker.frame(width, height);
        benchmark::DoNotOptimize(walker.game.scene().vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(walker.game.scene().vertices.size());
}
BENCHMARK(worldFrame)->Args({1080, 612})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

// A walker's frames drawn into a headless picture of the given size, after two seconds of
// walking; `finish` is called after each draw.
template <class Finish>
void drawnFrames(benchmark::State& state, bool silhouette, Finish finish) {
    const auto width = static_cast<int>(state.range(0));
    const auto height = static_cast<int>(state.range(1));
    HeadlessGL context(width, height);
    Renderer renderer = Renderer::create(loadShaderSource());
    Walker walker;
    for (int i = 0; i < 120; ++i) walker.frame(static_cast<float>(width), static_cast<float>(height));
    for (auto _ : state) {
        walker.frame(static_cast<float>(width), static_cast<float>(height));
        const Scene& scene = walker.game.scene();
        renderer.draw(scene.vertices, width, height, silhouette ? scene.player : VertexSpan{});
        finish();
    }
    glFinish();
}

// The frame with the upload and draw submission of its vertex list.
void worldFrameAndUpload(benchmark::State& state) {
    drawnFrames(state, false, [] { glFlush(); });
}
BENCHMARK(worldFrameAndUpload)->Args({1080, 612})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

// One whole picture, finished, without and with the figure's silhouette (third argument). Run
// with LP_NUM_THREADS=0 so that Mesa's software rasteriser works in this thread and its work
// shows in the CPU time.
void worldPicture(benchmark::State& state) {
    drawnFrames(state, state.range(2) != 0, [] { glFinish(); });
}
BENCHMARK(worldPicture)
    ->Args({1080, 612, 0})
    ->Args({1080, 612, 1})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pellmoor

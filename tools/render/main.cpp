// pellmoor-render: draws one frame of the game, or of an artist's view, offscreen through the
// game's own renderer and shader, and writes it as a PNG. Needs no display.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "Options.h"
#include "app/render/Renderer.h"
#include "platform/HeadlessGL.h"
#include "platform/Png.h"
#include "preview/PreviewScene.h"
#include "scene/Scene.h"
#include "view/Camera.h"
#include "view/Exploration.h"
#include "world/World.h"

namespace pellmoor {
namespace {

// The world as the game would hold it at the chosen minute: the hares have lived through
// every spring since the start, unmoved since (no movement ticks are run).
World worldAt(const RenderOptions& options) {
    World world;
    world.minute = options.minute;
    world.position = options.position;
    world.sluiceOpenedAt = options.sluiceOpenedAt;
    world.hares.advance(dayNumber(World::startMinute), dayNumber(options.minute));
    return world;
}

Scene worldScene(const RenderOptions& options) {
    const World world = worldAt(options);
    Exploration exploration;
    if (options.reveal == Reveal::all) {
        for (int64_t x = 0; x < valleySize; ++x) {
            for (int64_t y = 0; y < valleySize; ++y) exploration.update(Cell{x, y});
        }
    }
    exploration.update(world.player());

    Camera camera;
    camera.center = Camera::project(world.position, World::elevation(world.position));
    camera.viewport = PellmoorViewport::ofView(static_cast<float>(options.width),
                                               static_cast<float>(options.height));
    return Scene(world, options.frame, camera, exploration.visible, 0, 1, false);
}

Scene previewScene(const RenderOptions& options) {
    ArtPreview preview;
    preview.stage = options.stage;
    preview.lighting = options.lighting;
    preview.frame = options.frame;
    if (options.view == GameView::scaleStudy) {
        ScalePreview study;
        study.player = options.figure;
        preview.scaleStudy = study;
    }
    return previewScene(preview);
}

void render(const RenderOptions& options) {
    const int pixelWidth = options.width * options.scale;
    const int pixelHeight = options.height * options.scale;
    HeadlessGL gl(pixelWidth, pixelHeight);
    Renderer renderer = Renderer::create(loadShaderSource());
    const Scene scene =
        options.view == GameView::valley ? worldScene(options) : previewScene(options);
    renderer.draw(scene.vertices, pixelWidth, pixelHeight,
                  options.silhouette ? scene.player : VertexSpan{});
    writePng(options.output, pixelWidth, pixelHeight, gl.readPixels());
}

}  // namespace
}  // namespace pellmoor

int main(int argc, char** argv) {
    using namespace pellmoor;
    const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
    RenderOptions options;
    try {
        options = parseOptions(arguments);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "pellmoor-render: %s (see --help)\n", error.what());
        return 2;
    }
    if (options.help) {
        std::fputs(renderUsage.data(), stdout);
        return 0;
    }
    try {
        render(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "pellmoor-render: %s\n", error.what());
        return 1;
    }
    return 0;
}

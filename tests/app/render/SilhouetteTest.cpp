// The player's silhouette: the hidden part of the figure shows through what covers it, and
// nothing else in the picture changes.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/render/Renderer.h"
#include "platform/HeadlessGL.h"
#include "scene/Scene.h"
#include "view/Camera.h"
#include "view/Exploration.h"
#include "world/World.h"

namespace pellmoor {
namespace {

using Pixels = std::vector<uint8_t>;

// The standard window in logical pixels.
constexpr int logicalWidth = 1080;
constexpr int logicalHeight = 612;

// Late summer of the second year, an hour after the pear trees came back to life, with the
// player at `position`.
Scene sceneAt(float2 position) {
    World world;
    world.minute = 31000;
    world.sluiceOpenedAt = 6720;
    world.position = position;
    Exploration exploration;
    exploration.update(world.player());
    Camera camera;
    camera.center = Camera::project(world.position, World::elevation(world.position));
    camera.viewport.size = {logicalWidth / 3.0f, logicalHeight / 3.0f};
    return Scene(world, 0, camera, exploration.visible, 0, 1, false);
}

enum class Mode { direct, pixelPerfect };

struct Pictures {
    Pixels plain;       // the frame as drawn without a silhouette
    Pixels silhouette;  // the same frame with it
    Pixels figure;      // the figure alone over the backdrop
};

Pictures render(const Scene& scene, Mode mode, int scale) {
    const int w = logicalWidth * scale, h = logicalHeight * scale;
    HeadlessGL gl{w, h};
    Renderer renderer = Renderer::create(loadShaderSource());
    auto draw = [&](std::span<const Vertex> vertices, VertexSpan silhouette) {
        if (mode == Mode::direct) {
            EXPECT_TRUE(renderer.draw(vertices, w, h, silhouette));
        } else {
            renderer.drawPixelPerfect(vertices, w, h, scale, silhouette);
        }
        return gl.readPixels();
    };
    Pictures p;
    p.plain = draw(scene.vertices, {});
    p.silhouette = draw(scene.vertices, scene.player);
    p.figure = draw(std::span(scene.vertices).subspan(scene.player.first, scene.player.count), {});
    return p;
}

bool samePixel(const Pixels& a, const Pixels& b, size_t at) {
    return std::equal(a.begin() + static_cast<ptrdiff_t>(at), a.begin() + static_cast<ptrdiff_t>(at) + 4,
                      b.begin() + static_cast<ptrdiff_t>(at));
}

// Checks every pixel against what the silhouette should make of it and counts the changed
// ones: a pixel of the figure that the plain frame shows in another colour (something covers
// it) becomes the even mix of the two; every other pixel stays exactly as it was.
size_t checkAndCountChanges(const Pictures& p) {
    // The top-left corner lies far from the figure.
    const Pixels backdrop(p.figure.begin(), p.figure.begin() + 4);
    size_t changed = 0, wrong = 0;
    for (size_t at = 0; at < p.plain.size(); at += 4) {
        const bool ofFigure =
            !std::equal(backdrop.begin(), backdrop.end(), p.figure.begin() + static_cast<ptrdiff_t>(at));
        const bool covered = ofFigure && !samePixel(p.plain, p.figure, at);
        if (!covered) {
            wrong += !samePixel(p.plain, p.silhouette, at);
            continue;
        }
        changed += !samePixel(p.plain, p.silhouette, at);
        for (size_t c = 0; c < 3; ++c) {
            const int mix = (p.figure[at + c] + p.plain[at + c]) / 2;
            wrong += std::abs(p.silhouette[at + c] - mix) > 1;
        }
        wrong += p.silhouette[at + 3] != p.plain[at + 3];
    }
    EXPECT_EQ(wrong, 0u) << "pixels unlike the figure mixed over its cover, or changed away from it";
    return changed;
}

TEST(Silhouette, ShowsOnlyTheCoveredFigureBehindThePearInBothPictureModes) {
    const Scene pear = sceneAt({8, 10});
    ASSERT_GT(pear.player.count, 0u);
    for (const Mode mode : {Mode::direct, Mode::pixelPerfect}) {
        SCOPED_TRACE(mode == Mode::direct ? "direct" : "pixel-perfect");
        const size_t once = checkAndCountChanges(render(pear, mode, 1));
        EXPECT_GE(once, 300u);
        // A pixel of the figure is 3 x 3 device pixels here, and 6 x 6 at scale 2.
        const size_t twice = checkAndCountChanges(render(pear, mode, 2));
        EXPECT_GE(twice, once * 36 / 10);
        EXPECT_LE(twice, once * 44 / 10);
    }
}

TEST(Silhouette, LeavesThePictureAloneWhereNothingCoversTheFigure) {
    for (const float2 open : {float2{4, 9}, float2{20, 20}, float2{12, 30}}) {
        SCOPED_TRACE(std::to_string(open.x) + "," + std::to_string(open.y));
        const Scene scene = sceneAt(open);
        ASSERT_GT(scene.player.count, 0u);
        for (const Mode mode : {Mode::direct, Mode::pixelPerfect}) {
            const Pictures p = render(scene, mode, 1);
            EXPECT_EQ(p.silhouette, p.plain);
        }
    }
}

// A framebuffer without a stencil buffer: the frame is drawn as it always was, and the caller
// learns that the silhouette is missing.
TEST(Silhouette, IsLeftOutWithoutAStencilBuffer) {
    const Scene pear = sceneAt({8, 10});
    const int w = logicalWidth, h = logicalHeight;
    HeadlessGL gl{w, h};
    Renderer renderer = Renderer::create(loadShaderSource());
    GLuint color = 0, framebuffer = 0;
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));

    Pixels plain(static_cast<size_t>(w * h) * 4), without(plain.size());
    EXPECT_TRUE(renderer.draw(pear.vertices, w, h));
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, plain.data());
    EXPECT_FALSE(renderer.draw(pear.vertices, w, h, pear.player));
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, without.data());
    EXPECT_EQ(without, plain);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &color);
}

}  // namespace
}  // namespace pellmoor

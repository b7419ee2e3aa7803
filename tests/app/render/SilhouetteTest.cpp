// The player's silhouette: the hidden part of the figure shows through what covers it, standing
// out from the cover by day and by night, and nothing else in the picture changes.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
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

// Late summer of the second year, an hour after the pear trees came back to life.
constexpr int64_t summerNoon = 31000;
// The same day at ten in the evening; the same hours in the winter after.
constexpr int64_t summerNight = summerNoon - summerNoon % minutesPerDay + 22 * minutesPerHour;
constexpr int64_t winterNoon = summerNoon + 2 * minutesPerSeason;
constexpr int64_t winterNight = summerNight + 2 * minutesPerSeason;

// The valley at `minute` with the player at `position`, the sluice opened at the start.
Scene sceneAt(float2 position, int64_t minute = summerNoon) {
    World world;
    world.minute = minute;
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

Pictures render(std::span<const Vertex> vertices, VertexSpan player, Mode mode, int w, int h, int scale) {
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
    p.plain = draw(vertices, {});
    p.silhouette = draw(vertices, player);
    p.figure = draw(vertices.subspan(player.first, player.count), {});
    return p;
}

Pictures render(const Scene& scene, Mode mode, int scale) {
    return render(scene.vertices, scene.player, mode, logicalWidth * scale, logicalHeight * scale, scale);
}

bool samePixel(const Pixels& a, const Pixels& b, size_t at) {
    return std::equal(a.begin() + static_cast<ptrdiff_t>(at), a.begin() + static_cast<ptrdiff_t>(at) + 4,
                      b.begin() + static_cast<ptrdiff_t>(at));
}

// The relative luminance of an 8-bit sRGB pixel.
double luminance(const uint8_t* rgb) {
    auto linear = [](uint8_t code) {
        const double c = code / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(rgb[0]) + 0.7152 * linear(rgb[1]) + 0.0722 * linear(rgb[2]);
}

// The contrast of two pixels: the lighter luminance plus 0.05 over the darker plus 0.05.
double contrast(const uint8_t* a, const uint8_t* b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How far a contrast may miss the minimum through the rounding of 8-bit channels.
constexpr double contrastRounding = 0.02;

struct Changes {
    size_t changed = 0;  // covered pixels the silhouette shows in another colour
    size_t raised = 0;   // covered pixels whose even mix would fade into the cover
};

// Checks every pixel against what the silhouette should make of it and counts the changes: a
// pixel of the figure that the plain frame shows in another colour (something covers it)
// becomes the even mix of the two where that stands out from the cover by the minimum
// contrast, and otherwise a colour that stands out by just that much; every other pixel stays
// exactly as it was.
Changes checkAndCountChanges(const Pictures& p) {
    const double least = Renderer::minimumSilhouetteContrast;
    // The top-left corner lies far from the figure.
    const Pixels backdrop(p.figure.begin(), p.figure.begin() + 4);
    Changes changes;
    size_t wrong = 0;
    for (size_t at = 0; at < p.plain.size(); at += 4) {
        const bool ofFigure =
            !std::equal(backdrop.begin(), backdrop.end(), p.figure.begin() + static_cast<ptrdiff_t>(at));
        const bool covered = ofFigure && !samePixel(p.plain, p.figure, at);
        if (!covered) {
            wrong += !samePixel(p.plain, p.silhouette, at);
            continue;
        }
        changes.changed += !samePixel(p.plain, p.silhouette, at);
        wrong += p.silhouette[at + 3] != p.plain[at + 3];
        uint8_t mix[3];
        bool isMix = true;
        for (size_t c = 0; c < 3; ++c) {
            mix[c] = static_cast<uint8_t>((p.figure[at + c] + p.plain[at + c]) / 2);
            isMix = isMix && std::abs(p.silhouette[at + c] - mix[c]) <= 1;
        }
        const double mixContrast = contrast(mix, &p.plain[at]);
        const double shown = contrast(&p.silhouette[at], &p.plain[at]);
        const bool justStandsOut = std::abs(shown - least) <= contrastRounding;
        if (mixContrast >= least + contrastRounding) {
            wrong += !isMix;
        } else if (mixContrast <= least - contrastRounding) {
            ++changes.raised;
            wrong += !justStandsOut;
        } else {
            wrong += !isMix && !justStandsOut;
        }
    }
    EXPECT_EQ(wrong, 0u) << "pixels unlike the figure shown through its cover, or changed away from it";
    return changes;
}

// Behind the old pear and in the spruce wood, by day and by night. At night the figure is as
// dark as the leaves and needles, and most of it would fade into them at an even mix.
TEST(Silhouette, ShowsOnlyTheCoveredFigureStandingOutFromItsCoverDayAndNightInBothPictureModes) {
    const struct {
        const char* name;
        float2 position;
        int64_t minute;
        size_t fewestRaised;
    } cases[] = {
        {"pear by day", {8, 10}, summerNoon, 0},
        {"pear at night", {8, 10}, summerNight, 500},
        {"spruce by day", {18, 14}, winterNoon, 0},
        {"spruce at night", {18, 14}, winterNight, 600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Scene scene = sceneAt(c.position, c.minute);
        ASSERT_GT(scene.player.count, 0u);
        for (const Mode mode : {Mode::direct, Mode::pixelPerfect}) {
            SCOPED_TRACE(mode == Mode::direct ? "direct" : "pixel-perfect");
            const Changes once = checkAndCountChanges(render(scene, mode, 1));
            EXPECT_GE(once.changed, 300u);
            EXPECT_GE(once.raised, c.fewestRaised);
            // A pixel of the figure is 3 x 3 device pixels here, and 6 x 6 at scale 2.
            const size_t twice = checkAndCountChanges(render(scene, mode, 2)).changed;
            EXPECT_GE(twice, once.changed * 36 / 10);
            EXPECT_LE(twice, once.changed * 44 / 10);
        }
    }
}

TEST(Silhouette, LeavesThePictureAloneWhereNothingCoversTheFigure) {
    for (const float2 open : {float2{4, 9}, float2{20, 20}, float2{12, 30}}) {
        for (const int64_t minute : {summerNoon, summerNight}) {
            SCOPED_TRACE(std::to_string(open.x) + "," + std::to_string(open.y) + " at " + std::to_string(minute));
            const Scene scene = sceneAt(open, minute);
            ASSERT_GT(scene.player.count, 0u);
            for (const Mode mode : {Mode::direct, Mode::pixelPerfect}) {
                const Pictures p = render(scene, mode, 1);
                EXPECT_EQ(p.silhouette, p.plain);
            }
        }
    }
}

// A square figure whose right half a square of cover hides, over an opaque ground. Where the
// even mix fades into the cover, the silhouette goes the way that reads best: on towards the
// figure's own colour where that stands out, else through it towards white in the dark
// (keeping the figure's hue) and towards black on a light cover.
TEST(Silhouette, StandsOutFromItsCoverTheWayItsColoursAllow) {
    enum class Way { evenMix, towardsFigure, towardsWhite, towardsWhiteInItsHue, towardsBlack };
    const struct {
        const char* name;
        float4 figure, cover;
        Way way;
    } cases[] = {
        {"a light figure in dark needles", {0.9f, 0.8f, 0.6f, 1}, {0.1f, 0.15f, 0.1f, 1}, Way::evenMix},
        {"a figure that stands out on its own", {0.38f, 0.38f, 0.38f, 1}, {0.2f, 0.25f, 0.2f, 1},
         Way::towardsFigure},
        {"dark hair against sunlit leaves", {0.3f, 0.3f, 0.3f, 1}, {0.42f, 0.47f, 0.38f, 1}, Way::towardsFigure},
        {"a night-lit figure in dark needles", {0.12f, 0.12f, 0.16f, 1}, {0.1f, 0.14f, 0.1f, 1},
         Way::towardsWhite},
        {"a red belt in dark needles", {0.3f, 0.1f, 0.08f, 1}, {0.12f, 0.16f, 0.12f, 1}, Way::towardsWhiteInItsHue},
        {"a pale figure behind snow", {0.8f, 0.82f, 0.85f, 1}, {0.85f, 0.85f, 0.8f, 1}, Way::towardsBlack},
    };
    constexpr int w = 24, h = 12;
    auto square = [](float left, float top, float right, float bottom, float4 color) {
        const Vertex a{{left, top}, color}, b{{right, top}, color}, c{{right, bottom}, color},
            d{{left, bottom}, color};
        return std::array<Vertex, 6>{a, b, c, a, c, d};
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vertex> list;
        for (const auto& quad : {square(-1, 1, 1, -1, {0.4f, 0.3f, 0.2f, 1}), square(-0.5f, 0.5f, 0.5f, -0.5f, c.figure),
                                 square(0, 0.75f, 0.75f, -0.75f, c.cover)})
            list.insert(list.end(), quad.begin(), quad.end());
        const VertexSpan figure{6, 6};
        for (const Mode mode : {Mode::direct, Mode::pixelPerfect}) {
            SCOPED_TRACE(mode == Mode::direct ? "direct" : "pixel-perfect");
            const Pictures p = render(list, figure, mode, w, h, 1);
            EXPECT_GE(checkAndCountChanges(p).changed, 9u);
            // A pixel in the middle of the covered half.
            const size_t at = (static_cast<size_t>(h / 2) * w + w * 5 / 8) * 4;
            int mix[3], shown[3];
            for (size_t k = 0; k < 3; ++k) {
                SCOPED_TRACE(k);
                const int under = p.plain[at + k], own = p.figure[at + k];
                mix[k] = (own + under) / 2;
                shown[k] = p.silhouette[at + k];
                switch (c.way) {
                    case Way::evenMix: EXPECT_NEAR(shown[k], mix[k], 1); break;
                    case Way::towardsFigure:
                        EXPECT_GT(std::abs(shown[k] - under), std::abs(mix[k] - under));
                        EXPECT_LE(std::abs(shown[k] - under), std::abs(own - under));
                        break;
                    case Way::towardsWhite:
                    case Way::towardsWhiteInItsHue: EXPECT_GT(shown[k], mix[k] + 1); break;
                    case Way::towardsBlack: EXPECT_LT(shown[k], mix[k] - 1); break;
                }
            }
            // Red over green: the figure's own colour first, then towards white, keeps more of
            // its red than a way straight from the mix.
            if (c.way == Way::towardsWhiteInItsHue) {
                EXPECT_GT(shown[0] - shown[1], mix[0] - mix[1] + 2);
            }
        }
    }
}

// The pixel-perfect picture's figure box is a third as wide and high as the direct picture's:
// a renderer that drew the one first draws the other as a fresh renderer does.
TEST(Silhouette, IsDrawnAlikeAfterASmallerFigureBox) {
    const Scene pear = sceneAt({8, 10}, summerNight);
    const int w = logicalWidth, h = logicalHeight;
    HeadlessGL gl{w, h};
    Renderer used = Renderer::create(loadShaderSource());
    used.drawPixelPerfect(pear.vertices, w, h, 1, pear.player);
    ASSERT_TRUE(used.draw(pear.vertices, w, h, pear.player));
    const Pixels again = gl.readPixels();
    Renderer fresh = Renderer::create(loadShaderSource());
    ASSERT_TRUE(fresh.draw(pear.vertices, w, h, pear.player));
    EXPECT_EQ(again, gl.readPixels());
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

// The pixel-perfect picture: its raster's arithmetic, and what reaches the pixels.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "app/render/PixelRaster.h"
#include "app/render/Renderer.h"
#include "platform/HeadlessGL.h"

namespace pellmoor {
namespace {

TEST(PixelRaster, IsThePictureInArtPixelsRoundedUpAndAnchoredTopLeft) {
    const struct {
        int width, height, scale;
        PixelRaster expected;
    } cases[] = {
        {1080, 612, 1, {360, 204, 3, 1, 1, 0, 0, 0}},
        {2160, 1224, 2, {360, 204, 6, 1, 1, 0, 0, 0}},
        {1000, 500, 1, {334, 167, 3, 1000.0f / 1002, 500.0f / 501, 1000.0f / 1002 - 1, 1 - 500.0f / 501, -1}},
        {1921, 1080, 2, {321, 180, 6, 1921.0f / 1926, 1, 1921.0f / 1926 - 1, 0, 0}},
        {2, 1, 1, {1, 1, 3, 2.0f / 3, 1.0f / 3, 2.0f / 3 - 1, 1 - 1.0f / 3, -2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.scale));
        const PixelRaster r = pixelRaster(c.width, c.height, c.scale);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
        EXPECT_EQ(r.factor, c.expected.factor);
        EXPECT_FLOAT_EQ(r.scaleX, c.expected.scaleX);
        EXPECT_FLOAT_EQ(r.scaleY, c.expected.scaleY);
        EXPECT_NEAR(r.offsetX, c.expected.offsetX, 1e-6);
        EXPECT_NEAR(r.offsetY, c.expected.offsetY, 1e-6);
        EXPECT_EQ(r.bottom, c.expected.bottom);
        // The clip square's edges land on the window's edges, in device pixels.
        const double left = (r.offsetX - r.scaleX + 1) / 2 * r.width * r.factor;
        const double right = (r.offsetX + r.scaleX + 1) / 2 * r.width * r.factor;
        const double top = (r.offsetY + r.scaleY + 1) / 2 * r.height * r.factor + r.bottom;
        const double bottom = (r.offsetY - r.scaleY + 1) / 2 * r.height * r.factor + r.bottom;
        EXPECT_NEAR(left, 0, 1e-3);
        EXPECT_NEAR(right, c.width, 1e-3);
        EXPECT_NEAR(top, c.height, 1e-3);
        EXPECT_NEAR(bottom, 0, 1e-3);
    }
}

using Pixels = std::vector<uint8_t>;

// A fan of thin triangles at odd angles: every edge cuts through pixels.
std::vector<Vertex> slantedFan() {
    std::vector<Vertex> v;
    const std::array<float4, 3> colors{{{0.9f, 0.2f, 0.1f, 1}, {0.1f, 0.8f, 0.3f, 0.7f}, {0.2f, 0.3f, 0.9f, 1}}};
    for (int i = 0; i < 9; ++i) {
        const float a = -0.93f + 0.21f * static_cast<float>(i);
        v.push_back({{a, -0.97f}, colors[static_cast<size_t>(i) % 3]});
        v.push_back({{a + 0.37f, 0.91f}, colors[static_cast<size_t>(i) % 3]});
        v.push_back({{a + 0.11f, 0.13f}, colors[static_cast<size_t>(i) % 3]});
    }
    return v;
}

uint32_t pixel(const Pixels& p, int width, int x, int y) {
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return p[at] | p[at + 1] << 8 | p[at + 2] << 16 | static_cast<uint32_t>(p[at + 3]) << 24;
}

// Every block of factor x factor device pixels, counted from the top left, is one colour, and
// the blocks are not all alike.
TEST(PixelPerfectPicture, EveryArtPixelIsAnExactSquareFromTheTopLeft) {
    const struct {
        int width, height, scale;
    } cases[] = {{61, 40, 1}, {90, 48, 1}, {64, 37, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.scale));
        HeadlessGL gl{c.width, c.height};
        Renderer renderer = Renderer::create(loadShaderSource());
        renderer.drawPixelPerfect(slantedFan(), c.width, c.height, c.scale);
        const Pixels p = gl.readPixels();
        const int k = 3 * c.scale;
        int mixed = 0, colours = 0;
        uint32_t last = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const uint32_t corner = pixel(p, c.width, x - x % k, y - y % k);
                mixed += pixel(p, c.width, x, y) != corner;
                if (x % k == 0 && y % k == 0 && corner != last) ++colours, last = corner;
            }
        EXPECT_EQ(mixed, 0) << "pixels differ from their square's corner";
        EXPECT_GT(colours, 10) << "the picture is too plain to show squares";
    }
}

// Where the picture is a whole number of art pixels, a scene on the art pixel grid comes out
// the same in both modes: the raster neither moves nor scales the scene.
TEST(PixelPerfectPicture, MatchesTheDirectPictureForASceneOnTheArtPixelGrid) {
    constexpr int width = 48, height = 30;  // 16 x 10 art pixels
    auto at = [](int artX, int artY) {  // an art pixel corner in clip space, from the top left
        return float2{static_cast<float>(artX) / 8 - 1, 1 - static_cast<float>(artY) / 5};
    };
    const float4 red{0.9f, 0.1f, 0.1f, 1}, blue{0.1f, 0.2f, 0.8f, 0.6f};
    std::vector<Vertex> scene;
    for (const auto& [x0, y0, x1, y1, color] : {std::tuple{1, 1, 6, 4, red}, std::tuple{4, 3, 15, 9, blue}}) {
        const Vertex a{at(x0, y0), color}, b{at(x1, y0), color}, cc{at(x1, y1), color}, d{at(x0, y1), color};
        scene.insert(scene.end(), {a, b, cc, a, cc, d});
    }
    HeadlessGL gl{width, height};
    Renderer renderer = Renderer::create(loadShaderSource());
    renderer.draw(scene, width, height);
    const Pixels direct = gl.readPixels();
    renderer.drawPixelPerfect(scene, width, height, 1);
    EXPECT_EQ(gl.readPixels(), direct);
}

}  // namespace
}  // namespace pellmoor

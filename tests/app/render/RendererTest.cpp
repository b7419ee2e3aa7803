// The renderer through a headless GL context: what reaches the pixels for a given vertex list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/render/Renderer.h"
#include "platform/HeadlessGL.h"

namespace pellmoor {
namespace {

// The context, each draw call and pixelAt share this size. Both sides are even, so clip-space 0
// falls between two pixels (columns 7 and 8, rows 3 and 4) and half-screen rectangles have sharp
// edges. The sides differ, so a mix-up of x and y would show.
constexpr int width = 16;
constexpr int height = 8;
constexpr float4 backdrop = Renderer::backdrop;

// A rectangle in clip space, (left, top) to (right, bottom), as two triangles.
std::array<Vertex, 6> rectangle(float left, float top, float right, float bottom, float4 color) {
    // The corners run a, b, c, d around the rectangle from the top left. Both triangles share the
    // diagonal a to c without overlapping, so a translucent rectangle is blended just once on each
    // pixel.
    const Vertex a{{left, top}, color}, b{{right, top}, color}, c{{right, bottom}, color},
        d{{left, bottom}, color};
    return {a, b, c, a, c, d};
}
// Top is 1 and bottom is -1 because y grows upwards in clip space.
std::array<Vertex, 6> fullScreen(float4 color) { return rectangle(-1, 1, 1, -1, color); }

struct Pixel {
    int r, g, b, a;
};
// Rows are counted from the top, four bytes to a pixel. In the 16 x 8 picture, (15, 7) starts at
// byte (7 * 16 + 15) * 4 = 508, the last pixel of 512 bytes. There is no bounds check, so x and y
// must lie inside the picture.
Pixel pixelAt(const std::vector<uint8_t>& rgba, int x, int y) {
    const size_t at = (static_cast<size_t>(y) * width + static_cast<size_t>(x)) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

// A colour of 0..1 channels as 8-bit values (the GPU may round either way at the half).
MATCHER_P(IsColor, expected, "") {
    const float channels[4] = {expected.x, expected.y, expected.z, expected.w};
    const int got[4] = {arg.r, arg.g, arg.b, arg.a};
    for (int i = 0; i < 4; ++i) {
        // A channel of 0.5 is 127.5 in 8 bits, so 127 and 128 both pass; 0.55 is 140.25, so 140
        // and 141 pass and 139 does not.
        if (std::abs(got[i] - channels[i] * 255.0f) > 1.0f) {
            *result_listener << "pixel is (" << arg.r << ", " << arg.g << ", " << arg.b << ", "
                             << arg.a << ")";
            return false;
        }
    }
    return true;
}

class RendererTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the context exists before the
    // renderer is created and outlives it.
    HeadlessGL gl{width, height};
    Renderer renderer = Renderer::create(loadShaderSource());

    std::vector<uint8_t> draw(std::span<const Vertex> vertices) {
        renderer.draw(vertices, width, height);
        return gl.readPixels();
    }
};

TEST_F(RendererTest, EmptyListShowsTheBackdropEverywhere) {
    const auto pixels = draw({});
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) EXPECT_THAT(pixelAt(pixels, x, y), IsColor(backdrop));
    }
}

TEST_F(RendererTest, ColourIsBlendedByItsStraightAlphaOverTheBackdrop) {
    struct Case {
        const char* name;
        float4 color;
        float4 expected;
    };
    // Each expected channel is colour * alpha + backdrop * (1 - alpha). In the half-alpha row, red
    // 0.55 is 1.0 * 0.5 + 0.1 * 0.5, so these numbers depend on the backdrop and must change with
    // it. Alpha is expected to stay 1; blending it by the colour's own factors would give at most
    // 0.5 * 0.5 + 1 * 0.5 = 0.75.
    const Case cases[] = {
        {"opaque replaces", {0.8f, 0.4f, 0.2f, 1.0f}, {0.8f, 0.4f, 0.2f, 1.0f}},
        {"half alpha averages", {1.0f, 0.0f, 0.5f, 0.5f}, {0.55f, 0.06f, 0.325f, 1.0f}},
        {"zero alpha leaves it", {1.0f, 1.0f, 1.0f, 0.0f}, backdrop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto quad = fullScreen(c.color);
        const auto pixels = draw(quad);
        EXPECT_THAT(pixelAt(pixels, 0, 0), IsColor(c.expected));
        EXPECT_THAT(pixelAt(pixels, width / 2, height / 2), IsColor(c.expected));
        EXPECT_THAT(pixelAt(pixels, width - 1, height - 1), IsColor(c.expected));
    }
}

TEST_F(RendererTest, ClipSpaceTopLeftIsThePicturesTopLeft) {
    const float4 red{1, 0, 0, 1};
    const auto quad = rectangle(-1, 1, 0, 0, red);  // the top-left quarter
    const auto pixels = draw(quad);
    // The quarter covers columns 0 to 7 and rows 0 to 3. The checks take its first and last
    // pixels, then the nearest ones outside to the right and below. A picture flipped upside down
    // would fail at (0, 0) and at (0, 4).
    EXPECT_THAT(pixelAt(pixels, 0, 0), IsColor(red));
    EXPECT_THAT(pixelAt(pixels, width / 2 - 1, height / 2 - 1), IsColor(red));
    EXPECT_THAT(pixelAt(pixels, width / 2, 0), IsColor(backdrop));
    EXPECT_THAT(pixelAt(pixels, 0, height / 2), IsColor(backdrop));
    EXPECT_THAT(pixelAt(pixels, width - 1, height - 1), IsColor(backdrop));
}

TEST_F(RendererTest, LaterTrianglesPaintOverEarlierOnesInListOrder) {
    const float4 green{0, 1, 0, 1};
    const float4 halfBlue{0, 0, 1, 0.5f};
    std::vector<Vertex> vertices;
    for (const auto& v : fullScreen(green)) vertices.push_back(v);
    for (const auto& v : rectangle(0, 1, 1, -1, halfBlue)) vertices.push_back(v);  // right half
    const auto pixels = draw(vertices);
    EXPECT_THAT(pixelAt(pixels, 0, height / 2), IsColor(green));
    // Half of blue over green gives (0, 0.5, 0.5). Drawn in the other order, the opaque green
    // would hide the blue altogether.
    EXPECT_THAT(pixelAt(pixels, width - 1, height / 2), IsColor(float4{0, 0.5f, 0.5f, 1}));
}

TEST_F(RendererTest, ColourIsReadFromByteSixteenNotFromThePadding) {
    const float4 color{0.2f, 0.6f, 0.4f, 1.0f};
    auto quad = fullScreen(color);
    // Bytes 8..15 hold no data; a reader that took the colour from byte 8 would see white here.
    const float garbage[2] = {1.0f, 1.0f};
    // The position's two floats fill bytes 0 to 7, and the eight bytes written here end just
    // before the colour at byte 16.
    for (auto& vertex : quad) {
        std::memcpy(reinterpret_cast<unsigned char*>(&vertex) + 8, garbage, sizeof garbage);
    }
    const auto pixels = draw(quad);
    EXPECT_THAT(pixelAt(pixels, width / 2, height / 2), IsColor(color));
}

TEST_F(RendererTest, EachFrameDrawsOnlyItsOwnVertices) {
    const float4 red{1, 0, 0, 1};
    // Twelve vertices, the right half last. If the next frame still drew vertices 6 to 11, or kept
    // the old pixels, its right half would be red.
    std::vector<Vertex> first;
    for (const auto& v : rectangle(-1, 1, 0, -1, red)) first.push_back(v);
    for (const auto& v : rectangle(0, 1, 1, -1, red)) first.push_back(v);
    draw(first);
    const auto second = rectangle(-1, 1, 0, -1, float4{0, 0, 1, 1});  // a shorter list
    const auto pixels = draw(second);
    EXPECT_THAT(pixelAt(pixels, 0, 0), IsColor(float4{0, 0, 1, 1}));
    EXPECT_THAT(pixelAt(pixels, width - 1, 0), IsColor(backdrop));
}

// The driver's own words about a broken shader reach the caller.
TEST(RendererShaderErrors, CarryTheDriversInfoLog) {
    HeadlessGL gl{width, height};
    const std::string good = loadShaderSource();
    struct Case {
        const char* name;
        std::string source;
        std::vector<std::string> mentions;
    };
    // Each source breaks one step and leaves the earlier ones valid, so the error has to come from
    // the step named. The link case compiles because its function is declared, and fails only when
    // linking finds no body for it.
    const Case cases[] = {
        {"vertex stage",
         "#version 330 core\n#ifdef SCENE_VERTEX_STAGE\nvoid main() { gl_Position = "
         "undeclaredCorner; }\n#endif\n#ifdef SCENE_FRAGMENT_STAGE\nout vec4 c;\nvoid main() { "
         "c = vec4(1.0); }\n#endif\n",
         {"vertex", "undeclaredCorner"}},
        {"fragment stage",
         "#version 330 core\n#ifdef SCENE_VERTEX_STAGE\nvoid main() { gl_Position = vec4(0.0); "
         "}\n#endif\n#ifdef SCENE_FRAGMENT_STAGE\nout vec4 c;\nvoid main() { c = "
         "undeclaredShade; }\n#endif\n",
         {"fragment", "undeclaredShade"}},
        {"silhouette stage",
         "#version 330 core\n#ifdef SCENE_VERTEX_STAGE\nvoid main() { gl_Position = vec4(0.0); "
         "}\n#endif\n#ifdef SCENE_FRAGMENT_STAGE\nout vec4 c;\nvoid main() { c = vec4(1.0); "
         "}\n#endif\n#ifdef SILHOUETTE_FRAGMENT_STAGE\nout vec4 c;\nvoid main() { c = "
         "undeclaredCover; }\n#endif\n",
         {"silhouette", "undeclaredCover"}},
        {"link",
         "#version 330 core\n#ifdef SCENE_VERTEX_STAGE\nvec4 unwrittenCorner();\nvoid main() { "
         "gl_Position = unwrittenCorner(); }\n#endif\n#ifdef SCENE_FRAGMENT_STAGE\nout vec4 "
         "c;\nvoid main() { c = vec4(1.0); }\n#endif\n",
         {"link", "unwrittenCorner"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Renderer::create(c.source);
            ADD_FAILURE() << "a broken shader was accepted";
        } catch (const std::runtime_error& error) {
            for (const auto& word : c.mentions) EXPECT_THAT(error.what(), ::testing::HasSubstr(word));
            // The driver's log joins the message: a fatal stop prints one line.
            EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos) << error.what();
        }
    }
    // The context is still usable after the failures.
    EXPECT_NO_THROW(Renderer::create(good));
}

}  // namespace
}  // namespace pellmoor

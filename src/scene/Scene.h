#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "view/Camera.h"
#include "world/Hares.h"
#include "world/Vec.h"
#include "world/World.h"

namespace pellmoor {

// One triangle corner, laid out exactly as the GPU reads it: 32 bytes, position at byte 0,
// colour at byte 16.
struct alignas(16) Vertex {
    float2 position;
    alignas(16) float4 color;
};
static_assert(sizeof(Vertex) == 32);
static_assert(offsetof(Vertex, color) == 16);

// A run of equal characters in a text-art row.
struct Run {
    char pixel;
    int64_t width;
    friend bool operator==(Run, Run) = default;
};
std::vector<Run> chunkedPixels(std::string_view text);

// A sprite palette: letters to colours; any other character is transparent.
struct PaletteEntry {
    char letter;
    float3 color;
};
using Palette = std::span<const PaletteEntry>;

// A stretch of a scene's vertex list: `count` vertices from index `first`.
struct VertexSpan {
    size_t first = 0;
    size_t count = 0;
    friend bool operator==(VertexSpan, VertexSpan) = default;
};
using Rows = std::span<const std::string_view>;

// How many art pixels a conifer crown row of sway weight `weight` (1 at the top row, 0 for the
// lowest rows) leans at breeze step `step`: 48 steps make one full swing.
int64_t breezeShift(float weight, int64_t step, bool spruce);

// The frame's triangle list and the state its primitives read.
struct Scene {
    static constexpr float3 duskLight{0.95f, 0.70f, 0.58f};
    // How far past the viewport's edges a cell's anchor may stand and the cell still be drawn:
    // generous, most of all below, so tall sprites standing off screen still reach in.
    static constexpr float marginBeside = 65, marginAbove = 35, marginBelow = 106;

    std::vector<Vertex> vertices;
    // The player's figure within `vertices`, without its shadow: the renderer shows the part
    // of it that later vertices cover. Empty when the player is not drawn.
    VertexSpan player;
    float3 light{1, 1, 1};
    float fog = 1;
    PellmoorViewport viewport = PellmoorViewport::standard();
    float2 artAnchor{0, 0};
    float artScale = 1;

    Scene() = default;
    Scene(float3 light, PellmoorViewport viewport);

    // The world scene: visible cells back to front with their scenery, hares and the player.
    Scene(const World& world, int64_t frame, const Camera& camera, std::span<const Cell> cells,
          float stride, int64_t facing, bool running);
    // The same, rebuilt into this scene's storage (no allocation once warm).
    void composeWorld(const World& world, int64_t frame, const Camera& camera,
                      std::span<const Cell> cells, float stride, int64_t facing, bool running);

    // Primitives.
    void rect(float2 position, float width, float height, float3 color, bool lit);
    void shadow(float2 at, float width, float depth);
    void quad(float2 a, float2 b, float2 c, float2 d, float3 color, bool lit, float alpha);
    void stamp(Rows rows, Palette palette, float2 origin);
    template <class Shift>
    void stamp(Rows rows, Palette palette, float2 origin, Shift shift) {
        for (size_t r = 0; r < rows.size(); ++r) {
            stampRow(rows[r], palette,
                     {origin.x + static_cast<float>(shift(static_cast<int64_t>(r))),
                      origin.y + static_cast<float>(r)});
        }
    }
    // One row of text art with its first column at `origin`.
    void stampRow(std::string_view row, Palette palette, float2 origin);

    // Drawers.
    void tree(float2 at, Season season, bool fruit, int64_t variant);
    void drawConifer(float2 at, bool winter, int64_t seed, bool spruce,
                     std::optional<int64_t> breeze, GrowthStage stage);
    void maturePine(float2 at, bool snow, int64_t seed);
    void lake(float2 at, bool shallow, bool frozen, int64_t frame, int64_t seed, bool enchanted);
    void reeds(float2 at, bool winter, int64_t seed);
    // Returns the span of the figure's own pixels, its shadow left out.
    VertexSpan worldPerson(float2 at, float stride, int64_t facing, bool running);
    void person(float2 at, float stride, int64_t facing, bool running);
    void hare(float2 at, GrowthStage stage, int64_t frame, float lift, bool facingLeft);
    void arch(float2 at);
    void interactionGlow(float2 at, int64_t frame);
};

}  // namespace pellmoor

#pragma once
#include <array>
#include <optional>
#include <span>
#include <unordered_set>

#include "world/Cell.h"
#include "world/Interaction.h"
#include "world/Vec.h"

namespace pellmoor {

// The picture's own raster, in viewport pixels: art pixels, each pointsPerPixel points of the
// view wide and high.
struct PellmoorViewport {
    static constexpr int pointsPerPixel = 3;

    float2 size;

    static constexpr float2 standardSize{360, 204};
    static PellmoorViewport standard() { return {standardSize}; }
    // The viewport of a view this many points wide and high: at least one pixel each way.
    static PellmoorViewport ofView(float width, float height);
    // A point of the view, from its top left, in viewport pixels; and back.
    static float2 pixelAt(float2 point) { return {point.x / pointsPerPixel, point.y / pointsPerPixel}; }
    static float2 pointAt(float2 pixel) { return {pixel.x * pointsPerPixel, pixel.y * pointsPerPixel}; }
    // Where the camera's centre is drawn: 17 pixels below the middle of the view.
    float2 playerAnchor() const;
    // Viewport pixels to clip space.
    float2 clip(float2 point) const;
};

struct Camera {
    float2 center;
    PellmoorViewport viewport = PellmoorViewport::standard();

    static float2 project(float2 point, float height);
    // Eases the centre towards `target` over a frame of `seconds`: a tenth of the gap per
    // hundredth of a second, never past it.
    void follow(float2 target, float seconds);
    float2 screen(float2 point, float height) const;
    float2 screen(Cell cell) const;
    std::array<float2, 4> corners(Cell of) const;
    std::optional<Cell> pick(float2 point, std::span<const Cell> from) const;
    std::optional<WorldInteraction> interaction(float2 at, const std::unordered_set<Cell>& seen) const;
};

}  // namespace pellmoor

#pragma once
#include <array>
#include <optional>
#include <span>
#include <unordered_set>

#include "world/Cell.h"
#include "world/Interaction.h"
#include "world/Vec.h"

namespace pellmoor {

// The picture's own raster, in viewport pixels (one covers 3 x 3 points of the view).
struct PellmoorViewport {
    float2 size;

    static constexpr float2 standardSize{360, 204};
    static PellmoorViewport standard() { return {standardSize}; }
    // Where the camera's centre is drawn: 17 pixels below the middle of the view.
    float2 playerAnchor() const;
    // Viewport pixels to clip space.
    float2 clip(float2 point) const;
};

struct Camera {
    float2 center;
    PellmoorViewport viewport = PellmoorViewport::standard();

    static float2 project(float2 point, float height);
    float2 screen(float2 point, float height) const;
    float2 screen(Cell cell) const;
    std::array<float2, 4> corners(Cell of) const;
    std::optional<Cell> pick(float2 point, std::span<const Cell> from) const;
    std::optional<WorldInteraction> interaction(float2 at, const std::unordered_set<Cell>& seen) const;
};

}  // namespace pellmoor

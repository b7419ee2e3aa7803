#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "world/Hares.h"
#include "world/Vec.h"

namespace pellmoor {

enum class PreviewLighting { daylight, dusk, snow };
// The lighting's raw value, also its display name: "Daylight", "Dusk", "Snow".
std::string_view rawValue(PreviewLighting lighting);

// The scale study: the world player figure beside a mature pine and a hare.
struct ScalePreview {
    static constexpr float2 pine{180, 126};
    // The figure's walking rules, in pixels of the standard viewport: its pace, slower up and
    // down the screen, the box it stays in, and a stride of four steps, one every 3 pixels.
    static constexpr float walkSpeed = 56;
    static constexpr float verticalFactor = 0.65f;
    static constexpr float minX = 90, maxX = 270, minY = 98, maxY = 148;
    static constexpr float pixelsPerStride = 3;
    static constexpr float strideCycle = 4;

    float2 player{133, 133};
    int64_t facing = 1;
    float stride = 0;

    void move(float2 direction, float seconds);
    static bool hitsTrunk(float2 point);
};

// The growth study, and the state shared with the scale study.
struct ArtPreview {
    using Lighting = PreviewLighting;
    // Twelve frames a second over a loop of 48.
    static constexpr double framePeriod = 1.0 / 12.0;
    static constexpr int64_t loopLength = 48;

    std::optional<ScalePreview> scaleStudy;
    GrowthStage stage = GrowthStage::mature;
    Lighting lighting = Lighting::daylight;
    int64_t frame = 0;
    bool playing = true;
    double elapsed = 0;

    void update(double seconds);
    std::string status() const;
};

}  // namespace pellmoor

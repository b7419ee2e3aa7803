/*
 * Holds the changing state of two previews. ArtPreview turns elapsed time into a looping frame
 * number and describes itself in one status line; ScalePreview walks a player within bounds and
 * around a pine's trunk, keeping facing and stride in step with the movement that really happened.
 */
#include "preview/Preview.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pellmoor {
namespace {

// What the growth study shows of each stage, trees first, then the hare.
std::string_view stageText(GrowthStage stage) {
    // Indexed by the enumerator's value, so the order here must follow GrowthStage.
    constexpr std::array<std::string_view, allGrowthStages.size()> texts{
        "Seedling / leveret", "Sapling / juvenile", "Mature / adult"};
    return texts.at(static_cast<size_t>(stage));
}

}  // namespace

std::string_view rawValue(PreviewLighting lighting) {
    constexpr std::array<std::string_view, 3> names{"Daylight", "Dusk", "Snow"};
    return names.at(static_cast<size_t>(lighting));
}

void ArtPreview::update(double seconds) {
    // A frame clock that stood still, stepped back or read garbage moves nothing.
    if (!playing || !(seconds > 0) || !std::isfinite(seconds)) return;
    const double total = elapsed + seconds;
    // Whole periods become frames and the remainder waits for the next call. With a period of 0.1,
    // 0.04 left over plus 0.23 gives two frames and keeps 0.07.
    const auto n = static_cast<int64_t>(total / framePeriod);
    elapsed = total - static_cast<double>(n) * framePeriod;
    frame = (frame + n) % loopLength;
}

std::string ArtPreview::status() const {
    constexpr std::string_view separator = "  ·  ";
    std::string line = "Growth study";
    line += separator;
    line += stageText(stage);
    line += separator;
    line += rawValue(lighting);
    line += separator;
    line += "Frame ";
    line += std::to_string(frame + 1);
    line += "/";
    line += std::to_string(loopLength);
    line += separator;
    line += playing ? "Playing" : "Paused";
    return line;
}

bool ScalePreview::hitsTrunk(float2 point) {
    // The trunk is an ellipse reaching 4 up and down and 6 sideways. An offset of (3, 2) gives 0.5
    // and hits; (6, 0) gives exactly 1 and misses.
    const float dy = (point.y - pine.y) * 0.25f;
    const float dx = (point.x - pine.x) / 6;
    return dy * dy + dx * dx < 1;
}

void ScalePreview::move(float2 direction, float seconds) {
    if (direction == float2{0, 0}) {
        stride = 0;
        return;
    }
    // Not zero, thanks to the return above. Dividing by it makes speed independent of how long the
    // direction vector is.
    const float size = length(direction);
    const float2 n{direction.x / size, direction.y / size};
    const float2 step{n.x * walkSpeed * seconds, n.y * walkSpeed * seconds * verticalFactor};
    float2 candidate = player + step;
    candidate = {std::clamp(candidate.x, minX, maxX), std::clamp(candidate.y, minY, maxY)};

    // Slide around the trunk one axis at a time, so a diagonal keeps the free axis.
    const float2 old = player;
    float2 next = old;
    if (!hitsTrunk({candidate.x, old.y})) next.x = candidate.x;
    // Tested at the x just settled, so the final pair of coordinates is one that was checked.
    if (!hitsTrunk({next.x, candidate.y})) next.y = candidate.y;
    player = next;

    if (next.x > old.x) facing = 1;
    if (next.x < old.x) facing = -1;
    if (next == old) {
        stride = 0;
        return;
    }
    // Uses the distance really covered, so sliding along the trunk or a border advances the stride
    // less.
    stride = std::fmod(stride + length(next - old) / pixelsPerStride, strideCycle);
}

}  // namespace pellmoor

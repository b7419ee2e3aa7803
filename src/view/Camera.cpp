#include "view/Camera.h"

#include <algorithm>
#include <cmath>

#include "world/World.h"

namespace pellmoor {

namespace {

// The clickable box of each object around its cell's screen point, in half pixels: the tall
// ones reach far upwards (the portal's arch, the pear's crown).
struct HitBox {
    float halfWidth, top, bottom;
};

HitBox hitBox(WorldInteraction object) {
    switch (object) {
        case WorldInteraction::sluice: return {6, -8, 3};
        case WorldInteraction::hearth: return {6, -8, 3};
        case WorldInteraction::portal: return {12, -26, 2};
        case WorldInteraction::pear: return {14, -37, 2};
    }
    return {0, 0, 0};
}

// Which side of the edge a -> b the point lies on; inside a diamond every edge gives >= 0.
float edgeSide(float2 p, float2 a, float2 b) {
    return (p.y - a.y) * (b.x - a.x) - (p.x - a.x) * (b.y - a.y);
}

bool inside(float2 p, const std::array<float2, 4>& c) {
    constexpr float tolerance = -0.01f;  // points on an edge count as inside
    return edgeSide(p, c[0], c[1]) >= tolerance && edgeSide(p, c[1], c[2]) >= tolerance &&
           edgeSide(p, c[2], c[3]) >= tolerance && edgeSide(p, c[3], c[0]) >= tolerance;
}

}  // namespace

PellmoorViewport PellmoorViewport::ofView(float width, float height) {
    return {{std::max(width / pointsPerPixel, 1.0f), std::max(height / pointsPerPixel, 1.0f)}};
}

float2 PellmoorViewport::playerAnchor() const { return {size.x * 0.5f + 0.0f, size.y * 0.5f + 17.0f}; }

float2 PellmoorViewport::clip(float2 point) const {
    return {point.x / size.x * 2.0f - 1.0f, 1.0f - point.y / size.y * 2.0f};
}

void Camera::follow(float2 target, float seconds) { center += (target - center) * std::min(10 * seconds, 1.0f); }

float2 Camera::project(float2 point, float height) {
    return {((point.x - point.y) * 11.0f) * 2.0f,
            ((point.x + point.y) * 5.5f + height * -7.0f) * 2.0f};
}

float2 Camera::screen(float2 point, float height) const {
    const float2 p = project(point, height);
    const float2 anchor = viewport.playerAnchor();
    return {anchor.x + (p.x - center.x), (p.y - center.y) + anchor.y};
}

float2 Camera::screen(Cell cell) const {
    const float2 at = centre(cell);
    return screen(at, World::elevation(at));
}

std::array<float2, 4> Camera::corners(Cell of) const {
    const float x = static_cast<float>(of.x), y = static_cast<float>(of.y);
    const std::array<float2, 4> points{float2{x - 0.5f, y - 0.5f}, float2{x + 0.5f, y - 0.5f},
                                       float2{x + 0.5f, y + 0.5f}, float2{x - 0.5f, y + 0.5f}};
    std::array<float2, 4> out;
    for (size_t k = 0; k < points.size(); ++k) out[k] = screen(points[k], World::elevation(points[k]));
    return out;
}

std::optional<Cell> Camera::pick(float2 point, std::span<const Cell> from) const {
    // From the back of the list: the front-most of overlapping tiles wins.
    for (auto it = from.rbegin(); it != from.rend(); ++it)
        if (inside(point, corners(*it))) return *it;
    return std::nullopt;
}

std::optional<WorldInteraction> Camera::interaction(float2 at,
                                                    const std::unordered_set<Cell>& seen) const {
    if (seen.empty()) return std::nullopt;
    std::optional<WorldInteraction> best;
    float bestY = 0;
    for (WorldInteraction object : allInteractions) {
        const Cell cell = cellOf(object);
        if (!seen.contains(cell)) continue;  // unrevealed objects cannot be hit
        const float2 s = screen(cell);
        const float dx = (at.x - s.x) * 0.5f, dy = (at.y - s.y) * 0.5f;
        const HitBox box = hitBox(object);
        if (std::abs(dx) > box.halfWidth || dy < box.top || dy > box.bottom) continue;
        // The object lowest on screen stands in front; ties keep the earlier one.
        if (!best || s.y > bestY) {
            best = object;
            bestY = s.y;
        }
    }
    return best;
}

}  // namespace pellmoor

// The three animated figures: the player as it walks the world, the small player of the art
// preview, and the hare at its three growth stages. Each is fixed text art over a soft shadow;
// legs swap through four-frame cycles, the body rises on stride frames, and facing mirrors
// the rows.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "scene/Scene.h"
#include "scene/SpriteArt.h"

namespace pellmoor {

namespace {

using namespace art;

// ---- Sizes ---------------------------------------------------------------------------------

constexpr size_t worldPersonRows = worldPersonUpper.size() + std::tuple_size_v<Legs>;
constexpr size_t worldPersonMirrorWidth = 15;

constexpr size_t previewRows =
    previewHead.size() + std::tuple_size_v<Arms> + previewHips.size() + std::tuple_size_v<PreviewLegs>;
constexpr size_t previewMirrorWidth = 9;

// A stage's art and its anchor column: the column over the hare's foot point, which is also
// the width of its shadow.
struct HareArt {
    Rows rows;
    int64_t anchor;
};

constexpr HareArt hareArt(GrowthStage stage) {
    switch (stage) {
        case GrowthStage::young: return {youngHare, 4};
        case GrowthStage::juvenile: return {juvenileHare, 5};
        case GrowthStage::mature: break;
    }
    return {matureHare, 6};
}

constexpr size_t hareRows = std::size(matureHare);
constexpr size_t hareMirrorWidth = widest(matureHare);

// ---- Mirroring -----------------------------------------------------------------------------

constexpr size_t maxMirrorRows = std::max({worldPersonRows, previewRows, hareRows});
constexpr size_t maxMirrorWidth =
    std::max({worldPersonMirrorWidth, previewMirrorWidth, hareMirrorWidth});

// Every row fits its figure's mirror width, so padding never has to cut a row.
constexpr bool fitsMirror() {
    size_t worldLegs = 0, previewLegs = 0, arms = 0;
    for (const Legs& legs : walkLegs) worldLegs = std::max(worldLegs, widest(legs));
    for (const Legs& legs : runLegs) worldLegs = std::max(worldLegs, widest(legs));
    for (const PreviewLegs& legs : previewWalkLegs) previewLegs = std::max(previewLegs, widest(legs));
    for (const PreviewLegs& legs : previewRunLegs) previewLegs = std::max(previewLegs, widest(legs));
    for (const Arms& a : previewArms) arms = std::max(arms, widest(a));
    return widest(worldPersonUpper) <= worldPersonMirrorWidth &&
           worldLegs <= worldPersonMirrorWidth && widest(previewHead) <= previewMirrorWidth &&
           widest(previewHips) <= previewMirrorWidth &&
           previewLegs <= previewMirrorWidth && arms <= previewMirrorWidth &&
           widest(youngHare) <= hareMirrorWidth && widest(juvenileHare) <= hareMirrorWidth;
}
static_assert(fitsMirror());

// A figure's rows padded on the right to the mirror width and reversed, in a buffer on the
// stack: figures are drawn every frame, so facing left must not allocate.
class MirroredRows {
public:
    MirroredRows(Rows rows, size_t width) : count_(rows.size()) {
        for (size_t r = 0; r < count_; ++r) {
            char* line = chars_[r].data();
            const size_t pad = width - rows[r].size();
            std::fill(line, line + pad, ' ');
            std::reverse_copy(rows[r].begin(), rows[r].end(), line + pad);
            views_[r] = std::string_view(line, width);
        }
    }
    Rows rows() const { return {views_.data(), count_}; }

private:
    std::array<std::array<char, maxMirrorWidth>, maxMirrorRows> chars_;
    std::array<std::string_view, maxMirrorRows> views_;
    size_t count_;
};

// Stamps the rows as drawn facing right, or mirrored within `width` columns.
template <class Shift>
void drawRows(Scene& scene, Rows rows, Palette palette, float2 origin, size_t width, bool mirrored,
              Shift shift) {
    if (!mirrored) {
        scene.stamp(rows, palette, origin, shift);
        return;
    }
    const MirroredRows flipped(rows, width);
    scene.stamp(flipped.rows(), palette, origin, shift);
}

constexpr int64_t noShift(int64_t) { return 0; }

// The walk-cycle frame of a stride: its whole part modulo 4. A negative or non-finite stride
// never comes from the frame tick; it is folded into 0..3 (or 0) rather than indexing outside
// the cycle.
size_t cycleFrame(float stride) {
    const float whole = std::fmod(std::trunc(stride), 4.0f);
    if (!(whole >= -4.0f)) return 0;
    return static_cast<size_t>(whole < 0 ? whole + 4.0f : whole);
}

}  // namespace

VertexSpan Scene::worldPerson(float2 at, float stride, int64_t facing, bool running) {
    shadow(at, 8, 3);
    const size_t first = vertices.size();
    const size_t i = cycleFrame(stride);
    const Legs& legs = running ? runLegs[i] : walkLegs[i];
    std::array<std::string_view, worldPersonRows> rows;
    std::copy(worldPersonUpper.begin(), worldPersonUpper.end(), rows.begin());
    std::copy(legs.begin(), legs.end(), rows.begin() + worldPersonUpper.size());
    // Stride frames lift the whole body: one pixel walking, two running.
    const float rise = i % 2 == 0 ? 26.0f : (running ? 28.0f : 27.0f);
    drawRows(*this, rows, worldPersonColors, {at.x - 7, at.y - rise}, worldPersonMirrorWidth,
             facing < 0, noShift);
    return {first, vertices.size() - first};
}

void Scene::person(float2 at, float stride, int64_t facing, bool running) {
    shadow(at, 5, 2);
    const size_t i = cycleFrame(stride);
    const PreviewLegs& legs = running ? previewRunLegs[i] : previewWalkLegs[i];
    std::array<std::string_view, previewRows> rows;
    auto end = std::copy(previewHead.begin(), previewHead.end(), rows.begin());
    end = std::copy(previewArms[i].begin(), previewArms[i].end(), end);
    end = std::copy(previewHips.begin(), previewHips.end(), end);
    std::copy(legs.begin(), legs.end(), end);
    const float rise = i % 2 == 0 ? 15.0f : (running ? 17.0f : 16.0f);
    drawRows(*this, rows, previewPersonColors, {at.x - 4, at.y - rise}, previewMirrorWidth,
             facing < 0, noShift);
}

void Scene::hare(float2 at, GrowthStage stage, int64_t frame, float lift, bool facingLeft) {
    const HareArt art = hareArt(stage);
    shadow(at, static_cast<float>(art.anchor), 2);
    const auto w = static_cast<int64_t>(widest(art.rows));
    const auto n = static_cast<int64_t>(art.rows.size());
    // Mirroring keeps the anchor column over the foot point.
    const int64_t left = facingLeft ? w - art.anchor : art.anchor;
    const float2 origin{at.x - static_cast<float>(left), at.y - lift - static_cast<float>(n - 1)};
    // The ear tips twitch one pixel toward the back for two frames.
    const bool twitch = frame == 19 || frame == 20;
    const int64_t earShift = facingLeft ? 1 : -1;
    const auto shift = [twitch, earShift](int64_t row) {
        return twitch && row == 0 ? earShift : int64_t{0};
    };
    drawRows(*this, art.rows, hareColors, origin, static_cast<size_t>(w), facingLeft, shift);
}

}  // namespace pellmoor

// Pines and spruces of the groves: the small text-art conifers at their three growth stages,
// which sway in the preview's breeze, and the tall hand-built pine of the world.
#include <algorithm>
#include <array>
#include <cmath>

#include "scene/Scene.h"
#include "scene/SpriteArt.h"

namespace pellmoor {

namespace {

constexpr std::array<std::string_view, 17> pineCrown{
    "         h",
    "       hhht",
    "     hhmmhthhh",
    "    hmmmmmmmhmmh",
    "   hhmmmdmmmmmmmh",
    "   hmmdddmmhmmmmmd",
    "    hddmmmmdmmmddd",
    "  hhhmmmmmmtddddd",
    " hmmmmmdmmmtb",
    "hmmmmddmmmdbthhh",
    " mmmmdddddtbhmmmh",
    "  ddddddttbmmmmmmd",
    "     ttbbtbmmmddddd",
    "         tbdddddd",
    "         tb",
    "        btd",
    "        btd",
};

constexpr std::array<std::string_view, 31> spruceCrown{
    "         h",
    "         hm",
    "        hmm",
    "        hmm",
    "       hmmmd",
    "      hmmmmd",
    "        mdd",
    "       hhmmd",
    "      hmmmmmd",
    "     hmmmmmmdd",
    "      mmmddddd",
    "       hmmd",
    "      hhmmmmd",
    "     hmmmmmmmd",
    "   hhmmmmmmmmddd",
    "    mmmmdddddddd",
    "      hmmdmmd",
    "     hmmmmmmdm",
    "    hmmmmmmmmmd",
    "   hmmmmmmdmmmdd",
    " hhmmmmddmmmmmmddd",
    "  mmmdddddddddddd",
    "     dddtdmmdd",
    "    hmmmmmmmmd",
    "   hmmmmmmmmmmdd",
    " hhhmmmmmmmdmmmmdd",
    "hmmmmmmddddmmmmmddd",
    " mmmdddddddddddmd",
    "    ddddtdddd",
    "        btd",
    "        btd",
};

constexpr std::array<std::string_view, 10> pineSapling{
    "     h",
    "    hhm",
    "   hhmmd",
    "  hmhmmd",
    "  hmmmdmhh",
    " hhmmtdmmd",
    "hmmdbtdmddd",
    "  ddbtddd",
    "     t",
    "     t",
};

constexpr std::array<std::string_view, 15> spruceSapling{
    "     h",
    "     hm",
    "    hmm",
    "    hmmd",
    "   hmmdd",
    "    hmmd",
    "   hmmmd",
    "  hmmmmmdd",
    "   hmmdddd",
    "  hmmmmmdd",
    " hhmmmmmddd",
    "hmmmmmmddddd",
    "   ddtddd",
    "     t",
    "     t",
};

constexpr std::array<std::string_view, 6> youngPine{
    "  h",
    "hhmmm",
    " hmd",
    " hmmd",
    "  t",
    "  t",
};

constexpr std::array<std::string_view, 7> youngSpruce{
    "  h",
    "  hm",
    " hmm",
    " hmmd",
    "hmmdd",
    "  t",
    "  t",
};

// One needle cluster of the tall pine.
constexpr std::array<std::string_view, 8> needleCluster{
    "     hhhh",
    "   hhmmhhmhh",
    "  hmmmmhmmmmm",
    " hhmmmmdmmmmmmd",
    "hmmmmddmmmdmmddd",
    " mmmddmmmdddddd",
    "  ddddddddddd",
    "    ddddd",
};

// Where the tall pine's clusters sit, from its foot; the lowest come last and cover the rest.
constexpr std::array<float2, 15> clusterOffsets{{
    {-14, -100}, {-6, -98},  {2, -95},   {-20, -93}, {-27, -88},
    {-16, -87},  {-6, -88},  {6, -88},   {10, -84},  {-27, -81},
    {-18, -78},  {-11, -76}, {1, -80},   {11, -79},  {3, -74},
}};

// What a growth stage of a kind looks like: crown rows, crown's left offset from the foot,
// trunk height and width, and the shadow.
struct ConiferShape {
    Rows rows;
    int64_t crownLeft;
    int64_t trunkHeight;
    float trunkWidth;
    float shadowWidth;
    float shadowDepth;
};

ConiferShape shape(GrowthStage stage, bool spruce, int64_t seed) {
    if (stage == GrowthStage::young) {
        return {spruce ? Rows(youngSpruce) : Rows(youngPine), 2, 2, 1, 3, 2};
    }
    if (stage == GrowthStage::juvenile) {
        return spruce ? ConiferShape{spruceSapling, 5, 3, 2, 6, 2}
                      : ConiferShape{pineSapling, 5, 6, 2, 6, 2};
    }
    // The seed varies the height of a mature trunk; the mature trunk is drawn in three rects.
    return spruce ? ConiferShape{spruceCrown, 9, 4 + seed % 5, 3, 11, 3}
                  : ConiferShape{pineCrown, 9, 12 + seed % 5, 3, 9, 3};
}

}  // namespace

int64_t breezeShift(float weight, int64_t step, bool spruce) {
    const float amplitude = spruce ? 1.15f : 1.8f;
    const float phase = (spruce ? 0.9f : 0.0f) + static_cast<float>(step) * 0.13089968f;
    return static_cast<int64_t>(
        std::round(weight * (std::sin(weight * -0.4f + phase) * amplitude)));
}

void Scene::drawConifer(float2 at, bool winter, int64_t seed, bool spruce,
                        std::optional<int64_t> breeze, GrowthStage stage) {
    const ConiferShape s = shape(stage, spruce, seed);
    const float3 trunk = spruce ? art::spruceTrunk : art::pineTrunk;
    const float3 base = spruce ? art::spruceBase : art::pineBase;
    const auto f = static_cast<float>(s.trunkHeight);

    shadow(at, s.shadowWidth, s.shadowDepth);
    if (stage == GrowthStage::mature) {
        rect({at.x - 1, at.y - f}, 3, f, trunk * 0.72f, true);
        rect({at.x - 1, at.y - f}, 1, f - 2, trunk, true);  // the lit left edge
        rect({at.x - 2, at.y - 2}, 5, 2, trunk * 0.62f, true);  // the roots
    } else {
        rect({at.x, at.y - f}, s.trunkWidth, f, trunk, true);
    }

    // Snow lies on the highlights in winter.
    const std::array<PaletteEntry, 5> palette{{
        {'h', winter ? float3{0.64f, 0.72f, 0.70f} : base * 1.42f},
        {'m', base},
        {'d', base * 0.62f},
        {'t', trunk * 0.83f},
        {'b', trunk * 1.13f},
    }};

    // The last crown row lies one pixel below the top of the trunk; the bottom rows of each
    // table continue the trunk.
    const auto rowCount = static_cast<int64_t>(s.rows.size());
    const float2 origin{at.x - static_cast<float>(s.crownLeft),
                        at.y - f - static_cast<float>(rowCount - 2)};
    if (!breeze || stage == GrowthStage::young) {
        stamp(s.rows, palette, origin);
        return;
    }
    // The top swings furthest; the lowest four rows stay put so the trunk stays attached.
    const int64_t step = *breeze;
    stamp(s.rows, palette, origin, [&](int64_t r) {
        const float weight = static_cast<float>(std::max<int64_t>(rowCount - 4 - r, 0)) /
                             static_cast<float>(rowCount - 4);
        return breezeShift(weight, step, spruce);
    });
}

void Scene::maturePine(float2 at, bool snow, int64_t seed) {
    shadow(at, 18, 5);

    // The seed darkens the bark and the needles a little, each on its own cycle.
    const float k = 1 - 0.025f * static_cast<float>(seed % 5);
    const float3 bark{0.49f * k, 0.28f * k, 0.18f * k};
    const auto point = [at](float dx, float dy) { return float2{at.x + dx, at.y + dy}; };

    // A tapered trunk, 8 pixels wide at the foot and 3 at the top.
    quad(point(-4, 0), point(-1, -84), point(2, -84), point(4, 0), bark, true, 1);
    rect(point(-3, -45), 2, 44, bark * 1.28f, true);  // lit side
    rect(point(-1, -28), 1, 22, bark * 0.63f, true);  // a furrow
    rect(point(2, -57), 1, 26, bark * 0.69f, true);  // shaded side
    rect(point(-5, -2), 10, 2, bark * 0.68f, true);  // root flare
    quad(point(-1, -61), point(-17, -74), point(-16, -76), point(1, -65), bark * 0.82f, true, 1);
    quad(point(1, -67), point(15, -82), point(16, -81), point(3, -65), bark, true, 1);

    const float k2 = 1 - 0.025f * static_cast<float>(seed % 7);
    const float3 needles{0.27f * k2, 0.38f * k2, 0.25f * k2};
    const std::array<PaletteEntry, 3> palette{{
        {'h', snow ? float3{0.66f, 0.72f, 0.68f} : needles * 1.4f},
        {'m', needles},
        {'d', needles * 0.65f},
    }};
    for (const float2 offset : clusterOffsets) {
        stamp(needleCluster, palette, point(offset.x, offset.y));
    }
}

}  // namespace pellmoor

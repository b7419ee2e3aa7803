// The three old pear trees on the shore of the orchard basin: a gnarled trunk with bare
// branches, a crown that follows the season, and five pears once the orchard has revived.
#include <array>

#include "scene/Scene.h"
#include "scene/SpriteArt.h"

namespace pellmoor {

namespace {

// The straight part of the trunk, repeated down to the root flare.
constexpr std::string_view shaft = "         hddt";

// Bottom row on the foot's row; the top rows are the branch tips the crown mostly hides.
constexpr std::array<std::string_view, 31> trunkRows{
    "                    th",
    "                 th ht",
    "   ht           th ht",
    "   htt        tth  ht",
    "    hdt      th   ht",
    "     hdt    th  tth",
    "      hdt  th tth",
    "  ht   hdt hdth",
    "   htt  hdt hdt",
    "    hdt  hdtdt",
    "     hdt hddt",
    "      hdthddt",
    "       hddddt",
    "        hdddt",
    shaft, shaft, shaft, shaft, shaft, shaft,
    shaft, shaft, shaft, shaft, shaft, shaft,
    "        hhddt",
    "       hhddddt",
    "      hddddddtt",
    "     tttt dddttt",
    "          tt  t",
};

constexpr std::array<std::string_view, 13> crownRows{
    "               hh    hh",
    "          hhh hhmmh hhhmmh",
    "     hh  hhmmhhmhhmmhhmmsmmh",
    "   hhmhhhmhhmmhmmmhhmmhmmsmmmh",
    "  hmmmmhmhhmsmhmmmmmsmmmhmmsmmhh",
    " hmmmmsmmmmmmssmmmmsssmmmmmmsmms",
    " hhmmmmmmsmmmmmmhhmmmmmsssmmmssss",
    "hhmmsmmssssmmhmmmmmmssmmmmmmss s",
    " hmmsmsmmssmmmmmsmmmmmssmmsmss",
    "  mmmmmsssshmmsmmmssmmmmssss",
    "  mmmss  smmmmmmmmsssmmmmss",
    "   ss    mmsmmmss   smmsss",
    "          msss       ss",
};

// Where the pears hang, from the shifted foot of the trunk, in drawing order.
constexpr std::array<float2, 5> pearOffsets{{
    {-12, -28},
    {-4, -31},
    {4, -27},
    {10, -31},
    {1, -25},
}};

// The leaves' base tone of each season, in the order of the seasons.
constexpr std::array<float3, 4> crownBases{{
    {0.52f, 0.60f, 0.29f},
    {0.36f, 0.47f, 0.23f},
    {0.62f, 0.46f, 0.22f},
    {0.44f, 0.55f, 0.38f},
}};

}  // namespace

void Scene::tree(float2 at, Season season, bool fruit, int64_t variant) {
    // The shadow stays on the cell; only the tree itself is nudged by the variant.
    shadow(at, 12, 4);
    const float x = at.x + static_cast<float>(variant);
    stamp(trunkRows, art::pearTrunkPalette, {x - 13, at.y - 30});
    if (season == Season::winter && !fruit) return;

    const float3 m = crownBases[static_cast<size_t>(season)];
    const std::array<PaletteEntry, 3> crownPalette{{
        {'h', m * 1.22f},
        {'m', m},
        {'s', m * 0.68f},
    }};
    stamp(crownRows, crownPalette, {x - 17, at.y - 37});
    if (!fruit) return;

    // After the crown, so the pears hang in front of the leaves.
    for (const float2 offset : pearOffsets) {
        const float2 p{x + offset.x, at.y + offset.y};
        rect(p + float2{1, 0}, 1, 2, {0.88f, 0.78f, 0.39f}, true);
        rect(p + float2{0, 2}, 3, 2, {0.86f, 0.70f, 0.25f}, true);
        rect(p + float2{0, 2}, 1, 1, {1.0f, 0.91f, 0.56f}, true);
    }
}

}  // namespace pellmoor

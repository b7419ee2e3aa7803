// The cold stone portal on its cell, and the warm pulsing light under whatever object the
// player can use right now.
#include <array>
#include <cmath>
#include <string_view>

#include "scene/Scene.h"

namespace pellmoor {

namespace {

constexpr PaletteEntry archColors[] = {
    {'h', {0.62f, 0.62f, 0.53f}}, {'m', {0.46f, 0.47f, 0.42f}}, {'s', {0.35f, 0.38f, 0.35f}},
    {'d', {0.27f, 0.30f, 0.30f}}, {'b', {0.43f, 0.49f, 0.29f}},
};

// Weathered stone with moss; the spaces of the opening let the ground behind show through.
constexpr std::array<std::string_view, 26> archRows{
    "          hhhh",
    "      hhhhhhmmhhh",
    "    hhmmmmmmmmsmmhh",
    "   hmmbmmsmmmmmmmmsm",
    "  hmmmmsmmmmmbmmmddsm",
    " hmmmmmmddddddmmmmmmd",
    " hmmmsddd    ddsmmmbdd",
    " hmmmdd        dsmmmmm",
    " hbmmd          dsmmmd",
    " hmmmd          dmmmsd",
    " hmsmd          dbmmmd",
    " hmmmdd         dmmmmd",
    " hmmmmd         dmmmmd",
    " hmbmmd         dmsmmd",
    " hmmmdd         dmmmmd",
    " hmsmd          dhmmmd",
    " hmmmd          dmmmmd",
    " hmmmdd         dmmbmd",
    " hmbmmd         dmmmmd",
    " hmmmmd        ddmmsmd",
    " hhmmmd        dhmmmmd",
    " hmmsmd        dmmmmbd",
    " hmmmbd        dmmmmdm",
    "hhmmmddd      ddhmmmddm",
    "hmmmmdddd     dmmmmdddm",
    " ddddd ms      dddddds",
};

constexpr float3 glowColor{0.95f, 0.77f, 0.42f};
// Nested diamonds, widest first: the light is strongest at the centre.
constexpr std::array<float, 3> glowScales{1, 0.76f, 0.52f};

}  // namespace

void Scene::arch(float2 at) {
    shadow(at, 14, 3);
    // The last row lies on the foot's row.
    stamp(archRows, archColors, {at.x - 13, at.y - 25});
}

void Scene::interactionGlow(float2 at, int64_t frame) {
    // A triangle wave over 120 frames: two seconds from faint to bright and back.
    const float t = static_cast<float>(frame % 120);
    const float pulse = (1 - std::fabs(1 - t / 60)) * 0.035f;
    const float alpha = 0.06f + pulse;
    for (float k : glowScales) {
        quad(at + float2{-9 * k, 0}, at + float2{0, -4 * k}, at + float2{9 * k, 0},
             at + float2{0, 4 * k}, glowColor, false, alpha);
    }
}

}  // namespace pellmoor

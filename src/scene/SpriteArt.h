/*
 * Constant sprite data that the drawers hand to Scene::stamp. Each character is one art pixel, and
 * stampRow looks its letter up in the palette passed with the rows; a character without an entry
 * draws nothing but still takes up its width. Leading and inner spaces therefore place the letters
 * after them, while trailing ones can be left out, which is why rows differ in length.
 * Compile-time checks on row lengths or widths guard the upper body, the hares and the arch; the
 * leg and arm tables have none, so a slipped space there still compiles.
 */
#pragma once
// The text art of the figures and the stone arch (rows of palette letters and their palettes)
// and the fixed colours of the other sprites, read by the drawers and by their tests.
#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "scene/Scene.h"

namespace pellmoor::art {

// Counts characters, leading spaces included, so the result is the column just past the rightmost
// letter. No rows give 0.
constexpr size_t widest(Rows rows) {
    size_t width = 0;
    for (std::string_view row : rows) width = std::max(width, row.size());
    return width;
}

// Whether the rows have exactly these lengths, one for one.
constexpr bool rowsHaveLengths(Rows rows, std::initializer_list<size_t> lengths) {
    // Passing both end iterators makes a differing number of rows return false instead of reading
    // past the shorter list.
    return std::equal(rows.begin(), rows.end(), lengths.begin(), lengths.end(),
                      [](std::string_view row, size_t length) { return row.size() == length; });
}

// ---- World player --------------------------------------------------------------------------

inline constexpr PaletteEntry worldPersonColors[] = {
    {'k', {0.21f, 0.17f, 0.15f}}, {'f', {0.76f, 0.54f, 0.39f}}, {'h', {0.83f, 0.72f, 0.56f}},
    {'l', {0.62f, 0.59f, 0.47f}}, {'d', {0.33f, 0.29f, 0.25f}}, {'r', {0.56f, 0.24f, 0.20f}},
    {'m', {0.37f, 0.44f, 0.51f}}, {'c', {0.28f, 0.34f, 0.41f}}, {'t', {0.22f, 0.25f, 0.31f}},
};

// Head, coat, belt and the tops of the trousers: the same in every frame.
inline constexpr std::array<std::string_view, 20> worldPersonUpper{
    "     kkkk",
    "   kkkkkkkk",
    "   khhffkk",
    "   khfffd",
    "   khfkfd",
    "    ffffd",
    "     ffd",
    "     kkd",
    "    lllld",
    "   lllllld",
    "  lllllhldd",
    " llhllhhlddd",
    " llhllhldddd",
    " ldhllhld ld",
    " fdhllhld fd",
    "   rrrrrrd",
    "   rhrhrdd",
    "   lllllld",
    "   tmllmtt",
    "   tmccctt",
};

// A lost or added space changes a row's length and stops the build. A row left out is caught too:
// std::array would fill the gap with an empty view of length 0. Swapped letters pass, and a
// deliberate change of width has to be made in this list as well.
static_assert(rowsHaveLengths(worldPersonUpper,
                              {9, 11, 10, 9, 9, 9, 8, 8, 9, 10, 11, 12, 12, 12, 12, 10, 10, 10, 10, 10}));

using Legs = std::array<std::string_view, 7>;

// Frames 0 and 2 are the passing pose, 1 and 3 the two strides.
inline constexpr std::array<Legs, 4> walkLegs{{
    {"   tm  ct", "   tm  ct", "   tm  ct", "   tk  tk", "   kk  kk", "   kkk kkk", "   kkk kkk"},
    {"   tm  ct", "   tm  ct", "   tm  tk", "   tk  kk", "   kk  kkk", "   kkk kkk", "   kkk"},
    {"   tm  ct", "   tm  ct", "   tm  ct", "   tk  tk", "   kk  kk", "   kkk kkk", "   kkk kkk"},
    {"   tm  ct", "   tm  ct", "   tk  ct", "   kk  tk", "   kkk kk", "   kkk kkk", "       kkk"},
}};

// Frames 0 and 2 are identical and must be edited together. The strides reach further than in
// walking: up to 13 columns here against 10 there.
inline constexpr std::array<Legs, 4> runLegs{{
    {"   tm   mt", "   tm   mt", "   tm   mt", "   tk   kt", "   kk   kk", "  kkk   kkk",
     "  kk     kk"},
    {"    tmmmmt", "   tm   mt", "   tm    mt", "  tk      kt", "  kk       kt", " kkk       kk",
     " kk        kk"},
    {"   tm   mt", "   tm   mt", "   tm   mt", "   tk   kt", "   kk   kk", "  kkk   kkk",
     "  kk     kk"},
    {"    tmmmmt", "    tm  mt", "   tm    mt", "  tk      kt", "  kt       kk", "  kk      kkk",
     "  kk      kk"},
}};


// ---- Preview player ------------------------------------------------------------------------

inline constexpr PaletteEntry previewPersonColors[] = {
    {'k', {0.22f, 0.17f, 0.16f}}, {'d', {0.25f, 0.18f, 0.16f}}, {'f', {0.85f, 0.64f, 0.45f}},
    {'l', {0.75f, 0.70f, 0.56f}}, {'t', {0.63f, 0.57f, 0.47f}}, {'r', {0.56f, 0.25f, 0.21f}},
    {'s', {0.41f, 0.38f, 0.32f}},
};

// Rows 0 to 6 and 9 to 10; the arms between them swing with the frame.
inline constexpr std::array<std::string_view, 7> previewHead{
    "   kkk", "  kkkkd", "  kffkd", "  kffd", "  lll", " lllsll", " tlrslt",
};
inline constexpr std::array<std::string_view, 2> previewHips{"  llsd", "  rrrd"};

using Arms = std::array<std::string_view, 2>;
// Between frames 0 and 1 the f pixel of the second row moves from column 1 to column 7.
inline constexpr std::array<Arms, 4> previewArms{{
    {" tlrslt", " flrsld"},
    {" tlrslt", "  lrsltf"},
    {" tlrslt", " flrsld"},
    {"l lrsld", " flrsld"},
}};

using PreviewLegs = std::array<std::string_view, 4>;
// Both tables below copy this pose into frames 0 and 2, so one edit here changes four frames.
inline constexpr PreviewLegs previewPassing{"  l sd", "  s sd", "  d d", " kk kk"};
inline constexpr std::array<PreviewLegs, 4> previewWalkLegs{{
    previewPassing,
    {"  lls", "  lsdd", "  dk  d", "  k   kk"},
    previewPassing,
    {"  sls", " dds", " d  dk", "kk   k"},
}};
// Frame 1 spreads to 9 columns, one more than the widest walking row. In frame 3 only the right
// foot reaches the bottom row.
inline constexpr std::array<PreviewLegs, 4> previewRunLegs{{
    previewPassing,
    {"  llsd", " ls  dd", "dk    dk", "k      kk"},
    previewPassing,
    {"  slsd", "dds  sd", "k     d", "     kk"},
}};


// ---- Hare ----------------------------------------------------------------------------------

inline constexpr PaletteEntry hareColors[] = {
    {'h', {0.73f, 0.57f, 0.39f}},    {'m', {0.57f, 0.41f, 0.28f}},
    {'d', {0.3534f, 0.2542f, 0.1736f}}, {'s', {0.79f, 0.71f, 0.52f}},
    {'k', {0.16f, 0.14f, 0.12f}},
};

// The array takes its length from the strings, so a row can be added without changing a count, but
// the widest must stay 9 for the assertion below.
inline constexpr std::string_view youngHare[] = {
    "     h h", "     hhd", "  hhmmhd", " hmmmkmhd", "smmmmdssd", " ddddddd",
};
inline constexpr std::string_view juvenileHare[] = {
    "      h  h", "      hmhd",  "   hhhhmhd", "  hhmmmmmhd",
    " hmmmhkmhhd", "smmmmmdssdd", " dmmmdd ddd", "  dddddd",
};
// The letter k also marks an ear and the feet here, so recolouring it changes more than the eye.
inline constexpr std::string_view matureHare[] = {
    "        h  h",  "        hk hd",  "        hmmhd",
    "    hhhhhhmmd", "  hhmmmmhmkhd", " hmmmhmmmmsdk",
    "smmmhmdmdssdd", "sdmmmddd  ddk", "  dddddk",
};
// Each stage's widest row is its mirror width.
static_assert(widest(youngHare) == 9 && widest(juvenileHare) == 11 && widest(matureHare) == 13);

// ---- Arch ----------------------------------------------------------------------------------

inline constexpr PaletteEntry archColors[] = {
    {'h', {0.62f, 0.62f, 0.53f}}, {'m', {0.46f, 0.47f, 0.42f}}, {'s', {0.35f, 0.38f, 0.35f}},
    {'d', {0.27f, 0.30f, 0.30f}}, {'b', {0.43f, 0.49f, 0.29f}},
};

// Weathered stone with moss; the spaces of the opening let the ground behind show through.
inline constexpr std::array<std::string_view, 26> archRows{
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
// Lengths count the opening's spaces: the eighth row is 7 characters, 8 spaces and 7 characters,
// 22 in all. One space too many would push the right pillar out of line.
static_assert(rowsHaveLengths(archRows, {14, 17, 19, 20, 21, 21, 22, 22, 22, 22, 22, 22, 22,
                                         22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 23, 23, 22}));

// ---- Colours of the other sprites ------------------------------------------------------------

// The soft shadow under figures and objects.
inline constexpr float3 shadowColor{0.25f, 0.23f, 0.16f};

// Scene::tree stamps the trunk with these in every season; only the crown's palette is worked out
// per season.
inline constexpr std::array<PaletteEntry, 3> pearTrunkPalette{{
    {'h', {0.47f, 0.33f, 0.21f}},
    {'d', {0.32f, 0.23f, 0.17f}},
    {'t', {0.23f, 0.19f, 0.15f}},
}};

inline constexpr float3 pineTrunk{0.57f, 0.35f, 0.23f}, spruceTrunk{0.34f, 0.27f, 0.21f};
inline constexpr float3 pineBase{0.28f, 0.39f, 0.25f}, spruceBase{0.19f, 0.32f, 0.28f};

// Frozen water takes this colour whether shallow or deep. Scene::lake also derives its highlight
// (times 1.17) and dark fleck (times 0.83) from the chosen water colour, so a change here moves
// all three.
inline constexpr float3 iceColor{0.52f, 0.64f, 0.66f};
inline constexpr float3 shallowColor{0.30f, 0.43f, 0.37f};
inline constexpr float3 deepColor{0.18f, 0.34f, 0.37f};
// Drawn unlit, so dusk and night light leave it unchanged and only the distance fog darkens it.
inline constexpr float3 rippleColor{0.63f, 0.87f, 0.68f};
inline constexpr float3 sparkleColor{0.93f, 0.85f, 0.53f};

}  // namespace pellmoor::art

// pellmoor-icongen: writes the application icon into a hicolor icon theme tree,
//   <dir>/<n>x<n>/apps/<id>.png for n = 16, 24, 32, 48, 64, 128, 256.
// The icon is pixel art, drawn twice (16 and 24 art pixels square) and enlarged by whole
// factors only, so every size stays as sharp as the game's own sprites.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Png.h"

namespace pellmoor {
namespace {

struct Ink {
    char key;
    std::array<uint8_t, 4> rgba;
};

// The pear tree on its patch of grass by the water, in the game's colours.
constexpr std::array<Ink, 9> palette{{
    {'.', {0, 0, 0, 0}},
    {'l', {0x5F, 0x8A, 0x3A, 0xFF}},  // leaves
    {'d', {0x4A, 0x6E, 0x2C, 0xFF}},  // leaves in shade
    {'p', {0xE0, 0xC0, 0x40, 0xFF}},  // pears
    {'t', {0x7A, 0x4A, 0x28, 0xFF}},  // trunk
    {'g', {0x7F, 0x8A, 0x45, 0xFF}},  // grass
    {'G', {0x6A, 0x75, 0x3A, 0xFF}},  // grass in shade
    {'w', {0x3C, 0x6E, 0x8C, 0xFF}},  // water
    {'W', {0x6A, 0x9C, 0xB8, 0xFF}},  // a glint on the water
}};

constexpr std::array<std::string_view, 16> small{
    "................",
    "......llll......",
    "....llllllll....",
    "...llldllllll...",
    "...llllllplll...",
    "..llplllllllll..",
    "..lllllllldlll..",
    "...lllllpllll...",
    "....llltllll....",
    ".......t........",
    "....gggtgggg....",
    "..gggggtgggggg..",
    ".gggggggggggggg.",
    "..ggggggggwwgg..",
    "....gggggwwg....",
    "......gggg......",
};

constexpr std::array<std::string_view, 24> large{
    "........................",
    "..........llll..........",
    ".......llllllllll.......",
    ".....lllllllllldlll.....",
    "....lllldlllllllllll....",
    "...lllllllllllllplll....",
    "...lllplllllllllllll....",
    "..llllllllllldllllllll..",
    "..lllllllllllllllldlll..",
    "...llllldllllplllllll...",
    "....lllllllllllllllll...",
    ".....lllllltlllldlll....",
    ".......llllltllll.......",
    "...........t............",
    "...........t............",
    ".....ggggggtggggggg.....",
    "...gggggggGtGgggggggg...",
    "..ggggggggGGGgggggggggg.",
    ".gggggggggggggggggggggg.",
    "..gggggggggggggwwwwggg..",
    "...gggggggggggwWwwwgg...",
    ".....gggggggggwwwwgg....",
    ".......Ggggggggggg......",
    "..........GGGGG.........",
};

template <size_t N>
constexpr bool square(const std::array<std::string_view, N>& art) {
    for (std::string_view row : art)
        if (row.size() != N) return false;
    return true;
}
static_assert(square(small) && square(large));

std::array<uint8_t, 4> ink(char key) {
    for (const Ink& entry : palette)
        if (entry.key == key) return entry.rgba;
    throw std::runtime_error(std::string("no colour for '") + key + "' in the icon art");
}

// Every art pixel becomes a factor × factor block.
template <size_t N>
std::vector<uint8_t> enlarge(const std::array<std::string_view, N>& art, int factor) {
    const int side = static_cast<int>(N) * factor;
    std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const auto colour = ink(art[y / factor][x / factor]);
            std::copy(colour.begin(), colour.end(), rgba.begin() + (static_cast<size_t>(y) * side + x) * 4);
        }
    return rgba;
}

int run(const std::filesystem::path& themeDir, std::string_view id) {
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        // The finer art wherever it fills the size by a whole factor.
        const std::vector<uint8_t> rgba =
            size % 24 == 0 ? enlarge(large, size / 24) : enlarge(small, size / 16);
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path dir = themeDir / name / "apps";
        std::filesystem::create_directories(dir);
        writePng(dir / (std::string(id) + ".png"), size, size, rgba);
    }
    return 0;
}

}  // namespace
}  // namespace pellmoor

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pellmoor-icongen <theme directory> <application id>\n");
        return 2;
    }
    try {
        return pellmoor::run(argv[1], argv[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "pellmoor-icongen: %s\n", error.what());
        return 1;
    }
}

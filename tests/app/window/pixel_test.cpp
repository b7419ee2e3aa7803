// The View menu's picture choices in the real window. The pixel-perfect picture: every art
// pixel an exact square of three device pixels from the picture's top left, remembered across
// starts. The figure behind trees: on for a new player, remembered, a garbled value read as on.
#include <gtest/gtest.h>

#include <fstream>

#include "XWindow.h"

namespace pellmoor {
namespace {

using namespace windowtest;

// Squares of 3 x 3 pixels, counted from the picture's top left, that are not one colour, in a
// stretch of the world clear of the HUD's labels and the open menu.
int brokenSquares(const Picture& p) {
    auto same = [](Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    int broken = 0;
    for (int y = 120; y < 399; y += 3)
        for (int x = 60; x < 1020; x += 3) {
            const Rgb corner = p.at(x, y);
            bool square = true;
            for (int dy = 0; dy < 3; ++dy)
                for (int dx = 0; dx < 3; ++dx) square = square && same(p.at(x + dx, y + dy), corner);
            broken += !square;
        }
    return broken;
}

class PixelTest : public WindowTest {
protected:
    // The View menu's entries.
    static constexpr int pixelPerfectEntry = 1;
    static constexpr int silhouetteEntry = 2;

    // The View menu from the keyboard, then the entry, until the settings file holds the choice.
    bool choose(int entry, const std::string& setting) {
        if (!openMenu(2)) return false;
        pressOnEntry(entry);
        return eventually([&] { return stored(setting); });
    }
    bool choosePixelPerfect(const std::string& value) { return choose(pixelPerfectEntry, "pixelPerfect=" + value); }
    bool stored(const std::string& setting) const {
        return readFile(settingsFile()).find(setting) != std::string::npos;
    }
    std::filesystem::path settingsFile() const { return home_ / "config" / "pellmoor" / "settings.ini"; }
    void quit() {
        focus();
        xdo("key ctrl+q");
        EXPECT_EQ(exitStatus(10s), 0);
    }
    bool showsSquares() const {
        const auto p = picture();
        return p && showsAScene(*p) && brokenSquares(*p) == 0;
    }
};

TEST_F(PixelTest, ChosenFromTheViewMenuEveryArtPixelIsAnExactSquareAndTheChoiceIsKept) {
    launch();
    // The direct picture's slanted edges are drawn at device pixels: many squares are mixed.
    EXPECT_GT(brokenSquares(shot()), 100);

    ASSERT_TRUE(choosePixelPerfect("true")) << readFile(home_ / "stderr.txt");
    EXPECT_TRUE(eventually([&] { return showsSquares(); })) << brokenSquares(shot()) << " mixed squares";

    quit();
    launch();
    EXPECT_TRUE(eventually([&] { return showsSquares(); })) << "not kept: " << brokenSquares(shot());

    ASSERT_TRUE(choosePixelPerfect("false"));
    EXPECT_TRUE(eventually([&] { return brokenSquares(shot()) > 100; }));
}

// Each start reads the choice: toggling flips what was read, so the stored value shows it.
TEST_F(PixelTest, FigureBehindTreesIsOnForANewPlayerKeptAcrossStartsAndOnWhenGarbled) {
    launch();
    ASSERT_TRUE(choose(silhouetteEntry, "figureSilhouette=false")) << readFile(home_ / "stderr.txt");
    quit();
    launch();
    ASSERT_TRUE(choose(silhouetteEntry, "figureSilhouette=true")) << "the kept choice was not read";
    quit();
    std::ofstream(settingsFile()) << "[Pellmoor]\nfigureSilhouette=maybe\n";
    launch();
    ASSERT_TRUE(choose(silhouetteEntry, "figureSilhouette=false")) << "a garbled choice did not count as on";
    EXPECT_EQ(readFile(home_ / "stderr.txt").find("stencil"), std::string::npos) << readFile(home_ / "stderr.txt");
}

}  // namespace
}  // namespace pellmoor

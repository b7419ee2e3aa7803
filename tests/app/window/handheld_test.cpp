// The labels on a handheld's screen: full screen at 1280 × 800 their text is drawn larger, so
// that capital letters stand at least 12 pixels tall; in a window, and full screen on a larger
// monitor, it keeps the standard size.
#include <cmath>
#include <utility>

#include "PadDriven.h"
#include "app/Hud.h"
#include "app/Launch.h"

namespace pellmoor {
namespace {

using namespace windowtest;

// How many pixels tall the white text inside the box stands: from its first row holding white
// to its last. For letters without descenders that is the height of their capitals.
int textHeight(const Picture& p, int x0, int y0, int x1, int y1) {
    int first = -1, last = -1;
    for (int y = y0; y < y1; ++y) {
        if (whitePixels(p, x0, y, x1, y + 1) == 0) continue;
        if (first < 0) first = y;
        last = y;
    }
    return first < 0 ? 0 : last - first + 1;
}

// The status line's: its letters are capitals, digits and letters without descenders. Searched
// from the top down to the foot of the line's larger frame, over the left half, where the
// line's text lies at either size.
int statusTextHeight(const Picture& p) {
    const auto viewWidth = static_cast<float>(p.width()), viewHeight = static_cast<float>(p.height());
    const Frame larger = fromTop(hudFrame(viewWidth, viewHeight, handheldTextScale), viewHeight);
    const int foot = std::min(p.height(), static_cast<int>(std::ceil(larger.y + larger.height)));
    return textHeight(p, 0, 0, p.width() / 2, foot);
}

// What the window shows: the screen, `width` x `height`, in full screen, else the picture
// below the menu bar.
struct Shown {
    int width, height;
    bool fullScreen;
};

class StatusLineTest : public WindowTest {
protected:
    // The status line's text height in the first picture of the window as `shown` whose
    // height passes `check`; the last one read (0 for none) when none does in time.
    template <class Check>
    int textHeightWhere(Shown shown, Check check) const {
        int height = 0;
        eventually([&] {
            auto p = picture();
            if (!p || p->image.width != shown.width) return false;
            if (shown.fullScreen && p->image.height != shown.height) return false;
            const Picture seen = shown.fullScreen ? Picture{p->image, 0} : *p;
            // A picture taken as the window grows may still show the light menu bar at its
            // top, whose rows would count as text.
            if (shown.fullScreen && whitePixels(seen, 0, 2, seen.width(), 3) > seen.width() / 4) return false;
            height = statusTextHeight(seen);
            return check(height);
        });
        return height;
    }
    // The height once two pictures in a row agree on it.
    int settledTextHeight(Shown shown) const {
        int last = -1;
        return textHeightWhere(shown, [&](int height) { return height > 0 && std::exchange(last, height) == height; });
    }
};

// A handheld's screen.
class HandheldTest : public StatusLineTest {
public:
    static void SetUpTestSuite() { startServer("1280x800x24"); }
};

TEST_F(HandheldTest, FullScreenAt1280By800DrawsTheStatusLineTwelvePixelsTall) {
    ASSERT_NO_FATAL_FAILURE(launch({"--fullscreen"}));
    focus();
    const Shown full{1280, 800, true};
    const int large = textHeightWhere(full, [](int height) { return height >= 12; });
    EXPECT_GE(large, 12) << "the status line's capitals are too small to read on a handheld";
    // In a window on the same screen the text is drawn as anywhere else; back in full screen
    // it grows again.
    xdo("key F11");
    const int windowed = settledTextHeight({areaWidth, areaHeight, false});
    EXPECT_GT(windowed, 0);
    EXPECT_LT(windowed, large);
    xdo("key F11");
    EXPECT_EQ(textHeightWhere(full, [&](int height) { return height == large; }), large);
    // Asked for full screen before it had a screen, the window said nothing about it.
    const std::string errors = readFile(home_ / "stderr.txt");
    EXPECT_EQ(errors.find("CRITICAL"), std::string::npos) << errors;
}

// The growth study's names grow with the rest of its text, full screen on a handheld's
// screen, which only its menu reaches. "Hare" has a capital and no descenders: the rows
// holding white in its frame are its capitals' height.
class HandheldPadTest : public PadDriven<HandheldTest> {};

TEST_F(HandheldPadTest, TheGrowthStudysNamesStandTwelvePixelsTallInFullScreen) {
    ASSERT_NO_FATAL_FAILURE(launchWithPad({"--art-preview"}));
    focus();
    // The artist views' menu opens on Full Screen; B closes it again.
    tap(buttonStart);
    tap(buttonA);
    tap(buttonB);
    const SpecimenLabel& hare = specimenLabels.back();
    ASSERT_EQ(hare.text, "Hare");
    const Frame frame = fromTop(specimenFrame(hare.frame, handheldTextScale), viewHeight);
    int height = 0;
    eventually([&] {
        auto p = picture();
        // Full screen, the study's fixed picture shows without the menu bar.
        if (!p || p->image.height != static_cast<int>(viewHeight)) return false;
        height = textHeight({p->image, 0}, static_cast<int>(frame.x), static_cast<int>(frame.y),
                            static_cast<int>(frame.x + frame.width), static_cast<int>(frame.y + frame.height));
        return height >= 12;
    });
    EXPECT_GE(height, 12) << "the specimens' names are too small to read on a handheld";
}

TEST_F(StatusLineTest, FullScreenOnALargerMonitorKeepsTheStatusLinesSize) {
    ASSERT_NO_FATAL_FAILURE(launch());
    focus();
    const int windowed = settledTextHeight({areaWidth, areaHeight, false});
    ASSERT_GT(windowed, 0);
    xdo("key F11");
    EXPECT_EQ(settledTextHeight({1920, 1200, true}), windowed);
}

}  // namespace
}  // namespace pellmoor

// The game window as an X11 desktop sees it: its class, which the desktop entry names, and
// the picture at twice the device pixels (GDK_SCALE=2).
#include <gtest/gtest.h>

#include "HiDpi.h"
#include "XWindow.h"

namespace pellmoor {
namespace {

using namespace windowtest;

TEST_F(WindowTest, WindowClassIsTheApplicationId) {
    ASSERT_NO_FATAL_FAILURE(launch());
    // The desktop entry's StartupWMClass matches the instance name of WM_CLASS.
    const auto found = capture("xdotool search --classname '^org\\.pellmoor\\.Pellmoor$'");
    ASSERT_TRUE(found.has_value());
    EXPECT_NE(found->find(std::to_string(window_)), std::string::npos) << *found;
}

// A screen large enough for the window at twice its size.
class HiDpiWindowTest : public WindowTest {
public:
    static void SetUpTestSuite() { startServer("2560x1600x24"); }

protected:
    // The picture area, `scale` device pixels to a logical one.
    Picture scaledShot(int scale) const {
        const auto data = capture("import -window " + std::to_string(window_) + " -depth 8 ppm:- 2>/dev/null");
        auto image = data ? parsePpm(*data) : std::nullopt;
        if (!image || image->height < areaHeight * scale) throw std::runtime_error("no screenshot of the window");
        return Picture{std::move(*image), image->height - areaHeight * scale};
    }
};

TEST_F(HiDpiWindowTest, AtScaleTwoThePictureHasTwiceThePixelsWithSharpSpritesAndCrispLabels) {
    // The toolkit reads the scale once, at start: one run at each scale.
    setenv("GDK_SCALE", "1", 1);
    ASSERT_NO_FATAL_FAILURE(launch({"--scale-preview"}));
    const Picture one = scaledShot(1);
    focus();
    xdo("key ctrl+q");
    ASSERT_EQ(exitStatus(10s), 0);

    setenv("GDK_SCALE", "2", 1);
    ASSERT_NO_FATAL_FAILURE(launch({"--scale-preview"}));
    EXPECT_EQ(size().first, 2 * areaWidth);
    const auto two = redrawnAtTwo(one, [&] { return std::optional<Picture>(scaledShot(2)); });
    ASSERT_TRUE(two.has_value()) << "the window never showed the picture at twice the pixels";
    expectDrawnAtTwiceThePixels(one, *two);
}

}  // namespace
}  // namespace pellmoor

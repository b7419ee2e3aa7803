// What a frame's pad events ask of the window, reduced to what the window carries out.
#include <gtest/gtest.h>

#include <vector>

#include "app/WindowComforts.h"

namespace pellmoor {
namespace {

using W = WindowCommand;

// One frame's requests and what must be left of them: `done` is the exact sequence expected from
// take(), so a case fixes the order as well as the content.
struct RequestCase {
    const char* name;
    std::vector<W> asked;
    std::vector<W> done;
};

TEST(WindowRequests, AFramesAsksAreCarriedOutAtMostOnceEach) {
    // Closing twice is the same as closing once, so an even thousand still leaves one command,
    // where an even number of toggles leaves none.
    const std::vector<W> thousandCloses(1000, W::closeControls);
    const std::vector<W> tenBacks(10, W::toggleFullScreen);
    const std::vector<W> elevenBacks(11, W::toggleFullScreen);
    // Results come in a fixed order, not the order of asking: in the mixed case quit is asked
    // first but comes out last, after the single screenshot left of two.
    const RequestCase cases[] = {
        {"nothing", {}, {}},
        {"noneIsNothing", {W::none, W::none}, {}},
        {"aThousandClosesCloseTheSheetOnce", thousandCloses, {W::closeControls}},
        {"evenTogglesCancel", tenBacks, {}},
        {"oddTogglesToggleOnce", elevenBacks, {W::toggleFullScreen}},
        {"menuByParity", {W::toggleMenu, W::toggleMenu, W::toggleMenu}, {W::toggleMenu}},
        {"eachKindOnceInOrder",
         {W::quit, W::screenshot, W::toggleMute, W::screenshot, W::leaveFullScreen, W::toggleFullScreen,
          W::closeControls, W::toggleMenu},
         {W::closeControls, W::toggleMenu, W::toggleFullScreen, W::leaveFullScreen, W::toggleMute, W::screenshot,
          W::quit}},
        {"muteByParity", {W::toggleMute, W::toggleMute, W::toggleMute}, {W::toggleMute}},
    };
    for (const RequestCase& c : cases) {
        // Fresh for each case, so an odd toggle cannot carry over.
        WindowRequests requests;
        for (const W command : c.asked) requests.add(command);
        const auto taken = requests.take();
        EXPECT_EQ(std::vector<W>(taken.begin(), taken.end()), c.done) << c.name;
        // What was carried out is forgotten: the next frame starts afresh.
        EXPECT_TRUE(requests.take().empty()) << c.name;
    }
}

}  // namespace
}  // namespace pellmoor

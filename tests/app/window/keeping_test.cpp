// The walk kept from one launch to the next under Xvfb, with the player's choice on.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "XWindow.h"
#include "world/World.h"

namespace pellmoor {
namespace {

using namespace windowtest;

class KeepingTest : public WindowTest {
protected:
    fs::path keptFile() const { return home_ / "data" / "pellmoor" / "valley.ini"; }
    std::vector<std::string> dataHome() const { return {"XDG_DATA_HOME=" + (home_ / "data").string()}; }
    void chooseToContinue() const {
        fs::create_directories(home_ / "config" / "pellmoor");
        std::ofstream(home_ / "config" / "pellmoor" / "settings.ini") << "[Pellmoor]\ncontinueWalk=true\n";
    }
    // The value of a line of the kept walk.
    std::string kept(const std::string& key) const {
        const std::string text = readFile(keptFile());
        const size_t at = text.find('\n' + key + '=');
        if (at == std::string::npos) return "";
        const size_t from = at + key.size() + 2;
        return text.substr(from, text.find('\n', from) - from);
    }
    void quitWithCtrlQ() {
        focus();
        xdo("key ctrl+q");
        const auto status = exitStatus(30s);
        ASSERT_TRUE(status.has_value()) << "the game did not quit";
        EXPECT_EQ(*status, 0) << readFile(home_ / "stderr.txt");
    }
    static int caption(const Picture& p) { return whitePixels(p, 100, areaHeight - 66, 980, areaHeight - 24); }
    static int statusLine(const Picture& p) { return whitePixels(p, 20, 16, 400, 40); }
};

TEST_F(KeepingTest, AGameQuitWithTheChoiceOnStartsAgainAtTheSamePlaceAndHour) {
    chooseToContinue();
    launch({}, dataHome());
    focus();
    const Picture arrival = shot();
    hold("d");
    ASSERT_TRUE(eventually([&] { return slidLeft(arrival, shot(), 60); })) << "the figure did not walk";
    letGo("d");
    xdo("key t");
    restingShot();
    quitWithCtrlQ();
    const std::string position = kept("position");
    ASSERT_FALSE(position.empty()) << "nothing kept: " << readFile(home_ / "stderr.txt");
    const long minute = std::stol(kept("minute"));
    // An hour past the arrival.
    EXPECT_GE(minute, World::startMinute + minutesPerHour);

    launch({}, dataHome());
    // No arrival line, and the clock line at once.
    const Picture resumed = shotWhere([](const Picture& p) { return statusLine(p) > 40; });
    EXPECT_GT(statusLine(resumed), 40);
    EXPECT_LT(caption(resumed), 20) << "the arrival line showed";
    // Quit once its clock has turned a game minute (a second of frames), which it keeps.
    ASSERT_TRUE(eventually([&] { return statusLine(shot()) != statusLine(resumed); })) << "the clock stood still";
    quitWithCtrlQ();
    // The second game kept its own walk (its clock ran on), and it stood where the first left
    // off: a game begun at the arrival would stand by the hearth.
    EXPECT_EQ(kept("position"), position);
    const long later = std::stol(kept("minute"));
    EXPECT_GT(later, minute);
    EXPECT_LT(later - minute, 60);
    const std::string said = readFile(home_ / "stderr.txt");
    EXPECT_EQ(said.find("keep"), std::string::npos) << said;
    EXPECT_EQ(said.find("kept valley"), std::string::npos) << said;
}

// The choice made in the Pellmoor menu is remembered, and the walk is kept from then on.
TEST_F(KeepingTest, ThePellmoorMenuTurnsTheChoiceOn) {
    launch({}, dataHome());
    ASSERT_TRUE(openMenu(0)) << "no Pellmoor menu";
    pressOnEntry(0);
    const fs::path settings = home_ / "config" / "pellmoor" / "settings.ini";
    EXPECT_TRUE(eventually([&] { return readFile(settings).find("continueWalk=true") != std::string::npos; }))
        << readFile(settings);
    quitWithCtrlQ();
    EXPECT_EQ(kept("minute").empty(), false) << readFile(home_ / "stderr.txt");
}

}  // namespace
}  // namespace pellmoor

// The game with a kept walk: resumed at start when the player chose to continue, kept at quit
// and on focus loss, replaced by a new walk, and never touched by the artist views.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/Game.h"
#include "support/SettingsFile.h"

namespace pellmoor {
namespace {

namespace fs = std::filesystem;

// Each test stores a walk as text, starts a game over that file with settings it writes itself,
// and compares the file's text after the game has run. The game's clock reads the fixture's
// `seconds`, so time passes only when a test adds to it, and the fixture must outlive the games it
// starts. Preferences and the keeper report into the same `errors`, so an empty string there
// speaks for both.
struct GameKeeping : testing::Test {
    SettingsFile settings;
    const fs::path kept = settings.temp / "data" / "pellmoor" / "valley.ini";
    double seconds = 500;
    std::ostringstream errors;

    Game start(bool continueWalk, bool preview = false) {
        settings.write(continueWalk ? "[Pellmoor]\ncontinueWalk=true\n" : "[Pellmoor]\n");
        return Game(preview ? GameView::artPreview : GameView::valley, [this] { return seconds; },
                    Preferences(Settings(settings.file), errors), ShortcutLabels::fallback(), GameHooks{},
                    ValleyKeeper(KeptFile(kept), true, errors));
    }
    void keep(const std::string& text) const {
        // An output stream creates the file but not its directories, so they come first. The
        // temporary stream closes at the end of its statement, so the text is complete before a
        // game starts.
        fs::create_directories(kept.parent_path());
        std::ofstream(kept, std::ios::binary) << text;
    }
    std::string keptNow() const {
        // A missing file gives an empty string, since the stream then has nothing to iterate over.
        std::ifstream in(kept, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // A walk some way off and some days on, with the sluice open.
    static std::string walkedText() {
        // The start at 6720 plus 3 * 1440 + 77 is minute 11117. The clock stands at 0, so each
        // call yields the same text and a test may call this again to compare.
        const Valley there(ValleyStart{.position = {10.5f, 10.25f}, .minute = World::startMinute + 3 * minutesPerDay + 77},
                           [] { return 0.0; });
        KeptValley walked = there.kept();
        walked.secondsIntoMinute = 0.25;
        walked.facing = -1;
        // Minute 6820 lies before the walk's own 11117, so the sluice has been open for a while.
        walked.sluiceOpenedAt = World::startMinute + 100;
        walked.explored.insert(Cell{3, 4});
        walked.camera = {12, -40};
        walked.line = PellmoorLine::lakeRevived;
        return keptText(walked);
    }
};

TEST_F(GameKeeping, WithTheChoiceOnTheKeptWalkResumesWithoutTheArrivalLine) {
    keep(walkedText());
    Game game = start(true);
    ASSERT_NE(game.valley(), nullptr);
    // Comparing whole texts covers each value the file holds, not just the clock and the place.
    EXPECT_EQ(keptText(game.valley()->kept()), walkedText());
    game.update(1080, 612);
    game.updateHUD();
    EXPECT_EQ(game.texts().hud, statusLine(World::startMinute + 3 * minutesPerDay + 77, PellmoorLanguage::english));
    EXPECT_EQ(game.layout().captionAlpha, 0.0f);
    EXPECT_EQ(errors.str(), "");
}

TEST_F(GameKeeping, WithTheChoiceOffTheGameStartsTheArrivalAndLeavesTheFile) {
    keep(walkedText());
    Game game = start(false);
    EXPECT_EQ(game.valley()->world().minute, World::startMinute);
    game.update(1080, 612);
    EXPECT_GT(game.layout().captionAlpha, 0.0f);
    game.focusLost();
    game.quit();
    EXPECT_EQ(keptNow(), walkedText());
}

TEST_F(GameKeeping, TheArtistViewsNeverReadOrWriteTheKeptWalk) {
    keep("not a valley");
    // The choice is on, so it is the view alone that keeps the file out of use.
    Game game = start(true, true);
    ASSERT_NE(game.artistView(), nullptr);
    game.update(1080, 612);
    game.focusLost();
    game.quit();
    EXPECT_EQ(keptNow(), "not a valley");
    // A single directory entry means no second file was left beside the kept one.
    EXPECT_EQ(std::distance(fs::directory_iterator(kept.parent_path()), fs::directory_iterator()), 1);
    EXPECT_EQ(errors.str(), "");
}

TEST_F(GameKeeping, QuitAndFocusLossKeepTheWalkAsItIs) {
    Game game = start(true);
    game.input({.code = KEY_D, .down = true});
    for (int i = 0; i < 60; ++i) {
        // 1/32 is exact in binary, so 60 steps bring the clock from 500 to precisely 501.875.
        seconds += 1.0 / 32;
        game.update(1080, 612);
    }
    game.focusLost();
    EXPECT_EQ(keptNow(), keptText(game.valley()->kept()));
    seconds += 5;
    game.update(1080, 612);
    game.quit();
    EXPECT_EQ(keptNow(), keptText(game.valley()->kept()));
    // Without this check the comparisons above would also pass for a walk that never left its
    // start.
    EXPECT_NE(game.valley()->world().position, World::startPosition);
}

TEST_F(GameKeeping, ANewWalkStartsTheArrivalAndReplacesTheKeptWalk) {
    keep(walkedText());
    Game game = start(true);
    game.newWalk();
    EXPECT_EQ(game.valley()->world().minute, World::startMinute);
    EXPECT_EQ(game.valley()->world().position, World::startPosition);
    game.update(1080, 612);
    EXPECT_GT(game.layout().captionAlpha, 0.0f);
    // The file is read before any quit or focus loss, so the new walk must have replaced the old
    // one by now.
    const auto reading = readKept(keptNow());
    ASSERT_TRUE(reading.valley) << reading.reason;
    EXPECT_EQ(reading.valley->minute, World::startMinute);
}

TEST_F(GameKeeping, TurningTheChoiceOffKeepsTheWalkKeptSoFar) {
    keep(walkedText());
    Game game = start(true);
    game.setContinueWalk(false);
    EXPECT_NE(settings.read().find("continueWalk=false"), std::string::npos);
    game.newWalk();
    game.quit();
    EXPECT_EQ(keptNow(), walkedText());
    // The same game goes on after quit(), which serves here as a moment to keep. With the choice
    // on again the file ends up with the new walk, at minute 6720 instead of 11117.
    game.setContinueWalk(true);
    game.quit();
    EXPECT_EQ(readKept(keptNow()).valley->minute, World::startMinute);
}

}  // namespace
}  // namespace pellmoor

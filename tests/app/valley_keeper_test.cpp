/*
 * Checks when a ValleyKeeper reads, writes or sets aside the one file that holds a walk. A keeper
 * is asked to resume first, then is shown the walk frame by frame, and writes it when a game hour
 * comes round or when keep() is called. The tests compare the file with keptText() of the walk, so
 * any difference in the kept state shows. Messages go to a stream shared by the keepers of a test,
 * which makes a second line as visible as a missing one.
 */
#include "app/ValleyKeeper.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "app/Valley.h"
#include "support/OrdinaryUser.h"
#include "support/TempDir.h"

namespace pellmoor {
namespace {

namespace fs = std::filesystem;

struct KeeperFixture : testing::Test {
    TempDir temp;
    const fs::path folder = temp / "pellmoor";
    const fs::path path = folder / "valley.ini";
    // The clock given to each valley. No test moves it, so the minutes of a walk change through
    // advance() and not with real time.
    double seconds = 100;
    std::ostringstream errors;

    ValleyKeeper keeper(bool on) { return ValleyKeeper(KeptFile(path), on, errors); }
    Valley valley(ValleyStart start = {}) { return Valley(start, [this] { return seconds; }); }
    void put(const std::string& contents) const {
        fs::create_directories(folder);
        std::ofstream(path, std::ios::binary) << contents;
    }
    static std::string contentsOf(const fs::path& at) {
        std::ifstream in(at, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::set<std::string> names() const {
        std::set<std::string> out;
        // The folder may not have been made yet, and listing a missing one would throw.
        if (!fs::exists(folder)) return out;
        for (const auto& entry : fs::directory_iterator(folder)) out.insert(entry.path().filename().string());
        return out;
    }
    // A walk kept some way from the arrival.
    std::string keptWalk() {
        Valley walked = valley({.position = {10, 10}, .minute = World::startMinute + 500});
        return keptText(walked.kept());
    }
};

TEST_F(KeeperFixture, WithTheChoiceOffNothingIsReadOrWritten) {
    const std::string kept = keptWalk();
    // The file is a good one, so finding nothing to resume is due to the choice alone.
    put(kept);
    ValleyKeeper off = keeper(false);
    EXPECT_EQ(off.resume(), std::nullopt);
    Valley walk = valley();
    walk.advance(600);
    off.frame(walk);
    off.keep(walk);
    EXPECT_EQ(contentsOf(path), kept);
    // The listing shows that a keeper turned off leaves no helper file beside the valley either.
    EXPECT_EQ(names(), std::set<std::string>{"valley.ini"});
    EXPECT_EQ(errors.str(), "");
}

TEST_F(KeeperFixture, AKeptValleyIsResumedAsItWasKept) {
    put(keptWalk());
    ValleyKeeper on = keeper(true);
    const auto resumed = on.resume();
    ASSERT_TRUE(resumed);
    EXPECT_EQ(keptText(*resumed), keptWalk());
    EXPECT_EQ(errors.str(), "");
}

// The valley is written on the hour, not on every frame, and at quit or focus loss.
TEST_F(KeeperFixture, TheWalkIsKeptEveryGameHourAndWhenAsked) {
    ValleyKeeper on = keeper(true);
    EXPECT_EQ(on.resume(), std::nullopt);
    Valley walk = valley();
    // The first frame must not write, although the keeper has kept nothing yet.
    on.frame(walk);
    // Goes to one minute before the next full hour, wherever in the hour the start lies: from a
    // start on the hour this is minutesPerHour - 1. The single minute added below then reaches the
    // hour exactly.
    walk.advance(minutesPerHour - 1 - World::startMinute % minutesPerHour);
    on.frame(walk);
    EXPECT_FALSE(fs::exists(path));
    walk.advance(1);
    on.frame(walk);
    EXPECT_EQ(contentsOf(path), keptText(walk.kept()));
    walk.advance(30);
    on.frame(walk);
    // The file still holds the walk as it was on the hour, so it differs until keep() writes
    // without waiting for the next one.
    EXPECT_NE(contentsOf(path), keptText(walk.kept()));
    on.keep(walk);
    EXPECT_EQ(contentsOf(path), keptText(walk.kept()));
    EXPECT_EQ(errors.str(), "");
}

TEST_F(KeeperFixture, TurningTheChoiceOffKeepsTheFileAsItWas) {
    ValleyKeeper keeping = keeper(true);
    Valley walk = valley();
    keeping.keep(walk);
    const std::string kept = contentsOf(path);
    // Turning the choice off neither deletes the file nor writes it a last time.
    keeping.setOn(false);
    walk.advance(600);
    keeping.frame(walk);
    keeping.keep(walk);
    EXPECT_EQ(contentsOf(path), kept);
}

// Whatever was at the path and cannot be used: the game starts the arrival, says why in one
// line, moves the file aside whole and keeps the new walk in its place.
TEST_F(KeeperFixture, EveryBadFileIsMovedAsideAndTheArrivalKeptInItsPlace) {
    const std::string good = keptWalk();
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;  // words the line holds
    } cases[] = {
        {"another version", [&](const fs::path& p) { std::ofstream(p) << "[Pellmoor Valley]\nversion=2\n"; },
         "another version"},
        {"garbled", [&](const fs::path& p) { std::ofstream(p) << "\x01\x7fgarbage"; }, "not a kept valley"},
        {"truncated", [&](const fs::path& p) { std::ofstream(p) << good.substr(0, good.size() / 2); }, "cut short"},
        {"empty", [](const fs::path& p) { std::ofstream{p}; }, "empty"},
        {"a minute before the start",
         [&](const fs::path& p) {
             std::string text = good;
             const std::string minute = "minute=" + std::to_string(World::startMinute + 500);
             // Only the minute changes and the rest stays valid, so the refusal must come from the
             // value and not from the form of the file.
             text.replace(text.find(minute), minute.size(), "minute=6000");
             std::ofstream(p) << text;
         },
         "before"},
        {"a directory", [](const fs::path& p) { fs::create_directories(p / "inner"); }, "directory"},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0666), 0); }, "FIFO"},
        {"1 GB",
         [](const fs::path& p) {
             std::ofstream(p) << "x";
             // Growing the file this way writes no data, so the gigabyte (1 << 30 bytes) takes
             // hardly any room where the file system supports holes.
             fs::resize_file(p, uintmax_t{1} << 30);
         },
         "larger"},
        {"unreadable",
         [](const fs::path& p) {
             std::ofstream(p) << "kept";
             fs::permissions(p, fs::perms::none);
         },
         "Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the last case left, above all its valley.ini.unusable, which would otherwise
        // stand in the way of this one.
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Moving a file aside and making a new one need write access to the folder, also for the
        // ordinary user the keeper runs as below.
        fs::permissions(folder, fs::perms::all);
        c.make(path);
        // Looks at the file without opening it, which would block on the FIFO. The type is noted
        // now because the file set aside must still be a FIFO or a directory.
        const auto before = fs::symlink_status(path).type();
        // As the player runs it: root could read a file of any mode.
        const auto said = asOrdinaryUser(temp.path(), [this]() -> std::optional<std::string> {
            errors.str("");
            ValleyKeeper on = keeper(true);
            if (on.resume()) return "resumed";
            Valley arrival = valley();
            on.keep(arrival);
            return errors.str();
        });
        ASSERT_TRUE(said.has_value());
        EXPECT_NE(said->find(c.reason), std::string::npos) << *said;
        EXPECT_NE(said->find("valley.ini.unusable"), std::string::npos) << *said;
        // The first newline is the last character, so the message is exactly one finished line.
        EXPECT_EQ(said->find('\n'), said->size() - 1) << *said;
        EXPECT_EQ(fs::symlink_status(folder / "valley.ini.unusable").type(), before);
        const auto kept = readKept(contentsOf(path));
        ASSERT_TRUE(kept.valley) << kept.reason;
        // The walk in the new file is the arrival, not the one 500 minutes later that some of the
        // bad files were made from.
        EXPECT_EQ(kept.valley->minute, World::startMinute);
    }
}

// The choice turned on during a game: a file it never looked at is still not written over.
TEST_F(KeeperFixture, TurningTheChoiceOnLaterStillSetsABadFileAside) {
    put("mine, not a valley");
    ValleyKeeper keeping = keeper(false);
    // With the choice off this returns nothing without looking at the file, so keep() is the first
    // to find out that it is bad.
    EXPECT_EQ(keeping.resume(), std::nullopt);
    keeping.setOn(true);
    Valley walk = valley();
    keeping.keep(walk);
    EXPECT_EQ(contentsOf(folder / "valley.ini.unusable"), "mine, not a valley");
    EXPECT_EQ(contentsOf(path), keptText(walk.kept()));
}

TEST_F(KeeperFixture, ASecondGameAtTheSameTimeWritesNothing) {
    ValleyKeeper first = keeper(true);
    ValleyKeeper second = keeper(true);
    Valley one = valley();
    // The two walks stand at different positions, so the contents of the file tell which keeper
    // wrote it.
    Valley two = valley({.position = {10, 10}});
    first.keep(one);
    second.keep(two);
    // Asked twice on purpose: the second refusal must add no second line to the messages.
    second.keep(two);
    EXPECT_EQ(contentsOf(path), keptText(one.kept()));
    const std::string said = errors.str();
    EXPECT_NE(said.find("another Pellmoor"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

}  // namespace
}  // namespace pellmoor

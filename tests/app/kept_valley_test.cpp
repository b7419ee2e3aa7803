/*
 * Checks that keptText and readKept are exact opposites for a sound valley, and that damaged or
 * impossible text is refused with a fitting reason. The tests share one richly filled sample
 * valley, whose text serves as the known good record. Many refusal cases swap one line of that
 * text or cut it short, so a refusal can be traced to a single change. readKept hands back a
 * valley or, when it refuses, a reason, and a test must make sure the valley is there before
 * looking inside it.
 */
#include "app/KeptValley.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "app/GameState.h"
#include "world/World.h"

namespace pellmoor {
namespace {

// A valley well into its walk: odd floats of every kind, young hares, the sluice open.
KeptValley wellWalked() {
    KeptValley valley;
    // 40000 minutes is nearly 28 days after the start. The sluice time below is 123 minutes after
    // it, so the opening lies in the past, as a readable record needs.
    valley.minute = World::startMinute + 40000;
    // 0.1 has no finite binary form, so this double uses its whole mantissa and would lose bits if
    // it were written as a float.
    valley.secondsIntoMinute = 0.1;
    valley.position = {4.3f + 1e-6f, 60.0f / 7};
    valley.facing = -1;
    valley.sluiceOpenedAt = World::startMinute + 123;
    valley.hares.lastBreedingYear = 1;
    valley.hares.animals[0].position = {8.123457f, 2.987654f};
    valley.hares.animals[0].pause = std::numeric_limits<float>::denorm_min();
    valley.hares.animals[1].hops = 123456789;
    valley.hares.animals[1].moving = true;
    valley.hares.animals[1].facingLeft = true;
    valley.hares.breed(14);
    // Scatters cells over the map: x = 3 gives y = 3, x = 12 gives y = 1. The far corner is added
    // after the loop so that the end of the explored line carries a set cell too.
    for (int64_t x = 0; x < valleySize; x += 3) valley.explored.insert(Cell{x, x % 11});
    valley.explored.insert(Cell{valleySize - 1, valleySize - 1});
    valley.camera = {-0.0f, -1234.567f};
    valley.line = PellmoorLine::ripePear;
    return valley;
}

// Swaps the first occurrence of line in a copy, leaving the good text whole for the next case. If
// line is absent, the expectation names it and replace then throws out_of_range, so a case cannot
// run on unchanged text.
std::string with(const std::string& text, const std::string& line, const std::string& replacement) {
    std::string out = text;
    const size_t at = out.find(line);
    EXPECT_NE(at, std::string::npos) << line;
    out.replace(at, line.size(), replacement);
    return out;
}

// Looks for the key between a line break and an equals sign, so hare does not match the hares=
// line. A key on the very first line has no break before it and is not found. The result carries
// no line break.
std::string lineOf(const std::string& text, const std::string& key) {
    const size_t at = text.find('\n' + key + '=');
    const size_t end = text.find('\n', at + 1);
    return text.substr(at + 1, end - at - 1);
}

// Gives the shortest hex form, which std::to_chars writes without a 0x prefix: 8 becomes 1p+3 and
// 10 becomes 1.4p+3. to_chars adds no terminating zero, so the string is built from both ends.
std::string hexFloat(int64_t whole) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(whole), std::chars_format::hex).ptr;
    return {buffer, end};
}

// A cell the figure can never stand on.
Cell water() {
    // Takes the first match, column by column. ADD_FAILURE does not end the test, so a default
    // cell is still returned after it.
    for (int64_t x = 0; x < valleySize; ++x)
        for (int64_t y = 0; y < valleySize; ++y)
            if (World::cover(Cell{x, y}) == World::Cover::deepWater) return {x, y};
    ADD_FAILURE() << "no deep water";
    return {};
}

TEST(KeptValley, EveryValueReadsBackBitForBit) {
    const KeptValley kept = wellWalked();
    ASSERT_GT(kept.hares.animals.size(), 6u);
    const std::string text = keptText(kept);
    const KeptReading reading = readKept(text);
    ASSERT_TRUE(reading.valley) << reading.reason;
    EXPECT_EQ(*reading.valley, kept);
    // Equal floats may still differ in their bits (-0 and 0); the text must not.
    EXPECT_EQ(std::bit_cast<uint32_t>(reading.valley->camera.x), std::bit_cast<uint32_t>(-0.0f));
    EXPECT_EQ(std::bit_cast<uint32_t>(reading.valley->hares.animals[0].pause),
              std::bit_cast<uint32_t>(std::numeric_limits<float>::denorm_min()));
    // Writing the valley again must give the same text, which also catches what == lets through,
    // such as the sign of a zero.
    EXPECT_EQ(keptText(*reading.valley), text);
}

TEST(KeptValley, AnythingButAWholeRecordOfThisVersionIsRefusedWithItsReason) {
    const std::string good = keptText(wellWalked());
    const Cell wet = water();
    const std::string inWater = "position=" + hexFloat(wet.x) + ' ' + hexFloat(wet.y);
    // A hex digit of the explored line holds four cells, so the capitals case has the right length
    // and fails on its letters alone, while ff covers just eight cells. In the hare sent into the
    // water, 1p+3 1p+1 is its home 8 2 again, which leaves the wet target as the one thing wrong.
    const struct {
        const char* name;
        std::string text;
        const char* reason;  // a word the reason holds
    } cases[] = {
        {"empty", "", "empty"},
        {"another version", with(good, "version=1", "version=2"), "another version"},
        {"no version at all", with(good, "version=1\n", ""), "version"},
        {"not a kept valley", "[Pellmoor]\ncontinueWalk=true\n", "not a kept valley"},
        {"a settings file's bytes", "\x01\x02\xff garbage", "not a kept valley"},
        {"a line without its end", good.substr(0, good.size() - 1), "cut short"},
        {"cut after the hares' count", good.substr(0, good.find("hare=")), "cut short"},
        {"a line too many", good + "explored=0\n", "goes on"},
        {"a word too many", with(good, "facing=-1", "facing=-1 1"), "facing"},
        {"a number with a sign", with(good, "facing=-1", "facing=+1"), "facing"},
        {"a decimal float", with(good, lineOf(good, "position"), "position=7.3 9.5"), "position"},
        {"a float not in its shortest form", with(good, lineOf(good, "camera"), "camera=0p+0 1.00p+0"), "camera"},
        {"a leading zero", with(good, "facing=-1", "facing=-01"), "facing"},
        {"a position in the water", with(good, lineOf(good, "position"), inWater), "walkable"},
        {"a position off the valley", with(good, lineOf(good, "position"), "position=1p+20 1p+2"), "walkable"},
        {"a position that is not a number", with(good, lineOf(good, "position"), "position=nan 1p+2"), "not a number"},
        {"an infinite camera", with(good, lineOf(good, "camera"), "camera=inf 0p+0"), "not a number"},
        {"a far-off camera", with(good, lineOf(good, "camera"), "camera=1p+100 0p+0"), "camera"},
        {"a minute before the start", with(good, lineOf(good, "minute"), "minute=6719"), "before"},
        {"a minute past the calendar", with(good, lineOf(good, "minute"), "minute=" + std::to_string(lastMinute + 1)),
         "past"},
        {"a minute too large to count", with(good, lineOf(good, "minute"), "minute=99999999999999999999"), "garbled"},
        {"time into the minute of a whole second", with(good, lineOf(good, "secondsIntoMinute"), "secondsIntoMinute=1p+0"),
         "minute"},
        {"facing neither way", with(good, "facing=-1", "facing=0"), "facing"},
        {"a sluice opened after now", with(good, lineOf(good, "sluiceOpenedAt"), "sluiceOpenedAt=99999999"), "sluice"},
        {"a line the game never says", with(good, "line=ripePear", "line=hello"), "line"},
        {"more hares than the valley holds", with(good, lineOf(good, "hares"), "hares=13"), "more hares"},
        {"a hare from elsewhere", with(good, "hare=8 2 ", "hare=9 2 "), "home"},
        {"a hare heading into the water",
         with(good, lineOf(good, "hare"),
              "hare=8 2 -6 1p+3 1p+1 " + std::to_string(wet.x) + ' ' + std::to_string(wet.y) + " 0p+0 0 0 0"),
         "off its ground"},
        {"a hare born tomorrow", with(good, "hare=8 2 -6 ", "hare=8 2 99999 "), "born"},
        {"a garbled hare", with(good, "hare=8 2 -6 ", "hare=8 2 x "), "hare"},
        {"explored cells cut short", with(good, lineOf(good, "explored"), "explored=ff"), "explored"},
        {"explored cells in capitals",
         with(good, lineOf(good, "explored"), "explored=" + std::string(valleySize * valleySize / 4, 'F')), "explored"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KeptReading reading = readKept(c.text);
        // These expectations do not stop the loop, so one run shows each case that is wrongly read
        // or gives the wrong reason.
        EXPECT_FALSE(reading.valley);
        EXPECT_NE(reading.reason.find(c.reason), std::string::npos) << reading.reason;
        EXPECT_EQ(reading.reason.find('\n'), std::string::npos) << reading.reason;
    }
}

// However a write was cut short, what is left never reads as a valley.
TEST(KeptValley, EveryTruncationIsRefused) {
    const std::string good = keptText(wellWalked());
    // Without this check a good text that was itself refused would let the whole loop pass. The
    // longest cut, size - 1, lacks only the final line break.
    ASSERT_TRUE(readKept(good).valley);
    for (size_t length = 0; length < good.size(); ++length) {
        EXPECT_FALSE(readKept(good.substr(0, length)).valley) << length;
    }
}

}  // namespace
}  // namespace pellmoor

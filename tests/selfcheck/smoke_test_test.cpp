#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "selfcheck/SmokeTest.h"
#include "support/Labels.h"

namespace pellmoor {
namespace {

const std::vector<std::string> reportLines(smokeTestReport.begin(), smokeTestReport.end());

// Seven lines, one per group, each a single line saying its group passed.
TEST(SmokeTest, TheReportHasALineForEachGroup) {
    std::set<std::string_view> distinct;
    for (std::string_view line : smokeTestReport) {
        EXPECT_TRUE(line.ends_with(" passed.")) << line;
        EXPECT_EQ(line.find('\n'), std::string_view::npos) << line;
        distinct.insert(line);
    }
    EXPECT_EQ(distinct.size(), 7u);
    EXPECT_EQ(smokeTestReport[1], "English and Ukrainian physical key hints passed.");
}

// A stand-in for the system: the layouts the game's players use, audio that loads, and
// water that grows louder towards the pond above the sluice.
SmokeTestPlatform workingPlatform() {
    SmokeTestPlatform platform;
    platform.keyLabels = [](std::string_view layout) -> std::optional<ShortcutLabels> {
        static const std::map<std::string, ShortcutLabels, std::less<>> layouts{
            {"us", {"WASD", "E", "T", "N"}},
            {"ua(winkeys)", ukrainianLabels()},
            {"ua(macOS)", {"ЦФИВ", "У", "Е", "Т"}},
        };
        const auto found = layouts.find(layout);
        if (found == layouts.end()) return std::nullopt;
        return found->second;
    };
    platform.loadAudio = [] { return std::optional<std::string>(); };
    platform.waterGain = [](const World& w) {
        const float d = length(w.position - centre(World::pondCentre));
        return std::max(0.0f, 0.85f - d / 10);
    };
    return platform;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct Outcome {
    bool passed;
    std::vector<std::string> lines;
    std::string err;
};

Outcome run(const SmokeTestPlatform& platform) {
    std::ostringstream out, err;
    const bool passed = runSmokeTest(platform, out, err);
    return {passed, linesOf(out.str()), err.str()};
}

TEST(SmokeTest, PassingRunPrintsTheSevenLinesInOrder) {
    const Outcome r = run(workingPlatform());
    EXPECT_TRUE(r.passed);
    EXPECT_EQ(r.lines, reportLines);
    EXPECT_EQ(r.err, "");
}

// Each fault of the system stops the run where its group stands, with nothing after it, and
// the error names the group and the check that failed, with the check's line.
TEST(SmokeTest, AFailedCheckEndsTheRunAfterTheGroupsThatPassed) {
    struct Case {
        const char* name;
        void (*breakIt)(SmokeTestPlatform&);
        size_t linesPrinted;
        std::string err;
    };
    const std::vector<Case> cases{
        {"a layout that cannot be compiled",
         [](SmokeTestPlatform& p) {
             auto labels = p.keyLabels;
             p.keyLabels = [labels](std::string_view layout) -> std::optional<ShortcutLabels> {
                 if (layout == "ua(macOS)") return std::nullopt;
                 return labels(layout);
             };
         },
         1, "Self-check failed in the physical key hints: labels.has_value()\n"},
        {"a layout that reads the wrong letters",
         [](SmokeTestPlatform& p) {
             p.keyLabels = [](std::string_view) -> std::optional<ShortcutLabels> {
                 return ShortcutLabels{"WASD", "E", "T", "N"};
             };
         },
         1, "Self-check failed in the physical key hints: labels->movement == row.labels.movement\n"},
        {"a missing sound file",
         [](SmokeTestPlatform& p) {
             p.loadAudio = [] { return std::optional<std::string>("missing audio file Audio/orchard-air.ogg"); };
         },
         3, "missing audio file Audio/orchard-air.ogg\n"},
        {"water that does not grow louder near the channel",
         [](SmokeTestPlatform& p) { p.waterGain = [](const World&) { return 0.5f; }; },
         3, "Self-check failed in the seasons and sound: !W.sluiceOpenedAt && nearWater > atStart\n"},
    };
    // A failed check ends its line with where it stands; a sound that cannot load does not.
    const std::regex checkLine(R"( \(line [1-9][0-9]*\)\n$)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmokeTestPlatform platform = workingPlatform();
        c.breakIt(platform);
        const Outcome r = run(platform);
        EXPECT_FALSE(r.passed);
        EXPECT_EQ(r.lines, std::vector<std::string>(reportLines.begin(), reportLines.begin() + c.linesPrinted));
        const bool failedACheck = c.err.starts_with("Self-check failed");
        EXPECT_EQ(std::regex_search(r.err, checkLine), failedACheck) << r.err;
        EXPECT_EQ(std::regex_replace(r.err, checkLine, "\n"), c.err);
    }
}

}  // namespace
}  // namespace pellmoor

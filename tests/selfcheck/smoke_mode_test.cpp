// `pellmoor --smoke-test` as CI runs it: no display, no sound card, the build's own bundle.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "selfcheck/SmokeTest.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace pellmoor {
namespace {

namespace fs = std::filesystem;

// The report's first `count` lines as the game prints them.
std::string reportLines(size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text.append(smokeTestReport[i]).append("\n");
    return text;
}

const std::string allLines = reportLines(smokeTestReport.size());
const std::string firstThreeLines = reportLines(3);

fs::path game() { return buildDir() / "pellmoor"; }

// A copy of the build's bundle in a fresh directory, for a test to spoil.
struct BundleCopy {
    TempDir dir;
    fs::path bundle = dir / "Pellmoor_Pellmoor.bundle";
    BundleCopy() { fs::copy(buildDir() / "Pellmoor_Pellmoor.bundle", bundle, fs::copy_options::recursive); }
};

TEST(SmokeMode, PrintsExactlyTheSevenLinesAndSucceeds) {
    const Outcome outcome = run(game(), {"--smoke-test"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, allLines);
}

TEST(SmokeMode, FlagIsFoundAmongOtherArguments) {
    const Outcome outcome = run(game(), {"--unknown", "--smoke-test", "extra"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, allLines);
}

TEST(SmokeMode, MissingSoundFileStopsAfterTheHares) {
    BundleCopy copy;
    fs::remove(copy.bundle / "Audio" / "winter-phrase.ogg");
    const Outcome outcome = run(game(), {"--smoke-test"}, copy.dir.path().string());
    EXPECT_NE(outcome.status, 0);
    EXPECT_EQ(outcome.out, firstThreeLines);
    EXPECT_NE(outcome.err.find("missing audio file Audio/winter-phrase.ogg"), std::string::npos) << outcome.err;
}

TEST(SmokeMode, ShaderThatDoesNotCompileStopsBeforeAnyLine) {
    BundleCopy copy;
    std::ofstream(copy.bundle / "Shaders.glsl") << "#version 330 core\nthis is not a shader\n";
    const Outcome outcome = run(game(), {"--smoke-test"}, copy.dir.path().string());
    EXPECT_NE(outcome.status, 0);
    EXPECT_EQ(outcome.out, "");
    EXPECT_FALSE(outcome.err.empty());
}

}  // namespace
}  // namespace pellmoor

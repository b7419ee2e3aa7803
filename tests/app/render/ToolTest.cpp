// pellmoor-render run as the user runs it: a separate process from the build directory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/Process.h"
#include "support/TempDir.h"

namespace pellmoor {
namespace {

using ::testing::HasSubstr;

std::filesystem::path tool() { return buildDir() / "pellmoor-render"; }

// Width and height from a PNG file's header.
std::pair<uint32_t, uint32_t> pngSize(const std::filesystem::path& path) {
    const std::string bytes = slurp(path);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    const auto be32 = [&bytes](size_t at) {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    return {be32(16), be32(20)};
}

size_t lineCount(const std::string& text) { return static_cast<size_t>(std::ranges::count(text, '\n')); }

TEST(RenderTool, WritesAPictureOfSizeTimesScale) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::pair<uint32_t, uint32_t> size;
    };
    const Case cases[] = {
        {"default window", {}, {1080, 612}},
        {"small window at scale 2, whole map", {"--size", "360x204", "--scale", "2", "--reveal", "all"}, {720, 408}},
        {"art preview", {"--art-preview", "--lighting=snow", "--stage", "young", "--frame", "47"}, {1080, 612}},
        {"scale study", {"--scale-preview", "--figure", "200,140", "--size", "540x306"}, {540, 306}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::vector<std::string> arguments = {"-o", (dir / "view.png").string()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const Outcome outcome = run(tool(), arguments);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(pngSize(dir / "view.png"), c.size);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

TEST(RenderTool, HelpNamesTheOptionsAndSucceeds) {
    const Outcome outcome = run(tool(), {"--help"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_THAT(outcome.out, HasSubstr("--scale-preview"));
    EXPECT_THAT(outcome.out, HasSubstr("--sluice-opened"));
    EXPECT_EQ(outcome.err, "");
}

// Every refusal is one line on standard error, a failing status and no file at all.
TEST(RenderTool, RefusesBadOptionsWithOneLineAndNoFile) {
    struct Case {
        std::vector<std::string> options;
        const char* mentions;
    };
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--minute", "abc"}, "abc"},
        {{"--minute", "12x"}, "12x"},
        {{"--minute", "-1"}, "out of range"},
        {{"--minute", "99999999999999999999"}, "out of range"},
        {{"--position", "4"}, "X,Y"},
        {{"--position", "48,9"}, "out of range"},
        {{"--position", "4,nan"}, "nan"},
        {{"--size", "0x612"}, "out of range"},
        {{"--size", "1080"}, "WxH"},
        {{"--scale", "0"}, "out of range"},
        {{"--size", "4096x612", "--scale", "4"}, "8192"},
        {{"--frame"}, "needs a value"},
        {{"--minute", "7000", "--sluice-opened", "7001"}, "out of range"},
        {{"--reveal", "some"}, "some"},
        {{"--lighting", "dusk"}, "--art-preview"},
        {{"--art-preview", "--lighting", "noon"}, "noon"},
        {{"--art-preview", "--frame", "48"}, "out of range"},
        {{"--art-preview", "--minute", "7000"}, "world"},
        {{"--scale-preview", "--stage", "young"}, "--art-preview"},
        {{"--scale-preview", "--figure", "80,120"}, "out of range"},
        {{"--figure", "100,120"}, "--scale-preview"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.options));
        TempDir dir;
        std::vector<std::string> arguments = {"-o", (dir / "view.png").string()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const Outcome outcome = run(tool(), arguments);
        EXPECT_NE(outcome.status, 0);
        EXPECT_NE(outcome.status, -1) << "the tool did not exit normally";
        EXPECT_EQ(lineCount(outcome.err), 1u) << outcome.err;
        EXPECT_THAT(outcome.err, HasSubstr(c.mentions));
        EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    }
}

TEST(RenderTool, RefusesMissingAndUnwritableOutput) {
    TempDir dir;
    const auto unwritable = dir / "no-such-dir" / "view.png";
    const Outcome missing = run(tool(), {"--minute", "7000"});
    EXPECT_NE(missing.status, 0);
    EXPECT_EQ(lineCount(missing.err), 1u) << missing.err;
    EXPECT_THAT(missing.err, HasSubstr("-o"));

    const Outcome refused = run(tool(), {"-o", unwritable.string()});
    EXPECT_NE(refused.status, 0);
    EXPECT_EQ(lineCount(refused.err), 1u) << refused.err;
    EXPECT_THAT(refused.err, HasSubstr(unwritable.string()));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// A copy of the tool in a directory of its own finds no bundle beside it.
TEST(RenderTool, StopsWithoutTheBundle) {
    TempDir dir;
    const auto lonely = dir / "pellmoor-render";
    std::filesystem::copy_file(tool(), lonely);
    const Outcome outcome = run(lonely, {"-o", (dir / "view.png").string()});
    EXPECT_NE(outcome.status, 0);
    EXPECT_THAT(outcome.err, HasSubstr("unable to find bundle named Pellmoor_Pellmoor"));
    EXPECT_FALSE(std::filesystem::exists(dir / "view.png"));

    // $PELLMOOR_RESOURCES naming a directory without the bundle does not help either.
    const Outcome elsewhere = run(lonely, {"-o", (dir / "view.png").string()}, dir.path().string());
    EXPECT_THAT(elsewhere.err, HasSubstr("unable to find bundle named Pellmoor_Pellmoor"));
}

TEST(RenderTool, ReportsTheDriversLogForABrokenShader) {
    TempDir resources;
    std::filesystem::create_directory(resources / "Pellmoor_Pellmoor.bundle");
    std::ofstream(resources / "Pellmoor_Pellmoor.bundle/Shaders.glsl")
        << "#version 330 core\nvoid main() { gl_Position = misspelledPosition; }\n";
    TempDir dir;
    const Outcome outcome =
        run(tool(), {"-o", (dir / "view.png").string()}, resources.path().string());
    EXPECT_NE(outcome.status, 0);
    EXPECT_THAT(outcome.err, HasSubstr("misspelledPosition"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace pellmoor

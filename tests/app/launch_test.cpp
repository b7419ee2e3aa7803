#include "app/Launch.h"

#include <gtest/gtest.h>

#include <vector>

namespace pellmoor {
namespace {

struct LaunchCase {
    std::vector<std::string_view> arguments;
    bool art, scale, smoke;
    std::string_view title;
};

TEST(Launch, FlagsAreWholeArgumentsInAnyPosition) {
    const LaunchCase cases[] = {
        {{}, false, false, false, "Pellmoor"},
        {{"--art-preview"}, true, false, false, "Pellmoor — Art Preview"},
        {{"--scale-preview"}, true, true, false, "Pellmoor — Scale Study"},
        {{"--art-preview", "--scale-preview"}, true, true, false, "Pellmoor — Scale Study"},
        {{"--scale-preview", "x", "--art-preview"}, true, true, false, "Pellmoor — Scale Study"},
        {{"foo", "--smoke-test"}, false, false, true, "Pellmoor"},
        {{"--smoke-test", "--art-preview"}, true, false, true, "Pellmoor — Art Preview"},
        {{"--art-preview=1", "--Art-Preview", "-art-preview", "--art-previews"}, false, false, false,
         "Pellmoor"},
        {{"--scale-preview ", "--SMOKE-TEST", " --smoke-test"}, false, false, false, "Pellmoor"},
    };
    for (const LaunchCase& c : cases) {
        const LaunchMode mode = launchMode(c.arguments);
        const std::string joined = c.arguments.empty() ? "" : std::string(c.arguments.front());
        EXPECT_EQ(mode.artPreview, c.art) << joined;
        EXPECT_EQ(mode.scalePreview, c.scale) << joined;
        EXPECT_EQ(mode.smokeTest, c.smoke) << joined;
        EXPECT_EQ(windowTitle(mode), c.title) << joined;
    }
}

}  // namespace
}  // namespace pellmoor

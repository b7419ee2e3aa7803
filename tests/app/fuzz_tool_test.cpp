// pellmoor-fuzz run as a developer runs it: its arguments are checked before any event.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/Process.h"

namespace pellmoor {
namespace {

// Runs the built pellmoor-fuzz as a separate process and checks its exit status and output, for
// arguments it must refuse and for the largest seed.
std::filesystem::path fuzzTool() { return buildDir() / "pellmoor-fuzz"; }

TEST(FuzzTool, RefusesCountsItCannotRunWithOneLine) {
    // 9223372036854775808 is one more than int64_t can hold. 18446744073709551615 is the largest
    // uint64_t: refused here as a count, accepted as a seed in the next test.
    const std::vector<std::vector<std::string>> cases = {
        {"--events", "9223372036854775808"},
        {"--events", "18446744073709551615"},
        {"--events", "18446744073709551616"},
        {"--events", "0"},
        {"--events", "-1"},
        {"--events", "1e6"},
        {"--events"},
        {"--seed", "18446744073709551616"},
        {"--seed", "-1"},
        {"--bogus", "1"},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        const Outcome outcome = run(fuzzTool(), arguments);
        EXPECT_NE(outcome.status, 0);
        EXPECT_NE(outcome.status, -1) << "the tool did not exit normally";
        EXPECT_EQ(std::ranges::count(outcome.err, '\n'), 1) << outcome.err;
        // The single line must name the option at fault, so each case begins with its option, even
        // where the value is missing.
        EXPECT_NE(outcome.err.find(arguments.front()), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.out, "");
    }
}

TEST(FuzzTool, RunsTheLargestSeedAndAShortCount) {
    const Outcome outcome = run(fuzzTool(), {"--events", "20", "--seed", "18446744073709551615"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("20 events from seed 18446744073709551615, every rule held"), std::string::npos)
        << outcome.out;
}

}  // namespace
}  // namespace pellmoor

// The controller under random but plausible events: see tools/fuzz for what is sent and which
// rules are checked after every event. `pellmoor-fuzz` runs the same fuzzer for longer.
#include <gtest/gtest.h>

#include "ControllerFuzz.h"

namespace pellmoor {
namespace {

TEST(ControllerFuzz, EveryRuleHoldsOverAHundredThousandEvents) {
    constexpr int64_t perSeed = 25000;
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        const FuzzOutcome outcome = fuzzController(seed, perSeed);
        EXPECT_EQ(outcome.failure, std::nullopt);
        EXPECT_EQ(outcome.events, perSeed);
    }
}

}  // namespace
}  // namespace pellmoor

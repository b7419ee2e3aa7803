// The watch over the system's output, with an output the test opens and takes away: what the
// game says and knows as the output comes, goes and comes back, on the watch's own clock.
#include "audio/OutputWatch.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace pellmoor {
namespace {

using namespace std::chrono_literals;
using State = OutputWatch::State;

// A sound server the test runs: it is there or not, and an open output can be lost.
struct Server {
    bool up = false;
    int opens = 0;
    std::shared_ptr<bool> lost;

    struct Output : OutputWatch::Device {
        std::shared_ptr<bool> gone;
        bool lost() override { return *gone; }
    };
    std::unique_ptr<OutputWatch::Device> open() {
        ++opens;
        if (!up) return nullptr;
        auto output = std::make_unique<Output>();
        output->gone = lost = std::make_shared<bool>(false);
        return output;
    }
};

class OutputWatchTest : public ::testing::Test {
protected:
    OutputWatch watch{[this] { return server.open(); }, log};
    // Checks at the watch's pace of one check every 50 ms, for `span`.
    void run(std::chrono::milliseconds span) {
        for (const auto until = now + span; now < until; now += 50ms) watch.check(now);
    }
    size_t said(const std::string& words) const {
        const std::string all = log.str();
        size_t count = 0;
        for (size_t at = all.find(words); at != std::string::npos; at = all.find(words, at + 1)) ++count;
        return count;
    }

    Server server;
    std::ostringstream log;
    OutputWatch::Clock::time_point now{};
};

TEST_F(OutputWatchTest, AnOutputMissingAtTheStartIsLookedForAndFound) {
    EXPECT_EQ(watch.state(), State::looking);
    run(1s);
    EXPECT_EQ(watch.state(), State::none);
    EXPECT_EQ(log.str(), "Pellmoor audio unavailable: no sound output device\n");
    EXPECT_EQ(server.opens, 1) << "tried again sooner than every two seconds";
    run(9s);
    EXPECT_EQ(server.opens, 5);
    EXPECT_EQ(said("unavailable"), 1u) << log.str();

    server.up = true;
    run(2s);
    EXPECT_EQ(watch.state(), State::playing);
    EXPECT_EQ(said("found a sound output"), 1u) << log.str();
    EXPECT_EQ(said("is back"), 0u) << "it was never there to come back";
}

TEST_F(OutputWatchTest, AnOutputThatGoesAwayMidPlayIsSaidOnceAndFoundAgain) {
    server.up = true;
    run(1s);
    EXPECT_EQ(watch.state(), State::playing);
    EXPECT_EQ(log.str(), "") << "an output found at once needs no line";

    *server.lost = true;
    server.up = false;
    run(5s);
    EXPECT_EQ(watch.state(), State::none);
    EXPECT_EQ(said("went away"), 1u) << log.str();
    server.up = true;
    run(3s);
    EXPECT_EQ(watch.state(), State::playing);
    EXPECT_EQ(said("is back"), 1u) << log.str();
    EXPECT_EQ(said("went away"), 1u) << log.str();
}

// An output that fails as it opens comes and goes every couple of seconds for minutes: the
// game keeps trying at its pace, but says so at most once a minute, and each "is back" only
// after a "went away" it said.
TEST_F(OutputWatchTest, AnOutputThatKeepsFailingIsSaidAtMostOnceAMinute) {
    server.up = true;
    run(1s);
    int flaps = 0;
    for (const auto until = now + 150s; now < until; now += 50ms) {
        if (server.lost && !*server.lost && watch.state() == State::playing) {
            *server.lost = true;
            ++flaps;
        }
        watch.check(now);
    }
    EXPECT_GT(flaps, 60) << "the watch gave up trying";
    EXPECT_EQ(said("went away"), 3u) << log.str();
    EXPECT_EQ(said("is back"), 3u) << log.str();
}

}  // namespace
}  // namespace pellmoor

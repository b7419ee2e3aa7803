// A valley kept and resumed goes on exactly as the one that was never interrupted.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <bit>
#include <cstdint>
#include <string>

#include "app/KeptValley.h"
#include "app/Valley.h"
#include "text/ShortcutLabels.h"

namespace pellmoor {
namespace {

constexpr double framesPerSecond = 64;  // a step doubles add exactly
constexpr int64_t keptAt = 6000;
constexpr int64_t runOn = 10000;

// The player's script, frame by frame: walks by keys (some running), waits of hours and days
// (the hares breed in spring), the sluice and the pear tree used by clicks.
void play(Valley& valley, int64_t frame) {
    struct Hold {
        int64_t from, to;
        uint16_t code;
    };
    static constexpr Hold holds[] = {
        {500, 900, KEY_D}, {1000, 1300, KEY_S}, {1500, 1700, KEY_A}, {1600, 1800, KEY_W},
        {3000, 3400, KEY_W}, {6100, 6500, KEY_D}, {6400, 7000, KEY_S}, {9000, 9300, KEY_A},
        {12000, 12900, KEY_W}, {14000, 14500, KEY_D},
    };
    const bool shift = (frame / 1000) % 3 == 1;
    for (const Hold& hold : holds) {
        if (frame == hold.from || frame == hold.to) valley.input({.code = hold.code, .down = frame == hold.from, .shift = shift});
    }
    const auto useByClick = [&](WorldInteraction object) {
        valley.walk(valley.exploration().approach(object, valley.world().player()), object);
    };
    switch (frame) {
        case 10: useByClick(WorldInteraction::sluice); break;
        case 1400: valley.act(Command::waitHour); break;
        case 7200: useByClick(WorldInteraction::pear); break;
        case 8000: useByClick(WorldInteraction::hearth); break;
        case 11000: valley.act(Command::waitHour); break;
        case 15000: useByClick(WorldInteraction::pear); break;
        default: break;
    }
    // Three weeks of days, through winter into spring, before the keep and again after it.
    if ((frame >= 2000 && frame < 2021) || (frame >= 10000 && frame < 10030)) valley.act(Command::waitDay);
}

// What the player sees each frame and what the next frame depends on, floats by their bits;
// the whole kept record is compared less often, as it takes long to build.
struct Seen {
    uint32_t x, y, cameraX, cameraY;
    int64_t minute;
    HarePopulation hares;
    size_t explored;
    std::string hud, caption, prompt;
    float captionAlpha, stride;
    size_t route;
    friend bool operator==(const Seen&, const Seen&) = default;
};

Seen seen(const Valley& valley) {
    HudTexts texts;
    valley.updateHUD(texts, {PellmoorLanguage::english, ShortcutLabels::fallback(), std::nullopt});
    HudLayout layout;
    valley.layoutHUD(layout, 1080, 612, {});
    const World& w = valley.world();
    return {std::bit_cast<uint32_t>(w.position.x), std::bit_cast<uint32_t>(w.position.y),
            std::bit_cast<uint32_t>(valley.camera().center.x), std::bit_cast<uint32_t>(valley.camera().center.y),
            w.minute, w.hares, valley.exploration().seen.size(), texts.hud, texts.caption, texts.actionPrompt,
            layout.captionAlpha, valley.stride(), valley.route().size()};
}

TEST(ValleyResume, AKeptValleyGoesOnExactlyAsTheOneNeverLeft) {
    double seconds = 1000;
    const auto clock = [&seconds] { return seconds; };
    Valley original(ValleyStart{}, clock);
    const PadTracker pads;
    const auto frameAt = [&](int64_t frame) { seconds = 1000 + static_cast<double>(frame) / framesPerSecond; };
    for (int64_t frame = 0; frame < keptAt; ++frame) {
        frameAt(frame);
        play(original, frame);
        original.update(1080, 612, pads, {});
    }
    // What the walk did before the keep, so that the record holds all of it.
    const World& before = original.world();
    ASSERT_TRUE(before.sluiceOpenedAt);
    ASSERT_GT(before.hares.animals.size(), 6u);
    ASSERT_NE(before.position, World::startPosition);
    ASSERT_GT(original.exploration().seen.size(), 300u);
    // Kept between frames, standing, with its last line faded, as a game is when it quits.
    ASSERT_TRUE(original.held().empty() && original.route().empty());
    HudLayout layout;
    original.layoutHUD(layout, 1080, 612, {});
    ASSERT_EQ(layout.captionAlpha, 0.0f);

    const KeptReading reading = readKept(keptText(original.kept()));
    ASSERT_TRUE(reading.valley) << reading.reason;
    Valley resumed(*reading.valley, clock);
    EXPECT_EQ(keptText(resumed.kept()), keptText(original.kept()));
    EXPECT_EQ(resumed.exploration().visible, original.exploration().visible);

    int64_t linesSaid = 0;
    for (int64_t frame = keptAt; frame < keptAt + runOn; ++frame) {
        frameAt(frame);
        play(original, frame);
        play(resumed, frame);
        const double lineStarted = original.state().captionStarted;
        original.update(1080, 612, pads, {});
        resumed.update(1080, 612, pads, {});
        if (original.state().captionStarted != lineStarted) ++linesSaid;
        ASSERT_TRUE(seen(resumed) == seen(original)) << "frame " << frame;
        if (frame % 256 == 0) {
            ASSERT_EQ(keptText(resumed.kept()), keptText(original.kept())) << "frame " << frame;
        }
    }
    EXPECT_EQ(keptText(resumed.kept()), keptText(original.kept()));
    EXPECT_EQ(resumed.exploration().visible, original.exploration().visible);
    // The run after the keep said lines of its own and moved the clock by days.
    EXPECT_GT(linesSaid, 0);
    EXPECT_GT(original.world().minute, reading.valley->minute + 30 * minutesPerDay);
}

TEST(ValleyResume, AResumedValleyShowsNoCaptionAndItsHourAtOnce) {
    double seconds = 50;
    KeptValley kept;
    kept.minute = World::startMinute + 3 * minutesPerDay + 125;
    kept.position = {10, 10};
    kept.line = PellmoorLine::arrival;
    Valley valley(kept, [&seconds] { return seconds; });
    valley.update(1080, 612, PadTracker{}, {});
    HudLayout layout;
    valley.layoutHUD(layout, 1080, 612, {});
    EXPECT_EQ(layout.captionAlpha, 0.0f);
    HudTexts texts;
    valley.updateHUD(texts, {PellmoorLanguage::english, ShortcutLabels::fallback(), std::nullopt});
    EXPECT_EQ(texts.hud, statusLine(kept.minute, PellmoorLanguage::english));
    EXPECT_EQ(valley.world().position, kept.position);
}

}  // namespace
}  // namespace pellmoor

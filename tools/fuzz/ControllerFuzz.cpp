/*
 * Drives a Game with a stream of random events and stops at the first one that leaves it in a
 * broken state. All choices come from one generator built from the seed, and nothing read from the
 * game influences them, so the same build draws the same events again for the same seed. Each step
 * sends one event or moves the clock, runs a frame on the result, then checks the world and the
 * HUD texts. The game reads its time through a callback on the fuzzer's own clock, so hours can
 * pass, or time can run backwards, without waiting.
 */
#include "ControllerFuzz.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string_view>

#include "app/Game.h"
#include "app/Hud.h"
#include "world/Hares.h"
#include "world/World.h"

namespace pellmoor {

namespace {

constexpr std::array<uint16_t, 8> movementCodes{KEY_W, KEY_A, KEY_S, KEY_D,
                                                KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT};
constexpr std::array<uint16_t, 11> otherCodes{KEY_E, KEY_T, KEY_N, KEY_1,     KEY_2,  KEY_3,
                                              KEY_SPACE, 0x7f, KEY_ENTER, KEY_ESC, KEY_F10};
constexpr std::array<std::string_view, 4> languageChoices{"en", "uk", "de", ""};

// Plays the part of the window around one Game: it keeps the view size, the clock and the pad
// focus, and carries out the commands the game hands back.
class Fuzzer {
public:
    explicit Fuzzer(uint64_t seed)
        : seed_(seed),
          random_(seed),
          game_(ValleyStart{}, [this] { return seconds_; }, Preferences(),
                ShortcutLabels::fallback()) {
        // The first minute is recorded only after this opening frame, so the first check compares
        // against a game that has already been updated and drawn.
        game_.updateHUD();  // as the window does when it opens
        game_.draw(width_, height_, labelWidth_);
        lastMinute_ = world().minute;
    }

    std::optional<std::string> step(int64_t index) {
        // The limits below are cumulative, so a branch's share is its limit less the one before:
        // pointer events get 58 - 38 = 20 in 100, and the final branch keeps the remaining 24.
        // Adding a draw or moving a limit changes what an old seed plays.
        const int kind = pick(100);
        if (kind < 30) {
            key(movementCodes[pick(movementCodes.size())]);
        } else if (kind < 38) {
            key(otherCodes[pick(otherCodes.size())]);
        } else if (kind < 58) {
            pointer();
        } else if (kind < 61) {
            game_.focusLost();
        } else if (kind < 64) {
            width_ = static_cast<float>(720 + pick(1201));
            height_ = static_cast<float>(420 + pick(781));
        } else if (kind < 66) {
            game_.selectLanguage(languageChoices[pick(languageChoices.size())]);
        } else if (kind < 76) {
            pad();
        } else {
            tick();
        }
        frame(index);
        if (auto broken = check()) {
            return "seed " + std::to_string(seed_) + ", event " + std::to_string(index) + ": " + *broken;
        }
        return std::nullopt;
    }

private:
    // A frame after every event. Building the picture costs most of a frame and decides
    // nothing, so only every 256th frame is drawn whole; the others run the frame's steps
    // without it.
    void frame(int64_t index) {
        game_.update(width_, height_, labelWidth_);
        if (index % 256 == 0) game_.compose();
    }

    // Both ends of the distribution are included, hence n - 1. n must be at least 1, since zero
    // would wrap round to the largest size_t.
    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
    double uniform(double from, double to) { return std::uniform_real_distribution<double>(from, to)(random_); }

    // Presses come as the window hands them over, in a window or in full screen, where F10
    // opens the menu over the picture.
    void key(uint16_t code) {
        // Presses and releases are drawn independently, so a release may arrive without a press
        // and a key may go down twice running.
        const bool down = pick(2) == 0;
        const KeyEvent event{code, down, down && pick(4) == 0, pick(3) == 0};
        if (!down) {
            game_.input(event);
        } else if (game_.press(event, false, pick(2) == 0) == WindowCommand::toggleMenu) {
            game_.toggleMenu();
        }
    }

    void pointer() {
        constexpr std::array phases{MousePhase::leftDown, MousePhase::leftDragged, MousePhase::leftUp,
                                    MousePhase::other};
        const PellmoorViewport viewport = PellmoorViewport::ofView(width_, height_);
        const float2 point{static_cast<float>(uniform(0, viewport.size.x)),
                           static_cast<float>(uniform(0, viewport.size.y))};
        game_.mouse(point, viewport, static_cast<int64_t>(1 + pick(2)), phases[pick(phases.size())]);
    }

    // Two pads that press, push their sticks (now and then only within the dead zone) and
    // come and go; the window's focus and its controls sheet follow along.
    void pad() {
        // Events name either pad whether or not it has been added, so input from an absent pad is
        // covered too.
        const auto which = static_cast<int32_t>(pick(2));
        const auto family = static_cast<PadFamily>(pick(3));
        const int kind = pick(100);
        PadEvent event{.kind = PadEvent::Kind::stick, .pad = which, .family = family};
        if (kind < 45) {
            event.kind = pick(2) == 0 ? PadEvent::Kind::pressed : PadEvent::Kind::released;
            event.button = static_cast<PadButton>(pick(padButtonCount));
        } else if (kind < 85) {
            const float reach = pick(4) == 0 ? 0.25f : 1.0f;
            event.stick = {static_cast<float>(uniform(-reach, reach)), static_cast<float>(uniform(-reach, reach))};
        } else if (kind < 92) {
            event.kind = pick(2) == 0 ? PadEvent::Kind::added : PadEvent::Kind::removed;
        } else if (kind < 96) {
            padFocus_ = !padFocus_;
            game_.setPadFocus(padFocus_);
            return;
        } else {
            // The Help menu's controls sheet comes and goes.
            game_.setSheetShown(true);
            return;
        }
        // The sheet is hidden only when the game asks for it, so once shown it stays up through
        // other events until then.
        if (game_.pad(event) == WindowCommand::closeControls) game_.setSheetShown(false);
    }

    // Mostly frame-sized steps, with some leaps of up to two hours, some moves back of up to one
    // hour, and some values that are not finite.
    void tick() {
        const int kind = pick(100);
        if (kind < 80) {
            seconds_ = good_ + uniform(0.001, 0.1);
        } else if (kind < 88) {
            seconds_ = good_ + uniform(1, 7200);
        } else if (kind < 94) {
            seconds_ = good_ - uniform(0.001, 3600);
        } else {
            constexpr std::array wild{std::numeric_limits<double>::quiet_NaN(),
                                      std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity()};
            seconds_ = wild[pick(wild.size())];
            // Returns before good_ is updated, so the next tick starts from the last finite time.
            // Otherwise one NaN would make every later sum NaN.
            return;
        }
        good_ = seconds_;
    }

    // Returns the first broken rule, or nothing when all hold.
    std::optional<std::string> check() {
        const World& world = this->world();
        if (!World::walkable(world.player())) return "the player stands on an unwalkable cell";
        if (world.hares.animals.size() > 12) return "more than twelve hares";
        for (const Hare& hare : world.hares.animals) {
            if (!HarePopulation::habitat(Cell(hare.position))) return "a hare left its habitat";
        }
        // This must hold even after the clock has jumped back. An unchanged minute passes.
        if (world.minute < lastMinute_) return "the minute went back";
        lastMinute_ = world.minute;
        const HudTexts& texts = game_.texts();
        if (texts.hud != statusLine(world.minute, game_.language())) return "unknown status line: " + texts.hud;
        if (!knownCaption(texts.caption)) return "unknown caption: " + texts.caption;
        if (!knownPrompt(texts.actionPrompt)) return "unknown prompt: " + texts.actionPrompt;
        return std::nullopt;
    }

    const World& world() const { return game_.valley()->world(); }

    // A line in any language passes, not just the current one, whereas the status line must match
    // the current language exactly.
    static bool knownCaption(std::string_view shown) {
        for (PellmoorLanguage language : allLanguages)
            for (PellmoorLine line : allLines)
                if (text(line, language) == shown) return true;
        return false;
    }

    // The prompt names the key, or the button of the pad last used since the last key press.
    bool knownPrompt(std::string_view shown) const {
        if (shown.empty()) return true;
        ShortcutLabels names = game_.shortcutLabels();
        if (game_.padNames()) names.interaction = padButtonName(*game_.padNames(), PadButton::south);
        for (PellmoorLanguage language : allLanguages)
            for (WorldInteraction object : allInteractions)
                for (bool opened : {false, true})
                    if (promptText(object, names, language, opened) == shown) return true;
        // Reached once every language, object and opened state has been tried without a match.
        return false;
    }

    uint64_t seed_;
    std::mt19937_64 random_;
    double seconds_ = 1000;
    double good_ = 1000;
    float width_ = 1080, height_ = 612;
    const LabelWidth labelWidth_ = [](HudLabel) { return 200.0f; };
    int64_t lastMinute_ = 0;
    bool padFocus_ = true;
    // Declared last because members are built in order: the clock callback reads seconds_, which
    // must be set before the game can call it. It is also destroyed first, while the clock still
    // exists.
    Game game_;
};

}  // namespace

FuzzOutcome fuzzController(uint64_t seed, int64_t events) {
    Fuzzer fuzzer(seed);
    FuzzOutcome outcome;
    for (; outcome.events < events; ++outcome.events) {
        outcome.failure = fuzzer.step(outcome.events);
        if (outcome.failure) {
            // The break skips the loop's own increment, so the failing event is counted here: a
            // failure at index 4 reports 5 events, while its message says event 4.
            ++outcome.events;
            break;
        }
    }
    return outcome;
}

}  // namespace pellmoor

#pragma once
// Every command the player can give, each once: the keys that give it, the pad button that
// does the same, the views it acts in and its name as the controls sheet and the artist
// views' help show it. The valley, the artist views, the window, its menus and every sheet
// read this one table.
#include <linux/input-event-codes.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "text/PadLabels.h"

namespace pellmoor {

// The views the game opens in: the valley, or one of the two artist views.
enum class GameView { valley, artPreview, scaleStudy };
// The view a command line asks for with --art-preview and --scale-preview: the scale study
// wins over the growth study.
constexpr GameView askedView(bool artPreview, bool scalePreview) {
    return scalePreview ? GameView::scaleStudy : artPreview ? GameView::artPreview : GameView::valley;
}

enum class Command {
    walkUp, walkLeft, walkDown, walkRight, run, use, waitHour, waitDay,
    fullScreen, quit, mute, screenshot, leaveFullScreen, menu,
    playPause, framePrevious, frameNext, stageNext, stagePrevious, daylight, dusk, snow,
    lightPrevious, lightNext,
};

// A key by its place: a Linux evdev code, the same on every layout. `name` is what the sheets
// show: when `byLayout`, only as long as the layout cannot say what the key types.
struct Key {
    uint16_t code = 0;
    std::string_view name;
    bool byLayout = false;
};

// A set of views, one bit each.
using Views = uint8_t;
constexpr Views in(GameView view) { return static_cast<Views>(1u << static_cast<unsigned>(view)); }
inline constexpr Views valleyOnly = in(GameView::valley);
inline constexpr Views artistViews = in(GameView::artPreview) | in(GameView::scaleStudy);

// A name in both languages; the artist views are named in English only.
struct CommandName {
    std::string_view english, ukrainian;
};

struct CommandRow {
    Command command;
    // Up to two keys that do the same; a second one is the arrow of a walking way.
    std::array<Key, 2> keys;
    // The key counts only with Ctrl held; the others count with or without it.
    bool control;
    std::optional<PadButton> pad;
    // Where the command acts, and where the sheets and help name it; rows sharing a name
    // share a line.
    Views acts, shown;
    CommandName name;
};

namespace detail {
constexpr Key letter(uint16_t code, std::string_view name) { return {code, name, true}; }
constexpr Key fixed(uint16_t code, std::string_view name) { return {code, name, false}; }
inline constexpr Views walkViews = valleyOnly | in(GameView::scaleStudy);
inline constexpr CommandName move{"Move", "Рух"}, wait{"Wait", "Чекати"};
}  // namespace detail

// The walking ways are the screen's: up is W's way. Run is Shift held with any walking key,
// read as a modifier. Space also pauses the scale study's hare, though its help leaves it out.
inline constexpr auto commandTable = [] {
    using namespace detail;
    using enum Command;
    const Views art = in(GameView::artPreview);
    return std::to_array<CommandRow>({
        {walkUp, {letter(KEY_W, "W"), fixed(KEY_UP, "↑")}, false, PadButton::up, walkViews, walkViews, move},
        {walkLeft, {letter(KEY_A, "A"), fixed(KEY_LEFT, "←")}, false, PadButton::left, walkViews, walkViews, move},
        {walkDown, {letter(KEY_S, "S"), fixed(KEY_DOWN, "↓")}, false, PadButton::down, walkViews, walkViews, move},
        {walkRight, {letter(KEY_D, "D"), fixed(KEY_RIGHT, "→")}, false, PadButton::right, walkViews, walkViews,
         move},
        {run, {fixed(KEY_LEFTSHIFT, "Shift"), fixed(KEY_RIGHTSHIFT, "Shift")}, false, PadButton::east, valleyOnly,
         valleyOnly, {"Run", "Біг"}},
        {use, {letter(KEY_E, "E")}, false, PadButton::south, valleyOnly, valleyOnly, {"Interact", "Взаємодія"}},
        {waitHour, {letter(KEY_T, "T")}, false, PadButton::west, valleyOnly, valleyOnly, wait},
        {waitDay, {letter(KEY_N, "N")}, false, PadButton::north, valleyOnly, valleyOnly, wait},
        {fullScreen, {fixed(KEY_F11, "F11")}, false, PadButton::back, valleyOnly, valleyOnly,
         {"Full screen", "Повноекранний режим"}},
        {quit, {fixed(KEY_Q, "Q")}, true, std::nullopt, valleyOnly | artistViews, valleyOnly,
         {"Quit", "Вийти"}},
        {mute, {letter(KEY_M, "M")}, false, std::nullopt, valleyOnly, valleyOnly, {"Mute", "Вимкнути звук"}},
        {screenshot, {fixed(KEY_F12, "F12")}, false, std::nullopt, valleyOnly | artistViews, valleyOnly,
         {"Screenshot", "Знімок екрана"}},
        {leaveFullScreen, {fixed(KEY_ESC, "Esc")}, false, std::nullopt, valleyOnly, valleyOnly,
         {"Leave full screen", "Вийти з повноекранного режиму"}},
        // The menu over the picture. F10 opens it in full screen, where the menu bar hides, and
        // the menu bar in a window.
        {menu, {fixed(KEY_F10, "F10")}, false, PadButton::start, valleyOnly | artistViews, valleyOnly,
         {"Menu", "Меню"}},
        {playPause, {fixed(KEY_SPACE, "Space")}, false, PadButton::south, artistViews, art, {"Play/Pause", ""}},
        {framePrevious, {fixed(KEY_LEFT, "←")}, false, PadButton::left, art, art, {"Step", ""}},
        {frameNext, {fixed(KEY_RIGHT, "→")}, false, PadButton::right, art, art, {"Step", ""}},
        {stageNext, {fixed(KEY_UP, "↑")}, false, PadButton::up, art, art, {"Growth stage", ""}},
        {stagePrevious, {fixed(KEY_DOWN, "↓")}, false, PadButton::down, art, art, {"Growth stage", ""}},
        {daylight, {letter(KEY_1, "1")}, false, std::nullopt, artistViews, artistViews, {"Daylight", ""}},
        {dusk, {letter(KEY_2, "2")}, false, std::nullopt, artistViews, artistViews, {"Dusk", ""}},
        {snow, {letter(KEY_3, "3")}, false, std::nullopt, artistViews, artistViews, {"Snow", ""}},
        // The shoulders step through the lights in the order of the keys above.
        {lightPrevious, {}, false, PadButton::leftShoulder, artistViews, 0, {"Previous light", ""}},
        {lightNext, {}, false, PadButton::rightShoulder, artistViews, 0, {"Next light", ""}},
    });
}();

constexpr bool actsIn(const CommandRow& row, GameView view) { return (row.acts & in(view)) != 0; }

// The row of a command; every command has one.
constexpr const CommandRow& row(Command command) {
    for (const CommandRow& r : commandTable) {
        if (r.command == command) return r;
    }
    throw "a command without a row";
}

// In one view a key or a pad button gives one command at most.
consteval bool eachKeyAndButtonOncePerView() {
    for (GameView view : {GameView::valley, GameView::artPreview, GameView::scaleStudy}) {
        for (size_t i = 0; i < commandTable.size(); ++i) {
            for (size_t j = i + 1; j < commandTable.size(); ++j) {
                const CommandRow &a = commandTable[i], &b = commandTable[j];
                if (!actsIn(a, view) || !actsIn(b, view)) continue;
                if (a.pad && a.pad == b.pad) return false;
                for (const Key& k : a.keys) {
                    for (const Key& l : b.keys) {
                        if (k.code != 0 && k.code == l.code) return false;
                    }
                }
            }
        }
    }
    return true;
}
static_assert(eachKeyAndButtonOncePerView());

// The command a key gives in the view, with Ctrl held or not; none for keys it does not read.
constexpr std::optional<Command> keyCommand(GameView view, uint16_t code, bool control = false) {
    for (const CommandRow& r : commandTable) {
        if (!actsIn(r, view) || (r.control && !control)) continue;
        for (const Key& k : r.keys) {
            if (k.code != 0 && k.code == code) return r.command;
        }
    }
    return std::nullopt;
}

// The command a pad button gives in the view.
constexpr std::optional<Command> padCommand(GameView view, PadButton button) {
    for (const CommandRow& r : commandTable) {
        if (actsIn(r, view) && r.pad == button) return r.command;
    }
    return std::nullopt;
}

constexpr bool walking(Command command) { return command <= Command::walkRight; }

// The window carries these out itself; the others are the game's.
constexpr bool forWindow(Command command) {
    return command >= Command::fullScreen && command <= Command::menu;
}

// The game reads the key in some view, so the window keeps it from its own key handling
// (focus moves, mnemonics). Shift only modifies: the window still sees it.
constexpr bool gameKey(uint16_t code) {
    for (const CommandRow& r : commandTable) {
        if (forWindow(r.command) || r.command == Command::run) continue;
        for (const Key& k : r.keys) {
            if (k.code != 0 && k.code == code) return true;
        }
    }
    return false;
}

}  // namespace pellmoor

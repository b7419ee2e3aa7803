/*
 * Turns pad buttons, keys, stick leans and clicks into menu moves and carries them out. Raw events
 * first become a MenuInput, then input() moves the cursor, acts, or passes a value change to
 * change(), which goes through the game's setters. Whatever the window has to do itself is
 * returned as a WindowCommand. The menu keeps no copy of any value: lines() reads the game's
 * choices anew on each call. input() and click() don't look at open_, so the caller must.
 */
#include "app/GameMenu.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <linux/input-event-codes.h>

#include "app/Game.h"
#include "text/ComfortTexts.h"

namespace pellmoor {
namespace {

using enum MenuEntry;

// How far a stick leans before it moves the cursor.
constexpr float stickStep = 0.5f;

// The volume step `step` steps away from `percent`, kept within the steps.
int volumeAfter(int percent, int step) {
    // A percent that is not in the table gives an index one past the end, and either step then
    // lands on the last volume.
    const auto at = std::find(volumeSteps.begin(), volumeSteps.end(), percent) - volumeSteps.begin();
    // The index is signed because a step down from the first volume gives -1, which is clamped to
    // 0; unsigned, it would wrap to a huge number and land on the last one.
    const auto next = std::clamp<std::ptrdiff_t>(at + step, 0, volumeSteps.size() - 1);
    return volumeSteps[static_cast<size_t>(next)];
}

// Choosing has only one direction, so it must wrap; volumeAfter alone would stay at the last step.
int louderOrSilent(int percent) {
    return percent == volumeSteps.back() ? volumeSteps.front() : volumeAfter(percent, 1);
}

}  // namespace

// Every view but the valley gets the artist menu. The entries are a span onto the table, not a
// copy, and must not be empty: selected() indexes them and input() divides by their count.
GameMenu::GameMenu(GameView view) {
    if (view == GameView::valley) {
        entries_ = valleyMenu;
    } else {
        entries_ = artistMenu;
    }
}

void GameMenu::toggle() {
    if (open_) {
        close();
        return;
    }
    open_ = true;
    cursor_ = 0;
    controls_ = false;
}

// Leaves cursor_ and controls_ as they were; toggle() resets both on the next opening, and
// showsControls() tests open_ as well for this reason.
void GameMenu::close() { open_ = false; }

WindowCommand GameMenu::input(MenuInput input, Game& game) {
    // Other moves are swallowed while the sheet shows, so the cursor is still on the same entry
    // when it goes away.
    if (controls_) {
        // The sheet only goes back to the entries.
        if (input == MenuInput::back || input == MenuInput::choose) controls_ = false;
        return WindowCommand::none;
    }
    const size_t count = entries_.size();
    switch (input) {
        // The count is added before the 1 is taken off because cursor_ is unsigned: from entry 0
        // of 7, (0 + 7 - 1) % 7 gives 6, the last one.
        case MenuInput::up: cursor_ = (cursor_ + count - 1) % count; return WindowCommand::none;
        case MenuInput::down: cursor_ = (cursor_ + 1) % count; return WindowCommand::none;
        case MenuInput::left: return change(-1, game);
        case MenuInput::right: return change(1, game);
        case MenuInput::back: close(); return WindowCommand::none;
        // Every other input has returned by now, so the switch below handles choose alone.
        case MenuInput::choose: break;
    }
    switch (selected()) {
        case resume: close(); return WindowCommand::none;
        case fullScreen: return WindowCommand::toggleFullScreen;
        // Saved from the next frame, which the closed menu leaves out.
        case screenshot: close(); return WindowCommand::screenshot;
        case controls: controls_ = true; return WindowCommand::none;
        case quit: return WindowCommand::quit;
        // Chosen, a volume steps up, and from the loudest back to silence.
        case musicVolume: game.setMusicVolume(louderOrSilent(game.choices().sound.music)); return WindowCommand::none;
        case effectsVolume:
            game.setEffectsVolume(louderOrSilent(game.choices().sound.effects));
            return WindowCommand::none;
        // Language moves on to the next one and the on/off entries flip, just as for right.
        default: return change(1, game);
    }
}

// The sheet is closed first, since input() would otherwise take the choice as leaving the sheet
// and not run the entry.
WindowCommand GameMenu::click(size_t index, Game& game) {
    if (index >= entries_.size()) return WindowCommand::none;
    controls_ = false;
    cursor_ = index;
    return input(MenuInput::choose, game);
}

// The step is -1 or 1. Languages wrap round, volumes stop at either end, and on/off entries flip
// whichever way the step goes.
WindowCommand GameMenu::change(int step, Game& game) {
    const Choices& now = game.choices();
    switch (selected()) {
        case language: {
            const auto at = std::find(allLanguages.begin(), allLanguages.end(), now.language) - allLanguages.begin();
            const auto count = static_cast<std::ptrdiff_t>(allLanguages.size());
            // In C++ a remainder keeps the sign of its dividend, hence the second addition: with 3
            // languages, a step back from index 0 gives -1, then 2. The count is cast to a signed
            // type so that this holds.
            game.selectLanguage(rawValue(allLanguages[static_cast<size_t>(((at + step) % count + count) % count)]));
            return WindowCommand::none;
        }
        case mute: game.setMuted(!now.sound.muted); return WindowCommand::none;
        case musicVolume: game.setMusicVolume(volumeAfter(now.sound.music, step)); return WindowCommand::none;
        case effectsVolume: game.setEffectsVolume(volumeAfter(now.sound.effects, step)); return WindowCommand::none;
        case pixelPerfect: game.setPixelPerfect(!now.pixelPerfect); return WindowCommand::none;
        case figureSilhouette: game.setFigureSilhouette(!now.figureSilhouette); return WindowCommand::none;
        case continueWalk: game.setContinueWalk(!now.continueWalk); return WindowCommand::none;
        // Entries that only act have no value to change.
        default: return WindowCommand::none;
    }
}

// Lines come in the order of entries_, so a line's position is the index that click() takes.
std::vector<MenuLine> GameMenu::lines(const Game& game) const {
    const Choices& now = game.choices();
    const PellmoorLanguage in = now.language;
    std::vector<MenuLine> shown;
    for (size_t i = 0; i < entries_.size(); ++i) {
        MenuLine line{.title = menuEntryTitle(entries_[i], in), .value = {}, .selected = i == cursor_};
        switch (entries_[i]) {
            case language: line.value = menuName(in); break;
            case mute: line.value = onOff(now.sound.muted, in); break;
            case musicVolume: line.value = volumeLabel(now.sound.music); break;
            case effectsVolume: line.value = volumeLabel(now.sound.effects); break;
            case pixelPerfect: line.value = onOff(now.pixelPerfect, in); break;
            case figureSilhouette: line.value = onOff(now.figureSilhouette, in); break;
            case continueWalk: line.value = onOff(now.continueWalk, in); break;
            default: break;
        }
        shown.push_back(std::move(line));
    }
    return shown;
}

std::string GameMenu::hints(const Game& game) const { return menuHints(game.language(), game.padNames()); }

std::optional<MenuInput> GameMenu::padInput(PadButton button) {
    switch (button) {
        case PadButton::up: return MenuInput::up;
        case PadButton::down: return MenuInput::down;
        case PadButton::left: return MenuInput::left;
        case PadButton::right: return MenuInput::right;
        default: break;
    }
    // The pad's use and run buttons, A and B on most pads, choose and go back, as on the sheet.
    if (button == *row(Command::use).pad) return MenuInput::choose;
    // The use button is compared first and would win if both commands shared one. Both rows must
    // name a pad button, as it is dereferenced directly.
    if (button == *row(Command::run).pad) return MenuInput::back;
    return std::nullopt;
}

std::optional<MenuInput> GameMenu::keyInput(uint16_t code) {
    switch (code) {
        case KEY_UP: return MenuInput::up;
        case KEY_DOWN: return MenuInput::down;
        case KEY_LEFT: return MenuInput::left;
        case KEY_RIGHT: return MenuInput::right;
        case KEY_ENTER:
        case KEY_KPENTER: return MenuInput::choose;
        case KEY_ESC: return MenuInput::back;
        default: return std::nullopt;
    }
}

// Each pad has its own record of the last direction, so one pad at rest doesn't reset another that
// is leaning.
std::optional<MenuInput> GameMenu::stickInput(int32_t pad, float2 stick) {
    std::optional<MenuInput> way;
    if (std::abs(stick.x) >= stickStep || std::abs(stick.y) >= stickStep) {
        // On an exact diagonal the vertical wins: (0.6, 0.6) reads as down, because negative y is
        // up.
        if (std::abs(stick.y) >= std::abs(stick.x)) {
            way = stick.y < 0 ? MenuInput::up : MenuInput::down;
        } else {
            way = stick.x < 0 ? MenuInput::left : MenuInput::right;
        }
    }
    auto held = std::find_if(sticks_.begin(), sticks_.end(), [pad](const Leaning& l) { return l.pad == pad; });
    // A pad seen for the first time starts as centred, so its first lean counts as a move. The
    // iterator is taken from insert, which may have moved the vector's storage.
    if (held == sticks_.end()) held = sticks_.insert(sticks_.end(), Leaning{.pad = pad, .way = std::nullopt});
    // Compared before the record is updated. With y at 0.7, 0.9, 0.3 and 0.6 in turn, the results
    // are down, none, none, down. Swinging straight from one direction to another also counts as a
    // move.
    const bool moved = way && held->way != way;
    held->way = way;
    return moved ? way : std::nullopt;
}

}  // namespace pellmoor

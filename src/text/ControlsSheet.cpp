#include "text/ControlsSheet.h"

#include <functional>

namespace pellmoor {
namespace {

// What the pointer adds to the lines of walking and running.
constexpr CommandName clickOrDrag{"Click / drag or ", "Клацання / перетягування або "};
constexpr CommandName doubleClick{" / double-click", " / подвійне клацання"};
// The pads walk by stick or D-pad, whose buttons the sheet does not name one by one.
constexpr CommandName padHeader{"Gamepad\n", "Геймпад\n"};
constexpr CommandName stickOrDPad{"Left stick / D-pad", "Лівий стік / хрестовина"};
// The scale study names its two sets of walking keys together.
constexpr std::string_view arrows = " / Arrows", walk = "Walk";

std::string_view in(const CommandName& name, PellmoorLanguage language) {
    return language == PellmoorLanguage::ukrainian ? name.ukrainian : name.english;
}

// How a row's key or button reads on a line; empty for rows that line does not name.
using Naming = std::function<std::string(const CommandRow&)>;

// One line per run of rows sharing a name, among the rows `naming` names: their names joined
// by " / ", two spaces, the rows' name; the lines joined by `between`.
std::string lines(const Naming& naming, std::string_view between, PellmoorLanguage language,
                  std::string_view head = {}) {
    std::string result(head);
    const CommandRow* last = nullptr;
    for (const CommandRow& r : commandTable) {
        const std::string name = naming(r);
        if (name.empty()) continue;
        if (last && last->name.english == r.name.english) {
            result += " / " + name;
        } else {
            if (last) {
                result += "  ";
                result += in(last->name, language);
            }
            if (!result.empty()) result += between;
            result += name;
        }
        last = &r;
    }
    if (last) {
        result += "  ";
        result += in(last->name, language);
    }
    return result;
}

bool hasKey(const CommandRow& r) { return r.keys[0].code != 0; }
bool shownIn(const CommandRow& r, GameView view) { return (r.shown & in(view)) != 0; }

// The valley's key lines for the window's commands or for the game's.
std::string keyLines(PellmoorLanguage language, const ShortcutLabels& labels, bool window) {
    return lines(
        [&](const CommandRow& r) -> std::string {
            if (!hasKey(r) || !shownIn(r, GameView::valley) || forWindow(r.command) != window) return {};
            // The walking keys are one line's name, written once.
            if (walking(r.command)) {
                return r.command == Command::walkUp ? std::string(in(clickOrDrag, language)) + labels.movement : "";
            }
            if (r.command == Command::run) return std::string(r.keys[0].name) + std::string(in(doubleClick, language));
            return (r.control ? "Ctrl+" : "") + std::string(labels.key(r.command));
        },
        "\n", language);
}

// The arrows walk as the letters do; the sheet's first four lines name only the letters, so
// the arrows have a line of their own: "↑←↓→  Move".
std::string arrowLine(PellmoorLanguage language) {
    std::string names;
    for (const CommandRow& r : commandTable) {
        if (walking(r.command) && shownIn(r, GameView::valley)) names += r.keys[1].name;
    }
    return names + "  " + std::string(in(row(Command::walkUp).name, language));
}

}  // namespace

std::string_view commandName(Command command, PellmoorLanguage language) { return in(row(command).name, language); }

std::string controls(PellmoorLanguage language, const ShortcutLabels& labels) {
    return keyLines(language, labels, false);
}

std::string extraControls(PellmoorLanguage language, const ShortcutLabels& labels) {
    return arrowLine(language) + "\n" + keyLines(language, labels, true);
}

std::string padControls(PellmoorLanguage language, PadFamily family) {
    std::string head(in(padHeader, language));
    head += in(stickOrDPad, language);
    head += "  ";
    head += commandName(Command::walkUp, language);
    return lines(
        [&](const CommandRow& r) -> std::string {
            if (!r.pad || !shownIn(r, GameView::valley)) return {};
            return std::string(padButtonName(family, *r.pad));
        },
        "\n", language, head);
}

std::string artistHelp(GameView view, const ShortcutLabels& labels) {
    std::string help;
    if (view == GameView::scaleStudy) help = labels.movement + std::string(arrows) + "  " + std::string(walk);
    return lines(
        [&](const CommandRow& r) -> std::string {
            if (!hasKey(r) || !shownIn(r, view) || walking(r.command)) return {};
            return std::string(labels.key(r.command));
        },
        "    ", PellmoorLanguage::english, help);
}

}  // namespace pellmoor

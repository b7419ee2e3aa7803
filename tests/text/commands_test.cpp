// The command table read as every reader reads it: keys and buttons by view, the names the
// sheets show, and the sheets themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "text/Commands.h"
#include "text/ControlsSheet.h"
#include "text/ShortcutLabels.h"

namespace pellmoor {
namespace {

constexpr GameView allViews[] = {GameView::valley, GameView::artPreview, GameView::scaleStudy};

bool shownIn(const CommandRow& r, GameView view) { return (r.shown & in(view)) != 0; }

size_t lineCount(const std::string& text) { return text.empty() ? 0 : 1 + std::ranges::count(text, '\n'); }

// Each row's keys and button give that row's command in every view it acts in, and nothing
// in the views it does not: no other row shadows them.
TEST(Commands, EveryKeyAndButtonGivesItsOwnRowInItsViews) {
    for (const CommandRow& r : commandTable) {
        for (GameView view : allViews) {
            SCOPED_TRACE(std::string(r.name.english) + " in view " + std::to_string(static_cast<int>(view)));
            for (const Key& key : r.keys) {
                if (key.code == 0) continue;
                const auto given = keyCommand(view, key.code, r.control);
                if (actsIn(r, view)) {
                    EXPECT_EQ(given, r.command);
                } else {
                    EXPECT_NE(given, r.command);
                }
                // A key that needs Ctrl does nothing without it.
                if (r.control) {
                    EXPECT_EQ(keyCommand(view, key.code, false), std::nullopt);
                }
            }
            if (r.pad && actsIn(r, view)) {
                EXPECT_EQ(padCommand(view, *r.pad), r.command);
            }
        }
    }
}

// What the sheets show is named in both languages; the artist views speak English only.
TEST(Commands, EveryShownNameReadsInItsLanguages) {
    for (const CommandRow& r : commandTable) {
        if (r.shown == 0) continue;
        EXPECT_FALSE(commandName(r.command, PellmoorLanguage::english).empty()) << static_cast<int>(r.command);
        if (shownIn(r, GameView::valley)) {
            EXPECT_FALSE(commandName(r.command, PellmoorLanguage::ukrainian).empty()) << r.name.english;
        }
    }
}

// Every key the table names by layout is read from the layout, at its own place.
TEST(Commands, EveryLayoutNamedKeyIsReadFromTheLayout) {
    const ShortcutLabels labels = ShortcutLabels::fromKeyTexts(
        [](uint32_t code) -> std::optional<std::string> { return "<" + std::to_string(code) + ">"; });
    std::string movement;
    for (const CommandRow& r : commandTable) {
        const Key& key = r.keys[0];
        const std::string fromLayout = "<" + std::to_string(key.code) + ">";
        if (walking(r.command)) {
            movement += fromLayout;
        } else if (key.byLayout) {
            EXPECT_EQ(labels.key(r.command), fromLayout) << r.name.english;
        } else if (key.code != 0) {
            EXPECT_EQ(labels.key(r.command), key.name) << r.name.english;
        }
    }
    EXPECT_EQ(labels.movement, movement);
}

// The controls sheet has one line per name among the rows the valley shows with a key, and
// each such row's key and name are on it, in either language and either layout.
TEST(Commands, TheControlsSheetListsExactlyTheValleysRows) {
    const ShortcutLabels ukrainian{.movement = "ЦФІВ", .interaction = "У", .waitHour = "Е",
                                   .waitDay = "Т", .mute = "Ь"};
    for (PellmoorLanguage language : allLanguages) {
        for (const ShortcutLabels& labels : {ShortcutLabels::fallback(), ukrainian}) {
            const std::string sheet = controls(language, labels) + "\n" + extraControls(language, labels);
            std::set<std::string_view> names;
            std::set<std::string_view> buttons;
            for (const CommandRow& r : commandTable) {
                if (!shownIn(r, GameView::valley)) continue;
                if (r.pad) buttons.insert(r.name.english);
                if (r.keys[0].code == 0) continue;
                names.insert(r.name.english);
                const std::string line = std::string(labels.key(r.command));
                EXPECT_NE(sheet.find(line), std::string::npos) << line;
                EXPECT_NE((sheet + "\n").find("  " + std::string(commandName(r.command, language)) + "\n"),
                          std::string::npos)
                    << r.name.english;
            }
            // One line per name, and the arrows' own walking line.
            EXPECT_EQ(lineCount(sheet), names.size() + 1) << sheet;
            EXPECT_NE(sheet.find("↑←↓→  " + std::string(commandName(Command::walkUp, language)) + "\n"),
                      std::string::npos)
                << sheet;
            // The pad's lines: a heading, then one per name among the rows with a button.
            const std::string pad = padControls(language, PadFamily::lettered);
            EXPECT_EQ(lineCount(pad), 1 + buttons.size()) << pad;
        }
    }
}

// The artist views' help names the keys of the rows each view shows, as the layout prints
// them, on one line.
TEST(Commands, ArtistHelpNamesEachShownKeyAsTheLayoutPrintsIt) {
    ShortcutLabels layout;
    layout.movement = "ЦФІВ";
    layout.daylight = "&";
    layout.dusk = "é";
    layout.snow = "\"";
    for (GameView view : {GameView::artPreview, GameView::scaleStudy}) {
        const std::string help = artistHelp(view, layout);
        EXPECT_EQ(lineCount(help), 1u);
        for (const CommandRow& r : commandTable) {
            if (!shownIn(r, view) || walking(r.command) || r.keys[0].code == 0) continue;
            EXPECT_NE(help.find(layout.key(r.command)), std::string::npos) << help;
            EXPECT_NE(help.find("  " + std::string(r.name.english)), std::string::npos) << help;
        }
    }
    EXPECT_EQ(artistHelp(GameView::scaleStudy, layout), "ЦФІВ / Arrows  Walk    &  Daylight    é  Dusk    \"  Snow");
}

}  // namespace
}  // namespace pellmoor

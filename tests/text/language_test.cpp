/*
 * Pins the words the game shows in English and Ukrainian, and the short codes that stand for the
 * two languages. Some tests sweep `allLines` or `allLanguages`, so an entry added to those lists
 * is checked with no edit here; the others compare exact strings, so a deliberate rewording has to
 * be made in both places. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "support/Labels.h"
#include "text/ControlsSheet.h"
#include "text/Language.h"
#include "world/Interaction.h"
#include "world/World.h"

namespace pellmoor {
namespace {

using enum PellmoorLanguage;

TEST(Narration, EveryLineHasItsOwnTextInBothLanguages) {
    // One set serves both languages, so a Ukrainian text equal to an earlier line's English one
    // fails too. It stores views, not copies, so what `text` returns must outlive the loop.
    std::set<std::string_view> seen;
    for (PellmoorLine line : allLines) {
        std::string_view en = text(line, english);
        std::string_view uk = text(line, ukrainian);
        EXPECT_FALSE(en.empty()) << static_cast<int>(line);
        EXPECT_FALSE(uk.empty()) << static_cast<int>(line);
        EXPECT_NE(en, uk) << static_cast<int>(line);
        // No two lines share a text: a shifted table would repeat or swap them.
        EXPECT_TRUE(seen.insert(en).second) << en;
        EXPECT_TRUE(seen.insert(uk).second) << uk;
    }
}

// Texts that are all distinct can still sit under the wrong line, so a few lines are tied here to
// words of their own.
TEST(Narration, LinesSitInTheirCaseOrder) {
    EXPECT_NE(text(PellmoorLine::arrival, english).find("orchard"), std::string_view::npos);
    EXPECT_NE(text(PellmoorLine::arrival, ukrainian).find("саду"), std::string_view::npos);
    EXPECT_EQ(text(PellmoorLine::sluiceAlreadyOpen, english),
              "The gate is open. The pond feeds the lake below.");
    EXPECT_EQ(text(PellmoorLine::ripePear, ukrainian),
              "Стигла груша висить зовсім близько. Від неї пахне дощем.");
}

TEST(Narration, UkrainianApostropheIsTheTypographicOne) {
    const std::string_view typographic = "\u2019";
    // These two searches prove that the texts do contain the apostrophe U+2019. The loop below
    // alone would also pass if the apostrophes had simply been dropped.
    EXPECT_NE(text(PellmoorLine::arrival, ukrainian).find(typographic), std::string_view::npos);
    EXPECT_NE(title(WorldInteraction::portal, ukrainian, false).find(typographic),
              std::string_view::npos);
    for (PellmoorLine line : allLines) {
        EXPECT_EQ(text(line, ukrainian).find('\''), std::string_view::npos);
    }
}

TEST(SeasonNames, FollowTheSeasonOrder) {
    struct Case {
        Season season;
        std::string_view en, uk;
    };
    const Case cases[] = {
        {Season::spring, "Spring", "Весна"},
        {Season::summer, "Summer", "Літо"},
        {Season::autumn, "Autumn", "Осінь"},
        {Season::winter, "Winter", "Зима"},
    };
    // Each row pairs a season with its names, so a name table in another order fails for every
    // season out of place.
    for (const Case& c : cases) {
        EXPECT_EQ(seasonName(english, c.season), c.en);
        EXPECT_EQ(seasonName(ukrainian, c.season), c.uk);
    }
}

TEST(InteractionTitles, OnlyTheSluiceDependsOnTheGate) {
    struct Case {
        WorldInteraction object;
        bool gateOpen;
        std::string_view en, uk;
    };
    // Each object appears with the gate shut and then open. Only the sluice's pair differs, "Open
    // the sluice" becoming "Inspect the sluice"; the equal pairs catch a gate flag that leaks into
    // the other titles.
    const Case cases[] = {
        {WorldInteraction::sluice, false, "Open the sluice", "Відкрити шлюз"},
        {WorldInteraction::sluice, true, "Inspect the sluice", "Оглянути шлюз"},
        {WorldInteraction::hearth, false, "Warm yourself", "Зігрітися біля вогню"},
        {WorldInteraction::hearth, true, "Warm yourself", "Зігрітися біля вогню"},
        {WorldInteraction::portal, false, "Inspect the stone gate", "Оглянути кам’яну браму"},
        {WorldInteraction::portal, true, "Inspect the stone gate", "Оглянути кам’яну браму"},
        {WorldInteraction::pear, false, "Inspect the pear tree", "Оглянути грушу"},
        {WorldInteraction::pear, true, "Inspect the pear tree", "Оглянути грушу"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(title(c.object, english, c.gateOpen), c.en);
        EXPECT_EQ(title(c.object, ukrainian, c.gateOpen), c.uk);
    }
}

TEST(Controls, FallbackLabelsReadAsFourLines) {
    // The whole sheet is compared, so the two spaces between keys and action count, and so does
    // the missing line break after the last line.
    EXPECT_EQ(controls(english, ShortcutLabels::fallback()),
              "Click / drag or WASD  Move\n"
              "Shift / double-click  Run\n"
              "E  Interact\n"
              "T / N  Wait");
    EXPECT_EQ(controls(ukrainian, ShortcutLabels::fallback()),
              "Клацання / перетягування або WASD  Рух\n"
              "Shift / подвійне клацання  Біг\n"
              "E  Взаємодія\n"
              "T / N  Чекати");
}

TEST(Controls, CarriesTheLayoutsOwnKeyNames) {
    const ShortcutLabels labels = ukrainianLabels();
    struct Case {
        PellmoorLanguage language;
        std::string_view ending;
    };
    for (const Case& c : {Case{english, "  Wait"}, Case{ukrainian, "  Чекати"}}) {
        std::string sheet = controls(c.language, labels);
        // Three line breaks make four lines, since the last line has none after it.
        EXPECT_EQ(std::count(sheet.begin(), sheet.end(), '\n'), 3);
        EXPECT_TRUE(sheet.ends_with(c.ending)) << sheet;
        EXPECT_NE(sheet.find("ЦФІВ  "), std::string::npos) << sheet;
        // The leading line break and trailing spaces make the key open its line, so the same
        // letter inside a word does not count. The letters here and in the next search are
        // Cyrillic, though some look Latin; retyped in Latin they would not match.
        EXPECT_NE(sheet.find("\nУ  "), std::string::npos) << sheet;
        EXPECT_NE(sheet.find("\nЕ / Т  "), std::string::npos) << sheet;
        // The layout's names must replace the Latin ones, not stand beside them.
        EXPECT_EQ(sheet.find("WASD"), std::string::npos) << sheet;
    }
}

TEST(RawValue, RoundTripsBothLanguages) {
    for (PellmoorLanguage language : allLanguages) {
        EXPECT_EQ(languageFromRaw(rawValue(language)), language);
    }
    // The round trip would pass with any two distinct codes, so the codes themselves are fixed
    // here.
    EXPECT_EQ(rawValue(english), "en");
    EXPECT_EQ(rawValue(ukrainian), "uk");
}

TEST(RawValue, AcceptsNothingButTheExactCodes) {
    // Near misses in case, spacing and spelling: the reader neither trims nor folds case, and
    // answers nullopt instead of falling back to a language.
    for (std::string_view raw : {"", "EN", "Uk", "uk ", " en", "ua", "uk\n", "english",
                                 "Українська"}) {
        EXPECT_EQ(languageFromRaw(raw), std::nullopt) << '"' << raw << '"';
    }
}

// Unlike `languageFromRaw`, this one has an answer for every input here: "UK" gives nullopt there
// but English here, as does having nothing stored.
TEST(StartingLanguage, UkrainianOnlyForExactlyUk) {
    EXPECT_EQ(startingLanguage("uk"), ukrainian);
    EXPECT_EQ(startingLanguage(std::nullopt), english);
    for (std::string_view stored : {"en", "", "UK", " uk", "uk ", "ua", "de"}) {
        EXPECT_EQ(startingLanguage(stored), english) << '"' << stored << '"';
    }
}

TEST(InterfaceWords, MenuNamesAreTheSameInEitherLanguage) {
    // `menuName` takes only the language being named, not the one in use, so a language's entry
    // reads the same whichever is active.
    EXPECT_EQ(menuName(english), "English");
    EXPECT_EQ(menuName(ukrainian), "Українська");
}

TEST(InterfaceWords, EachWordInBothLanguages) {
    struct Case {
        InterfaceWord word;
        std::string_view en, uk;
    };
    // The menu entry and the sheet's title are separate words: "Controls…" ends in the single
    // ellipsis character, not three dots, and "Controls" has none.
    const Case cases[] = {
        {InterfaceWord::help, "Help", "Довідка"},
        {InterfaceWord::controlsEntry, "Controls…", "Керування…"},
        {InterfaceWord::view, "View", "Вигляд"},
        {InterfaceWord::fullScreen, "Toggle Full Screen", "Перемкнути повноекранний режим"},
        {InterfaceWord::language, "Language", "Мова"},
        {InterfaceWord::quit, "Quit Pellmoor", "Вийти з Pellmoor"},
        {InterfaceWord::controlsTitle, "Controls", "Керування"},
        {InterfaceWord::close, "Close", "Закрити"},
        {InterfaceWord::year, "Year", "Рік"},
        {InterfaceWord::pixelPerfect, "Pixel-Perfect Picture", "Піксельно точне зображення"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(word(c.word, english), c.en);
        EXPECT_EQ(word(c.word, ukrainian), c.uk);
    }
}

}  // namespace
}  // namespace pellmoor

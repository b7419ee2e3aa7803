/*
 * Checks that the player's choices survive the trip between memory and the settings file. One part
 * tests the keys alone, reading and writing single values without a file. The rest works through
 * real files: a Preferences reads the choices when it is made, each setter changes the choice in
 * memory and stores it at once, and a second read from disk shows what was kept. Expected results
 * are written as edits to the defaults or to a sample player's choices. A file that cannot be used
 * gives the defaults, still accepts changes for the session and is left as it was.
 */
#include "app/Preferences.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/SettingsFile.h"

namespace pellmoor {
namespace {

constexpr PellmoorLanguage ukrainian = PellmoorLanguage::ukrainian;

// Expected choices, told as changes from the defaults.
using Edit = void (*)(Choices&);
// A lambda that captures nothing turns into the plain function pointer that Edit names, so tables
// can hold these edits directly. One with a capture would not compile here.
constexpr Edit asDefault = [](Choices&) {};
Choices defaultsWith(Edit edit) {
    Choices choices;
    edit(choices);
    return choices;
}

// Every value a player's file may hold reads as it always has: only the exact values the game
// writes change a choice, anything else leaves its default. Each value is also written back as
// it reads.
TEST(Preferences, EachStoredValueReadsAsItAlwaysHas) {
    using Raw = std::optional<std::string_view>;
    // Values that must be read as nothing special are listed with asDefault, and nullopt stands
    // for a key that is absent. The value written for a default, such as en or 100, belongs there
    // too.
    const struct {
        Choice choice;
        std::vector<Raw> raws;
        Edit reads;
    } cases[] = {
        {Choice::language, {"uk"}, [](Choices& c) { c.language = ukrainian; }},
        {Choice::language, {std::nullopt, "en", "", "UK", " uk", "uk ", "ua", "de"}, asDefault},
        {Choice::muted, {"true"}, [](Choices& c) { c.sound.muted = true; }},
        {Choice::muted,
         {std::nullopt, "false", "TRUE", "1", "", "yes", "0", "25", "100", "-25", " 50", "50%", "050"},
         asDefault},
        {Choice::musicVolume, {"0"}, [](Choices& c) { c.sound.music = 0; }},
        {Choice::musicVolume, {"25"}, [](Choices& c) { c.sound.music = 25; }},
        {Choice::musicVolume, {"50"}, [](Choices& c) { c.sound.music = 50; }},
        {Choice::musicVolume, {"75"}, [](Choices& c) { c.sound.music = 75; }},
        {Choice::musicVolume,
         {std::nullopt, "100", "30", "-25", " 50", "50%", "050", "true", "false", "TRUE", "1", "", "loud", "101"},
         asDefault},
        {Choice::effectsVolume, {"0"}, [](Choices& c) { c.sound.effects = 0; }},
        {Choice::effectsVolume, {"75"}, [](Choices& c) { c.sound.effects = 75; }},
        {Choice::effectsVolume, {std::nullopt, "100", "30", "050", "true", ""}, asDefault},
        {Choice::pixelPerfect, {"true"}, [](Choices& c) { c.pixelPerfect = true; }},
        {Choice::pixelPerfect, {std::nullopt, "false", "1", "", "TRUE"}, asDefault},
        {Choice::figureSilhouette, {"false"}, [](Choices& c) { c.figureSilhouette = false; }},
        {Choice::figureSilhouette, {std::nullopt, "true", "", "no", "FALSE", "0"}, asDefault},
        {Choice::continueWalk, {"true"}, [](Choices& c) { c.continueWalk = true; }},
        {Choice::continueWalk, {std::nullopt, "false", "1", "", "TRUE", "yes"}, asDefault},
    };
    for (const auto& c : cases) {
        const ChoiceKey& key = keyOf(c.choice);
        for (const Raw& raw : c.raws) {
            SCOPED_TRACE(std::string(key.key) + "=" + std::string(raw.value_or("(none)")));
            const Choices reads = defaultsWith(c.reads);
            // Starts from the defaults, so the comparison of the whole struct also shows that this
            // key touched no other choice.
            Choices read;
            key.read(read, raw);
            EXPECT_EQ(read, reads);
            // The second trip goes through the key's own writer into fresh defaults, so a value
            // that is written in a form the reader rejects fails here. It is run for default
            // choices as well.
            Choices back;
            key.read(back, key.write(reads));
            EXPECT_EQ(back, reads);
        }
    }
}

using Change = void (*)(Preferences&);

struct PreferencesFile : testing::Test, SettingsFile {
    // Builds a new Preferences each time, so the answer comes from what is on disk and not from an
    // object that still remembers a change.
    Choices load() const { return Preferences(Settings(file), std::cerr).choices(); }
    // Writes `contents`, reads the choices from it and makes one change; the choices after it.
    Choices changeOnce(const std::string& contents, Change change, std::ostream& errors) const {
        write(contents);
        // The file must be written before this line, because the choices are read as the object is
        // built. Messages from a failed store go to the caller's stream.
        Preferences preferences(Settings(file), errors);
        change(preferences);
        return preferences.choices();
    }
};

// A player's file from an earlier version, with comments and other groups around the keys.
const std::string playersFile =
    "# my settings\n"
    "[Other]\n"
    "pixelPerfect=false\n"
    "[Pellmoor]\n"
    "# chosen in the menus\n"
    "pellmoorLanguage=uk\n"
    "pellmoorMuted=true\n"
    "pellmoorMusicVolume=25\n"
    "pellmoorEffectsVolume=0\n"
    "pixelPerfect=true\n"
    "figureSilhouette=false\n"
    "continueWalk=true\n"
    "zoom=2\n";
// Each value differs from its default, so a key that was not read would show. pixelPerfect is true
// although the [Other] group says false, as only the game's own group counts.
const Choices playersChoices{
    .language = ukrainian, .sound = {true, 25, 0}, .pixelPerfect = true, .figureSilhouette = false,
    .continueWalk = true};

// The key file writer spaces groups its own way.
std::string withoutBlankLines(std::string text) {
    // Removes one line break of each pair and searches again from the start, so a run of three
    // also shrinks to one. The text gets shorter each round, which ends the loop.
    for (size_t at; (at = text.find("\n\n")) != std::string::npos;) text.erase(at, 1);
    return text;
}

TEST_F(PreferencesFile, APlayersFileReadsToTheSameChoices) {
    const struct {
        const char* name;
        std::optional<std::string> contents;  // none: no file at all
        Choices reads;
    } cases[] = {
        {"every key", playersFile, playersChoices},
        {"a byte-order mark", "\xEF\xBB\xBF" + playersFile, playersChoices},
        {"no file", std::nullopt, {}},
        {"garbled values",
         "[Pellmoor]\npellmoorLanguage=UK\npellmoorMuted=yes\npellmoorMusicVolume=loud\n"
         "pellmoorEffectsVolume=101\npixelPerfect=1\nfigureSilhouette=no\ncontinueWalk=on\n",
         {}},
        {"the keys in another group",
         "[Other]\npellmoorLanguage=uk\npellmoorMuted=true\nfigureSilhouette=false\n", {}},
        {"not a key file", "\x01\x02[[[garbage\npellmoorLanguage=uk\n", {}},
        {"some keys", "[Pellmoor]\npellmoorMusicVolume=50\npixelPerfect=true\n",
         defaultsWith([](Choices& c) {
             c.sound.music = 50;
             c.pixelPerfect = true;
         })},
    };
    // The garbage file holds a proper language line further down, yet the defaults are expected: a
    // file that does not parse is not read in part.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's file has to go first, or the case without a file would read the old
        // one.
        std::filesystem::remove(file);
        if (c.contents) write(*c.contents);
        EXPECT_EQ(load(), c.reads);
    }
}

// Each change is stored at once as one line of the file; every other line, the comments and
// the other groups stay as the player left them.
TEST_F(PreferencesFile, StoringOneChoiceLeavesTheRestOfTheFile) {
    const struct {
        Change change;
        const char* was;
        const char* becomes;
        Edit reads;  // what the choices then are, from the player's
    } cases[] = {
        {[](Preferences& p) { p.setLanguage(PellmoorLanguage::english); }, "pellmoorLanguage=uk",
         "pellmoorLanguage=en", [](Choices& c) { c.language = PellmoorLanguage::english; }},
        {[](Preferences& p) { p.setMuted(false); }, "pellmoorMuted=true", "pellmoorMuted=false",
         [](Choices& c) { c.sound.muted = false; }},
        {[](Preferences& p) { EXPECT_TRUE(p.setMusicVolume(75)); }, "pellmoorMusicVolume=25",
         "pellmoorMusicVolume=75", [](Choices& c) { c.sound.music = 75; }},
        {[](Preferences& p) { EXPECT_TRUE(p.setEffectsVolume(100)); }, "pellmoorEffectsVolume=0",
         "pellmoorEffectsVolume=100", [](Choices& c) { c.sound.effects = 100; }},
        {[](Preferences& p) { p.setPixelPerfect(false); }, "pixelPerfect=true", "pixelPerfect=false",
         [](Choices& c) { c.pixelPerfect = false; }},
        {[](Preferences& p) { p.setFigureSilhouette(true); }, "figureSilhouette=false", "figureSilhouette=true",
         [](Choices& c) { c.figureSilhouette = true; }},
        {[](Preferences& p) { p.setContinueWalk(false); }, "continueWalk=true", "continueWalk=false",
         [](Choices& c) { c.continueWalk = false; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.becomes);
        std::ostringstream errors;
        const Choices changed = changeOnce(playersFile, c.change, errors);
        // Starts from the player's choices rather than the defaults, so the check covers the six
        // choices that were not changed too.
        Choices reads = playersChoices;
        c.reads(reads);
        EXPECT_EQ(changed, reads);
        std::string expected = playersFile;
        // The [Other] group's pixelPerfect line comes first and must stay.
        const size_t at = expected.find(c.was, expected.find("[Pellmoor]"));
        // Replaces just the length of the old line, as the new one may be longer:
        // pellmoorMuted=true becomes pellmoorMuted=false.
        expected.replace(at, std::string_view(c.was).size(), c.becomes);
        // Blank lines are taken out of the file's text alone, since the sample holds none.
        EXPECT_EQ(withoutBlankLines(read()), expected);
        // changed came from memory; this reads the file again and shows that the change was
        // stored.
        EXPECT_EQ(load(), reads);
        EXPECT_EQ(errors.str(), "");
    }
}

TEST_F(PreferencesFile, AVolumeOffTheStepsChangesNothing) {
    write(playersFile);
    std::ostringstream errors;
    Preferences preferences(Settings(file), errors);
    // The steps are 0, 25, 50, 75 and 100. 60 and 1 fall between them, while -25 and 101 lie
    // outside the range.
    for (int percent : {60, -25, 101, 1}) {
        EXPECT_FALSE(preferences.setMusicVolume(percent)) << percent;
        EXPECT_FALSE(preferences.setEffectsVolume(percent)) << percent;
    }
    EXPECT_EQ(preferences.choices(), playersChoices);
    // Compared without dropping blank lines: a refused volume must not even cause the file to be
    // written again.
    EXPECT_EQ(read(), playersFile);
}

// A file the game cannot write over keeps the player's change until quit; one line on the
// error stream names what was not remembered and why.
TEST_F(PreferencesFile, AChangeThatCannotBeStoredLastsAndSaysWhyInOneLine) {
    // The first line makes the whole file unreadable, so its pixelPerfect=true has no effect and
    // the choices begin as the defaults.
    const std::string unusable = "\x01garbage[[\n[Pellmoor]\npixelPerfect=true\n";
    const struct {
        Change change;
        const char* what;
        Edit reads;
    } cases[] = {
        {[](Preferences& p) { p.setLanguage(ukrainian); }, "language", [](Choices& c) { c.language = ukrainian; }},
        {[](Preferences& p) { p.setMuted(true); }, "sound choice", [](Choices& c) { c.sound.muted = true; }},
        {[](Preferences& p) { p.setMusicVolume(50); }, "sound choice", [](Choices& c) { c.sound.music = 50; }},
        {[](Preferences& p) { p.setEffectsVolume(25); }, "sound choice", [](Choices& c) { c.sound.effects = 25; }},
        {[](Preferences& p) { p.setPixelPerfect(true); }, "picture choice", [](Choices& c) { c.pixelPerfect = true; }},
        {[](Preferences& p) { p.setFigureSilhouette(false); }, "figure choice",
         [](Choices& c) { c.figureSilhouette = false; }},
        {[](Preferences& p) { p.setContinueWalk(true); }, "walk choice", [](Choices& c) { c.continueWalk = true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ostringstream errors;
        // The change must hold in memory although storing it failed.
        EXPECT_EQ(changeOnce(unusable, c.change, errors), defaultsWith(c.reads));
        const std::string line = errors.str();
        const std::string start = std::string("Pellmoor could not remember the ") + c.what + ": cannot use ";
        EXPECT_EQ(line.substr(0, start.size()), start) << line;
        EXPECT_NE(line.find(file.string()), std::string::npos) << line;
        // The first line break must be the last character, so the message is exactly one complete
        // line.
        EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
        // The failed store must leave the player's bytes as they were, not replace them with a new
        // file.
        EXPECT_EQ(read(), unusable);
    }
}

}  // namespace
}  // namespace pellmoor

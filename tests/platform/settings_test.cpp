/*
 * Checks that Settings reads keys from the [Pellmoor] group of a key file and that storing one
 * leaves everything else on disk as it was. The fixture supplies a temporary root and a path two
 * levels below it; tests write raw bytes there, call value or store, then compare the bytes, modes
 * and names left behind. store returns nullopt on success and otherwise a reason, so a returned
 * value means failure. Reading back usually goes through a fresh Settings, so the answer has to
 * come from the file.
 */
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "platform/OutputFile.h"
#include "support/Files.h"
#include "support/OrdinaryUser.h"
#include "support/TempDir.h"

namespace pellmoor {
namespace {

namespace fs = std::filesystem;

// The key the fixtures' files are written with; the file treats every key alike.
constexpr std::string_view languageKey = "pellmoorLanguage";

struct SettingsFixture : testing::Test {
    TempDir temp;
    const fs::path root = temp.path();
    // Only builds the path. Neither the folder nor the file exists until write or a store makes
    // them.
    fs::path file() const { return root / "pellmoor" / "settings.ini"; }
    void write(const std::string& contents) const {
        fs::create_directories(file().parent_path());
        std::ofstream(file(), std::ios::binary) << contents;
    }
    std::string read() const { return readFile(file()); }
};

// The key file writer spaces groups its own way.
std::string withoutBlankLines(std::string text) {
    // Drops one newline of a pair and searches again from the start, so a run of any length
    // shrinks to one: three newlines need two passes.
    for (size_t at; (at = text.find("\n\n")) != std::string::npos;) text.erase(at, 1);
    return text;
}

struct ReadCase {
    const char* name;
    std::optional<std::string> contents;  // none: no file at all
    std::optional<std::string> language;
};

TEST_F(SettingsFixture, ReadsTheStoredValueOrNothing) {
    // Contents holding a NUL are given an explicit length, as a plain literal would end at the
    // first NUL. In the row with a NUL in another key that is 11 + 9 + 20 = 40 bytes. That file
    // can still be read, although a store into a file with a NUL is refused.
    const ReadCase cases[] = {
        {"missing", std::nullopt, std::nullopt},
        {"ukrainian", "[Pellmoor]\npellmoorLanguage=uk\n", "uk"},
        {"english", "[Pellmoor]\npellmoorLanguage=en\n", "en"},
        {"foreignValueIsPassedOn", "[Pellmoor]\npellmoorLanguage=de\n", "de"},
        {"otherGroup", "[Other]\npellmoorLanguage=uk\n", std::nullopt},
        {"noKey", "[Pellmoor]\nvolume=3\n", std::nullopt},
        {"empty", "", std::nullopt},
        {"garbled", "pellmoorLanguage=uk\n\x01\x02[[[\n", std::nullopt},
        {"binary", std::string("\xff\xfe\x00\x01[Pellmoor]", 13), std::nullopt},
        {"a NUL in another key", std::string("[Pellmoor]\nname=a\0b\npellmoorLanguage=uk\n", 40), "uk"},
        {"byte-order mark", "\xEF\xBB\xBF[Pellmoor]\npellmoorLanguage=uk\n", "uk"},
    };
    for (const ReadCase& c : cases) {
        // Starts each case without a file, so the missing case really has none and no earlier
        // contents remain.
        fs::remove_all(root / "pellmoor");
        if (c.contents) write(*c.contents);
        EXPECT_EQ(Settings(file()).value(languageKey), c.language) << c.name;
    }
}

TEST_F(SettingsFixture, UnreadableFileReadsAsNothing) {
    fs::create_directories(file());  // a directory where the file should be
    EXPECT_EQ(Settings(file()).value(languageKey), std::nullopt);
}

TEST_F(SettingsFixture, StoringCreatesTheFileAndReadsBack) {
    const Settings settings(file());
    EXPECT_EQ(settings.store(languageKey, "uk"), std::nullopt);
    // The object that stored the value must see it too, so value cannot answer from what was read
    // before the store.
    EXPECT_EQ(settings.value(languageKey), "uk");
    EXPECT_EQ(settings.store(languageKey, "en"), std::nullopt);
    // Counts the directory's entries; a temporary or lock file left behind would make it 2.
    EXPECT_EQ(Settings(file()).value(languageKey), "en");
    // Nothing but the file itself is left in its directory.
    EXPECT_EQ(std::distance(fs::directory_iterator(file().parent_path()), fs::directory_iterator()), 1);
}

TEST_F(SettingsFixture, StoringKeepsOtherEntries) {
    write("# kept\n[Pellmoor]\npellmoorLanguage=en\nzoom=2\n\n[Other]\nkey=value\n");
    EXPECT_EQ(Settings(file()).store(languageKey, "uk"), std::nullopt);
    const std::string kept = read();
    EXPECT_NE(kept.find("zoom=2"), std::string::npos);
    EXPECT_NE(kept.find("[Other]"), std::string::npos);
    // Comments have to survive as well as entries, so the file cannot simply be rebuilt from its
    // keys and values.
    EXPECT_NE(kept.find("# kept"), std::string::npos);
    EXPECT_EQ(Settings(file()).value(languageKey), "uk");
}

// A file the game cannot make sense of may still be the player's own work: it is never
// replaced, and the store says in one line why nothing was saved.
TEST_F(SettingsFixture, AFileThatIsNotAKeyFileIsNeverReplaced) {
    // The lengths keep the bytes after a NUL: 11 + 11 + 7 + 8 + 6 = 43 for the value with a NUL,
    // and 10 for the UTF-16 text.
    const struct {
        const char* name;
        std::string contents;
    } cases[] = {
        {"garbled", "\x01garbage[[\n[Pellmoor]\npellmoorLanguage=en\n"},
        {"a NUL inside a value", std::string("[Pellmoor]\nname=ab\0cd\nzoom=2\n[Other]\nkey=1\n", 43)},
        {"UTF-16", std::string("\xff\xfe[\0P\0]\0\n\0", 10)},
        {"a key outside any group", "pellmoorLanguage=uk\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.contents);
        const auto reason = Settings(file()).store(languageKey, "uk");
        ASSERT_TRUE(reason.has_value());
        EXPECT_NE(reason->find(file().string()), std::string::npos) << *reason;
        EXPECT_EQ(reason->find('\n'), std::string::npos) << *reason;
        // Compares every byte, so even a rewrite that only tidied the file would fail.
        EXPECT_EQ(read(), c.contents);
        EXPECT_EQ(std::distance(fs::directory_iterator(file().parent_path()), fs::directory_iterator()), 1);
    }
}

// Editors may begin a UTF-8 file with a byte-order mark: it is read, and kept.
TEST_F(SettingsFixture, AFileWithAByteOrderMarkIsReadAndKeepsEverything) {
    const std::string mark = "\xEF\xBB\xBF";
    write(mark + "# mine\n[Pellmoor]\npellmoorLanguage=uk\nzoom=2\n\n[Other]\n# theirs\nkey=value\n");
    EXPECT_EQ(Settings(file()).value(languageKey), "uk");
    ASSERT_EQ(Settings(file()).store("volume", "7"), std::nullopt);
    // The new key goes at the end of its own group, before [Other], and the mark stays at the very
    // front. The expected text has no blank lines because withoutBlankLines removes them from the
    // result.
    EXPECT_EQ(withoutBlankLines(read()), mark + "# mine\n[Pellmoor]\npellmoorLanguage=uk\nzoom=2\nvolume=7\n[Other]\n# theirs\nkey=value\n");
    EXPECT_EQ(Settings(file()).value("volume"), "7");
}

TEST_F(SettingsFixture, AValueWithANulByteIsRefusedWholeAndTheFileKept) {
    write("[Pellmoor]\npellmoorLanguage=en\nzoom=2\n");
    // The length 5 carries the bytes beyond the NUL. From a plain literal only "ab" would arrive,
    // and there would be nothing to refuse.
    const auto reason = Settings(file()).store("name", std::string_view("ab\0cd", 5));
    ASSERT_TRUE(reason.has_value());
    EXPECT_NE(reason->find("NUL"), std::string::npos) << *reason;
    EXPECT_EQ(read(), "[Pellmoor]\npellmoorLanguage=en\nzoom=2\n");
}

TEST_F(SettingsFixture, EachKeyKeepsItsOwnValue) {
    const Settings settings(file());
    // No file exists yet, and that reads as no value rather than an error.
    EXPECT_EQ(settings.value("pixelPerfect"), std::nullopt);
    EXPECT_EQ(settings.store(languageKey, "uk"), std::nullopt);
    EXPECT_EQ(settings.store("pixelPerfect", "true"), std::nullopt);
    EXPECT_EQ(Settings(file()).value("pixelPerfect"), "true");
    EXPECT_EQ(Settings(file()).value(languageKey), "uk");
}

// Two games storing into one file at once: without taking turns, one replaces the file with a
// copy read before the other's store and that store is lost.
TEST_F(SettingsFixture, TwoGamesStoringAtOnceLoseNothing) {
    constexpr int keysEach = 100;
    // Stops at the first store that returns a reason. Each process builds its own Settings here,
    // after the fork, so the two share nothing but the file.
    const auto storeAll = [&](const char* prefix) {
        const Settings settings(file());
        for (int i = 0; i < keysEach; ++i) {
            if (settings.store(prefix + std::to_string(i), std::to_string(i))) return false;
        }
        return true;
    };
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so it neither unwinds the fixture it shares a folder with
    // nor goes on to run the remaining tests.
    if (child == 0) _exit(storeAll("other") ? 0 : 1);
    // The parent stores before it waits; waiting first would let the child finish and the two
    // would never compete.
    EXPECT_TRUE(storeAll("mine"));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Counts the losses over all 200 keys, mine0 to mine99 and other0 to other99, so a failure
    // prints one number instead of many lines.
    int lost = 0;
    for (const char* prefix : {"mine", "other"}) {
        for (int i = 0; i < keysEach; ++i) {
            if (Settings(file()).value(prefix + std::to_string(i)) != std::to_string(i)) ++lost;
        }
    }
    EXPECT_EQ(lost, 0);
}

// A game that keeps the folder's lock (stopped in a debugger, say) must not hang another's store.
TEST_F(SettingsFixture, ALockHeldForeverDelaysAStoreButNeverStopsIt) {
    fs::create_directories(file().parent_path());
    // Held until the end of the test, so it covers both the short attempt and the store below.
    const FolderLock stuck(file().parent_path());
    ASSERT_TRUE(stuck.held());
    // A second lock on the same folder gives up after 20 ms and reports held() as false, even
    // within one process.
    EXPECT_FALSE(FolderLock(file().parent_path(), std::chrono::milliseconds(20)).held());
    // The lock never becomes free here, so success means the store went ahead without it.
    EXPECT_EQ(Settings(file()).store(languageKey, "uk"), std::nullopt);
    EXPECT_EQ(Settings(file()).value(languageKey), "uk");
}

TEST_F(SettingsFixture, StoringWhereNoFileCanBeReportsWhy) {
    // A plain file where the folder should be makes creating the folder impossible, even for root,
    // so no change of user is needed.
    std::ofstream(root / "pellmoor") << "a file, not a directory";
    const auto error = Settings(file()).store(languageKey, "uk");
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->empty());
}

TEST_F(SettingsFixture, AFileThatCannotBeReadIsNeverWrittenOver) {
    const std::string original = "# mine\n[Pellmoor]\npellmoorLanguage=en\n[Other]\nkey=1\n";
    write(original);
    fs::permissions(file(), fs::perms::none);
    // Root would read the file despite its mode, so the store runs through asOrdinaryUser to meet
    // a real refusal.
    const auto reason = asOrdinaryUser(root, [this] { return Settings(file()).store(languageKey, "uk"); });
    ASSERT_TRUE(reason.has_value());
    EXPECT_NE(reason->find(file().string()), std::string::npos) << *reason;
    EXPECT_NE(reason->find("Permission denied"), std::string::npos) << *reason;
    EXPECT_EQ(reason->find('\n'), std::string::npos) << *reason;
    EXPECT_EQ(fs::status(file()).permissions(), fs::perms::none);
    // Checked first, the mode is then loosened so that the test itself can read the file and
    // compare it.
    fs::permissions(file(), fs::perms::owner_read);
    EXPECT_EQ(read(), original);
}

TEST_F(SettingsFixture, StoringKeepsEveryGroupKeyCommentAndTheFilesMode) {
    const std::string original =
        "# Pellmoor settings\n[Pellmoor]\n# the valley's tongue\npellmoorLanguage=en\nzoom=2\n"
        "name[uk]=Пеллмур\n\n[Other]\n# theirs\nkey=value\n";
    write(original);
    // Mode 0640. A store that puts a new file in place of the old one has to carry this mode over.
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(Settings(file()).store("volume", "7"), std::nullopt);
    ASSERT_EQ(Settings(file()).store(languageKey, "uk"), std::nullopt);
    // Line for line, blank lines aside (the key file writer spaces groups its own way).
    std::string expected = original;
    // 19 is the length of "pellmoorLanguage=en": 16 for the key, 1 for the sign and 2 for the
    // value.
    expected.replace(expected.find("pellmoorLanguage=en"), 19, "pellmoorLanguage=uk");
    // The + 1 steps past the newline that ends the last entry of the group, so volume=7 becomes a
    // line of its own before the blank one.
    expected.insert(expected.find("\n\n[Other]") + 1, "volume=7\n");
    EXPECT_EQ(withoutBlankLines(read()), withoutBlankLines(expected));
    EXPECT_EQ(fs::status(file()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Settings(file()).value("volume"), "7");
    EXPECT_EQ(Settings(file()).value("key"), std::nullopt) << "only the game's own group is read";
}

// Files beside the settings are the player's, however much their names look like ours.
TEST_F(SettingsFixture, ALinkedFileHasItsTargetReplacedAndNoOtherFileIsTouched) {
    write("[Pellmoor]\npellmoorLanguage=en\n");
    const fs::path elsewhere = root / "dotfiles";
    fs::create_directories(elsewhere);
    // The real file moves to another folder and a link takes its place, as players do who keep
    // their settings elsewhere.
    fs::rename(file(), elsewhere / "settings.ini");
    fs::create_symlink(elsewhere / "settings.ini", file());
    const std::set<std::string> players = {"settings.ini.backup", "settings.ini.before", "settings.ini.123456",
                                           "settings.ini.a1B2c3", ".settings.ini.Zz9Yy8", "other.ini.a1B2c3"};
    // The look-alike names go both beside the link and beside its target, because a store could
    // leave or clear files in either folder.
    for (const fs::path& folder : {elsewhere, file().parent_path()}) {
        for (const std::string& name : players) std::ofstream(folder / name) << "the player's";
    }

    for (const char* language : {"uk", "en", "uk"}) ASSERT_EQ(Settings(file()).store(languageKey, language), std::nullopt);
    // Renaming a new file onto this path would have turned the link into a regular file.
    EXPECT_TRUE(fs::is_symlink(file()));
    EXPECT_EQ(Settings(file()).value(languageKey), "uk");
    for (const fs::path& folder : {elsewhere, file().parent_path()}) {
        SCOPED_TRACE(folder.string());
        std::set<std::string> left;
        for (const auto& entry : fs::directory_iterator(folder)) left.insert(entry.path().filename());
        std::set<std::string> expected = players;
        // settings.ini is expected in both folders, as the target in one and as the link in the
        // other.
        expected.insert("settings.ini");
        EXPECT_EQ(left, expected);
        for (const std::string& name : players) {
            EXPECT_EQ(readFile(folder / name), "the player's") << name;
        }
    }
}

TEST_F(SettingsFixture, APathThatIsNotARegularFileIsRefusedAndLeftAlone) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        // The type seen through links, since fs::status follows them: a link to /dev/null is a
        // character device, and a link to nothing is not_found.
        fs::file_type type;
    };
    const Case cases[] = {
        {"directory", [](const fs::path& p) { fs::create_directories(p / "inner"); }, fs::file_type::directory},
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, fs::file_type::fifo},
        {"link to a device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }, fs::file_type::character},
        {"link to nothing", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "gone", p); },
         fs::file_type::not_found},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root / "pellmoor");
        fs::create_directories(file().parent_path());
        c.make(file());
        // The fifo has no writer, so an ordinary blocking open for reading would hang the test
        // here.
        EXPECT_EQ(Settings(file()).value(languageKey), std::nullopt);
        const auto reason = Settings(file()).store(languageKey, "uk");
        ASSERT_TRUE(reason.has_value());
        EXPECT_NE(reason->find(file().string()), std::string::npos) << *reason;
        EXPECT_EQ(fs::status(file()).type(), c.type);
        // The iterator lists names without following them, so a link to nothing still counts as
        // the one entry.
        EXPECT_EQ(std::distance(fs::directory_iterator(file().parent_path()), fs::directory_iterator()), 1);
    }
}

// A path holding a newline or bytes that are not UTF-8 is still reported in one readable line.
TEST_F(SettingsFixture, AnOddPathIsReportedInOnePrintableLine) {
    // 0xff cannot occur in UTF-8. As this path is a file, a store below it has to fail and report
    // the path.
    const fs::path odd = root / "odd\nname\xff";
    std::ofstream(odd) << "a file, not a directory";
    const auto reason = Settings(odd / "settings.ini").store(languageKey, "uk");
    ASSERT_TRUE(reason.has_value());
    // The newline appears as a backslash and an n, and the bad byte as U+FFFD, which is EF BF BD
    // in UTF-8.
    EXPECT_NE(reason->find("odd\\nname\xEF\xBF\xBD"), std::string::npos) << *reason;
    EXPECT_EQ(reason->find('\n'), std::string::npos) << *reason;
}

TEST(SettingsLocation, LivesInTheUsersConfigDirectory) {
    // The base directory depends on the user's environment, so only the last two names and the
    // path being absolute are checked, and nothing is written.
    const fs::path path = Settings::standard().file();
    EXPECT_EQ(path.filename(), "settings.ini");
    EXPECT_EQ(path.parent_path().filename(), "pellmoor");
    EXPECT_TRUE(path.is_absolute());
}

}  // namespace
}  // namespace pellmoor

#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/TempDir.h"

namespace pellmoor {
namespace {

namespace fs = std::filesystem;

struct SettingsFixture : testing::Test {
    TempDir temp;
    const fs::path root = temp.path();
    fs::path file() const { return root / "pellmoor" / "settings.ini"; }
    void write(const std::string& contents) const {
        fs::create_directories(file().parent_path());
        std::ofstream(file(), std::ios::binary) << contents;
    }
    std::string read() const {
        std::ifstream in(file(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

struct ReadCase {
    const char* name;
    std::optional<std::string> contents;  // none: no file at all
    std::optional<std::string> language;
};

TEST_F(SettingsFixture, ReadsTheStoredValueOrNothing) {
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
    };
    for (const ReadCase& c : cases) {
        fs::remove_all(root / "pellmoor");
        if (c.contents) write(*c.contents);
        EXPECT_EQ(Settings(file()).language(), c.language) << c.name;
    }
}

TEST_F(SettingsFixture, UnreadableFileReadsAsNothing) {
    fs::create_directories(file());  // a directory where the file should be
    EXPECT_EQ(Settings(file()).language(), std::nullopt);
}

TEST_F(SettingsFixture, StoringCreatesTheFileAndReadsBack) {
    const Settings settings(file());
    EXPECT_EQ(settings.storeLanguage("uk"), std::nullopt);
    EXPECT_EQ(settings.language(), "uk");
    EXPECT_EQ(settings.storeLanguage("en"), std::nullopt);
    EXPECT_EQ(Settings(file()).language(), "en");
    // Nothing but the file itself is left in its directory.
    EXPECT_EQ(std::distance(fs::directory_iterator(file().parent_path()), fs::directory_iterator()), 1);
}

TEST_F(SettingsFixture, StoringKeepsOtherEntriesAndReplacesAGarbledFile) {
    write("# kept\n[Pellmoor]\npellmoorLanguage=en\nzoom=2\n\n[Other]\nkey=value\n");
    EXPECT_EQ(Settings(file()).storeLanguage("uk"), std::nullopt);
    const std::string kept = read();
    EXPECT_NE(kept.find("zoom=2"), std::string::npos);
    EXPECT_NE(kept.find("[Other]"), std::string::npos);
    EXPECT_NE(kept.find("# kept"), std::string::npos);
    EXPECT_EQ(Settings(file()).language(), "uk");

    write("\x01garbage[[");
    EXPECT_EQ(Settings(file()).storeLanguage("uk"), std::nullopt);
    EXPECT_EQ(Settings(file()).language(), "uk");
}

TEST_F(SettingsFixture, EachKeyKeepsItsOwnValue) {
    const Settings settings(file());
    EXPECT_EQ(settings.value("pixelPerfect"), std::nullopt);
    EXPECT_EQ(settings.storeLanguage("uk"), std::nullopt);
    EXPECT_EQ(settings.store("pixelPerfect", "true"), std::nullopt);
    EXPECT_EQ(Settings(file()).value("pixelPerfect"), "true");
    EXPECT_EQ(Settings(file()).language(), "uk");
}

TEST_F(SettingsFixture, StoringWhereNoFileCanBeReportsWhy) {
    std::ofstream(root / "pellmoor") << "a file, not a directory";
    const auto error = Settings(file()).storeLanguage("uk");
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->empty());
}

TEST(SettingsLocation, LivesInTheUsersConfigDirectory) {
    const fs::path path = Settings::standard().file();
    EXPECT_EQ(path.filename(), "settings.ini");
    EXPECT_EQ(path.parent_path().filename(), "pellmoor");
    EXPECT_TRUE(path.is_absolute());
}

}  // namespace
}  // namespace pellmoor

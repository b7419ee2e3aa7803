#include "app/Screenshot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <stdexcept>
#include <vector>

#include "support/PngFile.h"
#include "support/TempDir.h"

namespace pellmoor {
namespace {

namespace fs = std::filesystem;

TEST(ScreenshotFolder, FollowsThePicturesEntryOfTheUserDirsFile) {
    const fs::path home = "/home/ada";
    const struct {
        const char* file;
        std::optional<fs::path> pictures;
    } cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/ada/Pictures"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Зображення\"\n",
         "/home/ada/Зображення"},
        {"  XDG_PICTURES_DIR=\"/data/shots\"  \r\n", "/data/shots"},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/ada/"},
        {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", "/home/ada/b"},
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", std::nullopt},
        {"#XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"relative/path\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOMEWORK\"\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(picturesFromUserDirs(c.file, home), c.pictures) << c.file;
    }

    TempDir config;
    EXPECT_EQ(screenshotFolder(config.path(), home), "/home/ada/Pictures/Pellmoor");
    std::ofstream(config / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(screenshotFolder(config.path(), home), "/home/ada/Bilder/Pellmoor");
}

TEST(ScreenshotName, LocalDateAndTimeThenACountWithinOneSecond) {
    std::tm t{};
    t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 6, t.tm_hour = 9, t.tm_min = 5, t.tm_sec = 7;
    EXPECT_EQ(screenshotName(t, 1), "Pellmoor 2026-12-06 09.05.07.png");
    EXPECT_EQ(screenshotName(t, 2), "Pellmoor 2026-12-06 09.05.07 (2).png");
    EXPECT_EQ(screenshotName(t, 12), "Pellmoor 2026-12-06 09.05.07 (12).png");
}

TEST(ScreenshotName, ShownUnderTheHomeFolderWithATilde) {
    EXPECT_EQ(shownPath("/home/ada/Pictures/Pellmoor/a.png", "/home/ada"), "~/Pictures/Pellmoor/a.png");
    EXPECT_EQ(shownPath("/data/Pellmoor/a.png", "/home/ada"), "/data/Pellmoor/a.png");
    EXPECT_EQ(shownPath("/home/adam/a.png", "/home/ada"), "/home/adam/a.png");
}

std::set<std::string> names(const fs::path& dir) {
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) found.insert(entry.path().filename().string());
    return found;
}

struct SaveScreenshot : testing::Test {
    TempDir temp;
    const fs::path folder = temp / "Pictures" / "Pellmoor";
    std::tm when = [] {
        std::tm t{};
        t.tm_year = 126, t.tm_mon = 0, t.tm_mday = 2, t.tm_hour = 13, t.tm_min = 4, t.tm_sec = 5;
        return t;
    }();
    const std::vector<uint8_t> pixels = {1, 2, 3, 255, 4, 5, 6, 255};
};

TEST_F(SaveScreenshot, CreatesTheFolderAndNeverReplacesAnEarlierPicture) {
    const fs::path first = saveScreenshot(folder, when, 2, 1, pixels);
    EXPECT_EQ(first, folder / "Pellmoor 2026-01-02 13.04.05.png");
    int width = 0, height = 0;
    EXPECT_EQ(readPng(first, width, height), pixels);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 1);

    // Two more in the same second, and one whose name a file of the user's already has.
    std::ofstream(folder / "Pellmoor 2026-01-02 13.04.05 (3).png") << "mine";
    EXPECT_EQ(saveScreenshot(folder, when, 2, 1, pixels), folder / "Pellmoor 2026-01-02 13.04.05 (2).png");
    EXPECT_EQ(saveScreenshot(folder, when, 2, 1, pixels), folder / "Pellmoor 2026-01-02 13.04.05 (4).png");
    std::ifstream mine(folder / "Pellmoor 2026-01-02 13.04.05 (3).png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(mine), {}), "mine");
    EXPECT_EQ(names(folder).size(), 4u) << "a temporary file was left behind";
    EXPECT_EQ(readPng(first, width, height), pixels) << "the first picture was replaced";
}

TEST_F(SaveScreenshot, AFolderThatCannotBeMadeFailsWithItsReasonAndLeavesNothing) {
    fs::create_directories(folder.parent_path());
    std::ofstream(folder) << "a file where the folder should be";
    try {
        saveScreenshot(folder, when, 2, 1, pixels);
        FAIL() << "saved into a file";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(folder.string()), std::string::npos) << error.what();
    }
    EXPECT_EQ(names(folder.parent_path()), (std::set<std::string>{"Pellmoor"}));

    // A picture that does not match its size is refused before anything is written.
    const fs::path other = temp / "other";
    EXPECT_THROW(saveScreenshot(other, when, 3, 1, pixels), std::runtime_error);
    EXPECT_TRUE(names(other).empty());
}

TEST(ScreenshotPixels, PremultipliedBgraRowsBecomeStraightRgba) {
    // Two pixels a row plus four bytes of row padding: opaque, half transparent, clear, white.
    const std::vector<uint8_t> bgra = {
        30, 20, 10, 255,  50, 40, 0, 128,  9, 9, 9, 9,
        0, 0, 0, 0,       255, 255, 255, 255, 9, 9, 9, 9,
    };
    EXPECT_EQ(rgbaFromPremultipliedBgra(bgra, 2, 2, 12), (std::vector<uint8_t>{
                                                             10, 20, 30, 255, 0, 80, 100, 128,
                                                             0, 0, 0, 0, 255, 255, 255, 255}));
}

}  // namespace
}  // namespace pellmoor

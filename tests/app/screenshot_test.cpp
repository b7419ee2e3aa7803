/*
 * Follows a screenshot from the choice of its folder and name to the PNG on disk and the words
 * shown when saving fails. The folder is read from the text of a user-dirs file, and the answer is
 * held against the real xdg-user-dir program, which must be installed. Saving works in a temporary
 * folder with a fixed time and two known pixels, so names and contents can be compared exactly.
 * Tests then read the picture back and list the folder, which shows both a replaced file and a
 * leftover one. Failures arrive as std::runtime_error, and their text is part of what is checked.
 */
#include "app/Screenshot.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <set>
#include <stdexcept>
#include <vector>

#include "support/PngFile.h"
#include "support/Process.h"
#include "support/TempDir.h"
#include "text/Printable.h"

namespace pellmoor {
namespace {

namespace fs = std::filesystem;

// What `xdg-user-dir PICTURES` prints for this user-dirs file and home folder.
std::string xdgUserDir(const std::string& userDirs, const fs::path& home) {
    TempDir config;
    std::ofstream(config / "user-dirs.dirs", std::ios::binary) << userDirs;
    // env sets both variables for the child alone, so the real user's folders play no part and
    // this process keeps its environment. When it cannot find the program, env exits with 127.
    const Outcome outcome = run("/usr/bin/env", {"HOME=" + home.string(), "XDG_CONFIG_HOME=" + config.path().string(),
                                                 "xdg-user-dir", "PICTURES"});
    // A file the shell cannot parse stops it; only a missing program is a fault here.
    EXPECT_NE(outcome.status, 127) << "xdg-user-dir (package xdg-user-dirs) is not installed";
    std::string out = outcome.out;
    if (out.ends_with('\n')) out.pop_back();
    return out;
}

// The file is a shell script that `xdg-user-dir` sources; ours reads the same folder from it,
// and where it does not, the case says why.
TEST(ScreenshotFolder, ReadsThePicturesEntryAsXdgUserDirDoes) {
    // This folder need not exist: picturesFromUserDirs() gets the file's text and the home path as
    // arguments.
    const fs::path home = "/home/ada";
    // No value in pictures means that the text names no usable folder. The last assignment wins,
    // as in a shell: $HOME/a and then $HOME/b gives /home/ada/b, and an empty last one gives
    // nothing although the first was good. A # starts a comment only after a blank, so
    // /data/shots#1 keeps it, and $HOMEWORK is a variable of its own, not $HOME with more text
    // behind it.
    const struct {
        std::string file;
        std::optional<fs::path> pictures;
        const char* differs = nullptr;  // why ours differs from xdg-user-dir, if it does
    } cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/ada/Pictures"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Зображення\"\n",
         "/home/ada/Зображення"},
        {"  XDG_PICTURES_DIR=\"/data/shots\"  \r\n", "/data/shots", "the shell reads a Windows line end as a command"},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/ada/"},
        {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/ada"},
        {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", "/home/ada/b"},
        {"XDG_PICTURES_DIR=\"$HOME//Pictures\"\n", "/home/ada//Pictures"},
        {"XDG_PICTURES_DIR=\"${HOME}/Pictures\"\n", "/home/ada/Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\" # mine\n", "/home/ada/Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\t#mine\n", "/home/ada/Pictures"},
        {"export XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/ada/Pictures"},
        {"\texport  XDG_PICTURES_DIR=/data/shots\n", "/data/shots"},
        {"XDG_PICTURES_DIR=$HOME/Bilder\n", "/home/ada/Bilder"},
        {"XDG_PICTURES_DIR='/data/my pictures'\n", "/data/my pictures"},
        {"XDG_PICTURES_DIR=/data/my\\ pictures\n", "/data/my pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/My \\\"Shots\\\"\"\n", "/home/ada/My \"Shots\""},
        {"XDG_PICTURES_DIR=\"$HOME\"/'Shots'\n", "/home/ada/Shots"},
        {"XDG_PICTURES_DIR=\"/data/#shots\"\n", "/data/#shots"},
        {"XDG_PICTURES_DIR=/data/shots#1\n", "/data/shots#1"},
        {"XDG_PICTURES_DIR=\"/data/$/shots\"\n", "/data/$/shots"},
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\nXDG_PICTURES_DIR=\"\"\n", std::nullopt},
        {"XDG_PICTURES_DIR = \"$HOME/Pictures\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\" true\n", std::nullopt},
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", std::nullopt},
        {"#XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", std::nullopt},
        {"XDG_PICTURES_DIRS=\"/data/shots\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOMEWORK\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$XDG_PELLMOOR_UNSET/b\"\n", std::nullopt,
         "the file's other variables are not followed"},
        {"", std::nullopt},
        {"XDG_PICTURES_DIR=\"relative/path\"\n", std::nullopt, "a relative folder would depend on where the game started"},
        {"XDG_PICTURES_DIR=\"$(echo /tmp)\"\n", std::nullopt, "the game never runs commands from the file"},
        {"XDG_PICTURES_DIR=\"/data/shots\n", std::nullopt, "an unclosed quote runs on to the next line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto ours = picturesFromUserDirs(c.file, home);
        // Paths compare name by name, so a doubled slash makes no difference here. The strings
        // compared below do tell /home/ada//Pictures from /home/ada/Pictures.
        EXPECT_EQ(ours, c.pictures);
        // Where the file names no folder, xdg-user-dir names the home folder.
        const std::string shown = ours.value_or(home).string();
        // A case with a reason must really differ, so a reason that no longer holds fails the test
        // instead of staying in the table.
        if (c.differs) {
            EXPECT_NE(xdgUserDir(c.file, home), shown) << c.differs;
        } else {
            EXPECT_EQ(xdgUserDir(c.file, home), shown);
        }
    }

    // There is no user-dirs file here yet, so the first call falls back to Pictures under the home
    // folder. The second call must see the file written in between, so an answer remembered from
    // the first would fail.
    TempDir config;
    EXPECT_EQ(screenshotFolder(config.path(), home), "/home/ada/Pictures/Pellmoor");
    std::ofstream(config / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(screenshotFolder(config.path(), home), "/home/ada/Bilder/Pellmoor");
}

// Whatever sits where the user-dirs file belongs, the folder is found at once: a FIFO is never
// opened (it would wait for a writer), a device never read, a huge file never loaded.
TEST(ScreenshotFolder, AnythingButASmallRegularFileFallsBackAtOnce) {
    const fs::path home = "/home/ada";
    // A valid entry, so that a fallback to Pictures shows the file was not used, not merely that
    // it named nothing.
    const std::string setsBilder = "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        fs::path folder;
    };
    // The large file is one comment of 102400 bytes followed by the valid entry: reading it to the
    // end would give Bilder. The last case shows that a link is no reason to refuse, as long as a
    // regular file is behind it.
    const Case cases[] = {
        {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, home / "Pictures"},
        {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, home / "Pictures"},
        {"directory", [](const fs::path& p) { fs::create_directories(p / "inner"); }, home / "Pictures"},
        {"larger than any such file",
         [&](const fs::path& p) { std::ofstream(p) << std::string(100 * 1024, '#') << "\n" << setsBilder; },
         home / "Pictures"},
        {"link to a regular file",
         [&](const fs::path& p) {
             std::ofstream(p.parent_path() / "dirs") << setsBilder;
             fs::create_symlink(p.parent_path() / "dirs", p);
         },
         home / "Bilder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir config;
        const fs::path userDirs = config / "user-dirs.dirs";
        c.make(userDirs);
        // Runs on a thread of its own, so a call that blocks is noticed here instead of hanging
        // the test without a word.
        auto found = std::async(std::launch::async, [&] { return screenshotFolder(config.path(), home); });
        if (found.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            // Lets a reader stuck on the FIFO go before failing.
            const int writer = ::open(userDirs.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) ::close(writer);
            ADD_FAILURE() << "still waiting on the file";
        }
        // get() waits for the thread without a limit, as would the future's destructor, so a stuck
        // reader has to be released before this.
        EXPECT_EQ(found.get(), c.folder / "Pellmoor");
    }
}

TEST(ScreenshotName, LocalDateAndTimeThenACountWithinOneSecond) {
    std::tm t{};
    // tm counts years from 1900 and months from 0, so 126 and 11 mean December 2026. The one-digit
    // day, hour, minute and second show the padding with zeros.
    t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 6, t.tm_hour = 9, t.tm_min = 5, t.tm_sec = 7;
    EXPECT_EQ(screenshotName(t, 1), "Pellmoor 2026-12-06 09.05.07.png");
    EXPECT_EQ(screenshotName(t, 2), "Pellmoor 2026-12-06 09.05.07 (2).png");
    EXPECT_EQ(screenshotName(t, 12), "Pellmoor 2026-12-06 09.05.07 (12).png");
}

TEST(ScreenshotName, ShownUnderTheHomeFolderWithATilde) {
    EXPECT_EQ(shownPath("/home/ada/Pictures/Pellmoor/a.png", "/home/ada"), "~/Pictures/Pellmoor/a.png");
    EXPECT_EQ(shownPath("/data/Pellmoor/a.png", "/home/ada"), "/data/Pellmoor/a.png");
    // The home folder has to match whole names: /home/adam begins with the letters of /home/ada
    // but lies outside it.
    EXPECT_EQ(shownPath("/home/adam/a.png", "/home/ada"), "/home/adam/a.png");
}

// Returned as a set because a directory lists its entries in no fixed order. A missing folder
// throws.
std::set<std::string> names(const fs::path& dir) {
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) found.insert(entry.path().filename().string());
    return found;
}

// A new fixture is built for each test, so none sees another's files. The temporary directory is
// declared first because the folder's path is made from it; neither Pictures nor Pellmoor exists
// at the start.
struct SaveScreenshot : testing::Test {
    TempDir temp;
    const fs::path folder = temp / "Pictures" / "Pellmoor";
    std::tm when = [] {
        std::tm t{};
        t.tm_year = 126, t.tm_mon = 0, t.tm_mday = 2, t.tm_hour = 13, t.tm_min = 4, t.tm_sec = 5;
        return t;
    }();
    // Two opaque pixels of four bytes each, which fits a picture of 2x1 and no larger one.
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
    // The plain name is taken, so this one gets (2). The next finds (2) taken by this picture and
    // (3) by the user's file, and goes on to (4).
    EXPECT_EQ(saveScreenshot(folder, when, 2, 1, pixels), folder / "Pellmoor 2026-01-02 13.04.05 (2).png");
    EXPECT_EQ(saveScreenshot(folder, when, 2, 1, pixels), folder / "Pellmoor 2026-01-02 13.04.05 (4).png");
    EXPECT_EQ(readFile(folder / "Pellmoor 2026-01-02 13.04.05 (3).png"), "mine");
    // Three saved pictures and the user's own file.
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
    // 3x1 needs 12 bytes and there are 8. The folder itself exists by the time of the refusal,
    // since names() below would throw on a missing one.
    EXPECT_THROW(saveScreenshot(other, when, 3, 1, pixels), std::runtime_error);
    EXPECT_TRUE(names(other).empty());
}

// In a folder others may write to, a link planted where the picture is written must never
// lead the write elsewhere: not at the name a temporary file once had, not at the picture's own.
TEST_F(SaveScreenshot, APlantedLinkIsNeverFollowed) {
    fs::create_directories(folder);
    const fs::path victim = temp / "victim";
    std::ofstream(victim) << "not yours";
    // saveScreenshot() runs in this same process, so a temporary name built from the process id
    // would be exactly this one.
    const fs::path oldTemporary = folder / (".pellmoor-screenshot-" + std::to_string(::getpid()) + ".png");
    fs::create_symlink(victim, oldTemporary);
    fs::create_symlink(victim, folder / "Pellmoor 2026-01-02 13.04.05.png");
    // This link leads to nothing, so fs::exists() calls the name free, and opening it for writing
    // in the usual way would create the file it points to.
    fs::create_symlink(temp / "nowhere", folder / "Pellmoor 2026-01-02 13.04.05 (2).png");

    const fs::path saved = saveScreenshot(folder, when, 2, 1, pixels);
    // Both links count as names already taken, whether or not anything is behind them, which
    // leaves (3).
    EXPECT_EQ(saved, folder / "Pellmoor 2026-01-02 13.04.05 (3).png");
    EXPECT_FALSE(fs::is_symlink(saved));
    int width = 0, height = 0;
    EXPECT_EQ(readPng(saved, width, height), pixels);
    EXPECT_EQ(readFile(victim), "not yours");
    EXPECT_FALSE(fs::exists(temp / "nowhere"));
    EXPECT_TRUE(fs::is_symlink(oldTemporary));
    // The three planted links and the new picture.
    EXPECT_EQ(names(folder).size(), 4u) << "a temporary file was left behind";
}

// Reasons are told in one printable line that says what is wrong.
TEST_F(SaveScreenshot, FailuresSayWhyInOnePrintableLine) {
    struct Case {
        const char* name;
        fs::path folder;
        // Gets the screenshot folder and puts the obstacle at its parent, so the folder can never
        // be made.
        std::function<void(const fs::path&)> make;
        const char* says;
    };
    // In the second case the newline must come out as a backslash and an n, and the byte 0xff,
    // which is not valid UTF-8, as the replacement character U+FFFD.
    const Case cases[] = {
        {"pictures folder is a link to nothing", temp / "Pictures" / "Pellmoor",
         [this](const fs::path& f) { fs::create_symlink(temp / "gone", f.parent_path()); }, "is a link to nothing"},
        {"a newline and a stray byte in the name", temp / "odd\nname\xff" / "Pellmoor",
         [](const fs::path& f) { std::ofstream(f.parent_path()) << "a file"; }, "odd\\nname\xEF\xBF\xBD"},
        {"a file where the folder belongs", temp / "file" / "Pellmoor",
         [](const fs::path& f) { std::ofstream(f.parent_path()) << "a file"; }, "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(c.folder);
        try {
            saveScreenshot(c.folder, when, 2, 1, pixels);
            ADD_FAILURE() << "saved";
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
            // Creating a directory over a link to nothing fails with these words, which would not
            // tell the player what is wrong.
            EXPECT_EQ(message.find("File exists"), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
            // Printing the message once more must change nothing, so whoever shows it need not
            // know whether it was escaped already.
            EXPECT_EQ(printable(message), message) << "not printable as it is";
        }
    }
    // The path for display is escaped in the same way, after the home folder has been shortened.
    EXPECT_EQ(shownPath("/home/ada/Pic\ntures/\xff.png", "/home/ada"), "~/Pic\\ntures/\xEF\xBF\xBD.png");
}

TEST(ScreenshotPixels, PremultipliedBgraRowsBecomeStraightRgba) {
    // Two pixels a row plus four bytes of row padding: opaque, half transparent, clear, white.
    const std::vector<uint8_t> bgra = {
        30, 20, 10, 255,  50, 40, 0, 128,  9, 9, 9, 9,
        0, 0, 0, 0,       255, 255, 255, 255, 9, 9, 9, 9,
    };
    // The stride of 12 is two pixels of 4 bytes plus 4 of padding, and no 9 may reach the result.
    // Straight colour is the premultiplied one times 255 / alpha, rounded: in the half transparent
    // pixel green is 40 * 255 / 128 = 79.7, so 80, and blue 50 * 255 / 128 = 99.6, so 100. A clear
    // pixel has no alpha to divide by and becomes all zeros.
    EXPECT_EQ(rgbaFromPremultipliedBgra(bgra, 2, 2, 12), (std::vector<uint8_t>{
                                                             10, 20, 30, 255, 0, 80, 100, 128,
                                                             0, 0, 0, 0, 255, 255, 255, 255}));
}

}  // namespace
}  // namespace pellmoor

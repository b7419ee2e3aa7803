#include "platform/Png.h"

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "support/Files.h"
#include "support/PngFile.h"
#include "support/TempDir.h"

namespace pellmoor {
namespace {

std::vector<std::filesystem::path> entries(const std::filesystem::path& dir) {
    return {std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()};
}

TEST(WritePng, RoundTripsEveryPixelTopRowFirst) {
    TempDir dir;
    const std::vector<uint8_t> rgba = {
        255, 0, 0, 255,   0, 255, 0, 128,  0, 0, 255, 0,
        10, 20, 30, 255,  40, 50, 60, 255, 70, 80, 90, 255,
    };
    writePng(dir / "picture.png", 3, 2, rgba);
    int width = 0, height = 0;
    EXPECT_EQ(readPng(dir / "picture.png", width, height), rgba);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(entries(dir.path()).size(), 1u) << "no temporary file stays behind";
}

// A failed write leaves the destination as it was and no temporary file beside it.
TEST(WritePng, FailureLeavesNothingBehind) {
    TempDir dir;
    const std::vector<uint8_t> pixel = {1, 2, 3, 255};
    std::ofstream(dir / "kept.png") << "earlier picture";
    std::filesystem::create_directories(dir / "occupied" / "inner");

    struct Case {
        const char* name;
        std::filesystem::path path;
        size_t pixelBytes;
    };
    const Case cases[] = {
        {"missing directory", dir / "absent" / "out.png", 4},
        {"destination is a directory", dir / "occupied", 4},
        {"pixels do not match the size", dir / "kept.png", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            writePng(c.path, 1, 1, std::span(pixel).first(c.pixelBytes));
            ADD_FAILURE() << "the write succeeded";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr(c.path.string()));
        }
        EXPECT_EQ(entries(dir.path()).size(), 2u);
        EXPECT_TRUE(std::filesystem::is_directory(dir / "occupied" / "inner"));
        EXPECT_EQ(readFile(dir / "kept.png"), "earlier picture");
    }
}

// A picture written over an earlier one keeps that file's permissions; a new one gets the
// usual ones, not the private mode of a temporary file.
TEST(WritePng, KeepsAReplacedFilesPermissions) {
    namespace fs = std::filesystem;
    TempDir dir;
    const std::vector<uint8_t> pixel = {1, 2, 3, 255};
    std::ofstream(dir / "shared.png") << "earlier picture";
    fs::permissions(dir / "shared.png", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    writePng(dir / "shared.png", 1, 1, pixel);
    EXPECT_EQ(fs::status(dir / "shared.png").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    const mode_t mask = ::umask(022);
    writePng(dir / "new.png", 1, 1, pixel);
    ::umask(mask);
    EXPECT_EQ(fs::status(dir / "new.png").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

// A full disk is told as the system tells it. /dev/full fails every write with ENOSPC; the
// stream is unbuffered so that the picture's very first bytes meet it.
TEST(WritePng, AFullDiskSaysSo) {
    FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr) << "the system has no /dev/full";
    std::setvbuf(full, nullptr, _IONBF, 0);
    const std::vector<uint8_t> pixel = {1, 2, 3, 255};
    EXPECT_EQ(encodePng(full, 1, 1, pixel), "No space left on device");
    std::fclose(full);

    // Buffered, the bytes first meet the disk when the picture is flushed at its end.
    full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(encodePng(full, 1, 1, pixel), "No space left on device");
    std::fclose(full);
}

}  // namespace
}  // namespace pellmoor

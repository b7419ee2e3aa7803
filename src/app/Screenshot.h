#pragma once
// Where a screenshot goes and what it is called: the user's pictures folder under Pellmoor/,
// one file per picture named by the local date and time, never replacing another.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pellmoor {

// XDG_PICTURES_DIR from the text of a user-dirs.dirs file as `xdg-user-dir PICTURES` reads it
// (the file is a shell script): quotes, backslashes, $HOME and ${HOME}, an `export`, a comment
// after the value; the last line that sets it wins. None when the folder is not set, is empty
// or relative, or its line needs more of the shell (another variable, a command): the caller's
// default is then safer than guessing. Windows line ends are read as plain ones.
std::optional<std::filesystem::path> picturesFromUserDirs(std::string_view userDirs,
                                                          const std::filesystem::path& home);
// <pictures>/Pellmoor: the pictures folder from <configHome>/user-dirs.dirs, else ~/Pictures.
// The file is read only when it is a small regular file, never waiting on it.
std::filesystem::path screenshotFolder(const std::filesystem::path& configHome,
                                       const std::filesystem::path& home);

// "Pellmoor 2026-12-16 11.42.07.png"; attempt 2 and later add " (2)", " (3)"...
std::string screenshotName(const std::tm& local, int attempt);

// Writes the picture (RGBA8, top row first) into the folder, creating it, under the first
// free name. The file appears whole or not at all, no other file is replaced and no link is
// followed. Returns its path; throws std::runtime_error with the reason in one line, leaving
// nothing behind.
std::filesystem::path saveScreenshot(const std::filesystem::path& folder, const std::tm& local,
                                     int width, int height, std::span<const uint8_t> rgba);

// The path as the notice shows it: "~/…" inside the home folder, printable on one line.
std::string shownPath(const std::filesystem::path& path, const std::filesystem::path& home);

// Straight RGBA8 rows from premultiplied 32-bit pixels stored B, G, R, A in memory, `stride`
// bytes per row (what the toolkit hands out).
std::vector<uint8_t> rgbaFromPremultipliedBgra(std::span<const uint8_t> pixels, int width,
                                               int height, size_t stride);

}  // namespace pellmoor

#include "app/Screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/Png.h"

namespace pellmoor {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view picturesKey = "XDG_PICTURES_DIR=";
constexpr int lastAttempt = 999;

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Moves `from` to `to` unless `to` exists, in one step. False when `to` exists.
bool moveWithoutReplacing(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) return false;
    if (errno != EINVAL) throw std::runtime_error(to.string() + ": " + std::strerror(errno));
    // A file system without that kind of rename: a hard link also fails when `to` exists.
    if (::link(from.c_str(), to.c_str()) != 0) {
        if (errno == EEXIST) return false;
        throw std::runtime_error(to.string() + ": " + std::strerror(errno));
    }
    ::unlink(from.c_str());
    return true;
}

}  // namespace

std::optional<fs::path> picturesFromUserDirs(std::string_view userDirs, const fs::path& home) {
    std::optional<fs::path> found;
    while (!userDirs.empty()) {
        const auto end = userDirs.find('\n');
        std::string_view line = trimmed(userDirs.substr(0, end));
        userDirs = end == std::string_view::npos ? std::string_view() : userDirs.substr(end + 1);
        if (!line.starts_with(picturesKey)) continue;
        std::string_view value = line.substr(picturesKey.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        // A later line wins, as when the shell reads the file.
        if (value == "$HOME" || value.starts_with("$HOME/")) {
            found = home / std::string(value.substr(std::min<size_t>(value.size(), 6)));
        } else if (value.starts_with('/')) {
            found = fs::path(std::string(value));
        }
    }
    return found;
}

fs::path screenshotFolder(const fs::path& configHome, const fs::path& home) {
    const auto pictures = picturesFromUserDirs(readText(configHome / "user-dirs.dirs"), home);
    return pictures.value_or(home / "Pictures") / "Pellmoor";
}

std::string screenshotName(const std::tm& local, int attempt) {
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H.%M.%S", &local);
    std::string name = std::string("Pellmoor ") + stamp;
    if (attempt > 1) name += " (" + std::to_string(attempt) + ")";
    return name + ".png";
}

fs::path saveScreenshot(const fs::path& folder, const std::tm& local, int width, int height,
                        std::span<const uint8_t> rgba) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) throw std::runtime_error("cannot create " + folder.string() + ": " + error.message());
    // Written whole under a hidden name first, then given its real name without replacing.
    const fs::path whole = folder / (".pellmoor-screenshot-" + std::to_string(::getpid()) + ".png");
    writePng(whole, width, height, rgba);
    try {
        for (int attempt = 1; attempt <= lastAttempt; ++attempt) {
            const fs::path path = folder / screenshotName(local, attempt);
            if (moveWithoutReplacing(whole, path)) return path;
        }
        throw std::runtime_error("no free name in " + folder.string());
    } catch (...) {
        fs::remove(whole, error);
        throw;
    }
}

std::string shownPath(const fs::path& path, const fs::path& home) {
    const fs::path inside = path.lexically_relative(home);
    if (home.empty() || inside.empty() || *inside.begin() == "..") return path.string();
    return "~/" + inside.string();
}

std::vector<uint8_t> rgbaFromPremultipliedBgra(std::span<const uint8_t> pixels, int width,
                                               int height, size_t stride) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &pixels[y * stride + static_cast<size_t>(x) * 4];
            uint8_t* out = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            const int a = p[3];
            auto straight = [a](int c) {
                return static_cast<uint8_t>(a == 0 ? 0 : std::min(255, (c * 255 + a / 2) / a));
            };
            out[0] = straight(p[2]);
            out[1] = straight(p[1]);
            out[2] = straight(p[0]);
            out[3] = static_cast<uint8_t>(a);
        }
    }
    return rgba;
}

}  // namespace pellmoor

#include "app/Screenshot.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/OutputFile.h"
#include "platform/Png.h"
#include "text/Printable.h"

namespace pellmoor {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view picturesKey = "XDG_PICTURES_DIR=";
constexpr int lastAttempt = 999;
// A user-dirs file is a few hundred bytes; anything larger is not one.
constexpr size_t largestUserDirs = 64 * 1024;

constexpr auto npos = std::string_view::npos;
// After a "$", what else the shell would expand; inside double quotes, what a backslash
// escapes; outside them, what starts a command or a redirection.
constexpr std::string_view shellParameter = "{(@*#?$!-";
constexpr std::string_view escapedInQuotes = "$`\"\\";
constexpr std::string_view shellOperator = "`;&|<>()";

bool blank(char c) { return c == ' ' || c == '\t'; }
bool nameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string_view withoutBlanks(std::string_view text) {
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    return text;
}

// Expands the "$..." at the start of `text` (which is left after it) onto `out`: $HOME and
// ${HOME} are the home folder, a lone "$" is itself. False for any other variable.
bool expand(std::string_view& text, std::string_view home, std::string& out) {
    text.remove_prefix(1);
    if (text.starts_with("{HOME}")) {
        text.remove_prefix(6);
    } else if (text.starts_with("HOME") && (text.size() == 4 || !nameCharacter(text[4]))) {
        text.remove_prefix(4);
    } else if (text.empty() || !(nameCharacter(text.front()) || shellParameter.find(text.front()) != npos)) {
        out += '$';
        return true;
    } else {
        return false;
    }
    out += home;
    return true;
}

// The shell word at the start of `text` with its quotes removed and $HOME expanded; `text` is
// left after it. None when the word needs more of the shell than that (another variable, a
// command, an unclosed quote, a line continued on the next).
std::optional<std::string> shellWord(std::string_view& text, std::string_view home) {
    std::string word;
    while (!text.empty() && !blank(text.front())) {
        const char c = text.front();
        if (c == '\\') {
            if (text.size() < 2) return std::nullopt;
            word += text[1];
            text.remove_prefix(2);
        } else if (c == '\'') {
            const auto close = text.find('\'', 1);
            if (close == std::string_view::npos) return std::nullopt;
            word += text.substr(1, close - 1);
            text.remove_prefix(close + 1);
        } else if (c == '"') {
            text.remove_prefix(1);
            while (!text.empty() && text.front() != '"') {
                if (text.front() == '\\' && text.size() > 1 && escapedInQuotes.find(text[1]) != npos) {
                    word += text[1];
                    text.remove_prefix(2);
                } else if (text.front() == '$') {
                    if (!expand(text, home, word)) return std::nullopt;
                } else if (text.front() == '`') {
                    return std::nullopt;
                } else {
                    word += text.front();
                    text.remove_prefix(1);
                }
            }
            if (text.empty()) return std::nullopt;
            text.remove_prefix(1);
        } else if (c == '$') {
            if (!expand(text, home, word)) return std::nullopt;
        } else if (shellOperator.find(c) != npos) {
            return std::nullopt;
        } else {
            word += c;
            text.remove_prefix(1);
        }
    }
    return word;
}

// What one line of the file does to the pictures folder.
struct LineEffect {
    bool sets = false;                 // the line assigns it
    std::optional<std::string> value;  // what it assigns; none when the game will not follow it
};

LineEffect picturesLine(std::string_view line, std::string_view home) {
    line = withoutBlanks(line);
    if (line.starts_with("export") && line.size() > 6 && blank(line[6])) line = withoutBlanks(line.substr(6));
    if (!line.starts_with(picturesKey)) return {};
    line.remove_prefix(picturesKey.size());
    std::optional<std::string> value = shellWord(line, home);
    if (!value) return {true, std::nullopt};
    line = withoutBlanks(line);
    // Anything after the value but a comment makes the line a command, which sets nothing here.
    if (!line.empty() && !line.starts_with('#')) return {};
    return {true, std::move(value)};
}

// Creates the folder and those above it. A link to nothing on the way is named for what it
// is: creating through it only says that something exists there.
void createFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (!error) return;
    std::string message = "cannot create " + printable(folder.string()) + ": ";
    for (fs::path up = folder; up.has_relative_path(); up = up.parent_path()) {
        std::error_code ignored;
        if (fs::is_symlink(fs::symlink_status(up, ignored)) && !fs::exists(up, ignored)) {
            throw std::runtime_error(message + printable(up.string()) + " is a link to nothing");
        }
    }
    throw std::runtime_error(message + error.message());
}

}  // namespace

std::optional<fs::path> picturesFromUserDirs(std::string_view userDirs, const fs::path& home) {
    std::optional<fs::path> found;
    while (!userDirs.empty()) {
        const auto end = userDirs.find('\n');
        std::string_view line = userDirs.substr(0, end);
        userDirs = end == std::string_view::npos ? std::string_view() : userDirs.substr(end + 1);
        // A file saved with Windows line ends still means what it says.
        if (line.ends_with('\r')) line.remove_suffix(1);
        const LineEffect effect = picturesLine(line, home.string());
        if (!effect.sets) continue;
        // A later line wins, as when the shell reads the file. A relative or empty value is no
        // folder the game can find again, whatever the current directory is.
        const auto& value = effect.value;
        found = value && value->starts_with('/') ? std::optional<fs::path>(*value) : std::nullopt;
    }
    return found;
}

fs::path screenshotFolder(const fs::path& configHome, const fs::path& home) {
    const FileContents userDirs = readRegularFile(configHome / "user-dirs.dirs", largestUserDirs);
    const auto pictures = userDirs.bytes ? picturesFromUserDirs(*userDirs.bytes, home) : std::nullopt;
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
    createFolder(folder);
    const auto failed = [&folder](std::string_view reason) {
        return std::runtime_error("cannot write into " + printable(folder.string()) + ": " + std::string(reason));
    };
    // Written whole where nobody can see or replace it, then given the first free name.
    TemporaryFile picture(folder);
    const auto encode = [&](FILE* file) { return encodePng(file, width, height, rgba); };
    if (auto reason = picture.write(encode, std::nullopt)) throw failed(*reason);
    for (int attempt = 1; attempt <= lastAttempt; ++attempt) {
        const fs::path path = folder / screenshotName(local, attempt);
        const int error = picture.placeNew(path);
        if (error == 0) return path;
        if (error != EEXIST) throw failed(std::strerror(error));
    }
    throw failed("no free name");
}

std::string shownPath(const fs::path& path, const fs::path& home) {
    const fs::path inside = path.lexically_relative(home);
    if (home.empty() || inside.empty() || *inside.begin() == "..") return printable(path.string());
    return printable("~/" + inside.string());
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

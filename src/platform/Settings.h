#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pellmoor {

// The small key file that keeps the player's choices from one launch to the next, each under
// its own key in the game's group; other groups, keys and comments in it are kept as they are:
//   [Pellmoor]
//   pellmoorLanguage=uk
// This reads and writes raw values only; what the keys are and what a value means is the
// game's own business.
class Settings {
public:
    explicit Settings(std::filesystem::path file) : file_(std::move(file)) {}
    // $XDG_CONFIG_HOME/pellmoor/settings.ini (~/.config/... when unset).
    static Settings standard();

    const std::filesystem::path& file() const { return file_; }

    // The value of `key` in the [Pellmoor] group as written, or none when the file is
    // missing, unreadable, not a key file, or lacks the key.
    std::optional<std::string> value(std::string_view key) const;

    // Stores `raw` under `key` in the [Pellmoor] group, keeping every other group, key and
    // comment and the file's permissions. The file is replaced in one step, so a crash never
    // leaves half a file; a symbolic link's target is what gets replaced. A file that exists
    // but cannot be read or is not a key file (a byte-order mark is fine) is never written
    // over, and a path that is not a regular file is refused. No other file is touched. Two
    // games storing at once take turns, so neither loses the other's value.
    // Returns the reason, naming the path, in one line when nothing was stored.
    std::optional<std::string> store(std::string_view key, std::string_view raw) const;

private:
    std::filesystem::path file_;
};

}  // namespace pellmoor

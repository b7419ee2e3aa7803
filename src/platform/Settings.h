#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pellmoor {

// The player's one remembered choice, the language, in a small key file:
//   [Pellmoor]
//   pellmoorLanguage=uk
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
    // over, and a path that is not a regular file is refused. No other file is touched.
    // Returns the reason, naming the path, in one line when nothing was stored.
    std::optional<std::string> store(std::string_view key, std::string_view raw) const;

    // The stored language value as written, or none when the file is missing, unreadable,
    // not a key file, or lacks the key. The caller decides what a value means.
    std::optional<std::string> language() const;

    // Stores the language value (see `store`).
    std::optional<std::string> storeLanguage(std::string_view raw) const;

private:
    std::filesystem::path file_;
};

}  // namespace pellmoor

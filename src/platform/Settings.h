#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pellmoor {

// The player's remembered choices in a small key file:
//   [Pellmoor]
//   pellmoorLanguage=uk
class Settings {
public:
    explicit Settings(std::filesystem::path file) : file_(std::move(file)) {}
    // $XDG_CONFIG_HOME/pellmoor/settings.ini (~/.config/... when unset).
    static Settings standard();

    const std::filesystem::path& file() const { return file_; }

    // A stored value as written, or none when the file is missing, unreadable, not a key
    // file, or lacks the key.
    std::optional<std::string> value(std::string_view key) const;
    // Stores a value, keeping anything else the file holds, replacing the file in one step.
    // The reason when it cannot be written.
    std::optional<std::string> store(std::string_view key, std::string_view raw) const;

    // The stored language value as written, or none when the file is missing, unreadable,
    // not a key file, or lacks the key. The caller decides what a value means.
    std::optional<std::string> language() const;

    // Stores the value, keeping anything else the file holds. The file is replaced in one
    // step, so a crash never leaves half a file. The reason when it cannot be written.
    std::optional<std::string> storeLanguage(std::string_view raw) const;

private:
    std::filesystem::path file_;
};

}  // namespace pellmoor

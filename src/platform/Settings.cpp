#include "platform/Settings.h"

#include <glib.h>

#include <cerrno>
#include <memory>

namespace pellmoor {

namespace {

constexpr const char* group = "Pellmoor";
constexpr const char* languageKey = "pellmoorLanguage";

struct KeyFileDeleter {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using KeyFile = std::unique_ptr<GKeyFile, KeyFileDeleter>;

// The file's contents, or none when it cannot be read as a key file.
std::optional<KeyFile> load(const std::filesystem::path& path) {
    KeyFile file(g_key_file_new());
    if (!g_key_file_load_from_file(file.get(), path.c_str(), G_KEY_FILE_KEEP_COMMENTS, nullptr)) {
        return std::nullopt;
    }
    return file;
}

std::string takeMessage(GError* error) {
    std::string message = error ? error->message : "unknown error";
    g_clear_error(&error);
    return message;
}

}  // namespace

Settings Settings::standard() {
    return Settings(std::filesystem::path(g_get_user_config_dir()) / "pellmoor" / "settings.ini");
}

std::optional<std::string> Settings::language() const { return value(languageKey); }

std::optional<std::string> Settings::storeLanguage(std::string_view raw) const {
    return store(languageKey, raw);
}

std::optional<std::string> Settings::value(std::string_view key) const {
    const auto file = load(file_);
    if (!file) return std::nullopt;
    gchar* value = g_key_file_get_string(file->get(), group, std::string(key).c_str(), nullptr);
    if (!value) return std::nullopt;
    std::string result(value);
    g_free(value);
    return result;
}

std::optional<std::string> Settings::store(std::string_view key, std::string_view raw) const {
    // A garbled file is replaced by a fresh one rather than kept.
    KeyFile file = load(file_).value_or(KeyFile(g_key_file_new()));
    g_key_file_set_string(file.get(), group, std::string(key).c_str(), std::string(raw).c_str());
    const std::string directory = file_.parent_path().string();
    if (!directory.empty() && g_mkdir_with_parents(directory.c_str(), 0700) != 0) {
        return "cannot create " + directory + ": " + g_strerror(errno);
    }
    GError* error = nullptr;
    // Written to a temporary file and renamed over the old one.
    if (!g_key_file_save_to_file(file.get(), file_.c_str(), &error)) return takeMessage(error);
    return std::nullopt;
}

}  // namespace pellmoor

#include "platform/Settings.h"

#include <glib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/OutputFile.h"

namespace pellmoor {

namespace {

constexpr const char* group = "Pellmoor";
constexpr const char* languageKey = "pellmoorLanguage";

struct KeyFileDeleter {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using KeyFile = std::unique_ptr<GKeyFile, KeyFileDeleter>;

struct Loaded {
    KeyFile file;
    // Set when the file is there but its bytes could not be read at all.
    std::optional<std::string> unreadable;
};

// The file's contents; a missing or garbled file loads as an empty one.
Loaded load(const std::filesystem::path& path) {
    Loaded loaded{KeyFile(g_key_file_new()), std::nullopt};
    GError* error = nullptr;
    if (g_key_file_load_from_file(loaded.file.get(), path.c_str(),
                                  GKeyFileFlags(G_KEY_FILE_KEEP_COMMENTS | G_KEY_FILE_KEEP_TRANSLATIONS),
                                  &error)) {
        return loaded;
    }
    const bool missing = g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT);
    if (error->domain == G_FILE_ERROR && !missing) {
        loaded.unreadable = error->message;
    }
    g_clear_error(&error);
    loaded.file.reset(g_key_file_new());
    return loaded;
}

std::string cannot(const char* what, const std::filesystem::path& path, std::string_view reason) {
    std::string message = "cannot ";
    message += what;
    message += ' ';
    message += path.string();
    message += ": ";
    message += reason;
    return message;
}

}  // namespace

Settings Settings::standard() {
    return Settings(std::filesystem::path(g_get_user_config_dir()) / "pellmoor" / "settings.ini");
}

std::optional<std::string> Settings::value(std::string_view key) const {
    // A FIFO or device is never opened: reading it could wait forever.
    if (OutputFile(file_, false).refused()) return std::nullopt;
    const Loaded loaded = load(file_);
    gchar* value = g_key_file_get_string(loaded.file.get(), group, std::string(key).c_str(), nullptr);
    if (!value) return std::nullopt;
    std::string result(value);
    g_free(value);
    return result;
}

std::optional<std::string> Settings::store(std::string_view key, std::string_view raw) const {
    const std::string directory = file_.parent_path().string();
    if (!directory.empty() && g_mkdir_with_parents(directory.c_str(), 0700) != 0) {
        return cannot("create", directory, g_strerror(errno));
    }
    const OutputFile output(file_, false);
    if (output.refused()) return cannot("write", file_, *output.refused());
    // A garbled file is replaced by a fresh one; a file that cannot be read is left alone,
    // since whatever it holds would be lost.
    const Loaded loaded = output.exists() ? load(output.destination()) : Loaded{KeyFile(g_key_file_new()), {}};
    if (loaded.unreadable) return cannot("read", file_, *loaded.unreadable);
    g_key_file_set_string(loaded.file.get(), group, std::string(key).c_str(), std::string(raw).c_str());
    gsize length = 0;
    gchar* data = g_key_file_to_data(loaded.file.get(), &length, nullptr);
    const auto reason = output.write([&](FILE* file) -> std::optional<std::string> {
        if (std::fwrite(data, 1, length, file) != length) return g_strerror(errno);
        return std::nullopt;
    });
    g_free(data);
    if (reason) return cannot("write", file_, *reason);
    return std::nullopt;
}

std::optional<std::string> Settings::language() const { return value(languageKey); }

std::optional<std::string> Settings::storeLanguage(std::string_view raw) const {
    return store(languageKey, raw);
}

}  // namespace pellmoor

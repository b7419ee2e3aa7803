#include "platform/Settings.h"

#include <glib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/OutputFile.h"
#include "text/Printable.h"

namespace pellmoor {

namespace {

constexpr const char* group = "Pellmoor";

struct KeyFileDeleter {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using KeyFile = std::unique_ptr<GKeyFile, KeyFileDeleter>;

// Larger than any settings file the game writes by far; anything bigger is not one.
constexpr size_t largestFile = 1 << 20;
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

struct Loaded {
    KeyFile file;
    // Set when the file is there but its contents cannot be used: it could not be read, or it
    // is not a key file. Such a file is never written over, since whatever it holds would be lost.
    std::optional<std::string> unusable = std::nullopt;
    // The file began with a byte-order mark, which a store keeps.
    bool marked = false;
};

// The file's contents; a missing file loads as an empty one.
Loaded load(const std::filesystem::path& path) {
    Loaded loaded{KeyFile(g_key_file_new())};
    FileContents contents = readRegularFile(path, largestFile);
    if (!contents.bytes) {
        if (!contents.missing) loaded.unusable = contents.reason;
        return loaded;
    }
    std::string_view text = *contents.bytes;
    // Editors may start a UTF-8 file with a byte-order mark.
    loaded.marked = text.starts_with(byteOrderMark);
    if (loaded.marked) text.remove_prefix(byteOrderMark.size());
    // The key file reader cuts a line at a NUL: what it reads may be used, but writing it back
    // would lose the rest of that line.
    if (text.find('\0') != std::string_view::npos) loaded.unusable = "it holds a NUL byte";
    if (!g_key_file_load_from_data(loaded.file.get(), text.data(), text.size(),
                                   GKeyFileFlags(G_KEY_FILE_KEEP_COMMENTS | G_KEY_FILE_KEEP_TRANSLATIONS),
                                   nullptr)) {
        loaded.unusable = "it is not a settings file the game can read";
        loaded.file.reset(g_key_file_new());
    }
    return loaded;
}

std::string cannot(const char* what, const std::filesystem::path& path, std::string_view reason) {
    std::string message = "cannot ";
    message += what;
    message += ' ';
    message += printable(path.string());
    message += ": ";
    message += reason;
    return message;
}

}  // namespace

Settings Settings::standard() {
    return Settings(std::filesystem::path(g_get_user_config_dir()) / "pellmoor" / "settings.ini");
}

std::optional<std::string> Settings::value(std::string_view key) const {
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
    if (key.find('\0') != std::string_view::npos || raw.find('\0') != std::string_view::npos) {
        return cannot("write", file_, "a setting cannot hold a NUL byte");
    }
    // Another game may store into the same file at the same moment; the read, change and
    // replace below happen under the folder's lock so neither loses the other's choice.
    const FolderLock lock(directory.empty() ? "." : directory);
    const OutputFile output(file_);
    if (output.refused()) return cannot("write", file_, *output.refused());
    const Loaded loaded = output.exists() ? load(output.destination()) : Loaded{KeyFile(g_key_file_new())};
    if (loaded.unusable) return cannot("use", file_, *loaded.unusable + "; it is left as it is");
    g_key_file_set_string(loaded.file.get(), group, std::string(key).c_str(), std::string(raw).c_str());
    gsize length = 0;
    gchar* data = g_key_file_to_data(loaded.file.get(), &length, nullptr);
    const auto reason = output.write([&](FILE* file) -> std::optional<std::string> {
        const std::string_view mark = byteOrderMark;
        if ((loaded.marked && std::fwrite(mark.data(), 1, mark.size(), file) != mark.size()) ||
            std::fwrite(data, 1, length, file) != length) {
            return g_strerror(errno);
        }
        return std::nullopt;
    });
    g_free(data);
    if (reason) return cannot("write", file_, *reason);
    return std::nullopt;
}

}  // namespace pellmoor

#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace pellmoor {

// Fills a file through stdio; returns the reason in words when it fails.
using FileFiller = std::function<std::optional<std::string>(FILE*)>;

// A new file in a folder that no other file can be mistaken for. Where the file system allows,
// it has no name at all until it is published; elsewhere it gets a hidden name of the game's own
// (".pellmoor-unfinished-" and random letters), created exclusively and never through a link.
// Only this object ever removes it: when it is destroyed unpublished.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& folder);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // The errno of a failed creation, or 0.
    int error() const { return error_; }

    // Fills the file, gives it `mode` (or the usual one for new files) and syncs it to disk.
    std::optional<std::string> write(const FileFiller& fill, std::optional<mode_t> mode) const;

    // Puts the file at `destination`, replacing whatever is there. 0 or the errno.
    int replace(const std::filesystem::path& destination);
    // Puts the file at `destination` only if nothing there has that name, not even a link:
    // EEXIST then. 0 or the errno.
    int placeNew(const std::filesystem::path& destination);

private:
    int nameIt();
    std::string descriptorPath() const;

    std::filesystem::path folder_;
    std::filesystem::path name_;  // empty while the file has no name
    int fd_ = -1;
    int error_ = 0;
};

// A file that is written whole or not at all. The bytes go to a temporary file in the folder of
// the real destination, which then replaces it in one rename. The destination is the path, or
// the regular file a symbolic link at the path leads to; an existing path that is anything else
// (directory, FIFO, device, socket, a link to nothing) is refused. A replaced file keeps its
// permissions. No other file in the folder is ever touched. Reasons are words, never an
// exception's raw text.
class OutputFile {
public:
    explicit OutputFile(std::filesystem::path path);

    // Why nothing may be written here, or none.
    const std::optional<std::string>& refused() const { return refused_; }
    // Where the bytes land: the path itself or its link's target.
    const std::filesystem::path& destination() const { return destination_; }
    // A regular file is there already.
    bool exists() const { return mode_.has_value(); }

    // Fills a temporary file with `fill` and puts it in place. The reason when nothing was
    // replaced.
    std::optional<std::string> write(const FileFiller& fill) const;

private:
    std::filesystem::path destination_;
    std::optional<mode_t> mode_;
    std::optional<std::string> refused_;
};

// An advisory lock on a folder, held while this lives, so that two games changing the same file
// there take turns: each reads, changes and replaces it with the other's change already in.
// The wait is bounded: a game that holds the lock for long (stopped in a debugger, say) costs the
// other at most `patience` (a store takes milliseconds, even on a busy disk), after which it goes on without the lock rather than hang.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder,
                        std::chrono::milliseconds patience = std::chrono::seconds(3));
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

// What reading a small file of the player's gave: its bytes, or why there are none.
struct FileContents {
    std::optional<std::string> bytes;
    std::string reason;
    bool missing = false;  // nothing at all is at the path
};

// The bytes of the regular file at `path` (a link is followed) when it holds at most `limit`
// bytes. A FIFO, device, socket or directory is never read and never waited on.
FileContents readRegularFile(const std::filesystem::path& path, size_t limit);

}  // namespace pellmoor

#include "platform/OutputFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <utility>

namespace pellmoor {

namespace fs = std::filesystem;

namespace {

// Temporary files that did get a name carry this prefix, which no file of the player's has.
constexpr const char* temporaryPrefix = ".pellmoor-unfinished-";
// Tries at a free random name before giving up; a clash is already one in 10^18.
constexpr int namingAttempts = 16;

std::string reasonOf(int error) { return std::strerror(error); }

std::optional<std::string> kindRefused(mode_t mode) {
    if (S_ISREG(mode)) return std::nullopt;
    if (S_ISDIR(mode)) return reasonOf(EISDIR);
    if (S_ISFIFO(mode)) return "it is a FIFO, not a regular file";
    if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file";
    return "it is not a regular file";
}

// New files get the usual permissions (0666 less the umask), not the private ones of a
// temporary file.
mode_t publicMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

fs::path temporaryName(const fs::path& folder) {
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::uniform_int_distribution<size_t> pick(0, sizeof letters - 2);
    std::string name = temporaryPrefix;
    for (int i = 0; i < 12; ++i) name += letters[pick(random)];
    return folder / name;
}

fs::path folderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

// An unnamed file can be given a name only through /proc; without it the file would be lost.
bool canNameUnnamedFiles() { return ::access("/proc/self/fd", X_OK) == 0; }

}  // namespace

TemporaryFile::TemporaryFile(const fs::path& folder) : folder_(folder.empty() ? fs::path(".") : folder) {
    if (canNameUnnamedFiles()) {
        fd_ = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd_ >= 0) return;
        // Any other error would hit a named file in the same folder just as well.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            error_ = errno;
            return;
        }
    }
    for (int attempt = 0; attempt < namingAttempts; ++attempt) {
        const fs::path name = temporaryName(folder_);
        fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ >= 0) {
            name_ = name;
            return;
        }
        if (errno != EEXIST) break;
    }
    error_ = errno;
}

TemporaryFile::~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!name_.empty()) ::unlink(name_.c_str());
}

std::string TemporaryFile::descriptorPath() const { return "/proc/self/fd/" + std::to_string(fd_); }

std::optional<std::string> TemporaryFile::write(const FileFiller& fill, std::optional<mode_t> mode) const {
    if (error_ != 0) return reasonOf(error_);
    // The stream gets a descriptor of its own: an unnamed file lives only while ours is open.
    const int streamFd = ::dup(fd_);
    FILE* file = streamFd < 0 ? nullptr : ::fdopen(streamFd, "wb");
    if (file == nullptr) {
        const int error = errno;
        if (streamFd >= 0) ::close(streamFd);
        return reasonOf(error);
    }
    std::optional<std::string> reason = fill(file);
    if (!reason && (std::fflush(file) != 0 || ::fchmod(fd_, mode.value_or(publicMode())) != 0 ||
                    ::fsync(fd_) != 0)) {
        reason = reasonOf(errno);
    }
    if (std::fclose(file) != 0 && !reason) reason = reasonOf(errno);
    return reason;
}

// Gives an unnamed file a temporary name of its own, so that it can replace another in one rename.
int TemporaryFile::nameIt() {
    if (error_ != 0) return error_;
    if (!name_.empty()) return 0;
    for (int attempt = 0; attempt < namingAttempts; ++attempt) {
        const fs::path name = temporaryName(folder_);
        if (::linkat(AT_FDCWD, descriptorPath().c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            name_ = name;
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

int TemporaryFile::replace(const fs::path& destination) {
    if (const int error = nameIt()) return error;
    if (::rename(name_.c_str(), destination.c_str()) != 0) return errno;
    name_.clear();
    return 0;
}

int TemporaryFile::placeNew(const fs::path& destination) {
    if (error_ != 0) return error_;
    if (name_.empty()) {
        // Linking never replaces: it fails when anything, a link included, has the name.
        const int linked =
            ::linkat(AT_FDCWD, descriptorPath().c_str(), AT_FDCWD, destination.c_str(), AT_SYMLINK_FOLLOW);
        return linked == 0 ? 0 : errno;
    }
    if (::renameat2(AT_FDCWD, name_.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0) {
        name_.clear();
        return 0;
    }
    if (errno != EINVAL) return errno;
    // A file system without that kind of rename: a hard link also fails when the name is taken.
    if (::link(name_.c_str(), destination.c_str()) != 0) return errno;
    ::unlink(name_.c_str());
    name_.clear();
    return 0;
}

OutputFile::OutputFile(fs::path path) : destination_(std::move(path)) {
    struct stat info {};
    if (::lstat(destination_.c_str(), &info) != 0) {
        if (errno != ENOENT) refused_ = reasonOf(errno);
        return;
    }
    if (S_ISLNK(info.st_mode)) {
        char* target = ::realpath(destination_.c_str(), nullptr);
        if (target == nullptr) {
            refused_ = errno == ENOENT ? "it is a link to nothing" : reasonOf(errno);
            return;
        }
        destination_ = target;
        std::free(target);
        if (::stat(destination_.c_str(), &info) != 0) {
            refused_ = reasonOf(errno);
            return;
        }
    }
    refused_ = kindRefused(info.st_mode);
    if (!refused_) mode_ = info.st_mode & 07777;
}

std::optional<std::string> OutputFile::write(const FileFiller& fill) const {
    if (refused_) return refused_;
    TemporaryFile temporary(folderOf(destination_));
    if (auto reason = temporary.write(fill, mode_)) return reason;
    if (const int error = temporary.replace(destination_)) return reasonOf(error);
    return std::nullopt;
}

FileContents readRegularFile(const fs::path& path, size_t limit) {
    FileContents contents;
    // Looked at before opening: opening a FIFO or a device can wait or have effects.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        contents.missing = errno == ENOENT;
        contents.reason = reasonOf(errno);
        return contents;
    }
    if (const auto refused = kindRefused(info.st_mode)) {
        contents.reason = *refused;
        return contents;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        contents.reason = reasonOf(errno);
        return contents;
    }
    // Asked again of what was opened, in case the path changed in between.
    const bool statted = ::fstat(fd, &info) == 0;
    if (const auto refused = statted ? kindRefused(info.st_mode) : std::optional(reasonOf(errno))) {
        ::close(fd);
        contents.reason = *refused;
        return contents;
    }
    std::string bytes;
    char buffer[16384];
    ssize_t got = 0;
    while (bytes.size() <= limit && (got = ::read(fd, buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, static_cast<size_t>(got));
    }
    const int error = errno;
    ::close(fd);
    if (got < 0) {
        contents.reason = reasonOf(error);
    } else if (bytes.size() > limit) {
        contents.reason = "it is larger than " + std::to_string(limit / 1024) + " KiB";
    } else {
        contents.bytes = std::move(bytes);
    }
    return contents;
}

FolderLock::FolderLock(const fs::path& folder, std::chrono::milliseconds patience) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!(held_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0) && errno == EWOULDBLOCK &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

FolderLock::~FolderLock() {
    // Closing the folder lets the lock go.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace pellmoor

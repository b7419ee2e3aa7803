#include "platform/OutputFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace pellmoor {

namespace {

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

}  // namespace

OutputFile::OutputFile(std::filesystem::path path, bool hidden)
    : destination_(std::move(path)), hidden_(hidden) {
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

std::string OutputFile::temporaryPrefix() const {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about "." + std::string.
    std::string prefix = hidden_ ? "." : "";
    prefix += destination_.filename().string();
    prefix += '.';
    return prefix;
}

std::optional<std::string> OutputFile::write(
    const std::function<std::optional<std::string>(FILE*)>& fill) const {
    if (refused_) return refused_;
    const auto folder =
        destination_.has_parent_path() ? destination_.parent_path() : std::filesystem::path(".");
    std::string temporary = (folder / (temporaryPrefix() + "XXXXXX")).string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return reasonOf(errno);
    FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return reasonOf(error);
    }
    std::optional<std::string> reason = fill(file);
    if (!reason && (std::fflush(file) != 0 || ::fchmod(fd, mode_.value_or(publicMode())) != 0 ||
                    ::fsync(fd) != 0)) {
        reason = reasonOf(errno);
    }
    if (std::fclose(file) != 0 && !reason) reason = reasonOf(errno);
    if (!reason && ::rename(temporary.c_str(), destination_.c_str()) != 0) reason = reasonOf(errno);
    if (reason) {
        ::unlink(temporary.c_str());
        return reason;
    }
    clearLeftovers();
    return std::nullopt;
}

// Removes regular files named like our temporary files ("name." or ".name." and six letters or
// digits) from the destination's folder.
void OutputFile::clearLeftovers() const {
    const auto folder =
        destination_.has_parent_path() ? destination_.parent_path() : std::filesystem::path(".");
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const std::string prefix = temporaryPrefix();
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) continue;
        bool generated = true;
        for (char c : name.substr(prefix.size())) generated = generated && std::isalnum(static_cast<unsigned char>(c));
        struct stat info {};
        if (!generated || ::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode)) {
            continue;
        }
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

}  // namespace pellmoor

/*
 * Reads, replaces and sets aside one file, and takes a lock beside it. KeptFile holds only a path,
 * so nothing is cached between calls, and failures come back as a reason in text. KeepingClaim's
 * open descriptor is the claim itself; neither class consults the other, so the caller has to ask
 * held() before writing.
 */
#include "platform/KeptFile.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "text/Printable.h"

namespace pellmoor {

namespace fs = std::filesystem;

namespace {

// Far more than a kept valley of twelve hares and every cell explored takes.
constexpr size_t largestFile = 64 * 1024;
// Names tried beside the file before giving up on moving it aside.
constexpr int asideNames = 100;

std::string cannot(const char* what, const fs::path& path, std::string_view reason) {
    return "cannot " + std::string(what) + ' ' + printable(path.string()) + ": " + std::string(reason);
}

// For "valley.ini", attempt 1 gives "valley.ini.unusable" and attempt 2 "valley.ini.unusable-2".
fs::path asideName(const fs::path& file, int attempt) {
    std::string name = file.filename().string() + ".unusable";
    if (attempt > 1) name += '-' + std::to_string(attempt);
    return file.parent_path() / name;
}

}  // namespace

KeptFile::KeptFile(fs::path file) : file_(std::move(file)) {}

KeptFile KeptFile::standard() { return KeptFile(fs::path(g_get_user_data_dir()) / "pellmoor" / "valley.ini"); }

FileContents KeptFile::read() const { return readRegularFile(file_, largestFile); }

std::optional<std::string> KeptFile::write(std::string_view bytes) const {
    const std::string directory = file_.parent_path().string();
    if (!directory.empty() && g_mkdir_with_parents(directory.c_str(), 0700) != 0) {
        return cannot("create", directory, g_strerror(errno));
    }
    const OutputFile output(file_);
    const auto reason = output.write([bytes](FILE* file) -> std::optional<std::string> {
        if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) return std::strerror(errno);
        return std::nullopt;
    });
    if (reason) return cannot("write", file_, *reason);
    return std::nullopt;
}

KeptFile::Aside KeptFile::moveAside() const {
    for (int attempt = 1; attempt <= asideNames; ++attempt) {
        const fs::path aside = asideName(file_, attempt);
        // RENAME_NOREPLACE joins the test for a free name and the move in one step, so a file
        // appearing meanwhile is not overwritten. Only a taken name leads to the next attempt.
        if (::renameat2(AT_FDCWD, file_.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return {aside, {}};
        if (errno != EEXIST) return {std::nullopt, cannot("move aside", file_, std::strerror(errno))};
    }
    return {std::nullopt, cannot("move aside", file_, "every name beside it is taken")};
}

KeepingClaim::KeepingClaim(const fs::path& file) {
    const fs::path lock = file.parent_path() / (file.filename().string() + ".lock");
    if (g_mkdir_with_parents(file.parent_path().c_str(), 0700) != 0) return;
    // O_NOFOLLOW refuses a symbolic link, O_NONBLOCK avoids waiting on a FIFO, and O_CLOEXEC keeps
    // a started program from inheriting the descriptor and with it the lock.
    fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

KeepingClaim::~KeepingClaim() {
    // Closing drops the lock; the lock file itself stays on disk.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace pellmoor

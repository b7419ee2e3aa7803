/*
 * Finds the resource bundle directory and reads files out of it. readResource gets its path from
 * resourcePath, which builds on resourceBundle, and that relies on a static filled by the first
 * lookup through findBundle. A failed lookup is remembered as well, so setting the environment
 * variable later in the run changes nothing.
 */
#include "platform/Resources.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace pellmoor {

namespace {

bool holdsBundle(const std::filesystem::path& dir) {
    // With an error code, a folder that cannot be examined counts as having no bundle instead of
    // throwing.
    std::error_code ignored;
    return std::filesystem::is_directory(dir / bundleName, ignored);
}

std::filesystem::path executableDir() {
    std::error_code error;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // An empty result makes findBundle skip both places derived from the executable.
    return error ? std::filesystem::path() : exe.parent_path();
}

// Looked up once for the whole run; an empty path records that nothing was found.
const std::filesystem::path& locatedBundle() {
    static const std::filesystem::path bundle = [] {
        const auto found = findBundle(std::getenv("PELLMOOR_RESOURCES"), executableDir());
        std::error_code ignored;
        // Made absolute so that a later change of working directory cannot redirect a relative
        // override: "assets" set while in /opt/game stays /opt/game/assets.
        return found ? std::filesystem::absolute(*found, ignored) : std::filesystem::path();
    }();
    return bundle;
}

}  // namespace

std::optional<std::filesystem::path> findBundle(const char* overrideDir,
                                                const std::filesystem::path& executableDir) {
    std::vector<std::filesystem::path> candidates;
    // An empty override is skipped, as joining the bundle name to it would search the working
    // directory.
    if (overrideDir != nullptr && *overrideDir != '\0') candidates.emplace_back(overrideDir);
    if (!executableDir.empty()) {
        candidates.push_back(executableDir);
        candidates.push_back(executableDir / ".." / "share" / "pellmoor");
    }
    for (const auto& dir : candidates) {
        if (holdsBundle(dir)) return dir / bundleName;
    }
    return std::nullopt;
}

const std::filesystem::path& resourceBundle() {
    const auto& bundle = locatedBundle();
    if (bundle.empty()) throw std::runtime_error("unable to find bundle named Pellmoor_Pellmoor");
    return bundle;
}

std::filesystem::path resourcePath(std::string_view name) {
    return resourceBundle() / name;
}

std::string readResource(std::string_view name) {
    const auto path = resourcePath(name);
    const auto fail = [&path](int error) {
        return std::runtime_error("cannot read " + path.string() + ": " + std::strerror(error));
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw fail(errno);
    std::string content;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        // A signal interrupted the read before it delivered anything, so trying again loses no
        // bytes.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // Saved first because close may overwrite errno.
            const int error = errno;
            ::close(fd);
            throw fail(error);
        }
        if (got == 0) break;
        content.append(chunk, static_cast<size_t>(got));
    }
    ::close(fd);
    return content;
}

}  // namespace pellmoor

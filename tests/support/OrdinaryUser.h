#pragma once
// Runs a test's body as an ordinary user, in a child process when the tests run as root.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

namespace pellmoor {

// Runs `body` as an ordinary user: root reads any file whatever its mode.
template <class Body>
std::optional<std::string> asOrdinaryUser(const std::filesystem::path& folder, Body body) {
    if (::geteuid() != 0) return body();
    std::filesystem::permissions(folder, std::filesystem::perms::all);
    int channel[2];
    if (::pipe(channel) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        const std::string reason = body().value_or("");
        const bool sent = ::write(channel[1], reason.data(), reason.size()) == static_cast<ssize_t>(reason.size());
        ::_exit(sent ? 0 : 3);
    }
    ::close(channel[1]);
    std::string reason;
    char buffer[512];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) reason.append(buffer, static_cast<size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return reason.empty() ? std::nullopt : std::optional(reason);
}

}  // namespace pellmoor

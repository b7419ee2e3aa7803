#pragma once
// Runs the game's programs as a user would: a separate process started from the build
// directory, with its standard output and error captured.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/Files.h"
#include "support/TempDir.h"

extern char** environ;

namespace pellmoor {

// The build directory: CTest names it; run by hand, the test program sits in it.
inline std::filesystem::path buildDir() {
    const char* dir = std::getenv("PELLMOOR_BUILD_DIR");
    return dir != nullptr ? std::filesystem::path(dir)
                          : std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

struct Outcome {
    int status = -1;  // the exit status, or -1 when the process did not exit normally
    std::string out;
    std::string err;
};

// Runs `program` with `arguments`; $PELLMOOR_RESOURCES is removed from the environment unless
// `resources` gives it a value.
inline Outcome run(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   std::optional<std::string> resources = std::nullopt) {
    TempDir capture;
    const auto outPath = capture / "stdout";
    const auto errPath = capture / "stderr";

    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!std::string_view(*entry).starts_with("PELLMOOR_RESOURCES=")) environment.push_back(*entry);
    }
    if (resources) environment.push_back("PELLMOOR_RESOURCES=" + *resources);
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    std::vector<std::string> args = {program.string()};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    Outcome outcome;
    if (spawned != 0) return outcome;
    int status = 0;
    waitpid(pid, &status, 0);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = readFile(outPath);
    outcome.err = readFile(errPath);
    return outcome;
}

}  // namespace pellmoor

/*
 * Exercises KeptFile and KeepingClaim on a real folder. The fixture gives each test a fresh
 * TempDir and a KeptFile whose folder does not exist yet; tests plant content with put, act
 * through KeptFile, then inspect the disk with contentsOf and names. Bodies that change limits or
 * environment variables run through inChild, so the change ends with the forked process.
 */
#include "platform/KeptFile.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "support/OrdinaryUser.h"
#include "support/TempDir.h"

namespace pellmoor {
namespace {

namespace fs = std::filesystem;

struct KeptFileFixture : testing::Test {
    TempDir temp;
    // These three are initialised in the order they are declared, each from the one before, so the
    // order must stay.
    const fs::path folder = temp / "pellmoor";
    const fs::path path = folder / "valley.ini";
    const KeptFile kept{path};

    // Goes round KeptFile, so it makes the folder itself, and it truncates a file that is already
    // there.
    void put(const fs::path& at, const std::string& contents) const {
        fs::create_directories(at.parent_path());
        std::ofstream(at, std::ios::binary) << contents;
    }
    static std::string contentsOf(const fs::path& at) {
        std::ifstream in(at, std::ios::binary);
        // Reads up to end of file, so NUL and newline bytes survive. A file that cannot be opened
        // comes back as an empty string.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::set<std::string> names() const {
        std::set<std::string> out;
        for (const auto& entry : fs::directory_iterator(folder)) out.insert(entry.path().filename().string());
        return out;
    }
};

// Runs `body` in a child process and says whether it returned true.
bool inChild(const std::function<bool()>& body) {
    const pid_t child = ::fork();
    // _exit skips the exit handlers and the flushing of copied output buffers, so the child does
    // not repeat the test runner's output. Only the exit status gets back, which is why bodies
    // return a bool instead of using EXPECT.
    if (child == 0) ::_exit(body() ? 0 : 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal has not exited normally and counts as false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(KeptFileFixture, WritesCreateTheFolderAndReplaceTheFileWhole) {
    EXPECT_TRUE(kept.read().missing);
    EXPECT_EQ(kept.write("first\n"), std::nullopt);
    EXPECT_EQ(kept.write("second\n"), std::nullopt);
    const FileContents read = kept.read();
    ASSERT_TRUE(read.bytes) << read.reason;
    EXPECT_EQ(*read.bytes, "second\n");
    // The set must match exactly, so a temporary file left beside valley.ini would fail the test.
    EXPECT_EQ(names(), std::set<std::string>{"valley.ini"});
}

// Whatever is at the path and cannot be used is read without waiting, then moved aside whole
// under a name that says so, and a new valley can be written in its place.
TEST_F(KeptFileFixture, AnUnusableFileIsMovedAsideNeverDestroyed) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        fs::file_type type;
        // Whether read() hands over bytes. Garbled and empty files do, because making sense of the
        // contents is not part of reading.
        bool readable;
    } cases[] = {
        {"garbled", [this](const fs::path& p) { put(p, "garbled\x01"); }, fs::file_type::regular, true},
        {"empty", [this](const fs::path& p) { put(p, ""); }, fs::file_type::regular, true},
        {"directory", [](const fs::path& p) { fs::create_directories(p / "inner"); }, fs::file_type::directory, false},
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, fs::file_type::fifo, false},
        {"link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, fs::file_type::symlink,
         false},
        {"1 GB", [](const fs::path& p) {
             // The temporary stream closes at the end of this statement, so the file exists when
             // resize_file extends it from one byte to 1,073,741,824.
             std::ofstream(p) << "x";
             fs::resize_file(p, uintmax_t{1} << 30);
         }, fs::file_type::regular, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Also clears the previous case's valley.ini.unusable, which would otherwise push the next
        // one to a numbered name.
        fs::remove_all(folder);
        fs::create_directories(folder);
        c.make(path);
        const FileContents read = kept.read();
        EXPECT_EQ(read.bytes.has_value(), c.readable) << read.reason;
        EXPECT_FALSE(read.missing);
        const KeptFile::Aside aside = kept.moveAside();
        ASSERT_TRUE(aside.movedTo) << aside.reason;
        EXPECT_EQ(*aside.movedTo, folder / "valley.ini.unusable");
        // symlink_status does not follow links, so this shows that the link itself was moved and
        // not the device it points to.
        EXPECT_EQ(fs::symlink_status(*aside.movedTo).type(), c.type);
        EXPECT_EQ(kept.write("new\n"), std::nullopt);
        EXPECT_EQ(contentsOf(path), "new\n");
    }
}

TEST_F(KeptFileFixture, AnUnreadableFileSaysWhy) {
    put(path, "kept");
    fs::permissions(path, fs::perms::none);
    // Permission bits do not stop root, so the read goes through asOrdinaryUser. A read that
    // succeeds returns nullopt and fails the assertion below.
    const auto reason = asOrdinaryUser(temp.path(), [this]() -> std::optional<std::string> {
        const FileContents read = kept.read();
        return read.bytes ? std::nullopt : std::optional(read.reason);
    });
    ASSERT_TRUE(reason.has_value());
    EXPECT_NE(reason->find("Permission denied"), std::string::npos) << *reason;
}

TEST_F(KeptFileFixture, AFileMovedAsideBeforeIsKeptToo) {
    put(path, "one");
    ASSERT_TRUE(kept.moveAside().movedTo);
    put(path, "two");
    const KeptFile::Aside second = kept.moveAside();
    ASSERT_TRUE(second.movedTo) << second.reason;
    // The first file keeps its plain name and the second gets the suffix -2, so neither overwrites
    // the other.
    EXPECT_EQ(*second.movedTo, folder / "valley.ini.unusable-2");
    EXPECT_EQ(contentsOf(folder / "valley.ini.unusable"), "one");
    EXPECT_EQ(contentsOf(folder / "valley.ini.unusable-2"), "two");
    EXPECT_FALSE(kept.moveAside().movedTo);  // nothing left to move
}

// A write that runs out of room leaves the old file exactly as it was and nothing beside it.
TEST_F(KeptFileFixture, AFullDiskLosesTheNewStateNeverTheOldFile) {
    put(path, "the old walk\n");
    EXPECT_TRUE(inChild([this] {
        // Stands in for a full disk: no file may grow past 4096 bytes, and the write asks for
        // 65536. SIGXFSZ has to be ignored, since by default it would kill the child before the
        // write could report an error.
        const rlimit room{4096, 4096};
        ::signal(SIGXFSZ, SIG_IGN);
        if (::setrlimit(RLIMIT_FSIZE, &room) != 0) return false;
        const auto reason = kept.write(std::string(65536, 'n'));
        return reason.has_value() && reason->find(path.string()) != std::string::npos;
    }));
    EXPECT_EQ(contentsOf(path), "the old walk\n");
    EXPECT_EQ(names(), std::set<std::string>{"valley.ini"});
}

TEST_F(KeptFileFixture, OneGameAtATimeHoldsTheRightToKeep) {
    {
        const KeepingClaim first(path);
        EXPECT_TRUE(first.held());
        // Both claims live in one process, so a claim excludes other objects and not just other
        // processes. Leaving the block releases the first, and the claim after it succeeds.
        const KeepingClaim second(path);
        EXPECT_FALSE(second.held());
    }
    EXPECT_TRUE(KeepingClaim(path).held());
}

TEST(KeptFileLocation, LivesInTheUsersDataDirectory) {
    EXPECT_TRUE(inChild([] {
        ::setenv("XDG_DATA_HOME", "/somewhere/data", 1);
        return KeptFile::standard().file() == "/somewhere/data/pellmoor/valley.ini";
    }));
    // Without XDG_DATA_HOME the location falls back to .local/share under HOME.
    EXPECT_TRUE(inChild([] {
        ::unsetenv("XDG_DATA_HOME");
        ::setenv("HOME", "/home/player", 1);
        return KeptFile::standard().file() == "/home/player/.local/share/pellmoor/valley.ini";
    }));
}

}  // namespace
}  // namespace pellmoor

// pellmoor-render run as the user runs it: a separate process from the build directory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/PngFile.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace pellmoor {
namespace {

using ::testing::HasSubstr;

// The tests start this binary through run() and judge it by its exit status, its two output
// streams and the files it leaves, so nothing of the tool needs to be linked in here.
std::filesystem::path tool() { return buildDir() / "pellmoor-render"; }

// Width and height from a PNG file's header.
std::pair<uint32_t, uint32_t> pngSize(const std::filesystem::path& path) {
    // A PNG opens with an 8-byte signature and then the IHDR chunk, whose width sits at bytes 16
    // to 19 and height at 20 to 23, so at least 24 bytes are needed. The comparison starts at byte
    // 1 because byte 0 of the signature is not a letter. Anything shorter or of another kind gives
    // {0, 0}, a size no case expects.
    const std::string bytes = readFile(path);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    const auto be32 = [&bytes](size_t at) {
        uint32_t value = 0;
        // Plain char may be signed, and a byte of 0x80 or more would then fill the higher bits
        // with ones, hence the cast. The bytes 00 00 04 38 give 4 * 256 + 56 = 1080.
        for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    return {be32(16), be32(20)};
}

// Counts line ends rather than lines: a message without a final newline counts as 0, so the checks
// for one line also demand that it is ended.
size_t lineCount(const std::string& text) { return static_cast<size_t>(std::ranges::count(text, '\n')); }

TEST(RenderTool, WritesAPictureOfSizeTimesScale) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::pair<uint32_t, uint32_t> size;
    };
    // The size expected is the window times the scale: 360x204 at scale 2 gives 720x408. Where no
    // size is given, the picture is 1080x612, in the art preview as well.
    const Case cases[] = {
        {"default window", {}, {1080, 612}},
        {"small window at scale 2, whole map", {"--size", "360x204", "--scale", "2", "--reveal", "all"}, {720, 408}},
        {"art preview", {"--art-preview", "--lighting=snow", "--stage", "young", "--frame", "47"}, {1080, 612}},
        {"scale study", {"--scale-preview", "--figure", "200,140", "--size", "540x306"}, {540, 306}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case, so that the count of entries below sees this run only.
        TempDir dir;
        std::vector<std::string> arguments = {"-o", (dir / "view.png").string()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const Outcome outcome = run(tool(), arguments);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(pngSize(dir / "view.png"), c.size);
        // Counts the directory's entries. The picture must be the only one, so a temporary file
        // left beside it makes this 2 and fails.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

// Help that was asked for is a result and not an error: it goes to standard output, and standard
// error stays empty.
TEST(RenderTool, HelpNamesTheOptionsAndSucceeds) {
    const Outcome outcome = run(tool(), {"--help"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_THAT(outcome.out, HasSubstr("--scale-preview"));
    EXPECT_THAT(outcome.out, HasSubstr("--sluice-opened"));
    EXPECT_THAT(outcome.out, HasSubstr("--silhouette"));
    EXPECT_EQ(outcome.err, "");
}

// Every refusal is one line on standard error, a failing status and no file at all.
TEST(RenderTool, RefusesBadOptionsWithOneLineAndNoFile) {
    struct Case {
        std::vector<std::string> options;
        const char* mentions;
    };
    // Numbers must be used up whole ("12x" is refused) and must not wrap: twenty nines are more
    // than 64 bits can hold. Some limits hold only for a pair of options: 4096 wide at scale 4
    // would be 16384, over the 8192 named in the message, and a sluice opened at minute 7001 lies
    // after minute 7000. Frame 48 is refused where the test above draws frame 47. Options that
    // belong to another kind of picture are refused with the name of the kind they need or clash
    // with.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--minute", "abc"}, "abc"},
        {{"--minute", "12x"}, "12x"},
        {{"--minute", "-1"}, "out of range"},
        {{"--minute", "99999999999999999999"}, "out of range"},
        {{"--position", "4"}, "X,Y"},
        {{"--position", "48,9"}, "out of range"},
        {{"--position", "4,nan"}, "nan"},
        {{"--size", "0x612"}, "out of range"},
        {{"--size", "1080"}, "WxH"},
        {{"--scale", "0"}, "out of range"},
        {{"--size", "4096x612", "--scale", "4"}, "8192"},
        {{"--frame"}, "needs a value"},
        {{"--minute", "7000", "--sluice-opened", "7001"}, "out of range"},
        {{"--reveal", "some"}, "some"},
        {{"--lighting", "dusk"}, "--art-preview"},
        {{"--art-preview", "--lighting", "noon"}, "noon"},
        {{"--art-preview", "--frame", "48"}, "out of range"},
        {{"--art-preview", "--minute", "7000"}, "world"},
        {{"--scale-preview", "--stage", "young"}, "--art-preview"},
        {{"--scale-preview", "--figure", "80,120"}, "out of range"},
        {{"--figure", "100,120"}, "--scale-preview"},
        {{"--art-preview", "--silhouette"}, "world"},
        {{"--silhouette=yes"}, "--silhouette"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.options));
        TempDir dir;
        // The output path is a good one, so the refusal can come only from the options of the
        // case.
        std::vector<std::string> arguments = {"-o", (dir / "view.png").string()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const Outcome outcome = run(tool(), arguments);
        EXPECT_NE(outcome.status, 0);
        // A crash also gives a status other than 0, so without this check it would pass for a
        // refusal.
        EXPECT_NE(outcome.status, -1) << "the tool did not exit normally";
        EXPECT_EQ(lineCount(outcome.err), 1u) << outcome.err;
        EXPECT_THAT(outcome.err, HasSubstr(c.mentions));
        EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    }
}

// With --silhouette the figure shows through the old pear in front of it, a few hundred
// pixels around it; where nothing covers the figure the option changes nothing.
TEST(RenderTool, SilhouetteOptionShowsTheFigureBehindTheTreeOnly) {
    struct Case {
        const char* position;
        // Both bounds are inclusive, so 0 and 0 demand two identical pictures.
        size_t fewest, most;
    };
    const Case cases[] = {{"8,10", 300, 3000}, {"4,9", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        TempDir dir;
        std::map<bool, std::vector<uint8_t>> pictures;
        for (const bool silhouette : {false, true}) {
            const std::string file = (dir / (silhouette ? "with.png" : "without.png")).string();
            // Both runs get the same minute, sluice and position, which leaves the option as the
            // only cause of a difference.
            std::vector<std::string> arguments = {"-o", file, "--minute", "31000", "--sluice-opened",
                                                  "6720", "--position", c.position};
            if (silhouette) arguments.push_back("--silhouette");
            const Outcome outcome = run(tool(), arguments);
            // Stops the test here, since the comparison below needs both pictures.
            ASSERT_EQ(outcome.status, 0) << outcome.err;
            int width = 0, height = 0;
            pictures[silhouette] = readPng(file, width, height);
            // Four bytes a pixel. The std::equal below is given no end for its second range, so
            // equal sizes are what keep it inside the second picture.
            ASSERT_EQ(pictures[silhouette].size(), size_t{1080 * 612 * 4});
        }
        size_t changed = 0;
        // Goes one pixel at a time. A pixel counts once however many of its four channels differ,
        // because the negated comparison adds 0 or 1.
        for (size_t at = 0; at < pictures[false].size(); at += 4)
            changed += !std::equal(pictures[false].begin() + static_cast<ptrdiff_t>(at),
                                   pictures[false].begin() + static_cast<ptrdiff_t>(at) + 4,
                                   pictures[true].begin() + static_cast<ptrdiff_t>(at));
        EXPECT_GE(changed, c.fewest);
        EXPECT_LE(changed, c.most);
    }
}

TEST(RenderTool, RefusesMissingAndUnwritableOutput) {
    TempDir dir;
    // The parent folder is missing, which stops the write for root too; a folder closed by its
    // mode would not.
    const auto unwritable = dir / "no-such-dir" / "view.png";
    const Outcome missing = run(tool(), {"--minute", "7000"});
    EXPECT_NE(missing.status, 0);
    EXPECT_EQ(lineCount(missing.err), 1u) << missing.err;
    EXPECT_THAT(missing.err, HasSubstr("-o"));

    const Outcome refused = run(tool(), {"-o", unwritable.string()});
    EXPECT_NE(refused.status, 0);
    EXPECT_EQ(lineCount(refused.err), 1u) << refused.err;
    EXPECT_THAT(refused.err, HasSubstr(unwritable.string()));
    // Also shows that the tool did not create the missing folder on its way to failing.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The tool writes a regular file or nothing: whatever else sits at the path stays as it was.
TEST(RenderTool, RefusesAnOutputPathThatIsNotARegularFile) {
    namespace fs = std::filesystem;
    TempDir dir;
    struct Case {
        const char* name;
        // Puts the thing in place and returns the path given to the tool. The cases share one
        // directory, so each uses a name of its own.
        std::function<fs::path()> make;
        fs::file_type stays;
        const char* reason;
    };
    const Case cases[] = {
        {"directory", [&] { fs::create_directories(dir / "d.png" / "inner"); return dir / "d.png"; },
         fs::file_type::directory, "Is a directory"},
        {"fifo", [&] { EXPECT_EQ(::mkfifo((dir / "f.png").c_str(), 0600), 0); return dir / "f.png"; },
         fs::file_type::fifo, "FIFO"},
        {"socket", [&] {
             // Binding a Unix socket creates its file, and the file stays after the descriptor is
             // closed, so no process has to listen while the tool runs.
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             const std::string path = (dir / "s.png").string();
             // copy() writes no terminator. The address starts zeroed and the last byte is held
             // back, so the path in it ends with a zero.
             path.copy(address.sun_path, sizeof address.sun_path - 1);
             EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             ::close(fd);
             return dir / "s.png";
         }, fs::file_type::socket, "socket"},
        // Through a link, so that a fault replaces the link and never the device itself.
        {"device", [&] { fs::create_symlink("/dev/null", dir / "null.png"); return dir / "null.png"; },
         fs::file_type::character, "device"},
        {"name too long", [&] { return dir / std::string(300, 'n'); }, fs::file_type::none,
         "File name too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = c.make();
        const Outcome outcome = run(tool(), {"-o", path.string()});
        EXPECT_NE(outcome.status, 0);
        EXPECT_EQ(lineCount(outcome.err), 1u) << outcome.err;
        EXPECT_THAT(outcome.err, HasSubstr(path.string()));
        EXPECT_THAT(outcome.err, HasSubstr(c.reason));
        // The standard library begins the text of its own filesystem exceptions with these words;
        // the player should get the plain reason instead.
        EXPECT_THAT(outcome.err, ::testing::Not(HasSubstr("filesystem error")));
        std::error_code ignored;
        // status() follows links, so the device case sees the character device behind the link. A
        // name of 300 bytes is over the file system's limit, so there status() itself fails and
        // gives file_type::none, with the error put in the code instead of thrown.
        EXPECT_EQ(fs::status(path, ignored).type(), c.stays);
    }
}

// A link to a picture has the picture replaced, in its own folder, and the link stays. Files
// beside it are the player's, whatever their names look like, and are never touched.
TEST(RenderTool, ReplacesALinksTargetAndLeavesEveryOtherFileAlone) {
    namespace fs = std::filesystem;
    TempDir dir;
    fs::create_directories(dir / "pictures");
    // At 16 bytes this is too short for pngSize(), which would give {0, 0} if the old file were
    // still there.
    std::ofstream(dir / "pictures" / "view.png") << "an older picture";
    fs::create_symlink(dir / "pictures" / "view.png", dir / "latest.png");
    // Names close to those a temporary or backup copy might get. A tool that reused such names, or
    // cleaned up by pattern, would lose or change one of them.
    const std::set<std::string> players = {".view.png.backup", ".view.png.Ab12Cd", "view.png.123456",
                                           ".latest.png.before", ".other.png.Ab12Cd"};
    for (const std::string& name : players) std::ofstream(dir / "pictures" / name) << "the player's";
    std::ofstream(dir / ".latest.png.backup") << "the player's";

    const Outcome outcome = run(tool(), {"-o", (dir / "latest.png").string(), "--size", "32x16"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // Renaming a new file over the link would leave a regular file here, so this tells replacing
    // the target from replacing the link.
    EXPECT_TRUE(fs::is_symlink(dir / "latest.png"));
    EXPECT_EQ(pngSize(dir / "pictures" / "view.png"), (std::pair<uint32_t, uint32_t>{32, 16}));
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir / "pictures")) left.insert(entry.path().filename());
    std::set<std::string> expected = players;
    // The whole listing is compared, so a leftover temporary file fails the test just as a lost
    // file does.
    expected.insert("view.png");
    EXPECT_EQ(left, expected);
    for (const std::string& name : players) EXPECT_EQ(readFile(dir / "pictures" / name), "the player's") << name;
    EXPECT_EQ(readFile(dir / ".latest.png.backup"), "the player's");
}

}  // namespace
}  // namespace pellmoor

// The order of start-up with a sound device present: the picture is checked before any sound
// starts, and the sound follows the first frame. SDL's disk output stands in for a sound card,
// so what the game played can be read back from a file.
#include <algorithm>

#include "XWindow.h"

namespace pellmoor {
namespace {

using namespace windowtest;

class StartupTest : public WindowTest {
protected:
    // A sound device that writes what it plays into home_/sound.raw, in real time.
    std::vector<std::string> diskDevice() const {
        return {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + (home_ / "sound.raw").string()};
    }
    uintmax_t soundWritten() const {
        std::error_code ignored;
        const uintmax_t size = fs::file_size(home_ / "sound.raw", ignored);
        return ignored ? 0 : size;
    }
};

TEST_F(StartupTest, ABrokenShaderStopsTheGameBeforeAnySoundStarts) {
    const fs::path resources = home_ / "resources";
    fs::create_directories(resources);
    fs::copy(buildDir() / "Pellmoor_Pellmoor.bundle", resources / "Pellmoor_Pellmoor.bundle",
             fs::copy_options::recursive);
    std::ofstream(resources / "Pellmoor_Pellmoor.bundle" / "Shaders.glsl", std::ios::app) << "not glsl\n";
    std::vector<std::string> env{"GTK_A11Y=none", "XDG_CONFIG_HOME=" + (home_ / "config").string(),
                                 "DISPLAY=" + display_, "PELLMOOR_RESOURCES=" + resources.string(), withoutLeakCheck()};
    for (const std::string& e : diskDevice()) env.push_back(e);
    game_ = spawn({(buildDir() / "pellmoor").string()}, env, -1, (home_ / "stderr.txt").string());
    const auto status = exitStatus(20s);
    ASSERT_TRUE(status.has_value()) << "the game went on with a broken shader";
    EXPECT_EQ(*status, 1);
    const std::string said = readFile(home_ / "stderr.txt");
    EXPECT_NE(said.find("Shaders.glsl does not compile"), std::string::npos) << said;
    EXPECT_EQ(said.find("audio"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(home_ / "sound.raw")) << "the sound device was opened";
}

TEST_F(StartupTest, SoundFollowsTheFirstFrameOnADevice) {
    std::vector<std::string> env{"GTK_A11Y=none", "XDG_CONFIG_HOME=" + (home_ / "config").string(),
                                 "DISPLAY=" + display_, withoutLeakCheck()};
    for (const std::string& e : diskDevice()) env.push_back(e);
    game_ = spawn({(buildDir() / "pellmoor").string()}, env, -1, (home_ / "stderr.txt").string());
    // A second of stereo float sound at 44.1 kHz.
    EXPECT_TRUE(eventually([&] { return soundWritten() > 352800; }))
        << "no sound played; stderr: " << readFile(home_ / "stderr.txt");
    EXPECT_EQ(readFile(home_ / "stderr.txt").find("audio"), std::string::npos) << readFile(home_ / "stderr.txt");
    EXPECT_FALSE(exitStatus(0ms).has_value()) << "the game stopped";
}

}  // namespace
}  // namespace pellmoor

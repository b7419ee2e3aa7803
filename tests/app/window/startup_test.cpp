// The order of start-up with a sound device present: the picture is checked before any sound
// starts, and the sound follows the first frame. OpenAL's wave writer stands in for a sound
// card, so what the game played can be read back from a file.
#include <algorithm>

#include "XWindow.h"

namespace pellmoor {
namespace {

using namespace windowtest;

class StartupTest : public WindowTest {
protected:
    // A sound device that writes what it plays into home_/sound.wav.
    std::string waveDevice() const {
        const fs::path conf = home_ / "alsoft.conf";
        std::ofstream(conf) << "[general]\ndrivers=wave\n[wave]\nfile=" << (home_ / "sound.wav").string() << "\n";
        return "ALSOFT_CONF=" + conf.string();
    }
    uintmax_t soundWritten() const {
        std::error_code ignored;
        const uintmax_t size = fs::file_size(home_ / "sound.wav", ignored);
        return ignored ? 0 : size;
    }
};

TEST_F(StartupTest, ABrokenShaderStopsTheGameBeforeAnySoundStarts) {
    const fs::path resources = home_ / "resources";
    fs::create_directories(resources);
    fs::copy(buildDir() / "Pellmoor_Pellmoor.bundle", resources / "Pellmoor_Pellmoor.bundle",
             fs::copy_options::recursive);
    std::ofstream(resources / "Pellmoor_Pellmoor.bundle" / "Shaders.glsl", std::ios::app) << "not glsl\n";
    game_ = spawn({(buildDir() / "pellmoor").string()},
                  {"GTK_A11Y=none", "XDG_CONFIG_HOME=" + (home_ / "config").string(), "DISPLAY=" + display_,
                   "PELLMOOR_RESOURCES=" + resources.string(), waveDevice(), withoutLeakCheck()},
                  -1, (home_ / "stderr.txt").string());
    const auto status = exitStatus(20s);
    ASSERT_TRUE(status.has_value()) << "the game went on with a broken shader";
    EXPECT_EQ(*status, 1);
    const std::string said = readFile(home_ / "stderr.txt");
    EXPECT_NE(said.find("Shaders.glsl does not compile"), std::string::npos) << said;
    EXPECT_EQ(said.find("audio"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(home_ / "sound.wav")) << "the sound device was opened";
}

TEST_F(StartupTest, SoundFollowsTheFirstFrameOnADevice) {
    const std::string device = waveDevice();
    std::vector<std::string> argv{(buildDir() / "pellmoor").string()};
    game_ = spawn(argv,
                  {"GTK_A11Y=none", "XDG_CONFIG_HOME=" + (home_ / "config").string(), "DISPLAY=" + display_,
                   device, withoutLeakCheck()},
                  -1, (home_ / "stderr.txt").string());
    // A second of stereo 16-bit sound at 44.1 kHz, well past the file's header.
    EXPECT_TRUE(eventually([&] { return soundWritten() > 176400; }))
        << "no sound played; stderr: " << readFile(home_ / "stderr.txt");
    EXPECT_EQ(readFile(home_ / "stderr.txt").find("audio"), std::string::npos);
    EXPECT_FALSE(exitStatus(0ms).has_value()) << "the game stopped";
}

}  // namespace
}  // namespace pellmoor

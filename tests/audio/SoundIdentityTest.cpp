// How the game's stream is named to the sound server.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "audio/SoundDevice.h"

namespace pellmoor {
namespace {

TEST(SoundIdentity, NamesTheGameAndKeepsPropertiesTheEnvironmentSet) {
    const std::string ours = "application.icon_name=\"org.example.Game\" media.role=\"game\"";
    const struct {
        const char* what;
        std::optional<std::string> before;
        std::string after;
    } cases[] = {
        {"unset", std::nullopt, ours},
        {"set by the player", "media.role=\"music\"", "media.role=\"music\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The variable belongs to the whole process and still holds the previous case's result, so
        // each case sets or clears it first; the final 1 lets setenv overwrite.
        if (c.before) ::setenv("PULSE_PROP", c.before->c_str(), 1);
        else ::unsetenv("PULSE_PROP");
        nameSoundStream("org.example.Game");
        const char* now = std::getenv("PULSE_PROP");
        // Stops here on null, because the next line compares the text with a std::string and needs
        // a real C string.
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now, c.after);
        EXPECT_STREQ(SDL_GetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME), "Pellmoor");
        EXPECT_STREQ(SDL_GetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE), "game");
        // The copy into std::string provides the C string that EXPECT_STREQ compares.
        EXPECT_STREQ(SDL_GetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME), std::string(soundStreamName).c_str());
    }
    ::unsetenv("PULSE_PROP");
}

}  // namespace
}  // namespace pellmoor

// Pellmoor: the process entry. Reads the launch flags, builds the one Game and either runs
// the self-check or opens the window.
#include <gtkmm.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Game.h"
#include "app/Launch.h"
#include "app/gtk/DisplayKeys.h"
#include "app/gtk/Fatal.h"
#include "app/gtk/GameWindow.h"
#include "app/gtk/SoundMenu.h"
#include "app/gtk/WaylandProbe.h"
#include "app/render/Renderer.h"
#include "audio/BackgroundAudio.h"
#include "audio/PellmoorAudio.h"
#include "audio/SoundDevice.h"
#include "platform/Clock.h"
#include "platform/GamePads.h"
#include "platform/HeadlessGL.h"
#include "platform/Keymap.h"
#include "platform/Resources.h"
#include "selfcheck/SmokeTest.h"

namespace pellmoor {
namespace {

// The self-check needs no display: its GL context is headless and its sound is mixed offline.
int runSelfCheck(const std::string& shaderSource) {
    try {
        HeadlessGL context(16, 16);
        Renderer::create(shaderSource);
    } catch (const std::exception& error) {
        fatal(error.what());
    }
    const SmokeTestPlatform platform{
        .keyLabels = [](std::string_view layout) -> std::optional<ShortcutLabels> {
            const auto keymap = Keymap::fromLayoutName(layout);
            if (!keymap) return std::nullopt;
            return forInputSource(keymap->get(), 0);
        },
        .loadAudio = []() -> std::optional<std::string> {
            try {
                PellmoorAudio audio(AudioOutput::openOffline(), resourceBundle(), uptimeSeconds);
            } catch (const std::exception& error) {
                return error.what();
            }
            return std::nullopt;
        },
        .waterGain = &PellmoorAudio::waterGain,
    };
    return runSmokeTest(platform, std::cout, std::cerr) ? 0 : 1;
}

// Sound is optional: without it the game runs silent. The output itself never fails here:
// without one the game listens for it; what fails are the sound files.
// The sound is built with the player's mix already set, so a muted game never makes a sound.
std::unique_ptr<PellmoorAudio> startAudio(SoundMix mix) {
    try {
        auto audio = std::make_unique<PellmoorAudio>(AudioOutput::openDefault(), resourceBundle(), uptimeSeconds);
        audio->setMix(mix.music, mix.effects);
        audio->startAmbience();
        return audio;
    } catch (const std::exception& error) {
        std::cerr << "Pellmoor audio unavailable: " << error.what() << std::endl;
        return nullptr;
    }
}

int run(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const LaunchMode mode = launchMode(arguments);

    std::string shaderSource;
    try {
        shaderSource = loadShaderSource();
    } catch (const std::exception& error) {
        fatal(error.what());
    }
    if (mode.smokeTest) return runSelfCheck(shaderSource);

    // X11 window managers match the window to its desktop entry by this name.
    g_set_prgname(PELLMOOR_APP_ID);
    // Before any thread starts: it may set the environment.
    nameSoundStream(PELLMOOR_APP_ID);
    leaveOutSoundLibraryRemarks();
    constexpr std::string_view noDisplay = "Pellmoor cannot open a display: it needs an X11 or Wayland session.";
    if (waylandCompositorIsSilent(std::chrono::seconds(10)) || !gtk_init_check()) fatal(noDisplay);

    Game* game = nullptr;
    std::unique_ptr<GameWindow> window;
    DisplayKeys keys(gdk_display_get_default(), [&game, &window, &keys] {
        if (!game) return;
        const bool muteRenamed = keys.labels().mute != game->shortcutLabels().mute;
        game->setShortcutLabels(keys.labels());
        // The Sound menu names the mute key; rebuilt only when that name changed, since a
        // rebuild closes a menu the player may have open.
        if (muteRenamed && window) window->updateMenuLanguage();
    });
    BackgroundAudio audio;
    beforeFatalExit = [&audio] { audio.close(AudioOutput::closeLimit); };
    // The artist views follow no world and change no sound: these only ever run in the valley.
    GameHooks hooks{
        // A choice made while the sound was still being built reaches it on its first frame.
        // The Sound menu says "No sound output" exactly while the output is missing.
        .followWorld = [&audio, &game, &window, mixed = false, toldNone = false](const World& world) mutable {
            PellmoorAudio* sound = audio.get();
            if (!sound) return;
            const bool none = sound->audioOutput().state() == OutputWatch::State::none;
            if (window && none != toldNone) {
                toldNone = none;
                showNoSoundOutput(*window, none);
            }
            if (!mixed) {
                const SoundMix mix = mixFor(game->choices().sound);
                sound->setMix(mix.music, mix.effects);
                mixed = true;
            }
            sound->update(world);
        },
        .applySound = [&audio](SoundMix mix) {
            if (PellmoorAudio* sound = audio.get()) sound->setMix(mix.music, mix.effects);
        },
    };
    Game theGame(mode.view, uptimeSeconds, Preferences::standard(), keys.labels(), std::move(hooks),
                 ValleyKeeper::standard(false));
    game = &theGame;

    struct FirstFrame {
        BackgroundAudio& audio;
        const Game& game;
    } firstFrame{audio, theGame};
    const bool sound = theGame.window().sound;

    // Without pads the game plays on with keys and mouse; the reason is one line.
    GamePads pads(std::cerr);

    auto application = Gtk::Application::create(PELLMOOR_APP_ID,
                                                Gio::Application::Flags::NON_UNIQUE);
    application->signal_activate().connect([&] {
        window = std::make_unique<GameWindow>(application, theGame, keys, pads, shaderSource, mode.fullScreen);
        application->add_window(*window);
        window->signal_close_request().connect(
            [&application] {
                application->quit();
                return false;
            },
            false);
        window->present();
        // Sound starts once the first frame of the world is drawn: the picture's checks (the
        // shader, OpenGL 3.3) come first, and the picture never waits for the sound device or
        // the files.
        if (sound) {
            g_signal_connect(window->get_frame_clock()->gobj(), "after-paint",
                             G_CALLBACK(+[](GdkFrameClock* clock, FirstFrame* first) {
                                 if (first->game.scene().vertices.empty()) return;
                                 g_signal_handlers_disconnect_by_data(clock, first);
                                 first->audio.start([mix = mixFor(first->game.choices().sound)] {
                                     return startAudio(mix);
                                 });
                             }),
                             &firstFrame);
        }
    });
    // The flags are ours: the toolkit sees only the program name.
    char* toolkitArguments[] = {argv[0], nullptr};
    const int status = application->run(1, toolkitArguments);
    theGame.quit();
    window.reset();
    beforeFatalExit = nullptr;
    // SDL is ended in one order: the sound first, on the thread that owns its output, then
    // the pads, on this thread, as `pads` goes. A hung sound server holds the sound's thread
    // inside SDL: then nothing more of SDL may be ended, and the process ends here at once.
    if (!audio.close(AudioOutput::closeLimit)) {
        std::cout.flush();
        std::cerr.flush();
        std::_Exit(status);
    }
    return status;
}

}  // namespace
}  // namespace pellmoor

int main(int argc, char** argv) { return pellmoor::run(argc, argv); }

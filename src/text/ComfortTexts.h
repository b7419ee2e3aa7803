#pragma once
// The words of the sound menu, the notices and the extra lines of the controls sheet, in both
// languages.
#include <string>
#include <string_view>

#include "text/Language.h"
#include "text/PadLabels.h"

namespace pellmoor {

struct SoundMenuTitles {
    std::string sound;
    std::string mute;
    std::string music;
    std::string effects;
    // The disabled entry shown when the game found no sound output at all.
    std::string noOutput;
};
SoundMenuTitles soundMenuTitles(PellmoorLanguage language);
// A volume choice: "75 %".
std::string volumeLabel(int percent);

// "Screenshot saved: ~/Pictures/Pellmoor/…png"
std::string screenshotSaved(PellmoorLanguage language, std::string_view where);
// The notice when a picture could not be saved; the reason goes to standard error.
std::string_view screenshotFailed(PellmoorLanguage language);

// The View menu's check item that shows the player's figure through trees in front of it.
std::string_view figureSilhouetteTitle(PellmoorLanguage language);

// The lines the controls sheet adds after its own four: full screen, quit, mute (named as the
// layout prints that key), screenshot, leaving full screen.
std::string extraControls(PellmoorLanguage language, const ShortcutLabels& labels);

// The notice of a game that starts muted: "Sound is off (M)".
std::string soundOffNotice(PellmoorLanguage language, const ShortcutLabels& labels);

// The pad's lines at the end of the controls sheet, naming the buttons as the pad prints them.
std::string padControls(PellmoorLanguage language, PadFamily family);

}  // namespace pellmoor

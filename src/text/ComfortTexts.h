#pragma once
// The words of the sound menu and the notices, in both languages.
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

// The notice of a game that starts muted, or of the mute key: "Sound is off (M)", or
// "Sound is on (M)" once it is on again.
std::string soundNotice(PellmoorLanguage language, const ShortcutLabels& labels, bool muted);

}  // namespace pellmoor

#pragma once
// The words of the menu laid over the picture, for a player with only a pad at hand.
#include <optional>
#include <string>
#include <string_view>

#include "text/Language.h"
#include "text/PadLabels.h"

namespace pellmoor {

// The menu's entries; each does what its twin in the menu bar does.
enum class MenuEntry {
    resume, language, mute, musicVolume, effectsVolume, pixelPerfect, figureSilhouette,
    fullScreen, screenshot, controls, continueWalk, quit
};

// The entry's title, in the menu bar's own words where it has them.
std::string menuEntryTitle(MenuEntry entry, PellmoorLanguage language);
// The value beside an entry that is switched on and off: "On" or "Off".
std::string_view onOff(bool on, PellmoorLanguage language);
// The hints at the menu's foot: the pad's buttons while a pad is in use ("[A] Choose  [B] Back"),
// else the keys ("[Enter] Choose  [Esc] Back").
std::string menuHints(PellmoorLanguage language, std::optional<PadFamily> pad);

}  // namespace pellmoor

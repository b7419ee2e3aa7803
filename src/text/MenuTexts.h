#pragma once
// The words of the menu laid over the picture, for a player with only a pad at hand.
#include <array>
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

// The valley's menu holds every entry, Quit always last; the artist views', whose window has
// no choices to make, only full screen, the screenshot, the controls and quitting.
inline constexpr std::array valleyMenu{
    MenuEntry::resume,     MenuEntry::language,   MenuEntry::mute,     MenuEntry::musicVolume,
    MenuEntry::effectsVolume, MenuEntry::pixelPerfect, MenuEntry::figureSilhouette, MenuEntry::fullScreen,
    MenuEntry::screenshot, MenuEntry::controls,   MenuEntry::continueWalk, MenuEntry::quit};
inline constexpr std::array artistMenu{MenuEntry::fullScreen, MenuEntry::screenshot, MenuEntry::controls,
                                       MenuEntry::quit};

// The entry's title, in the menu bar's own words where it has them.
std::string menuEntryTitle(MenuEntry entry, PellmoorLanguage language);
// The value beside an entry that is switched on and off: "On" or "Off".
std::string_view onOff(bool on, PellmoorLanguage language);
// The hints at the menu's foot: the pad's buttons while a pad is in use ("[A] Choose  [B] Back"),
// else the keys ("[Enter] Choose  [Esc] Back").
std::string menuHints(PellmoorLanguage language, std::optional<PadFamily> pad);

}  // namespace pellmoor

#pragma once
// The Sound menu: a Mute check item and the Music and Effects volume choices, as window
// actions bound to the game's sound control.
#include <gtkmm.h>

#include "app/Sound.h"
#include "text/Language.h"

namespace pellmoor {

// Adds win.mute, win.music-volume and win.effects-volume, set from the current choices, and
// the always disabled win.no-sound-output.
void addSoundActions(Gtk::ApplicationWindow& window, SoundControl& control);
// Appends the Sound submenu, in the language, to the menu bar's model; without a sound output
// it ends in a disabled entry that says so.
void appendSoundMenu(Gio::Menu& bar, PellmoorLanguage language, bool noOutput);

}  // namespace pellmoor

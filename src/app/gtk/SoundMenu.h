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
// Appends the Sound submenu, in the language, to the menu bar's model; the mute entry shows
// the mute key as the layout names it, and without a sound output the menu ends in a
// disabled entry that says so.
void appendSoundMenu(Gio::Menu& bar, PellmoorLanguage language, const ShortcutLabels& labels,
                     bool noOutput);

}  // namespace pellmoor

#pragma once
// The Sound menu: a Mute check item and the Music and Effects volume choices, as window
// actions bound to the game's sound choices.
#include <gtkmm.h>

#include "app/Game.h"
#include "text/Language.h"

namespace pellmoor {

// Adds win.mute, win.music-volume and win.effects-volume, set from the current choices;
// nothing else: win.no-sound-output comes and goes with showNoSoundOutput.
void addSoundActions(Gtk::ApplicationWindow& window, Game& game);
// Appends the Sound submenu, in the language, to the menu bar's model; the mute entry shows
// the mute key as the layout names it, and the menu ends in a disabled entry saying that there
// is no sound output, shown while showNoSoundOutput says so.
void appendSoundMenu(Gio::Menu& bar, PellmoorLanguage language, const ShortcutLabels& labels);
// Shows or hides the Sound menu's entry that says there is no sound output.
void showNoSoundOutput(Gtk::ApplicationWindow& window, bool shown);

}  // namespace pellmoor

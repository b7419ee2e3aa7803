#pragma once
// The Pellmoor menu's entries for keeping the walk: Continue Where I Left Off, a check item
// remembered with the other choices, and New Walk, which asks once before it starts again at
// the arrival.
#include <gtkmm.h>

#include "app/Game.h"

namespace pellmoor {

// Adds win.continue-walk and win.new-walk, bound to the game.
void addWalkActions(Gtk::ApplicationWindow& window, Game& game);
// Appends the two entries, in the language, to the Pellmoor menu.
void appendWalkEntries(Gio::Menu& menu, PellmoorLanguage language);

}  // namespace pellmoor

#pragma once
// The key a menu entry shows beside its title, from the command table.
#include <string>

#include "text/ShortcutLabels.h"

namespace pellmoor {

// The accelerator text of the command's key, as the layout names it: "<Control>q", "F11",
// "Cyrillic_softsign" for "Ь". Only shown: the window reads the key itself, by its place.
std::string accelFor(Command command, const ShortcutLabels& labels);

}  // namespace pellmoor

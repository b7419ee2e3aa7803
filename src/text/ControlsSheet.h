#pragma once
// The lines that name the commands: the controls sheet and the artist views' help, read from
// the command table with the keys named as the layout prints them.
#include <string>

#include "text/Commands.h"
#include "text/Language.h"
#include "text/PadLabels.h"
#include "text/ShortcutLabels.h"

namespace pellmoor {

// A command's name in the language.
std::string_view commandName(Command command, PellmoorLanguage language);

// The sheet's lines for the game's own keys: moving, running, using, waiting.
std::string controls(PellmoorLanguage language, const ShortcutLabels& labels);
// The lines after them: the arrows, which walk as the letters do, then the window's keys: full
// screen, quit, mute, screenshot, leaving full screen.
std::string extraControls(PellmoorLanguage language, const ShortcutLabels& labels);
// The pad's lines at the end of the sheet, naming the buttons as the pad prints them.
std::string padControls(PellmoorLanguage language, PadFamily family);
// The artist view's one line of keys, in English like the rest of its labels.
std::string artistHelp(GameView view, const ShortcutLabels& labels);

}  // namespace pellmoor

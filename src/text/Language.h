#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "text/ShortcutLabels.h"
#include "world/Narration.h"

namespace pellmoor {

// Defined with the world model; only named here.
enum class Season;
enum class WorldInteraction;

enum class PellmoorLanguage { english, ukrainian };
inline constexpr std::array allLanguages{PellmoorLanguage::english, PellmoorLanguage::ukrainian};

// The language's stored raw value: "en" or "uk".
std::string_view rawValue(PellmoorLanguage language);
// Exactly "en" or "uk"; any other text gives none.
std::optional<PellmoorLanguage> languageFromRaw(std::string_view raw);
// The Language menu entry, the same in either interface language.
std::string_view menuName(PellmoorLanguage language);
// The language a game starts in: Ukrainian only when exactly "uk" was stored.
PellmoorLanguage startingLanguage(std::optional<std::string_view> stored);

std::string_view seasonName(PellmoorLanguage language, Season season);
// A narration line.
std::string_view text(PellmoorLine line, PellmoorLanguage in);
// The action prompt for an object; the sluice reads differently once its gate is open.
std::string_view title(WorldInteraction interaction, PellmoorLanguage in, bool gateOpen);

// The words of the menus, the controls sheet and the clock line.
enum class InterfaceWord {
    help,            // Help menu item and submenu
    controlsEntry,   // Help menu entry that opens the controls sheet
    view,            // View menu item and submenu
    fullScreen,      // View menu entry
    language,        // Language menu item and submenu
    quit,            // application menu
    controlsTitle,   // controls sheet title
    close,           // controls sheet button
    year,            // clock line
    pixelPerfect,    // View menu check item
};
std::string_view word(InterfaceWord word, PellmoorLanguage in);

}  // namespace pellmoor

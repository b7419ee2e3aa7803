/*
 * Puts together the words of the overlaid menu, borrowing most titles from the interface words,
 * the command table and the other text modules, so that a rewording there shows here too. The few
 * words that belong to this menu alone go through the local `in`. The hints find their pad buttons
 * by command, so they follow the command table.
 */
#include "text/MenuTexts.h"

#include "text/KeepingTexts.h"

#include "text/Commands.h"
#include "text/ComfortTexts.h"
#include "text/ControlsSheet.h"

namespace pellmoor {
namespace {

std::string_view in(PellmoorLanguage language, std::string_view english, std::string_view ukrainian) {
    return language == PellmoorLanguage::ukrainian ? ukrainian : english;
}

}  // namespace

std::string menuEntryTitle(MenuEntry entry, PellmoorLanguage language) {
    switch (entry) {
        case MenuEntry::resume: return std::string(in(language, "Resume", "Продовжити"));
        case MenuEntry::language: return std::string(word(InterfaceWord::language, language));
        case MenuEntry::mute: return soundMenuTitles(language).mute;
        case MenuEntry::musicVolume: return soundMenuTitles(language).music;
        case MenuEntry::effectsVolume: return soundMenuTitles(language).effects;
        case MenuEntry::pixelPerfect: return std::string(word(InterfaceWord::pixelPerfect, language));
        case MenuEntry::figureSilhouette: return std::string(figureSilhouetteTitle(language));
        case MenuEntry::fullScreen: return std::string(commandName(Command::fullScreen, language));
        case MenuEntry::screenshot: return std::string(commandName(Command::screenshot, language));
        case MenuEntry::controls: return std::string(word(InterfaceWord::controlsTitle, language));
        case MenuEntry::continueWalk: return std::string(keepingTexts(language).continueWalk);
        case MenuEntry::quit: return std::string(word(InterfaceWord::quit, language));
    }
    // Reached only by a value that matches no case above; the title is then empty.
    return {};
}

std::string_view onOff(bool on, PellmoorLanguage language) {
    return on ? in(language, "On", "Увімк.") : in(language, "Off", "Вимк.");
}

std::string menuHints(PellmoorLanguage language, std::optional<PadFamily> pad) {
    // The menu's choose and back buttons are the pad's use and run buttons, as on the sheet.
    const std::string choose(pad ? padButtonName(*pad, *row(Command::use).pad) : "Enter");
    // Both rows must hold a pad button, because `pad` is dereferenced without a check once a
    // family is given. It must also be one `padButtonName` knows: a shoulder button would give the
    // hint "[] Back".
    const std::string back(pad ? padButtonName(*pad, *row(Command::run).pad) : "Esc");
    return "[" + choose + "] " + std::string(in(language, "Choose", "Вибрати")) + "  [" + back + "] " +
           std::string(in(language, "Back", "Назад"));
}

}  // namespace pellmoor

/*
 * Builds the sound menu's titles and the short notices by choosing between an English and a
 * Ukrainian wording given side by side at each use. Wordings that take in a path, a number or a
 * key label come back as new strings, the fixed ones as views.
 */
#include "text/ComfortTexts.h"

namespace pellmoor {
namespace {

// Any language other than Ukrainian gets the English text. The result is a view of an argument, so
// callers that return it directly must pass literals.
std::string_view in(PellmoorLanguage language, std::string_view english, std::string_view ukrainian) {
    return language == PellmoorLanguage::ukrainian ? ukrainian : english;
}

}  // namespace

SoundMenuTitles soundMenuTitles(PellmoorLanguage language) {
    return {
        .sound = std::string(in(language, "Sound", "Звук")),
        .mute = std::string(in(language, "Mute", "Вимкнути звук")),
        .music = std::string(in(language, "Music", "Музика")),
        .effects = std::string(in(language, "Effects", "Ефекти")),
        .noOutput = std::string(in(language, "No sound output", "Немає виводу звуку")),
    };
}

std::string volumeLabel(int percent) { return std::to_string(percent) + " %"; }

std::string screenshotSaved(PellmoorLanguage language, std::string_view where) {
    return std::string(in(language, "Screenshot saved: ", "Знімок екрана збережено: ")) +
           std::string(where);
}

std::string_view screenshotFailed(PellmoorLanguage language) {
    return in(language, "The screenshot could not be saved", "Не вдалося зберегти знімок екрана");
}

std::string_view figureSilhouetteTitle(PellmoorLanguage language) {
    return in(language, "Show Figure Behind Trees", "Показувати постать за деревами");
}

std::string soundNotice(PellmoorLanguage language, const ShortcutLabels& labels, bool muted) {
    // Each head ends with the opening bracket that the return line closes, so a new wording has to
    // keep it.
    const std::string_view head = muted ? in(language, "Sound is off (", "Звук вимкнено (")
                                        : in(language, "Sound is on (", "Звук увімкнено (");
    return std::string(head) + labels.mute + ")";
}

}  // namespace pellmoor

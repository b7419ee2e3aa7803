#include "text/ComfortTexts.h"

namespace pellmoor {
namespace {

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

std::string extraControls(PellmoorLanguage language, const ShortcutLabels& labels) {
    return std::string(in(language, "F11  Full screen\nCtrl+Q  Quit\n",
                          "F11  Повноекранний режим\nCtrl+Q  Вийти\n")) +
           labels.mute + std::string(in(language, "  Mute\n", "  Вимкнути звук\n")) +
           std::string(in(language, "F12  Screenshot\nEsc  Leave full screen",
                          "F12  Знімок екрана\nEsc  Вийти з повноекранного режиму"));
}

std::string soundOffNotice(PellmoorLanguage language, const ShortcutLabels& labels) {
    return std::string(in(language, "Sound is off (", "Звук вимкнено (")) + labels.mute + ")";
}

std::string padControls(PellmoorLanguage language, PadFamily family) {
    // Each line: one or two buttons (the second the same as the first when alone) and its use.
    struct Line {
        PadButton first, second;
        std::string_view english, ukrainian;
    };
    static constexpr Line lines[] = {
        {PadButton::east, PadButton::east, "Run", "Біг"},
        {PadButton::south, PadButton::south, "Interact", "Взаємодія"},
        {PadButton::west, PadButton::north, "Wait", "Чекати"},
        {PadButton::start, PadButton::start, "Controls", "Керування"},
        {PadButton::back, PadButton::back, "Full screen", "Повноекранний режим"},
    };
    std::string result(in(language, "Gamepad\nLeft stick / D-pad  Move",
                          "Геймпад\nЛівий стік / хрестовина  Рух"));
    for (const Line& line : lines) {
        result += '\n';
        result += padButtonName(family, line.first);
        if (line.second != line.first) {
            result += " / ";
            result += padButtonName(family, line.second);
        }
        result += "  ";
        result += in(language, line.english, line.ukrainian);
    }
    return result;
}

}  // namespace pellmoor

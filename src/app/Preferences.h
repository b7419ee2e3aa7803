#pragma once
// The player's remembered choices: read once from the settings file as the game starts, and
// each one stored there the moment it changes. The key table below is the one list of what
// the file holds and how each value reads; players' files from earlier versions keep working
// because the keys and their readings never change.
#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "app/Sound.h"
#include "platform/Settings.h"
#include "text/Language.h"

namespace pellmoor {

// Every remembered choice, at its default until the file says otherwise.
struct Choices {
    PellmoorLanguage language = PellmoorLanguage::english;
    SoundChoices sound;
    bool pixelPerfect = false;
    // On by default: a garbled value keeps the help players asked for.
    bool figureSilhouette = true;
    // Off by default: a walk is kept between launches only when the player asks for it.
    bool continueWalk = false;
    friend bool operator==(const Choices&, const Choices&) = default;
};

enum class Choice { language, muted, musicVolume, effectsVolume, pixelPerfect, figureSilhouette, continueWalk };

// One line of the settings file: its key in the [Pellmoor] group, what a failed store names,
// how a stored value (or none) reads into the choices and how the choice is written back.
struct ChoiceKey {
    Choice choice;
    std::string_view key;
    std::string_view what;
    void (*read)(Choices&, std::optional<std::string_view> raw);
    std::string (*write)(const Choices&);
};

extern const std::array<ChoiceKey, 7> choiceKeys;
const ChoiceKey& keyOf(Choice choice);

// The choices as the game keeps them. Without a file (the artist views' tests, a game that
// keeps nothing) the choices start at their defaults and a change is kept only until quit.
class Preferences {
public:
    Preferences() = default;
    // Reads every choice from `file` now. A change that cannot be stored lasts until quit and
    // says so in one line on `errors`.
    Preferences(Settings file, std::ostream& errors);
    // The player's own settings file, errors on standard error.
    static Preferences standard();

    const Choices& choices() const { return choices_; }

    void setLanguage(PellmoorLanguage language);
    void setMuted(bool muted);
    // A volume that is not one of the steps is ignored (false).
    bool setMusicVolume(int percent);
    bool setEffectsVolume(int percent);
    void setPixelPerfect(bool on);
    void setFigureSilhouette(bool on);
    void setContinueWalk(bool on);

private:
    void remember(Choice choice) const;

    Choices choices_;
    std::optional<Settings> file_;
    std::ostream* errors_ = nullptr;
};

}  // namespace pellmoor

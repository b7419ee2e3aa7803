#pragma once
// Choices kept only in memory, as a game without a settings file keeps them, starting in the
// given language.
#include "app/Preferences.h"

namespace pellmoor {

inline Preferences speaking(PellmoorLanguage language) {
    Preferences kept;
    kept.setLanguage(language);
    return kept;
}

}  // namespace pellmoor

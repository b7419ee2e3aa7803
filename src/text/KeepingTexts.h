#pragma once
// The words of keeping the walk between launches, in both languages.
#include <string_view>

#include "text/Language.h"

namespace pellmoor {

struct KeepingTexts {
    // The Pellmoor menu's check item: the next start continues this walk.
    std::string_view continueWalk;
    // The Pellmoor menu's entry that starts again at the arrival, and its question's button.
    std::string_view newWalk;
    // The question New Walk asks before the walk so far is given up.
    std::string_view newWalkQuestion;
    std::string_view cancel;
};
KeepingTexts keepingTexts(PellmoorLanguage language);

}  // namespace pellmoor

/*
 * Picks one of two sets of string literals for keeping or restarting the walk; the views it
 * returns stay valid for the whole run.
 */
#include "text/KeepingTexts.h"

namespace pellmoor {

KeepingTexts keepingTexts(PellmoorLanguage language) {
    if (language == PellmoorLanguage::ukrainian) {
        return {.continueWalk = "Продовжувати з того ж місця",
                .newWalk = "Нова прогулянка",
                .newWalkQuestion = "Почати нову прогулянку від прибуття? Ця прогулянка не збережеться.",
                .cancel = "Скасувати"};
    }
    // Any value other than `ukrainian` ends up here.
    return {.continueWalk = "Continue Where I Left Off",
            .newWalk = "New Walk",
            .newWalkQuestion = "Start a new walk from the arrival? This walk will not be kept.",
            .cancel = "Cancel"};
}

}  // namespace pellmoor

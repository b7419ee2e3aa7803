/*
 * Holds the texts for resuming or restarting a walk to their wording, one row of expectations per
 * language.
 */
#include <gtest/gtest.h>

#include "text/KeepingTexts.h"

namespace pellmoor {
namespace {

TEST(KeepingTexts, TheMenuEntriesInEachLanguage) {
    const struct {
        PellmoorLanguage language;
        const char* continueWalk;
        const char* newWalk;
    } cases[] = {{PellmoorLanguage::english, "Continue Where I Left Off", "New Walk"},
                 {PellmoorLanguage::ukrainian, "Продовжувати з того ж місця", "Нова прогулянка"}};
    for (const auto& c : cases) {
        const KeepingTexts texts = keepingTexts(c.language);
        EXPECT_EQ(texts.continueWalk, c.continueWalk);
        EXPECT_EQ(texts.newWalk, c.newWalk);
        // The question and the cancel label need only exist, so rewording them does not break this
        // test.
        EXPECT_FALSE(texts.newWalkQuestion.empty());
        EXPECT_FALSE(texts.cancel.empty());
    }
}

}  // namespace
}  // namespace pellmoor

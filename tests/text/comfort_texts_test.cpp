/*
 * Checks the sound menu's entry for having no output against its exact wording in English and in
 * Ukrainian.
 */
#include <gtest/gtest.h>

#include "text/ComfortTexts.h"

namespace pellmoor {
namespace {

TEST(SoundMenuTexts, TheNoOutputEntryInEachLanguage) {
    const struct {
        PellmoorLanguage language;
        const char* noOutput;
    } cases[] = {{PellmoorLanguage::english, "No sound output"},
                 {PellmoorLanguage::ukrainian, "Немає виводу звуку"}};
    for (const auto& c : cases) EXPECT_EQ(soundMenuTitles(c.language).noOutput, c.noOutput);
}

}  // namespace
}  // namespace pellmoor

#include <gtest/gtest.h>

#include <map>

#include "text/ShortcutLabels.h"

namespace pellmoor {
namespace {

// A layout as a table of evdev codes to key texts; absent codes have no text.
ShortcutLabels labelsFor(const std::map<uint32_t, std::string>& keys) {
    return ShortcutLabels::fromKeyTexts([&](uint32_t code) -> std::optional<std::string> {
        auto it = keys.find(code);
        if (it == keys.end()) return std::nullopt;
        return it->second;
    });
}

TEST(ShortcutLabels, FallbackIsTheLatinRow) {
    EXPECT_EQ(ShortcutLabels::fallback(), (ShortcutLabels{"WASD", "E", "T", "N", "M"}));
}

TEST(ShortcutLabels, ReadsEachKeyByItsPhysicalPosition) {
    // W A S D E T N M at their evdev codes, with distinct texts so a swapped code shows.
    const ShortcutLabels labels = labelsFor({{17, "Ц"}, {30, "Ф"}, {31, "І"}, {32, "В"}, {18, "У"},
                                             {20, "Е"}, {49, "Т"}, {50, "Ь"}, {16, "Й"}, {51, "Б"}});
    EXPECT_EQ(labels, (ShortcutLabels{"ЦФІВ", "У", "Е", "Т", "Ь"}));
}

TEST(ShortcutLabels, MissingOrEmptyKeysFallBackOneByOne) {
    struct Case {
        std::map<uint32_t, std::string> keys;
        ShortcutLabels expected;
    };
    const Case cases[] = {
        {{}, {"WASD", "E", "T", "N", "M"}},
        {{{17, "Ц"}, {31, "І"}, {20, "Е"}}, {"ЦAІD", "E", "Е", "N", "M"}},
        {{{30, "Ф"}, {32, ""}, {18, "У"}, {49, ""}, {50, ""}}, {"WФSD", "У", "T", "N", "M"}},
        {{{50, "Ь"}}, {"WASD", "E", "T", "N", "Ь"}},
        // A key may type more than one character; it is kept whole.
        {{{17, "ΣΣ"}, {30, "Ф"}, {31, "І"}, {32, "В"}, {18, "У"}, {20, "Е"}, {49, "Т"}},
         {"ΣΣФІВ", "У", "Е", "Т", "M"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(labelsFor(c.keys), c.expected) << c.expected.movement;
    }
}

}  // namespace
}  // namespace pellmoor

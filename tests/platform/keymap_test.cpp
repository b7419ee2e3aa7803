#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon-keysyms.h>

#include "platform/Keymap.h"
#include "support/Labels.h"

namespace pellmoor {
namespace {

TEST(Keymap, NamedLayoutsGiveTheirOwnKeyNames) {
    struct Case {
        std::string_view layout;
        ShortcutLabels expected;
    };
    const Case cases[] = {
        {"us", {"WASD", "E", "T", "N", "M"}},
        {"ua(winkeys)", ukrainianLabels()},  // the labels the other tests show a Ukrainian player
        {"ua(macOS)", {"ЦФИВ", "У", "Е", "Т", "Ь"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(forLayoutName(c.layout), c.expected) << c.layout;
    }
}

TEST(Keymap, LayoutsThatDoNotCompileGiveTheFallback) {
    for (std::string_view name : {"no-such-layout", "ua(no-such-variant)", "ua(winkeys", "",
                                  "(winkeys)"}) {
        EXPECT_FALSE(Keymap::fromLayoutName(name).has_value()) << name;
        EXPECT_EQ(forLayoutName(name), ShortcutLabels::fallback()) << name;
    }
}

TEST(Keymap, ReadsTheRequestedLayoutOfAKeymap) {
    // A display's keymap holds several layouts; the current group picks one.
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    ASSERT_NE(context, nullptr);
    const xkb_rule_names names{nullptr, nullptr, "us,ua", ",macOS", nullptr};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    xkb_context_unref(context);
    ASSERT_NE(keymap, nullptr);
    EXPECT_EQ(forInputSource(keymap, 0), (ShortcutLabels{"WASD", "E", "T", "N", "M"}));
    EXPECT_EQ(forInputSource(keymap, 1), (ShortcutLabels{"ЦФИВ", "У", "Е", "Т", "Ь"}));
    // The US W key types a small w; its label is the capital. Left Shift types no text.
    EXPECT_EQ(keyLabel(keymap, 0, 17), "W");
    EXPECT_EQ(keyLabel(keymap, 1, 17), "Ц");
    EXPECT_EQ(keyLabel(keymap, 0, 42), std::nullopt);
    xkb_keymap_unref(keymap);
}

TEST(Keymap, KeysymLabelsAreUpperCasedText) {
    struct Case {
        uint32_t keysym;
        std::optional<std::string> label;
    };
    const Case cases[] = {
        {XKB_KEY_w, "W"},
        {XKB_KEY_Cyrillic_ghe_bar, "Ғ"},
        {XKB_KEY_Ukrainian_i, "І"},
        {XKB_KEY_Ukrainian_yi, "Ї"},
        {XKB_KEY_ssharp, "SS"},  // full Unicode rules, not one letter for one letter
        {XKB_KEY_5, "5"},
        {XKB_KEY_Shift_L, std::nullopt},
        {XKB_KEY_NoSymbol, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keysymLabel(c.keysym), c.label) << c.keysym;
    }
}

TEST(Keymap, UpperCasingRepairsIllFormedText) {
    EXPECT_EQ(upperCased("цфів"), "ЦФІВ");
    EXPECT_EQ(upperCased(""), "");
    EXPECT_EQ(upperCased("a\xFF"), "A\uFFFD");
}

}  // namespace
}  // namespace pellmoor

/*
 * Feeds a table of byte strings to printable and compares the whole result: valid UTF-8 passes
 * unchanged, controls turn into backslash escapes, and bytes outside a valid character are
 * replaced.
 */
#include "text/Printable.h"

#include <gtest/gtest.h>

#include <string>

namespace pellmoor {
namespace {

TEST(Printable, KeepsUtf8ReplacesBrokenBytesAndEscapesControls) {
    // Broken sequences are replaced byte by byte: F4 90 80 80 lies past the last character and
    // gives four U+FFFD, not one.
    const struct {
        const char* name;
        // Counted strings rather than C strings, since the NUL row holds three bytes with the zero
        // in the middle.
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain", "/home/ada/Pictures", "/home/ada/Pictures"},
        {"Ukrainian and an emoji", "~/Зображення/\xF0\x9F\x90\x87", "~/Зображення/\xF0\x9F\x90\x87"},
        {"newline and tab", "a\nb\tc\r", "a\\nb\\tc\\r"},
        {"escape and delete", "\x1b[31m\x7f", "\\x1b[31m\\x7f"},
        {"NUL", std::string("a\0b", 3), "a\\x00b"},
        {"stray continuation byte", "a\x80z", "a\xEF\xBF\xBDz"},
        {"Latin-1 byte", "caf\xE9", "caf\xEF\xBF\xBD"},
        {"cut-off character", "\xD0", "\xEF\xBF\xBD"},
        {"overlong slash", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"overlong three bytes", "\xE0\x80\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"largest character", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(printable(c.text), c.shown) << c.name;
    }
}

}  // namespace
}  // namespace pellmoor

/*
 * Walks the text from the front and builds a printable copy. `characterLength` tells whether the
 * next bytes form a character; `printable` then copies them, escapes a control character or puts
 * in a replacement. Each turn removes at least one byte, so the loop ends.
 */
#include "text/Printable.h"

#include <cstdint>
#include <cstdio>

namespace pellmoor {

namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 character at the start of `text`, or 0.
size_t characterLength(std::string_view text) {
    // `char` may be signed; without the cast, bytes from 0x80 up could compare as negative.
    const auto byte = [&text](size_t i) { return static_cast<uint8_t>(text[i]); };
    // Needs a non-empty text, which the loop in `printable` ensures.
    const uint8_t lead = byte(0);
    if (lead < 0x80) return 1;
    size_t length = 0;
    uint32_t low = 0, high = 0;  // the range the second byte must fall in
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, low = 0x80, high = 0xBF;
    else if (lead == 0xE0) length = 3, low = 0xA0, high = 0xBF;          // no overlong forms
    else if (lead == 0xED) length = 3, low = 0x80, high = 0x9F;          // no surrogates
    else if (lead >= 0xE1 && lead <= 0xEF) length = 3, low = 0x80, high = 0xBF;
    else if (lead == 0xF0) length = 4, low = 0x90, high = 0xBF;
    else if (lead >= 0xF1 && lead <= 0xF3) length = 4, low = 0x80, high = 0xBF;
    else if (lead == 0xF4) length = 4, low = 0x80, high = 0x8F;          // nothing past U+10FFFF
    else return 0;
    // The size test comes first, so a character cut off at the end of the text never has its
    // missing bytes read.
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

void appendEscaped(std::string& out, char c) {
    switch (c) {
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        default: break;
    }
    char escape[8];
    // Four characters and the closing zero, as in "\x1b", fit the buffer.
    std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned>(static_cast<uint8_t>(c)));
    out += escape;
}

}  // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const size_t length = characterLength(text);
        if (length == 0) {
            out += replacement;
            // Only one byte goes, so reading resumes at the very next one: E2 82 41 gives two
            // replacements and then "A".
            text.remove_prefix(1);
            continue;
        }
        const auto c = static_cast<uint8_t>(text[0]);
        if (length == 1 && (c < 0x20 || c == 0x7F)) {
            appendEscaped(out, text[0]);
        } else {
            out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return out;
}

}  // namespace pellmoor

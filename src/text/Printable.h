#pragma once
// File names come from the player's system and may hold anything but '/' and NUL. Before one is
// shown in a notice or printed in a message line it is made printable here.
#include <string>
#include <string_view>

namespace pellmoor {

// `text` as valid UTF-8 on one line: every byte that is not part of a well-formed UTF-8
// character becomes U+FFFD, and control characters become escapes ("\n", "\t", "\x1b").
std::string printable(std::string_view text);

}  // namespace pellmoor

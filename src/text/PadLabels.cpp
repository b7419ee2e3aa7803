#include "text/PadLabels.h"

#include <array>

namespace pellmoor {
namespace {

// The buttons the game names, by the order of PadButton: the four face buttons, Back, Start.
constexpr size_t namedButtons = 6;
using Names = std::array<std::string_view, namedButtons>;

constexpr Names lettered{"A", "B", "X", "Y", "Back", "Start"};
constexpr Names playStation{"✕", "○", "□", "△", "Share", "Options"};
// Nintendo prints A on the east button and B on the south one.
constexpr Names nintendo{"B", "A", "Y", "X", "−", "+"};

}  // namespace

std::string_view padButtonName(PadFamily family, PadButton button) {
    const auto index = static_cast<size_t>(button);
    if (index >= namedButtons) return {};
    const Names& names = family == PadFamily::playStation ? playStation
                         : family == PadFamily::nintendo  ? nintendo
                                                          : lettered;
    return names[index];
}

}  // namespace pellmoor

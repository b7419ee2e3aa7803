#include "text/PadLabels.h"

#include <array>

namespace pellmoor {
namespace {

using Names = std::array<std::string_view, padButtonCount>;

// By the order of PadButton.
constexpr Names lettered{"A", "B", "X", "Y", "Back", "Start", "LB", "RB", "↑", "↓", "←", "→"};
constexpr Names playStation{"✕", "○", "□", "△", "Share", "Options", "L1", "R1", "↑", "↓", "←", "→"};
// Nintendo prints A on the east button and B on the south one.
constexpr Names nintendo{"B", "A", "Y", "X", "−", "+", "L", "R", "↑", "↓", "←", "→"};

}  // namespace

std::string_view padButtonName(PadFamily family, PadButton button) {
    const Names& names = family == PadFamily::playStation ? playStation
                         : family == PadFamily::nintendo  ? nintendo
                                                          : lettered;
    return names.at(static_cast<size_t>(button));
}

}  // namespace pellmoor

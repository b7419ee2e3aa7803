#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "preview/Preview.h"
#include "text/Commands.h"
#include "world/Hares.h"
#include "world/Vec.h"

namespace pellmoor {

// A command line that cannot be rendered; the text is one line for the user.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Reveal { player, all };

struct RenderOptions {
    bool help = false;
    std::string output;
    GameView view = GameView::valley;
    // The window in logical pixels and the device scale: the PNG is size x scale pixels and
    // the viewport is size / 3, as in the game window.
    int width = 1080;
    int height = 612;
    int scale = 1;
    // The world view.
    int64_t minute = 6720;
    float2 position{4, 9};
    std::optional<int64_t> sluiceOpenedAt;
    Reveal reveal = Reveal::player;
    bool silhouette = false;
    // The world's frame counter, or the preview's animation frame.
    int64_t frame = 0;
    // The previews.
    PreviewLighting lighting = PreviewLighting::daylight;
    GrowthStage stage = GrowthStage::mature;
    float2 figure{133, 133};
};

// Reads the arguments after the program name. Throws UsageError.
RenderOptions parseOptions(std::span<const std::string_view> arguments);

extern const std::string_view renderUsage;

}  // namespace pellmoor

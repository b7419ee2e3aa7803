#pragma once
// Gamepads through SDL's game-controller layer: plugged in or out at any time, read once a
// frame. Only that layer is started; there is no SDL window.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <vector>

#include "platform/PadEvent.h"

struct _SDL_GameController;
union SDL_Event;

namespace pellmoor {

class GamePads {
public:
    // Starts the controller layer with SDL's built-in mappings and the player's own from
    // SDL_GAMECONTROLLERCONFIG (a mapping there that cannot be used is named in one line).
    // When it cannot start, says so in one line on `log` and stays empty: the game plays on
    // with keys and mouse.
    explicit GamePads(std::ostream& log);
    ~GamePads();
    GamePads(const GamePads&) = delete;
    GamePads& operator=(const GamePads&) = delete;

    bool started() const { return started_; }

    // What the pads did since the last call, at most `out.size()` events; call again while
    // it fills `out`. Allocates only when a pad is plugged in.
    size_t poll(std::span<PadEvent> out);

private:
    struct Open {
        _SDL_GameController* controller;
        int32_t id;
        PadFamily family;
        float2 stick{};
    };
    void checkPlayersMappings();
    void nameIfUnmapped(int deviceIndex);
    std::optional<PadEvent> translate(const SDL_Event& event);
    std::optional<PadEvent> opened(int deviceIndex);
    std::optional<PadEvent> closed(int32_t id);
    Open* find(int32_t id);

    bool started_ = false;
    std::ostream& log_;
    std::vector<Open> open_;
    // The kinds (SDL's GUIDs) of joysticks without a mapping already named.
    std::vector<std::array<uint8_t, 16>> named_;
};

}  // namespace pellmoor

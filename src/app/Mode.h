#pragma once
// What every mode of the game shares. The game is one of its modes from launch to quit, the
// valley or an artist view, and hands it keys, pads, the pointer and frames through the same
// operations:
//   bool input(const KeyEvent&);
//   PadReply pad(const PadEvent&, const PadTracker&);
//   bool mouse(float2 point, PellmoorViewport, int64_t clicks, MousePhase);
//   std::optional<bool> pointsAtObject(float2 point, PellmoorViewport);
//   void focusLost();
//   bool update(float width, float height, const PadTracker&, const std::function<void(const World&)>& follow);
//   void updateHUD(HudTexts&, const HudNames&) const;
//   void layoutHUD(HudLayout&, float width, float height, const std::function<float(HudLabel)>& measure) const;
//   void compose(Scene&) const;
//   WindowNeeds window() const;
// Each operation that can change what the labels say answers true when it did.
#include <optional>

#include "app/Hud.h"
#include "app/Keys.h"
#include "app/Pad.h"
#include "text/ShortcutLabels.h"

namespace pellmoor {

// What the pointer did, as the game cares about it.
enum class MousePhase { leftDown, leftDragged, leftUp, other };

// What the labels name keys and buttons with.
struct HudNames {
    PellmoorLanguage language;
    const ShortcutLabels& keys;
    // The pad whose buttons the labels name instead of keys, if one is in use.
    std::optional<PadFamily> pad;
};

// What a pad event did: the labels must show something new, a pad pointed or pressed (the
// labels name its buttons), and what it asks of the window.
struct PadReply {
    bool relabel = false;
    bool padInUse = false;
    PadCommand command = PadCommand::none;
};

// What the window around a mode has to offer, decided with the mode at launch.
struct WindowNeeds {
    // The window takes any size and the picture fills it; else the picture keeps its one size.
    bool resizable;
    // The View, Sound and Help menus besides the game's own and the language.
    bool menus;
    // There is sound, so the mute key means something.
    bool sound;
    // The caption and the action prompt beside the status line; else the status line alone,
    // over up to three lines.
    bool worldLabels;
    // The growth study names each of its specimens.
    bool specimenLabels;
    friend bool operator==(const WindowNeeds&, const WindowNeeds&) = default;
};

}  // namespace pellmoor

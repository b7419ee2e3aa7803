#pragma once
// What every mode of the game shares. The game is one of its modes from launch to quit, the
// valley or an artist view, and hands it keys, pads, the pointer and frames through the same
// operations, the ones `GameMode` below names.
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>

#include "app/Hud.h"
#include "app/Keys.h"
#include "app/Pad.h"
#include "app/WindowComforts.h"
#include "scene/Scene.h"
#include "text/ShortcutLabels.h"
#include "view/Camera.h"
#include "world/World.h"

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
    WindowCommand command = WindowCommand::none;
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

// The operations a mode answers. Each one that can change what the labels say answers true
// when it did; the labels, their places and the picture are read from a mode left as it is.
template <class M>
concept GameMode = requires(M& mode, const M& shown, const KeyEvent& key, const PadEvent& padEvent,
                            const PadTracker& pads, float2 point, PellmoorViewport viewport,
                            int64_t clicks, MousePhase phase, float size,
                            const std::function<void(const World&)>& follow, HudTexts& texts,
                            const HudNames& names, HudLayout& layout,
                            const std::function<float(HudLabel)>& measure, Scene& scene) {
    { mode.input(key) } -> std::same_as<bool>;
    { mode.pad(padEvent, pads) } -> std::same_as<PadReply>;
    { mode.mouse(point, viewport, clicks, phase) } -> std::same_as<bool>;
    { mode.pointsAtObject(point, viewport) } -> std::same_as<std::optional<bool>>;
    mode.focusLost();
    { mode.update(size, size, pads, follow) } -> std::same_as<bool>;
    shown.updateHUD(texts, names);
    shown.layoutHUD(layout, size, size, measure, size);
    shown.compose(scene);
    { shown.window() } -> std::same_as<WindowNeeds>;
};

}  // namespace pellmoor

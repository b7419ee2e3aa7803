#pragma once
#include <gdk/gdk.h>

#include <functional>

#include "text/ShortcutLabels.h"

struct wl_keyboard;

namespace pellmoor {

// The key names of the display's current keyboard layout. On X11 the layout (XKB group) is
// read at start and followed through XKB state events, so a layout switch relabels at once.
// On Wayland the compositor's keymap and layout events are followed through a keyboard of
// our own on the seat (the toolkit tells nothing of them), so a new keymap relabels at once
// as well. Elsewhere the layout is taken from each key event.
class DisplayKeys {
public:
    // `changed` runs whenever the names change.
    DisplayKeys(GdkDisplay* display, std::function<void()> changed);
    ~DisplayKeys();
    DisplayKeys(const DisplayKeys&) = delete;
    DisplayKeys& operator=(const DisplayKeys&) = delete;

    // The names on the current layout; the Latin fallback when the display has no keymap.
    ShortcutLabels labels() const;
    // A key event arrived typed on layout `layout`: a keymap or layout change that went
    // unnoticed shows here at the latest.
    void noteEventLayout(int layout);

private:
    static int onXEvent(GdkDisplay* display, void* xevent, void* self);
    static void onKeymapChanged(void* self);
    static int onRecheck(void* self);
    void watchX11();
    void watchWayland();
    // Reads the names again once the toolkit has taken in a new keymap or layout.
    void relabelSoon();
    void setGroup(int group);
    void relabel();

    GdkDisplay* display_;
    std::function<void()> changed_;
    ShortcutLabels told_;
    int group_ = 0;
    bool x11_ = false;
    int xkbEventBase_ = 0;
    unsigned long handler_ = 0;
    wl_keyboard* waylandKeyboard_ = nullptr;
    int pendingGroup_ = -1;
    unsigned idle_ = 0;
    unsigned recheck_ = 0;
};

}  // namespace pellmoor

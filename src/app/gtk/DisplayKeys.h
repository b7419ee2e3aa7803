#pragma once
#include <gdk/gdk.h>

#include <functional>

#include "text/ShortcutLabels.h"

namespace pellmoor {

// The key names of the display's current keyboard layout. On X11 the layout (XKB group) is
// read at start and followed through XKB state events, so a layout switch relabels at once;
// elsewhere it is taken from the layout of each key event.
class DisplayKeys {
public:
    // `changed` runs whenever the current layout changes.
    DisplayKeys(GdkDisplay* display, std::function<void()> changed);
    ~DisplayKeys();
    DisplayKeys(const DisplayKeys&) = delete;
    DisplayKeys& operator=(const DisplayKeys&) = delete;

    // The names on the current layout; the Latin fallback when the display has no keymap.
    ShortcutLabels labels() const;
    // A key event arrived typed on layout `layout` (used where no XKB events exist).
    void noteEventLayout(int layout);

private:
    static int onXEvent(GdkDisplay* display, void* xevent, void* self);
    static void onKeymapChanged(void* self);
    void setGroup(int group);

    GdkDisplay* display_;
    std::function<void()> changed_;
    int group_ = 0;
    bool x11_ = false;
    int xkbEventBase_ = 0;
    unsigned long handler_ = 0;
};

}  // namespace pellmoor

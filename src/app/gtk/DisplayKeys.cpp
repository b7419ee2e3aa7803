#include "app/gtk/DisplayKeys.h"

#include <gdk/x11/gdkx.h>
#include <X11/XKBlib.h>

#include <optional>
#include <string>
#include <utility>

#include "platform/Keymap.h"

namespace pellmoor {

namespace {
// GDK's hardware key codes are evdev codes shifted by 8, on X11 and on Wayland.
constexpr uint32_t evdevOffset = 8;
}  // namespace

DisplayKeys::DisplayKeys(GdkDisplay* display, std::function<void()> changed)
    : display_(display), changed_(std::move(changed)) {
    if (!GDK_IS_X11_DISPLAY(display_)) return;
    Display* xdisplay = gdk_x11_display_get_xdisplay(display_);
    int opcode = 0, errorBase = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!XkbQueryExtension(xdisplay, &opcode, &xkbEventBase_, &errorBase, &major, &minor)) return;
    x11_ = true;
    XkbStateRec state{};
    if (XkbGetState(xdisplay, XkbUseCoreKbd, &state) == Success) group_ = state.group;
    XkbSelectEventDetails(xdisplay, XkbUseCoreKbd, XkbStateNotify, XkbGroupStateMask,
                          XkbGroupStateMask);
    // A new keymap (another layout loaded) renames the keys as well.
    constexpr unsigned keymapEvents = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
    XkbSelectEvents(xdisplay, XkbUseCoreKbd, keymapEvents, keymapEvents);
    handler_ = g_signal_connect(display_, "xevent", G_CALLBACK(&DisplayKeys::onXEvent), this);
}

DisplayKeys::~DisplayKeys() {
    if (handler_) g_signal_handler_disconnect(display_, handler_);
}

int DisplayKeys::onXEvent(GdkDisplay*, void* xevent, void* self) {
    auto* keys = static_cast<DisplayKeys*>(self);
    const auto* event = static_cast<XkbEvent*>(xevent);
    if (event->type != keys->xkbEventBase_) return FALSE;
    if (event->any.xkb_type == XkbStateNotify) {
        keys->setGroup(event->state.group);
    } else if (event->any.xkb_type == XkbNewKeyboardNotify || event->any.xkb_type == XkbMapNotify) {
        // GDK reads the new keymap when it handles this event: ask for the names after that.
        g_idle_add_once(&DisplayKeys::onKeymapChanged, keys);
    }
    return FALSE;  // GDK handles the event as usual
}

void DisplayKeys::onKeymapChanged(void* self) {
    auto* keys = static_cast<DisplayKeys*>(self);
    XkbStateRec state{};
    if (XkbGetState(gdk_x11_display_get_xdisplay(keys->display_), XkbUseCoreKbd, &state) == Success) {
        keys->group_ = state.group;
    }
    if (keys->changed_) keys->changed_();
}

void DisplayKeys::noteEventLayout(int layout) {
    if (!x11_) setGroup(layout);
}

void DisplayKeys::setGroup(int group) {
    if (group == group_) return;
    group_ = group;
    if (changed_) changed_();
}

ShortcutLabels DisplayKeys::labels() const {
    return ShortcutLabels::fromKeyTexts([this](uint32_t evdev) -> std::optional<std::string> {
        GdkKeymapKey* keys = nullptr;
        guint* keyvals = nullptr;
        int count = 0;
        if (!gdk_display_map_keycode(display_, evdev + evdevOffset, &keys, &keyvals, &count)) {
            return std::nullopt;
        }
        std::optional<std::string> label;
        for (int i = 0; i < count; ++i) {
            if (keys[i].group == group_ && keys[i].level == 0) {
                label = keysymLabel(keyvals[i]);
                break;
            }
        }
        g_free(keys);
        g_free(keyvals);
        return label;
    });
}

}  // namespace pellmoor

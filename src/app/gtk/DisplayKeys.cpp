/*
 * Keeps the shortcut names in step with the keyboard layout in use. X11 signals, Wayland listener
 * calls, key events and a one-second timer lead to relabel(), which reads the names through
 * labels() and calls back only when they differ from the last set told. Layout changes from X11
 * state events and key events apply at once, while keymap notices and Wayland's layout events wait
 * for an idle call, so that the toolkit can take in the keymap first. Everything turns on group_,
 * the layout index that labels() looks keys up with.
 */
#include "app/gtk/DisplayKeys.h"

#include <gdk/wayland/gdkwayland.h>
#include <gdk/x11/gdkx.h>
#include <unistd.h>
#include <wayland-client.h>
#include <X11/XKBlib.h>

#include <optional>
#include <string>
#include <utility>

#include "platform/Keymap.h"

namespace pellmoor {

DisplayKeys::DisplayKeys(GdkDisplay* display, std::function<void()> changed)
    : display_(display), changed_(std::move(changed)) {
    if (GDK_IS_X11_DISPLAY(display_)) watchX11();
    if (GDK_IS_WAYLAND_DISPLAY(display_)) watchWayland();
    // The names at the start are the baseline: the callback is not run for them, so the owner
    // reads them with labels().
    told_ = labels();
    // The toolkit may take in a new keymap only after the notice that announced it has been
    // handled (seen on a loaded X server): a look every second catches what the notices missed.
    recheck_ = g_timeout_add_seconds(1, &DisplayKeys::onRecheck, this);
}

// Each source and handler holds a bare pointer to this object, so those still set must go before
// it does.
DisplayKeys::~DisplayKeys() {
    if (handler_) g_signal_handler_disconnect(display_, handler_);
    if (idle_) g_source_remove(idle_);
    if (recheck_) g_source_remove(recheck_);
    if (!waylandKeyboard_) return;
    // The release request exists only from a certain protocol version on; for an older keyboard
    // only the client's side can be destroyed.
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(waylandKeyboard_)) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
        wl_keyboard_release(waylandKeyboard_);
    } else {
        wl_keyboard_destroy(waylandKeyboard_);
    }
}

// X11

void DisplayKeys::watchX11() {
    Display* xdisplay = gdk_x11_display_get_xdisplay(display_);
    int opcode = 0, errorBase = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    // Without the extension x11_ stays false, and the layout then comes from key events through
    // noteEventLayout().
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

int DisplayKeys::onXEvent(GdkDisplay*, void* xevent, void* self) {
    auto* keys = static_cast<DisplayKeys*>(self);
    const auto* event = static_cast<XkbEvent*>(xevent);
    // All XKB events share this one event type; xkb_type tells them apart.
    if (event->type != keys->xkbEventBase_) return FALSE;
    if (event->any.xkb_type == XkbStateNotify) {
        keys->setGroup(event->state.group);
    } else if (event->any.xkb_type == XkbNewKeyboardNotify || event->any.xkb_type == XkbMapNotify) {
        keys->relabelSoon();
    }
    return FALSE;  // GDK handles the event as usual
}

// Wayland

void DisplayKeys::watchWayland() {
    GdkSeat* seat = gdk_display_get_default_seat(display_);
    // Asking a seat that never had a keyboard for one is an error on some compositors.
    if (!seat || !(gdk_seat_get_capabilities(seat) & GDK_SEAT_CAPABILITY_KEYBOARD)) return;
    static constexpr wl_keyboard_listener listener{
        .keymap = [](void* data, wl_keyboard*, uint32_t, int fd, uint32_t) {
            // The descriptor belongs to the receiver of the event, so leaving it open would leak
            // one with each keymap.
            close(fd);  // the toolkit reads its own copy
            static_cast<DisplayKeys*>(data)->relabelSoon();
        },
        .enter = [](void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {},
        .leave = [](void*, wl_keyboard*, uint32_t, wl_surface*) {},
        .key = [](void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t) {},
        .modifiers = [](void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t group) {
            auto* keys = static_cast<DisplayKeys*>(data);
            // Kept aside until the idle call, so the new group is not looked up in the old keymap.
            // Of several events before that call, the last wins.
            keys->pendingGroup_ = static_cast<int>(group);
            keys->relabelSoon();
        },
        .repeat_info = [](void*, wl_keyboard*, int32_t, int32_t) {},
    };
    waylandKeyboard_ = wl_seat_get_keyboard(gdk_wayland_seat_get_wl_seat(seat));
    // The library keeps the pointer to the listener, hence the static above.
    wl_keyboard_add_listener(waylandKeyboard_, &listener, this);
}

// Both display systems

void DisplayKeys::relabelSoon() {
    // One waiting call serves a whole burst of notices.
    if (idle_) return;
    idle_ = g_idle_add_once(&DisplayKeys::onKeymapChanged, this);
}

void DisplayKeys::onKeymapChanged(void* self) {
    auto* keys = static_cast<DisplayKeys*>(self);
    // The source is gone once it has run; a stale id would make the destructor remove it again and
    // relabelSoon() never queue another.
    keys->idle_ = 0;
    if (keys->x11_) {
        XkbStateRec state{};
        if (XkbGetState(gdk_x11_display_get_xdisplay(keys->display_), XkbUseCoreKbd, &state) == Success) {
            keys->group_ = state.group;
        }
    }
    // A value of -1 means no layout event is waiting, so a keymap notice alone keeps the present
    // group.
    if (keys->pendingGroup_ >= 0) keys->group_ = std::exchange(keys->pendingGroup_, -1);
    keys->relabel();
}

int DisplayKeys::onRecheck(void* self) {
    static_cast<DisplayKeys*>(self)->relabel();
    return G_SOURCE_CONTINUE;
}

void DisplayKeys::noteEventLayout(int layout) {
    if (!x11_) setGroup(layout);
}

void DisplayKeys::setGroup(int group) {
    group_ = group;
    relabel();
}

void DisplayKeys::relabel() {
    ShortcutLabels now = labels();
    // This makes the look every second silent while nothing has changed.
    if (now == told_) return;
    told_ = std::move(now);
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
            // Level 0 is the key without Shift. A key with no entry for the present group yields
            // no label, just like an unmapped key.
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

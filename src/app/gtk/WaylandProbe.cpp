#include "app/gtk/WaylandProbe.h"

#include <poll.h>
#include <wayland-client.h>

#include <cstdlib>
#include <string_view>

namespace pellmoor {

namespace {

// GDK_BACKEND names the display systems the toolkit may try; unset or "*" allows Wayland.
bool toolkitMayUseWayland() {
    const char* backends = std::getenv("GDK_BACKEND");
    if (!backends) return true;
    const std::string_view names(backends);
    return names.find("wayland") != std::string_view::npos || names.find('*') != std::string_view::npos;
}

}  // namespace

bool waylandCompositorIsSilent(std::chrono::milliseconds patience) {
    if (!std::getenv("WAYLAND_DISPLAY") || !toolkitMayUseWayland()) return false;
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return false;
    // One round trip: the compositor answers a sync request with its callback's done event.
    bool answered = false;
    static constexpr wl_callback_listener listener{
        .done = [](void* data, wl_callback*, uint32_t) { *static_cast<bool*>(data) = true; },
    };
    wl_callback* callback = wl_display_sync(display);
    wl_callback_add_listener(callback, &listener, &answered);
    const auto until = std::chrono::steady_clock::now() + patience;
    bool closed = false;
    while (!answered && !closed) {
        while (wl_display_prepare_read(display) != 0) wl_display_dispatch_pending(display);
        wl_display_flush(display);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd ready{wl_display_get_fd(display), POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            wl_display_cancel_read(display);
            break;
        }
        closed = wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0;
    }
    wl_callback_destroy(callback);
    wl_display_disconnect(display);
    // A compositor that closed the connection is for the toolkit to report.
    return !answered && !closed;
}

}  // namespace pellmoor

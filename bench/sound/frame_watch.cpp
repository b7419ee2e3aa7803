// Prints, one a line, the milliseconds between the frames a window shows, for a given time:
// every time the window's contents change on the X server is one frame. It sees the window
// from outside, so the game and the empty GL area are timed the same way.
//   frame_watch <window id> <seconds>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: frame_watch <window id> <seconds>\n");
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const auto span = std::chrono::duration<double>(std::atof(argv[2]));
    Display* display = XOpenDisplay(nullptr);
    int damageEvent = 0, damageError = 0;
    if (!display || !XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "frame_watch: no X display with the damage extension\n");
        return 1;
    }
    const Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + span;
    auto last = Clock::time_point{};
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (Clock::now() < end) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != damageEvent + XDamageNotify) continue;
            // Taken at once, so the next change of contents is the next frame.
            XDamageSubtract(display, damage, None, None);
            const auto now = Clock::now();
            if (last != Clock::time_point{})
                std::printf("%.3f\n", std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        }
        XFlush(display);
        poll(&connection, 1, 50);
    }
    XDamageDestroy(display, damage);
    XCloseDisplay(display);
    return 0;
}

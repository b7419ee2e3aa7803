// Kept apart: the X headers define macros that clash with the test framework's names.
#include "Cursor.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace pellmoor::windowtest {

std::string cursorName() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return {};
    std::string name;
    if (XFixesCursorImage* image = XFixesGetCursorImage(display)) {
        if (image->name) name = image->name;
        XFree(image);
    }
    XCloseDisplay(display);
    return name;
}

}  // namespace pellmoor::windowtest

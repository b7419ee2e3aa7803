#include "app/gtk/Accels.h"

#include <gtk/gtk.h>

namespace pellmoor {
namespace {

// The key name of a label: a keysym's own name ("F11"), or the lower-case keysym of a single
// character, which the menu shows upper-cased as the key's label; none for anything else.
std::string keyName(std::string_view label) {
    const std::string text(label);
    if (gdk_keyval_from_name(text.c_str()) != GDK_KEY_VoidSymbol && text.size() > 1) return text;
    const char* end = nullptr;
    if (!g_utf8_validate(text.c_str(), static_cast<gssize>(text.size()), &end) ||
        g_utf8_strlen(text.c_str(), static_cast<gssize>(text.size())) != 1) {
        return {};
    }
    const guint keyval = gdk_keyval_to_lower(gdk_unicode_to_keyval(g_utf8_get_char(text.c_str())));
    const char* name = gdk_keyval_name(keyval);
    return name && gdk_keyval_from_name(name) == keyval ? name : "";
}

}  // namespace

std::string accelFor(Command command, const ShortcutLabels& labels) {
    const CommandRow& r = row(command);
    std::string key = keyName(labels.key(command));
    // A name the layout gives that is no single key reads as the table's own.
    if (key.empty()) key = keyName(r.keys[0].name);
    return (r.control ? "<Control>" : "") + key;
}

}  // namespace pellmoor

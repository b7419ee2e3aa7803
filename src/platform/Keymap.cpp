/*
 * Turns the keys of a keyboard layout into the labels shown for them. A layout name is compiled
 * into a keymap, a key is looked up there without modifiers, and its keysyms become upper-cased
 * text. Failures travel up as empty optionals, until forLayoutName answers with the fallback
 * labels.
 */
#include "platform/Keymap.h"

#include <glib.h>

namespace pellmoor {
namespace {

struct ContextRelease {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
};

struct GFreeRelease {
    void operator()(gchar* text) const { g_free(text); }
};
using GText = std::unique_ptr<gchar, GFreeRelease>;

}  // namespace

std::optional<Keymap> Keymap::fromLayoutName(std::string_view name) {
    std::string layout(name);
    std::string variant;
    // For "ua(winkeys)", open is 2 and the size 11, so the layout is "ua" and the variant the 7
    // characters between the brackets.
    if (size_t open = name.find('('); open != std::string_view::npos) {
        if (!name.ends_with(')')) return std::nullopt;
        layout = name.substr(0, open);
        variant = name.substr(open + 1, name.size() - open - 2);
    }
    // xkbcommon replaces an empty layout with its default, so a name like "(x)" would otherwise
    // yield a layout nobody asked for.
    if (layout.empty()) return std::nullopt;
    // The caller's XKB_DEFAULT_* variables must not change which layout is read.
    std::unique_ptr<xkb_context, ContextRelease> context(
        xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
    if (!context) return std::nullopt;
    // A layout that does not compile falls back quietly; its parse errors are not news.
    xkb_context_set_log_level(context.get(), XKB_LOG_LEVEL_CRITICAL);
    const xkb_rule_names names{.rules = nullptr,
                               .model = nullptr,
                               .layout = layout.c_str(),
                               .variant = variant.c_str(),
                               .options = nullptr};
    // The keymap keeps its own reference to the context, which may therefore be released on
    // return.
    xkb_keymap* keymap =
        xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) return std::nullopt;
    return Keymap(keymap);
}

std::string upperCased(std::string_view text) {
    if (text.empty()) return {};
    GText valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
    // GLib's upper-casing expects valid UTF-8, so the repair comes first. The length may change:
    // "ß" becomes "SS".
    GText upper(g_utf8_strup(valid.get(), -1));
    return upper.get();
}

std::optional<std::string> keysymLabel(uint32_t keysym) {
    char buffer[8];
    int written = xkb_keysym_to_utf8(keysym, buffer, sizeof buffer);
    // The count includes the terminating NUL; 0 means no text, -1 a too small buffer.
    if (written <= 1) return std::nullopt;
    // For "é", two bytes in UTF-8, written is 3 and the view covers 2.
    return upperCased(std::string_view(buffer, static_cast<size_t>(written - 1)));
}

std::optional<std::string> keyLabel(xkb_keymap* keymap, xkb_layout_index_t layout,
                                    uint32_t evdevCode) {
    const xkb_keysym_t* syms = nullptr;
    // The offset turns evdev code 16 into keycode 24, the number the keymap uses.
    int count = xkb_keymap_key_get_syms_by_level(keymap, evdevCode + evdevOffset, layout, 0,
                                                 &syms);
    std::string label;
    // One key may give several keysyms at once; their texts are joined in order, and those without
    // text are skipped.
    for (int i = 0; i < count; ++i) {
        if (std::optional<std::string> text = keysymLabel(syms[i])) label += *text;
    }
    if (label.empty()) return std::nullopt;
    return label;
}

ShortcutLabels forInputSource(xkb_keymap* keymap, xkb_layout_index_t layout) {
    return ShortcutLabels::fromKeyTexts(
        [&](uint32_t evdevCode) { return keyLabel(keymap, layout, evdevCode); });
}

ShortcutLabels forLayoutName(std::string_view name) {
    std::optional<Keymap> keymap = Keymap::fromLayoutName(name);
    if (!keymap) return ShortcutLabels::fallback();
    return forInputSource(keymap->get(), 0);
}

}  // namespace pellmoor

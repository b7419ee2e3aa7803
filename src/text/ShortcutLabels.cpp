/*
 * Fills the record from a layout query and reads key names back out of it. Both directions find a
 * command's member through `field`, so they cannot disagree.
 */
#include "text/ShortcutLabels.h"

namespace pellmoor {
namespace {

std::string label(const ShortcutLabels::KeyText& keyText, Command command) {
    const Key& key = row(command).keys[0];
    std::optional<std::string> text = keyText(key.code);
    if (!text || text->empty()) return std::string(key.name);
    return std::move(*text);
}

// The record's field for a command whose key the layout names.
template <class Labels>
auto* field(Labels& labels, Command command) {
    switch (command) {
        case Command::use: return &labels.interaction;
        case Command::waitHour: return &labels.waitHour;
        case Command::waitDay: return &labels.waitDay;
        case Command::mute: return &labels.mute;
        case Command::daylight: return &labels.daylight;
        case Command::dusk: return &labels.dusk;
        case Command::snow: return &labels.snow;
        // The cast gives null the same pointer type as the other returns, which the deduced return
        // type needs.
        default: return static_cast<decltype(&labels.mute)>(nullptr);
    }
}

}  // namespace

std::string_view ShortcutLabels::key(Command command) const {
    if (walking(command)) return movement;
    const Key& own = row(command).keys[0];
    if (!own.byLayout) return own.name;
    // The pointer is not checked, so a non-walking command marked `byLayout` must have a case in
    // `field`. The view points into this record and must not outlive it.
    return *field(*this, command);
}

ShortcutLabels ShortcutLabels::fromKeyTexts(const KeyText& keyText) {
    ShortcutLabels labels;
    // The default already holds the Latin letters; without clearing, the new ones would follow
    // them, as in "WASDЦФІВ".
    labels.movement.clear();
    for (Command way : {Command::walkUp, Command::walkLeft, Command::walkDown, Command::walkRight}) {
        labels.movement += label(keyText, way);
    }
    for (const CommandRow& r : commandTable) {
        if (!walking(r.command) && r.keys[0].byLayout) *field(labels, r.command) = label(keyText, r.command);
    }
    return labels;
}

}  // namespace pellmoor

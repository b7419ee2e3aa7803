#include "app/gtk/SoundMenu.h"

#include "text/ComfortTexts.h"

namespace pellmoor {

namespace {

using VolumeSetter = bool (SoundControl::*)(int);

void addVolumeAction(Gtk::ApplicationWindow& window, SoundControl& control, const char* name,
                     int initial, VolumeSetter set) {
    auto action = Gio::SimpleAction::create_radio_integer(name, initial);
    Gio::SimpleAction* self = action.get();
    action->signal_activate().connect([self, &control, set](const Glib::VariantBase& parameter) {
        const int percent = Glib::VariantBase::cast_dynamic<Glib::Variant<int>>(parameter).get();
        if ((control.*set)(percent)) self->change_state(percent);
    });
    window.add_action(action);
}

Glib::RefPtr<Gio::Menu> volumeChoices(const char* action) {
    auto section = Gio::Menu::create();
    for (int percent : volumeSteps) {
        auto item = Gio::MenuItem::create(volumeLabel(percent), "");
        item->set_action_and_target(action, Glib::Variant<int>::create(percent));
        section->append_item(item);
    }
    return section;
}

// The accelerator text of a key name: "m" for "M", "Cyrillic_softsign" for "Ь". The menu
// shows it upper-cased, as the key's label; a name that is no single key reads "m".
std::string accelFor(const std::string& label) {
    const char* end = nullptr;
    if (!g_utf8_validate(label.c_str(), static_cast<gssize>(label.size()), &end) ||
        g_utf8_strlen(label.c_str(), static_cast<gssize>(label.size())) != 1) {
        return "m";
    }
    const guint keyval = gdk_keyval_to_lower(gdk_unicode_to_keyval(g_utf8_get_char(label.c_str())));
    const char* name = gdk_keyval_name(keyval);
    return name && gdk_keyval_from_name(name) == keyval ? name : "m";
}

}  // namespace

void addSoundActions(Gtk::ApplicationWindow& window, SoundControl& control) {
    auto mute = Gio::SimpleAction::create_bool("mute", control.choices().muted);
    Gio::SimpleAction* self = mute.get();
    mute->signal_activate().connect([self, &control](const Glib::VariantBase&) {
        const bool muted = !control.choices().muted;
        control.setMuted(muted);
        self->change_state(muted);
    });
    window.add_action(mute);
    addVolumeAction(window, control, "music-volume", control.choices().music, &SoundControl::setMusic);
    addVolumeAction(window, control, "effects-volume", control.choices().effects,
                    &SoundControl::setEffects);
}

void showNoSoundOutput(Gtk::ApplicationWindow& window, bool shown) {
    if (!shown) {
        window.remove_action("no-sound-output");
        return;
    }
    // Never enabled: it only carries the entry that says there is no sound output.
    auto none = Gio::SimpleAction::create("no-sound-output");
    none->set_enabled(false);
    window.add_action(none);
}

void appendSoundMenu(Gio::Menu& bar, PellmoorLanguage language, const ShortcutLabels& labels) {
    const SoundMenuTitles titles = soundMenuTitles(language);
    auto menu = Gio::Menu::create();
    auto mute = Gio::MenuItem::create(titles.mute, "win.mute");
    // Shown beside the item; the key itself is read by place like the game's keys.
    mute->set_attribute_value("accel", Glib::Variant<Glib::ustring>::create(accelFor(labels.mute)));
    menu->append_item(mute);
    menu->append_submenu(titles.music, volumeChoices("win.music-volume"));
    menu->append_submenu(titles.effects, volumeChoices("win.effects-volume"));
    // Last, so the choices above keep their places; hidden until its action is added, which
    // shows it without rebuilding the menus under a player's pointer.
    auto notice = Gio::Menu::create();
    auto entry = Gio::MenuItem::create(titles.noOutput, "win.no-sound-output");
    entry->set_attribute_value("hidden-when", Glib::Variant<Glib::ustring>::create("action-missing"));
    notice->append_item(entry);
    menu->append_section(notice);
    bar.append_submenu(titles.sound, menu);
}

}  // namespace pellmoor

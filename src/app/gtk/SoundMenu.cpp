/*
 * Keeps the sound choices in window actions and builds the menu that shows them. The entries know
 * their actions only by name, so the menu can be rebuilt in another language while the actions and
 * their states stay. Choosing an entry changes the game first and then the action's state, which
 * is what moves the check mark.
 */
#include "app/gtk/SoundMenu.h"

#include "app/gtk/Accels.h"
#include "text/ComfortTexts.h"

namespace pellmoor {

namespace {

using VolumeSetter = bool (Game::*)(int);

// The action's state is the chosen percentage, and the entry whose target equals it is shown as
// chosen.
void addVolumeAction(Gtk::ApplicationWindow& window, Game& game, const char* name, int initial,
                     VolumeSetter set) {
    auto action = Gio::SimpleAction::create_radio_integer(name, initial);
    // A plain pointer, since a counted reference held by the action's own handler would keep the
    // action alive for ever. The game is held by reference and must outlive the action.
    Gio::SimpleAction* self = action.get();
    action->signal_activate().connect([self, &game, set](const Glib::VariantBase& parameter) {
        const int percent = Glib::VariantBase::cast_dynamic<Glib::Variant<int>>(parameter).get();
        // The mark moves only if the setter returns true; with 50 chosen and 75 refused, it stays
        // at 50.
        if ((game.*set)(percent)) self->change_state(percent);
    });
    window.add_action(action);
}

Glib::RefPtr<Gio::Menu> volumeChoices(const char* action) {
    auto section = Gio::Menu::create();
    for (int percent : volumeSteps) {
        auto item = Gio::MenuItem::create(volumeLabel(percent), "");
        // The target must be an int like the action's parameter, or the toolkit disables the
        // entry.
        item->set_action_and_target(action, Glib::Variant<int>::create(percent));
        section->append_item(item);
    }
    return section;
}

}  // namespace

void addSoundActions(Gtk::ApplicationWindow& window, Game& game) {
    const SoundChoices& choices = game.choices().sound;
    auto mute = Gio::SimpleAction::create_bool("mute", choices.muted);
    Gio::SimpleAction* self = mute.get();
    mute->signal_activate().connect([self, &game](const Glib::VariantBase&) {
        // Toggled from the game's choice, not the action's state, so the game's value decides.
        const bool muted = !game.choices().sound.muted;
        game.setMuted(muted);
        self->change_state(muted);
    });
    window.add_action(mute);
    addVolumeAction(window, game, "music-volume", choices.music, &Game::setMusicVolume);
    addVolumeAction(window, game, "effects-volume", choices.effects, &Game::setEffectsVolume);
}

void showNoSoundOutput(Gtk::ApplicationWindow& window, bool shown) {
    if (!shown) {
        // Removing an action that is not there does nothing, so hiding twice is harmless.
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
    mute->set_attribute_value("accel", Glib::Variant<Glib::ustring>::create(accelFor(Command::mute, labels)));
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

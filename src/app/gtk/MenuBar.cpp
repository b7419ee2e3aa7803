/*
 * Builds the menus as a model of entries that name actions, and carries out those actions on the
 * game and the window. The constructor registers the actions, makes the bar on the model and lets
 * updateLanguage() fill it; a later language change empties and refills that same model, which the
 * bar follows. The game holds the choices, while the actions' states mirror them for the check
 * marks. A change made in the bar goes through the select and toggle methods, one made elsewhere
 * comes in through follow(). Choosing an entry also runs closeMenusSoon(), which holds the menus
 * shut until an idle call.
 */
#include "app/gtk/MenuBar.h"

#include <string>
#include <utility>
#include <vector>

#include "app/gtk/Accels.h"
#include "app/gtk/SoundMenu.h"
#include "app/gtk/WalkMenu.h"
#include "text/ComfortTexts.h"

namespace pellmoor {

namespace {

// A menu entry showing its command's key; the window reads the key itself, by its place.
Glib::RefPtr<Gio::MenuItem> withAccel(const std::string& title, const char* action, Command command,
                                      const ShortcutLabels& labels) {
    auto item = Gio::MenuItem::create(title, action);
    item->set_attribute_value("accel", Glib::Variant<Glib::ustring>::create(accelFor(command, labels)));
    return item;
}

// A menu title's only motion controller is the toolkit's own menu switch, made with it.
void removeMotionControllers(GtkWidget* title) {
    // The list follows the widget live, so the controllers are collected first and removed after
    // the walk; removing inside the loop would shift the items and skip some.
    GListModel* controllers = gtk_widget_observe_controllers(title);
    std::vector<GtkEventController*> motions;
    for (guint i = 0; i < g_list_model_get_n_items(controllers); ++i) {
        auto* controller = static_cast<GtkEventController*>(g_list_model_get_item(controllers, i));
        if (GTK_IS_EVENT_CONTROLLER_MOTION(controller)) motions.push_back(controller);
        g_object_unref(controller);
    }
    g_object_unref(controllers);
    for (GtkEventController* controller : motions) gtk_widget_remove_controller(title, controller);
}

}  // namespace

MenuBar::MenuBar(Gtk::ApplicationWindow& window, const Glib::RefPtr<Gtk::Application>& application, Game& game,
                 WindowSide side)
    : game_(game), needs_(game.window()), side_(std::move(side)), window_(window), titled_(game.language()) {
    application->add_action("quit", [application] { application->quit(); });
    languageAction_ = application->add_action_radio_string(
        "language", sigc::mem_fun(*this, &MenuBar::selectLanguage),
        Glib::ustring(std::string(rawValue(game_.language()))));
    if (needs_.menus) {
        window.add_action("fullscreen", [this] { side_.toggleFullScreen(); });
        pixelPerfectAction_ = window.add_action_bool("pixelperfect", sigc::mem_fun(*this, &MenuBar::togglePixelPerfect),
                                                     game_.choices().pixelPerfect);
        silhouetteAction_ = window.add_action_bool(
            "silhouette", sigc::mem_fun(*this, &MenuBar::toggleFigureSilhouette), game_.choices().figureSilhouette);
        application->add_action("controls", [this] { side_.showControls(); });
        addSoundActions(window, game_);
        addWalkActions(window, game_);
    }
    // Made before the titles are filled in, because updateLanguage() puts its crossing and map
    // handlers on the titles only once the bar exists.
    bar_ = std::make_unique<Gtk::PopoverMenuBar>(model_);
    updateLanguage();
    // Choosing an entry closes its menu, and as the closing menu goes the toolkit looks for
    // the widget under the pointer at the pointer's place within the menu, taken as a place in
    // the window: near the menu's top left that is a menu title, which the toolkit's crossing
    // switch (now taken off the titles) opened as if the pointer had moved onto it. That menu
    // only takes the next click to close itself. So while an entry does its work no menu may
    // open, and whatever menu is open after it is closed.
    for (Gio::ActionMap* actions : std::initializer_list<Gio::ActionMap*>{&window, application.get()}) {
        // Runs after the sound and walk actions are added, so choosing those closes the menus too;
        // an action added later would not be hooked.
        for (const Glib::ustring& name : dynamic_cast<Gio::ActionGroup&>(*actions).list_actions()) {
            if (auto action = std::dynamic_pointer_cast<Gio::SimpleAction>(actions->lookup_action(name))) {
                action->signal_activate().connect([this](const Glib::VariantBase&) { closeMenusSoon(); });
            }
        }
    }
}

void MenuBar::closeMenusSoon() {
    const auto closeAll = [this] { forEachMenu([](GtkPopover* menu) { gtk_popover_popdown(menu); }); };
    closeAll();
    // Until the entry's events have been handled.
    choosing_ = true;
    // One pending call serves several choices in a row. It returns false and so disconnects
    // itself, and the next choice schedules a new one.
    if (closingMenus_) return;
    closingMenus_ = Glib::signal_idle().connect(
        [this, closeAll] {
            closeAll();
            choosing_ = false;
            return false;
        },
        Glib::PRIORITY_HIGH);
}

void MenuBar::switchMenusOnCrossing() {
    for (Gtk::Widget* title = bar_->get_first_child(); title; title = title->get_next_sibling()) {
        removeMotionControllers(title->gobj());
        // As the toolkit's: crossings from the title's own menu reach it too, and a title the
        // pointer is on is marked as selected.
        auto crossing = Gtk::EventControllerMotion::create();
        crossing->set_propagation_limit(Gtk::PropagationLimit::NONE);
        crossing->signal_enter().connect([this, title](double, double) {
            const auto pointer = title->get_display()->get_default_seat()->get_pointer();
            double x = 0, y = 0;
            // Ignores the crossing when this title's menu is already up, when there is no pointer,
            // or when the pointer is over another surface, such as a popover's.
            if (shown(*title) || !pointer || pointer->get_surface_at_position(x, y) != bar_->get_native()->get_surface())
                return;
            if (open()) {
                title->activate();
            } else {
                // With no menu open only the mark is set; false adds it to the title's other state
                // flags instead of replacing them.
                title->set_state_flags(Gtk::StateFlags::SELECTED, false);
            }
        });
        crossing->signal_leave().connect([title] {
            // A title whose menu is up keeps its mark when the pointer moves into that menu.
            if (!shown(*title)) title->unset_state_flags(Gtk::StateFlags::SELECTED);
        });
        title->add_controller(crossing);
    }
}

bool MenuBar::shown(const Gtk::Widget& title) {
    for (const Gtk::Widget* child = title.get_first_child(); child; child = child->get_next_sibling()) {
        // A popover is its title's child even when closed, so being mapped is what tells that it
        // is up.
        if (GTK_IS_POPOVER(child->gobj()) && child->get_mapped()) return true;
    }
    return false;
}

void MenuBar::watchMenus() {
    forEachMenu([this](GtkPopover* menu) {
        // Connected to run after the ordinary handlers, so the popover has been mapped by the time
        // it is closed. The plus turns the lambda into the plain function pointer that G_CALLBACK
        // needs.
        g_signal_connect_after(menu, "map", G_CALLBACK(+[](GtkPopover* opened, MenuBar* self) {
            if (self->choosing_) gtk_popover_popdown(opened);
        }), this);
    });
}

void MenuBar::forEachMenu(const std::function<void(GtkPopover*)>& visit) const {
    for (const Gtk::Widget* title = bar_->get_first_child(); title; title = title->get_next_sibling()) {
        // Only popovers directly under a title are visited, open or not; those of submenus lie
        // deeper.
        for (const Gtk::Widget* child = title->get_first_child(); child; child = child->get_next_sibling()) {
            if (GTK_IS_POPOVER(child->gobj())) visit(GTK_POPOVER(const_cast<GtkWidget*>(child->gobj())));
        }
    }
}

bool MenuBar::open() const {
    bool open = false;
    forEachMenu([&open](GtkPopover* menu) { open = open || gtk_widget_get_mapped(GTK_WIDGET(menu)); });
    return open;
}

void MenuBar::follow(const Choices& choices) {
    const auto mark = [this](const char* name, const Glib::VariantBase& state) {
        // An action that was not registered, as in a window without menus, is skipped. Setting the
        // state does not activate the action, so the two toggles here do not flip the game's
        // choice back.
        auto action = std::dynamic_pointer_cast<Gio::SimpleAction>(window_.lookup_action(name));
        if (action && !action->get_state_variant().equal(state)) action->change_state_variant(state);
    };
    mark("pixelperfect", Glib::Variant<bool>::create(choices.pixelPerfect));
    mark("silhouette", Glib::Variant<bool>::create(choices.figureSilhouette));
    mark("mute", Glib::Variant<bool>::create(choices.sound.muted));
    mark("music-volume", Glib::Variant<int>::create(choices.sound.music));
    mark("effects-volume", Glib::Variant<int>::create(choices.sound.effects));
    mark("continue-walk", Glib::Variant<bool>::create(choices.continueWalk));
    // After a language choice in the bar the titles already match and nothing is rebuilt. The
    // rebuild reads the game's language, so the choices passed in must be the game's current ones.
    if (choices.language == titled_) return;
    updateLanguage();
    side_.relabel();
}

void MenuBar::updateLanguage() {
    titled_ = game_.language();
    const MenuTitles titles = menuTitles(game_.language());
    model_->remove_all();

    auto game = Gio::Menu::create();
    if (needs_.menus) appendWalkEntries(*game, game_.language());
    game->append_item(withAccel(titles.quit, "app.quit", Command::quit, game_.shortcutLabels()));
    model_->append_submenu("Pellmoor", game);

    auto languages = Gio::Menu::create();
    for (PellmoorLanguage language : allLanguages) {
        auto entry = Gio::MenuItem::create(std::string(menuName(language)), "");
        // The entry whose target equals the action's state gets the check mark, which is why the
        // state is moved once the menus are filled.
        entry->set_action_and_target("app.language",
                                     Glib::Variant<Glib::ustring>::create(std::string(rawValue(language))));
        languages->append_item(entry);
    }
    model_->append_submenu(titles.language, languages);

    if (needs_.menus) {
        auto view = Gio::Menu::create();
        view->append_item(withAccel(titles.fullScreen, "win.fullscreen", Command::fullScreen, game_.shortcutLabels()));
        view->append(titles.pixelPerfect, "win.pixelperfect");
        view->append(std::string(figureSilhouetteTitle(game_.language())), "win.silhouette");
        model_->append_submenu(titles.view, view);
        appendSoundMenu(*model_, game_.language(), game_.shortcutLabels());
        auto help = Gio::Menu::create();
        help->append(titles.controls, "app.controls");
        model_->append_submenu(titles.help, help);
    }
    languageAction_->change_state(Glib::ustring(std::string(rawValue(game_.language()))));
    if (bar_) {
        // Refilled menus come with new titles and popovers, which carry none of these handlers
        // yet.
        switchMenusOnCrossing();
        watchMenus();
    }
}

void MenuBar::selectLanguage(const Glib::ustring& raw) {
    // When the game answers false, the titles, the check mark and the labels stay as they are.
    if (!game_.selectLanguage(raw.raw())) return;
    updateLanguage();
    side_.relabel();
}

void MenuBar::togglePixelPerfect() {
    game_.setPixelPerfect(!game_.choices().pixelPerfect);
    // The state is read back from the game after the change, so the check mark shows what the game
    // holds and not what was asked for.
    pixelPerfectAction_->change_state(game_.choices().pixelPerfect);
    side_.redraw();
}

void MenuBar::toggleFigureSilhouette() {
    game_.setFigureSilhouette(!game_.choices().figureSilhouette);
    silhouetteAction_->change_state(game_.choices().figureSilhouette);
    side_.redraw();
}

}  // namespace pellmoor

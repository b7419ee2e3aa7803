#pragma once
// The menu bar above the picture and what its entries do: quit, the language, and in the
// valley the View, Sound and Help menus. Each entry shows its command's key from the command
// table; the window reads those keys itself.
#include <gtkmm.h>

#include <functional>
#include <memory>

#include "app/Game.h"

namespace pellmoor {

class MenuBar {
public:
    // What entries ask of the window around the bar.
    struct WindowSide {
        std::function<void()> toggleFullScreen;
        std::function<void()> showControls;
        // A choice changed how the picture is drawn.
        std::function<void()> redraw;
        // The language changed: the labels show the new texts.
        std::function<void()> relabel;
    };

    MenuBar(Gtk::ApplicationWindow& window, const Glib::RefPtr<Gtk::Application>& application, Game& game,
            WindowSide side);

    Gtk::Widget& widget() { return *bar_; }
    // Rebuilds the menus in the current language and key names, and moves the language's
    // check mark.
    void updateLanguage();
    // Some menu is open: a press in the picture only closes it.
    bool open() const;
    // The choices changed elsewhere (the menu over the picture): the entries' check marks and
    // marked volumes show them, and the titles their language.
    void follow(const Choices& choices);

private:
    void selectLanguage(const Glib::ustring& raw);
    void togglePixelPerfect();
    void toggleFigureSilhouette();
    // Closes every open menu, now and again once the current event has been handled.
    void closeMenusSoon();
    // With a menu open, the pointer moved onto another title opens that title's menu. The
    // toolkit's own switch, taken off each new title here, trusts every crossing, and it is
    // sent one with the pointer's place inside a submenu taken as a place in the window:
    // moving into Music's choices closed the Sound menu under them and opened the Pellmoor
    // menu. Here a crossing switches only while the pointer is really in the window.
    void switchMenusOnCrossing();
    // The title's menu is open.
    static bool shown(const Gtk::Widget& title);
    // Keeps the menus shut while an entry is being chosen.
    void watchMenus();
    void forEachMenu(const std::function<void(GtkPopover*)>& visit) const;

    Game& game_;
    const WindowNeeds needs_;
    WindowSide side_;
    Glib::RefPtr<Gio::Menu> model_ = Gio::Menu::create();
    std::unique_ptr<Gtk::PopoverMenuBar> bar_;
    Glib::RefPtr<Gio::SimpleAction> languageAction_;
    Glib::RefPtr<Gio::SimpleAction> pixelPerfectAction_;
    Glib::RefPtr<Gio::SimpleAction> silhouetteAction_;
    Gtk::ApplicationWindow& window_;
    // The language the titles are in.
    PellmoorLanguage titled_;
    sigc::connection closingMenus_;
    bool choosing_ = false;
};

}  // namespace pellmoor

#pragma once
// The menu laid over the picture, as the game's menu stands: its entries with their values and
// the cursor, or the controls sheet in their place, and the hints at its foot. It dims the
// whole picture, so a click beside the menu reaches nothing in the valley; a click on an entry
// chooses it.
#include <gtkmm.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/Game.h"

namespace pellmoor {

class MenuOverlay {
public:
    // `chosen` carries out what a clicked entry asks of the window.
    MenuOverlay(Gtk::Overlay& overlay, Game& game, std::function<void(WindowCommand)> chosen);

    // Shows what the game's menu shows now, once a frame; the widgets are touched only when
    // that changed.
    void sync();

private:
    struct Row {
        Gtk::Box box{Gtk::Orientation::HORIZONTAL};
        Gtk::Label title, value;
    };
    // What the widgets show, to tell when they must change.
    struct Shown {
        bool open = false, controls = false;
        size_t cursor = 0;
        Choices choices;
        uint64_t texts = 0;
        friend bool operator==(const Shown&, const Shown&) = default;
    };

    void build();
    void show();

    Game& game_;
    std::function<void(WindowCommand)> chosen_;
    Gtk::Box backdrop_{Gtk::Orientation::VERTICAL};
    Gtk::Box panel_{Gtk::Orientation::VERTICAL};
    Gtk::Box entries_{Gtk::Orientation::VERTICAL};
    std::vector<std::unique_ptr<Row>> rows_;
    Gtk::ScrolledWindow sheetScroll_;
    Gtk::Label sheetTitle_, sheet_, hints_;
    std::optional<Shown> shown_;
};

}  // namespace pellmoor

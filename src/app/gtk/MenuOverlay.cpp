/*
 * Shows the game's menu over the picture: a dimmed backdrop with a panel that holds either the
 * entries or the controls sheet, and hints below. The rows are made once, from the menu's entries;
 * after that sync() compares a snapshot of what should be seen with the last one, and has show()
 * refill the open panel only when they differ. A click sends the row's index to the game, and the
 * command that comes back goes to the callback. The menu's own state stays in the game.
 */
#include "app/gtk/MenuOverlay.h"

#include <utility>

#include "text/Language.h"

namespace pellmoor {

namespace {

// Large enough that capitals stand at least 12 pixels tall on a handheld's 1280 × 800 screen,
// small enough that every entry fits the smallest window.
constexpr const char* styleSheet = R"css(
.pellmoor-menu-backdrop { background-color: rgba(0, 0, 0, 0.35); }
.pellmoor-menu { background-color: rgb(14, 16, 22); border-radius: 8px; padding: 12px 16px; }
.pellmoor-menu label { color: white; font-family: sans-serif; font-size: 20px; font-weight: 500; }
.pellmoor-menu-row { padding: 1px 12px; border-radius: 5px; }
.pellmoor-menu-row.pellmoor-selected { background-color: rgba(255, 255, 255, 0.22); }
.pellmoor-menu label.pellmoor-menu-value { color: #f2dc9a; }
.pellmoor-menu label.pellmoor-menu-sheet { font-size: 17px; }
.pellmoor-menu label.pellmoor-menu-hints { font-size: 17px; color: #cfcfcf; }
)css";

}  // namespace

MenuOverlay::MenuOverlay(Gtk::Overlay& overlay, Game& game, std::function<void(WindowCommand)> chosen)
    : game_(game), chosen_(std::move(chosen)) {
    overlay.add_overlay(backdrop_);
    build();
    backdrop_.set_visible(false);
}

void MenuOverlay::build() {
    auto provider = Gtk::CssProvider::create();
    provider->load_from_data(styleSheet);
    Gtk::StyleContext::add_provider_for_display(backdrop_.get_display(), provider,
                                                GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    backdrop_.add_css_class("pellmoor-menu-backdrop");
    backdrop_.append(panel_);
    panel_.add_css_class("pellmoor-menu");
    panel_.set_halign(Gtk::Align::CENTER);
    panel_.set_valign(Gtk::Align::CENTER);
    panel_.set_vexpand(true);
    panel_.set_spacing(8);
    panel_.append(entries_);
    panel_.append(sheetTitle_);
    panel_.append(sheetScroll_);
    panel_.append(hints_);

    const auto entries = game_.menu().entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        // Held by pointer so that a row keeps its address while the vector grows; its widgets are
        // already in the panel by then.
        auto row = std::make_unique<Row>();
        row->box.add_css_class("pellmoor-menu-row");
        row->title.set_xalign(0);
        row->title.set_hexpand(true);
        row->value.set_xalign(1);
        row->value.set_margin_start(40);
        row->value.add_css_class("pellmoor-menu-value");
        row->box.append(row->title);
        row->box.append(row->value);
        auto click = Gtk::GestureClick::create();
        click->set_button(GDK_BUTTON_PRIMARY);
        // The index is fixed here, so the menu's entries and lines must keep the same order for a
        // click to reach the entry shown in the row.
        click->signal_released().connect([this, i](int, double, double) { chosen_(game_.menuClick(i)); });
        row->box.add_controller(click);
        entries_.append(row->box);
        rows_.push_back(std::move(row));
    }

    sheetTitle_.set_xalign(0);
    sheet_.set_xalign(0);
    sheet_.set_wrap(true);
    sheet_.add_css_class("pellmoor-menu-sheet");
    sheetScroll_.set_child(sheet_);
    sheetScroll_.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    // The panel grows towards the sheet's natural size where there is room, and the sheet scrolls
    // only when it is too high.
    sheetScroll_.set_propagate_natural_height(true);
    sheetScroll_.set_propagate_natural_width(true);
    sheetScroll_.set_vexpand(true);
    hints_.add_css_class("pellmoor-menu-hints");
}

void MenuOverlay::sync() {
    const GameMenu& menu = game_.menu();
    Shown now;
    now.open = menu.open();
    // While the menu is closed the other fields keep their defaults, so a choice changed meanwhile
    // causes no work, and opening the menu refills it. With the menu open, a cursor going from 0
    // to 1 is enough to run show() again.
    if (now.open) {
        now.controls = menu.showsControls();
        now.cursor = menu.cursor();
        now.choices = game_.choices();
        // The labels' texts change with the language, the key names and the pad in use.
        now.texts = game_.texts().revision;
    }
    if (shown_ == now) return;
    shown_ = now;
    backdrop_.set_visible(now.open);
    if (now.open) show();
}

void MenuOverlay::show() {
    const bool controls = game_.menu().showsControls();
    entries_.set_visible(!controls);
    sheetTitle_.set_visible(controls);
    sheetScroll_.set_visible(controls);
    if (controls) {
        sheetTitle_.set_text(std::string(word(InterfaceWord::controlsTitle, game_.language())));
        sheet_.set_text(game_.controlsSheet());
    } else {
        const std::vector<MenuLine> lines = game_.menu().lines(game_);
        // Rows and lines are paired by index, and the shorter list ends the loop; a surplus row
        // keeps its earlier text.
        for (size_t i = 0; i < rows_.size() && i < lines.size(); ++i) {
            Row& row = *rows_[i];
            row.title.set_text(lines[i].title);
            row.value.set_text(lines[i].value);
            row.value.set_visible(!lines[i].value.empty());
            if (lines[i].selected) {
                row.box.add_css_class("pellmoor-selected");
            } else {
                // Takes the highlight off the row that had it before the cursor moved.
                row.box.remove_css_class("pellmoor-selected");
            }
        }
    }
    hints_.set_text(game_.menu().hints(game_));
}

}  // namespace pellmoor

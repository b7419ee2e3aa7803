/*
 * Ties two menu entries to the game's walk: a check item that flips a stored choice, and a command
 * that acts only after a modal question is accepted. The entries reach the actions by name through
 * the window.
 */
#include "app/gtk/WalkMenu.h"

#include <memory>

#include "text/KeepingTexts.h"

namespace pellmoor {

void addWalkActions(Gtk::ApplicationWindow& window, Game& game) {
    auto continueWalk = Gio::SimpleAction::create_bool("continue-walk", game.continueWalk());
    Gio::SimpleAction* self = continueWalk.get();
    continueWalk->signal_activate().connect([self, &game](const Glib::VariantBase&) {
        game.setContinueWalk(!game.continueWalk());
        // Read back from the game, so the check mark shows the value it holds after the call.
        self->change_state(game.continueWalk());
    });
    window.add_action(continueWalk);

    // The question lives as long as the action; one is asked at a time.
    auto question = std::make_shared<std::unique_ptr<Gtk::MessageDialog>>();
    // The handler shares ownership of the holder, which outlives this function; asking again
    // replaces the previous dialog.
    window.add_action("new-walk", [&window, &game, question] {
        const KeepingTexts texts = keepingTexts(game.language());
        *question = std::make_unique<Gtk::MessageDialog>(window, std::string(texts.newWalkQuestion), false,
                                                         Gtk::MessageType::QUESTION, Gtk::ButtonsType::NONE, true);
        Gtk::MessageDialog& asked = **question;
        // Esc hides the question like Cancel does, instead of destroying it under the window.
        asked.set_hide_on_close(true);
        asked.add_button(std::string(texts.cancel), Gtk::ResponseType::CANCEL);
        asked.add_button(std::string(texts.newWalk), Gtk::ResponseType::ACCEPT);
        asked.set_default_response(Gtk::ResponseType::CANCEL);
        // Only the accept button starts a new walk; any other response just hides the dialog,
        // which stays owned by the holder, so `asked` remains valid here.
        asked.signal_response().connect([&asked, &game](int response) {
            asked.hide();
            if (response == Gtk::ResponseType::ACCEPT) game.newWalk();
        });
        asked.show();
    });
}

void appendWalkEntries(Gio::Menu& menu, PellmoorLanguage language) {
    const KeepingTexts texts = keepingTexts(language);
    menu.append(std::string(texts.continueWalk), "win.continue-walk");
    menu.append(std::string(texts.newWalk), "win.new-walk");
}

}  // namespace pellmoor

#pragma once
// The labels laid over the picture: the status line, the caption, the action prompt, the
// growth study's specimen names and the notice after a screenshot. They show what the game's
// texts and layout say.
#include <gtkmm.h>

#include <array>
#include <map>
#include <string>

#include "app/Game.h"

namespace pellmoor {

class HudOverlay {
public:
    // Lays the labels over `overlay`'s picture, styled for the window on `display`.
    HudOverlay(Gtk::Overlay& overlay, const Game& game, const Glib::RefPtr<Gdk::Display>& display);

    // Shows the game's newest texts, measured once per new text.
    void syncTexts();
    // A label's natural width for its current text at the standard size, as the game places it.
    float width(HudLabel label);
    // Places the labels as the game's layout says, in a view `height` points high.
    void applyLayout(float height);
    // A short notice at the top, gone after a while.
    void showNotice(const std::string& text);
    // The labels a screenshot shows over the picture (not the notice).
    Gtk::Widget& labels() { return labels_; }

private:
    void build(const Glib::RefPtr<Gdk::Display>& display);
    float textWidth(Gtk::Label& label) const;
    void place(Gtk::Label& label, Frame frame, float viewHeight);
    // Draws the labels' text `scale` times the standard size.
    void scaleText(float scale);

    const Game& game_;
    const WindowNeeds needs_;
    Gtk::Fixed labels_;
    Gtk::Label hud_, caption_, actionPrompt_, notice_;
    std::array<Gtk::Label, 3> specimens_;
    sigc::connection noticeTimeout_;
    std::map<Gtk::Label*, Frame> placed_;
    uint64_t shownRevision_ = 0;
    bool textsShown_ = false;
    float captionWidth_ = 0;
    float promptWidth_ = 0;
    float textScale_ = 1;
};

}  // namespace pellmoor

/*
 * Keeps a set of labels over the picture in step with the game's texts and layout. Data runs both
 * ways: width() measures a text at the standard size for the game to place, and applyLayout()
 * takes the game's frames and moves the labels there. Both go through syncTexts() first, so they
 * work from the newest texts. The last revision, scale and frames are remembered, which lets
 * repeated calls skip what has not changed.
 */
#include "app/gtk/HudOverlay.h"

#include <cmath>

#include "app/Launch.h"
#include "app/WindowComforts.h"

namespace pellmoor {

namespace {

constexpr const char* styleSheet = R"css(
.pellmoor-label { color: white; font-family: monospace; font-size: 13px; font-weight: 500; }
.pellmoor-caption { font-family: sans-serif; font-size: 15px; }
.pellmoor-boxed { background-color: rgba(0, 0, 0, 0.6); border-radius: 5px; }
.pellmoor-outlined {
  text-shadow: 1px 0 black, -1px 0 black, 0 1px black, 0 -1px black,
               1px 1px black, -1px -1px black, 1px -1px black, -1px 1px black;
}
.pellmoor-notice { padding: 2px 12px; }
)css";

void style(Gtk::Label& label, std::initializer_list<const char*> classes) {
    label.add_css_class("pellmoor-label");
    for (const char* name : classes) label.add_css_class(name);
    // Pointer events pass through the label to the picture below.
    label.set_can_target(false);
}

}  // namespace

HudOverlay::HudOverlay(Gtk::Overlay& overlay, const Game& game, const Glib::RefPtr<Gdk::Display>& display)
    : game_(game), needs_(game.window()) {
    overlay.add_overlay(labels_);
    labels_.set_can_target(false);
    // Outside the labels, so a screenshot does not show the notice of the one before.
    overlay.add_overlay(notice_);
    build(display);
}

float HudOverlay::width(HudLabel label) {
    syncTexts();
    return label == HudLabel::caption ? captionWidth_ : promptWidth_;
}

void HudOverlay::showNotice(const std::string& text) {
    notice_.set_text(text);
    notice_.set_visible(true);
    // A notice shown while another is still up gets its full time; the earlier timer would
    // otherwise hide it too soon.
    noticeTimeout_.disconnect();
    noticeTimeout_ = Glib::signal_timeout().connect_seconds(
        [this] {
            notice_.set_visible(false);
            return false;
        },
        noticeSeconds);
}

void HudOverlay::build(const Glib::RefPtr<Gdk::Display>& display) {
    auto provider = Gtk::CssProvider::create();
    provider->load_from_data(styleSheet);
    Gtk::StyleContext::add_provider_for_display(display, provider,
                                                GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);

    for (Gtk::Label* label : {&hud_, &caption_, &actionPrompt_}) labels_.put(*label, 0, 0);
    style(hud_, {"pellmoor-outlined"});
    hud_.set_xalign(0);
    style(notice_, {"pellmoor-boxed", "pellmoor-notice"});
    notice_.set_halign(Gtk::Align::CENTER);
    notice_.set_valign(Gtk::Align::START);
    notice_.set_ellipsize(Pango::EllipsizeMode::MIDDLE);
    notice_.set_visible(false);
    // The caption hidden here stays hidden, as applyLayout() changes only its place and opacity;
    // the prompt's visibility is set anew from the layout.
    if (!needs_.worldLabels) {
        hud_.set_yalign(0);
        hud_.set_lines(3);
        hud_.set_ellipsize(Pango::EllipsizeMode::END);
        caption_.set_visible(false);
        actionPrompt_.set_visible(false);
    } else {
        style(caption_, {"pellmoor-caption", "pellmoor-boxed"});
        style(actionPrompt_, {"pellmoor-boxed"});
        for (Gtk::Label* label : {&caption_, &actionPrompt_}) {
            label->set_justify(Gtk::Justification::CENTER);
            label->set_xalign(0.5);
        }
        caption_.set_wrap(true);
        caption_.set_wrap_mode(Pango::WrapMode::WORD);
        caption_.set_lines(2);
        caption_.set_ellipsize(Pango::EllipsizeMode::END);
        actionPrompt_.set_visible(false);
    }
    // These names come from a fixed table instead of the game's texts, and the table needs an
    // entry for each label in the array.
    if (needs_.specimenLabels) {
        for (size_t i = 0; i < specimens_.size(); ++i) {
            Gtk::Label& label = specimens_[i];
            label.set_text(std::string(specimenLabels[i].text));
            style(label, {});
            label.set_xalign(0.5);
            labels_.put(label, 0, 0);
        }
    }
    // Gives the notice its top margin and the specimen names their first places. applyLayout()
    // rescales only on a change, so while the scale stays 1 this is the one call that does it.
    scaleText(textScale_);
}

void HudOverlay::syncTexts() {
    const HudTexts& texts = game_.texts();
    // The flag lets the first call through even when the game's revision is 0, the value
    // shownRevision_ starts with.
    if (textsShown_ && texts.revision == shownRevision_) return;
    hud_.set_text(texts.hud);
    caption_.set_text(texts.caption);
    actionPrompt_.set_text(texts.actionPrompt);
    // Measured once per new text, not every frame.
    captionWidth_ = textWidth(caption_);
    promptWidth_ = textWidth(actionPrompt_);
    shownRevision_ = texts.revision;
    textsShown_ = true;
}

// The layout is given no width, so a caption that wraps on screen is measured unwrapped.
float HudOverlay::textWidth(Gtk::Label& label) const {
    // Without the label's attributes: at the standard size, whatever the scale.
    auto layout = label.create_pango_layout(label.get_text());
    int width = 0, height = 0;
    layout->get_pixel_size(width, height);
    return static_cast<float>(width);
}

// Gtk::Fixed counts from the top, so the frame is converted first and the converted one is
// remembered: a new view height that shifts a label is noticed even if the game's frame is the
// same. The position keeps its fraction while the requested size is rounded, 120.5 becoming 121.
void HudOverlay::place(Gtk::Label& label, Frame frame, float viewHeight) {
    const Frame top = fromTop(frame, viewHeight);
    auto known = placed_.find(&label);
    if (known != placed_.end() && known->second == top) return;
    placed_[&label] = top;
    labels_.move(label, top.x, top.y);
    label.set_size_request(static_cast<int>(std::lround(top.width)),
                           static_cast<int>(std::lround(top.height)));
}

// At a scale of 1 the list stays empty, which clears an earlier scaling. At 1.5 the 13 pixel text
// is drawn at 19.5.
void HudOverlay::scaleText(float scale) {
    textScale_ = scale;
    Pango::AttrList larger;
    if (scale != 1) {
        auto attribute = Pango::Attribute::create_attr_scale(scale);
        larger.insert(attribute);
    }
    for (Gtk::Label* label : {&hud_, &caption_, &actionPrompt_, &notice_}) label->set_attributes(larger);
    notice_.set_margin_top(static_cast<int>(std::lround(noticeTop(scale))));
    if (needs_.specimenLabels) {
        for (size_t i = 0; i < specimens_.size(); ++i) {
            specimens_[i].set_attributes(larger);
            place(specimens_[i], specimenFrame(specimenLabels[i].frame, scale), viewHeight);
        }
    }
}

void HudOverlay::applyLayout(float height) {
    syncTexts();
    const HudLayout& layout = game_.layout();
    if (layout.textScale != textScale_) scaleText(layout.textScale);
    place(hud_, layout.hud, height);
    place(caption_, layout.caption, height);
    if (caption_.get_opacity() != layout.captionAlpha) caption_.set_opacity(layout.captionAlpha);
    // Without a frame the prompt is only hidden and keeps its last place.
    if (layout.actionPrompt) place(actionPrompt_, *layout.actionPrompt, height);
    actionPrompt_.set_visible(layout.actionPrompt.has_value());
}

}  // namespace pellmoor

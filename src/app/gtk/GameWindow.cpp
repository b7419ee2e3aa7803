#include "app/gtk/GameWindow.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <utility>

#include "app/WindowComforts.h"
#include "app/gtk/Fatal.h"
#include "app/gtk/ScreenCapture.h"
#include "app/gtk/SoundMenu.h"
#include "app/gtk/WalkMenu.h"
#include "app/render/PixelRaster.h"
#include "platform/Clock.h"
#include "platform/Keymap.h"
#include "text/ComfortTexts.h"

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

ClickCounter systemClickCounter() {
    auto settings = Gtk::Settings::get_default();
    const int milliseconds = settings ? settings->property_gtk_double_click_time().get_value() : 400;
    const int distance = settings ? settings->property_gtk_double_click_distance().get_value() : 5;
    return ClickCounter(milliseconds / 1000.0, static_cast<float>(distance));
}

void style(Gtk::Label& label, std::initializer_list<const char*> classes) {
    label.add_css_class("pellmoor-label");
    for (const char* name : classes) label.add_css_class(name);
    label.set_can_target(false);
}

}  // namespace

GameWindow::GameWindow(const Glib::RefPtr<Gtk::Application>& application, Game& game,
                       DisplayKeys& keys, GamePads& pads, const LaunchMode& mode,
                       std::string shaderSource)
    : game_(game),
      keys_(keys),
      pads_(pads),
      needs_(game.window()),
      shaderSource_(std::move(shaderSource)),
      clicks_(systemClickCounter()) {
    set_title(std::string(windowTitle(mode)));
    set_icon_name(PELLMOOR_APP_ID);
    buildMenus(application);

    area_.set_required_version(3, 3);
    area_.set_has_depth_buffer(false);
    area_.set_has_stencil_buffer(true);
    area_.set_auto_render(false);
    area_.set_hexpand(true);
    area_.set_vexpand(true);
    area_.signal_realize().connect(sigc::mem_fun(*this, &GameWindow::onRealize));
    area_.signal_unrealize().connect(sigc::mem_fun(*this, &GameWindow::onUnrealize), false);
    area_.signal_render().connect(sigc::mem_fun(*this, &GameWindow::onRender), false);
    overlay_.set_child(area_);
    overlay_.add_overlay(labels_);
    labels_.set_can_target(false);
    // Outside the labels, so a screenshot does not show the notice of the one before.
    overlay_.add_overlay(notice_);
    buildLabels();

    column_.append(*menuBar_);
    column_.append(overlay_);
    set_child(column_);

    if (!needs_.resizable) {
        area_.set_size_request(static_cast<int>(viewWidth), static_cast<int>(viewHeight));
        set_resizable(false);
    } else {
        // The window opens with the picture at its standard size and may shrink to the minimum.
        area_.set_size_request(static_cast<int>(minimumViewWidth), static_cast<int>(minimumViewHeight));
        int menuMinimum = 0, menuNatural = 0, baseline = 0;
        menuBar_->measure(Gtk::Orientation::VERTICAL, -1, menuMinimum, menuNatural, baseline, baseline);
        set_default_size(static_cast<int>(viewWidth), static_cast<int>(viewHeight) + menuNatural);
    }

    connectInput();
    // Pads are heard once the window has the focus.
    game_.setPadFocus(false);
    game_.contentWidth = [this](HudLabel label) {
        syncTexts();
        return label == HudLabel::caption ? captionWidth_ : promptWidth_;
    };
    game_.updateHUD();
    // Counted from when the window shows, so a slow start does not use up the notice's time.
    startNotice_ = signal_map().connect([this] {
        startNotice_.disconnect();
        if (auto notice = game_.startNotice()) showNotice(*notice);
    });
    area_.add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
        tick();
        return true;
    });
}

// Menus

void GameWindow::buildMenus(const Glib::RefPtr<Gtk::Application>& application) {
    application->add_action("quit", [application] { application->quit(); });
    application->set_accel_for_action("app.quit", "<Control>q");
    languageAction_ = application->add_action_radio_string(
        "language", sigc::mem_fun(*this, &GameWindow::selectLanguage),
        Glib::ustring(std::string(rawValue(game_.language()))));
    if (needs_.menus) {
        add_action("fullscreen", sigc::mem_fun(*this, &GameWindow::toggleFullScreen));
        application->set_accel_for_action("win.fullscreen", "F11");
        pixelPerfect_ = game_.preferences.choices().pixelPerfect;
        pixelPerfectAction_ = add_action_bool("pixelperfect", sigc::mem_fun(*this, &GameWindow::togglePixelPerfect),
                                              pixelPerfect_);
        silhouette_ = game_.preferences.choices().figureSilhouette;
        silhouetteAction_ = add_action_bool(
            "silhouette", sigc::mem_fun(*this, &GameWindow::toggleFigureSilhouette), silhouette_);
        application->add_action("controls", sigc::mem_fun(*this, &GameWindow::showControls));
        addSoundActions(*this, game_.sound);
        addWalkActions(*this, game_);
        // Full screen shows the picture alone.
        property_fullscreened().signal_changed().connect([this] {
            menuBar_->set_visible(!is_fullscreen());
            const std::optional<bool> next = fullScreen_.shown(is_fullscreen(), uptimeSeconds());
            if (!next) return;
            // The window says so before it has drawn itself in that state; a compositor asked
            // for the next change before then may take the size of that late picture for the
            // window's own. So the next change is asked once the next frame is drawn.
            nextFullScreen_ = *next;
            if (afterPaint_ != 0) return;
            afterPaint_ = g_signal_connect(gtk_widget_get_frame_clock(GTK_WIDGET(gobj())), "after-paint",
                                           G_CALLBACK(+[](GdkFrameClock* clock, GameWindow* self) {
                                               g_signal_handler_disconnect(clock, std::exchange(self->afterPaint_, 0));
                                               self->askFullScreen(self->nextFullScreen_);
                                           }),
                                           this);
        });
    }
    menuBar_ = std::make_unique<Gtk::PopoverMenuBar>(menuModel_);
    updateMenuLanguage();
    // Choosing an entry closes its menu, and as the closing menu goes the toolkit looks for
    // the widget under the pointer at the pointer's place within the menu, taken as a place in
    // the window: near the menu's top left that is a menu title, which the bar then opens as
    // if the pointer had moved onto it. That menu only takes the next click to close itself.
    // So while an entry does its work no menu may open, and whatever menu is open after it is
    // closed.
    for (Gio::ActionMap* actions : std::initializer_list<Gio::ActionMap*>{this, application.get()}) {
        for (const Glib::ustring& name : dynamic_cast<Gio::ActionGroup&>(*actions).list_actions()) {
            if (auto action = std::dynamic_pointer_cast<Gio::SimpleAction>(actions->lookup_action(name))) {
                action->signal_activate().connect([this](const Glib::VariantBase&) { closeMenusSoon(); });
            }
        }
    }
}

void GameWindow::closeMenusSoon() {
    const auto closeAll = [this] { forEachMenu([](GtkPopover* menu) { gtk_popover_popdown(menu); }); };
    closeAll();
    // Until the entry's events have been handled.
    choosing_ = true;
    if (closingMenus_) return;
    closingMenus_ = Glib::signal_idle().connect(
        [this, closeAll] {
            closeAll();
            choosing_ = false;
            return false;
        },
        Glib::PRIORITY_HIGH);
}

void GameWindow::watchMenus() {
    forEachMenu([this](GtkPopover* menu) {
        g_signal_connect_after(menu, "map", G_CALLBACK(+[](GtkPopover* opened, GameWindow* self) {
            if (self->choosing_) gtk_popover_popdown(opened);
        }), this);
    });
}

void GameWindow::forEachMenu(const std::function<void(GtkPopover*)>& visit) const {
    for (const Gtk::Widget* title = menuBar_->get_first_child(); title; title = title->get_next_sibling()) {
        for (const Gtk::Widget* child = title->get_first_child(); child; child = child->get_next_sibling()) {
            if (GTK_IS_POPOVER(child->gobj())) visit(GTK_POPOVER(const_cast<GtkWidget*>(child->gobj())));
        }
    }
}

bool GameWindow::menuOpen() const {
    bool open = false;
    forEachMenu([&open](GtkPopover* menu) { open = open || gtk_widget_get_mapped(GTK_WIDGET(menu)); });
    return open;
}

void GameWindow::updateMenuLanguage() {
    const MenuTitles titles = menuTitles(game_.language());
    menuModel_->remove_all();

    auto game = Gio::Menu::create();
    if (needs_.menus) appendWalkEntries(*game, game_.language());
    game->append(titles.quit, "app.quit");
    menuModel_->append_submenu("Pellmoor", game);

    auto languages = Gio::Menu::create();
    for (PellmoorLanguage language : allLanguages) {
        auto entry = Gio::MenuItem::create(std::string(menuName(language)), "");
        entry->set_action_and_target("app.language",
                                     Glib::Variant<Glib::ustring>::create(std::string(rawValue(language))));
        languages->append_item(entry);
    }
    menuModel_->append_submenu(titles.language, languages);

    if (needs_.menus) {
        auto view = Gio::Menu::create();
        view->append(titles.fullScreen, "win.fullscreen");
        view->append(titles.pixelPerfect, "win.pixelperfect");
        view->append(std::string(figureSilhouetteTitle(game_.language())), "win.silhouette");
        menuModel_->append_submenu(titles.view, view);
        appendSoundMenu(*menuModel_, game_.language(), game_.shortcutLabels());
        auto help = Gio::Menu::create();
        help->append(titles.controls, "app.controls");
        menuModel_->append_submenu(titles.help, help);
    }
    languageAction_->change_state(Glib::ustring(std::string(rawValue(game_.language()))));
    if (menuBar_) watchMenus();
}

void GameWindow::selectLanguage(const Glib::ustring& raw) {
    if (!game_.selectLanguage(raw.raw())) return;
    updateMenuLanguage();
    syncTexts();
}

void GameWindow::showControls() {
    const PellmoorLanguage language = game_.language();
    controls_ = std::make_unique<Gtk::MessageDialog>(
        *this, std::string(word(InterfaceWord::controlsTitle, language)), false,
        Gtk::MessageType::OTHER, Gtk::ButtonsType::NONE, true);
    controls_->set_secondary_text(game_.controlsSheet());
    controls_->add_button(std::string(word(InterfaceWord::close, language)), Gtk::ResponseType::CLOSE);
    controls_->signal_response().connect([this](int) { controls_->hide(); });
    controls_->signal_hide().connect([this] { game_.setSheetShown(false); });
    // The sheet takes the focus from the window; a pad closes it from there.
    controls_->property_is_active().signal_changed().connect(sigc::mem_fun(*this, &GameWindow::updatePadFocus));
    game_.setSheetShown(true);
    controls_->show();
}

void GameWindow::toggleFullScreen() { askFullScreen(fullScreen_.toggle(uptimeSeconds())); }

void GameWindow::askFullScreen(std::optional<bool> fullScreen) {
    if (!fullScreen) return;
    if (*fullScreen) {
        fullscreen();
    } else {
        unfullscreen();
    }
}

bool GameWindow::runWindowCommand(uint16_t code) {
    switch (windowCommand(code, fullScreen_.asked(), !needs_.sound)) {
        case WindowCommand::toggleMute: activate_action("win.mute"); return true;
        case WindowCommand::screenshot:
            showNotice(saveScreenshotOf(area_, labels_, game_.language()));
            return true;
        case WindowCommand::leaveFullScreen:
            askFullScreen(fullScreen_.leave(uptimeSeconds()));
            return true;
        case WindowCommand::none: return false;
    }
    return false;
}

void GameWindow::showNotice(const std::string& text) {
    notice_.set_text(text);
    notice_.set_visible(true);
    noticeTimeout_.disconnect();
    noticeTimeout_ = Glib::signal_timeout().connect_seconds(
        [this] {
            notice_.set_visible(false);
            return false;
        },
        noticeSeconds);
}

void GameWindow::togglePixelPerfect() {
    pixelPerfect_ = !pixelPerfect_;
    pixelPerfectAction_->change_state(pixelPerfect_);
    area_.queue_render();
    game_.preferences.setPixelPerfect(pixelPerfect_);
}

void GameWindow::toggleFigureSilhouette() {
    silhouette_ = !silhouette_;
    silhouetteAction_->change_state(silhouette_);
    area_.queue_render();
    game_.preferences.setFigureSilhouette(silhouette_);
}

// Labels

void GameWindow::buildLabels() {
    auto provider = Gtk::CssProvider::create();
    provider->load_from_data(styleSheet);
    Gtk::StyleContext::add_provider_for_display(get_display(), provider,
                                                GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);

    for (Gtk::Label* label : {&hud_, &caption_, &actionPrompt_}) labels_.put(*label, 0, 0);
    style(hud_, {"pellmoor-outlined"});
    hud_.set_xalign(0);
    style(notice_, {"pellmoor-boxed", "pellmoor-notice"});
    notice_.set_halign(Gtk::Align::CENTER);
    notice_.set_valign(Gtk::Align::START);
    notice_.set_margin_top(48);
    notice_.set_ellipsize(Pango::EllipsizeMode::MIDDLE);
    notice_.set_visible(false);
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
    if (needs_.specimenLabels) {
        for (size_t i = 0; i < specimens_.size(); ++i) {
            Gtk::Label& label = specimens_[i];
            label.set_text(std::string(specimenLabels[i].text));
            style(label, {});
            label.set_xalign(0.5);
            const Frame frame = fromTop(specimenLabels[i].frame, viewHeight);
            label.set_size_request(static_cast<int>(frame.width), static_cast<int>(frame.height));
            labels_.put(label, frame.x, frame.y);
        }
    }
}

void GameWindow::syncTexts() {
    const HudTexts& texts = game_.texts();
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

float GameWindow::textWidth(Gtk::Label& label) const {
    auto layout = label.create_pango_layout(label.get_text());
    int width = 0, height = 0;
    layout->get_pixel_size(width, height);
    return static_cast<float>(width);
}

void GameWindow::place(Gtk::Label& label, Frame frame, float viewHeight) {
    const Frame top = fromTop(frame, viewHeight);
    auto known = placed_.find(&label);
    if (known != placed_.end() && known->second == top) return;
    placed_[&label] = top;
    labels_.move(label, top.x, top.y);
    label.set_size_request(static_cast<int>(std::lround(top.width)),
                           static_cast<int>(std::lround(top.height)));
}

void GameWindow::applyLayout(float height) {
    syncTexts();
    const HudLayout& layout = game_.layout();
    place(hud_, layout.hud, height);
    place(caption_, layout.caption, height);
    if (caption_.get_opacity() != layout.captionAlpha) caption_.set_opacity(layout.captionAlpha);
    if (layout.actionPrompt) place(actionPrompt_, *layout.actionPrompt, height);
    actionPrompt_.set_visible(layout.actionPrompt.has_value());
}

// Frames

void GameWindow::onRealize() {
    area_.make_current();
    if (gtk_gl_area_get_error(area_.gobj()) || !epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
        fatal("Pellmoor requires OpenGL 3.3 support.");
    }
    try {
        renderer_.emplace(Renderer::create(shaderSource_));
    } catch (const std::exception& error) {
        fatal(error.what());
    }
}

void GameWindow::onUnrealize() {
    area_.make_current();
    renderer_.reset();
}

bool GameWindow::onRender(const Glib::RefPtr<Gdk::GLContext>&) {
    if (!renderer_) return false;
    const int scale = area_.get_scale_factor();
    const int width = area_.get_width() * scale, height = area_.get_height() * scale;
    if (pixelPerfect_) {
        renderer_->drawPixelPerfect(game_.scene().vertices, width, height, scale, silhouette());
    } else if (!renderer_->draw(game_.scene().vertices, width, height, silhouette())) {
        noStencil_ = true;
        std::cerr << "Pellmoor shows no figure behind trees: the OpenGL driver gave the window no "
                     "stencil buffer."
                  << std::endl;
    }
    return true;
}

VertexSpan GameWindow::silhouette() const {
    return silhouette_ && (pixelPerfect_ || !noStencil_) ? game_.scene().player : VertexSpan{};
}

void GameWindow::tick() {
    const auto width = static_cast<float>(area_.get_width());
    const auto height = static_cast<float>(area_.get_height());
    if (width <= 0 || height <= 0) return;
    readPads();
    game_.draw(width, height);
    applyLayout(height);
    area_.queue_render();
}

// Input

void GameWindow::readPads() {
    size_t count = 0;
    do {
        count = pads_.poll(padEvents_);
        for (size_t i = 0; i < count; ++i) applyPad(game_.pad(padEvents_[i]));
    } while (count == padEvents_.size());
}

void GameWindow::applyPad(PadCommand command) {
    switch (command) {
        case PadCommand::showControls: showControls(); break;
        case PadCommand::closeControls:
            if (controls_) controls_->hide();
            break;
        case PadCommand::toggleFullScreen: toggleFullScreen(); break;
        case PadCommand::none: break;
    }
}

void GameWindow::updatePadFocus() {
    game_.setPadFocus(is_active() || (controls_ && controls_->get_visible() && controls_->is_active()));
}

void GameWindow::connectInput() {
    auto keyController = Gtk::EventControllerKey::create();
    keyController->set_propagation_phase(Gtk::PropagationPhase::BUBBLE);
    Gtk::EventControllerKey* controller = keyController.get();
    auto shiftIn = [](Gdk::ModifierType state) {
        return (state & Gdk::ModifierType::SHIFT_MASK) == Gdk::ModifierType::SHIFT_MASK;
    };
    keyController->signal_key_pressed().connect(
        [this, controller, shiftIn](guint, guint keycode, Gdk::ModifierType state) {
            if (GdkEvent* event = gtk_event_controller_get_current_event(GTK_EVENT_CONTROLLER(controller->gobj()))) {
                keys_.noteEventLayout(static_cast<int>(gdk_key_event_get_layout(event)));
            }
            const auto code = evdevCode(keycode);
            const KeyEvent event = keyboard_.press(code, shiftIn(state));
            game_.keysInUse();
            if (!event.repeat && runWindowCommand(code)) return true;
            game_.input(event);
            return gameKey(code);
        },
        false);
    keyController->signal_key_released().connect(
        [this, shiftIn](guint, guint keycode, Gdk::ModifierType state) {
            game_.input(keyboard_.release(evdevCode(keycode), shiftIn(state)));
        });
    add_controller(keyController);

    property_is_active().signal_changed().connect([this] {
        updatePadFocus();
        if (is_active()) return;
        game_.focusLost();
        keyboard_.clear();
    });

    drag_ = Gtk::GestureDrag::create();
    drag_->set_button(GDK_BUTTON_PRIMARY);
    drag_->signal_drag_begin().connect([this](double x, double y) {
        // A press that only closes a menu is the menu's, never a step in the valley.
        pressForMenu_ = menuOpen();
        if (pressForMenu_) {
            drag_->set_state(Gtk::EventSequenceState::DENIED);
            return;
        }
        pressClicks_ = clicks_.press(uptimeSeconds(), {static_cast<float>(x), static_cast<float>(y)});
        sendMouse(x, y, pressClicks_, MousePhase::leftDown);
    });
    drag_->signal_drag_update().connect([this](double dx, double dy) {
        if (pressForMenu_) return;
        double x = 0, y = 0;
        if (drag_->get_start_point(x, y)) sendMouse(x + dx, y + dy, pressClicks_, MousePhase::leftDragged);
    });
    drag_->signal_drag_end().connect([this](double dx, double dy) {
        if (pressForMenu_) return;
        double x = 0, y = 0;
        if (!drag_->get_start_point(x, y)) return;
        sendMouse(x + dx, y + dy, pressClicks_, MousePhase::leftUp);
        updateCursor(x + dx, y + dy);
    });
    area_.add_controller(drag_);

    auto motion = Gtk::EventControllerMotion::create();
    motion->signal_motion().connect(sigc::mem_fun(*this, &GameWindow::updateCursor));
    area_.add_controller(motion);
}

void GameWindow::updateCursor(double x, double y) {
    const auto hand = game_.pointsAtObject(PellmoorViewport::pixelAt({static_cast<float>(x), static_cast<float>(y)}),
                                           viewport());
    if (!hand || *hand == handCursor_) return;
    handCursor_ = *hand;
    area_.set_cursor(handCursor_ ? "pointer" : "");
}

PellmoorViewport GameWindow::viewport() const {
    const auto width = static_cast<float>(area_.get_width());
    const auto height = static_cast<float>(area_.get_height());
    return PellmoorViewport::ofView(width, height);
}

void GameWindow::sendMouse(double x, double y, int64_t clicks, MousePhase phase) {
    // Art pixels, from the top left.
    const float2 point = PellmoorViewport::pixelAt({static_cast<float>(x), static_cast<float>(y)});
    game_.mouse(point, viewport(), clicks, phase);
}

}  // namespace pellmoor

#include "app/gtk/GameWindow.h"

#include <epoxy/gl.h>

#include <cmath>
#include <iostream>
#include <utility>

#include "app/WindowComforts.h"
#include "app/gtk/Fatal.h"
#include "app/gtk/ScreenCapture.h"
#include "app/render/PixelRaster.h"
#include "platform/Clock.h"
#include "platform/Keymap.h"
#include "text/Language.h"

namespace pellmoor {

namespace {

// Follows the desktop's double-click settings, or 400 ms and 5 pixels when there are none. The
// counter takes seconds, so 400 becomes 0.4.
ClickCounter systemClickCounter() {
    auto settings = Gtk::Settings::get_default();
    const int milliseconds = settings ? settings->property_gtk_double_click_time().get_value() : 400;
    const int distance = settings ? settings->property_gtk_double_click_distance().get_value() : 5;
    return ClickCounter(milliseconds / 1000.0, static_cast<float>(distance));
}

}  // namespace

GameWindow::GameWindow(const Glib::RefPtr<Gtk::Application>& application, Game& game,
                       DisplayKeys& keys, GamePads& pads, std::string shaderSource, bool fullScreen)
    : game_(game),
      keys_(keys),
      pads_(pads),
      needs_(game.window()),
      shaderSource_(std::move(shaderSource)),
      menus_(*this, application, game,
             {.toggleFullScreen = [this] { toggleFullScreen(); },
              .showControls = [this] { showControls(); },
              .redraw = [this] { area_.queue_render(); },
              .relabel = [this] { hud_.syncTexts(); }}),
      hud_(overlay_, game, get_display()),
      menu_(overlay_, game, [this](WindowCommand command) { run(command); }),
      barChoices_(game.choices()),
      clicks_(systemClickCounter()) {
    set_title(std::string(windowTitle(game.view())));
    set_icon_name(PELLMOOR_APP_ID);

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

    column_.append(menus_.widget());
    column_.append(overlay_);
    set_child(column_);

    if (!needs_.resizable) {
        area_.set_size_request(static_cast<int>(viewWidth), static_cast<int>(viewHeight));
        set_resizable(false);
    } else {
        // The window opens with the picture at its standard size and may shrink to the minimum.
        area_.set_size_request(static_cast<int>(minimumViewWidth), static_cast<int>(minimumViewHeight));
        int menuMinimum = 0, menuNatural = 0, baseline = 0;
        menus_.widget().measure(Gtk::Orientation::VERTICAL, -1, menuMinimum, menuNatural, baseline, baseline);
        set_default_size(static_cast<int>(viewWidth), static_cast<int>(viewHeight) + menuNatural);
    }
    watchFullScreen();
    // Asked before the window shows, so it opens full screen rather than growing to it. The
    // artist views open in their fixed window; their menu over the picture goes full screen.
    if (needs_.menus && fullScreen) toggleFullScreen();

    connectInput();
    // Pads are heard once the window has the focus.
    game_.setPadFocus(false);
    labelWidth_ = [this](HudLabel label) { return hud_.width(label); };
    game_.updateHUD();
    signal_map().connect(sigc::mem_fun(*this, &GameWindow::followScreen));
    // Counted from when the window shows, so a slow start does not use up the notice's time.
    startNotice_ = signal_map().connect([this] {
        startNotice_.disconnect();
        if (auto notice = game_.startNotice()) hud_.showNotice(*notice);
    });
    area_.add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
        tick();
        return true;
    });
}

void GameWindow::updateMenuLanguage() { menus_.updateLanguage(); }

// What the window does itself

void GameWindow::watchFullScreen() {
    // Full screen shows the picture alone.
    property_fullscreened().signal_changed().connect([this] {
        menus_.widget().set_visible(!is_fullscreen());
        followScreen();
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

void GameWindow::followScreen() {
    // The screen's own size, not the window's: the window may not have grown to it yet. A
    // window asked for full screen before it shows has no screen yet; it is asked again as it
    // shows.
    const auto surface = get_surface();
    const auto monitor = surface ? get_display()->get_monitor_at_surface(surface) : nullptr;
    Gdk::Rectangle screen;
    if (monitor) monitor->get_geometry(screen);
    game_.setFullScreen(is_fullscreen() && monitor, static_cast<float>(screen.get_width()),
                        static_cast<float>(screen.get_height()));
}

void GameWindow::showControls() {
    // Made at first use, so controls_ is null until then and other methods check it.
    if (!controls_) makeControls();
    // The sheet is made once and kept; each showing brings its words up to date.
    const PellmoorLanguage language = game_.language();
    controls_->set_message(std::string(word(InterfaceWord::controlsTitle, language)));
    controls_->set_secondary_text(game_.controlsSheet());
    if (auto* close = dynamic_cast<Gtk::Button*>(controls_->get_widget_for_response(Gtk::ResponseType::CLOSE))) {
        close->set_label(std::string(word(InterfaceWord::close, language)));
    }
    // Set before the sheet appears; the hide handler in makeControls() takes it back however the
    // sheet is closed.
    game_.setSheetShown(true);
    controls_->present();
}

void GameWindow::makeControls() {
    controls_ = std::make_unique<Gtk::MessageDialog>(*this, "", false, Gtk::MessageType::OTHER,
                                                     Gtk::ButtonsType::NONE, true);
    controls_->add_button("", Gtk::ResponseType::CLOSE);
    // Esc and the title bar's close button hide the sheet like its own button: a closed sheet
    // that was destroyed instead would leave the window pointing at a widget that is gone.
    controls_->set_hide_on_close(true);
    controls_->signal_response().connect([this](int) { controls_->hide(); });
    // The close button, Esc, the title bar and a pad's command all end in a hide, so this one
    // place tells the game.
    controls_->signal_hide().connect([this] { game_.setSheetShown(false); });
    // The sheet quits the game as the window does.
    auto keys = Gtk::EventControllerKey::create();
    keys->signal_key_pressed().connect(
        [this](guint, guint keycode, Gdk::ModifierType state) {
            const bool control = (state & Gdk::ModifierType::CONTROL_MASK) == Gdk::ModifierType::CONTROL_MASK;
            // Full screen is given as false, so Esc is no window command here and stays with the
            // dialog, which closes on it. Of the commands that remain only quit is run; other keys
            // go on to the dialog.
            const WindowCommand command = windowCommand(game_.view(), evdevCode(keycode), control, false);
            return command == WindowCommand::quit && run(command);
        },
        false);
    controls_->add_controller(keys);
    // The sheet takes the focus from the window; a pad closes it from there.
    controls_->property_is_active().signal_changed().connect(sigc::mem_fun(*this, &GameWindow::updatePadFocus));
}

void GameWindow::toggleFullScreen() { askFullScreen(fullScreen_.toggle(uptimeSeconds())); }

// An empty value means there is nothing to ask now, for instance because an earlier change is
// still under way. The window's later report then brings the next request.
void GameWindow::askFullScreen(std::optional<bool> fullScreen) {
    if (!fullScreen) return;
    if (*fullScreen) {
        fullscreen();
    } else {
        unfullscreen();
    }
}

bool GameWindow::run(WindowCommand command) {
    switch (command) {
        case WindowCommand::toggleMenu: game_.toggleMenu(); return true;
        case WindowCommand::closeControls:
            if (controls_) controls_->hide();
            return true;
        case WindowCommand::toggleFullScreen: toggleFullScreen(); return true;
        case WindowCommand::leaveFullScreen: askFullScreen(fullScreen_.leave(uptimeSeconds())); return true;
        case WindowCommand::toggleMute:
            activate_action("win.mute");
            hud_.showNotice(game_.soundNotice());
            return true;
        case WindowCommand::screenshot: hud_.showNotice(saveScreenshotOf(area_, hud_.labels(), game_.language())); return true;
        case WindowCommand::quit: get_application()->quit(); return true;
        case WindowCommand::none: return false;
    }
    return false;
}

// Frames

void GameWindow::onRealize() {
    area_.make_current();
    // The area's error comes first: without a context there is nothing for epoxy to query. Its
    // version number is ten times the major plus the minor, so 3.3 reads as 33, and the desktop
    // check turns OpenGL ES away.
    if (gtk_gl_area_get_error(area_.gobj()) || !epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
        fatal("Pellmoor requires OpenGL 3.3 support.");
    }
    try {
        // Needs the context made current above. A window realized again after an unrealize gets a
        // fresh renderer here.
        renderer_.emplace(Renderer::create(shaderSource_));
    } catch (const std::exception& error) {
        fatal(error.what());
    }
}

void GameWindow::onUnrealize() {
    // Freeing GL objects acts on the current context, so the area's own must be current before the
    // reset.
    area_.make_current();
    renderer_.reset();
}

bool GameWindow::onRender(const Glib::RefPtr<Gdk::GLContext>&) {
    if (!renderer_) return false;
    // Widget sizes are in logical pixels and the framebuffer in device pixels: an area of 640 by
    // 400 at scale 2 is drawn as 1280 by 800.
    const int scale = area_.get_scale_factor();
    const int width = area_.get_width() * scale, height = area_.get_height() * scale;
    if (game_.viewChoices().pixelPerfect) {
        renderer_->drawPixelPerfect(game_.scene().vertices, width, height, scale, silhouette());
    } else if (!renderer_->draw(game_.scene().vertices, width, height, silhouette())) {
        // From now on silhouette() gives this path an empty span, so later frames are drawn
        // without the figure.
        noStencil_ = true;
        std::cerr << "Pellmoor shows no figure behind trees: the OpenGL driver gave the window no "
                     "stencil buffer."
                  << std::endl;
    }
    return true;
}

VertexSpan GameWindow::silhouette() const {
    const Choices& choices = game_.viewChoices();
    // Only the ordinary path depends on the stencil result; pixel-perfect drawing gets the figure
    // whenever the player has chosen it.
    return choices.figureSilhouette && (choices.pixelPerfect || !noStencil_) ? game_.scene().player : VertexSpan{};
}

void GameWindow::tick() {
    const auto width = static_cast<float>(area_.get_width());
    const auto height = static_cast<float>(area_.get_height());
    if (width <= 0 || height <= 0) return;
    readPads();
    game_.draw(width, height, labelWidth_);
    hud_.applyLayout(height);
    // Whatever moved the menu since the last frame, a key, a pad or a click, shows now.
    menu_.sync();
    // The menu over the picture changes the same choices as the menu bar.
    if (game_.choices() != barChoices_) {
        barChoices_ = game_.choices();
        menus_.follow(barChoices_);
    }
    area_.queue_render();
}

// Input

void GameWindow::readPads() {
    size_t count = 0;
    do {
        // A full buffer may mean that more is waiting, so the loop ends only on a short read: 40
        // events come as 32 and 8, and exactly 32 take a second read that returns 0.
        count = pads_.poll(padEvents_);
        for (size_t i = 0; i < count; ++i) padRequests_.add(game_.pad(padEvents_[i]));
    } while (count == padEvents_.size());
    // Run only after the last read, so toggles from all batches are weighed together: two mute
    // presses in one frame cancel out.
    for (const WindowCommand command : padRequests_.take()) run(command);
}

void GameWindow::updatePadFocus() {
    // The sheet is a window of its own, so opening it makes this one inactive. Counting it here
    // keeps the pads heard, and a pad can close it.
    game_.setPadFocus(is_active() || (controls_ && controls_->get_visible() && controls_->is_active()));
}

void GameWindow::connectInput() {
    auto keyController = Gtk::EventControllerKey::create();
    keyController->set_propagation_phase(Gtk::PropagationPhase::BUBBLE);
    Gtk::EventControllerKey* controller = keyController.get();
    auto shiftIn = [](Gdk::ModifierType state) {
        return (state & Gdk::ModifierType::SHIFT_MASK) == Gdk::ModifierType::SHIFT_MASK;
    };
    auto controlIn = [](Gdk::ModifierType state) {
        return (state & Gdk::ModifierType::CONTROL_MASK) == Gdk::ModifierType::CONTROL_MASK;
    };
    keyController->signal_key_pressed().connect(
        [this, controller, shiftIn, controlIn](guint, guint keycode, Gdk::ModifierType state) {
            if (GdkEvent* event = gtk_event_controller_get_current_event(GTK_EVENT_CONTROLLER(controller->gobj()))) {
                keys_.noteEventLayout(static_cast<int>(gdk_key_event_get_layout(event)));
            }
            const auto code = evdevCode(keycode);
            const KeyEvent event = keyboard_.press(code, shiftIn(state));
            const bool menuOpen = game_.menu().open();
            const WindowCommand command = game_.press(event, controlIn(state), fullScreen_.asked());
            // The open menu keeps every key from the window's own handling.
            return run(command) || menuOpen || gameKey(code);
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
        pressForMenu_ = menus_.open();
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
    // No answer from the game leaves the cursor as it is, and the widget is touched only when the
    // shape changes, not with each motion.
    if (!hand || *hand == handCursor_) return;
    handCursor_ = *hand;
    area_.set_cursor(handCursor_ ? "pointer" : "");
}

// Worked out from the present size at each call, so a resize needs no update elsewhere.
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

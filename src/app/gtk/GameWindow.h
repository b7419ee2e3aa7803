#pragma once
#include <gtkmm.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "app/Game.h"
#include "app/InputTracking.h"
#include "app/Launch.h"
#include "app/WindowComforts.h"
#include "app/gtk/DisplayKeys.h"
#include "app/gtk/HudOverlay.h"
#include "app/gtk/MenuBar.h"
#include "app/gtk/MenuOverlay.h"
#include "app/render/Renderer.h"
#include "platform/GamePads.h"

namespace pellmoor {

// The game's one window: the menu bar above the picture, the GL area that shows the frame's
// scene, and the HUD labels and the menu for pads and full screen laid over it. The window
// ticks the frames and forwards every key, pad and pointer event to the `Game`, and does what
// the game's commands ask of it: full screen, the controls sheet, screenshots, mute and quit.
class GameWindow : public Gtk::ApplicationWindow {
public:
    // `fullScreen`: the valley opens full screen.
    GameWindow(const Glib::RefPtr<Gtk::Application>& application, Game& game, DisplayKeys& keys,
               GamePads& pads, std::string shaderSource, bool fullScreen = false);

    // Rebuilds the menus in the current language and key names.
    void updateMenuLanguage();

private:
    void connectInput();

    void onRealize();
    void onUnrealize();
    bool onRender(const Glib::RefPtr<Gdk::GLContext>& context);
    VertexSpan silhouette() const;
    void tick();
    void readPads();
    void updatePadFocus();

    void sendMouse(double x, double y, int64_t clicks, MousePhase phase);
    PellmoorViewport viewport() const;
    void updateCursor(double x, double y);

    // Does what the window must; false for nothing to do.
    bool run(WindowCommand command);
    void showControls();
    void makeControls();
    void toggleFullScreen();
    // Asks the window for full screen or not, when there is something to ask.
    void askFullScreen(std::optional<bool> fullScreen);
    // Follows the window's full screen as the window system shows it.
    void watchFullScreen();
    // Tells the game whether the window fills its screen, and that screen's size.
    void followScreen();

    Game& game_;
    DisplayKeys& keys_;
    GamePads& pads_;
    // Room for one frame's pad events, kept so reading them allocates nothing.
    std::array<PadEvent, 32> padEvents_;
    WindowRequests padRequests_;
    // What the window offers around the mode the game opened in.
    const WindowNeeds needs_;
    std::string shaderSource_;

    Gtk::Box column_{Gtk::Orientation::VERTICAL};
    Gtk::Overlay overlay_;
    Gtk::GLArea area_;
    MenuBar menus_;
    HudOverlay hud_;
    MenuOverlay menu_;
    // The choices the menu bar shows, to tell when the menu over the picture changed one.
    Choices barChoices_;
    // The labels' widths as the game places them.
    LabelWidth labelWidth_;
    sigc::connection startNotice_;
    // The full screen change to ask once the next frame is drawn, and the wait for that frame.
    bool nextFullScreen_ = false;
    gulong afterPaint_ = 0;
    FullScreenRequests fullScreen_;
    bool handCursor_ = false;
    // The driver gave the window no stencil buffer: said once, then drawn without.
    bool noStencil_ = false;
    std::unique_ptr<Gtk::MessageDialog> controls_;
    std::optional<Renderer> renderer_;

    KeyboardTracker keyboard_;
    ClickCounter clicks_;
    Glib::RefPtr<Gtk::GestureDrag> drag_;
    int64_t pressClicks_ = 1;
    bool pressForMenu_ = false;
};

}  // namespace pellmoor

#pragma once
#include <gtkmm.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/Game.h"
#include "app/InputTracking.h"
#include "app/Launch.h"
#include "app/WindowComforts.h"
#include "app/gtk/DisplayKeys.h"
#include "app/render/Renderer.h"
#include "platform/GamePads.h"

namespace pellmoor {

// The game's one window: the menu bar above the picture, the GL area that shows the frame's
// scene, and the HUD labels laid over it. It forwards every event to the `Game` and applies
// what the game decided.
class GameWindow : public Gtk::ApplicationWindow {
public:
    GameWindow(const Glib::RefPtr<Gtk::Application>& application, Game& game, DisplayKeys& keys,
               GamePads& pads, std::string shaderSource);

    // Rebuilds the menus in the current language and moves the language check mark.
    void updateMenuLanguage();

private:
    void buildMenus(const Glib::RefPtr<Gtk::Application>& application);
    void buildLabels();
    void connectInput();

    void onRealize();
    void onUnrealize();
    bool onRender(const Glib::RefPtr<Gdk::GLContext>& context);
    void tick();
    void readPads();
    void updatePadFocus();

    void sendMouse(double x, double y, int64_t clicks, MousePhase phase);
    PellmoorViewport viewport() const;
    void selectLanguage(const Glib::ustring& raw);
    void showControls();
    void toggleFullScreen();
    // Asks the window for full screen or not, when there is something to ask.
    void askFullScreen(std::optional<bool> fullScreen);
    // Does what the window must; false for nothing to do.
    bool run(WindowCommand command);
    void showNotice(const std::string& text);
    void updateCursor(double x, double y);
    void togglePixelPerfect();
    void toggleFigureSilhouette();
    VertexSpan silhouette() const;
    // Closes every open menu, now and again once the current event has been handled.
    void closeMenusSoon();
    // Keeps the menus shut while an entry is being chosen.
    void watchMenus();
    void forEachMenu(const std::function<void(GtkPopover*)>& visit) const;
    bool menuOpen() const;

    void syncTexts();
    float textWidth(Gtk::Label& label) const;
    void place(Gtk::Label& label, Frame frame, float viewHeight);
    void applyLayout(float height);

    Game& game_;
    DisplayKeys& keys_;
    GamePads& pads_;
    // Room for one frame's pad events, kept so reading them allocates nothing.
    std::array<PadEvent, 32> padEvents_;
    // What the window offers around the mode the game opened in.
    const WindowNeeds needs_;
    std::string shaderSource_;

    Gtk::Box column_{Gtk::Orientation::VERTICAL};
    Glib::RefPtr<Gio::Menu> menuModel_ = Gio::Menu::create();
    std::unique_ptr<Gtk::PopoverMenuBar> menuBar_;
    Gtk::Overlay overlay_;
    Gtk::GLArea area_;
    Gtk::Fixed labels_;
    Gtk::Label hud_, caption_, actionPrompt_, notice_;
    sigc::connection noticeTimeout_;
    sigc::connection startNotice_;
    sigc::connection closingMenus_;
    // The full screen change to ask once the next frame is drawn, and the wait for that frame.
    bool nextFullScreen_ = false;
    gulong afterPaint_ = 0;
    bool choosing_ = false;
    FullScreenRequests fullScreen_;
    bool handCursor_ = false;
    std::array<Gtk::Label, 3> specimens_;
    std::map<Gtk::Label*, Frame> placed_;
    uint64_t shownRevision_ = 0;
    bool textsShown_ = false;
    float captionWidth_ = 0;
    float promptWidth_ = 0;
    // The labels' widths as the game places them.
    LabelWidth labelWidth_;

    Glib::RefPtr<Gio::SimpleAction> languageAction_;
    Glib::RefPtr<Gio::SimpleAction> pixelPerfectAction_;
    Glib::RefPtr<Gio::SimpleAction> silhouetteAction_;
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

/*
 * Renders the two widgets into an off-screen texture, copies its pixels to memory and hands them
 * with the local time to saveScreenshot. Nothing is read from the screen, so the window's frame is
 * not in the result. Whatever standard exception is thrown on the way ends in one catch, so the
 * caller gets a text to show either way.
 */
#include "app/gtk/ScreenCapture.h"

#include <ctime>
#include <iostream>
#include <stdexcept>
#include <vector>

#include "app/Screenshot.h"
#include "text/ComfortTexts.h"

namespace pellmoor {

namespace {

// The size is the texture's, in device pixels, not the widget's own units.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// The widgets' last drawn frames, one over the other, rendered to a texture.
Pixels capture(Gtk::Widget& picture, Gtk::Widget& labels) {
    const int scale = picture.get_scale_factor();
    const int width = picture.get_width(), height = picture.get_height();
    GtkNative* native = gtk_widget_get_native(picture.gobj());
    GskRenderer* renderer = native ? gtk_native_get_renderer(native) : nullptr;
    // An unrealized widget has no renderer and one not yet laid out has no size. Checked before
    // the snapshot exists, so throwing here leaks nothing.
    if (width <= 0 || height <= 0 || !renderer) throw std::runtime_error("nothing is shown yet");

    GtkSnapshot* snapshot = gtk_snapshot_new();
    // Widgets draw in logical units: at scale 2 an 800 by 600 picture must fill a 1600 by 1200
    // viewport, and unscaled it would cover only the top left quarter.
    gtk_snapshot_scale(snapshot, static_cast<float>(scale), static_cast<float>(scale));
    for (Gtk::Widget* layer : {&picture, &labels}) {
        GdkPaintable* paintable = gtk_widget_paintable_new(layer->gobj());
        gdk_paintable_snapshot(paintable, GDK_SNAPSHOT(snapshot), width, height);
        g_object_unref(paintable);
    }
    // This also frees the snapshot, and gives null when nothing was drawn into it.
    GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
    if (!node) throw std::runtime_error("nothing is shown yet");
    const graphene_rect_t viewport = GRAPHENE_RECT_INIT(0, 0, static_cast<float>(width * scale),
                                                        static_cast<float>(height * scale));
    GdkTexture* texture = gsk_renderer_render_texture(renderer, node, &viewport);
    gsk_render_node_unref(node);

    Pixels pixels{gdk_texture_get_width(texture), gdk_texture_get_height(texture), {}};
    // Four bytes a pixel without padding: 1600 pixels make rows of 6400 bytes.
    const size_t stride = static_cast<size_t>(pixels.width) * 4;
    std::vector<uint8_t> bgra(stride * pixels.height);
    gdk_texture_download(texture, bgra.data(), stride);
    g_object_unref(texture);
    pixels.rgba = rgbaFromPremultipliedBgra(bgra, pixels.width, pixels.height, stride);
    return pixels;
}

}  // namespace

std::string saveScreenshotOf(Gtk::Widget& picture, Gtk::Widget& labels, PellmoorLanguage language) {
    try {
        const Pixels pixels = capture(picture, labels);
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        const std::filesystem::path home = g_get_home_dir();
        const auto path = saveScreenshot(screenshotFolder(g_get_user_config_dir(), home), local,
                                         pixels.width, pixels.height, pixels.rgba);
        return screenshotSaved(language, shownPath(path, home));
    } catch (const std::exception& error) {
        std::cerr << "Pellmoor could not save a screenshot: " << error.what() << std::endl;
        return std::string(screenshotFailed(language));
    }
}

}  // namespace pellmoor

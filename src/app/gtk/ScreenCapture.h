#pragma once
// F12: the picture as the player sees it, saved into the pictures folder.
#include <gtkmm.h>

#include <string>

#include "text/Language.h"

namespace pellmoor {

// Draws the last frame of `picture` with `labels` over it (both the same size) through the
// window's own renderer at device pixels, saves it, and returns the notice to show. A
// failure is also told on standard error in one line.
std::string saveScreenshotOf(Gtk::Widget& picture, Gtk::Widget& labels, PellmoorLanguage language);

}  // namespace pellmoor

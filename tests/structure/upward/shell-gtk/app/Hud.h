#pragma once
// The shell reaching into the toolkit's window, which drives it: refused.
#include "app/gtk/GameWindow.h"

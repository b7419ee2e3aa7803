#pragma once
// The shell reaching into the GL renderer, which the window hands it: refused.
#include "app/render/Renderer.h"

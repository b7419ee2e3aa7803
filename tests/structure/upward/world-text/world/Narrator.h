#pragma once
// A world header that reaches up into the texts: what the floors check must refuse.
#include "text/Language.h"
#include "world/Cell.h"

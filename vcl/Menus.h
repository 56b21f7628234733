// Kept for existing programs, which include vcl/Menus.h: the declarations
// live in vcl/controls/Menus.h.
#pragma once

#include "vcl/controls/Menus.h"

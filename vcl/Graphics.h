// Kept for existing programs, which include vcl/Graphics.h: the declarations
// live in vcl/graphics/Graphics.h.
#pragma once

#include "vcl/graphics/Graphics.h"

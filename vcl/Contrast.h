// Kept for existing programs, which include vcl/Contrast.h: the declarations
// live in vcl/graphics/Contrast.h.
#pragma once

#include "vcl/graphics/Contrast.h"

// Kept for existing programs, which include vcl/Windows.h: the declarations
// live in vcl/graphics/Windows.h.
#pragma once

#include "vcl/graphics/Windows.h"

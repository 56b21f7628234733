// Kept for existing programs, which include vcl/Buttons.h: the declarations
// live in vcl/controls/Buttons.h.
#pragma once

#include "vcl/controls/Buttons.h"

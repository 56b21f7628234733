// Kept for existing programs, which include vcl/Controls.h: the declarations
// live in vcl/controls/Controls.h.
#pragma once

#include "vcl/controls/Controls.h"

// Kept for existing programs, which include vcl/Accessibility.h: the declarations
// live in vcl/controls/Accessibility.h.
#pragma once

#include "vcl/controls/Accessibility.h"

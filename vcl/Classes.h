// Kept for existing programs, which include vcl/Classes.h: the declarations
// live in vcl/core/Classes.h.
#pragma once

#include "vcl/core/Classes.h"

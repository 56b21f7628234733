// Kept for existing programs, which include vcl/Types.h: the declarations
// live in vcl/core/Types.h.
#pragma once

#include "vcl/core/Types.h"

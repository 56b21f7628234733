// Kept for existing programs, which include vcl/SysUtils.h: the declarations
// live in vcl/core/SysUtils.h.
#pragma once

#include "vcl/core/SysUtils.h"

// Kept for existing programs, which include vcl/System.h: the declarations
// live in vcl/core/System.h.
#pragma once

#include "vcl/core/System.h"

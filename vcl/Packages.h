// Kept for existing programs, which include vcl/Packages.h: the declarations
// live in vcl/packages/Packages.h.
#pragma once

#include "vcl/packages/Packages.h"

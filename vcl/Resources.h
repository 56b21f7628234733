// Kept for existing programs, which include vcl/Resources.h: the declarations
// live in vcl/streaming/Resources.h.
#pragma once

#include "vcl/streaming/Resources.h"

// Kept for existing programs, which include vcl/MainThread.h: the declarations
// live in vcl/core/MainThread.h.
#pragma once

#include "vcl/core/MainThread.h"

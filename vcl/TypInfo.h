// Kept for existing programs, which include vcl/TypInfo.h: the declarations
// live in vcl/streaming/TypInfo.h.
#pragma once

#include "vcl/streaming/TypInfo.h"

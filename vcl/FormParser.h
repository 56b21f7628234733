// Kept for existing programs, which include vcl/FormParser.h: the declarations
// live in vcl/streaming/FormParser.h.
#pragma once

#include "vcl/streaming/FormParser.h"

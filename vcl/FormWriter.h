// Kept for existing programs, which include vcl/FormWriter.h: the declarations
// live in vcl/streaming/FormWriter.h.
#pragma once

#include "vcl/streaming/FormWriter.h"

// Kept for existing programs, which include vcl/FormReader.h: the declarations
// live in vcl/streaming/FormReader.h.
#pragma once

#include "vcl/streaming/FormReader.h"

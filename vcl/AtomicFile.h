// Kept for existing programs, which include vcl/AtomicFile.h: the declarations
// live in vcl/files/AtomicFile.h.
#pragma once

#include "vcl/files/AtomicFile.h"

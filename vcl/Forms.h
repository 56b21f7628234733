// Kept for existing programs, which include vcl/Forms.h: the declarations
// live in vcl/forms/Forms.h.
#pragma once

#include "vcl/forms/Forms.h"

// Kept for existing programs, which include vcl/StdCtrls.h: the declarations
// live in vcl/controls/StdCtrls.h.
#pragma once

#include "vcl/controls/StdCtrls.h"

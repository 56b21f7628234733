// Kept for existing programs, which include vcl/ExtCtrls.h: the declarations
// live in vcl/controls/ExtCtrls.h.
#pragma once

#include "vcl/controls/ExtCtrls.h"

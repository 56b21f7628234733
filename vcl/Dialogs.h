// Kept for existing programs, which include vcl/Dialogs.h: the declarations
// live in vcl/forms/Dialogs.h.
#pragma once

#include "vcl/forms/Dialogs.h"

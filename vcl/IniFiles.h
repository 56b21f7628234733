// Kept for existing programs, which include vcl/IniFiles.h: the declarations
// live in vcl/files/IniFiles.h.
#pragma once

#include "vcl/files/IniFiles.h"

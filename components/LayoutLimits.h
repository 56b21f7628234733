// Bounds on what a layout may ask for.
#pragma once

#include "vcl/core/System.h"

namespace untCorvane {

// The highest row index an area creates rows for. No real layout comes
// near it (a thousand rows leave each less than a pixel on any screen); a
// host call or a settings value beyond it asks for memory and time, not for
// rows: AddCellAt ignores it and RestoreItems refuses it. Building and
// freeing rows and cells takes time in proportion to their number, so the
// bound is not there for speed: it is part of the settings file's format,
// and a stored layout that names a higher row does not read.
constexpr vcl::Integer MaxRowIndex = 999;

}  // namespace untCorvane

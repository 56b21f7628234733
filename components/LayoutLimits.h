// Bounds on what a layout may ask for.
#pragma once

#include "vcl/System.h"

namespace untCorvane {

// The highest row index an area creates rows for. No real layout comes
// near it (a thousand rows leave each less than a pixel on any screen); a
// host call or a settings value beyond it asks for memory and time, not for
// rows, and is refused. Rows are laid out and freed in time that grows with
// the square of their number, so the bound is kept where that stays cheap.
constexpr vcl::Integer MaxRowIndex = 999;

}  // namespace untCorvane

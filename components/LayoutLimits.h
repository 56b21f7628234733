// Bounds on what a layout may ask for.
#pragma once

#include "vcl/System.h"

namespace untCorvane {

// The highest row index an area creates rows for. No real layout comes
// near it; a host call or a settings value beyond it asks for memory, not
// for rows, and is refused.
constexpr vcl::Integer MaxRowIndex = 9999;

}  // namespace untCorvane

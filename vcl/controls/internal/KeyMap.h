// How the platform's keys and modifiers read as the VCL's virtual-key codes
// and shift states (internal to the controls).
#pragma once

#include <Qt>

#include "vcl/core/Classes.h"
#include "vcl/core/System.h"

namespace vcl {

// The virtual-key code of a key the controls may handle; 0 for the rest.
Word VirtualKeyOf(int key);

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers);

}  // namespace vcl

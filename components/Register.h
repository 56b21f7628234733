// Registration with the design environment.
// Part of the unit untCorvane: programs include components/untCorvane.h.
#pragma once

#include "components/CorvaneDeclarations.h"

namespace untCorvane {

// The palette page the components are registered on, and the group Qt
// Designer shows the widget in.
inline constexpr const char* PalettePage = "Samples";

void Register();

}  // namespace untCorvane

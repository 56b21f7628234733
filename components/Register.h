// Registration with the design environment.
// Part of the unit untCorvane: programs include components/untCorvane.h.
#pragma once

#include "components/CorvaneDeclarations.h"

namespace untCorvane {

/// The palette page the components are registered on, and the group Qt
/// Designer shows the widget in: "Samples".
inline constexpr const char* PalettePage = "Samples";

/// The unit's registration with the design environment: registers TCorvane
/// and then TValueData on the palette page PalettePage, in one call of
/// RegisterComponents. The design environment calls it when it loads the
/// component package; a program does not.
void Register();

}  // namespace untCorvane

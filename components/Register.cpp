// Registration with the design environment.
#include "components/untCorvane.h"
#include "vcl/packages/Packages.h"

namespace untCorvane {

void Register() { RegisterComponents(PalettePage, {ClassOf<TCorvane>(), ClassOf<TValueData>()}); }

}  // namespace untCorvane

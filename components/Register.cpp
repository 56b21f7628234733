// Registration with the design environment.
#include "components/Register.h"
#include "components/Corvane.h"
#include "components/ValueData.h"
#include "vcl/packages/Packages.h"

namespace untCorvane {

void Register() { RegisterComponents(PalettePage, {ClassOf<TCorvane>(), ClassOf<TValueData>()}); }

}  // namespace untCorvane

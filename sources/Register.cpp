// Registration with the form reader and the design environment.
#include "sources/untSources.h"
#include "vcl/packages/Packages.h"

namespace untSources {

void Register() { RegisterComponents("Sources", {ClassOf<TMqttSource>(), ClassOf<TPrometheusSource>()}); }

}  // namespace untSources

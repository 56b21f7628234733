// CorvaneFleet: the machines a Prometheus server knows, one row each, fed
// by a TPrometheusSource from node_exporter's metrics. Machines appear as
// they start reporting and show as down when they stop; the user edits the
// layout, options and colours as in CorvaneShow, and finds them again next
// start.
#include <cstdio>
#include <string>

#include "examples/fleet/FleetForm.h"

int main(int argc, char** argv) {
    std::string message;
    if (!fleet::ParseFleetArguments(argc, argv, fleet::FleetOptions, message)) {
        if (!message.empty()) std::fprintf(stderr, "CorvaneFleet: %s\n", message.c_str());
        std::fputs(fleet::FleetUsage, message.empty() ? stdout : stderr);
        return message.empty() ? 0 : 2;
    }
    vcl::Application->Initialize();
    vcl::Application->SetTitle("Corvane fleet");
    vcl::Application->CreateForm(fleet::frmFleet);
    vcl::Application->Run();
    return 0;
}

// CorvaneSysmon: a system monitor built on the components. A worker thread
// reads /proc every interval and feeds the values through the thread-safe
// SetData; the user edits the layout, options and colours as in
// CorvaneShow, and finds them again next start.
#include <cstdio>
#include <string>

#include "examples/sysmon/SysmonForm.h"

int main(int argc, char** argv) {
    std::string message;
    if (!sysmon::ParseSysmonArguments(argc, argv, sysmon::SysmonOptions, message)) {
        if (!message.empty()) std::fprintf(stderr, "CorvaneSysmon: %s\n", message.c_str());
        std::fputs(sysmon::SysmonUsage, message.empty() ? stdout : stderr);
        return message.empty() ? 0 : 2;
    }
    vcl::Application->Initialize();
    vcl::Application->SetTitle("Corvane system monitor");
    vcl::Application->CreateForm(sysmon::frmSysmon);
    vcl::Application->Run();
    return 0;
}

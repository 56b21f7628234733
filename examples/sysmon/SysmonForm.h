// SysmonForm: the main window of CorvaneSysmon, one area of cells showing
// this machine's processor, memory, network and disk figures and its load
// average, fed from a worker thread.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "components/untCorvane.h"
#include "examples/sysmon/SystemFeeder.h"
#include "vcl/forms/Forms.h"

namespace sysmon {

using namespace vcl;
using namespace untCorvane;

// What the command line chose.
struct TSysmonOptions {
    double IntervalSeconds = 1.0;
    std::string ProcRoot = "/proc";
};

// Reads "--interval SECONDS" and "--proc DIR" (for other roots than
// /proc); false with a message for anything else. "--help" gives false
// with an empty message.
bool ParseSysmonArguments(int argc, const char* const* argv, TSysmonOptions& options, std::string& message);
extern const char* const SysmonUsage;

// The options the main form is made with (CreateForm takes no arguments).
extern TSysmonOptions SysmonOptions;

class TfrmSysmon : public TForm {
public:
    explicit TfrmSysmon(TComponent* owner);

    TValueData* Data() const { return FData; }
    TCorvane* Area() const { return FArea; }
    // The first look's problems, by source; empty when it read well.
    const std::string& Problem(TSource source) const { return FProblems[source]; }

private:
    void FormDestroy(TObject* Sender);
    void AddItems(const std::vector<int>& cores);
    void FirstLayout(const std::vector<int>& cores);
    // An item whose file does not read shows its caption and nothing else;
    // what the user chose for it is kept for the settings file.
    void ShowUnavailable(int ID, const std::string& problem);

    TValueData* FData = nullptr;
    TCorvane* FArea = nullptr;
    std::unique_ptr<TSystemFeeder> FFeeder;
    std::string FProblems[SourceCount];
    std::map<int, TValueItem> FChosenForUnavailable;
};

extern TfrmSysmon* frmSysmon;

}  // namespace sysmon

#include "examples/sysmon/SysmonForm.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "vcl/core/SysUtils.h"
#include "vcl/files/IniFiles.h"

namespace sysmon {

TSysmonOptions SysmonOptions;
TfrmSysmon* frmSysmon = nullptr;

const char* const SysmonUsage =
    "Usage: CorvaneSysmon [--interval SECONDS] [--proc DIR]\n"
    "  --interval SECONDS  time between two looks at the system, 0.1 to 3600 (default 1)\n"
    "  --proc DIR          where the kernel's files are (default /proc)\n";

bool ParseSysmonArguments(int argc, const char* const* argv, TSysmonOptions& options, std::string& message) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            message.clear();
            return false;
        }
        if (argument != "--interval" && argument != "--proc") {
            message = "unknown argument '" + argument + "'";
            return false;
        }
        if (i + 1 >= argc) {
            message = argument + " needs a value";
            return false;
        }
        const std::string value = argv[++i];
        if (argument == "--proc") {
            options.ProcRoot = value;
            continue;
        }
        char* end = nullptr;
        const double seconds = std::strtod(value.c_str(), &end);
        if (value.empty() || *end != '\0' || !(seconds >= 0.1 && seconds <= 3600)) {
            message = "--interval takes seconds from 0.1 to 3600, not '" + value + "'";
            return false;
        }
        options.IntervalSeconds = seconds;
    }
    return true;
}

namespace {

struct TItemText {
    int ID;
    const char* Caption;
    const char* Hint;
    const char* DisplayFormat;
    double Maximum;
    double Step;
};

// Scales the user can change in the options dialog; rates start at 10 MiB/s
// for the network and 50 MiB/s for the disks.
const TItemText ItemTexts[] = {
    {siCpu, "CPU %", "Processor load over all cores (%)", "%3.0f", 100, 25},
    {siMemory, "Memory %", "Memory in use (%)", "%3.0f", 100, 25},
    {siSwap, "Swap %", "Swap in use (%)", "%3.0f", 100, 25},
    {siNetIn, "Net in KiB/s", "Received over all interfaces but lo (KiB/s)", "%5.0f", 10240, 2560},
    {siNetOut, "Net out KiB/s", "Sent over all interfaces but lo (KiB/s)", "%5.0f", 10240, 2560},
    {siDiskRead, "Disk read KiB/s", "Read from all disks (KiB/s)", "%5.0f", 51200, 12800},
    {siDiskWrite, "Disk write KiB/s", "Written to all disks (KiB/s)", "%5.0f", 51200, 12800},
    {siLoad, "Load", "Load average over the last minute", "%4.2f", 0, 0},
};

String SettingsFile() { return ChangeFileExt(ExecutablePath(), ".ini"); }

}  // namespace

TfrmSysmon::TfrmSysmon(TComponent* owner) : TForm(owner) {
    SetCaption("Corvane system monitor");
    SetBounds(0, 0, 800, 560);
    SetPosition(poScreenCenter);
    OnDestroy = TNotifyEvent(this, &TfrmSysmon::FormDestroy);

    // The first look, here on the GUI thread: it tells which cores there
    // are and which files read, and gives the values that need no second
    // look.
    TSystemSampler sampler(SysmonOptions.ProcRoot);
    const std::vector<TReading> first = sampler.Sample(0.0);
    for (int s = 0; s < SourceCount; ++s) {
        FProblems[s] = sampler.Problem(static_cast<TSource>(s));
        if (!FProblems[s].empty()) std::fprintf(stderr, "CorvaneSysmon: %s\n", FProblems[s].c_str());
    }

    FData = new TValueData(this);
    AddItems(sampler.Cores());
    FData->RestoreOptions();
    FData->RestoreColors();
    for (int s = 0; s < SourceCount; ++s)
        if (!FProblems[s].empty())
            for (int id : SourceItems(static_cast<TSource>(s))) ShowUnavailable(id, FProblems[s]);

    FArea = new TCorvane(this);
    FArea->SetData(FData);
    FArea->SetAlign(alClient);
    FArea->SetIniSection("Area1");
    // The first start lays the cells out; after that the user's layout
    // comes from the settings file, even an empty one.
    const bool saved = TIniFile(SettingsFile()).ValueExists("Area1", "Items");
    if (saved)
        FArea->RestoreItems();
    else
        FirstLayout(sampler.Cores());

    for (const TReading& reading : first) FData->SetData(reading.ID, reading.Value);
    FFeeder = std::make_unique<TSystemFeeder>(FData, std::move(sampler), SysmonOptions.IntervalSeconds);
    FFeeder->Start();
}

void TfrmSysmon::AddItems(const std::vector<int>& cores) {
    const double coreCount = cores.empty() ? 1.0 : static_cast<double>(cores.size());
    for (const TItemText& text : ItemTexts) {
        FData->AddItem(text.ID, text.Caption, text.Hint, text.DisplayFormat);
        TValueItem item = FData->GetItem(text.ID);
        // The load average's scale is the number of cores.
        item.Maximum = text.ID == siLoad ? coreCount : text.Maximum;
        item.Step = text.ID == siLoad ? (coreCount >= 8 ? std::round(coreCount / 4) : 1.0) : text.Step;
        FData->SetItem(text.ID, item);
    }
    for (int core : cores) {
        const int id = siCoreBase + core;
        FData->AddItem(id, Format("CPU%d %%", {core}), Format("Load of core %d (%%)", {core}), "%3.0f");
        TValueItem item = FData->GetItem(id);
        item.Maximum = 100;
        item.Step = 25;
        FData->SetItem(id, item);
    }
}

void TfrmSysmon::FirstLayout(const std::vector<int>& cores) {
    for (int id : {siCpu, siLoad, siMemory, siSwap}) FArea->AddCellAt(0, id);
    for (int id : {siNetIn, siNetOut, siDiskRead, siDiskWrite}) FArea->AddCellAt(1, id);
    constexpr int coresPerRow = 8;
    for (size_t i = 0; i < cores.size(); ++i)
        FArea->AddCellAt(2 + static_cast<int>(i / coresPerRow), siCoreBase + cores[i]);
}

void TfrmSysmon::ShowUnavailable(int ID, const std::string& problem) {
    TValueItem item = FData->GetItem(ID);
    FChosenForUnavailable[ID] = item;
    item.Hint = problem;
    item.DisplayFormat = "";
    item.Options = {};
    FData->SetItem(ID, item);
}

void TfrmSysmon::FormDestroy(TObject* /*Sender*/) {
    // The worker goes first: nothing may feed the data component while it
    // is saved and freed.
    FFeeder->Stop();
    // Unless the user set them anew in the options dialog, the options of
    // an item that had nothing to show go back to what was chosen before.
    for (const auto& [id, chosen] : FChosenForUnavailable)
        if (FData->GetItem(id).Options == TValueOptions{}) FData->SetItem(id, chosen);
    FData->SaveOptions();
    FData->SaveColors();
    FArea->SaveItems();
}

}  // namespace sysmon

/*
 * Builds a window that keeps one row of six cells for each machine a Prometheus server reports.
 * The constructor binds one query per column, restores the settings and opens the source. From
 * then on the source calls NumberFor to turn an instance name into a number, and MachineAppeared
 * to give a new machine its items and row. That number ties everything together: added to a
 * column's first ID it gives the item ID, and an ID modulo ColumnIDs gives the number back.
 * Numbers are saved with the layout, so that saved cells still mean the same machines at the next
 * start.
 */
#include "examples/fleet/FleetForm.h"

#include <cstdio>
#include <cstdlib>

#include "vcl/core/SysUtils.h"
#include "vcl/files/IniFiles.h"

namespace fleet {

// Must be filled before the form is created, because the constructor reads it once.
TFleetOptions FleetOptions;
TfrmFleet* frmFleet = nullptr;

const char* const FleetUsage =
    "Usage: CorvaneFleet [--url URL] [--interval SECONDS]\n"
    "  --url URL           the Prometheus server (default from the settings file,\n"
    "                      else http://localhost:9090)\n"
    "  --interval SECONDS  time between two rounds of queries, 0.1 to 3600\n"
    "                      (default from the settings file, else 5)\n";

// The rates are taken over a minute, so that a server scraping every 15 s
// (Prometheus' default) has samples enough; the settings file may say
// otherwise.
const TFleetColumn FleetColumns[ColumnCount] = {
    {" CPU %", "100 * (1 - avg by (instance) (rate(node_cpu_seconds_total{mode=\"idle\"}[1m])))", "%3.0f", 100, 25},
    {" Memory %", "100 * (1 - node_memory_MemAvailable_bytes / node_memory_MemTotal_bytes)", "%3.0f", 100, 25},
    {" Disk busy %", "100 * max by (instance) (rate(node_disk_io_time_seconds_total[1m]))", "%3.0f", 100, 25},
    {" Net in KiB/s", "sum by (instance) (rate(node_network_receive_bytes_total{device!=\"lo\"}[1m])) / 1024", "%5.0f",
     10240, 2560},
    {" Net out KiB/s", "sum by (instance) (rate(node_network_transmit_bytes_total{device!=\"lo\"}[1m])) / 1024",
     "%5.0f", 10240, 2560},
    {" Load", "node_load1", "%4.2f", 4, 1},
};

// Options are stored as they are read, so a repeated one overwrites the earlier, and those before
// a bad argument stay set when the result is false.
bool ParseFleetArguments(int argc, const char* const* argv, TFleetOptions& options, std::string& message) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            message.clear();
            return false;
        }
        if (argument != "--url" && argument != "--interval") {
            message = "unknown argument '" + argument + "'";
            return false;
        }
        if (i + 1 >= argc) {
            message = argument + " needs a value";
            return false;
        }
        const std::string value = argv[++i];
        if (argument == "--url") {
            if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0) {
                message = "--url takes an http or https URL, not '" + value + "'";
                return false;
            }
            options.URL = value;
            continue;
        }
        char* end = nullptr;
        const double seconds = std::strtod(value.c_str(), &end);
        // An empty value needs its own test, since strtod then stops at the terminator just as it
        // does after a good number. "5s" fails because end points at the "s". The range is tested
        // in negated form so that "nan", for which both comparisons are false, is refused too.
        if (value.empty() || *end != '\0' || !(seconds >= 0.1 && seconds <= 3600)) {
            message = "--interval takes seconds from 0.1 to 3600, not '" + value + "'";
            return false;
        }
        // Rounds to whole milliseconds: 0.25 gives 250. The smallest accepted value gives 100, so
        // 0 stays free to mean that no interval was given.
        options.IntervalMs = static_cast<int>(seconds * 1000 + 0.5);
    }
    return true;
}

namespace {

const char* const SourceSection = "Fleet";
const char* const MachinesSection = "Machines";

String SettingsFileName() { return ChangeFileExt(ExecutablePath(), ".ini"); }

}  // namespace

TfrmFleet::TfrmFleet(TComponent* owner) : TForm(owner) {
    SetCaption("Corvane fleet");
    SetBounds(0, 0, 900, 480);
    SetPosition(poScreenCenter);
    OnDestroy = TNotifyEvent(this, &TfrmFleet::FormDestroy);

    FData = new TValueData(this);
    FSource = new TPrometheusSource(this);
    FSource->SetIniSection(SourceSection);
    FSource->SetInterval(5000);
    for (int c = 0; c < ColumnCount; ++c) {
        untSources::TPromBinding b;
        b.Query = FleetColumns[c].Query;
        // The first ID of the column: 10000 for column 0, 60000 for column 5.
        b.ID = FleetItemID(c, 0);
        b.Label = "instance";
        b.Caption = FleetColumns[c].Name;
        b.DisplayFormat = FleetColumns[c].DisplayFormat;
        b.Maximum = FleetColumns[c].Maximum;
        b.Step = FleetColumns[c].Step;
        b.MaxItems = ColumnIDs;
        FSource->AddBinding(b);
    }
    // The settings file's section, when there is one, says which server
    // and which queries; the command line has the last word.
    FSource->RestoreSettings();
    if (!FleetOptions.URL.empty()) FSource->SetURL(FleetOptions.URL);
    if (FleetOptions.IntervalMs > 0) FSource->SetInterval(FleetOptions.IntervalMs);
    FSource->OnSeriesNumber = [this](const String& label, const String& value) -> Integer {
        return label == "instance" ? NumberFor(value) : -1;
    };
    FSource->OnItemAdded = [this](Integer ID, const String& key) { MachineAppeared(ID, key); };

    // The machines of the last run keep their rows, numbers and options.
    {
        TIniFile ini(SettingsFileName());
        const Integer count = ini.ReadInteger(MachinesSection, "Count", 0);
        // Numbers without a name are gaps and are skipped; if a name occurs twice, its first
        // number stands.
        for (Integer n = 0; n < count && n < ColumnIDs; ++n) {
            const String instance = ini.ReadString(MachinesSection, "Machine" + IntToStr(n), "");
            if (!instance.empty() && !FNumbers.count(instance)) FNumbers[instance] = n;
        }
    }
    // The items come before the three restores, so that the options, colours and cells of known
    // machines find their IDs in place.
    for (const auto& [instance, number] : FNumbers) AddMachineItems(number, instance);
    FData->RestoreOptions();
    FData->RestoreColors();

    FArea = new TCorvane(this);
    FArea->SetData(FData);
    FArea->SetAlign(alClient);
    FArea->SetIniSection("Area1");
    FArea->RestoreItems();
    // A machine with even one cell left in the restored layout counts as shown, so MachineAppeared
    // adds no second row for it. ID 30002 stands for machine 2; IDs below ColumnIDs belong to no
    // column.
    for (Integer r = 0; r < FArea->RowCount(); ++r)
        for (Integer c = 0; c < FArea->Rows(r)->CellCount(); ++c) {
            const Integer id = FArea->Rows(r)->Cells(c)->ID();
            if (id >= ColumnIDs) FShown.insert(id % ColumnIDs);
        }

    // The source opens only now because its handlers use FData and FArea.
    FSource->SetData(FData);
    FSource->Open();
    for (const auto& [instance, number] : FNumbers)
        for (int c = 0; c < ColumnCount; ++c) FSource->Adopt(FleetItemID(c, number), instance + ": no value yet");
}

// Gives a new machine the lowest free number: with 0, 1 and 3 taken it gets 2. Entries are not
// removed when a machine stops reporting, so it keeps its number when it returns.
Integer TfrmFleet::NumberFor(const String& instance) {
    std::lock_guard<std::mutex> hold(FNumbersLock);
    auto found = FNumbers.find(instance);
    if (found != FNumbers.end()) return found->second;
    std::set<Integer> used;
    for (const auto& [name, number] : FNumbers) used.insert(number);
    Integer number = 0;
    while (used.count(number)) ++number;
    FNumbers[instance] = number;
    return number;
}

// Only looks the name up; unlike NumberFor it never assigns a number.
int TfrmFleet::MachineNumber(const std::string& instance) {
    std::lock_guard<std::mutex> hold(FNumbersLock);
    auto found = FNumbers.find(instance);
    return found == FNumbers.end() ? -1 : found->second;
}

// The user can spread a machine's cells over several rows; the topmost one is returned.
int TfrmFleet::RowOf(const std::string& instance) {
    const int number = MachineNumber(instance);
    if (number < 0) return -1;
    for (Integer r = 0; r < FArea->RowCount(); ++r)
        for (Integer c = 0; c < FArea->Rows(r)->CellCount(); ++c)
            if (FArea->Rows(r)->Cells(c)->ID() % ColumnIDs == number) return r;
    return -1;
}

// Items that exist already are skipped, so a repeated call leaves their options alone. Column
// names start with a space: "web1" gives the caption "web1 CPU %" and the hint "web1: CPU %".
void TfrmFleet::AddMachineItems(int number, const String& instance) {
    for (int c = 0; c < ColumnCount; ++c) {
        const Integer id = FleetItemID(c, number);
        if (FData->ValidID(id)) continue;
        const TFleetColumn& column = FleetColumns[c];
        FData->AddItem(id, instance + column.Name, instance + ":" + column.Name, column.DisplayFormat);
        TValueItem item = FData->GetItem(id);
        item.Maximum = column.Maximum;
        item.Step = column.Step;
        if (c == ColumnCount - 1) item.Step = 1;
        FData->SetItem(id, item);
    }
}

// The first item reported for a machine brings in its whole row; calls for its other columns then
// return early.
void TfrmFleet::MachineAppeared(Integer ID, const String& instance) {
    const int number = ID % ColumnIDs;
    if (FShown.count(number)) return;
    FShown.insert(number);
    AddMachineItems(number, instance);
    // Read once before the loop, because the first added cell makes the row count grow and the
    // next cell would land in a row of its own.
    const Integer row = FArea->RowCount();
    for (int c = 0; c < ColumnCount; ++c) FArea->AddCellAt(row, FleetItemID(c, number));
    for (int c = 0; c < ColumnCount; ++c)
        if (FleetItemID(c, number) != ID) FSource->Adopt(FleetItemID(c, number), instance + ": no value yet");
}

void TfrmFleet::SaveMachines() {
    TIniFile ini(SettingsFileName());
    std::lock_guard<std::mutex> hold(FNumbersLock);
    Integer count = 0;
    // The highest number plus one, not the count of machines: numbers 0 and 4 give 5, so the
    // constructor's loop reaches both.
    for (const auto& [instance, number] : FNumbers) count = std::max(count, number + 1);
    // Clears entries left under numbers that are no longer in use.
    ini.EraseSection(MachinesSection);
    ini.WriteInteger(MachinesSection, "Count", count);
    for (const auto& [instance, number] : FNumbers)
        ini.WriteString(MachinesSection, "Machine" + IntToStr(number), instance);
    ini.UpdateFile();
}

void TfrmFleet::FormDestroy(TObject* /*Sender*/) {
    // The source's worker goes first, and gives every item back as the
    // user chose it, so the settings keep no makeshift look.
    FSource->Close();
    FSource->SaveSettings();
    // Saved after the worker has stopped, so no new number can slip in between this and the layout
    // saved below, whose IDs depend on the numbers.
    SaveMachines();
    FData->SaveOptions();
    FData->SaveColors();
    FArea->SaveItems();
}

}  // namespace fleet

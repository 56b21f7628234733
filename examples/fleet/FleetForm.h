// FleetForm: the main window of CorvaneFleet, one row per machine that a
// Prometheus server knows (its "instance" label), with cells for processor,
// memory, disk busy, network in and out, and load, from node_exporter's
// metrics.
#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>

#include "components/untCorvane.h"
#include "sources/untSources.h"
#include "vcl/forms/Forms.h"

namespace fleet {

using namespace vcl;
using namespace untCorvane;
using untSources::TPrometheusSource;

// What the command line chose; empty or 0 for what the settings file says.
struct TFleetOptions {
    std::string URL;
    int IntervalMs = 0;
};

// Reads "--url URL" and "--interval SECONDS"; false with a message for
// anything else. "--help" gives false with an empty message.
bool ParseFleetArguments(int argc, const char* const* argv, TFleetOptions& options, std::string& message);
extern const char* const FleetUsage;

extern TFleetOptions FleetOptions;

// The cells of a machine's row, in order. A column's items have the IDs
// from (column + 1) * ColumnIDs on, one per machine number.
constexpr int ColumnCount = 6;
constexpr int ColumnIDs = 10000;
struct TFleetColumn {
    const char* Name;
    const char* Query;
    const char* DisplayFormat;
    double Maximum;
    double Step;
};
extern const TFleetColumn FleetColumns[ColumnCount];
inline Integer FleetItemID(int column, int machine) { return (column + 1) * ColumnIDs + machine; }

class TfrmFleet : public TForm {
public:
    explicit TfrmFleet(TComponent* owner);

    TValueData* Data() const { return FData; }
    TCorvane* Area() const { return FArea; }
    TPrometheusSource* Source() const { return FSource; }
    // The machine's number (its offset from each column's first ID); -1
    // for one not seen.
    int MachineNumber(const std::string& instance);
    // The row that shows the machine; -1 for none.
    int RowOf(const std::string& instance);

private:
    void FormDestroy(TObject* Sender);
    // Worker thread: the machine's number, the one it had last time when
    // the settings file knows it.
    Integer NumberFor(const String& instance);
    void AddMachineItems(int number, const String& instance);
    void MachineAppeared(Integer ID, const String& instance);
    void SaveMachines();

    TValueData* FData = nullptr;
    TCorvane* FArea = nullptr;
    TPrometheusSource* FSource = nullptr;
    std::mutex FNumbersLock;
    std::map<String, Integer> FNumbers;
    std::set<int> FShown;
};

extern TfrmFleet* frmFleet;

}  // namespace fleet

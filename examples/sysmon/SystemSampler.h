// SystemSampler: one look at the system after the other, each turned into
// the values CorvaneSysmon shows, by item ID. Loads and rates compare a
// look with the one before it, so the first look gives only the memory,
// swap and load average values.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "examples/sysmon/ProcReaders.h"

namespace sysmon {

// The items, by ID. Core n is CoreBase + n.
enum TSysmonItem : int {
    siCpu = 1,
    siMemory = 2,
    siSwap = 3,
    siNetIn = 4,
    siNetOut = 5,
    siDiskRead = 6,
    siDiskWrite = 7,
    siLoad = 8,
    siCoreBase = 100,
};

// The files read, below the root directory (normally /proc).
enum TSource { srStat, srMemInfo, srNetDev, srDiskStats, srLoadAvg, SourceCount };
const char* SourceFile(TSource source);  // "stat", "net/dev", ...
// The items a source feeds (cores aside, which come from srStat too).
std::vector<int> SourceItems(TSource source);

struct TReading {
    int ID;
    double Value;
};

class TSystemSampler {
public:
    explicit TSystemSampler(std::string root = "/proc");

    // Takes a look, elapsedSeconds after the one before (ignored for the
    // first). A source that cannot be read or makes no sense gives no
    // values, and says why in Problem.
    std::vector<TReading> Sample(double elapsedSeconds);

    const std::string& Root() const { return FRoot; }
    // The cores that were online at the first look, in number order.
    const std::vector<int>& Cores() const { return FCores; }
    // Empty when the source read well at the last look; otherwise a
    // sentence naming the file and the reason.
    const std::string& Problem(TSource source) const { return FProblems[source]; }

private:
    // The whole file, or nothing with the problem noted.
    std::optional<std::string> Read(TSource source);
    void SampleStat(std::vector<TReading>& readings);
    void SampleMemory(std::vector<TReading>& readings);
    void SampleTraffic(TSource source, std::optional<TTrafficByName> (*parse)(const std::string&),
                       std::optional<TTrafficByName>& previous, double bytesPerUnit, int inID, int outID,
                       double elapsedSeconds, std::vector<TReading>& readings);
    void SampleLoad(std::vector<TReading>& readings);

    std::string FRoot;
    bool FFirst = true;
    std::vector<int> FCores;
    std::string FProblems[SourceCount];
    std::optional<TStat> FStat;
    std::optional<TTrafficByName> FNet;
    std::optional<TTrafficByName> FDisk;
};

}  // namespace sysmon

/*
 * Sample goes through the sources in turn, and one that fails adds no readings but does not hold
 * up the others. Each step calls Read, which sets or clears the source's problem, then a parser,
 * whose failure sets a problem as well. FStat, FNet and FDisk hold the look before, so processor
 * and traffic values need two good looks in a row, while memory and load come from the current
 * one.
 */
#include "examples/sysmon/SystemSampler.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace sysmon {

const char* SourceFile(TSource source) {
    switch (source) {
        case srStat:
            return "stat";
        case srMemInfo:
            return "meminfo";
        case srNetDev:
            return "net/dev";
        case srDiskStats:
            return "diskstats";
        case srLoadAvg:
            return "loadavg";
        // Naming SourceCount in place of a default lets a compiler warn when a new source has no
        // case here.
        case SourceCount:
            break;
    }
    return "";
}

// The items of single cores come from stat too but are not in this list, as their IDs depend on
// the machine.
std::vector<int> SourceItems(TSource source) {
    switch (source) {
        case srStat:
            return {siCpu};
        case srMemInfo:
            return {siMemory, siSwap};
        case srNetDev:
            return {siNetIn, siNetOut};
        case srDiskStats:
            return {siDiskRead, siDiskWrite};
        case srLoadAvg:
            return {siLoad};
        case SourceCount:
            break;
    }
    return {};
}

TSystemSampler::TSystemSampler(std::string root) : FRoot(std::move(root)) {}

std::optional<std::string> TSystemSampler::Read(TSource source) {
    const std::string path = FRoot + "/" + SourceFile(source);
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        FProblems[source] = path + " cannot be read: " + std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    // Clearing comes before parsing, so a step must set its own format problem after calling Read,
    // or it would be lost.
    FProblems[source].clear();
    return text.str();
}

std::vector<TReading> TSystemSampler::Sample(double elapsedSeconds) {
    std::vector<TReading> readings;
    SampleStat(readings);
    SampleMemory(readings);
    // The factor is the bytes in one counted unit: network counters are in bytes, disk counters in
    // sectors of 512.
    SampleTraffic(srNetDev, ParseNetDev, FNet, 1.0, siNetIn, siNetOut, elapsedSeconds, readings);
    SampleTraffic(srDiskStats, ParseDiskStats, FDisk, 512.0, siDiskRead, siDiskWrite, elapsedSeconds, readings);
    SampleLoad(readings);
    FFirst = false;
    return readings;
}

void TSystemSampler::SampleStat(std::vector<TReading>& readings) {
    const std::optional<std::string> text = Read(srStat);
    if (!text) {
        // The old look is dropped, so the next good one only starts a new comparison and no
        // percentage spans the gap.
        FStat.reset();
        return;
    }
    TStat stat = ParseStat(*text);
    if (!stat.All) {
        FProblems[srStat] = FRoot + "/stat has no line for all processors";
        FStat.reset();
        return;
    }
    // The list of cores is filled at the first look alone and does not follow cores that come or
    // go later.
    if (FFirst)
        for (const auto& [core, times] : stat.Cores) FCores.push_back(core);
    if (FStat) {
        // When BusyPercent gives none, no reading is added, and the new look below still becomes
        // the base for the next.
        if (std::optional<double> busy = BusyPercent(*FStat->All, *stat.All)) readings.push_back({siCpu, *busy});
        // A core counts only when it was online at both looks.
        for (const auto& [core, times] : stat.Cores) {
            auto before = FStat->Cores.find(core);
            if (before == FStat->Cores.end()) continue;
            if (std::optional<double> busy = BusyPercent(before->second, times))
                readings.push_back({siCoreBase + core, *busy});
        }
    }
    FStat = std::move(stat);
}

void TSystemSampler::SampleMemory(std::vector<TReading>& readings) {
    const std::optional<std::string> text = Read(srMemInfo);
    if (!text) return;
    const std::optional<TMemory> memory = ParseMemInfo(*text);
    if (!memory) {
        FProblems[srMemInfo] = FRoot + "/meminfo has no MemTotal or no free memory line";
        return;
    }
    readings.push_back({siMemory, memory->UsedPercent});
    readings.push_back({siSwap, memory->SwapUsedPercent});
}

void TSystemSampler::SampleTraffic(TSource source, std::optional<TTrafficByName> (*parse)(const std::string&),
                                   std::optional<TTrafficByName>& previous, double bytesPerUnit, int inID, int outID,
                                   double elapsedSeconds, std::vector<TReading>& readings) {
    const std::optional<std::string> text = Read(source);
    std::optional<TTrafficByName> now = text ? parse(*text) : std::nullopt;
    // Without text, Read has already stored the reason, which must not be overwritten.
    if (text && !now) FProblems[source] = FRoot + "/" + SourceFile(source) + " is not in the expected format";
    // A first look passes 0 seconds, and the division below needs more than that.
    if (now && previous && elapsedSeconds > 0) {
        // Per interface or disk, so that one that wrapped, came or went
        // changes only its own share.
        std::uint64_t in = 0;
        std::uint64_t out = 0;
        for (const auto& [name, traffic] : *now) {
            auto before = previous->find(name);
            if (before == previous->end()) continue;
            in += CounterDelta(before->second.In, traffic.In);
            out += CounterDelta(before->second.Out, traffic.Out);
        }
        // For disks, 2048 sectors in 2 s give a factor of 512 / 1024 / 2 = 0.25, so 512 KiB/s.
        const double kib = bytesPerUnit / 1024.0 / elapsedSeconds;
        readings.push_back({inID, static_cast<double>(in) * kib});
        readings.push_back({outID, static_cast<double>(out) * kib});
    }
    // A failed look stores none here. Keeping the older one would divide the traffic of several
    // intervals by the length of the last and show a false peak.
    previous = std::move(now);
}

void TSystemSampler::SampleLoad(std::vector<TReading>& readings) {
    const std::optional<std::string> text = Read(srLoadAvg);
    if (!text) return;
    if (const std::optional<double> load = ParseLoadAvg(*text))
        readings.push_back({siLoad, *load});
    else
        FProblems[srLoadAvg] = FRoot + "/loadavg is not in the expected format";
}

}  // namespace sysmon

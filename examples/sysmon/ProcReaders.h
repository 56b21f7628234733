// ProcReaders: what CorvaneSysmon reads from the kernel's /proc files, each
// file's text turned into plain numbers. Nothing here reads a file or
// keeps state; SystemSampler does both.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace sysmon {

// Jiffies a processor spent, from one "cpu" line of /proc/stat.
struct TCpuTimes {
    std::uint64_t Idle = 0;   // idle and waiting for I/O
    std::uint64_t Total = 0;  // user, nice, system, idle, iowait, irq, softirq, steal
};

// /proc/stat: the line of all processors, and one line per core that is
// online, by core number (a core taken offline has no line).
struct TStat {
    std::optional<TCpuTimes> All;
    std::map<int, TCpuTimes> Cores;
};
TStat ParseStat(const std::string& text);

// The share of the time between two looks a processor was busy, 0 to 100;
// none when no time passed or the counters went back (a core that was
// offline in between starts again).
std::optional<double> BusyPercent(const TCpuTimes& before, const TCpuTimes& after);

// /proc/meminfo: memory and swap in use, as percentages. Memory in use is
// what is not available (MemAvailable; on kernels without it MemFree,
// Buffers and Cached); a machine without swap uses 0 % of it.
struct TMemory {
    double UsedPercent = 0.0;
    double SwapUsedPercent = 0.0;
};
std::optional<TMemory> ParseMemInfo(const std::string& text);

// Bytes or sectors moved so far, per interface or disk.
struct TTraffic {
    std::uint64_t In = 0;   // received, or sectors read
    std::uint64_t Out = 0;  // sent, or sectors written
};
using TTrafficByName = std::map<std::string, TTraffic>;

// /proc/net/dev: bytes received and sent per interface, lo left out. The
// name ends at the first colon; the first counter may follow it without a
// space.
std::optional<TTrafficByName> ParseNetDev(const std::string& text);

// /proc/diskstats: sectors (512 bytes, whatever the device's own sector
// size) read and written per whole disk. Partitions, device-mapper and md
// devices, loop, RAM and zram devices and optical drives are left out, so
// that no transfer is counted twice and no memory traffic counts as disk.
std::optional<TTrafficByName> ParseDiskStats(const std::string& text);
bool IsWholeDisk(const std::string& name);

// /proc/loadavg: the 1-minute load average.
std::optional<double> ParseLoadAvg(const std::string& text);

// How far a counter moved between two looks. A counter that went back
// either wrapped at 32 bits (the kernel keeps unsigned longs, 32 bits wide
// on 32-bit machines; it is taken as wrapped when its earlier value fitted
// in 32 bits) or was started again (an interface or device that came back):
// then what it counted since, its current value.
std::uint64_t CounterDelta(std::uint64_t before, std::uint64_t after);

}  // namespace sysmon

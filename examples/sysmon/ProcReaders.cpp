/*
 * Each parser splits its text into lines or words, passes over what it cannot use, and gives
 * nullopt when the text lacks what the figure needs; ParseStat leaves All empty instead. The
 * processor, network and disk parsers share Numbers and return running totals, which mean little
 * alone. A caller keeps the result of one look and compares it with the next through BusyPercent
 * or CounterDelta. Memory and load are complete after one look.
 */
#include "examples/sysmon/ProcReaders.h"

#include <cctype>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <vector>

namespace sysmon {

namespace {

// The unsigned decimal numbers that follow in a line; stops at the first
// word that is not one.
std::vector<std::uint64_t> Numbers(std::istringstream& words) {
    std::vector<std::uint64_t> numbers;
    std::string word;
    while (words >> word) {
        // strtoull would take a sign, and turn "-5" into a huge number, so the word has to start
        // with a digit.
        if (word.empty() || !std::isdigit(static_cast<unsigned char>(word[0]))) break;
        char* end = nullptr;
        const unsigned long long value = std::strtoull(word.c_str(), &end, 10);
        // A word such as "12kB" ends the list and is not added itself.
        if (*end != '\0') break;
        numbers.push_back(value);
    }
    return numbers;
}

std::optional<TCpuTimes> CpuTimes(std::istringstream& words) {
    const std::vector<std::uint64_t> n = Numbers(words);
    // user nice system idle are there since the first kernels; iowait, irq,
    // softirq and steal came later. guest and guest_nice are already part
    // of user and nice.
    if (n.size() < 4) return std::nullopt;
    TCpuTimes times;
    // The limit of 8 keeps guest and guest_nice out, which would count twice. "cpu 100 0 50 800 50
    // 0 0 0 30 0" gives a Total of 1000 and an Idle of 800 + 50 = 850.
    for (size_t i = 0; i < n.size() && i < 8; ++i) times.Total += n[i];
    times.Idle = n[3] + (n.size() > 4 ? n[4] : 0);
    return times;
}

}  // namespace

TStat ParseStat(const std::string& text) {
    TStat stat;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, 3, "cpu") != 0) continue;
        std::istringstream words(line);
        std::string name;
        words >> name;
        const std::optional<TCpuTimes> times = CpuTimes(words);
        if (!times) continue;
        if (name == "cpu") {
            stat.All = times;
        } else {
            const std::string number = name.substr(3);
            // atoi gives 0 for a word without digits, so a line named "cpuX" would otherwise
            // overwrite core 0.
            if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) continue;
            stat.Cores[std::atoi(number.c_str())] = *times;
        }
    }
    return stat;
}

std::optional<double> BusyPercent(const TCpuTimes& before, const TCpuTimes& after) {
    // The differences are unsigned, so a counter that went back has to be caught before
    // subtracting; an equal Total would divide by zero below.
    if (after.Total <= before.Total || after.Idle < before.Idle) return std::nullopt;
    const double total = static_cast<double>(after.Total - before.Total);
    const double idle = static_cast<double>(after.Idle - before.Idle);
    if (idle > total) return std::nullopt;
    // Total going from 1000 to 1200 and Idle from 850 to 1000 gives 200 and 150, so 25 % busy.
    return 100.0 * (total - idle) / total;
}

std::optional<TMemory> ParseMemInfo(const std::string& text) {
    std::map<std::string, double> kB;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        // strtod skips the blanks before the number and stops at the unit after it; a line without
        // a number is kept as 0.
        kB[line.substr(0, colon)] = std::strtod(line.c_str() + colon + 1, nullptr);
    }
    // Reading a missing name with [] adds it as 0, so names that must be present are tested with
    // count first. Buffers, Cached and the swap lines may be missing and then count as 0.
    if (!kB.count("MemTotal") || kB["MemTotal"] <= 0) return std::nullopt;
    double available;
    if (kB.count("MemAvailable"))
        available = kB["MemAvailable"];
    else if (kB.count("MemFree"))
        available = kB["MemFree"] + kB["Buffers"] + kB["Cached"];
    else
        return std::nullopt;
    TMemory memory;
    memory.UsedPercent = 100.0 * (kB["MemTotal"] - available) / kB["MemTotal"];
    const double swapTotal = kB["SwapTotal"];
    // The test also avoids dividing by zero; SwapUsedPercent then keeps its 0.
    if (swapTotal > 0) memory.SwapUsedPercent = 100.0 * (swapTotal - kB["SwapFree"]) / swapTotal;
    return memory;
}

std::optional<TTrafficByName> ParseNetDev(const std::string& text) {
    TTrafficByName traffic;
    std::istringstream lines(text);
    std::string line;
    bool header = false;
    while (std::getline(lines, line)) {
        // The column headings are recognised by their bars. They also prove the format: with them
        // and no usable interface the result is an empty map, without them nullopt.
        if (line.find('|') != std::string::npos) {
            header = true;
            continue;
        }
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        // For a name of blanks alone, npos makes this erase everything, and the next line then
        // erases from npos + 1, which is 0, so the name ends up empty and is skipped.
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \t") + 1);
        if (name.empty() || name == "lo") continue;
        std::istringstream words(line.substr(colon + 1));
        const std::vector<std::uint64_t> n = Numbers(words);
        // Eight receive counters, then the transmit ones, bytes first.
        if (n.size() < 9) continue;
        traffic[name] = {n[0], n[8]};
    }
    if (!header) return std::nullopt;
    return traffic;
}

bool IsWholeDisk(const std::string& name) {
    // Built once, at the first call. regex_match needs the whole name to fit, so "sda" and
    // "nvme0n1" stay while "sda1" and "nvme0n1p1" are left out.
    static const std::regex leftOut(
        "(loop|ram|zram|dm-|md|sr|fd|nbd)[0-9].*"   // virtual, stacked or optical
        "|(sd|vd|xvd|hd)[a-z]+[0-9]+"               // partitions of SCSI, virtio, Xen, IDE disks
        "|(nvme[0-9]+n[0-9]+|mmcblk[0-9]+)p[0-9]+"  // partitions of NVMe and MMC
        "|mmcblk[0-9]+(boot|rpmb)[0-9]*");
    return !std::regex_match(name, leftOut);
}

std::optional<TTrafficByName> ParseDiskStats(const std::string& text) {
    TTrafficByName traffic;
    std::istringstream lines(text);
    std::string line;
    bool any = false;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string major, minor, name;
        if (!(words >> major >> minor >> name)) continue;
        const std::vector<std::uint64_t> n = Numbers(words);
        // reads, reads merged, sectors read, ms reading, writes, writes
        // merged, sectors written, ...
        if (n.size() < 7) continue;
        any = true;
        if (IsWholeDisk(name)) traffic[name] = {n[2], n[6]};
    }
    // Lines of left-out devices set any too, so a machine with loop devices alone gives an empty
    // map and not an error, as does an empty text.
    if (!any && !text.empty()) return std::nullopt;
    return traffic;
}

std::optional<double> ParseLoadAvg(const std::string& text) {
    std::istringstream words(text);
    std::string first;
    if (!(words >> first)) return std::nullopt;
    char* end = nullptr;
    const double load = std::strtod(first.c_str(), &end);
    if (end == first.c_str() || *end != '\0' || load < 0) return std::nullopt;
    return load;
}

std::uint64_t CounterDelta(std::uint64_t before, std::uint64_t after) {
    if (after >= before) return after - before;
    constexpr std::uint64_t wrap32 = std::uint64_t{1} << 32;
    // From 4294967290 to 10 the counter moved 10 + 4294967296 - 4294967290 = 16. From 5000000000
    // to 10 it cannot have been 32 bits wide, so the result is 10.
    if (before < wrap32) return after + wrap32 - before;
    return after;
}

}  // namespace sysmon

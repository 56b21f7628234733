/*
 * Checks the parsers that turn the text of /proc files into counters, and the arithmetic that
 * turns two sets of counters into a share or a delta. The parsers take text, not paths, so the
 * tests feed them recorded fixtures or short literals. Results that may be absent are tested for
 * presence before they are used, and malformed input has to give an absent result instead of a
 * zero.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "examples/sysmon/ProcReaders.h"
#include "tests/support/TestSupport.h"

namespace corvane_test {
namespace {

using namespace sysmon;

// ReadFile gives an empty string for a missing file, so the check here names the fixture before a
// parser fails on it. It is an EXPECT because an ASSERT cannot be used in a function that returns
// a value.
std::string Fixture(const std::string& name) {
    const std::string text = ReadFile(std::string(SYSMON_FIXTURES) + "/" + name);
    EXPECT_FALSE(text.empty()) << "fixture " << name;
    return text;
}

TEST(ProcStat, ReadsAllProcessorsAndEveryCoreOfAFifteenCoreMachine) {
    const TStat stat = ParseStat(Fixture("machine1/stat"));
    ASSERT_TRUE(stat.All);
    // cpu  915008 0 198753 1264826 13090 0 4572 207 0 0
    EXPECT_EQ(stat.All->Total, 915008u + 198753u + 1264826u + 13090u + 4572u + 207u);
    // Waiting for I/O, the fifth figure, counts as idle time: 1264826 + 13090 = 1277916.
    EXPECT_EQ(stat.All->Idle, 1264826u + 13090u);
    ASSERT_EQ(stat.Cores.size(), 15u);
    EXPECT_EQ(stat.Cores.begin()->first, 0);
    EXPECT_EQ(stat.Cores.rbegin()->first, 14);
    // cpu1 57093 0 16059 85598 881 0 371 17 0 0
    EXPECT_EQ(stat.Cores.at(1).Total, 57093u + 16059u + 85598u + 881u + 371u + 17u);
    EXPECT_EQ(stat.Cores.at(1).Idle, 85598u + 881u);
}

// Both counters grow from boot, so the share comes from their differences: the total rises by 1502
// and idle by 819, which leaves 683 busy ticks, about 45.5 percent.
TEST(ProcStat, BusyShareBetweenTwoRealLooks) {
    const TStat before = ParseStat(Fixture("machine1/stat"));
    const TStat after = ParseStat(Fixture("machine2/stat"));
    // Totals 2396456 -> 2397958, idle 1277916 -> 1278735.
    EXPECT_NEAR(*BusyPercent(*before.All, *after.All), 100.0 * (1502 - 819) / 1502, 1e-9);
}

// Both looks have four cores, so comparing the sizes would not show the change. Cores are matched
// by number, not by position: without core 2, core 3 must still be compared with core 3.
TEST(ProcStat, HotPluggedCoresCountOnlyWhenOnlineAtBothLooks) {
    const TStat before = ParseStat(Fixture("odd/stat-hotplug-before"));
    const TStat after = ParseStat(Fixture("odd/stat-hotplug-after"));
    ASSERT_EQ(before.Cores.size(), 4u);
    ASSERT_EQ(after.Cores.size(), 4u);
    EXPECT_FALSE(after.Cores.count(2)) << "core 2 went offline";
    EXPECT_TRUE(after.Cores.count(4)) << "core 4 came online";
    EXPECT_DOUBLE_EQ(*BusyPercent(before.Cores.at(0), after.Cores.at(0)), 50.0);
    EXPECT_DOUBLE_EQ(*BusyPercent(before.Cores.at(1), after.Cores.at(1)), 100.0);
    EXPECT_DOUBLE_EQ(*BusyPercent(before.Cores.at(3), after.Cores.at(3)), 0.0);
    EXPECT_DOUBLE_EQ(*BusyPercent(*before.All, *after.All), 50.0);
}

// The braces hold idle first, then total. From {100, 400} to {300, 500} idle grows by 200 while
// the total grows by 100, which would work out as -100 percent busy; an absent result keeps such a
// figure off the display.
TEST(ProcStat, BusyShareNeedsTimeToPassAndCountersThatRise) {
    const TCpuTimes a{100, 400};
    EXPECT_FALSE(BusyPercent(a, a)) << "no time passed";
    EXPECT_FALSE(BusyPercent({100, 400}, {50, 500})) << "idle went back";
    EXPECT_FALSE(BusyPercent({100, 400}, {90, 300})) << "the core started again";
    EXPECT_FALSE(BusyPercent({100, 400}, {300, 500})) << "more idle than time";
}

// With four figures there is no I/O wait to add, so idle is the fourth figure alone and the
// missing ones must not make the line invalid.
TEST(ProcStat, AnOldKernelsFourFieldsAreEnough) {
    const TStat stat = ParseStat(Fixture("odd/stat-old-kernel"));
    ASSERT_TRUE(stat.All);
    EXPECT_EQ(stat.All->Total, 1000u);
    EXPECT_EQ(stat.All->Idle, 850u);
    EXPECT_EQ(stat.Cores.size(), 1u);
}

TEST(ProcStat, LinesThatAreNotProcessorLinesAreLeftOut) {
    // "cpu0 1 2" has a valid name but too few figures, while "cpufreq" and "cpux" start with "cpu"
    // without a core number after it. None of them may become a core or disturb the total line.
    const TStat stat = ParseStat("cpu 1 2 3 4\ncpufreq 9 9 9 9\ncpu0 1 2\ncpux 1 2 3 4\nintr 5 6\n");
    ASSERT_TRUE(stat.All);
    EXPECT_TRUE(stat.Cores.empty());
    EXPECT_FALSE(ParseStat("intr 1 2 3\n").All);
}

// 2800724 of 24680644 kB are in use, about 11.3 percent. A swap total of 0 must give 0 percent and
// not a division by zero.
TEST(ProcMemInfo, UsedMemoryIsWhatIsNotAvailableOnARealMachineWithoutSwap) {
    const std::optional<TMemory> memory = ParseMemInfo(Fixture("machine1/meminfo"));
    ASSERT_TRUE(memory);
    // MemTotal 24680644 kB, MemAvailable 21879920 kB, SwapTotal 0.
    EXPECT_NEAR(memory->UsedPercent, 100.0 * (24680644.0 - 21879920.0) / 24680644.0, 1e-9);
    EXPECT_EQ(memory->SwapUsedPercent, 0.0);
}

TEST(ProcMemInfo, AnOldKernelWithoutMemAvailableCountsFreeBuffersAndCached) {
    const std::optional<TMemory> memory = ParseMemInfo(Fixture("odd/meminfo-old-kernel"));
    ASSERT_TRUE(memory);
    // The three sums add up to 400000 kB that can be had, which leaves 600000 of 1000000 in use.
    EXPECT_DOUBLE_EQ(memory->UsedPercent, 60.0);  // 1000000 - 200000 - 50000 - 150000
    EXPECT_DOUBLE_EQ(memory->SwapUsedPercent, 25.0);
}

// A zero total cannot be divided by, and a total alone does not tell how much of it is free, so
// both count as no result.
TEST(ProcMemInfo, WithoutATotalThereIsNothingToShow) {
    EXPECT_FALSE(ParseMemInfo(""));
    EXPECT_FALSE(ParseMemInfo("MemFree: 10 kB\n"));
    EXPECT_FALSE(ParseMemInfo("MemTotal: 0 kB\nMemFree: 0 kB\n"));
    EXPECT_FALSE(ParseMemInfo("MemTotal: 100 kB\n"));
}

TEST(ProcNetDev, EveryInterfaceButLoFromARealMachine) {
    const std::optional<TTrafficByName> traffic = ParseNetDev(Fixture("machine1/net/dev"));
    ASSERT_TRUE(traffic);
    EXPECT_FALSE(traffic->count("lo"));
    ASSERT_TRUE(traffic->count("eth0"));
    // In is the first figure after the colon, the bytes received, and Out the ninth, the bytes
    // sent.
    EXPECT_EQ(traffic->at("eth0").In, 77472883u);
    EXPECT_EQ(traffic->at("eth0").Out, 79997u);
    EXPECT_TRUE(traffic->count("ifb0"));
}

TEST(ProcNetDev, NamesWithSuffixesAndCountersGluedToTheColon) {
    const std::optional<TTrafficByName> traffic = ParseNetDev(Fixture("odd/net-dev"));
    ASSERT_TRUE(traffic);
    ASSERT_EQ(traffic->size(), 4u);
    EXPECT_EQ(traffic->at("eth0.100").In, 1000u);
    EXPECT_EQ(traffic->at("eth0.100").Out, 2000u);
    EXPECT_EQ(traffic->at("veth3f2a1b0").Out, 400u);
    // These are 2 to the power of 32 and of 33; a parser that kept 32 bits would give 0 for both.
    EXPECT_EQ(traffic->at("enp0s31f6").In, 4294967296u);
    EXPECT_EQ(traffic->at("enp0s31f6").Out, 8589934592u);
}

TEST(ProcNetDev, ATextWithoutTheHeaderIsNotTheFile) {
    // The line itself is well formed, so it is the missing header that makes the parser refuse the
    // text.
    EXPECT_FALSE(ParseNetDev("eth0: 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n"));
    EXPECT_FALSE(ParseNetDev(""));
}

TEST(ProcDiskStats, WholeDisksOnlyFromARealMachine) {
    const std::optional<TTrafficByName> disks = ParseDiskStats(Fixture("machine1/diskstats"));
    ASSERT_TRUE(disks);
    ASSERT_EQ(disks->size(), 1u) << "loop and zram devices are left out";
    // The figures are sectors as the kernel counts them; turning them into bytes is left to the
    // sampler.
    EXPECT_EQ(disks->at("vda").In, 27116602u);
    EXPECT_EQ(disks->at("vda").Out, 66247648u);
}

TEST(ProcDiskStats, PartitionsAndStackedVirtualAndOpticalDevicesAreLeftOut) {
    const std::optional<TTrafficByName> disks = ParseDiskStats(Fixture("odd/diskstats"));
    ASSERT_TRUE(disks);
    // One string holds the whole set of names, so a device too many or too few shows at once. The
    // comparison relies on the map giving its names in sorted order.
    std::string names;
    for (const auto& [name, traffic] : *disks) names += name + " ";
    EXPECT_EQ(names, "mmcblk0 nvme0n1 sda ");
    EXPECT_EQ(disks->at("mmcblk0").In, 80u) << "an old kernel's 11 fields are enough";
    EXPECT_EQ(disks->at("nvme0n1").Out, 6000u);
}

// A digit at the end does not settle it: sda1 is a partition, but nvme0n1 and mmcblk1 are whole
// disks whose partitions add "p" and a number.
TEST(ProcDiskStats, WholeDiskNames) {
    const struct {
        const char* Name;
        bool Whole;
    } cases[] = {
        {"sda", true},        {"sdab", true},         {"sda1", false},   {"vdb", true},         {"vdb3", false},
        {"xvda", true},       {"xvda1", false},       {"nvme0n1", true}, {"nvme1n2p10", false}, {"mmcblk1", true},
        {"mmcblk1p2", false}, {"mmcblk0rpmb", false}, {"dm-3", false},   {"md127", false},      {"loop12", false},
        {"zram0", false},     {"ram15", false},       {"sr0", false},    {"nbd0", false},       {"hdc", true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsWholeDisk(c.Name), c.Whole) << c.Name;
}

TEST(ProcLoadAvg, TheFirstFigureOfARealFile) {
    EXPECT_DOUBLE_EQ(*ParseLoadAvg(Fixture("machine1/loadavg")), 7.31);
    EXPECT_FALSE(ParseLoadAvg(""));
    EXPECT_FALSE(ParseLoadAvg("high 1 2"));
    // This parses as a number, but a load cannot be below zero.
    EXPECT_FALSE(ParseLoadAvg("-1 0 0"));
}

// A counter that fell from a value within 32 bits is taken as wrapped: 4294967000 to 200 is 296 up
// to the wrap plus 200, so 496. One that fell from above that range cannot be a 32-bit counter, so
// it restarted and its new value is the delta.
TEST(Counters, DeltasAcrossWrapsAndRestarts) {
    const struct {
        std::uint64_t Before, After, Delta;
        const char* What;
    } cases[] = {
        {100, 350, 250, "a counter that rose"},
        {4294967000u, 200, 496, "a 32-bit counter that wrapped"},
        {4294967295u, 0, 1, "a 32-bit counter at its last value"},
        {8589934592u, 1000, 1000, "a 64-bit counter that started again"},
        {7, 7, 0, "nothing moved"},
    };
    for (const auto& c : cases) EXPECT_EQ(CounterDelta(c.Before, c.After), c.Delta) << c.What;
}

}  // namespace
}  // namespace corvane_test

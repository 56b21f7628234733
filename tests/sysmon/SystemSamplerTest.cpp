/*
 * Drives the sampler look by look over a temporary directory laid out like /proc. A test writes
 * files, calls Sample with the seconds since the previous look, replaces the files and calls it
 * again. One sampler must serve the whole sequence, because loads and rates come from the counters
 * it kept from the look before. After a look, Problem tells for each source whether its file could
 * be read and understood.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "examples/sysmon/SystemSampler.h"
#include "tests/support/TestSupport.h"

namespace corvane_test {
namespace {

using namespace sysmon;
namespace fs = std::filesystem;

// A directory standing in for /proc, filled from the fixtures look by look.
class SystemSampler : public ::testing::Test {
protected:
    void SetUp() override {
        // Process ID and test name together keep tests that run at the same time apart; the
        // directory is emptied first in case an earlier run left one behind.
        root = fs::temp_directory_path() / ("sysmon-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        // Writing a file does not create its directory, so "net" must exist before net/dev is put
        // there.
        fs::create_directories(root / "net");
    }
    void TearDown() override { fs::remove_all(root); }

    // Writing replaces the file's old contents, so putting the same file again is how a test moves
    // on to the next look.
    void Put(const std::string& file, const std::string& fixture) {
        WriteFile((root / file).string(), ReadFile(std::string(SYSMON_FIXTURES) + "/" + fixture));
    }
    void PutText(const std::string& file, const std::string& text) { WriteFile((root / file).string(), text); }
    void PutMachine(const std::string& look) {
        for (const char* file : {"stat", "meminfo", "diskstats", "loadavg", "net/dev"}) Put(file, look + "/" + file);
    }
    // A map would silently keep one of two readings with the same ID, so duplicates are checked
    // before they are stored.
    static std::map<int, double> ById(const std::vector<TReading>& readings) {
        std::map<int, double> values;
        for (const TReading& reading : readings) {
            EXPECT_FALSE(values.count(reading.ID)) << "item " << reading.ID << " given twice";
            values[reading.ID] = reading.Value;
        }
        return values;
    }

    fs::path root;
};

TEST_F(SystemSampler, TheFirstLookGivesWhatNeedsNoSecondOne) {
    PutMachine("machine1");
    TSystemSampler sampler(root.string());
    const std::map<int, double> values = ById(sampler.Sample(0.0));
    // Memory, swap and load stand on their own. Processor, network and disk values need a
    // difference and are left out, not given as 0.
    EXPECT_EQ(values.size(), 3u);
    EXPECT_NEAR(values.at(siMemory), 100.0 * (24680644.0 - 21879920.0) / 24680644.0, 1e-9);
    EXPECT_EQ(values.at(siSwap), 0.0);
    EXPECT_DOUBLE_EQ(values.at(siLoad), 7.31);
    // The cores are known from the first look although they have no values yet, so cells for them
    // can be made at once.
    EXPECT_EQ(sampler.Cores().size(), 15u);
    for (int s = 0; s < SourceCount; ++s) EXPECT_EQ(sampler.Problem(static_cast<TSource>(s)), "");
}

TEST_F(SystemSampler, TheSecondLookGivesLoadsAndRatesOfTwoRealLooks) {
    PutMachine("machine1");
    TSystemSampler sampler(root.string());
    sampler.Sample(0.0);
    PutMachine("machine2");
    // Two seconds is what the rates below are divided by; the processor shares do not use it, as
    // they compare ticks with ticks.
    const std::map<int, double> values = ById(sampler.Sample(2.0));
    EXPECT_NEAR(values.at(siCpu), 100.0 * (1502 - 819) / 1502, 1e-9);
    // Core 0 works out by hand: its total goes from 159887 to 159987, and idle with I/O wait rises
    // by 74 + 5 = 79, so 21 of 100 ticks were busy.
    for (int core = 0; core < 15; ++core) {
        ASSERT_TRUE(values.count(siCoreBase + core)) << "core " << core;
        EXPECT_GE(values.at(siCoreBase + core), 0.0);
        EXPECT_LE(values.at(siCoreBase + core), 100.0);
    }
    // cpu0 61408 0 11878 84823 1225 0 543 10 -> 61413 0 11894 84897 1230 0 543 10
    EXPECT_NEAR(values.at(siCoreBase + 0), 100.0 * (100 - 79) / 100, 1e-9);
    // vda: 40 sectors read and 23848 written, 512 bytes each, in 2 s.
    EXPECT_DOUBLE_EQ(values.at(siDiskRead), 40 * 512.0 / 1024 / 2);
    // Rates are in units of 1024 bytes per second: 23848 sectors are 11924 such units, or 5962 a
    // second, and the 40 sectors read give 10.
    EXPECT_DOUBLE_EQ(values.at(siDiskWrite), 23848 * 512.0 / 1024 / 2);
    // An interface seen at both looks without traffic gives a real 0, unlike the first look, where
    // the value is absent.
    EXPECT_EQ(values.at(siNetIn), 0.0) << "eth0 was idle between the looks";
    EXPECT_EQ(values.at(siNetOut), 0.0);
    EXPECT_DOUBLE_EQ(values.at(siLoad),
                     ParseLoadAvg(ReadFile(std::string(SYSMON_FIXTURES) + "/machine2/loadavg")).value());
}

TEST_F(SystemSampler, NetworkRatesSurviveAWrapAndInterfacesThatComeAndGo) {
    const std::string header =
        "Inter-|   Receive                                                |  Transmit\n"
        " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs drop fifo colls "
        "carrier compressed\n";
    // The received counter of eth0 starts 296 below the 32-bit limit, so its next value is lower
    // although traffic went on.
    PutText("net/dev", header +
                           "    lo: 100 1 0 0 0 0 0 0 100 1 0 0 0 0 0 0\n"
                           "  eth0: 4294967000 1 0 0 0 0 0 0 1000 1 0 0 0 0 0 0\n"
                           "wlan0.2: 5000 1 0 0 0 0 0 0 6000 1 0 0 0 0 0 0\n");
    TSystemSampler sampler(root.string());
    sampler.Sample(0.0);
    // Counted from zero, usb0 alone would add about 1519 to each rate, so an interface without an
    // earlier look must wait for its next one.
    PutText("net/dev", header +
                           "    lo: 900000 1 0 0 0 0 0 0 900000 1 0 0 0 0 0 0\n"
                           "  eth0: 1048 1 0 0 0 0 0 0 3048 1 0 0 0 0 0 0\n"
                           "  usb0: 777777 1 0 0 0 0 0 0 777777 1 0 0 0 0 0 0\n");
    // Half a second passed, so the rates are twice the amounts: 1344 bytes received give 2.625 and
    // 2048 sent give 4.
    const std::map<int, double> values = ById(sampler.Sample(0.5));
    // eth0 received 296 + 1048 bytes across its 32-bit wrap and sent 2048;
    // wlan0.2 went, usb0 came: neither counts this time; lo never does.
    EXPECT_DOUBLE_EQ(values.at(siNetIn), (296 + 1048) / 1024.0 / 0.5);
    EXPECT_DOUBLE_EQ(values.at(siNetOut), 2048 / 1024.0 / 0.5);
}

TEST_F(SystemSampler, MissingFilesGiveNoValuesAndAProblemNamingTheFile) {
    Put("meminfo", "machine1/meminfo");
    TSystemSampler sampler(root.string());
    // The second round shows that sources missing at both looks still give nothing once time has
    // passed, when rates could be expected.
    for (double elapsed : {0.0, 1.0}) {
        const std::map<int, double> values = ById(sampler.Sample(elapsed));
        EXPECT_EQ(values.size(), 2u);
        EXPECT_TRUE(values.count(siMemory));
        EXPECT_TRUE(values.count(siSwap));
    }
    EXPECT_TRUE(sampler.Cores().empty());
    EXPECT_EQ(sampler.Problem(srMemInfo), "");
    // The message has the full path and the system's own reason, so the user can tell which file
    // failed and why.
    for (TSource source : {srStat, srNetDev, srDiskStats, srLoadAvg})
        EXPECT_EQ(sampler.Problem(source),
                  (root / SourceFile(source)).string() + " cannot be read: No such file or directory");

    // A file that comes back reads again.
    Put("loadavg", "machine1/loadavg");
    // Load needs no earlier look, so its value is back at the first look that can read the file,
    // and that look also clears the problem.
    EXPECT_TRUE(ById(sampler.Sample(1.0)).count(siLoad));
    EXPECT_EQ(sampler.Problem(srLoadAvg), "");
}

// These files can be opened but not understood, which must read differently from a file that is
// missing. Each source fails by itself, and none may pass off a 0 as a value.
TEST_F(SystemSampler, FilesThatMakeNoSenseSaySo) {
    PutText("stat", "intr 1 2 3\n");
    PutText("meminfo", "nothing here\n");
    PutText("loadavg", "high\n");
    PutText("net/dev", "garbage\n");
    PutText("diskstats", "not a disk line\n");
    TSystemSampler sampler(root.string());
    EXPECT_TRUE(sampler.Sample(0.0).empty());
    // A second look must not find counters to compare with, as the first one had none to keep.
    EXPECT_TRUE(sampler.Sample(1.0).empty());
    EXPECT_EQ(sampler.Problem(srStat), root.string() + "/stat has no line for all processors");
    EXPECT_EQ(sampler.Problem(srLoadAvg), root.string() + "/loadavg is not in the expected format");
    EXPECT_EQ(sampler.Problem(srNetDev), root.string() + "/net/dev is not in the expected format");
    EXPECT_EQ(sampler.Problem(srDiskStats), root.string() + "/diskstats is not in the expected format");
    // The wording for meminfo is left open here; it just has to say something.
    EXPECT_FALSE(sampler.Problem(srMemInfo).empty());
}

}  // namespace
}  // namespace corvane_test

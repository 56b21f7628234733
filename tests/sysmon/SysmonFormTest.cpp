/*
 * Runs the sysmon form against the machine's real /proc and against a directory that holds only
 * meminfo. The expected values come from small readers here, so a mistake in the program's own
 * parsing cannot hide itself. The fixture sets the global SysmonOptions before a test makes its
 * form, and the tests then look at the form's data, its area and the settings file it leaves when
 * deleted.
 */
#include <gtest/gtest.h>
#include <QtTest/QTest>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "examples/sysmon/SysmonForm.h"
#include "tests/support/TestSupport.h"
#include "vcl/core/SysUtils.h"

namespace corvane_test {
namespace {

using namespace sysmon;
namespace fs = std::filesystem;

// /proc as the test reads it itself, without the program's readers.
double MemoryUsedPercentNow() {
    std::ifstream file("/proc/meminfo");
    std::string key;
    double value = 0, total = 0, available = 0;
    std::string unit;
    // Each pass takes a key and its number, and getline drops the rest of the line, such as the
    // unit. The loop ends at the first line that does not fit this pattern.
    while (file >> key >> value) {
        if (key == "MemTotal:") total = value;
        if (key == "MemAvailable:") available = value;
        std::getline(file, unit);
    }
    // With a total of 16000 and 4000 available this gives 75.
    return 100.0 * (total - available) / total;
}

double LoadAverageNow() {
    std::ifstream file("/proc/loadavg");
    // Stays -1 if the file cannot be opened; otherwise the first figure, the one-minute average,
    // replaces it.
    double load = -1;
    file >> load;
    return load;
}

int OnlineCoresNow() {
    std::ifstream file("/proc/stat");
    std::string line;
    int cores = 0;
    // The digit after "cpu" tells a core's line ("cpu0") from the line that sums all cores ("cpu
    // ").
    while (std::getline(file, line))
        if (line.size() > 3 && line.compare(0, 3, "cpu") == 0 && std::isdigit(static_cast<unsigned char>(line[3])))
            ++cores;
    return cores;
}

// Returns the cell IDs row by row, so that two layouts can be compared with ==.
std::vector<std::vector<Integer>> Layout(TCorvane* area) {
    std::vector<std::vector<Integer>> rows;
    for (Integer r = 0; r < area->RowCount(); ++r) {
        rows.emplace_back();
        for (Integer c = 0; c < area->Rows(r)->CellCount(); ++c) rows.back().push_back(area->Rows(r)->Cells(c)->ID());
    }
    return rows;
}

class SysmonForm : public ::testing::Test {
protected:
    void SetUp() override {
        RemoveOwnSettingsFile();
        SysmonOptions = TSysmonOptions{};
        // A short interval brings several samples within a test's waiting time.
        SysmonOptions.IntervalSeconds = 0.1;
    }
    void TearDown() override {
        // The form goes first, because deleting it writes the settings file; removed earlier, the
        // file would come back and reach the next test. A test that has deleted its form itself
        // must leave a null or a new form here.
        delete form;
        DrainEvents();
        RemoveOwnSettingsFile();
        SysmonOptions = TSysmonOptions{};
    }
    // Lets the worker take a few looks while the GUI thread applies them.
    void RunFor(int milliseconds) { QTest::qWait(milliseconds); }

    TfrmSysmon* form = nullptr;
};

TEST_F(SysmonForm, FeedsThisMachinesValuesFromItsWorkerThread) {
    form = new TfrmSysmon(nullptr);
    form->Show();
    TValueData* data = form->Data();
    // Every history holds the no-sample marker -1 now, so an entry of 0 or
    // more is a sample the worker gave.
    data->Clear();
    const std::vector<Integer> fed = {siCpu,      siMemory,    siSwap, siNetIn,   siNetOut,
                                      siDiskRead, siDiskWrite, siLoad, siCoreBase};
    // New samples enter at the end of the history and push older ones down, so a value in the last
    // entry but one means two samples since Clear.
    auto twoLooksEach = [&] {
        for (Integer id : fed)
            if (data->GetItem(id).History[HistoryLength - 2] < 0) return false;
        return true;
    };
    // Waits at most 200 x 50 ms, ten seconds, and stops as soon as the samples are there.
    for (int wait = 0; wait < 200 && !twoLooksEach(); ++wait) RunFor(50);
    for (Integer id : fed) EXPECT_GE(data->GetItem(id).History[HistoryLength - 2], 0.0) << "item " << id;
    for (TSource source : {srStat, srMemInfo, srNetDev, srDiskStats, srLoadAvg})
        EXPECT_EQ(form->Problem(source), "") << SourceFile(source);

    // The form's sample and the test's reading are taken at different moments, hence the
    // tolerances.
    EXPECT_NEAR(data->GetItem(siMemory).Value, MemoryUsedPercentNow(), 5.0);
    EXPECT_NEAR(data->GetItem(siLoad).Value, LoadAverageNow(), 2.0);
    // Eight fixed items plus one for each core.
    EXPECT_EQ(data->CountItems(), 8 + OnlineCoresNow());
    for (Integer index = 1; index <= data->CountItems(); ++index) {
        const TValueItem item = data->GetItem(data->IndexToID(index));
        SCOPED_TRACE(item.Caption);
        EXPECT_GE(item.Value, 0.0);
        // The upper limit is checked just for items on a scale of 100; others may exceed their
        // Maximum.
        if (item.Maximum == 100) {
            EXPECT_LE(item.Value, 100.0);
        }
    }
}

TEST_F(SysmonForm, FirstStartLaysOutOneAreaAndTheNextStartTakesTheUsersLayout) {
    form = new TfrmSysmon(nullptr);
    const int cores = static_cast<int>(form->Data()->CountItems()) - 8;
    std::vector<std::vector<Integer>> expected = {{siCpu, siLoad, siMemory, siSwap},
                                                  {siNetIn, siNetOut, siDiskRead, siDiskWrite}};
    // Cores fill rows of eight: ten cores give one row of 8 and one of 2.
    for (int i = 0; i < cores; ++i) {
        if (i % 8 == 0) expected.emplace_back();
        expected.back().push_back(siCoreBase + i);
    }
    EXPECT_EQ(Layout(form->Area()), expected);

    // The user adds cells and changes a scale.
    form->Area()->AddCellAt(1, siSwap);
    // Both added items already have a cell in the other row, so the saved layout must also keep an
    // ID that appears twice.
    form->Area()->AddCellAt(0, siDiskRead);
    TValueItem load = form->Data()->GetItem(siLoad);
    load.Maximum = 64;
    form->Data()->SetItem(siLoad, load);
    const std::vector<std::vector<Integer>> chosen = Layout(form->Area());
    // The first form has to be gone before the second is made, since its deletion saves the layout
    // and scale that the second one loads.
    delete form;
    form = new TfrmSysmon(nullptr);
    EXPECT_EQ(Layout(form->Area()), chosen);
    EXPECT_EQ(form->Data()->GetItem(siLoad).Maximum, 64);
}

TEST_F(SysmonForm, MissingFilesGiveEmptyCellsAndTheRestGoesOn) {
    // The process ID keeps test runs going on at the same time out of each other's directory.
    const fs::path root = fs::temp_directory_path() / ("sysmon-missing-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    WriteFile((root / "meminfo").string(), ReadFile("/proc/meminfo"));
    // Set before the form is made, so that its worker reads from this directory from the start.
    SysmonOptions.ProcRoot = root.string();
    form = new TfrmSysmon(nullptr);
    form->Show();
    // About four looks at the interval of 0.1 seconds.
    RunFor(400);
    TValueData* data = form->Data();
    EXPECT_EQ(data->CountItems(), 8) << "no cores without a stat file";
    EXPECT_NE(form->Problem(srStat).find("/stat cannot be read"), std::string::npos);
    // Memory and swap are not in this list, as both come from meminfo, which is present.
    for (Integer id : {siCpu, siNetIn, siNetOut, siDiskRead, siDiskWrite, siLoad}) {
        const TValueItem item = data->GetItem(id);
        SCOPED_TRACE(item.Caption);
        EXPECT_EQ(item.DisplayFormat, "") << "no digits";
        EXPECT_TRUE(item.Options == TValueOptions{}) << "no bar, no graph";
        EXPECT_NE(item.Hint.find("cannot be read"), std::string::npos) << "the hint says why";
    }
    EXPECT_NEAR(data->GetItem(siMemory).Value, MemoryUsedPercentNow(), 5.0);
    EXPECT_TRUE(data->GetItem(siMemory).Options.Contains(voBar));

    // What was chosen for the unreadable items is what the file keeps.
    delete form;
    // TearDown deletes this pointer again, which does nothing once it is null.
    form = nullptr;
    const std::string settings = ReadFile(ChangeFileExt(ExecutablePath(), ".ini"));
    EXPECT_NE(settings.find("Options1=0 100 25 11111101"), std::string::npos) << settings;
    fs::remove_all(root);
}

}  // namespace
}  // namespace corvane_test

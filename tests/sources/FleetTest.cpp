// CorvaneFleet's form against a real Prometheus scraping two node_exporters
// and the tests' exporter of made-up machines.
#include <gtest/gtest.h>

#include "examples/fleet/FleetForm.h"
#include "tests/sources/ServerSupport.h"
#include "tests/support/TestSupport.h"
#include "vcl/core/SysUtils.h"
#include "vcl/files/IniFiles.h"

namespace corvane_test {
namespace {

using namespace fleet;

// Runs the fleet form against one live Prometheus that the whole suite shares, and checks the
// parsing of its command line. Each form test sets FleetOptions before it creates a form, waits
// until the machines' rows and values have arrived, and then compares rows, item IDs, hints and
// the saved settings. Machines are looked up by name: RowOf gives the row, MachineNumber the
// number that FleetItemID combines with a column to find the item. Deleting a form writes its
// settings file, so that file is cleared before and after each test.
constexpr int MadeUpMachines = 5;

class FleetForm : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = new TPrometheus;
        ASSERT_TRUE(server->Start(MadeUpMachines, "nodes")) << server->Log();
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        // A file left by an earlier run would bring its machines and layout back, and numbers and
        // rows would not start fresh.
        RemoveOwnSettingsFile();
        // The options have to be in place before a test constructs its form.
        FleetOptions.URL = server->URL();
        FleetOptions.IntervalMs = 300;
    }
    void TearDown() override {
        // The form goes first because deleting it writes the settings file; removed earlier, the
        // file would be there again for the next test. A test that has already deleted its form
        // leaves null here, which delete accepts.
        delete form;
        form = nullptr;
        DrainEvents();
        RemoveOwnSettingsFile();
    }
    bool WaitFor(const std::function<bool()>& condition, int seconds = 30) {
        return WaitUntil(condition, std::chrono::seconds(seconds));
    }
    std::string Node(int i) const { return "127.0.0.1:" + std::to_string(server->NodePorts[static_cast<size_t>(i)]); }
    // Every machine has its row and a value in each cell.
    bool AllMachinesShown() {
        // The names must equal the instance labels the form shows: address and port for the two
        // nodes, machine-000 to machine-004 for the others. The fixed "00" gives three digits up
        // to ten machines.
        std::vector<std::string> machines{Node(0), Node(1)};
        for (int i = 0; i < MadeUpMachines; ++i) machines.push_back("machine-00" + std::to_string(i));
        for (const std::string& m : machines) {
            // A negative row means that the machine has not reported yet, so its number is not
            // asked for.
            if (form->RowOf(m) < 0) return false;
            const int n = form->MachineNumber(m);
            for (int c = 0; c < ColumnCount; ++c) {
                const TValueItem item = form->Data()->GetItem(FleetItemID(c, n));
                // The newest sample is the last history entry. An empty display format marks an
                // item without a current value, and a negative last entry counts as no sample.
                if (item.ID < 0 || item.DisplayFormat.empty() || item.History[HistoryLength - 1] < 0) return false;
            }
        }
        return true;
    }

    // Lists the items that still lack a value, with their hints, to explain a timeout. It is
    // streamed into an assertion, so it runs when that assertion fails.
    std::string Missing() {
        std::string text;
        for (const TValueItem& item : form->Data()->Items())
            if (item.DisplayFormat.empty() || item.History[HistoryLength - 1] < 0)
                text += "\n" + std::to_string(item.ID) + " " + item.Caption + ": " + item.Hint + " / " +
                        std::to_string(item.History[HistoryLength - 1]);
        return text;
    }

    static TPrometheus* server;
    TfrmFleet* form = nullptr;
};

TPrometheus* FleetForm::server = nullptr;

TEST_F(FleetForm, EveryMachineGetsARowOfSixCellsAsItReports) {
    form = new TfrmFleet(nullptr);
    ASSERT_TRUE(WaitFor([&] { return AllMachinesShown(); })) << form->Source()->StateReason() << Missing();
    // Five made-up machines and two nodes make seven rows.
    EXPECT_EQ(form->Area()->RowCount(), MadeUpMachines + 2);
    const int row = form->RowOf("machine-002");
    ASSERT_GE(row, 0);
    EXPECT_EQ(form->Area()->Rows(row)->CellCount(), ColumnCount);
    const int n = form->MachineNumber("machine-002");
    for (int c = 0; c < ColumnCount; ++c) EXPECT_EQ(form->Area()->Rows(row)->Cells(c)->ID(), FleetItemID(c, n));
    EXPECT_EQ(form->Data()->GetItem(FleetItemID(0, n)).Caption, "machine-002 CPU %");
    // The made-up machines' memory use is between 30 and 68 %, their load
    // at most 4.4.
    EXPECT_TRUE(WaitFor([&] {
        const double memory = form->Data()->GetItem(FleetItemID(1, n)).Value;
        const double load = form->Data()->GetItem(FleetItemID(5, n)).Value;
        return memory > 29 && memory < 69 && load >= 0 && load <= 4.5;
    }));
}

TEST_F(FleetForm, AMachineThatStopsShowsAsDownAndTheLayoutComesBackNextStart) {
    form = new TfrmFleet(nullptr);
    ASSERT_TRUE(WaitFor([&] { return AllMachinesShown(); })) << form->Source()->StateReason();
    // Number and row are noted while the node is up, to be compared with those of the second form.
    const int node1 = form->MachineNumber(Node(1));
    const int row = form->RowOf(Node(1));

    // Prometheus ends a target's series at its first failed scrape: the
    // instant ones (memory, load) go at once, the rates over a minute later.
    // Each metric is a query of its own, evaluated at its own moment, so
    // the two may go in different rounds.
    server->StopNode(1);
    // Both cells must be empty in the same check; waiting for one alone could end a round too
    // early for the other.
    ASSERT_TRUE(WaitFor([&] {
        return form->Data()->GetItem(FleetItemID(1, node1)).DisplayFormat.empty() &&
               form->Data()->GetItem(FleetItemID(5, node1)).DisplayFormat.empty();
    }));
    EXPECT_NE(form->Data()->GetItem(FleetItemID(1, node1)).Hint.find("stale"), std::string::npos);
    EXPECT_FALSE(form->Data()->GetItem(FleetItemID(1, form->MachineNumber(Node(0)))).DisplayFormat.empty())
        << "the other machines go on";

    // Deleting the form is what saves the settings, so the file can be read after this line and
    // not before.
    delete form;
    form = nullptr;
    const std::string saved = ReadFile(vcl::ChangeFileExt(vcl::ExecutablePath(), ".ini"));
    EXPECT_NE(saved.find("[Fleet]"), std::string::npos);
    EXPECT_NE(saved.find("Binding1.Query=100 * (1 - avg by (instance)"), std::string::npos);
    // The key is built from the item's ID, so the options find their cell again only if the
    // machine keeps its number.
    EXPECT_NE(saved.find("Options" + std::to_string(FleetItemID(1, node1)) + "=0 100 25 "), std::string::npos)
        << "a machine that was down keeps the options the user chose: " << saved;

    // The second form starts from the file just saved. Number and row are checked before any wait,
    // so they come from that file and not from a new answer.
    form = new TfrmFleet(nullptr);
    EXPECT_EQ(form->MachineNumber(Node(1)), node1) << "a machine keeps its number";
    EXPECT_EQ(form->RowOf(Node(1)), row) << "and its row";
    // It has not reported since: it says so.
    ASSERT_TRUE(WaitFor([&] { return form->Source()->State() == untSources::TSourceState::Connected; }));
    EXPECT_TRUE(form->Data()->GetItem(FleetItemID(1, node1)).DisplayFormat.empty());
    EXPECT_NE(form->Data()->GetItem(FleetItemID(1, node1)).Hint.find("no value yet"), std::string::npos)
        << form->Data()->GetItem(FleetItemID(1, node1)).Hint;
    // A value for another machine shows that answers have been taken in, so a machine added twice
    // would be in the row count by now.
    ASSERT_TRUE(WaitFor([&] {
        const TValueItem item = form->Data()->GetItem(FleetItemID(0, form->MachineNumber("machine-000")));
        return !item.DisplayFormat.empty();
    }));
    EXPECT_EQ(form->Area()->RowCount(), MadeUpMachines + 2) << "no machine twice";
}

TEST(FleetArguments, AreReadOrRefusedWithAMessage) {
    struct TCase {
        std::vector<const char*> Args;
        bool Ok;
        std::string Message;
    } cases[] = {
        {{"CorvaneFleet", "--url", "http://prom:9090", "--interval", "2.5"}, true, ""},
        {{"CorvaneFleet", "--url", "file:///etc/passwd"}, false, "http or https"},
        {{"CorvaneFleet", "--interval", "0"}, false, "0.1 to 3600"},
        {{"CorvaneFleet", "--interval"}, false, "needs a value"},
        {{"CorvaneFleet", "--bogus"}, false, "unknown argument"},
        {{"CorvaneFleet", "--help"}, false, ""},
    };
    // The first argument is the program's name, as in argv. The options are compared just for the
    // accepted case, where 2.5 seconds become 2500 ms.
    for (const TCase& c : cases) {
        TFleetOptions options;
        std::string message;
        EXPECT_EQ(ParseFleetArguments(static_cast<int>(c.Args.size()), c.Args.data(), options, message), c.Ok);
        EXPECT_NE(message.find(c.Message), std::string::npos) << message;
        if (c.Ok) {
            EXPECT_EQ(options.URL, "http://prom:9090");
            EXPECT_EQ(options.IntervalMs, 2500);
        }
    }
}

}  // namespace
}  // namespace corvane_test

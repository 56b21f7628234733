// TPrometheusSource against a real Prometheus from Debian's package,
// scraping two node_exporters and the tests' own exporter of made-up
// machines.
#include <gtest/gtest.h>

#include "tests/sources/SourceFixture.h"

namespace corvane_test {
namespace {

using namespace untSources;
using untCorvane::TValueItem;

// Queries a live Prometheus through TPrometheusSource and checks the items, captions and hints
// that come of the answers. The suite shares one server, which scrapes two node_exporters and the
// exporter of made-up machines, so counts and sums are known in advance. Each test makes a source
// with a short interval, adds bindings, opens it and waits for the state and then for the values,
// as both arrive through the event loop. Servers that are down, slow or failing are stood in for
// by a free port and small test servers.
constexpr int SyntheticMachines = 20;

class PrometheusSource : public SourceFixture {
protected:
    static void SetUpTestSuite() {
        server = new TPrometheus;
        ASSERT_TRUE(server->Start(SyntheticMachines)) << server->Log();
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    // The source is still closed when it is returned, so a test can change the timeout and add
    // bindings before the first round. Rounds follow each other every 200 ms.
    TPrometheusSource* MakeSource(const std::string& url) {
        auto* source = new TPrometheusSource(window.get());
        source->SetURL(url);
        source->SetInterval(200);
        source->SetTimeout(2000);
        source->SetData(data);
        return source;
    }
    // With a label, a query gives one item per series, numbered from id upwards; the label's value
    // becomes part of the caption.
    TPromBinding Binding(const std::string& query, int id, const std::string& label = "") {
        TPromBinding b;
        b.Query = query;
        b.ID = id;
        b.Label = label;
        return b;
    }
    bool Connected(TPrometheusSource* source) {
        return WaitFor([source] { return source->State() == TSourceState::Connected; });
    }
    bool Failed(TPrometheusSource* source) {
        return WaitFor([source] { return source->State() == TSourceState::Failed; });
    }

    static TPrometheus* server;
};

TPrometheus* PrometheusSource::server = nullptr;

TEST_F(PrometheusSource, AnInstantQueryFeedsItsItem) {
    TPrometheusSource* source = MakeSource(server->URL());
    source->AddBinding(Binding("count(up == 1)", 1));
    source->AddBinding(Binding("scalar(sum(synthetic_value))", 2));
    source->Open();
    area->AddCellAt(0, 1);
    ASSERT_TRUE(Connected(source)) << source->StateReason();
    // Three targets are up: two nodes and one exporter for all the made-up machines. Their values
    // are 0 to 19, which add up to 190.
    EXPECT_TRUE(WaitFor([&] { return Item(1).Value == 3 && Item(2).Value == 190; }))
        << Item(1).Value << " " << Item(2).Value << " " << Item(1).Hint;
    EXPECT_EQ(Item(1).Caption, "count(up == 1)");
    EXPECT_FALSE(CaptionOnly(1));
}

TEST_F(PrometheusSource, AVectorQueryMakesAnItemPerSeriesCaptionedByItsLabel) {
    // The URL ends in a slash here and has none in the other tests; both forms have to work.
    TPrometheusSource* source = MakeSource(server->URL() + "/");
    // The first IDs lie 1000 apart so that the items of the three bindings cannot run into each
    // other.
    TPromBinding machines = Binding("synthetic_value", 1000, "instance");
    machines.Caption = " value";
    source->AddBinding(machines);
    TPromBinding doubled = Binding("synthetic_value * 2", 3000, "instance");
    doubled.Caption = " twice";
    source->AddBinding(doubled);
    source->AddBinding(Binding("node_load1", 2000, "instance"));
    source->Open();
    ASSERT_TRUE(Connected(source)) << source->StateReason();
    // Twenty machines in two bindings and two nodes in the third make 42 items.
    ASSERT_TRUE(WaitFor([&] { return data->CountItems() == 2 * SyntheticMachines + 2; })) << data->CountItems();
    std::set<std::string> captions;
    for (int i = 0; i < SyntheticMachines; ++i) {
        const TValueItem item = Item(1000 + i);
        captions.insert(item.Caption);
    }
    // A set drops duplicates, so 20 entries mean that no machine has two items and none is
    // missing.
    EXPECT_EQ(captions.size(), static_cast<size_t>(SyntheticMachines));
    EXPECT_TRUE(captions.count("machine-007 value"));
    // Which ID a machine got depends on the answer's order; its value
    // is its number.
    ASSERT_TRUE(WaitFor([&] {
        for (int i = 0; i < SyntheticMachines; ++i) {
            const TValueItem item = Item(1000 + i);
            // Characters 8 to 10 of the caption are the number: "machine-007 value" gives "007",
            // so the item must be 7.
            if (item.Value != std::stod(item.Caption.substr(8, 3))) return false;
        }
        return true;
    }));
    // A machine is at the same offset from every binding's first ID.
    for (int i = 0; i < SyntheticMachines; ++i)
        EXPECT_EQ(Item(3000 + i).Caption, Item(1000 + i).Caption.substr(0, 11) + " twice");
    EXPECT_TRUE(WaitFor([&] {
        for (int i = 0; i < SyntheticMachines; ++i)
            if (Item(3000 + i).Value != 2 * Item(1000 + i).Value) return false;
        return true;
    }));
    // The node_exporters are the next label values the source saw.
    const int n = SyntheticMachines;
    // Offsets belong to label values and are shared by the bindings, so with 0 to 19 taken the
    // nodes get 2020 and 2021. Which node comes first is open, hence the set.
    const std::set<std::string> nodes{Item(2000 + n).Caption, Item(2001 + n).Caption};
    EXPECT_TRUE(nodes.count("127.0.0.1:" + std::to_string(server->NodePorts[0])));
    EXPECT_TRUE(nodes.count("127.0.0.1:" + std::to_string(server->NodePorts[1])));
    // Further rounds make no more items.
    const size_t ids = source->ItemIDs().size();
    // The condition cannot come true, so this just runs the event loop for 600 ms, time for about
    // three more rounds.
    WaitUntil([] { return false; }, std::chrono::milliseconds(600));
    EXPECT_EQ(source->ItemIDs().size(), ids);
    EXPECT_EQ(data->CountItems(), 2 * SyntheticMachines + 2);
}

TEST_F(PrometheusSource, AQueryTheServerRejectsNamesThePromQLErrorInTheHint) {
    TPrometheusSource* source = MakeSource(server->URL());
    // The bracket is left open on purpose. The server answers with an error for this query alone,
    // so the source still counts as connected.
    source->AddBinding(Binding("rate(up[", 1));
    source->AddBinding(Binding("count(up)", 2));
    source->Open();
    area->AddCellAt(0, 1);
    ASSERT_TRUE(Connected(source)) << source->StateReason();
    ASSERT_TRUE(WaitFor([&] { return Item(1).Hint.find("bad_data") != std::string::npos; })) << Item(1).Hint;
    EXPECT_NE(Item(1).Hint.find("parse error"), std::string::npos) << Item(1).Hint;
    EXPECT_EQ(CellHint(1), Item(1).Hint);
    EXPECT_TRUE(CaptionOnly(1));
    EXPECT_TRUE(WaitFor([&] { return Item(2).Value == 3; })) << "the other binding goes on";
}

TEST_F(PrometheusSource, ASampleThatIsNaNGivesAHint) {
    TPrometheusSource* source = MakeSource(server->URL());
    source->AddBinding(Binding("synthetic_nan", 1));
    source->Open();
    ASSERT_TRUE(Connected(source)) << source->StateReason();
    // The query itself succeeds; it is the sample that cannot be shown, so the trouble appears on
    // the item and not in the source's state.
    EXPECT_TRUE(WaitFor([&] { return Item(1).Hint.find("NaN") != std::string::npos; })) << Item(1).Hint;
}

TEST_F(PrometheusSource, AServerThatIsDownSlowOrFailingLeavesTheItemsCaptionOnlyWithTheReason) {
    // Both servers live until the end of the test, as the cases use their ports.
    TTestHttpServer slow, failing;
    ASSERT_TRUE(slow.Start("slow"));
    ASSERT_TRUE(failing.Start("error500"));
    struct TCase {
        std::string URL, Reason;
    } cases[] = {
        {"http://127.0.0.1:" + std::to_string(FreePort()), "cannot reach 127.0.0.1:"},
        {"http://127.0.0.1:" + std::to_string(slow.Port),
         "no answer from 127.0.0.1:" + std::to_string(slow.Port) + " within 500 ms"},
        {"http://127.0.0.1:" + std::to_string(failing.Port), "answered HTTP 500"},
        {"ftp://127.0.0.1/", "not an http or https URL"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.URL);
        TPrometheusSource* source = MakeSource(c.URL);
        // Shorter than MakeSource's 2000 ms, and the figure that the slow server's reason must
        // name.
        source->SetTimeout(500);
        source->AddBinding(Binding("up", 1));
        source->Open();
        area->AddCellAt(0, 1);
        ASSERT_TRUE(Failed(source));
        EXPECT_NE(source->StateReason().find(c.Reason), std::string::npos) << source->StateReason();
        EXPECT_TRUE(CaptionOnly(1));
        EXPECT_EQ(Item(1).Hint, source->StateReason());
        EXPECT_EQ(CellHint(1), source->StateReason());
        // Freed inside the loop so that item 1 is released before the next case binds the same ID.
        delete source;
        EXPECT_FALSE(CaptionOnly(1)) << "a freed source gives the item back as it was";
    }
}

TEST_F(PrometheusSource, SettingsFromTheFileWorkAndTheTokenIsNeverSaved) {
    QTemporaryDir dir;
    const std::string tokenFile = dir.path().toStdString() + "/token";
    // The line break is part of the file, as an editor would leave it.
    WriteFile(tokenFile, "tok-123-secret\n");
    const std::string settings = dir.path().toStdString() + "/program.ini";
    WriteFile(settings, "[Fleet]\nSource=prometheus\nURL=" + server->URL() + "\nInterval=250\nTokenFile=" + tokenFile +
                            "\nBindings=1\nBinding1.Query=count(up)\nBinding1.ID=5\nBinding1.Maximum=10\n");
    // The Source key picks the class, which the cast below confirms, and the sources come back
    // already opened.
    const std::vector<TSource*> sources = CreateSourcesFromSettings(window.get(), data, settings);
    ASSERT_EQ(sources.size(), 1u);
    auto* source = dynamic_cast<TPrometheusSource*>(sources[0]);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Interval(), 250);
    ASSERT_TRUE(Connected(source)) << source->StateReason();
    EXPECT_TRUE(WaitFor([&] { return Item(5).Value == 3; }));
    EXPECT_EQ(Item(5).Maximum, 10);
    // Set directly as well, so that the source surely holds a token when it saves. The file may
    // name the token's path but must not contain the token.
    source->SetToken("tok-123-secret");
    source->SaveSettings(settings);
    const std::string saved = ReadFile(settings);
    EXPECT_EQ(saved.find("tok-123-secret"), std::string::npos) << saved;
    EXPECT_NE(saved.find("TokenFile=" + tokenFile), std::string::npos) << saved;
}

}  // namespace
}  // namespace corvane_test

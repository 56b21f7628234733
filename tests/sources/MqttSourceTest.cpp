// TMqttSource against a real mosquitto from Debian's package.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "tests/sources/SourceFixture.h"

namespace corvane_test {
namespace {

using namespace untSources;
using untCorvane::TValueItem;

// Publishes messages to a live mosquitto and checks what TMqttSource makes of them in the data
// component's items and the cells that show them. The suite shares one broker, while each test has
// its own publisher connection and topic prefix. A test makes a source, adds bindings, opens it
// and waits for the Connected state before it publishes, since a message sent ahead of the
// subscription may not arrive. Results come in through the event loop, so they are awaited with
// WaitFor and not read at once. The later tests cover lost brokers, refused logins, TLS, stale
// values, saved settings and teardown.
class MqttSource : public SourceFixture {
protected:
    static void SetUpTestSuite() {
        broker = new TMosquitto;
        ASSERT_TRUE(broker->Start()) << broker->Log();
    }
    static void TearDownTestSuite() {
        delete broker;
        broker = nullptr;
    }
    void SetUp() override {
        SourceFixture::SetUp();
        ASSERT_TRUE(broker->Port > 0);
        // A test that kills the broker and then fails leaves it down; it is started again here so
        // that the following tests do not fail with it.
        if (!PortAccepts(broker->Port)) {
            ASSERT_TRUE(broker->Restart()) << broker->Log();
        }
        ASSERT_TRUE(publisher.Connect(broker->Port));
        // The test's name becomes the first topic level, which keeps the messages of one test out
        // of the bindings of another. Caption levels have to count it.
        prefix = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/";
    }
    // Gives a source that is set up for the plain port but still closed, so a test can change the
    // port, password or CA file before Open.
    TMqttSource* MakeSource() {
        auto* source = new TMqttSource(window.get());
        source->SetHost("127.0.0.1");
        source->SetPort(broker->Port);
        source->SetUserName(TMosquitto::User);
        source->SetPassword(TMosquitto::Password);
        source->SetData(data);
        return source;
    }
    // The prefix is added here and in Publish, so tests that use both name topics without it. An
    // empty field means that the whole payload is the number.
    TMqttBinding Binding(const std::string& topic, int id, const std::string& field = "", int captionLevel = 0) {
        TMqttBinding b;
        b.Topic = prefix + topic;
        b.ID = id;
        b.Field = field;
        b.CaptionLevel = captionLevel;
        return b;
    }
    bool Connected(TMqttSource* source, int seconds = 20) {
        return WaitFor([source] { return source->State() == TSourceState::Connected; }, seconds);
    }
    // The assertion inside returns from this helper and not from the test: after a failed publish
    // the test goes on to its next wait.
    void Publish(const std::string& topic, const std::string& payload) {
        ASSERT_TRUE(publisher.Publish(prefix + topic, payload)) << topic;
    }

    static TMosquitto* broker;
    TPublisher publisher;
    std::string prefix;
};

TMosquitto* MqttSource::broker = nullptr;

TEST_F(MqttSource, PlainNumbersAndJsonFieldsReachTheirItems) {
    TMqttSource* source = MakeSource();
    source->AddBinding(Binding("plain", 1));
    source->AddBinding(Binding("json", 2, "sensor.temp"));
    // Indexes count from zero, so values[2] of [1, 2, 33] is 33.
    source->AddBinding(Binding("array", 3, "values[2]"));
    source->AddBinding(Binding("room/+/temp", 4));
    // The # takes in any number of levels, here a/b/c, where the + above stands for exactly one.
    source->AddBinding(Binding("hall/#", 5, "value"));
    source->Open();
    for (int id = 1; id <= 5; ++id) area->AddCellAt(0, id);
    ASSERT_TRUE(Connected(source)) << source->StateReason();
    Publish("plain", "21.5");
    Publish("json", R"({"sensor": {"temp": -4.5, "unit": "C"}})");
    Publish("array", R"({"values": [1, 2, 33]})");
    Publish("room/kitchen/temp", "19");
    Publish("hall/a/b/c", R"({"value": 7})");
    EXPECT_TRUE(WaitFor([&] {
        return Item(1).Value == 21.5 && Item(2).Value == -4.5 && Item(3).Value == 33 && Item(4).Value == 19 &&
               Item(5).Value == 7;
    })) << Item(1).Value
        << " " << Item(2).Value << " " << Item(3).Value << " " << Item(4).Value << " " << Item(5).Value;
    EXPECT_EQ(Item(2).Caption, prefix + "json") << "a binding without a caption is captioned by its topic";
    EXPECT_FALSE(CaptionOnly(1)) << "a connected source's items show their values";
}

TEST_F(MqttSource, TheReadmesFiveLinesBindACellToATopic) {
    // Uses the short AddBinding with topic, ID and field in place of a filled TMqttBinding.
    auto* mqtt = MakeSource();
    mqtt->AddBinding(prefix + "lab/oven", 1, "temp");
    mqtt->SetData(data);
    mqtt->Open();
    area->AddCellAt(0, 1);
    ASSERT_TRUE(Connected(mqtt)) << mqtt->StateReason();
    Publish("lab/oven", R"({"temp": 180.5})");
    EXPECT_TRUE(WaitFor([&] { return Item(1).Value == 180.5; }));
    EXPECT_EQ(area->Rows(0)->Cells(0)->ID(), 1);
}

TEST_F(MqttSource, AWildcardBindingRegistersAnItemPerTopicCaptionedByALevel) {
    TMqttSource* source = MakeSource();
    // Levels count from 1 and include the prefix: the test's name is 1, plant is 2 and the
    // wildcard is 3, so the captions end in boiler and pump.
    TMqttBinding b = Binding("plant/+/temp", 100, "", 3);
    b.Caption = "T ";
    source->AddBinding(b);
    source->Open();
    ASSERT_TRUE(Connected(source)) << source->StateReason();
    Publish("plant/boiler/temp", "61");
    Publish("plant/pump/temp", "35");
    Publish("plant/boiler/temp", "62");
    // IDs are given out from the binding's own, in the order in which topics first appear: boiler
    // gets 100 and pump 101. The second boiler message goes to 100 again.
    ASSERT_TRUE(WaitFor([&] { return data->ValidID(101) && Item(100).Value == 62 && Item(101).Value == 35; }));
    EXPECT_EQ(Item(100).Caption, "T boiler");
    EXPECT_EQ(Item(101).Caption, "T pump");
    // The history ends with 61, 62. Had the sample that caused the registration been dropped, 61
    // would be missing.
    EXPECT_EQ(Item(100).History[untCorvane::HistoryLength - 2], 61) << "the first sample came before the item";
    EXPECT_EQ(data->CountItems(), 2);
    EXPECT_EQ(source->ItemIDs(), (std::vector<vcl::Integer>{100, 101}));
}

TEST_F(MqttSource, SamplesOfANewTopicKeepTheirOrderWhileItsItemIsOnItsWay) {
    TMqttSource* source = MakeSource();
    source->AddBinding(Binding("burst/+", 200, "", 2));
    source->Open();
    ASSERT_TRUE(Connected(source)) << source->StateReason();
    // The GUI thread is kept away while the samples arrive, so that most
    // of them come before the item is registered.
    std::thread feeder([&] {
        for (int i = 1; i <= 40; ++i) publisher.Publish(prefix + "burst/x", std::to_string(i));
    });
    // Joining blocks this thread without running its events, so all 40 messages have been
    // published before the item can be registered.
    feeder.join();
    ASSERT_TRUE(WaitFor([&] { return Item(200).Value == 40; })) << Item(200).Value;
    const TValueItem item = Item(200);
    for (int i = 0; i < untCorvane::HistoryLength; ++i)
        EXPECT_EQ(item.History[static_cast<size_t>(i)], 16 + i) << "entry " << i;
}

TEST_F(MqttSource, ManyQoS1MessagesArriveAllAndInOrder) {
    TMqttSource* source = MakeSource();
    source->AddBinding(Binding("seq", 1));
    source->Open();
    ASSERT_TRUE(Connected(source)) << source->StateReason();
    constexpr int count = 2000;
    for (int i = 1; i <= count; ++i) Publish("seq", std::to_string(i));
    // The last number can be waited for because the messages arrive in order; once 2000 is there,
    // the ones before it have been handled.
    ASSERT_TRUE(WaitFor([&] { return Item(1).Value == count; })) << Item(1).Value;
    const TValueItem item = Item(1);
    // With 25 entries the history runs from 1976 to 2000, so a lost, repeated or swapped message
    // among the last 25 shows up as a wrong entry.
    for (int i = 0; i < untCorvane::HistoryLength; ++i)
        EXPECT_EQ(item.History[static_cast<size_t>(i)], count - untCorvane::HistoryLength + 1 + i) << "entry " << i;
}

TEST_F(MqttSource, MalformedPayloadsGiveAHintAndLeaveTheValue) {
    TMqttSource* source = MakeSource();
    source->AddBinding(Binding("plain", 1));
    source->AddBinding(Binding("json", 2, "value"));
    source->Open();
    area->AddCellAt(0, 1);
    area->AddCellAt(0, 2);
    ASSERT_TRUE(Connected(source)) << source->StateReason();
    Publish("plain", "5");
    Publish("json", R"({"value": 6})");
    ASSERT_TRUE(WaitFor([&] { return Item(1).Value == 5 && Item(2).Value == 6; }));
    // Taken while the item is healthy, to check at the end that the error texts have left nothing
    // behind.
    const std::string chosenHint = Item(1).Hint;

    // Each case names the part of the hint that tells its error from the others. A mebibyte of
    // nines is refused for its size, not as a number. 1e400 is past the largest double, about
    // 1.8e308: as plain text it is reported as out of range, but inside JSON the whole document is
    // rejected. The 20000 nested arrays are well formed and are still refused.
    struct TCase {
        std::string Topic, Payload, Reason;
        int ID;
    } cases[] = {
        {"plain", "warm", "not a number", 1},
        {"plain", std::string(1024 * 1024, '9'), "larger than", 1},
        {"plain", "NaN", "not a number", 1},
        {"plain", "inf", "not a number", 1},
        {"plain", "-Infinity", "not a number", 1},
        {"plain", "1e400", "beyond the range of a double", 1},
        {"plain", "", "empty payload", 1},
        {"json", std::string(20000, '[') + std::string(20000, ']'), "not JSON", 2},
        {"json", "{\"value\": 1e400}", "not JSON", 2},
        {"json", "{\"value\": \"NaN\"}", "not a number", 2},
        {"json", "{\"value\": [1]}", "an array", 2},
        {"json", "{\"valu", "not JSON", 2},
    };
    for (const TCase& c : cases) {
        // Cut to 30 characters, as one payload is a mebibyte long and would flood the failure
        // message.
        SCOPED_TRACE(c.Payload.substr(0, 30));
        Publish(c.Topic, c.Payload);
        ASSERT_TRUE(WaitFor([&] { return Item(c.ID).Hint.find(c.Reason) != std::string::npos; }))
            << "hint '" << Item(c.ID).Hint << "'";
        EXPECT_EQ(CellHint(c.ID), Item(c.ID).Hint) << "the cell shows the item's hint";
        EXPECT_EQ(Item(c.ID).Value, c.ID == 1 ? 5 : 6) << "the value stays as it was";
        EXPECT_FALSE(CaptionOnly(c.ID)) << "a bad payload costs the value nothing";
        // A good payload ends the trouble.
        Publish(c.Topic, c.ID == 1 ? "5" : R"({"value": 6})");
        // The wait is needed between cases: several share the reason "not a number", and with the
        // old hint still there the next case would pass before its payload arrived.
        ASSERT_TRUE(WaitFor([&] { return Item(c.ID).Hint.find(c.Reason) == std::string::npos; }));
    }
    EXPECT_EQ(Item(1).Hint, chosenHint);
    EXPECT_EQ(source->State(), TSourceState::Connected);
}

TEST_F(MqttSource, ABrokerKilledAndRestartedShowsWhyAndValuesReturnWithoutDuplicates) {
    TMqttSource* source = MakeSource();
    source->AddBinding(Binding("fixed", 1));
    source->AddBinding(Binding("machines/+/load", 10, "", 3));
    source->Open();
    area->AddCellAt(0, 1);
    ASSERT_TRUE(Connected(source)) << source->StateReason();
    Publish("fixed", "1");
    Publish("machines/m1/load", "2");
    ASSERT_TRUE(WaitFor([&] { return Item(1).Value == 1 && Item(10).Value == 2; }));
    const std::string chosenHint = Item(1).Hint;
    const std::string chosenFormat = Item(1).DisplayFormat;

    broker->Kill();
    // Nothing is published here, so the source has to notice the lost connection by itself.
    ASSERT_TRUE(WaitFor([&] { return source->State() == TSourceState::Failed; })) << source->StateReason();
    EXPECT_NE(source->StateReason().find("127.0.0.1:" + std::to_string(broker->Port)), std::string::npos)
        << source->StateReason();
    EXPECT_TRUE(CaptionOnly(1)) << "a source that is down shows captions only";
    EXPECT_TRUE(CaptionOnly(10));
    // While the source is down its reason takes the place of the item's own hint, which is why the
    // hint and the format were noted above.
    EXPECT_EQ(Item(1).Hint, source->StateReason());
    EXPECT_EQ(CellHint(1), source->StateReason());

    ASSERT_TRUE(broker->Restart()) << broker->Log();
    // The first attempts come 1 and 2 s after the loss: within 5 s of the
    // broker's return the source is back.
    ASSERT_TRUE(Connected(source, 5)) << source->StateReason();
    // The publisher's connection ended with the old broker process as well, and unlike the source
    // it is reconnected by hand.
    ASSERT_TRUE(publisher.Connect(broker->Port));
    Publish("fixed", "3");
    Publish("machines/m1/load", "4");
    Publish("machines/m2/load", "5");
    ASSERT_TRUE(WaitFor([&] { return Item(1).Value == 3 && Item(10).Value == 4 && data->ValidID(11); }));
    // Items 1, 10 and 11: m1 is matched to its old item 10 after the reconnect, and the new m2
    // gets the next ID.
    EXPECT_EQ(data->CountItems(), 3) << "the topic seen before has its item still, and only one";
    EXPECT_EQ(Item(1).Hint, chosenHint);
    EXPECT_EQ(Item(1).DisplayFormat, chosenFormat);
    EXPECT_EQ(CellHint(1), chosenHint);
}

TEST_F(MqttSource, ABindingThatCannotWorkSaysWhyOnItsItem) {
    TMqttSource* source = MakeSource();
    // A # may stand only at the end of a filter. The next binding fails for another reason, the
    // empty name between its two dots.
    source->AddBinding("bad/#/filter", 1);
    source->AddBinding(prefix + "field", 2, "a..b");
    source->AddBinding(prefix + "good", 3);
    source->Open();
    // Faulty bindings do not keep the source from connecting; the trouble is reported on their
    // items and not in the source's state.
    ASSERT_TRUE(Connected(source)) << source->StateReason();
    ASSERT_TRUE(WaitFor([&] { return CaptionOnly(1) && CaptionOnly(2); }));
    EXPECT_NE(Item(1).Hint.find("not a valid topic filter"), std::string::npos) << Item(1).Hint;
    EXPECT_NE(Item(2).Hint.find("empty name"), std::string::npos) << Item(2).Hint;
    Publish("good", "4");
    EXPECT_TRUE(WaitFor([&] { return Item(3).Value == 4; })) << "the others go on";
}

TEST_F(MqttSource, AWrongPasswordIsRefusedWithAClearReason) {
    TMqttSource* source = MakeSource();
    source->SetPassword("not-the-password");
    source->AddBinding(Binding("x", 1));
    source->Open();
    ASSERT_TRUE(WaitFor([&] { return source->State() == TSourceState::Failed; })) << source->StateReason();
    EXPECT_NE(source->StateReason().find("refused the connection"), std::string::npos) << source->StateReason();
    // The text is cut before the letter that differs between "authorised" and "authorized", so
    // either spelling passes.
    EXPECT_NE(source->StateReason().find("not authori"), std::string::npos) << source->StateReason();
    EXPECT_TRUE(CaptionOnly(1));
}

TEST_F(MqttSource, TlsWithTheRightCAConnectsAndAWrongCAIsRefused) {
    TMqttSource* good = MakeSource();
    good->SetPort(broker->TlsPort);
    // The CA file and the port are all that differ from a plain source. The publisher stays on the
    // plain port, so the message enters there and comes out over TLS.
    good->SetCAFile(broker->Certificates.CA);
    good->AddBinding(Binding("tls", 1));
    good->Open();
    ASSERT_TRUE(Connected(good)) << good->StateReason();
    Publish("tls", "8");
    EXPECT_TRUE(WaitFor([&] { return Item(1).Value == 8; }));

    TMqttSource* bad = MakeSource();
    bad->SetPort(broker->TlsPort);
    // This CA did not sign the broker's certificate, so the handshake has to fail. The source has
    // its own topic and ID, as the first one is still open on the same data.
    bad->SetCAFile(broker->Certificates.OtherCA);
    bad->AddBinding(Binding("tls2", 2));
    bad->Open();
    ASSERT_TRUE(WaitFor([&] { return bad->State() == TSourceState::Failed; })) << bad->StateReason();
    EXPECT_NE(bad->StateReason().find("certificate verify failed"), std::string::npos) << bad->StateReason();

    TMqttSource* missing = MakeSource();
    missing->SetPort(broker->TlsPort);
    // A CA file that cannot be read must end in Failed with its name in the reason, not in a
    // connection without verification.
    missing->SetCAFile(broker->Folder() + "/no-such-ca.crt");
    missing->AddBinding(Binding("tls3", 3));
    missing->Open();
    ASSERT_TRUE(WaitFor([&] { return missing->State() == TSourceState::Failed; })) << missing->StateReason();
    EXPECT_NE(missing->StateReason().find("no-such-ca.crt"), std::string::npos) << missing->StateReason();
}

TEST_F(MqttSource, AnItemWithoutValuesForItsTimeIsShownAsStaleUntilOneComes) {
    TMqttSource* source = MakeSource();
    source->SetStaleAfter(300);
    source->AddBinding(Binding("stale", 1));
    source->Open();
    ASSERT_TRUE(Connected(source)) << source->StateReason();
    Publish("stale", "1");
    ASSERT_TRUE(WaitFor([&] { return Item(1).Value == 1; }));
    // Nothing more is published, so the item loses its value display by the passing of time alone,
    // while the source stays connected.
    ASSERT_TRUE(WaitFor([&] { return CaptionOnly(1); }));
    EXPECT_NE(Item(1).Hint.find("stale"), std::string::npos) << Item(1).Hint;
    Publish("stale", "2");
    // Both conditions are tested together because the new value goes stale in its turn; a later,
    // separate look at the cell could come too late.
    ASSERT_TRUE(WaitFor([&] { return Item(1).Value == 2 && !CaptionOnly(1); }));
}

TEST_F(MqttSource, SettingsAndBindingsComeFromTheSettingsFileAndThePasswordFromTheEnvironment) {
    const std::string file = broker->Folder() + "/program.ini";
    // The file holds the name of the variable and not the password. The section Other has no
    // Source key and must not yield a source, hence the count of one below.
    WriteFile(file, "[Lab]\nSource=mqtt\nHost=127.0.0.1\nPort=" + std::to_string(broker->Port) +
                        "\nUserName=sensor\nPasswordVariable=CORVANE_TEST_MQTT_PASSWORD\nBindings=2\n"
                        "Binding1.Topic=" +
                        prefix +
                        "a\nBinding1.ID=7\nBinding1.Caption=Alpha\n"
                        "Binding2.Topic=" +
                        prefix +
                        "b/+\nBinding2.ID=20\nBinding2.Field=v\n"
                        "Binding2.CaptionLevel=3\n"
                        "[Other]\nKey=1\n");
    setenv("CORVANE_TEST_MQTT_PASSWORD", TMosquitto::Password, 1);
    const std::vector<TSource*> sources = CreateSourcesFromSettings(window.get(), data, file);
    // The variable is gone before the connection is awaited, so the password has to be read while
    // the sources are created. That call also opens them; no Open follows.
    unsetenv("CORVANE_TEST_MQTT_PASSWORD");
    ASSERT_EQ(sources.size(), 1u);
    auto* source = dynamic_cast<TMqttSource*>(sources[0]);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(Connected(source)) << source->StateReason();
    // A binding without a wildcard has its item, with the caption from the file, before any
    // message arrives.
    EXPECT_EQ(Item(7).Caption, "Alpha");
    Publish("a", "70");
    Publish("b/q", R"({"v": 21})");
    EXPECT_TRUE(WaitFor([&] { return Item(7).Value == 70 && Item(20).Value == 21; }));
    EXPECT_EQ(Item(20).Caption, "q");

    // Saved again: the settings, never the password.
    source->SetPassword(TMosquitto::Password);
    source->SaveSettings(file);
    const std::string saved = ReadFile(file);
    EXPECT_EQ(saved.find(TMosquitto::Password), std::string::npos) << saved;
    EXPECT_NE(saved.find("PasswordVariable=CORVANE_TEST_MQTT_PASSWORD"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Binding2.Field=v"), std::string::npos) << saved;
}

TEST_F(MqttSource, ClosingGivesTheItemsBackAsTheUserChoseThem) {
    TMqttSource* source = MakeSource();
    source->SetPort(FreePort());  // nothing listens: the source stays down
    data->AddItem(1, "One", "The first", "%4.1f");
    // GetItem's result is changed as a copy and takes effect with SetItem. This happens before
    // Open, so these are the settings that Close has to bring back.
    TValueItem chosen = Item(1);
    chosen.Options = {untCorvane::voBar, untCorvane::voHistory};
    data->SetItem(1, chosen);
    source->AddBinding(Binding("x", 1));
    source->Open();
    ASSERT_TRUE(WaitFor([&] { return source->State() == TSourceState::Failed; }));
    // The source has replaced hint and format by now; without this check the comparison after
    // Close could pass on an item that was never touched.
    EXPECT_TRUE(CaptionOnly(1));
    EXPECT_NE(Item(1).Hint.find("cannot connect"), std::string::npos) << Item(1).Hint;
    source->Close();
    EXPECT_EQ(Item(1).Hint, "The first");
    EXPECT_EQ(Item(1).DisplayFormat, "%4.1f");
    EXPECT_EQ(Item(1).Options, chosen.Options);
    EXPECT_EQ(source->State(), TSourceState::Closed);
}

TEST_F(MqttSource, FreeingTheDataComponentStopsTheSource) {
    TMqttSource* source = MakeSource();
    source->AddBinding(Binding("free", 1));
    source->Open();
    ASSERT_TRUE(Connected(source)) << source->StateReason();
    std::thread feeder([&] {
        for (int i = 0; i < 200; ++i) publisher.Publish(prefix + "free", std::to_string(i));
    });
    // Gives the feeder time to get messages under way, so that the data component is freed while
    // samples are still coming in.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    delete area;
    area = nullptr;
    delete data;
    data = nullptr;
    // Up to the join these checks must stay EXPECTs: an ASSERT would leave the test and destroy a
    // running std::thread, which ends the program.
    EXPECT_FALSE(source->Active());
    EXPECT_EQ(source->Data(), nullptr);
    feeder.join();
    // Runs what was queued for this thread before and after the deletion; a sample event that
    // still used the freed data would show itself here.
    DrainEvents();
}

}  // namespace
}  // namespace corvane_test

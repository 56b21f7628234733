#include <gtest/gtest.h>
#include <QTimer>
#include <QtTest/QTest>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "components/untCorvane.h"
#include "tests/support/TestSupport.h"
#include "vcl/core/MainThread.h"

namespace corvane_test {
namespace {

using namespace untCorvane;

// An area that counts its repaints.
class TCountingArea : public TCorvane {
public:
    using TCorvane::TCorvane;
    void Update() override {
        ++Updates;
        TCorvane::Update();
    }
    int Updates = 0;
};

void ExpectSameSamples(const TValueItem& actual, const TValueItem& expected) {
    EXPECT_EQ(actual.ID, expected.ID);
    EXPECT_EQ(actual.Value, expected.Value);
    EXPECT_EQ(actual.Average, expected.Average);
    for (int i = 0; i < HistoryLength; ++i)
        EXPECT_EQ(actual.History[static_cast<size_t>(i)], expected.History[static_cast<size_t>(i)]) << "entry " << i;
}

// A window with a data component holding the items 1 to 4 and two areas
// bound to it, each showing every item in two rows.
class FeedingThreads : public ::testing::Test {
protected:
    void SetUp() override {
        RemoveOwnSettingsFile();
        window = std::make_unique<TWinControl>(nullptr);
        window->SetBounds(0, 0, 320, 200);
        window->Show();
        data = MakeData();
        for (int a = 0; a < 2; ++a) {
            auto* area = new TCountingArea(window.get());
            area->SetBounds(0, a * 100, 320, 100);
            area->SetData(data);
            for (Integer id = 1; id <= 4; ++id) area->AddCellAt(id <= 2 ? 0 : 1, id);
            areas.push_back(area);
        }
        DrainEvents();
        ResetCounts();
    }
    void TearDown() override {
        window.reset();
        DrainEvents();
        RemoveOwnSettingsFile();
    }

    TValueData* MakeData() {
        auto* made = new TValueData(window.get());
        for (Integer id = 1; id <= 4; ++id) made->AddItem(id, "Item", "An item", "%3.0f");
        return made;
    }
    // The GUI thread's turns for a little more than two frames: samples
    // queued from other threads repaint the areas at their screen's next
    // frame.
    static void DrainFrames() {
        DrainEvents();
        QTest::qWait(50);
        DrainEvents();
    }
    // Joins feeders that were told to stop while the GUI thread goes on
    // taking its turns: a feeder may be waiting for room in a full queue,
    // which only those turns make.
    static void JoinFeeders(std::vector<std::thread>& feeders) {
        std::atomic<bool> joined{false};
        std::thread joiner([&] {
            for (std::thread& feeder : feeders) feeder.join();
            joined = true;
        });
        while (!joined) DrainEvents();
        joiner.join();
    }
    // Turns the message loop until done() holds, however long applying a
    // backlog takes (under the sanitizers on a loaded machine, minutes);
    // false once progress() has not moved for ten seconds.
    static bool AppliedWhileMovingOn(const std::function<bool()>& done, const std::function<double()>& progress) {
        for (double before = progress() - 1; !done();) {
            const double now = progress();
            if (now == before) return false;
            before = now;
            (void)QTest::qWaitFor(done, 10000);
        }
        return true;
    }
    void ResetCounts() {
        for (TCountingArea* area : areas) area->Updates = 0;
    }

    std::unique_ptr<TWinControl> window;
    TValueData* data = nullptr;
    std::vector<TCountingArea*> areas;
};

TEST_F(FeedingThreads, AnOffThreadCallReturnsBeforeAnythingChangesAndTheGuiThreadAppliesIt) {
    std::thread([&] { data->SetData(1, 42.0); }).join();
    EXPECT_EQ(data->GetItem(1).Value, 0.0) << "nothing changes before the GUI thread's turn";
    EXPECT_EQ(areas[0]->Updates, 0);
    DrainFrames();
    EXPECT_EQ(data->GetItem(1).Value, 42.0);
    EXPECT_EQ(data->GetItem(1).History[HistoryLength - 1], 42.0);
    EXPECT_EQ(areas[0]->Updates, 1);
    EXPECT_EQ(areas[1]->Updates, 1);
}

TEST_F(FeedingThreads, EverySampleOfABatchEntersTheHistoryInOrderAndEachAreaRepaintsOnce) {
    for (int i = 0; i < HistoryLength; ++i) data->SetData(2, 1000.0);
    ResetCounts();
    // 24 samples queued while the GUI thread is busy: one turn takes them
    // all, so a lost or reordered one would show in the history.
    std::thread([&] {
        for (int i = 1; i <= HistoryLength - 1; ++i) data->SetData(2, i);
    }).join();
    DrainFrames();
    const TValueItem item = data->GetItem(2);
    EXPECT_EQ(item.History[0], 1000.0);
    for (int i = 1; i < HistoryLength; ++i) EXPECT_EQ(item.History[static_cast<size_t>(i)], i) << "entry " << i;
    EXPECT_EQ(areas[0]->Updates, 1);
    EXPECT_EQ(areas[1]->Updates, 1);
}

// A call a feeder makes: a sample, Clear or UpdateAreas.
struct TCall {
    enum { Sample, Clear, Update } Kind;
    Integer ID = 0;
    double Value = 0.0;
};

void Give(TValueData* target, const TCall& call) {
    switch (call.Kind) {
        case TCall::Sample:
            target->SetData(call.ID, call.Value);
            break;
        case TCall::Clear:
            target->Clear();
            break;
        case TCall::Update:
            target->UpdateAreas();
            break;
    }
}

TEST_F(FeedingThreads, QueuedCallsLeaveTheItemsExactlyAsTheSameCallsOnTheGuiThread) {
    const std::vector<std::vector<TCall>> cases = {
        {{TCall::Sample, 1, 10}, {TCall::Sample, 1, 20}, {TCall::Sample, 1, 0}, {TCall::Sample, 1, -5}},
        {{TCall::Sample, 1, 4}, {TCall::Clear}, {TCall::Sample, 1, -3}, {TCall::Sample, 2, 6}},
        {{TCall::Sample, 99, 7}, {TCall::Update}, {TCall::Sample, 3, 0.5}, {TCall::Clear}, {TCall::Sample, 3, 6}},
        {{TCall::Clear}, {TCall::Clear}, {TCall::Update}},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        TValueData* reference = MakeData();
        TValueData* fed = MakeData();
        for (const TCall& call : cases[c]) Give(reference, call);
        std::thread([&] {
            for (const TCall& call : cases[c]) Give(fed, call);
        }).join();
        DrainEvents();
        for (Integer id = 1; id <= 4; ++id) {
            SCOPED_TRACE("case " + std::to_string(c) + ", item " + std::to_string(id));
            ExpectSameSamples(fed->GetItem(id), reference->GetItem(id));
        }
        delete reference;
        delete fed;
    }
}

TEST_F(FeedingThreads, AGuiThreadCallFirstAppliesWhatOtherThreadsQueuedAndRepaintsOnce) {
    std::thread([&] { data->SetData(1, 5.0); }).join();
    data->SetData(1, 7.0);
    const TValueItem item = data->GetItem(1);
    EXPECT_EQ(item.History[HistoryLength - 2], 5.0);
    EXPECT_EQ(item.History[HistoryLength - 1], 7.0);
    EXPECT_EQ(areas[0]->Updates, 1);
    DrainEvents();
    EXPECT_EQ(areas[0]->Updates, 1) << "the queued turn found nothing left to do";

    // An unregistered ID repaints nothing of its own, but what was queued
    // before it still shows.
    std::thread([&] { data->SetData(2, 3.0); }).join();
    data->SetData(99, 1.0);
    EXPECT_EQ(data->GetItem(2).Value, 3.0);
    EXPECT_EQ(areas[0]->Updates, 2);
}

TEST_F(FeedingThreads, SeveralThreadsFeedingTheSameDataKeepEachThreadsOrder) {
    constexpr int perThread = 2000;
    std::vector<std::thread> feeders;
    // Threads 0 to 3 feed items 1 to 4, each its own rising sequence, and
    // every thread also feeds item 1 a value that tells its thread apart.
    for (int t = 0; t < 4; ++t)
        feeders.emplace_back([&, t] {
            for (int i = 1; i <= perThread; ++i) {
                data->SetData(t + 1, i);
                data->SetData(1, -(t * 100000.0 + i));
                if (i % 500 == 0) data->UpdateAreas();
            }
        });
    // The GUI thread takes its turns while the feeders run.
    for (int turn = 0; turn < 20; ++turn) DrainEvents();
    for (std::thread& feeder : feeders) feeder.join();
    DrainFrames();
    for (int t = 1; t < 4; ++t) {
        const TValueItem item = data->GetItem(t + 1);
        for (int i = 0; i < HistoryLength; ++i)
            EXPECT_EQ(item.History[static_cast<size_t>(i)], perThread - HistoryLength + 1 + i) << "item " << t + 1;
    }
    // In item 1's history the samples of any one thread rise, whatever the
    // interleaving.
    const TValueItem shared = data->GetItem(1);
    std::vector<double> lastOf(4, 0.0);
    for (double sample : shared.History) {
        if (sample > 0) continue;
        const int thread = static_cast<int>(-sample) / 100000;
        const double index = -sample - thread * 100000.0;
        ASSERT_GE(thread, 0);
        ASSERT_LT(thread, 4);
        EXPECT_GT(index, lastOf[static_cast<size_t>(thread)]);
        lastOf[static_cast<size_t>(thread)] = index;
    }
    EXPECT_GE(areas[0]->Updates, 1);
}

// Feeders far faster than the screen: every sample enters the history, and
// each area repaints no more often than its screen shows frames.
TEST_F(FeedingThreads, AreasRepaintAtMostOncePerFrameOfTheirScreen) {
    std::atomic<bool> stop{false};
    std::vector<std::thread> feeders;
    std::vector<std::atomic<int>> given(4);
    std::atomic<int> finished{0};
    for (int t = 0; t < 4; ++t)
        feeders.emplace_back([&, t] {
            for (int i = 1; !stop; ++i) {
                data->SetData(t + 1, i);
                given[static_cast<size_t>(t)] = i;
            }
            ++finished;
        });
    const auto start = std::chrono::steady_clock::now();
    QTest::qWait(500);
    stop = true;
    // A feeder may be waiting for room in a full queue, which only the GUI
    // thread's turns make: they go on until every feeder has stopped.
    while (finished < 4) DrainEvents();
    for (std::thread& feeder : feeders) feeder.join();
    // The backlog is applied a slice per turn of the message loop.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            for (int t = 0; t < 4; ++t)
                if (data->GetItem(t + 1).Value != given[static_cast<size_t>(t)]) return false;
            return true;
        },
        60000));
    DrainFrames();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (TCountingArea* area : areas) {
        // One frame's slack for the repaint that ends the run.
        EXPECT_LE(area->Updates, seconds * area->RefreshRate() + 2) << seconds << " s";
        EXPECT_GE(area->Updates, 2);
    }
    for (int t = 0; t < 4; ++t) {
        const TValueItem item = data->GetItem(t + 1);
        const int last = given[static_cast<size_t>(t)];
        ASSERT_GE(last, HistoryLength);
        for (int i = 0; i < HistoryLength; ++i)
            EXPECT_EQ(item.History[static_cast<size_t>(i)], last - HistoryLength + 1 + i) << "item " << t + 1;
    }
}

// A GUI thread that does not keep up holds its feeders back at the queue's
// bound instead of growing the queue or dropping samples.
TEST_F(FeedingThreads, AFullQueueHoldsTheFeederBackAndLosesNothing) {
    const int total = static_cast<int>(TValueData::MaxQueuedCalls) + 1000;
    std::atomic<int> given{0};
    std::thread feeder([&] {
        for (int i = 1; i <= total; ++i) {
            data->SetData(3, i);
            given = i;
        }
    });
    // The GUI thread does not run: the feeder stops at the bound.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (given < static_cast<int>(TValueData::MaxQueuedCalls) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(given, static_cast<int>(TValueData::MaxQueuedCalls));
    // Once the GUI thread applies them, the feeder goes on to the end.
    while (given < total && std::chrono::steady_clock::now() < until) DrainEvents();
    feeder.join();
    // The backlog is applied a slice per turn of the message loop.
    EXPECT_TRUE(
        AppliedWhileMovingOn([&] { return data->GetItem(3).Value == total; }, [&] { return data->GetItem(3).Value; }));
    const TValueItem item = data->GetItem(3);
    for (int i = 0; i < HistoryLength; ++i)
        EXPECT_EQ(item.History[static_cast<size_t>(i)], total - HistoryLength + 1 + i) << "entry " << i;
}

// The GUI thread's own call, made while other threads keep feeding as fast
// as it applies, returns: it applies what was queued before it began.
TEST_F(FeedingThreads, AGuiThreadCallReturnsWhileOthersKeepFeeding) {
    // Items far down a long list take the GUI thread longer to find than
    // the feeders take to queue them.
    constexpr Integer last = 300;
    for (Integer id = 5; id <= last; ++id) data->AddItem(id, "Item", "An item", "%3.0f");
    std::atomic<bool> stop{false};
    std::vector<std::thread> feeders;
    std::vector<std::atomic<int>> given(3);
    for (int t = 0; t < 3; ++t)
        feeders.emplace_back([&, t] {
            for (int i = 1; !stop; ++i) {
                data->SetData(last - t, i);
                given[static_cast<size_t>(t)] = i;
            }
        });
    QTest::qWait(50);
    std::atomic<bool> returned{false};
    // Stops the feeders should the call not return by itself (a minute: under
    // the sanitizers and a loaded machine, what was queued before it takes
    // seconds to apply).
    std::thread watchdog([&] {
        for (int i = 0; i < 6000 && !returned; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        stop = true;
    });
    data->UpdateAreas();
    returned = true;
    const bool stoppedByTheWatchdog = stop;
    watchdog.join();
    stop = true;
    JoinFeeders(feeders);
    EXPECT_FALSE(stoppedByTheWatchdog) << "UpdateAreas returned only once the feeders stopped";
    // What the feeders queued meanwhile is all applied.
    EXPECT_TRUE(AppliedWhileMovingOn(
        [&] {
            for (int t = 0; t < 3; ++t)
                if (data->GetItem(last - t).Value != given[static_cast<size_t>(t)]) return false;
            return true;
        },
        [&] {
            double sum = 0;
            for (int t = 0; t < 3; ++t) sum += data->GetItem(last - t).Value;
            return sum;
        }))
        << "the queued samples stopped being applied";
}

// A host that joins its feeders without another turn of its message loop,
// as a program does after Run, gets a feeder held back at a full queue
// back within a second, and loses none of its samples.
TEST_F(FeedingThreads, JoiningAFeederHeldBackAtAFullQueueEnds) {
    std::atomic<bool> stop{false};
    std::atomic<int> given{0};
    std::thread feeder([&] {
        for (int i = 1; !stop; ++i) {
            data->SetData(4, i);
            given = i;
        }
    });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (given < static_cast<int>(TValueData::MaxQueuedCalls) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_GE(given, static_cast<int>(TValueData::MaxQueuedCalls));
    stop = true;
    feeder.join();
    const int last = given;
    EXPECT_LE(last, static_cast<int>(TValueData::MaxQueuedCalls) + 2) << "one call a second past the bound";
    EXPECT_TRUE(
        AppliedWhileMovingOn([&] { return data->GetItem(4).Value == last; }, [&] { return data->GetItem(4).Value; }));
    const TValueItem item = data->GetItem(4);
    for (int i = 0; i < HistoryLength; ++i)
        EXPECT_EQ(item.History[static_cast<size_t>(i)], last - HistoryLength + 1 + i) << "entry " << i;
}

TEST_F(FeedingThreads, FeedingGoesOnWhileTheOptionsDialogIsOpen) {
    std::atomic<bool> stop{false};
    std::vector<std::thread> feeders;
    std::atomic<int> given{0};
    bool dialogSawSamples = false;
    bool dialogOpen = false;
    QTimer::singleShot(0, window->Widget(), [&] {
        for (int t = 0; t < 3; ++t)
            feeders.emplace_back([&, t] {
                for (int i = 1; !stop.load(); ++i) {
                    data->SetData(t + 1, i % 100);
                    given.fetch_add(1);
                    std::this_thread::yield();
                }
            });
        // The dialog's own message loop applies the samples and repaints
        // the areas (and the dialog's preview) while it is open.
        const int before = areas[0]->Updates;
        for (int wait = 0; wait < 100 && areas[0]->Updates < before + 3; ++wait) QTest::qWait(10);
        dialogSawSamples = areas[0]->Updates >= before + 3;
        for (int i = 0; i < areas[0]->ComponentCount(); ++i)
            if (auto* dialog = dynamic_cast<TfrmValueOptions*>(areas[0]->Components(i))) {
                dialogOpen = true;
                dialog->SetModalResult(mrCancel);
            }
    });
    Mouse.SetCursorPos(areas[0]->ClientToScreen(Point(10, 10)));
    areas[0]->DoubleClick(areas[0]);
    stop = true;
    JoinFeeders(feeders);
    DrainEvents();
    EXPECT_TRUE(dialogOpen);
    EXPECT_TRUE(dialogSawSamples);
    EXPECT_GT(given.load(), 0);
}

TEST_F(FeedingThreads, AreasComeAndGoWhileThreadsFeed) {
    std::atomic<bool> stop{false};
    std::vector<std::thread> feeders;
    for (int t = 0; t < 3; ++t)
        feeders.emplace_back([&, t] {
            for (int i = 1; !stop.load(); ++i) {
                data->SetData(t + 1, i % 100);
                std::this_thread::yield();
            }
        });
    // The GUI thread frees the first area, makes others and rebinds one,
    // taking its turns in between.
    delete areas[0];
    areas.erase(areas.begin());
    for (int round = 0; round < 10; ++round) {
        auto* area = new TCountingArea(window.get());
        area->SetBounds(0, 0, 160, 100);
        area->SetData(data);
        area->AddCellAt(0, 1 + round % 3);
        area->Updates = 0;
        for (int wait = 0; wait < 200 && area->Updates == 0; ++wait) QTest::qWait(5);
        EXPECT_GT(area->Updates, 0) << "the new area repaints with the queued samples, round " << round;
        if (round % 2) areas[0]->SetData(round % 4 == 1 ? nullptr : data);
        delete area;
    }
    stop = true;
    JoinFeeders(feeders);
    DrainEvents();
    EXPECT_EQ(data->AreaSlotCount(), 2) << "freed areas left their slots for new ones";
}

TEST_F(FeedingThreads, FreeingTheDataAfterItsFeedersStoppedDropsWhatTheyQueued) {
    std::vector<std::thread> feeders;
    for (int t = 0; t < 4; ++t)
        feeders.emplace_back([&, t] {
            for (int i = 1; i <= 5000; ++i) {
                data->SetData(t + 1, i);
                if (i % 64 == 0) data->Clear();
            }
        });
    // The GUI thread takes a few turns while they feed, and the host stops
    // (joins) its feeders before it frees the component.
    for (int turn = 0; turn < 5; ++turn) DrainEvents();
    for (std::thread& feeder : feeders) feeder.join();
    std::thread([&] { data->SetData(1, 1.0); }).join();
    // Work is still queued for the data component as it is freed.
    delete data;
    data = nullptr;
    ResetCounts();
    DrainEvents();
    for (TCountingArea* area : areas) {
        EXPECT_EQ(area->Data(), nullptr);
        EXPECT_EQ(area->Updates, 0) << "nothing ran for the freed component";
    }
}

// Every other operation belongs to the GUI thread; a debug build stops the
// program with the operation's name.
TEST_F(FeedingThreads, AnyOtherOperationFromAnotherThreadStopsNamingItInDebugBuilds) {
#ifdef NDEBUG
    GTEST_SKIP() << "the check is made in debug builds (make sanitize, make tsan)";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"TValueData::AddItem", [&] { data->AddItem(5, "Five", "", "%3.0f"); }},
        {"TValueData::GetItem", [&] { data->GetItem(1); }},
        {"TValueData::SetItem", [&, item = data->GetItem(1)] { data->SetItem(1, item); }},
        {"TValueData::SaveOptions", [&] { data->SaveOptions(); }},
        {"TCorvane::AddCellAt", [&] { areas[0]->AddCellAt(0, 1); }},
        {"TCorvane::Update", [&] { areas[0]->TCorvane::Update(); }},
        {"TCorvane::SaveItems", [&] { areas[0]->SaveItems(); }},
    };
    for (const auto& [name, operation] : cases) {
        const std::string message = std::string(name) + " may only be called from the GUI thread";
        EXPECT_DEATH(std::thread(operation).join(), message) << name;
    }
#endif
}

}  // namespace
}  // namespace corvane_test

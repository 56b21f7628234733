/*
 * Checks that work handed to TThread::Queue, from workers or from the GUI thread itself, runs
 * later on the GUI thread. Queued callables wait until the test thread turns the queue, through
 * CheckSynchronize or DrainEvents. The first argument is an owner address that serves as a key, by
 * which RemoveQueuedEvents withdraws what still waits. The callables capture locals by reference,
 * so a test has to run or remove its work before it returns.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestSupport.h"
#include "vcl/core/Classes.h"
#include "vcl/core/MainThread.h"
#include "vcl/forms/Forms.h"

namespace corvane_test {
namespace {

using vcl::CheckSynchronize;
using vcl::TThread;

TEST(MainThread, IsTheThreadThatRunsTheTestsAndNoOther) {
    EXPECT_TRUE(vcl::IsMainThread());
    bool worker = true;
    std::thread([&] { worker = vcl::IsMainThread(); }).join();
    EXPECT_FALSE(worker);
}

TEST(ThreadQueue, RunsWorkOfEveryThreadOnTheGuiThreadInEachThreadsOrder) {
    constexpr int threads = 4;
    constexpr int perThread = 500;
    std::vector<std::vector<int>> seen(threads);
    bool allOnGuiThread = true;
    int owner = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i)
                TThread::Queue(&owner, [&, t, i] {
                    // No lock guards allOnGuiThread and seen: the callables run one after another
                    // on the GUI thread, and the workers themselves only queue.
                    allOnGuiThread = allOnGuiThread && vcl::IsMainThread();
                    seen[static_cast<size_t>(t)].push_back(i);
                });
        });
    for (std::thread& worker : workers) worker.join();
    DrainEvents();
    EXPECT_TRUE(allOnGuiThread);
    // Order is compared within each thread only; how the work of the four threads interleaves is
    // left open.
    for (int t = 0; t < threads; ++t) {
        std::vector<int> expected(perThread);
        for (int i = 0; i < perThread; ++i) expected[static_cast<size_t>(i)] = i;
        EXPECT_EQ(seen[static_cast<size_t>(t)], expected) << "thread " << t;
    }
}

TEST(ThreadQueue, WorkQueuedOnTheGuiThreadRunsLaterNotInsideTheCall) {
    int owner = 0;
    int runs = 0;
    TThread::Queue(&owner, [&] { ++runs; });
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(CheckSynchronize(), 1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(CheckSynchronize(), 0);
}

TEST(ThreadQueue, RemovedWorkNeverRunsAndOtherOwnersKeepTheirs) {
    int kept = 0;
    int dropped = 0;
    int keeper = 0;
    int freed = 0;
    std::thread([&] {
        TThread::Queue(&keeper, [&] { kept += 1; });
        TThread::Queue(&freed, [&] { dropped += 1; });
        TThread::Queue(&keeper, [&] { kept += 10; });
    }).join();
    TThread::RemoveQueuedEvents(&freed);
    DrainEvents();
    // 1 + 10 = 11 shows that both pieces of the keeper ran, the one queued before the removed work
    // and the one after it.
    EXPECT_EQ(kept, 11);
    EXPECT_EQ(dropped, 0);
}

TEST(ThreadQueue, WorkThatRemovesLaterWorkOfAnotherOwnerStopsIt) {
    int first = 0;
    int second = 0;
    std::vector<std::string> ran;
    TThread::Queue(&first, [&] {
        ran.push_back("first");
        // Both pieces already wait when the turn starts, so the removal has to reach work that
        // belongs to the turn in progress.
        TThread::RemoveQueuedEvents(&second);
    });
    TThread::Queue(&second, [&] { ran.push_back("second"); });
    CheckSynchronize();
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
}

TEST(ThreadQueue, WorkQueuedByQueuedWorkWaitsForTheNextTurn) {
    int owner = 0;
    int inner = 0;
    TThread::Queue(&owner, [&] { TThread::Queue(&owner, [&] { ++inner; }); });
    // The turn counts the outer work only. The inner one, queued while the turn runs, is left for
    // the second call, which returns 1 again.
    EXPECT_EQ(CheckSynchronize(), 1);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(CheckSynchronize(), 1);
    EXPECT_EQ(inner, 1);
}

TEST(ThreadQueue, AnExceptionOfQueuedWorkGoesToTheHandlerAndTheRestRuns) {
    std::string handled;
    vcl::Application->OnException = [&](vcl::TObject*, const std::exception& e) { handled = e.what(); };
    int owner = 0;
    bool after = false;
    TThread::Queue(&owner, [] { throw std::runtime_error("sensor gone"); });
    TThread::Queue(&owner, [&] { after = true; });
    CheckSynchronize();
    // Application outlives the test while the handler refers to the local string, so it is taken
    // off before that string goes.
    vcl::Application->OnException = nullptr;
    EXPECT_EQ(handled, "sensor gone");
    EXPECT_TRUE(after);
}

}  // namespace
}  // namespace corvane_test

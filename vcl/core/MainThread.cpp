#include "vcl/core/MainThread.h"

#include <sys/eventfd.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QMetaObject>
#include <QSocketNotifier>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include "vcl/core/Classes.h"

namespace vcl {

namespace {

const std::thread::id MainThreadId = std::this_thread::get_id();

struct TQueuedWork {
    std::uint64_t Sequence;
    const void* Owner;
    std::function<void()> Work;
};

// Shared by every thread that queues and the GUI thread that runs; the lock
// is held only to move entries in and out, never while work runs.
//
// A queueing thread wakes the GUI thread's message loop through an event
// counter the loop watches, and touches nothing of the platform's: its
// event queue is guarded by locks of its own that a thread checker cannot
// see, and a wake-up needs no more than the counter.
struct TWorkQueue {
    std::mutex Lock;
    std::deque<TQueuedWork> Entries;
    std::uint64_t NextSequence = 0;
    bool WakePending = false;
    const int WakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
};

TWorkQueue& Queued() {
    // Never destroyed: a thread may still queue while the program ends.
    static TWorkQueue* queue = new TWorkQueue;
    return *queue;
}

void Wake(const TWorkQueue& queue) {
    const std::uint64_t one = 1;
    // A full counter still wakes the loop, so a failed write loses nothing.
    if (queue.WakeFd >= 0) {
        (void)!write(queue.WakeFd, &one, sizeof one);
        return;
    }
    // Without a counter (the process had no file descriptor left when this
    // library loaded) the platform's own event queue carries the wake-up.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] { CheckSynchronize(); }, Qt::QueuedConnection);
}

// The GUI thread's message loop watches the counter. The watcher is made
// with each application object, on the GUI thread, and freed with it.
void WatchWakeUps() {
    const int fd = Queued().WakeFd;
    if (fd < 0) {
        // Work queued before there was an application object runs first.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { CheckSynchronize(); }, Qt::QueuedConnection);
        return;
    }
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [fd] {
        std::uint64_t count;
        (void)!read(fd, &count, sizeof count);
        CheckSynchronize();
    });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchWakeUps)

bool IsMainThread() noexcept { return std::this_thread::get_id() == MainThreadId; }

void MainThreadViolation(const char* operation) noexcept {
    std::fprintf(stderr, "%s may only be called from the GUI thread; it was called from another thread\n", operation);
    std::fflush(stderr);
    std::abort();
}

void TThread::Queue(const void* owner, std::function<void()> work) {
    TWorkQueue& queue = Queued();
    bool wake = false;
    {
        std::lock_guard<std::mutex> hold(queue.Lock);
        queue.Entries.push_back({queue.NextSequence++, owner, std::move(work)});
        wake = !queue.WakePending;
        queue.WakePending = true;
    }
    // One wake-up stands for every entry queued until it is handled; before
    // there is an application object it waits in the counter.
    if (wake) Wake(queue);
}

void TThread::RemoveQueuedEvents(const void* owner) {
    TWorkQueue& queue = Queued();
    std::deque<TQueuedWork> dropped;
    {
        std::lock_guard<std::mutex> hold(queue.Lock);
        std::deque<TQueuedWork> kept;
        for (TQueuedWork& entry : queue.Entries) (entry.Owner == owner ? dropped : kept).push_back(std::move(entry));
        queue.Entries.swap(kept);
    }
    // The dropped work is destroyed here, outside the lock, in case what it
    // holds queues work of its own as it goes.
}

int CheckSynchronize() {
    TWorkQueue& queue = Queued();
    std::uint64_t end;
    {
        std::lock_guard<std::mutex> hold(queue.Lock);
        queue.WakePending = false;
        end = queue.NextSequence;
    }
    int ran = 0;
    // One entry at a time from the shared queue, so that work removed by
    // work that runs before it never runs, and a message loop started by
    // one piece of work (a modal dialog) goes on in the same order.
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard<std::mutex> hold(queue.Lock);
            if (queue.Entries.empty() || queue.Entries.front().Sequence >= end) break;
            work = std::move(queue.Entries.front().Work);
            queue.Entries.pop_front();
        }
        PlatformCall(work);
        ++ran;
    }
    return ran;
}

}  // namespace vcl

/*
 * A thread sleeps on FWake until its next turn or a stop, takes a sample, passes the readings on
 * and prints what changed in the sources' problems. FLock guards FStopping alone, because the
 * running thread is the only user of FSampler and FReported. Stop leaves FStopping set, so a
 * stopped feeder does not feed again.
 */
#include "examples/sysmon/SystemFeeder.h"

#include <chrono>
#include <cstdio>

namespace sysmon {

TSystemFeeder::TSystemFeeder(untCorvane::TValueData* data, TSystemSampler sampler, double intervalSeconds)
    : FData(data), FSampler(std::move(sampler)), FInterval(intervalSeconds) {
    // Problems of the first look count as reported, so Report prints only later changes.
    for (int s = 0; s < SourceCount; ++s) FReported[s] = FSampler.Problem(static_cast<TSource>(s));
}

TSystemFeeder::~TSystemFeeder() { Stop(); }

void TSystemFeeder::Start() {
    if (!FThread.joinable()) FThread = std::thread([this] { Run(); });
}

void TSystemFeeder::Stop() {
    {
        std::lock_guard<std::mutex> hold(FLock);
        FStopping = true;
    }
    FWake.notify_all();
    // The lock is released by now, since the thread needs it to wake. The test lets the destructor
    // follow an earlier Stop.
    if (FThread.joinable()) FThread.join();
}

void TSystemFeeder::Run() {
    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(FInterval));
    Clock::time_point last = Clock::now();
    Clock::time_point next = last + interval;
    for (;;) {
        {
            std::unique_lock<std::mutex> hold(FLock);
            if (FWake.wait_until(hold, next, [this] { return FStopping; })) return;
        }
        const Clock::time_point now = Clock::now();
        // Rates are divided by the time measured, so a late turn does not inflate them.
        const double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        // The next look keeps to the interval's grid, however long this
        // one took; a look that overran skips the turns it missed.
        next += interval;
        // With a 1 s interval, a turn due at 5.0 that starts at 7.2 finds 6.0 already past and
        // sets 8.2.
        if (next <= now) next = now + interval;
        for (const TReading& reading : FSampler.Sample(elapsed)) FData->SetData(reading.ID, reading.Value);
        for (int s = 0; s < SourceCount; ++s)
            Report(static_cast<TSource>(s), FSampler.Problem(static_cast<TSource>(s)));
    }
}

void TSystemFeeder::Report(TSource source, const std::string& problem) {
    std::string& reported = FReported[source];
    if (problem == reported) return;
    if (!problem.empty())
        std::fprintf(stderr, "CorvaneSysmon: %s; its values stay as they were\n", problem.c_str());
    else
        std::fprintf(stderr, "CorvaneSysmon: %s/%s reads again\n", FSampler.Root().c_str(), SourceFile(source));
    reported = problem;
}

}  // namespace sysmon

// SystemFeeder: the worker thread of CorvaneSysmon. It takes a look at the
// system every interval and gives each value to the data component through
// SetData, which queues it for the GUI thread.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "components/untCorvane.h"
#include "examples/sysmon/SystemSampler.h"

namespace sysmon {

class TSystemFeeder {
public:
    // The sampler has taken its first look already; the thread takes the
    // next one an interval later.
    TSystemFeeder(untCorvane::TValueData* data, TSystemSampler sampler, double intervalSeconds);
    // Stops the thread.
    ~TSystemFeeder();
    TSystemFeeder(const TSystemFeeder&) = delete;
    TSystemFeeder& operator=(const TSystemFeeder&) = delete;

    void Start();
    // Wakes the thread and waits until it has ended; what it gave before
    // is queued already. Call it before freeing the data component.
    void Stop();

private:
    void Run();
    // Says once, on standard error, when a source stops reading, and again
    // when it reads again.
    void Report(TSource source, const std::string& problem);

    untCorvane::TValueData* FData;
    TSystemSampler FSampler;
    double FInterval;
    std::string FReported[SourceCount];
    std::mutex FLock;
    std::condition_variable FWake;
    bool FStopping = false;
    std::thread FThread;
};

}  // namespace sysmon

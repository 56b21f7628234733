// What a host gets on its screen when other threads feed the samples: the
// whole road from a feeder's SetData through the queue, the GUI thread's
// slices and the per-frame repaint to the cell's paint event, in a shown
// window of 8 x 8 cells of 200 x 120, for a number of seconds.
//
//   corvane_feed_bench [--seconds=N] [--cases=1,2,3,4] [--platform=NAME]
//
//   --seconds=N     how long each case feeds, after a second of warming up
//                   (30 unless given)
//   --cases=LIST    which cases run (all four unless given):
//                   1  100 items x 1,000 samples/s from 4 threads, 64 shown
//                   2  1,000 items x 1,000 samples/s from 4 threads, 64 shown
//                   3  1,000 items x 10,000 samples/s from 4 threads, 64 shown
//                   4  as 3, and halfway through the GUI thread calls
//                      UpdateAreas itself (as the options dialog does when
//                      it closes): how long until it returns; when it has
//                      not returned after 10 s the feeders are stopped
//   --platform=NAME the Qt platform (offscreen unless given; xcb needs a
//                   display, as under xvfb-run -s "-screen 0 1920x1200x24")
//
// Every sample carries its number: sample k of an item is a slowly moving
// whole number (what the cell shows) plus k / 2^24, so that the history and
// the value tell which samples arrived, in which order, while the picture
// moves as a real input's would. At the end every item's value and history
// are checked against what its feeder sent; on the way, the history of a
// shown item at each of its cell's paints, and of every item ten times a
// second (so a sample lost in the middle of an item nobody shows is seen
// when a look falls within the 25 samples after it).
//
// Latency is taken at a cell's paint event: from the SetData of the sample
// the cell now shows, and from that of the oldest sample this paint is the
// first to show (the longest any of them waited for a picture).
//
// Each case prints its figures with their targets, beside floors measured
// in the same run: the GUI thread idle, the GUI thread repainting the 64
// cells itself once a frame, a cell's paint alone and a sample taken on the
// GUI thread with no area bound.
//
// The exit status is 1 when a sample was lost or arrived out of order, or
// the backlog was not applied after the feeders stopped; a target missed
// is printed as MISSED and does not change the exit status.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "bench/BenchScene.h"

using namespace corvane_bench;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Rows = 8, Columns = 8, Shown = Rows * Columns;
constexpr int CellWidth = 200, CellHeight = 120;
constexpr int Feeders = 4;
constexpr int TickMs = 10;
// Send times kept per shown item: a sample whose time was overwritten is
// older than the ring (16 s at 1,000 samples/s, 1.6 s at 10,000).
constexpr long Ring = 16384;
constexpr double Fraction = 16777216.0;  // 2^24: sample numbers below it are exact
// How long the GUI thread may take to apply the backlog once the feeders
// stopped before the run counts it as a fault.
constexpr double DrainLimitSeconds = 120.0;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// Sample k of item id: what the cell shows moves by a few units a sample
// and stays within the item's scale of 0 to 200; the sample's number rides
// in the fraction. Sample 0 is what the item holds before feeding.
double SampleValue(int id, long k) {
    const double shown = std::round(100.0 + 80.0 * std::sin(0.05 * double(k) + double(id)));
    return shown + double(k) / Fraction;
}

long SampleNumber(double value) { return std::lround((value - std::floor(value)) * Fraction); }

// Seconds of CPU the calling thread (or the whole process) has used.
double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// The X server's CPU seconds, when it is a local server whose lock file
// names its process (as xvfb-run's Xvfb is); negative when unknown.
double XServerCpuSeconds() {
    const char* display = std::getenv("DISPLAY");
    if (!display || display[0] != ':') return -1;
    const int number = std::atoi(display + 1);
    char path[64];
    std::snprintf(path, sizeof path, "/tmp/.X%d-lock", number);
    long pid = 0;
    if (FILE* f = std::fopen(path, "r")) {
        if (std::fscanf(f, "%ld", &pid) != 1) pid = 0;
        std::fclose(f);
    }
    if (pid <= 0) return -1;
    std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    FILE* f = std::fopen(path, "r");
    if (!f) return -1;
    char line[1024] = {};
    const bool read = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    const char* after = read ? std::strrchr(line, ')') : nullptr;
    if (!after) return -1;
    // Fields 14 and 15 (utime, stime) counted from the state, field 3.
    unsigned long utime = 0, stime = 0;
    if (std::sscanf(after + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2) return -1;
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return std::nan("");
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(std::ceil(p * double(values.size()))) - (p > 0 ? 1 : 0);
    return values[std::min(at, values.size() - 1)];
}

// Counts a gap or a reversal in a history of numbered samples: each entry
// is the one before it plus one (entries of sample 0 stand before the
// first sample).
void AuditHistory(const TValueItem& item, long& lost, long& disordered) {
    for (int i = 1; i < HistoryLength; ++i) {
        const long a = SampleNumber(item.History[static_cast<std::size_t>(i - 1)]);
        const long b = SampleNumber(item.History[static_cast<std::size_t>(i)]);
        if (b == a + 1 || (a == 0 && b == 0)) continue;
        if (b > a)
            lost += b - a - 1;
        else
            ++disordered;
    }
}

// A shown window of 8 x 8 cells, each showing one of the items, spread
// over the whole list of items so that their lookups cost what an average
// item's does.
class FeedScene : public QObject {
public:
    explicit FeedScene(int items) : FItems(items) {
        FWindow = std::make_unique<TWinControl>(nullptr);
        const int width = Columns * (CellWidth + 8), height = Rows * (CellHeight + 8);
        FWindow->SetBounds(0, 0, width, height);
        FData = new TValueData(FWindow.get());
        for (int id = 1; id <= items; ++id) FData->AddItem(id, "Load", "", "%3.0f");
        Reset();
        FShownSlot.assign(static_cast<std::size_t>(items) + 1, -1);
        FArea = new TCorvane(FWindow.get());
        FArea->SetBounds(0, 0, width, height);
        FArea->SetData(FData);
        for (int slot = 0; slot < Shown; ++slot) {
            const int id = 1 + slot * items / Shown;
            FShownIDs.push_back(id);
            FShownSlot[static_cast<std::size_t>(id)] = slot;
            FArea->AddCellAt(slot / Columns, id);
        }
        for (int slot = 0; slot < Shown; ++slot) {
            QWidget* widget = Cell(slot)->Widget();
            FSlotOf[widget] = slot;
            widget->installEventFilter(this);
        }
        FWindow->Show();
        WaitUntilExposed(*FWindow);
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    ~FeedScene() override {
        FWindow.reset();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    FeedScene(const FeedScene&) = delete;
    FeedScene& operator=(const FeedScene&) = delete;

    // Every item as before its first sample: every option on, a caption,
    // and sample 0 in the value and the whole history. Repaints nothing.
    void Reset() {
        for (int id = 1; id <= FItems; ++id) {
            TValueItem item = BusyItem(id, id * 0.3);
            for (double& entry : item.History) entry = SampleValue(id, 0);
            item.Value = SampleValue(id, 0);
            item.Average = item.Value;
            FData->SetItem(id, item);
        }
    }
    TValueData* Data() const { return FData; }
    TCorvane* Area() const { return FArea; }
    int Items() const { return FItems; }
    TValueCell* Cell(int slot) const { return FArea->Rows(slot / Columns)->Cells(slot % Columns); }
    int ShownID(int slot) const { return FShownIDs[static_cast<std::size_t>(slot)]; }
    // The slot of the cell showing item id, or -1.
    int ShownSlot(int id) const { return FShownSlot[static_cast<std::size_t>(id)]; }
    // The stored item id, read where it lies (items are never removed, and
    // item id was added id-th).
    const TValueItem& Item(int id) const { return FData->Items()[static_cast<std::size_t>(id - 1)]; }
    std::string Problem() const {
        for (int slot = 0; slot < Shown; ++slot)
            if (Cell(slot)->ClientRect() != Rect(0, 0, CellWidth, CellHeight))
                return "a cell does not have the client size asked for (is the screen large enough?)";
        return {};
    }

    // Called at every paint event of a shown cell, before the cell paints.
    std::function<void(int slot)> OnPaint;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && OnPaint) {
            auto found = FSlotOf.find(watched);
            if (found != FSlotOf.end()) OnPaint(found->second);
        }
        return false;
    }

private:
    int FItems;
    std::unique_ptr<TWinControl> FWindow;
    TValueData* FData = nullptr;
    TCorvane* FArea = nullptr;
    std::vector<int> FShownIDs, FShownSlot;
    std::unordered_map<const QObject*, int> FSlotOf;
};

struct Case {
    int Number;
    int Items;
    double Rate;       // samples per second and item
    double GuiTarget;  // share of one core; 0 for none
    bool LatencyTarget;
    bool RepaintTarget;
    // Halfway through the window the GUI thread calls UpdateAreas itself,
    // as the options dialog does when it closes.
    bool GuiCall = false;
};

// How long a GUI thread's call waits for a feeder's queue before the
// feeders are stopped so that it can return.
constexpr double GuiCallLimitSeconds = 10.0;

// What the GUI thread sees while a scene runs on its own message loop.
struct LoopFigures {
    double Wall = 0;
    double GuiCpu = 0;
    double MaxLateMs = 0;
    std::vector<long> Paints = std::vector<long>(Shown, 0);
    double MinPaintsPerSecond() const {
        return Wall > 0 ? double(*std::min_element(Paints.begin(), Paints.end())) / Wall : 0;
    }
    double MedianPaintsPerSecond() const {
        std::vector<double> rates;
        for (long p : Paints) rates.push_back(Wall > 0 ? double(p) / Wall : 0);
        return Percentile(rates, 0.5);
    }
};

// Runs the message loop for a while with a 10 ms timer (and, with
// perFrame, the work of one frame on a timer of the screen's frame), and
// measures the GUI thread over it.
LoopFigures RunLoop(FeedScene& scene, double seconds, const std::function<void()>& perFrame) {
    LoopFigures figures;
    scene.OnPaint = [&](int slot) { ++figures.Paints[static_cast<std::size_t>(slot)]; };
    QEventLoop loop;
    QTimer tick, frame;
    tick.setTimerType(Qt::PreciseTimer);
    frame.setTimerType(Qt::PreciseTimer);
    const auto start = Clock::now();
    const double cpuStart = CpuSeconds(RUSAGE_THREAD);
    auto last = start;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const auto now = Clock::now();
        figures.MaxLateMs = std::max(figures.MaxLateMs, Seconds(now - last) * 1e3 - TickMs);
        last = now;
        if (Seconds(now - start) >= seconds) loop.quit();
    });
    if (perFrame) {
        QObject::connect(&frame, &QTimer::timeout, perFrame);
        frame.start(static_cast<int>(std::lround(1000.0 / scene.Area()->RefreshRate())));
    }
    tick.start(TickMs);
    loop.exec();
    figures.Wall = Seconds(Clock::now() - start);
    figures.GuiCpu = CpuSeconds(RUSAGE_THREAD) - cpuStart;
    scene.OnPaint = nullptr;
    return figures;
}

// The floors of a case, measured on its own scene.
struct Floors {
    LoopFigures Idle;
    LoopFigures Frames;  // the GUI thread repaints the 64 cells once a frame
    double ApplyUs = 0;  // one sample taken on the GUI thread, no area bound
};

Floors MeasureFloors(FeedScene& scene, double seconds) {
    Floors floors;
    floors.Idle = RunLoop(scene, seconds, nullptr);
    // The least a GUI thread does to show 64 changing cells at the screen's
    // rate: a new sample in each item (SetItem repaints nothing), then one
    // repaint of the area.
    long k = 1;
    TValueData* data = scene.Data();
    floors.Frames = RunLoop(scene, seconds, [&] {
        for (int slot = 0; slot < Shown; ++slot) {
            const int id = scene.ShownID(slot);
            TValueItem item = data->GetItem(id);
            std::copy(item.History.begin() + 1, item.History.end(), item.History.begin());
            item.Value = item.History[HistoryLength - 1] = SampleValue(id, k);
            data->SetItem(id, item);
        }
        ++k;
        data->UpdateAreas();
    });
    // Taking a sample on the GUI thread with the case's items and no area:
    // the lookup and the history, what each queued sample costs to apply.
    TValueData bare(nullptr);
    for (int id = 1; id <= scene.Items(); ++id) bare.AddItem(id, "Load", "", "%3.0f");
    const long samples = 200000;
    const auto start = Clock::now();
    for (long i = 0; i < samples; ++i) {
        const int id = 1 + static_cast<int>((i * 7919) % scene.Items());
        bare.SetData(id, SampleValue(id, 1 + i / scene.Items()));
    }
    floors.ApplyUs = Seconds(Clock::now() - start) * 1e6 / double(samples);
    scene.Reset();
    return floors;
}

// The cell's Paint alone, composing each time: the median of five rounds.
double CellPaintUs(FeedScene& scene) {
    TValueData* data = scene.Data();
    const int id = scene.ShownID(0);
    TValueCell* cell = scene.Cell(0);
    TValueItem item = data->GetItem(id);
    std::vector<double> rounds;
    struct ResetAfter {
        FeedScene& Scene;
        ~ResetAfter() { Scene.Reset(); }
    } reset{scene};
    long k = 1;
    for (int round = 0; round < 6; ++round) {
        const int paints = 1000;
        double spent = 0;
        for (int i = 0; i < paints; ++i) {
            item.Value = SampleValue(id, k++);
            data->SetItem(id, item);
            const auto start = Clock::now();
            cell->Paint();
            spent += Seconds(Clock::now() - start);
        }
        if (round > 0) rounds.push_back(spent * 1e6 / paints);
    }
    return Percentile(rounds, 0.5);
}

// The feeding threads of a case and what they sent.
class Feed {
public:
    Feed(FeedScene& scene, double rate)
        : FScene(scene),
          FRate(rate),
          FSent(static_cast<std::size_t>(scene.Items()) + 1),
          FSentAt(static_cast<std::size_t>(Shown * Ring)) {}
    ~Feed() { Stop(); }
    Feed(const Feed&) = delete;
    Feed& operator=(const Feed&) = delete;

    void Start() {
        FStart = Clock::now();
        for (int t = 0; t < Feeders; ++t) FThreads.emplace_back([this, t] { Run(t); });
    }
    // Asks the feeders to stop; they may be waiting for room in the queue,
    // which only the GUI thread's turns make.
    void AskToStop() { FStop = true; }
    bool Finished() const { return FFinished == Feeders; }
    void Stop() {
        FStop = true;
        while (!Finished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        for (std::thread& thread : FThreads) thread.join();
        FThreads.clear();
    }
    Clock::time_point Started() const { return FStart; }
    long Sent(int id) const { return FSent[static_cast<std::size_t>(id)].load(); }
    long TotalSent() const { return FTotal.load(std::memory_order_relaxed); }
    // When sample k of the item shown in slot was given to SetData, in
    // nanoseconds; negative when the ring no longer holds it.
    std::int64_t SentAt(int slot, int id, long k) const {
        const std::int64_t at = FSentAt[static_cast<std::size_t>(slot * Ring + k % Ring)].load();
        // A feeder writes a slot again only after it sent Ring - 1 later
        // samples (its count may lag by one pass).
        if (Sent(id) - k >= Ring - 2 * PerPass()) return -1;
        return at;
    }

private:
    // One millisecond of samples per item and pass, so that a feeder that
    // falls behind still serves its items in turn.
    long PerPass() const { return std::max(1L, std::lround(FRate / 1000.0)); }

    void Run(int t) {
        std::vector<int> mine;
        for (int id = t + 1; id <= FScene.Items(); id += Feeders) mine.push_back(id);
        TValueData* data = FScene.Data();
        const long perPass = PerPass();
        while (!FStop.load(std::memory_order_relaxed)) {
            const long due = static_cast<long>(Seconds(Clock::now() - FStart) * FRate);
            bool behind = false;
            long given = 0;
            for (int id : mine) {
                std::atomic<long>& sent = FSent[static_cast<std::size_t>(id)];
                long k = sent.load(std::memory_order_relaxed);
                const long upto = std::min(due, k + perPass);
                behind = behind || upto < due;
                const int slot = FScene.ShownSlot(id);
                for (++k; k <= upto; ++k) {
                    if (slot >= 0) FSentAt[static_cast<std::size_t>(slot * Ring + k % Ring)].store(NowNs());
                    data->SetData(id, SampleValue(id, k));
                    ++given;
                }
                if (upto > sent.load(std::memory_order_relaxed)) sent.store(upto);
            }
            FTotal.fetch_add(given, std::memory_order_relaxed);
            if (!behind)
                std::this_thread::sleep_until(FStart + std::chrono::duration_cast<Clock::duration>(
                                                           std::chrono::duration<double>(double(due + 1) / FRate)));
        }
        ++FFinished;
    }

    FeedScene& FScene;
    const double FRate;
    std::vector<std::atomic<long>> FSent;  // by item id: the last sample given
    std::vector<std::atomic<std::int64_t>> FSentAt;
    std::atomic<long> FTotal{0};
    std::atomic<bool> FStop{false};
    std::atomic<int> FFinished{0};
    Clock::time_point FStart;
    std::vector<std::thread> FThreads;
};

struct CaseFigures {
    LoopFigures Feeding;
    double MaxLateDrainMs = 0;
    double DrainSeconds = 0;
    bool Drained = false;
    double ProcessCpu = 0, XCpu = -1;
    std::vector<double> LatencyMs;    // the newest sample, at the paint that shows it
    std::vector<double> FirstWaitMs;  // the oldest sample a paint is the first to show
    long OutOfRing = 0;
    long Lost = 0, Disordered = 0, Missing = 0;
    double AchievedRate = 0;  // samples per second and item, over the window
    long BaseResident = 0, PeakResident = 0, PeakFirstHalf = 0, PeakSecondHalf = 0;
    double GuiCallSeconds = -1;
    bool GuiCallNeededStop = false;
};

CaseFigures RunCase(FeedScene& scene, const Case& c, double seconds, double warmup) {
    CaseFigures figures;
    Feed feed(scene, c.Rate);
    std::vector<long> shownLast(Shown, 0);
    enum { Warming, Measuring, Stopping, Draining } phase = Warming;
    bool measuring = false;
    scene.OnPaint = [&](int slot) {
        if (!measuring) return;
        ++figures.Feeding.Paints[static_cast<std::size_t>(slot)];
        const int id = scene.ShownID(slot);
        const TValueItem& item = scene.Item(id);
        const long k = SampleNumber(item.Value);
        long& shownBefore = shownLast[static_cast<std::size_t>(slot)];
        if (k == shownBefore) return;
        const std::int64_t now = NowNs();
        const std::int64_t at = feed.SentAt(slot, id, k);
        // The samples between the last one shown and this one were never
        // painted: the first of them waited longest for a picture.
        const std::int64_t first = shownBefore > 0 && shownBefore < k ? feed.SentAt(slot, id, shownBefore + 1) : -1;
        shownBefore = k;
        if (at < 0)
            ++figures.OutOfRing;
        else
            figures.LatencyMs.push_back(double(now - at) * 1e-6);
        if (first >= 0) figures.FirstWaitMs.push_back(double(now - first) * 1e-6);
        AuditHistory(item, figures.Lost, figures.Disordered);
    };
    figures.LatencyMs.reserve(static_cast<std::size_t>(Shown * 80 * (seconds + 1)));
    figures.FirstWaitMs.reserve(figures.LatencyMs.capacity());
    figures.BaseResident = ResidentBytes();
    figures.PeakResident = figures.BaseResident;

    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    auto last = Clock::now();
    Clock::time_point windowStart, windowEnd, stopAt;
    double cpuStart = 0, processStart = 0, xStart = -1;
    long sentStart = 0;
    long ticks = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const auto now = Clock::now();
        const double late = Seconds(now - last) * 1e3 - TickMs;
        last = now;
        ++ticks;
        const double since = Seconds(now - feed.Started());
        if (ticks % 5 == 0) {
            const long resident = ResidentBytes();
            figures.PeakResident = std::max(figures.PeakResident, resident);
            if (phase == Measuring) {
                long& half = Seconds(now - windowStart) < seconds / 2 ? figures.PeakFirstHalf : figures.PeakSecondHalf;
                half = std::max(half, resident);
            }
        }
        // Every item's history, ten times a second: a sample lost or out
        // of order in any item, shown or not.
        if (ticks % 10 == 0)
            for (int id = 1; id <= scene.Items(); ++id) AuditHistory(scene.Item(id), figures.Lost, figures.Disordered);
        switch (phase) {
            case Warming:
                if (since < warmup) break;
                phase = Measuring;
                measuring = true;
                windowStart = now;
                cpuStart = CpuSeconds(RUSAGE_THREAD);
                processStart = CpuSeconds(RUSAGE_SELF);
                xStart = XServerCpuSeconds();
                sentStart = feed.TotalSent();
                break;
            case Measuring:
                figures.Feeding.MaxLateMs = std::max(figures.Feeding.MaxLateMs, late);
                if (c.GuiCall && figures.GuiCallSeconds < 0 && since >= warmup + seconds / 2) {
                    std::atomic<bool> returned{false};
                    std::thread watchdog([&] {
                        const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                              std::chrono::duration<double>(GuiCallLimitSeconds));
                        while (!returned && Clock::now() < until)
                            std::this_thread::sleep_for(std::chrono::milliseconds(5));
                        if (returned) return;
                        figures.GuiCallNeededStop = true;
                        feed.AskToStop();
                    });
                    const auto called = Clock::now();
                    scene.Data()->UpdateAreas();
                    figures.GuiCallSeconds = Seconds(Clock::now() - called);
                    returned = true;
                    watchdog.join();
                }
                if (since < warmup + seconds) break;
                measuring = false;
                windowEnd = now;
                figures.Feeding.Wall = Seconds(windowEnd - windowStart);
                figures.Feeding.GuiCpu = CpuSeconds(RUSAGE_THREAD) - cpuStart;
                figures.ProcessCpu = CpuSeconds(RUSAGE_SELF) - processStart;
                if (xStart >= 0) figures.XCpu = XServerCpuSeconds() - xStart;
                figures.AchievedRate =
                    double(feed.TotalSent() - sentStart) / figures.Feeding.Wall / double(scene.Items());
                feed.AskToStop();
                stopAt = now;
                phase = Stopping;
                break;
            case Stopping:
            case Draining: {
                figures.MaxLateDrainMs = std::max(figures.MaxLateDrainMs, late);
                if (phase == Stopping) {
                    if (!feed.Finished()) break;
                    feed.Stop();
                    phase = Draining;
                }
                bool applied = true;
                for (int id = 1; id <= scene.Items() && applied; ++id)
                    applied = SampleNumber(scene.Item(id).Value) == feed.Sent(id);
                const double draining = Seconds(now - stopAt);
                if (applied || draining > DrainLimitSeconds) {
                    figures.Drained = applied;
                    figures.DrainSeconds = draining;
                    loop.quit();
                }
                break;
            }
        }
    });
    feed.Start();
    tick.start(TickMs);
    loop.exec();
    scene.OnPaint = nullptr;
    // What each feeder sent against what its items hold.
    for (int id = 1; id <= scene.Items(); ++id) {
        const TValueItem& item = scene.Item(id);
        const long sent = feed.Sent(id), held = SampleNumber(item.Value);
        if (held < sent) figures.Missing += sent - held;
        if (held > sent) ++figures.Disordered;
        AuditHistory(item, figures.Lost, figures.Disordered);
    }
    return figures;
}

// One printed figure beside its target.
void Line(const char* what, const std::string& value, const std::string& target = "", int verdict = -1) {
    std::printf("  %-46s %-22s %-28s %s\n", what, value.c_str(), target.c_str(),
                verdict < 0 ? "" : (verdict ? "ok" : "MISSED"));
}

std::string Fmt(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Share(double cpu, double wall) { return Fmt("%.1f %% of a core", wall > 0 ? 100.0 * cpu / wall : 0.0); }

bool StartsWith(const char* arg, const char* prefix) { return std::strncmp(arg, prefix, std::strlen(prefix)) == 0; }

}  // namespace

int main(int argc, char** argv) {
    double seconds = 30;
    std::string platform = "offscreen";
    std::vector<int> cases = {1, 2, 3, 4};
    for (int i = 1; i < argc; ++i) {
        if (StartsWith(argv[i], "--seconds=")) {
            seconds = std::strtod(argv[i] + 10, nullptr);
            if (!(seconds >= 1 && seconds <= 3600)) {
                std::fprintf(stderr, "corvane_feed_bench: --seconds=1..3600 expected\n");
                return 2;
            }
        } else if (StartsWith(argv[i], "--platform=")) {
            platform = argv[i] + 11;
        } else if (StartsWith(argv[i], "--cases=")) {
            cases.clear();
            for (const char* p = argv[i] + 8; *p; ++p) {
                if (*p >= '1' && *p <= '4')
                    cases.push_back(*p - '0');
                else if (*p != ',') {
                    std::fprintf(stderr, "corvane_feed_bench: --cases=LIST of 1 to 4 expected\n");
                    return 2;
                }
            }
        } else {
            std::fprintf(stderr,
                         "usage: corvane_feed_bench [--seconds=N] [--cases=1,2,3,4] [--platform=offscreen|xcb]\n");
            return 2;
        }
    }
    QTemporaryDir scratch;
    if (platform == "offscreen") {
        const QString config = scratch.path() + "/offscreen.json";
        QFile f(config);
        if (f.open(QIODevice::WriteOnly))
            f.write(R"({"windowFrameMargins": false, "screens": [{"name": "screen0", "x": 0, "y": 0, )"
                    R"("width": 1920, "height": 1200, "logicalDpi": 96, "logicalBaseDpi": 96}]})");
        f.close();
        platform += ":configfile=" + config.toStdString();
    }
    unsetenv("QT_SCALE_FACTOR");
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    unsetenv("QT_QPA_PLATFORMTHEME");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);

    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    const int cores = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 0;
    const double warmup = 1.0, floorSeconds = std::min(seconds, 3.0);
    std::printf(
        "corvane_feed_bench: platform %s, %d cores, %d feeding threads, %d cells of %d x %d shown, "
        "%.0f s per case after %.0f s of warming up\n",
        QApplication::platformName().toStdString().c_str(), cores, Feeders, Shown, CellWidth, CellHeight, seconds,
        warmup);

    const Case all[] = {
        {1, 100, 1000, 0.20, true, true},
        {2, 1000, 1000, 0.30, false, false},
        {3, 1000, 10000, 0, false, false},
        {4, 1000, 10000, 0, false, false, true},
    };
    bool faultless = true;
    double paintUs = -1;
    for (int number : cases) {
        const Case& c = all[number - 1];
        FeedScene scene(c.Items);
        const std::string problem = scene.Problem();
        if (!problem.empty()) {
            std::fprintf(stderr, "corvane_feed_bench: %s\n", problem.c_str());
            return 1;
        }
        if (paintUs < 0) {
            paintUs = CellPaintUs(scene);
            std::printf("\nA cell's paint alone (200 x 120, composing): %.1f us; the screen's refresh rate: %.0f Hz\n",
                        paintUs, scene.Area()->RefreshRate());
        }
        const Floors floors = MeasureFloors(scene, floorSeconds);
        const CaseFigures f = RunCase(scene, c, seconds, warmup);
        const double wall = f.Feeding.Wall;
        const double total = c.Rate * c.Items;
        std::printf("\nCase %d: %d items x %.0f samples/s (%.0f k/s) from %d threads, %d shown\n", c.Number, c.Items,
                    c.Rate, total / 1000, Feeders, Shown);
        // Samples still queued when the backlog's time ran out are not lost
        // (yet): the queue still holds them.
        const long lost = f.Lost + (f.Drained ? f.Missing : 0);
        if (c.GuiCall) {
            Line("UpdateAreas on the GUI thread meanwhile", Fmt("returned after %.3f s", f.GuiCallSeconds), "<= 50 ms",
                 f.GuiCallSeconds <= 0.05);
            Line("  the feeders had to stop for it to return", f.GuiCallNeededStop ? "yes" : "no", "no",
                 !f.GuiCallNeededStop);
        }
        Line("samples lost", std::to_string(lost), "0", lost == 0);
        Line("samples out of order", std::to_string(f.Disordered), "0", f.Disordered == 0);
        Line("backlog applied after the feeders stopped",
             f.Drained ? Fmt("in %.2f s", f.DrainSeconds) : Fmt("NO, after %.0f s", f.DrainSeconds), "yes", f.Drained);
        if (!f.Drained) Line("  samples not applied by then", std::to_string(f.Missing));
        faultless = faultless && lost == 0 && f.Disordered == 0 && f.Drained;
        Line("feeders' achieved rate per item",
             Fmt("%.0f samples/s", f.AchievedRate) + Fmt(" (%.0f %%)", 100.0 * f.AchievedRate / c.Rate),
             Fmt("%.0f asked", c.Rate), c.Number >= 3 ? -1 : f.AchievedRate >= 0.98 * c.Rate);
        Line("repaints per second per cell, least", Fmt("%.1f", f.Feeding.MinPaintsPerSecond()),
             c.RepaintTarget ? ">= 30" : "", c.RepaintTarget ? f.Feeding.MinPaintsPerSecond() >= 30 : -1);
        Line("  median over the cells", Fmt("%.1f", f.Feeding.MedianPaintsPerSecond()));
        Line("  floor: the GUI thread repainting each frame", Fmt("%.1f", floors.Frames.MinPaintsPerSecond()));
        const double gui = f.Feeding.GuiCpu / wall;
        Line("GUI thread CPU", Share(f.Feeding.GuiCpu, wall),
             c.GuiTarget > 0 ? Fmt("< %.0f %%", c.GuiTarget * 100) : "", c.GuiTarget > 0 ? gui < c.GuiTarget : -1);
        Line("  floor: idle (no samples)", Share(floors.Idle.GuiCpu, floors.Idle.Wall));
        Line("  floor: repainting the 64 cells each frame", Share(floors.Frames.GuiCpu, floors.Frames.Wall));
        Line("  floor: applying the samples (no area)", Fmt("%.1f %% of a core", floors.ApplyUs * total * 1e-4),
             Fmt("(%.3f us a sample)", floors.ApplyUs));
        Line("  feeders and GUI thread together", Share(f.ProcessCpu, wall));
        if (f.XCpu >= 0) Line("  the X server", Share(f.XCpu, wall));
        Line("latency SetData to paint event, p50", Fmt("%.2f ms", Percentile(f.LatencyMs, 0.5)));
        Line("  p99", Fmt("%.2f ms", Percentile(f.LatencyMs, 0.99)), c.LatencyTarget ? "< 20 ms" : "",
             c.LatencyTarget ? Percentile(f.LatencyMs, 0.99) < 20 : -1);
        Line("  max", Fmt("%.2f ms", Percentile(f.LatencyMs, 1.0)));
        Line("oldest sample first shown by a paint, p50", Fmt("%.2f ms", Percentile(f.FirstWaitMs, 0.5)));
        Line("  p99", Fmt("%.2f ms", Percentile(f.FirstWaitMs, 0.99)), c.LatencyTarget ? "< 20 ms" : "",
             c.LatencyTarget ? Percentile(f.FirstWaitMs, 0.99) < 20 : -1);
        if (f.OutOfRing > 0)
            Line("  paints of samples older than the ring", std::to_string(f.OutOfRing),
                 Fmt("(> %.1f s)", double(Ring) / c.Rate));
        Line("10 ms timer, most late while feeding", Fmt("%.1f ms", f.Feeding.MaxLateMs), "<= 50 ms",
             f.Feeding.MaxLateMs <= 50);
        Line("  while the backlog is applied", Fmt("%.1f ms", f.MaxLateDrainMs), "<= 50 ms", f.MaxLateDrainMs <= 50);
        Line("  floor: idle", Fmt("%.1f ms", floors.Idle.MaxLateMs));
        const double mb = 1024.0 * 1024.0;
        // The queue's bound: its calls take 64 MB at most.
        const double queueMb = 64.0;
        const double growth = double(f.PeakResident - f.BaseResident) / mb;
        Line("peak resident memory over the start", Fmt("%.1f MB", growth),
             Fmt("<= %.0f MB (queue + 50 %%)", queueMb * 1.5), growth <= queueMb * 1.5);
        // A GUI thread that did not turn in one half of the window did not
        // look at the memory then either.
        if (f.PeakFirstHalf > 0 && f.PeakSecondHalf > 0) {
            const double secondHalf = double(f.PeakSecondHalf - f.PeakFirstHalf) / mb;
            Line("  growth over the window's second half", Fmt("%.1f MB", secondHalf), "<= 8 MB", secondHalf <= 8);
        } else {
            Line("  growth over the window's second half", "not looked at", "<= 8 MB");
        }
        std::fflush(stdout);
    }
    return faultless ? 0 : 1;
}

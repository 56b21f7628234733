// The sources under load, against the real servers (started as the tests
// start them, on 127.0.0.1 with free ports), in a shown window of cells:
//
//   corvane_sources_bench mqtt [SECONDS]        100 topics x 100 messages/s
//                                               at QoS 1 through mosquitto,
//                                               64 of the items shown
//   corvane_sources_bench prometheus [SECONDS]  100 machines x 6 metrics (the
//                                               fleet's queries), every second
//   corvane_sources_bench scale                 reading an answer of 10,000
//                                               series and feeding 60,000 items
//
// Each run measures first, for the same time, the floor: the same window
// with the GUI thread doing nothing but its message loop. It prints the GUI
// thread's processor time in % of one core (the run's and the floor's),
// and for MQTT the messages lost by their sequence numbers (every sample
// each shown item took is checked in its history at each repaint), for
// Prometheus the time from a round's queries being sent to its values in
// the window's backing store (p50, p99, max).
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

#include <mosquitto.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "components/untCorvane.h"
#include "examples/fleet/FleetForm.h"
#include "sources/PrometheusReader.h"
#include "sources/untSources.h"
#include "tests/sources/ServerSupport.h"
#include "vcl/core/MainThread.h"
#include "vcl/forms/Forms.h"

using namespace untCorvane;
using namespace untSources;
using Clock = std::chrono::steady_clock;

namespace {

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs the GUI thread's message loop for the time; its processor time in %
// of one core.
double RunLoop(std::chrono::milliseconds time) {
    const double cpu = ThreadSeconds();
    const auto start = Clock::now();
    corvane_test::WaitUntil([] { return false; }, time);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    return 100.0 * (ThreadSeconds() - cpu) / wall;
}

// An area that checks, at each repaint, that every shown item took every
// sequence number since the last repaint, in order.
class TCheckingArea : public TCorvane {
public:
    using TCorvane::TCorvane;
    void Update() override {
        TCorvane::Update();
        if (!Data()) return;
        for (Integer r = 0; r < RowCount(); ++r)
            for (Integer c = 0; c < Rows(r)->CellCount(); ++c) Check(Data()->GetItem(Rows(r)->Cells(c)->ID()));
    }
    long Lost = 0, Taken = 0, Unchecked = 0;

private:
    void Check(const TValueItem& item) {
        if (item.ID < 0) return;
        double& last = FLast[item.ID];
        const double value = item.History[HistoryLength - 1];
        if (value <= last) return;
        // The new entries are at the end of the history.
        int fresh = 0;
        while (fresh < HistoryLength && item.History[static_cast<size_t>(HistoryLength - 1 - fresh)] > last) ++fresh;
        if (fresh == HistoryLength) {
            Unchecked += static_cast<long>(value - last);
        } else {
            for (int i = HistoryLength - fresh; i < HistoryLength; ++i) {
                const double expected =
                    (i == HistoryLength - fresh) ? last + 1 : item.History[static_cast<size_t>(i - 1)] + 1;
                if (item.History[static_cast<size_t>(i)] != expected)
                    Lost += static_cast<long>(item.History[static_cast<size_t>(i)] - expected);
            }
            Taken += fresh;
        }
        last = value;
    }
    std::map<Integer, double> FLast;
};

struct TWindow {
    std::unique_ptr<vcl::TWinControl> Window = std::make_unique<vcl::TWinControl>(nullptr);
    TValueData* Data = nullptr;
    TCheckingArea* Area = nullptr;
    TWindow() {
        Window->SetBounds(0, 0, 1000, 700);
        Data = new TValueData(Window.get());
        Area = new TCheckingArea(Window.get());
        Area->SetBounds(0, 0, 1000, 700);
        Area->SetData(Data);
        Window->Show();
    }
};

int Mqtt(int seconds) {
    corvane_test::TMosquitto broker;
    if (!broker.Start()) {
        std::fprintf(stderr, "mosquitto did not start: %s\n", broker.Log().c_str());
        return 1;
    }
    TWindow w;
    auto* source = new TMqttSource(w.Window.get());
    source->SetHost("127.0.0.1");
    source->SetPort(broker.Port);
    source->SetUserName(corvane_test::TMosquitto::User);
    source->SetPassword(corvane_test::TMosquitto::Password);
    TMqttBinding binding;
    binding.Topic = "bench/+";
    binding.ID = 1;
    binding.CaptionLevel = 2;
    binding.DisplayFormat = "%6.0f";
    source->AddBinding(binding);
    // The first 64 topics are shown, 8 to a row, as they appear.
    source->OnItemAdded = [&w](Integer ID, const vcl::String&) {
        if (ID <= 64) w.Area->AddCellAt((ID - 1) / 8, ID);
    };
    source->SetData(w.Data);
    source->Open();
    if (!corvane_test::WaitUntil([&] { return source->State() == TSourceState::Connected; },
                                 std::chrono::seconds(20))) {
        std::fprintf(stderr, "the source did not connect: %s\n", source->StateReason().c_str());
        return 1;
    }
    const double floor = RunLoop(std::chrono::seconds(seconds));

    constexpr int topics = 100, rate = 100;
    mosquitto* publisher = mosquitto_new(nullptr, true, nullptr);
    mosquitto_username_pw_set(publisher, corvane_test::TMosquitto::User, corvane_test::TMosquitto::Password);
    mosquitto_max_inflight_messages_set(publisher, 0);
    if (mosquitto_connect(publisher, "127.0.0.1", broker.Port, 60) != MOSQ_ERR_SUCCESS ||
        mosquitto_loop_start(publisher) != MOSQ_ERR_SUCCESS) {
        std::fprintf(stderr, "the publisher did not connect\n");
        return 1;
    }
    std::atomic<long> published{0};
    std::thread feeder([&] {
        const auto start = Clock::now();
        for (long tick = 1; tick <= static_cast<long>(seconds) * rate; ++tick) {
            std::this_thread::sleep_until(start + std::chrono::microseconds(tick * 1000000 / rate));
            for (int t = 0; t < topics; ++t) {
                char topic[32], payload[32];
                std::snprintf(topic, sizeof topic, "bench/t%03d", t);
                const int n = std::snprintf(payload, sizeof payload, "%ld", tick);
                if (mosquitto_publish(publisher, nullptr, topic, n, payload, 1, false) == MOSQ_ERR_SUCCESS) ++published;
            }
        }
    });
    const double cpu = RunLoop(std::chrono::seconds(seconds));
    feeder.join();
    const long total = published.load();
    const long last = static_cast<long>(seconds) * rate;
    // The rest arrives.
    corvane_test::WaitUntil(
        [&] {
            for (Integer id = 1; id <= topics; ++id)
                if (w.Data->GetItem(id).Value != static_cast<double>(last)) return false;
            return true;
        },
        std::chrono::seconds(30));
    long arrivedLast = 0;
    for (Integer id = 1; id <= topics; ++id)
        if (w.Data->GetItem(id).Value == static_cast<double>(last)) ++arrivedLast;
    mosquitto_disconnect(publisher);
    mosquitto_loop_stop(publisher, false);
    mosquitto_destroy(publisher);
    std::printf(
        "mqtt: %d topics x %d msg/s, QoS 1, %d s: %ld published, %d items, %ld topics with their last message\n",
        topics, rate, seconds, total, w.Data->CountItems(), arrivedLast);
    std::printf("mqtt: shown cells took %ld samples, lost %ld, unchecked %ld (more than a history between repaints)\n",
                w.Area->Taken, w.Area->Lost, w.Area->Unchecked);
    std::printf("mqtt: GUI thread %.1f %% of a core (floor, idle loop: %.1f %%)\n", cpu, floor);
    delete source;
    return 0;
}

int Prometheus(int seconds) {
    corvane_test::TPrometheus server;
    if (!server.Start(100, "nodes")) {
        std::fprintf(stderr, "Prometheus did not start: %s\n", server.Log().c_str());
        return 1;
    }
    TWindow w;
    auto* source = new TPrometheusSource(w.Window.get());
    source->SetURL(server.URL());
    source->SetInterval(1000);
    source->SetTimeout(900);
    for (int c = 0; c < fleet::ColumnCount; ++c) {
        TPromBinding b;
        b.Query = fleet::FleetColumns[c].Query;
        b.ID = fleet::FleetItemID(c, 0);
        b.Label = "instance";
        b.DisplayFormat = fleet::FleetColumns[c].DisplayFormat;
        b.Maximum = fleet::FleetColumns[c].Maximum;
        source->AddBinding(b);
    }
    // Every machine's row of six cells, 102 rows (the made-up machines and
    // the two node_exporters).
    source->OnItemAdded = [&w](Integer ID, const vcl::String&) {
        const Integer machine = ID % fleet::ColumnIDs;
        if (ID / fleet::ColumnIDs == 1)
            w.Area->AddCellAt(machine, ID);
        else if (w.Area->RowCount() > machine)
            w.Area->AddCellAt(machine, ID);
    };
    std::mutex lock;
    std::vector<double> latencies;
    std::atomic<bool> measuring{false};
    source->OnRoundRead = [&](Clock::time_point sent) {
        if (!measuring) return;
        // After the round's samples in the GUI thread's queue: runs once
        // they are applied, then paints what they changed.
        vcl::TThread::Queue(&latencies, [&, sent] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
            std::lock_guard<std::mutex> hold(lock);
            latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        });
    };
    source->SetData(w.Data);
    source->Open();
    if (!corvane_test::WaitUntil([&] { return w.Data->CountItems() >= 600; }, std::chrono::seconds(60))) {
        std::fprintf(stderr, "%d items after a minute: %s\n", w.Data->CountItems(), source->StateReason().c_str());
        return 1;
    }
    source->Close();
    const double floor = RunLoop(std::chrono::seconds(seconds));
    source->Open();
    measuring = true;
    const double cpu = RunLoop(std::chrono::seconds(seconds));
    measuring = false;
    source->Close();
    vcl::TThread::RemoveQueuedEvents(&latencies);
    // The first round after Open pays for the worker's start: Qt Network's
    // first use in a process loads its plugins and backends, and the
    // connection is new. It is shown apart.
    const double first = latencies.empty() ? 0.0 : latencies.front();
    std::vector<double> sorted(latencies.begin() + (latencies.empty() ? 0 : 1), latencies.end());
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: with fewer than 100 rounds the 99th percentile is the
    // slowest round.
    auto at = [&](double q) {
        if (sorted.empty()) return 0.0;
        const size_t rank = static_cast<size_t>(std::ceil(q * static_cast<double>(sorted.size())));
        return sorted[std::min(sorted.size(), std::max<size_t>(rank, 1)) - 1];
    };
    std::printf("prometheus: %d items (100 machines + 2 node_exporters x 6 metrics), every 1 s, %d s: %zu rounds\n",
                w.Data->CountItems(), seconds, latencies.size());
    std::printf(
        "prometheus: query to screen p50 %.1f ms, p99 %.1f ms, max %.1f ms; the first round after Open %.1f ms\n",
        at(0.5), at(0.99), sorted.empty() ? 0.0 : sorted.back(), first);
    std::printf("prometheus: GUI thread %.1f %% of a core (floor, idle loop: %.1f %%)\n", cpu, floor);
    delete source;
    return 0;
}

// What a round for 10,000 machines costs on this side, without a server:
// reading one query's answer of 10,000 series, and giving a data component
// of 60,000 items (10,000 machines x 6) one sample each, against the same
// samples into 600 items.
int Scale() {
    std::string body = R"({"status":"success","data":{"resultType":"vector","result":[)";
    for (int i = 0; i < 10000; ++i) {
        char series[160];
        std::snprintf(
            series, sizeof series,
            R"(%s{"metric":{"instance":"host-%05d.example.net:9100","job":"node"},"value":[1798895293.634,"%d.%03d"]})",
            i ? "," : "", i, i % 100, i % 1000);
        body += series;
    }
    body += "]}}";
    constexpr int reads = 20;
    auto start = Clock::now();
    size_t samples = 0;
    for (int r = 0; r < reads; ++r) samples += ReadPromAnswer(body).Samples.size();
    const double readMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / reads;
    std::printf("scale: one answer of 10,000 series, %zu bytes: read in %.1f ms; %zu samples\n", body.size(), readMs,
                samples / reads);

    auto feed = [](int items) {
        TValueData data(nullptr);
        for (int id = 0; id < items; ++id) data.AddItem(id, "host CPU %", "", "%3.0f");
        const auto begin = Clock::now();
        for (int i = 0; i < 60000; ++i) data.SetData(i % items, i);
        return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    };
    const double small = feed(600), large = feed(60000);
    std::printf("scale: 60,000 samples on the GUI thread into 600 items %.1f ms, into 60,000 items %.1f ms (%.0fx)\n",
                small, large, large / small);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    vcl::Application->Initialize();
    const std::string what = argc > 1 ? argv[1] : "";
    const int seconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 30;
    mosquitto_lib_init();
    if (what == "mqtt") return Mqtt(seconds);
    if (what == "prometheus") return Prometheus(seconds);
    if (what == "scale") return Scale();
    std::fprintf(stderr, "usage: corvane_sources_bench mqtt|prometheus [SECONDS] | scale\n");
    return 2;
}

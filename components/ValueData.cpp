#include <algorithm>
#include <chrono>

#include "components/Corvane.h"
#include "components/ItemDefaults.h"
#include "components/ValueData.h"
#include "vcl/core/MainThread.h"

namespace untCorvane {

TValueData::TValueData(TComponent* owner) : TComponent(owner) {
    CheckMainThread("TValueData::Create");
    FIniSection = "ValueData";
}

TValueData::~TValueData() {
    CheckMainThread("TValueData::Destroy");
    // Whoever feeds this component from a thread of its own (a source) is
    // told while it is still whole, so that it stops its thread first.
    SendFreeNotifications();
    {
        // Under the lock, so that a queue call that returned before this
        // point has also finished posting its turn, which is dropped here.
        std::lock_guard<std::mutex> hold(FQueueLock);
        FQueuedCalls.clear();
        FClosing = true;
        TThread::RemoveQueuedEvents(this);
    }
    FQueueRoom.notify_all();
    // Every bound area lets go of this component before it is gone; the
    // area's setter empties the slot and repaints its cells as empty.
    for (size_t slot = 0; slot < FAreas.size(); ++slot)
        if (TCorvane* area = FAreas[slot]) area->SetData(nullptr);
}

TValueItem* TValueData::Find(Integer ID) {
    for (TValueItem& item : FItems)
        if (item.ID == ID) return &item;
    return nullptr;
}

const TValueItem* TValueData::Find(Integer ID) const {
    for (const TValueItem& item : FItems)
        if (item.ID == ID) return &item;
    return nullptr;
}

void TValueData::AddItem(Integer ID, const String& Caption, const String& Hint, const String& DisplayFormat) {
    CheckMainThread("TValueData::AddItem");
    if (!ValidID(ID)) {
        TValueItem placeholder;
        placeholder.ID = ID;
        FItems.push_back(placeholder);
    }
    TValueItem item = DefaultValueItem();
    item.ID = ID;
    item.Caption = Caption;
    item.Hint = Hint;
    item.DisplayFormat = DisplayFormat;
    SetItem(ID, item);
}

TValueItem TValueData::GetItem(Integer ID) const {
    CheckMainThread("TValueData::GetItem");
    if (const TValueItem* item = Find(ID)) return *item;
    return EmptyValueItem();
}

void TValueData::SetItem(Integer ID, const TValueItem& Item) {
    CheckMainThread("TValueData::SetItem");
    if (TValueItem* item = Find(ID)) *item = Item;
}

bool TValueData::ValidID(Integer ID) const {
    CheckMainThread("TValueData::ValidID");
    return Find(ID) != nullptr;
}

Integer TValueData::IndexToID(Integer Index) const {
    CheckMainThread("TValueData::IndexToID");
    if (Index < 1 || Index > CountItems()) return -1;
    return FItems[static_cast<size_t>(Index - 1)].ID;
}

Integer TValueData::CountItems() const {
    CheckMainThread("TValueData::CountItems");
    return static_cast<Integer>(FItems.size());
}

// The three feeding calls: on the GUI thread they first apply what other
// threads queued before them (so a call never overtakes one that returned
// earlier in another thread), then do their own work and repaint once.
void TValueData::SetData(Integer ID, double Value) {
    if (!IsMainThread()) {
        QueueCall({TQueuedCall::qcSample, ID, Value});
        return;
    }
    const bool queuedRepaint = ApplyQueuedCalls();
    if (TakeSample(ID, Value) || queuedRepaint) RepaintAreas();
}

void TValueData::Clear() {
    if (!IsMainThread()) {
        QueueCall({TQueuedCall::qcClear, 0, 0.0});
        return;
    }
    ApplyQueuedCalls();
    ForgetSamples();
    RepaintAreas();
}

void TValueData::UpdateAreas() {
    if (!IsMainThread()) {
        QueueCall({TQueuedCall::qcUpdate, 0, 0.0});
        return;
    }
    ApplyQueuedCalls();
    RepaintAreas();
}

bool TValueData::TakeSample(Integer ID, double Value) {
    if (!Find(ID)) return false;
    TValueItem item = *Find(ID);
    item.Value = Value;
    std::copy(item.History.begin() + 1, item.History.end(), item.History.begin());
    item.History[HistoryLength - 1] = Value;
    double sum = 0.0;
    Integer count = 0;
    for (double sample : item.History) {
        if (sample > 0.0) {
            sum += sample;
            ++count;
        }
    }
    item.Average = count > 0 ? sum / count : Value;
    *Find(ID) = item;
    return true;
}

bool TValueData::ForgetSamples() {
    for (TValueItem& item : FItems) {
        item.Value = 0.0;
        item.Average = 0.0;
        item.History.fill(-1.0);
    }
    return true;
}

void TValueData::QueueCall(const TQueuedCall& call) {
    std::unique_lock<std::mutex> hold(FQueueLock);
    // A full queue holds the feeding thread back rather than grow without
    // bound or drop a sample: the GUI thread makes room as it applies them.
    // A GUI thread that makes none for a whole second is waiting itself,
    // most likely for this very thread to end (a host joining its feeders):
    // the call then goes in beyond the bound, one a second at the most, so
    // that the feeder gets to its end.
    FQueueRoom.wait_for(hold, QueueFullWait, [this] { return FQueuedCalls.size() < MaxQueuedCalls || FClosing; });
    if (FClosing) return;
    FQueuedCalls.push_back(call);
    // One turn on the GUI thread takes the calls queued until it runs;
    // while it waits, further calls only join the queue.
    if (!FRunPosted) {
        FRunPosted = true;
        TThread::Queue(this, [this] { RunQueuedCalls(); });
    }
}

namespace {

// The GUI thread's time for queued calls in one turn of its message loop:
// well inside a frame, so that input, timers and the repaint of the frame
// get their turn however long the queue.
constexpr auto QueueSlice = std::chrono::milliseconds(4);
// Calls taken from the queue at a time, between two looks at the clock.
constexpr std::size_t QueueBatch = 512;

}  // namespace

bool TValueData::ApplyQueuedCalls(bool slice) {
    const auto start = std::chrono::steady_clock::now();
    bool repaint = false;
    std::vector<TQueuedCall> calls;
    calls.reserve(QueueBatch);
    // A call of the GUI thread's own applies what was queued before it
    // began, and no more: feeders that keep pace would otherwise keep it
    // from ever returning. What they queue meanwhile is no earlier than
    // this call, and waits for the next turn.
    std::size_t left = 0;
    if (!slice) {
        std::lock_guard<std::mutex> hold(FQueueLock);
        left = FQueuedCalls.size();
    }
    for (;;) {
        calls.clear();
        bool more = false;
        {
            std::lock_guard<std::mutex> hold(FQueueLock);
            std::size_t n = std::min(QueueBatch, FQueuedCalls.size());
            if (!slice) n = std::min(n, left);
            calls.assign(FQueuedCalls.begin(), FQueuedCalls.begin() + static_cast<std::ptrdiff_t>(n));
            FQueuedCalls.erase(FQueuedCalls.begin(), FQueuedCalls.begin() + static_cast<std::ptrdiff_t>(n));
            more = !FQueuedCalls.empty();
            // Once the queue is empty, the next queued call posts a turn of
            // its own; one still waiting then finds nothing to do.
            if (!more) FRunPosted = false;
        }
        if (!slice) left -= calls.size();
        if (!calls.empty()) FQueueRoom.notify_all();
        for (const TQueuedCall& call : calls) {
            switch (call.Kind) {
                case TQueuedCall::qcSample:
                    repaint = TakeSample(call.ID, call.Value) || repaint;
                    break;
                case TQueuedCall::qcClear:
                    repaint = ForgetSamples() || repaint;
                    break;
                case TQueuedCall::qcUpdate:
                    repaint = true;
                    break;
            }
        }
        if (!more) break;
        if (!slice && left == 0) {
            // The rest is later than this call: a turn of its own takes it.
            std::lock_guard<std::mutex> hold(FQueueLock);
            if (!FRunPosted) {
                FRunPosted = true;
                TThread::Queue(this, [this] { RunQueuedCalls(); });
            }
            break;
        }
        if (slice && std::chrono::steady_clock::now() - start >= QueueSlice) {
            // The rest in the next turn, after the message loop's other work.
            TThread::Queue(this, [this] { RunQueuedCalls(); });
            break;
        }
    }
    return repaint;
}

void TValueData::RunQueuedCalls() {
    if (!ApplyQueuedCalls(true)) return;
    for (size_t slot = 0; slot < FAreas.size(); ++slot)
        if (TCorvane* area = FAreas[slot]) area->UpdateAtNextFrame();
}

void TValueData::RepaintAreas() {
    // An area's repaint cannot change the slots, but index rather than
    // iterate so that it would stay safe if it did.
    for (size_t slot = 0; slot < FAreas.size(); ++slot)
        if (TCorvane* area = FAreas[slot]) area->Update();
}

void TValueData::AddArea(TCorvane* Area) {
    CheckMainThread("TValueData::AddArea");
    if (!Area) return;
    if (std::find(FAreas.begin(), FAreas.end(), Area) != FAreas.end()) return;
    auto empty = std::find(FAreas.begin(), FAreas.end(), nullptr);
    if (empty != FAreas.end())
        *empty = Area;
    else
        FAreas.push_back(Area);
}

void TValueData::DelArea(TCorvane* Area) {
    CheckMainThread("TValueData::DelArea");
    for (TCorvane*& slot : FAreas)
        if (slot == Area) slot = nullptr;
}

TCorvane* TValueData::AreaSlot(Integer slot) const {
    CheckMainThread("TValueData::AreaSlot");
    if (slot < 0 || slot >= AreaSlotCount()) return nullptr;
    return FAreas[static_cast<size_t>(slot)];
}

}  // namespace untCorvane

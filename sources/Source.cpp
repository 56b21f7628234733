// The common part of the sources: opening and closing, the hand-over of
// samples and new items to the GUI thread, and the looks of items in
// trouble.
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "sources/PayloadReader.h"
#include "sources/SettingsText.h"
#include "sources/untSources.h"
#include "vcl/core/MainThread.h"
#include "vcl/core/SysUtils.h"

namespace untSources {

using untCorvane::TCorvane;
using untCorvane::TValueItem;
using untCorvane::TValueOptions;

const char* SourceStateName(TSourceState state) {
    switch (state) {
        case TSourceState::Closed:
            return "closed";
        case TSourceState::Connecting:
            return "connecting";
        case TSourceState::Connected:
            return "connected";
        case TSourceState::Failed:
            return "failed";
    }
    return "?";
}

// Looks in the environment first, then in the file. A variable that is set wins even when it is
// empty. With neither name given the result is empty and no problem is set.
String ReadSecret(const String& environmentName, const String& fileName, String& problem) {
    problem.clear();
    if (!environmentName.empty()) {
        if (const char* value = std::getenv(environmentName.c_str())) return value;
        // An unset variable is a problem only when there is no file to fall back on.
        if (fileName.empty()) {
            problem = "the environment variable " + environmentName + " is not set";
            return String();
        }
    }
    if (fileName.empty()) return String();
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        problem = "cannot read the secret file " + fileName;
        return String();
    }
    constexpr std::streamsize limit = 4096;
    String text(static_cast<size_t>(limit), '\0');
    in.read(text.data(), limit);
    // A file shorter than the limit makes the read fail formally, so the count of bytes read
    // decides, not the stream's state.
    text.resize(static_cast<size_t>(in.gcount()));
    // Only the first line counts: a file holding "abc" and a line break gives "abc", as editors
    // tend to add the break.
    const size_t end = text.find_first_of("\r\n");
    if (end != String::npos) text.resize(end);
    if (text.empty()) problem = "the secret file " + fileName + " is empty";
    return text;
}

std::chrono::milliseconds TSource::TBackoff::Next() {
    using std::chrono::milliseconds;
    // Successive calls give 1, 2, 4, 8, 16 and then 30 s, since doubling 16 would pass the
    // ceiling. A count of 0 marks the start of the series.
    FNext = FNext.count() == 0 ? milliseconds(1000) : std::min(FNext * 2, milliseconds(30000));
    return FNext;
}

TSource::TSource(TComponent* owner) : TComponent(owner) { CheckMainThread("TSource::Create"); }

TSource::~TSource() {
    CheckMainThread("TSource::Destroy");
    // The derived class stopped its worker already; whatever the worker
    // queued for this object and has not run goes with it.
    TThread::RemoveQueuedEvents(this);
    if (FData) FData->RemoveFreeNotification(this);
}

void TSource::SetData(TValueData* data) {
    CheckMainThread("TSource::SetData");
    if (data == FData) return;
    const bool wasActive = FActive;
    // The worker uses FData without a lock, so it has to be stopped before the pointer changes.
    // The source opens again on the new data component, or stays closed when that is null.
    if (wasActive) CloseNow();
    if (FData) FData->RemoveFreeNotification(this);
    FData = data;
    if (FData) FData->FreeNotification(this);
    if (wasActive && FData) OpenNow();
}

void TSource::SetActive(bool active) {
    CheckMainThread("TSource::SetActive");
    // While a form is being read the data component or other properties may not be set yet, so the
    // wish is only noted and Loaded carries it out.
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csReading)) {
        FActivateWhenLoaded = active;
        return;
    }
    if (active == FActive) return;
    if (active)
        OpenNow();
    else
        CloseNow();
}

void TSource::Loaded() {
    TComponent::Loaded();
    if (FActivateWhenLoaded && !ComponentState().Contains(csDesigning)) {
        FActivateWhenLoaded = false;
        SetActive(true);
    }
}

void TSource::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // The data component tells this before its destructor does anything.
    if (operation == opRemove && component == FData) {
        // Closing here still finds the data component usable, so the worker can be joined and the
        // chosen looks put back before the pointer is cleared.
        if (FActive) CloseNow();
        FData = nullptr;
    }
}

// Does nothing without a data component or in the designer; FActive then stays false. The items
// and all state are prepared before StartWorker, because the thread may report from its first
// moment.
void TSource::OpenNow() {
    if (!FData || ComponentState().Contains(csDesigning)) return;
    for (const TFixedItem& fixed : FixedItems()) {
        // An item that exists already keeps its caption, maximum and step; the binding's values
        // serve only for one created here.
        if (!FData->ValidID(fixed.ID)) {
            FData->AddItem(fixed.ID, fixed.Caption, String(), fixed.DisplayFormat);
            TValueItem item = FData->GetItem(fixed.ID);
            item.Maximum = fixed.Maximum;
            item.Step = fixed.Step;
            FData->SetItem(fixed.ID, item);
        }
        NoteOwn(fixed.ID);
    }
    FStopping = false;
    // These two maps belong to the worker while it runs. They are cleared with no worker alive, so
    // that the new one reports each trouble afresh.
    FReportedProblems.clear();
    FReportedDown.clear();
    FActive = true;
    FState = TSourceState::Connecting;
    FStateReason = "connecting";
    ApplyAllLooks();
    StartWorker();
}

// The order matters: ask, join, then drop the queued calls, because only after the join can no
// more be queued. A call left over would otherwise change looks after the source is closed.
void TSource::CloseNow() {
    AskStop();
    StopWorker();
    FActive = false;
    TThread::RemoveQueuedEvents(this);
    {
        std::lock_guard<std::mutex> hold(FLock);
        FPending.clear();
        FLastFed.clear();
        FStale.clear();
    }
    // Needs the choices saved in FLooks, so it comes before they are cleared.
    RestoreChosenLooks();
    FLooks.clear();
    FState = TSourceState::Closed;
    FStateReason.clear();
}

void TSource::AskStop() {
    {
        // The flag is atomic, yet set under the lock: otherwise it could change between
        // WaitOrStop's test and its sleep, and the wake-up would be lost for the whole wait.
        std::lock_guard<std::mutex> hold(FLock);
        FStopping = true;
    }
    FWake.notify_all();
}

bool TSource::WaitOrStop(std::chrono::steady_clock::duration wait) {
    std::unique_lock<std::mutex> hold(FLock);
    // True means the source is stopping, false that the time has passed. Spurious wake-ups just go
    // on waiting.
    return FWake.wait_for(hold, wait, [this] { return FStopping.load(); });
}

void TSource::NoteOwn(Integer ID) {
    // The set keeps duplicates out, the vector keeps the order in which the items came.
    if (FOwn.insert(ID).second) FOwnOrder.push_back(ID);
}

// For an item that exists before its first value: it shows the waiting text at once. Entering it
// in FStale lets the first Feed lift that text in the same way as a stale mark.
void TSource::Adopt(Integer ID, const String& waiting) {
    CheckMainThread("TSource::Adopt");
    if (!FActive || !FData || !FData->ValidID(ID)) return;
    NoteOwn(ID);
    {
        std::lock_guard<std::mutex> hold(FLock);
        FStale.insert(ID);
    }
    FLooks[ID].Stale = true;
    FLooks[ID].StaleReason = waiting;
    ApplyLook(ID);
}

// ---------------------------------------------------------------------------
// From the worker

void TSource::ReportState(TSourceState state, const String& reason) {
    // FState and FStateReason are touched only on the GUI thread, so the worker queues the change.
    // A repeated report is dropped there, and OnStateChange fires only for real changes.
    TThread::Queue(this, [this, state, reason] {
        if (state == FState && reason == FStateReason) return;
        FState = state;
        FStateReason = reason;
        ApplyAllLooks();
        if (OnStateChange) OnStateChange(this);
    });
}

// Called on the worker thread. The value goes straight to the data component, unless the item is
// still waiting to be added, in which case it joins the list RegisterItem opened.
void TSource::Feed(Integer ID, double value) {
    bool wasStale = false;
    bool kept = false;
    {
        std::lock_guard<std::mutex> hold(FLock);
        FLastFed[ID] = std::chrono::steady_clock::now();
        // Erasing tells whether the item was marked, so only the first value after a gap queues a
        // redraw.
        wasStale = FStale.erase(ID) > 0;
        auto pending = FPending.find(ID);
        if (pending != FPending.end()) {
            pending->second.push_back(value);
            kept = true;
        }
    }
    // Outside the lock: SetData may wait for room in the data component's
    // queue, and the GUI thread takes this lock to hand over new items.
    if (!kept) FData->SetData(ID, value);
    if (wasStale)
        TThread::Queue(this, [this, ID] {
            FLooks[ID].Stale = false;
            ApplyLook(ID);
        });
}

void TSource::ReportItemProblem(Integer ID, const String& problem) {
    // Only changes go to the GUI thread: most rounds change nothing.
    auto reported = FReportedProblems.find(ID);
    // An item never reported counts as having no problem, so an empty text for it is no change.
    // FReportedProblems needs no lock because only the worker uses it while running.
    if (reported == FReportedProblems.end() ? problem.empty() : reported->second == problem) return;
    FReportedProblems[ID] = problem;
    TThread::Queue(this, [this, ID, problem] {
        if (FLooks[ID].Problem == problem) return;
        FLooks[ID].Problem = problem;
        ApplyLook(ID);
    });
}

// Unlike a problem, a "down" reason also takes the item's format and options away in ApplyLook, so
// that an old value does not pass for a current one.
void TSource::ReportItemDown(Integer ID, const String& reason) {
    auto reported = FReportedDown.find(ID);
    if (reported == FReportedDown.end() ? reason.empty() : reported->second == reason) return;
    FReportedDown[ID] = reason;
    TThread::Queue(this, [this, ID, reason] {
        if (FLooks[ID].Down == reason) return;
        FLooks[ID].Down = reason;
        ApplyLook(ID);
    });
}

void TSource::RegisterItem(Integer ID, const String& caption, const String& hint, const String& displayFormat,
                           double maximum, double step, const String& key) {
    {
        std::lock_guard<std::mutex> hold(FLock);
        // Done before the call is queued, so that a Feed right after this keeps its value instead
        // of sending it to an item that does not exist yet.
        FPending.emplace(ID, std::vector<double>());
    }
    TThread::Queue(this, [this, ID, caption, hint, displayFormat, maximum, step, key] {
        if (!FData) return;
        // An item left from an earlier opening is reused with its settings; OnItemAdded is called
        // for it all the same.
        if (!FData->ValidID(ID)) {
            FData->AddItem(ID, caption, hint, displayFormat);
            TValueItem item = FData->GetItem(ID);
            item.Maximum = maximum;
            item.Step = step;
            FData->SetItem(ID, item);
        }
        NoteOwn(ID);
        if (OnItemAdded) OnItemAdded(ID, key);
        ApplyLook(ID);
        // Under the lock, so that a sample the worker feeds after this turn
        // reaches the data component after the ones kept until now.
        std::lock_guard<std::mutex> hold(FLock);
        auto pending = FPending.find(ID);
        if (pending == FPending.end()) return;
        for (double value : pending->second) FData->SetData(ID, value);
        // With the list gone, Feed sends later values directly.
        FPending.erase(pending);
    });
}

// Called by the worker after a round. Only items that have been fed at least once are judged, and
// each is reported once until a new value takes it out of FStale.
void TSource::CheckStale(std::chrono::steady_clock::duration maxAge) {
    const auto now = std::chrono::steady_clock::now();
    std::vector<Integer> newlyStale;
    {
        std::lock_guard<std::mutex> hold(FLock);
        for (const auto& [id, fed] : FLastFed)
            if (now - fed > maxAge && FStale.insert(id).second) newlyStale.push_back(id);
    }
    if (newlyStale.empty()) return;
    // Whole seconds, at least 1: a limit of 10000 ms reads "10 s" and one of 500 ms reads "1 s".
    const long seconds = static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(maxAge).count());
    const String reason = "stale: no value for more than " + std::to_string(seconds > 0 ? seconds : 1) + " s";
    TThread::Queue(this, [this, newlyStale, reason] {
        for (Integer id : newlyStale) {
            FLooks[id].Stale = true;
            FLooks[id].StaleReason = reason;
            ApplyLook(id);
        }
    });
}

// ---------------------------------------------------------------------------
// Looks, on the GUI thread

void TSource::TakeChosen(TLook& look, const TValueItem& item) {
    // The first look at an item takes all it shows as the user's choice, so this has to run before
    // the source changes anything on it.
    if (!look.Saved) {
        look.ChosenHint = item.Hint;
        look.ChosenFormat = item.DisplayFormat;
        look.ChosenOptions = item.Options;
        look.Saved = true;
        return;
    }
    // What differs from what this source last put there is the user's or
    // the host's choice, made meanwhile (in the options dialog, say).
    if (item.Hint != look.ShownHint) look.ChosenHint = item.Hint;
    if (item.DisplayFormat != look.ShownFormat) look.ChosenFormat = item.DisplayFormat;
    if (item.Options != look.ShownOptions) look.ChosenOptions = item.Options;
}

// Decides what an item shows, by rank: trouble of the whole source, then the item's own "down"
// reason, then staleness, then a problem with its latest value. The first three clear the format
// and options; a problem changes only the hint.
void TSource::ApplyLook(Integer ID) {
    if (!FData || !FData->ValidID(ID)) return;
    TLook& look = FLooks[ID];
    TValueItem item = FData->GetItem(ID);
    // Has to come before the item is overwritten, or an edit made since the last call would be
    // lost.
    TakeChosen(look, item);
    const bool sourceDown = FActive && FState != TSourceState::Connected;
    const String captionOnly = sourceDown           ? FStateReason
                               : !look.Down.empty() ? look.Down
                               : look.Stale         ? look.StaleReason
                                                    : String();
    if (!captionOnly.empty()) {
        item.Hint = captionOnly;
        item.DisplayFormat = "";
        item.Options = {};
    } else {
        item.Hint = look.Problem.empty() ? look.ChosenHint : look.Problem;
        item.DisplayFormat = look.ChosenFormat;
        item.Options = look.ChosenOptions;
    }
    // Remembered so that the next TakeChosen can tell this source's own texts from a change made
    // by someone else. If the source showed "closed for repair" and the item now says "Kitchen",
    // "Kitchen" becomes the chosen hint.
    look.ShownHint = item.Hint;
    look.ShownFormat = item.DisplayFormat;
    look.ShownOptions = item.Options;
    FData->SetItem(ID, item);
    SetCellHints(ID, item.Hint);
    FData->UpdateAreas();
}

void TSource::ApplyAllLooks() {
    // FOwnOrder is not emptied on closing, so items found in an earlier session also show the
    // source's state after it is opened again.
    for (Integer id : FOwnOrder) ApplyLook(id);
}

void TSource::RestoreChosenLooks() {
    if (!FData) return;
    for (auto& [id, look] : FLooks) {
        if (!look.Saved || !FData->ValidID(id)) continue;
        TValueItem item = FData->GetItem(id);
        // Picks up edits made since the last look, so that closing does not undo them.
        TakeChosen(look, item);
        item.Hint = look.ChosenHint;
        item.DisplayFormat = look.ChosenFormat;
        item.Options = look.ChosenOptions;
        FData->SetItem(id, item);
        SetCellHints(id, item.Hint);
    }
    FData->UpdateAreas();
}

void TSource::SetCellHints(Integer ID, const String& hint) {
    // A cell takes its item's hint when it is bound; one bound already is
    // told here.
    for (Integer slot = 0; slot < FData->AreaSlotCount(); ++slot) {
        TCorvane* area = FData->AreaSlot(slot);
        // A slot may be empty, so the slot count is not the number of areas.
        if (!area) continue;
        for (Integer r = 0; r < area->RowCount(); ++r) {
            untCorvane::TValueRow* row = area->Rows(r);
            for (Integer c = 0; c < row->CellCount(); ++c)
                if (row->Cells(c)->ID() == ID) row->Cells(c)->SetHint(hint);
        }
    }
}

}  // namespace untSources

// ---------------------------------------------------------------------------
// Settings

namespace untSources {

// A missing, malformed or non-finite entry gives the default; the reason for it is dropped.
double ReadNumber(const TIniFile& ini, const String& section, const String& key, double defaultValue) {
    const String text = ini.ReadString(section, key, "");
    double value = 0.0;
    String problem;
    return ReadPlainNumber(text, value, problem) ? value : defaultValue;
}

void WriteNumber(TIniFile& ini, const String& section, const String& key, double value) {
    char buffer[64];
    // Writes the shortest text that reads back as the same double, with a point under every
    // locale: 0.1 gives "0.1". The result is not zero-terminated, hence the string built from both
    // ends.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    ini.WriteString(section, key, ec == std::errc() ? String(buffer, end) : String("0"));
}

namespace {

String SettingsFileOf(const String& fileName) {
    return fileName.empty() ? ChangeFileExt(ExecutablePath(), ".ini") : fileName;
}

}  // namespace

// The section is the IniSection or else the component's name. Without such a section all settings
// stay as they are. An open source goes on with its old ones, as the worker took copies when it
// started.
void TSource::RestoreSettings(const String& fileName) {
    CheckMainThread("TSource::RestoreSettings");
    TIniFile ini(SettingsFileOf(fileName));
    const String section = FIniSection.empty() ? Name() : FIniSection;
    if (section.empty() || !ini.SectionExists(section)) return;
    ReadSettings(ini, section);
}

void TSource::SaveSettings(const String& fileName) {
    CheckMainThread("TSource::SaveSettings");
    TIniFile ini(SettingsFileOf(fileName));
    const String section = FIniSection.empty() ? Name() : FIniSection;
    // Saving without a section name throws, where restoring returns quietly: a save that did
    // nothing would lose the settings unnoticed.
    if (section.empty()) throw EComponentError("A source needs a name or an IniSection to save its settings");
    WriteSettings(ini, section);
    ini.UpdateFile();
}

std::vector<TSource*> CreateSourcesFromSettings(TComponent* owner, TValueData* data, const String& fileName) {
    CheckMainThread("CreateSourcesFromSettings");
    const String file = SettingsFileOf(fileName);
    std::vector<String> sections;
    {
        TIniFile ini(file);
        ini.ReadSections(sections);
        std::vector<String> chosen;
        for (const String& section : sections) {
            const String kind = LowerCase(ini.ReadString(section, "Source", ""));
            // Kind and section name are packed into one string; sections of any other kind are
            // passed over.
            if (kind == "mqtt" || kind == "prometheus") chosen.push_back(kind + ":" + section);
        }
        sections.swap(chosen);
    }
    std::vector<TSource*> made;
    for (const String& entry : sections) {
        // The first colon is the separator, as neither kind contains one: "mqtt:lab:1" gives the
        // section "lab:1".
        const size_t colon = entry.find(':');
        const String kind = entry.substr(0, colon);
        TSource* source = nullptr;
        if (kind == "mqtt")
            source = new TMqttSource(owner);
        else
            source = new TPrometheusSource(owner);
        // The order is needed: the section name tells RestoreSettings where to read, and the
        // settings and the data component have to be in place before Open, which does nothing
        // without data.
        source->SetIniSection(entry.substr(colon + 1));
        source->RestoreSettings(file);
        source->SetData(data);
        source->Open();
        made.push_back(source);
    }
    return made;
}

}  // namespace untSources

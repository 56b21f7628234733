// untSources: values from where they live. Non-visual components that feed
// a TValueData from an MQTT broker (TMqttSource) or a Prometheus server
// (TPrometheusSource), each from a worker thread of its own.
//
// A source binds what it reads to item IDs: a binding names one item, or a
// first ID from which it registers an item per topic or series as it first
// appears. Samples go through TValueData::SetData from the worker thread,
// in the order they arrived; nothing the worker does waits for the GUI
// thread, and registering items is handed to the GUI thread.
//
// State: Connecting, Connected or Failed with a reason. While a source is
// not connected its items show their caption only, with the reason as their
// hint, and the worker tries again after 1 s, then 2, 4, ... up to 30 s. An
// item that has not had a value for two intervals is shown as stale the
// same way. A payload or answer that does not read leaves the value as it
// was and says why in the item's hint until a good one comes. What the
// user chose for an item (hint, display format, options) comes back when
// the trouble ends, and is what the item holds whenever the source is
// closed, so that the settings file never keeps the makeshift look.
//
// Settings: a source reads its settings and bindings from a section of a
// settings file (RestoreSettings) and writes them back (SaveSettings).
// Secrets never go there: the section names an environment variable or a
// file that holds them.
//
// Threads: every operation here belongs to the GUI thread. Close (and the
// destructor, and freeing the data component) stops the worker and waits
// for it.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "components/untCorvane.h"
#include "vcl/core/Classes.h"
#include "vcl/files/IniFiles.h"

namespace untSources {

using namespace vcl;
using untCorvane::TValueData;

enum class TSourceState { Closed, Connecting, Connected, Failed };
const char* SourceStateName(TSourceState state);

// Where a secret comes from: the environment variable named first, else
// the file (its first line; at most 4 KiB is read). Empty when neither
// gives one; problem says why when a named one could not be read.
String ReadSecret(const String& environmentName, const String& fileName, String& problem);

// ---------------------------------------------------------------------------
// The common part of the sources.

class TSource : public TComponent {
    Q_OBJECT
    Q_PROPERTY(untCorvane::TValueData* Data READ Data WRITE SetData)
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(vcl::String IniSection READ IniSection WRITE SetIniSection)
    Q_PROPERTY(int StaleAfter READ StaleAfter WRITE SetStaleAfter)
    Q_CLASSINFO("default:Active", "False")
    Q_CLASSINFO("default:StaleAfter", "0")

public:
    explicit TSource(TComponent* owner);
    ~TSource() override;

    TValueData* Data() const { return FData; }
    void SetData(TValueData* data);
    // Opening needs a data component; without one, Active stays false.
    bool Active() const { return FActive; }
    void SetActive(bool active);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    const String& IniSection() const { return FIniSection; }
    void SetIniSection(const String& section) { FIniSection = section; }
    // Milliseconds without a value after which an item is stale; 0 for
    // never. A Prometheus source counts two intervals when this is 0.
    Integer StaleAfter() const { return FStaleAfter; }
    void SetStaleAfter(Integer ms) { FStaleAfter = ms < 0 ? 0 : ms; }

    // The state as the GUI thread last heard it.
    TSourceState State() const { return FState; }
    const String& StateReason() const { return FStateReason; }
    // Called on the GUI thread after State changed.
    TNotifyEvent OnStateChange;
    // Called on the GUI thread when the source has registered an item of
    // its own for a new topic or series (or found it registered already):
    // the item's ID and the topic, or the series' label value.
    std::function<void(Integer ID, const String& key)> OnItemAdded;

    // The IDs this source feeds: its bindings' items and those it
    // registered, in the order they became known.
    const std::vector<Integer>& ItemIDs() const { return FOwnOrder; }

    // Counts a registered item as this source's before any value came for
    // it (a machine a host remembers from its last run): it follows the
    // source's state, and shows its caption with `waiting` as hint until
    // its first value. While open only.
    void Adopt(Integer ID, const String& waiting);

    // The settings file: the program's (the executable's name with ".ini")
    // unless one is named.
    void RestoreSettings(const String& fileName = String());
    void SaveSettings(const String& fileName = String());

    void Loaded() override;

protected:
    // The worker: started on Open, once the bindings' items exist; stopped
    // (and joined) on Close.
    virtual void StartWorker() = 0;
    virtual void StopWorker() = 0;
    // The bindings' fixed items, registered on Open when missing.
    struct TFixedItem {
        Integer ID;
        String Caption;
        String DisplayFormat;
        double Maximum;
        double Step;
    };
    virtual std::vector<TFixedItem> FixedItems() const = 0;
    virtual void ReadSettings(TIniFile& ini, const String& section) = 0;
    virtual void WriteSettings(TIniFile& ini, const String& section) = 0;

    // For the worker thread.
    void ReportState(TSourceState state, const String& reason);
    void Feed(Integer ID, double value);
    // A hint-only trouble of one item (a payload that does not read);
    // empty when it is over.
    void ReportItemProblem(Integer ID, const String& problem);
    // A trouble that leaves the item with nothing to show (a query the
    // server refuses); empty when it is over.
    void ReportItemDown(Integer ID, const String& reason);
    // An item per topic or series: the ID is the worker's to choose; the
    // samples fed before the GUI thread has it are kept and given then, in
    // order.
    void RegisterItem(Integer ID, const String& caption, const String& hint, const String& displayFormat,
                      double maximum, double step, const String& key);
    // Marks the items fed last longer than maxAge ago as stale, and brings
    // back those fed since.
    void CheckStale(std::chrono::steady_clock::duration maxAge);

    // The backoff between attempts: 1 s doubling to 30 s; Reset after a
    // connection that worked.
    class TBackoff {
    public:
        std::chrono::milliseconds Next();
        void Reset() { FNext = std::chrono::milliseconds(0); }

    private:
        std::chrono::milliseconds FNext{0};
    };

    // Waits until the time passed or Stop was asked; true when stopping.
    bool WaitOrStop(std::chrono::steady_clock::duration wait);
    bool Stopping() const { return FStopping.load(); }
    void AskStop();

    void Notification(TComponent* component, TOperation operation) override;

private:
    struct TLook {
        // What the item holds when nothing is wrong, and what this source
        // last gave it.
        bool Saved = false;
        String ChosenHint, ChosenFormat;
        untCorvane::TValueOptions ChosenOptions;
        String ShownHint, ShownFormat;
        untCorvane::TValueOptions ShownOptions;
        String Problem;  // hint only
        String Down;     // caption only
        bool Stale = false;
        String StaleReason;
    };
    void OpenNow();
    void CloseNow();
    // GUI thread: the item's look after its troubles and the source's.
    void ApplyLook(Integer ID);
    static void TakeChosen(TLook& look, const untCorvane::TValueItem& item);
    void ApplyAllLooks();
    void RestoreChosenLooks();
    void NoteOwn(Integer ID);
    void SetCellHints(Integer ID, const String& hint);

    TValueData* FData = nullptr;
    bool FActive = false;
    bool FActivateWhenLoaded = false;
    String FIniSection;
    Integer FStaleAfter = 0;
    TSourceState FState = TSourceState::Closed;
    String FStateReason;
    std::map<Integer, TLook> FLooks;
    std::set<Integer> FOwn;
    std::vector<Integer> FOwnOrder;

    // Shared with the worker, under FLock.
    std::mutex FLock;
    std::condition_variable FWake;
    std::atomic<bool> FStopping{false};
    std::map<Integer, std::vector<double>> FPending;
    std::map<Integer, std::chrono::steady_clock::time_point> FLastFed;
    std::set<Integer> FStale;
    // The worker's own: what it last told the GUI thread of each item.
    std::map<Integer, String> FReportedProblems, FReportedDown;
};

// ---------------------------------------------------------------------------
// MQTT

struct TMqttBinding {
    // A topic filter; "+" and "#" match as MQTT says.
    String Topic;
    // The item; with CaptionLevel, the first of the items made per topic.
    Integer ID = 0;
    // The JSON field path ("value", "sensor.temp", "values[2]"); empty for
    // a payload that is a plain number.
    String Field;
    // 0 for one item fed by every matching topic. N > 0: an item per
    // matching topic, registered as it first appears, captioned by the
    // topic's N-th level (counted from 1).
    Integer CaptionLevel = 0;
    // The caption of a single item; of per-topic items, text before the
    // level's.
    String Caption;
    String DisplayFormat = "%5.1f";
    double Maximum = 0.0;
    double Step = 0.0;
    // At most this many per-topic items; further topics are left out.
    Integer MaxItems = 1000;
};

class TMqttSource : public TSource {
    Q_OBJECT
    Q_PROPERTY(vcl::String Host READ Host WRITE SetHost)
    Q_PROPERTY(int Port READ Port WRITE SetPort)
    Q_PROPERTY(vcl::String CAFile READ CAFile WRITE SetCAFile)
    Q_PROPERTY(vcl::String CertFile READ CertFile WRITE SetCertFile)
    Q_PROPERTY(vcl::String KeyFile READ KeyFile WRITE SetKeyFile)
    Q_PROPERTY(vcl::String UserName READ UserName WRITE SetUserName)
    Q_PROPERTY(vcl::String PasswordVariable READ PasswordVariable WRITE SetPasswordVariable)
    Q_PROPERTY(vcl::String PasswordFile READ PasswordFile WRITE SetPasswordFile)
    Q_PROPERTY(vcl::String ClientID READ ClientID WRITE SetClientID)
    Q_PROPERTY(int KeepAlive READ KeepAlive WRITE SetKeepAlive)
    Q_PROPERTY(int QoS READ QoS WRITE SetQoS)
    Q_CLASSINFO("default:Host", "'localhost'")
    Q_CLASSINFO("default:Port", "1883")
    Q_CLASSINFO("default:KeepAlive", "60")
    Q_CLASSINFO("default:QoS", "1")

public:
    explicit TMqttSource(TComponent* owner);
    ~TMqttSource() override;

    const String& Host() const { return FHost; }
    void SetHost(const String& v) { FHost = v; }
    Integer Port() const { return FPort; }
    void SetPort(Integer v) { FPort = v; }
    // TLS is on when a CA file is named.
    const String& CAFile() const { return FCAFile; }
    void SetCAFile(const String& v) { FCAFile = v; }
    const String& CertFile() const { return FCertFile; }
    void SetCertFile(const String& v) { FCertFile = v; }
    const String& KeyFile() const { return FKeyFile; }
    void SetKeyFile(const String& v) { FKeyFile = v; }
    const String& UserName() const { return FUserName; }
    void SetUserName(const String& v) { FUserName = v; }
    // The password: given here in code, or read on Open from the variable
    // or the file named; it is never streamed nor written to the settings.
    void SetPassword(const String& v) { FPassword = v; }
    const String& PasswordVariable() const { return FPasswordVariable; }
    void SetPasswordVariable(const String& v) { FPasswordVariable = v; }
    const String& PasswordFile() const { return FPasswordFile; }
    void SetPasswordFile(const String& v) { FPasswordFile = v; }
    // Empty: the library makes one up.
    const String& ClientID() const { return FClientID; }
    void SetClientID(const String& v) { FClientID = v; }
    Integer KeepAlive() const { return FKeepAlive; }
    void SetKeepAlive(Integer v) { FKeepAlive = v < 5 ? 5 : v; }
    // 0 or 1.
    Integer QoS() const { return FQoS; }
    void SetQoS(Integer v) { FQoS = v <= 0 ? 0 : 1; }

    // Bindings take effect on the next Open.
    void AddBinding(const TMqttBinding& binding) { FBindings.push_back(binding); }
    // A topic filter to one item, the payload a plain number or, with a
    // field path, JSON.
    void AddBinding(const String& topic, Integer ID, const String& field = String()) {
        TMqttBinding binding;
        binding.Topic = topic;
        binding.ID = ID;
        binding.Field = field;
        AddBinding(binding);
    }
    void ClearBindings() { FBindings.clear(); }
    const std::vector<TMqttBinding>& Bindings() const { return FBindings; }

protected:
    void StartWorker() override;
    void StopWorker() override;
    std::vector<TFixedItem> FixedItems() const override;
    void ReadSettings(TIniFile& ini, const String& section) override;
    void WriteSettings(TIniFile& ini, const String& section) override;

private:
    struct TWorker;
    String FHost = "localhost";
    Integer FPort = 1883;
    String FCAFile, FCertFile, FKeyFile, FUserName, FPassword, FPasswordVariable, FPasswordFile, FClientID;
    Integer FKeepAlive = 60;
    Integer FQoS = 1;
    std::vector<TMqttBinding> FBindings;
    std::unique_ptr<TWorker> FWorker;
    friend struct TWorker;
};

// ---------------------------------------------------------------------------
// Prometheus

struct TPromBinding {
    // A PromQL instant query.
    String Query;
    // The item; with Label, the first of the items made per series.
    Integer ID = 0;
    // Empty: the query's first sample feeds one item. A label name: an item
    // per series, by that label's value, registered as it first appears and
    // captioned by it. Its ID is ID plus the value's number, counted from 0
    // in the order the source first saw each value of that label in any
    // binding: a machine has the same offset from every binding's ID.
    String Label;
    // The caption of a single item; of per-series items, text after the
    // label's value.
    String Caption;
    String DisplayFormat = "%5.1f";
    double Maximum = 0.0;
    double Step = 0.0;
    Integer MaxItems = 10000;
};

class TPrometheusSource : public TSource {
    Q_OBJECT
    Q_PROPERTY(vcl::String URL READ URL WRITE SetURL)
    Q_PROPERTY(int Interval READ Interval WRITE SetInterval)
    Q_PROPERTY(int Timeout READ Timeout WRITE SetTimeout)
    Q_PROPERTY(vcl::String CAFile READ CAFile WRITE SetCAFile)
    Q_PROPERTY(vcl::String UserName READ UserName WRITE SetUserName)
    Q_PROPERTY(vcl::String PasswordVariable READ PasswordVariable WRITE SetPasswordVariable)
    Q_PROPERTY(vcl::String PasswordFile READ PasswordFile WRITE SetPasswordFile)
    Q_PROPERTY(vcl::String TokenVariable READ TokenVariable WRITE SetTokenVariable)
    Q_PROPERTY(vcl::String TokenFile READ TokenFile WRITE SetTokenFile)
    Q_CLASSINFO("default:URL", "'http://localhost:9090'")
    Q_CLASSINFO("default:Interval", "5000")
    Q_CLASSINFO("default:Timeout", "3000")

public:
    explicit TPrometheusSource(TComponent* owner);
    ~TPrometheusSource() override;

    // The server's root; /api/v1/query is added.
    const String& URL() const { return FURL; }
    void SetURL(const String& v) { FURL = v; }
    // Milliseconds between two rounds of queries (at least 100).
    Integer Interval() const { return FInterval; }
    void SetInterval(Integer v) { FInterval = v < 100 ? 100 : v; }
    // Milliseconds a round's answer may take (at least 50).
    Integer Timeout() const { return FTimeout; }
    void SetTimeout(Integer v) { FTimeout = v < 50 ? 50 : v; }
    // For https: the CA that signed the server's certificate; empty for the
    // system's CAs.
    const String& CAFile() const { return FCAFile; }
    void SetCAFile(const String& v) { FCAFile = v; }
    // Basic authentication when a user name is given; else a bearer token
    // when one is given. Secrets as for TMqttSource.
    const String& UserName() const { return FUserName; }
    void SetUserName(const String& v) { FUserName = v; }
    void SetPassword(const String& v) { FPassword = v; }
    const String& PasswordVariable() const { return FPasswordVariable; }
    void SetPasswordVariable(const String& v) { FPasswordVariable = v; }
    const String& PasswordFile() const { return FPasswordFile; }
    void SetPasswordFile(const String& v) { FPasswordFile = v; }
    void SetToken(const String& v) { FToken = v; }
    const String& TokenVariable() const { return FTokenVariable; }
    void SetTokenVariable(const String& v) { FTokenVariable = v; }
    const String& TokenFile() const { return FTokenFile; }
    void SetTokenFile(const String& v) { FTokenFile = v; }

    void AddBinding(const TPromBinding& binding) { FBindings.push_back(binding); }
    void ClearBindings() { FBindings.clear(); }
    const std::vector<TPromBinding>& Bindings() const { return FBindings; }

    // The number of a label value (see TPromBinding::Label), for a host
    // that keeps machines at the same IDs from one run to the next: called
    // on the worker thread, once per new value; a negative answer leaves
    // the source's own count.
    std::function<Integer(const String& label, const String& value)> OnSeriesNumber;

    // When each round's answers were all read, for measuring: called on
    // the worker thread with the time the round's first query was sent.
    std::function<void(std::chrono::steady_clock::time_point)> OnRoundRead;

protected:
    void StartWorker() override;
    void StopWorker() override;
    std::vector<TFixedItem> FixedItems() const override;
    void ReadSettings(TIniFile& ini, const String& section) override;
    void WriteSettings(TIniFile& ini, const String& section) override;

private:
    struct TWorker;
    String FURL = "http://localhost:9090";
    Integer FInterval = 5000;
    Integer FTimeout = 3000;
    String FCAFile, FUserName, FPassword, FPasswordVariable, FPasswordFile, FToken, FTokenVariable, FTokenFile;
    std::vector<TPromBinding> FBindings;
    std::unique_ptr<TWorker> FWorker;
    friend struct TWorker;
};

// ---------------------------------------------------------------------------

// Makes, owned by owner and feeding data, a source for every section of the
// settings file that has "Source=mqtt" or "Source=prometheus", restores its
// settings and opens it. The program's settings file unless one is named.
std::vector<TSource*> CreateSourcesFromSettings(TComponent* owner, TValueData* data, const String& fileName = String());

// Registers the source classes with the form reader and the palette page
// "Sources".
void Register();

}  // namespace untSources

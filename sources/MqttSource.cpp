// TMqttSource: a libmosquitto client on a worker thread of its own.
#include <mosquitto.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "sources/PayloadReader.h"
#include "sources/SettingsText.h"
#include "sources/untSources.h"
#include "vcl/core/MainThread.h"
#include "vcl/core/SysUtils.h"

namespace untSources {

namespace {

// libmosquitto has to be initialised before its other functions are used. The once_flag lets
// several sources, even on different threads, share a single call.
void InitLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

// The text of one topic level (counted from 1), kept printable and short
// for a caption.
String TopicLevel(const String& topic, Integer level) {
    // Skips level - 1 slashes. For "home/kitchen/temp" and level 2, start moves from 0 to 5 and
    // end is 12, which gives "kitchen". Level 4 finds no third slash and gives an empty text, for
    // which Deliver uses the whole topic.
    size_t start = 0;
    for (Integer i = 1; i < level; ++i) {
        start = topic.find('/', start);
        if (start == String::npos) return String();
        ++start;
    }
    const size_t end = topic.find('/', start);
    String text = topic.substr(start, end == String::npos ? String::npos : end - start);
    if (text.size() > 64) text.resize(64);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return text;
}

}  // namespace

// All that the worker thread works with. StartWorker fills it with copies of the settings before
// the thread starts, so a later change to a setting such as the host takes effect at the next
// start. From then on Run and the library callbacks, which run inside its calls, use these fields
// on the one thread and need no lock.
struct TMqttSource::TWorker {
    // A binding prepared for use. PathProblem holds the reason when either the field path or the
    // topic filter is bad, and Deliver then reports that instead of reading a value.
    struct TBound {
        TMqttBinding Binding;
        std::vector<TPathStep> Path;
        String PathProblem;
        bool ValidFilter = false;
        // Per-topic items: the topics seen and their IDs.
        std::map<String, Integer> Topics;
    };

    TMqttSource* Source;
    String Host, CAFile, CertFile, KeyFile, UserName, Password, ClientID, SecretProblem;
    Integer Port, KeepAlive, QoS;
    std::vector<TBound> Bound;
    // Made by Setup and destroyed by Run on each of its ways out, also after a Setup that failed
    // halfway.
    mosquitto* Client = nullptr;
    std::thread Thread;
    // Set by the callbacks during a loop call, on the worker thread.
    bool Refused = false;
    String RefusedReason;
    // The text of the last error the library logged, emptied before each attempt. It often says
    // more about a TLS failure than the return code does.
    String LastLibraryError;
    bool Subscribed = false;

    explicit TWorker(TMqttSource* source) : Source(source) {}

    void Run();
    String Setup();
    void Connected(int rc);
    void Message(const mosquitto_message* message);
    void Deliver(TBound& bound, const String& topic, std::string_view payload);
    String ConnectFailure(int rc) const;
};

TMqttSource::TMqttSource(TComponent* owner) : TSource(owner) {}

// Closing has to happen here: once the base destructor runs, the members and overrides of this
// class are gone, while the thread might still be using them.
TMqttSource::~TMqttSource() { Close(); }

// Lists the items known before any message arrives. Bindings with a CaptionLevel above 0 are left
// out, as Deliver registers an item for each of their topics when it first appears. An empty
// caption is replaced by the topic.
std::vector<TSource::TFixedItem> TMqttSource::FixedItems() const {
    std::vector<TFixedItem> items;
    for (const TMqttBinding& b : FBindings)
        if (b.CaptionLevel <= 0)
            items.push_back({b.ID, b.Caption.empty() ? b.Topic : b.Caption, b.DisplayFormat, b.Maximum, b.Step});
    return items;
}

void TMqttSource::StartWorker() {
    InitLibrary();
    FWorker = std::make_unique<TWorker>(this);
    TWorker& w = *FWorker;
    w.Host = FHost;
    w.Port = FPort;
    w.CAFile = FCAFile;
    w.CertFile = FCertFile;
    w.KeyFile = FKeyFile;
    w.UserName = FUserName;
    w.Password = FPassword;
    // A password set directly wins; the variable or file is consulted only without one. A problem
    // met here is kept for Run, which reports it as the source's failure.
    if (w.Password.empty() && (!FPasswordVariable.empty() || !FPasswordFile.empty()))
        w.Password = ReadSecret(FPasswordVariable, FPasswordFile, w.SecretProblem);
    w.ClientID = FClientID;
    w.KeepAlive = FKeepAlive;
    w.QoS = FQoS;
    for (const TMqttBinding& b : FBindings) {
        TWorker::TBound bound;
        bound.Binding = b;
        if (!ParseFieldPath(b.Field, bound.Path, bound.PathProblem)) bound.Path.clear();
        // A bad filter, such as "a/#/b" with '#' before the end, is kept in the list so that its
        // item can show the reason, but Connected does not subscribe to it. Its message replaces
        // one about the path.
        bound.ValidFilter = mosquitto_sub_topic_check(b.Topic.c_str()) == MOSQ_ERR_SUCCESS;
        if (!bound.ValidFilter) bound.PathProblem = "'" + b.Topic + "' is not a valid topic filter";
        w.Bound.push_back(std::move(bound));
    }
    // Must stay last, since the thread reads the fields filled above without a lock. The reference
    // stays valid because FWorker keeps the object until StopWorker has joined the thread.
    w.Thread = std::thread([&w] { w.Run(); });
}

// Joins before freeing: destroying a joinable std::thread ends the program, and Run still uses the
// worker. Unless setup failed, Run returns only once Source->Stopping() is true, so without a stop
// request the join would wait forever.
void TMqttSource::StopWorker() {
    if (!FWorker) return;
    if (FWorker->Thread.joinable()) FWorker->Thread.join();
    FWorker.reset();
}

// MOSQ_ERR_ERRNO only says that the cause is in errno, so the system's text is used for it. A TLS
// error gets the logged detail in brackets.
String TMqttSource::TWorker::ConnectFailure(int rc) const {
    String reason;
    if (rc == MOSQ_ERR_ERRNO)
        reason = std::strerror(errno);
    else
        reason = mosquitto_strerror(rc);
    if (rc == MOSQ_ERR_TLS && !LastLibraryError.empty()) reason += " (" + LastLibraryError + ")";
    return reason;
}

// Creates and configures the client, and returns an empty text or the reason for failing. It does
// not connect; callbacks, login and TLS have to be in place before Run does.
String TMqttSource::TWorker::Setup() {
    // Without a client ID the library makes one up, which it permits only with a clean session,
    // the true passed here. The last argument comes back to the callbacks as self.
    Client = mosquitto_new(ClientID.empty() ? nullptr : ClientID.c_str(), true, this);
    if (!Client) return "cannot make an MQTT client: " + String(std::strerror(errno));
    mosquitto_int_option(Client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_log_callback_set(Client, [](mosquitto*, void* self, int level, const char* text) {
        if (level & MOSQ_LOG_ERR) static_cast<TWorker*>(self)->LastLibraryError = text ? text : "";
    });
    mosquitto_connect_callback_set(Client,
                                   [](mosquitto*, void* self, int rc) { static_cast<TWorker*>(self)->Connected(rc); });
    mosquitto_message_callback_set(Client, [](mosquitto*, void* self, const mosquitto_message* message) {
        static_cast<TWorker*>(self)->Message(message);
    });
    // A password counts only together with a user name; an empty one is passed as null, meaning
    // none.
    if (!UserName.empty()) {
        const int rc =
            mosquitto_username_pw_set(Client, UserName.c_str(), Password.empty() ? nullptr : Password.c_str());
        if (rc != MOSQ_ERR_SUCCESS) return "user name refused: " + String(mosquitto_strerror(rc));
    }
    // Naming a CA file is what turns TLS on. The client certificate and key are used only along
    // with it.
    if (!CAFile.empty()) {
        const int rc = mosquitto_tls_set(Client, CAFile.c_str(), nullptr, CertFile.empty() ? nullptr : CertFile.c_str(),
                                         KeyFile.empty() ? nullptr : KeyFile.c_str(), nullptr);
        if (rc != MOSQ_ERR_SUCCESS)
            return "TLS settings refused (CA file " + CAFile + "): " + String(mosquitto_strerror(rc));
    }
    return String();
}

// Runs inside mosquitto_loop when the broker answers the connection request. With a clean session
// the broker keeps no subscriptions, so they are requested again after each reconnect. A refusal
// is only noted here; Run sees the flag and ends the attempt.
void TMqttSource::TWorker::Connected(int rc) {
    if (rc != 0) {
        Refused = true;
        RefusedReason = "the broker refused the connection: " + String(mosquitto_connack_string(rc));
        return;
    }
    for (TBound& bound : Bound) {
        if (!bound.ValidFilter) continue;
        mosquitto_subscribe(Client, nullptr, bound.Binding.Topic.c_str(), QoS);
    }
    // Means that the requests have been made, not that the broker has confirmed them. It is set
    // even when no binding has a valid filter.
    Subscribed = true;
}

// The library owns the message and frees it after the callback, so the payload view must not be
// kept. An empty payload may come with a null pointer, which gives a view of length 0. Each
// binding whose filter matches gets the message, so one message can feed several items.
void TMqttSource::TWorker::Message(const mosquitto_message* message) {
    if (!message || !message->topic) return;
    const String topic = message->topic;
    const std::string_view payload(static_cast<const char*>(message->payload),
                                   message->payloadlen > 0 ? static_cast<size_t>(message->payloadlen) : 0);
    for (TBound& bound : Bound) {
        bool matches = false;
        if (mosquitto_topic_matches_sub(bound.Binding.Topic.c_str(), topic.c_str(), &matches) != MOSQ_ERR_SUCCESS ||
            !matches)
            continue;
        Deliver(bound, topic, payload);
    }
}

// Finds the item a message belongs to, then feeds it the value or reports why there is none.
void TMqttSource::TWorker::Deliver(TBound& bound, const String& topic, std::string_view payload) {
    const TMqttBinding& b = bound.Binding;
    Integer id = b.ID;
    if (b.CaptionLevel > 0) {
        auto found = bound.Topics.find(topic);
        if (found == bound.Topics.end()) {
            // IDs are handed out in order of arrival. With ID 100 and MaxItems 3 the first three
            // topics get 100, 101 and 102; a fourth is dropped, while the known ones go on. The
            // map lasts as long as the worker, so IDs survive a reconnect but not a restart.
            if (static_cast<Integer>(bound.Topics.size()) >= b.MaxItems) return;
            id = b.ID + static_cast<Integer>(bound.Topics.size());
            bound.Topics.emplace(topic, id);
            const String level = TopicLevel(topic, b.CaptionLevel);
            Source->RegisterItem(id, b.Caption + (level.empty() ? topic : level), topic, b.DisplayFormat, b.Maximum,
                                 b.Step, topic);
        } else {
            id = found->second;
        }
    }
    // Checked after the item is registered, so that a per-topic binding has an item to show the
    // problem on.
    if (!bound.PathProblem.empty()) {
        Source->ReportItemProblem(id, topic + ": " + bound.PathProblem);
        return;
    }
    double value = 0.0;
    String problem;
    if (!ReadPayload(payload, bound.Path, value, problem)) {
        Source->ReportItemProblem(id, topic + ": " + problem);
        return;
    }
    Source->ReportItemProblem(id, String());
    Source->Feed(id, value);
}

void TMqttSource::TWorker::Run() {
    TBackoff backoff;
    const String setupProblem = Setup();
    // Neither problem would go away by trying again, so the thread ends instead of entering the
    // retry loop. Client is null here if it could not be created.
    if (!setupProblem.empty() || !SecretProblem.empty()) {
        Source->ReportState(TSourceState::Failed, setupProblem.empty() ? SecretProblem : setupProblem);
        if (Client) mosquitto_destroy(Client);
        Client = nullptr;
        return;
    }
    // A binding that cannot work says so on its item at once.
    for (const TBound& bound : Bound)
        if (!bound.PathProblem.empty() && bound.Binding.CaptionLevel <= 0)
            Source->ReportItemDown(bound.Binding.ID, bound.Binding.Topic + ": " + bound.PathProblem);
    bool first = true;
    const auto staleAfter = std::chrono::milliseconds(Source->StaleAfter());
    while (!Source->Stopping()) {
        Source->ReportState(TSourceState::Connecting, "connecting to " + Host + ":" + std::to_string(Port));
        Refused = false;
        Subscribed = false;
        LastLibraryError.clear();
        // mosquitto_reconnect reuses the host, port and keep-alive of an earlier
        // mosquitto_connect, so the full call is repeated until one has succeeded.
        int rc = first ? mosquitto_connect(Client, Host.c_str(), Port, KeepAlive) : mosquitto_reconnect(Client);
        String reason;
        if (rc != MOSQ_ERR_SUCCESS) {
            reason = "cannot connect to " + Host + ":" + std::to_string(Port) + ": " + ConnectFailure(rc);
        } else {
            first = false;
            bool reported = false;
            auto lastStaleCheck = std::chrono::steady_clock::now();
            while (!Source->Stopping()) {
                // Does the network work and runs the callbacks. The wait of at most 100 ms also
                // bounds how long a stop request or a stale check is held up on a quiet
                // connection.
                rc = mosquitto_loop(Client, 100, 1);
                // Tested before rc, so that the broker's own reason is reported rather than the
                // closed connection that follows a refusal.
                if (Refused) break;
                if (rc != MOSQ_ERR_SUCCESS) break;
                // Reported once per connection, and only after the broker has accepted it.
                // Resetting the backoff here and not after the connect call keeps a broker that
                // answers but refuses from resetting it each time.
                if (Subscribed && !reported) {
                    Source->ReportState(TSourceState::Connected, "connected to " + Host + ":" + std::to_string(Port));
                    reported = true;
                    backoff.Reset();
                }
                const auto now = std::chrono::steady_clock::now();
                // Busy topics can end the loop call far more often than every 100 ms, so checks
                // are kept over 200 ms apart. A StaleAfter of 0 or less turns them off.
                if (staleAfter.count() > 0 && now - lastStaleCheck > std::chrono::milliseconds(200)) {
                    Source->CheckStale(staleAfter);
                    lastStaleCheck = now;
                }
            }
            // A requested stop is no failure: it leaves without reporting one and without the wait
            // below.
            if (Source->Stopping()) {
                mosquitto_disconnect(Client);
                break;
            }
            if (Refused)
                reason = RefusedReason;
            else if (rc == MOSQ_ERR_TLS || (!reported && !LastLibraryError.empty()))
                reason = "TLS with " + Host + ":" + std::to_string(Port) +
                         " failed: " + (LastLibraryError.empty() ? String(mosquitto_strerror(rc)) : LastLibraryError);
            else
                reason = "lost the connection to " + Host + ":" + std::to_string(Port) + ": " + ConnectFailure(rc);
            mosquitto_disconnect(Client);
        }
        Source->ReportState(TSourceState::Failed, reason);
        // The wait can be cut short by a stop, so closing the source does not have to sit out the
        // backoff.
        if (Source->WaitOrStop(backoff.Next())) break;
    }
    mosquitto_destroy(Client);
    Client = nullptr;
}

// ---------------------------------------------------------------------------
// Settings

void TMqttSource::ReadSettings(TIniFile& ini, const String& section) {
    // Each current value is passed as the default, so a missing key leaves its setting alone. The
    // password itself is not read from the file, only the variable or file that holds it.
    FHost = ini.ReadString(section, "Host", FHost);
    FPort = ini.ReadInteger(section, "Port", FPort);
    FCAFile = ini.ReadString(section, "CAFile", FCAFile);
    FCertFile = ini.ReadString(section, "CertFile", FCertFile);
    FKeyFile = ini.ReadString(section, "KeyFile", FKeyFile);
    FUserName = ini.ReadString(section, "UserName", FUserName);
    FPasswordVariable = ini.ReadString(section, "PasswordVariable", FPasswordVariable);
    FPasswordFile = ini.ReadString(section, "PasswordFile", FPasswordFile);
    FClientID = ini.ReadString(section, "ClientID", FClientID);
    SetKeepAlive(ini.ReadInteger(section, "KeepAlive", FKeepAlive));
    SetQoS(ini.ReadInteger(section, "QoS", FQoS));
    SetStaleAfter(ini.ReadInteger(section, "StaleAfter", StaleAfter()));
    // The default of -1 tells a missing key from a count of 0: the first keeps the present
    // bindings, the second clears them.
    const Integer count = ini.ReadInteger(section, "Bindings", -1);
    if (count < 0) return;
    FBindings.clear();
    // The limit keeps a wrong count from causing an endless read. Numbers without a topic are
    // skipped, so gaps in the numbering do no harm.
    for (Integer i = 1; i <= count && i <= 10000; ++i) {
        const String key = "Binding" + std::to_string(i) + ".";
        TMqttBinding b;
        b.Topic = ini.ReadString(section, key + "Topic", "");
        if (b.Topic.empty()) continue;
        b.ID = ini.ReadInteger(section, key + "ID", 0);
        b.Field = ini.ReadString(section, key + "Field", "");
        b.CaptionLevel = ini.ReadInteger(section, key + "CaptionLevel", 0);
        b.Caption = ini.ReadString(section, key + "Caption", "");
        b.DisplayFormat = ini.ReadString(section, key + "DisplayFormat", b.DisplayFormat);
        b.Maximum = ReadNumber(ini, section, key + "Maximum", 0.0);
        b.Step = ReadNumber(ini, section, key + "Step", 0.0);
        b.MaxItems = ini.ReadInteger(section, key + "MaxItems", b.MaxItems);
        FBindings.push_back(b);
    }
}

// Writes the keys ReadSettings reads. A password set directly is not among them and has to be set
// again after loading.
void TMqttSource::WriteSettings(TIniFile& ini, const String& section) {
    ini.WriteString(section, "Source", "mqtt");
    ini.WriteString(section, "Host", FHost);
    ini.WriteInteger(section, "Port", FPort);
    ini.WriteString(section, "CAFile", FCAFile);
    ini.WriteString(section, "CertFile", FCertFile);
    ini.WriteString(section, "KeyFile", FKeyFile);
    ini.WriteString(section, "UserName", FUserName);
    ini.WriteString(section, "PasswordVariable", FPasswordVariable);
    ini.WriteString(section, "PasswordFile", FPasswordFile);
    ini.WriteString(section, "ClientID", FClientID);
    ini.WriteInteger(section, "KeepAlive", FKeepAlive);
    ini.WriteInteger(section, "QoS", FQoS);
    ini.WriteInteger(section, "StaleAfter", StaleAfter());
    ini.WriteInteger(section, "Bindings", static_cast<Integer>(FBindings.size()));
    for (size_t i = 0; i < FBindings.size(); ++i) {
        const TMqttBinding& b = FBindings[i];
        // Keys count from 1, so FBindings[0] is written as "Binding1.Topic" and so on.
        const String key = "Binding" + std::to_string(i + 1) + ".";
        ini.WriteString(section, key + "Topic", b.Topic);
        ini.WriteInteger(section, key + "ID", b.ID);
        ini.WriteString(section, key + "Field", b.Field);
        ini.WriteInteger(section, key + "CaptionLevel", b.CaptionLevel);
        ini.WriteString(section, key + "Caption", b.Caption);
        ini.WriteString(section, key + "DisplayFormat", b.DisplayFormat);
        WriteNumber(ini, section, key + "Maximum", b.Maximum);
        WriteNumber(ini, section, key + "Step", b.Step);
        ini.WriteInteger(section, key + "MaxItems", b.MaxItems);
    }
}

}  // namespace untSources

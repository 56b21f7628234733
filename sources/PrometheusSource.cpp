// TPrometheusSource: rounds of instant queries over Qt Network, on a thread
// of its own with its own event loop.
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include "sources/PrometheusReader.h"
#include "sources/SettingsText.h"
#include "sources/untSources.h"

namespace untSources {

namespace {

// What one query of a round came back with.
struct TQueryResult {
    // A fault of the server or the way to it: the source is down.
    String Fault;
    // The query's own trouble (refused by the server): its items are.
    String Refused;
    TPromAnswer Answer;
};

}  // namespace

// A thread of the standard library, joined by Close: ThreadSanitizer sees
// that hand-over, where the waits of Qt's own thread class are hidden from
// it. Qt gives the thread an event loop of its own when the first QEventLoop
// is made on it.
struct TPrometheusSource::TWorker {
    // Series maps each label value this binding has met to its item ID; an entry means that
    // RegisterItem was already called for it.
    struct TBound {
        TPromBinding Binding;
        std::map<String, Integer> Series;
    };

    TPrometheusSource* Source;
    QUrl Endpoint;
    // SecretProblem carries any fault found before the thread starts, a bad URL included; when it
    // is set, run reports it and ends without touching the network.
    String CAFile, Authorization, SecretProblem;
    Integer Interval = 5000, Timeout = 3000;
    std::vector<TBound> Bound;
    // Keyed by label name, then label value, and shared by all bindings of the source. The numbers
    // last as long as the worker, so closing and opening again starts afresh.
    std::map<String, std::map<String, Integer>> SeriesNumbers;
    std::function<void(std::chrono::steady_clock::time_point)> OnRoundRead;
    std::function<Integer(const String&, const String&)> OnSeriesNumber;

    explicit TWorker(TPrometheusSource* source) : Source(source) {}

    std::thread Thread;
    void run();
    std::vector<TQueryResult> Round(QNetworkAccessManager& network, const QSslConfiguration* tls);
    void Take(TBound& bound, const TQueryResult& result);
};

TPrometheusSource::TPrometheusSource(TComponent* owner) : TSource(owner) {}

// Closing has to happen here and not in the base destructor: by then this class's part, with its
// StopWorker and FWorker, would be gone while the thread still used the object.
TPrometheusSource::~TPrometheusSource() { Close(); }

// Only bindings without a label have an item known in advance. Those with a label get theirs in
// Take, once an answer shows which series exist.
std::vector<TSource::TFixedItem> TPrometheusSource::FixedItems() const {
    std::vector<TFixedItem> items;
    for (const TPromBinding& b : FBindings)
        if (b.Label.empty())
            items.push_back({b.ID, b.Caption.empty() ? b.Query : b.Caption, b.DisplayFormat, b.Maximum, b.Step});
    return items;
}

// Copies what the thread needs into the worker before starting it, so that later changes of the
// URL, bindings or credentials take effect only at the next opening.
void TPrometheusSource::StartWorker() {
    FWorker = std::make_unique<TWorker>(this);
    TWorker& w = *FWorker;
    String base = FURL;
    while (!base.empty() && base.back() == '/') base.pop_back();
    w.Endpoint = QUrl(QString::fromStdString(base + "/api/v1/query"));
    w.CAFile = FCAFile;
    w.Interval = FInterval;
    w.Timeout = FTimeout;
    w.OnRoundRead = OnRoundRead;
    w.OnSeriesNumber = OnSeriesNumber;
    // A user name selects basic authentication and the token is then ignored. In both branches a
    // value set directly wins over the environment variable and the file.
    if (!FUserName.empty()) {
        String password = FPassword;
        if (password.empty()) password = ReadSecret(FPasswordVariable, FPasswordFile, w.SecretProblem);
        w.Authorization = "Basic " + QByteArray::fromStdString(FUserName + ":" + password).toBase64().toStdString();
    } else {
        String token = FToken;
        if (token.empty() && (!FTokenVariable.empty() || !FTokenFile.empty()))
            token = ReadSecret(FTokenVariable, FTokenFile, w.SecretProblem);
        if (!token.empty()) w.Authorization = "Bearer " + token;
    }
    // This replaces a problem ReadSecret may have left, so a wrong URL is what gets reported
    // first.
    if (!w.Endpoint.isValid() || (w.Endpoint.scheme() != "http" && w.Endpoint.scheme() != "https"))
        w.SecretProblem = "'" + FURL + "' is not an http or https URL";
    for (const TPromBinding& b : FBindings) w.Bound.push_back({b, {}});
    // The thread starts last, when all fields are filled. The reference stays good because
    // StopWorker joins the thread before it frees the worker.
    w.Thread = std::thread([&w] { w.run(); });
}

// Only waits and does not ask the thread to end. CloseNow calls AskStop first; without that the
// join would wait on a loop that never leaves.
void TPrometheusSource::StopWorker() {
    if (!FWorker) return;
    if (FWorker->Thread.joinable()) FWorker->Thread.join();
    FWorker.reset();
}

// Sends the queries of all bindings at once and waits for them in a single event loop, which ends
// when the last reply finishes, when the shared timeout fires or when the source is stopping.
// Result i belongs to Bound[i], which run relies on when it pairs them up for Take.
std::vector<TQueryResult> TPrometheusSource::TWorker::Round(QNetworkAccessManager& network,
                                                            const QSslConfiguration* tls) {
    std::vector<TQueryResult> results(Bound.size());
    std::vector<QNetworkReply*> replies(Bound.size(), nullptr);
    std::vector<bool> tooLarge(Bound.size(), false);
    size_t open = 0;
    QEventLoop loop;
    for (size_t i = 0; i < Bound.size(); ++i) {
        QUrl url = Endpoint;
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("query"), QString::fromStdString(Bound[i].Binding.Query));
        url.setQuery(query);
        QNetworkRequest request(url);
        // Zero turns off Qt's own transfer timeout, leaving the one timer below to limit the round
        // as a whole.
        request.setTransferTimeout(0);
        if (!Authorization.empty()) request.setRawHeader("Authorization", QByteArray::fromStdString(Authorization));
        if (tls) request.setSslConfiguration(*tls);
        QNetworkReply* reply = network.get(request);
        replies[i] = reply;
        ++open;
        // The handlers refer to locals of this function, so the replies have to be deleted before
        // it returns. An aborted reply also emits finished and is counted down here like the
        // others.
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&open, &loop] {
            if (--open == 0) loop.quit();
        });
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                         [reply, &tooLarge, i](qint64 received, qint64) {
                             // Checked while the data arrives, so an endless or huge answer is cut
                             // off instead of being collected in memory until the timeout.
                             if (received > static_cast<qint64>(MaxAnswerBytes)) {
                                 tooLarge[i] = true;
                                 reply->abort();
                             }
                         });
    }
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(Timeout);
    QTimer watch;
    // AskStop wakes a condition variable, which an event loop does not notice, so the flag is
    // polled. Closing during a round thus waits about 50 ms for this loop to end.
    QObject::connect(&watch, &QTimer::timeout, &loop, [this, &loop] {
        if (Source->Stopping()) loop.quit();
    });
    watch.start(50);
    // Without bindings no reply would ever end the loop and the round would last until the
    // timeout.
    if (open > 0) loop.exec();
    for (size_t i = 0; i < Bound.size(); ++i) {
        QNetworkReply* reply = replies[i];
        TQueryResult& result = results[i];
        // The loop can also have ended because the source is stopping; this text is then wrong but
        // unseen, since run drops the results in that case. The fault is set per reply, so answers
        // that did arrive are still read.
        if (!reply->isFinished()) {
            result.Fault =
                "no answer from " + Endpoint.authority().toStdString() + " within " + std::to_string(Timeout) + " ms";
            reply->abort();
        } else if (tooLarge[i]) {
            // Tested before the status, because an aborted reply may well carry HTTP 200 from its
            // headers.
            result.Fault = "the answer is larger than " + std::to_string(MaxAnswerBytes) + " bytes";
        } else {
            // The attribute is missing when no HTTP response came at all (name not found,
            // connection refused, TLS failure), and toInt then gives 0.
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QByteArray body = reply->readAll();
            const std::string_view text(body.constData(), static_cast<size_t>(body.size()));
            if (status == 0) {
                result.Fault =
                    "cannot reach " + Endpoint.authority().toStdString() + ": " + reply->errorString().toStdString();
            } else if (status == 400 || status == 422) {
                // The API's answer to a query it cannot parse or run.
                TPromAnswer answer = ReadPromAnswer(text);
                // The server normally explains a refusal in the JSON body. The general text stands
                // in only when the reader found no problem to name, as with a body whose status is
                // "success".
                result.Refused = answer.Problem.empty()
                                     ? "the server refused the query (HTTP " + std::to_string(status) + ")"
                                     : answer.Problem;
            } else if (status != 200) {
                const String phrase =
                    reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toStdString();
                result.Fault = Endpoint.authority().toStdString() + " answered HTTP " + std::to_string(status) +
                               (phrase.empty() ? "" : " " + phrase.substr(0, 60));
            } else {
                result.Answer = ReadPromAnswer(text);
                // An unusable answer under HTTP 200 counts against this query alone, so the other
                // bindings of the round still deliver their values.
                if (!result.Answer.Ok) result.Refused = result.Answer.Problem;
            }
        }
        reply->deleteLater();
    }
    // The replies are freed before the next round.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return results;
}

// Runs on the worker thread, once per binding after a round without faults, and turns the result
// into reports and values. A binding without a label feeds its one item; one with a label feeds an
// item per label value.
void TPrometheusSource::TWorker::Take(TBound& bound, const TQueryResult& result) {
    const TPromBinding& b = bound.Binding;
    if (b.Label.empty()) {
        if (!result.Refused.empty()) {
            Source->ReportItemDown(b.ID, b.Query + ": " + result.Refused);
            return;
        }
        if (result.Answer.Samples.empty()) {
            Source->ReportItemDown(b.ID, b.Query + ": the query gives no series");
            return;
        }
        // An empty reason lifts an earlier "down" mark. ReportItemDown passes on only changes, so
        // calling it in each good round costs little.
        Source->ReportItemDown(b.ID, String());
        // When the query gives several series, only the first is shown.
        const TPromSample& sample = result.Answer.Samples.front();
        if (!sample.Valid) {
            Source->ReportItemProblem(b.ID, b.Query + ": " + sample.Problem);
            return;
        }
        Source->ReportItemProblem(b.ID, String());
        Source->Feed(b.ID, sample.Value);
        return;
    }
    if (!result.Refused.empty()) {
        // Only items already registered can be marked; series not met yet have none. A series
        // merely absent from a good answer is not marked here but goes stale through CheckStale.
        for (const auto& [label, id] : bound.Series) Source->ReportItemDown(id, b.Query + ": " + result.Refused);
        return;
    }
    // A label value has one number for the whole source, so that the
    // same machine is at the same offset from every binding's first ID.
    std::map<String, Integer>& numbers = SeriesNumbers[b.Label];
    for (const TPromSample& sample : result.Answer.Samples) {
        const auto labelValue = sample.Labels.find(b.Label);
        if (labelValue == sample.Labels.end() || labelValue->second.empty()) continue;
        auto number = numbers.find(labelValue->second);
        // A new label value asks the host's handler, on this thread, and falls back to the count
        // of known values when there is none or it answers below zero. With two values known, the
        // third gets 2, and a binding whose ID is 100 shows it as item 102.
        if (number == numbers.end()) {
            Integer chosen = OnSeriesNumber ? OnSeriesNumber(b.Label, labelValue->second) : -1;
            if (chosen < 0) chosen = static_cast<Integer>(numbers.size());
            number = numbers.emplace(labelValue->second, chosen).first;
        }
        // Keeps a binding inside its range of IDs: with MaxItems 20 the numbers 0 to 19 are used.
        // A value beyond it keeps its number, because another binding may have room for it.
        if (number->second >= b.MaxItems) continue;
        const Integer id = b.ID + number->second;
        // The insertion succeeds only the first time this binding meets the value. RegisterItem
        // has to precede the Feed below, which then keeps samples until the GUI thread has added
        // the item.
        if (bound.Series.emplace(labelValue->second, id).second)
            Source->RegisterItem(id, labelValue->second + b.Caption,
                                 b.Label + "=" + labelValue->second + ": " + b.Query, b.DisplayFormat, b.Maximum,
                                 b.Step, labelValue->second);
        else
            Source->ReportItemDown(id, String());
        if (!sample.Valid) {
            Source->ReportItemProblem(id, sample.Problem);
            continue;
        }
        Source->ReportItemProblem(id, String());
        Source->Feed(id, sample.Value);
    }
}

// The body of the worker thread. A fault in the settings ends it at once, leaving the source
// Failed until it is closed and opened again; a fault of the network is tried again after a pause.
void TPrometheusSource::TWorker::run() {
    if (!SecretProblem.empty()) {
        Source->ReportState(TSourceState::Failed, SecretProblem);
        return;
    }
    // Created here because a network access manager may be used only on the thread it belongs to.
    QNetworkAccessManager network;
    QSslConfiguration tlsConfig = QSslConfiguration::defaultConfiguration();
    const QSslConfiguration* tls = nullptr;
    if (!CAFile.empty()) {
        const QList<QSslCertificate> cas = QSslCertificate::fromPath(QString::fromStdString(CAFile));
        if (cas.isEmpty()) {
            Source->ReportState(TSourceState::Failed, "no certificate in the CA file " + CAFile);
            return;
        }
        // This replaces the default CA list rather than adding to it, so a server signed by a
        // public CA is refused unless that CA is in the file.
        tlsConfig.setCaCertificates(cas);
        tls = &tlsConfig;
    }
    TBackoff backoff;
    const auto interval = std::chrono::milliseconds(Interval);
    // Without a setting of its own an item goes stale after two intervals, 10 s for the default of
    // 5000 ms, so a single missed value does not mark it.
    const auto staleAfter = Source->StaleAfter() > 0 ? std::chrono::milliseconds(Source->StaleAfter()) : 2 * interval;
    Source->ReportState(TSourceState::Connecting, "connecting to " + Endpoint.authority().toStdString());
    while (!Source->Stopping()) {
        const auto start = std::chrono::steady_clock::now();
        const std::vector<TQueryResult> results = Round(network, tls);
        // A round cut short by closing looks like a timeout; leaving here keeps it from being
        // reported as a fault.
        if (Source->Stopping()) break;
        String fault;
        // One fault discards the whole round, including answers that did arrive, and the first one
        // found is the reason shown.
        for (const TQueryResult& result : results)
            if (!result.Fault.empty()) {
                fault = result.Fault;
                break;
            }
        if (!fault.empty()) {
            Source->ReportState(TSourceState::Failed, fault);
            if (Source->WaitOrStop(backoff.Next())) break;
            continue;
        }
        backoff.Reset();
        // The items are reported before the state, so that when the GUI thread turns to Connected
        // and redraws, their problems are already in place.
        for (size_t i = 0; i < Bound.size(); ++i) Take(Bound[i], results[i]);
        Source->ReportState(TSourceState::Connected, "connected to " + Endpoint.authority().toStdString());
        if (OnRoundRead) OnRoundRead(start);
        Source->CheckStale(staleAfter);
        // Counted from the start of the round: with 5 s between rounds and one that took 1.2 s the
        // wait is 3.8 s. A round longer than the interval is followed by the next at once.
        const auto next = start + interval;
        const auto now = std::chrono::steady_clock::now();
        if (next > now && Source->WaitOrStop(next - now)) break;
    }
}

// ---------------------------------------------------------------------------
// Settings

void TPrometheusSource::ReadSettings(TIniFile& ini, const String& section) {
    // The current value serves as the default, so a key missing from the file leaves its property
    // as it is.
    FURL = ini.ReadString(section, "URL", FURL);
    SetInterval(ini.ReadInteger(section, "Interval", FInterval));
    SetTimeout(ini.ReadInteger(section, "Timeout", FTimeout));
    FCAFile = ini.ReadString(section, "CAFile", FCAFile);
    FUserName = ini.ReadString(section, "UserName", FUserName);
    FPasswordVariable = ini.ReadString(section, "PasswordVariable", FPasswordVariable);
    FPasswordFile = ini.ReadString(section, "PasswordFile", FPasswordFile);
    FTokenVariable = ini.ReadString(section, "TokenVariable", FTokenVariable);
    FTokenFile = ini.ReadString(section, "TokenFile", FTokenFile);
    SetStaleAfter(ini.ReadInteger(section, "StaleAfter", StaleAfter()));
    // A missing count keeps the present bindings, while a count of 0 removes them all.
    const Integer count = ini.ReadInteger(section, "Bindings", -1);
    if (count < 0) return;
    FBindings.clear();
    // The ceiling keeps a wrong count in the file from causing an endless run of lookups.
    for (Integer i = 1; i <= count && i <= 10000; ++i) {
        const String key = "Binding" + std::to_string(i) + ".";
        TPromBinding b;
        b.Query = ini.ReadString(section, key + "Query", "");
        // An entry without a query is skipped, so gaps in the numbering do no harm; the next save
        // numbers the bindings without gaps.
        if (b.Query.empty()) continue;
        b.ID = ini.ReadInteger(section, key + "ID", 0);
        b.Label = ini.ReadString(section, key + "Label", "");
        b.Caption = ini.ReadString(section, key + "Caption", "");
        b.DisplayFormat = ini.ReadString(section, key + "DisplayFormat", b.DisplayFormat);
        b.Maximum = ReadNumber(ini, section, key + "Maximum", 0.0);
        b.Step = ReadNumber(ini, section, key + "Step", 0.0);
        b.MaxItems = ini.ReadInteger(section, key + "MaxItems", b.MaxItems);
        FBindings.push_back(b);
    }
}

void TPrometheusSource::WriteSettings(TIniFile& ini, const String& section) {
    // CreateSourcesFromSettings recognises the section by this value.
    ini.WriteString(section, "Source", "prometheus");
    ini.WriteString(section, "URL", FURL);
    ini.WriteInteger(section, "Interval", FInterval);
    ini.WriteInteger(section, "Timeout", FTimeout);
    ini.WriteString(section, "CAFile", FCAFile);
    ini.WriteString(section, "UserName", FUserName);
    // Only the places where the secrets are found are written. A password or token set directly
    // stays out of the file and has to be set again by the host.
    ini.WriteString(section, "PasswordVariable", FPasswordVariable);
    ini.WriteString(section, "PasswordFile", FPasswordFile);
    ini.WriteString(section, "TokenVariable", FTokenVariable);
    ini.WriteString(section, "TokenFile", FTokenFile);
    ini.WriteInteger(section, "StaleAfter", StaleAfter());
    ini.WriteInteger(section, "Bindings", static_cast<Integer>(FBindings.size()));
    for (size_t i = 0; i < FBindings.size(); ++i) {
        const TPromBinding& b = FBindings[i];
        // Counts from 1, as ReadSettings does.
        const String key = "Binding" + std::to_string(i + 1) + ".";
        ini.WriteString(section, key + "Query", b.Query);
        ini.WriteInteger(section, key + "ID", b.ID);
        ini.WriteString(section, key + "Label", b.Label);
        ini.WriteString(section, key + "Caption", b.Caption);
        ini.WriteString(section, key + "DisplayFormat", b.DisplayFormat);
        WriteNumber(ini, section, key + "Maximum", b.Maximum);
        WriteNumber(ini, section, key + "Step", b.Step);
        ini.WriteInteger(section, key + "MaxItems", b.MaxItems);
    }
}

}  // namespace untSources

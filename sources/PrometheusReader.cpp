/*
 * Turns the body of an instant-query answer into samples, or into one reason why there are none.
 * The checks run from the outside in: size, JSON object, status, result type, then each series,
 * and the first failing one ends the read with Ok still false. Faults in a single sample do not
 * end it: ReadPair marks that sample invalid and the answer stays Ok. Nothing is shared between
 * calls, and text copied from the server into labels and reasons is first cut to a bounded length.
 */
#include "sources/PrometheusReader.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include "sources/PayloadReader.h"

namespace untSources {

namespace {

constexpr qsizetype MaxErrorText = 300;
constexpr std::size_t MaxLabelText = 256;

// The limit counts UTF-16 units, and control characters such as line breaks become blanks so that
// a hint stays on one line. The dots come on top of the limit: with a limit of 40, a longer text
// gives 40 units and "...".
std::string Clipped(const QString& text, qsizetype limit) {
    QString clipped = text.left(limit);
    for (QChar& c : clipped)
        if (c.unicode() < 0x20) c = QLatin1Char(' ');
    std::string out = clipped.toStdString();
    if (text.size() > limit) out += "...";
    return out;
}

// [ <time>, "<value>" ]
void ReadPair(const QJsonValue& pair, TPromSample& sample) {
    const QJsonArray array = pair.toArray();
    if (!pair.isArray() || array.size() != 2 || !array.at(1).isString()) {
        sample.Problem = "the server's sample is not a [time, \"value\"] pair";
        return;
    }
    const QString text = array.at(1).toString();
    // NaN and the infinities are ordinary sample values for the server, so they are caught here to
    // give a clearer reason than a failed number parse would.
    if (text == QLatin1String("NaN")) {
        sample.Problem = "the value is NaN";
        return;
    }
    if (text == QLatin1String("+Inf") || text == QLatin1String("-Inf")) {
        sample.Problem = "the value is " + text.toStdString();
        return;
    }
    const QByteArray bytes = text.toUtf8();
    std::string problem;
    // The view points into bytes, which therefore has to be a named variable that lives through
    // the call.
    if (!ReadPlainNumber(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), sample.Value,
                         problem)) {
        sample.Problem = problem;
        return;
    }
    sample.Valid = true;
}

}  // namespace

TPromAnswer ReadPromAnswer(std::string_view body) {
    TPromAnswer answer;
    if (body.size() > MaxAnswerBytes) {
        answer.Problem =
            "the answer of " + std::to_string(body.size()) + " bytes is larger than " + std::to_string(MaxAnswerBytes);
        return answer;
    }
    // The raw-data wrapper copies nothing, so body has to stay alive while it is parsed.
    QJsonParseError error{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(body.data(), static_cast<qsizetype>(body.size())), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        answer.Problem = "the answer is not a JSON object";
        return answer;
    }
    const QJsonObject top = document.object();
    const QString status = top.value(QLatin1String("status")).toString();
    if (status == QLatin1String("error")) {
        const QString type = top.value(QLatin1String("errorType")).toString();
        const QString message = top.value(QLatin1String("error")).toString();
        // With type "bad_data" and message "parse error" this reads "the server refused the query:
        // bad_data: parse error"; without a type the colon after it is dropped too.
        answer.Problem = "the server refused the query: " + Clipped(type, 40) + (type.isEmpty() ? "" : ": ") +
                         Clipped(message, MaxErrorText);
        return answer;
    }
    if (status != QLatin1String("success")) {
        answer.Problem = "the answer has no status";
        return answer;
    }
    // A missing or wrongly typed member gives an empty object or string here, so an answer without
    // data ends at the "no result type" reason below.
    const QJsonObject data = top.value(QLatin1String("data")).toObject();
    const QString type = data.value(QLatin1String("resultType")).toString();
    const QJsonValue result = data.value(QLatin1String("result"));
    // For a scalar the result is itself the pair. Ok becomes true even when the pair is
    // unreadable; the caller has to look at the sample's Valid.
    if (type == QLatin1String("scalar")) {
        TPromSample sample;
        ReadPair(result, sample);
        answer.Samples.push_back(std::move(sample));
        answer.Ok = true;
        return answer;
    }
    if (type != QLatin1String("vector")) {
        answer.Problem = type.isEmpty() ? std::string("the answer has no result type")
                                        : "the query gives a " + Clipped(type, 20) + ", not a vector or scalar";
        return answer;
    }
    if (!result.isArray()) {
        answer.Problem = "the answer's result is not a list";
        return answer;
    }
    const QJsonArray series = result.toArray();
    answer.Samples.reserve(static_cast<std::size_t>(series.size()));
    // An entry of the wrong shape yields empty objects and so an invalid sample, which keeps one
    // sample per series.
    for (const QJsonValue& entry : series) {
        TPromSample sample;
        const QJsonObject object = entry.toObject();
        const QJsonObject metric = object.value(QLatin1String("metric")).toObject();
        for (auto it = metric.constBegin(); it != metric.constEnd(); ++it)
            if (it.value().isString())
                sample.Labels[Clipped(it.key(), MaxLabelText)] = Clipped(it.value().toString(), MaxLabelText);
        ReadPair(object.value(QLatin1String("value")), sample);
        answer.Samples.push_back(std::move(sample));
    }
    answer.Ok = true;
    return answer;
}

}  // namespace untSources

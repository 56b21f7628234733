/*
 * Turns a message payload into one number, either from plain text or from a field inside JSON.
 * ParseFieldPath splits a binding's path into steps once; ReadPayload then follows those steps
 * through each payload and hands what it finds to the number checks. The functions keep no state
 * between calls. They return false with a short reason in problem when they fail, and value is
 * written only on success.
 */
#include "sources/PayloadReader.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace untSources {

namespace {

constexpr std::size_t MaxPathSteps = 32;
// Counted in bytes of the source text, without the quotes and dots added around it.
constexpr std::size_t MaxQuoted = 24;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The result points into the same memory as the argument and is valid only as long as that is.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// A few characters of outside text, printable ASCII only, for a reason.
std::string Quote(std::string_view text) {
    std::string out = "'";
    for (std::size_t i = 0; i < text.size() && i < MaxQuoted; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    }
    // A text of 24 bytes is quoted whole; one of 25 shows its first 24 and the dots.
    if (text.size() > MaxQuoted) out += "...";
    return out + "'";
}

// Writes the first upTo steps back as text, so that a reason can name the place where a walk
// ended. For the steps of "data[2].temp", upTo 2 gives "data[2]" and 3 gives all of it.
std::string PathText(const std::vector<TPathStep>& path, std::size_t upTo) {
    std::string text;
    for (std::size_t i = 0; i < upTo && i < path.size(); ++i) {
        if (path[i].IsIndex)
            text += "[" + std::to_string(path[i].Index) + "]";
        else
            text += (text.empty() ? "" : ".") + path[i].Name;
    }
    // The path comes from the settings, but a reason stays short and
    // printable whatever it holds.
    constexpr std::size_t limit = 60;
    // Done before the cut, so what is shortened is plain ASCII and no multi-byte character can be
    // split.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
    if (text.size() > limit) text = text.substr(0, limit) + "...";
    return text;
}

// Accepts a JSON number, or a string that holds one, as some devices send "21.5" in quotes. The
// string goes through ReadPlainNumber and so obeys the same rules as a plain payload. Null,
// booleans, objects and arrays are refused by name.
bool TakeJsonNumber(const QJsonValue& v, const std::string& where, double& value, std::string& problem) {
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (!std::isfinite(d)) {
            problem = where + " is not a finite number";
            return false;
        }
        value = d;
        return true;
    }
    if (v.isString()) {
        const QByteArray text = v.toString().toUtf8();
        if (ReadPlainNumber(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), value, problem))
            return true;
        problem = where + ": " + problem;
        return false;
    }
    const char* kind = v.isNull()     ? "null"
                       : v.isBool()   ? "a boolean"
                       : v.isObject() ? "an object"
                       : v.isArray()  ? "an array"
                                      : "not a number";
    problem = where + " is " + kind + ", not a number";
    return false;
}

}  // namespace

// Reads names separated by '.' and indexes in brackets: "sensors[2].temp" gives the name sensors,
// the index 2 and the name temp. An empty path succeeds with no steps, which ReadPayload takes to
// mean a plain number. After a failure steps may hold the part already read, so the caller has to
// discard it.
bool ParseFieldPath(std::string_view path, std::vector<TPathStep>& steps, std::string& problem) {
    steps.clear();
    std::size_t i = 0;
    bool expectName = true;  // at the start or after a '.'
    // Differs from expectName only at the start, where a '[' is allowed: "[0].t" is valid, "a.[0]"
    // is not.
    bool afterDot = false;
    while (i < path.size()) {
        if (steps.size() >= MaxPathSteps) {
            problem = "field path has more than " + std::to_string(MaxPathSteps) + " steps";
            return false;
        }
        const char c = path[i];
        if (c == '[') {
            if (afterDot) {
                problem = "field path " + Quote(path) + " has '[' right after '.'";
                return false;
            }
            const std::size_t close = path.find(']', i);
            if (close == std::string_view::npos || close == i + 1) {
                problem = "field path " + Quote(path) + " has an unclosed or empty '['";
                return false;
            }
            const std::string_view digits = path.substr(i + 1, close - i - 1);
            TPathStep step;
            step.IsIndex = true;
            const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), step.Index);
            // The whole text between the brackets has to be used up. "2x" stops early, "-1" is
            // refused because the index is unsigned, and a number too large sets ec.
            if (ec != std::errc() || end != digits.data() + digits.size()) {
                problem = "field path " + Quote(path) + " has an index that is not a count";
                return false;
            }
            steps.push_back(step);
            i = close + 1;
            // After ']' another '[' may follow, as in "[0][1]", but a name needs a '.' first.
            expectName = false;
            continue;
        }
        if (c == '.') {
            // Catches ".a", "a..b" and "a." alike.
            if (expectName || i + 1 >= path.size()) {
                problem = "field path " + Quote(path) + " has an empty name";
                return false;
            }
            expectName = true;
            afterDot = true;
            ++i;
            continue;
        }
        if (!expectName) {
            problem = "field path " + Quote(path) + " needs '.' before a name";
            return false;
        }
        // A name runs to the next '.' or '[' with no way to escape them, so a field whose own name
        // contains either cannot be reached.
        std::size_t end = i;
        while (end < path.size() && path[end] != '.' && path[end] != '[') ++end;
        TPathStep step;
        step.Name = std::string(path.substr(i, end - i));
        steps.push_back(step);
        i = end;
        expectName = false;
        afterDot = false;
    }
    if (afterDot) {
        problem = "field path " + Quote(path) + " ends in '.'";
        return false;
    }
    return true;
}

// Reads a decimal number with blanks allowed around it. from_chars ignores the locale, so the
// decimal sign is a point on every system.
bool ReadPlainNumber(std::string_view text, double& value, std::string& problem) {
    const std::string_view number = TrimBlanks(text);
    if (number.empty()) {
        problem = "empty payload";
        return false;
    }
    // from_chars takes "inf", "nan" and hex only when asked, but it does
    // take "inf" and "nan" in the general format: refuse them by hand.
    const char first =
        number.front() == '-' || number.front() == '+' ? (number.size() > 1 ? number[1] : '\0') : number.front();
    // Looks at the character after a sign, if there is one. "-.5" passes, while "-inf", "+-5" and
    // a lone "+" (which gives '\0') are refused.
    if (!(first >= '0' && first <= '9') && first != '.') {
        problem = "not a number: " + Quote(number);
        return false;
    }
    std::string_view digits = number;
    // from_chars accepts a leading '-' but not a '+'.
    if (digits.front() == '+') digits.remove_prefix(1);
    double parsed = 0.0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
    if (ec == std::errc::result_out_of_range) {
        problem = "number beyond the range of a double: " + Quote(number);
        return false;
    }
    // Text left over is an error: "21.5 C" stops at the blank and "0x1F" at the x, and neither is
    // taken as the number before it.
    if (ec != std::errc() || end != digits.data() + digits.size()) {
        problem = "not a number: " + Quote(number);
        return false;
    }
    if (!std::isfinite(parsed)) {
        problem = "not a finite number: " + Quote(number);
        return false;
    }
    value = parsed;
    return true;
}

bool ReadPayload(std::string_view payload, const std::vector<TPathStep>& path, double& value, std::string& problem) {
    // Checked first, so an oversized payload is neither scanned nor parsed.
    if (payload.size() > MaxPayloadBytes) {
        problem =
            "payload of " + std::to_string(payload.size()) + " bytes is larger than " + std::to_string(MaxPayloadBytes);
        return false;
    }
    const std::string_view trimmed = TrimBlanks(payload);
    if (path.empty()) {
        // Without this test the reader would only say "not a number", which hides that the binding
        // lacks a field.
        if (!trimmed.empty() && (trimmed.front() == '{' || trimmed.front() == '[')) {
            problem = "payload is JSON, but the binding names no field";
            return false;
        }
        return ReadPlainNumber(trimmed, value, problem);
    }
    if (trimmed.empty()) {
        problem = "empty payload";
        return false;
    }
    // Parses the untrimmed payload, so the byte offset in the reason counts from its real start.
    // fromRawData does not copy, which is fine as the view outlives the call.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(payload.data(), static_cast<qsizetype>(payload.size())), &error);
    if (error.error != QJsonParseError::NoError || document.isNull()) {
        problem = "payload is not JSON (" + error.errorString().toStdString() + " at byte " +
                  std::to_string(error.offset) + ")";
        return false;
    }
    QJsonValue at = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    // Each step replaces at by the value one level deeper. With {"s":[{"t":1},{"t":21.5}]} and the
    // path s[1].t it becomes the array, its second object and then 21.5. Reasons about the wrong
    // kind of container name the path up to i; those about a missing entry include the step
    // itself.
    for (std::size_t i = 0; i < path.size(); ++i) {
        const TPathStep& step = path[i];
        if (step.IsIndex) {
            if (!at.isArray()) {
                problem = "'" + PathText(path, i) + "' is not an array";
                return false;
            }
            const QJsonArray array = at.toArray();
            if (step.Index >= static_cast<std::size_t>(array.size())) {
                problem = "'" + PathText(path, i + 1) + "' is beyond the array's " + std::to_string(array.size()) +
                          " entries";
                return false;
            }
            at = array.at(static_cast<qsizetype>(step.Index));
        } else {
            if (!at.isObject()) {
                problem = i == 0 ? std::string("payload is not a JSON object")
                                 : "'" + PathText(path, i) + "' is not an object";
                return false;
            }
            const QJsonObject object = at.toObject();
            const auto found = object.constFind(QString::fromStdString(step.Name));
            // Only an absent field ends here. One that is present but null goes on and is reported
            // as null by the next step or by TakeJsonNumber.
            if (found == object.constEnd()) {
                problem = "no field '" + PathText(path, i + 1) + "'";
                return false;
            }
            at = found.value();
        }
    }
    return TakeJsonNumber(at, "'" + PathText(path, path.size()) + "'", value, problem);
}

}  // namespace untSources

// PayloadReader: the value in an MQTT message's payload, read without trust.
//
// A payload is either a plain number ("21.5", " -3e2 ") or a JSON document
// from which a field path picks the number: "value", "sensor.temp",
// "values[2]", "a.b[0].c". A JSON number or a string holding a plain number
// counts. Whatever else arrives (text, an empty payload, a payload over
// MaxPayloadBytes, JSON nested deeper than the parser takes, NaN, the
// infinities, a number beyond the range of a double, a path that leads
// nowhere) gives no value and a short reason meant for a cell's hint; the
// reason never quotes more than a few characters of the payload.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace untSources {

constexpr std::size_t MaxPayloadBytes = 64 * 1024;

// One step of a field path: a member name, or an index into an array.
struct TPathStep {
    bool IsIndex = false;
    std::string Name;
    std::size_t Index = 0;
};

// Splits a field path; false with a reason when it is malformed ("a..b",
// "a[", "a[x]", "[-1]"). The empty path stands for the payload itself.
bool ParseFieldPath(std::string_view path, std::vector<TPathStep>& steps, std::string& problem);

// A plain number, strictly: optional blanks around a decimal number in the
// C locale's notation, finite. No hex, no "nan" or "inf", no trailing text.
bool ReadPlainNumber(std::string_view text, double& value, std::string& problem);

// The value of a payload: with an empty path, a plain number or a JSON
// number; otherwise the number the path leads to in a JSON document.
bool ReadPayload(std::string_view payload, const std::vector<TPathStep>& path, double& value, std::string& problem);

}  // namespace untSources

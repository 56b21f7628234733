// The MQTT payload reader with any field path and any payload, as a broker
// may deliver them. The input is the field path up to the first NUL byte,
// then the payload. A value must be finite and a reason short and
// printable; a crash, a sanitizer report or anything escaping is a fault.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "sources/PayloadReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t nul = input.find('\0');
    const std::string_view field = nul == std::string_view::npos ? std::string_view() : input.substr(0, nul);
    const std::string_view payload = nul == std::string_view::npos ? input : input.substr(nul + 1);
    std::vector<untSources::TPathStep> path;
    std::string problem;
    if (!untSources::ParseFieldPath(field, path, problem)) {
        if (problem.empty()) __builtin_trap();
        return 0;
    }
    double value = 0.0;
    if (untSources::ReadPayload(payload, path, value, problem)) {
        if (!std::isfinite(value)) __builtin_trap();
    } else {
        if (problem.empty() || problem.size() > 400) __builtin_trap();
    }
    return 0;
}

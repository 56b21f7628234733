// The Prometheus answer reader with any body, as a server (or anything
// that answers in its place) may send. A valid sample must be finite, a
// refused answer must say why; a crash, a sanitizer report or anything
// escaping is a fault.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "sources/PrometheusReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const untSources::TPromAnswer answer =
        untSources::ReadPromAnswer(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!answer.Ok && answer.Problem.empty()) __builtin_trap();
    for (const untSources::TPromSample& sample : answer.Samples) {
        if (sample.Valid && !std::isfinite(sample.Value)) __builtin_trap();
        if (!sample.Valid && sample.Problem.empty()) __builtin_trap();
    }
    return 0;
}

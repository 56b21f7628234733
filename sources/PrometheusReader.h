// PrometheusReader: the samples in an answer of the HTTP API's instant
// query (/api/v1/query), read without trust.
//
// A scalar answer gives one sample without labels; a vector answer one per
// series, with its labels. An error answer ("status": "error") gives no
// samples and the server's error type and message, which name what is wrong
// with the query. A sample whose value is NaN or an infinity, or does not
// read as a number, is kept with Valid false and a reason. Anything that is
// not such an answer (not JSON, over MaxAnswerBytes, a matrix or string
// result, wrong shapes) is refused with a reason.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace untSources {

constexpr std::size_t MaxAnswerBytes = 32 * 1024 * 1024;

struct TPromSample {
    std::map<std::string, std::string> Labels;
    double Value = 0.0;
    bool Valid = false;
    std::string Problem;
};

struct TPromAnswer {
    bool Ok = false;
    // Set when Ok is false: the server's own error ("bad_data: parse
    // error ..."), or what is wrong with the answer.
    std::string Problem;
    std::vector<TPromSample> Samples;
};

TPromAnswer ReadPromAnswer(std::string_view body);

}  // namespace untSources

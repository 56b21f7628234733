// The payload reader and the Prometheus answer reader, on good and hostile
// input.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sources/PayloadReader.h"
#include "sources/PrometheusReader.h"

namespace corvane_test {
namespace {

using namespace untSources;

// A malformed path fails the test through EXPECT_TRUE but does not stop it, so the caller still
// gets whatever steps were parsed. The bare-number cases pass an empty string through here, so the
// parser has to accept an empty path as well.
std::vector<TPathStep> Path(const std::string& text) {
    std::vector<TPathStep> steps;
    std::string problem;
    EXPECT_TRUE(ParseFieldPath(text, steps, problem)) << text << ": " << problem;
    return steps;
}

// Wraps inner in depth pairs of brackets: Nested(3, "1") gives [[[1]]]. The depth must not be
// negative, because the cast to size_t would turn it into a huge count.
std::string Nested(int depth, const std::string& inner) {
    return std::string(static_cast<size_t>(depth), '[') + inner + std::string(static_cast<size_t>(depth), ']');
}

// The first five payloads are bare numbers read with an empty path, the others JSON with a path
// into it. Indexes count from zero, so values[2] of [1, 2, 3.5] is 3.5. A number inside a JSON
// string counts too, as "17.5" shows, and an integer too long for 64 bits arrives as a double.
TEST(PayloadReader, ReadsNumbersAndFieldPaths) {
    struct TCase {
        std::string Payload, Field;
        double Expected;
    } cases[] = {
        {"21.5", "", 21.5},
        {"  -3e2\n", "", -300},
        {"+7", "", 7},
        {"0", "", 0},
        {".5", "", 0.5},
        {"{\"value\": 4.25}", "value", 4.25},
        {"{\"sensor\": {\"temp\": -12}}", "sensor.temp", -12},
        {"{\"values\": [1, 2, 3.5]}", "values[2]", 3.5},
        {"[[0, 1], [2, 9]]", "[1][1]", 9},
        {"{\"a\": [{\"b\": {\"c\": \"17.5\"}}]}", "a[0].b.c", 17.5},
        {"{\"big\": 123456789012345678901234567890}", "big", 123456789012345678901234567890.0},
    };
    for (const TCase& c : cases) {
        // No case expects -1, so a reader that returned true without storing a result would fail
        // the comparison below.
        double value = -1;
        std::string problem;
        EXPECT_TRUE(ReadPayload(c.Payload, Path(c.Field), value, problem)) << c.Payload << ": " << problem;
        EXPECT_EQ(value, c.Expected) << c.Payload;
    }
}

// The same overflow gives different reasons by where it stands: a bare 1e400 is beyond the range,
// an unquoted one inside JSON makes the document not JSON, and a quoted "1e999" is beyond the
// range again. Size and depth are told apart too: Nested(20000, "1") is 40001 characters and is
// refused as not JSON, while Nested(100000, "1") is 200001 characters and is refused as larger
// than the limit.
TEST(PayloadReader, RefusesWhatIsNotAFiniteNumberWithAReason) {
    struct TCase {
        std::string Payload, Field, Reason;
    } cases[] = {
        {"warm", "", "not a number"},
        {"", "", "empty payload"},
        {"   ", "", "empty payload"},
        {"12abc", "", "not a number"},
        {"0x1F", "", "not a number"},
        {"NaN", "", "not a number"},
        {"nan", "", "not a number"},
        {"inf", "", "not a number"},
        {"-Infinity", "", "not a number"},
        {"1e400", "", "beyond the range of a double"},
        {"-1e400", "", "beyond the range of a double"},
        {std::string(1024 * 1024, '7'), "", "larger than"},
        {"{\"value\": 1}", "", "names no field"},
        {"{\"value\": 1e400}", "value", "not JSON"},
        {"{\"value\": \"NaN\"}", "value", "not a number"},
        {"{\"value\": \"1e999\"}", "value", "beyond the range"},
        {"{\"value\": true}", "value", "a boolean"},
        {"{\"value\": null}", "value", "null"},
        {"{\"value\": {}}", "value", "an object"},
        {"{\"other\": 1}", "value", "no field 'value'"},
        {"{\"values\": [1]}", "values[3]", "beyond the array"},
        {"{\"values\": 1}", "values[0]", "not an array"},
        {"[1, 2]", "value", "not a JSON object"},
        {"{\"value\": 1", "value", "not JSON"},
        {"{\"value\": 1} trailing", "value", "not JSON"},
        {Nested(20000, "1"), "[0]", "not JSON"},
        {Nested(100000, "1"), "[0]", "larger than"},
        {"{\"a\":" + Nested(5000, "{}") + "}", "a", "not JSON"},
        {std::string("\xff\xfe{\"value\":1}", 14), "value", "not JSON"},
    };
    for (const TCase& c : cases) {
        double value = -1;
        std::string problem;
        // The payload is cut to 40 characters in messages because some cases run to a megabyte.
        EXPECT_FALSE(ReadPayload(c.Payload, Path(c.Field), value, problem)) << c.Payload.substr(0, 40);
        EXPECT_NE(problem.find(c.Reason), std::string::npos)
            << c.Payload.substr(0, 40) << " gave '" << problem << "', not '" << c.Reason << "'";
        // Callers can rely on this: the output is written only on success, so the -1 set before
        // the call must still be there.
        EXPECT_EQ(value, -1) << "a refused payload leaves the value alone";
        EXPECT_LT(problem.size(), 200u) << "a reason is short enough for a hint";
    }
}

// The payload opens with an escape sequence and a bell character, then 500 letters, so a reason
// that copied it unchanged would break both the printable check and the length check.
TEST(PayloadReader, ReasonsQuoteOutsideTextOnlyPrintableAndShort) {
    double value = 0;
    std::string problem;
    const std::string payload = "\x1b[31mred\x07" + std::string(500, 'x');
    EXPECT_FALSE(ReadPayload(payload, {}, value, problem));
    // The range test works whether char is signed or not: a byte of 0x80 or more is either
    // negative, and below 0x20, or too large for the upper bound.
    for (char c : problem) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "byte " << int(c);
    EXPECT_LT(problem.size(), 80u);
    // The field path's own text is clipped as well.
    EXPECT_FALSE(ReadPayload("{}", Path(std::string(5000, 'n') + "\x01"), value, problem));
    EXPECT_LT(problem.size(), 120u) << problem;
    for (char c : problem) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "byte " << int(c);
}

// Covers empty names around dots, brackets that are unclosed, empty, non-numeric or negative, text
// straight after a closing bracket, and a dot before a bracket. A leading bracket by itself is
// valid, as [1][1] in the payload cases shows.
TEST(FieldPath, RefusesMalformedPaths) {
    for (const char* path : {"a..b", ".a", "a.", "a[", "a[]", "a[x]", "a[-1]", "a[1]b", "a.[1]"}) {
        std::vector<TPathStep> steps;
        std::string problem;
        EXPECT_FALSE(ParseFieldPath(path, steps, problem)) << path;
        EXPECT_FALSE(problem.empty()) << path;
    }
}

TEST(PromAnswer, ReadsVectorsAndScalars) {
    const TPromAnswer vector = ReadPromAnswer(R"({"status":"success","data":{"resultType":"vector","result":[
        {"metric":{"__name__":"up","instance":"a:1"},"value":[1700000000.1,"1"]},
        {"metric":{"instance":"b:2"},"value":[1700000000.1,"0.25"]}]}})");
    ASSERT_TRUE(vector.Ok) << vector.Problem;
    // ASSERT rather than EXPECT, because the lines below index the samples and must not run on a
    // shorter list.
    ASSERT_EQ(vector.Samples.size(), 2u);
    EXPECT_EQ(vector.Samples[0].Labels.at("instance"), "a:1");
    EXPECT_TRUE(vector.Samples[1].Valid);
    // Each value is a pair of time and text, and the sample takes the second part, so
    // [1700000000.1,"0.25"] gives 0.25.
    EXPECT_EQ(vector.Samples[1].Value, 0.25);

    // A scalar result is the pair itself, with no list or labels around it, and still has to come
    // out as one sample.
    const TPromAnswer scalar =
        ReadPromAnswer(R"({"status":"success","data":{"resultType":"scalar","result":[1700000000,"42"]}})");
    ASSERT_TRUE(scalar.Ok);
    ASSERT_EQ(scalar.Samples.size(), 1u);
    EXPECT_EQ(scalar.Samples[0].Value, 42);
}

// One bad sample must not cost the whole answer: Ok stays true and all seven entries are kept,
// each with its own problem. Besides the non-finite texts, this covers an overflowing number, a
// word, a value given as a JSON number instead of text, and a value that is no pair.
TEST(PromAnswer, KeepsSamplesThatAreNotFiniteAsInvalid) {
    const TPromAnswer answer = ReadPromAnswer(R"({"status":"success","data":{"resultType":"vector","result":[
        {"metric":{"i":"1"},"value":[1,"NaN"]},{"metric":{"i":"2"},"value":[1,"+Inf"]},
        {"metric":{"i":"3"},"value":[1,"-Inf"]},{"metric":{"i":"4"},"value":[1,"1e999"]},
        {"metric":{"i":"5"},"value":[1,"lots"]},{"metric":{"i":"6"},"value":[1,2]},
        {"metric":{"i":"7"},"value":"x"}]}})");
    ASSERT_TRUE(answer.Ok);
    ASSERT_EQ(answer.Samples.size(), 7u);
    for (const TPromSample& s : answer.Samples) {
        // Labels must survive on an invalid sample, since at() throws when the label is missing.
        EXPECT_FALSE(s.Valid) << s.Labels.at("i");
        EXPECT_FALSE(s.Problem.empty()) << s.Labels.at("i");
    }
    // Relies on samples keeping the order of the answer, with NaN first and +Inf second.
    EXPECT_NE(answer.Samples[0].Problem.find("NaN"), std::string::npos);
    EXPECT_NE(answer.Samples[1].Problem.find("+Inf"), std::string::npos);
}

// For a server error the reason joins the type and the text with a colon, as in "bad_data: 1:8:
// parse error". Valid JSON that is not an object, such as [1,2,3], shares its reason with HTML, an
// empty body and 100000 nested brackets.
TEST(PromAnswer, RefusesErrorsAndWrongShapesWithAReason) {
    struct TCase {
        std::string Body, Reason;
    } cases[] = {
        {R"({"status":"error","errorType":"bad_data","error":"1:8: parse error: unclosed left bracket"})",
         "bad_data: 1:8: parse error: unclosed left bracket"},
        {R"({"status":"success","data":{"resultType":"matrix","result":[]}})", "matrix"},
        {R"({"status":"success","data":{"resultType":"vector","result":{}}})", "not a list"},
        {R"({"status":"success","data":{}})", "no result type"},
        {R"({"data":{}})", "no status"},
        {"<html>502 Bad Gateway</html>", "not a JSON object"},
        {"", "not a JSON object"},
        {"[1,2,3]", "not a JSON object"},
        {Nested(100000, ""), "not a JSON object"},
    };
    for (const TCase& c : cases) {
        const TPromAnswer answer = ReadPromAnswer(c.Body);
        EXPECT_FALSE(answer.Ok) << c.Body.substr(0, 60);
        EXPECT_NE(answer.Problem.find(c.Reason), std::string::npos) << c.Body.substr(0, 60) << ": " << answer.Problem;
    }
}

// The raw string ends just after the opening quote of the error value, so the 5000 letters
// continue that JSON string. The newline and the bell are written as JSON escapes, which keeps the
// body valid and leaves the control characters to appear only once it is decoded.
TEST(PromAnswer, ClipsTheServersErrorTextAndLabels) {
    const std::string longText(5000, 'e');
    const TPromAnswer answer =
        ReadPromAnswer(R"({"status":"error","errorType":"execution","error":")" + longText + "\\n\\u0007\"}");
    EXPECT_FALSE(answer.Ok);
    EXPECT_LT(answer.Problem.size(), 400u);
    // The cast lets bytes of 0x80 and above pass where char is signed, so only control characters
    // below 0x20 are refused here.
    for (char c : answer.Problem) EXPECT_GE(static_cast<unsigned char>(c), 0x20);
}

}  // namespace
}  // namespace corvane_test

// "measure" end to end: lumbra's "equations" member read back with jq.
#include <gtest/gtest.h>
#include <unistd.h>

#include <iterator>
#include <string>
#include <vector>

#include "MeasuredDistances.h"
#include "ProcessRunner.h"

#ifdef LUMBRA_BIN

namespace {

const char* const kJq = "/usr/bin/jq";

// jq's compact answer to the filter over lumbra's result, or the failure.
std::string Query(const std::vector<std::string>& args, const std::string& program, const std::string& filter) {
    const ProcessResult run = RunProcess(LUMBRA_BIN, args, program);
    if (run.exitStatus != 0) return "lumbra failed: " + run.err;
    const ProcessResult r = RunProcess(kJq, {"-e", "-c", filter}, run.out);
    return r.exitStatus == 0 ? r.out : "invalid: " + r.err + run.out;
}

const char* const kTriangle = "triangle A B C\n";

class MeasureProcess : public ::testing::Test {
protected:
    void SetUp() override {
        if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    }
};

TEST_F(MeasureProcess, MembersFollowTheNotationOrder) {
    const struct {
        std::vector<std::string> args;
        std::string program;
        std::string answer;
    } cases[] = {
        {{"equationformats=c", "seed=1"}, kTriangle, "[]\n"},
        {{"equationformats=tex,c", "seed=1"},
         "measure 1+2\n",
         "[[\"expression\",\"c\",\"expressionTex\",\"valueTex\",\"valueRealAsTex\"]]\n"},
        {{"equationformats=nosuch", "seed=1"}, "measure 1+2\n", "[[\"expression\"]]\n"},
        {{"equationformats=string,c,string", "seed=1"}, "measure 1+2\n", "[[\"expression\",\"c\",\"string\"]]\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(Query(c.args, c.program, "[.equations[] | keys_unsorted]"), c.answer);
}

TEST_F(MeasureProcess, ValuesAreSimplifiedInTheChild) {
    const std::string program =
        std::string(kTriangle) + "measure 1+2\nmeasure distance(A,B)\nmeasure distance(AB,BC)\n";
    EXPECT_EQ(Query({"equationformats=string,tex", "seed=1"}, program,
                    "[.equations[] | .string, .valueTex] | .[0:2] + [(.[2] | length > 0), .[4], .[5]]"),
              "[\"3\",\"3\",true,\"error\",\"error\"]\n");
}

TEST_F(MeasureProcess, NoTimeForAnyMeasurementGivesErrorEverywhere) {
    const std::string program = "measure 1+2\nmeasure 3\nmeasure 2*4\n";
    EXPECT_EQ(Query({"equationformats=tex,c,string", "seed=1", "timeout=0"}, program,
                    "[([.equations[] | .c, .string, .valueTex] | unique), [.equations[].valueRealAsTex]]"),
              "[[\"error\"],[\"3\",\"3\",\"8\"]]\n");
}

// A measurement that the budget leaves no time gets "error", and the run says once that the
// budget cut it short; while the budget has time left each share is some of it, counted in work,
// however many measurements share it (more than its seconds here), and gives a closed form
// without a report, as an invalid value that leaves the default budget does. The same at every
// seed.
TEST_F(MeasureProcess, ABudgetThatLeavesAMeasurementNoTimeSaysSo) {
    const std::string two = "point A\nmeasure 1+2\nmeasure 3\n";
    const std::string cut = "\"budget_error\",true],[\"error\",\"error\"";
    const struct {
        std::string timeout;
        std::string program;
        std::string answer;
    } cases[] = {
        {"timeout=0", two, "[[\"timeout=0\"," + cut + "]]\n"},
        {"timeout=-3", two, "[[\"timeout=-3\"," + cut + "]]\n"},
        {"timeout=1", two, "[[],[\"3\",\"3\"]]\n"},
        {"timeout=2", "measure 1+2\nmeasure 3\nmeasure 2*4\n", "[[],[\"3\",\"3\",\"8\"]]\n"},
        {"timeout=3", MeasuredDistances(6), "[[],[\"1\",\"1\",\"1\",\"1\",\"1\",\"1\"]]\n"},
        {"timeout=1", "point A\nmeasure 1+2\n", "[[],[\"3\"]]\n"},
        {"timeout=abc", two, "[[],[\"3\",\"3\"]]\n"},
    };
    const std::string filter =
        "[[.errors[] | .command, .type, (.message | endswith(\"reads \\\"error\\\".\"))], "
        "[.equations[].string]]";
    const std::size_t seeds = 3, count = std::size(cases) * seeds;
    std::vector<std::string> answers(count);
    ForEachInParallel(count, [&](std::size_t k) {
        const auto& c = cases[k / seeds];
        answers[k] =
            Query({"equationformats=string", "seed=" + std::to_string(k % seeds + 1), c.timeout}, c.program, filter);
    });
    for (std::size_t k = 0; k < count; ++k)
        EXPECT_EQ(answers[k], cases[k / seeds].answer) << cases[k / seeds].timeout << " seed=" << k % seeds + 1;
}

TEST_F(MeasureProcess, TheNumberIsTheClosedFormsValue) {
    const struct {
        const char* expression;
        const char* answer; // the closed form, then the number
    } cases[] = {
        {"gcd(12,18)", "[\"6\",\"6\"]\n"},
        {"gcd(4,6)*3", "[\"6\",\"6\"]\n"},
        {"gcd(-8,12)+gcd(7,5)", "[\"5\",\"5\"]\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Query({"equationformats=string,tex", "seed=1"}, std::string("measure ") + c.expression + "\n",
                        "[.equations[0] | .string, .valueRealAsTex]"),
                  c.answer)
            << c.expression;
}

TEST_F(MeasureProcess, UnparsableMeasureStillGivesAnObject) {
    EXPECT_EQ(Query({"equationformats=string", "seed=1"}, "measure (((\nmeasure 2\n", "[.equations[].expression]"),
              "[\"(((\",\"2\"]\n");
}

} // namespace

#endif

// The symbolic operations a measure can call, and the measures of objects a program lacks, end to
// end: the "equations" and "errors" members read back with jq.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ProcessRunner.h"

#ifdef LUMBRA_BIN

namespace {

// Runs small programs through the lumbra binary in processes of their own and compares what they
// print, cut down by jq to one line of error types and measure strings, with a table of exact
// answers. The table rows are first expanded into a flat list of runs, one for each seed and
// fitting mode. Parallel workers then fill one answer per run, and the comparisons follow once
// they have finished. Without an executable jq the fixture skips the test.
const char* const kJq = "/usr/bin/jq";

struct Row {
    const char* what;
    const char* program;
    // The diagnostics' types, then each measure's "string" form, as jq writes them compactly.
    const char* answer;
};

// Answers are compared as text, so the order of terms and the brackets count. The delimiter jq in
// the raw strings is needed because the answers contain a bracket followed by a quote, which would
// end a plain raw string. The polar row can be checked by hand: r = 1 + cos(theta)/2 gives (X^2 +
// Y^2 - X/2)^2 = X^2 + Y^2, and four times that, expanded, is the polynomial listed.
const Row kRows[] = {
    {"expand multiplies a product and a power of sums out",
     "measure \"expand((x+1)*(x+2))\"\nmeasure \"expand((x+1)^2)\"\nmeasure \" expand( (a+b)^3 )\"\n",
     R"jq([[],["(2+(x*3)+(x)^(2))","(1+(x*2)+(x)^(2))","((a)^(3)+(b*(a)^(2)*3)+((b)^(2)*a*3)+(b)^(3))"]])jq"},
    {"solve gives the exact root nearest its start, 1", "measure \"solve(x^2-4,x)\"\nmeasure \"solve(x^2=4,x)\"\n",
     R"jq([[],["2","2"]])jq"},
    {"solve inverts a function of the unknown, and its number meets the exact root",
     "measure \"solve(2*sin(x)-1,x)\"\nmeasure \"solve(exp(x)-3,x)\"\nmeasure \"solve(x^2-a,x)\"\nvalue a 3\n",
     R"jq([[],["(π*1/6)","log(3)","(a)^(1/2)"]])jq"},
    {"solve without an exact root stays to be solved numerically", "measure \"solve(x^3+x+1,x)\"\n",
     R"jq([[],["solve((1+x+(x)^(3)),x)"]])jq"},
    {"sum in its index = low form", "measure \"sum(k^2, k = 1, 10)\"\nmeasure \"sum(k, k = 1, n)\"\n",
     R"jq([[],["385","((n+(n)^(2))*1/2)"]])jq"},
    {"sum in four arguments and taylor are no calls", "measure \"sum(k,k,1,10)\"\nmeasure \"taylor(exp(x),x,0,3)\"\n",
     R"jq([["parse_error","parse_error"],["error","error"]])jq"},
    {"a polar curve in degrees has the equation it has in radians",
     "anglemode degrees\npolarfunction r \"1 + cos(theta)/2\"\nmeasure equation(r)\n",
     R"jq([[],["(((X)^(2)*(-3))+((X)^(3)*(-4))+((X)^(4)*4)+((Y)^(2)*(-4))+((Y)^(2)*X*(-4))+((Y)^(2)*(X)^(2)*8)+((Y)^(4)*4))=0"]])jq"},
    {"a parametric curve in degrees has its equation",
     "anglemode degrees\nparametriccurve s cos(t) sin(2*t) 0 360\nmeasure equation(s)\n",
     R"jq([[],["(((X)^(2)*(-4))+((X)^(4)*4)+(Y)^(2))=0"]])jq"},
    {"a vector measure of a segment or vector the program lacks reads one error, and its line says so",
     "coordinates A 0 0\ncoordinates C 2 1\nmeasure coefficients(AC)\nmeasure coordinates(AC)\nmeasure "
     "coefficients(v)\nmeasure centroid(A,Q)\nmeasure coordinates(A)\n",
     R"jq([["unevaluated_function_error","unevaluated_function_error","unevaluated_function_error","unevaluated_function_error"],["error","error","error","error","(0,0)"]])jq"},
};

class SymbolicOperations : public ::testing::Test {
protected:
    void SetUp() override {
        if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    }
};

// Each row at a sample of seeds 1 to 20, and without the fit at a sample of seeds 1 to 10 (every
// seed with LUMBRA_TEST_SEEDS=all).
TEST_F(SymbolicOperations, EveryRowAtItsSeedsFittedAndUnfitted) {
    struct Run {
        std::size_t row;
        int seed;
        bool fitted;
    };
    std::vector<Run> runs;
    for (std::size_t r = 0; r < std::size(kRows); ++r) {
        for (int seed : RowSeeds(r, 20, 2)) runs.push_back({r, seed, true});
        for (int seed : RowSeeds(r, 10, 1)) runs.push_back({r, seed, false});
    }
    // Sized before the workers start, so each writes its own element and no lock is needed.
    std::vector<std::string> answers(runs.size());
    ForEachInParallel(runs.size(), [&](std::size_t k) {
        const Run& run = runs[k];
        std::vector<std::string> args = {"equationformats=string", "seed=" + std::to_string(run.seed)};
        if (!run.fitted) args.push_back("nooptimize");
        const ProcessResult result = RunProcess(LUMBRA_BIN, args, kRows[run.row].program);
        // A failed run leaves its message as the answer, which then differs from the expected text
        // and is reported with its row and seed.
        if (result.exitStatus != 0) {
            answers[k] = "lumbra failed: " + result.err;
            return;
        }
        // An output lacking either member makes jq fail, since null cannot be iterated, and so
        // shows up as invalid. jq ends its line with a newline, which the comparison below adds to
        // the expected answer.
        const ProcessResult jq = RunProcess(kJq, {"-e", "-c", "[[.errors[].type], [.equations[].string]]"}, result.out);
        answers[k] = jq.exitStatus == 0 ? jq.out : "invalid: " + jq.err + result.out;
    });
    for (std::size_t k = 0; k < runs.size(); ++k)
        EXPECT_EQ(answers[k], std::string(kRows[runs[k].row].answer) + "\n")
            << kRows[runs[k].row].what << (runs[k].fitted ? "" : " with nooptimize") << " at seed=" << runs[k].seed;
}

} // namespace

#endif

// A function defined with "definefunction" keeps its definition through the rebuilds of
// the variable engine: a measurement applying it takes the defined value, wherever the
// definition stands in the program.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProcessRunner.h"

TEST(UserFunctionValue, MeasurementTakesTheDefinedValue) {
    const char* const programs[] = {
        "definefunction g x x^2+1\ncoordinates A 0 0\ncoordinates B 4 0\nsegment AB\nmeasure g(3)\n",
        "coordinates A 0 0\ncoordinates B 4 0\nsegment AB\ndefinefunction g x x^2+1\nmeasure g(3)\n",
        "mechanicstest\ndefinefunction g x x^2+1\ntriangle A B C\ncoordinates A 0 0\nmeasure g(3)\n",
    };
    for (const char* program : programs) {
        const ProcessResult r = RunProcess(LUMBRA_BIN, {"equationformats=string,tex", "seed=7"}, program);
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        const ProcessResult j = RunProcess("/usr/bin/jq", {"-j", ".equations[0].valueRealAsTex"}, r.out);
        EXPECT_EQ(j.out, "10") << program;
    }
}

// A graph's name called in a measurement is the graph's function: its number and every
// notation are those of a definition of the same body, not of a default sketch. The body is
// the graph's whether quoted or bounded, beside a measurement of the graph itself, and a later
// definition of the name is refused. The figure is the same at every seed.
TEST(UserFunctionValue, AGraphsNameIsItsFunction) {
    const std::string program =
        "function f x^2/4\n"
        "function h \"x^2/4\" -6 6\n"
        "definefunction f x x^3\n"
        "measure f(1)\n"
        "measure h(2)\n"
        "measure equation(h)\n";
    const std::string filter = "[.errors[].type, (.equations[] | .valueRealAsTex, .string)]";
    const std::string answer =
        "[\"duplicate_identifier_error\",\"0.25\",\"f(1)\",\"1\",\"h(2)\","
        "\"indeterminate\",\"Y=((X)^(2)*1/4)\"]\n";
    // The notations of the definition the graph stands for.
    const ProcessResult defined =
        RunProcess(LUMBRA_BIN, {"allformats", "seed=1"}, "definefunction f x x^2/4\nmeasure f(1)\n");
    ASSERT_EQ(defined.exitStatus, 0) << defined.err;
    const std::string notations = RunProcess("/usr/bin/jq", {"-S", "-c", ".equations[0]"}, defined.out).out;
    ASSERT_NE(notations.find("0.25"), std::string::npos) << notations;
    const int seeds = 5;
    std::vector<std::string> failures(seeds);
    ForEachInParallel(seeds, [&](std::size_t k) {
        const std::string seed = "seed=" + std::to_string(k + 1);
        const ProcessResult r = RunProcess(LUMBRA_BIN, {"allformats", seed}, program);
        if (r.exitStatus != 0) {
            failures[k] = seed + " failed: " + r.err;
            return;
        }
        const std::string got = RunProcess("/usr/bin/jq", {"-c", filter}, r.out).out;
        const std::string first = RunProcess("/usr/bin/jq", {"-S", "-c", ".equations[0]"}, r.out).out;
        if (got != answer) failures[k] = seed + ": " + got;
        else if (first != notations) failures[k] = seed + ": " + first;
    });
    for (const std::string& failure : failures) EXPECT_EQ(failure, "");
}

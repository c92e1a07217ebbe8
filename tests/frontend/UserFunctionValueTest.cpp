// A function defined with "definefunction" keeps its definition through the rebuilds of
// the variable engine: a measurement applying it takes the defined value, wherever the
// definition stands in the program.

#include <gtest/gtest.h>

#include <string>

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

// The equation of a conic drawn from its foci and a point, or its focus and vertex, is a
// formula of a conic's size, and it holds on the conic the run draws. Each run's forms are
// read back by python at the values of the run's page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProcessRunner.h"

#ifdef LUMBRA_BIN

namespace {

const char* const kPython = "/usr/bin/python3";

struct ConicRow {
    const char* kind;
    const char* program;
};

// Free points leave every coordinate to the figure's parameters; fixed ones give numbers.
const ConicRow kRows[] = {
    {"ellipse", "point F1\npoint F2\npoint P\nellipse e F1 F2 P\nmeasure equation(e)\n"},
    {"hyperbola", "point F1\npoint F2\npoint P\nhyperbola e F1 F2 P\nmeasure equation(e)\n"},
    {"parabola", "point F\npoint V\nparabola e F V\nmeasure equation(e)\n"},
    {"ellipse",
     "coordinates F1 -2.5 1\ncoordinates F2 3 2\ncoordinates P 0.5 4\nellipse e F1 F2 P\n"
     "measure equation(e)\n"},
    {"hyperbola",
     "coordinates F1 -2.5 1\ncoordinates F2 3 2\ncoordinates P 0.5 4\nhyperbola e F1 F2 P\n"
     "measure equation(e)\n"},
    {"parabola", "coordinates F 1 2\ncoordinates V -1 0.5\nparabola e F V\nmeasure equation(e)\n"},
};

// Seeds 1 to 5, each also with nooptimize: under 2 KB in every text notation, zero at the
// run's P and at points of the conic its points give, and the same six coefficients up to a
// factor. A free ellipse's equation once ran to 108 KB.
TEST(ConicEquation, FromFociOrVertexShortAndOnTheConic) {
    const std::string check = std::string(LUMBRA_SOURCE_DIR) + "/tests/frontend/conic_equation_check.py";
    constexpr std::size_t kRowCount = sizeof kRows / sizeof kRows[0];
    constexpr std::size_t kSeeds = 5;
    constexpr std::size_t kRuns = kRowCount * kSeeds * 2;
    std::vector<std::string> verdicts(kRuns);
    ForEachInParallel(kRuns, [&](std::size_t k) {
        const ConicRow& row = kRows[k / (kSeeds * 2)];
        std::vector<std::string> args = {"seed=" + std::to_string(k % kSeeds + 1), "app", "xml", "allformats"};
        if ((k / kSeeds) % 2 == 1) args.push_back("nooptimize");
        const ProcessResult run = RunProcess(LUMBRA_BIN, args, row.program, false, 300);
        if (run.exitStatus != 0) {
            verdicts[k] = "lumbra failed: " + run.err;
            return;
        }
        const ProcessResult verdict = RunProcess(kPython, {check, row.kind}, run.out, false, 300);
        verdicts[k] = verdict.out + verdict.err;
    });
    for (std::size_t k = 0; k < kRuns; ++k)
        EXPECT_EQ(verdicts[k], "agree\n")
            << "seed " << k % kSeeds + 1 << ((k / kSeeds) % 2 ? " nooptimize" : "") << ":\n"
            << kRows[k / (kSeeds * 2)].program;
}

} // namespace

#endif

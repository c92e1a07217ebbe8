#pragma once

// A feasible start inside a box of bounds: the points of one Latin-hypercube sample are
// offered in turn to a feasibility predicate. Each variable's range is cut into N strata and
// every stratum of every variable is used exactly once over the N points.

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

class FeasibleLHSFinder {
public:
    using Predicate = std::function<bool(std::vector<double> const&)>;

    // Seeds its own generator with one draw of the program-wide generator.
    FeasibleLHSFinder(int sampleCount, std::vector<double> const& lower, std::vector<double> const& upper,
                      Predicate feasible);

    // The first point of a new sample that the predicate accepts, stored in out; false with out
    // untouched when none is accepted or sampleCount <= 0.
    bool findFeasiblePoint(std::vector<double>& out);
    // Accepts every point.
    static bool myFeasibilityCheck(std::vector<double> const&) { return true; }
    // Self-test on 40 variables in [-10, 10] with 500 points; writes the point found to
    // standard output. Always 0.
    static int mainTest();

    int sampleCount;
    std::vector<double> lower;
    std::vector<double> upper;
    Predicate feasible;
    std::mt19937 generator;

private:
    // Uniform in [0, bound) by rejection on whole 32-bit outputs, the same on every platform.
    std::uint32_t UniformBelow(std::uint32_t bound);
    // Uniform in [0, 1) from two 32-bit outputs, low half first.
    double UniformUnit();
};

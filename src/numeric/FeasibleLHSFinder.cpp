/*
 * Searches a box for a feasible point by Latin-hypercube sampling. It shuffles the strata of each
 * variable independently, then builds the points one by one and stops at the first the predicate
 * accepts. All draws come from the object's own generator, so a second search continues its
 * sequence and tries a new sample.
 */
#include "numeric/FeasibleLHSFinder.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iostream>
#include <utility>

#include "numeric/random_number_generator.h"

FeasibleLHSFinder::FeasibleLHSFinder(int sampleCount_, std::vector<double> const& lower_,
                                     std::vector<double> const& upper_, Predicate feasible_)
    : sampleCount(sampleCount_),
      lower(lower_),
      upper(upper_),
      feasible(std::move(feasible_)),
      generator(static_cast<std::mt19937::result_type>(randEquivalent())) {}

std::uint32_t FeasibleLHSFinder::UniformBelow(std::uint32_t bound) {
    // Accept only draws below the largest multiple of bound, so every residue is equally likely.
    const std::uint64_t range = std::uint64_t{1} << 32;
    // For bound 3 the limit is 4294967295, so just the topmost draw is rejected. The bound must
    // not be zero; the shuffle passes at least 2.
    const std::uint64_t limit = range - range % bound;
    while (true) {
        const std::uint64_t v = generator();
        if (v < limit) return static_cast<std::uint32_t>(v % bound);
    }
}

double FeasibleLHSFinder::UniformUnit() {
    const std::uint64_t low = generator();
    const std::uint64_t high = generator();
    const double u = static_cast<double>((high << 32) | low) * 0x1p-64;
    // Converting to double can round the largest values up to 1.0, which would leave the stratum.
    return u < 1.0 ? u : std::nextafter(1.0, 0.0);
}

bool FeasibleLHSFinder::findFeasiblePoint(std::vector<double>& out) {
    if (sampleCount <= 0) return false;
    const auto count = static_cast<std::size_t>(sampleCount);
    // If the bound lists differ in length, the extra entries are ignored.
    const std::size_t dimension = std::min(lower.size(), upper.size());

    // One Fisher-Yates shuffle of 0 .. N-1 per variable, in variable order.
    std::vector<std::vector<std::uint32_t>> strata(dimension, std::vector<std::uint32_t>(count));
    for (auto& permutation : strata) {
        for (std::size_t k = 0; k < count; ++k) permutation[k] = static_cast<std::uint32_t>(k);
        for (std::size_t k = count - 1; k > 0; --k)
            std::swap(permutation[k], permutation[UniformBelow(static_cast<std::uint32_t>(k + 1))]);
    }

    const double n = sampleCount;
    std::vector<double> x(dimension);
    for (std::size_t k = 0; k < count; ++k) {
        for (std::size_t i = 0; i < dimension; ++i) {
            const double u = UniformUnit();
            // With 500 points on [-10, 10], stratum 3 and u = 0.5 give -10 + 20 * 0.007 = -9.86.
            x[i] = lower[i] + (upper[i] - lower[i]) * (strata[i][k] / n + u / n);
        }
        if (feasible(x)) {
            out = x;
            return true;
        }
    }
    return false;
}

int FeasibleLHSFinder::mainTest() {
    const std::vector<double> lower(40, -10.0);
    const std::vector<double> upper(40, 10.0);
    FeasibleLHSFinder finder(500, lower, upper, myFeasibilityCheck);
    std::vector<double> point;
    if (finder.findFeasiblePoint(point)) {
        std::cout << "Feasible point found:\n";
        for (double x : point) std::cout << x << ' ';
        std::cout << '\n';
    } else {
        std::cout << "No feasible point found after sampling.\n";
    }
    return 0;
}

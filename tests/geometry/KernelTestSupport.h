/*
 * Turns kernel numbers into gtest assertion results, so a failed EXPECT_TRUE prints the values
 * that were compared. V reduces a kernel number to a plain double, and the three Near checks build
 * on it. They compare differences with <=, so a tolerance of 0 asks for exact equality.
 */
#pragma once

// Comparisons of numeric kernel values in tests: values only, with an
// absolute tolerance, and a readable message on failure.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "base/CEString.h"
#include "base/Utility.h"
#include "geometry/coregeom.h"

namespace kerneltest {

inline double V(SCReal const& r) { return r.AsDouble(); }

inline std::string Text(CEString const& s) { return toUTF8(s); }

// Finiteness is tested before the difference, so an infinite or indeterminate result fails
// whatever the tolerance.
inline ::testing::AssertionResult Near(SCReal const& actual, double expected, double tolerance = 1e-12) {
    if (actual.IsFinite() && std::fabs(V(actual) - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << V(actual) << " (kind " << actual.Kind() << "), expected "
                                         << expected;
}

inline ::testing::AssertionResult PointNear(s_vector const& p, double x, double y, double tolerance = 1e-12) {
    if (p.x.IsFinite() && p.y.IsFinite() && std::fabs(V(p.x) - x) <= tolerance && std::fabs(V(p.y) - y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << V(p.x) << ", " << V(p.y) << "), expected (" << x << ", " << y
                                         << ")";
}

// The coefficients are compared as they stand. The same points written with another scale or sign,
// such as (0, 2, -4) for (0, 1, -2), do not match.
inline ::testing::AssertionResult LineNear(s_line const& l, double a, double b, double c, double tolerance = 1e-12) {
    if (std::fabs(V(l.normal.x) - a) <= tolerance && std::fabs(V(l.normal.y) - b) <= tolerance &&
        std::fabs(V(l.c) - c) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << V(l.normal.x) << ", " << V(l.normal.y) << ", " << V(l.c)
                                         << "), expected (" << a << ", " << b << ", " << c << ")";
}

} // namespace kerneltest

#pragma once

// Value comparisons for the curve and conic graph tests (the kernel tests'
// helpers pull in a header whose names clash with the graph's type codes).

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/coregeom.h"

namespace curvetest {

inline double V(SCReal const& r) { return r.AsDouble(); }

inline ::testing::AssertionResult PointNear(s_vector const& p, double x, double y, double tolerance = 1e-12) {
    if (std::isfinite(V(p.x)) && std::isfinite(V(p.y)) && std::fabs(V(p.x) - x) <= tolerance &&
        std::fabs(V(p.y) - y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << V(p.x) << ", " << V(p.y) << "), expected (" << x << ", " << y
                                         << ")";
}

inline ::testing::AssertionResult LineNear(s_line const& l, double a, double b, double c, double tolerance = 1e-12) {
    if (std::fabs(V(l.normal.x) - a) <= tolerance && std::fabs(V(l.normal.y) - b) <= tolerance &&
        std::fabs(V(l.c) - c) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << V(l.normal.x) << ", " << V(l.normal.y) << ", " << V(l.c)
                                         << "), expected (" << a << ", " << b << ", " << c << ")";
}

} // namespace curvetest

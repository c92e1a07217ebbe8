#pragma once

// Numeric plane vectors and points. Every component carries its first and
// second time derivatives.

#include "algebra/SCPrimitiveReal.h"

class s_geometry {
public:
    virtual ~s_geometry() = default;
};

class s_vector : public s_geometry {
public:
    s_vector() = default;
    s_vector(SCReal const& x_value, SCReal const& y_value) : x(x_value), y(y_value) {}

    // x for 0, y for 1, 0 for any other index.
    SCReal component(int index) const;
    // The Euclidean length; exactly 0 when the squared length is at most 1e-12.
    SCReal length() const;

    SCReal x;
    SCReal y;
};

class s_point : public s_vector {
public:
    s_point() = default;
    s_point(SCReal const& x_value, SCReal const& y_value) : s_vector(x_value, y_value) {}
};

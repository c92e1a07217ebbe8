#pragma once

// A function given by a table of points (x, y), evaluated by piecewise linear
// interpolation between them: what "interpolate({x1, y1, x2, y2, ...}, t)"
// applies to t. Its values are numbers only.

#include <vector>

#include "algebra/SymFunction.h"

class SymScalarList;

class SymInterpolateFunction : public SymBaseFunction {
public:
    SymInterpolateFunction() = default;
    // From the flat list x1, y1, x2, y2, ... of cached values; no data when
    // the list has fewer than two values or an odd number of them.
    explicit SymInterpolateFunction(SymScalarList const* values);

    int type() const override { return sym_function_interpolate; }
    SCName Name() const override;
    CEString ParameterString() override;
    CEString AsString() override;
    CEString AsMathML(MathMLWriter* writer) override;
    // 0 without data; the end values within 1e-8 of either end, and
    // indeterminate further outside.
    SCReal EvaluateAtReal(SCReal const& x) override;
    // The same abscissas with the slope estimated at every point.
    SymFunction Derivative() override;
    int CanonicalCompare(SymBaseFunction* other) override;
    void Write(SCWriteFile& file) override;
    void Read(SCReadFile& file) override;

    // "n,x0,y0,x1,y1,..." with the count, else without it; empty without data.
    CEString DataAsString(bool with_count) const;
    // A list node of the values x0, y0, x1, y1, ...
    SymScalar DataAsList() const;
    bool HasData() const { return m_has_data; }

    // The three-point slope at the middle point: the direction of the sum of
    // the two chords, each divided by its squared length.
    static SCReal Slope(SCReal const& x0, SCReal const& y0, SCReal const& x1, SCReal const& y1, SCReal const& x2,
                        SCReal const& y2);

private:
    bool m_has_data = false;
    std::vector<SCReal> m_x;
    std::vector<SCReal> m_y;
};

#pragma once

// Interpolants over a table of samples (x_i, y_i): piecewise linear,
// polynomial through every sample (Neville) and diagonal rational
// (Bulirsch-Stoer). Abscissas are expected in increasing order; the interval
// search relies on it but never leaves the table whatever the data.

#include <memory>
#include <vector>

#include "numeric/SCFunction.h"

class SCInterpolatingFunction : public SCFunction {
public:
    // Copies n samples. A negative n is an array-length error
    // (std::bad_array_new_length).
    SCInterpolatingFunction(SCReal const* x, SCReal const* y, int n);
    // Abscissas 0, 1, ..., n-1.
    SCInterpolatingFunction(SCReal const* y, int n);
    // Takes both tables; the longer one is cut to the shorter.
    SCInterpolatingFunction(std::vector<SCReal> x, std::vector<SCReal> y);

    int Count() const { return m_n; }
    SCReal const& X(int i) const { return m_x[static_cast<size_t>(i)]; }
    SCReal const& Y(int i) const { return m_y[static_cast<size_t>(i)]; }

    // j of the interval [x_j, x_{j+1}] holding x, always in [0, n-2] (0 for
    // fewer than two samples).
    int IntervalContainingX(SCReal x) const;
    // The nearest sample; the first of equally near ones; 0 for n < 2.
    int closest_index(SCReal x) const;
    void CloneData(std::vector<SCReal>& x, std::vector<SCReal>& y) const;
    // The abscissas and the slope estimate at every sample: the chord slope
    // at both ends, the three-point slope inside. One sample gets the
    // indeterminate slope, none gives empty tables.
    void CreateDerivativeArrays(std::vector<SCReal>& x, std::vector<SCReal>& slopes) const;
    static SCReal Slope(SCReal x0, SCReal y0, SCReal x1, SCReal y1);
    static SCReal Slope(SCReal x0, SCReal y0, SCReal x1, SCReal y1, SCReal x2, SCReal y2);

    // An interpolant of the same class over (abscissas, slope estimates).
    virtual std::unique_ptr<SCInterpolatingFunction> CreateDerivativeFunction() const = 0;

protected:
    std::vector<SCReal> m_x;
    std::vector<SCReal> m_y;
    int m_n = 0;
};

class SCLinearInterpolation : public SCInterpolatingFunction {
public:
    using SCInterpolatingFunction::SCInterpolatingFunction;

    // Linear between neighbours; the end ordinate within 1e-8 of either end,
    // indeterminate further out; 0 without samples, y_0 with one.
    SCReal operator()(SCReal x) override;
    using SCFunction::operator();
    std::unique_ptr<SCFunction> clone() const override;
    std::unique_ptr<SCInterpolatingFunction> CreateDerivativeFunction() const override;
};

class SCLagrange : public SCInterpolatingFunction {
public:
    using SCInterpolatingFunction::SCInterpolatingFunction;

    // Neville's scheme through every sample, starting at the nearest one;
    // sets the error estimate to the last correction. Indeterminate without
    // samples.
    SCReal operator()(SCReal x) override;
    using SCFunction::operator();
    std::unique_ptr<SCFunction> clone() const override;
    std::unique_ptr<SCInterpolatingFunction> CreateDerivativeFunction() const override;
    // The last correction of the latest evaluation; 0 on a new object.
    SCReal ErrorEstimate() const { return m_error; }

    // The correction tables of the scheme.
    virtual void InitializeCD(SCReal* c, SCReal* d, int n);
    virtual void UpdateCD(SCReal* c, SCReal* d, SCReal x, int i, int m);

protected:
    SCReal m_error;
};

class SCRationalInterpolant : public SCLagrange {
public:
    using SCLagrange::SCLagrange;

    std::unique_ptr<SCFunction> clone() const override;
    std::unique_ptr<SCInterpolatingFunction> CreateDerivativeFunction() const override;
    void InitializeCD(SCReal* c, SCReal* d, int n) override;
    void UpdateCD(SCReal* c, SCReal* d, SCReal x, int i, int m) override;
};

// y0 + ((y1 - y0) / (x1 - x0)) (x - x0).
SCReal LinInterp(SCReal x0, SCReal y0, SCReal x1, SCReal y1, SCReal x);

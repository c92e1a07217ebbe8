#pragma once

// Fits the free coefficients of a parametric curve (X(t), Y(t)) to a sketch of
// n samples (s, x, y), s being the sketch's own increasing parameter. An extra
// offset t0 shifts the curve parameter, and sketch parameters are mapped to
// curve parameters by arc length, so that equal stretches of the sketch meet
// equal stretches of the curve. The fitter leaves the parameters at their
// fitted values.

#include <memory>
#include <vector>

#include "algebra/SymScalar.h"
#include "model/ModelFitter.h"

class SCFunction;
class SCLinearInterpolation;
class SymScalarFunction;

class ParametricCurveFitter : public ModelFitter {
public:
    // samples holds 3n doubles; it is not owned.
    ParametricCurveFitter(SymScalar const& X, SymScalar const& Y, SymScalar const& t, double const* samples, int n);
    ~ParametricCurveFitter() override;

    // Fits from the current parameter values; t0 receives the fitted offset and
    // tEnd the curve parameter of the last sample. Returns the search's failure flag.
    int DoFit(SCReal& t0, SCReal& tEnd);

    SCMatrix CreateW() override;
    SCMatrix GetJ() override;
    SCMatrix GetDY(SCReal const& fallback) override;
    void UpdateParameters(SCMatrix const& p) override;

    // The derivatives of X' and Y' by every fitted parameter, and the speed.
    void SetupJacobians();

    // The arc-length map from sketch parameter to curve parameter, walked from
    // t0 with the given speed; null when the walk cannot finish (a speed or
    // step that is not a finite number, a step that cannot be adjusted into
    // range). The table never holds more than kMaxPairs pairs.
    static std::unique_ptr<SCLinearInterpolation> GetT(SCFunction& speed, double t0, double first, double last);
    // Simpson's rule for the arc length over [t, t + h]; vEnd receives v(t + h).
    static double Simpson(SCFunction& speed, double t, double vt, double h, double& vEnd);

    static constexpr int kMaxPairs = 150;

    std::vector<SymScalar> const& Parameters() const { return m_parameters; }
    SymScalar const& Offset() const { return m_offset; }
    SCLinearInterpolation const* Map() const { return m_map.get(); }

private:
    SCMatrix CurrentParameters() const;
    double CurveParameter(double s) const;

    SymScalar m_variable;
    SymScalar m_offset;
    SymScalar m_x;
    SymScalar m_y;
    std::unique_ptr<SymScalarFunction> m_x_function;
    std::unique_ptr<SymScalarFunction> m_y_function;
    std::vector<std::unique_ptr<SymScalarFunction>> m_x_derivatives;
    std::vector<std::unique_ptr<SymScalarFunction>> m_y_derivatives;
    std::unique_ptr<SymScalarFunction> m_speed;
    // Every free variable and the offset, canonically ordered; the first m_parameter_count are fitted.
    std::vector<SymScalar> m_parameters;
    double const* m_samples;
    int m_residual_count;
    int m_count;
    SCReal m_first_s;
    SCReal m_last_s;
    std::unique_ptr<SCLinearInterpolation> m_map;
};

#pragma once

// Fits the free coefficients of y = f(x) to a sketch of n samples (x, y):
// the parameters are the variables of f other than x in canonical order, as
// many as the samples allow, and the residuals the vertical gaps, weighted
// down where the sketch is steep. A sine or cosine is read off the sketch
// directly. The fitter leaves the parameters at their fitted values.

#include <memory>
#include <vector>

#include "algebra/SymScalar.h"
#include "model/ModelFitter.h"

class SymScalarFunction;

class FunctionFitter : public ModelFitter {
public:
    // samples holds 2n doubles, x increasing; it is not owned.
    FunctionFitter(SymScalar const& f, SymScalar const& x, double const* samples, int n);
    ~FunctionFitter() override;

    // Writes fitted parameter i to values[i] (room for the parameter count)
    // and returns the search's failure flag, 0 when no search was needed.
    int DoFit(SCReal* values);

    SCMatrix CreateW() override;
    SCMatrix GetJ() override;
    SCMatrix GetDY(SCReal const& fallback) override;
    void UpdateParameters(SCMatrix const& p) override;

    SCReal MaxAbsSketchY() const;
    // Sets amplitude, frequency, phase and offset of a*sin(b*x + c) + d (or
    // cos) from the sketch's turning points; false when f is not of that form
    // or the sketch has fewer than two turning points.
    bool InitializeTrigParameterValues();
    void SetupJacobian(SymScalar const& f, SymScalar const& x);

    std::vector<SymScalar> const& Parameters() const { return m_parameters; }

private:
    SCMatrix CurrentParameters() const;

    SymScalar m_expression;
    SymScalar m_variable;
    std::unique_ptr<SymScalarFunction> m_model;
    std::vector<std::unique_ptr<SymScalarFunction>> m_derivatives;
    // Every free variable, canonically ordered; the first m_parameter_count are fitted.
    std::vector<SymScalar> m_parameters;
    double const* m_samples;
    int m_count;
};

// Lets the geometry engine fit sketches through this fitter.
void InstallFunctionFitter();

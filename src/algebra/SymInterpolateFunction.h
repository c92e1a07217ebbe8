#pragma once

// A symbolic function given by data points (x_i, y_i) and evaluated by
// piecewise linear interpolation; its values are numbers only. Declared here
// so that the stream reader of functions can make one; its operations live
// with the interpolants in numeric/SymInterpolateFunction.cpp.
//
// A function without data holds zero points: it is 0 everywhere, prints as
// interpolate() and {}, and writes the count 0.

#include <memory>

#include "algebra/SymFunction.h"

class SCLinearInterpolation;
class SymScalarList;

class SymInterpolateFunction : public SymBaseFunction {
public:
    SymInterpolateFunction();
    // From the flat list x_1, y_1, x_2, y_2, ... of cached values; fewer than
    // two or an odd number of values give a function without data.
    explicit SymInterpolateFunction(SymScalarList const& values);
    explicit SymInterpolateFunction(std::unique_ptr<SCLinearInterpolation> interpolant);
    ~SymInterpolateFunction() override;

    void OwnContents() override {}
    SymFunction clone() const override;
    int type() const override { return sym_function_interpolate; }
    SymScalar EvaluateAt(SymScalar const& x) override;
    SCName Name() const override;
    CEString ParameterString() override;
    CEString AsString() override;
    CEString AsMathML(MathMLWriter* writer) override;
    CEString MathMLTag() const;
    SCReal EvaluateAtReal(SCReal const& x) override;
    SymFunction Derivative() override;
    int CanonicalCompare(SymBaseFunction* other) override;
    void Write(SCWriteFile& file) override;
    // A negative count fails the stream and leaves no data.
    void Read(SCReadFile& file) override;

    // "n," (with the count), then x_0,y_0,x_1,y_1,... with 15 digits; empty
    // without data.
    CEString DataAsString(bool with_count) const;
    // Reads the form DataAsString(true) writes. The count is cut to the
    // points present; a text without a comma, or with a negative or
    // unreadable count, changes nothing.
    void DataFromString(CEString const& text);
    // The list x_0, y_0, x_1, y_1, ... of numeric leaves.
    SymScalar DataAsList() const;

    int Count() const;
    SCLinearInterpolation const& Interpolant() const { return *m_interpolant; }

private:
    // Never null.
    std::unique_ptr<SCLinearInterpolation> m_interpolant;
};

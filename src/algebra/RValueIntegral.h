#pragma once

// The integral nodes. Both are inert under evaluation: DoIntegral (called by
// the integral morpher of the simplifier) looks for an antiderivative, and
// the numeric value comes from Simpson's rule. An integrand that cannot be
// integrated stays an integral node inside the result.

#include "algebra/RValueBases.h"

class IntegralRValue;

// Whether an integrand or summand counts as expanded: a product or power
// when it cannot be expanded further, a sum never, anything else always.
bool IsExpandedOperand(SymScalar const& operand);

// The antiderivative of the integrand (first operand) in the variable
// (second operand); its value is the integral from 0 to the variable.
class IndefiniteIntegralRValue : public BinaryRValue {
public:
    // Integrators of one function f, made on the stack for one integration.
    class IndefiniteIntegralGenerator;
    class SinIndefiniteIntegralGenerator;
    class CosIndefiniteIntegralGenerator;
    class TanIndefiniteIntegralGenerator;
    class ExpIndefiniteIntegralGenerator;
    class LogIndefiniteIntegralGenerator;
    class SinhIndefiniteIntegralGenerator;
    class CoshIndefiniteIntegralGenerator;
    class AsinIndefiniteIntegralGenerator;
    class AcosIndefiniteIntegralGenerator;
    class AtanIndefiniteIntegralGenerator;
    class ExponentIndefiniteIntegralGenerator;
    class PowerIndefiniteIntegralGenerator;
    class DerivativeFunctionIntegralGenerator;
    class QuadraticIntegralGenerator;
    class PowerMinusOneQuadraticIntegralGenerator;
    class PowerHalfOrMinusHalfQuadraticIntegralGenerator;

    // Recursion of integration by parts stops at this depth.
    static constexpr int kMaxDepth = 6;

    using BinaryRValue::BinaryRValue;
    int type() const override { return rv_indefinite_integral; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b) const override {
        return std::make_unique<IndefiniteIntegralRValue>(a, b);
    }
    CEString MathMLTag() const override;
    void PrintNode(PrintContext const& context) const override;
    SCMUIObject AsMUIObject(MathDisplayStyle const& style) override;
    SymScalar EvaluateNode() override { return SymScalar(this); }
    // Simpson's rule with 100 panels from 0 to the variable's value.
    SCReal EvaluateNodeReal(SCReal const& integrand, SCReal const& variable) const override;
    SymScalar Derivative(SymScalar& v) override;
    bool CanExpand() const override;
    bool IsFullyExpanded() const override;
    SymScalar Expand() override;

    // The antiderivative, an expression still holding integral nodes, or
    // this node. depth is 0 at the top.
    SymScalar DoIntegral(int depth);
    SymScalar DistributeIntegral(int depth);
    SymScalar IntegralOfProduct(int depth);
    SymScalar IntegralOfPower();
    SymScalar GenerateIntegral(IndefiniteIntegralGenerator& generator);
    // DoIntegral of a new node over f and x.
    static SymScalar IntegralOf(SymScalar const& f, SymScalar const& x, int depth);
    // The definite integral node of this integrand between the limits.
    SymScalar DefiniteIntegral(SymScalar const& lower, SymScalar const& upper) const;
    // The rational coefficients of x^2, x and 1 in q.
    static void QuadraticCoefficients(SymScalar const& q, SymScalar const& x, SymScalar& a, SymScalar& b, SymScalar& c);

    // ---- two variable factors ----
    bool IntegralOfProductVariablePart(SymScalar const& V, SymScalar& result, int depth);
    bool IntegrateByParts(SymScalar const& u, SymScalar const& dv, SymScalar& result, int depth);
    bool IntegrateExpTimesTrig(SymScalar const& E, SymScalar const& T, SymScalar& result);
    bool IntegrateXTimesPower(SymScalar const& x, SymScalar const& P, SymScalar& result);

private:
    // The integrand equals the variable (canonical comparison).
    bool IsIntegrationVariable(SymScalar const& e) const;
    // e contains the variable, also inside intermediate variables.
    bool HasVariable(SymScalar const& e) const;
};

// The integral of the integrand (first operand) in the variable (second)
// from the lower (third) to the upper limit (fourth).
class IntegralRValue : public QuaternaryRValue {
public:
    using QuaternaryRValue::QuaternaryRValue;
    int type() const override { return rv_integral; }
    int Precedence() const override { return 0; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b, SymScalar const& c,
                                           SymScalar const& d) const override {
        return std::make_unique<IntegralRValue>(a, b, c, d);
    }
    CEString MathMLTag() const override;
    void PrintNode(PrintContext const& context) const override;
    SCMUIObject AsMUIObject(MathDisplayStyle const& style) override;
    SymScalar EvaluateNode() override { return SymScalar(this); }
    // The Simpson value of the limits' values, computed once per evaluation
    // pass and limits.
    SCReal EvaluateNodeReal(SCReal const& integrand, SCReal const& variable, SCReal const& lower,
                            SCReal const& upper) const override;
    SymScalar Derivative(SymScalar& v) override;
    bool CanExpand() const override;
    bool IsFullyExpanded() const override;
    SymScalar Expand() override { return DistributeIntegral(); }

    // F(upper) - F(lower) of the antiderivative, or this node when none is
    // found (a partial antiderivative is never used).
    SymScalar DoIntegral();
    SymScalar DefiniteIntegral(SymScalar const& F) const;
    // Composite Simpson rule with 40 panels.
    SCReal NumericalIntegral(SCReal const& lower, SCReal const& upper) const;
    // A sum of definite integrals of the terms of a sum integrand.
    SymScalar DistributeIntegral();

private:
    // The cache of the numeric integral: valid in the pass of m_stamp for
    // the limits it was computed at.
    mutable SCReal m_integral;
    mutable SCReal m_cached_lower;
    mutable SCReal m_cached_upper;
    mutable int64_t m_stamp = -1;
};

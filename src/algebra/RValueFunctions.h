#pragma once

// The elementary-function nodes: logarithm, exponential, square root, degree
// conversion, the trigonometric and hyperbolic functions and their inverses,
// absolute value, sign, floor, ceiling, the simplify wrapper, the
// two-argument arctangent and the greatest common divisor.
//
// Every one-operand function takes its names in all notations and its
// content-MathML tag from one table keyed by its type code
// (FunctionRValue); a class overrides a printer only where the shape of the
// text differs, not just the name. Exact evaluation (EvaluateNode) never
// changes the node: it returns the simplified replacement.

#include "algebra/RValueBases.h"

// The base of the one-operand function nodes: the name functions answer from
// the name table, falling back on the notation defaults of UnaryRValue.
class FunctionRValue : public UnaryRValue {
public:
    using UnaryRValue::UnaryRValue;

    int Precedence() const override;
    CEString FunctionName() const override;
    CEString MathematicaFunctionName() const override;
    CEString CSharpFunctionName() const override;
    CEString VBFunctionName(VBStyle style) const override;
    CEString JavaFunctionName() const override;
    CEString LuaFunctionName() const override;
    CEString PythonFunctionName() const override;
    CEString CFunctionName() const override;
    CEString MapleFunctionName() const override;
    CEString MupadFunctionName() const override;
    CEString DeriveFunctionName() const override;
    CEString MaximaFunctionName() const override;
    CEString NSpireFunctionName() const override;
    CEString MathMLTag() const override;
    void PrintNode(PrintContext const& context) const override;
    // A kind's name in a column: its row of the name table, or the column's
    // default derived from the plain (or C) name.
    static CEString KindName(int type, FunctionNameColumn column);

protected:
    // The node that the exact evaluation returns for a vector or error argument.
    static SymScalar ArgumentError();
};

// ---- sine, cosine and tangent ----

// Sine, cosine and tangent take their argument in degrees when the flag is set.
// The flag is part of the stream form, so it survives storing and reading back.
class TrigRValue : public FunctionRValue {
public:
    TrigRValue() = default;
    explicit TrigRValue(SymScalar const& argument, bool degrees = false)
        : FunctionRValue(argument), m_degrees(degrees) {}
    void Write(SCWriteFile& file) override;
    void Read(SCReadFile& file) override;
    bool InDegrees() const { return m_degrees; }

protected:
    SCReal Radians(SCReal const& a) const { return m_degrees ? degrees_to_radians(a) : a; }
    // The derivative of the argument in radians: a factor pi/180 in degree mode.
    SymScalar RadianDerivative(SymScalar& x);

    bool m_degrees = false;
};

class SinRValue : public TrigRValue {
public:
    using TrigRValue::TrigRValue;
    int type() const override { return rv_sin; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override;
    SCReal EvaluateNodeReal(SCReal const& a) const override { return sin(Radians(a)); }
    // Known positive when the argument is known to lie strictly between 0 and pi.
    bool IsPositive() const override { return m_operand[0]->IsAngleBetween0AndPi(); }
    SymScalar EvaluateNode() override;
    SymScalar Derivative(SymScalar& x) override;
    SymScalar DegreeTrigToRadianTrig() override;
    SymScalar RadianTrigToDegreeTrig() override;
};

class CosRValue : public TrigRValue {
public:
    using TrigRValue::TrigRValue;
    int type() const override { return rv_cos; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override;
    SCReal EvaluateNodeReal(SCReal const& a) const override { return cos(Radians(a)); }
    SymScalar EvaluateNode() override;
    SymScalar Derivative(SymScalar& x) override;
    SymScalar DegreeTrigToRadianTrig() override;
    SymScalar RadianTrigToDegreeTrig() override;
};

// No exact evaluation of its own: a tangent stays a tangent.
class TanRValue : public TrigRValue {
public:
    using TrigRValue::TrigRValue;
    int type() const override { return rv_tan; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override;
    SCReal EvaluateNodeReal(SCReal const& a) const override { return tan(Radians(a)); }
    SymScalar Derivative(SymScalar& x) override;
    SymScalar DegreeTrigToRadianTrig() override;
    SymScalar RadianTrigToDegreeTrig() override;
};

// ---- inverse trigonometric functions (results in radians) ----

class ASinRValue : public FunctionRValue {
public:
    using FunctionRValue::FunctionRValue;
    int type() const override { return rv_asin; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override;
    SCReal EvaluateNodeReal(SCReal const& a) const override { return asin(a); }
    SymScalar EvaluateNode() override;
    SymScalar Derivative(SymScalar& x) override;
    SymScalar DegreeTrigToRadianTrig() override;
    SymScalar RadianTrigToDegreeTrig() override;
    void PrintNode(PrintContext const& context) const override;
    // The same value through the arctangent, fully evaluated.
    SymScalar InTermsOfATan() const;
};

class ACosRValue : public FunctionRValue {
public:
    using FunctionRValue::FunctionRValue;
    int type() const override { return rv_acos; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override;
    SCReal EvaluateNodeReal(SCReal const& a) const override { return acos(a); }
    SymScalar EvaluateNode() override;
    SymScalar Derivative(SymScalar& x) override;
    SymScalar DegreeTrigToRadianTrig() override;
    SymScalar RadianTrigToDegreeTrig() override;
    void PrintNode(PrintContext const& context) const override;
    SymScalar InTermsOfATan() const;
};

class ATanRValue : public FunctionRValue {
public:
    using FunctionRValue::FunctionRValue;
    int type() const override { return rv_atan; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override;
    SCReal EvaluateNodeReal(SCReal const& a) const override { return atan(a); }
    SymScalar EvaluateNode() override;
    SymScalar Derivative(SymScalar& x) override;
    SymScalar DegreeTrigToRadianTrig() override;
    SymScalar RadianTrigToDegreeTrig() override;
    // atan(u) with a negative leading coefficient becomes -atan(-u).
    SymScalar EasySimplify() override;
};

// ---- hyperbolic functions and their inverses ----

class SinhRValue : public FunctionRValue {
public:
    using FunctionRValue::FunctionRValue;
    int type() const override { return rv_sinh; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override;
    SCReal EvaluateNodeReal(SCReal const& a) const override { return sinh(a); }
    int Sign() const override { return m_operand[0]->Sign(); }
    SymScalar EvaluateNode() override;
    SymScalar Derivative(SymScalar& x) override;
    void PrintNode(PrintContext const& context) const override;
    SymScalar InTermsOfExp() const;
};

class CoshRValue : public FunctionRValue {
public:
    using FunctionRValue::FunctionRValue;
    int type() const override { return rv_cosh; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override;
    SCReal EvaluateNodeReal(SCReal const& a) const override { return cosh(a); }
    int Sign() const override { return rv_sign_positive; }
    SymScalar EvaluateNode() override;
    SymScalar Derivative(SymScalar& x) override;
    void PrintNode(PrintContext const& context) const override;
    SymScalar InTermsOfExp() const;
};

class TanhRValue : public FunctionRValue {
public:
    using FunctionRValue::FunctionRValue;
    int type() const override { return rv_tanh; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override;
    SCReal EvaluateNodeReal(SCReal const& a) const override { return tanh(a); }
    SymScalar Derivative(SymScalar& x) override;
    void PrintNode(PrintContext const& context) const override;
    SymScalar InTermsOfExp() const;
};

// The inverse hyperbolic functions print through logarithms in C, C#, Java and VB.
class ASinhRValue : public FunctionRValue {
public:
    using FunctionRValue::FunctionRValue;
    int type() const override { return rv_asinh; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override;
    SCReal EvaluateNodeReal(SCReal const& a) const override { return asinh(a); }
    SymScalar Derivative(SymScalar& x) override;
    void PrintNode(PrintContext const& context) const override;
    SymScalar InTermsOfLog() const;
};

class ACoshRValue : public FunctionRValue {
public:
    using FunctionRValue::FunctionRValue;
    int type() const override { return rv_acosh; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override;
    SCReal EvaluateNodeReal(SCReal const& a) const override { return acosh(a); }
    SymScalar Derivative(SymScalar& x) override;
    void PrintNode(PrintContext const& context) const override;
    SymScalar InTermsOfLog() const;
};

class ATanhRValue : public FunctionRValue {
public:
    using FunctionRValue::FunctionRValue;
    int type() const override { return rv_atanh; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override;
    SCReal EvaluateNodeReal(SCReal const& a) const override { return atanh(a); }
    SymScalar Derivative(SymScalar& x) override;
    void PrintNode(PrintContext const& context) const override;
    SymScalar InTermsOfLog() const;
};

// ---- logarithm, exponential, square root, degree conversion ----

// The natural logarithm.
class LogRValue : public FunctionRValue {
public:
    using FunctionRValue::FunctionRValue;
    int type() const override { return rv_log; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override;
    SCReal EvaluateNodeReal(SCReal const& a) const override { return log(a); }
    SymScalar EvaluateNode() override;
    SymScalar Derivative(SymScalar& x) override;
};

class ExpRValue : public FunctionRValue {
public:
    using FunctionRValue::FunctionRValue;
    int type() const override { return rv_exp; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override;
    SCReal EvaluateNodeReal(SCReal const& a) const override { return exp(a); }
    int Sign() const override { return rv_sign_positive; }
    SymScalar EvaluateNode() override;
    SymScalar Derivative(SymScalar& x) override;
};

// Made only to print a power with exponent one half, and when read back.
class SqrtRValue : public FunctionRValue {
public:
    using FunctionRValue::FunctionRValue;
    int type() const override { return rv_sqrt; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override;
    SCReal EvaluateNodeReal(SCReal const& a) const override { return sqrt(a); }
    SymScalar Derivative(SymScalar& x) override;
    void PrintNode(PrintContext const& context) const override;
};

// Marks a value measured in degrees; evaluation keeps the marker.
class DegreeToRadianRValue : public FunctionRValue {
public:
    using FunctionRValue::FunctionRValue;
    int type() const override { return rv_degree_to_radian; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override;
    SCReal EvaluateNodeReal(SCReal const& a) const override { return degrees_to_radians(a); }
    bool IsPositive() const override { return m_operand[0]->IsPositive(); }
    SymScalar Derivative(SymScalar& x) override;
};

// ---- absolute value, sign, floor, ceiling ----

class FabsRValue : public FunctionRValue {
public:
    using FunctionRValue::FunctionRValue;
    int type() const override { return rv_fabs; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override;
    SCReal EvaluateNodeReal(SCReal const& a) const override { return fabs(a); }
    int Sign() const override { return rv_sign_positive; }
    SymScalar EvaluateNode() override;
    SymScalar Derivative(SymScalar& x) override;
    SCMUIObject AsMUIObject(MathDisplayStyle const& style) override;
};

// -1 below zero, else 1: zero counts as positive here, in every printed form too.
class SignumRValue : public FunctionRValue {
public:
    using FunctionRValue::FunctionRValue;
    int type() const override { return rv_signum; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override;
    SCReal EvaluateNodeReal(SCReal const& a) const override;
    SymScalar EvaluateNode() override;
    void PrintNode(PrintContext const& context) const override;
};

class FloorRValue : public FunctionRValue {
public:
    using FunctionRValue::FunctionRValue;
    int type() const override { return rv_floor; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override;
    SCReal EvaluateNodeReal(SCReal const& a) const override { return floor(a); }
    SymScalar EvaluateNode() override;
};

class CeilRValue : public FunctionRValue {
public:
    using FunctionRValue::FunctionRValue;
    int type() const override { return rv_ceil; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override;
    SCReal EvaluateNodeReal(SCReal const& a) const override { return ceil(a); }
    SymScalar EvaluateNode() override;
};

// The argument of the expression-language function "simplify"; its value is
// the argument's.
class SimplifyRValue : public FunctionRValue {
public:
    using FunctionRValue::FunctionRValue;
    int type() const override { return rv_simplify; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override;
    SCReal EvaluateNodeReal(SCReal const& a) const override { return a; }
    // The argument fully simplified.
    SymScalar EvaluateNode() override;
};

// ---- two operands ----

// atan2(y, x): the first operand is y, the second x, as in the C library.
class ATan2RValue : public BinaryRValue {
public:
    using BinaryRValue::BinaryRValue;
    int type() const override { return rv_atan2; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b) const override;
    SCReal EvaluateNodeReal(SCReal const& a, SCReal const& b) const override { return atan2(a, b); }
    SymScalar EvaluateNode() override;
    // atan(y / x) with the quadrant correction of the current values.
    SymScalar EasySimplify() override;
    SymScalar Derivative(SymScalar& x) override;
    SymScalar DegreeTrigToRadianTrig() override;
    SymScalar RadianTrigToDegreeTrig() override;
    void PrintNode(PrintContext const& context) const override;
    SCMUIObject AsMUIObject(MathDisplayStyle const& style) override;

private:
    // Steps shared by EvaluateNode and EasySimplify: the numeric case and the
    // zero x; false when neither applies.
    bool EvaluateSpecial(SymScalar& result);
};

// The greatest common divisor of two polynomial expressions; replaced
// whenever it is evaluated. Its numeric value is the constant 1.
class GCDRValue : public BinaryRValue {
public:
    using BinaryRValue::BinaryRValue;
    int type() const override { return rv_gcd; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b) const override;
    // Whole numbers give their greatest common divisor, as the exact evaluation does; any
    // other operands give 1.
    SCReal EvaluateNodeReal(SCReal const& first, SCReal const& second) const override;
    // The gcd of the two operands expanded; AlgebraException passes through
    // when an expansion grows too large.
    SymScalar EvaluateNode() override;
    CEString MathMLTag() const override;
    virtual CEString FunctionName() const;
};

// True, with the evaluated negation, when the argument leads with a negative
// coefficient and its negation does not: the sign rules of odd and even
// functions then settle on one form that a second evaluation keeps.
bool NegationLeadsPositive(SymScalar const& u, SymScalar& negated);

// An inverse trigonometric node of a radian tree as it is written in degrees: the node, which
// then reads degrees, times pi/180; or, where the node folds to a value without an inverse
// function (its argument a number), that value, which reads the same in either mode and which
// the node, evaluated later, would give in radians where its text reads degrees.
SymScalar InverseTrigWrittenInDegrees(RValue* node);

#pragma once

// The arithmetic node kinds: n-ary sums and products with their normal forms,
// lists, powers, and the kinds that only a stored tree or a printer makes
// (quotient, negation, two-operand sum, product and difference).
//
// Normal forms (reached through EvaluateNode after the operands are evaluated):
// a sum keeps its one number first and its other terms in canonical order; a
// product keeps its numeric multiplier last and its other factors in reverse
// canonical order; like terms and like factors are merged.

#include "algebra/RValueBases.h"
#include "algebra/SymScalarList.h"

// Thrown by expansion when a result would hold more than the term limit (code
// 0); the simplifier catches it and keeps the unexpanded expression. Printing
// throws it past its bounds (code kAlgebraPrintLimit, RValuePrint.h).
struct AlgebraException {
    int m_code = 0;
};

// The largest number of terms an expansion may produce.
inline constexpr int kMaxExpansionTerms = 20000;

// Which multiple of pi RemovePi took out of an angle.
enum remove_pi_result : int32_t {
    remove_pi_none = 0,
    remove_pi_even = 1,        // a multiple of 2 pi
    remove_pi_odd = 2,         // an odd multiple of pi
    remove_pi_half = 3,        // pi/2 modulo 2 pi
    remove_pi_three_halves = 4 // 3 pi/2 modulo 2 pi
};

// The policy with which an n-ary node merges like operands: the merged
// operand is MakeCombinedTerm(sum of the parts, common part of the first).
class TermDecomposer {
public:
    // The coefficient of a term; its common part goes to the second argument.
    virtual SymScalar SplitTerm(SymScalar const& term, SymScalar& common) = 0;
    // The part of a term that is summed when it joins a run.
    virtual SymScalar GetVariablePart(SymScalar const& term) = 0;
    virtual bool CanCombineTerms(SymScalar& a, SymScalar& b) = 0;

protected:
    ~TermDecomposer() = default;
};

// Like terms of a sum: c*x and d*x merge into (c + d)*x.
class NumberTimesExpressionDecomposer final : public TermDecomposer {
public:
    SymScalar SplitTerm(SymScalar const& term, SymScalar& common) override;
    SymScalar GetVariablePart(SymScalar const& term) override;
    bool CanCombineTerms(SymScalar& a, SymScalar& b) override;
};

// Like factors of a product: x^c and x^d merge into x^(c + d).
class NumericPowerDecomposer final : public TermDecomposer {
public:
    SymScalar SplitTerm(SymScalar const& term, SymScalar& common) override;
    SymScalar GetVariablePart(SymScalar const& term) override;
    bool CanCombineTerms(SymScalar& a, SymScalar& b) override;
};

// Terms of a sum grouped by the power of x that is their last factor.
class CollectDecomposer : public TermDecomposer {
public:
    explicit CollectDecomposer(SymScalar const& x) : m_x(x), m_comparison(x) {}
    SymScalar SplitTerm(SymScalar const& term, SymScalar& common) override;
    SymScalar GetVariablePart(SymScalar const& term) override;
    bool CanCombineTerms(SymScalar& a, SymScalar& b) override;
    virtual ~CollectDecomposer() = default;

    // The coefficient of a term as a polynomial in x, with its degree (0 when
    // the term's last factor is not x or a power of x below 65536).
    SymScalar Coefficient(SymScalar const& term, int& degree);

private:
    SymScalar m_x;
    CollectComparison m_comparison;
};

// ---- n-ary kinds ----

class SumRValue : public NaryRValue {
public:
    using NaryRValue::NaryRValue;
    int type() const override { return rv_sum; }
    int Precedence() const override { return 4; }
    // The terms' cached values added in order from 0.
    SCReal AsSCReal() const override;
    void ComputeTempReal() const override { SetCachedValue(FoldRefreshedOperands(SCReal(0))); }
    SymScalar Negative() const override;
    unsigned short PolynomialDegree(SymScalar const& x) const override;
    SymScalar EvaluateNode() override;
    bool HaveEvaluationTransform() const override;
    bool IsBasicArithmeticNode() const override { return true; }
    bool IsFullyExpanded() const override;
    SymScalar CombineLikeTerms(bool& changed) override;
    SymScalar Distribute(SymScalar const& factor) override;
    SymScalar Collect(SymScalar const& x) override;
    SymScalar RemoveGCD(SymScalar& other, SymScalar& gcd, bool flag) override;
    LongInteger NumericDenominatorLCM() const override;
    LongInteger IntegerCoefficientGCD() const override;
    bool IsPolynomialOperator() const override { return true; }
    bool IsInCanonicalOrder() const override;
    void PutInCanonicalOrder() override;
    bool NormalFormKeepsOperands() const override { return FlatAndInCanonicalOrder(); }
    SymScalar EvaluateOrderedNode() override;
    // One term added to a marked sum: placed by halving among its terms.
    bool EvaluateSplice(SymScalar& result) override;
    // Plain variables whose handles evaluate to themselves: copied once in
    // the order of their names.
    bool EvaluateOrderedCopy(SymScalar& result) override;
    int Sign() const override;
    int LeadingCoefficientSign() const override;
    void PrintNode(PrintContext const& context) const override;
    SCMUIObject AsMUIObject(MathDisplayStyle const& style) override;
    bool CheckArguments() const override { return true; }

    SCReal ApplyOperatorToReals(SCReal const& a, SCReal const& b) const override { return a + b; }
    std::unique_ptr<NaryRValue> CreateSameType(SymScalarList const& operands) const override;
    SymScalar NumericCombine(SymScalar const& a, SymScalar const& b) override;
    SymScalar MakeCombinedTerm(SymScalar& coefficient, SymScalar& common) override;
    CEString MathMLTag() const override;
    bool IsUnitOperand(SymScalar const& operand) const override { return operand.IsZero(); }
    SymScalar UnitOperand() const override { return SymScalar(0); }

    // The terms sorted into a and the negated negative terms into b.
    void SplitPlusAndMinusOperands(SymScalar& plus, SymScalar& minus) const;
    // The common divisor of the terms through RemoveGCD, term by term.
    SymScalar GCDOfTerms() const;

    // ---- rational forms ----
    void VisitIntegerCoefficients(IntegerVisitor& visitor) override;
    SymScalar PutOverCommonDenominator() override;
    void ExtractNumeratorDenominator(SymScalar& numerator, SymScalar& denominator, bool flag) override;
    SymScalar RationalSimplify() override;
    // The sum as numerator / denominator, each term simplified rationally
    // and the denominators reduced by their common divisors on the way.
    void PutOverCommonDenominator(SymScalar& numerator, SymScalar& denominator);
    // The cheap divisor through the terms: their common divisor with other.
    SymScalar RemoveEZGCD(SymScalar& other, SymScalar& gcd);
    // The terms holding t under a square root or an absolute value go to
    // with, the others to without.
    void SplitTermsSqrtT(SymScalar& with, SymScalar& without, SymScalar const& t) const;
    // A sum of vectors as one cartesian vector node; otherwise the node.
    SymScalar DoEvaluation() override;
    // ---- end of rational forms ----
    // ---- angles and trigonometric/exponential combination ----
    SymScalar RemovePi(remove_pi_result& removed) override;
    SymScalar TrigExpand(TrigExpander& expander) override;
    SymScalar TrigCombine() override;
    SymScalar ExpCombine() override;
    // ---- end of angles ----

#ifndef NDEBUG
    // The normal form holds: see the file comment.
    bool IsNormalised() const;
#endif
};

class ProductRValue : public NaryRValue {
public:
    using NaryRValue::NaryRValue;
    int type() const override { return rv_product; }
    int Precedence() const override { return 3; }
    SCReal AsSCReal() const override;
    void ComputeTempReal() const override { SetCachedValue(FoldRefreshedOperands(SCReal(1))); }
    SymScalar Derivative(SymScalar& x) override;
    SymScalar PolynomialDerivative(SymScalar& x) override;
    unsigned short PolynomialDegree(SymScalar const& x) const override;
    SymScalar EvaluateNode() override;
    bool HaveEvaluationTransform() const override;
    bool IsBasicArithmeticNode() const override { return true; }
    bool CanExpand() const override;
    bool IsFullyExpanded() const override;
    SymScalar LastFactor() const override;
    SymScalar GetNumericMultiplier() const override;
    SymScalar SplitNumericMultiplier(SymScalar& rest) const override;
    SymScalar CombineLikeTerms(bool& changed) override;
    SymScalar Expand() override;
    SymScalar Collect(SymScalar const& x) override;
    SymScalar RemoveGCD(SymScalar& other, SymScalar& gcd, bool flag) override;
    LongInteger NumericDenominatorLCM() const override;
    LongInteger IntegerCoefficientGCD() const override;
    bool IsPolynomialOperator() const override { return true; }
    bool IsInCanonicalOrder() const override;
    void PutInCanonicalOrder() override;
    bool NormalFormKeepsOperands() const override { return FlatAndInCanonicalOrder(); }
    SymScalar EvaluateOrderedNode() override;
    bool IsRationalMultipleOfPi(short& numerator, short& denominator) const override;
    int Sign() const override;
    void ExtractNumeratorDenominator(SymScalar& numerator, SymScalar& denominator, bool flag) override;
    // The numerator and denominator of a product of the factors, each evaluated.
    static void NumeratorDenominatorOf(SymScalarList const& factors, SymScalar& numerator, SymScalar& denominator,
                                       bool flag);
    int LeadingCoefficientSign() const override;
    bool TermIsMinus(SymScalar& negated) const override;
    void PrintNode(PrintContext const& context) const override;
    SCMUIObject AsMUIObject(MathDisplayStyle const& style) override;
    bool CheckArguments() const override { return true; }

    SCReal ApplyOperatorToReals(SCReal const& a, SCReal const& b) const override { return a * b; }
    std::unique_ptr<NaryRValue> CreateSameType(SymScalarList const& operands) const override;
    SymScalar NumericCombine(SymScalar const& a, SymScalar const& b) override;
    SymScalar MakeCombinedTerm(SymScalar& exponent, SymScalar& base) override;
    CEString MathMLTag() const override;
    bool IsUnitOperand(SymScalar const& operand) const override { return operand.IsOne(); }
    bool IsZeroOperand(SymScalar const& operand) const override { return operand.IsZero(); }
    bool NumbersInFront() const override { return false; }
    SymScalar UnitOperand() const override { return SymScalar(1); }

    // The evaluated product of the factors known positive; the others go,
    // evaluated, to rest.
    SymScalar SplitPositiveOperands(SymScalar& rest) const;
    // The factors of known sign, with the sign of their product; the others
    // go to rest.
    SymScalar SplitPositiveAndNegativeOperands(SymScalar& rest, int& sign) const;

    // ---- rational forms ----
    void VisitIntegerCoefficients(IntegerVisitor& visitor) override;
    SymScalar ExpandNumDen() override;
    SymScalar RationalSimplify() override;
    // Some factor holds t and is a square root or an absolute value.
    bool ContainsTermsSqrtT(SymScalar const& t) const;
    // A product of one vector with scalars as one cartesian vector node.
    SymScalar DoEvaluation() override;
    SymScalar DoEvaluationOneVector();
    // ---- end of rational forms ----
    // ---- angles and trigonometric/exponential combination ----
    SymScalar TrigExpand(TrigExpander& expander) override;
    SymScalar TrigCombine() override;
    SymScalar ExpCombine() override;
    // Products of two sines or cosines as sums, evaluated; any other pair 0.
    static SymScalar TrigCombine(SymScalar const& s, SymScalar const& t);
    // exp(a) exp(b) as exp(a + b); any other pair as their product; evaluated.
    static SymScalar ExpCombine(SymScalar const& s, SymScalar const& t);
    // ---- end of angles ----

#ifndef NDEBUG
    bool IsNormalised() const;
#endif
};

// A plain container of expressions: evaluated element by element, never
// combined, sorted or dropped.
class ListRValue : public NaryRValue {
public:
    using NaryRValue::NaryRValue;
    int type() const override { return rv_list; }
    int Precedence() const override { return 0; }
    void PrintNode(PrintContext const& context) const override;
    std::unique_ptr<NaryRValue> CreateSameType(SymScalarList const& operands) const override;
    CEString MathMLTag() const override;
    SymScalar UnitOperand() const override { return SymScalar(0); }

    // Adds the handle as a new last element, in place: every handle sharing
    // the node sees it.
    void Append(SymScalar const& x) { m_operands.add(x); }
};

// The list of differential equations of a mechanism.
class ODEListRValue : public ListRValue {
public:
    using ListRValue::ListRValue;
    int type() const override { return rv_ode_list; }
    std::unique_ptr<NaryRValue> CreateSameType(SymScalarList const& operands) const override;
    // Source languages print the procedure that computes the derivatives;
    // MuPAD and Maxima the equations without the initial conditions; MathML
    // an odelist element of the equations.
    void PrintNode(PrintContext const& context) const override;
    // A one-column grid of the equations.
    SCMUIObject AsMUIObject(MathDisplayStyle const& style) override;
    CEString MathMLTag() const override;
};

// ---- two-operand kinds ----

// base ^ exponent: the only node of powers, roots and reciprocals.
class PowerRValue : public BinaryRValue {
public:
    using BinaryRValue::BinaryRValue;
    int type() const override { return rv_power; }
    int Precedence() const override { return 2; }
    SymScalar Derivative(SymScalar& x) override;
    SymScalar PolynomialDerivative(SymScalar& x) override;
    unsigned short PolynomialDegree(SymScalar const& x) const override;
    SymScalar EvaluateNode() override;
    bool IsSqrt() const override;
    bool CanExpand() const override;
    bool IsFullyExpanded() const override { return !CanExpand(); }
    SymScalar SplitNumericPower(SymScalar& base) const override;
    SymScalar GetNumericPower() const override;
    SymScalar Expand() override;
    SymScalar ExpandNumDen() override;
    SymScalar RemoveGCD(SymScalar& other, SymScalar& gcd, bool flag) override;
    bool IsPolynomialOperator() const override;
    bool IsRationalOperator() const override;
    bool IsPositiveIntegerPowerOfX(SymScalar const& x) const override;
    int Sign() const override;
    void ExtractNumeratorDenominator(SymScalar& numerator, SymScalar& denominator, bool flag) override;
    SymScalar ExpCombine() override;
    void PrintNode(PrintContext const& context) const override;
    SCMUIObject AsMUIObject(MathDisplayStyle const& style) override;

    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b) const override;
    SCReal EvaluateNodeReal(SCReal const& a, SCReal const& b) const override { return pow(a, b); }
    CEString MathMLTag() const override;

    // The lowest 16-bit digit of the exponent's magnitude; the exponent is a
    // positive integer.
    unsigned short PolynomialIndex() const;
    // RemoveGCD of a positive integer power: the base's divisor taken out
    // once per step while one is left.
    SymScalar RemoveGCDOfTerm(SymScalar& other, SymScalar& gcd, bool flag);
    // 0 when the two can merge as factors of a product.
    int CompareIgnoringNumericExponent(RValue const* other, SymScalarComparison const& comparison) const;

    // ---- rational forms ----
    SymScalar RationalSimplify() override;
    // The base over its common divisor-free denominator: n' * d^-1, not
    // evaluated.
    SymScalar RationalSimplifyArgument();
    // ---- end of rational forms ----
    // ---- trigonometric combination ----
    // sin^n and cos^n (2 <= |n| <= 9) by the double-angle identities.
    SymScalar TrigCombine() override;
    // ---- end of trigonometric combination ----

#ifndef NDEBUG
    bool IsNormalised() const;
#endif
};

// a / b: made only by the layout (for a moment) and by the stream reader.
class DivideRValue : public BinaryRValue {
public:
    using BinaryRValue::BinaryRValue;
    int type() const override { return rv_divide; }
    int Precedence() const override { return 3; }
    void PrintNode(PrintContext const& context) const override;
    SymScalar Derivative(SymScalar& x) override;
    SCMUIObject AsMUIObject(MathDisplayStyle const& style) override;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b) const override;
    SCReal EvaluateNodeReal(SCReal const& a, SCReal const& b) const override { return a * b.inverse(); }
    CEString MathMLTag() const override;
};

// -x: made only by the stream reader.
class UMinusRValue : public UnaryRValue {
public:
    using UnaryRValue::UnaryRValue;
    int type() const override { return rv_uminus; }
    void PrintNode(PrintContext const& context) const override;
    SymScalar Negative() const override { return m_operand[0]; }
    SymScalar Derivative(SymScalar& x) override;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override;
    SCReal EvaluateNodeReal(SCReal const& a) const override { return -a; }
    CEString FunctionName() const override;
    // A minus sign takes no library prefix in any notation.
    CEString CSharpFunctionName() const override;
    CEString VBFunctionName(VBStyle style) const override;
    CEString JavaFunctionName() const override;
    CEString LuaFunctionName() const override;
    CEString PythonFunctionName() const override;
    CEString MathMLTag() const override;
};

// The two-operand arithmetic kinds of stored trees; held as they are.
class DifferenceRValue : public BinaryRValue {
public:
    using BinaryRValue::BinaryRValue;
    int type() const override { return rv_difference; }
    int Precedence() const override { return 4; }
    void PrintNode(PrintContext const& context) const override;
    SymScalar Derivative(SymScalar& x) override;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b) const override;
    SCReal EvaluateNodeReal(SCReal const& a, SCReal const& b) const override { return a - b; }
    CEString MathMLTag() const override;
};

class BinarySumRValue : public BinaryRValue {
public:
    using BinaryRValue::BinaryRValue;
    int type() const override { return rv_binary_sum; }
    int Precedence() const override { return 4; }
    void PrintNode(PrintContext const& context) const override;
    SymScalar Derivative(SymScalar& x) override;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b) const override;
    SCReal EvaluateNodeReal(SCReal const& a, SCReal const& b) const override { return a + b; }
};

class BinaryProductRValue : public BinaryRValue {
public:
    using BinaryRValue::BinaryRValue;
    int type() const override { return rv_binary_product; }
    int Precedence() const override { return 3; }
    void PrintNode(PrintContext const& context) const override;
    SymScalar Derivative(SymScalar& x) override;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b) const override;
    SCReal EvaluateNodeReal(SCReal const& a, SCReal const& b) const override { return a * b; }
};

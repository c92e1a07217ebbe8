#pragma once

// Number leaves and the error leaf. Numbers combine only through the
// numeric-leaf protocol (NumericTimes, NumericPlus, NumericPower), whose
// receiver and argument are both numeric leaves; exact operands stay exact,
// a real operand makes the result real, and infinity and indeterminate
// dominate. Leaves are shared and never changed in place.

#include <utility>

#include "algebra/LongInteger.h"
#include "algebra/RValue.h"
#include "algebra/Rational.h"
#include "algebra/SymScalar.h"

class RVNumeric : public RValue {
public:
    int Precedence() const override { return 0; }
    bool IsNumericType() const override { return true; }
    // A number is its own normal form: one handle, its value computed once.
    SymScalar Evaluate() override;
    // A negative number prints as a minus and its negation.
    bool TermIsMinus(SymScalar& term) const override;

    // The general node (product, sum, power) of this leaf and the argument;
    // every concrete kind replaces all three.
    virtual SymScalar NumericTimes(SymScalar const& other);
    virtual SymScalar NumericPlus(SymScalar const& other);
    virtual SymScalar NumericPower(SymScalar const& exponent);
};

// ==== two exact numbers folded at once ====
// An integer or fraction leaf with an ordinary value: no overflow mark and no
// zero denominator. The sum or product node of two such operands has as its
// normal form the leaf these give (same kind, value and cached value).
bool IsOrdinaryExactNumber(SymScalar const& x);
SymScalar ExactNumberSum(SymScalar const& a, SymScalar const& b);
SymScalar ExactNumberProduct(SymScalar const& a, SymScalar const& b);
// The normal form of a sum or product node (by its kind) over the evaluated
// operands a and b when both are ordinary exact numbers; a null handle for
// any other kind or operand.
SymScalar FoldExactPair(int kind, SymScalar const& a, SymScalar const& b);
// The normal form of the product node [a, reciprocal] when a is an ordinary
// exact number and reciprocal, not yet evaluated, is the power b^-1 of an
// ordinary exact number b other than 0: the leaf of a/b, without the power's
// leaf 1/b. A null handle otherwise.
SymScalar FoldExactQuotient(SymScalar const& a, SymScalar const& reciprocal);
// The normal form of the sum node [first, second], neither evaluated, when
// one is an ordinary exact number and the other a product that
// FoldExactQuotient folds to an ordinary exact number: the leaf of their sum,
// without the quotient's leaf. A null handle otherwise.
SymScalar FoldExactSumOfQuotient(SymScalar const& first, SymScalar const& second);
// ==== end of two exact numbers folded at once ====

// ==== shared constants ====
// The integers from kSharedIntegerLow to kSharedIntegerHigh and the fraction
// 1/2 have one leaf each for the whole process (see
// RValue::IsSharedConstant): a built expression holds its zeros, signs,
// squares and square roots without a leaf of its own for each. Made together
// on first use; the product is single-threaded, as are its nodes.
inline constexpr int kSharedIntegerLow = -2;
inline constexpr int kSharedIntegerHigh = 10;
// The leaf of the value, or null outside the range.
RValue* SharedIntegerLeaf(int value);
RValue* SharedHalfLeaf();
// ==== end of shared constants ====

// An exact integer of any size.
class RVInteger : public RVNumeric {
public:
    RVInteger() = default;
    explicit RVInteger(int value) : m_value(value) {}
    explicit RVInteger(LongInteger const& value) : m_value(value) {}

    void Write(SCWriteFile& file) override;
    void Read(SCReadFile& file) override;
    int type() const override { return rv_integer; }
    SCReal AsSCReal() const override;
    void PrintNode(PrintContext const& context) const override;
    SymScalar Negative() const override;
    bool IsMinusOne() const override;
    bool IsOne() const override;
    bool IsZero() const override;
    int CanonicalCompareNodes(RValue const* other) const override;
    SymScalar RemoveGCD(SymScalar& other, SymScalar& gcd, bool flag) override;
    LongInteger IntegerCoefficientGCD() const override { return m_value; }
    // Changes the value in place: the caller holds the leaf privately.
    void VisitIntegerCoefficients(IntegerVisitor& visitor) override;
    int Sign() const override;
    bool IsShort() const override;
    int LeadingCoefficientSign() const override;
    SCMUIObject AsMUIObject(MathDisplayStyle const& style) override;
    SymScalar NumericTimes(SymScalar const& other) override;
    SymScalar NumericPlus(SymScalar const& other) override;
    SymScalar NumericPower(SymScalar const& exponent) override;

    SymScalar NumericPowerInteger(LongInteger const& exponent);
    SymScalar NumericPowerRational(Rational const& exponent);

    // What a leaf of this value prints: also the negation of a leaf, printed
    // without making its node.
    static void PrintValue(PrintContext const& context, LongInteger const& value);

    LongInteger const& Value() const { return m_value; }

private:
    LongInteger m_value;
};

// A reduced fraction whose denominator is greater than 1. Its number is
// computed once, when the value is set.
class RVRational : public RVNumeric {
public:
    RVRational() : m_real(ValueOf(m_value)) {}
    RVRational(short numerator, short denominator);
    RVRational(LongInteger const& numerator, LongInteger const& denominator);

    // An integer leaf when the fraction is whole, else a rational leaf.
    static SymScalar Simplify(Rational const& value);
    static SymScalar Simplify(Rational&& value);

    void Write(SCWriteFile& file) override;
    void Read(SCReadFile& file) override;
    int type() const override { return rv_rational; }
    SCReal AsSCReal() const override;
    void PrintNode(PrintContext const& context) const override;
    SymScalar Negative() const override;
    bool IsHalf() const override;
    bool IsMinusHalf() const override;
    int CanonicalCompareNodes(RValue const* other) const override;
    LongInteger NumericDenominatorLCM() const override;
    int Sign() const override;
    void ExtractNumeratorDenominator(SymScalar& numerator, SymScalar& denominator, bool flag) override;
    int LeadingCoefficientSign() const override;
    SCMUIObject AsMUIObject(MathDisplayStyle const& style) override;
    SymScalar NumericTimes(SymScalar const& other) override;
    SymScalar NumericPlus(SymScalar const& other) override;
    SymScalar NumericPower(SymScalar const& exponent) override;

    SymScalar NumericPowerInteger(LongInteger const& exponent);
    SymScalar NumericPowerRational(Rational const& exponent);
    bool ExtractShortNumeratorDenominator(short& numerator, short& denominator) const;
    SymScalar floor();
    SymScalar ceil();

    static void PrintValue(PrintContext const& context, Rational const& value);
    // The number of a fraction leaf.
    static SCReal ValueOf(Rational const& value);

    Rational const& Value() const { return m_value; }

private:
    explicit RVRational(Rational const& value) : m_value(value), m_real(ValueOf(m_value)) {}
    explicit RVRational(Rational&& value) : m_value(std::move(value)), m_real(ValueOf(m_value)) {}
    // A copy of a leaf's value with that leaf's number.
    RVRational(Rational const& value, SCReal const& real) : m_value(value), m_real(real) {}

    Rational m_value;
    SCReal m_real;
};

// A real leaf's value as text with the format's significant digits; a value below the
// zero tolerance keeps its digits.
CEString RealLeafText(SCReal const& value, int format);

// A floating number with its two time derivatives.
class RVReal : public RVNumeric {
public:
    RVReal() = default;
    explicit RVReal(SCReal const& value) : m_value(value) {}

    void Write(SCWriteFile& file) override;
    void Read(SCReadFile& file) override;
    int type() const override { return rv_real; }
    SCReal AsSCReal() const override { return m_value; }
    void PrintNode(PrintContext const& context) const override;
    SymScalar Negative() const override;
    bool IsOne() const override;
    bool IsZero() const override;
    int CanonicalCompareNodes(RValue const* other) const override;
    int Sign() const override;
    SCMUIObject AsMUIObject(MathDisplayStyle const& style) override;
    SymScalar NumericTimes(SymScalar const& other) override;
    SymScalar NumericPlus(SymScalar const& other) override;
    SymScalar NumericPower(SymScalar const& exponent) override;

    SCReal const& Value() const { return m_value; }
    static void PrintValue(PrintContext const& context, SCReal const& value);

private:
    SCReal m_value;
};

// The constant pi, kept symbolic: numeric as a subtree, never folded.
class RVPi : public RValue {
public:
    int type() const override { return rv_pi; }
    int Precedence() const override { return 0; }
    SCReal AsSCReal() const override;
    void PrintNode(PrintContext const& context) const override;
    bool IsRationalMultipleOfPi(short& numerator, short& denominator) const override;
    int Sign() const override { return rv_sign_positive; }
    bool IsNumeric() const override { return true; }
};

// Plus or minus infinity.
class RVInfiniteNumber : public RVNumeric {
public:
    // +1 for plus infinity; 0 or less counts as minus infinity.
    explicit RVInfiniteNumber(int sign = 1) : m_infinity_sign(sign) {}

    void Write(SCWriteFile& file) override;
    void Read(SCReadFile& file) override;
    int type() const override { return rv_infinity; }
    SCReal AsSCReal() const override;
    void PrintNode(PrintContext const& context) const override;
    SymScalar Negative() const override;
    bool IsNumericType() const override { return true; }
    int Sign() const override;
    bool IsInfiniteNumber() const override { return true; }
    SymScalar NumericTimes(SymScalar const& other) override;
    SymScalar NumericPlus(SymScalar const& other) override;
    SymScalar NumericPower(SymScalar const& exponent) override;

    bool IsPlus() const { return m_infinity_sign > 0; }
    static void PrintValue(PrintContext const& context, bool plus);

private:
    int m_infinity_sign;
};

// The undefined result: every operation on it gives it back.
class RVIndeterminate : public RVNumeric {
public:
    int type() const override { return rv_indeterminate; }
    SCReal AsSCReal() const override;
    void PrintNode(PrintContext const& context) const override;
    SymScalar Negative() const override { return Self(); }
    SymScalar NumericTimes(SymScalar const&) override { return SymScalar(this, AsSCReal()); }
    SymScalar NumericPlus(SymScalar const&) override { return SymScalar(this, AsSCReal()); }
    SymScalar NumericPower(SymScalar const&) override { return SymScalar(this, AsSCReal()); }
};

// A symbolic value that is not available. Prints "error", evaluates to the
// indeterminate number.
class RVError : public RValue {
public:
    explicit RVError(int code = 0) : m_code(code) {}

    void Write(SCWriteFile& file) override;
    void Read(SCReadFile& file) override;
    int type() const override { return rv_error; }
    SCReal AsSCReal() const override;
    void PrintNode(PrintContext const& context) const override;

    int Code() const { return m_code; }

private:
    int m_code;
};

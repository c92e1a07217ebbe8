// The power node: its normal form (exact roots of numbers included, through
// the numeric protocol), derivatives, degree, expansion, numerator and
// denominator, and the exponential combination.

#include <cassert>

#include "algebra/LongInteger.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueLeaves.h"
#include "algebra/SymScalarFunctional.h"
#include "algebra/SymScalarList.h"
#include "algebra/polynomial.h"
#include "base/CEString.h"

namespace {
// The pointer leads into the leaf's own value, so it must not outlive the node. Null means the
// operand is not an integer leaf, and callers use that as their type test.
LongInteger const* IntegerValue(SymScalar const& x) {
    return x.type() == rv_integer ? &As<RVInteger>(x.GetRValue())->Value() : nullptr;
}

bool IsPositiveInteger(SymScalar const& x) {
    LongInteger const* value = IntegerValue(x);
    return value && !value->IsNegative() && !value->IsZero();
}

// The value of a 16-bit integer leaf; false for any other node.
bool ShortValue(SymScalar const& x, int& value) {
    LongInteger const* integer = IntegerValue(x);
    if (!integer || !integer->IsShort()) return false;
    value = integer->AsShort();
    return true;
}

// An integer leaf below 65536 that is not negative.
bool IsSmallNonNegativeInteger(SymScalar const& x) {
    LongInteger const* value = IntegerValue(x);
    return value && !value->IsNegative() && value->GetLength() == 1 && !value->IsOverflow();
}

// Every factor of a private copy of the product raised to e, each power put
// into its normal form (not the product itself).
ProductRValue* RaiseFactors(SymScalar const& product, SymScalar const& e, SymScalar& hold) {
    // The handle passed in as hold owns the copy, and the returned pointer is good only while hold
    // keeps it. OwnContents must come before the loop, since the factors are overwritten in place
    // and the product may be shared. For (2x)^3 the factors become 8 and x^3.
    hold = product;
    hold.OwnContents();
    auto* copy = As<ProductRValue>(hold.GetRValue());
    SymScalarListIterator it(copy->Operands());
    for (SymScalar* factor = it.Head(); factor; factor = it.Next()) *factor = pow(*factor, e)->EvaluateNode();
    return copy;
}
} // namespace

CEString PowerRValue::MathMLTag() const { return CEString("power"); }

// ---- tests and term splitting ----

bool PowerRValue::IsPolynomialOperator() const { return IsPositiveInteger(m_operand[1]); }
// Unlike the polynomial test, this also accepts negative integer exponents, so x^(-2) is rational
// but not polynomial.
bool PowerRValue::IsRationalOperator() const { return m_operand[1].type() == rv_integer; }

bool PowerRValue::IsPositiveIntegerPowerOfX(SymScalar const& x) const {
    return IsPositiveInteger(m_operand[1]) && m_operand[0].Compare(x, CanonicalComparison()) == 0;
}

bool PowerRValue::IsSqrt() const {
    SymScalar const& e = m_operand[1];
    if (e.type() != rv_rational) return false;
    // An even denominator is enough, so the exponents 1/4 and 3/2 count as well as 1/2.
    return As<RVRational>(e.GetRValue())->Value().Denominator().IsEven();
}

bool PowerRValue::CanExpand() const {
    int base = m_operand[0].type();
    return IsSmallNonNegativeInteger(m_operand[1]) && (base == rv_sum || base == rv_product);
}

// The exponent must be an integer leaf, because IntegerValue gives null for anything else. Digit 0
// is the whole exponent only below 65536.
unsigned short PowerRValue::PolynomialIndex() const { return IntegerValue(m_operand[1])->GetDigit(0); }

unsigned short PowerRValue::PolynomialDegree(SymScalar const& x) const {
    if (IsPolynomialOperator())
        return static_cast<unsigned short>(m_operand[0]->PolynomialDegree(x) * PolynomialIndex());
    return RValue::PolynomialDegree(x);
}

SymScalar PowerRValue::GetNumericPower() const { return m_operand[1]->IsNumericType() ? m_operand[1] : SymScalar(1); }

// The base handed out, raised to the returned number, is this power again: x^3 splits into x and
// 3, while x^a has no numeric exponent and splits into x^a and 1.
SymScalar PowerRValue::SplitNumericPower(SymScalar& base) const {
    if (m_operand[1]->IsNumericType()) {
        base = m_operand[0];
        return m_operand[1];
    }
    base = Self();
    return SymScalar(1);
}

// Lets powers of one base be recognised as like factors: x^2 compares equal to x^5 and also to a
// bare x. A power with a symbolic exponent is compared as a whole node.
int PowerRValue::CompareIgnoringNumericExponent(RValue const* other, SymScalarComparison const& comparison) const {
    bool numeric = m_operand[1]->IsNumericType();
    if (other->type() == rv_power) {
        auto* power = As<PowerRValue>(other);
        if (numeric && power->m_operand[1]->IsNumericType())
            return comparison.CompareNodes(m_operand[0].GetRValue(), power->m_operand[0].GetRValue());
    } else if (numeric) {
        return comparison.CompareNodes(m_operand[0].GetRValue(), other);
    }
    return comparison.CompareNodes(this, other);
}

int PowerRValue::Sign() const {
    int s = m_operand[0]->Sign();
    if (s == rv_sign_positive) return rv_sign_positive;
    // With an integer exponent the parity decides: an odd one keeps the base's sign. For other
    // exponents a base not known to be positive leaves the sign unknown.
    if (LongInteger const* n = IntegerValue(m_operand[1])) return n->IsEven() ? rv_sign_positive : s;
    return rv_sign_unknown;
}

// ---- normal form ----

SymScalar PowerRValue::EvaluateNode() {
    SymScalar const& b = m_operand[0];
    SymScalar const& e = m_operand[1];
    // Errors come out before any simplification; otherwise a rule such as exponent 0 giving 1
    // could hide a failed operand.
    if (!CheckArguments()) return SymScalar(new RVError(99));
    if (b.type() == rv_error || e.type() == rv_error) return SymScalar(new RVError(0));
    // A tiny number raised to a number is that power, not the power of zero:
    // 10^(-13) squared is 10^(-26) and its inverse 10^13.
    bool const tiny_number = b->IsNumericType() && e->IsNumericType() && b->AsSCReal().AsDouble() != 0;
    if (b.IsZero() && !tiny_number) {
        // An exponent of exactly 0 matches neither test here and falls through to the rule below,
        // so 0^0 gives 1.
        if (e->IsNegative()) return SymScalar(new RVInfiniteNumber(1));
        if (e->IsPositive()) return SymScalar(0);
    }
    if (b.IsOne()) return SymScalar(1);
    if (e.IsZero()) return SymScalar(1);
    if (e.IsOne()) return b;
    if (b->IsNumericType() && e->IsNumericType()) return As<RVNumeric>(b.GetRValue())->NumericPower(e);

    int n = 0;
    switch (b.type()) {
    case rv_power: {
        SymScalar x = b->First();
        SymScalar f = b->Second();
        // Multiplying the exponents is valid for an integer outer exponent, a positive inner base
        // or an inner exponent of -1: (x^2)^3 becomes x^6.
        if (e.type() == rv_integer || x->IsPositive() || f->IsMinusOne()) return pow(x, f * e)->Evaluate();
        // An even inner exponent loses the sign of x, so the absolute value must take its place:
        // (x^2)^(1/2) becomes fabs(x), not x.
        if (ShortValue(f, n) && n % 2 == 0) return pow(fabs(x), e * f)->Evaluate();
        break;
    }
    case rv_fabs:
        // An even power makes the absolute value redundant: fabs(x)^2 becomes x^2.
        if (ShortValue(e, n) && n % 2 == 0) return pow(b->First(), e)->Evaluate();
        break;
    case rv_product: {
        SymScalar hold;
        // An integer exponent distributes over the factors whatever their signs, so no split by
        // sign is needed.
        if (e.type() == rv_integer) return RaiseFactors(b, e, hold)->EvaluateNode();
        SymScalar rest;
        // With a non-integer exponent only the positive factors may be taken out of the power. For
        // (4x)^(1/2) with x of unknown sign, 4 is split off and x remains in rest, which gives 2
        // x^(1/2).
        SymScalar positive = As<ProductRValue>(b.GetRValue())->SplitPositiveOperands(rest);
        // The power stays whole when there is no positive factor, or when the rest is a number
        // other than 1. With x positive, (-x)^(1/2) is therefore not split into x^(1/2) and a root
        // of -1.
        if (positive.IsOne() || (!rest.IsOne() && rest->IsNumeric())) break;
        if (positive.type() == rv_product) positive = SymScalar(RaiseFactors(positive, e, hold));
        else positive = pow(positive, e);
        if (rest.IsOne()) return positive->Evaluate();
        return (positive * pow(rest, e))->Evaluate();
    }
    default: break;
    }
#ifndef NDEBUG
    assert(IsNormalised());
#endif
    return SymScalar(this);
}

#ifndef NDEBUG
bool PowerRValue::IsNormalised() const {
    // These exponents and this base have been folded away by the time EvaluateNode keeps the node
    // itself, so the debug assertion there catches a rule that was skipped.
    return !m_operand[0].IsOne() && !m_operand[1].IsZero() && !m_operand[1].IsOne();
}
#endif

// ---- derivatives ----

SymScalar PowerRValue::Derivative(SymScalar& x) {
    if (DependsOnMark() == rv_depends_no) return SymScalar(0);
    SymScalar const& b = m_operand[0];
    SymScalar const& e = m_operand[1];
    // x^n by the power rule, already in normal form.
    if (e.type() == rv_integer && b.type() == rv_variable && b->Derivative(x).IsOne())
        return (e * pow(b, (e - SymScalar(1))->Evaluate()))->Evaluate();
    // Collects the derivative with b^(e-1) taken out, which is why the logarithm terms carry an
    // extra factor b. For 2^x, d is 2 log(2) and the result is 2 log(2) 2^(x-1), which equals 2^x
    // log(2).
    SymScalar d;
    if (b->DependsOnMark() == rv_depends_no) {
        d = (b * e->Derivative(x)) * log(b);
    } else if (e->DependsOnMark() == rv_depends_no) {
        d = b->Derivative(x) * e;
    } else {
        d = b->Derivative(x) * e + (b * e->Derivative(x)) * log(b);
    }
    return d * pow(b, e - SymScalar(1));
}

SymScalar PowerRValue::PolynomialDerivative(SymScalar& x) {
    // Negative, fractional and symbolic exponents go to the base class; the power rule below is
    // applied to positive integer exponents.
    if (!IsPolynomialOperator()) return RValue::PolynomialDerivative(x);
    SymScalar const& b = m_operand[0];
    SymScalar const& e = m_operand[1];
    return (b->PolynomialDerivative(x) * e) * pow(b, e - SymScalar(1));
}

// ---- expansion, numerator and denominator ----

SymScalar PowerRValue::Expand() {
    AlgebraCancel::Check();
    SymScalar const& b = m_operand[0];
    if (!IsSmallNonNegativeInteger(m_operand[1])) return SymScalar(this);
    if (b.type() == rv_sum) {
        unsigned n = PolynomialIndex();
        // An integer polynomial raised as a whole ends in the same normal
        // form as the repeated distribution below.
        SymScalar direct;
        if (n >= 2 && ExpandIntegerPolynomial(SymScalar(this, CachedValue()), direct)) return direct;
        SymScalar c = b;
        // The running product needs its own contents, because b is still the multiplier in each
        // round and must stay as it was.
        c.OwnContents();
        // The copy already counts as one factor, so n - 1 rounds are needed: a cube distributes
        // twice.
        for (unsigned i = 1; i < n; ++i) c = c->Distribute(b);
        return c;
    }
    if (b.type() == rv_product) {
        SymScalar hold;
        // The result is delivered through hold, so the returned raw pointer can be ignored.
        RaiseFactors(b, m_operand[1], hold);
        return hold;
    }
    return SymScalar(this);
}

// Splits the power first and expands the two parts separately: ((x+1)/y)^2 becomes the expanded
// (x+1)^2 over y^2.
SymScalar PowerRValue::ExpandNumDen() {
    SymScalar numerator;
    SymScalar denominator;
    ExtractNumeratorDenominator(numerator, denominator, false);
    return numerator->Expand() / denominator->Expand();
}

void PowerRValue::ExtractNumeratorDenominator(SymScalar& numerator, SymScalar& denominator, bool flag) {
    SymScalar n;
    SymScalar d;
    m_operand[0]->ExtractNumeratorDenominator(n, d, flag);
    SymScalar const& e = m_operand[1];
    // A root of a quotient splits into roots of its parts that are real where the quotient's
    // root is: a numerator and a denominator both negative on the figure change sign together.
    if (e.type() != rv_integer && n.RealValue() < SCReal(0) && d.RealValue() < SCReal(0)) {
        // With n = -2, d = -3 and exponent 1/2, the parts become 2 and 3. The quotient is still
        // 2/3, but both roots are now real.
        n = (-n)->Evaluate();
        d = (-d)->Evaluate();
    }
    // A negative exponent swaps the parts so that both results carry the positive exponent m:
    // (n/d)^(-2) gives d^2 over n^2.
    if (e->IsNegative()) {
        SymScalar m = -e;
        numerator = pow(d, m);
        denominator = pow(n, m);
    } else {
        numerator = pow(n, e);
        denominator = pow(d, e);
    }
    numerator = numerator->Evaluate();
    denominator = denominator->Evaluate();
}

SymScalar PowerRValue::ExpCombine() {
    SymScalar const& b = m_operand[0];
    if (b.type() != rv_exp) return SymScalar(this);
    // Merges the outer exponent into the exponential: exp(x)^3 becomes exp(3x).
    return exp(b->First() * m_operand[1])->Evaluate();
}

// ---- common divisors ----

SymScalar PowerRValue::RemoveGCD(SymScalar& other, SymScalar& gcd, bool flag) {
    // An exponent of 65536 or more has no 16-bit step count: such a power is
    // treated as one opaque factor.
    if (IsPolynomialOperator() && IsSmallNonNegativeInteger(m_operand[1])) return RemoveGCDOfTerm(other, gcd, flag);
    // The rewrites below keep two products intact: the returned rest times gcd is this power, and
    // the new value of other times gcd is the old one. Any change to one of the three must be
    // matched in the others.
    if (!flag && other.type() == rv_power) {
        SymScalar const& b1 = m_operand[0];
        SymScalar const& e1 = m_operand[1];
        SymScalar b2 = other->First();
        SymScalar e2 = other->Second();
        CanonicalComparison canonical;
        bool same_exponent = e1.Compare(e2, canonical) == 0;
        bool same_base = b1.Compare(b2, canonical) == 0;
        SCReal const zero(0);
        // With equal exponents the common divisor can be sought in the bases. Integer exponents
        // allow this for any sign, while other exponents need both bases positive, since a^e b^e =
        // (ab)^e can fail for negative numbers.
        if (same_exponent && !same_base && !b2.IsOne() && !b2->IsMinusOne() &&
            (e1.type() == rv_integer || (zero < b1.RealValue() && zero < b2.RealValue()))) {
            SymScalar g;
            SymScalar b1_reduced = b1->RemoveGCD(b2, g, false);
            // When all three are negative, both original bases were positive. Flipping the signs
            // together keeps the products: 6 and 10 split as -3, -5 with divisor -2 turn into 3, 5
            // with divisor 2, so no root of a negative number is formed.
            if (b1_reduced.RealValue() < zero && b2.RealValue() < zero && g.RealValue() < zero) {
                b1_reduced = -b1_reduced;
                b2 = -b2;
                g = -g;
            }
            gcd = pow(g, e1);
            other = pow(b2, e1);
            return pow(b1_reduced, e1);
        }
        // For one positive base the smaller exponent is the common part, provided the exponents
        // differ by an integer. With x^(1/2) and x^(5/2), k is 2, gcd is x^(1/2), other becomes
        // x^2 and 1 is returned.
        if (!same_exponent && same_base && zero < b1.RealValue()) {
            SymScalar k = (e2 - e1)->Evaluate();
            if (k.type() == rv_integer) {
                if (e1.RealValue() < e2.RealValue()) {
                    gcd = pow(b1, e1);
                    other = pow(b1, k);
                    return SymScalar(1);
                }
                gcd = pow(b1, e2);
                other = SymScalar(1);
                // Here e1 is the larger exponent, so k is negative and -k is the positive exponent
                // left over.
                return pow(b1, -k);
            }
        }
    }
    return RValue::RemoveGCD(other, gcd, flag);
}

// Removes the divisor one base factor at a time, with other shrinking from round to round. For x^3
// against x^2, two rounds each take out x, the third finds nothing, and the result is x with gcd
// x^2.
SymScalar PowerRValue::RemoveGCDOfTerm(SymScalar& other, SymScalar& gcd, bool flag) {
    gcd = SymScalar(1);
    SymScalar result(1);
    SymScalar const& base = m_operand[0];
    for (unsigned k = PolynomialIndex(); k > 0; --k) {
        SymScalar copy = base;
        // Each round works on a private copy, so the base is still intact for the next round and
        // for the leftover power.
        copy.OwnContents();
        SymScalar g;
        SymScalar reduced = copy->RemoveGCD(other, g, flag);
        if (g.IsOne()) {
            // Once a round finds no common divisor the later ones would not either, so the k
            // factors still left are put back as one power.
            result = result * (k == 1 ? base : pow(base, SymScalar(static_cast<int>(k))));
            break;
        }
        result = result * reduced;
        gcd = gcd * g;
    }
    return result;
}

std::unique_ptr<RValue> PowerRValue::CreateSameType(SymScalar const& a, SymScalar const& b) const {
    return std::make_unique<PowerRValue>(a, b);
}

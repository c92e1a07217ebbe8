// The product node: its normal form, the product rule, the numeric
// multiplier, expansion, numerator and denominator, sign and multiples of pi.

#include <cassert>
#include <cstdint>

#include "algebra/LongInteger.h"
#include "algebra/NormalMark.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueLeaves.h"
#include "algebra/RValueSorting.h"
#include "algebra/SymScalarFunctional.h"
#include "algebra/SymScalarList.h"
#include "algebra/polynomial.h"
#include "base/CEString.h"

// Keeps a product as a list of factors, brings it to one normal form and answers questions by
// walking that list. Evaluation flattens and sorts the factors, folds the numbers into one and
// then merges like factors. The multiplier queries, sign splitting of terms and multiples of pi
// all count on the outcome of that order: the number, if there is one, stands last. The
// derivatives change copies of the node, while evaluation and Collect reorder the node itself.
CEString ProductRValue::MathMLTag() const { return CEString("times"); }

SymScalar ProductRValue::NumericCombine(SymScalar const& a, SymScalar const& b) {
    return As<RVNumeric>(b.GetRValue())->NumericTimes(a);
}

// The exponent comes first here and the base second, the reverse of pow: exponent 5 and base x
// give x^5.
SymScalar ProductRValue::MakeCombinedTerm(SymScalar& exponent, SymScalar& base) { return pow(base, exponent); }

// The factors' values multiplied from 1 in order, as FoldOperandValues
// multiplies them, without a virtual call per factor.
SCReal ProductRValue::AsSCReal() const {
    // Starting from 1 makes the value of an empty product 1.
    SCReal value(1);
    SymScalarListIterator it(m_operands);
    for (SymScalar* factor = it.Head(); factor; factor = it.Next()) value = value * factor->RealValue();
    return value;
}

// ---- normal form ----

SymScalar ProductRValue::EvaluateNode() {
    // Nested products must be dissolved first, so that the length test and the sort below see the
    // real factors.
    Flatten();
    // Two exact numbers: the leaf of their product at once, as the steps below
    // give it. Their product does not depend on their order, so they are not sorted.
    if (Length() == 2 && IsOrdinaryExactNumber(*m_operands.first()) && IsOrdinaryExactNumber(*m_operands.second()))
        return ExactNumberProduct(*m_operands.first(), *m_operands.second());
    // EvaluateOrderedNode folds before it does any ordering of its own, so the factors must be
    // sorted by now.
    Sort(ReverseCanonicalComparison());
    return EvaluateOrderedNode();
}

// Expects flat, sorted operands. Numbers are folded before like factors are merged, and a second
// fold runs only when the merge changed something and still left a product.
SymScalar ProductRValue::EvaluateOrderedNode() {
    SymScalar folded = CombineNumerics();
    // Folding may leave something other than a product, so the ordering and the merge are called
    // on the node that came back.
    folded->PutInCanonicalOrder();
    bool changed = false;
    SymScalar combined = folded->CombineLikeTerms(changed);
    if (changed && combined.type() == rv_product) {
        // Merged factors may have become numbers or products: one more fold,
        // without a second merging pass.
        auto* product = As<ProductRValue>(combined.GetRValue());
        product->Flatten();
        product->Sort(ReverseCanonicalComparison());
        combined = product->CombineNumerics();
    }
#ifndef NDEBUG
    assert(combined.type() != rv_product || As<ProductRValue>(combined.GetRValue())->IsNormalised());
#endif
    // Marked, a polynomial product evaluates to itself at once and lets a sum
    // holding it be marked too.
    if (combined.type() == rv_product) {
        auto* product = As<ProductRValue>(combined.GetRValue());
        // A marked node is no longer worked on by evaluation, so the mark may go only on one that
        // is already flat and in order.
        if (product->FlatAndInCanonicalOrder()) MarkCheckedNode(product);
    }
    return combined;
}

// The flag is passed through to CombineTerms; EvaluateOrderedNode starts it at false and reads it
// to decide on the second fold.
SymScalar ProductRValue::CombineLikeTerms(bool& changed) {
    NumericPowerDecomposer decomposer;
    return CombineTerms(&decomposer, changed);
}

#ifndef NDEBUG
// The normal form has at least two factors, no product among them, and a number only in last
// place, where it is neither 0 nor 1. So x·3 passes, while 3·x fails because its number is at
// position 0 and not 1, and x·1 fails because the 1 should have been dropped.
bool ProductRValue::IsNormalised() const {
    int n = Length();
    if (n < 2) return false;
    int i = 0;
    SymScalarListIterator it(m_operands);
    for (SymScalar* factor = it.Head(); factor; factor = it.Next(), ++i) {
        if (factor->type() == rv_product) return false;
        if ((*factor)->IsNumericType() && (i != n - 1 || factor->IsZero() || factor->IsOne())) return false;
    }
    return true;
}
#endif

// This test and the sort below must use the same comparison as evaluation, or a normalised product
// would count as unordered.
bool ProductRValue::IsInCanonicalOrder() const { return m_operands.IsSorted(ReverseCanonicalComparison()); }
void ProductRValue::PutInCanonicalOrder() { SortOperandList(m_operands, ReverseCanonicalComparison()); }

// ---- queries ----

unsigned short ProductRValue::PolynomialDegree(SymScalar const& x) const {
    // Degrees add up over the factors: x^2·(x+1) gives 2+1 = 3, and an empty product gives 0.
    unsigned short degree = 0;
    SymScalarListIterator it(m_operands);
    for (SymScalar* factor = it.Head(); factor; factor = it.Next())
        degree = static_cast<unsigned short>(degree + (*factor)->PolynomialDegree(x));
    return degree;
}

// Only the parity of the negative factors matters: two of them give a positive product, three a
// negative one. A single factor of unknown sign makes the whole answer unknown.
int ProductRValue::Sign() const {
    int negatives = 0;
    SymScalarListIterator it(m_operands);
    for (SymScalar* factor = it.Head(); factor; factor = it.Next()) {
        int sign = (*factor)->Sign();
        if (sign == rv_sign_unknown) return rv_sign_unknown;
        if (sign == rv_sign_negative) ++negatives;
    }
    return negatives % 2 ? rv_sign_negative : rv_sign_positive;
}

// Looks for sums that are factors themselves; a power of a sum does not count here, though
// IsFullyExpanded does ask powers whether they can expand.
bool ProductRValue::CanExpand() const {
    SymScalarListIterator it(m_operands);
    for (SymScalar* factor = it.Head(); factor; factor = it.Next())
        if (factor->type() == rv_sum) return true;
    return false;
}

bool ProductRValue::IsFullyExpanded() const {
    SymScalarListIterator it(m_operands);
    for (SymScalar* factor = it.Head(); factor; factor = it.Next()) {
        if (factor->type() == rv_sum) return false;
        if (factor->type() == rv_power && (*factor)->CanExpand()) return false;
    }
    return true;
}

// True for exactly one vector factor; the walk stops at the second.
bool ProductRValue::HaveEvaluationTransform() const {
    int vectors = 0;
    SymScalarListIterator it(m_operands);
    for (SymScalar* factor = it.Head(); factor; factor = it.Next())
        if ((*factor)->IsVector() && ++vectors > 1) return false;
    return vectors == 1;
}

SymScalar ProductRValue::LastFactor() const { return Operand(Length() - 1); }

// Looks only at the last place, so it needs the normal order: x·3 gives 3 and x·y gives 1, but an
// unsorted 3·x would give 1 as well.
SymScalar ProductRValue::GetNumericMultiplier() const {
    SymScalar last = LastFactor();
    return Length() > 0 && last->IsNumericType() ? last : SymScalar(1);
}

// The returned number times rest is the whole product: x·3 gives 3 and leaves x. Without a number,
// the result is 1 and rest is a new product node over the same factors.
SymScalar ProductRValue::SplitNumericMultiplier(SymScalar& rest) const {
    if (Length() > 0) {
        SymScalar last = LastFactor();
        if (last->IsNumericType()) {
            rest = CoefficientOfLast();
            return last;
        }
    }
    rest = SymScalar(new ProductRValue(m_operands));
    return SymScalar(1);
}

LongInteger ProductRValue::IntegerCoefficientGCD() const { return GetNumericMultiplier()->IntegerCoefficientGCD(); }
LongInteger ProductRValue::NumericDenominatorLCM() const { return GetNumericMultiplier()->NumericDenominatorLCM(); }
// When there is no number at the end, the last symbolic factor decides.
int ProductRValue::LeadingCoefficientSign() const { return LastFactor()->LeadingCoefficientSign(); }

// On true, negated holds the term without its minus: x·(-1) gives x, and x·(-3) gives x·3. On
// false it holds the term itself, so the caller can use it either way.
bool ProductRValue::TermIsMinus(SymScalar& negated) const {
    SymScalar m = GetNumericMultiplier();
    if (m->IsMinusOne()) {
        negated = CoefficientOfLast();
        return true;
    }
    if (m->IsNegative()) {
        SymScalar self = Self(CachedValue());
        // Evaluating folds the new -1 into the negative multiplier, leaving a positive one.
        negated = (-self)->EvaluateNode();
        return true;
    }
    negated = Self();
    return false;
}

bool ProductRValue::IsRationalMultipleOfPi(short& numerator, short& denominator) const {
    // Relies on the normal order, with pi first and its multiplier second; any further factor
    // rules the product out.
    if (Length() != 2 || First().type() != rv_pi) return false;
    SymScalar multiple = Second();
    if (multiple.type() == rv_integer) {
        if (!multiple->IsShort()) return false;
        // The integer modulo 2, a remainder of -1 counting as 1: its parity.
        numerator = As<RVInteger>(multiple.GetRValue())->Value().IsOdd() ? 1 : 0;
        denominator = 1;
        return true;
    }
    if (multiple.type() == rv_rational) {
        short p = 0;
        short q = 0;
        if (!As<RVRational>(multiple.GetRValue())->ExtractShortNumeratorDenominator(p, q)) return false;
        // Twice the denominator need not fit 16 bits: reduce in wider integers
        // and refuse a result that does not fit.
        int64_t period = 2 * static_cast<int64_t>(q);
        // The angle is brought into [0, 2) times pi. For -1/3 the period is 6 and the remainder -1
        // becomes 5, giving 5/3; 7/3 becomes 1/3.
        int64_t n = static_cast<int64_t>(p) % period;
        if (n < 0) n += period;
        // For -1/20000 the remainder becomes 39999, which is beyond 32767, so the answer is false.
        if (n > INT16_MAX || q <= 0) return false;
        numerator = static_cast<short>(n);
        denominator = q;
        return true;
    }
    return false;
}

// ---- derivatives ----

namespace {

// The position of the one factor that is x or x raised to an integer, when
// every other factor is a number, a variable or a power of one and is marked
// free of x; -1 otherwise.
int MonomialPowerOf(SymScalarList const& factors, SymScalar& x) {
    int found = -1;
    int i = 0;
    SymScalarListIterator it(factors);
    for (SymScalar* factor = it.Head(); factor; factor = it.Next(), ++i) {
        int kind = factor->type();
        // This test comes before the mark is read, so even a factor free of x, such as a sum,
        // sends the product to the general rule.
        bool plain =
            (*factor)->IsNumericType() || kind == rv_variable ||
            (kind == rv_power && (*factor)->First().type() == rv_variable && (*factor)->Second()->IsNumericType());
        if (!plain) return -1;
        if ((*factor)->DependsOnMark() == rv_depends_no) continue;
        // A second factor that may depend on x also ends the search, since the power rule is
        // applied to one position only.
        if (found >= 0 || !IsIntegerPowerOf(*factor, x)) return -1;
        found = i;
    }
    return found;
}

} // namespace

// The marks carry no variable of their own, so they must have been set for this same x before the
// call.
SymScalar ProductRValue::Derivative(SymScalar& x) {
    if (DependsOnMark() == rv_depends_no) return SymScalar(0);
    int n = Length();
    if (n == 0) return SymScalar(0);
    if (n == 1) return First()->Derivative(x);
    int power = MonomialPowerOf(m_operands, x);
    if (power >= 0) {
        // c·x^k·(plain factors free of x) by the power rule, in normal form.
        auto* copy = new ProductRValue(m_operands);
        // Keeps a handle on the new node while it is being changed. The 0 is not the product's
        // value; the handle returned below is made afresh after the change.
        SymScalar hold(copy, SCReal(0));
        copy->DifferentiateElement(power, x);
        // Evaluation folds the exponent brought down into the multiplier: x^3·5 ends as x^2·15.
        return SymScalar(copy)->Evaluate();
    }
    // Factors marked free of x would only add terms that are 0.
    SymScalarList terms;
    SymScalarListIterator it(m_operands);
    int i = 0;
    // The position advances in the loop header, so it stays in step with the factor when one is
    // skipped.
    for (SymScalar* factor = it.Head(); factor; factor = it.Next(), ++i) {
        if ((*factor)->DependsOnMark() == rv_depends_no) continue;
        auto* copy = new ProductRValue(m_operands);
        SymScalar hold(copy, SCReal(0));
        copy->DifferentiateElement(i, x);
        terms.add(SymScalar(copy));
    }
    // A sum is built only for two or more terms; a lone term is returned as it is. Unlike the
    // monomial case, this path does not evaluate its result.
    if (terms.Count() == 0) return SymScalar(0);
    if (terms.Count() == 1) return *terms.first();
    return SymScalar(new SumRValue(terms));
}

SymScalar ProductRValue::PolynomialDerivative(SymScalar& x) {
    int n = Length();
    if (n == 0) return SymScalar(0);
    if (n == 1) return First()->PolynomialDerivative(x);
    SymScalarList terms;
    // No marks are consulted here, so each factor gets its own term, even one that is free of x.
    for (int i = 0; i < n; ++i) {
        auto* copy = new ProductRValue(m_operands);
        SymScalar hold(copy, SCReal(0));
        copy->PolynomialDifferentiateElement(i, x);
        terms.add(SymScalar(copy));
    }
    return SymScalar(new SumRValue(terms));
}

// ---- expansion, numerator and denominator ----

SymScalar ProductRValue::Expand() {
    // Expansion can take long, so cancellation is checked on each call.
    AlgebraCancel::Check();
    SymScalarListIterator it(m_operands);
    SymScalar* factor = it.Head();
    if (!factor) return SymScalar(1);
    // An integer polynomial multiplied out as a whole ends in the same normal
    // form as the distributions one factor at a time below.
    SymScalar direct;
    if (Length() >= 2 && ExpandIntegerPolynomial(SymScalar(this, CachedValue()), direct)) return direct;
    SymScalar r = *factor;
    // The result so far may change kind at every step, so each distribution is asked of the
    // current r: (x+1)·(x+2)·3 first takes in x+2, then 3.
    for (factor = it.Next(); factor; factor = it.Next()) r = r->Distribute(*factor);
    return r;
}

void ProductRValue::ExtractNumeratorDenominator(SymScalar& numerator, SymScalar& denominator, bool flag) {
    NumeratorDenominatorOf(m_operands, numerator, denominator, flag);
}

void ProductRValue::NumeratorDenominatorOf(SymScalarList const& factors, SymScalar& numerator, SymScalar& denominator,
                                           bool flag) {
    numerator = SymScalar(1);
    denominator = SymScalar(1);
    SymScalarListIterator it(factors);
    for (SymScalar* factor = it.Head(); factor; factor = it.Next()) {
        SymScalar n;
        SymScalar d;
        (*factor)->ExtractNumeratorDenominator(n, d, flag);
        numerator *= n;
        denominator *= d;
    }
    // Both sides are evaluated so that callers can test the denominator with IsOne; the printers
    // choose between a fraction and a plain product that way.
    numerator = numerator->Evaluate();
    denominator = denominator->Evaluate();
}

SymScalar ProductRValue::Collect(SymScalar const& x) {
    // Reorders this very node and returns it, not a copy. The new order need not be the canonical
    // one that the multiplier queries rely on.
    Sort(CollectComparison(x));
    return SymScalar(this);
}

// ---- sign splitting ----

SymScalar ProductRValue::SplitPositiveOperands(SymScalar& rest) const {
    SymScalar positive(1);
    rest = SymScalar(1);
    SymScalarListIterator it(m_operands);
    for (SymScalar* factor = it.Head(); factor; factor = it.Next()) {
        // Negative factors and those of unknown sign both go to rest.
        if ((*factor)->IsPositive()) positive *= *factor;
        else rest *= *factor;
    }
    rest = rest->Evaluate();
    return positive->Evaluate();
}

SymScalar ProductRValue::SplitPositiveAndNegativeOperands(SymScalar& rest, int& sign) const {
    SymScalar known(1);
    rest = SymScalar(1);
    sign = 1;
    SymScalarListIterator it(m_operands);
    for (SymScalar* factor = it.Head(); factor; factor = it.Next()) {
        if ((*factor)->IsPositive()) {
            known *= *factor;
        } else if ((*factor)->IsNegative()) {
            // A negative factor keeps its minus in the returned part, and sign records the sign of
            // that part: for positive a, a·y·(-2) with y unknown returns a·(-2), rest y and sign
            // -1.
            known *= *factor;
            sign = -sign;
        } else {
            rest *= *factor;
        }
    }
    rest = rest->Evaluate();
    return known->Evaluate();
}

// ---- common divisors ----

SymScalar ProductRValue::RemoveGCD(SymScalar& other, SymScalar& gcd, bool flag) {
    gcd = SymScalar(1);
    SymScalar quotient(1);
    SymScalarListIterator it(m_operands);
    for (SymScalar* factor = it.Head(); factor; factor = it.Next()) {
        SymScalar c = *factor;
        // The call below reduces c in place, so c needs contents of its own or the factor in this
        // node would change too.
        c.OwnContents();
        SymScalar g;
        // The roles are swapped: other returns its own quotient and c is reduced as the argument.
        // Carrying the reduced other forward keeps a divisor from counting twice: for x·x against
        // x, the first factor takes x and leaves 1, so the second finds nothing and the divisor is
        // x.
        other = other->RemoveGCD(c, g, flag);
        quotient *= c;
        gcd *= g;
    }
    gcd = gcd->Evaluate();
    return quotient->Evaluate();
}

std::unique_ptr<NaryRValue> ProductRValue::CreateSameType(SymScalarList const& operands) const {
    return std::make_unique<ProductRValue>(operands);
}

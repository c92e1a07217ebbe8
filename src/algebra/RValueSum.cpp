// The sum node: its normal form, distribution, collection, coefficients,
// sign and the removal of multiples of pi from angles.

#include <cassert>

#include "algebra/LongInteger.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueLeaves.h"
#include "algebra/RValueSorting.h"
#include "algebra/SymScalarList.h"
#include "base/CEString.h"

namespace {
// A sum whose terms would multiply out into more products than this is not
// expanded at all: the memory of one distribution stays bounded.
constexpr long long kMaxDistributedProducts = 4000000;

int TermCount(SymScalar const& x) { return x.type() == rv_sum ? x->Length() : 1; }
}  // namespace

CEString SumRValue::MathMLTag() { return CEString("plus"); }

SymScalar SumRValue::NumericCombine(SymScalar const& a, SymScalar const& b) {
    return static_cast<RVNumeric*>(b.GetRValue())->NumericPlus(a);
}

SymScalar SumRValue::MakeCombinedTerm(SymScalar& coefficient, SymScalar& common) { return coefficient * common; }

SymScalar SumRValue::Negative() {
    SymScalarList negated;
    SymScalarListIterator it(m_operands);
    for (SymScalar* term = it.Head(); term; term = it.Next()) negated.add((*term)->Negative());
    return SymScalar(new SumRValue(negated), -AsSCReal());
}

unsigned short SumRValue::PolynomialDegree(SymScalar const& x) {
    unsigned short degree = 0;
    SymScalarListIterator it(m_operands);
    for (SymScalar* term = it.Head(); term; term = it.Next()) {
        unsigned short d = (*term)->PolynomialDegree(x);
        if (d > degree) degree = d;
    }
    return degree;
}

int SumRValue::Sign() {
    bool positive = false;
    bool negative = false;
    SymScalarListIterator it(m_operands);
    for (SymScalar* term = it.Head(); term; term = it.Next()) {
        int sign = (*term)->Sign();
        if (sign == rv_sign_positive)
            positive = true;
        else if (sign == rv_sign_negative)
            negative = true;
        else
            return rv_sign_unknown;
    }
    if (positive && negative) return rv_sign_unknown;
    return negative ? rv_sign_negative : rv_sign_positive;
}

bool SumRValue::IsFullyExpanded() {
    SymScalarListIterator it(m_operands);
    for (SymScalar* term = it.Head(); term; term = it.Next()) {
        int code = term->type();
        if ((code == rv_product || code == rv_power) && (*term)->CanExpand()) return false;
    }
    return true;
}

bool SumRValue::HaveEvaluationTransform() {
    SymScalarListIterator it(m_operands);
    for (SymScalar* term = it.Head(); term; term = it.Next())
        if (!(*term)->IsVector()) return false;
    return true;
}

bool SumRValue::IsInCanonicalOrder() { return m_operands.IsSorted(CanonicalComparison()); }
void SumRValue::PutInCanonicalOrder() { SortOperandList(m_operands, CanonicalComparison()); }

int SumRValue::LeadingCoefficientSign() { return Operand(0)->LeadingCoefficientSign(); }

// ---- normal form ----

SymScalar SumRValue::EvaluateNode() {
    Flatten();
    Sort(CanonicalComparison());
    SymScalar folded = CombineNumerics();
    bool changed = false;
    SymScalar combined = folded->CombineLikeTerms(changed);
    if (changed) combined = combined->EvaluateNode();
#ifndef NDEBUG
    assert(combined.type() != rv_sum || static_cast<SumRValue*>(combined.GetRValue())->IsNormalised());
#endif
    return combined;
}

SymScalar SumRValue::CombineLikeTerms(bool& changed) {
    NumberTimesExpressionDecomposer decomposer;
    return CombineTerms(&decomposer, changed);
}

#ifndef NDEBUG
bool SumRValue::IsNormalised() {
    if (Length() < 2) return false;
    int i = 0;
    SymScalarListIterator it(m_operands);
    for (SymScalar* term = it.Head(); term; term = it.Next(), ++i) {
        if (term->type() == rv_sum) return false;
        bool number = (*term)->IsNumericType();
        if (number && (i != 0 || term->IsZero() || (*term)->IsInfiniteNumber())) return false;
    }
    return true;
}
#endif

// ---- expansion and collection ----

SymScalar SumRValue::Distribute(SymScalar const& factor) {
    auto* copy = new SumRValue(m_operands);
    SymScalar hold(copy, CachedValue());
    copy->Flatten();
    copy->Sort(CanonicalComparison());
    if (static_cast<long long>(copy->Length()) * TermCount(factor) > kMaxDistributedProducts)
        throw AlgebraException{0};
    // Replacing terms keeps their count, so the limit is checked before the work.
    if (copy->Length() > kMaxExpansionTerms) throw AlgebraException{0};
    SymScalarListIterator it(copy->m_operands);
    for (SymScalar* term = it.Head(); term; term = it.Next()) *term = factor->Distribute(*term);
    return copy->EvaluateNode();
}

SymScalar SumRValue::Collect(SymScalar const& x) {
    CollectComparison comparison(x);
    SymScalarListIterator it(m_operands);
    for (SymScalar* term = it.Head(); term; term = it.Next())
        if (term->type() == rv_product) (*term)->Sort(comparison);
    Sort(comparison);
    CollectDecomposer decomposer(x);
    bool changed = false;
    return CombineTerms(&decomposer, changed);
}

// ---- coefficients ----

LongInteger SumRValue::IntegerCoefficientGCD() {
    SymScalarListIterator it(m_operands);
    SymScalar* term = it.Head();
    if (!term) return LongInteger(1);
    LongInteger g = (*term)->IntegerCoefficientGCD();
    if (g.Compare(LongInteger(1)) != 1) return g;
    for (term = it.Next(); term && !g.IsOne(); term = it.Next()) g = GCD(g, (*term)->IntegerCoefficientGCD());
    return g;
}

LongInteger SumRValue::NumericDenominatorLCM() {
    SymScalarListIterator it(m_operands);
    SymScalar* term = it.Head();
    if (!term) return LongInteger(1);
    LongInteger l = (*term)->NumericDenominatorLCM();
    for (term = it.Next(); term; term = it.Next()) l = LCM(l, (*term)->NumericDenominatorLCM());
    return l;
}

SymScalar SumRValue::GCDOfTerms() {
    SymScalarListIterator it(m_operands);
    SymScalar* term = it.Head();
    if (!term) return SymScalar(1);
    SymScalar g = *term;
    for (term = it.Next(); term && !g.IsOne(); term = it.Next()) {
        SymScalar next = *term;
        SymScalar divisor;
        next->RemoveGCD(g, divisor, false);
        g = divisor;
    }
    return g;
}

void SumRValue::SplitPlusAndMinusOperands(SymScalar& plus, SymScalar& minus) {
    plus = SymScalar(0);
    minus = SymScalar(0);
    SymScalarListIterator it(m_operands);
    for (SymScalar* term = it.Head(); term; term = it.Next()) {
        SymScalar negated;
        if ((*term)->TermIsMinus(negated))
            minus += negated;
        else
            plus += *term;
    }
    plus = plus->Evaluate();
    minus = minus->Evaluate();
}

// ---- angles ----

SymScalar SumRValue::RemovePi(remove_pi_result& removed) {
    removed = remove_pi_none;
    SymScalarList kept;
    bool any = false;
    SymScalarListIterator it(m_operands);
    for (SymScalar* term = it.Head(); term; term = it.Next()) {
        short n = 0;
        short d = 0;
        remove_pi_result kind = remove_pi_none;
        if ((*term)->IsRationalMultipleOfPi(n, d)) {
            if (n == 0 && d == 1)
                kind = remove_pi_even;
            else if (n == 1 && d == 1)
                kind = remove_pi_odd;
            else if (n == 1 && d == 2)
                kind = remove_pi_half;
            else if (n == 3 && d == 2)
                kind = remove_pi_three_halves;
        }
        if (kind == remove_pi_none) {
            kept.add(*term);
        } else {
            removed = kind;
            any = true;
        }
    }
    if (!any) return SymScalar(this);
    if (kept.Count() == 0) return SymScalar(0);
    if (kept.Count() == 1) return *kept.first();
    return SymScalar(new SumRValue(kept));
}

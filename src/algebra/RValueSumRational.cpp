// The rational forms of the sum node: common divisors with other expressions,
// the common denominator, rational simplification, integer coefficients and
// the separation of root terms.

#include "algebra/LongInteger.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueLeaves.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarFunctionalInert.h"
#include "algebra/SymScalarList.h"
#include "algebra/polynomial.h"

namespace {

bool IsOneOrZero(SymScalar const& x) { return x.IsOne() || x.IsZero(); }

// Unwraps the wrappers of one marking pass from each handle.
void Unmark(int32_t index, SymScalar& a, SymScalar& b, SymScalar& c) {
    RemoveInertFunctional unmark(index);
    a.ApplyFunctional(unmark);
    b.ApplyFunctional(unmark);
    c.ApplyFunctional(unmark);
}

// An operand handle made private before the visitor may change it in place:
// integer leaves are never cloned, so a shared one is replaced by a new leaf.
void MakePrivateForVisit(SymScalar& operand) {
    if (operand.type() == rv_integer) {
        operand = SymScalar(new RVInteger(As<RVInteger>(operand.GetRValue())->Value()));
        return;
    }
    if (operand->ReferenceCount() > 1) operand.OwnContents();
}

} // namespace

// ---- common divisors ----

SymScalar SumRValue::RemoveGCD(SymScalar& other, SymScalar& gcd, bool flag) {
    int code = other.type();
    SymScalar self(this, CachedValue());
    if (code == rv_product || (code == rv_power && other->IsPolynomialOperator())) {
        other = other->RemoveGCD(self, gcd, flag);
        return self;
    }
    if (code != rv_sum || self.CommonVariable(other).type() == rv_error) return RemoveEZGCD(other, gcd);
    // Equal sums: the divisor is the sum itself, without polynomial work.
    if (Compare(other.GetRValue(), CanonicalComparison()) == 0) {
        gcd = self;
        other = SymScalar(1);
        return SymScalar(1);
    }

    // Two sums sharing a variable: their polynomial divisor, with the parts
    // that are not polynomial wrapped as atoms. The marking works on copies.
    int32_t index = SymScalar::NextInertificationIndex();
    SymScalar a = self;
    SymScalar b = other;
    MakeInertFunctional mark(index);
    a.ApplyFunctional(mark);
    b.ApplyFunctional(mark);
    SymScalar g = a.PolynomialGCD(b);
    if (IsOneOrZero(g)) {
        // No common factor (a zero divisor would only come from zero sums).
        gcd = SymScalar(1);
        return self;
    }
    SymScalar reduced_other = b.ExactPolyQuotient(g);
    SymScalar result = a.ExactPolyQuotient(g);
    Unmark(index, result, reduced_other, g);
    // Unwrapped terms may stand out of canonical order: normalise again.
    other = reduced_other->Evaluate();
    gcd = g->Evaluate();
    return result->Evaluate();
}

SymScalar SumRValue::RemoveEZGCD(SymScalar& other, SymScalar& gcd) {
    int32_t index = SymScalar::NextInertificationIndex();
    SymScalar self(this, CachedValue());
    SymScalar marked = self;
    MakeInertFunctional mark(index);
    marked.ApplyFunctional(mark);
    // The root is a sum, so it is never wrapped itself.
    auto* sum = As<SumRValue>(marked.GetRValue());

    SymScalarListIterator it(sum->m_operands);
    SymScalar* term = it.Head();
    SymScalar common = term ? *term : SymScalar(1);
    for (term = it.Next(); term && !common.IsOne(); term = it.Next()) common = ::GCD(common, *term);

    SymScalar raw = self;
    if (IsOneOrZero(common)) {
        gcd = common;
    } else {
        SymScalar g;
        SymScalar divisor = common;
        other = other->RemoveGCD(divisor, g, true);
        gcd = g;
        if (!IsOneOrZero(g)) {
            SymScalarList quotients;
            SymScalarListIterator terms(sum->m_operands);
            for (SymScalar* t = terms.Head(); t; t = terms.Next()) quotients.add(t->ExactPolyQuotient(g));
            raw = SymScalar(new SumRValue(quotients));
        }
    }
    Unmark(index, raw, gcd, other);
    return raw->Evaluate();
}

// ---- common denominator ----

void SumRValue::PutOverCommonDenominator(SymScalar& numerator, SymScalar& denominator) {
    numerator = SymScalar(0);
    denominator = SymScalar(1);
    SymScalarListIterator it(m_operands);
    SymScalar* term = it.Head();
    if (!term) return;
    (*term)->RationalSimplify()->ExtractNumeratorDenominator(numerator, denominator, false);
    for (term = it.Next(); term; term = it.Next()) {
        SymScalar n;
        SymScalar d;
        (*term)->RationalSimplify()->ExtractNumeratorDenominator(n, d, false);
        // den = den' g and d = d' g.
        SymScalar g(1);
        SymScalar reduced = denominator;
        if (!denominator.IsOne() && !d.IsOne()) reduced = denominator->RemoveGCD(d, g, false);
        numerator = numerator * d + reduced * n;
        numerator = numerator.ExpandTop();
        denominator = (reduced * d * g)->Evaluate();
    }
}

SymScalar SumRValue::PutOverCommonDenominator() {
    SymScalar numerator;
    SymScalar denominator;
    PutOverCommonDenominator(numerator, denominator);
    numerator = numerator->EvaluateNode();
    denominator = denominator->EvaluateNode();
    if (numerator.type() == rv_product) numerator = numerator->RationalSimplify();
    if (denominator.type() == rv_product) denominator = denominator->RationalSimplify();
    return numerator / denominator;
}

void SumRValue::ExtractNumeratorDenominator(SymScalar& numerator, SymScalar& denominator, bool flag) {
    if (flag) {
        PutOverCommonDenominator(numerator, denominator);
        return;
    }
    numerator = SymScalar(this, CachedValue());
    denominator = SymScalar(1);
}

SymScalar SumRValue::RationalSimplify() { return PutOverCommonDenominator()->EvaluateNode(); }

// ---- integer coefficients and root terms ----

void SumRValue::VisitIntegerCoefficients(IntegerVisitor& visitor) {
    SymScalarListIterator it(m_operands);
    for (SymScalar* term = it.Head(); term; term = it.Next()) {
        bool replacing = visitor.HaveReplacement();
        if (replacing) MakePrivateForVisit(*term);
        (*term)->VisitIntegerCoefficients(visitor);
        // The handle caches the term's value: read it again after a change.
        if (replacing) *term = SymScalar(term->GetRValue());
    }
    if (visitor.HaveReplacement()) SetCachedValue(AsSCReal());
}

void SumRValue::SplitTermsSqrtT(SymScalar& with, SymScalar& without, SymScalar const& t) const {
    with = SymScalar(0);
    without = SymScalar(0);
    SymScalarListIterator it(m_operands);
    for (SymScalar* term = it.Head(); term; term = it.Next()) {
        int code = term->type();
        bool root = (code == rv_power && (*term)->IsSqrt()) || code == rv_fabs ||
                    (code == rv_product && As<ProductRValue>(term->GetRValue())->ContainsTermsSqrtT(t));
        if (root && term->Contains(t)) with += *term;
        else without += *term;
    }
    with = with->Evaluate();
    without = without->Evaluate();
}

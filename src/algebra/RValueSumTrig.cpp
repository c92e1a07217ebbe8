// Sums as angles (quarter turns, expansion) and the trigonometric and
// exponential combination of their terms.

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueLeaves.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarFunctional.h"
#include "algebra/SymScalarFunctionalTrig.h"
#include "algebra/TrigExpansion.h"

namespace {

// An integer multiple n of an angle with 2 <= |n| <= 6 expands into
// polynomials of degree |n| in its sine and cosine, so it weighs as |n|
// terms; any other term weighs 1.
int AngleTermWeight(SymScalar const& term) {
    if (term.type() != rv_product) return 1;
    SymScalar last = term->Last();
    if (last.type() != rv_integer || !last->IsShort()) return 1;
    int n = As<RVInteger>(last.GetRValue())->Value().AsShort();
    if (n < 0) n = -n;
    return n >= 2 && n <= 6 ? n : 1;
}

// The weighed number of terms of a sum with nested sums counted through,
// stopping once it passes limit.
int CountAngleTerms(SymScalarList const& terms, int limit) {
    int count = 0;
    SymScalarListIterator it(terms);
    for (SymScalar* term = it.Head(); term && count <= limit; term = it.Next()) {
        if (term->type() == rv_sum)
            count += CountAngleTerms(As<SumRValue>(term->GetRValue())->Operands(), limit - count);
        else count += AngleTermWeight(*term);
    }
    return count;
}

// A new sum of the terms, each rewritten by a fresh functional, evaluated.
// The receiving sum keeps its own terms.
template <class Functional>
SymScalar CombineEachTerm(SymScalarList const& terms) {
    SymScalarList combined;
    SymScalarListIterator it(terms);
    for (SymScalar* term = it.Head(); term; term = it.Next()) {
        AlgebraCancel::Check();
        SymScalar t(*term);
        Functional functional;
        functional.ApplyRecursive(t);
        combined.add(t);
    }
    return SymScalar(new SumRValue(combined))->Evaluate();
}

} // namespace

SymScalar SumRValue::TrigExpand(TrigExpander& expander) {
    int n = Length();
    if (n == 0) return expander.ApplyToAngle(SymScalar(0));
    if (n == 1) return First()->TrigExpand(expander);
    if (CountAngleTerms(m_operands, kMaxTrigExpansionAngleTerms) > kMaxTrigExpansionAngleTerms)
        return expander.ApplyToAngle(SymScalar(this));
    SymScalar last = Last();
    return expander.ApplyToAngleSum(CoefficientOfLast(), last);
}

SymScalar SumRValue::TrigCombine() { return CombineEachTerm<TrigCombineFunctional>(m_operands); }

SymScalar SumRValue::ExpCombine() { return CombineEachTerm<ExpCombineFunctional>(m_operands); }

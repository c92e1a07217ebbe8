// Adding one term to a sum in normal form: the term is placed by halving
// among the sum's terms and the new node is built from the copied handles,
// as the full normal form would build it, without evaluating, sorting or
// scanning the sum's terms again. Terms that merge take the general steps
// from the ordered node on.

#include <bit>
#include <cstdint>
#include <memory>
#include <utility>

#include "algebra/NormalMark.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalarList.h"

SCReal SumRValue::AsSCReal() const {
    SCReal value(0);
    SymScalarListIterator it(m_operands);
    for (SymScalar* term = it.Head(); term; term = it.Next()) value = value + term->RealValue();
    return value;
}

bool SumRValue::EvaluateSplice(SymScalar& result) {
    if (!m_spliced) return false;
    RValue* spliced = m_spliced->GetRValue();
    if (spliced->Kind() != rv_sum || spliced->NormalMark() == 0) return false;
    SymScalarList const& terms = As<SumRValue>(spliced)->m_operands;
    int n = terms.Count();
    if (Length() != n + 1) return false;
    SymScalar const& stored = *m_operands.Item(0);
    SymScalar term = stored->Evaluate();
    RValue* node = term.GetRValue();
    if (node->Kind() == rv_sum || node->Kind() == rv_error || node->IsNumericType() || node->IsVector()) return false;
    // The stable sort puts the term after the terms that come before it. The
    // marked sum's order is confirmed with its mark below.
    CanonicalComparison canonical;
    int low = 0;
    int high = n;
    while (low < high) {
        int middle = low + (high - low) / 2;
        if (terms.Item(middle)->Compare(term, canonical) == 2) low = middle + 1;
        else high = middle;
    }
    // Numbers stand first; a term sorted before the number is folded the
    // general way.
    if (low == 0 && (*terms.Item(0))->IsNumericType()) return false;
    NumberTimesExpressionDecomposer decomposer;
    bool alike = (low > 0 && decomposer.CanCombineTerms(*terms.Item(low - 1), term)) ||
                 (low < n && decomposer.CanCombineTerms(term, *terms.Item(low)));
    // One walk: each stored handle checked against the marked sum's term,
    // for its value and mark, and copied, and the terms' values added in the
    // new order, as AsSCReal adds them.
    auto sum = std::make_unique<SumRValue>();
    SymScalarList& out = sum->m_operands;
    out.Reserve(n + 1);
    MarkInsertionWalk walk(spliced);
    SCReal value(0);
    SymScalar const* held = m_operands.Item(1);
    SymScalar const* old_terms = terms.Item(0);
    if (!walk.HeldTerms(held, old_terms, low, out, value)) return false;
    walk.Added(node);
    value = value + term.RealValue();
    out.add(term);
    if (!walk.HeldTerms(held + low, old_terms + low, n - low, out, value)) return false;
    if (!walk.OldMarkMatches()) return false;
    if (alike) {
        // Merging like terms: the normal form from the ordered operands on.
        SymScalar ordered(std::move(sum), value);
        result = As<SumRValue>(ordered.GetRValue())->EvaluateOrderedNode();
        return true;
    }
    if (low == 0 && term.GetRValue() == stored.GetRValue() && !stored.HasOwnRange() &&
        SameValueBits(term.RealValue(), stored.RealValue())) {
        // Already in order: the general path keeps this very node.
        walk.MarkBuilt(this);
        result = SymScalar(this, value);
        return true;
    }
    walk.MarkBuilt(sum.get());
    result = SymScalar(std::move(sum), value);
    return true;
}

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
#include "algebra/SymScalarList.h"

namespace {
bool SameBits(SCPrimitiveReal const& a, SCPrimitiveReal const& b) {
    return a.Kind() == b.Kind() && std::bit_cast<uint64_t>(a.Value()) == std::bit_cast<uint64_t>(b.Value());
}

bool SameValue(SCReal const& a, SCReal const& b) {
    return SameBits(a.Value(), b.Value()) && SameBits(a.FirstDerivative(), b.FirstDerivative()) &&
           SameBits(a.SecondDerivative(), b.SecondDerivative());
}

// The handle is what its evaluation gives back: the same node with the same
// value and no range of its own, so that the general path keeps it. Only
// for the terms of a marked sum: integers, plain variables, marked products
// (which evaluate to themselves) and powers of a variable.
bool EvaluatesToItself(SymScalar const& handle) {
    RValue const* node = handle.GetRValue();
    if (handle.HasOwnRange() || !SameValue(node->AsSCReal(), handle.RealValue())) return false;
    if (node->type() != rv_power) return true;
    // A power is rebuilt when its base or exponent is.
    auto const* power = As<PowerRValue>(node);
    return EvaluatesToItself(power->Operand(0)) && EvaluatesToItself(power->Operand(1));
}
} // namespace

SCReal SumRValue::AsSCReal() const {
    SCReal value(0);
    SymScalarListIterator it(m_operands);
    for (SymScalar* term = it.Head(); term; term = it.Next()) value = value + term->RealValue();
    return value;
}

bool SumRValue::EvaluateSplice(SymScalar& result) {
    if (!m_spliced) return false;
    RValue* spliced = m_spliced->GetRValue();
    if (spliced->type() != rv_sum || !IsMarkedNormal(spliced)) return false;
    SymScalarList const& terms = As<SumRValue>(spliced)->m_operands;
    int n = terms.Count();
    if (Length() != n + 1) return false;
    // The stored handles after the first are the marked sum's terms.
    for (int i = 0; i < n; ++i) {
        SymScalar const& held = *m_operands.Item(i + 1);
        if (held.GetRValue() != terms.Item(i)->GetRValue() || !EvaluatesToItself(held)) return false;
    }
    SymScalar const& stored = *m_operands.Item(0);
    SymScalar term = stored->Evaluate();
    RValue* node = term.GetRValue();
    if (node->type() == rv_sum || node->type() == rv_error || node->IsNumericType() || node->IsVector()) return false;
    // The stable sort puts the term after the terms that come before it.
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
    // The stored terms, 0 to n - 1.
    auto mine = [this](int i) -> SymScalar& { return *m_operands.Item(i + 1); };
    NumberTimesExpressionDecomposer decomposer;
    bool alike = (low > 0 && decomposer.CanCombineTerms(mine(low - 1), term)) ||
                 (low < n && decomposer.CanCombineTerms(term, mine(low)));
    if (low == 0 && !alike && term.GetRValue() == stored.GetRValue() && !stored.HasOwnRange() &&
        SameValue(term.RealValue(), stored.RealValue())) {
        // Already in order: the general path keeps this very node.
        m_spliced.reset();
        MarkCheckedNode(this);
        result = SymScalar(this);
        return true;
    }
    auto sum = std::make_unique<SumRValue>();
    SymScalarList& out = sum->m_operands;
    out.Reserve(n + 1);
    for (int i = 0; i < low; ++i) out.add(mine(i));
    out.add(term);
    for (int i = low; i < n; ++i) out.add(mine(i));
    if (alike) {
        // Merging like terms: the normal form from the ordered operands on.
        SymScalar ordered(std::move(sum));
        result = As<SumRValue>(ordered.GetRValue())->EvaluateOrderedNode();
        return true;
    }
    MarkCheckedNode(sum.get());
    result = SymScalar(std::move(sum));
    return true;
}

// The sum node as a node and its driver: the numeric value, the derivative,
// term-by-term sums of short ranges, the definite sum from an indefinite one,
// and distribution over a summand that is a sum.

#include "algebra/RValueUnevaluatedSum.h"

#include <cmath>
#include <cstdint>

#include "algebra/RValueIntegral.h"
#include "algebra/RValueLeaves.h"
#include "algebra/SymScalarList.h"

namespace {

SymScalar SumNode(SymScalar const& f, SymScalar const& k, SymScalar const& l, SymScalar const& u) {
    return SymScalar(new UnevaluatedSumRValue(f, k, l, u));
}

SymScalar DoSumOf(SymScalar const& node) { return As<UnevaluatedSumRValue>(node.GetRValue())->DoSum(); }

} // namespace

bool UnevaluatedSumRValue::HasIndex(SymScalar const& e) const {
    SymScalar walked = e;
    return walked.Contains(m_operand[1], true);
}

// ==== term by term, definite, distributed ====

SymScalar UnevaluatedSumRValue::DoSum(int n) {
    SymScalar f = m_operand[0], k = m_operand[1];
    SymScalar total(0);
    SymScalar at = m_operand[2];
    for (int i = 0; i < n; ++i) {
        total = total + f.EvaluateAt(k, at, true);
        at = at + SymScalar(1);
    }
    return total->Evaluate();
}

SymScalar UnevaluatedSumRValue::DefiniteSum(SymScalar const& F) {
    SymScalar antidifference = F, k = m_operand[1];
    SymScalar lower = m_operand[2];
    SymScalar past_upper = m_operand[3] + SymScalar(1);
    SymScalar A = antidifference.EvaluateAt(k, lower, true);
    SymScalar B = antidifference.EvaluateAt(k, past_upper, true);
    return (B - A)->Evaluate();
}

SymScalar UnevaluatedSumRValue::DistributeSum() {
    SymScalar const& f = m_operand[0];
    if (f.type() != rv_sum) return SymScalar(this);
    SymScalar total(0);
    SymScalarListIterator it(As<NaryRValue>(f.GetRValue())->Operands());
    for (SymScalar* term = it.Head(); term; term = it.Next())
        total = total + DoSumOf(SumNode(*term, m_operand[1], m_operand[2], m_operand[3]));
    return total->EvaluateNode();
}

// ==== the node ====

SCReal UnevaluatedSumRValue::EvaluateNodeReal(SCReal const&, SCReal const&, SCReal const& lower,
                                              SCReal const& upper) const {
    if (lower.IsIndeterminate() || upper.IsIndeterminate()) return SCReal(nt_indeterminate);
    SCReal limit = upper + SCReal(1e-12);
    if (!(lower <= limit)) return SCReal(0);
    // Counted before adding: an infinite limit, or one so far away that the
    // loop would run for ever or step by less than 1, has no value here.
    if (!lower.IsFinite() || !limit.IsFinite()) return SCReal(nt_indeterminate);
    double count = std::floor(limit.AsDouble() - lower.AsDouble()) + 1;
    if (!(count <= static_cast<double>(kMaxNumericTerms))) return SCReal(nt_indeterminate);
    RValue const& summand = *m_operand[0].GetRValue();
    SCReal total(0);
    SCReal at = lower;
    for (auto i = static_cast<int64_t>(count); i > 0; --i) {
        total = total + summand.EvaluateAtReal(m_operand[1], at);
        at = at + SCReal(1);
    }
    return total;
}

SymScalar UnevaluatedSumRValue::Derivative(SymScalar& x) {
    if (DependsOnMark() == rv_depends_no) return SymScalar(0);
    return SumNode(m_operand[0]->Derivative(x), m_operand[1], m_operand[2], m_operand[3]);
}

bool UnevaluatedSumRValue::CanExpand() const { return m_operand[0].type() == rv_sum; }

bool UnevaluatedSumRValue::IsFullyExpanded() const { return IsExpandedOperand(m_operand[0]); }

/*
 * Supplies the shared behaviour of expression nodes that hold either one to four operands in an
 * array or any number in a list. Evaluation first asks SharedEvaluationScope for a known result,
 * then evaluates the operands, keeps the present node if every operand came back as the stored
 * handle, and otherwise builds a new node of the same kind before EvaluateNode produces the normal
 * form. Substitution, comparison, cloning and real evaluation recurse through the operands in
 * stored order. The nodes share two pieces of state with their callers: a cached real value and a
 * dependence mark. SetDependsOn has to set that mark for the same variable before EvaluateAt can
 * skip independent subtrees.
 */
#include "algebra/RValueBases.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <utility>

#include "algebra/AlgebraWork.h"
#include "algebra/NormalMark.h"
#include "algebra/RValueLeaves.h"
#include "algebra/RValueSorting.h"
#include "algebra/SharedEvaluation.h"
#include "algebra/SymScalarFunctionalBase.h"
#include "base/CEString.h"
#include "base/SCFile.h"

// ---- fixed-arity machinery ----

namespace {
// An evaluated operand that is the very handle the node holds: same node,
// same cached value, no range of its own on the stored handle. Keeping the
// stored handle then gives exactly what a rebuilt node would hold.
bool SameHandle(SymScalar const& evaluated, SymScalar const& stored) {
    if (evaluated.GetRValue() != stored.GetRValue() || stored.HasOwnRange()) return false;
    return SameValueBits(evaluated.RealValue(), stored.RealValue());
}
} // namespace

// The base part goes first, then the operands in index order, and Read takes them back in exactly
// that order. No operand count is written, since N is fixed by the type.
template <int N>
void FixedArityRValue<N>::Write(SCWriteFile& file) {
    RValue::Write(file);
    for (SymScalar& operand : m_operand) operand.Write(file);
}

template <int N>
void FixedArityRValue<N>::Read(SCReadFile& file) {
    RValue::Read(file);
    for (SymScalar& operand : m_operand) operand.Read(file);
}

// Works from the values the operand handles already carry and stores nothing. ComputeTempReal is
// the variant that brings the operands up to date first.
template <int N>
SCReal FixedArityRValue<N>::AsSCReal() const {
    SCReal values[N];
    for (int i = 0; i < N; ++i) values[i] = m_operand[i].RealValue();
    return EvaluateFromValues(values);
}

template <int N>
void FixedArityRValue<N>::ComputeTempReal() const {
    SCReal values[N];
    for (int i = 0; i < N; ++i) {
        RValue* node = m_operand[i].GetRValue();
        // Refresh has to come before CachedValue, or the new value of this node would be computed
        // from a stale operand. The value is read from the node itself, not from the handle that
        // refers to it.
        node->Refresh();
        values[i] = node->CachedValue();
    }
    SetCachedValue(EvaluateFromValues(values));
}

template <int N>
SymScalar FixedArityRValue<N>::EvaluateAt(SymScalar& x, SymScalar& value, bool into_intermediates) {
    // Only a definite "no" stops the substitution; an unknown mark takes the full walk, which
    // costs time but loses nothing. The mark must belong to this x: a "no" left from another
    // variable would return the node with x still in it.
    if (DependsOnMark() == rv_depends_no) return SymScalar(this);
    SymScalar substituted[N];
    for (int i = 0; i < N; ++i) substituted[i] = m_operand[i]->EvaluateAt(x, value, into_intermediates);
    return SymScalar(CreateFromOperands(substituted));
}

// Purely numeric counterpart of EvaluateAt: it builds no nodes and does not consult the dependence
// mark.
template <int N>
SCReal FixedArityRValue<N>::EvaluateAtReal(SymScalar const& x, SCReal value) const {
    SCReal values[N];
    for (int i = 0; i < N; ++i) values[i] = m_operand[i]->EvaluateAtReal(x, value);
    return EvaluateFromValues(values);
}

// Returns null with kept set when every operand evaluated to its stored handle, so callers test
// kept before they use the pointer. The loop does not stop at the first difference, because a
// rebuilt node needs all operands evaluated.
template <int N>
std::unique_ptr<RValue> FixedArityRValue<N>::EvaluateOperands(bool& kept) {
    // The slots stay empty until an operand's result is placed in them, so no default SymScalar is
    // constructed just to be overwritten.
    std::optional<SymScalar> evaluated[N];
    kept = true;
    for (int i = 0; i < N; ++i) {
        evaluated[i].emplace(m_operand[i]->Evaluate());
        kept = kept && SameHandle(*evaluated[i], m_operand[i]);
    }
    if (kept) return nullptr;
    // The index sequence expands to one initializer per operand, so for N = 3 the array is built
    // from three moved handles. After that the slots in evaluated hold moved-from values and must
    // not be read.
    auto build = [&]<std::size_t... I>(std::index_sequence<I...>) {
        SymScalar operands[N] = {std::move(*evaluated[I])...};
        return CreateFromOperands(operands);
    };
    return build(std::make_index_sequence<N>());
}

// No fixed-arity normal form changes its own node, so an unchanged node is
// evaluated in place.
template <int N>
SymScalar FixedArityRValue<N>::EvaluateChildren() {
    bool kept = false;
    std::unique_ptr<RValue> fresh = EvaluateOperands(kept);
    return kept ? SymScalar(this) : SymScalar(std::move(fresh));
}

template <int N>
SymScalar FixedArityRValue<N>::Evaluate() {
    // A node reached through several parents can reuse the result that Keep recorded for it; a
    // null pointer means it has to be evaluated now.
    if (SymScalar const* known = SharedEvaluationScope::Known(this)) return *known;
    SymScalar result = EvaluateOnce();
    SharedEvaluationScope::Keep(this, result);
    return result;
}

template <int N>
SymScalar FixedArityRValue<N>::EvaluateOnce() {
    bool kept = false;
    std::unique_ptr<RValue> fresh = EvaluateOperands(kept);
    if (kept) return EvaluateNode();
    // The handle takes over the new node from the unique_ptr and holds it while its EvaluateNode
    // runs.
    SymScalar children(std::move(fresh));
    return children->EvaluateNode();
}

template <int N>
void FixedArityRValue<N>::ApplyFunctionalToChildren(SymScalarFunctional* functional) {
    for (SymScalar& operand : m_operand) functional->ApplyRecursive(operand);
}

template <int N>
int FixedArityRValue<N>::CompareChildren(RValue const* other, SymScalarComparison const& comparison) const {
    // Same kind, hence the same arity.
    auto* same = As<FixedArityRValue<N>>(other);
    for (int i = 0; i < N; ++i) {
        // One shared node is equal to itself: not walking it again keeps a
        // tree of shared nodes linear to compare with itself.
        if (m_operand[i].GetRValue() == same->m_operand[i].GetRValue()) continue;
        // The first operand pair that differs decides, so the order of operands matters and later
        // pairs are not looked at.
        int answer = m_operand[i].Compare(same->m_operand[i], comparison);
        if (answer != 0) return answer;
    }
    return 0;
}

template <int N>
SymScalar* FixedArityRValue<N>::SecondPtr() {
    // The inner condition keeps the index inside the array for N = 1, where the expression is
    // still compiled although it is not evaluated. A one-operand node therefore gives its first
    // operand as its second.
    return N > 1 ? &m_operand[N > 1 ? 1 : 0] : FirstPtr();
}

template <int N>
SymScalar FixedArityRValue<N>::Clone() const {
    CloneScope scope(false);
    SymScalar copies[N];
    for (int i = 0; i < N; ++i) copies[i] = CloneOperand(m_operand[i], false);
    // The cached value is passed on with the copy, as the operands are copied without a change of
    // value. DeepClone follows the same steps with the flag set to true.
    return SymScalar(CreateFromOperands(copies), CachedValue());
}

template <int N>
SymScalar FixedArityRValue<N>::DeepClone() const {
    CloneScope scope(true);
    SymScalar copies[N];
    for (int i = 0; i < N; ++i) copies[i] = CloneOperand(m_operand[i], true);
    return SymScalar(CreateFromOperands(copies), CachedValue());
}

template <int N>
bool FixedArityRValue<N>::IsNumeric() const {
    for (SymScalar const& operand : m_operand)
        if (!operand->IsNumeric()) return false;
    return true;
}

template <int N>
void FixedArityRValue<N>::SetDependsOn(SymScalar& x) const {
    // A mark that is already set ends the walk, which keeps shared subtrees from being visited
    // again. Marks must be back at unknown before the question is asked for a different variable.
    if (DependsOnMark() != rv_depends_unknown) return;
    int mark = rv_depends_no;
    for (SymScalar const& operand : m_operand) {
        // The loop goes on after a dependent operand is found, because EvaluateAt later reads the
        // marks of the other operands too.
        operand->SetDependsOn(x);
        if (operand->DependsOnMark() == rv_depends_yes) mark = rv_depends_yes;
    }
    SetDependsOnMark(mark);
}

template <int N>
bool FixedArityRValue<N>::CheckArguments() const {
    for (SymScalar const& operand : m_operand)
        if (operand->IsVector()) return false;
    return true;
}

// The member bodies are defined in this source file, so these instantiations are what other
// sources link against. A node with a further arity needs its own line here.
template class FixedArityRValue<1>;
template class FixedArityRValue<2>;
template class FixedArityRValue<3>;
template class FixedArityRValue<4>;

// ---- one operand ----

UnaryRValue::UnaryRValue(SymScalar const& argument) : FixedArityRValue<1>(argument) {}

// Stricter than the fixed-arity check, as an operand that is an error node is refused along with
// vectors.
bool UnaryRValue::CheckArguments() const {
    RValue* argument = m_operand[0].GetRValue();
    return !argument->IsVector() && argument->type() != rv_error;
}

// Without a formula for the kind the value is indeterminate, not a number that could pass for a
// result.
SCReal UnaryRValue::EvaluateNodeReal(SCReal const&) const { return SCReal(nt_indeterminate); }

// ---- two to four operands ----

BinaryRValue::BinaryRValue(SymScalar const& first, SymScalar const& second) : FixedArityRValue<2>(first, second) {}

CEString BinaryRValue::MathMLTag() const { return CEString(); }
SCReal BinaryRValue::EvaluateNodeReal(SCReal const&, SCReal const&) const { return SCReal(nt_indeterminate); }

TernaryRValue::TernaryRValue(SymScalar const& first, SymScalar const& second, SymScalar const& third)
    : FixedArityRValue<3>(first, second, third) {}

CEString TernaryRValue::MathMLTag() const { return CEString(); }

SCReal TernaryRValue::EvaluateNodeReal(SCReal const&, SCReal const&, SCReal const&) const {
    return SCReal(nt_indeterminate);
}

QuaternaryRValue::QuaternaryRValue(SymScalar const& first, SymScalar const& second, SymScalar const& third,
                                   SymScalar const& fourth)
    : FixedArityRValue<4>(first, second, third, fourth) {}

CEString QuaternaryRValue::MathMLTag() const { return CEString(); }

SCReal QuaternaryRValue::EvaluateNodeReal(SCReal const&, SCReal const&, SCReal const&, SCReal const&) const {
    return SCReal(nt_indeterminate);
}

// ---- any number of operands ----

NaryRValue::NaryRValue(SymScalarList const& operands) : m_operands(operands) {}

void NaryRValue::Write(SCWriteFile& file) {
    RValue::Write(file);
    m_operands.Write(file);
}

void NaryRValue::Read(SCReadFile& file) {
    RValue::Read(file);
    m_operands.Read(file);
}

// An index out of range reads as 0 whatever the kind of node. In a product of 2 and x, Operand(2)
// is 0 and not 1, so code that multiplies by the answer has to check the length first.
SymScalar NaryRValue::Operand(int index) const {
    SymScalar const* operand = OperandPtr(index);
    return operand ? *operand : SymScalar(0);
}

// Points at the stored handle itself, so a caller can replace the operand through it. Valid
// indices run from 0 to Count() - 1; outside them the result is null.
SymScalar* NaryRValue::OperandPtr(int index) {
    if (index < 0 || index >= m_operands.Count()) return nullptr;
    return m_operands.Item(index);
}

SymScalar const* NaryRValue::OperandPtr(int index) const {
    if (index < 0 || index >= m_operands.Count()) return nullptr;
    return m_operands.Item(index);
}

SymScalar NaryRValue::EvaluateAt(SymScalar& x, SymScalar& value, bool into_intermediates) {
    if (DependsOnMark() == rv_depends_no) return SymScalar(this);
    SymScalarList substituted;
    SymScalarListIterator it(m_operands);
    for (SymScalar* operand = it.Head(); operand; operand = it.Next())
        substituted.add((*operand)->EvaluateAt(x, value, into_intermediates));
    return SymScalar(CreateSameType(substituted));
}

SCReal NaryRValue::EvaluateAtReal(SymScalar const& x, SCReal value) const {
    // The fold starts from the unit, which is also the answer for an empty list. With unit 0 and
    // addition, operands 2 and 3 give 0, then 2, then 5.
    SCReal result = UnitOperand()->AsSCReal();
    SymScalarListIterator it(m_operands);
    for (SymScalar* operand = it.Head(); operand; operand = it.Next())
        result = ApplyOperatorToReals(result, (*operand)->EvaluateAtReal(x, value));
    return result;
}

SymScalar NaryRValue::EvaluateOperands(bool& kept) {
    // A new node is made only from the first operand whose evaluated handle
    // differs; the operands before it are the stored handles.
    std::unique_ptr<NaryRValue> fresh;
    SymScalarListIterator it(m_operands);
    for (SymScalar* operand = it.Head(); operand; operand = it.Next()) {
        SymScalar evaluated = (*operand)->Evaluate();
        if (!fresh) {
            if (SameHandle(evaluated, *operand)) continue;
            fresh = CreateSameType(SymScalarList());
            SymScalarListIterator before(m_operands);
            // Both iterators walk the same list, so comparing element addresses stops exactly at
            // the current operand. If b is the first to change in a, b, c, this copies a, and the
            // outer loop then adds the evaluated b and c.
            for (SymScalar* kept_operand = before.Head(); kept_operand != operand; kept_operand = before.Next())
                fresh->m_operands.add(*kept_operand);
        }
        fresh->m_operands.add(evaluated);
    }
    kept = fresh == nullptr;
    // The null handle only accompanies kept and must not be evaluated.
    return kept ? SymScalar(nullptr) : SymScalar(std::move(fresh));
}

// Each operand is evaluated once, as EvaluateOperands does; the node it would
// build around two ordinary exact numbers (or the power of a quotient's
// divisor) is skipped, since the normal form of that node is the leaf the
// fold gives.
SymScalar NaryRValue::EvaluatePairOperands(bool& kept, bool& folded) {
    // Needs exactly two operands, which EvaluateOnce checks before the call. When folded comes
    // back true, kept has not been set here, so folded must be tested first.
    SymScalar const& stored_first = *m_operands.first();
    SymScalar const& stored_second = *m_operands.second();
    if (type() == rv_sum) {
        // A number plus a quotient of numbers as operator/ builds it: no leaf
        // for the quotient either.
        SymScalar sum = FoldExactSumOfQuotient(stored_first, stored_second);
        folded = sum.GetRValue() != nullptr;
        if (folded) return sum;
    }
    // Only the first operand is evaluated at this point. The quotient fold looks at the stored
    // second operand, so 3 * 4^-1 can become 3/4 without 4^-1 being evaluated on its own.
    SymScalar first = stored_first->Evaluate();
    if (type() == rv_product) {
        // A quotient of two numbers as operator/ builds it: no leaf for the power.
        SymScalar quotient = FoldExactQuotient(first, stored_second);
        folded = quotient.GetRValue() != nullptr;
        if (folded) return quotient;
    }
    SymScalar second = stored_second->Evaluate();
    SymScalar leaf = FoldExactPair(type(), first, second);
    folded = leaf.GetRValue() != nullptr;
    if (folded) return leaf;
    // Has to be determined before first is moved into the new node below, since SameHandle reads
    // it.
    const bool first_kept = SameHandle(first, stored_first);
    kept = first_kept && SameHandle(second, stored_second);
    if (kept) return SymScalar(nullptr);
    std::unique_ptr<NaryRValue> fresh = CreateSameType(SymScalarList());
    if (first_kept) {
        fresh->m_operands.add(stored_first);
    } else {
        fresh->m_operands.add(std::move(first));
    }
    fresh->m_operands.add(std::move(second));
    return SymScalar(std::move(fresh));
}

SymScalar NaryRValue::EvaluateChildren() {
    bool kept = false;
    SymScalar children = EvaluateOperands(kept);
    if (!kept) return children;
    // A normal form that may change its operand list gets a fresh node with the same operands, so
    // the stored node, which other expressions may share, stays as it is.
    if (NormalFormKeepsOperands()) return SymScalar(this);
    return SymScalar(CreateSameType(m_operands));
}

SymScalar NaryRValue::Evaluate() {
    if (SymScalar const* known = SharedEvaluationScope::Known(this)) return *known;
    SymScalar result = EvaluateOnce();
    SharedEvaluationScope::Keep(this, result);
    return result;
}

// The shortcuts run from cheapest to most general: a node marked as its own result, a splice, an
// ordered copy, and last the evaluation of the operands. Each one that succeeds returns a finished
// result, so nothing after it may be relied on to run.
SymScalar NaryRValue::EvaluateOnce() {
    SCReal current;
    if (EvaluatesToItselfMarked(this, current)) {
        assert(FlatAndInCanonicalOrder());
        // The handle receives the value the check delivered in current, not one computed again.
        return SymScalar(this, current);
    }
    if (m_spliced) {
        SymScalar spliced;
        bool done = EvaluateSplice(spliced);
        // Dropped either way: a result that is this node holds no chain of
        // earlier nodes.
        m_spliced.reset();
        if (done) return spliced;
    }
    SymScalar ordered(nullptr);
    if (EvaluateOrderedCopy(ordered)) return ordered;
    bool kept = false;
    bool folded = false;
    SymScalar children = Length() == 2 && (type() == rv_sum || type() == rv_product)
                             ? EvaluatePairOperands(kept, folded)
                             : EvaluateOperands(kept);
    // Must precede the test of kept, which is still false after a fold. The leaf is already in
    // normal form and needs no EvaluateNode.
    if (folded) return children;
    if (!kept) return children->EvaluateNode();
    // Already flat and in order: the normal form starts after the sort.
    if (NormalFormKeepsOperands()) return EvaluateOrderedNode();
    // EvaluateNode may rearrange the operands, so it works on a copy. The temporary handle keeps
    // that copy alive until the call has returned.
    return SymScalar(CreateSameType(m_operands))->EvaluateNode();
}

SymScalar NaryRValue::EvaluateOrderedNode() { return EvaluateNode(); }

// False sends EvaluateOnce on to the next step. A kind that answers true must have filled the
// handle, because it is returned without a further check.
bool NaryRValue::EvaluateSplice(SymScalar&) { return false; }

bool NaryRValue::EvaluateOrderedCopy(SymScalar&) { return false; }

// The cautious default: callers then copy the node before its normal form is computed.
bool NaryRValue::NormalFormKeepsOperands() const { return false; }

// An operand of the node's own kind means the node is not flat, as with a + (b + c), where the
// second operand is itself a sum.
bool NaryRValue::FlatAndInCanonicalOrder() const {
    int own = type();
    SymScalarListIterator it(m_operands);
    for (SymScalar* operand = it.Head(); operand; operand = it.Next())
        if (operand->type() == own) return false;
    return IsInCanonicalOrder();
}

void NaryRValue::ApplyFunctionalToChildren(SymScalarFunctional* functional) {
    SymScalarListIterator it(m_operands);
    for (SymScalar* operand = it.Head(); operand; operand = it.Next()) functional->ApplyRecursive(*operand);
}

int NaryRValue::CompareOperands(SymScalarListIterator& mine, SymScalarListIterator& theirs,
                                SymScalarComparison const& comparison) {
    SymScalar* a = mine.Head();
    SymScalar* b = theirs.Head();
    for (; a && b; a = mine.Next(), b = theirs.Next()) {
        if (a->GetRValue() == b->GetRValue()) continue;
        int answer = a->Compare(*b, comparison);
        if (answer != 0) return answer;
    }
    // When one list is a prefix of the other, the longer one decides: 1 if mine has operands left,
    // 2 if theirs has. Comparing a, b with a, b, c gives 2. The codes are not a signed difference,
    // so callers cannot test for a negative answer.
    if (a) return 1;
    if (b) return 2;
    return 0;
}

int NaryRValue::CompareChildren(RValue const* other, SymScalarComparison const& comparison) const {
    SymScalarListIterator mine(m_operands);
    SymScalarListIterator theirs(As<NaryRValue>(other)->m_operands);
    return CompareOperands(mine, theirs, comparison);
}

// Everything but the last operand, in the same kind of node: 2 * x * y gives 2 * x. With two
// operands the first is returned bare, not wrapped in a one-operand node, and with fewer the
// result is the unit.
SymScalar NaryRValue::CoefficientOfLast() const {
    int n = Length();
    if (n < 2) return UnitOperand();
    if (n == 2) return First();
    SymScalarList rest;
    SymScalarListIterator it(m_operands);
    int i = 0;
    for (SymScalar* operand = it.Head(); operand && i < n - 1; operand = it.Next(), ++i) rest.add(*operand);
    return SymScalar(CreateSameType(rest));
}

void NaryRValue::Sort(SymScalarComparison const& comparison) { SortOperandList(m_operands, comparison); }

SymScalar NaryRValue::Clone() const {
    CloneScope scope(false);
    SymScalarList copies;
    SymScalarListIterator it(m_operands);
    for (SymScalar* operand = it.Head(); operand; operand = it.Next()) copies.add(CloneOperand(*operand, false));
    return SymScalar(CreateSameType(copies), CachedValue());
}

SymScalar NaryRValue::DeepClone() const {
    CloneScope scope(true);
    SymScalarList copies;
    SymScalarListIterator it(m_operands);
    for (SymScalar* operand = it.Head(); operand; operand = it.Next()) copies.add(CloneOperand(*operand, true));
    return SymScalar(CreateSameType(copies), CachedValue());
}

bool NaryRValue::IsNumeric() const {
    SymScalarListIterator it(m_operands);
    for (SymScalar* operand = it.Head(); operand; operand = it.Next())
        if (!(*operand)->IsNumeric()) return false;
    return true;
}

void NaryRValue::SetDependsOn(SymScalar& x) const {
    if (DependsOnMark() != rv_depends_unknown) return;
    int mark = rv_depends_no;
    SymScalarListIterator it(m_operands);
    for (SymScalar* operand = it.Head(); operand; operand = it.Next()) {
        (*operand)->SetDependsOn(x);
        if ((*operand)->DependsOnMark() == rv_depends_yes) mark = rv_depends_yes;
    }
    SetDependsOnMark(mark);
}

// With this default any non-empty fold ends at 0, so a kind whose real value is folded has to
// supply its own operator.
SCReal NaryRValue::ApplyOperatorToReals(SCReal const&, SCReal const&) const { return SCReal(0); }
CEString NaryRValue::MathMLTag() const { return CEString(); }
bool NaryRValue::IsUnitOperand(SymScalar const&) const { return false; }
bool NaryRValue::IsZeroOperand(SymScalar const&) const { return false; }
bool NaryRValue::NumbersInFront() const { return true; }

// The parameter is the starting value, so an empty list returns it unchanged. The values come from
// the handles as they stand, without a refresh.
SCReal NaryRValue::FoldOperandValues(SCReal result) const {
    SymScalarListIterator it(m_operands);
    for (SymScalar* operand = it.Head(); operand; operand = it.Next())
        result = ApplyOperatorToReals(result, operand->RealValue());
    return result;
}

SCReal NaryRValue::FoldRefreshedOperands(SCReal result) const {
    SymScalarListIterator it(m_operands);
    for (SymScalar* operand = it.Head(); operand; operand = it.Next()) {
        RValue* node = operand->GetRValue();
        // As in ComputeTempReal, the node is refreshed before its cached value is read.
        node->Refresh();
        result = ApplyOperatorToReals(result, node->CachedValue());
        // Counts one unit of work per operand, so long lists weigh more than short ones.
        ++t_evaluation_work;
    }
    return result;
}

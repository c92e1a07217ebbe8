/*
 * Answers questions about expression graphs: how large one is, whether something occurs in it,
 * which variables and functions it uses, and which intermediate variable is cheapest to
 * substitute. Many of the functionals override ApplyRecursive to settle repeated arrivals at a
 * shared node, then leave the descent to their base class and do their own work in Apply or Test.
 * Counting walks store a node's total and add it again on later arrivals, while searches and
 * collectors skip a node already seen. Counts, results and memos stay in the functional object, so
 * an independent question needs a fresh one, as the two helpers below create.
 */
#include "algebra/SymScalarFunctionalQuery.h"

#include <algorithm>

#include "algebra/RValue.h"
#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymFunction.h"
#include "base/CEString.h"

namespace {

// Equality here is a canonical comparison yielding zero, so two separate nodes can be equal
// without being the same node.
bool Equal(SymScalar const& a, SymScalar const& b) {
    static CanonicalComparison const canonical;
    return a.Compare(b, canonical) == 0;
}

// Use count times size, saturated to int.
int Cost(int uses, int size) {
    // Widened before multiplying, so 70000 uses of size 70000 give 4900000000 in 64 bits and then
    // clamp to INT_MAX instead of overflowing int.
    int64_t product = static_cast<int64_t>(uses) * size;
    return product > INT_MAX ? INT_MAX : static_cast<int>(product);
}

} // namespace

int NodeCountOf(SymScalar const& expression) {
    NodeCountFunctional count;
    // The walk takes a non-const handle, so it runs on a local copy of the caller's handle.
    SymScalar walked(expression);
    count.ApplyRecursive(walked);
    return count.Count();
}

bool ExpressionContains(SymScalar const& expression, SymScalar const& target, bool recursive) {
    SymScalar walked(expression);
    if (recursive) {
        RecursiveContainsFunctional search(target);
        search.ApplyRecursive(walked);
        return search.m_result;
    }
    ContainsFunctional search(target);
    search.ApplyRecursive(walked);
    return search.m_result;
}

// ---- counts ----

void NodeCountFunctional::ApplyRecursive(SymScalar& handle) {
    // A stored total stands for the whole subtree. If s has 5 nodes, s + s costs 5 on the first
    // arrival, 5 from the memo on the second and 1 for the sum, 11 in all.
    int64_t known = 0;
    if (m_totals.Find(handle, known)) {
        m_count = AddCounts(m_count, known);
        return;
    }
    int64_t before = m_count;
    switch (handle.type()) {
    case rv_expression_with_assumptions: {
        SymScalar expression = handle->First();
        m_count = AddCounts(before, SubtreeCount(expression));
        break;
    }
    // Both alternatives are measured separately so that the smaller can be chosen. With 10 counted
    // before and alternatives of 7 and 4, the count becomes 14; the either-or node adds nothing
    // for itself.
    case rv_either_or: {
        SymScalar first = handle->First();
        SymScalar second = handle->Second();
        int64_t a = SubtreeCount(first);
        int64_t b = SubtreeCount(second);
        m_count = AddCounts(before, std::min(a, b));
        break;
    }
    default: RecurseFirstSymScalarFunctional::ApplyRecursive(handle); break;
    }
    // Each branch adds to the count held on entry, so the difference is this subtree's own total,
    // whatever was counted earlier.
    m_totals.Record(handle, m_count - before);
}

// Counts from zero and then restores the running count, so the caller decides how much of the
// total to add. The memo is still filled during this walk.
int64_t NodeCountFunctional::SubtreeCount(SymScalar& handle) {
    int64_t before = m_count;
    m_count = 0;
    ApplyRecursive(handle);
    int64_t total = m_count;
    m_count = before;
    return total;
}

void NodeCountFunctional::Apply(SymScalar& handle) { m_count = AddCounts(m_count, Weight(handle)); }

int NodeCountFunctional::Weight(SymScalar&) { return 1; }

int ComputeComplexityFunctional::Weight(SymScalar& handle) {
    // A negation, stored as a product ending in -1, costs nothing.
    if (handle.type() == rv_product && (*handle->LastPtr())->IsMinusOne()) return 0;
    return 1;
}

void CountTrigsFunctional::Apply(SymScalar& handle) {
    int code = handle.type();
    if (code == rv_sin || code == rv_cos) ++m_count;
}

void CountExpsFunctional::Apply(SymScalar& handle) {
    if (handle.type() == rv_exp) ++m_count;
}

void RecursiveCountTrigsFunctional::ApplyRecursive(SymScalar& handle) {
    int64_t known = 0;
    if (m_totals.Find(handle, known)) {
        m_count = AddCounts(m_count, known);
        return;
    }
    int64_t before = m_count;
    RecurseFirstSymScalarFunctional::ApplyRecursive(handle);
    // A total of zero is recorded too, so a shared subtree without matches is not walked again.
    m_totals.Record(handle, m_count - before);
}

void RecursiveCountTrigsFunctional::Apply(SymScalar& handle) {
    if (Counts(handle)) m_count = AddCounts(m_count, 1);
}

// The only part that differs between counting trigonometric and exponential nodes; the walk and
// its memo are inherited.
bool RecursiveCountTrigsFunctional::Counts(SymScalar& handle) {
    int code = handle.type();
    return code == rv_sin || code == rv_cos;
}

bool RecursiveCountExpsFunctional::Counts(SymScalar& handle) { return handle.type() == rv_exp; }

// ---- searches ----

void ContainsFunctional::ApplyRecursive(SymScalar& handle) {
    // Stops the search once a match is found. Skipping a seen node loses nothing, because a match
    // in it would already have set the result.
    if (m_result || !m_memo.FirstArrival(handle)) return;
    OrSymScalarFunctional::ApplyRecursive(handle);
}

bool ContainsFunctional::Test(SymScalar& handle) { return Equal(handle, m_target); }

bool RecursiveContainsFunctional::Test(SymScalar& handle) { return Equal(handle, m_target); }

void PolyContainsFunctional::ApplyRecursive(SymScalar& handle) {
    if (m_result || !m_memo.FirstArrival(handle)) return;
    PolyOrSymScalarFunctional::ApplyRecursive(handle);
}

bool PolyContainsFunctional::Test(SymScalar& handle) { return Equal(handle, m_target); }

void ContainsTypeFunctional::ApplyRecursive(SymScalar& handle) {
    if (m_result || !m_memo.FirstArrival(handle)) return;
    OrSymScalarFunctional::ApplyRecursive(handle);
}

bool ContainsTypeFunctional::Test(SymScalar& handle) { return handle.type() == m_code; }

void PolyContainsTypeFunctional::ApplyRecursive(SymScalar& handle) {
    if (m_result || !m_memo.FirstArrival(handle)) return;
    PolyOrSymScalarFunctional::ApplyRecursive(handle);
}

bool PolyContainsTypeFunctional::Test(SymScalar& handle) { return handle.type() == m_code; }

// ---- variable lists ----

void VarListFunctional::ApplyRecursive(SymScalar& handle) {
    if (!m_memo.FirstArrival(handle)) return;
    RecurseFirstSymScalarFunctional::ApplyRecursive(handle);
}

void VarListFunctional::Apply(SymScalar& handle) {
    if (handle->IsVariable()) m_set->add(handle);
}

void VarListContainingFunctional::Apply(SymScalar& handle) {
    if (handle->IsVariable() && ExpressionContains(handle, m_target)) m_set->add(handle);
}

void VarListExceptFunctional::Apply(SymScalar& handle) {
    if (handle->IsVariable() && !Equal(handle, m_excluded)) m_set->add(handle);
    // The function receives the set directly, so the exclusion test above is not applied to the
    // variables it adds.
    if (handle.type() == rv_function_application)
        As<FunctionApplication>(handle.GetRValue())->Function()->VarList(m_set);
}

void PolyVarListFunctional::ApplyRecursive(SymScalar& handle) {
    if (!m_memo.FirstArrival(handle)) return;
    PolyRecurseFirstSymScalarFunctional::ApplyRecursive(handle);
}

// In x*sin(y) + 3, the sum, the product and the number are not atoms, while x and sin(y) are.
bool PolyVarListFunctional::IsAtom(SymScalar& handle) {
    return !handle->IsPolynomialOperator() && !handle->IsNumericType();
}

void PolyVarListFunctional::Apply(SymScalar& handle) {
    if (IsAtom(handle)) m_set->add(handle);
}

void PolyVarListContainingFunctional::Apply(SymScalar& handle) {
    if (IsAtom(handle) && ExpressionContains(handle, m_target)) m_set->add(handle);
}

void DeepVarListFunctional::Apply(SymScalar& handle) {
    int code = handle.type();
    bool candidate =
        code == rv_variable || code == rv_string_dimension_variable || (m_every_kind && handle->IsVariable());
    if (candidate && !m_list->contains(handle)) m_list->add(handle);
}

void DeepVarListContainingFunctional::Apply(SymScalar& handle) {
    if (!handle->IsVariable() || m_list->contains(handle)) return;
    if (ExpressionContains(handle, m_target)) {
        m_list->add(handle);
        return;
    }
    // Elements already in the caller's list act as further targets, and so do those added during
    // the walk, so the result depends on the order in which variables are reached.
    SymScalarListIterator it(*m_list);
    for (SymScalar* listed = it.Head(); listed; listed = it.Next()) {
        if (ExpressionContains(handle, *listed)) {
            // Returning straight after the add means the iterator is not advanced over a list that
            // has just grown.
            m_list->add(handle);
            return;
        }
    }
}

void IntermediateVarListFunctional::ApplyRecursive(SymScalar& handle) {
    if (!m_memo.FirstArrival(handle)) return;
    RecurseLastSymScalarFunctional::ApplyRecursive(handle);
}

void IntermediateVarListFunctional::Apply(SymScalar& handle) {
    if (handle.type() == rv_intermediate_variable && !m_list->contains(handle)) m_list->add(handle);
}

void IntermediateVarListNoDupsFunctional::ApplyRecursive(SymScalar& handle) {
    // Intermediate variables are entered once by the policy itself.
    if (handle.type() != rv_intermediate_variable && !m_memo.FirstArrival(handle)) return;
    OnceIntoEachIVRecurseFirstSymScalarFunctional::ApplyRecursive(handle);
}

void IntermediateVarListNoDupsFunctional::Apply(SymScalar& handle) {
    if (handle.type() == rv_intermediate_variable && !m_list->contains_identical_entity(handle)) m_list->add(handle);
}

void FunctionNameListFunctional::ApplyRecursive(SymScalar& handle) {
    if (!m_memo.FirstArrival(handle)) return;
    RecurseFirstSymScalarFunctional::ApplyRecursive(handle);
}

void FunctionNameListFunctional::Apply(SymScalar& handle) {
    if (handle.type() != rv_function_application) return;
    SymFunction const& function = As<FunctionApplication>(handle.GetRValue())->Function();
    if (function.type() != sym_function_generic) return;
    CEString name = function->Name().AsString();
    // The list takes a pointer, so it is given a heap copy that outlives the local name.
    if (!m_names->contains(name)) m_names->Append(new CEString(name));
}

// ---- use counts ----

void IVUseCountFunctional::Apply(SymScalar& handle) {
    if (handle.type() == rv_intermediate_variable) m_uses.add(handle);
}

// Repeat arrivals are counted like the first: a variable reached three times gets one use from
// Apply and two from here.
void IVUseCountFunctional::VisitedAgain(SymScalar& handle) { Apply(handle); }

// With one variable used 3 times at size 5 and another used 10 times at size 2, the costs are 15
// and 20, so the first is cheapest and the second smallest. When there are no entries, the output
// arguments are left untouched.
bool IVUseCountFunctional::BestSubstitutionCandidate(SymScalar& cheapest, int& cost, SymScalar& smallest, int& size) {
    SymScalar entry;
    int uses = 0;
    if (!m_uses.head(entry, uses)) return false;
    auto definition_size = [](SymScalar const& iv) {
        return NodeCountOf(As<RVIntermediateVariable>(iv.GetRValue())->Definition());
    };
    cheapest = entry;
    smallest = entry;
    size = definition_size(entry);
    cost = Cost(uses, size);
    // The first pass compares the head entry with itself, which changes nothing because both tests
    // are strict; the same strictness keeps the earlier entry on ties.
    for (bool more = true; more; more = m_uses.next(entry, uses)) {
        int n = definition_size(entry);
        int c = Cost(uses, n);
        if (c < cost) {
            cheapest = entry;
            cost = c;
        }
        if (n < size) {
            smallest = entry;
            size = n;
        }
    }
    return true;
}

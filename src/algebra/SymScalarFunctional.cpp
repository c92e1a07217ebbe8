/*
 * Runs the walks over expression graphs and sets the limits that can stop them. A policy's
 * ApplyRecursive orders its Apply and WalkChildren, which asks the node to hand its operands back
 * to the functional. WalkChildren calls AlgebraCancel::Check first, so a walk may end by exception
 * wherever it enters a node. The work limits are thread-local marks on one growing counter; scope
 * objects move them and put the outer mark back on destruction, so these objects must be destroyed
 * in reverse order.
 */
#include "algebra/SymScalarFunctional.h"

#include <algorithm>
#include <limits>

#include "algebra/AlgebraWork.h"
#include "algebra/ExpressionMorpher.h"
#include "algebra/RValue.h"
#include "algebra/RValueAllocation.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalar.h"

namespace {

// Null means either another kind of node or a functional that stays out of definitions. The
// pointer owns nothing, so callers hold a copy of the handle while they use it.
RVIntermediateVariable* EnteredIV(SymScalar const& handle, SymScalarFunctional* functional) {
    RValue* node = handle.GetRValue();
    if (node->type() != rv_intermediate_variable || !functional->RecurseIntoIntermediateVariables()) return nullptr;
    return As<RVIntermediateVariable>(node);
}

} // namespace

void WalkChildren(SymScalar& handle, SymScalarFunctional* functional) {
    AlgebraCancel::Check();
    // Keeps the node alive while its children are rewritten.
    SymScalar keep(handle);
    keep->ApplyFunctionalToChildren(functional);
}

// ---- recurse first ----

bool RecurseFirstSymScalarFunctional::KeepRecursing(SymScalar&) { return true; }

void RecurseFirstSymScalarFunctional::ApplyRecursive(SymScalar& handle) {
    if (!KeepRecursing(handle)) return;
    WalkPostOrder(handle);
}

void RecurseFirstSymScalarFunctional::WalkPostOrder(SymScalar& handle) {
    WalkChildren(handle, this);
    if (RVIntermediateVariable* iv = EnteredIV(handle, this)) {
        SymScalar keep(handle);
        // The walk may replace the node in this local handle, which the variable would not notice;
        // hence the write-back below.
        SymScalar definition = iv->Definition();
        ApplyRecursive(definition);
        iv->SetDefinition(definition);
        if (RecurseIntoIntermediateVariableNames()) {
            SymScalar name = iv->NameVariable();
            ApplyRecursive(name);
            iv->SetNameVariable(name);
        }
    }
    // Runs last, so the action sees operands and definition already rewritten.
    Apply(handle);
}

// ---- conservative ----

ConservativeRecurseFirstSymScalarFunctional::ConservativeRecurseFirstSymScalarFunctional() {
    // Advancing the shared counter makes the marks of earlier passes stale without a walk to clear
    // them. Construct no second functional of this kind while the first is still walking.
    ++RValue::m_current_evaluation;
}

void ConservativeRecurseFirstSymScalarFunctional::ApplyRecursive(SymScalar& handle) {
    RValue* node = handle.GetRValue();
    if (node->IsCurrent()) {
        VisitedAgain(handle);
        return;
    }
    // Marked before its operands are walked, so an arrival from below ends in VisitedAgain instead
    // of recursing.
    node->MarkCurrent();
    RecurseFirstSymScalarFunctional::ApplyRecursive(handle);
}

void ConservativeRecurseFirstSymScalarFunctional::VisitedAgain(SymScalar&) {}

// ---- once into each intermediate variable ----

void OnceIntoEachIVRecurseFirstSymScalarFunctional::ApplyRecursive(SymScalar& handle) {
    RValue* node = handle.GetRValue();
    if (node->type() != rv_intermediate_variable) {
        RecurseFirstSymScalarFunctional::ApplyRecursive(handle);
        return;
    }
    if (m_visited.contains(node)) {
        ApplyToOldIV(handle);
        return;
    }
    RecurseFirstSymScalarFunctional::ApplyRecursive(handle);
    // The handle is read after the walk: if Apply replaced the variable, its replacement is what
    // gets recorded.
    m_visited_list.add(handle);
    m_visited.insert(handle.GetRValue());
}

void OnceIntoEachIVRecurseFirstSymScalarFunctional::ApplyToOldIV(SymScalar&) {}

// ---- recurse last ----

void RecurseLastSymScalarFunctional::ApplyRecursive(SymScalar& handle) {
    Apply(handle);
    WalkChildren(handle, this);
    if (RVIntermediateVariable* iv = EnteredIV(handle, this)) {
        SymScalar keep(handle);
        SymScalar definition = iv->Definition();
        ApplyRecursive(definition);
        SymScalar name = iv->NameVariable();
        ApplyRecursive(name);
    }
}

// ---- polynomial policies ----

void PolyRecurseFirstSymScalarFunctional::ApplyRecursive(SymScalar& handle) {
    if (handle->IsPolynomialOperator()) WalkChildren(handle, this);
    Apply(handle);
}

void PolyRecurseLastSymScalarFunctional::ApplyRecursive(SymScalar& handle) {
    Apply(handle);
    // Asked after Apply, so the node it left decides: a leaf turned into a sum is entered, a sum
    // turned into a leaf is not.
    if (handle->IsPolynomialOperator()) WalkChildren(handle, this);
}

void NonPolyRecurseFirstSymScalarFunctional::ApplyRecursive(SymScalar& handle) {
    WalkChildren(handle, this);
    if (!handle->IsPolynomialOperator()) {
        // The first walk only descends; this second one calls the wrapped Apply on each operand
        // without descending. In x^(1/2) + y the operands of the power get Apply, while y and the
        // power itself, being operands of a sum, do not.
        NonRecursiveHelperFunctional helper(this);
        WalkChildren(handle, &helper);
    }
}

void NonRecursiveHelperFunctional::Apply(SymScalar& handle) { m_wrapped->Apply(handle); }

// ---- searches ----

void OrSymScalarFunctional::ApplyRecursive(SymScalar& handle) {
    // The parent goes on handing over the remaining siblings after a hit; this turns those calls
    // into immediate returns. The flag is not reset here, so a new search needs a fresh
    // functional.
    if (m_result) return;
    Apply(handle);
    if (!m_result) WalkChildren(handle, this);
}

void OrSymScalarFunctional::Apply(SymScalar& handle) { m_result = m_result || Test(handle); }

void PolyOrSymScalarFunctional::ApplyRecursive(SymScalar& handle) {
    if (m_result) return;
    Apply(handle);
    if (!m_result && handle->IsPolynomialOperator()) WalkChildren(handle, this);
}

void PolyOrSymScalarFunctional::Apply(SymScalar& handle) { m_result = m_result || Test(handle); }

void AndSymScalarFunctional::ApplyRecursive(SymScalar& handle) {
    if (!m_result) return;
    Apply(handle);
    if (m_result) WalkChildren(handle, this);
}

void AndSymScalarFunctional::Apply(SymScalar& handle) { m_result = m_result && Test(handle); }

void RecursiveOrSymScalarFunctional::ApplyRecursive(SymScalar& handle) {
    if (m_result) {
        VisitedAgain(handle);
        return;
    }
    RValue* node = handle.GetRValue();
    // A node marked in this pass has already failed the test, or m_result would be set, so leaving
    // it loses nothing.
    if (node->IsCurrent()) return;
    node->MarkCurrent();
    Apply(handle);
    if (!m_result) WalkChildren(handle, this);
}

void RecursiveOrSymScalarFunctional::Apply(SymScalar& handle) { m_result = m_result || Test(handle); }

// ---- memos of read-only walks ----

bool SharedNodeMemo::FirstArrival(SymScalar const& handle) {
    RValue* node = handle.GetRValue();
    // A shared constant is a leaf: entering it again costs less than the memo.
    if ((node->ReferenceCount() <= 1 && node->type() != rv_intermediate_variable) || node->IsSharedConstant())
        return true;
    // Only the address is stored, so the expression must stay alive and unchanged while the memo
    // is in use.
    return m_seen.insert(node);
}

bool SharedNodeTotals::Find(SymScalar const& handle, int64_t& total) const {
    RValue* node = handle.GetRValue();
    if (node->ReferenceCount() <= 1 || node->IsSharedConstant()) return false;
    auto found = m_totals.find(node);
    if (found == m_totals.end()) return false;
    total = found->second;
    return true;
}

void SharedNodeTotals::Record(SymScalar const& handle, int64_t total) {
    RValue* node = handle.GetRValue();
    // The condition matches the one in Find, and emplace keeps the first total if a node is
    // recorded twice.
    if (node->ReferenceCount() > 1 && !node->IsSharedConstant()) m_totals.emplace(node, total);
}

int64_t AddCounts(int64_t a, int64_t b) {
    constexpr int64_t top = std::numeric_limits<int64_t>::max();
    // Compared before adding, because signed overflow is undefined. With a = top - 1 and b = 2, a
    // exceeds top - 2 and the result is top. b must not be negative, or top - b itself overflows.
    return a > top - b ? top : a + b;
}

// ---- cancellation ----

PRefCountObject AlgebraCancel::m_instance;

namespace {

constexpr uint64_t kNoEnd = std::numeric_limits<uint64_t>::max();
// The end of the innermost trial, of the innermost share of trials, and of
// the total around the trials. Only the first cuts work short.
thread_local uint64_t t_work_end = kNoEnd;
thread_local uint64_t t_share_end = kNoEnd;
thread_local uint64_t t_total_end = kNoEnd;

uint64_t NearestEnd() { return std::min({t_work_end, t_share_end, t_total_end}); }

// Turns an allowance into a reading of the counter: 50 granted at reading 100 ends at 150. A sum
// that would wrap becomes kNoEnd.
uint64_t EndAfter(uint64_t allowance) {
    uint64_t made = AlgebraWorkDone();
    return allowance > kNoEnd - made ? kNoEnd : made + allowance;
}

} // namespace

AlgebraWorkScope::AlgebraWorkScope(uint64_t allowance) : m_outer_end(t_work_end) {
    uint64_t const own_end = EndAfter(allowance);
    t_work_end = std::min(own_end, NearestEnd());
    // Tells whether this allowance or an enclosing limit will stop the work. At reading 100 with
    // an outer end of 120, an allowance of 50 would end at 150, so 120 holds and this is false.
    m_own_ends_it = own_end == t_work_end;
}

AlgebraWorkScope::~AlgebraWorkScope() { t_work_end = m_outer_end; }

AlgebraWorkShare::AlgebraWorkShare(uint64_t allowance) : m_outer_end(t_share_end) {
    // Check does not test this mark; it takes effect through scopes opened later, which clamp
    // themselves to NearestEnd.
    t_share_end = std::min(EndAfter(allowance), NearestEnd());
}

AlgebraWorkShare::~AlgebraWorkShare() { t_share_end = m_outer_end; }

uint64_t AlgebraWorkLeft() {
    uint64_t const end = NearestEnd();
    uint64_t const done = AlgebraWorkDone();
    return done >= end ? 0 : end - done;
}

void AlgebraWorkPassEnd() {
    uint64_t const end = NearestEnd();
    // Uses up what is left: with the end at 150 and the counter at 120, the counter becomes 151.
    // One past the end is needed because Check throws only above it.
    if (end != kNoEnd && t_algebra_work <= end) t_algebra_work = end + 1;
}

AlgebraWorkTotal::AlgebraWorkTotal(uint64_t allowance) : m_outer_end(t_total_end) {
    // Clamped by an enclosing total only; scope and share ends join in through NearestEnd.
    t_total_end = std::min(EndAfter(allowance), m_outer_end);
}

AlgebraWorkTotal::~AlgebraWorkTotal() { t_total_end = m_outer_end; }

namespace {

// The bound of the whole simplification: its end of work and the most node pages it may hold.
thread_local bool t_bound_on = false;
thread_local uint64_t t_bound_end = kNoEnd;
thread_local size_t t_bound_pages = 0;
thread_local bool t_bound_work_reached = false;
thread_local bool t_bound_memory_reached = false;

} // namespace

AlgebraWorkBound::AlgebraWorkBound(uint64_t work, uint64_t node_bytes) {
    t_bound_on = true;
    t_bound_end = EndAfter(work);
    // Counted from the pages already held, so earlier memory is not charged; a part page in the
    // allowance is dropped.
    t_bound_pages = HeldNodePages() + static_cast<size_t>(node_bytes / kNodePageBytes);
    t_bound_work_reached = t_bound_memory_reached = false;
}

// No outer bound is restored, so keep one per thread at a time. The reached flags survive until
// the next bound is constructed and can be read after this one is gone.
AlgebraWorkBound::~AlgebraWorkBound() { t_bound_on = false; }

bool AlgebraWorkBound::WorkReached() { return t_bound_work_reached; }

bool AlgebraWorkBound::MemoryReached() { return t_bound_memory_reached; }

void AlgebraCancel::Check() {
    if (t_bound_on) {
        if (AlgebraWorkDone() > t_bound_end) t_bound_work_reached = true;
        if (HeldNodePages() > t_bound_pages) t_bound_memory_reached = true;
        // The flags stay set while the bound is on, so each later Check throws again even if the
        // memory has been released. Tested before the scope limit, so the bound is reported when
        // both are passed.
        if (t_bound_work_reached || t_bound_memory_reached) throw AlgebraException{kAlgebraBoundReached};
    }
    if (AlgebraWorkDone() > t_work_end) throw AlgebraException{kAlgebraWorkLimit};
    auto* canceller = As<AlgebraCancel>(m_instance.GetObject());
    // A type of its own, unrelated to AlgebraException, so handlers for work limits do not catch a
    // cancellation.
    if (canceller && canceller->ShouldCancel()) throw Exception{};
}

void AlgebraCancel::Register(AlgebraCancel* canceller) { m_instance = PRefCountObject(canceller); }

void AlgebraCancel::Destroy() { m_instance = PRefCountObject(); }

// ---- simplification passes ----

bool ExpressionMorpher::IsApplicable(SymScalar const&) { return true; }

bool ExpressionMorpher::ShouldSplitNumeratorDenominator() { return false; }

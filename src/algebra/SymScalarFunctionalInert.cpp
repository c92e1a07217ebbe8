// Inert marking and its removal, and the marking services of SymScalar.

#include "algebra/SymScalarFunctionalInert.h"

#include <cstdint>

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueLeaves.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarFunctional.h"
#include "base/CEString.h"

CEString InertRValue::FunctionName() const { return CEString("inert"); }

namespace {

bool IsWrapper(SymScalar const& handle) { return handle.type() == rv_inert; }

// Whether any operand of the node satisfies the test.
template <class Test>
bool AnyOperand(SymScalar const& handle, Test test) {
    RValue* node = handle.GetRValue();
    if (node->type() == rv_sum || node->type() == rv_product) {
        SymScalarListIterator it(As<NaryRValue>(node)->Operands());
        for (SymScalar* operand = it.Head(); operand; operand = it.Next())
            if (test(*operand)) return true;
        return false;
    }
    if (node->type() == rv_power) return test(*node->FirstPtr()) || test(*node->SecondPtr());
    // Operands of other node kinds are not examined.
    return false;
}

// Marks a walk over a private copy for its duration, exceptions included.
class PrivateWalk {
public:
    explicit PrivateWalk(bool& flag) : m_flag(flag) { m_flag = true; }
    // Clears the flag instead of restoring it, which suffices because a guard is made only while
    // the flag is false.
    ~PrivateWalk() { m_flag = false; }
    // A copy would clear the flag when destroyed, while the walk was still running.
    PrivateWalk(PrivateWalk const&) = delete;
    PrivateWalk& operator=(PrivateWalk const&) = delete;

private:
    bool& m_flag;
};

} // namespace

// ---- marking ----

bool MakeInertFunctional::Enters(SymScalar const& handle) { return handle->IsPolynomialOperator(); }

bool MakeInertFunctional::Rewrites(SymScalar const& handle) {
    switch (handle.type()) {
    // A square stays visible to polynomial algorithms; x^(1/2) and x^(-1) are wrapped.
    case rv_power: return !handle->IsPolynomialOperator();
    case rv_real:
    case rv_fabs:
    case rv_indeterminate: return true;
    default: return false;
    }
}

// Read-only rehearsal of the walk with the same stopping rules, so a tree with nothing to wrap is
// never copied.
bool MakeInertFunctional::NeedsWork(SymScalar const& handle) {
    if (Rewrites(handle)) return true;
    if (IsWrapper(handle) || !Enters(handle)) return false;
    return AnyOperand(handle, [this](SymScalar const& operand) { return NeedsWork(operand); });
}

void MakeInertFunctional::ApplyRecursive(SymScalar& handle) {
    // WalkChildren brings the operands back through this method. The flag then sends them straight
    // to Walk, so the check and the copy happen once, at the top.
    if (m_private) {
        Walk(handle);
        return;
    }
    if (!NeedsWork(handle)) return;
    // A top node that is itself rewritten needs no copy: Apply puts a new node in the handle and
    // leaves the old one intact as content.
    if (!Rewrites(handle)) handle.OwnContents();
    PrivateWalk guard(m_private);
    Walk(handle);
}

void MakeInertFunctional::Walk(SymScalar& handle) {
    Apply(handle);
    // Tested after Apply, so a wrapper just made stops the walk and its content is not wrapped
    // again.
    if (IsWrapper(handle) || !Enters(handle)) return;
    WalkChildren(handle, this);
}

void MakeInertFunctional::Apply(SymScalar& handle) {
    // The numeric value is carried over to the new handle.
    if (Rewrites(handle)) handle = SymScalar(new InertRValue(handle, m_index), handle.RealValue());
}

bool MakeRationalInertFunctional::Enters(SymScalar const& handle) { return handle->IsRationalOperator(); }

bool MakeRationalInertFunctional::Rewrites(SymScalar const& handle) {
    switch (handle.type()) {
    case rv_power: return !handle->IsRationalOperator();
    case rv_real: return true;
    default: return false;
    }
}

void MakeRationalInertFunctional::Apply(SymScalar& handle) {
    if (!Rewrites(handle)) return;
    SymScalar exponent = handle.type() == rv_power ? handle->Second() : SymScalar();
    // For x^(-1/2) the exponent is negated, x^(1/2) is wrapped, and the result is that wrapper to
    // the power -1. The quotient stays visible and the symbol has the positive power. An integer
    // exponent such as -1 does not get here, since Rewrites declines it.
    if (exponent.type() == rv_rational && exponent->IsNegative()) {
        // Read before the handle is overwritten, because the reciprocal has the same value as the
        // original power.
        SCReal value = handle.RealValue();
        SymScalar positive(new PowerRValue(handle->First(), exponent->Negative()));
        SymScalar wrapped(new InertRValue(positive, m_index), positive.RealValue());
        // Made directly: the normalising arithmetic would fold the wrapper away.
        handle = SymScalar(new PowerRValue(wrapped, SymScalar(-1)), value);
        return;
    }
    handle = SymScalar(new InertRValue(handle, m_index), handle.RealValue());
}

// ---- removal ----

bool RemoveInertFunctional::Enters(SymScalar const& handle) { return handle->IsPolynomialOperator(); }

bool RemoveInertFunctional::NeedsWork(SymScalar const& handle) {
    // A wrapper from another pass ends the search here, whatever it contains.
    if (IsWrapper(handle)) return As<InertRValue>(handle.GetRValue())->Index() == m_index;
    if (!Enters(handle)) return false;
    return AnyOperand(handle, [this](SymScalar const& operand) { return NeedsWork(operand); });
}

void RemoveInertFunctional::ApplyRecursive(SymScalar& handle) {
    if (m_private) {
        Walk(handle);
        return;
    }
    if (!NeedsWork(handle)) return;
    // Removing a wrapper at the top only redirects this handle; below the top, operands change in
    // place and need a private copy.
    if (!IsWrapper(handle)) handle.OwnContents();
    PrivateWalk guard(m_private);
    Walk(handle);
}

void RemoveInertFunctional::Walk(SymScalar& handle) {
    if (IsWrapper(handle)) {
        Apply(handle);
        return;
    }
    if (Enters(handle)) WalkChildren(handle, this);
}

void RemoveInertFunctional::Apply(SymScalar& handle) {
    if (IsWrapper(handle) && As<InertRValue>(handle.GetRValue())->Index() == m_index) handle = handle->First();
}

bool RemoveRationalInertFunctional::Enters(SymScalar const& handle) { return handle->IsRationalOperator(); }

// ---- services of SymScalar ----

int32_t SymScalar::NextInertificationIndex() {
    // Tested before adding, since signed overflow is undefined: after 2147483647 comes 1.
    m_inertification_index = m_inertification_index == INT32_MAX ? 1 : m_inertification_index + 1;
    return m_inertification_index;
}

// The caller must keep the returned number and pass it to RemoveInert. A number is used up even if
// nothing was wrapped.
int SymScalar::MakeInert() {
    int32_t index = NextInertificationIndex();
    MakeInertFunctional functional(index);
    ApplyFunctional(functional);
    return index;
}

int SymScalar::MakeRationalInert() {
    int32_t index = NextInertificationIndex();
    MakeRationalInertFunctional functional(index);
    ApplyFunctional(functional);
    return index;
}

void SymScalar::RemoveInert(unsigned int index) {
    RemoveInertFunctional functional(static_cast<int32_t>(index));
    ApplyFunctional(functional);
}

// Needed after MakeRationalInert: its wrappers can sit under a power of -1, which the polynomial
// removal does not enter.
void SymScalar::RemoveRationalInert(unsigned int index) {
    RemoveRationalInertFunctional functional(static_cast<int32_t>(index));
    ApplyFunctional(functional);
}

/*
 * Pairs tree walks that copy shared nodes with small rewrites applied to one node at a time.
 * ApplyRecursive detaches a node before the inherited walk replaces its operands, and Apply then
 * swaps the handle for the rewritten node.
 */
#include "algebra/SymScalarFunctionalRewrite.h"

#include "algebra/RValueFunctions.h"
#include "algebra/SymScalar.h"

namespace {

void OwnIfShared(SymScalar& handle) {
    if (handle->ReferenceCount() > 1) handle.OwnContents();
}

} // namespace

void CopyOnWriteRecurseFirstSymScalarFunctional::ApplyRecursive(SymScalar& handle) {
    // Must come before the inherited walk: a copy made afterwards would come too late for the
    // other holders.
    OwnIfShared(handle);
    RecurseFirstSymScalarFunctional::ApplyRecursive(handle);
}

void CopyOnWritePolyRecurseFirstSymScalarFunctional::ApplyRecursive(SymScalar& handle) {
    if (handle->IsPolynomialOperator()) OwnIfShared(handle);
    PolyRecurseFirstSymScalarFunctional::ApplyRecursive(handle);
}

void RecursiveExpandFunctional::Apply(SymScalar& handle) {
    if (handle->IsPolynomialOperator()) handle = handle->Expand();
}

void ExpandNumDenFunctional::Apply(SymScalar& handle) { handle = handle->ExpandNumDen(); }

void DegreeTrigsToRadianTrigsFunctional::Apply(SymScalar& handle) { handle = handle->DegreeTrigToRadianTrig(); }

void RadianTrigsToDegreeTrigsFunctional::Apply(SymScalar& handle) { handle = handle->RadianTrigToDegreeTrig(); }

void RemoveDegreeToRadianFunctional::Apply(SymScalar& handle) {
    if (handle.type() != rv_degree_to_radian) return;
    handle = handle->First() * SymPi() / SymScalar(180);
}

SpecificAngleTanHalfAngleSubstitutionFunctional::SpecificAngleTanHalfAngleSubstitutionFunctional(SymScalar const& angle)
    : m_angle(angle) {}

void SpecificAngleTanHalfAngleSubstitutionFunctional::Apply(SymScalar& handle) {
    // Filters on type first, because First() is read as the function's argument below.
    int code = handle.type();
    if (code != rv_sin && code != rv_cos && code != rv_sinh && code != rv_cosh) return;
    SymScalar argument = handle->First();
    // The inherited step halves the whole argument, not the angle: for angle a, sin(2a) is written
    // in t = tan(a).
    if (argument.Contains(m_angle, false)) TanHalfAngleSubstitutionFunctional::Apply(handle);
}

void PolyReplaceSubexpressionFunctional::Apply(SymScalar& handle) {
    if (handle.Compare(m_target, CanonicalComparison()) == 0) handle = m_replacement;
}

/*
 * Rewrites expression trees from the leaves up by assigning each result to the handle passed in.
 * ApplyRecursive walks the operands first and then calls Apply, which works on a node whose
 * reached operands are already rewritten. The polynomial functionals walk through PolyWalk and the
 * others through the base class walk, and both copy a shared node before its operands change.
 */
#include "algebra/SymScalarFunctionalTrig.h"

#include "algebra/RValue.h"
#include "algebra/RValueFunctions.h"
#include "algebra/SymScalar.h"
#include "algebra/TrigExpansion.h"

namespace {

// Operands of the node are about to be replaced in place: a node held by
// more than one handle is copied first.
void MakePrivate(SymScalar& handle) {
    if (handle->ReferenceCount() > 1) handle.OwnContents();
}

bool IsRadianTrig(SymScalar const& handle, int code) {
    // The type is tested before the cast, so As<TrigRValue> is reached only for a node with the
    // given trigonometric code.
    return handle.type() == code && !As<TrigRValue>(handle.GetRValue())->InDegrees();
}

void CombineTrigs(SymScalar& handle) {
    SymScalar expanded = handle->Expand();
    handle = expanded->TrigCombine();
}

void CombineExps(SymScalar& handle) {
    SymScalar expanded = handle->Expand();
    handle = expanded->ExpCombine();
}

// Children first through polynomial operators, on private nodes.
template <class Functional>
void PolyWalk(Functional* functional, SymScalar& handle) {
    // Other nodes end the walk but still get Apply: in x·sin(a + b) the product, x and the sine
    // are reached, the sum a + b is not.
    if (handle->IsPolynomialOperator()) {
        MakePrivate(handle);
        WalkChildren(handle, functional);
    }
    functional->Apply(handle);
}

} // namespace

void TrigExpandFunctional::ApplyRecursive(SymScalar& handle) {
    MakePrivate(handle);
    RecurseFirstSymScalarFunctional::ApplyRecursive(handle);
}

void TrigExpandFunctional::Apply(SymScalar& handle) {
    if (IsRadianTrig(handle, rv_sin)) {
        SinTrigExpander expander;
        // This handle keeps the argument alive while the sine that held it is replaced.
        SymScalar angle = handle->First();
        handle = angle->TrigExpand(expander);
    } else if (IsRadianTrig(handle, rv_cos)) {
        CosTrigExpander expander;
        SymScalar angle = handle->First();
        handle = angle->TrigExpand(expander);
    }
}

void TrigCombineFunctional::ApplyRecursive(SymScalar& handle) { PolyWalk(this, handle); }
void TrigCombineFunctional::Apply(SymScalar& handle) { CombineTrigs(handle); }

void RecursiveTrigCombineFunctional::ApplyRecursive(SymScalar& handle) {
    MakePrivate(handle);
    RecurseFirstSymScalarFunctional::ApplyRecursive(handle);
}
void RecursiveTrigCombineFunctional::Apply(SymScalar& handle) { CombineTrigs(handle); }

void ExpCombineFunctional::ApplyRecursive(SymScalar& handle) { PolyWalk(this, handle); }
void ExpCombineFunctional::Apply(SymScalar& handle) { CombineExps(handle); }

void RecursiveExpCombineFunctional::ApplyRecursive(SymScalar& handle) {
    MakePrivate(handle);
    RecurseFirstSymScalarFunctional::ApplyRecursive(handle);
}
void RecursiveExpCombineFunctional::Apply(SymScalar& handle) { CombineExps(handle); }

// Evaluation, substitution, simplification and trigonometric conversion of
// vectors and points, component by component.

#include "algebra/SymExpression.h"
#include "algebra/SymScalarFunctionalSimplify.h"
#include "algebra/simplify.h"
#include "symgeometry/SymCoregeom.h"

namespace {

// One walk for both components, so an intermediate variable they share is
// entered once.
void DoEvaluationsIn(SymScalar& first, SymScalar& second) {
    DoEvaluationMorpher morpher;
    RecursiveApplyMorpherFunctional walk(&morpher, true);
    walk.ApplyRecursive(first);
    walk.ApplyRecursive(second);
}

void CleanComponent(SymScalar& component) {
    component.DeepOwnContents();
    component = component.Clean();
}

SymScalar SimplifyComponent(SymScalar const& component, MathSimplifyProfile profile, SimplifyPhase phase) {
    // SymScalar::Simplify is not const, so it runs on a copy. It returns an expression, from which
    // the scalar is taken back out.
    SymScalar copy(component);
    return copy.Simplify(profile, phase).GetObject()->AsScalar();
}

} // namespace

// ---- representations ----

void SymCartesianVector::Clean() {
    CleanComponent(x_component);
    CleanComponent(y_component);
}

// Both components are replaced in place, so a caller that must keep the original has to work on a
// clone, as SymVector does.
void SymCartesianVector::EvaluateSelfAt(SymScalar& variable, SymScalar& value, bool into_intermediates) {
    x_component = x_component.EvaluateAt(variable, value, into_intermediates);
    y_component = y_component.EvaluateAt(variable, value, into_intermediates);
}

void SymCartesianVector::DoEvaluationsInSelf() { DoEvaluationsIn(x_component, y_component); }

void SymCartesianVector::UseVariableInstance(SymScalar const& instance) {
    x_component.UseVariableInstance(instance);
    y_component.UseVariableInstance(instance);
}

void SymPolarVector::Clean() {
    CleanComponent(magnitude);
    CleanComponent(polar_angle);
}

void SymPolarVector::EvaluateSelfAt(SymScalar& variable, SymScalar& value, bool into_intermediates) {
    // The substitution is made in magnitude and angle directly, so the vector stays polar and is
    // not expanded into x and y.
    magnitude = magnitude.EvaluateAt(variable, value, into_intermediates);
    polar_angle = polar_angle.EvaluateAt(variable, value, into_intermediates);
}

void SymPolarVector::DoEvaluationsInSelf() { DoEvaluationsIn(magnitude, polar_angle); }

void SymPolarVector::UseVariableInstance(SymScalar const& instance) {
    magnitude.UseVariableInstance(instance);
    polar_angle.UseVariableInstance(instance);
}

// ---- vectors ----

SymExpression SymVector::EvaluateAsExpressionAt(SymScalar& variable, SymScalar& value, bool into_intermediates) {
    // The clone takes the substitution and this vector keeps its expressions. CreateSameType then
    // receives the clone as the representation of the result.
    SymBaseVector* copy = m_representation->clone();
    copy->EvaluateSelfAt(variable, value, into_intermediates);
    return CreateSameType(copy);
}

SymExpression SymVector::DoEvaluations() {
    SymBaseVector* copy = m_representation->clone();
    // The evaluation rewrites its target, hence the clone here too.
    copy->DoEvaluationsInSelf();
    return CreateSameType(copy);
}

// Unlike the evaluations above, this works on the vector's own representation, without a clone,
// and returns nothing.
void SymVector::UseVariableInstance(SymScalar const& instance) { m_representation->UseVariableInstance(instance); }

SymExpression SymVector::ConvertTrigsToDegrees() {
    // The conversion reads x() and y() whatever the representation, so for a polar vector it works
    // on the Cartesian components, not on the magnitude and angle.
    SymScalar new_x = x().RadianTrigsToDegreeTrigs();
    SymScalar new_y = y().RadianTrigsToDegreeTrigs();
    return CreateSameType(new_x, new_y);
}

SymExpression SymVector::ConvertTrigsToRadians() {
    // The reverse conversion takes the same route through x and y.
    SymScalar new_x = x().DegreeTrigsToRadianTrigs();
    SymScalar new_y = y().DegreeTrigsToRadianTrigs();
    return CreateSameType(new_x, new_y);
}

SymExpression SymVector::Simplify(MathSimplifyProfile profile, SimplifyPhase phase) {
    // The scalar simplification of each component, x first.
    SymScalar new_x = SimplifyComponent(x(), profile, phase);
    // Each component runs through SymScalar::Simplify with the same profile and phase. That method
    // sends vector-valued scalars back to SymVector::Simplify, so the recursion ends only when the
    // components are plain scalars.
    SymScalar new_y = SimplifyComponent(y(), profile, phase);
    return CreateSameType(new_x, new_y);
}

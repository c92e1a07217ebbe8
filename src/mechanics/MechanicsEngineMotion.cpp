// Equations of motion by virtual work: the accelerations of the free
// coordinates, exact and numeric, and the differential equations of motion.

#include <vector>

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueKinds.h"
#include "algebra/SymScalarList.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineVariables.h"
#include "geometry/VariableEngine.h"
#include "mechanics/MechanicsEngine.h"
#include "mechanics/MechanicsEnvironment.h"
#include "mechanics/MechanicsObject.h"
#include "numeric/SSolve.h"
#include "numeric/SymMatrix.h"
#include "symgeometry/SymEdge.h"
#include "symgeometry/SymGeomModel.h"

namespace {

template <class F>
void ForEachObject(gob_list& list, F f) {
    for_each_live(list, [&f](gobject* g) { f(static_cast<MechanicsObject*>(g)); });
}

template <class F>
void ForEachFree(gob_list& list, F f) {
    for_each_live(list, [&f](gobject* g) {
        if (g->type() == kFreeConstraintType) f(static_cast<FreeConstraint*>(g));
    });
}

SCReal Probe(SCReal const& x, SCReal const& first, SCReal const& second) {
    return SCReal(x.Value(), first.Value(), second.Value());
}

SymScalar EmptyODEList() { return SymScalar(std::make_unique<ODEListRValue>(SymScalarList())); }

} // namespace

// ---- replacing constraint values ----

SymScalar MechanicsEngine::ReplaceConstraintValue(QuantitativeSymEdge* edge, SymScalar value) {
    if (!edge) return SymScalar();
    SymScalar old = edge->SymbolicQuantity();
    edge->SetSymbolicQuantity(value);
    edge->SetQuantityRealValue(value.RealValue());
    return old;
}

SymScalar MechanicsEngine::ReplaceComponentValue(VectorSymEdge* edge, int component, SymScalar value) {
    if (!edge) return SymScalar();
    SymScalar old = edge->SymbolicComponentValue(component);
    edge->SetSymbolicComponent(component, value);
    return old;
}

// ---- symbolic ----

SymScalar MechanicsEngine::VirtualWork(SymScalar coordinate) {
    SymScalar total(0);
    for_each_live(forceObjects, [&](gobject* g) {
        total = total + static_cast<ForceObject*>(g)->VirtualWork(coordinate, environment);
    });
    return total;
}

SymScalar MechanicsEngine::ReactionForceAfterCache(SymScalar coordinate) { return VirtualWork(coordinate); }

SymScalar MechanicsEngine::WorkFromUnitParameterAcceleration(SymScalar displaced, SymScalar accelerated) {
    SymScalar total(0);
    for_each_live(forceObjects, [&](gobject* g) {
        total = total +
                static_cast<ForceObject*>(g)->WorkFromUnitParameterAcceleration(environment, displaced, accelerated);
    });
    return total;
}

void MechanicsEngine::ComputeInitialForces(SymScalarList& coordinates, DenseMatrix& forces) {
    for (int i = 0; i < coordinates.Count(); ++i) forces(i, 0) = ReactionForceAfterCache(*coordinates[i]);
}

void MechanicsEngine::ComputeForceAccelerationJacobian(SymScalarList& coordinates, DenseMatrix& jacobian) {
    int const n = coordinates.Count();
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            jacobian(i, j) = WorkFromUnitParameterAcceleration(*coordinates[i], *coordinates[j]);
}

bool MechanicsEngine::ComputeInstantaneousAccelerationsAfterCache(SymScalarList& coordinates,
                                                                  SymScalarList& accelerations) {
    int const n = coordinates.Count();
    DenseMatrix forces(n, 1);
    ComputeInitialForces(coordinates, forces);
    DenseMatrix jacobian(n, n);
    ComputeForceAccelerationJacobian(coordinates, jacobian);
    // One named determinant shared by every acceleration.
    SymScalar d = jacobian.Determinant();
    if (engine) d = engine->SymbolicModel().CreatePersistentIntermediateParameter(d, 0);
    DenseMatrix x(n, 1);
    jacobian.SolveTimesDeterminant(forces, x);
    x.MultiplyByScalar(SymScalar(-1) / d);
    for (int i = 0; i < n; ++i) {
        SymScalar a = PostprocessResult(x.Element(i, 0));
        accelerations.add(a);
    }
    return true;
}

bool MechanicsEngine::ComputeInstantaneousAccelerations(SymScalarList& coordinates, SymScalarList& accelerations) {
    Preprocess(true);
    DoCache();
    Postprocess();
    return ComputeInstantaneousAccelerationsAfterCache(coordinates, accelerations);
}

void MechanicsEngine::GetAndZeroFreeAccelerations(SymScalarList& coordinates) {
    int position = 0;
    for_each_live(mechanicsObjects, [&](gobject* g) {
        if (g->type() == kFreeConstraintType) {
            auto* free = static_cast<FreeConstraint*>(g);
            free->ReplaceConstraintValue(this, position, coordinates);
            free->ZeroAcceleration();
        }
        ++position;
    });
}

bool MechanicsEngine::ComputeFreeAccelerations() {
    if (engine) engine->SetRValueNameGenerator();
    if (!HaveFreeAccelerations()) {
        NullifyDifferentialEquations();
        return false;
    }
    SymScalarList coordinates;
    SymScalarList accelerations;
    ResolveConstraints(true);
    GetAndZeroFreeAccelerations(coordinates);
    if (environment) environment->SetUseDummyTime(true);
    Preprocess(false);
    ResolveConstraints(true);
    DoCache();
    ExpandExplicitTimeVariableInCache();
    Postprocess();
    ResolveConstraints(true);
    ComputeInstantaneousAccelerationsAfterCache(coordinates, accelerations);
    ForEachFree(mechanicsObjects, [&](FreeConstraint* f) { f->PostprocessAccelerations(this, accelerations); });
    ComputeDifferentialEquations(accelerations);
    ForEachFree(mechanicsObjects, [&](FreeConstraint* f) { f->ResetOldConstraintValue(accelerations); });
    ForEachFree(mechanicsObjects, [&](FreeConstraint* f) {
        f->PopAcceleration(this, accelerations);
        f->ReplaceOldConstraintValue(this);
    });
    if (environment) environment->SetUseDummyTime(false);
    ResolveConstraints(true);
    accelerationsStale = false;
    return true;
}

void MechanicsEngine::EnsureFreeAccelerationsUpToDate() {
    if (!accelerationsStale) return;
    ComputeFreeAccelerations();
    NumericComputeFreeAccelerations();
}

void MechanicsEngine::ComputeDifferentialEquations(SymScalarList& accelerations) {
    SymScalarList equations;
    SymScalarList conditions;
    int k = 0;
    ForEachObject(mechanicsObjects, [&](MechanicsObject* m) {
        k += m->AddToDifferentialEquations(this, accelerations, k, equations, conditions);
    });
    ForEachObject(mechanicsObjects, [&](MechanicsObject* m) { m->PostprocessDifferentialEquations(this, equations); });
    differentialEquations = SymScalar(std::make_unique<ODEListRValue>(equations));
    initialConditions = SymScalar(std::make_unique<ODEListRValue>(conditions));
    numericAccelerationsStale = true;
    numericAccelerationsComputed = false;
}

void MechanicsEngine::NullifyDifferentialEquations() {
    differentialEquations = EmptyODEList();
    initialConditions = EmptyODEList();
}

SymScalar MechanicsEngine::ODEWithInitialConditions() {
    SymScalar result = differentialEquations.GetRValue() ? differentialEquations : EmptyODEList();
    result.OwnContents();
    auto* list = dynamic_cast<ListRValue*>(result.GetRValue());
    auto* conditions =
        initialConditions.GetRValue() ? dynamic_cast<ListRValue*>(initialConditions.GetRValue()) : nullptr;
    if (list && conditions) {
        SymScalarList const& items = conditions->Operands();
        for (int i = 0; i < items.Count(); ++i) list->Append(items.Element(i));
    }
    return result;
}

SymScalar MechanicsEngine::GetDifferentialEquations() {
    EnsureFreeAccelerationsUpToDate();
    if (!HaveFreeAccelerations()) {
        SymScalarList none;
        ComputeDifferentialEquations(none);
    }
    return ODEWithInitialConditions();
}

SymScalar MechanicsEngine::InertAcceleration(SymScalar x) {
    SymScalar const t = environment ? environment->Time() : SymScalar(0);
    SymScalar const first(std::make_unique<InertDerivativeRValue>(x, t));
    return SymScalar(std::make_unique<InertDerivativeRValue>(first, t));
}

void MechanicsEngine::InertAccelerations(SymScalarList& coordinates, DenseMatrix& out) {
    for (int i = 0; i < coordinates.Count(); ++i) out(i, 0) = InertAcceleration(*coordinates[i]);
}

SymScalar MechanicsEngine::VelocityDummyVariable(SymScalar variable) {
    return DummyVariable(CEString("vel_") + variable.AsString(15), SCReal(0));
}

void MechanicsEngine::AddVelocityDummyVariable(SymScalar variable) {
    if (!environment) return;
    SymScalar const velocity = VelocityDummyVariable(variable);
    EvaluateCacheAt(variable, variable + velocity * environment->DummyTime());
}

void MechanicsEngine::AddVelocityDummyVariables(SymScalarList& variables) {
    if (environment) EvaluateCacheAt(environment->Time(), environment->Time() + environment->DummyTime());
    for (int i = 0; i < variables.Count(); ++i) AddVelocityDummyVariable(*variables[i]);
}

SymScalar MechanicsEngine::ReplaceVelocityDummyVariable(SymScalar expression, SymScalar variable) {
    SymScalar velocity = VelocityDummyVariable(variable);
    SymScalar const t = environment ? environment->Time() : SymScalar(0);
    SymScalar inert(std::make_unique<InertDerivativeRValue>(variable, t));
    return expression.EvaluateAt(velocity, inert, true);
}

SymScalar MechanicsEngine::ReplaceVelocityDummyVariables(SymScalar expression, SymScalarList& variables) {
    if (environment) {
        SymScalar d = environment->DummyTime();
        SymScalar zero(0);
        expression = expression.EvaluateAt(d, zero, true);
    }
    for (int i = 0; i < variables.Count(); ++i) expression = ReplaceVelocityDummyVariable(expression, *variables[i]);
    return expression;
}

void MechanicsEngine::ReplaceVelocityDummyVariables(DenseMatrix& matrix, SymScalarList& variables) {
    for (int i = 0; i < matrix.NRows(); ++i)
        for (int j = 0; j < matrix.NCols(); ++j) matrix(i, j) = ReplaceVelocityDummyVariables(matrix(i, j), variables);
}

bool MechanicsEngine::ComputeAccelerationEquations(SymScalarList& coordinates, SymScalarList& equations) {
    Preprocess(false);
    DoCache();
    AddVelocityDummyVariables(coordinates);
    if (environment) environment->SetUseDummyTime(true);
    int const n = coordinates.Count();
    DenseMatrix forces(n, 1);
    ComputeInitialForces(coordinates, forces);
    DenseMatrix jacobian(n, n);
    ComputeForceAccelerationJacobian(coordinates, jacobian);
    SymScalar d = jacobian.Determinant();
    if (engine) d = engine->SymbolicModel().CreatePersistentIntermediateParameter(d, 0);
    DenseMatrix s(n, 1);
    jacobian.SolveTimesDeterminant(forces, s);
    s.MultiplyByScalar(SymScalar(-1) / d);
    ReplaceVelocityDummyVariables(s, coordinates);
    DenseMatrix r(n, 1);
    InertAccelerations(coordinates, r);
    Postprocess();
    for (int i = 0; i < n; ++i) {
        SymScalar const right = PostprocessResult(s.Element(i, 0));
        equations.add(SymScalar(std::make_unique<EqualRValue>(r.Element(i, 0), right, false, true)));
    }
    if (environment) environment->SetUseDummyTime(false);
    return true;
}

// ---- numeric ----

SCReal MechanicsEngine::NumericVirtualWork() {
    SCReal total(0);
    for_each_live(forceObjects,
                  [&](gobject* g) { total = total + static_cast<ForceObject*>(g)->NumericVirtualWork(environment); });
    return total;
}

// Every point then moves with the derivative of its position by the quantity,
// so the power of the cached forces is the generalised force.
SCReal MechanicsEngine::NumericReactionForceAfterCache(QuantitativeSymEdge* edge) {
    if (!edge) return SCReal(0);
    SCReal const s = edge->SymbolicQuantity().RealValue();
    NumericZeroConstraintVelocities();
    edge->SetQuantityRealValue(Probe(s, SCReal(1), SCReal(0)));
    NumericResolveConstraints();
    SCReal const work = NumericVirtualWork();
    edge->SetQuantityRealValue(s);
    NumericUnzeroConstraintVelocities();
    NumericResolveConstraints();
    return work;
}

s_vector MechanicsEngine::NumericReactionForceAfterCache(VectorSymEdge* edge) {
    if (!edge) return s_vector(SCReal(0), SCReal(0));
    SCReal const x0 = edge->SymbolicComponentValue(0).RealValue();
    SCReal const y0 = edge->SymbolicComponentValue(1).RealValue();
    SCReal probe[2] = {Probe(x0, SCReal(1), SCReal(0)), y0};
    edge->SetRealValue(probe);
    NumericResolveConstraints();
    SCReal const fx = NumericVirtualWork();
    probe[0] = x0;
    probe[1] = Probe(y0, SCReal(1), SCReal(0));
    edge->SetRealValue(probe);
    NumericResolveConstraints();
    SCReal const fy = NumericVirtualWork();
    probe[0] = x0;
    probe[1] = y0;
    edge->SetRealValue(probe);
    NumericResolveConstraints();
    return s_vector(fx, fy);
}

SCReal MechanicsEngine::NumericReactionForceAfterCache(SymScalar variable) {
    if (!engine) return SCReal(0);
    VariableEngine& variables = FreshVariableEngine(*engine);
    SCReal const s = variable.RealValue();
    variables.ConsolidateVariables(variable);
    variables.SetVariableValue(variable, Probe(s, SCReal(1), SCReal(0)));
    engine->RefreshFromVariableEngine();
    NumericResolveConstraints();
    SCReal const work = NumericVirtualWork();
    variables.SetVariableValue(variable, s);
    engine->RefreshFromVariableEngine();
    NumericResolveConstraints();
    return work;
}

SCReal MechanicsEngine::NumericWorkFromUnitParameterAcceleration(SymScalar displaced, SymScalar accelerated) {
    if (!engine) return SCReal(0);
    VariableEngine& variables = FreshVariableEngine(*engine);
    SCReal const s = accelerated.RealValue();
    variables.ConsolidateVariables(accelerated);
    variables.SetVariableValue(accelerated, Probe(s, SCReal(s.FirstDerivative()), SCReal(1)));
    engine->RefreshFromVariableEngine();
    NumericResolveConstraints();
    DoNumericCache();
    SCReal const work = NumericReactionForce(displaced);
    variables.SetVariableValue(accelerated, s);
    engine->RefreshFromVariableEngine();
    NumericResolveConstraints();
    return work;
}

void MechanicsEngine::NumericComputeInitialForces(SCReal* forces, int) {
    int i = 0;
    ForEachFree(mechanicsObjects, [&](FreeConstraint* f) {
        gobject* c = f->Constraint().get();
        if (VectorSymEdge* v = AsVectorSymEdge(c)) {
            s_vector const w = NumericReactionForceAfterCache(v);
            forces[i] = w.x;
            forces[i + 1] = w.y;
            i += 2;
        } else if (QuantitativeSymEdge* q = AsQuantitativeSymEdge(c)) {
            forces[i] = NumericReactionForceAfterCache(q);
            i += 1;
        }
    });
}

void MechanicsEngine::NumericComputeForceAccelerationJacobianColumn(SCReal* forces, SCReal* jacobian, int n,
                                                                    int column) {
    std::vector<SCReal> fresh(std::size_t(n), SCReal(0));
    NumericComputeInitialForces(fresh.data(), n);
    for (int i = 0; i < n; ++i) jacobian[i * n + column] = fresh[std::size_t(i)] - forces[i];
}

void MechanicsEngine::NumericComputeForceAccelerationJacobian(SCReal* forces, SCReal* jacobian, int n) {
    int c = 0;
    ForEachFree(mechanicsObjects, [&](FreeConstraint* f) {
        gobject* object = f->Constraint().get();
        if (VectorSymEdge* v = AsVectorSymEdge(object)) {
            SCReal const x0 = v->SymbolicComponentValue(0).RealValue();
            SCReal const y0 = v->SymbolicComponentValue(1).RealValue();
            SCReal values[2] = {Probe(x0, SCReal(x0.FirstDerivative()), SCReal(1)), y0};
            v->SetRealValue(values);
            NumericResolveConstraints();
            DoNumericCache();
            NumericComputeForceAccelerationJacobianColumn(forces, jacobian, n, c);
            values[0] = x0;
            values[1] = Probe(y0, SCReal(y0.FirstDerivative()), SCReal(1));
            v->SetRealValue(values);
            NumericResolveConstraints();
            DoNumericCache();
            NumericComputeForceAccelerationJacobianColumn(forces, jacobian, n, c + 1);
            c += 2;
            values[0] = x0;
            values[1] = y0;
            v->SetRealValue(values);
            NumericResolveConstraints();
        } else if (QuantitativeSymEdge* q = AsQuantitativeSymEdge(object)) {
            SCReal const s = q->SymbolicQuantity().RealValue();
            q->SetQuantityRealValue(Probe(s, SCReal(s.FirstDerivative()), SCReal(1)));
            NumericResolveConstraints();
            DoNumericCache();
            NumericComputeForceAccelerationJacobianColumn(forces, jacobian, n, c);
            q->SetQuantityRealValue(s);
            NumericResolveConstraints();
            c += 1;
        }
    });
}

// A mechanism that cannot move has a singular J: its accelerations are
// indeterminate and the answer is false, never a balance of zeros.
bool MechanicsEngine::NumericComputeInstantaneousAccelerationsAfterCache(SCReal* accelerations, int n) {
    if (n <= 0) return true;
    ProbePlan const outer = probePlan;
    if (outer == ProbePlan::Off) probePlan = ProbePlan::Armed;
    std::vector<SCReal> forces(std::size_t(n), SCReal(0));
    std::vector<SCReal> jacobian(std::size_t(n) * std::size_t(n), SCReal(0));
    NumericComputeInitialForces(forces.data(), n);
    NumericComputeForceAccelerationJacobian(forces.data(), jacobian.data(), n);
    for (SCReal& f : forces) f = -f;
    probePlan = outer;
    int singular = 0;
    int const status = s_newgauss(n, jacobian.data(), forces.data(), accelerations, &singular, n);
    if (status != 0) {
        for (int i = 0; i < n; ++i) accelerations[i] = SCReal(nt_indeterminate);
        return false;
    }
    return true;
}

bool MechanicsEngine::NumericComputeInstantaneousAccelerations(SCReal* accelerations, int n) {
    NumericPreprocess(true);
    DoNumericCache();
    NumericPostprocess();
    return NumericComputeInstantaneousAccelerationsAfterCache(accelerations, n);
}

bool MechanicsEngine::NumericComputeFreeAccelerations() {
    if (numericAccelerationsComputed) return false;
    numericAccelerationsComputed = true;
    if (!HaveFreeAccelerations()) {
        numericAccelerationsComputed = false;
        return false;
    }
    if (environment) environment->RefreshRealValues();
    NumericPreprocess(true);
    DoNumericCache();
    int const n = CountFreeAccelerations();
    std::vector<SCReal> a(std::size_t(n), SCReal(0));
    ResolveConstraints(true);
    bool const solved = NumericComputeInstantaneousAccelerationsAfterCache(a.data(), n);
    // A singular system leaves indeterminate accelerations, which the
    // integrator stops on.
    int index = 0;
    ForEachFree(mechanicsObjects, [&](FreeConstraint* f) { f->NumericPopAcceleration(this, a.data(), index); });
    numericAccelerationsStale = false;
    NumericPostprocess();
    return solved;
}

void MechanicsEngine::EnsureNumericFreeAccelerationsUpToDate() {
    if (numericAccelerationsStale) NumericComputeFreeAccelerations();
}

// Equations of motion by virtual work: the accelerations of the free
// coordinates, exact and numeric, and the differential equations of motion.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueKinds.h"
#include "algebra/SymScalarList.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineVariables.h"
#include "geometry/VariableEngine.h"
#include "geometry/conengn.h"
#include "geometry/edgeConstraint.h"
#include "geometry/geometry_type.h"
#include "geometry/vertex.h"
#include "mechanics/MechanicsEngine.h"
#include "mechanics/MechanicsEnvironment.h"
#include "mechanics/MechanicsObject.h"
#include "mechanics/MechanicsSubstitution.h"
#include "numeric/LayoutWork.h"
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

bool IsTheNumberZero(SymScalar const& x) { return x.GetRValue() && x.IsZero() && x.RealValue().AsDouble() == 0; }

// The coordinates in parts that J does not join: i and j share a part when an entry between
// them is more than the number 0. Each part lists its coordinates in order, and the parts
// stand in the order of their first coordinates.
std::vector<std::vector<int>> IndependentParts(DenseMatrix const& jacobian) {
    int const n = jacobian.NRows();
    std::vector<int> part(std::size_t(n), -1);
    std::vector<std::vector<int>> parts;
    for (int start = 0; start < n; ++start) {
        if (part[std::size_t(start)] >= 0) continue;
        int const label = int(parts.size());
        parts.emplace_back();
        std::vector<int> stack{start};
        part[std::size_t(start)] = label;
        while (!stack.empty()) {
            int const i = stack.back();
            stack.pop_back();
            parts.back().push_back(i);
            for (int j = 0; j < n; ++j) {
                if (part[std::size_t(j)] >= 0) continue;
                if (IsTheNumberZero(jacobian.Element(i, j)) && IsTheNumberZero(jacobian.Element(j, i))) continue;
                part[std::size_t(j)] = label;
                stack.push_back(j);
            }
        }
        std::sort(parts.back().begin(), parts.back().end());
    }
    return parts;
}

} // namespace

// x = -J^-1 F, each independent part of J solved by itself over its own named determinant:
// the accelerations of one part hold nothing of another's, so that they stay in proportion to
// their part. A mechanism of one part is solved whole, as it always was.
void MechanicsEngine::SolveByParts(DenseMatrix const& jacobian, DenseMatrix const& forces, DenseMatrix& x) {
    std::vector<std::vector<int>> const parts = IndependentParts(jacobian);
    for (std::vector<int> const& coordinates : parts) {
        int const k = int(coordinates.size());
        bool const whole = k == jacobian.NRows();
        DenseMatrix block(whole ? 0 : k, whole ? 0 : k), part_forces(whole ? 0 : k, 1);
        for (int a = 0; a < k && !whole; ++a) {
            part_forces(a, 0) = forces.Element(coordinates[std::size_t(a)], 0);
            for (int b = 0; b < k; ++b)
                block(a, b) = jacobian.Element(coordinates[std::size_t(a)], coordinates[std::size_t(b)]);
        }
        SymMatrix const& matrix = whole ? static_cast<SymMatrix const&>(jacobian) : block;
        SymMatrix const& right = whole ? static_cast<SymMatrix const&>(forces) : part_forces;
        SymScalar d = matrix.Determinant();
        if (engine) d = engine->SymbolicModel().CreatePersistentIntermediateParameter(d, 0);
        DenseMatrix solved(k, 1);
        matrix.SolveTimesDeterminant(right, solved);
        solved.MultiplyByScalar(SymScalar(-1) / d);
        for (int a = 0; a < k; ++a) x(coordinates[std::size_t(a)], 0) = solved.Element(a, 0);
    }
}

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

// As the virtual work of each coordinate, each object's force formed once: a displacement
// that is the number 0 makes a product 0, which the sum leaves out.
void MechanicsEngine::ComputeInitialForces(SymScalarList& coordinates, DenseMatrix& forces) {
    int const n = coordinates.Count();
    for (int i = 0; i < n; ++i) forces(i, 0) = SymScalar(0);
    for_each_live(forceObjects, [&](gobject* g) {
        auto* object = static_cast<ForceObject*>(g);
        ForceObject::WorkFactor const force = object->ForceFactor(environment);
        if (!force.present) return;
        for (int i = 0; i < n; ++i) {
            ForceObject::WorkFactor const displacement = object->DisplacementFactor(*coordinates[i]);
            if (displacement.ExactlyZero()) continue;
            forces(i, 0) = forces(i, 0) + ForceObject::WorkOf(force, displacement);
        }
    });
}

// Each force object's two factors are formed once per coordinate and multiplied for every pair;
// a factor that is the number 0 makes its products 0, which a sum leaves out, so that only the
// pairs of coordinates that move one object are multiplied. Each entry still sums the objects
// in their order.
void MechanicsEngine::ComputeForceAccelerationJacobian(SymScalarList& coordinates, DenseMatrix& jacobian) {
    int const n = coordinates.Count();
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) jacobian(i, j) = SymScalar(0);
    using Factor = std::pair<int, ForceObject::WorkFactor>;
    std::vector<Factor> accelerated, displaced;
    for_each_live(forceObjects, [&](gobject* g) {
        auto* force = static_cast<ForceObject*>(g);
        accelerated.clear();
        displaced.clear();
        for (int j = 0; j < n; ++j) {
            ForceObject::WorkFactor a = force->UnitAccelerationFactor(environment, *coordinates[j]);
            if (!a.ExactlyZero()) accelerated.emplace_back(j, std::move(a));
        }
        if (accelerated.empty()) return;
        for (int i = 0; i < n; ++i) {
            ForceObject::WorkFactor d = force->DisplacementFactor(*coordinates[i]);
            if (!d.ExactlyZero()) displaced.emplace_back(i, std::move(d));
        }
        for (Factor const& d : displaced)
            for (Factor const& a : accelerated)
                jacobian(d.first, a.first) = jacobian(d.first, a.first) + ForceObject::WorkOf(a.second, d.second);
    });
}

bool MechanicsEngine::ComputeInstantaneousAccelerationsAfterCache(SymScalarList& coordinates,
                                                                  SymScalarList& accelerations) {
    int const n = coordinates.Count();
    DenseMatrix forces(n, 1);
    ComputeInitialForces(coordinates, forces);
    DenseMatrix jacobian(n, n);
    ComputeForceAccelerationJacobian(coordinates, jacobian);
    DenseMatrix x(n, 1);
    SolveByParts(jacobian, forces, x);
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
    // Each free constraint fixes the same time at 0, which leaves nothing for a second one to fix.
    bool fixed = false;
    ForEachFree(mechanicsObjects, [&](FreeConstraint* f) {
        if (!fixed) f->PostprocessAccelerations(this, accelerations);
        fixed = true;
    });
    ComputeDifferentialEquations(accelerations);
    {
        VariableOccurrences held(accelerations);
        ForEachFree(mechanicsObjects, [&](FreeConstraint* f) { f->ResetOldConstraintValue(held); });
        held.Finish();
    }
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
    VariableOccurrences held(equations);
    ForEachObject(mechanicsObjects, [&](MechanicsObject* m) { m->PostprocessDifferentialEquations(this, held); });
    held.Finish();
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
    DenseMatrix s(n, 1);
    SolveByParts(jacobian, forces, s);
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

// The rates of the force objects' coordinates under the probes of the free coordinates, one row
// a probe. A column of J differs from the probes' forces only by the cache the column's probe
// leaves, which changes the generalised forces and none of the rates: so each probe is solved
// once, and a column weighs the rates kept here by the forces of its cache. An object whose
// coordinates stand still in a probe adds nothing to the work of its row, and a row none of
// whose moving objects changed its forces in a column is 0 there.
struct MechanicsEngine::ProbedRates {
    struct Rate {
        std::size_t force = 0;
        int count = 0;
        SCReal rate[2];
    };
    // The live force objects, in the order the work sums them.
    std::vector<ForceObject*> forces;
    std::vector<std::vector<Rate>> rows;
    // Per object, the rows in which it moves.
    std::vector<std::vector<int>> rows_of;
    // Two per object: its generalised forces under the cache the probes were solved with.
    std::vector<SCReal> first;
    // What the probes' solves drew from the symbolic model (names, random numbers): a column
    // draws it as the probes it leaves out would have.
    std::vector<std::int64_t> drawn;

    ProbedRates(gob_list& list, int n) : rows(std::size_t(n > 0 ? n : 0)) {
        for_each_live(list, [this](gobject* g) { forces.push_back(static_cast<ForceObject*>(g)); });
        rows_of.resize(forces.size());
    }

    // With parts given, only the objects of the row's part: the others move in its probe as they
    // do with no probe, at the rates of moving (empty when they stand still).
    void Record(int row, std::vector<int> const* part_of = nullptr, int part = -1,
                std::vector<Rate> const* moving = nullptr) {
        if (row < 0 || std::size_t(row) >= rows.size()) return;
        auto base = moving ? moving->begin() : std::vector<Rate>::const_iterator();
        for (std::size_t f = 0; f < forces.size(); ++f) {
            if (part_of && (*part_of)[f] != part) {
                while (moving && base != moving->end() && base->force < f) ++base;
                if (moving && base != moving->end() && base->force == f) {
                    rows[std::size_t(row)].push_back(*base);
                    rows_of[f].push_back(row);
                }
                continue;
            }
            Rate r;
            r.force = f;
            r.count = forces[f]->NumericRates(r.rate);
            bool still = true;
            for (int k = 0; k < r.count; ++k) still = still && r.rate[k].AllFinite() && r.rate[k].AsDouble() == 0.0;
            if (still) continue;
            rows[std::size_t(row)].push_back(r);
            rows_of[f].push_back(row);
        }
    }

    // Every object's generalised forces under the cache it holds now; false when one is not a
    // finite number, whose product with a rate of 0 is no 0.
    bool Forces(MechanicsEnvironment* environment, std::vector<SCReal>& out) const {
        out.assign(2 * forces.size(), SCReal(0));
        bool finite = true;
        for (std::size_t f = 0; f < forces.size(); ++f) {
            forces[f]->NumericGeneralisedForces(environment, &out[2 * f]);
            finite = finite && out[2 * f].AllFinite() && out[2 * f + 1].AllFinite();
        }
        return finite;
    }
};

namespace {

bool SameNumber(SCReal const& a, SCReal const& b) {
    auto same = [](SCPrimitiveReal x, SCPrimitiveReal y) {
        return x.Kind() == y.Kind() &&
               std::bit_cast<std::uint64_t>(x.Value()) == std::bit_cast<std::uint64_t>(y.Value());
    };
    return same(a.Value(), b.Value()) && same(a.FirstDerivative(), b.FirstDerivative()) &&
           same(a.SecondDerivative(), b.SecondDerivative());
}

} // namespace

// Every point then moves with the derivative of its position by the quantity,
// so the power of the cached forces is the generalised force.
SCReal MechanicsEngine::NumericReactionForceAfterCache(QuantitativeSymEdge* edge) {
    return NumericReactionForceAfterCache(edge, nullptr, 0);
}

SCReal MechanicsEngine::NumericReactionForceAfterCache(QuantitativeSymEdge* edge, ProbedRates* rates, int row) {
    if (!edge) return SCReal(0);
    SCReal const s = edge->SymbolicQuantity().RealValue();
    NumericZeroConstraintVelocities();
    edge->SetQuantityRealValue(Probe(s, SCReal(1), SCReal(0)));
    NumericResolveConstraints();
    SCReal const work = NumericVirtualWork();
    if (rates) rates->Record(row);
    edge->SetQuantityRealValue(s);
    NumericUnzeroConstraintVelocities();
    NumericResolveConstraints();
    return work;
}

s_vector MechanicsEngine::NumericReactionForceAfterCache(VectorSymEdge* edge) {
    return NumericReactionForceAfterCache(edge, nullptr, 0);
}

s_vector MechanicsEngine::NumericReactionForceAfterCache(VectorSymEdge* edge, ProbedRates* rates, int row) {
    if (!edge) return s_vector(SCReal(0), SCReal(0));
    SCReal const x0 = edge->SymbolicComponentValue(0).RealValue();
    SCReal const y0 = edge->SymbolicComponentValue(1).RealValue();
    SCReal probe[2] = {Probe(x0, SCReal(1), SCReal(0)), y0};
    edge->SetRealValue(probe);
    NumericResolveConstraints();
    SCReal const fx = NumericVirtualWork();
    if (rates) rates->Record(row);
    probe[0] = x0;
    probe[1] = Probe(y0, SCReal(1), SCReal(0));
    edge->SetRealValue(probe);
    NumericResolveConstraints();
    SCReal const fy = NumericVirtualWork();
    if (rates) rates->Record(row + 1);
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

void MechanicsEngine::NumericComputeInitialForces(SCReal* forces, int n) {
    NumericComputeInitialForces(forces, n, nullptr);
}

bool MechanicsEngine::OutOfWork() {
    if (numericAccelerationsCut) return true;
    numericAccelerationsCut = workBudget && workBudget->Spent();
    return numericAccelerationsCut;
}

void MechanicsEngine::NumericComputeInitialForces(SCReal* forces, int, ProbedRates* rates) {
    int i = 0;
    ForEachFree(mechanicsObjects, [&](FreeConstraint* f) {
        if (OutOfWork()) return;
        gobject* c = f->Constraint().get();
        if (VectorSymEdge* v = AsVectorSymEdge(c)) {
            s_vector const w = NumericReactionForceAfterCache(v, rates, i);
            forces[i] = w.x;
            forces[i + 1] = w.y;
            i += 2;
        } else if (QuantitativeSymEdge* q = AsQuantitativeSymEdge(c)) {
            forces[i] = NumericReactionForceAfterCache(q, rates, i);
            i += 1;
        }
    });
}

void MechanicsEngine::NumericComputeForceAccelerationJacobianColumn(SCReal* forces, SCReal* jacobian, int n, int column,
                                                                    ProbedRates const& rates) {
    std::vector<SCReal> probed;
    if (!rates.Forces(environment, probed)) {
        // A force that is no finite number reaches every row: each is probed again.
        std::vector<SCReal> fresh(std::size_t(n), SCReal(0));
        NumericComputeInitialForces(fresh.data(), n, nullptr);
        for (int i = 0; i < n; ++i) jacobian[i * n + column] = fresh[std::size_t(i)] - forces[i];
        return;
    }
    NumericComputeForceAccelerationJacobianColumn(forces, jacobian, n, column, rates, probed);
}

// The column of the given probe's forces, every one a finite number.
void MechanicsEngine::NumericComputeForceAccelerationJacobianColumn(SCReal* forces, SCReal* jacobian, int n, int column,
                                                                    ProbedRates const& rates,
                                                                    std::vector<SCReal> const& probed) {
    if (engine && !rates.drawn.empty()) engine->SymbolicModel().DrawAsRun(rates.drawn);
    for (int i = 0; i < n; ++i) jacobian[i * n + column] = JacobianEntry(forces, i, rates, probed);
}

SCReal MechanicsEngine::JacobianEntry(SCReal const* forces, int i, ProbedRates const& rates,
                                      std::vector<SCReal> const& probed) {
    // A row whose moving objects this column left with the forces they had repeats its own
    // probe's work.
    auto const& row = rates.rows[std::size_t(i)];
    bool const moved = std::any_of(row.begin(), row.end(), [&](ProbedRates::Rate const& r) {
        return !SameNumber(probed[2 * r.force], rates.first[2 * r.force]) ||
               !SameNumber(probed[2 * r.force + 1], rates.first[2 * r.force + 1]);
    });
    if (!moved && forces[i].AllFinite()) return SCReal(0);
    SCReal work(0);
    for (ProbedRates::Rate const& r : row)
        work = work + ForceObject::NumericWork(&probed[2 * r.force], r.rate, r.count);
    return work - forces[i];
}

void MechanicsEngine::NumericComputeForceAccelerationJacobian(SCReal* forces, SCReal* jacobian, int n,
                                                              ProbedRates const& rates) {
    int c = 0;
    ForEachFree(mechanicsObjects, [&](FreeConstraint* f) {
        if (OutOfWork()) return;
        gobject* object = f->Constraint().get();
        if (VectorSymEdge* v = AsVectorSymEdge(object)) {
            SCReal const x0 = v->SymbolicComponentValue(0).RealValue();
            SCReal const y0 = v->SymbolicComponentValue(1).RealValue();
            SCReal values[2] = {Probe(x0, SCReal(x0.FirstDerivative()), SCReal(1)), y0};
            v->SetRealValue(values);
            NumericResolveConstraints();
            DoNumericCache();
            NumericComputeForceAccelerationJacobianColumn(forces, jacobian, n, c, rates);
            values[0] = x0;
            values[1] = Probe(y0, SCReal(y0.FirstDerivative()), SCReal(1));
            v->SetRealValue(values);
            NumericResolveConstraints();
            DoNumericCache();
            NumericComputeForceAccelerationJacobianColumn(forces, jacobian, n, c + 1, rates);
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
            NumericComputeForceAccelerationJacobianColumn(forces, jacobian, n, c, rates);
            q->SetQuantityRealValue(s);
            NumericResolveConstraints();
            c += 1;
        }
    });
}

// ---- the probes of independent parts together ----

namespace {

int FindRoot(std::vector<int>& up, int i) {
    while (up[std::size_t(i)] != i) {
        up[std::size_t(i)] = up[std::size_t(up[std::size_t(i)])];
        i = up[std::size_t(i)];
    }
    return i;
}

void Join(std::vector<int>& up, int a, int b) {
    a = FindRoot(up, a);
    b = FindRoot(up, b);
    if (a != b) up[std::size_t(std::max(a, b))] = std::min(a, b);
}

// The members whose numbers a solve makes from their own ends alone: a vertex, or a relation
// between its one or two ends. Any other member may tie distant objects together.
bool JoinsOnlyItsEnds(gobject const* g) {
    switch (g->type()) {
    case kTypePoint:
    case kTypeLine:
    case kTypeSegment:
    case kTypeRay:
    case kTypeCircle:
    case kTypeIncidence:
    case kTypeTangency:
    case kTypeDistance:
    case kTypeAngle:
    case kTypeDirection:
    case kTypeRadius:
    case kTypeConcentric:
    case kTypeCoordinates: return true;
    default: return false;
    }
}

bool IsExactZero(SCPrimitiveReal x) { return x.Kind() == nt_finite && x.Value() == 0.0; }

bool IsExactZero(SCReal const& x) {
    return IsExactZero(x.Value()) && IsExactZero(x.FirstDerivative()) && IsExactZero(x.SecondDerivative());
}

} // namespace

// A free coordinate's probe changes the derivative parts of the numbers that follow from its
// constraint, never a value: so the probes of coordinates that no chain of relations joins move
// disjoint objects, and one solve makes one probe of each part. A unit is one coordinate: a
// scalar constraint, or one component of a vector one.
struct MechanicsEngine::ProbeParts {
    struct Unit {
        gobject* constraint = nullptr;
        int row = 0;
        // -1 for a scalar constraint, else the component of a vector one.
        int component = -1;
        int part = 0;
    };
    std::vector<Unit> units;
    // Per live force object, in the order the work sums them, its part.
    std::vector<int> forcePart;
    int count = 0;
    // The units in solves: each batch holds at most one unit of a part, all scalar or all vector.
    std::vector<std::vector<std::size_t>> Batches(bool vector, std::size_t leave_out) const {
        std::vector<std::vector<std::size_t>> batches;
        std::vector<std::size_t> next(std::size_t(count), 0);
        for (std::size_t u = 0; u < units.size(); ++u) {
            if (u == leave_out || (units[u].component >= 0) != vector) continue;
            std::size_t& b = next[std::size_t(units[u].part)];
            if (b == batches.size()) batches.emplace_back();
            batches[b++].push_back(u);
        }
        return batches;
    }
};

bool MechanicsEngine::FindProbeParts(ProbedRates const& rates, ProbeParts& parts) {
    if (!engine) return false;
    std::vector<gobject*> members;
    bool plain = true;
    for_each_live(engine->ConstraintEngine().members(), [&](gobject* g) {
        plain = plain && JoinsOnlyItsEnds(g);
        members.push_back(g);
    });
    if (!plain) return false;
    // Looked up only: the parts are labelled in the members' order.
    std::unordered_map<gobject const*, int> index;
    for (std::size_t i = 0; i < members.size(); ++i) index.emplace(members[i], int(i));
    std::vector<int> up(members.size());
    for (std::size_t i = 0; i < up.size(); ++i) up[i] = int(i);
    auto find = [&](gobject const* g) {
        auto const at = g ? index.find(g) : index.end();
        return at == index.end() ? -1 : at->second;
    };
    auto join = [&](int a, gobject const* g) {
        if (!g) return true;
        int const b = find(g);
        if (b < 0) return false;
        Join(up, a, b);
        return true;
    };
    for (std::size_t i = 0; i < members.size(); ++i) {
        gobject* g = members[i];
        if (g->is_edge()) {
            auto* e = static_cast<edge*>(g);
            if (!join(int(i), e->first()) || !join(int(i), e->second())) return false;
        } else if (g->type() == kTypeSegment) {
            auto* segment = static_cast<gsegment*>(g);
            if (!join(int(i), segment->point1()) || !join(int(i), segment->point2())) return false;
        }
    }
    // Each force object joins what it reads; one that reads more than its own geometry is not split.
    std::vector<int> forceAt(rates.forces.size(), -1);
    for (std::size_t f = 0; f < rates.forces.size(); ++f) {
        ForceObject* force = rates.forces[f];
        std::vector<gobject*> reads;
        if (force->type() == 112 || force->type() == 117) return false;
        if (auto* p = dynamic_cast<PointForce*>(force)) {
            reads = {p->Point().get()};
        } else if (auto* l = dynamic_cast<LineTorque*>(force)) {
            reads = {l->Line().get()};
        } else if (auto* t = dynamic_cast<TwoPointForce*>(force)) {
            reads = {t->FirstPoint().get(), t->SecondPoint().get()};
        } else if (auto* w = dynamic_cast<TwoLineTorque*>(force)) {
            reads = {w->FirstLine().get(), w->SecondLine().get()};
        } else {
            return false;
        }
        for (gobject* g : reads) {
            int const at = find(g);
            if (at < 0) return false;
            if (forceAt[f] >= 0) Join(up, forceAt[f], at);
            forceAt[f] = at;
        }
        if (forceAt[f] < 0) return false;
    }
    std::vector<int> label(members.size(), -1);
    parts.count = 0;
    auto part_of = [&](int at) {
        int& l = label[std::size_t(FindRoot(up, at))];
        if (l < 0) l = parts.count++;
        return l;
    };
    int row = 0;
    bool known = true;
    ForEachFree(mechanicsObjects, [&](FreeConstraint* free) {
        gobject* c = free->Constraint().get();
        int const at = find(c);
        if (at < 0) known = false;
        if (!known) return;
        if (AsVectorSymEdge(c)) {
            parts.units.push_back({c, row, 0, part_of(at)});
            parts.units.push_back({c, row + 1, 1, part_of(at)});
            row += 2;
        } else if (AsQuantitativeSymEdge(c)) {
            parts.units.push_back({c, row, -1, part_of(at)});
            row += 1;
        } else {
            known = false;
        }
    });
    if (!known || std::size_t(row) != rates.rows.size()) return false;
    parts.forcePart.resize(rates.forces.size());
    for (std::size_t f = 0; f < rates.forces.size(); ++f) parts.forcePart[f] = part_of(forceAt[f]);
    return true;
}

void MechanicsEngine::SolveNotingDraws(std::vector<std::int64_t>& drawn) {
    std::vector<std::int64_t> const before = engine ? engine->SymbolicModel().RunTally() : drawn;
    NumericResolveConstraints();
    if (!engine || !drawn.empty()) return;
    drawn = engine->SymbolicModel().RunTally();
    if (drawn.size() != before.size()) drawn.clear();
    for (std::size_t k = 0; k < drawn.size(); ++k) drawn[k] -= before[k];
}

void MechanicsEngine::DrawAsSolves(std::vector<std::int64_t> const& drawn, long count) {
    if (!engine || drawn.empty()) return;
    for (long k = 0; k < count; ++k) engine->SymbolicModel().DrawAsRun(drawn);
}

// The probes of the initial forces, one unit of each part in a solve. Each row sums the work of
// its own part's objects: in its probe alone every other object stands still with no work, which
// a solve with no probe shows first. False, before any probe, when the parts cannot be told
// apart so, or when they save no solve.
bool MechanicsEngine::NumericComputeInitialForcesByParts(SCReal* forces, ProbedRates& rates, ProbeParts const& parts) {
    auto const none = parts.units.size();
    auto const scalar = parts.Batches(false, none), vector = parts.Batches(true, none);
    long alone = 0;
    for (ProbeParts::Unit const& u : parts.units) alone += u.component < 0 ? 2 : (u.component == 0 ? 3 : 0);
    long made = (scalar.empty() ? 0 : 1) + 2 * long(scalar.size() + vector.size());
    if (made >= alone) return false;
    std::vector<SCReal> cached;
    if (!rates.Forces(environment, cached)) return false;
    auto still = [&]() {
        for (ForceObject* force : rates.forces) {
            SCReal r[2];
            int const count = force->NumericRates(r);
            for (int k = 0; k < count; ++k)
                if (!IsExactZero(r[k])) return false;
            if (!IsExactZero(force->NumericVirtualWork(environment))) return false;
        }
        return true;
    };
    if (!vector.empty() && !still()) return false;
    std::vector<std::int64_t> drawn;
    auto solve = [&]() { SolveNotingDraws(drawn); };
    // What moves with no probe (a simulated quantity's motion): each object's work and rates
    // there, which a probe of another part leaves as they are. Empty when all stands still.
    std::vector<SCReal> baseWork;
    std::vector<ProbedRates::Rate> moving;
    auto work = [&](ProbeParts::Unit const& u) {
        SCReal total(0);
        for (std::size_t f = 0; f < rates.forces.size(); ++f) {
            if (parts.forcePart[f] == u.part) total = total + rates.forces[f]->NumericVirtualWork(environment);
            else if (!baseWork.empty() && !IsExactZero(baseWork[f])) total = total + baseWork[f];
        }
        forces[u.row] = total;
        rates.Record(u.row, &parts.forcePart, u.part, moving.empty() ? nullptr : &moving);
    };
    if (!scalar.empty()) {
        NumericZeroConstraintVelocities();
        solve();
        if (!still()) {
            // Something moves without a probe: its work and rates stand beside each part's probe.
            for (std::size_t f = 0; f < rates.forces.size(); ++f) {
                ForceObject* force = rates.forces[f];
                baseWork.push_back(force->NumericVirtualWork(environment));
                ProbedRates::Rate r;
                r.force = f;
                r.count = force->NumericRates(r.rate);
                bool stands = true;
                for (int k = 0; k < r.count; ++k)
                    stands = stands && r.rate[k].AllFinite() && r.rate[k].AsDouble() == 0.0;
                if (!stands) moving.push_back(r);
            }
        }
        NumericUnzeroConstraintVelocities();
    }
    for (auto const& batch : scalar) {
        if (OutOfWork()) return true;
        NumericZeroConstraintVelocities();
        std::vector<SCReal> saved;
        for (std::size_t u : batch) {
            auto* q = AsQuantitativeSymEdge(parts.units[u].constraint);
            saved.push_back(q->SymbolicQuantity().RealValue());
            q->SetQuantityRealValue(Probe(saved.back(), SCReal(1), SCReal(0)));
        }
        solve();
        for (std::size_t u : batch) work(parts.units[u]);
        for (std::size_t k = 0; k < batch.size(); ++k)
            AsQuantitativeSymEdge(parts.units[batch[k]].constraint)->SetQuantityRealValue(saved[k]);
        NumericUnzeroConstraintVelocities();
        solve();
    }
    for (auto const& batch : vector) {
        if (OutOfWork()) return true;
        std::vector<std::pair<SCReal, SCReal>> saved;
        for (std::size_t u : batch) {
            auto* v = AsVectorSymEdge(parts.units[u].constraint);
            SCReal probe[2] = {v->SymbolicComponentValue(0).RealValue(), v->SymbolicComponentValue(1).RealValue()};
            saved.emplace_back(probe[0], probe[1]);
            int const c = parts.units[u].component;
            probe[c] = Probe(probe[c], SCReal(1), SCReal(0));
            v->SetRealValue(probe);
        }
        solve();
        for (std::size_t u : batch) work(parts.units[u]);
        for (std::size_t k = 0; k < batch.size(); ++k) {
            SCReal values[2] = {saved[k].first, saved[k].second};
            AsVectorSymEdge(parts.units[batch[k]].constraint)->SetRealValue(values);
        }
        solve();
    }
    // Probed one by one, a figure that moves with no probe takes its base solve besides.
    DrawAsSolves(drawn, alone - made + (baseWork.empty() ? 0 : 1));
    return true;
}

// The columns of J, one unit of each part in a solve. A column's forces are those of the batch's
// cache for its own part's objects and, for every other object, those of a cache of the figure
// with no probe, which its probe alone would have left them. The last unit is probed by itself,
// last, so that the cache ends as that probe leaves it.
void MechanicsEngine::NumericComputeForceAccelerationJacobianByParts(SCReal* forces, SCReal* jacobian, int n,
                                                                     ProbedRates const& rates,
                                                                     ProbeParts const& parts) {
    std::size_t const last = parts.units.size() - 1;
    long alone = 0, made = 0;
    for (ProbeParts::Unit const& u : parts.units) alone += u.component < 0 ? 2 : (u.component == 0 ? 3 : 0);
    DoNumericCache();
    std::vector<SCReal> still;
    if (!rates.Forces(environment, still)) {
        NumericComputeForceAccelerationJacobian(forces, jacobian, n, rates);
        return;
    }
    std::vector<std::int64_t> drawn;
    auto solve = [&]() {
        ++made;
        SolveNotingDraws(drawn);
    };
    auto set = [&](ProbeParts::Unit const& u, bool probe) {
        if (u.component < 0) {
            auto* q = AsQuantitativeSymEdge(u.constraint);
            SCReal const s = q->SymbolicQuantity().RealValue();
            q->SetQuantityRealValue(probe ? Probe(s, SCReal(s.FirstDerivative()), SCReal(1)) : s);
            return s;
        }
        auto* v = AsVectorSymEdge(u.constraint);
        SCReal values[2] = {v->SymbolicComponentValue(0).RealValue(), v->SymbolicComponentValue(1).RealValue()};
        SCReal const s = values[u.component];
        if (probe) values[u.component] = Probe(s, SCReal(s.FirstDerivative()), SCReal(1));
        v->SetRealValue(values);
        return s;
    };
    auto restore = [&](ProbeParts::Unit const& u, SCReal const& s) {
        if (u.component < 0) {
            AsQuantitativeSymEdge(u.constraint)->SetQuantityRealValue(s);
            return;
        }
        auto* v = AsVectorSymEdge(u.constraint);
        SCReal values[2] = {v->SymbolicComponentValue(0).RealValue(), v->SymbolicComponentValue(1).RealValue()};
        values[u.component] = s;
        v->SetRealValue(values);
    };
    std::vector<std::vector<std::size_t>> batches = parts.Batches(false, last);
    for (auto& batch : parts.Batches(true, last)) batches.push_back(std::move(batch));
    batches.push_back({last});
    // A row outside a column's part reads every object as the figure with no probe has it,
    // unless an object of the column's part moves in that row too (it moves with no probe):
    // such a row's entry is the same in every column of another part, and is made once.
    std::vector<int> rowPart(std::size_t(n), -1);
    for (ProbeParts::Unit const& u : parts.units)
        if (u.row >= 0 && u.row < n) rowPart[std::size_t(u.row)] = u.part;
    std::vector<char> reachesOthers(std::size_t(parts.count), 0);
    for (int i = 0; i < n; ++i)
        for (ProbedRates::Rate const& r : rates.rows[std::size_t(i)])
            if (parts.forcePart[r.force] != rowPart[std::size_t(i)])
                reachesOthers[std::size_t(parts.forcePart[r.force])] = 1;
    std::vector<std::vector<int>> partRows(std::size_t(parts.count));
    for (int i = 0; i < n; ++i)
        if (rowPart[std::size_t(i)] >= 0) partRows[std::size_t(rowPart[std::size_t(i)])].push_back(i);
    std::vector<SCReal> outside, probed;
    auto column = [&](ProbeParts::Unit const& unit) {
        int const part = unit.part;
        if (reachesOthers[std::size_t(part)] || rowPart[std::size_t(unit.row)] != part) {
            NumericComputeForceAccelerationJacobianColumn(forces, jacobian, n, unit.row, rates, probed);
            return;
        }
        if (outside.empty())
            for (int i = 0; i < n; ++i) outside.push_back(JacobianEntry(forces, i, rates, still));
        if (engine && !rates.drawn.empty()) engine->SymbolicModel().DrawAsRun(rates.drawn);
        for (int i = 0; i < n; ++i)
            if (rowPart[std::size_t(i)] != part) jacobian[i * n + unit.row] = outside[std::size_t(i)];
        for (int i : partRows[std::size_t(part)]) jacobian[i * n + unit.row] = JacobianEntry(forces, i, rates, probed);
    };
    for (auto const& batch : batches) {
        if (OutOfWork()) return;
        std::vector<SCReal> saved;
        for (std::size_t u : batch) saved.push_back(set(parts.units[u], true));
        solve();
        DoNumericCache();
        std::vector<SCReal> cache;
        rates.Forces(environment, cache);
        std::vector<std::size_t> alone_again;
        for (std::size_t u : batch) {
            ProbeParts::Unit const& unit = parts.units[u];
            probed = still;
            bool finite = true;
            for (std::size_t f = 0; f < rates.forces.size(); ++f) {
                if (parts.forcePart[f] != unit.part) continue;
                for (std::size_t k = 2 * f; k < 2 * f + 2; ++k) {
                    probed[k] = cache[k];
                    finite = finite && cache[k].AllFinite();
                }
            }
            if (finite || batch.size() == 1) {
                if (finite) column(unit);
                else NumericComputeForceAccelerationJacobianColumn(forces, jacobian, n, unit.row, rates);
            } else {
                alone_again.push_back(u);
            }
        }
        for (std::size_t k = batch.size(); k-- > 0;) restore(parts.units[batch[k]], saved[k]);
        solve();
        // A force that is no finite number reaches every row: that unit is probed by itself.
        for (std::size_t u : alone_again) {
            SCReal const s = set(parts.units[u], true);
            solve();
            DoNumericCache();
            NumericComputeForceAccelerationJacobianColumn(forces, jacobian, n, parts.units[u].row, rates);
            restore(parts.units[u], s);
            solve();
        }
    }
    if (alone > made) DrawAsSolves(drawn, alone - made);
}

// A mechanism that cannot move has a singular J: its accelerations are
// indeterminate and the answer is false, never a balance of zeros.
bool MechanicsEngine::NumericComputeInstantaneousAccelerationsAfterCache(SCReal* accelerations, int n) {
    if (n <= 0) return true;
    ProbePlan const outer = probePlan;
    if (outer == ProbePlan::Off) probePlan = ProbePlan::Armed;
    std::vector<SCReal> forces(std::size_t(n), SCReal(0));
    std::vector<SCReal> jacobian(std::size_t(n) * std::size_t(n), SCReal(0));
    ProbedRates rates(forceObjects, n);
    std::vector<std::int64_t> const before = engine ? engine->SymbolicModel().RunTally() : std::vector<std::int64_t>();
    ProbeParts parts;
    bool const by_parts =
        FindProbeParts(rates, parts) && NumericComputeInitialForcesByParts(forces.data(), rates, parts);
    if (!by_parts) NumericComputeInitialForces(forces.data(), n, &rates);
    if (engine) {
        rates.drawn = engine->SymbolicModel().RunTally();
        if (rates.drawn.size() != before.size()) rates.drawn.clear();
        for (std::size_t k = 0; k < rates.drawn.size(); ++k) rates.drawn[k] -= before[k];
    }
    rates.Forces(environment, rates.first);
    if (by_parts) NumericComputeForceAccelerationJacobianByParts(forces.data(), jacobian.data(), n, rates, parts);
    else NumericComputeForceAccelerationJacobian(forces.data(), jacobian.data(), n, rates);
    for (SCReal& f : forces) f = -f;
    probePlan = outer;
    if (numericAccelerationsCut) {
        for (int i = 0; i < n; ++i) accelerations[i] = SCReal(nt_indeterminate);
        return false;
    }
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
    numericAccelerationsCut = false;
    bool const solved = NumericComputeInstantaneousAccelerationsAfterCache(a.data(), n);
    if (numericAccelerationsCut) {
        // Cut short: the free constraints keep what they had, and a reader without a budget
        // computes them afresh.
        numericAccelerationsComputed = false;
        NumericPostprocess();
        return false;
    }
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

// Reaction forces of constraints and forces on pins: a constrained quantity is
// freed for a moment by a probe variable, the virtual work of every force in a
// change of it is the reaction, and the value is put back.

#include <vector>

#include "engine/GeometryEngine.h"
#include "geometry/coregeom.h"
#include "geometry/edgeConstraint.h"
#include "geometry/geometry_type.h"
#include "mechanics/MechanicsEngine.h"
#include "mechanics/MechanicsEnvironment.h"
#include "mechanics/MechanicsObject.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEdge.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymIncidenceEdges.h"
#include "symgeometry/SymQuantitativeEdges.h"

namespace {

// Finds the force that holds a constraint and the total force on a pin, each in a symbolic and a
// numeric form. The ReactionForce entry points bring the state up to date and fill the cache of
// acting forces; the AfterCache probes then change the constraint graph, solve, take the work and
// restore the graph, so they depend on that cache being filled first. ForceOnPin adds up the
// reactions of the pin's adjacent edges, combines them with what the force objects contribute, and
// reverses the sign. The found flags tell a force that is really 0 from an object that has no
// answer.
SymVector ZeroSymVector() { return SymVector(SymScalar(0), SymScalar(0), false); }
s_vector ZeroVector() { return s_vector(SCReal(0), SCReal(0)); }

bool IsPointObject(SCGObject const& g) { return g && g->type() == kTypePoint; }

// Null and other kinds of object give null, so callers can test one kind after another without
// checks of their own.
SymIncidence* AsIncidence(gobject* g) {
    if (!g || g->type() != kTypeIncidence) return nullptr;
    return dynamic_cast<SymIncidence*>(g);
}

// Keeps the value and drops the derivatives: a quantity of 2 moving at rate 3 becomes a plain 2.
SCReal Plain(SCReal const& x) { return SCReal(x.Value()); }

// The pin's adjacent edges as they are now: the probes replace edges while they run.
std::vector<SCGObject> AdjacentSnapshot(gobject* pin) {
    std::vector<SCGObject> edges;
    // A null pin or one without an adjacency list gives an empty snapshot, so loops over it simply
    // do nothing.
    if (!pin || !pin->adjacent_list()) return edges;
    for_each_live(*pin->adjacent_list(), [&edges](gobject* e) { edges.emplace_back(e); });
    return edges;
}

// Holds the symbolic model's clear lock while it lives: the probes of a force on a pin
// re-solve the figure many times, and the sum must keep one set of variable names.
class ClearLock {
public:
    // With a null engine there is no model to hold, and the lock does nothing. The engine has to
    // outlive the lock, which keeps a bare pointer into it.
    explicit ClearLock(GeometryEngine* engine) : model(engine ? &engine->SymbolicModel() : nullptr) {
        if (model) model->Hold();
    }
    ~ClearLock() {
        if (model) model->Release();
    }
    // A copy would release the model a second time for a single Hold.
    ClearLock(ClearLock const&) = delete;
    ClearLock& operator=(ClearLock const&) = delete;

private:
    SymGeomModel* model;
};

} // namespace

// ---- probes ----

SymScalar MechanicsEngine::ReactionForceAfterCache(QuantitativeSymEdge* edge) {
    if (!edge) return SymScalar(0);
    // The probe starts at the quantity's present value, without its derivatives, so solving with
    // it leaves the figure where it stands.
    SymScalar q = DummyVariable(CEString("0"), Plain(edge->MeasureQuantityRealValue()));
    SymScalar old = ReplaceConstraintValue(edge, q);
    // This solve makes the figure depend on q; without it the work below would not see the changed
    // constraint.
    ResolveConstraints(true);
    SymScalar work = ReactionForceAfterCache(q);
    // The old value replaces q in the result, so the answer does not mention a probe that is no
    // longer part of the constraint.
    work = work.EvaluateAt(q, old, true);
    ReplaceConstraintValue(edge, old);
    // The second solve brings the figure back to its original constraint; otherwise its
    // coordinates would still be written in terms of q.
    ResolveConstraints(true);
    return work;
}

SymVector MechanicsEngine::ReactionForceAfterCache(VectorSymEdge* edge) {
    if (!edge) return ZeroSymVector();
    SymScalar q0 = DummyVariable(CEString("0"), edge->MeasureComponentRealValue(0));
    SymScalar q1 = DummyVariable(CEString("1"), edge->MeasureComponentRealValue(1));
    // Both components are freed before a single solve, and the work is then taken for each probe
    // in turn.
    SymScalar old0 = ReplaceComponentValue(edge, 0, q0);
    SymScalar old1 = ReplaceComponentValue(edge, 1, q1);
    ResolveConstraints(true);
    SymScalar wx = ReactionForceAfterCache(q0);
    SymScalar wy = ReactionForceAfterCache(q1);
    // The work along one component may depend on the other as well, so both probes are replaced in
    // both results.
    wx = wx.EvaluateAt(q0, old0, true).EvaluateAt(q1, old1, true);
    wy = wy.EvaluateAt(q0, old0, true).EvaluateAt(q1, old1, true);
    ReplaceComponentValue(edge, 0, old0);
    ReplaceComponentValue(edge, 1, old1);
    ResolveConstraints(true);
    return SymVector(wx, wy, false);
}

// An incidence has no quantity: a distance between its ends stands in for it,
// held at 0, while the work is taken.
SymScalar MechanicsEngine::ReactionForceAfterCacheOnIncidence(SymIncidence* incidence) {
    if (!incidence || !engine) return SymScalar(0);
    SymScalar q = DummyVariable(CEString("0"), SCReal(0));
    SCGObject distance(new SymDistance(incidence->first(), incidence->second(), q, false));
    auto* d = static_cast<SymDistance*>(distance.get());
    constraint_engine& graph = engine->ConstraintEngine();
    SCGObject held = graph.ReplaceEdge(incidence, d);
    if (!held) {
        // Not a member of the graph: the ends take the incidence back.
        graph.ReplaceEdge(d, incidence);
        // Nothing has been solved with the distance in place, so this path needs no solve to undo
        // it.
        return SymScalar(0);
    }
    ResolveConstraints(true);
    SymScalar work = ReactionForceAfterCache(q);
    SymScalar zero(0);
    // A distance of 0 says the same as the incidence, so the work is read at that value.
    work = work.EvaluateAt(q, zero, true);
    graph.ReplaceEdge(d, incidence);
    ResolveConstraints(true);
    return work;
}

SCReal MechanicsEngine::NumericReactionForceAfterCacheOnIncidence(SymIncidence* incidence) {
    if (!incidence || !engine) return SCReal(0);
    // The probe has a value of 1e-8, a first derivative of 1 and a second derivative of 0. It
    // moves at unit speed, so the work equals the force, and it starts just off 0 because a
    // distance has no derivative where its ends coincide.
    SymScalar q = DummyVariable(CEString("0"), SCReal(1e-8, 1.0, 0.0));
    SCGObject distance(new SymDistance(incidence->first(), incidence->second(), q, false));
    auto* d = static_cast<SymDistance*>(distance.get());
    constraint_engine& graph = engine->ConstraintEngine();
    // The other constraints are brought to rest so that the probe alone drives the motion. This
    // must happen before the distance enters the graph, or the probe would lose its own unit
    // speed.
    NumericZeroConstraintVelocities();
    SCGObject held = graph.ReplaceEdge(incidence, d);
    SCReal work(0);
    if (held) {
        ResolveConstraints(true);
        work = NumericVirtualWork();
    }
    // Also when the graph did not hold it: the ends take the incidence back.
    graph.ReplaceEdge(d, incidence);
    // The velocities come back before the closing solve, so the figure is solved again with its
    // real motion.
    NumericUnzeroConstraintVelocities();
    if (held) ResolveConstraints(true);
    return work;
}

// ---- reaction forces ----

SymScalar MechanicsEngine::ReactionForce(SCGObject object, bool& found) {
    // A free constraint holds nothing in place, so its reaction is a genuine 0 and found is true.
    if (AsFreeConstraint(object)) {
        found = true;
        return SymScalar(0);
    }
    found = false;
    if (!environment) return SymScalar(0);
    // Any recomputation of the free accelerations is finished before the dummy time is turned on
    // and the cache is filled.
    EnsureFreeAccelerationsUpToDate();
    environment->SetUseDummyTime(true);
    Preprocess(false);
    DoCache();
    // The cached forces are expanded in explicit time while the preprocessed state still holds;
    // the probes below run after Postprocess and work from the cache.
    ExpandExplicitTimeVariableInCache();
    Postprocess();
    SymScalar answer(0);
    if (QuantitativeSymEdge* q = AsQuantitativeSymEdge(object.get())) {
        found = true;
        answer = ReactionForceAfterCache(q);
    } else if (SymIncidence* i = AsIncidence(object.get())) {
        found = true;
        answer = ReactionForceAfterCacheOnIncidence(i);
    }
    // The dummy time has to be on here still, since the substitution of time 0 asks the
    // environment for its current time.
    answer = PostprocessResult(answer);
    environment->SetUseDummyTime(false);
    return answer;
}

SCReal MechanicsEngine::NumericReactionForce(SCGObject object, bool& found) {
    if (AsFreeConstraint(object)) {
        found = true;
        return SCReal(0);
    }
    found = false;
    if (!engine) return SCReal(0);
    engine->ResolveConstraints(false);
    // The real values are refreshed after the solve and before the cache is filled, so that the
    // cached forces match the figure as it stands.
    if (environment) environment->RefreshRealValues();
    NumericPreprocess(false);
    DoNumericCache();
    NumericPostprocess();
    if (QuantitativeSymEdge* q = AsQuantitativeSymEdge(object.get())) {
        found = true;
        return NumericReactionForceAfterCache(q);
    }
    if (SymIncidence* i = AsIncidence(object.get())) {
        found = true;
        return NumericReactionForceAfterCacheOnIncidence(i);
    }
    // Reached for objects that are neither quantitative edges nor incidences; found is still
    // false, which marks this 0 as no answer.
    return SCReal(0);
}

SymVector MechanicsEngine::ReactionForceVectorConstraint(SCGObject object, bool& found) {
    found = false;
    EnsureFreeAccelerationsUpToDate();
    SymVector answer = ZeroSymVector();
    // Unlike the scalar entry, this one works in the environment's ordinary time and does not
    // expand the cache.
    Preprocess(false);
    DoCache();
    Postprocess();
    if (VectorSymEdge* v = AsVectorSymEdge(object.get())) {
        found = true;
        answer = ReactionForceAfterCache(v);
    }
    PostprocessResult(answer);
    SymScalar x = answer.x();
    SymScalar y = answer.y();
    // The components get contents of their own before they are cleaned, so they no longer share
    // any with the expressions they came from.
    x.DeepOwnContents();
    y.DeepOwnContents();
    if (engine) {
        x = engine->CleanScalarOutput(x);
        y = engine->CleanScalarOutput(y);
    }
    return SymVector(x, y, false);
}

s_vector MechanicsEngine::NumericReactionForceVectorConstraint(SCGObject object, bool& found) {
    found = false;
    if (!engine) return ZeroVector();
    engine->ResolveConstraints(false);
    if (environment) environment->RefreshRealValues();
    s_vector answer = ZeroVector();
    NumericPreprocess(false);
    DoNumericCache();
    NumericPostprocess();
    if (VectorSymEdge* v = AsVectorSymEdge(object.get())) {
        found = true;
        answer = NumericReactionForceAfterCache(v);
    }
    NumericPostprocess();
    return answer;
}

SymScalar MechanicsEngine::ReactionForce(SymScalar variable) {
    // No edge is replaced here: the variable is already a freedom of the figure, so the work is
    // taken along it directly and there is nothing to put back.
    EnsureFreeAccelerationsUpToDate();
    Preprocess(false);
    DoCache();
    Postprocess();
    return PostprocessResult(ReactionForceAfterCache(variable));
}

SCReal MechanicsEngine::NumericReactionForce(SymScalar variable) {
    if (!engine) return SCReal(0);
    engine->ResolveConstraints(false);
    if (environment) environment->RefreshRealValues();
    NumericPreprocess(false);
    DoNumericCache();
    // The work is taken before NumericPostprocess, as no probe has to alter the graph and solve it
    // again in between.
    SCReal const work = NumericReactionForceAfterCache(variable);
    NumericPostprocess();
    return work;
}

// ---- forces on pins ----

SymVector MechanicsEngine::DirectionOfAction(SCGObject edge, SCGObject pin, bool& found) {
    // Only incidences and distances have a line of action in this function. Any other edge gives
    // the zero vector with found false, which must not be read as a direction.
    found = false;
    if (!IsPointObject(pin) || !edge) return ZeroSymVector();
    if (SymIncidence* i = AsIncidence(edge.get())) {
        found = true;
        return i->DirectionOfAction(pin.get());
    }
    if (edge->type() == kTypeDistance) {
        if (auto* d = dynamic_cast<SymDistance*>(edge.get())) {
            found = true;
            return d->DirectionOfAction(pin.get());
        }
    }
    return ZeroSymVector();
}

s_vector MechanicsEngine::NumericDirectionOfAction(SCGObject edge, SCGObject pin, bool& found) {
    found = false;
    if (!IsPointObject(pin) || !edge) return ZeroVector();
    if (SymIncidence* i = AsIncidence(edge.get())) {
        found = true;
        return i->NumericDirectionOfAction(pin.get());
    }
    if (edge->type() == kTypeDistance) {
        if (auto* d = dynamic_cast<SymDistance*>(edge.get())) {
            found = true;
            return d->NumericDirectionOfAction(pin.get());
        }
    }
    return ZeroVector();
}

// Tells whether the edge joins the pin to something rigidly attached to the object. Such an edge
// carries a force inside the body, so the pin's total must leave it out. Edges other than
// incidences and distances are never counted as inside.
bool MechanicsEngine::InBody(SCGObject edge, SCGObject pin, SCGObject object) {
    if (!edge || !object || !pin) return false;
    int const kind = edge->type();
    if (kind != kTypeIncidence && kind != kTypeDistance) return false;
    auto* e = dynamic_cast<::edge*>(edge.get());
    if (!e) return false;
    gobject* other = e->other_vertex(pin.get());
    return other && object->is_rigidly_attached(other);
}

SymVector MechanicsEngine::ForceOnPinContribution(SCGObject edge, SCGObject pin, SCGObject object, bool& found) {
    found = false;
    // found stays false, so the caller skips the edge instead of adding a zero.
    if (InBody(edge, pin, object)) return ZeroSymVector();
    // A vector edge already yields both components of its force; the other kinds yield a magnitude
    // that has to be multiplied by a direction.
    if (AsVectorSymEdge(edge.get())) return ReactionForceVectorConstraint(edge, found);
    bool direction_found = false;
    SymVector const d = DirectionOfAction(edge, pin, direction_found);
    // The direction is checked first because it is cheap, while the reaction force fills a cache
    // and solves the figure twice. A direction of (0.6, 0.8) and a force of 10 give (6, 8).
    if (!direction_found) return ZeroSymVector();
    bool force_found = false;
    SymScalar const f = ReactionForce(edge, force_found);
    if (!force_found) return ZeroSymVector();
    found = true;
    return d * f;
}

s_vector MechanicsEngine::NumericForceOnPinContribution(SCGObject edge, SCGObject pin, SCGObject object, bool& found) {
    found = false;
    if (InBody(edge, pin, object)) return ZeroVector();
    if (AsVectorSymEdge(edge.get())) return NumericReactionForceVectorConstraint(edge, found);
    bool direction_found = false;
    s_vector const d = NumericDirectionOfAction(edge, pin, direction_found);
    if (!direction_found) return ZeroVector();
    bool force_found = false;
    SCReal const f = NumericReactionForce(edge, force_found);
    if (!force_found) return ZeroVector();
    found = true;
    return s_vector(d.x * f, d.y * f);
}

SymVector MechanicsEngine::ForceOnPin(SCGObject pin, SCGObject object, bool& found) {
    EnsureFreeAccelerationsUpToDate();
    // Taken before the first probe and held until the function returns, so the terms of all edges
    // and force objects can be added together.
    ClearLock const lock(engine);
    SymVector r = ZeroSymVector();
    found = false;
    // Anything but a point gives the zero vector with found false.
    if (!IsPointObject(pin)) return r;
    found = true;
    Preprocess(false);
    DoCache();
    Postprocess();
    // The loop runs over a snapshot, since each reaction takes edges out of the graph and puts
    // them back.
    for (SCGObject const& e : AdjacentSnapshot(pin.get())) {
        bool contributed = false;
        SymVector const c = ForceOnPinContribution(e, pin, object, contributed);
        if (contributed) r = r + c;
    }
    for_each_live(forceObjects, [&](gobject* g) {
        SymVector c = ZeroSymVector();
        if (!static_cast<MechanicsObject*>(g)->ForceOnPinContribution(environment, pin, object, c)) return;
        // The dummy time is on just for this substitution, so that dummy time left in the
        // contribution is set to 0, and it is turned off again before the next force object is
        // asked.
        if (environment) environment->SetUseDummyTime(true);
        PostprocessResult(c);
        if (environment) environment->SetUseDummyTime(false);
        r = r - c;
    });
    // The reversal gives the edge reactions a minus sign and the force objects a plus sign. Edges
    // adding up to (0, 10) and a force object giving (0, 4) leave r at (0, 6), and the result is
    // (0, -6).
    return SymVector(SymScalar(0) - r.x(), SymScalar(0) - r.y(), false);
}

s_vector MechanicsEngine::NumericForceOnPin(SCGObject pin, SCGObject object, bool& found) {
    EnsureNumericFreeAccelerationsUpToDate();
    if (environment) environment->RefreshRealValues();
    s_vector r = ZeroVector();
    found = false;
    if (!IsPointObject(pin)) return r;
    found = true;
    for (SCGObject const& e : AdjacentSnapshot(pin.get())) {
        bool contributed = false;
        s_vector const c = NumericForceOnPinContribution(e, pin, object, contributed);
        if (contributed) r = s_vector(r.x + c.x, r.y + c.y);
    }
    // The cache is filled after the edge loop because each edge's reaction fills it and
    // postprocesses it for its own use; the force objects below need it in place until
    // NumericPostprocess.
    NumericPreprocess(false);
    DoNumericCache();
    for_each_live(forceObjects, [&](gobject* g) {
        s_vector c = ZeroVector();
        if (static_cast<MechanicsObject*>(g)->NumericForceOnPinContribution(environment, pin, object, c))
            r = s_vector(r.x - c.x, r.y - c.y);
    });
    NumericPostprocess();
    // The same sign rule as in the symbolic form, so the two agree on which way the force points.
    return s_vector(SCReal(0) - r.x, SCReal(0) - r.y);
}

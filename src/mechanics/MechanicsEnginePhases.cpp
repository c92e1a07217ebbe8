// The mechanics engine's lists, queries, phases, caches and deletions.

#include <map>
#include <utility>
#include <vector>

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineHandlers.h"
#include "engine/GeometryEngineSymbolicModelHooks.h"
#include "engine/GeometryEngineVariables.h"
#include "geometry/conengn.h"
#include "mechanics/MechanicsEngine.h"
#include "mechanics/MechanicsEnvironment.h"
#include "mechanics/MechanicsObject.h"
#include "symgeometry/SymEdge.h"
#include "symgeometry/SymGeomModel.h"

namespace {

// The live entries, in list order; a reference is held across each call.
template <class F>
void ForEach(gob_list& list, F f) {
    // The cast is unchecked: each entry of a list given to this must be a MechanicsObject. Force
    // objects pass through here too where the call is one that MechanicsObject declares.
    for_each_live(list, [&f](gobject* g) { f(static_cast<MechanicsObject*>(g)); });
}

// Hands out entries as ForceObject without a check, so this is for forceObjects; a list holding
// anything else would be cast wrongly.
template <class F>
void ForEachForce(gob_list& list, F f) {
    for_each_live(list, [&f](gobject* g) { f(static_cast<ForceObject*>(g)); });
}

// Ors the answers of every object, each called whatever the others answered.
template <class F>
bool AnyOf(gob_list& list, F f) {
    bool any = false;
    // The call stands to the left of the ||, so it runs even once any is true. Written as any ||
    // f(m), the first object to answer true would keep the later ones from being preprocessed,
    // restored or switched.
    ForEach(list, [&any, &f](MechanicsObject* m) { any = f(m) || any; });
    return any;
}

} // namespace

// Unlike AddMechanicsObject, this sets the stale flags itself and doesn't go through
// OnObjectsChanged. Null is ignored, and without an engine the object is still listed but
// registers no variables.
void MechanicsEngine::AddForceObject(ForceObject* object) {
    if (!object) return;
    forceObjects.add(object);
    if (engine) {
        object->AddToVariableEngine(FreshVariableEngine(*engine));
        engine->MarkVariablesStale();
    }
    accelerationsStale = true;
    numericAccelerationsStale = true;
    // Stale and computed are separate flags; both must change, or values worked out without the
    // new force could still pass for computed ones.
    numericAccelerationsComputed = false;
}

void MechanicsEngine::AddMechanicsObject(MechanicsObject* object) {
    if (!object) return;
    // Taken before the add, so it holds the list version that the new object was appended to.
    // Reading it after the add would lose that starting point.
    appendedFrom = mechanicsObjects.version();
    mechanicsObjects.add(object);
    if (engine) {
        object->AddToVariableEngine(FreshVariableEngine(*engine));
        engine->MarkVariablesStale();
    }
    // The object registered its quantities above: the variable engine takes it
    // as it stands, and a page of many mechanics objects is not rebuilt once
    // per object.
    OnObjectsChanged(object);
}

// Looks up by the pair of type code and constraint in an index that is rebuilt when the list's
// version differs from the one it was built at. Repeated lookups on an unchanged list therefore
// cost a map search, not a walk. The callers cast the result by the code they pass, so code and
// cast must agree.
MechanicsObject* MechanicsEngine::FirstOnConstraint(int code, gobject const* constraint) {
    if (onConstraintVersion != mechanicsObjects.version()) {
        onConstraint.clear();
        // Every entry, deleted ones too: a lookup takes the first live one, as a walk of the list would.
        gob_list_iterator it(mechanicsObjects);
        while (gobject* g = it.next_including_deleted_items()) {
            gobject const* c = nullptr;
            if (g->type() == 132) c = static_cast<FreeConstraint*>(g)->Constraint().get();
            else if (g->type() == 107) c = static_cast<Motor*>(g)->Constraint().get();
            else if (g->type() == 131) c = static_cast<AppliedVelocity*>(g)->Constraint().get();
            else continue;
            // Entries are appended in list order, so several objects of one type on one constraint
            // keep their order and the earliest live one wins. An object with no constraint is
            // filed under null.
            onConstraint[{g->type(), c}].push_back(static_cast<MechanicsObject*>(g));
        }
        // Recorded after the walk is complete; from here on the index is trusted until the version
        // moves.
        onConstraintVersion = mechanicsObjects.version();
    }
    auto const at = onConstraint.find({code, constraint});
    if (at == onConstraint.end()) return nullptr;
    // Liveness is tested at lookup and isn't part of the index. If the entries for a key are a
    // deleted one followed by a live one, the live one is returned; if all are deleted, the answer
    // is null.
    for (MechanicsObject* m : at->second)
        if (m->is_live()) return m;
    return nullptr;
}

FreeConstraint* MechanicsEngine::AsFreeConstraint(SCGObject object) {
    return static_cast<FreeConstraint*>(FirstOnConstraint(132, object.get()));
}

Motor* MechanicsEngine::AsMotor(SCGObject object) { return static_cast<Motor*>(FirstOnConstraint(107, object.get())); }

AppliedVelocity* MechanicsEngine::AsAppliedVelocity(SCGObject object) {
    return static_cast<AppliedVelocity*>(FirstOnConstraint(131, object.get()));
}

bool MechanicsEngine::HasMotorOrAppliedVelocity(SCGObject object) {
    return AsMotor(object) != nullptr || AsAppliedVelocity(object) != nullptr;
}

bool MechanicsEngine::HaveFreeAccelerations() {
    return AnyOf(mechanicsObjects, [](MechanicsObject* m) { return m->type() == kFreeConstraintType; });
}

bool MechanicsEngine::HaveVelocityObject() {
    return AnyOf(mechanicsObjects, [](MechanicsObject* m) { return m->IsVelocityObject(); });
}

// A motor counts as driving when no live FreeConstraint sits on the same constraint. With motors
// on constraints A and B and a free constraint on B, the result is the motor on A alone. The
// pointers are plain ones that hold no reference, so use the vector at once and don't keep it
// across a deletion.
std::vector<Motor*> MechanicsEngine::DrivingMotors() {
    std::vector<Motor*> motors;
    ForEach(mechanicsObjects, [&](MechanicsObject* m) {
        if (m->type() != 107) return;
        auto* motor = static_cast<Motor*>(m);
        if (!AsFreeConstraint(motor->Constraint())) motors.push_back(motor);
    });
    return motors;
}

// Returns how many motors reported being driven, not how many were tried: three driving motors of
// which one answers false give 2. Cached numeric results are invalidated once, after the loop, and
// not at all when the count is 0.
int MechanicsEngine::DriveMotorsAt(double time) {
    int driven = 0;
    for (Motor* motor : DrivingMotors()) driven += motor->DriveAt(time) ? 1 : 0;
    if (driven > 0) OnChangedNumeric();
    return driven;
}

// Puts driving motors into their symbolic form at the given time; ReleaseMotorsSymbolically is the
// way back. Constraints are resolved once after the loop, so that all driven quantities are in
// place for that single run.
bool MechanicsEngine::DriveMotorsSymbolically(SymScalar const& time) {
    bool changed = false;
    for (Motor* motor : DrivingMotors()) {
        motor->SyncVelocityVariable();
        // A motor that changed nothing is skipped, so its constraint's quantity isn't rewritten in
        // terms of the given time.
        if (!motor->Preprocess(this, false)) continue;
        changed = true;
        QuantitativeSymEdge* e = AsQuantitativeSymEdge(motor->Constraint().get());
        // The quantity is rewritten just when the constraint is one of the quantitative edge
        // types, there is an environment to supply the current time, and the given time holds an
        // expression. Otherwise the motor's preprocessed quantity stays as it is.
        if (e && environment && time.GetRValue()) {
            SymScalar own = environment->CurrentTime(), given = time;
            // Exchanges the environment's current time for the given one. A quantity such as 2*T +
            // 1, with T the current time and s given, becomes 2*s + 1.
            e->SetSymbolicQuantity(e->SymbolicQuantity().EvaluateAt(own, given, true));
        }
    }
    // The free accelerations depend on the driven quantities: derived again, they are
    // functions of the given time.
    if (changed) {
        ResolveConstraints(true);
        accelerationsStale = true;
    }
    return changed;
}

bool MechanicsEngine::ReleaseMotorsSymbolically() {
    bool changed = false;
    // Postprocess comes first in the || so that every driving motor is restored, even after one
    // has already reported a change.
    for (Motor* motor : DrivingMotors()) changed = motor->Postprocess(this) || changed;
    if (changed) {
        ResolveConstraints(true);
        accelerationsStale = true;
    }
    return changed;
}

int MechanicsEngine::CountMassDOF() {
    int count = 0;
    ForEach(forceObjects, [&count](MechanicsObject* m) { count += m->MassDOF(); });
    return count;
}

VectorSymEdge* MechanicsEngine::AsVectorSymEdge(gobject* object) {
    if (!object) return nullptr;
    // The type code is checked before the cast, so an object of another type yields null even if
    // it could be cast.
    int const code = object->type();
    if (code != kTypeCoordinates && code != kTypeVectorDifference) return nullptr;
    return dynamic_cast<VectorSymEdge*>(object);
}

QuantitativeSymEdge* MechanicsEngine::AsQuantitativeSymEdge(gobject* object) {
    if (!object) return nullptr;
    switch (object->type()) {
    case 45:
    case 54:
    case 55:
    case 57:
    case 80:
    case 93: return dynamic_cast<QuantitativeSymEdge*>(object);
    default: return nullptr;
    }
}

void MechanicsEngine::SetVisibility(SCGObject object, SymScalar visibility) {
    if (!object) return;
    object->SetVisibility(visibility);
    if (!engine) return;
    // The visibility expression may bring variables of its own, so the object is registered again
    // before the variables are marked stale. ClearVisibility adds no expression and skips this
    // step.
    object->AddToVariableEngine(FreshVariableEngine(*engine));
    engine->MarkVariablesStale();
    engine->MarkRegenerateVariables();
}

void MechanicsEngine::ClearVisibility(SCGObject object) {
    if (!object) return;
    object->ClearVisibility();
    if (!engine) return;
    engine->MarkVariablesStale();
    engine->MarkRegenerateVariables();
}

void MechanicsEngine::SubstituteInitialValues(SymExpression& expression) {
    ForEach(mechanicsObjects,
            [this, &expression](MechanicsObject* m) { m->SubstituteInitialVelocity(this, expression); });
}

// ---- phases ----

void MechanicsEngine::ResolveConstraints(bool mechanics) {
    if (!engine) return;
    constraint_engine& graph = engine->ConstraintEngine();
    graph.set_replan(true);
    SymGeomModel& model = engine->SymbolicModel();
    model.SetChanged(true);
    // A full run starts from an empty model: a distance or angle recorded by an
    // earlier run would carry the values of before into this one's exact results.
    ClearSymbolicModel(model);
    // Saved and put back, not reset to false, so a caller that had already set the flag finds it
    // unchanged.
    bool const saved = model.m_mechanics_resolve;
    model.m_mechanics_resolve = mechanics;
    graph.resolve_constraints();
    model.m_mechanics_resolve = saved;
}

// Resolves without clearing the symbolic model. When probePlan is Armed, the first call asks for a
// new plan and moves to Kept; the calls after it ask for none and reuse that plan. In any state
// but these two, every call replans.
void MechanicsEngine::NumericResolveConstraints() {
    if (!engine) return;
    constraint_engine& graph = engine->ConstraintEngine();
    if (probePlan != ProbePlan::Kept) graph.set_replan(true);
    if (probePlan == ProbePlan::Armed) probePlan = ProbePlan::Kept;
    graph.resolve_constraints();
}

bool MechanicsEngine::PreprocessObjects(bool instantaneous) {
    return AnyOf(mechanicsObjects,
                 [this, instantaneous](MechanicsObject* m) { return m->Preprocess(this, instantaneous); });
}

bool MechanicsEngine::Preprocess(bool instantaneous) {
    // One bit, not a count: a nested call does nothing.
    if (preprocessed) return false;
    // Set before the objects are called, so a Preprocess reached from inside one of them returns
    // false at once.
    preprocessed = true;
    bool const changed = PreprocessObjects(instantaneous);
    if (changed) ResolveConstraints(true);
    return changed;
}

bool MechanicsEngine::PostprocessObjects() {
    return AnyOf(mechanicsObjects, [this](MechanicsObject* m) { return m->Postprocess(this); });
}

// Undoes one Preprocess, however many calls were nested: after Preprocess, Preprocess,
// Postprocess, Postprocess, the first Postprocess restores the objects and the second returns
// false. An inner caller that gets false from Preprocess can't tell from it whether the phase was
// already open or nothing changed.
bool MechanicsEngine::Postprocess() {
    if (!preprocessed) return false;
    preprocessed = false;
    bool const changed = PostprocessObjects();
    if (changed) ResolveConstraints(true);
    return changed;
}

bool MechanicsEngine::SetTimeDependentObjects() {
    return AnyOf(mechanicsObjects, [this](MechanicsObject* m) { return m->SetTimeDependent(this); });
}

// Also marks the accelerations stale, which Preprocess and Postprocess don't do themselves.
bool MechanicsEngine::MakeTimeDependent() {
    bool const changed = SetTimeDependentObjects();
    if (changed) {
        ResolveConstraints(true);
        accelerationsStale = true;
    }
    return changed;
}

bool MechanicsEngine::SetInstantaneousObjects() {
    return AnyOf(mechanicsObjects, [this](MechanicsObject* m) { return m->SetInstantaneous(this); });
}

bool MechanicsEngine::MakeInstantaneous() {
    bool const changed = SetInstantaneousObjects();
    if (changed) {
        ResolveConstraints(true);
        accelerationsStale = true;
    }
    return changed;
}

bool MechanicsEngine::NumericPreprocessObjects(bool instantaneous) {
    return AnyOf(mechanicsObjects,
                 [this, instantaneous](MechanicsObject* m) { return m->NumericPreprocess(this, instantaneous); });
}

// Keeps no bit like the symbolic Preprocess: each call reaches the objects again, so calls have to
// be paired by the caller.
bool MechanicsEngine::NumericPreprocess(bool instantaneous) {
    bool const changed = NumericPreprocessObjects(instantaneous);
    if (changed) NumericResolveConstraints();
    return changed;
}

bool MechanicsEngine::NumericPostprocessObjects() {
    return AnyOf(mechanicsObjects, [this](MechanicsObject* m) { return m->NumericPostprocess(this); });
}

bool MechanicsEngine::NumericPostprocess() {
    bool const changed = NumericPostprocessObjects();
    if (changed) NumericResolveConstraints();
    return changed;
}

void MechanicsEngine::NumericZeroConstraintVelocities() {
    ForEach(mechanicsObjects, [](MechanicsObject* m) { m->NumericZeroConstraintVelocity(); });
}

void MechanicsEngine::NumericUnzeroConstraintVelocities() {
    // In the reverse order: of two objects on one constraint, the first to zero it puts it back last.
    std::vector<MechanicsObject*> zeroed;
    ForEach(mechanicsObjects, [&zeroed](MechanicsObject* m) { zeroed.push_back(m); });
    for (auto m = zeroed.rbegin(); m != zeroed.rend(); ++m) (*m)->NumericUnzeroConstraintVelocity();
}

// Returns the answer of the postprocess step; that of the preprocess step is dropped. The resolve
// in the middle runs whether or not preprocessing changed anything.
bool MechanicsEngine::NumericEvaluateModel() {
    NumericPreprocess(false);
    DoNumericCache();
    NumericResolveConstraints();
    return NumericPostprocess();
}

// Flags the numeric results first and then tells the force objects, so one that asks the engine
// during the call already finds them stale.
void MechanicsEngine::OnChangedNumeric() {
    numericAccelerationsStale = true;
    numericAccelerationsComputed = false;
    ForEach(forceObjects, [this](MechanicsObject* m) { m->OnNumericMechanicsEngineChanged(this); });
}

// ---- caches ----

void MechanicsEngine::DoCache() {
    if (!engine) return;
    SymGeomModel& model = engine->SymbolicModel();
    ForEachForce(forceObjects, [&model](ForceObject* f) { f->DoCache(model); });
}

void MechanicsEngine::DoNumericCache() {
    ForEachForce(forceObjects, [](ForceObject* f) { f->DoNumericCache(); });
}

void MechanicsEngine::EvaluateCacheAt(SymScalar variable, SymScalar value) {
    ForEachForce(forceObjects, [&variable, &value](ForceObject* f) { f->EvaluateCacheAt(variable, value); });
}

// Replaces t by t + d, where d is the environment's dummy time: 3*t + 1 becomes 3*(t + d) + 1.
// ReplaceDummyTimeVariable then sets d to 0, which gives 3*t + 1 again. With no environment both
// return the expression as it came.
SymScalar MechanicsEngine::ExpandExplicitTimeVariable(SymScalar expression) {
    if (!environment) return expression;
    SymScalar t = environment->Time();
    SymScalar shifted = environment->Time() + environment->DummyTime();
    return expression.EvaluateAt(t, shifted, true);
}

void MechanicsEngine::ExpandExplicitTimeVariableInCache() {
    if (!environment) return;
    EvaluateCacheAt(environment->Time(), environment->Time() + environment->DummyTime());
}

SymScalar MechanicsEngine::ReplaceDummyTimeVariable(SymScalar expression) {
    if (!environment) return expression;
    SymScalar d = environment->DummyTime();
    SymScalar zero(0);
    return expression.EvaluateAt(d, zero, true);
}

void MechanicsEngine::ReplaceDummyTimeVariable(SymVector& vector) {
    vector.setxy(ReplaceDummyTimeVariable(vector.x()), ReplaceDummyTimeVariable(vector.y()));
}

// ---- deletion ----

void MechanicsEngine::NotifyPendingDeletions(gob_list* list, SCGObjectNotificationHandler* handler) {
    if (!list || !handler) return;
    for (gobject* g = list->head_including_deleted_items(); g; g = list->next_including_deleted_items())
        if (g->edit_state() == gobject::kDeleted) handler->Notify(SCGObject(g));
}

// The order matters: marks become deletions, handlers hear of them while the objects are still in
// the lists, then the lists drop them. The undo state is saved last and so describes the lists
// after the removal.
void MechanicsEngine::HandleDeletions(SCGObjectNotificationHandler* handler) {
    forceObjects.make_tentative_deletions_permanent();
    mechanicsObjects.make_tentative_deletions_permanent();
    NotifyPendingDeletions(&forceObjects, handler);
    NotifyPendingDeletions(&mechanicsObjects, handler);
    forceObjects.do_permanent_deletions(nullptr);
    mechanicsObjects.do_permanent_deletions(nullptr);
    forceObjects.save_state_for_undo();
    mechanicsObjects.save_state_for_undo();
}

namespace {

// Takes the flags by reference, as a free function has no access to the engine's members. All
// three are bool, so swapped arguments would compile; keep the order symbolic stale, numeric
// stale, numeric computed.
void AfterRemoval(bool& accelerations, bool& numeric, bool& computed) {
    computed = false;
    accelerations = true;
    numeric = true;
}

} // namespace

// Existing marks are cleared first, so that marks left in the lists don't take other objects
// along. A null object marks nothing, yet pending deletions are still handled and the caches still
// go stale. The result is true in either case.
bool MechanicsEngine::RemoveObject(SCGObject object, SCGObjectNotificationHandler* handler) {
    forceObjects.unmark_all();
    mechanicsObjects.unmark_all();
    if (object) object->set_state_bit(gobject::kBitMarkedForDeletion, true);
    HandleDeletions(handler);
    AfterRemoval(accelerationsStale, numericAccelerationsStale, numericAccelerationsComputed);
    return true;
}

bool MechanicsEngine::RemoveSelectedObjects(SCGObjectNotificationHandler* handler) {
    forceObjects.unmark_all();
    mechanicsObjects.unmark_all();
    // Marks in one pass and deletes afterwards, so no list is altered while it is being walked.
    auto mark = [](gobject* g) {
        if (g->selected()) g->set_state_bit(gobject::kBitMarkedForDeletion, true);
    };
    for_each_live(forceObjects, mark);
    for_each_live(mechanicsObjects, mark);
    HandleDeletions(handler);
    AfterRemoval(accelerationsStale, numericAccelerationsStale, numericAccelerationsComputed);
    return true;
}

bool MechanicsEngine::OnGeometryObjectDeleted(SCGObject object, SCGObjectNotificationHandler* handler) {
    // The geometry object is marked before the entries are asked, so that an entry checking what
    // it depends on can see the mark. Each live entry then decides for itself whether it goes too.
    if (object) object->set_state_bit(gobject::kBitMarkedForDeletion, true);
    forceObjects.unmark_all();
    mechanicsObjects.unmark_all();
    for_each_live(forceObjects, [](gobject* g) { g->perhaps_mark_for_deletion(); });
    for_each_live(mechanicsObjects, [](gobject* g) { g->perhaps_mark_for_deletion(); });
    HandleDeletions(handler);
    AfterRemoval(accelerationsStale, numericAccelerationsStale, numericAccelerationsComputed);
    return true;
}

/*
 * Keeps two lists of mechanical objects and an environment in step with a geometry engine.
 * Variable bookkeeping arrives through the installed handler, which forwards each call to the
 * engine here, and from there it reaches the environment and both lists. A change marks variables
 * and accelerations stale, tells the force objects, and then redraws as few mechanics names as the
 * recorded list version, stem and generator index allow. Without a geometry engine the change and
 * naming entry points return early.
 */
#include "mechanics/MechanicsEngine.h"

#include "base/namegen.h"
#include "engine/GeometryEngine.h"
#include "mechanics/MechanicsEnvironment.h"
#include "mechanics/MechanicsObject.h"

MechanicsEngine::MechanicsEngine(GeometryEngine* geometry) : engine(geometry), environment(new MechanicsEnvironment) {
    if (!engine) return;
    engine->SetRegenerateVariablesHandler(new MechanicsEngineRegenerateVariablesHandler(this));
    engine->GetConstraintName(cnt_mechanics, true);
}

MechanicsEngine::~MechanicsEngine() {
    // The geometry engine may outlive this engine: nothing of it may still
    // point here.
    if (engine) {
        // The installed handler may belong to another mechanics engine, so it is removed only if
        // it leads back here. The geometry engine owns it, hence no delete.
        auto* handler = dynamic_cast<MechanicsEngineRegenerateVariablesHandler*>(engine->RegenerateVariablesHandler());
        if (handler && handler->Mechanics() == this) engine->SetRegenerateVariablesHandler(nullptr);
        if (engine->GetMechanicsEngine() == this) engine->SetMechanicsEngine(nullptr);
    }
    delete environment;
    environment = nullptr;
    initialConditions = SymScalar();
    differentialEquations = SymScalar();
    mechanicsObjects.clear();
    forceObjects.clear();
}

void MechanicsEngine::Accept(gobjectVisitor& visitor) {
    mechanicsObjects.Accept(visitor);
    forceObjects.Accept(visitor);
}

namespace {

// The live entries, in list order.
template <class F>
void ForEachEntry(gob_list& list, F f) {
    // The list itself holds the position between head() and next(), so f must not walk the same
    // list.
    for (gobject* g = list.head(); g; g = list.next()) f(g);
}

} // namespace

void MechanicsEngine::AddToVariableEngine(VariableEngine& variables) {
    if (environment) environment->AddToVariableEngine(variables);
    ForEachEntry(forceObjects, [&variables](gobject* g) { g->AddToVariableEngine(variables); });
    ForEachEntry(mechanicsObjects, [&variables](gobject* g) { g->AddToVariableEngine(variables); });
}

void MechanicsEngine::RefreshVariableEngine(VariableEngine& variables) {
    ForEachEntry(forceObjects, [&variables](gobject* g) { g->RefreshVariableEngine(variables); });
    ForEachEntry(mechanicsObjects, [&variables](gobject* g) { g->RefreshVariableEngine(variables); });
    if (environment) environment->RefreshVariableEngine(variables);
}

void MechanicsEngine::RefreshFromVariableEngine(VariableEngine& variables) {
    ForEachEntry(forceObjects, [&variables](gobject* g) { g->RefreshFromVariableEngine(variables); });
    ForEachEntry(mechanicsObjects, [&variables](gobject* g) { g->RefreshFromVariableEngine(variables); });
    if (environment) environment->RefreshFromVariableEngine(variables);
    // New numbers outdate only the numeric accelerations; the symbolic flag stays as it was.
    numericAccelerationsStale = true;
}

void MechanicsEngine::OnChanged() {
    if (!engine) return;
    // Rebuilt before the variables' next use, once for a run of changes.
    engine->MarkRegenerateVariables();
    OnObjectsChanged();
}

void MechanicsEngine::OnObjectsChanged(MechanicsObject* appended) {
    if (!engine) return;
    engine->MarkVariablesStale();
    accelerationsStale = true;
    numericAccelerationsStale = true;
    for_each_live(forceObjects,
                  [this](gobject* g) { static_cast<MechanicsObject*>(g)->OnMechanicsEngineChanged(this); });
    // Must precede RefreshNames, which compares the generator's stem with the one last noted to
    // decide whether the old names stand.
    if (environment) engine->SetMechanicsNameStem(environment->NameStem());
    RefreshNames(appended);
    numericAccelerationsComputed = false;
}

// Uses engine unchecked, so callers must have ruled out null. If the generator is not a
// SimpleNameGenerator, same_stem is false and every call redraws all names.
void MechanicsEngine::RefreshNames(MechanicsObject* appended) {
    auto* generator = dynamic_cast<SimpleNameGenerator*>(engine->ConstraintNameGenerator(cnt_mechanics));
    bool const same_stem = generator && generator->Stem() == namedStem;
    // Drawn afresh, the names of the objects named last would be the same again: only an
    // object appended since draws its own, from where the last left off.
    if (same_stem && namedVersion == mechanicsObjects.version()) return;
    // Holds only if the append was the sole list change since the last drawing. With names drawn
    // at version 7, an append starting from 7 qualifies; after another change to version 8 the
    // append starts from 8, and all are redrawn.
    if (same_stem && appended && namedVersion == appendedFrom) {
        // Other draws may have moved the generator, so it is put back to the noted end first.
        generator->SetIndex(namesEnd);
        appended->InitializeNames(engine);
        NoteNames(generator);
        return;
    }
    InitializeNames();
}

// Call only once the names are drawn, since it records the generator's position as their end.
void MechanicsEngine::NoteNames(SimpleNameGenerator const* generator) {
    namedVersion = mechanicsObjects.version();
    namesEnd = generator ? generator->Index() : 0;
    namedStem = generator ? generator->Stem() : CEString();
}

void MechanicsEngine::InitializeNames() {
    if (!engine) return;
    engine->GetConstraintName(cnt_mechanics, true);
    GeometryEngine* geometry = engine;
    for_each_live(mechanicsObjects,
                  [geometry](gobject* g) { static_cast<MechanicsObject*>(g)->InitializeNames(geometry); });
    NoteNames(dynamic_cast<SimpleNameGenerator*>(engine->ConstraintNameGenerator(cnt_mechanics)));
}

int MechanicsEngine::CountFreeAccelerations() {
    int count = 0;
    ForEachEntry(mechanicsObjects, [&count](gobject* g) {
        // The type code guards the static_cast. Two scalar constraints and one vector constraint
        // give 1 + 1 + 2 = 4.
        if (g->type() == kFreeConstraintType) count += static_cast<FreeConstraint*>(g)->IsVector() ? 2 : 1;
    });
    return count;
}

SymScalar MechanicsEngine::DummyVariable(CEString const& name, SCReal value) {
    return SymScalar(CEString("____DUMMY") + name, value, false);
}

// m_mechanics is not owned or checked for null; it stays valid because the mechanics engine's
// destructor uninstalls this handler.
void MechanicsEngineRegenerateVariablesHandler::AddToVariableEngine(VariableEngine& variables) {
    m_mechanics->AddToVariableEngine(variables);
}

void MechanicsEngineRegenerateVariablesHandler::RefreshVariableEngine(VariableEngine& variables) {
    m_mechanics->RefreshVariableEngine(variables);
}

void MechanicsEngineRegenerateVariablesHandler::RefreshFromVariableEngine(VariableEngine& variables) {
    m_mechanics->RefreshFromVariableEngine(variables);
}

void MechanicsEngineRegenerateVariablesHandler::OnChanged() { m_mechanics->OnChanged(); }

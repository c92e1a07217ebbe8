#pragma once

// The mechanics half of a run: the mechanical objects in two lists of counted
// handles, the environment, and the geometry engine whose graph places every
// object. It takes part in the engine's variable bookkeeping through the
// regenerate-variables handler it installs; its destructor removes that
// handler and the engine's pointer back to it, so that the geometry engine may
// outlive it.

#include "algebra/SymScalar.h"
#include "base/CEString.h"
#include "engine/GeometryEngineHandlers.h"
#include "geometry/goblist.h"

class GeometryEngine;
class MechanicsEnvironment;
class VariableEngine;
class gobjectVisitor;

// Type code of a free constraint among the mechanical objects.
inline constexpr int kFreeConstraintType = 132;

class MechanicsEngine {
public:
    // Default environment, empty lists; installs the handler and restarts the
    // engine's mechanics-name generator.
    explicit MechanicsEngine(GeometryEngine* engine);
    ~MechanicsEngine();
    MechanicsEngine(MechanicsEngine const&) = delete;
    MechanicsEngine& operator=(MechanicsEngine const&) = delete;

    GeometryEngine* GetGeometryEngine() const { return engine; }
    MechanicsEnvironment* GetEnvironment() const { return environment; }
    gob_list& ForceObjects() { return forceObjects; }
    gob_list& MechanicsObjects() { return mechanicsObjects; }
    bool AccelerationsStale() const { return accelerationsStale; }
    bool NumericAccelerationsStale() const { return numericAccelerationsStale; }
    bool NumericAccelerationsComputed() const { return numericAccelerationsComputed; }
    bool Preprocessed() const { return preprocessed; }

    // The mechanics objects, then the force objects, deleted entries included.
    void Accept(gobjectVisitor& visitor);
    // The environment first, then force objects, then mechanics objects.
    void AddToVariableEngine(VariableEngine& variables);
    // Force objects, mechanics objects, then the environment.
    void RefreshVariableEngine(VariableEngine& variables);
    // As above; then the numeric accelerations are stale.
    void RefreshFromVariableEngine(VariableEngine& variables);
    // Regenerates the engine's variables, marks everything stale and draws the
    // mechanics names afresh from the environment's stem.
    void OnChanged();
    // Restarts the mechanics-name generator.
    void InitializeNames();
    // 1 per scalar free constraint, 2 per vector one (a free constraint that
    // is not scalar).
    int CountFreeAccelerations();
    bool HaveFreeAccelerations() { return CountFreeAccelerations() > 0; }
    bool AppNeedsToRecomputeModel() { return CountFreeAccelerations() > 0; }
    // A variable "____DUMMY" + name holding value, not a model parameter.
    static SymScalar DummyVariable(CEString const& name, SCReal value);

private:
    GeometryEngine* engine;
    MechanicsEnvironment* environment;
    gob_list forceObjects;
    gob_list mechanicsObjects;
    bool accelerationsStale = true;
    bool numericAccelerationsStale = true;
    bool preprocessed = false;
    bool numericAccelerationsComputed = false;
    SymScalar differentialEquations;
    SymScalar initialConditions;
};

// Lets the mechanics engine take part in the geometry engine's variable
// bookkeeping; the geometry engine owns it.
class MechanicsEngineRegenerateVariablesHandler : public SCRegenerateVariablesHandler {
public:
    explicit MechanicsEngineRegenerateVariablesHandler(MechanicsEngine* mechanics) : m_mechanics(mechanics) {}
    void AddToVariableEngine(VariableEngine& variables) override;
    void RefreshVariableEngine(VariableEngine& variables) override;
    void RefreshFromVariableEngine(VariableEngine& variables) override;
    void OnChanged() override;
    MechanicsEngine* Mechanics() const { return m_mechanics; }

private:
    MechanicsEngine* m_mechanics;
};

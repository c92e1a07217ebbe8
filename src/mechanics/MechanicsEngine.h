#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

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

class AppliedVelocity;
class DenseMatrix;
class SymScalarList;
class ForceObject;
class FreeConstraint;
class GeometryEngine;
class LayoutBudget;
class MechanicsEnvironment;
class SimpleNameGenerator;
class MechanicsObject;
class Motor;
class QuantitativeSymEdge;
class SCGObjectNotificationHandler;
class SymExpression;
class SymIncidence;
class SymVector;
class VariableEngine;
class VectorSymEdge;
class gobjectVisitor;
class s_vector;

// A caller-defined quantity whose rates the engine measures.
class SCQuantityMeasurer {
public:
    virtual ~SCQuantityMeasurer() = default;
    virtual SymScalar Measure(GeometryEngine* engine) = 0;
    virtual SCReal NumericMeasure(GeometryEngine* engine) = 0;
};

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

    // ---- the two lists ----
    // Registers the object's variables; both accelerations become stale.
    void AddForceObject(ForceObject* object);
    // Registers the object's variables, then regenerates and renames.
    void AddMechanicsObject(MechanicsObject* object);

    // ---- queries: the first match in list order ----
    FreeConstraint* AsFreeConstraint(SCGObject object);
    Motor* AsMotor(SCGObject object);
    AppliedVelocity* AsAppliedVelocity(SCGObject object);
    bool HasMotorOrAppliedVelocity(SCGObject object);
    bool HaveVelocityObject();
    // The motors that drive their quantity themselves: those on a quantity no free constraint frees.
    std::vector<Motor*> DrivingMotors();
    // Gives every driving motor's quantity its value at the given time of a run, counted from
    // the value it had at the first call; answers how many motors were driven.
    int DriveMotorsAt(double time);
    // The driving motors' quantities given symbolically as functions of the time (each motor's
    // own time-dependent value, with the given time variable in place of the environment's),
    // and back; a pair, answering whether one changed.
    bool DriveMotorsSymbolically(SymScalar const& time);
    bool ReleaseMotorsSymbolically();
    // The mass degrees of freedom of the force objects.
    int CountMassDOF();
    // The fastest rate (1/s) a spring or damper can move the lightest mass by: sqrt(k / m) of the
    // stiffest spring and c / m of the strongest damper, the mass the least of the figure's; 0
    // without springs, dampers or masses.
    double StiffestRate();
    // The equal pieces an interval of the given length is integrated in, so that each is at most
    // 1/60 s (a frame of the page at speed 1) and at most 1/64 of the period the rate gives. A
    // rate that would ask for more than kMaxStiffPieces is too stiff to follow: its pieces are
    // those of the time alone.
    static constexpr int kMaxStiffPieces = 512;
    static constexpr double kPiecesPerSecond = 60;
    static int StiffPieces(double rate, double interval);
    static bool TooStiff(double rate, double interval);
    static VectorSymEdge* AsVectorSymEdge(gobject* object);
    static QuantitativeSymEdge* AsQuantitativeSymEdge(gobject* object);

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
    // As OnChanged, for an object that registered its own quantities in the
    // variable engine: the variables are stale but need no rebuild.
    // An object just appended to the list names itself; the others keep theirs.
    void OnObjectsChanged(MechanicsObject* appended = nullptr);
    // Restarts the mechanics-name generator.
    void InitializeNames();
    // 1 per scalar free constraint, 2 per vector one (a free constraint that
    // is not scalar).
    int CountFreeAccelerations();
    bool HaveFreeAccelerations();
    bool AppNeedsToRecomputeModel() { return CountFreeAccelerations() > 0; }
    // A variable "____DUMMY" + name holding value, not a model parameter.
    static SymScalar DummyVariable(CEString const& name, SCReal value);

    // ---- visibility ----
    void SetVisibility(SCGObject object, SymScalar visibility);
    void ClearVisibility(SCGObject object);
    void SubstituteInitialValues(SymExpression& expression);

    // ---- phases (MechanicsEnginePhases.cpp); each answers whether an object changed ----
    bool Preprocess(bool instantaneous);
    bool PreprocessObjects(bool instantaneous);
    bool Postprocess();
    bool PostprocessObjects();
    bool MakeTimeDependent();
    bool SetTimeDependentObjects();
    bool MakeInstantaneous();
    bool SetInstantaneousObjects();
    bool NumericPreprocess(bool instantaneous);
    bool NumericPreprocessObjects(bool instantaneous);
    bool NumericPostprocess();
    bool NumericPostprocessObjects();
    void NumericZeroConstraintVelocities();
    void NumericUnzeroConstraintVelocities();
    bool NumericEvaluateModel();
    // Plans again and constructs numerically and symbolically, with the
    // symbolic model's mechanics switch set as asked.
    void ResolveConstraints(bool mechanics);
    // Plans again and constructs; the symbolic model's flags stay. Within the
    // probes of one acceleration solve only the first resolve plans again.
    void NumericResolveConstraints();
    void OnChangedNumeric();

    // ---- caches and the explicit time ----
    void DoCache();
    void DoNumericCache();
    void EvaluateCacheAt(SymScalar variable, SymScalar value);
    // t becomes t + d, the dummy time.
    SymScalar ExpandExplicitTimeVariable(SymScalar expression);
    void ExpandExplicitTimeVariableInCache();
    SymScalar ReplaceDummyTimeVariable(SymScalar expression);
    void ReplaceDummyTimeVariable(SymVector& vector);

    // ---- deletion for an interactive caller; each answers true ----
    bool RemoveObject(SCGObject object, SCGObjectNotificationHandler* handler);
    bool RemoveSelectedObjects(SCGObjectNotificationHandler* handler);
    bool OnGeometryObjectDeleted(SCGObject object, SCGObjectNotificationHandler* handler);
    void HandleDeletions(SCGObjectNotificationHandler* handler);
    void NotifyPendingDeletions(gob_list* list, SCGObjectNotificationHandler* handler);

    // ---- rates (MechanicsEngineRates.cpp) ----
    // The derivative of the cleaned expression with respect to the variable.
    static SymScalar MeasureVelocity(SymScalar expression, SymScalar variable);
    static SymVector MeasureVelocity(SymVector const& vector, SymScalar variable);
    static void MeasureVelocityAcceleration(SymScalar expression, SymScalar& velocity, SymScalar& acceleration,
                                            SymScalar variable);
    static void MeasureVelocityAcceleration(SymVector const& vector, SymVector& velocity, SymVector& acceleration,
                                            SymScalar variable);
    // Velocity and acceleration of a point at the present instant.
    void MeasureCoordinatesVelocityAcceleration(SCGObject point, SymVector& velocity, SymVector& acceleration);
    void NumericMeasureCoordinatesVelocityAcceleration(SCGObject point, s_vector& velocity, s_vector& acceleration);
    // The current time variable fixed at 0.
    SymScalar PostprocessResult(SymScalar expression);
    bool PostprocessResult(SymVector& vector);
    void SetTimeZero(SymScalar& expression);
    void SetTimeZero(SymVector& vector);

    // ---- equations of motion by virtual work (MechanicsEngineMotion.cpp) ----
    // A new symbolic value (and its number) for a quantitative constraint;
    // answers the old symbolic value.
    static SymScalar ReplaceConstraintValue(QuantitativeSymEdge* edge, SymScalar value);
    static SymScalar ReplaceComponentValue(VectorSymEdge* edge, int component, SymScalar value);
    SymScalar VirtualWork(SymScalar coordinate);
    SymScalar ReactionForceAfterCache(SymScalar coordinate);
    SymScalar WorkFromUnitParameterAcceleration(SymScalar displaced, SymScalar accelerated);
    // The numeric twin: the generalised force of displaced while accelerated has a unit
    // second derivative; the number of accelerated is put back afterwards.
    SCReal NumericWorkFromUnitParameterAcceleration(SymScalar displaced, SymScalar accelerated);
    void ComputeInitialForces(SymScalarList& coordinates, DenseMatrix& forces);
    void ComputeForceAccelerationJacobian(SymScalarList& coordinates, DenseMatrix& jacobian);
    // x = -J^-1 F, J's independent parts each by itself.
    void SolveByParts(DenseMatrix const& jacobian, DenseMatrix const& forces, DenseMatrix& x);
    bool ComputeInstantaneousAccelerationsAfterCache(SymScalarList& coordinates, SymScalarList& accelerations);
    bool ComputeInstantaneousAccelerations(SymScalarList& coordinates, SymScalarList& accelerations);
    void GetAndZeroFreeAccelerations(SymScalarList& coordinates);
    // False without free constraints.
    bool ComputeFreeAccelerations();
    void EnsureFreeAccelerationsUpToDate();
    void ComputeDifferentialEquations(SymScalarList& accelerations);
    void NullifyDifferentialEquations();
    SymScalar ODEWithInitialConditions();
    SymScalar GetDifferentialEquations();
    SymScalar const& DifferentialEquations() const { return differentialEquations; }
    SymScalar const& InitialConditions() const { return initialConditions; }
    // Inert(Inert(x, t), t).
    SymScalar InertAcceleration(SymScalar x);
    void InertAccelerations(SymScalarList& coordinates, DenseMatrix& out);
    SymScalar VelocityDummyVariable(SymScalar variable);
    void AddVelocityDummyVariable(SymScalar variable);
    void AddVelocityDummyVariables(SymScalarList& variables);
    SymScalar ReplaceVelocityDummyVariable(SymScalar expression, SymScalar variable);
    SymScalar ReplaceVelocityDummyVariables(SymScalar expression, SymScalarList& variables);
    void ReplaceVelocityDummyVariables(DenseMatrix& matrix, SymScalarList& variables);
    bool ComputeAccelerationEquations(SymScalarList& coordinates, SymScalarList& equations);

    // ---- reaction forces and forces on pins (MechanicsEngineReactions.cpp) ----
    // The generalised force along a quantitative constraint or an incidence;
    // found false (and 0) for any other object. Every probed value is put back.
    SymScalar ReactionForce(SCGObject object, bool& found);
    SCReal NumericReactionForce(SCGObject object, bool& found);
    SymVector ReactionForceVectorConstraint(SCGObject object, bool& found);
    s_vector NumericReactionForceVectorConstraint(SCGObject object, bool& found);
    SymScalar ReactionForce(SymScalar variable);
    SCReal NumericReactionForce(SymScalar variable);
    SymScalar ReactionForceAfterCache(QuantitativeSymEdge* edge);
    SymVector ReactionForceAfterCache(VectorSymEdge* edge);
    SymScalar ReactionForceAfterCacheOnIncidence(SymIncidence* incidence);
    SCReal NumericReactionForceAfterCacheOnIncidence(SymIncidence* incidence);
    SymVector DirectionOfAction(SCGObject edge, SCGObject pin, bool& found);
    s_vector NumericDirectionOfAction(SCGObject edge, SCGObject pin, bool& found);
    // The edge at the pin holds the object to its other end rigidly.
    bool InBody(SCGObject edge, SCGObject pin, SCGObject object);
    SymVector ForceOnPinContribution(SCGObject edge, SCGObject pin, SCGObject object, bool& found);
    s_vector NumericForceOnPinContribution(SCGObject edge, SCGObject pin, SCGObject object, bool& found);
    // The force the pin exerts on the object; (0, 0), found false, for a pin
    // that is not a point.
    SymVector ForceOnPin(SCGObject pin, SCGObject object, bool& found);
    s_vector NumericForceOnPin(SCGObject pin, SCGObject object, bool& found);

    // ---- velocities and accelerations of measured quantities (MechanicsEngineRates.cpp) ----
    SymVector MeasureCoordinatesVelocity(SCGObject object);
    SymScalar MeasureDistanceVelocity(SCGObject first, SCGObject second);
    SymScalar MeasureAngleVelocity(SCGObject first, SCGObject second, int s1, int s2);
    SymScalar MeasureDirectionVelocity(SCGObject line);
    void MeasureDistanceVelocityAcceleration(SCGObject first, SCGObject second, SymScalar& velocity,
                                             SymScalar& acceleration);
    void MeasureAngleVelocityAcceleration(SCGObject first, SCGObject second, int s1, int s2, SymScalar& velocity,
                                          SymScalar& acceleration);
    void MeasureDirectionVelocityAcceleration(SCGObject line, SymScalar& velocity, SymScalar& acceleration);
    void MeasureQuantityVelocityAcceleration(SCQuantityMeasurer* measurer, SymScalar& velocity,
                                             SymScalar& acceleration);
    SymVector MeasureCoordinatesAcceleration(SCGObject object);
    SymScalar MeasureDistanceAcceleration(SCGObject first, SCGObject second);
    SymScalar MeasureAngleAcceleration(SCGObject first, SCGObject second, int s1, int s2);
    SymScalar MeasureDirectionAcceleration(SCGObject line);
    void NumericMeasureDistanceVelocityAcceleration(SCGObject first, SCGObject second, SCReal& velocity,
                                                    SCReal& acceleration);
    void NumericMeasureAngleVelocityAcceleration(SCGObject first, SCGObject second, int s1, int s2, SCReal& velocity,
                                                 SCReal& acceleration);
    void NumericMeasureDirectionVelocityAcceleration(SCGObject line, SCReal& velocity, SCReal& acceleration);
    void NumericMeasureQuantityVelocityAcceleration(SCQuantityMeasurer* measurer, SCReal& velocity,
                                                    SCReal& acceleration);
    SymScalar ResultantAcceleration(FreeConstraint* free);
    SymVector ResultantVectorAcceleration(FreeConstraint* free);
    SCReal NumericResultantAcceleration(FreeConstraint* free);
    s_vector NumericResultantVectorAcceleration(FreeConstraint* free);

    SCReal NumericVirtualWork();
    SCReal NumericReactionForceAfterCache(QuantitativeSymEdge* edge);
    s_vector NumericReactionForceAfterCache(VectorSymEdge* edge);
    SCReal NumericReactionForceAfterCache(SymScalar variable);
    void NumericComputeInitialForces(SCReal* forces, int n);
    // False, with every acceleration indeterminate, when J is singular.
    bool NumericComputeInstantaneousAccelerationsAfterCache(SCReal* accelerations, int n);
    bool NumericComputeInstantaneousAccelerations(SCReal* accelerations, int n);
    bool NumericComputeFreeAccelerations();
    void EnsureNumericFreeAccelerationsUpToDate();
    // The layout's budget, which the numeric accelerations' probes count on: once it is spent no
    // further probe is made, the accelerations stay stale and NumericAccelerationsCut is set.
    // Null (the default) for no limit; not owned.
    void SetWorkBudget(LayoutBudget const* budget) { workBudget = budget; }
    bool NumericAccelerationsCut() const { return numericAccelerationsCut; }

private:
    GeometryEngine* engine;
    MechanicsEnvironment* environment;
    gob_list forceObjects;
    gob_list mechanicsObjects;
    bool accelerationsStale = true;
    bool numericAccelerationsStale = true;
    bool preprocessed = false;
    bool numericAccelerationsComputed = false;
    LayoutBudget const* workBudget = nullptr;
    bool numericAccelerationsCut = false;
    // The mechanics objects' names as last drawn: the list's version then, where the generator
    // stood after them and its stem; appendedFrom is the version before the latest append.
    // The motors, prescribed velocities and free constraints by kind and constraint, in list
    // order, as of the list's version: looked up, never walked.
    std::map<std::pair<int, gobject const*>, std::vector<MechanicsObject*>> onConstraint;
    std::uint64_t onConstraintVersion = ~std::uint64_t(0);
    MechanicsObject* FirstOnConstraint(int code, gobject const* constraint);
    std::uint64_t namedVersion = ~std::uint64_t(0);
    std::uint64_t appendedFrom = ~std::uint64_t(0) - 1;
    std::int64_t namesEnd = 0;
    CEString namedStem;
    // Draws the names anew unless the last drawing stands; an appended object alone draws its own.
    void RefreshNames(MechanicsObject* appended);
    void NoteNames(SimpleNameGenerator const* generator);
    // Whether the budget forbids the next probe; notes the cut.
    bool OutOfWork();
    // The probes of one solve change derivative parts, never a real value nor the
    // graph, so the plan made at their first resolve holds for all of them; a
    // change of the graph still asks for a new plan by itself.
    enum class ProbePlan { Off, Armed, Kept };
    ProbePlan probePlan = ProbePlan::Off;
    // The rates of the force objects under each probe of a free coordinate, which the columns
    // of J weigh by the forces of their caches (MechanicsEngineMotion.cpp).
    struct ProbedRates;
    SCReal NumericReactionForceAfterCache(QuantitativeSymEdge* edge, ProbedRates* rates, int row);
    s_vector NumericReactionForceAfterCache(VectorSymEdge* edge, ProbedRates* rates, int row);
    void NumericComputeInitialForces(SCReal* forces, int n, ProbedRates* rates);
    void NumericComputeForceAccelerationJacobianColumn(SCReal* forces, SCReal* jacobian, int n, int column,
                                                       ProbedRates const& rates);
    void NumericComputeForceAccelerationJacobian(SCReal* forces, SCReal* jacobian, int n, ProbedRates const& rates);
    // The probes of coordinates in parts of the figure that share nothing made in one solve, one
    // coordinate of each part at a time (MechanicsEngineMotion.cpp).
    struct ProbeParts;
    bool FindProbeParts(ProbedRates const& rates, ProbeParts& parts);
    bool NumericComputeInitialForcesByParts(SCReal* forces, ProbedRates& rates, ProbeParts const& parts);
    void NumericComputeForceAccelerationJacobianByParts(SCReal* forces, SCReal* jacobian, int n,
                                                        ProbedRates const& rates, ProbeParts const& parts);
    void NumericComputeForceAccelerationJacobianColumn(SCReal* forces, SCReal* jacobian, int n, int column,
                                                       ProbedRates const& rates, std::vector<SCReal> const& probed);
    // Row i of a column whose probe gave the objects the forces probed.
    static SCReal JacobianEntry(SCReal const* forces, int i, ProbedRates const& rates,
                                std::vector<SCReal> const& probed);
    // One solve; the first that records into an empty `drawn` leaves there what it drew.
    void SolveNotingDraws(std::vector<std::int64_t>& drawn);
    // Draws from the symbolic model what the given number of solves, each drawing as one that ran, would have.
    void DrawAsSolves(std::vector<std::int64_t> const& drawn, long count);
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

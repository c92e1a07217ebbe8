/*
 * Declares the objects that carry masses, forces, springs and driven or freed constraints, with
 * each physical quantity kept twice: as a symbolic expression and as a real number. Expressions
 * enter the variable engine through AddToVariableEngine, and the refresh methods carry numbers
 * between the engine and the value fields. A force object first fills its cache from the figure,
 * then gives a force and a displacement, whose product is its virtual work; the numeric side
 * repeats this with its own cache. Springs, dampers and actuators exert nothing by themselves: a
 * SpringDamperActuator groups them, and a two-point or two-line force object applies the group.
 * Motor, AppliedVelocity and FreeConstraint instead act on the value of a constraint, through
 * preprocess and postprocess calls that come in pairs.
 */
#pragma once

// Mechanical objects: graph objects with a visibility of their own that the
// mechanics engine drives through its phases. Force objects add virtual work
// to the equations of motion; they act at a point (PointForce), on a line's
// direction (LineTorque), along the line between two points (TwoPointForce) or
// on the angle between two lines (TwoLineTorque).

#include "algebra/SCPrimitiveReal.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/Downcast.h"
#include "geometry/coregeom.h"
#include "geometry/goblist.h"
#include "symgeometry/ControlledVisibilityVertex.h"
#include "symgeometry/SymCoregeom.h"

// These classes appear below only behind pointers and references, so a declaration is enough.
// Holding one by value or calling into it from an inline body would need its full header.
class GeometryEngine;
class MechanicsEngine;
class MechanicsEnvironment;
class SymExpression;
class SymGeomModel;
class SymGPoint;
class SymGVector;
class VariableOccurrences;

// Joins the graph side and the visibility side: the gobject operations below are answered inline
// by the matching CV functions of ControlledVisibilityVertex. A subclass that overrides one of
// them takes over the visibility's share of the work too.
class MechanicsObject : public gobject, public ControlledVisibilityVertex {
public:
    MechanicsObject();
    ~MechanicsObject() override;

    // ---- graph-object operations ----
    int type() const override { return 106; }
    bool IsMechanicsObject() const override { return true; }
    // Classes with one quantity inherit this and its counterpart below. Those with several
    // expressions, such as AppliedForce, Spring and Motor, override both, because the base knows
    // of one quantity handle and no more.
    void RefreshFromVariableEngine(VariableEngine& engine) override;
    void RefreshVariableEngine(VariableEngine& engine) override;
    void AgeAssociatedExpressions(VariableEngine& engine) override { CVAgeAssociatedExpressions(engine); }
    void RegisterVariableValues(VariableValueStore& store) override { CVRegisterVariableValues(store); }
    bool HaveVariable() override { return CVHaveVariable(); }
    void ApplyFunctional(SymScalarFunctional& functional) override { CVApplyFunctional(functional); }
    void SetVisibility(SymScalar& visibility) override { CVSetVisibility(visibility); }
    void ClearVisibility() override { CVClearVisibility(); }
    bool IsVisible() override { return CVIsVisible(); }
    // Declared pure again, so each concrete class has to decide what it registers. One-quantity
    // classes pass their expression to AddQuantityToVariableEngine; FreeConstraint deliberately
    // registers nothing.
    void AddToVariableEngine(VariableEngine& engine) override = 0;

    // ---- mechanics hooks, in slot order ----
    virtual bool Preprocess(MechanicsEngine* engine, bool instantaneous);
    // Counterpart of Preprocess. Motor, AppliedVelocity and FreeConstraint override both, and keep
    // saved values in fields from one call to the other, so a new override of one usually needs
    // the other.
    virtual bool Postprocess(MechanicsEngine* engine);
    virtual bool SetTimeDependent(MechanicsEngine* engine);
    virtual bool SetInstantaneous(MechanicsEngine* engine);
    // The numeric pair mirrors the symbolic one but has separate saved fields, so numeric and
    // symbolic passes do not share their saved state.
    virtual bool NumericPreprocess(MechanicsEngine* engine, bool instantaneous);
    virtual bool NumericPostprocess(MechanicsEngine* engine);
    // Does nothing by default, since most objects hold no constraint velocity. The three
    // constraint objects at the end override it together with the call that undoes it.
    virtual void NumericZeroConstraintVelocity() {}
    virtual void NumericUnzeroConstraintVelocity() {}
    // FrictionForce is the class here that overrides this hook and the numeric one below: it keeps
    // a velocity computed from the engine, which has to be worked out afresh when the engine
    // changes.
    virtual void OnMechanicsEngineChanged(MechanicsEngine* engine);
    virtual void OnNumericMechanicsEngineChanged(MechanicsEngine* engine);
    // The number of inertial coordinates the object brings: 0 without inertia, 2 for a MassObject,
    // which moves in the plane, and 1 for a MomentObject, which turns. A mass and a moment
    // together thus stand for 3.
    virtual int MassDOF() { return 0; }
    // Overridden by the classes whose numbers do not fit the single quantity below, among them
    // AppliedForce, Spring and Motor.
    virtual void RefreshRealValue();
    // The number 0 here also means that the class does not use the one-quantity protocol:
    // AppliedForce, Spring and Motor keep this default though they hold expressions. Do not read 0
    // as proof of a vanishing force.
    virtual SymScalar Quantity() { return SymScalar(0); }
    // Goes with Quantity and MeasureQuantityRealValue. The classes below that override one of the
    // three override all three, so that expression, stored number and reported number concern the
    // same quantity.
    virtual void SetQuantityRealValue(SCReal const& value);
    virtual SCReal MeasureQuantityRealValue() { return SCReal(0); }
    // The answer has two parts, the returned flag and the vector in out. PointForce and
    // TwoPointForce override this and the numeric twin; the torque classes act on directions, not
    // at points, and keep the default.
    virtual bool ForceOnPinContribution(MechanicsEnvironment* environment, SCGObject pin, SCGObject body,
                                        SymVector& out);
    virtual bool NumericForceOnPinContribution(MechanicsEnvironment* environment, SCGObject pin, SCGObject body,
                                               s_vector& out);
    virtual bool SubstituteInitialVelocity(MechanicsEngine* engine, SymExpression& expression);
    // Answers how many entries of the free accelerations it used.
    virtual int AddToDifferentialEquations(MechanicsEngine* engine, SymScalarList& freeAccelerations, int index,
                                           SymScalarList& equations, SymScalarList& initialConditions);
    // FreeConstraint is the class here that overrides this, as its unknown accelerations need a
    // further step once the equations have been formed.
    virtual void PostprocessDifferentialEquations(MechanicsEngine* engine, VariableOccurrences& equations);
    // Overridden by Motor, AppliedVelocity and FreeConstraint, which hold names for positions and
    // velocities.
    virtual void InitializeNames(GeometryEngine* engine);
    // True for the objects that prescribe a motion, Motor and AppliedVelocity. FreeConstraint
    // stays false: it has velocities too, but they are unknowns of the motion and not given.
    virtual bool IsVelocityObject() { return false; }

    // ---- the quantity protocol ----
    // Registers the visibility, consolidates the expression in place, adds it
    // to the engine into the quantity handle, then pushes the values.
    void AddQuantityToVariableEngine(VariableEngine& engine, SymScalar& quantity);
    SCGObject const& QuantityHandle() const { return quantityHandle; }

protected:
    // The one-object deletion rule: marked when the referenced object is.
    bool MarkWith(gobject* referenced);
    // The two-object rule.
    bool MarkWith(gobject* first, gobject* second);
    // The setter rule: the expression becomes the given one; a plain number
    // also becomes the value.
    static void SetWithValue(SymScalar& expression, SCReal& value, SymScalar const& given);

    // Room for one registered expression. A class that registers more adds handles of its own, as
    // Spring does for its natural length and AppliedVelocity for three further components.
    SCGObject quantityHandle;
};

// Leaves the kind of coordinate to four subclasses: a point's position, a line's angle, a
// distance, or the angle between two lines. They supply the factors, rates and caches, while the
// work is put together here from those parts.
class ForceObject : public MechanicsObject {
public:
    // Every class in this hierarchy answers a number of its own, abstract ones included. A new
    // subclass that forgets to override type() would pass for its base.
    int type() const override { return 113; }
    // ForceFactor times DisplacementFactor(parameter).
    SymScalar VirtualWork(SymScalar parameter, MechanicsEnvironment* environment);
    // The numeric virtual work: the generalised force on each of the object's coordinates (a
    // point's two, a distance's or an angle's one) times the coordinate's rate, summed.
    SCReal NumericVirtualWork(MechanicsEnvironment* environment);
    // Its two parts. The rates are those of the figure's numbers as they now move; the forces
    // come from the numeric cache, the environment and the object's own values alone, never
    // from the figure's numbers, so that the forces of one cache weigh the rates of any state.
    // Answers the number of coordinates, at most two.
    virtual int NumericRates(SCReal rates[2]);
    // Needs DoNumericCache first, as the forces come from that cache. The entries must stand in
    // the same order as those of NumericRates. An array parameter is really a pointer, so the
    // compiler does not check that the caller has room for two.
    virtual void NumericGeneralisedForces(MechanicsEnvironment* environment, SCReal forces[2]);
    // Adds force times rate over the first count entries. Forces {3, 4} with rates {2, 1} and
    // count 2 give 6 + 4 = 10; with count 1 the second entries are left out and the work is 6.
    // Pass the count that NumericRates answered.
    static SCReal NumericWork(SCReal const forces[2], SCReal const rates[2], int count);
    // Must run before the symbolic factors are asked for a force, and again after the figure or
    // the referenced objects change, since a cache does not follow them by itself.
    virtual void DoCache(SymGeomModel& model);
    // Separate from DoCache: filling one cache leaves the other as it was, so a caller that needs
    // both expressions and numbers has to run both.
    virtual void DoNumericCache();
    // Puts a value in place of a variable in what DoCache stored, so it comes after DoCache. A
    // later DoCache builds the expressions anew and the substitution has to be repeated.
    virtual void EvaluateCacheAt(SymScalar variable, SymScalar value);
    // The product of the two factors below.
    SymScalar WorkFromUnitParameterAcceleration(MechanicsEnvironment* environment, SymScalar parameter,
                                                SymScalar accelerated);
    // The factors of that work, each of one coordinate, which the engine forms once per
    // coordinate and multiplies for every pair: the force that a unit second derivative of
    // accelerated gives the object, and the object's virtual displacement by parameter (a
    // vector for a point, a scalar for a line). An object without inertia has none.
    struct WorkFactor {
        // False marks a factor that does not exist, as for the unit acceleration of an object
        // without inertia. That differs from a factor that exists and happens to be zero.
        bool present = false;
        // Tells which of the two fields below carries the value. The two factors of one product
        // must agree on it: both vectors for a point, both scalars for an angle or a distance.
        bool is_vector = false;
        SymVector vector = SymVector(SymScalar(0), SymScalar(0), false);
        SymScalar scalar = SymScalar(0);
        // Every component the number 0, so that its product with any factor is the number 0.
        bool ExactlyZero() const;
    };
    // PointForce and LineTorque override this, as a mass or a moment may stand behind them.
    // TwoPointForce and TwoLineTorque do not, so they keep the answer for an object without
    // inertia.
    virtual WorkFactor UnitAccelerationFactor(MechanicsEnvironment* environment, SymScalar accelerated);
    // Depends on the parameter alone and not on the environment, which is why it can be formed
    // once and multiplied with many force factors. For a point at (x, 2x) the displacement by x is
    // (1, 2).
    virtual WorkFactor DisplacementFactor(SymScalar parameter);
    // The force (or torque) the object exerts, from its cache.
    virtual WorkFactor ForceFactor(MechanicsEnvironment* environment);
    static SymScalar WorkOf(WorkFactor const& force, WorkFactor const& displacement);

    // The caches are stored as computed.
    static void Simplify(SymGeomModel&, SymScalar&) {}
    static void Simplify(SymGeomModel&, SymVector&) {}
};

// The coordinate is a position, so forces, rates and displacements have two components. Subclasses
// give the force law as Force and NumericForce, and this class turns it into factors and work.
class PointForce : public ForceObject {
public:
    PointForce();
    int type() const override { return 114; }
    bool perhaps_mark_for_deletion() override { return MarkWith(point.get()); }
    bool ForceOnPinContribution(MechanicsEnvironment* environment, SCGObject pin, SCGObject body,
                                SymVector& out) override;
    bool NumericForceOnPinContribution(MechanicsEnvironment* environment, SCGObject pin, SCGObject body,
                                       s_vector& out) override;
    WorkFactor ForceFactor(MechanicsEnvironment* environment) override;
    int NumericRates(SCReal rates[2]) override;
    void NumericGeneralisedForces(MechanicsEnvironment* environment, SCReal forces[2]) override;
    void DoCache(SymGeomModel& model) override;
    void DoNumericCache() override;
    void EvaluateCacheAt(SymScalar variable, SymScalar value) override;
    WorkFactor UnitAccelerationFactor(MechanicsEnvironment* environment, SymScalar accelerated) override;
    WorkFactor DisplacementFactor(SymScalar parameter) override;

    // The symbolic law, with NumericForce as its twin. Nothing ties the two together, so a change
    // to one law has to be made in the other as well, or the symbolic and numeric equations part
    // ways.
    virtual SymVector Force(MechanicsEnvironment* environment) = 0;
    virtual s_vector NumericForce(MechanicsEnvironment* environment) = 0;
    // Not pure, because a force without inertia has no such part. MassObject is the point force
    // here that overrides it.
    virtual SymVector ForceFromUnitParameterAcceleration(MechanicsEnvironment* environment, SymScalar accelerated);

    // Fresh geometry, not the caches.
    SymPoint P() const;
    // Reads the point as it now stands. After the figure moves, this can differ from
    // NumericCachedPosition until the numeric cache is filled again.
    s_point NumericP() const;
    SymVector VirtualDisplacement(SymScalar parameter) const;

    SCGObject const& Point() const { return point; }
    // Replaces the handle and nothing else: both cached positions still belong to the old point
    // until DoCache and DoNumericCache run again.
    void SetPoint(SCGObject p) { point = p; }
    SymPoint const& CachedPosition() const { return cachedPosition; }
    s_point const& NumericCachedPosition() const { return numericCachedPosition; }

protected:
    SCGObject point;
    SymPoint cachedPosition;
    s_point numericCachedPosition;
};

// The rotational counterpart of PointForce, with the line's angle as its one coordinate. Torque,
// rate and displacement are therefore scalars, and the second entry of the two-entry arrays goes
// unused.
class LineTorque : public ForceObject {
public:
    LineTorque();
    int type() const override { return 115; }
    bool perhaps_mark_for_deletion() override { return MarkWith(line.get()); }
    WorkFactor ForceFactor(MechanicsEnvironment* environment) override;
    int NumericRates(SCReal rates[2]) override;
    void NumericGeneralisedForces(MechanicsEnvironment* environment, SCReal forces[2]) override;
    void DoCache(SymGeomModel& model) override;
    void DoNumericCache() override;
    void EvaluateCacheAt(SymScalar variable, SymScalar value) override;
    WorkFactor UnitAccelerationFactor(MechanicsEnvironment* environment, SymScalar accelerated) override;
    WorkFactor DisplacementFactor(SymScalar parameter) override;

    virtual SymScalar Torque(MechanicsEnvironment* environment) = 0;
    virtual SCReal NumericTorque(MechanicsEnvironment* environment) = 0;
    // MomentObject overrides this; AppliedTorque keeps the default, since a given torque does not
    // depend on angular acceleration.
    virtual SymScalar TorqueFromUnitParameterAcceleration(MechanicsEnvironment* environment, SymScalar accelerated);

    SymScalar Angle() const;
    // The present angle, against the stored one in NumericCachedAngle. Code that weighs the forces
    // of one cache against other states must not mix the two.
    SCReal NumericAngle() const;
    SymScalar VirtualDisplacement(SymScalar parameter) const;

    SCGObject const& Line() const { return line; }
    // As with a point, the cached angles are left alone and describe the former line until the
    // caches are filled again.
    void SetLine(SCGObject l) { line = l; }
    SymScalar const& CachedAngle() const { return cachedAngle; }
    SCReal const& NumericCachedAngle() const { return numericCachedAngle; }

protected:
    SCGObject line;
    SymScalar cachedAngle;
    SCReal numericCachedAngle;
};

// The coordinate is the distance between the points, so the force law is a scalar although the
// force acts in the plane. For points at (0, 0) and (3, 4) the coordinate is 5, and only a change
// of that 5 does work.
class TwoPointForce : public ForceObject {
public:
    int type() const override { return 119; }
    bool perhaps_mark_for_deletion() override { return MarkWith(firstPoint.get(), secondPoint.get()); }
    // Overridden because the force acts at real points, so a pin at one of the ends can take up a
    // share of it. The scalar force has to become a vector along the joining line for this.
    bool ForceOnPinContribution(MechanicsEnvironment* environment, SCGObject pin, SCGObject body,
                                SymVector& out) override;
    bool NumericForceOnPinContribution(MechanicsEnvironment* environment, SCGObject pin, SCGObject body,
                                       s_vector& out) override;
    WorkFactor ForceFactor(MechanicsEnvironment* environment) override;
    WorkFactor DisplacementFactor(SymScalar parameter) override;
    int NumericRates(SCReal rates[2]) override;
    void NumericGeneralisedForces(MechanicsEnvironment* environment, SCReal forces[2]) override;
    void DoCache(SymGeomModel& model) override;
    void DoNumericCache() override;
    void EvaluateCacheAt(SymScalar variable, SymScalar value) override;

    virtual SymScalar Force(MechanicsEnvironment* environment) = 0;
    virtual SCReal NumericForce(MechanicsEnvironment* environment) = 0;

    SymPoint P0() const;
    SymPoint P1() const;
    s_point NumericP0() const;
    s_point NumericP1() const;
    SymScalar Distance() const;
    SCReal NumericDistance() const;
    SymScalar VirtualDisplacement(SymScalar parameter) const;

    // Takes both ends at once, so that the object is not left with one new and one old end. The
    // cached distances are not touched and need a new DoCache and DoNumericCache.
    void SetPoints(SCGObject first, SCGObject second) {
        firstPoint = first;
        secondPoint = second;
    }
    SCGObject const& FirstPoint() const { return firstPoint; }
    SCGObject const& SecondPoint() const { return secondPoint; }
    SymScalar const& CachedDistance() const { return cachedDistance; }
    SCReal const& NumericCachedDistance() const { return numericCachedDistance; }

protected:
    SCGObject firstPoint;
    SCGObject secondPoint;
    SymScalar cachedDistance;
    // No constructor is declared for this class, so this initialiser is what gives the number a
    // defined start. The 0 is a placeholder before the first DoNumericCache, not a measured
    // distance.
    SCReal numericCachedDistance = SCReal(0);
};

// Built like TwoPointForce, with the angle between the lines in place of the distance. Turning
// both lines by the same amount leaves that angle, and so the work, unchanged.
class TwoLineTorque : public ForceObject {
public:
    int type() const override { return 120; }
    bool perhaps_mark_for_deletion() override { return MarkWith(firstLine.get(), secondLine.get()); }
    WorkFactor ForceFactor(MechanicsEnvironment* environment) override;
    WorkFactor DisplacementFactor(SymScalar parameter) override;
    int NumericRates(SCReal rates[2]) override;
    void NumericGeneralisedForces(MechanicsEnvironment* environment, SCReal forces[2]) override;
    void DoCache(SymGeomModel& model) override;
    void DoNumericCache() override;
    void EvaluateCacheAt(SymScalar variable, SymScalar value) override;

    virtual SymScalar Torque(MechanicsEnvironment* environment) = 0;
    virtual SCReal NumericTorque(MechanicsEnvironment* environment) = 0;

    SymLine L0() const;
    SymLine L1() const;
    s_line NumericL0() const;
    s_line NumericL1() const;
    SymScalar Angle() const;
    SCReal NumericAngle() const;
    SymScalar VirtualDisplacement(SymScalar parameter) const;

    SCGObject const& FirstLine() const { return firstLine; }
    SCGObject const& SecondLine() const { return secondLine; }
    // Sets both lines together and leaves the cached angles as they are, so the caches have to be
    // filled again before the next force is taken.
    void SetLines(SCGObject first, SCGObject second) {
        firstLine = first;
        secondLine = second;
    }
    SymScalar const& CachedAngle() const { return cachedAngle; }
    SCReal const& NumericCachedAngle() const { return numericCachedAngle; }

protected:
    SCGObject firstLine;
    SCGObject secondLine;
    SymScalar cachedAngle;
    SCReal numericCachedAngle = SCReal(0);
};

// ---- masses, moments, applied forces and torques, friction ----

class MassObject : public PointForce {
public:
    MassObject(SCGObject point, SymScalar const& mass);
    int type() const override { return 129; }
    void AddToVariableEngine(VariableEngine& engine) override { AddQuantityToVariableEngine(engine, mass); }
    // Mass objects have a visit method of their own. MomentObject and the applied forces and
    // torques do not override Accept and go through the inherited one.
    void Accept(gobjectVisitor& visitor) override { visitor.VisitMassObject(*this); }
    int MassDOF() override { return 2; }
    SymScalar Quantity() override { return mass; }
    void SetQuantityRealValue(SCReal const& value) override;
    // Answers the stored number; nothing is measured or evaluated here, so it is as recent as the
    // last refresh or setter.
    SCReal MeasureQuantityRealValue() override { return massValue; }
    SymVector Force(MechanicsEnvironment* environment) override;
    s_vector NumericForce(MechanicsEnvironment* environment) override;
    // The inertial part of the mass, kept apart from Force so that the engine can collect the
    // coefficients of the unknown accelerations.
    SymVector ForceFromUnitParameterAcceleration(MechanicsEnvironment* environment, SymScalar accelerated) override;
    // SetMass with the number 5 makes both the expression and massValue 5. With a symbol m only
    // the expression changes, and massValue keeps its old number until a refresh brings the new
    // one. The other SetWithValue setters behave alike.
    void SetMass(SymScalar const& m) { SetWithValue(mass, massValue, m); }
    SymScalar const& Mass() const { return mass; }
    SCReal const& MassValue() const { return massValue; }

private:
    SymScalar mass;
    SCReal massValue;
};

// Does for a line's angle what MassObject does for a point: it carries inertia, but with one
// coordinate instead of two.
class MomentObject : public LineTorque {
public:
    MomentObject(SCGObject line, SymScalar const& moment);
    int type() const override { return 130; }
    void AddToVariableEngine(VariableEngine& engine) override { AddQuantityToVariableEngine(engine, moment); }
    int MassDOF() override { return 1; }
    SymScalar Quantity() override { return moment; }
    void SetQuantityRealValue(SCReal const& value) override;
    SCReal MeasureQuantityRealValue() override { return momentValue; }
    SymScalar Torque(MechanicsEnvironment* environment) override;
    SCReal NumericTorque(MechanicsEnvironment* environment) override;
    SymScalar TorqueFromUnitParameterAcceleration(MechanicsEnvironment* environment, SymScalar accelerated) override;
    void SetMoment(SymScalar const& m) { SetWithValue(moment, momentValue, m); }
    SCReal const& MomentValue() const { return momentValue; }

private:
    SymScalar moment;
    SCReal momentValue;
};

// A given torque without inertia, so MassDOF stays 0 and the unit-acceleration torque is not
// overridden.
class AppliedTorque : public LineTorque {
public:
    AppliedTorque(SCGObject line, SymScalar const& torque);
    int type() const override { return 118; }
    void AddToVariableEngine(VariableEngine& engine) override { AddQuantityToVariableEngine(engine, torque); }
    SymScalar Quantity() override { return torque; }
    void SetQuantityRealValue(SCReal const& value) override;
    SCReal MeasureQuantityRealValue() override { return torqueValue; }
    SymScalar Torque(MechanicsEnvironment* environment) override;
    SCReal NumericTorque(MechanicsEnvironment* environment) override;
    void SetTorque(SymScalar const& t) { SetWithValue(torque, torqueValue, t); }
    SCReal const& TorqueValue() const { return torqueValue; }

private:
    SymScalar torque;
    SCReal torqueValue;
};

// Its quantity has two components, which the one-quantity protocol cannot hold. It therefore
// overrides registration and refreshing itself, and the inherited scalar Quantity stays at 0.
class AppliedForce : public PointForce {
public:
    AppliedForce(SCGObject point, SymVector const& force);
    int type() const override { return 116; }
    void AddToVariableEngine(VariableEngine& engine) override;
    void RefreshFromVariableEngine(VariableEngine& engine) override;
    void RefreshVariableEngine(VariableEngine& engine) override;
    void RefreshRealValue() override;
    SymVector Force(MechanicsEnvironment* environment) override;
    s_vector NumericForce(MechanicsEnvironment* environment) override;
    // The scalar MeasureQuantityRealValue still answers 0 for this class, so code that wants the
    // force's number has to ask here.
    virtual s_vector MeasureVectorRealValue() { return forceValue; }
    void SetForce(SymVector const& f);
    s_vector const& ForceValue() const { return forceValue; }

private:
    SymVector force;
    s_vector forceValue;
    // The handle for the second component, beside the inherited quantityHandle. Registering both
    // through one handle would lose the first.
    SCGObject yHandle;
};

// A force of given magnitude at the vector's second point, along the vector.
class AppliedForceAlongVector : public PointForce {
public:
    AppliedForceAlongVector(SymGVector* vector, SymScalar magnitude);
    int type() const override { return 117; }
    void AddToVariableEngine(VariableEngine& engine) override { AddQuantityToVariableEngine(engine, magnitude); }
    SymScalar Quantity() override { return magnitude; }
    void SetQuantityRealValue(SCReal const& value) override;
    SCReal MeasureQuantityRealValue() override { return magnitudeValue; }
    // This replaces PointForce's version, so the position has to be cached here as well as the
    // direction. The same holds for the numeric and substituting overrides below.
    void DoCache(SymGeomModel& model) override;
    void DoNumericCache() override;
    void EvaluateCacheAt(SymScalar variable, SymScalar value) override;
    SymVector Force(MechanicsEnvironment* environment) override;
    s_vector NumericForce(MechanicsEnvironment* environment) override;
    // The unit direction from the vector's first point to its second.
    SymVector V() const;
    // Has length 1, so that the magnitude alone sets the size of the force. From (0, 0) to (3, 4)
    // the direction is (0.6, 0.8), and a magnitude of 10 gives the force (6, 8).
    s_vector NumericV() const;
    s_point NumericVectorCenter() const;
    void SetForce(SymScalar const& m) { SetWithValue(magnitude, magnitudeValue, m); }

private:
    SymScalar magnitude;
    SCReal magnitudeValue;
    SCGObject vector;
    SymVector cachedDirection;
    s_vector numericCachedDirection;
};

// A force against the point's velocity whose magnitude is a law of the speed.
class FrictionForce : public PointForce {
public:
    // speed is the variable in which law is written, not a value. A law that uses a different
    // variable would not respond to the point's speed.
    FrictionForce(SymGPoint* point, SymScalar law, SymScalar speed);
    int type() const override { return 112; }
    void AddToVariableEngine(VariableEngine& engine) override { AddQuantityToVariableEngine(engine, law); }
    // The environment overload of Force takes no velocity, so the stored one must have been
    // computed by this hook beforehand. The numeric velocity has its own hook below.
    void OnMechanicsEngineChanged(MechanicsEngine* engine) override { ComputeVelocityVector(engine); }
    void OnNumericMechanicsEngineChanged(MechanicsEngine* engine) override { ComputeNumericVelocityVector(engine); }
    SymScalar Quantity() override { return law; }
    void SetQuantityRealValue(SCReal const& value) override;
    SCReal MeasureQuantityRealValue() override { return lawValue; }
    SymVector Force(MechanicsEnvironment* environment) override;
    s_vector NumericForce(MechanicsEnvironment* environment) override;
    SymVector Force(SymVector velocity);
    // Takes the velocity from the caller instead of the stored one. With a law of 2 times the
    // speed, the velocity (3, 4) has speed 5 and magnitude 10, which gives the force (-6, -8).
    s_vector NumericForce(s_vector velocity);
    void ComputeVelocityVector(MechanicsEngine* engine);
    void ComputeNumericVelocityVector(MechanicsEngine* engine);
    // Replaces the law but not speedVariable, so the new law must be written in the variable given
    // to the constructor.
    void SetForce(SymScalar const& f) { SetWithValue(law, lawValue, f); }

private:
    SymScalar law;
    SymScalar speedVariable;
    SCReal lawValue;
    SymVector velocity;
    s_vector numericVelocity;
};

// ---- springs, dampers and actuators ----

class Spring : public MechanicsObject {
public:
    // A spring made without a natural length has L = 0.
    Spring(SymScalar const& constant, SymScalar const& naturalLength = SymScalar(0));
    int type() const override { return 108; }
    // A spring has two expressions, the constant and the natural length, so it registers and
    // refreshes them itself instead of using the one-quantity protocol.
    void AddToVariableEngine(VariableEngine& engine) override;
    void RefreshFromVariableEngine(VariableEngine& engine) override;
    void RefreshVariableEngine(VariableEngine& engine) override;
    void RefreshRealValue() override;
    void SetSpringConstant(SymScalar const& k) { SetWithValue(springConstant, springConstantValue, k); }
    void SetNaturalLength(SymScalar const& l) { SetWithValue(naturalLength, naturalLengthValue, l); }
    // x is the present length and not the stretch. At x = 5 a natural length of 2 leaves a stretch
    // of 3, while the default of 0 makes the whole 5 count.
    SymScalar Force(SymScalar x);
    SCReal NumericForce(SCReal x);
    SymScalar const& NaturalLength() const { return naturalLength; }
    SymScalar const& SpringConstant() const { return springConstant; }

private:
    SymScalar naturalLength;
    SymScalar springConstant;
    SCReal naturalLengthValue;
    SCReal springConstantValue;
    SCGObject naturalLengthHandle;
};

// Depends on the rate v alone, so unlike a spring it needs no length and gets by with a single
// quantity.
class Damper : public MechanicsObject {
public:
    explicit Damper(SymScalar const& coefficient);
    int type() const override { return 109; }
    void AddToVariableEngine(VariableEngine& engine) override { AddQuantityToVariableEngine(engine, coefficient); }
    SymScalar Quantity() override { return coefficient; }
    void SetQuantityRealValue(SCReal const& value) override;
    SCReal MeasureQuantityRealValue() override { return coefficientValue; }
    void SetDampingCoefficient(SymScalar const& c) { SetWithValue(coefficient, coefficientValue, c); }
    SymScalar Force(SymScalar v);
    SCReal NumericForce(SCReal v);

private:
    SymScalar coefficient;
    SCReal coefficientValue;
};

// A force law in a length variable and a rate variable.
class Actuator : public MechanicsObject {
public:
    Actuator(SymScalar law, SymScalar lengthVariable, SymScalar rateVariable);
    int type() const override { return 110; }
    void AddToVariableEngine(VariableEngine& engine) override { AddQuantityToVariableEngine(engine, law); }
    SymScalar Quantity() override { return law; }
    void SetQuantityRealValue(SCReal const& value) override;
    SCReal MeasureQuantityRealValue() override { return forceValue; }
    // Changes the law alone; the length and rate variables stay those of the constructor, so the
    // new law has to be written in them.
    void SetForce(SymScalar const& f) { SetWithValue(law, forceValue, f); }
    // x and v take the places of lengthVariable and rateVariable in the law. With the law 2 l + 3
    // r, the call Force(4, 1) gives 8 + 3 = 11.
    SymScalar Force(SymScalar x, SymScalar v);
    SCReal NumericForce(SCReal x, SCReal v);

private:
    SymScalar law;
    SymScalar lengthVariable;
    SymScalar rateVariable;
    SCReal forceValue;
};

// A MechanicsObject and not a ForceObject: it knows no points or lines and does no work by itself.
// The force object that holds it supplies the length or angle and its rate.
class SpringDamperActuator : public MechanicsObject {
public:
    // Any part may be null.
    SpringDamperActuator(Spring* spring, Damper* damper, Actuator* actuator);
    int type() const override { return 111; }
    void AddToVariableEngine(VariableEngine& engine) override;
    void RefreshFromVariableEngine(VariableEngine& engine) override;
    void RefreshVariableEngine(VariableEngine& engine) override;
    void RefreshRealValue() override;
    // The parts need different arguments: the spring takes x, the damper v and the actuator both.
    // A part that is absent must be skipped, so take the parts through the accessors below.
    SymScalar Force(SymScalar x, SymScalar v);
    SCReal NumericForce(SCReal x, SCReal v);
    // The parts present (flag and object both set), or null.
    Spring* SpringPart() const { return hasSpring ? As<Spring>(spring.get()) : nullptr; }
    Damper* DamperPart() const { return hasDamper ? As<Damper>(damper.get()) : nullptr; }
    Actuator* ActuatorPart() const { return hasActuator ? As<Actuator>(actuator.get()) : nullptr; }

private:
    // Defined outside this header, so it can be used only where that definition is visible. Being
    // private, it serves this class's own registration and refresh methods.
    template <class F>
    void ForEachPart(F f);

    SCGObject spring;
    SCGObject damper;
    SCGObject actuator;
    // The flags start false and have to be set along with the handles: the accessors answer null
    // when a flag is off, even if its handle holds an object.
    bool hasSpring = false;
    bool hasDamper = false;
    bool hasActuator = false;
};

// Applies a combination between two points: the distance serves as length and its rate as
// velocity. Registration and refreshing are overridden because the expressions belong to the
// combination and not to this object.
class SpringDamperActuatorForceObject : public TwoPointForce {
public:
    SpringDamperActuatorForceObject(SCGObject first, SCGObject second, SpringDamperActuator* combination);
    int type() const override { return 124; }
    void AddToVariableEngine(VariableEngine& engine) override;
    void RefreshFromVariableEngine(VariableEngine& engine) override;
    void RefreshVariableEngine(VariableEngine& engine) override;
    void RefreshRealValue() override;
    void Accept(gobjectVisitor& visitor) override { visitor.VisitSpringDamperActuatorForceObject(*this); }
    SymScalar Force(MechanicsEnvironment* environment) override;
    SCReal NumericForce(MechanicsEnvironment* environment) override;
    SpringDamperActuator* Combination() const;

private:
    // The constants live in the combination, so two force objects given the same one share them,
    // and changing its spring affects both.
    SCGObject combination;
};

// Applies the same kind of combination between two lines. The length then stands for an angle, so
// the natural length is the angle at rest and the rate an angular one.
class RotationalSpringDamperActuatorForceObject : public TwoLineTorque {
public:
    RotationalSpringDamperActuatorForceObject(SCGObject first, SCGObject second, SpringDamperActuator* combination);
    int type() const override { return 128; }
    void AddToVariableEngine(VariableEngine& engine) override;
    void RefreshFromVariableEngine(VariableEngine& engine) override;
    void RefreshVariableEngine(VariableEngine& engine) override;
    void RefreshRealValue() override;
    void Accept(gobjectVisitor& visitor) override { visitor.VisitRotationalSpringDamperActuatorForceObject(*this); }
    SymScalar Torque(MechanicsEnvironment* environment) override;
    SCReal NumericTorque(MechanicsEnvironment* environment) override;
    SpringDamperActuator* Combination() const;

private:
    SCGObject combination;
};

// ---- objects that drive or free the value of a constraint ----

// Drives a scalar constraint: value + w t + a t^2 / 2, w the velocity variable.
class Motor : public MechanicsObject {
public:
    Motor(MechanicsEngine* engine, SCGObject constraint, SymScalar velocity, SymScalar acceleration);
    int type() const override { return 107; }
    bool perhaps_mark_for_deletion() override { return MarkWith(constraint.get()); }
    // Registers two expressions, velocity and acceleration; accelerationHandle serves the second
    // one.
    void AddToVariableEngine(VariableEngine& engine) override;
    void RefreshFromVariableEngine(VariableEngine& engine) override;
    void RefreshVariableEngine(VariableEngine& engine) override;
    void Accept(gobjectVisitor& visitor) override { visitor.VisitMotor(*this); }
    bool Preprocess(MechanicsEngine* engine, bool instantaneous) override;
    bool Postprocess(MechanicsEngine* engine) override;
    bool NumericPreprocess(MechanicsEngine* engine, bool instantaneous) override;
    bool NumericPostprocess(MechanicsEngine* engine) override;
    // Belongs with the unzero call below, which brings the motion back from unzeroedNumericValue.
    // Leaving out the second call would leave the motor standing still.
    void NumericZeroConstraintVelocity() override;
    void NumericUnzeroConstraintVelocity() override;
    void RefreshRealValue() override;
    bool SubstituteInitialVelocity(MechanicsEngine* engine, SymExpression& expression) override;
    int AddToDifferentialEquations(MechanicsEngine* engine, SymScalarList& freeAccelerations, int index,
                                   SymScalarList& equations, SymScalarList& initialConditions) override;
    void InitializeNames(GeometryEngine* engine) override;
    bool IsVelocityObject() override { return true; }

    void SetConstraint(SCGObject c) { constraint = c; }
    // Does not touch the value of velocityVariable, even for a plain number. SyncVelocityVariable
    // has to follow when an expression written with the variable is to be evaluated.
    void SetVelocity(SymScalar const& v) { SetWithValue(velocity, velocityValue, v); }
    void SetAcceleration(SymScalar const& a) { SetWithValue(acceleration, accelerationValue, a); }
    // The constraint's symbolic quantity; empty without a quantitative part.
    SymScalar GetConstraintValue();
    SCGObject const& Constraint() const { return constraint; }
    SymScalar const& Velocity() const { return velocity; }
    SymScalar const& Acceleration() const { return acceleration; }
    // The symbol that stands for the velocity in driven expressions, in place of the velocity
    // expression itself. The two are different objects and need not hold the same number at every
    // moment.
    SymScalar const& VelocityVariable() const { return velocityVariable; }
    SCName const& PositionName() const { return positionName; }
    SCName const& VelocityName() const { return velocityName; }
    SCReal const& VelocityValue() const { return velocityValue; }
    // The velocity variable takes the velocity's value (as a refresh from the variable engine
    // gives it), for a value written out with the variable.
    void SyncVelocityVariable() { velocityVariable.SetRealValue(velocityValue); }
    // Sets the numeric quantity to its value at the given time of a run, value + v t + a t^2/2
    // with the rates v + a t and a, from the value it had at the first call. False without a
    // quantity, at a time that is not finite or with a value that is not.
    bool DriveAt(double time);

private:
    SCGObject constraint;
    SymScalar velocity;
    SymScalar acceleration;
    SCReal velocityValue;
    SCReal accelerationValue;
    SymScalarList savedValues;
    SCReal savedNumericValue = SCReal(0);
    SCGObject accelerationHandle;
    // Kept apart from savedNumericValue, so that holding the motor still between preprocess and
    // postprocess does not overwrite the value that postprocess needs.
    SCReal unzeroedNumericValue = SCReal(0);
    SCName positionName;
    SCName velocityName;
    SymScalar velocityVariable;
    SymScalar positionTerm;
    SymScalar positionRateTerm;
    SymScalar velocityTerm;
    SymScalar velocityRateTerm;
    // The quantity's value when the run started (DriveAt).
    SCReal drivenStart = SCReal(0);
    // Marks that drivenStart was taken at the first DriveAt. Later calls count from that start,
    // not from the value already moved: with start 2, v = 3 and a = 4, time 2 gives 2 + 6 + 8 = 16
    // with rate 11, however often it is asked.
    bool drivenStartKnown = false;
};

// Drives both components of a coordinates or vector-difference constraint.
class AppliedVelocity : public MechanicsObject {
public:
    AppliedVelocity(MechanicsEngine* engine, SCGObject constraint, SymVector velocity);
    AppliedVelocity(MechanicsEngine* engine, SCGObject constraint, SymVector velocity, SymVector acceleration);
    ~AppliedVelocity() override;
    int type() const override { return 131; }
    bool perhaps_mark_for_deletion() override { return MarkWith(constraint.get()); }
    // Registers up to four numbers, two components each of velocity and acceleration, which is why
    // three handles are declared below beside the inherited one.
    void AddToVariableEngine(VariableEngine& engine) override;
    void RefreshFromVariableEngine(VariableEngine& engine) override;
    void RefreshVariableEngine(VariableEngine& engine) override;
    void Accept(gobjectVisitor& visitor) override { visitor.VisitAppliedVelocity(*this); }
    bool Preprocess(MechanicsEngine* engine, bool instantaneous) override;
    bool Postprocess(MechanicsEngine* engine) override;
    bool NumericPreprocess(MechanicsEngine* engine, bool instantaneous) override;
    bool NumericPostprocess(MechanicsEngine* engine) override;
    void NumericZeroConstraintVelocity() override;
    void NumericUnzeroConstraintVelocity() override;
    void RefreshRealValue() override;
    int AddToDifferentialEquations(MechanicsEngine* engine, SymScalarList& freeAccelerations, int index,
                                   SymScalarList& equations, SymScalarList& initialConditions) override;
    void InitializeNames(GeometryEngine* engine) override;
    bool IsVelocityObject() override { return true; }

    void SetConstraint(SCGObject c) { constraint = c; }
    SCGObject const& Constraint() const { return constraint; }
    SymVector const& Velocity() const { return velocity; }

private:
    SCGObject constraint;
    SymVector velocity;
    SymVector acceleration;
    s_vector numericVelocity;
    s_vector numericAcceleration;
    SymScalarList savedComponents;
    // The value from before numeric preprocessing. savedMovingValue is a separate field for the
    // zero and unzero pair, so the two kinds of saving do not overwrite each other.
    s_vector savedNumericValue;
    SCGObject velocityYHandle;
    SCGObject accelerationXHandle;
    SCGObject accelerationYHandle;
    s_vector savedMovingValue;
    SCName positionXName;
    SCName positionYName;
    SCName velocityXName;
    SCName velocityYName;
    SymScalar terms[8];
};

// Frees the value of a constraint as a coordinate of the motion: scalar on a
// quantitative constraint, two components on a coordinates or vector
// difference constraint.
class FreeConstraint : public MechanicsObject {
public:
    FreeConstraint(SCGObject constraint, MechanicsEngine* engine);
    ~FreeConstraint() override;
    int type() const override { return 132; }
    bool perhaps_mark_for_deletion() override { return MarkWith(constraint.get()); }
    // Registers nothing, not even its visibility.
    void AddToVariableEngine(VariableEngine&) override {}
    void RefreshFromVariableEngine(VariableEngine& engine) override;
    void Accept(gobjectVisitor& visitor) override { visitor.VisitFreeConstraint(*this); }
    bool Preprocess(MechanicsEngine* engine, bool instantaneous) override;
    bool Postprocess(MechanicsEngine* engine) override;
    bool NumericPreprocess(MechanicsEngine* engine, bool instantaneous) override;
    bool NumericPostprocess(MechanicsEngine* engine) override;
    bool SubstituteInitialVelocity(MechanicsEngine* engine, SymExpression& expression) override;
    // A scalar constraint has one free acceleration and a vector one has two. The answer lets the
    // caller move its index on: a vector constraint at index 3 answers 2, and the next object
    // starts at 5.
    int AddToDifferentialEquations(MechanicsEngine* engine, SymScalarList& freeAccelerations, int index,
                                   SymScalarList& equations, SymScalarList& initialConditions) override;
    void PostprocessDifferentialEquations(MechanicsEngine* engine, VariableOccurrences& equations) override;
    void InitializeNames(GeometryEngine* engine) override;
    // A probe of another free coordinate holds this one still: a scalar one's velocity is 0 until
    // it is put back.
    void NumericZeroConstraintVelocity() override;
    // Does the putting back that the comment above speaks of; the zeroed flag records whether
    // there is anything to put back.
    void NumericUnzeroConstraintVelocity() override;

    // True when the constraint is not a quantitative one.
    bool IsVector() const;
    // The static form takes the constraint itself, so the question can be asked before any
    // FreeConstraint exists for it.
    static bool IsVector(SCGObject const& constraint);
    void SetConstraint(SCGObject c) { constraint = c; }
    SCGObject const& Constraint() const { return constraint; }
    // The engine argument is ignored. The scalar and vector velocities are both stored whatever
    // the constraint is, so ask IsVector first to know which of the two has a meaning.
    SymScalar ScalarVelocity(MechanicsEngine*) const { return velocityVariable; }
    SymVector VectorVelocity(MechanicsEngine*) const { return velocityVariables; }
    void ZeroAcceleration();
    void ReplaceConstraintValue(MechanicsEngine* engine, int position, SymScalarList& unknowns);
    void PostprocessAccelerations(MechanicsEngine* engine, SymScalarList& accelerations);
    void ResetOldConstraintValue(VariableOccurrences& accelerations);
    // Takes this object's share from a list used by several objects. The objects must therefore be
    // visited in an order that matches the list, or they receive each other's accelerations.
    void PopAcceleration(MechanicsEngine* engine, SymScalarList& accelerations);
    void ReplaceOldConstraintValue(MechanicsEngine* engine);
    // index is a reference, so objects called in turn share one running position. The array is a
    // bare pointer without a length; the caller must supply one entry for each scalar constraint
    // and two for each vector one.
    void NumericPopAcceleration(MechanicsEngine* engine, SCReal* accelerations, int& index);
    SCReal StartValue();
    s_vector StartVectorValue();
    void SetConstraintValue(SCReal const& value);
    // The vector counterpart of the overload above. The argument's type picks the overload, not
    // the constraint, so it has to agree with IsVector.
    void SetConstraintValue(s_vector const& value);

    SymScalar const& Acceleration() const { return acceleration; }
    SymVector const& VectorAcceleration() const { return vectorAcceleration; }
    SCReal const& NumericAcceleration() const { return numericAcceleration; }
    s_vector const& NumericVectorAcceleration() const { return numericVectorAcceleration; }
    SymScalar const& ReplacementVariable() const { return replacementVariable; }
    SymScalar const& ReplacementVariableY() const { return replacementVariableY; }

    // Written by the simulation while it evaluates the model at a state.
    SCReal underlyingValue = SCReal(0);
    s_vector underlyingVectorValue;
    bool overrideFlag = false;

private:
    SCGObject constraint;
    SymScalar acceleration;
    SymScalar velocityVariable;
    SymVector vectorAcceleration;
    SymVector velocityVariables;
    SCReal numericAcceleration = SCReal(0);
    s_vector numericVectorAcceleration;
    SymScalar replacementVariable;
    SymScalar replacementVariableY;
    // Holds what a replacement variable displaced, with a second field for the y component, so
    // that the constraint's own expression is not lost while the variable stands in for it.
    SymScalar replacedValue;
    SymScalar replacedValueY;
    SCReal unzeroedNumericValue = SCReal(0);
    // False at the start, when unzeroedNumericValue is only a placeholder 0. Putting that 0 back
    // as a velocity would stop the coordinate, so the flag has to be looked at first.
    bool zeroed = false;
    SymScalarList savedComponents;
    SCReal savedNumericValue = SCReal(0);
    s_vector savedNumericVectorValue;
    SCName positionXName;
    SCName positionYName;
    SCName velocityXName;
    SCName velocityYName;
    SymScalar terms[8];
};

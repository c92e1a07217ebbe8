#pragma once

// The evaluator of geometric functions inside expressions: measurement nodes
// and implicit-equation nodes hand it their operands (names of objects of the
// model, or a list of point names) and take its answer. The geometry engine
// installs its evaluator in m_evaluator; until then the pointer is null and
// the nodes answer as if nothing could be measured.
//
// A symbolic operation answers the closed form in the variables of the
// symbolic model, or an error node where it cannot measure; a numeric one
// answers the current value with its time derivatives.

#include <cstdint>

#include "algebra/SCPrimitiveReal.h"

class SymScalar;
class SymVector;
class s_vector;

// The moment of area a moment node measures.
enum moment_type : int32_t { moment_ix = 0, moment_iy = 1, moment_ixy = 2 };

class GeometryEvaluator {
public:
    GeometryEvaluator() = default;
    GeometryEvaluator(GeometryEvaluator const&) = delete;
    GeometryEvaluator& operator=(GeometryEvaluator const&) = delete;
    virtual ~GeometryEvaluator() = default;

    // ---- scalars, symbolic: an error node where it cannot measure ----
    virtual SymScalar Distance(SymScalar a, SymScalar b) = 0;
    virtual SymScalar Slope(SymScalar a) = 0;
    virtual SymScalar Slope(SymScalar a, SymScalar b) = 0;
    virtual SymScalar Direction(SymScalar a) = 0;
    virtual SymScalar Direction(SymScalar a, SymScalar b) = 0;
    virtual SymScalar Angle(SymScalar a, SymScalar b) = 0;
    virtual SymScalar Angle(SymScalar a, SymScalar b, SymScalar c) = 0;
    virtual SymScalar Length(SymScalar a) = 0;
    virtual SymScalar Radius(SymScalar a) = 0;
    virtual SymScalar Area(SymScalar a) = 0;
    virtual SymScalar Perimeter(SymScalar a) = 0;
    virtual SymScalar Moment(SymScalar points, moment_type kind) = 0;
    virtual SymScalar AngularVelocity(SymScalar a) = 0;
    virtual SymScalar AngularAcceleration(SymScalar a) = 0;
    virtual SymScalar ReactionForce(SymScalar a) = 0;
    virtual SymScalar ResultantAcceleration(SymScalar a) = 0;

    // ---- scalars, numeric: indeterminate where it cannot measure, except
    // the mechanical four, which answer 0 ----
    virtual SCReal DistanceReal(SymScalar a, SymScalar b) = 0;
    virtual SCReal SlopeReal(SymScalar a) = 0;
    virtual SCReal SlopeReal(SymScalar a, SymScalar b) = 0;
    virtual SCReal DirectionReal(SymScalar a) = 0;
    virtual SCReal DirectionReal(SymScalar a, SymScalar b) = 0;
    virtual SCReal AngleReal(SymScalar a, SymScalar b) = 0;
    virtual SCReal AngleReal(SymScalar a, SymScalar b, SymScalar c) = 0;
    virtual SCReal LengthReal(SymScalar a) = 0;
    virtual SCReal RadiusReal(SymScalar a) = 0;
    virtual SCReal AreaReal(SymScalar a) = 0;
    virtual SCReal PerimeterReal(SymScalar a) = 0;
    // 0 for a kind other than the three moments.
    virtual SCReal MomentReal(SymScalar points, moment_type kind) = 0;
    virtual SCReal AngularVelocityReal(SymScalar a) = 0;
    virtual SCReal AngularAccelerationReal(SymScalar a) = 0;
    virtual SCReal ReactionForceReal(SymScalar a) = 0;
    virtual SCReal ResultantAccelerationReal(SymScalar a) = 0;

    // ---- vectors, symbolic: two error nodes where it cannot measure ----
    virtual SymVector Coordinates(SymScalar a) = 0;
    virtual SymVector Coefficients(SymScalar a) = 0;
    virtual SymVector Centroid(SymScalar points) = 0;
    virtual SymVector ParametricEquations(SymScalar a) = 0;
    virtual SymVector Velocity(SymScalar a) = 0;
    virtual SymVector Acceleration(SymScalar a) = 0;
    // The force the pin exerts on the body; the pin must be a point.
    virtual SymVector ForceOnPin(SymScalar pin, SymScalar body) = 0;

    // ---- vectors, numeric: indeterminate components where it cannot
    // measure, (0, 0) for velocity, acceleration and the force on a pin ----
    virtual s_vector CoordinatesReal(SymScalar a) = 0;
    virtual s_vector CoefficientsReal(SymScalar a) = 0;
    virtual s_vector CentroidReal(SymScalar points) = 0;
    virtual s_vector VelocityReal(SymScalar a) = 0;
    virtual s_vector AccelerationReal(SymScalar a) = 0;
    virtual s_vector ForceOnPinReal(SymScalar pin, SymScalar body) = 0;

    // The implicit equation of the curve the designation names, as an
    // equation node; an error node for no object or a point.
    virtual SymScalar ImplicitEquation(SymScalar designation) = 0;

    // True asks the equations of curves for exact coefficients, false for
    // the current numbers; a setting only.
    virtual void EvaluateSymbolic(bool symbolic) = 0;

    // The equations of motion are not reachable from inside an expression:
    // the integer 0.
    virtual SymScalar DifferentialEquations();

    // The one evaluator of the process; null until the engine installs one.
    static GeometryEvaluator* m_evaluator;
};

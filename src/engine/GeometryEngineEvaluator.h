#pragma once

// The geometry engine's evaluator of the measuring functions inside
// expressions. Until the engine's measurements are attached every operation
// answers its error value: an error node (two for a vector) symbolically, the
// indeterminate number for a geometric measurement and 0 for a mechanical one.

#include "algebra/GeometryEvaluator.h"
#include "base/CEString.h"
#include "geometry/goblist.h"

class GeometryEngine;

class GeometryEngineEvaluator : public GeometryEvaluator {
public:
    explicit GeometryEngineEvaluator(GeometryEngine* engine) : m_engine(engine) {}

    SymScalar Distance(SymScalar a, SymScalar b) override;
    SymScalar Slope(SymScalar a) override;
    SymScalar Slope(SymScalar a, SymScalar b) override;
    SymScalar Direction(SymScalar a) override;
    SymScalar Direction(SymScalar a, SymScalar b) override;
    SymScalar Angle(SymScalar a, SymScalar b) override;
    SymScalar Angle(SymScalar a, SymScalar b, SymScalar c) override;
    SymScalar Length(SymScalar a) override;
    SymScalar Radius(SymScalar a) override;
    SymScalar Area(SymScalar a) override;
    SymScalar Perimeter(SymScalar a) override;
    // The integer 0 for a kind other than the three moments.
    SymScalar Moment(SymScalar points, moment_type kind) override;
    SymScalar AngularVelocity(SymScalar a) override;
    SymScalar AngularAcceleration(SymScalar a) override;
    SymScalar ReactionForce(SymScalar a) override;
    SymScalar ResultantAcceleration(SymScalar a) override;

    SCReal DistanceReal(SymScalar a, SymScalar b) override;
    SCReal SlopeReal(SymScalar a) override;
    SCReal SlopeReal(SymScalar a, SymScalar b) override;
    SCReal DirectionReal(SymScalar a) override;
    SCReal DirectionReal(SymScalar a, SymScalar b) override;
    SCReal AngleReal(SymScalar a, SymScalar b) override;
    SCReal AngleReal(SymScalar a, SymScalar b, SymScalar c) override;
    SCReal LengthReal(SymScalar a) override;
    SCReal RadiusReal(SymScalar a) override;
    SCReal AreaReal(SymScalar a) override;
    SCReal PerimeterReal(SymScalar a) override;
    SCReal MomentReal(SymScalar points, moment_type kind) override;
    SCReal AngularVelocityReal(SymScalar a) override;
    SCReal AngularAccelerationReal(SymScalar a) override;
    SCReal ReactionForceReal(SymScalar a) override;
    SCReal ResultantAccelerationReal(SymScalar a) override;

    SymVector Coordinates(SymScalar a) override;
    SymVector Coefficients(SymScalar a) override;
    SymVector Centroid(SymScalar points) override;
    SymVector ParametricEquations(SymScalar a) override;
    SymVector Velocity(SymScalar a) override;
    SymVector Acceleration(SymScalar a) override;
    SymVector ForceOnPin(SymScalar pin, SymScalar body) override;

    s_vector CoordinatesReal(SymScalar a) override;
    s_vector CoefficientsReal(SymScalar a) override;
    s_vector CentroidReal(SymScalar points) override;
    s_vector VelocityReal(SymScalar a) override;
    s_vector AccelerationReal(SymScalar a) override;
    s_vector ForceOnPinReal(SymScalar pin, SymScalar body) override;

    SymScalar ImplicitEquation(SymScalar designation) override;

    // Exact coefficients (true) or numeric ones for the parametric and
    // implicit equations.
    void EvaluateSymbolic(bool symbolic) override { m_symbolic = symbolic; }
    bool Symbolic() const { return m_symbolic; }
    // When false, names are upper-cased before they are looked up.
    void SetCaseSensitiveNames(bool on) { m_case_sensitive_names = on; }
    bool CaseSensitiveNames() const { return m_case_sensitive_names; }
    GeometryEngine* Engine() const { return m_engine; }

    // ---- arguments to objects (GeometryEngineEvaluatorGeometry.cpp) ----
    // A variable leaf naming an object, itself or with its two parts reordered.
    bool GeometryObject(SymScalar const& argument, SCGObject& object);
    // BA finds AB: each split puts the smaller part first; the first registered candidate wins.
    bool NormalizeSegmentName(CEString name, SCGObject& object);
    // A name made of two point names, split at the first position that gives two points.
    bool SegmentEndPoints(SymScalar const& argument, SCGObject& first, SCGObject& second);
    // A non-empty list node of point names.
    bool AsPointList(SymScalar const& argument, gob_list& points);
    void ComputeAngleDirections(SCGObject const& first, SCGObject const& second, int& s1, int& s2);
    SymScalar AreaOfList(SymScalar points);
    SCReal AreaOfListReal(SymScalar points);
    // The indeterminate number, not an error node, for a bad list.
    SymScalar PerimeterOfList(SymScalar points);
    SCReal PerimeterOfListReal(SymScalar points);
    // Intermediate variables evaluated, the top node evaluated, the model's arbitrary constants free again.
    void PostProcess(SymScalar& value);
    void PostProcess(SymVector& value);

private:
    CEString ArgumentName(SymScalar const& argument) const;
    bool m_case_sensitive_names = true;
    GeometryEngine* m_engine;
    bool m_symbolic = true;
};

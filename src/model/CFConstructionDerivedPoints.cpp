// A point on a circle, and the constraint that makes a named line the
// perpendicular bisector of two named points. No command word creates either;
// the model and its writers handle them like their twins.

#include <cmath>

#include "model/CFConstraint.h"
#include "model/CFConstructionDerived.h"
#include "model/CFConstructionDerivedSupport.h"
#include "model/CFModel.h"
#include "model/ModelFitter.h"

// ---- CFConstructPointOnCircle ----

CFConstructPointOnCircle::CFConstructPointOnCircle(const CEString& name, const CEString& circle, double angle)
    : CFConstruction(name), m_circle(circle), m_angle(angle) {}
CFConstructPointOnCircle::~CFConstructPointOnCircle() = default;

// The zero type answers for any name but the element's own, the circle's included: this element
// refers to the circle and does not make it.
geometry_type CFConstructPointOnCircle::GeneratesType(const CEString& name) {
    return name == NameField() ? kPointGeometryType : 0;
}

std::vector<CEString> CFConstructPointOnCircle::ReferencedObjects() { return {m_circle}; }

// The angle is in radians from the positive x direction: with centre (1, 2), radius 3 and m_angle
// 0 the point is (4, 2).
s_point CFConstructPointOnCircle::Location(GeometryEngineNameBasedInterface& nbi) {
    SCGObject object = derived::Find(nbi, m_circle);
    // Find gives a null handle for an empty name or an object that does not exist; the type must
    // be checked before the object is read as a circle. Either failure places the point at the
    // origin.
    if (!object.get() || object->type() != kCircleGeometryType) return derived::Point(0.0, 0.0);
    const s_circle circle = object->as_circle();
    const double r = circle.radius.AsDouble();
    return derived::Point(derived::X(circle.centre) + r * std::cos(m_angle),
                          derived::Y(circle.centre) + r * std::sin(m_angle));
}

bool CFConstructPointOnCircle::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    const s_point p = Location(nbi);
    CEString name = NameField();
    // An unnamed element takes the engine's name for the point here, through the local copy. This
    // has to come before AddIncidence, which finds the point by that name.
    derived::Adopt(nbi, nbi.AddPoint(derived::X(p), derived::Y(p)), name);
    SetNameField(name);
    bool ok = false;
    nbi.AddIncidence(name, m_circle, ok);
    return ok;
}

// One scalar, the angle: the count, the read and the write below must agree, since the radius and
// centre come from the circle.
std::int32_t CFConstructPointOnCircle::CountParameters() { return 1; }

void CFConstructPointOnCircle::UpdateFromParameters(CFModelParameters& parameters) { m_angle = parameters.GetScalar(); }

void CFConstructPointOnCircle::GetParameterValues(CFModelParametersSettable& parameters) {
    parameters.AddScalar(m_angle);
}

// ---- CFConstrainPerpendicularBisector ----

CFConstrainPerpendicularBisector::CFConstrainPerpendicularBisector(const CEString& first, const CEString& second,
                                                                   const CEString& line)
    : m_first(first), m_second(second), m_line(line) {}
CFConstrainPerpendicularBisector::~CFConstrainPerpendicularBisector() = default;

bool CFConstrainPerpendicularBisector::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    // The constraint keeps the name the engine returns for it.
    SetConstraintName(nbi.AddPerpendicularBisectorConstraint(m_first, m_second, m_line));
    return true;
}

void CFModel::AddPerpendicularBisectorConstraint(const CEString& first, const CEString& second, const CEString& line) {
    AddConstruction(new CFConstrainPerpendicularBisector(first, second, line));
}

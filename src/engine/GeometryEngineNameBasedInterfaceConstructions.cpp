// Relations without an added flag, the classical constructions and the
// questions asked before adding, by name.

#include <initializer_list>
#include <utility>

#include "base/namegen.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "engine/GeometryEngineNameBasedInterfaceSupport.h"

namespace {

// Looks every name up in order; false at the first unregistered one.
bool LookupAll(GeometryEngine* engine, std::initializer_list<std::pair<CEString const*, SCGObject*>> names) {
    for (auto const& [name, object] : names)
        if (!nbi::Lookup(engine, *name, *object)) return false;
    return true;
}

// Names a new constraint with the constraint rule; empty for no constraint.
CEString NamedConstraint(GeometryEngineNameBasedInterface& names, SCGObject const& constraint) {
    if (!constraint) return CEString();
    names.SetConstraintName(constraint);
    return nbi::NameOf(constraint);
}

} // namespace

// ---- relations whose acceptance the engine drops ----

CEString GeometryEngineNameBasedInterface::AddMidpointConstraint(CEString const& first, CEString const& second,
                                                                 CEString const& midpoint) {
    SCGObject a, b, m;
    if (!LookupAll(m_engine, {{&first, &a}, {&second, &b}, {&midpoint, &m}})) return CEString();
    return NamedConstraint(*this, m_engine->AddMidpointConstraint(a, b, m));
}

CEString GeometryEngineNameBasedInterface::AddAngleBisectorConstraint(CEString const& first, CEString const& second,
                                                                      CEString const& bisector, int sign1, int sign2) {
    SCGObject a, b, l;
    if (!LookupAll(m_engine, {{&first, &a}, {&second, &b}, {&bisector, &l}})) return CEString();
    return NamedConstraint(*this, m_engine->AddAngleBisectorConstraint(a, b, l, sign1, sign2));
}

CEString GeometryEngineNameBasedInterface::AddPerpendicularBisectorConstraint(CEString const& first,
                                                                              CEString const& second,
                                                                              CEString const& line) {
    SCGObject a, b, l;
    if (!LookupAll(m_engine, {{&first, &a}, {&second, &b}, {&line, &l}})) return CEString();
    return NamedConstraint(*this, m_engine->AddPerpendicularBisectorConstraint(a, b, l));
}

CEString GeometryEngineNameBasedInterface::AddCurveTangentConstraint(CEString const& curve, CEString const& point,
                                                                     CEString const& line) {
    SCGObject c, p, l;
    if (!LookupAll(m_engine, {{&curve, &c}, {&point, &p}, {&line, &l}})) return CEString();
    return NamedConstraint(*this, m_engine->AddCurveTangentConstraint(c, p, l));
}

// ---- constructions: the new object takes a fresh line or point name ----

namespace {

CEString NameNew(GeometryEngine* engine, SCGObject const& object, GeometryNameType kind) {
    if (!object) return CEString();
    engine->SetName(object, engine->ObjectNameGenerator().NewName(kind));
    return nbi::NameOf(object);
}

} // namespace

CEString GeometryEngineNameBasedInterface::AddPerpendicularLineThroughPoint(CEString const& line,
                                                                            CEString const& point) {
    SCGObject l, p;
    if (!LookupAll(m_engine, {{&line, &l}, {&point, &p}})) return CEString();
    return NameNew(m_engine, m_engine->AddPerpendicularLineThroughPoint(l, p), gnt_line);
}

CEString GeometryEngineNameBasedInterface::AddParallelLineThroughPoint(CEString const& line, CEString const& point) {
    SCGObject l, p;
    if (!LookupAll(m_engine, {{&line, &l}, {&point, &p}})) return CEString();
    return NameNew(m_engine, m_engine->AddParallelLineThroughPoint(l, p), gnt_line);
}

CEString GeometryEngineNameBasedInterface::AddMidpoint(CEString const& first, CEString const& second) {
    SCGObject a, b;
    if (!LookupAll(m_engine, {{&first, &a}, {&second, &b}})) return CEString();
    return NameNew(m_engine, m_engine->AddMidpoint(a, b), gnt_point);
}

CEString GeometryEngineNameBasedInterface::AddPerpendicularBisector(CEString const& first, CEString const& second) {
    SCGObject a, b;
    if (!LookupAll(m_engine, {{&first, &a}, {&second, &b}})) return CEString();
    return NameNew(m_engine, m_engine->AddPerpendicularBisector(a, b), gnt_line);
}

CEString GeometryEngineNameBasedInterface::AddAngleBisector(CEString const& first, CEString const& second, int choice) {
    SCGObject a, b;
    if (!LookupAll(m_engine, {{&first, &a}, {&second, &b}})) return CEString();
    return NameNew(m_engine, m_engine->AddAngleBisector(a, b, choice), gnt_line);
}

// ---- questions before adding, with the trial solve ----

bool GeometryEngineNameBasedInterface::OkToAddDistance(CEString const& first, CEString const& second) {
    SCGObject a, b;
    return LookupAll(m_engine, {{&first, &a}, {&second, &b}}) && m_engine->OkToAddDistance(a, b, true);
}

bool GeometryEngineNameBasedInterface::OkToAddAngle(CEString const& first, CEString const& second) {
    SCGObject a, b;
    return LookupAll(m_engine, {{&first, &a}, {&second, &b}}) && m_engine->OkToAddAngle(a, b, true);
}

CEString GeometryEngineNameBasedInterface::AddCongruence(CEString const& first, CEString const& second) {
    SCGObject a, b;
    if (!LookupAll(m_engine, {{&first, &a}, {&second, &b}})) return CEString();
    return NamedConstraint(*this, m_engine->AddCongruence(a, b));
}

bool GeometryEngineNameBasedInterface::OkToAddCongruence(CEString const& first, CEString const& second) {
    SCGObject a, b;
    return LookupAll(m_engine, {{&first, &a}, {&second, &b}}) && m_engine->OkToAddCongruence(a, b, true);
}

bool GeometryEngineNameBasedInterface::OkToAddParallel(CEString const& first, CEString const& second) {
    SCGObject a, b;
    return LookupAll(m_engine, {{&first, &a}, {&second, &b}}) && m_engine->OkToAddParallel(a, b, true);
}

bool GeometryEngineNameBasedInterface::OkToAddPointProportionAlongSegment(CEString const& end1, CEString const& point,
                                                                          CEString const& end2) {
    SCGObject a, p, b;
    // The engine takes the point first.
    return LookupAll(m_engine, {{&end1, &a}, {&point, &p}, {&end2, &b}}) &&
           m_engine->OkToAddPointProportionalAlongSegment(p, b, a, true);
}

bool GeometryEngineNameBasedInterface::OkToAddPointProportionAlongCurve(CEString const& point, CEString const& curve) {
    SCGObject p, c;
    return LookupAll(m_engine, {{&point, &p}, {&curve, &c}}) &&
           m_engine->OkToAddPointProportionalAlongCurve(p, c, true);
}

bool GeometryEngineNameBasedInterface::OkToAddIncidenceOrTangency(CEString const& first, CEString const& second) {
    SCGObject a, b;
    return LookupAll(m_engine, {{&first, &a}, {&second, &b}}) && m_engine->OkToAddIncidenceOrTangency(a, b, true);
}

bool GeometryEngineNameBasedInterface::OkToAddConicTangency(CEString const& first, CEString const& second) {
    SCGObject a, b;
    return LookupAll(m_engine, {{&first, &a}, {&second, &b}}) && m_engine->OkToAddConicTangency(a, b, true);
}

bool GeometryEngineNameBasedInterface::OkToAddVectorDifference(CEString const& first, CEString const& second) {
    SCGObject a, b;
    return LookupAll(m_engine, {{&first, &a}, {&second, &b}}) && m_engine->OkToAddVectorDifference(a, b, true);
}

bool GeometryEngineNameBasedInterface::OkToAddSlopeOrDirection(CEString const& line) {
    SCGObject l;
    return nbi::Lookup(m_engine, line, l) && m_engine->OkToAddDirectionOrSlope(l, true);
}

bool GeometryEngineNameBasedInterface::OkToAddRadius(CEString const& circle) {
    SCGObject c;
    return nbi::Lookup(m_engine, circle, c) && m_engine->OkToAddRadius(c, true);
}

bool GeometryEngineNameBasedInterface::OkToAddCoordinates(CEString const& object) {
    SCGObject o;
    return nbi::Lookup(m_engine, object, o) && m_engine->OkToAddCoordinates(o, true);
}

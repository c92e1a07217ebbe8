#include "model/CFConstraint.h"

#include <cmath>
#include <numbers>

#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/Downcast.h"
#include "base/Utility.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/edge.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeEquation.h"
#include "geometry/gcongruence.h"
#include "geometry/gcurve_tangent.h"
#include "geometry/geometry_type.h"
#include "geometry/goblist.h"
#include "geometry/vertex.h"
#include "model/CFConstructionDerivedSupport.h"
#include "model/CFModel.h"

namespace {

CEString S(const wchar_t* text) { return CEString(text); }

// The engine object takes the user's name when the element holds one;
// otherwise the element takes the engine's name.
void Rename(CFConstraint& element, GeometryEngineNameBasedInterface& nbi, const CEString& returned) {
    const CEString own = element.NameField();
    if (!own.empty()) nbi.SetName(returned, own);
    else element.SetConstraintName(returned);
}

// The direction signs of a quadrant: 0 (+,+), 1 (+,-), 2 (-,+), 3 (-,-).
void QuadrantSigns(std::int32_t quadrant, int& first, int& second) {
    if (quadrant < 0 || quadrant > 3) quadrant = 0;
    first = (quadrant & 2) ? -1 : 1;
    second = (quadrant & 1) ? -1 : 1;
}

bool IsLineObject(int type) {
    return type == kTypeLine || type == kTypeRay || type == kTypeSegment || type == kTypeVector;
}

} // namespace

// ---- relations ----

CFConstrainIncident::CFConstrainIncident(const CEString& first, const CEString& second)
    : m_first(first), m_second(second) {}
CFConstrainIncident::~CFConstrainIncident() = default;
std::int32_t CFConstrainIncident::Phase() { return 2; }

bool CFConstrainIncident::preemptiveOverconstrainCheck(GeometryEngineNameBasedInterface& nbi) {
    return !m_contact.empty() || nbi.OkToAddIncidenceOrTangency(m_first, m_second);
}

bool CFConstrainIncident::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    if (!m_contact.empty()) {
        SetConstraintName(CEString());
        return true;
    }
    bool added = false;
    SetConstraintName(nbi.AddIncidence(m_first, m_second, added));
    if (added && m_free_line) StartLineThroughPoints(nbi);
    return added;
}

// A free line that two points are put on starts through them, where they place it, and one whose
// direction is given starts through the first point at that direction: a point made where it
// meets another line, or an image in it, is read from there before the figure is solved, and a
// line elsewhere puts that point elsewhere.
void CFConstrainIncident::StartLineThroughPoints(GeometryEngineNameBasedInterface& nbi) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return;
    SCGObject point = engine->LookupObject(m_first), line = engine->LookupObject(m_second);
    if (line && line->type() == kTypePoint) std::swap(point, line);
    auto* value = dynamic_cast<gbasic_geomobj*>(line.get());
    if (!point || !value || !point->exists() || !line->exists() || point->type() != kTypePoint ||
        line->type() != kTypeLine)
        return;
    // The points the line held before this one, in the order they were put on it.
    std::vector<gobject*> earlier = derived::PointsPutOn(line);
    std::erase(earlier, point.get());
    const bool turned = std::isfinite(m_line_turn);
    if (earlier.size() != (turned ? 0 : 1)) return;
    const s_point p = point->as_point();
    const s_point q = turned ? s_point(p.x - SCReal(std::cos(m_line_turn)), p.y - SCReal(std::sin(m_line_turn)))
                             : earlier.front()->as_point();
    const double apart = std::hypot((p.x - q.x).AsDouble(), (p.y - q.y).AsDouble());
    if (!(apart > 0.0)) return;
    const s_line start = line_tp_tp(q, p, line->as_line());
    if (!std::isfinite(start.normal.x.AsDouble()) || !std::isfinite(start.normal.y.AsDouble()) ||
        !std::isfinite(start.c.AsDouble()))
        return;
    value->value().set_line(start);
}

CEString CFConstrainIncident::EquivalentEquation() {
    return S(L"0=distance(") + m_first + S(L",") + m_second + S(L")");
}

CFConstrainTangent::CFConstrainTangent(const CEString& first, const CEString& second)
    : m_first(first), m_second(second) {}
CFConstrainTangent::~CFConstrainTangent() = default;

// A line touching a conic that the plan cannot take is refused before it goes in, so that the
// engine may hold it.
bool CFConstrainTangent::preemptiveOverconstrainCheck(GeometryEngineNameBasedInterface& nbi) {
    return !m_contact.empty() || nbi.OkToAddConicTangency(m_first, m_second);
}

bool CFConstrainTangent::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    // Met as a line and a conic that share a point, the contact is a double root that the
    // plan cannot order and the numeric hold misses: at the contact, the line is the tangent.
    if (!m_contact.empty()) {
        const CEString name = nbi.AddCurveTangentConstraint(m_second, m_contact, m_first);
        SetConstraintName(name);
        return !name.empty();
    }
    bool added = false;
    SetConstraintName(nbi.AddTangency(m_first, m_second, added));
    return added;
}

CEString CFConstrainTangent::EquivalentEquation() { return S(L"0=distance(") + m_first + S(L",") + m_second + S(L")"); }

CFConstrainCurveTangent::CFConstrainCurveTangent(const CEString& curve, const CEString& point, const CEString& line)
    : m_curve(curve), m_point(point), m_line(line) {}
CFConstrainCurveTangent::~CFConstrainCurveTangent() = default;

bool CFConstrainCurveTangent::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    SetConstraintName(nbi.AddCurveTangentConstraint(m_curve, m_point, m_line));
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (m_ranged && engine)
        if (auto* relation = dynamic_cast<gcurve_tangent*>(engine->LookupObject(Name()).get()))
            relation->set_search_range(SCReal(m_low), SCReal(m_high));
    return true;
}

void CFConstrainCurveTangent::SetSearchRange(double low, double high) {
    m_ranged = low < high;
    m_low = low;
    m_high = high;
}

CFConstrainPerpendicular::CFConstrainPerpendicular(const CEString& first, const CEString& second)
    : m_first(first), m_second(second) {}
CFConstrainPerpendicular::~CFConstrainPerpendicular() = default;
std::vector<CEString> CFConstrainPerpendicular::ReferencedObjects() { return {m_first, m_second}; }

bool CFConstrainPerpendicular::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    bool added = false;
    SetConstraintName(nbi.AddPerpendicularConstraint(m_first, m_second, added));
    return true;
}

CEString CFConstrainPerpendicular::EquivalentEquation() {
    return S(L"0=cos(angle(") + m_first + S(L",") + m_second + S(L"))");
}

CFConstrainParallel::CFConstrainParallel(const CEString& first, const CEString& second)
    : m_first(first), m_second(second) {}
CFConstrainParallel::~CFConstrainParallel() = default;
std::vector<CEString> CFConstrainParallel::ReferencedObjects() { return {m_first, m_second}; }

bool CFConstrainParallel::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    bool added = false;
    SetConstraintName(nbi.AddParallelConstraint(m_first, m_second, added));
    return added;
}

bool CFConstrainParallel::DefinesParallel(CEString& a, CEString& b) {
    a = m_first;
    b = m_second;
    return true;
}

void CFConstrainParallel::SetParallelClass(std::int32_t parallelClass) { m_parallel_class = parallelClass; }

CFConstrainCongruent::CFConstrainCongruent(const CEString& first, const CEString& second)
    : m_first(first), m_second(second) {}
CFConstrainCongruent::~CFConstrainCongruent() = default;
std::vector<CEString> CFConstrainCongruent::ReferencedObjects() { return {m_first, m_second}; }

bool CFConstrainCongruent::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    const bool ok = nbi.OkToAddCongruence(m_first, m_second);
    if (ok) SetConstraintName(nbi.AddCongruence(m_first, m_second));
    return ok;
}

std::int32_t CFConstrainCongruent::CongruenceClass(GeometryEngineNameBasedInterface& nbi) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine || NameField().empty()) return 0;
    SCGObject object = engine->LookupObject(NameField());
    if (!object || (object->type() != kTypeCongruence3 && object->type() != kTypeCongruence4)) return 0;
    auto* congruence = dynamic_cast<gcongruence*>(object.get());
    return congruence ? congruence->congruence_class() : 0;
}

CFConstrainMidpoint::CFConstrainMidpoint(const CEString& first, const CEString& second, const CEString& midpoint,
                                         Made made)
    : m_first(first), m_second(second), m_midpoint(midpoint), m_made(made) {}
CFConstrainMidpoint::~CFConstrainMidpoint() = default;

bool CFConstrainMidpoint::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    SetConstraintName(nbi.AddMidpointConstraint(m_first, m_second, m_midpoint));
    // The point the relation makes starts where the relation puts it, not at the random place
    // it was made at: a side of an angle or a line drawn through it reads its run from there
    // before the figure is solved, and a start elsewhere turns the run round.
    if (m_made == Made::none) return true;
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return true;
    auto place = [&](const CEString& name) -> gbasic_geomobj* {
        SCGObject object = engine->LookupObject(name);
        return object && object->exists() && object->type() == kTypePoint ? dynamic_cast<gbasic_geomobj*>(object.get())
                                                                          : nullptr;
    };
    gbasic_geomobj* first = place(m_first);
    gbasic_geomobj* second = place(m_second);
    gbasic_geomobj* middle = place(m_midpoint);
    if (!first || !second || !middle) return true;
    const s_point a = first->as_point(), b = second->as_point(), m = middle->as_point();
    const s_point made = m_made == Made::midpoint ? SCReal(0.5) * (a + b) : SCReal(2) * m - a;
    if (!std::isfinite(made.x.AsDouble()) || !std::isfinite(made.y.AsDouble())) return true;
    (m_made == Made::midpoint ? middle : second)->value().set_point(made);
    return true;
}

// ---- metric constraints ----

CFConstrainDistance::CFConstrainDistance(const CEString& first, const CEString& second, const CEString& value)
    : m_first(first), m_second(second), m_value(value) {}
CFConstrainDistance::~CFConstrainDistance() = default;
std::vector<CEString> CFConstrainDistance::ReferencedObjects() { return {m_first, m_second}; }

bool CFConstrainDistance::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    bool added = false;
    const CEString returned = nbi.AddDistance(m_first, m_second, m_value, added);
    if (added) Rename(*this, nbi, returned);
    return added;
}

CEString CFConstrainDistance::EquivalentEquation() {
    return m_value + S(L"=distance(") + m_first + S(L",") + m_second + S(L")");
}

CFConstrainAngle::CFConstrainAngle(const CEString& first, const CEString& vertex, const CEString& third,
                                   const CEString& value, std::int32_t quadrant)
    : m_first(first), m_vertex(vertex), m_third(third), m_value(value), m_quadrant(quadrant) {}
CFConstrainAngle::~CFConstrainAngle() = default;
std::vector<CEString> CFConstrainAngle::ReferencedObjects() { return {m_first_side, m_second_side}; }

bool CFConstrainAngle::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    m_first_side = CFModel::FindOrAddSegment(nbi, m_first, m_vertex, m_first_orientation);
    m_second_side = CFModel::FindOrAddSegment(nbi, m_vertex, m_third, m_second_orientation);
    int first_sign = 1, second_sign = 1;
    QuadrantSigns(m_quadrant, first_sign, second_sign);
    bool added = false;
    const CEString returned = nbi.AddAngle(m_first_side, m_second_side, m_value, added,
                                           first_sign * m_first_orientation, second_sign * m_second_orientation, false);
    Rename(*this, nbi, returned);
    return added;
}

CEString CFConstrainAngle::EquivalentEquation() {
    return m_value + S(L"=angle(") + m_first + S(L",") + m_vertex + S(L",") + m_third + S(L")");
}

CFConstrainAngleBetweenLines::CFConstrainAngleBetweenLines(const CEString& first, const CEString& second,
                                                           const CEString& value, std::int32_t quadrant)
    : m_first(first),
      m_second(second),
      m_value(value),
      m_requested_quadrant(quadrant),
      m_quadrant(quadrant < 0 ? 0 : quadrant) {}
CFConstrainAngleBetweenLines::~CFConstrainAngleBetweenLines() = default;
std::vector<CEString> CFConstrainAngleBetweenLines::ReferencedObjects() { return {m_first, m_second}; }

bool CFConstrainAngleBetweenLines::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    m_along_sources = std::numeric_limits<double>::quiet_NaN();
    m_quadrant = m_requested_quadrant == -1 ? GetBestQuadrantOfAngle(nbi, m_first, m_second) : m_requested_quadrant;
    int first_sign = 1, second_sign = 1;
    QuadrantSigns(m_quadrant, first_sign, second_sign);
    bool added = false;
    const CEString returned = nbi.AddAngle(m_first, m_second, m_value, added, first_sign, second_sign, false);
    Rename(*this, nbi, returned);
    return added;
}

CEString CFConstrainAngleBetweenLines::EquivalentEquation() {
    return m_value + S(L"=angle(") + m_first + S(L",") + m_second + S(L")");
}

CFConstrainRadius::CFConstrainRadius(const CEString& circle, const CEString& value)
    : m_circle(circle), m_value(value) {}
CFConstrainRadius::~CFConstrainRadius() = default;
std::int32_t CFConstrainRadius::Phase() { return 2; }
std::vector<CEString> CFConstrainRadius::ReferencedObjects() { return {m_circle}; }

bool CFConstrainRadius::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    bool added = false;
    const CEString returned = nbi.AddRadius(m_circle, m_value, added);
    Rename(*this, nbi, returned);
    return added;
}

CEString CFConstrainRadius::EquivalentEquation() { return m_value + S(L"=radius(") + m_circle + S(L")"); }

CFConstrainParametric::CFConstrainParametric(const CEString& point, const CEString& object, const CEString& value)
    : m_point(point), m_object(object), m_value(value), m_named(object) {}
CFConstrainParametric::~CFConstrainParametric() = default;

bool CFConstrainParametric::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    bool added = false;
    CEString end1, end2, first, second;
    // The ends in the order the line names them.
    const bool segment = CFIsValidSegmentNameFormat(m_object, end1, end2);
    if (segment && CFIsValidSegmentNameFormat(m_named, first, second) &&
        CFModel::CanonicalSegmentName(m_named) == m_object) {
        end1 = first;
        end2 = second;
    }
    const CEString returned = segment ? nbi.AddPointProportionAlongSegment(m_point, end1, end2, m_value, added)
                                      : nbi.AddPointProportionAlongCurve(m_point, m_object, m_value, added);
    Rename(*this, nbi, returned);
    return added;
}

CFConstrainDirection::CFConstrainDirection(const CEString& line, const CEString& value)
    : m_line(line), m_value(value) {}
CFConstrainDirection::~CFConstrainDirection() = default;

namespace {

// The equation that fixes a line of the engine (not an axis), or null.
gline_equation* LineEquationOf(GeometryEngineNameBasedInterface& nbi, const CEString& line) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    SCGObject object = engine ? engine->LookupObject(line) : SCGObject();
    if (!object || object->type() != kTypeLine || !object->adjacent_list()) return nullptr;
    gob_list_iterator it(*object->adjacent_list());
    while (gobject* g = it.next()) {
        if (g->type() != kTypeLineEquation) continue;
        auto* equation = As<gline_equation>(g);
        if (!equation->IsAxis() && equation->first() == object.get()) return equation;
    }
    return nullptr;
}

// The number a value text comes to when it holds no variable, in radians when it is an angle.
bool ConstantValue(GeometryEngineNameBasedInterface& nbi, const CEString& text, bool angle, double& value) {
    SymScalar read;
    if (!nbi.ParseScalar(text, read)) return false;
    OrderedSymScalarSet variables;
    read.VarList(&variables);
    if (variables.Count() != 0) return false;
    if (angle) read = nbi.InRadians(read);
    if (!read.RealValue().IsFinite()) return false;
    value = read.RealValue().AsDouble();
    // An angle in degrees: the number itself is degrees too.
    if (angle && nbi.DegreeMode()) value *= std::numbers::pi / 180.0;
    return std::isfinite(value);
}

// Lays the line along its equation, the way the equation's coefficients make it run or the
// other way: the construction from the equation keeps the way the line ran before it, so the
// line runs so whatever way the sketch drew it.
void LayAlongEquation(gline_equation* equation, bool reversed) {
    auto* line = dynamic_cast<gline*>(equation->first());
    if (!line) return;
    s_line e = equation->as_line();
    e.normalise();
    line->value().set_line(reversed ? -e : e);
}

// A direction (dx, dy) along the line an equation fixes, up to the way it runs: the equation
// already holds it, and the sign says which way the line runs. The line laid along its
// equation a*x + b*y + c = 0 runs along (b, -a); reversed, along (-b, a).
bool AlongLineEquation(gline_equation* equation, double dx, double dy, bool& reversed) {
    const s_line e = equation->as_line();
    const double a = e.normal.x.AsDouble(), b = e.normal.y.AsDouble();
    const double along = std::hypot(a, b) * std::hypot(dx, dy);
    if (!(along > 0.0)) return false;
    const double cross = (b * dy + a * dx) / along;
    if (std::fabs(cross) > 1e-9) return false;
    reversed = (b * dx - a * dy) < 0.0;
    return true;
}

} // namespace

bool CFConstrainDirection::OrientsLineEquation(GeometryEngineNameBasedInterface& nbi) {
    m_along_equation = std::numeric_limits<double>::quiet_NaN();
    gline_equation* equation = LineEquationOf(nbi, m_line);
    double angle = 0.0;
    bool reversed = false;
    if (!equation || !ConstantValue(nbi, m_value, true, angle) ||
        !AlongLineEquation(equation, std::cos(angle), std::sin(angle), reversed))
        return false;
    LayAlongEquation(equation, reversed);
    m_along_equation = angle;
    return true;
}

bool CFConstrainDirection::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    // Beside an equation that fixes the line, a direction along it says only which way the line
    // runs: it adds no constraint the equation does not hold.
    if (OrientsLineEquation(nbi)) return true;
    bool added = false;
    const CEString returned = nbi.AddDirection(m_line, m_value, added);
    Rename(*this, nbi, returned);
    return added;
}

CEString CFConstrainDirection::EquivalentEquation() { return m_value + S(L"=direction(") + m_line + S(L")"); }

CFConstrainSlope::CFConstrainSlope(const CEString& line, const CEString& value) : m_line(line), m_value(value) {}
CFConstrainSlope::~CFConstrainSlope() = default;

bool CFConstrainSlope::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    // A slope that an equation fixing the line already holds adds nothing.
    m_along_equation = std::numeric_limits<double>::quiet_NaN();
    gline_equation* equation = LineEquationOf(nbi, m_line);
    double slope = 0.0;
    bool reversed = false;
    if (equation && ConstantValue(nbi, m_value, false, slope) && AlongLineEquation(equation, 1.0, slope, reversed)) {
        m_along_equation = slope;
        return true;
    }
    bool added = false;
    const CEString returned = nbi.AddSlope(m_line, m_value, added);
    if (added) Rename(*this, nbi, returned);
    return added;
}

CEString CFConstrainSlope::EquivalentEquation() { return m_value + S(L"=slope(") + m_line + S(L")"); }

CFConstrainCoordinates::CFConstrainCoordinates(const CEString& point, const CEString& x, const CEString& y)
    : m_point(point), m_x(x), m_y(y) {}
CFConstrainCoordinates::~CFConstrainCoordinates() = default;
std::int32_t CFConstrainCoordinates::Phase() { return 2; }

bool CFConstrainCoordinates::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    bool added = false;
    const CEString returned = nbi.AddCoordinates(m_point, S(L"(") + m_x + S(L",") + m_y + S(L")"), added);
    Rename(*this, nbi, returned);
    return added;
}

CEString CFConstrainCoordinates::EquivalentEquation() {
    return S(L"(") + m_x + S(L",") + m_y + S(L")=coordinates(") + m_point + S(L")");
}

CFConstrainEquation::CFConstrainEquation(const CEString& object, const CEString& equation)
    : m_object(object), m_equation(equation) {}
CFConstrainEquation::~CFConstrainEquation() = default;
std::int32_t CFConstrainEquation::Phase() { return 2; }

bool CFConstrainEquation::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    bool added = false;
    SetConstraintName(nbi.AddObjectEquation(m_object, m_equation, added));
    // A line its equation fixes runs the way the equation's coefficients make it, so that its
    // written equation is the program's at every seed; a direction along it may turn it.
    if (added)
        if (gline_equation* equation = LineEquationOf(nbi, m_object)) LayAlongEquation(equation, false);
    return added;
}

// ---- helpers of the family ----

std::int32_t GetBestQuadrantOfAngle(GeometryEngineNameBasedInterface& nbi, const CEString& first,
                                    const CEString& second) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return 0;
    SCGObject a = engine->LookupObject(first);
    SCGObject b = engine->LookupObject(second);
    if (!a || !b || !IsLineObject(a->type()) || !IsLineObject(b->type())) return 0;
    auto* l1 = dynamic_cast<gline*>(a.get());
    auto* l2 = dynamic_cast<gline*>(b.get());
    if (!l1 || !l2) return 0;
    const s_point p1 = l1->seed_point();
    const s_point p2 = l2->seed_point();
    const SCReal half(0.5);
    const SCReal mx = half * (p1.x + p2.x);
    const SCReal my = half * (p1.y + p2.y);
    // The signed value of each line's equation at the midway point; -1 for a
    // line that does not exist.
    auto side = [&](gline* line) {
        if (!line->exists()) return -1.0;
        const s_line l = line->as_line();
        return (l.normal.x * mx + l.normal.y * my + l.c).AsDouble();
    };
    const double d1 = side(l1);
    const double d2 = side(l2);
    return 2 * (d1 < 0 ? 1 : 0) + (d2 < 0 ? 1 : 0);
}

std::int32_t getDistanceObjectTypes(GeometryEngineNameBasedInterface& nbi, const CEString& first,
                                    const CEString& second) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return 0;
    SCGObject a = engine->LookupObject(first);
    SCGObject b = engine->LookupObject(second);
    if (!a || !b) return 0;
    const int ta = a->type(), tb = b->type();
    if (ta == kTypePoint) {
        if (tb == kTypePoint) return 1;
        if (tb == kTypeLine) return 2;
        if (tb == kTypeSegment) return 3;
        return 0;
    }
    if (tb != kTypePoint) return 0;
    if (ta == kTypeLine) return 4;
    if (ta == kTypeSegment) return 5;
    return 0;
}

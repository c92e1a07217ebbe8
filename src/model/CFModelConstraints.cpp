// The constraint commands of a program: names are resolved (a two-point name
// makes its points and segment), their kinds checked, and one constraint
// element appended. Every problem is a diagnostic; a line that raised one
// keeps no constraint, through AddConstruction.

#include <cerrno>
#include <climits>
#include <cwchar>
#include <initializer_list>
#include <utility>
#include <vector>

#include "algebra/SymScalar.h"
#include "base/CFError.h"
#include "base/Utility.h"
#include "model/CFConstraint.h"
#include "model/CFConstructionBasic.h"
#include "model/CFConstructionDerived.h"
#include "model/CFModel.h"

namespace {

using Kinds = std::vector<geometry_type>;

// Valid lists of the diagnostics, in the order they are shown.
const Kinds& LineKinds() {
    static const Kinds kinds = {kLineGeometryType, kVectorGeometryType, kSegmentGeometryType};
    return kinds;
}

const Kinds& DistanceKinds() {
    static const Kinds kinds = {kPointGeometryType, kLineGeometryType, kVectorGeometryType, kSegmentGeometryType,
                                kCircleGeometryType};
    return kinds;
}

const Kinds& TangentKinds() {
    static const Kinds kinds = {kLineGeometryType,   kVectorGeometryType,       kSegmentGeometryType,
                                kCircleGeometryType, kCentralConicGeometryType, kParabolaGeometryType};
    return kinds;
}

// Every object a point can lie on.
const Kinds& CurveKinds() {
    static const Kinds kinds = {kLineGeometryType,     kVectorGeometryType,        kSegmentGeometryType,
                                kCircleGeometryType,   kCentralConicGeometryType,  kParabolaGeometryType,
                                kLocusGeometryType,    kPolarFunctionGeometryType, kParametricCurveGeometryType,
                                kFunctionGeometryType, kEnvelopeGeometryType,      kCircleEnvelopeGeometryType};
    return kinds;
}

const Kinds& IncidentKinds() {
    static const Kinds kinds = [] {
        Kinds k = {kPointGeometryType};
        k.insert(k.end(), CurveKinds().begin(), CurveKinds().end());
        return k;
    }();
    return kinds;
}

// The curves a line can touch at a named point.
const Kinds& TangentCurveKinds() {
    static const Kinds kinds = {kCircleGeometryType,        kCentralConicGeometryType,    kParabolaGeometryType,
                                kPolarFunctionGeometryType, kParametricCurveGeometryType, kFunctionGeometryType,
                                kEnvelopeGeometryType,      kCircleEnvelopeGeometryType};
    return kinds;
}

bool Holds(const Kinds& kinds, geometry_type kind) {
    for (geometry_type k : kinds)
        if (k == kind) return true;
    return false;
}

bool IsConic(geometry_type kind) { return kind == kCentralConicGeometryType || kind == kParabolaGeometryType; }

// Reports an unknown name, or a kind outside the valid list.
void CheckKind(CFModel& model, const CEString& name, const Kinds& valid) {
    const geometry_type kind = model.GeneratesType(name);
    if (kind == 0) model.AddError(new NonexistentError(name));
    else if (!Holds(valid, kind)) model.AddError(new TypeError(name, kind, valid));
}

} // namespace

// ---- relations ----

bool CFModel::IncidenceExists(const CEString& first, const CEString& second) {
    // Whether the element makes b a defining point of a.
    auto defines_on = [](CFConstruction* e, const CEString& a, const CEString& b) {
        CEString p, q, r;
        conic_type type{};
        switch (e->GeneratesType(a)) {
        case kCircleGeometryType: return e->GeneratesCircle(a, p, q) && q == b;
        case kSegmentGeometryType: return e->GeneratesSegment(a, p, q) && (p == b || q == b);
        case kVectorGeometryType: return e->GeneratesVector(a, p, q) && (p == b || q == b);
        case kCentralConicGeometryType: return e->GeneratesCentralConic(a, p, q, r, type) && r == b;
        case kParabolaGeometryType: return e->GeneratesParabola(a, p, q) && q == b;
        default: return false;
        }
    };
    auto same_pair = [&](const CEString& x, const CEString& y) {
        return (x == first && y == second) || (x == second && y == first);
    };
    CFConstructionList::Walk walk(m_constructions);
    while (CFConstruction* element = walk.next()) {
        if (defines_on(element, first, second) || defines_on(element, second, first)) return true;
        if (!element->isConstraint()) continue;
        if (auto* incident = dynamic_cast<CFConstrainIncident*>(element)) {
            if (same_pair(incident->m_first, incident->m_second)) return true;
        } else if (auto* parametric = dynamic_cast<CFConstrainParametric*>(element)) {
            if (same_pair(parametric->m_point, parametric->m_object)) return true;
        }
    }
    return false;
}

void CFModel::AddIncident(const CEString& first, const CEString& second) {
    const CEString a = PerhapsAddSegment(first);
    const CEString b = PerhapsAddSegment(second);
    if (IncidenceExists(a, b)) return;
    const geometry_type ka = GeneratesType(a);
    const geometry_type kb = GeneratesType(b);
    if (ka == kPointGeometryType) {
        if (kb == kPointGeometryType) AddError(new TypeError(b, kb, CurveKinds()));
        else CheckKind(*this, b, IncidentKinds());
    } else {
        CheckKind(*this, a, IncidentKinds());
        if (kb != kPointGeometryType) CheckKind(*this, b, IncidentKinds());
        // The word puts a point on a curve: of two curves, neither is the point.
        if (Holds(IncidentKinds(), ka) && Holds(CurveKinds(), kb)) AddError(new TypeError(b, kb, kPointGeometryType));
    }
    auto* incidence = new CFConstrainIncident(a, b);
    incidence->m_free_line = (ka == kPointGeometryType && IsFreeLine(b)) || (kb == kPointGeometryType && IsFreeLine(a));
    AddConstruction(incidence);
}

void CFModel::AddTangent(const CEString& first, const CEString& second) {
    CEString a = PerhapsAddSegment(first);
    CEString b = PerhapsAddSegment(second);
    CheckKind(*this, a, TangentKinds());
    CheckKind(*this, b, TangentKinds());
    geometry_type ka = GeneratesType(a);
    geometry_type kb = GeneratesType(b);
    // A conic stands second; it touches only a line, vector or segment.
    if (IsConic(ka)) {
        std::swap(a, b);
        std::swap(ka, kb);
    }
    if (IsConic(kb) && (ka == kCircleGeometryType || IsConic(ka))) AddError(new TypeError(a, ka, LineKinds()));
    AddConstruction(new CFConstrainTangent(a, b));
}

void CFModel::AddCurveTangent(const CEString& curve, const CEString& point, const CEString& line) {
    const CEString r = PerhapsAddSegment(line);
    AddPoint(point);
    CheckKind(*this, r, LineKinds());
    CheckKind(*this, curve, TangentCurveKinds());
    if (HasCurrentErrors()) return;
    AddIncident(point, curve);
    const geometry_type kind = GeneratesType(curve);
    // Function graphs and parametric curves too: the engine constructs their tangent line
    // from the point. Held only as a line through the point tangent to the curve somewhere,
    // it was left unmet without a word.
    const bool graph = kind == kFunctionGeometryType || kind == kPolarFunctionGeometryType ||
                       kind == kParametricCurveGeometryType || kind == kEnvelopeGeometryType ||
                       kind == kCircleEnvelopeGeometryType;
    // A circle is no curve the engine traces: its tangent at the point is the line through the
    // point that touches it, below. Held as a curve tangent it was left free without a word.
    // A segment that ends at the point of contact passes through it already: the conic's own
    // tangency takes it, and its other end picks which of the tangents through it. As a curve
    // tangent the plan builds the segment from the contact and cannot solve the contact back.
    auto* segment = dynamic_cast<CFConstructSegment*>(ConstructionFor(r));
    if (IsConic(kind) && segment && (segment->m_first == point || segment->m_second == point)) {
        AddConstruction(new CFConstrainTangent(r, curve));
    } else if (IsConic(kind) || graph) {
        auto* element = new CFConstrainCurveTangent(curve, point, r);
        auto* function = dynamic_cast<CFConstructFunction*>(ConstructionFor(curve));
        if (function && function->m_kind == CEString(L"0") && function->m_domain_given)
            element->SetSearchRange(function->m_low, function->m_high);
        AddConstruction(element);
    } else {
        AddIncident(point, r);
        AddConstruction(new CFConstrainTangent(r, curve));
    }
}

void CFModel::AddPerpendicularConstraint(const CEString& first, const CEString& second) {
    const CEString a = PerhapsAddSegment(first);
    const CEString b = PerhapsAddSegment(second);
    CheckKind(*this, a, LineKinds());
    CheckKind(*this, b, LineKinds());
    AddConstruction(new CFConstrainPerpendicular(a, b));
}

void CFModel::AddParallelConstraint(const CEString& first, const CEString& second) {
    const CEString a = PerhapsAddSegment(first);
    const CEString b = PerhapsAddSegment(second);
    CheckKind(*this, a, LineKinds());
    CheckKind(*this, b, LineKinds());
    AddConstruction(new CFConstrainParallel(a, b));
}

void CFModel::AddCongruentConstraint(const CEString& first, const CEString& second) {
    const CEString a = AddSegmentFromName(first);
    const CEString b = AddSegmentFromName(second);
    AddConstruction(new CFConstrainCongruent(a, b));
}

void CFModel::AddMidpointConstraint(const CEString& firstEnd, const CEString& secondEnd, const CEString& midpoint,
                                    bool second_end_made) {
    const bool midpoint_made = !HaveObject(midpoint);
    AddPoint(firstEnd);
    AddPoint(secondEnd);
    AddPoint(midpoint);
    using Made = CFConstrainMidpoint::Made;
    const Made made = midpoint_made ? Made::midpoint : second_end_made ? Made::second_end : Made::none;
    AddConstruction(new CFConstrainMidpoint(firstEnd, secondEnd, midpoint, made));
}

// ---- metric constraints ----

void CFModel::AddDistanceConstraint(const CEString& first, const CEString& second, const CEString& value,
                                    const CEString& name) {
    checkScalarParsing(value);
    const CEString a = PerhapsAddSegment(first);
    const CEString b = PerhapsAddSegment(second);
    CheckKind(*this, a, DistanceKinds());
    CheckKind(*this, b, DistanceKinds());
    auto* element = new CFConstrainDistance(a, b, value);
    element->SetName(name);
    AddConstruction(element);
}

void CFModel::AddDistanceConstraintSegment(const CEString& segment, const CEString& value, const CEString& name) {
    CEString first, second;
    if (CFIsValidSegmentNameFormat(segment, first, second)) AddDistanceConstraint(first, second, value, name);
    else AddError(new InvalidNameError(segment, kSegmentGeometryType));
}

std::int32_t CFModel::ParseQuadrant(const CEString& text) {
    const wchar_t* start = text.c_str();
    wchar_t* end = nullptr;
    errno = 0;
    const long value = std::wcstol(start, &end, 10);
    if (end == start || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return -1;
    return value >= 0 && value <= 3 ? static_cast<std::int32_t>(value) : -1;
}

void CFModel::AddAngleConstraint(const CEString& first, const CEString& vertex, const CEString& third,
                                 const CEString& value, const CEString& quadrant, const CEString& name) {
    checkAngleAddLines(first, vertex, third);
    checkScalarParsing(value);
    auto* element = new CFConstrainAngle(first, vertex, third, value, ParseQuadrant(quadrant));
    element->SetName(name);
    AddConstruction(element);
    MarkReadByAngle({first, vertex, third});
}

// A made point an angle reads (an altitude's foot, two lines' meeting) starts where its
// construction puts it as the points stand, from which the angle reads its sides.
void CFModel::MarkReadByAngle(std::initializer_list<CEString> points) {
    for (const CEString& point : points) {
        CFConstruction* made = ConstructionFor(point);
        if (auto* altitude = dynamic_cast<CFConstructAltitude*>(made)) altitude->m_read_by_angle = true;
        else if (auto* meeting = dynamic_cast<CFConstructIntersection*>(made);
                 meeting && !dynamic_cast<CFConstructOtherIntersection*>(made))
            meeting->m_read_by_angle = true;
    }
}

void CFModel::AddAngleBetweenLinesConstraint(const CEString& first, const CEString& second, const CEString& value,
                                             const CEString& quadrant, const CEString& name) {
    const CEString a = PerhapsAddSegment(first);
    const CEString b = PerhapsAddSegment(second);
    CheckKind(*this, a, LineKinds());
    CheckKind(*this, b, LineKinds());
    checkScalarParsing(value);
    auto* element = new CFConstrainAngleBetweenLines(a, b, value, ParseQuadrant(quadrant));
    element->SetName(name);
    AddConstruction(element);
    for (const CEString& side : {a, b}) {
        CEString end1, end2;
        if (CFIsValidSegmentNameFormat(side, end1, end2)) MarkReadByAngle({end1, end2});
    }
}

void CFModel::AddRadiusConstraint(const CEString& circle, const CEString& value, const CEString& name) {
    checkScalarParsing(value);
    const geometry_type kind = GeneratesType(circle);
    if (kind == 0) AddError(new NonexistentError(circle));
    else if (kind != kCircleGeometryType) AddError(new InvalidNameError(circle, kCircleGeometryType));
    auto* element = new CFConstrainRadius(circle, value);
    element->SetName(name);
    AddConstruction(element);
}

void CFModel::AddParametricConstraint(const CEString& point, const CEString& object, const CEString& value,
                                      const CEString& name) {
    checkScalarParsing(value);
    AddPoint(point);
    const CEString o = PerhapsAddSegment(object);
    CheckKind(*this, o, CurveKinds());
    auto* element = new CFConstrainParametric(point, o, value);
    element->m_named = object;
    element->SetName(name);
    AddConstruction(element);
}

namespace {

// A direction or slope: one line-like object and a value.
template <class Element>
void AddLineValue(CFModel& model, const CEString& line, const CEString& value, const CEString& name) {
    model.checkScalarParsing(value);
    const CEString l = model.PerhapsAddSegment(line);
    CheckKind(model, l, LineKinds());
    auto* element = new Element(l, value);
    element->SetName(name);
    model.AddConstruction(element);
}

} // namespace

void CFModel::AddDirectionConstraint(const CEString& line, const CEString& value, const CEString& name) {
    AddLineValue<CFConstrainDirection>(*this, line, value, name);
}

void CFModel::AddSlopeConstraint(const CEString& line, const CEString& value, const CEString& name) {
    AddLineValue<CFConstrainSlope>(*this, line, value, name);
}

void CFModel::AddCoordinatesConstraint(const CEString& point, const CEString& x, const CEString& y,
                                       const CEString& name) {
    AddPoint(point);
    checkScalarParsing(x);
    checkScalarParsing(y);
    auto* element = new CFConstrainCoordinates(point, x, y);
    element->SetName(name);
    AddConstruction(element);
    // The layout fitting leaves the point where the constraint puts it.
    SetCoordinatesFixed(point);
    double vx = 0.0, vy = 0.0;
    // A place written as constant expressions (1/3, sqrt(7)), or through values given on the
    // lines before, is a place as plain numbers are.
    if (isGivenNumber(x, vx) && isGivenNumber(y, vy)) SetFixedLocation(point, vx, vy);
}

void CFModel::AddEquationConstraint(const CEString& object, const CEString& equation) {
    checkScalarParsing(equation);
    const CEString o = PerhapsAddSegment(object);
    CheckKind(*this, o, CurveKinds());
    AddConstruction(new CFConstrainEquation(o, equation));
    SetCoordinatesFixed(o);
}

void CFModel::AddCoefficientsConstraint(const CEString& line, const CEString& equation) {
    const CEString l = PerhapsAddSegment(line);
    checkScalarParsing(equation);
    CheckKind(*this, l, LineKinds());
    AddEquationConstraint(l, equation);
    // Numbers given by constants, or through values given on the lines before, place the line as
    // given coordinates place a point: the search judges the sides of the line where it stands,
    // and the figure built before it is not carried along to it.
    double a = 0.0, b = 0.0, c = 0.0;
    if (ReadLineCoefficients(equation, a, b, c)) SetFixedLine(l, a, b, c);
}

CEString CFModel::CoefficientsEquation(const CEString& a, const CEString& b, const CEString& c) {
    CEString out;
    auto term = [&](const CEString& coefficient, const wchar_t* factor) {
        if (coefficient == CEString(L"0")) return;
        if (!out.empty()) out += L"+";
        out += CEString(L"(") + coefficient + CEString(L")") + CEString(factor);
    };
    term(a, L"*X");
    term(b, L"*Y");
    term(c, L"");
    out += L"=0";
    return out;
}

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "algebra/RValue.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalar.h"
#include "base/Downcast.h"
#include "base/Utility.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "frontend/LumbraProgramVisitor.h"
#include "geometry/edge.h"
#include "geometry/gbisector.h"
#include "geometry/gcurve.h"
#include "geometry/gcurve_tangent.h"
#include "geometry/geometry_type.h"
#include "geometry/gmidpoint.h"
#include "geometry/gtransform.h"
#include "geometry/vertex.h"
#include "mechanics/MechanicsEngine.h"
#include "mechanics/MechanicsEnvironment.h"
#include "mechanics/MechanicsObject.h"
#include "model/CFConstraint.h"
#include "model/CFConstructionBasic.h"
#include "model/CFConstructionDerived.h"
#include "model/CFConstructionMeasurement.h"
#include "model/CFConstructionTransform.h"
#include "model/CFLocationConstraint.h"
#include "model/CFModel.h"
#include "parser/MathParser.h"
#include "symgeometry/SymGLocus.h"
#include "symgeometry/SymGParametricCurve.h"
#include "symgeometry/SymGRelation.h"
#include "symgeometry/SymGTransform.h"
#include "symgeometry/SymQuantitativeEdges.h"
#include "symgeometry/SymVectorEdges.h"

namespace {

ParsedCommand Record(const wchar_t* word, std::vector<std::string> args = {}) {
    ParsedCommand command;
    command.command = CEString(word);
    command.args = std::move(args);
    return command;
}

std::string Fixed(double value, int decimals) {
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

std::string SketchNumber(const SCReal& value) { return Fixed(value.AsDouble(), 17); }

// A number as the command reader takes it back unchanged: the shortest text that reads
// back to the same double, in full decimals (the reader takes "1e-05" for 1*e-5).
std::string ReadableNumber(double value) {
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    const std::size_t e = text.find('e');
    if (e == std::string::npos) return text;
    const std::size_t point = text.find('.');
    const int significant = static_cast<int>((point == std::string::npos ? e : e - 1) - (text[0] == '-' ? 1 : 0));
    const int decimals = std::max(0, significant - 1 - std::stoi(text.substr(e + 1)));
    result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, std::min(decimals, 340));
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
}

// A limit of a parameter range: six decimals where they read back to the limit, otherwise
// the digits that do, so that a point at the end of the range stays where it was.
std::string RangeNumber(double value) {
    const std::string text = Fixed(value, 6);
    double read = 0;
    std::from_chars(text.data(), text.data() + text.size(), read);
    return read == value ? text : ReadableNumber(value);
}

// The value with every trigonometric function written for an argument in degrees, as a program
// in degrees reads it; the value stays the same.
SymScalar InDegreeTrigs(const SymScalar& value) {
    try {
        const SymExpression converted = const_cast<SymScalar&>(value).ConvertTrigsToDegrees();
        if (!converted.IsEmpty() && converted.ExpressionType() == 1) {
            const SymScalar scalar = converted.GetObject()->AsScalar();
            if (scalar.GetRValue() && scalar.type() != rv_error) return scalar;
        }
    } catch (...) {
    }
    return value;
}

// The value as a text of the reader's: the text parsed as the reader parses a value of the
// program's angle mode, held as the engines hold it (in radians) and written again.
bool ReadBack(const CEString& text, bool degrees, CEString& next) {
    try {
        // A program in radians folds what it reads; one in degrees keeps the text as written
        // and reads its functions in degrees.
        MathParser parser(true, true, true);
        const SymExpression parsed = parser.Parse(text, !degrees);
        if (parser.ErrorCode() != 0 || parsed.IsEmpty() || parsed.ExpressionType() != 1) return false;
        SymScalar scalar = parsed.GetObject()->AsScalar();
        if (!scalar.GetRValue() || scalar.type() == rv_error) return false;
        if (degrees) {
            const SymExpression radians = scalar.ConvertTrigsToRadians();
            if (radians.IsEmpty() || radians.ExpressionType() != 1) return false;
            scalar = InDegreeTrigs(radians.GetObject()->AsScalar());
        }
        next = scalar.AsString(15);
        return true;
    } catch (...) {
        return false;
    }
}

// The text a value reads back to: the reader parses and simplifies it, which may reorder
// a product or fold a unit conversion, so the value is written in that settled form and a
// listing of the listing stays the same. A text that does not parse is kept as it is.
CEString SettledText(const SymScalar& value, bool degrees) {
    CEString text = (degrees ? InDegreeTrigs(value) : value).AsString(15);
    for (int round = 0; round < 4; ++round) {
        CEString next;
        if (!ReadBack(text, degrees, next) || next == text) break;
        text = next;
    }
    return text;
}

// An angle the engines hold in radians, in degrees: constant parts folded (pi/6 is 30).
SymScalar RadiansInDegrees(const SymScalar& radians) {
    SymScalar degrees = (radians * SymScalar(180)) / SymPi();
    try {
        const SymExpression evaluated = degrees.EvaluateAsExpression();
        if (!evaluated.IsEmpty() && evaluated.ExpressionType() == 1) {
            const SymScalar folded = evaluated.GetObject()->AsScalar();
            if (folded.GetRValue() && folded.type() != rv_error) return folded;
        }
    } catch (...) {
    }
    return degrees;
}

// The end of a segment that is not p.
gpoint* OtherEnd(gsegment* segment, gpoint* p) {
    return segment->point1() != p ? segment->point1() : segment->point2();
}

// The normal of a side as the reader makes it: a segment's from its end start on, a line's
// as the line's own coefficients give it.
s_vector ListedNormal(gobject* side, gpoint* start) {
    if (!start) return side->as_line().normal;
    gpoint* end = OtherEnd(As<gsegment>(side), start);
    return (end->as_point() - start->as_point()).perpendicular();
}

// The angle that an angle relation between sides of normals n1 and n2 measures when its two
// signs agree (same) or differ; the turning sense follows the sides' positions, as the
// relation sets it when it is made.
double MeasuredAs(const s_vector& n1, const s_vector& n2, bool same) {
    const double pi = std::acos(-1.0);
    const bool turn = ((n1 ^ n2) > SCReal(0)) != same;
    double a = std::atan2(n2.y.AsDouble(), n2.x.AsDouble()) - std::atan2(n1.y.AsDouble(), n1.x.AsDouble());
    if (!turn) a = -a;
    if (same) a -= pi;
    return a;
}

// How far apart two angles are, whole turns aside.
double AngleMiss(double a, double b) {
    const double two_pi = 2 * std::acos(-1.0);
    const double d = std::fmod(std::fabs(a - b), two_pi);
    return std::min(d, two_pi - d);
}

// Whether the line runs along the external bisector of the arms u and v from their vertex (the
// difference of their unit vectors) rather than the internal one (their sum); given, when the
// arms leave no angle to tell them by.
bool BisectsExternally(const gobject& line, const s_vector& u, const s_vector& v, bool given) {
    const double ux = u.x.AsDouble(), uy = u.y.AsDouble(), vx = v.x.AsDouble(), vy = v.y.AsDouble();
    const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    const s_vector n = line.as_line().normal;
    const double dx = -n.y.AsDouble(), dy = n.x.AsDouble(), ld = std::hypot(dx, dy);
    if (!(lu > 0) || !(lv > 0) || !(ld > 0)) return given;
    const double ix = ux / lu + vx / lv, iy = uy / lu + vy / lv;
    const double ex = ux / lu - vx / lv, ey = uy / lu - vy / lv;
    const double li = std::hypot(ix, iy), le = std::hypot(ex, ey);
    if (!(li > 1e-9) || !(le > 1e-9)) return given;
    // The sines of the line's angle with either bisector.
    const double off_internal = std::fabs(dx * iy - dy * ix) / (ld * li);
    const double off_external = std::fabs(dx * ey - dy * ex) / (ld * le);
    if (!std::isfinite(off_internal) || !std::isfinite(off_external)) return given;
    return off_external < off_internal;
}

// The relation of type Kind (a Relation) joined to the line by a dependency edge and whose
// bisector the line is; null when none is.
template <class Relation, int Kind>
Relation* BisectingRelationOf(gobject* line) {
    gob_list* adjacent = line ? line->adjacent_list() : nullptr;
    if (!adjacent) return nullptr;
    gob_list_iterator it(*adjacent);
    while (gobject* g = it.next()) {
        if (g->type() != kTypeDependency) continue;
        gobject* far = As<edge>(g)->other_vertex(line);
        if (!far || far->type() != Kind) continue;
        auto* relation = As<Relation>(far);
        if (relation->bisector() == line) return relation;
    }
    return nullptr;
}

// The perpendicular bisector relation whose line the object is; null for any other object.
gperpendicular_bisector* BisectorRelationOf(gobject* line) {
    return BisectingRelationOf<gperpendicular_bisector, kTypePerpendicularBisector>(line);
}

// The angle bisector relation that made the line, null when none did.
gangle_bisector* AngleBisectorRelationOf(gobject* line) {
    return BisectingRelationOf<gangle_bisector, kTypeAngleBisector>(line);
}

// Both segments, sharing an end point: that point; null otherwise.
gpoint* CommonEnd(gobject* a, gobject* b) {
    if (!a || !b || a->type() != kTypeSegment || b->type() != kTypeSegment) return nullptr;
    return As<gsegment>(a)->shared_point(As<gsegment>(b));
}

// A congruence writes no line of its own, so a relation that hangs on one would name an
// object the listing never makes.
bool IsCongruence(const gobject* object) {
    const int type = object->type();
    return type == kTypeParallelLineCongruenceClass ||
           (type >= kTypeCongruence && type <= kTypeCongruenceClassMembership);
}

// The curve kinds that only "curvetangent" makes tangent to a line.
bool IsGraphCurve(const gobject* object) {
    switch (object->type()) {
    case kTypeCurve:
    case kTypeFunction:
    case kTypePolarFunction:
    case kTypeCurveOther:
    case kTypeLocus:
    case kTypeEnvelope:
    case kTypeCircleEnvelope:
    case kTypeParametricCurve:
    case kTypeDraggableParametricCurve: return true;
    default: return false;
    }
}

// The objects that an incidence, or a point's lying on a curve, ties to o, in o's
// adjacency order.
std::vector<gobject*> IncidentTo(gobject* o) {
    std::vector<gobject*> found;
    gob_list* adjacent = o->adjacent_list();
    if (!adjacent) return found;
    gob_list_iterator it(*adjacent);
    while (gobject* g = it.next())
        if (g->type() == kTypeIncidence || g->type() == kTypeOnCurve)
            if (gobject* other = As<edge>(g)->other_vertex(o)) found.push_back(other);
    return found;
}

// A point incident with both the line and the curve: where they touch.
gobject* ContactPoint(gobject* line, gobject* curve) {
    for (gobject* p : IncidentTo(line)) {
        if (p->type() != kTypePoint) continue;
        for (gobject* q : IncidentTo(p))
            if (q == curve) return p;
    }
    return nullptr;
}

} // namespace

std::string lumbraProgramVisitor::Name(const gobject& object) {
    return toUTF8(nameGenerator.FindValidateOrReplaceName(object));
}

void lumbraProgramVisitor::addRelation(const gobject& relation, ParsedCommand command) {
    constraintRecords[&relation] = constraints.size();
    addConstraint(std::move(command));
}

void lumbraProgramVisitor::nameDrivenConstraint(const gobject& constraint) {
    const auto record = constraintRecords.find(&constraint);
    if (record != constraintRecords.end()) constraints[record->second].options["name"] = Name(constraint);
}

void lumbraProgramVisitor::suppressIncidence(const std::string& point, const std::string& object) {
    suppressCommand(Record(L"incident", {point, object}));
}

void lumbraProgramVisitor::VisitSymGPoint(gobject& object) {
    const s_point p = object.as_point();
    ParsedCommand command = Record(L"point", {Name(object)});
    command.options["sketch"] = "(" + SketchNumber(p.x) + "," + SketchNumber(p.y) + ")";
    addConstruction(std::move(command));
}

void lumbraProgramVisitor::VisitSymGLine(gobject& object) {
    const s_line line = object.as_line();
    ParsedCommand command = Record(L"line", {Name(object)});
    command.options["sketch"] =
        "(" + SketchNumber(line.normal.x) + "," + SketchNumber(line.normal.y) + "," + SketchNumber(line.c) + ")";
    addConstruction(std::move(command));
}

void lumbraProgramVisitor::VisitSymGCircle(gobject& object) {
    auto* circle = As<gcircle>(&object);
    gpoint* centre = circle->centre_point();
    gpoint* through = circle->through_point();
    if (!centre || !through) return;
    const std::string name = Name(object);
    const std::string point = Name(*through);
    addConstruction(Record(L"circle", {name, Name(*centre), point}));
    suppressIncidence(point, name);
}

void lumbraProgramVisitor::VisitSymGBasicCircle(gobject&) {}

void lumbraProgramVisitor::VisitSymGSegment(gobject& object) {
    auto* segment = As<gsegment>(&object);
    gpoint* first = segment->point1();
    gpoint* second = segment->point2();
    if (!first || !second) return;
    const CEString a = nameGenerator.FindValidateOrReplaceName(*first);
    const CEString b = nameGenerator.FindValidateOrReplaceName(*second);
    const std::string s = toUTF8(nameGenerator.Register(object, a < b ? a + b : b + a));
    addConstruction(Record(L"segment", {toUTF8(a), toUTF8(b)}));
    suppressIncidence(toUTF8(a), s);
    suppressIncidence(toUTF8(b), s);
}

void lumbraProgramVisitor::VisitSymGVector(gobject& object) {
    auto* vector = As<gsegment>(&object);
    gpoint* tail = vector->point1();
    gpoint* head = vector->point2();
    if (!tail || !head) return;
    const std::string name = Name(object);
    const std::string from = Name(*tail);
    const std::string to = Name(*head);
    addConstruction(Record(L"vector", {name, from, to}));
    suppressIncidence(from, name);
    suppressIncidence(to, name);
}

void lumbraProgramVisitor::VisitSymGPolygon(gobject&) {}

void lumbraProgramVisitor::VisitSymGCurveTangent(gobject& object) {
    auto* relation = As<gcurve_tangent>(&object);
    gobject* curve = relation->curve();
    gobject* tangent = relation->tangent();
    gobject* point = relation->point();
    if (!curve || !tangent || !point) return;
    const int type = tangent->type();
    if (type != kTypeLine && type != kTypeSegment && type != kTypeVector) return;
    addConstruction(Record(L"curvetangent", {Name(*curve), Name(*tangent), Name(*point)}));
    suppressIncidence(Name(*point), Name(*curve));
}

void lumbraProgramVisitor::VisitSymGMidpoint(gobject& object) {
    auto* relation = As<gmidpoint>(&object);
    gpoint* middle = relation->midpoint();
    gpoint* first = relation->first_point();
    gpoint* second = relation->second_point();
    if (!middle || !first || !second) return;
    addConstruction(Record(L"midpoint", {Name(*middle), Name(*first), Name(*second)}));
}

void lumbraProgramVisitor::VisitSymGPerpendicularBisector(gobject& object) {
    auto* relation = As<gperpendicular_bisector>(&object);
    gline* line = relation->bisector();
    gpoint* first = relation->first_point();
    gpoint* second = relation->second_point();
    if (!line || !first || !second) return;
    const std::string name = Name(*line);
    addConstruction(Record(L"perpendicularbisector", {name, Name(*first), Name(*second)}));
    suppressCommand(Record(L"line", {name}));
}

namespace {

// A line as the reader starts it: a perpendicular bisector's across its two points, facing the
// second in the listing's order (by name), any other where it stands.
template <class Naming>
s_line StartLine(gline* line, const Naming& name) {
    gperpendicular_bisector* bisector = BisectorRelationOf(line);
    gpoint* a = bisector ? bisector->first_point() : nullptr;
    gpoint* b = bisector ? bisector->second_point() : nullptr;
    if (!a || !b) return line->as_line();
    if (name(*b) < name(*a)) std::swap(a, b);
    if (!((b->as_point() - a->as_point()).infinitynorm() > SCReal(0))) return line->as_line();
    return perpendicular_bisector(a->as_point(), b->as_point(), line->as_line());
}

// The signs a bisector of two lines reads when it is made, from the point midway between the
// lines' seed points (each the foot of the origin), on the lines as the reader starts them, in
// the sense of the lines as this figure has them.
template <class Naming>
void StartSigns(gline* first, gline* second, const Naming& name, int& first_sign, int& second_sign) {
    const s_line l1 = StartLine(first, name), l2 = StartLine(second, name);
    const s_point origin;
    const s_point m = (projectpointonline(origin, l1) + projectpointonline(origin, l2)) * SCReal(0.5);
    first_sign = distance(m, l1) > SCReal(0) ? -1 : 1;
    second_sign = distance(m, l2) > SCReal(0) ? 1 : -1;
    // The solve turns a perpendicular bisector's normal towards its second point: written with
    // its points the other way round, the line comes back facing the other way.
    for (gline* line : {first, second}) {
        gperpendicular_bisector* bisector = BisectorRelationOf(line);
        if (bisector && bisector->first_point() && bisector->second_point() &&
            name(*bisector->second_point()) < name(*bisector->first_point()))
            first_sign = -first_sign;
    }
}

} // namespace

void lumbraProgramVisitor::VisitSymGAngleBisector(gobject& object) {
    auto* relation = As<gangle_bisector>(&object);
    gline* first = relation->first_line();
    gline* second = relation->second_line();
    gline* line = relation->bisector();
    if (!first || !second || !line) return;
    const std::string name = Name(*line);
    if (gpoint* p = CommonEnd(first, second)) {
        // Arms of an angle: the reader bisects the angle between the arms' far ends as the
        // option says, wherever the ends lie, so the option names the bisector of that angle
        // that this figure's line is.
        gpoint* a = OtherEnd(As<gsegment>(first), p);
        gpoint* c = OtherEnd(As<gsegment>(second), p);
        ParsedCommand command = Record(L"anglebisector", {name, Name(*a), Name(*p), Name(*c)});
        command.options["external"] = BisectsExternally(*line, a->as_point() - p->as_point(),
                                                        c->as_point() - p->as_point(), relation->is_external())
                                          ? "true"
                                          : "false";
        addConstruction(std::move(command));
    } else {
        // Lines: the reader picks its bisector by the option and by where the lines lie when it
        // is made, which is where they lie now: the option names the bisector that this figure
        // holds, not the one the first placement called external.
        // The reader reads the signs from the lines as it finds them when it makes the bisector: a
        // perpendicular bisector's line then faces the second of its points in the listing's
        // order, which may be half a turn from this figure's line and makes the other bisector the
        // one its signs name.
        int first_sign = 1, second_sign = 1;
        StartSigns(
            first, second, [this](gobject& o) { return Name(o); }, first_sign, second_sign);
        const bool held_external = relation->first_sign() * relation->second_sign() * first_sign * second_sign > 0;
        const std::string external = held_external ? "true" : "false";
        ParsedCommand command = Record(L"anglebisector", {name, Name(*first), Name(*second)});
        command.options["external"] = external;
        addConstraint(std::move(command));
    }
    suppressCommand(Record(L"line", {name}));
}

void lumbraProgramVisitor::VisitSymGEllipse(gobject&) {}

void lumbraProgramVisitor::VisitSymIncidence(gobject& object) {
    auto* relation = As<edge>(&object);
    if (!relation->first() || !relation->second()) return;
    if (IsCongruence(relation->first()) || IsCongruence(relation->second())) return;
    addConstraint(Record(L"incident", {Name(*relation->first()), Name(*relation->second())}));
}

void lumbraProgramVisitor::writePointOnCurve(gobject& object) {
    auto* relation = As<edge>(&object);
    gobject* point = relation->first();
    gobject* curve = relation->second();
    if (!point || !curve || point->type() != kTypePoint || IsCongruence(curve)) return;
    addConstraint(Record(L"incident", {Name(*point), Name(*curve)}));
}

void lumbraProgramVisitor::VisitSymTangency(gobject& object) {
    auto* relation = As<edge>(&object);
    gobject* first = relation->first();
    gobject* second = relation->second();
    if (!first || !second) return;
    // "tangent" refuses a graph or a parametric curve: such a tangency was made by
    // "curvetangent", and is written back that way through its point of contact.
    gobject* curve = IsGraphCurve(second) ? second : IsGraphCurve(first) ? first : nullptr;
    if (!curve) {
        addConstraint(Record(L"tangent", {Name(*first), Name(*second)}));
        return;
    }
    gobject* line = curve == second ? first : second;
    const int type = line->type();
    if (type != kTypeLine && type != kTypeSegment && type != kTypeVector) return;
    gobject* point = ContactPoint(line, curve);
    if (!point) return;
    addConstruction(Record(L"curvetangent", {Name(*curve), Name(*line), Name(*point)}));
    suppressIncidence(Name(*point), Name(*curve));
}

void lumbraProgramVisitor::VisitGEllipseTangency(gobject& object) { VisitSymTangency(object); }

void lumbraProgramVisitor::VisitSymDistance(gobject& object) {
    auto* relation = As<SymDistance>(&object);
    if (!relation->first() || !relation->second()) return;
    if (IsCongruence(relation->first()) || IsCongruence(relation->second())) return;
    addRelation(object, Record(L"distance",
                               {Name(*relation->first()), Name(*relation->second()), ValueText(relation->SymValue())}));
}

void lumbraProgramVisitor::VisitSymAngle(gobject& object) {
    auto* relation = As<SymAngle>(&object);
    gobject* first = relation->first();
    gobject* second = relation->second();
    if (!first || !second) return;
    // The reader gives each side the sense its segment line writes, from the end whose name
    // sorts first; the three-point form turns each by the order of its points, the two-line
    // form takes the quadrant's signs as they are.
    auto listed_start = [this](gobject* side) -> gpoint* {
        if (side->type() != kTypeSegment) return nullptr;
        auto* segment = As<gsegment>(side);
        return Name(*segment->point2()) < Name(*segment->point1()) ? segment->point2() : segment->point1();
    };
    gpoint* p = CommonEnd(first, second);
    gpoint* first_start = listed_start(first);
    gpoint* second_start = listed_start(second);
    int sense = 1;
    ParsedCommand command;
    if (p) {
        gpoint* a = OtherEnd(As<gsegment>(first), p);
        gpoint* b = OtherEnd(As<gsegment>(second), p);
        command = Record(L"angle", {Name(*a), Name(*p), Name(*b), std::string()});
        sense = (first_start == a ? 1 : -1) * (second_start == p ? 1 : -1);
    } else {
        command = Record(L"angle", {Name(*first), Name(*second), std::string()});
    }
    // Of the two readings (the angle or its supplement on the other side), the one the solved
    // figure measures now: the re-run then starts satisfied and keeps its side.
    const s_vector n1 = ListedNormal(first, first_start), n2 = ListedNormal(second, second_start);
    const double measured = relation->measured_angle().AsDouble();
    bool same = AngleMiss(MeasuredAs(n1, n2, true), measured) <= AngleMiss(MeasuredAs(n1, n2, false), measured);
    // The re-run reads the turning sense from the sides where they stand when it makes the angle:
    // a perpendicular bisector's line then faces the second of its two points in the listing's
    // order (by name), which may be half a turn round from this figure's line, and the side the
    // angle places with it. The reading is then the one whose turning sense, which no half turn
    // changes, is this figure's.
    auto start_normal = [this, &listed_start](gobject* side, const s_vector& solved) {
        // A bisector of an angle's arms faces as the signs the reader reads from the arms, as
        // their segments stand in the listing, make it, which need not be as this figure's
        // first placement made it: facing the other way, it turns the angle's reading round.
        if (gangle_bisector* arms = AngleBisectorRelationOf(side)) {
            gline* first_arm = arms->first_line();
            gline* second_arm = arms->second_line();
            gpoint* vertex = first_arm && second_arm ? CommonEnd(first_arm, second_arm) : nullptr;
            if (!vertex) return solved;
            gpoint* s1 = listed_start(first_arm);
            gpoint* s2 = listed_start(second_arm);
            const s_vector r1 = ListedNormal(first_arm, s1).normalvector();
            const s_vector r2 = ListedNormal(second_arm, s2).normalvector();
            const s_point m = (first_arm->seed_point() + second_arm->seed_point()) * SCReal(0.5);
            const int first_sign = r1 * (m - s1->as_point()) > SCReal(0) ? -1 : 1;
            int second_sign = r2 * (m - s2->as_point()) > SCReal(0) ? 1 : -1;
            gpoint* a = OtherEnd(As<gsegment>(first_arm), vertex);
            gpoint* c = OtherEnd(As<gsegment>(second_arm), vertex);
            if (!BisectsExternally(*side, a->as_point() - vertex->as_point(), c->as_point() - vertex->as_point(),
                                   arms->is_external()))
                second_sign = -second_sign;
            const s_vector facing =
                bisector_vector(first_sign < 0 ? -r1 : r1, second_sign < 0 ? -r2 : r2).perpendicular();
            return facing * solved < SCReal(0) ? -solved : solved;
        }
        gperpendicular_bisector* bisector = BisectorRelationOf(side);
        gpoint* a = bisector ? bisector->first_point() : nullptr;
        gpoint* b = bisector ? bisector->second_point() : nullptr;
        if (!a || !b) return solved;
        if (Name(*b) < Name(*a)) std::swap(a, b);
        const s_vector along = b->as_point() - a->as_point();
        return along.infinitynorm() > SCReal(0) ? along : solved;
    };
    const s_vector m1 = start_normal(first, n1), m2 = start_normal(second, n2);
    bool turned = false;
    if (m1.x != n1.x || m1.y != n1.y || m2.x != n2.x || m2.y != n2.y) {
        same = ((m1 ^ m2) > SCReal(0)) != ((relation->flags() & gangle::kTurningSense) != 0);
    } else {
        // The re-run reads the value as a turn in the sense the sides stand in as it makes the
        // angle, which is this figure's: a value beyond a half turn (86.85, or 5.17, for a turn of
        // -1.11) would put the point on the other side. The value is then written the other way
        // round, which reads as the same angle.
        const double reading = MeasuredAs(n1, n2, same);
        turned = AngleMiss(-reading, measured) + 1e-9 < AngleMiss(reading, measured);
    }
    const std::string value = AngleText(turned ? -relation->SymValue() : relation->SymValue());
    if (p) command.args[3] = value;
    else command.args[2] = value;
    const int product = (same ? 1 : -1) * sense;
    command.options["quadrant"] = product > 0 ? "0" : "1";
    addRelation(object, std::move(command));
}

void lumbraProgramVisitor::VisitSymDirectionBetweenPoints(gobject&) {}

void lumbraProgramVisitor::VisitSymDirection(gobject& object) {
    auto* relation = As<SymDirection>(&object);
    if (!relation->first()) return;
    const bool slope = relation->HaveSlope();
    addRelation(object, Record(slope ? L"slope" : L"direction",
                               {Name(*relation->first()),
                                slope ? ValueText(relation->SymValue()) : AngleText(relation->SymValue())}));
}

void lumbraProgramVisitor::VisitSymVectorDifference(gobject&) {}

void lumbraProgramVisitor::VisitSymAnimation(gobject& object) {
    auto* relation = As<SymAnimation>(&object);
    gobject* point = relation->first();
    gobject* curve = relation->second();
    if (!point || !curve) return;
    const SymScalar t = relation->SymT();
    // A point on a circle or an ellipse is placed by an angle, read in the program's unit.
    auto* conic = dynamic_cast<gcentral_conic*>(curve);
    const bool angle = curve->type() == kTypeCircle || (conic && int(conic->central_type()) < 2);
    addConstraint(Record(L"parametric", {Name(*point), Name(*curve), angle ? AngleText(t) : ValueText(t)}));
    if (!t.GetRValue() || !t.GetRValue()->IsVariable()) return;
    for (const ParsedCommand& command : constraints)
        if (command.command == L"animate") return;
    addConstraint(
        Record(L"animate", {PlainValueText(t), toUTF8(relation->t0_display(17)), toUTF8(relation->t1_display(17))}));
}

void lumbraProgramVisitor::VisitSymProportionalpoint(gobject& object) {
    auto* relation = dynamic_cast<SymGProportionalpoint*>(&object);
    if (!relation) return;
    gpoint* point = relation->midpoint();
    gpoint* from = relation->first_point();
    gpoint* to = relation->second_point();
    if (!point || !from || !to) return;
    // The ends in the order the parameter runs: 0 at the first, 1 at the second.
    addConstraint(Record(L"parametric", {Name(*point), Name(*from), Name(*to), ValueText(relation->SymValue())}));
}

void lumbraProgramVisitor::VisitSymCoordinates(gobject& object) {
    auto* relation = As<SymCoordinates>(&object);
    if (!relation->first()) return;
    addRelation(object,
                Record(L"coordinates", {Name(*relation->first()), ValueText(relation->SymbolicComponentValue(0)),
                                        ValueText(relation->SymbolicComponentValue(1))}));
}

void lumbraProgramVisitor::VisitSymRadius(gobject& object) {
    auto* relation = As<SymRadius>(&object);
    if (!relation->first()) return;
    addRelation(object, Record(L"radius", {Name(*relation->first()), ValueText(relation->SymbolicQuantity())}));
}

void lumbraProgramVisitor::VisitSymGReflection(gobject& object) {
    gobject* mirror = As<gtransform>(&object)->definition_object();
    if (!mirror) return;
    constructions.push_back(Record(L"reflectiontransform", {Name(object), Name(*mirror)}));
}

void lumbraProgramVisitor::VisitSymGRotation(gobject& object) {
    gobject* centre = As<gtransform>(&object)->fixed_gpoint();
    if (!centre) return;
    const SymScalar angle = As<SymGRotation>(&object)->SymbolicQuantity();
    constructions.push_back(Record(L"rotationtransform",
                                   {Name(object), Name(*centre), degrees ? AngleText(angle) : PlainValueText(angle)}));
}

void lumbraProgramVisitor::VisitSymGDilatation(gobject& object) {
    gobject* centre = As<gtransform>(&object)->fixed_gpoint();
    if (!centre) return;
    constructions.push_back(
        Record(L"dilationtransform",
               {Name(object), Name(*centre), PlainValueText(As<SymGDilatation>(&object)->SymbolicQuantity())}));
}

void lumbraProgramVisitor::VisitSymGTranslation(gobject& object) {
    // The translation is defined by its vector and by the vector's two end points; the listing
    // names the vector, whichever definition edge comes first.
    gobject* vector = As<gtransform>(&object)->definition_object();
    if (gob_list* adjacent = object.adjacent_list()) {
        gob_list_iterator it(*adjacent);
        while (gobject* g = it.next()) {
            if (g->type() != kTypeTransformDefinition) continue;
            gobject* definer = As<edge>(g)->other_vertex(&object);
            if (definer && definer->type() == kTypeVector) vector = definer;
        }
    }
    if (!vector) return;
    constructions.push_back(Record(L"translationtransform", {Name(object), Name(*vector)}));
}

void lumbraProgramVisitor::VisitGImage(gimage& image) {
    if (!image.is_source()) return;
    gimage* partner = image.partner();
    gobject* transform = image.first();
    gobject* source = image.second();
    if (!partner || !transform || !source || !partner->second()) return;
    // The line makes the image, so it stands among the constructions, after its source and
    // transform and before the lines that use the image.
    constructions.push_back(Record(L"transformimage", {Name(*partner->second()), Name(*transform), Name(*source)}));
}

void lumbraProgramVisitor::VisitAppliedVelocity(gobject&) {}
void lumbraProgramVisitor::VisitSpringDamperActuator(gobject&) {}
void lumbraProgramVisitor::VisitRotationalSpringDamperActuatorForceObject(gobject&) {}

// ---- curves and conics ----

namespace {

// The parameter range as two more arguments when it is not empty.
void AppendRange(ParsedCommand& command, const SymGAbstractParametricCurve& curve) {
    const double low = curve.DomainStart().AsDouble(), high = curve.DomainEnd().AsDouble();
    if (!(high - low > 0)) return;
    command.args.push_back(RangeNumber(low));
    command.args.push_back(RangeNumber(high));
}

// The two parts of "(x,y)", split at the comma outside every inner bracket.
bool SplitPair(const std::string& text, std::string& x, std::string& y) {
    if (text.size() < 2 || text.front() != '(' || text.back() != ')') return false;
    int depth = 0;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        const char c = text[i];
        if (c == '(' || c == '{' || c == '[') ++depth;
        if (c == ')' || c == '}' || c == ']') --depth;
        if (c != ',' || depth != 0) continue;
        x = text.substr(1, i - 1);
        y = text.substr(i + 1, text.size() - i - 2);
        return true;
    }
    return false;
}

} // namespace

void lumbraProgramVisitor::VisitSymGParametricCurve(gobject& object) {
    auto* curve = dynamic_cast<SymGAbstractParametricCurve*>(&object);
    if (!curve) return;
    ParsedCommand command = Record(L"parametriccurve", {Name(object), ValueText(curve->X()), ValueText(curve->Y())});
    AppendRange(command, *curve);
    addConstruction(std::move(command));
}

void lumbraProgramVisitor::VisitSymGFunction(gobject& object) {
    auto* curve = dynamic_cast<SymGAbstractParametricCurve*>(&object);
    if (!curve) return;
    ParsedCommand command = Record(L"function", {Name(object), ValueText(curve->Y())});
    AppendRange(command, *curve);
    addConstruction(std::move(command));
}

void lumbraProgramVisitor::VisitSymGLocus(gobject& object) {
    auto* locus = dynamic_cast<SymGAbstractLocus*>(&object);
    if (!locus || !locus->MovingObject()) return;
    ParsedCommand command = Record(L"locus", {Name(object), Name(*locus->MovingObject()), ValueText(locus->T())});
    AppendRange(command, *locus);
    addConstruction(std::move(command));
}

void lumbraProgramVisitor::VisitSymGEnvelope(gobject& object) {
    auto* envelope = dynamic_cast<SymGAbstractLocus*>(&object);
    if (!envelope || !envelope->MovingObject()) return;
    ParsedCommand command =
        Record(L"envelope", {Name(object), Name(*envelope->MovingObject()), ValueText(envelope->T())});
    AppendRange(command, *envelope);
    addConstruction(std::move(command));
}

void lumbraProgramVisitor::VisitOtherObject(gobject* object) {
    auto* envelope =
        object && object->type() == kTypeCircleEnvelope ? dynamic_cast<SymGCircleEnvelope*>(object) : nullptr;
    if (!envelope || !envelope->MovingObject()) return;
    ParsedCommand command =
        Record(L"envelope", {Name(*object), Name(*envelope->MovingObject()), ValueText(envelope->T())});
    AppendRange(command, *envelope);
    // The side the circle's branch lies on, as the reader takes it back.
    command.options["position"] = envelope->Side() < 0 ? "negative" : "positive";
    addConstruction(std::move(command));
}

// Foci in name order, the point on the curve last; a parabola keeps its
// vertex in the first focus slot and its focus on the curve.
void lumbraProgramVisitor::VisitSymGCentralConic(gobject& object) {
    auto* conic = dynamic_cast<gcentral_conic*>(&object);
    if (!conic) return;
    gobject* first = conic->first_focus();
    gobject* second = conic->second_focus();
    gobject* point = conic->point_on_curve();
    switch (conic->central_type()) {
    case ellipse_type:
    case hyperbola_type: {
        if (!first || !second || !point) return;
        std::string f1 = Name(*first), f2 = Name(*second);
        if (f2 < f1) std::swap(f1, f2);
        const wchar_t* word = conic->central_type() == ellipse_type ? L"ellipse" : L"hyperbola";
        addConstruction(Record(word, {Name(object), f1, f2, Name(*point)}));
        suppressIncidence(Name(*point), Name(object));
        return;
    }
    case parabola_type:
        if (!first || !point) return;
        addConstruction(Record(L"parabola", {Name(object), Name(*point), Name(*first)}));
        suppressIncidence(Name(*point), Name(object));
        suppressIncidence(Name(*first), Name(object));
        return;
    default: return;
    }
}

// ---- mechanical objects ----

void lumbraProgramVisitor::VisitMassObject(gobject& object) {
    auto* mass = As<MassObject>(&object);
    if (!mass->Point()) return;
    ParsedCommand command = Record(L"mass", {Name(*mass->Point()), ValueText(mass->Quantity())});
    command.options["name"] = Name(object);
    addConstraint(std::move(command));
}

void lumbraProgramVisitor::VisitMotor(gobject& object) {
    auto* motor = As<Motor>(&object);
    if (!motor->Constraint()) return;
    nameDrivenConstraint(*motor->Constraint());
    ParsedCommand command =
        Record(L"motor", {Name(*motor->Constraint()), ValueText(motor->Velocity()), ValueText(motor->Acceleration())});
    command.options["name"] = Name(object);
    addConstraint(std::move(command));
}

void lumbraProgramVisitor::VisitFreeConstraint(gobject& object) {
    auto* freed = As<FreeConstraint>(&object);
    if (!freed->Constraint()) return;
    nameDrivenConstraint(*freed->Constraint());
    ParsedCommand command = Record(L"freeconstraint", {Name(*freed->Constraint())});
    command.options["name"] = Name(object);
    addConstraint(std::move(command));
}

void lumbraProgramVisitor::VisitSpringDamperActuatorForceObject(gobject& object) {
    auto* force = As<SpringDamperActuatorForceObject>(&object);
    SpringDamperActuator* combination = force->Combination();
    if (!combination || !force->FirstPoint() || !force->SecondPoint()) return;
    ParsedCommand command = Record(L"spring", {Name(*force->FirstPoint()), Name(*force->SecondPoint())});
    command.options["name"] = Name(object);
    if (Spring* spring = combination->SpringPart()) {
        command.options["springconstant"] = ValueText(spring->SpringConstant());
        command.options["naturallength"] = ValueText(spring->NaturalLength());
    }
    if (Damper* damper = combination->DamperPart())
        command.options["dampingcoefficient"] = ValueText(damper->Quantity());
    if (Actuator* actuator = combination->ActuatorPart())
        command.options["actuatorforce"] = ValueText(actuator->Quantity());
    addConstraint(std::move(command));
}

// ---- lines of the model ----

namespace {

bool IsNameByte(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }

// A name the "value" command takes: a letter or "_", then letters, digits and "_".
bool IsPlainName(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

struct VariableRow {
    CEString name;
    double value, low, high;
};

// The variables the interface reports, in its order; its callback is a plain function.
std::vector<VariableRow>& VariableRows() {
    static std::vector<VariableRow> rows;
    return rows;
}

void CollectVariable(const wchar_t* name, double value, double low, double high, bool) {
    VariableRows().push_back({CEString(name ? name : L""), value, low, high});
}

} // namespace

std::string lumbraProgramVisitor::ValueText(const SymScalar& value) const {
    return expressionToUTF8(SettledText(value, degrees));
}

std::string lumbraProgramVisitor::PlainValueText(const SymScalar& value) const {
    return toUTF8(SettledText(value, degrees));
}

std::string lumbraProgramVisitor::AngleText(const SymScalar& radians) const {
    return ValueText(degrees ? RadiansInDegrees(radians) : radians);
}

std::string lumbraProgramVisitor::ListingName(const std::string& name) const {
    CEString listing;
    if (nameGenerator.Lookup(CEString(name), listing)) return toUTF8(listing);
    return name;
}

std::string lumbraProgramVisitor::ListingExpression(const std::string& text, const std::set<std::string>& kept) const {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!IsNameByte(static_cast<unsigned char>(text[i]))) {
            out += text[i++];
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && IsNameByte(static_cast<unsigned char>(text[j]))) ++j;
        const std::string word = text.substr(i, j - i);
        out += std::isdigit(static_cast<unsigned char>(word[0])) || kept.count(word) ? word : ListingName(word);
        i = j;
    }
    return out;
}

namespace {

// The pair of distances that fix their free variable together to which the element belongs,
// when both still stand; null otherwise.
const CFModel::SharedVariableDistances* SharedPair(const CFModel& model, CFConstruction* element) {
    const CFModel::SharedVariableDistances* pair = model.SharedDistanceOf(element);
    return pair && !pair->measuring->IsDisabled() && !pair->equal->IsDisabled() ? pair : nullptr;
}

} // namespace

void lumbraProgramVisitor::addModelLines(CFModel& model, GeometryEngineNameBasedInterface& nbi,
                                         const ParsedCommand& animation) {
    std::set<std::string> mentioned;
    auto mention = [&](const std::string& text) {
        std::size_t i = 0;
        while (i < text.size()) {
            std::size_t j = i;
            while (j < text.size() && IsNameByte(static_cast<unsigned char>(text[j]))) ++j;
            if (j > i) mentioned.insert(text.substr(i, j - i));
            i = j + 1;
        }
    };
    for (const std::string& argument : animation.args) mention(argument);
    std::vector<ParsedCommand> given;
    std::set<std::string> shared, loneHelpers;
    std::set<std::size_t> standIns;
    CFConstructionList::Walk walk(model.GetConstructions());
    while (CFConstruction* element = walk.next()) {
        if (element->IsDisabled()) continue;
        // The engines make the image of an envelope as an envelope of the image of its moving
        // line or circle, which is no object of the program: the line that made it is written.
        if (auto* image = dynamic_cast<CFConstructTransformedObject*>(element);
            image && (image->m_kind == kEnvelopeGeometryType || image->m_kind == kCircleEnvelopeGeometryType))
            constructions.push_back(Record(
                L"transformimage", {ListingName(toUTF8(image->m_image)), ListingName(toUTF8(image->m_transformation)),
                                    ListingName(toUTF8(image->m_source))}));
        if (auto* definition = dynamic_cast<CFConstructFunctionDefinition*>(element)) {
            preamble.push_back(
                Record(L"definefunction",
                       {toUTF8(definition->NameField()), toUTF8(definition->m_parameter), toUTF8(definition->m_body)}));
        } else if (const CFModel::LoneVariableLine* lone = model.LoneLineOf(element)) {
            // A line that reads its free variable alone, where the rest of the figure fixes what it
            // gives, has no object of the engines as the program gave it: it is written as given,
            // the variable free, and the line of its given coordinate is no line of the program.
            const auto name = [this](const CEString& text) { return ListingName(toUTF8(text)); };
            const auto value = [this](const CEString& text) { return ListingExpression(toUTF8(text)); };
            if (auto* distance = dynamic_cast<CFConstrainDistance*>(element)) {
                constraints.push_back(
                    Record(L"distance", {name(distance->m_first), name(distance->m_second), value(distance->m_value)}));
            } else if (auto* radius = dynamic_cast<CFConstrainRadius*>(element)) {
                constraints.push_back(Record(L"radius", {name(radius->m_circle), value(radius->m_value)}));
            } else if (auto* angle = dynamic_cast<CFConstrainAngle*>(element)) {
                constraints.push_back(Record(L"angle", {name(angle->m_first), name(angle->m_vertex),
                                                        name(angle->m_third), value(angle->m_value)}));
            } else if (auto* lines = dynamic_cast<CFConstrainAngleBetweenLines*>(element)) {
                ParsedCommand command =
                    Record(L"angle", {name(lines->m_first), name(lines->m_second), value(lines->m_value)});
                if (lines->m_requested_quadrant >= 0)
                    command.options["quadrant"] = std::to_string(lines->m_requested_quadrant);
                constraints.push_back(std::move(command));
            } else if (auto* slope = dynamic_cast<CFConstrainSlope*>(element)) {
                constraints.push_back(Record(L"slope", {name(slope->m_line), value(slope->m_value)}));
            } else if (auto* direction = dynamic_cast<CFConstrainDirection*>(element)) {
                constraints.push_back(Record(L"direction", {name(direction->m_line), value(direction->m_value)}));
            } else if (auto* parametric = dynamic_cast<CFConstrainParametric*>(element)) {
                // The point went in on its object; the incidence that stood in for the line is
                // no line of the program.
                GeometryEngine* engine = nbi.GetGeometryEngine();
                const SCGObject point = engine ? engine->LookupObject(parametric->m_point) : SCGObject();
                const SCGObject object = engine ? engine->LookupObject(parametric->m_object) : SCGObject();
                CEString first, second;
                if (point && object) {
                    if (CFIsValidSegmentNameFormat(parametric->m_named, first, second))
                        constraints.push_back(Record(
                            L"parametric", {Name(*point), name(first), name(second), value(parametric->m_value)}));
                    else
                        constraints.push_back(
                            Record(L"parametric", {Name(*point), Name(*object), value(parametric->m_value)}));
                    suppressIncidence(Name(*point), Name(*object));
                }
            } else if (auto* at = dynamic_cast<CFConstrainCoordinates*>(element)) {
                constraints.push_back(Record(L"coordinates", {name(at->m_point), value(at->m_x), value(at->m_y)}));
                if (lone->coordinate <= 1 && !at->NameField().empty()) loneHelpers.insert(name(at->NameField()));
            }
            shared.insert(toUTF8(lone->variable));
            if (!lone->other_variable.empty()) shared.insert(toUTF8(lone->other_variable));
        } else if (const CFModel::ImageDirectionLine* image = model.ImageLineOf(element)) {
            // A direction of an image that went in as its source's is written as the program gave
            // it, and the source's line that stood in for it is no line of the program.
            const auto name = [this](const CEString& text) { return ListingName(toUTF8(text)); };
            const auto value = [this](const CEString& text) { return ListingExpression(toUTF8(text)); };
            if (auto* slope = dynamic_cast<CFConstrainSlope*>(element))
                constraints.push_back(Record(L"slope", {name(slope->m_line), value(slope->m_value)}));
            else if (auto* direction = dynamic_cast<CFConstrainDirection*>(element))
                constraints.push_back(Record(L"direction", {name(direction->m_line), value(direction->m_value)}));
            else if (auto* parallel = dynamic_cast<CFConstrainParallel*>(element))
                constraints.push_back(Record(L"parallel", {name(parallel->m_first), name(parallel->m_second)}));
            else if (auto* perpendicular = dynamic_cast<CFConstrainPerpendicular*>(element))
                constraints.push_back(
                    Record(L"perpendicular", {name(perpendicular->m_first), name(perpendicular->m_second)}));
            else if (auto* lines = dynamic_cast<CFConstrainAngleBetweenLines*>(element)) {
                ParsedCommand command =
                    Record(L"angle", {name(lines->m_first), name(lines->m_second), value(lines->m_value)});
                command.options["quadrant"] = std::to_string(lines->m_quadrant);
                constraints.push_back(std::move(command));
            }
            if (GeometryEngine* engine = nbi.GetGeometryEngine())
                if (SCGObject stand_in = engine->LookupObject(image->stand_in->Name())) {
                    const auto record = constraintRecords.find(stand_in.get());
                    if (record != constraintRecords.end()) standIns.insert(record->second);
                }
        } else if (auto* congruence = dynamic_cast<CFConstrainCongruent*>(element)) {
            // The engine's congruence objects have no line of their own: the program's pair of
            // equal segments is written as it was given.
            constraints.push_back(Record(
                L"congruent", {ListingName(toUTF8(congruence->m_first)), ListingName(toUTF8(congruence->m_second))}));
        } else if (auto* distance = dynamic_cast<CFConstrainDistance*>(element);
                   distance && SharedPair(model, element)) {
            // Two distances that fix their free variable together have no objects of the
            // engines as the program gave them: both are written as given, the variable free.
            constraints.push_back(
                Record(L"distance", {ListingName(toUTF8(distance->m_first)), ListingName(toUTF8(distance->m_second)),
                                     ListingExpression(toUTF8(distance->m_value))}));
            sharedRelations.insert(commandSignature(constraints.back()));
            shared.insert(toUTF8(SharedPair(model, element)->variable));
        } else if (auto* radius = dynamic_cast<CFConstrainRadius*>(element); radius && SharedPair(model, element)) {
            // So is a radius that fixes its free variable with another length.
            constraints.push_back(
                Record(L"radius", {ListingName(toUTF8(radius->m_circle)), ListingExpression(toUTF8(radius->m_value))}));
            sharedRelations.insert(commandSignature(constraints.back()));
            shared.insert(toUTF8(SharedPair(model, element)->variable));
        } else if (auto* angle = dynamic_cast<CFConstrainAngle*>(element); angle && SharedPair(model, element)) {
            // And an angle that fixes its free variable with another angle.
            constraints.push_back(
                Record(L"angle", {ListingName(toUTF8(angle->m_first)), ListingName(toUTF8(angle->m_vertex)),
                                  ListingName(toUTF8(angle->m_third)), ListingExpression(toUTF8(angle->m_value))}));
            shared.insert(toUTF8(SharedPair(model, element)->variable));
        } else if (auto* lines = dynamic_cast<CFConstrainAngleBetweenLines*>(element);
                   lines && SharedPair(model, element)) {
            // Or an angle of two lines, in the quadrant it took, which the variable is read in.
            ParsedCommand command =
                Record(L"angle", {ListingName(toUTF8(lines->m_first)), ListingName(toUTF8(lines->m_second)),
                                  ListingExpression(toUTF8(lines->m_value))});
            command.options["quadrant"] = std::to_string(lines->m_quadrant);
            constraints.push_back(std::move(command));
            shared.insert(toUTF8(SharedPair(model, element)->variable));
        } else if (auto* held = dynamic_cast<edge*>(model.HeldConstraint(element).get());
                   held && dynamic_cast<CFConstrainIncident*>(element) && held->first() && held->second()) {
            // An incidence the plan could not construct is held beside the engine's graph, which
            // the visits do not see: it is written as the visits write one, the point first.
            constraints.push_back(Record(L"incident", {Name(*held->first()), Name(*held->second())}));
        } else if (auto* held = dynamic_cast<edge*>(model.HeldConstraint(element).get());
                   held && dynamic_cast<CFConstrainCoordinates*>(element) && held->first() && held->second()) {
            // The place of an image that the free points or variables of its maps meet is held as
            // the image's distance of nothing from a point put at the place: the line is written
            // as the program gave it, the point put there is no object of the program, and the
            // variables of the maps stay free for the place to settle.
            auto* at = static_cast<CFConstrainCoordinates*>(element);
            GeometryEngine* engine = nbi.GetGeometryEngine();
            const SCGObject image = engine ? engine->LookupObject(at->m_point) : SCGObject();
            gobject* place = held->first() == image.get() ? held->second() : held->first();
            if (image && (held->first() == image.get() || held->second() == image.get())) {
                constraints.push_back(Record(L"coordinates", {Name(*image), ListingExpression(toUTF8(at->m_x)),
                                                              ListingExpression(toUTF8(at->m_y))}));
                // It goes in after the lines that place the maps' points, as the program gave it:
                // put before them, it would fix a point whose own line then has nothing to meet.
                sharedRelations.insert(commandSignature(constraints.back()));
                loneHelpers.insert(Name(*place));
                // The names a text reads; with given set, only those no value line of the
                // program gives.
                const auto names_of = [&](const CEString& value, bool given, bool equation = false) {
                    const std::string text = toUTF8(value);
                    double number = 0.0;
                    for (std::size_t i = 0, j = 0; i < text.size(); i = j + 1) {
                        j = i;
                        while (j < text.size() && IsNameByte(static_cast<unsigned char>(text[j]))) ++j;
                        const std::string name = text.substr(i, j - i);
                        // An equation's X and Y are the coordinates, no variable.
                        if (equation && (name == "X" || name == "Y")) continue;
                        if (j > i && (!given || !model.GivenValueNamed(CEString(name), number))) shared.insert(name);
                    }
                };
                for (CFConstruction* map : model.ImageMaps(at->m_point)) {
                    // The map's own value, and the points it is made from: a centre, the ends of
                    // a vector or of a mirror, whose coordinates may read the variables too.
                    std::vector<CEString> points;
                    CEString a, b;
                    if (auto* rotation = dynamic_cast<CFConstructRotationTransform*>(map)) {
                        names_of(rotation->m_angle, false);
                        points = {rotation->m_centre};
                    } else if (auto* dilation = dynamic_cast<CFConstructDilationTransform*>(map)) {
                        names_of(dilation->m_factor, false);
                        points = {dilation->m_centre};
                    } else if (auto* translation = dynamic_cast<CFConstructTranslationTransform*>(map)) {
                        if (model.GeneratesVector(translation->m_vector, a, b)) points = {a, b};
                    } else if (auto* reflection = dynamic_cast<CFConstructReflectionTransform*>(map)) {
                        if (model.GeneratesSegment(reflection->m_mirror, a, b)) points = {a, b};
                        else points = {reflection->m_mirror};
                    }
                    // And the equation of a mirror line.
                    CFConstructionList::Walk lines(model.GetConstructions());
                    while (CFConstruction* line = lines.next()) {
                        if (line->IsDisabled()) continue;
                        const auto among = [&](const CEString& name) {
                            return std::find(points.begin(), points.end(), name) != points.end();
                        };
                        if (auto* given = dynamic_cast<CFConstrainCoordinates*>(line); given && among(given->m_point)) {
                            names_of(given->m_x, true);
                            names_of(given->m_y, true);
                        } else if (auto* equation = dynamic_cast<CFConstrainEquation*>(line);
                                   equation && among(equation->m_object))
                            names_of(equation->m_equation, true, true);
                    }
                }
            }
        } else if (auto* polygon = dynamic_cast<CFConstructPolygon*>(element)) {
            ParsedCommand command = Record(L"polygon");
            for (const CEString& vertex : polygon->m_vertices) command.args.push_back(ListingName(toUTF8(vertex)));
            constructions.push_back(std::move(command));
        } else if (auto* graph = dynamic_cast<CFConstructFunction*>(element)) {
            // A graph is written as the program gave it: its expression in x and its domain.
            const std::string name = ListingName(toUTF8(graph->NameField()));
            if (graph->m_kind == L"1") {
                // The engine's curve runs over its own angle variable, which a parametric
                // curve would read back as a free variable: the polar function is written
                // as the program gave it.
                for (ParsedCommand& command : constructions)
                    if (command.command == L"parametriccurve" && !command.args.empty() && command.args[0] == name) {
                        command =
                            Record(L"polarfunction", {name, ListingExpression(expressionToUTF8(graph->m_expression))});
                        if (graph->m_domain_given) {
                            command.args.push_back(RangeNumber(graph->m_low));
                            command.args.push_back(RangeNumber(graph->m_high));
                        }
                    }
                continue;
            }
            if (graph->m_kind == L"2") {
                // The curve is written as the program gave it, in its parameter t: the engine's
                // curve runs over a parameter of its own name, which may be a point's (T), and
                // reads its trigonometric functions in radians, where a program in degrees reads
                // them in degrees.
                std::string x, y;
                if (!SplitPair(expressionToUTF8(graph->m_expression), x, y)) continue;
                for (ParsedCommand& command : constructions)
                    if (command.command == L"parametriccurve" && command.args.size() >= 3 && command.args[0] == name) {
                        command.args[1] = ListingExpression(x, {"t"});
                        command.args[2] = ListingExpression(y, {"t"});
                    }
                continue;
            }
            if (graph->m_kind != L"0") continue;
            for (ParsedCommand& command : constructions) {
                if (command.command != L"function" || command.args.empty() || command.args[0] != name) continue;
                command.args = {name, ListingExpression(expressionToUTF8(graph->m_expression))};
                if (graph->m_domain_given) {
                    command.args.push_back(RangeNumber(graph->m_low));
                    command.args.push_back(RangeNumber(graph->m_high));
                }
            }
        } else if (auto* family = dynamic_cast<CFConstructFamily*>(element)) {
            // The copies are drawn from the model's line alone, which no object of the engines
            // stands for: the line is written as the program gave it.
            GeometryEngine* engine = nbi.GetGeometryEngine();
            const SCGObject copied = engine ? engine->LookupObject(family->m_curve) : SCGObject();
            ParsedCommand command = Record(L"family", {ListingName(toUTF8(family->NameField())),
                                                       copied ? Name(*copied) : ListingName(toUTF8(family->m_curve)),
                                                       ListingName(toUTF8(family->m_parameter))});
            if (family->m_range_given) {
                command.args.push_back(RangeNumber(family->m_low));
                command.args.push_back(RangeNumber(family->m_high));
            }
            command.options["count"] = std::to_string(family->m_count);
            constructions.push_back(std::move(command));
        } else if (auto* value = dynamic_cast<CFConstructVariableValue*>(element)) {
            // A value no constraint uses is no variable of the engine: it is written as given.
            ParsedCommand command = Record(L"value", {toUTF8(value->NameField()), ReadableNumber(value->m_value)});
            if (value->m_range_given) {
                command.args.push_back(ReadableNumber(value->m_low));
                command.args.push_back(ReadableNumber(value->m_high));
            }
            given.push_back(std::move(command));
        } else if (auto* equation = dynamic_cast<CFConstrainEquation*>(element)) {
            // The engine's equation relations have no line of their own: an object that its
            // equation (or a line's coefficients) fixes is fixed again by the equation as the
            // program gave it, its signs and its angle mode kept, the coordinates x and y read
            // as coordinates.
            const std::string text = expressionToUTF8(equation->m_equation);
            mention(text);
            constraints.push_back(Record(
                L"equation", {ListingName(toUTF8(equation->m_object)), ListingExpression(text, {"x", "y", "X", "Y"})}));
        } else if (auto* measurement = dynamic_cast<CFConstructMeasurement*>(element)) {
            const std::string text = expressionToUTF8(measurement->m_expression);
            mention(text);
            trailer.push_back(Record(L"measure", {ListingExpression(text)}));
        }
    }
    // Every variable with the value it has in this figure and its range, so that the figure
    // comes back with the same values rather than ones a new layout search picks.
    VariableRows().clear();
    nbi.NotifyVariables(CollectVariable);
    // A name an object of the listing or a function of the program has (a line g or a
    // function g beside gravity's g) is not redeclared.
    std::set<std::string> valued;
    for (const ParsedCommand& definition : preamble) valued.insert(definition.args[0]);
    // Gravity and the time are the mechanics' own: a re-run makes them again with their
    // standard values, and a value the program gave them is written as given.
    std::set<std::string> environment;
    if (MechanicsEngine* mechanics = nbi.GetMechanicsEngine())
        if (const MechanicsEnvironment* own = mechanics->GetEnvironment())
            for (const SymScalar* quantity : {&own->G(), &own->Time(), &own->DummyTime()})
                if (quantity->type() == rv_variable) environment.insert(expressionToUTF8(quantity->AsString(15)));
    for (const VariableRow& row : VariableRows()) {
        const std::string name = expressionToUTF8(row.name);
        if (!IsPlainName(name) || shared.count(name) || environment.count(name) ||
            !nameGenerator.NameIsFree(CEString(name)) || !valued.insert(name).second)
            continue;
        if (!std::isfinite(row.value)) continue;
        ParsedCommand command = Record(L"value", {name, ReadableNumber(row.value)});
        // The engine's own range of a large value (twice and half the value) may pass the
        // largest number the reader takes: the range is written within it.
        const double low = std::max(row.low, -CFModel::kLargestUsableValue);
        const double high = std::min(row.high, CFModel::kLargestUsableValue);
        if (high > low) {
            command.args.push_back(ReadableNumber(low));
            command.args.push_back(ReadableNumber(high));
        }
        constraints.push_back(std::move(command));
    }
    VariableRows().clear();
    for (ParsedCommand& command : given)
        if (valued.insert(command.args[0]).second) constraints.push_back(std::move(command));
    // A program in degrees says so first: its values are written in degrees (above).
    if (model.m_degrees) preamble.insert(preamble.begin(), Record(L"anglemode", {"degrees"}));
    // So does one whose free points are placed by Cartesian offsets: the closed forms read them so.
    if (!model.m_polar_arbitrary_points) preamble.insert(preamble.begin(), Record(L"arbitrarypoints", {"cartesian"}));
    // A relation that a measurement or the simulation names carries its name.
    for (const auto& [relation, index] : constraintRecords)
        if (mentioned.count(toUTF8(relation->get_name().AsString())))
            constraints[index].options["name"] = Name(*relation);
    if (!standIns.empty()) {
        std::vector<ParsedCommand> kept;
        for (std::size_t i = 0; i < constraints.size(); ++i)
            if (!standIns.count(i)) kept.push_back(std::move(constraints[i]));
        constraints = std::move(kept);
    }
    // The objects those distances' equality built for itself are no lines of the program.
    std::set<std::string> helpers = loneHelpers;
    for (const CFModel::SharedVariableDistances& pair : model.m_shared_distances) {
        const auto built = model.m_shared_helpers.find(pair.equal);
        if (built == model.m_shared_helpers.end() || !SharedPair(model, pair.equal)) continue;
        for (const CEString& name : built->second) helpers.insert(ListingName(toUTF8(name)));
    }
    auto helper_record = [&](const ParsedCommand& command) {
        return std::any_of(command.args.begin(), command.args.end(),
                           [&](const std::string& argument) { return helpers.count(argument) > 0; });
    };
    std::erase_if(constructions, helper_record);
    std::erase_if(constraints, helper_record);
    addWordsAsGiven(model);
    readDeclaredOrder(model);
    if (animation.command.empty()) return;
    // The line as the program gave it, in place of the one taken from the first animated
    // point; a simulation makes its own free constraints.
    std::set<std::string> freed;
    ParsedCommand line = animation;
    if (line.command == L"simulate") {
        for (std::string& argument : line.args) {
            freed.insert("free_constraint_" + argument);
            argument = ListingName(argument);
        }
    }
    std::vector<ParsedCommand> kept;
    for (ParsedCommand& command : constraints) {
        if (command.command == L"animate") continue;
        if (command.command == L"freeconstraint") {
            const auto name = command.options.find("name");
            if (name != command.options.end() && freed.count(name->second)) continue;
        }
        kept.push_back(std::move(command));
    }
    constraints = std::move(kept);
    constraints.push_back(std::move(line));
}

void lumbraProgramVisitor::readDeclaredOrder(CFModel& model) {
    std::set<std::string> points;
    for (const ParsedCommand& command : constructions)
        if (command.command == L"point" && !command.args.empty()) points.insert(command.args[0]);
    // A line is found by the name it makes; a point made beside another object (a circle's
    // centre, a reflection's other end) by the kind of object the line says it makes.
    std::vector<CFConstruction*> elements;
    for (CFConstructionList::Walk walk(model.GetConstructions()); CFConstruction* element = walk.next();)
        elements.push_back(element);
    std::map<std::string, CEString> unfound; // listing name -> model name
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const std::string name = ListingName(toUTF8(elements[i]->NameField()));
        if (points.count(name)) declaredOrder.emplace(name, i);
    }
    for (const auto& [key, listed] : nameGenerator.lookupMap) {
        const std::string name = toUTF8(listed);
        if (points.count(name) && !declaredOrder.count(name)) unfound.emplace(name, key);
    }
    for (const std::string& name : points)
        if (!declaredOrder.count(name) && !unfound.count(name)) unfound.emplace(name, CEString(name));
    for (const auto& [name, model_name] : unfound)
        for (std::size_t i = 0; i < elements.size(); ++i)
            if (elements[i]->GeneratesType(model_name) == kPointGeometryType) {
                declaredOrder.emplace(name, i);
                break;
            }
}

namespace {

bool IsRecord(const ParsedCommand& command, const wchar_t* word, const std::vector<std::string>& args) {
    return command.command == word && command.args == args;
}

// The name of the segment between two points, as the listing names it.
std::string SegmentName(const std::string& a, const std::string& b) { return a < b ? a + b : b + a; }

} // namespace

void lumbraProgramVisitor::addWordsAsGiven(CFModel& model) {
    auto has = [](const std::vector<ParsedCommand>& list, const wchar_t* word, const std::vector<std::string>& args) {
        return std::any_of(list.begin(), list.end(),
                           [&](const ParsedCommand& command) { return IsRecord(command, word, args); });
    };
    auto name = [this](const CEString& text) { return ListingName(toUTF8(text)); };
    // A circle touching three lines is one of four: the word says which, the tangencies do not.
    CFConstructionList::Walk walk(model.GetConstructions());
    while (CFConstruction* element = walk.next()) {
        if (element->IsDisabled()) continue;
        if (auto* tritangent = dynamic_cast<CFConstructTritangentCircle*>(element)) {
            const std::string circle = name(tritangent->m_circle), centre = name(tritangent->m_centre),
                              touching = name(tritangent->m_touching);
            const std::string a = name(tritangent->m_a), b = name(tritangent->m_b), c = name(tritangent->m_c);
            if (!has(constructions, L"circle", {circle, centre, touching})) continue;
            const std::set<std::string> sides = {SegmentName(a, b), SegmentName(b, c), SegmentName(c, a)};
            auto made = [&](const ParsedCommand& command) {
                if (IsRecord(command, L"circle", {circle, centre, touching}) || IsRecord(command, L"point", {centre}) ||
                    IsRecord(command, L"point", {touching}) ||
                    IsRecord(command, L"incident", {touching, SegmentName(b, c)}))
                    return true;
                return command.command == L"tangent" && command.args.size() == 2 &&
                       ((command.args[1] == circle && sides.count(command.args[0])) ||
                        (command.args[0] == circle && sides.count(command.args[1])));
            };
            std::erase_if(constructions, made);
            std::erase_if(constraints, made);
            constructions.push_back(
                Record(tritangent->m_incircle ? L"incircle" : L"excircle", {circle, centre, touching, a, b, c}));
            continue;
        }
        // A point or line the program hid (a circle's own point among them) stays hidden.
        const bool point = dynamic_cast<CFConstructPoint*>(element) != nullptr;
        if (!point && !dynamic_cast<CFConstructLine*>(element)) continue;
        if (element->Style().visible || !element->Style().visible_set) continue;
        const std::string hidden = name(element->NameField());
        for (ParsedCommand& command : constructions)
            if (command.command == (point ? L"point" : L"line") && command.args.size() == 1 &&
                command.args[0] == hidden)
                command.options["visible"] = "false";
    }
    // The location lines: the sketches hold the points where the figure has them, but a re-run
    // that moves them (another seed, a sketch dragged) must keep to the same sides.
    CFLocationConstraintList& locations = model.GetLocationConstraints();
    for (CFLocationConstraint* location = locations.head(); location; location = locations.next()) {
        ParsedCommand command;
        if (auto* side = dynamic_cast<CFLocationSameSideOfLine*>(location)) {
            command = Record(side->sameSide ? L"sameside" : L"oppositeside",
                             {name(side->m_first), name(side->m_second), name(side->m_line)});
        } else if (auto* turn = dynamic_cast<CFLocationClockwise*>(location)) {
            command = Record(turn->clockwise ? L"clockwise" : L"counterclockwise",
                             {name(turn->m_first), name(turn->m_second), name(turn->m_third)});
        } else if (auto* inside = dynamic_cast<CFLocationInsideCurve*>(location)) {
            command = Record(inside->inside ? L"inside" : L"outside", {name(inside->m_point), name(inside->m_curve)});
        } else if (auto* angle = dynamic_cast<CFLocationObtuseAngle*>(location)) {
            command = Record(angle->obtuse ? L"obtuse" : L"acute",
                             {name(angle->m_first), name(angle->m_vertex), name(angle->m_third)});
        } else if (auto* triangle = dynamic_cast<CFLocationInsideTriangle*>(location)) {
            command = Record(L"insidetriangle",
                             {name(triangle->m_point), name(triangle->m_a), name(triangle->m_b), name(triangle->m_c)});
        } else if (auto* between = dynamic_cast<CFLocationBetweenPoints*>(location)) {
            command = Record(L"between", {name(between->m_point), name(between->m_a), name(between->m_b)});
        } else if (auto* convex = dynamic_cast<CFLocationConvex*>(location)) {
            command = Record(convex->convex ? L"convex" : L"concave");
            for (const CEString& vertex : convex->m_vertices) command.args.push_back(name(vertex));
        } else if (auto* pair = dynamic_cast<CFLocationCircleCircle*>(location)) {
            const wchar_t* word = dynamic_cast<CFLocationCircleInsideCircle*>(location)    ? L"circleinside"
                                  : dynamic_cast<CFLocationCircleOutsideCircle*>(location) ? L"circleoutside"
                                                                                           : L"circleoverlaps";
            command = Record(word, {name(pair->m_first), name(pair->m_second)});
        } else {
            // A polygon's own rule that its sides do not cross comes back with its polygon line.
            continue;
        }
        constraints.push_back(std::move(command));
    }
}

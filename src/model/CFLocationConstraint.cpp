/*
 * Judges the conditions on where things lie in a figure, such as sides of a line, turning
 * direction, convexity and how circles meet, and turns them into rules for the location search.
 * Objects are looked up by name at each call, so the answers follow the figure as it stands; a
 * missing object makes a condition count as satisfied, at distance zero. addToLocationEngine
 * translates names into indexes through a map shared by the constraints and adds a rule only when
 * they all resolve. The list owns its constraints and passes the model's questions on to them.
 */
#include "model/CFLocationConstraint.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "geometry/edge.h"
#include "geometry/figure_unit.h"
#include "geometry/gcurve.h"
#include "geometry/vertex.h"
#include "model/CFConstructionBasic.h"
#include "model/CFConstructionDerivedSupport.h"
#include "model/CFModel.h"
#include "model/LayoutPointSource.h"
#include "model/LocationEngine.h"
#include "model/LocationRule.h"

// Unless a kind overrides it, being feasible means being satisfied already.
bool CFLocationConstraint::isFeasible(GeometryEngineNameBasedInterface& nbi) { return isSatisfied(nbi); }
// Measures the whole figure and then judges. A caller with many constraints can measure once and
// use the overload that takes the scale.
bool CFLocationConstraint::HoldsOnFigure(GeometryEngineNameBasedInterface& nbi) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    return !engine || HoldsOnFigure(nbi, MeasureFigure(*engine));
}
bool CFLocationConstraint::HoldsOnFigure(GeometryEngineNameBasedInterface& nbi, FigureScale const& scale) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    // Only a verdict of missed fails the constraint; the other verdicts, and having no engine,
    // count as holding.
    return !engine || AuditLocation(*this, FigureView(*engine, scale)) != AuditVerdict::missed;
}
// The answers of a kind that overrides nothing: it permits no concave polygon, applies to no
// objects and adds no rule to the search.
bool CFLocationConstraint::AllowConcave(std::vector<CEString>) { return false; }
bool CFLocationConstraint::AppliesToObjects(std::vector<CEString>&) { return false; }
void CFLocationConstraint::addToLocationEngine(GeometryEngineNameBasedInterface&, LocationEngine*, CEStringIntMap&,
                                               CFModel*) {}
void CFLocationConstraint::updateFromLocationEngine(GeometryEngineNameBasedInterface&, LocationEngine*,
                                                    CEStringIntMap&) {}
bool CFLocationConstraint::isSamePolygon(const std::vector<CEString>&) const { return false; }
CFLocationConstraint::~CFLocationConstraint() = default;

const CEString& CFLocationConstraint::GetCommand() const {
    // The empty text is static because a reference is returned, and it has to outlive the call
    // when no command has been stamped.
    static const CEString empty;
    return m_command ? *m_command : empty;
}

// The cursor starts over no list, so that next() has an iterator to ask before head() is first
// called. The cast settles that the null is a list pointer.
CFLocationConstraintList::CFLocationConstraintList()
    : m_iterator(new SCListIterator(static_cast<const SCList*>(nullptr))) {}

CFLocationConstraintList::~CFLocationConstraintList() {
    // The cursor goes before the items do, and setting it to null makes clear() skip the step that
    // would otherwise write to it.
    delete m_iterator;
    m_iterator = nullptr;
    clear();
}

// The list becomes the owner and clear() deletes the item, so it must come from new and must not
// be added to a second list.
void CFLocationConstraintList::add(CFLocationConstraint* constraint) { Append(constraint); }

CFLocationConstraint* CFLocationConstraintList::head() {
    // There is one cursor per list, so a walk by head() and next() started inside another restarts
    // the outer one. The methods below use iterators of their own and leave this cursor alone.
    delete m_iterator;
    m_iterator = new SCListIterator(*this);
    return next();
}

CFLocationConstraint* CFLocationConstraintList::next() {
    // The cast from an untyped pointer is valid only because add() takes nothing but location
    // constraints; Append should not be given anything else.
    return m_iterator ? static_cast<CFLocationConstraint*>(m_iterator->Next()) : nullptr;
}

void CFLocationConstraintList::clear() {
    // The cursor is taken off the list before the items are removed, so it cannot be left pointing
    // at an entry that is gone.
    if (m_iterator) *m_iterator = SCListIterator(static_cast<const SCList*>(nullptr));
    while (void* item = Get()) delete static_cast<CFLocationConstraint*>(item);
}

void CFLocationConstraintList::Stamp(std::int32_t line, const std::shared_ptr<const CEString>& command) {
    SCListIterator it(*this);
    while (auto* c = static_cast<CFLocationConstraint*>(it.Next())) {
        // Line -1 marks a constraint not stamped yet. Calling this after each command therefore
        // stamps only the constraints added since, and earlier ones keep their own line and text.
        if (c->GetLine() == -1) c->Stamp(line, command);
    }
}

// A copy of the pointers only: the list still owns the constraints, and clear() or the list's
// destructor leaves the result dangling.
std::vector<CFLocationConstraint*> CFLocationConstraintList::All() const {
    std::vector<CFLocationConstraint*> all;
    SCListIterator it(*this);
    while (auto* c = static_cast<CFLocationConstraint*>(it.Next())) all.push_back(c);
    return all;
}

// An empty list is feasible, and the first constraint that is not ends the walk.
bool CFLocationConstraintList::isFeasible(GeometryEngineNameBasedInterface& nbi) {
    SCListIterator it(*this);
    while (auto* c = static_cast<CFLocationConstraint*>(it.Next())) {
        if (!c->isFeasible(nbi)) return false;
    }
    return true;
}

// The same index map goes to each constraint in turn. A placed object that one of them adds to the
// engine is then found by the later ones and not added again.
void CFLocationConstraintList::addToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                                   CEStringIntMap& indices, CFModel* model) {
    SCListIterator it(*this);
    while (auto* c = static_cast<CFLocationConstraint*>(it.Next())) c->addToLocationEngine(nbi, engine, indices, model);
}

// One constraint that permits it is enough, and an empty list permits nothing.
bool CFLocationConstraintList::AllowConcave(const std::vector<CEString>& names) {
    SCListIterator it(*this);
    while (auto* c = static_cast<CFLocationConstraint*>(it.Next())) {
        if (c->AllowConcave(names)) return true;
    }
    return false;
}

// ---- the kinds of location constraint ----

namespace {

// Serves twice: as the longest side below which a triangle counts as a single spot, and as the
// limit between a convex polygon and one that is not.
constexpr double kEpsilon = 1e-8;

// Every name found; the objects go into the given places in order.
bool FindAll(GeometryEngineNameBasedInterface& nbi, std::initializer_list<std::pair<const CEString*, SCGObject*>> all) {
    // The search stops at the first name not found. Places before it are already filled and later
    // ones are untouched, so the outputs may be used only when the answer is true.
    for (const auto& [name, out] : all) {
        *out = derived::Find(nbi, *name);
        if (!out->get()) return false;
    }
    return true;
}

// The points come back in the order of the names. Callers take false as satisfied, at distance
// zero.
bool GatherPolygon(GeometryEngineNameBasedInterface& nbi, const std::vector<CEString>& names,
                   std::vector<s_point>& points) {
    points.clear();
    return CFModel::polygonPoints(derived::EnginePoints(nbi), names, points);
}

// The same names, counted and compared by exact text; order and repetitions aside.
bool SameNames(const std::vector<CEString>& own, const std::vector<CEString>& given) {
    // A, B, C matches C, A, B, but not A, B, C, D, which already fails on the count.
    if (own.size() != given.size()) return false;
    for (const CEString& name : given) {
        if (std::find(own.begin(), own.end(), name) == own.end()) return false;
    }
    return true;
}

const s_line kFallbackLine(SCReal(1), SCReal(0), SCReal(0));

// The distance is signed, and its sign tells the side of the line. Two points are on one side when
// the product of their distances is positive; where a length is wanted, callers take the absolute
// value.
double D(const s_point& p, const s_line& l) { return distance(p, l).AsDouble(); }

// The lines of the strip test: the perpendiculars to ab at a and at b.
void StripLines(const s_point& a, const s_point& b, s_line& ma, s_line& mb) {
    const s_line l = line_tp_tp(a, b, kFallbackLine);
    // The angle is a quarter turn in radians, which makes ma perpendicular to ab.
    ma = line_al_tp(l, SCReal(1.5707963267948966), a);
    // Made from ma with no turn, rather than from ab again, so that both lines run the same way
    // and the signs of the distances to them can be compared.
    mb = line_al_tp(ma, SCReal(0), b);
}

} // namespace

// ---- CFLocationSameSideOfLine ----

CFLocationSameSideOfLine::CFLocationSameSideOfLine(bool same, const CEString& first, const CEString& second,
                                                   const CEString& line)
    : sameSide(same), m_first(first), m_second(second), m_line(line) {}

bool CFLocationSameSideOfLine::isSatisfied(GeometryEngineNameBasedInterface& nbi) {
    SCGObject p1, p2, line;
    if (!FindAll(nbi, {{&m_first, &p1}, {&m_second, &p2}, {&m_line, &line}})) return true;
    // The line's kind is not tested, so m_line has to name something that as_line can read.
    const double d1 = D(p1->as_point(), line->as_line());
    const double d2 = D(p2->as_point(), line->as_line());
    // Each point keeps a unit of the figure from the line, so that a figure a thousandth across
    // is held to the clearance its copy at unit size is.
    const double clearance = figure_unit();
    if (std::fabs(d1) < clearance || std::fabs(d2) < clearance) return false;
    // Distances 3 and 2 give 6, the same side; 3 and -2 give -6, opposite sides.
    return sameSide ? d1 * d2 >= 0.0 : d1 * d2 < 0.0;
}

double CFLocationSameSideOfLine::distanceFromSatisfied(GeometryEngineNameBasedInterface& nbi) {
    SCGObject p1, p2, line;
    if (!FindAll(nbi, {{&m_first, &p1}, {&m_second, &p2}, {&m_line, &line}})) return 0.0;
    const double d1 = D(p1->as_point(), line->as_line());
    const double d2 = D(p2->as_point(), line->as_line());
    const bool ok = sameSide ? d1 * d2 >= 0.0 : d1 * d2 < 0.0;
    // The point nearer the line is the cheaper one to bring across, so its distance is the
    // measure. The added 1 keeps a wrong side well away from zero even for a point almost on the
    // line: distances 3 and -0.5, with the same side wanted, give 1.5.
    return ok ? 0.0 : 1.0 + std::min(std::fabs(d1), std::fabs(d2));
}

// ---- CFLocationClockwise ----

CFLocationClockwise::CFLocationClockwise(bool cw, const CEString& first, const CEString& second, const CEString& third)
    : clockwise(cw), m_first(first), m_second(second), m_third(third) {}

bool CFLocationClockwise::isSatisfied(GeometryEngineNameBasedInterface& nbi) {
    SCGObject a, b, c;
    if (!FindAll(nbi, {{&m_first, &a}, {&m_second, &b}, {&m_third, &c}})) return true;
    const int s = LocationRule::CW(a->as_point(), b->as_point(), c->as_point());
    // The two directions answer to 1 and -1. Any other value of CW satisfies neither, whichever
    // direction is wanted.
    return clockwise ? s == 1 : s == -1;
}

double CFLocationClockwise::distanceFromSatisfied(GeometryEngineNameBasedInterface& nbi) {
    SCGObject a, b, c;
    if (!FindAll(nbi, {{&m_first, &a}, {&m_second, &b}, {&m_third, &c}})) return 0.0;
    if (isSatisfied(nbi)) return 0.0;
    const s_point pa = a->as_point(), pb = b->as_point(), pc = c->as_point();
    const double l = std::max({distance(pa, pb).AsDouble(), distance(pb, pc).AsDouble(), distance(pc, pa).AsDouble()});
    // Three points that practically coincide have no direction to measure, and dividing by their
    // longest side would blow up.
    if (l <= kEpsilon) return 0.0;
    // Dividing twice the area by the longest side turns it into a length. For (0,0), (4,0) and
    // (0,3) the product is 12 and the longest side 5, which gives 2.4, the height on that side.
    return ((pb - pa) ^ (pc - pa)).AsDouble() / l;
}

// ---- CFLocationInsideCurve ----

CFLocationInsideCurve::CFLocationInsideCurve(bool in, const CEString& point, const CEString& curve)
    : inside(in), m_point(point), m_curve(curve) {}

bool CFLocationInsideCurve::isSatisfied(GeometryEngineNameBasedInterface& nbi) {
    SCGObject point, curve;
    if (!FindAll(nbi, {{&m_point, &point}, {&m_curve, &curve}})) return true;
    // A name that belongs to something other than a point is not judged, and as_point is not asked
    // of it.
    if (point->type() != kPointGeometryType) return true;
    const s_point p = point->as_point();
    if (curve->type() == kCircleGeometryType) {
        // A point on the circle is outside, not inside: to within the rounding of a point the
        // figure puts there, the same at every size.
        const s_circle c = curve->as_circle();
        // off is negative inside the circle and positive outside: with radius 5, a point 3 from
        // the centre has off -2 and one 8 away has 3.
        const double r = c.radius.AsDouble(), off = distance(p, c.centre).AsDouble() - r;
        const bool on = std::fabs(off) <= InsideCircleLocationRule::OnCircleHair(r);
        return inside ? !on && off < 0.0 : on || off > 0.0;
    }
    if (curve->type() == kCentralConicGeometryType) {
        auto* conic = dynamic_cast<gellipse*>(curve.get());
        if (!conic) return true;
        // Code 0 is taken as inside and 1 as outside; another code, such as one for a point on the
        // curve, would satisfy neither.
        const int k = conic->ellipse().classify_point(p);
        return inside ? k == 0 : k == 1;
    }
    // Curves of other kinds are not judged here. A parabola still gets a rule for the search in
    // addToLocationEngine.
    return true;
}

double CFLocationInsideCurve::distanceFromSatisfied(GeometryEngineNameBasedInterface& nbi) {
    SCGObject point, curve;
    if (!FindAll(nbi, {{&m_point, &point}, {&m_curve, &curve}})) return 0.0;
    // This also returns for an object that is not a point, since isSatisfied accepts it, so
    // as_point below is only reached for a point.
    if (isSatisfied(nbi)) return 0.0;
    const s_point p = point->as_point();
    if (curve->type() == kCircleGeometryType) {
        const s_circle c = curve->as_circle();
        // The distance to the rim, from either side: radius 5 and a point 8 from the centre give
        // 3.
        return std::fabs(distance(p, c.centre).AsDouble() - c.radius.AsDouble());
    }
    // The conic's equation is zero on the curve and of second degree in the coordinates. Its root
    // therefore grows like a length, but it is not the true distance to the curve.
    if (auto* conic = dynamic_cast<gellipse*>(curve.get()))
        return std::sqrt(std::fabs(conic->ellipse().evaluate_equation_at(p).AsDouble()));
    return 0.0;
}

// ---- CFLocationObtuseAngle ----

CFLocationObtuseAngle::CFLocationObtuseAngle(const CEString& first, const CEString& vertex, const CEString& third,
                                             bool obtuseAngle)
    : obtuse(obtuseAngle), m_first(first), m_vertex(vertex), m_third(third) {}

bool CFLocationObtuseAngle::GetPoints(GeometryEngineNameBasedInterface& nbi, s_point& first, s_point& vertex,
                                      s_point& third) {
    SCGObject a, b, c;
    // The outputs are written only after all three names are found, so on false the caller's
    // points are unchanged.
    if (!FindAll(nbi, {{&m_first, &a}, {&m_vertex, &b}, {&m_third, &c}})) return false;
    first = a->as_point();
    vertex = b->as_point();
    third = c->as_point();
    return true;
}

bool CFLocationObtuseAngle::isSatisfied(GeometryEngineNameBasedInterface& nbi) {
    s_point a, b, c;
    if (!GetPoints(nbi, a, b, c)) return true;
    // The product of the two arms from the vertex is negative beyond a right angle: arms (1,0) and
    // (-1,1) give -1, an obtuse angle.
    const double dot = ((a - b) * (c - b)).AsDouble();
    // An exact right angle, with product 0, counts as not obtuse.
    return obtuse ? dot < 0.0 : dot >= 0.0;
}

double CFLocationObtuseAngle::distanceFromSatisfied(GeometryEngineNameBasedInterface& nbi) {
    s_point a, b, c;
    if (!GetPoints(nbi, a, b, c) || isSatisfied(nbi)) return 0.0;
    const double dot = ((a - b) * (c - b)).AsDouble();
    // Turned so that a positive value is the size of the miss. If an obtuse angle is wanted, arms
    // (4,0) and (1,1) give 4, and the root brings this product of two lengths back to a length, 2.
    // The test for a negative value keeps the root defined.
    const double e = obtuse ? dot : -dot;
    return e < 0.0 ? 0.0 : std::sqrt(e);
}

// ---- CFLocationInsideTriangle ----

CFLocationInsideTriangle::CFLocationInsideTriangle(const CEString& point, const CEString& a, const CEString& b,
                                                   const CEString& c)
    : m_point(point), m_a(a), m_b(b), m_c(c) {}

bool CFLocationInsideTriangle::isSatisfied(GeometryEngineNameBasedInterface& nbi) {
    SCGObject p, a, b, c;
    if (!FindAll(nbi, {{&m_point, &p}, {&m_a, &a}, {&m_b, &b}, {&m_c, &c}})) return true;
    const s_point pp = p->as_point(), pa = a->as_point(), pb = b->as_point(), pc = c->as_point();
    // The sides are taken round the triangle in one direction, opposite a, then b, then c. From
    // inside, all three lie on the same hand, left or right, so agreement of the signs is the test
    // and the order in which the corners turn does not matter.
    const bool s1 = D(pp, line_tp_tp(pb, pc, kFallbackLine)) > 0.0;
    const bool s2 = D(pp, line_tp_tp(pc, pa, kFallbackLine)) > 0.0;
    const bool s3 = D(pp, line_tp_tp(pa, pb, kFallbackLine)) > 0.0;
    return s1 == s2 && s2 == s3;
}

double CFLocationInsideTriangle::distanceFromSatisfied(GeometryEngineNameBasedInterface& nbi) {
    SCGObject p, a, b, c;
    if (!FindAll(nbi, {{&m_point, &p}, {&m_a, &a}, {&m_b, &b}, {&m_c, &c}}) || isSatisfied(nbi)) return 0.0;
    const s_point pp = p->as_point();
    // The place on the perimeter comes from the same class whose rule addToLocationEngine hands to
    // the search; the point's distance to it is the measure.
    const s_point edge = InsideTriangle::PerimeterPoint(pp, a->as_point(), b->as_point(), c->as_point());
    return distance(pp, edge).AsDouble();
}

// ---- CFLocationBetweenPoints ----

CFLocationBetweenPoints::CFLocationBetweenPoints(const CEString& point, const CEString& a, const CEString& b)
    : m_point(point), m_a(a), m_b(b) {}

bool CFLocationBetweenPoints::isSatisfied(GeometryEngineNameBasedInterface& nbi) {
    SCGObject p, a, b;
    if (!FindAll(nbi, {{&m_point, &p}, {&m_a, &a}, {&m_b, &b}})) return true;
    s_line ma, mb;
    StripLines(a->as_point(), b->as_point(), ma, mb);
    const s_point pp = p->as_point();
    // Only the position along ab counts, not the distance from it. With a at (0,0) and b at (4,0),
    // the point (1,3) is 1 past one perpendicular and 3 short of the other, so the signs differ
    // and it lies between; (6,0) is past both. A point exactly on a perpendicular gives 0 and is
    // not between.
    return D(pp, ma) * D(pp, mb) < 0.0;
}

double CFLocationBetweenPoints::distanceFromSatisfied(GeometryEngineNameBasedInterface& nbi) {
    SCGObject p, a, b;
    if (!FindAll(nbi, {{&m_point, &p}, {&m_a, &a}, {&m_b, &b}}) || isSatisfied(nbi)) return 0.0;
    s_line ma, mb;
    StripLines(a->as_point(), b->as_point(), ma, mb);
    const s_point pp = p->as_point();
    // The way back to the nearer edge of the strip: for (6,0) against a at (0,0) and b at (4,0),
    // the smaller of 6 and 2, which is 2.
    return std::min(std::fabs(D(pp, ma)), std::fabs(D(pp, mb)));
}

// ---- CFLocationConvex ----

CFLocationConvex::CFLocationConvex(std::vector<CEString> vertices, bool isConvex)
    : convex(isConvex), m_vertices(std::move(vertices)) {}

bool CFLocationConvex::isSatisfied(GeometryEngineNameBasedInterface& nbi) {
    std::vector<s_point> points;
    if (!GatherPolygon(nbi, m_vertices, points)) return true;
    const double v = std::fabs(CFModel::nonConvexity(points));
    // One measure serves both wishes: below the limit the polygon passes as convex, and from the
    // limit up as not convex, so the two can never hold together.
    return convex ? v < kEpsilon : v >= kEpsilon;
}

double CFLocationConvex::distanceFromSatisfied(GeometryEngineNameBasedInterface& nbi) {
    std::vector<s_point> points;
    if (!GatherPolygon(nbi, m_vertices, points)) return 0.0;
    // The two wishes need different measures: how far the polygon is from convex, or how far a
    // polygon is from having a dent.
    return convex ? CFModel::nonConvexity(points) : CFModel::distanceFromNonConvexity(points);
}

// Only a constraint that asks for a polygon that is not convex permits a concave one, and only for
// its own vertices.
bool CFLocationConvex::AllowConcave(std::vector<CEString> names) { return !convex && SameNames(m_vertices, names); }

// ---- CFLocationSimplePolygon ----

CFLocationSimplePolygon::CFLocationSimplePolygon(std::vector<CEString> vertices) : m_vertices(std::move(vertices)) {}

// vertexFixed is filled by addToLocationEngine, in the order of m_vertices, so the crossing count
// knows the fixed vertices only after that call.
bool CFLocationSimplePolygon::isSatisfied(GeometryEngineNameBasedInterface& nbi) {
    std::vector<s_point> points;
    if (!GatherPolygon(nbi, m_vertices, points)) return true;
    // One crossing decides it.
    return CFModel::lineCrossings(points, vertexFixed, 1) <= 0;
}

double CFLocationSimplePolygon::distanceFromSatisfied(GeometryEngineNameBasedInterface& nbi) {
    std::vector<s_point> points;
    if (!GatherPolygon(nbi, m_vertices, points)) return 0.0;
    // Non-convexity stands in for a count of crossings. A convex polygon has none, so bringing
    // this value down leads towards a simple polygon, and it changes gradually where a count would
    // jump.
    return CFModel::nonConvexity(points);
}

bool CFLocationSimplePolygon::isSamePolygon(const std::vector<CEString>& names) const {
    return SameNames(m_vertices, names);
}

// ---- circle relations ----

CFLocationCircleCircle::CFLocationCircleCircle(const CEString& first, const CEString& second)
    : m_first(first), m_second(second) {}

bool CFLocationCircleCircle::GetCircles(GeometryEngineNameBasedInterface& nbi, s_circle& c1, s_circle& c2) {
    SCGObject a, b;
    if (!FindAll(nbi, {{&m_first, &a}, {&m_second, &b}})) return false;
    // Both names have to belong to circles, as the kind is not tested here.
    c1 = a->as_circle();
    c2 = b->as_circle();
    return true;
}

bool CFLocationCircleCircle::isSatisfied(GeometryEngineNameBasedInterface& nbi) {
    s_circle c1, c2;
    // The lookup is done here once for all the circle relations; a derived class supplies only the
    // judgement on two circles, in satisfied, feasible and distance_to_satisfied.
    return !GetCircles(nbi, c1, c2) || satisfied(c1, c2);
}

bool CFLocationCircleCircle::isFeasible(GeometryEngineNameBasedInterface& nbi) {
    s_circle c1, c2;
    return !GetCircles(nbi, c1, c2) || feasible(c1, c2);
}

double CFLocationCircleCircle::distanceFromSatisfied(GeometryEngineNameBasedInterface& nbi) {
    s_circle c1, c2;
    return GetCircles(nbi, c1, c2) ? distance_to_satisfied(c1, c2) : 0.0;
}

// The answers of a pair with no relation of its own. The three relations below override all of
// these.
bool CFLocationCircleCircle::satisfied(s_circle, s_circle) { return true; }
bool CFLocationCircleCircle::feasible(s_circle, s_circle) { return true; }
double CFLocationCircleCircle::distance_to_satisfied(s_circle, s_circle) { return 0.0; }

namespace {

// The distance between the centres and the two radii. These three numbers decide each of the
// circle relations, wherever the circles lie.
struct CirclePair {
    double d, r1, r2;
};

CirclePair Measure(const s_circle& c1, const s_circle& c2) {
    return {distance(c1.centre, c2.centre).AsDouble(), c1.radius.AsDouble(), c2.radius.AsDouble()};
}

// Two circles' rims are judged as the search judges two places: within a hundred-millionth of the
// figure's unit, so that a figure a thousandth across is judged as its copy at unit size.
double RimEpsilon() { return LocationEngine::CloseLength(); }

} // namespace

// Circles that touch from outside are outside each other, as circles that touch from
// inside are inside: a tangency the program asks for stays within the relation.
bool CFLocationCircleOutsideCircle::satisfied(s_circle c1, s_circle c2) {
    const CirclePair m = Measure(c1, c2);
    // The gap between the rims: radii 2 and 3 with centres 5 apart give 0, touching and still
    // outside; centres 4 apart give -1, an overlap.
    return m.d - m.r1 - m.r2 >= -RimEpsilon();
}
bool CFLocationCircleOutsideCircle::feasible(s_circle c1, s_circle c2) { return satisfied(c1, c2); }
double CFLocationCircleOutsideCircle::distance_to_satisfied(s_circle c1, s_circle c2) {
    const CirclePair m = Measure(c1, c2);
    const double g = m.d - m.r1 - m.r2;
    // The depth of the overlap, which is how far the centres must move apart. The tolerance is the
    // one satisfied() uses, so the distance is zero exactly when the relation holds.
    return g >= -RimEpsilon() ? 0.0 : -g;
}

bool CFLocationCircleInsideCircle::satisfied(s_circle c1, s_circle c2) {
    const CirclePair m = Measure(c1, c2);
    // The room left between the rims when the first circle is inside the second. With r1 = 1 and
    // r2 = 5, centres 3 apart leave 1, and centres 4.5 apart give -0.5, reaching out. The order of
    // the circles matters here.
    return m.r2 - m.d - m.r1 >= -RimEpsilon();
}
// The whole circle, as the location search places it: a centre inside alone let a placement pass
// with the circle reaching out of the other.
bool CFLocationCircleInsideCircle::feasible(s_circle c1, s_circle c2) { return satisfied(c1, c2); }
double CFLocationCircleInsideCircle::distance_to_satisfied(s_circle c1, s_circle c2) {
    const CirclePair m = Measure(c1, c2);
    const double g = m.r2 - m.d - m.r1;
    return g > -RimEpsilon() ? 0.0 : -g;
}

bool CFLocationCircleIntersectsCircle::satisfied(s_circle c1, s_circle c2) {
    const CirclePair m = Measure(c1, c2);
    // The rims cross while the centres are farther apart than the difference of the radii and
    // nearer than their sum: between 2 and 8 for radii 3 and 5. The upper limit is the complement
    // of the outside test, so a pair does not count as both outside and crossing.
    return m.d > std::fabs(m.r1 - m.r2) - RimEpsilon() && m.d < m.r1 + m.r2 - RimEpsilon();
}
// The crossing itself, as the location search places it: a figure may hold one centre inside
// the other circle, and the circles still cross.
bool CFLocationCircleIntersectsCircle::feasible(s_circle c1, s_circle c2) { return satisfied(c1, c2); }
double CFLocationCircleIntersectsCircle::distance_to_satisfied(s_circle c1, s_circle c2) {
    const CirclePair m = Measure(c1, c2);
    // a is the margin over the lower limit and b the margin under the upper one; with radii that
    // are not negative they cannot both be negative. For radii 3 and 5, centres 1 apart give a =
    // -1 and a result of 1, and centres 10 apart give b = -2 and a result of 2.
    const double a = m.d - std::fabs(m.r1 - m.r2), b = m.r1 + m.r2 - m.d;
    if (a > 0.0 && b > 0.0) return 0.0;
    return a < 0.0 ? -a : -b;
}

// ---- rules for the location engine: a constraint adds its rules only when every
// name it needs has an index; otherwise it adds nothing and reports nothing ----

namespace {

// The indexes of the names, in order; false at the first name the map lacks.
bool Indexes(const CEStringIntMap& map, std::initializer_list<const CEString*> names, std::vector<int>& out) {
    out.clear();
    for (const CEString* name : names) {
        const int index = map.lookup(*name);
        // A negative index means the map has no such name. The list is then only partly filled and
        // must not go into a rule.
        if (index < 0) return false;
        out.push_back(index);
    }
    return true;
}

// The same for a list whose length is known only at run time, such as the vertices of a polygon.
bool Indexes(const CEStringIntMap& map, const std::vector<CEString>& names, std::vector<int>& out) {
    out.clear();
    for (const CEString& name : names) {
        const int index = map.lookup(name);
        if (index < 0) return false;
        out.push_back(index);
    }
    return true;
}

// An object the rule names that the construction places rather than the engine, a point or a
// line (a perpendicular bisector, a parallel through a point): it enters the engine as a followed
// object, read again after each re-solve, so that the rule is made and judged where it lies.
void FollowPlaced(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine, CEStringIntMap& map,
                  const CEString& name, geometry_type type) {
    // A name that already has an index is left alone, whether the engine places it or an earlier
    // constraint had it followed, so no object enters twice.
    if (!engine || map.lookup(name) >= 0) return;
    SCGObject object;
    // The kind must match because the value is read as that kind just below. When nothing is added
    // the map stays without the name, the index lookup that follows fails, and the constraint adds
    // no rule.
    if (!FindAll(nbi, {{&name, &object}}) || object->type() != type || !object->exists()) return;
    basic_geomobj value;
    if (type == kLineGeometryType) value.set_line(object->as_line());
    else value.set_point(object->as_point());
    const int index = engine->AddObject(value, true);
    engine->OnChangedGeometry();
    engine->followed.emplace_back(name, index);
    // From here on the name resolves like any other, for this constraint and for those after it.
    map.add(name, index);
}

void FollowPlacedPoint(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine, CEStringIntMap& map,
                       const CEString& name) {
    FollowPlaced(nbi, engine, map, name, kPointGeometryType);
}

// The indexes of the named points, those the construction places followed.
bool FollowedIndexes(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine, CEStringIntMap& map,
                     const std::vector<CEString>& names, std::vector<int>& out) {
    // A true answer thus also means that there is an engine, which is why several callers go
    // straight on to AddRule without testing the pointer.
    if (!engine) return false;
    for (const CEString& name : names) FollowPlacedPoint(nbi, engine, map, name);
    return Indexes(map, names, out);
}

// The centre and the point on circle of each named circle, as indexes: c1, q1, c2, q2; those the
// construction places followed.
bool CirclePairIndexes(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine, CFModel* model,
                       CEStringIntMap& map, const CEString& first, const CEString& second, std::vector<int>& out) {
    if (!model) return false;
    CEString c1, q1, c2, q2;
    // A circle for which the model can name no centre and point on it cannot be put into a rule,
    // and the pair is skipped.
    if (!model->GeneratesCircle(first, c1, q1) || !model->GeneratesCircle(second, c2, q2)) return false;
    return FollowedIndexes(nbi, engine, map, {c1, q1, c2, q2}, out);
}

} // namespace

void CFLocationInsideCurve::addToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                                CEStringIntMap& indices, CFModel* model) {
    SCGObject point, curve;
    if (!engine || !model || !FindAll(nbi, {{&m_point, &point}, {&m_curve, &curve}})) return;
    // The kinds of object that isSatisfied leaves unjudged get no rule either.
    if (point->type() != kPointGeometryType) return;
    std::vector<int> ix;
    CEString first, second, on_curve;
    conic_type type = ellipse_type;
    if (curve->type() == kCircleGeometryType) {
        if (!model->GeneratesCircle(m_curve, first, on_curve)) return;
        // The order of the names is the order of the rule's indexes: the point, the centre, then
        // the point on the circle.
        if (!FollowedIndexes(nbi, engine, indices, {m_point, first, on_curve}, ix)) return;
        engine->AddRule(new InsideCircleLocationRule(ix, inside));
        return;
    }
    // A conic is drawn from its foci and a point, or from its focus and vertex: the rule reads
    // them as they stand, so that the search places the point on the wanted side of the curve.
    if (model->GeneratesCentralConic(m_curve, first, second, on_curve, type) &&
        (type == ellipse_type || type == hyperbola_type)) {
        // Four indexes for an ellipse or a hyperbola: the point, the two foci and the point on the
        // curve. The parabola below has three, and the type passed along tells the rule which it
        // has.
        if (!FollowedIndexes(nbi, engine, indices, {m_point, first, second, on_curve}, ix)) return;
    } else if (model->GeneratesParabola(m_curve, first, second)) {
        // Set by hand, since GeneratesParabola reports no type and the variable still holds what
        // the central conic query left in it.
        type = parabola_type;
        if (!FollowedIndexes(nbi, engine, indices, {m_point, first, second}, ix)) return;
    } else {
        // A conic drawn in some other way gives the search nothing to work with; the constraint
        // can still be judged by isSatisfied.
        return;
    }
    engine->AddRule(new InsideConicLocationRule(ix, type, inside));
}

void CFLocationCircleIntersectsCircle::addToLocationEngine(GeometryEngineNameBasedInterface& nbi,
                                                           LocationEngine* engine, CEStringIntMap& indices,
                                                           CFModel* model) {
    std::vector<int> ix;
    if (!engine || !CirclePairIndexes(nbi, engine, model, indices, m_first, m_second, ix)) return;
    // The relation itself: where the figure holds a centre inside the other circle, or on it,
    // the circles still cross, and no placement of the centres apart is asked.
    engine->AddRule(new CircleCrossesCircleLocationRule(ix));
}

void CFLocationCircleOutsideCircle::addToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                                        CEStringIntMap& indices, CFModel* model) {
    std::vector<int> ix;
    if (!engine || !CirclePairIndexes(nbi, engine, model, indices, m_first, m_second, ix)) return;
    // The rule moves its first circle out of the second. The relation is the same in either
    // order: a first circle whose centre is fixed gives its place to the second.
    auto fixed = [&](int index) {
        // The list of flags may be shorter than the list of objects, and an object without a flag
        // counts as free.
        return index >= 0 && index < static_cast<int>(engine->fixed.size()) && engine->fixed[index];
    };
    // The circles trade places in pairs, centre with its point: 4, 5, 0, 1 with 4 fixed and 0 free
    // becomes 0, 1, 4, 5. With both centres fixed, or both free, the order stays. The new list is
    // built in full before it replaces the old one.
    if (fixed(ix[0]) && !fixed(ix[2])) ix = {ix[2], ix[3], ix[0], ix[1]};
    engine->AddRule(new CircleOutsideCircleLocationRule(ix));
}

void CFLocationCircleInsideCircle::addToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                                       CEStringIntMap& indices, CFModel* model) {
    std::vector<int> ix;
    if (!engine || !CirclePairIndexes(nbi, engine, model, indices, m_first, m_second, ix)) return;
    // The circles keep their order even when the first is fixed, because the first inside the
    // second is not the same as the second inside the first.
    engine->AddRule(new CircleInsideCircleLocationRule(ix));
}

void CFLocationClockwise::addToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                              CEStringIntMap& indices, CFModel*) {
    std::vector<int> ix;
    if (!FollowedIndexes(nbi, engine, indices, {m_first, m_second, m_third}, ix)) return;
    // The order of the indexes is the order of the turn; exchanging two of them would ask for the
    // opposite direction.
    engine->AddRule(new ClockwiseLocationRule(ix, clockwise));
}

// Without a rule of its own a random start has the wrong kind of angle about as often as not,
// and the fit keeps whichever kind it starts from.
void CFLocationObtuseAngle::addToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                                CEStringIntMap& indices, CFModel*) {
    // FollowPlacedPoint does nothing without an engine, so the test of the pointer can wait until
    // after this loop.
    for (const CEString* name : {&m_first, &m_vertex, &m_third}) FollowPlacedPoint(nbi, engine, indices, *name);
    std::vector<int> ix;
    if (!engine || !Indexes(indices, {&m_first, &m_vertex, &m_third}, ix)) return;
    engine->AddRule(new ObtuseAngleLocationRule(ix, obtuse));
}

void CFLocationBetweenPoints::addToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                                  CEStringIntMap& indices, CFModel*) {
    std::vector<int> ix;
    if (!FollowedIndexes(nbi, engine, indices, {m_point, m_a, m_b}, ix)) return;
    engine->AddRule(new BetweenPoints(ix));
}

void CFLocationInsideTriangle::addToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                                   CEStringIntMap& indices, CFModel*) {
    std::vector<int> ix;
    if (!FollowedIndexes(nbi, engine, indices, {m_point, m_a, m_b, m_c}, ix)) return;
    // The point comes first and the three corners follow, as in isSatisfied.
    engine->AddRule(new InsideTriangle(ix));
}

void CFLocationSameSideOfLine::addToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                                   CEStringIntMap& indices, CFModel*) {
    SCGObject line = derived::Find(nbi, m_line);
    std::vector<int> ix;
    if (!engine || !line.get()) return;
    // A line enters the rule as one object with its own index, whereas a segment or a vector is
    // given by its two end points. Other kinds add no rule.
    if (line->type() == kLineGeometryType) {
        FollowPlaced(nbi, engine, indices, m_line, kLineGeometryType);
        const int l = indices.lookup(m_line);
        // The line may have failed to enter the engine, for instance because it does not exist at
        // present; without its index the sides cannot be told.
        if (l < 0) return;
        for (const CEString* name : {&m_first, &m_second}) FollowPlacedPoint(nbi, engine, indices, *name);
        if (!Indexes(indices, {&m_first, &m_second}, ix)) return;
        // The line's index goes last, after the two points, which keep the first two places.
        ix.push_back(l);
        engine->AddRule(new SidednessPointsLine(ix, sameSide));
    } else if (line->type() == kSegmentGeometryType || line->type() == kVectorGeometryType) {
        // A vector's sides are its carrier line's, as a segment's are.
        auto* segment = dynamic_cast<gsegment*>(line.get());
        // Both ends are needed, since their names are what leads to the indexes.
        if (!segment || !segment->point1() || !segment->point2()) return;
        const CEString e1 = segment->point1()->get_name().AsString();
        const CEString e2 = segment->point2()->get_name().AsString();
        if (!FollowedIndexes(nbi, engine, indices, {m_first, m_second, e1, e2}, ix)) return;
        engine->AddRule(new SidednessPoints(ix, sameSide));
    }
}

void CFLocationSimplePolygon::addToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                                  CEStringIntMap& indices, CFModel*) {
    std::vector<int> ix;
    if (!FollowedIndexes(nbi, engine, indices, m_vertices, ix)) return;
    // Rebuilt on each call and in the order of m_vertices, because isSatisfied hands these flags
    // to the crossing count together with the points in that order.
    vertexFixed.clear();
    for (int index : ix) {
        vertexFixed.push_back(index < static_cast<int>(engine->fixed.size()) && engine->fixed[index]);
    }
    auto* rule = new SimplePolygonLocationRule(ix);
    // The two polygon rules are put in phase 1 before the engine gets them; the other rules made
    // here keep the phase they are created with.
    rule->SetPhase(1);
    engine->AddRule(rule);
}

void CFLocationConvex::addToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                           CEStringIntMap& indices, CFModel*) {
    std::vector<int> ix;
    if (!FollowedIndexes(nbi, engine, indices, m_vertices, ix)) return;
    // One kind of rule serves both wishes, and the flag tells it whether the polygon is to be
    // convex or to have a dent.
    auto* rule = new ConvexPolygonLocationRule(ix, convex);
    rule->SetPhase(1);
    engine->AddRule(rule);
}

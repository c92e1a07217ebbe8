// The adders of polygons, functions, variables, derived points and lines,
// tritangent circles and intersections.

#include <cerrno>
#include <cmath>
#include <cwchar>
#include <set>
#include <string>

#include "algebra/SymScalar.h"
#include "base/Utility.h"
#include "model/CFConstructionDerived.h"
#include "model/CFModel.h"

namespace {

// The kinds an intersection accepts, in the order a TypeError lists them.
const std::vector<geometry_type> kIntersectableTypes = {
    kLineGeometryType,     kVectorGeometryType,        kSegmentGeometryType,
    kCircleGeometryType,   kCentralConicGeometryType,  kParabolaGeometryType,
    kLocusGeometryType,    kPolarFunctionGeometryType, kParametricCurveGeometryType,
    kFunctionGeometryType, kEnvelopeGeometryType,      kCircleEnvelopeGeometryType};

// Scans the list in order, so an empty list accepts nothing. Callers deal with type 0, an unknown
// name, separately so that it is reported as nonexistent rather than as a wrong kind.
bool Accepted(geometry_type t, const std::vector<geometry_type>& valid) {
    for (geometry_type v : valid) {
        if (v == t) return true;
    }
    return false;
}

} // namespace

// ---- polygons ----

void CFModel::AddPolygon(std::vector<CEString> vertices) {
    // Too few vertices are reported, but the work goes on: two vertices still get their segment
    // and a polygon construction. Only an empty list stops here, and the index arithmetic below
    // relies on that because it takes i % n.
    const std::size_t n = vertices.size();
    if (n < 3) AddError(new InsufficientArgsError(3, static_cast<std::int32_t>(n)));
    // Without a vertex there is nothing to close or to keep.
    if (n == 0) return;
    // Each repeat after the first appearance gives its own error, so A, B, A, A is reported twice.
    // The duplicates stay in the list that is handed on.
    std::set<std::wstring> seen;
    for (const CEString& v : vertices) {
        if (!seen.insert(static_cast<const std::wstring&>(v)).second)
            AddError(new DuplicateNameInConstructionError(v, L"polygon"));
    }
    // A side from a vertex to itself has been said as the repeated vertex: its segment name,
    // which the program never wrote, is not said again.
    for (std::size_t i = 1; i <= n; ++i) {
        // The modulo closes the ring. With three vertices, i = 1, 2, 3 gives the sides 0-1, 1-2
        // and 2-0. With one vertex both ends are vertex 0, and no side is added.
        const CEString& from = vertices[i - 1];
        const CEString& to = vertices[i % n];
        if (from != to) AddSegment(from, to);
    }
    // The sides are added before the polygon, so its segments are already in the model when the
    // construction arrives.
    AddConstruction(new CFConstructPolygon(vertices));
    // A triangle cannot cross itself, so the constraint that keeps a polygon simple is wanted only
    // from four vertices on.
    if (n <= 3) return;
    // The list itself holds the position for head() and next(), so nothing in this loop may start
    // another walk over m_location_constraints. A polygon that already has its constraint gets no
    // second one, though its construction has been added by then.
    for (CFLocationConstraint* c = m_location_constraints.head(); c; c = m_location_constraints.next()) {
        if (c->isSamePolygon(vertices)) return;
    }
    AddLocationConstraint(new CFLocationSimplePolygon(vertices));
}

// Puts the vertices on one circle: the circle is defined by its centre and vertex 0, and each
// further vertex is tied to it by an incidence. With makePolygon the sides and the polygon come
// from AddPolygon; without it only the points are made.
void CFModel::AddCyclicPolygon(const CEString& circle, const CEString& centre, std::vector<CEString> vertices,
                               bool makePolygon) {
    if (makePolygon) {
        AddPolygon(vertices);
    } else {
        // This branch does not pass through AddPolygon, so the count and the repeated names are
        // checked here to give the same errors in both cases.
        const std::size_t n = vertices.size();
        if (n < 3) AddError(new InsufficientArgsError(3, static_cast<std::int32_t>(n)));
        std::set<std::wstring> seen;
        for (const CEString& v : vertices) {
            if (!seen.insert(static_cast<const std::wstring&>(v)).second)
                AddError(new DuplicateNameInConstructionError(v, L"polygon"));
        }
        for (const CEString& v : vertices) AddPoint(v);
    }
    // The circle is defined by vertex 0; without one there is no circle.
    if (vertices.empty()) return;
    // This must be asked before AddCircle runs, because afterwards the centre may exist in either
    // case and a new centre could not be told from an earlier one.
    const bool centre_made = !HaveObject(centre);
    AddCircle(circle, centre, vertices[0]);
    // The cast gives null when the circle's name belongs to another kind of construction, and then
    // nothing is recorded. The three vertices are noted only for a centre that was new here, since
    // a centre that existed before has its own definition. Three points are needed to fix a
    // circle's centre, hence the size test.
    if (auto* made = dynamic_cast<CFConstructCircle*>(ConstructionFor(circle));
        made && centre_made && vertices.size() >= 3)
        made->m_centre_of = {vertices[0], vertices[1], vertices[2]};
    AddOutput(circle);
    // Starts at 1 because vertex 0 already defines the circle. Four vertices therefore give three
    // incidences.
    for (std::size_t i = 1; i < vertices.size(); ++i) AddIncident(vertices[i], circle);
}

// ---- functions and variables ----

void CFModel::AddFunction(geometry_type type, const CEString& name, const CEString& expression, bool& domainGiven,
                          const CEString& low, const CEString& high) {
    checkNotSegmentName(name, type);
    bool ok = true;
    double lo = parseUsableDouble(low, ok);
    double hi = parseUsableDouble(high, ok);
    // The kind code handed to the construction is "1" for polar, "2" for parametric and "0" for
    // anything else. The tests below compare this text, so the codes here and there must change
    // together.
    const CEString kind = type == kPolarFunctionGeometryType     ? CEString(L"1")
                          : type == kParametricCurveGeometryType ? CEString(L"2")
                                                                 : CEString(L"0");
    // A parametric curve is given by a vector expression, while the other kinds need a single
    // scalar value, so each has its own parser check.
    if (kind == L"2") {
        checkVectorParsing(expression);
    } else {
        checkScalarParsing(expression);
    }
    auto* element = new CFConstructFunction(name, kind, expression, m_degrees, domainGiven);
    // Bounds given in reverse are put in order before they are stored: 5 and 2 become 2 and 5.
    if (lo > hi) std::swap(lo, hi);
    // For a polar function, equal bounds would leave an empty sweep, so they are replaced by a
    // full turn in the model's angle unit: 0 to 360 in degrees, 0 to 2π in radians. Other kinds
    // keep their equal bounds.
    if (lo == hi && kind == L"1") {
        lo = 0.0;
        hi = m_degrees ? 360.0 : 2.0 * M_PI;
    }
    // The working bounds and the function's own bounds start out the same. They are set before the
    // element is handed to the model.
    element->m_low = element->m_own_low = lo;
    element->m_high = element->m_own_high = hi;
    AddConstruction(element);
}

void CFModel::AddFunctionDefinition(const CEString& name, const CEString& parameter, const CEString& body) {
    // A function takes its name from the objects as any other declaration does: the
    // listing writes it among them, and a re-run must read it back.
    checkDuplicateName(name);
    checkVariableName(name, kFunctionGeometryType);
    checkVariableName(parameter);
    // The parameter must pass as a variable name and also parse as a scalar expression by itself.
    checkScalarParsing(parameter);
    AddConstruction(new CFConstructFunctionDefinition(name, parameter, body));
}

void CFModel::AddVariableValue(const CEString& name, const CEString& value, const CEString& low, const CEString& high) {
    checkDuplicateName(name);
    checkVariableName(name);
    bool ok = true;
    const double v = parseWholeValue(value, ok);
    const double lo = parseWholeValue(low, ok);
    const double hi = parseWholeValue(high, ok);
    // A range counts as given only if its upper end is strictly above the lower one. Equal or
    // reversed bounds are set aside and a range is derived from the value instead.
    const bool given = hi > lo;
    double range_lo = lo, range_hi = hi;
    if (!given) {
        // The derived range has the value in its middle and zero at one end: 3 gives 0 to 6, and
        // -2 gives -4 to 0. Within 1e-8 of zero that range would shrink to almost nothing, so -1
        // to 1 is used.
        if (v > 1e-8) {
            range_lo = 0.0;
            range_hi = 2.0 * v;
        } else if (v < -1e-8) {
            range_lo = 2.0 * v;
            range_hi = 0.0;
        } else {
            range_lo = -1.0;
            range_hi = 1.0;
        }
    }
    AddConstruction(new CFConstructVariableValue(name, v, range_lo, range_hi, given));
}

// The texts arrive as x1, y1, x2, y2, so t1 and t3 are the horizontal pair and t2 and t4 the
// vertical one.
void CFModel::AddViewBox(const CEString& t1, const CEString& t2, const CEString& t3, const CEString& t4) {
    bool ok1 = true, ok2 = true, ok3 = true, ok4 = true;
    const double x1 = parseUsableDouble(t1, ok1);
    const double x2 = parseUsableDouble(t3, ok3);
    const double y1 = parseUsableDouble(t2, ok2);
    const double y2 = parseUsableDouble(t4, ok4);
    // A box with a non-finite side stays unset: the writers divide by its extent.
    if (!(ok1 && ok2 && ok3 && ok4)) return;
    // All four numbers are stored together, and only after each has parsed. A call that fails
    // therefore leaves an earlier box and its flag as they were.
    m_view_box[0] = x1;
    m_view_box[1] = y1;
    m_view_box[2] = x2;
    m_view_box[3] = y2;
    m_view_box_set = true;
}

// ---- derived points and lines ----

bool CFModel::IsFreeLine(const CEString& name) {
    // An unknown name or another kind of object makes the cast null and the answer false. A line
    // is free only if its coordinates are not fixed and it has no sketched position.
    auto* line = dynamic_cast<CFConstructLine*>(ConstructionFor(name));
    return line && !line->m_coordinates_fixed && !line->IsSketched();
}

bool CFModel::IsCircleOfGivenRadius(const CEString& name) {
    auto* circle = dynamic_cast<CFConstructCircle*>(ConstructionFor(name));
    // True only for a circle construction whose m_own_point is set; other objects and unknown
    // names give false.
    return circle && circle->m_own_point;
}

void CFModel::AddMidpoint(const CEString& name, const CEString& first, const CEString& second) {
    // Both ends are put into the model before the construction that refers to them.
    AddPoint(first);
    AddPoint(second);
    checkPointName(name);
    AddConstruction(new CFConstructMidpoint(name, first, second));
    AddOutput(name);
}

void CFModel::AddMedian(const CEString& midpoint, const CEString& vertex, const CEString& first,
                        const CEString& second) {
    AddPoint(vertex);
    AddSegment(first, second);
    checkPointName(midpoint);
    // AddMidpoint creates the point and registers it as output. It has to run before the segment
    // to the vertex, which uses the midpoint as one of its ends.
    AddMidpoint(midpoint, first, second);
    AddSegment(midpoint, vertex);
}

void CFModel::AddAltitude(const CEString& foot, const CEString& vertex, const CEString& first, const CEString& second) {
    AddPoint(vertex);
    AddSegment(first, second);
    checkPointName(foot);
    // One construction supplies both the altitude segment, under a name built from vertex and
    // foot, and the foot itself. The foot is what gets registered as an output.
    const CEString s = CreateSegmentName(vertex, foot);
    AddConstruction(new CFConstructAltitude(s, vertex, first, second, foot));
    AddOutput(foot);
}

void CFModel::AddAngleBisector(const CEString& line, const CEString& first, const CEString& vertex,
                               const CEString& second, bool external) {
    checkLineName(line);
    // The new line must not share its name with a point that defines it, as the construction would
    // then refer to itself.
    checkNotAmong(line, {first, vertex, second});
    checkAngleAddLines(first, vertex, second);
    AddConstruction(new CFConstructAngleBisector(line, first, vertex, second, external));
    AddOutput(line);
}

void CFModel::AddAngleBisectorBetweenLines(const CEString& line, const CEString& first, const CEString& second,
                                           bool external) {
    checkLineName(line);
    checkNotAmong(line, {first, second});
    // The names are normalised first, so that an operand written as a segment exists as an object
    // before its kind is asked for. The construction below receives the normalised names.
    const CEString l1 = PerhapsAddSegment(first);
    const CEString l2 = PerhapsAddSegment(second);
    const std::vector<geometry_type> valid = {kLineGeometryType, kVectorGeometryType, kSegmentGeometryType};
    // Kinds are looked up by the normalised name, but errors quote the name as the caller gave it.
    // The two arrays must stay in the same order, since index k pairs them.
    const CEString* given[2] = {&first, &second};
    const CEString* normalised[2] = {&l1, &l2};
    for (int k = 0; k < 2; ++k) {
        const geometry_type t = GeneratesType(*normalised[k]);
        if (t == 0) {
            AddError(new NonexistentError(*given[k]));
        } else if (!Accepted(t, valid)) {
            AddError(new TypeError(*given[k], t, valid));
        }
    }
    AddConstruction(new CFConstructAngleBisectorBetweenLines(line, l1, l2, external));
    AddOutput(line);
}

void CFModel::AddPerpendicularBisector(const CEString& line, const CEString& segment) {
    checkLineName(line);
    checkNotAmong(line, {segment});
    CEString a, b;
    // The argument has to be a segment name that splits into two point names; a and b are filled
    // by this call. Otherwise there are no ends to bisect between, so the method stops without
    // building anything.
    if (!CFIsValidSegmentNameFormat(segment, a, b)) {
        AddError(new InvalidNameError(segment, kSegmentGeometryType));
        return;
    }
    AddSegment(a, b);
    AddConstruction(new CFConstructPerpendicularBisector(line, a, b));
    AddOutput(line);
}

// Builds the foot as an intersection: a hidden line h goes through the point, is held
// perpendicular to the target line, and is then intersected with it. AddIntersection checks the
// foot's name and registers it as output, so neither is done here.
void CFModel::AddProjection(const CEString& foot, const CEString& point, const CEString& line) {
    const CEString n = PerhapsAddSegment(line);
    AddPoint(point);
    // The helper's name is built on the foot's, so foot F starts from F_l, and uniqueName keeps it
    // apart from names already in use.
    const CEString h = uniqueName(foot + CEString(L"_l"));
    // The auxiliary line through the point is an ordinary free line that is never drawn.
    CFStyle hidden;
    hidden.visible = false;
    hidden.visible_set = true;
    AddLine(h, &hidden);
    AddIncident(point, h);
    AddPerpendicularConstraint(h, n);
    AddIntersection(foot, n, h);
    // The foot can be marked only after AddIntersection has created it. If the name belongs to
    // something other than an intersection, the cast is null and no mark is made.
    if (auto* meeting = dynamic_cast<CFConstructIntersection*>(ConstructionFor(foot))) meeting->m_foot_of = point;
}

void CFModel::AddPointOnSegment(const CEString& point, const CEString& segment) {
    checkPointName(point);
    checkNotAmong(point, {segment});
    const CEString s = AddSegmentFromName(segment);
    // The starting parameter stays between 0.05 and 0.95, which keeps the point clear of both
    // ends. Each call draws from the shared generator, so adding, removing or moving a draw
    // changes the starting places of later objects for the same seed.
    const double t = m_point_generator.GenerateParameter(SCReal(0.05), SCReal(0.95)).AsDouble();
    AddConstruction(new CFConstructPointOnSegment(point, s, t));
    AddOutput(point);
}

// ---- tritangent circles and intersections ----

static void AddTritangent(CFModel& model, const CEString& circle, const CEString& centre, const CEString& touching,
                          const CEString& a, const CEString& b, const CEString& c, bool incircle) {
    model.checkPointName(centre);
    model.checkPointName(touching);
    model.checkNotSegmentName(circle, kCircleGeometryType);
    // The three checks together compare circle, centre and touching point with each other and with
    // the corners. Each later check can leave out the names the earlier ones have covered.
    model.checkNotAmong(circle, {centre, touching, a, b, c});
    model.checkNotAmong(centre, {touching, a, b, c});
    model.checkNotAmong(touching, {a, b, c});
    model.AddSegment(a, b);
    model.AddSegment(b, c);
    model.AddSegment(c, a);
    // A single construction yields the circle, its centre and the touching point. The sides are
    // added first because the circle is defined by touching them. The flag is the only difference
    // between the incircle and the excircle.
    model.AddConstruction(new CFConstructTritangentCircle(circle, a, b, c, centre, touching, incircle));
    model.AddOutput(centre);
    model.AddOutput(touching);
}

void CFModel::AddIncircle(const CEString& circle, const CEString& centre, const CEString& touching, const CEString& a,
                          const CEString& b, const CEString& c) {
    AddTritangent(*this, circle, centre, touching, a, b, c, true);
}

void CFModel::AddExcircle(const CEString& circle, const CEString& centre, const CEString& touching, const CEString& a,
                          const CEString& b, const CEString& c) {
    AddTritangent(*this, circle, centre, touching, a, b, c, false);
}

void CFModel::AddIntersection(CEString point, const CEString& first, const CEString& second) {
    // An empty excluded name is the sign for a plain intersection, so both forms share one path.
    AddOtherIntersection(std::move(point), first, second, CEString());
}

void CFModel::AddOtherIntersection(CEString point, const CEString& first, const CEString& second,
                                   const CEString& excluded) {
    checkPointName(point);
    checkNotAmong(point, {first, second});
    const CEString s1 = PerhapsAddSegment(first);
    const CEString s2 = PerhapsAddSegment(second);
    // Errors do not end the method: the construction is still made and added with the names at
    // hand.
    for (const CEString* s : {&s1, &s2}) {
        const geometry_type t = GeneratesType(*s);
        if (t == 0) {
            AddError(new NonexistentError(*s));
        } else if (!Accepted(t, kIntersectableTypes)) {
            AddError(new TypeError(*s, t, kIntersectableTypes));
        }
    }
    // The point left out is one the program made.
    if (!excluded.empty()) {
        const geometry_type t = GeneratesType(excluded);
        if (t == 0) AddError(new NonexistentError(excluded));
        else if (t != kPointGeometryType) AddError(new TypeError(excluded, t, kPointGeometryType));
    }
    // The start comes from the run's seeded generator: the same seed, the same figure.
    const s_point g = m_point_generator.GeneratePoint();
    const double s = m_scale;
    // Moves a coordinate from the 0 to 1 range to a square around the origin with half-width
    // m_scale. With a scale of 10, 0.75 becomes 5 and 0.5 becomes 0. This is only a first position
    // for the point.
    const s_point sketch(SCReal((g.x.AsDouble() - 0.5) * 2.0 * s), SCReal((g.y.AsDouble() - 0.5) * 2.0 * s));
    // The second form also carries the point to leave out. Both are held through the same base
    // pointer, so the settings below apply to either.
    CFConstructIntersection* meeting = excluded.empty()
                                           ? new CFConstructIntersection(point, s1, s2, sketch)
                                           : new CFConstructOtherIntersection(point, s1, s2, sketch, excluded);
    if (excluded.empty()) {
        // A free line stands at a random first place until the figure is solved.
        auto placed = [&](const CEString& name) {
            auto* line = dynamic_cast<CFConstructLine*>(ConstructionFor(name));
            // Anything that is not a line construction counts as placed, and so does a line with
            // fixed coordinates or a sketched position.
            return !line || line->m_coordinates_fixed || line->m_sketched;
        };
        // Set only for a plain intersection, and true only when both operands are placed; one free
        // line is enough to make it false.
        meeting->m_lines_placed = placed(s1) && placed(s2);
    }
    // These flags record the state of the operands at this moment, so an operand that is changed
    // later does not update them.
    meeting->m_first_free_line = IsFreeLine(s1);
    meeting->m_second_free_line = IsFreeLine(s2);
    meeting->m_unplaced = IsCircleOfGivenRadius(s1) || IsCircleOfGivenRadius(s2);
    for (const CEString* s : {&s1, &s2}) {
        CEString a, b;
        // Only operands that are segments add their pair of ends, so the list holds none, one or
        // two pairs. A single pair does not tell which operand it came from.
        if (GeneratesSegment(*s, a, b)) meeting->m_segment_ends.emplace_back(a, b);
    }
    AddConstruction(meeting);
    AddOutput(point);
}

// ---- location constraints ----

namespace {

// Reports a name that is not of the valid kinds: unknown, or of another kind.
void CheckKind(CFModel& model, const CEString& name, const std::vector<geometry_type>& valid) {
    // The caller carries on after a report, so a constraint is added even when its operand was
    // refused here.
    const geometry_type t = model.GeneratesType(name);
    if (Accepted(t, valid)) return;
    if (t == 0) {
        model.AddError(new NonexistentError(name));
    } else {
        model.AddError(new TypeError(name, t, valid));
    }
}

const std::vector<geometry_type> kSideTypes = {kLineGeometryType, kVectorGeometryType, kSegmentGeometryType};
// Only these curves are accepted for the inside and outside rules. A segment or a function graph,
// for instance, is reported as a TypeError.
const std::vector<geometry_type> kInsideTypes = {kCircleGeometryType, kParabolaGeometryType, kCentralConicGeometryType};
const std::vector<geometry_type> kCircleTypes = {kCircleGeometryType};

} // namespace

static void AddSidedness(CFModel& model, const CEString& p1, const CEString& p2, const CEString& line, bool same) {
    model.AddPoint(p1);
    model.AddPoint(p2);
    // The line may be written as a segment, which is then made on the spot. The kind check and the
    // constraint both use the normalised name.
    const CEString n = model.PerhapsAddSegment(line);
    CheckKind(model, n, kSideTypes);
    model.AddLocationConstraint(new CFLocationSameSideOfLine(same, p1, p2, n));
}

void CFModel::AddLocationConstraintSameSide(const CEString& p1, const CEString& p2, const CEString& line) {
    AddSidedness(*this, p1, p2, line, true);
}

void CFModel::AddLocationConstraintOppositeSide(const CEString& p1, const CEString& p2, const CEString& line) {
    AddSidedness(*this, p1, p2, line, false);
}

void CFModel::AddLocationConstraintInsideCurve(const CEString& point, const CEString& curve) {
    AddPoint(point);
    // The point is created when needed, but the curve has to exist already: an unknown curve name
    // is reported, not made.
    CheckKind(*this, curve, kInsideTypes);
    // The flag selects the side: true asks for the point inside the curve, while the outside rule
    // passes false to the same class.
    AddLocationConstraint(new CFLocationInsideCurve(true, point, curve));
}

void CFModel::AddLocationConstraintOutsideCurve(const CEString& point, const CEString& curve) {
    AddPoint(point);
    CheckKind(*this, curve, kInsideTypes);
    AddLocationConstraint(new CFLocationInsideCurve(false, point, curve));
}

void CFModel::AddLocationConstraintInsideTrinagle(const CEString& p, const CEString& a, const CEString& b,
                                                  const CEString& c) {
    // Only the three corners go through the call that adds points; p is checked separately below.
    checkAngleAddPoints(a, b, c);
    // The point is not made here (a later line may make it), but a name another kind holds is
    // no point the rule could place.
    const geometry_type kind = GeneratesType(p);
    // Three cases: a name held by another kind is a TypeError, an unused name must at least have
    // the form of a point name, and an existing point passes without a message.
    if (kind != 0 && kind != kPointGeometryType) AddError(new TypeError(p, kind, kPointGeometryType));
    else if (kind == 0 && !CFIsValidPointNameFormat(p)) AddError(new InvalidNameError(p, kPointGeometryType));
    AddLocationConstraint(new CFLocationInsideTriangle(p, a, b, c));
}

void CFModel::AddLocationConstraintBetweenPoints(const CEString& p, const CEString& a, const CEString& b) {
    // Here p is added along with the two ends, unlike the inside-triangle rule, which leaves its
    // point unmade.
    checkAngleAddPoints(p, a, b);
    AddLocationConstraint(new CFLocationBetweenPoints(p, a, b));
}

void CFModel::AddLocationConstraintClockwise(const CEString& p1, const CEString& p2, const CEString& p3,
                                             bool clockwise) {
    checkAngleAddPoints(p1, p2, p3);
    AddLocationConstraint(new CFLocationClockwise(clockwise, p1, p2, p3));
}

void CFModel::AddLocationConstraintAcuteAngle(const CEString& a, const CEString& b, const CEString& c) {
    checkAngleAddPoints(a, b, c);
    // Acute and obtuse share one class; the last argument is false for acute and true for obtuse.
    // The vertex order a, b, c is passed on unchanged.
    AddLocationConstraint(new CFLocationObtuseAngle(a, b, c, false));
}

void CFModel::AddLocationConstraintObtuseAngle(const CEString& a, const CEString& b, const CEString& c) {
    checkAngleAddPoints(a, b, c);
    AddLocationConstraint(new CFLocationObtuseAngle(a, b, c, true));
}

void CFModel::AddLocationConstraintConvex(std::vector<CEString> vertices) {
    // The vertices are added as points only. No sides and no polygon come from this rule.
    for (const CEString& v : vertices) AddPoint(v);
    AddLocationConstraint(new CFLocationConvex(vertices, true));
}

void CFModel::AddLocationConstraintConcave(std::vector<CEString> vertices) {
    for (const CEString& v : vertices) AddPoint(v);
    AddLocationConstraint(new CFLocationConvex(vertices, false));
}

void CFModel::AddLocationConstraintCircleOutsideCircle(const CEString& c1, const CEString& c2) {
    // Circles are not created by these rules, so both names must already stand for circles. Each
    // is checked separately, and two bad names give two errors.
    CheckKind(*this, c1, kCircleTypes);
    CheckKind(*this, c2, kCircleTypes);
    AddLocationConstraint(new CFLocationCircleOutsideCircle(c1, c2));
}

void CFModel::AddLocationConstraintCircleInsideCircle(const CEString& c1, const CEString& c2) {
    CheckKind(*this, c1, kCircleTypes);
    CheckKind(*this, c2, kCircleTypes);
    // The order of the arguments matters here, since one circle lying inside another is not a
    // symmetric relation.
    AddLocationConstraint(new CFLocationCircleInsideCircle(c1, c2));
}

void CFModel::AddLocationConstraintCircleIntersectsCircle(const CEString& c1, const CEString& c2) {
    CheckKind(*this, c1, kCircleTypes);
    CheckKind(*this, c2, kCircleTypes);
    AddLocationConstraint(new CFLocationCircleIntersectsCircle(c1, c2));
}

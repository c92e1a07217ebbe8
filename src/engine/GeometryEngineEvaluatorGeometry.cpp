// The geometric operations of the evaluator: arguments name objects of the
// engine, kinds are checked, and the engine measures. A failed look-up or a
// kind an operation does not take gives the operation's error value.

#include <cfloat>

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueLeaves.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalarFunctionalMaintenance.h"
#include "algebra/SymScalarList.h"
#include "base/Downcast.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineEvaluator.h"
#include "engine/MomentCalculator.h"
#include "geometry/SegmentEnds.h"
#include "geometry/coregeom.h"
#include "geometry/vertex.h"
#include "symgeometry/SymCoregeom.h"

namespace {

// Measures the objects named inside expressions. An argument is resolved to an object by
// GeometryObject, or to points by SegmentEndPoints and AsPointList, its kind is checked, and the
// engine or a little local arithmetic gives the result. Most operations come in pairs: the plain
// form returns an expression, usually passed through PostProcess, and the Real form returns
// numbers under the same kind checks. A failed look-up gives error nodes in the first and the
// indeterminate number in the second.
constexpr int kPlainFormat = 15;

SymScalar Error() { return SymScalar(new RVError()); }
SymVector ErrorVector() { return SymVector(Error(), Error(), false); }
SCReal Indeterminate() { return SCReal(nt_indeterminate); }
s_vector IndeterminateVector() { return s_vector(Indeterminate(), Indeterminate()); }

// A direction in [0, 2pi): one a hair below the axis rounds up to the full turn, which is the axis.
SCReal WithinTurn(SCReal direction) {
    // Takes off at most one turn and leaves a negative direction alone, so the caller must pass a
    // value that is already within one turn of the range.
    const SCReal turn(6.28318530717958647692);
    return direction >= turn ? direction - turn : direction;
}

bool IsPoint(SCGObject const& g) { return g && g->type() == kTypePoint; }
bool IsLineLike(SCGObject const& g) { return g && g->is_line(); }
// Both circle kinds can take part in a distance, while radius, area and perimeter use the narrower
// IsCircle below and refuse kTypeBasicCircle.
bool IsAnyCircle(SCGObject const& g) { return g && (g->type() == kTypeBasicCircle || g->type() == kTypeCircle); }
bool IsCircle(SCGObject const& g) { return g && g->type() == kTypeCircle; }
// Polygons over corners or sides, and regular n-gons, measure themselves.
bool IsPolygonKind(SCGObject const& g) {
    return g && (g->type() == kTypePolygon || g->type() == kTypeCurvilinearPolygon || g->type() == kTypeNgon);
}
bool IsList(SymScalar const& s) { return s.GetRValue() && s.GetRValue()->type() == rv_list; }

// At least one side must be a point, in either order. Two lines, two circles, or a line with a
// circle are refused.
bool DistancePair(SCGObject const& a, SCGObject const& b) {
    if (IsPoint(a)) return IsPoint(b) || IsLineLike(b) || IsAnyCircle(b);
    return IsPoint(b) && (IsLineLike(a) || IsAnyCircle(a));
}

// Direction of a numeric line: the negated perpendicular of its normal, (b, -a), normalised.
s_vector LineDirection(gobject* g) {
    // For the normal (0, 2) this gives u = (2, 0), length 2 and the direction (1, 0). The sense
    // depends on the sign of the normal: (0, -2) gives (-1, 0).
    const s_vector n = g->as_line().normal;
    const s_vector u(n.y, -n.x);
    const SCReal len = u.length();
    return s_vector(u.x / len, u.y / len);
}

// Rise over run along a direction. An upright direction's slope is the positive infinity, either
// way along it, as a direction constraint measures it; a direction of no length has none.
SCReal SlopeOf(s_vector const& u) {
    // The run is compared with exactly 0 before the division below. The direction (0, -3) gives
    // plus infinity, (0, 0) the indeterminate number, and (2, 4) gives 4 * (1 / 2) = 2.
    if (u.x.AsDouble() == 0) return u.y.AsDouble() == 0 ? Indeterminate() : SCReal(nt_plus_infinity);
    return u.y * (SCReal(1) / u.x);
}

// Whether a segment's end points lie on each other: it has no direction, and no slope.
bool SegmentWithoutLength(gobject* line) {
    if (line->type() != kTypeSegment) return false;
    auto* segment = As<gsegment>(line);
    gpoint* first = segment_named_first(segment);
    gpoint* second = segment_named_second(segment);
    // With an end point missing the length cannot be judged, so the segment is not called
    // degenerate and the callers go on to measure its carrier line.
    if (!first || !second) return false;
    const s_vector run = second->as_point() - first->as_point();
    return !(run * run > SCReal(0));
}

IxCalculator g_ix;
IyCalculator g_iy;
IxyCalculator g_ixy;

// The calculators hold no state, so one of each serves every call.
MomentCalculator* Calculator(moment_type kind) {
    switch (kind) {
    case moment_ix: return &g_ix;
    case moment_iy: return &g_iy;
    case moment_ixy: return &g_ixy;
    }
    // A kind without a calculator gives null, which Moment and MomentReal must test before use and
    // answer with 0.
    return nullptr;
}

} // namespace

// The argument must hold a node, which both callers check first. Upper-casing changes only the
// local text, never the expression.
CEString GeometryEngineEvaluator::ArgumentName(SymScalar const& argument) const {
    CEString name = argument.GetRValue()->AsString(kPlainFormat);
    if (!m_case_sensitive_names) name.ToUpper();
    return name;
}

// The name as written wins over a reordered one. An argument that is not a variable leaf returns
// false without touching object.
bool GeometryEngineEvaluator::GeometryObject(SymScalar const& argument, SCGObject& object) {
    if (!argument.GetRValue() || argument.GetRValue()->type() != rv_variable) return false;
    const CEString name = ArgumentName(argument);
    object = m_engine->LookupObject(name);
    if (object) return true;
    return NormalizeSegmentName(name, object);
}

// For CAB the candidates are ABC, from C and AB, and then BCA, from CA and B. A name of one
// character has no split and fails. The order is that of plain string comparison, so it holds only
// for objects registered with the smaller part first.
bool GeometryEngineEvaluator::NormalizeSegmentName(CEString name, SCGObject& object) {
    for (std::size_t i = 1; i < name.size(); ++i) {
        const std::wstring left = name.substr(0, i);
        const std::wstring right = name.substr(i);
        const CEString candidate(left < right ? left + right : right + left);
        object = m_engine->LookupObject(candidate);
        if (object) return true;
    }
    return false;
}

// Points A1 and B are found from A1B at the second split, once A with 1B has failed. If a name can
// be split in two valid ways, the shorter first name wins. The handles are overwritten at each
// attempt, so they mean something only when the result is true.
bool GeometryEngineEvaluator::SegmentEndPoints(SymScalar const& argument, SCGObject& first, SCGObject& second) {
    if (!argument.GetRValue() || argument.GetRValue()->type() != rv_variable) return false;
    const CEString name = ArgumentName(argument);
    for (std::size_t i = 1; i < name.size(); ++i) {
        first = m_engine->LookupObject(CEString(name.substr(0, i)));
        second = m_engine->LookupObject(CEString(name.substr(i)));
        // Both halves must be points in the same split; a half found earlier is not carried over
        // to the next one.
        if (IsPoint(first) && IsPoint(second)) return true;
    }
    return false;
}

// Points are added in the order of the list, which the area and perimeter callers hand on as it
// stands. One bad item fails the whole list, and points may by then hold the items before it, so
// callers must drop it on false.
bool GeometryEngineEvaluator::AsPointList(SymScalar const& argument, gob_list& points) {
    if (!IsList(argument)) return false;
    SymScalarListIterator items(static_cast<ListRValue*>(argument.GetRValue())->Operands());
    SymScalar* item = items.Head();
    if (!item) return false;
    for (; item; item = items.Next()) {
        SCGObject point;
        if (!GeometryObject(*item, point) || !IsPoint(point)) return false;
        points.add(point.get());
    }
    return true;
}

// Both senses are fixed at 1 whatever the lines are. Angle and AngleReal both call this, so the
// exact and the numeric measurement get the same signs.
void GeometryEngineEvaluator::ComputeAngleDirections(SCGObject const&, SCGObject const&, int& s1, int& s2) {
    s1 = 1;
    s2 = 1;
}

void GeometryEngineEvaluator::PostProcess(SymScalar& value) {
    // An empty value returns at once, before the arbitrary constants are freed at the end.
    if (!value.GetRValue()) return;
    EvaluateIVFunctional evaluate;
    value.ApplyFunctional(evaluate);
    // What the held constraints fix is no variable of the closed form: it stands at its exact
    // value, or at its rounded number, and a number made from such is rounded the same way.
    value = m_engine->EvaluateWithHeldFixed(value);
    m_engine->SymbolicModel().UndoZeroArbitraryConstants();
}

// Each component goes through the whole scalar routine by itself, and the vector is then rebuilt
// from the two results.
void GeometryEngineEvaluator::PostProcess(SymVector& value) {
    SymScalar x = value.x();
    SymScalar y = value.y();
    PostProcess(x);
    PostProcess(y);
    value = SymVector(x, y, false);
}

SymScalar GeometryEngineEvaluator::Distance(SymScalar a, SymScalar b) {
    SCGObject p, q;
    if (!GeometryObject(a, p) || !GeometryObject(b, q) || !DistancePair(p, q)) return Error();
    SymScalar result = m_engine->MeasureDistance(p, q);
    PostProcess(result);
    return result;
}

SCReal GeometryEngineEvaluator::DistanceReal(SymScalar a, SymScalar b) {
    SCGObject p, q;
    if (!GeometryObject(a, p) || !GeometryObject(b, q) || !DistancePair(p, q)) return Indeterminate();
    return m_engine->NumericMeasureDistance(p, q);
}

SymScalar GeometryEngineEvaluator::Slope(SymScalar a, SymScalar b) {
    SCGObject p, q;
    if (!GeometryObject(a, p) || !GeometryObject(b, q) || !IsPoint(p) || !IsPoint(q)) return Error();
    SymScalar result = m_engine->MeasureSlope(p, q);
    PostProcess(result);
    return result;
}

SCReal GeometryEngineEvaluator::SlopeReal(SymScalar a, SymScalar b) {
    SCGObject p, q;
    if (!GeometryObject(a, p) || !GeometryObject(b, q) || !IsPoint(p) || !IsPoint(q)) return Indeterminate();
    // Swapping the points changes the sign of both rise and run, so the slope stays the same. From
    // (1, 1) to (3, 5) the run is (2, 4) and the slope 2.
    return SlopeOf(q->as_point() - p->as_point());
}

SymScalar GeometryEngineEvaluator::Slope(SymScalar a) {
    SCGObject line;
    if (!GeometryObject(a, line) || !IsLineLike(line)) return Error();
    SymScalar result = m_engine->MeasureSlope(line);
    PostProcess(result);
    return result;
}

SCReal GeometryEngineEvaluator::SlopeReal(SymScalar a) {
    SCGObject line;
    if (!GeometryObject(a, line) || !IsLineLike(line)) return Indeterminate();
    // Without this test a segment whose ends coincide would answer with the slope of its carrier
    // line.
    if (SegmentWithoutLength(line.get())) return Indeterminate();
    const s_vector n = line->as_line().normal;
    // This is the opposite sense to LineDirection, which does not matter for a slope because both
    // signs cancel. The normal (2, -1) gives the direction (1, 2) and the slope 2.
    return SlopeOf(s_vector(-n.y, n.x));
}

SymScalar GeometryEngineEvaluator::Direction(SymScalar a, SymScalar b) {
    SCGObject p, q;
    if (!GeometryObject(a, p) || !GeometryObject(b, q) || !IsPoint(p) || !IsPoint(q)) return Error();
    SymScalar result = m_engine->MeasureDirection(p, q);
    PostProcess(result);
    return result;
}

SCReal GeometryEngineEvaluator::DirectionReal(SymScalar a, SymScalar b) {
    SCGObject p, q;
    if (!GeometryObject(a, p) || !GeometryObject(b, q) || !IsPoint(p) || !IsPoint(q)) return Indeterminate();
    // The order of the arguments counts here, unlike for a slope: the run goes from the first
    // point to the second, and swapping them turns the direction by half a turn.
    const s_vector run = q->as_point() - p->as_point();
    // A run of no length has no direction.
    if (!(run * run > SCReal(0))) return Indeterminate();
    return WithinTurn(angle(run));
}

SymScalar GeometryEngineEvaluator::Direction(SymScalar a) {
    SCGObject line;
    if (!GeometryObject(a, line) || !IsLineLike(line)) return Error();
    SymScalar result = m_engine->MeasureDirection(line, false);
    PostProcess(result);
    return result;
}

SCReal GeometryEngineEvaluator::DirectionReal(SymScalar a) {
    SCGObject line;
    if (!GeometryObject(a, line) || !IsLineLike(line)) return Indeterminate();
    if (SegmentWithoutLength(line.get())) return Indeterminate();
    // A segment runs from the first end point of its name to the second, whichever way
    // its carrier line runs.
    if (line->type() == kTypeSegment) {
        auto* segment = As<gsegment>(line.get());
        gpoint* first = segment_named_first(segment);
        gpoint* second = segment_named_second(segment);
        // Reached with a missing end, or with one point serving as both, the segment has no run of
        // its own and the carrier line's direction below is used instead.
        if (first && second && first != second) {
            const s_vector run = second->as_point() - first->as_point();
            if (run * run > SCReal(0)) return WithinTurn(angle(run));
        }
    }
    return WithinTurn(angle(LineDirection(line.get())));
}

SymScalar GeometryEngineEvaluator::Angle(SymScalar a, SymScalar b) {
    SCGObject p, q;
    if (!GeometryObject(a, p) || !GeometryObject(b, q) || !IsLineLike(p) || !IsLineLike(q)) return Error();
    int s1 = 1, s2 = 1;
    ComputeAngleDirections(p, q, s1, s2);
    SymScalar result = m_engine->MeasureAngle(p, q, s1, s2, false);
    PostProcess(result);
    return result;
}

SCReal GeometryEngineEvaluator::AngleReal(SymScalar a, SymScalar b) {
    SCGObject p, q;
    if (!GeometryObject(a, p) || !GeometryObject(b, q) || !IsLineLike(p) || !IsLineLike(q)) return Indeterminate();
    int s1 = 1, s2 = 1;
    ComputeAngleDirections(p, q, s1, s2);
    return m_engine->NumericMeasureAngle(p, q, s1, s2, false);
}

// The second argument is the vertex: the angle at b between the sides towards a and c.
SymScalar GeometryEngineEvaluator::Angle(SymScalar a, SymScalar b, SymScalar c) {
    SCGObject p, q, r;
    if (!GeometryObject(a, p) || !GeometryObject(b, q) || !GeometryObject(c, r) || !IsPoint(p) || !IsPoint(q) ||
        !IsPoint(r))
        return Error();
    SymScalar result = m_engine->MeasureAngle(p, q, r);
    PostProcess(result);
    return result;
}

SCReal GeometryEngineEvaluator::AngleReal(SymScalar a, SymScalar b, SymScalar c) {
    SCGObject p, q, r;
    if (!GeometryObject(a, p) || !GeometryObject(b, q) || !GeometryObject(c, r) || !IsPoint(p) || !IsPoint(q) ||
        !IsPoint(r))
        return Indeterminate();
    // Both sides start at the vertex q. With p = (1, 0), q = (0, 0) and r = (0, 1), dot is 0 and
    // cross is 1, so atan2 gives a quarter turn.
    const s_vector u = p->as_point() - q->as_point();
    const s_vector w = r->as_point() - q->as_point();
    const SCReal dot = u.x * w.x + u.y * w.y;
    // This value is returned only when it is not finite. A side of no length makes the divisor 0,
    // and the test below hands that result on before atan2 could turn two zeros into an angle.
    const SCReal by_cosine = acos(dot * (SCReal(1) / (u.length() * w.length())));
    // A side of no length has no angle. Otherwise the angle is read from its sine and cosine
    // together: the cosine alone of an angle of a millionth is 1 to the digits a number holds.
    if (!by_cosine.IsFinite()) return by_cosine;
    // A crossing within the rounding of its products is of points on one line.
    const SCReal cross = fabs(u.x * w.y - u.y * w.x);
    // The limit grows with the sides, so it works at any scale of the drawing; for two sides of
    // length 1 it is about 8.9e-16.
    const SCReal rounding = SCReal(4 * DBL_EPSILON) * (u.length() * w.length());
    // cross is never negative, so the angle lies between 0 and half a turn and does not tell the
    // order of the sides. With cross set to 0, points on one line give exactly 0 when dot is
    // positive and half a turn when it is negative.
    return atan2(cross <= rounding ? SCReal(0) : cross, dot);
}

SymScalar GeometryEngineEvaluator::Length(SymScalar a) {
    SCGObject object;
    if (GeometryObject(a, object) && (object->type() == kTypeSegment || object->type() == kTypeVector))
        return m_engine->MeasureLength(object);
    // A name that is no segment or vector is read as two point names, so AB has a length even when
    // only the points A and B exist.
    SCGObject p, q;
    if (!SegmentEndPoints(a, p, q)) return Error();
    SymScalar result = m_engine->MeasureDistance(p, q);
    PostProcess(result);
    return result;
}

SCReal GeometryEngineEvaluator::LengthReal(SymScalar a) {
    SCGObject object;
    if (GeometryObject(a, object) && (object->type() == kTypeSegment || object->type() == kTypeVector))
        return m_engine->MeasureLengthNumeric(object);
    SCGObject p, q;
    // The same fallback as in Length, so both forms accept the same names.
    if (!SegmentEndPoints(a, p, q)) return Indeterminate();
    return m_engine->NumericMeasureDistance(p, q);
}

SymScalar GeometryEngineEvaluator::Radius(SymScalar a) {
    SCGObject circle;
    if (!GeometryObject(a, circle) || !IsCircle(circle)) return Error();
    SymScalar result = m_engine->MeasureRadius(circle);
    PostProcess(result);
    return result;
}

SCReal GeometryEngineEvaluator::RadiusReal(SymScalar a) {
    SCGObject circle;
    if (!GeometryObject(a, circle) || !IsCircle(circle)) return Indeterminate();
    return m_engine->NumericMeasureRadius(circle);
}

SymScalar GeometryEngineEvaluator::AreaOfList(SymScalar a) {
    gob_list points;
    if (!AsPointList(a, points)) return Error();
    SymScalar result = m_engine->MeasureArea(points);
    PostProcess(result);
    return result;
}

SCReal GeometryEngineEvaluator::AreaOfListReal(SymScalar a) {
    gob_list points;
    if (!AsPointList(a, points)) return Indeterminate();
    return m_engine->MeasureAreaNumeric(points);
}

// A list that AsPointList refuses gives an error node here and the indeterminate number in
// PerimeterOfListReal.
SymScalar GeometryEngineEvaluator::PerimeterOfList(SymScalar a) {
    gob_list points;
    if (!AsPointList(a, points)) return Error();
    SymScalar result = m_engine->MeasurePerimeter(points);
    PostProcess(result);
    return result;
}

SCReal GeometryEngineEvaluator::PerimeterOfListReal(SymScalar a) {
    gob_list points;
    if (!AsPointList(a, points)) return Indeterminate();
    return m_engine->MeasurePerimeterNumeric(points);
}

SymScalar GeometryEngineEvaluator::Area(SymScalar a) {
    // The list test has to come first: GeometryObject takes only variable leaves and would turn
    // every list into an error.
    if (IsList(a)) return AreaOfList(a);
    SCGObject object;
    if (!GeometryObject(a, object) ||
        !(IsCircle(object) || object->type() == kTypeCentralConic || IsPolygonKind(object)))
        return Error();
    SymScalar result = m_engine->MeasureArea(object);
    PostProcess(result);
    return result;
}

SCReal GeometryEngineEvaluator::AreaReal(SymScalar a) {
    if (IsList(a)) return AreaOfListReal(a);
    SCGObject object;
    if (!GeometryObject(a, object) ||
        !(IsCircle(object) || object->type() == kTypeCentralConic || IsPolygonKind(object)))
        return Indeterminate();
    return m_engine->MeasureAreaNumeric(object);
}

SymScalar GeometryEngineEvaluator::Perimeter(SymScalar a) {
    if (IsList(a)) return PerimeterOfList(a);
    SCGObject object;
    // Narrower than Area: a central conic has an area here but no perimeter.
    if (!GeometryObject(a, object) || !(IsCircle(object) || IsPolygonKind(object))) return Error();
    SymScalar result = m_engine->MeasurePerimeter(object);
    PostProcess(result);
    return result;
}

SCReal GeometryEngineEvaluator::PerimeterReal(SymScalar a) {
    if (IsList(a)) return PerimeterOfListReal(a);
    SCGObject object;
    if (!GeometryObject(a, object) || !(IsCircle(object) || IsPolygonKind(object))) return Indeterminate();
    return m_engine->MeasurePerimeterNumeric(object);
}

SymScalar GeometryEngineEvaluator::Moment(SymScalar points, moment_type kind) {
    MomentCalculator* calculator = Calculator(kind);
    // The kind is judged before the points, so an unknown kind gives 0 even when the list is bad.
    if (!calculator) return SymScalar(0);
    gob_list list;
    if (!AsPointList(points, list)) return Error();
    return m_engine->MeasureMoment(list, calculator);
}

SCReal GeometryEngineEvaluator::MomentReal(SymScalar points, moment_type kind) {
    MomentCalculator* calculator = Calculator(kind);
    if (!calculator) return SCReal(0);
    gob_list list;
    if (!AsPointList(points, list)) return Indeterminate();
    return m_engine->MeasureMomentNumeric(list, calculator);
}

SymVector GeometryEngineEvaluator::Centroid(SymScalar points) {
    gob_list list;
    // The error is a vector of two error nodes, so a caller that reads x or y finds the error in
    // either one.
    if (!AsPointList(points, list)) return ErrorVector();
    return m_engine->MeasureCentroid(list);
}

s_vector GeometryEngineEvaluator::CentroidReal(SymScalar points) {
    gob_list list;
    if (!AsPointList(points, list)) return IndeterminateVector();
    return m_engine->MeasureCentroidNumeric(list);
}

SymVector GeometryEngineEvaluator::Coordinates(SymScalar a) {
    SCGObject point;
    if (!GeometryObject(a, point) || !IsPoint(point)) return ErrorVector();
    SymScalar x, y;
    m_engine->MeasureCoordinates(point, x, y);
    PostProcess(x);
    PostProcess(y);
    return SymVector(x, y, false);
}

s_vector GeometryEngineEvaluator::CoordinatesReal(SymScalar a) {
    SCGObject point;
    if (!GeometryObject(a, point) || !IsPoint(point)) return IndeterminateVector();
    return point->as_vector();
}

SymVector GeometryEngineEvaluator::Coefficients(SymScalar a) {
    SCGObject object;
    // Takes vectors and segments but no points, the reverse of Coordinates, though both ask the
    // engine through MeasureCoordinates.
    if (!GeometryObject(a, object) || !(object->type() == kTypeVector || object->type() == kTypeSegment))
        return ErrorVector();
    SymScalar x, y;
    m_engine->MeasureCoordinates(object, x, y);
    PostProcess(x);
    PostProcess(y);
    return SymVector(x, y, false);
}

s_vector GeometryEngineEvaluator::CoefficientsReal(SymScalar a) {
    SCGObject object;
    if (!GeometryObject(a, object) || !(object->type() == kTypeVector || object->type() == kTypeSegment))
        return IndeterminateVector();
    return object->as_vector();
}

SymScalar GeometryEngineEvaluator::ImplicitEquation(SymScalar designation) {
    SCGObject object;
    // A point has no curve equation and is refused here; other kinds are left to the engine, whose
    // false answer also becomes an error node.
    if (!GeometryObject(designation, object) || IsPoint(object)) return Error();
    SymScalar equation;
    // m_symbolic, set through EvaluateSymbolic, decides between exact and numeric coefficients.
    if (!m_engine->ImplicitCurveEquation(object, equation, 0, m_symbolic)) return Error();
    PostProcess(equation);
    // An answer that already contains an equality is returned as it is, since wrapping it again
    // would nest one equation in another. A bare expression such as X^2 + Y^2 - 1 becomes X^2 +
    // Y^2 - 1 = 0.
    if (equation.GetRValue() && equation.Contains(rv_equal)) return equation;
    return SymScalar(new EqualRValue(equation, SymScalar(0), false, true));
}

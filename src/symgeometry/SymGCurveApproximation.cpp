/*
 * Turns a stretch of a point chain along a curve into symbolic length and signed area, and keeps
 * the chain's points and segments in step with its count. Point indices become positions in terms
 * of the count, positions become curve parameters, and the chord terms are summed; an arc is
 * integrated or computed in closed form instead. Resizing compares the count with the index range
 * in use, and the last segment exists only while the count is a plain number. Polygon sides at the
 * end ask the chain for their terms only where a straight chord does not describe them.
 */
#include "symgeometry/SymGCurveApproximation.h"

#include <cmath>

#include "algebra/RValueIntegral.h"
#include "algebra/RValueUnevaluatedSum.h"
#include "base/Downcast.h"
#include "geometry/edge.h"
#include "geometry/edgeCurve.h"
#include "symgeometry/SymConstructCurveApproximation.h"
#include "symgeometry/SymGCurve.h"
#include "symgeometry/SymGNgon.h"
#include "symgeometry/SymGPolarFunction.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

// An object without a symbolic part counts as the origin, so the area terms below can always be
// built.
SymPoint SymbolicPoint(gobject* g) {
    SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(g);
    return part ? part->AsPoint() : SymPoint(SymScalar(0), SymScalar(0));
}

// The copy is refreshed before it is read, so the result reflects the current values behind the
// expression.
double ValueOf(SymScalar s) {
    s.RefreshRealValue();
    return s.RealValue().AsDouble();
}

// Types for which PointLocation tries the curve interface first; other types go straight to the
// basic symbolic part.
bool IsCurveKind(int type) { return type == 3 || type == 4 || type == 19 || type == 20 || (type >= 23 && type <= 28); }

SymScalar Sum(SymScalar const& term, SymScalar const& index, SymScalar const& lower, SymScalar const& upper) {
    return SymScalar(new UnevaluatedSumRValue(term, index, lower, upper));
}

bool DegreeModeOf(gobject* curve) {
    auto* polar = dynamic_cast<SymGPolarFunction*>(curve);
    return polar && polar->DegreeMode();
}

} // namespace

SymScalar SegmentAreaContribution::Evaluate(SymPoint& a, SymPoint& b) { return SymStraightAreaTerm(a, b); }

SymScalar SegmentPerimeterContribution::Evaluate(SymPoint& a, SymPoint& b) { return distance(a, b); }

SymGCurveApproximation::SymGCurveApproximation(SymGeometryConstructor* constructor, gobject* curve, SymScalar const& c,
                                               bool closed, bool is_arc)
    : gcurve_approximation(curve, 3, closed, is_arc), SymGeomObj(constructor), count(c) {
    // The real value is refreshed first because the starting point count is read from it: a count
    // of 7.9 starts the chain with 7 points.
    count.RefreshRealValue();
    double v = count.RealValue().AsDouble();
    set_point_count(std::isfinite(v) && std::fabs(v) < SymGNgon::kMaxCount ? int(std::floor(v)) : SymGNgon::kMaxCount);
}

SymGeomModel* SymGCurveApproximation::Model() const { return m_constructor ? m_constructor->m_model : nullptr; }

bool SymGCurveApproximation::CountIsNumeric() const { return count.GetRValue() && count.GetRValue()->IsNumeric(); }

void SymGCurveApproximation::SetCountRealValue(SCReal const& x) {
    double v = x.AsDouble();
    int n = 3;
    if (std::isfinite(v)) n = int(std::max(3.0, std::min(std::floor(v), double(SymGNgon::kMaxCount))));
    count.SetRealValue(SCReal(n));
    set_point_count(n);
}

// Index -1 names the end point of an open chain, so with highest_index 4 an open chain accepts -1
// to 4 and a closed one 0 to 4. Points created earlier but now above highest_index are out of
// range.
bool SymGCurveApproximation::IndexInRange(int i) { return i <= highest_index && i >= (closed() ? 0 : -1); }

// With a symbolic count, the stretch from the highest placed point to the chain's end stands for
// an unknown number of chords. It is recognised in both directions; with a numeric count no
// stretch is of this kind.
bool SymGCurveApproximation::IsIndeterminateSegment(int a, int b) {
    if (CountIsNumeric()) return false;
    const int e = closed() ? 0 : -1;
    return (a == highest_index && b == e) || (a == e && b == highest_index);
}

// An arc ignores the two indices and gives its whole length; they matter only for a chain of
// chords.
SCReal SymGCurveApproximation::arclength() {
    SymScalar v = PerimeterContribution(0, 1);
    v.RefreshRealValue();
    return v.RealValue();
}

// Maps a point index to its position in steps from start. With a count of 10, index -1 becomes 10
// in an open chain, whose end lies one step after point 9, but 9 in a closed chain, where position
// 10 is point 0 again.
SymScalar SymGCurveApproximation::sym_rectify_index(int i) const {
    if (i >= 0) return SymScalar(i);
    if (closed()) return count + SymScalar(i);
    return (count + SymScalar(i)) + SymScalar(1);
}

SymPoint SymGCurveApproximation::PointLocation(SymScalar const& t) const {
    SymScalar p = is_arc() ? t : start + t * step;
    gobject* source = curve();
    if (!source) return SymPoint(SymScalar(0), SymScalar(0));
    // A listed type that has no curve interface still falls through to the basic part, and only
    // when both are lacking is the origin returned.
    if (IsCurveKind(source->type()))
        if (SymGCurve* c = SymGeomModel::AsSymGCurve(source)) return c->SymEvaluate(p);
    if (SymBasicGeomObj* b = SymGeomModel::AsSymBasicGeomObj(source)) return b->SymEvaluate(p);
    return SymPoint(SymScalar(0), SymScalar(0));
}

// One pass over the tied points keeps the smallest and largest index seen. The outputs may have
// been written even when the result is false, so use them only on true.
bool SymGCurveApproximation::IndeterminateSegment(gpoint*& low, gpoint*& high) {
    if (CountIsNumeric() || !adjacent_list()) return false;
    bool seen = false;
    int lo = 0, hi = 0;
    gob_list_iterator it(*adjacent_list());
    while (gobject* g = it.next()) {
        if (g->type() != kTypeCurveApproximationPoint) continue;
        auto* e = As<gcurve_approximation_point>(g);
        auto* p = dynamic_cast<gpoint*>(e->first());
        const int k = e->point_index();
        if (!seen) {
            low = high = p;
            lo = hi = k;
            seen = true;
            continue;
        }
        if (k < lo) {
            lo = k;
            low = p;
        }
        if (k > hi) {
            hi = k;
            high = p;
        }
    }
    // Index 0 does not count as having a sign: indices -1, 0 and 4 give -1 * 4 < 0 and succeed,
    // while 0 to 4 give a product of 0 and fail.
    return seen && lo * hi < 0;
}

SymScalar SymGCurveApproximation::PerimeterContribution(int i, int j) {
    if (is_arc()) return ArcPerimeterContribution(i, j);
    SegmentPerimeterContribution f;
    return SegmentContribution(&f, i, j);
}

// Unlike the perimeter, the area of an arc needs the end points themselves, since the circle and
// polar formulas join them to a centre. A chain of chords needs only the indices.
SymScalar SymGCurveApproximation::AreaContribution(gpoint* p, gpoint* q, int i, int j) {
    if (is_arc()) return ArcAreaContribution(p, q, i, j);
    SegmentAreaContribution f;
    return SegmentContribution(&f, i, j);
}

// Writes one chord as a function of t, from position t to t + 1, and sums it over the positions
// between i and j. The sums stay unevaluated because their bounds may contain the symbolic count.
// Equal indices give zero.
SymScalar SymGCurveApproximation::SegmentContribution(SegmentFunction* f, int i, int j) {
    if (i == j) return SymScalar(0);
    // The indeterminate side of a closed chain runs from the highest point
    // around to point 0: the segments highest .. count - 1.
    if (closed() && !CountIsNumeric() && (i == 0 || j == 0) && std::max(i, j) == highest_index && highest_index > 0) {
        // With highest_index 4 and count n this sums t = 4 to n - 1. The last chord ends at
        // position n, which stands for point 0.
        SymScalar t = Model() ? Model()->CreateParameter(SCReal(0)) : SymScalar(CEString("t"), SCReal(0), false);
        SymPoint a = PointLocation(t), b = PointLocation(t + SymScalar(1));
        SymScalar around = Sum(f->Evaluate(a, b), t, SymScalar(highest_index), count - SymScalar(1));
        // Walked from point 0 to the highest point it runs the other way.
        if (i == 0 && f->IsAntiSymmetric()) return -around;
        return around;
    }
    // Swapping makes i < j for everything below. Area changes sign with direction, while length
    // does not.
    if (i > j) {
        SymScalar v = SegmentContribution(f, j, i);
        return f->IsAntiSymmetric() ? -v : v;
    }
    SymScalar t = Model() ? Model()->CreateParameter(SCReal(0)) : SymScalar(CEString("t"), SCReal(0), false);
    SymPoint a = PointLocation(t), b = PointLocation(t + SymScalar(1));
    SymScalar term = f->Evaluate(a, b);
    SymScalar u = sym_rectify_index(i), w = sym_rectify_index(j);
    // With indices of the same sign the chords lie directly between the two positions: 2 and 5 sum
    // t = 2, 3, 4, and in an open chain -3 and -1 sum t = count - 2 and count - 1.
    if ((i >= 0 && j >= 0) || (i < 0 && j < 0)) return Sum(term, t, u, w - SymScalar(1));
    // Here i is negative and j is not, so j comes first along the chain. The whole chain is taken,
    // then the parts before j and after i are removed. For i = -1 and j = 4 in an open chain of
    // count 10, t = 0 to 9 less t = 0 to 3 leaves 4 to 9.
    SymScalar result = Sum(term, t, SymScalar(0), count - SymScalar(1));
    if (j != 0) result = result - Sum(term, t, SymScalar(0), w - SymScalar(1));
    // In an open chain index -1 already sits at position count, so there is no tail behind it to
    // remove.
    if (i != -1) result = result - Sum(term, t, u, count - SymScalar(1));
    // What remains runs from j to i, against the requested direction, so an area takes the
    // opposite sign.
    return f->IsAntiSymmetric() ? -result : result;
}

void SymGCurveApproximation::ArcEnds(SymScalar& t0, SymScalar& t1, bool wrap) const {
    t0 = start;
    t1 = end_given ? end : start + step;
    // The comparison uses current numeric values, but the turn is added to the expression. Ends
    // valued 5 and 1 give an upper end of 1 + 2 pi, about 7.28, so the arc runs forward through
    // the zero angle. At most one turn is added.
    if (wrap && ValueOf(t1) < ValueOf(t0)) t1 = t1 + SymScalar(2) * SymPi();
}

SymScalar SymGCurveApproximation::CircularArcPerimeterContribution() {
    SymScalar t0, t1;
    ArcEnds(t0, t1, true);
    SymBasicGeomObj* circle = SymGeomModel::AsSymBasicGeomObj(curve());
    SymScalar r = circle ? circle->AsCircle().radius : SymScalar(0);
    // The parameters are angles in radians, so a quarter turn from 0 to pi / 2 at radius 2 gives
    // pi.
    return (t1 - t0) * r;
}

SymScalar SymGCurveApproximation::CircularArcAreaContribution(gpoint* p, gpoint* q) {
    SymScalar t0, t1;
    ArcEnds(t0, t1, true);
    SymBasicGeomObj* circle = SymGeomModel::AsSymBasicGeomObj(curve());
    if (!circle) return SymScalar(0);
    SymCircle c = circle->AsCircle();
    SymScalar r = c.radius;
    SymPoint centre(c.center);
    // The sector is the loop along the arc and back through the centre; the straight terms p to
    // centre and centre to q take its two radii out again, leaving the arc's own term. An
    // increasing angle counts as negative: from 0 to pi / 2 at radius 2 the sector part is -pi.
    return ((t0 - t1) * r) * r / SymScalar(2) + SymStraightAreaTerm(SymbolicPoint(p), centre) +
           SymStraightAreaTerm(centre, SymbolicPoint(q));
}

// On false the outputs are left unset, so callers must return before using them.
bool SymGCurveApproximation::PolarRadius(SymScalar& u, SymScalar& rho, SymScalar& unit) const {
    auto* polar = dynamic_cast<SymGPolarFunction*>(curve());
    if (!polar) return false;
    u = Model() ? Model()->CreateDummyIntegrand(SCReal(0)) : SymScalar(CEString("u"), SCReal(0), false);
    SymScalar theta = polar->T();
    SymScalar r = polar->Radius();
    // The radius is rewritten from the curve's own variable to u, so the integration variable
    // stays distinct from the one the curve is defined with.
    rho = r.EvaluateAt(theta, u, false);
    unit = polar->DegreeMode() ? SymPi() / SymScalar(180) : SymScalar(1);
    return true;
}

SymScalar SymGCurveApproximation::PolarFunctionArcPerimeterContribution() {
    SymScalar t0, t1, u, rho, unit;
    // No turn is added here: a polar curve need not repeat after 2 pi, and its parameter may be in
    // degrees.
    ArcEnds(t0, t1, false);
    if (!PolarRadius(u, rho, unit)) return SymScalar(0);
    // In degrees the angle term of the line element carries the unit's square.
    SymScalar angular = pow(rho, SymScalar(2));
    // A step du in degrees is an angle of unit * du, so rho * unit * du is the sideways part of
    // the line element. The derivative of rho is already taken by u and needs no factor. A
    // constant radius 2 from 0 to 90 degrees gives 2 * (pi / 180) * 90 = pi.
    if (DegreeModeOf(curve())) angular = angular * pow(unit, SymScalar(2));
    SymScalar integrand = sqrt(angular + pow(rho.DerivativeTop(u), SymScalar(2)));
    return SymScalar(new IntegralRValue(integrand, u, t0, t1));
}

SymScalar SymGCurveApproximation::PolarFunctionArcAreaContribution(gpoint* p, gpoint* q) {
    SymScalar t0, t1, u, rho, unit;
    ArcEnds(t0, t1, false);
    if (!PolarRadius(u, rho, unit)) return SymScalar(0);
    SymScalar half_square = (rho * rho) / SymScalar(2);
    // The sector element is half the squared radius times one angle step, so the unit enters once,
    // not squared. Radius 2 over 90 degrees gives 2 * (pi / 180) * 90 = pi before the sign.
    if (DegreeModeOf(curve())) half_square = half_square * unit;
    SymPoint origin(SymScalar(0), SymScalar(0));
    // Same closing as for the circle, with the origin as the pole: the negative sector plus the
    // straight terms through it.
    return -SymScalar(new IntegralRValue(half_square, u, t0, t1)) + SymStraightAreaTerm(SymbolicPoint(p), origin) +
           SymStraightAreaTerm(origin, SymbolicPoint(q));
}

// The indices are unused because an arc is one piece between its own ends. Circles have a closed
// form and polar functions their own line element; any other curve integrates its speed over the
// parameter.
SymScalar SymGCurveApproximation::ArcPerimeterContribution(int, int) {
    if (curve() && curve()->type() == kTypeCircle) return CircularArcPerimeterContribution();
    if (curve() && curve()->type() == kTypePolarFunction) return PolarFunctionArcPerimeterContribution();
    SymScalar t0, t1;
    ArcEnds(t0, t1, false);
    SymScalar u = Model() ? Model()->CreateDummyIntegrand(SCReal(0)) : SymScalar(CEString("u"), SCReal(0), false);
    SymPoint P = PointLocation(u);
    SymScalar x = P.x(), y = P.y();
    SymScalar integrand = sqrt(pow(x.DerivativeTop(u), SymScalar(2)) + pow(y.DerivativeTop(u), SymScalar(2)));
    return SymScalar(new IntegralRValue(integrand, u, t0, t1));
}

SymScalar SymGCurveApproximation::ArcAreaContribution(gpoint* p, gpoint* q, int i, int j) {
    // Points and indices are swapped together, so the second call always has i <= j and the
    // recursion ends after one step. The arc's parameters have a fixed direction, so reversal can
    // only show in the sign.
    if (j < i) return -ArcAreaContribution(q, p, j, i);
    if (curve() && curve()->type() == kTypeCircle) return CircularArcAreaContribution(p, q);
    if (curve() && curve()->type() == kTypePolarFunction) return PolarFunctionArcAreaContribution(p, q);
    SymScalar t0, t1;
    ArcEnds(t0, t1, false);
    SymScalar u = Model() ? Model()->CreateDummyIntegrand(SCReal(0)) : SymScalar(CEString("u"), SCReal(0), false);
    SymPoint P = PointLocation(u);
    SymScalar x = P.x(), y = P.y();
    // The integral of y dx along the curve is already the term from one end to the other, so p and
    // q are not needed in this case.
    return SymScalar(new IntegralRValue(y * x.DerivativeTop(u), u, t0, t1));
}

// ---- construction choice ---------------------------------------------------------------------------------

bool SymGCurveApproximation::match_construction(construction*& step, bool make) {
    edge* e[4];
    // The matchers below rely on the position of each edge in this array, so the kind order
    // matters.
    SymFirstUneliminatedEdges(this, e, 4);
    switch (graph_degree()) {
    case 2: return sym_match_ca2(e, step, make);
    case 3: return sym_match_ca3(e, step, make);
    case 4: return sym_match_ca4(e, step, make);
    case 5: return sym_match_ca5(e, step, make);
    default: return false;
    }
}

// Places the chain from its curve alone. Here and in the other matchers, make = false only tests
// for a match and leaves step untouched.
bool SymGCurveApproximation::sym_match_ca2(edge* const* e, construction*& step, bool make) {
    if (code_of(e[0]) != kCeDependency) return false;
    if (make) step = new SymConstructCurveApproximation(m_constructor, this);
    return true;
}

bool SymGCurveApproximation::sym_match_ca3(edge* const* e, construction*& step, bool make) {
    // A count edge raises the degree but supplies no point, so the case is handed to the matcher
    // one degree lower.
    if (code_of(e[1]) == kCeCount) return sym_match_ca2(e, step, make);
    if (code_of(e[0]) != kCeDependency || code_of(e[1]) != kCeCurveApproximationPoint) return false;
    if (make) step = new SymConstructCurveApproximationP(m_constructor, this, e[1]);
    return true;
}

bool SymGCurveApproximation::sym_match_ca4(edge* const* e, construction*& step, bool make) {
    // With the edges dependency, point, count this passes to the degree 3 matcher, which finds the
    // point in e[1] and places the chain from it. With the count in e[1] it goes on down to the
    // curve alone.
    if (code_of(e[1]) == kCeCount || code_of(e[2]) == kCeCount) return sym_match_ca3(e, step, make);
    // A closed chain is never placed from two points.
    if (code_of(e[0]) != kCeDependency || code_of(e[1]) != kCeCurveApproximationPoint ||
        code_of(e[2]) != kCeCurveApproximationPoint || closed())
        return false;
    if (make) step = new SymConstructCurveApproximationPP(m_constructor, this, e[1], e[2]);
    return true;
}

bool SymGCurveApproximation::sym_match_ca5(edge* const* e, construction*& step, bool make) {
    // The count must be the fourth edge here, which leaves e[1] and e[2] for the two points the
    // degree 4 matcher looks for.
    if (code_of(e[3]) != kCeCount) return false;
    return sym_match_ca4(e, step, make);
}

// ---- count-driven geometry ------------------------------------------------------------------------------

bool SymGCurveApproximation::PerhapsNeedsGeometryAddedOrRemoved() const {
    // The second test is true on a mismatch: a numeric count whose last segment is absent, or a
    // symbolic count whose last segment is still there.
    return highest_index + 1 != point_count() || closing_segment_absent == CountIsNumeric();
}

// Compares b, the number of points in range, with n, the number wanted. RemoveLastSegment finds
// the segment through highest_index, so each branch calls it before moving that index, and
// AddLastSegment comes after the range is final.
void SymGCurveApproximation::PerhapsAddOrRemoveGeometry(GeometryEngine* engine) {
    const int b = highest_index + 1;
    const int n = point_count();
    const bool numeric = CountIsNumeric();
    if (b == n) {
        if (numeric && closing_segment_absent) {
            AddLastSegment(engine);
            closing_segment_absent = false;
        } else if (!numeric && !closing_segment_absent) {
            RemoveLastSegment(engine);
            closing_segment_absent = true;
        }
    } else if (n > b) {
        if (!closing_segment_absent) RemoveLastSegment(engine);
        // Points left over from an earlier shrink are taken back by moving the index alone: with
        // points created up to 9, a range up to 4 and n = 8, highest_index just becomes 7.
        if (highest_created_index < n - 1) AddGeometry(engine, n - 1);
        else highest_index = n - 1;
        if (numeric) AddLastSegment(engine);
        closing_segment_absent = !numeric;
    } else if (numeric) {
        // The last segment joins the old highest point, which goes with the range.
        if (!closing_segment_absent) RemoveLastSegment(engine);
        // The new limit must be set first, as RemoveGeometryOutOfRange deletes what lies above it.
        highest_index = n - 1;
        RemoveGeometryOutOfRange(engine);
        AddLastSegment(engine);
        closing_segment_absent = false;
    } else {
        if (!closing_segment_absent) RemoveLastSegment(engine);
        // With a symbolic count a shrink deletes no points. They stay created but out of range,
        // and highest_created_index keeps its value so that a later growth can use them again.
        highest_index = n - 1;
        closing_segment_absent = true;
    }
    ComputeIndeterminateSegment();
}

void SymGCurveApproximation::AddGeometry(GeometryEngine* engine, int last) {
    // Starts after the highest point ever created, not after the range, so existing points are not
    // made twice: created up to 4 and last 7 asks for 5, 6 and 7.
    SymCurveApproximationAddPointsAndSegments(engine, this, highest_created_index + 1, last);
}

void SymGCurveApproximation::AddLastSegment(GeometryEngine* engine) {
    SymCurveApproximationAddLastSegment(engine, this);
}

void SymGCurveApproximation::RemoveLastSegment(GeometryEngine* engine) {
    gpoint* high = GetPoint(highest_index);
    gpoint* end = GetPoint(closed() ? 0 : -1);
    // If either end is gone there is no segment to look up, and the call does nothing.
    if (!high || !end) return;
    if (gsegment* side = high->common_endpoint_of_segment(end)) SymEngineRemoveObject(engine, side);
}

void SymGCurveApproximation::RemoveGeometryOutOfRange(GeometryEngine* engine) {
    // The points are collected before the engine removes anything, so the walk over the adjacency
    // list is finished by then.
    std::vector<gpoint*> points = GetPoints();
    std::vector<gobject*> doomed;
    for (int i = highest_index + 1; i <= highest_created_index; ++i)
        if (size_t(i) < points.size() && points[size_t(i)]) doomed.push_back(points[size_t(i)]);
    // The created range shrinks only when the engine reports success; otherwise the points still
    // count as created. The loop above stops at highest_created_index, so the end point of an open
    // chain, stored one entry later, is spared.
    if (SymEngineRemoveObjects(engine, doomed)) highest_created_index = highest_index;
}

// Index -1 finds the end point of an open chain. The result is null when no tied point carries the
// index.
gpoint* SymGCurveApproximation::GetPoint(int index) {
    if (!adjacent_list()) return nullptr;
    gob_list_iterator it(*adjacent_list());
    while (gobject* g = it.next())
        if (g->type() == kTypeCurveApproximationPoint && As<gcurve_approximation_point>(g)->point_index() == index)
            return dynamic_cast<gpoint*>(As<edge>(g)->first());
    return nullptr;
}

std::vector<gpoint*> SymGCurveApproximation::GetPoints() {
    // With points created up to 4, a closed chain gets entries 0 to 4 and an open one a sixth
    // entry for its end point. Entries without a tied point stay null, so callers must check each
    // one.
    const int entries = highest_created_index + (closed() ? 1 : 2);
    std::vector<gpoint*> points(size_t(entries > 0 ? entries : 0), nullptr);
    if (!adjacent_list() || points.empty()) return points;
    gob_list_iterator it(*adjacent_list());
    while (gobject* g = it.next()) {
        if (g->type() != kTypeCurveApproximationPoint) continue;
        const int k = As<gcurve_approximation_point>(g)->point_index();
        auto* p = dynamic_cast<gpoint*>(As<edge>(g)->first());
        if (k >= 0 && k <= highest_created_index) points[size_t(k)] = p;
        else if (k == -1 && !closed()) points.back() = p;
    }
    return points;
}

// The walk takes a plain callback and an untyped pointer, so the visitor passes itself along and
// the callback casts it back to this same class.
void SymGCurveApproximationDependentGeometryVisitor::VisitCurveApproximation(SymGCurveApproximation* a) {
    SymVisitChain(
        a->GetPoints(),
        [](gobject* g, void* self) { static_cast<SymGCurveApproximationDependentGeometryVisitor*>(self)->Visit(g); },
        this);
}

void SymGCurveApproximation_mark_tentative_deletions_visitor::Visit(gobject* object) {
    // The flag is only ever raised, so it tells whether at least one object in the walk reported a
    // change.
    if (SymMarkForDeletion(object)) changed = true;
}

void SymGCurveApproximation_unmark_used_tentative_deletions_visitor::Visit(gobject* object) {
    object->set_state_bit(gobject::kBitTentativelyMarked, false);
}

// The mark spreads to the dependent points and segments only when the chain itself is marked, and
// the result tells whether that changed anything.
bool SymGCurveApproximation::mark_tentative_deletions() {
    if (!marked_for_deletion()) return false;
    SymGCurveApproximation_mark_tentative_deletions_visitor visitor;
    visitor.VisitCurveApproximation(this);
    return visitor.changed;
}

void SymGCurveApproximation::unmark_used_tentative_deletions() {
    // The base step runs first, and the mark is read only afterwards. A chain still marked then
    // leaves the tentative marks of its geometry in place.
    gcurve_approximation::unmark_used_tentative_deletions();
    if (marked_for_deletion()) return;
    SymGCurveApproximation_unmark_used_tentative_deletions_visitor visitor;
    visitor.VisitCurveApproximation(this);
}

// ---- the approximation side of a curvilinear polygon ----------------------------------------------------

namespace {

int PointIndexOf(gpoint* p, SymGCurveApproximation* a) {
    edge* e = p && a ? p->get_connecting_edge(a) : nullptr;
    if (!e || e->type() != kTypeCurveApproximationPoint) return 0;
    return As<gcurve_approximation_point>(e)->point_index();
}

} // namespace

SymGCurveApproximationPolygonSegment::SymGCurveApproximationPolygonSegment(SymGeometryConstructor* constructor,
                                                                           gpoint* first, gpoint* second,
                                                                           SymGCurveApproximation* approximation,
                                                                           int i1, int i2)
    : SymGPolygonSegment(constructor, first, second),
      m_approximation(approximation),
      first_index(i1),
      second_index(i2) {}

SymGCurveApproximationPolygonSegment::SymGCurveApproximationPolygonSegment(SymGeometryConstructor* constructor,
                                                                           gpoint* first, gpoint* second,
                                                                           SymGCurveApproximation* approximation)
    : SymGCurveApproximationPolygonSegment(constructor, first, second, approximation,
                                           PointIndexOf(first, approximation), PointIndexOf(second, approximation)) {}

SymGCurveApproximation* SymGCurveApproximationPolygonSegment::approximation() const {
    return dynamic_cast<SymGCurveApproximation*>(m_approximation.get());
}

// An inner side of a chain is an ordinary chord, which the straight polygon side already handles.
// True also guarantees that approximation() is not null, which the two contribution methods rely
// on.
bool SymGCurveApproximationPolygonSegment::FollowsApproximation() {
    SymGCurveApproximation* a = approximation();
    return a && (a->IsIndeterminateSegment(first_index, second_index) || a->is_arc());
}

bool SymGCurveApproximationPolygonSegment::perhaps_mark_for_deletion() {
    bool marked = gpolygon_segment::perhaps_mark_for_deletion();
    // A side cannot outlive the chain it follows. The base rule is applied first, and true is
    // returned here only when this step newly sets the mark.
    if (!marked_for_deletion() && m_approximation && m_approximation->marked_for_deletion()) {
        set_state_bit(kBitMarkedForDeletion, true);
        return true;
    }
    return marked;
}

gobject* SymGCurveApproximationPolygonSegment::add_transformed_object(constraint_engine* engine, gtransform* t,
                                                                      TransformedObjectCreationHandler* handler) {
    return StraightImage(engine, t, handler);
}

SymScalar SymGCurveApproximationPolygonSegment::PerimeterContribution() {
    if (FollowsApproximation()) return approximation()->PerimeterContribution(first_index, second_index);
    return SymGPolygonSegment::PerimeterContribution();
}

SymScalar SymGCurveApproximationPolygonSegment::AreaContribution() {
    if (FollowsApproximation()) return approximation()->AreaContribution(point1(), point2(), first_index, second_index);
    return SymGPolygonSegment::AreaContribution();
}

// The number is read from the symbolic term, so the measured and the symbolic area share one
// choice between chord and chain.
SCReal SymGCurveApproximationPolygonSegment::area_contribution() {
    SymScalar v = AreaContribution();
    v.RefreshRealValue();
    return v.RealValue();
}

SCReal SymGCurveApproximationPolygonSegment::perimeter_contribution() {
    SymScalar v = PerimeterContribution();
    v.RefreshRealValue();
    return v.RealValue();
}

void SymGCurveApproximationPolygonSegment::change_direction() {
    gpolygon_segment::change_direction();
    // The indices must turn with the end points, because the area term takes its sign from their
    // order: a side from 4 to -1 becomes one from -1 to 4.
    std::swap(first_index, second_index);
}

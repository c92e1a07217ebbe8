/*
 * Computes symbolic area and perimeter for polygons, evaluates their corners at a given value of a
 * variable, and builds their images under transforms. SymGPolygon works from its list of corners
 * and looks up, for each neighbouring pair, whether a curve approximation joins them.
 * SymGCurvilinearPolygon works from a list of side objects, which give their own contributions and
 * can be swapped between straight and curved. In both, area is a sum of signed terms made positive
 * at the end, so corners and sides have to follow one another around the outline.
 */
#include "symgeometry/SymGPolygon.h"

#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "geometry/edgeCurve.h"
#include "geometry/gcurve_approximation.h"
#include "geometry/gngon.h"
#include "symgeometry/SymGCurveApproximation.h"
#include "symgeometry/SymGNgon.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

// An object without a symbolic part counts as the origin, so callers get a usable point rather
// than a failure.
SymPoint SymbolicPoint(gobject* g) {
    SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(g);
    return part ? part->AsPoint() : SymPoint(SymScalar(0), SymScalar(0));
}

SymGeomModel* ModelOf(SymGeometryConstructor* constructor) { return constructor ? constructor->m_model : nullptr; }

// The length of the side from a to b: a distance the model knows, else the coordinate distance.
SymScalar SideLength(SymGeometryConstructor* constructor, gobject* a, gobject* b) {
    SymScalar known;
    if (SymGeomModel* model = ModelOf(constructor))
        if (model->FindDistance(a, b, known)) return known;
    return distance(SymbolicPoint(a), SymbolicPoint(b));
}

// The sign of an area sum only tells which way round the corners run, so -6 becomes 6. The choice
// is made at the current real value, which is refreshed first, but it is the whole expression that
// is negated: at other values of its variables the result can still be negative.
SymScalar Positive(SymScalar sum) {
    sum.RefreshRealValue();
    if (sum.RealValue().AsDouble() < 0) return -sum;
    return sum;
}

// Each corner with variable = value, appended until one is not finite.
bool AppendCorner(gobject* corner, SymScalar const& variable, SCReal value, std::vector<s_point>& out) {
    SymPoint p = SymbolicPoint(corner);
    SymScalar x = p.x(), y = p.y();
    SCReal vx = x.EvaluateAtReal(variable, value);
    SCReal vy = y.EvaluateAtReal(variable, value);
    if (!vx.IsFinite() || !vy.IsFinite()) return false;
    out.push_back(s_point(vx, vy));
    return true;
}

} // namespace

// The signed area between the side and the x axis. For the corners (0, 0), (4, 0), (0, 3) the
// terms are 0, (0 - 4) * (3 + 0) / 2 = -6 and 0, so a counterclockwise outline sums to a negative
// number. Swapping a and b flips the sign.
SymScalar SymStraightAreaTerm(SymPoint const& a, SymPoint const& b) {
    return (b.x() - a.x()) * (b.y() + a.y()) / SymScalar(2);
}

// Visits the points first, then the sides between neighbours, then the side that closes the chain.
// Null points are skipped together with the sides at them. With two points the closing pair is the
// pair already done, so visit has to accept the same side twice.
void SymVisitChain(std::vector<gpoint*> const& v, void (*visit)(gobject*, void*), void* data) {
    for (gpoint* p : v)
        if (p) visit(p, data);
    for (size_t i = 0; i + 1 < v.size(); ++i)
        if (v[i] && v[i + 1])
            if (gsegment* side = v[i]->common_endpoint_of_segment(v[i + 1])) visit(side, data);
    if (v.size() > 1 && v.front() && v.back())
        if (gsegment* side = v.front()->common_endpoint_of_segment(v.back())) visit(side, data);
}

// True only for the call that sets the mark, so a caller that meets an object by several routes
// can act on it once.
bool SymMarkForDeletion(gobject* object) {
    if (object->marked_for_deletion()) return false;
    object->set_state_bit(gobject::kBitMarkedForDeletion, true);
    return true;
}

// ---- SymGPolygonSegment -----------------------------------------------------------------------------------

SymGPolygonSegment::SymGPolygonSegment(SymGeometryConstructor* constructor, gpoint* first, gpoint* second)
    : gpolygon_segment(first, second), SymGeomObj(constructor) {}

// Takes the chord between the two points, whatever curve may join them.
SymScalar SymGPolygonSegment::StraightAreaContribution(gobject* a, gobject* b) {
    return SymStraightAreaTerm(SymbolicPoint(a), SymbolicPoint(b));
}

SymScalar SymGPolygonSegment::AreaContribution() { return StraightAreaContribution(point1(), point2()); }

SymScalar SymGPolygonSegment::PerimeterContribution() { return SideLength(m_constructor, point1(), point2()); }

gobject* SymGPolygonSegment::StraightImage(constraint_engine* engine, gtransform* t,
                                           TransformedObjectCreationHandler* handler) {
    // An image made earlier is reused, so neighbouring shapes that share this side share its image
    // as well.
    if (gobject* known = engine->find_transformed_object(t, this)) return known;
    gobject* a = engine->create_or_get_transformed_object(t, point1(), handler, true);
    gobject* b = engine->create_or_get_transformed_object(t, point2(), handler, true);
    auto* pa = dynamic_cast<gpoint*>(a);
    auto* pb = dynamic_cast<gpoint*>(b);
    // A segment needs two points as ends; where either image is missing or of another kind there
    // is no image of the side.
    if (!pa || !pb) return nullptr;
    // The new segment is returned without being added to the engine here; the caller puts it where
    // it belongs.
    auto* image = new SymGPolygonSegment(m_constructor, pa, pb);
    image->copy_properties(this);
    return image;
}

gobject* SymGPolygonSegment::add_transformed_object(constraint_engine* engine, gtransform* t,
                                                    TransformedObjectCreationHandler* handler) {
    return StraightImage(engine, t, handler);
}

// ---- SymGPolygon ------------------------------------------------------------------------------------------

std::vector<SymGPoint*> SymGPolygon::Corners() {
    // Keeps the order of the list. A point that is no SymGPoint is passed over, and the corners on
    // either side of it then count as neighbours.
    std::vector<SymGPoint*> corners;
    for_each_live(points(), [&](gobject* g) {
        if (auto* p = dynamic_cast<SymGPoint*>(g)) corners.push_back(p);
    });
    return corners;
}

SymScalar SymGPolygon::Area() {
    std::vector<SymGPoint*> corners = Corners();
    SymScalar sum(0);
    if (corners.empty()) return sum;
    for (size_t i = 0; i + 1 < corners.size(); ++i) sum = sum + AreaContribution(corners[i], corners[i + 1]);
    // Closes the outline from the last corner to the first. Without it the sum would measure an
    // open chain, and its value would shift with the distance from the x axis.
    sum = sum + AreaContribution(corners.back(), corners.front());
    return Positive(sum);
}

SymScalar SymGPolygon::Perimeter() {
    std::vector<SymGPoint*> corners = Corners();
    SymScalar sum(0);
    if (corners.empty()) return sum;
    for (size_t i = 0; i + 1 < corners.size(); ++i) sum = sum + PerimeterContribution(corners[i], corners[i + 1]);
    // The closing side is always added, so two corners 5 apart give 10, there and back.
    return sum + PerimeterContribution(corners.back(), corners.front());
}

// The indeterminate segment is asked before the arc, since a pair of corners on one approximation
// may pass both tests and the first answer is taken. Only a pair that fails both is measured as a
// straight side.
SymScalar SymGPolygon::AreaContribution(SymGPoint* p, SymGPoint* q) {
    SymScalar c;
    if (HaveAreaContributionFromIndeterminateSegment(p, q, c)) return c;
    if (HaveAreaContributionFromArc(p, q, c)) return c;
    return SymGPolygonSegment::StraightAreaContribution(p, q);
}

// Same order of tests as for the area, so both measures treat a pair of corners as the same kind
// of side.
SymScalar SymGPolygon::PerimeterContribution(SymGPoint* p, SymGPoint* q) {
    SymScalar c;
    if (HavePerimeterContributionFromIndeterminateSegment(p, q, c)) return c;
    if (HavePerimeterContributionFromArc(p, q, c)) return c;
    return SideLength(m_constructor, p, q);
}

namespace {

// The approximation both corners are tied to, with their two edges.
SymGCurveApproximation* SharedApproximation(gobject* p, gobject* q, gcurve_approximation_point*& e1,
                                            gcurve_approximation_point*& e2) {
    // Only the one approximation returned for each corner is compared. The two must be the same
    // object; lying on approximations of the same curve is not enough.
    gobject* a = p->get_adjacent_vertex_of_type(kTypeCurveApproximation);
    if (!a || q->get_adjacent_vertex_of_type(kTypeCurveApproximation) != a) return nullptr;
    auto* approximation = dynamic_cast<SymGCurveApproximation*>(a);
    edge* ep = p->get_connecting_edge(a);
    edge* eq = q->get_connecting_edge(a);
    // Both edges must be of the approximation point type before they are cast to it below. On
    // every failure e1 and e2 stay unwritten.
    if (!approximation || !ep || !eq || ep->type() != kTypeCurveApproximationPoint ||
        eq->type() != kTypeCurveApproximationPoint)
        return nullptr;
    e1 = As<gcurve_approximation_point>(ep);
    e2 = As<gcurve_approximation_point>(eq);
    return approximation;
}

} // namespace

SymGCurveApproximation* SymGPolygon::IsArc(SymGPoint* p, SymGPoint* q, gcurve_approximation_point*& e1,
                                           gcurve_approximation_point*& e2) {
    // Local pointers take the edges first, so e1 and e2 change only when the pair really is on an
    // arc.
    gcurve_approximation_point *a = nullptr, *b = nullptr;
    SymGCurveApproximation* approximation = SharedApproximation(p, q, a, b);
    if (!approximation || !approximation->is_arc()) return nullptr;
    e1 = a;
    e2 = b;
    return approximation;
}

SymGCurveApproximation* SymGPolygon::IsIndeterminateSegment(SymGPoint* p, SymGPoint* q, gcurve_approximation_point*& e1,
                                                            gcurve_approximation_point*& e2) {
    gcurve_approximation_point *a = nullptr, *b = nullptr;
    SymGCurveApproximation* approximation = SharedApproximation(p, q, a, b);
    // The two indices must have opposite signs: -1 and 3 give -3 and go on, while 2 and 3, or a
    // zero with anything, are turned away.
    if (!approximation || a->point_index() * b->point_index() >= 0) return nullptr;
    gpoint *low = nullptr, *high = nullptr;
    if (!approximation->IndeterminateSegment(low, high)) return nullptr;
    // The pair may run either way along the outline, so both orders of the ends are accepted.
    bool same = (low == p && high == q) || (low == q && high == p);
    if (!same) return nullptr;
    e1 = a;
    e2 = b;
    return approximation;
}

// The common path of the four wrappers below: arc chooses the test and area the measure. The
// indices are passed in the order p, q, so the approximation can tell the direction of travel.
// When false is returned out is untouched, which lets the callers try one test after another on
// the same variable.
bool SymGPolygon::HaveContribution(SymGPoint* p, SymGPoint* q, bool arc, bool area, SymScalar& out) {
    gcurve_approximation_point *a = nullptr, *b = nullptr;
    SymGCurveApproximation* approximation = arc ? IsArc(p, q, a, b) : IsIndeterminateSegment(p, q, a, b);
    if (!approximation) return false;
    out = area ? approximation->AreaContribution(p, q, a->point_index(), b->point_index())
               : approximation->PerimeterContribution(a->point_index(), b->point_index());
    return true;
}

bool SymGPolygon::HaveAreaContributionFromIndeterminateSegment(SymGPoint* p, SymGPoint* q, SymScalar& out) {
    return HaveContribution(p, q, false, true, out);
}

bool SymGPolygon::HaveAreaContributionFromArc(SymGPoint* p, SymGPoint* q, SymScalar& out) {
    return HaveContribution(p, q, true, true, out);
}

bool SymGPolygon::HavePerimeterContributionFromIndeterminateSegment(SymGPoint* p, SymGPoint* q, SymScalar& out) {
    return HaveContribution(p, q, false, false, out);
}

bool SymGPolygon::HavePerimeterContributionFromArc(SymGPoint* p, SymGPoint* q, SymScalar& out) {
    return HaveContribution(p, q, true, false, out);
}

// Corners are appended to what out already holds. On false it keeps those found before the one
// that failed, so the caller has to discard them.
bool SymGPolygon::EvaluatePolygonAt(SymScalar const& variable, SCReal value, std::vector<s_point>& out) {
    for (SymGPoint* corner : Corners())
        if (!AppendCorner(corner, variable, value, out)) return false;
    return true;
}

gobject* SymGPolygon::add_transformed_object(constraint_engine* engine, gtransform* t,
                                             TransformedObjectCreationHandler* handler) {
    auto* image = new SymGPolygon(m_constructor);
    SCGObject hold(image);
    // Corners are mapped through the engine, so one shared with another object gets a single
    // image. A corner whose image cannot be made is left out, and the image then has fewer
    // corners.
    for (SymGPoint* corner : Corners())
        if (gobject* corner_image = engine->create_or_get_transformed_object(t, corner, handler, true))
            image->points().add(corner_image);
    image->copy_properties(this);
    // The image enters the engine with its corners and properties in place, and the handler hears
    // of it only afterwards.
    engine->add(image, true);
    if (handler) handler->Notify(SCGObject(this), hold, false);
    return image;
}

// ---- SymGCurvilinearPolygon -------------------------------------------------------------------------------

gpolygon_segment* SymGCurvilinearPolygon::create_segment(gpoint* a, gpoint* b) {
    return new SymGPolygonSegment(m_constructor, a, b);
}

gpolygon_segment* SymGCurvilinearPolygon::create_approximation_segment(gpoint* a, gpoint* b, gobject* approximation) {
    auto* symbolic = dynamic_cast<SymGCurveApproximation*>(approximation);
    // Without a symbolic approximation there is no expression for the curved side, so a straight
    // one stands in.
    if (!symbolic) return create_segment(a, b);
    return new SymGCurveApproximationPolygonSegment(m_constructor, a, b, symbolic);
}

gpolygon_segment* SymGCurvilinearPolygon::create_ngon_segment(gpoint* a, gpoint* b, gngon* ngon) {
    auto* symbolic = dynamic_cast<SymGNgon*>(ngon);
    // A regular polygon without a symbolic form likewise gets straight sides.
    if (!symbolic) return create_segment(a, b);
    return new SymGNgonPolygonSegment(m_constructor, a, b, symbolic);
}

bool SymGCurvilinearPolygon::can_create_from_selection(gob_list* selection) {
    // Points are tried only when the selection does not work as segments.
    return gcurvilinear_polygon::create_from_segment_selection(selection, this, false, false) ||
           gcurvilinear_polygon::create_from_point_selection(selection, this, false);
}

namespace {

// The object a curved side takes its shape from; null for a plain straight side.
gobject* SideOwner(gobject* side) {
    if (side->type() == kTypeNgonPolygonSegment) return As<SymGNgonPolygonSegment>(side)->m_ngon.get();
    if (side->type() == kTypeCurveApproximationPolygonSegment)
        return As<SymGCurveApproximationPolygonSegment>(side)->m_approximation.get();
    return nullptr;
}

// A snapshot, so that the loops below can replace sides in the list while they walk it. The
// pointers hold no reference: a side must not be used after it has been replaced.
std::vector<gobject*> Sides(gob_list& list) {
    std::vector<gobject*> sides;
    for_each_live(list, [&](gobject* g) { sides.push_back(g); });
    return sides;
}

} // namespace

// Lets straight sides follow x once it joins their end points. Each one asks for the segment its
// ends now call for, and the swap is made only if that segment belongs to x; otherwise the new
// segment is dropped and the straight side stays.
void SymGCurvilinearPolygon::CreateDependentSegments(gobject* x) {
    for (gobject* side : Sides(segments())) {
        if (side->type() != kTypePolygonSegment) continue;
        auto* straight = As<gpolygon_segment>(side);
        SCGObject made(create_appropriate_segment(straight->point1(), straight->point2(), false));
        if (made && SideOwner(made.get()) == x) segments().ReplaceObject(side, made.get());
    }
}

void SymGCurvilinearPolygon::ReplaceDependentSegments(gobject* x) {
    for (gobject* side : Sides(segments())) {
        // Straight sides have a null owner, so a null x would match every one of them; the second
        // test prevents that.
        if (SideOwner(side) != x || !x) continue;
        auto* curved = As<gpolygon_segment>(side);
        // The ends keep their order, so the side still runs the same way round the outline and its
        // area term keeps its sign.
        SCGObject made(new SymGPolygonSegment(m_constructor, curved->point1(), curved->point2()));
        segments().ReplaceObject(side, made.get());
    }
}

// True when the sides are exactly those of one regular polygon: as many as it has, and each
// belonging to it. Six sides of one hexagon pass; five of them with one straight side do not. The
// argument out may be written even when the answer is false, so read it only on true.
bool SymGCurvilinearPolygon::IsWholeNgon(SymGNgon*& out) {
    std::vector<gobject*> sides = Sides(segments());
    if (sides.empty() || sides.front()->type() != kTypeNgonPolygonSegment) return false;
    out = As<SymGNgonPolygonSegment>(sides.front())->ngon();
    if (!out || out->side_count() != int(sides.size())) return false;
    for (gobject* side : sides)
        if (side->type() != kTypeNgonPolygonSegment || As<SymGNgonPolygonSegment>(side)->ngon() != out) return false;
    return true;
}

SymGCurveApproximation* SymGCurvilinearPolygon::IsArc(gpoint* p, gpoint* q, gcurve_approximation_point*& e1,
                                                      gcurve_approximation_point*& e2) {
    gcurve_approximation_point *a = nullptr, *b = nullptr;
    SymGCurveApproximation* approximation = SharedApproximation(p, q, a, b);
    if (!approximation || !approximation->is_arc()) return nullptr;
    e1 = a;
    e2 = b;
    return approximation;
}

// Counts sides, not distinct arcs: two sides on the same arc count as two.
int SymGCurvilinearPolygon::GetArcCount() {
    int arcs = 0;
    for (gobject* side : Sides(segments())) {
        auto* s = As<gpolygon_segment>(side);
        gcurve_approximation_point *a = nullptr, *b = nullptr;
        if (IsArc(s->point1(), s->point2(), a, b)) ++arcs;
    }
    return arcs;
}

SymScalar SymGCurvilinearPolygon::Area() {
    SymGNgon* whole = nullptr;
    // A whole regular polygon gives its own area, which spares summing its sides.
    if (IsWholeNgon(whole)) return whole->Area();
    SymScalar sum(0);
    // The terms are signed, so each side must start where the one before it ends; a side stored
    // backwards would be subtracted. A side that is no SymGPolygonSegment adds nothing.
    for (gobject* side : Sides(segments()))
        if (auto* s = dynamic_cast<SymGPolygonSegment*>(side)) sum = sum + s->AreaContribution();
    return Positive(sum);
}

SymScalar SymGCurvilinearPolygon::Perimeter() {
    SymScalar sum(0);
    // Lengths carry no direction, so unlike the area this sum needs no change of sign at the end.
    for (gobject* side : Sides(segments()))
        if (auto* s = dynamic_cast<SymGPolygonSegment*>(side)) sum = sum + s->PerimeterContribution();
    return sum;
}

bool SymGCurvilinearPolygon::EvaluatePolygonAt(SymScalar const& variable, SCReal value, std::vector<s_point>& out) {
    // The first end of each side is enough, as its second end is the first of the next side. A
    // curved side is therefore represented by its starting corner alone.
    for (gobject* side : Sides(segments()))
        if (!AppendCorner(As<gpolygon_segment>(side)->point1(), variable, value, out)) return false;
    return true;
}

gobject* SymGCurvilinearPolygon::add_transformed_object(constraint_engine* engine, gtransform* t,
                                                        TransformedObjectCreationHandler* handler) {
    auto* image = new SymGCurvilinearPolygon(m_constructor);
    SCGObject hold(image);
    // Each side builds its own image through its override, so a curved side can answer differently
    // from a straight one. Sides that return none are left out.
    for (gobject* side : Sides(segments()))
        if (gobject* side_image = side->add_transformed_object(engine, t, handler)) image->segments().add(side_image);
    image->copy_properties(this);
    engine->add(image, true);
    if (handler) handler->Notify(SCGObject(this), hold, false);
    return image;
}

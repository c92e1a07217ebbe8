/*
 * Implements regular n-gons whose side count is an expression, kept in count, alongside an integer
 * side count that governs how many vertices are drawn. Vertices and sides are separate graph
 * objects, and the vertices are tied to the n-gon by edges carrying their indices. Changing the
 * count alters just the numbers; PerhapsAddOrRemoveGeometry then brings the graph into line, using
 * the index range and closing_side_present as its record. With a symbolic count the closing side
 * is left out, and the gap between the highest and lowest vertex stands for the undrawn sides.
 * Polygon segments lying on an n-gon use the same indices to obtain their share of perimeter and
 * area.
 */
#include "symgeometry/SymGNgon.h"

#include <cmath>

#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "geometry/edge.h"
#include "geometry/edgeConstraint.h"
#include "symgeometry/SymConstructPolygon.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

// An object without a symbolic part yields the origin, so the formulas below still get a point
// instead of failing.
SymPoint SymbolicPoint(gobject* g) {
    SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(g);
    return part ? part->AsPoint() : SymPoint(SymScalar(0), SymScalar(0));
}

// Turns a measured count into a usable one between 3 and kMaxCount: 5.9 gives 5, 2 gives 3 and NaN
// gives 3. The limits are applied before the cast, because converting an out-of-range double to
// int is undefined.
int FloorOf(SCReal const& x) {
    double v = x.AsDouble();
    if (!std::isfinite(v)) return 3;
    v = std::floor(v);
    if (v < 3) return 3;
    if (v > SymGNgon::kMaxCount) return SymGNgon::kMaxCount;
    return int(v);
}

// The points joined by n-gon point edges, with their indices.
template <class F>
void ForEachVertex(gobject* ngon, F f) {
    if (!ngon->adjacent_list()) return;
    gob_list_iterator it(*ngon->adjacent_list());
    while (gobject* g = it.next())
        if (g->type() == kTypeNgonPoint) {
            auto* e = As<gngon_point>(g);
            f(e->first(), e->vertex_index());
        }
}

} // namespace

// The base starts with 3 sides until the count expression has been evaluated. Here a non-finite or
// oversized value becomes kMaxCount, whereas FloorOf turns a non-finite one into 3.
SymGNgon::SymGNgon(SymGeometryConstructor* constructor, gpoint* centre, gpoint* first_vertex, SymScalar const& c)
    : gngon(centre, first_vertex, 3), SymGeomObj(constructor), count(c) {
    count.RefreshRealValue();
    double v = count.RealValue().AsDouble();
    set_side_count(std::isfinite(v) && std::fabs(v) < kMaxCount ? int(std::floor(v)) : kMaxCount);
}

SymGeomModel* SymGNgon::Model() const { return m_constructor ? m_constructor->m_model : nullptr; }

bool SymGNgon::CountIsNumeric() const { return count.GetRValue() && count.GetRValue()->IsNumeric(); }

// Stores the floored value in both the expression's cached value and the integer, keeping them
// equal. No vertex is created or removed here; that waits for PerhapsAddOrRemoveGeometry.
void SymGNgon::SetCountRealValue(SCReal const& x) {
    int n = FloorOf(x);
    count.SetRealValue(SCReal(n));
    set_side_count(n);
}

// Two things can be out of step: the number of vertices in range and the presence of the closing
// side. With indices 0 to 4 in range and a side count of 6, 5 differs from 6 and the answer is
// true.
bool SymGNgon::PerhapsNeedsGeometryAddedOrRemoved() const {
    return highest_index - lowest_index + 1 != side_count() || closing_side_present != CountIsNumeric();
}

// Compares the b vertices in range with the n wanted. In each branch that changes the range, the
// closing side is removed first, because RemoveLastSegment finds it through highest_index, and a
// new one is added after the range is final.
void SymGNgon::PerhapsAddOrRemoveGeometry(GeometryEngine* engine) {
    const int b = highest_index - lowest_index + 1;
    const int n = side_count();
    const bool numeric = CountIsNumeric();
    if (b == n) {
        if (numeric && !closing_side_present) {
            AddLastSegment(engine);
            closing_side_present = true;
        } else if (!numeric && closing_side_present) {
            RemoveLastSegment(engine);
            closing_side_present = false;
        }
        return;
    }
    if (n > b) {
        if (closing_side_present) RemoveLastSegment(engine);
        // Vertices left over from an earlier shrink with a symbolic count still exist, so if they
        // reach far enough, widening the range brings them back without creating duplicates.
        if (highest_created_index < n - 1) AddGeometry(engine, n - 1);
        else highest_index = n - 1;
        if (numeric) AddLastSegment(engine);
        closing_side_present = numeric;
        return;
    }
    if (numeric) {
        // The closing side joins the old highest vertex, which goes with the range.
        if (closing_side_present) RemoveLastSegment(engine);
        highest_index = n - 1;
        RemoveGeometryOutOfRange(engine);
        AddLastSegment(engine);
        closing_side_present = true;
        return;
    }
    // With a symbolic count the surplus vertices stay in the graph. Going from 8 to 5 sets
    // highest_index to 4 while highest_created_index remains 7.
    if (closing_side_present) RemoveLastSegment(engine);
    highest_index = n - 1;
    closing_side_present = false;
}

// Starts after the highest vertex ever created, not after the highest in range, so an index that
// already has a vertex is not given a second one.
void SymGNgon::AddGeometry(GeometryEngine* engine, int last) {
    SymNgonAddPointsAndSegments(engine, this, highest_created_index + 1, last);
}

void SymGNgon::AddLastSegment(GeometryEngine* engine) { SymNgonAddLastSegment(engine, this); }

// The closing side is not stored; it is looked up as the segment joining the lowest and highest
// vertex in range. If either vertex or the segment is gone, nothing happens.
void SymGNgon::RemoveLastSegment(GeometryEngine* engine) {
    gpoint* low = nullptr;
    gpoint* high = nullptr;
    GetPointPair(lowest_index, highest_index, low, high);
    if (!low || !high) return;
    if (gsegment* side = low->common_endpoint_of_segment(high)) SymEngineRemoveObject(engine, side);
}

// The vertices are copied out before any removal, so deleting them cannot disturb a walk over the
// adjacency list. highest_index must already hold its new value.
void SymGNgon::RemoveGeometryOutOfRange(GeometryEngine* engine) {
    std::vector<gpoint*> vertices = GetPoints();
    std::vector<gobject*> doomed;
    for (int i = highest_index + 1; i <= highest_created_index; ++i) {
        size_t slot = size_t(i - lowest_index);
        // A vertex removed by other means is skipped.
        if (slot < vertices.size() && vertices[slot]) doomed.push_back(vertices[slot]);
    }
    // The created range shrinks only if the removal succeeds; otherwise it still covers the
    // vertices that remain.
    if (SymEngineRemoveObjects(engine, doomed)) highest_created_index = highest_index;
}

gpoint* SymGNgon::GetPoint(int index) {
    gpoint* found = nullptr;
    ForEachVertex(this, [&](gobject* p, int k) {
        if (k == index && !found) found = dynamic_cast<gpoint*>(p);
    });
    return found;
}

// Finds both vertices in one walk. An index without a vertex leaves its pointer null, and the
// first match wins if an index occurs twice.
void SymGNgon::GetPointPair(int first, int second, gpoint*& a, gpoint*& b) {
    a = b = nullptr;
    ForEachVertex(this, [&](gobject* p, int k) {
        if (k == first && !a) a = dynamic_cast<gpoint*>(p);
        if (k == second && !b) b = dynamic_cast<gpoint*>(p);
    });
}

// Slot i holds the vertex with index lowest_index + i, and a missing vertex leaves a null slot, so
// callers must test each entry. The vector runs to highest_created_index and may thus include
// vertices above the current range.
std::vector<gpoint*> SymGNgon::GetPoints() {
    const int entries = highest_created_index - lowest_index + 1;
    std::vector<gpoint*> vertices(size_t(entries > 0 ? entries : 0), nullptr);
    ForEachVertex(this, [&](gobject* p, int k) {
        int slot = k - lowest_index;
        if (k <= highest_created_index && slot >= 0 && slot < entries && !vertices[size_t(slot)])
            vertices[size_t(slot)] = dynamic_cast<gpoint*>(p);
    });
    return vertices;
}

// Negative indices count back from the end: -1 becomes count - 1, which stays symbolic when the
// count is.
SymScalar SymGNgon::sym_rectify_index(int i) const { return i >= 0 ? SymScalar(i) : count + SymScalar(i); }

SymScalar SymGNgon::sym_rectify_index(SymScalar const& t) const {
    SymScalar value = t;
    value.RefreshRealValue();
    // The sign is judged from the present numeric value, yet the result is an expression. It is
    // not chosen anew if t later changes sign.
    if (value.RealValue().AsDouble() < 0) return count + t;
    return t;
}

// Turns the first vertex about the centre by k/count of a full circle. With centre (0, 0), first
// vertex (1, 0), count 4 and t = 1, the cosine is 0 and the sine 1, giving (0, -1).
SymPoint SymGNgon::PointLocation(SymScalar const& t) const {
    SymScalar k = sym_rectify_index(t);
    SymScalar angle = (SymScalar(2) * SymPi() * k) / count;
    SymPoint c = SymbolicPoint(center());
    SymPoint v = SymbolicPoint(first_vertex());
    SymScalar dx = v.x() - c.x(), dy = v.y() - c.y();
    SymScalar cs = cos(angle), sn = sin(angle);
    // The turn by -angle.
    return SymPoint(c.x() + (dx * cs + dy * sn), c.y() + (dy * cs - dx * sn));
}

// A distance the model already knows is preferred, which keeps results in terms of that quantity
// instead of a root of coordinates.
SymScalar SymGNgon::Radius() const {
    SymScalar known;
    if (SymGeomModel* model = Model())
        if (model->FindDistance(center(), first_vertex(), known)) return known;
    return distance(SymbolicPoint(center()), SymbolicPoint(first_vertex()));
}

// Twice the radius times the sine of half the central angle: for radius 1 and count 6 this is 2 *
// 0.5 = 1.
SymScalar SymGNgon::RegularSide() const { return (SymScalar(2) * Radius()) * sin(SymPi() / count); }

// Area of the triangle formed by the centre and one side. For radius 1 and count 4 it is 1/2, so
// Area gives 4 * 1/2 = 2.
SymScalar SymGNgon::FanTriangle() const {
    SymScalar r = Radius();
    return ((r * r) * sin((SymScalar(2) * SymPi()) / count)) / SymScalar(2);
}

// Since the sides are equal, a known distance between any two neighbouring vertices serves for all
// of them; the radius formula is the fallback.
SymScalar SymGNgon::SideLength() {
    SymGeomModel* model = Model();
    if (model) {
        std::vector<gpoint*> v = GetPoints();
        const int n = side_count();
        SymScalar known;
        for (int i = 1; i < n && size_t(i) < v.size(); ++i)
            if (v[size_t(i - 1)] && v[size_t(i)] && model->FindDistance(v[size_t(i - 1)], v[size_t(i)], known))
                return known;
        // The first and last vertices are neighbours only when the count is numeric. With a
        // symbolic count undrawn sides lie between them.
        if (CountIsNumeric() && n >= 1 && size_t(n - 1) < v.size() && v[0] && v[size_t(n - 1)] &&
            model->FindDistance(v[0], v[size_t(n - 1)], known))
            return known;
    }
    return RegularSide();
}

SymScalar SymGNgon::Perimeter() { return count * SideLength(); }

SymScalar SymGNgon::Area() const { return count * FanTriangle(); }

// The outputs are set only on a true return. The pair is the gap that takes the place of the
// closing side.
bool SymGNgon::IndeterminateSegment(int& lowest, int& highest) const {
    if (CountIsNumeric()) return false;
    lowest = lowest_index;
    highest = highest_index;
    return true;
}

bool SymGNgon::IsIndeterminateSegment(int a, int b) const {
    int lowest = 0, highest = 0;
    if (!IndeterminateSegment(lowest, highest)) return false;
    return (a == lowest && b == highest) || (a == highest && b == lowest);
}

// Length of the undrawn sides. With vertices 0 to 4 drawn, four sides are already counted
// elsewhere and this gives (count - 4) * s, so the total comes to count * s.
SymScalar SymGNgon::IndeterminateSegmentPerimeterContribution(gpoint*, gpoint*, int i1, int i2) const {
    SymScalar s = RegularSide();
    return count * s - SymScalar(std::abs(i1 - i2)) * s;
}

// Replaces the gap by a path from p1 to the centre and on to p2, plus the fan triangles of the
// undrawn sides. Their sign follows the direction: going from index 4 to 0 adds count - 4
// triangles, going from 0 to 4 subtracts them.
SymScalar SymGNgon::IndeterminateSegmentAreaContribution(gpoint* p1, gpoint* p2, int i1, int i2) const {
    SymScalar tri = FanTriangle();
    SymScalar v = count * tri - SymScalar(std::abs(i2 - i1)) * tri;
    if (i2 > i1) v = -v;
    SymPoint c = SymbolicPoint(center());
    return v + SymStraightAreaTerm(SymbolicPoint(p1), c) + SymStraightAreaTerm(c, SymbolicPoint(p2));
}

void SymGNgon::AddSideLengthsToModel() {
    if (highest_index < lowest_index) return;
    SymGeomModel* model = Model();
    if (!model) return;
    std::vector<gpoint*> v = GetPoints();
    SymScalar s = RegularSide();
    const int pairs = highest_index - lowest_index;
    auto both = [&](int j) { return size_t(j + 1) < v.size() && v[size_t(j)] && v[size_t(j + 1)]; };
    if (pairs > 0) {
        SymScalar known;
        // A full search comes before any distance is added, so a length known for a late pair also
        // reaches the earlier ones. If several are known, the last one found is used.
        for (int j = 0; j < pairs; ++j)
            if (both(j) && model->FindDistance(v[size_t(j)], v[size_t(j + 1)], known)) s = known;
        for (int j = 0; j < pairs; ++j)
            if (both(j) && !model->FindDistance(v[size_t(j)], v[size_t(j + 1)], known))
                model->AddDistance(v[size_t(j)], v[size_t(j + 1)], s);
    }
    const int n = side_count();
    // The closing pair is not adjacent in v, so the loops above do not reach it. It is a side only
    // for a numeric count.
    if (CountIsNumeric() && n >= 1 && size_t(n - 1) < v.size() && v[0] && v[size_t(n - 1)])
        model->AddDistance(v[0], v[size_t(n - 1)], s);
}

// ---- graph passes ----------------------------------------------------------------------------------------

void SymGNgonDependentGeometryVisitor::VisitNgon(SymGNgon* ngon) {
    // The callback takes a void pointer, so its cast must name this same class; Visit then reaches
    // the derived visitor's override.
    SymVisitChain(
        ngon->GetPoints(),
        [](gobject* g, void* self) { static_cast<SymGNgonDependentGeometryVisitor*>(self)->Visit(g); }, this);
}

void SymGNgon_mark_tentative_deletions_visitor::Visit(gobject* object) {
    if (SymMarkForDeletion(object)) changed = true;
}

void SymGNgon_unmark_used_tentative_deletions_visitor::Visit(gobject* object) {
    object->set_state_bit(gobject::kBitTentativelyMarked, false);
}

void SymGNgon_set_implied_selections_visitor::Visit(gobject* object) {
    // An object selected in its own right does not get the mark for selection by consequence.
    if (!object->selected()) object->set_state_bit(gobject::kBitSelectedInConsequence, true);
}

// Returns true when something was newly marked, which lets a caller repeat the pass until it
// settles. The centre is handled apart because GetPoints collects vertices and not the centre.
bool SymGNgon::mark_tentative_deletions() {
    if (!marked_for_deletion()) return false;
    bool changed = false;
    if (center() && !center()->tentatively_marked()) {
        center()->set_state_bit(kBitTentativelyMarked, true);
        changed = true;
    }
    SymGNgon_mark_tentative_deletions_visitor visitor;
    visitor.VisitNgon(this);
    return changed || visitor.changed;
}

// An n-gon that is staying withdraws the tentative marks from its centre and vertices. This has to
// follow the marking pass, so that a point shared with a deleted n-gon is kept.
void SymGNgon::unmark_used_tentative_deletions() {
    if (marked_for_deletion()) return;
    if (center()) center()->set_state_bit(kBitTentativelyMarked, false);
    SymGNgon_unmark_used_tentative_deletions_visitor visitor;
    visitor.VisitNgon(this);
}

void SymGNgon::set_implied_selections() {
    if (!selected()) return;
    SymGNgon_set_implied_selections_visitor visitor;
    visitor.VisitNgon(this);
}

// ---- construction choice ---------------------------------------------------------------------------------

void SymFirstUneliminatedEdges(gobject* g, edge** e, int n) {
    // Slots beyond the last uneliminated edge stay null.
    for (int i = 0; i < n; ++i) e[i] = nullptr;
    if (!g->adjacent_list()) return;
    gob_list_iterator it(*g->adjacent_list());
    for (int i = 0; i < n; ++i) {
        gobject* next = it.unelim_next();
        if (!next) return;
        e[i] = As<edge>(next);
    }
}

// A placing edge counts 2 towards the degree and a count edge 1, so degrees 2 and 4 mean one or
// two placing edges, and 3 and 5 the same with a count edge. step is written only on a match with
// make set.
bool SymGNgon::match_construction(construction*& step, bool make) {
    edge* e[3];
    SymFirstUneliminatedEdges(this, e, 3);
    switch (graph_degree()) {
    case 0:
        if (make) step = new null_construction(this);
        return true;
    case 2: return sym_match_ngon2(e, step, make);
    case 3: return sym_match_ngon3(e, step, make);
    case 4: return sym_match_ngon4(e, step, make);
    case 5: return sym_match_ngon5(e, step, make);
    default: return false;
    }
}

// One placing edge.
bool SymGNgon::sym_match_ngon2(edge* const* e, construction*& step, bool make) {
    if (code_of(e[0]) == kCeNgonCenter) {
        if (make) step = new SymConstructNgonCenter(m_constructor, this, e[0]);
        return true;
    }
    if (code_of(e[0]) == kCeNgonPoint) {
        if (make) step = new SymConstructNgonP(m_constructor, this, e[0]);
        return true;
    }
    return false;
}

// One placing edge and the count edge second.
bool SymGNgon::sym_match_ngon3(edge* const* e, construction*& step, bool make) {
    return code_of(e[1]) == kCeCount && sym_match_ngon2(e, step, make);
}

// Two placing edges.
bool SymGNgon::sym_match_ngon4(edge* const* e, construction*& step, bool make) {
    // The edges are compared in list order, so a centre edge has to come before the point or side
    // edge it is paired with.
    const int first = code_of(e[0]), second = code_of(e[1]);
    if (first == kCeNgonCenter && second == kCeNgonPoint) {
        if (make) step = new SymConstructNgonCenterP(m_constructor, this, e[0], e[1]);
        return true;
    }
    if (first == kCeNgonCenter && second == kCeNgonSide) {
        if (make) step = new SymConstructNgonCenterSide(m_constructor, this, e[0], e[1]);
        return true;
    }
    if (first == kCeNgonPoint && second == kCeNgonPoint) {
        if (make) step = new SymConstructNgonPP(m_constructor, this, e[0], e[1]);
        return true;
    }
    return false;
}

// Two placing edges and the count edge third.
bool SymGNgon::sym_match_ngon5(edge* const* e, construction*& step, bool make) {
    return code_of(e[2]) == kCeCount && sym_match_ngon4(e, step, make);
}

// ---- image -----------------------------------------------------------------------------------------------

gobject* SymGNgon::add_transformed_object(constraint_engine* engine, gtransform* t,
                                          TransformedObjectCreationHandler* handler) {
    // An image that already exists is returned as it is, so applying the transformation again adds
    // no second n-gon.
    if (gobject* known = engine->find_transformed_object(t, this)) return known;
    auto* c = dynamic_cast<gpoint*>(engine->create_or_get_transformed_object(t, center(), handler, true));
    auto* v = dynamic_cast<gpoint*>(engine->create_or_get_transformed_object(t, first_vertex(), handler, true));
    if (!c || !v) return nullptr;
    auto* image = new SymGNgon(m_constructor, c, v, count);
    SCGObject hold(image);
    count.RefreshRealValue();
    image->set_side_count(FloorOf(count.RealValue()));
    image->copy_properties(this);
    engine->add(image, true);
    // Only the centre and vertex 0 are images of existing points. The other vertices are generated
    // from them below, starting at index 1.
    SCGObject centre_edge(new gngon_center(c, image));
    SCGObject vertex_edge(new gngon_point(v, image, 0));
    engine->add_no_display(centre_edge.get(), true, true);
    engine->add_no_display(vertex_edge.get(), true, true);
    if (handler) handler->Notify(SCGObject(this), hold, true);
    // The geometry engine is reached through the handler; without one the image is left with its
    // centre and first vertex.
    if (auto* geometry = handler ? static_cast<GeometryEngine*>(handler->Engine()) : nullptr) {
        SymNgonAddPointsAndSegments(geometry, image, 1, side_count() - 1);
        if (CountIsNumeric()) {
            SymNgonAddLastSegment(geometry, image);
            // Records the side just added, so that the next geometry check does not try to add it
            // again.
            image->closing_side_present = true;
        }
    }
    return image;
}

// ---- the n-gon side of a curvilinear polygon -------------------------------------------------------------

namespace {

// Gives -1 when the point or n-gon is null, or when the edge joining them is not a vertex edge, as
// for the centre.
int VertexIndexOf(gpoint* p, SymGNgon* ngon) {
    edge* e = p && ngon ? p->get_connecting_edge(ngon) : nullptr;
    if (!e || e->type() != kTypeNgonPoint) return -1;
    return As<gngon_point>(e)->vertex_index();
}

} // namespace

SymGNgonPolygonSegment::SymGNgonPolygonSegment(SymGeometryConstructor* constructor, gpoint* first, gpoint* second,
                                               SymGNgon* ngon, int i1, int i2)
    : SymGPolygonSegment(constructor, first, second), m_ngon(ngon), first_index(i1), second_index(i2) {}

SymGNgonPolygonSegment::SymGNgonPolygonSegment(SymGeometryConstructor* constructor, gpoint* first, gpoint* second,
                                               SymGNgon* ngon)
    : SymGNgonPolygonSegment(constructor, first, second, ngon, VertexIndexOf(first, ngon),
                             VertexIndexOf(second, ngon)) {}

SymGNgon* SymGNgonPolygonSegment::ngon() const { return dynamic_cast<SymGNgon*>(m_ngon.get()); }

bool SymGNgonPolygonSegment::perhaps_mark_for_deletion() {
    bool marked = gpolygon_segment::perhaps_mark_for_deletion();
    // The n-gon's mark is checked after the base class has had its turn, so the segment also goes
    // when its n-gon is deleted while both end points remain.
    if (!marked_for_deletion() && m_ngon && m_ngon->marked_for_deletion()) {
        set_state_bit(kBitMarkedForDeletion, true);
        return true;
    }
    return marked;
}

gobject* SymGNgonPolygonSegment::add_transformed_object(constraint_engine* engine, gtransform* t,
                                                        TransformedObjectCreationHandler* handler) {
    return StraightImage(engine, t, handler);
}

// Chooses among three cases: the gap of a symbolic n-gon, a true side with its closed form, and
// anything else measured as a plain segment.
SymScalar SymGNgonPolygonSegment::PerimeterContribution() {
    SymGNgon* g = ngon();
    if (!g) return SymGPolygonSegment::PerimeterContribution();
    if (g->IsIndeterminateSegment(first_index, second_index))
        return g->IndeterminateSegmentPerimeterContribution(point1(), point2(), first_index, second_index);
    // A diagonal between two vertices of one n-gon is no side of it.
    const int apart = std::abs(g->rectify_index(first_index) - g->rectify_index(second_index));
    // Neighbours differ by 1, or by side_count - 1 across the closing side. In a hexagon 0 and 5
    // are 5 apart and form a side, while 0 and 2 are a diagonal.
    if (apart != 1 && apart != g->side_count() - 1) return SymGPolygonSegment::PerimeterContribution();
    return (SymScalar(2) * g->Radius()) * sin(SymPi() / g->count);
}

// Sides other than the gap are straight, so the plain segment's area term already fits them.
SymScalar SymGNgonPolygonSegment::AreaContribution() {
    SymGNgon* g = ngon();
    if (g && g->IsIndeterminateSegment(first_index, second_index))
        return g->IndeterminateSegmentAreaContribution(point1(), point2(), first_index, second_index);
    return SymGPolygonSegment::AreaContribution();
}

// The expression is freshly built, so its cached value is refreshed before being read.
SCReal SymGNgonPolygonSegment::area_contribution() {
    SymScalar v = AreaContribution();
    v.RefreshRealValue();
    return v.RealValue();
}

SCReal SymGNgonPolygonSegment::perimeter_contribution() {
    SymScalar v = PerimeterContribution();
    v.RefreshRealValue();
    return v.RealValue();
}

// The indices must swap along with the end points. Otherwise each index would describe the
// opposite point, and the gap's fan triangles would enter the area with the wrong sign.
void SymGNgonPolygonSegment::change_direction() {
    gpolygon_segment::change_direction();
    std::swap(first_index, second_index);
}

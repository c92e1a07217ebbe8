// Regular n-gons and polygons: the n-gon with its vertices and sides as named
// graph objects, the count edge that lets its side count follow an
// expression, the resize before every solve, and polygons bounded by sides.

#include <cmath>
#include <type_traits>

#include "algebra/SymScalarList.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineHandlers.h"
#include "engine/GeometryEngineVariables.h"
#include "geometry/edgeCurve.h"
#include "geometry/edgeEquation.h"
#include "symgeometry/SymConstructCurveApproximation.h"
#include "symgeometry/SymConstructPolygon.h"
#include "symgeometry/SymGCurveApproximation.h"
#include "symgeometry/SymGLine.h"
#include "symgeometry/SymGNgon.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGPolygon.h"
#include "symgeometry/SymGeometryConstructor.h"
#include "symgeometry/SymQuantitativeEdges.h"

// ---- the calls the n-gon makes up into the engine ----------------------------------------------------------

void SymNgonAddPointsAndSegments(GeometryEngine* engine, SymGNgon* ngon, int first, int last) {
    // A null engine turns the call into a no-op, as in the other forwarding functions of this
    // group. Only SymEngineRemoveObjects reports it, by returning false.
    if (engine) engine->AddNgonPointsAndSegments(ngon, first, last);
}

void SymNgonAddLastSegment(GeometryEngine* engine, SymGNgon* ngon) {
    if (engine) engine->AddNgonLastSegment(ngon);
}

void SymEngineRemoveObject(GeometryEngine* engine, gobject* object) {
    if (engine) engine->RemoveObject(SCGObject(object), nullptr, false);
}

// Removes the whole group in one step by way of the selection, so whatever was selected before is
// no longer selected afterwards. False means that there is no engine or no creation handler and
// that nothing was touched, selection included.
bool SymEngineRemoveObjects(GeometryEngine* engine, std::vector<gobject*> const& objects) {
    if (!engine || !engine->ObjectCreationHandler()) return false;
    engine->ClearSelection();
    for (gobject* g : objects) engine->SelectObject(SCGObject(g));
    engine->RemoveSelectedObjects(nullptr, false);
    return true;
}

void SymCurveApproximationAddPointsAndSegments(GeometryEngine* engine, SymGCurveApproximation* approximation, int first,
                                               int last) {
    if (engine) engine->AddCurveApproximationPointsAndSegments(approximation, first, last);
}

void SymCurveApproximationAddLastSegment(GeometryEngine* engine, SymGCurveApproximation* approximation) {
    if (engine) engine->AddCurveApproximationLastSegment(approximation);
}

// ---- n-gons ----------------------------------------------------------------------------------------------

namespace {

void Notify(GeometryEngine& engine, gobject* object, gobject* owner) {
    if (SCObjectCreationHandler* handler = engine.ObjectCreationHandler())
        handler->Notify(SCGObject(object), SCGObject(owner));
}

// Points first..last of an n-gon or approximation after the one before
// first, each named, tied by tie(point, index) and joined to the previous one
// by a segment; false, leaving the range as it was, when a point is missing.
template <class Owner, class Tie>
bool AddChainPoints(GeometryEngine& engine, Owner* owner, int first, int last, Tie tie) {
    // The chain grows from an existing point: with first = 1 the point of index 0 must already be
    // found by GetPoint, so callers tie it before they come here.
    auto* prev = dynamic_cast<SymGPoint*>(owner->GetPoint(first - 1));
    if (!prev) return false;
    for (int i = first; i <= last; ++i) {
        SymPoint location = owner->PointLocation(SymScalar(i));
        SCGObject point = engine.AddPoint(location, true);
        auto* p = dynamic_cast<SymGPoint*>(point.get());
        if (!p) return false;
        tie(point, i);
        SCGObject side(new SymGSegment(engine.SymbolicConstructor(), prev, p));
        engine.ConstraintEngine().add(side.get(), true);
        Notify(engine, p, owner);
        Notify(engine, side.get(), owner);
        prev = p;
    }
    // The indices move only once the whole range exists. For first = 1 and last = 4 the loop makes
    // points 1 to 4 and the segments 0-1, 1-2, 2-3 and 3-4; the segment that closes the figure is
    // left to AddClosingSegment.
    owner->highest_index = last;
    owner->highest_created_index = last;
    return true;
}

// The segment from the point of index from to that of index to, reported to the handler.
template <class Owner>
void AddClosingSegment(GeometryEngine& engine, Owner* owner, int from, int to) {
    gpoint* from_point = nullptr;
    gpoint* to_point = nullptr;
    // Chosen at compile time: the branch not taken is not instantiated, so the curve approximation
    // class need not have a GetPointPair.
    if constexpr (std::is_same_v<Owner, SymGNgon>) {
        owner->GetPointPair(from, to, from_point, to_point);
    } else {
        from_point = owner->GetPoint(from);
        to_point = owner->GetPoint(to);
    }
    auto* high = dynamic_cast<SymGPoint*>(from_point);
    auto* end = dynamic_cast<SymGPoint*>(to_point);
    // Nothing is made when an end is missing or when both indices lead to the same point, which
    // would give a segment from a point to itself.
    if (!high || !end || high == end) return;
    SCGObject side(new SymGSegment(engine.SymbolicConstructor(), high, end));
    engine.ConstraintEngine().add(side.get(), true);
    Notify(engine, side.get(), owner);
}

} // namespace

// Takes over the handler and lets go of the previous one. With a null handler new objects are
// reported to nobody, and SymEngineRemoveObjects returns false.
void GeometryEngine::SetObjectCreationHandler(std::unique_ptr<SCObjectCreationHandler> handler) {
    m_object_creation_handler = std::move(handler);
}

// Builds the n-gon around a centre and one given vertex, which becomes index 0. The order matters:
// the n-gon is inserted, tied to both points and placed before its other vertices are asked for
// their locations. A numeric count gets its closing side at once; a count given by an expression
// leaves the chain open here. On refusal the handle is null, added is false and the graph is
// unchanged.
SCGObject GeometryEngine::AddNgon(SCGObject const& centre, SCGObject const& vertex, SymScalar count, bool& added) {
    added = false;
    auto* c = dynamic_cast<SymGPoint*>(centre.get());
    auto* v = dynamic_cast<SymGPoint*>(vertex.get());
    if (!c || !v || c == v) return SCGObject();
    // The limit below is tested on the real value, so that value is brought up to date first.
    count.RefreshRealValue();
    const double value = count.RealValue().AsDouble();
    // Each side is a graph object: an unbounded count would make unbounded geometry.
    if (!std::isfinite(value) || value > SymGNgon::kMaxCount) return SCGObject();
    auto* ngon = new SymGNgon(m_symbolic_constructor.get(), c, v, count);
    SCGObject object(ngon);
    // The n-gon's variables are registered and the values recomputed before it enters the graph.
    // AddNgonFromFile and AddSideCount keep the same order.
    ngon->AddToVariableEngine(FreshVariableEngine(*this));
    MarkVariablesStale();
    ComputeVariableValues(false);
    m_constraint_engine.RestoreMemberList();
    m_constraint_engine.add(ngon, true);
    SCGObject centre_tie(new gngon_center(c, ngon));
    SCGObject vertex_tie(new gngon_point(v, ngon, 0));
    m_constraint_engine.add_no_display(centre_tie.get(), true, true);
    m_constraint_engine.add_no_display(vertex_tie.get(), true, true);
    ngon->SetCountRealValue(SCReal(value));
    {
        // The braces end the life of the construction object before the chain of vertices is
        // built.
        SymConstructNgonCenterP place(m_symbolic_constructor.get(), ngon, As<edge>(centre_tie.get()),
                                      As<edge>(vertex_tie.get()));
        place.prepare_construction();
        place.do_construction();
    }
    // Index 0 is the given vertex, so a five-sided figure needs only the points 1 to 4.
    AddNgonPointsAndSegments(ngon, 1, ngon->side_count() - 1);
    if (ngon->CountIsNumeric()) {
        AddNgonLastSegment(ngon);
        // The flag follows the side just made, so that the next resize does not add a second one.
        ngon->closing_side_present = true;
    }
    added = true;
    MarkVariablesStale();
    return object;
}

// Restores only the n-gon and its centre tie. The index range and the closing flag come from the
// arguments instead of being worked out, and no vertices, sides or vertex ties are made here, not
// even the tie of index 0; AddNgonPoint makes one vertex tie per call.
SCGObject GeometryEngine::AddNgonFromFile(SCGObject const& centre, SCGObject const& vertex, SymScalar count,
                                          int highest_created, int highest, bool closing, bool& added) {
    added = false;
    auto* c = dynamic_cast<SymGPoint*>(centre.get());
    auto* v = dynamic_cast<SymGPoint*>(vertex.get());
    if (!c || !v) return SCGObject();
    auto* ngon = new SymGNgon(m_symbolic_constructor.get(), c, v, count);
    SCGObject object(ngon);
    // PerhapsResizeNgons reads the current size from this range: 0 to 4 means five vertices.
    // Values that disagree with the real vertices would make it add or remove the wrong ones.
    ngon->lowest_index = 0;
    ngon->highest_created_index = highest_created;
    ngon->highest_index = highest;
    ngon->closing_side_present = closing;
    ngon->AddToVariableEngine(FreshVariableEngine(*this));
    MarkVariablesStale();
    ComputeVariableValues(false);
    m_constraint_engine.RestoreMemberList();
    m_constraint_engine.add(ngon, true);
    SCGObject centre_tie(new gngon_center(c, ngon));
    m_constraint_engine.add_no_display(centre_tie.get(), true, true);
    added = true;
    MarkVariablesStale();
    return object;
}

// Serves both AddNgon and the n-gon itself, which comes in through SymNgonAddPointsAndSegments.
// The point of index first - 1 must exist already, or nothing is added.
void GeometryEngine::AddNgonPointsAndSegments(SymGNgon* ngon, int first, int last) {
    if (!ngon) return;
    AddChainPoints(*this, ngon, first, last, [&](SCGObject const& point, int i) {
        SCGObject tie(new gngon_point(point.get(), ngon, i));
        m_constraint_engine.add_no_display(tie.get(), true, true);
    });
}

// Joins the highest vertex back to the lowest, 4 to 0 in a pentagon. The closing_side_present flag
// is not set here; AddNgon sets it after the call.
void GeometryEngine::AddNgonLastSegment(SymGNgon* ngon) {
    if (ngon) AddClosingSegment(*this, ngon, ngon->highest_index, ngon->lowest_index);
}

// Adds the tie alone: the n-gon's highest_index and highest_created_index stay as they are, so
// they have to be set separately, as AddNgonFromFile does. A null point or n-gon gives a null
// handle.
SCGObject GeometryEngine::AddNgonPoint(SCGObject const& point, SCGObject const& ngon, int index) {
    if (!point || !ngon) return SCGObject();
    SCGObject tie(new gngon_point(point.get(), ngon.get(), index));
    m_constraint_engine.RestoreMemberList();
    m_constraint_engine.add_no_display(tie.get(), true, true);
    return tie;
}

// Does nothing when the handle is null or holds something other than a vertex tie.
void GeometryEngine::SetNgonPointIndex(SCGObject const& tie, int index) {
    if (auto* e = dynamic_cast<gngon_point*>(tie.get())) e->set_vertex_index(index);
}

// Finds the tie from its two ends. The type is tested because a point can be joined to the n-gon
// by another kind of edge, such as the centre tie, which has no vertex index to set.
void GeometryEngine::SetNgonPointIndex(SCGObject const& point, SCGObject const& ngon, int index) {
    if (!point || !ngon) return;
    edge* e = point->get_connecting_edge(ngon.get());
    if (e && e->type() == kTypeNgonPoint) SetNgonPointIndex(SCGObject(e), index);
}

// Attaches a count edge but does not resize anything itself. The next PerhapsResizeNgons compares
// the edge with the figure and adds or removes geometry if they disagree. Despite the parameter
// name, a curve approximation is also recognised there as the counted object.
SCGObject GeometryEngine::AddSideCount(SCGObject const& ngon, SymScalar count, bool& added) {
    added = false;
    if (!ngon) return SCGObject();
    if (m_regenerate_variables) RegenerateVariableEngine();
    auto* edge = new SymCount(ngon.get(), count);
    SCGObject object(edge);
    edge->AddToVariableEngine(FreshVariableEngine(*this));
    MarkVariablesStale();
    ComputeVariableValues(false);
    m_constraint_engine.RestoreMemberList();
    m_constraint_engine.add(edge, true);
    MarkVariablesStale();
    added = true;
    return object;
}

namespace {

// The n-gon or curve approximation at one end of a count edge.
gobject* CountedObject(gobject* e) {
    auto* edge_object = As<edge>(e);
    // A dynamic_cast of a null pointer gives null, so an edge with only one end set needs no test
    // of its own.
    for (gobject* end : {edge_object->first(), edge_object->second()})
        if (dynamic_cast<SymGNgon*>(end) || dynamic_cast<SymGCurveApproximation*>(end)) return end;
    return nullptr;
}

// A scalar without a node counts as not numeric.
bool IsNumeric(SymScalar const& e) { return e.GetRValue() && e.GetRValue()->IsNumeric(); }

} // namespace

// Works in two passes. The first only collects the count edges that disagree with their figure;
// the second changes the figures. Resizing adds and removes graph members, which must not happen
// while the member list is being walked. The result is true as soon as one figure was marked.
bool GeometryEngine::PerhapsResizeNgons() {
    std::vector<std::pair<SymCount*, gobject*>> marked;
    CanonicalComparison canonical;
    for_each_live(m_constraint_engine.members(), [&](gobject* g) {
        if (g->type() != kTypeCount) return;
        auto* count_edge = dynamic_cast<SymCount*>(g);
        gobject* counted = CountedObject(g);
        if (!count_edge || !counted) return;
        auto* ngon = dynamic_cast<SymGNgon*>(counted);
        auto* chain = dynamic_cast<SymGCurveApproximation*>(counted);
        SymScalar const& current = ngon ? ngon->count : chain->count;
        // Vertices are counted by index range: 0 to 4 gives 5. An approximation has no
        // lowest_index in this sum; its points start at 0.
        const int size = ngon ? ngon->highest_index - ngon->lowest_index + 1 : chain->highest_index + 1;
        SymScalar e = count_edge->SymValue();
        // The tests run in turn until one finds a difference. An edge count of 6 against a size of
        // 5 is caught at once. With equal sizes, a changed expression is caught by the comparison,
        // and the last test catches a switch between a numeric and a non-numeric count that
        // compares as equal. That switch matters because the closing side is made at creation only
        // for a numeric count.
        bool differs = count_edge->count() != size;
        if (!differs) differs = e.Compare(current, canonical) != 0;
        if (!differs) differs = IsNumeric(e) != IsNumeric(current);
        if (differs) marked.emplace_back(count_edge, counted);
    });
    if (marked.empty()) return false;
    m_constraint_engine.RestoreMemberList();
    for (auto& [count_edge, counted] : marked) {
        SymScalar e = count_edge->SymValue();
        e.RefreshRealValue();
        // Either way the count is the floor of the value, at least 3 and at most the cap.
        if (auto* ngon = dynamic_cast<SymGNgon*>(counted)) {
            // Compares the nodes, not their values: the expression is replaced only when the edge
            // holds a different node from the figure.
            if (e.GetRValue() != ngon->count.GetRValue()) ngon->count = e;
            ngon->SetCountRealValue(e.RealValue());
            // Comes last, after the figure has taken over the new expression and its real value.
            // The engine is passed along so that the figure can call back through the forwarding
            // functions at the top.
            ngon->PerhapsAddOrRemoveGeometry(this);
        } else if (auto* chain = dynamic_cast<SymGCurveApproximation*>(counted)) {
            if (e.GetRValue() != chain->count.GetRValue()) chain->count = e;
            chain->SetCountRealValue(e.RealValue());
            chain->PerhapsAddOrRemoveGeometry(this);
        }
    }
    return true;
}

// ---- curve approximations ----------------------------------------------------------------------------------

namespace {

// Common part of the functions below that create an approximation: inserts the chain and then ties
// it to its curve by a dependency edge. It returns a plain pointer after its own handle has ended,
// so the callers rely on the graph to keep the chain alive and wrap the pointer in a handle at
// once.
SymGCurveApproximation* MakeApproximation(GeometryEngine& engine, SCGObject const& curve, SymScalar count, bool closed,
                                          bool is_arc, bool register_visibility) {
    auto* chain = new SymGCurveApproximation(engine.SymbolicConstructor(), curve.get(), count, closed, is_arc);
    SCGObject object(chain);
    // Only AddCurveArc asks for this registration.
    if (register_visibility) chain->AddToVariableEngine(FreshVariableEngine(engine));
    engine.MarkVariablesStale();
    engine.ComputeVariableValues(false);
    engine.ConstraintEngine().RestoreMemberList();
    engine.ConstraintEngine().add(chain, true);
    SCGObject dependency(new gdependency(curve.get(), chain));
    dependency->set_dof_weight(2);
    engine.ConstraintEngine().add_no_display(dependency.get(), true, true);
    return chain;
}

} // namespace

// Creates the chain from the curve and count alone, without points, ties or segments. The count
// must be finite and within the same cap as for n-gons.
SCGObject GeometryEngine::AddCurveApproximation(SCGObject const& curve, SymScalar count, bool closed, bool& added) {
    added = false;
    if (!curve) return SCGObject();
    count.RefreshRealValue();
    const double value = count.RealValue().AsDouble();
    if (!std::isfinite(value) || value > SymGNgon::kMaxCount) return SCGObject();
    SCGObject object(MakeApproximation(*this, curve, count, closed, false, false));
    added = true;
    return object;
}

// Builds the chain with its points between two given points on the curve. Passing the same point
// twice makes a closed chain, which is then placed from its start tie alone. The start gets index
// 0 and must be tied before the other points are made, since the chain grows from it. The end of
// an open chain gets index -1, which stays valid whatever the number of points.
SCGObject GeometryEngine::AddCurveApproximation(SCGObject const& curve, SymScalar count, SCGObject const& start,
                                                SCGObject const& end, bool& added) {
    added = false;
    if (!curve || !dynamic_cast<SymGPoint*>(start.get()) || !dynamic_cast<SymGPoint*>(end.get())) return SCGObject();
    count.RefreshRealValue();
    const double value = count.RealValue().AsDouble();
    if (!std::isfinite(value) || value > SymGNgon::kMaxCount) return SCGObject();
    const bool closed = start.get() == end.get();
    SymGCurveApproximation* chain = MakeApproximation(*this, curve, count, closed, false, false);
    SCGObject object(chain);
    // The count is raised to at least 3 before the step reads it, so that the
    // first numeric start and step already divide by the count the chain gets.
    chain->SetCountRealValue(SCReal(value));
    // A plain count below 3 becomes 3 in the expression too, which the exact step divides by.
    if (chain->CountIsNumeric()) chain->count = SymScalar(chain->point_count());
    SCGObject start_tie = AddCurveApproximationPoint(start, object, 0);
    if (closed) {
        SymConstructCurveApproximationP place(m_symbolic_constructor.get(), chain, As<edge>(start_tie.get()));
        place.prepare_construction();
        place.do_construction();
    } else {
        SCGObject end_tie = AddCurveApproximationPoint(end, object, -1);
        SymConstructCurveApproximationPP place(m_symbolic_constructor.get(), chain, As<edge>(start_tie.get()),
                                               As<edge>(end_tie.get()));
        place.prepare_construction();
        place.do_construction();
    }
    // The start already holds index 0, so a count of 5 makes the points 1 to 4.
    AddCurveApproximationPointsAndSegments(chain, 1, chain->point_count() - 1);
    if (chain->CountIsNumeric()) {
        AddCurveApproximationLastSegment(chain);
        // The flag follows the segment just made, so that the next resize does not add a second one.
        chain->closing_segment_absent = false;
    }
    added = true;
    MarkVariablesStale();
    return object;
}

// Puts back the saved indices without making points, ties or segments; AddCurveApproximationPoint
// adds one tie per call. Note the sense of the flag: true means that the closing segment is
// absent, the opposite of closing_side_present on an n-gon.
SCGObject GeometryEngine::AddCurveApproximationFromFile(SCGObject const& curve, SymScalar count, bool closed,
                                                        int highest_created, int highest, bool missing, bool& added) {
    added = false;
    if (!curve) return SCGObject();
    SymGCurveApproximation* chain = MakeApproximation(*this, curve, count, closed, false, false);
    SCGObject object(chain);
    chain->highest_created_index = highest_created;
    chain->highest_index = highest;
    chain->closing_segment_absent = missing;
    added = true;
    return object;
}

// An arc is the same kind of object with a fixed count of 2, never closed and marked as an arc. No
// points are made here.
SCGObject GeometryEngine::AddCurveArc(SCGObject const& curve, bool& added) {
    added = false;
    if (!curve) return SCGObject();
    SCGObject object(MakeApproximation(*this, curve, SymScalar(2), false, true, true));
    added = true;
    return object;
}

void GeometryEngine::AddCurveApproximationPointsAndSegments(SymGCurveApproximation* chain, int first, int last) {
    if (!chain) return;
    SCGObject owner(chain);
    // The points go through AddCurveApproximationPoint, not a bare tie, because that call also
    // puts them on the curve.
    AddChainPoints(*this, chain, first, last,
                   [&](SCGObject const& point, int i) { AddCurveApproximationPoint(point, owner, i); });
}

SCGObject GeometryEngine::AddCurveApproximationPoint(SCGObject const& point, SCGObject const& approximation,
                                                     int index) {
    auto* chain = dynamic_cast<SymGCurveApproximation*>(approximation.get());
    if (!point || !chain) return SCGObject();
    SCGObject tie(new gcurve_approximation_point(point.get(), chain, index));
    m_constraint_engine.RestoreMemberList();
    m_constraint_engine.add_no_display(tie.get(), true, true);
    gobject* curve = chain->curve();
    // Points made by AddChainPoints come without an incidence and get it here. A given start or
    // end point may already lie on the curve, and the test keeps it from getting a second one.
    if (curve && !point->explicit_or_implicit_incidence(curve)) {
        bool ok = false;
        AddIncidence(point, SCGObject(curve), ok);
    }
    return tie;
}

void GeometryEngine::AddCurveApproximationLastSegment(SymGCurveApproximation* chain) {
    // With a highest index of 4, a closed chain is joined 4 to 0 and an open one 4 to the end
    // point at -1. A count of 5 therefore gives five segments either way.
    if (chain) AddClosingSegment(*this, chain, chain->highest_index, chain->closed() ? 0 : -1);
}

void GeometryEngine::SetCurveApproximationPointIndex(SCGObject const& tie, int index) {
    if (auto* e = dynamic_cast<gcurve_approximation_point*>(tie.get())) e->set_point_index(index);
}

void GeometryEngine::SetCurveApproximationPointIndex(SCGObject const& point, SCGObject const& approximation,
                                                     int index) {
    if (!point || !approximation) return;
    edge* e = point->get_connecting_edge(approximation.get());
    // Other edges between the same two objects are left alone; only an approximation tie carries a
    // point index.
    if (e && e->type() == kTypeCurveApproximationPoint) SetCurveApproximationPointIndex(SCGObject(e), index);
}

// ---- polygons bounded by sides ---------------------------------------------------------------------------

SCGObject GeometryEngine::MakeEmptyPolygon() {
    // The polygon enters the graph at once although it has no segments yet, whereas the two list
    // builders below insert theirs only when enough was collected.
    auto* polygon = new SymGCurvilinearPolygon(m_symbolic_constructor.get());
    SCGObject object(polygon);
    SetName(object, m_object_name_generator.NewName(gnt_polygon));
    m_constraint_engine.RestoreMemberList();
    m_constraint_engine.add(polygon, true);
    return object;
}

// Joins consecutive points and then the last one back to the first. The first live item must be a
// point. The returned handle holds a named polygon even on failure, so callers must look at ok to
// learn whether it is in the graph.
SCGObject GeometryEngine::MakePolygonFromPointList(gob_list& list, bool& ok) {
    ok = false;
    auto* polygon = new SymGCurvilinearPolygon(m_symbolic_constructor.get());
    SCGObject object(polygon);
    SetName(object, m_object_name_generator.NewName(gnt_polygon));
    std::vector<gobject*> items;
    for_each_live(list, [&](gobject* g) { items.push_back(g); });
    if (items.empty()) return object;
    auto* first = dynamic_cast<gpoint*>(items.front());
    if (!first) return object;
    gpoint* previous = first;
    int count = 0;
    for (size_t i = 1; i < items.size(); ++i) {
        // Items that are not points are skipped, and the points on either side of them are joined
        // directly.
        if (items[i]->type() != kTypePoint) continue;
        auto* p = As<gpoint>(items[i]);
        polygon->segments().add(polygon->create_appropriate_segment(previous, p, true));
        ++count;
        previous = p;
    }
    polygon->segments().add(polygon->create_appropriate_segment(previous, first, true));
    // The count leaves out the first point, so at least three points are needed. A, B and C give a
    // count of 2 and the sides A-B, B-C and C-A; A and B alone give 1, and the polygon is not
    // inserted.
    if (count > 1) {
        m_constraint_engine.RestoreMemberList();
        m_constraint_engine.add(polygon, true);
        ok = true;
    }
    return object;
}

// Takes the segments as they stand and in list order, so the caller settles their order around the
// boundary. As in MakePolygonFromPointList, the handle is returned even when ok is false.
SCGObject GeometryEngine::MakePolygonFromSegmentList(gob_list& list, bool& ok) {
    ok = false;
    auto* polygon = new SymGCurvilinearPolygon(m_symbolic_constructor.get());
    SCGObject object(polygon);
    SetName(object, m_object_name_generator.NewName(gnt_polygon));
    int count = 0;
    for_each_live(list, [&](gobject* g) {
        // Only the three kinds of polygon segment are accepted; an ordinary segment in the list is
        // passed over and not counted.
        const int type = g->type();
        if (type != kTypePolygonSegment && type != kTypeCurveApproximationPolygonSegment &&
            type != kTypeNgonPolygonSegment)
            return;
        polygon->segments().add(g);
        ++count;
    });
    // Here the count is of segments, so two are enough, while the point list needs three points.
    if (count > 1) {
        m_constraint_engine.RestoreMemberList();
        m_constraint_engine.add(polygon, true);
        ok = true;
    }
    return object;
}

// Passes the object on to the curvilinear polygons in the graph, each of which does its own
// replacement. A polygon that was built but not inserted is not reached.
void GeometryEngine::ReplaceDependentPolygonSegments(gobject* object) {
    for_each_live(m_constraint_engine.members(), [&](gobject* g) {
        if (g->type() == kTypeCurvilinearPolygon)
            if (auto* polygon = dynamic_cast<SymGCurvilinearPolygon*>(g)) polygon->ReplaceDependentSegments(object);
    });
}

// Walks the same polygons as ReplaceDependentPolygonSegments, but asks them to create segments for
// the object.
void GeometryEngine::CreateDependentPolygonSegments(gobject* object) {
    for_each_live(m_constraint_engine.members(), [&](gobject* g) {
        if (g->type() == kTypeCurvilinearPolygon)
            if (auto* polygon = dynamic_cast<SymGCurvilinearPolygon*>(g)) polygon->CreateDependentSegments(object);
    });
}

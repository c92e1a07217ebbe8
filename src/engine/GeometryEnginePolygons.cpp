// Regular n-gons and polygons: the n-gon with its vertices and sides as named
// graph objects, the count edge that lets its side count follow an
// expression, the resize before every solve, and polygons bounded by sides.

#include <cmath>

#include "algebra/SymScalarList.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineHandlers.h"
#include "symgeometry/SymConstructPolygon.h"
#include "symgeometry/SymGLine.h"
#include "symgeometry/SymGNgon.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGPolygon.h"
#include "symgeometry/SymGeometryConstructor.h"
#include "symgeometry/SymQuantitativeEdges.h"

// ---- the calls the n-gon makes up into the engine ----------------------------------------------------------

void SymNgonAddPointsAndSegments(GeometryEngine* engine, SymGNgon* ngon, int first, int last) {
    if (engine) engine->AddNgonPointsAndSegments(ngon, first, last);
}

void SymNgonAddLastSegment(GeometryEngine* engine, SymGNgon* ngon) {
    if (engine) engine->AddNgonLastSegment(ngon);
}

void SymEngineRemoveObject(GeometryEngine* engine, gobject* object) {
    if (engine) engine->RemoveObject(SCGObject(object), nullptr, false);
}

bool SymEngineRemoveObjects(GeometryEngine* engine, std::vector<gobject*> const& objects) {
    if (!engine || !engine->ObjectCreationHandler()) return false;
    engine->ClearSelection();
    for (gobject* g : objects) engine->SelectObject(SCGObject(g));
    engine->RemoveSelectedObjects(nullptr, false);
    return true;
}

// ---- n-gons ----------------------------------------------------------------------------------------------

namespace {

void Notify(GeometryEngine& engine, gobject* object, gobject* owner) {
    if (SCObjectCreationHandler* handler = engine.ObjectCreationHandler())
        handler->Notify(SCGObject(object), SCGObject(owner));
}

} // namespace

void GeometryEngine::SetObjectCreationHandler(std::unique_ptr<SCObjectCreationHandler> handler) {
    m_object_creation_handler = std::move(handler);
}

SCGObject GeometryEngine::AddNgon(SCGObject const& centre, SCGObject const& vertex, SymScalar count, bool& added) {
    added = false;
    auto* c = dynamic_cast<SymGPoint*>(centre.get());
    auto* v = dynamic_cast<SymGPoint*>(vertex.get());
    if (!c || !v || c == v) return SCGObject();
    count.RefreshRealValue();
    const double value = count.RealValue().AsDouble();
    // Each side is a graph object: an unbounded count would make unbounded geometry.
    if (!std::isfinite(value) || value > SymGNgon::kMaxCount) return SCGObject();
    auto* ngon = new SymGNgon(m_symbolic_constructor.get(), c, v, count);
    SCGObject object(ngon);
    ngon->AddToVariableEngine(m_variable_engine);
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
        SymConstructNgonCenterP place(m_symbolic_constructor.get(), ngon, As<edge>(centre_tie.get()),
                                      As<edge>(vertex_tie.get()));
        place.prepare_construction();
        place.do_construction();
    }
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

SCGObject GeometryEngine::AddNgonFromFile(SCGObject const& centre, SCGObject const& vertex, SymScalar count,
                                          int highest_created, int highest, bool closing, bool& added) {
    added = false;
    auto* c = dynamic_cast<SymGPoint*>(centre.get());
    auto* v = dynamic_cast<SymGPoint*>(vertex.get());
    if (!c || !v) return SCGObject();
    auto* ngon = new SymGNgon(m_symbolic_constructor.get(), c, v, count);
    SCGObject object(ngon);
    ngon->lowest_index = 0;
    ngon->highest_created_index = highest_created;
    ngon->highest_index = highest;
    ngon->closing_side_present = closing;
    ngon->AddToVariableEngine(m_variable_engine);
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

void GeometryEngine::AddNgonPointsAndSegments(SymGNgon* ngon, int first, int last) {
    if (!ngon) return;
    auto* prev = dynamic_cast<SymGPoint*>(ngon->GetPoint(first - 1));
    if (!prev) return;
    for (int i = first; i <= last; ++i) {
        SymPoint location = ngon->PointLocation(SymScalar(i));
        SCGObject point = AddPoint(location, true);
        auto* vertex = dynamic_cast<SymGPoint*>(point.get());
        if (!vertex) return;
        SCGObject tie(new gngon_point(vertex, ngon, i));
        m_constraint_engine.add_no_display(tie.get(), true, true);
        SCGObject side(new SymGSegment(m_symbolic_constructor.get(), prev, vertex));
        m_constraint_engine.add(side.get(), true);
        Notify(*this, vertex, ngon);
        Notify(*this, side.get(), ngon);
        prev = vertex;
    }
    ngon->highest_index = last;
    ngon->highest_created_index = last;
}

void GeometryEngine::AddNgonLastSegment(SymGNgon* ngon) {
    if (!ngon) return;
    auto* low = dynamic_cast<SymGPoint*>(ngon->GetPoint(ngon->lowest_index));
    auto* high = dynamic_cast<SymGPoint*>(ngon->GetPoint(ngon->highest_index));
    if (!low || !high || low == high) return;
    SCGObject side(new SymGSegment(m_symbolic_constructor.get(), high, low));
    m_constraint_engine.add(side.get(), true);
    Notify(*this, side.get(), ngon);
}

SCGObject GeometryEngine::AddNgonPoint(SCGObject const& point, SCGObject const& ngon, int index) {
    if (!point || !ngon) return SCGObject();
    SCGObject tie(new gngon_point(point.get(), ngon.get(), index));
    m_constraint_engine.RestoreMemberList();
    m_constraint_engine.add_no_display(tie.get(), true, true);
    return tie;
}

void GeometryEngine::SetNgonPointIndex(SCGObject const& tie, int index) {
    if (auto* e = dynamic_cast<gngon_point*>(tie.get())) e->set_vertex_index(index);
}

void GeometryEngine::SetNgonPointIndex(SCGObject const& point, SCGObject const& ngon, int index) {
    if (!point || !ngon) return;
    edge* e = point->get_connecting_edge(ngon.get());
    if (e && e->type() == kTypeNgonPoint) SetNgonPointIndex(SCGObject(e), index);
}

SCGObject GeometryEngine::AddSideCount(SCGObject const& ngon, SymScalar count, bool& added) {
    added = false;
    if (!ngon) return SCGObject();
    if (m_regenerate_variables) RegenerateVariableEngine();
    auto* edge = new SymCount(ngon.get(), count);
    SCGObject object(edge);
    edge->AddToVariableEngine(m_variable_engine);
    MarkVariablesStale();
    ComputeVariableValues(false);
    m_constraint_engine.RestoreMemberList();
    m_constraint_engine.add(edge, true);
    MarkVariablesStale();
    added = true;
    return object;
}

namespace {

gobject* CountedObject(gobject* e) {
    auto* edge_object = As<edge>(e);
    for (gobject* end : {edge_object->first(), edge_object->second()})
        if (dynamic_cast<SymGNgon*>(end)) return end;
    return nullptr;
}

} // namespace

bool GeometryEngine::PerhapsResizeNgons() {
    std::vector<std::pair<SymCount*, SymGNgon*>> marked;
    CanonicalComparison canonical;
    for_each_live(m_constraint_engine.members(), [&](gobject* g) {
        if (g->type() != kTypeCount) return;
        auto* count_edge = dynamic_cast<SymCount*>(g);
        auto* ngon = dynamic_cast<SymGNgon*>(CountedObject(g));
        if (!count_edge || !ngon) return;
        SymScalar e = count_edge->SymValue();
        const bool e_numeric = e.GetRValue() && e.GetRValue()->IsNumeric();
        bool differs = count_edge->count() != ngon->highest_index - ngon->lowest_index + 1;
        if (!differs) differs = e.Compare(ngon->count, canonical) != 0;
        if (!differs) differs = e_numeric != ngon->CountIsNumeric();
        if (differs) marked.emplace_back(count_edge, ngon);
    });
    if (marked.empty()) return false;
    m_constraint_engine.RestoreMemberList();
    for (auto& [count_edge, ngon] : marked) {
        SymScalar e = count_edge->SymValue();
        e.RefreshRealValue();
        if (e.GetRValue() != ngon->count.GetRValue()) ngon->count = e;
        // Either way the side count is the floor of the value, at least 3 and at most the cap.
        ngon->SetCountRealValue(e.RealValue());
        ngon->PerhapsAddOrRemoveGeometry(this);
    }
    return true;
}

// ---- polygons bounded by sides ---------------------------------------------------------------------------

SCGObject GeometryEngine::MakeEmptyPolygon() {
    auto* polygon = new SymGCurvilinearPolygon(m_symbolic_constructor.get());
    SCGObject object(polygon);
    SetName(object, m_object_name_generator.NewName(gnt_polygon));
    m_constraint_engine.RestoreMemberList();
    m_constraint_engine.add(polygon, true);
    return object;
}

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
        if (items[i]->type() != kTypePoint) continue;
        auto* p = As<gpoint>(items[i]);
        polygon->segments().add(polygon->create_appropriate_segment(previous, p, true));
        ++count;
        previous = p;
    }
    polygon->segments().add(polygon->create_appropriate_segment(previous, first, true));
    if (count > 1) {
        m_constraint_engine.RestoreMemberList();
        m_constraint_engine.add(polygon, true);
        ok = true;
    }
    return object;
}

SCGObject GeometryEngine::MakePolygonFromSegmentList(gob_list& list, bool& ok) {
    ok = false;
    auto* polygon = new SymGCurvilinearPolygon(m_symbolic_constructor.get());
    SCGObject object(polygon);
    SetName(object, m_object_name_generator.NewName(gnt_polygon));
    int count = 0;
    for_each_live(list, [&](gobject* g) {
        const int type = g->type();
        if (type != kTypePolygonSegment && type != kTypeCurveApproximationPolygonSegment &&
            type != kTypeNgonPolygonSegment)
            return;
        polygon->segments().add(g);
        ++count;
    });
    if (count > 1) {
        m_constraint_engine.RestoreMemberList();
        m_constraint_engine.add(polygon, true);
        ok = true;
    }
    return object;
}

void GeometryEngine::ReplaceDependentPolygonSegments(gobject* object) {
    for_each_live(m_constraint_engine.members(), [&](gobject* g) {
        if (g->type() == kTypeCurvilinearPolygon)
            if (auto* polygon = dynamic_cast<SymGCurvilinearPolygon*>(g)) polygon->ReplaceDependentSegments(object);
    });
}

void GeometryEngine::CreateDependentPolygonSegments(gobject* object) {
    for_each_live(m_constraint_engine.members(), [&](gobject* g) {
        if (g->type() == kTypeCurvilinearPolygon)
            if (auto* polygon = dynamic_cast<SymGCurvilinearPolygon*>(g)) polygon->CreateDependentSegments(object);
    });
}

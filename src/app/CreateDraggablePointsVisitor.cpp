#include "app/CreateDraggablePointsVisitor.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "algebra/RValueVariables.h"
#include "algebra/SymScalarList.h"
#include "app/FarApartPoints.h"
#include "app/GeometryAppletModel.h"
#include "base/Downcast.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineHandlers.h"
#include "geometry/conengn.h"
#include "geometry/edge.h"
#include "geometry/gcurve.h"
#include "geometry/geometry_type.h"
#include "geometry/vertex.h"
#include "numeric/LayoutWork.h"
#include "symgeometry/SymGRelation.h"
#include "symgeometry/SymQuantitativeEdges.h"
#include "symgeometry/SymVectorEdges.h"

namespace {

RVVariable const* PlainVariable(SymScalar const& scalar) {
    RValue const* node = scalar.GetRValue();
    return node && node->IsVariable() ? dynamic_cast<RVVariable const*>(node) : nullptr;
}

void MakeRed(AppletGeometryObject* object) {
    if (!object) return;
    object->m_red = 255;
    object->m_green = 0;
    object->m_blue = 0;
}

// A point the page does not draw: a handle there would grab what the reader cannot see.
bool Hidden(AppletGeometryObject const* object) { return object && !object->m_shown; }

// Takes the parameter and, when the point and its first carrier have applet
// objects, adds the point's draggable input. A hidden point's parameter keeps
// its slider.
void AddProportional(SymScalarList* taken, GeometryAppletModel* model, SymScalar const& t, gobject* point,
                     gobject* first, gobject* second) {
    RVVariable const* variable = PlainVariable(t);
    if (!variable || Hidden(model->ObjectOf(point))) return;
    taken->add(t);
    SCReal low(0), high(0);
    if (!variable->GetRange(low, high)) low = high = SCReal(0);
    AppletGeometryObject* p = model->ObjectOf(point);
    AppletGeometryObject* a = model->ObjectOf(first);
    AppletGeometryObject* b = second ? model->ObjectOf(second) : nullptr;
    if (!p || !a || (second && !b)) return;
    model->AddDraggablePointProportionalInput(t, low, high, variable->AsSCReal(), SCReal(5), p, a, b);
    MakeRed(p);
}

} // namespace

void CreateDraggablePointsVisitor::VisitSymProportionalpoint(gobject& object) {
    auto* relation = As<SymGProportionalpoint>(&object);
    AddProportional(m_taken, m_model, relation->SymbolicQuantity(), relation->midpoint(), relation->first_point(),
                    relation->second_point());
}

void CreateDraggablePointsVisitor::VisitSymAnimation(gobject& object) {
    auto* relation = As<SymAnimation>(&object);
    if (!relation->first() || !relation->second()) return;
    AddProportional(m_taken, m_model, relation->SymT(), relation->first(), relation->second(), nullptr);
}

void CreateDraggablePointsVisitor::VisitSymCoordinates(gobject& object) {
    auto* relation = As<SymCoordinates>(&object);
    SymVector const& v = relation->Coordinates();
    SymScalar const x = v.x();
    SymScalar const y = v.y();
    if (!PlainVariable(x) || !PlainVariable(y) || !relation->first()) return;
    if (Hidden(m_model->ObjectOf(relation->first()))) return;
    m_taken->add(x);
    m_taken->add(y);
    m_model->AddDragHandleInput(v, SCReal(6), dynamic_cast<gpoint const*>(relation->first()));
    MakeRed(m_model->ObjectOf(relation->first()));
}

// ---- the model's added drag points ----

namespace {

void MakeObjectRed(AppletGeometryObject* object) { MakeRed(object); }

template <class F>
void EachOfKind(GeometryEngine* engine, int kind, F f) {
    for_each_live(engine->ConstraintEngine().members(), [&](gobject* g) {
        if (g->type() == kind) f(g);
    });
}

} // namespace

void GeometryAppletModel::GetAdditionalDraggablePoints(gob_list* points) {
    if (!m_engine || !points) return;
    // The points first: the engine's trial rebuilds its member list.
    std::vector<SCGObject> candidates;
    EachOfKind(m_engine, kTypePoint, [&](gobject* point) {
        if (!Hidden(ObjectOf(point))) candidates.emplace_back(point);
    });
    std::vector<bool> fixable(candidates.size(), false);
    std::vector<size_t> open;
    for (size_t i = 0; i < candidates.size(); ++i)
        if (m_engine->OkToAddCoordinates(candidates[i], false)) open.push_back(i);
    // Pinning a point plans only its own part of the figure when that is not all of it: the
    // points are tried part by part, each part's points as those of a whole figure would be.
    // The first class holds the points whose trials plan the whole figure.
    std::vector<std::vector<size_t>> classes(1);
    {
        constraint_engine& graph = m_engine->ConstraintEngine();
        // Identity only, never iterated.
        std::unordered_map<gobject const*, size_t> class_of;
        for (size_t i : open) {
            gobject const* point = candidates[i].get();
            auto found = class_of.find(point);
            if (found == class_of.end()) {
                std::vector<gobject*> const part =
                    graph.trial_open() ? std::vector<gobject*>() : graph.fix_trial_part(candidates[i].get());
                size_t const k = part.empty() ? 0 : classes.size();
                if (k != 0) classes.emplace_back();
                for (gobject const* member : part) class_of.emplace(member, k);
                found = class_of.emplace(point, k).first;
            }
            classes[found->second].push_back(i);
        }
    }
    std::vector<size_t> alone;
    for (std::vector<size_t> const& points : classes) TryTogether(candidates, points, fixable, alone);
    std::sort(alone.begin(), alone.end());
    for (size_t i : alone) {
        if (TrialsOutOfBudget()) break;
        fixable[i] = m_engine->OkToAddCoordinates(candidates[i], true);
    }
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (!fixable[i]) continue;
        MakeObjectRed(ObjectOf(candidates[i].get()));
        points->add(candidates[i].get());
    }
}

void GeometryAppletModel::TryTogether(std::vector<SCGObject> const& candidates, std::vector<size_t> const& open,
                                      std::vector<bool>& fixable, std::vector<size_t>& alone) {
    // A trial plans the points' part of the figure. For a few points a trial each costs little; in
    // a large part points far apart are first tried together, and a group that cannot be fixed as
    // a whole is halved until its parts can or its points are tried alone.
    constexpr size_t kTogetherFrom = 32;
    if (open.size() < kTogetherFrom || m_engine->ConstraintEngine().trial_open()) {
        alone.insert(alone.end(), open.begin(), open.end());
        return;
    }
    std::vector<gobject*> far;
    for (size_t i : open) far.push_back(candidates[i].get());
    std::vector<size_t> crowded;
    std::vector<std::vector<size_t>> groups = FarApartGroups(far, crowded);
    for (size_t k : crowded) alone.push_back(open[k]);
    // A stack of groups still to try, the first group on top.
    std::vector<std::vector<size_t>> work;
    for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
        std::vector<size_t> members;
        for (size_t k : *group) members.push_back(open[k]);
        work.push_back(std::move(members));
    }
    while (!work.empty()) {
        if (TrialsOutOfBudget()) break;
        std::vector<size_t> group = std::move(work.back());
        work.pop_back();
        if (group.size() == 1) {
            alone.push_back(group.front());
            continue;
        }
        std::vector<SCGObject> together;
        for (size_t i : group) together.push_back(candidates[i]);
        if (m_engine->OkToFixTogether(together)) {
            for (size_t i : group) fixable[i] = true;
            continue;
        }
        size_t const half = group.size() / 2;
        work.emplace_back(group.begin() + static_cast<std::ptrdiff_t>(half), group.end());
        work.emplace_back(group.begin(), group.begin() + static_cast<std::ptrdiff_t>(half));
    }
}

std::vector<std::pair<AppletGeometryPoint*, AppletGeometryPoint*>> GeometryAppletModel::DirectedSegmentEnds() const {
    std::vector<std::pair<AppletGeometryPoint*, AppletGeometryPoint*>> ends;
    if (!m_engine) return ends;
    // Each segment once, however many relations read it; looked up, never iterated.
    std::unordered_set<gobject const*> seen;
    auto take = [&](gobject* g) {
        auto* segment = dynamic_cast<gsegment*>(g);
        if (!segment || !seen.insert(segment).second) return;
        auto* first = dynamic_cast<AppletGeometryPoint*>(ObjectOf(segment->point1()));
        auto* second = dynamic_cast<AppletGeometryPoint*>(ObjectOf(segment->point2()));
        if (first && second && first != second) ends.emplace_back(first, second);
    };
    for_each_live(m_engine->ConstraintEngine().members(), [&](gobject* g) {
        if (g->type() != kTypeAngle && g->type() != kTypeDirection) return;
        auto* relation = As<edge>(g);
        // An altitude of no length is the foot on its own vertex: only its side must keep a direction.
        if (!m_engine->IsFootAngle(relation->first(), relation->second())) take(relation->first());
        take(relation->second());
    });
    return ends;
}

// Each trial plans the whole figure: once the budget is spent the points not yet tried are not
// made draggable, and the run says that the page was cut.
bool GeometryAppletModel::TrialsOutOfBudget() {
    if (!m_solve_allowance || !m_solve_allowance->Spent()) return false;
    m_solve_allowance->cut = true;
    return true;
}

bool GeometryAppletModel::MayHaveAdditionalDraggablePoints() {
    if (!m_engine) return false;
    bool found = false;
    EachOfKind(m_engine, kTypePoint, [&](gobject* point) {
        found = found ||
                (ObjectOf(point) && !Hidden(ObjectOf(point)) && m_engine->OkToAddCoordinates(SCGObject(point), false));
    });
    return found;
}

bool GeometryAppletModel::CreateAdditionalProportionalPointConstraints(gob_list* constraints) {
    if (!m_engine || !constraints) return false;
    // The incidences first: trials and added constraints change the engine's list.
    std::vector<SCGObject> incidences;
    EachOfKind(m_engine, kTypeOnCurve, [&](gobject* g) { incidences.emplace_back(g); });
    bool added = false;
    for (SCGObject const& incidence : incidences) {
        auto* on_curve = dynamic_cast<edge*>(incidence.get());
        if (!on_curve) continue;
        gobject* point = on_curve->first();
        gobject* curve = on_curve->second();
        if (!point || !curve) continue;
        auto* as_point = dynamic_cast<gpoint*>(point);
        if (curve->type() == kTypeCentralConic && as_point && curve->requires_incidence_with(as_point)) continue;
        if (point->is_transformation_image()) continue;
        AppletGeometryObject* object = ObjectOf(point);
        if (!object || Hidden(object)) continue;
        // A point on two lines or curves or more is where they meet: a slide along one would take
        // the freedom of what places the other (a circle's centre, a parabola's focus), whose handle
        // then moves the meeting instead.
        int carriers = 0;
        if (gob_list* adjacent = point->adjacent_list()) {
            gob_list_iterator it(*adjacent);
            while (gobject* g = it.next())
                if (g->is_edge() && (g->type() == kTypeOnCurve || g->type() == kTypeIncidence)) ++carriers;
        }
        if (carriers >= 2) continue;
        if (!m_engine->OkToAddPointProportionalAlongCurve(SCGObject(point), SCGObject(curve), true)) continue;
        SymScalar t(new RVVariable(SCName(object->m_name + CEString("T")), SCReal(0)));
        bool ok = false;
        SCGObject constraint = m_engine->AddPointProportionAlongCurve(SCGObject(point), SCGObject(curve), t, ok);
        if (!ok || !constraint.get()) continue;
        constraints->add(constraint.get());
        added = true;
    }
    return added;
}

SCGObject GeometryAppletModel::AddedPointProportional(gpoint* point, SymScalar const& t) {
    if (!m_engine || !point) return SCGObject();
    std::vector<SCGObject> incidences;
    EachOfKind(m_engine, kTypeOnCurve, [&](gobject* g) { incidences.emplace_back(g); });
    for (SCGObject const& incidence : incidences) {
        auto* on_curve = dynamic_cast<edge*>(incidence.get());
        if (!on_curve || on_curve->first() != point || !on_curve->second() || on_curve->second()->is_line()) continue;
        SCGObject const curve(on_curve->second());
        if (!m_engine->OkToAddPointProportionalAlongCurve(SCGObject(point), curve, true)) continue;
        bool ok = false;
        SCGObject constraint = m_engine->AddPointProportionAlongCurve(SCGObject(point), curve, t, ok);
        SCGObjectNotificationHandler plain;
        m_engine->RemoveObject(incidence, &plain, true);
        return ok ? constraint : SCGObject();
    }
    return SCGObject();
}

#include "app/CreateDraggablePointsVisitor.h"

#include <cmath>
#include <numbers>

#include "algebra/RValueVariables.h"
#include "algebra/SymScalarList.h"
#include "app/GeometryAppletModel.h"
#include "base/Downcast.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineHandlers.h"
#include "geometry/gcurve.h"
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

// Takes the parameter and, when the point and its first carrier have applet
// objects, adds the point's draggable input.
void AddProportional(SymScalarList* taken, GeometryAppletModel* model, SymScalar const& t, gobject* point,
                     gobject* first, gobject* second) {
    RVVariable const* variable = PlainVariable(t);
    if (!variable) return;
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
    EachOfKind(m_engine, kTypePoint, [&](gobject* point) { candidates.emplace_back(point); });
    for (SCGObject const& point : candidates) {
        if (!m_engine->OkToAddCoordinates(point, true)) continue;
        MakeObjectRed(ObjectOf(point.get()));
        points->add(point.get());
    }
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
        if (!object) continue;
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

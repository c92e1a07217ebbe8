// Polygons made from the objects selected in the constraint graph.
#include "engine/GeometryEngine.h"

#include "symgeometry/SymGPolygon.h"

SCGObject GeometryEngine::MakePolygonFromSelection(bool& ok, bool bridge) {
    auto* polygon = new SymGCurvilinearPolygon(m_symbolic_constructor.get());
    SCGObject object(polygon);
    SetName(object, m_object_name_generator.NewName(gnt_polygon));
    ok = gcurvilinear_polygon::create_from_selection(&m_constraint_engine.members(), polygon, bridge);
    if (ok) {
        m_constraint_engine.RestoreMemberList();
        m_constraint_engine.add(polygon, true);
    }
    return object;
}

bool GeometryEngine::CanMakePolygonFromSelection() {
    // A scratch polygon: neither named nor inserted, so the registry and the member list stay as they are.
    SymGCurvilinearPolygon scratch(m_symbolic_constructor.get());
    return scratch.can_create_from_selection(&m_constraint_engine.members());
}

// Conics given by their foci: a parabola from focus and vertex, an ellipse or
// hyperbola from two foci and a point on it.

#include "engine/GeometryEngine.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymGConic.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

SymGPoint* AsSymGPoint(SCGObject const& object) { return dynamic_cast<SymGPoint*>(object.get()); }

// Names when asked and puts the conic at the head of the graph; the conic
// comes back whatever the graph answers.
SCGObject NameAndInsertConic(GeometryEngine& engine, SCGObject object, bool name, bool* added) {
    if (name) engine.SetName(object, engine.ObjectNameGenerator().NewName(gnt_conic));
    engine.ConstraintEngine().RestoreMemberList();
    bool const taken = engine.ConstraintEngine().add(object.get(), true);
    if (added) *added = taken;
    return object;
}

} // namespace

SCGObject GeometryEngine::AddParabola(SCGObject const& focus, SCGObject const& vertex, bool name) {
    SymGPoint* f = AsSymGPoint(focus);
    SymGPoint* v = AsSymGPoint(vertex);
    if (!f || !v) return SCGObject();
    return NameAndInsertConic(*this, SCGObject(new SymGCentralConic(m_symbolic_constructor.get(), f, v)), name,
                              nullptr);
}

SCGObject GeometryEngine::AddCentralConic(SCGObject const& f1, SCGObject const& f2, SCGObject const& p, conic_type type,
                                          bool name, bool* added) {
    if (p.get() == f1.get() || p.get() == f2.get()) return AddParabola(f1, f2, name);
    SymGPoint* a = AsSymGPoint(f1);
    SymGPoint* b = AsSymGPoint(f2);
    SymGPoint* on = AsSymGPoint(p);
    if (!a || !b || !on) return SCGObject();
    return NameAndInsertConic(*this, SCGObject(new SymGCentralConic(m_symbolic_constructor.get(), a, b, on, type)),
                              name, added);
}

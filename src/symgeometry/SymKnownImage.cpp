#include "symgeometry/SymKnownImage.h"

#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "geometry/edgeConstraint.h"
#include "geometry/goblist.h"
#include "geometry/vertex.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymGeomModel.h"

gpoint* PointImage(constraint_engine* engine, gtransform* t, gpoint* p, TransformedObjectCreationHandler* handler) {
    if (!engine || !t || !p) return nullptr;
    gobject* image = engine->create_or_get_transformed_object(t, p, handler, true);
    return image && image->type() == kTypePoint ? As<gpoint>(image) : nullptr;
}

gobject* FindObjectAt(gpoint* p, int type, std::function<bool(gobject*)> const& same) {
    gob_list* adjacent = p ? p->adjacent_list() : nullptr;
    if (!adjacent) return nullptr;
    gob_list_iterator it(*adjacent);
    while (gobject* x = it.next()) {
        auto* e = dynamic_cast<edge*>(x);
        gobject* other = e ? e->other_vertex(p) : nullptr;
        if (other && other != p && other->type() == type && !other->marked_for_deletion() && same(other)) return other;
    }
    return nullptr;
}

SymPoint SymPointOf(gpoint* p) {
    SymBasicGeomObj* s = SymGeomModel::AsSymBasicGeomObj(p);
    return s ? s->AsPoint() : SymPoint(SymScalar(0), SymScalar(0));
}

s_point EvaluatePoint(gpoint* p, SymScalar const& variable, SCReal value) {
    SymPoint sp = SymPointOf(p);
    SymScalar x = sp.x();
    SymScalar y = sp.y();
    SCReal vy = y.EvaluateAtReal(variable, value);
    SCReal vx = x.EvaluateAtReal(variable, value);
    return s_point(vx, vy);
}

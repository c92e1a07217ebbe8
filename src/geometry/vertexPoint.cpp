#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "geometry/edgeConstraint.h"
#include "geometry/gtransform.h"
#include "geometry/vertex.h"

gpoint::gpoint() : gpoint(s_point(SCReal(0), SCReal(0))) { set_state_bit(kBitMayBeTemporarilyFixed, false); }

gpoint::gpoint(s_point const& position) {
    value().set_point(position);
    set_state_bit(kBitTemporarilyFixed, true);
    set_state_bit(kBitMayBeTemporarilyFixed, true);
    set_state_bit(kBitDisplayMark, true);
    set_display_code(1);
}

void gpoint::move(s_point v) { value().set_point(as_point() + v); }

gobject* gpoint::add_transformed_object(constraint_engine* engine, gtransform* t,
                                        TransformedObjectCreationHandler* handler) {
    return engine ? engine->create_or_get_transformed_object(t, this, handler, true) : nullptr;
}

SCGObject gpoint::create_transformed_object(gtransform* t) { return create_transformed_point(t); }

SCGObject gpoint::create_transformed_point(gtransform* t) {
    s_point p = t ? t->get_transform() * as_point() : as_point();
    return SCGObject(new gpoint(p));
}

bool gpoint::has_bounding_box(s_region& box) {
    box = s_region(as_point(), as_point());
    return true;
}

bool gpoint::on_line(gline* line) {
    gob_list* adjacent = adjacent_list();
    if (!adjacent || !line) return false;
    gob_list_iterator it(*adjacent);
    while (gobject* g = it.next())
        if (g->type() == kTypeIncidence && As<edge>(g)->second() == line) return true;
    return false;
}

/*
 * Copies incidence and tangency edges, dispatches them to visitors and works out the directions in
 * which incidences and distances act on an object. Each direction comes in two forms: the symbolic
 * one reads the objects' symbolic parts, the numeric one their stored coordinates. Where no
 * direction applies, both yield a zero or default vector instead of failing.
 */
#include "symgeometry/SymIncidenceEdges.h"

#include "geometry/coregeom.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymQuantitativeEdges.h"

namespace {

SymVector ZeroSymVector() { return SymVector(SymScalar(0), SymScalar(0), false); }

// The unit normal of g's symbolic line; false when g carries no symbolic part.
bool SymIncidenceUnitNormal(gobject* g, SymVector& out) {
    SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(g);
    if (!part) return false;
    // out is written only on success, so callers set it to zero first and may ignore the return
    // value.
    out = part->AsLine().normal.normalvector();
    return true;
}

} // namespace

// ---- SymIncidence ----

SymIncidence::SymIncidence(gobject* first, gobject* second) : gincidence(first, second) {}

SCGObject SymIncidence::copy_edge(gobject* first, gobject* second) {
    auto* copy = new SymIncidence(first, second);
    // The constructor receives just the two ends, so the share has to be carried over by hand.
    copy->set_share(m_share);
    return SCGObject(copy);
}

void SymIncidence::Accept(gobjectVisitor& visitor) { visitor.VisitSymIncidence(*this); }

SymVector SymIncidence::DirectionOfAction(gobject* o) {
    SymVector result = ZeroSymVector();
    if (o && o == first() && second() && second()->is_line()) SymIncidenceUnitNormal(second(), result);
    return result;
}

s_vector SymIncidence::NumericDirectionOfAction(gobject* o) {
    if (o && o == first() && second() && second()->is_line()) return second()->as_line().normal;
    return s_vector();
}

// ---- SymTangency ----

SymTangency::SymTangency(gobject* first, gobject* second) : gtangency(first, second) {}

SCGObject SymTangency::copy_edge(gobject* first, gobject* second) {
    auto* copy = new SymTangency(first, second);
    // The triangle side is state beyond the two ends and would be lost without this.
    copy->set_triangle_side(m_triangle_side);
    return SCGObject(copy);
}

void SymTangency::Accept(gobjectVisitor& visitor) { visitor.VisitSymTangency(*this); }

// ---- the direction in which a distance acts ----

SymVector SymDistance::DirectionOfAction(gobject* o) {
    SymVector result = ZeroSymVector();
    gobject* other = o ? other_vertex(o) : nullptr;
    if (!other) return result;
    if (other->is_line()) {
        SymIncidenceUnitNormal(other, result);
    } else if (other->type() == kTypePoint) {
        SymBasicGeomObj* p = SymGeomModel::AsSymBasicGeomObj(o);
        SymBasicGeomObj* q = SymGeomModel::AsSymBasicGeomObj(other);
        // Points from the other end to o, the way in which moving o increases the distance: o =
        // (3, 4) against (0, 0) gives (0.6, 0.8). Both ends need a symbolic part, or the result
        // stays zero.
        if (p && q) result = (p->AsPoint() - q->AsPoint()).normalvector();
    }
    return result;
}

s_vector SymDistance::NumericDirectionOfAction(gobject* o) {
    gobject* other = o ? other_vertex(o) : nullptr;
    if (!other) return s_vector();
    // The line's normal is returned as stored, without the normalising that the symbolic form and
    // the point case apply.
    if (other->is_line()) return other->as_line().normal;
    if (other->type() == kTypePoint) {
        s_vector d = o->as_point() - other->as_point();
        d.normalise();
        return d;
    }
    return s_vector();
}

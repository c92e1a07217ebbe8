/*
 * Gives a point placed at a conic's focus its exact position. The numeric step runs first and
 * settles which focus is meant; the exact foci are then taken from the conic's symbolic value,
 * with the numeric foci passed along, and the one with the same index becomes the point's centre.
 */
#include "symgeometry/SymConstructCConicFocus.h"

#include "geometry/edgeConstraint.h"
#include "geometry/gcurve.h"
#include "geometry/geometry_type.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymEllipse.h"
#include "symgeometry/SymGBasicEllipse.h"
#include "symgeometry/SymGeomModel.h"

SymConstructCConicFocus::SymConstructCConicFocus(SymGeometryConstructor* constructor, gbasic_geomobj* point,
                                                 edge* focus_edge)
    : construct_c_conic_focus(point, focus_edge), SymConstruction(constructor) {
    // Without an edge m_conic stays null, and do_construction then ends after its numeric step.
    if (focus_edge) m_conic = SCGObject(focus_edge->other_vertex(point));
}

void SymConstructCConicFocus::do_construction() {
    construct_c_conic_focus::do_construction();
    auto* conic = dynamic_cast<gellipse*>(m_conic.get());
    if (!conic) return;
    s_ellipse const& value = conic->ellipse();
    // Any other conic type keeps the numeric result alone: neither the exact centre nor the
    // constructed bit is set here.
    if (value.type != ellipse_type && value.type != hyperbola_type && value.type != parabola_type) return;
    SymGBasicEllipse* part = SymGeomModel::AsSymGBasicEllipse(conic);
    SymBasicGeomObj* point = SymGeomModel::AsSymBasicGeomObj(focus_output());
    if (!part || !point) return;
    SymEllipse exact = part->SymConic();
    s_point N1, N2;
    value.get_foci(N1, N2);
    SymPoint F1(SymScalar(0), SymScalar(0)), F2(SymScalar(0), SymScalar(0));
    exact.get_foci(F1, F2, N1, N2);
    // The index the numeric step settled on, so both place the same focus.
    if (focus_index() == 0) point->SetCenter(F1);
    else if (focus_index() == 1) point->SetCenter(F2);
    focus_output()->set_state_bit(gobject::kBitConstructed, true);
}

bool SymConstructCConicFocus::AlreadyHaveOneFocus(SymPoint& focus) {
    auto* conic = dynamic_cast<gcentral_conic*>(m_conic.get());
    if (!conic || conic->type() != kTypeCentralConic) return false;
    for (gobject* p : {conic->first_focus(), conic->second_focus()}) {
        if (!p || !p->state_bit(gobject::kBitConstructed)) continue;
        SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(p);
        // A constructed focus without a symbolic part is passed over, so the second focus can
        // still answer.
        if (!part) continue;
        focus = part->AsPoint();
        return true;
    }
    return false;
}

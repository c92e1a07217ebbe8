/*
 * Places a point at a conic's centre or at an axis end, exactly, once the numeric step has run and
 * which_point and side can be read.
 */
#include "symgeometry/SymConstructCEllipseSpecialPoint.h"

#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymEllipse.h"
#include "symgeometry/SymGBasicEllipse.h"
#include "symgeometry/SymGeomModel.h"

void SymConstructCEllipseSpecialPoint::do_construction() {
    construct_c_ellipse_special_point::do_construction();
    SymGBasicEllipse* conic = SymGeomModel::AsSymGBasicEllipse(construct_c_ellipse_special_point::conic());
    SymBasicGeomObj* point = SymGeomModel::AsSymBasicGeomObj(output().get());
    if (!conic || !point) return;
    SymEllipse const e = conic->SymConic();
    SymPoint const& c = e.origin;
    SymPoint q(SymScalar(0), SymScalar(0));
    switch (which_point()) {
    case 0: point->SetCenter(c); return;
    case 1: q = e.axis_point; break;
    case 2: q = e.p1(); break;
    default: return;
    }
    // Side -1 is the opposite end, by reflection in the centre: c = (1, 0) and q = (4, 0) give
    // (-2, 0).
    if (side() == -1) q = SymPoint(SymScalar(2) * c - q);
    point->SetCenter(q);
}

// Central conics from their foci and a semi-axis or a point; the parabola
// from its focus and vertex.

#include <cmath>

#include "algebra/SymScalar.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEllipse.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

SymScalar I(int k) { return SymScalar(k); }

// Foci closer than this have no axis direction of their own.
constexpr double kCoincidentFoci = 1e-12;

} // namespace

SymEllipse SymGeometryConstructor::ellipse_foci_semi_major_axis(SymPoint F1, SymPoint F2, SymScalar d, SymScalar a,
                                                                conic_type type) {
    SymPoint M((F1 + F2) / I(2));
    SymVector v = F2 - F1;
    SymScalar c = d / I(2);
    SymScalar s = a * a - c * c;
    a = IntermediateDistance(a, 1);
    s = IntermediateDistance(s, 1);
    // An ellipse about one focus is the circle of radius a; its axis is any
    // direction, and (1, 0) is the one a circle's point form uses.
    SymEllipse conic = type == ellipse_type && std::fabs(Numeric(d)) < kCoincidentFoci
                           ? SymEllipse(this, M, SymPoint(M.x() + a, M.y()), s, type)
                           : SymEllipse(this, M, SymPoint(M + (a / d) * v), s, type);
    conic.set_focal_definition(F1, F2, I(2) * a, d);
    return conic;
}

SymEllipse SymGeometryConstructor::ellipse_foci_point(SymPoint F1, SymPoint F2, SymScalar d, SymScalar r1, SymScalar r2,
                                                      SymPoint, conic_type type) {
    SymScalar a = type == ellipse_type ? (r1 + r2) / I(2) : fabs(r1 - r2) / I(2);
    SymEllipse conic = ellipse_foci_semi_major_axis(F1, F2, d, a, type);
    conic.set_focal_definition(F1, F2, type == ellipse_type ? r1 + r2 : r1 - r2, d);
    return conic;
}

SymEllipse SymGeometryConstructor::parabola_focus_vertex(SymPoint focus, SymPoint vertex) {
    return SymEllipse(this, focus, vertex);
}

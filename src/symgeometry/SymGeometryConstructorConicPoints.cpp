// Conics through points as members of the pencil of two line pairs.

#include "algebra/SymScalar.h"
#include "geometry/coregeom.h"
#include "geometry/edge.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEllipse.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

SymScalar I(int k) { return SymScalar(k); }

// Six coefficients A..F in order.
struct Six {
    SymScalar k[6];
    quadratic_form Numeric() const {
        return quadratic_form(k[0].RealValue(), k[1].RealValue(), k[2].RealValue(), k[3].RealValue(), k[4].RealValue(),
                              k[5].RealValue());
    }
};

// The line that line_tp_tp is handed and ignores.
SymLine Ignored() { return SymLine(I(1), I(0), I(0), false); }

// 2 M - P.
SymPoint Reflected(SymPoint const& M, SymPoint const& P) { return SymPoint(I(2) * M - P); }

} // namespace

// Coefficients of the product of the two line equations, read as A x^2 + B y^2 + 2C xy + 2D x + 2E
// y + F. The mixed terms are halved because that form counts them twice: x = 0 times y - 2 = 0
// gives C = 1/2 and D = -1, that is xy - 2x.
void SymGeometryConstructor::line_product(SymLine L1, SymLine L2, SymScalar& A, SymScalar& B, SymScalar& C,
                                          SymScalar& D, SymScalar& E, SymScalar& F) {
    SymScalar a1 = L1.normal.x(), b1 = L1.normal.y(), c1 = L1.constant;
    SymScalar a2 = L2.normal.x(), b2 = L2.normal.y(), c2 = L2.constant;
    A = a1 * a2;
    B = b1 * b2;
    C = (a1 * b2 + b1 * a2) / I(2);
    D = (a1 * c2 + c1 * a2) / I(2);
    E = (b1 * c2 + c1 * b2) / I(2);
    F = c1 * c2;
}

// The lines are the sides of a quadrilateral in cyclic order. Each corner lies on one of L1, L3
// and on one of L2, L4, so every sum L1 L3 + lambda L2 L4 vanishes at all four corners.
SymEllipse SymGeometryConstructor::conic_four_points(SymLine L1, SymLine L2, SymLine L3, SymLine L4,
                                                     quadratic_form& numeric) {
    Six a, b;
    line_product(L1, L3, a.k[0], a.k[1], a.k[2], a.k[3], a.k[4], a.k[5]);
    line_product(L2, L4, b.k[0], b.k[1], b.k[2], b.k[3], b.k[4], b.k[5]);
    SCReal t = best_fit_pencil_member(a.Numeric(), b.Numeric(), numeric);
    // One degree of freedom is left after four points; the free parameter starts at the value
    // fitted to the numeric form.
    SymScalar lambda = FreeParameter(t);
    for (int i = 0; i < 6; ++i) a.k[i] = a.k[i] + lambda * b.k[i];
    return SymEllipse(this, a.k[0], a.k[1], a.k[2], a.k[3], a.k[4], a.k[5]);
}

SymEllipse SymGeometryConstructor::conic_four_points(SymPoint P1, SymPoint P2, SymPoint P3, SymPoint P4,
                                                     quadratic_form& numeric) {
    return conic_four_points(line_tp_tp(P1, P2, Ignored()), line_tp_tp(P2, P3, Ignored()),
                             line_tp_tp(P3, P4, Ignored()), line_tp_tp(P4, P1, Ignored()), numeric);
}

// Weights the two line pairs so that their difference vanishes at P as well. With sides y, x - 1,
// y - 1, x and P = (2, 0.5), s is 0.5, 1, -0.5, 2, so u = 2 and w = -0.25; at P the sum is 2 *
// (-0.25) + 0.25 * 2 = 0. P must not be a corner: there u and w are both zero and no conic is
// left.
SymEllipse SymGeometryConstructor::conic_five_points(SymLine L1, SymLine L2, SymLine L3, SymLine L4, SymPoint P) {
    SymScalar s[4];
    SymLine const* lines[4] = {&L1, &L2, &L3, &L4};
    for (int i = 0; i < 4; ++i) s[i] = IntermediateParameter(lines[i]->normal * P + lines[i]->constant, 0);
    SymScalar u = IntermediateParameter(s[1] * s[3], 0);
    SymScalar w = IntermediateParameter(s[0] * s[2], 0);
    Six a, b;
    line_product(L1, L3, a.k[0], a.k[1], a.k[2], a.k[3], a.k[4], a.k[5]);
    line_product(L2, L4, b.k[0], b.k[1], b.k[2], b.k[3], b.k[4], b.k[5]);
    SymScalar k[6];
    for (int i = 0; i < 6; ++i) k[i] = u * a.k[i] - w * b.k[i];
    for (SymScalar& x : k) x = IntermediateParameter(x, 0);
    return SymEllipse(this, k[0], k[1], k[2], k[3], k[4], k[5]);
}

SymEllipse SymGeometryConstructor::conic_five_points(SymPoint P1, SymPoint P2, SymPoint P3, SymPoint P4, SymPoint P5) {
    return conic_five_points(line_tp_tp(P1, P2, Ignored()), line_tp_tp(P2, P3, Ignored()),
                             line_tp_tp(P3, P4, Ignored()), line_tp_tp(P4, P1, Ignored()), P5);
}

// A central conic is its own image under reflection in M, so the images of P1 and P2 supply the
// fourth and fifth points.
SymEllipse SymGeometryConstructor::conic_center_three_points(SymPoint M, SymPoint P1, SymPoint P2, SymPoint P3,
                                                             s_ellipse&) {
    return conic_five_points(P1, P2, P3, Reflected(M, P1), Reflected(M, P2));
}

SymEllipse SymGeometryConstructor::conic_center_two_points(SymPoint M, SymPoint P1, SymPoint P2, s_ellipse& numeric) {
    SymPoint R1 = Reflected(M, P1), R2 = Reflected(M, P2);
    quadratic_form q;
    numeric.get_quadratic_form(q);
    // The order P1, P2, R1, R2 walks round a parallelogram about M. Both pairs of opposite sides
    // are symmetric in M, so every member of the pencil keeps M as its centre.
    return conic_four_points(P1, P2, R1, R2, q);
}

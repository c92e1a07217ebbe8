// Chords in circle space: a circle is the point (x, y, r), conditions linear
// in it are planes, and a distance from a point is a cylinder or a cone.

#include "algebra/SymScalar.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

// Cuts the line common to two planes N * X = h with a quadric in (x, y, r), giving up to two
// points X1 and X2. The line is first written as X0 + t D; put into the quadric, it leaves a
// quadratic in t whose roots are turned back into points. gspecialhchord chooses between cone and
// cylinder by b.
SymScalar I(int k) { return SymScalar(k); }

// The roots t of A t^2 + B t + C = 0, each named, give X0 + t D.
int PointsOnLine(SymGeometryConstructor& g, SymScalar A, SymScalar B, SymScalar C, SymVector3D const& X0,
                 SymVector3D const& D, SymVector3D& X1, SymVector3D& X2, bool single) {
    SymScalar t1(0), t2(0);
    int count = g.m_quadratic_solver.SymSolvequad(A, B, C, &t1, &t2, single);
    if (g.m_model) {
        t1 = g.m_model->CreateIntermediateParameter(t1, 0);
        t2 = g.m_model->CreateIntermediateParameter(t2, 0);
    }
    // Both points are written whatever count is, so count must be read first.
    X1 = X0 + t1 * D;
    X2 = X0 + t2 * D;
    return count;
}

} // namespace

// Needs normals that are not parallel, and never sets status, so callers must pass it in as 0. X0
// is the combination of the normals lying in both planes: N1 = (1, 0, 0), h1 = 2, N2 = (1, 1, 0),
// h2 = 5 give delta = 1, c1 = -1, c2 = 3 and X0 = (2, 3, 0).
void SymGeometryConstructor::s_parametric_line(SymVector3D N1, SymScalar h1, SymVector3D N2, SymScalar h2,
                                               SymVector3D& X0, SymVector3D& D, int&) {
    D = N1 ^ N2;
    D.x = IntermediateParameter(D.x, 0);
    D.y = IntermediateParameter(D.y, 0);
    D.z = IntermediateParameter(D.z, 0);
    SymScalar a11 = IntermediateParameter(N1 * N1, 0);
    SymScalar a22 = IntermediateParameter(N2 * N2, 0);
    SymScalar a12 = IntermediateParameter(N1 * N2, 0);
    SymScalar delta = IntermediateParameter(a11 * a22 - pow(a12, I(2)), 0);
    SymScalar c1 = IntermediateParameter((a22 * h1 - a12 * h2) / delta, 0);
    SymScalar c2 = IntermediateParameter((a11 * h2 - a12 * h1) / delta, 0);
    X0 = c1 * N1 + c2 * N2;
    X0.x = IntermediateParameter(X0.x, 0);
    X0.y = IntermediateParameter(X0.y, 0);
    X0.z = IntermediateParameter(X0.z, 0);
}

int SymGeometryConstructor::s_cylinderchord(SymVector3D N1, SymScalar h1, SymVector3D N2, SymScalar h2, SymVector c,
                                            SymScalar R, SymVector3D& X1, SymVector3D& X2, int& status, bool single) {
    SymVector3D X0(I(0), I(0), I(0)), D(I(0), I(0), I(0));
    s_parametric_line(N1, h1, N2, h2, X0, D, status);
    if (status != 0) return 0;
    SymVector u = SymVector(X0.x, X0.y, false) - c;
    SymVector w(D.x, D.y, false);
    // Only x and y enter here; r follows from the planes. With c the origin, R = 5, X0 = (3, 0, 0)
    // and D = (0, 1, 0), C is -16 and t is 4 or -4.
    SymScalar A = IntermediateParameter(w * w, 0);
    SymScalar B = IntermediateParameter((u * w) * I(2), 0);
    SymScalar C = IntermediateParameter(u * u - R * R, 0);
    return PointsOnLine(*this, A, B, C, X0, D, X1, X2, single);
}

int SymGeometryConstructor::s_hyperboloidchord(SymVector3D N1, SymScalar h1, SymVector3D N2, SymScalar h2,
                                               SymVector3D Q, SymScalar k, SymVector3D& X1, SymVector3D& X2,
                                               int& status, bool single) {
    SymVector3D X0(I(0), I(0), I(0)), D(I(0), I(0), I(0));
    s_parametric_line(N1, h1, N2, h2, X0, D, status);
    if (status != 0) return 0;
    SymScalar ex = X0.x - Q.x;
    SymScalar ey = X0.y - Q.y;
    ex = IntermediateParameter(ex, 0);
    ey = IntermediateParameter(ey, 0);
    SymScalar ez = IntermediateParameter(X0.z - Q.z, 0);
    SymVector u(ex, ey, false);
    SymVector w(D.x, D.y, false);
    // The r part is subtracted, so A can be negative, or zero, which leaves a linear equation.
    SymScalar A = IntermediateParameter(w * w - D.z * D.z, 0);
    SymScalar B = IntermediateParameter((u * w) * I(2) - (D.z * ez) * I(2), 0);
    SymScalar C = IntermediateParameter((u * u - ez * ez) - k * k, 0);
    return PointsOnLine(*this, A, B, C, X0, D, X1, X2, single);
}

int SymGeometryConstructor::gspecialhchord(SymVector3D N1, SymScalar h1, SymVector3D N2, SymScalar h2, SymVector3D Q,
                                           SymScalar k, int b, SymVector3D& X1, SymVector3D& X2, int& status,
                                           bool single) {
    if (b != 0) {
        // The distance from Q becomes |r - b Q.z|, and k plays no part: for Q.z = 2 and r = 3 it
        // is 1 with b = 1, and 5 with b = -1.
        Q.z = I(b) * Q.z;
        return s_hyperboloidchord(N1, h1, N2, h2, Q, I(0), X1, X2, status, single);
    }
    SymVector c(Q.x, Q.y, false);
    // With b = 0 the distance from Q does not depend on r: Q.z = 3 and k = 4 give R = 5.
    SymScalar R = sqrt(IntermediateParameter(Q.z * Q.z + k * k, 0));
    return s_cylinderchord(N1, h1, N2, h2, c, R, X1, X2, status, single);
}

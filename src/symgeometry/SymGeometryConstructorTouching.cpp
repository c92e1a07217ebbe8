// Circles touching three mutually touching circles.

#include <cmath>

#include "algebra/SymScalar.h"
#include "geometry/coregeom.h"
#include "geometry/edge.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"
#include "symgeometry/SymTransform.h"

namespace {

SymScalar I(int k) { return SymScalar(k); }

// Twice the signed area of the triangle o, a, b: positive when they turn counterclockwise.
double Cross(s_point const& o, s_point const& a, s_point const& b) { return ((a - o) ^ (b - o)).AsDouble(); }

double Value(SymScalar const& x) { return x.RealValue().AsDouble(); }

// Fills the result where no circle is constructed; callers must go by status.
SymCircle UnitCircle() { return SymCircle(SymVector3D(I(0), I(0), I(1))); }

// The circle holding three touching circles has its centre on the side of
// C1 C2 where C3 lies, or on the other when one circle dwarfs the others:
// the side whose point keeps R - r3 from C3, by the cached values. A tie
// keeps g.
int HoldingSide(s_point const& n1, s_point const& n2, s_point const& n3, double r1, double r2, double r3, double R,
                int g) {
    double miss[2];
    for (int i = 0; i < 2; ++i) {
        int status = 0;
        // A circle that holds the others has its centre at R - r from each of theirs. Both
        // candidates meet this for the first two, so only the distance to n3 can tell them apart.
        s_point x = point_dp_dp(n1, SCReal(R - r1), n2, SCReal(R - r2), i == 0 ? g : -g, status, n1);
        miss[i] = std::fabs(distance(x, n3).AsDouble() - (R - r3));
    }
    return miss[1] < miss[0] ? -g : g;
}

} // namespace

// Descartes' circle theorem on curvatures, for the small circle in the gap between the three.
// Radii 1/2, 1/2, 1/3 have curvatures 2, 2, 3, so s = 4 and R = 1 / (7 + 8) = 1/15.
int SymGeometryConstructor::ttc_radius_external(SymScalar r1, SymScalar r2, SymScalar r3, SymScalar& R, SymScalar&) {
    SymScalar k1 = I(1) / r1, k2 = I(1) / r2, k3 = I(1) / r3;
    SymScalar s = IntermediateParameter(sqrt((k1 * k2 + k1 * k3) + k2 * k3), 0);
    R = IntermediateParameter(I(1) / (((k1 + k2) + k3) + I(2) * s), 0);
    return 1;
}

// The same theorem for the circle around the three, whose curvature counts as negative. Curvatures
// 2, 2, 3 give R = 1 / (-7 + 8) = 1. R is positive only while 2s exceeds the sum of the
// curvatures.
int SymGeometryConstructor::ttc_all_inside_me(SymScalar r1, SymScalar r2, SymScalar r3, SymScalar& R, SymScalar&) {
    SymScalar k1 = I(1) / r1, k2 = I(1) / r2, k3 = I(1) / r3;
    SymScalar s = IntermediateParameter(sqrt((k1 * k2 + k1 * k3) + k2 * k3), 0);
    R = IntermediateParameter(I(1) / (((-k1 - k2) - k3) + I(2) * s), 0);
    return 1;
}

// The first circle holds the other two, so its curvature enters with a minus sign. Curvatures 1,
// 2, 3 give s = 1 and the two solutions 1/6 and 1/2. The return value counts the usable ones: a
// negative R2 is left out.
int SymGeometryConstructor::ttc_radius_inside_first(SymScalar r1, SymScalar r2, SymScalar r3, SymScalar& R,
                                                    SymScalar& R2) {
    SymScalar k1 = I(1) / r1, k2 = I(1) / r2, k3 = I(1) / r3;
    SymScalar s = IntermediateParameter(sqrt(((-k1) * k2 - k1 * k3) + k2 * k3), 0);
    R = IntermediateParameter(I(1) / (((-k1 + k2) + k3) + I(2) * s), 0);
    R2 = IntermediateParameter(I(1) / (((-k1 + k2) + k3) - I(2) * s), 0);
    return Numeric(R2) >= 0 ? 2 : 1;
}

SymCircle SymGeometryConstructor::circle_tangent_to_three_circles(SymCircle c1, int flag1, SymCircle c2, int flag2,
                                                                  SymCircle c3, int flag3, int root, s_point N,
                                                                  int& status) {
    // A flag of 1 means contact from outside, with centres R + r apart; otherwise the distance is
    // R - r, or the given circle holds the sought one.
    int which = (flag1 == 1 ? 1 : 0) + (flag2 == 1 ? 2 : 0) + (flag3 == 1 ? 4 : 0);
    // With two flags set, the circle without one is moved to the front. The call then arrives with
    // which == 6, so it recurses only once.
    if (which == 3) return circle_tangent_to_three_circles(c3, flag3, c1, flag1, c2, flag2, root, N, status);
    if (which == 5) return circle_tangent_to_three_circles(c2, flag2, c1, flag1, c3, flag3, root, N, status);
    if (which == 1 || which == 2 || which == 4) {
        status = 1;
        return UnitCircle();
    }
    s_point n1 = c1.RealCircle().centre, n2 = c2.RealCircle().centre, n3 = c3.RealCircle().centre;
    SymScalar r1 = c1.radius, r2 = c2.radius, r3 = c3.radius;
    SymScalar R, R2;
    SymPoint centre(I(0), I(0));
    if (which == 7 || which == 0) {
        // The side of C1 C2 that C3 lies on.
        int g = Cross(n1, n2, n3) > 0 ? 1 : -1;
        if (which == 7) {
            ttc_radius_external(r1, r2, r3, R, R2);
            // The given circles touch, so r1 + r2 is the distance of their centres and none has to
            // be measured.
            centre = point_dp_dp(c1.center, R + r1, c2.center, R + r2, r1 + r2, g, status, N);
        } else {
            ttc_all_inside_me(r1, r2, r3, R, R2);
            g = HoldingSide(n1, n2, n3, Value(r1), Value(r2), Value(r3), Value(R), g);
            centre = point_dp_dp(c1.center, R - r1, c2.center, R - r2, r1 + r2, g, status, N);
        }
    } else {
        int count = ttc_radius_inside_first(r1, r2, r3, R, R2);
        // root == 1 asks for the larger circle; when there is only one solution, R stands.
        if (count == 2 && root == 1) R = R2;
        // The side of C2 C3 on which C1 lies is the default for the centre, and root == -1 takes
        // the other.
        double q = Cross(n2, n3, n1);
        int g;
        if (std::fabs(q) >= 1e-8) {
            g = q > 0 ? 1 : -1;
            if (root == -1) g = -g;
        } else {
            // Collinear centres: the numeric solution tells the side.
            g = Cross(n2, n3, N) > 0 ? 1 : -1;
        }
        centre = point_dp_dp(c2.center, R + r2, c3.center, R + r3, r2 + r3, g, status, N);
    }
    return SymCircle(SymVector3D(centre.x(), centre.y(), R));
}

SymCircle SymGeometryConstructor::circle_tangent_to_two_circles_and_line(SymCircle c1, int flag1, SymCircle c2,
                                                                         int flag2, SymLine line, int& status) {
    double nx = Value(line.normal.x()), ny = Value(line.normal.y()), c = Value(line.constant);
    s_point n1 = c1.RealCircle().centre, n2 = c2.RealCircle().centre;
    double h1 = nx * n1.x.AsDouble() + ny * n1.y.AsDouble() + c;
    double h2 = nx * n2.x.AsDouble() + ny * n2.y.AsDouble() + c;
    // Both circles must be touched from outside and lie strictly on one side of the line. The
    // negated test also turns away a NaN.
    if (flag1 != 1 || flag2 != 1 || !(h1 * h2 > 0)) {
        status = 1;
        return UnitCircle();
    }
    SymScalar s = I(h1 < 0 ? -1 : 1);
    SymScalar r1 = c1.radius, r2 = c2.radius;
    // This is 1/sqrt(R) = 1/sqrt(r1) + 1/sqrt(r2) squared, which holds for circles that touch each
    // other and the line. Radii 4 and 4 give 1/R = 1/4 + 1/4 + 2/4, so R = 1.
    SymScalar R = I(1) / ((I(1) / r1 + I(1) / r2) + I(2) / sqrt(r1 * r2));
    R = IntermediateDistance(R, 1);
    // Forward along the quarter turn of n when C2 lies that way from C1.
    double cross = (n2.x.AsDouble() - n1.x.AsDouble()) * ny - (n2.y.AsDouble() - n1.y.AsDouble()) * nx;
    int g = cross > 0 ? -1 : 1;
    // Distances to the line are signed, so s puts the centre on the circles' side; C1 touches the
    // line, hence its own distance is r1 * s.
    SymPoint centre = point_dp_dl(c1.center, R + r1, line, R * s, r1 * s, g, status);
    return SymCircle(SymVector3D(centre.x(), centre.y(), R));
}

// The given circle touches both lines, and the sign of k chooses the direction along line1 in
// which the new circle lies.
SymCircle SymGeometryConstructor::circle_tangent_to_circle_and_two_lines(SymCircle c, SymLine line1, int k,
                                                                         SymLine line2, int& status) {
    double cross =
        Value(line1.normal.x()) * Value(line2.normal.y()) - Value(line1.normal.y()) * Value(line2.normal.x());
    SymCircle result = UnitCircle();
    if (!(std::fabs(cross) >= 1e-8)) {
        // Between parallel lines the next circle has the same radius, its centre one diameter
        // further along.
        SymVector along = line1.normal.perpendicular();
        SymPoint centre(c.center + (I(2 * k) * c.radius) * along);
        result = SymCircle(SymVector3D(centre.x(), centre.y(), c.radius));
    } else {
        SymPoint X = point_tl_tl(line1, line2);
        SymScalar D = IntermediateDistance(distance(c.center, X), 1);
        s_point V = X.RealPoint() - c.center.RealPoint();
        double ux = -Value(line1.normal.y()), uy = Value(line1.normal.x());
        double length = std::sqrt(ux * ux + uy * uy);
        // Only the sign of p matters: positive when the chosen direction leads towards X, where
        // the lines meet.
        double p = (V.x.AsDouble() * ux + V.y.AsDouble() * uy) / length * k;
        SymScalar r = c.radius;
        // The new circle is an image of c scaled about X, which keeps it touching both lines. For
        // D = 3 and r = 1, t = 1/2 puts its centre 1.5 from X with radius 0.5, and 1.5 = 1 + 0.5
        // is contact; away from X, t = 2 gives radius 2 at distance 6. D must exceed r.
        SymScalar t = p > 0 ? (D - r) / (D + r) : (D + r) / (D - r);
        SymPoint centre = dilate(t, X) * c.center;
        result = SymCircle(SymVector3D(centre.x(), centre.y(), t * r));
    }
    status = 0;
    return result;
}

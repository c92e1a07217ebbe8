// Circles tangent to lines and circles through points.

#include <cmath>

#include "algebra/SymScalar.h"
#include "geometry/figure_unit.h"
#include "numeric/SymMatrix.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

// Finds circles from conditions on their centre and radius, held together as the point (x, y, r).
// Signed distances from three lines are linear in that point and go through solvelinears as a 3 by
// 3 system; the other constructions intersect lines that hold the centre and then work out the
// radius. Signs and degenerate cases are decided on numeric values, while the results stay
// symbolic. Apart from special_circle_tp_tp_tl, the methods that take a status write it only on
// failure, so it must be 0 on entry.
constexpr double kSingular = 1e-12;
constexpr double kParallel = 1e-6;

SymScalar I(int k) { return SymScalar(k); }

SymCircle MakeCircle(SymVector const& centre, SymScalar const& radius) {
    return SymCircle(SymVector3D(centre.x(), centre.y(), radius));
}

// The radius a circle touching the line from its centre has.
SymScalar UnsignedDistance(SymPoint const& centre, SymLine const& line) {
    SymScalar r = distance(centre, line);
    return r.RealValue().AsDouble() < 0 ? -r : r;
}

} // namespace

// Grows small figures only: a unit of 0.1 gives 100, a unit of 1 or more gives 1.
double InverseUnitSquared() {
    const double unit = figure_unit();
    return unit < 1.0 ? 1.0 / (unit * unit) : 1.0;
}

// States that the centre's signed distance from the line is side * (d + r), or side * d when
// radius_flag is 0, multiplied through by the normal's length to avoid a division. For normal (0,
// 1), constant 0, d = 2 and side 1 the row reads y - r = 2, so a circle of radius 3 has its centre
// at y = 5.
void SymGeometryConstructor::linear_coefficients_circle_dl(SymLine line, SymScalar d, int radius_flag, int side,
                                                           SymVector3D& coefficients, SymScalar& right) {
    SymScalar s(side);
    SymScalar length = line.normal.representation()->length();
    coefficients = SymVector3D(line.normal.x(), line.normal.y(), SymScalar(-side) * length);
    if (radius_flag == 0) coefficients.z = I(0);
    right = (s * d) * length - line.constant;
}

SymVector3D SymGeometryConstructor::solvelinears(SymVector3D A1, SymScalar h1, SymVector3D A2, SymScalar h2,
                                                 SymVector3D A3, SymScalar h3, int& status) {
    DenseMatrix M(3, 3);
    DenseMatrix B(3, 1);
    SymVector3D const* rows[3] = {&A1, &A2, &A3};
    SymScalar const* sides[3] = {&h1, &h2, &h3};
    for (int k = 0; k < 3; ++k) {
        // A row is a line's normal, which a line through two points has as long as their
        // distance: in a figure away from unit size each row is taken in the power of a thousand
        // nearest its length, so that the determinant is the one its copy at unit size has, and
        // not below the number type's least divisor.
        SymScalar factor(1);
        if (figure_unit() != 1.0) {
            double squared = 0.0;
            for (int i = 0; i < 3; ++i) squared += Numeric(rows[k]->component(i)) * Numeric(rows[k]->component(i));
            // A row of length 0.002 gives -1 here and so a factor of 1000, which makes its length
            // 2.
            const double thousands = std::round(std::log10(std::sqrt(squared)) / 3.0);
            // A row of zeros has an infinite logarithm and keeps the factor 1.
            if (std::isfinite(thousands) && thousands != 0.0)
                factor = pow(SymScalar(1000), SymScalar(static_cast<int>(-thousands)));
        }
        for (int i = 0; i < 3; ++i) M(k, i) = factor * rows[k]->component(i);
        // The right side takes the same factor as its row, so the solution does not change.
        B(k, 0) = factor * *sides[k];
    }
    SymScalar D = M.Determinant();
    // Parallel lines, or no condition on the radius: no single solution.
    if (std::fabs(Numeric(D)) < kSingular) {
        status = 1;
        return SymVector3D();
    }
    D = IntermediateParameter(D, 0);
    SymScalar solution[3];
    // Cramer's rule: unknown i is the determinant with column i replaced by the right sides, over
    // D.
    for (int i = 0; i < 3; ++i) solution[i] = ColumnReplacedMatrix(&M, i, &B, 0).Determinant() / D;
    return SymVector3D(solution[0], solution[1], solution[2]);
}

SymCircle SymGeometryConstructor::circle_dl_dl_dl(SymLine line1, SymScalar d1, int radius_flag1, int side1,
                                                  SymLine line2, SymScalar d2, int radius_flag2, int side2,
                                                  SymLine line3, SymScalar d3, int radius_flag3, int side3,
                                                  int& status) {
    SymVector3D A[3];
    SymScalar h[3];
    linear_coefficients_circle_dl(line1, d1, radius_flag1, side1, A[0], h[0]);
    linear_coefficients_circle_dl(line2, d2, radius_flag2, side2, A[1], h[1]);
    linear_coefficients_circle_dl(line3, d3, radius_flag3, side3, A[2], h[2]);
    // Starts at 0 because solvelinears sets it only when it fails.
    int singular = 0;
    SymVector3D v = solvelinears(A[0], h[0], A[1], h[1], A[2], h[2], singular);
    if (singular) {
        status = 1;
        return SymCircle(SymVector3D(I(0), I(0), I(1)));
    }
    return SymCircle(v);
}

void SymGeometryConstructor::circles_tpl_tl(SymPoint P, SymLine line1, int side1, bool tangent1, SymLine line2,
                                            int side2, bool tangent2, SymCircle& circle1, SymCircle& circle2,
                                            int& status) {
    // Lp is the perpendicular to line1 through P, which holds the centre of a circle touching
    // line1 at P.
    SymLine Lp(Perp(line1.normal), P);
    double cross =
        Numeric(line1.normal.x()) * Numeric(line2.normal.y()) - Numeric(line1.normal.y()) * Numeric(line2.normal.x());
    if (std::fabs(cross) < kParallel) {
        status = 1;
        return;
    }
    if (tangent1 && tangent2) {
        SymPoint C1 = point_tl_tl(angle_bisector(line1, side1, line2, side2), Lp);
        // Turning side1 round gives the other bisector, and with it the second circle.
        SymPoint C2 = point_tl_tl(angle_bisector(line1, -side1, line2, side2), Lp);
        circle1 = MakeCircle(C1, UnsignedDistance(C1, line1));
        circle2 = MakeCircle(C2, UnsignedDistance(C2, line1));
        return;
    }
    if (tangent1) {
        SymPoint C = point_tl_tl(line2, Lp);
        circle1 = MakeCircle(C, UnsignedDistance(C, line1));
        // There is one solution here, given twice so that both outputs are set.
        circle2 = circle1;
        return;
    }
    SymVector u1 = line1.normal.normalvector();
    SymVector u2 = line2.normal.normalvector();
    SymVector d1 = Perp(u1);
    SymScalar S = fabs(u1 ^ u2);
    // Perpendicular lines: the larger circle would be infinite.
    if (std::fabs(1 - Numeric(S)) < kSingular) {
        status = 1;
        return;
    }
    // The centre lies on line1 at a distance t from P, and t must equal its distance from line2.
    // Moving away from line2 gives |h| + t S = t, moving towards it |h| - t S = t: with |h| = 3
    // and S = 0.5, t1 = 6 and t2 = 2. The sign g picks the direction along d1 that leads away.
    SymScalar h = distance(P, line2);
    SymScalar g(Numeric(d1 * u2) * Numeric(h) > 0 ? 1 : -1);
    SymScalar t1 = fabs(h) / (I(1) - S);
    SymScalar t2 = fabs(h) / (I(1) + S);
    circle1 = MakeCircle(P + (g * t1) * d1, t1);
    circle2 = MakeCircle(P - (g * t2) * d1, t2);
}

SymScalar SymGeometryConstructor::AreaTimes2(SymPoint P1, SymPoint P2, SymPoint P3) {
    SymScalar x1 = P1.x(), y1 = P1.y(), x2 = P2.x(), y2 = P2.y(), x3 = P3.x(), y3 = P3.y();
    SymScalar y3x2 = y3 * x2;
    SymScalar y3x1 = y3 * x1;
    SymScalar y2x3 = y2 * x3;
    SymScalar y2x1 = y2 * x1;
    SymScalar y1x3 = y1 * x3;
    SymScalar y1x2 = y1 * x2;
    SymScalar A = ((((y1x2 - y1x3) - y2x1) + y2x3) + y3x1) - y3x2;
    // Points in anticlockwise order come out negative: (0, 0), (4, 0), (0, 3) give -12, returned
    // as 12, twice the area of 6.
    return Numeric(A) < 0 ? -A : A;
}

// The points must not be collinear, since the bisectors would be parallel and K zero. The radius
// is the product of the sides over four times the area: sides 3, 4, 5 give 60 / 24 = 2.5. The
// factor multiplies both parts, so it cancels.
SymCircle SymGeometryConstructor::circle_tp_tp_tp(SymPoint P1, SymPoint P2, SymPoint P3) {
    SymPoint C = point_tl_tl(perpendicular_bisector(P1, P3), perpendicular_bisector(P2, P3));
    const double k = InverseUnitSquared();
    const SymScalar factor{SCReal(k)};
    SymScalar K = AreaTimes2(P1, P2, P3) * I(2);
    K = IntermediateParameter(k != 1.0 ? K * factor : K, 0);
    SymScalar a = distance(P1, P2);
    SymScalar b = distance(P2, P3);
    SymScalar c = distance(P1, P3);
    SymScalar product = (a * b) * c;
    if (k != 1.0) product = product * factor;
    return MakeCircle(C, product / K);
}

SymCircle SymGeometryConstructor::circle_tp_tp_tp(SymPoint P1, SymPoint P2, SymPoint P3, SymScalar d, SymScalar alpha) {
    SymPoint C = point_tl_tl(perpendicular_bisector(P1, P3), perpendicular_bisector(P2, P3));
    // By the law of sines a chord d seen from the circle under the angle alpha has d = 2 r
    // sin(alpha): d = 3 with a sine of 0.5 gives 3. The sine must not be zero.
    return MakeCircle(C, fabs(d / (I(2) * sin(alpha, false))));
}

SymCircle SymGeometryConstructor::special_circle_tp_tp_tl(SymPoint P1, SymPoint P2, SymLine line, int& status) {
    status = 0;
    SymLine bisector = perpendicular_bisector(P1, P2);
    // Only the line's direction is used, so P1 has to lie on it for the circle to touch it there.
    // For the x axis, P1 = (0, 0) and P2 = (4, 2), the centre is (0, 5) and the radius 5.
    SymLine normal_at_P1(Perp(line.normal), P1);
    SymPoint C = point_tl_tl(bisector, normal_at_P1);
    return MakeCircle(C, IntermediateDistance(distance(C, P1), 1));
}

// Point and line primitives by distance.

#include <algorithm>
#include <cmath>

#include "algebra/RValueLeaves.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "geometry/coregeom.h"
#include "geometry/figure_unit.h"
#include "geometry/vertex.h"
#include "symgeometry/AddedVariableNotifier.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

constexpr double kTiny = 1e-8;

SymScalar I(int k) { return SymScalar(k); }
SymScalar Squared(SymScalar const& x) { return pow(x, I(2)); }

// The sign of the way from `from` to the fixed place along `along`, as the values put them.
SymScalar SideToward(s_point const& toward, SymPoint const& from, SymVector const& along) {
    // The fixed place enters as constants while from and along stay symbolic, so the sign is an
    // expression of the figure and not a choice frozen here.
    SymVector const to = SymPoint(SymScalar(toward.x), SymScalar(toward.y)) - from;
    return signum(to * along);
}

} // namespace

// Meets the circles about P1 and P2; d must be the distance between the centres. The point is
// written as a foot on the centres' line plus a multiple of Perp(v). A given toward overrides
// side, and without it a negative side takes the opposite half plane.
SymPoint SymGeometryConstructor::point_dp_dp(SymPoint P1, SymScalar r1, SymPoint P2, SymScalar r2, SymScalar d,
                                             int side, int& status, s_point q, s_point const* toward) {
    status = 0;
    // Centres at one place, circles of one radius: told at a share of the figure's unit below unit
    // size, as its copy at unit size tells them.
    const double tiny = kTiny * std::min(1.0, figure_unit());
    // The two circles coincide, so any point of the one circle will do: the angle becomes free and
    // starts at the direction of q, and side and toward play no part.
    if (std::fabs(Numeric(d)) < tiny && std::fabs(Numeric(r1) - Numeric(r2)) < tiny) {
        SymScalar theta;
        return point_dp(P1, r1, q, theta);
    }
    SymVector v = P2 - P1;
    if (r1.Compare(r2, CanonicalComparison()) != 0) {
        // Both distances along and across the centres' line are over 2d^2:
        // one node serves both.
        SymScalar twice_d2 = Squared(d) * I(2);
        // With d = 5, r1 = 3, r2 = 4, a is 18 and H is sqrt(12 * 4 * 6 * 2) = 24. Divided by 2d^2
        // = 50 they give 0.36 and 0.48, the fractions of v and Perp(v) that lead to a point 1.8
        // along and 2.4 across.
        SymScalar a = IntermediateDistance(Squared(d) + Squared(r1) - Squared(r2), 0);
        // Four times the area of the triangle of the centres and the point.
        SymScalar H = sqrt(d + r1 + r2) * sqrt(d + r1 - r2) * sqrt(d - r1 + r2) * sqrt(r1 + r2 - d);
        SymScalar h = IntermediateDistance(H, 1);
        // Both quotients are of squares of lengths, taken at the size of their copies at unit size.
        if (const double k = InverseUnitSquared(); k != 1.0) {
            // The divisor and both dividends take the same factor, so the quotients keep their
            // values.
            const SymScalar factor{SCReal(k)};
            twice_d2 = twice_d2 * factor;
            a = a * factor;
            h = h * factor;
        }
        a = a / twice_d2;
        h = h / twice_d2;
        if (toward) h = h * SideToward(*toward, P1, Perp(v));
        else if (side < 0) h = -h;
        return SymPoint((P1 + a * v) + h * Perp(v));
    }
    // Equal radii put the point on the perpendicular bisector, so the foot is the midpoint and
    // only the height needs a root.
    SymPoint M(SymScalar(new RVRational(1, 2), SCReal(0.5)) * (P1 + P2));
    // When d or r1 is itself a root, squaring first removes it, where the factored form would nest
    // one root in another. For r1 = 5 and d = 6 both forms give 8, then 8 / 12 of Perp(v), a
    // height of 4.
    SymScalar h = d.IsSqrt() || r1.IsSqrt() ? IntermediateDistance(sqrt(I(4) * Squared(r1) - Squared(d)), 0)
                                            : IntermediateDistance(sqrt(I(2) * r1 + d) * sqrt(I(2) * r1 - d), 0);
    h = h / (I(2) * d);
    if (toward) h = h * SideToward(*toward, M, Perp(v));
    else if (side < 0) h = -h;
    return SymPoint(M + h * Perp(v));
}

// h is the signed distance of P from L and may not exceed r in size, or the root is not real. The
// step along the line is divided by the normal's length because Perp(L.normal) has that length: r
// = 5, h = 3 and a normal of length 2 give t = 2, a step of 4.
SymPoint SymGeometryConstructor::point_dp_tl(SymPoint P, SymScalar r, SymLine L, SymScalar h, int side, int& status,
                                             s_point const* toward) {
    status = 0;
    SymScalar length = L.normal.representation()->length();
    SymPoint foot = P;
    SymScalar t;
    // P is already on the line, so it is its own foot and no projection or root enters the
    // expression.
    if (h.IsZero()) {
        t = r / length;
    } else {
        foot = projectpointonline(P, L, h);
        t = IntermediateDistance(sqrt(r * r - h * h) / length, 0);
    }
    if (toward) t = t * SideToward(*toward, foot, Perp(L.normal));
    else if (side < 0) t = -t;
    return SymPoint(foot + t * Perp(L.normal));
}

SymPoint SymGeometryConstructor::point_dp_dl(SymPoint P, SymScalar r, SymLine L, SymScalar e, SymScalar h, int side,
                                             int& status, s_point const* toward) {
    // Moving the line by e turns the distance condition into incidence; P's signed distance from
    // the moved line is then h - e, for example 5 - 2 = 3.
    return point_dp_tl(P, r, line_offset(L, e), h - e, side, status, toward);
}

SymPoint SymGeometryConstructor::point_dl_dl(SymLine L1, SymScalar e1, SymLine L2, SymScalar e2, int&, SymPoint) {
    return point_tl_tl(line_offset(L1, e1), line_offset(L2, e2));
}

SymPoint SymGeometryConstructor::point_dp(SymPoint P, SymScalar r, s_point q, SymScalar& theta) {
    // The direction from P to q gives the free angle its starting value; theta is handed back so
    // that the caller can refer to the same parameter.
    theta = FreeAngle(angle(s_vector(q - P.RealPoint())));
    return SymPoint(P + SymVector(new SymPolarVector(r, theta)));
}

SymPoint SymGeometryConstructor::point_dl(SymLine L, SymScalar e, s_point q) {
    return point_tl(line_offset(L, e), q, nullptr, nullptr);
}

SymPoint SymGeometryConstructor::point_at_circle_tangency(SymCircle C1, SymCircle C2) {
    // Starting from the larger circle serves inner and outer contact alike. With radius 5 at 0 and
    // radius 2 at 3 or at 7, the contact is at 5 both times; from the inner circle the same step
    // would go the wrong way.
    SymCircle const& big = Numeric(C1.radius) < Numeric(C2.radius) ? C2 : C1;
    // big is bound to one of the two parameters themselves, so comparing addresses tells which one
    // is left.
    SymCircle const& other = &big == &C1 ? C2 : C1;
    SymVector u = other.center - big.center;
    u.representation()->normalise();
    return SymPoint(big.center + big.radius * u);
}

// The distances are signed, and |r1 - r2| may not exceed the distance of the points. The normal is
// b times the quarter turn of v minus a times v, which makes it unit and gives n * v = -delta. For
// P1 = (0, 0), P2 = (5, 0), r1 = 4, r2 = 1 it is (-0.6, 0.8) with c = 4, and P2 gets -3 + 4 = 1.
// Another value of which swaps the roles of the points and gives the mirror solution.
SymLine SymGeometryConstructor::line_dp_dp(SymPoint P1, SymScalar r1, SymPoint P2, SymScalar r2, int which,
                                           int& status) {
    status = 0;
    SymVector v = which == 1 ? P2 - P1 : P1 - P2;
    SymScalar delta = which == 1 ? r1 - r2 : r2 - r1;
    SymScalar D = IntermediateDistance(v * v, 0);
    SymScalar a = delta / D;
    SymScalar b = sqrt(D - delta * delta) / D;
    SymScalar nx = IntermediateParameter((-v.y()) * b - v.x() * a, 0);
    SymScalar ny = IntermediateParameter((-v.y()) * a + v.x() * b, 0);
    // Either point fixes the constant; a zero r2 lets the line be anchored at P2 without a
    // distance term.
    SymScalar c = r2.IsZero() ? IntermediateParameter(-(nx * P2.x() + ny * P2.y()), 0)
                              : IntermediateParameter(-(nx * P1.x() + ny * P1.y()) + r1, 0);
    return SymLine(SymVector(nx, ny, true), c);
}

SymLine SymGeometryConstructor::line_tp(SymPoint P, SymScalar, s_line l, gline* numeric_line) {
    // theta is the angle of the normal, not of the line itself.
    SymScalar theta = FreeAngle(angle(l.normal));
    // The page recomputes the free direction from the drawn line.
    AddedVariableNotifier* notifier = m_model && numeric_line ? m_model->Notifier() : nullptr;
    if (notifier && notifier->WantNotified(theta))
        notifier->NotifyLinePointDirection(SCGObject(numeric_line), P, theta, false);
    return SymLine(SymVector(new SymPolarVector(I(1), theta)), P);
}

SymLine SymGeometryConstructor::line_dp(SymPoint P, SymScalar e, s_line l, gline* numeric_line) {
    // The line through P is moved by -e, which leaves P at signed distance e from it; line_al_dp
    // and line_direction_dp use the same step.
    return line_offset(line_tp(P, e, l, numeric_line), -e);
}

SymLine SymGeometryConstructor::line_al_dp(SymLine L, SymScalar angle, SymPoint P, SymScalar e) {
    return line_offset(line_al_tp(L, angle, P), -e);
}

SymLine SymGeometryConstructor::line_direction_dp(SymVector v, SymPoint P, SymScalar e) {
    // The line runs along v, so its normal is Perp(v).
    return line_offset(SymLine(Perp(v), P), -e);
}

// Circles at given distances from three points, or from points and lines:
// two conditions become planes of circle space (x, y, r), the third a cone
// or a cylinder, and the chord of the planes' line gives the candidates.

#include "algebra/SymScalar.h"
#include "geometry/coregeom.h"
#include "geometry/edge.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

SymScalar I(int k) { return SymScalar(k); }

SymCircle UnitCircle() { return SymCircle(SymVector3D(I(0), I(0), I(1))); }

// The plane of the two point conditions |C - Pi| = r + qi: their difference.
void PointPlane(SymPoint const& P1, SymScalar const& d1, SymScalar const& q1, SymPoint const& P2, SymScalar const& d2,
                SymScalar const& q2, SymVector3D& N, SymScalar& h) {
    SymVector D = P2 - P1;
    N = SymVector3D(I(2) * D.x(), I(2) * D.y(), I(2) * (q2 - q1));
    h = (d1 - d2) * (d1 + d2) + D * (P2 + P1);
}

// Of two candidates whose discriminants g1 and g2 (the branch signs of each)
// agree, the one nearer the guide: the branch sign cannot tell them apart.
// Otherwise the branch sign times root chooses.
SymCircle ChooseOfTwo(SymCircle const& C1, SymCircle const& C2, int g1, int g2, int root, s_circle const* guide) {
    if (guide && g1 == g2) return second_nearer(C1.RealCircle(), C2.RealCircle(), *guide) ? C2 : C1;
    return g1 * root < 0 ? C2 : C1;
}

// Of the chord's candidates keep one with a positive radius (r1, r2 their
// values); with two, ChooseOfTwo, and the signs are asked for only then.
// Indeterminate radii are neither positive nor negative.
template <class Sign>
SymCircle ChooseCircle(int count, SymVector3D const& X1, double r1, SymVector3D const& X2, double r2, Sign const& g,
                       int root, int& status, s_circle const* guide) {
    SymCircle result = UnitCircle();
    status = 0;
    if (count <= 0) {
        status = 1;
    } else if (count == 1) {
        if (r1 < 0) status = 1;
        else result = SymCircle(X1);
    } else if (r1 > 0 && r2 > 0) {
        int g1 = g(X1);
        result = ChooseOfTwo(SymCircle(X1), SymCircle(X2), g1, guide ? g(X2) : g1, root, guide);
    } else if (r1 > 0) {
        result = SymCircle(X1);
    } else if (r2 > 0) {
        result = SymCircle(X2);
    } else {
        status = 1;
    }
    return result;
}

} // namespace

SymCircle SymGeometryConstructor::circle_dp_dp_dp(SymPoint P1, SymScalar d1, int s1, SymPoint P2, SymScalar d2, int s2,
                                                  SymPoint P3, SymScalar d3, int s3, int root, int, int& status,
                                                  bool single, s_circle const* guide) {
    SymVector3D N1, N2;
    SymScalar h1, h2;
    PointPlane(P1, d1, I(-s1) * d1, P2, d2, I(-s2) * d2, N1, h1);
    h1 = IntermediateParameter(h1, 0);
    PointPlane(P2, d2, I(-s2) * d2, P3, d3, I(-s3) * d3, N2, h2);
    h2 = IntermediateParameter(h2, 0);
    status = 0;
    SymVector3D X1, X2;
    int count = gspecialhchord(N1, h1, N2, h2, SymVector3D(P2.x(), P2.y(), -d2), I(0), -s2, X1, X2, status, single);
    auto sign = [&](SymVector3D const& X) {
        s_point centre(X.x.RealValue(), X.y.RealValue());
        return ::disc_c_dp_dp_dp(P1.RealPoint(), d1.RealValue(), P2.RealPoint(), d2.RealValue(), P3.RealPoint(),
                                 d3.RealValue(), centre, X.z.RealValue());
    };
    return ChooseCircle(count, X1, Numeric(X1.z), X2, Numeric(X2.z), sign, root, status, guide);
}

int SymGeometryConstructor::disc_c_dp_dp_dp(SymPoint A, SymPoint B, SymPoint C, SymPoint D, int& k) {
    if (k < 0) k = Numeric(distance(B, C)) > Numeric(distance(A, B)) ? 1 : 0;
    SymVector v = k != 0 ? C - B : A - B;
    SymVector w = D - B;
    return Numeric(v ^ w) > 0 ? 1 : -1;
}

SymCircle SymGeometryConstructor::circle_dp_dp_dl(SymPoint P1, SymScalar d1, int s1, SymPoint P2, SymScalar d2, int s2,
                                                  SymLine L, SymScalar dL, int radius_flag, int line_side, int root,
                                                  int& status, bool single, s_circle const* guide) {
    SymVector3D N1, N2(I(0), I(0), I(0));
    SymScalar h1, h2(0);
    PointPlane(P1, d1, I(s1) * d1, P2, d2, I(s2) * d2, N1, h1);
    h1 = IntermediateParameter(h1, 0);
    linear_coefficients_circle_dl(L, dL, radius_flag, line_side, N2, h2);
    SymVector3D X1, X2;
    int count = gspecialhchord(N1, h1, N2, h2, SymVector3D(P2.x(), P2.y(), -d2), I(0), s2, X1, X2, status, single);
    auto sign = [&](SymVector3D const& X) { return disc_c_dp_dp_dl(P1, P2, SymPoint(X.x, X.y)); };
    return ChooseCircle(count, X1, Numeric(X1.z), X2, Numeric(X2.z), sign, root, status, guide);
}

SymCircle SymGeometryConstructor::circle_dp_dl_dl(SymPoint P, SymScalar dP, int sP, SymLine L1, SymScalar d1,
                                                  int radius_flag1, int side1, bool on_line1, SymLine L2, SymScalar d2,
                                                  int radius_flag2, int side2, bool on_line2, int root, int& status,
                                                  bool single, s_circle const* guide) {
    if (dP.IsZero() && d1.IsZero() && d2.IsZero() && (on_line1 || on_line2)) {
        SymCircle C1 = UnitCircle(), C2 = UnitCircle();
        if (on_line1) circles_tpl_tl(P, L1, side1, radius_flag1 != 0, L2, side2, radius_flag2 != 0, C1, C2, status);
        else circles_tpl_tl(P, L2, side2, radius_flag2 != 0, L1, side1, radius_flag1 != 0, C1, C2, status);
        if (status == 0)
            return ChooseOfTwo(C1, C2, disc_c_dp_dl_dl(P, L1, L2, C1.center), disc_c_dp_dl_dl(P, L1, L2, C2.center),
                               root, guide);
    }
    status = 0;
    SymVector3D N1(I(0), I(0), I(0)), N2(I(0), I(0), I(0));
    SymScalar h1(0), h2(0);
    linear_coefficients_circle_dl(L1, d1, radius_flag1, side1, N1, h1);
    linear_coefficients_circle_dl(L2, d2, radius_flag2, side2, N2, h2);
    SymVector3D X1, X2;
    int count = gspecialhchord(N1, h1, N2, h2, SymVector3D(P.x(), P.y(), -dP), I(0), sP, X1, X2, status, single);
    auto sign = [&](SymVector3D const& X) { return disc_c_dp_dl_dl(P, L1, L2, SymPoint(X.x, X.y)); };
    return ChooseCircle(count, X1, Numeric(X1.z), X2, Numeric(X2.z), sign, root, status, guide);
}

int SymGeometryConstructor::disc_c_dp_dp_dl(SymPoint A, SymPoint B, SymPoint C) {
    SymLine L = line_tp_tp(A, B, SymLine(I(1), I(0), I(0), false));
    return Numeric(L.normal * (C - A)) < 0 ? -1 : 1;
}

int SymGeometryConstructor::disc_c_dp_dl_dl(SymPoint P, SymLine L1, SymLine L2, SymPoint C) {
    SymPoint X = point_tl_tl(L1, L2);
    return Numeric((X - P) * (C - P)) < 0 ? -1 : 1;
}

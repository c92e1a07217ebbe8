// Builders of exact transforms. Each writes the inverse in closed form, so no
// transform is ever inverted symbolically.

#include "geometry/coregeom.h"
#include "geometry/edge.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"
#include "symgeometry/SymTransform.h"

namespace {

// Rows merely carry matrix entries, so the unit flag is false even where, as in a rotation, a row
// has length 1.
SymVector Row(SymScalar const& x, SymScalar const& y) { return SymVector(x, y, false); }

SymScalar Zero() { return SymScalar(0); }

SymScalar One() { return SymScalar(1); }

// The model's name for e, or e itself without a model.
SymScalar Named(SymGeomModel* model, SymScalar const& e) {
    return model ? model->CreateIntermediateParameter(e, 0) : e;
}

// The numeric line of the cached values, not normalised.
s_line RealLine(SymLine const& l) {
    return s_line(l.normal.x().RealValue(), l.normal.y().RealValue(), l.constant.RealValue());
}

SymPoint Crossing(SymLine const& a, SymLine const& b, SymGeometryConstructor* constructor) {
    if (constructor) return constructor->point_tl_tl(a, b);
    // A temporary constructor on a null model finds the crossing, so callers may pass a null
    // constructor.
    SymGeometryConstructor unnamed(nullptr);
    return unnamed.point_tl_tl(a, b);
}

} // namespace

SymTransform translate(SymVector v) {
    SymVector w = -v;
    return SymTransform(Row(One(), Zero()), Row(Zero(), One()), Row(v.x(), v.y()), Row(One(), Zero()),
                        Row(Zero(), One()), Row(w.x(), w.y()), One(), One());
}

// The inverse is written as the transpose, and det and scale as 1, which holds only if c * c + s *
// s = 1. This is not tested.
SymTransform rotate(SymScalar c, SymScalar s) {
    return SymTransform(Row(c, -s), Row(s, c), Row(Zero(), Zero()), Row(c, s), Row(-s, c), Row(Zero(), Zero()), One(),
                        One());
}

SymTransform rotate(SymScalar theta) { return rotate(cos(theta), sin(theta)); }

SymTransform rotate(SymScalar theta, SymPoint p) {
    SymScalar c = cos(theta);
    SymScalar s = sin(theta);
    // The translation works out as P - RP. For a quarter turn about (1, 0), c = 0, s = 1 and g = 1
    // give (1, -1); the turn takes P to (0, 1) and the shift brings it back to (1, 0).
    SymScalar g = One() - c;
    SymScalar px = p.x();
    SymScalar py = p.y();
    // p is fixed: p -> R(p - P) + P, and the inverse is the same with -s.
    SymScalar tx = (px * g) + (py * s);
    SymScalar ty = (py * g) - (px * s);
    // Turning back by theta leaves c and g as they are, so negating s is all the inverse needs.
    SymScalar si = -s;
    SymScalar itx = (px * g) + (py * si);
    SymScalar ity = (py * g) - (px * si);
    return SymTransform(Row(c, -s), Row(s, c), Row(tx, ty), Row(c, -si), Row(si, c), Row(itx, ity), One(), One());
}

// k must not be zero, as the inverse divides by it. The scale is passed as k with its sign, so
// dilate(-2) has det 4 and scale -2, where setdetandscale would give 2.
SymTransform dilate(SymScalar k) {
    return SymTransform(Row(k, Zero()), Row(Zero(), k), Row(Zero(), Zero()), Row(One() / k, Zero()),
                        Row(Zero(), One() / k), Row(Zero(), Zero()), k * k, k);
}

SymTransform dilate(SymScalar k, SymPoint p) {
    // Chosen so that p stays put: k = 3 and p = (2, 0) give t = (-4, 0), and 3 * 2 - 4 = 2.
    SymVector t = p * (One() - k);
    SymScalar m = k.inverse();
    SymVector it = p * (One() - m);
    return SymTransform(Row(k, Zero()), Row(Zero(), k), t, Row(m, Zero()), Row(Zero(), m), it, k * k, k);
}

// Unequal factors have no common scale to pass, so this uses the constructor that derives det and
// scale. Neither factor may be zero.
SymTransform scalexy(SymScalar sx, SymScalar sy) {
    return SymTransform(Row(sx, Zero()), Row(Zero(), sy), Row(Zero(), Zero()), Row(One() / sx, Zero()),
                        Row(Zero(), One() / sy), Row(Zero(), Zero()));
}

SymTransform aligndirections(SymVector u, SymVector v) {
    // For unit vectors c and s are the cosine and sine of the angle from v to u. With v = (1, 0)
    // and u = (0, 1) they are 0 and 1, a quarter turn. Other lengths would multiply both by |u||v|
    // and spoil the transposed inverse.
    SymScalar c = (u.x() * v.x()) + (u.y() * v.y());
    SymScalar s = (u.y() * v.x()) - (u.x() * v.y());
    return SymTransform(Row(c, -s), Row(s, c), Row(Zero(), Zero()), Row(c, s), Row(-s, c), Row(Zero(), Zero()), One(),
                        One());
}

SymTransform reflect(SymLine l, SymGeomModel* model) {
    SymScalar a = l.normal.x();
    SymScalar b = l.normal.y();
    SymScalar c = l.constant;
    SymScalar two(2);
    SymScalar minus_two = -SymScalar(2);
    SymScalar ab = (minus_two * a) * b;
    SymVector t = Row((minus_two * a) * c, (minus_two * b) * c);
    // Placeholders: both branches below assign both rows.
    SymVector r1(One(), Zero(), false);
    SymVector r2(One(), Zero(), false);
    if (l.normal.representation()->length().IsOne()) {
        r1 = Row(One() - ((two * a) * a), ab);
        r2 = Row(ab, One() - ((two * b) * b));
    } else {
        // The formulas hold for a unit normal; otherwise rows and translation must be divided by
        // the squared length. For y = 1 written as normal (0, 2), constant -2, n is 4, the second
        // row (0, -4) becomes (0, -1) and t (0, 8) becomes (0, 2), so y goes to 2 - y.
        SymScalar n = Named(model, l.normal * l.normal);
        r1 = Row(n - ((two * a) * a), ab);
        r2 = Row(ab, n - ((two * b) * b));
        SymScalar k = One() / n;
        r1 = r1 * k;
        r2 = r2 * k;
        t = t * k;
    }
    // Its own inverse.
    return SymTransform(r1, r2, t, r1, r2, t, -SymScalar(1), One());
}

SymTransform createSymTransform(SymVector const& r1, SymVector const& r2, SymVector const& t, int& status) {
    status = 1;
    SymScalar a = r1.component(0);
    SymScalar b = r1.component(1);
    SymScalar c = r2.component(0);
    SymScalar d = r2.component(1);
    SymScalar tx = t.component(0);
    SymScalar ty = t.component(1);
    // The adjugate rows, with the translation to match. For rows (2, 0), (0, 4) and t = (6, 8)
    // they are (4, 0), (0, 2) and (-24, -16); dividing by det 8 gives (1/2, 0), (0, 1/4) and (-3,
    // -2).
    SymVector ir1 = Row(d, -b);
    SymVector ir2 = Row(-c, a);
    SymVector it = Row((b * ty) - (d * tx), (c * tx) - (a * ty));
    SymScalar det = (a * d) - (b * c);
    if (!istiny(det)) {
        status = 0;
        SymScalar g = One() / det;
        ir1 *= g;
        ir2 *= g;
        it *= g;
    }
    return SymTransform(r1, r2, t, ir1, ir2, it);
}

SymTransform align_with_y_axis(SymLine l, SymGeomModel* model) {
    SymPoint p0 = l.point_nearest_origin();
    SymTransform move = translate(-p0);
    SymScalar length = l.normal.representation()->length();
    SymScalar cx = Named(model, l.normal.x() / length);
    SymScalar sy = Named(model, l.normal.y() / length);
    // The line is first moved through the origin, then turned back by the angle of its normal,
    // which lands on (1, 0) and makes the line x = 0.
    return rotate(cx, -sy) * move;
}

// Takes p1 to the origin, turns there, then moves to p3. If |p1p2| is 2 and |p3p4| is 5, p2 lands
// 2 from p3 on the ray to p4. The points of each pair must differ, or there is no direction to
// normalise.
SymTransform alignpointpairs(SymPoint p1, SymPoint p2, SymPoint p3, SymPoint p4, SymGeometryConstructor*) {
    SymVector d1 = p2 - p1;
    SymVector d2 = p4 - p3;
    d1.representation()->normalise();
    d2.representation()->normalise();
    return (translate(p3) * aligndirections(d2, d1)) * translate(-p1);
}

// The normals go to aligndirections undivided, so both should have length 1.
SymTransform alignpointandline(SymPoint p1, SymLine l1, SymPoint p2, SymLine l2, SymGeometryConstructor*) {
    return (translate(p2) * aligndirections(l2.normal, l1.normal)) * translate(-p1);
}

SymTransform similarity(SymPoint p1, SymPoint p2, SymPoint p3, SymPoint p4, int& status) {
    status = 0;
    SymVector d1 = p2 - p1;
    SymVector d2 = p4 - p3;
    // The lengths are read before the vectors are normalised, as their ratio sets the dilation
    // below.
    SymScalar l1 = d1.representation()->length();
    SymScalar l2 = d2.representation()->length();
    SymTransform result;
    if (istiny(l1) || istiny(l2)) {
        status = 1;
        return result;
    }
    d1.representation()->normalise();
    d2.representation()->normalise();
    // Each later step multiplies on the left and so acts after the earlier ones. Turn and dilation
    // are about the origin, so p1 must be there first and p3 be added last.
    result = translate(-p1);
    result = aligndirections(d2, d1) * result;
    result = dilate(l2 / l1) * result;
    result = translate(p3) * result;
    return result;
}

SymTransform affine(SymPoint p1, SymPoint p2, SymPoint p3, SymPoint p4, int& status) {
    SymScalar dx1 = p2.x() - p1.x();
    SymScalar dy1 = p2.y() - p1.y();
    SymScalar dx2 = p4.x() - p3.x();
    SymScalar dy2 = p4.y() - p3.y();
    SymTransform result;
    // The first pair's differences are divisors, and a zero in the second pair would give a zero
    // factor, which scalexy cannot invert.
    if (istiny(dx1) || istiny(dx2) || istiny(dy1) || istiny(dy2)) {
        status = 1;
        return result;
    }
    result = scalexy(dx2 / dx1, dy2 / dy1) * translate(-p1);
    result = translate(p3) * result;
    return result;
}

SymTransform align(SymLine l1, SymLine l2, SymGeometryConstructor* constructor) {
    // The crossing lies on both lines, so a turn about it can carry one onto the other.
    SymPoint p = Crossing(l1, l2, constructor);
    return rotate(angle(l1, l2), p);
}

SymTransform alignlinepairs(SymLine l1, SymLine l2, SymLine l3, SymLine l4, SymGeometryConstructor* constructor) {
    int first = 0;
    int second = 0;
    s_point origin;
    // Only the status is used; the numeric crossing is discarded, and exact crossings are built
    // once both pairs are known to meet.
    point_tl_tl(RealLine(l1), RealLine(l2), first, origin);
    point_tl_tl(RealLine(l3), RealLine(l4), second, origin);
    if (first != 0 || second != 0) return align(l1, l3, constructor);
    SymPoint p12 = Crossing(l1, l2, constructor);
    SymPoint p34 = Crossing(l3, l4, constructor);
    // l2 lands on l4 only if the two pairs cross at the same angle.
    return alignpointandline(p12, l1, p34, l3, constructor);
}

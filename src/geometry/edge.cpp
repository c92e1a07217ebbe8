#include "geometry/edge.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "geometry/figure_unit.h"

namespace {

constexpr double kZero = 1e-12;
constexpr double kParallel = 1e-6;
// Unit normals whose sum is shorter than this are nearly opposite: their sum has lost digits.
constexpr double kNearlyOpposite = 1.0 / 16;

s_line line_with_normal_through(s_vector n, s_point p) { return s_line(n.x, n.y, (-n) * p); }

bool is_small(SCReal const& value, double tolerance) { return fabs(value) < SCReal(tolerance); }

// How far apart two lengths may be and still be read as equal where a circle touches a line or
// another circle. Each length carries the rounding of the figure's coordinates, a few units in
// their last place: in a figure a thousand units across that is more than kZero, and a touch
// point read a hair across the line would not exist. Never tighter than kZero of the figure's
// unit, so that a figure a thousandth across reads its contacts as its copy at unit size does.
SCReal contact_tolerance(std::initializer_list<SCReal> lengths) {
    double largest = figure_unit();
    for (SCReal const& length : lengths) largest = std::max(largest, fabs(length).AsDouble());
    return SCReal(kZero * largest);
}

// Threshold tests read an indeterminate value as small and a unit vector of
// one falls back to (1, 0), so the solvers test their givens first: a
// non-finite given fails the solver or makes its answer indeterminate.
bool finite(SCReal const& r) { return is_finite_value(r); }
bool finite(s_vector const& v) { return finite(v.x) && finite(v.y); }
bool finite(s_line const& l) { return finite(l.normal) && finite(l.c); }

SCReal undefined() { return SCReal(nt_indeterminate); }
s_vector undefined_vector() { return s_vector(undefined(), undefined()); }
s_line undefined_line() { return s_line(undefined(), undefined(), undefined()); }

// Collinear segments: the point of their overlap nearest a1, measured along
// the common line's direction, or false when they do not overlap by the slack.
bool collinear_overlap(s_line const& line, s_point a1, s_point a2, s_point b1, s_point b2, SCReal const& slack,
                       s_point& crossing) {
    s_vector direction(line.normal.y, -line.normal.x);
    SCReal ta = (a2 - a1) * direction, tb1 = (b1 - a1) * direction, tb2 = (b2 - a1) * direction;
    SCReal const zero(0);
    SCReal a_low = ta < zero ? ta : zero, a_high = ta < zero ? zero : ta;
    SCReal b_low = tb1 < tb2 ? tb1 : tb2, b_high = tb1 < tb2 ? tb2 : tb1;
    SCReal low = a_low < b_low ? b_low : a_low, high = a_high < b_high ? a_high : b_high;
    if (!(low <= high + slack)) return false;
    SCReal t = zero < low ? low : (high < zero ? high : zero);
    crossing = a1 + t * direction;
    return true;
}

// The distance from p to the segment ab, its nearest point clamped to the ends; a segment of
// no length is its end a. In the numbers as they stand: a root of a square below the zero
// tolerance is no length to the figure's arithmetic, a rule the same figure at a thousand times
// the size would not follow.
double distance_to_segment(s_point const& p, s_point const& a, s_point const& b) {
    double const ex = (p.x - a.x).AsDouble(), ey = (p.y - a.y).AsDouble();
    double const dx = (b.x - a.x).AsDouble(), dy = (b.y - a.y).AsDouble();
    double const dd = dx * dx + dy * dy;
    double const t = dd > 0.0 ? std::clamp((ex * dx + ey * dy) / dd, 0.0, 1.0) : 0.0;
    return std::hypot(ex - t * dx, ey - t * dy);
}

// The line through a and b, of unit normal to the left of the direction from a to b, the normal
// read from the numbers as they stand for the same reason.
s_line line_through(s_point const& a, s_point const& b) {
    double const dx = (b.x - a.x).AsDouble(), dy = (b.y - a.y).AsDouble();
    double const length = std::hypot(dx, dy);
    s_vector const n(SCReal(-dy / length), SCReal(dx / length));
    return line_with_normal_through(n, a);
}

} // namespace

// Two points closer than this are one place, and a line through both is the fallback's: a
// length, whose floor shrinks with the figure's unit below unit size, so that two points of a
// figure a thousandth across a hair apart give a line as their copy at unit size does.
namespace {
SCReal one_place() { return SCReal(kZero * std::min(1.0, figure_unit())); }
} // namespace

s_line line_tp_tp(s_point p1, s_point p2, s_line fallback) {
    if (!finite(p1) || !finite(p2)) return undefined_line();
    s_vector d = p2 - p1;
    s_vector n = d.infinitynorm() < one_place() ? fallback.normal : d.perpendicular();
    return line_with_normal_through(n, p1);
}

s_line line_tp_tp(s_point p1, s_point p2, int side, s_line fallback) {
    if (!finite(p1) || !finite(p2)) return undefined_line();
    s_vector d = side > 0 ? p2 - p1 : p1 - p2;
    s_vector n = d.infinitynorm() < one_place() ? fallback.normal : d.perpendicular();
    return line_with_normal_through(n, p1);
}

s_line perpendicular_bisector(s_point p1, s_point p2, s_line fallback) {
    if (!finite(p1) || !finite(p2)) return undefined_line();
    s_vector v = p2 - p1;
    if (v.infinitynorm() < one_place()) return line_with_normal_through(fallback.normal, p1);
    return line_with_normal_through(v.normalvector(), (p1 + p2) * SCReal(0.5));
}

s_point projectpointonline(s_point p, s_line line) { return p - distance(p, line) * line.normal; }

s_point reflect_point_in_line(s_point p, s_line line) {
    s_point f = projectpointonline(p, line);
    return p + SCReal(2) * (f - p);
}

s_point point_tl_tl(s_line l1, s_line l2, int& status, s_point guess) {
    status = 0;
    if (!finite(l1) || !finite(l2)) {
        status = 1;
        return projectpointonline(guess, l1);
    }
    SCReal det = l1.normal ^ l2.normal;
    if (is_small(det, kParallel)) {
        if (fabs(l1.c - l2.c) >= SCReal(kZero) || !finite(guess)) status = 1;
        return projectpointonline(guess, l1);
    }
    SCReal k = det.inverse();
    s_vector const &n1 = l1.normal, &n2 = l2.normal;
    return s_point(k * (n1.y * l2.c - n2.y * l1.c), k * (l1.c * n2.x - l2.c * n1.x));
}

double meeting_slack(double largest_coordinate) {
    return kZero * std::max(figure_unit(), std::fabs(largest_coordinate));
}

int segments_intersect(s_point a1, s_point a2, s_point b1, s_point b2, s_point& crossing) {
    if (!finite(a1) || !finite(a2) || !finite(b1) || !finite(b2)) return 0;
    // Segments that touch where an end of one lies on the other, or where an end of each lies
    // on one place, meet only to the rounding of their numbers: a slack of that rounding, as
    // large at every size of the figure, judges them alike at each.
    double largest = 0.0;
    for (s_point const* p : {&a1, &a2, &b1, &b2})
        largest = std::max({largest, fabs(p->x).AsDouble(), fabs(p->y).AsDouble()});
    SCReal const tolerance(meeting_slack(largest));
    auto larger = [](SCReal const& u, SCReal const& v) { return u < v ? v : u; };
    auto smaller = [](SCReal const& u, SCReal const& v) { return v < u ? v : u; };
    if (larger(a1.x, a2.x) + tolerance < smaller(b1.x, b2.x)) return 0;
    if (larger(b1.x, b2.x) + tolerance < smaller(a1.x, a2.x)) return 0;
    if (larger(a1.y, a2.y) + tolerance < smaller(b1.y, b2.y)) return 0;
    if (larger(b1.y, b2.y) + tolerance < smaller(a1.y, a2.y)) return 0;
    // A side whose ends lie on one place to that rounding is a point, with no direction to
    // draw a line by: it meets the other where it lies on it.
    bool const a_point = !((a2 - a1).infinitynorm() > tolerance), b_point = !((b2 - b1).infinitynorm() > tolerance);
    if (a_point || b_point) {
        s_point const at = a_point ? a1 : b1;
        if (a_point ? distance_to_segment(a1, b1, b2) > tolerance.AsDouble()
                    : distance_to_segment(b1, a1, a2) > tolerance.AsDouble())
            return 0;
        crossing = at;
        return 1;
    }
    s_line const l1 = line_through(a1, a2), l2 = line_through(b1, b2);
    // On one line the crossing is the overlap; the intersection of the two
    // lines would say nothing about it.
    if (is_small(l1.normal ^ l2.normal, kParallel) && !(fabs(distance(b1, l1)) > tolerance) &&
        !(fabs(distance(b2, l1)) > tolerance)) {
        s_point overlap;
        if (!collinear_overlap(l1, a1, a2, b1, b2, tolerance, overlap)) return 0;
        crossing = overlap;
        return 1;
    }
    // An end of one on the other meets it there: the crossing of the lines, worked out from
    // sides nearly along each other, carries a rounding many times the slack, and would judge
    // sides that touch at a corner by it.
    for (s_point const* end : {&a1, &a2})
        if (!(distance_to_segment(*end, b1, b2) > tolerance.AsDouble())) {
            crossing = *end;
            return 1;
        }
    for (s_point const* end : {&b1, &b2})
        if (!(distance_to_segment(*end, a1, a2) > tolerance.AsDouble())) {
            crossing = *end;
            return 1;
        }
    int status = 0;
    s_point p = point_tl_tl(l1, l2, status, s_point());
    if (status != 0) return 0;
    // The crossing carries the rounding of the line intersection: one that
    // falls a hair beyond an end still touches that end.
    if (distance_to_segment(p, a1, a2) > tolerance.AsDouble() || distance_to_segment(p, b1, b2) > tolerance.AsDouble())
        return 0;
    crossing = p;
    return 1;
}

SCReal distance(s_line l1, s_line l2) {
    if (!finite(l1) || !finite(l2)) return undefined();
    int status = 0;
    point_tl_tl(l1, l2, status, s_point());
    if (status == 0) return SCReal(0);
    return distance(projectpointonline(s_point(), l1), l2);
}

s_line line_offset(s_line line, SCReal d) { return s_line(line.normal.x, line.normal.y, line.c - d); }

s_line line_dp(s_point p, SCReal d, s_line line) { return line_offset(line_with_normal_through(line.normal, p), -d); }

s_line line_direction_dp(s_vector v, s_point p, SCReal d) {
    if (!finite(v)) return undefined_line();
    return line_offset(line_with_normal_through(v.perpendicular(), p), -d);
}

s_line line_al_tp(s_line line, SCReal angle, s_point p) {
    return line_with_normal_through(rotate(angle) * line.normal, p);
}

s_line line_al_dp(s_line line, SCReal angle, s_point p, SCReal d) {
    return line_offset(line_al_tp(line, angle, p), -d);
}

s_point point_dp(s_point p, SCReal d, s_point toward) {
    if (!finite(toward)) return undefined_vector();
    return p + d * (toward - p).normalvector();
}

s_point point_dl(s_line line, SCReal d, s_point p) { return projectpointonline(p, line_offset(line, d)); }

s_point point_dp_dp(s_point p1, SCReal d1, s_point p2, SCReal d2, int side, int& status, s_point guess) {
    status = 0;
    if (!finite(p1) || !finite(d1) || !finite(p2) || !finite(d2)) {
        status = -1;
        return s_point();
    }
    SCReal const tolerance(kZero);
    SCReal dist = distance(p1, p2);
    if (fabs(dist) < tolerance) {
        if (fabs(d1 - d2) > tolerance || !finite(guess)) status = -1;
        return p1 + d1 * (guess - p1).normalvector();
    }
    SCReal const contact = contact_tolerance({d1, d2, p1.x, p1.y, p2.x, p2.y});
    bool outside = fabs(dist - d1 - d2) < contact;
    bool inside = fabs(dist - fabs(d1 - d2)) < contact;
    if (outside || inside) {
        s_vector u = (p2 - p1).normalvector();
        return outside || d1 > d2 ? p1 + d1 * u : p1 - d1 * u;
    }
    SCReal a = (dist + (d1 * d1 - d2 * d2) * dist.inverse()) * SCReal(0.5);
    SCReal h2 = d1 * d1 - a * a;
    // The square of the half chord is a square of lengths: below unit size its floor shrinks
    // with the square of the figure's unit, so that two circles of a figure a thousandth across
    // that meet at two points a hair apart meet there as their copy at unit size does.
    double const below_unit = std::min(1.0, figure_unit());
    if (h2 < tolerance * SCReal(below_unit * below_unit)) {
        status = -1;
        return s_point();
    }
    s_vector u = (p2 - p1).normalvector();
    s_vector n = line_tp_tp(p1, p2, s_line()).normal;
    return p1 + a * u + (SCReal(side) * sqrt(h2)) * n;
}

s_point point_dp_tl(s_point p, SCReal d, s_line line, int side, int& status) {
    status = 0;
    s_point f = projectpointonline(p, line);
    if (!finite(p) || !finite(d) || !finite(line)) {
        status = -1;
        return f;
    }
    SCReal e = fabs(distance(p, line));
    if (fabs(e - d) <= contact_tolerance({d, p.x, p.y, line.c})) return f;
    if (fabs(e) > fabs(d)) {
        status = -1;
        return f;
    }
    return f + (SCReal(side) * sqrt(d * d - e * e)) * line.normal.perpendicular();
}

s_point point_dp_dl(s_point p, SCReal d, s_line line, SCReal dl, int side, int& status) {
    return point_dp_tl(p, d, line_offset(line, dl), side, status);
}

s_point point_dl_dl(s_line l1, SCReal d1, s_line l2, SCReal d2, int& status, s_point guess) {
    return point_tl_tl(line_offset(l1, d1), line_offset(l2, d2), status, guess);
}

s_line line_dp_dp(s_point p1, SCReal d1, s_point p2, SCReal d2, int side, int& status, s_line guess) {
    status = 0;
    if (!finite(p1) || !finite(d1) || !finite(p2) || !finite(d2)) {
        status = 1;
        return guess;
    }
    // The floors are a length and a square of lengths: below unit size they shrink with the
    // figure's unit and its square, so that a line a thousandth of the figure's copy at unit size
    // from its objects is told from a tangent as that copy's line is.
    double const below_unit = std::min(1.0, figure_unit());
    SCReal const tolerance(kZero * below_unit);
    SCReal const squared_tolerance(kZero * below_unit * below_unit);
    if (fabs(d1) < tolerance && fabs(d2) < tolerance) return line_tp_tp(p1, p2, side, guess);
    s_vector w = side == 1 ? p2 - p1 : p1 - p2;
    SCReal delta = side == 1 ? d1 - d2 : d2 - d1;
    SCReal big_w = w * w;
    if (fabs(big_w) < squared_tolerance) {
        if (fabs(delta) < tolerance) return line_dp(p1, d1, guess);
        status = 1;
        return guess;
    }
    SCReal inverse_w = big_w.inverse();
    SCReal k = delta * inverse_w;
    SCReal disc = big_w - delta * delta;
    // A point on a circle, its tangent asked through it, lies on it to within the figure's
    // rounding, as do two circles that touch: disc = (|w| - |delta|)(|w| + |delta|), and the
    // first factor is held to the contact tolerance of the figure's lengths.
    SCReal const contact = contact_tolerance({d1, d2, p1.x, p1.y, p2.x, p2.y});
    SCReal const reach = contact * (sqrt(big_w) + fabs(delta));
    SCReal const flat = reach > squared_tolerance ? reach : squared_tolerance;
    if (disc < -flat) {
        status = 1;
        return guess;
    }
    // Within that tolerance either way the line touches: its one solution, at right angles to w,
    // not the root of the rounding, which would turn it by the square root of a rounding step.
    SCReal s = disc < flat ? SCReal(0) : sqrt(disc) * inverse_w;
    s_vector n(-k * w.x - s * w.y, -k * w.y + s * w.x);
    SCReal c = fabs(d2) < tolerance ? -(n * p2) : d1 - n * p1;
    return s_line(n.x, n.y, c);
}

s_vector bisector_vector(s_vector u, s_vector v) {
    if (!finite(u) || !finite(v)) return undefined_vector();
    s_vector s = u + v;
    if (fabs(s.infinitynorm()) < SCReal(kZero)) return u;
    return s.normalvector();
}

s_vector bisector_normal(s_vector n1, s_vector n2) {
    // Normals nearly opposite sum to little more than their rounding: the bisector's normal is
    // then read from their difference, at right angles to the sum and turned as the sum's
    // perpendicular is, which for unit normals is -(n1 ^ n2) times a positive multiple of n1 - n2.
    if (finite(n1) && finite(n2)) {
        const s_vector a = n1.normalvector(), b = n2.normalvector();
        const SCReal turn = a ^ b;
        if ((a + b).length() < SCReal(kNearlyOpposite) && turn != SCReal(0))
            return (a - b).normalvector() * SCReal(turn > SCReal(0) ? -1 : 1);
    }
    return bisector_vector(n1, n2).perpendicular();
}

s_line angle_bisector(s_line l1, int s1, s_line l2, int s2) {
    s_vector n1 = s1 == -1 ? -l1.normal : l1.normal;
    s_vector n2 = s2 == -1 ? -l2.normal : l2.normal;
    s_vector nb = bisector_normal(n1, n2);
    int status = 0;
    s_point x = point_tl_tl(l1, l2, status, s_point());
    if (status != 0) {
        s_point origin;
        x = (projectpointonline(origin, l1) + projectpointonline(origin, l2)) * SCReal(0.5);
    }
    return line_with_normal_through(nb, x);
}

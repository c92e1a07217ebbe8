#include <algorithm>
#include <cmath>

#include "geometry/coregeom.h"
#include "geometry/edge.h"
#include "geometry/figure_unit.h"
#include "model/LocationRule.h"

namespace {

s_line const kFallbackLine(1.0, 0.0, 0.0);

double Length(s_vector const& v) { return FigureLength(v); }

s_vector Direction(s_point a, s_point b) {
    double dx = 0.0, dy = 0.0;
    dbl_dir(a, b, dx, dy);
    return s_vector(dx, dy);
}

// A hundred-millionth of the figure's unit: the margin of a rule's test of lengths.
double Hair() { return 1e-8 * figure_unit(); }

// Whether a point whose offsets from the lines across a segment through its ends are these lies
// between the ends. A point within a hair of either line is at that end, whichever side its
// rounding puts it: the sign of a rounding error would judge the same figure otherwise at
// another size.
bool StrictlyBetween(double from_first, double from_second) {
    return from_first * from_second < 0.0 && std::fabs(from_first) > Hair() && std::fabs(from_second) > Hair();
}

LocationTransform PointMove(int index, s_point p) {
    LocationTransform move;
    move.AddPoint(index, p);
    return move;
}

// The stretch of shares t in [0, 1] at which f0 + t (f1 - f0) has the sign (strictly); false
// where there is none, or the values are no numbers.
bool SignStretch(double f0, double f1, double sign, double& low, double& high) {
    const double g0 = sign * f0, g1 = sign * f1;
    if (!std::isfinite(g0) || !std::isfinite(g1)) return false;
    if (g0 > 0.0 && g1 > 0.0) {
        low = 0.0;
        high = 1.0;
    } else if (!(g0 > 0.0) && !(g1 > 0.0)) {
        return false;
    } else {
        const double cut = g0 / (g0 - g1);
        low = g0 > 0.0 ? 0.0 : cut;
        high = g0 > 0.0 ? cut : 1.0;
    }
    return low < high;
}

// The turn of u about o towards v, in doubles.
double PlainCross(s_point const& o, s_point const& u, s_point const& v) {
    return (u.x - o.x).AsDouble() * (v.y - o.y).AsDouble() - (u.y - o.y).AsDouble() * (v.x - o.x).AsDouble();
}

// Where the rule's point at the index stands among its objects; -1 where it is none of them or
// more than one.
int RolePlace(LocationRule const& rule, int index) {
    int role = -1;
    for (int k = 0; k < rule.Size(); ++k) {
        if (rule.Index(k) != index) continue;
        if (role >= 0) return -1;
        role = k;
    }
    return role;
}

} // namespace

// ---- same side, opposite side ----

void SidednessPoints::GetPoints(LocationObjects const& objects, s_point& p, s_point& q, s_point& a, s_point& b) const {
    ReadPoints(objects, {&p, &q, &a, &b});
}

s_point SidednessPoints::ReflectFirstPoint(s_point p, s_point a, s_point b, double t) {
    s_point r = reflect_point_in_line(p, line_tp_tp(a, b, kFallbackLine));
    double c = 0.5 * t + 0.5 + 1e-8;
    return SCReal(1.0 - c) * p + SCReal(c) * r;
}

bool SidednessPoints::Holds(LocationObjects const& objects) {
    const bool exact = IsExact(2) && IsExact(3) && (IsExact(0) || IsExact(1));
    if (double xy[8]; !exact && PlainPoints(objects, xy, 4)) {
        const int product =
            PlainCW(xy[0], xy[1], xy[4], xy[5], xy[6], xy[7]) * PlainCW(xy[2], xy[3], xy[4], xy[5], xy[6], xy[7]);
        return same_side ? product == 1 : product == -1;
    }
    const int product = Turn(objects, 0, 2, 3) * Turn(objects, 1, 2, 3);
    return same_side ? product == 1 : product == -1;
}

std::vector<double> SidednessPoints::SegmentShares(LocationObjects const& objects, int index, s_point const& from,
                                                   s_point const& to) const {
    const int role = RolePlace(*this, index);
    if (role < 0) return {};
    s_point p, q, a, b;
    GetPoints(objects, p, q, a, b);
    if (role < 2) {
        // The sided point crosses the line ab where its turn about a changes sign.
        const s_point& other = role == 0 ? q : p;
        const double side = PlainCross(a, b, other);
        if (!std::isfinite(side) || side == 0.0) return {};
        const double wanted = (side > 0.0) == same_side ? 1.0 : -1.0;
        double low = 0.0, high = 0.0;
        if (!SignStretch(PlainCross(a, b, from), PlainCross(a, b, to), wanted, low, high)) return {};
        return {0.5 * (low + high)};
    }
    // The line turns about its other point as the point goes along the way: the turns of p and q
    // about that point change sign where the line runs through each.
    const s_point& pivot = role == 2 ? b : a;
    const double p0 = PlainCross(pivot, from, p), p1 = PlainCross(pivot, to, p);
    const double q0 = PlainCross(pivot, from, q), q1 = PlainCross(pivot, to, q);
    double best_low = 0.0, best_high = 0.0;
    for (const double sign : {1.0, -1.0}) {
        double low_p = 0.0, high_p = 0.0, low_q = 0.0, high_q = 0.0;
        if (!SignStretch(p0, p1, sign, low_p, high_p) || !SignStretch(q0, q1, same_side ? sign : -sign, low_q, high_q))
            continue;
        const double low = std::max(low_p, low_q), high = std::min(high_p, high_q);
        if (low < high && high - low > best_high - best_low) {
            best_low = low;
            best_high = high;
        }
    }
    if (!(best_low < best_high)) return {};
    // Where the sines of the line's turns from p and from q are alike the line bisects the turn
    // between them, as far from both as a line through the pivot gets; that place, where it lies
    // on the stretch, else the stretch's middle.
    const double np = Length(p - pivot), nq = Length(q - pivot);
    if (np > 0.0 && nq > 0.0 && std::isfinite(np) && std::isfinite(nq)) {
        const double sigma = same_side ? -1.0 : 1.0;
        const double h0 = p0 / np + sigma * q0 / nq, h1 = p1 / np + sigma * q1 / nq;
        if (std::isfinite(h0) && std::isfinite(h1) && h0 != h1) {
            const double t = h0 / (h0 - h1);
            const double gp = p0 + t * (p1 - p0), gq = q0 + t * (q1 - q0);
            if (t > 0.0 && t < 1.0 && (same_side ? gp * gq > 0.0 : gp * gq < 0.0)) return {t};
        }
    }
    return {0.5 * (best_low + best_high)};
}

std::vector<s_line> SidednessPoints::Borders(LocationObjects const& objects, int index) const {
    const int role = RolePlace(*this, index);
    if (role < 0 || role > 1) return {};
    s_point p, q, a, b;
    GetPoints(objects, p, q, a, b);
    if (!(FigureLength(b - a) > 0.0)) return {};
    return {line_tp_tp(a, b, s_line())};
}

std::vector<LocationTransform> SidednessPoints::Flips(LocationObjects const& objects, int k, double) {
    s_point p, q, a, b;
    GetPoints(objects, p, q, a, b);
    bool second = (k & 1) != 0;
    s_point m = second ? q : p;
    return {PointMove(Index(second ? 1 : 0), ReflectFirstPoint(m, a, b, 1.0)),
            PointMove(Index(2), ReflectFirstPoint(a, b, m, 1.0)), PointMove(Index(3), ReflectFirstPoint(b, m, a, 1.0))};
}

void SidednessPointsLine::GetPointsAndLine(LocationObjects const& objects, s_point& p, s_point& q, s_line& l) const {
    p = Point(objects, 0);
    q = Point(objects, 1);
    l = Line(objects, 2);
}

s_point SidednessPointsLine::ReflectPoint(s_point p, s_line l) {
    // The mirror image needs the unit normal; a stored line need not have one.
    l.normalise();
    return reflect_point_in_line(p, l);
}

s_line SidednessPointsLine::ReflectLine(s_point p, s_line l) { return rotate(SCReal(M_PI), p) * l; }

bool SidednessPointsLine::Holds(LocationObjects const& objects) {
    s_point p, q;
    s_line l;
    GetPointsAndLine(objects, p, q, l);
    bool sp = PositiveSide(p, l), sq = PositiveSide(q, l);
    return same_side ? sp == sq : sp != sq;
}

std::vector<double> SidednessPointsLine::SegmentShares(LocationObjects const& objects, int index, s_point const& from,
                                                       s_point const& to) const {
    const int role = RolePlace(*this, index);
    if (role < 0 || role > 1) return {};
    s_point p, q;
    s_line l;
    GetPointsAndLine(objects, p, q, l);
    const bool other_side = PositiveSide(role == 0 ? q : p, l);
    const double wanted = other_side == same_side ? 1.0 : -1.0;
    double low = 0.0, high = 0.0;
    if (!SignStretch(distance(from, l).AsDouble(), distance(to, l).AsDouble(), wanted, low, high)) return {};
    return {0.5 * (low + high)};
}

std::vector<s_line> SidednessPointsLine::Borders(LocationObjects const& objects, int index) const {
    const int role = RolePlace(*this, index);
    if (role < 0 || role > 1) return {};
    return {Line(objects, 2)};
}

std::vector<LocationTransform> SidednessPointsLine::Flips(LocationObjects const& objects, int, double) {
    s_point p, q;
    s_line l;
    GetPointsAndLine(objects, p, q, l);
    LocationTransform about_p, about_q;
    about_p.AddLine(Index(2), ReflectLine(p, l));
    about_q.AddLine(Index(2), ReflectLine(q, l));
    return {PointMove(Index(0), ReflectPoint(p, l)), PointMove(Index(1), ReflectPoint(q, l)), about_p, about_q};
}

// ---- between two points ----

void BetweenPoints::GetPoints(LocationObjects const& objects, s_point& p, s_point& a, s_point& b) const {
    ReadPoints(objects, {&p, &a, &b});
}

bool BetweenPoints::Holds(LocationObjects const& objects) {
    if (double xy[6]; PlainPoints(objects, xy, 3)) {
        // The line AB's normal turned a quarter turn through A, then by nothing through B, as
        // line_al_tp turns it, with the sine and cosine it takes.
        static const double quarter_cos = cos(SCReal(M_PI / 2)).AsDouble(),
                            quarter_sin = sin(SCReal(M_PI / 2)).AsDouble();
        static const double zero_cos = cos(SCReal(0.0)).AsDouble(), zero_sin = sin(SCReal(0.0)).AsDouble();
        double a = 0.0, b = 0.0, c = 0.0;
        PlainLine(xy[2], xy[3], xy[4], xy[5], a, b, c);
        const double a1 = quarter_cos * a + (0.0 - quarter_sin) * b, b1 = quarter_sin * a + quarter_cos * b;
        const double c1 = (0.0 - a1) * xy[2] + (0.0 - b1) * xy[3];
        const double a2 = zero_cos * a1 + (0.0 - zero_sin) * b1, b2 = zero_sin * a1 + zero_cos * b1;
        const double c2 = (0.0 - a2) * xy[4] + (0.0 - b2) * xy[5];
        return StrictlyBetween((a1 * xy[0] + b1 * xy[1]) + c1, (a2 * xy[0] + b2 * xy[1]) + c2);
    }
    s_point p, a, b;
    GetPoints(objects, p, a, b);
    s_line l = line_tp_tp(a, b, kFallbackLine);
    s_line n1 = line_al_tp(l, SCReal(M_PI / 2), a);
    s_line n2 = line_al_tp(n1, SCReal(0.0), b);
    return StrictlyBetween(distance(p, n1).AsDouble(), distance(p, n2).AsDouble());
}

s_point BetweenPoints::ReflectFirstPoint(s_point p, s_point a, s_point b, double) {
    s_line l = line_tp_tp(a, b, kFallbackLine);
    s_vector u = l.normal;
    s_point m = SCReal(0.5) * (a + b);
    s_line na = line_al_tp(l, SCReal(M_PI / 2), a);
    s_line nb = line_al_tp(l, SCReal(M_PI / 2), b);
    s_line nm = line_al_tp(l, SCReal(M_PI / 2), m);
    double da = std::fabs(distance(p, na).AsDouble());
    double db = std::fabs(distance(p, nb).AsDouble());
    double h = std::fabs(distance(a, nm).AsDouble());
    double s = da < db ? da + h : db + h;
    if (!(s > Hair())) return p;
    s_point f = projectpointonline(p, nm);
    double k = h * h / s;
    return distance(p, nm).AsDouble() > 0.0 ? f + SCReal(k) * u : f - SCReal(k) * u;
}

std::vector<double> BetweenPoints::SegmentShares(LocationObjects const& objects, int index, s_point const& from,
                                                 s_point const& to) const {
    if (RolePlace(*this, index) != 0) return {};
    s_point p, a, b;
    GetPoints(objects, p, a, b);
    // The way's point projected on ab, as a share of the way from a to b: strictly between 0 and 1
    // where the rule holds.
    const double ux = (b.x - a.x).AsDouble(), uy = (b.y - a.y).AsDouble(), uu = ux * ux + uy * uy;
    if (!(uu > 0.0) || !std::isfinite(uu)) return {};
    auto along = [&](s_point const& q) { return ((q.x - a.x).AsDouble() * ux + (q.y - a.y).AsDouble() * uy) / uu; };
    const double f0 = along(from), f1 = along(to);
    double low = 0.0, high = 1.0, low_b = 0.0, high_b = 0.0;
    if (!SignStretch(f0, f1, 1.0, low, high) || !SignStretch(f0 - 1.0, f1 - 1.0, -1.0, low_b, high_b)) return {};
    low = std::max(low, low_b);
    high = std::min(high, high_b);
    if (!(low < high)) return {};
    return {0.5 * (low + high)};
}

std::vector<LocationTransform> BetweenPoints::Flips(LocationObjects const& objects, int, double) {
    s_point p, a, b;
    GetPoints(objects, p, a, b);
    // Or an end is moved beyond p from the other end, which puts p midway between them. Where the
    // solve holds p (on a ray, fixed up to a branch) only the ends can take it in.
    return {PointMove(Index(0), ReflectFirstPoint(p, a, b, 1.0)), PointMove(Index(1), p + (p - b)),
            PointMove(Index(2), p + (p - a))};
}

// ---- inside a triangle ----

void InsideTriangle::GetPoints(LocationObjects const& objects, s_point& p, s_point& a, s_point& b, s_point& c) const {
    ReadPoints(objects, {&p, &a, &b, &c});
}

void InsideTriangle::GetLines(s_point const& a, s_point const& b, s_point const& c, s_line& l1, s_line& l2,
                              s_line& l3) {
    l1 = line_tp_tp(b, c, kFallbackLine);
    l2 = line_tp_tp(c, a, kFallbackLine);
    l3 = line_tp_tp(a, b, kFallbackLine);
}

bool InsideTriangle::Holds(LocationObjects const& objects) {
    if (double xy[8]; PlainPoints(objects, xy, 4)) {
        // The sides BC, CA, AB, and whether P lies on the positive side of each.
        bool g[3];
        for (int side = 0; side < 3; ++side) {
            const int from = 1 + (side + 1) % 3, to = 1 + (side + 2) % 3;
            double a = 0.0, b = 0.0, c = 0.0;
            PlainLine(xy[2 * from], xy[2 * from + 1], xy[2 * to], xy[2 * to + 1], a, b, c);
            g[side] = (a * xy[0] + b * xy[1]) + c > 0.0;
        }
        return (g[0] && g[1] && g[2]) || (!g[0] && !g[1] && !g[2]);
    }
    s_point p, a, b, c;
    GetPoints(objects, p, a, b, c);
    s_line l1, l2, l3;
    GetLines(a, b, c, l1, l2, l3);
    bool g1 = PositiveSide(p, l1), g2 = PositiveSide(p, l2), g3 = PositiveSide(p, l3);
    return (g1 && g2 && g3) || (!g1 && !g2 && !g3);
}

s_point InsideTriangle::PerimeterPoint(s_point p, s_point a, s_point b, s_point c) {
    s_point g = SCReal(1.0 / 3.0) * (a + b + c);
    s_line lgp = line_tp_tp(g, p, kFallbackLine);
    s_line const sides[3] = {line_tp_tp(b, c, kFallbackLine), line_tp_tp(a, b, kFallbackLine),
                             line_tp_tp(c, a, kFallbackLine)};
    for (s_line const& side : sides) {
        int status = 0;
        s_point x = point_tl_tl(lgp, side, status, g);
        // On the segment from g to p to the rounding of the figure's lengths: judged in the
        // figure's unit, a figure a thousand times larger finds the same side as its copy.
        if (std::fabs(Length(x - g) + Length(x - p) - Length(p - g)) <= 1e-12 * figure_unit()) return x;
    }
    return g;
}

s_point InsideTriangle::ReflectPoint(s_point p, s_point a, s_point b, s_point c, double) {
    s_point g = SCReal(1.0 / 3.0) * (a + b + c);
    s_point x = PerimeterPoint(p, a, b, c);
    double r = Length(x - g);
    double d = Length(p - g);
    if (d <= Hair()) return x;
    s_vector w = p - g;
    w.normalise();
    return g + SCReal(r * r / d) * w;
}

std::vector<s_line> InsideTriangle::Borders(LocationObjects const& objects, int index) const {
    if (RolePlace(*this, index) != 0) return {};
    s_point p, a, b, c;
    GetPoints(objects, p, a, b, c);
    if (!(FigureLength(b - a) > 0.0) || !(FigureLength(c - b) > 0.0) || !(FigureLength(a - c) > 0.0)) return {};
    return {line_tp_tp(a, b, s_line()), line_tp_tp(b, c, s_line()), line_tp_tp(c, a, s_line())};
}

std::vector<double> InsideTriangle::SegmentShares(LocationObjects const& objects, int index, s_point const& from,
                                                  s_point const& to) const {
    if (index != Index(0) || index == Index(1) || index == Index(2) || index == Index(3)) return {};
    s_point p, a, b, c;
    GetPoints(objects, p, a, b, c);
    const double x[3] = {a.x.AsDouble(), b.x.AsDouble(), c.x.AsDouble()};
    const double y[3] = {a.y.AsDouble(), b.y.AsDouble(), c.y.AsDouble()};
    const double fx = from.x.AsDouble(), fy = from.y.AsDouble(), tx = to.x.AsDouble(), ty = to.y.AsDouble();
    auto cross = [](double ox, double oy, double ux, double uy, double vx, double vy) {
        return (ux - ox) * (vy - oy) - (uy - oy) * (vx - ox);
    };
    const double turn = cross(x[0], y[0], x[1], y[1], x[2], y[2]);
    if (!std::isfinite(turn) || turn == 0.0) return {};
    const double sense = turn > 0.0 ? 1.0 : -1.0;
    // The shares at which the segment stands on the inner side of each side of the triangle.
    double low = 0.0, high = 1.0;
    for (int side = 0; side < 3; ++side) {
        const int u = side, v = (side + 1) % 3;
        const double at_from = sense * cross(x[u], y[u], x[v], y[v], fx, fy);
        const double at_to = sense * cross(x[u], y[u], x[v], y[v], tx, ty);
        if (!std::isfinite(at_from) || !std::isfinite(at_to)) return {};
        const double change = at_to - at_from;
        if (change == 0.0) {
            if (!(at_from > 0.0)) return {};
            continue;
        }
        const double cut = -at_from / change;
        if (change > 0.0) low = std::max(low, cut);
        else high = std::min(high, cut);
    }
    if (!(low < high)) return {};
    return {0.5 * (low + high)};
}

bool InsideTriangle::Aim(LocationObjects const& objects, int index, s_point& place) const {
    if (index != Index(0) || index == Index(1) || index == Index(2) || index == Index(3)) return false;
    s_point p, a, b, c;
    GetPoints(objects, p, a, b, c);
    place = SCReal(1.0 / 3.0) * (a + b + c);
    return has_finite_doubles(place);
}

std::vector<LocationTransform> InsideTriangle::Flips(LocationObjects const& objects, int, double) {
    s_point p, a, b, c;
    GetPoints(objects, p, a, b, c);
    // Or a corner is moved beyond p from the midpoint of the side across: p then lies between that
    // midpoint and the corner, inside. Where the solve holds p (on a circle, fixed up to a branch)
    // only the corners can bring it in.
    const SCReal half(0.5);
    return {PointMove(Index(0), ReflectPoint(p, a, b, c, 1.0)), PointMove(Index(1), p + (p - half * (b + c))),
            PointMove(Index(2), p + (p - half * (c + a))), PointMove(Index(3), p + (p - half * (a + b)))};
}

// ---- circles ----

void InsideCircleLocationRule::GetPoints(LocationObjects const& objects, s_point& p, s_point& c, s_point& x) const {
    ReadPoints(objects, {&p, &c, &x});
}

double InsideCircleLocationRule::OnCircleHair(double radius) {
    return 1e-10 * std::max(std::fabs(radius), figure_unit());
}

bool InsideCircleLocationRule::Holds(LocationObjects const& objects) {
    s_point p, c, x;
    GetPoints(objects, p, c, x);
    // A point the figure puts on the circle (a tangent's point of contact, a meeting with a line)
    // lies off it only by rounding, whose sign would judge the same figure otherwise at another size.
    const double d = Length(p - c), r = Length(x - c), off = d - r;
    if (!std::isfinite(off)) return false;
    if (std::fabs(off) <= OnCircleHair(r)) return on_meets;
    return inside ? off < 0.0 : off > 0.0;
}

std::vector<double> InsideCircleLocationRule::SegmentShares(LocationObjects const& objects, int index,
                                                            s_point const& from, s_point const& to) const {
    if (RolePlace(*this, index) != 0) return {};
    s_point p, c, x;
    GetPoints(objects, p, c, x);
    // |from + t (to - from) - c|^2 = r^2, a quadratic in t whose roots are where the way crosses
    // the circle.
    const double wx = (to.x - from.x).AsDouble(), wy = (to.y - from.y).AsDouble();
    const double fx = (from.x - c.x).AsDouble(), fy = (from.y - c.y).AsDouble();
    const double r = Length(x - c);
    const double qa = wx * wx + wy * wy, qb = 2.0 * (fx * wx + fy * wy), qc = fx * fx + fy * fy - r * r;
    if (!(qa > 0.0) || !std::isfinite(qa) || !std::isfinite(qb) || !std::isfinite(qc) || !(r > Hair())) return {};
    const double disc = qb * qb - 4.0 * qa * qc;
    std::vector<std::pair<double, double>> stretches;
    if (disc > 0.0) {
        // The roots taken apart without cancelling digits.
        const double root = std::sqrt(disc), q = -0.5 * (qb + (qb < 0.0 ? -root : root));
        double t1 = q / qa, t2 = q != 0.0 ? qc / q : t1;
        if (t1 > t2) std::swap(t1, t2);
        if (inside) stretches.emplace_back(std::max(0.0, t1), std::min(1.0, t2));
        else {
            stretches.emplace_back(0.0, std::min(1.0, t1));
            stretches.emplace_back(std::max(0.0, t2), 1.0);
        }
    } else if (!inside) {
        stretches.emplace_back(0.0, 1.0);
    }
    std::vector<double> shares;
    for (const auto& [low, high] : stretches)
        if (low < high) shares.push_back(0.5 * (low + high));
    return shares;
}

bool InsideCircleLocationRule::BorderGap(LocationObjects const& objects, int index, s_point const& place,
                                         double& gap) const {
    if (RolePlace(*this, index) != 0) return false;
    s_point p, c, x;
    GetPoints(objects, p, c, x);
    gap = Length(place - c) - Length(x - c);
    return std::isfinite(gap);
}

s_point InsideCircleLocationRule::InvertFirstPoint(s_point p, s_point c, s_point x, double t) {
    // Lengths in figure units: a figure a thousandth across moves as its copy at unit size.
    const double u = figure_unit(), u2 = u * u;
    s_vector radius = x - c;
    double r2 = (radius * radius).AsDouble();
    if (!(std::fabs(r2) >= 1e-8 * u2)) return p;
    double r = std::sqrt(r2);
    s_vector w = p - c;
    double d2 = (w * w).AsDouble();
    if (std::fabs(d2) < 1e-8 * u2) w = s_vector(1.0, 0.0);
    double d = std::sqrt(d2);
    w.normalise();
    double e;
    if (d2 > r2) {
        e = r2 / d;
    } else {
        // An infinite quotient at the centre sends the point to r + 2 units.
        double quotient = d < 1e-12 * u ? HUGE_VAL : r2 / (d * u);
        e = r + 2.0 * u * std::tanh(quotient);
    }
    double rho = t * e + (1.0 - t) * (r + 1e-8 * u);
    return c + SCReal(rho) * w;
}

std::vector<LocationTransform> InsideCircleLocationRule::Flips(LocationObjects const& objects, int, double T) {
    s_point p, c, x;
    GetPoints(objects, p, c, x);
    // Or the circle's point moved along its ray from the centre to twice p's distance, or half of
    // it: where the solve holds p and the centre, only the radius can take p in or leave it out.
    const double d = Length(p - c), r = Length(x - c);
    std::vector<LocationTransform> moves = {PointMove(Index(0), InvertFirstPoint(p, c, x, T)),
                                            PointMove(Index(1), InvertFirstPoint(c, x, p, T)),
                                            PointMove(Index(2), InvertFirstPoint(x, p, c, T))};
    if (d > Hair() && r > Hair())
        moves.push_back(PointMove(Index(2), c + SCReal((inside ? 2.0 : 0.5) * d / r) * (x - c)));
    return moves;
}

// ---- conics ----

namespace {

// A central conic in its own frame: the centre, the unit direction from the first focus to the
// second and the squares of the half axes, b2 counted positive for a hyperbola too.
struct ConicFrame {
    s_point centre;
    s_vector axis;
    double a2 = 0.0, b2 = 0.0;
    bool hyperbola = false;
    // (u, v) of p in the frame.
    void Coordinates(s_point p, double& u, double& v) const {
        const s_vector w = p - centre;
        u = (w * axis).AsDouble();
        v = (w * axis.perpendicular()).AsDouble();
    }
    s_point At(double u, double v) const { return centre + SCReal(u) * axis + SCReal(v) * axis.perpendicular(); }
    // u^2/a^2 + v^2/b^2 for an ellipse, u^2/a^2 - v^2/b^2 for a hyperbola: 1 on the conic.
    double Form(double u, double v) const { return u * u / a2 + (hyperbola ? -1.0 : 1.0) * v * v / b2; }
};

bool CentralFrame(s_point f, s_point g, s_point x, bool hyperbola, ConicFrame& frame) {
    const double d1 = Length(x - f), d2 = Length(x - g), c = 0.5 * Length(g - f);
    const double a = hyperbola ? 0.5 * std::fabs(d1 - d2) : 0.5 * (d1 + d2);
    frame.centre = SCReal(0.5) * (f + g);
    frame.axis = Direction(f, g);
    frame.hyperbola = hyperbola;
    frame.a2 = a * a;
    frame.b2 = hyperbola ? c * c - a * a : a * a - c * c;
    // Foci or a point that draw no conic of the type: a hyperbola through the bisector of its
    // foci or beyond them on its axis, an ellipse through the segment between them.
    return a > Hair() && frame.b2 > Hair() * Hair() && std::isfinite(frame.b2);
}

} // namespace

bool InsideConicLocationRule::Gap(LocationObjects const& objects, double& gap) const {
    return GapAt(objects, Point(objects, 0), gap);
}

bool InsideConicLocationRule::GapAt(LocationObjects const& objects, s_point const& x, double& gap) const {
    const s_point f = Point(objects, 1), g = Point(objects, 2);
    const double d1 = Length(x - f), d2 = Length(x - g);
    if (type == parabola_type) {
        // The vertex g lies midway between the focus and the directrix.
        const double p = Length(f - g);
        if (!(p > Hair())) return false;
        gap = d1 - (((x - g) * Direction(g, f)).AsDouble() + p);
        return std::isfinite(gap);
    }
    const s_point on = Point(objects, 3);
    ConicFrame frame;
    if (!CentralFrame(f, g, on, type == hyperbola_type, frame)) return false;
    const double on1 = Length(on - f), on2 = Length(on - g);
    gap = type == hyperbola_type ? std::fabs(d1 - d2) - std::fabs(on1 - on2) : d1 + d2 - (on1 + on2);
    return std::isfinite(gap);
}

bool InsideConicLocationRule::Holds(LocationObjects const& objects) {
    // Clear of the curve by a hair, as the circles' rules are; a point within the hair is on it.
    double gap = 0.0;
    if (!Gap(objects, gap)) return false;
    if (std::fabs(gap) <= Hair()) return on_meets;
    return inside ? gap < 0.0 : gap > 0.0;
}

bool InsideConicLocationRule::BorderGap(LocationObjects const& objects, int index, s_point const& place,
                                        double& gap) const {
    return RolePlace(*this, index) == 0 && GapAt(objects, place, gap);
}

std::vector<double> InsideConicLocationRule::SegmentShares(LocationObjects const& objects, int index,
                                                           s_point const& from, s_point const& to) const {
    std::vector<double> shares;
    if (RolePlace(*this, index) != 0) return shares;
    // The gap along the way, read at kSamples places and closed in on where it changes sign: the
    // way may cross the conic four times, and brush it between two samples.
    constexpr int kSamples = 64;
    const s_vector way = to - from;
    auto gap_at = [&](double t) {
        double gap = 0.0;
        return GapAt(objects, from + SCReal(t) * way, gap) ? gap : NAN;
    };
    std::vector<double> cuts = SignChanges(gap_at, 0.0, 1.0, kSamples);
    cuts.insert(cuts.begin(), 0.0);
    cuts.push_back(1.0);
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        const double middle = 0.5 * (cuts[k] + cuts[k + 1]), gap = gap_at(middle);
        if (cuts[k] < cuts[k + 1] && std::isfinite(gap) && (inside ? gap < 0.0 : gap > 0.0)) shares.push_back(middle);
    }
    return shares;
}

std::vector<LocationTransform> InsideConicLocationRule::Flips(LocationObjects const& objects, int, double) {
    const s_point x = Point(objects, 0), f = Point(objects, 1), g = Point(objects, 2);
    std::vector<LocationTransform> moves;
    // The whole conic shifted by the same vector, its shape kept.
    auto shifted = [&](s_vector shift) {
        LocationTransform move;
        for (int k = 1; k < Size(); ++k) move.AddPoint(Index(k), Point(objects, k) + shift);
        return move;
    };
    // The sign of a coordinate, + for 0.
    auto sign = [](double value) { return value < 0.0 ? -1.0 : 1.0; };
    // The point is moved along the conic's axis and across it as well as towards its centre, so
    // that a point the solve holds on a line along one of them reaches the wanted side where the
    // line does.
    if (type == parabola_type) {
        const double p = Length(f - g);
        if (!(p > Hair())) return moves;
        const s_vector axis = Direction(g, f), across = axis.perpendicular();
        const double h = ((x - g) * axis).AsDouble(), w = ((x - g) * across).AsDouble();
        auto at = [&](double along, double side) { return g + SCReal(along) * axis + SCReal(side) * across; };
        // The point moved along the axis to the wanted side of the curve, w^2 = 4 p h.
        const double curve = w * w / (4.0 * p);
        for (double s : {0.5, 2.0}) moves.push_back(PointMove(Index(0), at(inside ? curve + s * p : curve - s * p, w)));
        // Across the axis, to half the curve's width at the point's height or past it.
        const double half_width = std::sqrt(4.0 * p * std::max(h, 0.0));
        if (inside && h > Hair()) moves.push_back(PointMove(Index(0), at(h, 0.5 * sign(w) * half_width)));
        if (!inside) moves.push_back(PointMove(Index(0), at(h, sign(w) * (1.5 * half_width + 0.25 * p))));
        // The parabola moved so that the point lies on its axis beyond the focus, or behind the vertex.
        moves.push_back(shifted(inside ? (x - f) - (f - g) : (x - g) + (f - g)));
        // The focus moved along the axis, the parabola widened or narrowed about its vertex.
        if (h > Hair() && std::fabs(w) > Hair()) {
            const double wanted = inside ? std::max(2.0 * p, w * w / (2.0 * h)) : w * w / (8.0 * h);
            moves.push_back(PointMove(Index(1), g + SCReal(wanted) * axis));
        }
        return moves;
    }
    const s_point on = Point(objects, 3);
    ConicFrame frame;
    if (!CentralFrame(f, g, on, type == hyperbola_type, frame)) {
        // No conic yet: its point is taken off the axis, across from the centre.
        const double c = 0.5 * Length(g - f);
        const double a = std::max(2.0 * c, figure_unit());
        moves.push_back(PointMove(Index(3), frame.At(type == hyperbola_type ? 0.5 * c : 0.0, a)));
        return moves;
    }
    double u = 0.0, v = 0.0;
    frame.Coordinates(x, u, v);
    const double q = frame.Form(u, v), a = std::sqrt(frame.a2), b = std::sqrt(frame.b2);
    // Along the ray from the centre the form grows as the square of the distance: the point is
    // scaled to the wanted side of the curve.
    if (q > 1e-12) {
        const double scales[2] = {inside ? 0.5 : 1.15, inside ? 0.9 : 2.0};
        for (double s : scales)
            moves.push_back(PointMove(Index(0), frame.centre + SCReal(s / std::sqrt(q)) * (x - frame.centre)));
    }
    // Where the curve crosses the line through the point along each axis: |u| = a sqrt(1 -+ v^2/b^2),
    // |v| = b sqrt(+-(1 - u^2/a^2)); NaN where it does not.
    const double sense = frame.hyperbola ? -1.0 : 1.0;
    const double u_curve = a * std::sqrt(1.0 - sense * v * v / frame.b2);
    const double v_curve = b * std::sqrt(sense * (1.0 - u * u / frame.a2));
    // Inside lies between the crossings along u, and along v for an ellipse; along v a hyperbola's
    // inside lies beyond them. A move that would leave the point near the curve (one beside a
    // vertex, moved along the axis it stands across) is not offered.
    auto offer = [&](double to_u, double to_v) {
        const double form = frame.Form(to_u, to_v);
        if (inside ? form < 0.95 : form > 1.05) moves.push_back(PointMove(Index(0), frame.At(to_u, to_v)));
    };
    const auto beyond = [](double crossing) { return std::isfinite(crossing) ? 1.5 * crossing : 0.0; };
    if (inside) {
        if (std::isfinite(u_curve)) offer(0.5 * sign(u) * u_curve, v);
        if (!frame.hyperbola && std::isfinite(v_curve)) offer(u, 0.5 * sign(v) * v_curve);
        if (frame.hyperbola) offer(u, sign(v) * (beyond(v_curve) + 0.25 * b));
    } else {
        offer(sign(u) * (beyond(u_curve) + 0.25 * a), v);
        if (!frame.hyperbola) offer(u, sign(v) * (beyond(v_curve) + 0.25 * b));
        else if (std::isfinite(v_curve)) offer(u, 0.5 * sign(v) * v_curve);
    }
    // The conic's point moved along the ray through x from the centre, past x or short of it:
    // the conic through it holds x inside or leaves it out.
    if (Length(x - frame.centre) > Hair())
        moves.push_back(PointMove(Index(3), frame.centre + SCReal(inside ? 1.5 : 0.6) * (x - frame.centre)));
    // One focus moved alone, as far from the conic's point as it stands, onto the line through x
    // and that point: beyond the point the ellipse's sum of distances at x exceeds its own by
    // the triangle's excess, beyond x it falls short by it. A point that only the foci move (the
    // conic's point and x placed, a focus free) reaches the wanted side by no other move.
    if (!frame.hyperbola && Length(on - x) > Hair()) {
        const s_vector out = Direction(x, on);
        for (int k : {1, 2}) {
            const double d = std::max(Length(Point(objects, k) - on), Hair());
            moves.push_back(PointMove(Index(k), inside ? x - SCReal(d) * out : on + SCReal(d) * out));
        }
    }
    // The conic moved so that x lies at its centre, or twice as far out as its point.
    moves.push_back(shifted(inside ? x - frame.centre : (x - frame.centre) - SCReal(2.0) * (on - frame.centre)));
    return moves;
}

bool CircleInsideCircleLocationRule::Holds(LocationObjects const& objects) {
    s_point c1 = Point(objects, 0), x1 = Point(objects, 1), c2 = Point(objects, 2), x2 = Point(objects, 3);
    return Length(c1 - c2) + Length(x1 - c1) <= Length(x2 - c2) + Hair();
}

std::vector<LocationTransform> CircleInsideCircleLocationRule::Flips(LocationObjects const& objects, int, double T) {
    s_point c1 = Point(objects, 0), x1 = Point(objects, 1), c2 = Point(objects, 2), x2 = Point(objects, 3);
    double r1 = Length(x1 - c1), big_r = Length(x2 - c2), d = Length(c1 - c2);
    s_vector u1 = Direction(c2, c1), u2 = Direction(c1, x1), u3 = Direction(c2, x2);
    double s = (1.0 - T) * 0.4 + 0.5;
    // The inner circle with its centre at distance a from c2 towards c1 and radius b.
    auto place = [&](double a, double b) {
        s_point centre = c2 + SCReal(a) * u1;
        LocationTransform move;
        move.AddPoint(Index(0), centre);
        move.AddPoint(Index(1), centre + SCReal(b) * u2);
        return move;
    };
    std::vector<LocationTransform> moves;
    if (big_r > r1) moves.push_back(place((big_r - r1) * s, r1));
    if (big_r > d) moves.push_back(place(d, (big_r - d) * s));
    moves.push_back(place(0.5 * big_r * s, 0.5 * big_r * s));
    moves.push_back(PointMove(Index(3), c2 + SCReal((d + r1) / s) * u3));
    return moves;
}

bool CircleCrossesCircleLocationRule::Holds(LocationObjects const& objects) {
    s_point c1 = Point(objects, 0), x1 = Point(objects, 1), c2 = Point(objects, 2), x2 = Point(objects, 3);
    const double d = Length(c1 - c2), r1 = Length(x1 - c1), r2 = Length(x2 - c2);
    return d > std::fabs(r1 - r2) - Hair() && d < r1 + r2 - Hair();
}

std::vector<LocationTransform> CircleCrossesCircleLocationRule::Flips(LocationObjects const& objects, int, double T) {
    s_point c1 = Point(objects, 0), x1 = Point(objects, 1), c2 = Point(objects, 2), x2 = Point(objects, 3);
    const double d = Length(c1 - c2), r1 = Length(x1 - c1), r2 = Length(x2 - c2);
    // The middle of each band the move can reach: the centres max(r1, r2) apart, or a radius
    // max(d, other radius); at t = 1 the middle, towards t = 0 just inside the nearer edge.
    const double t = std::clamp(T, 0.0, 1.0);
    auto within = [&](double value, double low, double high) {
        const double inset = std::min(4.0 * Hair(), 0.25 * (high - low));
        const double edge = value <= low ? low + inset : high - inset;
        return t * 0.5 * (low + high) + (1.0 - t) * edge;
    };
    // A circle carried, its radius kept, to the distance rho from the other centre.
    auto carry = [&](int centre, int point, s_point c, s_point x, s_point other, double rho) {
        s_vector n = Direction(other, c);
        s_point moved = other + SCReal(rho) * n;
        LocationTransform move;
        move.AddPoint(Index(centre), moved);
        move.AddPoint(Index(point), moved + (x - c));
        return move;
    };
    // A radius made rho, the point moved along its ray from the centre.
    auto radius = [&](int point, s_point c, s_point x, double rho) {
        return PointMove(Index(point), c + SCReal(rho) * Direction(c, x));
    };
    const double apart = within(d, std::fabs(r1 - r2), r1 + r2);
    return {carry(0, 1, c1, x1, c2, apart), carry(2, 3, c2, x2, c1, apart),
            radius(1, c1, x1, within(r1, std::fabs(d - r2), d + r2)),
            radius(3, c2, x2, within(r2, std::fabs(d - r1), d + r1))};
}

namespace {

// How far a meeting's curves may stand apart and still meet, as the solve places them: a line a
// tangent holds to its circle, or two circles that touch, stand apart by the solve's rounding.
double MeetingSlack(double size) { return 1e-7 * size + Hair(); }

} // namespace

bool CirclesMeetLocationRule::Holds(LocationObjects const& objects) {
    s_point c1 = Point(objects, 0), x1 = Point(objects, 1), c2 = Point(objects, 2), x2 = Point(objects, 3);
    const double d = Length(c1 - c2), r1 = Length(x1 - c1), r2 = Length(x2 - c2);
    const double slack = MeetingSlack(d + r1 + r2);
    return d >= std::fabs(r1 - r2) - slack && d <= r1 + r2 + slack;
}

bool LineMeetsCircleLocationRule::Holds(LocationObjects const& objects) {
    const s_point p = Point(objects, 0), q = Point(objects, 1), c = Point(objects, 2), x = Point(objects, 3);
    const double length = Length(q - p), r = Length(x - c);
    // Two ends on one place draw no line: nothing is judged.
    if (!(length > Hair())) return true;
    const double d = std::fabs(((q - p) ^ (c - p)).AsDouble()) / length;
    return d <= r + MeetingSlack(d + r);
}

std::vector<LocationTransform> LineMeetsCircleLocationRule::Flips(LocationObjects const& objects, int, double T) {
    const s_point p = Point(objects, 0), q = Point(objects, 1), c = Point(objects, 2), x = Point(objects, 3);
    std::vector<LocationTransform> moves;
    const double length = Length(q - p), r = Length(x - c);
    if (!(length > Hair())) return moves;
    const s_vector along = Direction(p, q);
    const s_point foot = p + ((c - p) * along) * along;
    const double d = Length(c - foot);
    // Towards t = 1 the circle's centre on the line, towards t = 0 half its radius off it, on the
    // side it stands.
    const double t = std::clamp(T, 0.0, 1.0), rho = (1.0 - t) * 0.5 * r;
    const s_vector off = d > Hair() ? Direction(foot, c) : along.perpendicular();
    const s_point centre = foot + SCReal(rho) * off;
    // The circle carried, its radius kept, to that distance from the line.
    LocationTransform carried;
    carried.AddPoint(Index(2), centre);
    carried.AddPoint(Index(3), centre + (x - c));
    moves.push_back(std::move(carried));
    // The line carried, its direction kept, through the centre or to that distance from it.
    LocationTransform shifted;
    const s_vector shift = (c - foot) - SCReal(rho) * off;
    shifted.AddPoint(Index(0), p + shift);
    shifted.AddPoint(Index(1), q + shift);
    moves.push_back(std::move(shifted));
    // The radius made longer than the distance, its point moved along its ray from the centre.
    if (r > Hair()) moves.push_back(PointMove(Index(3), c + SCReal(d / (0.5 + 0.4 * (1.0 - t))) * Direction(c, x)));
    return moves;
}

double SegmentLengthLocationRule::Least(LocationObjects const& objects) const {
    return Size() == 4 ? Length(Point(objects, 3) - Point(objects, 2)) : least;
}

bool SegmentLengthLocationRule::Holds(LocationObjects const& objects) {
    return Length(Point(objects, 1) - Point(objects, 0)) >= Least(objects) - Hair();
}

std::vector<LocationTransform> SegmentLengthLocationRule::Flips(LocationObjects const& objects, int, double T) {
    const s_point a = Point(objects, 0), b = Point(objects, 1);
    // Twice the distance at t = 1, a ninth longer than it towards t = 0; an end moved
    // along the segment, or to the other side of the end that stays: where the solve places an
    // end on one of two branches, the other side may be the place nearest the other branch.
    const double s = (1.0 - std::clamp(T, 0.0, 1.0)) * 0.4 + 0.5;
    const SCReal length(Least(objects) / s);
    const s_vector ab = Direction(a, b), ba = Direction(b, a);
    std::vector<LocationTransform> flips = {PointMove(Index(1), a + length * ab), PointMove(Index(0), b + length * ba),
                                            PointMove(Index(1), a - length * ab), PointMove(Index(0), b - length * ba)};
    if (Size() == 4) {
        // Or the other segment shortened to as much less than this one, an end moved along it.
        const s_point c = Point(objects, 2), d = Point(objects, 3);
        const SCReal shorter(Length(b - a) * s);
        flips.push_back(PointMove(Index(3), c + shorter * Direction(c, d)));
        flips.push_back(PointMove(Index(2), d + shorter * Direction(d, c)));
    }
    return flips;
}

void CircleOutsideCircleLocationRule::GetPoints(LocationObjects const& objects, s_point& c1, s_point& x1, s_point& c2,
                                                s_point& x2) const {
    ReadPoints(objects, {&c1, &x1, &c2, &x2});
}

bool CircleOutsideCircleLocationRule::Holds(LocationObjects const& objects) {
    s_point c1, x1, c2, x2;
    GetPoints(objects, c1, x1, c2, x2);
    return Length(c1 - c2) > Length(x1 - c1) + Length(x2 - c2) - Hair();
}

void CircleOutsideCircleLocationRule::InsideToOutside(s_point c1, s_point x1, s_point c2, s_point x2, s_point& c1_out,
                                                      s_point& x1_out, double t) {
    double r1 = Length(c1 - x1), big_r = Length(c2 - x2);
    s_vector n = c1 - c2;
    n.normalise();
    double rho = t * (big_r + r1 + 2.0 * r1) + (1.0 - t) * (big_r + r1);
    c1_out = c2 + SCReal(rho) * n;
    x1_out = c1_out + (x1 - c1);
}

std::vector<LocationTransform> CircleOutsideCircleLocationRule::Flips(LocationObjects const& objects, int, double) {
    s_point c1, x1, c2, x2, c1_out, x1_out;
    GetPoints(objects, c1, x1, c2, x2);
    InsideToOutside(c1, x1, c2, x2, c1_out, x1_out, 1.0);
    std::vector<LocationTransform> moves(2);
    moves[0].AddPoint(Index(0), c1_out);
    moves[0].AddPoint(Index(1), x1_out);
    // Or the second circle moved off the first, or either radius made half the room the other
    // leaves between the centres: where one circle is fixed, or held by the solve, the other
    // or the radii can still part them.
    s_point c2_out, x2_out;
    InsideToOutside(c2, x2, c1, x1, c2_out, x2_out, 1.0);
    moves[1].AddPoint(Index(2), c2_out);
    moves[1].AddPoint(Index(3), x2_out);
    const double d = Length(c1 - c2), r1 = Length(x1 - c1), r2 = Length(x2 - c2);
    if (d > r2 && r1 > 0.0) moves.push_back(PointMove(Index(1), c1 + SCReal(0.5 * (d - r2) / r1) * (x1 - c1)));
    if (d > r1 && r2 > 0.0) moves.push_back(PointMove(Index(3), c2 + SCReal(0.5 * (d - r1) / r2) * (x2 - c2)));
    return moves;
}

// ---- turning sense ----

void ClockwiseLocationRule::GetPoints(LocationObjects const& objects, s_point& p0, s_point& p1, s_point& p2) const {
    ReadPoints(objects, {&p0, &p1, &p2});
}

s_point ClockwiseLocationRule::ReflectFirstPoint(s_point p, s_point a, s_point b) {
    return reflect_point_in_line(p, line_tp_tp(a, b, kFallbackLine));
}

bool ClockwiseLocationRule::Holds(LocationObjects const& objects) {
    return Turn(objects, 0, 1, 2) == (clockwise ? 1 : -1);
}

std::vector<LocationTransform> ClockwiseLocationRule::Flips(LocationObjects const& objects, int, double) {
    s_point p0, p1, p2;
    GetPoints(objects, p0, p1, p2);
    // Or an end turned half round the middle point: that reverses the turn too, and keeps the end
    // on any line through the middle, where a re-solve holds it to such a line (a direction from
    // the middle) and would take a reflection in the others' line back to the side it left.
    return {PointMove(Index(0), ReflectFirstPoint(p0, p1, p2)), PointMove(Index(1), ReflectFirstPoint(p1, p2, p0)),
            PointMove(Index(2), ReflectFirstPoint(p2, p0, p1)), PointMove(Index(0), SCReal(2.0) * p1 - p0),
            PointMove(Index(2), SCReal(2.0) * p1 - p2)};
}

// ---- acute and obtuse angles ----

namespace {

// The cosine of the angle at v; 0 when an arm is shorter than a hair.
double AngleCosine(s_point a, s_point v, s_point b) {
    const s_vector u = a - v, w = b - v;
    const double lu = Length(u), lw = Length(w);
    if (lu < Hair() || lw < Hair()) return 0.0;
    return (u * w).AsDouble() / (lu * lw);
}

} // namespace

void ObtuseAngleLocationRule::GetPoints(LocationObjects const& objects, s_point& a, s_point& v, s_point& b) const {
    ReadPoints(objects, {&a, &v, &b});
}

bool ObtuseAngleLocationRule::Holds(LocationObjects const& objects) {
    s_point a, v, b;
    GetPoints(objects, a, v, b);
    const double c = AngleCosine(a, v, b);
    // Three exact points keep their angle: it is read as the figure's check reads it.
    if (IsExact(0) && IsExact(1) && IsExact(2)) return obtuse ? c < -kExactClearance : c >= -kExactClearance;
    return obtuse ? c < -radian_clearance : c > radian_clearance;
}

s_point ObtuseAngleLocationRule::TurnArm(s_point a, s_point v, s_point b) const {
    // The supplementary angle when it is of the wanted kind with room to spare, else 120 or 60 degrees.
    const double mirrored = -AngleCosine(a, v, b);
    const bool roomy = obtuse ? mirrored < -2 * radian_clearance : mirrored > 2 * radian_clearance;
    const double angle = roomy ? std::acos(std::max(-1.0, std::min(1.0, mirrored))) : obtuse ? 2 * M_PI / 3 : M_PI / 3;
    const s_vector u = a - v, w = b - v;
    double r = Length(u);
    if (r < Hair()) r = std::max(Length(w), figure_unit());
    const double base = Length(w) < Hair() ? 0.0 : std::atan2(w.y.AsDouble(), w.x.AsDouble());
    const double side = (w.x * u.y - w.y * u.x).AsDouble() < 0.0 ? -1.0 : 1.0;
    const double t = base + side * angle;
    return s_point(v.x.AsDouble() + r * std::cos(t), v.y.AsDouble() + r * std::sin(t));
}

s_point ObtuseAngleLocationRule::MoveVertex(s_point a, s_point v, s_point b) const {
    // The angle at v is obtuse exactly when v lies inside the circle on the diameter ab.
    const s_point m = SCReal(0.5) * (a + b);
    const double radius = 0.5 * Length(b - a);
    s_vector d = v - m;
    double r = Length(d);
    if (r < Hair()) {
        d = s_vector(SCReal(-(b - a).y.AsDouble()), SCReal((b - a).x.AsDouble()));
        r = Length(d);
        if (r < Hair()) return v;
    }
    const double target = obtuse ? 0.5 * radius : 2.0 * radius;
    return m + SCReal(target / r) * d;
}

std::vector<LocationTransform> ObtuseAngleLocationRule::Flips(LocationObjects const& objects, int, double) {
    s_point a, v, b;
    GetPoints(objects, a, v, b);
    return {PointMove(Index(0), TurnArm(a, v, b)), PointMove(Index(2), TurnArm(b, v, a)),
            PointMove(Index(1), MoveVertex(a, v, b))};
}

// ---- the sides of an angle's arms ----

bool AngleSidesLocationRule::Holds(LocationObjects const& objects) {
    const s_point a = Point(objects, 0), v = Point(objects, 1), b = Point(objects, 2);
    const s_vector u = a - v, w = b - v;
    // Arms of no length make no angle: the solve places them.
    if (!(Length(u) > 1e-12 * figure_unit()) || !(Length(w) > 1e-12 * figure_unit())) return true;
    const double measured = std::atan2(std::fabs((u.x * w.y - u.y * w.x).AsDouble()), (u * w).AsDouble());
    return std::fabs(measured - wanted) <= std::fabs(measured - (M_PI - wanted));
}

std::vector<LocationTransform> AngleSidesLocationRule::Flips(LocationObjects const& objects, int, double) {
    const s_point a = Point(objects, 0), v = Point(objects, 1), b = Point(objects, 2);
    // Either arm's point turned half round the vertex: the angle becomes its supplement.
    return {PointMove(Index(0), v + (v - a)), PointMove(Index(2), v + (v - b))};
}

/*
 * Tests axis-aligned rectangles against points, segments, lines, circles and conics, and clips
 * lines and segments to them. While defined is 0, augment replaces the bounds instead of
 * stretching them; the tests read the bounds without looking at the flag, so a rectangle needs its
 * bounds set first. The circle and conic tests concern the outline, so a rectangle lying wholly
 * within the curve does not meet it. Clipping a line first cuts it to a segment, then hands that
 * to the segment's own Clip.
 */
#include "geometry/coregeom.h"
#include "mathlayout/SWInterval.h"

namespace {

constexpr double kZero = 1e-12;
constexpr double kSideZero = 1e-8;

SCReal distance_pt_line(s_point const& p, s_point const& a, s_point const& b) { return distance(p, a, b); }

// Corners in the order top left, top right, bottom right, bottom left.
void corners(s_region const& r, s_point out[4]) {
    out[0] = s_point(r.xmin, r.ymax);
    out[1] = s_point(r.xmax, r.ymax);
    out[2] = s_point(r.xmax, r.ymin);
    out[3] = s_point(r.xmin, r.ymin);
}

} // namespace

// ---- s_region ---------------------------------------------------------------------------

s_region::s_region(s_point a, s_point b)
    : xmin(a.x < b.x ? a.x : b.x),
      xmax(a.x < b.x ? b.x : a.x),
      ymax(a.y < b.y ? b.y : a.y),
      ymin(a.y < b.y ? a.y : b.y),
      defined(1) {}

s_region::s_region(SWInterval const& x, SWInterval const& y)
    : xmin(x.Low()), xmax(x.High()), ymax(y.High()), ymin(y.Low()), defined(1) {}

// Unlike the two-point constructor, takes the bounds unsorted, so each minimum must not exceed its
// maximum.
s_region::s_region(SCReal xmin_value, SCReal ymin_value, SCReal xmax_value, SCReal ymax_value)
    : xmin(xmin_value), xmax(xmax_value), ymax(ymax_value), ymin(ymin_value), defined(1) {}

void s_region::augment(s_point p) {
    if (!defined) {
        xmin = xmax = p.x;
        ymin = ymax = p.y;
        defined = 1;
        return;
    }
    if (p.x < xmin) xmin = p.x;
    if (p.x > xmax) xmax = p.x;
    if (p.y < ymin) ymin = p.y;
    if (p.y > ymax) ymax = p.y;
}

void s_region::augment(s_region r) {
    if (!r.defined) return;
    if (!defined) {
        xmin = r.xmin;
        xmax = r.xmax;
        ymin = r.ymin;
        ymax = r.ymax;
        defined = r.defined;
        return;
    }
    if (r.xmin < xmin) xmin = r.xmin;
    if (r.xmax > xmax) xmax = r.xmax;
    if (r.ymin < ymin) ymin = r.ymin;
    if (r.ymax > ymax) ymax = r.ymax;
}

bool s_region::contains(s_point const& p) const { return xmin <= p.x && p.x <= xmax && ymin <= p.y && p.y <= ymax; }

bool s_region::IsInside(s_point p) const { return contains(p); }

SWInterval s_region::XInterval() const { return SWInterval(xmin, xmax); }

SWInterval s_region::YInterval() const { return SWInterval(ymin, ymax); }

void s_region::MakeNonZero() {
    SCReal const tolerance(kSideZero), widening(0.1);
    // The minimum stays and the maximum moves: a side from 2 to 2 becomes 2 to 2.1.
    if (fabs(xmax - xmin) < tolerance) xmax = xmin + widening;
    if (fabs(ymax - ymin) < tolerance) ymax = ymin + widening;
}

bool s_region::intersects(s_point p, s_point q) const {
    if (contains(p) || contains(q)) return true;
    s_point c[4];
    corners(*this, c);
    // Both ends are outside, yet the segment may still pass through. Consecutive corners bound an
    // edge, and the modulo closes the ring.
    for (int k = 0; k < 4; ++k)
        if (line_intersects_line(p, q, c[k], c[(k + 1) % 4]) != 0) return true;
    return false;
}

bool s_region::intersects(s_region const& r) const {
    SCReal const tolerance(kZero);
    if (xmin > r.xmax + tolerance) return false;
    if (xmax < r.xmin - tolerance) return false;
    if (ymax < r.ymin - tolerance) return false;
    if (ymin > r.ymax + tolerance) return false;
    return true;
}

bool s_region::intersects(s_line const& line) const {
    // Opposite corners come first, so a line passing between them is found after two distances.
    // The line misses only when all four signed distances share a sign and exceed the tolerance.
    s_point const order[4] = {s_point(xmin, ymax), s_point(xmax, ymin), s_point(xmax, ymax), s_point(xmin, ymin)};
    SCReal const tolerance(kZero);
    bool first_positive = false;
    for (int k = 0; k < 4; ++k) {
        SCReal v = distance(order[k], line);
        if (-tolerance <= v && v <= tolerance) return true;
        bool positive = v > tolerance;
        if (k == 0) first_positive = positive;
        else if (positive != first_positive) return true;
    }
    return false;
}

bool s_region::intersects(s_circle const& circle) const {
    s_point c[4];
    corners(*this, c);
    int closer = 0;
    for (s_point const& corner : c)
        if (distance(circle.centre, corner) < circle.radius) ++closer;
    if (contains(circle.centre)) return closer < 4;
    if (closer > 0) return closer < 4;
    // An edge can cut the circle between its corners: centre (5, -1) with radius 2 reaches the
    // bottom edge of a 10 by 10 square at the origin, though no corner is that near.
    for (int k = 0; k < 4; ++k)
        if (distance_pt_line(circle.centre, c[k], c[(k + 1) % 4]) <= circle.radius) return true;
    return false;
}

bool s_region::intersects(s_ellipse const& conic) const {
    quadratic_form q;
    conic.get_quadratic_form(q);
    s_point c[4];
    corners(*this, c);
    int inside = 0;
    for (s_point const& corner : c)
        if (q.evaluate(corner) < SCReal(0)) ++inside;
    SCReal const two(2);
    s_point const centre = conic.p1;
    // Tries the chords from p2 and p3 through p1 to their mirror images; p1 = (1, 1) and p2 = (3,
    // 1) give (-1, 1). A rectangle that meets a chord of an ellipse holds a point within it, so a
    // single corner outside means the outline crosses.
    if (intersects(conic.p2, two * centre - conic.p2) || intersects(conic.p3, two * centre - conic.p3))
        return inside < 4;
    if (inside > 0) return inside < 4;
    for (int k = 0; k < 4; ++k) {
        s_point r1, r2;
        // The :: is needed because the members named intersects hide the free function. Only the
        // count matters; the points are dropped.
        if (::intersects(c[k], c[(k + 1) % 4], q, r1, r2) != 0) return true;
    }
    return false;
}

s_region s_region::intersect(s_region const& r) const {
    // Disjoint rectangles give this one back unchanged, not an empty one, so a caller who must
    // tell the cases apart has to call intersects.
    if (!intersects(r)) return *this;
    return s_region(xmin > r.xmin ? xmin : r.xmin, ymin > r.ymin ? ymin : r.ymin, xmax < r.xmax ? xmax : r.xmax,
                    ymax < r.ymax ? ymax : r.ymax);
}

s_line_segment s_region::Clip(s_line const& line, bool& visible) const {
    SCReal const a = line.normal.x, b = line.normal.y;
    s_line_segment segment;
    // Dividing by the larger coefficient copes with vertical and horizontal lines alike. In a 10
    // by 10 square at the origin, x + 2y - 10 = 0 is cut at x = 0 and x = 10, giving (0, 5) and
    // (10, 0).
    if (fabs(a) > fabs(b)) {
        SCReal const k = a.inverse();
        segment = s_line_segment((-(b * ymax + line.c)) * k, ymax, (-(b * ymin + line.c)) * k, ymin);
    } else {
        SCReal const k = b.inverse();
        segment = s_line_segment(xmin, (-(a * xmin + line.c)) * k, xmax, (-(a * xmax + line.c)) * k);
    }
    return segment.Clip(*this, visible);
}

// ---- s_line_segment ------------------------------------------------------------------------

int s_line_segment::setoutcode(SCReal const& x, SCReal const& y, s_region const& region) {
    SCReal const tolerance(kZero);
    // Bits are 8 left, 4 right, 2 below and 1 above: (-1, 12) against 0 to 10 both ways gives 9.
    // The margin lets a point on a bound count as inside.
    int code = 0;
    if (x < region.xmin - tolerance) code |= 8;
    if (x > region.xmax + tolerance) code |= 4;
    if (y < region.ymin - tolerance) code |= 2;
    if (y > region.ymax + tolerance) code |= 1;
    return code;
}

s_line_segment s_line_segment::Clip(s_region const& region, bool& visible) const {
    SCReal x1 = start.x, y1 = start.y, x2 = end.x, y2 = end.y;
    visible = false;
    if (!is_finite_value(x1) || !is_finite_value(y1) || !is_finite_value(x2) || !is_finite_value(y2)) return *this;
    int c1 = setoutcode(x1, y1, region), c2 = setoutcode(x2, y2, region);
    struct Side {
        int bit;
        bool vertical;
        SCReal bound;
    };
    Side const sides[4] = {
        {8, true, region.xmin}, {4, true, region.xmax}, {2, false, region.ymin}, {1, false, region.ymax}};
    SCReal const tolerance(kZero);
    for (int k = 0;; ++k) {
        // Ends sharing a bit lie beyond the same side, so nothing can show. Past this test at most
        // one end is beyond a given side, which is why moving one end per side is enough.
        if (c1 & c2) return s_line_segment(x1, y1, x2, y2);
        if (c1 == 0 && c2 == 0) {
            visible = true;
            return s_line_segment(x1, y1, x2, y2);
        }
        // Still outside after every side: rejected.
        if (k == 4) return s_line_segment(x1, y1, x2, y2);
        Side const& side = sides[k];
        bool move_start = (c1 & side.bit) != 0;
        if (!move_start && (c2 & side.bit) == 0) continue;
        // (u, v): the moving end with u across the side; (uo, vo): the other end.
        SCReal& u = side.vertical ? (move_start ? x1 : x2) : (move_start ? y1 : y2);
        SCReal& v = side.vertical ? (move_start ? y1 : y2) : (move_start ? x1 : x2);
        SCReal const uo = side.vertical ? (move_start ? x2 : x1) : (move_start ? y2 : y1);
        SCReal const vo = side.vertical ? (move_start ? y2 : y1) : (move_start ? x2 : x1);
        SCReal const span = side.vertical ? x2 - x1 : y2 - y1;
        // v has to be computed before u is overwritten, as it interpolates from the old u. For
        // (-5, 0) to (5, 10) and xmin = 0, v = 0 + 10 * 5 / 10 = 5, so the start moves to (0, 5).
        if (is_finite_value(span) && fabs(span) > tolerance) v = v + (vo - v) * (side.bound - u) * (uo - u).inverse();
        u = side.bound;
        if (move_start) c1 = setoutcode(x1, y1, region);
        else c2 = setoutcode(x2, y2, region);
    }
}

// ---- segments meeting --------------------------------------------------------------------------

unsigned line_intersects_line(s_point p1, s_point p2, s_point p3, s_point p4) {
    // Returns 0 for no meeting, 2 when an end of the second segment lies on the first, and 1 for
    // other meetings, so the order of the segments matters. (0, 0)-(2, 0) against (1, 0)-(1, 5)
    // returns 2; swapped, it returns 1.
    s_vector da = p2 - p1, db = p4 - p3, e = p3 - p1;
    SCReal det = db.x * da.y - da.x * db.y;
    SCReal const tolerance(kZero);
    if (fabs(det) < tolerance) {
        if (distance_pt_line(p3, p1, p2) <= tolerance || distance_pt_line(p4, p1, p2) <= tolerance) return 2;
        if (distance_pt_line(p1, p3, p4) <= tolerance || distance_pt_line(p2, p3, p4) <= tolerance) return 1;
        return 0;
    }
    SCReal k = det.inverse();
    // t and u solve p1 + t da = p3 + u db; both must lie in [0, 1], ends included, for the
    // segments to meet.
    SCReal t = (e.y * db.x - e.x * db.y) * k;
    SCReal u = (e.y * da.x - e.x * da.y) * k;
    SCReal const zero(0), one(1);
    if (t < zero || t > one || u < zero || u > one) return 0;
    s_point crossing = p1 + t * da;
    if (distance(crossing, p3) <= tolerance || distance(crossing, p4) <= tolerance) return 2;
    return 1;
}

/*
 * Answers geometric queries on curves: projection, parameter, tangent, curvature, offset, extent
 * and comparison. The gcurve defaults mostly fall back on projection, so a curve that overrides
 * projection and tangent gets workable extrema, intercepts and offsets from them. The gellipse
 * versions work on the stored conic, measuring along its axes or mapping the query into a standard
 * frame where the branch has a simple formula. Tolerances scale with the figure unit, so that tiny
 * figures are not taken for degenerate ones.
 */
#include <cmath>

#include "base/Downcast.h"
#include "base/figure_unit.h"
#include "geometry/edgeConstraint.h"
#include "geometry/gcurve.h"
#include "geometry/gcurve_tangent.h"
#include "numeric/SCFunction.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
// A relative tolerance: at a figure unit of 0.01, a length counts as small below 1e-10 and a
// curvature below 1e-6.
constexpr double kSmall = 1e-8;

// Whether a quantity of the figure of the given power of length (-1 for a curvature) is small in
// the figure's unit.
bool is_small_in_unit(SCReal const& x, int power) { return fabs(x) < SCReal(kSmall * std::pow(figure_unit(), power)); }

// Whether a squared length is the square of a small length: a narrow conic's focal distance or
// axis some ten-thousandths of the unit long is a length like any other.
bool is_small_squared_length(SCReal const& x) {
    // The tolerance is squared along with the length. At unit 1 the bound is 1e-16, so a length of
    // 0.00005, whose square is 2.5e-9, still counts although that square is below kSmall.
    const double hair = kSmall * figure_unit();
    return fabs(x) < SCReal(hair * hair);
}

// Limits of a branch parameter u in the standard frame: u runs over
// [low, high] from one coordinate, |u| <= reach from the other, and |u| >= gap
// where the box leaves out the middle of the branch. Pieces shorter than
// 1e-12 only touch the box. With both pieces inside, their hull is answered.
bool branch_limits(SCReal low, SCReal high, SCReal const& reach, SCReal const& gap, SCReal& from, SCReal& to) {
    SCReal const touch(1e-12);
    if (low < -reach) low = -reach;
    if (reach < high) high = reach;
    // The lower piece ends at -gap and the upper one starts at gap. With low 0.5, high 3, reach 2
    // and gap 1, high becomes 2, the lower piece would run from 0.5 to -1 and is empty, and the
    // answer is [1, 2]. With low -3 instead both pieces remain, and the answer is [-2, 2].
    SCReal lower_end = high < -gap ? high : -gap;
    SCReal upper_start = low < gap ? gap : low;
    bool lower = !(lower_end - low < touch);
    bool upper = !(high - upper_start < touch);
    if (!lower && !upper) return false;
    from = upper && !lower ? upper_start : low;
    to = lower && !upper ? lower_end : high;
    return true;
}

// Both limit methods turn away an unbounded box here, before its sides reach asinh, acosh or sqrt.
bool finite_box(s_region const& r) {
    return is_finite_value(r.xmin) && is_finite_value(r.xmax) && is_finite_value(r.ymin) && is_finite_value(r.ymax);
}

} // namespace

// ---- gcurve defaults ---------------------------------------------------------------------------------

s_point gcurve::project_point_on_curve(s_point p, SCReal&, numeric_result& result) {
    // Since t is not written, the defaults below that pass it through hand the caller's own value
    // back.
    result = numeric_result(2);
    return project_point_on_curve(p);
}

// The line x = 0, whatever the arguments; a curve with a real tangent has to override this.
s_line gcurve::tangent(s_point, SCReal) { return s_line(SCReal(1), SCReal(0), SCReal(0)); }

bool gcurve::held_range(SCReal& from, SCReal& to) const {
    if (!m_held) return false;
    from = m_held_from;
    to = m_held_to;
    return true;
}

// True means that t was moved. For a range from 1 to 3, t = 5 becomes 3 and gives true, while t =
// 3 is left alone and gives false.
bool gcurve::clamp_to_held_range(SCReal& t) const {
    if (!m_held) return false;
    const SCReal low = m_held_from < m_held_to ? m_held_from : m_held_to;
    const SCReal high = m_held_from < m_held_to ? m_held_to : m_held_from;
    if (t < low) t = low;
    else if (t > high) t = high;
    else return false;
    return true;
}

void gcurve::set_held_range(SCReal const& from, SCReal const& to) {
    // Equal or reversed ends switch the holding off, so passing 0 and 0 releases the curve. The
    // ends are stored even then, but held_range does not report them.
    m_held = from.AsDouble() < to.AsDouble();
    m_held_from = from;
    m_held_to = to;
}

s_circle gcurve::osculating_circle(s_point, SCReal, int&) { return s_circle(); }

s_point gcurve::maximum(s_point p, SCReal& t) {
    numeric_result scratch;
    return project_point_on_curve(p, t, scratch);
}

s_point gcurve::minimum(s_point p, SCReal& t) {
    numeric_result scratch;
    return project_point_on_curve(p, t, scratch);
}

s_point gcurve::x_intercept(s_point p, SCReal& t) {
    numeric_result scratch;
    return project_point_on_curve(p, t, scratch);
}

s_point gcurve::y_intercept(s_point p, SCReal& t) {
    numeric_result scratch;
    // The point on the y axis at p's height is projected, so the answer lies on the curve but not
    // necessarily on the axis.
    return project_point_on_curve(s_point(SCReal(0), p.y), t, scratch);
}

bool gcurve::is_tangent_point(gobject* point) const {
    if (!point || !adjacent_list()) return false;
    gob_list_iterator it(*adjacent_list());
    while (gobject* g = it.next()) {
        if (g->type() != kTypeDependency) continue;
        auto* e = As<edge>(g);
        // Only an edge that leaves this curve counts; where the curve is the second end, relation
        // stays null. The type tests come before the casts that depend on them.
        gobject* relation = e->first() == this ? e->second() : nullptr;
        if (relation && relation->type() == kTypeCurveTangent && As<gcurve_tangent>(relation)->point() == point)
            return true;
    }
    return false;
}

namespace {

// Both offset methods take the normal from here, so a distance measured by one has the sign the
// other expects. The tangent's normal must have unit length for d to be a true distance.
s_vector offset_normal(gcurve* curve, s_point at, SCReal t) {
    s_vector n = curve->tangent(at, t).normal;
    return curve->type() == kTypeCentralConic ? -n : n;
}

} // namespace

s_point gcurve::offset_point(SCReal t, SCReal d) {
    s_point p = evaluate(t);
    return p + d * offset_normal(this, p, t);
}

SCReal gcurve::offset_distance(s_point p, SCReal& t) {
    numeric_result scratch;
    // The projection comes first because it supplies both the foot q and the parameter at which
    // the normal is taken.
    s_point q = project_point_on_curve(p, t, scratch);
    return (p - q) * offset_normal(this, q, t);
}

// ---- gellipse queries --------------------------------------------------------------------------------

s_point gellipse::project_point_on_curve(s_point p) { return m_value.project_point_on_curve(p); }

s_point gellipse::project_point_on_curve(s_point p, SCReal& t, numeric_result& result) {
    result = numeric_result(2);
    s_point q = m_value.project_point_on_curve(p);
    switch (m_value.type) {
    case hyperbola_type: t = get_hyperbola_parameter(q); break;
    case parabola_type: t = get_parabola_parameter(q); break;
    case ellipse_type: {
        // From the given point, not its projection.
        s_vector d = p - m_value.p1;
        s_vector u = m_value.p2 - m_value.p1;
        SCReal a = u.length();
        SCReal b = (m_value.p3 - m_value.p1).length();
        u.normalise();
        s_vector v = u.perpendicular();
        // This is the angle of (x/a, y/b) multiplied through by a * b, which keeps the direction
        // and avoids dividing by a short axis. With a = 2 and b = 1, a point at x = 1.414, y =
        // 0.707 gives (1.414, 1.414) and so a quarter of pi.
        t = angle(s_vector(b * (d * u), a * (d * v)));
        // atan2 just below 0 rounds up to 2 pi.
        if (!(t < SCReal(kTwoPi))) t = t - SCReal(kTwoPi);
        break;
    }
    default: break;
    }
    return q;
}

SCReal gellipse::get_hyperbola_parameter(s_point q) const {
    s_vector d = q - m_value.p1;
    s_vector u = m_value.p2 - m_value.p1;
    s_vector v = m_value.p3 - m_value.p1;
    SCReal a = u.length();
    u.normalise();
    v.normalise();
    // The second axis may lie on either side of the first; the flip makes the frame
    // counterclockwise so that the sign of y has one meaning.
    if ((u ^ v) < SCReal(0)) v = -v;
    SCReal x = d * u, y = d * v;
    SCReal r2 = x * x - a * a;
    // Close to the vertex rounding can bring x * x just below a * a, and the square root needs
    // this floor.
    SCReal r = r2 > SCReal(0) ? sqrt(r2) : SCReal(0);
    bool const right = x > SCReal(0), up = y > SCReal(0);
    // The signs choose branch and half. With a = 1, x = 1.414 and y positive the result is
    // atan2(1, 1); at x = -1.414 with the same y it is atan2(-1, -1), half a turn further.
    SCReal s = right == up ? r : -r;
    SCReal c = right ? a : -a;
    return atan2(s, c);
}

// The parameter equals the slope in the parabola's own frame. With vertex (0,0) and focus (0,1),
// the point (2,1) gives 2 * 0.5 = 1.
SCReal gellipse::get_parabola_parameter(s_point q) const {
    s_point focus, vertex;
    m_value.get_focus_vertex(focus, vertex);
    s_vector w = focus - vertex;
    SCReal ww = w * w;
    // With focus and vertex together there is no axis direction, and the inverse below would
    // divide by almost zero.
    if (is_small_squared_length(ww)) return SCReal(0);
    // The offset from the axis over twice the focal distance, signed as the
    // kernel's frame has it: its x axis runs a quarter turn clockwise from w.
    return (q - vertex) ^ (w * (SCReal(0.5) * ww.inverse()));
}

bool gellipse::get_hyperbola_limits(s_region const& box, int side, SCReal& low, SCReal& high) const {
    if (m_value.type != hyperbola_type) return false;
    s_region r = m_value.get_transform().inverse() * box;
    if (!finite_box(r)) return false;
    // The branch is (side cosh u, sinh u); evaluate's parameter is atan(sinh u),
    // moved by pi on the other branch.
    SCReal x_low = side > 0 ? r.xmin : -r.xmax, x_high = side > 0 ? r.xmax : -r.xmin;
    // The branch starts at x = 1, so a box that ends there only touches it. For side -1 the x
    // range was mirrored above, which lets both branches be treated as the right-hand one.
    SCReal const vertex(1.000000000001);
    if (x_high < vertex) return false;
    SCReal gap = vertex < x_low ? acosh(x_low) : SCReal(0);
    SCReal from, to;
    // For side +1 and a box with x from 2 to 3 and y from -1 to 5, u may run from -0.881 to 2.312,
    // the reach is 1.763 and the gap 1.317. Only the upper piece is left, [1.317, 1.763], which
    // becomes about [1.047, 1.231] as the parameter.
    if (!branch_limits(asinh(r.ymin), asinh(r.ymax), acosh(x_high), gap, from, to)) return false;
    SCReal const shift(side > 0 ? 0.0 : 3.141592653589793);
    low = atan(sinh(from)) + shift;
    high = atan(sinh(to)) + shift;
    return true;
}

bool gellipse::get_parabola_limits(s_region const& box, SCReal& low, SCReal& high) const {
    if (m_value.type != parabola_type) return false;
    s_region r = m_value.get_transform().inverse() * box;
    if (!finite_box(r)) return false;
    // The curve is (x, x^2); evaluate's parameter is 2 x.
    SCReal const touch(1e-12);
    if (r.ymax < touch) return false;
    // Solving y = x^2 for the box's lower side gives the part around the vertex that lies below
    // the box. For y from 1 to 4 and x from -0.5 to 3 the gap is 1 and the reach 2, so x runs over
    // [1, 2] and the parameter over [2, 4].
    SCReal gap = touch < r.ymin ? sqrt(r.ymin) : SCReal(0);
    SCReal from, to;
    if (!branch_limits(r.xmin, r.xmax, sqrt(r.ymax), gap, from, to)) return false;
    low = SCReal(2) * from;
    high = SCReal(2) * to;
    return true;
}

s_line gellipse::tangent(s_point p, SCReal) {
    SCReal A, B, C, D, E, F;
    m_value.get_coefficients(A, B, C, D, E, F);
    s_point q = project_point_on_curve(p);
    // Half the gradient of the conic's equation, taken at the projection, so p need not lie on the
    // curve. Its direction follows the overall sign of the coefficients: for x^2 + y^2 - 1 it
    // points outwards, and with all signs changed it points inwards.
    s_vector n(A * q.x + C * q.y + D, C * q.x + B * q.y + E);
    n.normalise();
    return s_line(n.x, n.y, -(n * q));
}

s_circle gellipse::osculating_circle(s_point p, SCReal t, int& status) {
    status = 0;
    // Returned as a filler together with status 1, so callers have to look at status before using
    // the circle.
    s_circle const failure(s_point(SCReal(0), SCReal(0)), SCReal(1));
    s_vector axis = m_value.p2 - m_value.p1;
    SCReal a = axis.length();
    SCReal b = (m_value.p3 - m_value.p1).length();
    if (is_small_in_unit(a, 1) || is_small_in_unit(b, 1)) {
        status = 1;
        return failure;
    }
    s_point local = rotate(-angle(axis)) * s_point(p - m_value.p1);
    // The ellipse's angle parameter at p, from which dx and dy give the velocity and s its square.
    // With a = 2, b = 1 and p at the end of the long axis, u = 0, s = 1 and the curvature comes to
    // 2, hence a radius of 0.5.
    SCReal u = atan2(a * local.y, b * local.x);
    SCReal dx = -(a * sin(u));
    SCReal dy = b * cos(u);
    SCReal s = dx * dx + dy * dy;
    if (is_small_squared_length(s)) {
        status = 1;
        return failure;
    }
    // 1 / s^2 taken in the unit of a figure below unit size, where the number type tells s^2
    // from zero.
    const double unit = std::fmin(figure_unit(), 1.0);
    const SCReal in_unit = s * SCReal(1.0 / (unit * unit));
    // Both scalings cancel, leaving 1 / s^2. At unit 0.001 and s = 1e-6, in_unit is 1 and the
    // second factor 1e12, so the tiny 1e-12 is never inverted itself.
    SCReal w = (in_unit * in_unit).inverse() * SCReal(1.0 / (unit * unit * unit * unit));
    s_vector k(-(b * b * local.x * w), -(a * a * local.y * w));
    SCReal kappa = k.length();
    if (is_small_in_unit(kappa, -1)) {
        status = 1;
        return failure;
    }
    SCReal R = kappa.inverse();
    s_vector n = tangent(p, t).normal;
    n.normalise();
    // The centre is placed against the tangent's normal, which therefore has to point to the outer
    // side of the curve.
    return s_circle(p - R * n, R);
}

bool gellipse::has_bounding_box(s_region& box) {
    quadratic_form q;
    m_value.get_quadratic_form(q);
    SCReal const(&m)[3][3] = q.matrix;
    s_vector h1, h2, v1, v2;
    int h_flag = 0, v_flag = 0;
    // This line holds the points where the x derivative vanishes, that is the top and bottom of
    // the curve; the next call finds the left and right ends. For x^2/4 + y^2 = 1 they are (0, ±1)
    // and (±2, 0). Fewer than two points on either line means no box.
    int h_count = q.solve_linear(m[0][0], m[0][1], m[0][2], h1, h2, h_flag);
    int v_count = q.solve_linear(m[0][1], m[1][1], m[1][2], v1, v2, v_flag);
    if (h_flag || v_flag || h_count < 2 || v_count < 2) return false;
    box = s_region(s_point(v1.x, h1.y), s_point(v2.x, h2.y));
    return true;
}

bool gellipse::conic_of(gobject* other, s_ellipse& conic) {
    if (!other) return false;
    switch (other->type()) {
    case kTypeEllipse:
    case kTypeCurve:
        // An object of type kTypeCurve need not be a gellipse, so the cast decides. On failure
        // conic is left as it was.
        if (auto* g = dynamic_cast<gellipse*>(other)) {
            conic = g->m_value;
            return true;
        }
        return false;
    case kTypeBasicCircle:
    case kTypeCircle: conic = other->as_circle().as_ellipse(); return true;
    default: return false;
    }
}

bool gellipse::same_data(gobject* other) {
    s_ellipse conic;
    return conic_of(other, conic) && conic.is_close_to(m_value, SCReal(0.001));
}

void gellipse::copy_data(gobject* other) {
    s_ellipse conic;
    // Reading into a temporary means that an object without a conic leaves this one unchanged.
    if (conic_of(other, conic)) m_value = conic;
}

std::shared_ptr<kept_object_value const> gellipse::keep_value() {
    // The snapshot pairs a handle to the conic with its value, and put_back writes that value into
    // the same object, as often as it is called. The undo value is not part of it.
    struct kept final : kept_object_value {
        kept(gellipse* c) : conic(c), value(c->m_value) {}
        void put_back() const override { As<gellipse>(conic.get())->m_value = value; }
        SCGObject conic;
        s_ellipse value;
    };
    return std::make_shared<kept>(this);
}

// Judges by type alone, with the same types that conic_of handles; the two lists have to be
// changed together.
bool gellipse::accepts_data(gobject* other) {
    if (!other) return false;
    int const t = other->type();
    return t == kTypeEllipse || t == kTypeCurve || t == kTypeBasicCircle || t == kTypeCircle;
}

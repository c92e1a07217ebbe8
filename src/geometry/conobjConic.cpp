/*
 * Rebuilds a conic from the points, foci and tangent lines at the far ends of its edges, taking
 * whatever these leave open from the conic's present value. prepare_construction looks up those
 * objects and has to run first, since the existence test and the solving read what it stored. The
 * solver of a step then fills a separate result, which do_construction copies into the conic once
 * it has succeeded and is of the named kind; otherwise the conic is marked as not existing. Two
 * smaller steps stand beside this family: one copies the conic of an equation, the other puts a
 * point at the centre or an axis end of a conic.
 */
#include "geometry/conobjConic.h"

#include "base/Downcast.h"
#include "geometry/edge.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeCurve.h"
#include "geometry/figure_unit.h"
#include "geometry/gcurve.h"

namespace {

// Relative to the figure: multiplied by figure_unit() it bounds lengths, divided by it inverse
// lengths. With a unit of 100 that makes 1e-6 for a length and 1e-10 for a quadratic coefficient.
constexpr double kSmall = 1e-8;

// A length below which two places are one, in the figure's unit.
SCReal SmallLength() { return SCReal(kSmall * figure_unit()); }

// The argument is taken by value, so normalising it leaves the caller's vector as it was.
s_vector unit(s_vector v) {
    v.normalise();
    return v;
}

} // namespace

// ---- central_conic_construction -----------------------------------------------------------------------

central_conic_construction::central_conic_construction(gellipse* conic, std::initializer_list<edge*> edges,
                                                       bool has_type, conic_type t)
    : m_output(conic), m_has_type(has_type), m_type(t) {
    // The order of the list is the index that input_point and focus_index take later. The arrays
    // hold five entries, so a step can take five edges at most.
    for (edge* e : edges) m_edges[m_count++] = SCGObject(e);
}

gellipse* central_conic_construction::conic() const { return As<gellipse>(m_output.get()); }

// A reference to the conic's live value, not a copy. Solvers write to a separate result, so what
// they read here stays put until do_construction assigns it.
s_ellipse const& central_conic_construction::current() const { return conic()->ellipse(); }

// A missing input reads as the origin, which looks like a real point there; inputs_exist is what
// tells the two apart.
s_point central_conic_construction::input_point(int i) const {
    return m_inputs[i] ? m_inputs[i]->as_point() : s_point(SCReal(0), SCReal(0));
}

// The argument is a position among the step's edges, and the edge there must be a gconic_focus.
// For an ellipse or hyperbola the returned 1 names the second focus; for a parabola 0 names the
// vertex and another value the focus.
int central_conic_construction::focus_index(int i) const { return As<gconic_focus>(m_edges[i].get())->focus_index(); }

bool central_conic_construction::inputs_exist() {
    for (int i = 0; i < m_count; ++i) {
        if (!m_inputs[i] || !m_inputs[i]->value_exists()) return false;
        if (m_has_type && !m_edges[i]->value_exists()) return false;
    }
    return true;
}

void central_conic_construction::make_outputs_non_existant() { conic()->set_exists_bits(false); }

bool central_conic_construction::of_its_kind(s_ellipse const& result) const {
    // A step through points alone builds whatever conic passes through them: a conic the program
    // names an ellipse, a hyperbola or a parabola is only built where that conic is of its kind.
    if (m_has_type) return true;
    // A conic that is no gcentral_conic names no kind, so a result of whatever type passes.
    auto* named = dynamic_cast<gcentral_conic*>(conic());
    return !named || named->central_type() == result.type;
}

// The kind is tested after the solver reports 0, because on a failure the result need not have
// been filled. On failure the conic's value is not assigned.
void central_conic_construction::do_construction() {
    s_ellipse result;
    if (find_constructed_ellipse(result) != 0 || !of_its_kind(result)) {
        make_outputs_non_existant();
        return;
    }
    conic()->ellipse() = result;
    conic()->set_exists_bits(true);
}

// A dry run into a scratch value that leaves the conic alone. A step answering true to
// always_constructible skips it, yet do_construction still tests the outcome and may mark the
// conic as not existing.
bool central_conic_construction::is_constructible() {
    if (always_constructible()) return true;
    s_ellipse scratch;
    return find_constructed_ellipse(scratch) == 0 && of_its_kind(scratch);
}

// The weight is the freedom the step leaves: 2 for two or three points on the curve, 1 for four,
// and 0 for the other steps of the family.
void central_conic_construction::set_output_dof() { conic()->set_dof_weight(output_weight()); }

void central_conic_construction::prepare_construction() {
    for (int i = 0; i < m_count; ++i) m_inputs[i] = SCGObject(As<edge>(m_edges[i].get())->other_vertex(conic()));
}

// ---- the family ---------------------------------------------------------------------------------------

construct_central_conic_focus::construct_central_conic_focus(gellipse* conic, edge* e1, conic_type t)
    : central_conic_construction(conic, {e1}, true, t) {}

int construct_central_conic_focus::find_constructed_ellipse(s_ellipse& result) {
    s_ellipse const& now = current();
    s_point G = input_point(0);
    if (now.type == ellipse_type || now.type == hyperbola_type) {
        s_point f1, f2;
        now.get_foci(f1, f2);
        // G takes the place of the nearer focus, the first on a tie.
        s_point kept = distance(G, f1) > distance(G, f2) ? f1 : f2;
        // G goes in first whichever focus it replaced. With foci (-3,0) and (3,0) and G at (4,0),
        // the distances are 7 and 1, so (-3,0) is kept and becomes the second argument. The
        // semi-minor axis keeps its length.
        result = ellipse_foci_semi_minor_axis(G, kept, now.semi_minor_axis(), m_type);
    } else if (now.type == parabola_type) {
        s_point focus, vertex;
        now.get_focus_vertex(focus, vertex);
        // One edge fixes one of the two points, and the other stays where it is, so both the axis
        // and the focal length may change.
        result = focus_index(0) != 0 ? parabola_focus_vertex(G, vertex) : parabola_focus_vertex(focus, G);
    }
    return 0;
}

construct_central_conic_focus_focus::construct_central_conic_focus_focus(gellipse* conic, edge* e1, edge* e2,
                                                                         conic_type t)
    : central_conic_construction(conic, {e1, e2}, true, t) {}

int construct_central_conic_focus_focus::find_constructed_ellipse(s_ellipse& result) {
    s_ellipse const& now = current();
    s_point a = input_point(0), b = input_point(1);
    if (now.type == ellipse_type || now.type == hyperbola_type) {
        // The focus edges may come in either order; the swap puts the point of index 0 first,
        // which keeps the two foci in their places.
        if (focus_index(0) != 0) std::swap(a, b);
        result = ellipse_foci_semi_minor_axis(a, b, now.semi_minor_axis(), m_type);
    } else if (now.type == parabola_type) {
        // Index 1 on the first edge makes a the focus and b the vertex; otherwise the roles are
        // exchanged.
        result = focus_index(0) == 1 ? parabola_focus_vertex(a, b) : parabola_focus_vertex(b, a);
    }
    return 0;
}

construct_central_conic_oncurve::construct_central_conic_oncurve(gellipse* conic, edge* e1, conic_type t)
    : central_conic_construction(conic, {e1}, true, t) {}

int construct_central_conic_oncurve::find_constructed_ellipse(s_ellipse& result) {
    s_ellipse const& now = current();
    s_point P = input_point(0);
    if (now.type == ellipse_type || now.type == hyperbola_type) {
        s_point f1, f2;
        now.get_foci(f1, f2);
        // Both foci stay and P sets the size. For an ellipse with foci (-3,0) and (3,0), P at
        // (0,4) gives a distance sum of 10, so semi-axes of 5 and 4.
        result = ellipse_foci_point(f1, f2, P, m_type);
    } else if (now.type == parabola_type) {
        s_point focus, vertex;
        now.get_focus_vertex(focus, vertex);
        s_vector u = unit(focus - vertex);
        // With the directrix 2h behind the focus, |P - f| = (P - f).u + 2h.
        SCReal const h = (distance(P, focus) - (P - focus) * u) * SCReal(0.5);
        // h falls to zero where P lies on the axis at the focus or beyond it, away from the
        // vertex; no parabola with this focus and direction passes there.
        if (!(h > SCReal(0))) return 1;
        // With the focus at (0,0), u = (0,1) and P = (2,0), h is (2 - 0) / 2 = 1 and the vertex
        // lands at (0,-1): y = x^2/4 - 1, which is 0 at x = 2.
        result = parabola_focus_vertex(focus, focus - h * u);
    }
    return 0;
}

construct_central_conic_oncurve2::construct_central_conic_oncurve2(gellipse* conic, edge* e1, edge* e2)
    : central_conic_construction(conic, {e1, e2}, false, ellipse_type) {}

int construct_central_conic_oncurve2::find_constructed_ellipse(s_ellipse& result) {
    if (current().type == parabola_type) {
        // A parabola through two points keeps its axis's direction and its focal length.
        s_point focus, vertex;
        current().get_focus_vertex(focus, vertex);
        const s_point P = input_point(0), Q = input_point(1);
        const s_vector u = unit(focus - vertex);
        const SCReal across = (P - Q) ^ u;
        // A line parallel to the axis meets a parabola once, so two points on such a line cannot
        // both be on it; the division by across below would also break down.
        if (fabs(across) < SmallLength()) return 1;
        // Along the axis and across it, the vertex at (s, t): (c - t)^2 = 4 p (a - s) at both.
        const SCReal p = distance(focus, vertex);
        // Subtracting the equation at Q from the one at P removes s and leaves t. With u = (0,1),
        // p = 1, P = (0,0) and Q = (4,4), t = 2 - 2 * (-4) / (-4) = 0, and then s = 0: the
        // parabola y = x^2/4.
        const SCReal t = ((P ^ u) + (Q ^ u)) * SCReal(0.5) - SCReal(2) * p * ((P - Q) * u) * across.inverse();
        const SCReal s = P * u - ((P ^ u) - t) * ((P ^ u) - t) * (SCReal(4) * p).inverse();
        // Back to x and y: s runs along u and t along (u.y, -u.x), the direction whose coordinate
        // ^ u measures. Another sign here would mirror the vertex across the axis.
        const s_point V(s * u.x + t * u.y, s * u.y - t * u.x);
        result = parabola_focus_vertex(V + p * u, V);
        return 0;
    }
    // For the other types the centre p1 stays, and the current conic is handed over to settle what
    // two points leave open.
    result = conic_center_two_points(current().p1, input_point(0), input_point(1), current());
    return 0;
}

construct_central_conic_oncurve3::construct_central_conic_oncurve3(gellipse* conic, edge* e1, edge* e2, edge* e3)
    : central_conic_construction(conic, {e1, e2, e3}, false, ellipse_type) {}

int construct_central_conic_oncurve3::find_constructed_ellipse(s_ellipse& result) {
    if (current().type == parabola_type) {
        // A parabola through three points keeps its axis's direction: along it, the distance a
        // is a quadratic a = k c^2 + m c + n of the distance c across it.
        s_point focus, vertex;
        current().get_focus_vertex(focus, vertex);
        const s_vector u = unit(focus - vertex);
        SCReal a[3], c[3];
        for (int i = 0; i < 3; ++i) {
            a[i] = input_point(i) * u;
            c[i] = input_point(i) ^ u;
        }
        const SCReal small = SmallLength();
        // Two points at the same c lie on a parallel to the axis, which rules out a parabola
        // through both. All three pairs are tested, as each difference is divided by below.
        if (fabs(c[1] - c[0]) < small || fabs(c[2] - c[0]) < small || fabs(c[2] - c[1]) < small) return 1;
        const SCReal d1 = (a[1] - a[0]) * (c[1] - c[0]).inverse(), d2 = (a[2] - a[0]) * (c[2] - c[0]).inverse();
        const SCReal k = (d2 - d1) * (c[2] - c[1]).inverse();
        // k is an inverse length, hence the bound divided by the unit. Near zero the three points
        // are in line and the focal length 1 / (4k) would run off to infinity.
        if (fabs(k) < SCReal(kSmall / figure_unit())) return 1;
        const SCReal m = d1 - k * (c[0] + c[1]), n = a[0] - k * c[0] * c[0] - m * c[0];
        // The vertex is where the slope 2kc + m vanishes. For u = (0,1) and points (0,0), (2,1),
        // (4,4), d1 = 0.5 and d2 = 1 give k = 0.25, m = 0 and n = 0, so the vertex is (0,0).
        const SCReal t = -m * (SCReal(2) * k).inverse(), s = n - m * m * (SCReal(4) * k).inverse();
        const s_point V(s * u.x + t * u.y, s * u.y - t * u.x);
        // The focal length keeps the sign of k: a negative k puts the focus on the other side of
        // the vertex, and the parabola opens the other way.
        result = parabola_focus_vertex(V + (SCReal(4) * k).inverse() * u, V);
        return 0;
    }
    result = conic_center_three_points(current().p1, input_point(0), input_point(1), input_point(2), current());
    return 0;
}

construct_central_conic_oncurve4::construct_central_conic_oncurve4(gellipse* conic, edge* e1, edge* e2, edge* e3,
                                                                   edge* e4)
    : central_conic_construction(conic, {e1, e2, e3, e4}, false, ellipse_type) {}

int construct_central_conic_oncurve4::find_constructed_ellipse(s_ellipse& result) {
    quadratic_form q;
    // Four points leave a one-parameter family of conics; the current equation is passed along
    // with them to guide the choice within it.
    current().get_quadratic_form(q);
    // A conic the program names an ellipse or a hyperbola takes a member of its kind.
    auto* named = dynamic_cast<gcentral_conic*>(conic());
    // undefined_type means that the program names no kind. The solver's status is returned as it
    // comes, so its nonzero value makes the step fail.
    const conic_type kind = named ? named->central_type() : undefined_type;
    return conic_four_points_of_kind(input_point(0), input_point(1), input_point(2), input_point(3), q, kind, result);
}

construct_central_conic_oncurve5::construct_central_conic_oncurve5(gellipse* conic, edge* e1, edge* e2, edge* e3,
                                                                   edge* e4, edge* e5)
    : central_conic_construction(conic, {e1, e2, e3, e4, e5}, false, ellipse_type) {}

// For a conic named an ellipse or a hyperbola the answer is false, which sends is_constructible
// through the dry run and the test of kind.
bool construct_central_conic_oncurve5::always_constructible() const {
    auto* named = dynamic_cast<gcentral_conic*>(conic());
    return !named || (named->central_type() != ellipse_type && named->central_type() != hyperbola_type);
}

// True when all five points exist and are pinned or temporarily fixed; a single one still free to
// move makes it false.
bool construct_central_conic_oncurve5::judged_by_inputs() {
    for (int i = 0; i < m_count; ++i)
        if (!m_inputs[i] || !m_inputs[i]->value_exists() ||
            !(m_inputs[i]->pinned() || m_inputs[i]->temporarily_fixed()))
            return false;
    return true;
}

int construct_central_conic_oncurve5::find_constructed_ellipse(s_ellipse& result) {
    // The five points settle the conic, so the current value is not read. A result of the wrong
    // kind is caught afterwards by of_its_kind, not by the status.
    result = conic_five_points(input_point(0), input_point(1), input_point(2), input_point(3), input_point(4));
    return 0;
}

construct_central_conic_oncurve_focus::construct_central_conic_oncurve_focus(gellipse* conic, edge* e1, edge* e2,
                                                                             conic_type t)
    : central_conic_construction(conic, {e1, e2}, true, t) {}

int construct_central_conic_oncurve_focus::find_constructed_ellipse(s_ellipse& result) {
    s_ellipse const& now = current();
    s_point P = input_point(0), G = input_point(1);
    int const i = focus_index(1);
    if (now.type == ellipse_type || now.type == hyperbola_type) {
        s_point f1, f2;
        now.get_foci(f1, f2);
        // The focus not named by the edge keeps its place and its position in the argument order.
        result = i == 1 ? ellipse_foci_point(f1, G, P, m_type) : ellipse_foci_point(G, f2, P, m_type);
        return 0;
    }
    if (now.type != parabola_type) return 0;
    s_point focus, vertex;
    now.get_focus_vertex(focus, vertex);
    if (i != 0) {
        // G is the focus; the vertex lies towards the current one, at half the
        // distance of the directrix that P fixes.
        s_vector u = unit(vertex - G);
        // Here u points from focus to vertex, opposite to the step through a curve point alone,
        // hence the plus sign. With G = (0,0), the old vertex at (0,-3) and P = (2,0), p = (2 + 0)
        // / 2 = 1 and the new vertex is (0,-1).
        SCReal p = (distance(P, G) + (P - G) * u) * SCReal(0.5);
        result = parabola_focus_vertex(G, G + p * u);
        return 0;
    }
    // G is the vertex and the axis runs from it towards the current focus; s and c are P's
    // distances along and across that axis, tied by s = q c^2.
    s_vector u = unit(focus - G);
    SCReal s = (P - G) * u;
    SCReal c = (P - G) ^ u;
    // P on the axis gives no opening, and c is squared and inverted below.
    if (fabs(c) < SmallLength()) return 1;
    // q is the inverse of a length: four times the focal distance is 1 / q.
    SCReal q = s * (c * c).inverse();
    // q vanishes when P lies on the tangent at the vertex, which the curve touches at G alone.
    if (fabs(q) < SCReal(kSmall / figure_unit())) return 1;
    // For G = (0,0), u = (0,1) and P = (4,4), q = 4/16 and p = 1, so the focus is (0,1). A
    // negative q turns the opening round.
    SCReal p = (SCReal(4) * q).inverse();
    result = parabola_focus_vertex(G + p * u, G);
    return 0;
}

construct_central_conic_oncurve_focus_focus::construct_central_conic_oncurve_focus_focus(gellipse* conic, edge* e1,
                                                                                         edge* e2, edge* e3,
                                                                                         conic_type t)
    : central_conic_construction(conic, {e1, e2, e3}, true, t) {}

int construct_central_conic_oncurve_focus_focus::find_constructed_ellipse(s_ellipse& result) {
    s_point a = input_point(1), b = input_point(2);
    // Positions 1 and 2 hold the foci, as position 0 is the curve point. The swap puts the focus
    // of index 0 first; nothing is taken from the current value.
    if (focus_index(1) != 0) std::swap(a, b);
    result = ellipse_foci_point(a, b, input_point(0), m_type);
    return 0;
}

// ---- tangency to a line ---------------------------------------------------------------------------------

namespace {

// A missing input yields a default line, the counterpart of the origin in input_point.
s_line input_line(SCGObject const& input) { return input ? input->as_line() : s_line(); }

// The parabola with the given focus whose axis runs through the focus and
// towards; its vertex is the tangent line's foot from the focus, carried onto the axis.
int parabola_focus_axis_tangent(s_point focus, s_point towards, s_line const& L, s_ellipse& result) {
    // Two places this close give the axis no direction.
    if (distance(focus, towards) < SmallLength()) return 1;
    s_line axis = line_tp_tp(towards, focus, s_line());
    // The foot from the focus onto a tangent lies on the tangent at the vertex, which is square to
    // the axis, so projecting it onto the axis gives the vertex. For focus (0,1) and the line y =
    // x - 1 the foot is (1,0) and the vertex (0,0).
    s_point vertex = projectpointonline(projectpointonline(focus, L), axis);
    // The vertex falls on the focus when the line passes through the focus or runs parallel to the
    // axis; no parabola has such a tangent.
    if (!is_finite_value(vertex.x) || !is_finite_value(vertex.y) || distance(vertex, focus) < SmallLength()) return 1;
    result = parabola_focus_vertex(focus, vertex);
    return 0;
}

// Turns the flag of ellipse_foci_tangent into the status the solvers return; it starts at 0, the
// value for success.
int foci_tangent(s_point const& f1, s_point const& f2, s_line const& L, conic_type t, s_ellipse& result) {
    int flag = 0;
    result = ellipse_foci_tangent(f1, f2, L, t, flag);
    return flag;
}

} // namespace

construct_central_conic_tangent::construct_central_conic_tangent(gellipse* conic, edge* e1, conic_type t)
    : central_conic_construction(conic, {e1}, true, t) {}

int construct_central_conic_tangent::find_constructed_ellipse(s_ellipse& result) {
    s_ellipse const& now = current();
    s_line L = input_line(m_inputs[0]);
    if (now.type == ellipse_type || now.type == hyperbola_type) {
        s_point f1, f2;
        now.get_foci(f1, f2);
        return foci_tangent(f1, f2, L, m_type, result);
    }
    if (now.type == parabola_type) {
        s_point focus, vertex;
        now.get_focus_vertex(focus, vertex);
        // The old vertex serves to direct the axis; the new one may land on either side of the
        // focus.
        return parabola_focus_axis_tangent(focus, vertex, L, result);
    }
    return 0;
}

construct_central_conic_tangent_focus::construct_central_conic_tangent_focus(gellipse* conic, edge* e1, edge* e2,
                                                                             conic_type t)
    : central_conic_construction(conic, {e1, e2}, true, t) {}

int construct_central_conic_tangent_focus::find_constructed_ellipse(s_ellipse& result) {
    s_ellipse const& now = current();
    s_line L = input_line(m_inputs[0]);
    s_point G = input_point(1);
    int const i = focus_index(1);
    if (now.type == ellipse_type || now.type == hyperbola_type) {
        s_point f1, f2;
        now.get_foci(f1, f2);
        return i == 1 ? foci_tangent(f1, G, L, m_type, result) : foci_tangent(G, f2, L, m_type, result);
    }
    if (now.type != parabola_type) return 0;
    s_point focus, vertex;
    now.get_focus_vertex(focus, vertex);
    // G is the new focus and the axis is drawn through it and the old vertex, so the axis may
    // turn.
    if (i != 0) return parabola_focus_axis_tangent(G, vertex, L, result);
    // G is the vertex and the axis keeps its direction. The foot of the
    // perpendicular from the focus onto any tangent lies on the vertex tangent,
    // so the focus is where the perpendicular to L at its crossing T with the
    // vertex tangent meets the axis.
    s_vector u = unit(focus - G);
    // Where the current focus lies on G there is no axis direction to keep; a u that is not finite
    // stops here, before lines are built from it.
    if (!is_finite_value(u.x) || !is_finite_value(u.y)) return 1;
    s_line vertex_tangent = line_tp_tp(G, G + s_vector(-u.y, u.x), s_line());
    int status = 0;
    s_point T = point_tl_tl(L, vertex_tangent, status, G);
    // A line parallel to the vertex tangent has no single crossing with it.
    if (status != 0) return 1;
    s_line perpendicular = line_tp_tp(T, T + L.normal, s_line());
    s_line axis = line_tp_tp(G, G + u, s_line());
    // With G = (0,0), u = (0,1) and L the line y = x - 1, T is (1,0), and the perpendicular
    // through it meets the axis at (0,1), the focus of y = x^2/4.
    s_point F = point_tl_tl(perpendicular, axis, status, focus);
    // F falls back onto G when L passes through the vertex or runs parallel to the axis, and focus
    // and vertex must differ.
    if (status != 0 || distance(F, G) < SmallLength()) return 1;
    result = parabola_focus_vertex(F, G);
    return 0;
}

construct_central_conic_tangent_focus_focus::construct_central_conic_tangent_focus_focus(gellipse* conic, edge* e1,
                                                                                         edge* e2, edge* e3,
                                                                                         conic_type t)
    : central_conic_construction(conic, {e1, e2, e3}, true, t) {}

int construct_central_conic_tangent_focus_focus::find_constructed_ellipse(s_ellipse& result) {
    // The foci are passed in edge order, without a look at their focus_index or at the current
    // conic.
    return foci_tangent(input_point(1), input_point(2), input_line(m_inputs[0]), m_type, result);
}

// ---- construct_ellipse_equation -----------------------------------------------------------------------

construct_ellipse_equation::construct_ellipse_equation(gellipse* conic, gellipse_equation* equation)
    : m_equation(equation), m_conic(conic) {}

void construct_ellipse_equation::make_outputs_non_existant() {
    m_conic->set_exists_bits(false);
    record_output_exists(false);
}

void construct_ellipse_equation::do_construction() {
    auto* conic = As<gellipse>(m_conic.get());
    // A copy, taken before the assignment below overwrites the value whose orientation is
    // compared.
    s_ellipse old = conic->ellipse();
    s_ellipse fresh = As<gellipse_equation>(m_equation.get())->conic();
    s_vector old_u, old_v, new_u, new_v;
    old.principal_axes(old_u, old_v);
    fresh.principal_axes(new_u, new_v);
    // Keeps the orientation the conic had in the previous run.
    if (old_u * new_u < SCReal(0)) fresh.flip_foci();
    conic->ellipse() = fresh;
    conic->set_exists_bits(true);
    record_output_exists(true);
}

void construct_ellipse_equation::set_output_dof() { m_conic->set_dof_weight(0); }

// ---- construct_c_ellipse_special_point -----------------------------------------------------------------

construct_c_ellipse_special_point::construct_c_ellipse_special_point(gbasic_geomobj* point, edge* e, bool centre)
    : m_which(centre ? 0 : 1), m_edge(e), m_point(point) {}

// m_conic is filled by prepare_construction; before that, or when the edge has no far end, the
// answer is false.
bool construct_c_ellipse_special_point::inputs_exist() { return m_conic && m_conic->value_exists(); }

void construct_c_ellipse_special_point::make_outputs_non_existant() {
    m_point->set_exists_bits(false);
    record_output_exists(false);
}

void construct_c_ellipse_special_point::prepare_construction() {
    auto* e = As<edge>(m_edge.get());
    m_conic = SCGObject(e->other_vertex(m_point.get()));
    if (!m_conic) return;
    m_conic->prepare_contents(e);
    // The centre needs no choice. A point on an axis end goes on and picks its end afresh at each
    // preparation, from where it stands now.
    if (m_which == 0) return;
    s_ellipse const& value = As<gellipse>(m_conic.get())->ellipse();
    s_vector u1, u2;
    value.principal_axes(u1, u2);
    s_vector d = m_point->as_point() - value.p1;
    SCReal s1 = d * u1, s2 = d * u2;
    // The axis along which the point lies further out wins, the second on a tie. With unit axes
    // along x and y and the point at (-4,1) from the centre, s1 = -4 beats s2 = 1, giving end 1 on
    // side -1.
    bool const first = fabs(s1) > fabs(s2);
    m_which = first ? 1 : 2;
    m_side = (first ? s1 : s2) > SCReal(0) ? 1 : -1;
}

void construct_c_ellipse_special_point::do_construction() {
    auto* point = As<gbasic_geomobj>(m_point.get());
    s_ellipse const& value = As<gellipse>(m_conic.get())->ellipse();
    // The old value has to be saved before set_center changes it.
    point->previous_value() = point->value();
    s_point q;
    switch (m_which) {
    case 0: q = value.p1; break;
    case 1:
    case 2:
        q = m_which == 1 ? value.p2 : value.p3;
        // The opposite end is the mirror image in the centre: with p1 = (1,1) and p2 = (4,1) it is
        // (-2,1).
        if (m_side == -1) q = s_point(SCReal(2) * value.p1 - q);
        break;
    default: return;
    }
    point->value().set_center(q);
    point->set_exists_bits(true);
}

void construct_c_ellipse_special_point::set_output_dof() { m_point->set_dof_weight(0); }

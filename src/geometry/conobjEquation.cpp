/*
 * Places a point or a circle from one edge: fixed coordinates, a circle equation, the nearest
 * place on a curve, or an animation parameter. Each construction step reads its edge, writes the
 * output's value and records that the output exists; coordinates or an animated point that are not
 * finite clear it instead. The nearest-point step carries state between runs, since the curve
 * parameter stays in slot 4 of the output's value and is handed to the next projection. Two
 * queries return other places for that point as copies of its value and leave the output itself
 * unchanged.
 */
#include "geometry/conobjEquation.h"

#include <cmath>

#include "base/Downcast.h"
#include "geometry/edgeEquation.h"
#include "geometry/figure_unit.h"
#include "geometry/gcurve.h"
#include "geometry/vertex.h"
#include "numeric/SCFunction.h"

namespace {

void clear_output(gobject* output) { output->set_exists_bits(false); }

} // namespace

// ---- coordinates and equations ------------------------------------------------------------------------

construct_c_coordinates::construct_c_coordinates(gbasic_geomobj* output, gcoordinates* coordinates)
    : m_coordinates_edge(coordinates), m_output(output) {}

void construct_c_coordinates::make_outputs_non_existant() {
    record_output_exists(false);
    clear_output(m_output.get());
}

void construct_c_coordinates::do_construction() {
    s_vector v = m_coordinates_edge->as_vector();
    if (!is_finite_vector(v)) {
        make_outputs_non_existant();
        return;
    }
    As<gbasic_geomobj>(m_output.get())->set_point(v);
    record_output_exists(true);
}

void construct_c_coordinates::set_output_dof() { m_output->set_dof_weight(0); }

construct_c_equation::construct_c_equation(gbasic_geomobj* output, gcircle_equation* equation)
    : m_equation_edge(equation), m_output(output) {}

void construct_c_equation::make_outputs_non_existant() {
    record_output_exists(false);
    clear_output(m_output.get());
}

void construct_c_equation::do_construction() {
    auto* o = As<gbasic_geomobj>(m_output.get());
    // Has to come before set_circle, which overwrites the value being saved here.
    o->previous_value() = o->value();
    o->value().set_circle(m_equation_edge->as_circle());
    o->set_exists_bits(true);
    record_output_exists(true);
}

void construct_c_equation::set_output_dof() { m_output->set_dof_weight(0); }

// ---- points on curves ------------------------------------------------------------------------------------

construct_p_on_curve::construct_p_on_curve(gbasic_geomobj* output, edge* on_curve)
    : m_edge(on_curve), m_output(output) {}

void construct_p_on_curve::prepare_construction() {
    // The curve is whatever stands at the edge's other end. It can be null, so inputs_exist and
    // the construction steps test it before use.
    m_curve = SCGObject(As<edge>(m_edge.get())->other_vertex(m_output.get()));
    set_sign_changed(false);
}

bool construct_p_on_curve::inputs_exist() { return m_curve && m_curve->value_exists() && m_edge->value_exists(); }

void construct_p_on_curve::make_outputs_non_existant() {
    record_output_exists(false);
    clear_output(m_output.get());
}

void construct_p_on_curve::do_construction() {
    if (!m_curve) prepare_construction();
    auto* o = As<gbasic_geomobj>(m_output.get());
    // The parameter of the last run rides in the value's fourth slot.
    SCReal t = o->value().slot(4);
    s_point p = o->as_point();
    // Kinds other than the nearest point are never given; they leave the point as it is.
    if (As<gon_curve>(m_edge.get())->point_kind() == gon_curve::kNearest && m_curve) {
        numeric_result result{};
        p = m_curve->project_point_on_curve(p, t, result);
        p = kept_in_held_range(p, t);
    }
    o->set_point(p);
    o->previous_value() = o->value();
    // Stored along with the point so that the next run's projection starts from this parameter.
    o->value().set_slot(4, t);
    record_output_exists(true);
}

// Changes t in place and returns the point that belongs to it. A curve that is no gcurve, one
// without a held range, or a t that is not finite leaves both as they came.
s_point construct_p_on_curve::kept_in_held_range(s_point p, SCReal& t) {
    auto* curve = dynamic_cast<gcurve*>(m_curve.get());
    SCReal from, to;
    if (!curve || !curve->held_range(from, to) || !t.IsFinite()) return p;
    double const lo = from.AsDouble(), hi = to.AsDouble(), width = hi - lo, at = t.AsDouble();
    if (at >= lo && at <= hi) return p;
    // The ends belong to the range: a parameter that the search found just past one (by its
    // rounding) is at that end. Folded back, a point meant for the end could never reach it.
    double const slack = 1e-6 * width;
    // Only parameters outside the range get this far. With a range of 0 to 2 the slack is 2e-6, so
    // 2.000001 becomes exactly 2, while 2.5 goes on to be folded.
    if (at > hi - slack && at < hi + slack) t = to;
    if (at > lo - slack && at < lo + slack) t = from;
    if (t.AsDouble() != at) {
        s_point const end = curve->evaluate(t);
        return is_finite_vector(end) ? end : p;
    }
    // Folded back and forth across the range rather than stopped at its ends: points the
    // placement starts apart stay apart, and a move of the start still moves the point.
    double const turn = std::fmod(std::fabs(at - lo), 2 * width);
    // The fold repeats every two widths. For a range of 0 to 2, 2.5 gives 4 - 2.5 = 1.5, 5 gives
    // 1, and -0.5 gives 0.5 because the distance from the lower end is taken without its sign.
    t = SCReal(lo + (turn <= width ? turn : 2 * width - turn));
    s_point const folded = curve->evaluate(t);
    return is_finite_vector(folded) ? folded : p;
}

// Shared gate of other_solutions and other_meetings: on null both return an empty list.
gellipse* construct_p_on_curve::made_conic() {
    auto* conic = dynamic_cast<gellipse*>(m_curve.get());
    if (!conic || !inputs_exist() || !m_output->exists()) return nullptr;
    if (As<gon_curve>(m_edge.get())->point_kind() != gon_curve::kNearest) return nullptr;
    const int type = conic->ellipse().type;
    return type == ellipse_type || type == hyperbola_type || type == parabola_type ? conic : nullptr;
}

std::vector<basic_geomobj> construct_p_on_curve::other_solutions() {
    std::vector<basic_geomobj> found;
    gellipse* const conic = made_conic();
    if (!conic) return found;
    s_ellipse const& value = conic->ellipse();
    const int type = value.type;
    auto* out = As<gbasic_geomobj>(m_output.get());
    const s_point here = out->as_point();
    const transform frame = value.get_transform();
    const s_point q = frame.inverse() * here;
    if (!is_finite_vector(q)) return found;
    // In the conic's own frame its axes are the coordinate axes, and a parabola's is the y axis.
    std::vector<s_point> mirrored{s_point(-q.x, q.y)};
    // On an ellipse or hyperbola, (3, 2) in the frame yields (-3, 2), (3, -2) and (-3, -2); on a
    // parabola only (-3, 2), as flipping y would leave the curve.
    if (type != parabola_type) {
        mirrored.push_back(s_point(q.x, -q.y));
        mirrored.push_back(s_point(-q.x, -q.y));
    }
    // Grows with the coordinates, and the figure unit keeps it from vanishing at the origin. At
    // (300, 400) with a unit of 100 it is 8e-7.
    const SCReal apart = SCReal(1e-9) * (fabs(here.x) + fabs(here.y) + SCReal(figure_unit()));
    for (s_point const& m : mirrored) {
        SCReal t = out->value().slot(4);
        numeric_result result{};
        const s_point p = conic->project_point_on_curve(frame * m, t, result);
        // A point on an axis is its own mirror image and is dropped here. Candidates are compared
        // with the present point only, not with each other.
        if (!is_finite_vector(p) || !is_finite_value(t) || distance(p, here) < apart) continue;
        // Starts from a copy of the whole value, so only the point and its parameter differ from
        // the output's.
        basic_geomobj moved = out->value();
        moved.set_point(p);
        moved.set_slot(4, t);
        found.push_back(moved);
    }
    return found;
}

std::vector<basic_geomobj> construct_p_on_curve::other_meetings(s_line const& line) {
    std::vector<basic_geomobj> found;
    gellipse* const conic = made_conic();
    if (!conic) return found;
    s_ellipse const& value = conic->ellipse();
    auto* out = As<gbasic_geomobj>(m_output.get());
    const s_point here = out->as_point();
    const SCReal apart = SCReal(1e-9) * (fabs(here.x) + fabs(here.y) + SCReal(figure_unit()));
    quadratic_form form;
    value.get_quadratic_form(form);
    s_vector r1, r2;
    int status = 0;
    // Intersects the conic's quadratic form with the line, giving n meetings in r1 and r2. A
    // failed solve or a line that misses the conic ends in an empty list.
    const int n = form.solve_linear(line.normal.x, line.normal.y, line.c, r1, r2, status);
    if (status != 0 || n < 1) return found;
    for (int k = 0; k < n && k < 2; ++k) {
        const s_point meeting = k == 0 ? s_point(r1.x, r1.y) : s_point(r2.x, r2.y);
        if (!is_finite_vector(meeting) || distance(meeting, here) < apart) continue;
        // The parameter of the meeting, found from the point's own.
        SCReal t = out->value().slot(4);
        numeric_result result{};
        const s_point p = conic->project_point_on_curve(meeting, t, result);
        // The projection supplies the parameter but may settle elsewhere on the curve. It is
        // accepted only within a thousand times the separation tolerance of the meeting, so that
        // point and parameter describe the same place.
        if (!is_finite_vector(p) || !is_finite_value(t) || distance(p, meeting) > apart * SCReal(1e3)) continue;
        basic_geomobj moved = out->value();
        moved.set_point(p);
        moved.set_slot(4, t);
        found.push_back(moved);
    }
    return found;
}

// One freedom remains, sliding along the curve, whereas coordinates or an equation fix their
// output and give weight 0.
void construct_p_on_curve::set_output_dof() { m_output->set_dof_weight(1); }

void construct_p_animation::do_construction() {
    if (!m_curve) prepare_construction();
    // The parameter comes from the animation edge, so no projection, slot 4 or held range is
    // involved. Without a curve the point stays where it is.
    s_point p = m_curve ? m_curve->evaluate(As<ganimation>(m_edge.get())->t()) : m_output->as_point();
    if (!is_finite_vector(p)) {
        make_outputs_non_existant();
        return;
    }
    As<gbasic_geomobj>(m_output.get())->set_point(p);
    record_output_exists(true);
}

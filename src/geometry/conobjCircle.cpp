#include <algorithm>
#include <cmath>
#include <utility>

#include "base/Downcast.h"
#include "geometry/conobj.h"
#include "geometry/edge.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeEquation.h"
#include "geometry/figure_unit.h"
#include "geometry/gcurve.h"
#include "geometry/vertex.h"

namespace {

bool circle_like(gobject const* g) { return g && (g->actual_type() == kTypeCircle || g->actual_type() == kTypePoint); }

// A value the step may write: finite, and for a radius not negative.
bool usable_radius(SCReal const& r) { return is_finite_value(r) && !(r < SCReal(0)); }

// Writes r as the circle's radius, keeping the old value; false, nothing
// written, when r is unusable.
bool write_radius(gbasic_geomobj* o, SCReal const& r) {
    if (!usable_radius(r)) return false;
    o->previous_value() = o->value();
    o->value().set_slot(3, r);
    return true;
}

// Carries a point along with a line that turned from previous to now.
s_point carried_by_line(s_point q, s_line previous, s_line now) {
    s_point origin(SCReal(0), SCReal(0));
    transform t =
        alignpointandline(projectpointonline(origin, previous), previous, projectpointonline(origin, now), now);
    return t * q;
}

// The foot of an end of a segment whose direction is read, mirrored in the other
// end when it lies on the wrong side of it: the first end goes behind the second along
// the segment's direction, or where an angle placed before it reads the direction, on the
// side that keeps the angle. Anything else is left where it is.
s_point on_its_side_of_the_segment(edge* e, gobject* other, gobject* end, gobject* angle, s_point foot) {
    if (!direction_is_read(other)) return foot;
    auto* segment = As<gsegment>(other);
    gpoint* first = segment->point1();
    gpoint* second = segment->point2();
    gpoint* fixed = end == first ? second : end == second ? first : nullptr;
    if (!fixed || !fixed->exists()) return foot;
    s_line const line = segment->as_line();
    s_point const anchor = fixed->as_point();
    // Only an other end already on the line fixes the side: one still to be placed does not.
    SCReal const length = distance(anchor, foot);
    if (!is_finite_value(length) || !(fabs(distance(anchor, line)) <= SCReal(1e-9) * (length + SCReal(figure_unit()))))
        return foot;
    s_point const mirrored = anchor + (anchor - foot);
    // A direction given to the segment names the side whatever an angle reads: the angle is met
    // by the other solutions of its other side, the direction by none.
    if (against_segment_direction(e, end, foot)) return mirrored;
    if (angle)
        return turns_angle_round(e, end, angle, foot) && !against_segment_direction(e, end, mirrored) ? mirrored : foot;
    s_vector const along(line.normal.y, -line.normal.x);
    SCReal const ahead = along * (foot - anchor);
    bool const wrong = end == second ? ahead < SCReal(0) : ahead > SCReal(0);
    return wrong ? mirrored : foot;
}

} // namespace

// ---- construct_c_d ---------------------------------------------------------------------------

construct_c_d::construct_c_d(gbasic_geomobj* output, edge* e)
    : m_edge(e), m_output(output), m_offset(SCReal(0), SCReal(0)) {
    m_angle = SCGObject(angle_read_before(e, output));
    prepare_signs();
}

gbasic_geomobj* construct_c_d::out() const { return As<gbasic_geomobj>(m_output.get()); }

void construct_c_d::prepare_signs() {
    edge* e = As<edge>(m_edge.get());
    m_other = SCGObject(e->other_vertex(out()));
    if (m_other) m_other->prepare_contents(e);
    m_edge_sign = c_distance_sign(e);
}

bool construct_c_d::significant_sign_change(int previous_sign, int) {
    if (m_edge->type() == kTypeIncidence) return false;
    return m_edge_sign != previous_sign;
}

void construct_c_d::prepare_construction() {
    int previous = m_edge_sign;
    prepare_signs();
    set_sign_changed(significant_sign_change(previous, 0));
    if (m_other) m_offset = out()->as_point() - m_other->as_point();
}

bool construct_c_d::inputs_exist() { return m_other && m_other->value_exists() && m_edge->value_exists(); }

void construct_c_d::make_outputs_non_existant() {
    record_output_exists(false);
    out()->set_exists_bits(false);
}

void construct_c_d::do_construction() {
    SCReal d = c_distance_value(As<edge>(m_edge.get()), m_edge_sign);
    if (!is_finite_value(d)) {
        make_outputs_non_existant();
        return;
    }
    gobject* other = m_other.get();
    gbasic_geomobj* o = out();
    s_point centre;
    if (circle_like(other)) {
        s_point target = other->as_point() + m_offset;
        centre = point_dp(other->as_point(), d, target);
    } else {
        s_point q = o->as_point();
        s_line now = other->as_line();
        if (auto* line = dynamic_cast<gbasic_geomobj*>(other)) {
            basic_geomobj const& p = line->previous_value();
            s_line previous(p.slot(1), p.slot(2), p.slot(3));
            if (SCReal(1) - fabs(previous.normal * now.normal) > SCReal(0.001)) q = carried_by_line(q, previous, now);
        }
        centre = point_dl(now, d, q);
        if (m_edge->type() == kTypeIncidence)
            centre = on_its_side_of_the_segment(As<edge>(m_edge.get()), other, o, m_angle.get(), centre);
        // A point kept between a segment's ends slides along it; the foot of where it stood may lie
        // beyond an end once the ends have moved.
        if (beyond_segment_ends(As<edge>(m_edge.get()), centre)) centre = segment_share_point(As<edge>(m_edge.get()));
    }
    if (!is_finite_value(centre.x) || !is_finite_value(centre.y)) {
        make_outputs_non_existant();
        return;
    }
    record_output_exists(true);
    o->previous_value() = o->value();
    o->value().set_center(centre);
    o->set_exists_bits(true);
}

std::vector<basic_geomobj> construct_c_d::other_solutions() {
    std::vector<basic_geomobj> found;
    edge* e = As<edge>(m_edge.get());
    gobject* other = m_other.get();
    if (!other || e->type() == kTypeIncidence || !inputs_exist() || !out()->exists()) return found;
    // The side is read from the figure as it stands, as the next run reads it: the sign held is
    // the last run's, perhaps of another figure, whose other side may be this one's own.
    int const sign = c_distance_sign(e);
    SCReal const d = c_distance_value(e, sign), turned = c_distance_value(e, -sign);
    if (!is_finite_value(d) || !is_finite_value(turned)) return found;
    s_point const here = out()->as_point();
    SCReal const tolerance = SCReal(1e-9) * (fabs(here.x) + fabs(here.y) + fabs(d) + SCReal(figure_unit()));
    s_point centre;
    if (circle_like(other)) {
        // Only a change of the distance is another contact: its negation is the same circle of places.
        if (fabs(fabs(turned) - fabs(d)) < tolerance || fabs(turned) < tolerance) return found;
        centre = point_dp(other->as_point(), turned, here);
    } else {
        if (fabs(turned - d) < tolerance) return found;
        centre = point_dl(other->as_line(), turned, here);
    }
    if (!is_finite_value(centre.x) || !is_finite_value(centre.y) || distance(centre, here) < tolerance) return found;
    basic_geomobj value = out()->value();
    value.set_center(centre);
    found.push_back(value);
    return found;
}

void construct_c_d::set_output_dof() { out()->set_dof_weight(1); }

construct_c_d_radius::construct_c_d_radius(gbasic_geomobj* output, edge* distance, edge* radius)
    : construct_c_d(output, distance), m_radius_edge(radius) {}

bool construct_c_d_radius::inputs_exist() { return m_radius_edge->value_exists() || construct_c_d::inputs_exist(); }

void construct_c_d_radius::do_construction() {
    if (!write_radius(out(), m_radius_edge->as_scalar())) {
        make_outputs_non_existant();
        return;
    }
    construct_c_d::do_construction();
}

void construct_c_d_radius::set_output_dof() { out()->set_dof_weight(1); }

// ---- concentric with one object, at a distance from another ----------------------------------

construct_c_concentric_d::construct_c_concentric_d(gbasic_geomobj* output, edge* concentric, edge* distance)
    : m_concentric_edge(concentric), m_distance_edge(distance), m_output(output) {}

void construct_c_concentric_d::prepare_construction() {
    edge* concentric = As<edge>(m_concentric_edge.get());
    edge* distance = As<edge>(m_distance_edge.get());
    m_centre_object = SCGObject(concentric->other_vertex(m_output.get()));
    m_distance_object = SCGObject(distance->other_vertex(m_output.get()));
    if (m_centre_object) m_centre_object->prepare_contents(concentric);
    if (m_distance_object) m_distance_object->prepare_contents(distance);
    set_sign_changed(false);
    m_edge_sign = c_distance_sign(distance);
}

bool construct_c_concentric_d::inputs_exist() {
    return m_centre_object && m_distance_object && m_centre_object->value_exists() &&
           m_distance_object->value_exists() && m_distance_edge->value_exists();
}

void construct_c_concentric_d::make_outputs_non_existant() {
    record_output_exists(false);
    m_output->set_exists_bits(false);
}

void construct_c_concentric_d::do_construction() {
    edge* e = As<edge>(m_distance_edge.get());
    gobject* b = m_distance_object.get();
    gobject* output = m_output.get();
    SCReal d = c_exterior_distance_value(e, output, b, m_edge_sign);
    bool unused = false;
    int k = radius_coefficient(e, output, m_edge_sign, unused);
    if (!circle_like(m_centre_object.get()) || !is_finite_value(d)) {
        make_outputs_non_existant();
        return;
    }
    s_point c = m_centre_object->as_point();
    SCReal r;
    m_about_other = false;
    if (circle_like(b)) {
        SCReal big_d = distance(c, b->as_point());
        SCReal current = m_output->radius();
        // The circle about the other keeps the whole of it inside, at the distance past its far side:
        // the reach of the outer contact, whichever side the edge was read on.
        SCReal const about_reach = c_exterior_distance_value(e, output, b, -1);
        // A present radius reaching past the other's centre takes the circle about it. About the
        // other's own centre the inner contact is the radius d itself: a circle standing there (a
        // figure read back from its listing) keeps it, whichever way its last digits round.
        SCReal const slack = SCReal(1e-9) * (big_d + fabs(current) + SCReal(figure_unit()));
        m_about_other = current > big_d && current > d + slack;
        r = m_about_other ? big_d + about_reach : SCReal(k) * (big_d - d);
        // The contact read from where the circle stood may not exist about the centre it is given
        // (inside the other, about a centre now outside it): of the contacts that do, the one
        // nearest the present radius.
        if (!usable_radius(r)) {
            const int sign = m_edge_sign;
            const bool about_read = m_about_other;
            for (auto [other_sign, about] : {std::pair{-sign, false}, std::pair{sign, !about_read}}) {
                SCReal const other_d = c_exterior_distance_value(e, output, b, other_sign);
                SCReal const candidate =
                    about ? big_d + about_reach
                          : SCReal(radius_coefficient(e, output, other_sign, unused)) * (big_d - other_d);
                if (!usable_radius(candidate) || (usable_radius(r) && !(fabs(candidate - current) < fabs(r - current))))
                    continue;
                r = candidate;
                m_edge_sign = other_sign;
                m_about_other = about;
            }
        }
    } else {
        r = SCReal(k) * (fabs(distance(c, b->as_line())) - d);
    }
    // No circle has a negative radius: such a distance cannot be met.
    if (!usable_radius(r)) {
        make_outputs_non_existant();
        return;
    }
    auto* o = As<gbasic_geomobj>(m_output.get());
    record_output_exists(true);
    o->previous_value() = o->value();
    o->value().set_circle(s_circle(c, r));
    o->set_exists_bits(true);
}

std::vector<basic_geomobj> construct_c_concentric_d::other_solutions() {
    std::vector<basic_geomobj> found;
    edge* e = As<edge>(m_distance_edge.get());
    gobject* b = m_distance_object.get();
    gobject* output = m_output.get();
    // About a line the radius is the one distance from it; about a circle each contact is a radius.
    if (e->type() == kTypeIncidence || !inputs_exist() || !output->exists() || !circle_like(m_centre_object.get()) ||
        !circle_like(b))
        return found;
    SCReal const big_d = distance(m_centre_object->as_point(), b->as_point());
    SCReal const current = output->radius();
    SCReal const tolerance = SCReal(1e-9) * (big_d + fabs(current) + SCReal(figure_unit()));
    // The circle about the other reaches past its far side, as the run reads it.
    SCReal const about_reach = c_exterior_distance_value(e, output, b, -1);
    std::vector<SCReal> taken{current};
    // The side is read from the figure as it stands, as the next run reads it: the sign held is
    // the last run's, perhaps of another figure, and would give the contacts in another order.
    int const read = c_distance_sign(e);
    for (int sign : {read, -read}) {
        for (bool about : {false, true}) {
            bool unused = false;
            SCReal const d = c_exterior_distance_value(e, output, b, sign);
            SCReal const r =
                about ? big_d + about_reach : SCReal(radius_coefficient(e, output, sign, unused)) * (big_d - d);
            // A circle shrunk to its centre touches nothing.
            if (!usable_radius(r) || !(r > tolerance)) continue;
            if (std::any_of(taken.begin(), taken.end(), [&](SCReal const& t) { return fabs(t - r) < tolerance; }))
                continue;
            taken.push_back(r);
            basic_geomobj value = As<gbasic_geomobj>(output)->value();
            value.set_slot(3, r);
            found.push_back(value);
        }
    }
    return found;
}

void construct_c_concentric_d::set_output_dof() { m_output->set_dof_weight(0); }

// ---- concentric with one object, radius kept or given ------------------------------------------

construct_c_concentric::construct_c_concentric(gbasic_geomobj* output, edge* concentric)
    : m_concentric_edge(concentric), m_output(output) {}

gbasic_geomobj* construct_c_concentric::out() const { return As<gbasic_geomobj>(m_output.get()); }

void construct_c_concentric::prepare_construction() {
    edge* concentric = As<edge>(m_concentric_edge.get());
    m_partner = SCGObject(concentric->other_vertex(out()));
    if (m_partner) m_partner->prepare_contents(concentric);
    set_sign_changed(false);
}

bool construct_c_concentric::inputs_exist() { return m_partner && m_partner->value_exists(); }

void construct_c_concentric::make_outputs_non_existant() {
    record_output_exists(false);
    out()->set_exists_bits(false);
}

void construct_c_concentric::do_construction() {
    if (!circle_like(m_partner.get())) {
        make_outputs_non_existant();
        return;
    }
    record_output_exists(true);
    out()->previous_value() = out()->value();
    out()->value().set_center(m_partner->as_point());
    out()->set_exists_bits(true);
}

void construct_c_concentric::set_output_dof() { out()->set_dof_weight(0); }

construct_c_concentric_radius::construct_c_concentric_radius(gbasic_geomobj* output, edge* concentric, edge* radius)
    : construct_c_concentric(output, concentric), m_radius_edge(radius) {}

bool construct_c_concentric_radius::inputs_exist() { return m_radius_edge->value_exists(); }

void construct_c_concentric_radius::do_construction() {
    if (!write_radius(out(), m_radius_edge->as_scalar())) {
        make_outputs_non_existant();
        return;
    }
    construct_c_concentric::do_construction();
}

void construct_c_concentric_radius::set_output_dof() { out()->set_dof_weight(0); }

// ---- radius ------------------------------------------------------------------------------------------

construct_c_radius::construct_c_radius(gbasic_geomobj* output, edge* radius)
    : m_radius_edge(radius), m_output(output) {}

bool construct_c_radius::inputs_exist() { return m_radius_edge->value_exists(); }

void construct_c_radius::make_outputs_non_existant() {
    record_output_exists(false);
    m_output->set_exists_bits(false);
}

void construct_c_radius::do_construction() {
    auto* o = As<gbasic_geomobj>(m_output.get());
    if (!write_radius(o, m_radius_edge->as_scalar())) {
        make_outputs_non_existant();
        return;
    }
    record_output_exists(true);
    o->set_exists_bits(true);
}

void construct_c_radius::set_output_dof() { m_output->set_dof_weight(2); }

// ---- construct_c_conic_focus ------------------------------------------------------------------

namespace {

gellipse* conic_value_holder(gobject* g) { return dynamic_cast<gellipse*>(g); }

} // namespace

construct_c_conic_focus::construct_c_conic_focus(gbasic_geomobj* output, edge* focus_edge)
    : m_edge(focus_edge), m_output(output) {
    if (!focus_edge) return;
    m_conic = SCGObject(focus_edge->other_vertex(output));
    if (focus_edge->type() == kTypeConicFocus) m_focus_index = As<gconic_focus>(focus_edge)->focus_index();
    gellipse* conic = conic_value_holder(m_conic.get());
    if (conic && output && (conic->ellipse().type == ellipse_type || conic->ellipse().type == hyperbola_type))
        m_reference = output->as_point() - conic->ellipse().p1;
}

bool construct_c_conic_focus::inputs_exist() { return m_conic && m_conic->value_exists(); }

void construct_c_conic_focus::make_outputs_non_existant() {
    if (m_output) m_output->set_exists_bits(false);
}

void construct_c_conic_focus::place(s_point focus) {
    auto* o = As<gbasic_geomobj>(m_output.get());
    o->previous_value() = o->value();
    o->value().set_center(focus);
    o->set_exists_bits(true);
}

void construct_c_conic_focus::do_construction() {
    gellipse* conic = conic_value_holder(m_conic.get());
    if (!conic || !m_output) return;
    s_ellipse const& value = conic->ellipse();
    s_point fa, fb;
    value.get_foci(fa, fb);
    switch (value.type) {
    case ellipse_type:
    case hyperbola_type: {
        s_vector const axis = fb - fa;
        SCReal dot = m_reference * axis;
        // The reference is usable when it leans measurably towards one focus: the test is on the angle,
        // so a figure drawn at any size picks the same focus.
        if (fabs(dot) <= SCReal(1e-8) * m_reference.length() * axis.length()) {
            if (m_focus_index == 0) place(fa);
            else if (m_focus_index == 1) place(fb);
        } else if (dot > SCReal(0)) {
            m_focus_index = 1;
            place(fb);
        } else {
            m_focus_index = 0;
            place(fa);
        }
        break;
    }
    case parabola_type:
        if (m_focus_index == 0) place(fa);
        else if (m_focus_index == 1) place(fb);
        break;
    default: break;
    }
}

void construct_c_conic_focus::set_output_dof() {
    if (m_output) m_output->set_dof_weight(0);
}

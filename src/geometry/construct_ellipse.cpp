/*
 * Computes an ellipse from one to three given points, taking from the previous ellipse whatever
 * the points leave open. In an s_ellipse, p1 is the centre and p2 and p3 are the ends of the two
 * semi-axes. The base construction drives the run, and the find_constructed_ellipse overrides
 * supply the result, returning 0 for success. Inputs are read by position, in the order the
 * constructor listed the edges.
 */
#include "geometry/construct_ellipse.h"

#include "geometry/gcurve.h"

void ellipse_relation_construction::make_outputs_non_existant() {
    central_conic_construction::make_outputs_non_existant();
    record_output_exists(false);
}

void ellipse_relation_construction::do_construction() {
    // A failure has already recorded itself through make_outputs_non_existant.
    central_conic_construction::do_construction();
    // Success is recorded only if the conic has a value after the base run, so a failed run keeps
    // its own record.
    if (conic()->value_exists()) record_output_exists(true);
}

construct_ellipse_c::construct_ellipse_c(gellipse* conic, edge* centre)
    : ellipse_relation_construction(conic, {centre}) {}

int construct_ellipse_c::find_constructed_ellipse(s_ellipse& result) {
    result = current();
    // The shift runs from the old centre to the point: from (1,1) to (4,5) everything moves by
    // (3,4).
    result.move(s_point(input_point(0) - result.p1));
    return 0;
}

construct_ellipse_ax::construct_ellipse_ax(gellipse* conic, edge* axis)
    : ellipse_relation_construction(conic, {axis}) {}

int construct_ellipse_ax::find_constructed_ellipse(s_ellipse& result) {
    result = current();
    s_point const q = axis_selector != 0 ? result.p2 : result.p3;
    result.move(s_point(input_point(0) - q));
    return 0;
}

construct_ellipse_c_ax::construct_ellipse_c_ax(gellipse* conic, edge* centre, edge* axis)
    : ellipse_relation_construction(conic, {centre, axis}) {}

bool construct_ellipse_c_ax::is_constructible() {
    s_ellipse scratch;
    // Solves into a scratch ellipse, so asking the question does not alter the conic.
    return inputs_exist() && find_constructed_ellipse(scratch) == 0;
}

int construct_ellipse_c_ax::find_constructed_ellipse(s_ellipse& result) {
    s_ellipse const& old = current();
    s_vector u1, u2;
    old.principal_axes(u1, u2);
    u1.normalise();
    u2.normalise();
    s_point const c = input_point(0), a = input_point(1);
    s_vector const d = a - c;
    // Of the old axes, the one nearer the new direction is replaced and the other gives its
    // length. With semi-axes 5 along x and 3 along y and a new end at (0,4) from the centre, 5 is
    // kept.
    SCReal const kept = fabs(d * u2) > fabs(d * u1) ? distance(old.p1, old.p2) : distance(old.p1, old.p3);
    // perpendicular() returns a unit vector, so the kept length needs no further scaling.
    s_point const t = c + kept * d.perpendicular();
    result = s_ellipse(c, a, t, ellipse_type);
    return 0;
}

construct_ellipse_ax_ax::construct_ellipse_ax_ax(gellipse* conic, edge* first_axis, edge* second_axis)
    : ellipse_relation_construction(conic, {first_axis, second_axis}) {}

int construct_ellipse_ax_ax::find_constructed_ellipse(s_ellipse& result) {
    s_ellipse const& old = current();
    s_point const p = input_point(0), q = input_point(1);
    s_point const m = SCReal(0.5) * (p + q);
    SCReal const half = distance(p, m);
    s_vector w = old.p1 - SCReal(0.5) * (old.p2 + old.p3);
    w.normalise();
    // A centre on the circle with diameter pq sees p and q at a right angle. For p = (0,0), q =
    // (6,0) and w = (0.6,0.8), the centre is (4.8,2.4).
    result = s_ellipse(m + half * w, p, q, ellipse_type);
    return 0;
}

construct_ellipse_c_ax_ax::construct_ellipse_c_ax_ax(gellipse* conic, edge* centre, edge* first_axis, edge* second_axis)
    : ellipse_relation_construction(conic, {centre, first_axis, second_axis}) {}

bool construct_ellipse_c_ax_ax::is_constructible() {
    s_ellipse scratch;
    return inputs_exist() && find_constructed_ellipse(scratch) == 0;
}

int construct_ellipse_c_ax_ax::find_constructed_ellipse(s_ellipse& result) {
    result = s_ellipse(input_point(0), input_point(1), input_point(2), ellipse_type);
    return 0;
}

// Tangent lines to a conic and a point where a line meets a conic. The
// tangents come from the dual conic (the inverse of the conic's form): the
// lines (a, b, c) tangent to the conic are those where the dual form vanishes.

#include "base/Downcast.h"
#include "geometry/conobjLine.h"
#include "geometry/edge.h"
#include "geometry/edgeConstraint.h"
#include "geometry/gcurve.h"
#include "geometry/vertex.h"

namespace {

// Gives null for a null reference as well as for an object that is not a gellipse, so callers test
// one pointer for both cases.
gellipse* conic_of(SCGObject const& g) { return dynamic_cast<gellipse*>(g.get()); }

bool has_value(SCGObject const& g) { return g && g->value_exists(); }

// The dual form of the conic; false when the conic has none (a singular form).
bool dual_of(gellipse const* conic, quadratic_form& dual) {
    if (!conic) return false;
    quadratic_form q;
    conic->ellipse().get_quadratic_form(q);
    // A non-finite coefficient is turned down here, before the inverse could spread it into each
    // line solved from the dual.
    for (auto const& row : q.matrix)
        for (SCReal const& v : row)
            if (!is_finite_value(v)) return false;
    return q.find_inverse(dual) != 0;
}

gobject* far_end(SCGObject const& e, gobject* near) { return e ? As<edge>(e.get())->other_vertex(near) : nullptr; }

} // namespace

// ---- construct_l_tp_tangent_to_conic ----------------------------------------------------------------

construct_l_tp_tangent_to_conic::construct_l_tp_tangent_to_conic(gbasic_geomobj* output, edge* e1, edge* e2)
    : line_construction(output), m_edge1(e1), m_edge2(e2) {}

bool construct_l_tp_tangent_to_conic::inputs_exist() {
    return has_value(m_point) && has_value(m_conic) && m_edge1->value_exists() && m_edge2->value_exists();
}

// Tells apart the two tangents from m_point by the side of the line from the point to the centre
// on which the contact lies. prepare_construction reads it from the current line and
// do_construction from a solved one, so both must use this same test.
int construct_l_tp_tangent_to_conic::sign_of_line(s_line const& line) const {
    gellipse const* conic = conic_of(m_conic);
    quadratic_form dual;
    // Without a point or a dual form the side falls back to 1. do_construction gives up on the
    // same conditions before it compares sides.
    if (!m_point || !dual_of(conic, dual)) return 1;
    s_ellipse const& value = conic->ellipse();
    s_point centre = value.p1;
    if (value.type == parabola_type) {
        // A parabola has no finite centre. Its focus lies inside the curve, hence between the two
        // tangents, and separates the contacts just as well.
        s_point vertex;
        value.get_focus_vertex(centre, vertex);
    }
    s_point p = m_point->as_point();
    // The line's pole (its point of contact when it is a tangent), homogeneous.
    SCReal const l[3] = {line.normal.x, line.normal.y, line.c};
    SCReal t[3];
    for (int i = 0; i < 3; ++i) t[i] = dual.matrix[i][0] * l[0] + dual.matrix[i][1] * l[1] + dual.matrix[i][2] * l[2];
    s_vector to_contact(t[0] - p.x * t[2], t[1] - p.y * t[2]);
    // The vector is the offset from the point to the contact times t[2], so a negative t[2] would
    // reverse it. For the unit circle and p = (2, 0), the line (0.5, 0.866, -1) gives (-1.5,
    // 0.866); its negation gives (1.5, -0.866) with t[2] = -1, which this turns back. The side
    // thus does not depend on the sign of the line's coefficients.
    if (t[2] < SCReal(0)) to_contact = SCReal(-1) * to_contact;
    // The chord of contact's midpoint lies on the line from the point to the
    // centre, so the two contacts lie on either side of it.
    return ((centre - p) ^ to_contact) > SCReal(0) ? 1 : -1;
}

void construct_l_tp_tangent_to_conic::prepare_construction() {
    m_point = SCGObject(far_end(m_edge1, m_output.get()));
    m_conic = SCGObject(far_end(m_edge2, m_output.get()));
    // Must follow the two assignments above, since sign_of_line reads both inputs. It records the
    // side of the line as it stands before the solve replaces it.
    m_side_sign = sign_of_line(out()->as_line());
}

void construct_l_tp_tangent_to_conic::do_construction() {
    quadratic_form dual;
    if (!m_point || !dual_of(conic_of(m_conic), dual)) {
        make_outputs_non_existant();
        return;
    }
    s_point p = m_point->as_point();
    s_vector3D l1, l2;
    int status = 0;
    // Finds the (a, b, c) with a*p.x + b*p.y + c = 0 on which the dual form vanishes. For the unit
    // circle and p = (2, 0) these are, up to scale, (1, 1.732, -2) and (1, -1.732, -2); a point
    // inside the circle has none, and the output then ceases to exist.
    int n = dual.solve_linear(p.x, p.y, SCReal(1), l1, l2, status);
    if (status != 0 || n < 1 || !is_finite_vector(l1) || (n == 2 && !is_finite_vector(l2))) {
        make_outputs_non_existant();
        return;
    }
    s_line first(l1.x, l1.y, l1.z), second(l2.x, l2.y, l2.z);
    first.normalise();
    second.normalise();
    // A single solution is taken whatever its side. Of two, the second is taken on the strength of
    // the first being on the wrong side.
    store_line(n == 2 && sign_of_line(first) != m_side_sign ? second : first);
}

void construct_l_tp_tangent_to_conic::set_output_dof() { m_output->set_dof_weight(1); }

// ---- construct_l_tangent_to_conic -------------------------------------------------------------------

construct_l_tangent_to_conic::construct_l_tangent_to_conic(gbasic_geomobj* output, edge* e)
    : line_construction(output), m_edge(e) {}

bool construct_l_tangent_to_conic::inputs_exist() { return has_value(m_conic) && m_edge->value_exists(); }

// No side is recorded here: do_construction chooses by the line's own position at the time it
// runs.
void construct_l_tangent_to_conic::prepare_construction() { m_conic = SCGObject(far_end(m_edge, m_output.get())); }

void construct_l_tangent_to_conic::do_construction() {
    quadratic_form dual;
    s_line now = out()->as_line();
    if (!dual_of(conic_of(m_conic), dual)) {
        make_outputs_non_existant();
        return;
    }
    SCReal const a = now.normal.x, b = now.normal.y, zero(0), one(1);
    s_vector3D l1, l2;
    int status = 0;
    // The two linear conditions hold the normal at (a, b), so the line keeps its direction and
    // only its offset c is solved for. That is why the checks below look at z alone.
    int n = dual.solve_linears(one, zero, zero, a, zero, one, zero, b, l1, l2, status);
    if (status != 0 || n < 1 || !is_finite_value(l1.z) || (n == 2 && !is_finite_value(l2.z))) {
        make_outputs_non_existant();
        return;
    }
    SCReal c = l1.z;
    // The offset nearer the present one wins, and a tie keeps the first. For the unit circle,
    // normal (0, 1) and a present c of -0.2, the offsets 1 and -1 are 1.2 and 0.8 away, so -1 is
    // taken.
    if (n == 2 && fabs(l2.z - now.c) < fabs(l1.z - now.c)) c = l2.z;
    store_line(s_line(a, b, c));
}

void construct_l_tangent_to_conic::set_output_dof() { m_output->set_dof_weight(1); }

// ---- construct_p_on_line_on_conic -------------------------------------------------------------------

construct_p_on_line_on_conic::construct_p_on_line_on_conic(gbasic_geomobj* output, edge* e1, edge* e2)
    : m_edge1(e1), m_edge2(e2), m_output(output) {}

bool construct_p_on_line_on_conic::inputs_exist() {
    return has_value(m_conic) && m_edge1->value_exists() && m_edge2->value_exists();
}

void construct_p_on_line_on_conic::make_outputs_non_existant() {
    m_output->set_exists_bits(false);
    record_output_exists(false);
}

// Returns how many crossings were found, with 0 also standing for a null input, a failed solve or
// a non-finite result. x2 has a meaning only when 2 is returned, and neither point may be used
// after 0.
int construct_p_on_line_on_conic::crossings(s_point& x1, s_point& x2) const {
    gellipse const* conic = conic_of(m_conic);
    if (!m_line || !conic) return 0;
    quadratic_form q;
    conic->ellipse().get_quadratic_form(q);
    s_line line = m_line->as_line();
    s_vector r1, r2;
    int status = 0;
    int n = q.solve_linear(line.normal.x, line.normal.y, line.c, r1, r2, status);
    if (status != 0 || n < 1) return 0;
    x1 = s_point(r1.x, r1.y);
    x2 = s_point(r2.x, r2.y);
    if (!is_finite_vector(x1) || (n == 2 && !is_finite_vector(x2))) return 0;
    return n;
}

void construct_p_on_line_on_conic::prepare_construction() {
    m_line = SCGObject(far_end(m_edge1, m_output.get()));
    m_conic = SCGObject(far_end(m_edge2, m_output.get()));
    s_point x1, x2;
    // Stays 1 when there are not two crossings to choose between.
    m_side = 1;
    if (crossings(x1, x2) < 2) return;
    s_point mid((x1.x + x2.x) * SCReal(0.5), (x1.y + x2.y) * SCReal(0.5));
    // The cross product with the normal measures the position along the line, here from the
    // midpoint of the crossings. Its sign turns over with the line's normal, so m_side holds only
    // for the direction the normal had when it was read.
    m_side = ((m_output->as_point() - mid) ^ m_line->as_line().normal) > SCReal(0) ? 1 : -1;
}

void construct_p_on_line_on_conic::do_construction() {
    s_point x1, x2;
    int n = crossings(x1, x2);
    if (n < 1) {
        make_outputs_non_existant();
        return;
    }
    s_point chosen = x1;
    if (n == 2) {
        s_point mid((x1.x + x2.x) * SCReal(0.5), (x1.y + x2.y) * SCReal(0.5));
        // The crossings lie on opposite sides of the midpoint, so testing x1 settles both. On the
        // line y = 0 and the unit circle, a point that stood at (0.9, 0) is on the side of (1, 0);
        // if x1 is (-1, 0) the signs differ and x2 is chosen.
        if (!(SCReal(m_side) * ((x1 - mid) ^ m_line->as_line().normal) > SCReal(0))) chosen = x2;
    }
    auto* point = As<gbasic_geomobj>(m_output.get());
    // The old value has to be saved before set_point overwrites it.
    point->previous_value() = point->value();
    point->set_point(chosen);
    point->set_exists_bits(true);
    record_output_exists(true);
}

void construct_p_on_line_on_conic::set_output_dof() { m_output->set_dof_weight(1); }

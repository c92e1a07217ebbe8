#include "geometry/conobjThreeDistance.h"

#include <algorithm>
#include <cmath>

#include "base/Downcast.h"
#include "geometry/edge.h"
#include "geometry/edgeConstraint.h"
#include "geometry/vertex.h"

namespace {

bool circle_like(gobject const* g) { return g && (g->actual_type() == kTypeCircle || g->actual_type() == kTypePoint); }

} // namespace

construct_c_d_d_d::construct_c_d_d_d(gbasic_geomobj* output, edge* first, edge* second, edge* third)
    : m_edge{SCGObject(first), SCGObject(second), SCGObject(third)}, m_output(output) {
    prepare_signs();
}

void construct_c_d_d_d::prepare_signs() {
    for (int i = 0; i < 3; ++i) {
        auto* e = As<edge>(m_edge[i].get());
        m_input[i] = SCGObject(e->other_vertex(m_output.get()));
        if (m_input[i]) m_input[i]->prepare_contents(e);
    }
    // The edge signs first: the three-circle discriminant reads the distances they give.
    for (int i = 0; i < 3; ++i) m_sign[i] = c_distance_sign(As<edge>(m_edge[i].get()));
    read_triangle_sides();
    compute_sign();
}

bool construct_c_d_d_d::read_triangle_sides() {
    std::int32_t side[3];
    s_line line[3];
    for (int i = 0; i < 3; ++i) {
        auto const* touching = dynamic_cast<gtangency const*>(m_edge[i].get());
        if (!touching || touching->triangle_side() == 0 || !m_input[i] || circle_like(m_input[i].get())) return false;
        side[i] = touching->triangle_side();
        line[i] = m_input[i]->as_line();
    }
    // The triangle's centroid is inside it whatever its shape: the side of each line
    // it lies on is the triangle's.
    s_point corner[3];
    for (int i = 0; i < 3; ++i) {
        int status = 0;
        corner[i] = point_tl_tl(line[i], line[(i + 1) % 3], status, s_point(SCReal(0), SCReal(0)));
        if (status != 0 || !is_finite_value(corner[i].x) || !is_finite_value(corner[i].y)) return false;
    }
    s_point const centroid = SCReal(1.0 / 3.0) * (corner[0] + corner[1] + corner[2]);
    std::int32_t sign[3];
    for (int i = 0; i < 3; ++i) {
        SCReal const inside = distance(centroid, line[i]);
        if (!is_finite_value(inside) || inside == SCReal(0)) return false;
        // The sign of an edge is +1 where the centre lies on the negative side of the line.
        bool const positive = (inside > SCReal(0)) == (side[i] > 0);
        sign[i] = positive ? -1 : 1;
    }
    for (int i = 0; i < 3; ++i) m_sign[i] = sign[i];
    return true;
}

void construct_c_d_d_d::compute_sign() {
    for (auto const& input : m_input)
        if (!input) return;
    gobject* x[3] = {m_input[0].get(), m_input[1].get(), m_input[2].get()};
    s_point po = m_output->as_point();
    bool c[3] = {circle_like(x[0]), circle_like(x[1]), circle_like(x[2])};
    if (c[0] && c[1] && c[2]) {
        // With the distances the solver is given, so that the sign read here
        // is the one the solver tests its solutions against; a given's radius
        // alone is not its distance when the edge holds a gap.
        SCReal d[3];
        for (int i = 0; i < 3; ++i)
            d[i] = c_exterior_distance_value(As<edge>(m_edge[i].get()), m_output.get(), x[i], m_sign[i]);
        m_branch_sign = disc_c_dp_dp_dp(x[0]->as_point(), d[0], x[1]->as_point(), d[1], x[2]->as_point(), d[2], po,
                                        m_output->radius());
        m_solution_selector = -1;
    } else if (c[0] && c[1]) {
        m_branch_sign = disc_c_dp_dp_dl(x[0]->as_point(), x[1]->as_point(), po);
    } else if (c[0] && c[2]) {
        m_branch_sign = disc_c_dp_dp_dl(x[0]->as_point(), x[2]->as_point(), po);
    } else if (c[1] && c[2]) {
        m_branch_sign = disc_c_dp_dp_dl(x[1]->as_point(), x[2]->as_point(), po);
    } else if (c[0]) {
        m_branch_sign = disc_c_dp_dl_dl(x[0]->as_point(), x[1]->as_line(), x[2]->as_line(), po);
    } else if (c[1]) {
        m_branch_sign = disc_c_dp_dl_dl(x[1]->as_point(), x[0]->as_line(), x[2]->as_line(), po);
    } else if (c[2]) {
        m_branch_sign = disc_c_dp_dl_dl(x[2]->as_point(), x[0]->as_line(), x[1]->as_line(), po);
    } else {
        m_branch_sign = 1;
    }
}

bool construct_c_d_d_d::significant_sign_change(int first, int second, int third, int branch) {
    int previous[3] = {first, second, third};
    for (int i = 0; i < 3; ++i)
        if (!is_point_line_incidence(As<edge>(m_edge[i].get())) && previous[i] != m_sign[i]) return true;
    return branch != m_branch_sign;
}

void construct_c_d_d_d::prepare_construction() {
    int s0 = m_sign[0];
    int s1 = m_sign[1];
    int s2 = m_sign[2];
    int branch = m_branch_sign;
    prepare_signs();
    set_sign_changed(significant_sign_change(s0, s1, s2, branch));
}

bool construct_c_d_d_d::inputs_exist() {
    for (int i = 0; i < 3; ++i)
        if (!m_input[i] || !m_input[i]->value_exists() || !m_edge[i]->value_exists()) return false;
    return true;
}

void construct_c_d_d_d::make_outputs_non_existant() {
    record_output_exists(false);
    m_output->set_exists_bits(false);
}

int construct_c_d_d_d::solve_with_signs(int const (&sign)[3], int branch, s_circle& circle) {
    SCReal d[3];
    int k[3];
    gobject* x[3];
    for (int i = 0; i < 3; ++i) {
        auto* e = As<edge>(m_edge[i].get());
        x[i] = m_input[i].get();
        if (!x[i]) return 1;
        bool unused = false;
        d[i] = c_exterior_distance_value(e, m_output.get(), x[i], sign[i]);
        k[i] = radius_coefficient(e, m_output.get(), sign[i], unused);
        if (!is_finite_value(d[i])) return 2;
    }
    // Circle-like inputs first, then line-like ones, each kind in edge order.
    int order[3];
    int circles = 0;
    for (int i = 0; i < 3; ++i)
        if (circle_like(x[i])) order[circles++] = i;
    int n = circles;
    for (int i = 0; i < 3; ++i)
        if (!circle_like(x[i])) order[n++] = i;
    int const a = order[0], b = order[1], c = order[2];
    int status = 0;
    // Where the discriminant cannot tell the two solutions apart, the one
    // nearer the circle's last value is continued.
    s_circle last = m_output->as_circle();
    switch (circles) {
    case 3:
        circle = circle_dp_dp_dp(x[a]->as_point(), d[a], -k[a], x[b]->as_point(), d[b], -k[b], x[c]->as_point(), d[c],
                                 -k[c], branch, m_solution_selector, status, &last);
        break;
    case 2:
        circle = circle_dp_dp_dl(x[a]->as_point(), d[a], k[a], x[b]->as_point(), d[b], k[b], x[c]->as_line(), d[c],
                                 k[c], -sign[c], branch, status, &last);
        break;
    case 1:
        circle = circle_dp_dl_dl(x[a]->as_point(), d[a], k[a], x[b]->as_line(), d[b], k[b], -sign[b], x[c]->as_line(),
                                 d[c], k[c], -sign[c], branch, status, &last);
        break;
    default:
        circle = circle_dl_dl_dl(x[a]->as_line(), d[a], k[a], -sign[a], x[b]->as_line(), d[b], k[b], -sign[b],
                                 x[c]->as_line(), d[c], k[c], -sign[c], status);
        break;
    }
    if (status != 0) return status;
    // The three-plane solver does not test the radius: a negative one is no circle.
    if (!is_finite_value(circle.radius) || circle.radius < SCReal(0) || !is_finite_value(circle.centre.x) ||
        !is_finite_value(circle.centre.y))
        return 3;
    return 0;
}

bool construct_c_d_d_d::is_one_of_its_circles(s_circle const& circle) const {
    for (auto const& input : m_input) {
        if (!input || input->actual_type() != kTypeCircle) continue;
        s_circle const given = input->as_circle();
        SCReal const scale = fabs(given.radius) + fabs(circle.radius) + SCReal(1);
        SCReal const tolerance = SCReal(1e-9) * scale;
        if (distance(given.centre, circle.centre) < tolerance && fabs(given.radius - circle.radius) < tolerance)
            return true;
    }
    return false;
}

int construct_c_d_d_d::find_constructed_circle(s_circle& circle) {
    bool unused = false;
    return find_constructed_circle(circle, unused);
}

int construct_c_d_d_d::find_constructed_circle(s_circle& circle, bool& reread) {
    reread = false;
    // The lines may have moved since the signs were read: the triangle they make now decides.
    read_triangle_sides();
    int const status = solve_with_signs(m_sign, m_branch_sign, circle);
    if (status == 0 && !is_one_of_its_circles(circle)) return 0;
    // Each tangency the program gave no side for was read from where the circle started
    // (inner or outer contact with a circle, a side of a line), which the program did not
    // choose. When that reading gives no circle, or only one of the given circles again,
    // every other reading is tried and the circle whose centre is nearest the start is taken.
    int flippable[3];
    int const count = untold_tangencies(flippable);
    if (count == 0) return status;
    s_point const start = m_output->as_point();
    bool found = false;
    SCReal best;
    for (int mask = 0; mask < (1 << count); ++mask) {
        int sign[3] = {m_sign[0], m_sign[1], m_sign[2]};
        for (int j = 0; j < count; ++j) sign[flippable[j]] = (mask >> j) & 1 ? 1 : -1;
        for (int branch : {m_branch_sign, -m_branch_sign}) {
            s_circle candidate;
            if (solve_with_signs(sign, branch, candidate) != 0 || !(candidate.radius > SCReal(0)) ||
                is_one_of_its_circles(candidate))
                continue;
            SCReal const apart = distance(candidate.centre, start);
            if (found && !(apart < best)) continue;
            found = true;
            best = apart;
            circle = candidate;
        }
    }
    if (!found) return status;
    reread = true;
    return 0;
}

int construct_c_d_d_d::untold_tangencies(int (&index)[3]) const {
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        auto const* touching = dynamic_cast<gtangency const*>(m_edge[i].get());
        if (touching && m_input[i] && touching->triangle_side() == 0) index[count++] = i;
    }
    return count;
}

std::vector<basic_geomobj> construct_c_d_d_d::other_solutions() {
    std::vector<basic_geomobj> found;
    if (!inputs_exist() || !m_output->exists()) return found;
    int flippable[3];
    int const count = untold_tangencies(flippable);
    std::vector<s_circle> taken{m_output->as_circle()};
    for (int mask = 0; mask < (1 << count); ++mask) {
        int sign[3] = {m_sign[0], m_sign[1], m_sign[2]};
        for (int j = 0; j < count; ++j)
            if ((mask >> j) & 1) sign[flippable[j]] = -sign[flippable[j]];
        for (int branch : {m_branch_sign, -m_branch_sign}) {
            s_circle circle;
            if (solve_with_signs(sign, branch, circle) != 0 || !(circle.radius > SCReal(0)) ||
                is_one_of_its_circles(circle))
                continue;
            SCReal const tolerance =
                SCReal(1e-9) * (fabs(circle.centre.x) + fabs(circle.centre.y) + fabs(circle.radius) + SCReal(1));
            if (std::any_of(taken.begin(), taken.end(), [&](s_circle const& c) {
                    return distance(c.centre, circle.centre) < tolerance && fabs(c.radius - circle.radius) < tolerance;
                }))
                continue;
            taken.push_back(circle);
            basic_geomobj value = As<gbasic_geomobj>(m_output.get())->value();
            value.set_circle(circle);
            found.push_back(value);
        }
    }
    return found;
}

bool construct_c_d_d_d::is_constructible() {
    if (!inputs_exist()) return false;
    s_circle scratch;
    return find_constructed_circle(scratch) == 0;
}

void construct_c_d_d_d::do_construction() {
    s_circle circle(s_point(SCReal(0), SCReal(0)), SCReal(1));
    bool reread = false;
    int const status = find_constructed_circle(circle, reread);
    if (status != 0) {
        make_outputs_non_existant();
        return;
    }
    auto* o = As<gbasic_geomobj>(m_output.get());
    record_output_exists(true);
    o->previous_value() = o->value();
    o->value().set_circle(circle);
    o->set_exists_bits(true);
    // The signs and branch are those of the circle found, so that the next solve
    // continues it instead of taking the change for a jump to another solution.
    if (reread) prepare_signs();
}

void construct_c_d_d_d::set_output_dof() { m_output->set_dof_weight(0); }

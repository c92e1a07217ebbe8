#include "geometry/conobjThreeDistance.h"
#include "geometry/figure_unit.h"

#include <algorithm>
#include <cmath>

#include "base/Downcast.h"
#include "geometry/SegmentEnds.h"
#include "geometry/edge.h"
#include "geometry/edgeConstraint.h"
#include "geometry/vertex.h"

namespace {

bool circle_like(gobject const* g) { return g && (g->actual_type() == kTypeCircle || g->actual_type() == kTypePoint); }

// The inputs' own scale. The solvers of three distances read their tolerances in plain numbers
// (a square root of less than 1e-12 is 0, nearly collinear centres span less than 1e-6): in a
// unit of the inputs' extent those are relative to the figure's size, so that a figure a
// thousandth the size is solved alike. A figure within a factor of 16 of the figure's unit is
// solved in that unit, as the tolerances were made for; the unit of any other is that unit times
// the power of two nearest its extent in it.
struct Frame {
    SCReal unit = SCReal(1);

    s_point in(s_point const& p) const { return s_point(p.x / unit, p.y / unit); }
    SCReal in(SCReal const& d) const { return d / unit; }
    s_line in(s_line const& l) const { return s_line(l.normal.x, l.normal.y, l.c / unit); }
    s_circle in(s_circle const& c) const { return s_circle(in(c.centre), c.radius / unit); }
    s_circle out(s_circle const& c) const {
        return s_circle(s_point(c.centre.x * unit, c.centre.y * unit), c.radius * unit);
    }
};

// The excircle of the triangle of three lines, outside line `outside` and inside the others, from
// its corners (corner[i] on lines i and i + 1): the centre the corners weighted by the opposite
// sides' lengths, the outside side's taken negative, and the radius twice the area over the
// weights' sum. The sum is the two sides at the corner V facing the outside line less the third,
// which cancels as the angle at V opens flat; taken as twice (VP x VQ)^2 over |VP||VQ| - VP.VQ and
// the perimeter it reads the turn at V itself, where the three planes of the lines lose as many
// places as the sum is small a share of the sides. False unless the sum is under a thousandth of
// the perimeter: a fuller triangle is solved by the planes as before.
bool flat_excircle(s_point const (&corner)[3], int outside, s_circle& circle) {
    // In plain doubles: the number type reads a product under its zero as none, and the squared
    // turn of a flat triangle in the frame of its far centre falls under it.
    auto x = [&](int i) { return corner[i].x.AsDouble(); };
    auto y = [&](int i) { return corner[i].y.AsDouble(); };
    int const v = (outside + 1) % 3, p = outside, q = (outside + 2) % 3;
    double const px = x(p) - x(v), py = y(p) - y(v), qx = x(q) - x(v), qy = y(q) - y(v);
    double const lp = std::hypot(px, py), lq = std::hypot(qx, qy), lpq = std::hypot(x(q) - x(p), y(q) - y(p));
    double const perimeter = lp + lq + lpq, turn = px * qy - py * qx, open = lp * lq - (px * qx + py * qy);
    if (!(open > 0) || !(perimeter > 0) || !std::isfinite(perimeter)) return false;
    // The turn over the perimeter first, so that no square of a small length is taken.
    double const share = turn / perimeter;
    double const sum = 2 * share * (turn / open);
    if (!(sum < 1e-3 * perimeter) || !(sum > 0) || !std::isfinite(sum)) return false;
    double const cx = (lq * x(p) + lp * x(q) - lpq * x(v)) / sum, cy = (lq * y(p) + lp * y(q) - lpq * y(v)) / sum;
    double const radius = std::fabs(turn) / sum;
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(radius)) return false;
    circle = s_circle(s_point(SCReal(cx), SCReal(cy)), SCReal(radius));
    return true;
}

// The corners of the triangle of three side lines: where each two sides that are segments share an
// end, that end, whose place the rounding of the lines through the ends does not move; otherwise
// where the lines meet, which for two sides at a flat angle is off by as much as their rounding
// over the angle.
bool triangle_corners(gobject* const (&side)[3], s_line const (&line)[3], Frame const& frame, s_point (&corner)[3]) {
    for (int i = 0; i < 3; ++i) {
        auto const* a = dynamic_cast<gsegment const*>(side[i]);
        auto const* b = dynamic_cast<gsegment const*>(side[(i + 1) % 3]);
        gpoint* shared = nullptr;
        if (a && b) {
            for (gpoint* u : {segment_named_first(a), segment_named_second(a)})
                for (gpoint* w : {segment_named_first(b), segment_named_second(b)})
                    if (u && u == w) shared = u;
        }
        if (shared) {
            corner[i] = frame.in(shared->as_point());
            continue;
        }
        int status = 0;
        corner[i] = point_tl_tl(line[i], line[(i + 1) % 3], status, s_point(SCReal(0), SCReal(0)));
        if (status != 0) return false;
    }
    for (s_point const& c : corner)
        if (!is_finite_value(c.x) || !is_finite_value(c.y)) return false;
    return true;
}

Frame frame_of(gobject* const (&x)[3], SCReal const (&d)[3], s_point const& start) {
    Frame frame;
    // The extent is measured from a centre among the inputs, the output's start without one.
    s_point from = start;
    for (gobject* input : x) {
        if (!circle_like(input)) continue;
        from = input->as_point();
        break;
    }
    double extent = 0;
    auto widen = [&](SCReal const& length) {
        double const v = fabs(length).AsDouble();
        if (std::isfinite(v)) extent = std::max(extent, v);
    };
    for (int i = 0; i < 3; ++i) {
        widen(d[i]);
        if (circle_like(x[i])) {
            widen(distance(x[i]->as_point(), from));
            widen(x[i]->radius());
        } else {
            s_line l = x[i]->as_line();
            l.normalise();
            widen(distance(from, l));
        }
    }
    // Measured in the figure's unit, so that a figure and its copy at another size take frames
    // in the same proportion.
    const double unit = figure_unit();
    frame.unit = SCReal(unit);
    extent /= unit;
    if (extent > 0 && std::isfinite(extent) && std::fabs(std::log2(extent)) > 4)
        frame.unit = SCReal(unit * std::exp2(std::round(std::log2(extent))));
    return frame;
}

// Whether the figure holds the point on the line by an incidence of its own.
bool incident(gobject* point, gobject* line) {
    if (!point || !line || !point->adjacent_list()) return false;
    gob_list_iterator it(*point->adjacent_list());
    while (gobject* g = it.next())
        if (g->is_edge() && g->type() == kTypeIncidence && As<edge>(g)->other_vertex(point) == line) return true;
    return false;
}

// The circle through a point of one line that touches it and another line, its centre on the
// side of each line its sign gives (+1 on a line's negative side). The general solver meets it
// as a double root, which rounding of the line through the point (of coordinates far larger than
// the circle) can take for none: here its centre lies on the normal to the first line at the
// point, where the other line is as far as the point is from it. Of two such circles the sign
// of the branch chooses, or the one nearer the guide where the branch cannot tell them apart;
// false where the lines run parallel or no circle lies on the sides asked.
bool circle_at_point_of_line(s_point const& p, s_line on, int on_sign, s_line other, int other_sign, int branch,
                             s_circle const* guide, s_circle& circle) {
    on.normalise();
    other.normalise();
    SCReal const cosine = on.normal * other.normal;
    if (!(fabs(SCReal(1) - fabs(cosine)) > SCReal(1e-9))) return false;
    SCReal const h = other.normal * s_vector(p.x, p.y) + other.c;
    s_circle found[2];
    int count = 0;
    for (SCReal const t : {h / (SCReal(1) - cosine), -h / (SCReal(1) + cosine)}) {
        s_circle const candidate(p + t * on.normal, fabs(t));
        if (!(candidate.radius > SCReal(0)) || !is_finite_value(candidate.centre.x) ||
            !is_finite_value(candidate.centre.y))
            continue;
        auto side = [&](s_line const& l) {
            return l.normal * s_vector(candidate.centre.x, candidate.centre.y) + l.c < SCReal(0) ? 1 : -1;
        };
        if (side(on) != on_sign || side(other) != other_sign) continue;
        found[count++] = candidate;
    }
    if (count == 0) return false;
    circle = found[0];
    if (count == 1) return true;
    int const first = disc_c_dp_dl_dl(p, on, other, found[0].centre);
    if (guide && first == disc_c_dp_dl_dl(p, on, other, found[1].centre)) {
        auto apart = [&](s_circle const& c) {
            SCReal const dx = c.centre.x - guide->centre.x, dy = c.centre.y - guide->centre.y,
                         dr = c.radius - guide->radius;
            return dx * dx + dy * dy + dr * dr;
        };
        if (apart(found[1]) < apart(found[0])) circle = found[1];
        return true;
    }
    if (first * branch < 0) circle = found[1];
    return true;
}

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
    read_signs();
}

void construct_c_d_d_d::read_signs() {
    // The edge signs first: the three-circle discriminant reads the distances they give.
    for (int i = 0; i < 3; ++i) m_sign[i] = c_distance_sign(As<edge>(m_edge[i].get()));
    read_triangle_sides();
    compute_sign();
}

bool construct_c_d_d_d::read_triangle_sides() {
    std::int32_t sign[3];
    int outside = -1;
    if (!triangle_signs(sign, outside)) return false;
    for (int i = 0; i < 3; ++i) m_sign[i] = sign[i];
    return true;
}

bool construct_c_d_d_d::triangle_signs(std::int32_t (&sign)[3], int& outside) const {
    std::int32_t side[3];
    s_line line[3];
    outside = -1;
    for (int i = 0; i < 3; ++i) {
        auto const* touching = dynamic_cast<gtangency const*>(m_edge[i].get());
        if (!touching || touching->triangle_side() == 0 || !m_input[i] || circle_like(m_input[i].get())) return false;
        side[i] = touching->triangle_side();
        if (side[i] < 0) outside = outside < 0 ? i : 3;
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
    for (int i = 0; i < 3; ++i) {
        SCReal const inside = distance(centroid, line[i]);
        if (!is_finite_value(inside) || inside == SCReal(0)) return false;
        // The sign of an edge is +1 where the centre lies on the negative side of the line.
        bool const positive = (inside > SCReal(0)) == (side[i] > 0);
        sign[i] = positive ? -1 : 1;
    }
    return true;
}

SCReal construct_c_d_d_d::solving_unit() const {
    for (auto const& input : m_input)
        if (!input) return SCReal(1);
    gobject* x[3] = {m_input[0].get(), m_input[1].get(), m_input[2].get()};
    SCReal d[3];
    for (int i = 0; i < 3; ++i)
        d[i] = c_exterior_distance_value(As<edge>(m_edge[i].get()), m_output.get(), x[i], m_sign[i]);
    return frame_of(x, d, m_output->as_point()).unit;
}

void construct_c_d_d_d::compute_sign() {
    for (auto const& input : m_input)
        if (!input) return;
    gobject* x[3] = {m_input[0].get(), m_input[1].get(), m_input[2].get()};
    bool c[3] = {circle_like(x[0]), circle_like(x[1]), circle_like(x[2])};
    // With the distances the solver is given, so that the sign read here is the one the
    // solver tests its solutions against; a given's radius alone is not its distance when
    // the edge holds a gap. Read in the frame the solver works in.
    SCReal d[3];
    for (int i = 0; i < 3; ++i)
        d[i] = c_exterior_distance_value(As<edge>(m_edge[i].get()), m_output.get(), x[i], m_sign[i]);
    Frame const frame = frame_of(x, d, m_output->as_point());
    s_point const po = frame.in(m_output->as_point());
    auto point = [&](int i) { return frame.in(x[i]->as_point()); };
    auto line = [&](int i) { return frame.in(x[i]->as_line()); };
    if (c[0] && c[1] && c[2]) {
        m_branch_sign = disc_c_dp_dp_dp(point(0), frame.in(d[0]), point(1), frame.in(d[1]), point(2), frame.in(d[2]),
                                        po, frame.in(m_output->radius()));
        m_solution_selector = -1;
    } else if (c[0] && c[1]) {
        m_branch_sign = disc_c_dp_dp_dl(point(0), point(1), po);
    } else if (c[0] && c[2]) {
        m_branch_sign = disc_c_dp_dp_dl(point(0), point(2), po);
    } else if (c[1] && c[2]) {
        m_branch_sign = disc_c_dp_dp_dl(point(1), point(2), po);
    } else if (c[0]) {
        m_branch_sign = disc_c_dp_dl_dl(point(0), line(1), line(2), po);
    } else if (c[1]) {
        m_branch_sign = disc_c_dp_dl_dl(point(1), line(0), line(2), po);
    } else if (c[2]) {
        m_branch_sign = disc_c_dp_dl_dl(point(2), line(0), line(1), po);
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
    Frame const frame = frame_of(x, d, m_output->as_point());
    // The solvers below read the frame's numbers: the figure's unit is measured in the frame too.
    FigureUnitIn const in_frame(frame.unit.AsDouble());
    auto point = [&](int i) { return frame.in(x[i]->as_point()); };
    auto line = [&](int i) { return frame.in(x[i]->as_line()); };
    for (SCReal& distance : d) distance = frame.in(distance);
    // Where the discriminant cannot tell the two solutions apart, the one
    // nearer the circle's last value is continued.
    s_circle last = frame.in(m_output->as_circle());
    switch (circles) {
    case 3:
        circle = circle_dp_dp_dp(point(a), d[a], -k[a], point(b), d[b], -k[b], point(c), d[c], -k[c], branch,
                                 m_solution_selector, status, &last);
        break;
    case 2:
        circle = circle_dp_dp_dl(point(a), d[a], k[a], point(b), d[b], k[b], line(c), d[c], k[c], -sign[c], branch,
                                 status, &last);
        break;
    case 1:
        status = 1;
        // A circle through a point of a line it touches, which the figure holds there, touches it
        // there: the general solver meets it as a double root, found only to the square root of
        // the rounding (or, the point on the line up to rounding, not at all), and the tangency
        // solved directly is found to the rounding itself.
        if (d[a] == SCReal(0) && d[b] == SCReal(0) && d[c] == SCReal(0)) {
            for (int on : {b, c}) {
                int const off = on == b ? c : b;
                s_line l = line(on);
                l.normalise();
                s_point const p = point(a);
                SCReal const gap = fabs(l.normal * s_vector(p.x, p.y) + l.c);
                // A point the program put on the line by numbers alone (both placed, the incidence
                // then held beside the graph) lies on it to the rounding of those numbers.
                SCReal const reach = SCReal(1) + fabs(p.x) + fabs(p.y);
                SCReal const near = (incident(x[a], x[on]) ? SCReal(1e-9) : SCReal(1e-13)) * reach;
                if (!(gap <= near)) continue;
                if (circle_at_point_of_line(p, line(on), sign[on], line(off), sign[off], branch, &last, circle)) {
                    status = 0;
                    break;
                }
            }
        }
        if (status != 0)
            circle = circle_dp_dl_dl(point(a), d[a], k[a], line(b), d[b], k[b], -sign[b], line(c), d[c], k[c], -sign[c],
                                     branch, status, &last);
        break;
    default: {
        // An excircle of a triangle of told sides, the sum of its weights cancelling: see
        // flat_excircle.
        std::int32_t told[3];
        int outside = -1;
        s_line const lines[3] = {line(0), line(1), line(2)};
        s_point corners[3];
        if (d[0] == SCReal(0) && d[1] == SCReal(0) && d[2] == SCReal(0) && triangle_signs(told, outside) &&
            outside >= 0 && outside < 3 && std::equal(told, told + 3, sign) &&
            triangle_corners(x, lines, frame, corners) && flat_excircle(corners, outside, circle))
            break;
        circle = circle_dl_dl_dl(line(a), d[a], k[a], -sign[a], line(b), d[b], k[b], -sign[b], line(c), d[c], k[c],
                                 -sign[c], status);
        break;
    }
    }
    if (status != 0) return status;
    circle = frame.out(circle);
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
        // A distance is a gap on either side of the circumference, or of a line: its side is
        // read from the start as an untold tangency's is.
        bool const untold =
            touching ? touching->triangle_side() == 0 : dynamic_cast<gdistance const*>(m_edge[i].get()) != nullptr;
        if (untold && m_input[i]) index[count++] = i;
    }
    return count;
}

std::vector<basic_geomobj> construct_c_d_d_d::other_solutions() {
    std::vector<basic_geomobj> found;
    if (!inputs_exist() || !m_output->exists()) return found;
    // The signs are read from the figure as it stands, as the next run reads them: those held
    // are the last run's, perhaps of another figure (the search of other solutions puts the
    // figure back between its tries), and would give the solutions in another order.
    int const held[3] = {m_sign[0], m_sign[1], m_sign[2]};
    int const held_branch = m_branch_sign;
    read_signs();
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
            SCReal const tolerance = SCReal(1e-9) * (fabs(circle.centre.x) + fabs(circle.centre.y) +
                                                     fabs(circle.radius) + SCReal(figure_unit()));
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
    for (int i = 0; i < 3; ++i) m_sign[i] = held[i];
    m_branch_sign = held_branch;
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

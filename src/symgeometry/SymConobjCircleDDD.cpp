#include <cmath>

#include "base/Downcast.h"
#include "geometry/coregeom.h"
#include "geometry/edge.h"
#include "geometry/edgeConstraint.h"
#include "geometry/figure_unit.h"
#include "geometry/vertex.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymConobjCircle.h"
#include "symgeometry/SymConobjCircleParts.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

SymBasicGeomObj* Part(gobject* g) { return SymGeomModel::AsSymBasicGeomObj(g); }

// A circle told on which side of each of a triangle's three side lines it lies (its incircle, or
// an excircle: outside one side, inside the others), from the corners the lines meet in: the
// centre the corners weighted by the opposite sides' lengths, each outside side's taken
// negative, and the radius twice the triangle's area over the weights' sum. Neither reads the
// turn of the corners nor the lines' normals, which a moving figure reverses. False for any other
// circle.
bool TritangentOfTriangle(SymGeometryConstructor* constructor, SCGObject const (&edges)[3],
                          SymBasicGeomObj* const (&sides)[3], SymCircle& circle) {
    int outside = 0;
    int side[3];
    for (int i = 0; i < 3; ++i) {
        auto const* touching = dynamic_cast<gtangency const*>(edges[i].get());
        if (!touching || touching->triangle_side() == 0) return false;
        side[i] = touching->triangle_side() > 0 ? 1 : -1;
        outside += side[i] < 0 ? 1 : 0;
    }
    if (outside > 1) return false;
    SymLine const line[3] = {sides[0]->AsLine(), sides[1]->AsLine(), sides[2]->AsLine()};
    // corner[i] on lines i and i + 1: the one off line i is corner[i + 1], its side from corner[i]
    // to corner[i + 2].
    SymPoint corner[3] = {constructor->point_tl_tl(line[0], line[1]), constructor->point_tl_tl(line[1], line[2]),
                          constructor->point_tl_tl(line[2], line[0])};
    SymScalar weight[3];
    for (int i = 0; i < 3; ++i) {
        SymVector const along = corner[i] - corner[(i + 2) % 3];
        weight[i] = SymScalar(side[i]) * sqrt(along * along);
    }
    SymScalar sum = weight[0] + weight[1] + weight[2];
    SCReal const plain_sum = sum.RealValue();
    SymVector weighted = weight[0] * corner[1] + weight[1] * corner[2] + weight[2] * corner[0];
    SymScalar twice_area = fabs((corner[1] - corner[0]) ^ (corner[2] - corner[0]));
    // The weights' sum of a flat triangle is a small share of its sides, and below unit size it
    // falls under the number type's zero (a divisor there reads as none) sooner than its copy's
    // at unit size: both sides of each quotient are taken in the unit's inverse there.
    bool const small = figure_unit() < 1.0;
    SymScalar const factor = small ? SymScalar(SCReal(1.0 / figure_unit())) : SymScalar(1);
    if (small) {
        sum = sum * factor;
        weighted = factor * weighted;
        twice_area = twice_area * factor;
    }
    // An excircle's sum is the two sides at the corner V it faces away from less the third, which
    // cancels as the angle at V opens flat: the triangle's rounding, another at each size, is
    // then a share of the sum as large as the sum is small a share of the sides. Where the sum is
    // under a thousandth of the perimeter it is taken as twice (VP x VQ)^2 over |VP||VQ| - VP.VQ
    // and the perimeter, the same number, which reads the turn at V itself; a fuller triangle
    // keeps the plain sum and its closed form.
    for (int o = 0; o < 3; ++o) {
        if (side[o] > 0) continue;
        SymVector vp = corner[o] - corner[(o + 1) % 3], vq = corner[(o + 2) % 3] - corner[(o + 1) % 3];
        SymScalar lp = weight[(o + 1) % 3], lq = weight[(o + 2) % 3], lpq = -weight[o];
        SCReal const perimeter = (lp + lq + lpq).RealValue();
        if (!(fabs(plain_sum) < SCReal(1e-3) * perimeter)) break;
        if (small) {
            vp = factor * vp;
            vq = factor * vq;
            lp = lp * factor;
            lq = lq * factor;
            lpq = lpq * factor;
        }
        SymScalar const turn = vp ^ vq;
        sum = SymScalar(2) * turn * turn / ((lp * lq - vp * vq) * (lp + lq + lpq));
    }
    SymVector const centre = weighted / sum;
    circle = SymCircle(SymVector3D(centre.x(), centre.y(), twice_area / sum));
    circle.ComputeCoefficients();
    return true;
}

SymCircle UnitCircle() {
    SymCircle c(SymVector3D(SymScalar(0), SymScalar(0), SymScalar(1)));
    c.ComputeCoefficients();
    return c;
}

} // namespace

bool SymConstructCDDD::tangent_to_three_tangential_circles() {
    gobject* o = m_output.get();
    gobject* x[3] = {m_input[0].get(), m_input[1].get(), m_input[2].get()};
    return x[0]->is_tangent_to(x[1]) && x[1]->is_tangent_to(x[2]) && x[2]->is_tangent_to(x[0]) &&
           o->is_tangent_to(x[0]) && o->is_tangent_to(x[1]) && o->is_tangent_to(x[2]);
}

bool SymConstructCDDD::tangent_to_a_circle_and_two_tangential_lines(gobject* c, gobject* l1, gobject* l2) {
    gobject* o = m_output.get();
    return c->is_tangent_to(l1) && c->is_tangent_to(l2) && o->is_tangent_to(m_input[0].get()) &&
           o->is_tangent_to(m_input[1].get()) && o->is_tangent_to(m_input[2].get());
}

bool SymConstructCDDD::tangent_and_distance_to_tangent_point(edge* a, edge* b) {
    if (a->type() == kTypeTangency && b->type() == kTypeIncidence) std::swap(a, b);
    if (a->type() != kTypeIncidence || b->type() != kTypeTangency) return false;
    gobject* o = m_output.get();
    gobject* x = a->other_vertex(o);
    gobject* y = b->other_vertex(o);
    return x && y && x->is_incident_to(y);
}

bool SymConstructCDDD::degenerate_dp_dp_dp() {
    edge* e[3] = {As<edge>(m_edge[0].get()), As<edge>(m_edge[1].get()), As<edge>(m_edge[2].get())};
    return tangent_and_distance_to_tangent_point(e[0], e[1]) || tangent_and_distance_to_tangent_point(e[1], e[2]) ||
           tangent_and_distance_to_tangent_point(e[0], e[2]);
}

bool SymConstructCDDD::special_find_circle_tp_tp_tl(SCGObject a, SCGObject b, SCGObject l, SymCircle& circle,
                                                    int& status) {
    SymGeomModel* model = Model();
    gobject* o = m_output.get();
    if (!model->FindConstraintBetween(a.get(), o, kTypeIncidence) ||
        !model->FindConstraintBetween(b.get(), o, kTypeIncidence) ||
        !model->FindConstraintBetween(l.get(), o, kTypeTangency))
        return false;
    SymPoint pa = Part(a.get())->AsPoint();
    SymPoint pb = Part(b.get())->AsPoint();
    SymLine line = Part(l.get())->AsLine();
    // The point on the line goes first: the circle touches the line there.
    if (model->FindConstraintBetween(a.get(), l.get(), kTypeIncidence)) {
        circle = m_constructor->special_circle_tp_tp_tl(pa, pb, line, status);
        return true;
    }
    if (model->FindConstraintBetween(b.get(), l.get(), kTypeIncidence)) {
        circle = m_constructor->special_circle_tp_tp_tl(pb, pa, line, status);
        return true;
    }
    return false;
}

SymCircle SymConstructCDDD::circle_through_three_points() {
    SymGeomModel* model = Model();
    gobject* o1 = m_input[0].get();
    gobject* o2 = m_input[1].get();
    gobject* o3 = m_input[2].get();
    SymPoint p1 = Part(o1)->AsPoint(), p2 = Part(o2)->AsPoint(), p3 = Part(o3)->AsPoint();
    SymScalar a23, a31, a12, d23, d13, d12;
    bool h23 = model->FindAngle(o2, o3, a23);
    bool h31 = model->FindAngle(o3, o1, a31);
    bool h12 = model->FindAngle(o1, o2, a12);
    bool k23 = model->FindDistance(o2, o3, d23);
    bool k13 = model->FindDistance(o1, o3, d13);
    bool k12 = model->FindDistance(o1, o2, d12);
    // A chord of known length and the inscribed angle on it give far smaller expressions.
    if (h12 && h31 && k23) return m_constructor->circle_tp_tp_tp(p1, p2, p3, d23, a12 - a31);
    if (h12 && h23 && k13) return m_constructor->circle_tp_tp_tp(p1, p2, p3, d13, a23 - a12);
    if (h23 && h31 && k12) return m_constructor->circle_tp_tp_tp(p1, p2, p3, d12, a23 - a31);
    return m_constructor->circle_tp_tp_tp(p1, p2, p3);
}

int SymConstructCDDD::sym_find_constructed_circle(SymCircle& circle) {
    SymGeomModel* model = Model();
    gobject* o = m_output.get();
    gobject* x[3];
    edge* e[3];
    SymScalar d[3];
    int k[3];
    SymBasicGeomObj* g[3];
    for (int i = 0; i < 3; ++i) {
        x[i] = m_input[i].get();
        e[i] = As<edge>(m_edge[i].get());
        g[i] = Part(x[i]);
        if (!x[i] || !g[i] || !model) return 1;
        d[i] = sym_c_exterior_distance_value(e[i], o, x[i], m_sign[i]);
        bool unused = false;
        k[i] = radius_coefficient(e[i], o, m_sign[i], unused);
    }
    SymBasicGeomObj* gout = Part(o);
    if (!gout) return 1;
    int const s = m_branch_sign;
    // The solvers' tests are in plain numbers: a figure far from unit size is solved in the unit
    // the numeric step solved it in, the figure's unit (a power of a thousand) times a power of
    // two, and the circle found is scaled back.
    SCReal const unit = solving_unit();
    bool const framed = unit != SCReal(1);
    int const thousands = static_cast<int>(std::lround(std::log10(figure_unit()) / 3.0));
    int const power = static_cast<int>(std::lround(std::log2(unit.AsDouble() / figure_unit())));
    SymScalar const inverse = pow(SymScalar(2), SymScalar(-power)) * pow(SymScalar(1000), SymScalar(-thousands));
    for (int i = 0; i < 3 && framed; ++i) d[i] = d[i] * inverse;
    auto point = [&](int i) {
        SymPoint p = g[i]->AsPoint();
        return framed ? SymPoint(p.x() * inverse, p.y() * inverse) : p;
    };
    auto line = [&](int i) {
        SymLine l = g[i]->AsLine();
        if (framed) l.constant = l.constant * inverse;
        return l;
    };
    auto back = [&](int status) {
        if (framed && status == 0) {
            SymScalar const scale = pow(SymScalar(2), SymScalar(power)) * pow(SymScalar(1000), SymScalar(thousands));
            circle.center = SymPoint(circle.center.x() * scale, circle.center.y() * scale);
            circle.radius = circle.radius * scale;
            circle.ComputeCoefficients();
        }
        return status;
    };
    // The numeric step has just placed the circle: of two solutions the
    // branch sign cannot tell apart, the one it took.
    s_circle placed = o->as_circle();
    if (framed) placed = s_circle(s_point(placed.centre.x / unit, placed.centre.y / unit), placed.radius / unit);
    int status = 0;
    bool c[3] = {SymCircleLike(x[0]), SymCircleLike(x[1]), SymCircleLike(x[2])};
    int circles = int(c[0]) + int(c[1]) + int(c[2]);
    if (circles == 3) {
        if (sym_is_external_incidence(e[0], o) && sym_is_external_incidence(e[1], o) &&
            sym_is_external_incidence(e[2], o)) {
            circle = circle_through_three_points();
        } else if (tangent_to_three_tangential_circles()) {
            circle = m_constructor->circle_tangent_to_three_circles(g[0]->AsCircle(), k[0], g[1]->AsCircle(), k[1],
                                                                    g[2]->AsCircle(), k[2], s, o->as_point(), status);
        } else {
            circle = m_constructor->circle_dp_dp_dp(point(0), d[0], -k[0], point(1), d[1], -k[1], point(2), d[2], -k[2],
                                                    s, m_solution_selector, status, degenerate_dp_dp_dp(), &placed);
            return back(status);
        }
        return status;
    }
    if (circles == 2) {
        int a = c[0] ? 0 : 1;
        int b = c[2] ? 2 : 1;
        int l = !c[0] ? 0 : !c[1] ? 1 : 2;
        if (special_find_circle_tp_tp_tl(m_input[a], m_input[b], m_input[l], circle, status)) return status;
        if (tangent_to_three_tangential_circles()) {
            circle = m_constructor->circle_tangent_to_two_circles_and_line(g[a]->AsCircle(), k[a], g[b]->AsCircle(),
                                                                           k[b], g[l]->AsLine(), status);
        } else {
            circle = m_constructor->circle_dp_dp_dl(point(a), d[a], k[a], point(b), d[b], k[b], line(l), d[l], k[l],
                                                    -m_sign[l], s, status, false, &placed);
            return back(status);
        }
        return status;
    }
    if (circles == 1) {
        int a = c[0] ? 0 : c[1] ? 1 : 2;
        int l = a == 0 ? 1 : 0;
        int m = a == 2 ? 1 : 2;
        if (tangent_to_a_circle_and_two_tangential_lines(x[a], x[l], x[m])) {
            // Both centres lie on one bisector: the side is where the output's
            // centre stands along the first line from the touched circle's.
            SymLine first = g[l]->AsLine();
            s_vector n(first.normal.x().RealValue(), first.normal.y().RealValue());
            s_vector t = n.perpendicular();
            s_point centre = g[a]->AsCircle().RealCircle().centre;
            s_vector offset = gout->AsPoint().RealPoint() - centre;
            int side = t * offset > SCReal(0) ? 1 : -1;
            circle = m_constructor->circle_tangent_to_circle_and_two_lines(g[a]->AsCircle(), first, side,
                                                                           g[m]->AsLine(), status);
        } else {
            bool on_l = model->FindConstraintBetween(x[a], x[l], kTypeIncidence) != nullptr;
            bool on_m = model->FindConstraintBetween(x[a], x[m], kTypeIncidence) != nullptr;
            circle = m_constructor->circle_dp_dl_dl(point(a), d[a], k[a], line(l), d[l], k[l], -m_sign[l], on_l,
                                                    line(m), d[m], k[m], -m_sign[m], on_m, s, status, false, &placed);
            return back(status);
        }
        return status;
    }
    SymBasicGeomObj* const sides[3] = {g[0], g[1], g[2]};
    if (TritangentOfTriangle(m_constructor, m_edge, sides, circle)) return 0;
    circle = m_constructor->circle_dl_dl_dl(line(0), d[0], k[0], -m_sign[0], line(1), d[1], k[1], -m_sign[1], line(2),
                                            d[2], k[2], -m_sign[2], status);
    return back(status);
}

void SymConstructCDDD::do_construction() {
    construct_c_d_d_d::do_construction();
    gobject* o = m_output.get();
    SymBasicGeomObj* part = Part(o);
    if (!o->exists() || !part || !Model()) return;
    SymCircle circle = UnitCircle();
    int status = sym_find_constructed_circle(circle);
    // A circle the primitives could not tell missing shows as values that are not finite.
    if (status == 0 && (!SymFinite(circle.center) || !SymFinite(circle.radius))) status = 1;
    if (status == 0) part->SetCircle(circle);
    else make_outputs_non_existant();
    SymMarkConstructed(o);
}

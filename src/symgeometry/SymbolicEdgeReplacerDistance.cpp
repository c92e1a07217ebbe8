/*
 * Turns a distance edge with a symbolic value into an equivalent edge elsewhere in a geometry
 * graph. The constructors lay out a pattern of points, lines and constraints, and name the edge to
 * give up and the two ends of its replacement. After a match, real() leads from a pattern object
 * to its counterpart in the graph, and CreateReplacementEdge builds the new edge from the matched
 * value. It clears the old result first, so replacement_edge is empty when it returns false for an
 * absent counterpart or a value that is not symbolic.
 */
#include <cmath>
#include <numbers>

#include "base/Downcast.h"
#include "geometry/conobj.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeEquation.h"
#include "geometry/gcongruence.h"
#include "geometry/gmidpoint.h"
#include "geometry/vertex.h"
#include "symgeometry/SymQuantitativeEdges.h"
#include "symgeometry/SymbolicEdgeReplacer.h"

namespace {

// The symbolic value of a matched edge; false for an edge without a
// symbolic side (a plain numeric constraint).
bool symbolic_value(gobject* e, SymScalar& out) {
    // On false, out keeps what it held, so callers must test the result before they use it.
    auto* q = dynamic_cast<QuantitativeSymEdge*>(e);
    if (!q) return false;
    out = q->SymValue();
    return true;
}

SCGObject new_distance(gobject* a, gobject* b, SymScalar const& v) { return SCGObject(new SymDistance(a, b, v, true)); }

// Only the sign matters to the caller: positive when the two vectors point the same way along a
// line.
double along(s_vector const& a, s_vector const& b) { return (a * b).AsDouble(); }

constexpr double kRightAngleTolerance = 1e-8;
constexpr double kThreeQuarterTurn = 4.71238898038469;

} // namespace

// ---- centre to circumference ----

bool sym_replace_dist_between_center_and_circumference_point::CreateReplacementEdge() {
    replacement_edge.reset();
    gobject* c = real(m_circle);
    SymScalar s;
    if (!c || !symbolic_value(real(m_distance), s)) return false;
    replacement_edge = SCGObject(new SymRadius(c, s));
    return true;
}

// ---- three points on a line ----

p_dp_dp_online_replacement_rule::p_dp_dp_online_replacement_rule() {
    gobject* p1 = add_pattern(new gpoint());
    gobject* p2 = add_pattern(new gpoint());
    gobject* p3 = add_pattern(new gpoint());
    gobject* l = add_pattern(new gline());
    m_p1 = SCGObject(p1);
    m_p2 = SCGObject(p2);
    m_p3 = SCGObject(p3);
    add_pattern(new gincidence(p1, l));
    add_pattern(new gincidence(p2, l));
    add_pattern(new gincidence(p3, l));
    m_d12 = SCGObject(add_pattern(new gdistance(p1, p2, SCReal(0))));
    m_d23 = SCGObject(add_pattern(new gdistance(p2, p3, SCReal(0))));
    // The edge p2-p3 is given up for p1-p3, while p1-p2 stays as the second known length from
    // which the new one is computed.
    edge_to_replace = m_d23;
    replacement_end1 = m_p1;
    replacement_end2 = m_p3;
}

p_dp_dp_online_replacement_rule::~p_dp_dp_online_replacement_rule() {
    m_d23.reset();
    m_d12.reset();
    m_p3.reset();
    m_p2.reset();
    m_p1.reset();
}

bool p_dp_dp_online_replacement_rule::CreateReplacementEdge() {
    replacement_edge.reset();
    gobject* p1 = real(m_p1);
    gobject* p2 = real(m_p2);
    gobject* p3 = real(m_p3);
    SymScalar s12, s23;
    if (!p1 || !p2 || !p3 || !symbolic_value(real(m_d12), s12) || !symbolic_value(real(m_d23), s23)) return false;
    s_point a = p1->as_point(), b = p2->as_point(), c = p3->as_point();
    SymScalar v;
    // The symbolic lengths do not tell the order of the points, so the present coordinates choose
    // the formula, and the result holds for that order. With p1 at 0 and p2 at 3: p3 at 5 gives 3
    // + 2 = 5, p3 at 1 gives 3 - 2 = 1, and p3 at -1 gives 4 - 3 = 1. If p3 falls on p1, both
    // tests fail and the last formula applies.
    if (along(b - a, c - b) > 0) v = s12 + s23;
    else if (along(c - a, b - a) > 0) v = s12 - s23;
    else v = s23 - s12;
    replacement_edge = new_distance(p1, p3, v);
    return true;
}

// ---- midpoint ----

midpoint_distance_replacement_rule::midpoint_distance_replacement_rule() {
    gobject* a = add_pattern(new gpoint());
    gobject* b = add_pattern(new gpoint());
    gobject* c = add_pattern(new gpoint());
    // The midpoint pattern names no points of its own. Three like dependencies tie it to a, b and
    // c, so the match does not say which of them is the middle one.
    gobject* m = add_pattern(new gmidpoint(nullptr, nullptr, nullptr));
    m_a = SCGObject(a);
    m_b = SCGObject(b);
    m_c = SCGObject(c);
    m_m = SCGObject(m);
    add_pattern(new gdependency(m, a));
    add_pattern(new gdependency(m, b));
    add_pattern(new gdependency(m, c));
    m_distance = SCGObject(add_pattern(new gdistance(a, b, SCReal(0))));
    edge_to_replace = m_distance;
    replacement_end1 = m_b;
    replacement_end2 = m_c;
}

midpoint_distance_replacement_rule::~midpoint_distance_replacement_rule() {
    m_distance.reset();
    m_m.reset();
    m_c.reset();
    m_b.reset();
    m_a.reset();
}

bool midpoint_distance_replacement_rule::CreateReplacementEdge() {
    replacement_edge.reset();
    gobject* a = real(m_a);
    gobject* b = real(m_b);
    gobject* c = real(m_c);
    auto* m = dynamic_cast<gmidpoint*>(real(m_m));
    SymScalar s;
    if (!a || !b || !c || !m || !symbolic_value(real(m_distance), s)) return false;
    gobject* mid = m->midpoint();
    // If b is the middle, a-b and b-c are both halves and the value stays. If a is the middle, a-b
    // is a half, so a length of 4 becomes 8; if c is the middle, a-b is the whole, and 8 becomes
    // 4.
    SymScalar v = s;
    if (a == mid) v = s * SymScalar(2);
    else if (c == mid) v = s / SymScalar(2);
    replacement_edge = new_distance(b, c, v);
    return true;
}

// True only for the step from the whole segment to a half, with c as the middle. The step from
// half to whole is its exact reverse, so counting both as progress would let each undo the other.
bool midpoint_distance_replacement_rule::MakesProgress() {
    auto* m = dynamic_cast<gmidpoint*>(real(m_m));
    return m && real(m_c) && real(m_c) == m->midpoint();
}

// ---- point to the crossing line ----

distpp_distpL_rule::distpp_distpL_rule() {
    gobject* p = add_pattern(new gpoint());
    gobject* q = add_pattern(new gpoint());
    gobject* la = add_pattern(new gline());
    gobject* lb = add_pattern(new gline());
    m_p = SCGObject(p);
    m_la = SCGObject(la);
    add_pattern(new gincidence(p, lb));
    add_pattern(new gincidence(q, lb));
    add_pattern(new gincidence(q, la));
    m_distance = SCGObject(add_pattern(new gdistance(p, q, SCReal(0))));
    m_angle = SCGObject(add_pattern(new gangle(la, lb, SCReal(0), false, true)));
    edge_to_replace = m_distance;
    replacement_end1 = m_p;
    replacement_end2 = m_la;
}

distpp_distpL_rule::~distpp_distpL_rule() {
    m_angle.reset();
    m_distance.reset();
    m_la.reset();
    m_p.reset();
}

// q lies on both lines, so p-q is the slanted side of a right triangle whose third corner is the
// foot on la. The distance to la is then s * sin(alpha): a length of 10 at pi / 6 gives 5.
bool distpp_distpL_rule::CreateReplacementEdge() {
    replacement_edge.reset();
    gobject* p = real(m_p);
    gobject* la = real(m_la);
    SymScalar s, alpha;
    if (!p || !la || !symbolic_value(real(m_distance), s) || !symbolic_value(real(m_angle), alpha)) return false;
    // The signed distance: no absolute value of the sine.
    replacement_edge = new_distance(p, la, s * sin(alpha, false));
    return true;
}

// ---- rectangle ----

rectangle_side_length_replacement_rule::rectangle_side_length_replacement_rule() {
    // The pattern holds no angles and so fits other quadrilaterals too; GraphOkToReplace checks
    // the right angles afterwards. Side s[0] carries v[0] and v[1], and s[2] opposite to it
    // carries v[2] and v[3].
    gobject* v[4];
    for (gobject*& x : v) x = add_pattern(new gpoint());
    gobject* s[4];
    for (gobject*& x : s) x = add_pattern(new gline());
    for (int i = 0; i < 4; ++i) m_sides[i] = SCGObject(s[i]);
    m_v3 = SCGObject(v[2]);
    m_v4 = SCGObject(v[3]);
    // Vertex i lies on the side before it and the side after it.
    add_pattern(new gincidence(v[0], s[3]));
    add_pattern(new gincidence(v[0], s[0]));
    add_pattern(new gincidence(v[1], s[0]));
    add_pattern(new gincidence(v[1], s[1]));
    add_pattern(new gincidence(v[2], s[1]));
    add_pattern(new gincidence(v[2], s[2]));
    add_pattern(new gincidence(v[3], s[2]));
    add_pattern(new gincidence(v[3], s[3]));
    m_distance = SCGObject(add_pattern(new gdistance(v[0], v[1], SCReal(0))));
    edge_to_replace = m_distance;
    replacement_end1 = m_v3;
    replacement_end2 = m_v4;
}

rectangle_side_length_replacement_rule::~rectangle_side_length_replacement_rule() {
    m_distance.reset();
    for (int i = 3; i >= 0; --i) m_sides[i].reset();
    m_v4.reset();
    m_v3.reset();
}

bool rectangle_side_length_replacement_rule::IsPerpendicular(gline* l1, gline* l2) {
    if (!l1 || !l2) return false;
    edge* e = l1->get_connecting_edge(l2);
    if (!e || e->type() != kTypeAngle) return false;
    auto* q = dynamic_cast<QuantitativeSymEdge*>(e);
    if (!q) return false;
    SymScalar t = q->SymbolicQuantity();
    double v = t.RealValue().AsDouble();
    // The number only picks which right angle to compare with; the symbolic difference then has to
    // reduce to zero. A free angle alpha that happens to measure pi / 2 passes the first step but
    // fails the second, since alpha - pi / 2 does not vanish.
    if (std::fabs(v - std::numbers::pi / 2) < kRightAngleTolerance) t = t - SymPi() / SymScalar(2);
    else if (std::fabs(v - kThreeQuarterTurn) < kRightAngleTolerance) t = t - SymScalar(3) * SymPi() / SymScalar(2);
    else return false;
    return t->Evaluate().IsZero();
}

bool rectangle_side_length_replacement_rule::IsRectangle(gline* a, gline* b, gline* c, gline* d) {
    gline* side[4] = {a, b, c, d};
    int right = 0;
    for (int i = 0; i < 4; ++i) {
        // The remainder closes the ring: at i = 3 the last side is tested against the first. Three
        // right angles force the fourth, so one miss is allowed; misses at i = 0 and i = 2 give 2
        // + 1 - 1 = 2 and end the loop.
        if (IsPerpendicular(side[i], side[(i + 1) % 4])) ++right;
        // Two misses already leave at most two right angles.
        if (i + 1 - right >= 2) return false;
    }
    return right >= 3;
}

bool rectangle_side_length_replacement_rule::GraphOkToReplace() {
    if (!edge_replacement_rule::GraphOkToReplace()) return false;
    gline* s[4];
    for (int i = 0; i < 4; ++i) {
        s[i] = dynamic_cast<gline*>(real(m_sides[i]));
        if (!s[i]) return false;
    }
    return IsRectangle(s[0], s[1], s[2], s[3]);
}

bool rectangle_side_length_replacement_rule::CreateReplacementEdge() {
    replacement_edge.reset();
    gobject* v3 = real(m_v3);
    gobject* v4 = real(m_v4);
    SymScalar s;
    if (!v3 || !v4 || !symbolic_value(real(m_distance), s)) return false;
    replacement_edge = new_distance(v3, v4, s);
    return true;
}

// ---- congruent segments ----

congruent_distance_replacement_rule::congruent_distance_replacement_rule() {
    auto* a = add_pattern(new gpoint());
    auto* b = add_pattern(new gpoint());
    auto* c = add_pattern(new gpoint());
    auto* d = add_pattern(new gpoint());
    m_c = SCGObject(c);
    m_d = SCGObject(d);
    // The segments only define the congruence; they stay out of the pattern.
    SCGObject ab(new gsegment(a, b));
    SCGObject cd(new gsegment(c, d));
    m_congruence = SCGObject(add_pattern(new gcongruence4(As<gsegment>(ab.get()), As<gsegment>(cd.get()))));
    m_distance = SCGObject(add_pattern(new gdistance(a, b, SCReal(0))));
    edge_to_replace = m_distance;
    replacement_end1 = m_c;
    replacement_end2 = m_d;
}

congruent_distance_replacement_rule::~congruent_distance_replacement_rule() {
    m_distance.reset();
    m_congruence.reset();
    m_d.reset();
    m_c.reset();
}

bool congruent_distance_replacement_rule::GraphOkToReplace() {
    if (!edge_replacement_rule::GraphOkToReplace()) return false;
    auto* k = dynamic_cast<gcongruence4*>(real(m_congruence));
    auto* c = dynamic_cast<gpoint*>(real(m_c));
    auto* d = dynamic_cast<gpoint*>(real(m_d));
    // c and d must be the ends of a segment that the matched congruence constrains; otherwise the
    // length would be put on a pair of points it says nothing about.
    return k && c && d && k->constrains_segment(c, d);
}

bool congruent_distance_replacement_rule::CreateReplacementEdge() {
    replacement_edge.reset();
    gobject* c = real(m_c);
    gobject* d = real(m_d);
    SymScalar s;
    if (!c || !d || !symbolic_value(real(m_distance), s)) return false;
    replacement_edge = new_distance(c, d, s);
    return true;
}

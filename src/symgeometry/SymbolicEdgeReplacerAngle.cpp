/*
 * Three rewrite rules that carry an exact symbolic angle or direction from one line to another.
 * Each constructor lays out a pattern of lines and constraints, names the matched edge to give up
 * and sets the end or ends of the new one. CreateReplacementEdge then reads the matched objects
 * through real(), computes the new value with the helpers below and leaves the result in
 * replacement_edge, or returns false with that member empty.
 */
#include "algebra/SymScalarAngle.h"
#include "base/Downcast.h"
#include "geometry/conobj.h"
#include "geometry/edgeConstraint.h"
#include "geometry/vertex.h"
#include "symgeometry/SymQuantitativeEdges.h"
#include "symgeometry/SymbolicEdgeReplacer.h"

namespace {

// The directed angle of a matched angle edge read from one of its lines to
// the other; false for an edge without a symbolic side.
bool directed_angle(gobject* e, gobject* from, SymScalar& out) {
    // The casts turn null into null, so a missing edge or line also ends in false, with out
    // untouched. Callers rely on this instead of testing those objects themselves.
    auto* a = dynamic_cast<SymAngle*>(e);
    auto* l = dynamic_cast<gline*>(from);
    if (!a || !l) return false;
    out = a->GetDirectedAngle(l, nullptr);
    return true;
}

// One whole turn off a sum of two directed angles that passed it; exactly
// a whole turn stays.
SymScalar below_whole_turn(SymScalar const& theta) {
    // The test is numeric but the subtraction is symbolic, so the result stays exact: 3π/2 + π =
    // 5π/2 becomes π/2. Only one turn comes off, which is enough while neither summand exceeds 2π.
    SymScalar turn = SymScalar(2) * SymPi();
    if (theta.RealValue().AsDouble() > turn.RealValue().AsDouble()) return theta - turn;
    return theta;
}

SymAngle* new_angle(gobject* from, gobject* to, SymScalar const& theta) {
    return new SymAngle(from, to, SymScalarAngle(theta, false));
}

bool live(gobject* g) { return g && !g->eliminated(); }

} // namespace

// ---- two angles from one line ----

line_angle_angle_replacement_rule::line_angle_angle_replacement_rule() {
    gobject* l0 = add_pattern(new gline());
    gobject* l1 = add_pattern(new gline());
    gobject* l2 = add_pattern(new gline());
    m_l0 = SCGObject(l0);
    m_l1 = SCGObject(l1);
    m_l2 = SCGObject(l2);
    m_a01 = SCGObject(add_pattern(new gangle(l0, l1, SCReal(0), false, true)));
    m_a02 = SCGObject(add_pattern(new gangle(l0, l2, SCReal(0), false, true)));
    // The angle between l0 and l2 gives way to one between l1 and l2; the angle between l0 and l1
    // is not replaced.
    edge_to_replace = m_a02;
    replacement_end1 = m_l1;
    replacement_end2 = m_l2;
}

// Edges are released before the lines they were built on, the reverse of the order of
// construction.
line_angle_angle_replacement_rule::~line_angle_angle_replacement_rule() {
    m_a02.reset();
    m_a01.reset();
    m_l2.reset();
    m_l1.reset();
    m_l0.reset();
}

// The new value is a sum of both angles, so neither may be eliminated.
bool line_angle_angle_replacement_rule::GraphOkToReplace() {
    return edge_replacement_rule::GraphOkToReplace() && live(real(m_a01)) && live(real(m_a02));
}

bool line_angle_angle_replacement_rule::CreateReplacementEdge() {
    // Cleared first, so that a failed attempt cannot leave the edge of an earlier match behind.
    replacement_edge.reset();
    gobject* l0 = real(m_l0);
    gobject* l1 = real(m_l1);
    gobject* l2 = real(m_l2);
    SymScalar to_l0, to_l2;
    if (!l1 || !l2 || !directed_angle(real(m_a01), l1, to_l0) || !directed_angle(real(m_a02), l0, to_l2)) return false;
    // The first angle is read from l1 and the second from l0, so the sum runs l1 to l0 to l2. With
    // 5π/3 and π/2 it is 13π/6, stored as π/6.
    SymAngle* a = new_angle(l1, l2, below_whole_turn(to_l0 + to_l2));
    a->set_flag_bits(gangle::kTurningSense);
    replacement_edge = SCGObject(a);
    return true;
}

// ---- a direction across an angle ----

l_angle_direction_rule::l_angle_direction_rule() {
    gobject* l0 = add_pattern(new gline());
    gobject* l1 = add_pattern(new gline());
    m_l0 = SCGObject(l0);
    m_l1 = SCGObject(l1);
    m_angle = SCGObject(add_pattern(new gangle(l0, l1, SCReal(0), false, true)));
    m_direction = SCGObject(add_pattern(new gdirection(l0, s_vector(SCReal(1), SCReal(0)), false)));
    edge_to_replace = m_direction;
    // A direction belongs to a single line, so no second end is set.
    replacement_end1 = m_l1;
}

l_angle_direction_rule::~l_angle_direction_rule() {
    m_direction.reset();
    m_angle.reset();
    m_l1.reset();
    m_l0.reset();
}

bool l_angle_direction_rule::GraphOkToReplace() {
    return edge_replacement_rule::GraphOkToReplace() && live(real(m_angle)) && live(real(m_direction));
}

bool l_angle_direction_rule::CreateReplacementEdge() {
    replacement_edge.reset();
    gobject* l0 = real(m_l0);
    gobject* l1 = real(m_l1);
    auto* d = dynamic_cast<SymDirection*>(real(m_direction));
    SymScalar across;
    if (!l1 || !d || !directed_angle(real(m_angle), l0, across)) return false;
    // The direction of l0 plus the turn from l0 to l1: π/3 and π/2 give 5π/6.
    replacement_edge = SCGObject(new SymDirection(l1, below_whole_turn(across + d->GetDirectedAngle()), false));
    return true;
}

// ---- two lines through the same two points ----

angle_to_same_line_replacement_rule::angle_to_same_line_replacement_rule() {
    gobject* p = add_pattern(new gpoint());
    gobject* q = add_pattern(new gpoint());
    gobject* la = add_pattern(new gline());
    gobject* lb = add_pattern(new gline());
    gobject* lc = add_pattern(new gline());
    m_la = SCGObject(la);
    m_lb = SCGObject(lb);
    m_lc = SCGObject(lc);
    add_pattern(new gincidence(p, la));
    add_pattern(new gincidence(p, lb));
    add_pattern(new gincidence(q, la));
    add_pattern(new gincidence(q, lb));
    m_angle = SCGObject(add_pattern(new gangle(la, lc, SCReal(0), false, true)));
    // The shared points p and q only tie la to lb; the angle keeps lc and swaps la for lb.
    edge_to_replace = m_angle;
    replacement_end1 = m_lb;
    replacement_end2 = m_lc;
}

angle_to_same_line_replacement_rule::~angle_to_same_line_replacement_rule() {
    m_angle.reset();
    m_lc.reset();
    m_lb.reset();
    m_la.reset();
}

bool angle_to_same_line_replacement_rule::CreateReplacementEdge() {
    replacement_edge.reset();
    gobject* la = real(m_la);
    gobject* lb = real(m_lb);
    gobject* lc = real(m_lc);
    SymScalar theta;
    // A null la fails inside directed_angle, which is what allows it to be dereferenced below.
    if (!lb || !lc || !directed_angle(real(m_angle), la, theta)) return false;
    SymAngle* a = new_angle(lb, lc, theta);
    // Lb read the other way round turns the angle by a half turn.
    bool opposite = (la->as_line().normal * lb->as_line().normal).AsDouble() < 0;
    // Theta is passed on unchanged and a reversed lb shows only in the flag: normals (0, 1) and
    // (0, -1) have product -1, so kSameDirection is set.
    a->set_flag_bits(gangle::kTurningSense | (opposite ? gangle::kSameDirection : 0u));
    replacement_edge = SCGObject(a);
    return true;
}

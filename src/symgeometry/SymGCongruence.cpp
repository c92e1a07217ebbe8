/*
 * Places congruences in the construction graph and keeps their exact values. A congruence of two
 * segments makes its own incidence and distance edges when it joins the engine;
 * create_construction later reads from the eliminated one which point is still to be placed and
 * returns the matching step. The class vertices instead follow a dependency edge to one member,
 * while compute_distance and compute_angle store the common value in exact and numeric form. A
 * null step means that no case fits.
 */
#include "symgeometry/SymGCongruence.h"

#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "geometry/edge.h"
#include "geometry/edgeConstraint.h"
#include "symgeometry/SymConstructCongruence.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymIncidenceEdges.h"
#include "symgeometry/SymQuantitativeEdges.h"

namespace {

// The edge is kept in the numeric slot and joins the graph undisplayed.
void AddEdge(constraint_engine* engine, SCGObject& slot, edge* e) {
    // The slot is filled whether or not there is an engine, so create_construction can test the
    // edge in both cases.
    slot = SCGObject(e);
    if (engine) engine->add_no_display(e, true, true);
}

// Its quantity is set by the construction that completes the congruence.
edge* OpenDistance(gobject* end, gobject* congruence) { return new SymDistance(end, congruence, SymScalar(0), false); }

// An empty slot counts as not eliminated, so the callers may ask before the edges have been made.
bool Eliminated(SCGObject const& e) { return e && e->eliminated(); }

// The first uneliminated edge, when it is a dependency edge.
edge* FirstDependency(gobject* v) {
    gob_list* adjacent = v->adjacent_list();
    if (!adjacent) return nullptr;
    gob_list_iterator it(*adjacent);
    auto* e = dynamic_cast<edge*>(it.unelim_next());
    // Just the head of the live edges is looked at: with another kind in front, a dependency edge
    // further on is not found and the result is null.
    return e && e->ce_type() == kCeDependency ? e : nullptr;
}

// Without a symbolic part the current numeric coordinates are wrapped as scalars, so exact and
// plain points can meet in one formula.
SymPoint SymPointOf(gobject* p) {
    SymBasicGeomObj* sym = SymGeomModel::AsSymBasicGeomObj(p);
    return sym ? sym->AsPoint() : SymPoint(SymScalar(p->as_point().x), SymScalar(p->as_point().y));
}

SymLine SymLineOf(gobject* l) {
    SymBasicGeomObj* sym = SymGeomModel::AsSymBasicGeomObj(l);
    if (sym) return sym->AsLine();
    s_line n = l->as_line();
    return SymLine(SymScalar(n.normal.x), SymScalar(n.normal.y), SymScalar(n.c), false);
}

} // namespace

// ---- two segments ----

SymGCongruence3::SymGCongruence3(SymGeometryConstructor* constructor, gsegment* first, gsegment* second, gpoint* shared)
    : gcongruence3(first, second, shared), SymGCongruence(constructor) {}

void SymGCongruence3::on_added_to_constraint_engine(constraint_engine* engine) {
    AddEdge(engine, m_incidence, new SymIncidence(m_shared, this));
    AddEdge(engine, m_distance1, OpenDistance(m_far1, this));
    AddEdge(engine, m_distance2, OpenDistance(m_far2, this));
}

SCGObject SymGCongruence3::create_same_type(gsegment* first, gsegment* second, gpoint* shared) {
    return SCGObject(new SymGCongruence3(m_constructor, first, second, shared));
}

construction* SymGCongruence3::create_construction() {
    // With the incidence eliminated, the shared point itself is to be placed. It must be equally
    // far from both far ends, and the midpoint meets that.
    if (Eliminated(m_incidence)) return new SymConstructCongruenceMidpoint(m_constructor, m_far1, m_far2, this);
    // The far end of the first segment is placed about the shared point: the first two points give
    // the length, from m_shared to m_far2, and the third is the centre.
    if (Eliminated(m_distance1))
        return new SymConstructCongruenceEndpoint(m_constructor, m_shared, m_far2, m_shared,
                                                  As<gdistance>(m_distance1.get()), this);
    // The second distance is the fallback and is not asked whether it is eliminated; it must
    // exist, because the step receives it.
    if (!m_distance2) return nullptr;
    return new SymConstructCongruenceEndpoint(m_constructor, m_shared, m_far1, m_shared,
                                              As<gdistance>(m_distance2.get()), this);
}

SymGCongruence4::SymGCongruence4(SymGeometryConstructor* constructor, gsegment* first, gsegment* second)
    : gcongruence4(first, second), SymGCongruence(constructor) {}

void SymGCongruence4::on_added_to_constraint_engine(constraint_engine* engine) {
    for (int i = 0; i < 4; ++i) AddEdge(engine, m_distances[i], OpenDistance(end(i), this));
}

SCGObject SymGCongruence4::create_same_type(gsegment* first, gsegment* second) {
    return SCGObject(new SymGCongruence4(m_constructor, first, second));
}

construction* SymGCongruence4::create_construction() {
    // The first eliminated edge in the order of the ends decides: its end is
    // placed from the other end of its own segment at the other segment's length.
    struct Row {
        // The distance from p to q is the length and c is the centre. If edge 2 is the first
        // eliminated one, the row is {0, 1, 3}: end 2 is placed about end 3 at the distance from
        // end 0 to end 1.
        int p, q, c;
    } static constexpr kRows[4] = {{2, 3, 1}, {2, 3, 0}, {0, 1, 3}, {0, 1, 2}};
    // The search stops at 3 without testing it, so edge 3 also stands for the case that none is
    // eliminated.
    int i = 0;
    while (i < 3 && !Eliminated(m_distances[i])) ++i;
    if (!m_distances[i]) return nullptr;
    Row const& r = kRows[i];
    return new SymConstructCongruenceEndpoint(m_constructor, end(r.p), end(r.q), end(r.c),
                                              As<gdistance>(m_distances[i].get()), this);
}

// ---- segment classes ----

SymGCongruenceN::SymGCongruenceN(SymGeometryConstructor* constructor, int number)
    : gcongruenceN(number), SymGCongruence(constructor) {}

void SymGCongruenceN::compute_distance(gpoint* p, gpoint* q) {
    // The exact length comes first and the numeric one is read from it, so the two agree; the
    // class is marked known once both are set.
    m_length = distance(SymPointOf(p), SymPointOf(q));
    set_common_length(m_length.RealValue());
    set_known(true);
}

SCGObject SymGCongruenceN::create_same_type() { return SCGObject(new SymGCongruenceN(m_constructor, class_number())); }

construction* SymGCongruenceN::create_construction() {
    edge* e = FirstDependency(this);
    gobject* member = e ? e->other_vertex(this) : nullptr;
    // The class takes its value from a congruent segment at the other end of the edge; a vertex of
    // another type there gives no step.
    if (!member || member->type() != kTypeCongruenceSegment) return nullptr;
    return new SymConstructCongruenceNSeg(m_constructor, As<gcongruencesegment>(member), this);
}

SymGCongruenceSegment::SymGCongruenceSegment(SymGeometryConstructor* constructor, gsegment* segment)
    : gcongruencesegment(segment), SymGCongruence(constructor) {}

SCGObject SymGCongruenceSegment::create_same_type(gsegment* segment) {
    return SCGObject(new SymGCongruenceSegment(m_constructor, segment));
}

construction* SymGCongruenceSegment::create_construction(gobject* cls, gobject* p, gobject* q, edge* e) {
    if (!cls || !p || !q || !e || cls->type() != kTypeCongruenceN || e->type() != kTypeDistance) return nullptr;
    auto* n = As<gcongruenceN>(cls);
    // p decides the kind of step. When it is not flagged as a bisection, the member, q and the
    // edge are enough. When it is, the class must also find a bisection point for p and this
    // member, or there is no step.
    if (!bisection_flag(p))
        return new SymConstructCongruenceSegment(m_constructor, n, this, As<gpoint>(q), As<gdistance>(e));
    gpoint* x = n->get_bisection_point(As<gpoint>(p), this);
    if (!x) return nullptr;
    return new SymConstructCongruenceSegmentBisector(m_constructor, n, x, As<gpoint>(q), As<gdistance>(e), this);
}

// ---- angle classes ----

SymGAngleCongruenceN::SymGAngleCongruenceN(SymGeometryConstructor* constructor, int number)
    : ganglecongruenceN(number), SymGCongruence(constructor) {}

void SymGAngleCongruenceN::compute_angle(gcongruenceangle* member) {
    // A member without an exact part still gives the class an angle: its measured number, wrapped
    // as a scalar.
    auto* sym = dynamic_cast<SymGCongruenceAngle*>(member);
    m_angle = sym ? sym->MeasureAngle() : SymScalar(member->measure_angle());
    set_common_angle(m_angle.RealValue());
    set_known(true);
}

SCGObject SymGAngleCongruenceN::create_same_type() {
    return SCGObject(new SymGAngleCongruenceN(m_constructor, class_number()));
}

construction* SymGAngleCongruenceN::create_construction() {
    edge* e = FirstDependency(this);
    gobject* member = e ? e->other_vertex(this) : nullptr;
    if (!member || member->type() != kTypeCongruenceAngle) return nullptr;
    return new SymConstructAngleCongruenceNAngle(m_constructor, As<gcongruenceangle>(member), this);
}

SymGCongruenceAngle::SymGCongruenceAngle(SymGeometryConstructor* constructor, gline* first, gline* second,
                                         int first_sign, int second_sign)
    : gcongruenceangle(first, second, first_sign, second_sign), SymGCongruence(constructor) {}

SCGObject SymGCongruenceAngle::create_same_type(gline* first, gline* second, int first_sign, int second_sign) {
    return SCGObject(new SymGCongruenceAngle(m_constructor, first, second, first_sign, second_sign));
}

construction* SymGCongruenceAngle::create_construction(gobject* cls, gobject* p, gobject* q, edge* e) {
    if (!cls || !p || !q || !e || cls->type() != kTypeAngleCongruenceN || e->type() != kTypeAngle) return nullptr;
    auto* n = As<ganglecongruenceN>(cls);
    // The choice runs as for a segment member, with lines in place of points and an angle edge in
    // place of a distance edge.
    if (!bisection_flag(p)) return new SymConstructCongruenceAngle(m_constructor, n, this, As<gline>(q), As<gangle>(e));
    gline* x = n->get_bisection_line(As<gline>(p), this);
    if (!x) return nullptr;
    return new SymConstructCongruenceAngleBisector(m_constructor, n, x, As<gline>(q), As<gangle>(e), this);
}

SymScalar SymGCongruenceAngle::MeasureAngle() {
    gline* l0 = line(0);
    gline* l1 = line(1);
    if (!l0 || !l1) return SymScalar(0);
    bool same = false, turn = false;
    // The two signs reach the result through these flags alone; the angle of the normals does not
    // depend on them.
    gangle::compute_flags(l0, l1, sign(0), sign(1), same, turn, false);
    return OrientAngle(angle(SymLineOf(l0), SymLineOf(l1)), same, turn);
}

SymScalar SymGCongruenceAngle::OrientAngle(SymScalar a, bool same, bool turn) {
    // With a = pi/3, same set and turn clear, a becomes -pi/3, then -4pi/3, and one whole turn
    // brings it to 2pi/3. As whole turns drop out at the end, taking pi off or adding it comes to
    // the same.
    if (!turn) a = -a;
    if (same) a = a - SymPi();
    return ReduceDirectedAngle(a);
}

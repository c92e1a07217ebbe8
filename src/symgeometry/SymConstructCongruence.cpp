/*
 * Seats congruence vertices and class members on exact points or lines, and hands the shared exact
 * length or angle to their edges. The steps that do so first run their numeric base's
 * do_construction, then lay the exact result over it. The two steps that measure a class from one
 * member skip that run, since preparation has already done it, and store the class's exact value,
 * its real value and its known mark. Member steps read that stored value later, asking the class
 * to compute it if it is not yet marked known.
 */
#include "symgeometry/SymConstructCongruence.h"

#include "algebra/SymScalarAngle.h"
#include "base/Downcast.h"
#include "geometry/edgeConstraint.h"
#include "geometry/gcongruence.h"
#include "symgeometry/SymGCongruence.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"
#include "symgeometry/SymQuantitativeEdges.h"

namespace {

// Both overloads may yield null, and callers test for it before using the symbolic side.
SymBasicGeomObj* Sym(SCGObject const& g) { return SymGeomModel::AsSymBasicGeomObj(g.get()); }

SymBasicGeomObj* Sym(gobject* g) { return SymGeomModel::AsSymBasicGeomObj(g); }

// The edge carries d symbolically and numerically.
void GiveEdge(gobject* e, SymScalar const& d) {
    // Only edges with a symbolic side take d exactly; the numeric part below applies to every edge
    // passed in.
    if (auto* q = dynamic_cast<QuantitativeSymEdge*>(e)) q->SetSymbolicQuantity(d);
    e->ResetRealValues();
    // Written after the reset, so the number the edge ends up with is the real value of d.
    e->set_scalar(d.RealValue());
}

// An angle edge carries a in radians, not as a supplement.
void GiveAngleEdge(gobject* e, SymScalar const& a, bool set_scalar) {
    if (auto* angle = dynamic_cast<SymAngle*>(e)) angle->SetAngle(SymScalarAngle(a, false, false));
    e->ResetRealValues();
    // The bisector step passes false, so its edge keeps whatever the reset leaves and gets no
    // scalar from here.
    if (set_scalar) e->set_scalar(a.RealValue());
}

// The vertex takes p exactly and its numbers follow: position, previous
// value, and a radius slot of 0.
void SeatAtPoint(gobject* vertex, SymPoint const& p) {
    auto* numeric = As<gbasic_geomobj>(vertex);
    if (SymBasicGeomObj* sym = Sym(vertex)) sym->SetPoint(p);
    numeric->set_point_if_different(p.RealPoint());
    // Copied after the move, so the previous position equals the new one and the vertex shows no
    // jump.
    numeric->previous_value() = numeric->value();
    numeric->value().set_slot(3, SCReal(0));
    vertex->set_state_bit(gobject::kBitConstructed, true);
}

// Only the exact line is set here. The numeric line stays as the numeric step left it, so callers
// must run that step first.
void SeatOnLine(gobject* vertex, SymLine const& l) {
    if (SymBasicGeomObj* sym = Sym(vertex)) sym->SetLine(l);
    vertex->set_state_bit(gobject::kBitConstructed, true);
}

// Ends match in either order, so segment BA counts as AB. Objects are compared by identity, so a
// different point at the same coordinates does not match.
bool SameEnds(gsegment* s, gobject* a, gobject* b) {
    return (s->point1() == a && s->point2() == b) || (s->point1() == b && s->point2() == a);
}

} // namespace

void SymCongruenceStep::PrepareModel() {
    if (SymGeomModel* model = Model()) model->ClearBeforeConstruction();
}

// ---- pair congruences ----

SymConstructCongruenceEndpoint::SymConstructCongruenceEndpoint(SymGeometryConstructor* constructor, gpoint* a,
                                                               gpoint* b, gpoint* c, gdistance* e,
                                                               gcongruence* congruence)
    : construct_congruence_endpoint(a, b, c, e, congruence), SymCongruenceStep(constructor) {}

void SymConstructCongruenceEndpoint::do_construction() {
    construct_congruence_endpoint::do_construction();
    // This reads the numeric step's outcome: if it found no vertex, neither the edge nor the
    // vertex gets exact data.
    if (!m_congruence->exists()) return;
    SymGeomModel* model = Model();
    SymBasicGeomObj* c = Sym(m_centre);
    // Tested before anything is changed, so the edge cannot receive its exact length while the
    // vertex goes without its centre.
    if (!model || !c) return;
    bool found = false;
    SymScalar d = model->FindOrAddIntermediateDistancePP(m_p.get(), m_q.get(), found);
    if (found) {
        // The length known for AB becomes known for the other segment.
        auto* g = As<gcongruence>(m_congruence.get());
        gobject* other = g->l0();
        // The aim is the segment that is not AB. If l0 is AB and l1 is CD, other moves on to CD;
        // if l0 is already CD, it stays. With AB = 5, the model then records CD = 5.
        if (other && other->type() == kTypeSegment && SameEnds(As<gsegment>(other), m_p.get(), m_q.get()))
            other = g->l1();
        // Tested again because l1 may be null or something other than a segment, in which case
        // nothing is recorded.
        if (other && other->type() == kTypeSegment)
            model->AddDistance(As<gsegment>(other)->point1(), As<gsegment>(other)->point2(), d);
    }
    // Done whether or not the length was found: a newly added distance still has to reach the
    // edge.
    GiveEdge(m_edge.get(), d);
    SeatAtPoint(m_congruence.get(), c->AsPoint());
}

SymConstructCongruenceMidpoint::SymConstructCongruenceMidpoint(SymGeometryConstructor* constructor, gpoint* a,
                                                               gpoint* b, gbasic_geomobj* congruence)
    : construct_congruence_midpoint(a, b, congruence), SymCongruenceStep(constructor) {}

void SymConstructCongruenceMidpoint::do_construction() {
    construct_congruence_midpoint::do_construction();
    if (!m_congruence->exists()) return;
    SymBasicGeomObj* a = Sym(m_a);
    SymBasicGeomObj* b = Sym(m_b);
    if (!a || !b || !m_constructor) return;
    // Every point equidistant from a and b lies on this line, so the vertex stays free along it.
    // For (0, 0) and (4, 0) the line is x = 2.
    SeatOnLine(m_congruence.get(), m_constructor->perpendicular_bisector(a->AsPoint(), b->AsPoint()));
}

// ---- segment classes ----

SymConstructCongruenceSegment::SymConstructCongruenceSegment(SymGeometryConstructor* constructor, gcongruenceN* cls,
                                                             gcongruencesegment* member, gpoint* known, gdistance* e)
    : construct_congruence_segment(cls, member, known, e), SymCongruenceStep(constructor) {}

void SymConstructCongruenceSegment::do_construction() {
    construct_congruence_segment::do_construction();
    auto* cls = As<gcongruenceN>(m_class.get());
    // The length must exist before it is read below. A class already measured by
    // SymConstructCongruenceNSeg is marked known and is not computed again.
    if (!cls->known()) cls->compute_distance();
    auto* sym_class = dynamic_cast<SymGCongruenceN*>(cls);
    // A class without a symbolic side still serves: its numeric common length is wrapped as a
    // scalar.
    SymScalar d = sym_class ? sym_class->m_length : SymScalar(cls->common_length());
    GiveEdge(m_edge.get(), d);
    if (SymBasicGeomObj* known = Sym(m_known)) SeatAtPoint(m_member.get(), known->AsPoint());
}

SymConstructCongruenceSegmentBisector::SymConstructCongruenceSegmentBisector(SymGeometryConstructor* constructor,
                                                                             gcongruenceN* cls, gpoint* bisection,
                                                                             gpoint* known, gdistance* e,
                                                                             gcongruencesegment* member)
    : construct_congruence_segment_bisector(cls, bisection, known, e, member), SymCongruenceStep(constructor) {}

void SymConstructCongruenceSegmentBisector::do_construction() {
    construct_congruence_segment_bisector::do_construction();
    // GiveEdge is not used here because it would also write a scalar; this edge gets an exact zero
    // and a reset only. That happens even when the test below ends the step early.
    if (auto* q = dynamic_cast<QuantitativeSymEdge*>(m_edge.get())) q->SetSymbolicQuantity(SymScalar(0));
    m_edge->ResetRealValues();
    SymBasicGeomObj* a = Sym(m_bisection);
    SymBasicGeomObj* b = Sym(m_known);
    if (!a || !b || !m_constructor) return;
    SeatOnLine(m_member.get(), m_constructor->perpendicular_bisector(a->AsPoint(), b->AsPoint()));
}

SymConstructCongruenceNSeg::SymConstructCongruenceNSeg(SymGeometryConstructor* constructor, gcongruencesegment* member,
                                                       gcongruenceN* cls)
    : construct_congruenceN_seg(member, cls), SymCongruenceStep(constructor) {}

void SymConstructCongruenceNSeg::do_construction() {
    SymGeomModel* model = Model();
    auto* cls = dynamic_cast<SymGCongruenceN*>(m_class.get());
    gsegment* segment = As<gcongruencesegment>(m_member.get())->segment();
    if (!model || !cls || !segment) return;
    bool found = false;
    // The exact length comes from the model, and the numeric one is derived from it so the two
    // agree. Ends at (0, 0) and (3, 4) give 5. Marking the class known comes last, once both
    // values are in place.
    cls->m_length = model->FindOrAddIntermediateDistancePP(segment->point1(), segment->point2(), found);
    cls->set_common_length(cls->m_length.RealValue());
    cls->set_known(true);
}

// ---- angle classes ----

SymConstructCongruenceAngle::SymConstructCongruenceAngle(SymGeometryConstructor* constructor, ganglecongruenceN* cls,
                                                         gcongruenceangle* member, gline* known, gangle* e)
    : construct_congruence_angle(cls, member, known, e), SymCongruenceStep(constructor) {}

void SymConstructCongruenceAngle::do_construction() {
    construct_congruence_angle::do_construction();
    auto* cls = As<ganglecongruenceN>(m_class.get());
    if (!cls->known()) cls->compute_angle();
    auto* sym_class = dynamic_cast<SymGAngleCongruenceN*>(cls);
    SymScalar a = sym_class ? sym_class->m_angle : SymScalar(cls->common_angle());
    // The edge gets its angle before the known line is looked up, so it has it even if that line
    // has no symbolic side.
    GiveAngleEdge(m_edge.get(), a, true);
    SymBasicGeomObj* known = Sym(m_known);
    if (!known) return;
    SymLine l = known->AsLine();
    auto* member = As<gbasic_geomobj>(m_member.get());
    if (SymBasicGeomObj* sym = Sym(member)) sym->SetLine(l);
    // Saved before the overwrite, so the previous value keeps the line held until now, unlike in
    // SeatAtPoint.
    member->previous_value() = member->value();
    // The numbers are taken from the exact line itself, which keeps the member's two sides in
    // step.
    member->value().set_line(s_line(l.normal.x().RealValue(), l.normal.y().RealValue(), l.constant.RealValue()));
    member->set_exists_bits(true);
    member->set_state_bit(gobject::kBitConstructed, true);
}

SymConstructCongruenceAngleBisector::SymConstructCongruenceAngleBisector(SymGeometryConstructor* constructor,
                                                                         ganglecongruenceN* cls, gline* bisection,
                                                                         gline* known, gangle* e,
                                                                         gcongruenceangle* member)
    : construct_congruence_angle_bisector(cls, bisection, known, e, member), SymCongruenceStep(constructor) {}

void SymConstructCongruenceAngleBisector::do_construction() {
    construct_congruence_angle_bisector::do_construction();
    GiveAngleEdge(m_edge.get(), SymScalar(0), false);
    SymBasicGeomObj* own = Sym(m_own);
    SymBasicGeomObj* other = Sym(m_other);
    if (!own || !other || !m_constructor) return;
    SymPoint origin(SymScalar(0), SymScalar(0));
    // Two crossing lines have two bisectors, and the inherited signs choose between them: for the
    // coordinate axes, y = x or y = -x. The point passed is the fixed (0, 0), not a computed
    // intersection.
    SeatOnLine(m_member.get(), m_constructor->angle_bisector(own->AsLine(), m_first_sign, other->AsLine(),
                                                             m_second_sign, origin, false));
}

SymConstructAngleCongruenceNAngle::SymConstructAngleCongruenceNAngle(SymGeometryConstructor* constructor,
                                                                     gcongruenceangle* member, ganglecongruenceN* cls)
    : construct_anglecongruenceN_angle(member, cls), SymCongruenceStep(constructor) {}

void SymConstructAngleCongruenceNAngle::do_construction() {
    auto* cls = dynamic_cast<SymGAngleCongruenceN*>(m_class.get());
    auto* member = dynamic_cast<SymGCongruenceAngle*>(m_member.get());
    if (!cls || !member) return;
    // The member measures its own exact angle, so no model is needed here. If either cast fails,
    // the step returns earlier and the class keeps what preparation gave it.
    cls->m_angle = member->MeasureAngle();
    cls->set_common_angle(cls->m_angle.RealValue());
    cls->set_known(true);
}

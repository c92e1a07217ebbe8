/*
 * Carries out congruence steps on pairs of points, on segment classes and on angle classes. A
 * class object holds the shared length or angle together with a known flag, and the steps
 * communicate through it: a measuring step stores the value and sets the flag, a seating step
 * reads the value and has it computed when the flag is down, and a bisector step lowers the flag.
 * Seating writes a scalar into an edge and a position into the congruence vertex, so both must be
 * withdrawn together when inputs are lost.
 */
#include "geometry/conobjCongruence.h"

#include "base/Downcast.h"
#include "geometry/edge.h"
#include "geometry/edgeConstraint.h"
#include "geometry/gcongruence.h"

namespace {

// An empty handle counts as having no value, so the steps can test optional inputs without a
// separate null check.
bool has_value(SCGObject const& g) { return g && g->value_exists(); }

// Shared by the four steps that seat a class member. The edge loses only its value bit, while the
// member goes through set_exists_bits; neither handle is tested for null.
void clear_member(SCGObject const& edge, SCGObject const& member) {
    edge->set_state_bit(gobject::kBitValueExists, false);
    member->set_exists_bits(false);
}

} // namespace

// ---- pair congruences ----------------------------------------------------------------------------------------

construct_congruence_endpoint::construct_congruence_endpoint(gpoint* p, gpoint* q, gpoint* centre, gdistance* e,
                                                             gcongruence* congruence)
    : m_p(p), m_q(q), m_centre(centre), m_edge(e), m_congruence(congruence) {}

bool construct_congruence_endpoint::inputs_exist() { return has_value(m_p) && has_value(m_q) && has_value(m_centre); }

// Withdraws both results by clearing single state bits: the value bit on the edge and the exists
// bit on the congruence. The base call comes last, as in the other steps.
void construct_congruence_endpoint::make_outputs_non_existant() {
    m_edge->set_state_bit(gobject::kBitValueExists, false);
    m_congruence->set_state_bit(gobject::kBitExists, false);
    construction::make_outputs_non_existant();
}

void construct_congruence_endpoint::do_construction() {
    // The known pair sets the length: with p at (0,0) and q at (3,4) the edge receives 5, to be
    // measured from the centre.
    m_edge->set_scalar(distance(m_p->as_point(), m_q->as_point()));
    As<gcongruence>(m_congruence.get())->take_position_of(m_centre.get());
    record_output_exists(true);
}

construct_congruence_midpoint::construct_congruence_midpoint(gpoint* a, gpoint* b, gbasic_geomobj* congruence)
    : m_a(a), m_b(b), m_congruence(congruence) {}

bool construct_congruence_midpoint::inputs_exist() { return has_value(m_a) && has_value(m_b); }

void construct_congruence_midpoint::make_outputs_non_existant() {
    m_congruence->set_exists_bits(false);
    construction::make_outputs_non_existant();
}

void construct_congruence_midpoint::do_construction() {
    auto* g = As<gcongruence>(m_congruence.get());
    // The congruence's present line is passed in as the third argument, so it has to be read
    // before take_line replaces it. For a at (0,0) and b at (4,0) the result is the line x = 2.
    g->take_line(perpendicular_bisector(m_a->as_point(), m_b->as_point(), g->as_line()));
    // The line is worked out from two points and is no existing object's own line, so no defining
    // object may remain from an earlier run.
    g->set_defining_object(nullptr);
    record_output_exists(true);
}

// ---- segment classes ---------------------------------------------------------------------------------------

construct_congruence_segment::construct_congruence_segment(gcongruenceN* cls, gcongruencesegment* member, gpoint* known,
                                                           gdistance* e)
    : m_class(cls), m_known(known), m_member(member), m_edge(e) {}

bool construct_congruence_segment::inputs_exist() { return has_value(m_class); }

void construct_congruence_segment::make_outputs_non_existant() {
    clear_member(m_edge, m_member);
    construction::make_outputs_non_existant();
}

void construct_congruence_segment::do_construction() {
    auto* cls = As<gcongruenceN>(m_class.get());
    // The common length is computed on demand: after a measuring step has stored it this test is
    // skipped over, and after a bisector step it is recomputed here, before the read below.
    if (!cls->known()) cls->compute_distance();
    m_edge->set_scalar(cls->common_length());
    // The edge now holds the length and the member takes the place of the known point, so the edge
    // reads as a distance from that point.
    As<gcongruence>(m_member.get())->take_position_of(m_known.get());
    record_output_exists(true);
}

construct_congruence_segment_bisector::construct_congruence_segment_bisector(gcongruenceN* cls, gpoint* bisection,
                                                                             gpoint* known, gdistance* e,
                                                                             gcongruencesegment* member)
    : m_class(cls), m_bisection(bisection), m_known(known), m_member(member), m_edge(e) {}

// Only the two points are tested, since the class's length is not read by this step, merely marked
// as out of date.
bool construct_congruence_segment_bisector::inputs_exist() { return has_value(m_bisection) && has_value(m_known); }

void construct_congruence_segment_bisector::make_outputs_non_existant() {
    clear_member(m_edge, m_member);
    construction::make_outputs_non_existant();
}

void construct_congruence_segment_bisector::do_construction() {
    // Equal distances from two points mean lying on their perpendicular bisector, so the member
    // becomes that line and the edge a distance of 0 from it. No common length is needed for this.
    m_edge->set_scalar(SCReal(0));
    auto* member = As<gcongruence>(m_member.get());
    member->take_line(perpendicular_bisector(m_bisection->as_point(), m_known->as_point(), member->as_line()));
    member->set_defining_object(nullptr);
    // The shared point moved: the next step of the class recomputes the common length.
    As<gcongruenceN>(m_class.get())->set_known(false);
    // Output existed and output exists both become true.
    record_output_exists(true);
    record_output_exists(true);
}

construct_congruenceN_seg::construct_congruenceN_seg(gcongruencesegment* member, gcongruenceN* cls)
    : m_member(member), m_class(cls) {}

bool construct_congruenceN_seg::inputs_exist() { return has_value(m_member); }

void construct_congruenceN_seg::make_outputs_non_existant() {
    m_class->set_exists_bits(false);
    construction::make_outputs_non_existant();
}

// Measures the member's segment from its two end points and publishes the length to the class.
// Ends at (1,1) and (1,6) give a common length of 5, which later seating steps take without
// calling compute_distance.
void construct_congruenceN_seg::do_construction() {
    gsegment* segment = As<gcongruencesegment>(m_member.get())->segment();
    auto* cls = As<gcongruenceN>(m_class.get());
    cls->set_common_length(distance(segment->point1()->as_point(), segment->point2()->as_point()));
    cls->set_known(true);
    record_output_exists(true);
}

// ---- angle classes -----------------------------------------------------------------------------------------

construct_congruence_angle::construct_congruence_angle(ganglecongruenceN* cls, gcongruenceangle* member, gline* known,
                                                       gangle* e)
    : m_class(cls), m_known(known), m_member(member), m_edge(e) {}

bool construct_congruence_angle::inputs_exist() { return has_value(m_class); }

void construct_congruence_angle::make_outputs_non_existant() {
    clear_member(m_edge, m_member);
    construction::make_outputs_non_existant();
}

// The angle counterpart of seating a segment: the member takes over the known line, and the edge
// carries the class's common angle from it.
void construct_congruence_angle::do_construction() {
    auto* cls = As<ganglecongruenceN>(m_class.get());
    if (!cls->known()) cls->compute_angle();
    m_edge->set_scalar(cls->common_angle());
    auto* member = As<gcongruence>(m_member.get());
    member->take_line(m_known->as_line());
    // Unlike a bisector, this line belongs to an existing object, which is recorded as its source.
    member->set_defining_object(m_known.get());
    record_output_exists(true);
}

construct_congruence_angle_bisector::construct_congruence_angle_bisector(ganglecongruenceN* cls, gline* bisection,
                                                                         gline* known, gangle* e,
                                                                         gcongruenceangle* member)
    : m_class(cls), m_member(member), m_edge(e) {
    // Compares object identity, not geometry. If the bisection line is neither of the member's two
    // lines, the known line is taken as the member's own without a further test.
    bool bisection_is_own = bisection == member->line(0) || bisection == member->line(1);
    m_own = bisection_is_own ? bisection : known;
    m_other = bisection_is_own ? known : bisection;
    int s1 = 1, s2 = 1;
    // With no other congruence in the class the signs stay at 1 and 1 until the flag below is
    // considered.
    if (gcongruenceangle* other = cls->get_other_congruence(member)) {
        member->get_bisector_signs(other, s1, s2);
        // Orient the bisector like the shared line.
        if (gline* shared = member->shared_line(other)) {
            // A trial bisector, used only to compare directions. It reads the lines as they stand
            // when the step is built; later runs reuse the resulting signs and do not choose
            // again.
            s_line b = angle_bisector(m_own->as_line(), s1, m_other->as_line(), s2);
            // A negative dot product means the normals point into opposite half planes. With
            // normals (-0.8,0.6) and (1,0) it is -0.8, so signs 1 and -1 become -1 and 1: flipping
            // both keeps their product.
            if (b.normal * shared->as_line().normal < SCReal(0)) {
                s1 = -s1;
                s2 = -s2;
            }
        }
    }
    // Applied after the orientation above, so a second flip cancels the first: 1, 1 turned to -1,
    // -1 comes back to 1, 1.
    if (e->flags() & gangle::kSameDirection) {
        s1 = -s1;
        s2 = -s2;
    }
    m_first_sign = s1;
    m_second_sign = s2;
}

bool construct_congruence_angle_bisector::inputs_exist() { return has_value(m_own) && has_value(m_other); }

void construct_congruence_angle_bisector::make_outputs_non_existant() {
    clear_member(m_edge, m_member);
    construction::make_outputs_non_existant();
}

void construct_congruence_angle_bisector::do_construction() {
    m_edge->set_scalar(SCReal(0));
    auto* member = As<gcongruence>(m_member.get());
    // Argument order matters: the first sign belongs to the member's own line and the second to
    // the other, as paired in the constructor.
    member->take_line(angle_bisector(m_own->as_line(), m_first_sign, m_other->as_line(), m_second_sign));
    member->set_defining_object(nullptr);
    // Lowers the flag so that the next seating step of the class calls compute_angle before using
    // the common angle.
    As<ganglecongruenceN>(m_class.get())->set_known(false);
    // Output existed and output exists both become true.
    record_output_exists(true);
    record_output_exists(true);
}

construct_anglecongruenceN_angle::construct_anglecongruenceN_angle(gcongruenceangle* member, ganglecongruenceN* cls)
    : m_member(member), m_class(cls) {}

bool construct_anglecongruenceN_angle::inputs_exist() { return has_value(m_member); }

void construct_anglecongruenceN_angle::make_outputs_non_existant() {
    m_class->set_exists_bits(false);
    construction::make_outputs_non_existant();
}

void construct_anglecongruenceN_angle::do_construction() {
    auto* cls = As<ganglecongruenceN>(m_class.get());
    // The angle comes from the member itself, and raising the flag afterwards lets seating steps
    // use it as it is.
    cls->set_common_angle(As<gcongruenceangle>(m_member.get())->measure_angle());
    cls->set_known(true);
    record_output_exists(true);
}

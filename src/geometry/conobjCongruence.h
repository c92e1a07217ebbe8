/*
 * Declares construction steps that share one base, which runs the work during preparation. Steps
 * on a class pass values to each other through the class object: two of them output the class
 * itself, the others output an edge and use the class as a source or mark its value stale. The
 * pair steps work without a class object.
 */
#pragma once

// The steps of the congruence vertices. Each either seats a congruence (writes
// a length, an angle or 0 into one of its edges and gives the congruence
// vertex the point or line that edge is measured from) or computes a class's
// common value from one member. All compute their result while preparing.

#include "geometry/conobj.h"

// Forward declarations suffice because the signatures use these types only through pointers; the
// full definitions are needed where the handles are filled and cast.
class gcongruence;
class gcongruenceN;
class ganglecongruenceN;
class gcongruencesegment;
class gcongruenceangle;
class gdistance;
class gangle;
class gline;

// Computes in prepare_construction as well, so neighbours see the values.
class congruence_construction : public construction {
public:
    // The work is done here and again if do_construction is called afterwards, so a derived
    // do_construction must give the same result when repeated on unchanged inputs.
    void prepare_construction() override {
        do_construction();
        // Set after the work, so these steps report no sign change whatever do_construction did.
        set_sign_changed(false);
    }
};

// Seats a pair congruence using a known pair of points: their distance goes into the edge that is
// measured from the centre.
class construct_congruence_endpoint : public congruence_construction {
public:
    construct_congruence_endpoint(gpoint* p, gpoint* q, gpoint* centre, gdistance* e, gcongruence* congruence);
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    // The edge is named as the output although the congruence vertex is written too, so both have
    // to be kept in step.
    SCGObject output() override { return m_edge; }

protected:
    SCGObject m_p, m_q, m_centre, m_edge, m_congruence;
};

// Places the congruence on the perpendicular bisector of two known points. It writes no edge, so
// the congruence itself is the output.
class construct_congruence_midpoint : public congruence_construction {
public:
    construct_congruence_midpoint(gpoint* a, gpoint* b, gbasic_geomobj* congruence);
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    SCGObject output() override { return m_congruence; }

protected:
    SCGObject m_a, m_b, m_congruence;
};

// Seats one member of a segment class from the common length, asking the class to compute it if it
// is not yet known.
class construct_congruence_segment : public congruence_construction {
public:
    construct_congruence_segment(gcongruenceN* cls, gcongruencesegment* member, gpoint* known, gdistance* e);
    // The class steps answer true here, while the two pair steps above keep the inherited answer.
    bool seek_early_resolution() override { return true; }
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    SCGObject output() override { return m_edge; }

protected:
    SCGObject m_class, m_known, m_member, m_edge;
};

// Seats a member whose two segments share the unknown point: that point lies on the bisector, so
// the edge gets 0 instead of the common length.
class construct_congruence_segment_bisector : public congruence_construction {
public:
    construct_congruence_segment_bisector(gcongruenceN* cls, gpoint* bisection, gpoint* known, gdistance* e,
                                          gcongruencesegment* member);
    bool seek_early_resolution() override { return true; }
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    SCGObject output() override { return m_edge; }

protected:
    SCGObject m_class, m_bisection, m_known, m_member, m_edge;
};

// Runs the other way from seating: one measured member supplies the common length to the class.
class construct_congruenceN_seg : public congruence_construction {
public:
    construct_congruenceN_seg(gcongruencesegment* member, gcongruenceN* cls);
    bool seek_early_resolution() override { return true; }
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    SCGObject output() override { return m_class; }

protected:
    SCGObject m_member, m_class;
};

// Seats a member of an angle class by giving it the known line and writing the common angle into
// its edge.
class construct_congruence_angle : public congruence_construction {
public:
    construct_congruence_angle(ganglecongruenceN* cls, gcongruenceangle* member, gline* known, gangle* e);
    bool seek_early_resolution() override { return true; }
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    SCGObject output() override { return m_edge; }

protected:
    SCGObject m_class, m_known, m_member, m_edge;
};

// Seats a member on an angle bisector. Two lines have two bisectors, and the pair of signs selects
// one and its direction.
class construct_congruence_angle_bisector : public congruence_construction {
public:
    // Orders the lines and chooses the signs once.
    construct_congruence_angle_bisector(ganglecongruenceN* cls, gline* bisection, gline* known, gangle* e,
                                        gcongruenceangle* member);
    bool seek_early_resolution() override { return true; }
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    SCGObject output() override { return m_edge; }

    int first_sign() const { return m_first_sign; }
    int second_sign() const { return m_second_sign; }
    // The line found to be one of the member's two, or the known line when the bisection line is
    // not among them.
    gobject* own_line() const { return m_own.get(); }

protected:
    // m_own and m_other are assigned in the constructor body, once it is settled which line is the
    // member's.
    SCGObject m_class, m_own, m_other, m_member, m_edge;
    // Multipliers for the own and the other line, in that order; no method here changes them after
    // construction.
    std::int32_t m_first_sign = 1;
    std::int32_t m_second_sign = 1;
};

// Supplies the common angle to the class from one member that already has a value.
class construct_anglecongruenceN_angle : public congruence_construction {
public:
    construct_anglecongruenceN_angle(gcongruenceangle* member, ganglecongruenceN* cls);
    bool seek_early_resolution() override { return true; }
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    SCGObject output() override { return m_class; }

protected:
    SCGObject m_member, m_class;
};

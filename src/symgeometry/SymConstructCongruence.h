#pragma once

// Steps that seat a congruence vertex or a member of a congruence class and
// carry the exact common length or angle into the member's edge, or compute a
// class's exact common value from one member. Each prepares by running its
// numeric twin, so neighbours see the numeric values before the plan runs.

#include "geometry/conobjCongruence.h"
#include "symgeometry/SymConstruction.h"

// The prepare_construction of every step here: the model's hook, then the
// numeric twin's own computation (never the symbolic one).
#define LUMBRA_SYM_CONGRUENCE_PREPARE(Base) \
    void prepare_construction() override {  \
        PrepareModel();                     \
        Base::do_construction();            \
        set_sign_changed(false);            \
    }

class SymCongruenceStep : public SymConstruction {
public:
    using SymConstruction::SymConstruction;

protected:
    void PrepareModel();
};

// The vertex at C; the edge takes the named distance of A and B.
class SymConstructCongruenceEndpoint : public construct_congruence_endpoint, public SymCongruenceStep {
public:
    SymConstructCongruenceEndpoint(SymGeometryConstructor* constructor, gpoint* a, gpoint* b, gpoint* c, gdistance* e,
                                   gcongruence* congruence);
    void do_construction() override;
    LUMBRA_SYM_CONGRUENCE_PREPARE(construct_congruence_endpoint)
    LUMBRA_SYM_POST_CONSTRUCTION
};

// The vertex on the perpendicular bisector of the two points.
class SymConstructCongruenceMidpoint : public construct_congruence_midpoint, public SymCongruenceStep {
public:
    SymConstructCongruenceMidpoint(SymGeometryConstructor* constructor, gpoint* a, gpoint* b,
                                   gbasic_geomobj* congruence);
    void do_construction() override;
    LUMBRA_SYM_CONGRUENCE_PREPARE(construct_congruence_midpoint)
    LUMBRA_SYM_POST_CONSTRUCTION
};

class SymConstructCongruenceSegment : public construct_congruence_segment, public SymCongruenceStep {
public:
    SymConstructCongruenceSegment(SymGeometryConstructor* constructor, gcongruenceN* cls, gcongruencesegment* member,
                                  gpoint* known, gdistance* e);
    void do_construction() override;
    LUMBRA_SYM_CONGRUENCE_PREPARE(construct_congruence_segment)
    LUMBRA_SYM_POST_CONSTRUCTION
};

class SymConstructCongruenceSegmentBisector : public construct_congruence_segment_bisector, public SymCongruenceStep {
public:
    SymConstructCongruenceSegmentBisector(SymGeometryConstructor* constructor, gcongruenceN* cls, gpoint* bisection,
                                          gpoint* known, gdistance* e, gcongruencesegment* member);
    void do_construction() override;
    LUMBRA_SYM_CONGRUENCE_PREPARE(construct_congruence_segment_bisector)
    LUMBRA_SYM_POST_CONSTRUCTION
};

class SymConstructCongruenceNSeg : public construct_congruenceN_seg, public SymCongruenceStep {
public:
    SymConstructCongruenceNSeg(SymGeometryConstructor* constructor, gcongruencesegment* member, gcongruenceN* cls);
    void do_construction() override;
    LUMBRA_SYM_CONGRUENCE_PREPARE(construct_congruenceN_seg)
    LUMBRA_SYM_POST_CONSTRUCTION
};

class SymConstructCongruenceAngle : public construct_congruence_angle, public SymCongruenceStep {
public:
    SymConstructCongruenceAngle(SymGeometryConstructor* constructor, ganglecongruenceN* cls, gcongruenceangle* member,
                                gline* known, gangle* e);
    void do_construction() override;
    LUMBRA_SYM_CONGRUENCE_PREPARE(construct_congruence_angle)
    LUMBRA_SYM_POST_CONSTRUCTION
};

class SymConstructCongruenceAngleBisector : public construct_congruence_angle_bisector, public SymCongruenceStep {
public:
    SymConstructCongruenceAngleBisector(SymGeometryConstructor* constructor, ganglecongruenceN* cls, gline* bisection,
                                        gline* known, gangle* e, gcongruenceangle* member);
    void do_construction() override;
    LUMBRA_SYM_CONGRUENCE_PREPARE(construct_congruence_angle_bisector)
    LUMBRA_SYM_POST_CONSTRUCTION
};

class SymConstructAngleCongruenceNAngle : public construct_anglecongruenceN_angle, public SymCongruenceStep {
public:
    SymConstructAngleCongruenceNAngle(SymGeometryConstructor* constructor, gcongruenceangle* member,
                                      ganglecongruenceN* cls);
    void do_construction() override;
    LUMBRA_SYM_CONGRUENCE_PREPARE(construct_anglecongruenceN_angle)
    LUMBRA_SYM_POST_CONSTRUCTION
};

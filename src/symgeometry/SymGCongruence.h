#pragma once

// Congruence vertices with an exact auxiliary object: each numeric congruence
// vertex joined with a symbolic value part, which the construction completing
// the congruence makes a point or a line. The classes of congruent members
// also hold their exact common length or angle.

#include "geometry/gcongruence.h"
#include "symgeometry/SymBasicGeomObj.h"

// Kind 0 until a construction writes a point or a line: readers find nothing.
class SymGCongruence : public SymBasicGeomObj {
public:
    explicit SymGCongruence(SymGeometryConstructor* constructor) : SymBasicGeomObj(constructor, 0) {}
};

class SymGCongruence3 : public gcongruence3, public SymGCongruence {
public:
    SymGCongruence3(SymGeometryConstructor* constructor, gsegment* first, gsegment* second, gpoint* shared);

    // The incidence of the shared point, then the distances of the far ends.
    void on_added_to_constraint_engine(constraint_engine* engine) override;
    SCGObject create_same_type(gsegment* first, gsegment* second, gpoint* shared) override;
    construction* create_construction() override;
};

class SymGCongruence4 : public gcongruence4, public SymGCongruence {
public:
    SymGCongruence4(SymGeometryConstructor* constructor, gsegment* first, gsegment* second);

    // Distances of l0's ends, then of l1's.
    void on_added_to_constraint_engine(constraint_engine* engine) override;
    SCGObject create_same_type(gsegment* first, gsegment* second) override;
    construction* create_construction() override;
};

class SymGCongruenceN : public gcongruenceN, public SymGCongruence {
public:
    SymGCongruenceN(SymGeometryConstructor* constructor, int number);

    // The exact distance of p and q becomes the common length.
    void compute_distance(gpoint* p, gpoint* q) override;
    using gcongruenceN::compute_distance;
    SCGObject create_same_type() override;
    construction* create_construction() override;

    SymScalar m_length = SymScalar(0);
};

class SymGCongruenceSegment : public gcongruencesegment, public SymGCongruence {
public:
    SymGCongruenceSegment(SymGeometryConstructor* constructor, gsegment* segment);

    SCGObject create_same_type(gsegment* segment) override;
    construction* create_construction(gobject* cls, gobject* p, gobject* q, edge* e) override;
    using gcongruencesegment::create_construction;
};

class SymGCongruenceAngle;

class SymGAngleCongruenceN : public ganglecongruenceN, public SymGCongruence {
public:
    SymGAngleCongruenceN(SymGeometryConstructor* constructor, int number);

    // The member's exact angle becomes the common angle.
    void compute_angle(gcongruenceangle* member) override;
    using ganglecongruenceN::compute_angle;
    SCGObject create_same_type() override;
    construction* create_construction() override;

    SymScalar m_angle = SymScalar(0);
};

class SymGCongruenceAngle : public gcongruenceangle, public SymGCongruence {
public:
    SymGCongruenceAngle(SymGeometryConstructor* constructor, gline* first, gline* second, int first_sign,
                        int second_sign);

    SCGObject create_same_type(gline* first, gline* second, int first_sign, int second_sign) override;
    construction* create_construction(gobject* cls, gobject* p, gobject* q, edge* e) override;
    using gcongruenceangle::create_construction;

    // The exact angle of the member in [0, 2pi], whose cached value is the
    // numeric measure_angle.
    SymScalar MeasureAngle();
    // a, the angle from line0's normal to line1's normal, oriented by the two
    // flags of gangle::compute_flags, then brought into [0, 2pi] by whole
    // turns in one step; a value that is not finite comes back at once.
    static SymScalar OrientAngle(SymScalar a, bool same, bool turn);
};

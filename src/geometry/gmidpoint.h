#pragma once

// Relation vertices: a small vertex joined to its three objects by dependency
// edges, matched when one of those edges has been eliminated, whose step then
// computes that object from the other two. Midpoints and proportional points.

#include "geometry/conobj.h"
#include "geometry/vertex.h"

class gdependency;

class gmidpoint : public vertex {
public:
    // M is the midpoint of A and B.
    gmidpoint(gpoint* a, gpoint* b, gpoint* m);
    int type() const override { return kTypeMidpoint; }
    int ce_basic_type() const override { return kCeRelation; }
    bool perhaps_mark_for_deletion() override;
    void perhaps_select() override;
    void clean_for_deletion() override;
    void on_mark_constraints_for_deletion() override { set_state_bit(kBitMarkedForDeletion, true); }
    gobject* copy_to_list(gob_list* list) override;
    void on_added_to_constraint_engine(constraint_engine* engine) override;
    bool match_construction(construction*& step, bool make) override;

    // The caller owns the step.
    construction* create_construction();

    gpoint* first_point() const;
    gpoint* second_point() const;
    gpoint* midpoint() const;
    edge* first_dependency() const;
    edge* second_dependency() const;
    edge* midpoint_dependency() const;
    // When p or q is the midpoint, a line incident to both ends (the three
    // points are collinear); otherwise null.
    gobject* shares_line(gpoint* p, gpoint* q) const;

protected:
    virtual SCGObject create_copy(gpoint* a, gpoint* b, gpoint* m);

protected:
    SCGObject m_first;
    SCGObject m_second;
    SCGObject m_midpoint;
    SCGObject m_first_dependency;
    SCGObject m_second_dependency;
    SCGObject m_midpoint_dependency;
};

// P = (1 - t) A + t B, P held in the midpoint field.
class gproportionalpoint : public gmidpoint {
public:
    using gmidpoint::gmidpoint;
    int type() const override { return kTypeProportionalPoint; }
    bool match_construction(construction*& step, bool make) override;

    construction* create_construction();
    // Whether the incidence of one of the three points is implied by those of the other two.
    bool accept_incidence(gincidence* e);
    SCReal proportion() const { return m_proportion; }
    void set_proportion(SCReal t) { m_proportion = t; }

protected:
    SCGObject create_copy(gpoint* a, gpoint* b, gpoint* m) override;

protected:
    SCReal m_proportion = SCReal(0);
};

// Mode nonzero: the midpoint of the inputs; 0: the far end 2 first - second.
class construct_mid_point : public construction {
public:
    construct_mid_point(gpoint* first, gpoint* second, gbasic_geomobj* output, int mode);
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    void set_output_dof() override;
    SCGObject output() override { return m_output; }

    int mode() const { return m_mode; }

protected:
    void store_point(s_point p);

    SCGObject m_first;
    SCGObject m_second;
    SCGObject m_output;
    std::int32_t m_mode;
};

// Role 2: P from A and B; 1: B from P and A; 0: A from P and B.
class construct_proportional_point : public construct_mid_point {
public:
    construct_proportional_point(gpoint* first, gpoint* second, gbasic_geomobj* output, gproportionalpoint* vertex,
                                 int role);
    void do_construction() override;

    int role() const { return m_role; }

protected:
    SCGObject m_vertex;
    std::int32_t m_role;
};

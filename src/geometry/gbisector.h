#pragma once

// Bisector relation vertices: the perpendicular bisector of two points and the
// bisector of two oriented lines, each joined to its two inputs and its line
// by dependency edges (the pattern of the midpoint vertex).

#include "geometry/conobj.h"
#include "geometry/conobjTransform.h"
#include "geometry/vertex.h"

class gperpendicular_bisector : public vertex {
public:
    // line may be null: it is made when the vertex joins an engine.
    gperpendicular_bisector(gpoint* p1, gpoint* p2, gline* line);
    int type() const override { return kTypePerpendicularBisector; }
    int ce_basic_type() const override { return kCeRelation; }
    bool perhaps_mark_for_deletion() override;
    void perhaps_select() override;
    void clean_for_deletion() override;
    void on_mark_constraints_for_deletion() override { set_state_bit(kBitMarkedForDeletion, true); }
    gobject* copy_to_list(gob_list* list) override;
    void on_added_to_constraint_engine(constraint_engine* engine) override;
    bool match_construction(construction*& step, bool make) override;

    // The step for the object whose dependency edge was eliminated.
    construction* create_construction();
    gpoint* first_point() const;
    gpoint* second_point() const;
    gline* bisector() const;

protected:
    SCGObject m_first;
    SCGObject m_second;
    SCGObject m_bisector;
    SCGObject m_first_dependency;
    SCGObject m_second_dependency;
    SCGObject m_bisector_dependency;
};

class gangle_bisector : public vertex {
public:
    // The signs as given; external says which bisector they were meant to select.
    gangle_bisector(gline* l1, gline* l2, gline* bisector, int first_sign, int second_sign, bool external);
    // Signs from the current geometry, the second times a: 1 the external bisector, -1 the internal one.
    gangle_bisector(gline* l1, gline* l2, int a);
    int type() const override { return kTypeAngleBisector; }
    int ce_basic_type() const override { return kCeRelation; }
    bool perhaps_mark_for_deletion() override;
    void perhaps_select() override;
    void clean_for_deletion() override;
    void on_mark_constraints_for_deletion() override { set_state_bit(kBitMarkedForDeletion, true); }
    gobject* copy_to_list(gob_list* list) override;
    void on_added_to_constraint_engine(constraint_engine* engine) override;
    bool match_construction(construction*& step, bool make) override;

    construction* create_construction();
    // The signs that select the external bisector for the current positions.
    void get_signs(int& first_sign, int& second_sign) const;
    void set_signs();
    // Recorded when the bisector is made and copied with it; never recomputed.
    bool is_external() const { return m_external; }
    // The far end of L1's first incidence whose far end is also incident to L2.
    gobject* common_point();
    gline* first_line() const;
    gline* second_line() const;
    gline* bisector() const;
    int first_sign() const { return m_first_sign; }
    int second_sign() const { return m_second_sign; }
    // The lines' other bisector, perpendicular to this one through their crossing: either
    // halves an angle between two lines, and the sketch chose.
    void take_other_bisector() { m_second_sign = -m_second_sign; }
    void set_signs(int first_sign, int second_sign) {
        m_first_sign = first_sign;
        m_second_sign = second_sign;
    }

protected:
    SCGObject m_first;
    SCGObject m_second;
    SCGObject m_bisector;
    SCGObject m_first_dependency;
    SCGObject m_second_dependency;
    SCGObject m_bisector_dependency;
    std::int32_t m_first_sign = 1;
    std::int32_t m_second_sign = 1;
    bool m_external = true;
};

class construct_perpendicular_bisector : public construction {
public:
    construct_perpendicular_bisector(gpoint* p1, gpoint* p2, gbasic_geomobj* output);
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    void set_output_dof() override;
    void prepare_construction() override {}
    SCGObject output() override { return m_output; }

protected:
    SCGObject m_first;
    SCGObject m_second;
    SCGObject m_output;
};

class construct_angle_bisector_mid_line : public construction {
public:
    construct_angle_bisector_mid_line(gline* l1, gline* l2, int first_sign, int second_sign, gbasic_geomobj* output);
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    // Parallel lines leave the output non-existent, unless they are the arms of an angle.
    void do_construction() override;
    void set_output_dof() override;
    SCGObject output() override { return m_output; }

    int orientation() const { return m_orientation; }
    // The lines are the arms of an angle at their segments' shared end, and the output is the
    // angle's external or internal bisector wherever the far ends lie.
    void bisect_arms(bool external) { m_arms = external ? 1 : -1; }
    // Lines that are no arms of an angle are bisected by the relation's signs as they stand at
    // each run, so that its other bisector, once taken, is the one placed.
    void follow_signs_of(gangle_bisector* relation) { m_relation = SCGObject(relation); }
    // The output is one of the two bisectors of lines, the relation's signs choosing it.
    bool bisects_by_signs() const;
    SCGObject const& relation() const { return m_relation; }
    // Arms along one line: the bisector made last is that line, or its perpendicular at the vertex.
    bool along_arms() const { return m_along_arms; }
    bool across_arms() const { return m_across_arms; }

protected:
    // For arms of an angle, the signs that name the bisector asked for as the ends lie now, and
    // the vertex with that bisector's direction; false for other lines or ends on the vertex.
    bool read_arms(s_point& vertex, s_vector& direction);

    SCGObject m_first;
    SCGObject m_second;
    SCGObject m_output;
    std::int32_t m_first_sign;
    std::int32_t m_second_sign;
    std::int32_t m_orientation = 1;
    // 1 the external bisector of arms, -1 the internal one, 0 lines bisected by the signs alone.
    std::int32_t m_arms = 0;
    SCGObject m_relation;
    bool m_along_arms = false;
    bool m_across_arms = false;
};

// One bisected line as the mirror image of the other. Its orientation is the
// reflected normal times both signs, whatever the output's current normal: then
// the bisector computed back from the two lines is the same oriented line.
class construct_angle_bisector_reflection : public construct_reflection {
public:
    construct_angle_bisector_reflection(gline* source, gline* mirror, gline* output, int first_sign, int second_sign);
    void prepare_construction() override;

protected:
    std::int32_t m_fixed_orientation;
};

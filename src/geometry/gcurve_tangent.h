#pragma once

// The record that a point is the intersection of two objects, and the
// relation vertex of the tangent line of a curve at a point.

#include "geometry/conobj.h"
#include "geometry/vertex.h"

class gcurve;

// Kept in the symbolic model's own list; never part of a plan.
class gintersection : public vertex {
public:
    gintersection(gobject* first, gobject* second, gobject* point);
    int type() const override { return kTypeIntersection; }
    int ce_type() const override { return kCeIntersection; }
    int ce_basic_type() const override { return kCeIntersection; }
    bool perhaps_mark_for_deletion() override;
    void perhaps_select() override;
    void on_mark_constraints_for_deletion() override { set_state_bit(kBitMarkedForDeletion, true); }
    gobject* copy_to_list(gob_list* list) override;

    // The point when a and b are the two objects in either order; else null.
    gobject* intersects(gobject* a, gobject* b) const;
    // Every handle holding old_object takes new_object; true when one did.
    bool replace_object(gobject* old_object, gobject* new_object);

    gobject* first_object() const { return m_first.get(); }
    gobject* second_object() const { return m_second.get(); }
    gobject* point() const { return m_point.get(); }

protected:
    SCGObject m_first;
    SCGObject m_second;
    SCGObject m_point;
};

// Joined by dependency edges: curve -> this, point -> this, this -> tangent.
class gcurve_tangent : public vertex {
public:
    gcurve_tangent(gcurve* curve, gpoint* point, gbasic_geomobj* tangent);
    int type() const override { return kTypeCurveTangent; }
    int ce_basic_type() const override { return kCeRelation; }
    bool perhaps_mark_for_deletion() override;
    void perhaps_select() override;
    void clean_for_deletion() override;
    void on_mark_constraints_for_deletion() override { set_state_bit(kBitMarkedForDeletion, true); }
    gobject* copy_to_list(gob_list* list) override;
    void on_added_to_constraint_engine(constraint_engine* engine) override;
    bool match_construction(construction*& step, bool make) override;
    // The line passes through the point in the curve's direction there.
    bool is_numerically_satisfied(SCReal tolerance) override;
    virtual construction* create_construction();

    gobject* curve() const { return m_curve.get(); }
    gobject* point() const { return m_point.get(); }
    gobject* tangent() const { return m_tangent.get(); }

protected:
    SCGObject m_curve;
    SCGObject m_point;
    SCGObject m_tangent;
    SCGObject m_curve_dependency;
    SCGObject m_point_dependency;
    SCGObject m_tangent_dependency;
};

// The curve's tangent at the point (for a conic: at the point's projection).
class construct_curve_tangent : public construction {
public:
    construct_curve_tangent(gcurve* curve, gpoint* point, gbasic_geomobj* output);
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    void set_output_dof() override;
    SCGObject output() override { return m_output; }

protected:
    SCGObject m_curve;
    SCGObject m_point;
    SCGObject m_output;
};

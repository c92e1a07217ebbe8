#pragma once

// Congruence vertices: two segments of equal length, related through a vertex
// whose value is an auxiliary point or line.

#include "geometry/vertex.h"

class construction;
class edge;
class gangle;
class gdistance;
class gsegment;
class gcongruencesegment;
class gcongruenceangle;

class gcongruence : public gbasic_geomobj {
public:
    int type() const override { return kTypeCongruence; }
    bool exists() const override;
    int ce_basic_type() const override { return kCeCongruence; }
    bool perhaps_mark_for_deletion() override;
    void perhaps_select() override;
    gobject* defining_gpoint() override;

    virtual gobject* l0() const { return nullptr; }
    virtual gobject* l1() const { return nullptr; }
    virtual int congruence_class() const;
    virtual gobject* partner(gobject*) { return nullptr; }
    // Two congruent segments have one length; other pairs are not measured here.
    bool is_numerically_satisfied(SCReal tolerance) override;

    gobject* defining_object() const { return m_defining; }
    void set_defining_object(gobject* object) { m_defining = object; }
    // The value becomes the line, the previous value the current one.
    void take_line(s_line const& line);
    // The value becomes the position of the object, which then defines it.
    void take_position_of(gobject* object);
    // The kind of value the vertex's own step will give it where e is the edge left to a point
    // placed after it: the end a length is measured from, or the line of the points equally far
    // from two ends. A plan is made before any step has run, and the kind the value has then is
    // what the last run left, or none.
    virtual int kind_along(edge const* e) const;

private:
    // Not counted: the object whose position the value was copied from.
    gobject* m_defining = nullptr;
};

// Segments S-A and S-B sharing S.
class gcongruence3 : public gcongruence {
public:
    gcongruence3(gsegment* first, gsegment* second, gpoint* shared);
    int type() const override { return kTypeCongruence3; }
    int ce_type() const override { return kCeCongruence; }
    void clean_for_deletion() override;
    void on_mark_constraints_for_deletion() override;
    void on_added_to_constraint_engine(constraint_engine* engine) override;
    gobject* l0() const override { return m_first.get(); }
    gobject* l1() const override { return m_second.get(); }
    gobject* partner(gobject* object) override;
    void prepare_contents(gobject* e) override;
    gobject* copy_to_list(gob_list* list) override;
    bool match_construction(construction*& step, bool make) override;
    virtual SCGObject create_same_type(gsegment* first, gsegment* second, gpoint* shared);
    virtual construction* create_construction();
    int kind_along(edge const* e) const override;

    gpoint* shared() const { return m_shared; }
    gpoint* far1() const { return m_far1; }
    gpoint* far2() const { return m_far2; }

protected:
    SCGObject m_first;
    SCGObject m_second;
    gpoint* m_shared;
    gpoint* m_far1;
    gpoint* m_far2;
    SCGObject m_incidence;
    SCGObject m_distance1;
    SCGObject m_distance2;
};

// Segments A0-A1 and B0-B1 without a shared point.
class gcongruence4 : public gcongruence {
public:
    gcongruence4(gsegment* first, gsegment* second);
    int type() const override { return kTypeCongruence4; }
    int ce_type() const override { return kCeCongruence; }
    void clean_for_deletion() override;
    void on_mark_constraints_for_deletion() override;
    void on_added_to_constraint_engine(constraint_engine* engine) override;
    gobject* l0() const override { return m_first.get(); }
    gobject* l1() const override { return m_second.get(); }
    gobject* partner(gobject* object) override;
    void prepare_contents(gobject* e) override;
    gobject* copy_to_list(gob_list* list) override;
    bool match_construction(construction*& step, bool make) override;
    virtual SCGObject create_same_type(gsegment* first, gsegment* second);
    virtual construction* create_construction();
    int kind_along(edge const*) const override { return kTypePoint; }
    bool constrains_segment(gpoint* p, gpoint* q);
    // The end points A0, A1, B0, B1, each the end its edge joins.
    gpoint* end(int i) const;

protected:
    SCGObject m_first;
    SCGObject m_second;
    SCGObject m_distances[4];
};

// ---- congruence classes --------------------------------------------------------------------------------

// What the segment and angle classes share: the number, the known flag of the
// common value, the shared-object mode and the matching of the class vertex.
class gcongruence_class : public vertex {
public:
    explicit gcongruence_class(int number) : m_number(number) {}
    int ce_type() const override { return kCeCongruence; }
    void on_mark_constraints_for_deletion() override;
    gobject* copy_to_list(gob_list* list) override;
    bool match_construction(construction*& step, bool make) override;
    void on_eliminated_adjacent_edge(gobject* e, constraint_engine* engine, int build) override;
    void reset_for_constraint_solution() override;
    virtual SCGObject create_same_type() = 0;
    // The step for the one member left; null when its edge is not a dependency.
    virtual construction* create_construction() = 0;

    int class_number() const { return m_number; }
    bool known() const { return m_known; }
    void set_known(bool on) { m_known = on; }
    int mode() const { return m_mode; }
    int member_count();
    bool get_member(int index, SCGObject& out);

protected:
    // The far ends of the first count live edges, when the degree is 2 * count.
    bool pair_members(gobject** out, int count);

    std::int32_t m_mode = 0;

private:
    std::int32_t m_number;
    bool m_known = false;
};

class gcongruenceN : public gcongruence_class {
public:
    explicit gcongruenceN(int number) : gcongruence_class(number) {}
    int type() const override { return kTypeCongruenceN; }
    bool perhaps_modify_graph(constraint_engine* engine, int build) override;
    SCGObject create_same_type() override { return SCGObject(new gcongruenceN(class_number())); }
    construction* create_construction() override;

    // From the last member whose two end points were constructed in this run.
    void compute_distance();
    virtual void compute_distance(gpoint* p, gpoint* q);
    gpoint* get_bisection_point(gpoint* p, gcongruencesegment* member);
    bool constrains_segment(gpoint* p, gpoint* q);

    SCReal common_length() const { return m_length; }
    void set_common_length(SCReal length) { m_length = length; }
    gcongruencesegment* paired(int i) const { return m_paired[i]; }

private:
    gcongruencesegment* m_paired[3] = {nullptr, nullptr, nullptr};
    SCReal m_length = SCReal(0);
};

class ganglecongruenceN : public gcongruence_class {
public:
    explicit ganglecongruenceN(int number) : gcongruence_class(number) {}
    int type() const override { return kTypeAngleCongruenceN; }
    bool perhaps_modify_graph(constraint_engine* engine, int build) override;
    SCGObject create_same_type() override { return SCGObject(new ganglecongruenceN(class_number())); }
    construction* create_construction() override;

    void compute_angle();
    virtual void compute_angle(gcongruenceangle* member);
    gline* get_bisection_line(gline* line, gcongruenceangle* member);
    gcongruenceangle* get_other_congruence(gcongruenceangle* member);
    bool constrains_angle(gline* a, gline* b);

    SCReal common_angle() const { return m_angle; }
    void set_common_angle(SCReal angle) { m_angle = angle; }
    gcongruenceangle* paired(int i) const { return m_paired[i]; }

private:
    gcongruenceangle* m_paired[2] = {nullptr, nullptr};
    SCReal m_angle = SCReal(0);
};

// A member of a class over two objects (end points or lines), either of which
// may be the shared object placed on a bisector.
class gcongruence_member : public gcongruence {
public:
    void on_mark_constraints_for_deletion() override;
    bool match_construction(construction*& step, bool make) override;
    void reset_for_constraint_solution() override;

    virtual gobject* object(int i) const = 0;
    // The step placing p later from q through the member's edge e to p.
    virtual construction* create_construction(gobject* cls, gobject* p, gobject* q, edge* e) = 0;
    // From the dependency edge to the class.
    construction* create_construction(edge* dependency);
    construction* create_construction3();
    void represent_bisection_line(gobject* object);
    // Drops the member's edge to the object from the plan; the member then
    // no longer places one end alone.
    void eliminate_edge_to(gobject* object, constraint_engine* engine, int build);
    bool bisection_flag(gobject* object) const;
    bool one_end_placement_allowed() const { return m_one_end; }

private:
    bool m_flag[2] = {false, false};
    bool m_one_end = true;
};

class gcongruencesegment : public gcongruence_member {
public:
    explicit gcongruencesegment(gsegment* segment);
    int type() const override { return kTypeCongruenceSegment; }
    int ce_type() const override { return kCeCongruenceSegment; }
    void clean_for_deletion() override { m_segment.reset(); }
    void prepare_contents(gobject* e) override;
    gobject* copy_to_list(gob_list* list) override;
    gobject* l0() const override { return m_segment.get(); }
    gobject* l1() const override { return m_segment.get(); }
    gobject* object(int i) const override;
    construction* create_construction(gobject* cls, gobject* p, gobject* q, edge* e) override;
    using gcongruence_member::create_construction;
    virtual SCGObject create_same_type(gsegment* segment);

    gsegment* segment() const;
    void eliminate_distance_to(gpoint* p, constraint_engine* engine, int build) { eliminate_edge_to(p, engine, build); }
    bool constrains_segment(gpoint* p, gpoint* q);

private:
    SCGObject m_segment;
};

class gcongruenceangle : public gcongruence_member {
public:
    gcongruenceangle(gline* first, gline* second, int first_sign, int second_sign);
    int type() const override { return kTypeCongruenceAngle; }
    int ce_type() const override { return kCeCongruenceAngle; }
    void clean_for_deletion() override;
    void prepare_contents(gobject* e) override;
    gobject* copy_to_list(gob_list* list) override;
    gobject* l0() const override { return m_lines[0].get(); }
    gobject* l1() const override { return m_lines[1].get(); }
    gobject* object(int i) const override { return m_lines[i].get(); }
    construction* create_construction(gobject* cls, gobject* p, gobject* q, edge* e) override;
    using gcongruence_member::create_construction;
    virtual SCGObject create_same_type(gline* first, gline* second, int first_sign, int second_sign);

    gline* line(int i) const;
    int sign(int i) const { return m_signs[i]; }
    gline* shared_line(gcongruenceangle* other);
    // The angle an angle edge with the same lines and signs measures, in [0, 2pi].
    SCReal measure_angle();
    void get_bisector_signs(gcongruenceangle* other, int& s1, int& s2);
    static void get_bisector_signs(int a, int b, int c, int& s1, int& s2);
    void eliminate_angle_to(gline* line, constraint_engine* engine, int build) {
        eliminate_edge_to(line, engine, build);
    }
    bool constrains_angle(gline* a, gline* b);

private:
    SCGObject m_lines[2];
    std::int32_t m_signs[2];
};

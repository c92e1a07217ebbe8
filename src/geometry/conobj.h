#pragma once

// Construction steps: one step of a plan computes the value of its output
// object from its inputs and the values of the constraints joining them.

#include <vector>

#include "geometry/goblist.h"

class basic_geomobj;

class construction {
public:
    construction() = default;
    construction(construction const&) = delete;
    construction& operator=(construction const&) = delete;

    virtual bool seek_early_resolution() { return false; }
    virtual bool inputs_exist() { return true; }
    virtual void make_outputs_non_existant();
    virtual void do_construction() {}
    virtual void contributes_arbitrary_origin_direction(bool& origin, bool& direction);
    virtual void do_post_construction() {}
    virtual bool is_constructible() { return true; }
    // Whether is_constructible reads only inputs that stand where the plan keeps them, so that
    // the plan may judge the step before its output has a value.
    virtual bool judged_by_inputs() { return false; }
    // Whether the last run computed the output from the step's inputs alone: run again on the
    // same inputs and branch signs, the step gives the same output wherever the output stood.
    virtual bool output_follows_inputs() { return false; }
    virtual void set_output_dof() {}
    virtual int dof() { return 0; }
    // For a step whose output is a line or a circle, which of its numbers the step keeps from the
    // output as it stood, the rest following from its inputs: a line's turn (the direction of its
    // normal) and its offset along the normal, a circle's centre and its radius.
    static constexpr unsigned kKeepsTurn = 1, kKeepsOffset = 2, kKeepsCentre = 4, kKeepsRadius = 8;
    virtual unsigned kept_numbers() { return 0; }
    // Whether the last run could not keep those numbers as they stood, the inputs admitting none
    // such (a free radius too small for the loci to meet): the output then follows the inputs.
    virtual bool kept_numbers_changed() { return false; }
    virtual void prepare_construction() {}
    virtual SCGObject output() = 0;
    // The values other than its present one that the output could take under the same
    // constraints, where the inputs allow several (two loci meet twice, a tangency touches from
    // inside or outside, a point lies on either side of a line) and the program named none of
    // them: the sketch chose. Moved to one, the output makes the next run read that solution.
    // They are read from the figure as it stands, whichever figure the last run left.
    virtual std::vector<basic_geomobj> other_solutions();
    // For a step whose output is a line and which reads which of its solutions it takes from the
    // line as its own last run left it: the next run takes the solution of that line instead, as
    // if the output stood there. False when the step reads no such choice or cannot read it now.
    virtual bool read_branch_from_line(s_line const&) { return false; }
    virtual ~construction() = default;

    void perhaps_do_construction();

    bool sign_changed() const { return m_sign_changed; }
    void set_sign_changed(bool on) { m_sign_changed = on; }
    bool output_existed() const { return m_output_existed; }
    bool output_exists() const { return m_output_exists; }

protected:
    // For a step that placed its output: the previous run's answer moves back.
    void record_output_exists(bool exists) {
        m_output_existed = m_output_exists;
        m_output_exists = exists;
    }

private:
    bool m_sign_changed = false;
    bool m_output_existed = true;
    bool m_output_exists = true;
};

// An object with nothing left to satisfy keeps its position.
class null_construction : public construction {
public:
    explicit null_construction(gobject* output) : m_output(output) {}
    void set_output_dof() override;
    int dof() override { return 2; }
    unsigned kept_numbers() override;
    void prepare_construction() override;
    SCGObject output() override { return m_output; }

private:
    SCGObject m_output;
};

// Eliminated before ordinary vertices; its empty step lands at the end of the plan.
class early_resolution_null_construction : public null_construction {
public:
    using null_construction::null_construction;
    bool seek_early_resolution() override { return true; }
};

// A plan: the list owns its steps.
class construction_list {
public:
    construction_list() = default;
    construction_list(construction_list const&) = delete;
    construction_list& operator=(construction_list const&) = delete;
    ~construction_list();

    int count() const { return int(m_steps.size()); }
    construction* head();
    construction* next();
    void add_to_head(construction* step);
    void clear();
    void prepare_constructions();
    void do_constructions();
    void set_output_dof();
    bool have_sign_change();
    bool have_newly_existing_output();
    // The steps in plan order.
    std::vector<construction*> steps_in_order() const;
    std::size_t size() const { return m_steps.size(); }
    void contributes_arbitrary_origin_direction(bool& origin, bool& direction);

private:
    template <class F>
    void for_each(F f) const;

    // The steps from the last of the plan to the first, so that putting one at
    // the head appends it; held side by side, so that a run can read ahead.
    std::vector<construction*> m_steps;
    // Steps yielded by head and next so far.
    std::size_t m_cursor = 0;
};

class edge;
class gbasic_geomobj;

// ---- distance rules shared by the point, circle and line steps ----------------

// +1 inside (a centre inside the other circle, the negative side of a line), -1 outside.
int c_distance_sign(edge* e);
bool circles_are_exterior(s_circle c1, s_circle c2);
// 1 when the circle's own radius enters the distance the edge requires.
int constraint_is_exterior(gobject* e, gobject* circle);
// The factor (1, 0 or -1) with which the output's radius enters the required distance.
int radius_coefficient(edge* e, gobject* output, int sign, bool& inner_is_smaller);
bool is_point_line_incidence(edge* e);
// The centre distance (or signed line offset) the edge requires of an output of known radius.
SCReal c_distance_value(edge* e, int sign);
SCReal distance_c_c_value(edge* e, gobject* first, gobject* second, int sign);
SCReal distance_c_l_value(edge* e, gobject* circle, gobject* line, int sign);
// As above for a circle output whose radius is still to be found.
SCReal c_exterior_distance_value(edge* e, gobject* output, gobject* other, int sign);
SCReal adjust_for_exterior_distance(edge* e, gobject* other, SCReal radius, int sign);
SCReal exterior_distance_c_l_value(edge* e, gobject* output, gobject* other, int sign);
// Whether the object is a segment whose direction an angle edge or an angle bisector reads.
// Its ends then stay in their order along its line: were they put the other way round, the
// lines would meet the angle (or the bisector) while the points showed its supplement (or
// the other bisector).
bool direction_is_read(gobject const* object);
// Whether p, put as an end of the segment of an incidence, lies on the wrong side of the other
// end for the direction given to the segment, which runs from its first named end to its second;
// false for any other edge, a slope, or an other end not placed.
bool against_segment_direction(edge* e, gobject* end, s_point const& p);
// The angle that reads the direction of the segment of the incidence e, end being a named end of
// the segment, where the other end and the angle's other line are placed before end: asked while
// the plan is made, when what is not yet eliminated is placed first; null for none.
gobject* angle_read_before(edge* e, gobject* end);
// Whether p, put as that end, would show the angle's supplement: of the segment and the angle's
// other side, one would run along its line from the end it ran from when the angle was made and
// the other against it (the run swaps a segment's ends to follow its line: both swapped keep it).
bool turns_angle_round(edge* e, gobject* end, gobject* angle, s_point const& p);
// Whether p lies beyond an end of the segment of an incidence that keeps its point between the
// segment's ends (gincidence::between_ends); false for any other edge.
bool beyond_segment_ends(edge* e, s_point const& p);
// The place the incidence puts its point where it would fall beyond an end: its share of the way
// along the segment.
s_point segment_share_point(edge* e);

// ---- one-constraint point and circle steps ---------------------------------------

// On the locus at a signed distance from one other object, keeping its bearing.
class construct_c_d : public construction {
public:
    construct_c_d(gbasic_geomobj* output, edge* e);
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    void set_output_dof() override;
    int dof() override { return 1; }
    // About a point the centre keeps its direction from the point, along a line its foot on it.
    unsigned kept_numbers() override { return kKeepsCentre; }
    void prepare_construction() override;
    SCGObject output() override { return m_output; }

    void prepare_signs();
    bool significant_sign_change(int previous_sign, int unused);
    int edge_sign() const { return m_edge_sign; }
    // What the step reads besides its edge's other object: the angle that keeps the output on its
    // side of a segment, null for none.
    gobject* angle_read() const { return m_angle.get(); }
    // The object at the edge's other end, as the last preparation read it.
    gobject* other_object() const { return m_other.get(); }
    // The other side of a line, or the other contact with a circle, where the edge's sign
    // changes the distance it asks for.
    std::vector<basic_geomobj> other_solutions() override;

protected:
    gbasic_geomobj* out() const;

    std::int32_t m_edge_sign = -1;
    SCGObject m_edge;
    SCGObject m_other;
    SCGObject m_output;
    s_vector m_offset;
    // The angle placed before the output that reads the direction of the segment the edge puts
    // it on as an end (angle_read_before).
    SCGObject m_angle;
};

class construct_c_d_radius : public construct_c_d {
public:
    construct_c_d_radius(gbasic_geomobj* output, edge* distance, edge* radius);
    bool inputs_exist() override;
    void do_construction() override;
    void set_output_dof() override;

private:
    SCGObject m_radius_edge;
};

// Concentric with one object, at a signed distance from another; the radius is found.
class construct_c_concentric_d : public construction {
public:
    construct_c_concentric_d(gbasic_geomobj* output, edge* concentric, edge* distance);
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    void set_output_dof() override;
    void prepare_construction() override;
    SCGObject output() override { return m_output; }
    // Whether the last run put the circle about the other circle, not beside or inside it.
    bool about_other() const { return m_about_other; }
    // The other contacts with a circle about the same centre: beside it, inside it, about it.
    std::vector<basic_geomobj> other_solutions() override;

protected:
    std::int32_t m_edge_sign = -1;
    bool m_about_other = false;
    SCGObject m_concentric_edge;
    SCGObject m_distance_edge;
    SCGObject m_centre_object;
    SCGObject m_distance_object;
    SCGObject m_output;
};

// The centre from another object, the radius kept.
class construct_c_concentric : public construction {
public:
    construct_c_concentric(gbasic_geomobj* output, edge* concentric);
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    void set_output_dof() override;
    void prepare_construction() override;
    SCGObject output() override { return m_output; }

protected:
    gbasic_geomobj* out() const;

    SCGObject m_concentric_edge;
    SCGObject m_partner;
    SCGObject m_output;
};

class construct_c_concentric_radius : public construct_c_concentric {
public:
    construct_c_concentric_radius(gbasic_geomobj* output, edge* concentric, edge* radius);
    bool inputs_exist() override;
    void do_construction() override;
    void set_output_dof() override;

private:
    SCGObject m_radius_edge;
};

// The radius from the radius edge, the centre kept.
class construct_c_radius : public construction {
public:
    construct_c_radius(gbasic_geomobj* output, edge* radius);
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    void set_output_dof() override;
    int dof() override { return 2; }
    unsigned kept_numbers() override { return kKeepsCentre; }
    SCGObject output() override { return m_output; }

private:
    SCGObject m_radius_edge;
    SCGObject m_output;
};

// A point at one focus of a conic. The focus first follows the edge's index,
// then the side of the conic's centre on which the point stood when the step
// was made. Only symbolic subclasses supply the output.
class construct_c_conic_focus : public construction {
public:
    construct_c_conic_focus(gbasic_geomobj* output, edge* focus_edge);
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    void set_output_dof() override;
    void prepare_construction() override {}

    int focus_index() const { return m_focus_index; }
    s_vector reference_direction() const { return m_reference; }

protected:
    gobject* focus_output() const { return m_output.get(); }

private:
    void place(s_point focus);

    std::int32_t m_focus_index = 0;
    s_vector m_reference;
    SCGObject m_edge;
    SCGObject m_conic;
    SCGObject m_output;
};

// ---- two distance-type constraints: an intersection of two loci ---------------------------

class construct_c_d_d : public construction {
public:
    // third may be null; when its far end exists the output takes the other intersection.
    construct_c_d_d(gbasic_geomobj* output, edge* first, edge* second, edge* third);
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    bool is_constructible() override;
    void set_output_dof() override;
    void prepare_construction() override;
    bool output_follows_inputs() override;
    SCGObject output() override { return m_output; }
    virtual void compute_sign();

    void prepare_signs();
    // The signs and branch from where the output and its inputs stand, the inputs' contents as
    // prepared for the edges.
    void read_signs();
    int c_dc_dc_sign();
    int c_dc_dl_sign(gobject* circle_like, gobject* line_like);
    bool significant_sign_change(int first_sign, int second_sign, int branch_sign);
    // 0 when found.
    int find_constructed_point(s_point& p);
    // The same; reread is set when the point is not the one of the signs read from the
    // start, which are then to be read again from it.
    int find_constructed_point(s_point& p, bool& reread);
    bool have_other_point_on_circle(gobject* circle, gobject* other, gobject** found);
    int branch_sign() const { return m_branch_sign; }
    // Moves the output to the other intersection of its loci, so that the next run
    // reads the other branch; false when there is none or no other branch to read.
    virtual bool move_to_other_branch();
    // Every other reading of the two edges' signs and of the branch that places the output
    // elsewhere; none when a third edge names the intersection.
    std::vector<basic_geomobj> other_solutions() override;
    // How far apart the two loci lie, positive by the gap between them where they do not meet
    // and negative where they cross; scale is the size of the smaller locus. Not a number when
    // an input is missing or both loci are lines, which meet unless parallel.
    double loci_gap(double& scale);

protected:
    gbasic_geomobj* out() const;
    // The centre for the given edge signs and branch, with the status of find_constructed_point.
    int solve_point(int first_sign, int second_sign, int branch, s_point& p);
    // Whether a circle about p would lie on a circle it is to touch.
    bool lies_on_a_circle_it_touches(s_point const& p);
    // Whether p lies beyond an end of a segment an edge keeps the output between the ends of, or
    // against the direction given to a segment the output is an end of.
    bool off_its_segments(s_point const& p) const;
    // Whether p, put as the output, lies behind the other end of a segment given a direction
    // that an edge puts the output on as an end (against_segment_direction).
    bool against_direction(s_point const& p) const;
    // The object whose position decides the branch; the output unless a third edge says otherwise.
    gobject* m_sign_object = nullptr;
    // The signs and branch as read, for the inputs as they stand now: a line input that the
    // run turned round on its carrier (its orientation follows its segment's ends) leaves the
    // output where it was, so what was read against its former orientation is turned too.
    void signs_for_current_lines(int& first_sign, int& second_sign, int& branch) const;
    // The lines of the inputs as they were when the signs were read (a circle's is unused).
    s_line m_first_line_read;
    s_line m_second_line_read;
    // The angle placed before the output that reads the direction of a segment an edge puts it
    // on as an end: the end then lies where it keeps the angle, not its supplement.
    SCGObject m_first_angle;
    SCGObject m_second_angle;

    std::int32_t m_branch_sign = 1;
    // Whether a branch was read: where the output's place tells none, the first reading takes one.
    bool m_branch_read = false;
    std::int32_t m_first_sign = -1;
    std::int32_t m_second_sign = -1;
    SCGObject m_first_edge;
    SCGObject m_second_edge;
    SCGObject m_third_edge;
    SCGObject m_first_input;
    SCGObject m_second_input;
    SCGObject m_output;
};

class construct_c_d_d_radius : public construct_c_d_d {
public:
    construct_c_d_d_radius(gbasic_geomobj* output, edge* first, edge* second, edge* radius);
    bool inputs_exist() override;
    void do_construction() override;
    bool is_constructible() override;
    void set_output_dof() override;

private:
    SCGObject m_radius_edge;
};

// A circle whose radius is free: kept when the loci admit it, else changed until they touch.
class construct_c_d_d_free_radius : public construct_c_d_d {
public:
    construct_c_d_d_free_radius(gbasic_geomobj* output, edge* first, edge* second);
    void do_construction() override;
    bool is_constructible() override;
    void set_output_dof() override;
    int dof() override { return 1; }
    unsigned kept_numbers() override { return kKeepsRadius; }
    bool kept_numbers_changed() override { return m_radius_adjusted; }
    void prepare_construction() override;
    bool move_to_other_branch() override { return false; }
    // Every other reading of the edges' signs and of the branch, at the radius the circle has.
    std::vector<basic_geomobj> other_solutions() override;

    void adjust_radius_dc_dc(SCReal d, SCReal& d1, SCReal& d2, SCReal& r, int k1, int k2);
    void adjust_radius_dc_dl(SCReal d, SCReal& dp, SCReal& dl, SCReal& r, int kp, int kl);
    int find_constructed_point(s_point& p, SCReal& r);
    // As above; reread says the signs and branch read from the sketch gave no circle and others did.
    int find_constructed_point(s_point& p, SCReal& r, bool& reread);
    SCReal free_radius() const { return m_free_radius; }
    // Whether the last construction changed the radius: the loci then touch.
    bool radius_adjusted() const { return m_radius_adjusted; }
    // The next run takes the meeting of the given branch. Where the loci touch both meetings are
    // one place, which tells no branch: the branch read before is kept, and runs at a radius that
    // leaves the loci touching go on along that branch only, whatever the other offers.
    void take_branch_next_run(int branch) { m_next_branch = branch; }

private:
    // The centre and radius for the given edge signs and branch, with the status of find_constructed_point.
    int solve_free(int first_sign, int second_sign, int branch, s_point& p, SCReal& r);
    SCReal m_free_radius = SCReal(0);
    bool m_radius_adjusted = false;
    int m_next_branch = 0;
};

#pragma once

// Construction steps that place a conic: from foci and points on the curve
// (the current value supplies what the constraints leave free), from an
// equation edge; and the step that puts a point at a special point of a conic.

#include <initializer_list>

#include "geometry/conobj.h"

class gellipse;
class gellipse_equation;

// Common frame of the central-conic steps: input edges, the objects at their
// far ends, the output conic and, for some, a conic type.
class central_conic_construction : public construction {
public:
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    bool is_constructible() override;
    void set_output_dof() override;
    void prepare_construction() override;
    SCGObject output() override { return m_output; }

    // Computes the new conic into the argument; 0 on success.
    virtual int find_constructed_ellipse(s_ellipse& result) = 0;

protected:
    // has_type: the step takes a conic type and tests its edges' existence too.
    central_conic_construction(gellipse* conic, std::initializer_list<edge*> edges, bool has_type, conic_type t);

    gellipse* conic() const;
    s_ellipse const& current() const;
    s_point input_point(int i) const;
    int focus_index(int i) const;
    virtual int output_weight() const { return 0; }
    // The steps through points around a kept centre never fail.
    virtual bool always_constructible() const { return false; }

    SCGObject m_edges[5];
    SCGObject m_inputs[5];
    int m_count = 0;
    SCGObject m_output;
    bool m_has_type;
    // Whether result is of the kind the program names the conic (always for a step given a kind).
    bool of_its_kind(s_ellipse const& result) const;
    conic_type m_type;
};

class construct_central_conic_focus : public central_conic_construction {
public:
    construct_central_conic_focus(gellipse* conic, edge* e1, conic_type t);
    int find_constructed_ellipse(s_ellipse& result) override;
};

class construct_central_conic_focus_focus : public central_conic_construction {
public:
    construct_central_conic_focus_focus(gellipse* conic, edge* e1, edge* e2, conic_type t);
    int find_constructed_ellipse(s_ellipse& result) override;
};

class construct_central_conic_oncurve : public central_conic_construction {
public:
    construct_central_conic_oncurve(gellipse* conic, edge* e1, conic_type t);
    int find_constructed_ellipse(s_ellipse& result) override;
};

class construct_central_conic_oncurve2 : public central_conic_construction {
public:
    construct_central_conic_oncurve2(gellipse* conic, edge* e1, edge* e2);
    int find_constructed_ellipse(s_ellipse& result) override;

protected:
    int output_weight() const override { return 2; }
    bool always_constructible() const override { return true; }
};

class construct_central_conic_oncurve3 : public central_conic_construction {
public:
    construct_central_conic_oncurve3(gellipse* conic, edge* e1, edge* e2, edge* e3);
    int find_constructed_ellipse(s_ellipse& result) override;

protected:
    int output_weight() const override { return 2; }
    bool always_constructible() const override { return true; }
};

class construct_central_conic_oncurve4 : public central_conic_construction {
public:
    construct_central_conic_oncurve4(gellipse* conic, edge* e1, edge* e2, edge* e3, edge* e4);
    int find_constructed_ellipse(s_ellipse& result) override;

protected:
    int output_weight() const override { return 1; }
    bool always_constructible() const override { return true; }
};

class construct_central_conic_oncurve5 : public central_conic_construction {
public:
    construct_central_conic_oncurve5(gellipse* conic, edge* e1, edge* e2, edge* e3, edge* e4, edge* e5);
    int find_constructed_ellipse(s_ellipse& result) override;
    // Five points kept where they were sketched or given fix the conic: where it is not of the
    // kind the program names, the plan frees one of them instead.
    bool judged_by_inputs() override;

protected:
    bool always_constructible() const override;
};

// e1 a point on the curve, e2 a focus.
class construct_central_conic_oncurve_focus : public central_conic_construction {
public:
    construct_central_conic_oncurve_focus(gellipse* conic, edge* e1, edge* e2, conic_type t);
    int find_constructed_ellipse(s_ellipse& result) override;
};

// e1 a point on the curve, e2 and e3 the foci.
class construct_central_conic_oncurve_focus_focus : public central_conic_construction {
public:
    construct_central_conic_oncurve_focus_focus(gellipse* conic, edge* e1, edge* e2, edge* e3, conic_type t);
    int find_constructed_ellipse(s_ellipse& result) override;
};

// e1 a tangency edge to a line; both current foci (a parabola's focus and axis) stay.
class construct_central_conic_tangent : public central_conic_construction {
public:
    construct_central_conic_tangent(gellipse* conic, edge* e1, conic_type t);
    int find_constructed_ellipse(s_ellipse& result) override;
};

// e1 a tangency edge, e2 a focus edge; the other current focus stays.
class construct_central_conic_tangent_focus : public central_conic_construction {
public:
    construct_central_conic_tangent_focus(gellipse* conic, edge* e1, edge* e2, conic_type t);
    int find_constructed_ellipse(s_ellipse& result) override;
};

// e1 a tangency edge, e2 and e3 the foci in that order.
class construct_central_conic_tangent_focus_focus : public central_conic_construction {
public:
    construct_central_conic_tangent_focus_focus(gellipse* conic, edge* e1, edge* e2, edge* e3, conic_type t);
    int find_constructed_ellipse(s_ellipse& result) override;
};

// The conic of its equation edge, keeping the orientation of the previous run.
class construct_ellipse_equation : public construction {
public:
    construct_ellipse_equation(gellipse* conic, gellipse_equation* equation);
    void make_outputs_non_existant() override;
    void do_construction() override;
    void set_output_dof() override;
    SCGObject output() override { return m_conic; }

private:
    SCGObject m_equation;
    SCGObject m_conic;
};

// A point at the centre (which 0) or at an end of a semi-axis (1 the first,
// 2 the second; side -1 the opposite end) of a conic.
class construct_c_ellipse_special_point : public construction {
public:
    construct_c_ellipse_special_point(gbasic_geomobj* point, edge* e, bool centre);
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    void set_output_dof() override;
    void prepare_construction() override;
    SCGObject output() override { return m_point; }

    int which_point() const { return m_which; }
    int side() const { return m_side; }
    gobject* conic() const { return m_conic.get(); }

private:
    std::int32_t m_which;
    std::int32_t m_side = 1;
    SCGObject m_edge;
    SCGObject m_conic;
    SCGObject m_point;
};

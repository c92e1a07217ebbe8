#pragma once

// A chain of points on a curve at evenly stepped parameters: point i lies at
// start + i * step. The vertex holds the curve, count, start and step; the
// points are joined to it by indexed approximation-point edges.

#include "geometry/conobj.h"
#include "geometry/vertex.h"

class gcurve_approximation_point;

class gcurve_approximation : public vertex {
public:
    gcurve_approximation(gobject* curve, int point_count, SCReal start, SCReal step, bool closed, bool is_arc);
    gcurve_approximation(gobject* curve, int point_count, bool closed, bool is_arc);

    int type() const override { return kTypeCurveApproximation; }
    int ce_basic_type() const override { return kCeCurveApproximation; }
    bool perhaps_mark_for_deletion() override;
    bool mark_tentative_deletions() override { return false; }
    void unmark_used_tentative_deletions() override;
    gobject* copy_to_list(gob_list* list) override;
    bool match_construction(construction*& step, bool make) override;
    void set_implied_selections() override {}
    virtual bool IndexInRange(int) { return true; }
    virtual bool IsIndeterminateSegment(int, int) { return false; }
    virtual SCReal arclength() { return SCReal(0); }

    // A negative index counts back from the last point.
    int rectify_index(int i) const;
    // The first adjacent approximation-point edge whose index is not k.
    gcurve_approximation_point* find_approximation_point(int k);
    bool get_end_points(gpoint*& first, gpoint*& last, int& first_index, int& last_index);
    bool has_periodic_parametrization() const;
    // The parameter of a point on the curve and the point at a parameter.
    SCReal parameter_of(gobject* point) const;
    s_point point_at(SCReal t) const;
    // start and step from two points; false when their rectified indices agree.
    bool fit(gobject* p1, int i1, gobject* p2, int i2);
    // The same from parameters and rectified indices.
    bool fit_parameters(SCReal t1, int i1, SCReal t2, int i2);

    gobject* curve() const { return m_curve.get(); }
    int point_count() const { return m_point_count; }
    void set_point_count(int n) { m_point_count = n; }
    SCReal start_parameter() const { return m_start; }
    SCReal step() const { return m_step; }
    void set_start_and_step(SCReal start, SCReal step) {
        m_start = start;
        m_step = step;
    }
    bool closed() const { return m_closed; }
    bool is_arc() const { return m_is_arc; }

private:
    SCGObject m_curve;
    std::int32_t m_point_count;
    SCReal m_start;
    SCReal m_step;
    bool m_closed;
    bool m_is_arc;
};

// Common frame of the three fitting steps.
class curve_approximation_fit : public construction {
public:
    void set_output_dof() override;
    void make_outputs_non_existant() override;
    SCGObject output() override { return m_output; }

protected:
    explicit curve_approximation_fit(gcurve_approximation* output) : m_output(output) {}
    gcurve_approximation* approximation() const;
    void make_outputs_exist();
    // The approximation keeps its values and bits.
    void fail_softly() { record_output_exists(false); }
    virtual int output_weight() const = 0;

    SCGObject m_output;
};

// Start and step from any two approximation points.
class construct_curve_approximation : public curve_approximation_fit {
public:
    explicit construct_curve_approximation(gcurve_approximation* output) : curve_approximation_fit(output) {}
    void do_construction() override;

protected:
    int output_weight() const override { return 2; }
};

class construct_curve_approximation_p : public curve_approximation_fit {
public:
    construct_curve_approximation_p(gcurve_approximation* output, edge* e);
    bool inputs_exist() override;
    void do_construction() override;
    void prepare_construction() override;

protected:
    int output_weight() const override { return 1; }

    SCGObject m_edge;
    SCGObject m_point;
    std::int32_t m_index = 0;
};

class construct_curve_approximation_p_p : public curve_approximation_fit {
public:
    construct_curve_approximation_p_p(gcurve_approximation* output, edge* e1, edge* e2);
    bool inputs_exist() override;
    void do_construction() override;
    void prepare_construction() override;

protected:
    int output_weight() const override { return 0; }

    SCGObject m_first_edge;
    SCGObject m_second_edge;
    SCGObject m_first_point;
    SCGObject m_second_point;
    std::int32_t m_first_index = 0;
    std::int32_t m_second_index = 0;
};

// Places an approximation point at its parameter on the curve.
class construct_c_curve_approximation_point : public construction {
public:
    construct_c_curve_approximation_point(gbasic_geomobj* point, edge* e);
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    void set_output_dof() override;
    void prepare_construction() override;
    SCGObject output() override { return m_point; }

protected:
    SCGObject m_edge;
    SCGObject m_approximation;
    SCGObject m_point;
};

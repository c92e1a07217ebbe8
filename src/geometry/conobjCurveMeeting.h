#pragma once

// A point where a conic or a function graph meets a circle (a distance from a
// point, or an incidence with a circle) or, for a graph, a line; and a point
// where two curves meet (graphs, conics, parametric and polar curves, loci and
// envelopes, and their images). No closed form gives these meetings: they are
// found numerically along the curves, and every one of them is offered as a
// solution.

#include <vector>

#include "geometry/conobj.h"
#include "geometry/coregeom.h"

class gbasic_geomobj;
class gcurve;

class construct_p_on_curve_meeting : public construction {
public:
    construct_p_on_curve_meeting(gbasic_geomobj* output, edge* on_curve, edge* locus);
    // The curve of an edge the step takes: a conic, or a graph with a parameter range.
    static gcurve* meeting_curve(edge* e, gobject* output);
    // Whether the step takes the pair of edges, the curve's edge first.
    static bool takes(edge* on_curve, edge* locus, gobject* output);

    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void prepare_construction() override;
    void do_construction() override;
    void set_output_dof() override;
    std::vector<basic_geomobj> other_solutions() override;
    SCGObject output() override { return m_output; }
    // How far the circle or line misses the curve: positive while they are apart, negative as
    // deep as they cross; scale is the size of the locus it is judged against. NaN where the
    // step cannot tell (its inputs missing, a curve it does not sample).
    virtual double loci_gap(double& scale);

protected:
    // The meetings on the figure as it stands, in a fixed order.
    virtual std::vector<s_point> meetings();
    // The one nearest where the output stood when the step was prepared; false when none.
    bool chosen(s_point& p);
    // Writes the chosen place.
    virtual void store(s_point const& p);

    SCGObject m_on_curve;
    SCGObject m_locus;
    SCGObject m_curve;
    SCGObject m_other;
    SCGObject m_output;
    SCReal m_start_x, m_start_y;
    // Of the last meetings found, how many lie on the side of a line its distance was read on
    // where the far side was searched too and added some; 0 where all are alike.
    std::size_t m_own_side = 0;
};

// A point on two curves, the second edge the other on-curve edge: where a graph meets another
// curve, where the other curve's points change side of the graph; where a conic meets a curve,
// where the conic's equation changes sign along it; where two curves that have no sides meet,
// where their traces cross, each crossing closed in on both curves at once.
class construct_p_on_curves_meeting : public construct_p_on_curve_meeting {
public:
    construct_p_on_curves_meeting(gbasic_geomobj* output, edge* first, edge* second);
    // Whether the step takes the pair of on-curve edges: two curves of the kinds it searches.
    static bool takes(edge* first, edge* second, gobject* output);
    // Two curves have no gap the free points could close by it.
    double loci_gap(double& scale) override;

protected:
    std::vector<s_point> meetings() override;
    // The curve the search follows by its parameter, and the one whose sides it reads along it (a
    // graph's above and below, a conic's signs; none where both are only traced), as the last
    // preparation took the curves; false while either is missing.
    bool traced_and_sided(gcurve*& traced, gcurve*& sided) const;

private:
    // The last search, told by the runs searched and a few points of each curve: a run of the
    // plan that leaves both curves as they were finds the same meetings.
    std::vector<double> m_searched;
    std::vector<s_point> m_found;
};

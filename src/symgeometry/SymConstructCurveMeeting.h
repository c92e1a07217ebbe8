#pragma once

// A point where a conic or a function graph meets a circle, a graph a line, or
// two curves meet: found numerically, and held in the model as its number.

#include "geometry/conobjCurveMeeting.h"
#include "symgeometry/SymConstruction.h"

class SymConstructPOnCurveMeeting : public construct_p_on_curve_meeting, public SymConstruction {
public:
    SymConstructPOnCurveMeeting(SymGeometryConstructor* constructor, gbasic_geomobj* output, edge* on_curve,
                                edge* locus)
        : construct_p_on_curve_meeting(output, on_curve, locus), SymConstruction(constructor) {}
    LUMBRA_SYM_POST_CONSTRUCTION

protected:
    void store(s_point const& p) override;

private:
    // Whether the page searches the point's parameter for every meeting (see
    // SymGPoint::meeting_searched).
    bool SearchedOnPage() const;
    // Whether it searches by a gap of one side of a line alone: a distance from the line, of which
    // the run meets the side its start is on.
    bool SidedOnPage() const;
};

class SymConstructPOnCurvesMeeting : public construct_p_on_curves_meeting, public SymConstruction {
public:
    SymConstructPOnCurvesMeeting(SymGeometryConstructor* constructor, gbasic_geomobj* output, edge* first, edge* second)
        : construct_p_on_curves_meeting(output, first, second), SymConstruction(constructor) {}
    LUMBRA_SYM_POST_CONSTRUCTION

protected:
    void store(s_point const& p) override;
};

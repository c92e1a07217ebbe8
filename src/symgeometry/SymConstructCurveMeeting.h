#pragma once

// A point where a conic or a function graph meets a circle, or a graph a line:
// found numerically, and held in the model as its number.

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
};

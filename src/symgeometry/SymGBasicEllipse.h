#pragma once

// The symbolic part of a conic object of the figure: the parameter of a point
// on the conic, and the choice of the step that constructs the conic from the
// edges still attached to it.

#include "symgeometry/SymCoregeom.h"

class construction;
class gellipse;

class SymGBasicEllipse {
public:
    virtual ~SymGBasicEllipse() = default;
    // In the conic's own parametrisation, from its principal-axis data.
    virtual SymScalar SymParameter(SymPoint const& p) = 0;
    // The kind of the symbolic value (0 ellipse, 1 hyperbola, 2 parabola);
    // an ellipse until a construction has set it.
    virtual int SymConicType() const { return 0; }

    // 1 when the conic can be built now from its uneliminated edges; with
    // make the step is created into step (owned by the caller). One leading
    // image edge is skipped.
    int sym_match_construction(gellipse* conic, construction*& step, bool make);
    int sym_match_ellipse1(gellipse* conic, construction*& step, bool make);
    int sym_match_ellipse2(gellipse* conic, construction*& step, bool make);
    int sym_match_ellipse3(gellipse* conic, construction*& step, bool make);
    int sym_match_ellipse4(gellipse* conic, construction*& step, bool make);
    int sym_match_ellipse5(gellipse* conic, construction*& step, bool make);
};

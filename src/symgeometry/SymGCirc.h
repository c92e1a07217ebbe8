#pragma once

// The symbolic part of every point-or-circle object of the graph, and the
// matcher that chooses the construction placing such an object.

#include "symgeometry/SymBasicGeomObj.h"

class construction;
class gcirc;

class SymGCirc : public SymBasicGeomObj {
public:
    SymGCirc(SymGeometryConstructor* constructor, int type) : SymBasicGeomObj(constructor, type) {}

    // Transforms the symbolic value only.
    virtual void ApplyTransform(SymTransform const& t) { ApplySymTransform(t); }

    // True when object can be placed now from its remaining edges. With make
    // set the new step goes to step and the caller owns it; with make clear,
    // or on a false answer, step is left untouched.
    bool sym_match_construction(gcirc* object, construction*& step, bool make);

private:
    // The rows by graph degree; each writes only into found.
    bool match_by_degree(gcirc* object, construction*& found, bool make);
};

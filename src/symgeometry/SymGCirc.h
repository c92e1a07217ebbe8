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
    // The rows by graph degree (the pinned or temporary 2 included). Only the
    // first uneliminated edges are read, and a failed row does not fall through.
    bool sym_match_circle1(gcirc* object, construction*& step, bool make);
    bool sym_match_circle2(gcirc* object, construction*& step, bool make);
    bool sym_match_circle3(gcirc* object, construction*& step, bool make);

private:
    // A point follows its animation edge; nothing else matches one.
    bool MatchAnimation(gcirc* object, edge* animation, construction*& step, bool make);
};

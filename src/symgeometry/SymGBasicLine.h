#pragma once

// The symbolic part of every line-like object of the graph (line, segment,
// vector), and the matcher that chooses the construction placing it.

#include "symgeometry/SymBasicGeomObj.h"

class construction;
class gline;
class s_line;

class SymGBasicLine : public SymBasicGeomObj {
public:
    explicit SymGBasicLine(SymGeometryConstructor* constructor) : SymBasicGeomObj(constructor, kTypeLine) {}

    // The contract of SymGCirc::sym_match_construction, for lines: only
    // graph degrees 0 to 2 can match.
    bool sym_match_construction(gline* object, construction*& step, bool make);
    // The rows of graph degree 1 and 2, by the kinds of the first two
    // uneliminated edges; with make set the step goes to step.
    bool sym_match_line1(gline* object, construction*& step, bool make);
    bool sym_match_line2(gline* object, construction*& step, bool make);
    // The components' cached values from the numeric line a x + b y + c = 0
    // (length and angle of the normal in polar form); the expressions stay.
    void move_to(s_line const& l);
};

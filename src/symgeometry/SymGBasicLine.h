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

    // The contract of SymGCirc::sym_match_construction, for lines.
    bool sym_match_construction(gline* object, construction*& step, bool make);
    // The components' cached values from the numeric line a x + b y + c = 0
    // (length and angle of the normal in polar form); the expressions stay.
    void move_to(s_line const& l);

private:
    bool match_by_degree(gline* object, construction*& found, bool make);
};

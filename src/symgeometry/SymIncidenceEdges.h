#pragma once

// Incidence and tangency as symbolic constraints. They carry no value: the
// symbolic base only marks them, keeps them symbolic when the graph is copied
// and sends them to their own visitor entries. The direction in which a
// distance acts (SymDistance) is defined beside the incidence's.

#include "geometry/edgeConstraint.h"
#include "symgeometry/SymEdge.h"

class SymVector;
class s_vector;

class SymIncidence : public gincidence, public SymEdge {
public:
    SymIncidence(gobject* first, gobject* second);

    SCGObject copy_edge(gobject* first, gobject* second) override;
    void Accept(gobjectVisitor& visitor) override;

    // For the first object on a line: the line's unit normal; (0, 0) otherwise.
    SymVector DirectionOfAction(gobject* o);
    // For the first object on a line: the numeric line's normal as stored.
    s_vector NumericDirectionOfAction(gobject* o);
};

class SymTangency : public gtangency, public SymEdge {
public:
    SymTangency(gobject* first, gobject* second);

    SCGObject copy_edge(gobject* first, gobject* second) override;
    void Accept(gobjectVisitor& visitor) override;
};

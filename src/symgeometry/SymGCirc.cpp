#include "symgeometry/SymGCirc.h"

#include "geometry/conobj.h"
#include "geometry/edgeConstraint.h"
#include "geometry/vertex.h"
#include "symgeometry/SymConobj.h"
#include "symgeometry/SymConstructTransform.h"

bool SymGCirc::sym_match_construction(gcirc* object, construction*& step, bool make) {
    construction* found = nullptr;
    bool matched = object && match_by_degree(object, found, make);
    if (matched && make) step = found;
    else delete found;
    return matched;
}

// The free object and the lone radius edge get their symbolic steps; the
// numeric matcher answers the rest.
bool SymGCirc::match_by_degree(gcirc* object, construction*& found, bool make) {
    switch (object->graph_degree()) {
    case 0:
        if (make) found = new SymNullPointConstruction(m_constructor, object);
        return true;
    case 1: {
        edge* e[3];
        first_edges(object, e);
        if (code_of(e[0]) == kCeRadius) {
            if (make) found = new SymConstructCRadius(m_constructor, object, e[0]);
            return true;
        }
        break;
    }
    default: break;
    }
    if (SymMatchTransformationEdge(m_constructor, object, found, make)) return true;
    return object->gcirc::match_construction(found, make);
}

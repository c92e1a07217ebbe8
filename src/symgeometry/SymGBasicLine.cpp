#include "symgeometry/SymGBasicLine.h"

#include "geometry/conobj.h"
#include "geometry/vertex.h"
#include "symgeometry/SymConobj.h"
#include "symgeometry/SymConstructTransform.h"

bool SymGBasicLine::sym_match_construction(gline* object, construction*& step, bool make) {
    construction* found = nullptr;
    bool matched = object && match_by_degree(object, found, make);
    if (matched && make) step = found;
    else delete found;
    return matched;
}

// The free line gets its symbolic step; the numeric matcher answers the rest.
bool SymGBasicLine::match_by_degree(gline* object, construction*& found, bool make) {
    if (object->graph_degree() == 0) {
        if (make) found = new SymNullLineConstruction(m_constructor, object);
        return true;
    }
    if (SymMatchTransformationEdge(m_constructor, object, found, make)) return true;
    return object->gline::match_construction(found, make);
}

void SymGBasicLine::move_to(s_line const& l) {
    if (m_form == 2) {
        m_value[0].SetRealValueOnDrag(l.normal.length());
        m_value[1].SetRealValueOnDrag(angle(l.normal));
    } else {
        m_value[0].SetRealValueOnDrag(l.normal.x);
        m_value[1].SetRealValueOnDrag(l.normal.y);
    }
    m_value[2].SetRealValueOnDrag(l.c);
}

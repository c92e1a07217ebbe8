#pragma once

// A point at a focus of a conic: the numeric step places it, then its exact
// position becomes the chosen focus of the conic's exact value.

#include "geometry/conobj.h"
#include "geometry/goblist.h"
#include "symgeometry/SymConstruction.h"

class SymPoint;

class SymConstructCConicFocus : public construct_c_conic_focus, public SymConstruction {
public:
    SymConstructCConicFocus(SymGeometryConstructor* constructor, gbasic_geomobj* point, edge* focus_edge);
    void do_construction() override;
    SCGObject output() override { return SCGObject(focus_output()); }
    LUMBRA_SYM_POST_CONSTRUCTION

    // The exact position of a defining point of the central conic that is
    // already constructed, the first one first; false for any other conic.
    bool AlreadyHaveOneFocus(SymPoint& focus);

private:
    SCGObject m_conic;
};

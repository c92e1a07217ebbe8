#pragma once

// A point at the centre or at a semi-axis end of a conic, with the matching
// exact point of the conic's exact value.

#include "geometry/conobjConic.h"
#include "symgeometry/SymConstruction.h"

class SymConstructCEllipseSpecialPoint : public construct_c_ellipse_special_point, public SymConstruction {
public:
    SymConstructCEllipseSpecialPoint(SymGeometryConstructor* constructor, gbasic_geomobj* point, edge* e, bool centre)
        : construct_c_ellipse_special_point(point, e, centre), SymConstruction(constructor) {}
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

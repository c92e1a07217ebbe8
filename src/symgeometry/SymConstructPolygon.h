#pragma once

// Steps that place a regular n-gon exactly: each gives the centre and the
// defining vertex their symbolic points from what the n-gon's edges give,
// after the numeric twin placed the numeric values; and the step that places
// an indexed vertex from its n-gon. Vertex k is vertex 0 turned about the
// centre by -2*pi*k/n.

#include "geometry/gngon.h"
#include "symgeometry/SymConstruction.h"

class SymGNgon;

class SymConstructNgonCenter : public construct_ngon_center, public SymConstruction {
public:
    SymConstructNgonCenter(SymGeometryConstructor* constructor, SymGNgon* ngon, edge* centre_edge);
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

class SymConstructNgonCenterP : public construct_ngon_center_p, public SymConstruction {
public:
    SymConstructNgonCenterP(SymGeometryConstructor* constructor, SymGNgon* ngon, edge* centre_edge, edge* point_edge);
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

class SymConstructNgonP : public construct_ngon_p, public SymConstruction {
public:
    SymConstructNgonP(SymGeometryConstructor* constructor, SymGNgon* ngon, edge* point_edge);
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

// The centre on the chord's perpendicular bisector; two vertices whose
// indices give no turn between them place nothing.
class SymConstructNgonPP : public construct_ngon_p_p, public SymConstruction {
public:
    SymConstructNgonPP(SymGeometryConstructor* constructor, SymGNgon* ngon, edge* first, edge* second);
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

class SymConstructNgonCenterSide : public construct_ngon_center_side, public SymConstruction {
public:
    SymConstructNgonCenterSide(SymGeometryConstructor* constructor, SymGNgon* ngon, edge* centre_edge, edge* side_edge);
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

// An indexed vertex from its n-gon; an index outside the n-gon's range makes it non-existent.
class SymConstructCNgonSpecialPoint : public construct_c_ngon_special_point, public SymConstruction {
public:
    SymConstructCNgonSpecialPoint(SymGeometryConstructor* constructor, gbasic_geomobj* point, edge* point_edge,
                                  bool skip);
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

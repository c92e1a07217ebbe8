#pragma once

// Steps that give a curve approximation its exact start and step from points
// tied to it, and the step that places an indexed point from its
// approximation. Each first runs its numeric twin; point i of the chain lies
// at the curve parameter start + i * step.

#include "geometry/gcurve_approximation.h"
#include "symgeometry/SymConstruction.h"

class SymGCurveApproximation;

// From two of the approximation's own points, each at a new free parameter.
class SymConstructCurveApproximation : public construct_curve_approximation, public SymConstruction {
public:
    SymConstructCurveApproximation(SymGeometryConstructor* constructor, SymGCurveApproximation* approximation);
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

// From one given point: a closed chain turns once around; an open one takes
// its second point from another tie.
class SymConstructCurveApproximationP : public construct_curve_approximation_p, public SymConstruction {
public:
    SymConstructCurveApproximationP(SymGeometryConstructor* constructor, SymGCurveApproximation* approximation,
                                    edge* point_edge);
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

// From two given points of an open chain; point 0 comes first after the first run.
class SymConstructCurveApproximationPP : public construct_curve_approximation_p_p, public SymConstruction {
public:
    SymConstructCurveApproximationPP(SymGeometryConstructor* constructor, SymGCurveApproximation* approximation,
                                     edge* first, edge* second);
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

// An indexed point from its approximation; an index out of range makes it non-existent.
class SymConstructCCurveApproximationPoint : public construct_c_curve_approximation_point, public SymConstruction {
public:
    SymConstructCCurveApproximationPoint(SymGeometryConstructor* constructor, gbasic_geomobj* point, edge* point_edge);
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

#pragma once

// Exact area and perimeter of closed figures: the straight polygon side, the
// polygon over corner points and the curvilinear polygon over side objects.
// Every area contribution follows one sign convention: a side from A to B
// adds (x_B - x_A)(y_B + y_A)/2, so a boundary walked counter-clockwise sums
// to minus the enclosed area; the polygons take the absolute value.

#include <vector>

#include "algebra/SymScalar.h"
#include "geometry/gpolygon.h"
#include "symgeometry/SymBasicGeomObj.h"

class SymGCurveApproximation;
class SymGNgon;
class SymGPoint;
class SymGeomModel;
class gcurve_approximation_point;

// The straight side from its first to its second endpoint.
class SymGPolygonSegment : public gpolygon_segment, public SymGeomObj {
public:
    SymGPolygonSegment(SymGeometryConstructor* constructor, gpoint* first, gpoint* second);

    int type() const override { return kTypePolygonSegment; }
    gobject* add_transformed_object(constraint_engine* engine, gtransform* t,
                                    TransformedObjectCreationHandler* handler) override;
    LUMBRA_SYM_VISIBILITY_FAMILY

    virtual SymScalar AreaContribution();
    // The distance the model knows between the endpoints, else the coordinate distance.
    virtual SymScalar PerimeterContribution();

    // The trapezoid term of the side from a to b, in exactly this operand order.
    static SymScalar StraightAreaContribution(gobject* a, gobject* b);

protected:
    // The image of any side kind: a straight side between the endpoints'
    // images, returned and not added to the engine.
    gobject* StraightImage(constraint_engine* engine, gtransform* t, TransformedObjectCreationHandler* handler);
};

// The polygon over an ordered list of corner points.
class SymGPolygon : public gpolygon, public SymGeomObj {
public:
    explicit SymGPolygon(SymGeometryConstructor* constructor) : SymGeomObj(constructor) {}

    gobject* add_transformed_object(constraint_engine* engine, gtransform* t,
                                    TransformedObjectCreationHandler* handler) override;
    LUMBRA_SYM_VISIBILITY_FAMILY

    // Not negative by its value; 0 for a polygon without corners.
    SymScalar Area();
    SymScalar Perimeter();
    SymScalar AreaContribution(SymGPoint* p, SymGPoint* q);
    SymScalar PerimeterContribution(SymGPoint* p, SymGPoint* q);
    bool HaveAreaContributionFromIndeterminateSegment(SymGPoint* p, SymGPoint* q, SymScalar& out);
    bool HaveAreaContributionFromArc(SymGPoint* p, SymGPoint* q, SymScalar& out);
    bool HavePerimeterContributionFromIndeterminateSegment(SymGPoint* p, SymGPoint* q, SymScalar& out);
    bool HavePerimeterContributionFromArc(SymGPoint* p, SymGPoint* q, SymScalar& out);
    SymGCurveApproximation* IsArc(SymGPoint* p, SymGPoint* q, gcurve_approximation_point*& e1,
                                  gcurve_approximation_point*& e2);
    SymGCurveApproximation* IsIndeterminateSegment(SymGPoint* p, SymGPoint* q, gcurve_approximation_point*& e1,
                                                   gcurve_approximation_point*& e2);
    // Appends each corner with variable = value; false at the first corner
    // that is not finite, keeping what was appended.
    bool EvaluatePolygonAt(SymScalar const& variable, SCReal value, std::vector<s_point>& out);

private:
    // The stretch from p to q along a shared approximation, as an arc or as
    // its indeterminate segment; its area or its length.
    bool HaveContribution(SymGPoint* p, SymGPoint* q, bool arc, bool area, SymScalar& out);

    std::vector<SymGPoint*> Corners();
};

// The polygon over side objects: straight, n-gon and curve-approximation sides.
class SymGCurvilinearPolygon : public gcurvilinear_polygon, public SymGeomObj {
public:
    explicit SymGCurvilinearPolygon(SymGeometryConstructor* constructor) : SymGeomObj(constructor) {}

    gobject* add_transformed_object(constraint_engine* engine, gtransform* t,
                                    TransformedObjectCreationHandler* handler) override;
    LUMBRA_SYM_VISIBILITY_FAMILY
    gpolygon_segment* create_segment(gpoint* a, gpoint* b) override;
    gpolygon_segment* create_approximation_segment(gpoint* a, gpoint* b, gobject* approximation) override;
    gpolygon_segment* create_ngon_segment(gpoint* a, gpoint* b, gngon* ngon) override;

    bool can_create_from_selection(gob_list* selection);
    // Straight sides that now lie on x become sides of x, in place.
    void CreateDependentSegments(gobject* x);
    // The sides of x become straight sides again, in place.
    void ReplaceDependentSegments(gobject* x);
    bool IsWholeNgon(SymGNgon*& out);
    SymGCurveApproximation* IsArc(gpoint* p, gpoint* q, gcurve_approximation_point*& e1,
                                  gcurve_approximation_point*& e2);
    int GetArcCount();
    // Not negative by its value; the n-gon's own area for a whole n-gon.
    SymScalar Area();
    SymScalar Perimeter();
    bool EvaluatePolygonAt(SymScalar const& variable, SCReal value, std::vector<s_point>& out);
};

// Side contributions of one straight side, between two symbolic points.
SymScalar SymStraightAreaTerm(SymPoint const& a, SymPoint const& b);

// What an n-gon or a curve approximation reaches through its points (null
// entries are missing points): every point, the segment joining each pair
// of consecutive entries, then the segment joining the first and the last.
void SymVisitChain(std::vector<gpoint*> const& points, void (*visit)(gobject*, void*), void* data);
// Sets the deletion mark; true when it was clear.
bool SymMarkForDeletion(gobject* object);

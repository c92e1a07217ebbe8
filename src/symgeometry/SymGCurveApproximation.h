#pragma once

// Chains of points along a curve at evenly stepped parameters, with a point
// count that is an expression. The stretch between two of its points
// contributes a symbolic sum of chords (or, for a curve arc, the exact arc)
// to the perimeter and the signed area of a polygon.

#include "algebra/SymScalar.h"
#include "geometry/gcurve_approximation.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymGPolygon.h"

#include <vector>

class GeometryEngine;
class SymGCurveApproximation;
class SymGeomModel;

// The steps that create points and segments belong to the geometry engine;
// it defines these (engine/GeometryEnginePolygons.cpp).
void SymCurveApproximationAddPointsAndSegments(GeometryEngine* engine, SymGCurveApproximation* approximation, int first,
                                               int last);
void SymCurveApproximationAddLastSegment(GeometryEngine* engine, SymGCurveApproximation* approximation);

// A function of one segment of the chain, from A to B.
class SegmentFunction {
public:
    virtual ~SegmentFunction() = default;
    virtual SymScalar Evaluate(SymPoint& a, SymPoint& b) = 0;
    virtual bool IsAntiSymmetric() { return false; }
};

class SegmentAreaContribution : public SegmentFunction {
public:
    SymScalar Evaluate(SymPoint& a, SymPoint& b) override;
    bool IsAntiSymmetric() override { return true; }
};

class SegmentPerimeterContribution : public SegmentFunction {
public:
    SymScalar Evaluate(SymPoint& a, SymPoint& b) override;
};

class SymGCurveApproximation : public gcurve_approximation, public SymGeomObj {
public:
    // lowest = highest = 0, highest created 1, no end parameter.
    SymGCurveApproximation(SymGeometryConstructor* constructor, gobject* curve, SymScalar const& count, bool closed,
                           bool is_arc);

    bool match_construction(construction*& step, bool make) override;
    bool IndexInRange(int i) override;
    bool mark_tentative_deletions() override;
    void unmark_used_tentative_deletions() override;
    bool IsIndeterminateSegment(int a, int b) override;
    SCReal arclength() override;
    LUMBRA_SYM_VISIBILITY_FAMILY

    // By remaining degree, on the first uneliminated edges e[0..3] in kind order.
    bool sym_match_ca2(edge* const* e, construction*& step, bool make);
    bool sym_match_ca3(edge* const* e, construction*& step, bool make);
    bool sym_match_ca4(edge* const* e, construction*& step, bool make);
    bool sym_match_ca5(edge* const* e, construction*& step, bool make);

    bool CountIsNumeric() const;
    // n = floor(x), at least 3 and at most the n-gon cap (3 for a value that is not finite).
    void SetCountRealValue(SCReal const& x);
    // i when i >= 0; count + i when closed; count + i + 1 when open.
    SymScalar sym_rectify_index(int i) const;
    // The curve at t itself for an arc, else at start + t * step.
    SymPoint PointLocation(SymScalar const& t) const;
    // The lowest- and highest-indexed tied points, when the count is not a
    // plain number and their indices have opposite signs.
    bool IndeterminateSegment(gpoint*& low, gpoint*& high);
    void ComputeIndeterminateSegment() {}

    // The n-gon's resize with the last segment in place of the closing side:
    // it joins the highest point to point 0 (closed) or to the end point -1 (open).
    bool PerhapsNeedsGeometryAddedOrRemoved() const;
    void PerhapsAddOrRemoveGeometry(GeometryEngine* engine);
    void AddGeometry(GeometryEngine* engine, int last);
    void AddLastSegment(GeometryEngine* engine);
    void RemoveLastSegment(GeometryEngine* engine);
    void RemoveGeometryOutOfRange(GeometryEngine* engine);
    gpoint* GetPoint(int index);
    // Entry i holds point i up to highest_created_index; an open chain's end point comes last.
    std::vector<gpoint*> GetPoints();

    SymScalar PerimeterContribution(int i, int j);
    SymScalar AreaContribution(gpoint* p, gpoint* q, int i, int j);
    SymScalar SegmentContribution(SegmentFunction* f, int i, int j);
    SymScalar ArcPerimeterContribution(int i, int j);
    SymScalar ArcAreaContribution(gpoint* p, gpoint* q, int i, int j);
    SymScalar CircularArcPerimeterContribution();
    SymScalar CircularArcAreaContribution(gpoint* p, gpoint* q);
    SymScalar PolarFunctionArcPerimeterContribution();
    SymScalar PolarFunctionArcAreaContribution(gpoint* p, gpoint* q);

    SymScalar count;
    SymScalar start = SymScalar(0);
    SymScalar step = SymScalar(1);
    SymScalar end = SymScalar(0);
    bool closing_segment_absent = true;
    bool end_given = false;
    int lowest_index = 0;
    int highest_index = 0;
    int highest_created_index = 1;

private:
    SymGeomModel* Model() const;
    // t0 = start and t1 = end (when given) or start + step, t1 moved by 2 pi
    // when its value lies below t0's.
    void ArcEnds(SymScalar& t0, SymScalar& t1, bool wrap) const;
    // The polar curve's radius in the integration variable u, and the factor
    // that turns its angle unit into radians (1, or pi/180 in degree mode).
    bool PolarRadius(SymScalar& u, SymScalar& rho, SymScalar& unit) const;
};

// Walks the points and segments an approximation reaches, as the n-gon's walk does.
class SymGCurveApproximationDependentGeometryVisitor {
public:
    virtual ~SymGCurveApproximationDependentGeometryVisitor() = default;
    virtual void Visit(gobject* object) = 0;
    void VisitCurveApproximation(SymGCurveApproximation* approximation);
};

class SymGCurveApproximation_mark_tentative_deletions_visitor : public SymGCurveApproximationDependentGeometryVisitor {
public:
    void Visit(gobject* object) override;
    bool changed = false;
};

class SymGCurveApproximation_unmark_used_tentative_deletions_visitor
    : public SymGCurveApproximationDependentGeometryVisitor {
public:
    void Visit(gobject* object) override;
};

// A side of a curvilinear polygon along a curve approximation.
class SymGCurveApproximationPolygonSegment : public SymGPolygonSegment {
public:
    SymGCurveApproximationPolygonSegment(SymGeometryConstructor* constructor, gpoint* first, gpoint* second,
                                         SymGCurveApproximation* approximation, int first_index, int second_index);
    // Each index from the endpoint's approximation-point edge; 0 where there is none.
    SymGCurveApproximationPolygonSegment(SymGeometryConstructor* constructor, gpoint* first, gpoint* second,
                                         SymGCurveApproximation* approximation);

    int type() const override { return kTypeCurveApproximationPolygonSegment; }
    bool perhaps_mark_for_deletion() override;
    gobject* add_transformed_object(constraint_engine* engine, gtransform* t,
                                    TransformedObjectCreationHandler* handler) override;
    SCReal area_contribution() override;
    SCReal perimeter_contribution() override;
    void change_direction() override;
    SymScalar AreaContribution() override;
    SymScalar PerimeterContribution() override;

    SymGCurveApproximation* approximation() const;

    SCGObject m_approximation;
    int first_index;
    int second_index;

private:
    bool FollowsApproximation();
};

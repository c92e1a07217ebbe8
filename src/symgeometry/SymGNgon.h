#pragma once

// Regular n-gons whose side count is an expression. The vertices and sides are
// graph objects of their own; the n-gon keeps the range of vertex indices that
// exist and whether the closing side does, and brings both in line with the
// count. While the count holds a variable the boundary from the highest vertex
// back to vertex 0 is one indeterminate stretch, measured in closed form.

#include <vector>

#include "algebra/SymScalar.h"
#include "geometry/gngon.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymGPolygon.h"

class GeometryEngine;
class SymGPoint;
class SymGNgon;

// The steps that create and remove vertex and side objects belong to the
// geometry engine; it defines these (engine/GeometryEnginePolygons.cpp).
void SymNgonAddPointsAndSegments(GeometryEngine* engine, SymGNgon* ngon, int first, int last);
void SymNgonAddLastSegment(GeometryEngine* engine, SymGNgon* ngon);
void SymEngineRemoveObject(GeometryEngine* engine, gobject* object);
// Removes the objects and what depends on them; false, removing nothing, when
// the engine has no object-creation handler.
bool SymEngineRemoveObjects(GeometryEngine* engine, std::vector<gobject*> const& objects);
// The first n uneliminated edges of g in kind order; null where there are fewer.
void SymFirstUneliminatedEdges(gobject* g, edge** e, int n);

class SymGNgon : public gngon, public SymGeomObj {
public:
    // The largest side count an n-gon takes; larger values are refused or clamped.
    static constexpr int kMaxCount = 10000;

    // lowest = highest = 0, highest created 1, no closing side.
    SymGNgon(SymGeometryConstructor* constructor, gpoint* centre, gpoint* first_vertex, SymScalar const& count);

    bool match_construction(construction*& step, bool make) override;
    // By remaining degree, on the first uneliminated edges e[0..2] in kind order.
    bool sym_match_ngon2(edge* const* e, construction*& step, bool make);
    bool sym_match_ngon3(edge* const* e, construction*& step, bool make);
    bool sym_match_ngon4(edge* const* e, construction*& step, bool make);
    bool sym_match_ngon5(edge* const* e, construction*& step, bool make);
    bool mark_tentative_deletions() override;
    void unmark_used_tentative_deletions() override;
    void set_implied_selections() override;
    gobject* add_transformed_object(constraint_engine* engine, gtransform* t,
                                    TransformedObjectCreationHandler* handler) override;
    bool IndexInRange(int i) override { return lowest_index <= i && i <= highest_index; }
    LUMBRA_SYM_VISIBILITY_FAMILY

    // The count as a plain number: no variable in its expression.
    bool CountIsNumeric() const;
    // n = floor(x), at least 3 and at most kMaxCount (3 for a value that is not finite).
    void SetCountRealValue(SCReal const& x);
    bool PerhapsNeedsGeometryAddedOrRemoved() const;
    void PerhapsAddOrRemoveGeometry(GeometryEngine* engine);
    void AddGeometry(GeometryEngine* engine, int last);
    void AddLastSegment(GeometryEngine* engine);
    void RemoveLastSegment(GeometryEngine* engine);
    void RemoveGeometryOutOfRange(GeometryEngine* engine);

    void MinMaxIndices(int& lowest, int& highest) const {
        lowest = lowest_index;
        highest = highest_index;
    }
    gpoint* GetPoint(int index);
    // GetPoint of both indices, found in one walk over the vertices.
    void GetPointPair(int first, int second, gpoint*& a, gpoint*& b);
    // Entry i - lowest_index holds vertex i for i up to highest_created_index; null where missing.
    std::vector<gpoint*> GetPoints();

    SymScalar sym_rectify_index(int i) const;
    SymScalar sym_rectify_index(SymScalar const& t) const;
    // Vertex 0 turned about the centre by -2*pi*k/count, k the rectified t.
    SymPoint PointLocation(SymScalar const& t) const;
    SymScalar Radius() const;
    SymScalar SideLength();
    SymScalar Perimeter();
    SymScalar Area() const;

    bool IndeterminateSegment(int& lowest, int& highest) const;
    bool IsIndeterminateSegment(int a, int b) const;
    SymScalar IndeterminateSegmentPerimeterContribution(gpoint* p1, gpoint* p2, int i1, int i2) const;
    SymScalar IndeterminateSegmentAreaContribution(gpoint* p1, gpoint* p2, int i1, int i2) const;
    void AddSideLengthsToModel();

    SymScalar count;
    int lowest_index = 0;
    int highest_index = 0;
    int highest_created_index = 1;
    bool closing_side_present = false;

private:
    SymGeomModel* Model() const;
    // (2R) sin(pi / count) and count R^2 sin(2 pi / count) / 2 over count.
    SymScalar RegularSide() const;
    SymScalar FanTriangle() const;
};

// Walks the vertices and sides an n-gon reaches: the existing vertices in
// index order, the sides between consecutive ones, then the side joining the
// first and the last entry.
class SymGNgonDependentGeometryVisitor {
public:
    virtual ~SymGNgonDependentGeometryVisitor() = default;
    virtual void Visit(gobject* object) = 0;
    void VisitNgon(SymGNgon* ngon);
};

class SymGNgon_mark_tentative_deletions_visitor : public SymGNgonDependentGeometryVisitor {
public:
    void Visit(gobject* object) override;
    bool changed = false;
};

class SymGNgon_unmark_used_tentative_deletions_visitor : public SymGNgonDependentGeometryVisitor {
public:
    void Visit(gobject* object) override;
};

class SymGNgon_set_implied_selections_visitor : public SymGNgonDependentGeometryVisitor {
public:
    void Visit(gobject* object) override;
};

// A side of a curvilinear polygon along a side of an n-gon.
class SymGNgonPolygonSegment : public SymGPolygonSegment {
public:
    SymGNgonPolygonSegment(SymGeometryConstructor* constructor, gpoint* first, gpoint* second, SymGNgon* ngon,
                           int first_index, int second_index);
    // Each index from the endpoint's n-gon point edge; -1 where there is none.
    SymGNgonPolygonSegment(SymGeometryConstructor* constructor, gpoint* first, gpoint* second, SymGNgon* ngon);

    int type() const override { return kTypeNgonPolygonSegment; }
    bool perhaps_mark_for_deletion() override;
    gobject* add_transformed_object(constraint_engine* engine, gtransform* t,
                                    TransformedObjectCreationHandler* handler) override;
    SCReal area_contribution() override;
    SCReal perimeter_contribution() override;
    void change_direction() override;
    SymScalar AreaContribution() override;
    SymScalar PerimeterContribution() override;

    SymGNgon* ngon() const;

    SCGObject m_ngon;
    int first_index;
    int second_index;
};

#pragma once

// The angle engine: a small graph of line and segment directions built from
// the angle facts of a solved figure, solved exactly by integer elimination,
// so that an angle between two lines comes out as a short closed form.

#include <utility>
#include <vector>

#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "geometry/conengn.h"
#include "geometry/conobj.h"
#include "geometry/coregeom.h"
#include "geometry/edgeConstraint.h"
#include "geometry/geometry_type.h"
#include "geometry/vertex.h"
#include "symgeometry/SymConstruction.h"

class SymGeometryConstructor;
class IntegerMatrix;
class DenseMatrix;
class GeometryEngine;
class gcongruence4;
class SymGeomModel;
class SymAngle;
class gdirection;

enum AEDirection { AESame = 0, AEPerpendicular = 1 };

// One direction variable: an oriented angle in radians, modulo 2*pi.
class AEVertex : public vertex {
public:
    AEVertex(SymGeometryConstructor* solver, SymScalarList* unknowns);

    SymScalar const& direction() const { return m_direction; }
    void SetDirection(SymScalar const& d) { m_direction = d; }
    // Turns d by pi where it disagrees with the numeric object, then brings it into [0, 2*pi].
    void SetAndNormaliseDirection(SymScalar const& d);
    // This direction minus the other's.
    SymScalar Angle(AEVertex const* other) const;
    // Degree 0: a fresh direction; degree 1: from the one remaining
    // direction, same-direction or angle edge.
    bool match_construction(construction*& step, bool make) override;

    SymGeometryConstructor* solver() const { return m_solver; }
    SymScalarList* unknowns() const { return m_unknowns; }
    bool target() const { return m_target; }
    void set_target(bool on) { m_target = on; }
    int matrix_index() const { return m_matrix_index; }
    void set_matrix_index(int index) { m_matrix_index = index; }
    int orientation_sign() const { return m_orientation_sign; }
    void set_orientation_sign(int sign) { m_orientation_sign = sign; }

protected:
    SymScalar m_direction;

private:
    SymGeometryConstructor* m_solver;
    SymScalarList* m_unknowns;
    bool m_target = false;
    int m_matrix_index = -1;
    int m_orientation_sign = 1;
};

// The angle of v in [0, 2*pi): a negative atan2 gains 2*pi.
double AEAngleOf(s_vector const& v);

class AESegment : public AEVertex {
public:
    AESegment(SymGeometryConstructor* solver, SymScalarList* unknowns, gpoint* first, gpoint* second);
    int type() const override { return kTypeAESegment; }
    s_vector as_vector() const override;
    // Left to the relation vertex that depends on it when that is all that remains.
    bool match_construction(construction*& step, bool make) override;

    gpoint* first_point() const;
    gpoint* second_point() const;
    int SegmentDirectionSign(gpoint* p) const { return p == first_point() ? 1 : -1; }
    s_vector SegmentDirectionVector(gpoint* p) const;
    // The direction pointing away from p.
    SymScalar SegmentDirection(gpoint* p) const;
    gpoint* CommonPoint(AESegment const* other) const;
    bool CorrespondsTo(gobject* a, gobject* b) const;

private:
    SCGObject m_first;
    SCGObject m_second;
};

class AELine : public AEVertex {
public:
    AELine(SymGeometryConstructor* solver, SymScalarList* unknowns, gobject* line);
    int type() const override { return kTypeAELine; }
    // The coefficient vector (a, b) of the line's numeric equation: its normal.
    s_vector as_vector() const override;
    bool match_construction(construction*& step, bool make) override;
    gobject* line() const { return m_line.get(); }

private:
    SCGObject m_line;
};

// The base is perpendicular to the bisector of the two sides, which share the apex.
class AEIsosceles : public AEVertex {
public:
    AEIsosceles(SymGeometryConstructor* solver, SymScalarList* unknowns, AESegment* side1, AESegment* side2,
                AESegment* base);
    int type() const override { return kTypeAEIsosceles; }
    void on_added_to_constraint_engine(constraint_engine* engine) override;
    bool match_construction(construction*& step, bool make) override;
    void on_eliminated_adjacent_edge(gobject* e, constraint_engine* engine, int how) override;

    AESegment* side1() const;
    AESegment* side2() const;
    AESegment* base() const;
    bool HasSegment(AESegment const* s) const;
    bool SameSegments(AEIsosceles const* other) const;
    // Lets go of the dependency edges, which hold this vertex in turn.
    void release_dependencies();
    bool HaveOtherEliminableSegment(AESegment const* s, AESegment*& a, AESegment*& b) const;

private:
    SCGObject m_side1, m_side2, m_base;
    SCGObject m_dependencies[3];
};

// The bisector halves the angle between line 1 and line 2.
class AEBisector : public AEVertex {
public:
    AEBisector(SymGeometryConstructor* solver, SymScalarList* unknowns, AEVertex* line1, AEVertex* line2,
               AEVertex* bisector, int s23, int s13, int s12);
    int type() const override { return kTypeAEBisector; }
    void on_added_to_constraint_engine(constraint_engine* engine) override;
    bool match_construction(construction*& step, bool make) override;
    void on_eliminated_adjacent_edge(gobject* e, constraint_engine* engine, int how) override;

    AEVertex* line1() const;
    AEVertex* line2() const;
    AEVertex* bisector() const;
    int line2_against_bisector() const { return m_s23; }
    int line1_against_bisector() const { return m_s13; }
    int line1_against_line2() const { return m_s12; }
    void release_dependencies();

private:
    SCGObject m_line1, m_line2, m_bisector;
    SCGObject m_dependencies[3];
    int m_s23, m_s13, m_s12;
};

// The two directions are equal or perpendicular.
class AESameDirection : public edge {
public:
    AESameDirection(AEVertex* first, AEVertex* second, AEDirection relation);
    int type() const override { return kTypeAESameDirection; }
    int ce_type() const override { return kCeAngleEngine; }
    SCGObject copy_edge(gobject* first, gobject* second) override;
    AEDirection relation() const { return m_relation; }

private:
    AEDirection m_relation;
};

class angle_constraint_engine : public constraint_engine {
public:
    // When the planner is stuck: drops the isosceles relation whose segments
    // are least constrained, keeping every one that touches a target.
    gobject* try_graph_rewrite() override;
};

// ---- the construction steps of the planner path ----

class AENullConstruction : public construction, public SymConstruction {
public:
    explicit AENullConstruction(AEVertex* result);
    void do_construction() override;
    SCGObject output() override { return m_result; }

private:
    SCGObject m_result;
};

class AEConstructFromAngle : public construction, public SymConstruction {
public:
    AEConstructFromAngle(AEVertex* result, SymAngle* angle);
    void do_construction() override;
    void prepare_construction() override;
    SCGObject output() override { return m_result; }

private:
    int m_sense = 0;
    SCGObject m_angle;
    SCGObject m_given;
    SCGObject m_result;
};

class AEConstructFromDirection : public construction, public SymConstruction {
public:
    AEConstructFromDirection(AEVertex* result, gdirection* direction);
    void do_construction() override;
    void prepare_construction() override { prepare_sign(); }
    void prepare_sign();
    int sign() const { return m_sign; }
    SCGObject output() override { return m_result; }

private:
    int m_sign = 1;
    SCGObject m_direction;
    SCGObject m_result;
};

class AEConstructFromSameDirection : public construction, public SymConstruction {
public:
    AEConstructFromSameDirection(AEVertex* result, AESameDirection* edge);
    void do_construction() override;
    void prepare_construction() override;
    SCGObject output() override { return m_result; }

private:
    bool m_perpendicular;
    bool m_reversed = false;
    SCGObject m_given;
    SCGObject m_result;
};

class AEConstructBisectorMidline : public construction, public SymConstruction {
public:
    AEConstructBisectorMidline(AEVertex* first, AEVertex* second, AEVertex* result, int first_sign, int second_sign);
    bool seek_early_resolution() override { return true; }
    void do_construction() override;
    SCGObject output() override { return m_result; }

private:
    SCGObject m_first, m_second, m_result;
    int m_first_sign, m_second_sign;
};

class AEConstructBisectorEndline : public construction, public SymConstruction {
public:
    AEConstructBisectorEndline(AEVertex* given, AEVertex* bisector, AEVertex* result, int given_sign,
                               int bisector_sign);
    bool seek_early_resolution() override { return true; }
    void do_construction() override;
    SCGObject output() override { return m_result; }

private:
    SCGObject m_given, m_bisector, m_result;
    int m_given_sign, m_bisector_sign;
};

class AEConstructIsoscelesBase : public construction, public SymConstruction {
public:
    AEConstructIsoscelesBase(AESegment* side1, AESegment* side2, AESegment* result);
    bool seek_early_resolution() override { return true; }
    void do_construction() override;
    SCGObject output() override { return m_result; }

private:
    SCGObject m_side1, m_side2, m_result;
};

class AEConstructIsoscelesSide : public construction, public SymConstruction {
public:
    AEConstructIsoscelesSide(AESegment* other_side, AESegment* base, AESegment* result);
    bool seek_early_resolution() override { return true; }
    void do_construction() override;
    SCGObject output() override { return m_result; }

private:
    SCGObject m_other_side, m_base, m_result;
};

// Three segments of an equilateral triangle; no rule makes it and it computes nothing.
class AEConstructEquilateralSegments : public construction, public SymConstruction {
public:
    AEConstructEquilateralSegments(AESegment* first, AESegment* second, AESegment* third);
    bool seek_early_resolution() override { return true; }
    SCGObject output() override { return m_second; }

private:
    SCGObject m_first, m_second, m_third;
};

// The row generators of the linear system: each writes one whole coefficient
// row and its right-hand side.
class AEMatrixLineGenerator {
public:
    virtual ~AEMatrixLineGenerator() = default;
    virtual void generateRow(IntegerMatrix& M, DenseMatrix& R, int row) = 0;
};

// A one-ended direction edge on a vertex: x(V) is the normal of the given
// direction. The assembly of the system makes none (direction edges give no
// rows); it serves a caller that wants the direction as a row.
class AEDirectionMatrixLineGenerator : public AEMatrixLineGenerator {
public:
    AEDirectionMatrixLineGenerator(AEVertex* vertex, gdirection* direction);
    void generateRow(IntegerMatrix& M, DenseMatrix& R, int row) override;

private:
    int m_sign;
    SCGObject m_direction;
    SCGObject m_vertex;
};

class AngleEngine;

// What a pair of points on one carrier says about directions.
class IncidenceBasedConstraintCreator {
public:
    virtual ~IncidenceBasedConstraintCreator() = default;
    virtual void CreateConstraint(AngleEngine& engine, gobject* carrier, gpoint* p, gpoint* q) = 0;
};

// The radii to P and Q are the sides of an isosceles triangle on PQ.
class CircleIncidenceConstraintCreator : public IncidenceBasedConstraintCreator {
public:
    void CreateConstraint(AngleEngine& engine, gobject* carrier, gpoint* p, gpoint* q) override;
};

// PQ runs along the line: perpendicular to its normal.
class LineIncidenceConstraintCreator : public IncidenceBasedConstraintCreator {
public:
    void CreateConstraint(AngleEngine& engine, gobject* carrier, gpoint* p, gpoint* q) override;
};

// Vertices of a regular n-gon lie on its circumcircle.
class NgonIncidenceConstraintCreator : public IncidenceBasedConstraintCreator {
public:
    void CreateConstraint(AngleEngine& engine, gobject* carrier, gpoint* p, gpoint* q) override;
};

// What a transformation says about the segment PQ and its image P'Q'.
class TransformBasedConstraintCreator {
public:
    virtual ~TransformBasedConstraintCreator() = default;
    virtual void CreateConstraint(AngleEngine& engine, gobject* p, gobject* q, gobject* p_image, gobject* q_image) = 0;
};

// The mirror bisects PQ and P'Q'.
class ReflectionBasedConstraintCreator : public TransformBasedConstraintCreator {
public:
    explicit ReflectionBasedConstraintCreator(gobject* mirror) : m_mirror(mirror) {}
    void CreateConstraint(AngleEngine& engine, gobject* p, gobject* q, gobject* p_image, gobject* q_image) override;

private:
    gobject* m_mirror;
};

// P'Q' is PQ turned by the rotation's angle.
class RotationBasedConstraintCreator : public TransformBasedConstraintCreator {
public:
    explicit RotationBasedConstraintCreator(SymScalar theta) : m_theta(std::move(theta)) {}
    void CreateConstraint(AngleEngine& engine, gobject* p, gobject* q, gobject* p_image, gobject* q_image) override;

private:
    SymScalar m_theta;
};

// P'Q' is parallel to PQ (translations and dilatations).
class TranslationBasedConstraintCreator : public TransformBasedConstraintCreator {
public:
    void CreateConstraint(AngleEngine& engine, gobject* p, gobject* q, gobject* p_image, gobject* q_image) override;
};

class AngleEngine {
public:
    // A point and its image under one transformation.
    struct ImagePair {
        gobject* source;
        gobject* image;
    };

    // model receives the fresh angles of free directions.
    AngleEngine(SymGeometryConstructor* solver, SymGeomModel* model, bool use_matrix = true);
    ~AngleEngine();
    AngleEngine(AngleEngine const&) = delete;
    AngleEngine& operator=(AngleEngine const&) = delete;

    void CreateModel(constraint_engine& figure);

    AELine* CorrespondingVertex(gobject* object);
    AESegment* CorrespondingSegment(gobject* p, gobject* q);
    AESegment* FindOrAddSegment(gobject* p, gobject* q);
    void AddSameDirectionConstraint(AEVertex* v1, AEVertex* v2, AEDirection relation);
    void AddIsoscelesConstraint(AESegment* side1, AESegment* side2, AESegment* base);
    void AddBisectorConstraint(AEVertex* line1, AEVertex* line2, AEVertex* bisector);
    void AddAngleConstraint(AEVertex* v1, AEVertex* v2, SymScalar const& value, int agreement, int sense);

    // The harvesting passes, in the order CreateModel runs them.
    void AddLines(constraint_engine& figure);
    void AddAngles(constraint_engine& figure);
    void AddIncidenceBasedConstraints(constraint_engine& figure);
    void AddTangencyBasedConstraints(constraint_engine& figure);
    void AddCongruenceBasedConstraints(constraint_engine& figure);
    void AddImplicitCongruenceBasedConstraints(constraint_engine& figure);
    void AddTransformBasedConstraints(constraint_engine& figure);
    void AddCircleBasedConstraints(constraint_engine& figure);
    void AddNgonBasedConstraints(constraint_engine& figure);
    void AddAngleBisectorBasedConstraints(constraint_engine& figure);

    // Every unordered pair of the carrier's points once, earlier point first.
    void AddIncidenceBasedConstraints(gobject* carrier, IncidenceBasedConstraintCreator& creator, int edge_type);
    // The pairing step: every unordered pair of the list once, sources with their images.
    void AddTransformBasedConstraints(gobject* transformation, std::vector<ImagePair>& points,
                                      TransformBasedConstraintCreator& creator);
    void AddTranslationBasedConstraints(gobject* translation);
    void AddReflectionBasedConstraints(gobject* reflection);
    void AddRotationBasedConstraints(gobject* rotation);
    void AddLineTranslationBasedConstraints(gobject* line, gobject* image);
    void AddLineReflectionBasedConstraints(gobject* line, gobject* image, gobject* mirror);
    void AddLineRotationBasedConstraints(gobject* line, gobject* image, SymScalar const& theta);
    void AddPointReflectionBasedConstraints(gobject* point, gobject* image, gobject* mirror);
    void AddPointRotationBasedConstraints(gobject* point, gobject* image, SymScalar const& theta, gpoint* centre);

    // Points on the carrier, direct then indirect; without repeats and in first-met order.
    void GetIncidentPoints(gobject* carrier, std::vector<gpoint*>& points, int edge_type);
    void GetAdjacentObjects(gobject* object, std::vector<edge*>& edges, int type_code);
    void GetDirectIncidentPoints(gobject* object, std::vector<gpoint*>& points, int edge_type);
    // Points on a bisector line through the common point of the lines it bisects.
    void GetIndirectIncidentPoints(gobject* object, std::vector<gpoint*>& points);
    // The points on a reflection's mirror line, each its own image.
    void GetFixedLineImages(gobject* reflection, std::vector<gpoint*>& points);
    // Congruent segments AB and CD are opposite sides of a parallelogram ABCD.
    bool HaveParallellogram(gcongruence4* k);
    void AddParallellogramBasedConstraints(gcongruence4* k);
    // The line from the common point of two tangents to the centre bisects them.
    void AddCommonTangentConstraints(gobject* circle, gobject* first, gobject* second);

    bool MeasureAngle(gobject* first, gobject* second, SymScalar& result);
    // As MeasureAngle, but true only when the value agrees with the numeric angle n
    // between the lines (or pi - n) within 1e-7 * (1 + |n|), modulo pi: relations that
    // contradict each other solve to a confident wrong value, and the figure is the judge.
    bool MeasureAngleChecked(gobject* first, gobject* second, SCReal numeric_angle, SymScalar& result);
    bool MeasureDirection(gobject* line, SymScalar& result);
    int ResolveModel();
    int ResolveModelUsingMatrix();
    bool CreateMatrix(IntegerMatrix*& M, DenseMatrix*& R, DenseMatrix*& S);
    int IndexElements();
    int CountMatrixRows();
    void CreateSeedMatrix(DenseMatrix& S);
    void ExtractSolutions(DenseMatrix& X);
    void SpreadTargets();
    bool ContainsUnknowns(SymScalar& s);
    SymScalar Simplify(SymScalar const& s);

    angle_constraint_engine& graph() { return m_graph; }
    SymScalarList& unknowns() { return m_unknowns; }
    SymGeometryConstructor* solver() const { return m_solver; }

private:
    void Add(gobject* g);

    angle_constraint_engine m_graph;
    SymScalarList m_unknowns;
    SymGeometryConstructor* m_solver;
    SymGeomModel* m_model;
    bool m_use_matrix;
    bool m_resolved = false;
    int m_resolve_result = 0;
};

// The integer d of k's parity nearest to t (halves rounded away from zero);
// t beyond the int range clamps to its ends.
int AEIsoscelesParity(double t, int k);

// The exact angle from line p to line q as the engine's measurement takes it:
// true only when the angle engine settles it and its value agrees with the
// numeric angle n (or pi - n) within 1e-7 * (1 + |n|); otherwise false and
// the caller takes its other methods. Algebra exceptions do not escape.
bool AngleEngineMeasureAngle(GeometryEngine& engine, gobject* p, gobject* q, SCReal numeric_angle, SymScalar& result);

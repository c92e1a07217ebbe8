#pragma once

// Relations that join three objects and can be solved for any one of them:
// the midpoint, the point at a proportion between two points, the
// perpendicular bisector of two points, the bisector of two lines and the
// tangent of a curve at a point. Each is a vertex tied to its objects by
// three dependency edges; once one of those edges is eliminated (graph
// degree 4) it places the object at that edge's end, numerically and
// symbolically. Also the symbolic steps they create.

#include "geometry/gbisector.h"
#include "geometry/gcurve_tangent.h"
#include "geometry/gmidpoint.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymConstruction.h"
#include "symgeometry/SymEdge.h"

class gcurve;

// ---- relation objects ----

class SymGMidpoint : public gmidpoint, public SymGeomObj {
public:
    // M is the midpoint of A and B.
    SymGMidpoint(SymGeometryConstructor* constructor, gpoint* a, gpoint* b, gpoint* m)
        : gmidpoint(a, b, m), SymGeomObj(constructor) {}

    // Only at graph degree 4; the eliminated dependency edge names the output.
    bool match_construction(construction*& step, bool make) override;
    // The caller owns the step.
    construction* sym_create_construction();
    void Accept(gobjectVisitor& visitor) override { visitor.VisitSymGMidpoint(*this); }

protected:
    SCGObject create_copy(gpoint* a, gpoint* b, gpoint* m) override;
};

// P = (1 - t) A + t B with the proportion t a symbolic quantity.
class SymGProportionalpoint : public gproportionalpoint, public SymGeomObj, public QuantitativeSymEdge {
public:
    SymGProportionalpoint(SymGeometryConstructor* constructor, gpoint* a, gpoint* b, gpoint* p, SCReal t,
                          SymScalar const& proportion);

    bool match_construction(construction*& step, bool make) override;
    construction* sym_create_construction();
    bool is_scalar() const override { return true; }

    SymScalar SymValue() override { return m_proportion; }
    SymScalar& SymbolicQuantity() override { return m_proportion; }
    void SetSymbolicQuantity(SymScalar q) override { m_proportion = q; }
    // The quantity's cached value and the numeric proportion both become v.
    void SetQuantityRealValue(SCReal const& v) override;
    // The parameter of P's projection on AB (0 at A, 1 at B); 0 when A and B
    // are closer than 1e-4.
    SCReal MeasureQuantityRealValue() override;
    bool Exists() override { return exists(); }

    void AddToVariableEnginePass0(VariableEngine& e) override { QuantitativeSymEdge::AddToVariableEnginePass0(e); }
    void AddToVariableEngine(VariableEngine& e) override { QuantitativeSymEdge::AddToVariableEngine(e); }
    void RefreshFromVariableEngine(VariableEngine& e) override { QuantitativeSymEdge::RefreshFromVariableEngine(e); }
    void RefreshVariableEngine(VariableEngine& e) override { QuantitativeSymEdge::RefreshVariableEngine(e); }
    void AgeAssociatedExpressions(VariableEngine& e) override { QuantitativeSymEdge::AgeAssociatedExpressions(e); }
    bool HaveVariable() override { return QuantitativeSymEdge::HaveVariable(); }
    void Accept(gobjectVisitor& visitor) override { visitor.VisitSymProportionalpoint(*this); }

protected:
    SCGObject create_copy(gpoint* a, gpoint* b, gpoint* m) override;

private:
    SymScalar m_proportion;
};

class SymGPerpendicularBisector : public gperpendicular_bisector, public SymGeomObj {
public:
    // line may be null: a new symbolic line at the numeric bisector is then
    // made when the relation joins an engine.
    SymGPerpendicularBisector(SymGeometryConstructor* constructor, gpoint* a, gpoint* b, gline* line)
        : gperpendicular_bisector(a, b, line), SymGeomObj(constructor) {}

    void on_added_to_constraint_engine(constraint_engine* engine) override;
    bool match_construction(construction*& step, bool make) override;
    construction* create_construction();
    void Accept(gobjectVisitor& visitor) override { visitor.VisitSymGPerpendicularBisector(*this); }
};

// Carries no symbolic value of its own; it only makes symbolic steps.
class SymGAngleBisector : public gangle_bisector {
public:
    // The signs from the lines' positions, the second times selector.
    SymGAngleBisector(SymGeometryConstructor* constructor, gline* l1, gline* l2, int selector)
        : gangle_bisector(l1, l2, selector), m_constructor(constructor) {}
    SymGAngleBisector(SymGeometryConstructor* constructor, gline* l1, gline* l2, gline* bisector, int first_sign,
                      int second_sign, bool external = true)
        : gangle_bisector(l1, l2, bisector, first_sign, second_sign, external), m_constructor(constructor) {}

    void on_added_to_constraint_engine(constraint_engine* engine) override;
    bool match_construction(construction*& step, bool make) override;
    construction* create_construction();
    void Accept(gobjectVisitor& visitor) override { visitor.VisitSymGAngleBisector(*this); }

    // Not owned.
    SymGeometryConstructor* m_constructor;
};

class SymGCurveTangent : public gcurve_tangent, private SymGeomObj {
public:
    SymGCurveTangent(SymGeometryConstructor* constructor, gcurve* curve, gpoint* point, gbasic_geomobj* tangent)
        : gcurve_tangent(curve, point, tangent), SymGeomObj(constructor) {}

    // Always the tangent line, whichever dependency edge was eliminated.
    construction* create_construction() override;
    void Accept(gobjectVisitor& visitor) override { visitor.VisitSymGCurveTangent(*this); }
    SymGeometryConstructor* Constructor() const { return m_constructor; }
};

// ---- the steps they make ----

// Mode 1: the midpoint of first and second; mode 0: first is the midpoint
// and the output the far end 2 first - second.
class SymConstructMidpoint : public construct_mid_point, public SymConstruction {
public:
    SymConstructMidpoint(SymGeometryConstructor* constructor, gpoint* first, gpoint* second, gbasic_geomobj* output,
                         bool mode)
        : construct_mid_point(first, second, output, mode ? 1 : 0), SymConstruction(constructor) {}
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

// Case 2: P from A = first and B = second; 1: B from P = first and A =
// second; 0: A from P = first and B = second. The proportion is read afresh
// from the relation at every run.
class SymConstructProportionalpoint : public construct_proportional_point, public SymConstruction {
public:
    SymConstructProportionalpoint(SymGeometryConstructor* constructor, gpoint* first, gpoint* second,
                                  gbasic_geomobj* output, SymGProportionalpoint* relation, int role)
        : construct_proportional_point(first, second, output, relation, role), SymConstruction(constructor) {}
    // A proportion that is exactly 0 (case 1) or 1 (case 0) leaves the output
    // non-existent with its previous symbolic value; the constructed mark is
    // set either way.
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

class SymConstructPerpendicularBisector : public construct_perpendicular_bisector, public SymConstruction {
public:
    SymConstructPerpendicularBisector(SymGeometryConstructor* constructor, gpoint* a, gpoint* b, gbasic_geomobj* output)
        : construct_perpendicular_bisector(a, b, output), SymConstruction(constructor) {}
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

// Through the shared end point of two segments when it is already
// constructed, else through the lines' crossing. The numeric line becomes the
// normalised symbolic one.
class SymConstructAngleBisectorMidLine : public construct_angle_bisector_mid_line, public SymConstruction {
public:
    SymConstructAngleBisectorMidLine(SymGeometryConstructor* constructor, gline* l1, gline* l2, int first_sign,
                                     int second_sign, gbasic_geomobj* output)
        : construct_angle_bisector_mid_line(l1, l2, first_sign, second_sign, output), SymConstruction(constructor) {}
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

// The curve's symbolic tangent at the point, oriented like the output's
// numeric line, which then becomes its normalised value. During a mechanics
// resolve the tangent of a locus or envelope keeps its value.
class SymConstructCurveTangent : public construct_curve_tangent, public SymConstruction {
public:
    SymConstructCurveTangent(SymGeometryConstructor* constructor, gcurve* curve, gpoint* point, gbasic_geomobj* output)
        : construct_curve_tangent(curve, point, output), SymConstruction(constructor) {}
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

#pragma once

// Equation edges of lines, circles and conics: the coefficients of the
// equation in a fixed normal form are the edge's components. Line and conic
// coefficients are defined up to a common factor and may be rescaled before
// they are pushed; circle coefficients (x^2 and y^2 with coefficient 1) are
// pushed as measured.

#include "geometry/edgeEquation.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEdge.h"
#include "symgeometry/SymEllipse.h"

// a x + b y + c = 0.
class SymLineEquation : public gline_equation, public VectorSymEdge {
public:
    SymLineEquation(gobject* line, SymLine const& l, SymScalar const& equation, bool axis);

    // 0: a, 1: b, 2: c; any other index reads a and sets nothing.
    SymScalar SymbolicComponentValue(int i) override;
    void SetSymbolicComponent(int i, SymScalar k) override;
    // The symbolic line's cache takes the values as given; the numeric edge
    // takes them with a unit normal.
    void SetRealValue(SCReal* values) override;
    SCReal MeasureComponentRealValue(int i) override;
    bool CanScale() override { return true; }

    void AddToVariableEngine(VariableEngine& e) override { VectorSymEdge::AddToVariableEngine(e); }
    void RefreshFromVariableEngine(VariableEngine& e) override { VectorSymEdge::RefreshFromVariableEngine(e); }
    void RefreshVariableEngine(VariableEngine& e) override { VectorSymEdge::RefreshVariableEngine(e); }
    void AgeAssociatedExpressions(VariableEngine& e) override { VectorSymEdge::AgeAssociatedExpressions(e); }
    bool HaveVariable() override { return VectorSymEdge::HaveVariable(); }
    void ApplyFunctional(SymScalarFunctional& f) override;
    // An axis is never numerically fixed.
    bool numerically_fixed_coordinates() override;
    bool IsAxis() override { return m_axis; }

    // The symbolic line oriented as m.
    SymLine AsLine(s_line const& m) const;
    SymLine const& Line() const { return m_line; }
    // The equation as the program or the notifying construction gave it.
    SymScalar const& Equation() const { return m_equation; }

private:
    SymLine m_line;
    SymScalar m_equation;
    bool m_axis;
};

// x^2 + y^2 + D x + E y + F = 0.
class SymCircleEquation : public gcircle_equation, public VectorSymEdge {
public:
    SymCircleEquation(gobject* circle, SymCircle const& c, SymScalar const& equation);

    // 0: D, 1: E, 2: F; any other index reads the radius and sets nothing.
    SymScalar SymbolicComponentValue(int i) override;
    void SetSymbolicComponent(int i, SymScalar k) override;
    // Centre (-D/2, -E/2); the radius is the square root of u^2 + v^2 - F
    // when that is positive, else that value itself (0 or negative).
    void SetRealValue(SCReal* values) override;
    SCReal MeasureComponentRealValue(int i) override;

    void AddToVariableEngine(VariableEngine& e) override { VectorSymEdge::AddToVariableEngine(e); }
    void RefreshFromVariableEngine(VariableEngine& e) override { VectorSymEdge::RefreshFromVariableEngine(e); }
    void RefreshVariableEngine(VariableEngine& e) override { VectorSymEdge::RefreshVariableEngine(e); }
    void AgeAssociatedExpressions(VariableEngine& e) override { VectorSymEdge::AgeAssociatedExpressions(e); }
    bool HaveVariable() override { return VectorSymEdge::HaveVariable(); }
    void ApplyFunctional(SymScalarFunctional& f) override;
    bool numerically_fixed_coordinates() override;

    SymCircle const& Circle() const { return m_circle; }

private:
    SymCircle m_circle;
    SymScalar m_equation;
};

// A x^2 + B y^2 + 2C xy + 2D x + 2E y + F = 0; the components read the
// coefficients through the conic's negated flag.
class SymEllipseEquation : public gellipse_equation, public VectorSymEdge {
public:
    SymEllipseEquation(gobject* conic, SymEllipse const& q, SymScalar const& equation);

    // 0 to 5: A to F; any other index reads A. The cached values are
    // recomputed from the variables.
    SymScalar SymbolicComponentValue(int i) override;
    // Stores the coefficient so that component i reads back as k; any other
    // index is ignored.
    void SetSymbolicComponent(int i, SymScalar k) override;
    // The numeric edge takes the conic of these coefficients; the symbolic
    // conic's cache takes them as they are, without rescaling.
    void SetRealValue(SCReal* values) override;
    // Of the object's conic now; 0 for any other index.
    SCReal MeasureComponentRealValue(int i) override;
    bool CanScale() override { return true; }

    void AddToVariableEngine(VariableEngine& e) override { VectorSymEdge::AddToVariableEngine(e); }
    void RefreshFromVariableEngine(VariableEngine& e) override;
    void RefreshVariableEngine(VariableEngine& e) override { VectorSymEdge::RefreshVariableEngine(e); }
    // Registered coefficients stay as they are: the engine calls this only
    // while objects are dragged.
    void AgeAssociatedExpressions(VariableEngine&) override {}
    bool HaveVariable() override { return VectorSymEdge::HaveVariable(); }
    void ApplyFunctional(SymScalarFunctional& f) override;
    bool numerically_fixed_coordinates() override;

    SymEllipse const& Conic() const { return m_conic; }
    // Reads the conic again from a private copy of the equation in X and Y;
    // unchanged when the equation is no longer a conic. Defined where the
    // equation reader lives.
    void RecomputeConic();

private:
    SymScalar* Coefficient(int i);

    SymEllipse m_conic;
    SymScalar m_equation;
};

/*
 * Ties the symbolic equation of a line, circle or conic to the numeric equation edge of the same
 * object. Each edge holds a symbolic shape, whose coefficients are reached by index, and the
 * equation it came from. Measuring reads the coefficients off the object as it is now, while
 * SetRealValue writes given numbers to both the numeric edge and the symbolic shape's cache. The
 * index order has to agree between reading, setting and measuring, or values would land on the
 * wrong coefficient.
 */
#include "symgeometry/SymEquationEdges.h"

#include "algebra/RValueVariables.h"
#include "algebra/SCPrimitiveReal.h"

#include "algebra/SymScalarFunctional.h"
#include "algebra/SymScalarFunctionalMaintenance.h"
#include "geometry/coregeom.h"

// ---- SymLineEquation ----

SymLineEquation::SymLineEquation(gobject* line, SymLine const& l, SymScalar const& equation, bool axis)
    : gline_equation(line, l.NormalisedRealLine()), VectorSymEdge(3), m_line(l), m_equation(equation), m_axis(axis) {}

SymScalar SymLineEquation::SymbolicComponentValue(int i) {
    if (i == 1) return m_line.normal.y();
    if (i == 2) return m_line.constant;
    return m_line.normal.x();
}

void SymLineEquation::SetSymbolicComponent(int i, SymScalar k) {
    // setxy replaces both coordinates, so the one that is not being set is passed back in.
    if (i == 0) m_line.normal.setxy(k, m_line.normal.y());
    else if (i == 1) m_line.normal.setxy(m_line.normal.x(), k);
    else if (i == 2) m_line.constant = k;
}

void SymLineEquation::SetRealValue(SCReal* values) {
    s_line l(values[0], values[1], values[2]);
    // Must come before normalise, which changes l in place: 3, 4, 10 reach the symbolic line as
    // they are and the numeric edge as 0.6, 0.8, 2.
    m_line.SetRealLine(l);
    l.normalise();
    set_line(l);
}

SCReal SymLineEquation::MeasureComponentRealValue(int i) {
    // Without a first object a default line is measured, so the call still returns a value.
    s_line l = first() ? first()->as_line() : s_line();
    if (i == 1) return l.normal.y;
    if (i == 2) return l.c;
    return l.normal.x;
}

void SymLineEquation::ApplyFunctional(SymScalarFunctional& f) { f.ApplyRecursive(m_equation); }

// One locked coefficient is enough to make the line count as fixed.
bool SymLineEquation::numerically_fixed_coordinates() {
    if (m_axis) return false;
    return IsLockedNumber(m_line.normal.x()) || IsLockedNumber(m_line.normal.y()) || IsLockedNumber(m_line.constant);
}

SymLine SymLineEquation::AsLine(s_line const& m) const {
    // Negating all three coefficients keeps the line but turns its direction round, so the sign of
    // the normals' dot product decides: (0, 1) against (0, -2) gives -2 and the negated line.
    // Perpendicular normals give the negated line as well.
    double dot = (m_line.normal.x().RealValue() * m.normal.x + m_line.normal.y().RealValue() * m.normal.y).AsDouble();
    return dot > 0 ? m_line : -m_line;
}

// ---- SymCircleEquation ----

SymCircleEquation::SymCircleEquation(gobject* circle, SymCircle const& c, SymScalar const& equation)
    : gcircle_equation(circle, c.RealCircle()), VectorSymEdge(3), m_circle(c), m_equation(equation) {}

SymScalar SymCircleEquation::SymbolicComponentValue(int i) {
    switch (i) {
    case 0: return m_circle.D;
    case 1: return m_circle.E;
    case 2: return m_circle.F;
    default: return m_circle.radius;
    }
}

void SymCircleEquation::SetSymbolicComponent(int i, SymScalar k) {
    if (i == 0) m_circle.D = k;
    else if (i == 1) m_circle.E = k;
    else if (i == 2) m_circle.F = k;
}

// Completes the square: D = -4, E = 2, F = -4 give the centre (2, -1), w = 4 + 1 + 4 = 9 and
// radius 3. A w that is not positive is kept as the radius, so no root of a negative number is
// taken.
void SymCircleEquation::SetRealValue(SCReal* values) {
    SCReal u = -values[0] / SCReal(2);
    SCReal v = -values[1] / SCReal(2);
    SCReal w = u * u + v * v - values[2];
    SCReal r = w.AsDouble() > 0 ? sqrt(w) : w;
    s_circle c(s_point(u, v), r);
    set_circle(c);
    m_circle.SetRealCircle(c);
}

// Expands (x - u)^2 + (y - v)^2 = r^2: centre (2, -1) and radius 3 give D = -4, E = 2, F = 4 + 1 -
// 9 = -4.
SCReal SymCircleEquation::MeasureComponentRealValue(int i) {
    s_circle c = first() ? first()->as_circle() : s_circle();
    SCReal u = c.centre.x;
    SCReal v = c.centre.y;
    switch (i) {
    case 0: return SCReal(-2) * u;
    case 1: return SCReal(-2) * v;
    case 2: return u * u + v * v - c.radius * c.radius;
    default: return c.radius;
    }
}

void SymCircleEquation::ApplyFunctional(SymScalarFunctional& f) { f.ApplyRecursive(m_equation); }

bool SymCircleEquation::numerically_fixed_coordinates() {
    return IsLockedNumber(m_circle.center.x()) || IsLockedNumber(m_circle.center.y()) ||
           IsLockedNumber(m_circle.radius);
}

// ---- SymEllipseEquation ----

SymEllipseEquation::SymEllipseEquation(gobject* conic, SymEllipse const& q, SymScalar const& equation)
    : gellipse_equation(conic, q.RealEllipse()), VectorSymEdge(6), m_conic(q), m_equation(equation) {}

// Points into m_conic itself, so a write through the result changes the conic. Null marks an index
// outside 0 to 5, and callers with an unchecked index have to test for it.
SymScalar* SymEllipseEquation::Coefficient(int i) {
    SymScalar* coefficients[6] = {&m_conic.A, &m_conic.B, &m_conic.C, &m_conic.D, &m_conic.E, &m_conic.F};
    return i >= 0 && i < 6 ? coefficients[i] : nullptr;
}

SymScalar SymEllipseEquation::SymbolicComponentValue(int i) {
    SymScalar* c = Coefficient(i);
    SymScalar k = c ? *c : m_conic.A;
    if (m_conic.negated) k = -k;
    SCRealReevaluateFunctional reevaluate;
    reevaluate.ApplyRecursive(k);
    return k;
}

void SymEllipseEquation::SetSymbolicComponent(int i, SymScalar k) {
    // The sign is undone on the way in as it is applied on the way out: with negated set, 5 is
    // stored as -5 and read as 5.
    if (SymScalar* c = Coefficient(i)) *c = m_conic.negated ? -k : k;
}

void SymEllipseEquation::SetRealValue(SCReal* values) {
    s_ellipse q(values[0], values[1], values[2], values[3], values[4], values[5]);
    set_conic(q);
    m_conic.SetRealEllipse(q, false);
}

SCReal SymEllipseEquation::MeasureComponentRealValue(int i) {
    if (i < 0 || i >= 6) return SCReal(0);
    SCReal c[6];
    measured_ellipse().get_coefficients(c[0], c[1], c[2], c[3], c[4], c[5]);
    return c[i];
}

void SymEllipseEquation::RefreshFromVariableEngine(VariableEngine& e) {
    // The base class has to bring in the engine's values first; the coefficients' cached numbers
    // are then worked out from them.
    VectorSymEdge::RefreshFromVariableEngine(e);
    m_conic.ReevaluateRealValuesOfCoefficients();
}

void SymEllipseEquation::ApplyFunctional(SymScalarFunctional& f) { f.ApplyRecursive(m_equation); }

bool SymEllipseEquation::numerically_fixed_coordinates() {
    for (int i = 0; i < 6; ++i) {
        // Tests the coefficient with the sign under which it is read as a component. The index
        // stays within 0 to 5, so the pointer is not null.
        SymScalar k = m_conic.negated ? -*Coefficient(i) : *Coefficient(i);
        if (IsLockedNumber(k)) return true;
    }
    return false;
}

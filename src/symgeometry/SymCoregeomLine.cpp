// Symbolic lines: normal . P + constant = 0.

#include <cmath>

#include "algebra/RValueKinds.h"
#include "base/CEString.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymCoregeom.h"

namespace {

// Below this size the cached value of b is too close to zero to settle whether the line is
// vertical.
constexpr double kNearlyVertical = 1e-8;

// A fresh variable per call; variables are identified by name.
SymScalar EquationVariable(char const* name) { return SymScalar(CEString(name), SCReal(1), false); }

SymScalar Equation(SymScalar const& left, SymScalar const& right) {
    return SymScalar(new EqualRValue(left, right, false, false), SCReal(0));
}

} // namespace

SymLine::SymLine() : normal(SymScalar(1), SymScalar(0), false), constant(0) {}

SymLine::SymLine(SymScalar const& a, SymScalar const& b, SymScalar const& c, bool unit)
    : normal(a, b, unit), constant(c) {}

SymLine::SymLine(SymVector const& n, SymScalar const& c) : normal(n), constant(c) {}

// The constant is chosen so that p satisfies the equation: n = (1, 2) and p = (3, 4) give -11, and
// 3 + 8 - 11 = 0.
SymLine::SymLine(SymVector const& n, SymPoint const& p) : normal(n), constant((-n) * p) {}

SymLine::SymLine(SymVector3D const& v) : normal(v.x, v.y, false), constant(v.z) {}

void SymLine::SetRealLine(s_line const& line) {
    normal.setrealxy(line.normal.x, line.normal.y);
    constant.SetRealValue(line.c);
}

// Works on the real values alone and leaves the expressions untouched. Normal (3, 4) with constant
// 10 becomes (0.6, 0.8) with constant 2. The normal must not be zero, since its length is
// inverted.
s_line SymLine::NormalisedRealLine() const {
    SCReal b = normal.y().RealValue();
    SCReal a = normal.x().RealValue();
    SCReal k = s_vector(a, b).length().inverse();
    return s_line(a * k, b * k, constant.RealValue() * k);
}

void SymLine::normalise() {
    SymScalar l = normal.representation()->length();
    // A normal of length one is left alone, which spares both expressions a needless factor.
    if (l.IsOne()) return;
    SymScalar k = SymScalar(1) / l;
    // The constant takes the same factor as the normal; scaling only one of them would move the
    // line.
    constant = constant * k;
    normal = normal * k;
}

// The same points satisfy the negated equation, but the normal turns round, so signed distances to
// the line change sign.
SymLine SymLine::operator-() const { return SymLine(-normal.x(), -normal.y(), -constant, false); }

SymPoint SymLine::point_nearest_origin() const {
    SymScalar l = normal.representation()->length();
    // Dividing by the squared length allows for a normal that is not unit: normal (3, 4) and
    // constant 10 give (-1.2, -1.6).
    return SymPoint(((-constant) / (l * l)) * normal);
}

void SymLine::parametric_equations(SymScalar const& t, SymScalar& x, SymScalar& y) const {
    SymScalar a = normal.x();
    SymScalar b = normal.y();
    SymScalar n = a * a + b * b;
    SymScalar px = ((-constant) * a) / n;
    SymScalar py = ((-constant) * b) / n;
    // At t = 0 this is the point nearest the origin. The direction (b, -a) is perpendicular to the
    // normal and has its length, so t measures distance only when the normal is unit.
    x = px + t * b;
    y = py - t * a;
}

SymScalar SymLine::homogeneous_equation_as_symscalar() const {
    SymScalar X = EquationVariable("X");
    SymScalar Y = EquationVariable("Y");
    SymScalar lhs = (normal.x() * X + normal.y() * Y) + constant;
    return SymScalar(new EqualRValue(lhs, SymScalar(0), false, true), SCReal(0));
}

SymScalar SymLine::slope_intercept_equation_as_symscalar() const {
    SymScalar X = EquationVariable("X");
    SymScalar Y = EquationVariable("Y");
    SymScalar a = normal.x();
    SymScalar b = normal.y();
    SymScalar c = constant;
    SymScalar result;
    // The exact zero is tested first because the later forms divide by b. With a = 2, b = 0 and c
    // = -6 the equation is X = 3.
    if (b.IsZero()) {
        result = Equation(X, (-c) / a);
    } else if (fabs(b.RealValue().AsDouble()) < kNearlyVertical) {
        SymScalar vertical = Equation(X, (-c) / a);
        SymScalar sloped = Equation(Y, ((-a) / b) * X - c / b);
        // The expression for b is not known to be zero although its value is tiny, so both
        // equations are kept and b selects between them.
        result = SymScalar(new IfZeroRValue(b, vertical, sloped, true));
    } else if (b.IsOne()) {
        // With b equal to one the division is left out: a = 2 and c = -3 give Y = -2X + 3.
        result = Equation(Y, (-a) * X - c);
    } else {
        result = Equation(Y, ((-a) / b) * X - c / b);
    }
    return result->Evaluate();
}

SymScalar SymLine::equation_as_symscalar(LineEquationStyle style) const {
    return style == HomogeneousLineEquation ? homogeneous_equation_as_symscalar()
                                            : slope_intercept_equation_as_symscalar();
}

CEString SymLine::homogeneous_equation(int format) const {
    return homogeneous_equation_as_symscalar().AsString(format);
}

CEString SymLine::slope_intercept_equation(int format) const {
    return slope_intercept_equation_as_symscalar().AsString(format);
}

CEString SymLine::equation_as_string(LineEquationStyle style, int format) const {
    return style == HomogeneousLineEquation ? homogeneous_equation(format) : slope_intercept_equation(format);
}

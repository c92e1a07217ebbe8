// Symbolic circles: centre and radius beside D, E, F.

#include "base/CEString.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymCoregeom.h"

// Keeps a circle in two forms side by side, centre with radius and the coefficients of X² + Y² +
// DX + EY + F = 0. Whichever form is written, the other is derived from it straight away, so
// readers can use either without a check. The default circle is zero in both forms.
SymCircle::SymCircle() : center(SymScalar(0), SymScalar(0)), radius(0), D(0), E(0), F(0) {}

SymCircle::SymCircle(SymVector3D const& v) : center(v.x, v.y), radius(v.z), D(0), E(0), F(0) { ComputeCoefficients(); }

void SymCircle::ComputeCoefficients() {
    SymScalar cx = center.x();
    SymScalar cy = center.y();
    D = SymScalar(-2) * cx;
    E = SymScalar(-2) * cy;
    SymScalar rr = radius * radius;
    SymScalar yy = cy * cy;
    SymScalar xx = cx * cx;
    // Centre (1, 2) with radius 3 gives D = -2, E = -4 and F = 1 + 4 - 9 = -4.
    F = (xx + yy) - rr;
}

void SymCircle::ComputeCenterAndRadius() {
    SymScalar cx = (-D) / SymScalar(2);
    SymScalar cy = (-E) / SymScalar(2);
    center = SymPoint(cx, cy);
    // This uses the halved coefficients from above; a real radius needs F to be no greater than
    // cx² + cy².
    radius = sqrt((pow(cx, SymScalar(2)) + pow(cy, SymScalar(2))) - F);
}

void SymCircle::setcoefficients(SymScalar const& d, SymScalar const& e, SymScalar const& f) {
    D = d;
    E = e;
    F = f;
    ComputeCenterAndRadius();
}

SymScalar SymCircle::equation_as_symscalar() const {
    SymScalar X(CEString("X"), SCReal(1), false);
    SymScalar Y(CEString("Y"), SCReal(1), false);
    return (((X * X + Y * Y) + D * X) + E * Y) + F;
}

void SymCircle::parametric_equations(SymScalar const& t, SymScalar& x, SymScalar& y) const {
    SymPoint c(center);
    SymScalar cosine = cos(t);
    SymScalar sine = sin(t);
    x = c.x() + radius * cosine;
    y = c.y() + radius * sine;
}

void SymCircle::SetRealCircle(s_circle const& circle) {
    SCReal x = circle.centre.x;
    SCReal y = circle.centre.y;
    SCReal r = circle.radius;
    center.setrealxy(x, y);
    radius.SetRealValue(r);
    // The coefficients get their real values from the same three numbers, which keeps both forms
    // in step.
    D.SetRealValue(SCReal(-2) * x);
    E.SetRealValue(SCReal(-2) * y);
    F.SetRealValue((x * x + y * y) - r * r);
}

s_circle SymCircle::RealCircle() const { return s_circle(center.RealPoint(), radius.RealValue()); }

#include "engine/GeometryFactory.h"

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueBases.h"
#include "algebra/RValueKinds.h"
#include "algebra/SymScalarList.h"
#include "algebra/polynomial.h"
#include "base/CEString.h"
#include "base/Downcast.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEllipse.h"

namespace {

// A private copy multiplied out at its top level; the caller's tree is
// shared elsewhere and must not change. Throws AlgebraException past the
// expansion limit.
SymScalar ExpandedCopy(SymScalar const& e) {
    SymScalar copy(e);
    copy.OwnContents();
    copy.ExpandTop();
    return copy;
}

bool HoldsEquation(SymScalar e) { return e.Contains(rv_equal); }

// An upper bound on the number of terms that multiplying e out produces
// before like terms combine, saturated just past the expansion limit. Past
// the limit the expansion raises an algebra error anyway, but only after
// building the terms: (X+Y+1)^300 would take a minute.
double ExpansionTerms(SymScalar const& e) {
    constexpr double kPast = kMaxExpansionTerms + 1.0;
    auto saturated = [kPast](double x) { return x > kPast ? kPast : x; };
    switch (e.type()) {
    case rv_sum: {
        double terms = 0;
        SymScalarListIterator it(As<NaryRValue>(e.GetRValue())->Operands());
        for (SymScalar* operand = it.Head(); operand; operand = it.Next()) terms += ExpansionTerms(*operand);
        return saturated(terms);
    }
    case rv_product: {
        double terms = 1;
        SymScalarListIterator it(As<NaryRValue>(e.GetRValue())->Operands());
        for (SymScalar* operand = it.Head(); operand; operand = it.Next())
            terms = saturated(terms * ExpansionTerms(*operand));
        return terms;
    }
    case rv_uminus: return ExpansionTerms(e->First());
    case rv_power: {
        SymScalar exponent = e->Second();
        double base = ExpansionTerms(e->First());
        if (exponent.type() != rv_integer || base <= 1) return 1;
        double n = exponent.RealValue().AsDouble();
        if (!(n > 0)) return 1;
        // The monomials of degree n in as many unknowns as the base has terms.
        double terms = 1;
        for (double i = 1; i < base && terms < kPast; ++i) terms = saturated(terms * (n + i) / i);
        return terms;
    }
    default: return 1;
    }
}

// The arithmetic operators build their node as written; the values handed
// out are brought into evaluated form.
SymScalar Evaluated(SymScalar const& x) { return x->Evaluate(); }

SymScalar Half(SymScalar const& x) { return x.IsZero() ? x : Evaluated(x / SymScalar(2)); }

} // namespace

GeometryFactory::GeometryFactory(SymGeometryConstructor* constructor)
    : m_x(CEString("X"), SCReal(0), false), m_y(CEString("Y"), SCReal(0), false), m_constructor(constructor) {}

SymScalar GeometryFactory::RemoveEquals(SymScalar const& equation) {
    if (equation.type() == rv_equal) return equation->First() - equation->Second();
    return equation;
}

// A term that the polynomial reading cannot place (sin(X), X^-1, X^70000)
// stays inside a coefficient; such an equation is none of the three kinds.
bool GeometryFactory::MentionsCoordinates(SymScalar coefficient) const {
    return coefficient.Contains(m_x) || coefficient.Contains(m_y);
}

bool GeometryFactory::GetLinearCoefficients(SymScalar const& e, SymScalar& a, SymScalar& b, SymScalar& c) {
    try {
        if (HoldsEquation(e) || ExpansionTerms(e) > kMaxExpansionTerms) return false;
        // Building the polynomial multiplies e out at its top level on a
        // private copy, raising the algebra error past the term limit.
        Polynomial in_x(e, m_x);
        if (in_x.Degree() > 1) return false;
        SymScalar ta = in_x.RationalCoefficient(1);
        if (ta.PolyContains(m_y)) return false;
        Polynomial in_y(in_x.RationalCoefficient(0), m_y);
        if (in_y.Degree() > 1) return false;
        SymScalar tb = in_y.RationalCoefficient(1);
        SymScalar tc = in_y.RationalCoefficient(0);
        if (MentionsCoordinates(ta) || MentionsCoordinates(tb) || MentionsCoordinates(tc)) return false;
        a = ta;
        b = tb;
        c = tc;
        return true;
    } catch (AlgebraException const&) {
        return false;
    }
}

bool GeometryFactory::GetQuadraticCoefficients(SymScalar const& e, SymScalar& A, SymScalar& C, SymScalar& B,
                                               SymScalar& D, SymScalar& E, SymScalar& F) {
    try {
        if (HoldsEquation(e) || ExpansionTerms(e) > kMaxExpansionTerms) return false;
        // Building the polynomial multiplies e out at its top level on a
        // private copy, raising the algebra error past the term limit.
        Polynomial in_x(e, m_x);
        int degree = in_x.Degree();
        if (in_x.IsEmpty() || degree < 1 || degree > 2) return false;
        SymScalar ta = degree == 2 ? in_x.RationalCoefficient(2) : SymScalar(0);
        if (ta.PolyContains(m_y)) return false;
        Polynomial linear(in_x.RationalCoefficient(1), m_y);
        if (linear.Degree() > 1) return false;
        Polynomial constant(in_x.RationalCoefficient(0), m_y);
        if (constant.Degree() > 2) return false;
        SymScalar t[6] = {ta,
                          constant.RationalCoefficient(2),
                          linear.RationalCoefficient(1),
                          linear.RationalCoefficient(0),
                          constant.RationalCoefficient(1),
                          constant.RationalCoefficient(0)};
        for (SymScalar const& x : t)
            if (MentionsCoordinates(x)) return false;
        A = t[0];
        C = t[1];
        B = t[2];
        D = t[3];
        E = t[4];
        F = t[5];
        return true;
    } catch (AlgebraException const&) {
        return false;
    }
}

bool GeometryFactory::MakeLine(SymScalar const& equation, SymLine& line) {
    SymScalar a, b, c;
    if (!GetLinearCoefficients(RemoveEquals(equation), a, b, c)) return false;
    if (a.IsZero() && b.IsZero()) return false;
    line = SymLine(a, b, c, false);
    return true;
}

bool GeometryFactory::MakeCircle(SymScalar const& equation, SymCircle& circle) {
    SymScalar A, C, B, D, E, F;
    if (!GetQuadraticCoefficients(RemoveEquals(equation), A, C, B, D, E, F)) return false;
    if (!B.IsZero()) return false;
    try {
        if (!ExpandedCopy(A - C).IsZero()) return false;
        // x^2 + y^2 needs a nonzero factor to divide by: a first-degree
        // equation has no centre.
        if (A.IsZero()) return false;
        if (!A.IsOne()) {
            D = Evaluated(D / A);
            E = Evaluated(E / A);
            F = Evaluated(F / A);
        }
        SymCircle made;
        made.setcoefficients(D, E, F);
        made.center = SymPoint(Evaluated(made.center.x()), Evaluated(made.center.y()));
        made.radius = Evaluated(made.radius);
        circle = made;
        return true;
    } catch (AlgebraException const&) {
        return false;
    }
}

bool GeometryFactory::MakeEllipse(SymScalar const& equation, SymEllipse& ellipse) {
    SymScalar A, C, B, D, E, F;
    if (!GetQuadraticCoefficients(RemoveEquals(equation), A, C, B, D, E, F)) return false;
    try {
        SymEllipse made(m_constructor, A, C, Half(B), Half(D), Half(E), F);
        ellipse = made;
        return true;
    } catch (AlgebraException const&) {
        return false;
    }
}

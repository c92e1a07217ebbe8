#pragma once

// An exact plane curve x(t), y(t) in one parameter, with its evaluation,
// tangent, transform and implicit equation by resultant elimination.

#include <memory>

#include "algebra/SymScalar.h"
#include "symgeometry/SymCoregeom.h"

class OrderedSymScalarSet;
class SimpleNameGenerator;
class SymScalarList;
class SymTransform;
class s_point;

class SymParametricCurve : public SymGeometry {
public:
    // x = y = t = 0.
    SymParametricCurve();
    // The expressions are shared; the auxiliary names start again.
    SymParametricCurve(SymParametricCurve const& other);
    // The three expressions only.
    SymParametricCurve& operator=(SymParametricCurve const& other);
    ~SymParametricCurve() override;

    s_point EvaluateReal(SCReal value) const;
    SymPoint Evaluate(SymScalar s) const;
    // Through the point at s with direction (x'(s), y'(s)); not normalised.
    SymLine Tangent(SymScalar s) const;
    // A new curve; this one is not changed.
    SymParametricCurve ApplyTransform(SymTransform const& t) const;
    // Sines and cosines of t rational in the tangent of the half angle; works
    // on a private copy of e. An expansion over the term limit throws.
    static SymScalar DoHalfAngleSubstitution(SymScalar e, SymScalar const& t);

    // ---- implicitization ----
    // A polynomial in fresh X and Y, or an equation X = ... or Y = ...;
    // result is written only on success. The algebra exception of an
    // expansion over the term limit passes to the caller.
    bool ImplicitEquation(SymScalar& result);
    // U = e(w) rewritten as a polynomial equation in one quantity, which
    // goes to w; false when it gives up.
    bool MakeParametricEquationPolynomial(SymScalar& e, SymScalar U, SymScalar& w);
    // Q + R = 0 with R the root-bearing terms becomes Q^2 - R^2.
    static SymScalar SeperateRootsAndSquare(SymScalar& e, SymScalar& w);
    // The resultant of a and b with respect to w.
    static SymScalar EliminateParameter(SymScalar a, SymScalar b, SymScalar w);
    // Without constant content, repeated factors and factors free of X and Y.
    static SymScalar CleanImplicitEquation(SymScalar& e, SymScalar const& X, SymScalar const& Y);
    // When u is linear in t: V = v(t) with t expressed through U.
    static bool TrivialImplicitEquation(SymScalar U, SymScalar u, SymScalar V, SymScalar v, SymScalar t,
                                        SymScalar& result);
    // The route through several equations with auxiliary variables for roots;
    // false only when the algebra gave up.
    bool DoImplicitization(SymScalar x, SymScalar y, SymScalar X, SymScalar Y, SymScalar t, SymScalar& result);
    // numerator(e) - denominator(e) U.
    static SymScalar PrepareEquationForImplicitization(SymScalar e, SymScalar U);
    bool ParametricEquationsPolynomialWithRoots(OrderedSymScalarSet& equations, SymScalarList& variables, SymScalar& t);
    // The equations that hold w become their resultants with the one of the lowest degree in w,
    // those that vanish identically left out; the others stay as they are.
    static void EliminateParameter(SymScalarList& equations, SymScalar w);
    // With the coordinates given, each resultant loses its factors free of them, which hold at
    // single values of the parameters only and, shared, would make the next resultant vanish.
    static SymScalar EliminateParameters(SymScalarList& equations, SymScalarList& variables,
                                         SymScalar const* X = nullptr, SymScalar const* Y = nullptr);

    SymScalar x_expression;
    SymScalar y_expression;
    SymScalar parameter;
    // "___0", "___1", ...: one count per curve.
    std::unique_ptr<SimpleNameGenerator> auxiliary_names;
};

// Whether a list of polynomial variables holds a square root (an even
// denominator in the exponent) or an absolute value.
class ImplicitizationDiagnoser {
public:
    bool Diagnose(SymScalarList const& variables);

    bool has_root = false;
};

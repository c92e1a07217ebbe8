/*
 * Thin builder functions wrap the expression node classes so that a row reads like a formula, and
 * Corpus() hands the rows out as callables. A row's build turns three given variables into an
 * expression tree, while its reference works out the same value in plain C++ without touching the
 * tree. RandomPoints supplies the arguments for both and Tolerance the difference to accept
 * between two results. Nothing is kept between calls, so each call of Corpus() makes its index
 * variables and user functions anew.
 */
#pragma once

// The corpus of expressions that generated code in every source language is
// run on: each row builds an expression of x, y and z and, where it holds
// nodes without a numeric evaluation of their own, gives its value.

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <random>
#include <vector>

#include "CodeGenTestSupport.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValueFunctions.h"
#include "algebra/RValueIntegral.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueUnevaluatedSum.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymFunction.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"

namespace codegen_test {

inline SymScalar Int(int value) { return SymScalar(value); }
inline SymScalar Real(double value) { return SymScalar(SCReal(value)); }
inline SymScalar Sum(SymScalar const& a, SymScalar const& b) { return MakeSum(a, b); }
inline SymScalar Product(SymScalar const& a, SymScalar const& b) { return MakeProduct(a, b); }
inline SymScalar Power(SymScalar const& a, SymScalar const& b) { return MakePower(a, b); }
inline SymScalar SumOver(SymScalar const& summand, SymScalar const& index, SymScalar const& lower,
                         SymScalar const& upper) {
    return SymScalar(new UnevaluatedSumRValue(summand, index, lower, upper));
}
inline SymScalar IntegralOver(SymScalar const& f, SymScalar const& x, SymScalar const& lower, SymScalar const& upper) {
    return SymScalar(new IntegralRValue(f, x, lower, upper));
}
// The third argument of the node selects the relation: 0 stands for less here and 3 for greater in
// the next builder, as the reference of the piecewise row confirms.
inline SymScalar Less(SymScalar const& a, SymScalar const& b) { return SymScalar(new InequalityRValue(a, b, 0)); }
inline SymScalar Greater(SymScalar const& a, SymScalar const& b) { return SymScalar(new InequalityRValue(a, b, 3)); }
inline SymScalar Piece(SymScalar const& value, SymScalar const& condition) {
    return SymScalar(new PieceRValue(value, condition));
}
inline SymScalar Otherwise(SymScalar const& value) { return SymScalar(new OtherwiseRValue(value)); }
inline SymScalar Piecewise(std::initializer_list<SymScalar> pieces) {
    SymScalarList list;
    // Pieces go in as listed, so an Otherwise piece belongs at the end of the braces.
    for (SymScalar const& piece : pieces) list.add(piece);
    return SymScalar(new PiecewiseRValue(list));
}
inline SymFunction UserFunction(CEString const& name, SymScalar const& parameter, SymScalar const& body) {
    return SymFunction(new SymGenericFunction(SCName(name), parameter, body));
}
inline SymScalar Apply(SymFunction const& f, SymScalar const& argument) {
    return SymScalar(new FunctionApplication(f, argument));
}

// The free variables of a row; the points give them values in this order.
struct Variables {
    SymScalar x, y, z;
};

struct CorpusRow {
    char const* label;
    // Takes the variables as an argument, so one row can be built again with the nodes of another
    // test.
    std::function<SymScalar(Variables const&)> build;
    // The value at (x, y, z) where the expression holds nodes that have no
    // numeric evaluation of their own; otherwise lumbra's evaluation decides.
    std::function<double(double, double, double)> reference;
};

// Antiderivative of x*t^3 + t taken from a to b. With x = 1, a = 0 and b = 2 it gives 16/4 + 4/2 =
// 6; equal bounds give 0, and swapped bounds change the sign.
inline double CubicIntegral(double x, double a, double b) {
    return x * (std::pow(b, 4) - std::pow(a, 4)) / 4 + (b * b - a * a) / 2;
}

inline std::vector<CorpusRow> Corpus() {
    // The rows capture these by value: build runs after this function has returned, when a
    // reference to a local would dangle. Index and integration variables are separate from x, y
    // and z, so a bound name cannot clash with a free one.
    SymScalar n = Var("n"), m = Var("m"), t = Var("t"), u = Var("u");
    SymFunction square = UserFunction(CEString("g"), u, Sum(Product(u, u), Int(1)));
    SymFunction cube = UserFunction(CEString("h"), u, Product(u, Product(u, u)));
    SymFunction d_cube(new SymDerivativeFunction(cube));
    // The body is itself a sum, u*1 + u*2 + u*3 = 6u, which is where the 6 in the reference of its
    // row comes from.
    SymFunction with_sum = UserFunction(CEString("k"), u, SumOver(Product(u, n), n, Int(1), Int(3)));
    return {
        {"powers and atan2",
         [](Variables const& v) {
             // The second argument is x - 3, which is negative for the points of RandomPoints,
             // while y is positive. The angle lies in the second quadrant, so code that wrote
             // atan(y/x) instead would be off by pi.
             return Sum(Sum(Power(v.x, Real(2.5)), Power(v.y, Int(-2))),
                        SymScalar(new ATan2RValue(v.y, Sum(v.x, Int(-3)))));
         },
         nullptr},
        {"signs, absolute values, roots",
         [](Variables const& v) {
             // Differences are built as a sum with -1 times the second term. The expression is
             // sign(x - y) * (|y - z| + sqrt(z)), and both signs can occur at the random points.
             return Product(
                 SymScalar(new SignumRValue(Sum(v.x, Product(Int(-1), v.y)))),
                 Sum(SymScalar(new FabsRValue(Sum(v.y, Product(Int(-1), v.z)))), SymScalar(new SqrtRValue(v.z))));
         },
         nullptr},
        {"intermediate variables",
         [](Variables const& v) {
             SymScalar t1 = Intermediate("t1", Product(v.x, v.y));
             SymScalar t2 = Intermediate("t2", Sum(t1, Power(v.z, Int(3))));
             // t1 is used directly and again inside t2, so generated code has to assign t1 before
             // t2 although t2 comes first in this product.
             return Product(Sum(t2, t1), SymScalar(new SinRValue(t2)));
         },
         nullptr},
        {"sum",
         [n](Variables const& v) { return Sum(SumOver(Product(v.x, Power(n, Int(2))), n, Int(1), Int(4)), v.y); },
         [](double x, double y, double) { return 30 * x + y; }},
        {"sum of the index alone",
         [m](Variables const& v) { return Sum(SumOver(Product(m, m), m, Int(1), Int(3)), v.z); },
         [](double, double, double z) { return 14 + z; }},
        {"sum of a sum",
         [n, m](Variables const& v) {
             // The inner upper bound is the outer index n, so the inner loop has to sit inside the
             // outer one. The terms are 1 for n = 1, 2 + 4 for n = 2 and 3 + 6 + 9 for n = 3,
             // together 25y.
             return SumOver(SumOver(Product(v.y, Product(n, m)), m, Int(1), n), n, Int(1), Int(3));
         },
         [](double, double y, double) { return y * (1 + (2 + 4) + (3 + 6 + 9)); }},
        {"sum with a bound that is a variable and an intermediate variable",
         [n](Variables const& v) {
             SymScalar w = Intermediate("w", Product(v.x, v.z));
             // w stands both outside the sum and in its summand: w * (w + 2w) = 3w^2, with w =
             // x*z.
             return Product(w, SumOver(Product(w, n), n, Int(1), Int(2)));
         },
         [](double x, double, double z) { return (x * z) * (x * z) * 3; }},
        {"integral of a cubic",
         [t](Variables const& v) { return IntegralOver(Sum(Product(v.x, Power(t, Int(3))), t), t, v.y, v.z); },
         [](double x, double y, double z) { return CubicIntegral(x, y, z); }},
        {"integral with equal bounds",
         [t](Variables const& v) { return Sum(IntegralOver(Product(v.x, t), t, v.y, v.y), v.z); },
         [](double, double, double z) { return z; }},
        {"integral in a function of intermediate variables",
         [t](Variables const& v) {
             SymScalar s = Intermediate("s", Sum(v.y, v.z));
             // The upper bound is the intermediate variable s, which must have its value before
             // the integral is computed; s is also a factor of the result.
             return Product(s, IntegralOver(Sum(Product(v.x, Power(t, Int(3))), t), t, Int(0), s));
         },
         [](double x, double y, double z) { return (y + z) * CubicIntegral(x, 0, y + z); }},
        {"user function",
         [square](Variables const& v) { return Sum(Apply(square, v.x), Apply(square, Product(v.y, v.z))); }, nullptr},
        {"derivative of a user function",
         [cube, d_cube](Variables const& v) { return Sum(Apply(d_cube, v.x), Apply(cube, v.y)); }, nullptr},
        {"user function holding a sum", [with_sum](Variables const& v) { return Product(Apply(with_sum, v.x), v.y); },
         [](double x, double y, double) { return 6 * x * y; }},
        {"user function of an intermediate variable",
         [square](Variables const& v) {
             SymScalar q = Intermediate("q", Sum(v.x, v.y));
             // The argument is an intermediate variable, so the call yields q*q + 1 with q = x + y
             // computed beforehand.
             return Apply(square, q);
         },
         nullptr},
        {"piecewise",
         [](Variables const& v) {
             // The first group has no Otherwise piece and covers only x < y and x > y; the second
             // ends in one and so has a value for every z.
             return Sum(Piecewise({Piece(Product(v.x, v.y), Less(v.x, v.y)), Piece(Sum(v.x, v.y), Greater(v.x, v.y))}),
                        Piecewise({Piece(v.z, Less(v.z, Int(1))), Otherwise(Product(Int(2), v.z))}));
         },
         [](double x, double y, double z) {
             // Where x equals y neither piece applies and the first part counts as 0. For x = 1, y
             // = 2, z = 0.5 the value is 2 + 0.5.
             return (x < y ? x * y : x > y ? x + y : 0) + (z < 1 ? z : 2 * z);
         }},
        {"zero test",
         [](Variables const& v) {
             return Product(SymScalar(new IfZeroRValue(Sum(v.x, Product(Int(-1), v.y)), v.z, Sum(v.z, Int(1)), false)),
                            v.x);
         },
         nullptr},
    };
}

// Points away from the places where a row changes branch.
inline std::vector<std::array<double, 3>> RandomPoints(int count) {
    // The fixed seed repeats the same points on every run, so a failing row can be reproduced.
    std::mt19937 random(20240531);
    // The lower end of 0.3 keeps sqrt(z), x^2.5 and y^-2 well defined and of moderate size.
    std::uniform_real_distribution<double> value(0.3, 2.0);
    std::vector<std::array<double, 3>> points;
    // A braced list is evaluated from left to right, so the three draws go to x, y and z in that
    // order. A count of zero or less gives no points.
    for (int i = 0; i < count; ++i) points.push_back({value(random), value(random), value(random)});
    return points;
}

// Absolute up to a magnitude of 1 and relative above it: 0.01 allows 1e-9, 1000 allows 1e-6.
inline double Tolerance(double value) { return 1e-9 * std::max(1.0, std::fabs(value)); }

} // namespace codegen_test

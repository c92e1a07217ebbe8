/*
 * Checks SCReal, a value carried together with its first and second derivatives, where each
 * component is a primitive holding a double and a kind (finite, plus or minus infinity,
 * indeterminate). Most tests build triples with R, run one operation and compare with Near, which
 * works to a relative error. The operators get a stricter check: the formulas in the reference
 * namespace are evaluated on primitives and must agree bit for bit over a grid of boundary values.
 * Elementary functions are compared with closed-form derivatives through the chain rule, and the
 * cubic solver with implicit differentiation.
 */
#include "algebra/SCPrimitiveReal.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using P = SCPrimitiveReal;

// Components built from a kind alone. They still hold a double, and both Close and Identical look
// at it, so an expected special value must match in its stored double as well as its kind.
const P PINF(nt_plus_infinity);
const P MINF(nt_minus_infinity);
const P IND(nt_indeterminate);

// Builds a triple from plain doubles in the order value, first derivative, second derivative.
SCReal R(double v, double d1, double d2) { return SCReal(P(v), P(d1), P(d2)); }

// Prints special kinds by name and leaves out their stored double, so two components that differ
// only there look the same in a failure message; ShowBits shows both. Seventeen significant digits
// are enough to tell any two finite doubles apart.
std::string Show(P p) {
    char buf[64];
    switch (p.Kind()) {
    case nt_plus_infinity: return "+inf";
    case nt_minus_infinity: return "-inf";
    case nt_indeterminate: return "ind";
    default: std::snprintf(buf, sizeof buf, "%.17g", p.Value()); return buf;
    }
}

std::string Show(SCReal const& r) {
    return "(" + Show(r.Value()) + ", " + Show(r.FirstDerivative()) + ", " + Show(r.SecondDerivative()) + ")";
}

bool Close(P a, P b, double rel) {
    if (a.Kind() != b.Kind()) return false;
    // Under a special kind the stored doubles must be equal exactly; the tolerance applies to
    // finite kinds only.
    if (a.Kind() != nt_finite) return a.Value() == b.Value();
    double x = a.Value(), y = b.Value();
    // The equality test comes first so that two zeros, or two equal infinite doubles whose
    // difference is NaN, still match. The tolerance scales with the larger operand, so an expected
    // zero accepts only zero: 1e-20 against 0 would need 1e-20 <= 1e-15 * 1e-20.
    return x == y || std::fabs(x - y) <= rel * std::max(std::fabs(x), std::fabs(y));
}

// All three components with the same kinds and values equal up to a relative error.
testing::AssertionResult Near(SCReal const& actual, SCReal const& expected, double rel = 1e-15) {
    if (Close(actual.Value(), expected.Value(), rel) &&
        Close(actual.FirstDerivative(), expected.FirstDerivative(), rel) &&
        Close(actual.SecondDerivative(), expected.SecondDerivative(), rel))
        return testing::AssertionSuccess();
    // Returning an AssertionResult instead of a bool lets EXPECT_TRUE print both triples when a
    // component differs.
    return testing::AssertionFailure() << "got " << Show(actual) << ", expected " << Show(expected);
}

struct Case {
    const char* what;
    SCReal actual;
    SCReal expected;
};

// Uses EXPECT, so a failing row is reported under its label and the remaining rows still run.
void CheckAll(std::vector<Case> const& cases, double rel = 1e-15) {
    for (auto const& c : cases) EXPECT_TRUE(Near(c.actual, c.expected, rel)) << c.what;
}

TEST(SCReal, ConstructionAndPredicates) {
    EXPECT_TRUE(Near(SCReal(2.5), R(2.5, 0, 0)));
    EXPECT_TRUE(Near(SCReal(3), R(3, 0, 0)));
    EXPECT_TRUE(Near(SCReal(nt_minus_infinity), SCReal(MINF, P(0.0), P(0.0))));
    EXPECT_TRUE(Near(SCReal(P(4.0)), R(4, 0, 0)));
    // A double given along with a special kind is kept, not replaced: the value still reads 9.0
    // while the kind is plus infinity.
    EXPECT_EQ(SCReal(9.0, nt_plus_infinity).Value().Value(), 9.0);
    EXPECT_EQ(SCReal(9.0, nt_plus_infinity).Kind(), nt_plus_infinity);
    EXPECT_TRUE(SCReal(MINF, P(1.0), P(1.0)).IsNegative());
    EXPECT_TRUE(SCReal(nt_indeterminate).IsIndeterminate());
    EXPECT_TRUE(SCReal(nt_indeterminate).IsNotANumber());
    EXPECT_TRUE(SCReal(nt_plus_infinity).IsInfinite());
    EXPECT_FALSE(SCReal(P(1.0), IND, IND).IsIndeterminate()); // predicates see the value only
    // The limit of 1e7 is itself accepted; half a unit above it is not.
    EXPECT_TRUE(SCReal(10000000.0).IsAcceptableNumber());
    EXPECT_FALSE(SCReal(10000000.5).IsAcceptableNumber());
}

TEST(SCReal, ComparisonsUseTheValueOnly) {
    EXPECT_TRUE(R(1, 2, 3) == R(1, 5, 6));
    EXPECT_FALSE(R(1, 2, 3) != R(1, 5, 6));
    // Greater-than with plus infinity on the left is pinned as false, while 5 < +inf below is
    // pinned as true. The two operators are therefore not mirror images, and one cannot be
    // replaced by the other with its operands swapped.
    EXPECT_FALSE(SCReal(nt_plus_infinity) > SCReal(5));
    EXPECT_TRUE(SCReal(5) < SCReal(nt_plus_infinity));
    EXPECT_TRUE(SCReal(nt_minus_infinity) <= SCReal(nt_minus_infinity));
    EXPECT_TRUE(SCReal(3) >= SCReal(3));
    EXPECT_FALSE(SCReal(nt_indeterminate) < SCReal(1));
}

TEST(SCReal, Arithmetic) {
    // The product (3,1,0) * (2,0.5,0) has first derivative 3*0.5 + 1*2 = 3.5 and second derivative
    // 2*1*0.5 = 1. The inverse of (2,1,0) is 1/2, -1/4 and 2/8. Infinities follow separate rules:
    // negation resets their derivatives to zero, while fabs of minus infinity negates them.
    CheckAll({
        {"sum", R(1, 2, 3) + R(10, 20, 30), R(11, 22, 33)},
        {"difference", R(1, 2, 3) - R(10, 20, 30), R(-9, -18, -27)},
        {"product", R(3, 1, 0) * R(2, 0.5, 0), R(6, 3.5, 1)},
        {"product second derivative", R(1, 2, 3) * R(4, 5, 6), R(4, 13, 1 * 6 + 2 * 2 * 5 + 3 * 4)},
        {"inverse", R(2, 1, 0).inverse(), R(0.5, -0.25, 0.25)},
        {"quotient", R(1, 0, 0) / R(2, 1, 0), R(0.5, -0.25, 0.25)},
        {"negation", -R(1, 2, 3), R(-1, -2, -3)},
        {"negation of +inf drops derivatives", -SCReal(PINF, P(1.0), P(1.0)), SCReal(MINF, P(0.0), P(0.0))},
        {"negation of -inf drops derivatives", -SCReal(MINF, P(1.0), P(1.0)), SCReal(PINF, P(0.0), P(0.0))},
        {"negation of I keeps it", -SCReal(IND, P(1.0), P(2.0)), SCReal(IND, P(1.0), P(2.0))},
        {"fabs of -inf negates derivatives", fabs(SCReal(MINF, P(1.0), P(1.0))), SCReal(PINF, P(-1.0), P(-1.0))},
        {"fabs of negative", fabs(R(-2, 1, -1)), R(2, -1, 1)},
        {"fabs of positive", fabs(R(2, 1, -1)), R(2, 1, -1)},
        {"inverse of zero", R(0, 1, 0).inverse(), SCReal(PINF, MINF, PINF)},
    });
    SCReal x = R(1, 1, 1);
    // The result of a compound assignment converts to bool and is expected to be true here,
    // besides the update of x.
    EXPECT_TRUE(x += R(1, 2, 3));
    EXPECT_TRUE(Near(x, R(2, 3, 4)));
    EXPECT_TRUE(x -= R(2, 3, 4));
    EXPECT_TRUE(Near(x, R(0, 0, 0)));
}

// The operators' plain-double paths against the same formulas evaluated by the
// primitive rules, bit for bit: kinds, values and signs of zero.
namespace reference {
// The reference functions combine primitives component by component, so kinds are resolved by the
// primitive operators and not by any shortcut in SCReal.
SCReal Add(SCReal const& a, SCReal const& b) {
    return SCReal(a.Value() + b.Value(), a.FirstDerivative() + b.FirstDerivative(),
                  a.SecondDerivative() + b.SecondDerivative());
}
SCReal Subtract(SCReal const& a, SCReal const& b) {
    return SCReal(a.Value() - b.Value(), a.FirstDerivative() - b.FirstDerivative(),
                  a.SecondDerivative() - b.SecondDerivative());
}
SCReal Multiply(SCReal const& a, SCReal const& b) {
    P u = a.Value(), u1 = a.FirstDerivative(), u2 = a.SecondDerivative();
    P v = b.Value(), v1 = b.FirstDerivative(), v2 = b.SecondDerivative();
    // The grouping is part of the expected result. Floating-point addition and multiplication are
    // not associative, so regrouping (u*v2 + (2*u1)*v1) + u2*v could change the last bit, or which
    // step overflows, and break the bit comparison.
    return SCReal(u * v, (u * v1) + (u1 * v), ((u * v2) + ((P(2) * u1) * v1)) + (u2 * v));
}
SCReal Negate(SCReal const& u) {
    // Switches on the kind of the value alone. Infinities change sign and get zero derivatives,
    // and an indeterminate value is returned with its derivatives untouched.
    switch (u.Kind()) {
    case nt_plus_infinity: return SCReal(MINF, P(0.0), P(0.0));
    case nt_minus_infinity: return SCReal(PINF, P(0.0), P(0.0));
    case nt_indeterminate: return u;
    default: return SCReal(-u.Value(), -u.FirstDerivative(), -u.SecondDerivative());
    }
}
SCReal Inverse(SCReal const& a) {
    P u = a.Value(), u1 = a.FirstDerivative(), u2 = a.SecondDerivative();
    // The square is formed once and reused for the cube as (u*u)*u, which fixes the rounding and
    // the point of overflow. With u = 2, u1 = 1 and u2 = 0 the square is 4 and the cube 8, giving
    // 1/2, -1/4 and 2/8.
    P uu = u * u;
    return SCReal(P(1) * u.inverse(), (-u1) * uu.inverse(), ((P(2) * u1) * u1 - u2 * u) * (uu * u).inverse());
}
} // namespace reference

// Copies the representation out with memcpy, which is well defined where a pointer cast would not
// be. Comparing bits separates -0.0 from 0.0, which == treats as equal.
std::uint64_t Bits(double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

// The sign of a NaN is not compared: the compiler may commute the operands of
// a product or sum, and which NaN survives then differs.
bool Identical(P a, P b) {
    if (a.Kind() != b.Kind()) return false;
    // NaNs are settled before the bit comparison, so any two match whatever their sign or payload,
    // provided the kinds already agree.
    if (std::isnan(a.Value()) || std::isnan(b.Value())) return std::isnan(a.Value()) && std::isnan(b.Value());
    return Bits(a.Value()) == Bits(b.Value());
}

bool Identical(SCReal const& a, SCReal const& b) {
    return Identical(a.Value(), b.Value()) && Identical(a.FirstDerivative(), b.FirstDerivative()) &&
           Identical(a.SecondDerivative(), b.SecondDerivative());
}

// Prints each component as its kind number and the double in hexadecimal, so that a negative zero,
// a difference in the last bit or a double stored under a special kind can be seen.
std::string ShowBits(SCReal const& r) {
    auto one = [](P p) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%d:%a", static_cast<int>(p.Kind()), p.Value());
        return std::string(buf);
    };
    return "(" + one(r.Value()) + ", " + one(r.FirstDerivative()) + ", " + one(r.SecondDerivative()) + ")";
}

// Values around every boundary of the plain paths: signed zeros, the zero
// tolerance of u, u^2 and u^3, products and quotients that overflow or just
// stay finite, non-finite doubles under a finite kind, and the three special
// kinds.
std::vector<SCReal> BoundaryReals() {
    double const inf = std::numeric_limits<double>::infinity();
    double const nan = std::numeric_limits<double>::quiet_NaN();
    // The plain inverse takes finite u from 1e-4, whose predecessor is the largest double with a tiny cube.
    std::vector<P> values = {P(0.0), P(-0.0), P(1e-13), P(-1e-13), P(1e-6), P(-1e-6), P(1e-4),
                             P(std::nextafter(1e-4, 0.0)), P(-1e-4), P(-std::nextafter(1e-4, 0.0)), P(2e-4), P(-2e-4),
                             P(0.5), P(-0.5), P(-3.0), P(1e200), P(-1e200), P(std::nextafter(DBL_MAX, 0.0)), P(DBL_MAX),
                             // The largest square that stays finite, and the least that overflows.
                             P(std::sqrt(DBL_MAX)), P(std::nextafter(std::sqrt(DBL_MAX), inf)),
                             P(-std::nextafter(std::sqrt(DBL_MAX), inf)), P(std::numeric_limits<double>::denorm_min()),
                             P(-std::numeric_limits<double>::denorm_min()), P(inf), P(-inf), P(nan), P(-nan), PINF,
                             MINF, IND, P(5.0, nt_plus_infinity), P(-2.0, nt_indeterminate)};
    // The signed-zero pairs expose a shortcut that skips zero derivatives, since 0.0 + -0.0 is 0.0
    // but -0.0 + -0.0 is -0.0. The last two entries hold a zero double under a special kind, so
    // code that tests only the double would wrongly take them for plain zeros.
    std::vector<std::pair<P, P>> derivatives = {
        {P(0.0), P(0.0)},
        {P(0.0), P(-0.0)},
        {P(-0.0), P(-0.0)},
        {P(-0.0), P(0.0)},
        {P(1.0), P(-2.0)},
        {P(1e-13), P(0.0)},
        {P(0.0), P(-4.5)},
        {PINF, P(0.0)},
        {P(0.0), IND},
        {P(1e200), P(3.0)},
        {P(nan), P(0.0)},
        {MINF, PINF},
        {P(0.0, nt_minus_infinity), P(0.0)},
        {P(0.0), P(-0.0, nt_indeterminate)},
    };
    std::vector<SCReal> out;
    // Crosses 33 values with 14 derivative pairs into 462 triples. The caller pairs these with
    // each other, so every added entry raises its running time quadratically.
    for (P v : values)
        for (auto const& [d1, d2] : derivatives) {
            out.emplace_back(v, d1, d2);
            // The value keeps every component as given, whatever the kinds and doubles.
            EXPECT_TRUE(Identical(out.back().Value(), v) && Identical(out.back().FirstDerivative(), d1) &&
                        Identical(out.back().SecondDerivative(), d2))
                << ShowBits(out.back());
        }
    return out;
}

TEST(SCReal, PlainPathsMatchThePrimitiveRules) {
    std::vector<SCReal> const reals = BoundaryReals();
    struct Operation {
        // Plain function pointers suffice because the lambdas in the table capture nothing. Each
        // row pairs an SCReal expression with the same expression built from the reference
        // functions.
        const char* name;
        SCReal (*actual)(SCReal const&, SCReal const&);
        SCReal (*expected)(SCReal const&, SCReal const&);
    };
    // The expected quotient is the numerator times the reciprocal, not a direct division, because
    // the two can round differently. The compound rows check that += and -= agree with the same
    // references as + and -.
    Operation const operations[] = {
        {"+", [](SCReal const& a, SCReal const& b) { return a + b; }, reference::Add},
        {"-", [](SCReal const& a, SCReal const& b) { return a - b; }, reference::Subtract},
        {"*", [](SCReal const& a, SCReal const& b) { return a * b; }, reference::Multiply},
        {"/", [](SCReal const& a, SCReal const& b) { return a / b; },
         [](SCReal const& a, SCReal const& b) { return reference::Multiply(a, reference::Inverse(b)); }},
        {"+=",
         [](SCReal const& a, SCReal const& b) {
             // Works on a copy, since the compound operator changes its left operand and the
             // inputs are shared constants.
             SCReal r = a;
             r += b;
             return r;
         },
         reference::Add},
        {"-=",
         [](SCReal const& a, SCReal const& b) {
             SCReal r = a;
             r -= b;
             return r;
         },
         reference::Subtract},
        // Results fed on: a fast result must carry the state its components call for.
        {"(a*b)*b - a", [](SCReal const& a, SCReal const& b) { return (a * b) * b - a; },
         [](SCReal const& a, SCReal const& b) {
             return reference::Subtract(reference::Multiply(reference::Multiply(a, b), b), a);
         }},
        {"-(a+b) / (a-b)", [](SCReal const& a, SCReal const& b) { return -(a + b) / (a - b); },
         [](SCReal const& a, SCReal const& b) {
             return reference::Multiply(reference::Negate(reference::Add(a, b)),
                                        reference::Inverse(reference::Subtract(a, b)));
         }},
    };
    // Counts every mismatch but prints only the first 20. With 462 * 462 pairs and eight
    // operations there are about 1.7 million comparisons, and one wrong rule could otherwise flood
    // the log.
    int failures = 0;
    for (SCReal const& a : reals) {
        struct Unary {
            const char* name;
            SCReal actual, expected;
        };
        // Inverting twice feeds a computed result back in, so a triple with the right components
        // but inconsistent internal state can still be caught.
        Unary const unary[] = {
            {"inverse", a.inverse(), reference::Inverse(a)},
            {"negation", -a, reference::Negate(a)},
            {"inverse of the inverse", a.inverse().inverse(), reference::Inverse(reference::Inverse(a))}};
        for (Unary const& op : unary)
            if (!Identical(op.actual, op.expected) && ++failures <= 20)
                ADD_FAILURE() << op.name << " of " << ShowBits(a) << ": got " << ShowBits(op.actual) << ", expected "
                              << ShowBits(op.expected);
        for (SCReal const& b : reals)
            for (Operation const& op : operations) {
                SCReal const got = op.actual(a, b), expected = op.expected(a, b);
                if (!Identical(got, expected) && ++failures <= 20)
                    ADD_FAILURE() << ShowBits(a) << " " << op.name << " " << ShowBits(b) << ": got " << ShowBits(got)
                                  << ", expected " << ShowBits(expected);
            }
    }
    // Fails with the full count, including the mismatches that were not printed.
    EXPECT_EQ(failures, 0);
}

// Every function's derivatives against its closed form along the path
// u(t) = u0 + v t + a t^2 / 2 at t = 0.
TEST(SCReal, DerivativesThroughEveryFunction) {
    // The closed forms use only double arithmetic and the standard math functions, so they do not
    // share the derivative code being tested.
    struct Row {
        const char* name;
        std::function<SCReal(SCReal const&)> f;
        double u;
        std::function<double(double)> f0, f1, f2; // value, first and second derivative in u
    };
    // Each u lies strictly inside the domain of its function, for instance 1.8 for acosh and 0.3
    // for asin, so that the value and both derivatives are finite.
    const std::vector<Row> rows = {
        {"exp", [](SCReal const& u) { return exp(u); }, 0.3, [](double x) { return std::exp(x); },
         [](double x) { return std::exp(x); }, [](double x) { return std::exp(x); }},
        {"log", [](SCReal const& u) { return log(u); }, 1.7, [](double x) { return std::log(x); },
         [](double x) { return 1 / x; }, [](double x) { return -1 / (x * x); }},
        {"sin", [](SCReal const& u) { return sin(u); }, 0.4, [](double x) { return std::sin(x); },
         [](double x) { return std::cos(x); }, [](double x) { return -std::sin(x); }},
        {"cos", [](SCReal const& u) { return cos(u); }, 0.4, [](double x) { return std::cos(x); },
         [](double x) { return -std::sin(x); }, [](double x) { return -std::cos(x); }},
        {"tan", [](SCReal const& u) { return tan(u); }, 0.4, [](double x) { return std::tan(x); },
         [](double x) { return 1 + std::tan(x) * std::tan(x); },
         [](double x) { return 2 * std::tan(x) * (1 + std::tan(x) * std::tan(x)); }},
        {"sinh", [](SCReal const& u) { return sinh(u); }, 0.6, [](double x) { return std::sinh(x); },
         [](double x) { return std::cosh(x); }, [](double x) { return std::sinh(x); }},
        {"cosh", [](SCReal const& u) { return cosh(u); }, 0.6, [](double x) { return std::cosh(x); },
         [](double x) { return std::sinh(x); }, [](double x) { return std::cosh(x); }},
        {"tanh", [](SCReal const& u) { return tanh(u); }, 0.6, [](double x) { return std::tanh(x); },
         [](double x) { return 1 - std::tanh(x) * std::tanh(x); },
         [](double x) { return -2 * std::tanh(x) * (1 - std::tanh(x) * std::tanh(x)); }},
        {"asin", [](SCReal const& u) { return asin(u); }, 0.3, [](double x) { return std::asin(x); },
         [](double x) { return 1 / std::sqrt(1 - x * x); }, [](double x) { return x / std::pow(1 - x * x, 1.5); }},
        {"acos", [](SCReal const& u) { return acos(u); }, 0.3, [](double x) { return std::acos(x); },
         [](double x) { return -1 / std::sqrt(1 - x * x); }, [](double x) { return -x / std::pow(1 - x * x, 1.5); }},
        {"atan", [](SCReal const& u) { return atan(u); }, 0.8, [](double x) { return std::atan(x); },
         [](double x) { return 1 / (1 + x * x); }, [](double x) { return -2 * x / ((1 + x * x) * (1 + x * x)); }},
        {"asinh", [](SCReal const& u) { return asinh(u); }, 0.8, [](double x) { return std::asinh(x); },
         [](double x) { return 1 / std::sqrt(x * x + 1); }, [](double x) { return -x / std::pow(x * x + 1, 1.5); }},
        {"acosh", [](SCReal const& u) { return acosh(u); }, 1.8, [](double x) { return std::acosh(x); },
         [](double x) { return 1 / std::sqrt(x * x - 1); }, [](double x) { return -x / std::pow(x * x - 1, 1.5); }},
        {"atanh", [](SCReal const& u) { return atanh(u); }, 0.3, [](double x) { return std::atanh(x); },
         [](double x) { return 1 / (1 - x * x); }, [](double x) { return 2 * x / ((1 - x * x) * (1 - x * x)); }},
        {"sqrt", [](SCReal const& u) { return sqrt(u); }, 2.5, [](double x) { return std::sqrt(x); },
         [](double x) { return 0.5 / std::sqrt(x); }, [](double x) { return -0.25 / (x * std::sqrt(x)); }},
    };
    // Both are nonzero so that each term of the chain rule contributes. For log at 1.7 the first
    // derivative is 0.7/1.7, about 0.412, and the second is -0.49/2.89 - 1.3/1.7, about -0.934.
    const double v = 0.7, a = -1.3;
    for (auto const& r : rows) {
        SCReal out = r.f(R(r.u, v, a));
        // Chain rule: d/dt f(u) = f'(u) u', d2/dt2 f(u) = f''(u) u'^2 + f'(u) u''.
        SCReal expected = R(r.f0(r.u), r.f1(r.u) * v, r.f2(r.u) * v * v + r.f1(r.u) * a);
        // Looser than the default 1e-15, because the closed forms take different rounding steps
        // from the functions under test.
        EXPECT_TRUE(Near(out, expected, 1e-12)) << r.name;
    }
    // Both functions are constant between integers, so the derivatives become zero whatever the
    // input carried.
    CheckAll({
        {"ceil drops derivatives", ceil(R(1.2, 3, 4)), R(2, 0, 0)},
        {"floor drops derivatives", floor(R(-1.2, 3, 4)), R(-2, 0, 0)},
    });
}

TEST(SCReal, WorkedExamples) {
    // For 2^3 with a moving base the derivatives are 3*2^2 = 12 and 6*2 = 12; with a moving
    // exponent they are 8 ln 2 and 8 (ln 2)^2. The default tolerance is only a few units in the
    // last place, and components expected to be zero must be exactly zero.
    CheckAll({
        {"sin through zero", sin(R(0, 1, 0)), R(0, 1, 0)},
        {"exp through zero", exp(R(0, 1, 0)), R(1, 1, 1)},
        {"atan2 moving up through (1,0)", atan2(R(0, 1, 0), R(1, 0, 0)), R(0, 1, 0)},
        {"pow varying base", pow(R(2, 1, 0), R(3, 0, 0)), R(8, 12, 12)},
        {"pow varying exponent", pow(R(2, 0, 0), R(3, 1, 0)), R(8, 5.545177444479562, 3.843624111345611)},
        {"pow constant", pow(R(2, 0, 0), R(10, 0, 0)), R(1024, 0, 0)},
        {"degrees to radians", degrees_to_radians(R(180, 1, 0)), R(3.141592653589793, 0.017453292519943295, 0)},
        {"radians to degrees", radians_to_degrees(R(3.141592653589793, 1, 0)), R(180, 57.29577951308232, 0)},
    });
}

TEST(SCReal, SpecialValuesTravelPerComponent) {
    // The pole of tan gives an infinite value and infinite derivatives.
    SCReal t = tan(R(1.5707963267948966, 1, 0));
    // The argument is the double nearest to pi/2, where std::tan returns a huge but finite number,
    // about 1.6e16. The test requires the kind to be plus infinity instead.
    EXPECT_EQ(t.Kind(), nt_plus_infinity);
    EXPECT_EQ(t.FirstDerivative().Kind(), nt_plus_infinity);
    EXPECT_EQ(t.SecondDerivative().Kind(), nt_plus_infinity);
    // sqrt at zero: finite value, infinite slope.
    SCReal s = sqrt(R(0, 1, 0));
    EXPECT_TRUE(s.IsFinite());
    // The slope 0.5/sqrt(u) is infinite at zero although the value is finite, so a finite value
    // does not imply finite derivatives.
    EXPECT_EQ(s.FirstDerivative().Kind(), nt_plus_infinity);
    // exp of -inf is 0 and its derivatives vanish with it.
    EXPECT_TRUE(Near(exp(SCReal(MINF, P(0.0), P(0.0))), R(0, 0, 0)));
    EXPECT_TRUE(log(SCReal(MINF)).IsIndeterminate());
    EXPECT_EQ(cosh(SCReal(MINF)).Kind(), nt_plus_infinity);
}

TEST(SCReal, Angles) {
    // Normalising adds a multiple of 2 pi, a constant, so the derivatives pass through: -pi/2
    // becomes 3 pi/2 in one range, and 3 pi/2 becomes -pi/2 in the other. An infinite angle turns
    // indeterminate but keeps its derivatives.
    CheckAll({
        {"2pi keeps derivatives", angle_2pi(R(-1.5707963267948966, 2, 3)), R(4.71238898038469, 2, 3)},
        {"pm pi keeps derivatives", angle_plus_minus_pi(R(3 * 1.5707963267948966, 2, 3)), R(-1.5707963267948966, 2, 3)},
        {"infinite angle", angle_2pi(SCReal(PINF, P(1.0), P(0.0))), SCReal(IND, P(1.0), P(0.0))},
    });
    // Angles 5e-9 apart compare as equal, and the differing derivatives play no part.
    EXPECT_EQ(angle_compare(R(0.1, 5, 5), R(0.1 + 5e-9, 0, 0)), 0);
    // Exactly opposite directions have their own result, -2.
    EXPECT_EQ(angle_compare(SCReal(0), SCReal(3.141592653589793)), -2);
    EXPECT_TRUE(angle_is_between(SCReal(0.5), SCReal(0), SCReal(1)));
    // With limits half a turn apart, 0.5 is not reported as between them, although it is between 0
    // and 1.
    EXPECT_FALSE(angle_is_between(SCReal(0.5), SCReal(0), SCReal(3.141592653589793)));
}

TEST(SCReal, CubicCarriesDerivatives) {
    // Roots agree with the primitive solver.
    EXPECT_TRUE(Near(cubic_solution(SCReal(1), SCReal(0), SCReal(-2), SCReal(-5)),
                     SCReal(cubic_solution(P(1), P(0), P(-2), P(-5)))));
    // This polynomial is (x-1)(x-2)(x-3). With three distinct real roots the solver returns
    // indeterminate and does not pick one.
    EXPECT_TRUE(cubic_solution(SCReal(1), SCReal(-6), SCReal(11), SCReal(-6)).IsIndeterminate());
    // x^3 + x + d(t) = 0 with d' = -1: x' = -d' / (3x^2 + 1).
    SCReal root = cubic_solution(SCReal(1), SCReal(0), SCReal(1), R(-1, -1, 0));
    // The primitive solver supplies the root, about 0.682, at which the expected derivatives are
    // evaluated.
    double x = cubic_solution(P(1), P(0), P(1), P(-1)).Value();
    EXPECT_NEAR(root.AsDouble(), x, 1e-12);
    // Here 3x^2 + 1 is about 2.397, so the slope is about 0.417; it is positive because d falls as
    // t grows. EXPECT_NEAR takes an absolute tolerance, unlike Near.
    EXPECT_NEAR(root.FirstDerivative().Value(), 1 / (3 * x * x + 1), 1e-9);
    // x'' from differentiating (3x^2 + 1) x' = d' once more, with d'' = 0.
    double x1 = 1 / (3 * x * x + 1);
    // Differentiating gives (3x^2 + 1) x'' + 6x x'^2 = 0. Since 1 / (3x^2 + 1) is x1 itself, the
    // result is -6 x x1^3, about -0.297.
    EXPECT_NEAR(root.SecondDerivative().Value(), -6 * x * x1 * x1 * x1, 1e-9);
}

} // namespace

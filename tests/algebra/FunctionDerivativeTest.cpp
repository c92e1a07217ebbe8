/*
 * Checks the symbolic derivatives of the built-in functions against numbers. A shared table pairs
 * a builder for the symbolic node with a double version of the same function and sample points;
 * one test compares slopes at those points, another reuses the builders for a variable that does
 * not occur. In each test SetDependsOn() comes before Derivative(), which reads the marks it
 * leaves, and numeric results are refreshed before they are read. Separate tests cover the
 * piecewise constant functions and the degree factor.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "RValueTestSupport.h"

using namespace rvtest;

namespace {

constexpr double kPi = 3.141592653589793;

// The points are values of the inner argument u, not of x. They must lie inside the function's
// domain with room for a small step to both sides, and away from kinks: above 1 for acosh,
// strictly between -1 and 1 for asin, not 0 for abs.
struct DerivativeCase {
    char const* label;
    std::function<SymScalar(SymScalar const&)> make; // applied to the inner argument 2x + 1/2
    std::function<double(double)> reference;         // of the inner argument's value
    std::vector<double> points;
};

std::vector<DerivativeCase> const& Cases() {
    // Captured by value in the lambdas below. The table is static and outlives this call, so a
    // capture by reference would dangle.
    auto deg = [](double d) { return d * kPi / 180; };
    // Built at the first call and then shared, which keeps the returned reference valid. The two
    // atan2 rows cover a variable in both arguments and in the second alone; u = 5 gives atan2(5,
    // -2) and so reaches negative second arguments.
    static std::vector<DerivativeCase> const cases = {
        {"sin", [](SymScalar const& u) { return sin(u); }, [](double u) { return std::sin(u); }, {-1.0, 0.4}},
        {"cos", [](SymScalar const& u) { return cos(u); }, [](double u) { return std::cos(u); }, {-1.0, 0.4}},
        {"tan", [](SymScalar const& u) { return tan(u); }, [](double u) { return std::tan(u); }, {-0.5, 0.2}},
        {"sin degrees",
         [](SymScalar const& u) { return sin(u, true); },
         [=](double u) { return std::sin(deg(u)); },
         {10.0, 80.0}},
        {"cos degrees",
         [](SymScalar const& u) { return cos(u, true); },
         [=](double u) { return std::cos(deg(u)); },
         {10.0, 80.0}},
        {"tan degrees",
         [](SymScalar const& u) { return tan(u, true); },
         [=](double u) { return std::tan(deg(u)); },
         {10.0, 30.0}},
        {"asin", [](SymScalar const& u) { return asin(u); }, [](double u) { return std::asin(u); }, {-0.6, 0.1}},
        {"acos", [](SymScalar const& u) { return acos(u); }, [](double u) { return std::acos(u); }, {-0.6, 0.1}},
        {"atan", [](SymScalar const& u) { return atan(u); }, [](double u) { return std::atan(u); }, {-2.0, 0.7}},
        {"sinh", [](SymScalar const& u) { return sinh(u); }, [](double u) { return std::sinh(u); }, {-1.0, 0.7}},
        {"cosh", [](SymScalar const& u) { return cosh(u); }, [](double u) { return std::cosh(u); }, {-1.0, 0.7}},
        {"tanh", [](SymScalar const& u) { return tanh(u); }, [](double u) { return std::tanh(u); }, {-1.0, 0.7}},
        {"asinh", [](SymScalar const& u) { return asinh(u); }, [](double u) { return std::asinh(u); }, {-1.0, 0.7}},
        {"acosh", [](SymScalar const& u) { return acosh(u); }, [](double u) { return std::acosh(u); }, {1.5, 2.5}},
        {"atanh", [](SymScalar const& u) { return atanh(u); }, [](double u) { return std::atanh(u); }, {-0.6, 0.1}},
        {"log", [](SymScalar const& u) { return log(u); }, [](double u) { return std::log(u); }, {0.3, 2.0}},
        {"exp", [](SymScalar const& u) { return exp(u); }, [](double u) { return std::exp(u); }, {-1.0, 0.7}},
        {"sqrt node",
         [](SymScalar const& u) { return SymScalar(new SqrtRValue(u)); },
         [](double u) { return std::sqrt(u); },
         {0.3, 2.0}},
        {"abs", [](SymScalar const& u) { return fabs(u); }, [](double u) { return std::fabs(u); }, {-2.0, 0.7}},
        {"degtorad",
         [](SymScalar const& u) { return SymScalar(new DegreeToRadianRValue(u)); },
         [=](double u) { return deg(u); },
         {-2.0, 45.0}},
        {"atan2(u, 3 - u)",
         [](SymScalar const& u) { return atan2(u, SymScalar(3) - u); },
         [](double u) { return std::atan2(u, 3 - u); },
         {-2.0, 0.7, 5.0}},
        {"atan2(-1, u)",
         [](SymScalar const& u) { return atan2(SymScalar(-1), u); },
         [](double u) { return std::atan2(-1.0, u); },
         {-2.0, 0.7}},
    };
    return cases;
}

// d/dx f(2x + 1/2), evaluated, against the central difference of the C
// library function: the symbolic derivative agrees with the numeric one.
TEST(FunctionDerivative, SymbolicDerivativeMatchesTheNumericOne) {
    // Small enough that the error of the central difference, which shrinks with h^2, is
    // negligible, and large enough that rounding, about 1e-16 / 1e-6 = 1e-10, stays well below the
    // tolerance.
    double const h = 1e-6;
    for (DerivativeCase const& c : Cases()) {
        for (double u0 : c.points) {
            SCOPED_TRACE(std::string(c.label) + " at u = " + std::to_string(u0));
            // Solves 2x + 1/2 = u0 for x, so that the inner argument lands on the sample point: u0
            // = 0.4 gives x0 = -0.05.
            double x0 = (u0 - 0.5) / 2;
            SymScalar x = Var("x", x0);
            SymScalar node = c.make(SymScalar(2) * x + Frac(1, 2));
            node->SetDependsOn(x);
            SymScalar derivative = node->Derivative(x);
            derivative.RefreshRealValue();
            // The leading 2 is the derivative of 2x + 1/2. For sin at u = 0.4 this comes to about
            // 2 * cos(0.4) = 1.842.
            double expected = 2 * (c.reference(u0 + h) - c.reference(u0 - h)) / (2 * h);
            // Adding 1 makes the tolerance relative for large slopes and absolute for those near
            // 0.
            EXPECT_NEAR(derivative.RealValue().AsDouble(), expected, 1e-6 * (std::fabs(expected) + 1));
        }
    }
}

// A variable that the argument does not contain: the integer 0 from the
// dependency mark, for every function.
TEST(FunctionDerivative, IndependentOfTheVariable) {
    for (DerivativeCase const& c : Cases()) {
        SCOPED_TRACE(c.label);
        // At x = 0.3 the inner argument is 1.1, outside the domain of asin, acos and atanh. That
        // does no harm, because the test looks at the mark and the derivative and never reads the
        // node's value.
        SymScalar x = Var("x", 0.3), y = Var("y", 0.2);
        SymScalar node = c.make(SymScalar(2) * x + Frac(1, 2));
        node->SetDependsOn(y);
        ASSERT_EQ(node->DependsOnMark(), rv_depends_no);
        SymScalar derivative = node->Derivative(y);
        EXPECT_TRUE(derivative.IsZero());
    }
}

TEST(FunctionDerivative, PiecewiseConstantFunctionsHaveNone) {
    SymScalar x = Var("x", 0.3);
    // These nodes do contain x and are marked as depending on it, so the zero has to come from
    // their own derivative rules and not from the mark. Jumps are ignored.
    for (SymScalar node : {signum(x), floor(x), ceil(x), SymScalar(new GCDRValue(x, x))}) {
        node->SetDependsOn(x);
        EXPECT_TRUE(node->Derivative(x).IsZero());
    }
}

TEST(FunctionDerivative, DegreeModeCarriesTheChainRuleFactor) {
    SymScalar x = Var("x", 60.0);
    SymScalar node = sin(x, true);
    node->SetDependsOn(x);
    SymScalar derivative = node->Derivative(x);
    derivative.RefreshRealValue();
    // At 60 degrees the expected slope is cos(pi/3) * pi/180, about 0.5 * 0.01745 = 0.00873. The
    // tight tolerance works because no difference quotient is involved.
    EXPECT_NEAR(derivative.RealValue().AsDouble(), std::cos(kPi / 3) * kPi / 180, 1e-15);
    SymScalar marker(new DegreeToRadianRValue(x));
    marker->SetDependsOn(x);
    SymScalar factor = marker->Derivative(x);
    factor.RefreshRealValue();
    // Neighbouring doubles near 0.01745 are about 3.5e-18 apart, so the factor may be off by two
    // such steps at most.
    EXPECT_NEAR(factor.RealValue().AsDouble(), kPi / 180, 1e-17);
}

} // namespace

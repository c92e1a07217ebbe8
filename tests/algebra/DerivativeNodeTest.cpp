// Held derivatives and evaluate-at nodes: symbolic evaluation, numeric
// values against the symbolic derivative, derivatives of the nodes, texts.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ConditionTestSupport.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/SymScalarFunctionalMaintenance.h"

using namespace rvtest;

namespace {

SymScalar Diff(SymScalar const& f, SymScalar const& x) { return SymScalar(new DerivativeRValue(f, x)); }
SymScalar Delayed(SymScalar const& f, SymScalar const& x) {
    return SymScalar(new DelayedEvaluationDerivativeRValue(f, x));
}

// The node's own derivative, without evaluating the node first.
SymScalar NodeDerivative(SymScalar node, SymScalar x) {
    ClearDependenciesFunctional clear;
    clear.ApplyRecursive(node);
    node->SetDependsOn(x);
    return node->Derivative(x);
}

// A kind that, like a measurement, answers its derivative with a held
// derivative of itself. Its value is the square of its operand's.
class HeldDerivativeKind : public UnaryRValue {
public:
    using UnaryRValue::UnaryRValue;
    // The code of a measurement, so that it sorts among the node kinds.
    int type() const override { return rv_length; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override {
        return std::make_unique<HeldDerivativeKind>(a);
    }
    SCReal EvaluateNodeReal(SCReal const& a) const override { return a * a; }
    SymScalar Derivative(SymScalar& x) override {
        if (DependsOnMark() == rv_depends_no) return SymScalar(0);
        return Diff(SymScalar(this), x);
    }
};

TEST(DerivativeNodes, EvaluationDifferentiatesUnlessDelayed) {
    SymScalar x = Var("x", 2.0), y = Var("y", 3.0);
    SymScalar cube = pow(x, Int(3));
    SymScalar got = Diff(cube, x)->Evaluate();
    EXPECT_TRUE(SameTree(got, cube.DerivativeTop(x)->Evaluate())) << Text(got);
    EXPECT_TRUE(SameTree(Diff(x * y, y)->Evaluate(), x)) << Text(Diff(x * y, y)->Evaluate());

    SymScalar delayed = Delayed(x + x, x)->Evaluate();
    ASSERT_EQ(delayed.type(), rv_delayed_derivative);
    EXPECT_TRUE(SameTree(delayed->First(), (x + x)->Evaluate())) << Text(delayed);
}

// The derivative of an expression that differentiates itself only as a held
// derivative ends as that one held derivative, also deep inside a larger
// derivative.
TEST(DerivativeNodes, EvaluationEndsAtAHeldDerivativeOfItself) {
    SymScalar x = Var("x", 3.0);
    SymScalar held(new HeldDerivativeKind(x));
    SymScalar got = Diff(held, x)->Evaluate();
    ASSERT_EQ(got.type(), rv_derivative);
    EXPECT_EQ(got->First().GetRValue(), held.GetRValue());
    EXPECT_TRUE(SameTree(got->Second(), x));

    SymScalar square = Diff(pow(held, Int(2)), x)->Evaluate();
    EXPECT_TRUE(square.Contains(rv_derivative)) << Text(square);
    // Numerically the held derivative is still the derivative: d(x^2)/dx = 6
    // and d(x^4)/dx = 108 at x = 3.
    EXPECT_NEAR(Refreshed(got).AsDouble(), 6.0, 1e-4);
    EXPECT_NEAR(Refreshed(square).AsDouble(), 108.0, 108e-4);
}

// The derivative by y of d f / d x is held as d (d f / d y) / d x, of E at Q
// as (d E / d y) at Q.
TEST(DerivativeNodes, DerivativesOfTheNodesAreHeld) {
    SymScalar x = Var("x", 1.0), y = Var("y", 2.0), z = Var("z", 4.0);
    SymScalar f = pow(x, Int(2)) * y;
    SymScalar f_by_y = pow(x, Int(2))->Evaluate();
    SymScalar equation(new EqualRValue(x, Int(2)));
    struct Row {
        char const* name;
        SymScalar node;
        rv_type kind;
    };
    Row rows[] = {
        {"derivative", Diff(f, x), rv_derivative},
        {"delayed derivative", Delayed(f, x), rv_delayed_derivative},
        {"evaluate at", SymScalar(new EvaluateAtRValue(f, equation)), rv_evaluate_at},
    };
    for (Row const& row : rows) {
        SymScalar derivative = NodeDerivative(row.node, y);
        ASSERT_EQ(derivative.type(), row.kind) << row.name;
        EXPECT_TRUE(SameTree(derivative->First()->Evaluate(), f_by_y)) << row.name << ": " << Text(derivative);
        EXPECT_EQ(derivative->Second().GetRValue(), row.node->Second().GetRValue()) << row.name;
        EXPECT_TRUE(NodeDerivative(row.node, z).IsZero()) << row.name;
    }
}

TEST(DerivativeNodes, TextsAndSubstitution) {
    SymScalar x = Var("x", 1.0), y = Var("y", 2.0);
    SymScalar f = pow(x, Int(2));
    SymScalar two = Int(2);
    CEString nspire = Diff(f, x)->AsNSpireString(false);
    EXPECT_EQ(Utf8(nspire), "d(" + Utf8(f.AsNSpire()) + ",x)");
    for (char const* notation : {"text", "c", "java", "maple", "mathematica", "vb"})
        EXPECT_EQ(Printed(Diff(f, x), notation), "diff((x)^(2),x)") << notation;
    EXPECT_EQ(Printed(Diff(f, x), "mathml"),
              "<apply><diff/>" + Printed(f, "mathml") + Printed(x, "mathml") + "</apply>");

    // A delayed derivative is not entered: it is held at x = 2.
    SymScalar substituted = Delayed(f, x).EvaluateAt(x, two, false);
    ASSERT_EQ(substituted.type(), rv_evaluate_at);
    EXPECT_EQ(Printed(substituted, "text"), "diff((x)^(2),x)|x=2");
    auto* equation = As<EqualRValue>(substituted->Second().GetRValue());
    EXPECT_FALSE(equation->EllipseFlag());
    EXPECT_TRUE(equation->WholeEquation());
    // An ordinary derivative is entered, its variable included.
    SymScalar plain = Diff(f * y, x).EvaluateAt(x, two, false);
    ASSERT_EQ(plain.type(), rv_derivative);
    EXPECT_EQ(Printed(plain, "text"), "diff(((2)^(2)*y),2)");
}

TEST(DerivativeNodes, EvaluateAtIsNumericallyItsExpression) {
    SymScalar x = Var("x", 5.0), y = Var("y", 7.0);
    SymScalar node(new EvaluateAtRValue(x * y, SymScalar(new EqualRValue(x, Int(2)))));
    EXPECT_EQ(Refreshed(node).AsDouble(), 35.0);
}

// The numeric value of diff(f,x), a limit of chord gradients, agrees with
// the symbolic derivative at random points; the surrounding expression still
// sees the variables' own values.
TEST(DerivativeNodes, NumericValueAgreesWithTheSymbolicDerivative) {
    SymScalar x = Var("x"), y = Var("y");
    std::vector<std::function<SymScalar()>> shapes = {
        [&] { return pow(x, Int(3)) * y + x; },
        [&] { return sin(x * y) + exp(x); },
        [&] { return x / (Int(1) + x * x) - log(Int(2) + y * y); },
        [&] { return sqrt(Int(1) + x * x) * cos(y); },
        [&] { return atan(x) * (x + y); },
        [&] { return pow(x - y, Int(4)) / Int(7); },
    };
    std::mt19937 random(20240622);
    std::uniform_real_distribution<double> coordinate(-2.0, 2.0);
    for (std::size_t shape = 0; shape < shapes.size(); ++shape) {
        SymScalar f = shapes[shape]();
        SymScalar numeric = Diff(f, x) + x;
        SymScalar symbolic = f.DerivativeTop(x)->Evaluate() + x;
        for (int trial = 0; trial < 8; ++trial) {
            double xv = coordinate(random), yv = coordinate(random);
            x.SetRealValue(SCReal(xv));
            y.SetRealValue(SCReal(yv));
            double expected = Refreshed(symbolic).AsDouble();
            double got = Refreshed(numeric).AsDouble();
            EXPECT_NEAR(got, expected, 1e-4 * std::max(1.0, std::fabs(expected)))
                << "shape " << shape << " at " << xv << ", " << yv;
            EXPECT_EQ(Refreshed(x).AsDouble(), xv);
        }
    }
}

} // namespace

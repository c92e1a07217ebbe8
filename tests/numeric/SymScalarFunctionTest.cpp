/*
 * Checks that a function built from a symbolic expression and one of its variables evaluates at
 * given arguments, follows later changes to the other variables, can be cloned and can be
 * differentiated numerically.
 */
#include <gtest/gtest.h>

#include "algebra/SymScalar.h"
#include "base/CEString.h"
#include "numeric/SLimit.h"
#include "numeric/SymScalarFunction.h"

namespace {

SymScalar Variable(char const* name, double value) { return SymScalar(CEString(name), SCReal(value), false); }

TEST(SymScalarFunction, EvaluatesInItsVariableOnItsOwnTree) {
    SymScalar x = Variable("x", 1), a = Variable("a", 3);
    SymScalar e = x * x + a;
    SymScalarFunction f(e, x);
    EXPECT_NE(f.Expression().GetRValue(), e.GetRValue()) << "a tree of its own";
    EXPECT_EQ(f.Variable().GetRValue(), x.GetRValue());
    struct Row {
        // With a at 3, x = -3 gives 9 + 3 = 12.
        double x, value;
    } rows[] = {{0, 3}, {2, 7}, {-3, 12}};
    for (Row const& row : rows) EXPECT_DOUBLE_EQ(f(SCReal(row.x)).AsDouble(), row.value) << row.x;

    // The other variables keep their part in the shared tree.
    a.SetRealValue(SCReal(10));
    EXPECT_DOUBLE_EQ(f(SCReal(1)).AsDouble(), 11);
    auto copy = f.clone();
    // The clone is taken after a became 10, so 2 * 2 + 10 = 14.
    EXPECT_DOUBLE_EQ((*copy)(SCReal(2)).AsDouble(), 14);
    EXPECT_EQ((*copy)(SCReal(2), SCReal(8)).AsDouble(), 2);

    // Its numeric derivative.
    SCApproximateDerivative derivative(&f, 1);
    // The slope of x * x + a is 2x, so 3 at 1.5; a adds nothing, and the tolerance allows for the
    // approximation.
    EXPECT_NEAR(derivative(SCReal(1.5)).AsDouble(), 3, 1e-4);
}

TEST(SymScalarFunction, NotAVariableGivesZero) {
    SymScalar x = Variable("x", 1);
    // The second argument is a constant, so the result is 0, not 5 * 5 + 4 = 29.
    SymScalarFunction f(x * x + SymScalar(4), SymScalar(2));
    EXPECT_EQ(f(SCReal(5)).AsDouble(), 0);
}

} // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/CEString.h"
#include "numeric/SSolve.h"

namespace {

SymScalar Var(char const* name) { return SymScalar(CEString(name), SCReal(0.0), false); }

SymScalarList List(std::vector<SymScalar> const& items) {
    SymScalarList list;
    for (SymScalar const& s : items) list.add(s);
    return list;
}

std::vector<SCReal> Reals(std::vector<double> const& values) { return {values.begin(), values.end()}; }

// ---- Gaussian elimination ----------------------------------------------------

struct GaussCase {
    char const* name;
    int n;
    std::vector<double> A; // row-major, row length n
    std::vector<double> b;
    int result;
    std::vector<double> x; // expected solution when result is 0
};

TEST(Gauss, SolvesOrReportsEveryCase) {
    double const inf = std::numeric_limits<double>::infinity();
    std::vector<GaussCase> const cases = {
        {"row swap", 2, {0, 1, 1, 0}, {2, 3}, 0, {3, 2}},
        {"1x1", 1, {4}, {2}, 0, {0.5}},
        {"3x3 with pivoting", 3, {1, 2, 3, 2, -1, 1, 3, 0, -1}, {14, 3, 0}, 0, {1, 2, 3}},
        {"tiny 1x1", 1, {1e-13}, {1}, 1, {}},
        // Singular only in its last pivot: once reported as success with
        // infinite components.
        {"last pivot zero", 2, {1, 2, 2, 4}, {1, 1}, 1, {}},
        {"last pivot zero 3x3", 3, {1, 0, 0, 0, 1, 0, 1, 1, 0}, {1, 1, 1}, 1, {}},
        {"zero column", 2, {0, 1, 0, 2}, {1, 1}, 1, {}},
        {"infinite entry", 2, {1, 0, 0, inf}, {1, 1}, 1, {}},
        {"NaN right-hand side", 2, {1, 0, 0, 1}, {1, std::nan("")}, 1, {}},
        // Finite inputs whose solution overflows the double range.
        {"overflowing solution", 2, {1e-11, 0, 0, 1}, {1e300, 1}, 1, {}},
    };
    for (GaussCase const& c : cases) {
        std::vector<SCReal> A = Reals(c.A);
        std::vector<SCReal> b = Reals(c.b);
        std::vector<SCReal> x(c.n, SCReal(-99.0));
        int singular = -1;
        int result = s_newgauss(c.n, A.data(), b.data(), x.data(), &singular, c.n);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(singular, c.result) << c.name;
        for (int i = 0; i < c.n; ++i) {
            if (c.result == 0) EXPECT_NEAR(x[i].AsDouble(), c.x[i], 1e-12) << c.name << " x" << i;
            else EXPECT_EQ(x[i].AsDouble(), -99.0) << c.name << ": x written on failure";
        }
    }
}

TEST(Gauss, StrideAndTimeDerivatives) {
    // A 2x2 system inside rows of length 3; the third column must be ignored.
    std::vector<SCReal> A = Reals({2, 0, 77, 0, 4, 77});
    // b carries velocities: the solution's velocity is A^-1 b'.
    std::vector<SCReal> b = {SCReal(SCPrimitiveReal(2.0), SCPrimitiveReal(4.0), SCPrimitiveReal(0.0)),
                             SCReal(SCPrimitiveReal(8.0), SCPrimitiveReal(8.0), SCPrimitiveReal(0.0))};
    std::vector<SCReal> x(2);
    int singular = 0;
    ASSERT_EQ(s_newgauss(2, A.data(), b.data(), x.data(), &singular, 3), 0);
    EXPECT_DOUBLE_EQ(x[0].AsDouble(), 1.0);
    EXPECT_DOUBLE_EQ(x[1].AsDouble(), 2.0);
    EXPECT_DOUBLE_EQ(x[0].FirstDerivative().Value(), 2.0);
    EXPECT_DOUBLE_EQ(x[1].FirstDerivative().Value(), 2.0);

    // A row length shorter than the system is refused.
    std::vector<SCReal> B = Reals({1, 0, 0, 1});
    std::vector<SCReal> c = Reals({1, 1});
    EXPECT_EQ(s_newgauss(2, B.data(), c.data(), x.data(), &singular, 1), 1);
    // Nothing to solve: success with nothing written.
    EXPECT_EQ(s_newgauss(0, nullptr, nullptr, nullptr, &singular, 0), 0);
    EXPECT_EQ(singular, 0);
}

TEST(Gauss, CleanInputsZeroesSmallEntriesOnly) {
    std::vector<SCReal> A = Reals({1e-9, 2, -5e-9, 1e-7, 9, 9});
    std::vector<SCReal> b = Reals({-1e-9, 3e-8});
    clean_inputs(2, A.data(), b.data(), 3);
    // Only the leading n columns are cleaned; 1e-7 is above the bound.
    std::vector<double> const expected = {0, 2, -5e-9, 1e-7, 9, 9};
    for (size_t i = 0; i < A.size(); ++i) EXPECT_EQ(A[i].AsDouble(), expected[i]) << i;
    EXPECT_EQ(b[0].AsDouble(), 0.0);
    EXPECT_EQ(b[1].AsDouble(), 3e-8);
}

// ---- NVector ------------------------------------------------------------------------

TEST(NVector, ArithmeticAndNorm) {
    std::vector<SCReal> values = Reals({3, -4});
    NVector v(2, values.data());
    EXPECT_EQ(v.infinitynorm().AsDouble(), 7.0); // the sum of magnitudes
    std::vector<SCReal> other_values = Reals({1, 1});
    NVector w(2, other_values.data());
    EXPECT_EQ(v -= w, 1);
    EXPECT_EQ(v *= SCReal(2.0), 1);
    EXPECT_EQ(v += w, 1);
    std::vector<SCReal> out(2);
    v.GetVector(out.data());
    EXPECT_EQ(out[0].AsDouble(), 5.0);
    EXPECT_EQ(out[1].AsDouble(), -9.0);
    EXPECT_EQ(NVector(0, nullptr).infinitynorm().AsDouble(), 0.0);
    EXPECT_THROW(NVector(-1, nullptr), std::length_error);
}

// ---- Newton iteration --------------------------------------------------------------------

struct NewtonCase {
    char const* name;
    int iterations;
    std::vector<double> target;
    std::vector<double> start;
    int result;
    std::vector<double> solution; // the expected x: the solution, or the start on failure
};

TEST(Newton, ConvergesOrLeavesTheStart) {
    SymScalar x = Var("x");
    SymScalar y = Var("y");
    struct System {
        SymScalarList equations;
        std::vector<NewtonCase> cases;
    };
    std::vector<System> systems = {
        {List({x + y, x - y}),
         {{"linear", 10, {2, 0}, {0, 0}, 2, {1, 1}}, {"no iterations", 0, {2, 0}, {0, 0}, 1, {0, 0}}}},
        {List({x * x, y}),
         {{"square", 10, {4, 0}, {1, 1}, 2, {2, 0}},
          // Too few steps from far away.
          {"iteration limit", 2, {4, 0}, {100, 1}, 1, {100, 1}},
          // The Jacobian [[2x, 0], [0, 1]] is singular at x = 0: once the
          // zero step was taken as convergence and the start came back as a
          // solution.
          {"singular Jacobian", 10, {4, 0}, {0, 1}, 1, {0, 1}}}},
        // x^2 + 1 = 0 has no real root: the iteration wanders and must not
        // report success.
        {List({x * x + SymScalar(1), y}), {{"no root", 30, {0, 0}, {0.5, 0}, 1, {0.5, 0}}}},
    };
    for (System& system : systems) {
        SymScalarMVEvaluator evaluator(system.equations, List({x, y}));
        MVNewtonRaphsonSolver solver(&evaluator);
        for (NewtonCase const& c : system.cases) {
            std::vector<SCReal> target = Reals(c.target);
            std::vector<SCReal> point = Reals(c.start);
            int result = solver.Solve(target.data(), point.data(), c.iterations, SCReal(1e-8), SCReal(1e-8));
            EXPECT_EQ(result, c.result) << c.name;
            for (int i = 0; i < 2; ++i) EXPECT_NEAR(point[i].AsDouble(), c.solution[i], 1e-7) << c.name << " x" << i;
        }
    }
}

TEST(Newton, NonFiniteValuesAreFailure) {
    // 1/x at 0 is infinite and so is its derivative; log(x) at -1 is
    // indeterminate. Neither may pass through the elimination as a step.
    SymScalar x = Var("x");
    struct Case {
        char const* name;
        SymScalar equation;
        double start;
    };
    for (Case const& c : {Case{"pole", SymScalar(1) / x, 0.0}, Case{"outside the domain", log(x), -1.0}}) {
        SymScalarMVEvaluator evaluator(List({c.equation}), List({x}));
        MVNewtonRaphsonSolver solver(&evaluator);
        SCReal target(1.0);
        SCReal point(c.start);
        EXPECT_EQ(solver.Solve(&target, &point, 10, SCReal(1e-8), SCReal(1e-8)), 1) << c.name;
        EXPECT_EQ(point.AsDouble(), c.start) << c.name;
    }
}

TEST(SymScalarMVEvaluator, SquaresTheSystemAndDifferentiatesOnce) {
    SymScalar x = Var("x");
    SymScalar y = Var("y");
    // Three equations in two variables: the third is ignored.
    SymScalarMVEvaluator evaluator(List({x * y, x + y * y, x * x * x}), List({x, y}));
    EXPECT_EQ(evaluator.N(), 2);
    EXPECT_EQ(evaluator.M(), 2);
    std::vector<SCReal> at = Reals({2, 3});
    std::vector<SCReal> values(2);
    std::vector<SCReal> jacobian(4);
    evaluator.Evaluate(at.data(), values.data(), jacobian.data());
    EXPECT_DOUBLE_EQ(values[0].AsDouble(), 6.0);
    EXPECT_DOUBLE_EQ(values[1].AsDouble(), 11.0);
    std::vector<double> expected = {3, 2, 1, 6}; // d(xy)/dx, d(xy)/dy, d(x+y^2)/dx, d(x+y^2)/dy
    for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(jacobian[k].AsDouble(), expected[k]) << k;
    std::vector<SCReal> current(2);
    evaluator.GetCurrentParameterValues(current.data());
    EXPECT_DOUBLE_EQ(current[0].AsDouble(), 2.0);
    EXPECT_DOUBLE_EQ(current[1].AsDouble(), 3.0);

    // Fewer equations than variables: the surplus variable is dropped.
    SymScalarMVEvaluator narrow(List({x + y}), List({x, y}));
    EXPECT_EQ(narrow.N(), 1);
    SymScalar kept[1];
    narrow.GetVariables(kept);
    EXPECT_EQ(kept[0].GetRValue(), x.GetRValue());

    // Variables collected from the equations, in canonical order.
    SymScalarMVEvaluator collected(List({y * y, x + y}));
    ASSERT_EQ(collected.N(), 2);
    SymScalar found[2];
    collected.GetVariables(found);
    EXPECT_EQ(found[0].GetRValue(), x.GetRValue());
    EXPECT_EQ(found[1].GetRValue(), y.GetRValue());
}

} // namespace

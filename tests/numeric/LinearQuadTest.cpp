#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "base/figure_unit.h"
#include "numeric/SSolve.h"

namespace {

// 1-based work arrays of the solver, zero-filled.
struct Problem {
    int n = 2;
    int k = 0;
    SCReal A[5][5];
    SCReal b[5];
    SCReal Q[6][6];
    SCReal c[5];
    SCReal x1[5];
    SCReal x2[5];

    Problem() {
        for (int i = 0; i < 5; ++i) {
            b[i] = c[i] = SCReal(0.0);
            x1[i] = x2[i] = SCReal(-99.0);
            for (int j = 0; j < 5; ++j) A[i][j] = SCReal(0.0);
        }
        for (auto& row : Q)
            for (SCReal& v : row) v = SCReal(0.0);
    }
    void Row(int r, std::vector<double> const& coefficients, double rhs) {
        for (size_t j = 0; j < coefficients.size(); ++j) A[r][j + 1] = SCReal(coefficients[j]);
        b[r] = SCReal(rhs);
    }
    // Symmetric entries from the upper triangle.
    void Quadric(std::vector<std::vector<double>> const& q) {
        for (size_t i = 0; i < q.size(); ++i)
            for (size_t j = 0; j < q.size(); ++j) Q[i + 1][j + 1] = SCReal(q[i][j]);
    }
    int Solve(int& status) {
        // The solver works in place: keep the problem for the checks.
        Problem work = *this;
        int count = s_linearquad(n, work.A, work.b, x1, x2, &status, work.Q, k, work.c);
        return count;
    }
};

// The unit circle x^2 + y^2 - 1 in the plane.
Problem UnitCircle() {
    Problem p;
    p.Quadric({{1, 0, 0}, {0, 1, 0}, {0, 0, -1}});
    return p;
}

TEST(SolveQuad, Roots) {
    double const nan = std::nan("");
    struct Case {
        double a, b, c;
        int count;
        double r1, r2; // -99 where the root stays unwritten
    };
    std::vector<Case> const cases = {
        {1, -2, 1, 1, 1, -99},                          // double root: r2 untouched
        {1, 0, 1, 0, -99, -99},                         // no real root
        {0, 2, -4, 1, 2, 2},                            // linear: both set
        {0, 0, 5, 1, 0, 0},                             // degenerate: t = 0
        {2, -6, 4, 2, 2, 1},      {-1, 0, 4, 2, -2, 2}, // a < 0: the first root is the smaller one
        {1, 0, 0, 2, 0, 0},                             // b = 0: a zero discriminant gives two equal roots
        {nan, 1, 1, 0, -99, -99}, {1, std::numeric_limits<double>::infinity(), 1, 0, -99, -99},
    };
    for (Case const& c : cases) {
        SCReal r1(-99.0), r2(-99.0);
        EXPECT_EQ(s_solvequad(SCReal(c.a), SCReal(c.b), SCReal(c.c), &r1, &r2), c.count) << c.a << " " << c.b;
        EXPECT_DOUBLE_EQ(r1.AsDouble(), c.r1) << c.a << " " << c.b << " " << c.c;
        EXPECT_DOUBLE_EQ(r2.AsDouble(), c.r2) << c.a << " " << c.b << " " << c.c;
    }
}

// Two roots a hundred-thousandth of their size apart, (t - s)(t - s (1 + e)), stay two at every
// size of figure, and so does a root of a quadratic whose b is a thousandth of a small unit.
TEST(SolveQuad, RootsAtTheFiguresSize) {
    for (double scale : {1e-3, 1.0, 1e3}) {
        set_figure_unit(scale);
        const double e = 1e-5;
        SCReal r1(-99.0), r2(-99.0);
        EXPECT_EQ(s_solvequad(SCReal(1), SCReal(-scale * (2 + e)), SCReal(scale * scale * (1 + e)), &r1, &r2), 2)
            << "at scale " << scale;
        EXPECT_NEAR(std::fmax(r1.AsDouble(), r2.AsDouble()), scale * (1 + e), 1e-9 * scale) << "at scale " << scale;
        EXPECT_NEAR(std::fmin(r1.AsDouble(), r2.AsDouble()), scale, 1e-9 * scale) << "at scale " << scale;
        // Linear: b t + c with b a thousandth of the unit has the root -c / b.
        EXPECT_EQ(s_solvequad(SCReal(0), SCReal(1e-3 * scale), SCReal(-2e-3 * scale * scale), &r1, &r2), 1);
        EXPECT_NEAR(r1.AsDouble(), 2 * scale, 1e-12 * scale) << "at scale " << scale;
    }
    set_figure_unit(1.0);
}

TEST(LinearQuad, LinesAndTheUnitCircle) {
    struct Case {
        char const* name;
        std::vector<double> line; // u, v, rhs of u x + v y = rhs
        int count;
        int status;
        std::vector<double> x1, x2;
    };
    std::vector<Case> const cases = {
        // x is free (the smaller coefficient), so the roots come in x's order.
        {"secant y = 0", {0, 1, 0}, 2, 0, {1, 0}, {-1, 0}}, {"tangent y = 1", {0, 1, 1}, 2, 0, {0, 1}, {0, 1}},
        {"secant x = 0", {1, 0, 0}, 2, 0, {0, 1}, {0, -1}}, {"no line", {0, 0, 1}, 0, 1, {}, {}},
        {"missing the circle", {1, 1, 3}, 0, 0, {}, {}},
    };
    for (Case const& c : cases) {
        Problem p = UnitCircle();
        p.Row(1, {c.line[0], c.line[1]}, c.line[2]);
        int status = -1;
        EXPECT_EQ(p.Solve(status), c.count) << c.name;
        EXPECT_EQ(status, c.status) << c.name;
        for (size_t i = 0; i < c.x1.size(); ++i) {
            EXPECT_NEAR(p.x1[i + 1].AsDouble(), c.x1[i], 1e-12) << c.name;
            EXPECT_NEAR(p.x2[i + 1].AsDouble(), c.x2[i], 1e-12) << c.name;
        }
    }
}

TEST(LinearQuad, HomogeneousFormFixesTheSmallestCoefficient) {
    // 3x + 0.5y - 2z = 0 with the conic x^2 + y^2 - z^2: y (coefficient 0.5) is
    // fixed to 1, z is free and x is solved from the equation.
    Problem p;
    p.n = 3;
    p.k = 1;
    p.Row(1, {3, 0.5, -2}, 0);
    p.Quadric({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 0}});
    for (int j = 1; j <= 3; ++j) p.c[j] = SCReal(1.0);
    int status = -1;
    ASSERT_EQ(p.Solve(status), 2);
    EXPECT_EQ(status, 0);
    for (SCReal* x : {p.x1, p.x2}) {
        EXPECT_EQ(x[2].AsDouble(), 1.0);
        EXPECT_NEAR(3 * x[1].AsDouble() + 0.5 - 2 * x[3].AsDouble(), 0, 1e-12);
        EXPECT_NEAR(x[1].AsDouble() * x[1].AsDouble() + 1 - x[3].AsDouble() * x[3].AsDouble(), 0, 1e-12);
    }
    // z solves -5 z^2 - 2 z + 9.25 = 0.
    EXPECT_NEAR(p.x1[3].AsDouble() + p.x2[3].AsDouble(), -0.4, 1e-12);
}

TEST(LinearQuad, RejectsWhatItCannotSolve) {
    struct Case {
        char const* name;
        int n, k;
        bool zero_rows;
        double poison;
    };
    double const inf = std::numeric_limits<double>::infinity();
    std::vector<Case> const cases = {
        {"n too large", 5, 0, false, 0},
        {"n too small", 1, 0, false, 0},
        {"k too large", 3, 2, false, 0},
        {"negative k", 3, -1, false, 0},
        {"singular pivot search", 3, 0, true, 0},
        {"infinite coefficient", 3, 0, false, inf},
        {"NaN right-hand side", 2, 0, false, std::nan("")},
    };
    for (Case const& c : cases) {
        Problem p;
        p.n = c.n;
        p.k = c.k;
        if (!c.zero_rows) {
            p.Row(1, {1, 2, 3, 4}, 1);
            p.Row(2, {2, -1, 0, 1}, 0);
        }
        p.Quadric({{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, -1}});
        if (c.poison != 0) {
            if (c.n == 2) p.b[1] = SCReal(c.poison);
            else p.A[2][2] = SCReal(c.poison);
        }
        int status = -1;
        EXPECT_EQ(p.Solve(status), 0) << c.name;
        EXPECT_EQ(status, 1) << c.name;
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(p.x1[i].AsDouble(), -99.0) << c.name << ": x1 written";
    }
}

// Random lines through random quadrics: every reported solution lies on the
// line, on the quadric and at the prescribed values.
TEST(LinearQuad, RandomSolutionsSatisfyTheSystem) {
    std::mt19937 rng(25);
    std::uniform_real_distribution<double> u(-2, 2);
    int solved = 0;
    for (int trial = 0; trial < 400; ++trial) {
        Problem p;
        p.n = 2 + trial % 3;
        p.k = (trial / 3) % (p.n - 1);
        int e = p.n - p.k - 1;
        for (int r = 1; r <= e; ++r)
            for (int j = 1; j <= p.n + 1; ++j) (j <= p.n ? p.A[r][j] : p.b[r]) = SCReal(u(rng));
        for (int i = 1; i <= p.n + 1; ++i)
            for (int j = i; j <= p.n + 1; ++j) p.Q[i][j] = p.Q[j][i] = SCReal(u(rng));
        for (int j = 1; j <= p.n; ++j) p.c[j] = SCReal(u(rng));
        int status = 0;
        int count = p.Solve(status);
        ASSERT_EQ(status, 0) << trial;
        solved += count;
        for (int s = 0; s < count; ++s) {
            SCReal const* x = s == 0 ? p.x1 : p.x2;
            double xt[6];
            for (int j = 1; j <= p.n; ++j) xt[j] = x[j].AsDouble();
            xt[p.n + 1] = 1;
            double scale = 1;
            for (int j = 1; j <= p.n; ++j) scale = std::max(scale, std::fabs(xt[j]));
            for (int r = 1; r <= e; ++r) {
                double lhs = 0;
                for (int j = 1; j <= p.n; ++j) lhs += p.A[r][j].AsDouble() * xt[j];
                EXPECT_NEAR(lhs, p.b[r].AsDouble(), 1e-8 * scale) << trial << " row " << r;
            }
            double q = 0;
            for (int i = 1; i <= p.n + 1; ++i)
                for (int j = 1; j <= p.n + 1; ++j) q += p.Q[i][j].AsDouble() * xt[i] * xt[j];
            EXPECT_NEAR(q, 0, 1e-7 * scale * scale) << trial;
            int fixed = 0;
            for (int j = 1; j <= p.n; ++j) fixed += x[j].AsDouble() == p.c[j].AsDouble();
            EXPECT_GE(fixed, p.k) << trial;
        }
    }
    EXPECT_GT(solved, 200); // most random lines meet a random quadric
}

TEST(LinearQuad, SphereAndHyperboloidChords) {
    struct Case {
        char const* name;
        bool hyperboloid;
        std::vector<double> line; // u, v, rhs
        std::vector<double> centre;
        double r;
        int count;
        std::vector<double> x1, x2;
    };
    std::vector<Case> const cases = {
        // (x - 1)^2 + (y - 2)^2 = 1 and x = 1.
        {"circle", false, {1, 0, 1}, {1, 2}, 1, 2, {1, 3}, {1, 1}},
        // x^2 - y^2 = 4 and y = 0.
        {"hyperbola", true, {0, 1, 0}, {0, 0}, 2, 2, {2, 0}, {-2, 0}},
        // x^2 - (y - 1)^2 = 1 and x = 0: no real point.
        {"hyperbola missed", true, {1, 0, 0}, {0, 1}, 1, 0, {}, {}},
    };
    for (Case const& c : cases) {
        Problem p;
        p.Row(1, {c.line[0], c.line[1]}, c.line[2]);
        SCReal m[5] = {SCReal(0.0), SCReal(c.centre[0]), SCReal(c.centre[1]), SCReal(7.0), SCReal(7.0)};
        int status = -1;
        int count = c.hyperboloid ? s_hyperboloidchord(2, p.A, p.b, p.x1, p.x2, &status, 0, 2, m, SCReal(c.r))
                                  : s_spherechord(2, p.A, p.b, p.x1, p.x2, &status, 0, 2, m, SCReal(c.r));
        EXPECT_EQ(status, 0) << c.name;
        ASSERT_EQ(count, c.count) << c.name;
        for (size_t i = 0; i < c.x1.size(); ++i) {
            EXPECT_NEAR(p.x1[i + 1].AsDouble(), c.x1[i], 1e-12) << c.name;
            EXPECT_NEAR(p.x2[i + 1].AsDouble(), c.x2[i], 1e-12) << c.name;
        }
    }
    // A sphere in the first p = 2 of three coordinates: the cylinder
    // x^2 + y^2 = 1 cut by x = 0, z = 5 (z the prescribed coordinate,
    // its centre entry set to 0 and then used as its value).
    Problem p;
    p.n = 3;
    p.Row(1, {1, 0, 0}, 0);
    p.Row(2, {0, 0, 1}, 5);
    SCReal m[5] = {SCReal(0.0), SCReal(0.0), SCReal(0.0), SCReal(9.0), SCReal(9.0)};
    int status = -1;
    ASSERT_EQ(s_spherechord(3, p.A, p.b, p.x1, p.x2, &status, 0, 2, m, SCReal(1.0)), 2);
    EXPECT_EQ(m[3].AsDouble(), 0.0);
    EXPECT_NEAR(std::fabs(p.x1[2].AsDouble()), 1.0, 1e-12);
    EXPECT_NEAR(p.x1[2].AsDouble() + p.x2[2].AsDouble(), 0.0, 1e-12);
    EXPECT_NEAR(p.x1[3].AsDouble(), 5.0, 1e-12);
    // The centre index outside 1..n is refused.
    EXPECT_EQ(s_spherechord(3, p.A, p.b, p.x1, p.x2, &status, 0, 4, m, SCReal(1.0)), 0);
    EXPECT_EQ(status, 1);
}

} // namespace

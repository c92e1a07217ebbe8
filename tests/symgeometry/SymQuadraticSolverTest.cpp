// The symbolic quadratic solver: the quadratic in one unknown, the line
// meeting a quadric, and agreement with the numeric solver on random figures
// whose givens are model variables, also after the variables move.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "algebra/RValueKinds.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/Downcast.h"
#include "base/figure_unit.h"
#include "base/namegen.h"
#include "numeric/SSolve.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEllipse.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"
#include "symgeometry/SymQuadraticSolver.h"

namespace {

double Value(SymScalar const& x) { return x.RealValue().AsDouble(); }
SymScalar I(int k) { return SymScalar(k); }

int IntermediateCount(SymScalar const& x) {
    SymScalar copy = x;
    SymScalarList list;
    copy.IntermediateVarListNoDups(&list);
    int count = 0;
    for (SymScalar* item = list.head(); item; item = list.next()) ++count;
    return count;
}

struct Modelled {
    Modelled() : names(new NameSpaceArray(1)), model(names.get(), nullptr), solver(&model) {}
    std::unique_ptr<NameSpaceArray> names;
    SymGeomModel model;
    SymQuadraticSolver solver;
};

TEST(SymQuadraticSolver, QuadraticInOneUnknown) {
    struct Case {
        char const* what;
        SymScalar a, b, c;
        bool single;
        int count;
        double x1;
        double x2; // NaN: x2 keeps the sentinel
    };
    double const kept = std::nan("");
    std::vector<Case> cases = {
        {"two roots, the larger first for a > 0", I(1), I(-3), I(2), false, 2, 2.0, 1.0},
        {"two roots with single set", I(1), I(-3), I(2), true, 2, 2.0, 1.0},
        {"a exactly zero: -c/b in both", I(0), I(2), I(-3), false, 1, 1.5, 1.5},
        {"a and b exactly zero: the root 0", I(0), I(0), I(5), true, 1, 0.0, 0.0},
        {"double root with single set", I(1), I(-4), I(4), true, 1, 2.0, kept},
        {"double root without single: both", I(1), I(-4), I(4), false, 2, 2.0, 2.0},
        {"negative discriminant is not rejected", I(1), I(0), I(1), false, 2, kept, kept},
    };
    for (Case const& c : cases) {
        Modelled m;
        SymScalar x1(7), x2(7);
        int count = m.solver.SymSolvequad(c.a, c.b, c.c, &x1, &x2, c.single);
        EXPECT_EQ(count, c.count) << c.what;
        if (!std::isnan(c.x1)) {
            EXPECT_NEAR(Value(x1), c.x1, 1e-12) << c.what;
        }
        if (std::isnan(c.x2) && c.count == 1) {
            EXPECT_EQ(Value(x2), 7.0) << c.what;
        } else if (!std::isnan(c.x2)) {
            EXPECT_NEAR(Value(x2), c.x2, 1e-12) << c.what;
        }
    }
}

TEST(SymQuadraticSolver, TinyLeadingCoefficientKeepsBothBranches) {
    Modelled m;
    SymScalar a = m.model.CreateParameter(SCReal(1e-10));
    SymScalar x1, x2;
    ASSERT_EQ(m.solver.SymSolvequad(a, I(2), I(-3), &x1, &x2, false), 2);
    for (SymScalar* x : {&x1, &x2}) {
        ASSERT_NE(As<IfZeroRValue>(x->GetRValue()), nullptr);
        // a exactly zero picks -c/b; a = 1 picks the quadratic's roots.
        SCReal zero(0.0), one(1.0);
        SymScalar copy = *x;
        EXPECT_NEAR(copy.EvaluateAtReals(&a, &zero, 1).AsDouble(), 1.5, 1e-12);
    }
    SCReal one(1.0);
    SymScalar c1 = x1, c2 = x2;
    EXPECT_NEAR(c1.EvaluateAtReals(&a, &one, 1).AsDouble(), 1.0, 1e-12);
    EXPECT_NEAR(c2.EvaluateAtReals(&a, &one, 1).AsDouble(), -3.0, 1e-12);
    // With single set only the linear root, and x2 is left alone.
    SymScalar y1, y2(7);
    ASSERT_EQ(m.solver.SymSolvequad(a, I(2), I(-3), &y1, &y2, true), 1);
    EXPECT_NEAR(Value(y1), 1.5, 1e-12);
    EXPECT_EQ(Value(y2), 7.0);
}

// Roots a hundredth of their size apart, t = s (1 +- 1/100), are two at every size of figure
// even where one is asked for; a zero test of a length reads it in the figure's unit.
TEST(SymQuadraticSolver, RootsAndZeroTestsAtTheFiguresSize) {
    for (double scale : {1e-3, 1.0, 1e3}) {
        set_figure_unit(scale);
        Modelled m;
        SymScalar x1, x2(7);
        const double d = 1e-4;
        EXPECT_EQ(m.solver.SymSolvequad(I(1), m.model.CreateParameter(SCReal(-2 * scale)),
                                        m.model.CreateParameter(SCReal(scale * scale * (1 - d))), &x1, &x2, true),
                  2)
            << "at scale " << scale;
        EXPECT_NEAR(Value(x1), scale * 1.01, 1e-9 * scale) << "at scale " << scale;
        EXPECT_NEAR(Value(x2), scale * 0.99, 1e-9 * scale) << "at scale " << scale;
        // A length a millionth of the unit is not zero, one a billionth of it is.
        for (double length : {1e-6, 1e-9}) {
            IfZeroRValue test(I(0), I(1), I(2), true, figure_unit());
            EXPECT_EQ(test.EvaluateNodeReal(SCReal(length * scale), SCReal(1), SCReal(2)).AsDouble(),
                      length < 1e-8 ? 1.0 : 2.0)
                << length << " at scale " << scale;
        }
    }
    set_figure_unit(1.0);
}

TEST(SymQuadraticSolver, NamesTheRootOfTheDiscriminant) {
    Modelled m;
    SymScalar b = m.model.CreateParameter(SCReal(-3.0));
    SymScalar x1, x2;
    m.solver.SymSolvequad(I(1), b, I(2), &x1, &x2, false);
    EXPECT_EQ(IntermediateCount(x1), 1);
    EXPECT_EQ(IntermediateCount(x2), 1);
    SymQuadraticSolver bare;
    SymScalar y1, y2;
    EXPECT_EQ(bare.SymSolvequad(I(1), b, I(2), &y1, &y2, false), 2);
    EXPECT_NEAR(Value(y1), 2.0, 1e-12);
    EXPECT_NEAR(Value(y2), 1.0, 1e-12);
    EXPECT_EQ(IntermediateCount(y1), 0);
}

// A circle of centre (0, 0) and radius 5 against a line a x + b y = d.
TEST(SymQuadraticSolver, LineAndCircle) {
    struct Case {
        int a, b, d;
        double x1[2], x2[2];
    };
    // The smaller coefficient of the line goes to the parameter: for y = 3 it
    // is x, so the first root has the larger x.
    std::vector<Case> cases = {
        {0, 1, 3, {4, 3}, {-4, 3}},
        {1, 0, 3, {3, 4}, {3, -4}},
        // A tie leaves the later column to the parameter.
        {1, 1, 7, {3, 4}, {4, 3}},
    };
    for (Case const& c : cases) {
        Modelled m;
        SymScalar A[5][5], b[5], x1[5], x2[5], centre[5];
        A[1][1] = I(c.a);
        A[1][2] = I(c.b);
        b[1] = I(c.d);
        centre[1] = I(0);
        centre[2] = I(0);
        int status = 9;
        ASSERT_EQ(m.solver.SymSSpherechord(2, A, b, x1, x2, &status, 0, 2, centre, I(5)), 2);
        EXPECT_EQ(status, 0);
        std::string where = std::to_string(c.a) + "x+" + std::to_string(c.b) + "y=" + std::to_string(c.d);
        for (int j = 0; j < 2; ++j) {
            EXPECT_NEAR(Value(x1[j + 1]), c.x1[j], 1e-12) << where;
            EXPECT_NEAR(Value(x2[j + 1]), c.x2[j], 1e-12) << where;
        }
    }
}

TEST(SymQuadraticSolver, SingularOrOutOfRangeSystemsReportStatus) {
    struct Case {
        char const* what;
        int n, k;
        bool zero_rows;
    };
    std::vector<Case> cases = {
        {"zero pivot in elimination", 4, 0, true}, {"zero pivot in back substitution", 3, 0, true},
        {"too many unknowns", 5, 0, false},        {"too few unknowns", 1, 0, false},
        {"too many fixed unknowns", 3, 2, false},
    };
    for (Case const& c : cases) {
        Modelled m;
        SymScalar A[5][5], b[5], x1[5], x2[5], Q[6][6], w[5];
        for (int i = 1; i <= 4; ++i) {
            for (int j = 1; j <= 4; ++j) A[i][j] = I(c.zero_rows ? 0 : (i == j));
            b[i] = I(1);
            w[i] = I(0);
            x1[i] = x2[i] = I(7);
        }
        for (int i = 1; i <= 5; ++i)
            for (int j = 1; j <= 5; ++j) Q[i][j] = I(i == j);
        int status = 0;
        EXPECT_EQ(m.solver.SymLinearquad(c.n, A, b, x1, x2, &status, Q, c.k, w), 0) << c.what;
        EXPECT_EQ(status, 1) << c.what;
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(Value(x1[i]) + Value(x2[i]), 14.0) << c.what;
    }
}

// A fixed unknown keeps its value; the others solve the line and sphere.
TEST(SymQuadraticSolver, FixedUnknownsAndHyperboloid) {
    Modelled m;
    // n = 3, k = 1: the one equation x3 = 9 and a hyperboloid about (1, 2)
    // of radius 5 in x1, x2 with the negative sign on x2; x1 or x2 is fixed
    // at its centre value.
    SymScalar A[5][5], b[5], x1[5], x2[5], centre[5];
    A[1][1] = I(0);
    A[1][2] = I(0);
    A[1][3] = I(1);
    b[1] = I(9);
    centre[1] = I(1);
    centre[2] = I(2);
    centre[3] = I(9);
    int status = 0;
    int count = m.solver.SymHyperboloidchord(3, A, b, x1, x2, &status, 1, 2, centre, I(5));
    EXPECT_EQ(status, 0);
    ASSERT_EQ(count, 2);
    for (SymScalar* x : {x1, x2}) {
        EXPECT_NEAR(Value(x[3]), 9.0, 1e-12);
        double u = Value(x[1]) - 1, v = Value(x[2]) - 2;
        EXPECT_TRUE(u == 0 || v == 0);
        EXPECT_NEAR(u * u - v * v, 25.0, 1e-9);
    }
}

// ---- a quadratic form met by a line ----

TEST(SymQuadraticFormSolveLinear, UnitCircleAndLines) {
    std::unique_ptr<NameSpaceArray> names(new NameSpaceArray(1));
    SymGeomModel model(names.get(), nullptr);
    SymGeometryConstructor g(&model);
    struct Case {
        char const* what;
        SymGeometryConstructor* owner;
        int a, b, c;
        int count, status;
        double p1[2], p2[2]; // (9, 9): not written
    };
    std::vector<Case> cases = {
        {"y = 0: x is the parameter, the larger root first", &g, 0, 1, 0, 2, 0, {1, 0}, {-1, 0}},
        {"x - 1 = 0 touches: a double root", &g, 1, 0, -1, 2, 0, {1, 0}, {1, 0}},
        {"no line at all: a singular system", &g, 0, 0, 1, 0, 1, {9, 9}, {9, 9}},
        {"no constructor: nothing to solve with", nullptr, 0, 1, 0, 0, 1, {9, 9}, {9, 9}},
    };
    for (Case const& c : cases) {
        SymQuadraticForm form(c.owner);
        SymVector P1(I(9), I(9), false), P2(I(9), I(9), false);
        int status = 5;
        EXPECT_EQ(form.solve_linear(I(c.a), I(c.b), I(c.c), P1, P2, status), c.count) << c.what;
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_NEAR(Value(P1.x()), c.p1[0], 1e-12) << c.what;
        EXPECT_NEAR(Value(P1.y()), c.p1[1], 1e-12) << c.what;
        EXPECT_NEAR(Value(P2.x()), c.p2[0], 1e-12) << c.what;
        EXPECT_NEAR(Value(P2.y()), c.p2[1], 1e-12) << c.what;
    }
}

TEST(SymQuadraticFormSolveLinear, ThreeVariables) {
    SymGeometryConstructor& g = SymGeometryConstructor::Unmodelled();
    // x^2 + y^2 - z^2 = 0 met by y = 0 with one unknown fixed at 1: the
    // smallest coefficients (x and z) go to the parameter and the fixed one.
    SymQuadraticForm form(&g, I(1), I(1), I(0), I(0), I(0), I(-1));
    SymVector3D P1(I(9), I(9), I(9)), P2(I(9), I(9), I(9));
    int status = 5;
    ASSERT_EQ(form.solve_linear(I(0), I(1), I(0), I(0), P1, P2, status), 2);
    EXPECT_EQ(status, 0);
    for (SymVector3D const* P : {&P1, &P2}) {
        EXPECT_NEAR(Value(P->y), 0.0, 1e-12);
        EXPECT_NEAR(Value(P->x) * Value(P->x) - Value(P->z) * Value(P->z), 0.0, 1e-12);
        EXPECT_TRUE(Value(P->x) == 1.0 || Value(P->z) == 1.0);
    }
    SymQuadraticForm bare(nullptr);
    SymVector3D Q1(I(9), I(9), I(9)), Q2 = Q1;
    EXPECT_EQ(bare.solve_linear(I(0), I(1), I(0), I(0), Q1, Q2, status), 0);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Value(Q1.x) + Value(Q2.z), 18.0);
}

// ---- agreement with the numeric solver ----

struct Figure {
    int n, k, m;
    bool hyperboloid;
    std::vector<double> values; // A rows, b, centre, r
};

int Numeric(Figure const& f, std::vector<double> const& v, double* y1, double* y2, int* status) {
    SCReal A[5][5], b[5], x1[5], x2[5], c[5];
    int e = f.n - f.k - 1;
    size_t p = 0;
    for (int r = 1; r <= e; ++r) {
        for (int j = 1; j <= f.n; ++j) A[r][j] = SCReal(v[p++]);
        b[r] = SCReal(v[p++]);
    }
    for (int j = 1; j <= f.n; ++j) c[j] = SCReal(v[p++]);
    SCReal r(v[p]);
    int count = f.hyperboloid ? s_hyperboloidchord(f.n, A, b, x1, x2, status, f.k, f.m, c, r)
                              : s_spherechord(f.n, A, b, x1, x2, status, f.k, f.m, c, r);
    for (int j = 1; j <= f.n; ++j) {
        y1[j] = x1[j].AsDouble();
        y2[j] = x2[j].AsDouble();
    }
    return count;
}

TEST(SymQuadraticSolverOracle, AgreesWithNumericChords) {
    std::mt19937 engine(20261214);
    std::uniform_real_distribution<double> uniform(-3.0, 3.0);
    int compared = 0;
    for (int i = 0; i < 500; ++i) {
        Modelled m;
        Figure f;
        f.n = 2 + i % 3;
        f.k = (i / 3) % (f.n - 1);
        f.m = f.n - (i / 7) % 2;
        f.hyperboloid = (i / 11) % 2 == 1;
        int e = f.n - f.k - 1;
        size_t size = static_cast<size_t>(e * (f.n + 1) + f.n + 1);
        for (size_t j = 0; j < size; ++j) f.values.push_back(uniform(engine));
        f.values.back() = 4.0 + std::fabs(f.values.back()); // a radius that usually meets the line

        std::vector<SymScalar> vars;
        for (double x : f.values) vars.push_back(m.model.CreateParameter(SCReal(x)));
        SymScalar A[5][5], b[5], x1[5], x2[5], c[5];
        size_t p = 0;
        for (int r = 1; r <= e; ++r) {
            for (int j = 1; j <= f.n; ++j) A[r][j] = vars[p++];
            b[r] = vars[p++];
        }
        for (int j = 1; j <= f.n; ++j) c[j] = vars[p++];
        int status = 0;
        int count = f.hyperboloid ? m.solver.SymHyperboloidchord(f.n, A, b, x1, x2, &status, f.k, f.m, c, vars[p])
                                  : m.solver.SymSSpherechord(f.n, A, b, x1, x2, &status, f.k, f.m, c, vars[p]);
        double y1[5], y2[5];
        int nstatus = 0;
        int ncount = Numeric(f, f.values, y1, y2, &nstatus);
        std::string where = "case " + std::to_string(i);
        // The numeric solver drops complex roots; the symbolic one does not.
        if (ncount != 2) continue;
        ++compared;
        ASSERT_EQ(status, nstatus) << where;
        ASSERT_EQ(count, 2) << where;
        for (int j = 1; j <= f.n; ++j) {
            EXPECT_NEAR(Value(x1[j]), y1[j], 1e-9 * std::max(1.0, std::fabs(y1[j]))) << where;
            EXPECT_NEAR(Value(x2[j]), y2[j], 1e-9 * std::max(1.0, std::fabs(y2[j]))) << where;
        }
        // Moved a little, the same expressions solve the moved figure: the
        // pivots may differ, so the two solutions are compared as a pair.
        std::vector<double> moved = f.values;
        std::vector<SCReal> at;
        for (double& x : moved) {
            x *= 1.0 + 1e-3 * (uniform(engine) / 3.0);
            at.push_back(SCReal(x));
        }
        if (Numeric(f, moved, y1, y2, &nstatus) != 2) continue;
        auto afresh = [&](SymScalar const& s) {
            SymScalar copy = s;
            return copy.EvaluateAtReals(vars.data(), at.data(), static_cast<int>(vars.size())).AsDouble();
        };
        double same = 0, crossed = 0;
        for (int j = 1; j <= f.n; ++j) {
            same = std::max({same, std::fabs(afresh(x1[j]) - y1[j]), std::fabs(afresh(x2[j]) - y2[j])});
            crossed = std::max({crossed, std::fabs(afresh(x1[j]) - y2[j]), std::fabs(afresh(x2[j]) - y1[j])});
        }
        EXPECT_LT(std::min(same, crossed), 1e-8) << where << " moved";
        if (HasFailure()) return;
    }
    EXPECT_GT(compared, 250);
}

} // namespace

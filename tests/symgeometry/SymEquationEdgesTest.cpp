// Line and circle equation edges: components, measures, written-back values,
// axes and numeric fixing.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SymObjectTestSupport.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymEquationEdges.h"

namespace {

using namespace sym_object_test;

TEST(SymEquationEdges, LineComponentsAndUnitNumericLine) {
    SCGObject l(new gline(s_line(SCReal(2), SCReal(-1), SCReal(3))));
    SymLineEquation e(l.get(), SymLine(Num(2), Num(-1), Num(3), false), Num(0), false);
    double const s = std::sqrt(5.0);
    struct Case {
        int i;
        double symbolic;
    } const cases[] = {{0, 2}, {1, -1}, {2, 3}, {7, 2}};
    for (Case const& k : cases) EXPECT_EQ(Val(e.SymbolicComponentValue(k.i)), k.symbolic) << k.i;
    auto expect_unit = [&] {
        EXPECT_NEAR(e.as_line().normal.x.AsDouble(), 2 / s, 1e-15);
        EXPECT_NEAR(e.as_line().normal.y.AsDouble(), -1 / s, 1e-15);
        EXPECT_NEAR(e.as_line().c.AsDouble(), 3 / s, 1e-15);
    };
    expect_unit();
    EXPECT_TRUE(e.CanScale());
    SCReal values[3] = {SCReal(4), SCReal(-2), SCReal(6)};
    e.SetRealValue(values);
    EXPECT_EQ(Val(e.Line().normal.x()), 4);
    EXPECT_EQ(Val(e.Line().normal.y()), -2);
    EXPECT_EQ(Val(e.Line().constant), 6);
    expect_unit();
    // The measured line is the numeric object's, which keeps a unit normal.
    EXPECT_NEAR(e.MeasureComponentRealValue(0).AsDouble(), 2 / s, 1e-15);
    EXPECT_NEAR(e.MeasureComponentRealValue(2).AsDouble(), 3 / s, 1e-15);

    e.SetSymbolicComponent(1, Var("b", -1));
    e.SetSymbolicComponent(9, Num(100));
    EXPECT_EQ(e.SymbolicComponentValue(1).AsString(0), CEString("b"));
    // The other components keep the cached values set above.
    EXPECT_EQ(Val(e.SymbolicComponentValue(0)), 4);
    EXPECT_EQ(Val(e.SymbolicComponentValue(2)), 6);

    // Oriented as the given numeric line.
    SymLine same = e.AsLine(s_line(SCReal(1), SCReal(0), SCReal(0)));
    SymLine flipped = e.AsLine(s_line(SCReal(-1), SCReal(0), SCReal(0)));
    EXPECT_GT(Val(same.normal.x()), 0);
    EXPECT_LT(Val(flipped.normal.x()), 0);
    EXPECT_LT(Val(flipped.constant), 0);
}

TEST(SymEquationEdges, NumericallyFixedLinesAndAxes) {
    SCGObject l(new gline(s_line(SCReal(1), SCReal(0), SCReal(0))));
    struct Case {
        SymScalar a, b, c;
        bool axis, fixed;
    } const cases[] = {{Var("a", 1), Var("b", 0), Var("c", 0), false, false},
                       {Var("a", 1), Var("b", 0), Num(0), false, true},
                       {Num(1), Num(0), Num(0), false, true},
                       {Num(1), Num(0), Num(0), true, false}};
    for (Case const& k : cases) {
        SymLineEquation e(l.get(), SymLine(k.a, k.b, k.c, false), Num(0), k.axis);
        EXPECT_EQ(e.IsAxis(), k.axis);
        EXPECT_EQ(e.numerically_fixed_coordinates(), k.fixed);
    }
}

TEST(SymEquationEdges, CircleCoefficientsAndBackToCentreAndRadius) {
    SymCircle k;
    k.center = SymPoint(Num(0), Num(0));
    k.radius = Num(1);
    k.setcoefficients(Var("D", 0), Var("E", 0), Var("F", -1));
    // Any object whose numeric circle is centre (1, 2), radius 3.
    SCGObject holder(new gcircle_equation(nullptr, s_circle(s_point(SCReal(1), SCReal(2)), SCReal(3))));
    SymCircleEquation e(holder.get(), k, Num(0));
    EXPECT_FALSE(e.CanScale());
    EXPECT_EQ(e.SymbolicComponentValue(0).AsString(0), CEString("D"));
    EXPECT_EQ(e.SymbolicComponentValue(2).AsString(0), CEString("F"));
    EXPECT_EQ(Val(e.SymbolicComponentValue(3)), 1);
    // Measured on the numeric circle with centre (1, 2) and radius 3.
    std::vector<double> measured;
    for (int i = 0; i < 4; ++i) measured.push_back(e.MeasureComponentRealValue(i).AsDouble());
    EXPECT_EQ(measured, (std::vector<double>{-2, -4, -4, 3}));

    struct Case {
        double d, ee, f, u, v, r;
    } const cases[] = {{-2, -4, -4, 1, 2, 3}, {0, 0, 1, 0, 0, -1}, {0, 0, 0, 0, 0, 0}, {2, 0, 0, -1, 0, 1}};
    for (Case const& t : cases) {
        SCOPED_TRACE(t.f);
        SCReal values[3] = {SCReal(t.d), SCReal(t.ee), SCReal(t.f)};
        e.SetRealValue(values);
        EXPECT_NEAR(e.as_circle().centre.x.AsDouble(), t.u, 1e-15);
        EXPECT_NEAR(e.as_circle().centre.y.AsDouble(), t.v, 1e-15);
        EXPECT_NEAR(e.as_circle().radius.AsDouble(), t.r, 1e-15);
        EXPECT_NEAR(Val(e.Circle().center.x()), t.u, 1e-15);
        EXPECT_NEAR(Val(e.Circle().radius), t.r, 1e-15);
    }
}

} // namespace

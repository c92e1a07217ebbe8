// Line, circle and conic equation edges: components, measures, written-back
// values, axes, numeric fixing and the engine's handling of conics.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "SymEdgeTestSupport.h"
#include "SymObjectTestSupport.h"
#include "base/Downcast.h"
#include "geometry/coregeom.h"
#include "geometry/gcurve.h"
#include "symgeometry/SymEquationEdges.h"
#include "symgeometry/SymVectorEdges.h"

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

// x^2/4 + y^2 = 1 with variables for its six coefficients.
SymEllipse VariableConic() {
    return SymEllipse(nullptr, Var("A", 1), Var("B", 4), Var("C", 0), Var("D", 0), Var("E", 0), Var("F", -4));
}

TEST(SymEquationEdges, ConicComponentsThroughTheNegatedFlag) {
    SCGObject holder(new gellipse);
    As<gellipse>(holder.get())->ellipse() =
        s_ellipse(SCReal(2), SCReal(8), SCReal(0), SCReal(0), SCReal(0), SCReal(-8));
    for (bool negated : {false, true}) {
        SCOPED_TRACE(negated);
        SymEllipse q = VariableConic();
        q.negated = negated;
        SymEllipseEquation e(holder.get(), q, Num(0));
        EXPECT_TRUE(e.CanScale());
        EXPECT_EQ(e.ComponentCount(), 6);
        double const sign = negated ? -1 : 1;
        double const stored[6] = {1, 4, 0, 0, 0, -4};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(Val(e.SymbolicComponentValue(i)), sign * stored[i]) << i;
        EXPECT_EQ(Val(e.SymbolicComponentValue(6)), sign * 1);
        EXPECT_EQ(Val(e.SymbolicComponentValue(-1)), sign * 1);

        // Setting a component and reading it back gives the value set.
        SymScalar b = Var("b", 5);
        e.SetSymbolicComponent(1, b);
        e.SetSymbolicComponent(5, Num(-7));
        e.SetSymbolicComponent(6, Num(100));
        EXPECT_EQ(Val(e.SymbolicComponentValue(1)), 5);
        // The component follows the variable: it is b, not a number.
        b.SetRealValue(SCReal(6));
        EXPECT_EQ(Val(e.SymbolicComponentValue(1)), 6);
        EXPECT_EQ(Val(e.SymbolicComponentValue(5)), -7);
        EXPECT_EQ(Val(e.SymbolicComponentValue(0)), sign * 1);
        // F is now a plain number.
        EXPECT_TRUE(e.numerically_fixed_coordinates());

        // Measured on the object's conic, not on the stored one.
        double const measured[7] = {2, 8, 0, 0, 0, -8, 0};
        for (int i = 0; i < 7; ++i) EXPECT_EQ(e.MeasureComponentRealValue(i).AsDouble(), measured[i]) << i;
    }
    SymEllipseEquation all_variables(holder.get(), VariableConic(), Num(0));
    EXPECT_FALSE(all_variables.numerically_fixed_coordinates());
}

TEST(SymEquationEdges, ConicValuesAreTakenAsTheyAre) {
    SymEllipseEquation e(nullptr, VariableConic(), Num(0));
    // Without an object the stored conic is measured.
    EXPECT_NEAR(e.MeasureComponentRealValue(1).AsDouble() / e.MeasureComponentRealValue(0).AsDouble(), 4, 1e-12);
    // The hyperbola x^2 - 2y^2 + 2xy - 4x + 6 = 0, scaled by 3.
    SCReal values[6] = {SCReal(3), SCReal(-6), SCReal(3), SCReal(-6), SCReal(0), SCReal(18)};
    e.SetRealValue(values);
    SCReal c[6];
    e.conic().get_coefficients(c[0], c[1], c[2], c[3], c[4], c[5]);
    SymScalar const* symbolic[6] = {&e.Conic().A, &e.Conic().B, &e.Conic().C, &e.Conic().D, &e.Conic().E, &e.Conic().F};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(c[i].AsDouble(), values[i].AsDouble()) << i;
        // Not rescaled to the old coefficients (A was 1).
        EXPECT_EQ(Val(*symbolic[i]), values[i].AsDouble()) << i;
    }
    // The numeric conic is the one of these coefficients: 3 (4 - 8 + 6) at (2, 0).
    EXPECT_NEAR(e.conic().evaluate_equation_at(s_point(SCReal(2), SCReal(0))).AsDouble(), 6, 1e-12);

    // Degenerate and non-finite values from the engine are kept as given.
    double const nan = std::nan("");
    for (double v : {0.0, nan}) {
        SCReal bad[6] = {SCReal(v), SCReal(v), SCReal(0), SCReal(0), SCReal(0), SCReal(v)};
        e.SetRealValue(bad);
        EXPECT_EQ(std::isnan(Val(e.Conic().A)), std::isnan(v));
        EXPECT_EQ(std::isnan(e.conic().coefficient(5).AsDouble()), std::isnan(v));
    }
}

TEST(SymEquationEdges, ConicRegistrationAgeingAndRefresh) {
    EdgeFixture f;
    auto* conic = new gellipse;
    f.held.emplace_back(conic);
    conic->ellipse() = s_ellipse(SCReal(2), SCReal(8), SCReal(0), SCReal(0), SCReal(0), SCReal(-8));
    // A and F variables, the rest numbers: A is measured 2, so the factor is 1/2.
    SymEllipse q(nullptr, Var("A", 1), Num(4), Num(0), Num(0), Num(0), Var("F", -4));
    auto* e = new SymEllipseEquation(conic, q, Num(0));
    f.held.emplace_back(e);
    f.engine_pass();
    ASSERT_TRUE(e->HaveVariable());
    EXPECT_TRUE(e->EngineExpression(0));
    EXPECT_FALSE(e->EngineExpression(1));
    EXPECT_TRUE(e->EngineExpression(5));
    // B = 4 is fixed and measured 8: the pushed values are halved.
    EXPECT_DOUBLE_EQ(f.engine.RealValue(e->EngineExpression(0)).AsDouble(), 1);
    EXPECT_DOUBLE_EQ(f.engine.RealValue(e->EngineExpression(5)).AsDouble(), -4);

    f.engine.set_replan(false);
    e->AgeAssociatedExpressions(f.engine);
    EXPECT_FALSE(f.engine.replan());

    f.solve();
    EXPECT_NEAR(Val(e->SymbolicComponentValue(0)), 1, 1e-9);
    EXPECT_NEAR(Val(e->SymbolicComponentValue(5)), -4, 1e-9);
    EXPECT_NEAR(e->conic().coefficient(1).AsDouble() / e->conic().coefficient(0).AsDouble(), 4, 1e-9);
}

// Seeded random figures: every component a variable whose cached value is
// the measured one times a positive factor, registered with the variable
// engine, pushed, solved and taken back. The numeric edges must then hold
// on the figure by their own test.
TEST(SymEquationEdges, RandomRoundTripsSatisfyTheNumericEdges) {
    std::mt19937 rng(4716);
    std::uniform_real_distribution<double> u(-5, 5), factor(0.5, 3);
    auto variables = [&](char const* prefix, std::vector<double> measured, double k) {
        std::vector<SymScalar> out;
        for (std::size_t i = 0; i < measured.size(); ++i)
            out.push_back(Var((std::string(prefix) + char('a' + i)).c_str(), k * measured[i]));
        return out;
    };
    for (int trial = 0; trial < 25; ++trial) {
        SCOPED_TRACE(trial);
        EdgeFixture f;
        auto keep = [&f](auto* g) {
            f.held.emplace_back(g);
            return g;
        };
        gpoint* p = f.point(u(rng), u(rng));
        gpoint* q = f.point(u(rng), u(rng));
        s_line measured_line(SCReal(u(rng)), SCReal(u(rng)), SCReal(u(rng)));
        gline* line = keep(new gline(measured_line));
        gcircle* circle = keep(new gcircle(p, q));
        // An ellipse: A, B > 0 and A B > C^2, the centre inside.
        double A = 1 + std::fabs(u(rng)), B = 1 + std::fabs(u(rng)), C = 0.2 * u(rng);
        double D = u(rng), E = u(rng), F = -(10 + std::fabs(u(rng))) * (D * D + E * E + 1);
        gellipse* conic = keep(new gellipse);
        conic->ellipse() = s_ellipse(SCReal(A), SCReal(B), SCReal(C), SCReal(D), SCReal(E), SCReal(F));

        s_line l = line->as_line();
        std::vector<SymScalar> lv =
            variables("l", {l.normal.x.AsDouble(), l.normal.y.AsDouble(), l.c.AsDouble()}, factor(rng));
        auto* le = keep(new SymLineEquation(line, SymLine(lv[0], lv[1], lv[2], false), Num(0), false));

        s_circle k = circle->as_circle();
        double cu = k.centre.x.AsDouble(), cv = k.centre.y.AsDouble(), r = k.radius.AsDouble();
        std::vector<SymScalar> cvars = variables("c", {-2 * cu, -2 * cv, cu * cu + cv * cv - r * r}, 1);
        SymCircle symbolic_circle;
        symbolic_circle.center = SymPoint(Num(cu), Num(cv));
        symbolic_circle.radius = Num(r);
        symbolic_circle.setcoefficients(cvars[0], cvars[1], cvars[2]);
        auto* ce = keep(new SymCircleEquation(circle, symbolic_circle, Num(0)));

        double const qk = factor(rng);
        std::vector<SymScalar> qv = variables("q", {A, B, C, D, E, F}, qk);
        auto* qe =
            keep(new SymEllipseEquation(conic, SymEllipse(nullptr, qv[0], qv[1], qv[2], qv[3], qv[4], qv[5]), Num(0)));

        std::vector<SymScalar> pv = variables("p", {u(rng), u(rng)}, 1);
        auto* pe = keep(new SymCoordinates(p, SymVector(pv[0], pv[1], false)));
        std::vector<SymScalar> dv = variables("d", {u(rng), u(rng)}, 1);
        auto* de = keep(new SymVectorDifference(p, q, SymVector(dv[0], dv[1], false)));

        f.engine_pass();
        for (VectorSymEdge* e : std::vector<VectorSymEdge*>{le, ce, qe, pe, de}) ASSERT_TRUE(e->HaveVariable());
        f.solve();

        EXPECT_TRUE(le->is_numerically_satisfied(SCReal(1e-12)));
        EXPECT_TRUE(ce->is_numerically_satisfied(SCReal(1e-12)));
        EXPECT_TRUE(pe->is_numerically_satisfied(SCReal(1e-12)));
        EXPECT_TRUE(de->is_numerically_satisfied(SCReal(1e-12)));
        // The line keeps the scale of its symbolic coefficients.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(Val(le->SymbolicComponentValue(i)), Val(lv[std::size_t(i)]),
                        1e-12 * (1 + std::fabs(Val(lv[std::size_t(i)]))));
        // The conic's coefficients are the object's times the symbolic scale.
        double const object[6] = {A, B, C, D, E, F};
        for (int i = 0; i < 6; ++i) {
            double expected = qk * object[i];
            EXPECT_NEAR(qe->conic().coefficient(i).AsDouble(), expected, 1e-12 * (1 + std::fabs(expected))) << i;
            EXPECT_NEAR(Val(qe->SymbolicComponentValue(i)), expected, 1e-12 * (1 + std::fabs(expected))) << i;
        }
        // The same curve: centre and semi-axes of the object's conic.
        SCReal a1, b1, a2, b2;
        qe->conic().semi_principal_axes(a1, b1);
        conic->ellipse().semi_principal_axes(a2, b2);
        EXPECT_NEAR(distance(qe->conic().p1, conic->ellipse().p1).AsDouble(), 0, 1e-9);
        EXPECT_NEAR(a1.AsDouble(), a2.AsDouble(), 1e-9 * a2.AsDouble());
        EXPECT_NEAR(b1.AsDouble(), b2.AsDouble(), 1e-9 * std::fabs(b2.AsDouble()));
        // Circle and coordinates take the measured values unscaled.
        EXPECT_NEAR(Val(ce->Circle().radius), r, 1e-12 * (1 + r));
        EXPECT_NEAR(Val(pe->SymbolicComponentValue(0)), p->as_point().x.AsDouble(), 1e-12);
    }
}

} // namespace

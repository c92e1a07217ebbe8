// Function graphs, parametric curves, loci and envelopes through the engine:
// the start values of new parameters, circle envelopes' sides and refusals,
// image domains, function equations, sketch texts and proposed equations,
// drags of graphs, locus parameter changes, parametric sketches and the
// limits of the scale fit.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EngineTestFigure.h"
#include "algebra/RValue.h"
#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValueVariables.h"
#include "algebra/SCVariableInformation.h"
#include "algebra/SymFunction.h"
#include "geometry/VariableEngine.h"
#include "symgeometry/SymCurveEquationEdges.h"
#include "symgeometry/SymDraggableCurve.h"
#include "symgeometry/SymGFunction.h"
#include "symgeometry/SymGLocus.h"

namespace {

// Makes curves from symbolic expressions, changes them through the engine and reads the outcome
// back as variable values, curve components, domain bounds or printed text. Refused calls are
// checked against a state recorded before them, so that a partial change is noticed. Sketches are
// read from the function table of the variable engine, because they belong to the user function
// and not to the curve that uses it. Most tests build their own engine, but the sketch fitter is
// static in GeometryEngine, so the test that replaces it has to put the previous one back.
SymScalar Var(char const* name, double value) { return SymScalar(CEString(name), SCReal(value), false); }

// The node's own value: a handle keeps a cached copy of its own.
double NodeValue(SymScalar const& s) { return As<RVVariable>(s.GetRValue())->Value().AsDouble(); }

// Narrows the wide text so that it can be compared with ordinary string literals. Characters from
// 128 up all become '?', so texts that differ only in such characters compare equal.
std::string Text(SymScalar const& x) {
    std::string out;
    for (wchar_t c : x.AsString(15)) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// In the graph and parametric cases a new parameter at exactly 0 is raised to 1, while 0.5 stays
// 0.5. A zero is kept when the engine already knows the variable or when the graph is polar.
TEST(GeometryEngineCurves, NewParametersAtExactlyZeroStartAtOne) {
    struct Case {
        char const* what;
        double start;
        bool known;
        int kind; // 0 graph, 1 polar graph, 2 parametric curve
        double expected;
    } const cases[] = {
        {"a*x^2, new a at 0", 0, false, 0, 1},   {"a*x^2, a known to the variable engine", 0, true, 0, 0},
        {"a*x^2, a at 0.5", 0.5, false, 0, 0.5}, {"r = a*theta keeps its zero", 0, false, 1, 0},
        {"(cos t*a, sin t*a)", 0, false, 2, 1},
    };
    for (Case const& k : cases) {
        GeometryEngine engine;
        SymScalar a = Var("a", k.start);
        if (k.known) {
            // Registers a before the curve exists and carries on with the handle the engine
            // returns, so the expression built below refers to the variable the engine knows.
            a = engine.GetVariableEngine().FindOrAddVariable(a);
            a.SetRealValue(SCReal(k.start));
        }
        SymScalar const x = Var("x", 0), theta = Var("theta", 0), t = Var("t", 0);
        SCGObject curve;
        if (k.kind == 0) curve = engine.AddFunction(a * x * x, x, false);
        if (k.kind == 1) curve = engine.AddPolarFunction(a * theta, theta, SCReal(0), SCReal(6), false, false);
        if (k.kind == 2) curve = engine.AddParametricCurve(cos(t) * a, sin(t) * a, t, SCReal(0), SCReal(6), false);
        ASSERT_TRUE(curve) << k.what;
        EXPECT_EQ(NodeValue(a), k.expected) << k.what;
        // In the parametric case t also stands at 0, but it is the running variable and not a
        // coefficient, so it must not be raised to 1 with a.
        EXPECT_EQ(NodeValue(t), 0) << k.what;
        // The running variable is left out of the count: a*x*x over x has one parameter, and so
        // has (cos t*a, sin t*a) over t.
        EXPECT_EQ(engine.NumberOfFunctionParameters(curve), 1) << k.what;
    }
    GeometryEngine engine;
    SymScalar const x = Var("x", 0);
    SCGObject const graph =
        engine.AddFunctionRestrictedDomain(Var("a", 0) * x + Var("b", 0), x, SCReal(2), SCReal(-1), true);
    auto* g = dynamic_cast<SymGFunction*>(graph.get());
    ASSERT_TRUE(g);
    // The start 2 lies above the end -1, and both must come back exactly as given, neither swapped
    // nor refused.
    EXPECT_EQ(g->DomainStart().AsDouble(), 2);
    EXPECT_EQ(g->DomainEnd().AsDouble(), -1);
    // Counts a and b but not x, the variable of the graph, which also keeps its value 0 in the
    // check below.
    EXPECT_EQ(engine.NumberOfFunctionParameters(graph), 2);
    EXPECT_EQ(NodeValue(x), 0);
}

TEST(GeometryEngineCurves, CircleEnvelopesTakeTheirSideAndRefuseOtherObjects) {
    EngineTestFigure figure;
    GeometryEngine& engine = figure.engine;
    SymScalar const s = Var("s", 0);
    int const before = figure.Members();
    for (SCGObject const& object : {figure.p, figure.line, figure.segment, SCGObject()})
        EXPECT_FALSE(engine.AddCircleEnvelope(object, s, 0, SCReal(0), SCReal(1), false));
    // The circle itself is acceptable here, so only the negative position can cause the refusal.
    // The member count that follows covers this call and the four before it.
    EXPECT_FALSE(engine.AddCircleEnvelope(figure.circle, s, -1, SCReal(0), SCReal(1), false));
    EXPECT_EQ(figure.Members(), before);
    struct Case {
        // Position 0 selects side 1, while 1 and 5 both select -1. The 5 shows that a position
        // above 1 is accepted and not treated as out of range.
        int position, side;
    } const cases[] = {{0, 1}, {1, -1}, {5, -1}};
    for (Case const& k : cases) {
        SCGObject const envelope = engine.AddCircleEnvelope(figure.circle, s, k.position, SCReal(0), SCReal(1), false);
        auto* e = dynamic_cast<SymGCircleEnvelope*>(envelope.get());
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Side(), k.side);
    }
    SCGObject first, second;
    // Fills both handles in one call, in a fixed order: first gets side 1 and second gets side -1,
    // as positions 0 and 1 do in the single form.
    engine.AddCircleEnvelopes(figure.circle, s, SCReal(0), SCReal(1), first, second, true);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(dynamic_cast<SymGCircleEnvelope*>(first.get())->Side(), 1);
    EXPECT_EQ(dynamic_cast<SymGCircleEnvelope*>(second.get())->Side(), -1);
    SCGObject const locus = engine.AddLocus(figure.p, s, SCReal(0), SCReal(1), false);
    ASSERT_TRUE(locus);
    // The only variable involved is s, which runs along the locus and is therefore not counted.
    // Asking about the circle, which is not a function curve, gives 0 as well.
    EXPECT_EQ(engine.NumberOfFunctionParameters(locus), 0);
    EXPECT_EQ(engine.NumberOfFunctionParameters(figure.circle), 0);
}

TEST(GeometryEngineCurves, ImageDomainsFollowTheSourceAndCyclesEnd) {
    EngineTestFigure figure;
    GeometryEngine& engine = figure.engine;
    // The vector from (0, 0) to (3, 1) moves everything by 3 in x, so the source domain 0 to 2 has
    // to become 3 to 5 on the image.
    SCGObject const shift = engine.AddTranslation(engine.AddVector(figure.Point(0, 0), figure.Point(3, 1), false));
    SymScalar const x = Var("x", 0);
    SCGObject const graph = engine.AddFunctionRestrictedDomain(x * x, x, SCReal(0), SCReal(2), false);
    // Made without bounds, so the 3 and 5 expected later can't be left over from its construction.
    SCGObject const image = engine.AddFunction(x * x, x, false);
    engine.AddTransformationImage(shift, graph, image);
    auto* source = dynamic_cast<SymGAbstractParametricCurve*>(graph.get());
    engine.UpdateCurveImageDomains(source, nullptr, nullptr);
    auto* target = dynamic_cast<SymGAbstractParametricCurve*>(image.get());
    EXPECT_NEAR(target->DomainStart().AsDouble(), 3, 1e-9);
    EXPECT_NEAR(target->DomainEnd().AsDouble(), 5, 1e-9);
    // Solving keeps the two domains consistent, whichever of the two graphs
    // the plan constructs from the other.
    ASSERT_EQ(engine.ResolveConstraints(false), 0);
    EXPECT_NEAR(source->DomainStart().AsDouble(), 0, 1e-9);
    EXPECT_NEAR(source->DomainEnd().AsDouble(), 2, 1e-9);
    EXPECT_NEAR(target->DomainStart().AsDouble(), 3, 1e-9);
    EXPECT_NEAR(target->DomainEnd().AsDouble(), 5, 1e-9);

    // Three curves, each the image of the one before, the last of the first.
    SCGObject const mirror = engine.AddReflection(figure.line);
    SymScalar const t = Var("t", 0);
    SCGObject curves[3];
    // All three start with equal bounds, 0 and 0, but the second and third must read -10 to 10
    // after the update.
    for (SCGObject& c : curves) c = engine.AddParametricCurve(cos(t), sin(t), t, SCReal(0), SCReal(0), false);
    // The remainder closes the ring: the pairs are 0 to 1, 1 to 2 and 2 back to 0. A walk from
    // image to image that didn't stop at a curve already visited would go round forever.
    for (int i = 0; i < 3; ++i) engine.AddTransformationImage(mirror, curves[i], curves[(i + 1) % 3]);
    engine.UpdateCurveImageDomains(dynamic_cast<SymGAbstractParametricCurve*>(curves[0].get()), nullptr, nullptr);
    // Begins at 1 because curve 0 is the one the update started from; only the curves reached as
    // images are checked.
    for (int i = 1; i < 3; ++i) {
        auto* c = dynamic_cast<SymGAbstractParametricCurve*>(curves[i].get());
        EXPECT_EQ(c->DomainStart().AsDouble(), -10);
        EXPECT_EQ(c->DomainEnd().AsDouble(), 10);
    }
}

TEST(GeometryEngineCurves, FunctionEquationsRewriteTheVariableAndStartParametersAtOne) {
    GeometryEngine engine;
    SymScalar const x = Var("x", 0);
    SymScalar const a = Var("a", 0);
    // The graph starts as y = x without any parameter, so the single component found later must
    // come from the equation.
    SCGObject const graph = engine.AddFunction(x, x, false);
    bool ok = false;
    SCGObject const edge = engine.AddFunctionEquation(graph, a * x * x, x, ok);
    ASSERT_TRUE(ok);
    auto* equation = dynamic_cast<SymFunctionEquation*>(edge.get());
    ASSERT_TRUE(equation);
    EXPECT_EQ(Text(equation->Variable()), "X");
    EXPECT_EQ(equation->ComponentCount(), 1);
    auto* g = dynamic_cast<SymGFunction*>(graph.get());
    // The edge and the graph must both have changed from x to X. If only one did, the equation
    // would speak of a variable the graph doesn't run over.
    EXPECT_EQ(Text(g->X()), "X");
    ASSERT_EQ(g->ComponentCount(), 1);
    // The new parameter a was 0 when the equation was added and starts at 1, the same rule as for
    // a graph created with such a coefficient.
    EXPECT_EQ(g->ComponentValue(0).AsDouble(), 1);

    // A parametric curve in t is rewritten in T.
    SymScalar const t = Var("t", 0);
    SCGObject const curve = engine.AddParametricCurve(t, t, t, SCReal(0), SCReal(1), false);
    SCGObject const pedge = engine.AddParametricEquations(curve, cos(t), sin(t), t, ok);
    ASSERT_TRUE(ok);
    auto* p = dynamic_cast<SymParametricEquations*>(pedge.get());
    EXPECT_EQ(Text(p->Parameter()), "T");
    EXPECT_EQ(Text(p->X()), "cos(T)");

    // A second equation the graph refuses leaves the curve as it was.
    SymScalar const b = Var("b", 0);
    SCGObject const again = engine.AddFunctionEquation(graph, b * x, x, ok);
    EXPECT_FALSE(ok);
    // The handle is not empty although ok is false. For this call a caller has to look at ok to
    // learn of the refusal, since the handle doesn't tell.
    EXPECT_TRUE(again);
    // The expression b*x contains no letter a, so finding one shows that a*x^2 is still the
    // function of the graph.
    EXPECT_NE(Text(g->Y()).find('a'), std::string::npos) << Text(g->Y());
}

TEST(GeometryEngineCurves, ProposedEquationsFollowTheShape) {
    GeometryEngine engine;
    // Flat pairs of x and y: (0, 1), (1, 2), (2, 3), (3, 4), all on y = x + 1. The count passed
    // with them is 4, the number of points and not of doubles.
    double const straight[] = {0, 1, 1, 2, 2, 3, 3, 4};
    // The second round asks the same engine again. It must propose the same letters with the same
    // start values, not move on to others because a and b were used before.
    for (int round = 0; round < 2; ++round) {
        SymScalar const e = engine.GetDefaultFunctionEquation(straight, 4);
        EXPECT_EQ(Text(e), "((a*x)+b)") << "round " << round;
        OrderedSymScalarSet set;
        SymScalar copy = e;
        copy.VarList(&set);
        for (SymScalar* v = set.head(); v; v = set.next()) EXPECT_EQ(NodeValue(*v), 1);
    }
    std::vector<double> parabola;
    // Gives 21 points of y = x^2 from x = -1 to 1; i = 5, for example, adds 0.5 and 25 / 100 =
    // 0.25.
    for (int i = -10; i <= 10; ++i) {
        parabola.push_back(i / 10.0);
        parabola.push_back(i * i / 100.0);
    }
    EXPECT_EQ(Text(engine.GetDefaultFunctionEquation(parabola.data(), 21)), "(c+(a*(x)^(2))+(b*x))");
    EXPECT_NE(Text(engine.GetDefaultCurveEquation(8, nullptr, 0)).find("a*"), std::string::npos);
    // Without samples the code passed decides the kind of answer: 8 gives an expression with the
    // factor a, 5 gives the plain number 0, and 9 gives a cartesian vector.
    EXPECT_EQ(Text(engine.GetDefaultCurveEquation(5, nullptr, 0)), "0");
    SymScalar const vector = engine.GetDefaultCurveEquation(9, nullptr, 0);
    EXPECT_EQ(vector.type(), rv_cartesian_vector);
    // No samples, or a negative count, propose a line.
    EXPECT_EQ(Text(engine.GetDefaultFunctionEquation(straight, -3)), "((a*x)+b)");
}

} // namespace

namespace {

// The printed sketch of the user function f after the engine knows f(X).
std::string SketchOfF(GeometryEngine& engine) {
    // The table is filled anew on each call, so a sketch set since the last call is seen.
    SCFunctionInformation table;
    engine.GetVariableEngine().GetFunctionInformation(table);
    for (int i = 0; i < table.Count(); ++i)
        if (table.Name(i).AsString() == CEString("f")) {
            SymFunction sketch = table.Sketch(i);
            // A sketch is printed by applying it to a throwaway variable s, which is why the
            // expected texts end in ",s)". A known function without a sketch gives "none", which
            // differs from a name that isn't in the table.
            return sketch ? Text(SymScalar(new InterpolationFunction(sketch, Var("s", 0)))) : std::string("none");
        }
    return "unknown";
}

TEST(GeometryEngineCurves, SketchTextsKeepSixDigitsAndRefuseBadSamples) {
    GeometryEngine engine;
    SymScalar application;
    ASSERT_TRUE(engine.ParseScalar(CEString("f(X)"), application));
    // After this step f must be listed in the function table. The check for "unknown" confirms it
    // before any sketch is set, since later comparisons would otherwise compare "unknown" with
    // itself.
    engine.GetVariableEngine().ConsolidateVariables(application);
    std::string const untouched = SketchOfF(engine);
    ASSERT_NE(untouched, "unknown");
    double const nan = std::nan("");
    struct Case {
        char const* what;
        std::vector<double> samples;
        // Counts pairs, so it is half the length of samples. The -2 comes with otherwise usable
        // data, which leaves the sign as the only ground for refusing it.
        int n;
        char const* expected; // null: the sketch stays as it was
    } const cases[] = {
        {"non-finite sample", {0, 1, nan, 2.5}, 2, nullptr},
        {"negative count", {0, 1, 1, 2.5}, -2, nullptr},
        {"two samples", {0, 1, 1, 2.5}, 2, "interpolate({0,1,1,2.5},s)"},
        {"six significant digits", {0, 1.23456789, 1, 0.25}, 2, "interpolate({0,1.23457,1,0.25},s)"},
        // Exponents reach the expression reader as powers of ten, not as a product with e.
        {"exponents", {0, 1234567, 1, -2.5e-7}, 2, "interpolate({0,1234570,1,-2.5e-07},s)"},
    };
    for (Case const& k : cases) {
        // The engine is shared by all cases, so the sketch in force is the one left by the case
        // before. A refused sketch must leave exactly that text.
        std::string const before = SketchOfF(engine);
        engine.SetFunctionSketchFromSketch(CEString("f"), k.samples.data(), k.n);
        // Rounding is to significant digits, not decimals: 1.23456789 becomes 1.23457, and 1234567
        // becomes 1234570.
        EXPECT_EQ(SketchOfF(engine), k.expected ? std::string(k.expected) : before) << k.what;
    }
}

} // namespace

namespace {

// The result of the cast is used without a check, so curve must be a draggable curve and i one of
// its component indices.
double Component(SCGObject const& curve, int i) {
    return SymDraggableCurve::AsSymDraggableCurve(curve.get())->ComponentValue(i).AsDouble();
}

// Looks the parameter up because the order of components within a curve isn't assumed here.
// Callers take a result of 0 or more as found. The curve must be draggable, as for Component.
int IndexOf(SCGObject const& curve, SymScalar const& p) {
    return SymDraggableCurve::AsSymDraggableCurve(curve.get())->ComponentIndex(p);
}

TEST(GeometryEngineCurves, DraggingAGraphMovesOneFreeParameter) {
    EngineTestFigure figure;
    GeometryEngine& engine = figure.engine;
    SymScalar const x = Var("x", 0), a = Var("a", 2), b = Var("b", 1);
    SCGObject const graph = engine.AddFunction(a * x + b, x, false);
    ASSERT_EQ(engine.NumberOfFunctionParameters(graph), 2);
    int const ia = IndexOf(graph, a), ib = IndexOf(graph, b);
    ASSERT_TRUE(ia >= 0 && ib >= 0);
    // Evaluates a*v + b from the components as they are at the time of the call, so the same
    // lambda serves after each drag. At the start at(1) is 2 + 1 = 3.
    auto at = [&](double v) { return Component(graph, ia) * v + Component(graph, ib); };

    // Free to choose: the graph follows the point dragged from (1, 3) to (1, 5).
    SymScalarList none;
    SymScalar const moved = engine.DragFunction(graph, SCReal(1), SCReal(1), SCReal(3), SCReal(1), SCReal(5), none);
    // The returned scalar is the parameter that was moved. Which of the two it is stays open here,
    // because both were free.
    EXPECT_EQ(moved.type(), rv_variable);
    EXPECT_NEAR(at(1), 5, 1e-3);

    // With a fixed, b moves; a keeps its value.
    double const slope = Component(graph, ia);
    SymScalarList fixed_a;
    fixed_a.add(a);
    // The drag goes from (1, 5) to (1, 6) with a held, so b alone has to supply the difference. If
    // a is 4 and b is 1 after the first drag, b must end near 2.
    SymScalar const second = engine.DragFunction(graph, SCReal(1), SCReal(1), SCReal(5), SCReal(1), SCReal(6), fixed_a);
    EXPECT_EQ(IndexOf(graph, second), ib);
    // Compared exactly, without a tolerance, because a fixed parameter must not be written at all.
    EXPECT_EQ(Component(graph, ia), slope);
    EXPECT_NEAR(at(1), 6, 1e-3);

    // Every parameter fixed, a point, or a transformation image: the number 0 and nothing moves.
    SymScalarList both;
    both.add(a);
    both.add(b);
    SCGObject const shift = engine.AddTranslation(engine.AddVector(figure.Point(0, 0), figure.Point(3, 1), false));
    SCGObject const image = engine.AddFunction(x * x, x, false);
    engine.AddTransformationImage(shift, graph, image);
    double const before[2] = {Component(graph, 0), Component(graph, 1)};
    // Only the graph gets the list with both parameters fixed. The point and the image get the
    // empty list, so they are turned down for what they are and not for lack of a free parameter.
    for (SCGObject const& target : {graph, figure.p, image}) {
        SymScalar const none_moved = engine.DragFunction(target, SCReal(1), SCReal(1), SCReal(6), SCReal(1), SCReal(9),
                                                         target == graph ? both : none);
        // The number 0 could be mistaken for a parameter whose value is 0, so the type is checked
        // too: nothing moved means that the result is not a variable.
        EXPECT_NE(none_moved.type(), rv_variable);
        EXPECT_EQ(none_moved.RealValue().AsDouble(), 0);
    }
    EXPECT_EQ(Component(graph, 0), before[0]);
    EXPECT_EQ(Component(graph, 1), before[1]);

    // The named form: b follows the drag; a parameter the graph lacks moves nothing.
    engine.DragFunction(graph, SCReal(1), SCReal(6), SCReal(1), SCReal(7), b);
    EXPECT_EQ(Component(graph, ia), slope);
    // The drag from (1, 6) to (1, 7) names b directly in place of a list of fixed parameters. With
    // the slope unchanged, b has to rise by about 1.
    EXPECT_NEAR(at(1), 7, 1e-3);
    // Taken after the drag that works, so the two calls that must do nothing are compared with the
    // value actually reached and not with an ideal 7.
    double const settled = at(1);
    engine.DragFunction(graph, SCReal(1), SCReal(7), SCReal(1), SCReal(9), Var("c", 1));
    EXPECT_EQ(at(1), settled);
    engine.DragFunction(figure.p, SCReal(1), SCReal(7), SCReal(1), SCReal(9), b);
    EXPECT_EQ(at(1), settled);
}

TEST(GeometryEngineCurves, ChangingALocusParameterReplans) {
    EngineTestFigure figure;
    GeometryEngine& engine = figure.engine;
    SymScalar const u = Var("u", 0), v = Var("v", 0);
    SCGObject const locus = engine.AddLocus(figure.q, u, SCReal(0), SCReal(1), false);
    ASSERT_TRUE(locus);
    // Cleared first, so that finding the flag set at the end shows that changing the parameter
    // asked for a new plan.
    engine.ConstraintEngine().set_replan(false);
    engine.ChangeLocusParameter(locus, v, SCReal(5), SCReal(2));
    auto* curve = dynamic_cast<SymGAbstractParametricCurve*>(locus.get());
    ASSERT_TRUE(curve);
    // The parameter keeps its small letter here, unlike the one of a parametric equation, which is
    // rewritten to a capital.
    EXPECT_EQ(Text(curve->T()), "v");
    // The bounds are stored as given, not ordered.
    EXPECT_EQ(curve->DomainStart().AsDouble(), 5);
    EXPECT_EQ(curve->DomainEnd().AsDouble(), 2);
    EXPECT_TRUE(engine.ConstraintEngine().replan());
}

// The printed sketch of a user function, "none" without one, "unknown" for a name the engine lacks.
std::string SketchOf(GeometryEngine& engine, char const* name) {
    SCFunctionInformation table;
    engine.GetVariableEngine().GetFunctionInformation(table);
    for (int i = 0; i < table.Count(); ++i)
        if (table.Name(i).AsString() == CEString(name)) {
            SymFunction sketch = table.Sketch(i);
            return sketch ? Text(SymScalar(new InterpolationFunction(sketch, Var("s", 0)))) : std::string("none");
        }
    return "unknown";
}

TEST(GeometryEngineCurves, ParametricSketchesSetTheRangeOnlyForTwoUserFunctions) {
    // Flat triples of t, x and y: (0, 1, 0), (3.14, -1, 0.5) and (6.28, 1, 0). The count passed
    // with them is 3.
    double const samples[] = {0, 1, 0, 3.14, -1, 0.5, 6.28, 1, 0};
    for (bool both_user : {true, false}) {
        GeometryEngine engine;
        SymScalar const t = Var("t", 0);
        SymScalar fx, fy;
        // Only the first coordinate varies between the rounds. G stays a user function in both, so
        // the second round has one user function and one built-in.
        ASSERT_TRUE(engine.ParseScalar(CEString(both_user ? "F(t)" : "cos(t)"), fx));
        ASSERT_TRUE(engine.ParseScalar(CEString("G(t)"), fy));
        SCGObject const curve = engine.AddParametricCurve(t, t, t, SCReal(-1), SCReal(1), false);
        bool ok = false;
        // The value -7 doesn't occur in the samples or in the curve's domain, so finding it
        // afterwards shows that range was not written.
        double range[2] = {-7, -7};
        engine.AddParametricEquationsWithSketch(curve, fx, fy, t, ok, samples, 3, range);
        ASSERT_TRUE(ok);
        auto* c = dynamic_cast<SymGAbstractParametricCurve*>(curve.get());
        if (both_user) {
            // The range runs from the first t to the last, 0 to 6.28, and the curve's domain
            // changes from -1 to 1 to the same bounds.
            EXPECT_EQ(range[0], 0);
            EXPECT_EQ(range[1], 6.28);
            EXPECT_EQ(c->DomainStart().AsDouble(), 0);
            EXPECT_EQ(c->DomainEnd().AsDouble(), 6.28);
            // The triples are split by coordinate: F receives each t with its x, and G each t with
            // its y.
            EXPECT_EQ(SketchOf(engine, "F"), "interpolate({0,1,3.14,-1,6.28,1},s)");
            EXPECT_EQ(SketchOf(engine, "G"), "interpolate({0,0,3.14,0.5,6.28,0},s)");
        } else {
            EXPECT_EQ(range[0], -7);
            EXPECT_EQ(range[1], -7);
            EXPECT_EQ(c->DomainStart().AsDouble(), -1);
            EXPECT_EQ(c->DomainEnd().AsDouble(), 1);
            // One built-in coordinate is enough to leave the samples unused: G must not have
            // received its half of them, although it could hold a sketch.
            EXPECT_NE(SketchOf(engine, "G"), "interpolate({0,0,3.14,0.5,6.28,0},s)");
        }
    }
}

// A stand-in fitter that gives the one parameter of the expression the value asked.
double g_fitted_scale = 1;

bool FitTheAskedScale(SymScalar const& f, SymScalar const& x, double const*, int) {
    OrderedSymScalarSet set;
    SymScalar copy = f;
    copy.VarListExcept(&set, x);
    // Fits only when exactly one parameter is left besides x; otherwise it reports failure and
    // changes nothing. The samples are ignored, since the result is dictated by g_fitted_scale.
    if (set.Count() != 1) return false;
    // The set and the copy are local, so the value can reach the engine only through the variable
    // they share with f.
    set.head()->SetRealValue(SCReal(g_fitted_scale));
    return true;
}

TEST(GeometryEngineCurves, ScaleFitRescalesOnlyBetweenItsLimits) {
    // cos(x) has no parameter: the engine fits s in s*cos(x/s) and scales the
    // figure by 1/|s| only for 0.2 < |s| < 20.
    struct Case {
        // Both limits are exclusive: 19.9 and 0.21 rescale, while 20 and 0.2 don't. The sign plays
        // no part, so -2 counts as 2 and -25 is as much out of range as 25.
        double s;
        bool scaled;
    } const cases[] = {{2, true},   {-2, true},   {0.5, true}, {19.9, true}, {0.21, true},
                       {20, false}, {0.2, false}, {25, false}, {0.1, false}, {-25, false}};
    // The fitter is shared by all engines in the process, so the installed one is kept here and
    // restored after the last case.
    GeometryEngine::SketchFitter const installed = GeometryEngine::GetSketchFitter();
    GeometryEngine::SetSketchFitter(&FitTheAskedScale);
    double const samples[] = {0, 1, 1, 0.5, 2, -0.4};
    for (Case const& k : cases) {
        SCOPED_TRACE(k.s);
        // Has to be set before the equation is added, because the fitter reads it when the engine
        // calls it.
        g_fitted_scale = k.s;
        GeometryEngine engine;
        SymScalar const x = Var("x", 0);
        SCGObject const graph = engine.AddFunction(x, x, false);
        bool ok = false;
        SCGObject const edge = engine.AddFunctionEquationWithSketch(graph, cos(x), x, ok, samples, 3);
        ASSERT_TRUE(ok);
        // For s = 2 the factor must be 0.5 and for s = 0.5 it must be 2. Outside the limits it
        // stays 1, the scale of an untouched figure.
        double const factor = engine.ConstraintEngine().figure_transform().scale().AsDouble();
        EXPECT_NEAR(factor, k.scaled ? 1 / std::fabs(k.s) : 1, 1e-12);
        // The equation keeps its expression either way.
        EXPECT_EQ(Text(dynamic_cast<SymFunctionEquation*>(edge.get())->Function()), "cos(X)");
    }
    GeometryEngine::SetSketchFitter(installed);
}

} // namespace

// Function graphs, parametric, polar and draggable curves, loci and
// envelopes as objects: evaluation, projection, tangents, equations, images,
// components and the constructions that place points on them.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SymConstructorTestSupport.h"
#include "SymObjectTestSupport.h"
#include "algebra/RValueKinds.h"
#include "algebra/SymScalarList.h"
#include "base/Downcast.h"
#include "geometry/edgeEquation.h"
#include "geometry/goblist.h"
#include "symgeometry/SymConstructCurve.h"
#include "symgeometry/SymCurveEquationEdges.h"
#include "symgeometry/SymGCircle.h"
#include "symgeometry/SymGDraggableParametricCurve.h"
#include "symgeometry/SymGFunction.h"
#include "symgeometry/SymGLine.h"
#include "symgeometry/SymGLocus.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGPolarFunction.h"
#include "symgeometry/SymQuantitativeEdges.h"
#include "symgeometry/SymTransform.h"

namespace {

using sym_constructor_test::Solver;
using sym_object_test::Num;
using sym_object_test::Val;
using sym_object_test::Var;

// D reads a numeric SCReal, while Val serves the symbolic SymScalar. Both end in a plain double,
// so the expectations below can compare the two kinds of result with the same macros.
double D(SCReal const& x) { return x.AsDouble(); }
SymScalar Sq(SymScalar const& x) { return x * x; }

// Hands a new object to an SCGObject in kept and returns the raw pointer under its own class, so
// that a test can go on calling the members of that class. The pointer is usable as long as kept
// holds the object. The tests declare kept after the Solver, so the objects go before the
// constructor whose address they were given.
template <class T>
T* Keep(std::vector<SCGObject>& kept, T* object) {
    kept.emplace_back(object);
    return object;
}

// ---- parametric curves ----

TEST(SymCurveObject, ParametricCurveEvaluatesProjectsAndTangents) {
    Solver s;
    SymScalar t = Var("t", 0);
    std::vector<SCGObject> kept;
    auto* parabola = Keep(kept, new SymGParametricCurve(&s.g, SCReal(-2), SCReal(2), t, Sq(t), t));
    s_point p = parabola->evaluate(SCReal(1.5));
    EXPECT_DOUBLE_EQ(D(p.x), 1.5);
    EXPECT_DOUBLE_EQ(D(p.y), 2.25);
    EXPECT_EQ(parabola->type(), 26);
    EXPECT_EQ(parabola->SymType(), 26);

    // For (5, 10) the squared distance (t - 5)^2 + (t^2 - 10)^2 is still falling at t = 2, where
    // it is 9 + 36 = 45, against 49 + 36 = 85 at t = -2. The end 2 is therefore returned, and the
    // status says that no interior minimum was found. The last row is the mirror image.
    struct Case {
        double x, y, t;
        numeric_result status;
    } cases[] = {
        {1, 1, 1, numeric_found},      // on the curve, inside the domain
        {0, -1, 0, numeric_found},     // below the vertex
        {5, 10, 2, numeric_not_found}, // no interior minimum: the nearer end
        {-5, 10, -2, numeric_not_found},
    };
    for (Case const& c : cases) {
        // The start value 0.5 is none of the expected parameters, and the status starts as found,
        // so the rows that expect numeric_not_found pass only if the call writes both outputs.
        SCReal u(0.5);
        numeric_result status = numeric_found;
        parabola->project_point_on_curve(s_point(SCReal(c.x), SCReal(c.y)), u, status);
        EXPECT_NEAR(D(u), c.t, 1e-3) << c.x << "," << c.y;
        EXPECT_EQ(status, c.status) << c.x << "," << c.y;
    }

    // The tangent is the chord a thousandth of the domain on, whatever point
    // is given; a reversed domain steps backwards.
    s_line forward = parabola->tangent(s_point(SCReal(7), SCReal(7)), SCReal(1));
    s_line same = parabola->tangent(s_point(SCReal(-3), SCReal(0)), SCReal(1));
    EXPECT_DOUBLE_EQ(D(forward.normal.x), D(same.normal.x));
    // The domain runs from 2 down to -2, so a thousandth of it is -0.004 instead of 0.004. The
    // chord at 1 goes to 0.996 here and to 1.004 on the first curve. Their slopes are 1.996 and
    // 2.004 rather than 2, which is why the check against (1, 2) allows 1e-2.
    auto* reversed = Keep(kept, new SymGParametricCurve(&s.g, SCReal(2), SCReal(-2), t, Sq(t), t));
    s_line backward = reversed->ApproximateTangent(SCReal(1));
    // Both normals are perpendicular to (1, 2); they point opposite ways.
    EXPECT_NEAR(D(forward.normal.x) + 2 * D(forward.normal.y), 0, 1e-2);
    // The slope is near 2, so neither normal has a zero x component, and a negative product proves
    // that the two point opposite ways.
    EXPECT_LT(D(forward.normal.x) * D(backward.normal.x), 0);
}

TEST(SymCurveObject, ProjectionOnDegenerateAndPartlyUndefinedDomains) {
    Solver s;
    SymScalar t = Var("t", 0);
    std::vector<SCGObject> kept;
    // A domain of no width: its start, with status 1, and no endless search.
    auto* point_domain = Keep(kept, new SymGParametricCurve(&s.g, SCReal(3), SCReal(3), t, Sq(t), t));
    SCReal u(0);
    numeric_result status = numeric_found;
    // The distance plays no part here: the foot is the curve's point at the single parameter 3,
    // that is (3, 9), although the parameter passed in was 0.
    s_point q = point_domain->project_point_on_curve(s_point(SCReal(0), SCReal(0)), u, status);
    EXPECT_EQ(status, numeric_not_found);
    EXPECT_DOUBLE_EQ(D(u), 3);
    EXPECT_DOUBLE_EQ(D(q.y), 9);

    // sqrt(t) on [-1, 1]: only the defined half is searched.
    auto* root = Keep(kept, new SymGParametricCurve(&s.g, SCReal(-1), SCReal(1), t, sqrt(t), t));
    // The start parameter lies in the undefined half, so a result of at least 0 has to come from
    // the search. The squared distance from (-3, 0) is (t + 3)^2 + t, which grows from 9 at t = 0,
    // so the nearest defined point is at the very edge of the defined part.
    u = SCReal(-0.5);
    root->project_point_on_curve(s_point(SCReal(-3), SCReal(0)), u, status);
    EXPECT_GE(D(u), 0);
    EXPECT_LT(D(u), 0.01);

    // Undefined everywhere: nothing to project onto, the parameter stays.
    auto* nowhere = Keep(kept, new SymGParametricCurve(&s.g, SCReal(-1), SCReal(1), t, sqrt(SymScalar(-1) - Sq(t)), t));
    u = SCReal(0.25);
    status = numeric_found;
    // The radicand -1 - t^2 is negative for every real t. The call then returns the point it was
    // given, (4, 5), so a caller has to look at the status before taking the result for a point of
    // the curve.
    q = nowhere->project_point_on_curve(s_point(SCReal(4), SCReal(5)), u, status);
    EXPECT_EQ(status, numeric_not_found);
    EXPECT_DOUBLE_EQ(D(u), 0.25);
    EXPECT_DOUBLE_EQ(D(q.x), 4);
}

TEST(SymCurveObject, ParametricEquationsImplicitNodeAndImages) {
    Solver s;
    SymScalar t = Var("t", 0), a = Var("a", 3);
    std::vector<SCGObject> kept;
    auto* curve = Keep(kept, new SymGParametricCurve(&s.g, SCReal(0), SCReal(1), a * t, Sq(t), t));
    SymScalar x, y;
    ASSERT_TRUE(curve->ParametricEquations(x, y, false));
    // Only the parameter is left: a became its number.
    EXPECT_FALSE(x.Contains(a));
    SymScalar two(2);
    // With a replaced by 3 the expression is 3t, which gives 6 at t = 2. That parameter lies
    // outside the domain [0, 1]: the expressions carry no domain, and whoever evaluates them has
    // to respect it.
    EXPECT_DOUBLE_EQ(Val(x.EvaluateAt(t, two, false)->Evaluate()), 6);
    ASSERT_TRUE(curve->ParametricEquations(x, y, true));
    EXPECT_TRUE(x.Contains(a));

    SymScalar e;
    // The implicit equation of a parametric curve is not multiplied out. It is a node that keeps
    // the x expression as its first operand and the parameter as its third, so code that receives
    // it must handle rv_implicitize as well as an ordinary equality.
    ASSERT_TRUE(curve->ImplicitEquation(e, true));
    ASSERT_EQ(e.type(), rv_implicitize);
    EXPECT_TRUE(e->First().Contains(a));
    EXPECT_EQ(e->Third().Compare(t, CanonicalComparison()), 0);

    // The image's value is the source mapped by the inverse when asked; its
    // domain is always the source's.
    SymTransform shift = translate(SymVector(Num(1), Num(2), false));
    auto* image = Keep(kept, new SymGParametricCurve(&s.g, SCReal(5), SCReal(6), t, t, t));
    // The last argument 1 asks for the inverse map. The source point (3, 1) at t = 1 is moved by
    // -(1, 2) to (2, -1), and the domain [5, 6] that the image was built with gives way to [0, 1].
    curve->UpdateTransformedObject(image, shift, 1);
    EXPECT_DOUBLE_EQ(D(image->DomainStart()), 0);
    EXPECT_DOUBLE_EQ(D(image->DomainEnd()), 1);
    s_point p = image->evaluate(SCReal(1));
    EXPECT_DOUBLE_EQ(D(p.x), 2);
    EXPECT_DOUBLE_EQ(D(p.y), -1);
}

// ---- function graphs ----

TEST(SymCurveObject, FunctionGraphComponentsProjectionAndTangent) {
    Solver s;
    SymScalar x = Var("x", 0), a = Var("a", 2), b = Var("b", 5);
    std::vector<SCGObject> kept;
    auto* line = Keep(kept, new SymGFunction(&s.g, b + a * x, x, SCReal(0), SCReal(0)));
    // Component indices do not follow the order in which the formula is written: b comes first in
    // b + a * x, yet a has index 0. The graph's own variable x is not a component, so its index is
    // -1.
    ASSERT_EQ(line->ComponentCount(), 2);
    EXPECT_EQ(line->ComponentIndex(a), 0);
    EXPECT_EQ(line->ComponentIndex(b), 1);
    EXPECT_EQ(line->ComponentIndex(x), -1);
    EXPECT_EQ(line->type(), 19);
    auto* square = Keep(kept, new SymGFunction(&s.g, Sq(x), x, SCReal(0), SCReal(0)));
    EXPECT_EQ(square->ComponentCount(), 0);
    // With no components, index 0 is already past the end, and reading it gives 0 instead of
    // failing.
    EXPECT_DOUBLE_EQ(D(square->ComponentValue(0)), 0);

    // Vertically where f is defined; the general search where the point is not finite.
    SCReal u(0);
    numeric_result status = numeric_not_found;
    // This is the point above or below the given one, not the nearest: u is the given x, 3, and
    // the foot is (3, 9), while the nearest point of the parabola to (3, -4) lies near x = 0.33.
    // The domain passed as 0 to 0 does not hold the parameter back.
    s_point q = square->project_point_on_curve(s_point(SCReal(3), SCReal(-4)), u, status);
    EXPECT_EQ(status, numeric_found);
    EXPECT_DOUBLE_EQ(D(u), 3);
    EXPECT_DOUBLE_EQ(D(q.y), 9);
    auto* root = Keep(kept, new SymGFunction(&s.g, sqrt(x), x, SCReal(-4), SCReal(4)));
    // sqrt(-2) is undefined, so the vertical way fails and the search runs. The start value 7 lies
    // outside the domain and has to be replaced. The true minimum is near 0.039, close to the edge
    // of the defined part, so the test accepts a wide range for u and asks exactly only that the
    // foot lies on the graph at that u.
    u = SCReal(7);
    q = root->project_point_on_curve(s_point(SCReal(-2), SCReal(1)), u, status);
    EXPECT_GE(D(u), 0);
    EXPECT_LE(D(u), 1);
    EXPECT_NEAR(D(q.y), std::sqrt(D(u)), 1e-12);

    // The chord to t + 0.00001, from (t, f(t)) towards the later point.
    s_line chord = square->tangent(s_point(SCReal(0), SCReal(0)), SCReal(1));
    EXPECT_NEAR(D(chord.normal.x) + 2 * D(chord.normal.y), 0, 1e-4);
    SymLine exact = square->Tangent(Num(1));
    EXPECT_DOUBLE_EQ(Val(exact.normal.x()), 2);
    EXPECT_DOUBLE_EQ(Val(exact.normal.y()), -1);
    EXPECT_DOUBLE_EQ(Val(exact.constant), -1);

    // Y = f with the parameters as numbers, or kept as symbols.
    SymScalar e;
    ASSERT_TRUE(line->ImplicitEquation(e, false));
    EXPECT_FALSE(e.Contains(a));
    ASSERT_TRUE(line->ImplicitEquation(e, true));
    EXPECT_TRUE(e.Contains(a));
    EXPECT_EQ(e.type(), rv_equal);
}

TEST(SymCurveObject, FunctionGraphImagesAndUpdates) {
    Solver s;
    SymScalar x = Var("x", 0);
    std::vector<SCGObject> kept;
    auto* graph = Keep(kept, new SymGFunction(&s.g, Sq(x), x, SCReal(0), SCReal(2)));
    SymVector v(Num(3), Num(1), false);
    SymScalar moved = graph->TranslateY(v);
    SymScalar four(4);
    EXPECT_DOUBLE_EQ(Val(moved.EvaluateAt(x, four, false)->Evaluate()), 2); // (4 - 3)^2 + 1
    auto [low, high] = graph->TransformDomain(translate(s_vector(SCReal(3), SCReal(1))));
    EXPECT_DOUBLE_EQ(D(low), 3);
    EXPECT_DOUBLE_EQ(D(high), 5);
    // A negative factor reverses the interval: 0 and 2 go to 0 and -2, and the pair comes back in
    // ascending order as (-2, 0).
    auto [dlow, dhigh] = graph->TransformDomain(dilate(SCReal(-1)));
    EXPECT_DOUBLE_EQ(D(dlow), -2);
    EXPECT_DOUBLE_EQ(D(dhigh), 0);

    // Inverse: f(x + vx) - vy over the domain shifted by -vx.
    auto* image = Keep(kept, new SymGFunction(&s.g, SCReal(0), SCReal(0)));
    graph->UpdateTranslatedObject(image, v, 1);
    EXPECT_DOUBLE_EQ(D(image->evaluate(SCReal(-2)).y), 0); // (-2 + 3)^2 - 1
    EXPECT_DOUBLE_EQ(D(image->DomainStart()), -3);
    EXPECT_DOUBLE_EQ(D(image->DomainEnd()), -1);
    // Inverse dilatation about the origin by 2: the factor 1/2 for both.
    graph->UpdateDilatedObject(image, SymVector(Num(0), Num(0), false), Num(2), 1);
    EXPECT_DOUBLE_EQ(D(image->evaluate(SCReal(1)).y), 2); // (1/2) (2 x)^2 at 1
    // The domain end is computed from the source, 2 / 2 = 1. Scaling what the translation left in
    // the image, which ended at -1, would give -0.5.
    EXPECT_DOUBLE_EQ(D(image->DomainEnd()), 1);

    // Any other map gives the parametric curve (T, f(T)) mapped.
    auto* turned = Keep(kept, new SymGDraggableParametricCurve(&s.g, Num(0), Num(0), x, SCReal(-10), SCReal(10)));
    SymTransform quarter = rotate(Num(0), Num(1));
    // The quarter turn sends (x, y) to (-y, x), so the graph point (2, 4) lands on (-4, 2). No
    // function graph could hold the result in general, which is why the target is a parametric
    // curve. Its first domain, -10 to 10, is replaced by the graph's 0 to 2.
    graph->UpdateTransformedObject(turned, quarter, 0);
    s_point p = turned->evaluate(SCReal(2));
    EXPECT_NEAR(D(p.x), -4, 1e-12);
    EXPECT_NEAR(D(p.y), 2, 1e-12);
    EXPECT_DOUBLE_EQ(D(turned->DomainEnd()), 2);
}

// ---- dragging ----

TEST(SymCurveObject, CurvesPassThroughPoints) {
    Solver s;
    std::vector<SCGObject> kept;
    {
        SymScalar x = Var("x", 0), a = Var("a", 2);
        auto* graph = Keep(kept, new SymGFunction(&s.g, a * x, x, SCReal(0), SCReal(0)));
        graph->PassCurveThrough(SCReal(3), SCReal(12));
        // Found in the second domain, to its tolerance.
        EXPECT_NEAR(D(graph->ComponentValue(0)), 4, 0.01);
    }
    {
        SymScalar x = Var("x", 0), a = Var("a", 1), b = Var("b", 0);
        auto* graph = Keep(kept, new SymGFunction(&s.g, a * x + b, x, SCReal(0), SCReal(0)));
        SymScalarList none;
        // At x = 10 a unit change of a moves the graph by 10 and a unit change of b by 1, so a is
        // chosen. PassCurveThrough then solves 10a + 0 = 30 for a alone and leaves b at 0.
        EXPECT_EQ(graph->MostSensitiveComponent(SCReal(10), none), 0);
        graph->PassCurveThrough(SCReal(10), SCReal(30));
        EXPECT_NEAR(D(graph->ComponentValue(0)), 3, 0.01);
        EXPECT_DOUBLE_EQ(D(graph->ComponentValue(1)), 0);
    }
    {
        SymScalar theta = Var("theta", 0), a = Var("a", 1);
        auto* circle = Keep(kept, new SymGPolarFunction(&s.g, a, theta, SCReal(0), SCReal(6.283), false));
        numeric_result status = numeric_not_found;
        // The polar graph r = a passes through (3, 4) when a equals the distance from the origin,
        // sqrt(9 + 16) = 5.
        EXPECT_NEAR(D(circle->SolveComponent(0, SCReal(3), SCReal(4), status)), 5, 0.01);
        EXPECT_EQ(status, numeric_found);
        EXPECT_EQ(circle->type(), 20);
    }
    {
        SymScalar t = Var("t", 0), a = Var("a", 1);
        auto* ray = Keep(kept, new SymGDraggableParametricCurve(&s.g, t, a * t, t, SCReal(0), SCReal(10)));
        numeric_result status = numeric_not_found;
        // Starting from 1, the solve looks for the a that takes the ray (t, a t) through (2, 6),
        // which is 3. The result is only returned: the component still reads 1 afterwards, and
        // storing the value is a separate step, which PassCurveThrough does take.
        EXPECT_NEAR(D(ray->SolveComponent(0, SCReal(1), SCReal(2), SCReal(6), status)), 3, 1e-9);
        // The search moved no shared variable.
        EXPECT_DOUBLE_EQ(D(a.RealValue()), 1);
        EXPECT_DOUBLE_EQ(D(ray->ComponentValue(0)), 1);
    }
    {
        // A root beyond every domain is not found; the components stay.
        SymScalar x = Var("x", 0), a = Var("a", 1);
        auto* graph = Keep(kept, new SymGFunction(&s.g, a * x, x, SCReal(0), SCReal(0)));
        graph->PassCurveThrough(SCReal(1), SCReal(1e6));
        EXPECT_DOUBLE_EQ(D(graph->ComponentValue(0)), 1);
        // The status is preset to found, so the expectation holds only if the failing solve writes
        // it. PassCurveThrough reports no failure in this call; unchanged components are what
        // shows it.
        numeric_result status = numeric_found;
        graph->SolveComponent(0, SCReal(1), SCReal(1e6), status);
        EXPECT_EQ(status, numeric_not_found);
        // No root at all: the five-argument solve keeps its start value.
        SymScalar c = Var("c", 1);
        auto* parabola = Keep(kept, new SymGFunction(&s.g, c * c * x, x, SCReal(0), SCReal(0)));
        // At x = 1 the equation is c^2 = -5, which has no real root. The start value 7 differs
        // from the component's current value 1, so the result shows which of the two is handed
        // back.
        EXPECT_DOUBLE_EQ(D(parabola->SolveComponent(0, SCReal(7), SCReal(1), SCReal(-5), status)), 7);
        EXPECT_EQ(status, numeric_not_found);
    }
}

TEST(SymCurveObject, ComponentsUnitValuesAndSensitivity) {
    Solver s;
    std::vector<SCGObject> kept;
    SymScalar t = Var("t", 0), a = Var("a", 0), b = Var("b", 2), c = Var("c", 0);
    // c occurs in y only and is still a component.
    auto* curve = Keep(kept, new SymGDraggableParametricCurve(&s.g, a * t + b, c * t, t, SCReal(0), SCReal(1)));
    ASSERT_EQ(curve->ComponentCount(), 3);
    // Only components at zero are changed: a and c go from 0 to 1, while b keeps its 2.
    curve->MakeZeroComponentValuesUnit();
    EXPECT_DOUBLE_EQ(D(curve->ComponentValue(0)), 1);
    EXPECT_DOUBLE_EQ(D(curve->ComponentValue(1)), 2);
    EXPECT_DOUBLE_EQ(D(curve->ComponentValue(2)), 1);
    // Indices outside 0 to 2 are tolerated in both directions, for writing at 5 and for reading at
    // -1, where the value is 0.
    curve->SetComponentValue(5, SCReal(9));
    EXPECT_DOUBLE_EQ(D(curve->ComponentValue(-1)), 0);

    // (p cos t, q sin t) at t = 0: p moves the point across the curve, q not at all.
    SymScalar p = Var("p", 2), q = Var("q", 3);
    auto* ellipse =
        Keep(kept, new SymGDraggableParametricCurve(&s.g, p * cos(t), q * sin(t), t, SCReal(0), SCReal(6.283)));
    SymScalarList none, without_p;
    // At t = 0 the ellipse point is (2, 0) and the tangent is vertical. Changing p shifts x,
    // straight across the curve, whereas the effect of q is sin(0) = 0.
    EXPECT_EQ(ellipse->MostSensitiveComponent(SCReal(0), none), ellipse->ComponentIndex(p));
    without_p.add(p);
    // With p excluded, the remaining q has no effect at this parameter. The answer is still an
    // index, 0, and not a negative marker, so it does not by itself tell that a useful component
    // was found.
    EXPECT_EQ(ellipse->MostSensitiveComponent(SCReal(0), without_p), 0);

    // A drag costs three solves when the direct and the two half steps agree.
    SymScalar x = Var("x", 0), k = Var("k", 1);
    auto* graph = Keep(kept, new SymGFunction(&s.g, k * x, x, SCReal(0), SCReal(0)));
    numeric_result status = numeric_not_found;
    // The graph y = k x with k = 1 passes through (2, 2). Dragging that point to (2, 3) asks for
    // 2k = 3, so k = 1.5, and the half way point (2, 2.5) would give 1.25.
    SCReal w = graph->SolveComponent(0, SCReal(1), SCReal(2), SCReal(2), SCReal(2), SCReal(3), status);
    EXPECT_EQ(status, numeric_found);
    EXPECT_NEAR(D(w), 1.5, 1e-3);
}

// ---- loci and envelopes ----

struct LocusFigure {
    // Members are destroyed in reverse order, so the objects in kept go before the Solver they
    // were built with. Keep this declaration first.
    Solver s;
    std::vector<SCGObject> kept;
    // The one parameter that the points, lines and circles of a figure are written in. Objects
    // built from it share the variable, so a locus that varies it varies all of them.
    SymScalar t = Var("t", 1);

    // Builds the point from the current numbers of x and y, then gives it the symbolic
    // coordinates. With t = 1, Point(t, t^2) starts at (1, 1); it is SetPoint that ties it to t
    // and so makes it traceable.
    SymGPoint* Point(SymScalar const& x, SymScalar const& y) {
        auto* p = Keep(kept, new SymGPoint(&s.g, s_point(x.RealValue(), y.RealValue())));
        p->SetPoint(SymPoint(x, y));
        return p;
    }
};

TEST(SymCurveObject, LocusTracesThePointAndKeepsItsValue) {
    LocusFigure f;
    // The traced point's x is the locus parameter itself.
    SymGPoint* p = f.Point(f.t, Sq(f.t));
    auto* locus = Keep(f.kept, new SymGLocus(&f.s.g, SCReal(-3), SCReal(3), f.t, p));
    // Each test calls ComputeCurve, or the construction step for the locus, before evaluating: the
    // constructor receives the traced object and the domain, and the curve is derived from them
    // afterwards.
    locus->ComputeCurve();
    s_point at = locus->evaluate(SCReal(1));
    EXPECT_DOUBLE_EQ(D(at.x), 1);
    EXPECT_DOUBLE_EQ(D(at.y), 1);
    // AsSCReal asks the variable itself, while RealValue would read the number cached in this
    // handle, which could stay at 1 even if the variable had moved.
    EXPECT_DOUBLE_EQ(D(f.t->AsSCReal()), 1);
    EXPECT_DOUBLE_EQ(D(p->AsPoint().x()->AsSCReal()), 1);

    SymGPoint* q = f.Point(SymScalar(2) * f.t, Sq(f.t));
    auto* second = Keep(f.kept, new SymGLocus(&f.s.g, SCReal(-3), SCReal(3), f.t, q));
    second->ComputeCurve();
    at = second->evaluate(SCReal(1));
    EXPECT_DOUBLE_EQ(D(at.x), 2);
    EXPECT_DOUBLE_EQ(D(at.y), 1);
    EXPECT_EQ(second->type(), 23);
    // The second locus refuses an animation of q, the point it traces, and accepts one of p,
    // although both points depend on the same t.
    EXPECT_FALSE(second->can_add_animation(q));
    EXPECT_TRUE(second->can_add_animation(p));

    // The quantity is the parameter; setting it through the locus does nothing.
    second->SetQuantityRealValue(SCReal(9));
    EXPECT_DOUBLE_EQ(D(second->MeasureQuantityRealValue()), 1);
    EXPECT_FALSE(second->HaveVariable());

    // The model finds the traced point on its locus at the locus's parameter.
    SymScalar found;
    ASSERT_TRUE(f.s.model.FindCurveParameter(q, second, found));
    EXPECT_EQ(found.Compare(f.t, CanonicalComparison()), 0);
    // Sharing the parameter is not enough: p is also written in t, but it is the point traced by
    // the first locus, so no parameter is found for it on the second.
    EXPECT_FALSE(f.s.model.FindCurveParameter(p, second, found));

    // Deleted with the traced point.
    EXPECT_FALSE(second->perhaps_mark_for_deletion());
    q->set_state_bit(gobject::kBitMarkedForDeletion, true);
    // The result reports a change, not a state: true when the locus becomes marked, false on the
    // next call although it still is. A pass repeated until nothing changes can therefore end.
    EXPECT_TRUE(second->perhaps_mark_for_deletion());
    EXPECT_FALSE(second->perhaps_mark_for_deletion());
}

TEST(SymCurveObject, EnvelopesOfLinesAndCircles) {
    LocusFigure f;
    auto* line = Keep(f.kept, new SymGLine(&f.s.g, s_line(SCReal(1), SCReal(0), SCReal(-1))));
    // These are the lines x cos t + y sin t = 1. An envelope point also satisfies the derivative
    // in t, -x sin t + y cos t = 0, and the two together give (cos t, sin t), the unit circle that
    // the loop checks.
    line->SetLine(SymLine(cos(f.t), sin(f.t), SymScalar(-1), true));
    auto* envelope = Keep(f.kept, new SymGEnvelope(&f.s.g, SCReal(0), SCReal(6.283), f.t, line));
    envelope->ComputeCurve();
    EXPECT_EQ(envelope->type(), 24);
    for (double u : {0.0, 0.7, 2.0, 4.5}) {
        s_point p = envelope->evaluate(SCReal(u));
        EXPECT_NEAR(D(p.x), std::cos(u), 1e-12) << u;
        EXPECT_NEAR(D(p.y), std::sin(u), 1e-12) << u;
    }

    // Circles about (t, 0) of radius 1: Y = 1 on one side, Y = -1 on the other.
    SymGPoint* centre = f.Point(f.t, Num(0));
    SymGPoint* through = f.Point(f.t + Num(1), Num(0));
    auto* circle = Keep(f.kept, new SymGCircle(&f.s.g, centre, through));
    SymCircle value;
    value.center = SymPoint(f.t, Num(0));
    value.radius = Num(1);
    // The coefficients are computed once the centre and the radius are both set, and before the
    // circle is handed over. The radius 1 agrees with the point through (t + 1, 0).
    value.ComputeCoefficients();
    circle->SetCircle(value);
    std::vector<double> heights;
    for (int side : {1, -1}) {
        auto* sides = Keep(f.kept, new SymGCircleEnvelope(&f.s.g, SCReal(-5), SCReal(5), f.t, circle, side));
        sides->ComputeCurve();
        EXPECT_EQ(sides->Side(), side);
        for (double u : {-2.0, 0.5, 3.0}) {
            s_point p = sides->evaluate(SCReal(u));
            EXPECT_NEAR(D(p.x), u, 1e-12);
            heights.push_back(D(p.y));
        }
    }
    ASSERT_EQ(heights.size(), 6u);
    // Heights 0 to 2 belong to side 1 and heights 3 to 5 to side -1, at the same three parameters.
    // The test fixes the size 1 and the opposite signs, but leaves open which side is the upper
    // one.
    EXPECT_NEAR(std::fabs(heights[0]), 1, 1e-12);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(heights[std::size_t(i)], heights[0], 1e-12);
        EXPECT_NEAR(heights[std::size_t(i + 3)], -heights[0], 1e-12);
    }
}

// ---- matching and constructions ----

TEST(SymCurveObject, FreeCurvesMatchByKind) {
    Solver s;
    std::vector<SCGObject> kept;
    SymScalar t = Var("t", 0), x = Var("x", 0), a = Var("a", 1);
    struct Case {
        gobject* curve;
        bool matches;
    } cases[] = {
        {Keep(kept, new SymGParametricCurve(&s.g, SCReal(0), SCReal(1), t, t, t)), true},
        {Keep(kept, new SymGDraggableParametricCurve(&s.g, t, a * t, t, SCReal(0), SCReal(1))), true},
        {Keep(kept, new SymGFunction(&s.g, a * x, x, SCReal(0), SCReal(0))), false},
        {Keep(kept, new SymGPolarFunction(&s.g, a, t, SCReal(0), SCReal(1), false)), false},
    };
    for (Case const& c : cases) {
        // The flag separates asking from building: with false the call only answers and step stays
        // null, with true a match also allocates a step. That step belongs to the caller, hence
        // the delete, which does nothing for the rows that do not match.
        construction* step = nullptr;
        EXPECT_EQ(c.curve->match_construction(step, false), c.matches) << c.curve->type();
        EXPECT_EQ(step, nullptr);
        EXPECT_EQ(c.curve->match_construction(step, true), c.matches) << c.curve->type();
        EXPECT_EQ(step != nullptr, c.matches);
        delete step;
    }
    // A locus without its dependency edge waits.
    SymGPoint* p = Keep(kept, new SymGPoint(&s.g, s_point(SCReal(0), SCReal(0))));
    auto* locus = Keep(kept, new SymGLocus(&s.g, SCReal(0), SCReal(1), t, p));
    locus->set_graph_degree_value(2);
    construction* step = nullptr;
    // The locus was given its traced point p, but no gdependency joins the two here, so even a
    // request to build leaves step null and there is nothing to delete.
    EXPECT_FALSE(locus->match_construction(step, true));
    EXPECT_EQ(step, nullptr);
}

TEST(SymCurveObject, PointOnCurveGetsAFreshParameter) {
    Solver s;
    std::vector<SCGObject> kept;
    SymScalar x = Var("x", 0);
    auto* graph = Keep(kept, new SymGFunction(&s.g, Sq(x), x, SCReal(0), SCReal(0)));
    graph->set_exists_bits(true);
    auto* point = Keep(kept, new SymGPoint(&s.g, s_point(SCReal(3), SCReal(5))));
    auto* on = Keep(kept, new gon_curve(point, graph));
    // The point starts at (3, 5), off the parabola. The step projects it vertically to (3, 9) and
    // makes it depend on a new variable, so both the symbolic and the numeric coordinates are
    // expected to change.
    SymConstructPOnCurve step(&s.g, point, on);
    step.prepare_construction();
    step.do_construction();
    // Slot 3 of the symbolic value holds the point's parameter on its curve. It must be a variable
    // and not just the number 3, because y is written in it and moving the variable has to move
    // the point.
    SymScalar phi = point->SymBasicGeomObj::m_value[3];
    EXPECT_EQ(phi.type(), rv_variable);
    EXPECT_DOUBLE_EQ(Val(phi), 3);
    EXPECT_DOUBLE_EQ(Val(point->AsPoint().y()), 9);
    EXPECT_TRUE(point->AsPoint().y().Contains(phi));
    EXPECT_DOUBLE_EQ(D(point->as_point().y), 9);
    EXPECT_TRUE(point->state_bit(gobject::kBitConstructed));
}

TEST(SymCurveObject, AnimatedPointMovesItsParameterBeyondTolerance) {
    Solver s;
    std::vector<SCGObject> kept;
    SymScalar x = Var("x", 0), u = Var("u", 2);
    auto* graph = Keep(kept, new SymGFunction(&s.g, Sq(x), x, SCReal(0), SCReal(0)));
    graph->set_exists_bits(true);
    auto* point = Keep(kept, new SymGPoint(&s.g, s_point(SCReal(2), SCReal(4))));
    point->set_exists_bits(true);
    point->value().set_slot(4, SCReal(2));
    auto* animation = Keep(kept, new SymAnimation(point, graph, u));
    SymConstructPAnimation step(&s.g, point, animation);
    step.prepare_construction();
    struct Case {
        double value;
        double stored, previous;
    } cases[] = {{2 + 0.5e-8, 2, 0}, {2.5, 2.5, 2}};
    // The rows share one point, so their order matters. A change of 0.5e-8 is below the tolerance
    // and leaves slot 4 at 2 and its previous value at 0; the step to 2.5 then stores 2.5 and
    // keeps 2 as the previous value.
    for (Case const& c : cases) {
        animation->SetQuantityRealValue(SCReal(c.value));
        step.do_construction();
        EXPECT_DOUBLE_EQ(D(point->value().slot(4)), c.stored) << c.value;
        EXPECT_DOUBLE_EQ(D(point->previous_value().slot(4)), c.previous) << c.value;
        // The point follows even the tiny change: at 2 + 0.5e-8 its y differs from 4 by about
        // 2e-8, which is more than the 1e-9 allowed here. The tolerance concerns the stored
        // parameter alone.
        EXPECT_NEAR(D(point->as_point().y), c.value * c.value, 1e-9);
        EXPECT_TRUE(point->AsPoint().x().Contains(u));
    }
}

TEST(SymCurveObject, LocusAndEquationConstructions) {
    Solver s;
    std::vector<SCGObject> kept;
    SymScalar t = Var("t", 1);
    auto* point = Keep(kept, new SymGPoint(&s.g, s_point(SCReal(2), SCReal(1))));
    point->SetPoint(SymPoint(SymScalar(2) * t, Sq(t)));
    point->set_exists_bits(true);
    auto* locus = Keep(kept, new SymGLocus(&s.g, SCReal(-1), SCReal(1), t, point));
    auto* dependency = Keep(kept, new gdependency(point, locus));
    SymConstructLocus step(&s.g, locus, dependency);
    step.prepare_construction();
    EXPECT_TRUE(step.inputs_exist());
    // Existence is cleared after the inputs are checked, so finding it set below shows that the
    // step itself sets it.
    locus->set_exists_bits(false);
    step.do_construction();
    step.set_output_dof();
    EXPECT_TRUE(locus->exists());
    EXPECT_EQ(locus->dof_weight(), 0);
    EXPECT_DOUBLE_EQ(D(locus->evaluate(SCReal(1)).x), 2);

    // y = a x^2 from its equation: a becomes a component; existence stays.
    SymScalar x = Var("x", 0), a = Var("a", 3);
    auto* graph = Keep(kept, new SymGFunction(&s.g, SCReal(0), SCReal(0)));
    auto* equation = Keep(kept, new SymFunctionEquation(graph, a * Sq(x), x));
    graph->set_exists_bits(false);
    SymConstructFunctionEquation from_equation(&s.g, equation, graph);
    // This step marks the graph as constructed but, unlike the locus step, does not make it exist.
    // The function 3x^2 is taken over all the same and gives 12 at x = 2.
    from_equation.do_construction();
    from_equation.set_output_dof();
    EXPECT_EQ(graph->ComponentIndex(a), 0);
    EXPECT_FALSE(graph->exists());
    EXPECT_TRUE(graph->state_bit(gobject::kBitConstructed));
    EXPECT_DOUBLE_EQ(D(graph->evaluate(SCReal(2)).y), 12);
}

} // namespace

TEST(SymCurveObject, TangentAtAPointTakesTheParameterTheModelFinds) {
    LocusFigure f;
    // x = 2t, y = t^2 traced by q; the locus's parameter stands at 1 after ComputeCurve.
    SymGPoint* q = f.Point(SymScalar(2) * f.t, Sq(f.t));
    auto* locus = Keep(f.kept, new SymGLocus(&f.s.g, SCReal(-3), SCReal(3), f.t, q));
    locus->ComputeCurve();
    locus->evaluate(SCReal(1));
    ASSERT_EQ(SymGeomModel::as_gcurve(locus), static_cast<gobject*>(locus));
    // The stored parameter (0 here) is not the one asked for: the model's is.
    q->SymBasicGeomObj::m_value[3] = SymScalar(0);
    // Returns the direction angle of a line's normal. The components are refreshed first because
    // their cached numbers may be older than the variables they depend on.
    auto normal = [](SymLine line) {
        SymScalar nx = line.normal.x(), ny = line.normal.y();
        nx.RefreshRealValue();
        ny.RefreshRealValue();
        return std::atan2(D(ny.RealValue()), D(nx.RealValue()));
    };
    SymScalar one(1);
    const double expected = normal(locus->Tangent(one));
    // A line has two opposite normals, so angles are compared modulo pi; std::remainder brings the
    // difference to within pi / 2 of zero. At t = 1 the direction of (2t, t^2) is (2, 2) and at t
    // = 0 it is (2, 0), so the two tangents are pi / 4 apart, well over the 0.1 required below.
    EXPECT_NEAR(std::remainder(normal(locus->Tangent(q)) - expected, M_PI), 0, 1e-12);
    SymScalar zero(0);
    EXPECT_GT(std::fabs(std::remainder(normal(locus->Tangent(zero)) - expected, M_PI)), 0.1);
    // A point the model does not place on the locus falls back to its stored parameter.
    SymGPoint* p = f.Point(f.t, Sq(f.t));
    p->SymBasicGeomObj::m_value[3] = SymScalar(0);
    EXPECT_NEAR(std::remainder(normal(locus->Tangent(p)) - normal(locus->Tangent(zero)), M_PI), 0, 1e-12);
    EXPECT_EQ(SymGeomModel::as_gcurve(nullptr), nullptr);
}

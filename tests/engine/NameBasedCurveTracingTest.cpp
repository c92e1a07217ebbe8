// Curves made from expression texts by name, and their tracing for the
// drawings through DrawCurve.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "engine/Graph.h"
#include "geometry/geometry_type.h"
#include "symgeometry/SymGParametricCurve.h"

namespace {

CEString S(char const* text) { return CEString(text); }

// The interface is built from the engine's raw pointer, so the engine must be declared first and
// has to outlive the interface.
struct Figure {
    std::unique_ptr<GeometryEngine> engine = std::make_unique<GeometryEngine>();
    std::unique_ptr<GeometryEngineNameBasedInterface> nbi =
        std::make_unique<GeometryEngineNameBasedInterface>(engine.get());
    // Drops the interface while the engine it points to still exists.
    ~Figure() {
        nbi.reset();
        engine.reset();
    }
    SCGObject Object(CEString const& name) const { return engine->LookupObject(name); }
    // Gives null both for an unknown name and for an object that is not a parametric curve. The
    // handle is a temporary, so the pointer is good only while the engine still holds the object.
    SymGAbstractParametricCurve* Curve(CEString const& name) const {
        return dynamic_cast<SymGAbstractParametricCurve*>(Object(name).get());
    }
};

struct Piece {
    double x1, y1, x2, y2, t1, t2;
};
// Record is a plain function with nowhere to keep state, so the pieces collect here. A test clears
// the vector before the drawing it wants to check, or pieces of an earlier curve would count too.
std::vector<Piece> g_pieces;
void Record(double x1, double y1, double x2, double y2, double t1, double t2) {
    g_pieces.push_back({x1, y1, x2, y2, t1, t2});
}

} // namespace

TEST(NameBasedCurveTracing, CurvesFromTextsAndTheirFailures) {
    Figure f;
    const CEString graph = f.nbi->AddFunction(S("a*x^2"), S("x"));
    ASSERT_FALSE(graph.empty());
    EXPECT_EQ(f.Object(graph)->type(), kTypeFunction);
    // The new parameter a starts at 1: the graph passes through (2, 4).
    EXPECT_NEAR(f.nbi->CreateGraph(f.Object(graph), 0, 1)->Y(SCReal(2.0)).AsDouble(), 4, 1e-12);

    // The two numbers become the curve's domain unchanged, which is why the ends are compared
    // exactly.
    const CEString restricted = f.nbi->AddFunctionRestrictedDomain(S("x+1"), S("x"), -2, 3);
    ASSERT_TRUE(f.Curve(restricted));
    EXPECT_EQ(f.Curve(restricted)->DomainStart().AsDouble(), -2);
    EXPECT_EQ(f.Curve(restricted)->DomainEnd().AsDouble(), 3);
    EXPECT_EQ(f.Object(f.nbi->AddPolarFunction(S("1+cos(theta)"), S("theta"), 0, 6.28, false))->type(),
              kTypePolarFunction);
    const CEString curve = f.nbi->AddParametricCurve(S("(cos(t),sin(t))"), S("t"), 0, 6.28);
    ASSERT_FALSE(curve.empty());
    // Either type is accepted, so the test does not depend on which of the two the engine picks
    // for this text.
    EXPECT_TRUE(f.Object(curve)->type() == kTypeParametricCurve ||
                f.Object(curve)->type() == kTypeDraggableParametricCurve);

    const CEString point = f.nbi->AddPoint(1, 0);
    const CEString centre = f.nbi->AddPoint(0, 0);
    const CEString circle = f.nbi->AddCircle(centre, point);
    const CEString segment = f.nbi->AddSegment(centre, point);
    const CEString negative = f.nbi->AddCircleEnvelope(circle, S("t"), 1, 0, 1);
    ASSERT_FALSE(negative.empty());
    EXPECT_EQ(f.Object(negative)->type(), kTypeCircleEnvelope);
    // The names start with recognisable texts, so a call that fails can be seen to leave both of
    // them alone.
    CEString first(S("keep1")), second(S("keep2"));
    f.nbi->AddCircleEnvelopes(S("nowhere"), S("t"), 0, 1, first, second);
    EXPECT_EQ(first, S("keep1"));
    EXPECT_EQ(second, S("keep2"));
    // With a real circle both names are filled in, one for each of two separate envelopes.
    f.nbi->AddCircleEnvelopes(circle, S("t"), 0, 1, first, second);
    EXPECT_NE(first, second);
    EXPECT_EQ(f.Object(first)->type(), kTypeCircleEnvelope);

    // Texts that do not parse and unknown or unfit names make nothing.
    for (const CEString& made :
         {f.nbi->AddFunction(S("x+"), S("x")), f.nbi->AddFunction(S("x"), S("(")),
          f.nbi->AddParametricCurve(S("(t,"), S("t"), 0, 1), f.nbi->AddLocus(S("nowhere"), S("t"), 0, 1),
          f.nbi->AddLocus(point, S("t+"), 0, 1), f.nbi->AddEnvelope(S("nowhere"), S("t"), 0, 1),
          f.nbi->AddCircleEnvelope(segment, S("t"), 0, 0, 1), f.nbi->AddCircleEnvelope(circle, S("t"), -1, 0, 1)})
        EXPECT_TRUE(made.empty());
}

TEST(NameBasedCurveTracing, DrawCurveTracesInsideTheRectangle) {
    Figure f;
    const CEString point = f.nbi->AddPoint(1, 0);
    const CEString line = f.nbi->AddLine(0, 1, 0);
    const CEString graph = f.nbi->AddFunction(S("1/x"), S("x"));
    // The ellipse has half axes 2 and 1, so it just touches all four sides of the rectangle used
    // below. It is made over [0, 1] and gets its longer range only from DrawCurve.
    const CEString curve = f.nbi->AddParametricCurve(S("(2*cos(t),sin(t))"), S("t"), 0, 1);
    ASSERT_FALSE(graph.empty());
    ASSERT_FALSE(curve.empty());
    // Points, lines and unknown names must draw nothing without failing; the graph and the
    // parametric curve must give at least one piece.
    struct Case {
        CEString name;
        bool drawn;
    };
    for (const Case& c :
         {Case{point, false}, Case{line, false}, Case{S("nowhere"), false}, Case{graph, true}, Case{curve, true}}) {
        g_pieces.clear();
        // The rectangle is given as left, bottom, width and height: -2, -1, 4, 2 covers x from -2
        // to 2 and y from -1 to 1, the limits tested below.
        f.nbi->DrawCurve(c.name, -2, -1, 4, 2, 0.01, Record, 0, 6.28);
        EXPECT_EQ(!g_pieces.empty(), c.drawn);
        for (const Piece& p : g_pieces) {
            // Both ends of a piece are tested, with a small allowance for rounding where a curve
            // meets the border.
            for (double x : {p.x1, p.x2}) EXPECT_TRUE(x >= -2 - 1e-9 && x <= 2 + 1e-9) << x;
            for (double y : {p.y1, p.y2}) EXPECT_TRUE(y >= -1 - 1e-9 && y <= 1 + 1e-9) << y;
        }
    }
    // The parametric curve now runs over [0, 6.28] and the graph was not cut across its pole.
    EXPECT_NEAR(f.Curve(curve)->DomainEnd().AsDouble(), 6.28, 1e-12);
    g_pieces.clear();
    f.nbi->DrawCurve(graph, -2, -1, 4, 2, 0.01, Record, 0, 1);
    // A piece that starts left of 0 and ends right of it would join the two branches of 1/x.
    for (const Piece& p : g_pieces) EXPECT_FALSE(p.x1 < 0 && p.x2 > 0);
    // Bounds that are not finite draw nothing.
    g_pieces.clear();
    // Neither call may add a piece, so one check after both is enough: the first has an endless
    // parameter range, the second a pixel width that is not a number.
    f.nbi->DrawCurve(curve, -2, -1, 4, 2, 0.01, Record, 0, INFINITY);
    f.nbi->DrawCurve(curve, -2, -1, 4, 2, NAN, Record, 0, 1);
    EXPECT_TRUE(g_pieces.empty());
}

TEST(NameBasedCurveTracing, ParametricDomainIsNarrowedToWhereItIsDefined) {
    Figure f;
    // The square root has no real value for t below 0, so only [0, 1] of the requested [-1, 1] can
    // remain.
    const CEString curve = f.nbi->AddParametricCurve(S("(t,sqrt(t))"), S("t"), -1, 1);
    ASSERT_FALSE(curve.empty());
    std::unique_ptr<Graph> graph = f.nbi->CreateGraph(f.Object(curve), -1, 1);
    ASSERT_TRUE(graph);
    // The lower end has to be searched for and is met only to within 0.001, while the upper end is
    // defined and stays as requested.
    EXPECT_NEAR(graph->ParameterDomain().Low().AsDouble(), 0, 1e-3);
    EXPECT_NEAR(graph->ParameterDomain().High().AsDouble(), 1, 1e-12);
    // A point has no graph, and the result is then a null pointer, which callers must test before
    // use.
    EXPECT_FALSE(f.nbi->CreateGraph(f.Object(f.nbi->AddPoint(0, 0)), 0, 1));
}

// The drawing extent, the conic helpers and the bisector quadrant.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../frontend/ProcessRunner.h"
#include "algebra/SymScalar.h"
#include "base/Utility.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "model/CFConstructionBasic.h"
#include "model/CFConstructionDerived.h"
#include "model/CFModel.h"
#include "output/ConicDrawing.h"
#include "output/EngineXMLGenerator.h"

namespace {

CEString S(const wchar_t* text) { return CEString(text); }
s_point P(double x, double y) { return s_point(SCReal(x), SCReal(y)); }

// Each call returns a separate model with no constructions; the first case below shows that its
// extent is then 0, 0, 0, 0.
CFModel MakeModel() { return CFModel(10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180); }

// The interface is initialised with the address of the engine beside it, so engine has to stay
// declared before nbi. A copied or moved Engine would not run that initialiser again with its own
// address, so each test builds one in place and passes it by reference.
struct Engine {
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi{&engine};
};

// The corners start at -99, a value that no expected box contains, so a bounds call that leaves a
// corner unwritten shows up as a mismatch rather than passing as zero.
struct Box {
    double x0 = -99, y0 = -99, x1 = -99, y1 = -99;
};

Box Extent(CFModel& model, Engine& engine) {
    Box b;
    model.GetBounds(engine.nbi, b.x0, b.y0, b.x1, b.y1);
    return b;
}

// All four sides are checked with EXPECT, so one wrong box reports each bad side. The tolerance is
// absolute, and what names the table case that failed.
void ExpectBox(const Box& b, double x0, double y0, double x1, double y1, const char* what) {
    EXPECT_NEAR(b.x0, x0, 1e-9) << what;
    EXPECT_NEAR(b.y0, y0, 1e-9) << what;
    EXPECT_NEAR(b.x1, x1, 1e-9) << what;
    EXPECT_NEAR(b.y1, y1, 1e-9) << what;
}

// Each case lists what it draws and the union of the boxes expected from it. The points stay
// visible here, so their own boxes count too and must lie inside the expected one.
TEST(XmlExtent, BoxesOfTheBasicObjects) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; a lambda that
        // captured would not convert to it.
        void (*build)(CFModel&);
        double x0, y0, x1, y1;
    };
    const double half = 10 * std::tan(M_PI / 18); // the line box's half-length at distance 10
    const Case cases[] = {
        {"empty model", [](CFModel&) {}, 0, 0, 0, 0},
        {"circle (1, 2) r 3",
         [](CFModel& m) {
             // The radius is the distance from O to R, 4 - 1 = 3, so the box is 1 - 3, 2 - 3, 1 +
             // 3, 2 + 3.
             m.AddPointWithCoordinates(S(L"O"), 1, 2);
             m.AddPointWithCoordinates(S(L"R"), 4, 2);
             m.AddCircle(S(L"c"), S(L"O"), S(L"R"));
         },
         -2, -1, 4, 5},
        {"line through the origin", [](CFModel& m) { m.AddLineWithCoefficients(S(L"l"), 1, 1, 0); }, 0, 0, 0, 0},
        {"line y = 10", [](CFModel& m) { m.AddLineWithCoefficients(S(L"l"), 0, 1, -10); }, -half, 10, half, 10},
        {"segment",
         [](CFModel& m) {
             // Neither end is a lower left corner: the least x comes from B and the least y from
             // A, so the sides must be sorted one by one.
             m.AddPointWithCoordinates(S(L"A"), 3, -1);
             m.AddPointWithCoordinates(S(L"B"), -2, 4);
             m.AddSegment(S(L"A"), S(L"B"));
         },
         -2, -1, 3, 4},
        {"ellipse",
         [](CFModel& m) {
             // P is at distance 5 from both foci, so the half axis a is (5 + 5) / 2 = 5 and b is
             // sqrt(25 - 9) = 4.
             m.AddPointWithCoordinates(S(L"F"), -3, 0);
             m.AddPointWithCoordinates(S(L"G"), 3, 0);
             m.AddPointWithCoordinates(S(L"P"), 0, 4);
             m.AddCentralConic(S(L"e"), S(L"F"), S(L"G"), S(L"P"), ellipse_type);
         },
         -5, -4, 5, 4},
        {"hyperbola adds nothing",
         [](CFModel& m) {
             // The expected box is that of F, G and P alone: x from -3 to 3 and y from 0 to 1.
             m.AddPointWithCoordinates(S(L"F"), -3, 0);
             m.AddPointWithCoordinates(S(L"G"), 3, 0);
             m.AddPointWithCoordinates(S(L"P"), 1, 1);
             m.AddCentralConic(S(L"h"), S(L"F"), S(L"G"), S(L"P"), hyperbola_type);
         },
         -3, 0, 3, 1},
        {"parabola arc ends",
         [](CFModel& m) {
             // With the vertex at the origin and the focus one above it the curve is x * x = 4y.
             // The arc ends level with the focus, where y = 1 gives x = -2 and x = 2.
             m.AddPointWithCoordinates(S(L"F"), 0, 1);
             m.AddPointWithCoordinates(S(L"V"), 0, 0);
             m.AddParabola(S(L"p"), S(L"F"), S(L"V"));
         },
         -2, 0, 2, 1},
    };
    for (const Case& c : cases) {
        // A fresh engine and model for each case let the cases reuse names such as F and P, and
        // keep one case's box out of the next.
        Engine engine;
        CFModel model = MakeModel();
        c.build(model);
        // The order matters to the tests that build by name: first the Add calls, then
        // UpdateNewConstructions, then CreateNameBasedModel, and only then the bounds, which are
        // read against the engine.
        model.UpdateNewConstructions(1, S(L"program"), S(L""));
        model.CreateNameBasedModel(engine.nbi);
        ExpectBox(Extent(model, engine), c.x0, c.y0, c.x1, c.y1, c.what);
    }
}

// The derived points, dimensions, crossings, tritangent circles and traced
// curves add their boxes; the objects they are built on are hidden, so each
// case shows its own box.
TEST(XmlExtent, BoxesOfTheDerivedObjects) {
    // With a point named, the box expected is the point's own, where the engine holds it.
    struct Case {
        const char* what;
        const wchar_t* point;
        Box box;
        // A name that belongs to no construction is passed over when hiding, so the incircle case
        // can list both AC and CA.
        std::vector<const wchar_t*> hidden;
        void (*build)(CFModel&);
    };
    // This only fills the box column of the cases that name a point; its -99 corners are never
    // compared.
    const Box own;
    const Case cases[] = {
        {"distance widened across by a fifth",
         nullptr,
         {0, -0.8, 4, 0.8},
         {L"A", L"B"},
         [](CFModel& m) {
             // The points are already 4 apart, as the constraint asks. The box keeps that length
             // along x and reaches 4 / 5 = 0.8 to each side of it.
             m.AddPointWithCoordinates(S(L"A"), 0, 0);
             m.AddPointWithCoordinates(S(L"B"), 4, 0);
             m.AddDistanceConstraint(S(L"A"), S(L"B"), S(L"4"), S(L""));
         }},
        {"crossing of two lines",
         nullptr,
         {2, 1, 2, 1},
         {L"l", L"m"},
         [](CFModel& m) {
             // The lines are y = 1 and x = 2, already at a right angle, so the box is the single
             // point (2, 1).
             m.AddLineWithCoefficients(S(L"l"), 0, 1, -1);
             m.AddLineWithCoefficients(S(L"m"), 1, 0, -2);
             m.AddAngleBetweenLinesConstraint(S(L"l"), S(L"m"), S(L"pi/2"), S(L""), S(L""));
         }},
        {"incircle",
         nullptr,
         {0, 0, 2, 2},
         {L"A", L"B", L"C", L"AB", L"BC", L"AC", L"CA"},
         [](CFModel& m) {
             // The sides are 3, 4 and 5, so the inscribed radius is (3 + 4 - 5) / 2 = 1 and the
             // centre is (1, 1). That gives the box from 0 to 2 both ways.
             m.AddPointWithCoordinates(S(L"A"), 0, 0);
             m.AddPointWithCoordinates(S(L"B"), 4, 0);
             m.AddPointWithCoordinates(S(L"C"), 0, 3);
             m.AddIncircle(S(L"k"), S(L"I"), S(L"T"), S(L"A"), S(L"B"), S(L"C"));
         }},
        // Its proportion is drawn from the seed.
        {"point on a segment",
         L"P",
         own,
         {L"A", L"B", L"AB"},
         [](CFModel& m) {
             m.AddPointWithCoordinates(S(L"A"), 0, 0);
             m.AddPointWithCoordinates(S(L"B"), 4, 0);
             m.AddPointOnSegment(S(L"P"), S(L"AB"));
         }},
        // The solve may move the lines to it.
        {"intersection",
         L"X",
         own,
         {L"l", L"m"},
         [](CFModel& m) {
             m.AddLineWithCoefficients(S(L"l"), 0, 1, -1);
             m.AddLineWithCoefficients(S(L"m"), 1, 0, -2);
             m.AddIntersection(S(L"X"), S(L"l"), S(L"m"));
         }},
        {"locus sampled in widening windows",
         nullptr,
         {0, 1, 8, 1},
         {L"P"},
         [](CFModel& m) {
             // P has the coordinates (t, 1), so as t runs from 0 to 8 it traces a flat stretch
             // from (0, 1) to (8, 1). P itself is hidden, which leaves the box to the locus.
             m.AddPoint(S(L"P"));
             m.AddCoordinatesConstraint(S(L"P"), S(L"t"), S(L"1"), S(L""));
             m.AddLocus(S(L"L"), S(L"P"), S(L"t"), S(L"0"), S(L"8"));
         }},
    };
    for (const Case& c : cases) {
        Engine engine;
        CFModel model = MakeModel();
        model.SetNameBasedInterface(&engine.nbi);
        c.build(model);
        model.UpdateNewConstructions(1, S(L"program"), S(L""));
        model.CreateNameBasedModel(engine.nbi);
        // The solve has to come before any reading. The extent and the point's coordinates are
        // both taken after it, so they describe the same positions.
        engine.nbi.NumericalResolveConstraints();
        for (const wchar_t* name : c.hidden)
            if (CFConstruction* e = model.ConstructionFor(S(name))) e->Style().visible = false;
        const Box b = Extent(model, engine);
        if (c.point) {
            const s_point p = GetPointCoordinates(engine.nbi, S(c.point));
            // An unknown name reads as x = 0, and an empty extent is all zeros too, so a missing
            // point would match an empty box. A nonzero x rules that out.
            EXPECT_NE(p.x.AsDouble(), 0.0) << c.what;
            ExpectBox(b, p.x.AsDouble(), p.y.AsDouble(), p.x.AsDouble(), p.y.AsDouble(), c.what);
        } else {
            ExpectBox(b, c.box.x0, c.box.y0, c.box.x1, c.box.y1, c.what);
        }
    }
}

TEST(XmlExtent, HiddenElementsAndDegenerateLinesAddNothing) {
    Engine engine;
    CFModel model = MakeModel();
    model.AddPointWithCoordinates(S(L"A"), 1, 1);
    // B lies far from A so that the extent would visibly grow to 50 if hiding it had no effect.
    model.AddPointWithCoordinates(S(L"B"), 50, 50);
    model.AddLineWithCoefficients(S(L"l"), 0, 0, 5); // no normal: no box, not a NaN extent
    model.UpdateNewConstructions(1, S(L"program"), S(L""));
    model.CreateNameBasedModel(engine.nbi);
    model.ConstructionFor(S(L"B"))->Style().visible = false;
    // These may stay unset: haveBounds is expected to refuse the line, and nothing reads them
    // afterwards.
    double x0, y0, x1, y1;
    EXPECT_FALSE(model.ConstructionFor(S(L"l"))->haveBounds(engine.nbi, x0, y0, x1, y1));
    ExpectBox(Extent(model, engine), 1, 1, 1, 1, "hidden point and zero normal");
}

// The flag m_view_box_set decides between the stored view box and the computed extent, for the
// still bounds and the animation bounds alike. The point at (7, 7) lies outside both view boxes,
// so the result tells which source was used.
TEST(XmlExtent, ViewBoxAndCentre) {
    Engine engine;
    CFModel model = MakeModel();
    model.AddPointWithCoordinates(S(L"A"), 7, 7);
    model.UpdateNewConstructions(1, S(L"program"), S(L""));
    model.CreateNameBasedModel(engine.nbi);
    model.m_view_box_set = true;
    const double view[4] = {4, 2, 0, 0}; // given corners are not sorted
    std::copy(view, view + 4, model.m_view_box);
    ExpectBox(Extent(model, engine), 4, 2, 0, 0, "view box as given");
    Box animated;
    model.GetAnimationBounds(engine.nbi, animated.x0, animated.y0, animated.x1, animated.y1);
    ExpectBox(animated, 4, 2, 0, 0, "animation extent with a view box");
    // With the flag off and no animation set up, the animation bounds fall back to the extent of
    // the one point.
    model.m_view_box_set = false;
    model.GetAnimationBounds(engine.nbi, animated.x0, animated.y0, animated.x1, animated.y1);
    ExpectBox(animated, 7, 7, 7, 7, "no animation: the extent");
    model.m_view_box_set = true;

    // For a box 4 wide and 2 high the centre is (2, 1), and half is 2, taken from the longer side;
    // the shorter one would give 1.
    const double centred[4] = {0, 0, 4, 2};
    std::copy(centred, centred + 4, model.m_view_box);
    SCReal half;
    const s_point centre = model.ModelCenter(engine.nbi, half);
    EXPECT_DOUBLE_EQ(centre.x.AsDouble(), 2);
    EXPECT_DOUBLE_EQ(centre.y.AsDouble(), 1);
    EXPECT_DOUBLE_EQ(half.AsDouble(), 2);
    // This stores its result in the model: for the same box the scale becomes 4, twice the half
    // size, and the separation 0.4, a tenth of the scale.
    model.SetModelCenterRadius(engine.nbi);
    EXPECT_DOUBLE_EQ(model.m_scale, 4);
    EXPECT_DOUBLE_EQ(model.m_preferred_separation, 0.4);
}

// Two points held at distance t, animated over t from 1 to 2 in four frames:
// the frames sample 1, 1.25, 1.5 and 1.75, and t stays at the last.
TEST(XmlExtent, AnimationExtentSamplesTheFrames) {
    Engine engine;
    SymScalar t(S(L"t"), SCReal(3), false);
    SCGObject handle;
    // The variable is registered under the name t before the constraint uses it; the animation
    // later refers to it by that name alone.
    engine.engine.GetVariableEngine().AddExpression(t, handle, false);
    // The points go straight into the engine, which returns their names. The model gets
    // constructions under those names further down, so this test needs neither
    // UpdateNewConstructions nor CreateNameBasedModel.
    const CEString a = engine.nbi.AddPoint(0, 0), b = engine.nbi.AddPoint(3, 0);
    ASSERT_TRUE(engine.engine.AddDistance(engine.engine.LookupObject(a), engine.engine.LookupObject(b), t).get());
    engine.engine.OnChanged();
    engine.engine.ResolveConstraints(false);
    // The lambda reads the engine anew on each call, so it gives the distance before the animation
    // and again after it.
    auto apart = [&] {
        return (GetPointCoordinates(engine.nbi, b) - GetPointCoordinates(engine.nbi, a)).length().AsDouble();
    };
    // The constraint must already hold at t = 3; otherwise the 1.75 found later would not show
    // that the frames moved the points.
    ASSERT_NEAR(apart(), 3, 1e-9);
    CFModel model = MakeModel();
    model.AddConstruction(new CFConstructPoint(a, 0, 0, true, false));
    model.AddConstruction(new CFConstructPoint(b, 3, 0, true, false));
    model.m_animation.variable = S(L"t");
    model.m_animation.start = 1;
    model.m_animation.end = 2;
    // The step is (2 - 1) / 4 = 0.25, so the end value 2 is not itself a frame.
    model.m_animation.frameCount = 4;
    Box still, animated;
    // The still box has to be taken first, at distance 3, because GetAnimationBounds leaves the
    // points where the last frame put them.
    model.GetBounds(engine.nbi, still.x0, still.y0, still.x1, still.y1);
    model.GetAnimationBounds(engine.nbi, animated.x0, animated.y0, animated.x1, animated.y1);
    EXPECT_NEAR(apart(), 1.75, 1e-6);
    // Only containment is asked for. How the solver shares the movement between the two points is
    // not assumed, so no exact corner can be named.
    EXPECT_LE(animated.x0, still.x0);
    EXPECT_GE(animated.x1, still.x1);
    EXPECT_LE(animated.y0, still.y0);
    EXPECT_GE(animated.y1, still.y1);
}

TEST(XmlExtent, NearestPointOnALineOrSegment) {
    Engine engine;
    CFModel model = MakeModel();
    model.AddPointWithCoordinates(S(L"A"), 0, 0);
    model.AddPointWithCoordinates(S(L"B"), 2, 0);
    model.AddSegment(S(L"A"), S(L"B"));
    model.AddLineWithCoefficients(S(L"l"), 1, 0, -1);
    model.UpdateNewConstructions(1, S(L"program"), S(L""));
    model.CreateNameBasedModel(engine.nbi);
    // The offset starts at 9 in both directions, so an untouched offset cannot be mistaken for one
    // set to zero.
    s_vector offset(SCReal(9), SCReal(9));
    // The foot is taken on the whole line and not cut off at the segment's ends: (3, 1) drops to
    // (3, 0), beyond B. The offset then leads from the foot back to the nearer end, (3, 0) + (-1,
    // 0) = (2, 0).
    s_point foot = GetNearestPointOnLine(engine.nbi, S(L"AB"), P(3, 1), &offset);
    EXPECT_NEAR(foot.x.AsDouble(), 3, 1e-12);
    EXPECT_NEAR(foot.y.AsDouble(), 0, 1e-12);
    EXPECT_NEAR(offset.x.AsDouble(), -1, 1e-12);
    EXPECT_NEAR(offset.y.AsDouble(), 0, 1e-12);
    // The foot (1, 0) lies between the ends, so the offset left over from the call before is reset
    // to zero.
    foot = GetNearestPointOnLine(engine.nbi, S(L"AB"), P(1, 5), &offset);
    EXPECT_NEAR(offset.x.AsDouble(), 0, 1e-12);
    // A line leaves the offset alone; a point is no line.
    foot = GetNearestPointOnLine(engine.nbi, S(L"l"), P(5, 5), &offset);
    EXPECT_NEAR(foot.x.AsDouble(), 1, 1e-12);
    EXPECT_NEAR(foot.y.AsDouble(), 5, 1e-12);
    // The offset argument may be null. A names a point, so the answer is x = 0 and not the 5 that
    // was passed in.
    foot = GetNearestPointOnLine(engine.nbi, S(L"A"), P(5, 5), nullptr);
    EXPECT_EQ(foot.x.AsDouble(), 0);
    const s_point b = GetPointCoordinates(engine.nbi, S(L"B"));
    EXPECT_EQ(b.x.AsDouble(), 2);
    // An unknown name is no error here: it reads as x = 0, so a caller cannot tell it from a point
    // on the y axis by that value.
    EXPECT_EQ(GetPointCoordinates(engine.nbi, S(L"nothing")).x.AsDouble(), 0);
}

TEST(XmlExtent, DimensionAndCrossingBoxes) {
    Engine engine;
    CFModel model = MakeModel();
    model.AddPointWithCoordinates(S(L"A"), 0, 0);
    model.AddPointWithCoordinates(S(L"B"), 10, 0);
    // C coincides with A on purpose, for the pair of points that has no direction between them.
    model.AddPointWithCoordinates(S(L"C"), 0, 0);
    model.AddPointWithCoordinates(S(L"D"), 3, 4);
    model.AddSegment(S(L"A"), S(L"B"));
    model.AddLineWithCoefficients(S(L"l"), 1, 0, -1);
    model.AddLineWithCoefficients(S(L"m"), 0, 1, -2);
    // This is 2y + 7 = 0, or y = -3.5, parallel to m at y = 2 but with a normal of another length.
    model.AddLineWithCoefficients(S(L"n"), 0, 2, 7);
    model.UpdateNewConstructions(1, S(L"program"), S(L""));
    model.CreateNameBasedModel(engine.nbi);
    GeometryEngine& e = engine.engine;
    struct Kinds {
        const wchar_t *first, *second;
        // The code depends on the order of the pair: 1 for two points, 2 for point and line, 3 for
        // point and segment, 4 for line and point, 5 for segment and point. Two lines, or a name
        // that finds nothing, give 0.
        std::int32_t kind;
    };
    for (const Kinds& k : {Kinds{L"A", L"B", 1}, Kinds{L"A", L"l", 2}, Kinds{L"D", L"AB", 3}, Kinds{L"l", L"D", 4},
                           Kinds{L"AB", L"D", 5}, Kinds{L"l", L"m", 0}, Kinds{L"A", L"nothing", 0}})
        EXPECT_EQ(getDistanceObjectTypes(engine.nbi, e.LookupObject(S(k.first)), e.LookupObject(S(k.second))), k.kind)
            << toUTF8(k.first) << " " << toUTF8(k.second);

    Box b;
    // The points are 10 apart, so the box reaches 10 / 5 = 2 to each side of the line between
    // them.
    ASSERT_TRUE(DistanceBounds(engine.nbi, S(L"A"), S(L"B"), b.x0, b.y0, b.x1, b.y1));
    ExpectBox(b, 0, -2, 10, 2, "two points");
    // D at (3, 4) drops to (3, 0) on AB. The distance is 4, so the box is 4 high and reaches 0.8
    // to each side of x = 3.
    ASSERT_TRUE(DistanceBounds(engine.nbi, S(L"AB"), S(L"D"), b.x0, b.y0, b.x1, b.y1));
    ExpectBox(b, 3 - 0.8, 0, 3 + 0.8, 4, "segment and point");
    // A length of zero has no direction to widen across, so there is no box; the corners in b are
    // not read after a refusal.
    EXPECT_FALSE(DistanceBounds(engine.nbi, S(L"A"), S(L"C"), b.x0, b.y0, b.x1, b.y1)) << "coincident points";
    EXPECT_FALSE(DistanceBounds(engine.nbi, S(L"l"), S(L"m"), b.x0, b.y0, b.x1, b.y1)) << "two lines";

    ASSERT_TRUE(LinesCrossingBounds(engine.nbi, S(L"l"), S(L"m"), b.x0, b.y0, b.x1, b.y1));
    ExpectBox(b, 1, 2, 1, 2, "crossing");
    // Parallel lines still give a box. The expected point (0, 2) lies on m, the first argument,
    // and not on n at y = -3.5, so the order of the names matters.
    ASSERT_TRUE(LinesCrossingBounds(engine.nbi, S(L"m"), S(L"n"), b.x0, b.y0, b.x1, b.y1));
    ExpectBox(b, 0, 2, 0, 2, "parallels: the origin onto the first");
    // Both names have to be lines: a point or an unknown name is refused.
    EXPECT_FALSE(LinesCrossingBounds(engine.nbi, S(L"l"), S(L"A"), b.x0, b.y0, b.x1, b.y1));
    EXPECT_FALSE(LinesCrossingBounds(engine.nbi, S(L"l"), S(L"nothing"), b.x0, b.y0, b.x1, b.y1));

    GetCircleBounds(engine.nbi, S(L"nothing"), P(1, 1), b.x0, b.y0, b.x1, b.y1);
    ExpectBox(b, 0, 0, 2, 2, "unregistered circle: radius 1");

    // Open graph domains take the extent widened by 5% each side; given ones stay.
    double start = 0, end = 1;
    // The window is 20 wide and 5% of that is 1, so the domain becomes -11 to 11.
    FunctionDomainToViewport(S(L"0"), false, start, end, -10, 10);
    EXPECT_DOUBLE_EQ(start, -11);
    EXPECT_DOUBLE_EQ(end, 11);
    // Neither this call nor the next may touch the domain. Had one of them widened it to the
    // window 0 to 1, start would be -0.05 and no longer -11.
    FunctionDomainToViewport(S(L"0"), true, start, end, 0, 1);
    FunctionDomainToViewport(S(L"2"), false, start, end, 0, 1);
    EXPECT_DOUBLE_EQ(start, -11);
    // A name that is no curve is not found in any window.
    EXPECT_FALSE(TransformedCurveBounds(engine.nbi, S(L"l"), 0, 1, 0, 1, b.x0, b.y0, b.x1, b.y1));
    // Names are case sensitive: the model has a point C but nothing called c.
    EXPECT_FALSE(CFModel::curveBounds(engine.nbi, S(L"c"), 0, 0, 0, 0, 0, 1, b.x0, b.y0, b.x1, b.y1));
}

TEST(XmlExtent, BisectorOnOneOfItsLinesEnds) {
    Engine engine;
    CFModel model = MakeModel();
    model.AddLineWithCoefficients(S(L"l"), 0, 1, 0);
    model.AddLineWithCoefficients(S(L"m"), 1, 0, 0);
    // The lines l and m are the x and y axes, and d is y = x, which halves two of the four angles
    // at the origin.
    model.AddLineWithCoefficients(S(L"d"), 1, -1, 0);
    model.UpdateNewConstructions(1, S(L"program"), S(L""));
    model.CreateNameBasedModel(engine.nbi);
    // The bisector coincides with both lines: every step stays on them.
    const std::int32_t q = GetQuadrantOfBisector(engine.nbi, S(L"l"), S(L"l"), S(L"l"));
    // No quadrant is the right one when all three lines are the same. What counts is that the
    // search ends and still returns a code from 0 to 3.
    EXPECT_GE(q, 0);
    EXPECT_LE(q, 3);
    // A bisector through the lines' crossing steps off it and names its angle.
    const std::int32_t diagonal = GetQuadrantOfBisector(engine.nbi, S(L"l"), S(L"m"), S(L"d"));
    // Since d runs through two of the four angles, either of two codes is accepted.
    EXPECT_TRUE(diagonal == 0 || diagonal == 3) << diagonal;
    // An unknown line also gives 0, which is a valid quadrant too, so the result alone does not
    // show that the lines were found.
    EXPECT_EQ(GetQuadrantOfBisector(engine.nbi, S(L"l"), S(L"nothing"), S(L"d")), 0);
}

TEST(XmlExtent, ConicHelpers) {
    // The half axes are (5 + 5) / 2 = 5 and sqrt(25 - 9) = 4, and the major vertex lies on the
    // side of the second focus.
    EllipseParams e = ellipseFromFociAndPoint(P(-3, 0), P(3, 0), P(0, 4));
    EXPECT_NEAR(e.semiMajor.AsDouble(), 5, 1e-12);
    EXPECT_NEAR(e.semiMinor.AsDouble(), 4, 1e-12);
    EXPECT_NEAR(e.rotationDegrees.AsDouble(), 0, 1e-12);
    EXPECT_NEAR(e.majorVertex.x.AsDouble(), 5, 1e-12);
    // The angle follows the direction from the first focus to the second, so swapping the foci
    // turns it by 180 degrees. The downward direction reads as 270, not -90.
    EXPECT_NEAR(ellipseFromFociAndPoint(P(0, 0), P(0, 2), P(1, 1)).rotationDegrees.AsDouble(), 90, 1e-9);
    EXPECT_NEAR(ellipseFromFociAndPoint(P(0, 2), P(0, 0), P(1, 1)).rotationDegrees.AsDouble(), 270, 1e-9);
    e = ellipseFromFociAndPoint(P(1, 1), P(1, 1), P(4, 5)); // coincident foci: the circle
    EXPECT_NEAR(e.semiMinor.AsDouble(), 5, 1e-12);
    EXPECT_NEAR(e.rotationDegrees.AsDouble(), 0, 1e-12);
    // Here a and c are both about 5e7, so a * a - c * c subtracts two nearly equal numbers near
    // 2.5e15, and rounding can push the result below zero before the root is taken.
    e = ellipseFromFociAndPoint(P(0, 0), P(1e8, 1e-7), P(5e7, 5e-8)); // on the focal segment: b is 0, not NaN
    EXPECT_TRUE(std::isfinite(e.semiMinor.AsDouble()));

    // The vertex is at a = 3 and the foci at c = 5, so b = 4 and the points are (3 cosh t, 4 sinh
    // t). Fifty steps from t = -4 to 4 give 51 points, with t = 0 at index 25.
    const std::vector<s_point> h = hyperbolaPoints(P(-5, 0), P(5, 0), P(3, 0), 50, SCReal(4), 1);
    ASSERT_EQ(h.size(), 51u);
    EXPECT_NEAR(h.front().x.AsDouble(), 3 * std::cosh(4.0), 1e-9);
    EXPECT_NEAR(h.back().x.AsDouble(), 3 * std::cosh(4.0), 1e-9);
    EXPECT_NEAR(h.front().y.AsDouble(), -4 * std::sinh(4.0), 1e-9);
    EXPECT_NEAR(h[25].x.AsDouble(), 3, 1e-12);
    for (const s_point& p : h) { // on the branch about the second focus
        // Distance to the first focus minus distance to the second is 2a = 6 on this branch and -6
        // on the other, so the sign matters as well.
        const double d =
            std::hypot(p.x.AsDouble() + 5, p.y.AsDouble()) - std::hypot(p.x.AsDouble() - 5, p.y.AsDouble());
        EXPECT_NEAR(d, 6, 1e-6);
    }
    // A negative step count gives no points at all.
    EXPECT_TRUE(hyperbolaPoints(P(-5, 0), P(5, 0), P(3, 0), -1, SCReal(4), 1).empty());

    // The curve is x * x = 4y, with its ends at (-6, 9) and (6, 9). The middle point is not on the
    // curve: the tangent at (6, 9) has slope 3 and meets the axis at 9 - 3 * 6 = -9, which makes
    // the three points the control points of a quadratic Bezier arc.
    const std::vector<s_point> arc = parabolaControlPoints(P(0, 1), P(0, 0), SCReal(3));
    ASSERT_EQ(arc.size(), 3u);
    const double expected[3][2] = {{-6, 9}, {0, -9}, {6, 9}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(arc[i].x.AsDouble(), expected[i][0], 1e-12) << i;
        EXPECT_NEAR(arc[i].y.AsDouble(), expected[i][1], 1e-12) << i;
    }
}

// The ellipse box against an independent reading in python3: axes and
// rotation derived there from the foci, the box from the parametric form.
TEST(XmlExtent, EllipseBoxAgreesWithPython) {
    if (access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "python3 not installed";
    // The fixed seed gives the same 200 ellipses on each run, so a failure can be repeated.
    std::mt19937 random(2024);
    std::uniform_real_distribution<double> coordinate(-20, 20);
    std::ostringstream input, boxes;
    // Seventeen significant digits let Python read back exactly the double that was written.
    input.precision(17);
    boxes.precision(17);
    for (int i = 0; i < 200; ++i) {
        // A braced list is evaluated from left to right, so the draws reach the coordinates in a
        // fixed order; as function arguments their order would be open.
        const double v[6] = {coordinate(random), coordinate(random), coordinate(random),
                             coordinate(random), coordinate(random), coordinate(random)};
        double x0, y0, x1, y1;
        ellipseBox(ellipseFromFociAndPoint(P(v[0], v[1]), P(v[2], v[3]), P(v[4], v[5])), x0, y0, x1, y1);
        // Each line holds ten numbers, the six coordinates and then the box, in the order in which
        // the script unpacks them.
        input << v[0] << ' ' << v[1] << ' ' << v[2] << ' ' << v[3] << ' ' << v[4] << ' ' << v[5] << ' ' << x0 << ' '
              << y0 << ' ' << x1 << ' ' << y1 << '\n';
    }
    // The script prints a single number, the worst difference over all the boxes, measured
    // relative to the expected side or to 1 if that side is smaller. The raw string ends at the
    // first closing parenthesis followed by a double quote, so the script must not contain that
    // pair.
    const char* script = R"(
import math, sys
worst = 0.0
for line in sys.stdin:
    f1x, f1y, f2x, f2y, px, py, x0, y0, x1, y1 = map(float, line.split())
    cx, cy = (f1x + f2x) / 2, (f1y + f2y) / 2
    a = (math.hypot(px - f1x, py - f1y) + math.hypot(px - f2x, py - f2y)) / 2
    c = math.hypot(f2x - f1x, f2y - f1y) / 2
    b = math.sqrt(max(a * a - c * c, 0.0))
    th = math.atan2(f2y - f1y, f2x - f1x)
    # x(t) = cx + a cos(th) cos(t) - b sin(th) sin(t): extremes where tan t = -b tan(th) / a
    tx = math.atan2(-b * math.sin(th), a * math.cos(th))
    ty = math.atan2(b * math.cos(th), a * math.sin(th))
    w = abs(a * math.cos(th) * math.cos(tx) - b * math.sin(th) * math.sin(tx))
    h = abs(a * math.sin(th) * math.cos(ty) + b * math.cos(th) * math.sin(ty))
    for got, want in ((x0, cx - w), (x1, cx + w), (y0, cy - h), (y1, cy + h)):
        worst = max(worst, abs(got - want) / max(1.0, abs(want)))
print(worst)
)";
    const ProcessResult run = RunProcess("/usr/bin/python3", {"-c", script}, input.str());
    // The exit status is checked before the output is read, because std::stod throws on text that
    // holds no number.
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_LT(std::stod(run.out), 1e-9) << run.out;
}

} // namespace

/*
 * Builds small figures through the geometry commands and checks the elements, messages and solved
 * coordinates that come out. A test adds commands to a Figure, and End() closes them as one
 * numbered line, to which reported errors belong. Insert() then carries the model's elements into
 * the engine, Solve() runs the numeric solver, and positions are read back by name. Checks on
 * names, types and messages need no solve, while checks on starting positions have to stand
 * between Insert() and Solve().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Downcast.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "engine/Graph.h"
#include "geometry/conengn.h"
#include "geometry/coregeom.h"
#include "geometry/edge.h"
#include "geometry/vertex.h"
#include "model/CFConstructionDerived.h"
#include "model/CFModel.h"
#include "numeric/random_number_generator.h"

namespace {

CEString S(const wchar_t* text) { return CEString(text); }
std::vector<CEString> Names(std::initializer_list<const wchar_t*> names) {
    std::vector<CEString> out;
    for (const wchar_t* n : names) out.emplace_back(n);
    return out;
}

double X(const s_point& p) { return p.x.AsDouble(); }
double Y(const s_point& p) { return p.y.AsDouble(); }

// A model over its own engine; lines are numbered as they are ended.
struct Figure {
    // The declaration order matters: nbi takes the address of engine, and the constructor hands
    // &nbi to the model. Members are destroyed in reverse, so the model goes first and the engine
    // last.
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi{&engine};
    CFModel model{10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180};
    int line = 0;

    Figure() { model.SetNameBasedInterface(&nbi); }
    // The counter goes up before the call, so line holds the number of the line just ended, which
    // Count() relies on. Several Add calls before one End() share that number.
    void End(const wchar_t* text = L"") { model.UpdateNewConstructions(++line, S(text), S(L"")); }
    void Fixed(const wchar_t* name, double x, double y) {
        model.AddPointWithCoordinates(S(name), x, y);
        End();
    }
    void Insert() { model.CreateNameBasedModel(nbi); }
    int Solve() { return nbi.NumericalResolveConstraints(); }
    SCGObject Object(const wchar_t* name) { return engine.LookupObject(S(name)); }
    // A missing object fails the expectation but yields a default point, so the test runs on to
    // its other checks instead of dereferencing null.
    s_point P(const wchar_t* name) {
        SCGObject o = Object(name);
        EXPECT_TRUE(o.get()) << toUTF8(S(name));
        return o.get() ? o->as_point() : s_point();
    }
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        for (const auto& e : model.GetErrors()) out.push_back(toUTF8(e->error->Message()));
        return out;
    }
    // How often the message was reported for the line ended last.
    int Count(const std::string& message) {
        // Errors of earlier lines with the same text are left out, so a loop that provokes one
        // message on successive lines still expects 1 each time.
        int n = 0;
        for (const auto& e : model.GetErrors()) n += e->line == line && toUTF8(e->error->Message()) == message;
        return n;
    }
    // Counts by dynamic_cast, so elements of classes derived from T count as well.
    template <class T>
    int Elements() {
        int n = 0;
        for (CFConstruction* e : model.GetConstructions()) n += dynamic_cast<T*>(e) ? 1 : 0;
        return n;
    }
    // next() is not told the current node, so the position of the walk lives in the list itself.
    // GetLocationConstraints() has to give that same list at each step.
    int LocationConstraints() {
        int n = 0;
        for (auto* c = model.GetLocationConstraints().head(); c; c = model.GetLocationConstraints().next()) ++n;
        return n;
    }
};

// The tolerance applies to x and y separately and not to the distance between the points.
void ExpectNear(const s_point& p, double x, double y, double tolerance, const char* what) {
    EXPECT_NEAR(X(p), x, tolerance) << what;
    EXPECT_NEAR(Y(p), y, tolerance) << what;
}

TEST(DerivedConstruction, PolygonsMakeSidesAndOneSimplePolygonConstraint) {
    Figure f;
    f.model.AddPolygon(Names({L"A", L"B", L"C"}));
    f.End(L"polygon A B C");
    // The closing side from C back to A is looked up as AC, with the smaller name first.
    for (const wchar_t* side : {L"AB", L"BC", L"AC"}) EXPECT_EQ(f.model.GeneratesType(S(side)), 12) << toUTF8(S(side));
    EXPECT_EQ(f.Elements<CFConstructPolygon>(), 1);
    EXPECT_EQ(f.LocationConstraints(), 0); // a triangle is always simple

    f.model.AddPolygon(Names({L"P", L"Q", L"R", L"T"}));
    f.End(L"polygon P Q R T");
    f.model.AddPolygon(Names({L"Q", L"R", L"T", L"P"}));
    f.End(L"polygon Q R T P");
    // One triangle and two quadrilaterals make three elements. The second quadrilateral is the
    // first one read from another vertex, so both share a single constraint, and T P Q R below is
    // one more rotation that has to match it.
    EXPECT_EQ(f.Elements<CFConstructPolygon>(), 3);
    EXPECT_EQ(f.LocationConstraints(), 1);
    EXPECT_TRUE(f.model.GetLocationConstraints().head()->isSamePolygon(Names({L"T", L"P", L"Q", L"R"})));
    EXPECT_TRUE(f.Messages().empty());

    // No vertex at all: nothing is read or added, the shortage is reported.
    const std::size_t before = f.model.GetConstructions().Count();
    // Both empty commands belong to the same line, and the shortage is expected once for that
    // line, not once per command.
    f.model.AddPolygon({});
    f.model.AddCyclicPolygon(S(L"k"), S(L"O"), {}, false);
    f.End(L"polygon");
    EXPECT_EQ(f.model.GetConstructions().Count(), before);
    EXPECT_EQ(f.Count(" Expected 3 arguments, got 0 ."), 1);

    // A vertex repeated twice is reported once, and the line keeps nothing.
    f.model.AddPolygon(Names({L"E", L"F", L"E", L"G", L"E", L"H"}));
    f.End(L"polygon E F E G E H");
    EXPECT_EQ(f.Count("Duplicate name E in polygon."), 1);
    EXPECT_FALSE(f.model.HaveObject(S(L"E")));
}

TEST(DerivedConstruction, CyclicPolygonPutsTheOtherVerticesOnTheCircle) {
    Figure f;
    f.Fixed(L"A", 3, 4);
    f.model.AddPointWithCoordinates(S(L"O"), 0, 0);
    f.End();
    // A is already fixed at (3, 4) and O at the origin, so the radius is sqrt(9 + 16) = 5. B and C
    // have no coordinates of their own, and the solve has to bring them to that distance from O.
    // With false as the last argument no polygon element is made.
    f.model.AddCyclicPolygon(S(L"k"), S(L"O"), Names({L"A", L"B", L"C"}), false);
    f.End(L"circumcircle k O A B C");
    EXPECT_EQ(f.Elements<CFConstructPolygon>(), 0);
    EXPECT_EQ(f.model.GeneratesType(S(L"k")), 6);
    EXPECT_EQ(f.model.GetOutputs().back(), S(L"k"));
    f.Insert();
    EXPECT_EQ(f.Solve(), 0);
    EXPECT_TRUE(f.Messages().empty());
    for (const wchar_t* v : {L"B", L"C"}) EXPECT_NEAR(distance(f.P(v), f.P(L"O")).AsDouble(), 5.0, 1e-9);
}

TEST(DerivedConstruction, FunctionDomainsVariableRangesAndTheViewBox) {
    Figure f;
    // low and high are the bounds as typed, lo and hi the numbers the element must hold
    // afterwards. The typed pair 5 and 1, for example, has to end up as 1.0 and 5.0.
    struct Case {
        geometry_type type;
        const wchar_t *name, *expression, *low, *high;
        double lo, hi;
        geometry_type generated;
    } const cases[] = {
        {20, L"r", L"1+cos(theta)", L"2", L"2", 0.0, 2 * M_PI, 20}, // equal polar bounds: a full turn
        {19, L"g", L"x^2", L"5", L"1", 1.0, 5.0, 19},               // reversed bounds are exchanged
        {19, L"h", L"x", L"3", L"3", 3.0, 3.0, 19},                 // equal bounds of a graph stay
        {26, L"p", L"(cos(t),sin(t))", L"0", L"1", 0.0, 1.0, 26},
    };
    for (const Case& c : cases) {
        bool given = true;
        f.model.AddFunction(c.type, S(c.name), S(c.expression), given, S(c.low), S(c.high));
        f.End();
        auto* e = As<CFConstructFunction>(f.model.ConstructionFor(S(c.name)));
        ASSERT_TRUE(e) << toUTF8(S(c.name));
        // The bounds are compared exactly, without a tolerance, so the full turn has to be the
        // very double 2 * M_PI.
        EXPECT_EQ(e->m_low, c.lo) << toUTF8(S(c.name));
        EXPECT_EQ(e->m_high, c.hi) << toUTF8(S(c.name));
        EXPECT_EQ(f.model.GeneratesType(S(c.name)), c.generated);
    }
    EXPECT_TRUE(f.Messages().empty());

    // Equal bounds count as no range given, and one is made from the value: 3 gives 0 to 6, -2
    // gives -4 to 0, and 0, which would leave an empty range, gives -1 to 1. Different bounds are
    // kept as typed and set m_range_given.
    struct Range {
        const wchar_t *name, *value, *low, *high;
        double lo, hi;
        bool given;
    } const ranges[] = {
        {L"a", L"3", L"0", L"0", 0.0, 6.0, false},
        {L"b", L"0", L"1", L"1", -1.0, 1.0, false},
        {L"c", L"-2", L"0", L"0", -4.0, 0.0, false},
        {L"d", L"1", L"-5", L"5", -5.0, 5.0, true},
    };
    for (const Range& r : ranges) {
        f.model.AddVariableValue(S(r.name), S(r.value), S(r.low), S(r.high));
        f.End();
        auto* e = As<CFConstructVariableValue>(f.model.ConstructionFor(S(r.name)));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->m_low, r.lo) << toUTF8(S(r.name));
        EXPECT_EQ(e->m_high, r.hi) << toUTF8(S(r.name));
        EXPECT_EQ(e->m_range_given, r.given) << toUTF8(S(r.name));
        EXPECT_EQ(f.model.GeneratesType(S(r.name)), 85);
    }

    // A side beyond the doubles is a parse error; one that reads as infinite, NaN or too
    // large to build with is unusable. Either leaves the box unset.
    for (const wchar_t* bad : {L"1e999", L"nan", L"inf", L"1e308"}) {
        // The refused boxes come before the good one, because a flag that is still false is what
        // shows the refusal. The message tells the two cases apart: 1e999 does not parse, while
        // 1e308 is a finite double and is still refused as unusable.
        f.model.AddViewBox(S(L"0"), S(L"0"), S(bad), S(L"5"));
        f.End();
        EXPECT_FALSE(f.model.m_view_box_set) << toUTF8(S(bad));
        const CEString message =
            std::wstring(bad) == L"1e999" ? ParseError(1, S(bad)).Message() : UnusableValueError(S(bad)).Message();
        EXPECT_EQ(f.Count(toUTF8(message)), 1) << toUTF8(S(bad));
    }
    f.model.AddViewBox(S(L"-1"), S(L"-2"), S(L"3"), S(L"4"));
    f.End();
    EXPECT_TRUE(f.model.m_view_box_set);
    // The four numbers are kept in the order of the arguments.
    EXPECT_EQ(std::vector<double>(f.model.m_view_box, f.model.m_view_box + 4), (std::vector<double>{-1, -2, 3, 4}));
}

TEST(DerivedConstruction, MedianAltitudeProjectionAndBisectors) {
    Figure f;
    // BC lies on the x axis, so the expected results can be read off: the midpoint of BC is (3,
    // 0), the perpendicular from A meets BC at (1, 0), and the perpendicular bisector is x = 3.
    f.Fixed(L"A", 1, 5);
    f.Fixed(L"B", 0, 0);
    f.Fixed(L"C", 6, 0);
    f.model.AddMedian(S(L"M"), S(L"A"), S(L"B"), S(L"C"));
    f.End(L"median M A B C");
    f.model.AddAltitude(S(L"H"), S(L"A"), S(L"B"), S(L"C"));
    f.End(L"altitude H A B C");
    f.model.AddProjection(S(L"F"), S(L"A"), S(L"BC"));
    f.End(L"project F A BC");
    f.model.AddAngleBisector(S(L"b"), S(L"A"), S(L"B"), S(L"C"), false);
    f.End(L"anglebisector b A B C");
    f.model.AddPerpendicularBisector(S(L"m"), S(L"BC"));
    f.End(L"perpendicularbisector m BC");
    EXPECT_EQ(f.model.GeneratesType(S(L"AM")), 12); // the median is the segment from the vertex
    EXPECT_EQ(f.model.GeneratesType(S(L"AH")), 12); // the altitude segment, smaller name first
    EXPECT_EQ(f.model.GeneratesType(S(L"F_l")), 8); // the projection's auxiliary line
    EXPECT_FALSE(f.model.ConstructionFor(S(L"F_l"))->Style().visible);
    // The helper elements exist in the model and have types, but they must not be listed among the
    // outputs.
    for (const wchar_t* hidden : {L"AH", L"F_l"}) {
        for (const CEString& out : f.model.GetOutputs()) EXPECT_NE(out, S(hidden));
    }
    f.Insert();
    // This has to be read before Solve(), which moves H from its start at (3, 0) to the true foot
    // at (1, 0).
    ExpectNear(f.P(L"H"), 3, 0, 1e-12, "the foot starts at the middle of the side");
    EXPECT_EQ(f.Solve(), 0);
    EXPECT_TRUE(f.Messages().empty());
    ExpectNear(f.P(L"M"), 3, 0, 1e-9, "midpoint");
    ExpectNear(f.P(L"H"), 1, 0, 1e-9, "altitude foot");
    ExpectNear(f.P(L"F"), 1, 0, 1e-9, "projection");
    const s_line bisector = f.Object(L"b")->as_line(), perpendicular = f.Object(L"m")->as_line();
    // The bisector at B makes equal angles with BA and BC: its direction is half of theirs.
    const double half = std::atan2(5.0, 1.0) / 2;
    // A line contains a direction when its normal is at right angles to it, so the dot product
    // must vanish. BC points along angle 0 and BA along atan2(5, 1), which puts the bisector at
    // half of that. Direction alone would also fit a parallel line, hence the check below that it
    // passes through B.
    EXPECT_NEAR(
        std::fabs(bisector.normal.x.AsDouble() * std::cos(half) + bisector.normal.y.AsDouble() * std::sin(half)), 0.0,
        1e-9);
    EXPECT_NEAR(distance(f.P(L"B"), bisector).AsDouble(), 0.0, 1e-9);
    EXPECT_NEAR(distance(f.P(L"M"), perpendicular).AsDouble(), 0.0, 1e-9);
    // A normal without a y part means a vertical line. Together with the distance to M this fixes
    // the line completely.
    EXPECT_NEAR(std::fabs(perpendicular.normal.y.AsDouble()), 0.0, 1e-9);
}

TEST(DerivedConstruction, AngleNamesAndObjectKindsAreChecked) {
    Figure f;
    // The middle name is the vertex of the angle, and the rows repeat it with either end or repeat
    // the two ends. Since a refused line leaves nothing behind, the same name l can be used for
    // each row.
    struct Bisector {
        const wchar_t *a, *b, *c;
        const char* message;
    } const bisectors[] = {
        {L"A", L"A", L"C", "A appears twice in angle name."},
        {L"A", L"B", L"B", "B appears twice in angle name."},
        {L"A", L"B", L"A", "A appears twice in angle name."},
    };
    for (const Bisector& b : bisectors) {
        f.model.AddAngleBisector(S(L"l"), S(b.a), S(b.b), S(b.c), false);
        f.End(L"anglebisector");
        EXPECT_EQ(f.Count(b.message), 1) << b.message;
        EXPECT_FALSE(f.model.HaveObject(S(L"l")));
    }
    f.Fixed(L"P", 0, 0);
    f.model.AddLine(S(L"k"));
    f.End();
    // P exists but is a point, which cannot be intersected. The message names its kind and lists
    // the ones that are accepted, unlike the next command, whose operand does not exist at all.
    f.model.AddIntersection(S(L"X"), S(L"P"), S(L"k"));
    f.End(L"intersection X P k");
    EXPECT_EQ(f.Count("P is a Point. Valid types: Line, Vector, Segment, Circle, Central Conic, Parabola, Locus, "
                      "Polar Function, Parametric Curve, Function, Envelope, Circle Envelope."),
              1);
    f.model.AddIntersection(S(L"Y"), S(L"nothing"), S(L"k"));
    f.End(L"intersection Y nothing k");
    EXPECT_EQ(f.Count("nothing does not exist."), 1) << ::testing::PrintToString(f.Messages());
    // The rest of the program still runs.
    f.model.AddIntersection(S(L"Z"), S(L"k"), S(L"PQ"));
    f.End(L"intersection Z k PQ");
    EXPECT_EQ(f.model.GeneratesType(S(L"Z")), 7);
    EXPECT_FALSE(f.model.HaveObject(S(L"X")));
    EXPECT_FALSE(f.model.HaveObject(S(L"Y")));
}

TEST(DerivedConstruction, TritangentCirclesTouchTheSidesBeyondTheRightSide) {
    Figure f;
    f.Fixed(L"A", 0, 4);
    f.Fixed(L"B", -1, 0);
    f.Fixed(L"C", 5, 0);
    f.model.AddIncircle(S(L"ci"), S(L"I"), S(L"T"), S(L"A"), S(L"B"), S(L"C"));
    f.End(L"incircle ci I T A B C");
    f.model.AddExcircle(S(L"ce"), S(L"E"), S(L"U"), S(L"A"), S(L"B"), S(L"C"));
    f.End(L"excircle ce E U A B C");
    for (const wchar_t* side : {L"AB", L"BC", L"AC"}) EXPECT_EQ(f.model.GeneratesType(S(side)), 12);
    std::vector<CEString> outputs = f.model.GetOutputs();
    // The two circles are made, yet they are not listed as outputs.
    for (const wchar_t* circle : {L"ci", L"ce"}) {
        EXPECT_EQ(std::count(outputs.begin(), outputs.end(), S(circle)), 0);
    }
    f.Insert();
    // The excircle starts at the excentre opposite A, beyond BC, touching BC below it.
    const double la = 6, lb = std::sqrt(41.0), lc = std::sqrt(17.0), w = -la + lb + lc;
    const double ex = (-la * 0 + lb * -1 + lc * 5) / w, ey = (-la * 4) / w;
    ExpectNear(f.P(L"E"), ex, ey, 1e-12, "excircle start");
    ExpectNear(f.P(L"U"), ex, 0, 1e-12, "touching point start");
    // The incircle starts at the incentre, touching BC at its foot.
    const double wi = la + lb + lc, ix = (la * 0 + lb * -1 + lc * 5) / wi, iy = (la * 4) / wi;
    ExpectNear(f.P(L"I"), ix, iy, 1e-12, "incircle start");
    ExpectNear(f.P(L"T"), ix, 0, 1e-12, "incircle's touching point start");
    EXPECT_EQ(f.Solve(), 0);
    EXPECT_TRUE(f.Messages().empty());
    const s_point a = f.P(L"A"), b = f.P(L"B"), c = f.P(L"C");
    const s_line sides[3] = {line_tp_tp(a, b, s_line()), line_tp_tp(b, c, s_line()), line_tp_tp(c, a, s_line())};
    for (const wchar_t* circle : {L"ci", L"ce"}) {
        const s_circle k = f.Object(circle)->as_circle();
        for (const s_line& side : sides) {
            // The side is copied because normalise() changes the line in place. The absolute value
            // is needed since the two centres lie on opposite sides of BC, where a signed distance
            // changes its sign.
            s_line unit = side;
            unit.normalise();
            EXPECT_NEAR(std::fabs(distance(k.centre, unit).AsDouble()), k.radius.AsDouble(), 1e-9) << toUTF8(S(circle));
        }
    }
    // Tangency to the three side lines holds for the incircle and the excircles alike, so the side
    // of BC on which the centre lies is what tells them apart.
    EXPECT_GT(Y(f.P(L"I")), 0.0);
    EXPECT_LT(Y(f.P(L"E")), 0.0);
    EXPECT_NEAR(Y(f.P(L"T")), 0.0, 1e-9);
    EXPECT_NEAR(Y(f.P(L"U")), 0.0, 1e-9);
}

// The check after the final solve reads the figure as the commands asked for it: the
// tangencies of a circle on the wrong side of a side still hold, and so does the angle
// between the lines of a vertex whose point lies beyond it, yet neither is what was asked.
// Before it says so, the check solves again from the figure it was given and tries the
// other solutions: each figure below comes back to the one the commands asked for.
TEST(DerivedConstruction, AFigureOtherThanTheCommandAskedIsSolvedAgainBeforeItIsJudged) {
    Figure f;
    // The sides are AB = 14, AC = 13 and BC = 15. Weighting the vertices by the opposite sides
    // gives the incentre: x = (13 * 14 + 14 * 5) / 42 = 6 and y = 14 * 12 / 42 = 4.
    f.Fixed(L"A", 0, 0);
    f.Fixed(L"B", 14, 0);
    f.Fixed(L"C", 5, 12);
    f.model.AddIncircle(S(L"ci"), S(L"I"), S(L"T"), S(L"A"), S(L"B"), S(L"C"));
    f.End(L"incircle ci I T A B C");
    // P, Q and R are free points, apart from the triangle, and the angle of 2 radians is the sole
    // condition put on them.
    for (const wchar_t* name : {L"P", L"Q", L"R"}) f.model.AddPoint(S(name));
    f.End();
    f.model.AddAngleConstraint(S(L"P"), S(L"Q"), S(L"R"), S(L"2"), S(L""), S(L""));
    f.End(L"angle P Q R 2");
    f.Insert();
    EXPECT_EQ(f.Solve(), 0);
    f.model.CheckSolvedConstraints(f.nbi);
    EXPECT_TRUE(f.Messages().empty()) << ::testing::PrintToString(f.Messages());
    ExpectNear(f.P(L"I"), 6, 4, 1e-9, "incentre");

    // The excircle beyond AB (centre (8, -12), radius 12, touching the line BC at
    // (17.6, -4.8)), set without a solve, as a plan choosing by the sketch would leave it.
    auto place = [&](const wchar_t* name, double x, double y) {
        As<gbasic_geomobj>(f.Object(name).get())->value().set_center(s_point(SCReal(x), SCReal(y)));
    };
    // The circle, its centre and the touching point are changed together so that the tangencies
    // still hold: from (8, -12) to (17.6, -4.8) is (9.6, 7.2), which has length 12. Moving just
    // one of them would test a broken constraint and not a wrong choice of side.
    As<gbasic_geomobj>(f.Object(L"ci").get())
        ->value()
        .set_circle(s_circle(s_point(SCReal(8), SCReal(-12)), SCReal(12)));
    place(L"I", 8, -12);
    place(L"T", 17.6, -4.8);
    f.model.CheckSolvedConstraints(f.nbi);
    EXPECT_TRUE(f.Messages().empty()) << ::testing::PrintToString(f.Messages());
    ExpectNear(f.P(L"I"), 6, 4, 1e-9, "incentre again");

    // R beyond Q, as a plan that placed the far end before the vertex would leave it: the
    // angle's side is turned back and holds, so nothing is said.
    const s_point q = f.P(L"Q"), r = f.P(L"R");
    // 2q - r is R mirrored in Q. The line QR stays the same, but the angle between the rays
    // changes from 2 to pi - 2, about 1.14.
    place(L"R", 2 * X(q) - X(r), 2 * Y(q) - Y(r));
    f.model.CheckSolvedConstraints(f.nbi);
    EXPECT_TRUE(f.Messages().empty()) << ::testing::PrintToString(f.Messages());
    const s_point p = f.P(L"P"), turned = f.P(L"R"), vertex = f.P(L"Q");
    const double a = std::atan2(Y(p) - Y(vertex), X(p) - X(vertex));
    const double b = std::atan2(Y(turned) - Y(vertex), X(turned) - X(vertex));
    // The two directions may lie on either side of the cut of atan2 at pi, so their difference is
    // folded into -pi to pi. A difference of 4.283 becomes -2, and its absolute value is the angle
    // of 2.
    const double apart = std::fabs(std::remainder(a - b, 2 * M_PI));
    EXPECT_NEAR(apart, 2.0, 1e-9) << "angle P Q R";
}

TEST(DerivedConstruction, OtherIntersectionStartsAtTheMirrorOfTheKnownPoint) {
    Figure f;
    // Both circles have radius 5, with centres (0, 0) and (1, 0), and GH is the line y = 3. GH
    // meets c at (-4, 3) and (4, 3), mirrored in the y axis. The circles meet at x = 0.5 with y
    // about 4.975 or -4.975, mirrored in the x axis.
    f.Fixed(L"O", 0, 0);
    f.Fixed(L"R", 5, 0);
    f.Fixed(L"Q", 1, 0);
    f.Fixed(L"S", 6, 0);
    f.Fixed(L"G", -9, 3);
    f.Fixed(L"H", 9, 3);
    f.model.AddCircle(S(L"c"), S(L"O"), S(L"R"));
    f.model.AddCircle(S(L"d"), S(L"Q"), S(L"S"));
    f.End();
    f.model.AddIntersection(S(L"P"), S(L"GH"), S(L"c"));
    f.End(L"intersection P GH c");
    f.model.AddOtherIntersection(S(L"P2"), S(L"GH"), S(L"c"), S(L"P"));
    f.End(L"intersection P2 GH c other=P");
    f.model.AddIntersection(S(L"K"), S(L"c"), S(L"d"));
    f.End(L"intersection K c d");
    // The circles are named in the opposite order from K's command, so the answer must not depend
    // on the order.
    f.model.AddOtherIntersection(S(L"K2"), S(L"d"), S(L"c"), S(L"K"));
    f.End(L"intersection K2 d c other=K");
    // A point to leave out that nothing made is said, and the line adds nothing.
    f.model.AddOtherIntersection(S(L"W"), S(L"GH"), S(L"c"), S(L"unknown"));
    f.End(L"intersection W GH c other=unknown");
    EXPECT_EQ(f.Messages(), std::vector<std::string>{"unknown does not exist."});
    EXPECT_EQ(f.model.ConstructionFor(S(L"W")), nullptr);
    f.Insert();
    EXPECT_EQ(f.Solve(), 0);
    // Which of the two meetings P and K take is left open. The other points are therefore checked
    // as mirrors of the solved ones and not against fixed coordinates.
    const s_point p = f.P(L"P"), k = f.P(L"K");
    EXPECT_NEAR(distance(p, f.P(L"O")).AsDouble(), 5.0, 1e-9);
    EXPECT_NEAR(Y(p), 3.0, 1e-9);
    ExpectNear(f.P(L"P2"), -X(p), 3.0, 1e-9, "line and circle: the other point");
    ExpectNear(f.P(L"K2"), X(k), -Y(k), 1e-9, "two circles: the other point");
    // With Y(k) at 0 a point would be its own mirror and the check on K2 would prove nothing.
    EXPECT_GT(std::fabs(Y(k)), 1e-3);
}

// A figure put back solves to itself: each meeting of a line with a conic keeps its side though the
// last figure tried turned the line the other way round.
TEST(DerivedConstruction, AFigurePutBackKeepsTheMeetingsOfALineWithAConic) {
    // B moves between (5, 1) and (-5, 1), so AB stays the line y = 1 while its direction from A is
    // reversed. Starting from both signs covers either direction as the one to be kept.
    for (const double far : {5.0, -5.0}) {
        Figure f;
        f.Fixed(L"F", -3, 0);
        f.Fixed(L"G", 3, 0);
        f.Fixed(L"S", 2, 0);
        f.Fixed(L"A", 0, 1);
        f.model.AddPoint(S(L"B"));
        f.End();
        f.model.AddCentralConic(S(L"h"), S(L"F"), S(L"G"), S(L"S"), hyperbola_type);
        f.End(L"hyperbola h F G S");
        f.model.AddIntersection(S(L"T"), S(L"AB"), S(L"h"));
        f.End(L"intersection T AB h");
        f.Insert();
        auto place_b = [&](double x) {
            As<gbasic_geomobj>(f.Object(L"B").get())->value().set_point(s_point(SCReal(x), SCReal(1)));
        };
        place_b(far);
        ASSERT_EQ(f.Solve(), 0);
        const s_point kept = f.P(L"T");
        ASSERT_NEAR(Y(kept), 1.0, 1e-9);
        // The state is taken after the first solve and before B is moved. It is restored three
        // times below, so using it must not wear it out.
        const figure_state state(f.engine.ConstraintEngine());
        for (const double x : {-far, far, -far}) {
            place_b(x);
            ASSERT_EQ(f.Solve(), 0);
            // Solving after the restore is the point of the test: T must not jump to the other
            // meeting although the last figure solved may have had AB reversed.
            state.restore();
            ASSERT_EQ(f.Solve(), 0);
            ExpectNear(f.P(L"T"), X(kept), Y(kept), 1e-9, "the meeting of the figure put back");
        }
    }
}

TEST(DerivedConstruction, PointOnSegmentAndStartsRepeatWithTheSeed) {
    auto build = [](unsigned seed, double& proportion, s_point& sketch, s_point& on_segment) {
        // The seed has to be set before the figure is built, since the proportion and the sketch
        // point are drawn while the commands are added. Both are read below before Insert().
        seedRand(seed);
        Figure f;
        f.Fixed(L"A", 0, 0);
        f.Fixed(L"B", 10, 0);
        f.model.AddPointOnSegment(S(L"P"), S(L"AB"));
        f.End(L"pointonsegment P AB");
        f.model.AddLine(S(L"k"));
        f.End();
        f.model.AddIntersection(S(L"X"), S(L"k"), S(L"AB"));
        f.End(L"intersection X k AB");
        auto* e = As<CFConstructPointOnSegment>(f.model.ConstructionFor(S(L"P")));
        proportion = e->Proportion();
        sketch = As<CFConstructIntersection>(f.model.ConstructionFor(S(L"X")))->m_sketch;
        f.Insert();
        EXPECT_EQ(f.Solve(), 0);
        EXPECT_TRUE(f.Messages().empty());
        on_segment = f.P(L"P");
    };
    double u1 = 0, u2 = 0, u3 = 0;
    s_point s1, s2, s3, p1, p2, p3;
    build(11, u1, s1, p1);
    build(11, u2, s2, p2);
    build(12, u3, s3, p3);
    EXPECT_EQ(u1, u2);
    EXPECT_EQ(X(s1), X(s2));
    EXPECT_EQ(Y(s1), Y(s2));
    // The outcome of another seed has to differ somewhere, but one of the two values may happen to
    // agree.
    EXPECT_TRUE(u1 != u3 || X(s1) != X(s3));
    for (double u : {u1, u3}) {
        EXPECT_GE(u, 0.05);
        EXPECT_LE(u, 0.95);
    }
    // AB runs from (0, 0) to (10, 0), so a proportion of 0.3 would put P at (3, 0).
    ExpectNear(p1, 10 * u1, 0, 1e-9, "point on segment at its proportion");
    // Every angle gives a point of the segment.
    for (double t : {0.05, 0.5, 0.95}) {
        CFConstructPointOnSegment e(S(L"Q"), S(L"AB"), t);
        EXPECT_NEAR(e.Proportion(), t, 1e-12);
    }
}

} // namespace

namespace {

TEST(DerivedConstruction, FunctionDefinitionsReachTheEngine) {
    Figure f;
    f.model.AddFunctionDefinition(S(L"sq"), S(L"x"), S(L"x^2+1"));
    f.End(L"definefunction sq x x^2+1");
    EXPECT_EQ(f.model.GeneratesType(S(L"sq")), 85);
    f.Insert();
    EXPECT_TRUE(f.Messages().empty());
    double first = 0, second = 0;
    // Starts as true, so the false expected at the end must have been written by a call.
    bool is_vector = true;
    // sq was defined as x^2+1, so sq(3) has to come back as 10.
    ASSERT_TRUE(f.nbi.ParseAndReturnRealValue(S(L"sq(3)"), first, second, is_vector));
    double undefined = 0;
    // No function sr was defined. The call may fail or give some other value, but it must not
    // answer with the 10 of sq(3).
    EXPECT_FALSE(f.nbi.ParseAndReturnRealValue(S(L"sr(3)"), undefined, second, is_vector) && undefined == 10.0);
    EXPECT_FALSE(is_vector);
    EXPECT_EQ(first, 10.0);
}

} // namespace

namespace {

TEST(DerivedConstruction, VariableValuesReachTheEngine) {
    Figure f;
    f.Fixed(L"A", 0, 0);
    f.model.AddPoint(S(L"B"));
    f.End();
    f.model.AddVariableValue(S(L"t"), S(L"3"), S(L"0"), S(L"0"));
    f.End(L"value t 3");
    f.Insert();
    bool added = false;
    // The distance is tied to the name t and not to a number, so t has to be in the engine
    // already, which Insert() sees to.
    f.nbi.AddDistance(S(L"A"), S(L"B"), S(L"t"), added);
    ASSERT_TRUE(added);
    // Hands the element's value 3 to the engine's variable before the solve. A is fixed and B is
    // free, so B has to move until AB is 3 long.
    f.model.ConstructionFor(S(L"t"))->UpdateVariable(f.nbi);
    EXPECT_EQ(f.Solve(), 0);
    EXPECT_NEAR(distance(f.P(L"A"), f.P(L"B")).AsDouble(), 3.0, 1e-9);
}

} // namespace

namespace {

// Each function element makes its curve under its own name, tied to its
// expression: the solved curve passes through the expected points.
TEST(DerivedConstruction, FunctionElementsInsertTheirCurves) {
    Figure f;
    // The points follow from the expressions: x = 2 gives 4 / 4 - 1 = 0, the polar radius at pi /
    // 2 is 1 and so gives (0, 1), and t = pi gives (2 * -1, 3 * 0) = (-2, 0).
    struct Case {
        geometry_type type;
        const wchar_t *name, *expression, *low, *high;
        double t, x, y; // a point of the curve at parameter t
    } const cases[] = {
        {19, L"f", L"x^2/4-1", L"-3", L"3", 2.0, 2.0, 0.0},
        {20, L"r", L"1+cos(theta)", L"0", L"0", M_PI / 2, 0.0, 1.0},
        {26, L"p", L"(2*cos(t),3*sin(t))", L"0", L"6.2831853", M_PI, -2.0, 0.0},
    };
    for (const Case& c : cases) {
        bool given = true;
        f.model.AddFunction(c.type, S(c.name), S(c.expression), given, S(c.low), S(c.high));
        f.End();
    }
    f.Insert();
    EXPECT_EQ(f.Solve(), 0);
    EXPECT_TRUE(f.Messages().empty());
    for (const Case& c : cases) {
        SCGObject curve = f.Object(c.name);
        ASSERT_TRUE(curve.get()) << toUTF8(S(c.name));
        // The curve asked for as 26 may be held by the engine as 26 or 27, while the other kinds
        // keep their number.
        if (c.type == 26) {
            EXPECT_TRUE(curve->type() == 26 || curve->type() == 27);
        } else {
            EXPECT_EQ(curve->type(), c.type) << toUTF8(S(c.name));
        }
        // For the plain function the graph's parameter is x itself, and the t of each case lies
        // within the range from 0 to 2 pi passed here.
        std::unique_ptr<Graph> graph = f.nbi.CreateGraph(curve, 0, 2 * M_PI);
        ASSERT_TRUE(graph) << toUTF8(S(c.name));
        EXPECT_NEAR(graph->X(SCReal(c.t)).AsDouble(), c.x, 1e-9) << toUTF8(S(c.name));
        EXPECT_NEAR(graph->Y(SCReal(c.t)).AsDouble(), c.y, 1e-9) << toUTF8(S(c.name));
    }

    // An empty expression makes no curve and answers false; so does an unknown kind.
    CFConstructFunction empty(S(L"e"), S(L"0"), S(L""), false, false);
    EXPECT_FALSE(empty.AddToModel(f.nbi));
    EXPECT_FALSE(f.Object(L"e").get());
    CFConstructFunction odd(S(L"o"), S(L"7"), S(L"x"), false, false);
    EXPECT_FALSE(odd.AddToModel(f.nbi));
    EXPECT_FALSE(f.Object(L"o").get());
    // Without a name the element takes the engine's.
    CFConstructFunction unnamed(S(L""), S(L"0"), S(L"x+1"), false, false);
    EXPECT_TRUE(unnamed.AddToModel(f.nbi));
    // The name is filled in by AddToModel(), so it can be read only after that call. Looking it up
    // shows that the element and the engine agree on it.
    EXPECT_FALSE(unnamed.NameField().empty());
    EXPECT_TRUE(f.engine.LookupObject(unnamed.NameField()).get());
}

} // namespace

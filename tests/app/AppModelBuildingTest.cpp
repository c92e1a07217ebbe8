// The app builder's own steps: slider ranges, the applet objects the model
// makes from exact engine objects, their page outputs, the styling of the
// visits, and the lines that give free variables their values back.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "AppTestSupport.h"
#include "algebra/SymScalarList.h"
#include "app/AppCreationVisitor.h"
#include "app/GeometryAppletModel.h"
#include "app/VariableInitializationNotifier.h"
#include "codegen/CodeGenerator.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "engine/ObjectPropertyCallback.h"
#include "symgeometry/StoreAddedVariablesNotifier.h"
#include "symgeometry/SymGCircle.h"
#include "symgeometry/SymGConic.h"
#include "symgeometry/SymGCurveApproximation.h"
#include "symgeometry/SymGFunction.h"
#include "symgeometry/SymGLine.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeomModel.h"

using namespace app_test;

namespace {

// Exact engine objects without a solver: points of variables x_i, y_i and
// free lines of a normal angle and an offset.
struct Figure {
    // Keeps the engine objects alive while tests and models use raw pointers to them. The tests
    // declare the Figure ahead of the engine and the model, so it is destroyed after both.
    std::vector<SCGObject> held;

    // The coordinate variables take their names from the point: A at (1, 2) gets xA = 1 and yA =
    // 2. The numeric position and the symbolic one are set from the same numbers and so agree.
    SymGPoint* Point(char const* name, double x, double y) {
        auto* p = new SymGPoint(nullptr, s_point(SCReal(x), SCReal(y)));
        held.emplace_back(p);
        p->name(name);
        p->SetPoint(SymPoint(Var((std::string("x") + name).c_str(), x), Var((std::string("y") + name).c_str(), y)));
        return p;
    }
    SymGSegment* Segment(SymGPoint* a, SymGPoint* b) {
        auto* s = new SymGSegment(nullptr, a, b);
        held.emplace_back(s);
        return s;
    }
    // The numeric line is computed from the symbolic coefficients, so each of them needs a real
    // value by this time. With the angle t = 0.5, cos(t) and sin(t) are evaluated for the numeric
    // line and kept as expressions in the symbolic one.
    SymGLine* Line(char const* name, SymScalar const& a, SymScalar const& b, SymScalar const& c) {
        auto* l = new SymGLine(nullptr, s_line(a.RealValue(), b.RealValue(), c.RealValue()));
        held.emplace_back(l);
        l->name(name);
        l->SetLine(SymLine(SymVector(a, b, false), c));
        return l;
    }
};

// Returns the names in the order in which the object lists its outputs; the tests compare that
// order too. An object without outputs gives an empty vector.
std::vector<std::string> OutputNames(AppletGeometryObject& object) {
    SymScalarList outputs;
    object.GetGeometryOutputs(outputs);
    std::vector<std::string> names;
    for (int i = 0; i < outputs.Count(); ++i) names.push_back(Narrow(outputs.Item(i)->AsString(15)));
    return names;
}

// Gives A the colour 1, 2, 3, whose sum 6 is easy to recognise, and hides B. For other names it
// reports no colour and a visible object.
class HideAndPaint : public ObjectPropertyCallback {
public:
    bool GetColor(CEString const& name, int& r, int& g, int& b) override {
        // Returning false leaves r, g and b untouched, so the caller's default colour stands.
        if (name != CEString("A")) return false;
        r = 1, g = 2, b = 3;
        return true;
    }
    bool GetVisible(CEString const& name) override { return name != CEString("B"); }
};

} // namespace

// A value outside its range moves the near end past itself by half its size: 12 over 0 to 10 gives
// 12 + 6 = 18, and -4 gives -4 - 2 = -6. If both ends would still meet, the upper end is raised by
// 1, so 7 alone becomes 7 to 8 and 0 becomes 0 to 1.
TEST(AppModelBuilding, SliderRangesHoldTheValueAndAreNeverEmpty) {
    struct Case {
        double value;
        bool has_range;
        double low, high, minimum, maximum;
    } const cases[] = {
        {3, true, 5, 10, 1.5, 10}, // below the range: half the value below it
        {-4, true, 0, 0, -6, 0},   // above an empty range
        {0, false, 0, 0, 0, 1},    // no range at all
        {12, true, 0, 10, 0, 18},  // above the range
        {7, true, 7, 7, 7, 8},     // a range of the value alone
        {2, true, -1, 4, -1, 4},   // inside: unchanged
    };
    for (Case const& c : cases) {
        SCReal minimum, maximum;
        AppCreationVisitor::SliderRange(SCReal(c.value), c.has_range, SCReal(c.low), SCReal(c.high), minimum, maximum);
        EXPECT_DOUBLE_EQ(minimum.AsDouble(), c.minimum) << c.value;
        EXPECT_DOUBLE_EQ(maximum.AsDouble(), c.maximum) << c.value;
    }
}

TEST(AppModelBuilding, SegmentsShareTheirEndPointsWhichComeFirst) {
    Figure f;
    SymGPoint* a = f.Point("A", 1, 2);
    SymGPoint* b = f.Point("B", 4, 6);
    SymGPoint* c = f.Point("C", 0, 5);
    GeometryEngine engine;
    GeometryAppletModel model(&engine);
    // No point was added beforehand: this call makes A and B and then the segment. The next call
    // finds B already there and makes C alone.
    auto* ab = model.AddLineSegment(f.Segment(a, b), false);
    auto* bc = model.AddLineSegment(f.Segment(b, c), false);
    ASSERT_TRUE(ab && bc);
    EXPECT_EQ(ab->m_second, bc->m_first);
    // Asking again for B returns the object that exists and uses up no number, which is why the
    // count below stays at 5: three points and two segments.
    EXPECT_EQ(model.AddPoint(b), bc->m_first) << "a point is made once per engine point";
    // A, B, AB, C, BC: each segment after its points.
    EXPECT_EQ(Narrow(ab->m_first->m_name), "JGOB0");
    EXPECT_EQ(Narrow(ab->m_second->m_name), "JGOB1");
    EXPECT_EQ(Narrow(ab->m_name), "JGOB2");
    EXPECT_EQ(Narrow(bc->m_second->m_name), "JGOB3");
    EXPECT_EQ(Narrow(bc->m_name), "JGOB4");
    EXPECT_EQ(model.m_objects.Count(), 5);
    EXPECT_EQ(OutputNames(*ab->m_first), (std::vector<std::string>{"JGOB0X", "JGOB0Y"}));
    EXPECT_TRUE(OutputNames(*ab).empty()) << "a segment without a controlled visibility has no outputs";
}

TEST(AppModelBuilding, OutputsFollowTheMembersAndTheVisibility) {
    Figure f;
    SymGPoint* a = f.Point("A", 1, 2);
    // A controlled visibility is a value the page has to compute, so it adds a Vis output after
    // the two coordinates.
    a->CVSetVisibility(Var("s", 1));
    GeometryEngine engine;
    GeometryAppletModel model(&engine);
    auto* point = model.AddPoint(a);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(OutputNames(*point), (std::vector<std::string>{"JGOB0X", "JGOB0Y", "JGOB0Vis"}));
    SymGLine* l = f.Line("l", Var("p", 0.6), Var("q", 0.8), Var("c", -2));
    auto* line = model.AddInfiniteLine(l, false);
    ASSERT_NE(line, nullptr);
    // Output names come from the applet object's name and the coefficient's letter, not from the
    // variables p, q and c.
    EXPECT_EQ(OutputNames(*line), (std::vector<std::string>{"JGOB1A", "JGOB1B", "JGOB1C"}));
    SymScalarAppletGeometryConic conic(Var("a"), Var("b"), Var("c"), Var("d"), Var("e"), Var("f"));
    // This conic was not made by a model, so nothing has numbered it; the name must be set by hand
    // before the outputs are built from it.
    conic.m_name = CEString("K");
    EXPECT_EQ(OutputNames(conic), (std::vector<std::string>{"KA", "KB", "KC", "KD", "KE", "KF"}));
    EXPECT_TRUE(conic.HasCircularParameter()) << "a conic without an engine object";
}

TEST(AppModelBuilding, VisitsStyleAndDrawOnlyTheVisible) {
    Figure f;
    SymGPoint* a = f.Point("A", 1, 2);
    SymGPoint* b = f.Point("B", 4, 6);
    SymGLine* axis = f.Line("XAXIS", Var("p", 0), Var("q", 1), Var("c", 0));
    GeometryEngine engine;
    HideAndPaint callback;
    // Each round has its own visitor and so its own model, while the engine objects are shared.
    // The draw list counts therefore start from nothing for both styles.
    for (int style : {0, 1}) {
        AppCreationVisitor visitor(&engine, nullptr, &callback, style, false, -10, 10);
        visitor.VisitSymGPoint(*a);
        visitor.VisitSymGPoint(*b);
        // Each round makes a new segment over the same points, and the Figure holds both until the
        // end.
        visitor.VisitSymGSegment(*f.Segment(a, b));
        visitor.VisitSymGLine(*axis);
        GeometryAppletModel& model = *visitor.Model();
        auto* pa = dynamic_cast<SymScalarAppletGeometryPoint*>(model.ObjectOf(a));
        auto* pb = dynamic_cast<SymScalarAppletGeometryPoint*>(model.ObjectOf(b));
        ASSERT_TRUE(pa && pb);
        EXPECT_EQ(pa->m_red + pa->m_green + pa->m_blue, 6) << "the callback's colour";
        // B is hidden but still styled: the callback gives no colour for it, so the default
        // applies.
        EXPECT_EQ(pb->m_blue, 255) << "points are blue by default";
        EXPECT_TRUE(pa->m_label_shown && Narrow(pa->m_label_text) == "A");
        EXPECT_DOUBLE_EQ(pa->m_size.AsDouble(), 5.0);
        // B is computed (the segment needs it) but not drawn.
        EXPECT_FALSE(pb->m_shown);
        // With style 0 the list holds A and the segment. Style 1 adds the axis, and B does not
        // count in either.
        EXPECT_EQ(model.m_draw_list.Count(), style ? 3 : 2) << "A, the segment, and the axis with style 1";
        // Under style 0 the axis is not even made, whereas hidden B exists because the segment
        // refers to it.
        EXPECT_EQ(model.ObjectOf(axis) != nullptr, style == 1);
    }
}

TEST(AppModelBuilding, InitialisationLinesDeclareOnceAndAskEachLineOnce) {
    Figure f;
    SymGPoint* a = f.Point("A", 1, 2);
    SymGPoint* b = f.Point("B", 4, 6);
    SymScalar theta = Var("t", 0.5), offset = Var("c", -2);
    // The direction is written through an angle, so the angle can be recovered on the page with
    // atan2 of the second and first coefficients.
    SymGLine* l = f.Line("l", cos(theta), sin(theta), offset);
    GeometryEngine engine;
    GeometryAppletModel model(&engine);
    // The order of these three calls fixes the names in the expected text: A is JGOB0, B is JGOB1
    // and the line is JGOB2.
    model.AddPoint(a);
    model.AddPoint(b);
    model.AddInfiniteLine(l, false);
    codefragment out;
    // With the last argument false the first write to a name is a let declaration; with true, as
    // further down, it is a plain assignment.
    VariableInitializationNotifier notifier(out, &model, false);
    SymScalar d = Var("d");
    notifier.NotifyDistance(SCGObject(a), SCGObject(b), d);
    // The same call twice: d is declared by the first and must not be declared again in the same
    // scope, so the second has to assign.
    notifier.NotifyDistance(SCGObject(a), SCGObject(b), d);
    notifier.NotifyLineCDirection(SCGObject(l), offset, theta);
    notifier.NotifyPointProportionAlongCurve(SCGObject(b), SCGObject(l), Var("s"));
    // Neither an intermediate coordinate nor a curve that is not a line writes anything.
    notifier.NotifyCoordinates(SCGObject(a), SymVector(Var("u"), Intermediate(CEString("w"), Var("z")), false));
    notifier.NotifyPointProportionAlongCurve(SCGObject(b), SCGObject(a), Var("r"));
    std::string const text = Narrow(out.text);
    std::string const distance = "Math.sqrt((JGOB1X-JGOB0X)*(JGOB1X-JGOB0X)+(JGOB1Y-JGOB0Y)*(JGOB1Y-JGOB0Y));\n";
    EXPECT_EQ(text.find("let d = " + distance), 0u) << text;
    // The leading newline keeps this search from matching inside the let line, where d follows a
    // space.
    EXPECT_NE(text.find("\nd = " + distance), std::string::npos) << "the second time an assignment";
    EXPECT_NE(text.find("let t = Math.atan2(JGOB2BB,JGOB2AA);"), std::string::npos) << text;
    EXPECT_NE(text.find("let c = JGOB2CC;"), std::string::npos) << text;
    EXPECT_NE(text.find("let s = JGOB1X* JGOB2BB-JGOB1Y*JGOB2AA;"), std::string::npos) << text;
    // First and last position agree only if the text occurs at most once. Both the direction and
    // the proportion read the line's coefficients, so a second declaration would show here.
    EXPECT_EQ(text.find("let JGOB2AA"), text.rfind("let JGOB2AA")) << "the line declares its coefficients once";
    EXPECT_EQ(text.find(" u "), std::string::npos);
    EXPECT_EQ(text.find("let r"), std::string::npos);

    codefragment assignments;
    VariableInitializationNotifier again(assignments, &model, true);
    again.NotifyCoordinates(SCGObject(a), SymVector(Var("u"), Var("v"), false));
    EXPECT_EQ(Narrow(assignments.text), "u = JGOB0X;\nv = JGOB0Y;\n");
    // A name that was merely assigned is recorded as well.
    EXPECT_TRUE(again.DeclaredNames().contains(CEString("u")));
}

// The record indexed by page name gives, for any set of names, the lines of
// the whole record replayed for those names: the same text, in the same
// order, the same names declared.
TEST(AppModelBuilding, IndexedRecordWritesWhatTheWholeRecordWritesForAnyNames) {
    Figure f;
    SymGPoint* a = f.Point("A", 1, 2);
    SymGPoint* b = f.Point("B", 4, 6);
    SymGPoint* c = f.Point("C", -3, 1);
    SymScalar theta = Var("t", 0.5), offset = Var("c", -2);
    SymGLine* l = f.Line("l", cos(theta), sin(theta), offset);
    GeometryEngine engine;
    GeometryAppletModel model(&engine);
    model.AddPoint(a);
    model.AddPoint(b);
    model.AddPoint(c);
    model.AddInfiniteLine(l, false);
    auto* store = new StoreAddedVariablesNotifier;
    // The model is given no store directly: the record reaches it through the engine that both are
    // tied to. The test goes on using the raw pointer, so the notifier has to stay alive as long
    // as those calls.
    engine.SymbolicModel().SetAddedVariableNotifier(store);
    store->NotifyDistance(SCGObject(a), SCGObject(b), Var("d"));
    store->NotifyAngle(SCGObject(a), SCGObject(c), Var("p"));
    store->NotifyLineCDirection(SCGObject(l), offset, theta);
    store->NotifyCoordinates(SCGObject(c), SymVector(Var("u"), Var("v"), false));
    store->NotifyPointProportionAlongCurve(SCGObject(b), SCGObject(l), Var("s"));
    store->NotifyDistanceAlongLine(SCGObject(a), SCGObject(c), SCGObject(l), Var("e"));
    // A second entry for d, from other points. An index by name has to keep both and give them
    // back in recorded order, or the declaration and the later assignment would change places. The
    // angle p is recorded twice for the same purpose.
    store->NotifyDistance(SCGObject(b), SCGObject(c), Var("d"));
    store->NotifyLinePointDirection(SCGObject(l), SymPoint(Var("g"), Var("h")), Var("q"), true);
    // Differs from the call before in its names and its last argument, so both values of that flag
    // are recorded.
    store->NotifyLinePointDirection(SCGObject(l), SymPoint(Var("m"), Var("n")), Var("k"), false);
    store->NotifyAngle(SCGObject(b), SCGObject(a), Var("p"));
    // The name zz is not in the record; asking for it must be harmless and leave both texts equal.
    std::vector<char const*> const all = {"d", "p", "t", "c", "u", "v", "s", "e", "g", "h", "q", "m", "n", "k", "zz"};
    AddedVariableIndex index;
    int written = 0;
    // Every subset of the names, through bit patterns of a pseudo-random walk.
    std::uint32_t bits = 12345;
    for (int round = 0; round < 64; ++round) {
        // Unsigned arithmetic wraps by definition, so the walk is the same on each run and a
        // failing round can be repeated.
        bits = bits * 1103515245u + 12345u;
        std::unordered_set<CEString> only;
        // Name i is chosen by bit i + 8, so the 15 names use bits 8 to 22. The lowest bits of such
        // a generator repeat after very few steps and would give poor variety.
        for (std::size_t i = 0; i < all.size(); ++i)
            if ((bits >> (i + 8)) & 1u) only.insert(CEString(all[i]));
        // The first two rounds replace the random choice with the two extremes, no names and all
        // names.
        if (round == 0) only.clear();
        if (round == 1)
            for (char const* name : all) only.insert(CEString(name));
        codefragment whole, indexed;
        CEStringList whole_names, indexed_names;
        // The whole record is replayed without an index and serves as the reference for the
        // indexed text.
        model.GetLocalVariableInitializationOf(whole, only, &whole_names);
        // Called in every round although the record does not change inside the loop, so taking it
        // repeatedly must not duplicate entries.
        index.Take(engine);
        model.GetLocalVariableInitializationOf(indexed, only, &indexed_names, nullptr, &index);
        EXPECT_EQ(Narrow(indexed.text), Narrow(whole.text)) << "round " << round;
        EXPECT_EQ(indexed_names.Count(), whole_names.Count());
        written += whole.text.empty() ? 0 : 1;
    }
    // Guards against an empty success: if both ways wrote nothing, all comparisons above would
    // pass. More than 40 of the 64 rounds must produce text.
    EXPECT_GT(written, 40);
    // A record that grows is taken again.
    store->NotifyRadius(SCGObject(a), Var("r"));
    std::unordered_set<CEString> const radius = {CEString("r")};
    codefragment whole, indexed;
    model.GetLocalVariableInitializationOf(whole, radius, nullptr);
    index.Take(engine);
    model.GetLocalVariableInitializationOf(indexed, radius, nullptr, nullptr, &index);
    EXPECT_EQ(Narrow(indexed.text), Narrow(whole.text));
}

TEST(AppModelBuilding, CurvesAndGraphsWriteTheirFunctionsAndDrawing) {
    SymScalar t = Var("t");
    GeometryEngine engine;
    GeometryAppletModel model(&engine);
    // No engine object stands behind this curve. Its moving point takes JGOB0 and the curve JGOB1;
    // the graph that follows takes JGOB2 and JGOB3 in the same way.
    auto* curve = model.AddCurveExpressions(nullptr, cos(t), sin(t), t, SCReal(0), SCReal(6.5), false, false);
    auto* graph = dynamic_cast<SymScalarAppletGeometryFunction*>(
        model.AddCurveExpressions(nullptr, t, t * t, t, SCReal(-1), SCReal(-1), true, false));
    ASSERT_TRUE(curve && graph);
    EXPECT_FALSE(graph->hasOwnRange) << "equal range ends";
    EXPECT_TRUE(curve->m_moving_point->m_inert);
    EXPECT_EQ(Narrow(curve->m_name), "JGOB1") << "the moving point comes first";
    curve->m_red = 255;
    graph->m_line_thickness = 2;
    // Set by hand because there is no engine object to take it from. The flag on the next line is
    // what makes the object wrap its drawing in a test of JGOB3Vis.
    graph->visibility = Var("s", 1);
    graph->visibilityControlled = true;

    JavaScriptAppletCodeGenerator generator;
    codefragment declarations;
    curve->AddJavaScriptDeclarationCode(declarations, &generator);
    graph->AddJavaScriptDeclarationCode(declarations, &generator);
    std::string const functions = Narrow(declarations.text);
    for (char const* name : {"JGOB1X", "JGOB1Y", "JGOB3Y"})
        EXPECT_NE(functions.find(std::string("function ") + name + "("), std::string::npos) << name << functions;
    // The x of a graph is its parameter, so a function for it would have no use.
    EXPECT_EQ(functions.find("JGOB3X"), std::string::npos) << "a graph defines its y only";
    // The functions go into the fragment passed in, not into the generator's own store.
    EXPECT_TRUE(Narrow(generator.function_definitions.text).empty());

    codefragment draw;
    curve->AddJavaScriptDrawCode(draw, CEString("ctx"));
    graph->AddJavaScriptDrawCode(draw, CEString("ctx"));
    // The bounds line is written outside the visibility test, as the expected text shows, so it
    // does not depend on JGOB3Vis.
    graph->AddJavaScriptBoundsCode(draw);
    // The curve draws over its own 0 to 6.5. The graph has no range of its own and draws with 0,
    // 0, yet its bounds line still gives the stored ends -1, -1. The colour 255, 0, 0 becomes
    // #ff0000, and the untouched thickness of the curve is 1.
    EXPECT_EQ(Narrow(draw.text),
              "drawCurve(TranMat, ctx, JGOB1X, JGOB1Y, 0, 6.5, \"#ff0000\", 1);\n"
              "if (JGOB3Vis>0) \n{\n"
              "    drawFunction(wrld, TranMat, ctx, JGOB3Y, 0, 0, \"#000000\", 2)\n}\n"
              "addFunctionBounds(wrld, JGOB3Y, -1, -1);\n");
    // Coordinates of a graph are page functions, not outputs, so visibility is the single value
    // left to compute.
    EXPECT_EQ(OutputNames(*graph), (std::vector<std::string>{"JGOB3Vis"}));

    // An endless range is the script's own Infinity.
    auto* wide = model.AddCurveExpressions(nullptr, t, t, t, SCReal(0), SCReal(INFINITY), false, false);
    codefragment endless;
    wide->AddJavaScriptDrawCode(endless, CEString("ctx"));
    EXPECT_NE(Narrow(endless.text).find(", 0, Infinity, "), std::string::npos) << Narrow(endless.text);
}

TEST(AppModelBuilding, CurveVisitsStyleThemAndGiveRangelessGraphsTheDefaultRange) {
    SymScalar t = Var("t");
    SymScalar x = Var("x");
    std::vector<SCGObject> held;
    auto* circle = new SymGParametricCurve(nullptr, SCReal(0), SCReal(2), cos(t), sin(t), t);
    // Both ends are 3, which stands for no range. The visitor then uses the default range it was
    // given, -10 to 10.
    auto* rangeless = new SymGFunction(nullptr, x * x, x, SCReal(3), SCReal(3));
    auto* ranged = new SymGFunction(nullptr, x * x, x, SCReal(-2), SCReal(5));
    for (gobject* g : std::initializer_list<gobject*>{circle, rangeless, ranged}) held.emplace_back(g);
    GeometryEngine engine;
    AppCreationVisitor visitor(&engine, nullptr, nullptr, 0, false, -10, 10);
    visitor.VisitSymGParametricCurve(*circle);
    visitor.VisitSymGFunction(*rangeless);
    visitor.VisitSymGFunction(*ranged);
    // A repeated visit must add neither an object nor a second entry in the draw list: three
    // curves with a moving point each make 6 objects and 3 drawn.
    visitor.VisitSymGParametricCurve(*circle);
    GeometryAppletModel& model = *visitor.Model();
    EXPECT_EQ(model.m_objects.Count(), 6) << "a moving point and a curve each; a curve is made once";
    EXPECT_EQ(model.m_draw_list.Count(), 3);

    struct Case {
        gobject* engine_object;
        bool graph, own_range;
        double t0, t1;
    } const cases[] = {
        {circle, false, false, 0, 2},
        {rangeless, true, false, -10, 10},
        {ranged, true, true, -2, 5},
    };
    for (Case const& c : cases) {
        // A graph is also a parametric curve by inheritance, so this cast succeeds for all three
        // cases and the next one tells the graphs apart.
        auto* curve = dynamic_cast<SymScalarAppletGeometryParametricCurve*>(model.ObjectOf(c.engine_object));
        ASSERT_TRUE(curve);
        auto* graph = dynamic_cast<SymScalarAppletGeometryFunction*>(curve);
        EXPECT_EQ(graph != nullptr, c.graph);
        if (graph) {
            EXPECT_EQ(graph->hasOwnRange, c.own_range);
        }
        EXPECT_DOUBLE_EQ(curve->m_t0.AsDouble(), c.t0);
        EXPECT_DOUBLE_EQ(curve->m_t1.AsDouble(), c.t1);
        EXPECT_EQ(curve->m_setting, 140);
        EXPECT_EQ(curve->m_line_thickness, 2);
        // Packs the three channels into separate groups of digits, so 255, 0, 0 reads as 255000000
        // and one comparison checks them all.
        EXPECT_EQ(curve->m_red * 1000000 + curve->m_green * 1000 + curve->m_blue, 255000000);
        EXPECT_TRUE(curve->m_moving_point->m_inert);
        EXPECT_TRUE(curve->m_shown);
    }

    // The copy is made again from the engine curve and keeps the widened range.
    GeometryAppletModel copy(&engine);
    model.CopyGeometry(&copy);
    // The engine function still has its ends at 3, so a copy built from it alone would lose the
    // -10 to 10 that the visitor put in. CopyGeometry has to carry the range over.
    auto* copied = dynamic_cast<SymScalarAppletGeometryFunction*>(copy.ObjectOf(rangeless));
    ASSERT_TRUE(copied);
    EXPECT_DOUBLE_EQ(copied->m_t0.AsDouble(), -10);
    EXPECT_DOUBLE_EQ(copied->m_t1.AsDouble(), 10);
    EXPECT_EQ(copy.m_draw_list.Count(), 3);
}

TEST(AppModelBuilding, EngineGraphsReachThePageWithTheirRanges) {
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi(&engine);
    // An empty result would mean that no function was added; the ASSERT stops here because the
    // page text below needs both.
    ASSERT_FALSE(nbi.AddFunction(CEString("x^2/4-1"), CEString("x")).empty());
    ASSERT_FALSE(nbi.AddFunctionRestrictedDomain(CEString("x/2"), CEString("x"), -3, 2).empty());
    nbi.NumericalResolveConstraints();
    // The later function, x/2, comes first and is JGOB1, with its own -3 to 2 in both lines. The
    // other is JGOB3: it draws with 0, 0 and takes its bounds from the default -10 to 10.
    std::string const page = Narrow(nbi.CreateApp(0));
    // Moving point, graph, in the engine's order (the later graph first): the
    // rangeless graph spans the view and is bounded by the default range, the
    // other keeps its own.
    for (char const* line :
         {"drawFunction(wrld, TranMat, ctx, JGOB3Y, 0, 0, \"#ff0000\", 2)", "addFunctionBounds(wrld, JGOB3Y, -10, 10);",
          "drawFunction(wrld, TranMat, ctx, JGOB1Y, -3, 2, \"#ff0000\", 2)", "addFunctionBounds(wrld, JGOB1Y, -3, 2);",
          "function JGOB1Y(", "function JGOB3Y("})
        EXPECT_NE(page.find(line), std::string::npos) << line;
}

TEST(AppModelBuilding, ArcsWrapOnlyOverCirclesEllipsesAndHyperbolas) {
    Figure f;
    GeometryEngine engine;
    SymGeometryConstructor* k = engine.SymbolicConstructor();
    SymScalar t = Var("t");
    // Hands the object to the Figure, which keeps it alive, and returns it as a plain gobject so
    // that the three kinds of curve fit one table.
    auto hold = [&](gobject* g) {
        f.held.emplace_back(g);
        return g;
    };
    gobject* circle = hold(new SymGCircle(k, f.Point("O", 0, 0), f.Point("Q", 2, 0)));
    gobject* parabola = hold(new SymGCentralConic(k, f.Point("F", 0, 1), f.Point("V", 0, 0)));
    gobject* curve = hold(new SymGParametricCurve(k, SCReal(0), SCReal(1), t, t * t, t));
    struct Case {
        gobject* curve;
        bool wrap, increasing;
        char const* parameter;
    } const cases[] = {
        {circle, true, false, "T"}, // the end lies below the start
        {parabola, false, false, "T"},
        {curve, false, false, "t"},
    };
    GeometryAppletModel model(&engine);
    for (Case const& c : cases) {
        auto* approximation = new SymGCurveApproximation(k, c.curve, SymScalar(8), false, true);
        hold(approximation);
        approximation->start = SymScalar(1);
        // The arc runs from 1 to 1 - 1/2 = 0.5. Its end lies below its start, so none of the cases
        // is increasing, and wrapping depends on the kind of curve alone.
        approximation->step = SymScalar(-1) / SymScalar(2);
        // Objects are numbered by their place in the model, so the count before the call gives the
        // first number that the call will use.
        int const before = model.m_objects.Count();
        SymScalarAppletGeometryArc* arc = model.AddArc(approximation);
        ASSERT_TRUE(arc);
        EXPECT_EQ(arc->m_wrap, c.wrap) << Narrow(arc->m_name);
        EXPECT_EQ(arc->m_increasing, c.increasing);
        // A parametric curve brings its own parameter name; the circle and the conic get the
        // general T.
        EXPECT_EQ(Narrow(arc->m_parameter_name), c.parameter);
        EXPECT_NEAR(arc->t1.RealValue().AsDouble(), 0.5, 1e-12);
        // The arc is named before its moving point, a parametric curve's own
        // moving point and curve come before both.
        int const first = before + (c.curve == curve ? 2 : 0);
        EXPECT_EQ(Narrow(arc->m_name), "JGOB" + std::to_string(first));
        EXPECT_EQ(Narrow(arc->m_curve_point->m_name), "JGOB" + std::to_string(first + 1));
        // Eight characters are room for JGOB, up to two digits and T0.
        EXPECT_EQ(OutputNames(*arc)[0].substr(0, 8), "JGOB" + std::to_string(first) + "T0");
    }
    // Adding the arc also registered the curve under its engine object, though no call here added
    // the curve directly.
    EXPECT_TRUE(dynamic_cast<SymScalarAppletGeometryParametricCurve*>(model.ObjectOf(curve)));
}

TEST(AppModelBuilding, CopiedGeometryKeepsAppearanceAndDrawing) {
    Figure f;
    SymGPoint* a = f.Point("A", 1, 2);
    SymGPoint* b = f.Point("B", 4, 6);
    SymGPoint* c = f.Point("C", 0, 5);
    GeometryEngine engine;
    HideAndPaint callback;
    AppCreationVisitor visitor(&engine, nullptr, &callback, 0, false, -10, 10);
    for (SymGPoint* p : {a, b, c}) visitor.VisitSymGPoint(*p);
    SymGVector* v = new SymGVector(nullptr, a, c);
    f.held.emplace_back(v);
    visitor.VisitSymGVector(*v);
    GeometryAppletModel copy(&engine);
    // The target starts empty but is tied to the same engine, so ObjectOf can look up the copies
    // by the same engine objects.
    visitor.Model()->CopyGeometry(&copy);
    ASSERT_EQ(copy.m_objects.Count(), visitor.Model()->m_objects.Count());
    EXPECT_EQ(copy.m_draw_list.Count(), visitor.Model()->m_draw_list.Count()) << "B stays undrawn";
    auto* pa = dynamic_cast<SymScalarAppletGeometryPoint*>(copy.ObjectOf(a));
    auto* pb = dynamic_cast<SymScalarAppletGeometryPoint*>(copy.ObjectOf(b));
    auto* vc = dynamic_cast<SymScalarAppletGeometryLineSegment*>(copy.ObjectOf(v));
    ASSERT_TRUE(pa && pb && vc);
    // The callback is not given to the copy, so this colour can come only from the object that was
    // copied.
    EXPECT_EQ(pa->m_red + pa->m_green + pa->m_blue, 6);
    EXPECT_EQ(Narrow(pa->m_label_text), "A");
    // B is copied because it exists in the source model, and it stays hidden. The draw list has to
    // skip it in the copy too.
    EXPECT_FALSE(pb->m_shown);
    EXPECT_EQ(vc->m_arrow, 2) << "a vector keeps its arrow";
    EXPECT_EQ(vc->m_line_thickness, 2);
}

TEST(AppModelBuilding, NgonsRoundTheirSideCountAndPicturesAreNumbered) {
    Figure f;
    std::vector<SymGPoint*> corners;
    // The corners lie on a parabola at (0, 0), (1, 1), (2, 4) and so on, so no two coincide and no
    // three are in line.
    for (int i = 0; i < 6; ++i) corners.push_back(f.Point(("P" + std::to_string(i)).c_str(), i, i * i));
    GeometryEngine engine;
    GeometryAppletModel model(&engine);
    auto vertex = [&](int i) -> gpoint* { return corners[i]; };
    // The count is rounded to the nearest whole number: 4.6 gives 5 sides and 4.4 gives 4.
    EXPECT_EQ(model.AddNgonVertices(SCReal(4.6), vertex, nullptr)->m_segments.size(), 5u);
    EXPECT_EQ(model.AddNgonVertices(SCReal(4.4), vertex, nullptr)->m_segments.size(), 4u);
    // The first polygon makes five corners and the second uses four of them again, so the objects
    // are 5 points and 2 polygons. The sides are kept in the polygon and are not counted, and the
    // sixth corner is not asked for.
    EXPECT_EQ(model.m_objects.Count(), 5 + 2) << "the corners are made once";

    auto* first = model.AddPicture(CEString("AAAA"), s_region(SCReal(0), SCReal(1), SCReal(2), SCReal(3)), nullptr);
    auto* second = model.AddPicture(CEString("BBBB"), s_region(SCReal(0), SCReal(1), SCReal(2), SCReal(3)), nullptr);
    // The number counts pictures from 0 in the order of adding and is separate from the JGOB
    // numbers.
    EXPECT_EQ(Narrow(first->m_image_id), "qzImage_0");
    EXPECT_EQ(Narrow(second->m_image_id), "qzImage_1");
    // The picture's data is kept under its image id, so two pictures with the same region remain
    // apart.
    EXPECT_EQ(Narrow(model.m_pictures[CEString("qzImage_1")]), "BBBB");
    EXPECT_DOUBLE_EQ(first->m_top, 3.0) << "the region's top is its greatest y";
}

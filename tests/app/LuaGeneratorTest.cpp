// The Lua script of an applet model: its lines for the cases that fix their
// form, and a model with every control kind run by the test host.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "AppTestSupport.h"
#include "algebra/RValueFunctionApplication.h"
#include "algebra/SymFunction.h"
#include "app/AppletGenerator.h"
#include "app/AppletModel.h"
#include "app/LuaScript.h"
#include "app/SymScalarAppletGeometryObject.h"
#include "app/UIElement.h"
#include "codegen/CodeGenerator.h"

using namespace app_test;

namespace {

std::string Lines(std::function<void(codefragment&)> const& write) {
    codefragment f;
    write(f);
    return Narrow(f.text);
}

std::string Script(AppletModel& model) {
    LuaGenerator generator(&model, CEString("test"), false, true);
    codefragment f;
    EXPECT_EQ(generator.AddLua(f), 1);
    return Narrow(f.text);
}

bool Has(std::string const& text, std::string const& piece) { return text.find(piece) != std::string::npos; }

TEST(LuaGenerator, PointCircleAndConicLines) {
    AppletGeometryPoint point;
    point.m_name = CEString("JGOB0");
    point.m_size = SCReal(5.0);
    point.m_red = 255;
    point.m_green = 128;
    EXPECT_EQ(Lines([&](codefragment& f) { point.AddLuaDrawCode(f, CEString("ctx")); }),
              "drawPoint(TranMat, ctx, JGOB0X, JGOB0Y, 1.000000, {255, 128, 0}, false)\n");
    EXPECT_EQ(Lines([&](codefragment& f) { point.AddLuaDrawTraceCode(f, CEString("aux")); }),
              "drawPoint(TranMat, aux, JGOB0X, JGOB0Y, 1.000000,{255, 128, 0}, false)\n");

    AppletGeometryCircle circle;
    circle.m_name = CEString("JGOB1");
    circle.m_line_style = 101;
    EXPECT_EQ(Lines([&](codefragment& f) { circle.AddLuaDrawCode(f, CEString("ctx")); }),
              "drawCircle(TranMat, ctx, JGOB1X, JGOB1Y, JGOB1R,false, {0, 0, 0}, {0,0,0}, 1, \"dotted\");\n");

    AppletGeometryConic conic;
    conic.m_name = CEString("JGOB2");
    EXPECT_EQ(Lines([&](codefragment& f) { conic.AddLuaDrawCode(f, CEString("ctx")); }),
              "drawConic(wrld, TranMat, ctx, JGOB2A, JGOB2B, JGOB2C, JGOB2D, JGOB2E, JGOB2F, {0, 0, 0}, 1, "
              "\"smooth\")\n");

    AppletGeometryArc arc(150);
    arc.m_name = CEString("JGOB3");
    std::string const bounds = Lines([&](codefragment& f) { arc.AddLuaBoundsCode(f); });
    EXPECT_TRUE(Has(bounds, "for JGOB3_i = 1, 50 do")) << bounds;
    std::string const compute = Lines([&](codefragment& f) { arc.AddLuaComputeCode(f); });
    EXPECT_TRUE(Has(compute, "for JGOB3T_i = 1, 150 do")) << compute;
}

TEST(LuaGenerator, SegmentLinePolygonAndCurveLines) {
    AppletGeometryPoint p, q;
    p.m_name = CEString("JGOB0");
    q.m_name = CEString("JGOB1");
    AppletGeometryLineSegment vector(&p, &q);
    vector.m_name = CEString("JGOB2");
    vector.m_arrow = 2;
    vector.m_line_style = 103;
    EXPECT_EQ(Lines([&](codefragment& f) { vector.AddLuaDrawCode(f, CEString("ctx")); }),
              "drawLine(TranMat, ctx, JGOB0X, JGOB0Y, JGOB1X, JGOB1Y, {0, 0, 0}, 1, 2, \"dashed\");\n");
    AppletGeometryInfiniteLine line;
    line.m_name = CEString("JGOB3");
    EXPECT_EQ(Lines([&](codefragment& f) {
                  line.AddLuaDrawCode(f, CEString("ctx"));
                  line.AddLuaiLineBoundsCode(f);
              }),
              "drawInfiniteLine(wrld, TranMat, ctx, JGOB3A, JGOB3B, JGOB3C, {0, 0, 0}, 1, \"smooth\")\n"
              "iLineExtend(wrld, JGOB3A, JGOB3B, JGOB3C)\n");
    AppletGeometryPolygon polygon;
    polygon.m_name = CEString("JGOB4");
    polygon.AddLineSegment(&p);
    polygon.AddLineSegment(&q);
    EXPECT_EQ(Lines([&](codefragment& f) { polygon.AddLuaDrawCode(f, CEString("ctx")); }),
              "ctx:submitStroke( {0, 0, 0}, 1, \"smooth\")\nctx:submitBeginPath()\n"
              "ctx:submitMoveTo(TranMat, Point(JGOB0X, JGOB0Y))\nctx:submitLineTo(TranMat, Point(JGOB0X, JGOB0Y))\n"
              "ctx:submitLineTo(TranMat, Point(JGOB1X, JGOB1Y))\nctx:submitLineTo(TranMat, Point(JGOB0X, JGOB0Y))\n"
              "ctx:clearFill()\n");

    SymScalarAppletGeometryFunction graph(nullptr, -3, 2, 100, Var("x"));
    graph.m_name = CEString("JGOB5");
    graph.m_line_thickness = 2;
    graph.m_line_style = 106;
    EXPECT_EQ(Lines([&](codefragment& f) {
                  graph.AddLuaDrawCode(f, CEString("ctx"));
                  graph.AddLuaBoundsCode(f);
              }),
              "drawFunction(wrld, TranMat, ctx, JGOB5Y, 0, 0, {0, 0, 0}, 2, \"smooth\");\n"
              "addFunctionBounds(wrld, JGOB5Y, -3, 2)\n");
    SymScalarAppletGeometryParametricCurve curve(nullptr, 0, 1, 100, Var("s"));
    curve.m_name = CEString("JGOB6");
    curve.visibilityControlled = true;
    EXPECT_EQ(
        Lines([&](codefragment& f) { curve.AddLuaDrawCode(f, CEString("ctx")); }),
        "if (JGOB6Vis>0) then\n    drawCurve(TranMat, ctx, JGOB6X, JGOB6Y, 0, 1, {0, 0, 0}, 1, \"smooth\")\nend\n");
    SymScalarAppletGeometryPointFunction moving(Var("s"), Var("s"), Var("s"));
    EXPECT_EQ(Lines([&](codefragment& f) { moving.AddLuaBoundsCode(f); }), "");

    LuaGenerator degrees(nullptr, CEString(), false, false);
    std::string const aliases = Lines([&](codefragment& f) { degrees.AddMathFunctions(f); });
    EXPECT_TRUE(Has(aliases, "sin = function(x) return math.sin(math.rad(x)) end\n")) << aliases;
    EXPECT_TRUE(Has(aliases, "atan = function(x) return math.deg(math.atan(x)) end\nsinh = math.sinh\n")) << aliases;
}

// The range code of a point dragged round a circle, for the parameter t.
std::string CircleRange(double lower, double upper) {
    AppletGeometryCircle circle;
    circle.m_name = CEString("JGOB1");
    AppletGeometryPoint point;
    point.m_name = CEString("JGOB0");
    DraggablePointProportionalScalarUIElement e(Var("t"), SCReal(lower), SCReal(upper), SCReal(lower), SCReal(3),
                                                &point, &circle, nullptr);
    return Lines([&](codefragment& f) { e.AddLuaCircularBoundsCheck(f); });
}

TEST(LuaGenerator, CircleDragRanges) {
    struct Case {
        double lower, upper;
        char const* text;
    } const cases[] = {
        {0, 1.5,
         "if (t>-2.391593) and (t<=0.000000) then t=0.000000 \nelseif (t>0.000000) and (t<=1.500000) then  \nelse "
         "t=1.500000 end\n"},
        {10, 11,
         "if (t>-2.566371) and (t<=-1.566371) then  \nelseif (t>-1.566371) and (t<=1.075222) then t=-1.566371 \nelse "
         "t=-2.566371 end\nt=t+12.566371\n"},
        {-10, -9,
         "if (t>-2.716815) and (t<=-0.075222) then t=-2.716815+2*math.pi \nelseif (t>-0.075222) and (t<=2.566371) "
         "then t=2.566371 \nelse if t<0 then t = t + 2*math.pi end end\nt=t+-12.566371\n"},
        {3, 10, "if t<3.000000 then t = t + 2*math.pi end\n"},
        {4, 11, "t=t+6.283185\n"},
        {-3, 4, ""},
    };
    for (Case const& c : cases) EXPECT_EQ(CircleRange(c.lower, c.upper), c.text) << c.lower << " " << c.upper;
}

// A variable starts at the digits that read back as its value: the script computes with it.
TEST(LuaGenerator, ParameterDeclarationsReadBackAsTheirValues) {
    AppletModel model;
    LuaGenerator generator(&model, CEString("test"), false, true);
    struct Row {
        double value;
        char const* expected;
    } const rows[] = {
        {0.5, " = 0.5\n"}, {1.0 / 3.0, " = 0.3333333333333333\n"}, {0.1 + 0.2, " = 0.30000000000000004\n"}};
    for (Row const& row : rows) {
        std::string const text =
            Lines([&](codefragment& f) { generator.AddParameterDeclaration(Var("p", row.value), f); });
        EXPECT_TRUE(Has(text, row.expected)) << text;
    }
}

TEST(LuaGenerator, ControlTableIndicesBoundsAndNames) {
    AppletModel model;
    model.AddRandomInput(Var("r", 1), SCReal(0), SCReal(10), SCReal(1), 5, SCReal(1));
    model.AddTextInput(Var("a", 2.5), CEString("a\"]] os.exit(3) --\n"), SCReal(2.5), 5);
    model.AddTextOutput(Var("a", 2.5) + Var("r", 1), CEString("sum"), 5, false, false);
    model.m_automatic_bounds = false;
    model.m_world_bounds.xmin = SCReal(-2);
    model.m_world_bounds.xmax = SCReal(3);
    model.m_world_bounds.ymin = SCReal(-1);
    model.m_world_bounds.ymax = SCReal(4);
    std::string const lua = Script(model);
    EXPECT_TRUE(Has(lua,
                    "        { type = \"randomButton\",\n        }\n,        {label = \"a\\\"]] os.exit(3) "
                    "--\\010\", value = 2.5, type = \"textInput\"}\n"))
        << lua;
    EXPECT_TRUE(Has(lua, "a = tonumber(controlArray[2].objValue:getText())")) << lua;
    EXPECT_TRUE(Has(lua, "controlArray[3].objValue:setText(string.format(\"%.5g\",")) << lua;
    EXPECT_TRUE(Has(lua, "r = 0 + math.floor(10 * math.random()) * 1\n")) << lua;
    EXPECT_TRUE(Has(lua, "FIXED_BOUNDS = 1\n")) << lua;
    EXPECT_TRUE(Has(lua, "wrld:extend(-2.000000, 4.000000)\n    wrld:extend(3.000000, -1.000000)\n")) << lua;

    // A variable named as a global of the script is renamed everywhere.
    AppletModel named;
    named.AddSliderInput(Var("sin", 1), SCReal(0), SCReal(2), SCReal(1), CEString("sin"), AnimateCycle, 0, 5);
    std::string const renamed = Script(named);
    EXPECT_FALSE(Has(renamed, "\nsin = 1")) << renamed;
    EXPECT_TRUE(Has(renamed, "IntervalDelta = (range")) << renamed;
    EXPECT_TRUE(Has(renamed, ") / 1\n")) << renamed;

    EXPECT_EQ(Narrow(LuaScriptNumber(SCReal(HUGE_VAL))), "math.huge");
    EXPECT_EQ(Narrow(LuaScriptNumber(SCReal(-HUGE_VAL))), "-math.huge");
    EXPECT_EQ(Narrow(LuaScriptFixed(std::nan(""))), "(0/0)");
}

// f(x) = x^2 + c with c currently 3, applied to u.
SymScalar AppliedF() {
    SymScalar x = Var("X");
    SymFunction f(new SymGenericFunction(SCName(CEString("f")), x, pow(x, SymScalar(2)) + Var("c", 3)));
    return SymScalar(new FunctionApplication(f, Var("u", 1)));
}

// Every control kind over a point and a circle, run by the host; the function
// box is typed with the host's text.
std::string EveryControlScript() {
    AppletModel model;
    SymScalar a = Var("a", 1), b = Var("b", 2), t = Var("t", 0.5), k = Var("k", 3), m = Var("m", 1);
    auto* centre = new SymScalarAppletGeometryPoint(a, b);
    model.m_objects.add(centre);
    model.m_draw_list.Append(centre);
    auto* circle = new SymScalarAppletGeometryCircle(a, b, SymScalar(2));
    model.m_objects.add(circle);
    model.m_draw_list.Append(circle);
    auto* moving = new SymScalarAppletGeometryPoint(a + SymScalar(2) * cos(t), b + SymScalar(2) * sin(t));
    model.m_objects.add(moving);
    model.m_draw_list.Append(moving);
    auto* stepped = new SymScalarAppletGeometryPoint(k, m);
    model.m_objects.add(stepped);
    model.m_draw_list.Append(stepped);
    for (AnimationStyle style : {AnimateBackAndForth, AnimateCycle, AnimateBackAndForthOnce, AnimateOnce})
        model.AddSliderInput(a, SCReal(-1), SCReal(3), SCReal(1), CEString("a"), style, 4, 5);
    model.AddSliderInput(b, SCReal(0), SCReal(4), SCReal(2), CEString("b"), AnimateCycle, 0, 5);
    model.AddAdvanceButtonInput(k, SCReal(0), SCReal(5), SCReal(3), CEString("k"), AnimateBackAndForth);
    model.AddMediaControlsInput(m, SCReal(0), SCReal(4), CEString("m"));
    model.AddRandomInput(Var("r", 1), SCReal(0), SCReal(10), SCReal(1), 5, SCReal(1));
    model.AddTextInput(Var("v", 2.5), CEString("v"), SCReal(2.5), 5);
    model.AddFunctionTextInput(AppliedF(), CEString("f"), false, 5);
    model.AddDraggablePointProportionalInput(t, SCReal(0), SCReal(6), SCReal(0.5), SCReal(3), moving, circle, nullptr);
    model.AddTextOutput(a + Var("v", 2.5) + AppliedF(), CEString("out"), 5, false, false);
    model.AddTextOutput(a * SymScalar(2), CEString("twice"), 5, true, false);
    model.AddTextVectorOutput(SymVector(a, b, false), CEString("vec"), 3, false, false);
    return Script(model);
}

TEST(LuaGenerator, EveryControlKindRunsUnderTheHost) {
    std::string const lua = Installed("lua5.4"), luac = Installed("luac5.4");
    if (lua.empty() || luac.empty()) GTEST_SKIP() << "lua5.4 is not installed";
    std::string const script = EveryControlScript();
    std::string const path = Write("every_control.lua", script);
    ProcessResult compiled = RunProcess(luac, {"-p", path}, "", false, 60);
    ASSERT_EQ(compiled.exitStatus, 0) << compiled.err << script;
    std::string const host = std::string(LUMBRA_SOURCE_DIR) + "/tests/app/lua/host.lua";
    // The first shown value of the output a + v + f(u), with u = 1, for the typed text.
    auto run = [&](char const* typed) {
        ProcessResult r =
            RunProcess("/usr/bin/env", {std::string("LUA_HOST_TEXT=") + typed, lua, host, path}, "", false, 60);
        EXPECT_EQ(r.exitStatus, 0) << typed << "\n" << r.out << r.err << script;
        EXPECT_FALSE(Has(r.out, "error")) << r.out;
        // The stepped point is (k, m): the advance button moves k from 3 to 4, the
        // media controls move m from 1 up, down, to 0 and to 4.
        for (char const* call : {"increment2 drawPoint 1.1", "increment7 drawPoint 4 1 1", "increment8 drawPoint 4 2 1",
                                 "decrement8 drawPoint 4 1 1", "tobeginning8 drawPoint 4 0 1", "toend8 drawPoint 4 4 1",
                                 "onMove11 drawCircle"})
            EXPECT_TRUE(Has(r.out, call)) << call << "\n" << r.out;
        size_t at = r.out.find("init setText12 ");
        EXPECT_NE(at, std::string::npos) << r.out;
        return at == std::string::npos ? std::string() : r.out.substr(at, r.out.find('\n', at) - at);
    };
    std::string const identity = run("x"), doubled = run("x*2");
    EXPECT_NE(identity, doubled);
    // Text that reaches for os or io, or breaks out of the function, leaves the function as it was.
    for (char const* typed : {"os.exit(3)", "io.write(1)", "end) os.exit(3) (function()"})
        EXPECT_EQ(run(typed), identity) << typed;
}

} // namespace

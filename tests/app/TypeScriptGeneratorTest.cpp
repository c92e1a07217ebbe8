// The TypeScript class sections, the objects' TypeScript drawing lines and
// the drag inputs' TypeScript code, on models built by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "AppTestSupport.h"
#include "algebra/SymScalarList.h"
#include "app/AppletModel.h"
#include "app/appgen.h"

using namespace app_test;

namespace {

class TestCircle : public AppletGeometryCircle {
public:
    void AddLuaDrawCode(codefragment&, CEString const&) override {}
    bool HasVisibility() override { return m_visible_condition; }
    bool m_visible_condition = false;
};

// Hands its two end points to the base class. The emitted code refers to those points' names, not
// to the segment's own, so they need names before drawing code is requested.
class TestSegment : public AppletGeometryLineSegment {
public:
    TestSegment(AppletGeometryPoint* a, AppletGeometryPoint* b) : AppletGeometryLineSegment(a, b) {}
    void AddLuaDrawCode(codefragment&, CEString const&) override {}
};

class TestLine : public AppletGeometryInfiniteLine {
public:
    void AddLuaDrawCode(codefragment&, CEString const&) override {}
};

// A real point's drawing code on a stand-in that draws nothing for Lua.
class DrawnPoint : public AppletGeometryPoint {
public:
    void AddLuaDrawCode(codefragment&, CEString const&) override {}
};

// Fragments hold wide text; narrowing it lets the expectations be ordinary string literals.
std::string Text(codefragment const& f) { return Narrow(f.text); }

bool Has(std::string const& text, std::string const& piece) { return text.find(piece) != std::string::npos; }

} // namespace

TEST(TypeScriptGenerator, ParameterDeclarationsAndReset) {
    AppletModel model;
    TypeScriptGenerator generator(&model, CEString(), false, false, false);
    // With assignment false the scalar becomes a private member declaration, with true a bare
    // assignment. A value as tiny as 1e-13 is written as 0, and so are the indeterminate and the
    // infinite one. Other values keep enough digits to read back as the same double: 1/3 takes 16
    // digits, while 0.1 + 0.2 needs 17 to stay distinct from 0.3.
    struct Row {
        SymScalar scalar;
        bool assignment;
        char const* expected;
    } rows[] = {
        {Var("a", 0.5), false, "private a = 0.5;\n"},
        {Var("a", 0.5), true, "a = 0.5;\n"},
        {Var("p", 1e-13), false, "private p = 0;\n"},
        {Var("p", 1.0 / 3.0), false, "private p = 0.3333333333333333;\n"},
        {Var("p", 0.1 + 0.2), false, "private p = 0.30000000000000004;\n"},
        {SymScalar(CEString("q"), SCReal(nt_indeterminate), false), false, "private q = 0;\n"},
        {SymScalar(CEString("q"), SCReal(nt_plus_infinity), false), false, "private q = 0;\n"},
    };
    for (auto& row : rows) {
        codefragment f;
        generator.AddParameterDeclaration(row.scalar, f, row.assignment);
        EXPECT_EQ(Text(f), row.expected);
    }

    // The reset assigns the parameters as members and leaves them unmarked.
    generator.m_internal_inputs.add(Var("a", 0.5));
    codefragment reset;
    generator.AddResetSimulation(reset);
    EXPECT_EQ(Text(reset),
              "protected resetSimulation()\n{\n    this.a = 0.5;\n"
              "    this.RKStepInfo = new RungeKuttaStepInfo(0,1,64);\n}\n  \n");
    // Declares from the same list the reset has just used. If the reset left its member prefix on
    // the scalars, the text here would contain "this.a" after "private".
    codefragment again;
    generator.AddParameterDeclarations(generator.m_internal_inputs, again, false);
    EXPECT_EQ(Text(again), "private a = 0.5;\n");
}

// Runs the section writers on a model without objects or inputs. Every section must still come out
// complete, with empty bodies, and the trace count is written as 0 with no array after it.
TEST(TypeScriptGenerator, SectionsAndTheirLevels) {
    AppletModel model;
    TypeScriptGenerator generator(&model, CEString(), false, false, false);

    codefragment controls;
    generator.AddControls(controls);
    EXPECT_TRUE(Has(Text(controls), "var dragHandlesList = new Array(\n);\n")) << Text(controls);

    codefragment traces;
    generator.AddPointTraces(traces);
    EXPECT_EQ(Text(traces), "var nInteractiveTraces = 0;\n");

    codefragment inputs;
    generator.AddUpdateInputs(inputs);
    EXPECT_EQ(Text(inputs), "protected updateInputs()\n{\n}\n \n");
    codefragment outputs;
    generator.AddUpdateOutputs(outputs);
    EXPECT_EQ(Text(outputs), "function updateOutputs()\n{\n}\n \n");

    codefragment shapes;
    // Starting at level 1 with a four-space unit puts the braces at column four and the bodies at
    // eight. The fifth space before some headers belongs to the emitted line itself.
    shapes.indent_unit = CEString("    ");
    shapes.level = 1;
    // One call writes three methods: the 2-D one, the 3-D one and a dispatcher that picks between
    // them at run time by _isThreeD. The constants lineZ and pointDelta have to be declared in the
    // 3-D method because the objects' 3-D drawing lines refer to them by name: lines sit at lineZ,
    // points at lineZ + pointDelta.
    generator.AddDrawShapes(shapes);
    EXPECT_EQ(Text(shapes),
              "     protected drawShapes2D(TranMat, InvTranMat, wrld, ctx)\n    {\n    }\n      \n"
              "    protected drawShapes3D(TranMat, wrld)\n    {\n"
              "        let attachmentColor = 0xa62c2b;\n        let lineZ = -19.9;\n        let pointDelta = 0.0001;\n"
              "    }\n      \n"
              "     protected drawShapes(TranMat, InvTranMat, wrld, ctx) \n    {\n"
              "        if (this._isThreeD) this.drawShapes3D(TranMat,wrld);\n"
              "        else this.drawShapes2D(TranMat, InvTranMat, wrld, ctx);\n    }\n");
}

// The 2-D method draws the interactive traces on its context; the 3-D
// method has no context and leaves them out.
TEST(TypeScriptGenerator, PointTracesInThePlaneOnly) {
    AppletModel model;
    // The point is added before the two traces that follow it. The model receives all three as raw
    // pointers and the test deletes none of them.
    auto* point = new DrawnPoint;
    model.m_objects.add(point);
    model.m_objects.add(new AppletGeometryPointTrace(point));
    model.m_objects.add(new AppletGeometryPointTrace(point));
    TypeScriptGenerator generator(&model, CEString(), false, false, false);
    codefragment traces;
    generator.AddPointTraces(traces);
    EXPECT_TRUE(
        Has(Text(traces), "var nInteractiveTraces = 2;\nvar interactiveTraces = new Array(nInteractiveTraces);\n"))
        << Text(traces);
    // Two fragments keep the methods apart, so that the call found in one cannot hide its presence
    // or absence in the other.
    codefragment plane, scene;
    generator.AddDrawShapes2D(plane);
    generator.AddDrawShapes3D(scene);
    EXPECT_TRUE(Has(Text(plane), "\tdrawInteractiveTraces(TranMat, ctx);\n")) << Text(plane);
    EXPECT_FALSE(Has(Text(scene), "drawInteractiveTraces")) << Text(scene);
}

// Characters that cannot stand in an identifier are dropped, not replaced, so "Ti tle" joins up as
// "Title". Leading digits go as well ("9 lives" gives "lives"), and when nothing is left the name
// falls back to "App".
TEST(TypeScriptGenerator, ClassNamesAreIdentifiers) {
    struct Row {
        char const* title;
        char const* name;
    } const rows[] = {{"Demo", "Demo"},     {"Ti tle", "Title"}, {"a\"b", "ab"}, {"x\ny", "xy"},
                      {"9 lives", "lives"}, {"", "App"},         {"\"", "App"}};
    for (Row const& row : rows)
        EXPECT_EQ(Narrow(TypeScriptGenerator::ClassName(CEString(row.title))), row.name) << row.title;
}

TEST(TypeScriptObjects, PointsInThePlaneAndTheScene) {
    DrawnPoint point;
    point.m_name = CEString("JGOB1");
    // A size of 5 is emitted as the radius 5.500000, in the plane and in the scene alike.
    point.m_size = SCReal(5);
    // The components 255, 128, 0 become the hex pairs ff, 80, 00. The plane code quotes them as a
    // "#ff8000" string, the scene code writes the number 0xff8000.
    point.m_red = 255;
    point.m_green = 128;
    point.m_blue = 0;
    point.m_label_shown = true;
    // The quote in the label must arrive escaped; unescaped it would end the string literal in the
    // generated script too early.
    point.m_label_text = CEString("P\"");
    codefragment plane;
    point.AddTypeScriptDrawCode(plane, CEString("ctx"));
    // The label's drawing call follows on later lines, so only the text up to the first line break
    // is compared here.
    EXPECT_EQ(Text(plane).substr(0, Text(plane).find('\n')),
              "this.drawPoint(TranMat, ctx, this.JGOB1X, this.JGOB1Y, 5.500000, \"#ff8000\", false);");
    EXPECT_TRUE(Has(Text(plane), "this.drawString(wrld, TranMat, ctx, this.JGOB1X , this.JGOB1Y , \"P\\\"\", 5.500000"))
        << Text(plane);
    // The whole text is compared, which also shows that the scene code draws no label although one
    // is switched on.
    codefragment scene;
    point.AddTypeScriptDraw3DCode(scene);
    EXPECT_EQ(Text(scene),
              "this._graphics.addPoint(TranMat,  this.JGOB1X, this.JGOB1Y, lineZ + pointDelta, 5.500000, 0xff8000);\n");
}

TEST(TypeScriptObjects, LinesCirclesAndTheirVisibility) {
    DrawnPoint p, q;
    p.m_name = CEString("JGOB0");
    q.m_name = CEString("JGOB1");
    TestSegment vector(&p, &q);
    vector.m_name = CEString("JGOB2");
    // Thickness 3 and arrow 2 end the plane call in that order, "3, 2". The scene call carries the
    // thickness but no arrow.
    vector.m_arrow = 2;
    vector.m_line_thickness = 3;
    TestLine line;
    line.m_name = CEString("JGOB3");
    line.m_blue = 255;
    TestCircle circle;
    circle.m_name = CEString("JGOB4");
    // Makes the circle's plane code sit inside a test of its Vis member, evaluated when the page
    // runs. In the scene a circle emits nothing, not even the condition.
    circle.m_visible_condition = true;
    struct Row {
        AppletGeometryObject* object;
        char const* plane;
        char const* scene;
    } const rows[] = {
        {&vector,
         "this.drawLine(TranMat, ctx, this.JGOB0X, this.JGOB0Y, this.JGOB1X, this.JGOB1Y, \"#000000\", 3, 2);\n",
         "this._graphics.addLine(TranMat,this.JGOB0X, this.JGOB0Y, this.JGOB1X, this.JGOB1Y,lineZ, 0x000000, 3);\n"},
        {&line, "this.drawInfiniteLine(wrld, TranMat, ctx, this.JGOB3A, this.JGOB3B, this.JGOB3C, \"#0000ff\", 1);\n",
         "this.addInfiniteLine3D(wrld, TranMat,  this.JGOB3A, this.JGOB3B, this.JGOB3C,lineZ,0x0000ff, 1);\n"},
        {&circle,
         "if (this.JGOB4Vis>0) \n{\n    this.drawCircle(TranMat, ctx, this.JGOB4X, this.JGOB4Y, this.JGOB4R, false, 0, "
         "0, 0, 1.00, 1);\n}\n",
         ""},
    };
    for (Row const& row : rows) {
        codefragment plane, scene;
        // The indent unit shows in the circle's row alone, where the drawing call is nested in the
        // condition's braces.
        plane.indent_unit = scene.indent_unit = CEString("    ");
        row.object->AddTypeScriptDrawCode(plane, CEString("ctx"));
        row.object->AddTypeScriptDraw3DCode(scene);
        EXPECT_EQ(Text(plane), row.plane);
        EXPECT_EQ(Text(scene), row.scene);
    }
}

// Three inputs, of which the first and the last have drag handles. The plain input between them
// must not use up an index, so the handles are numbered 0 and 1 in the declarations, the move code
// and the output code; if one of the three counted differently, dragging would move the wrong
// variable.
TEST(TypeScriptControls, DragHandlesJoinAndCountOnlyHandles) {
    AppletModel model;
    DrawnPoint* point = new DrawnPoint;
    point->m_name = CEString("JGOB0");
    model.m_objects.add(point);
    TestCircle* circle = new TestCircle;
    model.m_objects.add(circle);
    // The emitted radius is twice the size given: 5 becomes 10.000000 here, and the 6 of the
    // point's handle below becomes 12.000000.
    model.AddInputElement(new DragHandleInputUIElement(SymVector(Var("u"), Var("v"), false), SCReal(5), nullptr));
    model.AddInputElement(new TestInput(Var("s")));
    model.AddInputElement(new DraggablePointProportionalScalarUIElement(Var("t"), SCReal(-std::numbers::pi / 2),
                                                                        SCReal(std::numbers::pi / 2), SCReal(0),
                                                                        SCReal(6), point, circle, nullptr));

    // The separator is written in front of a later handle, not after an earlier one, so no comma
    // is left dangling at the end.
    codefragment handles;
    model.m_inputs.AddTSDragHandleDec(handles);
    EXPECT_EQ(Text(handles),
              "new Geom.Circle(this.u, this.v, 10.000000)\n, new Geom.Circle(this.JGOB0X, "
              "this.JGOB0Y, 12.000000)\n");

    codefragment moves;
    model.m_inputs.AddTypeScriptUpdateInputsOnMove(moves);
    // The test gives the circle no name, so the expected text takes whatever name the object
    // holds.
    std::string const circle_name = Narrow(circle->m_name);
    EXPECT_EQ(Text(moves),
              "if ((this.currentDraggable == 0) || updateAll ) {\n"
              "this.u = this.dragHandlesList[0].x; this.v = this.dragHandlesList[0].y; \n"
              "}\n"
              "if ((this.currentDraggable == 1) || updateAll ) {\n"
              "this.t = Geom.parameterOnCircle(this.dragHandlesList[1].x , this.dragHandlesList[1].y , this." +
                  circle_name + "X , this." + circle_name + "Y );\n" +
                  "if ((this.t>-1.570796) && (this.t<=1.570796)) ;\n"
                  "else if ((this.t>1.570796) && (this.t<=3.141593)) this.t=1.570796;\n"
                  "else this.t=-1.570796;\n"
                  "}\n");

    // The opposite direction to the move code: handles are placed from the variables. The second
    // handle follows the point's coordinates rather than t, so it lands on the circle even after t
    // was limited to its range.
    codefragment outputs;
    model.m_inputs.AddTypeScriptUpdateOutputs(outputs);
    EXPECT_EQ(Text(outputs),
              "this.dragHandlesList[0].x = this.u; this.dragHandlesList[0].y = this.v; \n"
              "this.dragHandlesList[1].x = this.JGOB0X; this.dragHandlesList[1].y = this.JGOB0Y; \n");
}

TEST(TypeScriptControls, RangeChecksByRange) {
    DrawnPoint point;
    point.m_name = CEString("P");
    TestCircle circle;
    circle.m_name = CEString("C");
    DrawnPoint a, b;
    a.m_name = CEString("A");
    b.m_name = CEString("B");
    // A range of exactly one turn from 0 needs no limiting. Negative angles are just lifted by a
    // turn, so -1 becomes about 5.283.
    double const pi2 = 2 * std::numbers::pi;
    struct Case {
        // A range starting beyond one turn is first shifted down: 2π + 0.5 to 2π + 2.5 is checked
        // as 0.5 to 2.5, and 6.283185 is added back at the end. The gap outside the range is split
        // in the middle, at 0.5 - (2π - 2) / 2 = -1.641593, so an angle outside goes to the nearer
        // end.
        double lower, upper;
        // On a circle the parameter is an angle and wraps round; with two points as carrier it is
        // cut off at both ends by two plain comparisons.
        AppletGeometryObject* carrier;
        // The range 3 to 4 crosses π, where the angle jumps to negative values: 4 appears as 4 -
        // 2π = -2.283185. The gap's middle is (3 - 2.283185) / 2 = 0.358407. So t = 0 goes to 4, t
        // = 1 goes to 3, and t = -3, which lies inside the range, becomes about 3.283.
        char const* code;
    } const cases[] = {
        {0, pi2, &circle, "if (this.t< 0.000000) this.t += 2*Math.PI;\n"},
        {pi2 + 0.5, pi2 + 2.5, &circle,
         "if ((this.t>-1.641593) && (this.t<=0.500000)) this.t=0.500000;\n"
         "else if ((this.t>0.500000) && (this.t<=2.500000)) ;\n"
         "else this.t=2.500000;\n"
         "this.t+=6.283185;\n"},
        {3, 4, &circle,
         "if ((this.t>-2.283185) && (this.t<=0.358407)) this.t=-2.283185+2*Math.PI;\n"
         "else if ((this.t>0.358407) && (this.t<=3.000000)) this.t=3.000000;\n"
         "else if (this.t< 3.000000) this.t += 2*Math.PI;;\n"},
        {0, 1, &a, "if(this.t<0.000000) this.t=0.000000;\nif(this.t>1.000000) this.t=1.000000;\n"},
    };
    for (Case const& c : cases) {
        // The second carrier point is passed for the point case only; circles get null.
        DraggablePointProportionalScalarUIElement e(Var("t"), SCReal(c.lower), SCReal(c.upper), SCReal(c.lower),
                                                    SCReal(5), &point, c.carrier, c.carrier == &a ? &b : nullptr);
        codefragment f;
        int counter = 0;
        e.AddTypeScriptInput(f, counter);
        EXPECT_EQ(counter, 1);
        std::string const block = Text(f);
        // Cuts the range check out of the block. It starts after the first ");" and its line
        // break, three characters that end the assignment of t, and stops before the last closing
        // brace.
        size_t const start = block.find(");\n") + 3;
        EXPECT_EQ(block.substr(start, block.rfind("}\n") - start), c.code) << c.lower << " .. " << c.upper;
    }
}

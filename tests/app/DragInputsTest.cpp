// The drag inputs: handle declarations, the per-carrier update blocks with
// their range code, and the handle numbers shared by every section.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "AppTestSupport.h"
#include "app/AppletModel.h"
#include "symgeometry/SymCoregeom.h"

using namespace app_test;

namespace {

// A carrier that gives the projection code its centre through its name: C becomes the script
// variables CX and CY. The Lua drawing stays empty, since these tests look only at the drag code.
class TestCircle : public AppletGeometryCircle {
public:
    void AddLuaDrawCode(codefragment&, CEString const&) override {}
};

class TestSegment : public AppletGeometryLineSegment {
public:
    TestSegment(AppletGeometryPoint* a, AppletGeometryPoint* b) : AppletGeometryLineSegment(a, b) {}
    void AddLuaDrawCode(codefragment&, CEString const&) override {}
};

// The flag stands for the two kinds of conic. With a circular parameter the range code works with
// angles and whole turns; without one the parameter is limited like that of a line.
class TestConic : public AppletGeometryConic {
public:
    explicit TestConic(bool circular) : m_circular(circular) {}
    void AddLuaDrawCode(codefragment&, CEString const&) override {}
    bool HasCircularParameter() const override { return m_circular; }
    bool m_circular;
};

// The names become the prefixes of the script variables, so P is read as PX and PY. The elements
// built in the tests point at these members, so the fixture must be declared before them and
// outlive them.
struct DragFixture {
    DragFixture() {
        point.m_name = CEString("P");
        a.m_name = CEString("A");
        b.m_name = CEString("B");
        circle.m_name = CEString("C");
    }
    TestPoint point, a, b;
    TestCircle circle;
};

// The counter starts at 0, which is why the expected texts use dragHandlesList[0]. It must go up
// by exactly one for each element, even when the block is empty, or later handles would read the
// wrong entry.
std::string Block(DraggablePointProportionalScalarUIElement& e) {
    codefragment f;
    int counter = 0;
    e.AddJavaScriptInput(f, counter);
    EXPECT_EQ(counter, 1);
    return Narrow(f.text);
}

// The lines between the projection statement and the closing brace.
std::string RangeCode(DraggablePointProportionalScalarUIElement& e) {
    std::string block = Block(e);
    // The opening condition ends with a brace, so the first match is the end of the projection
    // statement, and adding 3 steps over the match itself. This works only for blocks that do
    // project the handle.
    size_t const start = block.find(");\n") + 3;
    size_t const end = block.rfind("}\n");
    return block.substr(start, end - start);
}

// Counts from 0 and gives null when the index is past the end.
UIElement* InputAt(AppletModel const& model, int index) {
    UIElementListIterator it(model.m_inputs);
    UIElement* e = it.Head();
    for (int i = 0; e && i < index; ++i) e = it.Next();
    return e;
}

} // namespace

TEST(DragInputs, CircularRangeCodeByRange) {
    // The projected angle lies between -pi and pi, while a range may lie anywhere. The first three
    // cases are ranges shorter than a turn: one inside those limits, one crossing pi, and one
    // moved up by a full turn, which ends with t+=6.283185.
    double const pi2 = 2 * std::numbers::pi;
    // For 0.5 to 2.5 the middle is 1.5, and the opposite point is 1.5 - pi = -1.641593. Angles
    // from there up to 0.5 go to the lower end and the remaining ones outside go to the upper end,
    // so the nearer end wins.
    struct Case {
        // For 3 to 4 the upper end is the angle 4 - 2*pi = -2.283185, and the point opposite the
        // middle is 3.5 - pi = 0.358407. An angle of -3 gets a turn added and becomes 3.283185,
        // inside the range. For -1000 to 1000 no angle is excluded, and the shift of -999.026464
        // is 159 full turns.
        double lower, upper;
        char const* code;
    } const cases[] = {
        {0.5, 2.5,
         "if ((t>-1.641593) && (t<=0.500000)) t=0.500000;\n"
         "else if ((t>0.500000) && (t<=2.500000)) ;\n"
         "else t=2.500000;\n"},
        {3, 4,
         "if ((t>-2.283185) && (t<=0.358407)) t=-2.283185+2*Math.PI;\n"
         "else if ((t>0.358407) && (t<=3.000000)) t=3.000000;\n"
         "else if (t< 3.000000) t += 2*Math.PI;;\n"},
        {pi2 + 0.5, pi2 + 2.5,
         "if ((t>-1.641593) && (t<=0.500000)) t=0.500000;\n"
         "else if ((t>0.500000) && (t<=2.500000)) ;\n"
         "else t=2.500000;\n"
         "t+=6.283185;\n"},
        {-1000, 1000, "t+=-999.026464;\n"},
        {0, pi2, "if (t< 0.000000) t += 2*Math.PI;\n"},
        {-std::numbers::pi, std::numbers::pi, ""},
        // An end at infinity leaves the angle free.
        {-INFINITY, 1, ""},
    };
    for (Case const& c : cases) {
        DragFixture fx;
        // The start value equals the lower end, so it lies within the range in each case. The
        // element is built directly, without the adder that would widen the range.
        DraggablePointProportionalScalarUIElement e(Var("t"), SCReal(c.lower), SCReal(c.upper), SCReal(c.lower),
                                                    SCReal(5), &fx.point, &fx.circle, nullptr);
        EXPECT_EQ(RangeCode(e), c.code) << c.lower << " .. " << c.upper;
    }
}

TEST(DragInputs, StatementPerCarrierKind) {
    DragFixture fx;
    TestSegment segment(&fx.a, &fx.b);
    segment.m_name = CEString("S");
    TestConic ellipse(true), parabola(false);
    ellipse.m_name = CEString("E");
    parabola.m_name = CEString("Q");

    DraggablePointProportionalScalarUIElement on_circle(Var("t"), SCReal(0.5), SCReal(2.5), SCReal(1), SCReal(5),
                                                        &fx.point, &fx.circle, nullptr);
    // Only the condition, the projection and the start of the range code are compared, since the
    // range code has a test of its own.
    EXPECT_EQ(
        Block(on_circle).substr(0, 190),
        "if (((commonGlobal.currentDraggable == 0) || updateAll) && qzHandleMoved(dragHandlesList[0], PX, PY)) {\n"
        "t = parameterOnCircle(dragHandlesList[0].x , dragHandlesList[0].y , CX , CY );\n"
        "if ((t>");

    DraggablePointProportionalScalarUIElement on_segment(Var("t"), SCReal(0), SCReal(1), SCReal(0.3), SCReal(5),
                                                         &fx.point, &segment, nullptr);
    // The condition limits the work to the handle being dragged, or to all handles when updateAll
    // is set. The projected value is then held within 0 and 1, so dragging past an end leaves the
    // point on that end.
    EXPECT_EQ(
        Block(on_segment),
        "if (((commonGlobal.currentDraggable == 0) || updateAll) && qzHandleMoved(dragHandlesList[0], PX, PY)) {\n"
        "t = parameterOnSegment(dragHandlesList[0].x , dragHandlesList[0].y , AX , AY , BX , BY );\n"
        "if(t<0.000000) t=0.000000;\n"
        "if(t>1.000000) t=1.000000;\n"
        "}\n");

    // Two points given in place of a segment must produce the same text, because the segment
    // supplies the same end points A and B.
    DraggablePointProportionalScalarUIElement between(Var("t"), SCReal(0), SCReal(1), SCReal(0.3), SCReal(5), &fx.point,
                                                      &fx.a, &fx.b);
    EXPECT_EQ(Block(between), Block(on_segment));

    DraggablePointProportionalScalarUIElement on_ellipse(Var("t"), SCReal(-std::numbers::pi), SCReal(std::numbers::pi),
                                                         SCReal(0), SCReal(6), &fx.point, &ellipse, nullptr);
    // The same range of -pi to pi needs no code on a circle, but here values above pi are brought
    // down by a turn: 4 becomes 4 - 6.283185 = -2.283185.
    EXPECT_EQ(
        Block(on_ellipse),
        "if (((commonGlobal.currentDraggable == 0) || updateAll) && qzHandleMoved(dragHandlesList[0], PX, PY)) {\n"
        "t = parameterOnConic(dragHandlesList[0].x , dragHandlesList[0].y , EA , EB , EC , "
        "ED , EE , EF , EX , EY );\n"
        "if (t>Math.PI) t-=2*Math.PI;\n"
        "}\n");

    DraggablePointProportionalScalarUIElement on_parabola(Var("t"), SCReal(-1000), SCReal(1000), SCReal(0), SCReal(6),
                                                          &fx.point, &parabola, nullptr);
    std::string const parabola_block = Block(on_parabola);
    // Without a circular parameter there are no turns to add or remove, so pi must not appear and
    // both ends are plain limits.
    EXPECT_EQ(parabola_block.find("Math.PI"), std::string::npos);
    EXPECT_NE(parabola_block.find("if(t<-1000.000000) t=-1000.000000;\nif(t>1000.000000) t=1000.000000;\n"),
              std::string::npos);

    // A point carrier without a second end, or no carrier: an empty block
    // that still takes its handle number.
    DraggablePointProportionalScalarUIElement lone(Var("t"), SCReal(0), SCReal(1), SCReal(0), SCReal(5), &fx.point,
                                                   &fx.a, nullptr);
    EXPECT_EQ(Block(lone),
              "if (((commonGlobal.currentDraggable == 0) || updateAll) && qzHandleMoved(dragHandlesList[0], "
              "PX, PY)) {\n}\n");

    // A range reaching infinity is not clamped on that side.
    DraggablePointProportionalScalarUIElement open(Var("t"), SCReal(0), SCReal(INFINITY), SCReal(0), SCReal(5),
                                                   &fx.point, &segment, nullptr);
    std::string const open_block = Block(open);
    EXPECT_NE(open_block.find("if(t<0.000000) t=0.000000;\n"), std::string::npos);
    EXPECT_EQ(open_block.find("if(t>"), std::string::npos);
}

TEST(DragInputs, HandlesNumberedInListOrderInEverySection) {
    DragFixture fx;
    fx.point.m_back_pointer = &fx.point;
    AppletModel model;
    // The text input comes first on purpose. It takes no handle number, so the drag inputs at list
    // positions 1 and 2 must still get handles 0 and 1.
    model.AddTextInput(Var("k"), CEString("k"), SCReal(1), 5);
    model.AddDraggablePointProportionalInput(Var("t"), SCReal(0), SCReal(1), SCReal(1.5), SCReal(5), &fx.point, &fx.a,
                                             &fx.b);
    SymVector position(Var("QX"), Var("QY"), false);
    // The address serves only as a mark to be compared later. It does not point to a real gpoint
    // and must not be read through.
    gpoint const* engine_point = reinterpret_cast<gpoint const*>(&fx);
    model.AddDragHandleInput(position, SCReal(6), engine_point);

    // The adder widened the range to the start value and marked the point.
    auto* proportional = dynamic_cast<DraggablePointProportionalScalarUIElement*>(InputAt(model, 1));
    ASSERT_NE(proportional, nullptr);
    EXPECT_DOUBLE_EQ(proportional->m_upper.AsDouble(), 1.5);
    EXPECT_TRUE(fx.point.m_drag_handle);
    EXPECT_EQ(Narrow(proportional->NameStub()), "DraggableHandle");

    codefragment declarations;
    model.m_inputs.AddJSDragHandleDec(declarations);
    // The radius is twice the given size, 2 * 5 = 10 and 2 * 6 = 12. The comma stands before every
    // circle but the first, so the text fits into an array.
    EXPECT_EQ(Narrow(declarations.text), "new Circle(PX, PY, 10.000000)\n, new Circle(QX, QY, 12.000000)\n");

    codefragment moves;
    model.m_inputs.AddJavaScriptUpdateInputsOnMove(moves);
    std::string const move_text = Narrow(moves.text);
    EXPECT_NE(move_text.find("t = parameterOnSegment(dragHandlesList[0].x"), std::string::npos);
    // A free handle has no carrier, so both coordinates are copied straight into the variables,
    // with no projection and no range.
    EXPECT_NE(move_text.find("if ((commonGlobal.currentDraggable == 1) || updateAll ) {\n"
                             "QX = dragHandlesList[1].x; QY = dragHandlesList[1].y; \n}\n"),
              std::string::npos);

    codefragment outputs;
    model.m_inputs.AddJavaScriptUpdateOutputs(outputs);
    std::string const output_text = Narrow(outputs.text);
    // This is the way back: the handles are placed on the computed point. After a drag beyond the
    // range, the handle returns to where the point really is.
    EXPECT_NE(output_text.find("dragHandlesList[0].x = PX; dragHandlesList[0].y = PY; \n"), std::string::npos);
    EXPECT_NE(output_text.find("dragHandlesList[1].x = QX; dragHandlesList[1].y = QY; \n"), std::string::npos);

    std::vector<gpoint const*> handles;
    // The order of this list must match the handle numbers in the script, since entry 0 stands for
    // dragHandlesList[0]. The point is represented by its back pointer, set at the start of the
    // test.
    model.m_inputs.AddDragHandle(handles);
    ASSERT_EQ(handles.size(), 2u);
    EXPECT_EQ(handles[0], static_cast<void const*>(&fx.point));
    EXPECT_EQ(handles[1], engine_point);

    auto* handle = dynamic_cast<DragHandleInputUIElement*>(InputAt(model, 2));
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->LinesOfUI(), 0);
    EXPECT_EQ(handle->m_element_type, UIElement::DragHandleElement);

    // A copy maps the objects by back pointer; an unknown one stays absent.
    AppletModel other;
    // Declared after the other model, so it is destroyed first. That is why it is taken out of the
    // model's object list by hand at the end.
    TestPoint copied_point;
    copied_point.m_back_pointer = &fx.point;
    other.m_objects.Append(&copied_point);
    model.CopyUIElements(other);
    auto* copy = dynamic_cast<DraggablePointProportionalScalarUIElement*>(InputAt(other, 1));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_point, &copied_point);
    EXPECT_EQ(copy->m_carrier, nullptr);
    EXPECT_NE(dynamic_cast<DragHandleInputUIElement*>(InputAt(other, 2)), nullptr);
    other.m_objects.Remove(&copied_point);
}

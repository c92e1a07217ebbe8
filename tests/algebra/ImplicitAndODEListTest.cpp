// The implicitize node and the list of differential equations: their texts
// in each notation, layouts, values and derivatives.

#include <gtest/gtest.h>

#include <cmath>

#include "FunctionalTestSupport.h"
#include "algebra/MathMLWriter.h"
#include "algebra/RValueArithmetic.h"
#include "codegen/CodeGenerator.h"
#include "mathlayout/MathDisplayStyle.h"
#include "mathlayout/MathUIObject.h"

using namespace fntest;
using rvtest::Text;
using rvtest::Utf8;

namespace {

// The text is read back from the layout object, not from the node's own printer, so an error in
// the layout step shows even where AsString is right. Each call starts from a default style, which
// makes two results comparable as strings.
std::string Layout(SymScalar const& x) {
    MathDisplayStyle style;
    return Utf8(x->AsMUIObject(style)->AsString());
}

std::string MathML(SymScalar const& x) {
    MathMLWriter writer;
    return Utf8(x->AsMathML(&writer));
}

SymScalar Equation(SymScalar const& left, SymScalar const& right) { return SymScalar(new EqualRValue(left, right)); }

// Elements keep the order of the vector. The tests below rely on this when they compare rows and
// positions.
SymScalarList ListOf(std::vector<SymScalar> const& items) {
    SymScalarList list;
    for (SymScalar const& item : items) list.add(item);
    return list;
}

// Records the call that prints a list of differential equations.
class RecordingGenerator : public MapleCodeGenerator {
public:
    // Joins the three names with bars, so one string comparison checks the names and the order in
    // which they arrive.
    CEString GenerateDifferentialEquations(ODEListRValue const* equations, CEString const& function_name,
                                           CEString const& state_name, CEString const& time_name) override {
        seen = equations;
        return function_name + CEString("|") + state_name + CEString("|") + time_name;
    }
    // Borrowed pointer, null until the generator is called. The test that reads it keeps the list
    // alive while it compares.
    ODEListRValue const* seen = nullptr;
};

} // namespace

TEST(ImplicitizeNode, PrintsAsACallInEveryNotation) {
    SymScalar t = Var("t", 0.5);
    SymScalar node(new ImplicitizeRValue(Cos(t), Sin(t), t));
    // The type code is compared as a literal number, so renumbering the node types fails here.
    EXPECT_EQ(node.type(), 55);
    EXPECT_EQ(node->Precedence(), 0);
    struct Row {
        char const* notation;
        CEString text;
        std::string expected;
    } const rows[] = {
        {"plain", node->AsString(15), "implicitize(cos(t),sin(t),t)"},
        {"Maple", node->AsMapleString(false), "implicitize(cos(t),sin(t),t)"},
        {"MuPAD", node->AsMupadString(false), "implicitize(cos(t),sin(t),t)"},
        {"Maxima", node->AsMaximaString(false), "implicitize(cos(t),sin(t),t)"},
        {"NSpire", node->AsNSpireString(false), "implicitize(cos(t),sin(t),t)"},
        {"Mathematica", node->AsMathematicaString(false), "Implicitize[Cos[t],Sin[t],t]"},
        {"Derive", node->AsDeriveString(false), "\"implicitize(cos(t),sin(t),t)\""},
    };
    // Mathematica capitalises the name and uses square brackets, and Derive wraps the whole call
    // in quotation marks. The other five notations share one text.
    for (Row const& row : rows) EXPECT_EQ(Utf8(row.text), row.expected) << row.notation;
    EXPECT_EQ(Layout(node), "implicitize(cos(t),sin(t),t)");
    // The expected text is assembled from the operands' own MathML, so this line tests the
    // wrapping element and the operand order, not how a cosine is written.
    EXPECT_EQ(MathML(node), "<apply><Implicitize/>" + MathML(Cos(t)) + MathML(Sin(t)) + MathML(t) + "</apply>");

    // Its value is that of the x component until a pass eliminates t.
    EXPECT_DOUBLE_EQ(node.RealValue().AsDouble(), std::cos(0.5));
    SymScalar copy(node->Clone());
    EXPECT_EQ(Text(copy), "implicitize(cos(t),sin(t),t)");
    // Evaluation must keep the node whole. Its value equals cos(t), but replacing it by that first
    // operand would lose the y component and the parameter.
    EXPECT_EQ(Text(node->Evaluate()), "implicitize(cos(t),sin(t),t)");
}

TEST(ODEListNode, PrintersLayoutAndMathML) {
    SymScalar t = Var("t");
    SymFunction y = UserFunction("y");
    // The three elements cover the cases the printers tell apart: y(t) = 2t is a real equation,
    // y(0) = 1 an initial condition, and z no equation at all.
    SymScalar motion = Equation(Apply(y, t), Int(2) * t);
    SymScalar initial = Equation(Apply(y, Int(0)), Int(1));
    SymScalar z = Var("z");
    SymScalar odes(new ODEListRValue(ListOf({motion, initial, z})));
    EXPECT_EQ(odes.type(), 15);
    EXPECT_EQ(odes->Precedence(), 0);

    // MuPAD and Maxima drop the initial condition and what is no equation.
    SymScalar kept(new ListRValue(ListOf({motion})));
    // The expected text comes from an ordinary list holding just the equation of motion, so the
    // comparison holds in both index forms without spelling out either.
    for (bool index_form : {false, true}) {
        EXPECT_EQ(Utf8(odes->AsMupadString(index_form)), Utf8(kept->AsMupadString(index_form)));
        EXPECT_EQ(Utf8(odes->AsMaximaString(index_form)), Utf8(kept->AsMaximaString(index_form)));
    }
    // Comparing two list printers would miss a mistake they share, so the brackets are also
    // checked literally once.
    EXPECT_EQ(Utf8(odes->AsMaximaString(false)), "[" + Utf8(motion->AsMaximaString(false)) + "]");
    // The other algebra systems print the whole list.
    SymScalar whole(new ListRValue(ListOf({motion, initial, z})));
    EXPECT_EQ(Utf8(odes->AsMapleString(false)), Utf8(whole->AsMapleString(false)));
    EXPECT_EQ(Utf8(odes->AsMathematicaString(false)), Utf8(whole->AsMathematicaString(false)));
    EXPECT_EQ(Utf8(odes->AsDeriveString(false)), Utf8(whole->AsDeriveString(false)));
    EXPECT_EQ(Text(odes), Text(whole));

    EXPECT_EQ(MathML(odes), "<odelist>" + MathML(motion) + MathML(initial) + MathML(z) + "</odelist>");
    // A list without elements still writes its opening and closing tags, but its layout is an
    // empty object instead of an array with no rows.
    SymScalar empty(new ODEListRValue(SymScalarList()));
    EXPECT_EQ(MathML(empty), "<odelist></odelist>");

    MathDisplayStyle style;
    SCMUIObject none = empty->AsMUIObject(style);
    EXPECT_EQ(none->Type(), 1);
    EXPECT_TRUE(none->IsEmpty());
    SCMUIObject grid = odes->AsMUIObject(style);
    // The array pointer is borrowed from grid, which has to outlive it. The check after it is
    // fatal because the pointer is dereferenced next.
    auto* array = dynamic_cast<MUIArray*>(grid.get());
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->rows, 3);
    EXPECT_EQ(array->columns, 1);
    SymScalar rows[] = {motion, initial, z};
    // One column with a row per element: three elements give three rows, and the initial condition
    // and the bare z are shown too. Each cell must read like the element laid out alone.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Utf8(array->Cell(i, 0)->AsString()), Layout(rows[i])) << "row " << i;
}

TEST(ODEListNode, SourceCodeGoesThroughTheGenerator) {
    SymScalar t = Var("t");
    SymScalar odes(new ODEListRValue(ListOf({Equation(Apply(UserFunction("y"), t), t)})));
    RecordingGenerator generator;
    EXPECT_EQ(Utf8(odes->AsCodeString(generator)), "ODEFunction|ODEY|ODEX");
    // Pointer identity shows that the generator receives the list node itself, not a copy or a
    // stripped version.
    EXPECT_EQ(generator.seen, odes.GetRValue());
    // An algebra-system generator writes nothing for it.
    MupadCodeGenerator mupad;
    EXPECT_EQ(Utf8(odes->AsCodeString(mupad)), "");
}

TEST(ODEListNode, StrippingInitialConditionsKeepsFunctionsOfAVariable) {
    SymScalar t = Var("t");
    SymFunction y = UserFunction("y");
    SymFunction v = UserFunction("v");
    SymScalar first = Equation(Apply(y, t), t);
    SymScalar second = Equation(Apply(v, t), Int(3));
    // Kept equations have a function applied to a bare variable on the left, as in y(t) = t. These
    // rows miss that in different ways: a number as argument, t + 1 as argument, no function, and
    // no equation.
    struct Row {
        char const* name;
        SymScalar element;
    } const dropped[] = {
        {"initial condition", Equation(Apply(y, Int(0)), Int(1))},
        {"function of an expression", Equation(Apply(y, t + Int(1)), Int(1))},
        {"plain equation", Equation(t, Int(1))},
        {"not an equation", Apply(y, t)},
    };
    for (Row const& row : dropped) {
        // The unwanted element stands both at the head and between the two kept ones, so removal
        // is tested at the start and after a kept equation. Four elements go in and two must come
        // out.
        SymScalar odes(new ODEListRValue(ListOf({row.element, first, row.element, second})));
        SymScalar stripped = CodeGenerator::StripInitialConditionsFromODEs(*As<ODEListRValue>(odes.GetRValue()));
        ASSERT_EQ(stripped.type(), rv_list) << row.name;
        // Fatal, because the second element is read below and would not exist in a shorter list.
        ASSERT_EQ(stripped->Length(), 2) << row.name;
        // Kept in order, shared rather than copied.
        EXPECT_EQ(stripped->First().GetRValue(), first.GetRValue()) << row.name;
        EXPECT_EQ(stripped->Second().GetRValue(), second.GetRValue()) << row.name;
    }
}

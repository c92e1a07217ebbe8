// The symbolic scalar's printers: generator choice, framing, intermediate
// variables in MathML and in the layout, and the conversion to degrees.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "RValueTestSupport.h"
#include "algebra/MathMLWriter.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueFunctions.h"
#include "algebra/SymScalarDegrees.h"
#include "mathlayout/MathDisplayStyle.h"
#include "mathlayout/MathUIObject.h"

using namespace rvtest;

namespace {

// Wraps a definition in a named variable node. Printers that ignore intermediate variables show
// only the name, while the others list the definition as an equation or an assignment.
SymScalar Intermediate(char const* name, SymScalar const& definition) {
    return SymScalar(new RVIntermediateVariable(CEString(name), definition));
}

// The exponent 6 matters. The generators write x to the fifth out as x*x*x*x*x and only call a
// power function from 6 on, so a smaller exponent would hide the name that tells the languages
// apart.
TEST(ScalarPrinting, SourceLanguagesChooseTheirGenerator) {
    SymScalar x = Var("x");
    SymScalar e = Int(1) + pow(x, Int(6));
    struct Row {
        char const* name;
        CEString text;
        char const* expected;
    };
    // The VBStyle values are cast from numbers: 0 and 2 give the Math.Pow call, while 1 gives the
    // ^ operator with both operands in brackets.
    Row rows[] = {
        {"c", e.AsCString(CEString()), "(1.0+pow(x,6.0))"},
        {"c without a name", e.AsCString(), "(1.0+pow(x,6.0))"},
        {"cpp is c", e.AsCppString(CEString("f")), "(1.0+pow(x,6.0))"},
        {"java", e.AsJavaString(CEString()), "(1.0+Math.pow(x,6.0))"},
        {"java without a name", e.AsJavaString(), "(1.0+Math.pow(x,6.0))"},
        {"javascript", e.AsJavaScriptString(CEString()), "(1.0+Math.pow(x,6.0))"},
        {"actionscript", e.AsActionScriptString(CEString()), "(1.0+Math.pow(x,6.0))"},
        {"csharp", e.AsCSharpString(CEString()), "(1.0+Math.Pow(x,6.0))"},
        {"python", e.AsPythonString(CEString()), "(1.0+math.pow(x,6.0))"},
        {"lua", e.AsLuaString(CEString()), "(1.0+math.pow(x,6.0))"},
        {"matlab", e.AsMatlabString(CEString()), "(1.0+power(x,6.0))"},
        {"vb", e.AsVBString(CEString(), static_cast<VBStyle>(0)), "(1.0+Math.Pow(x,6.0))"},
        {"vb with another style", e.AsVBString(CEString(), static_cast<VBStyle>(2)), "(1.0+Math.Pow(x,6.0))"},
        {"vba", e.AsVBString(CEString(), static_cast<VBStyle>(1)), "(1.0+(x)^(6.0))"},
    };
    for (Row const& row : rows) EXPECT_EQ(Utf8(row.text), row.expected) << row.name;
}

// Each scalar printer must give the same text as the node's own printer called with true. The
// literal Maxima text at the end pins the result itself, since two equal texts could both have
// changed.
TEST(ScalarPrinting, AlgebraSystemsWithoutIntermediateVariablesUseTheNodePrinter) {
    SymScalar x = Var("x");
    SymScalar e = pow(x, Frac(1, 2)) + pow(x, Int(-1));
    RValue* n = e.GetRValue();
    EXPECT_EQ(Utf8(e.AsMathematica()), Utf8(n->AsMathematicaString(true)));
    EXPECT_EQ(Utf8(e.AsMaple()), Utf8(n->AsMapleString(true)));
    EXPECT_EQ(Utf8(e.AsMupad()), Utf8(n->AsMupadString(true)));
    EXPECT_EQ(Utf8(e.AsDerive()), Utf8(n->AsDeriveString(true)));
    EXPECT_EQ(Utf8(e.AsMaxima()), Utf8(n->AsMaximaString(true)));
    EXPECT_EQ(Utf8(e.AsNSpire()), Utf8(n->AsNSpireString(true)));
    // No square root and no fraction in the algebra systems.
    EXPECT_EQ(Utf8(e.AsMaxima()), "((x)^(1/2)+(x)^((-1)))");
}

// The variable t is used twice in the product but is assigned in one line before the result. Its 1
// stays 1 for the algebra systems and becomes 1.0 in C.
TEST(ScalarPrinting, IntermediateVariablesBecomeCodeLinesWithoutSupportCode) {
    SymScalar x = Var("x");
    SymScalar t = Intermediate("t", x + Int(1));
    SymScalar e = t * t;
    // The procedure comes first: nothing is put in front of it.
    std::string maxima = Utf8(e.AsMaxima());
    // Searching backwards from position 0 can match only at position 0, so this tests that the
    // text starts with the procedure header. The C check uses find instead, because there only the
    // assignment line is pinned and not what precedes it.
    EXPECT_EQ(maxima.rfind("proc(\nx ) := (     t : (x+1),\n", 0), 0u) << maxima;
    std::string maple = Utf8(e.AsMaple());
    EXPECT_EQ(maple.rfind("proc(\nx )    local t;\n    t := (x+1);\n", 0), 0u) << maple;
    std::string c = Utf8(e.AsCString(CEString()));
    EXPECT_NE(c.find("    t=(x+1.0);\n"), std::string::npos) << c;
}

// The text argument is both input and output: the call returns the new text and also leaves it in
// the argument, so both are checked. An expression without intermediate variables leaves it
// untouched, with no list element around it.
TEST(ScalarPrinting, MathMLForIntermediateVariables) {
    SymScalar x = Var("x");
    MathMLWriter writer;
    CEString text("E");
    EXPECT_EQ(Utf8(x.AddMathMLForIVs(text, &writer)), "E");
    EXPECT_EQ(Utf8(text), "E");

    // Both t1 and t2 are defined through t0, so t0 must come out once and ahead of them. Printing
    // it per use would repeat its equation, and printing it later would use a name before its
    // definition.
    SymScalar t0 = Intermediate("t0", x * Int(2));
    SymScalar t1 = Intermediate("t1", t0 + Int(1));
    SymScalar t2 = Intermediate("t2", t0 + Int(3));
    SymScalar e = t1 * t2;
    // Builds the expected equation from the node's own name and definition printers, so the test
    // pins the framing and the order rather than the MathML of the parts. The scalar passed in
    // must hold an RVIntermediateVariable.
    auto equation = [&](SymScalar const& v) {
        auto* node = As<RVIntermediateVariable>(v.GetRValue());
        return "<apply><eq/>" + Utf8(node->NameVariable()->AsMathML(&writer)) +
               Utf8(node->Definition()->AsMathML(&writer)) + "</apply>";
    };
    std::string expected = "<list>E" + equation(t0) + equation(t1) + equation(t2) + "</list>";
    // The call changes its argument, so the input is set again before the second case.
    text = CEString("E");
    EXPECT_EQ(Utf8(e.AddMathMLForIVs(text, &writer)), expected);
    EXPECT_EQ(Utf8(text), expected);
}

// With the flag set, the layout is a grid of two rows and one column: the expression on top and,
// below it, a nested array with one row per variable. Without the flag only the expression is laid
// out, and t stays an unexplained name.
TEST(ScalarPrinting, LayoutWithIntermediateVariables) {
    SymScalar x = Var("x");
    SymScalar t = Intermediate("t", x + Int(1));
    SymScalar e = t * Int(2);
    MathDisplayStyle plain;
    EXPECT_EQ(Utf8(e.AsMUIObject(plain)->AsString()), "2·t");

    MathDisplayStyle with_ivs;
    with_ivs.show_intermediate_variables = true;
    SCMUIObject layout = e.AsMUIObject(with_ivs);
    auto* grid = dynamic_cast<MUIArray*>(layout.get());
    // ASSERT leaves the test here if the cast gave null; EXPECT would go on and dereference it.
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->rows, 2);
    ASSERT_EQ(grid->columns, 1);
    EXPECT_EQ(Utf8(grid->Cell(0, 0)->AsString()), "2·t");
    auto* equations = dynamic_cast<MUIArray*>(grid->Cell(1, 0).get());
    ASSERT_NE(equations, nullptr);
    ASSERT_EQ(equations->rows, 1);
    EXPECT_EQ(Utf8(equations->Cell(0, 0)->AsString()), "t=x+1");

    // Without intermediate variables the expression alone.
    EXPECT_EQ(Utf8(x.AsMUIObject(with_ivs)->AsString()), "x");
    // An empty list still has to give a layout object, one whose text is empty, because the result
    // is dereferenced at once.
    SymScalarList none;
    EXPECT_EQ(Utf8(none.IVsAsMUIObjectArray(plain)->AsString()), "");
}

TEST(ScalarPrinting, LayoutInDegreesRewritesInnerTrigonometricFunctions) {
    SymScalar x = Var("x", 0.3);
    SymScalar t = Intermediate("t", x + Int(1));
    SymScalar e = Int(2) * sin(x) + t;
    MathDisplayStyle style;
    style.degrees = true;
    style.show_intermediate_variables = true;
    SCMUIObject layout = e.AsMUIObject(style);
    auto* grid = dynamic_cast<MUIArray*>(layout.get());
    ASSERT_NE(grid, nullptr);
    // The arrow binds tighter than the product, so only the sine is converted and 2 and t stay as
    // they are. The tree is then printed in the default style, which shows that the degrees come
    // from the rewritten nodes.
    SymScalar expected = Int(2) * sin(x)->RadianTrigToDegreeTrig() + t;
    EXPECT_EQ(Utf8(grid->Cell(0, 0)->AsString()), Utf8(expected->AsMUIObject(MathDisplayStyle())->AsString()));
    // Guards the comparison above: if degrees and radians printed alike, it would hold even
    // without a conversion.
    EXPECT_NE(Utf8(grid->Cell(0, 0)->AsString()), Utf8(e->AsMUIObject(MathDisplayStyle())->AsString()));
    // The receiver is left as it was.
    EXPECT_EQ(Utf8(e.AsMUIObject(MathDisplayStyle())->AsString()),
              Utf8(e->AsMUIObject(MathDisplayStyle())->AsString()));
    // Walks from the sum to its first term, 2·sin(x), and from there to the second factor. The
    // sine must still be in radians, since a conversion in place would change the caller's
    // expression.
    SymScalar sine = e->First()->Second();
    ASSERT_EQ(sine.type(), rv_sin);
    EXPECT_FALSE(As<TrigRValue>(sine.GetRValue())->InDegrees());
}

// The conversion is 180·x/π. For x = 0.5 that is 90/π, about 28.65, while the printed form keeps π
// as a symbol.
TEST(ScalarPrinting, RadiansToDegrees) {
    SymScalar x = Var("x", 0.5);
    SymScalar degrees = RadiansToDegrees(x);
    EXPECT_NEAR(degrees.RealValue().AsDouble(), 90.0 / M_PI, 1e-12);
    EXPECT_EQ(Text(degrees), "((180*x)*(" + Utf8(CEString(L"\u03C0")) + ")^((-1)))");
    // A decimal number of radians, alone or beside pi, becomes its decimal number of degrees;
    // an exact one stays exact.
    const SymScalar third(SCReal(M_PI / 3));
    // The decimal π/3 gives 60 directly. In the next check π minus that decimal is 180 - 60 = 120,
    // which needs the extra folding step because symbolic π stands beside the decimal.
    EXPECT_EQ(Text(RadiansToDegrees(third)), "60");
    EXPECT_EQ(Text(FoldDecimalBesidePi(RadiansToDegrees(SymPi() - third))), "120");
    // Exact input is not reduced to 60: the tree stays 180·(π/3)/π. Folding likewise leaves the
    // exact π/3 alone, as it holds no decimal number.
    EXPECT_TRUE(SameTree(RadiansToDegrees(SymPi() / Int(3)), Int(180) * (SymPi() / Int(3)) / SymPi()));
    EXPECT_EQ(Text(FoldDecimalBesidePi(SymPi() / Int(3))), Text(SymPi() / Int(3)));

    // For an expression with assumptions the conversion goes inside the wrapper: the inner
    // expression is converted, and the assumption about x is carried over unconverted.
    SymScalarList assumptions;
    assumptions.add(SymScalar(new RVAssumption(x, 1)));
    SymScalar assumed(new RVExpressionWithAssumptions(x, assumptions));
    SymScalar converted = RadiansToDegrees(assumed);
    ASSERT_EQ(converted.type(), rv_expression_with_assumptions);
    auto* node = As<RVExpressionWithAssumptions>(converted.GetRValue());
    EXPECT_TRUE(SameTree(node->First(), degrees));
    ASSERT_EQ(node->Assumptions().Count(), 1);
    EXPECT_TRUE(SameTree(*node->Assumptions().first(), *assumptions.first()));
}

} // namespace

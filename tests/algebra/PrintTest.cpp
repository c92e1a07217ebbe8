// Text, code and layout printing of sums, products, powers, quotients and
// negations, and the symbolic scalar's printers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "RValueTestSupport.h"
#include "algebra/MathMLWriter.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueFunctions.h"
#include "codegen/CodeGenerator.h"
#include "mathlayout/MathDisplayStyle.h"
#include "mathlayout/MathUIObject.h"

using namespace rvtest;

namespace {

// Creates the node directly instead of calling pow, so a row prints the very tree it spells out,
// for example a power with exponent 0 or 1/2.
SymScalar Power(SymScalar const& base, SymScalar const& exponent) { return SymScalar(new PowerRValue(base, exponent)); }

// Keeps the terms in the order given. An empty vector is allowed and gives a sum without terms,
// which the direct printers show as a bare pair of brackets.
SymScalar Sum(std::vector<SymScalar> const& terms) {
    SymScalarList list;
    for (SymScalar const& t : terms) list.add(t);
    return SymScalar(new SumRValue(list));
}

// Keeps the factors in the order given, so a different order in the output, as in the layout rows,
// comes from the printer.
SymScalar Product(std::vector<SymScalar> const& factors) {
    SymScalarList list;
    for (SymScalar const& f : factors) list.add(f);
    return SymScalar(new ProductRValue(list));
}

// Takes the digits as text because some values fit no built-in integer: -300000000000000000000 is
// far beyond the 64-bit range.
SymScalar Big(char const* digits) { return SymScalar(new RVInteger(LongInteger(std::string_view(digits)))); }

// A division node, which is a different tree from a product with a power of -1. The direct
// printers show the first as (x)/(2) and the second as (x*(y)^((-1))).
SymScalar Quotient(SymScalar const& a, SymScalar const& b) { return SymScalar(new DivideRValue(a, b)); }

// The rvalue reference lets a row pass a temporary generator, and inside the function the named
// parameter is an lvalue that can be handed on. Each call thus starts with a fresh generator, with
// no state left from an earlier row.
std::string Code(SymScalar const& x, CodeGenerator&& generator) { return Utf8(x->AsCodeString(generator)); }

// Flattens the layout to text in the default style. Fractions then read (a)/(b), roots sqrt(a) and
// exponents ^(b), whatever their operands are.
std::string Layout(SymScalar const& x) { return Utf8(x->AsMUIObject(MathDisplayStyle())->AsString()); }

// One expression with its text in every direct notation. The six algebra systems share a single
// column because they must agree on these arithmetic nodes.
struct NotationRow {
    char const* name;
    SymScalar expression;
    char const* plain;   // AsString(15)
    char const* algebra; // Mathematica, Maple, MuPAD, Derive, Maxima, TI-Nspire with the index form
    char const* c;
    char const* csharp;
    char const* java; // flag false
    char const* vb;
};

// Every notation of the direct printers, one row per expression.
TEST(ArithmeticPrinting, DirectNotations) {
    SymScalar x = Var("x");
    SymScalar y = Var("y");
    // The direct printers follow the tree without rewriting it: x squared stays a power, and
    // neither a root nor a fraction is formed. The columns differ mainly in numbers. An integer 2
    // becomes 2.0 in C, C# and VB but stays 2 in Java, and -1 is bracketed everywhere except in
    // Java. The exponent 1/2 stays a fraction in plain text and becomes 0.5 in code.
    std::vector<NotationRow> rows = {
        {"x squared", Power(x, Int(2)), "(x)^(2)", "(x)^(2)", "pow(x,2.0)", "Math.Pow(x,2.0)", "Math.pow(x,2)",
         "(x)^(2.0)"},
        {"x to the minus one", Power(x, Int(-1)), "(x)^((-1))", "(x)^((-1))", "pow(x,(-1.0))", "Math.Pow(x,(-1.0))",
         "Math.pow(x,-1)", "(x)^((-1.0))"},
        {"square root stays a power", Power(x, Frac(1, 2)), "(x)^(1/2)", "(x)^(1/2)", "pow(x,0.5)", "Math.Pow(x,0.5)",
         "Math.pow(x,0.5)", "(x)^(0.5)"},
        {"sum of 2 and x", Sum({Int(2), x}), "(2+x)", "(2+x)", "(2.0+x)", "(2.0+x)", "(2+x)", "(2.0+x)"},
        {"x minus 2", Sum({Int(-2), x}), "((-2)+x)", "((-2)+x)", "((-2.0)+x)", "((-2.0)+x)", "(-2+x)", "((-2.0)+x)"},
        {"product x y 2", Product({x, y, Int(2)}), "(x*y*2)", "(x*y*2)", "(x*y*2.0)", "(x*y*2.0)", "(x*y*2)",
         "(x*y*2.0)"},
        {"y times minus one", Product({y, Int(-1)}), "(y*(-1))", "(y*(-1))", "(y*(-1.0))", "(y*(-1.0))", "(y*-1)",
         "(y*(-1.0))"},
        {"quotient as product", Product({x, Power(y, Int(-1))}), "(x*(y)^((-1)))", "(x*(y)^((-1)))",
         "(x*pow(y,(-1.0)))", "(x*Math.Pow(y,(-1.0)))", "(x*Math.pow(y,-1))", "(x*(y)^((-1.0)))"},
        {"power of a sum", Power(Sum({Int(1), x}), y), "((1+x))^(y)", "((1+x))^(y)", "pow((1.0+x),y)",
         "Math.Pow((1.0+x),y)", "Math.pow((1+x),y)", "((1.0+x))^(y)"},
        {"empty sum", Sum({}), "()", "()", "()", "()", "()", "()"},
    };
    for (NotationRow const& row : rows) {
        RValue* n = row.expression.GetRValue();
        EXPECT_EQ(Utf8(n->AsString(15)), row.plain) << row.name;
        // Calls all six printers with true and holds each result against the same expected text.
        for (CEString text : {n->AsMathematicaString(true), n->AsMapleString(true), n->AsMupadString(true),
                              n->AsDeriveString(true), n->AsMaximaString(true), n->AsNSpireString(true)})
            EXPECT_EQ(Utf8(text), row.algebra) << row.name;
        EXPECT_EQ(Utf8(n->AsCString()), row.c) << row.name;
        EXPECT_EQ(Utf8(n->AsCSharpString()), row.csharp) << row.name;
        EXPECT_EQ(Utf8(n->AsJavaString(false)), row.java) << row.name;
        EXPECT_EQ(Utf8(n->AsVBString(static_cast<VBStyle>(0))), row.vb) << row.name;
    }
    // With true, Java calls safePow in place of Math.pow; the arguments are printed as before.
    EXPECT_EQ(Utf8(Power(x, Int(2))->AsJavaString(true)), "safePow(x,2)");
}

// Unlike the direct printers, the generators rewrite powers. Small whole powers of a variable
// become products, negative exponents become reciprocals, one half becomes a square root, and
// purely numeric powers are folded to a number.
TEST(ArithmeticPrinting, CodeThroughGenerators) {
    SymScalar x = Var("x");
    SymScalar y = Var("y");
    struct Row {
        char const* name;
        SymScalar expression;
        char const* c;
        char const* python;
        char const* vba;
    };
    // A product is written only for a simple base: x squared gives x*x, but (x+1) squared stays a
    // power call, so the sum is not printed twice. A negative exponent gives up its sign first and
    // the rest follows the usual rules: x to the -3 has magnitude 3, hence (1.0)/(x*x*x), and -3/2
    // gives a power of 1.5 in the denominator. The sign is also taken out of a product, so y*(-3)
    // becomes y*3.0. Numeric powers fold, as 2 to the -2 does to 0.25, while 1 divided by the real
    // 1e-9 stays a quotient.
    std::vector<Row> rows = {
        {"x squared is a product", Power(x, Int(2)), "x*x", "x*x", "x*x"},
        {"x to the fifth", Power(x, Int(5)), "x*x*x*x*x", "x*x*x*x*x", "x*x*x*x*x"},
        {"x to the sixth", Power(x, Int(6)), "pow(x,6.0)", "math.pow(x,6.0)", "(x)^(6.0)"},
        {"sum squared", Power(Sum({x, Int(1)}), Int(2)), "pow((x+1.0),2.0)", "math.pow((x+1.0),2.0)",
         "((x+1.0))^(2.0)"},
        {"x to the zero is not x", Power(x, Int(0)), "pow(x,0.0)", "math.pow(x,0.0)", "(x)^(0.0)"},
        {"reciprocal", Power(x, Int(-1)), "(1.0)/(x)", "(1.0)/(x)", "(1.0)/(x)"},
        {"reciprocal square", Power(x, Int(-2)), "(1.0)/(x*x)", "(1.0)/(x*x)", "(1.0)/(x*x)"},
        {"sum of powers", Sum({Power(x, Int(3)), Product({y, Int(-2)})}), "(x*x*x+(y*(-2.0)))", "(x*x*x+(y*(-2.0)))",
         "(x*x*x+(y*(-2.0)))"},
        {"numeric quotient folds", Quotient(Int(1), Int(4)), "0.25", "0.25", "0.25"},
        {"quotient by a variable", Quotient(Int(1), x), "(1.0)/(x)", "(1.0)/(x)", "(1.0)/(x)"},
        {"quotient by nearly zero", Quotient(Int(1), Real(1e-9)), "(1.0)/(1e-09)", "(1.0)/(1e-09)", "(1.0)/(1e-09)"},
        {"negation", SymScalar(new UMinusRValue(x)), "-(x)", "-(x)", "-(x)"},
        {"square root", Power(x, Frac(1, 2)), "sqrt(x)", "math.sqrt(x)", "Sqrt(x)"},
        {"reciprocal square root", Power(x, Frac(-1, 2)), "(1.0)/(sqrt(x))", "(1.0)/(math.sqrt(x))", "(1.0)/(Sqrt(x))"},
        {"cube root is a power", Power(x, Frac(1, 3)), "pow(x,0.3333333333333333)", "math.pow(x,0.3333333333333333)",
         "(x)^(0.3333333333333333)"},
        {"negative product exponent", Power(x, Product({y, Int(-3)})), "(1.0)/(pow(x,(y*3.0)))",
         "(1.0)/(math.pow(x,(y*3.0)))", "(1.0)/((x)^((y*3.0)))"},
        // A negative number exponent prints its magnitude in the denominator.
        {"reciprocal cube", Power(x, Int(-3)), "(1.0)/(x*x*x)", "(1.0)/(x*x*x)", "(1.0)/(x*x*x)"},
        {"numeric reciprocal folds", Power(Int(2), Int(-2)), "0.25", "0.25", "0.25"},
        // A power of a number is the number, however small: never 0.
        {"reciprocal of 10^14", Power(Big("100000000000000"), Int(-1)), "1e-14", "1e-14", "1e-14"},
        {"quotient by 10^14", Product({x, Power(Big("100000000000000"), Int(-1))}), "(x*1e-14)", "(x*1e-14)",
         "(x*1e-14)"},
        {"reciprocal of 2 to the 60th", Power(Int(2), Int(-60)), "8.673617379884035e-19", "8.673617379884035e-19",
         "8.673617379884035e-19"},
        {"negative reciprocal", Power(Big("-300000000000000000000"), Int(-1)), "(-3.3333333333333333e-21)",
         "(-3.3333333333333333e-21)", "(-3.3333333333333333e-21)"},
        {"tiny real leaf", Product({x, Real(2.5e-15)}), "(x*2.5e-15)", "(x*2.5e-15)", "(x*2.5e-15)"},
        {"tiny numeric quotient", Quotient(Int(3), Big("1000000000000000")), "3e-15", "3e-15", "3e-15"},
        {"real minus one", Power(x, Real(-1.0)), "(1.0)/(x)", "(1.0)/(x)", "(1.0)/(x)"},
        {"real negative exponent", Power(x, Real(-2.5)), "(1.0)/(pow(x,2.5))", "(1.0)/(math.pow(x,2.5))",
         "(1.0)/((x)^(2.5))"},
        {"fraction negative exponent", Power(x, Frac(-3, 2)), "(1.0)/(pow(x,1.5))", "(1.0)/(math.pow(x,1.5))",
         "(1.0)/((x)^(1.5))"},
    };
    for (Row const& row : rows) {
        // The same tree goes through three generators, so the rewriting has to agree and only the
        // spelling of the power and root functions may differ.
        EXPECT_EQ(Code(row.expression, CCodeGenerator()), row.c) << row.name;
        EXPECT_EQ(Code(row.expression, PythonCodeGenerator()), row.python) << row.name;
        EXPECT_EQ(Code(row.expression, VBACodeGenerator()), row.vba) << row.name;
    }
}

// Printing appends to one buffer: a deep chain and a wide sum come out
// whole, in every bracket style.
TEST(ArithmeticPrinting, DeepAndWideTreesPrintWhole) {
    // Each pass wraps the previous tree in one more sine, so x ends up under 3000 nested calls.
    int const depth = 3000;
    SymScalar nested = Var("x");
    for (int i = 0; i < depth; ++i) nested = SymScalar(new SinRValue(nested));
    // Builds the expected text independently of the printers: all opening pieces, then x, then all
    // closing brackets. A lost or doubled level changes the length and fails the comparison.
    auto repeated = [](std::string const& piece, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += piece;
        return text;
    };
    EXPECT_EQ(Text(nested), repeated("sin(", depth) + "x" + repeated(")", depth));
    // Mathematica closes with square brackets, so the closing piece has to match the notation as
    // well as the function name.
    EXPECT_EQ(Utf8(nested->AsMathematicaString(false)), repeated("Sin[", depth) + "x" + repeated("]", depth));
    EXPECT_EQ(Code(nested, JavaCodeGenerator()), repeated("Math.sin(", depth) + "x" + repeated(")", depth));
    std::vector<SymScalar> terms;
    std::string expected = "(";
    // The names run from x0 to x1999, all different, so a dropped, repeated or swapped term shows
    // up. The plus sign goes before every term but the first, giving (x0+x1+x2 and so on.
    for (int i = 0; i < 2000; ++i) {
        std::string name = "x" + std::to_string(i);
        terms.push_back(Var(name.c_str()));
        expected += (i ? "+" : "") + name;
    }
    EXPECT_EQ(Utf8(Sum(terms)->AsCString()), expected + ")");
}

// Plain text puts each operand in brackets of its own. A sum brings its own pair too, so the
// denominator x+1 appears as ((x+1)). Nothing is folded here: 1/2 stays (1)/(2), whereas the
// generators turn 1/4 into 0.25.
TEST(ArithmeticPrinting, QuotientAndNegationText) {
    SymScalar x = Var("x");
    EXPECT_EQ(Text(Quotient(Int(1), Int(2))), "(1)/(2)");
    EXPECT_EQ(Text(Quotient(x, Sum({x, Int(1)}))), "(x)/((x+1))");
    SymScalar negation(new UMinusRValue(x));
    EXPECT_EQ(Text(negation), "-(x)");
    EXPECT_EQ(Utf8(negation->AsMapleString(false)), "-(x)");
    // AsCodeString is given an lvalue, which dereferencing the temporary pointer provides; the
    // generator lives until its text has been made. All these notations agree because a negation
    // of x involves no number and no function name.
    for (CEString text : {negation->AsMathematicaString(false), negation->AsCSharpString(),
                          negation->AsVBString(static_cast<VBStyle>(0)), negation->AsJavaString(false),
                          negation->AsCodeString(*std::make_unique<JavaCodeGenerator>()),
                          negation->AsCodeString(*std::make_unique<LuaCodeGenerator>())})
        EXPECT_EQ(Utf8(text), "-(x)");
    // The other notations of a quotient end in the plain text.
    EXPECT_EQ(Utf8(Quotient(x, Int(2))->AsCString()), "(x)/(2)");
}

// The layout arranges an expression for reading, so unlike the text printers it reorders factors,
// turns negative terms into subtraction and forms fractions.
TEST(ArithmeticPrinting, Layout) {
    SymScalar x = Var("x");
    SymScalar y = Var("y");
    struct Row {
        char const* name;
        SymScalar expression;
        char const* text;
    };
    // A base gets brackets if it is a sum, product, power, fraction or negative number; a name or
    // a positive integer stays bare. In a product the multiplier leads and the names come out
    // reversed, so x, y, 3 reads 3·y·x. Factors with a negative exponent move below the line: x to
    // the -2 times 3 becomes 3 over x squared. A later term with a negative multiplier is
    // subtracted, so y·(-3) after x gives x-3·y. For (y+1)·(-1) the brackets must stay, as x-y+1
    // would have another value.
    std::vector<Row> rows = {
        {"power", Power(x, Int(2)), "x^(2)"},
        {"sum base in brackets", Power(Sum({x, Int(1)}), Int(2)), "(x+1)^(2)"},
        {"product base in brackets", Power(Product({x, y}), Frac(1, 3)), "(y·x)^((1)/(3))"},
        {"power base in brackets", Power(Power(x, Frac(1, 2)), Frac(1, 3)), "(sqrt(x))^((1)/(3))"},
        {"exponent never in brackets of its own", Power(x, Sum({y, Int(1)})), "x^(y+1)"},
        {"negative base in brackets", Power(Int(-2), x), "(-2)^(x)"},
        {"fraction base in brackets", Power(Frac(2, 3), x), "((2)/(3))^(x)"},
        {"positive number base bare", Power(Int(2), x), "2^(x)"},
        {"square root", Power(x, Frac(1, 2)), "sqrt(x)"},
        {"cube root is a power", Power(x, Frac(1, 3)), "x^((1)/(3))"},
        {"three halves is a power", Power(x, Frac(3, 2)), "x^((3)/(2))"},
        {"reciprocal", Power(x, Int(-1)), "(1)/(x)"},
        {"reciprocal square", Power(x, Int(-2)), "(1)/(x^(2))"},
        {"sum with a negative number", Sum({x, Int(-2)}), "x-2"},
        {"negative first term keeps its sign", Sum({Int(-2), x}), "-2+x"},
        {"multiplier first", Product({x, y, Int(3)}), "3·y·x"},
        {"sum factor in brackets", Product({Sum({x, Int(1)}), y}), "y·(x+1)"},
        {"quotient", Quotient(x, y), "(x)/(y)"},
        {"negation", SymScalar(new UMinusRValue(x)), "-(x)"},
        {"rational", Frac(-1, 2), "(-1)/(2)"},
        {"integer", Int(-3), "-3"},
        {"later negative product term", Sum({x, Product({y, Int(-3)})}), "x-3·y"},
        {"later negated sum in brackets", Sum({x, Product({Sum({y, Int(1)}), Int(-1)})}), "x-(y+1)"},
        {"first term negative product", Sum({Product({x, Int(-1)}), y}), "-x+y"},
        {"product with minus one", Product({x, Int(-1)}), "-x"},
        {"product with a reciprocal is a fraction", Product({x, Power(y, Int(-1))}), "(x)/(y)"},
        {"multiplier over a power", Product({Power(x, Int(-2)), Int(3)}), "(3)/(x^(2))"},
    };
    for (Row const& row : rows) EXPECT_EQ(Layout(row.expression), row.text) << row.name;
}

} // namespace

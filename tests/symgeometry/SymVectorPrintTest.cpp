/*
 * Checks how symbolic vectors and points turn into text: algebra systems, programming languages,
 * content MathML and display layout. Small helpers build named variables and intermediate
 * variables, reduce the output to plain characters and count substrings, and one table of printers
 * lets the same checks run over many notations. Expected text is mostly assembled from what the
 * components or an equivalent vector print, so the tests pin down the framing around the
 * components more than the spelling of each scalar. The later tests concentrate on intermediate
 * variables, whose definitions have to appear once and before they are used.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "algebra/MathMLWriter.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalar.h"
#include "base/CEString.h"
#include "mathlayout/MathDisplayStyle.h"
#include "mathlayout/MathUIObject.h"
#include "symgeometry/SymCoregeom.h"

namespace {

SymScalar Var(char const* name, double value) { return SymScalar(CEString(name), SCReal(value), false); }

// The scalar prints as its name, while the definition stays reachable through
// As<RVIntermediateVariable>(GetRValue()). The tests use that to obtain the expected equation
// text.
SymScalar Intermediate(char const* name, SymScalar const& definition) {
    return SymScalar(new RVIntermediateVariable(CEString(name), definition));
}

// Lossy on purpose: any character from 0x80 up becomes '?'. Two texts that differ only in such
// characters therefore compare equal here, and exact checks have to compare the CEString values
// directly.
std::string Utf8(CEString const& text) {
    std::string out;
    for (wchar_t c : text) out += static_cast<char>(c < 0x80 ? c : '?');
    return out;
}

// The search resumes one character after each hit, so overlapping matches count: "aa" occurs twice
// in "aaa". An empty part would match at each position, giving the length plus one.
size_t Count(std::string const& text, std::string const& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Every notation of a vector as text, by name.
using Printer = std::function<CEString(SymVector&)>;
// The printers take a SymVector reference, so points and polar vectors go through the same calls
// as plain vectors. A notation added here is picked up by the test that loops over the table.
std::vector<std::pair<char const*, Printer>> AllNotations() {
    return {
        {"c", [](SymVector& v) { return v.AsCString(CEString("P")); }},
        {"c without name", [](SymVector& v) { return v.AsCString(); }},
        {"cpp", [](SymVector& v) { return v.AsCppString(CEString("P")); }},
        {"csharp", [](SymVector& v) { return v.AsCSharpString(CEString("P")); }},
        {"lua", [](SymVector& v) { return v.AsLuaString(CEString("P")); }},
        {"vb", [](SymVector& v) { return v.AsVBString(CEString("P"), static_cast<VBStyle>(0)); }},
        {"vba", [](SymVector& v) { return v.AsVBString(CEString("P"), static_cast<VBStyle>(1)); }},
        {"java", [](SymVector& v) { return v.AsJavaString(CEString("P")); }},
        {"java without name", [](SymVector& v) { return v.AsJavaString(); }},
        {"javascript", [](SymVector& v) { return v.AsJavaScriptString(CEString("P")); }},
        {"actionscript", [](SymVector& v) { return v.AsActionScriptString(CEString("P")); }},
        {"python", [](SymVector& v) { return v.AsPythonString(CEString("P")); }},
        {"matlab", [](SymVector& v) { return v.AsMatlabString(CEString("P")); }},
        {"mathematica", [](SymVector& v) { return v.AsMathematica(); }},
        {"maple", [](SymVector& v) { return v.AsMaple(); }},
        {"mupad", [](SymVector& v) { return v.AsMupad(); }},
        {"derive", [](SymVector& v) { return v.AsDerive(); }},
        {"maxima", [](SymVector& v) { return v.AsMaxima(); }},
        {"nspire", [](SymVector& v) { return v.AsNSpire(); }},
        {"mathml",
         [](SymVector& v) {
             // A new writer for each call, so nothing left in a writer by an earlier print can
             // affect the comparison.
             MathMLWriter writer;
             return v.AsMathML(&writer);
         }},
        {"text", [](SymVector& v) { return v.AsString(15); }},
    };
}

TEST(SymVectorPrinting, BracketFormsAndPlainText) {
    SymVector v(SymScalar(1), SymScalar(2), false);
    for (bool flag : {false, true}) {
        EXPECT_EQ(Utf8(v.AsMathematicaString(flag)), "{1,2}");
        // The braced list needs one common type, so these five members must keep the same
        // signature for the loop to compile. With number components the flag makes no difference
        // to the text.
        for (auto form : {&SymVector::AsMapleString, &SymVector::AsMupadString, &SymVector::AsDeriveString,
                          &SymVector::AsMaximaString, &SymVector::AsNSpireString})
            EXPECT_EQ(Utf8((v.*form)(flag)), "[1,2]");
    }
    EXPECT_EQ(Utf8(v.AsMathematica()), "{1,2}");
    for (CEString text : {v.AsMaple(), v.AsMupad(), v.AsDerive(), v.AsMaxima(), v.AsNSpire()})
        EXPECT_EQ(Utf8(text), "[1,2]");
    // Integer constants must look the same in each format, including 0x20 | 4, where the
    // fixed-point flag is set.
    for (int format : {0, 3, 15, 0x20 | 4}) {
        EXPECT_EQ(Utf8(v.AsString(format)), "(1,2)");
        EXPECT_EQ(Utf8(v.as_string(format)), "(1,2)");
    }

    // Fixed-point notation reaches the real constants of both components.
    SymVector reals(SymScalar(SCReal(0.5)), SymScalar(SCReal(-2.25)), false);
    // The expected text is put together from the components printed with the same format, so the
    // test fixes the brackets and comma without fixing the digits.
    EXPECT_EQ(Utf8(reals.AsString(0x20 | 3)), "(" + Utf8(SymScalar(SCReal(0.5)).AsString(0x20 | 3)) + "," +
                                                  Utf8(SymScalar(SCReal(-2.25)).AsString(0x20 | 3)) + ")");
    // Guards the check above: if the 0x20 flag were ignored everywhere, both sides there would
    // still agree.
    EXPECT_NE(reals.AsString(0x20 | 3), reals.AsString(3));

    // Without intermediate variables the form without argument is the bracket
    // form with the subscript flag set.
    SymVector named(Var("a", 1.0), Var("b", 2.0), false);
    EXPECT_EQ(named.AsMaple(), named.AsMapleString(true));
    EXPECT_EQ(named.AsMathematica(), named.AsMathematicaString(true));
}

TEST(SymVectorPrinting, PointsAndPolarVectorsPrintTheirCartesianComponents) {
    SymScalar r = Var("r", 2.0);
    SymScalar t = Var("t", 0.5);
    SymVector polar(new SymPolarVector(r, t));
    // The factors are written in the order r * cos(t), r * sin(t) because the comparison is on
    // text, where an equal value written differently would fail.
    SymVector cartesian(r * cos(t), r * sin(t), false);
    SymPoint point(Var("a", 1.0), Var("b", 2.0));
    SymVector same(Var("a", 1.0), Var("b", 2.0), false);
    for (auto& [name, print] : AllNotations()) {
        EXPECT_EQ(Utf8(print(polar)), Utf8(print(cartesian))) << name;
        // MathML is left out because a point is written there as a one-row matrix and a vector as
        // a vector element, as the content MathML test shows.
        if (std::string(name) != "mathml") {
            EXPECT_EQ(Utf8(print(point)), Utf8(print(same))) << name;
        }
        // Printing twice gives the same text.
        EXPECT_EQ(print(point), print(point)) << name;
    }
}

TEST(SymVectorPrinting, SourceGeneratorsPerNotation) {
    // Power and two-argument arctangent are used because their spelling depends on the language,
    // which makes it visible which generator produced the text.
    SymVector v(pow(Var("a", 1.0), Var("b", 2.0)), atan2(Var("y", 1.0), Var("x", 1.0)), false);
    // Leaving out the name must mean the same as passing an empty one.
    EXPECT_EQ(v.AsCString(), v.AsCString(CEString()));
    EXPECT_EQ(v.AsJavaString(), v.AsJavaString(CEString()));

    // Visual Basic proper for every style but 1, which is VBA.
    std::string vb = Utf8(v.AsVBString(CEString(), static_cast<VBStyle>(0)));
    std::string vba = Utf8(v.AsVBString(CEString(), static_cast<VBStyle>(1)));
    EXPECT_EQ(Utf8(v.AsVBString(CEString(), static_cast<VBStyle>(7))), vb);
    // The two dialects are told apart by the power: a Math.Pow call in one, the ^ operator between
    // parentheses in the other.
    EXPECT_NE(vb.find("Math.Pow("), std::string::npos) << vb;
    EXPECT_NE(vba.find(")^("), std::string::npos) << vba;

    // Lua through its math library; the Java family in its plain form.
    std::string lua = Utf8(v.AsLuaString(CEString()));
    EXPECT_NE(lua.find("math.pow("), std::string::npos) << lua;
    EXPECT_NE(lua.find("math.atan2("), std::string::npos) << lua;
    for (CEString text : {v.AsJavaString(), v.AsJavaScriptString(CEString()), v.AsActionScriptString(CEString())}) {
        EXPECT_NE(Utf8(text).find("Math.pow("), std::string::npos) << Utf8(text);
        EXPECT_EQ(Utf8(text).find("safePow"), std::string::npos);
    }
    // C++ comes from its own generator; its inline form matches C's.
    EXPECT_EQ(v.AsCppString(CEString("P")), v.AsCString(CEString("P")));
}

TEST(SymVectorPrinting, IntermediateVariablesTurnAlgebraFormsIntoProcedures) {
    SymScalar t = Intermediate("t", Var("a", 1.0) + SymScalar(1));
    struct Case {
        char const* name;
        SymVector vector;
    };
    // The variable sits in one component at a time, so a printer that looked for intermediate
    // variables in just x or just y would fail one of the cases.
    Case cases[] = {{"in y only", SymVector(Var("b", 1.0), t, false)},
                    {"in x only", SymVector(t, Var("b", 1.0), false)}};
    for (Case& c : cases) {
        std::string maple = Utf8(c.vector.AsMaple());
        EXPECT_NE(maple, Utf8(c.vector.AsMapleString(true))) << c.name;
        // The definition's text is taken from the variable itself, so the test does not depend on
        // how Maple equations are spelled.
        std::string local = Utf8(As<RVIntermediateVariable>(t.GetRValue())->EquationAsMaple());
        size_t at_local = maple.find(local);
        size_t at_x = maple.find("_x");
        size_t at_y = maple.find("_y");
        // These must stop the test on failure, because npos is the largest size_t: a missing "_y"
        // would otherwise pass the order check below.
        ASSERT_NE(at_local, std::string::npos) << maple;
        ASSERT_NE(at_x, std::string::npos) << maple;
        ASSERT_NE(at_y, std::string::npos) << maple;
        // The definition must come before the outputs, which refer to the variable, and x before
        // y.
        EXPECT_LT(at_local, at_x) << maple;
        EXPECT_LT(at_x, at_y) << maple;
        // The y output by each system's identifier rule: "_" is pattern
        // syntax in Mathematica, and a unit in TI-Nspire.
        std::pair<CEString, char const*> const outputs[] = {{c.vector.AsMathematica(), "uQQ05fQy"},
                                                            {c.vector.AsMupad(), "_y"},
                                                            {c.vector.AsDerive(), "_y"},
                                                            {c.vector.AsMaxima(), "_y"},
                                                            {c.vector.AsNSpire(), "u____y"}};
        for (auto const& [text, y] : outputs)
            EXPECT_NE(Utf8(text).find(y), std::string::npos) << c.name << ": " << Utf8(text);
    }
}

TEST(SymVectorPrinting, ContentMathML) {
    MathMLWriter writer;
    SymScalar a = Var("a", 1.0);
    SymScalar b = Var("b", 2.0);
    // The components' own markup serves as the building block, so what is checked is the element
    // wrapped around it.
    std::string xa = Utf8(a->AsMathML(&writer));
    std::string xb = Utf8(b->AsMathML(&writer));
    SymVector v(a, b, false);
    SymPoint p(a, b);
    EXPECT_EQ(Utf8(v.AsMathML(&writer)), "<vector>" + xa + xb + "</vector>");
    EXPECT_EQ(Utf8(p.AsMathML(&writer)), "<matrix><matrixrow>" + xa + xb + "</matrixrow></matrix>");
    // The call through the base reference must still produce the point's matrix form, so the
    // function has to dispatch on the actual type.
    SymExpressionObject& through_base = p;
    EXPECT_EQ(through_base.AsMathML(&writer), p.AsMathML(&writer));

    // Without intermediate variables nothing is added, the argument included.
    CEString text = v.AsMathML(&writer);
    // A separate copy is kept because AddMathMLForIVs may change its argument, as the second half
    // of this test shows.
    CEString const original = text;
    EXPECT_EQ(v.AddMathMLForIVs(text, &writer), original);
    EXPECT_EQ(text, original);

    // A variable shared by both components is defined once, after the one
    // its definition uses.
    SymScalar s = Intermediate("s", a * b);
    SymScalar t = Intermediate("t", s + SymScalar(1));
    // Here s is used directly in y and again inside t, and t is used in both components.
    // Collecting them without removing duplicates would give more than two definitions.
    SymVector uses(t * a, t + s, false);
    CEString with = uses.AsMathML(&writer);
    // Saved before the call, which replaces the argument with the full list. The prefix check
    // needs the bare vector.
    CEString const vector_text = with;
    CEString result = uses.AddMathMLForIVs(with, &writer);
    std::string out = Utf8(result);
    EXPECT_EQ(result, with);
    // Searching backwards from position 0 can match only at the start, so this tests that the list
    // opens with the unchanged vector.
    ASSERT_EQ(out.rfind("<list>" + Utf8(vector_text), 0), 0u) << out;
    EXPECT_EQ(out.substr(out.size() - 7), "</list>");
    // One equation for s and one for t.
    EXPECT_EQ(Count(out, "<eq/>"), 2u) << out;
    // Only the opening of each equation, up to the defined name, is searched for. A use of s
    // inside t's definition is not preceded by the eq element, so it cannot be mistaken for the
    // definition of s.
    std::string define_s = "<apply><eq/>" + Utf8(s->AsMathML(&writer));
    std::string define_t = "<apply><eq/>" + Utf8(t->AsMathML(&writer));
    size_t at_s = out.find(define_s);
    size_t at_t = out.find(define_t);
    ASSERT_NE(at_s, std::string::npos) << out;
    ASSERT_NE(at_t, std::string::npos) << out;
    EXPECT_LT(at_s, at_t);
}

TEST(SymVectorPrinting, LayoutRowsColumnsAndIntermediateVariables) {
    SymScalar a = Var("a", 1.0);
    SymScalar b = Var("b", 2.0);
    SymVector v(a, b, false);
    SymPoint p(a, b);
    MathDisplayStyle rows;
    MathDisplayStyle columns;
    columns.vectors_as_columns = true;
    // Layout objects are compared through their MathML, since they offer no direct comparison
    // here. Each call builds a new object.
    auto layout = [](SymVector& value, MathDisplayStyle const& style) {
        SCMUIObject object = value.AsMUIObject(style);
        return Utf8(object->AsMathML());
    };

    std::string row = layout(v, rows);
    std::string column = layout(v, columns);
    // The names a and b contain no comma, so a comma in the text comes from the row layout. A
    // column separates its entries without one.
    EXPECT_NE(row.find(","), std::string::npos) << row;
    EXPECT_EQ(column.find(","), std::string::npos) << column;
    EXPECT_NE(column, row);
    // A point ignores the column setting and looks like the vector's row form in both styles.
    EXPECT_EQ(layout(p, columns), row);
    EXPECT_EQ(layout(p, rows), row);

    MathDisplayStyle shown;
    shown.show_intermediate_variables = true;
    // Switching the variables on must not change a vector that has none.
    EXPECT_EQ(layout(v, shown), row);

    // One list of equations below the whole vector, each variable once; the
    // components do not list their own.
    SymScalar t = Intermediate("t", a + b);
    // Both components use t, so listing equations per component would show the definition twice.
    SymVector uses(t * a, t * b, false);
    std::string plain = layout(uses, rows);
    std::string with = layout(uses, shown);
    EXPECT_NE(with, plain);
    // The plain layout must survive as one unbroken piece. Equations placed inside a component
    // would split it and make this search fail.
    EXPECT_NE(with.find(plain), std::string::npos) << with;
    std::string equation = Utf8(As<RVIntermediateVariable>(t.GetRValue())->DefinitionAsMUIObject(rows)->AsMathML());
    EXPECT_EQ(Count(with, equation), 1u) << with;
}

} // namespace

// Every kind of layout, nested, printed as MathML that a real XML parser
// accepts and as TeX that LaTeX compiles.
#include "MathUITestSupport.h"

using namespace mui_test;

namespace {

// Builds a gallery of nested layouts and passes its printed MathML to xmllint and its TeX to
// pdflatex. Both main tests build the gallery afresh, print each entry and hand the strings to the
// shared checkers. Two counter-tests feed deliberately broken input to the same tools, to show
// that an error really is reported.
SCMUIObject Fraction(SCMUIObject const& a, SCMUIObject const& b) { return SCMUIObject(new MUIDivide(a, b)); }
SCMUIObject Power(SCMUIObject const& a, SCMUIObject const& b) { return SCMUIObject(new MUISuperscript(a, b)); }
SCMUIObject Index(SCMUIObject const& a, SCMUIObject const& b) { return SCMUIObject(new MUISubscript(a, b)); }

std::vector<SCMUIObject> Gallery() {
    std::vector<SCMUIObject> all;
    // A default handle has to print as well, since callers use it without a check.
    all.push_back(SCMUIObject());
    all.push_back(T("2x+1"));
    // The markup characters must come out escaped in MathML, and the ampersand is special in TeX
    // too.
    all.push_back(T("a<b & c>d"));
    all.push_back(T("\xCE\xB1\xCE\xB2+\xCF\x80r-\xCE\xA9"));
    // Every Greek letter, capitals and small, and the final sigma.
    std::wstring greek;
    for (wchar_t c = 0x0391; c <= 0x03C9; ++c) {
        // The range from 0x03AA to 0x03B0 lies between capitals and small letters and is skipped.
        if (c <= 0x03A9 || c >= 0x03B1) {
            greek.push_back(c);
            // A letter after each symbol shows whether the TeX control word is properly ended;
            // otherwise \alpha and x would merge into \alphax.
            greek.push_back(L'x');
        }
    }
    all.push_back(SCMUIObject(CEString(greek)));
    // Percent, hash and dollar signs all have a special meaning in TeX.
    all.push_back(T("50% of #1 costs $3"));
    all.push_back(T("x_{1}"));
    all.push_back(T("p") + Fraction(T("1"), T("x+1")) + T("-q"));
    all.push_back(SCMUIObject(new MUISqrt(T("b^2-4ac"))));
    all.push_back(Power(T("e"), Fraction(T("i\xCF\x80"), T("2"))));
    // Needs braces around the inner power, or TeX stops at a double superscript.
    all.push_back(Power(Power(T("x"), T("2")), T("3")));
    all.push_back(Index(T("a") + Index(T("x"), T("1")), T("2")));
    all.push_back(Power(Index(T("x"), T("i")), T("2")));
    all.push_back(
        SCMUIObject(new MUISummation(T("n"), T("k") + T("=") + T("1"), Power(T("k"), T("2"))->Parenthesize())));
    SCMUIObject integral(new MUIIntegration(T("1"), T("0"), Power(T("x"), T("2"))));
    all.push_back(integral + T("dx"));
    all.push_back(SCMUIObject(new MUIIndefiniteIntegration(T("f"), T("x"))));
    all.push_back(SCMUIObject(new MUIParentheses(Fraction(T("a"), T("b")))));
    all.push_back(SCMUIObject(new MUIAbs(T("x-1"))));
    auto* cases = new MUIArray(2, 2);
    cases->Cell(0, 0) = T("x");
    cases->Cell(0, 1) = T("x>0");
    cases->Cell(1, 0) = T("-x");
    cases->Cell(1, 1) = T("otherwise");
    all.push_back(SCMUIObject(new MUIPiecewise(SCMUIObject(cases))));
    // The middle cell is left unset, so printing has to cope with a gap between filled rows.
    auto* column = new MUIArray(3, 1);
    column->Cell(0, 0) = Fraction(T("1"), T("2"));
    column->Cell(2, 0) = SCMUIObject(new MUISqrt(T("3")));
    all.push_back(SCMUIObject(column));
    all.push_back(SCMUIObject(new MUIArray(1, 1)));
    return all;
}

} // namespace

TEST(MathUIOutputValidity, MathMLIsWellFormed) {
    std::vector<std::string> pieces;
    for (SCMUIObject const& layout : Gallery()) {
        pieces.push_back(MathML(layout));
    }
    ExpectWellFormedMathML(pieces, "gallery");
}

TEST(MathUIOutputValidity, MathMLRejectsWhatIsNotWellFormed) {
    // The check itself must fail on broken markup, or it proves nothing.
    ASSERT_TRUE(HaveProgram("xmllint"));
    std::filesystem::path dir = TempDir("mathml-broken");
    std::filesystem::path file = dir / "broken.xml";
    {
        // The inner scope closes the stream, so the file is complete before xmllint reads it.
        std::ofstream out(file);
        out << "<math><mrow><mi>a<b</mi></mrow></math>\n";
    }
    ToolResult r = RunTool({"xmllint", "--noout", "--nonet", file.string()}, dir);
    EXPECT_NE(r.status, 0);
}

TEST(MathUIOutputValidity, TexCompiles) {
    std::vector<std::string> formulas;
    for (SCMUIObject const& layout : Gallery()) {
        formulas.push_back(Tex(layout));
    }
    ExpectTexCompiles(formulas, "gallery");
}

TEST(MathUIOutputValidity, TexCheckRejectsBrokenTex) {
    // Without this check, a compiler that cannot start would look like one that rejected the
    // input.
    if (!HaveProgram("pdflatex")) {
        GTEST_SKIP() << "pdflatex is not installed";
    }
    // What the layout must never print: a double exponent, a control word
    // run into a letter, a stray alignment character.
    for (char const* broken : {"x^{2}^{3}", "\\alphax", "a&b"}) {
        // Each formula is compiled alone, because one error fails a whole document and would hide
        // whether the others are rejected.
        EXPECT_NE(CompileTex({broken}, "broken").status, 0) << broken;
    }
}

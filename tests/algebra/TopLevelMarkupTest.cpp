// The top-level printers: entity tables, the math element and TeX wrappers,
// and names holding markup characters, checked with xmllint and pdflatex.

#include <gtest/gtest.h>

#include <regex>

#include "../mathlayout/MathUITestSupport.h"
#include "FunctionalTestSupport.h"
#include "algebra/MathMLWriter.h"
#include "mathlayout/MathDisplayStyle.h"

using fntest::Var;
using mui_test::HaveProgram;
using mui_test::RunTool;
using mui_test::TempDir;
using rvtest::Utf8;

namespace {

// A character at or above 128 without a table entry comes back unchanged here, while the TeX
// converter below puts it in an \mbox. ASCII characters pass through both as they are.
std::string MathMLConverted(wchar_t c) { return Utf8(SymExpressionObject::ConvertMathMLEntities(CEString(1, c))); }
std::string TexConverted(wchar_t c) { return Utf8(SymExpressionObject::ConvertTexEntities(CEString(1, c))); }

// Each output in a document of its own, without a document type: no entity
// name is declared, so the output may use none.
void ExpectXmlParses(std::vector<std::string> const& outputs, std::string const& name) {
    // GTEST_SKIP returns from this helper only. The calling test carries on with its remaining
    // checks, and is reported as skipped unless one of them fails.
    if (!HaveProgram("xmllint")) GTEST_SKIP() << "xmllint is not installed";
    std::filesystem::path dir = TempDir("top-mathml-" + name);
    for (size_t i = 0; i < outputs.size(); ++i) {
        std::filesystem::path file = dir / ("output" + std::to_string(i) + ".xml");
        {
            // The inner scope closes the stream, so the text is on disk before xmllint opens the
            // file.
            std::ofstream out(file);
            out << outputs[i] << "\n";
        }
        mui_test::ToolResult r = RunTool({"xmllint", "--noout", "--nonet", file.string()}, dir);
        EXPECT_EQ(r.status, 0) << outputs[i] << "\n" << r.output;
    }
}

// Every formula in one document whose preamble defines the four table
// commands that standard LaTeX lacks.
void ExpectTexCompiles(std::vector<std::string> const& formulas, std::string const& name) {
    if (!HaveProgram("pdflatex")) GTEST_SKIP() << "pdflatex is not installed";
    std::filesystem::path dir = TempDir("top-tex-" + name);
    std::filesystem::path file = dir / "formulas.tex";
    std::string joined;
    {
        std::ofstream out(file);
        // The inputenc line is needed because characters without a TeX command stay in the
        // formulas as raw UTF-8 inside \mbox.
        out << "\\documentclass{article}\n\\usepackage[utf8]{inputenc}\n\\usepackage{amsmath}\n"
            << "\\newcommand{\\Alpha}{A}\n\\newcommand{\\Omicron}{O}\n\\newcommand{\\omicron}{o}\n"
            << "\\newcommand{\\sigmaf}{\\varsigma}\n\\begin{document}\n";
        // The blank line ends the paragraph, so each formula stands alone. The joined text serves
        // only the failure message, since one run covers all formulas.
        for (std::string const& formula : formulas) {
            out << formula << "\n\n";
            joined += formula + "\n";
        }
        out << "\\end{document}\n";
    }
    // With these options pdflatex never waits for input and stops at the first error with a
    // non-zero status.
    mui_test::ToolResult r = RunTool({"pdflatex", "-interaction=nonstopmode", "-halt-on-error", "-no-shell-escape",
                                      "-output-directory=" + dir.string(), file.string()},
                                     dir);
    EXPECT_EQ(r.status, 0) << joined << "\n" << r.output;
}

// The tags of a MathML text in order, without their contents. The layout
// splits a plain text into identifier, number and operator tokens, so those
// are left out: what a name must not change is the structure around them.
std::vector<std::string> Tags(std::string const& text) {
    // A name that reaches the text unescaped changes this list. In "<ci>a<b</ci>" the second match
    // is "<b</ci>" where a plain name gives "</ci>". A lone & adds no tag and goes unnoticed here.
    std::vector<std::string> tags;
    std::regex tag("<[^>]*>");
    std::regex token("</?m[ion]>");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), tag); it != std::sregex_iterator(); ++it)
        if (!std::regex_match(it->str(), token)) tags.push_back(it->str());
    return tags;
}

// Builds a^2/(b+1) + sin(b), so the second name appears both in a denominator and as a function
// argument. The values are fixed at 2 and 3, so two results differ only through their names.
SymScalar Expression(char const* a, char const* b) {
    SymScalar x = Var(a, 2.0);
    SymScalar y = Var(b, 3.0);
    return pow(x, rvtest::Int(2)) / (y + rvtest::Int(1)) + fntest::Sin(y);
}

} // namespace

TEST(TopLevelMarkup, EntityTables) {
    struct Row {
        wchar_t c;
        char const* mathml;
        char const* tex;
    } const rows[] = {
        {0x00E9, "&#233;", "\\mbox{\u00E9}"},
        {0x03C0, "&#960;", "\\pi "},
        {0x2264, "&#8804;", "\\le "},
        {0x00D7, "&#215;", "\\times "},
        {0x2102, "\u2102", "\\mbox{\u2102}"},
        {0x03C2, "&#962;", "\\sigmaf "},
        {0x00A0, "&#160;", "\\mbox{\u00A0}"},
        {0x221E, "&#8734;", "\\infty "},
        {0x20AC, "&#8364;", "\\mbox{\u20AC}"},
        {0x00B0, "&#176;", "\\deg "},
        {0x0391, "&#913;", "\\Alpha "},
        {0x2265, "&#8805;", "\\ge "},
        {L'<', "<", "<"},
        {L'&', "&", "&"},
        {L'"', "\"", "\""},
        {L'>', ">", ">"},
    };
    // The rows cover characters with an entry in both tables, in the MathML table only (U+00E9)
    // and in neither (U+2102). The ASCII markup characters come back unescaped, which lets the
    // converters run over finished markup without damaging its tags.
    for (Row const& row : rows) {
        EXPECT_EQ(MathMLConverted(row.c), row.mathml) << std::hex << int(row.c);
        EXPECT_EQ(TexConverted(row.c), row.tex) << std::hex << int(row.c);
    }
    // Conversion walks the whole text and leaves its argument alone.
    CEString text(L"a\u03C0<b\u2264c");
    EXPECT_EQ(Utf8(SymExpressionObject::ConvertMathMLEntities(text)), "a&#960;<b&#8804;c");
    EXPECT_EQ(Utf8(SymExpressionObject::ConvertTexEntities(text)), "a\\pi <b\\le c");
    EXPECT_EQ(Utf8(text), "a\u03C0<b\u2264c");

    // The TeX table: 63 commands, each a backslash, letters and one blank;
    // every other character is set as text.
    int tex_entries = 0;
    // The bound needs a wchar_t wider than 16 bits; a 16-bit one would wrap to zero and the loop
    // would not end.
    for (wchar_t c = 128; c < 0x10000; ++c) {
        std::string converted = TexConverted(c);
        if (converted == "\\mbox{" + Utf8(CEString(1, c)) + "}") continue;
        ++tex_entries;
        // The blank ends the command name. Without it, \pi followed by the letter b would read as
        // the unknown command \pib.
        EXPECT_TRUE(std::regex_match(converted, std::regex("\\\\[A-Za-z]+ "))) << converted;
    }
    EXPECT_EQ(tex_entries, 63);
}

// The MathML table against the HTML 4.01 list that Python carries: each of
// its characters is written as its numeric reference, which needs no DTD.
TEST(TopLevelMarkup, MathMLTableIsTheHtml401EntitySet) {
    if (!HaveProgram("python3")) GTEST_SKIP() << "python3 is not installed";
    std::filesystem::path dir = TempDir("top-entities");
    // Python prints the code point before the name, one pair a line, which is the order the
    // extraction below expects.
    mui_test::ToolResult r = RunTool(
        {"python3", "-c", "import html.entities as h\nfor n, c in sorted(h.name2codepoint.items()): print(c, n)"}, dir);
    ASSERT_EQ(r.status, 0) << r.output;
    std::map<int, std::string> expected;
    std::istringstream lines(r.output);
    int code;
    std::string name;
    while (lines >> code >> name) expected[code] = name;
    ASSERT_EQ(expected.size(), 252u);

    std::map<int, std::string> ours;
    for (wchar_t c = 128; c < 0x10000; ++c) {
        std::string converted = MathMLConverted(c);
        // A leading & is enough to tell a reference from an unchanged character, because the loop
        // starts at 128 and never converts & itself.
        if (converted[0] == '&') ours[c] = converted;
    }
    for (auto const& [c, entity] : expected) {
        if (c < 128) continue;
        // Indexing adds an empty string for a missing character, so a gap is reported here by its
        // entity name and no longer shows in the count below.
        EXPECT_EQ(ours[c], "&#" + std::to_string(c) + ";") << entity;
    }
    // Four of the 252 names stand for ASCII characters and are skipped, which leaves 248. An extra
    // entry in the table would raise the count.
    EXPECT_EQ(ours.size(), 248u);
}

TEST(TopLevelMarkup, MathElementAndTexWrappers) {
    SymScalar e = Expression("x", "\u03B1");
    MathDisplayStyle style;
    // The writer takes its settings from the same style that is passed to AsMathMLTop, so the
    // separately built content can match the wrapped one exactly.
    MathMLWriter writer(style.format, style.variable_values);
    std::string presentation = Utf8(SymExpressionObject::ConvertMathMLEntities(e.AsMUIObject(style)->AsMathML()));
    std::string content = Utf8(SymExpressionObject::ConvertMathMLEntities(e.AsMathML(&writer)));
    // Confirms that the alpha in the name was converted; otherwise the comparisons below would not
    // show that the wrapper converts entities.
    ASSERT_NE(presentation.find("&#945;"), std::string::npos) << presentation;

    std::vector<std::string> outputs;
    // Every output is kept as well as returned, so the texts compared here are the ones xmllint
    // parses afterwards.
    auto top = [&](bool p, bool c) {
        outputs.push_back(Utf8(e.AsMathMLTop(p, c, style)));
        return outputs.back();
    };
    EXPECT_EQ(top(false, false), "<math></math>");
    EXPECT_EQ(top(true, false), "<math>" + presentation + "</math>");
    EXPECT_EQ(top(false, true), "<math>" + content + "</math>");
    EXPECT_EQ(top(true, true), "<math><semantics>" + presentation + "<annotation-xml encoding='MathML-Content'>" +
                                   content + "</annotation-xml></semantics></math>");
    ExpectXmlParses(outputs, "wrappers");

    std::string tex = Utf8(SymExpressionObject::ConvertTexEntities(e.AsMUIObject(style)->AsTex()));
    // Types 0 to 2 each have a wrapper and 3 has none. The value 7 lies outside them and also
    // gives the bare formula.
    struct Row {
        int type;
        std::string expected;
    } const rows[] = {
        {0, "<math>" + tex + "</math>"}, {1, "$" + tex + "$"}, {2, "$$" + tex + "$$"}, {3, tex}, {7, tex},
    };
    std::vector<std::string> formulas;
    for (Row const& row : rows) {
        std::string text = Utf8(e.AsTexTop(style, static_cast<tex_type>(row.type)));
        EXPECT_EQ(text, row.expected) << row.type;
        // Only the dollar forms can stand in a document as they are. Type 0 carries a math
        // element, and the bare formula needs math mode, so it is added below between \[ and \].
        if (row.type == 1 || row.type == 2) formulas.push_back(text);
    }
    formulas.push_back("\\[" + tex + "\\]");
    ExpectTexCompiles(formulas, "wrappers");
}

TEST(TopLevelMarkup, IntermediateVariablesJoinTheContent) {
    SymScalar definition = Var("a", 1.0) + Var("b", 2.0);
    SymScalar iv = fntest::IV("k", definition);
    SymScalar e = iv * rvtest::Int(2);
    MathDisplayStyle style;
    std::string content = Utf8(e.AsMathMLTop(false, true, style));
    // Searching backwards from position 0 makes this a prefix test: the list must directly follow
    // the math element, with the definition's equation inside it.
    EXPECT_EQ(content.rfind("<math><list>", 0), 0u) << content;
    EXPECT_NE(content.find("<eq/>"), std::string::npos) << content;
    ExpectXmlParses({content, Utf8(e.AsMathMLTop(true, true, style))}, "intermediate");
}

// Names reach the markup: markup characters in them must stay character
// data, and TeX specials must not break the formula.
TEST(TopLevelMarkup, NamesWithMarkupCharactersKeepTheStructure) {
    MathDisplayStyle style;
    style.variable_values = true;
    SymScalar plain = Expression("p", "q");
    char const* hostile[][2] = {
        {"a<b", "c&d"}, {"e\"f", "g>h"}, {"</math>", "&amp;"}, {"<![CDATA[", "]]>"}, {"x<y\u00E9", "\u03C0&\u2264"},
    };
    std::vector<std::string> outputs;
    for (bool presentation : {false, true}) {
        for (bool content : {false, true}) {
            // Each pair of flags yields a different structure, so the expected tags are rebuilt
            // from the plain names for every combination.
            std::vector<std::string> expected_tags = Tags(Utf8(plain.AsMathMLTop(presentation, content, style)));
            for (auto const& names : hostile) {
                SymScalar e = Expression(names[0], names[1]);
                std::string output = Utf8(e.AsMathMLTop(presentation, content, style));
                EXPECT_EQ(Tags(output), expected_tags) << names[0] << " " << names[1] << ": " << output;
                outputs.push_back(output);
            }
        }
    }
    // Parsing catches what the tag lists can't, such as a bare & from "c&d", which leaves the tags
    // alone but is not well-formed XML.
    ExpectXmlParses(outputs, "names");

    // Each name would upset TeX in its own way if copied as it is: % hides the rest of the line, a
    // lone brace unbalances the groups, $ ends math mode, and a backslash starts a command.
    char const* specials[][2] = {
        {"a%b", "c#d"},
        {"e$f", "g&h"},
        {"i{j", "k}l"},
        {"m\\n", "o^p"},
        {"q~r", "s_t"},
        {"\\end", "}{"},
        {"\\", "^"},
        // Letters beyond ASCII that have no TeX command.
        {"caf\u00E9", "\u00FC\u00DF"},
    };
    std::vector<std::string> formulas;
    for (auto const& names : specials) {
        SymScalar e = Expression(names[0], names[1]);
        // Each pair of names is compiled in all three forms, since a name has to work in inline
        // and in display math. The bare form brings no delimiters and gets them here.
        formulas.push_back(Utf8(e.AsTexTop(style, tex_inline)));
        formulas.push_back(Utf8(e.AsTexTop(style, tex_display)));
        formulas.push_back("\\[" + Utf8(e.AsTexTop(style, tex_plain)) + "\\]");
    }
    ExpectTexCompiles(formulas, "names");
}

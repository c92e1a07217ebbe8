// The SVG formula renderer: renderings of literals, trees and expressions,
// the document wrapper, and the class-wide display system around a layout.
#include "../mathlayout/MathUITestSupport.h"
#include "CodeGenTestSupport.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalar.h"
#include "codegen/MathGlyphFont.h"
#include "codegen/MathSvgDisplaySystem.h"
#include "codegen/MathSvgRenderer.h"
#include "mathlayout/MathDisplayStyle.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <stdexcept>
#include <string>

namespace {

using codegen_test::Var;
using mui_test::Utf8;

// The text goes through CEString and comes back as UTF-8, so the tests compare bytes. The default
// colour is the one that the expected fill attribute spells out.
std::string DocumentText(MathSvgRendering const& r, char const* colour = "black") {
    return Utf8(MathSvgRenderer::Document(r, CEString(colour)));
}

// Picks out the single-quoted id attributes. The set drops order and repeats, so comparing sizes
// compares the number of distinct definitions.
std::set<std::string> Ids(std::string const& defs) {
    std::set<std::string> ids;
    const std::regex id("id='([^']*)'");
    for (auto it = std::sregex_iterator(defs.begin(), defs.end(), id); it != std::sregex_iterator(); ++it) {
        ids.insert((*it)[1]);
    }
    return ids;
}

TEST(MathSvgRenderer, LiteralXIsOneItalicGlyphOnTheBaseline) {
    MathSvgRendering r = MathSvgRenderer::RenderLiteral(CEString("x"), "");
    EXPECT_FALSE(r.empty);
    // The y axis points down and the baseline lies at 750: the box runs from 308, which is 442
    // above the baseline, to 308 + 453 = 761, which is 11 below it.
    EXPECT_EQ(r.minX, 0);
    EXPECT_EQ(r.minY, 308);
    EXPECT_EQ(r.width, 572);
    EXPECT_EQ(r.height, 453);
    EXPECT_EQ(r.body, "<use xlink:href='#g0' transform='translate(0,750) scale(1,-1)'/>\n");
    const std::string doc = DocumentText(r);
    // The size in em is the viewBox size divided by 1000, so 572 becomes 0.572em. The text stops
    // inside the path data; the outline itself is compared with the font's at the end of the test.
    const std::string head =
        "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'"
        " width='0.572em' height='0.453em' viewBox='0 308 572 453'>\n<defs>\n<path id='g0' d='M";
    // Searching backwards from position 0 can match there alone, which makes this a prefix test.
    EXPECT_EQ(doc.rfind(head, 0), 0u) << doc.substr(0, head.size());
    const std::string tail =
        "'/>\n</defs>\n<g fill='black'>\n"
        "<use xlink:href='#g0' transform='translate(0,750) scale(1,-1)'/>\n</g>\n</svg>\n";
    ASSERT_GE(doc.size(), tail.size());
    EXPECT_EQ(doc.substr(doc.size() - tail.size()), tail);
    EXPECT_EQ(r.defs, "<path id='g0' d='" +
                          std::string(MathGlyphFont::Path(MathGlyphFont::FindGlyph('x', MathGlyphVariant::Italic))) +
                          "'/>\n");
}

TEST(MathSvgRenderer, NothingVisibleGivesTheEmptyRenderingAndDocument) {
    // The last text is one character of three UTF-8 bytes without an outline in the font, so it
    // leaves nothing to draw either.
    for (char const* text : {"", " ", "   ", "\xE4\xB8\xAD"}) {
        MathSvgRendering r = MathSvgRenderer::RenderLiteral(CEString(text), "p_");
        EXPECT_TRUE(r.empty) << '"' << text << '"';
        EXPECT_TRUE(r.defs.empty());
        EXPECT_TRUE(MathSvgRenderer::Document(r, CEString("black")).empty()) << '"' << text << '"';
    }
    // Blank-only: still the empty rendering's fields, the box being flat.
    MathSvgRendering blank = MathSvgRenderer::RenderLiteral(CEString(" "), "");
    EXPECT_TRUE(blank.body.empty());
    EXPECT_EQ(blank.height, 0);
    EXPECT_TRUE(MathSvgRenderer::RenderTree(SCMUIObject(), "").empty);
    EXPECT_TRUE(MathSvgRenderer::Render(SymExpression(), MathDisplayStyle(), "", CEString("cm")).empty);
}

TEST(MathSvgRenderer, CharacterOutsideTheFontKeepsItsPlace) {
    MathSvgRendering r = MathSvgRenderer::RenderLiteral(CEString("\xE4\xB8\xAD"
                                                                 "x"),
                                                        "");
    // The unknown character advances the pen by 500 units but stays out of the box, which starts
    // at 500 and is as wide as x alone.
    EXPECT_EQ(r.minX, 500);
    EXPECT_EQ(r.width, 572);
    EXPECT_EQ(r.body, "<use xlink:href='#g0' transform='translate(500,750) scale(1,-1)'/>\n");
}

TEST(MathSvgRenderer, MarkupInALiteralBecomesOutlinesOnly) {
    MathSvgRendering r = MathSvgRenderer::RenderLiteral(CEString("</svg><script>alert(\"&amp;\")</script>"), "");
    ASSERT_FALSE(r.empty);
    const std::string doc = DocumentText(r);
    EXPECT_EQ(doc.find("script"), std::string::npos);
    EXPECT_EQ(doc.find("alert"), std::string::npos);
    EXPECT_EQ(doc.find("&amp;"), std::string::npos);
    // Every element of the body is a glyph use: the text is gone.
    const std::regex use("<use xlink:href='#g\\d+' transform='translate\\([-0-9.]+,[-0-9.]+\\) scale\\(1,-1\\)'/>\n");
    std::string rest = std::regex_replace(r.body, use, "");
    EXPECT_EQ(rest, "");
    // The closing tag and its newline take 7 characters, so finding the first closing tag there
    // shows that the literal added no earlier one.
    EXPECT_EQ(doc.find("</svg>"), doc.size() - 7);
}

TEST(MathSvgRenderer, FillColourIsEscapedInItsAttribute) {
    MathSvgRendering r = MathSvgRenderer::RenderLiteral(CEString("x"), "");
    const std::string doc = DocumentText(r, "red' onload=\"alert(1)\"><script>&</script>");
    EXPECT_NE(doc.find("<g fill='red&apos; onload=&quot;alert(1)&quot;&gt;&lt;script&gt;&amp;&lt;/script&gt;'>\n"),
              std::string::npos)
        << doc;
    EXPECT_EQ(doc.find("<script"), std::string::npos);
    // Control characters XML cannot hold are dropped.
    CEString colour("bl");
    // Puts U+0001 between the two halves. XML 1.0 cannot hold it even as a character reference, so
    // escaping would not help.
    colour += wchar_t(1);
    colour += L"ue";
    EXPECT_NE(Utf8(MathSvgRenderer::Document(r, colour)).find("<g fill='blue'>"), std::string::npos);
}

TEST(MathSvgRenderer, PrefixesKeepRenderingsApart) {
    MathSvgRendering a = MathSvgRenderer::RenderLiteral(CEString("x+y"), "m0_");
    MathSvgRendering b = MathSvgRenderer::RenderLiteral(CEString("x-y"), "m1_");
    EXPECT_EQ(Ids(a.defs), (std::set<std::string>{"m0_g0", "m0_g1", "m0_g2"}));
    EXPECT_EQ(Ids(b.defs), (std::set<std::string>{"m1_g0", "m1_g1", "m1_g2"}));
    EXPECT_NE(a.body.find("#m0_g2"), std::string::npos);
    // Ids count up from g0 whatever the formula, so two renderings placed in one page need
    // different prefixes; otherwise a use in one could resolve to a glyph of the other.
    MathSvgRendering same = MathSvgRenderer::RenderLiteral(CEString("x-y"), "m0_");
    EXPECT_EQ(Ids(same.defs), Ids(a.defs)) << "the same prefix gives the same ids";
}

TEST(MathSvgRenderer, ExpressionWithSuffix) {
    SymScalar x = Var("x");
    SymExpression fraction(x / (Var("y") + SymScalar(1)));
    MathSvgRendering plain = MathSvgRenderer::Render(fraction, MathDisplayStyle(), "e_", CEString());
    MathSvgRendering suffixed = MathSvgRenderer::Render(fraction, MathDisplayStyle(), "e_", CEString(" cm"));
    ASSERT_FALSE(plain.empty);
    // The fraction has a rule, the suffix adds the two upright letters.
    EXPECT_NE(plain.body.find("<rect "), std::string::npos);
    EXPECT_EQ(plain.defs.substr(0, 14), "<path id='e_g0");
    // Widths are in thousandths of an em, so the suffix must add more than 0.8em. Its blank adds
    // width but no definition.
    EXPECT_GT(suffixed.width, plain.width + 800);
    EXPECT_EQ(Ids(suffixed.defs).size(), Ids(plain.defs).size() + 2);
}

// A node whose layout fails halfway.
class ThrowingBox : public MUIObject {
public:
    void ComputeLocation(int) override {}
    // The exception has to unwind through RenderTree, which is the path where a restore is easily
    // missed.
    void Display(int, int, int) override { throw std::runtime_error("layout failed"); }
};

TEST(MathSvgRenderer, DisplaySystemPointerIsRestoredOnEveryPath) {
    MathSvgDisplaySystem outer("outer_");
    // The pointer is static and outlives this test, while outer is a local: without putting the
    // old value back it would dangle. The checks use EXPECT, which carries on, so a failed one
    // still reaches the restore.
    MathDisplaySystem* const saved = MUIObject::m_display_system;
    MUIObject::m_display_system = &outer;
    MathSvgRenderer::RenderLiteral(CEString("x"), "");
    EXPECT_EQ(MUIObject::m_display_system, &outer);
    SCMUIObject failing(new ThrowingBox);
    EXPECT_THROW(MathSvgRenderer::RenderTree(failing, ""), std::runtime_error);
    EXPECT_EQ(MUIObject::m_display_system, &outer);
    MUIObject::m_display_system = saved;
    // The renderer drew on its own system only.
    EXPECT_TRUE(outer.body.empty());
}

} // namespace

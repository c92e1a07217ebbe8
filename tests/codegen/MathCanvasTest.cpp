// The formula canvases: font texts, the lines and elements each drawing step
// writes, the measures, and texts and colours that must not escape their
// literals or markup.

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../frontend/ProcessRunner.h"
#include "CodeGenTestSupport.h"
#include "algebra/RValue.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalar.h"
#include "base/Downcast.h"
#include "base/Utility.h"
#include "base/namegen.h"
#include "codegen/CodeGenerator.h"
#include "codegen/MathCanvas.h"
#include "codegen/SVGMathCanvas.h"

namespace {

using namespace codegen_test;

// Checks the text that three formula canvases, for JavaScript, Lua and SVG, generate for drawing
// and measuring. Drawing calls append to a codefragment that a test shares with one or more
// canvases, while font and width requests return text or symbolic values and leave the fragment
// alone. The first tests compare that output with exact strings. The later ones draw awkward texts
// and colours, wrap the fragment in a script or an SVG document, and let node, lua5.4 or xmllint
// read it back, so what counts there is what the reader understood. Those tests skip themselves
// when their program is not installed.
MathFont FontOf(int size, int family, int style, int weight) {
    MathFont font;
    font.size = size;
    font.family = family;
    font.style = style;
    font.weight = weight;
    return font;
}

TEST(MathFontText, JavaScriptAndLuaFontTexts) {
    // One font with the text wanted from both languages, so a row also shows where the two differ.
    struct Case {
        int size, family, style, weight;
        char const* javascript;
        char const* lua;
    };
    // JavaScript sizes are the given size times 3/2, cut to a whole number: 11 gives 16, 13 gives
    // 19 and 1 stays 1. Lua keeps the size as given. Weight 2 is bold in both, but weight 1 is a
    // light 300 in JavaScript and leaves no mark in Lua. The last two rows fix what happens for a
    // family outside 0 to 5: the name is left empty and the rest of the text is still written.
    Case const cases[] = {
        {11, 0, 0, 0, "'400 16px sans-serif'", "\"sansserif\",\"r\",11"},
        {20, 2, 0, 2, "'700 30px serif'", "\"serif\",\"b\",20"},
        {13, 1, 1, 2, "'700 italic 19px fantasy'", "\"serif\",\"bi\",13"},
        {1, 3, 1, 1, "'300 italic 1px cursive'", "\"serif\",\"i\",1"},
        {0, 4, 0, 7, "'400 0px sans-serif'", "\"sansserif\",\"r\",0"},
        {12, 5, 2, 0, "'400 18px monospace'", "\"sansserif\",\"r\",12"},
        {11, 6, 0, 0, "'400 16px '", ",\"r\",11"},
        {11, -1, 0, 0, "'400 16px '", ",\"r\",11"},
    };
    for (Case const& c : cases) {
        MathFont font = FontOf(c.size, c.family, c.style, c.weight);
        EXPECT_EQ(Narrow(JavaScriptMathCanvas::FontString(font)), c.javascript) << c.family << " " << c.size;
        codefragment fragment;
        // The canvas gets the address of the fragment, so the fragment must outlive it. The check
        // at the end of the loop relies on this link: asking for a font must not add anything to
        // the script.
        JavaScriptMathCanvas javascript(CEString("ctx"), &fragment, CEString("'red'"), CEString("0"), CEString("0"));
        javascript.font = font;
        EXPECT_EQ(Narrow(javascript.Font(c.size)), c.javascript);
        LuaMathCanvas lua(CEString("gc"), &fragment, CEString("{1, 2, 3}"), CEString("0"), CEString("0"));
        lua.font = font;
        EXPECT_EQ(Narrow(lua.Font(c.size)), c.lua) << c.family << " " << c.size;
        EXPECT_TRUE(fragment.text.empty());
    }
    // A default font gives 16px, which under the 3/2 rule means a starting size of 11. The canvas
    // tests below depend on these defaults, since they never set a font of their own.
    MathFont start;
    EXPECT_EQ(Narrow(JavaScriptMathCanvas::FontString(start)), "'400 16px sans-serif'");
    EXPECT_FALSE(start.flag);
    EXPECT_TRUE(start.text.empty());
}

// Named symbols instead of numbers, so that the expected strings show which argument landed in
// which position, for example (x+w) for a right edge.
struct Box {
    SymScalar x = Var("x");
    SymScalar y = Var("y");
    SymScalar w = Var("w");
    SymScalar h = Var("h");
};

// Compares the whole fragment at once, so the order of the calls, the separators and the line ends
// are fixed along with the arguments.
TEST(JavaScriptMathCanvas, WritesOneCallPerDrawingStep) {
    codefragment fragment;
    // Colour and offsets are passed as ready-made script text. The offsets come out digit for
    // digit, 1.500000 and not 1.5, because they are never turned into numbers on the way.
    JavaScriptMathCanvas canvas(CEString("ctx"), &fragment, CEString("'rgba(255, 0, 0, 1.00)'"), CEString("1.500000"),
                                CEString("-2.000000"));
    Box b;
    canvas.DisplayText(L"ab", 11, SymScalar(3), SymScalar(4));
    // A null text is allowed and is written as the empty literal ''. The size argument decides the
    // font here: 13 becomes 19px although the canvas font itself was not changed.
    canvas.DisplayText(nullptr, 13, b.x, b.y);
    canvas.DrawLine(b.x, b.y, SymScalar(5), b.h);
    // Both parentheses use the same script function, and the order of the corners tells them
    // apart: the left one runs from (x+w),(y+h) to x,y, the right one from x,y to (x+w),(y+h).
    // Swapping the two pairs would mirror the shape.
    canvas.DrawLeftParenthesis(b.x, b.y, b.w, b.h);
    canvas.DrawRightParenthesis(b.x, b.y, b.w, b.h);
    canvas.DrawLeftCurlyBracket(b.x, b.y, b.w, b.h);
    canvas.DrawRightCurlyBracket(b.x, b.y, b.w, b.h);
    EXPECT_EQ(Narrow(fragment.text),
              "drawScreenStringOffset(TranMat,ctx,1.500000,-2.000000,3,4,'ab','rgba(255, 0, 0, 1.00)',"
              "'400 16px sans-serif');\n"
              "drawScreenStringOffset(TranMat,ctx,1.500000,-2.000000,x,y,'','rgba(255, 0, 0, 1.00)',"
              "'400 19px sans-serif');\n"
              "drawScreenLineOffset(TranMat,ctx,1.500000,-2.000000,x,y,5,h,'rgba(255, 0, 0, 1.00)',1);\n"
              "drawParenthesisOffset(TranMat,ctx,1.500000,-2.000000,(x+w),(y+h),x,y,'rgba(255, 0, 0, 1.00)',1);\n"
              "drawParenthesisOffset(TranMat,ctx,1.500000,-2.000000,x,y,(x+w),(y+h),'rgba(255, 0, 0, 1.00)',1);\n"
              "drawCurlyBracketOffset(TranMat,ctx,1.500000,-2.000000,(x+w),(y+h),x,y,'rgba(255, 0, 0, 1.00)',1);\n");
}

TEST(JavaScriptMathCanvas, MeasuresHeightsAsConstantsAndWidthsAsFreshVariables) {
    codefragment fragment;
    JavaScriptMathCanvas canvas(CEString("ctx"), &fragment, CEString("'black'"), CEString("0"), CEString("0"));
    // Height depends on the size alone, 11*3/2 cut to 16, so even an empty text has a height. No
    // variable is created for it, which is why a null name generator is accepted.
    EXPECT_EQ(Narrow(canvas.TextHeight(CEString("x"), 11, nullptr).AsString(15)), "16");
    EXPECT_EQ(Narrow(canvas.TextHeight(CEString(), 13, nullptr).AsString(15)), "19");
    SimpleNameGenerator names(nullptr, CEString("tw"));
    // The same text and size are measured twice on purpose: the results must be two variables with
    // different names, because a script that declares both would otherwise declare one name twice.
    SymScalar first = canvas.TextWidth(CEString("ab"), 11, &names);
    SymScalar second = canvas.TextWidth(CEString("ab"), 11, &names);
    // The type is asserted before the downcast, so a wrong node ends the test here instead of
    // being read as a string dimension variable.
    ASSERT_EQ(first.type(), rv_string_dimension_variable);
    ASSERT_EQ(second.type(), rv_string_dimension_variable);
    auto const* one = As<RVStringDimensionVariable>(first.GetRValue());
    auto const* two = As<RVStringDimensionVariable>(second.GetRValue());
    EXPECT_NE(one->Name().AsString(), two->Name().AsString());
    // The variable carries the measuring call as text, to be run by the script. Its value on the
    // C++ side is 0, and nothing is written to the fragment, so whoever uses the width must write
    // the assignment too.
    EXPECT_EQ(Narrow(one->Dimension()), "screenTextWidth(ctx,'ab','400 16px sans-serif')");
    EXPECT_EQ(one->AsSCReal().AsDouble(), 0.0);
    EXPECT_TRUE(fragment.text.empty());
}

TEST(LuaMathCanvas, WritesTheSameCallsWithLuaFontsAndLines) {
    codefragment fragment;
    LuaMathCanvas canvas(CEString("gc"), &fragment, CEString("{255, 0, 0}"), CEString("1.5"), CEString("2.5"));
    Box b;
    canvas.DisplayText(L"ab", 11, SymScalar(3), SymScalar(4));
    // The number 5 is written as 5.0 here, while the 3 and 4 of the text call above stay whole.
    // The line call also has a trailing "smooth" style that the JavaScript one lacks.
    canvas.DrawLine(b.x, b.y, SymScalar(5), b.h);
    canvas.DrawLeftParenthesis(b.x, b.y, b.w, b.h);
    canvas.DrawRightCurlyBracket(b.x, b.y, b.w, b.h);
    EXPECT_EQ(Narrow(fragment.text),
              "drawScreenStringOffset(TranMat,gc,1.5,2.5,3,4,'ab',{255, 0, 0},\"sansserif\",\"r\",11);\n"
              "drawScreenLineOffset(TranMat,gc,1.5,2.5,x,y,5.0,h,{255, 0, 0},1,\"smooth\")\n"
              "drawParenthesisOffset(TranMat,gc,1.5,2.5,(x+w),(y+h),x,y,{255, 0, 0},1);\n");
    SimpleNameGenerator names(nullptr, CEString("m"));
    // In Lua the height is a run-time measure as well, unlike the JavaScript constant, so both
    // calls need the name generator. Both go through platform.withGC, which gets the function and
    // its arguments separately.
    SymScalar width = canvas.TextWidth(CEString("ab"), 11, &names);
    SymScalar height = canvas.TextHeight(CEString("ab"), 11, &names);
    ASSERT_EQ(width.type(), rv_string_dimension_variable);
    ASSERT_EQ(height.type(), rv_string_dimension_variable);
    EXPECT_EQ(Narrow(As<RVStringDimensionVariable>(width.GetRValue())->Dimension()),
              "platform.withGC(screenTextWidth,\"ab\",\"sansserif\",\"r\",11)");
    EXPECT_EQ(Narrow(As<RVStringDimensionVariable>(height.GetRValue())->Dimension()),
              "platform.withGC(screenTextHeight,'ab',\"sansserif\",\"r\",11)");
}

TEST(SVGMathCanvas, WritesElementsAndConstantMeasures) {
    codefragment fragment;
    SVGMathCanvas canvas(&fragment, CEString("black"), CEString("h"), CEString("v"));
    Box b;
    canvas.DisplayText(L"a", 11, b.x, b.y);
    canvas.DisplayText(nullptr, 10, SymScalar(1), SymScalar(2));
    canvas.DrawLine(SymScalar(1), SymScalar(2), SymScalar(3), SymScalar(4));
    // With x 10, y 20, width 4 and height 8 the curve starts at 14,20, bends towards 10,24 and
    // ends at 14,28, taking safePow(2,-1) as one half. The right parenthesis swaps 10 and 14.
    canvas.DrawLeftParenthesis(SymScalar(10), SymScalar(20), SymScalar(4), SymScalar(8));
    canvas.DrawRightParenthesis(SymScalar(10), SymScalar(20), SymScalar(4), SymScalar(8));
    // A curly bracket is two curves that meet at half height. For the left one they join at 10,24,
    // with control points a quarter and three quarters down, at 10,22 and 10,26.
    canvas.DrawLeftCurlyBracket(SymScalar(10), SymScalar(20), SymScalar(4), SymScalar(8));
    canvas.DrawRightCurlyBracket(SymScalar(10), SymScalar(20), SymScalar(4), SymScalar(8));
    EXPECT_EQ(Narrow(fragment.text),
              "<text x='x' y='y' font-size='11' font-family='serif' fill='black'>a</text>\n"
              "<text x='1' y='2' font-size='10' font-family='serif' fill='black'></text>\n"
              "<line x1='1' y1='2' x2='3' y2='4' stroke='black' stroke-width='1'/>\n"
              "<path d='M (10+4),20 Q 10,(20+(8*safePow(2,-1))) (10+4),(20+8)' stroke='black' fill='none' "
              "stroke-width='1'/>\n"
              "<path d='M 10,20 Q (10+4),(20+(8*safePow(2,-1))) 10,(20+8)' stroke='black' fill='none' "
              "stroke-width='1'/>\n"
              "<path d='M (10+4),20 Q 10,(20+(8*safePow(4,-1))) 10,(20+(8*safePow(2,-1))) Q "
              "10,(20+((8*3)*safePow(4,-1))) (10+4),(20+8)' stroke='black' fill='none' stroke-width='1'/>\n"
              "<path d='M 10,20 Q (10+4),(20+(8*safePow(4,-1))) (10+4),(20+(8*safePow(2,-1))) Q "
              "(10+4),(20+((8*3)*safePow(4,-1))) 10,(20+8)' stroke='black' fill='none' stroke-width='1'/>\n");
    struct Measure {
        char const* text;
        int size;
        int width;
        int height;
    };
    // The rows fit a width of 0.6 times the size per character and a height of 1.2 times the size,
    // both cut down and not rounded: "a" at 11 is 6.6, so 6, and "abc" at 1 is 1.8, so 1. Being
    // constants, they need no name generator.
    Measure const measures[] = {{"a", 11, 6, 13}, {"ab", 10, 12, 12}, {"", 11, 0, 13}, {"abc", 1, 1, 1}};
    for (Measure const& m : measures) {
        EXPECT_EQ(Narrow(canvas.TextWidth(CEString(m.text), m.size, nullptr).AsString(15)), std::to_string(m.width));
        EXPECT_EQ(Narrow(canvas.TextHeight(CEString(m.text), m.size, nullptr).AsString(15)), std::to_string(m.height));
    }
    EXPECT_EQ(Narrow(canvas.FontAttributes(11)), "font-size='11' font-family='serif'");
    // The canvas keeps both offsets as given, yet neither h nor v shows up in the elements
    // compared above.
    EXPECT_EQ(Narrow(canvas.horizontal_offset + canvas.vertical_offset), "hv");
}

// A colour is written only when it is one: anything else becomes black.
TEST(MathCanvasColour, OnlyColoursReachTheScript) {
    struct Case {
        char const* given;
        char const* javascript;
        char const* lua;
    };
    // The first six rows are colours for JavaScript only, the next two for Lua only, and the rest
    // for neither. JavaScript wants a matching pair of quotes around a name, three or six hex
    // digits, or an rgb form, so five digits or a quote closed by the other kind fall back to
    // black. Lua wants a table of three plain numbers, so {} and a table holding a call fall back
    // too.
    Case const cases[] = {
        {"'red'", "'red'", "{0, 0, 0}"},
        {"\"DarkSlateGray\"", "\"DarkSlateGray\"", "{0, 0, 0}"},
        {"'#0a0B0c'", "'#0a0B0c'", "{0, 0, 0}"},
        {"'#abc'", "'#abc'", "{0, 0, 0}"},
        {"'rgba(255, 0, 0, 1.00)'", "'rgba(255, 0, 0, 1.00)'", "{0, 0, 0}"},
        {"'rgb(10%, 20%, 30%)'", "'rgb(10%, 20%, 30%)'", "{0, 0, 0}"},
        {"{255, 0, 0}", "'black'", "{255, 0, 0}"},
        {"{0.5,1,2}", "'black'", "{0.5,1,2}"},
        {"'red');x();('", "'black'", "{0, 0, 0}"},
        {"'red\"", "'black'", "{0, 0, 0}"},
        {"'#abcde'", "'black'", "{0, 0, 0}"},
        {"'rgb(1,2,3));x(('", "'black'", "{0, 0, 0}"},
        {"red", "'black'", "{0, 0, 0}"},
        {"''", "'black'", "{0, 0, 0}"},
        {"{1, 2, x()}", "'black'", "{0, 0, 0}"},
        {"{}", "'black'", "{0, 0, 0}"},
        {"", "'black'", "{0, 0, 0}"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(Narrow(JavaScriptColour(CEString(c.given))), c.javascript) << c.given;
        EXPECT_EQ(Narrow(LuaColour(CEString(c.given))), c.lua) << c.given;
    }
}

// Texts that would end a string literal, a line or the page's script.
std::vector<CEString> HostileTexts() {
    // The last text is harmless and shows that ordinary accented and Greek letters survive. In the
    // mixed text the z after \x01 matters: a hex digit in its place would be read as part of the
    // escape. All characters lie below U+10000, which HexCodes relies on.
    return {CEString(L"'"),
            CEString(L"\\"),
            CEString(L"\n"),
            CEString(L"</script><script>x()</script>"),
            CEString(L"\u2028"),
            CEString(L"a\"b\r\u2029<!--\t\x01z'); x(); ('"),
            CEString(L"\u00e9\u03b1 plain")};
}

// Turns a text into lower-case hex codes separated by spaces, "</" giving "3c 2f", in the same
// form as the codes helpers inside the scripts. Texts with line breaks can then be compared in
// line-based output. JavaScript counts UTF-16 units and Lua counts code points, and the two agree
// only for characters below U+10000.
std::string HexCodes(CEString const& text) {
    std::ostringstream out;
    out << std::hex;
    bool first = true;
    for (wchar_t c : text) {
        if (!first) out << ' ';
        first = false;
        out << static_cast<unsigned>(c);
    }
    return out.str();
}

// The stream is a temporary that closes at the end of its statement, so the content is on disk
// before the path reaches another process. Binary mode keeps line ends exactly as given.
std::string WriteFile(std::string const& name, std::string const& text) {
    std::string path = std::string(LUMBRA_TEST_TMPDIR) + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// The lines in a page's script element: the script as a browser cuts it
// (up to the first "</script") passes node's syntax check, and run with
// stub drawing functions it hands each stub the original texts, and black
// for a colour that is none.
TEST(JavaScriptMathCanvas, HostileTextsStayStringsInThePageScript) {
    if (access("/usr/bin/node", X_OK) != 0) GTEST_SKIP() << "node not installed";
    codefragment fragment;
    JavaScriptMathCanvas canvas(CEString("ctx"), &fragment, CEString("'red'"), CEString("0"), CEString("0"));
    // Both canvases write to one fragment, so their calls end up in one script in the order they
    // are made here.
    JavaScriptMathCanvas hostile_colour(CEString("ctx"), &fragment, CEString("'red');x();('"), CEString("0"),
                                        CEString("0"));
    SimpleNameGenerator names(nullptr, CEString("tw"));
    std::string expected;
    for (CEString const& text : HostileTexts()) {
        canvas.DisplayText(text.c_str(), 11, SymScalar(1), SymScalar(2));
        SymScalar width = canvas.TextWidth(text, 11, &names);
        auto const* measured = As<RVStringDimensionVariable>(width.GetRValue());
        // TextWidth only returns the variable, so the declaration is written by hand. Without it
        // the measuring call would never run and its copy of the text would go untested.
        fragment.Add(CEString("var ") + measured->Name().AsString() + CEString(" = ") + measured->Dimension() +
                     CEString(";"));
        // Per text the stubs report three lines: the codes and the colour from the drawing call,
        // then the codes again from the measuring call. For a single quote that is 27, red, 27.
        expected += HexCodes(text) + "\nred\n" + HexCodes(text) + "\n";
    }
    hostile_colour.DrawLine(SymScalar(1), SymScalar(2), SymScalar(3), SymScalar(4));
    expected += "black\n";
    // The stubs record what they receive in got. The function x is called by code hidden in some
    // texts and in the bad colour, so if any of it ran, an INJECTED line would spoil the
    // comparison.
    std::string script =
        "var TranMat = null, ctx = null, got = [];\n"
        "function x() { got.push('INJECTED'); }\n"
        "function codes(s) { var r = []; for (var i = 0; i < s.length; i++) r.push(s.charCodeAt(i).toString(16));"
        " return r.join(' '); }\n"
        "function drawScreenStringOffset(m, c, l, t, x0, y0, text, colour, font) { got.push(codes(text));"
        " got.push(colour); }\n"
        "function drawScreenLineOffset(m, c, l, t, x0, y0, x1, y1, colour, w) { got.push(colour); }\n"
        "function screenTextWidth(c, text, font) { got.push(codes(text)); return 0; }\n" +
        toUTF8(fragment.text) + "console.log(got.join('\\n'));\n";
    std::string page = "<!DOCTYPE html><html><body><script>\n" + script + "</script></body></html>\n";
    // The 8 is the length of "<script>". The first match is the page's own tag, as the generated
    // text comes after it.
    size_t open = page.find("<script>") + 8;
    size_t close = open;
    // Steps from one "</" to the next until the tag name is script in any letter case, as a
    // browser does. The page ends with its own closing tag, so the search always finds a match and
    // close never becomes npos.
    while (close < page.size()) {
        close = page.find("</", close);
        std::string tag = page.substr(close + 2, 6);
        // The cast to unsigned char is needed because the text is UTF-8: bytes from 0x80 up may be
        // negative as char, and std::tolower is undefined for those.
        for (char& c : tag) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (tag == "script") break;
        close += 2;
    }
    std::string cut = page.substr(open, close - open);
    // The extra newline is the one after the opening tag. If a text had kept a raw "</script", the
    // cut would stop early and differ here.
    ASSERT_EQ(cut, "\n" + script);
    std::string path = WriteFile("canvas_page_script.js", cut);
    // The check only parses, so a broken literal is reported as a syntax error before anything is
    // run.
    ProcessResult check = RunProcess("/usr/bin/node", {"--check", path}, "");
    ASSERT_EQ(check.exitStatus, 0) << check.err << "\n" << script;
    ProcessResult run = RunProcess("/usr/bin/node", {path}, "");
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, expected) << script;
}

TEST(LuaMathCanvas, HostileTextsStayStringsInLua) {
    if (access("/usr/bin/lua5.4", X_OK) != 0) GTEST_SKIP() << "lua5.4 not installed";
    codefragment fragment;
    LuaMathCanvas canvas(CEString("gc"), &fragment, CEString("{1, 2, 3}"), CEString("0"), CEString("0"));
    LuaMathCanvas hostile_colour(CEString("gc"), &fragment, CEString("{1}) x() f({"), CEString("0"), CEString("0"));
    SimpleNameGenerator names(nullptr, CEString("m"));
    std::string expected;
    for (CEString const& text : HostileTexts()) {
        canvas.DisplayText(text.c_str(), 11, SymScalar(1), SymScalar(2));
        // The braces evaluate from left to right, so the width variable is named and declared
        // before the height variable. Both stubs report the same codes, so expected lists them
        // twice after the colour.
        for (SymScalar measure : {canvas.TextWidth(text, 11, &names), canvas.TextHeight(text, 11, &names)}) {
            auto const* measured = As<RVStringDimensionVariable>(measure.GetRValue());
            fragment.Add(CEString("local ") + measured->Name().AsString() + CEString(" = ") + measured->Dimension());
        }
        expected += HexCodes(text) + "\n1,2,3\n" + HexCodes(text) + "\n" + HexCodes(text) + "\n";
    }
    hostile_colour.DrawLine(SymScalar(1), SymScalar(2), SymScalar(3), SymScalar(4));
    expected += "0,0,0\n";
    // The withGC stub passes on only the arguments after the function, so the measuring stubs
    // receive the text first. Colours arrive as tables and are joined with commas, which makes {1,
    // 2, 3} print as 1,2,3. utf8.codes raises an error on malformed UTF-8, so the encoding is
    // tested as well.
    std::string script =
        "TranMat, gc = nil, nil\n"
        "local got = {}\n"
        "function x() got[#got + 1] = 'INJECTED' end\n"
        "local function codes(s) local r = {} for _, c in utf8.codes(s) do r[#r + 1] = string.format('%x', c) end"
        " return table.concat(r, ' ') end\n"
        "function drawScreenStringOffset(m, c, l, t, x0, y0, text, colour, family, style, size)"
        " got[#got + 1] = codes(text) got[#got + 1] = table.concat(colour, ',') end\n"
        "function drawScreenLineOffset(m, c, l, t, x0, y0, x1, y1, colour, w, style)"
        " got[#got + 1] = table.concat(colour, ',') end\n"
        "function screenTextWidth(text, family, style, size) got[#got + 1] = codes(text) return 0 end\n"
        "function screenTextHeight(text, family, style, size) got[#got + 1] = codes(text) return 0 end\n"
        "platform = {withGC = function(f, ...) return f(...) end}\n" +
        toUTF8(fragment.text) + "for _, g in ipairs(got) do print(g) end\n";
    std::string path = WriteFile("canvas_script.lua", script);
    ProcessResult run = RunProcess("/usr/bin/lua5.4", {path}, "");
    ASSERT_EQ(run.exitStatus, 0) << run.err << "\n" << script;
    EXPECT_EQ(run.out, expected) << script;
}

// Inside an <svg> the elements are well-formed, and each text element's
// text and fill are the original text and colour.
TEST(SVGMathCanvas, HostileTextsAndColoursStayCharacterData) {
    if (access("/usr/bin/xmllint", X_OK) != 0) GTEST_SKIP() << "xmllint not installed";
    codefragment fragment;
    // Holds both kinds of quote and the markup characters. Unlike the script canvases, this one
    // does not swap it for black: the fill must read back as exactly this text.
    CEString colour(L"red' onload='x()\"&<>");
    SVGMathCanvas canvas(&fragment, colour, CEString(), CEString());
    std::vector<CEString> texts = HostileTexts();
    for (CEString const& text : texts) canvas.DisplayText(text.c_str(), 11, SymScalar(1), SymScalar(2));
    // A variable name with a "<" shows that coordinates are escaped too, not just texts and
    // colours.
    canvas.DrawLine(Var("a<b"), SymScalar(2), SymScalar(3), SymScalar(4));
    std::string path =
        WriteFile("canvas.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\">\n" + toUTF8(fragment.text) + "</svg>\n");
    ProcessResult check = RunProcess("/usr/bin/xmllint", {"--noout", path}, "");
    ASSERT_EQ(check.exitStatus, 0) << check.err << toUTF8(fragment.text);
    // Returns the decoded value of the first node that matches. It uses EXPECT because ASSERT
    // returns without a value, which a lambda returning a string cannot do. Only one newline is
    // removed, so the text that is itself a newline still comes back whole.
    auto value = [&](std::string const& xpath) {
        ProcessResult r = RunProcess("/usr/bin/xmllint", {"--xpath", "string(" + xpath + ")", path}, "");
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        // xmllint ends the value with a newline of its own.
        if (!r.out.empty() && r.out.back() == '\n') r.out.pop_back();
        return r.out;
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        // XPath counts from 1. The test on local-name is needed because the elements are in the
        // SVG namespace, where a plain name without a prefix matches nothing.
        std::string element = "//*[local-name()='text'][" + std::to_string(i + 1) + "]";
        // The one character XML cannot hold is replaced.
        CEString wanted = texts[i];
        // Tab, newline and carriage return need no such mapping, since XML 1.0 allows them.
        for (wchar_t& c : wanted)
            if (c == 0x01) c = 0xFFFD;
        // An XML parser turns a raw carriage return into a newline, so equality also shows that
        // the one in the mixed text was written as a character reference.
        EXPECT_EQ(value(element), toUTF8(wanted)) << i;
        EXPECT_EQ(value(element + "/@fill"), toUTF8(colour)) << i;
    }
    EXPECT_EQ(value("//*[local-name()='line']/@x1"), "a<b");
}

} // namespace

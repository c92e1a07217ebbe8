/*
 * Turns the drawing and measuring steps of a formula layout into script source text, in a
 * JavaScript and a Lua flavour. A drawing step builds one call string from the canvas's context,
 * its left and top offsets and the printed coordinates, and adds it to the target fragment. A
 * measuring step adds nothing to the fragment and returns a symbolic value for the layout to
 * calculate with. Colours are filtered once, in the constructors, while texts are escaped each
 * time they are written. The current font member is read at the moment of each text call, so it
 * has to be set before measuring and drawing.
 */
#include "codegen/MathCanvas.h"

#include "base/Utility.h"

#include <iterator>
#include <string>

#include "algebra/LongInteger.h"
#include "algebra/RValue.h"
#include "algebra/RValueLeaves.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalar.h"
#include "base/SCName.h"
#include "base/namegen.h"
#include "codegen/CodeGenerator.h"

// ---- MathFont ----

CEString MathFont::JavaScriptWeightAndStyle() const {
    // The trailing space belongs to the result, because Font appends the pixel size directly:
    // weight 2 with style 1 gives "700 italic ", then "16px ". Any weight other than 1 or 2
    // becomes 400.
    CEString out(weight == 1 ? "300 " : weight == 2 ? "700 " : "400 ");
    if (style == 1) out += L"italic ";
    return out;
}

namespace {

// One family code in the words of both scripts; the Lua column uses only serif and sansserif.
struct FamilyNames {
    wchar_t const* javascript;
    wchar_t const* lua;
};

// The row number is the family code, so rows must not be reordered. Codes 0 and 4 give the same
// pair, and code 5 is monospace in JavaScript but sansserif in Lua.
FamilyNames const kFamilies[] = {
    {L"sans-serif", L"sansserif"}, {L"fantasy", L"serif"},        {L"serif", L"serif"},
    {L"cursive", L"serif"},        {L"sans-serif", L"sansserif"}, {L"monospace", L"sansserif"},
};

// Null for a negative code and for 6 and above, so callers have to test the result before reading
// a name.
FamilyNames const* Family(int32_t code) {
    if (code < 0 || code >= static_cast<int32_t>(std::size(kFamilies))) return nullptr;
    return &kFamilies[code];
}

// Adds the quotes without escaping, so it suits only words free of quotes and backslashes, such as
// the constants passed here.
CEString Quoted(wchar_t const* word) { return CEString(L"\"") + CEString(word) + CEString(L"\""); }

} // namespace

CEString MathFont::JavaScriptFamily() const {
    FamilyNames const* names = Family(family);
    return names ? CEString(names->javascript) : CEString();
}

CEString MathFont::JavaScriptFaceAndFamily() const { return JavaScriptFamily(); }

CEString MathFont::LuaFamily() const {
    FamilyNames const* names = Family(family);
    return names ? Quoted(names->lua) : CEString();
}

// Bold is tested first because it combines with italic into "bi". Light weight has no Lua form
// here: weight 1 gives "r" or "i", just like normal weight.
CEString MathFont::LuaStyle() const {
    if (weight == 2) return Quoted(style == 1 ? L"bi" : L"b");
    return Quoted(style == 1 ? L"i" : L"r");
}

// ---- string literals and colours ----

namespace {

// Three decimal digits, so that a digit after the escape cannot extend it.
CEString DecimalEscape(wchar_t c) {
    // Each position is reduced modulo 10, so a tab (9) becomes \009 and 0x7F becomes \127. The
    // result holds for codes up to 999; the caller passes only ASCII control characters.
    auto code = static_cast<unsigned>(c);
    CEString out(L"\\");
    out += static_cast<wchar_t>(L'0' + code / 100 % 10);
    out += static_cast<wchar_t>(L'0' + code / 10 % 10);
    out += static_cast<wchar_t>(L'0' + code % 10);
    return out;
}

// Newline and carriage return also satisfy this test, but LuaStringBody gives them their short
// escapes before it gets here.
bool IsAsciiControl(wchar_t c) { return c < 0x20 || c == 0x7F; }

} // namespace

CEString JavaScriptStringBody(CEString const& text) { return scriptStringEscape(text); }

// Both kinds of quote are escaped, so a caller may put either around the result:
// LuaMathCanvas::TextWidth uses double quotes, the other Lua calls single ones. For example, it's
// becomes it\'s. Characters above 0x7F pass through unchanged.
CEString LuaStringBody(CEString const& text) {
    CEString out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        switch (c) {
        case L'\\': out += L"\\\\"; break;
        case L'\'': out += L"\\'"; break;
        case L'"': out += L"\\\""; break;
        case L'\n': out += L"\\n"; break;
        case L'\r': out += L"\\r"; break;
        default:
            if (IsAsciiControl(c)) out += DecimalEscape(c);
            else out += c;
        }
    }
    return out;
}

namespace {

// An empty range is refused, not accepted by default. That is what rejects "#" without digits and
// "rgb()" without numbers.
bool AllOf(CEString const& text, size_t from, size_t to, bool (*accept)(wchar_t)) {
    if (from >= to) return false;
    for (size_t i = from; i < to; ++i)
        if (!accept(text[i])) return false;
    return true;
}

bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
bool IsHexDigit(wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F'); }
// Judges single characters, not the grammar of a number list. Since letters, quotes and
// parentheses are excluded, an accepted list cannot close the surrounding call or string.
bool IsNumberPart(wchar_t c) { return (c >= L'0' && c <= L'9') || c == L'.' || c == L',' || c == L' ' || c == L'%'; }
// Differs from IsNumberPart in refusing the percent sign, which is an operator in Lua.
bool IsLuaNumberPart(wchar_t c) { return (c >= L'0' && c <= L'9') || c == L'.' || c == L',' || c == L' '; }

// The length test runs first, so compare is reached only when the whole prefix fits behind the
// position.
bool StartsWith(CEString const& text, size_t at, wchar_t const* prefix) {
    CEString p(prefix);
    return text.size() >= at + p.size() && text.compare(at, p.size(), p) == 0;
}

// name, #hex or rgb(...)/rgba(...) between text[from] and text[to].
bool IsCssColour(CEString const& text, size_t from, size_t to) {
    // A range of letters only is settled here: it is a name of at most 40 letters or no colour at
    // all. Names are not looked up in a list.
    if (AllOf(text, from, to, IsAsciiLetter)) return to - from <= 40;
    // Reads the first character without a test, so the range must not be empty; JavaScriptColour
    // ensures that by requiring three characters.
    if (text[from] == L'#') {
        // For '#1a2b3c' in quotes the range is 1 to 8, which leaves 8 - 1 - 1 = 6 digits.
        size_t digits = to - from - 1;
        return (digits == 3 || digits == 4 || digits == 6 || digits == 8) && AllOf(text, from + 1, to, IsHexDigit);
    }
    // The prefixes include the parenthesis, so "rgba(" cannot match "rgb(". The length test below
    // keeps the closing parenthesis behind the opening one.
    for (wchar_t const* function : {L"rgb(", L"rgba("}) {
        size_t open = CEString(function).size();
        if (StartsWith(text, from, function) && to - from > open && text[to - 1] == L')')
            return AllOf(text, from + open, to - 1, IsNumberPart);
    }
    return false;
}

} // namespace

// The quotes stay in the result, which is pasted into calls as a finished literal. For 'red' the
// size is 5 and positions 1 to 3 are checked; an opening quote that differs from the closing one
// gives black.
CEString JavaScriptColour(CEString const& colour) {
    size_t n = colour.size();
    if (n >= 3 && (colour[0] == L'\'' || colour[0] == L'"') && colour[n - 1] == colour[0] &&
        IsCssColour(colour, 1, n - 1))
        return colour;
    return CEString("'black'");
}

// The separate search for a digit is needed because "{ , }" consists of permitted characters only
// and would otherwise pass.
CEString LuaColour(CEString const& colour) {
    size_t n = colour.size();
    if (n >= 3 && colour[0] == L'{' && colour[n - 1] == L'}' && AllOf(colour, 1, n - 1, IsLuaNumberPart) &&
        colour.find_first_of(L"0123456789") != CEString::npos)
        return colour;
    return CEString("{0, 0, 0}");
}

// ---- MathCanvas ----

void MathCanvas::DisplayText(wchar_t const*, int, SymScalar, SymScalar) {}
// The defaults are empty, not pure virtual, so a derived canvas overrides just the steps it writes
// code for.
void MathCanvas::DrawLine(SymScalar, SymScalar, SymScalar, SymScalar) {}
void MathCanvas::DrawLeftParenthesis(SymScalar, SymScalar, SymScalar, SymScalar) {}
void MathCanvas::DrawRightParenthesis(SymScalar, SymScalar, SymScalar, SymScalar) {}
void MathCanvas::DrawLeftCurlyBracket(SymScalar, SymScalar, SymScalar, SymScalar) {}
void MathCanvas::DrawRightCurlyBracket(SymScalar, SymScalar, SymScalar, SymScalar) {}

// The counter advances only when there is no generator: the first such variable is w__0, the next
// w__1. Those names are unique within one canvas only, as each new canvas starts again at 0.
SymScalar MathCanvas::MeasuredVariable(CEString const& code, NameGenerator* names) {
    CEString name = names ? names->NewName().AsString() : CEString("w__") + CEString::FromInt(m_unnamed_count++);
    return SymScalar(new RVStringDimensionVariable(SCName(name), SCReal(0), code));
}

// ---- the script canvases ----

namespace {

// Both scripts print their text and delimiter points through this; only LuaMathCanvas::DrawLine
// uses another notation.
CEString PageText(SymScalar const& value) { return value->AsJavaString(true); }

// Keeps the promise that a null text counts as empty; it has to run before the escaping functions,
// which take a string.
CEString Text(wchar_t const* text) { return text ? CEString(text) : CEString(); }

// name(TranMat,CTX,LEFT,TOP,
CEString CallStart(wchar_t const* function, CEString const& context, CEString const& left, CEString const& top) {
    // Ends with a comma, so the caller must append at least one more argument and close the call.
    return CEString(function) + CEString("(TranMat,") + context + CEString(",") + left + CEString(",") + top +
           CEString(",");
}

// The two points of a delimiter: the box's far corner (X+W, Y+H) first and
// its near corner (X, Y) second, or the other way round.
CEString DelimiterPoints(SymScalar const& x, SymScalar const& y, SymScalar const& width, SymScalar const& height,
                         bool far_first) {
    // With x 10, y 20, width 5 and height 30, far_first gives 15,50,10,20 and otherwise
    // 10,20,15,50. Left and right parentheses call the same script function, so this order is all
    // that tells them apart. The sums are symbolic and may print as expressions.
    CEString near_corner = PageText(x) + CEString(",") + PageText(y);
    CEString far_corner = PageText(x + width) + CEString(",") + PageText(y + height);
    return far_first ? far_corner + CEString(",") + near_corner : near_corner + CEString(",") + far_corner;
}

// A delimiter's call: its two points, the colour and the thickness 1.
CEString DelimiterCall(wchar_t const* function, CEString const& context, CEString const& left, CEString const& top,
                       CEString const& points, CEString const& colour) {
    return CallStart(function, context, left, top) + points + CEString(",") + colour + CEString(",1);");
}

// Wide enough that no point size overflows.
int64_t PixelSize(int point_size) { return (3 * static_cast<int64_t>(point_size)) / 2; }

// Takes 64 bits to match PixelSize, whose result can exceed an int for a very large point size.
CEString Decimal(int64_t value) { return CEString(std::to_string(value)); }

} // namespace

// ---- ScriptMathCanvas ----

void ScriptMathCanvas::DrawLeftParenthesis(SymScalar x, SymScalar y, SymScalar width, SymScalar height) {
    target->Add(DelimiterCall(L"drawParenthesisOffset", m_context, m_left, m_top,
                              DelimiterPoints(x, y, width, height, true), m_colour));
}

void ScriptMathCanvas::DrawRightParenthesis(SymScalar x, SymScalar y, SymScalar width, SymScalar height) {
    target->Add(DelimiterCall(L"drawParenthesisOffset", m_context, m_left, m_top,
                              DelimiterPoints(x, y, width, height, false), m_colour));
}

void ScriptMathCanvas::DrawLeftCurlyBracket(SymScalar x, SymScalar y, SymScalar width, SymScalar height) {
    target->Add(DelimiterCall(L"drawCurlyBracketOffset", m_context, m_left, m_top,
                              DelimiterPoints(x, y, width, height, true), m_colour));
}

// ---- JavaScriptMathCanvas ----

JavaScriptMathCanvas::JavaScriptMathCanvas(CEString const& context, codefragment* fragment, CEString const& colour,
                                           CEString const& left, CEString const& top)
    : ScriptMathCanvas(context, fragment, JavaScriptColour(colour), left, top) {}

// Combines the member font's weight, style and family with the size passed in, not with font.size.
// Size 11 gives 3 * 11 / 2 = 16 by integer division, so the default font prints as '400 16px
// sans-serif'.
CEString JavaScriptMathCanvas::Font(int point_size) const {
    return CEString("'") + font.JavaScriptWeightAndStyle() + Decimal(PixelSize(point_size)) + CEString("px ") +
           font.JavaScriptFaceAndFamily() + CEString("'");
}

// Needs no canvas: the parameter hides the member of the same name, and the size is the font's
// own.
CEString JavaScriptMathCanvas::FontString(MathFont const& font) {
    return CEString("'") + font.JavaScriptWeightAndStyle() + Decimal(PixelSize(font.size)) + CEString("px ") +
           font.JavaScriptFaceAndFamily() + CEString("'");
}

void JavaScriptMathCanvas::DisplayText(wchar_t const* text, int point_size, SymScalar x, SymScalar y) {
    target->Add(CallStart(L"drawScreenStringOffset", m_context, m_left, m_top) + PageText(x) + CEString(",") +
                PageText(y) + CEString(",'") + JavaScriptStringBody(Text(text)) + CEString("',") + m_colour +
                CEString(",") + Font(point_size) + CEString(");"));
}

void JavaScriptMathCanvas::DrawLine(SymScalar x1, SymScalar y1, SymScalar x2, SymScalar y2) {
    target->Add(CallStart(L"drawScreenLineOffset", m_context, m_left, m_top) + PageText(x1) + CEString(",") +
                PageText(y1) + CEString(",") + PageText(x2) + CEString(",") + PageText(y2) + CEString(",") + m_colour +
                CEString(",1);"));
}

// Measures with the same Font string that DisplayText writes, so the width belongs to the text as
// drawn. The number is known only when the generated code runs; until then the layout calculates
// with the variable.
SymScalar JavaScriptMathCanvas::TextWidth(CEString const& text, int point_size, NameGenerator* names) {
    CEString code = CEString("screenTextWidth(") + m_context + CEString(",'") + JavaScriptStringBody(text) +
                    CEString("',") + Font(point_size) + CEString(")");
    return MeasuredVariable(code, names);
}

// Needs no measuring code: the height is taken to be the pixel size whatever the text is, so size
// 12 gives the constant 18.
SymScalar JavaScriptMathCanvas::TextHeight(CEString const&, int point_size, NameGenerator*) {
    return SymScalar(new RVInteger(LongInteger(static_cast<long>(PixelSize(point_size)))));
}

// ---- LuaMathCanvas ----

LuaMathCanvas::LuaMathCanvas(CEString const& context, codefragment* fragment, CEString const& colour,
                             CEString const& left, CEString const& top)
    : ScriptMathCanvas(context, fragment, LuaColour(colour), left, top) {}

// Yields three arguments where the JavaScript canvas yields one string; the default font at size
// 11 gives "sansserif","r",11. The size stays in points, without the factor 3/2.
CEString LuaMathCanvas::Font(int point_size) const {
    return font.LuaFamily() + CEString(",") + font.LuaStyle() + CEString(",") + CEString::FromInt(point_size);
}

void LuaMathCanvas::DisplayText(wchar_t const* text, int point_size, SymScalar x, SymScalar y) {
    target->Add(CallStart(L"drawScreenStringOffset", m_context, m_left, m_top) + PageText(x) + CEString(",") +
                PageText(y) + CEString(",'") + LuaStringBody(Text(text)) + CEString("',") + m_colour + CEString(",") +
                Font(point_size) + CEString(");"));
}

// The line's coordinates in Lua notation, as the Lua equation format prints.
void LuaMathCanvas::DrawLine(SymScalar x1, SymScalar y1, SymScalar x2, SymScalar y2) {
    // One generator prints all four coordinates. Its two settings must be in place before the
    // lambda, which holds it by reference, is first called.
    LuaCodeGenerator lua;
    lua.in_auxiliary_function = false;
    lua.math_library = true;
    auto code = [&lua](SymScalar const& value) { return value->AsCodeString(lua); };
    target->Add(CallStart(L"drawScreenLineOffset", m_context, m_left, m_top) + code(x1) + CEString(",") + code(y1) +
                CEString(",") + code(x2) + CEString(",") + code(y2) + CEString(",") + m_colour +
                CEString(",1,\"smooth\")"));
}

// The call goes through platform.withGC, which supplies the graphics context itself, so m_context
// is not among the arguments as it is in JavaScript.
SymScalar LuaMathCanvas::TextWidth(CEString const& text, int point_size, NameGenerator* names) {
    CEString code = CEString("platform.withGC(screenTextWidth,\"") + LuaStringBody(text) + CEString("\",") +
                    Font(point_size) + CEString(")");
    return MeasuredVariable(code, names);
}

// Unlike the JavaScript canvas, the height is measured at run time and depends on the text.
SymScalar LuaMathCanvas::TextHeight(CEString const& text, int point_size, NameGenerator* names) {
    CEString code = CEString("platform.withGC(screenTextHeight,'") + LuaStringBody(text) + CEString("',") +
                    Font(point_size) + CEString(")");
    return MeasuredVariable(code, names);
}

/*
 * Turns drawing calls for a formula into SVG elements, each appended as one string to the
 * inherited target. Coordinates are symbolic, so a position such as y + height / 2 is built as an
 * expression and printed by CoordString, which escapes it for the single-quoted attributes. The
 * delimiter calls only choose edges and control points; AddPath wraps their path data in an
 * element. Text measures are estimated from character count and point size, with no font
 * consulted.
 */
#include "codegen/SVGMathCanvas.h"

#include <cstdint>

#include "algebra/LongInteger.h"
#include "algebra/RValue.h"
#include "algebra/RValueLeaves.h"
#include "algebra/SymScalar.h"
#include "codegen/CodeGenerator.h"

namespace {

// The unsigned cast sends a negative wchar_t, where that type is signed, above 0x10FFFF, so the
// last test rejects it.
bool IsXmlChar(wchar_t c) {
    auto code = static_cast<uint32_t>(c);
    if (code < 0x20) return code == 0x9 || code == 0xA || code == 0xD;
    if (code >= 0xD800 && code <= 0xDFFF) return false;
    return code != 0xFFFE && code != 0xFFFF && code <= 0x10FFFF;
}

CEString Point(CEString const& x, CEString const& y) { return x + CEString(",") + y; }

} // namespace

CEString SvgEscaped(CEString const& text) {
    CEString out;
    // A lower bound only: each reference is longer than the character it replaces, so the string
    // may still grow.
    out.reserve(text.size());
    for (wchar_t c : text) {
        switch (c) {
        case L'&': out += L"&amp;"; break;
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        case L'\'': out += L"&apos;"; break;
        case L'"': out += L"&quot;"; break;
        case L'\t': out += L"&#9;"; break;
        case L'\n': out += L"&#10;"; break;
        case L'\r': out += L"&#13;"; break;
        // Tab, line feed and carriage return were handled above, so any control character that
        // gets here is replaced.
        default: out += IsXmlChar(c) ? c : wchar_t(0xFFFD);
        }
    }
    return out;
}

// The colour is escaped once here and the element builders insert m_colour as it stands; escaping
// it again would alter the ampersands of its references.
SVGMathCanvas::SVGMathCanvas(codefragment* fragment, CEString const& colour, CEString const& horizontal,
                             CEString const& vertical)
    : MathCanvas(fragment), horizontal_offset(horizontal), vertical_offset(vertical), m_colour(SvgEscaped(colour)) {}

CEString SVGMathCanvas::CoordString(SymScalar const& value) const { return SvgEscaped(value->AsJavaString(true)); }

CEString SVGMathCanvas::FontAttributes(int point_size) const {
    return CEString("font-size='") + CEString::FromInt(point_size) + CEString("'") + CEString(" font-family='serif'");
}

void SVGMathCanvas::DisplayText(wchar_t const* text, int point_size, SymScalar x, SymScalar y) {
    // A null text gives an element with empty content, so CEString is never built from a null
    // pointer.
    target->Add(CEString("<text x='") + CoordString(x) + CEString("' y='") + CoordString(y) + CEString("'") +
                CEString(" ") + FontAttributes(point_size) + CEString(" fill='") + m_colour + CEString("'>") +
                SvgEscaped(text ? CEString(text) : CEString()) + CEString("</text>"));
}

void SVGMathCanvas::DrawLine(SymScalar x1, SymScalar y1, SymScalar x2, SymScalar y2) {
    target->Add(CEString("<line x1='") + CoordString(x1) + CEString("' y1='") + CoordString(y1) + CEString("' x2='") +
                CoordString(x2) + CEString("' y2='") + CoordString(y2) + CEString("' stroke='") + m_colour +
                CEString("' stroke-width='1'/>"));
}

// The data must begin with the start point alone, since the move command is put in front of it
// here. Without fill='none' SVG would fill the area between the curve and its chord.
void SVGMathCanvas::AddPath(CEString const& data) {
    target->Add(CEString("<path d='M ") + data + CEString("' stroke='") + m_colour +
                CEString("' fill='none' stroke-width='1'/>"));
}

// M X+W,Y Q X,YM X+W,Y+H
void SVGMathCanvas::DrawLeftParenthesis(SymScalar x, SymScalar y, SymScalar width, SymScalar height) {
    // Both ends lie on the right edge and the control point on the left. A quadratic curve goes
    // only halfway towards its control point: with x = 0 and width = 10 it runs from 10 to 5 and
    // back, so the stroke fills half of the width.
    CEString right = CoordString(x + width);
    AddPath(Point(right, CoordString(y)) + CEString(" Q ") + Point(CoordString(x), CoordString(y + height / 2)) +
            CEString(" ") + Point(right, CoordString(y + height)));
}

// M X,Y Q X+W,YM X,Y+H
void SVGMathCanvas::DrawRightParenthesis(SymScalar x, SymScalar y, SymScalar width, SymScalar height) {
    CEString left = CoordString(x);
    AddPath(Point(left, CoordString(y)) + CEString(" Q ") + Point(CoordString(x + width), CoordString(y + height / 2)) +
            CEString(" ") + Point(left, CoordString(y + height)));
}

namespace {

// Two quadratic segments from the top end to the tip at mid-height and on to
// the bottom end; the control points sit on the tip's edge at a quarter and
// three quarters of the height.
CEString CurlyBracketData(CEString const& ends, CEString const& tip, SymScalar const& y, SymScalar const& height,
                          SVGMathCanvas const& canvas) {
    // With y = 0 and height = 40 the control points are at 10 and 30, and the two curves meet at
    // 20. Both have the tip's x there, so the tangents are vertical and the join is smooth.
    CEString upper = canvas.CoordString(y + height / 4);
    CEString lower = canvas.CoordString(y + height * 3 / 4);
    return Point(ends, canvas.CoordString(y)) + CEString(" Q ") + Point(tip, upper) + CEString(" ") +
           Point(tip, canvas.CoordString(y + height / 2)) + CEString(" Q ") + Point(tip, lower) + CEString(" ") +
           Point(ends, canvas.CoordString(y + height));
}

} // namespace

void SVGMathCanvas::DrawLeftCurlyBracket(SymScalar x, SymScalar y, SymScalar width, SymScalar height) {
    // The ends take the right edge and the tip the left; the right bracket swaps these two
    // arguments.
    AddPath(CurlyBracketData(CoordString(x + width), CoordString(x), y, height, *this));
}

void SVGMathCanvas::DrawRightCurlyBracket(SymScalar x, SymScalar y, SymScalar width, SymScalar height) {
    AddPath(CurlyBracketData(CoordString(x), CoordString(x + width), y, height, *this));
}

SymScalar SVGMathCanvas::TextWidth(CEString const& text, int point_size, NameGenerator*) {
    // Multiplying before dividing keeps the fraction until the end: 3 characters at 11 points give
    // 198 / 10 = 19, where rounding per character would give 18.
    uint32_t width = (6u * static_cast<uint32_t>(text.size()) * static_cast<uint32_t>(point_size)) / 10u;
    return SymScalar(new RVInteger(LongInteger(static_cast<long>(width))));
}

SymScalar SVGMathCanvas::TextHeight(CEString const&, int point_size, NameGenerator*) {
    // The text is ignored, so an empty one has full height: 11 points give 132 / 10 = 13. The
    // 64-bit product cannot overflow for any int size.
    return SymScalar(new RVInteger(LongInteger(static_cast<long>((12 * static_cast<int64_t>(point_size)) / 10))));
}

#pragma once

// The formula canvas that writes SVG elements: texts in a serif font, lines,
// and delimiters as stroked quadratic paths. Every text, colour and
// coordinate is escaped for markup. Its measures are constants.

#include "codegen/MathCanvas.h"

class SVGMathCanvas final : public MathCanvas {
public:
    SVGMathCanvas(codefragment* fragment, CEString const& colour, CEString const& horizontal_offset,
                  CEString const& vertical_offset);

    void DisplayText(wchar_t const* text, int point_size, SymScalar x, SymScalar y) override;
    void DrawLine(SymScalar x1, SymScalar y1, SymScalar x2, SymScalar y2) override;
    void DrawLeftParenthesis(SymScalar x, SymScalar y, SymScalar width, SymScalar height) override;
    void DrawRightParenthesis(SymScalar x, SymScalar y, SymScalar width, SymScalar height) override;
    void DrawLeftCurlyBracket(SymScalar x, SymScalar y, SymScalar width, SymScalar height) override;
    void DrawRightCurlyBracket(SymScalar x, SymScalar y, SymScalar width, SymScalar height) override;
    // Six tenths of the point size per character, rounded down.
    SymScalar TextWidth(CEString const& text, int point_size, NameGenerator* names) override;
    // Twelve tenths of the point size, truncated.
    SymScalar TextHeight(CEString const& text, int point_size, NameGenerator* names) override;

    // The coordinate's expression as page script text, escaped for markup.
    CEString CoordString(SymScalar const& value) const;
    CEString FontAttributes(int point_size) const;

    // Stored with the canvas; no operation reads them.
    CEString horizontal_offset;
    CEString vertical_offset;

private:
    void AddPath(CEString const& data);

    // Escaped.
    CEString m_colour;
};

// The text escaped for XML character data and attribute values: the five
// markup characters and the white space an attribute would normalise become
// references; characters XML cannot hold become U+FFFD.
CEString SvgEscaped(CEString const& text);

#pragma once

// Formula drawing canvases: the output end of the symbolic formula layout.
// A canvas draws nothing; it writes one line of code per drawing step into
// its fragment, with every coordinate printed from its expression, and
// answers a measuring step with a symbolic scalar (a constant, or a new
// variable that the generated code computes at run time).
//
// Texts and colours come from the figure: the script canvases write each text
// as an escaped string literal of the script and a colour only when it has a
// colour's syntax (black otherwise), so no text reaches the script as code.

#include <cstdint>

#include "base/CEString.h"

class codefragment;
class NameGenerator;
class SymScalar;

// The font of a formula or label drawn by a generated page.
class MathFont {
public:
    // "300 ", "700 " or "400 " by weight, then "italic " for style 1.
    CEString JavaScriptWeightAndStyle() const;
    // The CSS generic family of the family code; empty outside the table.
    CEString JavaScriptFamily() const;
    CEString JavaScriptFaceAndFamily() const;
    // The Lua family and style, each as a Lua string literal.
    CEString LuaFamily() const;
    CEString LuaStyle() const;

    int32_t size = 11;
    int32_t family = 0;
    // 1 italic, anything else upright.
    int32_t style = 0;
    // 1 light, 2 bold, anything else normal.
    int32_t weight = 0;
    // Carried with the font; read by none of the canvases.
    bool flag = false;
    CEString text;
};

class MathCanvas {
public:
    explicit MathCanvas(codefragment* fragment) : target(fragment) {}

    // The text is null-safe: a null text is the empty text.
    virtual void DisplayText(wchar_t const* text, int point_size, SymScalar x, SymScalar y);
    virtual void DrawLine(SymScalar x1, SymScalar y1, SymScalar x2, SymScalar y2);
    virtual void DrawLeftParenthesis(SymScalar x, SymScalar y, SymScalar width, SymScalar height);
    virtual void DrawRightParenthesis(SymScalar x, SymScalar y, SymScalar width, SymScalar height);
    virtual void DrawLeftCurlyBracket(SymScalar x, SymScalar y, SymScalar width, SymScalar height);
    virtual void DrawRightCurlyBracket(SymScalar x, SymScalar y, SymScalar width, SymScalar height);
    virtual SymScalar TextWidth(CEString const& text, int point_size, NameGenerator* names) = 0;
    virtual SymScalar TextHeight(CEString const& text, int point_size, NameGenerator* names) = 0;

    // Not owned.
    codefragment* target;
    MathFont font;

protected:
    // Each canvas is destroyed as its own type by its creator.
    ~MathCanvas() = default;
    MathCanvas(MathCanvas const&) = default;
    MathCanvas& operator=(MathCanvas const&) = default;

    // A new variable measured by the code: named by the name generator, or,
    // without one, by a counter of this canvas.
    SymScalar MeasuredVariable(CEString const& code, NameGenerator* names);

private:
    int32_t m_unnamed_count = 0;
};

// Writes calls of the drawing functions of the generated page's script.
// The calls of a page's script, on its context, offset by the expression's place, in its colour
// (as the script writes it): the delimiters are drawn alike in both scripts.
class ScriptMathCanvas : public MathCanvas {
public:
    void DrawLeftParenthesis(SymScalar x, SymScalar y, SymScalar width, SymScalar height) override;
    void DrawRightParenthesis(SymScalar x, SymScalar y, SymScalar width, SymScalar height) override;
    void DrawLeftCurlyBracket(SymScalar x, SymScalar y, SymScalar width, SymScalar height) override;

protected:
    ScriptMathCanvas(CEString const& context, codefragment* fragment, CEString const& colour, CEString const& left,
                     CEString const& top)
        : MathCanvas(fragment), m_context(context), m_left(left), m_top(top), m_colour(colour) {}
    ~ScriptMathCanvas() = default;
    ScriptMathCanvas(ScriptMathCanvas const&) = default;
    ScriptMathCanvas& operator=(ScriptMathCanvas const&) = default;

    CEString m_context;
    CEString m_left;
    CEString m_top;
    CEString m_colour;
};

class JavaScriptMathCanvas final : public ScriptMathCanvas {
public:
    JavaScriptMathCanvas(CEString const& context, codefragment* fragment, CEString const& colour, CEString const& left,
                         CEString const& top);

    void DisplayText(wchar_t const* text, int point_size, SymScalar x, SymScalar y) override;
    void DrawLine(SymScalar x1, SymScalar y1, SymScalar x2, SymScalar y2) override;
    SymScalar TextWidth(CEString const& text, int point_size, NameGenerator* names) override;
    SymScalar TextHeight(CEString const& text, int point_size, NameGenerator* names) override;

    // The CSS font shorthand between single quotes, at the point size.
    CEString Font(int point_size) const;
    static CEString FontString(MathFont const& font);
};

// The same calls for the Lua applet.
class LuaMathCanvas final : public ScriptMathCanvas {
public:
    LuaMathCanvas(CEString const& context, codefragment* fragment, CEString const& colour, CEString const& left,
                  CEString const& top);

    void DisplayText(wchar_t const* text, int point_size, SymScalar x, SymScalar y) override;
    void DrawLine(SymScalar x1, SymScalar y1, SymScalar x2, SymScalar y2) override;
    SymScalar TextWidth(CEString const& text, int point_size, NameGenerator* names) override;
    SymScalar TextHeight(CEString const& text, int point_size, NameGenerator* names) override;

    // Three Lua arguments: family, style and the unscaled point size.
    CEString Font(int point_size) const;
};

// String literals and colours of the scripts.
// The text as the body of a JavaScript string literal between either quote,
// also safe inside an HTML script element.
CEString JavaScriptStringBody(CEString const& text);
// The text as the body of a Lua string literal between either quote.
CEString LuaStringBody(CEString const& text);
// The colour when it is a quoted CSS colour name, "#hex", "rgb(...)" or
// "rgba(...)", else 'black'.
CEString JavaScriptColour(CEString const& colour);
// The colour when it is a Lua table of numbers, else {0, 0, 0}.
CEString LuaColour(CEString const& colour);

// The display system of the symbolic layout: sizes and gaps as expressions
// built from the text metrics a drawing canvas measures, drawing forwarded to
// the canvas, and the generator that names the layout's quantities.
#pragma once

#include "algebra/SymScalar.h"
#include "base/CEString.h"

class MathCanvas;
class NameGenerator;
class SymScalarList;

// The font a size is asked for; it does not change the size.
enum FontType { FontText = 0, FontSummation = 1, FontIntegration = 2 };

class SymMathDisplaySystem {
public:
    // Measures "X", the summation sign and the integral sign, in that order.
    SymMathDisplaySystem(CEString const& prefix, MathCanvas* canvas);
    SymMathDisplaySystem(SymMathDisplaySystem const&) = delete;
    SymMathDisplaySystem& operator=(SymMathDisplaySystem const&) = delete;
    virtual ~SymMathDisplaySystem();

    virtual void ComputeTextSize(wchar_t const* text, int level, SymScalar& width, SymScalar& height);
    virtual void ComputeTextSize(wchar_t const* text, int count, int level, SymScalar& width, SymScalar& height);
    virtual void SummationSize(int level, SymScalar& width, SymScalar& height);
    virtual void IntegrationSize(int level, SymScalar& width, SymScalar& height);
    virtual void SqrtSize(int level, SymScalar contentWidth, SymScalar contentHeight, SymScalar& contentX,
                          SymScalar& contentY, SymScalar& width, SymScalar& height);
    virtual void ParenthesisSize(int level, SymScalar contentWidth, SymScalar contentHeight, SymScalar& width,
                                 SymScalar& height);
    virtual void CurlyBracketSize(int level, SymScalar contentWidth, SymScalar contentHeight, SymScalar& width,
                                  SymScalar& height);
    virtual void AbsSize(int level, SymScalar contentWidth, SymScalar contentHeight, SymScalar& width,
                         SymScalar& height);
    virtual void EmptySize(int level, SymScalar& width, SymScalar& height);
    virtual void DisplayText(wchar_t const* text, int level, SymScalar x, SymScalar y);
    virtual void DisplayDivide(int level, SymScalar x1, SymScalar x2, SymScalar y);
    virtual void DrawLeftParenthesis(int level, SymScalar x, SymScalar y, SymScalar width, SymScalar height);
    virtual void DrawRightParenthesis(int level, SymScalar x, SymScalar y, SymScalar width, SymScalar height);
    virtual void DrawLeftCurlyBracket(int level, SymScalar x, SymScalar y, SymScalar width, SymScalar height);
    virtual void DrawRightCurlyBracket(int level, SymScalar x, SymScalar y, SymScalar width, SymScalar height);
    virtual void DrawAbs(int level, SymScalar x, SymScalar y, SymScalar height);
    virtual void DrawSqrt(int level, SymScalar x, SymScalar y, SymScalar width, SymScalar height,
                          SymScalarList& quantities);
    virtual void DrawEmpty(SymScalar x, SymScalar y, SymScalar width, SymScalar height);
    virtual void DisplaySummationSymbol(SymScalar level, SymScalar x, SymScalar y);
    virtual void DisplayIntegrationSymbol(SymScalar level, SymScalar x, SymScalar y);

    int PointSize(int level, FontType font = FontText) const;
    SymScalar ApplySuperscriptFactor(SymScalar const& value, int level) const;
    SymScalar DivideGap(int level) const;
    SymScalar DivideOverlap(int level) const;
    SymScalar DivideXGap(int level) const;
    SymScalar SuperscriptOverlap(int level) const;
    SymScalar ArrayVerticalGap(int level) const;
    SymScalar ArrayHorizontalGap(int level) const;
    SymScalar SummationGap(int level) const;
    SymScalar IntegrationGap(int level) const;
    SymScalar SqrtTickWidth(int level) const;
    SymScalar SqrtSlopeWidth(int level) const;

    NameGenerator* Names() const { return m_names; }
    MathCanvas* Canvas() const { return m_canvas; }

private:
    // F(E × factor): a metric scaled for the level.
    SymScalar Scaled(SymScalar const& metric, double factor, int level) const;

    MathCanvas* m_canvas;
    NameGenerator* m_names;
    CEString m_summation_sign;
    CEString m_integral_sign;
    SymScalar m_summation_height;
    SymScalar m_summation_width;
    SymScalar m_integral_height;
    SymScalar m_integral_width;
    SymScalar m_empty_height;
    SymScalar m_empty_width;
};

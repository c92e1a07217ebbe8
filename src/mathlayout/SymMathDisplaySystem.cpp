#include "mathlayout/SymMathDisplaySystem.h"

#include "algebra/SymScalarList.h"
#include "base/namegen.h"
#include "codegen/MathCanvas.h"

namespace {

SymScalar Real(double value) { return SymScalar(SCReal(value)); }

CEString TextOf(wchar_t const* text) { return text != nullptr ? CEString(text) : CEString(); }

} // namespace

SymMathDisplaySystem::SymMathDisplaySystem(CEString const& prefix, MathCanvas* canvas)
    : m_canvas(canvas),
      m_names(new SimpleNameGenerator(nullptr, prefix)),
      m_summation_sign(CEString(std::wstring(1, static_cast<wchar_t>(0x03A3)))),
      m_integral_sign(CEString(std::wstring(1, static_cast<wchar_t>(0x222B)))) {
    const int size = PointSize(0);
    m_empty_width = m_canvas->TextWidth(CEString("X"), size, m_names);
    m_empty_height = m_canvas->TextHeight(CEString("X"), size, m_names);
    m_summation_width = m_canvas->TextWidth(m_summation_sign, size, m_names);
    m_summation_height = m_canvas->TextHeight(m_summation_sign, size, m_names);
    m_integral_width = m_canvas->TextWidth(m_integral_sign, size, m_names);
    m_integral_height = m_canvas->TextHeight(m_integral_sign, size, m_names);
}

SymMathDisplaySystem::~SymMathDisplaySystem() { delete m_names; }

int SymMathDisplaySystem::PointSize(int level, FontType) const {
    const int p = m_canvas->font.size;
    if (level == 0) return p;
    if (level == 1) return 2 * p / 3 + 1;
    return 4 * p / 9 + 1;
}

SymScalar SymMathDisplaySystem::ApplySuperscriptFactor(SymScalar const& value, int level) const {
    switch (level) {
    case 0: return value;
    case 1: return value * Real(0.75);
    case 2: return value * Real(0.55);
    default: return value * Real(0.5);
    }
}

SymScalar SymMathDisplaySystem::Scaled(SymScalar const& metric, double factor, int level) const {
    return ApplySuperscriptFactor(metric * Real(factor), level);
}

SymScalar SymMathDisplaySystem::DivideGap(int level) const { return Scaled(m_empty_height, 0.3, level); }
SymScalar SymMathDisplaySystem::DivideOverlap(int level) const { return Scaled(m_empty_height, 0.25, level); }
SymScalar SymMathDisplaySystem::DivideXGap(int level) const { return Scaled(m_empty_width, 0.25, level); }
SymScalar SymMathDisplaySystem::SuperscriptOverlap(int level) const { return Scaled(m_empty_height, 0.5, level); }
SymScalar SymMathDisplaySystem::ArrayVerticalGap(int level) const { return Scaled(m_empty_height, 0.9, level); }
SymScalar SymMathDisplaySystem::ArrayHorizontalGap(int level) const { return Scaled(m_empty_width, 0.9, level); }
SymScalar SymMathDisplaySystem::SummationGap(int level) const { return Scaled(m_empty_height, 2.0, level); }
SymScalar SymMathDisplaySystem::IntegrationGap(int level) const { return SummationGap(level); }
SymScalar SymMathDisplaySystem::SqrtTickWidth(int level) const { return Scaled(m_empty_width, 0.2, level); }
SymScalar SymMathDisplaySystem::SqrtSlopeWidth(int level) const { return Scaled(m_empty_width, 0.4, level); }

void SymMathDisplaySystem::ComputeTextSize(wchar_t const* text, int level, SymScalar& width, SymScalar& height) {
    const CEString t = TextOf(text);
    width = m_canvas->TextWidth(t, PointSize(level), m_names);
    height = m_canvas->TextHeight(t, PointSize(level), m_names);
}

void SymMathDisplaySystem::ComputeTextSize(wchar_t const* text, int count, int level, SymScalar& width,
                                           SymScalar& height) {
    const CEString t = TextOf(text);
    const CEString first = count <= 0 ? CEString() : t.Left(count);
    ComputeTextSize(first.c_str(), level, width, height);
}

void SymMathDisplaySystem::SummationSize(int, SymScalar& width, SymScalar& height) {
    width = m_summation_width;
    height = m_summation_height;
}

void SymMathDisplaySystem::IntegrationSize(int, SymScalar& width, SymScalar& height) {
    width = m_integral_width;
    height = m_integral_height;
}

void SymMathDisplaySystem::SqrtSize(int level, SymScalar contentWidth, SymScalar contentHeight, SymScalar& contentX,
                                    SymScalar& contentY, SymScalar& width, SymScalar& height) {
    contentX = Scaled(m_empty_width, 0.875, level);
    contentY = Scaled(m_empty_height, 0.1, level);
    width = contentWidth + Scaled(m_empty_width, 0.875 + 0.25, level);
    height = contentHeight + Scaled(m_empty_height, 0.1 + 0.05, level);
}

void SymMathDisplaySystem::ParenthesisSize(int level, SymScalar, SymScalar contentHeight, SymScalar& width,
                                           SymScalar& height) {
    width = Scaled(m_empty_width, 1.0, level);
    height = contentHeight + contentHeight * Real(0.15);
}

void SymMathDisplaySystem::CurlyBracketSize(int level, SymScalar contentWidth, SymScalar contentHeight,
                                            SymScalar& width, SymScalar& height) {
    ParenthesisSize(level, contentWidth, contentHeight, width, height);
}

void SymMathDisplaySystem::AbsSize(int level, SymScalar contentWidth, SymScalar contentHeight, SymScalar& width,
                                   SymScalar& height) {
    SymMathDisplaySystem::ParenthesisSize(level, contentWidth, contentHeight, width, height);
}

void SymMathDisplaySystem::EmptySize(int, SymScalar& width, SymScalar& height) {
    width = m_empty_width;
    height = m_empty_height;
}

void SymMathDisplaySystem::DisplayText(wchar_t const* text, int level, SymScalar x, SymScalar y) {
    m_canvas->DisplayText(text, PointSize(level), x, y);
}

void SymMathDisplaySystem::DisplayDivide(int, SymScalar x1, SymScalar x2, SymScalar y) {
    m_canvas->DrawLine(x1, y, x2, y);
}

void SymMathDisplaySystem::DrawLeftParenthesis(int, SymScalar x, SymScalar y, SymScalar width, SymScalar height) {
    m_canvas->DrawLeftParenthesis(x, y, width, height);
}

void SymMathDisplaySystem::DrawRightParenthesis(int, SymScalar x, SymScalar y, SymScalar width, SymScalar height) {
    m_canvas->DrawRightParenthesis(x, y, width, height);
}

void SymMathDisplaySystem::DrawLeftCurlyBracket(int, SymScalar x, SymScalar y, SymScalar width, SymScalar height) {
    m_canvas->DrawLeftCurlyBracket(x, y, width, height);
}

void SymMathDisplaySystem::DrawRightCurlyBracket(int, SymScalar x, SymScalar y, SymScalar width, SymScalar height) {
    m_canvas->DrawRightCurlyBracket(x, y, width, height);
}

void SymMathDisplaySystem::DrawAbs(int, SymScalar x, SymScalar y, SymScalar height) {
    m_canvas->DrawLine(x, y, x, y + height);
}

void SymMathDisplaySystem::DrawSqrt(int level, SymScalar x, SymScalar y, SymScalar width, SymScalar height,
                                    SymScalarList& quantities) {
    const SymScalar x1 = x + SqrtTickWidth(level);
    const SymScalar x2 = x1 + SqrtSlopeWidth(level);
    const SymScalar x3 = x2 + SqrtSlopeWidth(level);
    const SymScalar right = x + width;
    const SymScalar top = y;
    const SymScalar bottom = y + height;
    const SymScalar tick = bottom - height * Real(0.375);
    m_canvas->DrawLine(x, tick, x1, tick);
    m_canvas->DrawLine(x1, tick, x2, bottom);
    m_canvas->DrawLine(x2, bottom, x3, top);
    m_canvas->DrawLine(x3, top, right, top);
    for (SymScalar const& q : {x, tick, x1, x2, bottom, x3, top, right}) quantities.add(q);
}

void SymMathDisplaySystem::DrawEmpty(SymScalar, SymScalar, SymScalar, SymScalar) {}
void SymMathDisplaySystem::DisplaySummationSymbol(SymScalar, SymScalar, SymScalar) {}
void SymMathDisplaySystem::DisplayIntegrationSymbol(SymScalar, SymScalar, SymScalar) {}

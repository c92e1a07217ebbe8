/*
 * Measures the parts of a formula and draws them as SVG markup. Sizes are font units multiplied by
 * a scale for the nesting level, and the size methods use the same glyph choices as the drawing
 * methods, so that a drawn part fits the box reserved for it. Drawing appends use and rect
 * elements to body, widens the bounds and registers each outlined glyph once in glyphDefs. Defs
 * therefore gives the complete list of outlines only after the last drawing call. Once body
 * exceeds bodyLimit no more markup is added, but the bounds keep growing.
 */
#include "codegen/MathSvgDisplaySystem.h"

#include "codegen/MathGlyphFont.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <utility>

namespace {

// Indexed by nesting level; LevelScale clamps the level, so level 5 is drawn at 0.5 like level 2.
constexpr double kLevelScale[3] = {1.0, 0.7, 0.5};
constexpr uint32_t kMinusSign = 0x2212;
constexpr uint32_t kLeftParenthesis = 0x0028;
constexpr uint32_t kRightParenthesis = 0x0029;
constexpr uint32_t kLeftCurlyBracket = 0x007B;
constexpr uint32_t kVerticalBar = 0x007C;
constexpr uint32_t kRightCurlyBracket = 0x007D;
constexpr uint32_t kSummation = 0x2211;
constexpr uint32_t kIntegral = 0x222B;
constexpr uint32_t kRadical = 0x221A;
// Width of a character the font lacks.
constexpr double kMissingAdvance = 500.0;
// Extender copies tried per gap before giving up on reaching the height.
constexpr int32_t kMaxExtenderCopies = 256;

// Saturates instead of overflowing: layout sizes come from user formulas.
int ClampToInt(double value) {
    // NaN fails every comparison below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (value <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

// Halves go up for either sign: 2.5 becomes 3 and -2.5 becomes -2.
int RoundHalfUp(double value) { return ClampToInt(std::floor(value + 0.5)); }

bool IsAsciiLetter(uint32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsSmallGreek(uint32_t c) { return c >= 0x03B1 && c <= 0x03C9; }

// Decides what counts as a neighbouring letter in VariantForRun. Greek capitals belong here
// although they are never set in italics.
bool IsRunLetter(uint32_t c) { return IsAsciiLetter(c) || (c >= 0x0391 && c <= 0x03A9) || IsSmallGreek(c); }

// The glyph must not be null. A negative descent reduces the height: ascent 600 with descent -100
// gives 500.
int32_t GlyphHeight(MathGlyph const* glyph) { return glyph->ascent + glyph->descent; }

// U+2211 or U+222B in its display size, else its text size; null when the
// font has neither.
MathGlyph const* BigOperatorGlyph(uint32_t codePoint) {
    MathGlyph const* glyph = MathGlyphFont::FindGlyph(codePoint, MathGlyphVariant::Large2);
    return glyph != nullptr ? glyph : MathGlyphFont::FindGlyph(codePoint, MathGlyphVariant::Regular);
}

} // namespace

// ------------------------------------------------------------------- numbers

void AppendMathSvgNumber(std::string& out, double value) {
    // Infinity and NaN would print as words, which an SVG attribute cannot hold as a number.
    if (!std::isfinite(value)) {
        out += '0';
        return;
    }
    // Wide enough for every whole double written out in full.
    char buffer[400];
    const double rounded = std::floor(value + 0.5);
    // Values within a millionth of a whole number print without decimals, so small floating-point
    // residue such as 2.0000001 comes out as 2.
    if (std::fabs(value - rounded) < 1e-6) {
        // Adding zero turns a negative zero into zero.
        auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded + 0.0, std::chars_format::fixed, 0);
        out.append(buffer, result.ptr);
        return;
    }
    // to_chars ignores the locale, so the separator is always a point. Trailing zeros go next: 0.5
    // prints as 0.500 and ends as 0.5.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    char* end = result.ptr;
    while (end > buffer && end[-1] == '0') --end;
    // Reached with a point at the end when all three decimals were zeros: 3.0001 prints as 3.000,
    // is cut to "3." and ends as 3.
    if (end > buffer && end[-1] == '.') --end;
    out.append(buffer, end);
}

std::string MathSvgNumber(double value) {
    std::string text;
    AppendMathSvgNumber(text, value);
    return text;
}

// ------------------------------------------------------------- construction

MathSvgDisplaySystem::MathSvgDisplaySystem(std::string idPrefix)
    : idPrefix(std::move(idPrefix)), m_defIndex(static_cast<size_t>(g_MathGlyphCount), -1) {
    // The parentheses set the height of every text box, so lines of text at one level are equally
    // high whatever characters they contain.
    MathGlyph const* left = MathGlyphFont::FindGlyph(kLeftParenthesis, MathGlyphVariant::Regular);
    MathGlyph const* right = MathGlyphFont::FindGlyph(kRightParenthesis, MathGlyphVariant::Regular);
    if (left == nullptr && right == nullptr) {
        delimiterAscent = 750;
        delimiterDescent = 250;
    } else {
        // Starting at zero keeps a negative descent from making the value negative; with only one
        // of the two glyphs present, that one decides.
        delimiterAscent = 0;
        delimiterDescent = 0;
        for (MathGlyph const* glyph : {left, right}) {
            if (glyph != nullptr) {
                delimiterAscent = std::max<int32_t>(delimiterAscent, glyph->ascent);
                delimiterDescent = std::max<int32_t>(delimiterDescent, glyph->descent);
            }
        }
    }
    // The capital X serves as the measure for the gaps below, with fixed values if the font lacks
    // it.
    MathGlyph const* cap = MathGlyphFont::FindGlyph('X', MathGlyphVariant::Regular);
    capHeight = cap != nullptr ? cap->ascent : 683;
    capAdvance = cap != nullptr ? cap->advance : 750;
}

// ------------------------------------------------------------------ scaling

double MathSvgDisplaySystem::LevelScale(int level) { return kLevelScale[std::clamp(level, 0, 2)]; }

// Rounds after scaling; a caller with a fractional factor rounds the unscaled value first, so two
// roundings occur there.
int MathSvgDisplaySystem::Scaled(double value, int level) { return RoundHalfUp(value * LevelScale(level)); }

// The box is symmetric about the math axis, so twice the larger side is taken. With ascent 750,
// descent 250 and axis 250 both sides are 500, giving 1000 at level 0 and 700 at level 1.
int MathSvgDisplaySystem::TextBoxHeight(int level) const {
    const int32_t axis = g_MathConstants.axisHeight;
    return Scaled(2.0 * std::max(delimiterDescent + axis, delimiterAscent - axis), level);
}

// The distance from the top of the box down to the baseline. The axis runs through the middle and
// the baseline lies axisHeight below it: 500 + 250 = 750 for a box of 1000.
int MathSvgDisplaySystem::BaselineOffset(int level) const {
    return TextBoxHeight(level) / 2 + Scaled(g_MathConstants.axisHeight, level);
}

// ------------------------------------------------------------------ metrics

int MathSvgDisplaySystem::DivideGap(int level) { return Scaled(g_MathConstants.fractionGap, level); }

// A cap height of 683 gives 170.75, rounded to 171, and at level 1 119.7, rounded to 120.
int MathSvgDisplaySystem::DivideOverlap(int level) { return Scaled(RoundHalfUp(capHeight * 0.25), level); }

int MathSvgDisplaySystem::DivideXGap(int level) { return Scaled(RoundHalfUp(capAdvance * 0.25), level); }

// How far the exponent's box reaches down into the base's box. With text boxes of 1000 and 700 and
// baselines at 750 and 525, level 0 gives 700 + 750 - 525 - 342 = 583: the exponent's baseline is
// at 750 - 342 = 408, its top at -117 and its bottom at 583. At level 2 the exponent has the
// base's scale, because the level is clamped.
int MathSvgDisplaySystem::SuperscriptOverlap(int level) {
    return TextBoxHeight(level + 1) + BaselineOffset(level) - BaselineOffset(level + 1) -
           Scaled(g_MathConstants.superscriptShift, level);
}

int MathSvgDisplaySystem::ArrayVerticalGap(int level) { return Scaled(RoundHalfUp(capHeight * 0.9), level); }

int MathSvgDisplaySystem::ArrayHorizontalGap(int level) { return Scaled(RoundHalfUp(capAdvance * 0.9), level); }

int MathSvgDisplaySystem::SummationGap(int level) { return Scaled(g_MathConstants.summationGap, level); }

int MathSvgDisplaySystem::IntegrationGap(int level) { return Scaled(g_MathConstants.integrationGap, level); }

void MathSvgDisplaySystem::SummationSize(int level, int& width, int& height) {
    // Without a glyph both sizes are zero, matching DrawBigOperator, which then draws nothing.
    MathGlyph const* glyph = BigOperatorGlyph(kSummation);
    width = glyph != nullptr ? Scaled(glyph->advance, level) : 0;
    height = glyph != nullptr ? Scaled(GlyphHeight(glyph), level) : 0;
}

void MathSvgDisplaySystem::IntegrationSize(int level, int& width, int& height) {
    MathGlyph const* glyph = BigOperatorGlyph(kIntegral);
    width = glyph != nullptr ? Scaled(glyph->advance, level) : 0;
    height = glyph != nullptr ? Scaled(GlyphHeight(glyph), level) : 0;
}

void MathSvgDisplaySystem::SqrtSize(int level, int contentWidth, int contentHeight, int& contentX, int& contentY,
                                    int& width, int& height) {
    const int rule = Scaled(g_MathConstants.radicalRuleThickness, level);
    const int gap = Scaled(g_MathConstants.radicalGap, level);
    // The content sits below the extra space, the rule and the gap: 68 + 60 + 34 = 162 at level 0.
    contentY = Scaled(g_MathConstants.radicalExtraAscender, level) + rule + gap;
    // Adding in double and clamping keeps very tall content from overflowing an int.
    height = ClampToInt(static_cast<double>(contentY) + contentHeight);
    // The sign spans content, gap and rule but not the extra space above. Content of height 500
    // gives a sign of 594 in a box of 662, and DrawSqrt gets back to 594 by subtracting the 68.
    contentX = StretchyAdvance(kRadical, level, ClampToInt(static_cast<double>(contentHeight) + rule + gap));
    width = ClampToInt(static_cast<double>(contentWidth) + contentX + Scaled(RoundHalfUp(capAdvance * 0.25), level));
}

void MathSvgDisplaySystem::ParenthesisSize(int level, int, int contentHeight, int& width, int& height) {
    // Low content is raised to a minimum of 683 units at level 0. The content's width is not
    // needed, since only the height selects the glyph.
    height = std::max(contentHeight, Scaled(g_MathConstants.delimitedMinHeight, level));
    width = StretchyAdvance(kLeftParenthesis, level, height);
}

void MathSvgDisplaySystem::CurlyBracketSize(int level, int, int contentHeight, int& width, int& height) {
    height = std::max(contentHeight, Scaled(g_MathConstants.delimitedMinHeight, level));
    width = StretchyAdvance(kLeftCurlyBracket, level, height);
}

void MathSvgDisplaySystem::AbsSize(int level, int, int contentHeight, int& width, int& height) {
    height = std::max(contentHeight, Scaled(g_MathConstants.delimitedMinHeight, level));
    // This is the width of one bar; DrawAbs also draws one bar per call.
    width = StretchyAdvance(kVerticalBar, level, height);
}

void MathSvgDisplaySystem::EmptySize(int level, int& width, int& height) {
    // The division is between integers: an advance of 750 gives 375 before scaling.
    width = Scaled(capAdvance / 2, level);
    height = TextBoxHeight(level);
}

// --------------------------------------------------------------------- text

std::vector<uint32_t> MathSvgDisplaySystem::DecodeRun(wchar_t const* text) {
    std::vector<uint32_t> run;
    if (text == nullptr) {
        return run;
    }
    for (wchar_t const* p = text; *p != 0; ++p) {
        const auto c = static_cast<uint32_t>(*p);
        // Replacing the hyphen here gives measuring and drawing the same minus sign, since both
        // decode through this method.
        run.push_back(c == '-' ? kMinusSign : c);
    }
    return run;
}

// Single Latin letters are italic and words upright: x is italic alone and in "2x", but each
// letter of "sin" is regular. Small Greek letters are italic even inside a word. The position must
// lie within the run.
MathGlyphVariant MathSvgDisplaySystem::VariantForRun(std::vector<uint32_t> const& run, size_t position) {
    const uint32_t c = run[position];
    if (!IsAsciiLetter(c)) {
        return IsSmallGreek(c) ? MathGlyphVariant::Italic : MathGlyphVariant::Regular;
    }
    // The maximal run of letters has one character exactly when neither
    // neighbour is a letter.
    const bool letterBefore = position > 0 && IsRunLetter(run[position - 1]);
    const bool letterAfter = position + 1 < run.size() && IsRunLetter(run[position + 1]);
    return letterBefore || letterAfter ? MathGlyphVariant::Regular : MathGlyphVariant::Italic;
}

// Sums the unscaled advances and rounds once, so long texts do not collect a rounding error per
// character. Variants and the width for a lacking character must agree with DisplayText, or the
// text would not fit its box.
void MathSvgDisplaySystem::ComputeTextSize(wchar_t const* text, int level, int& width, int& height) {
    const std::vector<uint32_t> run = DecodeRun(text);
    double advance = 0.0;
    for (size_t i = 0; i < run.size(); ++i) {
        MathGlyph const* glyph = MathGlyphFont::FindGlyph(run[i], VariantForRun(run, i));
        advance += glyph != nullptr ? glyph->advance : kMissingAdvance;
    }
    width = RoundHalfUp(LevelScale(level) * advance);
    height = TextBoxHeight(level);
}

void MathSvgDisplaySystem::DisplayText(wchar_t const* text, int level, int x, int y) {
    const std::vector<uint32_t> run = DecodeRun(text);
    const double scale = LevelScale(level);
    // The y passed in is the top of the text box, while glyphs are placed by their baseline.
    const double baseline = static_cast<double>(y) + BaselineOffset(level);
    double pen = x;
    for (size_t i = 0; i < run.size(); ++i) {
        MathGlyph const* glyph = MathGlyphFont::FindGlyph(run[i], VariantForRun(run, i));
        if (glyph == nullptr) {
            // A character without a glyph leaves a blank of the width that ComputeTextSize counted
            // for it.
            pen += kMissingAdvance * scale;
            continue;
        }
        EmitGlyph(glyph, pen, baseline, scale);
        pen += glyph->advance * scale;
    }
}

// ------------------------------------------------------------------ drawing

std::string const& MathSvgDisplaySystem::GlyphDefId(MathGlyph const* glyph) {
    // The glyph must point into g_MathGlyphTable, because its distance from the start is used as
    // the row number.
    const std::ptrdiff_t row = glyph - g_MathGlyphTable;
    assert(row >= 0 && row < g_MathGlyphCount);
    int32_t& index = m_defIndex[static_cast<size_t>(row)];
    // A negative entry means the glyph has not been used yet. Ids follow the order of first use,
    // so the prefix "f" gives fg0, then fg1; a repeated glyph gets its earlier id.
    if (index < 0) {
        index = static_cast<int32_t>(glyphDefs.size());
        glyphDefs.push_back({glyph, idPrefix + "g" + std::to_string(index)});
    }
    return glyphDefs[static_cast<size_t>(index)].id;
}

void MathSvgDisplaySystem::EmitGlyph(MathGlyph const* glyph, double x, double y, double scale) {
    // Only glyphs with an outline reach GlyphDefId. Defs relies on this, as it appends the path
    // without testing for null.
    if (MathGlyphFont::Path(glyph) != nullptr && !Overflows()) {
        body += "<use xlink:href='#";
        body += GlyphDefId(glyph);
        body += "' transform='translate(";
        AppendMathSvgNumber(body, x);
        body += ',';
        AppendMathSvgNumber(body, y);
        body += ") scale(";
        AppendMathSvgNumber(body, scale);
        body += ',';
        // Outlines have their y axis up while SVG's points down, so the vertical scale is negated.
        AppendMathSvgNumber(body, -scale);
        body += ")'/>\n";
    }
    // Runs even when nothing was written, so a glyph without outline still takes up its room in
    // the picture.
    AddBounds(x, y - glyph->ascent * scale, x + glyph->advance * scale, y + glyph->descent * scale);
}

void MathSvgDisplaySystem::EmitRect(double x, double y, double w, double h) {
    // Written as negated comparisons so that a NaN size is refused along with zero and negative
    // ones.
    if (!(w > 0.0) || !(h > 0.0)) {
        return;
    }
    // Comes before the limit test, so the bounds cover rectangles that are no longer written.
    AddBounds(x, y, x + w, y + h);
    if (Overflows()) {
        return;
    }
    body += "<rect x='";
    AppendMathSvgNumber(body, x);
    body += "' y='";
    AppendMathSvgNumber(body, y);
    body += "' width='";
    AppendMathSvgNumber(body, w);
    body += "' height='";
    AppendMathSvgNumber(body, h);
    body += "'/>\n";
}

// Once set, the flag stays set. The size is tested before an element is appended, so body can pass
// bodyLimit by the length of that last element.
bool MathSvgDisplaySystem::Overflows() {
    overflowed = overflowed || body.size() > bodyLimit;
    return overflowed;
}

void MathSvgDisplaySystem::AddBounds(double x0, double y0, double x1, double y1) {
    // The first box sets the bounds outright; merging it with the starting values could stretch
    // the picture to a point where nothing is drawn.
    if (!haveBounds) {
        haveBounds = true;
        minX = x0;
        minY = y0;
        maxX = x1;
        maxY = y1;
        return;
    }
    minX = std::min(minX, x0);
    minY = std::min(minY, y0);
    maxX = std::max(maxX, x1);
    maxY = std::max(maxY, y1);
}

// Lists the glyphs used so far, so it belongs after the last drawing call.
std::string MathSvgDisplaySystem::Defs() const {
    std::string defs;
    for (GlyphDef const& def : glyphDefs) {
        defs += "<path id='";
        defs += def.id;
        defs += "' d='";
        defs += MathGlyphFont::Path(def.glyph);
        defs += "'/>\n";
    }
    return defs;
}

// The y is the middle of the fraction rule: thickness 60 at y 300 covers 270 to 330. If x2 is not
// greater than x1, EmitRect draws nothing.
void MathSvgDisplaySystem::DisplayDivide(int level, int x1, int x2, int y) {
    const int thickness = Scaled(g_MathConstants.fractionRuleThickness, level);
    const double width = static_cast<double>(x2) - x1;
    if (thickness > 0) {
        EmitRect(x1, y - thickness / 2.0, width, thickness);
    } else {
        EmitRect(x1, y - 0.5, width, 1.0);
    }
}

void MathSvgDisplaySystem::DrawLeftParenthesis(int level, int x, int y, int width, int height) {
    DrawStretchy(kLeftParenthesis, level, x, y, width, height, true);
}

void MathSvgDisplaySystem::DrawRightParenthesis(int level, int x, int y, int width, int height) {
    DrawStretchy(kRightParenthesis, level, x, y, width, height, true);
}

void MathSvgDisplaySystem::DrawLeftCurlyBracket(int level, int x, int y, int width, int height) {
    DrawStretchy(kLeftCurlyBracket, level, x, y, width, height, true);
}

void MathSvgDisplaySystem::DrawRightCurlyBracket(int level, int x, int y, int width, int height) {
    DrawStretchy(kRightCurlyBracket, level, x, y, width, height, true);
}

void MathSvgDisplaySystem::DrawAbs(int level, int x, int y, int height) {
    // The x is the middle of the bar: with an advance of 200 and x 1000 the box starts at 900.
    const int advance = StretchyAdvance(kVerticalBar, level, height);
    DrawStretchy(kVerticalBar, level, x - advance / 2.0, y, advance, height, true);
}

void MathSvgDisplaySystem::DrawSqrt(int level, int x, int y, int width, int height) {
    const int extra = Scaled(g_MathConstants.radicalExtraAscender, level);
    // At least one unit thick, so that the rule never vanishes through rounding.
    const int rule = std::max(Scaled(g_MathConstants.radicalRuleThickness, level), 1);
    const double top = static_cast<double>(y) + extra;
    // Must equal the height SqrtSize used for the sign, so that both select the same shape and
    // advance.
    const int signHeight = ClampToInt(static_cast<double>(height) - extra);
    const int advance = StretchyAdvance(kRadical, level, signHeight);
    if (advance > 0) {
        // Not centred, because the sign's top has to meet the rule, and a shape taller than
        // requested would shift upwards.
        DrawStretchy(kRadical, level, x, top, advance, signHeight, false);
        // The rule starts inside the sign so that the two join.
        EmitRect(static_cast<double>(x) + advance - rule, top, static_cast<double>(width) - advance + rule, rule);
    } else {
        // With no radical glyph the rule alone spans the whole width.
        EmitRect(x, top, width, rule);
    }
}

void MathSvgDisplaySystem::DrawBigOperator(uint32_t codePoint, int level, int x, int y) {
    MathGlyph const* glyph = BigOperatorGlyph(codePoint);
    if (glyph == nullptr) {
        return;
    }
    const double scale = LevelScale(level);
    // The y is the symbol's top, so the scaled ascent leads to the baseline: ascent 950 at level 1
    // and y 100 gives 100 + 665 = 765.
    EmitGlyph(glyph, x, y + glyph->ascent * scale, scale);
}

void MathSvgDisplaySystem::DisplaySummationSymbol(int level, int x, int y) { DrawBigOperator(kSummation, level, x, y); }

void MathSvgDisplaySystem::DisplayIntegrationSymbol(int level, int x, int y) {
    DrawBigOperator(kIntegral, level, x, y);
}

// An empty operand, the cursor and the selection leave no mark in the picture, though EmptySize
// still reserves room for the first.
void MathSvgDisplaySystem::DrawEmpty(int, int, int, int) {}
void MathSvgDisplaySystem::DisplayCursor(int, int, int) {}
void MathSvgDisplaySystem::DisplaySelection(int, int, int, int) {}
void MathSvgDisplaySystem::UndisplayCursor(int, int, int) {}
void MathSvgDisplaySystem::UndisplaySelection(int, int, int, int) {}

// --------------------------------------------------------------- delimiters

bool MathSvgDisplaySystem::ResolveDelimiter(uint32_t codePoint, double targetHeight, DelimiterShape& shape) {
    // Works in font units: the callers divide the height by the level scale beforehand. The reset
    // matters because the code below tests for null and counts up from zero.
    shape = DelimiterShape();
    MathDelimiter const* delimiter = MathGlyphFont::FindDelimiter(codePoint);
    if (delimiter == nullptr) {
        // A character outside the delimiter table gets its regular glyph, whatever height was
        // asked for.
        shape.single = MathGlyphFont::FindGlyph(codePoint, MathGlyphVariant::Regular);
    } else {
        // Rounded up because glyph heights are integers: for 700.2 a glyph of 700 would be too
        // short, so 701 is required.
        shape.single = MathGlyphFont::SelectDelimiterSizeVariant(delimiter, ClampToInt(std::ceil(targetHeight)));
    }
    if (delimiter != nullptr && shape.single == nullptr) {
        bool found = false;
        for (int32_t i = 0; i < delimiter->partCount; ++i) {
            MathDelimiterPart const& part = delimiter->parts[i];
            MathGlyph const* glyph = MathGlyphFont::FindGlyph(part.glyph);
            if (glyph == nullptr) {
                continue;
            }
            // The piece with the shortest connector limits the overlap of all: for the left
            // parenthesis the smallest of 905, 905 and 316 is 316.
            shape.maxOverlap = found ? std::min<int32_t>(shape.maxOverlap, part.connectorLength) : part.connectorLength;
            // The widest piece sets the advance of the whole stack; DrawStretchy centres narrower
            // pieces within it.
            shape.advance = found ? std::max<int32_t>(shape.advance, glyph->advance) : glyph->advance;
            found = true;
            if (part.extender != 0) {
                if (shape.extender == nullptr) {
                    shape.extender = glyph;
                }
            } else if (shape.partCount < 3) {
                shape.parts[shape.partCount++] = glyph;
            }
        }
        // Keeps the minimum from exceeding the maximum, which the overlap calculation in
        // BuildDelimiterPieces depends on.
        shape.minOverlap = std::min<int32_t>(delimiter->minConnectorOverlap, shape.maxOverlap);
        if (shape.partCount == 0 && shape.extender == nullptr) {
            // Nothing to stack: the tallest size there is.
            shape = DelimiterShape();
            // The tallest available glyph is used even though it falls short of the target height.
            for (int32_t i = 0; i < delimiter->sizeCount; ++i) {
                MathGlyph const* glyph = MathGlyphFont::FindGlyph(delimiter->sizes[i]);
                if (glyph != nullptr && (shape.single == nullptr || GlyphHeight(glyph) > GlyphHeight(shape.single))) {
                    shape.single = glyph;
                }
            }
        }
    }
    if (shape.single != nullptr) {
        shape.advance = shape.single->advance;
        return true;
    }
    return shape.partCount > 0 || shape.extender != nullptr;
}

// Fills the list from top to bottom, each offset being the distance from the stack's top to that
// of the piece, and returns the total height. That height can miss the target, so the caller has
// to position the result itself.
double MathSvgDisplaySystem::BuildDelimiterPieces(DelimiterShape const& shape, double targetHeight,
                                                  std::vector<DelimiterPiece>& pieces) {
    pieces.clear();
    if (shape.single != nullptr) {
        pieces.push_back({shape.single, 0.0, GlyphHeight(shape.single)});
        return GlyphHeight(shape.single);
    }
    const int32_t k = shape.partCount;
    double fixedHeight = 0.0;
    for (int32_t i = 0; i < k; ++i) fixedHeight += GlyphHeight(shape.parts[i]);
    const double extenderHeight = shape.extender != nullptr ? GlyphHeight(shape.extender) : 0.0;
    const double minOverlap = shape.minOverlap;
    // Is -1 when there are no fixed pieces; the branches for k == 0 do not use it.
    const int32_t gaps = k - 1;

    // Smallest number of extender copies per gap that reaches the height.
    int32_t copies = 0;
    if (shape.extender == nullptr) {
        copies = 0;
    } else if (k == 0) {
        // When the overlap swallows the whole extender, further copies add no height, so one is
        // enough.
        if (minOverlap >= extenderHeight) {
            copies = 1;
        } else {
            copies = kMaxExtenderCopies;
            for (int32_t c = 1; c < kMaxExtenderCopies; ++c) {
                // With extender height 1000, overlap 161 and target 2500, two copies reach 1839
                // and three reach 3000 - 322 = 2678, so three are taken. If no count below the
                // limit is enough, the limit itself stands.
                if (c * extenderHeight - (c - 1) * minOverlap >= targetHeight) {
                    copies = c;
                    break;
                }
            }
        }
    } else if (k == 1 || minOverlap >= extenderHeight) {
        copies = 0;
    } else if (fixedHeight - gaps * minOverlap < targetHeight) {
        copies = kMaxExtenderCopies;
        for (int32_t c = 1; c < kMaxExtenderCopies; ++c) {
            // Two fixed pieces of 1000, an extender of 500, overlap 158 and target 2600: two
            // copies reach 3000 - 474 = 2526, three reach 3500 - 632 = 2868, so three are taken.
            if (fixedHeight + gaps * c * extenderHeight - (k + gaps * c - 1) * minOverlap >= targetHeight) {
                copies = c;
                break;
            }
        }
    }

    const int32_t extenderCount = k == 0 ? copies : gaps * copies;
    const int32_t count = k + extenderCount;
    const double natural = fixedHeight + extenderHeight * extenderCount;
    double overlap = minOverlap;
    if (count > 1) {
        // Spreads the surplus height evenly over the joints: 3500 - 2600 = 900 over four joints is
        // 225, which lies between 158 and 316, so the stack is exactly 2600 high. Where the
        // maximum applies, the stack stays taller than the target.
        overlap = std::min<double>(shape.maxOverlap, std::max(minOverlap, (natural - targetHeight) / (count - 1)));
    }

    pieces.reserve(static_cast<size_t>(count));
    double offset = 0.0;
    auto place = [&](MathGlyph const* glyph) {
        const int32_t height = GlyphHeight(glyph);
        pieces.push_back({glyph, offset, height});
        // The next piece starts above this one's end by the overlap, which closes the joint.
        offset += height - overlap;
    };
    if (k == 0) {
        for (int32_t c = 0; c < copies; ++c) place(shape.extender);
    }
    for (int32_t i = 0; i < k; ++i) {
        place(shape.parts[i]);
        // Extenders go between fixed pieces only, so the last fixed piece always ends the stack.
        if (i + 1 < k) {
            for (int32_t c = 0; c < copies; ++c) place(shape.extender);
        }
    }
    if (pieces.empty()) {
        return 0.0;
    }
    return pieces.back().offset + pieces.back().height;
}

// Resolves the shape just as DrawStretchy does, so the reserved width matches the drawn one. A
// height of 500 at level 2 is looked up as 1000 font units; a delimiter that cannot be formed has
// width 0.
int MathSvgDisplaySystem::StretchyAdvance(uint32_t codePoint, int level, int height) {
    const double scale = LevelScale(level);
    DelimiterShape shape;
    if (!ResolveDelimiter(codePoint, height / scale, shape)) {
        return 0;
    }
    return RoundHalfUp(shape.advance * scale);
}

void MathSvgDisplaySystem::DrawStretchy(uint32_t codePoint, int level, double x, double y, double width, double height,
                                        bool centre) {
    const double scale = LevelScale(level);
    DelimiterShape shape;
    if (!ResolveDelimiter(codePoint, height / scale, shape)) {
        return;
    }
    std::vector<DelimiterPiece> pieces;
    const double total = BuildDelimiterPieces(shape, height / scale, pieces);
    if (centre) {
        // A shape taller than its box moves up: height 1000 with a drawn total of 1200 shifts y by
        // -100, leaving 100 over on each side.
        y += (height - total * scale) / 2.0;
    }
    x += (width - shape.advance * scale) / 2.0;
    for (DelimiterPiece const& piece : pieces) {
        // Each piece is centred within the widest one. EmitGlyph expects a baseline while the
        // offset marks the piece's top, hence the added ascent.
        EmitGlyph(piece.glyph, x + (shape.advance - piece.glyph->advance) * scale / 2.0,
                  y + piece.offset * scale + piece.glyph->ascent * scale, scale);
    }
}

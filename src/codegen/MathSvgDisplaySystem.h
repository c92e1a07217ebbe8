// The display system that turns a laid-out formula into SVG markup: text is
// measured with the built-in glyph font, each glyph is drawn as a reference
// to an outline defined once per rendering, rules are rectangles, and tall
// delimiters come from size variants or stacked pieces. It tracks the
// bounding box of everything drawn. Units are font units, y downward.
#pragma once

#include "mathlayout/MathUIObjectDisplaySystem.h"

#include <cstdint>
#include <string>
#include <vector>

struct MathGlyph;
enum class MathGlyphVariant : uint8_t;

// The text of a number for the markup: a whole number when within 1e-6 of
// one (of any size, exactly), else three decimals without trailing zeros;
// 0 for a non-finite value.
std::string MathSvgNumber(double value);
// The same, appended to a buffer.
void AppendMathSvgNumber(std::string& out, double value);

class MathSvgDisplaySystem : public MathDisplaySystem {
public:
    struct GlyphDef {
        MathGlyph const* glyph;
        std::string id;
    };

    struct DelimiterShape {
        // Set when the delimiter is one glyph; null for an assembly.
        MathGlyph const* single = nullptr;
        // Fixed pieces top to bottom.
        MathGlyph const* parts[3] = {nullptr, nullptr, nullptr};
        int32_t partCount = 0;
        MathGlyph const* extender = nullptr;
        int32_t minOverlap = 0;
        int32_t maxOverlap = 0;
        // Width of the widest glyph used.
        int32_t advance = 0;
    };

    struct DelimiterPiece {
        MathGlyph const* glyph;
        // From the top of the assembly, downward.
        double offset;
        // Ascent plus descent.
        int32_t height;
    };

    explicit MathSvgDisplaySystem(std::string idPrefix);

    void ComputeTextSize(wchar_t const* text, int level, int& width, int& height) override;
    using MathDisplaySystem::ComputeTextSize;
    int DivideGap(int level) override;
    int DivideOverlap(int level) override;
    int DivideXGap(int level) override;
    int SuperscriptOverlap(int level) override;
    int ArrayVerticalGap(int level) override;
    int ArrayHorizontalGap(int level) override;
    int SummationGap(int level) override;
    int IntegrationGap(int level) override;
    void SummationSize(int level, int& width, int& height) override;
    void IntegrationSize(int level, int& width, int& height) override;
    // Writes the radicand's offset (sign advance, top) and the root's size.
    void SqrtSize(int level, int contentWidth, int contentHeight, int& contentX, int& contentY, int& width,
                  int& height) override;
    void ParenthesisSize(int level, int contentWidth, int contentHeight, int& width, int& height) override;
    void CurlyBracketSize(int level, int contentWidth, int contentHeight, int& width, int& height) override;
    void AbsSize(int level, int contentWidth, int contentHeight, int& width, int& height) override;
    void EmptySize(int level, int& width, int& height) override;
    void DisplayText(wchar_t const* text, int level, int x, int y) override;
    void DisplayDivide(int level, int x1, int x2, int y) override;
    void DrawLeftParenthesis(int level, int x, int y, int width, int height) override;
    void DrawRightParenthesis(int level, int x, int y, int width, int height) override;
    void DrawLeftCurlyBracket(int level, int x, int y, int width, int height) override;
    void DrawRightCurlyBracket(int level, int x, int y, int width, int height) override;
    // The bar is centred on x.
    void DrawAbs(int level, int x, int y, int height) override;
    void DrawSqrt(int level, int x, int y, int width, int height) override;
    void DrawEmpty(int x, int y, int width, int height) override;
    void DisplaySummationSymbol(int level, int x, int y) override;
    void DisplayIntegrationSymbol(int level, int x, int y) override;
    void DisplayCursor(int x, int top, int bottom) override;
    void DisplaySelection(int left, int top, int right, int bottom) override;
    void UndisplayCursor(int x, int top, int bottom) override;
    void UndisplaySelection(int left, int top, int right, int bottom) override;

    int TextBoxHeight(int level) const;
    int BaselineOffset(int level) const;
    // One "<path" element per outline used, in order of first use.
    std::string Defs() const;

    // The factor of a script level, the level clamped to 0..2.
    static double LevelScale(int level);
    // floor(value * LevelScale(level) + 0.5).
    static int Scaled(double value, int level);

    // The code points of a text, hyphen-minus turned into the minus sign.
    static std::vector<uint32_t> DecodeRun(wchar_t const* text);
    // Lone letters are italic, letters in words upright, small Greek italic.
    static MathGlyphVariant VariantForRun(std::vector<uint32_t> const& run, size_t position);

    // False when the delimiter cannot be drawn at all.
    static bool ResolveDelimiter(uint32_t codePoint, double targetHeight, DelimiterShape& shape);
    // Fills the pieces, offsets from the top; returns the total height.
    static double BuildDelimiterPieces(DelimiterShape const& shape, double targetHeight,
                                       std::vector<DelimiterPiece>& pieces);
    // Width of the delimiter stretched to the height at the level; 0 when it
    // cannot be drawn.
    static int StretchyAdvance(uint32_t codePoint, int level, int height);

    std::string idPrefix;
    std::string body;
    std::vector<GlyphDef> glyphDefs;
    int32_t delimiterAscent;
    int32_t delimiterDescent;
    int32_t capHeight;
    int32_t capAdvance;
    // The body stops growing past this many bytes and says so in overflowed;
    // the layout still runs to the end, so the bounds stay those of the whole formula.
    size_t bodyLimit = SIZE_MAX;
    bool overflowed = false;
    bool haveBounds = false;
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;

private:
    // x and y: pen position on the baseline.
    void EmitGlyph(MathGlyph const* glyph, double x, double y, double scale);
    void EmitRect(double x, double y, double w, double h);
    // True once the body has passed its limit.
    bool Overflows();
    void AddBounds(double x0, double y0, double x1, double y1);
    std::string const& GlyphDefId(MathGlyph const* glyph);
    void DrawStretchy(uint32_t codePoint, int level, double x, double y, double width, double height, bool centre);
    void DrawBigOperator(uint32_t codePoint, int level, int x, int y);

    // Index into glyphDefs per row of the glyph table, -1 before first use,
    // so that finding an id does not scan the definitions.
    std::vector<int32_t> m_defIndex;
};

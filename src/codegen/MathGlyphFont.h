// The built-in formula font: constant tables of glyph metrics, outlines,
// stretchy delimiters and font constants, in font units (1000 to the em),
// searched by binary search. Nothing is built at run time.
#pragma once

#include <cstdint>

enum class MathGlyphVariant : uint8_t { Regular = 0, Italic = 1, Large1 = 2, Large2 = 3, Large3 = 4, Large4 = 5 };

// One glyph. Ascent is above the baseline, descent below it (negative when
// the glyph stays above the baseline). Outlines have the y axis up and the
// origin at the pen position on the baseline.
struct MathGlyph {
    uint32_t codePoint;
    MathGlyphVariant variant;
    int16_t advance;
    int16_t ascent;
    int16_t descent;
    // Index into g_MathPaths; -1 when the glyph has no outline.
    int16_t pathIndex;
};

// Names a glyph of the table without pointing into it.
struct MathGlyphRef {
    uint32_t codePoint;
    MathGlyphVariant variant;
};

struct MathDelimiterPart {
    MathGlyphRef glyph;
    // Nonzero for the piece that is repeated.
    uint8_t extender;
    // The largest overlap this piece allows with its neighbours.
    int16_t connectorLength;
};

// A stretchy delimiter: size variants smallest first, then the pieces of an
// assembly, fixed pieces top to bottom and the extender last.
struct MathDelimiter {
    uint32_t codePoint;
    MathGlyphRef const* sizes;
    int32_t sizeCount;
    MathDelimiterPart const* parts;
    int32_t partCount;
    int16_t minConnectorOverlap;
};

struct MathConstants {
    int16_t axisHeight;
    int16_t fractionRuleThickness;
    int16_t fractionGap;
    int16_t radicalRuleThickness;
    int16_t radicalGap;
    int16_t radicalExtraAscender;
    int16_t superscriptShift;
    int16_t summationGap;
    int16_t integrationGap;
    int16_t delimitedMinHeight;
};

// Sorted by code point, then variant.
extern MathGlyph const g_MathGlyphTable[];
extern int32_t const g_MathGlyphCount;
extern char const* const g_MathPaths[];
extern int32_t const g_MathPathCount;
// Sorted by code point.
extern MathDelimiter const g_MathDelimiterTable[];
extern int32_t const g_MathDelimiterCount;
extern MathConstants const g_MathConstants;

class MathGlyphFont {
public:
    // Null when the font has no such glyph.
    static MathGlyph const* FindGlyph(uint32_t codePoint, MathGlyphVariant variant);
    static MathGlyph const* FindGlyph(MathGlyphRef const& ref);
    // Null when the glyph has no outline.
    static char const* Path(MathGlyph const* glyph);
    static MathDelimiter const* FindDelimiter(uint32_t codePoint);
    // The first size variant, in table order, that exists and is at least
    // the height tall (ascent plus descent); null when none is.
    static MathGlyph const* SelectDelimiterSizeVariant(MathDelimiter const* delimiter, int32_t height);
};

/*
 * Holds the hand-kept constants and stretchy delimiters of the formula font and looks up glyphs,
 * outlines and delimiters. The lookups return pointers into constant tables, which the caller
 * never frees, or null when nothing matches. Delimiters name their glyphs by code point and
 * variant, so each use goes through FindGlyph and a glyph absent from the table is noticed there.
 * Both binary searches depend on their tables being sorted.
 */
#include "codegen/MathGlyphFont.h"

#include <algorithm>
#include <array>
#include <iterator>

// The glyph table and the outlines are generated into MathGlyphFontData.cpp;
// the delimiters and constants are kept here by hand.

MathConstants const g_MathConstants = {
    250, // axisHeight
    60,  // fractionRuleThickness
    205, // fractionGap
    60,  // radicalRuleThickness
    34,  // radicalGap
    68,  // radicalExtraAscender
    342, // superscriptShift
    76,  // summationGap
    114, // integrationGap
    683, // delimitedMinHeight
};

namespace {

// Short names for the variants that the tables below repeat.
constexpr MathGlyphVariant kRegular = MathGlyphVariant::Regular;
constexpr MathGlyphVariant kLarge2 = MathGlyphVariant::Large2;
constexpr MathGlyphVariant kLarge4 = MathGlyphVariant::Large4;

// The zero marks a piece that appears once in an assembly; the connector length limits how far
// neighbours may slide over it.
constexpr MathDelimiterPart Fixed(uint32_t codePoint, int16_t connector) {
    return {{codePoint, kLarge4}, 0, connector};
}

// The 1 marks the piece that may be repeated. The variant is a parameter because the vertical bar
// takes its extender from Large2.
constexpr MathDelimiterPart Extender(uint32_t codePoint, int16_t connector,
                                     MathGlyphVariant variant = MathGlyphVariant::Large4) {
    return {{codePoint, variant}, 1, connector};
}

// Regular and the four enlarged variants of one code point.
constexpr std::array<MathGlyphRef, 5> FiveSizes(uint32_t cp) {
    // The order matters: SelectDelimiterSizeVariant takes the first entry that is tall enough, so
    // a larger variant placed earlier would be chosen for small content too.
    return {{{cp, kRegular},
             {cp, MathGlyphVariant::Large1},
             {cp, MathGlyphVariant::Large2},
             {cp, MathGlyphVariant::Large3},
             {cp, kLarge4}}};
}

} // namespace

// The delimiter table keeps pointers to these arrays, so they must live as long as the program.
std::array<MathGlyphRef, 5> const g_MathDelimSizes_0028 = FiveSizes(0x0028);
std::array<MathGlyphRef, 5> const g_MathDelimSizes_0029 = FiveSizes(0x0029);
std::array<MathGlyphRef, 5> const g_MathDelimSizes_007B = FiveSizes(0x007B);
// The bar has a single ready-made size; anything taller is stacked from g_MathDelimParts_007C.
std::array<MathGlyphRef, 1> const g_MathDelimSizes_007C = {{{0x007C, kRegular}}};
std::array<MathGlyphRef, 5> const g_MathDelimSizes_007D = FiveSizes(0x007D);
std::array<MathGlyphRef, 5> const g_MathDelimSizes_221A = FiveSizes(0x221A);

MathDelimiterPart const g_MathDelimParts_0028[] = {Fixed(0x239B, 905), Fixed(0x239D, 905), Extender(0x239C, 316)};
MathDelimiterPart const g_MathDelimParts_0029[] = {Fixed(0x239E, 905), Fixed(0x23A0, 905), Extender(0x239F, 316)};
// Three fixed pieces leave two gaps, and each gap receives the same number of extender copies.
MathDelimiterPart const g_MathDelimParts_007B[] = {Fixed(0x23A7, 462), Fixed(0x23A8, 925), Fixed(0x23A9, 455),
                                                   Extender(0x23AA, 167)};
// With no fixed piece, a tall bar consists of overlapping extender copies alone.
MathDelimiterPart const g_MathDelimParts_007C[] = {Extender(0x2223, 321, kLarge2)};
MathDelimiterPart const g_MathDelimParts_007D[] = {Fixed(0x23AB, 462), Fixed(0x23AC, 925), Fixed(0x23AD, 462),
                                                   Extender(0x23AA, 167)};
MathDelimiterPart const g_MathDelimParts_221A[] = {Fixed(0xE001, 310), Fixed(0x23B7, 910), Extender(0xE000, 320)};

namespace {

template <size_t S, size_t P>
constexpr MathDelimiter Delimiter(uint32_t codePoint, std::array<MathGlyphRef, S> const& sizes,
                                  MathDelimiterPart const (&parts)[P], int16_t minOverlap) {
    // Both counts come from the array types, so adding a size or a piece needs no change here.
    // Only pointers are stored, so the arguments must be static arrays, not temporaries.
    return {codePoint, sizes.data(), static_cast<int32_t>(S), parts, static_cast<int32_t>(P), minOverlap};
}

} // namespace

// A new row has to go in at its code point's place, or FindDelimiter may miss it and others.
MathDelimiter const g_MathDelimiterTable[] = {
    Delimiter(0x0028, g_MathDelimSizes_0028, g_MathDelimParts_0028, 158),
    Delimiter(0x0029, g_MathDelimSizes_0029, g_MathDelimParts_0029, 158),
    Delimiter(0x007B, g_MathDelimSizes_007B, g_MathDelimParts_007B, 84),
    Delimiter(0x007C, g_MathDelimSizes_007C, g_MathDelimParts_007C, 161),
    Delimiter(0x007D, g_MathDelimSizes_007D, g_MathDelimParts_007D, 84),
    Delimiter(0x221A, g_MathDelimSizes_221A, g_MathDelimParts_221A, 160),
};

int32_t const g_MathDelimiterCount = static_cast<int32_t>(std::size(g_MathDelimiterTable));

// Code point and variant are packed into one number that sorts like the table: 0x0028 with Large2
// (3) gives 0x2803. The 64-bit type keeps the shift from losing high bits of the code point.
MathGlyph const* MathGlyphFont::FindGlyph(uint32_t codePoint, MathGlyphVariant variant) {
    MathGlyph const* end = g_MathGlyphTable + g_MathGlyphCount;
    auto key = [](uint32_t cp, MathGlyphVariant v) {
        return (static_cast<uint64_t>(cp) << 8) | static_cast<uint64_t>(static_cast<uint8_t>(v));
    };
    const uint64_t wanted = key(codePoint, variant);
    MathGlyph const* found = std::lower_bound(
        g_MathGlyphTable, end, wanted,
        [&key](MathGlyph const& glyph, uint64_t k) { return key(glyph.codePoint, glyph.variant) < k; });
    // lower_bound returns the first entry not below the key, which may be the end or another
    // glyph. The end must be ruled out before the entry is read.
    if (found == end || found->codePoint != codePoint || found->variant != variant) {
        return nullptr;
    }
    return found;
}

MathGlyph const* MathGlyphFont::FindGlyph(MathGlyphRef const& ref) { return FindGlyph(ref.codePoint, ref.variant); }

char const* MathGlyphFont::Path(MathGlyph const* glyph) {
    // Accepts null, so a FindGlyph result can be passed on directly; the index -1 of a glyph
    // without outline is caught here as well.
    if (glyph == nullptr || glyph->pathIndex < 0 || glyph->pathIndex >= g_MathPathCount) {
        return nullptr;
    }
    return g_MathPaths[glyph->pathIndex];
}

MathDelimiter const* MathGlyphFont::FindDelimiter(uint32_t codePoint) {
    MathDelimiter const* end = g_MathDelimiterTable + g_MathDelimiterCount;
    MathDelimiter const* found =
        std::lower_bound(g_MathDelimiterTable, end, codePoint,
                         [](MathDelimiter const& delimiter, uint32_t cp) { return delimiter.codePoint < cp; });
    if (found == end || found->codePoint != codePoint) {
        return nullptr;
    }
    return found;
}

// The height is in font units, before any level scaling. Null may mean no delimiter, or that no
// single glyph is tall enough; in the second case ResolveDelimiter turns to the pieces.
MathGlyph const* MathGlyphFont::SelectDelimiterSizeVariant(MathDelimiter const* delimiter, int32_t height) {
    if (delimiter == nullptr) {
        return nullptr;
    }
    // A listed size that the glyph table lacks is skipped, not treated as the end of the list.
    for (int32_t i = 0; i < delimiter->sizeCount; ++i) {
        MathGlyph const* glyph = FindGlyph(delimiter->sizes[i]);
        if (glyph != nullptr && glyph->ascent + glyph->descent >= height) {
            return glyph;
        }
    }
    return nullptr;
}

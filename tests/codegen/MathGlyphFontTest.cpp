// The built-in formula font: table order and coverage, the outline format,
// the metrics the delimiter assembly relies on, and the lookups.
#include "codegen/MathGlyphFont.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using V = MathGlyphVariant;

// Pads to at least four hex digits, so 0x28 prints as U+0028 while 0x10FFFF keeps all six. The
// longest result, U+ with eight digits and the terminator, takes 11 of the 16 bytes.
std::string Hex(uint32_t cp) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", cp);
    return buffer;
}

// Every key the table must hold, built from the coverage rules.
std::set<std::pair<uint32_t, int>> ExpectedKeys() {
    // The rules below add up to the row count the table test asserts: 95 ASCII, 52 italic Latin,
    // 20 enlarged sizes, 5 Latin-1 signs, 24 capital and 25 small Greek, 10 operators, 4 for the
    // sum and integral, 2 single entries and 16 assembly pieces make 253. A glyph added to the
    // font needs a rule here and a new count there.
    std::set<std::pair<uint32_t, int>> keys;
    auto add = [&](uint32_t cp, V v) { keys.insert({cp, static_cast<int>(v)}); };
    for (uint32_t c = 0x20; c <= 0x7E; ++c) add(c, V::Regular);
    for (uint32_t c = 'A'; c <= 'Z'; ++c) add(c, V::Italic);
    for (uint32_t c = 'a'; c <= 'z'; ++c) add(c, V::Italic);
    for (uint32_t c : {0x28u, 0x29u, 0x7Bu, 0x7Du, 0x221Au}) {
        for (V v : {V::Large1, V::Large2, V::Large3, V::Large4}) add(c, v);
    }
    for (uint32_t c : {0xB0u, 0xB1u, 0xB7u, 0xD7u, 0xF7u}) add(c, V::Regular);
    for (uint32_t c = 0x391; c <= 0x3A9; ++c) {
        // Unicode leaves 0x3A2 unassigned between capital rho and sigma, so the range of 25 code
        // points yields 24 keys.
        if (c != 0x3A2) add(c, V::Regular);
    }
    for (uint32_t c = 0x3B1; c <= 0x3C9; ++c) add(c, V::Italic);
    for (uint32_t c : {0x2032u, 0x2202u, 0x2207u, 0x2212u, 0x221Eu, 0x2248u, 0x2260u, 0x2264u, 0x2265u, 0x22C5u}) {
        add(c, V::Regular);
    }
    for (uint32_t c : {0x2211u, 0x222Bu}) {
        add(c, V::Regular);
        add(c, V::Large2);
    }
    add(0x221A, V::Regular);
    add(0x2223, V::Large2);
    for (uint32_t c = 0x239B; c <= 0x23A0; ++c) add(c, V::Large4);
    for (uint32_t c = 0x23A7; c <= 0x23AD; ++c) add(c, V::Large4);
    for (uint32_t c : {0x23B7u, 0xE000u, 0xE001u}) add(c, V::Large4);
    return keys;
}

TEST(MathGlyphFontTable, HoldsExactlyTheCoverageSortedByCodePointThenVariant) {
    ASSERT_EQ(g_MathGlyphCount, 253);
    ASSERT_EQ(g_MathPathCount, 237);
    ASSERT_EQ(g_MathDelimiterCount, 6);
    // A set drops repeated keys, so comparing it with the expected keys cannot show a duplicate
    // row. The strict order check in the loop does that, because two equal neighbours fail the
    // less-than.
    std::set<std::pair<uint32_t, int>> actual;
    for (int32_t i = 0; i < g_MathGlyphCount; ++i) {
        MathGlyph const& g = g_MathGlyphTable[i];
        actual.insert({g.codePoint, static_cast<int>(g.variant)});
        if (i > 0) {
            MathGlyph const& p = g_MathGlyphTable[i - 1];
            EXPECT_TRUE(std::make_tuple(p.codePoint, static_cast<uint8_t>(p.variant)) <
                        std::make_tuple(g.codePoint, static_cast<uint8_t>(g.variant)))
                << "row " << i << " out of order: " << Hex(g.codePoint);
        }
    }
    EXPECT_EQ(actual, ExpectedKeys());
    // Strictly increasing code points also mean that no delimiter has two entries.
    for (int32_t i = 1; i < g_MathDelimiterCount; ++i) {
        EXPECT_LT(g_MathDelimiterTable[i - 1].codePoint, g_MathDelimiterTable[i].codePoint);
    }
}

TEST(MathGlyphFontTable, OutlinesAreAbsoluteIntegerPathsEachUsed) {
    // M, then M/L/C segments of integers separated by one blank or by the
    // next number's minus sign, and one closing Z.
    const std::regex number("-?\\d+");
    // Two numbers may touch only where the second brings its own minus sign: M10-5L3 4Z matches,
    // with 10 and -5 as the first point. The pattern fixes two numbers for M but leaves the count
    // open for the later segments, which is why the arity is counted separately below.
    const std::regex outline("M-?\\d+(?: |(?=-))-?\\d+(?:[MLC]-?\\d+(?:(?: |(?=-))-?\\d+)*)*Z");
    std::vector<int> uses(static_cast<size_t>(g_MathPathCount), 0);
    for (int32_t i = 0; i < g_MathGlyphCount; ++i) {
        MathGlyph const& g = g_MathGlyphTable[i];
        // A negative index marks a glyph that has an advance but nothing to draw. It has to be
        // skipped before the cast to size_t, which would turn -1 into a huge subscript.
        if (g.pathIndex < 0) {
            EXPECT_EQ(g.codePoint, 0x20u) << "only the space has no outline";
            continue;
        }
        // This is an ASSERT because the next line uses the index to write into the vector.
        ASSERT_LT(g.pathIndex, g_MathPathCount);
        ++uses[static_cast<size_t>(g.pathIndex)];
    }
    for (int32_t p = 0; p < g_MathPathCount; ++p) {
        std::string const path = g_MathPaths[p];
        EXPECT_GT(uses[static_cast<size_t>(p)], 0) << "outline " << p << " is never used";
        EXPECT_TRUE(std::regex_match(path, outline)) << "outline " << p << ": " << path.substr(0, 80);
        EXPECT_EQ(path.find('Z'), path.size() - 1) << "outline " << p;
        // Segment arity: M and L take a point, C three.
        for (size_t at = 0; at + 1 < path.size();) {
            const char command = path[at];
            const size_t next = path.find_first_of("MLCZ", at + 1);
            const std::string numbers = path.substr(at + 1, next - at - 1);
            size_t count = 0;
            for (auto it = std::sregex_iterator(numbers.begin(), numbers.end(), number); it != std::sregex_iterator();
                 ++it) {
                ++count;
            }
            EXPECT_EQ(count, command == 'C' ? 6u : 2u) << "outline " << p << " segment " << command << numbers;
            at = next;
        }
    }
}

// Sharing is what makes the path table shorter than the glyph table: the 252 glyphs other than the
// space use 237 outlines. Each pair below looks alike in the font, such as Latin A and capital
// alpha, and must point at the same path index, not merely at equal text.
TEST(MathGlyphFontTable, SharedOutlines) {
    struct Pair {
        uint32_t a;
        V va;
        uint32_t b;
        V vb;
    };
    const Pair shared[] = {
        {'A', V::Regular, 0x391, V::Regular},
        {'X', V::Regular, 0x3A7, V::Regular},
        {0xB7, V::Regular, 0x22C5, V::Regular},
        {'o', V::Italic, 0x3BF, V::Italic},
    };
    for (Pair const& p : shared) {
        MathGlyph const* a = MathGlyphFont::FindGlyph(p.a, p.va);
        MathGlyph const* b = MathGlyphFont::FindGlyph(p.b, p.vb);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->pathIndex, b->pathIndex) << Hex(p.a) << " and " << Hex(p.b);
    }
    // Sharing must not go across styles: upright and italic A are different shapes.
    EXPECT_NE(MathGlyphFont::FindGlyph('A', V::Regular)->pathIndex,
              MathGlyphFont::FindGlyph('A', V::Italic)->pathIndex);
}

// Descent is stored as a positive distance below the baseline, so a glyph's height is ascent plus
// descent. The regular parenthesis is 750 + 250 = 1000 units tall and its Large4 form 1750 + 1249
// = 2999. The size selection and the expected sizes in the display system tests follow from these
// rows, so a changed metric moves those numbers too.
TEST(MathGlyphFontTable, MetricsTheLayoutDependsOn) {
    struct Row {
        uint32_t cp;
        V variant;
        int advance, ascent, descent;
    };
    const Row rows[] = {
        {0x20, V::Regular, 250, 0, 0},       {0x28, V::Regular, 389, 750, 250},     {0x29, V::Large1, 458, 850, 349},
        {0x28, V::Large2, 597, 1150, 649},   {0x29, V::Large3, 736, 1450, 949},     {0x28, V::Large4, 792, 1750, 1249},
        {0x7B, V::Regular, 500, 750, 250},   {0x7D, V::Large1, 583, 850, 349},      {0x7B, V::Large2, 667, 1150, 649},
        {0x7D, V::Large3, 750, 1450, 949},   {0x7B, V::Large4, 806, 1750, 1249},    {'X', V::Regular, 750, 683, 0},
        {0x7C, V::Regular, 278, 750, 249},   {0x2211, V::Regular, 1056, 750, 250},  {0x2211, V::Large2, 1444, 950, 450},
        {0x222B, V::Regular, 417, 716, 216}, {0x222B, V::Large2, 556, 1360, 862},   {0x221A, V::Regular, 833, 800, 200},
        {0x221A, V::Large1, 1000, 850, 350}, {0x221A, V::Large4, 1000, 1750, 1250}, {0x239B, V::Large4, 875, 1154, 655},
        {0x239C, V::Large4, 875, 610, 22},   {0x239D, V::Large4, 875, 1165, 644},   {0x23A0, V::Large4, 875, 1165, 644},
        {0x23A7, V::Large4, 889, 899, 25},   {0x23A8, V::Large4, 889, 1175, 675},   {0x23A9, V::Large4, 889, 10, 899},
        {0x23AA, V::Large4, 889, 317, 17},   {0x23B7, V::Large4, 1056, 935, 885},   {0xE000, V::Large4, 1056, 625, 14},
        {0xE001, V::Large4, 1056, 605, 14},  {0x2223, V::Large2, 333, 627, 15},
    };
    for (Row const& r : rows) {
        MathGlyph const* g = MathGlyphFont::FindGlyph(r.cp, r.variant);
        ASSERT_NE(g, nullptr) << Hex(r.cp);
        EXPECT_EQ(g->advance, r.advance) << Hex(r.cp);
        EXPECT_EQ(g->ascent, r.ascent) << Hex(r.cp);
        EXPECT_EQ(g->descent, r.descent) << Hex(r.cp);
    }
    // The digits share one advance, so a number's width depends only on how many digits it has.
    // Their heights may differ slightly, hence a range for the ascent and two permitted descents.
    for (uint32_t digit = '0'; digit <= '9'; ++digit) {
        MathGlyph const* g = MathGlyphFont::FindGlyph(digit, V::Regular);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->advance, 500);
        EXPECT_GE(g->ascent, 665);
        EXPECT_LE(g->ascent, 677);
        EXPECT_TRUE(g->descent == 0 || g->descent == 22) << Hex(digit);
    }
}

TEST(MathGlyphFontLookup, FindGlyphCoverage) {
    struct Case {
        uint32_t cp;
        V variant;
        bool found;
    };
    // The misses sit next to hits: 0x1F and 0x7F border the ASCII range, 0x3A2 is the gap in the
    // capitals, and 0x2223 exists as Large2 but not as Regular. Code points 0 and 0xFFFFFFFF lie
    // before the first and after the last row, so a search has to end properly at both ends.
    const Case cases[] = {
        {'A', V::Regular, true},        {'A', V::Italic, true},      {'A', V::Large1, false},
        {0x391, V::Regular, true},      {0x391, V::Italic, false},   {0x3A2, V::Regular, false},
        {0x3A9, V::Regular, true},      {0x3B1, V::Italic, true},    {0x3B1, V::Regular, false},
        {0x3C9, V::Italic, true},       {0x20, V::Regular, true},    {0x7E, V::Regular, true},
        {0x7F, V::Regular, false},      {0x1F, V::Regular, false},   {'1', V::Italic, false},
        {0x2223, V::Large2, true},      {0x2223, V::Regular, false}, {0x2211, V::Large1, false},
        {0x239B, V::Large4, true},      {0x239B, V::Regular, false}, {0xE001, V::Large4, true},
        {0xE002, V::Large4, false},     {0x4E2D, V::Regular, false}, {0x10FFFF, V::Regular, false},
        {0xFFFFFFFF, V::Large4, false}, {0, V::Regular, false},
    };
    for (Case const& c : cases) {
        MathGlyph const* g = MathGlyphFont::FindGlyph(c.cp, c.variant);
        EXPECT_EQ(g != nullptr, c.found) << Hex(c.cp) << " variant " << static_cast<int>(c.variant);
        if (g != nullptr) {
            EXPECT_EQ(g->codePoint, c.cp);
            EXPECT_EQ(g->variant, c.variant);
            // The overload taking a reference must return the very same table row, so the pointers
            // are compared and not the contents.
            EXPECT_EQ(MathGlyphFont::FindGlyph(MathGlyphRef{c.cp, c.variant}), g);
        }
    }
    // Path gives null both for a glyph without an outline and for a null glyph, so the result of a
    // failed lookup can be passed straight in.
    EXPECT_EQ(MathGlyphFont::Path(MathGlyphFont::FindGlyph(0x20, V::Regular)), nullptr);
    EXPECT_NE(MathGlyphFont::Path(MathGlyphFont::FindGlyph('x', V::Italic)), nullptr);
    EXPECT_EQ(MathGlyphFont::Path(nullptr), nullptr);
}

TEST(MathGlyphFontLookup, DelimitersAndSizeVariants) {
    std::vector<uint32_t> found;
    // Code points are tried in ascending order, so the found list is already sorted and can be
    // compared with the literal one directly.
    for (uint32_t cp = 0; cp < 0x10000; ++cp) {
        if (MathGlyphFont::FindDelimiter(cp) != nullptr) {
            found.push_back(cp);
        }
    }
    EXPECT_EQ(found, (std::vector<uint32_t>{0x28, 0x29, 0x7B, 0x7C, 0x7D, 0x221A}));

    MathDelimiter const* paren = MathGlyphFont::FindDelimiter(0x28);
    ASSERT_NE(paren, nullptr);
    struct Case {
        int32_t height;
        uint32_t cp;
        V variant;
    };
    // The limits are the heights of the successive parentheses: 1000, 1199, 1799, 2399 and 2999.
    // The smallest glyph at least as tall as the request wins, so 1199 still takes Large1 while
    // 1200 moves on to Large2. A negative height is met by the first size.
    const Case cases[] = {
        {-5, 0x28, V::Regular},  {1000, 0x28, V::Regular}, {1001, 0x28, V::Large1},
        {1199, 0x28, V::Large1}, {1200, 0x28, V::Large2},  {1799, 0x28, V::Large2},
        {1800, 0x28, V::Large3}, {2400, 0x28, V::Large4},  {2999, 0x28, V::Large4},
    };
    for (Case const& c : cases) {
        MathGlyph const* g = MathGlyphFont::SelectDelimiterSizeVariant(paren, c.height);
        ASSERT_NE(g, nullptr) << c.height;
        EXPECT_EQ(g->codePoint, c.cp) << c.height;
        EXPECT_EQ(g->variant, c.variant) << c.height;
    }
    // One unit above the tallest single glyph there is no match, and null tells the caller that no
    // single glyph will do. A null delimiter gives the same answer.
    EXPECT_EQ(MathGlyphFont::SelectDelimiterSizeVariant(paren, 3000), nullptr);
    EXPECT_EQ(MathGlyphFont::SelectDelimiterSizeVariant(nullptr, 10), nullptr);
    // The bar has only its regular glyph, 999 units tall.
    MathDelimiter const* bar = MathGlyphFont::FindDelimiter(0x7C);
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(MathGlyphFont::SelectDelimiterSizeVariant(bar, 999), nullptr);
    EXPECT_EQ(MathGlyphFont::SelectDelimiterSizeVariant(bar, 1000), nullptr);
    // Every glyph a delimiter names exists.
    for (int32_t d = 0; d < g_MathDelimiterCount; ++d) {
        MathDelimiter const& delimiter = g_MathDelimiterTable[d];
        for (int32_t i = 0; i < delimiter.sizeCount; ++i) {
            EXPECT_NE(MathGlyphFont::FindGlyph(delimiter.sizes[i]), nullptr) << Hex(delimiter.codePoint);
        }
        // Each delimiter has exactly one repeatable part, and it is stored after the fixed ones.
        // Code that builds an assembly can then treat the last entry as the extender and those
        // before it as fixed pieces, so a new table row must keep this order.
        int extenders = 0;
        for (int32_t i = 0; i < delimiter.partCount; ++i) {
            EXPECT_NE(MathGlyphFont::FindGlyph(delimiter.parts[i].glyph), nullptr) << Hex(delimiter.codePoint);
            extenders += delimiter.parts[i].extender != 0 ? 1 : 0;
        }
        EXPECT_EQ(extenders, 1) << Hex(delimiter.codePoint);
        EXPECT_NE(delimiter.parts[delimiter.partCount - 1].extender, 0) << "extender last";
    }
}

} // namespace

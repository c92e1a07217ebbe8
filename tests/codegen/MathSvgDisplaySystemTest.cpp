// The SVG display system: metrics per level, text shaping and measuring,
// glyph ids, rules, stretchy delimiters and the number format.
#include "codegen/MathGlyphFont.h"
#include "codegen/MathSvgDisplaySystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using V = MathGlyphVariant;

struct GlyphKey {
    uint32_t cp;
    V variant;
    bool operator==(GlyphKey const&) const = default;
};

// Lets a failed comparison print readable keys. It must stay in the namespace of GlyphKey, where
// argument-dependent lookup finds it. The stream goes back to decimal before the variant because
// std::hex stays in force.
std::ostream& operator<<(std::ostream& s, GlyphKey const& k) {
    return s << "U+" << std::hex << k.cp << std::dec << "/" << static_cast<int>(k.variant);
}

// Definitions are kept in the order of first use, one per glyph however often it is drawn. The
// position in this list is therefore also the number in the glyph's id.
std::vector<GlyphKey> DefinedGlyphs(MathSvgDisplaySystem const& system) {
    std::vector<GlyphKey> keys;
    for (auto const& def : system.glyphDefs) keys.push_back({def.glyph->codePoint, def.glyph->variant});
    return keys;
}

// Unlike the definitions, pieces list every copy, so a repeated extender shows up here as often as
// it is placed.
std::vector<GlyphKey> Keys(std::vector<MathSvgDisplaySystem::DelimiterPiece> const& pieces) {
    std::vector<GlyphKey> keys;
    for (auto const& piece : pieces) keys.push_back({piece.glyph->codePoint, piece.glyph->variant});
    return keys;
}

// An offset is the distance from the top of the assembly down to the top of the piece.
std::vector<double> Offsets(std::vector<MathSvgDisplaySystem::DelimiterPiece> const& pieces) {
    std::vector<double> offsets;
    for (auto const& piece : pieces) offsets.push_back(piece.offset);
    return offsets;
}

TEST(MathSvgDisplaySystemMetrics, TextBoxAndBaselinePerLevel) {
    MathSvgDisplaySystem system("");
    struct Row {
        int level, boxHeight, baseline;
    };
    // Level 1 is 0.7 and level 2 is 0.5 of full size. Deeper levels stay at 0.5 and negative ones
    // count as level 0, so any int is accepted as a level.
    const Row rows[] = {{0, 1000, 750}, {1, 700, 525}, {2, 500, 375}, {3, 500, 375}, {-1, 1000, 750}};
    for (Row const& r : rows) {
        EXPECT_EQ(system.TextBoxHeight(r.level), r.boxHeight) << "level " << r.level;
        EXPECT_EQ(system.BaselineOffset(r.level), r.baseline) << "level " << r.level;
        // The sizes start at -1 to show that both are written even for empty text, which has no
        // width but keeps the full line height.
        int width = -1, height = -1;
        system.ComputeTextSize(L"", r.level, width, height);
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, r.boxHeight);
    }
}

TEST(MathSvgDisplaySystemMetrics, GapsAndOperatorSizes) {
    MathSvgDisplaySystem system("");
    // Level 0 is in font units; level 1 scales by 0.7 and rounds half up.
    EXPECT_EQ(system.DivideGap(0), 205);
    // 205 * 0.7 is 143.5 and gives 144. The level 2 array gap below hits the same case: 675 * 0.5
    // is 337.5 and gives 338.
    EXPECT_EQ(system.DivideGap(1), 144);
    EXPECT_EQ(system.DivideOverlap(0), 171);
    EXPECT_EQ(system.DivideXGap(0), 188);
    EXPECT_EQ(system.ArrayVerticalGap(0), 615);
    EXPECT_EQ(system.ArrayHorizontalGap(0), 675);
    EXPECT_EQ(system.ArrayHorizontalGap(2), 338);
    EXPECT_EQ(system.SummationGap(0), 76);
    EXPECT_EQ(system.IntegrationGap(2), 57);
    // 700 + 750 - 525 - 342 and 500 + 525 - 375 - 239.
    EXPECT_EQ(system.SuperscriptOverlap(0), 583);
    EXPECT_EQ(system.SuperscriptOverlap(1), 411);

    int width = 0, height = 0;
    // The sizes come from the Large2 glyphs: advance 1444 and 950 + 450 = 1400 for the sum, 556
    // and 1360 + 862 = 2222 for the integral. At level 1 the sum is 1010.8 by 980, so the width
    // rounds to 1011.
    system.SummationSize(0, width, height);
    EXPECT_EQ(width, 1444);
    EXPECT_EQ(height, 1400);
    system.SummationSize(1, width, height);
    EXPECT_EQ(width, 1011);
    EXPECT_EQ(height, 980);
    system.IntegrationSize(0, width, height);
    EXPECT_EQ(width, 556);
    EXPECT_EQ(height, 2222);
    system.EmptySize(0, width, height);
    EXPECT_EQ(width, 375);
    EXPECT_EQ(height, 1000);
}

TEST(MathSvgDisplaySystemMetrics, DelimiterAndRootSizes) {
    MathSvgDisplaySystem system("");
    int width = 0, height = 0;
    // Short content is raised to the minimum height, 683 at level 0.
    system.ParenthesisSize(0, 5000, 100, width, height);
    EXPECT_EQ(height, 683);
    EXPECT_EQ(width, 389);
    // 4000 is beyond the tallest single parenthesis, 2999, so the width becomes that of the
    // assembly pieces, 875.
    system.ParenthesisSize(0, 0, 4000, width, height);
    EXPECT_EQ(height, 4000);
    EXPECT_EQ(width, 875);
    // 700 at level 1 asks for 1001 font units: the first enlarged size.
    system.ParenthesisSize(1, 0, 700, width, height);
    EXPECT_EQ(width, 321);
    system.CurlyBracketSize(0, 0, 1000, width, height);
    EXPECT_EQ(width, 500);
    // The single bar is 999 units tall. One unit more switches to the extender glyph, and the
    // width goes from 278 to 333.
    system.AbsSize(0, 0, 1000, width, height);
    EXPECT_EQ(width, 333);
    system.AbsSize(0, 0, 999, width, height);
    EXPECT_EQ(width, 278);

    int contentX = 0, contentY = 0;
    // The content starts below a gap of 68, the rule of 60 and another gap of 34, together 162.
    // The sign begins under the first gap, so it has to cover 1162 - 68 = 1094, more than the
    // regular radical's 800 + 200. With content 600 tall it needs only 694, and the regular sign,
    // 833 wide, is enough.
    system.SqrtSize(0, 572, 1000, contentX, contentY, width, height);
    EXPECT_EQ(contentY, 68 + 60 + 34);
    EXPECT_EQ(height, 1162);
    // The sign must cover 1094 units: the first enlarged radical, 1000 wide.
    EXPECT_EQ(contentX, 1000);
    EXPECT_EQ(width, 572 + 1000 + 188);
    system.SqrtSize(0, 572, 600, contentX, contentY, width, height);
    EXPECT_EQ(contentX, 833);
}

// A letter standing alone is italic, while letters in a row are taken as a name and set upright. A
// blank or a minus separates, so a and b are italic in "a-b" and "a b" but upright in "ab". Their
// italic widths add up to 958: the blank's 250 makes 1208, and the minus sign's 778 makes 1736.
TEST(MathSvgDisplaySystemText, WidthsAndVariantsOfRuns) {
    struct Case {
        wchar_t const* text;
        int level;
        int width;
        // A blank advances the pen but has no outline, so it is not listed. The hyphen appears as
        // the minus sign 0x2212.
        std::vector<GlyphKey> glyphs; // in order of first use
    };
    const std::vector<Case> cases = {
        {L"x", 0, 572, {{'x', V::Italic}}},
        {L"x", 1, 400, {{'x', V::Italic}}},
        {L"x", 2, 286, {{'x', V::Italic}}},
        {L"a-b", 0, 1736, {{'a', V::Italic}, {0x2212, V::Regular}, {'b', V::Italic}}},
        {L"ab", 0, 1056, {{'a', V::Regular}, {'b', V::Regular}}},
        {L"a b", 0, 1208, {{'a', V::Italic}, {'b', V::Italic}}},
        {L"sin", 0, 1228, {{'s', V::Regular}, {'i', V::Regular}, {'n', V::Regular}}},
        // A Greek letter continues a run of letters; small Greek is italic.
        {L"\u03B1x", 0, 1168, {{0x3B1, V::Italic}, {'x', V::Regular}}},
        {L"x1", 0, 1072, {{'x', V::Italic}, {'1', V::Regular}}},
        {L"\u03A9", 0, 722, {{0x3A9, V::Regular}}},
        // Outside the font: 500 wide, nothing drawn.
        {L"\u4E2D", 0, 500, {}},
        {L"\u4E2D", 1, 350, {}},
    };
    for (Case const& c : cases) {
        // A new system for each case keeps the definitions of earlier runs out of the comparison.
        MathSvgDisplaySystem system("");
        int width = -1, height = -1;
        system.ComputeTextSize(c.text, c.level, width, height);
        EXPECT_EQ(width, c.width) << "level " << c.level << " case " << (&c - cases.data());
        EXPECT_EQ(height, system.TextBoxHeight(c.level));
        system.DisplayText(c.text, c.level, 0, 0);
        EXPECT_EQ(DefinedGlyphs(system), c.glyphs) << "case " << (&c - cases.data());
        // The drawn extent ends where the measured width does.
        if (!c.glyphs.empty()) {
            EXPECT_NEAR(system.maxX, c.width, 0.5);
        }
    }
}

TEST(MathSvgDisplaySystemText, MissingGlyphAdvancesThePenAndUsesShareOneOutline) {
    MathSvgDisplaySystem system("m3_");
    system.DisplayText(L"\u4E2Dx", 0, 0, 0);
    // The baseline is 1000 + 525 = 1525. The first x advances 572 * 0.7 = 400.4 and the blank 175,
    // so y starts at 100 + 575.4 = 675.4. Positions are added up unrounded, and the x already
    // defined at full size is reused with a smaller scale.
    system.DisplayText(L"x y x", 1, 100, 1000);
    EXPECT_EQ(system.body,
              "<use xlink:href='#m3_g0' transform='translate(500,750) scale(1,-1)'/>\n"
              "<use xlink:href='#m3_g0' transform='translate(100,1525) scale(0.7,-0.7)'/>\n"
              "<use xlink:href='#m3_g1' transform='translate(675.4,1525) scale(0.7,-0.7)'/>\n"
              "<use xlink:href='#m3_g0' transform='translate(1193.4,1525) scale(0.7,-0.7)'/>\n");
    // Four uses share two definitions. The prefix m3_ is on the ids and on the references to them,
    // so both have to change together.
    ASSERT_EQ(system.glyphDefs.size(), 2u);
    const std::string defs = system.Defs();
    EXPECT_EQ(defs.rfind("<path id='m3_g0' d='M", 0), 0u) << defs.substr(0, 40);
    EXPECT_NE(defs.find("'/>\n<path id='m3_g1' d='M"), std::string::npos);
    EXPECT_EQ(defs.find("m3_g2"), std::string::npos);
    EXPECT_EQ(defs.back(), '\n');
}

TEST(MathSvgDisplaySystemText, GlyphWithoutOutlineOnlyExtendsTheBounds) {
    MathSvgDisplaySystem system("");
    // The blank has neither ascent nor descent, so its bounds are a line on the baseline at 750,
    // from 10 to 10 + 250.
    system.DisplayText(L" ", 0, 10, 0);
    EXPECT_TRUE(system.body.empty());
    EXPECT_TRUE(system.glyphDefs.empty());
    ASSERT_TRUE(system.haveBounds);
    EXPECT_EQ(system.minX, 10);
    EXPECT_EQ(system.maxX, 260);
    EXPECT_EQ(system.minY, 750);
    EXPECT_EQ(system.maxY, 750);
    MathSvgDisplaySystem nothing("");
    nothing.DisplayText(nullptr, 0, 0, 0);
    // A character missing from the font moves the pen but, unlike the blank, does not touch the
    // bounds. Null text is accepted and does nothing.
    nothing.DisplayText(L"\u4E2D", 0, 0, 0);
    EXPECT_FALSE(nothing.haveBounds);
}

TEST(MathSvgDisplaySystemDrawing, RulesAndBigOperators) {
    MathSvgDisplaySystem system("");
    // The rule is centred on the given y: 60 units thick at level 0, so it runs from 470 to 530,
    // and 30 thick at level 2, from 85 to 115.
    system.DisplayDivide(0, 10, 110, 500);
    system.DisplayDivide(2, 0, 40, 100);
    // Empty and reversed rules draw nothing.
    system.DisplayDivide(0, 50, 50, 0);
    system.DisplayDivide(0, 60, 50, 0);
    // The y passed in is the top of the symbol, so the baseline lies one ascent lower, at 20 + 950
    // = 970.
    system.DisplaySummationSymbol(0, 10, 20);
    EXPECT_EQ(system.body,
              "<rect x='10' y='470' width='100' height='60'/>\n"
              "<rect x='0' y='85' width='40' height='30'/>\n"
              "<use xlink:href='#g0' transform='translate(10,970) scale(1,-1)'/>\n");
    EXPECT_EQ(DefinedGlyphs(system), (std::vector<GlyphKey>{{0x2211, V::Large2}}));
    // The left edge comes from the second rule and the other three from the sum sign: 10 + 1444
    // and 20 + 1400. A top of 20 also shows that the two undrawn rules at y 0 did not widen the
    // bounds.
    EXPECT_EQ(system.minX, 0);
    EXPECT_EQ(system.minY, 20);
    EXPECT_EQ(system.maxX, 1454);
    EXPECT_EQ(system.maxY, 1420);

    MathSvgDisplaySystem integral("");
    integral.DisplayIntegrationSymbol(1, 0, 0);
    // The ascent scales with the level: 1360 * 0.7 is 952. The negative vertical scale turns the
    // outlines over, since font coordinates grow upwards and SVG coordinates downwards.
    EXPECT_EQ(integral.body, "<use xlink:href='#g0' transform='translate(0,952) scale(0.7,-0.7)'/>\n");
}

TEST(MathSvgDisplaySystemDrawing, SquareRootSignAndRuleJoin) {
    MathSvgDisplaySystem system("");
    // The height matches what SqrtSize reports for content 1000 tall. Below the gap of 68, the
    // enlarged sign's ascent of 850 puts its baseline at 918. The rule starts at 1000 - 60 = 940,
    // overlapping the sign so that no gap shows at the join, and runs to the right edge at 2000.
    system.DrawSqrt(0, 0, 0, 2000, 1162);
    // Sign resolved for 1094: Large1, drawn from the top of its box; the
    // rule starts one thickness inside the sign.
    EXPECT_EQ(system.body,
              "<use xlink:href='#g0' transform='translate(0,918) scale(1,-1)'/>\n"
              "<rect x='940' y='68' width='1060' height='60'/>\n");
    EXPECT_EQ(DefinedGlyphs(system), (std::vector<GlyphKey>{{0x221A, V::Large1}}));
}

TEST(MathSvgDisplaySystemDrawing, DelimitersAreCentredInTheirBoxes) {
    MathSvgDisplaySystem paren("");
    // The assembly fits the box exactly, so centring moves nothing and the baseline of the top
    // piece is its own ascent, 1154.
    paren.DrawLeftParenthesis(0, 0, 0, 875, 4000);
    EXPECT_EQ(DefinedGlyphs(paren),
              (std::vector<GlyphKey>{{0x239B, V::Large4}, {0x239C, V::Large4}, {0x239D, V::Large4}}));
    EXPECT_EQ(paren.body.rfind("<use xlink:href='#g0' transform='translate(0,1154) scale(1,-1)'/>\n", 0), 0u);
    EXPECT_DOUBLE_EQ(paren.minY, 0);
    EXPECT_DOUBLE_EQ(paren.maxY, 4000);
    EXPECT_DOUBLE_EQ(paren.minX, 0);
    EXPECT_DOUBLE_EQ(paren.maxX, 875);

    // A regular glyph in a taller, wider box sits in its middle.
    MathSvgDisplaySystem small("");
    // The glyph chosen for 1100 is 458 wide and 1199 tall. Centring puts it from 115.5 to 573.5
    // across and from -49.5 to 1149.5 down. Each pair of edges adds up to twice the middle of the
    // box, which is what the two sums check.
    small.DrawRightParenthesis(0, 100, 0, 489, 1100);
    EXPECT_EQ(DefinedGlyphs(small), (std::vector<GlyphKey>{{0x29, V::Large1}}));
    EXPECT_DOUBLE_EQ(small.minX + small.maxX, 2 * 100 + 489);
    EXPECT_DOUBLE_EQ(small.minY + small.maxY, 1100);
    // The glyph is taller than its box and reaches above it.
    EXPECT_DOUBLE_EQ(small.minY, -49.5);

    // The bar is centred on the given x.
    MathSvgDisplaySystem bar("");
    bar.DrawAbs(0, 500, 0, 1000);
    EXPECT_EQ(DefinedGlyphs(bar), (std::vector<GlyphKey>{{0x2223, V::Large2}}));
    // With an advance of 333 the bar reaches from 333.5 to 666.5, so its edges add up to twice
    // 500.
    EXPECT_DOUBLE_EQ(bar.minX + bar.maxX, 1000);
    EXPECT_DOUBLE_EQ(bar.maxY - bar.minY, 1000);

    MathSvgDisplaySystem braces("");
    braces.DrawLeftCurlyBracket(0, 0, 0, 889, 5000);
    braces.DrawRightCurlyBracket(0, 1000, 0, 889, 5000);
    // Seven definitions cover both braces because the extender 0x23AA serves the left and the
    // right one. The list also shows the drawing order, from the top down: top, extender, middle,
    // extender, bottom.
    EXPECT_EQ(DefinedGlyphs(braces), (std::vector<GlyphKey>{{0x23A7, V::Large4},
                                                            {0x23AA, V::Large4},
                                                            {0x23A8, V::Large4},
                                                            {0x23A9, V::Large4},
                                                            {0x23AB, V::Large4},
                                                            {0x23AC, V::Large4},
                                                            {0x23AD, V::Large4}}));
    EXPECT_NEAR(braces.minY, 0, 1e-9);
    EXPECT_NEAR(braces.maxY, 5000, 1e-9);

    // Level 1, height 700: 700 / 0.7 is just above 1000.
    MathSvgDisplaySystem scripted("");
    // The width 321 is what ParenthesisSize gives for the same level and height. Measuring and
    // drawing have to choose the same glyph, or the delimiter would not fit the space laid out for
    // it.
    scripted.DrawLeftParenthesis(1, 0, 0, 321, 700);
    EXPECT_EQ(DefinedGlyphs(scripted), (std::vector<GlyphKey>{{0x28, V::Large1}}));
}

TEST(MathSvgDisplaySystemDelimiters, WorkedAssemblies) {
    using Shape = MathSvgDisplaySystem::DelimiterShape;
    std::vector<MathSvgDisplaySystem::DelimiterPiece> pieces;

    Shape paren;
    ASSERT_TRUE(MathSvgDisplaySystem::ResolveDelimiter(0x28, 4000, paren));
    // A null single glyph means that the shape has to be built from pieces; otherwise the piece
    // fields are not needed.
    EXPECT_EQ(paren.single, nullptr);
    EXPECT_EQ(paren.advance, 875);
    EXPECT_EQ(paren.minOverlap, 158);
    EXPECT_EQ(paren.maxOverlap, 316);
    // The ends are 1809 tall and the extender 632, and pieces overlap by a quarter to a half of
    // the extender, 158 to 316. One extender reaches at most 4250 - 2 * 158 = 3934, so two are
    // needed. Their total of 4882 is 882 too much, and spread over three joins that is an overlap
    // of 294.
    EXPECT_DOUBLE_EQ(MathSvgDisplaySystem::BuildDelimiterPieces(paren, 4000, pieces), 4000);
    EXPECT_EQ(Keys(pieces), (std::vector<GlyphKey>{
                                {0x239B, V::Large4}, {0x239C, V::Large4}, {0x239C, V::Large4}, {0x239D, V::Large4}}));
    EXPECT_EQ(Offsets(pieces), (std::vector<double>{0, 1515, 1853, 2191}));
    EXPECT_DOUBLE_EQ(pieces[0].offset + pieces[0].height - pieces[1].offset, 294);

    // The regular bar is 999 tall, so 1000 needs two extender copies.
    Shape bar;
    ASSERT_TRUE(MathSvgDisplaySystem::ResolveDelimiter(0x7C, 1000, bar));
    EXPECT_EQ(bar.partCount, 0);
    EXPECT_EQ(bar.advance, 333);
    // Two extenders of 627 + 15 = 642 make 1284, so they overlap by 284 and the second starts at
    // 358.
    EXPECT_DOUBLE_EQ(MathSvgDisplaySystem::BuildDelimiterPieces(bar, 1000, pieces), 1000);
    EXPECT_EQ(Keys(pieces), (std::vector<GlyphKey>{{0x2223, V::Large2}, {0x2223, V::Large2}}));
    EXPECT_EQ(Offsets(pieces), (std::vector<double>{0, 358}));

    Shape regular;
    // 1000 is exactly the height of the regular glyph, so the limit itself still counts as
    // fitting.
    ASSERT_TRUE(MathSvgDisplaySystem::ResolveDelimiter(0x28, 1000, regular));
    EXPECT_EQ(regular.single, MathGlyphFont::FindGlyph(0x28, V::Regular));
    EXPECT_EQ(regular.advance, 389);
    EXPECT_DOUBLE_EQ(MathSvgDisplaySystem::BuildDelimiterPieces(regular, 1000, pieces), 1000);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].offset, 0);

    // A code point without a delimiter entry is its regular glyph; one
    // outside the font cannot be drawn and has no width.
    Shape plain;
    // Such a glyph does not stretch: it is returned even though it is far shorter than the 5000
    // asked for.
    ASSERT_TRUE(MathSvgDisplaySystem::ResolveDelimiter('[', 5000, plain));
    EXPECT_EQ(plain.single, MathGlyphFont::FindGlyph('[', V::Regular));
    Shape none;
    EXPECT_FALSE(MathSvgDisplaySystem::ResolveDelimiter(0x27E8, 5000, none));
    EXPECT_EQ(MathSvgDisplaySystem::StretchyAdvance(0x27E8, 0, 5000), 0);
    MathSvgDisplaySystem system("");
    // Zero and negative heights are not refused; they draw the smallest glyph.
    system.DrawLeftParenthesis(0, 0, 0, 0, 0);
    system.DrawAbs(0, 0, 0, -50);
    EXPECT_EQ(DefinedGlyphs(system), (std::vector<GlyphKey>{{0x28, V::Regular}, {0x7C, V::Regular}}));
}

// Over a range of heights every stretchy delimiter reaches the target, its
// pieces follow the part order with overlaps inside the allowed range, and
// the assembly is no taller than needed unless the overlap is at its limit.
TEST(MathSvgDisplaySystemDelimiters, AssembliesReachEveryHeight) {
    // These are the six code points in the delimiter table. A new entry there has to be added here
    // to be covered.
    for (uint32_t cp : {0x28u, 0x29u, 0x7Bu, 0x7Cu, 0x7Du, 0x221Au}) {
        MathDelimiter const* delimiter = MathGlyphFont::FindDelimiter(cp);
        ASSERT_NE(delimiter, nullptr);
        std::vector<MathSvgDisplaySystem::DelimiterPiece> pieces;
        // The steps grow with the height, so low targets are sampled closely and high ones still
        // come within reach: 1, 8, 16, 25 and so on. The added 7 is needed because rounding 1.13
        // down would keep the target at 1 for ever.
        for (double target = 1; target <= 30000; target = std::floor(target * 1.13) + 7) {
            MathSvgDisplaySystem::DelimiterShape shape;
            ASSERT_TRUE(MathSvgDisplaySystem::ResolveDelimiter(cp, target, shape));
            const double total = MathSvgDisplaySystem::BuildDelimiterPieces(shape, target, pieces);
            ASSERT_FALSE(pieces.empty());
            EXPECT_GE(total, target - 1e-6) << std::hex << cp << std::dec << " at " << target;
            // A single glyph has no joins, and it may be taller than the target, so the checks
            // below apply to assemblies only.
            if (shape.single != nullptr) {
                continue;
            }
            // Top and bottom pieces are the fixed ones (the bar has none).
            if (shape.partCount > 0) {
                EXPECT_EQ(pieces.front().glyph, shape.parts[0]);
                EXPECT_EQ(pieces.back().glyph, shape.parts[shape.partCount - 1]);
            }
            double overlap = 0;
            for (size_t i = 1; i < pieces.size(); ++i) {
                overlap = pieces[i - 1].offset + pieces[i - 1].height - pieces[i].offset;
                EXPECT_GE(overlap, shape.minOverlap - 1e-9);
                EXPECT_LE(overlap, shape.maxOverlap + 1e-9);
            }
            // Below the limit the pieces could still be pushed closer together, so any excess
            // height would be a mistake. At the limit the excess has to be accepted: two
            // parenthesis ends overlapped by 316 already reach 3302, so a target of 3000 cannot be
            // met exactly.
            if (pieces.size() > 1 && overlap < shape.maxOverlap - 1e-9) {
                EXPECT_NEAR(total, target, 1e-6) << std::hex << cp << std::dec << " at " << target;
            }
        }
    }
}

TEST(MathSvgDisplaySystemDelimiters, HugeAndHostileHeightsStayBounded) {
    std::vector<MathSvgDisplaySystem::DelimiterPiece> pieces;
    for (double target :
         {1e9, 1e300, std::numeric_limits<double>::infinity(), -1e9, 0.0, std::numeric_limits<double>::quiet_NaN()}) {
        MathSvgDisplaySystem::DelimiterShape shape;
        ASSERT_TRUE(MathSvgDisplaySystem::ResolveDelimiter(0x7B, target, shape));
        // The returned height is not compared with the target, because a limited number of pieces
        // cannot reach 1e300 or infinity. What must hold is that the list stays short and is never
        // empty, also for negative heights and for NaN, which compares false with everything.
        MathSvgDisplaySystem::BuildDelimiterPieces(shape, target, pieces);
        // At most the three fixed pieces and 256 copies in each of two gaps.
        EXPECT_LE(pieces.size(), 3u + 2 * 256) << target;
        EXPECT_FALSE(pieces.empty());
    }
    MathSvgDisplaySystem system("");
    int width = 0, height = 0;
    system.ParenthesisSize(0, 0, std::numeric_limits<int>::max(), width, height);
    EXPECT_EQ(width, 875);
    int contentX = 0, contentY = 0;
    // Adding the sign's width and the gaps to the largest int would overflow, which is undefined
    // for signed values. The results are therefore expected to stop at the maximum.
    system.SqrtSize(0, std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), contentX, contentY, width,
                    height);
    EXPECT_EQ(width, std::numeric_limits<int>::max());
    EXPECT_EQ(height, std::numeric_limits<int>::max());
    // The size just reported is fed back into drawing, and the rule must still appear at these
    // dimensions.
    system.DrawSqrt(0, 0, 0, std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
    EXPECT_NE(system.body.find("<rect"), std::string::npos);
}

TEST(MathSvgNumber, WholeNumbersExactlyAndThreeDecimalsOtherwise) {
    struct Case {
        double value;
        char const* text;
    };
    // A value extremely close to a whole number prints as that number, so -1e-7 loses its sign.
    // -0.0004 is too far away for that: it is rounded to -0.000 and its trailing zeros are
    // dropped, which leaves -0. NaN and the infinities become 0 because SVG has no number syntax
    // for them.
    const Case cases[] = {
        {2, "2"},
        {1.9999996, "2"},
        {0.7, "0.7"},
        {-0.25, "-0.25"},
        {0.1234, "0.123"},
        {12.5, "12.5"},
        {123.4567, "123.457"},
        {0.0004, "0"},
        {-0.0004, "-0"},
        {1e-7, "0"},
        {-1e-7, "0"},
        {-0.0, "0"},
        {-2.5, "-2.5"},
        {100.0004, "100"},
        // Beyond 32 bits: printed in full, not wrapped.
        {3e9, "3000000000"},
        {-3e9, "-3000000000"},
        {9223372036854775808.0, "9223372036854775808"},
        {1e20, "100000000000000000000"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
        {-std::numeric_limits<double>::infinity(), "0"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(MathSvgNumber(c.value), c.text) << c.value;
    }
    // The largest finite double has 309 digits before the decimal point, so the text must not be
    // cut off by a buffer of fixed, smaller size.
    EXPECT_EQ(MathSvgNumber(1.7976931348623157e308).size(), 309u);
}

} // namespace

/*
 * Checks the SVG writer piece by piece, without a model or an engine: each test gives a generator
 * literal coordinates and compares the text it returns, mostly character by character. Sizes in
 * that text are pixel counts times pixelSize, so the tests that depend on them first set a window
 * or pixelSize. A whole document is built in a fixed order: title and caption, then Introduction,
 * then the layers through FrameSVG, and EndMatter last. Curve pieces share the path and pen state
 * of their generator, so the order of calls matters there as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "base/Utility.h"
#include "output/EngineSVGGenerator.h"

namespace {

std::string U8(const CEString& text) { return toUTF8(text); }

// A generator whose window is [left, left + size] in x and [bottom, bottom + size] in y.
void SetWindow(EngineSVGGenerator& g, double left, double bottom, double size) {
    // World units per pixel, for a drawing 500 pixels wide.
    g.pixelSize = size / 500;
    g.viewLeft = left;
    // The view is kept with y pointing down, so its top is the negated upper edge: bottom -10 and
    // size 20 give -10.
    g.viewTop = -(bottom + size);
    g.viewWidth = size;
    g.viewHeight = size;
}

// The overdrawn window becomes [0, 4] x [0, 4].
void SetOverdrawnUnitWindow(EngineSVGGenerator& g) {
    // The writer clips lines to a window enlarged by 8% on each side. The enlarged width is 1.16 *
    // size = 4, and starting at 0.08 * size puts its left and lower edges at 0.
    const double size = 4 / 1.16;
    SetWindow(g, 0.08 * size, 0.08 * size, size);
}

// Overlapping hits count, as the search moves on by one character only.
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(SvgGenerator, NumberFormat) {
    // Number keeps ten significant digits, drops trailing zeros and leaves the sign on a zero.
    // Infinity and NaN become "0", since a word in a numeric attribute would spoil the element.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1 + 0.2, "0.3"},
        {2.0 / 3.0, "0.6666666667"},
        {1e-5, "1e-05"},
        {-0.0, "-0"},
        {500, "500"},
        {0.5, "0.5"},
        {1e10, "1e+10"},
        {1 / 0.0198, "50.50505051"},
        {std::numeric_limits<double>::infinity(), "0"},
        {std::nan(""), "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(U8(EngineSVGGenerator::Number(c.value)), c.text) << c.value;
    // Coordinate keeps 15 digits, five more than Number, and takes tiny values such as 1e-13 for
    // zero.
    EXPECT_EQ(U8(EngineSVGGenerator::Coordinate(SCReal(1.0 / 3.0))), "0.333333333333333");
    EXPECT_EQ(U8(EngineSVGGenerator::Coordinate(SCReal(1e-13))), "0");
}

TEST(SvgGenerator, HeadFrameAndEnd) {
    EngineSVGGenerator g;
    // Three units over 500 pixels give the scale 166.6666667. The left edge 0 is negated for the
    // translation, which is where "-0" comes from.
    SetWindow(g, 0, 0, 3);
    g.Introduction();
    // Labels stay outside the group with scale(1,-1), which would mirror their letters.
    SvgFragment f(SvgLayer::Labels, CEString(L"<text>L</text>\n"));
    CEString doc = g.FrameSVG(f);
    // Layers 0 to 2 empty: the two frame groups close at once, the labels follow outside them.
    EXPECT_EQ(U8(doc),
              "<g transform='translate(0 500) scale(1,-1)'>\n"
              "<g transform='scale(166.6666667) translate(-0 0)'>\n</g>\n</g>\n<g>\n<text>L</text>\n</g>\n");
    // EndMatter works on the document in place: it puts the head in front and closes the groups
    // and the root. The empty bounds ask for no fitting.
    g.EndMatter(doc, SvgBounds());
    const std::string s = U8(doc);
    EXPECT_EQ(s.rfind("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                      "viewBox='0 0 500 500'>\n<defs>\n<marker id = 'arrowhead'\n",
                      0),
              0u);
    EXPECT_EQ(s.find("<title>"), std::string::npos);
    EXPECT_NE(s.find("</defs>\n<defs>\n<clipPath id='view-clip'>\n<rect width='500' height='500'/>\n</clipPath>\n"
                     "</defs>\n<g clip-path='url(#view-clip)'>\n<g transform='translate(0 500)"),
              std::string::npos);
    EXPECT_EQ(Count(s, "<marker id"), 3);
    // The closing tags with the newline between them are 11 characters; nothing follows the root
    // element.
    EXPECT_EQ(s.substr(s.size() - 11), "</g>\n</svg>");
}

TEST(SvgGenerator, FitsTheViewToWhatWasDrawn) {
    struct Case {
        SvgBounds b;
        bool fit;
        const char* group; // empty: no fitting group
    };
    // These bounds pass the right edge at 500 by 30 pixels. With a margin of 5 the view ends at
    // 535, and to stay square it grows by 17.5 above and below. The scale is then 500 / 535 =
    // 0.9345794393.
    SvgBounds wide;
    wide.Include(100, 100);
    wide.Include(530, 400);
    SvgBounds inside;
    inside.Include(10, 10);
    inside.Include(490, 490);
    // Fitting needs all three: the switch on, valid bounds and something outside the 500 pixel
    // square. Each of the last three cases lacks one of them.
    const Case cases[] = {
        {wide, true, "<g transform='scale(0.9345794393) translate(-0 17.5)'>\n"},
        {wide, false, ""},
        {inside, true, ""},
        {SvgBounds(), true, ""},
    };
    for (const Case& c : cases) {
        EngineSVGGenerator g;
        g.fitView = c.fit;
        g.Introduction();
        CEString doc;
        g.EndMatter(doc, c.b);
        const std::string s = U8(doc);
        if (*c.group) {
            // The fitting group sits inside the clip group, so the clip still applies to the view
            // as shown.
            EXPECT_NE(s.find(std::string("<g clip-path='url(#view-clip)'>\n") + c.group + "</g>\n</g>\n"),
                      std::string::npos)
                << s;
        } else {
            EXPECT_EQ(s.find("<g transform='scale("), std::string::npos) << s;
        }
    }
    EngineSVGGenerator g;
    double x0, y0, x1, y1;
    // The four edges come back through the reference arguments; neither Introduction nor a
    // document is needed for this call.
    g.FitViewToDrawing(wide, x0, y0, x1, y1);
    EXPECT_DOUBLE_EQ(x1, 535);
    EXPECT_DOUBLE_EQ(y0, -17.5);
    EXPECT_DOUBLE_EQ(y1, 517.5);
}

TEST(SvgGenerator, TitleAndCaption) {
    {
        EngineSVGGenerator g;
        g.SetTitle(CEString(L"Triangle ABC"));
        ASSERT_EQ(g.titleLines.size(), 1u);
        EXPECT_DOUBLE_EQ(g.titleFontSize, 24);
        // One line of 24 * 1.3 = 31.2 plus 20 of padding. The text is centred in the band, at
        // 25.6.
        EXPECT_DOUBLE_EQ(g.TitleBandHeight(), 51.2);
        EXPECT_EQ(U8(g.TitleAndCaptionSVG()),
                  "<text class='lumbra-title' x='250' y='25.6' font-size='24' "
                  "font-weight='bold' fill='black' text-anchor='middle' "
                  "dominant-baseline='middle'>Triangle ABC</text>\n");
        // The title has to be set before this call, which writes both the title element and the
        // view height 500 + 51.2.
        g.Introduction();
        EXPECT_NE(U8(g.introduction).find("viewBox='0 0 500 551.2'>\n<title>Triangle ABC</title>\n"),
                  std::string::npos);
        CEString doc;
        g.EndMatter(doc, SvgBounds());
        EXPECT_NE(U8(doc).find("<g transform='translate(0 51.2)'>\n<g clip-path="), std::string::npos);
    }
    {
        EngineSVGGenerator g;
        CEString title;
        // Ten words of nine letters with nine spaces between them make 99 characters, too long for
        // the large font.
        for (int i = 0; i < 10; ++i) title += CEString(i ? L" abcdefghi" : L"abcdefghi");
        ASSERT_EQ(title.size(), 99u);
        g.SetTitle(title);
        EXPECT_DOUBLE_EQ(g.titleFontSize, 14);
        ASSERT_EQ(g.titleLines.size(), 3u);
        // Words on each line. A line of n words has n * 10 - 1 characters, so the lines are 39, 39
        // and 19 long.
        const std::size_t words[] = {4, 4, 2};
        for (int i = 0; i < 3; ++i) EXPECT_EQ(g.titleLines[i].size(), words[i] * 10 - 1);
        // Three lines of 14 * 1.3 plus 20 of padding. The product isn't exact in binary, hence the
        // tolerance.
        EXPECT_NEAR(g.TitleBandHeight(), 74.6, 1e-9);
    }
    {
        EngineSVGGenerator g;
        // Blanks alone count as no title, and the band is then 0 high, without even the padding.
        g.SetTitle(CEString(L" \t  "));
        EXPECT_TRUE(g.titleLines.empty());
        EXPECT_EQ(g.TitleBandHeight(), 0);
        // Tabs and runs of spaces shrink to one space and empty paragraphs are dropped, but a
        // newline inside a paragraph stays.
        g.SetCaptionParagraphs({CEString(L""), CEString(L"a\tb  c"), CEString(L"x\ny")});
        ASSERT_EQ(g.captionLines.size(), 2u);
        EXPECT_EQ(U8(g.captionLines[0]), "a b c");
        EXPECT_EQ(U8(g.captionLines[1]), "x\ny");
        EXPECT_DOUBLE_EQ(g.CaptionBandHeight(), 2 * 16 * 1.3 + 20);
        g.Introduction();
        // The description joins the paragraphs with a single space.
        EXPECT_NE(U8(g.introduction).find("<desc>a b c x\ny</desc>\n"), std::string::npos);
        const std::string t = U8(g.TitleAndCaptionSVG());
        // With no title the caption starts right below the drawing: 500 + 10 of padding + half a
        // line of 20.8 gives 520.4.
        EXPECT_NE(t.find("class='lumbra-caption' x='250' y='520.4' font-size='16' fill='black'"), std::string::npos);
    }
    {
        EngineSVGGenerator g;
        g.SetTitle(CEString(L"a<b & 'c'"));
        EXPECT_NE(U8(g.TitleAndCaptionSVG()).find(">a&lt;b &amp; &apos;c&apos;</text>"), std::string::npos);
    }
}

TEST(SvgGenerator, PointAndLabelPlacement) {
    EngineSVGGenerator g;
    SetWindow(g, -10, -10, 20);
    CFStyle style;
    // At 20 units over 500 pixels a pixel is 0.04 units, so the marker radius of 5 pixels is 0.2
    // and the font size of 15 pixels is 0.6.
    const double u = 0.04, r = 5 * u, fw = 15 * u;
    // On the centre with a seven-letter name: the label spans the marker and is lifted once.
    SvgFragment f = g.Point(CEString(L"Pcentre"), 0, 0, style, true);
    EXPECT_EQ(U8(f.layers[2]), "<circle id='Pcentre' cx='0' cy='0' r='0.2' fill='black' />\n");
    double px, py;
    // The label starts at 1.3 * 0.6 = 0.78 less half its width of 7 * 0.6 * 0.4 = 1.68, so at x =
    // -0.06, which is over the marker. That is why it is raised by one radius, to y = 0.2. The
    // expected position goes through WorldToPixels as well, so this checks the placement and not
    // that mapping.
    g.WorldToPixels(1.3 * fw - 0.5 * 7 * fw * 0.4, r, px, py);
    EXPECT_NE(
        U8(f.layers[3])
            .find("<text x='" + U8(EngineSVGGenerator::Number(px)) + "' y='" + U8(EngineSVGGenerator::Number(py)) +
                  "' font-size='15' fill='black' "
                  "font-style='normal' text-anchor='start' dominant-baseline='middle'>Pcentre</text>"),
        std::string::npos)
        << U8(f.layers[3]);
    // Writing the label is what makes the bounds valid; the marker alone, below, leaves them
    // invalid.
    EXPECT_TRUE(f.bounds.valid);
    // No label size: the marker alone, without bounds; an invisible style: nothing.
    CFStyle small;
    small.textsize = 0;
    SvgFragment m = g.Point(CEString(L"A"), 1, 2, small, true);
    EXPECT_FALSE(m.layers[2].empty());
    EXPECT_TRUE(m.layers[3].empty());
    EXPECT_FALSE(m.bounds.valid);
    CFStyle hidden;
    hidden.visible = false;
    EXPECT_TRUE(g.Point(CEString(L"A"), 1, 2, hidden, true).empty());
    // A coordinate that is not a number suppresses both marker and label.
    EXPECT_TRUE(g.Point(CEString(L"A"), std::nan(""), 2, style, true).empty());
    // Far from the origin a lift of r is lost to rounding: the label stays, the writer returns.
    SvgFragment far = g.Point(CEString(L"Pcentre"), 0, 1e20, style, true);
    EXPECT_FALSE(far.layers[3].empty());
}

TEST(SvgGenerator, SegmentsArrowsMassesSprings) {
    EngineSVGGenerator g;
    SetWindow(g, -10, -10, 20);
    CFStyle style;
    // At 0.04 units per pixel the expected dashes are 7 and 3 pixels and the stroke is 1.5 pixels
    // wide.
    style.linestyle = 1;
    style.arrowstyle = 1;
    // The coordinates arrive as finished text and go into the attributes as they are.
    EXPECT_EQ(U8(g.Segment(CEString(L"AB"), CEString(L"0"), CEString(L"1"), CEString(L"2"), CEString(L"3"), style)),
              "<line id='AB' x1='0' y1='1' x2='2' y2='3' stroke='black' stroke-width='0.06' "
              "stroke-dasharray='0.28,0.12' marker-end='url(#arrowhead)'/>\n");
    CFStyle plain;
    // The vector gives only the direction. The tip is at the given point and the base lies 6
    // pixels behind it, 0.24 units, reaching 2.5 pixels to either side.
    const std::string one = U8(g.DrawArrowHead(s_point(1, 1), s_vector(1, 0), plain).layers[0]);
    // A vector as short as 1e-7 is still scaled to unit length and gives the same head; at 1e-9 it
    // counts as zero and nothing is drawn.
    EXPECT_EQ(one, U8(g.DrawArrowHead(s_point(1, 1), s_vector(1e-7, 0), plain).layers[0]));
    EXPECT_EQ(one, "<polygon points='1,1 0.76,1.1 0.76,0.9' fill='black' stroke='none'/>\n");
    EXPECT_TRUE(g.DrawArrowHead(s_point(1, 1), s_vector(1e-9, 0), plain).empty());
    // A mass is filled with its colour, never with a word that is no paint.
    const std::string mass = U8(g.Mass(CEString(L"m"), CEString(L"1"), CEString(L"2"), plain));
    EXPECT_EQ(mass,
              "<circle id='foo' cx='1' cy='2' r='0.3' stroke='black' stroke-width='0.06' fill='black' "
              "visibility='visible' />\n");
    // Degenerate springs are two path commands; a long one zigzags with 32 vertices.
    for (const std::string& path :
         {springPathSVG(s_point(0, 0), s_point(1, 0), 0.1, 0), springPathSVG(s_point(2, 2), s_point(2, 2), 0.1, 16),
          springPathSVG(s_point(0, 0), s_point(0.8, 0), 0.1, 16)}) {
        // Three ways to end up with a straight piece: no turns, ends that coincide, and a length
        // that leaves no room for the zigzag.
        EXPECT_EQ(Count(path, "M "), 1) << path;
        EXPECT_EQ(Count(path, " L "), 1) << path;
    }
    // The 35 line commands are the 32 vertices of the zigzag and three more, the first of which is
    // the straight lead-in to 0.4.
    const std::string zigzag = springPathSVG(s_point(0, 0), s_point(10, 0), 0.1, 16);
    EXPECT_EQ(Count(zigzag, " L "), 35);
    EXPECT_EQ(zigzag.rfind("M 0.000 0.000 L 0.400 0.000 L ", 0), 0u);
    CFStyle hidden;
    hidden.visible = false;
    EXPECT_TRUE(
        g.Segment(CEString(L"AB"), CEString(L"0"), CEString(L"1"), CEString(L"2"), CEString(L"3"), hidden).empty());
    EXPECT_TRUE(g.Mass(CEString(L"m"), CEString(L"1"), CEString(L"2"), hidden).empty());
    EXPECT_TRUE(g.Spring(s_point(0, 0), s_point(10, 0), hidden).empty());
}

TEST(SvgGenerator, InfiniteLinesClipToTheOverdrawnWindow) {
    EngineSVGGenerator g;
    SetOverdrawnUnitWindow(g);
    CFStyle style;
    // Each case is the line ax + by + c = 0 with the two ends where it leaves the square: 0, 1, -1
    // is y = 1, from (0, 1) to (4, 1). The case 1, 1, 1 misses the square, and 0, 0, 1 is no line
    // at all.
    const struct {
        double a, b, c;
        const char* ends; // empty: nothing drawn
    } cases[] = {
        {1, 0, -2, "x1='2' y1='-0' x2='2' y2='4'"},
        {0, 1, -1, "x1='0' y1='1' x2='4' y2='1'"},
        {1, -1, 0, "x1='0' y1='0' x2='4' y2='4'"},
        // Through the corner (0, 0) and out through (4, 2): the corner is taken once.
        {1, -2, 0, "x1='0' y1='0' x2='4' y2='2'"},
        // The other diagonal, from corner to corner.
        {1, 1, -4.0, "x1='0' y1='4' x2='4' y2='0'"},
        {1, 1, 1, ""},
        {0, 0, 1, ""},
    };
    for (const auto& c : cases) {
        const std::string line = U8(g.InfiniteLine(CEString(L"l"), c.a, c.b, c.c, style));
        if (*c.ends) {
            EXPECT_NE(line.find(c.ends), std::string::npos) << line;
        } else {
            EXPECT_TRUE(line.empty()) << line;
        }
    }
    EXPECT_TRUE(g.InfiniteLine(CEString(L"l"), 1, 0, 4.0001, style).empty());
    // Only the corner: one candidate, no line.
    EXPECT_TRUE(g.InfiniteLine(CEString(L"l"), 1, 1, 0, style).empty());
}

TEST(SvgGenerator, SplinePieces) {
    EngineSVGGenerator g;
    g.pixelSize = 0.02;
    // y = x^2 from (0, 0) to (1, 1): dx = 1, dy = 2t.
    std::string d = U8(g.DrawSplineSegment(0, 0, 1, 1, 0, 1, 1, 0, 1, 2));
    // The control points lie a third of the step along the end tangents: (0, 0) + (1, 0) / 3 and
    // (1, 1) - (1, 2) / 3. The pen is still up, so the piece opens with a move.
    EXPECT_EQ(d, " M 0 0  C 0.333333333333333 0  0.666666666666667 0.333333333333333  1 1 ");
    // 0.005 pixel away continues; 0.02 pixel away starts anew.
    EXPECT_EQ(U8(g.DrawSplineSegment(1.0001, 1, 2, 1, 0, 0, 0, 0, 0, 0)).rfind(" C ", 0), 0u);
    // The piece before ended at (2, 1), and 0.0004 / 0.02 is 0.02 pixel. The calls depend on each
    // other through the remembered end point and can't be reordered.
    EXPECT_EQ(U8(g.DrawSplineSegment(2.0004, 1, 3, 1, 0, 0, 0, 0, 0, 0)).rfind(" M ", 0), 0u);
    // A non-finite tangent gives a straight piece; a non-finite end breaks the path.
    const SCReal inf(0, nt_plus_infinity);
    d = U8(g.DrawSplineSegment(3, 1, 4, 2, 0, 1, inf, 0, 1, 1));
    // The start is where the last piece ended, so no move is written. The tangent can't give
    // control points, but both ends are finite and can still be joined.
    EXPECT_EQ(d, " L 4 2 ");
    EXPECT_TRUE(g.DrawSplineSegment(4, 2, inf, 2, 0, 1, 1, 1, 1, 1).empty());
    EXPECT_EQ(U8(g.DrawSplineSegment(5, 2, 6, 2, 0, 1, 1, 0, 1, 0)).rfind(" M 5 2 ", 0), 0u);
    // No piece text holds a word in place of a number.
    g.curvePath.clear();
    // The pen has to be lifted along with clearing the path; otherwise the next piece could
    // continue from a point that the emptied text no longer contains.
    g.penDown = false;
    g.AddSplineToCurve(0, 0, std::nan(""), 1, 0, 1);
    g.AddSplineToCurve(0, 0, 1, 1, 0, std::numeric_limits<double>::infinity());
    EXPECT_EQ(U8(g.curvePath).find("infinity"), std::string::npos);
    EXPECT_EQ(U8(g.curvePath).find("indeterminate"), std::string::npos);
    // Control points from the curve's derivatives: x = t, y = t^2 over one piece.
    const SymScalar t(CEString(L"t"), SCReal(0), false);
    // Takes x and y as expressions and, last, the parameter they are differentiated by.
    g.SetCurveDerivatives(t, pow(t, SymScalar(SCReal(2))), t);
    g.curvePath.clear();
    g.penDown = false;
    g.AddSplineToCurve(0, 0, 1, 1, 0, 1);
    // The same text as the first piece, where the tangents were given by hand, so the derivatives
    // came out as 1 and 2t.
    EXPECT_EQ(U8(g.curvePath), " M 0 0  C 0.333333333333333 0  0.666666666666667 0.333333333333333  1 1 ");
    // Dash pattern and path tail.
    CFStyle dashed;
    dashed.linestyle = 1;
    // The text starts with a quote because it closes the path data opened earlier. Half the pixel
    // size of the segment test halves its widths and dashes.
    EXPECT_EQ(U8(g.FinalizePath(dashed)),
              "' stroke='black' fill='none' stroke-width='0.03' "
              "stroke-dasharray='0.14,0.06'/>\n");
}

TEST(SvgGenerator, NeighbourMidpointsAndLabelFailures) {
    EngineSVGGenerator g;
    g.AddSegmentNeighbor(CEString(L"A"), s_point(1, 2));
    // Equal entries are both kept, so the list has one midpoint per call.
    g.AddSegmentNeighbor(CEString(L"A"), s_point(1, 2));
    EXPECT_EQ(g.GetNeighborMidpoints(CEString(L"A")).size(), 2u);
    EXPECT_TRUE(g.GetNeighborMidpoints(CEString(L"B")).empty());
    g.ReportLabelParseFailure(CEString(L"x+"), 3, CEString(L"label x+"));
    g.ReportLabelParseFailure(CEString(L"x+"), 7, CEString(L"other"));
    g.ReportLabelParseFailure(CEString(L"y("), 8, CEString(L"label y("));
    ASSERT_EQ(g.labelParseFailures.size(), 2u);
    EXPECT_EQ(g.labelParseFailures[0].line, 3);
}

TEST(SvgGenerator, ConicElements) {
    EngineSVGGenerator g;
    SetWindow(g, -10, -10, 20);
    CFStyle hidden;
    hidden.visible = false;
    // A hidden parabola is still written, with its visibility set to hidden, while a hidden circle
    // returns nothing, as the last check shows.
    EXPECT_EQ(U8(g.Parabola(CEString(L"p"), s_point(-6, 9), s_point(0, -9), s_point(6, 9), hidden)),
              "<path id='p' d='M -6,9 Q 0,-9 6,9' fill='none' stroke='black' stroke-width='0.06' "
              "visibility='hidden' />\n");
    // One "x,y" pair per vertex, each followed by a space, the last one included.
    EXPECT_EQ(U8(g.Hyperbola(CEString(L"h"), {s_point(1, 2), s_point(3, 4)}, CFStyle())),
              "<polyline id='h' fill='none' stroke='black' stroke-width='0.06' visibility='visible' "
              "points='1,2 3,4 ' />\n");
    EXPECT_EQ(U8(g.Circle(CEString(L"c"), CEString(L"1"), CEString(L"2"), CEString(L"3"), CFStyle())),
              "<circle id='c' cx='1' cy='2' r='3' stroke='black' stroke-width='0.06' fill='none' "
              "visibility='visible' />\n");
    EXPECT_TRUE(g.Circle(CEString(L"c"), CEString(L"1"), CEString(L"2"), CEString(L"3"), hidden).empty());
}

TEST(SvgGenerator, EscapesEveryTextFromTheProgram) {
    EngineSVGGenerator g;
    SetWindow(g, -10, -10, 20);
    const CEString nasty(L"a'b\"c<d>&e");
    CFStyle style;
    style.color = nasty;
    style.textcolor = nasty;
    style.font = nasty;
    // The same text serves as name, colour, label colour and font, so it reaches every attribute
    // that the program's text can fill.
    SvgFragment f = g.Point(nasty, 1, 1, style, true);
    f += SvgFragment(SvgLayer::Curves,
                     g.Segment(nasty, CEString(L"0"), CEString(L"0"), CEString(L"1"), CEString(L"1"), style));
    // The line x = 0 crosses the window, so it does return an element to examine.
    f += SvgFragment(SvgLayer::Curves, g.InfiniteLine(nasty, 1, 0, 0, style));
    for (const CEString& layer : f.layers) {
        const std::string s = U8(layer);
        // A raw quote would end the attribute early and let the rest of the text be read as
        // markup.
        EXPECT_EQ(s.find("a'b"), std::string::npos) << s;
        EXPECT_EQ(s.find("<d>"), std::string::npos) << s;
    }
    EXPECT_NE(U8(f.layers[2]).find("id='a&apos;b&quot;c&lt;d&gt;&amp;e'"), std::string::npos);
    // XML 1.0 doesn't allow the character U+0001 even as a reference, so it is replaced by a
    // space, while the newline is kept. In the literal, z is no hex digit and so ends the escape.
    EXPECT_EQ(U8(EngineSVGGenerator::Escape(CEString(L"a\x01z\n"))), "a z\n");
}

TEST(SvgGenerator, AnimationScript) {
    // Three frames in 2 seconds: 2000 / 3 milliseconds, cut to the whole number 666. Only the
    // start and the end of the script are compared. The CDATA section lets it use "<" and "&"
    // unescaped.
    const std::string s = U8(EngineSVGGenerator::JSAnimationController(3, 2));
    EXPECT_EQ(s.rfind("<script><![CDATA[\nvar __qz_frame = 0;\nvar __qz_total = 3;\nvar __qz_timer = null;\n"
                      "var __qz_frameDur = 666;\n\nfunction __qz_showFrame(n) {\n",
                      0),
              0u);
    const std::string tail = "  }, __qz_frameDur);\n}\n]]></script>\n";
    EXPECT_EQ(s.substr(s.size() - tail.size()), tail);
}

} // namespace

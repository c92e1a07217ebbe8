/*
 * Calls the DXF generator directly, with no model or engine behind it, and compares the text it
 * returns with exact groups and worked coordinates. The generator carries state from call to call:
 * Introduction uses up the first handles, each entity written afterwards takes the next one, and a
 * curve gathers its points before it is written. Most entity tests therefore begin with a started
 * generator and end by checking the next handle, which shows that nothing was numbered without
 * being drawn. The style groups and the family values are tested without any generator object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "model/CFStyle.h"
#include "output/EngineDXFGenerator.h"

namespace {

std::string Narrow(const CEString& text) { return std::string(text.begin(), text.end()); }

// Returns the lines without their line feeds. Empty text gives no lines and passes the check at
// the end.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string::size_type start = 0, end;
    while ((end = text.find('\n', start)) != std::string::npos) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // After the last line feed, start equals the size unless a fragment is left over, and such a
    // fragment is reported and dropped. EXPECT is used because ASSERT cannot appear in a function
    // that returns a value.
    EXPECT_EQ(start, text.size()) << "text does not end with a line feed";
    return lines;
}

// The value of every group with the given code, in order.
std::vector<std::string> Values(const std::string& text, const std::string& code) {
    std::vector<std::string> lines = Lines(text), values;
    // Even positions hold codes and odd ones values, so stepping by two never compares a value
    // with the code. The text has to begin with a code, as whole documents and single entities do.
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2)
        if (lines[i] == code) values.push_back(lines[i + 1]);
    return values;
}

// A generator whose introduction has been written for a zero extent.
EngineDXFGenerator Started() {
    EngineDXFGenerator generator;
    // Called for its effect on the generator; the text is dropped. Afterwards the next handle is
    // 118 hexadecimal and the model space handle, which entities name as their owner, is set.
    generator.Introduction();
    return generator;
}

// Upper case without padding, the form in which the document writes its handles.
std::string Hex(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%X", value);
    return buffer;
}

} // namespace

TEST(DxfDocument, EmptyModelUsesTheFixedHandlesAndZeroExtent) {
    EngineDXFGenerator generator;
    const std::string text = Narrow(generator.Introduction()) + Narrow(generator.EndMatter());
    std::vector<std::string> lines = Lines(text);
    // Each group is a code line and a value line, so an odd count would mean that the pairs have
    // slipped.
    ASSERT_EQ(lines.size() % 2, 0u);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find('\r'), std::string::npos);
        EXPECT_TRUE(line.empty() || line[0] != ' ') << line;
    }

    std::vector<std::string> handles;
    // Handles stand under code 5 and, for some table entries, under code 105. A group 5 with an
    // empty value names no handle and is passed over.
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2)
        if ((lines[i] == "5" || lines[i] == "105") && !lines[i + 1].empty()) handles.push_back(lines[i + 1]);
    // The expected list is in document order: one fixed handle, the 24 counted ones from 100 to
    // 117, then the four fixed ones. The first free handle is therefore 118.
    std::vector<std::string> expected = {"FFFFFF"};
    for (int h = 0x100; h <= 0x117; ++h) expected.push_back(Hex(h));
    for (const char* fixed : {"FFFFF0", "FFFFF1", "FFFFF2", "FFFFF3"}) expected.push_back(fixed);
    EXPECT_EQ(handles, expected);
    EXPECT_EQ(generator.nextHandle, 0x118);
    EXPECT_EQ(generator.modelSpaceHandle, 0x112);
    EXPECT_EQ(generator.paperSpaceHandle, 0x113);
    EXPECT_EQ(generator.textStyleHandle, 0x10A);

    EXPECT_NE(text.find("9\n$EXTMIN\n10\n0.00000000\n20\n0.00000000\n30\n0.0\n"
                        "9\n$EXTMAX\n10\n0.00000000\n20\n0.00000000\n30\n0.0\n"),
              std::string::npos);
    // The view height is 1.2 times the extent, and a zero extent counts as 1, so an empty drawing
    // still gets a view of positive height.
    EXPECT_NE(text.find("\n40\n1.20000000\n41\n1.0\n"), std::string::npos);
    EXPECT_NE(text.find("9\n$ACADVER\n1\nAC1012\n"), std::string::npos);
    // A reference to the text style, whose handle was checked above as 10A.
    EXPECT_NE(text.find("340\n10A\n"), std::string::npos);
    EXPECT_NE(text.find("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 6), "0\nEOF\n");
}

TEST(DxfDocument, ExtentSetsViewCentreAndHeight) {
    EngineDXFGenerator generator;
    generator.minX = -1.0;
    generator.maxX = 3.0;
    generator.minY = 2.0;
    generator.maxY = 7.0;
    const std::string text = Narrow(generator.Introduction());
    // The centre is the middle of each range: (-1 + 3) / 2 = 1 and (2 + 7) / 2 = 4.5.
    EXPECT_NE(text.find("\n12\n1.00000000\n22\n4.50000000\n"), std::string::npos);
    // The ranges are 4 wide and 5 high, and 1.2 times the larger gives 6.
    EXPECT_NE(text.find("\n40\n6.00000000\n41\n1.0\n"), std::string::npos);
    EXPECT_NE(text.find("9\n$LIMMIN\n10\n-1.00000000\n20\n2.00000000\n9\n$LIMMAX\n10\n3.00000000\n20\n7.00000000\n"),
              std::string::npos);
}

// Corners at the ends of the doubles: the view centre and height stay finite numbers.
TEST(DxfDocument, ViewOfTheLargestExtentsStaysFinite) {
    const double big = std::numeric_limits<double>::max();
    struct Case {
        double minX, maxX, minY, maxY;
        double centreX, centreY;
    };
    // Each row breaks a plain formula for the view. In the first, the sum of the corners overflows
    // before it can be halved; in the second, their difference does; in the third, the x sum
    // overflows downwards and the y range overflows once it is multiplied by 1.2.
    const Case cases[] = {
        {big, big, big, big, big, big},
        {-big, big, -big, big, 0.0, 0.0},
        {-big, -big, 0.0, big, -big, 0.5 * big},
    };
    for (const Case& c : cases) {
        EngineDXFGenerator generator;
        generator.minX = c.minX;
        generator.maxX = c.maxX;
        generator.minY = c.minY;
        generator.maxY = c.maxY;
        const std::string text = Narrow(generator.Introduction());
        for (const char* code : {"12", "22", "40"}) {
            const std::vector<std::string> values = Values(text, code);
            // Without this check a missing code would let the loop below pass without testing
            // anything, and front() would later be called on an empty vector.
            ASSERT_FALSE(values.empty()) << code;
            for (const std::string& v : values) EXPECT_TRUE(std::isfinite(std::stod(v))) << code << " " << v;
        }
        EXPECT_DOUBLE_EQ(std::stod(Values(text, "12").front()), c.centreX);
        EXPECT_DOUBLE_EQ(std::stod(Values(text, "22").front()), c.centreY);
    }
}

TEST(DxfEntities, FirstPointIsTheFixedTwentyFourLines) {
    EngineDXFGenerator generator = Started();
    CFStyle style;
    style.color = L"#123456";
    // Twelve groups of two lines each. Handle 118 is the first free one and 112 is the model space
    // that owns the entity. A colour given as a hexadecimal string is written as 256, like an
    // empty one.
    const std::vector<std::string> expected = {
        "0", "POINT",      "5",   "118", "330", "112",       "100", "AcDbEntity", "8",  "0",          "62", "256",
        "6", "CONTINUOUS", "370", "40",  "100", "AcDbPoint", "10",  "1.00000000", "20", "2.00000000", "30", "0.0"};
    EXPECT_EQ(Lines(Narrow(generator.Point(1.0, 2.0, style))), expected);
    // The same call again gives the same kind of point, but with the next handle.
    EXPECT_EQ(Values(Narrow(generator.Point(1.0, 2.0, style)), "5"), std::vector<std::string>{"119"});
}

// Colour names match in any mix of cases, while an empty or hexadecimal colour becomes 256. Line
// style 1 is written as DASHED; 0 and 2 both give CONTINUOUS.
TEST(DxfEntities, StyleGroups) {
    struct Case {
        const wchar_t* color;
        int linestyle;
        double width;
        double opacity;
        const char* groups; // the style groups as written
    };
    // The d in the remarks is 25 times the width, and the nearest listed weight is written: width
    // 3.0 gives 75, midway between 70 and 80, and goes to 70. Width 100 ends at 211 and a negative
    // width at 0. Group 440 is 33554432 plus the transparency in percent, so opacity 0.25 adds 75
    // and 0.5 adds 50. It is left out at opacity 1 and also at 0.999999995.
    const Case cases[] = {
        {L"Red", 0, 1.5, 1.0, "62\n1\n6\nCONTINUOUS\n370\n40\n"},
        {L"rEd", 1, 3.0, 1.0, "62\n1\n6\nDASHED\n370\n70\n"},
        {L"#FF0000", 0, 1.5, 1.0, "62\n256\n6\nCONTINUOUS\n370\n40\n"},
        {L"", 0, 1.5, 1.0, "62\n256\n6\nCONTINUOUS\n370\n40\n"},
        {L"GREY", 0, 0.0, 0.25, "62\n8\n6\nCONTINUOUS\n370\n0\n440\n33554507\n"},
        {L"orange", 0, 0.28, 0.5, "62\n30\n6\nCONTINUOUS\n370\n5\n440\n33554482\n"}, // d = 7: tie goes to 5
        {L"white", 0, 100.0, 0.0, "62\n7\n6\nCONTINUOUS\n370\n211\n440\n33554532\n"},
        {L"blue", 0, -4.0, 0.999999995, "62\n5\n6\nCONTINUOUS\n370\n0\n"},
        {L"black", 2, 0.4, 1.0, "62\n7\n6\nCONTINUOUS\n370\n9\n"}, // d = 10: nearest is 9
    };
    for (const Case& c : cases) {
        CFStyle style;
        style.color = c.color;
        style.linestyle = c.linestyle;
        style.linewidth = c.width;
        style.opacity = c.opacity;
        std::string out;
        EngineDXFGenerator::AcDbEntityStyle(out, style);
        EXPECT_EQ(out, c.groups) << Narrow(c.color) << " width " << c.width;
    }
}

TEST(DxfEntities, InfiniteLineBasePointAndDirection) {
    EngineDXFGenerator generator = Started();
    const std::string text = Narrow(generator.InfiniteLine(1.0, 0.0, -2.0, CFStyle()));
    // For ax + by + c = 0 the direction is (-b, a) divided by its length. With b = 0 the first
    // component is a negative zero, which is why the expected text has a minus sign there.
    EXPECT_NE(text.find("100\nAcDbXline\n10\n2.00000000\n20\n0.00000000\n30\n0.0\n"
                        "11\n-0.00000000\n21\n1.00000000\n31\n0.0\n"),
              std::string::npos)
        << text;
    // 3x + 4y - 10 = 0: foot of the perpendicular (1.2, 1.6), direction (-0.8, 0.6).
    const std::string slanted = Narrow(generator.InfiniteLine(3.0, 4.0, -10.0, CFStyle()));
    EXPECT_NE(slanted.find("10\n1.20000000\n20\n1.60000000\n30\n0.0\n11\n-0.80000000\n21\n0.60000000\n"),
              std::string::npos);
}

TEST(DxfEntities, NothingDrawnTakesNoHandle) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EngineDXFGenerator generator = Started();
    CFStyle hidden;
    hidden.visible = false;
    const CFStyle plain;
    const s_point origin(0.0, 0.0), unit(1.0, 0.0);
    // Three reasons for drawing nothing are mixed here: a hidden style, a shape too small or with
    // too few points, and a coordinate that is not finite. A single bad vertex drops the whole
    // polyline. The calls share one generator, so the handle check below covers them all.
    const CEString empty_results[] = {
        generator.Point(1.0, 2.0, hidden),
        generator.Segment(origin, unit, hidden),
        generator.Circle(origin, unit, hidden),
        generator.Circle(origin, s_point(0.0, 5e-9), plain),
        generator.InfiniteLine(5e-5, 5e-5, 1.0, plain),
        generator.Ellipse(origin, origin, origin, plain),
        generator.Polyline({origin}, false, plain),
        generator.Hyperbola(origin, unit, s_point(0.2, 0.0), hidden),
        generator.Parabola(unit, origin, hidden),
        generator.Point(nan, 2.0, plain),
        generator.Segment(origin, s_point(inf, 0.0), plain),
        generator.Circle(s_point(0.0, nan), unit, plain),
        generator.InfiniteLine(1.0, 0.0, inf, plain),
        generator.Ellipse(origin, s_point(nan, 0.0), unit, plain),
        generator.Polyline({origin, unit, s_point(nan, 1.0)}, false, plain),
    };
    for (const CEString& text : empty_results) EXPECT_TRUE(text.empty()) << Narrow(text);
    EXPECT_EQ(generator.nextHandle, 0x118);
    // The radius is the distance between the two points, so a point below the centre still gives a
    // positive 2. This first drawn entity takes 118 and moves the counter on by one.
    EXPECT_EQ(Values(Narrow(generator.Circle(origin, s_point(0.0, -2.0), plain)), "40"),
              std::vector<std::string>{"2.00000000"});
    EXPECT_EQ(generator.nextHandle, 0x119);
}

TEST(DxfEntities, Ellipse) {
    EngineDXFGenerator generator = Started();
    const std::string text =
        Narrow(generator.Ellipse(s_point(-3.0, 0.0), s_point(3.0, 0.0), s_point(0.0, 4.0), CFStyle()));
    // The distances from (0, 4) to the foci are 5 and 5, so the half major axis is 5. With the
    // foci 3 from the centre the half minor axis is 4, which gives the ratio 0.8. The last two
    // groups span a full turn.
    EXPECT_NE(text.find("100\nAcDbEllipse\n10\n0.00000000\n20\n0.00000000\n30\n0.0\n"
                        "11\n5.00000000\n21\n0.00000000\n31\n0.0\n40\n0.80000000\n41\n0.0\n42\n6.2831853071795862\n"),
              std::string::npos)
        << text;
    // Foci on the y axis, second below the first: the major end points down.
    const std::string turned =
        Narrow(generator.Ellipse(s_point(1.0, 3.0), s_point(1.0, -3.0), s_point(5.0, 0.0), CFStyle()));
    // The major end is written as an offset from the centre: the ellipse is centred at x = 1, yet
    // group 11 is 0. It points from the first focus towards the second, which makes the y offset
    // -5.
    EXPECT_EQ(Values(turned, "11"), std::vector<std::string>{"0.00000000"});
    EXPECT_EQ(Values(turned, "21"), std::vector<std::string>{"-5.00000000"});
    EXPECT_EQ(Values(turned, "10"), std::vector<std::string>{"1.00000000"});
}

TEST(DxfEntities, FlatEllipseBecomesTheLineBetweenItsVertices) {
    EngineDXFGenerator generator = Started();
    // The point lies between the foci: a = c = 2, no minor axis.
    const std::string text =
        Narrow(generator.Ellipse(s_point(-1.0, 1.0), s_point(3.0, 1.0), s_point(0.5, 1.0), CFStyle()));
    EXPECT_EQ(Values(text, "0"), std::vector<std::string>{"LINE"});
    // With no minor axis the vertices coincide with the foci: the centre (1, 1) plus and minus 2
    // gives x = -1 and x = 3.
    EXPECT_EQ(Values(text, "10"), std::vector<std::string>{"-1.00000000"});
    EXPECT_EQ(Values(text, "11"), std::vector<std::string>{"3.00000000"});
    EXPECT_EQ(Values(text, "20"), std::vector<std::string>{"1.00000000"});
    EXPECT_EQ(Values(text, "5"), std::vector<std::string>{"118"});
}

TEST(DxfEntities, ConicPolylines) {
    EngineDXFGenerator generator = Started();
    const std::string parabola = Narrow(generator.Parabola(s_point(0.0, 1.0), s_point(0.0, 0.0), CFStyle()));
    EXPECT_EQ(Values(parabola, "0"), std::vector<std::string>{"LWPOLYLINE"});
    EXPECT_EQ(Values(parabola, "90"), std::vector<std::string>{"65"});
    EXPECT_EQ(Values(parabola, "70"), std::vector<std::string>{"0"});
    std::vector<std::string> xs = Values(parabola, "10"), ys = Values(parabola, "20");
    // An ASSERT, because the fixed index 32 below needs the full 65 points. That index is the
    // middle one, where the curve passes its vertex.
    ASSERT_EQ(xs.size(), 65u);
    // The arc runs from (-6, 9) through the vertex to (6, 9) on y = x^2 / 4.
    EXPECT_EQ(xs.front(), "-6.00000000");
    EXPECT_EQ(ys.front(), "9.00000000");
    EXPECT_EQ(xs[32], "0.00000000");
    EXPECT_EQ(ys[32], "0.00000000");
    EXPECT_EQ(xs.back(), "6.00000000");
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const double x = std::stod(xs[i]);
        // Coordinates are rounded to eight decimals. At x = 6 the curve has slope 3, so the
        // rounding of x and y together can shift the result by about 2e-8, well within the
        // tolerance.
        EXPECT_NEAR(std::stod(ys[i]), x * x / 4.0, 1e-7);
    }

    const std::string hyperbola =
        Narrow(generator.Hyperbola(s_point(-5.0, 0.0), s_point(5.0, 0.0), s_point(3.0, 0.0), CFStyle()));
    EXPECT_EQ(Values(hyperbola, "0"), (std::vector<std::string>{"LWPOLYLINE", "LWPOLYLINE"}));
    EXPECT_EQ(Values(hyperbola, "90"), (std::vector<std::string>{"51", "51"}));
    // The parabola took 118, and each branch is an entity with a handle of its own.
    EXPECT_EQ(Values(hyperbola, "5"), (std::vector<std::string>{"119", "11A"}));
    xs = Values(hyperbola, "10");
    ys = Values(hyperbola, "20");
    ASSERT_EQ(xs.size(), 102u);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const double x = std::stod(xs[i]), y = std::stod(ys[i]);
        // The tolerance grows with x squared because the rounding of a printed coordinate is
        // magnified when it is squared. The values follow from the foci at 5 and the distances 8
        // and 2 to the given point: 8 - 2 = 2a gives a = 3, and then b = 4.
        EXPECT_NEAR(x * x / 9.0 - y * y / 16.0, 1.0, 1e-6 * (1.0 + x * x)); // a = 3, b = 4
        // The values of both branches are read as one list: the first 51 points belong to the
        // right branch, the one through the given point, and the rest to the left.
        EXPECT_EQ(x > 0, i < 51) << i;
    }
}

TEST(DxfEntities, CurveJoinsItsPiecesIntoOnePolyline) {
    EngineDXFGenerator generator = Started();
    // Counts how often the trace function runs, to show further down that a hidden curve is not
    // traced at all.
    int traces = 0;
    auto two_pieces = [&](DXFCurveLineCallback line) {
        ++traces;
        line(0.0, 0.0, 1.0, 1.0, 0.0, 0.1);
        line(1.0, 1.0, 2.0, 0.0, 0.1, 0.2);
        line(5.0, 5.0, 6.0, 5.0, 0.5, 0.6); // after a break
    };
    const std::string text = Narrow(generator.Curve(two_pieces, CFStyle()));
    EXPECT_EQ(Values(text, "90"), std::vector<std::string>{"4"});
    // The first piece gives both its ends and each later piece just its far end, so three pieces
    // make four points. The start (5, 5) after the break is not written, and the polyline runs
    // straight from (2, 0) to (6, 5).
    EXPECT_EQ(Values(text, "10"), (std::vector<std::string>{"0.00000000", "1.00000000", "2.00000000", "6.00000000"}));
    EXPECT_EQ(Values(text, "20"), (std::vector<std::string>{"0.00000000", "1.00000000", "0.00000000", "5.00000000"}));
    // The points and the started flag live in the generator, so they must be cleared or the next
    // curve would continue this one.
    EXPECT_TRUE(generator.curvePoints.empty());
    EXPECT_FALSE(generator.curveStarted);

    // A second curve starts afresh; a curve with no piece, or a hidden one, draws nothing.
    EXPECT_EQ(Values(Narrow(generator.Curve(two_pieces, CFStyle())), "90"), std::vector<std::string>{"4"});
    EXPECT_TRUE(generator.Curve([](DXFCurveLineCallback) {}, CFStyle()).empty());
    CFStyle hidden;
    hidden.visible = false;
    EXPECT_TRUE(generator.Curve(two_pieces, hidden).empty());
    EXPECT_EQ(traces, 2);
    // Two curves were drawn, taking 118 and 119; the empty and the hidden one took no handle.
    EXPECT_EQ(generator.nextHandle, 0x11A);
}

TEST(DxfEntities, FamilyValuesAccumulateTheStep) {
    struct Case {
        int n;
        double v0, v1;
        std::vector<double> values;
    };
    // The step is the range divided by one less than the count: five values from 0 to 1 are 0.25
    // apart, and three from 1 to 0 go down by 0.5. A single value is the start, whatever the end
    // is. A zero or negative count gives an empty list. These steps are exact in binary, so the
    // lists can be compared with plain equality.
    const Case cases[] = {
        {5, 0.0, 1.0, {0.0, 0.25, 0.5, 0.75, 1.0}},
        {3, 1.0, 0.0, {1.0, 0.5, 0.0}},
        {1, 2.0, 9.0, {2.0}},
        {0, 0.0, 1.0, {}},
        {-4, 0.0, 1.0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(DXFFamilyValues(c.n, c.v0, c.v1), c.values) << c.n;
    // Repeated addition, not v0 + i * step: ten steps of 0.1 miss 1 in the last bits.
    const std::vector<double> tenths = DXFFamilyValues(11, 0.0, 1.0);
    double sum = 0.0;
    for (int i = 0; i < 10; ++i) sum += 0.1;
    // Exact equality is intended: the loop repeats the same ten additions, so even the last bit
    // has to agree.
    EXPECT_EQ(tenths.back(), sum);
    EXPECT_NE(tenths.back(), 1.0);
}

// Relation marks and dimensions of the "svg" writer, checked stroke by stroke in
// world coordinates, and the drawings read back by xmllint and rsvg-convert.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "SvgReadback.h"
#include "base/Utility.h"
#include "geometry/goblist.h"
#include "geometry/vertex.h"
#include "output/EngineSVGGenerator.h"

namespace {

// Picks out the Marks layer alone, so labels, which have a layer of their own, do not enter the
// strokes and counts taken from the returned text.
std::string Marks(const SvgFragment& f) { return U8(f.layers[static_cast<int>(SvgLayer::Marks)]); }

// One line element with its direction kept: (x1, y1) is the start as written and (x2, y2) the end.
// The tests compare the two ends separately, so a stroke drawn backwards counts as a difference.
struct Stroke {
    std::string id;
    double x1, y1, x2, y2;
};

std::vector<Stroke> Strokes(const std::string& text) {
    // The pattern fixes single quotes and the attribute order id, x1, y1, x2, y2. A line written
    // in another way is passed over without an error, so a change of format shows up as a wrong
    // number of strokes.
    static const std::regex line("<line id='([^']*)' x1='([^']*)' y1='([^']*)' x2='([^']*)' y2='([^']*)'");
    std::vector<Stroke> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        // std::stod follows the C locale: with a decimal comma, "0.24" would be read as 0. A test
        // that switches the locale therefore has to restore it before strokes are read again.
        out.push_back({m[1], std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), std::stod(m[5])});
    }
    return out;
}

// Two points and the segment between them, kept alive together.
struct Seg {
    // Members are initialised in the order of their declaration, whatever the order of this list.
    // The segment needs both points and the handles need the raw pointers, so the pointers have to
    // stay declared first.
    Seg(double x1, double y1, double x2, double y2)
        : a(new gpoint(s_point(SCReal(x1), SCReal(y1)))),
          b(new gpoint(s_point(SCReal(x2), SCReal(y2)))),
          s(new gsegment(a, b)),
          ha(a),
          hb(b),
          hs(s) {}
    gpoint* a;
    gpoint* b;
    gsegment* s;
    SCGObject ha, hb, hs;
};

constexpr double kPx = 0.04; // the default pixel size

// A failure is reported at a line of this helper, so the text in what is needed to tell which
// point of the calling test is off. Both coordinates are checked even when the first one fails.
void ExpectPoint(double x, double y, double ex, double ey, const char* what) {
    EXPECT_NEAR(x, ex, 1e-9) << what;
    EXPECT_NEAR(y, ey, 1e-9) << what;
}

} // namespace

TEST(SvgMarks, ArcPathsTakeTheShorterWay) {
    EngineSVGGenerator g;
    CFStyle style;
    const s_point O(SCReal(0), SCReal(0));
    const s_vector ex(SCReal(1), SCReal(0)), ey(SCReal(0), SCReal(1));
    // Directions are scaled to the radius: (-2, 0) with radius 1 ends at -1 0. The last number
    // before the end point is the sweep flag, 1 when turning from x towards y and 0 for the way
    // back. An exact half turn has no shorter way and is expected with 0, and a zero direction
    // counts as (1, 0).
    const struct {
        s_vector from, to;
        const char* path;
    } cases[] = {
        {ex, ey, "<path d='M 1 0 A 1 1 0 0 1 0 1' "},
        {ey, ex, "<path d='M 0 1 A 1 1 0 0 0 1 0' "},
        {ex, s_vector(SCReal(-2), SCReal(0)), "<path d='M 1 0 A 1 1 0 0 0 -1 0' "},
        {s_vector(SCReal(0), SCReal(0)), ey, "<path d='M 1 0 A 1 1 0 0 1 0 1' "},
    };
    for (const auto& c : cases) {
        const SvgFragment f = g.DrawArc(O, c.from, c.to, SCReal(1), style);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test that leaves the styling attributes after the path data open.
        EXPECT_EQ(Marks(f).rfind(c.path, 0), 0u) << Marks(f);
        EXPECT_TRUE(f.bounds.valid);
    }
    style.visible = false;
    // A hidden arc must leave the bounds unset as well as the layers empty, or it would still
    // claim room in the drawing.
    const SvgFragment hidden = g.DrawArc(O, ex, ey, SCReal(1), style);
    EXPECT_TRUE(hidden.empty());
    EXPECT_FALSE(hidden.bounds.valid);
}

TEST(SvgMarks, CongruenceTicksCrossTheSegmentAtItsMiddle) {
    EngineSVGGenerator g;
    CFStyle style;
    // The third segment is 0.16 long, which is 4 px, while three ticks spread over 12 px. Size and
    // spacing are expected to stay the same even there.
    for (const Seg& seg : {Seg(0, 0, 4, 0), Seg(1, 1, 3, 4), Seg(0, 0, 0.16, 0.0)}) {
        // The normal is read from the segment's own line and scaled to length 1. The direction t
        // is that normal turned by a quarter, (-ny, nx), so the expected order of the ticks
        // follows the orientation of the line, not the order of the end points.
        const double nx0 = seg.s->as_line().normal.x.Value().Value(), ny0 = seg.s->as_line().normal.y.Value().Value();
        const double len = std::hypot(nx0, ny0), nx = nx0 / len, ny = ny0 / len, tx = -ny, ty = nx;
        const double mx = 0.5 * (seg.a->as_point().x.Value().Value() + seg.b->as_point().x.Value().Value());
        const double my = 0.5 * (seg.a->as_point().y.Value().Value() + seg.b->as_point().y.Value().Value());
        for (int count : {1, 3}) {
            const std::vector<Stroke> s = Strokes(Marks(g.DrawCongruenceTicks(*seg.s, count, style)));
            ASSERT_EQ(s.size(), static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i) {
                // The offsets are symmetric about the middle: three ticks sit at -0.24, 0 and
                // 0.24, and a single one at 0.
                const double k = (i - (count - 1) * 0.5) * 6 * kPx; // ticks 6 px apart, in order along t
                EXPECT_EQ(s[i].id, "CongruenceTick");
                ExpectPoint(s[i].x1, s[i].y1, mx + k * tx - 6 * kPx * nx, my + k * ty - 6 * kPx * ny, "tick start");
                ExpectPoint(s[i].x2, s[i].y2, mx + k * tx + 6 * kPx * nx, my + k * ty + 6 * kPx * ny, "tick end");
            }
        }
        EXPECT_TRUE(Strokes(Marks(g.DrawCongruenceTicks(*seg.s, 0, style))).empty());
    }
    // A negative arrow size turns the order around; arrow size 0 draws nothing.
    Seg seg(0, 0, 4, 0);
    CFStyle reversed;
    reversed.arrowsize = -2;
    // The segment is horizontal and its ticks are vertical, so x1 alone identifies a tick.
    // Reversed, the first tick must lie where the last one was.
    const std::vector<Stroke> fwd = Strokes(Marks(g.DrawCongruenceTicks(*seg.s, 3, style)));
    const std::vector<Stroke> back = Strokes(Marks(g.DrawCongruenceTicks(*seg.s, 3, reversed)));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_NEAR(back[0].x1, fwd[2].x1, 1e-12);
    EXPECT_NEAR(back[2].x1, fwd[0].x1, 1e-12);
    CFStyle none;
    none.arrowsize = 0;
    EXPECT_TRUE(g.DrawCongruenceTicks(*seg.s, 2, none).empty());
}

TEST(SvgMarks, ParallelChevronsPointAlongTheDirection) {
    EngineSVGGenerator g;
    CFStyle style;
    Seg seg(0, 0, 4, 0);
    // The direction and the sign of the arrow size both decide where a chevron points. The second
    // case flips the direction, the third flips the sign.
    const struct { double arrow, dx; } cases[] = {{2, 1}, {2, -1}, {-2, 1}};
    for (const auto& c : cases) {
        CFStyle st;
        st.arrowsize = c.arrow;
        // Arrow size 2 gives 0.24, or 6 px. With -2 the unit is negative, so the arms lie ahead of
        // the tip and the chevron points against the direction.
        const double unit = 3 * c.arrow * kPx;
        const std::vector<Stroke> s =
            Strokes(Marks(g.DrawParallelMarks(s_vector(SCReal(c.dx), SCReal(0)), *seg.s, 2, st)));
        // Each chevron takes two strokes, one running into the tip and one leaving it. The
        // assertion stops the test here on a wrong count, before the indexing below could run past
        // the end.
        ASSERT_EQ(s.size(), 4u);
        double tips[2];
        for (int k = 0; k < 2; ++k) {
            const Stroke &in = s[2 * k], &out = s[2 * k + 1];
            EXPECT_EQ(in.id, "ParallelMark");
            // The tip on the line; both arms reach back one unit along the direction.
            ExpectPoint(in.x2, in.y2, out.x1, out.y1, "tip shared");
            EXPECT_NEAR(in.y2, 0, 1e-12);
            EXPECT_NEAR(in.x1, in.x2 - unit * c.dx, 1e-12);
            EXPECT_NEAR(out.x2, in.x2 - unit * c.dx, 1e-12);
            // The arms end one unit to either side of the line as well as one unit back, so they
            // stand at 45 degrees. Which arm comes first is left open.
            EXPECT_NEAR(std::fabs(in.y1), std::fabs(unit), 1e-12);
            EXPECT_NEAR(in.y1, -out.y2, 1e-12);
            tips[k] = in.x2;
        }
        // For a unit of 0.24 the tips lie at 1.88 and 2.12, half a unit from the middle at 2. The
        // sum of 4 makes sure they are on opposite sides; their order is not fixed.
        EXPECT_NEAR(std::fabs(tips[0] - 2), 0.5 * std::fabs(unit), 1e-12);
        EXPECT_NEAR(tips[0] + tips[1], 4, 1e-12);
    }
    CFStyle none;
    none.arrowsize = 0;
    EXPECT_TRUE(g.DrawParallelMarks(s_vector(SCReal(1), SCReal(0)), *seg.s, 2, none).empty());
    EXPECT_TRUE(g.DrawParallelMarks(s_vector(SCReal(1), SCReal(0)), *seg.s, -1, style).empty());
}

TEST(SvgMarks, RightAngleSquareAndExtensions) {
    EngineSVGGenerator g;
    CFStyle style;
    const s_point C(SCReal(1), SCReal(2));
    const double s = 15 * kPx;
    // The side is 15 px, or 0.6, whatever the lengths 3 and 2 of the directions. Both strokes end
    // in the outer corner (1.6, 1.4), coming from (1.6, 2) and from (1, 1.4).
    const std::vector<Stroke> sq = Strokes(
        Marks(g.DrawPerpendicularSymbol(C, s_vector(SCReal(3), SCReal(0)), s_vector(SCReal(0), SCReal(-2)), style)));
    ASSERT_EQ(sq.size(), 2u);
    EXPECT_EQ(sq[0].id, "PerpendicularSymbol");
    ExpectPoint(sq[0].x1, sq[0].y1, 1 + s, 2, "Q1");
    ExpectPoint(sq[0].x2, sq[0].y2, 1 + s, 2 - s, "Q2");
    ExpectPoint(sq[1].x1, sq[1].y1, 1, 2 - s, "Q3");
    ExpectPoint(sq[1].x2, sq[1].y2, 1 + s, 2 - s, "Q4");
    // Nearly perpendicular is not perpendicular; arrow size plays no part.
    EXPECT_TRUE(g.DrawPerpendicularSymbol(C, s_vector(SCReal(1), SCReal(0)), s_vector(SCReal(2e-12), SCReal(1)), style)
                    .empty());
    // These long vectors have a dot product of 0.001 but a cosine of only 1e-9; the pair above has
    // a cosine of 2e-12. Neither gets a square.
    EXPECT_TRUE(
        g.DrawPerpendicularSymbol(C, s_vector(SCReal(1000), SCReal(0)), s_vector(SCReal(0.000001), SCReal(1000)), style)
            .empty());
    CFStyle noArrows;
    noArrows.arrowsize = 0;
    EXPECT_EQ(Strokes(Marks(g.DrawPerpendicularSymbol(C, s_vector(SCReal(0), SCReal(1)), s_vector(SCReal(1), SCReal(0)),
                                                      noArrows)))
                  .size(),
              2u);

    Seg seg(0, 0, 4, 0);
    // Points at an end or inside the segment need no extension, and their nearEnd is not read.
    // From x = 6 the stroke runs back to 4, from x = -1 to 0.
    const struct {
        double x;
        int strokes;
        double nearEnd;
    } cases[] = {{0, 0, 0}, {4, 0, 0}, {2, 0, 0}, {6, 1, 4}, {-1, 1, 0}};
    for (const auto& c : cases) {
        const SvgFragment f = ExtendLineToPoint(g, s_point(SCReal(c.x), SCReal(0)), *seg.s, style, CEString(L"AB"));
        const std::vector<Stroke> e = Strokes(Marks(f));
        ASSERT_EQ(e.size(), static_cast<std::size_t>(c.strokes)) << c.x;
        // The extension reports no bounds even when it draws a stroke, so it does not by itself
        // enlarge the drawing.
        EXPECT_FALSE(f.bounds.valid);
        if (c.strokes) {
            EXPECT_EQ(e[0].id, "incAB");
            ExpectPoint(e[0].x1, e[0].y1, c.x, 0, "from the point");
            ExpectPoint(e[0].x2, e[0].y2, c.nearEnd, 0, "to the nearer end");
        }
    }
}

TEST(SvgMarks, MeasurementLinesAndDistanceSymbols) {
    EngineSVGGenerator g;
    CFStyle style;
    const MathLabel none;
    const s_point P(SCReal(0), SCReal(0));
    // 23 px is too short for arrow size 2; 25 px gets the full symbol.
    EXPECT_TRUE(g.DrawDistanceSymbol(P, s_point(SCReal(23 * kPx), SCReal(0)), 1, style, nullptr, none).empty());
    EXPECT_TRUE(g.DrawDistanceSymbol(P, s_point(SCReal(1e-9), SCReal(0)), 1, style, nullptr, none).empty());
    const s_point Q(SCReal(25 * kPx), SCReal(0));
    const SvgFragment full = g.DrawDistanceSymbol(P, Q, 1, style, nullptr, none);
    const std::vector<Stroke> s = Strokes(Marks(full));
    ASSERT_EQ(s.size(), 3u);
    // The length is 1 here, so the dimension line lies at 0.2, a fifth of it. The extensions start
    // at a fixed 6 px, 0.24, and end 8 px beyond the dimension line, at 0.52.
    const double L = 25 * kPx;
    EXPECT_EQ(s[0].id, "DistanceSymbol");
    ExpectPoint(s[0].x1, s[0].y1, 0, 6 * kPx, "first extension start");
    ExpectPoint(s[0].x2, s[0].y2, 0, 0.2 * L + 8 * kPx, "first extension end");
    EXPECT_EQ(s[2].id, "MeasurementLine");
    ExpectPoint(s[2].x1, s[2].y1, 0, 0.2 * L, "dimension start");
    ExpectPoint(s[2].x2, s[2].y2, L, 0.2 * L, "dimension end");
    EXPECT_EQ(Count(Marks(full), "<polygon"), 2);
    // Side -1 mirrors; the offset moves only the second extension's start.
    const s_vector delta(SCReal(-0.5), SCReal(0));
    // The offset of -0.5 puts the start of the second extension at x = 0.5, while the dimension
    // line still begins at P. Side -1 turns the sign of each y.
    const std::vector<Stroke> m = Strokes(Marks(g.DrawDistanceSymbol(P, Q, -1, style, &delta, none)));
    ASSERT_EQ(m.size(), 3u);
    ExpectPoint(m[1].x1, m[1].y1, L - 0.5, -6 * kPx, "offset second extension");
    ExpectPoint(m[2].x1, m[2].y1, 0, -0.2 * L, "mirrored dimension");

    // A measurement line without a label: one line, two arrow heads pointing apart.
    const s_point E(SCReal(2), SCReal(0));
    const std::string plain = Marks(g.DrawMeasurementLine(P, E, style, none));
    EXPECT_EQ(Strokes(plain).size(), 1u);
    // A head is recognised by its first vertex, which must lie exactly on the end of the line. The
    // blank after the point keeps a value such as 0,05 from matching.
    EXPECT_EQ(Count(plain, "<polygon points='0,0 "), 1);
    EXPECT_EQ(Count(plain, "<polygon points='2,0 "), 1);
    style.visible = false;
    EXPECT_TRUE(g.DrawMeasurementLine(P, E, style, none).empty());
    EXPECT_TRUE(g.DrawDistanceSymbol(P, Q, 1, style, nullptr, none).empty());
}

TEST(SvgMarks, AngleSymbols) {
    EngineSVGGenerator g;
    CFStyle style;
    const s_point V(SCReal(0), SCReal(0));
    const s_vector a(SCReal(2), SCReal(0)), b(SCReal(0), SCReal(3));
    auto labelled = [](const wchar_t* text) {
        MathLabel l;
        l.text = CEString(text);
        return l;
    };
    // The sides are perpendicular and the label says so, in degrees or in radians. Both texts give
    // the square on the same generator, and the label itself is left out.
    for (const wchar_t* text : {L"90", L"pi/2"}) {
        const SvgFragment f = g.DrawAngleSymbol(V, a, b, style, true, labelled(text), false);
        const std::vector<Stroke> s = Strokes(Marks(f));
        ASSERT_EQ(s.size(), 2u);
        EXPECT_EQ(s[0].id, "PerpendicularSymbol");
        EXPECT_EQ(Count(Marks(f), "<path"), 0);
        EXPECT_TRUE(f.layers[static_cast<int>(SvgLayer::Labels)].empty());
    }
    // With the same sides, "90.0" gets an arc and a visible label, so the form of the text matters
    // and not just its value. Its id m0 also shows that the two labels before it used up no
    // number.
    const SvgFragment arc = g.DrawAngleSymbol(V, a, b, style, true, labelled(L"90.0"), false);
    EXPECT_GE(Count(Marks(arc), "<path"), 1);
    EXPECT_EQ(Count(Marks(arc), "<polygon"), 2);
    EXPECT_NE(U8(arc.layers[static_cast<int>(SvgLayer::Labels)]).find("<use xlink:href='#m0_label'/>"),
              std::string::npos);

    // 30 degrees, inside, no label: one arc of 60 px from a to b and two arrow heads, no rays.
    const double r0 = 60 * kPx;
    const s_vector b30(SCReal(std::cos(M_PI / 6)), SCReal(std::sin(M_PI / 6)));
    const std::string plain = Marks(g.DrawAngleSymbol(V, a, b30, style, true, MathLabel(), false));
    EXPECT_TRUE(Strokes(plain).empty());
    EXPECT_EQ(Count(plain, "<path"), 1);
    // The radius is 2.4. Formatting it with the generator's own Coordinate keeps the comparison
    // independent of how many digits are written.
    EXPECT_NE(plain.find("<path d='M " + U8(EngineSVGGenerator::Coordinate(SCReal(r0))) + " 0 A "), std::string::npos)
        << plain;
    EXPECT_EQ(Count(plain, "<polygon"), 2);
    // Outside: the rays, 68 px long, in the opposite angle.
    const std::vector<Stroke> rays = Strokes(Marks(g.DrawAngleSymbol(V, a, b30, style, false, MathLabel(), false)));
    ASSERT_EQ(rays.size(), 2u);
    EXPECT_EQ(rays[0].id, "AngleSymbol");
    // The ray is 2.72 long and ends at x = -2.72, opposite to the side a.
    ExpectPoint(rays[0].x2, rays[0].y2, -68 * kPx, 0, "reversed first ray");
    // 20 degrees: the arc reaches a quarter radian beyond each side.
    const s_vector b20(SCReal(std::cos(M_PI / 9)), SCReal(std::sin(M_PI / 9)));
    const std::string narrow = Marks(g.DrawAngleSymbol(V, a, b20, style, true, MathLabel(), true));
    EXPECT_EQ(Strokes(narrow).size(), 2u);
    // The first side lies at angle 0, so the lengthened arc starts at -0.25 radian, near (2.325,
    // -0.594).
    const std::string start = U8(EngineSVGGenerator::Coordinate(SCReal(r0 * std::cos(-0.25)))) + " " +
                              U8(EngineSVGGenerator::Coordinate(SCReal(r0 * std::sin(-0.25))));
    EXPECT_NE(narrow.find("<path d='M " + start + " A "), std::string::npos) << narrow;
    // Degenerate sides draw without failing.
    EXPECT_FALSE(g.DrawAngleSymbol(V, s_vector(), s_vector(), style, true, MathLabel(), false).empty());
    style.visible = false;
    EXPECT_TRUE(g.DrawAngleSymbol(V, a, b30, style, true, labelled(L"90"), false).empty());
}

TEST(SvgMarks, InsideTestReadsTheLeadingNumberLocaleFree) {
    EngineSVGGenerator degrees, radians;
    degrees.degreeMode = true;
    // The limit is 180 or pi, and 180 itself is inside. Just the number at the front counts, so
    // "2*pi/3" is judged by its 2. Text without such a number is inside, and so is the overflowing
    // "1e999", while "nan" is outside.
    const struct {
        const wchar_t* text;
        bool degree, inside;
    } cases[] = {
        {L"270", true, false},  {L"180", true, true},     {L" 90", true, true},   {L"3.2", false, false},
        {L"3.1", false, true},  {L"2*pi/3", false, true}, {L"alpha", true, true}, {L"nan", true, false},
        {L"1e999", true, true}, {L"+200", true, false},   {L"+-5", true, true},   {L"", false, true},
    };
    // A comma-decimal locale must not change how "3.2" reads.
    const char* old = std::setlocale(LC_ALL, nullptr);
    // setlocale returns a pointer to storage that a later call may overwrite, so the name has to
    // be copied before the switch.
    const std::string saved = old ? old : "C";
    // If this locale is not installed, the call fails and changes nothing, and the cases run under
    // the old one.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    for (const auto& c : cases) {
        // EXPECT lets the loop go on after a failure. An ASSERT would leave the function before
        // the locale is restored and affect the tests that follow.
        EXPECT_EQ(AngleSymbolIsInside(CEString(c.text), c.degree ? degrees : radians), c.inside)
            << U8(CEString(c.text));
    }
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(SvgMarks, DrawingsAreReadable) {
    std::vector<std::string> docs;
    {
        EngineSVGGenerator g;
        CFStyle style;
        Seg seg(0, 0, 4, 0), other(0, 2, 4, 3);
        const s_point V(SCReal(1), SCReal(1));
        SvgFragment f = g.DrawCongruenceTicks(*seg.s, 3, style);
        f += g.DrawParallelMarks(s_vector(SCReal(1), SCReal(0)), *other.s, 2, style);
        f += g.DrawPerpendicularSymbol(V, s_vector(SCReal(1), SCReal(0)), s_vector(SCReal(0), SCReal(1)), style);
        // The name holds all five characters that XML can require to be escaped, and it ends up
        // inside an id attribute.
        f += ExtendLineToPoint(g, s_point(SCReal(6), SCReal(0)), *seg.s, style, CEString(L"<&'\">"));
        MathLabel label;
        label.text = CEString(L"2");
        f += g.DrawDistanceSymbol(s_point(SCReal(0), SCReal(0)), s_point(SCReal(4), SCReal(0)), -1, style, nullptr,
                                  label);
        f += g.DrawMeasurementLine(s_point(SCReal(0), SCReal(4)), s_point(SCReal(3), SCReal(6)), style, label);
        label.text = CEString(L"<script>&");
        f += g.DrawAngleSymbol(V, s_vector(SCReal(1), SCReal(0)), s_vector(SCReal(1), SCReal(1)), style, true, label,
                               true);
        docs.push_back(Document(g, f));
    }
    {
        EngineSVGGenerator g;
        // An empty fragment has no valid bounds, yet the document made from it must still be
        // readable.
        docs.push_back(Document(g, SvgFragment()));
    }
    EXPECT_EQ(docs[0].find("<script"), std::string::npos);
    ExpectReadable(docs, "generator");
}

TEST(SvgMarks, SegmentNamesOrderByCodePoints) {
    // Digits compare as characters: in "A10" and "A2" the 1 sorts before the 2, so A10 comes
    // first. A prefix precedes the longer name, and capitals precede small letters.
    const struct {
        const wchar_t *first, *second, *name;
    } cases[] = {{L"B", L"A", L"AB"}, {L"A2", L"A10", L"A10A2"}, {L"P", L"PQ", L"PPQ"}, {L"b", L"B", L"Bb"}};
    for (const auto& c : cases)
        EXPECT_EQ(U8(CFCreateSegmentNamePermissive(CEString(c.first), CEString(c.second))), U8(CEString(c.name)));
    // An empty handle and a point both count as no line, so callers may ask without checking the
    // kind of object first.
    EXPECT_FALSE(LineExists(SCGObject()));
    Seg seg(0, 0, 1, 1);
    EXPECT_TRUE(LineExists(seg.hs));
    EXPECT_FALSE(LineExists(seg.ha));
}

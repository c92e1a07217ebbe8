// Math labels of the "svg" writer: one definition per label text, references
// per placement, parse failures reported once; and the constraints of a model
// drawn with their marks and dimensions.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "SvgReadback.h"
#include "base/Utility.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "model/CFConstraint.h"
#include "model/CFModel.h"
#include "output/EngineSVGGenerator.h"

namespace {

// A small model with the engine and interface it needs. The interface points to the engine and the
// model points to the interface, all inside the same object, so a Figure must stay where it was
// built and not be copied.
struct Figure {
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi{&engine};
    CFModel model{10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180};
    int line = 1;

    // The model parses value texts through the interface.
    Figure() { model.SetNameBasedInterface(&nbi); }
    // The pointer is cleared while the interface still exists, since the body of a destructor runs
    // before the members are destroyed.
    ~Figure() { model.SetNameBasedInterface(nullptr); }
    void Point(const wchar_t* name, double x, double y) {
        model.AddPointWithCoordinates(CEString(name), x, y);
        Done(L"point");
    }
    // Closes one command: whatever was added since the last call goes under the next line number,
    // starting at 1. A builder may add several objects and then call this once, so that they share
    // a line.
    void Done(const wchar_t* command) { model.UpdateNewConstructions(line++, CEString(command), CEString(L"")); }
    // The steps build on each other through the shared interface: the model is entered, a feasible
    // position is found, the output is prepared, and then the drawing is written. Changing the
    // order would draw from data not yet set.
    std::string Draw() {
        model.CreateNameBasedModel(nbi);
        model.EstablishInitialFeasibility(nbi, true, true, nullptr);
        model.PrepareForOutput(nbi);
        return U8(model.CreateSVG(nbi));
    }
};

// Builds a label with a fixed command text. The line number matters where a parse failure is
// expected, since it is stored with the failure.
MathLabel Label(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& g, const wchar_t* text, bool angle,
                int line = 1) {
    return BuildMathLabel(nbi, g, CEString(text), angle, line, CEString(L"command"));
}

} // namespace

TEST(SvgMathLabel, OneDefinitionPerKeyAndOneUsePerPlacement) {
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi(&engine);
    EngineSVGGenerator g;
    CFStyle style;
    const MathLabel two = Label(nbi, g, L"2", false);
    EXPECT_TRUE(two.parsed);
    SvgFragment f =
        g.DrawDistanceSymbol(s_point(SCReal(0), SCReal(0)), s_point(SCReal(4), SCReal(0)), 1, style, nullptr, two);
    const MathLabel again = Label(nbi, g, L"2", false);
    // A false value therefore does not by itself mean a bad text; failures are listed in
    // labelParseFailures, which stays empty here.
    EXPECT_FALSE(again.parsed); // a key met before is not parsed again
    f += g.DrawDistanceSymbol(s_point(SCReal(0), SCReal(2)), s_point(SCReal(4), SCReal(2)), 1, style, nullptr, again);
    const std::string defs = U8(g.labelDefs), labels = U8(f.layers[static_cast<int>(SvgLayer::Labels)]);
    EXPECT_EQ(Count(defs, "<g id='m0_label'>"), 1);
    EXPECT_EQ(Count(labels, "<use xlink:href='#m0_label'/>"), 2);
    const MathLabel pi3 = Label(nbi, g, L"pi/3", false);
    // A new text takes the next number, m1, while measuring the repeated "2" finds m0 again.
    EXPECT_EQ(U8(g.MeasureMath(pi3).labelId), "m1_label");
    EXPECT_EQ(U8(g.MeasureMath(again).labelId), "m0_label");
    EXPECT_TRUE(g.labelParseFailures.empty());
    // An empty text measures as nothing and leaves the cache alone.
    EXPECT_TRUE(g.MeasureMath(MathLabel()).labelId.empty());
    // The two entries are "2" and "pi/3"; neither the repeated text nor the empty one adds a
    // third.
    EXPECT_EQ(g.mathCache.size(), 2u);
}

TEST(SvgMathLabel, DegreeSignKeepsAnglesApart) {
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi(&engine);
    for (bool degrees : {true, false}) {
        // Each mode gets a new generator, so the cache and the definitions counted below start
        // empty.
        EngineSVGGenerator g;
        g.degreeMode = degrees;
        const MathLabel angle = Label(nbi, g, L"30", true);
        const MathLabel distance = Label(nbi, g, L"30", false);
        EXPECT_EQ(U8(angle.suffix), degrees ? "\u00B0" : "");
        EXPECT_EQ(angle.displayStyle.degrees, degrees);
        const MathSvgResult a = g.MeasureMath(angle), d = g.MeasureMath(distance);
        EXPECT_EQ(g.mathCache.count(CEString(L"30\n")), 1u);
        EXPECT_EQ(g.mathCache.count(CEString(L"30\n\u00B0")), degrees ? 1u : 0u);
        EXPECT_EQ(a.labelId == d.labelId, !degrees);
        // The pattern ends in a plain closing bracket, so it matches the opening tag of a
        // definition but not a reference, which ends in a slash and a bracket.
        EXPECT_EQ(Count(U8(g.labelDefs), "_label'>"), degrees ? 2 : 1);
        if (degrees) {
            EXPECT_GT(a.boxWidth, d.boxWidth); // the sign is typeset after the formula
        }
    }
}

TEST(SvgMathLabel, UnparsableTextIsReportedOnceAndDrawnAsGlyphs) {
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi(&engine);
    EngineSVGGenerator g;
    const struct {
        const wchar_t* text;
        int line;
        bool parsed;
    } cases[] = {{L"3+", 4, false}, {L"3+", 9, false}, {L"<script>&", 5, false}, {L"2*pi", 6, true}};
    for (const auto& c : cases) {
        const MathLabel l = Label(nbi, g, c.text, false, c.line);
        EXPECT_EQ(l.parsed, c.parsed) << U8(CEString(c.text));
        // Even a text that cannot be parsed must get a definition, because the drawing still
        // refers to it.
        EXPECT_FALSE(g.MeasureMath(l).labelId.empty());
    }
    ASSERT_EQ(g.labelParseFailures.size(), 2u);
    EXPECT_EQ(U8(g.labelParseFailures[0].labelText), "3+");
    EXPECT_EQ(g.labelParseFailures[0].line, 4);
    EXPECT_EQ(U8(g.labelParseFailures[1].labelText), "<script>&");
    // The literal text becomes glyph outlines: no markup or bare ampersand from the input.
    const std::string defs = U8(g.labelDefs);
    EXPECT_EQ(defs.find("<script"), std::string::npos);
    // An ampersand passes if it begins a lower-case named reference or a decimal one. Anything
    // else, such as a bare one, is a match and fails.
    EXPECT_FALSE(std::regex_search(defs, std::regex("&(?![a-z]+;|#[0-9]+;)")));
    // Numbers go to distinct texts, so "3+" holds m0 for both of its lines and the script text is
    // m1.
    EXPECT_EQ(Count(defs, "<g id='m1_label'>"), 1);
}

TEST(SvgMathLabel, PlacementCentresTheBoxOnThePoint) {
    EngineSVGGenerator g;
    CFStyle style; // text size 10: 15 px per em
    // The result is filled in by hand, without a definition behind it, because placing a label
    // just writes a reference to the id.
    MathSvgResult r;
    r.labelId = CEString(L"m0_label");
    r.boxLeft = 10;
    r.boxTop = -700;
    r.boxWidth = 2000;
    r.boxHeight = 1000;
    // The box centre is 10 + 1000 = 1010 across and -700 + 500 = -200 down, so the inner shift is
    // (-1010, 200). The scale 0.015 turns 1000 units into 15 px, and the world origin falls on
    // pixel (250, 250).
    const SvgFragment f = g.Math(0, 0, r, style);
    EXPECT_EQ(U8(f.layers[static_cast<int>(SvgLayer::Labels)]),
              "<g transform='translate(250,250) scale(0.015) translate(-1010,200)' fill='black' opacity='1'>\n"
              "<use xlink:href='#m0_label'/>\n</g>\n");
    // These bounds are in pixels: 2000 * 0.015 = 30 wide and 1000 * 0.015 = 15 high.
    EXPECT_NEAR(f.bounds.maxX - f.bounds.minX, 30, 1e-9);
    EXPECT_NEAR(f.bounds.maxY - f.bounds.minY, 15, 1e-9);
    const s_region box = g.GetLabelRegion(s_point(SCReal(1), SCReal(1)), r, style, false);
    // The region is in world units and wider than the box by 3 px on each side, 30 + 6 = 36. It
    // stays centred on the point, so top and bottom add up to twice its y of 1.
    EXPECT_NEAR((box.xmax - box.xmin).Value().Value(), 36 * g.pixelSize, 1e-12);
    EXPECT_NEAR((box.ymax + box.ymin).Value().Value(), 2, 1e-12);
    // A result without an id has nothing to refer to and draws nothing.
    EXPECT_TRUE(g.Math(0, 0, MathSvgResult(), style).empty());
}

TEST(SvgMathLabel, ParallelPairsGetTheirClassNumberOfChevrons) {
    Figure f;
    for (const wchar_t* name : {L"p", L"q", L"r", L"s"}) {
        f.model.AddLine(CEString(name));
        f.Done(L"line");
    }
    f.model.AddParallelConstraint(CEString(L"p"), CEString(L"q"));
    f.Done(L"parallel p q");
    f.model.AddParallelConstraint(CEString(L"r"), CEString(L"s"));
    f.Done(L"parallel r s");
    const std::string svg = f.Draw();
    // The first pair gets one chevron per line and the second pair two, so there are 2 + 4 = 6
    // chevrons of two strokes each.
    EXPECT_EQ(Count(svg, "id='ParallelMark'"), 12) << svg;
}

TEST(SvgMathLabel, ConstraintLabelParseFailureBecomesOneError) {
    Figure f;
    f.Point(L"A", 0, 0);
    f.Point(L"B", 4, 0);
    f.Point(L"C", 0, 3);
    // Drawing once gives the points their positions in the interface, which the constraints below
    // draw from. Errors from this run are counted first, so the later check sees just the new one.
    f.Draw();
    const std::size_t before = f.model.GetErrors().size();
    // The model's adders refuse such a value; the writer must still cope with one.
    CFConstrainDistance ab(CEString(L"A"), CEString(L"B"), CEString(L"3+"));
    CFConstrainDistance ac(CEString(L"A"), CEString(L"C"), CEString(L"3+"));
    // These constraints are not part of the model, so Done does not reach them, and the line and
    // command are set by hand for the error to carry.
    ab.Stamp(4, CEString(L"distance A B 3+"));
    ac.Stamp(5, CEString(L"distance A C 3+"));
    EngineSVGGenerator g;
    SvgFragment drawn = ab.SVG(f.nbi, g, f.model);
    drawn += ac.SVG(f.nbi, g, f.model);
    // Each dimension has two extension strokes with this id; the dimension line goes by another
    // one.
    EXPECT_EQ(Count(U8(drawn.layers[static_cast<int>(SvgLayer::Marks)]), "id='DistanceSymbol'"), 4);
    EXPECT_EQ(Count(U8(drawn.layers[static_cast<int>(SvgLayer::Labels)]), "<use xlink:href='#m0_label'/>"), 2);
    f.model.CollectLabelParseErrors(g);
    ASSERT_EQ(f.model.GetErrors().size(), before + 1);
    const auto& e = f.model.GetErrors().back();
    EXPECT_EQ(e->line, 4);
    EXPECT_EQ(U8(e->command), "distance A B 3+");
    EXPECT_NE(U8(e->toJSON()).find("3+"), std::string::npos);
}

TEST(SvgMathLabel, ConstraintsOfAModelDrawTheirMarks) {
    const struct {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything and have
        // to work through the Figure they are given.
        void (*build)(Figure&);
        // Text fragments with the exact number of times each must occur; 0 demands that it is
        // absent. The closing quote matters, since it keeps 'inc' from also counting 'incAB'.
        std::vector<std::pair<std::string, int>> counts;
    } cases[] = {
        {"congruent segments",
         [](Figure& f) {
             f.Point(L"A", 0, 0);
             f.Point(L"B", 3, 0);
             f.Point(L"C", 0, 2);
             f.Point(L"D", 1, 4);
             // One tick on each of the two segments makes 2.
             f.model.AddCongruentConstraint(f.model.AddSegment(CEString(L"A"), CEString(L"B")),
                                            f.model.AddSegment(CEString(L"C"), CEString(L"D")));
             f.Done(L"congruent");
         },
         {{"id='CongruenceTick'", 2}}},
        {"parallel segments",
         [](Figure& f) {
             f.Point(L"A", 0, 0);
             f.Point(L"B", 3, 0);
             f.Point(L"C", 0, 2);
             f.Point(L"D", 2, 3);
             // One chevron on each segment, at two strokes apiece, makes 4.
             f.model.AddParallelConstraint(f.model.AddSegment(CEString(L"A"), CEString(L"B")),
                                           f.model.AddSegment(CEString(L"C"), CEString(L"D")));
             f.Done(L"parallel");
         },
         {{"id='ParallelMark'", 4}}},
        {"right angle by value",
         [](Figure& f) {
             f.Point(L"A", 3, 0);
             f.Point(L"V", 0, 0);
             f.Point(L"B", 0, 3);
             // The value matches a right angle, so the square replaces the arc. The last fragment
             // would match a definition as well as a reference, so the label must be missing from
             // both.
             f.model.AddAngleConstraint(CEString(L"A"), CEString(L"V"), CEString(L"B"), CEString(L"pi/2"),
                                        CEString(L""), CEString(L""));
             f.Done(L"angle A V B pi/2");
         },
         {{"id='PerpendicularSymbol'", 2}, {"id='AngleSymbol'", 0}, {"_label'", 0}}},
        {"reflex angle",
         [](Figure& f) {
             f.Point(L"A", 3, 0);
             f.Point(L"V", 0, 0);
             f.Point(L"B", 0, -3);
             // The value is 3pi/2 in radians, and B already lies 270 degrees round from A. The
             // leading 4.71 is above pi, so the symbol is drawn outside, with its two rays.
             f.model.AddAngleConstraint(CEString(L"A"), CEString(L"V"), CEString(L"B"), CEString(L"4.71238898038469"),
                                        CEString(L""), CEString(L""));
             f.Done(L"angle A V B 3pi/2");
         },
         {{"id='AngleSymbol'", 2}, {"<use xlink:href='#m0_label'/>", 1}}},
        {"radius",
         [](Figure& f) {
             f.Point(L"M", 0, 0);
             f.Point(L"P", 2, 0);
             f.model.AddCircle(CEString(L"c"), CEString(L"M"), CEString(L"P"));
             f.Done(L"circle");
             // The label makes the difference: a measurement line without one is a single stroke,
             // with one it is two.
             f.model.AddRadiusConstraint(CEString(L"c"), CEString(L"2"), CEString(L""));
             f.Done(L"radius c 2");
         },
         {{"id='MeasurementLine'", 2}, {"<use xlink:href='#m0_label'/>", 1}}},
        {"perpendicular line and short segment",
         [](Figure& f) {
             f.model.AddLineWithCoefficients(CEString(L"l"), 0, 1, 0);
             f.Done(L"line");
             f.Point(L"C", 1, 1);
             f.Point(L"D", 1, 3);
             // The segment goes from (1, 1) to (1, 3) and does not reach the line y = 0, so one
             // extension leads to the crossing.
             f.model.AddPerpendicularConstraint(CEString(L"l"), f.model.AddSegment(CEString(L"C"), CEString(L"D")));
             f.Done(L"perpendicular");
         },
         {{"id='PerpendicularSymbol'", 2}, {"id='inc'", 1}}},
        {"angle between lines",
         [](Figure& f) {
             f.model.AddLineWithCoefficients(CEString(L"l"), 0, 1, 0);
             f.Done(L"line");
             f.model.AddLineWithCoefficients(CEString(L"m"), 1, -1, 1);
             f.Done(L"line");
             f.model.AddAngleBetweenLinesConstraint(CEString(L"l"), CEString(L"m"), CEString(L"pi/4"), CEString(L""),
                                                    CEString(L""));
             f.Done(L"angle l m pi/4");
         },
         {{"id='AngleSymbol'", 2}, {"<use xlink:href='#m0_label'/>", 1}}},
        // The constructions that imply a relation draw its marks with their objects.
        {"altitude with its foot beyond the base",
         [](Figure& f) {
             f.Point(L"A", 0, 0);
             f.Point(L"B", 2, 0);
             f.Point(L"C", 4, 3);
             // The foot falls on (4, 0), past B at x = 2, so the base has to be extended to reach
             // it.
             f.model.AddAltitude(CEString(L"H"), CEString(L"C"), CEString(L"A"), CEString(L"B"));
             f.Done(L"altitude H C A B");
         },
         {{"<line id='CH'", 1},
          {"<circle id='H'", 1},
          {"id='incAB'", 1},
          {"id='inc'", 1},
          {"id='PerpendicularSymbol'", 2}}},
        {"perpendicular bisector of a segment",
         [](Figure& f) {
             f.Point(L"A", 0, 0);
             f.Point(L"B", 4, 0);
             f.model.AddSegment(CEString(L"A"), CEString(L"B"));
             f.Done(L"segment A B");
             // The bisector crosses AB in its middle, inside the segment, so the square needs no
             // extension.
             f.model.AddPerpendicularBisector(CEString(L"p"), CEString(L"AB"));
             f.Done(L"perpendicularbisector p A B");
         },
         {{"<line id='p'", 1}, {"id='PerpendicularSymbol'", 2}, {"id='inc'", 0}}},
        {"point on a segment",
         [](Figure& f) {
             f.Point(L"A", 0, 0);
             f.Point(L"B", 4, 0);
             f.model.AddSegment(CEString(L"A"), CEString(L"B"));
             f.Done(L"segment A B");
             // The point is held between A and B, so nothing may be extended to it.
             f.model.AddPointOnSegment(CEString(L"P"), CEString(L"AB"));
             f.Done(L"pointonsegment P AB");
         },
         {{"<circle id='P'", 1}, {"id='incAB'", 0}}},
        {"intersection beyond a segment",
         [](Figure& f) {
             f.Point(L"A", 0, 0);
             f.Point(L"B", 2, 0);
             f.model.AddSegment(CEString(L"A"), CEString(L"B"));
             f.Done(L"segment A B");
             // A fixed crossing segment: a free line could be placed through AB itself.
             f.Point(L"C", 4, -1);
             f.Point(L"D", 4, 1);
             f.model.AddSegment(CEString(L"C"), CEString(L"D"));
             f.Done(L"segment C D");
             // X falls on (4, 0), which is 2 beyond B but inside CD, so AB alone is extended.
             f.model.AddIntersection(CEString(L"X"), CEString(L"AB"), CEString(L"CD"));
             f.Done(L"intersection X AB CD");
         },
         {{"<circle id='X'", 1}, {"id='incAB'", 1}, {"id='incCD'", 0}}},
    };
    std::vector<std::string> docs;
    for (const auto& c : cases) {
        // A new Figure for each case restarts the line numbers and keeps the errors and label ids
        // of one case out of the next.
        Figure f;
        c.build(f);
        const std::string svg = f.Draw();
        std::string errors;
        for (const auto& e : f.model.GetErrors()) errors += U8(e->toJSON()) + "\n";
        for (const auto& [part, n] : c.counts)
            EXPECT_EQ(Count(svg, part), n) << c.what << ": " << part << "\n" << errors;
        docs.push_back(svg);
    }
    // This has to come before the python step, which reads the documents back from files by name.
    // The tag given here is part of those names.
    ExpectReadable(docs, "constraints");
    // Ticks across their segments and chevron tips on their lines, read back by python3.
    const std::string python = Which("python3");
    // Skipping ends the test here, after the counts and the readability check have already run.
    if (python.empty()) GTEST_SKIP() << "python3 not installed";
    std::string paths;
    // One path per line, numbered in the order of the cases above.
    for (std::size_t i = 0; i < docs.size(); ++i)
        paths += std::string(LUMBRA_TEST_TMPDIR) + "/marks_constraints_" + std::to_string(i) + ".svg\n";
    const ProcessResult p = RunProcess(python, {std::string(LUMBRA_SOURCE_DIR) + "/tests/output/svg_marks.py"}, paths);
    EXPECT_EQ(p.exitStatus, 0) << p.out << p.err;
}

TEST(SvgMathLabel, DistanceDimensionGoesAwayFromNeighbouringSegments) {
    // The two segments meet above AB for 3 and below it for -3, so the free side changes and the
    // dimension must change with it.
    for (double apex : {3.0, -3.0}) {
        Figure f;
        f.Point(L"A", 0, 0);
        f.Point(L"B", 4, 0);
        f.Point(L"C", 2, apex);
        f.model.AddSegment(CEString(L"A"), CEString(L"C"));
        f.Done(L"segment");
        f.model.AddSegment(CEString(L"B"), CEString(L"C"));
        f.Done(L"segment");
        f.model.AddDistanceConstraint(CEString(L"A"), CEString(L"B"), CEString(L"4"), CEString(L""));
        f.Done(L"distance A B 4");
        const std::string svg = f.Draw();
        // Captures y1 of the first measurement stroke. That is enough because the dimension runs
        // parallel to the horizontal AB.
        const std::regex dimension("<line id='MeasurementLine' x1='[^']*' y1='([^']*)'");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(svg, m, dimension)) << svg;
        // A fifth of the length, 0.8, on the side away from C.
        EXPECT_NEAR(std::stod(m[1]), apex > 0 ? -0.8 : 0.8, 1e-9);
    }
}

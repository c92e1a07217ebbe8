// The relations a page judges its figure by are the audit table's rows: the page measures only
// rows the audit measures, and every line of such a row (a distance, an angle, an angle between
// segments, a direction, a slope, a radius, an incidence of a point on a line or a circle, a tangency of a line or a
// circle to a circle, of a line to a conic, a circle touching a triangle's sides, the other meeting of two circles or
// of a line and a circle, a point's coordinates, and each
// location: sides, turns, insides, angle kinds, polygons, circles apart, nested or crossing) becomes one check of the
// page, written beside its row's relation.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "../ProgramCopies.h"
#include "../frontend/ProcessRunner.h"
#include "model/FigureAudit.h"
#include "model/PageRelations.h"

namespace {

size_t Count(std::string const& text, std::string const& piece) {
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++n;
    return n;
}

TEST(PageRelations, ThePageMeasuresOnlyRowsTheAuditMeasures) {
    std::string measured;
    for (AuditRow const& row : AuditTable()) {
        if (!PageMeasures(row.kind)) continue;
        measured += std::string(measured.empty() ? "" : " ") + row.name;
        EXPECT_EQ(row.reach, AuditReach::measured) << row.name;
    }
    EXPECT_EQ(measured,
              "point_on_segment tritangent_circle intersection other_intersection incident tangent distance angle "
              "angle_of_lines "
              "radius direction "
              "slope coordinates same_side clockwise "
              "inside_curve angle_kind inside_triangle between convex simple_polygon circle_outside circle_inside "
              "circle_overlaps");
}

#ifdef LUMBRA_BIN
TEST(PageRelations, EachLineOfAMeasuredRowIsOneCheckBesideItsRelation) {
    struct Case {
        const char* program;
        AuditKind kind;
        const char* call;
        size_t count;
    };
    const Case cases[] = {
        {"value b 0.7 0 1.6\ncoordinates A 0 0\ncoordinates B 4 0\npoint C\nangle C A B b\nangle A B C b\n"
         "triangle A B C\n",
         AuditKind::angle, "qzAuditAngle(", 2},
        {"value d 1 -2 2\npoint A\npoint B\ndistance A B d\ndirection AB 0.3\n", AuditKind::distance,
         "qzAuditDistance(", 1},
        // A distance from a circle, from a line and between two circles, measured on their shapes.
        {"value d 1 0.1 2\ncoordinates O 0 0\ncircle k O\nradius k d\npoint R\ndistance k R 0.5\nline l\n"
         "point P\ndistance P l 0.3\ncircle m Q\nradius m 0.5\ndistance k m 0.2\n",
         AuditKind::distance, "qzAuditShapeDistance(", 3},
        {"value d 1 -2 2\npoint A\npoint B\ndistance A B d\ndirection AB 0.3\n", AuditKind::direction,
         "qzAuditDirection(", 1},
        // An angle between segments, of the slider's value and of a plain one; between lines, whose runs
        // the page does not hold, none.
        {"value a 1 0.2 2.8\ncoordinates A 0 0\npoint B\npoint C\ndistance A B 1\ndistance A C 1\n"
         "direction AB 0\nsegment A C\nangle AB AC a\npoint D\nsegment A D\nangle AB AD 0.7 quadrant=1\n"
         "line l\nincident A l\nline m\nincident C m\nangle l m 0.5\n",
         AuditKind::angle_of_lines, "qzAuditAngleOfSides(", 2},
        // A slope of a segment and of a line, each of a plain value and of the slider's.
        {"value a 1 -2 2\ncoordinates A 0 0\npoint B\ndistance A B 1\nslope AB a\nline l\nincident A l\n"
         "slope l 0.5\n",
         AuditKind::slope, "qzAuditSlope(", 2},
        {"value r 1 -2 2\ncoordinates O 0 0\ncircle k O\nradius k r\npoint P\nincident P k\n", AuditKind::radius,
         "qzAuditRadius(", 1},
        {"value r 1 -2 2\ncoordinates O 0 0\ncircle k O\nradius k r\npoint P\nincident P k\nline l\n"
         "incident P l\n",
         AuditKind::incident, "qzAuditIncident(", 2},
        {"coordinates O 0 0\ncircle c O\nradius c 1\npoint M\ndirection OM 0.3\ncircle e M\nradius e 0.5\n"
         "tangent c e\nline l\ntangent l c\n",
         AuditKind::tangent, "qzAuditTangent(", 2},
        {"coordinates F 2 0\ncoordinates G -2 0\ncoordinates V 3 0\nellipse e F G V\ncoordinates P 0 4\nline t\n"
         "incident P t\ntangent t e\n",
         AuditKind::tangent, "qzAuditTangent(", 1},
        {"segment A B\npointonsegment P AB\ndistance A P d\n", AuditKind::point_on_segment, "qzAuditOnSegment(", 1},
        // Each location line.
        {"triangle A B C\npoint P\npoint Q\nsameside P C AB\noppositeside Q C AB\n", AuditKind::same_side,
         "qzAuditSameSide(", 2},
        {"triangle A B C\nclockwise A B C\n", AuditKind::clockwise, "qzAuditClockwise(", 1},
        {"coordinates O 0 0\ncircle c O\nradius c 2\npoint I\ninside I c\npoint X\noutside X c\n",
         AuditKind::inside_curve, "qzAuditInsideCircle(", 2},
        {"coordinates F 2 0\ncoordinates G -2 0\ncoordinates V 3 0\nellipse e F G V\npoint Y\ninside Y e\n"
         "parabola p F G\npoint Z\noutside Z p\n",
         AuditKind::inside_curve, "qzAuditInsideConic(", 2},
        {"triangle A B C\nacute B A C\n", AuditKind::angle_kind, "qzAuditAngleKind(", 1},
        {"triangle A B C\npoint R\ninsidetriangle R A B C\n", AuditKind::inside_triangle, "qzAuditInsideTriangle(", 1},
        {"point A\npoint B\npoint M\nbetween M A B\n", AuditKind::between, "qzAuditBetween(", 1},
        {"polygon D E F G\nconvex D E F G\npolygon H J K L\nconcave H J K L\n", AuditKind::convex, "qzAuditConvex(", 2},
        {"polygon D E F G\n", AuditKind::simple_polygon, "qzAuditSimplePolygon(", 1},
        {"circle c O\ncircle d P\ncircleinside d c\n", AuditKind::circle_inside, "qzAuditCircleInside(", 1},
        {"circle c O\ncircle d P\ncircleoutside d c\n", AuditKind::circle_outside, "qzAuditCircleOutside(", 1},
        {"circle c O\ncircle d P\ncircleoverlaps d c\n", AuditKind::circle_overlaps, "qzAuditCirclesCross(", 1},
        {"incircle c I T A B C\nexcircle d J U A B C\n", AuditKind::tritangent_circle, "qzAuditTritangent(", 2},
        {"point A\npoint B\npoint P\ncircle k A P\ncircle m B P\nintersection E k m other=P\nline l\nincident P l\n"
         "intersection F l k other=P\n",
         AuditKind::other_intersection, "qzAuditDistance(", 2},
        // Coordinates of numbers and of the slider's value, one of a point a rotation of free angle places.
        {"value u 0 -2 2\ncoordinates O 0 0\nrotationtransform r O th\ncoordinates P 1 0\ntransformimage Q r P\n"
         "coordinates Q u 1\n",
         AuditKind::coordinates, "qzAuditDistance(", 3},
    };
    for (Case const& c : cases) {
        ProcessResult const r = RunProcess(LUMBRA_BIN, {"app", "seed=1"}, c.program);
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        std::string const page = lumbra_copies::Member(r.out, "app");
        AuditRow const* row = AuditRowOf(c.kind);
        ASSERT_NE(row, nullptr);
        std::string const comment = std::string("// ") + row->name + ": " + row->relation;
        EXPECT_EQ(Count(page, comment), c.count) << c.program;
        EXPECT_EQ(Count(page, c.call) - 1, c.count) << c.program; // and the library's definition
    }
}

// A meeting is one check of its line, on both the lines or curves it lies on as the page
// measures them (a graph's by the meeting's gap, not by a shape), and one the page finds as a
// number it searches again after a move, as it does a point given by two incidences.
TEST(PageRelations, AMeetingIsMeasuredOnBothItsLinesInOneCheck) {
    struct Case {
        const char* program;
        size_t incidences;
        bool searched;
    };
    const Case cases[] = {
        {"segment A B\nsegment C D\nintersection P AB CD\n", 2, false},
        {"value s 0 -2 2\nfunction f x^3-3*x -2.2 2.2\ncoordinates M 0 s\ncoordinates N 1 s\nline l\nincident M l\n"
         "incident N l\nintersection K f l\n",
         1, true},
        {"coordinates P -2 0\ncoordinates Q 2 0\ncoordinates R 0 1.5\nellipse e P Q R\ncoordinates A 1 0.5\ncircle k "
         "A\n"
         "radius k 1\nintersection K e k\n",
         2, true},
    };
    AuditRow const* row = AuditRowOf(AuditKind::intersection);
    ASSERT_NE(row, nullptr);
    std::string const comment = std::string("// ") + row->name + ": " + row->relation;
    for (Case const& c : cases) {
        ProcessResult const r = RunProcess(LUMBRA_BIN, {"app", "seed=1"}, c.program);
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        std::string const page = lumbra_copies::Member(r.out, "app");
        size_t const at = page.find(comment);
        ASSERT_NE(at, std::string::npos) << c.program;
        EXPECT_EQ(page.find(comment, at + 1), std::string::npos) << c.program;
        size_t const from = at + comment.size();
        // The check runs to the next relation's comment or to the list's end.
        std::string const check = page.substr(from, std::min(page.find("//", from), page.find("];", from)) - from);
        EXPECT_EQ(Count(check, "qzAuditIncident([0, JGOB0X, JGOB0Y], "), c.incidences) << check;
        EXPECT_EQ(page.find("function qzMeetingSearches(") != std::string::npos, c.searched) << c.program;
    }
}

// A value that measures the figure is computed from the page's own figure: the objects it
// measures get no slider by their names, which move nothing there, but a name the program also
// reads as a number keeps its slider, as a value does.
TEST(PageRelations, AValueThatMeasuresTheFigureGivesTheObjectsItMeasuresNoSlider) {
    std::string const base = "coordinates A 1 0\npoint B\nsegment A B\ndistance A B 2\npoint G\npoint H\nsegment G H\n";
    struct Case {
        std::string program;
        const char* sliders;
    };
    const Case cases[] = {
        {base + "direction GH direction(AB)\n", ""},
        {base + "distance G H distance(A,B)/2+length(AB)\n", ""},
        {base + "line l\nincident A l\nincident B l\ndistance G H distance(G,l)\n", ""},
        {base + "circle k A\nradius k 1\ncircle c G\nradius c radius(k)/2\n", ""},
        {base + "point C\ncoordinates C 0 2\ndistance G H area(A,B,C)+angle(A,B,C)\n", ""},
        {base + "point C\ndistance G C AB\ndirection GH direction(AB)\n", "UIAB"},
        {base + "value s 1 0 2\ndistance G H s*distance(A,B)\n", "UIs"},
    };
    // In the run's JSON text, where the page's quotes are escaped.
    std::regex const slider(R"re(id=\\"(UI[^\\]*)\\" type=\\"range\\")re");
    for (Case const& c : cases) {
        for (const char* mode : {"", "nooptimize"}) {
            SCOPED_TRACE(c.program + mode);
            std::vector<std::string> args = {"app", "seed=1"};
            if (*mode) args.push_back(mode);
            ProcessResult const r = RunProcess(LUMBRA_BIN, args, c.program);
            ASSERT_EQ(r.exitStatus, 0) << r.err;
            EXPECT_NE(r.out.find("\"errors\": []"), std::string::npos) << r.out.substr(0, 400);
            std::string const page = lumbra_copies::Member(r.out, "app");
            std::string ids;
            for (auto it = std::sregex_iterator(page.begin(), page.end(), slider); it != std::sregex_iterator(); ++it)
                ids += (ids.empty() ? "" : " ") + (*it)[1].str();
            EXPECT_EQ(ids, c.sliders);
        }
    }
}

// A radius that measures another circle or two points is the page's number for it: each circle's
// radius the page computes is the radius the program asks.
TEST(PageRelations, ARadiusThatMeasuresTheFigureIsThePagesNumber) {
    struct Case {
        std::string program;
        std::vector<double> radii;
    };
    double const given = 0.75;
    const Case cases[] = {
        {"coordinates A 1 0\npoint G\ncircle k A\nradius k 3\ncircle c G\nradius c radius(k)/2\n", {3, 1.5}},
        {"coordinates A 1 0\ncoordinates B 4 4\npoint G\ncircle c G\nradius c distance(A,B)\ncircle k B\nradius k " +
             std::to_string(given) + "\ncircle e A\nradius e 2*radius(k)\n",
         {std::hypot(3.0, 4.0), given, 2 * given}},
    };
    // The page's assignments of its circles' radii, in the run's JSON text.
    std::regex const radius(R"re(JGOB\d+R=([^;]*);)re");
    for (Case const& c : cases) {
        for (const char* mode : {"", "nooptimize"}) {
            SCOPED_TRACE(c.program + mode);
            std::vector<std::string> args = {"app", "seed=1"};
            if (*mode) args.push_back(mode);
            ProcessResult const r = RunProcess(LUMBRA_BIN, args, c.program);
            ASSERT_EQ(r.exitStatus, 0) << r.err;
            std::string const page = lumbra_copies::Member(r.out, "app");
            std::vector<double> got;
            for (auto it = std::sregex_iterator(page.begin(), page.end(), radius); it != std::sregex_iterator(); ++it) {
                double const value = std::stod((*it)[1].str());
                if (std::find(got.begin(), got.end(), value) == got.end()) got.push_back(value);
            }
            std::vector<double> want = c.radii;
            std::sort(got.begin(), got.end());
            std::sort(want.begin(), want.end());
            ASSERT_EQ(got.size(), want.size());
            for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-12);
        }
    }
}
#endif

} // namespace

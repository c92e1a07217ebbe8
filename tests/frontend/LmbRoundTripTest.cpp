// Listings written by "lumbra_export_test" read back into the same figure:
// conics, masses, springs and motors among the records; the examples and
// whole programs run again from their own listing.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "ProcessRunner.h"
#include "frontend/CommandParser.h"

namespace {

struct Listing {
    std::string lmb, xml;
    std::vector<std::string> errors;   // the diagnostics' messages
    std::vector<std::string> measures; // each measurement's expression and closed form
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The run a user saves a figure with: the listing beside the drawing, at a fixed seed, with
// the further options given (nooptimize).
Listing Export(const std::string& program, int seed = 7, const std::vector<std::string>& options = {}) {
    std::vector<std::string> args = {"lumbra_export_test", "xml", "equationformats=string",
                                     "seed=" + std::to_string(seed)};
    args.insert(args.end(), options.begin(), options.end());
    const ProcessResult r = RunProcess(LUMBRA_BIN, args, program, false, 600);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    int read = 0;
    const std::vector<std::string> members = JqFields(
        r.out,
        {".lmb", ".xml", ".errors[] | .message + \"\\n\"", ".equations[]? | .expression + \" = \" + .string + \"\\n\""},
        &read);
    EXPECT_EQ(read, 0) << r.out.substr(0, 400);
    return {members[0], members[1], Lines(members[2]), Lines(members[3])};
}

using Coordinates = std::vector<double>;

// The points (x, y, 1 when visible) and the lines ("line " and the name: a, b, c) of the
// drawing, a line scaled to a unit normal pointing to positive x (or positive y when upright).
std::map<std::string, Coordinates> Objects(const std::string& xml) {
    std::map<std::string, Coordinates> objects;
    const std::regex point(
        "<point id='([^']*)' name='[^']*' x='([^']*)' y='([^']*)'>\\n<point_properties[^\\n]*"
        "\\n<visible_properties visible='([01])'");
    for (std::sregex_iterator it(xml.begin(), xml.end(), point), end; it != end; ++it)
        objects[(*it)[1]] = {std::stod((*it)[2]), std::stod((*it)[3]), (*it)[4] == "1" ? 1.0 : 0.0};
    const std::regex line("<line_infinite id='([^']*)' a='([^']*)' b='([^']*)' c='([^']*)'>");
    for (std::sregex_iterator it(xml.begin(), xml.end(), line), end; it != end; ++it) {
        double a = std::stod((*it)[2]), b = std::stod((*it)[3]), c = std::stod((*it)[4]);
        const double norm = std::hypot(a, b);
        if (norm == 0) continue;
        const double sign = (a < -1e-12 || (std::fabs(a) <= 1e-12 && b < 0)) ? -1 : 1;
        objects["line " + std::string((*it)[1])] = {sign * a / norm, sign * b / norm, sign * c / norm};
    }
    return objects;
}

// The figure's size: the largest coordinate of a visible point, at least 1.
double Size(const std::map<std::string, Coordinates>& objects) {
    double size = 1;
    for (const auto& [name, values] : objects)
        if (!name.starts_with("line ")) size = std::max({size, std::fabs(values[0]), std::fabs(values[1])});
    return size;
}

// The listing with its sketch numbers left out: a second solve moves them in the last
// digits. The quadrant of an angle is left out too: the listing carries one orientation
// bit of the two, so a line whose normal the second solve reversed lists the other
// quadrant of the same figure (the points are compared instead).
std::string WithoutSketches(const std::string& listing) {
    const std::string text = std::regex_replace(listing, std::regex("sketch=\\([^)]*\\)"), "sketch");
    return std::regex_replace(text, std::regex(" quadrant=[0-3]"), "");
}

// The names of the drawing's objects and variables: every object the program made or named,
// hidden helpers included. Gravity and the time are the mechanics' own variables, which a run
// makes where it needs them.
std::set<std::string> Names(const std::string& xml) {
    std::set<std::string> names;
    const std::regex object("\\n<([a-z_]+) id ?= ?'([^']*)'");
    for (std::sregex_iterator it(xml.begin(), xml.end(), object), end; it != end; ++it)
        if ((*it)[2] != "foo" && (*it)[2] != "XAXIS" && (*it)[2] != "YAXIS") names.insert((*it)[2]);
    const std::regex variable("<variable name='([^']*)'");
    for (std::sregex_iterator it(xml.begin(), xml.end(), variable), end; it != end; ++it)
        if ((*it)[1] != "g" && (*it)[1] != "\xcf\x84") names.insert((*it)[1]);
    return names;
}

// The names of the first run that the second does not have.
std::string LostNames(const Listing& first, const Listing& second) {
    const std::set<std::string> after = Names(second.xml);
    std::string lost;
    for (const std::string& name : Names(first.xml))
        if (!after.count(name)) lost += " " + name;
    return lost;
}

// A closed form in the engine's own variables (d[12], θ[7]) names the variables of one
// construction sequence, which a listing that builds the same figure in other steps numbers
// otherwise; its value is the figure's, compared through the points.
bool NamesEngineVariables(const std::string& measure) { return measure.find('[') != std::string::npos; }

// The second run, of the first run's listing at the same seed, gives no diagnostic the program
// did not give itself, every name of the first, every visible point and line equal to 1e-9 of
// the figure's size, the same measurements with the same closed forms, and lists itself again.
void ExpectSameFigure(const Listing& first, const Listing& second, const std::string& what, double relative = 1e-9) {
    SCOPED_TRACE(what);
    EXPECT_EQ(LostNames(first, second), "") << first.lmb;
    for (const std::string& message : second.errors)
        EXPECT_NE(std::find(first.errors.begin(), first.errors.end(), message), first.errors.end()) << message << "\n"
                                                                                                    << first.lmb;
    const auto before = Objects(first.xml), after = Objects(second.xml);
    const double tolerance = relative * Size(before);
    EXPECT_EQ(before.size(), after.size()) << first.lmb;
    for (const auto& [name, values] : before) {
        ASSERT_TRUE(after.count(name)) << name << "\n" << first.lmb;
        // A point hidden in both runs is the engine's own helper, such as the point that gives
        // an image circle its radius, which no line of a program places. The listing declares
        // the other helpers, which then show.
        const bool point = !name.starts_with("line ");
        if (point && values[2] == 0 && after.at(name)[2] == 0) continue;
        for (std::size_t k = 0; k < (point ? 2u : 3u); ++k)
            EXPECT_NEAR(after.at(name)[k], values[k], tolerance) << name << " " << k << "\n" << first.lmb;
    }
    ASSERT_EQ(second.measures.size(), first.measures.size()) << first.lmb;
    for (std::size_t i = 0; i < first.measures.size(); ++i) {
        if (!NamesEngineVariables(first.measures[i]) || !NamesEngineVariables(second.measures[i])) {
            EXPECT_EQ(second.measures[i], first.measures[i]) << first.lmb;
        } else {
            const std::string measured = first.measures[i].substr(0, first.measures[i].find(" = "));
            EXPECT_EQ(second.measures[i].substr(0, second.measures[i].find(" = ")), measured) << first.lmb;
        }
    }
    EXPECT_EQ(WithoutSketches(second.lmb), WithoutSketches(first.lmb));
}

void ExpectListingRunsBack(const Listing& first, const std::string& what, double relative = 1e-9) {
    ExpectSameFigure(first, Export(first.lmb), what, relative);
}

void ExpectRoundTrip(const std::string& program, const std::string& what, double relative = 1e-9) {
    ExpectListingRunsBack(Export(program), what, relative);
}

} // namespace

// Foci in name order with the point on the curve last, the parabola's focus first,
// the masses' own names, spring options by key, and expressions without blanks.
TEST(LmbRoundTrip, ConicsAndMechanicalObjects) {
    const Listing l = Export(
        "point A sketch=(0,0)\npoint B sketch=(3,0)\npoint F sketch=(1,1)\n"
        "point G sketch=(2,3)\npoint P sketch=(4,4)\n"
        "ellipse e G F P\nhyperbola h G F A\nparabola q F G\nmass A 2\n"
        "spring A B springconstant=3 dampingcoefficient=1\n"
        "distance A B 3 name=d\nmotor d 2*t+1\n");
    std::istringstream in(l.lmb);
    std::map<std::string, std::string> byWord;
    for (std::string line; std::getline(in, line);) byWord[line.substr(0, line.find(' '))] += line + "\n";
    EXPECT_EQ(byWord["ellipse"], "ellipse e F G P\n");
    EXPECT_EQ(byWord["hyperbola"], "hyperbola h F G A\n");
    EXPECT_EQ(byWord["parabola"], "parabola q F G\n");
    EXPECT_EQ(byWord["mass"], "mass A 2 name=mass_A\n");
    EXPECT_EQ(byWord["spring"], "spring A B dampingcoefficient=1 name=SDA_AB naturallength=0 springconstant=3\n");
    // The motor's velocity reads back as one argument, its acceleration as another.
    std::string motor = byWord["motor"];
    ASSERT_FALSE(motor.empty()) << l.lmb;
    motor.pop_back();
    CommandParser parser;
    parser.registerCommand("motor", [](const ParsedCommand&) {});
    const ParsedCommand read = parser.parseLine(motor);
    ASSERT_EQ(read.args.size(), 3u) << motor;
    EXPECT_EQ(read.args[0], "d");
    EXPECT_EQ(read.args[2], "0");
    EXPECT_EQ(read.options.at("name"), "motor_d");
    // The driven distance carries its name, so that the motor line reads back.
    EXPECT_EQ(byWord["distance"], "distance A B 3 name=d\n");
}

// The examples read back at seeds 1 to 5, below.
TEST(LmbRoundTrip, ProgramsReadBack) {
    ExpectRoundTrip(
        "point A sketch=(0,0)\npoint B sketch=(3,0)\npoint F sketch=(1,1)\npoint G sketch=(2,3)\n"
        "point P sketch=(4,4)\nellipse e G F P\nparabola q F G\nmass A 2\n"
        "spring A B springconstant=3 dampingcoefficient=1\n",
        "conics and springs");
    ExpectRoundTrip(
        "point A sketch=(0,0)\npoint B sketch=(3,0)\npoint C sketch=(0,2)\n"
        "distance A B 3 name=d\nmotor d 2*t+1\ndistance A C 2 name=e\nfreeconstraint e\n",
        "motor and freed constraint");
    ExpectRoundTrip(
        "triangle A B C\nmidpoint M A B\naltitude H C A B\nperpendicularbisector p A C\n"
        "pointonsegment P BC\nincircle k I T A B C\ndistance A B 4\n",
        "derived constructions");
    // Congruent sides: the engine's congruence objects have no line of their own, so no
    // relation may name them.
    ExpectRoundTrip("polygon A B C D\ndistance A B 3\ncongruent A B B C\ncongruent AB CD\nperpendicular AB BC\n",
                    "congruent sides");
    // Values the reader simplifies: angles in degrees fold to multiples of pi, and a polar
    // curve's product settles in the reader's order.
    ExpectRoundTrip(
        "anglemode degrees\ncoordinates A 0 0\ncoordinates B 3 0\ncoordinates C 3 2\n"
        "angle A B C 90\nsegment A E\ndirection AE 30\ndistance A E 2\n"
        "polarfunction r 1+cos(t)/2\n",
        "simplified values");
}

// A translation is defined by its vector and by the vector's end points; the listing must
// name the vector, or the line reads back as a translation by a point.
TEST(LmbRoundTrip, TranslationNamesItsVector) {
    const std::string program =
        "point O sketch=(0,0)\npoint E sketch=(0,-3)\nvector v O E\n"
        "translationtransform tr v\npoint A sketch=(1,0)\ntransformimage A3 tr A\n";
    EXPECT_NE(Export(program).lmb.find("translationtransform tr v\n"), std::string::npos);
    ExpectRoundTrip(program, "translation by a named vector");
}

// The model document names a point's segment with its ends in the order the program gave, the
// parameter running from the first: a reader that places the point from that name and value
// finds it where the drawing has it. Read with xmllint, plain and with nooptimize.
TEST(LmbRoundTrip, ModelDocumentPlacesAPointOnASegmentFromItsFirstEnd) {
    if (access("/usr/bin/xmllint", X_OK) != 0) GTEST_SKIP() << "xmllint is not installed";
    auto read = [](const std::string& xml, const std::string& xpath) {
        std::string out = RunProcess("/usr/bin/xmllint", {"--xpath", xpath, "-"}, xml, false, 60).out;
        while (!out.empty() && std::isspace(static_cast<unsigned char>(out.back()))) out.pop_back();
        return out;
    };
    auto point = [&](const std::string& xml, const std::string& name) {
        const std::string at = "//point[@id='" + name + "']/@";
        auto coordinate = [&](const char* axis) {
            const std::string text = read(xml, "string(" + at + axis + ")");
            return text.empty() ? std::nan("") : std::stod(text);
        };
        return std::array<double, 2>{coordinate("x"), coordinate("y")};
    };
    for (const char* side : {"CA", "AC"}) {
        for (const std::vector<std::string>& options : {std::vector<std::string>{}, {"nooptimize"}}) {
            const std::string program = std::string("triangle A B C\nparametric Q ") + side + " 0.25\n";
            const Listing run = Export(program, 3, options);
            const std::string curve = read(run.xml, "string(//point_proportional_constraint[@pt='Q']/@curve)");
            const std::string t =
                read(run.xml, "string(//point_proportional_constraint[@pt='Q']/symscalar/@as_string)");
            ASSERT_EQ(curve, side) << run.xml;
            ASSERT_EQ(t, "0.25") << run.xml;
            const auto a = point(run.xml, curve.substr(0, 1)), b = point(run.xml, curve.substr(1, 1));
            const auto q = point(run.xml, "Q");
            for (int i = 0; i < 2; ++i)
                EXPECT_NEAR(q[i], 0.75 * a[i] + 0.25 * b[i], 1e-9 * (1.0 + std::fabs(a[i]) + std::fabs(b[i])))
                    << side << (options.empty() ? "" : " nooptimize");
        }
    }
}

// "tangent" refuses a graph or a parametric curve, so a tangency that "curvetangent" made
// with one lists as "curvetangent" through its point of contact, and reads back.
TEST(LmbRoundTrip, CurveTangentOfAGraphListsAsCurveTangent) {
    const char* const curves[] = {"function f x^2/4 -2 2\n", "parametriccurve f cos(t) sin(2*t) 0 6.2831853\n"};
    for (const char* curve : curves) {
        const std::string program = std::string(curve) + "line s\npoint T\ncurvetangent f s T\n";
        const Listing first = Export(program);
        EXPECT_TRUE(first.errors.empty()) << program;
        EXPECT_NE(first.lmb.find("curvetangent f s T\n"), std::string::npos) << first.lmb;
        EXPECT_EQ(first.lmb.find("tangent s f"), std::string::npos) << first.lmb;
        ExpectRoundTrip(program, curve, 1e-9);
    }
}

// Faults of listings that did not re-run to their figure: each row's listing holds the lines
// given, in that order, names no engine variable, and re-runs to the same figure.
TEST(LmbRoundTrip, ListingKeepsWhatTheFigureNeeds) {
    struct Row {
        const char* fault;
        const char* program;
        std::vector<std::string> lines;
        std::vector<std::string> absent = {}; // beginnings of lines the listing must not hold
    };
    const char* const pendulum =
        "point O\npoint B\ncoordinates O 0 0\ndistance O B 1 name=rod\n"
        "segment OB\ndirection OB 2.2 name=theta\nmass B 1\n";
    const std::string simulated = std::string(pendulum) + "simulate theta duration=2 vertical=true\n";
    const std::string gravity_given = std::string("value g 5 0 10\n") + pendulum + "simulate theta duration=2\n";
    const Row rows[] = {
        {"an envelope listed before the line it traces",
         "point A\ncoordinates A t 0\npoint B\ncoordinates B 0 1\nperpendicularbisector m A B\nenvelope E m t 0 1\n",
         {"perpendicularbisector m A B", "envelope E m t 0.000000 1.000000"}},
        {"the envelopes of a moving circle, each on its side",
         "coordinates A 0 0\ncoordinates B 1 0\nparametric P AB t\ncircle c P\nradius c 1\n"
         "envelope E c t -5 5 position=negative\nenvelope F c t -5 5\npoint X\nincident X E\n"
         "coordinates X 3 1\npoint Y\nincident Y F\n",
         {"envelope E c t -5.000000 5.000000 position=negative", "envelope F c t -5.000000 5.000000 position=positive",
          "incident X E", "incident Y F"}},
        {"free points placed by Cartesian offsets",
         "arbitrarypoints cartesian\npoint A\npoint B\nmeasure distance(A,B)\n",
         {"arbitrarypoints cartesian", "measure distance(A,B)"}},
        {"families of copies, with and without a range",
         "circle k O\nparametric P k t\nsegment OP\nfamily F OP t 0 3 count=6\nfamily G k t\n"
         "coordinates O 0 0\nradius k 2\n",
         {"family F OP t 0.000000 3.000000 count=6", "family G k t 0.000000 6.2831853 count=12"}},
        {"a transformed curve declared twice, its parameters unevaluated",
         "point O\ncoordinates O 0 0\nrotationtransform r O 2*pi/5\nfunction k x^2/4 -1 2\ntransformimage k2 r k\n",
         {"function k x^2/4 -1.000000 2.000000", "transformimage k2 r k"}},
        {"free points on the other branch",
         "point A\npoint B\npoint C\ncoordinates A 0 0\ncoordinates C 3 0\ndistance A B 3\ndistance B C 2\n",
         {"distance A B 3", "distance B C 2"}},
        {"a value and its range",
         "value a 2 0 5\npoint A\npoint B\ndistance A B a\nmeasure distance(A,B)\n",
         {"distance A B a", "value a 2 0 5", "measure distance(A,B)"}},
        {"a polygon and a measure of it",
         "polygon A B C D\ndistance A B 3\nmeasure area(ABCD)\n",
         {"polygon A B C D", "distance A B 3", "measure area(ABCD)"}},
        {"a function graph's domain",
         "function f x^2 -1 2\nmeasure \"f(2)\"\n",
         {"function f x^2 -1.000000 2.000000", "measure f(2)"}},
        {"a simulation",
         "point O\npoint B\ncoordinates O 0 0\ndistance O B 1 name=rod\nsegment OB\n"
         "direction OB 2.2 name=theta\nmass B 1\nmeasure velocity(B)\nsimulate theta duration=2 vertical=true\n",
         {"mass B 1 name=mass_B", "simulate theta duration=2 vertical=true", "measure velocity(B)"}},
        {"gravity and time, which the mechanics make themselves",
         simulated.c_str(),
         {"simulate theta duration=2 vertical=true"},
         {"value g ", "value tau ", "value \xcf\x84"}},
        {"a gravity the program gave", gravity_given.c_str(), {"value g 5 0 10", "simulate theta duration=2"}},
        {"congruent sides",
         "polygon A B C D\ndistance A B 3\ncongruent A B B C\nperpendicular AB BC\nmeasure area(A,B,C)\n",
         {"congruent AB BC"}},
        {"a free line carried by a transform",
         "point O\ncoordinates O 0 0\nline l\ndilationtransform d O -1\ntransformimage l6 d l\n",
         {"transformimage l6 d l"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fault);
        const Listing first = Export(row.program);
        const std::vector<std::string> lines = Lines(first.lmb);
        auto at = lines.begin();
        for (const std::string& expected : row.lines) {
            const auto found = std::find(at, lines.end(), expected);
            EXPECT_NE(found, lines.end()) << expected << "\n" << first.lmb;
            if (found != lines.end()) at = found;
        }
        for (const std::string& beginning : row.absent)
            for (const std::string& line : lines) EXPECT_FALSE(line.starts_with(beginning)) << line;
        EXPECT_EQ(first.lmb.find('['), std::string::npos) << first.lmb;
        ExpectListingRunsBack(first, row.fault);
    }
}

namespace {

// The points of the first run that the second, of its listing at the same seed, puts elsewhere
// (beyond 1e-9 of the figure's size), hidden helpers included, or shows where the first hid them
// or hides where the first showed them; with the listing.
std::string MovedPoints(const Listing& first, const Listing& second) {
    const auto before = Objects(first.xml), after = Objects(second.xml);
    const double tolerance = 1e-9 * Size(before);
    std::string moved;
    for (const auto& [name, values] : before) {
        if (name.starts_with("line ")) continue;
        const auto found = after.find(name);
        if (found == after.end()) moved += name + " is missing\n";
        else if (found->second[2] != values[2]) moved += name + (values[2] != 0 ? " is hidden\n" : " shows\n");
        else if (std::fabs(found->second[0] - values[0]) > tolerance ||
                 std::fabs(found->second[1] - values[1]) > tolerance)
            moved += name + " moves from (" + std::to_string(values[0]) + ", " + std::to_string(values[1]) + ") to (" +
                     std::to_string(found->second[0]) + ", " + std::to_string(found->second[1]) + ")\n";
    }
    return moved.empty() ? moved : moved + first.lmb;
}

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The diagnostics of the second run that the first did not give.
std::string Unsaid(const Listing& first, const Listing& second) {
    std::string unsaid;
    for (const std::string& message : second.errors)
        if (std::find(first.errors.begin(), first.errors.end(), message) == first.errors.end())
            unsaid += message + "\n";
    return unsaid;
}

// The programs the checks of determined figures run, by their labels there: the examples, the
// reproducers of the classical checks, the small fuzz reproducers and the rows of its own.
std::map<std::string, std::string> DeterminedCheckPrograms() {
    const ProcessResult r = RunProcess(
        "/usr/bin/python3",
        {std::string(LUMBRA_SOURCE_DIR) + "/tests/examples/check_determined.py", "--programs", LUMBRA_SOURCE_DIR}, "",
        false, 300);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    std::map<std::string, std::string> programs;
    std::size_t at = 0;
    while (at < r.out.size()) {
        const std::size_t label_end = r.out.find('\0', at);
        const std::size_t program_end = label_end == std::string::npos ? label_end : r.out.find('\0', label_end + 1);
        if (program_end == std::string::npos) break;
        programs[r.out.substr(at, label_end - at)] = r.out.substr(label_end + 1, program_end - label_end - 1);
        at = program_end + 1;
    }
    EXPECT_FALSE(programs.empty()) << r.err;
    return programs;
}

// Runs whose listing does not yet re-run to their figure. At this seed the ring's first run
// refuses a tangency its figure meets (a search fault, not the listing's), and the run of its
// listing, which starts from that figure, fails at other tangencies of the free circle or
// moves its point. Each is checked to fail still: remove a row once it passes.
const std::set<std::pair<std::string, int>> kKnownToMove = {
    {"ring of 8 circles, the last free", 5},
};

} // namespace

// Every example and every program that once listed another figure, at seeds 1 to 5: the
// listing re-runs to the same figure, its names, diagnostics, measurements and listing (as
// above), and to the same points, the hidden helpers included; an example's listing re-runs
// without any diagnostic.
TEST(LmbRoundTrip, EveryListingReRunsToItsPointsAtSeedsOneToFive) {
    std::map<std::string, std::string> programs;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(LUMBRA_SOURCE_DIR) + "/examples")) {
        if (entry.path().extension() != ".lmb") continue;
        programs[entry.path().filename().string()] = FileText(entry.path());
    }
    programs["tests/examples/rhombus.lmb"] = FileText(std::string(LUMBRA_SOURCE_DIR) + "/tests/examples/rhombus.lmb");
    // A made-up name for an object met early took the name of one met later: the image point
    // C0 was listed as B and the circle k as C0, the first free circle name.
    programs["an image named like a circle"] =
        "coordinates A 3 0\ncoordinates O 0 0\nrotationtransform s O 1\n"
        "transformimage C0 s A\ncircle k O A\n";
    // The engine's range of a value, twice and half of it, passed the largest number the reader
    // takes.
    programs["a value at the largest usable size"] = "value a -1e150\nmeasure a\n";
    programs["angle of three points"] =
        "point O\ncoordinates O 0 0\npoint A\ncoordinates A 4 0\npoint B\ndistance O B 3\nangle A O B 0.8\n";
    programs["angle between lines"] = "line p\nline q\nangle p q 0.8\n";
    programs["bisector of two lines"] =
        "point O\ncoordinates O 0 0\nline p\nline q\nincident O p\nincident O q\ndirection p 0.3\n"
        "anglebisector f p q\npoint X\nincident X f\ndistance O X 2\n";
    programs["bisector of three points"] =
        "point A\npoint P\npoint B\nanglebisector f A P B external=true\npoint X\nincident X f\ndistance P X 2\n";
    programs["functions in degrees"] =
        "anglemode degrees\ndefinefunction g x cos(x)\nvalue a 60\npoint A\ncoordinates A a 0\npoint C\n"
        "coordinates C 0 0\npoint B\ndistance A B g(a)\nangle B A C arccos(0.5)\n";
    // A figure a thousandth across whose circle about a free point passes through two given
    // points: the listing sketches the centre where the first run put it, a hair off the middle
    // of the two, where their circles about it meet a hair apart.
    programs["a circumcircle a thousandth across"] =
        "coordinates R -0.00214924 -1/1500\ncoordinates T9 3/4000*sqrt(7) -1/1000\ncircle k1 T9\n"
        "coordinates V6 -0.00005194206318478489 -1/1000*sqrt(3)\ncircumcircle k2 U5 T9 W9 R\ncircle k3 R\n"
        "distance k3 k1 0.0012308\nconcave U5 R W9 T9\nvector u5 U5 V6\ntranslationtransform t4 u5\n"
        "transformimage S t4 R\nreflectiontransform r6 T9V6\ntransformimage T3 r6 U5\ncongruent U5 V6 R W5\n"
        "direction RW5 arccos(4/9)\n";
    // The runs are independent processes: a few at a time keep the test short.
    constexpr int kSeeds = 5;
    std::vector<std::pair<std::string, std::string>> rows(programs.begin(), programs.end());
    std::vector<std::string> moved(rows.size() * kSeeds);
    ForEachInParallel(moved.size(), [&](std::size_t k) {
        const auto& [name, program] = rows[k / kSeeds];
        const int seed = int(k % kSeeds) + 1;
        const Listing first = Export(program, seed), second = Export(first.lmb, seed);
        ExpectSameFigure(first, second, name + " at seed " + std::to_string(seed));
        // An example's listing holds only what its run could build: it runs without a word.
        if (name.ends_with(".lmb") && name.find('/') == std::string::npos)
            for (const std::string& message : second.errors)
                ADD_FAILURE() << name << " at seed " << seed << ": " << message;
        moved[k] = MovedPoints(first, second);
    });
    for (std::size_t k = 0; k < moved.size(); ++k)
        EXPECT_TRUE(moved[k].empty()) << rows[k / kSeeds].first << " at seed " << k % kSeeds + 1 << "\n" << moved[k];
}

// Every test fixture program and every program of the determined-figure checks (the examples
// are above), at seeds 1 to 5: the run of the listing keeps every name of the first run, gives
// no diagnostic the first did not, and puts every point where the first did, the hidden
// helpers included.
TEST(LmbRoundTrip, FixturesAndDeterminedProgramsKeepTheirNamesAndPoints) {
    std::map<std::string, std::string> programs;
    const std::string tests = std::string(LUMBRA_SOURCE_DIR) + "/tests";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tests))
        if (entry.path().extension() == ".lmb")
            programs["tests/" + std::filesystem::relative(entry.path(), tests).string()] = FileText(entry.path());
    for (auto& [label, program] : DeterminedCheckPrograms())
        if (!label.starts_with("examples/")) programs[label] = std::move(program);
    constexpr int kSeeds = 5;
    std::vector<std::pair<std::string, std::string>> rows(programs.begin(), programs.end());
    std::vector<std::string> faults(rows.size() * kSeeds);
    ForEachInParallel(faults.size(), [&](std::size_t k) {
        const auto& [name, program] = rows[k / kSeeds];
        const int seed = int(k % kSeeds) + 1;
        const Listing first = Export(program, seed), second = Export(first.lmb, seed);
        const std::string lost = LostNames(first, second);
        faults[k] =
            (lost.empty() ? "" : "lost names:" + lost + "\n") + Unsaid(first, second) + MovedPoints(first, second);
    });
    for (std::size_t k = 0; k < faults.size(); ++k) {
        const std::string& name = rows[k / kSeeds].first;
        const int seed = int(k % kSeeds) + 1;
        if (kKnownToMove.count({name, seed}))
            EXPECT_FALSE(faults[k].empty()) << name << " at seed " << seed << " re-runs to its figure now";
        else EXPECT_TRUE(faults[k].empty()) << name << " at seed " << seed << "\n" << faults[k];
    }
}

namespace {

// Generated programs, plain and written in degrees, by their labels (the generator's own check
// script writes them).
std::vector<std::pair<std::string, std::string>> GeneratedPrograms(int count) {
    std::string error;
    const auto programs = ScriptPrograms(
        {std::string(LUMBRA_SOURCE_DIR) + "/tests/examples/check_listings.py", "--programs", std::to_string(count)},
        &error);
    EXPECT_FALSE(programs.empty()) << error;
    return programs;
}

// The faults of a program's round trip at a seed with the options: a diagnostic the first run
// did not give, a lost name or a moved point; empty when the first run already says something
// (its listing holds only what that run could build, which may be less).
std::string RoundTripFaults(const std::string& program, int seed, const std::vector<std::string>& options) {
    const Listing first = Export(program, seed, options);
    if (!first.errors.empty()) return "";
    const Listing second = Export(first.lmb, seed, options);
    const std::string lost = LostNames(first, second);
    return (lost.empty() ? "" : "lost names:" + lost + "\n") + Unsaid(first, second) + MovedPoints(first, second);
}

} // namespace

// Listings that wrote what the program did not mean: a value in degrees converted twice, an
// angle of 0 degrees that the re-run refused, edges the solver put in for itself, the other
// bisector, equations left out, and two distances that fix their free variable together written
// as the objects they were solved by. At seeds 1 to 5, plain and with nooptimize, the listing
// holds the lines given, none of the lines that are not the program's, and re-runs without a
// diagnostic to the same points and the same measures.
TEST(LmbRoundTrip, ListingWritesOnceWhatTheProgramGave) {
    struct Row {
        const char* fault;
        const char* program;
        std::vector<std::string> lines;       // beginnings of lines the listing holds, in order
        std::vector<std::string> absent = {}; // beginnings of lines the listing must not hold
        std::vector<std::string> said = {};   // the run's own diagnostics, which its listing leaves out
    };
    const Row rows[] = {
        {"a coordinate read as a free variable where the other lines place the point",
         "coordinates O 0 0\ncircle c O\nradius c 2\npoint P\nincident P c\ncoordinates P 1 y\n",
         {"coordinates P 1 y", "incident P c"},
         {"value y", "line L0", "incident P L0"}},
        {"a distance of given points read as a free variable",
         "coordinates A 0 0\ncoordinates B 3 4\ndistance A B d\nmeasure d\n",
         {"distance A B d"},
         {"value d"}},
        {"a slope, a direction and an angle of lines read as free variables, in degrees",
         "anglemode degrees\ncoordinates A 0 0\ncoordinates B 3 4\ncoordinates C 1 0\nline l\nincident A l\n"
         "incident B l\nslope l k\nsegment AC\ndirection AC th\nangle l AC a quadrant=2\nmeasure k+th+a\n",
         {"anglemode degrees", "angle l AC a quadrant=2", "direction AC th", "slope l k"},
         {"value k", "value th", "value a"}},
        {"a point's parameter read as a free variable where a line puts the point on its circle and segment",
         "coordinates O 0 0\ncircle k O\nradius k 2\nline m\ncoefficients m 1 0 -1\nparametric S k t\nincident S m\n"
         "coordinates A 0 0\ncoordinates B 4 4\nsegment AB\nparametric R B A u\nincident R m\nmeasure t+u\n",
         {"incident R m", "incident S m", "parametric R B A u", "parametric S k t"},
         {"value t", "value u", "incident S k", "incident R AB"}},
        {"a given coordinate of the midpoint of a point on a circle, its other coordinate a free variable",
         "coordinates A 0 0\npoint B\ndistance A B 2\nmidpoint M A B\ncoordinates M 0.5 yy\nmeasure yy\n",
         {"midpoint M A B", "coordinates M 0.5 yy", "distance A B 2"},
         {"value yy", "line L0", "incident M L0"}},
        {"a trigonometric function of a value in degrees",
         "anglemode degrees\nvalue t 30\ncoordinates Q 0 sin(t)\n",
         {"anglemode degrees", "coordinates Q 0 sin(t)", "value t 30 0 30"},
         {"coordinates Q 0 sin((t"}},
        {"a point on a side named from its other end",
         "triangle A B C\ndistance A C 4\nparametric Q CA 0.25\nmeasure distance(C,Q)\n",
         {"polygon A B C", "parametric Q C A 0.25"}},
        {"parallel sides in degrees",
         "anglemode degrees\npolygon A B C D\nparallel AD DC\n",
         {"anglemode degrees", "polygon A B C D", "angle A D C 0 quadrant="}},
        {"angles, directions, a rotation and a point on a circle in degrees",
         "anglemode degrees\ncoordinates A 0 0\nsegment A E\ndirection AE 30\ndistance A E 2\n"
         "rotationtransform rt A 45\ntransformimage F rt E\ncircle k A\nradius k 1\nparametric P k 60\n"
         "point B\ndistance A B 3\nangle E A B 40\nmass B 2*cos(60)\n",
         {"anglemode degrees", "rotationtransform rt A 45", "direction AE 30", "mass B 1 name=mass_B"},
         {"angle E A B (", "direction AE (", "rotationtransform rt A ("}},
        {"a distance from a side to a vertex that the solver put in",
         "coordinates A 0 0\nangle B A C 2.6\ndistance B C 9\nangle A C B 0.3\n",
         {"distance B C 9"},
         {"distance AC ", "distance AB ", "distance BC A"}},
        {"a radius that the solver put in for a distance from the centre to the circle's point",
         "coordinates B 0 0\ncoordinates C 1.5 0\ncircle c0 D A\ndistance A D 1\nincident B c0\nincident C c0\n",
         {"circle c0 D A", "distance A D 1", "incident B c0", "incident C c0"},
         {"radius "}},
        {"an internal bisector of arms whose far end the solve took across the other arm's line",
         "coordinates Q 0.27 -2.4\npoint P\ndistance Q P 1.5\nangle M P U 0.43\nanglebisector b W Q P\n"
         "coordinates C 2.8 1.57\ncircle k C\ntangent k b\npoint S\nincident S k\ndistance Q S 2.53\n",
         {"anglebisector b W Q P external=false"}},
        {"a circle at a distance from one about the same centre, read back at its inner contact",
         "circle k3 P\nline l4\ndirection l4 -arccos(-2/5)\ncircle k7 P\ndistance k7 k3 0.000824\n",
         {"circle k3 P P_r", "circle k7 P P_r0", "distance k3 k7 0.000824"}},
        {"a line its coefficients fix, a circle and a segment their equations fix",
         "line l\ncoefficients l 1 -2 3\ncoordinates B 0 0\npoint A\nincident A l\ndistance A B 2\ncircle c O\n"
         "equation c \"x^2+y^2=4\"\nsegment D E\nincident D c\nequation DE \"x+y=1\"\n"
         "measure equation(l)\nmeasure radius(c)\nmeasure slope(DE)\n",
         {"circle c O O_r", "line l sketch=", "segment D E", "equation DE \"x+y=1\"", "equation c \"x^2+y^2=4\"",
          "equation l \"(1)*X+(-2)*Y+(3)=0\""}},
        // The re-run makes the angle while the bisector's line still faces the second of its two
        // points as listed, and reads the angle's turn from there.
        {"an angle between a free line and a perpendicular bisector",
         "coordinates R4 -2000 986.333\npoint R\ndistance R4 R 1970\ndirection R4R 3.0654626\n"
         "perpendicularbisector m2 R4 R\nline l4\nincident R4 l4\nangle l4 m2 arccos(-8/9)\nintersection U1 l4 m2\n",
         {"perpendicularbisector m2 R R4", "angle l4 m2 "}},
        // The re-run faces the bisector of an angle's arms as the arms' segments, listed from the
        // end whose name sorts first, give it signs where the points now stand.
        {"an angle between a free line and the bisector of an angle's arms",
         "coordinates S4 -2.64 -2.63\ncoordinates W9 0.47 1.68\npoint U8\ndistance S4 U8 3.89\ndistance U8 W9 3.17\n"
         "anglebisector b3 U8 W9 S4\nline l4\nincident l4 U8\nangle l4 b3 1.685\npoint C\nincident C b3\n"
         "distance C l4 2\n",
         {"anglebisector b3 U8 W9 S4", "angle l4 b3 "}},
        // The re-run's first solve reads the branch of the shared centre S1 against the bisector's
        // line as it starts, and the next solve read the concentric circle's contact from the
        // radius that solve left.
        {"a circle at a distance from one about a centre the first solve puts elsewhere",
         "point Q5\n"
         "value s1 2*pi/11\n"
         "point Q6\n"
         "distance Q5 Q6 10000/7\n"
         "direction Q5Q6 s1\n"
         "perpendicularbisector m2 Q5 Q6\n"
         "point P3\n"
         "distance Q6 P3 1000\n"
         "slope P3Q6 7/4\n"
         "point R9\n"
         "congruent Q5P3 Q6R9\n"
         "direction Q6R9 -pi/4\n"
         "point E\n"
         "value s3 2000\n"
         "point W5\n"
         "distance P3 W5 s3\n"
         "slope W5P3 1/3*sqrt(3)\n"
         "point S1\n"
         "incident S1 m2\n"
         "distance W5 S1 3220\n"
         "point V7\n"
         "distance S1 V7 1127.95\n"
         "direction S1V7 -3*pi/10\n"
         "value s4 pi/2\n"
         "point Q9\n"
         "angle Q9 W5 P3 s4\n"
         "distance W5 Q9 2000/3\n"
         "circle k5 S1 Q5\n"
         "circle k6 S1\n"
         "distance k6 k5 1000\n"
         "anglebisector b7 S1 Q5 Q6 external=true\n"
         "coordinates Q5 -2014.663095846611 0\n"
         "coordinates E -1888.913546454859 439\n",
         {"circle k6 S1 S1_r", "distance k5 k6 1000"}},
        // A point held on a curve is an edge of the engine's own, which the listing left out: the
        // re-run's point was free.
        {"points on an ellipse, a parabola, a hyperbola, a graph, a parametric curve and a locus",
         "coordinates O 0 0\n"
         "coordinates A 3 0\n"
         "coordinates B 0 2\n"
         "ellipse e O A B\n"
         "point W\n"
         "incident e W\n"
         "parabola p A B\n"
         "point Q\n"
         "incident Q p\n"
         "hyperbola h O A B\n"
         "point R\n"
         "incident h R\n"
         "function f x^2/4 -3 3\n"
         "point S\n"
         "incident S f\n"
         "parametriccurve c cos(t) 2*sin(t) 0 3\n"
         "point T\n"
         "incident T c\n"
         "circle k O A\n"
         "parametric M k u\n"
         "midpoint N M B\n"
         "locus L N u 0 6.2831853\n"
         "point V\n"
         "incident L V\n",
         {"incident Q p", "incident R h", "incident S f", "incident T c", "incident V L", "incident W e"}},
        // The midpoint line was left out as if it made the image a second time, and with it the
        // point it reflects through the image.
        {"a point reflected through the image of a point",
         "coordinates O 0 0\ncoordinates A 2 1\nvector u O A\ntranslationtransform t u\ncoordinates S 3 0\n"
         "transformimage R t S\npoint T\ndistance T O 2\nreflection T V R\n",
         {"point V sketch=", "midpoint R T V", "transformimage R t S"}},
        // Once the contradicting distance is left out, the plan cannot construct the incidence,
        // which the engine then holds beside its graph.
        {"an incidence held beside the graph",
         "angle B C A 1\ndistance A C 10\nangle C B A 0.3\nline l0\ncircle c0 B\ndistance A B 8\nincident A l0\n",
         {"incident A l0"},
         {},
         {"distance A C 10 causes an overconstraint."}},
        // The second distance went in as the two being equal: the lines were lost, the
        // variable written as a given value, and a focus and directrix's parabola written.
        {"two distances that fix their free variable together from two points",
         "coordinates F 0 1\ncoordinates G 0 -3\nline m\ncoefficients m 1 0 -2\npoint P\nincident P m\n"
         "distance P F s\ndistance P G s\n",
         {"incident P m", "distance P F s", "distance P G s"},
         {"value s", "congruent "}},
        {"two distances that fix their free variable together from a focus and a directrix",
         "coordinates F 0 1\nline d\ncoefficients d 0 1 1\nline m\ncoefficients m 1 0 -2\npoint P\nincident P m\n"
         "distance P F s\ndistance P d s\n",
         {"incident P m", "distance P F s", "distance P d s"},
         {"value s", "parabola ", "midpoint ", "angle ", "point C", "point D", "line L"}},
        // Two radii, and a radius and a distance, that fix their free variable together: each
        // written as given, the variable free.
        {"radii that fix their free variable together with a radius and with a distance",
         "line l\ncoefficients l 0 1 0\npoint A\npoint B\ncircle c A\nradius c s\ncircle d B\nradius d s\n"
         "tangent c l\ntangent d l\ntangent c d\ncoordinates A 0 2\ncoordinates E 10 0\ncoordinates F 13 4\n"
         "distance E F t\ncoordinates O 20 0\ncircle k O\nradius k t\nmeasure s\nmeasure t\n",
         {"distance E F t", "radius c s", "radius d s", "radius k t"},
         {"value ", "congruent "}},
        // Two angles, and a point as far from two circles about one centre: each written as
        // given, the variable free, and the circle midway no line of the program.
        {"angles and distances from circles about one centre that fix their free variable together",
         "coordinates A 0 0\ncoordinates B 4 0\npoint C\ndistance A C 5\nangle C A B s\nangle A B C s\n"
         "coordinates O 10 0\ncircle c O\nradius c 1\ncircle k O\nradius k 3\nline m\ncoefficients m 1 0 -11\n"
         "point P\nincident P m\ndistance P k t\ndistance P c t\nmeasure s\nmeasure t\n",
         {"angle A B C s", "angle C A B s", "distance P c t", "distance P k t"},
         {"value ", "midpoint ", "perpendicular", "circle t_", "point t_", "point s_", "line s_"}},
        // Three angles of a triangle, and angles of lines that share a line (a bisector through a
        // point, a mirror image in a given line): each written as given, an angle of lines in the
        // quadrant its variable is read in, the variable free, and the circle, the bisector and
        // the image no lines of the program.
        {"angles of three points and of lines that fix their free variables together",
         "coordinates A 0 0\ncoordinates B 4 0\npoint C\nangle C A B s\nangle A B C s\nangle B C A s\nline l\n"
         "coefficients l 0 1 0\nline m\ncoefficients m 1 0 0\nline n\ncoordinates Q 1 1\nincident Q n\n"
         "angle l n t\nangle n m t\nline k\ncoefficients k 1 -1 10\nline j\ncoordinates R 0 3\nincident R j\n"
         "angle l k u\nangle k j u\nmeasure s\nmeasure t\nmeasure u\n",
         {"angle A B C s", "angle B C A s", "angle C A B s",
          "angle k j u quadrant=", "angle l k u quadrant=", "angle l n t quadrant=", "angle n m t quadrant="},
         {"value ", "circle s_", "line t_", "line u_", "reflection"}},
        // The point on a bisector of two lines, or midway between parallel ones, and the
        // incentre of three sides: the bisectors, feet and middles are no lines of the program.
        {"distances that fix their free variable together from two lines, parallel lines and three sides",
         "line l1\ncoefficients l1 0 1 0\nline l2\ncoefficients l2 1 0 0\nline m\ncoefficients m 1 1 -6\npoint P\n"
         "incident P m\ndistance P l1 s\ndistance P l2 s\nline k\ncoefficients k 0 1 -10\nline n\n"
         "coefficients n 1 -1 -20\npoint Q\nincident Q n\ndistance Q l1 t\ndistance Q k t\ncoordinates A 0 -30\n"
         "coordinates B 4 -30\ncoordinates C 0 -27\nsegment A B\nsegment B C\nsegment C A\npoint R\n"
         "distance R AB u\ndistance R BC u\ndistance R CA u\nmeasure s\nmeasure t\n"
         "measure u\n",
         {"distance P l1 s", "distance P l2 s", "distance Q k t", "distance Q l1 t", "distance R AB u",
          "distance R AC u", "distance R BC u"},
         {"value ", "anglebisector ", "midpoint ", "perpendicular ", "parallel ", "coordinates D", "point D",
          "line L"}},
        // The circles were written as circles tangent to three lines, which four circles are.
        {"an escribed and an inscribed circle",
         "coordinates A 0 0\ncoordinates B 4 0\ncoordinates C 1 3\nexcircle k E T A B C\nincircle c I U A B C\n"
         "point P\nincident P k\n",
         {"excircle k E T A B C", "incircle c I U A B C", "incident P k"},
         {"tangent ", "circle ", "point E", "point I", "point T", "point U", "incident T", "incident U"}},
        // The curve was written in the engine's own parameter T, the name of a point beside it.
        {"a parametric curve beside a point named T",
         "parametriccurve c cos(t) 2*sin(t) 0 3\npoint T\nincident T c\ncircle k T\nradius k 1\n",
         {"point T sketch=", "point T_r sketch=", "parametriccurve c cos(t) 2*sin(t) 0.000000 3.000000",
          "incident T c"},
         {"parametriccurve c cos(T)"}},
        // The value, beyond a half turn, read as a turn from the sides where the sketches put them,
        // took the point to the other side.
        {"an angle of three points beyond a half turn", "angle T7 P4 T8 86.85478591783834\n", {"angle T7 P4 T8 "}},
        // The location lines were left out, and a circle's own point, which the program hides,
        // was listed as a point shown.
        {"location lines and a circle's own point",
         "triangle A B C\ndistance A B 4\ndistance B C 3\ndistance C A 2\npoint P\ndistance P A 1\n"
         "distance P B 4\nclockwise A B C\nsameside P C AB\ncircle c A\nradius c 1\npoint Q\ndistance Q B 3.5\n"
         "between Q A B\ninside Q c\n",
         {"between Q A B", "clockwise A B C", "inside Q c", "sameside P C AB"}},
        // From a circle and a point, a circle and a line, and two circles: the conics, their
        // vertices and the points of the circles on the line of the centres are no lines of the
        // program. The listing gives the radii after the distances, which are built on the
        // circles as the radii make them.
        {"distances that fix their free variable together from a circle and a point, a line or a circle",
         "coordinates O 0 0\ncircle c O\nradius c 1\ncoordinates F 5 0\nline m\ncoefficients m 1 -1 -1\n"
         "point P\nincident P m\ndistance P c s\ndistance P F s\ncoordinates O2 10 0\ncircle c2 O2\n"
         "radius c2 2\ncoordinates O3 15 0\ncircle c3 O3\nradius c3 1\nline p\ncoefficients p 0 1 -4*sqrt(3)\n"
         "point R\nincident R p\ndistance R c2 u\ndistance R c3 u\nline l\ncoefficients l 0 1 3\nline n\n"
         "coefficients n 1 0 -2\npoint Q\nincident Q n\ndistance Q c t\ndistance Q l t\nmeasure s\nmeasure u\n"
         "measure t\n",
         {"distance P F s", "distance P c s", "distance Q c t", "distance Q l t", "distance R c2 u", "distance R c3 u"},
         {"value ", "hyperbola ", "ellipse ", "midpoint ", "intersection ", "point D", "line L"}},
        // The points were written in the order of their names, the point on the segment before
        // the foot its segment ends at: the re-run's plan then made the foot from the point on the
        // segment and refused it.
        {"a point on a segment from the foot of a projection, the points in the program's order",
         "coordinates J 0 0\npoint V9\ndistance J V9 5\nmedian Q7 V9 J V9\npoint U\nproject U6 U JQ7\n"
         "pointonsegment T8 U6V9\n",
         {"point J sketch=", "point V9 sketch=", "point U sketch=", "point U6 sketch=", "point T8 sketch=",
          "incident T8 U6V9"}},
        // The bisector of two lines is written among the relations, which were written in the
        // order of their words: the angle that names it came first and named no line yet.
        {"a bisector of two lines that a relation names",
         "coordinates A 0 0\ncoordinates B 4 1\ncoordinates C 1 3\nline l1\nincident A l1\nincident B l1\nline l2\n"
         "incident A l2\nincident C l2\nanglebisector b l1 l2\nline m\nparallel b m\ncoordinates D 5 5\nincident D m\n",
         {"anglebisector b l1 l2 ", "angle b m "}},
        // The re-run makes the bisector while the perpendicular bisector's line still faces the
        // second of its two points as listed, and with them the other way round the solve turns it
        // the other way: the option named the other bisector.
        {"a bisector of a line and of perpendicular bisectors, their points in either order",
         "coordinates R 0 0\ncoordinates S -3 3\nline l\nincident R l\nincident S l\ncoordinates W -3.5 3.6\n"
         "perpendicularbisector m W S\nanglebisector b l m\nproject F R b\ncoordinates A 10 0\n"
         "coordinates B 14 1\ncoordinates C 11 5\nperpendicularbisector p B A\nperpendicularbisector n C A\n"
         "anglebisector e p n external=true\nproject G B e\n",
         {"perpendicularbisector m S W", "anglebisector b l m ", "anglebisector e p n "}},
        // The equations and the incidence were written after the distances: the step that meets
        // the line with the parabola read neither, and the variable had no closed form.
        {"the free variable of two distances from a focus and a directrix, measured",
         "coordinates F 0 1\nline d\ncoefficients d 0 1 1\nline m\ncoefficients m 1 0 -2\npoint P\nincident P m\n"
         "distance P F s\ndistance P d s\nmeasure s\n",
         {"equation d ", "incident P m", "distance P F s", "distance P d s", "measure s"}},
        // A locus a thousandth of a unit across: the search for the point of the curve nearest
        // the sketch read every distance under a millionth as 0, found no dip, and put the point
        // on the locus at the start of its parameter.
        {"a point on a small locus, sketched on it",
         "point F\n"
         "value s1 1/500\n"
         "point W2\n"
         "distance F W2 s1\n"
         "slope W2F 0\n"
         "point Q8\n"
         "circle k2 Q8 W2\n"
         "circle k3 F W2\n"
         "intersection U3 k2 k3 other=W2\n"
         "point S9\n"
         "incident S9 k3\n"
         "line l4\n"
         "incident U3 l4\n"
         "parallel FW2 l4\n"
         "point V8\n"
         "angle S9W2 V8W2 1 quadrant=0\n"
         "distance W2 V8 0.00123683\n"
         "midpoint Q5 F U3\n"
         "circle k5 W2\n"
         "distance l4 k5 1/800\n"
         "parametric T2 k5 t6\n"
         "midpoint W8 T2 F\n"
         "locus L7 W8 t6 0 6.2831853\n"
         "point V\n"
         "incident L7 V\n"
         "point V6\n"
         "congruent V V8 F V6\n"
         "direction FV6 17/8\n"
         "circle k8 F\n"
         "distance k8 k2 1/2000*sqrt(7)\n"
         "value s10 0.000544603966169245\n"
         "circle k9 Q5\n"
         "distance k5 k9 s10\n"
         "excircle k11 P3 U1 V6 V8 U3\n"
         "value s13 1/500\n"
         "circle k12 Q8\n"
         "distance k12 k8 s13\n"
         "point S\n"
         "congruent F V P3 S\n"
         "direction P3S 2*pi/3\n"
         "pointonsegment U Q8V8\n"
         "coordinates F 3/1000*cos(-pi/12) 3/1000*sin(-pi/12)\n"
         "coordinates Q8 -1/1000 0.00167\n",
         {"incident V L7"}},
        // The foot of an altitude from a midpoint lying all but on the side, a few tenths of a
        // millionth from it: the listing holds the altitude as its right angle, whose short side
        // turns by its ends' rounding.
        {"an altitude a fraction of a millionth long, listed as its right angle",
         "coordinates Q9 3*cos(2.069970563708329) 3*sin(2.069970563708329)\n"
         "point H\n"
         "distance Q9 H 0.6819290532370241\n"
         "direction Q9H 11/8\n"
         "line l1\n"
         "incident l1 Q9\n"
         "slope l1 2\n"
         "parabola p2 H Q9\n"
         "point P\n"
         "incident P p2\n"
         "line l3\n"
         "coefficients l3 -1 -1 -1/4\n"
         "point T1\n"
         "distance P T1 7/3\n"
         "slope T1P 1/3*sqrt(2)\n"
         "median P1 Q9 P T1\n"
         "inside T1 p2\n"
         "counterclockwise Q9 P P1\n"
         "perpendicularbisector m4 Q9 H\n"
         "altitude S1 P1 T1 Q9\n"
         "intersection V6 m4 p2\n"
         "intersection P7 p2 m4 other=V6\n"
         "circumcircle k5 T3 V6 H Q9\n"
         "line l6\n"
         "incident l6 Q9\n"
         "incident P1 l6\n"
         "point S6\n"
         "congruent HT1 Q9S6\n"
         "direction Q9S6 arccos(1/2)\n",
         {"midpoint P1 P T1", "angle P1S1 Q9T1 (pi*1/2)"}},
    };
    const std::vector<std::string> modes[] = {{}, {"nooptimize"}};
    constexpr int kSeeds = 5;
    std::vector<std::string> faults(std::size(rows) * 2 * kSeeds);
    ForEachInParallel(faults.size(), [&](std::size_t k) {
        const Row& row = rows[k / (2 * kSeeds)];
        const std::vector<std::string>& options = modes[k / kSeeds % 2];
        const int seed = int(k % kSeeds) + 1;
        const Listing first = Export(row.program, seed, options);
        std::string& fault = faults[k];
        for (const std::string& message : first.errors)
            if (std::find(row.said.begin(), row.said.end(), message) == row.said.end())
                fault += "the run says: " + message + "\n";
        const std::vector<std::string> lines = Lines(first.lmb);
        auto at = lines.begin();
        for (const std::string& expected : row.lines) {
            const auto found =
                std::find_if(at, lines.end(), [&](const std::string& line) { return line.starts_with(expected); });
            if (found == lines.end()) fault += "no line \"" + expected + "\"\n";
            else at = found;
        }
        for (const std::string& beginning : row.absent)
            for (const std::string& line : lines)
                if (line.starts_with(beginning)) fault += "a line not given: " + line + "\n";
        const Listing second = Export(first.lmb, seed, options);
        for (const std::string& message : second.errors) fault += "the re-run says: " + message + "\n";
        // The re-run's measures read the same objects in the same closed forms.
        for (std::size_t m = 0; m < std::max(first.measures.size(), second.measures.size()); ++m)
            if (m >= first.measures.size() || m >= second.measures.size() || first.measures[m] != second.measures[m])
                fault += "the re-run measures " + (m < second.measures.size() ? second.measures[m] : "nothing") +
                         " for " + (m < first.measures.size() ? first.measures[m] : "nothing") + "\n";
        fault += MovedPoints(first, second);
        if (!fault.empty()) fault += first.lmb;
    });
    for (std::size_t k = 0; k < faults.size(); ++k)
        EXPECT_TRUE(faults[k].empty()) << rows[k / (2 * kSeeds)].fault << " at seed " << k % kSeeds + 1
                                       << (k / kSeeds % 2 ? " nooptimize" : "") << "\n"
                                       << faults[k];
}

// A listing re-run with its sketches moved, here all left out, places its points anew: it keeps
// the sides, turns, order and insides that the program's location lines and a circle touching a
// triangle's sides from outside ask for, as the first run had them. At a sample of seeds 1 to 5,
// plain and with nooptimize (LUMBRA_TEST_SEEDS=all runs every seed).
TEST(LmbRoundTrip, ListingKeepsItsSidesWithItsSketchesMoved) {
    const std::string program =
        "triangle A B C\ndistance A B 4\ndistance B C 3\ndistance C A 2\npoint P\ndistance P A 1\n"
        "distance P B 4\nclockwise A B C\ncounterclockwise A C B\nsameside P C AB\npoint S\ndistance S A 2.5\n"
        "distance S B 2.5\noppositeside S C AB\ncircle c A\nradius c 1\noutside S c\npoint Q\ndistance Q B 3.5\n"
        "between Q A B\ninside Q c\npoint R\ninsidetriangle R A B C\nacute B A C\nobtuse A C B\nconvex A B C\n"
        "circle e A\nradius e 0.5\ncircleinside e c\ncircle f C\nradius f 0.2\ncircleoutside f c\ncircle d B\n"
        "radius d 3.5\ncircleoverlaps c d\nexcircle k E T A B C\n";
    // The turns whose sense the first run's figure fixes: the triangle's, a point's side of AB,
    // the inside of the triangle and the side of BC that the excentre lies on.
    const std::vector<std::array<const char*, 3>> turns = {{"A", "B", "C"}, {"A", "B", "P"}, {"A", "B", "S"},
                                                           {"A", "B", "R"}, {"B", "C", "R"}, {"C", "A", "R"},
                                                           {"B", "C", "E"}};
    const std::vector<std::string> modes[] = {{}, {"nooptimize"}};
    std::vector<std::pair<std::size_t, int>> cases; // the mode and the seed
    for (std::size_t mode = 0; mode < 2; ++mode)
        for (int seed : RowSeeds(mode, 5, 2)) cases.push_back({mode, seed});
    std::vector<std::string> faults(cases.size());
    ForEachInParallel(faults.size(), [&](std::size_t k) {
        const std::vector<std::string>& options = modes[cases[k].first];
        const int seed = cases[k].second;
        const Listing first = Export(program, seed, options);
        std::string& fault = faults[k];
        for (const std::string& message : first.errors) fault += "the run says: " + message + "\n";
        const std::string moved = std::regex_replace(first.lmb, std::regex(" sketch=\\([^)]*\\)"), "");
        const Listing second = Export(moved, seed, options);
        for (const std::string& message : second.errors) fault += "the re-run says: " + message + "\n";
        auto before = Objects(first.xml), after = Objects(second.xml);
        auto turn = [](std::map<std::string, Coordinates>& at, const std::array<const char*, 3>& names) {
            const Coordinates &a = at[names[0]], &b = at[names[1]], &c = at[names[2]];
            if (a.empty() || b.empty() || c.empty()) return 0;
            return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]) > 0 ? 1 : -1;
        };
        for (const auto& names : turns)
            if (turn(before, names) == 0 || turn(before, names) != turn(after, names))
                fault += std::string(names[0]) + names[1] + names[2] + " turns the other way\n";
        // Q between A and B, and inside the circle of radius 1 about A; S outside it.
        auto dot = [&](const char* p, const char* from, const char* to) {
            const Coordinates &a = after[p], &b = after[from], &c = after[to];
            return a.empty() || b.empty() || c.empty() ? 0.0
                                                       : (a[0] - b[0]) * (c[0] - b[0]) + (a[1] - b[1]) * (c[1] - b[1]);
        };
        if (!(dot("Q", "A", "B") > 0 && dot("Q", "B", "A") > 0)) fault += "Q is not between A and B\n";
        if (!(dot("Q", "A", "Q") < 1)) fault += "Q is not inside c\n";
        if (!(dot("S", "A", "S") > 1)) fault += "S is not outside c\n";
        if (!fault.empty()) fault += moved;
    });
    for (std::size_t k = 0; k < faults.size(); ++k)
        EXPECT_TRUE(faults[k].empty()) << "at seed " << cases[k].second << (cases[k].first ? " nooptimize" : "") << "\n"
                                       << faults[k];
}

// The generator's programs, plain and written in degrees, each at a sample of seeds 1 to 3 in
// turn, plain and with nooptimize (LUMBRA_TEST_SEEDS=all runs every seed): a listing of a run
// without a diagnostic re-runs without one to the same points.
TEST(LmbRoundTrip, GeneratedProgramsReRunInRadiansAndDegrees) {
    const std::vector<std::pair<std::string, std::string>> programs = GeneratedPrograms(12);
    struct Case {
        std::size_t program;
        int seed;
        bool nooptimize;
    };
    std::vector<Case> cases;
    for (std::size_t i = 0; i < programs.size(); ++i)
        for (bool nooptimize : {false, true})
            for (int seed : RowSeeds(2 * i + nooptimize, 3, 1)) cases.push_back({i, seed, nooptimize});
    std::vector<std::string> faults(cases.size());
    ForEachInParallel(cases.size(), [&](std::size_t k) {
        const Case& c = cases[k];
        faults[k] = RoundTripFaults(programs[c.program].second, c.seed,
                                    c.nooptimize ? std::vector<std::string>{"nooptimize"} : std::vector<std::string>{});
    });
    for (std::size_t k = 0; k < cases.size(); ++k)
        EXPECT_TRUE(faults[k].empty()) << programs[cases[k].program].first << " at seed " << cases[k].seed
                                       << (cases[k].nooptimize ? " nooptimize" : "") << "\n"
                                       << faults[k];
}

// A figure a thousandth across whose traced or moved curve reads a tritangent circle's contact
// with a side: the listing's exact coordinates make the re-run read that contact from its own
// expressions, where it must be the side's foot of the centre for the curve to pass through the
// figure's points. At a sample of seeds 1 to 20, and 1 to 10 with nooptimize (LUMBRA_TEST_SEEDS=all
// runs every seed), the run says nothing and its listing re-runs to the same points.
TEST(LmbRoundTrip, AContactOnATouchedSideReRunsInAThousandthFigure) {
    const char* const traced =
        "point F\ndistance Q6 F 1/1000\nslope FQ6 1/2\npoint S3\ndistance F S3 0.00123537\n"
        "excircle k2 R7 V5 Q6 F S3\nparametric P3 k2 t4\nmidpoint E P3 V5\n";
    const char* const placed = "coordinates Q6 1/3000*sqrt(7)*cos(-arccos(-6/7)) 1/3000*sqrt(7)*sin(-arccos(-6/7))\n";
    const std::string rows[] = {
        std::string(placed) + traced + "angle S3 F Q6 pi/3\nlocus L5 E t4 0 6.2831853\n",
        std::string("anglemode degrees\n") + placed + traced + "angle S3 F Q6 60\nlocus L5 E t4 0 360\n",
        "coordinates Q4 7/2000*cos(2.6383678) 7/2000*sin(2.6383678)\n"
        "function f3 2*cos(1*(x*1000))/1000+7/8/1000 -0.003537 0.0001284\npoint J\nincident J f3\nline l4\n"
        "coefficients l4 0.789616 -0.613602 0.0018330798\nintersection L f3 l4\nintersection Q7 l4 f3 other=L\n"
        "excircle k5 V8 S Q4 Q7 J\nreflectiontransform r7 l4\ntransformimage g8 r7 f3\n"
        "coordinates E -0.0032 0.0027\nvector u12 E S\ntranslationtransform t11 u12\ntransformcurve g13 t11 g8\n",
    };
    struct Case {
        std::size_t row;
        int seed;
        bool nooptimize;
    };
    std::vector<Case> cases;
    for (std::size_t row = 0; row < std::size(rows); ++row) {
        for (int seed : RowSeeds(2 * row, 20, 4)) cases.push_back({row, seed, false});
        for (int seed : RowSeeds(2 * row + 1, 10, 2)) cases.push_back({row, seed, true});
    }
    std::vector<std::string> faults(cases.size());
    ForEachInParallel(cases.size(), [&](std::size_t k) {
        const std::vector<std::string> options =
            cases[k].nooptimize ? std::vector<std::string>{"nooptimize"} : std::vector<std::string>{};
        const Listing first = Export(rows[cases[k].row], cases[k].seed, options);
        for (const std::string& message : first.errors) faults[k] += "the run says: " + message + "\n";
        if (faults[k].empty()) faults[k] = RoundTripFaults(rows[cases[k].row], cases[k].seed, options);
    });
    for (std::size_t k = 0; k < cases.size(); ++k)
        EXPECT_TRUE(faults[k].empty()) << rows[cases[k].row] << "at seed " << cases[k].seed
                                       << (cases[k].nooptimize ? " nooptimize" : "") << "\n"
                                       << faults[k];
}

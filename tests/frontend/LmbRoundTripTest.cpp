// Listings written by "lumbra_export_test" read back into the same figure:
// conics, masses, springs and motors among the records; the examples and
// whole programs run again from their own listing.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "ProcessRunner.h"
#include "frontend/CommandParser.h"

namespace {

struct Listing {
    std::string lmb, xml, errors;
};

std::string Member(const std::string& answer, const char* member) {
    const ProcessResult j = RunProcess("/usr/bin/jq", {"-j", std::string(".") + member}, answer);
    EXPECT_EQ(j.exitStatus, 0) << j.err;
    return j.out;
}

Listing Export(const std::string& program) {
    const ProcessResult r = RunProcess(LUMBRA_BIN, {"lumbra_export_test", "xml", "nooptimize", "seed=1"}, program);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    return {Member(r.out, "lmb"), Member(r.out, "xml"), Member(r.out, "errors|length")};
}

std::map<std::string, std::pair<double, double>> Points(const std::string& xml) {
    std::map<std::string, std::pair<double, double>> points;
    const std::regex point("<point id='([^']*)' name='[^']*' x='([^']*)' y='([^']*)'>");
    for (std::sregex_iterator it(xml.begin(), xml.end(), point), end; it != end; ++it)
        points[(*it)[1]] = {std::stod((*it)[2]), std::stod((*it)[3])};
    return points;
}

// The listing with its sketch numbers left out: a second solve moves them in the last
// digits. The quadrant of an angle is left out too: the listing carries one orientation
// bit of the two, so a line whose normal the second solve reversed lists the other
// quadrant of the same figure (the points below are compared instead).
std::string WithoutSketches(const std::string& listing) {
    const std::string text = std::regex_replace(listing, std::regex("sketch=\\([^)]*\\)"), "sketch");
    return std::regex_replace(text, std::regex(" quadrant=[0-3]"), "");
}

// The listing runs with no more diagnostics than the program (a figure the solver could not
// meet without the fit says so again), puts every point within 1e-6 of the first run, and
// lists itself again.
void ExpectRoundTrip(const std::string& program, const std::string& what) {
    SCOPED_TRACE(what);
    const Listing first = Export(program);
    const Listing second = Export(first.lmb);
    EXPECT_LE(std::stoi(second.errors), std::stoi(first.errors)) << first.lmb;
    const auto before = Points(first.xml), after = Points(second.xml);
    EXPECT_EQ(before.size(), after.size());
    for (const auto& [name, p] : before) {
        ASSERT_TRUE(after.count(name)) << name;
        EXPECT_NEAR(after.at(name).first, p.first, 1e-6) << name;
        EXPECT_NEAR(after.at(name).second, p.second, 1e-6) << name;
    }
    EXPECT_EQ(WithoutSketches(second.lmb), WithoutSketches(first.lmb));
}

} // namespace

// Foci in name order with the point on the curve last, the parabola's focus first,
// generated mass names, spring options by key, and expressions without blanks.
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
    EXPECT_EQ(byWord["mass"], "mass A 2 name=mech_0\n");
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

TEST(LmbRoundTrip, ExamplesAndProgramsReadBack) {
    for (const auto& entry : std::filesystem::directory_iterator(std::string(LUMBRA_SOURCE_DIR) + "/examples")) {
        if (entry.path().extension() != ".lmb") continue;
        std::ifstream in(entry.path());
        std::ostringstream text;
        text << in.rdbuf();
        ExpectRoundTrip(text.str(), entry.path().filename().string());
    }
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

// "tangent" refuses a graph or a parametric curve, so a tangency that "curvetangent" made
// with one lists as "curvetangent" through its point of contact, and reads back.
TEST(LmbRoundTrip, CurveTangentOfAGraphListsAsCurveTangent) {
    const char* const curves[] = {"function f x^2/4 -2 2\n", "parametriccurve f cos(t) sin(2*t) 0 6.2831853\n"};
    for (const char* curve : curves) {
        const std::string program = std::string(curve) + "line s\npoint T\ncurvetangent f s T\n";
        const Listing first = Export(program);
        EXPECT_EQ(first.errors, "0") << program;
        EXPECT_NE(first.lmb.find("curvetangent f s T\n"), std::string::npos) << first.lmb;
        EXPECT_EQ(first.lmb.find("tangent s f"), std::string::npos) << first.lmb;
        ExpectRoundTrip(program, curve);
    }
}

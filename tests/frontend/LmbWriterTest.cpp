/*
 * Checks how command records become program text, from one line up to a whole listing. The first
 * tests write single records, parse them back and compare signatures, the normalised keys that
 * also decide sorting and suppression. The next ones feed constructions, constraints and
 * suppressions to a visitor by hand and compare its complete output. The last takes a solved model
 * through the engine interface to a listing, then reads and rewrites each line to show that the
 * text is stable.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/Utility.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "frontend/CommandParser.h"
#include "frontend/LumbraProgramVisitor.h"
#include "model/CFModel.h"

namespace {

// Options are held in a map, so they come out sorted by key whatever order a caller lists them in.
ParsedCommand Record(const char* word, std::vector<std::string> args, std::map<std::string, std::string> options = {}) {
    ParsedCommand command;
    command.command = CEString(word);
    command.args = std::move(args);
    command.options = std::move(options);
    return command;
}

std::string Line(const ParsedCommand& command) {
    std::ostringstream out;
    addToStream(out, command);
    return out.str();
}

// The record the command parser reads back from one written line.
ParsedCommand ReadBack(const std::string& line) {
    // The written line ends in a newline that is not part of the record, so it is dropped first.
    // The first word is then registered with a handler that does nothing, as just the parsed
    // record is wanted.
    std::string text = line;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    const std::string word = text.substr(0, text.find(' '));
    CommandParser parser;
    parser.registerCommand(word, [](const ParsedCommand&) {});
    return parser.parseLine(text);
}

// Expected coordinates are made from this text by swapping its first digit: "3" + kZero.substr(1)
// gives 3 with the same run of zeros after the point.
const std::string kZero = "0.00000000000000000";

} // namespace

TEST(LmbWriter, LinesQuoteArgumentsAndOrderOptions) {
    // An argument is quoted when it is empty or holds a blank, a tab, an equals sign, a quote or a
    // backslash; the last two are also escaped. Without quotes "a=b" would have the form of an
    // option.
    const struct {
        ParsedCommand record;
        std::string line;
    } cases[] = {
        {Record("point", {"A"}), "point A\n"},
        {Record("title", {""}), "title \"\"\n"},
        {Record("x", {"a b", "a=b", "a\"b", "a\\b", "a\tb", "plain"}),
         "x \"a b\" \"a=b\" \"a\\\"b\" \"a\\\\b\" \"a\tb\" plain\n"},
        {Record("spring", {"A", "B"},
                {{"springconstant", "3"},
                 {"name", "mech_0"},
                 {"naturallength", "1"},
                 {"actuatorforce", "0"},
                 {"dampingcoefficient", "2"}}),
         "spring A B actuatorforce=0 dampingcoefficient=2 name=mech_0 naturallength=1 springconstant=3\n"},
        // Option values are read back as one token each: blanks never reach them.
        {Record("motor", {"OB1", "2*t + 1", "0"}, {{"name", "mech_1"}, {"velocity", "2*t + 1"}}),
         "motor OB1 \"2*t + 1\" 0 name=mech_1 velocity=2*t+1\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(Line(c.record), c.line);

    // Every line reads back as the record it was written from, blanks in option values aside.
    for (const auto& c : cases) {
        const ParsedCommand back = ReadBack(c.line);
        EXPECT_EQ(back.command, c.record.command);
        EXPECT_EQ(back.args, c.record.args) << c.line;
        ASSERT_EQ(back.options.size(), c.record.options.size()) << c.line;
        // The expected value is the original without its blanks: velocity "2*t + 1" must come back
        // as "2*t+1", while the same text as a quoted argument keeps them.
        for (const auto& [key, value] : c.record.options) {
            std::string compact;
            for (char ch : value)
                if (ch != ' ') compact += ch;
            EXPECT_EQ(back.options.at(key), compact);
        }
    }
}

TEST(LmbWriter, SignaturesNormaliseSymmetricArguments) {
    // Which arguments may swap depends on the command. A segment's two ends do, a midpoint's last
    // two, a distance's first two and an ellipse's two middle ones, F and G. A circle's do not, so
    // "circle c B A" stays. A bisector with a single argument after its name is left as it is, and
    // options do not enter the signature.
    const struct {
        ParsedCommand record;
        std::string signature;
    } cases[] = {
        {Record("segment", {"B", "A"}), "segment A B"},
        {Record("midpoint", {"M", "C", "A"}), "midpoint M A C"},
        {Record("distance", {"Q", "P", "5"}), "distance P Q 5"},
        {Record("ellipse", {"e", "G", "F", "P"}), "ellipse e F G P"},
        {Record("perpendicularbisector", {"l", "B"}), "perpendicularbisector l B"},
        {Record("circle", {"c", "B", "A"}), "circle c B A"},
        {Record("point", {"A"}, {{"sketch", "(1,2)"}}), "point A"},
    };
    // Each case is copied because normalizePositionals changes the record in place and the table
    // is const.
    for (auto c : cases) {
        normalizePositionals(c.record);
        EXPECT_EQ(commandSignature(c.record), c.signature);
    }
}

TEST(LmbWriter, TheWorkedExample) {
    lumbraProgramVisitor visitor;
    const std::string three = "3" + kZero.substr(1), four = "4" + kZero.substr(1);
    visitor.addConstruction(Record("point", {"B"}, {{"sketch", "(" + three + "," + four + ")"}}));
    visitor.addConstruction(Record("point", {"A"}, {{"sketch", "(" + kZero + "," + kZero + ")"}}));
    visitor.addConstruction(Record("segment", {"B", "A"}));
    visitor.addConstruction(Record("circle", {"C0", "A", "B"}));
    // These two incidences are added and then suppressed below, so suppression works on records
    // already given. Suppressing "incident B C0", which was never added, has no effect on the
    // result.
    visitor.addConstraint(Record("incident", {"A", "AB"}));
    visitor.addConstraint(Record("incident", {"B", "AB"}));
    visitor.addConstraint(Record("distance", {"B", "A", "5"}));
    visitor.suppressCommand(Record("incident", {"A", "AB"}));
    visitor.suppressCommand(Record("incident", {"B", "AB"}));
    visitor.suppressCommand(Record("incident", {"B", "C0"}));
    EXPECT_EQ(toUTF8(visitor.generateProgramString()), "point A sketch=(" + kZero + "," + kZero +
                                                           ")\npoint B sketch=(" + three + "," + four +
                                                           ")\ncircle C0 A B\nsegment A B\ndistance A B 5\n");
}

// Records sort by category, then by signature, stably; a relation that names the line a bisector
// of two lines makes comes after it.
TEST(LmbWriter, CategoriesThenSignaturesStably) {
    // The words are added out of order to show that category comes before spelling: parabola
    // follows segment, and midpoint follows both.
    lumbraProgramVisitor visitor;
    for (const char* word : {"midpoint", "parabola", "line", "point", "rotationtransform", "segment"})
        visitor.addConstruction(Record(word, {"X"}));
    // Both records have the signature "point A", so neither is merged away and they keep the order
    // of adding, (2,2) before (1,1).
    visitor.addConstruction(Record("point", {"A"}, {{"sketch", "(2,2)"}}));
    visitor.addConstruction(Record("point", {"A"}, {{"sketch", "(1,1)"}}));
    for (const char* word : {"animate", "spring", "anglebisector", "mass", "angle", "incident"})
        visitor.addConstraint(Record(word, {"X"}));
    // The two tangents differ in their option alone. One suppression of "tangent a" removes both,
    // since the options are not compared.
    visitor.addConstraint(Record("tangent", {"a"}, {{"k", "1"}}));
    visitor.addConstraint(Record("tangent", {"a"}, {{"k", "2"}}));
    visitor.suppressCommand(Record("tangent", {"a"}));
    EXPECT_EQ(toUTF8(visitor.generateProgramString()),
              "point A sketch=(2,2)\npoint A sketch=(1,1)\npoint X\nline X\nsegment X\nparabola X\nmidpoint X\n"
              "rotationtransform X\nanglebisector X\nangle X\nincident X\nmass X\nspring X\nanimate X\n");
    EXPECT_TRUE(lumbraProgramVisitor().generateProgramString().empty());
}

TEST(LmbWriter, SolvedFigureListing) {
    // The writer is installed before CreateLumbraProgram is called. The model is then solved,
    // copied into the interface and prepared for output, in that order, because the listing is
    // made from what the interface holds.
    InstallLumbraProgramWriter();
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi(&engine);
    CFModel model(10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180);
    model.AddPointWithCoordinates(CEString("B"), 3, 4);
    model.AddPointWithCoordinates(CEString("A"), 0, 0);
    model.AddSegment(CEString("B"), CEString("A"));
    model.AddCircle(CEString("c"), CEString("A"), CEString("B"));
    model.AddLineWithCoefficients(CEString("l"), 0, 1, -2);
    model.UpdateNewConstructions(1, CEString("program"), CEString(""));
    model.CreateNameBasedModel(nbi);
    model.PrepareForOutput(nbi);
    const std::string listing = toUTF8(nbi.CreateLumbraProgram());
    const std::string three = "3" + kZero.substr(1), four = "4" + kZero.substr(1);
    // The name leaves out the sign: this is minus two, the last coefficient of line l.
    const std::string one = "1" + kZero.substr(1), two = "-2" + kZero.substr(1);
    // Both points are searched for as one text, which also proves that B directly follows A
    // although it was added first.
    EXPECT_NE(
        listing.find("point A sketch=(" + kZero + "," + kZero + ")\npoint B sketch=(" + three + "," + four + ")\n"),
        std::string::npos)
        << listing;
    EXPECT_NE(listing.find("circle c A B\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("segment A B\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("line l sketch=(" + kZero + "," + one + "," + two + ")\n"), std::string::npos) << listing;
    // A and B lie on their segment and B on the circle, but those lines already imply it, so no
    // incidence may be listed.
    EXPECT_EQ(listing.find("incident"), std::string::npos) << listing;

    // Read back line by line, the listing's records are written again unchanged.
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);) EXPECT_EQ(Line(ReadBack(line)), line + "\n");
}

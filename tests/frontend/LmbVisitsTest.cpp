/*
 * Builds small figures through the engine's name-based interface, or bare curve objects, and
 * checks the program text a lumbraProgramVisitor makes of them. In the first test the figure is
 * complete before Listing runs, since the visitor reads the engine once and the text is then
 * searched line by line. In the second the curves are handed to one visitor directly and its text
 * is parsed back into records, so that argument counts and values can be compared.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "algebra/SymScalar.h"
#include "base/Utility.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "frontend/CommandParser.h"
#include "frontend/LumbraProgramVisitor.h"
#include "geometry/edgeConstraint.h"
#include "symgeometry/SymGFunction.h"
#include "symgeometry/SymGParametricCurve.h"

namespace {

CEString S(const char* text) { return CEString(text); }

// The order of the members matters: nbi is initialised with the address of engine, so engine must
// be declared first and outlive it.
struct Figure {
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi{&engine};

    SCGObject Get(const CEString& name) { return engine.LookupObject(name); }
    SCGObject Point(const char* name, double x, double y) {
        // The point first gets a name chosen by the interface. SetName replaces it, so the lookup
        // has to use the new name.
        const CEString made = nbi.AddPoint(x, y);
        nbi.SetName(made, S(name));
        return Get(S(name));
    }
    SCGObject Rename(const CEString& made, const char* name) {
        nbi.SetName(made, S(name));
        return Get(S(name));
    }
    std::string Listing() {
        lumbraProgramVisitor visitor;
        visitor.createModel(&engine, nbi.GetMechanicsEngine());
        return toUTF8(visitor.generateProgramString());
    }
};

// Matches a whole line, not a part of one: "distance A C 5" is not found in "distance A C 50". The
// first test is for the opening line, which has no newline before it.
bool Has(const std::string& listing, const std::string& line) {
    return listing.find(line + "\n") == 0 || listing.find("\n" + line + "\n") != std::string::npos;
}

} // namespace

TEST(LmbVisits, RelationsBecomeTheirCommandLines) {
    Figure f;
    SCGObject a = f.Point("A", 0, 0), b = f.Point("B", 4, 0), c = f.Point("C", 4, 3);
    f.Point("D", 1, 5);
    // The ends are given as B, A on purpose: the listing is expected to say "segment A B". The
    // midpoint of C, A and the bisector of D, A below test the same reordering.
    SCGObject ab = f.Get(f.nbi.AddSegment(S("B"), S("A")));
    SCGObject bc = f.Get(f.nbi.AddSegment(S("B"), S("C")));
    f.Rename(f.nbi.AddMidpoint(S("C"), S("A")), "M");
    // The bisector keeps the name the interface gave it, so the expected line is built from that
    // name.
    const CEString bisector = f.nbi.AddPerpendicularBisector(S("D"), S("A"));
    SCGObject circle = f.Rename(f.nbi.AddCircle(S("A"), S("D")), "c");
    SCGObject l1 = f.Rename(f.nbi.AddLine(1, 0, -7), "k");
    SCGObject l2 = f.Rename(f.nbi.AddLine(1, 1, -9), "m");
    bool ok = false;
    f.engine.AddDistance(a, c, SymScalar(5), ok);
    // The value written is the one given here, not one measured: c runs through D, about 5.1 from
    // A, yet the line expected is "radius c 2".
    f.engine.AddRadius(circle, SymScalar(2), ok);
    // The two segments share B, so this angle is written by three points, "angle A B C". The next
    // one, between k and m, is written by its two lines.
    SCGObject corner = f.engine.AddAngle(ab, bc, SymScalar(1), ok, 1, 1, false, false);
    SCGObject crossing = f.engine.AddAngle(l1, l2, SymScalar(3), ok, 1, 1, false, false);
    f.engine.AddSlope(l2, SymScalar(2), ok);
    f.engine.AddCoordinates(f.Get(S("D")), SymScalar(1), SymScalar(5), ok);

    const std::string listing = f.Listing();
    SCOPED_TRACE(listing);
    EXPECT_TRUE(Has(listing, "segment A B"));
    EXPECT_TRUE(Has(listing, "segment B C"));
    EXPECT_TRUE(Has(listing, "midpoint M A C"));
    EXPECT_TRUE(Has(listing, "circle c A D"));
    const std::string line_name = toUTF8(bisector);
    EXPECT_TRUE(Has(listing, "perpendicularbisector " + line_name + " A D"));
    EXPECT_EQ(listing.find("line " + line_name + " "), std::string::npos);
    EXPECT_TRUE(Has(listing, "distance A C 5"));
    EXPECT_TRUE(Has(listing, "radius c 2"));
    EXPECT_TRUE(Has(listing, "slope m 2"));
    EXPECT_TRUE(Has(listing, "coordinates D 1 5"));
    // Both forms carry the quadrant that reads back to the angle the figure holds; that the
    // re-read figure is the same is checked by the listing's round trips.
    ASSERT_TRUE(corner && crossing);
    // The written quadrant is the opposite of the lowest flag bit: a set bit gives quadrant=0, a
    // clear one quadrant=1. The cast needs the non-null check above.
    const bool corner_bit = (static_cast<gangle*>(corner.get())->flags() & 1u) != 0;
    EXPECT_TRUE(Has(listing, std::string("angle A B C 1 quadrant=") + (corner_bit ? "0" : "1")));
    EXPECT_NE(listing.find("\nangle k m 3 quadrant="), std::string::npos);
    // Incidences the circle and segment lines imply are not written.
    EXPECT_EQ(listing.find("incident D c"), std::string::npos);
    EXPECT_EQ(listing.find("incident A AB"), std::string::npos);
    // Every construction line comes before every constraint line.
    EXPECT_LT(listing.find("perpendicularbisector"), listing.find("angle "));
    EXPECT_LT(listing.find("point D"), listing.find("segment A B"));
}

// Curves carry their expressions and, when it is not empty, their parameter range
// in "%f" numbers; each expression is one argument when read back.
TEST(LmbVisits, CurvesWithTheirExpressionsAndRanges) {
    const SymScalar x(CEString("x"), SCReal(0), false), t(CEString("t"), SCReal(0), false);
    SymGFunction graph(nullptr, x * x + SymScalar(1), x, SCReal(-1), SCReal(2));
    graph.name("f");
    // A range from 1 to 1 is empty, so g is written with its name and expression alone.
    SymGFunction open(nullptr, x * SymScalar(3), x, SCReal(1), SCReal(1));
    open.name("g");
    // The constructor takes the range before the expressions, but the written line puts it after
    // them: name, 2t, t*t, 0, 0.5, which makes five arguments.
    SymGParametricCurve curve(nullptr, SCReal(0), SCReal(0.5), t * SymScalar(2), t * t, t);
    curve.name("k");
    lumbraProgramVisitor visitor;
    graph.Accept(visitor);
    open.Accept(visitor);
    curve.Accept(visitor);
    const std::string listing = toUTF8(visitor.generateProgramString());
    SCOPED_TRACE(listing);
    std::istringstream in(listing);
    std::map<std::string, ParsedCommand> read;
    for (std::string line; std::getline(in, line);) {
        const std::string word = line.substr(0, line.find(' '));
        CommandParser parser;
        parser.registerCommand(word, [](const ParsedCommand&) {});
        const ParsedCommand command = parser.parseLine(line);
        // Records are keyed by the curve's name, their first argument; a line without arguments
        // falls back to its command word, so args[0] is not read from an empty list.
        read[command.args.empty() ? word : command.args[0]] = command;
    }
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(toUTF8(read["f"].command), "function");
    ASSERT_EQ(read["f"].args.size(), 4u);
    EXPECT_EQ(read["f"].args[2], "-1.000000");
    EXPECT_EQ(read["f"].args[3], "2.000000");
    EXPECT_EQ(read["g"].args.size(), 2u); // an empty range writes none
    EXPECT_EQ(toUTF8(read["k"].command), "parametriccurve");
    ASSERT_EQ(read["k"].args.size(), 5u);
    EXPECT_EQ(read["k"].args[3], "0.000000");
    EXPECT_EQ(read["k"].args[4], "0.500000");
    // Each expression names its own variable.
    EXPECT_NE(read["f"].args[1].find('x'), std::string::npos);
    EXPECT_NE(read["k"].args[1].find('t'), std::string::npos);
}

// The figure and setting words, fed line by line to a command handler: the diagnostic of a
// short line, the model each complete line leaves, and the order in which arguments reach it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "CommandWordsSession.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "model/CFConstraint.h"
#include "model/CFConstructionBasic.h"
#include "model/CFConstructionMeasurement.h"
#include "model/CFConstructionMechanical.h"
#include "model/CFConstructionTransform.h"
#include "model/CFModel.h"

namespace {

// The count comes from walking the construction list from its start, so it costs one pass per
// call. The tests compare two such counts, taken before and after a line, to learn whether that
// line added anything.
std::size_t CountConstructions(CFModel& model) {
    std::size_t count = 0;
    // The walk advances inside the loop condition, and a null from next() ends the loop. An empty
    // list therefore gives 0, and nothing else in the loop may call next() or an element would be
    // skipped.
    for (CFConstructionList::Walk walk(model.GetConstructions()); walk.next();) ++count;
    return count;
}

// A row pairs one incomplete line with the two numbers its diagnostic must carry. Both numbers
// count positional arguments: in "distance A name=d" the option is left out, so received is 1. An
// empty quoted argument is not counted either, as the row for point with "" expects 0.
struct ShortLine {
    const char* line;
    // This is the count the diagnostic reports, which need not be the smallest count the word
    // accepts. "distance A name=d" reports 3, although "distance AB 5" is complete with two
    // arguments.
    std::int32_t expected;
    std::int32_t received;
};

// One line per word with too few arguments, and the counts its diagnostic reports.
const ShortLine kShortLines[] = {
    {"point \"\"", 1, 0},
    {"point", 1, 0},
    {"line", 1, 0},
    {"segment", 1, 0},
    {"vector v A", 3, 2},
    {"polygon A B", 3, 2},
    {"triangle A B", 3, 2},
    {"cyclicpolygon c O A B", 5, 4},
    {"pointonsegment P", 2, 1},
    {"intersection P l", 3, 2},
    {"circle c", 2, 1},
    {"circumcircle c O A B", 5, 4},
    {"incircle c I T A B", 6, 5},
    {"excircle c I T A B", 6, 5},
    {"ellipse e F G", 4, 3},
    {"hyperbola e F G", 4, 3},
    {"parabola p F", 3, 2},
    {"midpoint M A", 3, 2},
    {"median M A B", 4, 3},
    {"altitude H A B", 4, 3},
    {"project H P", 3, 2},
    {"perpendicularbisector m A", 3, 2},
    {"anglebisector l m external=true", 4, 2},
    {"reflection A B", 3, 2},
    {"reflectiontransform r", 2, 1},
    {"rotationtransform r O", 3, 2},
    {"dilationtransform d O", 3, 2},
    {"translationtransform t", 2, 1},
    {"transformimage Q T", 3, 2},
    {"transformcurve Q T", 3, 2},
    {"function f", 2, 1},
    {"polarfunction f", 2, 1},
    {"parametriccurve", 1, 0},
    {"parametric P l name=u", 3, 2},
    {"locus L P", 3, 2},
    {"family F c count=5", 3, 2},
    {"envelope E l position=negative", 3, 2},
    {"curvetangent c t", 3, 2},
    {"incident A", 2, 1},
    {"tangent a", 2, 1},
    {"parallel l", 2, 1},
    {"perpendicular l", 2, 1},
    {"congruent AB", 2, 1},
    {"distance A name=d", 3, 1},
    {"angle l m quadrant=1", 4, 2},
    {"radius c", 2, 1},
    {"coordinates P 1", 3, 2},
    {"slope l", 2, 1},
    {"direction l", 2, 1},
    {"sameside P Q", 3, 2},
    {"oppositeside P Q", 3, 2},
    {"clockwise A B", 3, 2},
    {"counterclockwise A B", 3, 2},
    {"insidetriangle X P Q", 4, 3},
    {"between P A", 3, 2},
    {"circleinside c", 2, 1},
    {"circleoutside c", 2, 1},
    {"circleoverlaps c", 2, 1},
    {"inside P", 2, 1},
    {"outside P", 2, 1},
    {"acute A B", 3, 2},
    {"obtuse A B", 3, 2},
    {"convex A B", 3, 2},
    {"concave A B", 3, 2},
    {"measure", 1, 0},
    {"equation l", 2, 1},
    {"coefficients L 1 0", 4, 3},
    {"value t", 2, 1},
    {"mass P name=m", 2, 1},
    {"spring A springconstant=3", 2, 1},
    {"motor d", 2, 1},
    {"freeconstraint", 1, 0},
    {"animate duration=3", 1, 0},
    {"simulate", 1, 0},
    {"title", 1, 0},
    {"caption", 1, 0},
    {"viewbox 0 0 1", 4, 3},
    {"definefunction f x", 3, 2},
    {"appstyle", 1, 0},
    {"arbitrarypoints", 1, 0},
    {"displayproperties color=red", 1, 0},
    {"defaultproperties color=red", 1, 0},
    {"anglemode", 1, 0},
};

TEST(CommandWords, ShortLineGivesOneDiagnosticAndAddsNothing) {
    for (const ShortLine& row : kShortLines) {
        SCOPED_TRACE(row.line);
        // A new session per row restarts the line counter at 0 and drops earlier errors, which is
        // what lets the checks below use a fixed line number and a fixed error count.
        WordSession s;
        s.Run("point Z");
        // The count is taken after Z and before the short line, so whatever the session and Z put
        // in the list cancels out of the comparison further down.
        const std::size_t before = CountConstructions(s.Model());
        s.Run(row.line);
        s.Run("point Y"); // the next line still runs
        const auto& errors = s.Model().GetErrors();
        // This has to be a fatal check, because the next statement reads errors[0]. On failure the
        // diagnostics' text is printed, so an unexpected second message can be seen at once.
        ASSERT_EQ(errors.size(), 1u) << Messages(s.Model());
        // The cast proves the kind of error as well as giving access to its counts. Any other
        // diagnostic, such as one about a missing object, yields null and stops this test before
        // the counts are read.
        const auto* e = dynamic_cast<const InsufficientArgsError*>(errors[0]->error.get());
        ASSERT_NE(e, nullptr) << Messages(s.Model());
        EXPECT_EQ(e->expectedArgs, row.expected);
        EXPECT_EQ(e->receivedArgs, row.received);
        EXPECT_EQ(errors[0]->line, 2);
        // The one extra construction is Y. If the short line had left a half-built element behind,
        // the count would be higher, even though the diagnostic was right.
        EXPECT_EQ(CountConstructions(s.Model()), before + 1);
        EXPECT_TRUE(s.Model().GeneratesPoint(CEString(L"Y")));
        // Words such as animate, title and caption leave their effect in fields of the model, so
        // these fields are checked beside the construction count.
        EXPECT_EQ(s.Model().GetAnimation().variable, CEString());
        EXPECT_EQ(s.Model().m_title, CEString());
        EXPECT_TRUE(s.Model().m_caption.empty());
    }
}

// The check runs from the command table to the rows, so a word added to the table fails here until
// it gets a short line. A row whose word is missing from the table would not be noticed by this
// test.
TEST(CommandWords, EveryFigureAndSettingWordHasAShortLine) {
    std::set<std::string> covered;
    for (const ShortLine& row : kShortLines) {
        const std::string line(row.line);
        // The word is the text up to the first space. For a bare word such as "line" find returns
        // npos, and substr then takes the whole string.
        covered.insert(line.substr(0, line.find(' ')));
    }
    // These words are exempt from needing a short line. Three of them still need a row among the
    // long lines, where only "invalidcommand" is skipped.
    const std::set<std::string> own{"invalidcommand", "test", "end", "mechanicstest"};
    for (const CommandTableEntry& entry : CommandHandler::CommandTable()) {
        if (own.count(entry.word)) continue;
        EXPECT_TRUE(covered.count(entry.word)) << entry.word;
    }
}

// One line per word that gives it more than it reads: a positional argument too many
// (expected, received), or an option it does not take (expected 0, and the option). Nothing a
// line says is dropped in silence: it is said, and the line adds nothing.
struct LongLine {
    const char* line;
    // The limit belongs to the form the line uses, not to the word alone. "congruent AB CD EF"
    // expects 2 and "congruent A B C D E" expects 4; likewise "parametriccurve" reports 1 for two
    // arguments but 5 for six.
    std::int32_t expected;
    // This counts all the positional arguments on the line, not just the surplus: "point A 1 2"
    // gives 3 against a limit of 1.
    std::int32_t received;
    // This field selects the kind of error the test looks for. Null means too many arguments, with
    // the two counts compared; otherwise it is the option's key without the equals sign, and the
    // counts are not read.
    const char* option;
};

// Several words have more than one row, either because their limit changes with the form or
// because they are tried with both a surplus argument and a foreign option, as "intersection" is.
const LongLine kLongLines[] = {
    {"point A 1 2", 1, 3, nullptr},
    {"point A skech=(1,2)", 0, 0, "skech"},
    {"line l A B", 1, 3, nullptr},
    {"line l sketch=(1,0,0) other=m", 0, 0, "other"},
    {"segment A B C", 2, 3, nullptr},
    {"vector v A B C", 3, 4, nullptr},
    {"polygon A B C sketch=(1,2)", 0, 0, "sketch"},
    {"triangle A B C count=3", 0, 0, "count"},
    {"cyclicpolygon c O A B C other=D", 0, 0, "other"},
    {"pointonsegment P AB C", 2, 3, nullptr},
    {"intersection P l m n", 3, 4, nullptr},
    {"intersection P l m count=2", 0, 0, "count"},
    {"circle c O A B", 3, 4, nullptr},
    {"circumcircle c O A B C external=true", 0, 0, "external"},
    {"incircle c I T A B C D", 6, 7, nullptr},
    {"excircle c I T A B C D", 6, 7, nullptr},
    {"ellipse e F G P Q", 4, 5, nullptr},
    {"hyperbola e F G P Q", 4, 5, nullptr},
    {"parabola p F V W", 3, 4, nullptr},
    {"midpoint M A B C", 3, 4, nullptr},
    {"median M A B C D", 4, 5, nullptr},
    {"altitude H A B C D", 4, 5, nullptr},
    {"project H P l m", 3, 4, nullptr},
    {"perpendicularbisector m A B C", 3, 4, nullptr},
    {"anglebisector b A P B C", 4, 5, nullptr},
    {"anglebisector b l m quadrant=1", 0, 0, "quadrant"},
    {"reflection A B l m", 3, 4, nullptr},
    {"reflectiontransform r l m", 2, 3, nullptr},
    {"rotationtransform r O 1 2", 3, 4, nullptr},
    {"dilationtransform d O 2 3", 3, 4, nullptr},
    {"translationtransform t v w", 2, 3, nullptr},
    {"transformimage Q T P R", 3, 4, nullptr},
    {"transformcurve Q T P R", 3, 4, nullptr},
    {"function f x^2 0 1 2", 4, 5, nullptr},
    {"polarfunction f theta 0 1 2", 4, 5, nullptr},
    {"parametriccurve s cos(t)", 1, 2, nullptr},
    {"parametriccurve s cos(t) sin(t) 0 1 2", 5, 6, nullptr},
    {"parametric P A B 0.5 1", 4, 5, nullptr},
    {"locus L P t 0 1 2", 5, 6, nullptr},
    {"family F c t 0 1 2", 5, 6, nullptr},
    {"envelope E l t 0 1 2", 5, 6, nullptr},
    {"envelope E l t count=3", 0, 0, "count"},
    {"curvetangent c l P Q", 3, 4, nullptr},
    {"incident A l m", 2, 3, nullptr},
    {"tangent a b c", 2, 3, nullptr},
    {"parallel l m n", 2, 3, nullptr},
    {"perpendicular l m n", 2, 3, nullptr},
    {"congruent AB CD EF", 2, 3, nullptr},
    {"congruent A B C D E", 4, 5, nullptr},
    {"distance A B 1 2", 3, 4, nullptr},
    {"distance A B 1 quadrant=1", 0, 0, "quadrant"},
    {"angle A B C 1 2", 4, 5, nullptr},
    {"radius c 1 2", 2, 3, nullptr},
    {"coordinates P 1 2 3", 3, 4, nullptr},
    {"slope l 1 2", 2, 3, nullptr},
    {"direction l 1 2", 2, 3, nullptr},
    {"sameside P Q l m", 3, 4, nullptr},
    {"oppositeside P Q l m", 3, 4, nullptr},
    {"clockwise A B C D", 3, 4, nullptr},
    {"counterclockwise A B C D", 3, 4, nullptr},
    {"insidetriangle X P Q R S", 4, 5, nullptr},
    {"between P A B C", 3, 4, nullptr},
    {"circleinside c d e", 2, 3, nullptr},
    {"circleoutside c d e", 2, 3, nullptr},
    {"circleoverlaps c d e", 2, 3, nullptr},
    {"inside P c d", 2, 3, nullptr},
    {"outside P c d", 2, 3, nullptr},
    {"acute A B C D", 3, 4, nullptr},
    {"obtuse A B C D", 3, 4, nullptr},
    {"convex A B C count=3", 0, 0, "count"},
    {"concave A B C quadrant=1", 0, 0, "quadrant"},
    {"measure distance(A,B) + 1", 1, 3, nullptr},
    {"equation l \"x=1\" y", 2, 3, nullptr},
    {"coefficients L 1 0 -3 4", 4, 5, nullptr},
    {"value t 1 0 2 3", 4, 5, nullptr},
    {"mass P 1 2", 2, 3, nullptr},
    {"spring A B springconstant=3 stiffness=2", 0, 0, "stiffness"},
    {"spring A B C", 2, 3, nullptr},
    {"motor d 1 2 3", 3, 4, nullptr},
    {"freeconstraint d e", 1, 2, nullptr},
    {"animate t 0 1 10", 3, 4, nullptr},
    {"animate t speed=2", 0, 0, "speed"},
    {"simulate d speed=2 count=3", 0, 0, "count"},
    {"title a b", 1, 2, nullptr},
    {"caption a b", 1, 2, nullptr},
    {"viewbox 0 0 1 1 2", 4, 5, nullptr},
    {"definefunction f x x^2 y", 3, 4, nullptr},
    {"appstyle 2 3", 1, 2, nullptr},
    {"arbitrarypoints polar cartesian", 1, 2, nullptr},
    {"displayproperties all name=k", 0, 0, "name"},
    {"defaultproperties point sketch=(1,2)", 0, 0, "sketch"},
    {"anglemode degrees radians", 1, 2, nullptr},
    {"anglemode degrees color=red", 0, 0, "color"},
    {"test a b", 1, 2, nullptr},
    {"end a", 0, 1, nullptr},
    {"mechanicstest a", 0, 1, nullptr},
};

// The sequence is the same as for short lines: a good point, the faulty line, a good point. What
// differs is that the row's option decides which of two error types must appear.
TEST(CommandWords, LongLineGivesOneDiagnosticAndAddsNothing) {
    for (const LongLine& row : kLongLines) {
        SCOPED_TRACE(row.line);
        WordSession s;
        s.Run("point Z");
        // Z is already in the list at this point, so the later comparison with before + 1 leaves
        // room for Y and for nothing from the long line.
        const std::size_t before = CountConstructions(s.Model());
        s.Run(row.line);
        s.Run("point Y"); // the next line still runs
        const auto& errors = s.Model().GetErrors();
        ASSERT_EQ(errors.size(), 1u) << Messages(s.Model());
        EXPECT_EQ(errors[0]->line, 2);
        // An option the word does not take and a surplus argument are separate error types, so a
        // row tests one or the other. A row with both faults could not be described here, since
        // just one diagnostic is allowed.
        if (row.option) {
            const auto* e = dynamic_cast<const UnknownOptionError*>(errors[0]->error.get());
            ASSERT_NE(e, nullptr) << Messages(s.Model());
            EXPECT_EQ(e->option, CEString(row.option));
            // The message names the options the word does take, and not the one given.
            for (const CEString& taken : e->validOptions) EXPECT_NE(taken, CEString(row.option));
        } else {
            // The option is null on this branch, so the numbers of the row apply. The null check
            // after the cast must stay fatal, because e is dereferenced right after it.
            const auto* e = dynamic_cast<const TooManyArgsError*>(errors[0]->error.get());
            ASSERT_NE(e, nullptr) << Messages(s.Model());
            EXPECT_EQ(e->expectedArgs, row.expected);
            EXPECT_EQ(e->receivedArgs, row.received);
        }
        // A surplus argument must cancel the whole line rather than be cut off. "circle c O A B"
        // may not leave a circle through A, so the only growth allowed is Y.
        EXPECT_EQ(CountConstructions(s.Model()), before + 1);
        EXPECT_TRUE(s.Model().GeneratesPoint(CEString(L"Y")));
        // "animate t 0 1 10" and "title a b" would show up in these fields if the line were
        // carried out before its arguments were checked.
        EXPECT_EQ(s.Model().GetAnimation().variable, CEString());
        EXPECT_EQ(s.Model().m_title, CEString());
    }
}

// Every word has a row in the table of what it takes, and a long line here; a word whose
// arguments are unbounded is given an option it does not take.
TEST(CommandWords, EveryWordSaysWhatItDoesNotTake) {
    // The set is built from the rows themselves, and repeated words collapse into one entry, so a
    // word with three rows counts the same as a word with one.
    std::set<std::string> covered;
    for (const LongLine& row : kLongLines) {
        const std::string line(row.line);
        covered.insert(line.substr(0, line.find(' ')));
    }
    // Two things are needed for a word in the table: a rule for its arguments and a long line in
    // this file. A new command fails here until both exist. Here "test", "end" and "mechanicstest"
    // are not exempt.
    for (const CommandTableEntry& entry : CommandHandler::CommandTable()) {
        if (std::string(entry.word) == "invalidcommand") continue;
        EXPECT_TRUE(CommandHandler::HasArgumentRule(entry.word)) << entry.word;
        EXPECT_TRUE(covered.count(entry.word)) << entry.word;
    }
    // The options a word takes are the ones its handler or the style reads.
    const std::vector<CEString> point = CommandHandler::OptionsTaken("point");
    // The list is searched key by key instead of being compared whole, so "point" may gain options
    // without breaking this test, but may not lose one of these five.
    for (const char* key : {"sketch", "name", "color", "visible", "opacity"})
        EXPECT_NE(std::find(point.begin(), point.end(), CEString(key)), point.end()) << key;
    // A setting word with no options takes no style options either. That agrees with the long line
    // "anglemode degrees color=red", where color is reported as unknown.
    EXPECT_TRUE(CommandHandler::OptionsTaken("anglemode").empty());
}

// A line whose word reads an object by an option reports an object that nothing made.
TEST(CommandWords, AnOptionNamingNothingIsSaid) {
    WordSession s;
    for (const char* line : {"coordinates O 0 0", "coordinates A 2 0", "circle c O A", "line l", "incident l A",
                             "intersection X l c other=Y", "point Y"})
        s.Run(line);
    const auto& errors = s.Model().GetErrors();
    ASSERT_EQ(errors.size(), 1u) << Messages(s.Model());
    EXPECT_EQ(errors[0]->line, 6);
    EXPECT_EQ(errors[0]->error->typeCode, kNonexistentError);
    EXPECT_EQ(Messages(s.Model()), "Y does not exist.\n");
    // The refused line must not leave its result behind. Otherwise later lines could build on an X
    // that was never properly defined.
    EXPECT_FALSE(s.Model().HaveObject(CEString(L"X")));
}

// A row is a small program with a function that inspects the model it leaves. The function
// receives the whole session, so it can look at the handler and its engine as well as at the
// model.
struct StateCase {
    const char* name;
    std::vector<const char*> lines;
    // True merely switches off the driver's demand for an empty error list. It does not itself
    // demand an error, so a row that sets it must check the error within its own function.
    bool errorsExpected;
    // The function returns void because the fatal ASSERT macros need that. A failed ASSERT leaves
    // this function alone, and the driver goes on with the next row.
    std::function<void(WordSession&)> check;
};

const CEString W(const wchar_t* text) { return CEString(text); }

// Rows are independent, since the driver gives them a session of their own. Names such as O_r or
// reflection0 therefore depend on the row's own lines and not on the place of the row in this
// table.
const StateCase kStateCases[] = {
    {"point",
     {"point A"},
     false,
     [](WordSession& s) {
         EXPECT_TRUE(s.Model().GeneratesPoint(W(L"A")));
         // The negative check guards against a lookup that answers yes to any name.
         EXPECT_FALSE(s.Model().HaveObject(W(L"B")));
     }},
    {"point sketched",
     {"point A sketch=(1,2)"},
     false,
     [](WordSession& s) {
         auto* p = Last<CFConstructPoint>(s.Model());
         ASSERT_NE(p, nullptr);
         EXPECT_EQ(p->m_x, 1.0);
         EXPECT_EQ(p->m_y, 2.0);
         EXPECT_TRUE(p->m_coordinates_fixed);
     }},
    {"point with an unreadable sketch is free",
     {"point A sketch=1,2"},
     false,
     [](WordSession& s) {
         auto* p = Last<CFConstructPoint>(s.Model());
         ASSERT_NE(p, nullptr);
         // Without parentheses the sketch cannot be read. That is not an error: the point is made,
         // but its coordinates are not fixed.
         EXPECT_FALSE(p->m_coordinates_fixed);
     }},
    {"point twice, then sketched",
     {"point A", "point A", "point A sketch=(1,2)"},
     true,
     [](WordSession& s) {
         ASSERT_EQ(s.Model().GetErrors().size(), 1u);
         EXPECT_EQ(s.Model().GetErrors()[0]->error->typeCode, kDuplicateNameError);
         EXPECT_EQ(s.Model().GetErrors()[0]->line, 3);
     }},
    {"line sketched",
     {"line l sketch=(1,-1,0)"},
     false,
     [](WordSession& s) {
         auto* l = Last<CFConstructLine>(s.Model());
         ASSERT_NE(l, nullptr);
         // The three sketch numbers land in m_a, m_b and m_c in the order written, so (1,-1,0)
         // gives 1, -1 and 0. The unequal signs would reveal a swap.
         EXPECT_EQ(l->m_a, 1.0);
         EXPECT_EQ(l->m_b, -1.0);
         EXPECT_EQ(l->m_c, 0.0);
     }},
    {"segment by name",
     {"segment AB"},
     false,
     [](WordSession& s) {
         CEString a, b;
         EXPECT_TRUE(s.Model().GeneratesSegment(W(L"AB"), a, b));
         // The line names just the segment, yet both end points exist afterwards, so later lines
         // can use A and B without declaring them.
         EXPECT_TRUE(s.Model().GeneratesPoint(W(L"A")) && s.Model().GeneratesPoint(W(L"B")));
     }},
    {"segment by end points",
     {"segment A B"},
     false,
     [](WordSession& s) {
         CEString a, b;
         // Two end points give a segment under the joined name AB, the same name that the
         // one-argument form uses.
         EXPECT_TRUE(s.Model().GeneratesSegment(W(L"AB"), a, b));
         EXPECT_FALSE(s.Model().HaveObject(W(L"C")));
     }},
    {"vector",
     {"vector v A B"},
     false,
     [](WordSession& s) {
         CEString from, to;
         ASSERT_TRUE(s.Model().GeneratesVector(W(L"v"), from, to));
         EXPECT_EQ(from, W(L"A"));
         EXPECT_EQ(to, W(L"B"));
     }},
    {"circle about a centre",
     {"circle c O", "circle d O"},
     false,
     [](WordSession& s) {
         CEString o, p;
         ASSERT_TRUE(s.Model().GeneratesCircle(W(L"c"), o, p));
         EXPECT_EQ(o, W(L"O"));
         // A circle given by its centre alone still needs a point on it, so one is made and named
         // after the centre with _r added.
         EXPECT_EQ(p, W(L"O_r"));
         ASSERT_TRUE(s.Model().GeneratesCircle(W(L"d"), o, p));
         // The second circle has the same centre, and O_r is already taken. A number is appended,
         // giving O_r0, so the two circles do not share a radius point.
         EXPECT_EQ(p, W(L"O_r0"));
     }},
    {"circle through a point",
     {"circle c O A"},
     false,
     [](WordSession& s) {
         CEString o, p;
         ASSERT_TRUE(s.Model().GeneratesCircle(W(L"c"), o, p));
         EXPECT_EQ(o, W(L"O"));
         EXPECT_EQ(p, W(L"A"));
         EXPECT_FALSE(s.Model().HaveObject(W(L"X")));
     }},
    {"ellipse and hyperbola",
     {"ellipse e F G P", "hyperbola h F G P"},
     false,
     [](WordSession& s) {
         CEString a, b, c;
         conic_type type{};
         ASSERT_TRUE(s.Model().GeneratesCentralConic(W(L"e"), a, b, c, type));
         EXPECT_EQ(type, ellipse_type);
         // The last output is the point on the curve, the fourth argument of the line. The first
         // two outputs are not compared here.
         EXPECT_EQ(c, W(L"P"));
         ASSERT_TRUE(s.Model().GeneratesCentralConic(W(L"h"), a, b, c, type));
         EXPECT_EQ(type, hyperbola_type);
     }},
    {"parabola",
     {"parabola p F V"},
     false,
     [](WordSession& s) {
         CEString f, v;
         ASSERT_TRUE(s.Model().GeneratesParabola(W(L"p"), f, v));
         EXPECT_EQ(f, W(L"F"));
         EXPECT_EQ(v, W(L"V"));
     }},
    {"midpoint order",
     {"midpoint M A B"},
     false,
     [](WordSession& s) {
         auto* m = Last<CFConstrainMidpoint>(s.Model());
         ASSERT_NE(m, nullptr);
         // The line names the midpoint first, while the constraint keeps it in a field of its own.
         // For "midpoint M A B" the ends are A and B, and M must not slip into m_first.
         EXPECT_EQ(m->m_first, W(L"A"));
         EXPECT_EQ(m->m_second, W(L"B"));
         EXPECT_EQ(m->m_midpoint, W(L"M"));
     }},
    {"transformimage order",
     {"point P", "rotationtransform T O 1", "transformimage Q T P"},
     false,
     [](WordSession& s) {
         auto* c = Last<CFConstrainTransformImage>(s.Model());
         ASSERT_NE(c, nullptr);
         // The order on the line is image, transformation, source. The image Q is stored as the
         // constraint's name, which is why it is read through NameField and not from a field of
         // its own.
         EXPECT_EQ(c->NameField(), W(L"Q"));
         EXPECT_EQ(c->m_transformation, W(L"T"));
         EXPECT_EQ(c->m_source, W(L"P"));
         EXPECT_TRUE(s.Model().GeneratesPoint(W(L"Q")));
         EXPECT_EQ(s.Model().GeneratesType(W(L"T")), kRotationTransformGeometryType);
     }},
    {"transformcurve is transformimage",
     {"point P", "dilationtransform T O 2", "transformcurve Q T P"},
     false,
     [](WordSession& s) {
         // Both words lead to the same class, so code that searches the model for transform images
         // finds the results of either word.
         auto* c = Last<CFConstrainTransformImage>(s.Model());
         ASSERT_NE(c, nullptr);
         EXPECT_EQ(c->NameField(), W(L"Q"));
         EXPECT_EQ(c->m_source, W(L"P"));
     }},
    {"reflection of points in a line",
     {"point A", "line m", "reflection A B m", "reflection C D m"},
     false,
     [](WordSession& s) {
         EXPECT_EQ(s.Model().GeneratesType(W(L"reflection")), kReflectionTransformGeometryType);
         // Two reflections in the same line m still make two transforms. The first takes the name
         // "reflection", and the second finds it in use and becomes "reflection0".
         EXPECT_EQ(s.Model().GeneratesType(W(L"reflection0")), kReflectionTransformGeometryType);
         auto* c = Last<CFConstrainTransformImage>(s.Model());
         ASSERT_NE(c, nullptr);
         EXPECT_EQ(c->NameField(), W(L"D"));
         EXPECT_EQ(c->m_source, W(L"C"));
         // Last returns the constraint of the second line, so D must be tied to C through
         // reflection0. A link to the first transform would mean the generated name was not
         // carried over.
         EXPECT_EQ(c->m_transformation, W(L"reflection0"));
     }},
    {"reflection of points in a point",
     {"point O", "reflection A B O"},
     false,
     [](WordSession& s) {
         auto* m = Last<CFConstrainMidpoint>(s.Model());
         ASSERT_NE(m, nullptr);
         EXPECT_EQ(m->m_first, W(L"A"));
         EXPECT_EQ(m->m_second, W(L"B"));
         // Reflecting a point in a point is expressed as a midpoint: B mirrors A in O exactly when
         // O is halfway between them. No transform is needed, which the next three checks confirm.
         EXPECT_EQ(m->m_midpoint, W(L"O"));
         EXPECT_FALSE(s.Model().HaveObject(W(L"reflection")));
         EXPECT_FALSE(s.Model().HaveObject(W(L"dilation")));
         EXPECT_EQ(Last<CFConstrainTransformImage>(s.Model()), nullptr);
     }},
    {"reflection of a line in a point",
     {"line l", "point O", "reflection l k O"},
     false,
     [](WordSession& s) {
         auto* d = Last<CFConstructDilationTransform>(s.Model());
         ASSERT_NE(d, nullptr);
         EXPECT_EQ(d->NameField(), W(L"dilation"));
         // A line cannot be mirrored in a point by a midpoint, so a dilation about O by -1 is made
         // instead. The factor is kept as text, hence the comparison with a string.
         EXPECT_EQ(d->m_factor, W(L"-1"));
         EXPECT_EQ(d->m_centre, W(L"O"));
         // The image k was not declared beforehand. The reflection has to make it with the type of
         // its source, here a line.
         EXPECT_TRUE(s.Model().GeneratesLine(W(L"k")));
         auto* c = Last<CFConstrainTransformImage>(s.Model());
         ASSERT_NE(c, nullptr);
         EXPECT_EQ(c->NameField(), W(L"k"));
         EXPECT_EQ(c->m_source, W(L"l"));
     }},
    {"curvetangent order",
     {"function c x^2", "line t", "curvetangent c t P"},
     false,
     [](WordSession& s) {
         auto* t = Last<CFConstrainCurveTangent>(s.Model());
         ASSERT_NE(t, nullptr);
         EXPECT_EQ(t->m_curve, W(L"c"));
         EXPECT_EQ(t->m_point, W(L"P"));
         // The arguments are curve, line, point. All three are names, so a swap would be accepted
         // in silence unless the fields are checked one by one.
         EXPECT_EQ(t->m_line, W(L"t"));
     }},
    {"named distance",
     {"point A", "point B", "distance A B 5 name=d1"},
     false,
     [](WordSession& s) {
         auto* d = Last<CFConstrainDistance>(s.Model());
         ASSERT_NE(d, nullptr);
         EXPECT_EQ(d->NameField(), W(L"d1"));
         // The value is stored as the text of the argument, not as a number. That leaves room for
         // expressions, so code reading it must not assume digits.
         EXPECT_EQ(d->m_value, W(L"5"));
     }},
    {"distance named after an earlier object",
     {"point A", "point B", "distance A B 6 name=A"},
     true,
     [](WordSession& s) {
         // This asks for at least one error and then looks at the first, so further errors after
         // it are not ruled out here.
         ASSERT_FALSE(s.Model().GetErrors().empty());
         EXPECT_EQ(s.Model().GetErrors()[0]->error->typeCode, kDuplicateNameError);
         EXPECT_EQ(s.Model().GetErrors()[0]->line, 3);
     }},
    {"distance of a segment",
     {"segment AB", "distance AB 5"},
     false,
     [](WordSession& s) {
         auto* d = Last<CFConstrainDistance>(s.Model());
         ASSERT_NE(d, nullptr);
         // With two arguments the first is a segment and the second its length. With three, as in
         // the named distance above, they are two points and the length.
         EXPECT_EQ(d->m_value, W(L"5"));
     }},
    {"angle of three arguments is between lines",
     {"line A", "line B", "angle A B 30"},
     false,
     [](WordSession& s) {
         auto* a = Last<CFConstrainAngleBetweenLines>(s.Model());
         ASSERT_NE(a, nullptr);
         EXPECT_EQ(a->m_first, W(L"A"));
         EXPECT_EQ(a->m_second, W(L"B"));
         EXPECT_EQ(a->m_value, W(L"30"));
         // The count of arguments chooses the meaning: three are two lines and a value, four are
         // three points and a value. The names A and B are lines here, so no angle at a vertex may
         // appear.
         EXPECT_EQ(Last<CFConstrainAngle>(s.Model()), nullptr);
     }},
    {"angle at a vertex with a quadrant",
     {"angle A B C 45 quadrant=2"},
     false,
     [](WordSession& s) {
         auto* a = Last<CFConstrainAngle>(s.Model());
         ASSERT_NE(a, nullptr);
         // Of the three points the middle one is the vertex. The option does not count as a
         // positional argument, so the line still has four.
         EXPECT_EQ(a->m_vertex, W(L"B"));
         EXPECT_EQ(a->m_value, W(L"45"));
         EXPECT_EQ(a->m_quadrant, 2);
     }},
    {"congruent of four points",
     {"congruent A B C D"},
     false,
     [](WordSession& s) {
         auto* c = Last<CFConstrainCongruent>(s.Model());
         ASSERT_NE(c, nullptr);
         // Four names are joined in pairs, A with B and C with D, which gives the same two segment
         // names as the short form in the next row.
         EXPECT_EQ(c->m_first, W(L"AB"));
         EXPECT_EQ(c->m_second, W(L"CD"));
     }},
    {"congruent of two segments",
     {"congruent AB CD"},
     false,
     [](WordSession& s) {
         auto* c = Last<CFConstrainCongruent>(s.Model());
         ASSERT_NE(c, nullptr);
         EXPECT_EQ(c->m_first, W(L"AB"));
         EXPECT_EQ(c->m_second, W(L"CD"));
         EXPECT_FALSE(s.Model().HaveObject(W(L"EF")));
     }},
    {"parametric on two end points",
     {"parametric P A B 0.3 name=u"},
     false,
     [](WordSession& s) {
         auto* p = Last<CFConstrainParametric>(s.Model());
         ASSERT_NE(p, nullptr);
         EXPECT_EQ(p->m_point, W(L"P"));
         // Two end points before the value are joined into the segment AB. Without that, B could
         // be taken for the value and 0.3 for one argument too many.
         EXPECT_EQ(p->m_object, W(L"AB"));
         EXPECT_EQ(p->m_value, W(L"0.3"));
         EXPECT_EQ(p->NameField(), W(L"u"));
     }},
    {"coordinates",
     {"coordinates P 1 2 name=k"},
     false,
     [](WordSession& s) {
         auto* c = Last<CFConstrainCoordinates>(s.Model());
         ASSERT_NE(c, nullptr);
         EXPECT_EQ(c->m_x, W(L"1"));
         EXPECT_EQ(c->m_y, W(L"2"));
         EXPECT_EQ(c->NameField(), W(L"k"));
     }},
    {"locus with its default range",
     {"locus L P t"},
     false,
     [](WordSession& s) {
         auto* l = Last<CFConstructLocus>(s.Model());
         ASSERT_NE(l, nullptr);
         EXPECT_EQ(l->m_point, W(L"P"));
         // The range counts as given even though the line has none, because the defaults are
         // filled in. Code that tests this flag cannot use it to tell a default range from a
         // written one.
         EXPECT_TRUE(l->m_range_given);
         EXPECT_EQ(l->m_low, 0.0);
         // The comparison is exact, so the default must be this very decimal. A bound computed
         // from pi to full precision would differ in the later digits and fail.
         EXPECT_EQ(l->m_high, 6.2831853);
     }},
    {"locus with a lower bound",
     {"locus L P t 1"},
     false,
     [](WordSession& s) {
         auto* l = Last<CFConstructLocus>(s.Model());
         ASSERT_NE(l, nullptr);
         EXPECT_EQ(l->m_low, 1.0);
         // One extra number replaces the lower bound and leaves the upper one at its default, so
         // the range becomes 1 to 6.2831853.
         EXPECT_EQ(l->m_high, 6.2831853);
     }},
    {"family counts",
     {"family F c t", "family G c t count=5", "family H c t count="},
     false,
     [](WordSession& s) {
         std::vector<std::int32_t> counts;
         CFConstructionList::Walk walk(s.Model().GetConstructions());
         while (CFConstruction* e = walk.next())
             if (auto* f = dynamic_cast<CFConstructFamily*>(e)) counts.push_back(f->m_count);
         // The default is 12, and an option with nothing after the equals sign falls back to it
         // without an error. The order of the vector follows the order of the lines.
         EXPECT_EQ(counts, (std::vector<std::int32_t>{12, 5, 12}));
     }},
    {"envelope positions",
     {"circle k O", "envelope E k t position=negative", "envelope F k t position=Negative", "envelope G k t"},
     false,
     [](WordSession& s) {
         std::vector<int> positions;
         CFConstructionList::Walk walk(s.Model().GetConstructions());
         while (CFConstruction* e = walk.next())
             if (auto* f = dynamic_cast<CFConstructCircleEnvelope*>(e)) positions.push_back(f->m_position);
         // The value is compared with its case: "negative" gives 1, while "Negative" gives 0, just
         // as if the option were absent. Neither spelling draws a diagnostic, since this row
         // expects none.
         EXPECT_EQ(positions, (std::vector<int>{1, 0, 0}));
     }},
    {"measure takes its argument",
     {"measure d(A,B)"},
     false,
     [](WordSession& s) {
         auto* m = Last<CFConstructMeasurement>(s.Model());
         ASSERT_NE(m, nullptr);
         // The expression reaches the model as written, with the comma inside the parentheses.
         // Splitting there would have made two arguments, and "measure" takes one.
         EXPECT_EQ(m->m_expression, W(L"d(A,B)"));
         EXPECT_EQ(s.Model().m_measurement_count, 1);
     }},
    {"mass",
     {"mass P 2", "mass Q 3 name=m"},
     false,
     [](WordSession& s) {
         // An unnamed mass is called mass_ followed by its point, and other code can find it under
         // that name. A name option replaces the generated name altogether, as the last check
         // shows.
         auto* p = dynamic_cast<CFConstructMass*>(s.Model().ConstructionFor(W(L"mass_P")));
         ASSERT_NE(p, nullptr);
         EXPECT_EQ(p->m_point, W(L"P"));
         EXPECT_EQ(p->m_mass, W(L"2"));
         EXPECT_NE(dynamic_cast<CFConstructMass*>(s.Model().ConstructionFor(W(L"m"))), nullptr);
     }},
    {"spring",
     {"spring A B springconstant=3"},
     false,
     [](WordSession& s) {
         auto* d = dynamic_cast<CFConstructSDA*>(s.Model().ConstructionFor(W(L"SDA_AB")));
         ASSERT_NE(d, nullptr);
         EXPECT_EQ(d->m_first, W(L"A"));
         EXPECT_EQ(d->m_second, W(L"B"));
         EXPECT_EQ(d->m_spring_constant, W(L"3"));
         // Options that were not written stay as empty text and are not set to "0", so a reader
         // can tell a missing property from one given as zero.
         EXPECT_TRUE(d->m_natural_length.empty() && d->m_damping_coefficient.empty() && d->m_actuator_force.empty() &&
                     d->m_velocity.empty() && d->m_acceleration.empty());
     }},
    {"motor",
     {"motor d 1", "motor e 1 2.5"},
     false,
     [](WordSession& s) {
         auto* d = dynamic_cast<CFConstructMotor*>(s.Model().ConstructionFor(W(L"motor_d")));
         ASSERT_NE(d, nullptr);
         // A left-out acceleration becomes the text "0". A spring's missing properties stay empty
         // instead, so the two must not be read by the same rule.
         EXPECT_EQ(d->m_acceleration, W(L"0"));
         auto* e = dynamic_cast<CFConstructMotor*>(s.Model().ConstructionFor(W(L"motor_e")));
         ASSERT_NE(e, nullptr);
         EXPECT_EQ(e->m_velocity, W(L"1"));
         EXPECT_EQ(e->m_acceleration, W(L"2.5"));
     }},
    {"freeconstraint",
     {"freeconstraint d"},
     false,
     [](WordSession& s) {
         auto* f = dynamic_cast<CFConstructFreeConstraint*>(s.Model().ConstructionFor(W(L"fc_d")));
         ASSERT_NE(f, nullptr);
         EXPECT_EQ(f->m_constraint, W(L"d"));
     }},
    {"animate defaults",
     {"animate t"},
     false,
     [](WordSession& s) {
         const CFModel::Animation& a = s.Model().GetAnimation();
         EXPECT_EQ(a.variable, W(L"t"));
         EXPECT_EQ(a.start, 0.0);
         EXPECT_EQ(a.end, 6.2831853);
         EXPECT_EQ(a.duration, 5.0);
         // The default style is 1, and the rows below show that "toandfro" and "pingpong" both
         // give 0. Changing the numbering breaks all these rows together.
         EXPECT_EQ(a.style, 1);
         EXPECT_EQ(a.repeats, 0);
         EXPECT_EQ(a.frameCount, 50);
     }},
    {"animate reads its range",
     {"animate t 0 1"},
     false,
     [](WordSession& s) {
         const CFModel::Animation& a = s.Model().GetAnimation();
         EXPECT_EQ(a.end, 1.0);
         // Positional numbers set the range and nothing else; the duration is reached through its
         // option. That is why a fourth positional argument is refused among the long lines.
         EXPECT_EQ(a.duration, 5.0);
         EXPECT_EQ(a.repeats, 0);
     }},
    {"animate options",
     {"animate t duration=10 repeats=2 style=toandfro"},
     false,
     [](WordSession& s) {
         const CFModel::Animation& a = s.Model().GetAnimation();
         EXPECT_EQ(a.duration, 10.0);
         EXPECT_EQ(a.repeats, 2);
         EXPECT_EQ(a.style, 0);
     }},
    {"simulate",
     {"simulate c1 c2 vertical=no style=pingpong speed=2"},
     false,
     [](WordSession& s) {
         const CFModel::Animation& a = s.Model().GetAnimation();
         EXPECT_EQ(a.variable, W(L"tau"));
         EXPECT_TRUE(a.simulation);
         // This row uses "pingpong" and the animate row "toandfro", and both map to 0, so they are
         // two spellings of one style.
         EXPECT_EQ(a.style, 0);
         EXPECT_EQ(a.end, 10.0);
         // The constraints are listed in the order written, under names built from
         // free_constraint_ and the argument. The word "freeconstraint" uses the shorter prefix
         // fc_, so the same constraint gets different names by the two routes.
         EXPECT_EQ(a.freeConstraints, (std::vector<CEString>{W(L"free_constraint_c1"), W(L"free_constraint_c2")}));
         // Since acos(-1) is pi, vertical=no must leave a quarter turn here. The looser
         // floating-point comparison allows for rounding in how the angle is computed.
         EXPECT_DOUBLE_EQ(s.Model().m_vertical_angle, std::acos(-1.0) / 2.0);
         EXPECT_NE(s.Model().ConstructionFor(W(L"free_constraint_c2")), nullptr);
     }},
    {"title and captions",
     {"title first", "title \"Hello World\"", "caption one", "caption two"},
     false,
     [](WordSession& s) {
         EXPECT_EQ(s.Model().m_title, W(L"Hello World"));
         // A second title replaces the first, while a second caption is added after the first. The
         // quotes around the title are not part of the stored text.
         EXPECT_EQ(s.Model().m_caption, (std::vector<CEString>{W(L"one"), W(L"two")}));
     }},
    {"title of two words",
     {"title ok", "title Hello World"},
     true,
     [](WordSession& s) {
         // The faulty line is refused as a whole, so the earlier title stays instead of turning
         // into "Hello".
         EXPECT_EQ(s.Model().m_title, W(L"ok"));
         ASSERT_EQ(s.Model().GetErrors().size(), 1u);
         const auto* e = dynamic_cast<const TooManyArgsError*>(s.Model().GetErrors()[0]->error.get());
         ASSERT_NE(e, nullptr);
         EXPECT_EQ(e->receivedArgs, 2);
     }},
    {"anglemode degrees",
     {"anglemode Degrees"},
     false,
     [](WordSession& s) {
         EXPECT_TRUE(s.Model().m_degrees);
         // The mode is held in two places, the model and the engine's interface, and the word has
         // to set both. If they differ, the engine works in another unit than the model records.
         EXPECT_TRUE(s.handler.GetNameBasedInterface().DegreeMode());
     }},
    {"anglemode back to radians",
     {"anglemode degree", "anglemode RADIANS"},
     false,
     [](WordSession& s) {
         EXPECT_FALSE(s.Model().m_degrees);
         EXPECT_FALSE(s.handler.GetNameBasedInterface().DegreeMode());
     }},
    {"anglemode of another word",
     {"anglemode degree", "anglemode grad"},
     true,
     [](WordSession& s) {
         // A value that is not known changes nothing: the degrees set by the first line stay in
         // force, and the error alone tells of the second line.
         EXPECT_TRUE(s.Model().m_degrees);
         ASSERT_EQ(s.Model().GetErrors().size(), 1u);
         EXPECT_EQ(s.Model().GetErrors()[0]->error->typeCode, kInvalidValueError);
     }},
    {"arbitrarypoints",
     {"arbitrarypoints Cartesian"},
     false,
     [](WordSession& s) {
         EXPECT_FALSE(s.Model().m_polar_arbitrary_points);
         // The flag is kept twice, once in the model and once in the engine's symbolic model. Both
         // must change while the line runs, before any model is created.
         EXPECT_FALSE(s.handler.GetEngine().SymbolicModel().m_polar_arbitrary_points);
     }},
    {"arbitrarypoints of another word",
     {"arbitrarypoints cartesian", "arbitrarypoints spherical"},
     false,
     [](WordSession& s) { EXPECT_FALSE(s.Model().m_polar_arbitrary_points); }},
    {"arbitrarypoints back to polar",
     {"arbitrarypoints cartesian", "arbitrarypoints Polar"},
     false,
     [](WordSession& s) { EXPECT_TRUE(s.Model().m_polar_arbitrary_points); }},
    {"displayproperties",
     {"point A", "point B", "displayproperties all color=red"},
     false,
     [](WordSession& s) {
         EXPECT_EQ(s.Model().ConstructionFor(W(L"A"))->Style().color, W(L"red"));
         // Checking both points shows that "all" does not stop at the first element or style just
         // the most recent one.
         EXPECT_EQ(s.Model().ConstructionFor(W(L"B"))->Style().color, W(L"red"));
     }},
    {"defaultproperties of an unknown category",
     {"defaultproperties shapes color=red"},
     true,
     [](WordSession& s) {
         ASSERT_EQ(s.Model().GetErrors().size(), 1u);
         EXPECT_EQ(s.Model().GetErrors()[0]->error->typeCode, kInvalidGeometryCategoryError);
     }},
};

// Rows run one by one in sessions of their own. The general check for errors comes before the
// row's own function, so an unexpected diagnostic is printed even when the function then fails on
// a missing element.
TEST(CommandWords, CompleteLinesLeaveTheirModel) {
    for (const StateCase& row : kStateCases) {
        SCOPED_TRACE(row.name);
        WordSession s;
        for (const char* line : row.lines) s.Run(line);
        // Messages are printed on failure because a row's function often sees just a null element,
        // and the diagnostic explains why it is missing.
        if (!row.errorsExpected) {
            EXPECT_TRUE(s.Model().GetErrors().empty()) << Messages(s.Model());
        }
        row.check(s);
    }
}

// A term is left out when its coefficient is spelled exactly "0". So 1 0 -3 loses its Y term and
// gives (1)*X+(-3)=0, while 0.0, -0 and 00 are kept as written. The test is on the text, not on
// the numeric value. Parentheses keep a negative number valid after the plus sign.
TEST(CommandWords, CoefficientsWriteTheEquationText) {
    // A text that does not parse comes back in the model's diagnostic.
    struct Row {
        const char* line;
        const wchar_t* equation;
        // False marks the row where all three terms vanish. What remains is "=0", which has no
        // left side and cannot be parsed.
        bool parses;
    } const rows[] = {
        {"coefficients L 1 0 -3", L"(1)*X+(-3)=0", true},
        {"coefficients L 0 0 0", L"=0", false},
        {"coefficients L 0.0 1 2", L"(0.0)*X+(1)*Y+(2)=0", true},
        {"coefficients L 0 -0 00", L"(-0)*Y+(00)=0", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        WordSession s;
        // The line must exist before the coefficients refer to it, or the only error checked for
        // below might be about L instead of the equation.
        s.Run("line L");
        s.Run(row.line);
        if (row.parses) {
            auto* e = Last<CFConstrainEquation>(s.Model());
            ASSERT_NE(e, nullptr) << Messages(s.Model());
            EXPECT_EQ(e->m_equation, CEString(row.equation));
        } else {
            ASSERT_EQ(s.Model().GetErrors().size(), 1u);
            const auto* e = dynamic_cast<const ParseError*>(s.Model().GetErrors()[0]->error.get());
            ASSERT_NE(e, nullptr);
            // The refused text comes back in the error, so the equation that was built can be
            // compared even though no constraint holds it.
            EXPECT_EQ(e->received, CEString(row.equation));
        }
    }
}

// The engine's flag is overturned by hand to stand for a reset, and then the model is created. The
// word's choice must be taken again from the model, which is the lasting copy, or a cartesian
// figure would silently turn polar.
TEST(CommandWords, CartesianPointsSurviveTheEnginesReset) {
    WordSession s;
    s.Run("arbitrarypoints cartesian");
    s.Run("point A");
    // The engine sets the flag back to polar whenever it clears; inserting the model restores it.
    s.handler.GetEngine().SymbolicModel().m_polar_arbitrary_points = true;
    s.handler.CreateModel();
    EXPECT_FALSE(s.handler.GetEngine().SymbolicModel().m_polar_arbitrary_points);

    // The second session never uses the word and must come out polar. Without it, a CreateModel
    // that always switched to cartesian would pass the first half.
    WordSession polar;
    polar.Run("point A");
    polar.handler.CreateModel();
    EXPECT_TRUE(polar.handler.GetEngine().SymbolicModel().m_polar_arbitrary_points);
}

// Reading stops at the first character that is not part of the number, so "3px" gives 3, and a
// leading space in quotes is skipped, so " -4" gives -4. Text with no number, or with one too
// large for 32 bits in either direction, leaves the earlier style alone.
TEST(CommandWords, AppStyleReadsALeadingInteger) {
    struct Row {
        const char* line;
        std::int32_t style;
    } const rows[] = {
        {"appstyle 2", 2},           {"appstyle 3px", 3},          {"appstyle \" -4\"", -4},
        {"appstyle 99999999999", 7}, {"appstyle -99999999999", 7}, {"appstyle px", 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        WordSession s;
        // The style is first set to 7, so a line that changes nothing can be told apart from one
        // that resets the style to some default.
        s.Run("appstyle 7");
        s.Run(row.line);
        EXPECT_EQ(s.handler.GetAppStyle(), row.style);
        // Unreadable values are passed over without a diagnostic, unlike an unknown anglemode,
        // which is reported.
        EXPECT_TRUE(s.Model().GetErrors().empty());
    }
}

} // namespace

/*
 * Pins down, character by character, the text MacroExpander produces from a line. The first tests
 * cover rewriting inside expressions: @phase calls, then the displacement laws, which run as one
 * pass per law, each over the result of the pass before. The later ones cover cam lines, where one
 * @osc_ or @recip_ line becomes a list of plain lines, compared whole or by index. The tests share
 * no data and need no order, but a changed blank, template or line position in the output breaks
 * them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MacroTestUtil.h"
#include "frontend/MacroExpander.h"

using macrotest::errorOf;

namespace {

struct Rewrite {
    const char* input;
    const char* expected;
};

// The argument runs to the parenthesis that balances the opening one, so "a(b)c" is taken whole.
// It is copied twice into the result and not scanned again, which is why the inner call of
// @phase(@phase(a)) survives in both copies.
TEST(MacroExpanderPhase, RewritesEveryClosedCall) {
    // A call without a balancing parenthesis leaves the rest of the line as it is. In
    // "@phase(unclosed @phase(x)" the depth goes 1, 2 and back to 1 without reaching 0, so even
    // the complete inner call stays.
    const Rewrite cases[] = {
        {"y=@phase(theta)+1", "y=((theta)-2*pi*floor((theta)/(2*pi)))+1"},
        {"@phase(a(b)c) and @phase(d)", "((a(b)c)-2*pi*floor((a(b)c)/(2*pi))) and ((d)-2*pi*floor((d)/(2*pi)))"},
        {"@phase(@phase(a))", "((@phase(a))-2*pi*floor((@phase(a))/(2*pi)))"},
        {"@phase()", "(()-2*pi*floor(()/(2*pi)))"},
        {"@phase(a) @phase(b", "((a)-2*pi*floor((a)/(2*pi))) @phase(b"},
        {"@phase(unclosed @phase(x)", "@phase(unclosed @phase(x)"},
        {"a @phase(", "a @phase("},
        {"x@phase(\"q)\")", "x((\"q)-2*pi*floor((\"q)/(2*pi)))\")"}, // quotes mean nothing
        {"@PHASE(a) phase(a)", "@PHASE(a) phase(a)"},
        {"", ""},
    };
    for (const Rewrite& c : cases) EXPECT_EQ(MacroExpander::expandPhaseMacro(c.input), c.expected) << c.input;
}

// A law is expanded when its name is not the tail of a longer word, "(" follows at once and
// exactly three commas split the arguments. A letter, underscore or digit in front blocks the
// match, while "+" does not. Blanks around arguments are trimmed, and empty arguments are
// accepted.
TEST(MacroExpanderLaws, ExpandsCallsWithFourArguments) {
    const std::string mh0123 = "(0+(1-0)*((1-cos(pi*(3)/(2)))/2))";
    // Commas inside a nested call count too. The mh pass refuses mh(0,1,pi,cyc(0,1,2,t)) for its
    // six commas, and the later cyc pass expands the inner call without mh being tried again. In
    // mh(0,1,2,mh(0,1,2,3)) both calls belong to one pass, and the refused outer call takes the
    // inner one with it.
    const Rewrite cases[] = {
        {"y = mh(0, 10, pi, theta)", "y = (0+(10-0)*((1-cos(pi*(theta)/(pi)))/2))"},
        {"p345( a , b , len , x )", "(a+(b-a)*(10*pow((x)/(len),3)-15*pow((x)/(len),4)+6*pow((x)/(len),5)))"},
        {"mh(,,,)", "(+(-)*((1-cos(pi*()/()))/2))"},
        {"mh(0,1,2)", "mh(0,1,2)"},
        {"MH(0,1,2,3)", "MH(0,1,2,3)"},
        {"mh (0,1,2,3)", "mh (0,1,2,3)"},
        {"xmh(0,1,2,3)", "xmh(0,1,2,3)"},
        {"_mh(0,1,2,3)", "_mh(0,1,2,3)"},
        {"2mh(0,1,2,3)", "2mh(0,1,2,3)"},
        {"mh(a,b,c,d", "mh(a,b,c,d"},
        {"+mh(0,1,2,3)",
         "+"
         "(0+(1-0)*((1-cos(pi*(3)/(2)))/2))"},
        {"mh(0,1,2,3) mh(0,1,2,3)", "(0+(1-0)*((1-cos(pi*(3)/(2)))/2)) (0+(1-0)*((1-cos(pi*(3)/(2)))/2))"},
        {"mh(0,1,pi,cyc(0,1,2,t))", "mh(0,1,pi,(0+(1-0)*((t)/(2)-(sin(2*pi*(t)/(2)))/(2*pi))))"},
        {"mh(0,1,2,mh(0,1,2,3))", "mh(0,1,2,mh(0,1,2,3))"},
        {"mh(0,1,2,3,4) cyc(0,1,2,3)", "mh(0,1,2,3,4) (0+(1-0)*((3)/(2)-(sin(2*pi*(3)/(2)))/(2*pi)))"},
        {"p4567(0,1,2,3)", "(0+(1-0)*(35*pow((3)/(2),4)-84*pow((3)/(2),5)+70*pow((3)/(2),6)-20*pow((3)/(2),7)))"},
        {"mh(", "mh("},
    };
    for (const Rewrite& c : cases) EXPECT_EQ(MacroExpander::expandDisplacementMacros(c.input), c.expected) << c.input;
}

// The mh pass comes before the p345 pass, so when p345 is tried its last argument is already a
// formula without commas. With the passes swapped, p345 would be refused here and stay in the
// line.
TEST(MacroExpanderLaws, EarlierLawNestsInsideLaterOne) {
    const std::string inner =
        MacroExpander::expandDisplacementPrimitive("mh(0,1,2,3)", "mh", MacroExpander::MH_TEMPLATE);
    const std::string outer =
        MacroExpander::expandDisplacementPrimitive("p345(0,1,2," + inner + ")", "p345", MacroExpander::P345_TEMPLATE);
    EXPECT_EQ(MacroExpander::expandDisplacementMacros("p345(0,1,2,mh(0,1,2,3))"), outer);
    // The comparison above would also pass if both sides still held an unexpanded call, so the
    // absence of both names is checked separately.
    EXPECT_EQ(outer.find("mh("), std::string::npos);
    EXPECT_EQ(outer.find("p345("), std::string::npos);
}

TEST(MacroExpanderLaws, ArgumentPlaceholdersAreFilledByLaterPasses) {
    // A start value holding "{t}" is filled by the position pass, which scans
    // the whole template after the earlier passes.
    EXPECT_EQ(MacroExpander::expandDisplacementPrimitive("mh({t},1,2,x)", "mh", MacroExpander::MH_TEMPLATE),
              "(x+(1-x)*((1-cos(pi*(x)/(2)))/2))");
}

TEST(MacroExpanderLaws, RunawayGrowthIsRefused) {
    // Every "{t}" of a start value becomes a copy of a long position argument.
    const std::string t(2000, 'x');
    std::string h0;
    // 400 placeholders times 2000 bytes make 800000 bytes, which alone would fit below 1048576.
    // The template uses the start value twice, so the result would reach about 1.6 million bytes
    // and is refused.
    for (int k = 0; k < 400; ++k) h0 += "{t}";
    EXPECT_EQ(errorOf([&] { MacroExpander::expandDisplacementMacros("mh(" + h0 + ",1,2," + t + ")"); }),
              "macro expansion makes the line longer than 1048576 bytes");
    // The same call with a short position argument still expands.
    EXPECT_NE(MacroExpander::expandDisplacementMacros("mh(" + h0 + ",1,2,x)").find("cos"), std::string::npos);
}

// Recognition is a plain prefix test on the raw line: no parenthesis is needed, and a leading
// blank or different case fails. A line accepted here can still be refused by expandMacro, as a
// bare @recip_roller is.
TEST(MacroExpanderCam, RecognisesLinesByPrefix) {
    struct Case {
        const char* line;
        bool isMacro;
    };
    const Case cases[] = {
        {"@osc_flat", true},          {"@recip_roller", true},
        {"@osc_roller(", true},       {"@osc_flatten(1,2,3,4,5)", true},
        {"@recip_flat(1,2,x)", true}, {"@osc_fla", false},
        {"@recip_rolle", false},      {" @osc_flat(1)", false},
        {"@OSC_FLAT(1)", false},      {"", false},
        {"recip_flat(1,2,x)", false},
    };
    for (const Case& c : cases) EXPECT_EQ(MacroExpander::isMacro(c.line), c.isMacro) << c.line;
    EXPECT_TRUE(MacroExpander::startsWith("abc", ""));
    EXPECT_FALSE(MacroExpander::startsWith("ab", "abc"));
}

// The numbers are arm angle, length AB, length BC and roller radius. The base radius follows from
// the law of cosines less the roller: sqrt(10*10 + 20*20 - 2*10*20*cos(0.5)) is 12.205203, and
// minus 3 gives 9.205203.
TEST(MacroExpanderCam, OscRollerWritesItsFifteenLines) {
    const std::vector<std::string> expected = {"point A visible=false",
                                               "point B visible=false",
                                               "point C visible=false",
                                               "coordinates A 0 0",
                                               "distance A B 10.000000",
                                               "distance B C 20.000000",
                                               "segment A B",
                                               "segment B C",
                                               "direction AB theta",
                                               "circle base A ",
                                               "radius base 9.205203",
                                               "circle roll C",
                                               "radius roll 3.000000",
                                               "envelope cam roll theta 0 6.2832 position=negative",
                                               "value theta 0"};
    EXPECT_EQ(MacroExpander::expandMacro("@osc_roller(0.5, 10, 20, 3, a, b, outside)"), expected);
    // Index 13 is the envelope line, where the side argument turns into a sign.
    const auto inside = MacroExpander::expandMacro("@osc_roller(0.5, 10, 20, 3, a, b, inside)");
    EXPECT_EQ(inside[13], "envelope cam roll theta 0 6.2832 position=positive");
}

// The second argument serves as both lengths, AB and BC. The base radius is 50*sin(1.2) - 8, that
// is 46.601954 - 8 = 38.601954. There is no side argument, so the envelope line carries no
// position.
TEST(MacroExpanderCam, OscFlatWritesItsTwentyNineLines) {
    const std::vector<std::string> lines = MacroExpander::expandMacro("@osc_flat(1.2, 50, 8, a, b)");
    const std::vector<std::string> expected = {"point A visible=false",
                                               "point B visible=false",
                                               "point C visible=false",
                                               "point D visible=false",
                                               "point E visible=false",
                                               "point F visible=false",
                                               "coordinates A 0 0",
                                               "distance A B 50.000000",
                                               "distance B C 50.000000",
                                               "segment A B",
                                               "segment B C",
                                               "direction AB theta",
                                               "circle base A",
                                               "radius base 38.601954",
                                               "segment C D",
                                               "segment D E",
                                               "segment E F",
                                               "midpoint F B C",
                                               "parallel EF CD",
                                               "distance CB DE 8.000000",
                                               "segment C D",
                                               "segment D E",
                                               "segment E F",
                                               "perpendicular BC CD",
                                               "clockwise A B C",
                                               "clockwise B C D",
                                               "clockwise C D E",
                                               "envelope cam DE theta 0 6.2832",
                                               "value theta 0"};
    EXPECT_EQ(lines, expected);
}

// Halving is written into the output as text, "25.000000/2", not computed. The third argument is
// required but leaves no trace in the lines. Theta starts at 1.5708 here, not at 0 as in the @osc_
// macros.
TEST(MacroExpanderCam, RecipFlatWritesItsThirtyLines) {
    const std::vector<std::string> expected = {"point O",
                                               "coordinates O 0 0",
                                               "line ln visible=false",
                                               "incident O ln",
                                               "direction ln theta",
                                               "line perp visible=false",
                                               "perpendicular perp ln",
                                               "incident O perp",
                                               "point A visible=false",
                                               "distance A ln 4.000000",
                                               "incident A perp",
                                               "point B visible=false",
                                               "segment A B visible=false",
                                               "direction AB theta",
                                               "circle base O",
                                               "radius base 25.000000",
                                               "point C visible=false",
                                               "segment B C",
                                               "distance B C 25.000000/2",
                                               "incident C AB",
                                               "point E visible=false",
                                               "point F visible=false",
                                               "segment E F",
                                               "incident B EF",
                                               "between B E F",
                                               "distance B E 25.000000/2",
                                               "distance E F 25.000000",
                                               "perpendicular EF AB",
                                               "envelope cam EF theta 0 6.2832 position=negative",
                                               "value theta 1.5708"};
    EXPECT_EQ(MacroExpander::expandMacro("@recip_flat(25, 4, x)"), expected);
    // Text between the name and "(" and after the last ")" is ignored.
    EXPECT_EQ(MacroExpander::expandMacro("@recip_flat (25, 4, x) trailing"), expected);
}

// @recip_flat takes the offset second, @recip_roller takes it third, after the roller radius. Both
// calls thus describe base 20 and offset 3, and their first 18 lines must agree except at index
// 11, where the roller form leaves point B visible.
TEST(MacroExpanderCam, RecipRollerSharesTheFrameAndShowsB) {
    const std::vector<std::string> flat = MacroExpander::expandMacro("@recip_flat(20, 3, x)");
    const std::vector<std::string> roller = MacroExpander::expandMacro("@recip_roller(20, 5, 3, x, 'outside')");
    // Stops the test on a wrong size, since the indexing below could run past the end of roller.
    ASSERT_EQ(roller.size(), 24u);
    for (std::size_t k = 0; k < 18; ++k) {
        if (k == 11) continue;
        EXPECT_EQ(roller[k], flat[k]) << "line " << k + 1;
    }
    EXPECT_EQ(roller[11], "point B");
    // The 18 shared lines and these 6 make the 24. BC is the full base radius here, not half of it
    // as in the flat form.
    const std::vector<std::string> tail(roller.begin() + 18, roller.end());
    const std::vector<std::string> expectedTail = {"distance B C  20.000000",
                                                   "incident C AB",
                                                   "circle roll B",
                                                   "radius roll 5.000000",
                                                   "envelope cam roll theta 0 6.2832 position=negative",
                                                   "value theta 1.5708"};
    EXPECT_EQ(tail, expectedTail);
}

// Anything but the exact word outside gives positive, with no error for a misspelling. One pair of
// equal quotes is stripped first, but blanks inside it stay, so 'outside ' does not match. A lone
// quote or a mixed pair is not stripped and spoils the match as well.
TEST(MacroExpanderCam, SideIsOutsideOnlyWhenExactlySo) {
    const char* positive[] = {"@recip_roller(20, 5, 3, x, Outside)", "@recip_roller(20, 5, 3, x, 'outside ')",
                              "@recip_roller(20, 5, 3, x, 'outside)", "@recip_roller(20, 5, 3, x, \"outside')"};
    for (const char* line : positive) {
        EXPECT_EQ(MacroExpander::expandMacro(line)[22], "envelope cam roll theta 0 6.2832 position=positive") << line;
    }
    EXPECT_EQ(MacroExpander::expandMacro("@recip_roller(20, 5, 3, x, \"outside\")")[22],
              "envelope cam roll theta 0 6.2832 position=negative");
    EXPECT_EQ(MacroExpander::parseRecipRollerArgs("@recip_roller(1,2,3,  'a b' ,  outside  )").side, "outside");
}

TEST(MacroExpanderCam, ArgumentReading) {
    // Numbers are read from the front of the argument and trailing characters are dropped: "10mm"
    // is 10 and "5.5e1x" is 55. Hexadecimal and infinities are read too. A text of two quotes
    // becomes empty, while a lone quote is no pair and stays.
    const RecipFlatArgs a = MacroExpander::parseRecipFlatArgs("@recip_flat(10mm, 5.5e1x, '')");
    EXPECT_EQ(a.baseRadius, 10.0);
    EXPECT_EQ(a.offset, 55.0);
    EXPECT_EQ(a.text, "");
    EXPECT_EQ(MacroExpander::parseRecipFlatArgs("@recip_flat(1,2,')").text, "'");
    EXPECT_EQ(MacroExpander::parseRecipFlatArgs("@recip_flat(0x10, -inf, \"q\")").baseRadius, 16.0);
    EXPECT_TRUE(std::isinf(MacroExpander::parseRecipFlatArgs("@recip_flat(0x10, -inf, \"q\")").offset));
    const OscRollerArgs r = MacroExpander::parseOscRollerArgs("@osc_roller(1,2,3,4,first,'second',side)");
    EXPECT_EQ(r.armAngle, 1.0);
    EXPECT_EQ(r.rollerRadius, 4.0);
    EXPECT_EQ(r.firstText, "first");
    EXPECT_EQ(r.secondText, "second");
    EXPECT_EQ(r.side, "side");
    // A name running on into a longer word is the name it begins with.
    EXPECT_EQ(MacroExpander::expandMacro("@osc_flatten(1,2,3,4,5)").size(), 29u);
}

// Index 15 carries the base radius and index 9 the offset. Six digits follow the point whatever
// the size, so 1e20 is written out in full and 0.0000004 shrinks to zero, with the sign kept for
// its negative.
TEST(MacroExpanderCam, NumbersAreWrittenInFixedSixDigitForm) {
    const std::vector<std::string> lines = MacroExpander::expandMacro("@recip_flat(1e20, 0.0000004, x)");
    EXPECT_EQ(lines[15], "radius base 100000000000000000000.000000");
    EXPECT_EQ(lines[9], "distance A ln 0.000000");
    EXPECT_EQ(MacroExpander::expandMacro("@recip_flat(1, -0.0000004, x)")[9], "distance A ln -0.000000");
    EXPECT_EQ(MacroExpander::expandMacro("@recip_flat(1, 2.0000005, x)")[9], "distance A ln 2.000001");
    EXPECT_EQ(MacroExpander::expandMacro("@recip_flat(inf, -inf, x)")[9], "distance A ln -inf");
    EXPECT_EQ(MacroExpander::expandMacro("@recip_flat(inf, -inf, x)")[15], "radius base inf");
    EXPECT_EQ(MacroExpander::expandMacro("@recip_flat(nan, -nan, x)")[15], "radius base nan");
    EXPECT_EQ(MacroExpander::expandMacro("@recip_flat(nan, -nan, x)")[9], "distance A ln -nan");
}

// A call needs a "(" with a ")" somewhere after it, otherwise it is malformed. The pieces between
// commas are counted next. Quotes do not protect a comma, so 'a,b' brings the count to four, as
// does the trailing comma in (1,2,3,). Argument numbers in messages start at 1.
TEST(MacroExpanderCam, RefusesMalformedCalls) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"@recip_flat 10,5,x", "Malformed @recip_flat macro"},
        {"@recip_flat)(", "Malformed @recip_flat macro"},
        {"@recip_roller", "Malformed @recip_roller macro"},
        {"@osc_flat(1,2", "Malformed @osc_flat macro"},
        {"@osc_roller 1)", "Malformed @osc_roller macro"},
        {"@recip_flat(10,5)", "@recip_flat requires 3 arguments"},
        {"@recip_flat(1,2,3,)", "@recip_flat requires 3 arguments"},
        {"@recip_flat()", "@recip_flat requires 3 arguments"},
        {"@recip_flat(25, 4, 'a,b')", "@recip_flat requires 3 arguments"},
        {"@recip_roller(1,2,3,4)", "@recip_roller requires 5 arguments"},
        {"@osc_flat(1,2,3,4,5,6)", "@osc_flat requires 5 arguments"},
        {"@osc_roller(1,2,3,4,5,6)", "@osc_roller requires 7 arguments"},
        {"@foo(1)", "Unknown macro"},
        {"", "Unknown macro"},
        // The argument count is checked before any number is read.
        {"@recip_flat(abc)", "@recip_flat requires 3 arguments"},
        // A number that cannot be read is refused rather than taken as zero.
        {"@recip_flat(abc, 4, x)", "@recip_flat argument 1 is not a number: 'abc'"},
        {"@recip_flat(1, , x)", "@recip_flat argument 2 is not a number: ''"},
        {"@osc_roller(1,2,3,1e999,a,b,c)", "@osc_roller argument 4 is out of range: '1e999'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf([&] { MacroExpander::expandMacro(c.line); }), c.message) << c.line;
    }
    // Underflow reads as zero; only overflow is refused.
    EXPECT_EQ(MacroExpander::parseRecipFlatArgs("@recip_flat(1e-999, 1, x)").baseRadius, 0.0);
}

} // namespace

/*
 * Checks how MacroLibrary reads @macro definitions: which lines start one, what record is stored,
 * and which definitions are refused with which message. A definition is fed in as its first line
 * plus a LineFeed for the rest, and a line counter advances with each line pulled from the feed.
 * Definitions build on each other, because a body is checked against the macros already in the
 * library, so the order of define calls within a test matters. Each test makes its own library and
 * shares just the constant command sets.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "MacroTestUtil.h"
#include "frontend/MacroLibrary.h"

using macrotest::errorOf;
using macrotest::LineFeed;

namespace {

// seed stands in both sets because the two checkers answer different questions: whether a word is
// a command at all, and whether it is one that a macro body may not use.
const std::set<std::string> kCommands = {"point", "segment", "circle", "line", "seed"};
const std::set<std::string> kMetaCommands = {"seed"};

// With withCheckers false the library has no command table to consult, so command words are
// neither reserved nor barred from bodies.
MacroLibrary makeLibrary(bool withCheckers = true) {
    MacroLibrary lib;
    if (withCheckers) {
        lib.setCommandNameChecker([](const std::string& w) { return kCommands.count(w) > 0; });
        lib.setMetaCommandChecker([](const std::string& w) { return kMetaCommands.count(w) > 0; });
    }
    return lib;
}

// Reads the definition whose first line is lines[0] starting at line number
// first; returns the line counter after the call.
int define(MacroLibrary& lib, const std::vector<std::string>& lines, int first = 1) {
    // The feed gets what follows the first line, so lines must hold at least one element. It is
    // passed through std::ref so that the reader advances this object and not a copy.
    LineFeed feed{std::vector<std::string>(lines.begin() + 1, lines.end())};
    int counter = first;
    lib.readDefinition(lines[0], std::ref(feed), counter);
    return counter;
}

std::string defineError(MacroLibrary& lib, const std::vector<std::string>& lines, int first = 1) {
    return errorOf([&] { define(lib, lines, first); });
}

// Leading blanks are skipped, and @macro has to end as a word, so "@macros" is no start. "@macro"
// alone and "@macro(x)" do count, which lets readDefinition report the missing or empty name.
TEST(MacroDefinition, RecognisesDefinitionStarts) {
    const MacroLibrary lib;
    const struct {
        const char* line;
        bool start;
    } cases[] = {
        {"@macro", true},
        {"  @macro f(x) = x", true},
        {"@macro(x) = x", true},
        {"@macro\tf", true},
        {"@macros f(x) = x", false},
        {"@Macro f(x) = x", false},
        {"# @macro f(x)", false},
        {"", false},
        {"@macr", false},
    };
    for (const auto& c : cases) EXPECT_EQ(lib.isDefinitionStart(c.line), c.start) << c.line;
}

TEST(MacroDefinition, StoresFunctionalAndStructuralRecords) {
    MacroLibrary lib = makeLibrary();
    // A functional macro fits on its first line, so the counter comes back as 4. Blanks around
    // names, defaults and the expression are trimmed.
    EXPECT_EQ(define(lib, {"  @macro f ( x , y = 2 + 1 , z= ) =  x + y  "}, 4), 4);
    const MacroDef* f = lib.find("f");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->functional);
    EXPECT_EQ(f->expression, "x + y");
    EXPECT_EQ(f->line, 4);
    ASSERT_EQ(f->params.size(), 3u);
    EXPECT_FALSE(f->params[0].hasDefault);
    EXPECT_EQ(f->params[1].defaultValue, "2 + 1");
    // "z=" has a default that happens to be empty, which differs from x, which has none.
    EXPECT_TRUE(f->params[2].hasDefault);
    EXPECT_EQ(f->params[2].defaultValue, "");

    // Five lines are read after the opening one, so the counter goes from 7 to 12, while the
    // record keeps 7. The body keeps its blanks and leaves out the closing brace.
    EXPECT_EQ(
        define(lib,
               {"@macro box(A, B=1) {", "point P", "  segment AP  ", "circle c P B name=c", "point R color=P", "  }  "},
               7),
        12);
    const MacroDef* box = lib.find("box");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->functional);
    EXPECT_EQ(box->body,
              (std::vector<std::string>{"point P", "  segment AP  ", "circle c P B name=c", "point R color=P"}));
    // AP is rewritten point by point; color=P does not make a local.
    EXPECT_EQ(box->locals, (std::set<std::string, std::less<>>{"P", "R", "c"}));
    EXPECT_EQ(box->line, 7);

    // Empty parentheses mean no parameters, not one with an empty name; a trailing comma as in
    // "(x,)" is refused.
    define(lib, {"@macro empty() = 1"});
    EXPECT_TRUE(lib.find("empty")->params.empty());
}

TEST(MacroDefinition, LocalsComeFromBareTokensNamesAndNestedCallArguments) {
    MacroLibrary lib = makeLibrary();
    // inner has to come first, since outer may call only macros defined before it. From outer's
    // body, the line command yields l and, through Name= in any case, N. The nested call yields Q,
    // because A is a parameter and pi is reserved. "point cos" yields nothing, as cos is reserved
    // too.
    define(lib, {"@macro inner(X) {", "point X", "}"});
    define(lib, {"@macro outer(A) {", "# point Hidden", "line l \"Quoted\" Name=N label=L", "@inner(Q + A, pi)",
                 "@if A == 1", "point cos", "@endif", "}"});
    // Comments, quoted tokens, option values other than name=, the command
    // word, parameters and reserved names are not locals.
    EXPECT_EQ(lib.find("outer")->locals, (std::set<std::string, std::less<>>{"N", "Q", "l"}));
}

// A body of 10000 lines is the longest accepted. Reading it takes 10001 lines after the first,
// counting the closing brace, so the counter goes from 3 to 10004.
TEST(MacroDefinition, LineCounterFollowsTheBody) {
    MacroLibrary lib = makeLibrary();
    std::vector<std::string> lines = {"@macro many() {"};
    for (int k = 0; k < 10000; ++k) lines.push_back("point P");
    lines.push_back("}");
    EXPECT_EQ(define(lib, lines, 3), 3 + 10001);
    EXPECT_EQ(lib.find("many")->body.size(), 10000u);

    // With 10001 lines the definition fails as soon as the last one is read.
    lines.insert(lines.end() - 1, "point Q");
    LineFeed feed{std::vector<std::string>(lines.begin() + 1, lines.end())};
    int counter = 3;
    EXPECT_EQ(errorOf([&] { lib.readDefinition("@macro toolong() {", std::ref(feed), counter); }),
              "@macro toolong body is too long (line 3)");
    EXPECT_EQ(counter, 3 + 10001);
    EXPECT_EQ(feed.next, 10001u);
    EXPECT_EQ(lib.find("toolong"), nullptr);
}

// Text beside a brace makes it an ordinary body line. " \t}\r" trims to "}" and ends the body as
// the third line read, so the counter goes from 1 to 4 and the last two lines stay in the feed.
TEST(MacroDefinition, BodyEndsAtTheFirstLineThatTrimsToABrace) {
    MacroLibrary lib = makeLibrary();
    EXPECT_EQ(define(lib, {"@macro m() {", "} x", "point } y", " \t}\r", "point P", "}"}, 1), 4);
    EXPECT_EQ(lib.find("m")->body, (std::vector<std::string>{"} x", "point } y"}));
}

TEST(MacroDefinition, RefusesMalformedDefinitions) {
    const struct {
        std::vector<std::string> lines;
        const char* message;
    } cases[] = {
        {{"@macro"}, "@macro needs a name (line 5)"},
        {{"  @macro   "}, "@macro needs a name (line 5)"},
        {{"@macro (x) = x"}, "'' is not a valid macro name (line 5)"},
        {{"@macro(x) = x"}, "'' is not a valid macro name (line 5)"},
        {{"@macro 2f(x) = x"}, "'2f' is not a valid macro name (line 5)"},
        {{"@macro f = x"}, "@macro f needs a parameter list in parentheses (line 5)"},
        {{"@macro f"}, "@macro f needs a parameter list in parentheses (line 5)"},
        {{"@macro f(x = x"}, "@macro f has an unterminated parameter list (line 5)"},
        {{"@macro f(x,) = x"}, "'' is not a valid parameter name in @macro f (line 5)"},
        {{"@macro f(1x) = x"}, "'1x' is not a valid parameter name in @macro f (line 5)"},
        {{"@macro f(=3) = x"}, "'' is not a valid parameter name in @macro f (line 5)"},
        {{"@macro f(x, y, x) = x"}, "@macro f declares 'x' twice (line 5)"},
        {{"@macro f(sin) = x"}, "@macro f cannot use the reserved name 'sin' as a parameter (line 5)"},
        {{"@macro f(point) = x"}, "@macro f cannot use the reserved name 'point' as a parameter (line 5)"},
        {{"@macro f(p345) = x"}, "@macro f cannot use the reserved name 'p345' as a parameter (line 5)"},
        {{"@macro f(sq) = x"}, "@macro f cannot use the reserved name 'sq' as a parameter (line 5)"},
        {{"@macro f(x)"}, "@macro f needs either '= <expression>' or '{' at the end of the line (line 5)"},
        {{"@macro f(x) =  "}, "@macro f has nothing after '=' (line 5)"},
        {{"@macro f(x) { x"},
         "unexpected text after the parameter list of @macro f: '{ x'. The opening '{' must be the last thing on "
         "the line. (line 5)"},
        {{"@macro f(x) {", "point x"}, "@macro f is missing its closing '}' (line 5)"},
        {{"@macro sq(x) = x"}, "macro 'sq' is already defined (line 5)"},
        {{"@macro if(x) = x"}, "'if' is a macro directive and cannot be used as a macro name (line 5)"},
        {{"@macro macro(x) = x"}, "'macro' is a macro directive and cannot be used as a macro name (line 5)"},
        {{"@macro circle(x) = x"}, "macro 'circle' would shadow the command of the same name (line 5)"},
        {{"@macro sqrt(x) = x"}, "macro 'sqrt' would shadow the built-in function of the same name (line 5)"},
        {{"@macro phase(x) = x"}, "macro 'phase' would shadow the built-in expression macro of the same name (line 5)"},
        {{"@macro osc_flat(x) = x"}, "macro 'osc_flat' would shadow the built-in cam macro of the same name (line 5)"},
        {{"@macro f(x) = 2*f(x)"}, "@macro f may not invoke itself (line 5)"},
        {{"@macro f(x) = 1+@f (x)"}, "@macro f may not invoke itself (line 5)"},
        {{"@macro f(x) = x+shape(x)"},
         "@macro f invokes 'shape', which is a structural macro. A structural macro builds lines and cannot be used "
         "inside an expression. (line 5)"},
        {{"@macro s(x) {", "@s(x)", "}"}, "@macro s may not invoke itself (line 5)"},
        {{"@macro s(x) {", "  @later(x)", "}"},
         "@macro s invokes '@later'. A macro can only invoke macros defined before it, which is what makes "
         "recursion impossible. '@later' is not a directive (@if, @else, @endif) either. (line 5)"},
        {{"@macro s(x) {", "@ (x)", "}"},
         "@macro s invokes '@'. A macro can only invoke macros defined before it, which is what makes recursion "
         "impossible. '@' is not a directive (@if, @else, @endif) either. (line 5)"},
        {{"@macro s(x) {", "@sq(x)", "}"},
         "@macro s invokes '@sq', which is a functional macro. Use it inside an expression rather than on a line of "
         "its own. (line 5)"},
        {{"@macro s(x) {", "  seed 4", "}"},
         "@macro s uses the command 'seed', which configures the program as a whole and is meant to be used once, "
         "outside any macro. (line 5)"},
    };
    for (const auto& c : cases) {
        MacroLibrary lib = makeLibrary();
        define(lib, {"@macro sq(x) = x*x"});
        define(lib, {"@macro shape(x) {", "point x", "}"});
        EXPECT_EQ(defineError(lib, c.lines, 5), c.message) << c.lines[0];
        // A refused definition must leave no record behind under either name the cases use.
        EXPECT_EQ(lib.find("f"), nullptr);
        EXPECT_EQ(lib.find("s"), nullptr);
    }
}

TEST(MacroDefinition, AcceptedCallsAndNames) {
    MacroLibrary lib = makeLibrary();
    define(lib, {"@macro shape(x) {", "point x", "}"});
    // Mentioning a structural macro without "(" is fine, and so are calls of
    // built-in functions and of names the library does not know; "xf(" is the
    // tail of a word, not a call of f.
    define(lib, {"@macro f(x) = shape + sin(x) + unknown(x) + xf(x)"});
    // "@else" followed by other words is the directive for the call check.
    define(lib, {"@macro s(x) {", "@if x == 1", "@shape(x)", "@else whatever", "@endif", "}"});
    // Without a meta-command checker any command word may be used; without a
    // command checker command words are not reserved.
    MacroLibrary bare = makeLibrary(false);
    define(bare, {"@macro t(point) {", "seed 4", "}"});
    define(bare, {"@macro circle(x) = x"});
    EXPECT_NE(bare.find("circle"), nullptr);
    EXPECT_FALSE(bare.isReservedName("point"));
    // Reserved names are those barred as parameters. Defining the functional macro f reserves its
    // name, while the structural shape stays free. Directives and cam macros are not reserved
    // either, although neither may name a new macro.
    EXPECT_TRUE(lib.isReservedName("point"));
    EXPECT_TRUE(lib.isReservedName("f"));
    EXPECT_FALSE(lib.isReservedName("shape"));
    EXPECT_FALSE(lib.isReservedName("if"));
    EXPECT_FALSE(lib.isReservedName("osc_flat"));
}

TEST(MacroDefinition, DuplicateIsFoundAfterTheSecondBody) {
    MacroLibrary lib = makeLibrary();
    define(lib, {"@macro s() {", "point P", "}"}, 2);
    LineFeed feed{{"point Q", "point R", "}", "after"}};
    int counter = 9;
    EXPECT_EQ(errorOf([&] { lib.readDefinition("@macro s() {", std::ref(feed), counter); }),
              "macro 's' is already defined (line 9)");
    EXPECT_EQ(counter, 12);
    EXPECT_EQ(lib.find("s")->body, (std::vector<std::string>{"point P"}));
}

} // namespace

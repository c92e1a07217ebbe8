/*
 * Runs structural macros through MacroLibrary from definition to expanded lines and compares the
 * output or the error text word for word. The helpers define, expand and expandError carry almost
 * every test: the first stores a body in a library, the other two run one call line against it. A
 * library keeps its definitions, the index behind the _m suffixes and the totals of the run
 * between calls, so the order of calls on one library matters, and tests that need a fresh count
 * build a new library. Macros that call others are defined after the ones they call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MacroTestUtil.h"
#include "frontend/MacroLibrary.h"

using macrotest::errorOf;
using macrotest::LineFeed;

namespace {

using Lines = std::vector<std::string>;

// The head already holds the opening brace, so only the closing "}" is added, on a copy that
// leaves the caller's body as it was. std::ref hands over this very feed, so its read position
// advances here and not in a copy. The line counter ends with the function; no test looks at it.
void define(MacroLibrary& lib, const std::string& head, const Lines& body, int first = 1) {
    Lines rest = body;
    rest.push_back("}");
    LineFeed feed{rest};
    int counter = first;
    lib.readDefinition(head, std::ref(feed), counter);
}

Lines expand(MacroLibrary& lib, const std::string& call, int line = 4) {
    ExpansionContext context;
    context.line = line;
    return lib.expandStructural(call, context);
}

// Drops the lines of a successful expansion and returns "<no error>", but that expansion still
// counts towards the totals of the library.
std::string expandError(MacroLibrary& lib, const std::string& call, int line = 4) {
    return errorOf([&] { expand(lib, call, line); });
}

// Returned by value, so each test starts its numbering at _m1. The body uses "segment" although
// the checker does not accept that word: a definition may hold command words the checker refuses.
MacroLibrary boxLibrary() {
    MacroLibrary lib;
    lib.setCommandNameChecker([](const std::string& w) { return w == "point" || w == "circle"; });
    define(lib, "@macro box(A, B=1) {", {"point P", "segment AP", "circle c P B name=c", "point R color=P"});
    return lib;
}

// A call line needs a known macro with a brace body and a "(" after the name, with blanks allowed
// between. @sq is defined with "=", so it is not structural. Recognition is looser than expansion:
// a trailing comment passes here, while expanding such a line is an error in CallFaults.
TEST(MacroStructural, RecognisesCallLines) {
    MacroLibrary lib = boxLibrary();
    define(lib, "@macro sq(x) = x*x", {});
    const struct {
        const char* line;
        bool call;
    } cases[] = {
        {"@box(Q)", true},    {"  @box \t (Q) # x", true}, {"@box", false}, {"@box Q", false},   {"@sq(2)", false},
        {"@nobox(Q)", false}, {"box(Q)", false},           {"@", false},    {"@1box(Q)", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(lib.isStructuralCall(c.line), c.call) << c.line;
}

TEST(MacroStructural, RewritesParametersLocalsAndTwoPointNames) {
    MacroLibrary lib = boxLibrary();
    // AP is no name of its own, so it is split into A and P: the parameter becomes Q and the local
    // P_m1, giving QP_m1. The value of name= follows the renamed local, but color=P keeps its
    // text, since other options take parameters only.
    EXPECT_EQ(expand(lib, "@box(Q, 2)"),
              (Lines{"point P_m1", "segment QP_m1", "circle c_m1 P_m1 2 name=c_m1", "point R_m1 color=P"}));
    // Every expansion gets the next index; defaults fill missing and empty arguments.
    EXPECT_EQ(expand(lib, "@box(Q)")[2], "circle c_m2 P_m2 1 name=c_m2");
    // The comma leaves an empty second argument, which takes the default 1 just as a missing one
    // does.
    EXPECT_EQ(expand(lib, "  @box (Q,)  ")[2], "circle c_m3 P_m3 1 name=c_m3");
    // A compound argument loses its blanks and gains parentheses before it is joined to the other
    // half of the name.
    EXPECT_EQ(expand(lib, "@box(a + 1)")[1], "segment (a+1)P_m4");
}

TEST(MacroStructural, BodyLineRewriting) {
    MacroLibrary lib;
    // The parameter named point shows that position decides: the first word of "point point v"
    // stays and the second becomes 7. The letters in 2x and 1e5 belong to numbers, and w after the
    // dot is left alone, so only v changes in the line "value 2x 1e5 v.w". The key of name= is
    // matched in either case, as NAME=K shows.
    define(lib, "@macro m(point, v) {",
           {"point point v", "  label  L   \"say \\\"v\\\" \\\\ \\t\"  trailing ", "value x name=v other=v+L", "   ",
            "  # keep v", "line K NAME=K", "value 2x 1e5 v.w", "line A1B2"});
    EXPECT_EQ(
        expand(lib, "@m(7, q + r)"),
        (Lines{"point 7 (q+r)",
               // The command word keeps its text; a quoted token is written back escaped.
               "  label  L_m1   \"say \\\"(q+r)\\\" \\\\ t\"  trailing_m1 ", "value x_m1 name=(q+r) other=(q+r)+L",
               "   ", "  # keep v", "line K_m1 NAME=K_m1", "value 2x 1e5 (q+r).w", "line A1B2_m1"}));
}

TEST(MacroStructural, NestedCallsRewriteTheirArguments) {
    MacroLibrary lib;
    define(lib, "@macro seg(X, Y) {", {"segment X Y", "point M"});
    // Q is used in a call before the line that declares it and still becomes Q_m1, so the locals
    // of the whole body are known before its first line is rewritten.
    define(lib, "@macro tri(A) {", {"point P", "@seg(A, P)", "@seg (P,  Q) # dropped", "point Q"});
    // The caller takes index 1 and its two calls 2 and 3. Arguments are rewritten in the caller's
    // scope first, so seg receives P_m1 and never sees the plain P.
    EXPECT_EQ(expand(lib, "@tri(Z)"),
              (Lines{"point P_m1", "segment Z P_m1", "point M_m2", "segment P_m1 Q_m1", "point M_m3", "point Q_m1"}));
}

TEST(MacroStructural, ConditionsSelectLines) {
    MacroLibrary lib;
    define(lib, "@macro c(n, s=\"a b\") {",
           {"@if n == 2",
            "two",
            "@if s == \"a b\"",
            "ab",
            "@else",
            "notab",
            "@endif",
            "@else extra words",
            "   ",
            "# other",
            "nottwo",
            "@endif trailing",
            "@if \"n\" == n",
            "quoted",
            "@endif",
            "@if n >= 1e0",
            "big",
            "@endif",
            "@if n != nan",
            "nan",
            "@endif"});
    // 2.0 equals 2 because both sides read as numbers. A quoted "n" is plain text and not the
    // parameter, so the line "quoted" is left out. A number differs from nan, so the last block is
    // taken.
    EXPECT_EQ(expand(lib, "@c(2.0)"), (Lines{"two", "ab", "big", "nan"}));
    EXPECT_EQ(expand(lib, "@c(2, x)"), (Lines{"two", "notab", "big", "nan"}));
    // 0.5 fails both n == 2 and n >= 1e0. Blank lines and comments in a taken branch are output
    // like other lines.
    EXPECT_EQ(expand(lib, "@c(0.5)"), (Lines{"   ", "# other", "nottwo", "nan"}));

    // In an inactive region a nested @if is not evaluated (this one would
    // fail) and its @else is not taken.
    define(lib, "@macro inactive(n) {",
           {"@if n == 1", "@if n < abc", "never", "@else", "never2", "@endif", "@else", "other", "@endif"});
    EXPECT_EQ(expand(lib, "@inactive(0)"), (Lines{"other"}));
}

// Ordering needs two numbers, while == falls back to comparing text, as the last row shows. The
// comparison fault quotes the values after substitution; the word count fault quotes the condition
// as written, 'n' and not 5.
TEST(MacroStructural, ConditionFaults) {
    const struct {
        const char* head;
        const char* condition;
        const char* call;
        const char* message;
    } cases[] = {
        {"@macro t(n) {", "@if n < abc", "@t(abc)",
         "@if cannot compare 'abc' < 'abc' because they are not both numbers (line 4, in expansion of @t)"},
        {"@macro t(n) {", "@if n = 2", "@t(2)",
         "'=' is not a comparison @if understands (use == != < <= > >=) (line 4, in expansion of @t)"},
        // The comparison word is taken as written, never substituted.
        {"@macro t(op) {", "@if 1 op 1", "@t(==)",
         "'op' is not a comparison @if understands (use == != < <= > >=) (line 4, in expansion of @t)"},
        {"@macro t(n) {", "@if n", "@t(5)",
         "@if takes exactly three words - a value, a comparison and a value - but got 'n' (line 4, in expansion "
         "of @t)"},
        {"@macro t(n) {", "@if   n == 1 2  ", "@t(5)",
         "@if takes exactly three words - a value, a comparison and a value - but got 'n == 1 2' (line 4, in "
         "expansion of @t)"},
        {"@macro t(n) {", "@if n == abc", "@t(abc)", "<no error>"},
    };
    for (const auto& c : cases) {
        // Each row defines @t anew, so each gets its own library.
        MacroLibrary lib;
        define(lib, c.head, {c.condition, "@endif"});
        EXPECT_EQ(expandError(lib, c.call), c.message) << c.condition;
    }
}

// Faults found once the macro is known name it in the chain. An unknown name never enters the
// chain, so its message ends after the line number.
TEST(MacroStructural, CallFaults) {
    MacroLibrary lib = boxLibrary();
    define(lib, "@macro needs(a, b) {", {"point a b"});
    const struct {
        const char* call;
        const char* message;
    } cases[] = {
        {"@box(Q, 2, 3)", "@box takes 2 argument(s) but got 3 (line 4, in expansion of @box)"},
        {"@box()", "@box is missing a value for 'A' (line 4, in expansion of @box)"},
        {"@needs(1)", "@needs is missing a value for 'b' (line 4, in expansion of @needs)"},
        {"@box(Q", "@box has an unterminated argument list (line 4, in expansion of @box)"},
        {"@box(Q) # note",
         "unexpected text after @box(...): '# note'. A macro invocation must be a line of its own. (line 4, in "
         "expansion of @box)"},
        {"@nobox(Q)", "no structural macro named 'nobox' (line 4)"},
    };
    for (const auto& c : cases) EXPECT_EQ(expandError(lib, c.call), c.message) << c.call;
}

// These bodies must be accepted by define, which runs outside expandError: a throw there would
// fail the test. Unbalanced directives are reported only on expansion.
TEST(MacroStructural, DirectiveFaults) {
    const struct {
        Lines body;
        const char* message;
    } cases[] = {
        {{"@else"}, "@else without @if in @macro m (line 4, in expansion of @m)"},
        {{"@endif"}, "@endif without @if in @macro m (line 4, in expansion of @m)"},
        {{"@if 1 == 1", "@else", "@else"}, "@if has more than one @else in @macro m (line 4, in expansion of @m)"},
        {{"@if 1 == 1", "x"}, "@if is missing its @endif in @macro m (line 4, in expansion of @m)"},
    };
    for (const auto& c : cases) {
        MacroLibrary lib;
        define(lib, "@macro m() {", c.body);
        // The last body line labels a failing row, so no row may have an empty body.
        EXPECT_EQ(expandError(lib, "@m()"), c.message) << c.body.back();
    }
}

TEST(MacroStructural, UnknownWordInInactiveRegionFails) {
    // "@inner 1" passes the definition check (inner is defined) but is no
    // call line, since "(" is missing.
    MacroLibrary lib;
    define(lib, "@macro inner(x) {", {"x"});
    define(lib, "@macro m() {", {"@if 1 == 2", "@inner 1", "@endif"});
    EXPECT_EQ(expandError(lib, "@m()"),
              "'@inner' is neither a directive (@if, @else, @endif) nor a macro defined before @m (line 4, in "
              "expansion of @m)");
}

TEST(MacroStructural, IfNestingLimitIsThirtyTwo) {
    // Builds depth nested conditions round one line: body(32) has 65 lines, and all its conditions
    // hold, so every level is entered.
    const auto body = [](int depth) {
        Lines lines;
        for (int k = 0; k < depth; ++k) lines.push_back("@if 1 == 1");
        lines.push_back("deep");
        for (int k = 0; k < depth; ++k) lines.push_back("@endif");
        return lines;
    };
    MacroLibrary lib;
    define(lib, "@macro ok() {", body(32));
    define(lib, "@macro bad() {", body(33));
    EXPECT_EQ(expand(lib, "@ok()"), (Lines{"deep"}));
    EXPECT_EQ(expandError(lib, "@bad()"), "@if nesting is too deep in @bad (line 4, in expansion of @bad)");
}

TEST(MacroStructural, ExpansionNestingLimitIsThirtyTwo) {
    MacroLibrary lib;
    define(lib, "@macro s0() {", {"point P"});
    for (int k = 1; k <= 32; ++k) {
        define(lib, "@macro s" + std::to_string(k) + "() {", {"@s" + std::to_string(k - 1) + "()"});
    }
    // s31 down to s0 makes 32 expansions, and the innermost one takes index 32.
    EXPECT_EQ(expand(lib, "@s31()"), (Lines{"point P_m32"}));
    // One level more fails when @s1 calls @s0. The chain then holds 32 names, of which the first
    // and the last six are shown, leaving 32 - 7 = 25 counted as more.
    EXPECT_EQ(expandError(lib, "@s32()", 7),
              "macro expansion is nested more than 32 deep (line 7, in expansion of @s32 (25 more), in expansion "
              "of @s6, in expansion of @s5, in expansion of @s4, in expansion of @s3, in expansion of @s2, in "
              "expansion of @s1)");
}

// Up to six names are written out in full. From seven on, the first name carries the count of
// those skipped and the last six follow: with eight names only b is skipped, hence "1 more".
TEST(MacroStructural, ContextDescription) {
    const struct {
        Lines chain;
        const char* text;
    } cases[] = {
        {{}, "line 12"},
        {{"a", "b"}, "line 12, in expansion of @a, in expansion of @b"},
        {{"a", "b", "c", "d", "e", "f"},
         "line 12, in expansion of @a, in expansion of @b, in expansion of @c, in expansion of @d, in expansion "
         "of @e, in expansion of @f"},
        {{"a", "b", "c", "d", "e", "f", "g"},
         "line 12, in expansion of @a (0 more), in expansion of @b, in expansion of @c, in expansion of @d, in "
         "expansion of @e, in expansion of @f, in expansion of @g"},
        {{"a", "b", "c", "d", "e", "f", "g", "h"},
         "line 12, in expansion of @a (1 more), in expansion of @c, in expansion of @d, in expansion of @e, in "
         "expansion of @f, in expansion of @g, in expansion of @h"},
    };
    for (const auto& c : cases) EXPECT_EQ((ExpansionContext{12, c.chain}.describe()), c.text);
}

TEST(MacroStructural, OutputLimitIsTenThousandLines) {
    Lines hundred(100, "x");
    MacroLibrary lib;
    define(lib, "@macro h() {", hundred);
    // 100 calls of 100 lines give exactly 10000, the largest output allowed for one call.
    Lines calls(100, "@h()");
    define(lib, "@macro full() {", calls);
    // @full already holds its own copy of the calls, so this changes only @over. A comment is an
    // output line too and makes the 10001st.
    calls.push_back("# one more");
    define(lib, "@macro over() {", calls);
    EXPECT_EQ(expand(lib, "@full()").size(), 10000u);
    EXPECT_EQ(expandError(lib, "@over()"), "@over expanded to more than 10000 lines (line 4, in expansion of @over)");
}

// Every level doubles the argument and wraps it: after k levels it has 2^(k+2) - 3 bytes, 29 for
// @d3, and it passes 1048576 well before k reaches 30. The 31 expansions from d30 to d0 stay
// within the nesting limit, so the length limit is the one that stops them.
TEST(MacroStructural, DoublingArgumentsAreStopped) {
    MacroLibrary lib;
    define(lib, "@macro d0(x) {", {"value x"});
    for (int k = 1; k <= 30; ++k) {
        define(lib, "@macro d" + std::to_string(k) + "(x) {", {"@d" + std::to_string(k - 1) + "(x+x)"});
    }
    EXPECT_EQ(expand(lib, "@d3(a)"), (Lines{"value (((a+a)+(a+a))+((a+a)+(a+a)))"}));
    EXPECT_EQ(expandError(lib, "@d30(a)"), "macro expansion makes the line longer than 1048576 bytes");
}

TEST(MacroStructural, OutputOfTheRunIsBounded) {
    // Lines of a quarter megabyte each: 64 of them fill the text bound of the run,
    // whether they come from one call or from several.
    const std::string arg(std::size_t{1} << 18, 'a');
    const std::string textError = "macro expansion produces more than 16777216 bytes of text in all";
    {
        MacroLibrary lib;
        define(lib, "@macro big(x) {", Lines(300, "value x"));
        EXPECT_EQ(expandError(lib, "@big(" + arg + ")"), textError);
    }
    {
        MacroLibrary lib;
        define(lib, "@macro big(x) {", Lines(40, "value x"));
        // 40 lines of 262150 bytes make about 10.5 million bytes and fit. The next call on the
        // same library crosses the bound at its 24th line, the 64th in all.
        EXPECT_EQ(expand(lib, "@big(" + arg + ")").size(), 40u);
        EXPECT_EQ(expandError(lib, "@big(" + arg + ")"), textError);
    }
    // Short lines: ten calls of 10000 lines each are the most a run may produce.
    {
        MacroLibrary lib;
        define(lib, "@macro row(x) {", Lines(100, "value x"));
        define(lib, "@macro grid(x) {", Lines(100, "@row(x)"));
        // Each call gives 100 x 100 lines, the limit for one call, and ten calls reach 100000. A
        // failure ends the test, since the eleventh call means nothing after a wrong total.
        for (int call = 0; call < 10; ++call) ASSERT_EQ(expand(lib, "@grid(b)").size(), 10000u) << call;
        EXPECT_EQ(expandError(lib, "@grid(b)"), "macro expansion produces more than 100000 lines in all");
    }
}

TEST(MacroStructural, ExponentialWorkWithoutOutputIsStopped) {
    // Expansions that produce nothing escape the line limits, so three
    // levels of 2000 calls each would walk billions of body lines.
    MacroLibrary lib;
    define(lib, "@macro e1() {", {"@if 1 == 2", "x", "@endif"});
    define(lib, "@macro e2() {", Lines(2000, "@e1()"));
    define(lib, "@macro e3() {", Lines(2000, "@e2()"));
    EXPECT_TRUE(expand(lib, "@e2()").empty());
    // The chain ends at @e2, the macro being expanded when the work ran out.
    EXPECT_EQ(expandError(lib, "@e3()"),
              "@e2 does too much work to expand (more than 67108864 steps and bytes in all) (line 4, in expansion of "
              "@e3, in expansion of @e2)");
}

TEST(MacroStructural, WorkIsBoundedForTheRunNotTheCall) {
    // Each call of e2 walks 8000 body lines, far below the bound; the calls of a
    // run add up, so a program of many such lines cannot run for minutes.
    MacroLibrary lib;
    define(lib, "@macro e1() {", {"@if 1 == 2", "x", "@endif"});
    define(lib, "@macro e2() {", Lines(2000, "@e1()"));
    int calls = 0;
    std::string error = "<no error>";
    // The cap of 1000 ends the loop even if the bound is never reached; the checks below then fail
    // instead of the test hanging.
    while (error == "<no error>" && calls < 1000) {
        error = expandError(lib, "@e2()");
        ++calls;
    }
    EXPECT_GT(calls, 10);
    // To pass 67108864 in fewer than 1000 calls, a call must cost over 67000 on average, far more
    // than its 8000 body lines, so the bytes handled have to count as well.
    EXPECT_LT(calls, 1000);
    // Only the middle of the message is compared, which leaves open the macro that was being
    // expanded when the bound was hit.
    EXPECT_NE(error.find("does too much work to expand (more than 67108864 steps and bytes in all)"), std::string::npos)
        << error;
}

} // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MacroTestUtil.h"
#include "frontend/MacroLibrary.h"

using macrotest::errorOf;
using macrotest::LineFeed;

namespace {

void define(MacroLibrary& lib, const std::vector<std::string>& lines, int first = 1) {
    LineFeed feed{std::vector<std::string>(lines.begin() + 1, lines.end())};
    int counter = first;
    lib.readDefinition(lines[0], std::ref(feed), counter);
}

MacroLibrary functionalLibrary() {
    MacroLibrary lib;
    define(lib, {"@macro sq(x) = x*x"});
    define(lib, {"@macro f(x, y = 2) = x + y"});
    define(lib, {"@macro g(x) = x"});
    define(lib, {"@macro p(x) = (x)"});
    define(lib, {"@macro h(x = 1, y) = x - y"});
    define(lib, {"@macro shape(x) {", "point x", "}"});
    return lib;
}

struct Rewrite {
    const char* input;
    const char* expected;
};

TEST(MacroFunctional, ExpandsCallsAnywhereInTheLine) {
    const MacroLibrary lib = functionalLibrary();
    const Rewrite cases[] = {
        {"value t sq(3)", "value t (3*3)"},
        {"sq(a+1)", "((a+1)*(a+1))"},
        {"sq(-2)", "(-2*-2)"},
        {"sq(t)", "(t*t)"},
        {"sq (3)", "(3*3)"},
        {"@sq(3)", "(3*3)"},
        {"2sq(3)", "2(3*3)"},
        {"f(1)", "(1+2)"},
        {"f(1,)", "(1+2)"},
        {"f(1, 5)", "(1+5)"},
        {"g((a))", "(a)"},
        {"g((a)+(b))", "((a)+(b))"},
        {"p(1)", "(1)"},
        {"sq(sq(2))", "((2*2)*(2*2))"},
        {"text \"say sq(2) \\\"q\\\"\" end", "text \"say (2*2) \\\"q\\\"\" end"},
        {"# comment sq(2)", "# comment (2*2)"},
        {"shape(1) @shape (2)", "shape(1) @shape (2)"},
        {"xsq(2) sq_2(3) sq", "xsq(2) sq_2(3) sq"},
        {"@ sq", "@ sq"},
        {"a \"open sq(1)", "a \"open (1*1)"},
        {"y = mh(0, sq(2), pi, @phase(t))", "y = (0+((2*2)-0)*((1-cos(pi*(((t)-2*pi*floor((t)/(2*pi))))/(pi)))/2))"},
    };
    for (const Rewrite& c : cases) EXPECT_EQ(lib.expandExpressions(c.input), c.expected) << c.input;
}

TEST(MacroFunctional, EmptyLibraryOnlyRunsBuiltIns) {
    MacroLibrary lib;
    // With no macro the scan is skipped, so an unterminated call is no fault.
    EXPECT_EQ(lib.expandExpressions("sq(3 @phase(x)"), "sq(3 ((x)-2*pi*floor((x)/(2*pi)))");
    define(lib, {"@macro shape(x) {", "point x", "}"});
    EXPECT_EQ(lib.expandExpressions("shape(1) mh(0,1,2,3)"), "shape(1) (0+(1-0)*((1-cos(pi*(3)/(2)))/2))");
}

TEST(MacroFunctional, RefusesBadCalls) {
    const MacroLibrary lib = functionalLibrary();
    const Rewrite cases[] = {
        {"f()", "macro 'f' takes 2 argument(s) but got 0"},
        {"f(1,2,3)", "macro 'f' takes 2 argument(s) but got 3"},
        {"g()", "macro 'g' takes 1 argument(s) but got 0"},
        {"h(1)", "macro 'h' is missing a value for 'y'"},
        {"h(2,)", "macro 'h' is missing a value for 'y'"},
        {"sq(3", "the call to macro 'sq' has an unterminated argument list"},
        {"# sq(3", "the call to macro 'sq' has an unterminated argument list"},
        {"x = g(sq(1)) + sq(\")\"", "the call to macro 'sq' has an unterminated argument list"},
    };
    for (const Rewrite& c : cases) {
        EXPECT_EQ(errorOf([&] { lib.expandExpressions(c.input); }), c.expected) << c.input;
    }
    // An empty argument takes the default.
    EXPECT_EQ(lib.expandExpressions("h(,2) h(5,2)"), "(1-2) (5-2)");
}

TEST(MacroFunctional, NestingLimitIsSixtyFour) {
    MacroLibrary lib;
    define(lib, {"@macro g(x) = x"});
    const auto nested = [](int n) {
        std::string s = "1";
        for (int k = 0; k < n; ++k) s = "g(" + s + ")";
        return s;
    };
    // 64 nested calls: the innermost argument is expanded at depth 64.
    EXPECT_EQ(lib.expandExpressions(nested(64)), "(1)");
    EXPECT_EQ(errorOf([&] { lib.expandExpressions(nested(65)); }), "macro expansion is nested more than 64 deep");

    // Mutual recursion through a macro defined later is stopped by the limit.
    MacroLibrary loop;
    define(loop, {"@macro a(x) = b(x)"});
    define(loop, {"@macro b(x) = a(x)"});
    EXPECT_EQ(errorOf([&] { loop.expandExpressions("a(1)"); }), "macro expansion is nested more than 64 deep");
}

TEST(MacroFunctional, DoublingChainIsStoppedByTheLineLimit) {
    MacroLibrary lib;
    define(lib, {"@macro d0(x) = x"});
    for (int k = 1; k <= 40; ++k) {
        define(lib, {"@macro d" + std::to_string(k) + "(x) = d" + std::to_string(k - 1) + "(x+x)"});
    }
    // Each level doubles its argument and adds a pair of parentheses and a
    // "+": nine levels give 4 * 2^9 - 3 bytes, forty would need terabytes.
    EXPECT_EQ(lib.expandExpressions("d9(a)").size(), 2045u);
    EXPECT_EQ(errorOf([&] { lib.expandExpressions("value v d40(a)"); }),
              "macro expansion makes the line longer than 1048576 bytes");
}

TEST(MacroFunctional, ExponentialWorkWithSmallOutputIsStopped) {
    // z throws its argument away, so every level doubles the work while the
    // line stays short.
    MacroLibrary lib;
    define(lib, {"@macro z(x) = 0"});
    define(lib, {"@macro j0(x) = x"});
    for (int k = 1; k <= 30; ++k) {
        const std::string prev = std::string("j") + std::to_string(k - 1);
        define(lib, {std::string("@macro j") + std::to_string(k) + "(x) = z(" + prev + "(x) + " + prev + "(x))"});
    }
    EXPECT_EQ(lib.expandExpressions("v j8(a)"), "v (0)");
    EXPECT_EQ(errorOf([&] { lib.expandExpressions("v j30(a)"); }),
              "macro expansion does too much work (more than 67108864 steps and bytes in all)");
}

TEST(MacroFunctional, ExpandedTextIsBoundedForTheRun) {
    // Each line grows by about half a megabyte, well below the line limit; the
    // growth of all lines together passes the bound of the run.
    MacroLibrary lib;
    define(lib, {"@macro o(x) = x+x+x+x+x+x+x+x"});
    const std::string line = "v o(" + std::string(std::size_t{1} << 16, 'a') + ")";
    const std::size_t growth = lib.expandExpressions(line).size() - line.size();
    ASSERT_GT(growth, std::size_t{400000});
    std::size_t lines = 1;
    std::string error = "<no error>";
    while (error == "<no error>" && lines < 100) {
        error = errorOf([&] { lib.expandExpressions(line); });
        ++lines;
    }
    EXPECT_EQ(error, "macro expansion produces more than 16777216 bytes of text in all");
    EXPECT_EQ(lines, (std::size_t{16} << 20) / growth + 1);
    // Lines that expand nothing cost nothing.
    EXPECT_EQ(lib.expandExpressions("value v 1"), "value v 1");
}

TEST(MacroFunctional, BuiltInLawsExpandInLinearTime) {
    // A million calls on one four-megabyte line; each call used to search the rest
    // of the line for a comma.
    std::string line = "value v ";
    for (int k = 0; k < 1000000; ++k) line += "mh(a)";
    MacroLibrary lib;
    EXPECT_EQ(lib.expandExpressions(line), line);
    // Calls with four arguments among them still expand, and only those.
    EXPECT_EQ(lib.expandExpressions("v mh(a) mh(0,1,2,t) mh(b)"), "v mh(a) (0+(1-0)*((1-cos(pi*(t)/(2)))/2)) mh(b)");
}

} // namespace

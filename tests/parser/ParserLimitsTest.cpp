// Texts that nest too deeply are refused, and long texts cost linear time;
// nothing may exhaust the stack.

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>

#include "algebra/RValueLeaves.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalar.h"
#include "base/Downcast.h"
#include "parser/AlgebraParserReduce.h"
#include "parser/MathParser.h"

namespace {

std::string Repeat(std::string const& s, int n) {
    std::string out;
    out.reserve(s.size() * size_t(n));
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

struct Outcome {
    int code;
    int node;
};

Outcome ParseOutcome(std::string const& text, bool evaluate = false) {
    MathParser parser(true, true, true);
    SymExpression e = parser.Parse(CEString(text.c_str()), evaluate);
    int const node = e.ExpressionType() == 1 ? e.GetObject()->AsScalar().type() : 0;
    return {parser.ErrorCode(), node};
}

TEST(ParserLimits, DeepNestingIsASyntaxError) {
    int const n = 100000;
    struct Case {
        char const* what;
        std::string text;
    } const cases[] = {
        {"parentheses", Repeat("(", n) + "x" + Repeat(")", n)},
        {"unclosed parentheses", Repeat("(", n)},
        {"conditions in parentheses", Repeat("(", n) + "a<b" + Repeat(")", n)},
        {"braces", Repeat("{", n) + "x" + Repeat("}", n)},
        {"calls", Repeat("sin(", n) + "x" + Repeat(")", n)},
        {"user function calls", Repeat("f(", n) + "x" + Repeat(")", n)},
        {"square roots", Repeat("\xE2\x88\x9A(", n) + "x" + Repeat(")", n)},
        {"subscripts", Repeat("x[(", n) + "1" + Repeat(")]", n)},
        {"signs", Repeat("-", n) + "x"},
        {"powers", "x" + Repeat("^x", n)},
        {"nested lists", Repeat("{1,", n) + "1" + Repeat("}", n)},
    };
    for (auto const& c : cases) {
        Outcome o = ParseOutcome(c.text);
        EXPECT_EQ(o.code, MathParser::kSyntaxError) << c.what;
        EXPECT_EQ(o.node, rv_error) << c.what;
    }
}

TEST(ParserLimits, NestingUpToTheLimitParsesAndEvaluates) {
    int const nesting = AlgebraParserYaccClass::kMaxNesting - 1;
    int const depth = AlgebraParserYaccClass::kMaxDepth / 2;
    struct Case {
        char const* what;
        std::string text;
    } const cases[] = {
        {"parentheses", Repeat("(", nesting) + "x" + Repeat(")", nesting)},
        {"calls", Repeat("sin(", nesting) + "x" + Repeat(")", nesting)},
        {"braces", Repeat("{", nesting) + "x" + Repeat("}", nesting)},
        {"powers", "x" + Repeat("^x", depth)},
        {"differences of powers", "x" + Repeat("-y^2", depth)},
        {"quotients", "x" + Repeat("/y", depth)},
        {"signs", Repeat("-", depth) + "x"},
    };
    for (auto const& c : cases) {
        for (bool evaluate : {false, true}) {
            Outcome o = ParseOutcome(c.text, evaluate);
            EXPECT_EQ(o.code, 0) << c.what;
            EXPECT_NE(o.node, rv_error) << c.what;
        }
    }
}

TEST(ParserLimits, LongFlatTextsParse) {
    struct Case {
        char const* what;
        std::string text;
        int node;
    } const cases[] = {
        {"a 100000-digit integer", "1" + std::string(99999, '0'), rv_integer},
        {"a long sum", "x" + Repeat("+x", 20000), rv_sum},
        {"a long product", "x" + Repeat("*y", 20000), rv_product},
        {"a long chain of differences", "x" + Repeat("-y+z", 10000), rv_sum},
        {"a long chain of quotients", "x" + Repeat("/y*z", 10000), rv_product},
        {"a long list", "{1" + Repeat(",x", 20000) + "}", rv_list},
        {"a long argument list", "f(1" + Repeat(",x", 20000) + ")", rv_function_application},
    };
    for (auto const& c : cases) {
        Outcome o = ParseOutcome(c.text);
        EXPECT_EQ(o.code, 0) << c.what;
        EXPECT_EQ(o.node, c.node) << c.what;
    }
}

// A sum of varied terms of about the given size.
std::string Generated(size_t size) {
    static char const* const terms[] = {"3x^2",       "-sin(2y)", "x*y/(z+1)", "\xCE\xB1\xCE\xB2",
                                        "-sqrt(x+2)", "2(a-b)",   "f(x)^2",    "-x[1]*y[2]"};
    std::string text = "1";
    for (size_t i = 0; text.size() < size; ++i) {
        text += '+';
        text += terms[i % 8];
    }
    return text;
}

// CPU time of this thread: wall time on a loaded machine measures the load.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

double SecondsToParse(std::string const& text, int expected_code, int runs) {
    double best = 1e9;
    for (int run = 0; run < runs; ++run) {
        double const start = ThreadSeconds();
        Outcome o = ParseOutcome(text);
        double const stop = ThreadSeconds();
        EXPECT_EQ(o.code, expected_code);
        best = std::min(best, stop - start);
    }
    return best;
}

TEST(ParserLimits, OneMegabyteParsesOrIsRefusedInLinearTime) {
    // A flat sum parses; a chain of powers nests one level per "^" and is
    // refused once too deep.
    struct Case {
        char const* what;
        std::string big;
        std::string small;
        int code;
    } const cases[] = {
        {"flat sum", Generated(1 << 20), Generated(1 << 17), 0},
        {"chain of powers", "x" + Repeat("^y", 1 << 19), "x" + Repeat("^y", 1 << 16), 16},
        // Adding 1 once built a new sum of all the terms so far at every "+".
        {"sum of ones", "1" + Repeat("+1", 1 << 15), "1" + Repeat("+1", 1 << 12), 0},
    };
    for (auto const& c : cases) {
        double const big_time = SecondsToParse(c.big, c.code, 2);
        double const small_time = SecondsToParse(c.small, c.code, 2);
        // Eight times the text; a quadratic parse would take about 64 times as long.
        EXPECT_LT(big_time, 24 * small_time + 0.05) << c.what << ": " << big_time << " s against " << small_time;
    }
}

} // namespace

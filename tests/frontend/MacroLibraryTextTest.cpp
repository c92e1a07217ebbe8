/*
 * Checks the text helpers behind macro expansion with tables of input and expected result, each
 * test on its own and without shared state. Quoted strings with backslash escapes are the common
 * theme: matching, splitting, tokenizing and squeezing treat them as units, while identifier
 * rewriting gives quotes no meaning. The last test takes its expectations from
 * CFIsValidSegmentNameFormat, so that both ways of splitting a segment name stay in agreement.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/CEString.h"
#include "base/Utility.h"
#include "frontend/MacroLibraryText.h"

using namespace macrotext;

namespace {

// The result is the index of the ")" that brings the depth back to zero, or npos if the text ends
// first. In "f(a(b)c)d" from index 1 the depth is 2 at index 3, 1 at index 5 and 0 at index 7.
TEST(MacroText, MatchParenSkipsStrings) {
    struct Case {
        const char* text;
        std::size_t open;
        std::size_t expected;
    };
    const Case cases[] = {
        {"(a)", 0, 2},         {"f(a(b)c)d", 1, 7}, {"(\")\")", 0, 4}, // a ")" inside a string does not close
        {"(\"a\\\"\")", 0, 6},                                         // an escaped quote does not end the string
        {"(\"open)", 0, npos},                                         // a string that never ends
        {"((a)", 0, npos},     {"(\"a\\", 0, npos},                    // a backslash at the end
        {"x(a)", 0, 3},                                                // scanning starts at the given index
    };
    for (const Case& c : cases) EXPECT_EQ(matchParen(c.text, c.open), c.expected) << c.text;
}

// Blank text has no parts, yet "a," has two, the second empty: this tells a call without arguments
// from one with an empty argument. The depth may go below zero: in "a),(b,c" it is -1 at the first
// comma, and "(" brings it back to 0 for the second, which splits.
TEST(MacroText, SplitTopLevel) {
    struct Case {
        const char* text;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"", {}},
        {"  \t ", {}},
        {"a", {"a"}},
        {" a , b ", {"a", "b"}},
        {"f(a,b), [c,d], e", {"f(a,b)", "[c,d]", "e"}},
        {"\"x,y\" , z", {"\"x,y\"", "z"}},
        {"\"a\\\",b\",c", {"\"a\\\",b\"", "c"}},
        {"a,", {"a", ""}},
        {",", {"", ""}},
        {"a),b", {"a),b"}}, // below depth zero a comma does not split
        {"a),(b,c", {"a),(b", "c"}},
        {"\"open, string", {"\"open, string"}},
    };
    for (const Case& c : cases) EXPECT_EQ(splitTopLevel(c.text), c.expected) << c.text;
}

// begin and end are offsets into the raw line, end being one past the token, while text has quotes
// and escapes removed. The escaped string in the fifth row spans 2 to 11 but holds four
// characters. A quote opens a string only at the start of a token, so a"b is one plain word.
TEST(MacroText, TokenizeKeepsPositions) {
    struct Expected {
        std::string text;
        bool quoted;
        std::size_t begin;
        std::size_t end;
    };
    struct Case {
        const char* line;
        std::vector<Expected> tokens;
    };
    const Case cases[] = {
        {"", {}},
        {" \t\v\f ", {}},
        {"point  P", {{"point", false, 0, 5}, {"P", false, 7, 8}}},
        {"a \"b c\"d", {{"a", false, 0, 1}, {"b c", true, 2, 7}, {"d", false, 7, 8}}},
        {"x \"q\\\"\\\\\\t\"", {{"x", false, 0, 1}, {"q\"\\t", true, 2, 11}}},
        {"x \"open", {{"x", false, 0, 1}, {"open", true, 2, 7}}},
        {"x \"end\\", {{"x", false, 0, 1}, {"end\\", true, 2, 7}}},
        {"a\"b c", {{"a\"b", false, 0, 3}, {"c", false, 4, 5}}},
    };
    for (const Case& c : cases) {
        const std::vector<Token> tokens = tokenize(c.line);
        // Stops the test on a wrong count, as the loop below would index past the expected tokens.
        ASSERT_EQ(tokens.size(), c.tokens.size()) << c.line;
        for (std::size_t k = 0; k < tokens.size(); ++k) {
            EXPECT_EQ(tokens[k].text, c.tokens[k].text) << c.line << " token " << k;
            EXPECT_EQ(tokens[k].quoted, c.tokens[k].quoted) << c.line << " token " << k;
            EXPECT_EQ(tokens[k].begin, c.tokens[k].begin) << c.line << " token " << k;
            EXPECT_EQ(tokens[k].end, c.tokens[k].end) << c.line << " token " << k;
        }
    }
}

TEST(MacroText, SqueezeTrimAndIdentifiers) {
    EXPECT_EQ(squeezeSpaces(" a + b\t* \"c d\\\" e\" f"), "a+b*\"c d\\\" e\"f");
    // A string that never closes keeps its blanks up to the end of the text.
    EXPECT_EQ(squeezeSpaces("x \"open  str"), "x\"open  str");
    EXPECT_EQ(trim(" \t\r\na b\n"), "a b");
    EXPECT_EQ(trim("\va\f"), "\va\f"); // only space, tab, CR and LF are trimmed
    EXPECT_TRUE(isIdentifier("_a1"));
    EXPECT_FALSE(isIdentifier("1a"));
    EXPECT_FALSE(isIdentifier(""));
    EXPECT_FALSE(isIdentifier("a-b"));
}

TEST(MacroText, RewriteIdentifiersSkipsNumberTails) {
    // Upper case marks which pieces were handed to the callback, so a letter left in lower case
    // was skipped.
    const auto upper = [](const std::string& id) {
        std::string out = id;
        for (char& c : out) c = char(c >= 'a' && c <= 'z' ? c - 32 : c);
        return out;
    };
    // A letter right after a digit belongs to the number, as in 1e5 and 2x, and one after a dot is
    // skipped too; in b1 the digit is part of the name. The bytes of é pass through unchanged.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"a+b1*_c", "A+B1*_C"}, {"1e5+2x", "1e5+2x"}, {"a.b", "A.b"}, {"\"q\"", "\"Q\""}, // quotes have no meaning here
        {"é+x", "é+X"},
    };
    for (const auto& c : cases) EXPECT_EQ(rewriteIdentifiers(c.text, upper), c.expected) << c.text;
}

// A lone name, a whole number or text inside one outer pair of parentheses stays bare; the rest is
// wrapped so that it keeps its value inside a larger expression. "(a)+(b)" starts and ends with
// parentheses, but the first pair closes early, so it is wrapped.
TEST(MacroText, SubstituteArgWrapsCompoundText) {
    const struct {
        const char* arg;
        const char* expected;
    } cases[] = {
        {"a", "a"},
        {" 2.5 ", "2.5"},
        {"-2", "-2"},
        {"1e-3", "1e-3"},
        {"0x1F", "0x1F"},
        {"inf", "inf"},
        {"(a)", "(a)"},
        {"( a + b )", "(a+b)"},
        {"(a)+(b)", "((a)+(b))"},
        {"a + 1", "(a+1)"},
        {"", "()"},
        {"2x", "(2x)"},
        {"\"s t\"", "(\"s t\")"},
    };
    for (const auto& c : cases) EXPECT_EQ(substituteArg(c.arg), c.expected) << c.arg;
}

// The value is looked at only after a successful read. "nan" counts as a number, which matters to
// conditions: it compares unequal to every number.
TEST(MacroText, NumbersAreReadWhole) {
    double v = 0;
    EXPECT_TRUE(readsWholeAsNumber("2.0", &v));
    EXPECT_EQ(v, 2.0);
    EXPECT_TRUE(readsWholeAsNumber(" 7", &v)); // strtod skips leading white space
    EXPECT_FALSE(readsWholeAsNumber("2 ", &v));
    EXPECT_FALSE(readsWholeAsNumber("2a", &v));
    EXPECT_FALSE(readsWholeAsNumber("", &v));
    EXPECT_TRUE(readsWholeAsNumber("nan", &v));
}

// Expected results come from the reference function and not from a list, and the halves are
// compared only where it accepts the name.
TEST(MacroText, SegmentSplitAgreesWithTheNameFormat) {
    const char* names[] = {"AB", "A1B2", "PaQb", "A1B",   "ABC", "AA",  "B2B2",  "A",   "",      "aB",
                           "Ab", "A_B_", "AbC1", "Q_m1P", "A1b", "_AB", "A9Z9z", "ABb", "AaB1b", "Z0A"};
    for (const char* name : names) {
        std::string first, second;
        CEString wideFirst, wideSecond;
        const bool expected = CFIsValidSegmentNameFormat(CEString(name), wideFirst, wideSecond);
        ASSERT_EQ(splitSegmentName(name, first, second), expected) << name;
        if (expected) {
            EXPECT_EQ(first, toUTF8(wideFirst)) << name;
            EXPECT_EQ(second, toUTF8(wideSecond)) << name;
        }
    }
    // Linear in the length: a long name of the right shape is split at once.
    const std::string longName = "A" + std::string(200000, 'a') + "B" + std::string(200000, '1');
    std::string first, second;
    ASSERT_TRUE(splitSegmentName(longName, first, second));
    EXPECT_EQ(first.size(), 200001u);
    EXPECT_EQ(second.size(), 200001u);
}

} // namespace

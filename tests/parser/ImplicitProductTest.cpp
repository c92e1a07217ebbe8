// The implicit products: the one-pass scanner against the four regular
// expressions that define the rewrite, and its cost on long texts.

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <regex>

#include "parser/MathParser.h"

namespace {

// The definition: two rewrites once, then the Greek-letter rewrite until it
// no longer matches, the digit rewrite after it, and again from the start.
// A number keeps its exponent.
std::wstring ByRegularExpressions(std::wstring text) {
    std::wstring const word = L"0-9a-zA-Z_\u03B1-\u03C9\u0391-\u03A9";
    static std::wregex const close_open(L"(\\))\\s*(\\()");
    static std::wregex const close_word(L"(\\))\\s*(\\d|[a-zA-Z_\u03B1-\u03C9\u0391-\u03A9])");
    static std::wregex const greek(L"(^|[^" + word + L"])\\s*([\u03B1-\u03C9\u0391-\u03A9]+)\\s*([" + word + L"])");
    // A number with its exponent, never cut short of it.
    static std::wregex const digits(
        L"(^|[^" + word +
        L"])\\s*(\\d+(?:[eE][+-]?\\d+)?)(?![eE][+-]?\\d)\\s*([a-zA-Z_\u03B1-\u03C9\u0391-\u03A9]|\\()");
    text = std::regex_replace(text, close_open, L"$1*$2");
    text = std::regex_replace(text, close_word, L"$1*$2");
    for (;;) {
        if (std::regex_search(text, greek)) {
            text = std::regex_replace(text, greek, L"$1$2*$3");
            continue;
        }
        if (std::regex_search(text, digits)) {
            text = std::regex_replace(text, digits, L"$1$2*$3");
            continue;
        }
        return text;
    }
}

std::string Shown(std::wstring const& s) {
    std::string out;
    for (wchar_t c : s) {
        if (c >= 32 && c < 127) {
            out += char(c);
        } else {
            out += "<" + std::to_string(unsigned(c)) + ">";
        }
    }
    return out;
}

TEST(ImplicitProducts, WorkedExamples) {
    struct Case {
        wchar_t const* text;
        wchar_t const* rewritten;
    } const cases[] = {
        {L"2x", L"2*x"},
        {L"2 x", L"2*x"},
        {L"x2", L"x2"},
        {L"x 2", L"x 2"},
        {L"(a)(b)", L"(a)*(b)"},
        {L"(a) b", L"(a)*b"},
        {L"2(x+1)", L"2*(x+1)"},
        {L"2\u03C0r", L"2*\u03C0*r"},
        {L"\u03B1\u03B2", L"\u03B1*\u03B2"},
        {L"r\u03C0", L"r\u03C0"},
        {L"1e5", L"1e5"},
        {L"1.5e3", L"1.5e3"},
        {L"3e-05", L"3e-05"},
        {L"2E+3x", L"2E+3*x"},
        {L"2e", L"2*e"},
        {L"2ex", L"2*ex"},
        {L"2e-x", L"2*e-x"},
        {L"sin 2x", L"sin 2*x"},
        {L"x < 1 and y > 2", L"x <1*and y > 2"},
        {L"(x < 1) or (y > 2)", L"(x < 1)*or (y > 2)"},
        {L"1 > x and y > x", L"1 > x and y > x"},
        {L"  \u03B1\u03B2", L"\u03B1*\u03B2"},
        {L"a  \u03B1\u03B2 c", L"a \u03B1*\u03B2*c"},
        // A "(" taken by the digit rewrite cannot start the next match of the
        // same pass: the blank after it is kept before a number.
        {L"0( 1x", L"0*( 1*x"},
        {L"0(  \u03B1x", L"0*(\u03B1*x"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(MathParser::InsertImplicitProducts(CEString(c.text)), std::wstring(c.rewritten)) << Shown(c.text);
        EXPECT_EQ(ByRegularExpressions(c.text), std::wstring(c.rewritten)) << Shown(c.text);
    }
}

TEST(ImplicitProducts, ScannerMatchesTheRegularExpressionsOnRandomTexts) {
    // Every class the rewrites tell apart: digits, Latin letters, "_", Greek
    // letters at both ends of both ranges, each kind of blank, brackets and
    // other characters.
    std::wstring const alphabet = L"019axeE_-\u03B1\u03C9\u0391\u03A9\u03C0 \t\n\r\v\f()+*.,<!\u00E9";
    std::mt19937 random(24);
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 10);
    for (int i = 0; i < 4000; ++i) {
        std::wstring text;
        for (int n = length(random); n > 0; --n) text += alphabet[pick(random)];
        ASSERT_EQ(MathParser::InsertImplicitProducts(CEString(text)), ByRegularExpressions(text)) << Shown(text);
    }
}

TEST(ImplicitProducts, LongNumbersAndGreekRunsTakeLinearTime) {
    // The regular expressions overflow the stack on the first and take
    // quadratic time on the second.
    CEString digits(100000, L'7');
    digits += L"x";
    CEString rewritten = MathParser::InsertImplicitProducts(digits);
    EXPECT_EQ(rewritten.size(), digits.size() + 1);
    EXPECT_EQ(rewritten.substr(rewritten.size() - 2), L"*x");

    CEString greek(50000, L'\u03B1');
    CEString split = MathParser::InsertImplicitProducts(greek);
    ASSERT_EQ(split.size(), 2 * greek.size() - 1);
    EXPECT_EQ(split.substr(0, 4), L"\u03B1*\u03B1*");
}

} // namespace

// The tokens of the expression language, read without the implicit products.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parser/AlgebraParserReduce.h"

namespace {

// An error of 0 means that the text was read to its end; otherwise it holds the code of the
// exception.
struct Lexed {
    std::vector<int> tokens;
    std::vector<std::wstring> lexemes;
    int error = 0;
};

Lexed Lex(CEString const& text) {
    Lexed out;
    AlgebraParserLexClass lexer(text);
    try {
        // Next has to run once before the first token can be read. The lexeme is copied into a
        // wstring before the following call moves the lexer on.
        for (lexer.Next(); lexer.Token() != tok_eof; lexer.Next()) {
            out.tokens.push_back(lexer.Token());
            out.lexemes.emplace_back(lexer.Lexeme());
        }
    } catch (SSException const& e) {
        // Tokens read before the bad character stay in the result: for the text "x." the x is
        // recorded and then the lone point stops the lexer.
        out.error = e.code;
    }
    return out;
}

// An exponent counts only if digits follow, so 1e+ falls apart into 1, e and +, while 1.5e+3x
// gives one number and x. Digits without a point or exponent are an integer only if they do not
// begin with 0. A Greek letter may continue a name but starts no longer one, so two in a row are
// two names.
TEST(AlgebraParserLexer, LongestMatchGivesTheseTokens) {
    struct Case {
        wchar_t const* text;
        std::vector<int> tokens;
        // An empty list means that the lexemes are not compared for that case, only the tokens.
        std::vector<std::wstring> lexemes;
    } const cases[] = {
        {L"0", {tok_number}, {L"0"}},
        {L"007", {tok_number}, {L"007"}},
        {L"12", {tok_integer}, {L"12"}},
        {L"12.", {tok_number}, {L"12."}},
        {L".5", {tok_number}, {L".5"}},
        {L"1e5", {tok_number}, {L"1e5"}},
        {L"2E-3", {tok_number}, {L"2E-3"}},
        {L"1.5e+3x", {tok_number, tok_ident}, {L"1.5e+3", L"x"}},
        {L"1e", {tok_integer, tok_ident}, {L"1", L"e"}},
        {L"1e+", {tok_integer, tok_ident, tok_plus}, {L"1", L"e", L"+"}},
        {L"x2\u03B1_y", {tok_ident}, {L"x2\u03B1_y"}},
        {L"\u03B1\u03B2", {tok_ident, tok_ident}, {L"\u03B1", L"\u03B2"}},
        {L"and AND And andy", {tok_and, tok_and, tok_ident, tok_ident}, {L"and", L"AND", L"And", L"andy"}},
        {L"or OR not NOT order",
         {tok_or, tok_or, tok_not, tok_not, tok_ident},
         {L"or", L"OR", L"not", L"NOT", L"order"}},
        {L"a<=b>=c<d>e",
         {tok_ident, tok_inequality, tok_ident, tok_inequality, tok_ident, tok_inequality, tok_ident, tok_inequality,
          tok_ident},
         {L"a", L"<=", L"b", L">=", L"c", L"<", L"d", L">", L"e"}},
        {L"\u2264\u2265\u2212\u00B7", {tok_inequality, tok_inequality, tok_minus, tok_times}, {}},
        {L"\uF005\u221A\uF03F\uF008", {tok_inverse, tok_sqrt, tok_exp, tok_diff}, {}},
        {L"sqrt exp diff", {tok_ident, tok_ident, tok_ident}, {}},
        {L"+-*/^=,()[]{};'",
         {tok_plus, tok_minus, tok_times, tok_divide, tok_power, tok_equal, tok_comma, tok_open, tok_close,
          tok_bracket_open, tok_bracket_close, tok_list_open, tok_list_close, tok_semicolon, tok_prime},
         {}},
        {L" \t\nx \n", {tok_ident}, {L"x"}},
    };
    for (auto const& c : cases) {
        Lexed lexed = Lex(CEString(c.text));
        EXPECT_EQ(lexed.error, 0) << std::string(CEString(c.text).begin(), CEString(c.text).end());
        EXPECT_EQ(lexed.tokens, c.tokens);
        if (!c.lexemes.empty()) {
            EXPECT_EQ(lexed.lexemes, c.lexemes);
        }
    }
}

TEST(AlgebraParserLexer, CharactersThatStartNoTokenAreCode5) {
    // Blanks, tabs and newlines are skipped, but a carriage return and a no-break space are not.
    for (wchar_t const* text :
         {L".", L"x.", L"!", L"x\r", L"#", L"\u00E9", L"\U0001F005", L"\U0001D6FC", L"a\u00A0b"}) {
        EXPECT_EQ(Lex(CEString(text)).error, 5);
    }
}

TEST(AlgebraParserLexer, TokenNames) {
    EXPECT_STREQ(AlgebraParserLexClass::tokenToConstChar(tok_ident), "ident_tok");
    EXPECT_STREQ(AlgebraParserLexClass::tokenToConstChar(tok_eof), "eof");
    // A number that is no token's code gets a fallback name instead of failing.
    EXPECT_STREQ(AlgebraParserLexClass::tokenToConstChar(50), "SSLexTokenNotFound");
}

} // namespace

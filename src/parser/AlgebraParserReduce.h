#pragma once

// The lexer and parser of the expression language. The parser is written by
// hand (recursive descent over the grammar's 51 productions) and hands every
// completed production to AlgebraParserYaccClass::reduce, in the order an
// LR(1) parser would: children before parents, and the token after a
// production that ends with a token is read before that production's action.
// Errors are thrown as SSException and caught by MathParser::Parse.

#include <cstdint>
#include <string_view>
#include <vector>

#include "algebra/SymExpression.h"
#include "base/CEString.h"

class MathParser;

// The one error of the lexer, the parser and the actions.
struct SSException {
    int32_t code;
    CEString message;
};

// Token codes of the grammar.
enum AlgebraToken : int {
    tok_eof = -1,
    tok_plus = 52,
    tok_minus = 53,
    tok_times = 54,
    tok_divide = 55,
    tok_power = 56,
    tok_equal = 57,
    tok_inequality = 58,
    tok_comma = 59,
    tok_open = 60,
    tok_close = 61,
    tok_bracket_open = 62,
    tok_bracket_close = 63,
    tok_list_open = 64,
    tok_list_close = 65,
    tok_semicolon = 66,
    tok_prime = 67,
    tok_inverse = 68,
    tok_sqrt = 69,
    tok_exp = 70,
    tok_diff = 71,
    tok_ident = 72,
    tok_and = 73,
    tok_or = 74,
    tok_not = 75,
    tok_number = 76,
    tok_integer = 77
};

// Longest-match lexer over a text that outlives it. White space (tab, line
// feed, space) is skipped; any other character that starts no token throws
// code 5.
class AlgebraParserLexClass {
public:
    explicit AlgebraParserLexClass(CEString const& text) : m_text(text) {}

    // Reads the next token; tok_eof at the end.
    void Next();
    int Token() const { return m_token; }
    std::wstring_view Lexeme() const { return std::wstring_view(m_text).substr(m_start, m_length); }
    static char const* tokenToConstChar(int token);

private:
    CEString const& m_text;
    size_t m_position = 0;
    size_t m_start = 0;
    size_t m_length = 0;
    int m_token = tok_eof;
};

// A grammar symbol's value: a token's text or a nonterminal's expression,
// with the depth of the expression tree it stands for (bounded, so that no
// later recursion over the tree runs out of stack).
struct AlgebraParserStackElement {
    SymExpression value;
    std::wstring_view text;
    int32_t depth = 0;
};

class AlgebraParserYaccClass {
public:
    // Deepest nesting of brackets, braces and calls, and deepest expression
    // tree, that a text may give; deeper ones are syntax errors.
    static constexpr int kMaxNesting = 500;
    static constexpr int kMaxDepth = 2000;

    AlgebraParserYaccClass(AlgebraParserLexClass& lexer, MathParser& parser) : m_lexer(lexer), m_parser(parser) {}
    virtual ~AlgebraParserYaccClass() = default;
    AlgebraParserYaccClass(AlgebraParserYaccClass const&) = delete;
    AlgebraParserYaccClass& operator=(AlgebraParserYaccClass const&) = delete;

    // The value of the whole text; throws SSException.
    SymExpression Parse();

    // The action of a production over its elements, left to right. Productions
    // that pass their single child's value on return it unchanged. A parser
    // of the bare grammar overrides it.
    virtual AlgebraParserStackElement reduce(int production, AlgebraParserStackElement* elements, int count);

private:
    using Element = AlgebraParserStackElement;
    enum class Level { expression, relation, negation, conjunction, condition, tuple };

    Element Reduce(int production, Element a);
    Element Reduce(int production, Element a, Element b);
    Element Reduce(int production, Element a, Element b, Element c);
    Element Reduce(int production, Element a, Element b, Element c, Element d);
    Element Reduce(int production, Element a, Element b, Element c, Element d, Element e);

    Element Shift();
    Element Expect(int token);
    [[noreturn]] void SyntaxError();
    [[noreturn]] static void ActionFailed();

    Element Item(bool top, Level& level);
    Element Operand(bool allow_tuple, Level& level);
    Element RelationTail(Element left, bool allow_chain, Level& level);
    Element Relation(bool allow_chain, Level& level);
    Element Negation();
    Element ConditionFrom(Element x, Level level);
    Element ConjunctionFrom(Element x, Level level);
    Element Expression(Element* seed);
    Element List();
    Element Additive(Element* seed);
    Element Multiplicative(Element* seed);
    Element Unary(Element* seed);
    Element Power(Element* seed);
    Element Application(Element* seed);
    Element Call(Element function, int production);
    Element Primary();
    Element Arguments();

    friend class AlgebraParserNesting;
    AlgebraParserLexClass& m_lexer;
    MathParser& m_parser;
    int m_nesting = 0;
};

#pragma once

// The parser of the expression language: typed-in text becomes a scalar
// expression, a condition, a list, a two-dimensional vector or the definition
// of a user function. Callers build one on the stack around a few parses and
// test ErrorCode() after each (0 is success; a failed parse also returns an
// error node carrying the code).

#include <cstdint>
#include <map>

#include "base/CEString.h"

class SymExpression;
class SymScalar;

class MathParser {
public:
    // Error codes of a parse.
    enum : int32_t { kInvalidToken = 5, kActionFailed = 13, kSyntaxError = 16 };

    // The flags: names outside the table become user functions; the geometry
    // names; the mechanics names (only together with the geometry names).
    MathParser(bool user_functions, bool geometry, bool mechanics);
    ~MathParser();
    MathParser(MathParser const&) = delete;
    MathParser& operator=(MathParser const&) = delete;

    SymExpression Parse(CEString const& text, bool evaluate);
    // An equation f(x) = body for a user function f of a variable x gives f
    // that body and becomes a definition node; any other equation comes back.
    SymScalar ProcessEqual(SymScalar const& equation);
    // The node of a named call; an empty expression when the call is refused.
    SymExpression GenerateFunction(CEString const& name, SymExpression const& arguments);

    int32_t ErrorCode() const { return m_error_code; }
    CEString const& ErrorText() const { return m_error_text; }

    // The implicit multiplication signs put into a text before it is lexed:
    // ")(" and ")" before a word character, a number at the start of a word
    // before a letter or "(", and Greek letters split into single letters.
    // Linear in the length of the text.
    static CEString InsertImplicitProducts(CEString const& text);

    // How an expression reads a name written alone. `kWhole`: as that one name; `kSplit`: as
    // the product `reading` (a run of Greek letters is split into single letters, and a Greek
    // letter that a word goes on from is followed by "*"); `kUnreadable`: as no name at all,
    // for it is empty, starts with a digit or holds a character that is no letter, digit or
    // "_" of the expression language (Cyrillic, CJK, punctuation).
    enum class NameReading { kWhole, kSplit, kUnreadable };
    static NameReading ReadName(CEString const& name, CEString& reading);

    // Whether the name is a function of the expression language (with the geometry and the
    // mechanics names): a function of the program's own by that name is never called.
    static bool IsBuiltInFunction(CEString const& name);

private:
    // Function code of each name of the table; see MathParserFunctions.cpp. One shared table per
    // kind of parser: a parser is made for every scalar a model rebuild parses.
    std::map<CEString, int32_t> const* m_names;
    bool m_user_functions;
    int32_t m_error_code = 0;
    CEString m_error_text;
};

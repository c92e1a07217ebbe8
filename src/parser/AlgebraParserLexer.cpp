// The lexer of the expression language.

#include <cstdio>

#include "parser/AlgebraParserReduce.h"
#include "parser/MathParser.h"

namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsLatin(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
bool IsGreek(wchar_t c) { return (c >= 0x391 && c <= 0x3A9) || (c >= 0x3B1 && c <= 0x3C9); }

int Keyword(std::wstring_view word) {
    if (word == L"and" || word == L"AND") return tok_and;
    if (word == L"or" || word == L"OR") return tok_or;
    if (word == L"not" || word == L"NOT") return tok_not;
    return tok_ident;
}

int SingleCharacter(wchar_t c) {
    switch (c) {
    case L'+': return tok_plus;
    case L'-':
    case 0x2212: return tok_minus;
    case L'*':
    case 0xB7: return tok_times;
    case L'/': return tok_divide;
    case L'^': return tok_power;
    case L'=': return tok_equal;
    case 0x2264:
    case 0x2265: return tok_inequality;
    case L',': return tok_comma;
    case L'(': return tok_open;
    case L')': return tok_close;
    case L'[': return tok_bracket_open;
    case L']': return tok_bracket_close;
    case L'{': return tok_list_open;
    case L'}': return tok_list_close;
    case L';': return tok_semicolon;
    case L'\'': return tok_prime;
    case 0xF005: return tok_inverse;
    case 0x221A: return tok_sqrt;
    case 0xF03F: return tok_exp;
    case 0xF008: return tok_diff;
    default: return 0;
    }
}

} // namespace

void AlgebraParserLexClass::Next() {
    wchar_t const* const t = m_text.data();
    size_t const n = m_text.size();
    size_t i = m_position;
    while (i < n && (t[i] == L' ' || t[i] == L'\t' || t[i] == L'\n')) ++i;
    m_start = i;
    if (i == n) {
        m_token = tok_eof;
        m_length = 0;
        m_position = i;
        return;
    }
    wchar_t const c = t[i];
    size_t j = i + 1;
    int token = 0;
    if (IsLatin(c) || c == L'_') {
        while (j < n && (IsLatin(t[j]) || IsDigit(t[j]) || t[j] == L'_' || IsGreek(t[j]))) ++j;
        token = Keyword(std::wstring_view(t + i, j - i));
    } else if (IsGreek(c)) {
        token = tok_ident;
    } else if (IsDigit(c) || (c == L'.' && j < n && IsDigit(t[j]))) {
        // digits [. digits] | . digits, then an optional exponent.
        bool real = c == L'0' || c == L'.';
        j = i;
        while (j < n && IsDigit(t[j])) ++j;
        if (j < n && t[j] == L'.') {
            real = true;
            ++j;
            while (j < n && IsDigit(t[j])) ++j;
        }
        if (j < n && (t[j] == L'e' || t[j] == L'E')) {
            size_t k = j + 1;
            if (k < n && (t[k] == L'+' || t[k] == L'-')) ++k;
            if (k < n && IsDigit(t[k])) {
                while (k < n && IsDigit(t[k])) ++k;
                j = k;
                real = true;
            }
        }
        token = real ? tok_number : tok_integer;
    } else if (c == L'<' || c == L'>') {
        if (j < n && t[j] == L'=') ++j;
        token = tok_inequality;
    } else {
        token = SingleCharacter(c);
    }
    if (token == 0) {
        // Line and offset of the character, counted from 1.
        long line = 1;
        size_t line_start = 0;
        for (size_t k = 0; k < i; ++k) {
            if (t[k] == L'\n') {
                ++line;
                line_start = k + 1;
            }
        }
        CEString message;
        message.quickFormat(L"SSLex0105e: Invalid token, Line %ld, Offset %ld, ", line, long(i - line_start + 1));
        message.push_back(c);
        throw SSException{MathParser::kInvalidToken, message};
    }
    m_token = token;
    m_length = j - i;
    m_position = j;
}

char const* AlgebraParserLexClass::tokenToConstChar(int token) {
    switch (token) {
    case tok_eof: return "eof";
    case tok_plus: return "+";
    case tok_minus: return "-";
    case tok_times: return "*";
    case tok_divide: return "/";
    case tok_power: return "^";
    case tok_equal: return "=";
    case tok_inequality: return "inequality_tok";
    case tok_comma: return ",";
    case tok_open: return "(";
    case tok_close: return ")";
    case tok_bracket_open: return "[";
    case tok_bracket_close: return "]";
    case tok_list_open: return "list_open";
    case tok_list_close: return "list_close";
    case tok_semicolon: return ";";
    case tok_prime: return "prime";
    case tok_inverse: return "TI_inverse";
    case tok_sqrt: return "sqrt";
    case tok_exp: return "exp";
    case tok_diff: return "diff";
    case tok_ident: return "ident_tok";
    case tok_and: return "and";
    case tok_or: return "or";
    case tok_not: return "not";
    case tok_number: return "number_tok";
    case tok_integer: return "integer_tok";
    default: return "SSLexTokenNotFound";
    }
}

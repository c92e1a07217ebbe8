#pragma once

// Text primitives shared by the macro library and the built-in macro expander.
// All text is UTF-8 bytes; only ASCII characters mean anything to the macro
// language.

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace macrotext {

constexpr std::size_t npos = std::string::npos;

// Longest line that macro expansion may produce: a chain of macros that each
// double their argument would otherwise grow a line until memory runs out.
constexpr std::size_t kMaxExpandedLine = std::size_t{1} << 20;

// Work allowed for macro expansion in a whole run: expansions that keep their
// output small can still nest into exponential time, so every call and body
// line walked is charged, together with the bytes it produces. The bound is
// for the run, not the line, so that many lines cannot add up to a hang.
constexpr std::size_t kMaxExpansionWork = std::size_t{64} << 20;
// Text and lines that macro expansion may produce in a whole run: lines that
// each stay below kMaxExpandedLine must not add up to gigabytes.
constexpr std::size_t kMaxExpandedText = std::size_t{16} << 20;
constexpr std::size_t kMaxProducedLines = 100000;
constexpr std::size_t kWorkPerStep = 256;

inline bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isIdentStart(char c) { return isLetter(c) || c == '_'; }
inline bool isIdentChar(char c) { return isLetter(c) || isDigit(c) || c == '_'; }
// C isspace in the "C" locale.
inline bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool isTrimChar(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
inline char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

std::string trim(std::string_view s);
bool isIdentifier(std::string_view s);
// End of the run of letters, digits and "_" starting at from.
std::size_t wordEnd(std::string_view s, std::size_t from);

// Index of the double quote closing the string that opens at open (a
// backslash escapes the character after it); npos when the string never ends.
std::size_t stringEnd(std::string_view text, std::size_t open);

// Index of the parenthesis closing the one at open, skipping double-quoted
// strings; npos when there is none.
std::size_t matchParen(std::string_view text, std::size_t open);
std::vector<std::string> splitTopLevel(std::string_view text);

struct Token {
    std::string text;
    bool quoted = false;
    std::size_t begin = 0;
    std::size_t end = 0;
};
std::vector<Token> tokenize(std::string_view line);

std::string squeezeSpaces(std::string_view text);

// Reads the whole of text as a number the way C strtod does, independent of
// the process locale. False when text is empty or has anything left over.
bool readsWholeAsNumber(const std::string& text, double* value = nullptr);
// strtod in the "C" locale.
double cStrtod(const char* text, char** end);

std::string substituteArg(std::string_view arg);

// Replaces every maximal identifier not preceded by a digit or "." by fn(id).
template <class Fn>
std::string rewriteIdentifiers(std::string_view text, Fn&& fn);

// The segment-name split of an identifier into two different point names,
// each a capital followed by digits, lower-case letters and "_". The same
// rule as CFIsValidSegmentNameFormat, which identifiers (all ASCII) can only
// meet by splitting at their second capital; this keeps the test linear in
// the length of the name.
bool splitSegmentName(std::string_view id, std::string& first, std::string& second);
[[noreturn]] void fail(const std::string& message);
// Fails when an expansion grew a text of original size past kMaxExpandedLine.
void checkGrowth(std::size_t produced, std::size_t original);

const std::set<std::string, std::less<>>& algebraBuiltins();

template <class Fn>
std::string rewriteIdentifiers(std::string_view text, Fn&& fn) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (!isIdentStart(c)) {
            out += c;
            ++i;
            continue;
        }
        const std::size_t e = wordEnd(text, i);
        if (i > 0 && (isDigit(text[i - 1]) || text[i - 1] == '.')) {
            out.append(text.substr(i, e - i));
        } else {
            out += fn(std::string(text.substr(i, e - i)));
            checkGrowth(out.size(), text.size());
        }
        i = e;
    }
    return out;
}

} // namespace macrotext

// What macro expansion has cost the run so far.
struct ExpansionBudget {
    std::size_t spent = 0; // steps and bytes walked
    std::size_t text = 0;  // bytes of text produced
    std::size_t lines = 0; // lines produced by structural and cam macros

    // False once the work charged so far passes kMaxExpansionWork.
    bool charge(std::size_t bytes) {
        spent += macrotext::kWorkPerStep + bytes;
        return spent <= macrotext::kMaxExpansionWork;
    }
    // Counts produced text and lines; fails once either passes its bound.
    void produce(std::size_t bytes, std::size_t count);
};

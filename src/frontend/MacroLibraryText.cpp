/*
 * Scans macro text byte by byte, prepares arguments for substitution and enforces the limits on
 * expansion. Argument splitting, parenthesis matching and space removal step over double-quoted
 * strings through stringEnd, so a comma, bracket or space inside quotes does not act as syntax
 * there. Crossing a limit ends in fail, which throws, so callers get no error code to test. The
 * only lasting state is a locale handle and a name set, each built on first use.
 */
#include "frontend/MacroLibraryText.h"

#include <locale.h>
#include <cstdlib>

#include "base/CEString.h"
#include "base/WideError.h"

namespace macrotext {

std::string trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && isTrimChar(s[b])) ++b;
    while (e > b && isTrimChar(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

bool isIdentifier(std::string_view s) {
    if (s.empty() || !isIdentStart(s[0])) return false;
    // The run of identifier characters must reach the end: for "a-b" wordEnd stops at 1, not 3, so
    // the answer is false.
    return wordEnd(s, 0) == s.size();
}

std::size_t wordEnd(std::string_view s, std::size_t from) {
    while (from < s.size() && isIdentChar(s[from])) ++from;
    return from;
}

std::size_t stringEnd(std::string_view text, std::size_t open) {
    std::size_t i = open + 1;
    while (i < text.size() && text[i] != '"') i += (text[i] == '\\') ? 2 : 1;
    // A backslash as the last character carries i past the end, so this has to be a less-than test
    // and not a comparison with size().
    return i < text.size() ? i : npos;
}

namespace {

// Appends the string opening at open, quotes and escapes included (an open
// string runs to the end); returns the index of its last character.
std::size_t copyString(std::string& out, std::string_view text, std::size_t open) {
    const std::size_t close = stringEnd(text, open);
    const std::size_t stop = close == npos ? text.size() : close + 1;
    out.append(text.substr(open, stop - open));
    // Callers assign this to their loop index, and their ++i then lands just after the string.
    // stop is at least open + 1, so the subtraction cannot wrap.
    return stop - 1;
}

} // namespace

std::size_t matchParen(std::string_view text, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            i = stringEnd(text, i);
            // Leaving at once matters: the loop's ++i would wrap npos to 0 and scan the text again
            // from its start.
            if (i == npos) return npos;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth == 0) return i;
        }
    }
    return npos;
}

std::vector<std::string> splitTopLevel(std::string_view text) {
    std::vector<std::string> items;
    // Blank text means no items at all, whereas "a," gives two, "a" and an empty one, because the
    // piece after the last comma is pushed even when empty.
    if (trim(text).empty()) return items;
    std::string current;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            i = copyString(current, text, i);
        } else if (c == ',' && depth == 0) {
            items.push_back(trim(current));
            current.clear();
        } else {
            // Round and square brackets share one depth, so "f(a,b),c[1,2]" splits only at the
            // comma between ")" and "c".
            if (c == '(' || c == '[') ++depth;
            if (c == ')' || c == ']') --depth;
            current += c;
        }
    }
    items.push_back(trim(current));
    return items;
}

// Splits at white space, except that a token starting with a quote runs to its closing quote. Its
// text loses the quotes and escapes, while begin and end still span them in the line. An empty
// string "" therefore yields a token with empty text, and quoted tells it from a bare word.
std::vector<Token> tokenize(std::string_view line) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    const std::size_t n = line.size();
    for (;;) {
        while (i < n && isSpace(line[i])) ++i;
        if (i >= n) break;
        Token t;
        t.begin = i;
        if (line[i] == '"') {
            t.quoted = true;
            ++i;
            while (i < n && line[i] != '"') {
                // A backslash that is the last character of the line has nothing to escape and is
                // kept as text.
                if (line[i] == '\\' && i + 1 < n) {
                    t.text += line[i + 1];
                    i += 2;
                } else {
                    t.text += line[i];
                    ++i;
                }
            }
            if (i < n) ++i; // the closing quote
        } else {
            const std::size_t start = i;
            while (i < n && !isSpace(line[i])) ++i;
            t.text.assign(line.substr(start, i - start));
        }
        t.end = i;
        tokens.push_back(std::move(t));
    }
    return tokens;
}

std::string squeezeSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            i = copyString(out, text, i);
        } else if (!isSpace(c)) {
            out += c;
        }
    }
    return out;
}

double cStrtod(const char* text, char** end) {
    // Created once and kept for the life of the process, as number reading would otherwise build a
    // locale on each call.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return cLocale ? strtod_l(text, end, cLocale) : std::strtod(text, end);
}

bool readsWholeAsNumber(const std::string& text, double* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double v = cStrtod(text.c_str(), &end);
    // The first test catches text with no number in it, the second leftovers such as the "x" in
    // "2x". *value is written only on success, so a caller's default survives a failure.
    if (end == text.c_str() || end != text.c_str() + text.size()) return false;
    if (value) *value = v;
    return true;
}

// Makes an argument hold together when it is pasted into a larger expression: "a + b" becomes
// "(a+b)", while a plain name or number goes in bare.
std::string substituteArg(std::string_view arg) {
    std::string s = squeezeSpaces(trim(arg));
    if (isIdentifier(s) || readsWholeAsNumber(s)) return s;
    // Outer parentheses count only if they match each other. In "(a)+(b)" the first one closes at
    // index 2, not 6, so the text is still wrapped.
    if (s.size() > 1 && s.front() == '(' && s.back() == ')' && matchParen(s, 0) == s.size() - 1) return s;
    return "(" + s + ")";
}

bool splitSegmentName(std::string_view id, std::string& first, std::string& second) {
    const auto isCapital = [](char c) { return c >= 'A' && c <= 'Z'; };
    if (id.size() < 2 || !isCapital(id[0])) return false;
    std::size_t split = 0;
    for (std::size_t i = 1; i < id.size(); ++i) {
        if (isIdentChar(id[i]) && !isCapital(id[i])) continue;
        // Rejects a character outside identifiers, or a third capital: "A1B2" splits at 2 into
        // "A1" and "B2", but "ABC" fails at "C".
        if (!isCapital(id[i]) || split != 0) return false;
        split = i;
    }
    if (split == 0) return false;
    const std::string_view head = id.substr(0, split), tail = id.substr(split);
    if (head == tail) return false;
    first.assign(head);
    second.assign(tail);
    return true;
}

void fail(const std::string& message) { throw WideError(CEString(message)); }

void checkGrowth(std::size_t produced, std::size_t original) {
    // A line that was already over the limit passes as long as expansion did not lengthen it.
    if (produced > kMaxExpandedLine && produced > original) {
        fail("macro expansion makes the line longer than " + std::to_string(kMaxExpandedLine) + " bytes");
    }
}

const std::set<std::string, std::less<>>& algebraBuiltins() {
    // The transparent comparator std::less<> lets find take a string_view without building a
    // std::string.
    static const std::set<std::string, std::less<>> names = {
        "cos",       "sin",       "tan",     "arccos", "arcsin",      "arctan",   "cosh",   "sinh",        "tanh",
        "arccosh",   "arcsinh",   "arctanh", "sqrt",   "pow",         "abs",      "signum", "floor",       "ceil",
        "exp",       "log",       "ln",      "expand", "gcd",         "simplify", "diff",   "implicitize", "solve",
        "piecewise", "integrate", "sum",     "taylor", "interpolate", "pi",       "e"};
    return names;
}

} // namespace macrotext

void ExpansionBudget::produce(std::size_t bytes, std::size_t count) {
    // Totals are raised before the tests, so once a limit is passed each later call fails too.
    // Reaching a limit exactly is allowed.
    text += bytes;
    lines += count;
    if (text > macrotext::kMaxExpandedText) {
        macrotext::fail("macro expansion produces more than " + std::to_string(macrotext::kMaxExpandedText) +
                        " bytes of text in all");
    }
    if (lines > macrotext::kMaxProducedLines) {
        macrotext::fail("macro expansion produces more than " + std::to_string(macrotext::kMaxProducedLines) +
                        " lines in all");
    }
}

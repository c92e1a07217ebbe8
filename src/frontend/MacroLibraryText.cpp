#include "frontend/MacroLibraryText.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

#include "base/CEString.h"
#include "base/Utility.h"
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
    return wordEnd(s, 0) == s.size();
}

std::size_t wordEnd(std::string_view s, std::size_t from) {
    while (from < s.size() && isIdentChar(s[from])) ++from;
    return from;
}

std::size_t matchParen(std::string_view text, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            ++i;
            while (i < text.size() && text[i] != '"') i += (text[i] == '\\') ? 2 : 1;
            if (i >= text.size()) return npos;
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
    if (trim(text).empty()) return items;
    std::string current;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            // Copy the string whole, escapes included; an open string runs to the end.
            std::size_t j = i + 1;
            while (j < text.size() && text[j] != '"') j += (text[j] == '\\') ? 2 : 1;
            const std::size_t stop = j < text.size() ? j + 1 : text.size();
            current.append(text.substr(i, stop - i));
            i = stop - 1;
        } else if (c == ',' && depth == 0) {
            items.push_back(trim(current));
            current.clear();
        } else {
            if (c == '(' || c == '[') ++depth;
            if (c == ')' || c == ']') --depth;
            current += c;
        }
    }
    items.push_back(trim(current));
    return items;
}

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
                if (line[i] == '\\' && i + 1 < n) {
                    t.text += line[i + 1];
                    i += 2;
                } else {
                    t.text += line[i];
                    ++i;
                }
            }
            if (i < n) ++i;  // the closing quote
        } else {
            while (i < n && !isSpace(line[i])) t.text += line[i++];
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
            std::size_t j = i + 1;
            while (j < text.size() && text[j] != '"') j += (text[j] == '\\') ? 2 : 1;
            const std::size_t stop = j < text.size() ? j + 1 : text.size();
            out.append(text.substr(i, stop - i));
            i = stop - 1;
        } else if (!isSpace(c)) {
            out += c;
        }
    }
    return out;
}

double cStrtod(const char* text, char** end) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(text, end, cLocale);
}

bool readsWholeAsNumber(const std::string& text, double* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double v = cStrtod(text.c_str(), &end);
    if (end == text.c_str() || end != text.c_str() + text.size()) return false;
    if (value) *value = v;
    return true;
}

std::string substituteArg(std::string_view arg) {
    std::string s = squeezeSpaces(trim(arg));
    if (isIdentifier(s) || readsWholeAsNumber(s)) return s;
    if (s.size() > 1 && s.front() == '(' && s.back() == ')' && matchParen(s, 0) == s.size() - 1) return s;
    return "(" + s + ")";
}

std::string narrow(const CEString& s) { return toUTF8(s); }

void fail(const std::string& message) { throw WideError(CEString(message)); }

void checkGrowth(std::size_t produced, std::size_t original) {
    if (produced > kMaxExpandedLine && produced > original) {
        fail("macro expansion makes the line longer than " + std::to_string(kMaxExpandedLine) + " bytes");
    }
}

const std::set<std::string, std::less<>>& algebraBuiltins() {
    static const std::set<std::string, std::less<>> names = {
        "cos",     "sin",     "tan",         "arccos", "arcsin",    "arctan", "cosh",     "sinh",  "tanh",
        "arccosh", "arcsinh", "arctanh",     "sqrt",   "pow",       "abs",    "signum",   "floor", "ceil",
        "exp",     "log",     "ln",          "expand", "gcd",       "simplify", "diff",   "implicitize",
        "solve",   "piecewise", "integrate", "sum",    "taylor",    "interpolate", "pi",  "e"};
    return names;
}

}  // namespace macrotext

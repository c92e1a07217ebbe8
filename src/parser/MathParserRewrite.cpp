// The implicit products of the expression language, inserted before lexing.
//
// The rules, as rewrites of the text (W: a digit, a Latin letter, "_" or a
// Greek letter; blanks: the six ASCII white-space characters):
// 1. ")" blanks "(" and ")" blanks W become ")*(" and ")*W".
// 2. Then, until nothing changes:
//    (^|[^W]) blanks (Greek+) blanks (W)  ->  $1$2*$3
//    (^|[^W]) blanks (number) blanks ([a-zA-Z_Greek]|"(")  ->  $1$2*$3
//    where a number is digit+ with an optional exponent [eE][+-]?digit+, never
//    cut short of its exponent
// Every word (maximal run of W) starts after a non-word character, so the two
// rewrites only ever act at the start of a word, and their fixed point can be
// written down word by word in one pass:
// - a word starting with k Greek letters: the letters are joined by "*"; a
//   "*" follows when the word goes on, or when, after blanks only, another
//   word follows (the blanks go); nothing changes when k is 1 and neither
//   holds;
// - a word starting with digits: a "*" follows the digits when the word goes
//   on, or when, after blanks only, a letter, "_", Greek letter or "(" follows
//   (the blanks go); an exponent right after the digits ("e" or "E", a sign,
//   digits) belongs to the number, which the lexer reads as one literal;
// - the rest of a word after such a "*" is a word of its own;
// - when a word changes, the blanks just before it go, except that the first
//   of them stays when nothing but blanks separates it from the word before
//   (that blank is the [^W] of the rewrite), or when only blanks follow a
//   "(" that the digit rewrite took as its last group (the pass goes on after
//   that "(", so the first blank is the [^W] of a number's match there).

#include "parser/MathParser.h"

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsGreek(wchar_t c) { return (c >= 0x391 && c <= 0x3A9) || (c >= 0x3B1 && c <= 0x3C9); }
bool IsLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_' || IsGreek(c); }
bool IsWord(wchar_t c) { return IsDigit(c) || IsLetter(c); }

// Rule 1: ")" before "(" or a word character, blanks between dropped.
CEString JoinClosingParentheses(CEString const& source) {
    CEString out;
    out.reserve(source.size() + source.size() / 4);
    size_t const n = source.size();
    wchar_t const* const text = source.data();
    for (size_t i = 0; i < n;) {
        wchar_t const c = text[i];
        out.push_back(c);
        ++i;
        if (c != L')') continue;
        size_t j = i;
        while (j < n && IsBlank(text[j])) ++j;
        if (j < n && (text[j] == L'(' || IsWord(text[j]))) {
            out.push_back(L'*');
            i = j;
        }
    }
    return out;
}

class WordScanner {
public:
    explicit WordScanner(CEString const& text) : m_text(text.data()), m_n(text.size()) { m_out.reserve(m_n + m_n / 2); }

    CEString Run() {
        size_t i = 0;
        bool taken_open = false;
        while (i < m_n) {
            size_t const separator = i;
            while (i < m_n && !IsWord(m_text[i])) ++i;
            if (i == m_n) {
                m_out.append(m_text + separator, m_n - separator);
                break;
            }
            i = Words(separator, i, taken_open);
        }
        return std::move(m_out);
    }

private:
    // Emits the words from i on, the first preceded by the separator
    // [separator, i); returns where the next separator starts. taken_open
    // says that a separator starts with a "(" taken by the digit rule.
    size_t Words(size_t separator, size_t i, bool& taken_open) {
        for (;;) {
            bool const after_taken_open = taken_open;
            taken_open = false;
            wchar_t const c = m_text[i];
            if (IsGreek(c)) {
                size_t j = i;
                while (j < m_n && IsGreek(m_text[j])) ++j;
                size_t const next = AfterBlanks(j);
                bool const goes_on = j < m_n && IsWord(m_text[j]);
                bool const joins_next = !goes_on && next < m_n && IsWord(m_text[next]);
                if (!goes_on && !joins_next && j - i == 1) {
                    Separator(separator, i, false);
                    m_out.push_back(c);
                    return j;
                }
                Separator(separator, i, true);
                for (size_t k = i; k < j; ++k) {
                    if (k > i) m_out.push_back(L'*');
                    m_out.push_back(m_text[k]);
                }
                if (!goes_on && !joins_next) return j;
                m_out.push_back(L'*');
                i = goes_on ? j : next;
            } else if (IsDigit(c)) {
                size_t j = i;
                while (j < m_n && IsDigit(m_text[j])) ++j;
                j = AfterExponent(j);
                size_t const next = AfterBlanks(j);
                bool const goes_on = j < m_n && IsWord(m_text[j]);
                bool const joins_next = !goes_on && next < m_n && (IsLetter(m_text[next]) || m_text[next] == L'(');
                if (after_taken_open && (goes_on || joins_next)) {
                    m_out.push_back(L'(');
                    ++separator;
                }
                Separator(separator, i, goes_on || joins_next);
                m_out.append(m_text + i, j - i);
                if (!goes_on && !joins_next) return j;
                m_out.push_back(L'*');
                if (!goes_on && m_text[next] == L'(') {
                    taken_open = true;
                    return next;
                }
                i = goes_on ? j : next;
            } else {
                Separator(separator, i, false);
                size_t j = i;
                while (j < m_n && IsWord(m_text[j])) ++j;
                m_out.append(m_text + i, j - i);
                return j;
            }
            // The rest of the word, or the next word, follows a "*".
            separator = i;
        }
    }

    // Past an exponent ("e" or "E", a sign, digits) that starts at j, or j itself: the exponent
    // is part of its number, so "3e-05" stays one literal rather than 3 times e less 5.
    size_t AfterExponent(size_t j) const {
        if (j >= m_n || (m_text[j] != L'e' && m_text[j] != L'E')) return j;
        size_t k = j + 1;
        if (k < m_n && (m_text[k] == L'+' || m_text[k] == L'-')) ++k;
        if (k >= m_n || !IsDigit(m_text[k])) return j;
        while (k < m_n && IsDigit(m_text[k])) ++k;
        return k;
    }

    size_t AfterBlanks(size_t j) const {
        while (j < m_n && IsBlank(m_text[j])) ++j;
        return j;
    }

    // The separator [begin, end) before a word; when the word changes, the
    // blanks after its last other character go (all of them at the start of
    // the text, all but the first when it holds nothing else).
    void Separator(size_t begin, size_t end, bool word_changes) {
        if (!word_changes) {
            m_out.append(m_text + begin, end - begin);
            return;
        }
        size_t last = end;
        while (last > begin && IsBlank(m_text[last - 1])) --last;
        if (last > begin) {
            m_out.append(m_text + begin, last - begin);
        } else if (begin < end && begin > 0) {
            m_out.push_back(m_text[begin]);
        }
    }

    wchar_t const* const m_text;
    size_t const m_n;
    CEString m_out;
};

} // namespace

CEString MathParser::InsertImplicitProducts(CEString const& text) {
    CEString joined = JoinClosingParentheses(text);
    return WordScanner(joined).Run();
}

MathParser::NameReading MathParser::ReadName(CEString const& name, CEString& reading) {
    reading = name;
    if (name.empty() || IsDigit(name[0])) return NameReading::kUnreadable;
    for (wchar_t const c : name) {
        if (!IsWord(c)) return NameReading::kUnreadable;
    }
    reading = InsertImplicitProducts(name);
    return reading == name ? NameReading::kWhole : NameReading::kSplit;
}

/*
 * Decides whether a text is exactly one JSON value, without building anything from it. Check runs
 * a small state machine over a single forward position, and the helpers consume strings, numbers
 * and literals. Open brackets are kept in a vector instead of by recursion, so deep nesting does
 * not use up the call stack.
 */
#include <vector>

#include "frontend/CommandHandler.h"

namespace {

class JsonChecker {
public:
    explicit JsonChecker(const CEString& text) : m_text(text) {}

    bool Check() {
        // Tracks what must come next. For {"a":1} the brace leads to Key, the colon to Value, the
        // 1 to AfterValue, and the closing brace empties the stack.
        enum class Want { Value, Key, AfterValue } want = Want::Value;
        while (true) {
            SkipSpace();
            if (want == Want::AfterValue) {
                // With no bracket open the value is complete, so anything left but white space
                // makes the text invalid, as in "1 2".
                if (m_open.empty()) return m_pos == m_text.size();
                const wchar_t close = m_open.back() == L'[' ? L']' : L'}';
                if (Take(L',')) {
                    // A comma demands another element or key, which is why "[1,]" is refused.
                    want = m_open.back() == L'[' ? Want::Value : Want::Key;
                } else if (Take(close)) {
                    m_open.pop_back();
                } else {
                    return false;
                }
                continue;
            }
            if (want == Want::Key) {
                if (!String()) return false;
                SkipSpace();
                if (!Take(L':')) return false;
                want = Want::Value;
                continue;
            }
            // Refuses empty text and input that ends where a value is due, and guards the read
            // below.
            if (AtEnd()) return false;
            const wchar_t c = m_text[m_pos];
            if (c == L'[' || c == L'{') {
                ++m_pos;
                SkipSpace();
                const wchar_t close = c == L'[' ? L']' : L'}';
                // An empty container closes here and is never pushed; after a comma this branch is
                // not reached.
                if (Take(close)) {
                    want = Want::AfterValue;
                } else {
                    m_open.push_back(c);
                    want = c == L'[' ? Want::Value : Want::Key;
                }
                continue;
            }
            bool ok = false;
            if (c == L'"') ok = String();
            else if (c == L'-' || IsDigit(c)) ok = Number();
            else ok = Literal(L"true") || Literal(L"false") || Literal(L"null");
            if (!ok) return false;
            want = Want::AfterValue;
        }
    }

private:
    static bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
    static bool IsHex(wchar_t c) { return IsDigit(c) || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F'); }

    bool AtEnd() const { return m_pos >= m_text.size(); }
    void SkipSpace() {
        while (!AtEnd()) {
            const wchar_t c = m_text[m_pos];
            if (c != L' ' && c != L'\t' && c != L'\n' && c != L'\r') return;
            ++m_pos;
        }
    }
    // Moves only on a match, so a failed call can be followed by another attempt.
    bool Take(wchar_t c) {
        if (AtEnd() || m_text[m_pos] != c) return false;
        ++m_pos;
        return true;
    }
    // The position changes only after the whole word matched, which lets Check try the literals in
    // turn. For "truex" this succeeds and the leftover x fails in the AfterValue state.
    bool Literal(const wchar_t* word) {
        std::size_t k = 0;
        for (; word[k]; ++k) {
            if (m_pos + k >= m_text.size() || m_text[m_pos + k] != word[k]) return false;
        }
        m_pos += k;
        return true;
    }
    std::size_t Digits() {
        const std::size_t start = m_pos;
        while (!AtEnd() && IsDigit(m_text[m_pos])) ++m_pos;
        return m_pos - start;
    }
    bool Number() {
        Take(L'-');
        // After a leading zero no further digits are read, so in "01" the 1 is left over and Check
        // refuses it.
        if (Take(L'0')) {
            // no leading zeros
        } else if (Digits() == 0) {
            return false;
        }
        if (Take(L'.') && Digits() == 0) return false;
        if (Take(L'e') || Take(L'E')) {
            if (!Take(L'+')) Take(L'-');
            if (Digits() == 0) return false;
        }
        return true;
    }
    bool String() {
        if (!Take(L'"')) return false;
        while (!AtEnd()) {
            const wchar_t c = m_text[m_pos++];
            if (c == L'"') return true;
            // Raw controls are not JSON; surrogates and values past U+10FFFF have no UTF-8 form.
            const auto code = static_cast<std::uint32_t>(c);
            if (code < 0x20 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
            if (c != L'\\') continue;
            if (AtEnd()) return false;
            // The escaped character is consumed here, so an escaped quote does not end the string.
            const wchar_t e = m_text[m_pos++];
            if (e == L'u') {
                for (int k = 0; k < 4; ++k) {
                    if (AtEnd() || !IsHex(m_text[m_pos])) return false;
                    ++m_pos;
                }
            } else if (e != L'"' && e != L'\\' && e != L'/' && e != L'b' && e != L'f' && e != L'n' && e != L'r' &&
                       e != L't') {
                return false;
            }
        }
        // The text ended before the closing quote.
        return false;
    }

    const CEString& m_text;
    std::size_t m_pos = 0;
    // Opening brackets not yet closed, innermost last; the last one decides which closer fits and
    // whether a comma leads to a key.
    std::vector<wchar_t> m_open;
};

} // namespace

bool isJsonValue(const CEString& text) { return JsonChecker(text).Check(); }

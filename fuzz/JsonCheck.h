#pragma once

// A strict reader of one JSON value (RFC 8259), for the harnesses: it only
// answers whether the text is exactly one value and nothing else.

#include <cstddef>
#include <string_view>

namespace fuzzjson {

class Checker {
public:
    explicit Checker(std::string_view text) : m_text(text) {}

    // True when the whole text is one JSON value, white space around it allowed.
    bool WholeValue() {
        SkipBlanks();
        if (!Value(0)) return false;
        SkipBlanks();
        return m_at == m_text.size();
    }

private:
    static constexpr int kMaxDepth = 512;

    bool Value(int depth) {
        if (depth > kMaxDepth || m_at >= m_text.size()) return false;
        switch (m_text[m_at]) {
        case '{': return Object(depth);
        case '[': return Array(depth);
        case '"': return String();
        case 't': return Word("true");
        case 'f': return Word("false");
        case 'n': return Word("null");
        default: return Number();
        }
    }

    bool Object(int depth) {
        ++m_at;
        SkipBlanks();
        if (Take('}')) return true;
        for (;;) {
            SkipBlanks();
            if (m_at >= m_text.size() || m_text[m_at] != '"' || !String()) return false;
            SkipBlanks();
            if (!Take(':')) return false;
            SkipBlanks();
            if (!Value(depth + 1)) return false;
            SkipBlanks();
            if (Take('}')) return true;
            if (!Take(',')) return false;
        }
    }

    bool Array(int depth) {
        ++m_at;
        SkipBlanks();
        if (Take(']')) return true;
        for (;;) {
            SkipBlanks();
            if (!Value(depth + 1)) return false;
            SkipBlanks();
            if (Take(']')) return true;
            if (!Take(',')) return false;
        }
    }

    bool String() {
        ++m_at;
        while (m_at < m_text.size()) {
            const unsigned char c = static_cast<unsigned char>(m_text[m_at++]);
            if (c == '"') return true;
            if (c < 0x20) return false;
            if (c != '\\') continue;
            if (m_at >= m_text.size()) return false;
            const char e = m_text[m_at++];
            if (e == 'u') {
                for (int k = 0; k < 4; ++k) {
                    if (m_at >= m_text.size() || !IsHex(m_text[m_at++])) return false;
                }
            } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                return false;
            }
        }
        return false;
    }

    bool Number() {
        const std::size_t start = m_at;
        Take('-');
        if (Take('0')) {
        } else if (!Digits()) {
            return false;
        }
        if (Take('.') && !Digits()) return false;
        if (Take('e') || Take('E')) {
            if (!Take('+')) Take('-');
            if (!Digits()) return false;
        }
        return m_at > start;
    }

    bool Digits() {
        const std::size_t start = m_at;
        while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') ++m_at;
        return m_at > start;
    }

    bool Word(std::string_view word) {
        if (m_text.substr(m_at, word.size()) != word) return false;
        m_at += word.size();
        return true;
    }

    bool Take(char c) {
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    void SkipBlanks() {
        while (m_at < m_text.size() &&
               (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\n' || m_text[m_at] == '\r'))
            ++m_at;
    }

    static bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

    std::string_view m_text;
    std::size_t m_at = 0;
};

} // namespace fuzzjson

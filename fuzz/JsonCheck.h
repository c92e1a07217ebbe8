/*
 * A recursive descent in which Value picks a reader by the first character and each reader moves
 * the shared position m_at past what it accepts. A false from any of them ends the whole walk;
 * nothing backs up to try another reading. Strings are first checked, then decoded from their
 * remembered start, and only for members of the outermost object.
 */
#pragma once

// A strict reader of one JSON value (RFC 8259), for the harnesses: it
// answers whether the text is exactly one value and nothing else, every number
// in it finite, and hands out the string members of the outermost object.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "Utf8Append.h"

namespace fuzzjson {

// Keeps a view, so the text must outlive the walk, while the members are copies. The position is
// never rewound: call WholeValue once per checker.
class Checker {
public:
    explicit Checker(std::string_view text) : m_text(text) {}

    // True when the whole text is one JSON value, white space around it
    // allowed, and every number in it is finite.
    bool WholeValue() {
        SkipBlanks();
        if (!Value(0)) return false;
        SkipBlanks();
        return m_at == m_text.size();
    }

    // After WholeValue: the string members of the outermost object, decoded
    // to UTF-8 (a lone surrogate becomes U+FFFD).
    std::map<std::string, std::string> const& Members() const { return m_members; }

private:
    // Bounds the recursion, so deeply nested brackets give false instead of exhausting the stack.
    // The outermost value has depth 0.
    static constexpr int kMaxDepth = 512;

    bool Value(int depth) {
        // The end test lets the switch read a character, and lets Object, Array and String step
        // over their opening one unchecked.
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
        // An empty object is accepted only here; after a comma the loop demands a key, so {"a":1,}
        // fails.
        if (Take('}')) return true;
        for (;;) {
            SkipBlanks();
            if (m_at >= m_text.size() || m_text[m_at] != '"') return false;
            const std::size_t key_at = m_at;
            if (!String()) return false;
            SkipBlanks();
            if (!Take(':')) return false;
            SkipBlanks();
            const std::size_t value_at = m_at;
            if (!Value(depth + 1)) return false;
            // Both strings have passed String by now, as Decode requires. Of two string values
            // under one key the later stays.
            if (depth == 0 && m_text[value_at] == '"') m_members[Decode(key_at)] = Decode(value_at);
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
            // Unsigned, so that bytes from 0x80 up are not negative and mistaken for control
            // characters below.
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
        // After a leading 0 no further digit is taken: 012 stops at the 1, which the caller then
        // refuses as neither separator nor end.
        if (Take('0')) {
        } else if (!Digits()) {
            return false;
        }
        if (Take('.') && !Digits()) return false;
        if (Take('e') || Take('E')) {
            if (!Take('+')) Take('-');
            if (!Digits()) return false;
        }
        // A number too large for a double reads as infinity.
        const std::string digits(m_text.substr(start, m_at - start));
        // strtod needs a terminated string, which a view does not promise, hence the copy.
        return std::isfinite(std::strtod(digits.c_str(), nullptr));
    }

    // The text of the well-formed string starting at at, as UTF-8.
    std::string Decode(std::size_t at) const {
        // Reads without bounds checks, relying on String having found the closing quote and valid
        // escapes.
        std::string out;
        ++at;
        while (m_text[at] != '"') {
            const char c = m_text[at++];
            if (c != '\\') {
                out += c;
                continue;
            }
            const char e = m_text[at++];
            switch (e) {
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                uint32_t code = Hex4(at);
                at += 4;
                // A high surrogate joins the low one after it: D83D DE00 gives 0x10000 + (0x3D <<
                // 10) + 0x200 = 0x1F600, and at skips the six characters of the second escape. If
                // the second is no low surrogate, at stays put and it is decoded by itself.
                if (code >= 0xD800 && code < 0xDC00 && m_text.substr(at, 2) == "\\u") {
                    const uint32_t low = Hex4(at + 2);
                    if (low >= 0xDC00 && low < 0xE000) {
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                        at += 6;
                    }
                }
                if (code >= 0xD800 && code < 0xE000) code = 0xFFFD;
                AppendUtf8(out, code);
                break;
            }
            // The quote, backslash and slash stand for themselves.
            default: out += e;
            }
        }
        return out;
    }

    uint32_t Hex4(std::size_t at) const {
        uint32_t code = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char h = m_text[at + k];
            // Setting bit 0x20 makes a letter lower case, so A and a both give 10. The digits 00e9
            // add up to 14 * 16 + 9 = 233.
            code = code * 16 + uint32_t(h <= '9' ? h - '0' : (h | 0x20) - 'a' + 10);
        }
        return code;
    }

    bool Digits() {
        const std::size_t start = m_at;
        while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') ++m_at;
        return m_at > start;
    }

    bool Word(std::string_view word) {
        // substr shortens at the end of the text, so a cut word such as "tru" compares unequal.
        if (m_text.substr(m_at, word.size()) != word) return false;
        m_at += word.size();
        return true;
    }

    // Moves only on a match, so callers can use it to try optional characters such as a sign and
    // ignore the answer.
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
    std::map<std::string, std::string> m_members;
};

} // namespace fuzzjson

/*
 * Walks the text with one shared cursor by recursive descent: a step moves the cursor past what it
 * has matched, and a broken rule returns false, which the callers pass up to end the walk. The
 * encoding of the whole text is checked first, so the grammar steps can go byte by byte and take
 * bytes from 0x80 up as parts of valid characters. An element is stored as soon as its name is
 * read, so parents stand before their children, in document order. Character data is checked but
 * not kept. A failed check leaves the elements read up to the failure.
 */
#pragma once

// A strict reader of one XML document (UTF-8, no DTD subset), for the
// harnesses: it answers whether the text is well formed and hands out its
// elements with their parents and attributes, entity references resolved.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <utility>
#include <vector>
#include "Utf8Append.h"

namespace fuzzxml {

// The parent is an index, not a pointer, because the list of elements reallocates as it grows.
struct Element {
    std::string name;
    // Index of the parent element, or -1 for the root.
    int parent = -1;
    std::vector<std::pair<std::string, std::string>> attributes;

    // The pointer lives as long as the element's attributes stay unchanged; null means absent,
    // while an attribute written as "" gives a pointer to an empty string.
    std::string const* Attribute(std::string_view key) const {
        for (auto const& [name, value] : attributes)
            if (name == key) return &value;
        return nullptr;
    }
};

class Checker {
public:
    // Keeps only a view, so the caller's text must outlive the checking.
    explicit Checker(std::string_view text) : m_text(text) {}

    // True when the text is one well-formed document.
    bool WellFormed() {
        // The cursor and the element list are not reset here, so each Checker serves one call.
        if (!ValidUtf8()) return false;
        if (m_text.substr(0, 5) == "<?xml" && !SkipPast("?>")) return false;
        if (!Misc()) return false;
        if (m_at < m_text.size() && m_text.substr(m_at, 9) == "<!DOCTYPE") {
            // A '[' before the first '>' opens an internal subset, which is refused. With no '[',
            // find gives npos, which is less than no position, and the test passes.
            if (m_text.find('[', m_at) < m_text.find('>', m_at)) return false;
            if (!SkipPast(">") || !Misc()) return false;
        }
        if (!Peek('<') || !ElementAt(-1, 0)) return false;
        if (!Misc()) return false;
        return m_at == m_text.size();
    }

    std::vector<Element> const& Elements() const { return m_elements; }

private:
    // Bounds the recursion of ElementAt, and so the call stack; the root has depth 0.
    static constexpr int kMaxDepth = 1024;

    // Expects the cursor on '<' and leaves it just past the element's end.
    bool ElementAt(int parent, int depth) {
        if (depth > kMaxDepth) return false;
        ++m_at;
        std::string name;
        if (!Name(name)) return false;
        // Nested elements are appended to the same list, so this one is reached by index; a
        // reference would dangle after a reallocation.
        const int index = static_cast<int>(m_elements.size());
        m_elements.push_back({name, parent, {}});
        for (;;) {
            const bool blank = Blanks();
            if (Take("/>")) return true;
            if (Take(">")) break;
            // Blanks may precede the tag's end but must precede an attribute: a="1"b="2" fails at
            // b.
            if (!blank) return false;
            std::string key, value;
            if (!Name(key)) return false;
            Blanks();
            if (!Take("=")) return false;
            Blanks();
            if (!AttributeValue(value)) return false;
            for (auto const& [seen, unused] : m_elements[index].attributes)
                if (seen == key) return false;
            m_elements[index].attributes.emplace_back(std::move(key), std::move(value));
        }
        // Content up to the matching end tag.
        for (;;) {
            if (m_at >= m_text.size()) return false;
            if (m_text[m_at] != '<') {
                if (!CharacterData()) return false;
                continue;
            }
            if (Take("</")) {
                std::string end;
                if (!Name(end) || end != name) return false;
                Blanks();
                return Take(">");
            }
            // These forms are tried before ElementAt, which steps over the '<' and would then fail
            // on '!' or '?'.
            if (Take("<!--")) {
                if (!SkipPast("-->")) return false;
            } else if (Take("<![CDATA[")) {
                if (!SkipPast("]]>")) return false;
            } else if (Take("<?")) {
                if (!SkipPast("?>")) return false;
            } else if (!ElementAt(index, depth + 1)) {
                return false;
            }
        }
    }

    // Text up to the next '<', with valid references only.
    bool CharacterData() {
        while (m_at < m_text.size() && m_text[m_at] != '<') {
            if (m_text[m_at] == '&') {
                std::string ignored;
                if (!Reference(ignored)) return false;
            } else {
                ++m_at;
            }
        }
        return true;
    }

    bool AttributeValue(std::string& value) {
        if (m_at >= m_text.size() || (m_text[m_at] != '\'' && m_text[m_at] != '"')) return false;
        const char quote = m_text[m_at++];
        while (m_at < m_text.size() && m_text[m_at] != quote) {
            const char c = m_text[m_at];
            if (c == '<') return false;
            if (c == '&') {
                if (!Reference(value)) return false;
            } else {
                value += c;
                ++m_at;
            }
        }
        // Fails when the text ended before the closing quote.
        return Take(std::string_view(&quote, 1));
    }

    // One entity or character reference at '&', appended to out.
    bool Reference(std::string& out) {
        const std::size_t end = m_text.find(';', m_at);
        // Leaves at most 11 characters between '&' and ';', so a stray '&' cannot pair with a
        // distant ';'.
        if (end == std::string_view::npos || end - m_at > 12) return false;
        const std::string_view ref = m_text.substr(m_at + 1, end - m_at - 1);
        m_at = end + 1;
        if (ref == "amp") out += '&';
        else if (ref == "lt") out += '<';
        else if (ref == "gt") out += '>';
        else if (ref == "quot") out += '"';
        else if (ref == "apos") out += '\'';
        else if (ref.size() >= 2 && ref[0] == '#') {
            const bool hex = ref[1] == 'x';
            std::string_view digits = ref.substr(hex ? 2 : 1);
            if (digits.empty()) return false;
            uint32_t code = 0;
            for (char d : digits) {
                int v = d >= '0' && d <= '9' ? d - '0' : -1;
                if (hex && v < 0 && ((d | 0x20) >= 'a' && (d | 0x20) <= 'f')) v = (d | 0x20) - 'a' + 10;
                if (v < 0) return false;
                code = code * (hex ? 16 : 10) + uint32_t(v);
                // Checked after each digit, so code is at most 0x10FFFF before the next
                // multiplication and cannot overflow 32 bits. For "#x41", code goes 4, then 4 * 16
                // + 1 = 65, which is 'A'.
                if (code > 0x10FFFF) return false;
            }
            if (!XmlChar(code)) return false;
            AppendUtf8(out, code);
        } else {
            return false;
        }
        return true;
    }

    bool Name(std::string& name) {
        const std::size_t start = m_at;
        while (m_at < m_text.size()) {
            const unsigned char c = static_cast<unsigned char>(m_text[m_at]);
            const bool letter = (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
            const bool other = c == '_' || c == ':' || c >= 0x80;
            // Digits, '-' and '.' may continue a name but not start it: "a1" is read whole, "1a"
            // gives an empty name and false.
            const bool later = (c >= '0' && c <= '9') || c == '-' || c == '.';
            if (!(letter || other || (later && m_at > start))) break;
            ++m_at;
        }
        name.assign(m_text.substr(start, m_at - start));
        return m_at > start;
    }

    // Blanks, comments and processing instructions outside the root.
    bool Misc() {
        for (;;) {
            Blanks();
            if (Take("<!--")) {
                if (!SkipPast("-->")) return false;
            } else if (m_text.substr(m_at, 2) == "<?" && m_text.substr(m_at, 5) != "<?xml") {
                if (!SkipPast("?>")) return false;
            } else {
                return true;
            }
        }
    }

    bool Blanks() {
        const std::size_t start = m_at;
        while (m_at < m_text.size() &&
               (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\n' || m_text[m_at] == '\r'))
            ++m_at;
        return m_at > start;
    }

    // Searches from the cursor, which stays put when end is not found.
    bool SkipPast(std::string_view end) {
        const std::size_t at = m_text.find(end, m_at);
        if (at == std::string_view::npos) return false;
        m_at = at + end.size();
        return true;
    }

    bool Take(std::string_view s) {
        if (m_text.substr(m_at, s.size()) != s) return false;
        m_at += s.size();
        return true;
    }

    bool Peek(char c) const { return m_at < m_text.size() && m_text[m_at] == c; }

    static bool XmlChar(uint32_t code) {
        return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code < 0xD800) ||
               (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
    }

    // Every character is valid UTF-8 and a character XML allows.
    bool ValidUtf8() const {
        std::size_t i = 0;
        while (i < m_text.size()) {
            const unsigned char c = static_cast<unsigned char>(m_text[i]);
            // The lead byte's high bits give the number of continuation bytes, -1 for a byte that
            // cannot lead.
            int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
            // Refuses a sequence cut off by the end of the text; the added 1 lets a single byte
            // stand last.
            if (extra < 0 || i + std::size_t(extra) >= m_text.size() + (extra == 0 ? 1 : 0)) return false;
            // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 continuation bytes. C3
            // A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
            uint32_t code = extra == 0 ? c : c & (0x3F >> extra);
            for (int k = 1; k <= extra; ++k) {
                const unsigned char next = static_cast<unsigned char>(m_text[i + std::size_t(k)]);
                if ((next >> 6) != 2) return false;
                code = (code << 6) | (next & 0x3F);
            }
            // The least code each length may carry, which refuses overlong forms: C0 80 decodes to
            // 0, below 0x80.
            static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
            if (code < kLeast[extra] || !XmlChar(code)) return false;
            i += std::size_t(extra) + 1;
        }
        return true;
    }

    std::string_view m_text;
    // Never passes m_text.size(), as substr would throw beyond it.
    std::size_t m_at = 0;
    std::vector<Element> m_elements;
};

} // namespace fuzzxml

/*
 * Cuts the text into lines, then walks them two at a time, code and value, through a small state
 * machine: inside a section or not, waiting for a section's name, ended. The first rule broken
 * returns its message at once, so a later fault goes unreported. The helpers in detail sort group
 * codes by the kind of value they carry and test that value's spelling.
 */
#pragma once

// The structure of an ASCII DXF drawing, for the harnesses: group code and
// value lines in pairs, sections opened and closed in turn, the end of file
// last, every real value a finite number and every handle given once.

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzdxf {

namespace detail {

// Ranges include both ends and share no code with those of IntegerCode. A code in neither, such as
// 5, counts as text and its value is not tested as a number.
inline bool RealCode(long code) {
    return (code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
           (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059);
}

inline bool IntegerCode(long code) {
    return (code >= 60 && code <= 79) || (code >= 90 && code <= 99) || (code >= 160 && code <= 179) ||
           (code >= 270 && code <= 289) || (code >= 370 && code <= 389) || (code >= 400 && code <= 409) ||
           (code >= 1060 && code <= 1071);
}

// The whole text, blanks around it allowed, is a number of the kind.
inline bool Number(std::string const& text, bool integer) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) return false;
    char* end = nullptr;
    // strtol stops at the point of "1.5", so the end test below refuses a real number where an
    // integer is due. strtod reads "nan" and turns 1e999 into infinity, which isfinite then
    // refuses.
    const double value =
        integer ? double(std::strtol(text.c_str() + start, &end, 10)) : std::strtod(text.c_str() + start, &end);
    // An end that has not moved means no digits were read, as for "abc".
    if (end == text.c_str() + start) return false;
    while (*end == ' ') ++end;
    return *end == '\0' && std::isfinite(value);
}

} // namespace detail

// Why the drawing is not sound, or an empty text when it is.
inline std::string Problem(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        // Empty text skips this loop and fails further down for want of an end of file.
        if (end == std::string_view::npos) return "the last line has no line end";
        std::string line(text.substr(at, end - at));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        at = end + 1;
    }
    // An even count keeps lines[i + 1] inside the vector for each step of two.
    if (lines.size() % 2 != 0) return "a group code without a value";
    bool in_section = false;
    bool expect_name = false;
    bool ended = false;
    std::set<std::string> handles;
    std::set<std::string> sections;
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        if (ended) return "groups after the end of file";
        std::string const& code_text = lines[i];
        std::string const& value = lines[i + 1];
        if (!detail::Number(code_text, true)) return "group code '" + code_text + "' is not a number";
        const long code = std::strtol(code_text.c_str(), nullptr, 10);
        // A code too long for a long is clamped by strtol and so fails here as well.
        if (code < 0 || code > 1071) return "group code " + code_text + " out of range";
        // The pair straight after SECTION must be code 2 with a new, non-empty name; continue
        // keeps it from the tests below.
        if (expect_name) {
            if (code != 2 || value.empty()) return "a section without a name";
            if (!sections.insert(value).second) return "section " + value + " twice";
            expect_name = false;
            continue;
        }
        if (code == 0 && value == "SECTION") {
            if (in_section) return "a section inside a section";
            in_section = expect_name = true;
        } else if (code == 0 && value == "ENDSEC") {
            if (!in_section) return "ENDSEC outside a section";
            in_section = false;
        } else if (code == 0 && value == "EOF") {
            if (in_section) return "end of file inside a section";
            ended = true;
        } else if (!in_section) {
            return "group " + code_text + " outside a section";
        } else if (detail::RealCode(code) && !detail::Number(value, false)) {
            return "group " + code_text + " value '" + value + "' is not a finite number";
        } else if (detail::IntegerCode(code) && !detail::Number(value, true)) {
            return "group " + code_text + " value '" + value + "' is not an integer";
        } else if (code == 5 && !handles.insert(value).second) {
            // The set outlives the sections, so a handle used in one and again in another is
            // caught.
            return "handle " + value + " given twice";
        }
    }
    if (!ended) return "no end of file";
    // No section can still be open here: EOF inside one was refused, and without EOF the line
    // above has returned.
    if (!sections.count("ENTITIES")) return "no ENTITIES section";
    return {};
}

} // namespace fuzzdxf

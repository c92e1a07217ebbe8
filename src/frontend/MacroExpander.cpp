#include "frontend/MacroExpander.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string_view>

#include "frontend/MacroLibraryText.h"

const char* const MacroExpander::MH_TEMPLATE = "({h0}+({h1}-{h0})*((1-cos(pi*({t})/({D})))/2))";
const char* const MacroExpander::CYC_TEMPLATE = "({h0}+({h1}-{h0})*(({t})/({D})-(sin(2*pi*({t})/({D})))/(2*pi)))";
const char* const MacroExpander::P345_TEMPLATE =
    "({h0}+({h1}-{h0})*(10*pow(({t})/({D}),3)-15*pow(({t})/({D}),4)+6*pow(({t})/({D}),5)))";
const char* const MacroExpander::P4567_TEMPLATE =
    "({h0}+({h1}-{h0})*(35*pow(({t})/({D}),4)-84*pow(({t})/({D}),5)+70*pow(({t})/({D}),6)-20*pow(({t})/"
    "({D}),7)))";

namespace {

constexpr std::size_t npos = std::string::npos;

// Index of the ")" that brings the depth from 1 to 0, scanning from start;
// npos when the text ends first. Quotes have no meaning here.
std::size_t closingParen(const std::string& text, std::size_t start) {
    int depth = 1;
    for (std::size_t i = start; i < text.size(); ++i) {
        if (text[i] == '(') {
            ++depth;
        } else if (text[i] == ')') {
            if (--depth == 0) return i;
        }
    }
    return npos;
}

// Replaces every placeholder by value; the scan resumes after each insertion.
// A value may itself hold placeholders of a later pass, so growth is checked
// against the line the template is filled for.
void replaceAll(std::string& text, std::string_view placeholder, const std::string& value, std::size_t lineSize) {
    std::string out;
    std::size_t copied = 0, pos = 0;
    while ((pos = text.find(placeholder, copied)) != npos) {
        out.append(text, copied, pos - copied);
        out += value;
        macrotext::checkGrowth(out.size(), lineSize);
        copied = pos + placeholder.size();
    }
    if (copied == 0) return;
    out.append(text, copied, npos);
    text.swap(out);
}

} // namespace

// Both rewrites below copy the text into a new buffer instead of replacing in
// place, so a line with many calls costs linear time. Resuming the search
// after an inserted text is the same as resuming after the call in the source.
std::string MacroExpander::expandPhaseMacro(const std::string& text) {
    static constexpr std::string_view kOpen = "@phase(";
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t call = text.find(kOpen, pos);
        if (call == npos) break;
        const std::size_t argStart = call + kOpen.size();
        if (argStart >= text.size()) break;
        const std::size_t close = closingParen(text, argStart);
        if (close == npos) break;
        const std::string_view x = std::string_view(text).substr(argStart, close - argStart);
        out.append(text, pos, call - pos);
        out += "((";
        out += x;
        out += ")-2*pi*floor((";
        out += x;
        out += ")/(2*pi)))";
        macrotext::checkGrowth(out.size(), text.size());
        pos = close + 1;
    }
    out.append(text, pos, npos);
    return out;
}

std::string MacroExpander::expandDisplacementPrimitive(const std::string& text, const std::string& name,
                                                       const std::string& tmpl) {
    const std::string pattern = name + "(";
    const std::string_view src(text);
    std::string out;
    std::size_t copied = 0; // text before this index is already in out
    std::size_t pos = 0;
    std::vector<std::string> pieces;
    // A line made mostly of the name's first letter would cost a comparison
    // per character with a plain search.
    const std::boyer_moore_horspool_searcher searcher(pattern.begin(), pattern.end());
    for (;;) {
        const auto found = std::search(text.begin() + static_cast<std::ptrdiff_t>(pos), text.end(), searcher);
        const std::size_t call = found == text.end() ? npos : static_cast<std::size_t>(found - text.begin());
        if (call == npos) break;
        if (call > 0 && macrotext::isIdentChar(text[call - 1])) {
            pos = call + 1; // tail of a longer word
            continue;
        }
        const std::size_t argStart = call + pattern.size();
        if (argStart >= text.size()) break;
        const std::size_t close = closingParen(text, argStart);
        if (close == npos) break;
        pos = close + 1;

        // Commas are looked for inside the call only, which keeps a line of
        // many calls linear.
        const std::string_view args = src.substr(0, close);
        pieces.clear();
        std::size_t from = argStart;
        for (;;) {
            const std::size_t comma = args.find(',', from);
            if (comma == npos) {
                pieces.push_back(macrotext::trim(src.substr(from, close - from)));
                break;
            }
            pieces.push_back(macrotext::trim(src.substr(from, comma - from)));
            from = comma + 1;
        }
        if (pieces.size() != 4) continue;

        std::string filled = tmpl;
        replaceAll(filled, "{h0}", pieces[0], text.size());
        replaceAll(filled, "{h1}", pieces[1], text.size());
        replaceAll(filled, "{D}", pieces[2], text.size());
        replaceAll(filled, "{t}", pieces[3], text.size());
        out.append(text, copied, call - copied);
        out += filled;
        macrotext::checkGrowth(out.size(), text.size());
        copied = close + 1;
    }
    out.append(text, copied, npos);
    return out;
}

std::string MacroExpander::expandDisplacementMacros(const std::string& text) {
    std::string out = expandDisplacementPrimitive(text, "mh", MH_TEMPLATE);
    out = expandDisplacementPrimitive(out, "cyc", CYC_TEMPLATE);
    out = expandDisplacementPrimitive(out, "p345", P345_TEMPLATE);
    return expandDisplacementPrimitive(out, "p4567", P4567_TEMPLATE);
}

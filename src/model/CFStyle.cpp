/*
 * Turns option texts into a style and lays styles over one another. Each field has a flag beside
 * it that tells whether it was given: the constructor raises it only for a text it accepts, and
 * merging copies flagged fields alone, so a rejected option behaves like an absent one. Words and
 * geometry types are mapped to categories, which key the map of default styles built at the end.
 */
#include "model/CFStyle.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// Reads the number at the start of the text and ignores what follows, so "2.5px" gives 2.5. The
// words "nan" and "inf" count as numbers too. On failure value keeps what it held.
bool ReadDouble(const std::string& text, double& value) {
    if (text.empty()) return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtod sets errno on a range error but doesn't clear it on success, so an earlier error
    // would otherwise reject a good number.
    errno = 0;
    const double v = std::strtod(begin, &end);
    if (end == begin || errno == ERANGE) return false;
    value = v;
    return true;
}

// A long may have 64 bits, so 3000000000 can pass strtol and is then stopped by the 32-bit bounds.
// Reading ends at the first character that is no digit: "12.7" gives 12.
bool ReadInt(const std::string& text, std::int32_t& value) {
    if (text.empty()) return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

// The pointer leads into the map and holds only as long as its entry does.
const std::string* Find(const std::map<std::string, std::string>& options, const char* key) {
    const auto it = options.find(key);
    return it == options.end() ? nullptr : &it->second;
}

// A colour or font text reaches the outputs only when empty of anything that
// could close an attribute or element.
void ReadText(const std::map<std::string, std::string>& options, const char* key, CEString& field, bool& set) {
    const std::string* value = Find(options, key);
    if (!value || value->empty()) return;
    CEString text(*value);
    if (!CFStyle::IsSafeStyleText(text)) return;
    field = text;
    set = true;
}

} // namespace

// A list of what is allowed: "#3398DB" and "rgb(1, 2, 3)" pass, while a quote, an angle bracket,
// an ampersand, a semicolon or a hyphen rejects the whole text. An empty text passes, so ReadText
// tests for that itself.
bool CFStyle::IsSafeStyleText(const CEString& text) {
    for (wchar_t c : text) {
        const bool ok = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L' ' ||
                        c == L'#' || c == L'(' || c == L')' || c == L',' || c == L'.' || c == L'%';
        if (!ok) return false;
    }
    return true;
}

// The same twelve keys that the constructor looks up; a change to one belongs in the other.
const char* const CFStyle::kKeys[kKeyCount] = {"color",     "textcolor", "visible",    "linestyle",
                                               "width",     "linewidth", "pointwidth", "arrowstyle",
                                               "arrowsize", "opacity",   "textsize",   "font"};

CFStyle::CFStyle(const std::map<std::string, std::string>& options) {
    if (const std::string* v = Find(options, "visible")) {
        // Only the exact text "false" hides; "False", "0" and an empty text all show.
        visible = *v != "false";
        visible_set = true;
    }
    ReadText(options, "color", color, color_set);
    ReadText(options, "textcolor", textcolor, textcolor_set);
    ReadText(options, "font", font, font_set);
    if (const std::string* v = Find(options, "textsize")) {
        if (ReadInt(*v, textsize)) textsize_set = true;
    }
    if (const std::string* v = Find(options, "linestyle")) {
        if (*v == "solid" || *v == "dashed") {
            linestyle = *v == "dashed" ? 1 : 0;
            linestyle_set = true;
        }
    }
    double d = 0.0;
    // Read before the two narrower keys, so that they win whatever the map's order: width 3 with
    // linewidth 1 gives a line width of 1 and a point width of 3.
    if (const std::string* v = Find(options, "width"); v && ReadDouble(*v, d)) {
        linewidth = pointwidth = d;
        linewidth_set = pointwidth_set = true;
    }
    if (const std::string* v = Find(options, "linewidth"); v && ReadDouble(*v, d)) {
        linewidth = d;
        linewidth_set = true;
    }
    if (const std::string* v = Find(options, "pointwidth"); v && ReadDouble(*v, d)) {
        pointwidth = d;
        pointwidth_set = true;
    }
    if (const std::string* v = Find(options, "arrowstyle")) {
        if (*v == "none" || *v == "end") {
            arrowstyle = *v == "end" ? 1 : 0;
            arrowstyle_set = true;
        }
    }
    if (const std::string* v = Find(options, "arrowsize"); v && ReadDouble(*v, d)) {
        arrowsize = d;
        arrowsize_set = true;
    }
    // Clamped to 0 through 1: 1.5 becomes 1, and both -0.2 and NaN become 0.
    if (const std::string* v = Find(options, "opacity"); v && ReadDouble(*v, d)) {
        // NaN compares false both ways and would pass a plain clamp.
        opacity = d > 1.0 ? 1.0 : (d >= 0.0 ? d : 0.0);
        opacity_set = true;
    }
}

// Flags are only raised here, never lowered, so a field given in either style counts as given
// afterwards.
void CFStyle::ApplyOver(const CFStyle& o) {
    if (o.visible_set) visible = o.visible, visible_set = true;
    if (o.color_set) color = o.color, color_set = true;
    if (o.textsize_set) textsize = o.textsize, textsize_set = true;
    if (o.textcolor_set) textcolor = o.textcolor, textcolor_set = true;
    if (o.font_set) font = o.font, font_set = true;
    if (o.linestyle_set) linestyle = o.linestyle, linestyle_set = true;
    if (o.linewidth_set) linewidth = o.linewidth, linewidth_set = true;
    if (o.pointwidth_set) pointwidth = o.pointwidth, pointwidth_set = true;
    if (o.arrowstyle_set) arrowstyle = o.arrowstyle, arrowstyle_set = true;
    if (o.arrowsize_set) arrowsize = o.arrowsize, arrowsize_set = true;
    if (o.opacity_set) opacity = o.opacity, opacity_set = true;
}

// Fields set here win and the other style fills the gaps: a red style put over one that is blue
// and dashed ends red and dashed.
void CFStyle::ApplyUnder(const CFStyle& other) {
    CFStyle result = other;
    result.ApplyOver(*this);
    *this = result;
}

// The position of a word is cast to the category, so the words must stay in the order of the
// enumerators. Case matters, and category is left alone when no word fits.
bool CFStyleCategoryFromString(const CEString& word, CFStyleCategory& category) {
    static const wchar_t* const kWords[] = {L"point", L"segment", L"line",       L"vector",    L"circle",
                                            L"conic", L"curve",   L"constraint", L"mechanical"};
    for (int i = 0; i < 9; ++i) {
        if (word == kWords[i]) {
            category = static_cast<CFStyleCategory>(i);
            return true;
        }
    }
    return false;
}

// No type leads to the constraint or mechanical category; those are reached by word or named
// directly.
CFStyleCategory CFStyleCategoryForType(geometry_type type) {
    switch (type) {
    case 6: return CFStyleCategory::circle;
    case 7: return CFStyleCategory::point;
    case 8: return CFStyleCategory::line;
    case 12: return CFStyleCategory::segment;
    case 15: return CFStyleCategory::vector;
    case 19:
    case 20:
    case 23:
    case 24:
    case 25:
    case 26: return CFStyleCategory::curve;
    case 28:
    case 29: return CFStyleCategory::conic;
    default: return CFStyleCategory::none;
    }
}

CFStyleMap CreateDefaultStyleMap() {
    // A negative line or arrow style and a width of 0 mean not given, and leave the flag down. A
    // point thus gets a colour alone, and merging this default over another style keeps that
    // style's widths.
    auto make = [](const wchar_t* color, int linestyle, double linewidth, int arrowstyle) {
        CFStyle s;
        s.color = color;
        s.color_set = true;
        if (linestyle >= 0) s.linestyle = linestyle, s.linestyle_set = true;
        if (linewidth > 0) s.linewidth = linewidth, s.linewidth_set = true;
        if (arrowstyle >= 0) s.arrowstyle = arrowstyle, s.arrowstyle_set = true;
        return s;
    };
    CFStyleMap map;
    map[CFStyleCategory::point] = make(L"#A463BF", -1, 0, -1);
    map[CFStyleCategory::segment] = make(L"#000000", 0, 2.0, -1);
    map[CFStyleCategory::line] = make(L"#000000", 1, 1.0, -1);
    map[CFStyleCategory::vector] = make(L"#000000", 0, 2.0, 1);
    map[CFStyleCategory::circle] = make(L"#3398DB", 0, 2.0, -1);
    map[CFStyleCategory::conic] = make(L"#3398DB", 0, 2.0, -1);
    map[CFStyleCategory::curve] = make(L"red", 0, 2.0, -1);
    map[CFStyleCategory::constraint] = make(L"gray", 0, 1.0, -1);
    map[CFStyleCategory::mechanical] = make(L"#5C8F8D", -1, 2.0, -1);
    return map;
}

#pragma once

// The display style of a construction element, field by field with a flag that
// records whether a command gave the field; the flags decide what combining copies.

#include <cstdint>
#include <map>
#include <string>

#include "base/CEString.h"
#include "base/Utility.h"

enum class CFStyleCategory : std::int32_t {
    point = 0,
    segment = 1,
    line = 2,
    vector = 3,
    circle = 4,
    conic = 5,
    curve = 6,
    constraint = 7,
    mechanical = 8,
    none = 9, // never a key of the default map
};

class CFStyle {
public:
    CFStyle() = default;
    // A style from the key=value options of one command line. Values that do not
    // convert, and texts holding a character unsafe for the outputs, are ignored.
    explicit CFStyle(const std::map<std::string, std::string>& options);
    // The option keys that constructor reads, in the order the reference lists them.
    static constexpr int kKeyCount = 12;
    static const char* const kKeys[kKeyCount];

    // Copies every field the other style marks as set, and sets its flag here.
    void ApplyOver(const CFStyle& other);
    // Becomes the other style with this one applied over it.
    void ApplyUnder(const CFStyle& other);

    // Whether a colour or font text may reach the outputs: letters, digits,
    // blank and # ( ) , . % only.
    static bool IsSafeStyleText(const CEString& text);

    bool visible = true;
    bool visible_set = false;
    CEString color = L"black";
    bool color_set = false;
    std::int32_t textsize = 10;
    bool textsize_set = false;
    CEString textcolor = L"black";
    bool textcolor_set = false;
    CEString font = L"normal";
    bool font_set = false;
    std::int32_t linestyle = 0; // 0 solid, 1 dashed
    bool linestyle_set = false;
    double linewidth = 1.5;
    bool linewidth_set = false;
    double pointwidth = 5.0;
    bool pointwidth_set = false;
    std::int32_t arrowstyle = 0; // 0 none, 1 arrow head at the end
    bool arrowstyle_set = false;
    double arrowsize = 2.0;
    bool arrowsize_set = false;
    double opacity = 1.0;
    bool opacity_set = false;
};

using CFStyleMap = std::map<CFStyleCategory, CFStyle>;

// True and the category for the nine exact (case-sensitive) category words.
bool CFStyleCategoryFromString(const CEString& word, CFStyleCategory& category);
// The category of a geometry type code; CFStyleCategory::none for kinds without one.
CFStyleCategory CFStyleCategoryForType(geometry_type type);
// The nine built-in category defaults.
CFStyleMap CreateDefaultStyleMap();

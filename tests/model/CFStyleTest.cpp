/*
 * Checks how a CFStyle is made from option texts and how styles are layered. Each option that
 * converts fills a field and raises its matching _set flag, while a text that does not convert
 * leaves the field at its initial value. ApplyUnder and ApplyOver go by those flags, not by the
 * values: the first fills what is still unset from a lower style, the second lays the set fields
 * of another style on top. The last test covers the category names, the mapping from geometry
 * types and the built-in defaults.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "model/CFStyle.h"

namespace {

CFStyle FromOptions(std::map<std::string, std::string> options) { return CFStyle(options); }

TEST(CFStyle, OptionsConvertClampOrAreIgnored) {
    EXPECT_EQ(FromOptions({{"opacity", "1.7"}}).opacity, 1.0);
    EXPECT_EQ(FromOptions({{"opacity", "-3"}}).opacity, 0.0);
    // The leading number is taken and the rest of the text dropped.
    EXPECT_EQ(FromOptions({{"opacity", "0.25x"}}).opacity, 0.25);
    const CFStyle bad_opacity = FromOptions({{"opacity", "abc"}});
    EXPECT_EQ(bad_opacity.opacity, 1.0);
    // A fresh style also has opacity 1.0, so only the flag tells a rejected text from a given 1.
    EXPECT_FALSE(bad_opacity.opacity_set);
    EXPECT_EQ(FromOptions({{"opacity", "nan"}}).opacity, 0.0); // never outside [0, 1]

    // The map visits linewidth before width, so a loop in which the later key wins would leave a
    // line width of 4. The specific option has to hold against the general one.
    const CFStyle widths = FromOptions({{"width", "4"}, {"linewidth", "1"}});
    EXPECT_EQ(widths.linewidth, 1.0);
    EXPECT_EQ(widths.pointwidth, 4.0);
    EXPECT_TRUE(widths.pointwidth_set);

    // Neither "no" nor an empty text hides an element; "false" does.
    EXPECT_TRUE(FromOptions({{"visible", "no"}}).visible);
    EXPECT_TRUE(FromOptions({{"visible", ""}}).visible);
    const CFStyle hidden = FromOptions({{"visible", "false"}});
    EXPECT_FALSE(hidden.visible);
    EXPECT_TRUE(hidden.visible_set);

    EXPECT_EQ(FromOptions({{"textsize", " 14pt"}}).textsize, 14);
    // Too large for a 32-bit int, so it is ignored, where an opacity out of range is clamped
    // instead.
    EXPECT_FALSE(FromOptions({{"textsize", "99999999999"}}).textsize_set);
    // Style names are stored as numbers, and a name that is not known leaves the flag down.
    EXPECT_EQ(FromOptions({{"linestyle", "dashed"}}).linestyle, 1);
    EXPECT_FALSE(FromOptions({{"linestyle", "dotted"}}).linestyle_set);
    EXPECT_EQ(FromOptions({{"arrowstyle", "end"}}).arrowstyle, 1);
    EXPECT_FALSE(FromOptions({{"arrowstyle", "both"}}).arrowstyle_set);
    EXPECT_EQ(FromOptions({{"arrowsize", "3.5"}}).arrowsize, 3.5);
    // 1e999 is beyond the range of a double, whose largest value is near 1.8e308.
    EXPECT_FALSE(FromOptions({{"arrowsize", "1e999"}}).arrowsize_set);
    EXPECT_FALSE(FromOptions({{"color", ""}}).color_set);
}

// Texts that reach the XML, SVG and the page keep to a safe alphabet; anything
// else is ignored like a value that does not convert.
TEST(CFStyle, UnsafeTextValuesAreIgnored) {
    struct Case {
        const char* key;
        const char* value;
        bool taken;
    };
    // The accepted rows need letters, digits, spaces and the characters # ( ) , . and %. The
    // refused rows each bring in something else: a quote, an angle bracket, a semicolon, an
    // ampersand or bytes outside ASCII.
    const Case cases[] = {
        {"color", "red", true},
        {"color", "#3398DB", true},
        {"color", "rgb(10, 20, 30)", true},
        {"color", "hsl(10,50%,40.5%)", true},
        {"color", "red\"/><script>alert(1)</script>", false},
        {"color", "red'", false},
        {"textcolor", "a<b", false},
        {"textcolor", "blue", true},
        {"font", "bold italic", true},
        {"font", "x;y", false},
        {"font", "x&amp", false},
        {"font", "caf\xc3\xa9", false},
    };
    for (const Case& c : cases) {
        const CFStyle style = FromOptions({{c.key, c.value}});
        const std::string key = c.key;
        // Any key other than color and textcolor is read as font, so a row for another option
        // needs a branch here and in the two lookups like it.
        const bool set = key == "color" ? style.color_set : key == "textcolor" ? style.textcolor_set : style.font_set;
        const CEString& text = key == "color" ? style.color : key == "textcolor" ? style.textcolor : style.font;
        EXPECT_EQ(set, c.taken) << c.key << "=" << c.value;
        if (c.taken) {
            EXPECT_EQ(text, CEString(c.value));
        } else {
            // A refused text must leave no trace, so the field still holds its initial value:
            // normal for the font, black for both colours.
            EXPECT_EQ(text, CEString(key == "font" ? "normal" : "black"));
        }
    }
}

TEST(CFStyle, OverAndUnderFollowTheFlags) {
    CFStyle plain;
    CFStyle point_default = CreateDefaultStyleMap().at(CFStyleCategory::point);
    plain.ApplyUnder(point_default);
    EXPECT_EQ(plain.color, CEString(L"#A463BF"));
    EXPECT_TRUE(plain.color_set);
    // The point default carries no line width flag, so ApplyUnder skips that field and the initial
    // 1.5 stays, with its flag still down.
    EXPECT_EQ(plain.linewidth, 1.5);
    EXPECT_FALSE(plain.linewidth_set);

    CFStyle own = FromOptions({{"color", "red"}});
    own.ApplyUnder(CreateDefaultStyleMap().at(CFStyleCategory::segment));
    EXPECT_EQ(own.color, CEString(L"red"));
    EXPECT_EQ(own.linewidth, 2.0);
    // A field taken from below counts as set afterwards, so applying the same defaults again
    // changes nothing.
    EXPECT_TRUE(own.linewidth_set);

    CFStyle target;
    // The unreadable opacity has no flag in the upper style and so does not reach the target,
    // while the width does.
    target.ApplyOver(FromOptions({{"opacity", "abc"}, {"width", "3"}}));
    EXPECT_FALSE(target.opacity_set);
    EXPECT_EQ(target.pointwidth, 3.0);
}

TEST(CFStyle, CategoriesAndDefaults) {
    CFStyleCategory category = CFStyleCategory::none;
    EXPECT_TRUE(CFStyleCategoryFromString(CEString(L"mechanical"), category));
    EXPECT_EQ(category, CFStyleCategory::mechanical);
    // Names are matched with their case, and a failed lookup leaves the output argument alone, so
    // it still holds the category found before.
    EXPECT_FALSE(CFStyleCategoryFromString(CEString(L"Point"), category));
    EXPECT_EQ(category, CFStyleCategory::mechanical);
    EXPECT_FALSE(CFStyleCategoryFromString(CEString(L"polygon"), category));

    // Several types share a category, as 19, 20, 23 and 26 do with curve, and types without a
    // default style map to none.
    const std::map<geometry_type, CFStyleCategory> kinds = {
        {5, CFStyleCategory::none},   {6, CFStyleCategory::circle},  {7, CFStyleCategory::point},
        {8, CFStyleCategory::line},   {9, CFStyleCategory::none},    {12, CFStyleCategory::segment},
        {13, CFStyleCategory::none},  {15, CFStyleCategory::vector}, {17, CFStyleCategory::none},
        {19, CFStyleCategory::curve}, {20, CFStyleCategory::curve},  {23, CFStyleCategory::curve},
        {26, CFStyleCategory::curve}, {27, CFStyleCategory::none},   {28, CFStyleCategory::conic},
        {29, CFStyleCategory::conic}, {30, CFStyleCategory::none},   {42, CFStyleCategory::none},
    };
    for (const auto& [type, expected] : kinds) EXPECT_EQ(CFStyleCategoryForType(type), expected) << type;

    const CFStyleMap defaults = CreateDefaultStyleMap();
    ASSERT_EQ(defaults.size(), 9u);
    EXPECT_EQ(defaults.at(CFStyleCategory::line).linestyle, 1);
    EXPECT_EQ(defaults.at(CFStyleCategory::line).linewidth, 1.0);
    EXPECT_EQ(defaults.at(CFStyleCategory::vector).arrowstyle, 1);
    EXPECT_TRUE(defaults.at(CFStyleCategory::vector).arrowstyle_set);
    EXPECT_EQ(defaults.at(CFStyleCategory::curve).color, CEString(L"red"));
    EXPECT_EQ(defaults.at(CFStyleCategory::constraint).color, CEString(L"gray"));
    // The mechanical default sets a line width but no line style, so merging it in leaves an
    // element's own line style untouched.
    EXPECT_FALSE(defaults.at(CFStyleCategory::mechanical).linestyle_set);
    EXPECT_EQ(defaults.at(CFStyleCategory::mechanical).linewidth, 2.0);
    // The merge test above relies on this: were the flag up, the point default would replace the
    // initial 1.5.
    EXPECT_FALSE(defaults.at(CFStyleCategory::point).linewidth_set);
}

} // namespace

/*
 * Checks text helpers by comparing their results with exact expected strings, most of them laid
 * out as tables of input and output that a loop walks through. The wide-character escapers are
 * checked against literals first; their UTF-8 counterparts are then checked against the wide
 * result passed through toUTF8, so a wrong toUTF8 or jsonEscape disturbs those checks too. The
 * name tests go from one point name to a pair forming a segment, then to splitting and ordering
 * such pairs. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Utility.h"

namespace {

TEST(Utf8Encoding, EncodesEveryLength) {
    EXPECT_EQ(toUTF8(L""), "");
    EXPECT_EQ(toUTF8(L"A"), "A");
    EXPECT_EQ(toUTF8(L"\u00E9"), "\xC3\xA9");
    EXPECT_EQ(toUTF8(L"\u20AC"), "\xE2\x82\xAC");
    EXPECT_EQ(toUTF8(L"\U0001F600"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(toUTF8(L"\U0010FFFF"), "\xF4\x8F\xBF\xBF");
    // No UTF-8 form: written as U+FFFD so the output stays valid.
    std::wstring bad;
    bad.push_back(static_cast<wchar_t>(0xD800));
    bad.push_back(static_cast<wchar_t>(0x110000));
    EXPECT_EQ(toUTF8(bad), "\xEF\xBF\xBD\xEF\xBF\xBD");
    // Round trip through the decoder.
    const char* text = "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80";
    EXPECT_EQ(toUTF8(CEString(text)), text);
}

TEST(Utf8Encoding, ExpressionSpellsOutGreek) {
    EXPECT_EQ(expressionToUTF8(L"2\u03B1+\u0394x"), "2alpha+Deltax");
    // Final and ordinary small sigma both come out as "sigma", so the spelling cannot be turned
    // back into the original letters.
    EXPECT_EQ(expressionToUTF8(L"\u03C2\u03C3\u03A9\u03C9"), "sigmasigmaOmegaomega");
    EXPECT_EQ(expressionToUTF8(L"\u03D1\u03D2\u03D5\u03D6\u03F0\u03F1\u03F5"), "thetaUpsilonphipikapparhoepsilon");
    // The micro sign and the ohm sign lie outside the Greek block, yet are spelled like the
    // letters they resemble.
    EXPECT_EQ(expressionToUTF8(L"\u00B5\u2126"), "muOmega");
    EXPECT_EQ(expressionToUTF8(L"\u03A2"), "\xCE\xA2"); // no letter there: copied
    EXPECT_EQ(expressionToUTF8(L"\u00E9"), "\xC3\xA9");
}

TEST(TextHelpers, JsonEscape) {
    const struct {
        std::wstring in;
        std::wstring out;
    } cases[] = {
        {L"plain / slash", L"plain / slash"},
        {L"q\"b\\", L"q\\\"b\\\\"},
        {L"\b\t\n\f\r", L"\\b\\t\\n\\f\\r"},
        {std::wstring(L"a") + L'\x07' + L'\x0B' + L'\x1F' + L'\x00' + L"z", L"a????z"},
        {L"\u00E9\x7F", L"\u00E9\x7F"},
    };
    for (const auto& c : cases) EXPECT_EQ(static_cast<std::wstring>(jsonEscape(CEString(c.in))), c.out);
}

// The UTF-8 writers give the UTF-8 of the wide ones byte for byte, and tell a character
// without a UTF-8 form, which the wide text keeps and the UTF-8 writes as U+FFFD.
TEST(TextHelpers, JsonEscapeInUtf8) {
    const struct {
        std::wstring in;
        bool encodable;
    } cases[] = {
        {L"plain q\"b\\ \b\t\n\f\r", true},
        {std::wstring(L"a") + L'\x07' + L'\x1F' + L'\x00' + L"z", true},
        {L"\u00E9\x7F\u20AC\U0001F600\U0010FFFF", true},
        {std::wstring(L"s") + static_cast<wchar_t>(0xDC00) + L"\"" + static_cast<wchar_t>(0x110000), false},
    };
    for (const auto& c : cases) {
        const CEString in(c.in);
        // The text already present shows that the writer appends instead of overwriting; it is
        // also the one byte subtracted from the size below.
        std::string escaped = "x";
        // A false result still comes with complete output: the next check expects the whole text,
        // with U+FFFD in place of what could not be encoded.
        EXPECT_EQ(appendJsonEscapedUTF8(escaped, in), c.encodable);
        EXPECT_EQ(escaped, "x" + toUTF8(jsonEscape(in)));
        EXPECT_EQ(jsonEscapedUTF8Size(in), escaped.size() - 1);
        std::string field;
        EXPECT_EQ(appendQuoteFieldUTF8(field, CEString(L"k\u00E9"), in), c.encodable);
        EXPECT_EQ(field, toUTF8(quoteField(CEString(L"k\u00E9"), in)));
        // Escaping the UTF-8 bytes is escaping the characters.
        std::string bytes;
        // Working on bytes is possible because every byte of a multi-byte UTF-8 sequence is 0x80
        // or above, so none can be mistaken for a quote, a backslash or a control character.
        appendJsonEscapedBytes(bytes, toUTF8(in));
        EXPECT_EQ(bytes, toUTF8(jsonEscape(in)));
    }
}

TEST(TextHelpers, HtmlAndScriptStringEscapes) {
    // The ampersands introduced by the escapes must not be escaped again: "<" gives "&lt;", not
    // "&amp;lt;".
    EXPECT_EQ(htmlEscape(CEString(L"</title><b a=\"x\">'&")),
              CEString(L"&lt;/title&gt;&lt;b a=&quot;x&quot;&gt;&#39;&amp;"));
    const struct {
        std::wstring in, out;
    } cases[] = {
        {L"plain text", L"plain text"},
        {L"a\\b\"c'd", L"a\\\\b\\\"c\\'d"},
        {L"</script>", L"\\u003c/script\\u003e"},
        {L"l1\nl2\r\t", L"l1\\nl2\\r\\t"},
        {std::wstring(L"x") + L'\x01' + L'\u2028' + L'\u2029', L"x\\u0001\\u2028\\u2029"},
        {L"\u00E9\u03B1", L"\u00E9\u03B1"},
    };
    for (const auto& c : cases) EXPECT_EQ(static_cast<std::wstring>(scriptStringEscape(CEString(c.in))), c.out);
}

TEST(TextHelpers, XmlEscapeAndFields) {
    EXPECT_EQ(xmlEscape(CEString(L"a<b & c")), CEString(L"a&lt;b &amp; c"));
    // Newline, tab and carriage return each turn into one space, and the apostrophe becomes &apos;
    // where htmlEscape writes &#39;.
    EXPECT_EQ(xmlEscape(CEString(L"\"'>\n\t\r")), CEString(L"&quot;&apos;&gt;   "));
    EXPECT_EQ(quoteField(CEString(L"line"), CEString(L"5")), CEString(L"  \"line\": \"5\""));
    EXPECT_EQ(quoteField(CEString(L"k"), CEString(L"a\"b")), CEString(L"  \"k\": \"a\\\"b\""));
    EXPECT_EQ(intField(CEString(L"seed"), -3), CEString(L"  \"seed\": -3"));
    // The smallest int is written as a subtraction because 2147483648 by itself does not fit an
    // int.
    EXPECT_EQ(intField(CEString(L"n"), -2147483647 - 1), CEString(L"  \"n\": -2147483648"));

    EXPECT_EQ(implode(std::vector<CEString>{}, CEString(L", ")), CEString());
    EXPECT_EQ(implode(std::vector<CEString>{CEString(L"a"), CEString(L"b")}, CEString(L", ")), CEString(L"a, b"));
    CEStringList list;
    list.Append(new CEString(L"x"));
    list.Append(new CEString(L"y"));
    list.Append(new CEString(L"z"));
    EXPECT_EQ(implode(list, CEString(L"+")), CEString(L"x+y+z"));
}

TEST(TextHelpers, TypeStrings) {
    const struct {
        geometry_type code;
        const wchar_t* name;
    } cases[] = {
        {0, L"Unused Symbol"},
        {6, L"Circle"},
        {7, L"Point"},
        {8, L"Line"},
        {12, L"Segment"},
        {15, L"Vector"},
        {19, L"Function"},
        {20, L"Polar Function"},
        {23, L"Locus"},
        {24, L"Envelope"},
        {25, L"Circle Envelope"},
        {26, L"Parametric Curve"},
        {28, L"Central Conic"},
        {29, L"Parabola"},
        {32, L"Translation Transform"},
        {33, L"Reflection Transform"},
        {34, L"Rotation Transform"},
        {35, L"Dilation Transform"},
        {42, L"Constraint"},
        {85, L"Variable"},
        {13, L"Unknown Type"},
        {86, L"Unknown Type"},
        {-1, L"Unknown Type"},
    };
    // Codes in a gap (13), past the last named one (86) or below zero (-1) must all reach the
    // fallback name.
    for (const auto& c : cases) EXPECT_EQ(GetTypeString(c.code), CEString(c.name)) << c.code;
}

TEST(NameFormats, PointNames) {
    for (const wchar_t* ok : {L"A", L"Z9", L"Ab_3", L"\u03A9", L"Pa_2"})
        EXPECT_TRUE(CFIsValidPointNameFormat(CEString(ok))) << CEString(ok).size();
    // "AB" fails because a second capital cannot continue a point name, and small omega because a
    // name must open with a capital.
    for (const wchar_t* bad : {L"", L"a", L"1A", L"A-B", L"AB", L"A\u00E9", L"\u03C9"})
        EXPECT_FALSE(CFIsValidPointNameFormat(CEString(bad)));
    EXPECT_TRUE(CFIsUppercaseLetter(0x391));
    EXPECT_FALSE(CFIsUppercaseLetter(0x3AA));
    EXPECT_TRUE(CFIsAllowedTrailingChar(L'_'));
    EXPECT_FALSE(CFIsAllowedTrailingChar(L'B'));
}

TEST(NameFormats, SegmentNames) {
    const struct {
        const wchar_t* text;
        bool valid;
        const wchar_t* first;
        const wchar_t* second;
    } cases[] = {
        {L"AB", true, L"A", L"B"},     {L"A1B2", true, L"A1", L"B2"}, {L"A1B", true, L"A1", L"B"},
        {L"PaQb", true, L"Pa", L"Qb"}, {L"ABC", false, L"", L""},     {L"AA", false, L"", L""},
        {L"B2B2", false, L"", L""},    {L"A", false, L"", L""},       {L"", false, L"", L""},
        {L"A-B", false, L"", L""},     {L"aB", false, L"", L""},      {L"A\u03A9x", true, L"A", L"\u03A9x"},
        {L"Ab-", false, L"", L""},     {L"AB_", true, L"A", L"B_"},
    };
    for (const auto& c : cases) {
        CEString first(L"keep"), second(L"keep");
        EXPECT_EQ(CFIsValidSegmentNameFormat(CEString(c.text), first, second), c.valid) << toUTF8(c.text);
        // On rejection both outputs must keep what the caller had in them, which the "keep" values
        // reveal.
        EXPECT_EQ(first, CEString(c.valid ? c.first : L"keep"));
        EXPECT_EQ(second, CEString(c.valid ? c.second : L"keep"));
    }
    // Names of a mebibyte split in one pass: a point name, a segment name, and
    // two long halves that differ only in their last character.
    const std::wstring tail(size_t(1) << 20, L'a');
    CEString first, second;
    EXPECT_FALSE(CFIsValidSegmentNameFormat(CEString(L"P" + tail), first, second));
    ASSERT_TRUE(CFIsValidSegmentNameFormat(CEString(L"P" + tail + L"Q" + tail), first, second));
    EXPECT_EQ(first, CEString(L"P" + tail));
    EXPECT_EQ(second, CEString(L"Q" + tail));
    // Equal halves are rejected at this length just as in "AA".
    EXPECT_FALSE(CFIsValidSegmentNameFormat(CEString(L"P" + tail + L"P" + tail), first, second));
}

TEST(NameFormats, SplitAndNormalise) {
    CEString letters;
    int number = -1;
    // The letters run up to the first digit, the digits form the number, and the "x" after them
    // appears in neither output.
    splitPointName(CEString(L"Pa_12x"), letters, number);
    EXPECT_EQ(letters, CEString(L"Pa_"));
    EXPECT_EQ(number, 12);
    splitPointName(CEString(L"Q"), letters, number);
    EXPECT_EQ(letters, CEString(L"Q"));
    // The previous call left 12 here, so zero shows that the number is written even when the name
    // has no digits.
    EXPECT_EQ(number, 0);
    // A long digit run wraps in unsigned arithmetic instead of overflowing.
    splitPointName(CEString(L"A99999999999"), letters, number);
    EXPECT_EQ(letters, CEString(L"A"));
    // 99999999999 less 23 times 2^32 leaves 1215752191, which fits a positive int.
    EXPECT_EQ(number, static_cast<int>(static_cast<std::uint32_t>(99999999999ULL)));

    const struct {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {L"BA", L"AB"},       {L"AB", L"AB"},       {L"B1A1", L"A1B1"},
        {L"A10A2", L"A2A10"}, {L"A2A10", L"A2A10"}, {L"CAb", L"AbC"},
        {L"ABC", L"ABC"},     {L"xy", L"xy"},       {L"A99999999999B", L"A99999999999B"},
    };
    // Halves are ordered by letters, then by numeric value: "A10A2" becomes "A2A10", although
    // plain text order would put "A10" first. Text that is no valid segment name, such as "ABC" or
    // "xy", comes back unchanged, and a long digit run keeps its digits rather than the wrapped
    // number.
    for (const auto& c : cases) EXPECT_EQ(CFnormalizeSegmentName(CEString(c.in)), CEString(c.out)) << toUTF8(c.in);
}

TEST(NameFormats, CircleNames) {
    for (const wchar_t* ok : {L"C5", L"C0", L"C-5", L"C2147483647", L"C-2147483648"})
        EXPECT_TRUE(CFIsValidCircleNameFormat(CEString(ok))) << toUTF8(ok);
    // The number must be an int in its plain decimal spelling, so a plus sign, a leading zero and
    // "-0" fail. 2147483648 is one too large, and the twenty-digit value would overflow even 64
    // bits, so a wrapped result must not pass as valid.
    for (const wchar_t* bad :
         {L"C", L"C05", L"C+5", L"C5a", L"Ca", L"C2147483648", L"C-0", L"C 1", L"D5", L"", L"C99999999999999999999"})
        EXPECT_FALSE(CFIsValidCircleNameFormat(CEString(bad))) << toUTF8(bad);
}

} // namespace

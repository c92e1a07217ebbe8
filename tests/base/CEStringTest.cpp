/*
 * Pins down how CEString turns bytes and 16-bit units into wide text and back, how it behaves at
 * the edges of its operations, and how CEStringList owns what it is given. Bad input is expected
 * to yield a replacement character, an empty string, a clamped position or an unchanged output.
 * The list keeps a cursor of its own that head sets and next moves, while CEStringListIterator
 * walks a list from outside. Several cases expect characters above U+FFFF to fill one element, so
 * they rely on a 32-bit wchar_t.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "base/CEString.h"
#include "base/CEStringRegex.h"

namespace {

// The bytes reach the constructor through c_str, so a case cannot contain a zero byte: the text
// would end there.
struct DecodeCase {
    const char* name;
    std::string bytes;
    std::wstring expected;
};

// A malformed sequence gives one U+FFFD for all the bytes that belong to it, so the four bytes F4
// 90 80 80, which would mean 0x110000, give one mark. A byte that cannot continue a sequence is
// not swallowed: C3 28 gives the mark and then "(". Stray continuation bytes have no lead to
// belong to and count singly.
TEST(CEStringDecode, ValidAndInvalidSequences) {
    const std::vector<DecodeCase> cases = {
        {"ascii", "abc", L"abc"},
        {"two-byte", "caf\xC3\xA9", L"caf\u00E9"},
        {"three-byte", "\xE2\x82\xAC", L"\u20AC"},
        {"four-byte", "\xF0\x9F\x98\x80", L"\U0001F600"},
        {"largest code point", "\xF4\x8F\xBF\xBF", L"\U0010FFFF"},
        {"bad continuation keeps the offending byte", "\xC3\x28", L"\uFFFD("},
        {"cut short at the end", "\xE2\x82", L"\uFFFD"},
        {"cut short mid-text", "\xE2\x82x\xF0\x9F\x98y", L"\uFFFDx\uFFFDy"},
        {"overlong zero", "\xC0\x80", L"\uFFFD"},
        {"overlong three-byte", "\xE0\x80\xAF", L"\uFFFD"},
        {"overlong four-byte", "\xF0\x8F\xBF\xBF", L"\uFFFD"},
        {"surrogate", "\xED\xA0\x80", L"\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", L"\uFFFD"},
        {"F5 lead", "\xF5\x80\x80\x80", L"\uFFFD"},
        {"lone continuation", "\x80", L"\uFFFD"},
        {"F8 byte", "\xF8", L"\uFFFD"},
        {"FF byte then ascii", "\xFFz", L"\uFFFDz"},
        {"two stray continuations", "\x80\xBF", L"\uFFFD\uFFFD"},
    };
    for (const auto& c : cases) {
        CEString s(c.bytes.c_str());
        EXPECT_EQ(static_cast<const std::wstring&>(s), c.expected) << c.name;
    }
}

TEST(CEStringDecode, NullAndEmptyInputsGiveEmptyString) {
    // The cast picks the overload; a bare nullptr would fit more than one pointer constructor.
    EXPECT_TRUE(CEString(static_cast<const char*>(nullptr)).empty());
    EXPECT_TRUE(CEString("").empty());
    EXPECT_TRUE(CEString(static_cast<const unsigned short*>(nullptr)).empty());
    EXPECT_EQ(CEString::UShortStrlen(nullptr), 0);
}

// A surrogate pair stays two elements and is not joined into one character, so the length equals
// the number of units before the terminating zero.
TEST(CEStringDecode, SixteenBitUnitsAreKeptOneToOne) {
    const unsigned short units[] = {0x41, 0xD83D, 0xDE00, 0x42, 0};
    CEString s(units);
    EXPECT_EQ(CEString::UShortStrlen(units), 4);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[1], static_cast<wchar_t>(0xD83D));
    EXPECT_EQ(s[2], static_cast<wchar_t>(0xDE00));
}

// Reading clamps to the nearest end, -1 to the first character and 7 to the last, and an empty
// string reads as 0. Writing does not clamp: position 3, just past the end of "abc", is ignored
// and does not append.
TEST(CEStringAccess, IndexClampsAndSetCharIgnoresOutOfRange) {
    EXPECT_EQ(CEString()[0], 0);
    CEString abc(L"abc");
    EXPECT_EQ(abc[-1], L'a');
    EXPECT_EQ(abc[7], L'c');
    EXPECT_EQ(abc[1], L'b');
    abc.SetChar(3, L'x');
    abc.SetChar(-1, L'x');
    EXPECT_EQ(abc, CEString(L"abc"));
    abc.SetChar(1, L'X');
    EXPECT_EQ(abc, CEString(L"aXc"));
}

TEST(CEStringSlicing, LeftMidReduceLength) {
    const CEString s(L"abcd");
    EXPECT_EQ(s.Left(0), CEString());
    EXPECT_EQ(s.Left(-1), CEString());
    EXPECT_EQ(s.Left(2), CEString(L"ab"));
    EXPECT_EQ(s.Left(10), s);
    // A negative start counts as 0, and a start past the end gives an empty string where
    // std::wstring::substr would throw.
    EXPECT_EQ(s.Mid(-3), s);
    EXPECT_EQ(s.Mid(1), CEString(L"bcd"));
    EXPECT_EQ(s.Mid(4), CEString());
    EXPECT_EQ(s.Mid(5), CEString());

    CEString r(L"abcd");
    r.ReduceLength(2);
    EXPECT_EQ(r, CEString(L"ab"));
    // Taking off more characters than there are empties the string; the length must not wrap below
    // zero.
    r.ReduceLength(9);
    EXPECT_TRUE(r.empty());
}

TEST(CEStringSearch, FindBreakPop) {
    CEString s(L"a=b=c");
    EXPECT_EQ(s.FindFirstCharPos(L'='), 1);
    EXPECT_EQ(s.FindLastCharPos(L'='), 3);
    EXPECT_EQ(CEString(L"abc").FindFirstCharPos(L'x'), -1);
    EXPECT_EQ(CEString(L"abc").FindLastCharPos(L'x'), -1);

    CEString before(L"keep1"), after(L"keep2");
    // Splits at the first match, so later separators stay in the second part.
    ASSERT_TRUE(s.BreakOnChar(L'=', before, after));
    EXPECT_EQ(before, CEString(L"a"));
    EXPECT_EQ(after, CEString(L"b=c"));

    CEString abc(L"abc");
    before = L"keep1";
    after = L"keep2";
    // Without a match both outputs must keep their old contents, hence the marker texts set just
    // before.
    EXPECT_FALSE(abc.BreakOnChar(L'=', before, after));
    EXPECT_EQ(before, CEString(L"keep1"));
    EXPECT_EQ(after, CEString(L"keep2"));

    // The outputs may alias the string itself.
    CEString self(L"k=v");
    CEString value;
    // The first output is the source itself, so the part after the separator has to be taken
    // before the source is overwritten.
    ASSERT_TRUE(self.BreakOnChar(L'=', self, value));
    EXPECT_EQ(self, CEString(L"k"));
    EXPECT_EQ(value, CEString(L"v"));

    EXPECT_EQ(abc.Pop(), L'c');
    EXPECT_EQ(abc, CEString(L"ab"));
    // Popping an empty string returns 0 and leaves it empty.
    CEString empty;
    EXPECT_EQ(empty.Pop(), 0);
    EXPECT_TRUE(empty.empty());
}

TEST(CEStringTransform, CaseDigitsInvertWeb) {
    // The literal is split because a hex escape takes every hex digit that follows; joined up, the
    // 1 would become part of \xA9.
    CEString s(
        "a\xC3\xA9"
        "1z");
    // Case changes touch ASCII letters only; é and α stay as they are.
    s.ToUpper();
    EXPECT_EQ(s, CEString(L"A\u00E91Z"));
    s.ToLower();
    EXPECT_EQ(s, CEString(L"a\u00E91z"));
    CEString greek(L"\u03B1");
    greek.ToUpper();
    EXPECT_EQ(greek, CEString(L"\u03B1"));

    // An empty string does not count as all digits, and neither does a digit from another script
    // such as U+0661.
    EXPECT_FALSE(CEString().allDigits());
    EXPECT_TRUE(CEString(L"0123").allDigits());
    EXPECT_FALSE(CEString(L"12a").allDigits());
    EXPECT_FALSE(CEString(L"\u0661").allDigits());

    CEString inv(L"abc");
    inv.Invert();
    EXPECT_EQ(inv, CEString(L"cba"));

    CEString its(L"it's");
    EXPECT_EQ(CEString::CleanForWeb(its), CEString(L"it\\'s"));
    CEString plain(L"plain");
    EXPECT_EQ(CEString::CleanForWeb(plain), plain);
    EXPECT_EQ(CEString::ReplaceCharacterForWeb(L'\''), CEString(L"\\'"));
    EXPECT_EQ(CEString::ReplaceCharacterForWeb(L'x'), CEString(L"x"));
}

TEST(CEStringConvert, FromIntAndNarrowCopies) {
    EXPECT_EQ(CEString::FromInt(0), CEString(L"0"));
    EXPECT_EQ(CEString::FromInt(-42), CEString(L"-42"));
    // Written as a subtraction because 2147483648 does not fit an int, so negating it would not
    // give an int constant.
    EXPECT_EQ(CEString::FromInt(-2147483647 - 1), CEString(L"-2147483648"));

    CEString s(L"h\u00E9\U0001F600x");
    char buf[3];
    // The size includes the terminator: 3 leaves room for two characters, and the result counts
    // those without the zero.
    EXPECT_EQ(s.AsCharString(buf, 3), 2);
    EXPECT_EQ(buf[0], 'h');
    EXPECT_EQ(static_cast<unsigned char>(buf[1]), 0xE9);
    EXPECT_EQ(buf[2], 0);
    EXPECT_EQ(s.AsCharString(nullptr, 3), 0);
    buf[0] = 'q';
    // With size 0 there is no room even for the terminator, so the buffer must stay untouched.
    EXPECT_EQ(s.AsCharString(buf, 0), 0);
    EXPECT_EQ(buf[0], 'q');

    unsigned short units[8];
    EXPECT_EQ(s.AsUShort(units, 8), 4);
    // Each character is cut to its low 16 bits, so U+1F600 becomes 0xF600 and not a surrogate
    // pair.
    EXPECT_EQ(units[2], 0xF600);
    EXPECT_EQ(units[4], 0);
}

TEST(CEStringFormat, QuickFormatReplacesContentAndStaysBounded) {
    CEString s(L"old");
    s.quickFormat(L"%d-%ls", 42, L"x");
    EXPECT_EQ(s, CEString(L"42-x"));
    s.quickFormat(L"%1.*g", 3, 3.14159);
    EXPECT_EQ(s, CEString(L"3.14"));

    // Output is limited to 254 characters; the rest of the 400 is dropped without an error.
    const std::wstring longText(400, L'y');
    s.quickFormat(L"%ls", longText.c_str());
    EXPECT_EQ(s, CEString(std::wstring(254, L'y')));
}

TEST(CEStringOperators, ConcatenationAndComparisonWithWideText) {
    EXPECT_EQ(CEString(L"ab") + CEString(L"cd"), CEString(L"abcd"));
    EXPECT_TRUE(L"abc" == CEString(L"abc"));
    EXPECT_FALSE(L"ab" == CEString(L"abc"));
    // A null pointer compares equal to an empty string and to no other.
    EXPECT_TRUE(static_cast<const wchar_t*>(nullptr) == CEString());
    EXPECT_FALSE(static_cast<const wchar_t*>(nullptr) == CEString(L"a"));
}

TEST(CEStringReplace, RegexRewrite) {
    CEString s(L"2x+3x");
    // Rewrites every match and returns whether there was one; $1 stands for the captured digit.
    EXPECT_TRUE(s.replace(CEStringRegex(L"(\\d)x"), CEString(L"$1*x")));
    EXPECT_EQ(s, CEString(L"2*x+3*x"));

    CEString t(L"abc");
    EXPECT_FALSE(t.replace(std::wregex(L"z+"), CEString(L"Q")));
    EXPECT_EQ(t, CEString(L"abc"));

    // The standard positional replace stays available beside the pattern rewrite.
    t.replace(1, 1, L"XY");
    EXPECT_EQ(t, CEString(L"aXYc"));
    // The hash must agree with that of the plain wide string holding the same text.
    EXPECT_EQ(std::hash<CEString>()(t), std::hash<std::wstring>()(L"aXYc"));
}

// Walks with the list's own cursor, so it needs a non-const list and leaves the cursor at the end.
std::vector<std::wstring> Contents(CEStringList& list) {
    std::vector<std::wstring> out;
    for (CEString* s = list.head(); s; s = list.next()) out.push_back(*s);
    return out;
}

TEST(CEStringList, OwnsAndCopiesItsStrings) {
    CEStringList list;
    EXPECT_EQ(list.next(), nullptr); // before any head
    CEString out(L"untouched");
    EXPECT_FALSE(list.pop(out));
    EXPECT_EQ(out, CEString(L"untouched"));
    EXPECT_EQ(list.head(), nullptr);
    EXPECT_EQ(list.tail(), nullptr);

    // Append takes over the pointer; the test never deletes these strings.
    list.Append(new CEString(L"a"));
    list.Append(new CEString(L"B"));
    list.Append(new CEString(L"c"));
    EXPECT_TRUE(list.contains(CEString(L"B")));
    EXPECT_FALSE(list.contains(CEString(L"b")));
    list.remove(CEString(L"zz"));
    EXPECT_EQ(list.Count(), 3);

    CEStringList copy(list);
    copy.remove(CEString(L"a"));
    EXPECT_EQ(Contents(list), (std::vector<std::wstring>{L"a", L"B", L"c"}));
    EXPECT_EQ(Contents(copy), (std::vector<std::wstring>{L"B", L"c"}));
    // Equal text at different addresses: the copy holds its own strings, so removing from one list
    // leaves the other whole.
    EXPECT_NE(list.find(CEString(L"c")), copy.find(CEString(L"c")));

    ASSERT_TRUE(list.pop(out));
    EXPECT_EQ(out, CEString(L"c"));
    EXPECT_EQ(*list.tail(), CEString(L"B"));

    copy += list;
    EXPECT_EQ(Contents(copy), (std::vector<std::wstring>{L"B", L"c", L"a", L"B"}));
    // Appending a list to itself must stop at the original four strings; following the growing end
    // would never finish.
    copy += copy;
    EXPECT_EQ(copy.Count(), 8);

    CEStringList assigned;
    assigned.Append(new CEString(L"gone"));
    // Sets the cursor on a string that the assignment below discards.
    assigned.head();
    assigned = list;
    EXPECT_EQ(Contents(assigned), (std::vector<std::wstring>{L"a", L"B"}));
    CEStringList const& same = assigned; // a reference, so the deliberate self-assignment draws no warning
    // Clearing the target before copying would lose the strings here, since source and target are
    // one list.
    assigned = same;
    EXPECT_EQ(Contents(assigned), (std::vector<std::wstring>{L"a", L"B"}));

    assigned.clear();
    EXPECT_EQ(assigned.Count(), 0);
}

TEST(CEStringList, IteratorVisitsEachStringOnce) {
    CEStringList list;
    CEStringListIterator none(list);
    EXPECT_EQ(none.Head(), nullptr);

    list.Append(new CEString(L"x"));
    CEStringListIterator one(list);
    EXPECT_EQ(*one.Head(), CEString(L"x"));
    EXPECT_EQ(one.Next(), nullptr);
    // Once the iterator has run off the end, Head gives null too and does not start over; another
    // pass needs a new iterator, as below.
    EXPECT_EQ(one.Head(), nullptr);

    list.Append(new CEString(L"y"));
    list.Append(new CEString(L"z"));
    CEStringListIterator it(list);
    std::wstring seen;
    for (CEString* s = it.Head(); s; s = it.Next()) seen += *s;
    EXPECT_EQ(seen, L"xyz");
}

} // namespace

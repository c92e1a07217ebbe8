// The display system's defaults and the aligners.
#include "MathUITestSupport.h"

using namespace mui_test;

namespace {

// Checks the fallback behaviour of MathDisplaySystem through a small logging subclass, and the
// aligners through hand-built boxes. An aligner takes two boxes and a result: it moves the boxes
// by changing x or y, then writes the combined extent to the result. y grows downwards, and a
// centerline is counted from the top of its own box. Several results start with 9 in all fields,
// so a 9 that survives shows a field the aligner leaves alone.
MUILocation Make(int x, int y, int width, int height, int centerline) {
    MUILocation l;
    l.x = x;
    l.y = y;
    l.width = width;
    l.height = height;
    l.centerline = centerline;
    l.displayedX = 77;
    l.displayedY = 88;
    return l;
}

// Leaves out displayedX and displayedY, so the comparisons below don't cover them.
Placement Of(MUILocation const& l) { return {l.x, l.y, l.width, l.height, l.centerline}; }

// Supplies only what the interface leaves to a concrete system, plus a
// parenthesis of fixed size; logs the calls it receives.
class MinimalSystem : public MathDisplaySystem {
public:
    // Width is 10 per character plus the level, so a measured width also reveals which level was
    // passed. The text must not be null, since wcslen reads it. This override would hide the
    // counted overload of the base class, which the using-declaration brings back.
    void ComputeTextSize(wchar_t const* text, int level, int& width, int& height) override {
        measured.push_back(Utf8(text));
        width = 10 * static_cast<int>(std::wcslen(text)) + level;
        height = 12;
    }
    using MathDisplaySystem::ComputeTextSize;
    void ParenthesisSize(int, int w, int h, int& width, int& height) override {
        width = w / 10 + 3;
        height = h + 2;
    }
    void DrawLeftParenthesis(int level, int x, int y, int w, int h) override {
        calls.push_back("left " + std::to_string(level) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                        std::to_string(w) + " " + std::to_string(h));
    }
    // The empty bodies only make the class concrete; no test here calls them.
    void IntegrationSize(int, int&, int&) override {}
    void DrawRightCurlyBracket(int, int, int, int, int) override {}
    // The leading word tells the calls apart in the shared log, which keeps them in order.
    void DisplayCursor(int x, int t, int b) override { calls.push_back("cursor " + Join({x, t, b})); }
    void DisplaySelection(int l, int t, int r, int b) override { calls.push_back("select " + Join({l, t, r, b})); }
    void UndisplayCursor(int x, int t, int b) override { calls.push_back("uncursor " + Join({x, t, b})); }
    void UndisplaySelection(int l, int t, int r, int b) override { calls.push_back("unselect " + Join({l, t, r, b})); }

    static std::string Join(std::vector<int> const& v) {
        std::string s;
        for (int n : v) {
            s += (s.empty() ? "" : " ") + std::to_string(n);
        }
        return s;
    }

    std::vector<std::string> measured;
    std::vector<std::string> calls;
};

} // namespace

TEST(MathUIDisplaySystem, DefaultMetrics) {
    MinimalSystem system;
    EXPECT_EQ(system.DivideGap(0), 3);
    EXPECT_EQ(system.DivideOverlap(1), 3);
    EXPECT_EQ(system.DivideXGap(0), 2);
    EXPECT_EQ(system.SuperscriptOverlap(2), 5);
    EXPECT_EQ(system.ArrayVerticalGap(0), 10);
    EXPECT_EQ(system.ArrayHorizontalGap(0), 10);
    EXPECT_EQ(system.SummationGap(0), 15);
    EXPECT_EQ(system.IntegrationGap(0), 15);

    // The -1 values show that these defaults leave their output arguments untouched, so a caller
    // has to initialise them.
    int w = -1, h = -1, cx = -1, cy = -1;
    system.SummationSize(0, w, h);
    system.SqrtSize(0, 5, 5, cx, cy, w, h);
    system.AbsSize(0, 5, 5, w, h);
    EXPECT_EQ(w, -1);
    EXPECT_EQ(h, -1);
    EXPECT_EQ(cx, -1);
    EXPECT_EQ(cy, -1);
}

TEST(MathUIDisplaySystem, DefaultsExpressedThroughOtherOperations) {
    MinimalSystem system;
    int w = 0, h = 0;
    // An empty slot is as large as the letter "a": 10 * 1 + 2 = 12 at level 2.
    system.EmptySize(2, w, h);
    EXPECT_EQ(system.measured.back(), "a");
    EXPECT_EQ(w, 12);

    // Counted form: a prefix, clamped to the text; null and non-positive
    // counts measure an empty text.
    struct Case {
        wchar_t const* text;
        int count;
        char const* measured;
    };
    for (Case c : {Case{L"abcd", 2, "ab"}, Case{L"abcd", 9, "abcd"}, Case{L"abcd", 0, ""}, Case{L"abcd", -1, ""},
                   Case{nullptr, 3, ""}}) {
        // The count comes before the level. A null text has to arrive at the three-argument form
        // as an empty string.
        system.ComputeTextSize(c.text, c.count, 0, w, h);
        EXPECT_EQ(system.measured.back(), c.measured) << c.count;
    }

    // Curly brackets default to parentheses, on the left side.
    int pw = 0, ph = 0, cw = 0, ch = 0;
    // Both calls should give width 40 / 10 + 3 = 7 and height 20 + 2 = 22.
    system.ParenthesisSize(0, 40, 20, pw, ph);
    system.CurlyBracketSize(0, 40, 20, cw, ch);
    EXPECT_EQ(cw, pw);
    EXPECT_EQ(ch, ph);
    system.DrawLeftCurlyBracket(1, 2, 3, 4, 5);
    ASSERT_EQ(system.calls.size(), 1u);
    EXPECT_EQ(system.calls[0], "left 1 2 3 4 5");

    system.calls.clear();
    // A move removes the old mark before showing the new one. In the other order, removal could
    // wipe part of the new mark where the two overlap.
    system.MoveCursor(1, 2, 3, 4, 5, 6);
    system.MoveSelection(1, 2, 3, 4, 5, 6, 7, 8);
    EXPECT_EQ(system.calls,
              (std::vector<std::string>{"uncursor 1 2 3", "cursor 4 5 6", "unselect 1 2 3 4", "select 5 6 7 8"}));
}

TEST(MathUIAligner, HorizontalCenterline) {
    MUILocation a = Make(0, 0, 4, 10, 5);
    MUILocation b = Make(0, 0, 4, 30, 20);
    MUILocation r = Make(9, 9, 9, 9, 9);
    // a moves down by 20 - 5 = 15 so that both axes lie at 20. The height is the lower of the two
    // bottoms, max(15 + 10, 30) = 30. x and width of the result stay 9.
    HorizontalCenterlineAligner().Align(a, b, r);
    EXPECT_EQ(a.y, 15);
    EXPECT_EQ(b.y, 0);
    EXPECT_EQ(Of(r), (Placement{9, 0, 9, 30, 20}));

    // Mirror: the first box has the higher axis; the deeper box sets the height.
    MUILocation c = Make(0, 0, 4, 12, 8);
    MUILocation d = Make(0, 0, 4, 20, 2);
    // d moves down by 8 - 2 = 6 and ends at 26, below c's bottom at 12.
    HorizontalCenterlineAligner().Align(c, d, r);
    EXPECT_EQ(c.y, 0);
    EXPECT_EQ(d.y, 6);
    EXPECT_EQ(Of(r), (Placement{9, 0, 9, 26, 8}));

    // With equal centerlines both boxes go to 0; their earlier y values of 3 and 4 don't count.
    MUILocation e = Make(0, 3, 4, 10, 5);
    MUILocation f = Make(0, 4, 4, 8, 5);
    HorizontalCenterlineAligner().Align(e, f, r);
    EXPECT_EQ(e.y, 0);
    EXPECT_EQ(f.y, 0);
    EXPECT_EQ(r.height, 10);
}

TEST(MathUIAligner, ForwardHorizontalCenterlineKeepsTheFirstBox) {
    MUILocation a = Make(0, 2, 4, 10, 5);
    MUILocation b = Make(0, 0, 4, 30, 20);
    MUILocation r;
    // Only the second box moves. The first has its axis at 2 + 5 = 7, so b starts at 7 - 20 = -15,
    // and negative positions are allowed.
    ForwardHorizontalCenterlineAligner().Align(a, b, r);
    EXPECT_EQ(a.y, 2);
    EXPECT_EQ(b.y, -15);
    EXPECT_EQ(r.y, 2);
    EXPECT_EQ(r.centerline, 5);
    EXPECT_EQ(r.height, 15); // the first box's bottom at 12, the second's at 15

    // The result may be the first box itself.
    MUILocation acc = Make(0, 0, 4, 10, 5);
    MUILocation low = Make(0, 0, 4, 20, 1);
    // low starts at 5 - 1 = 4 and ends at 24, which becomes the height. Since acc is both input
    // and output, the aligner must not overwrite fields it still needs to read.
    ForwardHorizontalCenterlineAligner().Align(acc, low, acc);
    EXPECT_EQ(low.y, 4);
    EXPECT_EQ(Of(acc), (Placement{0, 0, 4, 24, 5}));
}

TEST(MathUIAligner, HorizontalCentered) {
    MUILocation shortBox = Make(0, 7, 4, 10, 3);
    MUILocation tall = Make(0, 5, 4, 25, 12);
    MUILocation r;
    // The shorter box is centred in the taller one, with integer division turning 7.5 into 7. The
    // result's centerline follows the first box: 7 + 3 = 10.
    HorizontalCenteredAligner().Align(shortBox, tall, r);
    EXPECT_EQ(shortBox.y, 7); // (25 - 10) / 2
    EXPECT_EQ(tall.y, 5);     // kept
    EXPECT_EQ(Of(r), (Placement{0, 0, 0, 25, 10}));

    MUILocation big = Make(0, 4, 4, 21, 9);
    MUILocation small = Make(0, 0, 4, 10, 3);
    // Now the second box is the shorter: (21 - 10) / 2 = 5. The centerline is still that of the
    // first box, 9.
    HorizontalCenteredAligner().Align(big, small, r);
    EXPECT_EQ(big.y, 4);
    EXPECT_EQ(small.y, 5);
    EXPECT_EQ(Of(r), (Placement{0, 0, 0, 21, 9}));
}

TEST(MathUIAligner, VerticalCentered) {
    MUILocation wide = Make(5, 0, 7, 1, 0);
    MUILocation narrow = Make(0, 0, 4, 1, 0);
    MUILocation r = Make(9, 9, 9, 9, 9);
    // The narrower box is centred at (7 - 4) / 2 = 1, while the wider one keeps its x. Only x and
    // width of the result are written.
    VerticalCenteredAligner().Align(wide, narrow, r);
    EXPECT_EQ(narrow.x, 1);
    EXPECT_EQ(wide.x, 5);
    EXPECT_EQ(Of(r), (Placement{0, 9, 7, 9, 9}));

    MUILocation same1 = Make(5, 0, 6, 1, 0);
    MUILocation same2 = Make(3, 0, 6, 1, 0);
    // On equal widths the first box is the one centred, at (6 - 6) / 2 = 0, and the second keeps
    // its x.
    VerticalCenteredAligner().Align(same1, same2, r);
    EXPECT_EQ(same1.x, 0);
    EXPECT_EQ(same2.x, 3);
    EXPECT_EQ(r.width, 6);
}

TEST(MathUIAligner, Scripts) {
    MUILocation base = Make(0, 0, 4, 10, 5);
    MUILocation script = Make(0, 9, 4, 3, 1);
    MUILocation r;
    // The script goes to the top and overlaps the base by 5, so the base starts at 3 - 5 = -2. Its
    // axis is then at -2 + 5 = 3 and its bottom at 8.
    SuperscriptAligner(5).Align(base, script, r);
    EXPECT_EQ(script.y, 0);
    EXPECT_EQ(base.y, -2);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.centerline, 3);
    EXPECT_EQ(r.height, 8); // shorter than the base

    MUILocation base2 = Make(0, 4, 4, 10, 5);
    MUILocation index = Make(0, 0, 4, 7, 3);
    // The base goes to 0 and the index starts 5 above its bottom, at 10 - 5 = 5. The height is 5 +
    // 7 = 12, and the centerline stays that of the base.
    SubscriptAligner(5).Align(base2, index, r);
    EXPECT_EQ(base2.y, 0);
    EXPECT_EQ(index.y, 5);
    EXPECT_EQ(r.centerline, 5);
    EXPECT_EQ(r.height, 12);
}

TEST(MathUIAligner, RowAndColumn) {
    MUILocation a = Make(2, 0, 10, 20, 0);
    MUILocation b = Make(0, 0, 5, 10, 0);
    MUILocation r = Make(9, 9, 9, 9, 9);
    // b follows a's right edge and the gap: 2 + 10 + 3 = 15. The width adds up the boxes and the
    // gap, 10 + 3 + 5 = 18, without a's x.
    RowAligner(3).Align(a, b, r);
    EXPECT_EQ(b.x, 15);
    EXPECT_EQ(Of(r), (Placement{0, 9, 18, 9, 9}));

    MUILocation numerator = Make(0, 0, 10, 20, 0);
    MUILocation denominator = Make(0, 0, 5, 10, 0);
    // The second box starts at 20 + 3 = 23 and the height is 20 + 3 + 10 = 33. The centerline runs
    // through the middle of the gap, 20 + 3 / 2 = 21 in integers. The width of 18 is left over
    // from the row above.
    ColumnAligner(3).Align(numerator, denominator, r);
    EXPECT_EQ(denominator.y, 23);
    EXPECT_EQ(Of(r), (Placement{0, 0, 18, 33, 21}));
}

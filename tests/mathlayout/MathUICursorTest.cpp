// The cursor and editing model: walks through rows and structured objects,
// hit-testing, selections, insertion and deletion, and edits that fall
// outside their object.
#include "MathUITestSupport.h"

#include <set>
#include <utility>

namespace {

using namespace mui_test;

using Position = std::pair<MUIObject*, int>;

// Compares the object by identity, so two texts with equal content count as different places.
Position At(MUICursorLocation const& location) { return {location.object.get(), location.index}; }

// Lays the tree out at the origin on the recording display system.
void LayOut(SCMUIObject const& root, RecordingDisplaySystem& system) {
    // The system is installed only until this function returns. Tests that need it afterwards
    // install it again themselves.
    ScopedDisplaySystem scoped(&system);
    root->ComputeLocation(0);
    root->ComputeDisplayedLocation(0, 0, 0);
}

// Takes the location by value, so the caller's cursor stays put. The start is recorded first, and
// the walk ends at the first status other than CursorMoved. The cap of 50 steps makes a walk that
// runs in circles fail the comparison instead of hanging.
std::vector<Position> Walk(SCMUIObject const& root, MUICursorLocation location, CursorDirection direction) {
    std::vector<Position> seen{At(location)};
    for (int step = 0; step < 50 && root->MoveCursorLocation(location, direction, true) == CursorMoved; ++step) {
        seen.push_back(At(location));
    }
    return seen;
}

TEST(MUICursorMove, RowOfTextAndRootIsWalkedBothWaysVisitingEachPositionOnce) {
    SCMUIObject ab = T("ab");
    SCMUIObject x = T("x");
    SCMUIObject root = SCMUIObject(new MUISqrt(x));
    SCMUIObject row = ab + root;
    ASSERT_EQ(row->Type(), 8);
    // One more than the last cursor index: "ab" takes two steps and the root one, so the positions
    // run from 0 to 3.
    ASSERT_EQ(row.Length(), 4);
    MUIObject* r = row.get();
    // Text in a row is walked in the row's own indices, so "ab" never appears as an object. The
    // root is entered: between row positions 2 and 3 the cursor visits both ends of "x".
    const std::vector<Position> right{{r, 0}, {r, 1}, {r, 2}, {x.get(), 0}, {x.get(), 1}, {r, 3}};
    EXPECT_EQ(Walk(row, MUICursorLocation(row, 0), CursorRight), right);
    const std::vector<Position> left(right.rbegin(), right.rend());
    EXPECT_EQ(Walk(row, MUICursorLocation(row, 3), CursorLeft), left);

    MUICursorLocation end(row, 3);
    EXPECT_EQ(row->MoveCursorLocation(end, CursorRight, true), CursorAtEdge);
    EXPECT_EQ(At(end), Position(r, 3)) << "an edge leaves the location on the row";
    MUICursorLocation elsewhere(T("q"), 0);
    EXPECT_EQ(row->MoveCursorLocation(elsewhere, CursorRight, true), CursorNotHere);
    MUICursorLocation outside(row, 9);
    // The object is right but the index isn't, and that is reported like a foreign object, with
    // the location left alone.
    EXPECT_EQ(row->MoveCursorLocation(outside, CursorLeft, true), CursorNotHere) << "no index outside the object";
    EXPECT_EQ(outside.index, 9);
    MUICursorLocation flat(row, 1);
    EXPECT_EQ(row->MoveCursorLocation(flat, CursorRight, false), CursorMoved);
    EXPECT_EQ(At(flat), Position(r, 2)) << "without the flag the row moves in its own index space";
}

TEST(MUICursorMove, FractionMovesBetweenNumeratorAndDenominator) {
    RecordingDisplaySystem system;
    SCMUIObject top = T("ab");
    SCMUIObject bottom = T("cd");
    SCMUIObject fraction(new MUIDivide(top, bottom));
    LayOut(fraction, system);
    ScopedDisplaySystem scoped(&system);

    MUICursorLocation location(top, 1);
    EXPECT_EQ(fraction->MoveCursorLocation(location, CursorDown, true), CursorMoved);
    // Moving down from the middle of "ab" arrives in the middle of "cd", not at its start.
    EXPECT_EQ(At(location), Position(bottom.get(), 1));
    EXPECT_EQ(fraction->MoveCursorLocation(location, CursorDown, true), CursorAtEdge);
    EXPECT_EQ(fraction->MoveCursorLocation(location, CursorUp, true), CursorMoved);
    EXPECT_EQ(At(location), Position(top.get(), 1));
    EXPECT_EQ(fraction->MoveCursorLocation(location, CursorUp, true), CursorAtEdge);

    MUICursorLocation before(fraction, 0);
    EXPECT_EQ(fraction->MoveCursorLocation(before, CursorRight, true), CursorMoved);
    EXPECT_EQ(At(before), Position(bottom.get(), 0)) << "equal widths enter the denominator";
    MUICursorLocation start(top, 0);
    EXPECT_EQ(fraction->MoveCursorLocation(start, CursorLeft, true), CursorMoved);
    // Leaving the numerator at its left end lands just before the fraction, in the fraction's own
    // indices.
    EXPECT_EQ(At(start), Position(fraction.get(), 0));
    // A fraction has only the positions 0 and 1, before and after it.
    MUICursorLocation odd(fraction, 5);
    EXPECT_EQ(fraction->MoveCursorLocation(odd, CursorLeft, true), CursorNotHere);
}

TEST(MUICursorMove, SummationGridAndBinaryBaseFollowTheirTables) {
    SCMUIObject upper = T("n");
    SCMUIObject lower = T("k=0");
    SCMUIObject body = T("k");
    SCMUIObject sum(new MUISummation(upper, lower, body));
    RecordingDisplaySystem system;
    LayOut(sum, system);
    MUICursorLocation inBody(body, 0);
    EXPECT_EQ(sum->MoveCursorLocation(inBody, CursorLeft, true), CursorMoved);
    // "k=0" is wider than "n", so the lower limit is chosen, and index 3 is its end.
    EXPECT_EQ(At(inBody), Position(lower.get(), 3)) << "the wider limit at its end";
    MUICursorLocation inUpper(upper, 1);
    EXPECT_EQ(sum->MoveCursorLocation(inUpper, CursorRight, true), CursorMoved);
    EXPECT_EQ(At(inUpper), Position(body.get(), 0));
    MUICursorLocation after(sum, 1);
    EXPECT_EQ(sum->MoveCursorLocation(after, CursorLeft, true), CursorMoved);
    EXPECT_EQ(At(after), Position(body.get(), 1));

    auto* grid = new MUIArray(1, 2);
    SCMUIObject array(grid);
    grid->Cell(0, 0) = T("a");
    grid->Cell(0, 1) = T("b");
    MUICursorLocation cell(grid->Cell(0, 0), 1);
    EXPECT_EQ(array->MoveCursorLocation(cell, CursorRight, true), CursorMoved);
    // From the end of one cell the cursor goes to the start of the next in the row.
    EXPECT_EQ(At(cell), Position(grid->Cell(0, 1).get(), 0));
    // Puts the cursor at the end of "b" by hand, so that the next step has to leave the grid.
    cell.index = 1;
    EXPECT_EQ(array->MoveCursorLocation(cell, CursorRight, true), CursorMoved);
    EXPECT_EQ(At(cell), Position(grid, 1));
    EXPECT_EQ(array->MoveCursorLocation(cell, CursorLeft, true), CursorMoved);
    EXPECT_EQ(At(cell), Position(grid->Cell(0, 1).get(), 1)) << "the last cell of row 0 at its end";

    SCMUIObject base = T("x");
    SCMUIObject exponent = T("2");
    SCMUIObject power(new MUISuperscript(base, exponent));
    MUICursorLocation inBase(base, 1);
    EXPECT_EQ(power->MoveCursorLocation(inBase, CursorRight, true), CursorMoved);
    EXPECT_EQ(At(inBase), Position(exponent.get(), 0));
    EXPECT_EQ(power->MoveCursorLocation(inBase, CursorLeft, true), CursorMoved);
    // Base and exponent mirror each other: right from the base's end enters the exponent at 0, and
    // left from there returns to the base's end.
    EXPECT_EQ(At(inBase), Position(base.get(), 1));
}

TEST(MUICursorHitTest, TextsAnswerPositionsAndNarrowTextsTheirNearestEnd) {
    RecordingDisplaySystem system;
    SCMUIObject text = T("abcd");
    LayOut(text, system);
    ScopedDisplaySystem scoped(&system);
    struct Case {
        int x;
        int index;
    };
    // Each character is 6 wide, and the nearest boundary wins: 2 is closer to 0, 4 closer to 6,
    // and 17 closer to 18. Points beyond either end are clamped to index 0 or 4.
    for (Case c :
         {Case{-5, 0}, Case{0, 0}, Case{2, 0}, Case{4, 1}, Case{12, 2}, Case{17, 3}, Case{23, 4}, Case{99, 4}}) {
        EXPECT_EQ(text->ClosestCursorLocation(c.x, 5).index, c.index) << "x " << c.x;
    }
    int x = 0, top = 0, bottom = 0;
    MUICursorLocation(text, 3).CursorLine(x, top, bottom);
    EXPECT_EQ(std::vector<int>({x, top, bottom}), std::vector<int>({18, 0, 10}));

    // Three characters on a width of 2 leave less than one unit each, so whole-number division
    // can't tell them apart and only the two ends can be answered. Placed at x 10, the text has
    // its middle at 11, which already counts as the far end.
    system.textSizes[L"abc"] = {2, 10};
    SCMUIObject narrow = T("abc");
    narrow->ComputeLocation(0);
    narrow->ComputeDisplayedLocation(0, 10, 0);
    EXPECT_EQ(narrow->ClosestCursorLocation(10, 5).index, 0) << "width / length is 0";
    EXPECT_EQ(narrow->ClosestCursorLocation(11, 5).index, 3);
    EXPECT_EQ(narrow->ClosestCursorLocation(40, 5).index, 3);
    // An empty text has a single position, so any point gives 0, even without a layout.
    EXPECT_EQ(T("")->ClosestCursorLocation(3, 3).index, 0);
}

TEST(MUICursorSelection, FlattenedSelectionsAndLocations) {
    SCMUIObject ab = T("ab");
    SCMUIObject numerator = T("p");
    SCMUIObject fraction(new MUIDivide(numerator, T("q")));
    SCMUIObject cd = T("cd");
    SCMUIObject row = ab + fraction + cd;
    ASSERT_EQ(row.Length(), 6);
    MUIObject* r = row.get();
    struct Case {
        MUICursorLocation a, b;
        int start, end;
        MUIObject* object;
    };
    // In the row "ab" covers 0 to 2, the fraction 2 to 3 and "cd" 3 to 5. The ends may come in
    // either order. An end inside the fraction widens to take in the whole fraction when the other
    // end is outside it. Two ends in the numerator stay on the numerator, while two ends in "cd"
    // turn into row indices. An end in an object outside the row gives the empty selection 0 to 0.
    Case const cases[] = {
        {MUICursorLocation(ab, 1), MUICursorLocation(cd, 1), 1, 4, r},
        {MUICursorLocation(cd, 2), MUICursorLocation(ab, 0), 0, 5, r},
        {MUICursorLocation(numerator, 1), MUICursorLocation(cd, 1), 2, 4, r},
        {MUICursorLocation(cd, 0), MUICursorLocation(numerator, 0), 2, 3, r},
        {MUICursorLocation(row, 4), MUICursorLocation(row, 1), 1, 4, r},
        {MUICursorLocation(cd, 0), MUICursorLocation(cd, 2), 3, 5, r},
        {MUICursorLocation(numerator, 0), MUICursorLocation(numerator, 1), 0, 1, numerator.get()},
        {MUICursorLocation(ab, 0), MUICursorLocation(T("z"), 0), 0, 0, r},
    };
    for (Case const& c : cases) {
        MUICursorSelection s = row->FlattenSelection(c.a, c.b);
        EXPECT_EQ(std::vector<int>({s.start, s.end}), std::vector<int>({c.start, c.end})) << c.start << "-" << c.end;
        EXPECT_EQ(s.object.get(), c.object);
    }
    EXPECT_EQ(Text(MUICursorSelection(row, 1, 4).CopySelection()), "b(p)/(q)c");

    MUICursorLocation inside(As<MUIDivide>(fraction.get())->second, 1);
    fraction->FlattenCursorLocation(inside, CursorLeft);
    // Flattening trades a place inside a child for the position beside it, on the side the
    // direction names.
    EXPECT_EQ(At(inside), Position(fraction.get(), 0));
    MUICursorLocation inCd(cd, 1);
    row->FlattenCursorLocation(inCd, CursorRight);
    // The same holds for a text in a row: the cursor goes to the end of "cd" at 5 and not to its
    // matching place at 4.
    EXPECT_EQ(At(inCd), Position(r, 5));

    SCMUIObject inner = T("b");
    SCMUIObject innerParentheses(new MUIParentheses(inner));
    SCMUIObject outer(new MUIParentheses(T("a") + innerParentheses));
    SCMUIObject tree = T("f") + outer;
    MUICursorLocation cursor(inner, 0);
    // Searches for an object of type 6, parentheses, that holds the cursor. Both pairs here hold
    // it, so the result shows which one wins.
    CursorInTypeFunctional find(&cursor, 6);
    find.ApplyRecursive(tree);
    EXPECT_EQ(find.found, outer.get()) << "the outermost parentheses, never looking inside";
    // Another "b" with the same content. It is not in the tree, so nothing is found.
    MUICursorLocation nowhere(T("b"), 0);
    CursorInTypeFunctional none(&nowhere, 6);
    none.ApplyRecursive(tree);
    EXPECT_EQ(none.found, nullptr);
}

TEST(MUIEditing, InsertAndDeleteGiveTheExpectedTrees) {
    struct Case {
        char const* before;
        int start, end;
        char const* after;
        int index;
    };
    for (Case c : {Case{"abc", 1, 2, "ac", 1}, Case{"abc", 0, 3, "", 0}, Case{"abc", 0, 1, "bc", 0},
                   Case{"abc", 2, 3, "ab", 2}}) {
        // Starts in an unrelated object at index 7, so the check passes only if the edit rewrites
        // both the object and the index.
        MUICursorLocation location(T("?"), 7);
        SCMUIObject result = T(c.before).DeleteSelection(c.start, c.end, location);
        EXPECT_EQ(Text(result), c.after) << c.before << " " << c.start;
        // After a deletion the cursor stands where the removed part began, in the new object.
        EXPECT_EQ(At(location), Position(result.get(), c.index));
    }
    // The end field is unused here. The cursor ends up behind the inserted text, so inserting at 1
    // gives 2.
    for (Case c : {Case{"ab", 1, 0, "axb", 2}, Case{"ab", 0, 0, "xab", 1}, Case{"ab", 2, 0, "abx", 3}}) {
        MUICursorLocation location(T("?"), 7);
        SCMUIObject x = T("x");
        int status = -1;
        SCMUIObject result = T(c.before).InsertObjectAtIndex(c.start, x, location, &status);
        EXPECT_EQ(Text(result), c.after);
        EXPECT_EQ(At(location), Position(result.get(), c.index));
        EXPECT_EQ(status, CursorMoved);
    }

    SCMUIObject row = T("ab") + SCMUIObject(new MUISqrt(T("x"))) + T("cd");
    MUICursorLocation location(row, 0);
    // The range uses row indices: 1 to 3 covers "b" and the root, and the texts on both sides
    // stay.
    SCMUIObject cut = row.DeleteSelection(1, 3, location);
    EXPECT_EQ(Text(cut), "acd");
    EXPECT_EQ(At(location), Position(cut.get(), 1));
    EXPECT_EQ(Text(row), "absqrt(x)cd") << "the edited object is left as it was";
}

TEST(MUIEditing, TreeWideEditsReassignHandlesAndEditsOutsideChangeNothing) {
    SCMUIObject top = T("ab");
    SCMUIObject tree(new MUIDivide(top, T("c")));
    MUICursorLocation location(top, 1);
    int status = -1;
    SCMUIObject same = tree.InsertObjectAtLocation(T("x"), location, &status);
    EXPECT_EQ(status, CursorMoved);
    // The root object stays the same, and only the numerator below it is replaced by a new text.
    EXPECT_EQ(same.get(), tree.get());
    EXPECT_EQ(Text(tree), "(axb)/(c)");
    EXPECT_EQ(Text(location.object), "axb");
    EXPECT_EQ(location.index, 2);
    ASSERT_TRUE(tree->ContainsCursorLocation(location));

    // Built from the updated location and not from top, since the tree now holds the object that
    // location names.
    MUICursorSelection selection(location.object, 0, 2);
    tree.DeleteSelection(selection, location, &status);
    EXPECT_EQ(status, CursorMoved);
    EXPECT_EQ(Text(tree), "(b)/(c)");
    EXPECT_EQ(location.index, 0);

    // Positions outside their object, and a cursor in an object the tree
    // does not hold.
    SCMUIObject text = T("abc");
    SCMUIObject x = T("x");
    // Valid places in "abc" run from 0 to 3, so these lie just outside at either end.
    for (int index : {-1, 4}) {
        MUICursorLocation kept(text, 2);
        EXPECT_EQ(text.InsertObjectAtIndex(index, x, kept, &status).get(), text.get());
        EXPECT_EQ(status, CursorNotHere);
        EXPECT_EQ(At(kept), Position(text.get(), 2));
    }
    // One range starts below 0, one has its start after its end, and one ends past the length of
    // 3. Each returns the same object and leaves the cursor as it was.
    for (auto [start, end] : {std::pair{-1, 1}, std::pair{2, 1}, std::pair{1, 4}}) {
        MUICursorLocation kept(text, 2);
        EXPECT_EQ(text.DeleteSelection(start, end, kept, &status).get(), text.get());
        EXPECT_EQ(status, CursorNotHere) << start << "," << end;
        EXPECT_EQ(At(kept), Position(text.get(), 2));
    }
    MUICursorLocation stray(T("zz"), 1);
    tree.InsertObjectAtLocation(x, stray, &status);
    EXPECT_EQ(status, CursorNotHere);
    EXPECT_EQ(Text(tree), "(b)/(c)");
    EXPECT_EQ(stray.index, 1);
    MUICursorSelection straySelection(T("zz"), 0, 1);
    tree.DeleteSelection(straySelection, stray, &status);
    EXPECT_EQ(status, CursorNotHere);
    // This object does belong to the tree, but the range runs past its single character. The range
    // is therefore checked as well as the object.
    MUICursorSelection tooLong(As<MUIDivide>(tree.get())->second, 0, 5);
    tree.DeleteSelection(tooLong, stray, &status);
    EXPECT_EQ(status, CursorNotHere);
    EXPECT_EQ(Text(tree), "(b)/(c)");
}

} // namespace

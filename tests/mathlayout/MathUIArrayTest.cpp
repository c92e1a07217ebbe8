// Grids of cells.
#include "MathUITestSupport.h"

using namespace mui_test;

namespace {

// The pointer is only borrowed. The handle passed in still owns the grid, so it must outlive every
// use of the result.
MUIArray* Grid(SCMUIObject const& h) { return As<MUIArray>(h.get()); }

// Fills row by row: text k goes to cells[k], so in a 2 by 2 grid k = 2 lands in Cell(1, 0). No
// bound is checked here, so there must be no more texts than rows * columns. Cells without a text
// keep what the constructor gave them.
SCMUIObject Filled(int rows, int columns, std::vector<char const*> const& texts) {
    auto* grid = new MUIArray(rows, columns);
    for (size_t k = 0; k < texts.size(); ++k) {
        grid->cells[k] = T(texts[k]);
    }
    return SCMUIObject(grid);
}

} // namespace

TEST(MathUIArray, TwoByTwoLayout) {
    RecordingDisplaySystem system; // default gaps of 10
    ScopedDisplaySystem installed(&system);
    SCMUIObject grid(new MUIArray(2, 2));
    SCMUIObject c00 = Box(10, 8, 5);
    SCMUIObject c01 = Box(20, 12, 8);
    SCMUIObject c10 = Box(14, 6, 3);
    SCMUIObject c11 = Box(6, 10, 4);
    Grid(grid)->Cell(0, 0) = c00;
    Grid(grid)->Cell(0, 1) = c01;
    Grid(grid)->Cell(1, 0) = c10;
    Grid(grid)->Cell(1, 1) = c11;
    grid->ComputeLocation(1);
    // Column widths are max(10, 14) = 14 and max(20, 6) = 20, and with the gap of 10 that makes
    // 44. A row's height is its largest centerline plus its largest part below one: 8 + 4 = 12 and
    // 4 + 6 = 10, so 12 + 10 + 10 = 32. The grid's centerline is that of its first row, 8.
    EXPECT_EQ(BoxOf(grid), (Placement{0, 0, 44, 32, 8}));
    // Cells sit on their row's centerline and at the left of their column. This one drops by 8 - 5
    // = 3, and c10 lands at 22 + 4 - 3 = 23.
    EXPECT_EQ(BoxOf(c00), (Placement{0, 3, 10, 8, 5}));
    EXPECT_EQ(BoxOf(c01), (Placement{24, 0, 20, 12, 8}));
    EXPECT_EQ(BoxOf(c10), (Placement{0, 23, 14, 6, 3}));
    EXPECT_EQ(BoxOf(c11), (Placement{24, 22, 6, 10, 4}));
    // Cells keep the grid's level.
    EXPECT_EQ(As<FixedBox>(c11.get())->laidOutAt, 1);

    grid->ComputeDisplayedLocation(1, 100, 200);
    EXPECT_EQ(c11->location.displayedX, 124);
    EXPECT_EQ(c11->location.displayedY, 222);
    EXPECT_EQ(c11->level, 1);
    grid->Display(1, 100, 200);
    EXPECT_EQ(As<FixedBox>(c10.get())->displayedAt, 1);
    EXPECT_TRUE(system.log.empty()); // a grid draws nothing of its own
}

TEST(MathUIArray, SingleRowAndSingleColumn) {
    RecordingDisplaySystem system;
    ScopedDisplaySystem installed(&system);
    SCMUIObject row(new MUIArray(1, 3));
    Grid(row)->Cell(0, 0) = Box(4, 10, 5);
    Grid(row)->Cell(0, 1) = Box(4, 20, 16);
    Grid(row)->Cell(0, 2) = Box(4, 6, 1);
    row->ComputeLocation(0);
    // The tallest cell doesn't settle the height alone: 16 above the centerline comes from the
    // second cell, 5 below it from the first or third, together 21.
    EXPECT_EQ(BoxOf(row), (Placement{0, 0, 32, 21, 16}));

    SCMUIObject column(new MUIArray(3, 1));
    Grid(column)->Cell(0, 0) = Box(4, 10, 5);
    Grid(column)->Cell(1, 0) = Box(17, 10, 5);
    Grid(column)->Cell(2, 0) = Box(9, 10, 5);
    column->ComputeLocation(0);
    // The widest cell gives 17, and three heights of 10 with two gaps of 10 give 50.
    EXPECT_EQ(BoxOf(column), (Placement{0, 0, 17, 50, 5}));
    EXPECT_EQ(BoxOf(Grid(column)->Cell(2, 0)), (Placement{0, 40, 9, 10, 5}));
}

TEST(MathUIArray, EmptyGridLaysOutAsNothing) {
    RecordingDisplaySystem system;
    ScopedDisplaySystem installed(&system);
    SCMUIObject grid(new MUIArray(0, 3));
    grid->ComputeLocation(0);
    grid->ComputeDisplayedLocation(0, 0, 0);
    grid->Display(0, 0, 0);
    EXPECT_EQ(BoxOf(grid), (Placement{0, 0, 0, 0, 0}));
    // A negative row count is clamped to 0 instead of being kept.
    SCMUIObject negative(new MUIArray(-2, 2));
    EXPECT_EQ(Grid(negative)->rows, 0);
    EXPECT_EQ(Text(negative), "");
}

TEST(MathUIArray, ReSizeKeepsCellsInPlace) {
    SCMUIObject grid = Filled(2, 2, {"a", "b", "c", "d"});
    // Cells keep their row and column, not their position in the vector: "d" moves from cells[3]
    // to cells[4].
    Grid(grid)->ReSize(3, 3);
    EXPECT_EQ(Grid(grid)->cells.size(), 9u);
    EXPECT_EQ(Text(grid), "{a,b},{c,d}");
    EXPECT_EQ(Text(Grid(grid)->Cell(1, 1)), "d");
    EXPECT_TRUE(Grid(grid)->Cell(2, 2)->IsEmpty());
    EXPECT_TRUE(Grid(grid)->Cell(0, 2)->IsEmpty());

    // Shrinking drops the cells outside the new size.
    Grid(grid)->ReSize(1, 2);
    EXPECT_EQ(Text(grid), "{a,b}");
}

TEST(MathUIArray, TexAndMathML) {
    SCMUIObject grid = Filled(2, 2, {"a", "b", "c", "d"});
    EXPECT_EQ(Tex(grid), "\\begin{array}{ll}a & b\\\\c & d\\end{array}");
    EXPECT_EQ(MathML(grid),
              "<mtable><mtr><mtd><mrow><mi>a</mi></mrow></mtd><mtd><mrow><mi>b</mi></mrow></mtd></mtr>"
              "<mtr><mtd><mrow><mi>c</mi></mrow></mtd><mtd><mrow><mi>d</mi></mrow></mtd></mtr>"
              "</mtable>");
    SCMUIObject column = Filled(3, 1, {"x", "", "z"});
    // The empty middle row still writes its row break, so two breaks follow each other.
    EXPECT_EQ(Tex(column), "\\begin{array}{l}x\\\\\\\\z\\end{array}");
}

struct ArrayTextCase {
    int rows;
    int columns;
    std::vector<char const*> cells;
    char const* expected;
};

TEST(MathUIArray, PlainText) {
    // An empty first cell or row leaves its comma, while a later empty one vanishes together with
    // its comma. Braces appear only with more than one column. A cell whose first bar comes after
    // its first character ends the text there, so "x|y" cuts off the rest but "|y" and "||" do
    // not.
    const ArrayTextCase cases[] = {
        {2, 2, {"a", "b", "c", "d"}, "{a,b},{c,d}"},
        {2, 2, {"", "b", "c", "d"}, "{,b},{c,d}"},
        {2, 2, {"", "", "c", "d"}, ",{c,d}"},
        {2, 2, {"a", "b", "", ""}, "{a,b}"},
        {1, 3, {"a", "", "c"}, "{a,c}"},
        {3, 1, {"a", "", "c"}, "a,c"},
        {3, 1, {"", "b", "c"}, ",b,c"},
        {3, 1, {"a", "x|y", "c"}, "a"},
        {3, 1, {"a", "|y", "c"}, "a,|y,c"},
        {3, 1, {"a", "||", "c"}, "a,||,c"},
        {2, 1, {"x|y", "c"}, ""},
        {1, 1, {"v"}, "v"},
    };
    for (ArrayTextCase const& c : cases) {
        SCMUIObject grid = Filled(c.rows, c.columns, c.cells);
        EXPECT_EQ(Text(grid), c.expected) << c.rows << "x" << c.columns << " " << c.cells[0] << "...";
    }
}

// Parentheses, absolute values and piecewise braces.
#include "MathUITestSupport.h"

using namespace mui_test;

namespace {

// Checks how parentheses, absolute value bars and piecewise braces are laid out, drawn and printed
// around a content node. The layout tests install a recording display system, wrap a fixed box,
// call ComputeLocation and compare boxes relative to the parent; some then call Display and
// compare the logged strokes. The system must be in place before layout, because delimiter sizes
// come from it, and layout must precede drawing, which uses the boxes. The last tests grow a table
// of cases and compare the text, TeX and MathML forms.
Placement Of(MUILocation const& l) { return {l.x, l.y, l.width, l.height, l.centerline}; }

// Piecewise nodes go through this cast as well, so they have to be reachable as MUIParentheses.
MUIParentheses* Paren(SCMUIObject const& h) { return As<MUIParentheses>(h.get()); }

} // namespace

TEST(MathUIParentheses, DelimitersTallerThanTheContent) {
    RecordingDisplaySystem system; // parenthesis 6 x 24
    ScopedDisplaySystem installed(&system);
    SCMUIObject content = Box(30, 20, 12);
    SCMUIObject paren(new MUIParentheses(content));
    paren->ComputeLocation(0);
    // The width is 6 + 30 + 6 = 42. The taller delimiter sets the height of 24, so the content
    // drops by (24 - 20) / 2 = 2 and its centerline moves from 12 to 14.
    EXPECT_EQ(BoxOf(paren), (Placement{0, 0, 42, 24, 14}));
    EXPECT_EQ(BoxOf(content), (Placement{6, 2, 30, 20, 12}));
    EXPECT_EQ(Of(Paren(paren)->leftParenthesis), (Placement{0, 0, 6, 24, 0}));
    EXPECT_EQ(Of(Paren(paren)->rightParenthesis), (Placement{36, 0, 6, 24, 0}));

    paren->Display(0, 10, 20);
    // Drawing adds the parent origin to each delimiter box, which puts the right one at 10 + 36 =
    // 46. The content box logs nothing, so its place is read from its displayed coordinates.
    EXPECT_EQ(system.log, (std::vector<std::string>{"lparen 0 10 20 6 24", "rparen 0 46 20 6 24"}));
    EXPECT_EQ(content->location.displayedX, 16);
    EXPECT_EQ(content->location.displayedY, 22);
}

TEST(MathUIParentheses, ContentTallerThanTheDelimiters) {
    RecordingDisplaySystem system;
    system.parenthesis = {5, 9};
    ScopedDisplaySystem installed(&system);
    SCMUIObject content = Box(30, 20, 12);
    SCMUIObject paren(new MUIParentheses(content));
    paren->ComputeLocation(3);
    EXPECT_EQ(BoxOf(paren), (Placement{0, 0, 40, 20, 12}));
    EXPECT_EQ(BoxOf(content), (Placement{5, 0, 30, 20, 12}));
    // Here the content sets the height and the delimiters are centred in it: (20 - 9) / 2 is 5 in
    // integer division.
    EXPECT_EQ(Of(Paren(paren)->leftParenthesis), (Placement{0, 5, 5, 9, 0}));
    EXPECT_EQ(Of(Paren(paren)->rightParenthesis), (Placement{35, 5, 5, 9, 0}));

    // Laying out again gives the same boxes.
    paren->ComputeLocation(3);
    EXPECT_EQ(Of(Paren(paren)->leftParenthesis), (Placement{0, 5, 5, 9, 0}));
    EXPECT_EQ(BoxOf(content), (Placement{5, 0, 30, 20, 12}));
}

TEST(MathUIParentheses, WithoutDelimiterSizesTheNodeIsItsContent) {
    RecordingDisplaySystem system;
    system.supplyParenthesis = false;
    ScopedDisplaySystem installed(&system);
    SCMUIObject content = Box(30, 20, 12);
    SCMUIObject paren(new MUIParentheses(content));
    paren->ComputeLocation(0);
    // The size call leaves its outputs untouched, and the node then reserves no room and does not
    // shift the content.
    EXPECT_EQ(BoxOf(paren), (Placement{0, 0, 30, 20, 12}));
    EXPECT_EQ(BoxOf(content), (Placement{0, 0, 30, 20, 12}));
}

TEST(MathUIAbs, BarsAreStrokesAtTheMiddleOfTheirBoxes) {
    RecordingDisplaySystem system;
    system.abs = {5, 24};
    ScopedDisplaySystem installed(&system);
    SCMUIObject content = Box(30, 20, 12);
    SCMUIObject abs(new MUIAbs(content));
    abs->ComputeLocation(0);
    EXPECT_EQ(BoxOf(abs), (Placement{0, 0, 40, 24, 14}));
    // The left stroke lands at 100 + 2 and the right one at 135 + 3.
    abs->Display(0, 100, 0);
    // Left box at 100, right box at 135; an odd width puts the right bar
    // one unit further into its box.
    EXPECT_EQ(system.log, (std::vector<std::string>{"abs 0 102 0 24", "abs 0 138 0 24"}));
}

TEST(MathUIPiecewise, LeftBraceOnlyAndCurlyBracketsFallBackToParentheses) {
    // The recording system supplies only parenthesis sizes and drawing.
    RecordingDisplaySystem system;
    ScopedDisplaySystem installed(&system);
    SCMUIObject content = Box(30, 20, 12);
    SCMUIObject piecewise(new MUIPiecewise(content));
    piecewise->ComputeLocation(0);
    // A single delimiter adds its width once, 6 + 30 = 36; height and shift match the parentheses
    // case.
    EXPECT_EQ(BoxOf(piecewise), (Placement{0, 0, 36, 24, 14}));
    EXPECT_EQ(BoxOf(content), (Placement{6, 2, 30, 20, 12}));
    piecewise->Display(0, 0, 0);
    EXPECT_EQ(system.log, std::vector<std::string>{"lparen 0 0 0 6 24"});
}

TEST(MathUIPiecewise, AddRowGrowsTheTableOfCases) {
    auto* cases = new MUIArray(1, 2);
    SCMUIObject value = T("x");
    cases->Cell(0, 0) = value;
    cases->Cell(0, 1) = T("otherwise");
    SCMUIObject piecewise(new MUIPiecewise(SCMUIObject(cases)));
    As<MUIPiecewise>(piecewise.get())->AddRow();
    // The raw pointer is read after the handle took the array, so AddRow has to grow that same
    // array in place. A wrong count stops the test before the second row is accessed.
    ASSERT_EQ(cases->rows, 2);
    ASSERT_EQ(cases->columns, 2);
    EXPECT_EQ(cases->Cell(0, 0).get(), value.get());
    EXPECT_TRUE(cases->Cell(1, 0)->IsEmpty());
    EXPECT_TRUE(cases->Cell(1, 1)->IsEmpty());
    // The blank second row leaves no trace in the text form.
    EXPECT_EQ(Text(piecewise), "piecewise({x,otherwise})");

    SCMUIObject text = T("x");
    SCMUIObject onText(new MUIPiecewise(text));
    As<MUIPiecewise>(onText.get())->AddRow();
    // Content that is not an array is left alone: same node, same text.
    EXPECT_EQ(Paren(onText)->first.get(), text.get());
    EXPECT_EQ(Text(onText), "piecewise(x)");
}

TEST(MathUIDelimiters, TextForms) {
    // The three wrappers share one content row, so the differences below come from the delimiters.
    SCMUIObject content = T("x") + SCMUIObject(new MUISqrt(T("y")));
    SCMUIObject paren(new MUIParentheses(content));
    SCMUIObject abs(new MUIAbs(content));
    SCMUIObject piecewise(new MUIPiecewise(content));
    std::string inner = "<mrow> <mrow><mi>x</mi></mrow><msqrt><mrow><mi>y</mi></mrow></msqrt></mrow>";

    EXPECT_EQ(Text(paren), "(xsqrt(y))");
    EXPECT_EQ(Tex(paren), "\\left (x\\sqrt{y}\\right )");
    EXPECT_EQ(MathML(paren), "<mfenced>" + inner + "</mfenced>");

    EXPECT_EQ(Text(abs), "abs(xsqrt(y))");
    EXPECT_EQ(Tex(abs), "\\left |x\\sqrt{y}\\right |");
    EXPECT_EQ(MathML(abs), "<mfenced open = '|' close = '|'>" + inner + "</mfenced>");

    EXPECT_EQ(Text(piecewise), "piecewise(xsqrt(y))");
    // TeX pairs every \left with a \right; the dot closes the pair without drawing anything.
    EXPECT_EQ(Tex(piecewise), "\\left\\{x\\sqrt{y}\\right.");
    EXPECT_EQ(MathML(piecewise), "<mfenced open = '{'>" + inner + "</mfenced>");
}

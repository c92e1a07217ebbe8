// Summations and integrals.
#include "MathUITestSupport.h"

using namespace mui_test;

namespace {

FixedBox* Fixed(SCMUIObject const& h) { return As<FixedBox>(h.get()); }

// The sign is a bare MUILocation inside its operator and not an object with a handle, so it needs
// its own conversion to be compared as a Placement.
Placement Of(MUILocation const& l) { return {l.x, l.y, l.width, l.height, l.centerline}; }

// The two gaps start from different numbers and add the level, so a result shows both which method
// was asked and for which level.
class GapSystem : public RecordingDisplaySystem {
public:
    int SummationGap(int level) override { return 21 + level; }
    int IntegrationGap(int level) override { return 34 + level; }
};

} // namespace

TEST(MathUISummation, LayoutOfLimitsSignAndBody) {
    RecordingDisplaySystem system; // summation sign 12 x 20
    ScopedDisplaySystem installed(&system);
    SCMUIObject upper = Box(6, 8, 4);
    SCMUIObject lower = Box(20, 8, 4);
    SCMUIObject body = Box(30, 10, 6);
    SCMUIObject sum(new MUISummation(upper, lower, body));
    sum->ComputeLocation(0);
    // Limits and sign form a column as wide as the widest of them, 20, and the body follows at x
    // 20, giving 50. The heights stack to 8 + 20 + 8 = 36. The centerline runs through the middle
    // of the sign: 8 + 20 / 2 = 18.
    EXPECT_EQ(BoxOf(sum), (Placement{0, 0, 50, 36, 18}));
    // Centred in the column: (20 - 6) / 2 = 7 here and (20 - 12) / 2 = 4 for the sign.
    EXPECT_EQ(BoxOf(upper), (Placement{7, 0, 6, 8, 4}));
    EXPECT_EQ(Of(As<MUISummation>(sum.get())->symbol), (Placement{4, 8, 12, 20, 0}));
    EXPECT_EQ(BoxOf(lower), (Placement{0, 28, 20, 8, 4}));
    // The body's own centerline meets the operator's: 18 - 6 = 12.
    EXPECT_EQ(BoxOf(body), (Placement{20, 12, 30, 10, 6}));
    // Limits are laid out one level above the operator, the body at the operator's own level.
    EXPECT_EQ(Fixed(upper)->laidOutAt, 1);
    EXPECT_EQ(Fixed(lower)->laidOutAt, 1);
    EXPECT_EQ(Fixed(body)->laidOutAt, 0);

    // A body reaching above the upper limit moves everything down.
    SCMUIObject tallBody = Box(30, 40, 30);
    // Shares both limits with the first sum, so laying it out overwrites their positions. The
    // checks on the first layout have to come before this.
    SCMUIObject tall(new MUISummation(upper, lower, tallBody));
    tall->ComputeLocation(0);
    // The body needs 30 above the centerline where the column has 18, so the column moves down by
    // 12. The height becomes 12 + 36 = 48.
    EXPECT_EQ(BoxOf(tall), (Placement{0, 0, 50, 48, 30}));
    EXPECT_EQ(BoxOf(upper).y, 12);
    EXPECT_EQ(As<MUISummation>(tall.get())->symbol.y, 20);
    EXPECT_EQ(BoxOf(lower).y, 40);
    EXPECT_EQ(BoxOf(tallBody).y, 0);
}

TEST(MathUISummation, NarrowLowerLimitIsCentredUnderTheSign) {
    RecordingDisplaySystem system;
    ScopedDisplaySystem installed(&system);
    SCMUIObject upper = Box(17, 8, 4);
    SCMUIObject lower = Box(5, 8, 4);
    SCMUIObject body = Box(10, 10, 5);
    SCMUIObject sum(new MUISummation(upper, lower, body));
    sum->ComputeLocation(0);
    EXPECT_EQ(BoxOf(upper).x, 0);
    // Centring divides in whole numbers: (17 - 12) / 2 gives 2, and the lower limit gets (17 - 5)
    // / 2 = 6.
    EXPECT_EQ(As<MUISummation>(sum.get())->symbol.x, 2);
    EXPECT_EQ(BoxOf(lower).x, 6);
    EXPECT_EQ(BoxOf(body).x, 17);
    EXPECT_EQ(BoxOf(sum), (Placement{0, 0, 27, 36, 18}));
}

TEST(MathUISummation, EmptyLimitsTakeTheEmptyTextSizeOneLevelUp) {
    RecordingDisplaySystem system; // "a" is 6 x 7 at script levels
    ScopedDisplaySystem installed(&system);
    SCMUIObject upper;
    SCMUIObject lower;
    SCMUIObject sum(new MUIIntegration(upper, lower, T("f")));
    sum->ComputeLocation(0);
    // An empty limit still takes up room, here 6 x 7. It is centred on the sign at (12 - 6) / 2 =
    // 3, and its centerline is 7 / 2 = 3.
    EXPECT_EQ(BoxOf(upper), (Placement{3, 0, 6, 7, 3}));
    EXPECT_EQ(BoxOf(lower), (Placement{3, 27, 6, 7, 3}));
    // The integral's sign has the summation sign's size.
    EXPECT_EQ(Of(As<MUISummation>(sum.get())->symbol), (Placement{0, 7, 12, 20, 0}));
}

TEST(MathUISummation, DisplayDrawsTheSignAtItsBox) {
    GapSystem system;
    ScopedDisplaySystem installed(&system);
    SCMUIObject upper = Box(6, 8, 4);
    SCMUIObject lower = Box(20, 8, 4);
    SCMUIObject body = Box(30, 10, 6);
    SCMUIObject sum(new MUISummation(upper, lower, body));
    SCMUIObject integral(new MUIIntegration(upper, lower, body));
    // Both operators hold the same three children, so each one goes through layout, placement and
    // drawing before the next overwrites the children's positions.
    for (SCMUIObject const& node : {sum, integral}) {
        node->ComputeLocation(1);
        node->ComputeDisplayedLocation(1, 100, 200);
        EXPECT_EQ(upper->level, 2);
        EXPECT_EQ(lower->level, 2);
        EXPECT_EQ(body->level, 1);
        // 100 plus the column width of 20. The gaps of GapSystem, 22 and 35 at this level, are not
        // added to the layout.
        EXPECT_EQ(body->location.displayedX, 120);
        node->Display(1, 100, 200);
        EXPECT_EQ(Fixed(upper)->displayedAt, 2);
        EXPECT_EQ(Fixed(body)->displayedAt, 1);
        EXPECT_EQ(node->level, 1);
    }
    // The sign's box at 4, 8 is shifted by the origin 100, 200. Only the name of the call differs
    // between the two operators.
    EXPECT_EQ(system.log, (std::vector<std::string>{"sum 1 104 208", "int 1 104 208"}));

    EXPECT_EQ(As<MUISummation>(sum.get())->SymbolGap(2), 23);
    EXPECT_EQ(As<MUISummation>(integral.get())->SymbolGap(2), 36);
    SCMUIObject indefinite(new MUIIndefiniteIntegration(T("f"), T("x")));
    auto* plain = As<MUIIndefiniteIntegration>(indefinite.get());
    EXPECT_EQ(plain->SymbolGap(0), 34);
    // Called directly because Display of an indefinite integral logs no sign.
    plain->DisplaySymbol(0, 5, 6);
    EXPECT_EQ(system.log.back(), "int 0 5 6");
}

TEST(MathUIIndefiniteIntegration, TakesNoRoomAndDrawsNothing) {
    RecordingDisplaySystem system;
    ScopedDisplaySystem installed(&system);
    SCMUIObject integrand = Box(10, 10, 5);
    SCMUIObject node(new MUIIndefiniteIntegration(integrand, T("x")));
    // A width set beforehand shows that layout leaves the box untouched; with 0 it could not be
    // told from a layout that resets it.
    node->location.width = 3;
    node->ComputeLocation(0);
    node->Display(0, 0, 0);
    EXPECT_EQ(BoxOf(node), (Placement{0, 0, 3, 0, 0}));
    // Still -1, so layout was not passed on to the integrand.
    EXPECT_EQ(Fixed(integrand)->laidOutAt, -1);
    EXPECT_TRUE(system.log.empty());
}

TEST(MathUIBigOperator, TextForms) {
    // The constructor takes upper, lower, body, while the text form writes body, lower, upper. The
    // three joined texts merge into the single text "i=1", which is why MathML shows them in one
    // element.
    SCMUIObject sum(new MUISummation(T("n"), T("i") + T("=") + T("1"), T("i")->Parenthesize()));
    EXPECT_EQ(Text(sum), "sum((i),i=1,n)");
    // Compared character by character, so the blanks between elements count. The definite integral
    // places its blank elsewhere.
    EXPECT_EQ(MathML(sum),
              "<mrow><munderover><mo>&#8721;</mo> <mrow><mi>i=1</mi></mrow><mrow><mi>n</mi></mrow>"
              "</munderover> <mrow><mo>(</mo><mi>i</mi><mo>)</mo></mrow></mrow>");
    EXPECT_EQ(Tex(sum), "\\sum_{i=1}^{n}(i)");

    SCMUIObject integral(new MUIIntegration(T("b"), T("a"), T("f")));
    EXPECT_EQ(Text(integral), "integrate(f,a,b)");
    // A variable passed in becomes the second argument, ahead of the limits.
    EXPECT_EQ(Utf8(As<MUIIntegration>(integral.get())->AsString(CEString("t"))), "integrate(f,t,a,b)");
    EXPECT_EQ(MathML(integral),
              "<mrow><munderover><mo>&#8747;</mo><mrow><mi>a</mi></mrow><mrow><mi>b</mi></mrow>"
              " </munderover> <mrow><mi>f</mi></mrow></mrow>");
    EXPECT_EQ(Tex(integral), "\\int\\limits_{a}^{b}f");

    SCMUIObject indefinite(new MUIIndefiniteIntegration(T("f"), T("x")));
    // Without a name the integrand and its variable are written side by side; with one, the name
    // takes the place of "x" after a comma.
    EXPECT_EQ(Text(indefinite), "integrate(fx)");
    EXPECT_EQ(Utf8(As<MUIIndefiniteIntegration>(indefinite.get())->AsString(CEString("t"))), "integrate(f,t)");
    EXPECT_EQ(MathML(indefinite), "<mrow><mo>&#8747;</mo><mrow><mi>f</mi></mrow></mrow>");
    // The blank keeps "\int" from running into an integrand that starts with a letter.
    EXPECT_EQ(Tex(indefinite), "\\int f");
}

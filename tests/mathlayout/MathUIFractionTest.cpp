// Fractions, square roots and scripts.
#include "MathUITestSupport.h"

using namespace mui_test;

namespace {

// Checks the geometry, script levels, drawing and printed forms of fractions, square roots,
// superscripts and subscripts. Fixed boxes stand as children, so every expected coordinate can be
// worked out by hand from their sizes and the gaps. ComputeLocation places children relative to
// their parent, and ComputeDisplayedLocation or Display then adds the parent origin to reach
// screen positions. The boxes also remember the level they were given, which shows how nesting
// passes levels down. A table at the end compares text, MathML and TeX.
FixedBox* Fixed(SCMUIObject const& h) { return As<FixedBox>(h.get()); }

// Puts the radicand 5 right and 4 down, and adds 9 and 6 to its size.
class RadicalSystem : public RecordingDisplaySystem {
public:
    // The reference parameters are results: first the radicand's offset, then the outer size. A
    // radicand of 20 x 10 yields 29 x 16.
    void SqrtSize(int, int w, int h, int& cx, int& cy, int& width, int& height) override {
        cx = 5;
        cy = 4;
        width = w + 9;
        height = h + 6;
    }
};

} // namespace

TEST(MathUIFraction, LayoutWithTheDefaultGaps) {
    RecordingDisplaySystem system;
    ScopedDisplaySystem installed(&system);
    SCMUIObject numerator = Box(10, 8, 4);
    SCMUIObject denominator = Box(4, 8, 4);
    SCMUIObject fraction(new MUIDivide(numerator, denominator));
    fraction->ComputeLocation(2);
    // The wider part plus 3 on both sides gives 10 + 6 = 16. The denominator starts 3 below the
    // numerator, at 8 + 3 = 11, so the height is 11 + 8 = 19. The centerline, where the bar goes,
    // is 8 + 1 = 9.
    EXPECT_EQ(BoxOf(fraction), (Placement{0, 0, 16, 19, 9}));
    EXPECT_EQ(BoxOf(numerator), (Placement{3, 0, 10, 8, 4}));
    // The narrower part is centred: (16 - 4) / 2 = 6.
    EXPECT_EQ(BoxOf(denominator), (Placement{6, 11, 4, 8, 4}));
    // A fraction does not shrink its parts.
    EXPECT_EQ(Fixed(numerator)->laidOutAt, 2);
    EXPECT_EQ(Fixed(denominator)->laidOutAt, 2);

    // A wider denominator; equal widths both sit at the overlap.
    SCMUIObject wide(new MUIDivide(Box(5, 6, 3), Box(12, 10, 5)));
    wide->ComputeLocation(0);
    EXPECT_EQ(BoxOf(wide), (Placement{0, 0, 18, 19, 7}));
    // Now the numerator is the narrow part. Its offset of 6.5 is cut to 6 by integer arithmetic.
    EXPECT_EQ(BoxOf(As<MUIDivide>(wide.get())->first), (Placement{6, 0, 5, 6, 3}));
    SCMUIObject a = Box(7, 6, 3);
    SCMUIObject b = Box(7, 6, 3);
    SCMUIObject even(new MUIDivide(a, b));
    even->ComputeLocation(0);
    EXPECT_EQ(BoxOf(a).x, 3);
    EXPECT_EQ(BoxOf(b).x, 3);
}

TEST(MathUIFraction, DisplayDrawsTheBarAcrossTheWholeBox) {
    RecordingDisplaySystem system;
    ScopedDisplaySystem installed(&system);
    SCMUIObject numerator = Box(10, 8, 4);
    SCMUIObject denominator = Box(4, 8, 4);
    SCMUIObject fraction(new MUIDivide(numerator, denominator));
    fraction->location.x = 7; // as a parent would place it
    fraction->ComputeLocation(1);
    // The position is set again after layout, so the numbers below hold whether or not
    // ComputeLocation resets it.
    fraction->location.x = 7;
    fraction->location.y = 2;
    fraction->ComputeDisplayedLocation(1, 100, 50);
    // Parent origin, fraction offset and child offset add up: 100 + 7 + 3 = 110 here, and 50 + 2 +
    // 11 = 63 for the denominator's y.
    EXPECT_EQ(numerator->location.displayedX, 110);
    EXPECT_EQ(numerator->location.displayedY, 52);
    EXPECT_EQ(denominator->location.displayedX, 113);
    EXPECT_EQ(denominator->location.displayedY, 63);
    EXPECT_EQ(denominator->level, 1);

    fraction->Display(1, 100, 50);
    // The bar runs from 107 to 107 + 16 = 123, at y 50 + 2 + 9 = 61. Fixed boxes draw nothing, so
    // it is the sole log entry.
    EXPECT_EQ(system.log, std::vector<std::string>{"divide 1 107 123 61"});
    EXPECT_EQ(Fixed(numerator)->displayedAt, 1);
    EXPECT_EQ(fraction->location.displayedX, 107);
    EXPECT_EQ(fraction->level, 1);
}

TEST(MathUISqrt, TakesItsGeometryFromTheDisplaySystem) {
    RadicalSystem system;
    ScopedDisplaySystem installed(&system);
    SCMUIObject radicand = Box(20, 10, 6);
    SCMUIObject root(new MUISqrt(radicand));
    root->ComputeLocation(0);
    EXPECT_EQ(BoxOf(radicand), (Placement{5, 4, 20, 10, 6}));
    // The size comes straight from SqrtSize, while the centerline is the radicand's own shifted
    // down with it: 4 + 6 = 10.
    EXPECT_EQ(BoxOf(root), (Placement{0, 0, 29, 16, 10}));
    auto* sqrt = As<MUISqrt>(root.get());
    EXPECT_EQ(sqrt->childX, 5);
    EXPECT_EQ(sqrt->childY, 4);

    root->Display(0, 10, 20);
    EXPECT_EQ(system.log, std::vector<std::string>{"sqrt 0 10 20 29 16"});
    EXPECT_EQ(radicand->location.displayedX, 15);
    EXPECT_EQ(radicand->location.displayedY, 24);
}

TEST(MathUISqrt, WithoutSqrtSizeTheBoxKeepsItsSize) {
    RecordingDisplaySystem system;
    ScopedDisplaySystem installed(&system);
    SCMUIObject radicand = Box(20, 10, 6);
    SCMUIObject root(new MUISqrt(radicand));
    root->ComputeLocation(0);
    // With no size supplied the width and height stay 0, yet the centerline is still taken from
    // the radicand, 0 + 6.
    EXPECT_EQ(BoxOf(root), (Placement{0, 0, 0, 0, 6}));
    EXPECT_EQ(BoxOf(radicand), (Placement{0, 0, 20, 10, 6}));
}

TEST(MathUIScripts, SuperscriptLayout) {
    RecordingDisplaySystem system;
    ScopedDisplaySystem installed(&system);
    SCMUIObject base = Box(10, 12, 6);
    SCMUIObject exponent = Box(6, 8, 4);
    SCMUIObject power(new MUISuperscript(base, exponent));
    power->ComputeLocation(1);
    EXPECT_EQ(BoxOf(exponent), (Placement{10, 0, 6, 8, 4}));
    // The exponent sits at the top and overlaps the base by 5, so the base starts at 8 - 5 = 3.
    // That gives a height of 3 + 12 = 15 and a centerline of 3 + 6 = 9.
    EXPECT_EQ(BoxOf(base), (Placement{0, 3, 10, 12, 6}));
    EXPECT_EQ(BoxOf(power), (Placement{0, 0, 16, 15, 9}));
    EXPECT_EQ(Fixed(base)->laidOutAt, 1);
    // Only the exponent moves up a level; the base keeps the level of the whole node.
    EXPECT_EQ(Fixed(exponent)->laidOutAt, 2);

    // An overlap larger than the exponent: the base rises above the box top
    // and the box is shorter than the base; nothing corrects it.
    SCMUIObject small = Box(4, 3, 1);
    SCMUIObject base2 = Box(10, 12, 6);
    SCMUIObject flat(new MUISuperscript(base2, small));
    flat->ComputeLocation(0);
    // The exponent is 3 high, so the base starts at 3 - 5 = -2. The height becomes -2 + 12 = 10
    // and the centerline -2 + 6 = 4.
    EXPECT_EQ(BoxOf(base2).y, -2);
    EXPECT_EQ(BoxOf(flat), (Placement{0, 0, 14, 10, 4}));
}

TEST(MathUIScripts, NestedExponentsClimbLevels) {
    RecordingDisplaySystem system;
    ScopedDisplaySystem installed(&system);
    SCMUIObject base = Box(10, 12, 6);
    SCMUIObject inner = Box(6, 8, 4);
    SCMUIObject innermost = Box(4, 6, 3);
    // The exponent is itself a superscript, so its base is at level 1 and its own exponent at
    // level 2.
    SCMUIObject power(new MUISuperscript(base, SCMUIObject(new MUISuperscript(inner, innermost))));
    power->ComputeLocation(0);
    EXPECT_EQ(Fixed(base)->laidOutAt, 0);
    EXPECT_EQ(Fixed(inner)->laidOutAt, 1);
    EXPECT_EQ(Fixed(innermost)->laidOutAt, 2);

    // Levels are passed down separately in layout, placement and drawing, so all three passes are
    // checked.
    power->ComputeDisplayedLocation(0, 0, 0);
    EXPECT_EQ(innermost->level, 2);
    EXPECT_EQ(power->level, 0);
    power->Display(0, 0, 0);
    EXPECT_EQ(Fixed(base)->displayedAt, 0);
    EXPECT_EQ(Fixed(inner)->displayedAt, 1);
    EXPECT_EQ(Fixed(innermost)->displayedAt, 2);
    // Exponent box: 10 wide at x 10; innermost at x 6 inside it.
    EXPECT_EQ(innermost->location.displayedX, 16);
}

TEST(MathUIScripts, SubscriptLayout) {
    RecordingDisplaySystem system;
    ScopedDisplaySystem installed(&system);
    SCMUIObject base = Box(10, 12, 6);
    SCMUIObject index = Box(6, 8, 4);
    SCMUIObject sub(new MUISubscript(base, index));
    sub->ComputeLocation(0);
    EXPECT_EQ(BoxOf(base), (Placement{0, 0, 10, 12, 6}));
    // The index overlaps the foot of the base by 5 and starts at 12 - 5 = 7. The height is 7 + 8 =
    // 15, and since the base does not move, its centerline of 6 is kept.
    EXPECT_EQ(BoxOf(index), (Placement{10, 7, 6, 8, 4}));
    EXPECT_EQ(BoxOf(sub), (Placement{0, 0, 16, 15, 6}));
    EXPECT_EQ(Fixed(index)->laidOutAt, 1);

    sub->Display(0, 1, 1);
    EXPECT_EQ(Fixed(index)->displayedAt, 1);
    // Parent y plus index offset: 1 + 7 = 8.
    EXPECT_EQ(index->location.displayedY, 8);
}

// One layout with its three expected printed forms; the name appears in failure messages to tell
// the rows apart.
struct FormCase {
    char const* name;
    SCMUIObject layout;
    char const* text;
    char const* mathml;
    char const* tex;
};

TEST(MathUIFraction, TextForms) {
    SCMUIObject ab(new MUIDivide(T("a"), T("b")));
    // TeX rejects two superscripts or two subscripts on one base, so a base that already ends in
    // the same kind of script is expected in braces, as in {x^{2}}^{3}. A subscript followed by a
    // superscript is legal and stays bare, as in x_{1}^{2}.
    const FormCase cases[] = {
        {"fraction", ab, "(a)/(b)", "<mfrac><mrow><mi>a</mi></mrow><mrow><mi>b</mi></mrow></mfrac>", "\\dfrac{a}{b}"},
        {"root", SCMUIObject(new MUISqrt(T("2"))), "sqrt(2)", "<msqrt><mrow><mn>2</mn></mrow></msqrt>", "\\sqrt{2}"},
        {"power", SCMUIObject(new MUISuperscript(T("x"), T("2"))), "x^(2)",
         "<msup> <mrow><mi>x</mi></mrow><mrow><mn>2</mn></mrow></msup>", "x^{2}"},
        {"index", SCMUIObject(new MUISubscript(T("x"), T("i"))), "x[i]",
         "<msub> <mrow><mi>x</mi></mrow><mrow><mi>i</mi></mrow></msub>", "x_{i}"},
        {"power of fraction", SCMUIObject(new MUISuperscript(ab, T("2"))), "(a)/(b)^(2)",
         "<msup> <mfrac><mrow><mi>a</mi></mrow><mrow><mi>b</mi></mrow></mfrac><mrow><mn>2</mn></mrow></msup>",
         "\\dfrac{a}{b}^{2}"},
        {"fraction in exponent", SCMUIObject(new MUISuperscript(T("e"), ab)), "e^((a)/(b))",
         "<msup> <mrow><mi>e</mi></mrow><mfrac><mrow><mi>a</mi></mrow><mrow><mi>b</mi></mrow></mfrac></msup>",
         "e^{\\dfrac{a}{b}}"},
        {"power of power", SCMUIObject(new MUISuperscript(SCMUIObject(new MUISuperscript(T("x"), T("2"))), T("3"))),
         "x^(2)^(3)",
         "<msup> <msup> <mrow><mi>x</mi></mrow><mrow><mn>2</mn></mrow></msup><mrow><mn>3</mn></mrow></msup>",
         "{x^{2}}^{3}"},
        {"index of index",
         SCMUIObject(new MUISubscript(T("y") + SCMUIObject(new MUISubscript(T("x"), T("1"))), T("2"))), "yx[1][2]",
         "<msub> <mrow> <mrow><mi>y</mi></mrow><msub> <mrow><mi>x</mi></mrow><mrow><mn>1</mn></mrow></msub></mrow>"
         "<mrow><mn>2</mn></mrow></msub>",
         "{yx_{1}}_{2}"},
        {"power of index", SCMUIObject(new MUISuperscript(SCMUIObject(new MUISubscript(T("x"), T("1"))), T("2"))),
         "x[1]^(2)",
         "<msup> <msub> <mrow><mi>x</mi></mrow><mrow><mn>1</mn></mrow></msub><mrow><mn>2</mn></mrow></msup>",
         "x_{1}^{2}"},
    };
    for (FormCase const& c : cases) {
        EXPECT_EQ(Text(c.layout), c.text) << c.name;
        EXPECT_EQ(MathML(c.layout), c.mathml) << c.name;
        EXPECT_EQ(Tex(c.layout), c.tex) << c.name;
    }
}

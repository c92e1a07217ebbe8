// Texts and rows: joining, cutting, printing and layout.
#include "MathUITestSupport.h"

using namespace mui_test;

namespace {

// The expectation reports a wrong type code but does not stop, so the cast below it still runs.
// The returned pointer is borrowed from the handle, which has to outlive it.
MUILinearObject* Row(SCMUIObject const& h) {
    EXPECT_EQ(h->Type(), 8);
    return As<MUILinearObject>(h.get());
}

// The element types of a row, as a string of codes.
std::string Shape(SCMUIObject const& h) {
    std::string shape;
    // The walk uses the list's own head() and next(), so the position is kept in the list itself.
    // A second walk of the same row from inside the loop would disturb it.
    for (SCMUIObject* e = Row(h)->children.head(); e != nullptr; e = Row(h)->children.next()) {
        shape += std::to_string((*e)->Type()) + ":" + Text(*e) + " ";
    }
    return shape;
}

SCMUIObject Fraction(char const* a, char const* b) { return SCMUIObject(new MUIDivide(T(a), T(b))); }

} // namespace

TEST(MathUIJoin, TextsFuseRowsSpliceEmptiesVanish) {
    // Two texts joined with + become one text of type 1 and not a row, so the three pieces here
    // end as the single object "1+x".
    SCMUIObject sum = T("1") + T("+") + T("x");
    ASSERT_EQ(sum->Type(), 1);
    EXPECT_EQ(Text(sum), "1+x");

    SCMUIObject row = Fraction("a", "b") + T("y");
    EXPECT_EQ(Shape(row), "3:(a)/(b) 1:y ");
    // A text joined to a row fuses with the last element if that is a text: "y" and "z" become the
    // one element "yz". When the row ends in a fraction, as in withFraction below, the text
    // becomes a new element.
    EXPECT_EQ(Shape(row + T("z")), "3:(a)/(b) 1:yz ");
    SCMUIObject withFraction = T("y") + Fraction("c", "d");
    EXPECT_EQ(Shape(withFraction), "1:y 3:(c)/(d) ");
    EXPECT_EQ(Shape(withFraction + T("z")), "1:y 3:(c)/(d) 1:z ");

    // Rows are spliced, and the right row's leading text stays separate.
    EXPECT_EQ(Shape(row + withFraction), "3:(a)/(b) 1:y 1:y 3:(c)/(d) ");
    EXPECT_EQ(Shape(row + SCMUIObject() + Fraction("e", "f")), "3:(a)/(b) 1:y 3:(e)/(f) ");
    // Comparing the pointers shows that joining with an empty object hands back the very same row,
    // on either side, and not an equal copy.
    EXPECT_EQ((row + SCMUIObject()).get(), row.get());
    EXPECT_EQ((SCMUIObject() + row).get(), row.get());

    // The operands are values: joining never changes them.
    EXPECT_EQ(Shape(row), "3:(a)/(b) 1:y ");
    EXPECT_EQ(Shape(withFraction), "1:y 3:(c)/(d) ");

    // A text on the left of a structured object starts a row.
    SCMUIObject r = T("k") + SCMUIObject(new MUISqrt(T("2")));
    EXPECT_EQ(Shape(r), "1:k 2:sqrt(2) ");
    // A row with an empty text on the right is itself.
    EXPECT_EQ((r + T("")).get(), r.get());
}

// The tree a handle holds, rows and texts spelled out: two trees that print alike may still
// differ in how their texts are split.
static std::string Tree(SCMUIObject const& h) {
    // A handle may hold no object at all, so this test has to come before any use of the arrow.
    if (h.IsNull()) return "null";
    if (h->Type() == 1) return "'" + Text(h) + "'";
    if (h->Type() != 8) return std::to_string(h->Type()) + ":" + Text(h);
    std::string out = "[";
    // Here the position lives in a separate iterator, while Shape moves the list's own one.
    SCMUIObjectListIterator it(As<MUILinearObject>(h.get())->children);
    for (SCMUIObject* e = it.Head(); e != nullptr; e = it.Next()) out += Tree(*e) + " ";
    return out + "]";
}

// Every sequence of up to four pieces, texts empty and not, rows ending and beginning with a
// text, an empty row, structured objects and no object at all: the builder gives the tree that
// joining them one after another with + gives, and leaves the pieces as they were.
TEST(MathUIJoin, TheRowBuilderJoinsAsThePlusDoes) {
    // The cast selects the constructor that takes an object pointer, giving a handle without an
    // object. That is a different piece from T(""), which holds an empty text, and both must
    // vanish in a join.
    std::vector<SCMUIObject> const pool = {SCMUIObject(static_cast<MUIObject*>(nullptr)),
                                           T(""),
                                           T("a"),
                                           T("+"),
                                           Fraction("p", "q"),
                                           Fraction("a", "b") + T("y"),
                                           T("y") + Fraction("c", "d"),
                                           SCMUIObject(new MUILinearObject()),
                                           SCMUIObject(new MUISqrt(T("2")))};
    std::vector<std::string> before;
    for (SCMUIObject const& piece : pool) before.push_back(Tree(piece));
    size_t const n = pool.size();
    for (size_t length = 1; length <= 4; ++length) {
        size_t count = 1;
        for (size_t k = 0; k < length; ++k) count *= n;
        // The code is read as a number in base 9, lowest digit first, and each digit picks a
        // piece. With length 2, code 13 gives 13 % 9 = 4 and then 13 / 9 = 1, so the fraction p/q
        // is followed by the empty text. Lengths 1 to 4 make 9 + 81 + 729 + 6561 = 7380 sequences.
        for (size_t code = 0; code < count; ++code) {
            // The running join starts from no object, so the first + also checks that a null left
            // operand yields the right one, just as a fresh builder does with its first piece.
            SCMUIObject joined(static_cast<MUIObject*>(nullptr));
            MUIRowBuilder builder;
            std::string names;
            for (size_t k = 0, c = code; k < length; ++k, c /= n) {
                joined = joined + pool[c % n];
                builder.Append(pool[c % n]);
                names += std::to_string(c % n) + " ";
            }
            EXPECT_EQ(Tree(builder.Result()), Tree(joined)) << "pieces " << names;
        }
    }
    // The same handles serve all sequences, so a join that wrote into a piece would show here as a
    // difference from the strings taken before the loops.
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(Tree(pool[i]), before[i]);
}

TEST(MathUIJoin, AppendAndPrependStringOnRows) {
    SCMUIObject endsInText = Fraction("a", "b") + T("y");
    SCMUIObject endsInObject = T("y") + Fraction("a", "b");
    SCMUIObject bang = T("!");
    // The pointer is borrowed from bang, which stays alive to the end of the test. The same tail
    // is attached to several objects, so attaching it must not change it.
    auto* tail = As<MUIString>(bang.get());
    EXPECT_EQ(Shape(endsInText->AppendString(tail)), "3:(a)/(b) 1:y! ");
    EXPECT_EQ(Shape(endsInObject->AppendString(tail)), "1:y 3:(a)/(b) 1:! ");
    // Prepending looks at the first element. This row starts with a fraction, so "!" becomes an
    // element of its own, while the next row starts with "y" and gets "!y".
    EXPECT_EQ(Shape(endsInText->PrependString(tail)), "1:! 3:(a)/(b) 1:y ");
    EXPECT_EQ(Shape(endsInObject->PrependString(tail)), "1:!y 3:(a)/(b) ");

    SCMUIObject empty(new MUILinearObject());
    EXPECT_EQ(Shape(empty->AppendString(tail)), "1:! ");
    // The result holds one "!" although AppendString was called on the same empty row just before,
    // so that call left the row empty.
    EXPECT_EQ(Shape(empty->PrependString(tail)), "1:! ");

    SCMUIObject ab = T("ab");
    SCMUIObject cd = T("cd");
    EXPECT_EQ(Text(ab->AppendString(As<MUIString>(cd.get()))), "abcd");
    EXPECT_EQ(Text(ab->PrependString(As<MUIString>(cd.get()))), "cdab");
    EXPECT_EQ(Text(ab), "ab");
}

TEST(MathUIJoin, Parenthesize) {
    SCMUIObject text = T("ab");
    // A text stays a text, with the two characters added to its string. The row below is wrapped
    // in an object of type 6 instead, since its fraction cannot be put into a string.
    SCMUIObject wrapped = text->Parenthesize();
    ASSERT_EQ(wrapped->Type(), 1);
    EXPECT_EQ(Text(wrapped), "(ab)");

    SCMUIObject row = T("a") + Fraction("b", "c");
    SCMUIObject paren = row->Parenthesize();
    ASSERT_EQ(paren->Type(), 6);
    EXPECT_EQ(Text(paren), "(a(b)/(c))");
}

TEST(MathUIRow, LengthCountsEveryElementPlusOne) {
    // A text counts its characters, a fraction counts one, and a row adds one for itself: 2 + 1 +
    // 1 = 4. An empty row therefore has length 1.
    EXPECT_EQ((T("ab") + Fraction("x", "y")).Length(), 4);
    EXPECT_EQ(SCMUIObject(new MUILinearObject()).Length(), 1);
    EXPECT_EQ(T("hello").Length(), 5);
    SCMUIObject nested(new MUILinearObject());
    // Append keeps the inner row as a nested element. Its length of 4 plus one for the outer row
    // gives 5; splicing the elements in would have given 4.
    Row(nested)->Append(T("ab") + Fraction("x", "y"));
    EXPECT_EQ(nested.Length(), 5);
}

// A cut position with the printed forms of what lies before and after it. In each case the two
// strings put together give the whole row again.
struct CutCase {
    int n;
    char const* left;
    char const* mid;
};

TEST(MathUIRow, LeftAndMidCutAcrossElements) {
    // "ab", a fraction, "cd": five positions, and a row counts one more.
    SCMUIObject row = T("ab") + Fraction("x", "y") + T("cd");
    ASSERT_EQ(row.Length(), 6);
    // The fraction takes one position and is not split: cutting at 2 leaves it on the right,
    // cutting at 3 on the left. A position of -1 acts like 0, and 5, the end of the content, gives
    // the same strings as 6, the row's length.
    for (CutCase c : {CutCase{-1, "", "ab(x)/(y)cd"}, CutCase{0, "", "ab(x)/(y)cd"}, CutCase{1, "a", "b(x)/(y)cd"},
                      CutCase{2, "ab", "(x)/(y)cd"}, CutCase{3, "ab(x)/(y)", "cd"}, CutCase{4, "ab(x)/(y)c", "d"},
                      CutCase{5, "ab(x)/(y)cd", ""}, CutCase{6, "ab(x)/(y)cd", ""}}) {
        EXPECT_EQ(Text(row.Left(c.n)), c.left) << "Left " << c.n;
        EXPECT_EQ(Text(row.Mid(c.n)), c.mid) << "Mid " << c.n;
    }
    // A cut that removes nothing returns the same object, for rows as for texts.
    EXPECT_EQ(row.Left(6).get(), row.get());
    EXPECT_EQ(row.Mid(0).get(), row.get());

    SCMUIObject text = T("abc");
    EXPECT_EQ(text.Left(3).get(), text.get());
    EXPECT_EQ(text.Mid(0).get(), text.get());
    EXPECT_TRUE(text.Mid(3)->IsEmpty());
    EXPECT_TRUE(text.Left(0)->IsEmpty());
}

TEST(MathUIRow, FlattenedVersion) {
    SCMUIObject single(new MUILinearObject());
    SCMUIObject fraction = Fraction("a", "b");
    Row(single)->Append(fraction);
    // A row with one element flattens to that element itself, so the pointers agree.
    EXPECT_EQ(Row(single)->flattened_version().get(), fraction.get());

    // Built by hand: texts side by side, an empty text and a nested row.
    SCMUIObject loose(new MUILinearObject());
    Row(loose)->Append(T("a"));
    Row(loose)->Append(T("b"));
    Row(loose)->Append(T(""));
    SCMUIObject inner = Fraction("c", "d") + T("e");
    Row(loose)->Append(inner);
    Row(loose)->Append(T("f"));
    // Flattening fuses "a", "b" and the empty text into "ab" and splices the nested row, whose
    // final "e" then joins the following "f". Unlike +, it also merges neighbouring texts that
    // were already separate elements.
    EXPECT_EQ(Shape(Row(loose)->flattened_version()), "1:ab 3:(c)/(d) 1:ef ");

    SCMUIObject texts(new MUILinearObject());
    Row(texts)->Append(T("p"));
    Row(texts)->Append(T("q"));
    SCMUIObject flat = Row(texts)->flattened_version();
    ASSERT_EQ(flat->Type(), 1);
    EXPECT_EQ(Text(flat), "pq");

    SCMUIObject none(new MUILinearObject());
    EXPECT_TRUE(Row(none)->flattened_version()->IsEmpty());
}

// A source text with its expected MathML and TeX. The plain text form has no field because it must
// equal the source.
struct PrintCase {
    char const* text;
    char const* mathml;
    char const* tex;
};

TEST(MathUIText, PrintsTokensAndSymbols) {
    // The MathML splits numbers, names and some operators into elements, yet "x=1" and "a, 1" each
    // stay in one mi. In TeX a command gets a space if a letter follows, as in "\pi r", and none
    // before a plus sign.
    const PrintCase cases[] = {
        {"", "<mrow><mi></mi></mrow>", ""},
        {"2x+1", "<mrow><mn>2</mn><mi>x</mi><mo>+</mo><mn>1</mn></mrow>", "2x+1"},
        {"3.5*y", "<mrow><mn>3.5</mn><mo>*</mo><mi>y</mi></mrow>", "3.5*y"},
        {"x=1", "<mrow><mi>x=1</mi></mrow>", "x=1"},
        {"f(a, 1)", "<mrow><mi>f</mi><mo>(</mo><mi>a, 1</mi><mo>)</mo></mrow>", "f(a, 1)"},
        {"a<b>c", "<mrow><mi>a</mi><mo>&lt;</mo><mi>b</mi><mo>&gt;</mo><mi>c</mi></mrow>", "a<b>c"},
        {"p&q|r", "<mrow><mi>p</mi><mo>&amp;</mo><mi>q</mi><mo>|</mo><mi>r</mi></mrow>", "p\\&q|r"},
        {"2\xC2\xB7x", "<mrow><mn>2</mn><mo>\xC2\xB7</mo><mi>x</mi></mrow>", "2\xC2\xB7x"},
        {"-1.25.3", "<mrow><mo>-</mo><mn>1.25.3</mn></mrow>", "-1.25.3"},
        {"x_{1}", "<mrow><mi>x_{1}</mi></mrow>", "x_{1}"},
        {"\xCE\xB1+\xCE\xA9", "<mrow><mi>\xCE\xB1</mi><mo>+</mo><mi>\xCE\xA9</mi></mrow>", "\\alpha+\\Omega"},
        {"\xCF\x80r", "<mrow><mi>\xCF\x80r</mi></mrow>", "\\pi r"},
        {"2\xCF\x80", "<mrow><mn>2</mn><mi>\xCF\x80</mi></mrow>", "2\\pi"},
        {"\xCF\x82\xCE\xA2", "<mrow><mi>\xCF\x82\xCE\xA2</mi></mrow>", "\\sigma\\Sigma"},
        {"\xCE\xB5\xCF\x89", "<mrow><mi>\xCE\xB5\xCF\x89</mi></mrow>", "\\epsilon\\omega"},
        {"\xCE\x91x\xCE\x9F\xCE\xBFk\xCE\x93", "<mrow><mi>\xCE\x91x\xCE\x9F\xCE\xBFk\xCE\x93</mi></mrow>",
         "AxOok\\Gamma"},
        {"50%#$", "<mrow><mn>50</mn><mi>%#$</mi></mrow>", "50\\%\\#\\$"},
        // Scripts and groups stay markup where they compile, and are shown
        // literally where they would not; a backslash is always a character.
        {"a_b^{c_d}", "<mrow><mi>a_b^{c_d}</mi></mrow>", "a_b^{c_d}"},
        {"x_", "<mrow><mi>x_</mi></mrow>", "x\\_"},
        {"a_b_c", "<mrow><mi>a_b_c</mi></mrow>", "a\\_b\\_c"},
        {"a^^b", "<mrow><mi>a^^b</mi></mrow>", "a\\hat{} \\hat{} b"},
        {"}x{", "<mrow><mi>}x{</mi></mrow>", "\\}x\\{"},
        {"x_{1", "<mrow><mi>x_{1</mi></mrow>", "x\\_\\{1"},
        {"a\\end", "<mrow><mi>a\\end</mi></mrow>", "a\\backslash end"},
    };
    for (PrintCase const& c : cases) {
        SCMUIObject h = T(c.text);
        EXPECT_EQ(Text(h), c.text);
        EXPECT_EQ(MathML(h), c.mathml) << c.text;
        EXPECT_EQ(Tex(h), c.tex) << c.text;
    }
}

TEST(MathUIText, MathMLNeverCarriesCharactersXmlCannotHold) {
    // Of the characters pushed here XML allows the tab, which passes through unchanged. The other
    // two each come out as the three UTF-8 bytes of the replacement character.
    CEString text(L"a");
    text.push_back(static_cast<wchar_t>(0x01));
    text.push_back(static_cast<wchar_t>(0xFFFE));
    text.push_back(L'\t');
    SCMUIObject h(text);
    EXPECT_EQ(MathML(h), "<mrow><mi>a\xEF\xBF\xBD\xEF\xBF\xBD\t</mi></mrow>");
}

TEST(MathUIRow, PrintsElementsWithoutSeparators) {
    SCMUIObject row = T("a+") + Fraction("1", "x");
    EXPECT_EQ(Text(row), "a+(1)/(x)");
    // The row writes a space after its opening mrow and nothing between elements, so the empty row
    // below still prints that one space.
    EXPECT_EQ(MathML(row),
              "<mrow> <mrow><mi>a</mi><mo>+</mo></mrow><mfrac><mrow><mn>1</mn></mrow>"
              "<mrow><mi>x</mi></mrow></mfrac></mrow>");
    EXPECT_EQ(Tex(row), "a+\\dfrac{1}{x}");

    SCMUIObject empty(new MUILinearObject());
    EXPECT_EQ(MathML(empty), "<mrow> </mrow>");
    EXPECT_EQ(Text(empty), "");
    EXPECT_EQ(Tex(empty), "");
}

TEST(MathUIRow, IntegralFollowedByItsDifferentialPrintsTheVariable) {
    // The arguments are the upper limit, the lower limit and the integrand, while the text form
    // prints the integrand first and the lower limit before the upper.
    SCMUIObject integral(new MUIIntegration(T("1"), T("0"), T("x^2")));
    SCMUIObject row = T("2*") + integral + T("dx");
    EXPECT_EQ(Text(row), "2*integrate(x^2,x,0,1)");
    // The added "+c" fuses with "dx" into the text "dx+c" before printing. Everything after the
    // "d" is taken as the variable, hence "x+c".
    EXPECT_EQ(Text(row + T("+c")), "2*integrate(x^2,x+c,0,1)");

    // Without a following "d" text, or at the end of a row, the integral
    // prints its three-argument form.
    EXPECT_EQ(Text(T("2*") + integral), "2*integrate(x^2,0,1)");
    EXPECT_EQ(Text(integral + T("+x")), "integrate(x^2,0,1)+x");
    // The element right after the integral decides. It is a root here, not a text, so the later
    // "dy" is printed as it stands.
    EXPECT_EQ(Text(integral + SCMUIObject(new MUISqrt(T("d"))) + T("dy")), "integrate(x^2,0,1)sqrt(d)dy");
    // Only the text form reads the differential.
    EXPECT_EQ(Tex(integral + T("dx")), "\\int\\limits_{0}^{1}x^2dx");
    // A summation is not an integral.
    SCMUIObject sum(new MUISummation(T("n"), T("i=1"), T("i")));
    EXPECT_EQ(Text(sum + T("dx")), "sum(i,i=1,n)dx");
}

TEST(MathUIRow, LayoutPutsElementsOnTheFirstAxis) {
    RecordingDisplaySystem system;
    ScopedDisplaySystem installed(&system);
    SCMUIObject a = Box(7, 10, 5);
    SCMUIObject b = Box(9, 20, 10);
    SCMUIObject row = a + b;
    row->ComputeLocation(0);
    // The centrelines are brought to one height: b has 10 and a has 5, so a moves down by 5. The
    // row holds the same objects as the handles a and b, which is why their boxes can be read
    // here.
    EXPECT_EQ(BoxOf(a), (Placement{0, 5, 7, 10, 5}));
    EXPECT_EQ(BoxOf(b), (Placement{7, 0, 9, 20, 10}));
    EXPECT_EQ(BoxOf(row), (Placement{0, 0, 16, 20, 10}));

    // Three elements: a deep one and a high one.
    SCMUIObject c = Box(3, 6, 3);
    SCMUIObject d = Box(4, 30, 2);
    SCMUIObject e = Box(5, 16, 14);
    SCMUIObject three = c + d + e;
    three->ComputeLocation(0);
    // The largest centreline is 14, so the tops are 14 - 3 = 11, 14 - 2 = 12 and 0. The lowest
    // bottom edge is that of d, 12 + 30 = 42, which becomes the row's height although no element
    // is that high.
    EXPECT_EQ(BoxOf(c), (Placement{0, 11, 3, 6, 3}));
    EXPECT_EQ(BoxOf(d), (Placement{3, 12, 4, 30, 2}));
    EXPECT_EQ(BoxOf(e), (Placement{7, 0, 5, 16, 14}));
    EXPECT_EQ(BoxOf(three), (Placement{0, 0, 12, 42, 14}));

    SCMUIObject one(new MUILinearObject());
    Row(one)->Append(Box(11, 13, 4));
    one->ComputeLocation(0);
    EXPECT_EQ(BoxOf(one), (Placement{0, 0, 11, 13, 4}));

    SCMUIObject none(new MUILinearObject());
    none->ComputeLocation(0);
    EXPECT_EQ(BoxOf(none), (Placement{0, 0, 0, 0, 0}));
}

TEST(MathUIText, LayoutMeasuresTextsAndEmptyTexts) {
    RecordingDisplaySystem system;
    system.textSizes[L"a"] = {5, 9};
    system.textSizes[L"xy"] = {14, 11};
    ScopedDisplaySystem installed(&system);
    SCMUIObject text = T("xy");
    text->ComputeLocation(0);
    // The centreline is half the height in whole numbers: 11 / 2 gives 5, and the empty text below
    // gets 9 / 2 = 4.
    EXPECT_EQ(BoxOf(text), (Placement{0, 0, 14, 11, 5}));
    SCMUIObject empty;
    empty->ComputeLocation(0);
    EXPECT_EQ(BoxOf(empty), (Placement{0, 0, 5, 9, 4}));

    SCMUIObject row = text + SCMUIObject(new MUISqrt(T("q"))) + T("z");
    SCMUIObject withEmpty(new MUILinearObject());
    Row(withEmpty)->Append(row);
    Row(withEmpty)->Append(empty);
    withEmpty->ComputeLocation(1);
    withEmpty->ComputeDisplayedLocation(1, 100, 200);
    withEmpty->Display(1, 100, 200);
    EXPECT_EQ(text->location.displayedX, 100);
    EXPECT_EQ(text->level, 1);
    EXPECT_EQ(system.log.front(), "text xy 1 100 200");
    // The empty text sits one lower than "xy" because the centrelines meet: 200 + 5 equals 201 +
    // 4.
    EXPECT_EQ(system.log.back(), "empty 120 201 5 9");

    // Display stores the corner but not the level.
    SCMUIObject lone = T("xy");
    lone->ComputeLocation(0);
    lone->Display(3, 10, 20);
    EXPECT_EQ(lone->level, 0);
    EXPECT_EQ(lone->location.displayedX, 10);
    EXPECT_EQ(lone->location.displayedY, 20);
}

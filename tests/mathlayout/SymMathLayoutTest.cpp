// The symbolic layout: its display system's metrics, naming, aligners and
// handles, agreement of the mirror with the numeric layout on random
// formulas, and the page script the JavaScript canvas writes from it.
#include "SymMathTestSupport.h"

#include "../frontend/ProcessRunner.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueVariables.h"
#include "base/Downcast.h"
#include "base/Utility.h"

#include <unistd.h>

#include <fstream>

namespace {

using namespace sym_test;
using mui_test::T;

// A symbolic scalar carries a current number along with its expression, and this reads the number.
double V(SymScalar const& s) { return s.RealValue().AsDouble(); }

// Tells whether a quantity has been given a name of its own, as MakeIV does, instead of being a
// number or a larger expression.
bool IsNamed(SymScalar const& s) { return s->type() == rv_intermediate_variable; }

TEST(SymMathDisplaySystem, PointSizesAndMetricsFollowTheLevel) {
    TestCanvas canvas(false);
    // Sizes are whole numbers: 11 gives 8 and 5, where three quarters and a half would be 8.25 and
    // 5.5. The size stops shrinking at level 2, and level -1 gets the smallest size too.
    for (auto [size, levels] :
         {std::pair{11, std::vector<int>{11, 8, 5, 5, 5, 5}}, std::pair{12, std::vector<int>{12, 9, 6, 6, 6, 6}}}) {
        canvas.font.size = size;
        SymMathDisplaySystem d(CEString("p"), &canvas);
        std::vector<int> got;
        for (int level : {0, 1, 2, 3, 5, -1}) got.push_back(d.PointSize(level, FontText));
        EXPECT_EQ(got, levels) << size;
    }
    canvas.font.size = 11;
    SymMathDisplaySystem d(CEString("p"), &canvas);
    const double e = 11.0 * kUnit;
    EXPECT_DOUBLE_EQ(V(d.DivideGap(0)), e * 0.3);
    EXPECT_DOUBLE_EQ(V(d.DivideGap(1)), e * 0.3 * 0.75);
    // The gaps are not rounded, and level 2 has its own factor of 0.55 before level 3 reaches 0.5.
    // Level -1 takes the 0.5 as well, so 8 becomes 4 below.
    EXPECT_DOUBLE_EQ(V(d.DivideGap(2)), e * 0.3 * 0.55);
    EXPECT_DOUBLE_EQ(V(d.DivideGap(3)), e * 0.3 * 0.5);
    EXPECT_DOUBLE_EQ(V(d.ApplySuperscriptFactor(SymScalar(8), -1)), 4);
    EXPECT_DOUBLE_EQ(V(d.SqrtTickWidth(0)), e * 0.2);
    EXPECT_DOUBLE_EQ(V(d.SqrtSlopeWidth(1)), e * 0.4 * 0.75);
    EXPECT_DOUBLE_EQ(V(d.IntegrationGap(2)), V(d.SummationGap(2)));
    SymScalar w0, h0, w1, h1;
    d.SummationSize(0, w0, h0);
    d.SummationSize(3, w1, h1);
    // The pointers are compared, not the values: both levels must share one expression object.
    EXPECT_EQ(w0.GetRValue(), w1.GetRValue()) << "the same expression at every level";
    d.EmptySize(2, w1, h1);
    EXPECT_DOUBLE_EQ(V(w1), e);
    SymScalar pw, ph, cw, ch, aw, ah;
    d.ParenthesisSize(1, SymScalar(7), SymScalar(40), pw, ph);
    d.CurlyBracketSize(1, SymScalar(7), SymScalar(40), cw, ch);
    d.AbsSize(1, SymScalar(7), SymScalar(40), aw, ah);
    // The delimiter is 1.15 times as high as its content, 40 * 1.15 = 46. Its width follows the
    // font size and level, and the content width of 7 does not enter.
    EXPECT_DOUBLE_EQ(V(ph), 46);
    EXPECT_DOUBLE_EQ(V(pw), e * 0.75);
    EXPECT_EQ(std::vector<double>({V(cw), V(ch), V(aw), V(ah)}), std::vector<double>({V(pw), V(ph), V(pw), V(ph)}));
}

TEST(SymMathDisplaySystem, DrawSqrtDrawsFourLinesAndAppendsEightQuantitiesInOrder) {
    TestCanvas canvas(false);
    SymMathDisplaySystem d(CEString("p"), &canvas);
    SymScalarList quantities;
    d.DrawSqrt(0, SymScalar(10), SymScalar(20), SymScalar(30), SymScalar(40), quantities);
    const double e = 11.0 * kUnit;
    // The sums are built up step by step because the vectors are compared for exact equality,
    // where another order of additions could differ in the last bit.
    const double x1 = 10 + e * 0.2, x2 = x1 + e * 0.4, x3 = x2 + e * 0.4;
    // 60 is the bottom edge, 20 + 40, and the final 40 is the right edge, 10 + 30. The list is
    // positional, so a change of order would fail even with the same eight values.
    const std::vector<double> expected{10, 45, x1, x2, 60, x3, 20, 40};
    ASSERT_EQ(quantities.Count(), 8);
    std::vector<double> got;
    for (SymScalar* q = quantities.head(); q != nullptr; q = quantities.next()) got.push_back(V(*q));
    EXPECT_EQ(got, expected);
    // This has to stop the test on a wrong count, since the lines below index into the log.
    ASSERT_EQ(canvas.log.size(), 4u);
    EXPECT_EQ(canvas.log[0], "line 10 45 " + TestCanvas::Value(SymScalar(SCReal(x1))) + " 45");
    EXPECT_EQ(canvas.log[3], "line " + TestCanvas::Value(SymScalar(SCReal(x3))) + " 20 40 20") << "the bar";
}

TEST(SymMUILocation, NamingTakesNamesOnlyForNonNumbers) {
    TestCanvas canvas(true);
    SymMathDisplaySystem d(CEString("q"), &canvas);
    ScopedSymSystem scoped(&d);
    NameGenerator* names = d.Names();

    SymScalar sum = SymScalar(2) + SymScalar(3);
    // MakeIV replaces its argument in place. A sum of two numbers is itself a number, so it is
    // left alone and uses up no name.
    SymMUILocation::MakeIV(names, sum);
    EXPECT_FALSE(IsNamed(sum));
    EXPECT_DOUBLE_EQ(V(sum), 5);
    SymScalar variable(CEString("v"), SCReal(4.0), false);
    SymMUILocation::MakeIV(names, variable);
    ASSERT_TRUE(IsNamed(variable));
    // Both scalars share one expression here. Naming the copy gives it a new variable with the
    // same value and leaves the first one untouched.
    SymScalar again = variable;
    SymMUILocation::MakeIV(names, again);
    EXPECT_TRUE(IsNamed(again));
    EXPECT_NE(again.GetRValue(), variable.GetRValue()) << "a named variable is named anew";
    EXPECT_DOUBLE_EQ(V(again), 4);

    // One text: only its width is a variable, so the layout takes one name.
    SymSCMUIObject text(CEString("ab"));
    // The two namings above used two names and the numeric sum none, so the next is q2. The layout
    // then takes q3 for the width, and q4 follows.
    const CEString before = names->NewName().AsString();
    text->ComputeLocation(0);
    const CEString after = names->NewName().AsString();
    EXPECT_EQ(toUTF8(before), "q2");
    EXPECT_EQ(toUTF8(after), "q4") << "exactly one name between the two";
    SymMUILocation const& box = text->location;
    EXPECT_TRUE(IsNamed(box.width));
    for (SymScalar const* s : {&box.x, &box.y, &box.height, &box.centerline}) EXPECT_FALSE(IsNamed(*s));
    EXPECT_DOUBLE_EQ(V(box.width), 2.0 * 11 * kUnit);
    EXPECT_DOUBLE_EQ(V(box.centerline), 11.0 * kUnit / 2);
}

TEST(SymMUIAligner, ConditionalsCarryTheNumericDecisions) {
    TestCanvas canvas(true);
    SymMathDisplaySystem d(CEString("a"), &canvas);
    ScopedSymSystem scoped(&d);
    SymMUILocation a, b, t;
    a.height = SymScalar(10);
    a.centerline = SymScalar(5);
    b.height = SymScalar(30);
    b.centerline = SymScalar(5);
    // Equal centrelines mean neither box moves, and the total height is the larger one, 30.
    SymHorizontalCenterlineAligner().Align(a, b, t);
    EXPECT_DOUBLE_EQ(V(a.y), 0);
    EXPECT_DOUBLE_EQ(V(b.y), 0);
    EXPECT_DOUBLE_EQ(V(t.centerline), 5);
    EXPECT_DOUBLE_EQ(V(t.height), 30);

    SymMUILocation p, q, r;
    // With a width that is a variable, which box is wider cannot be settled while the code is
    // generated. The results thus become named conditionals, even p.x, whose present value is 0.
    p.width = SymScalar(CEString("wp"), SCReal(7.0), false);
    q.width = SymScalar(4);
    SymVerticalCenteredAligner().Align(p, q, r);
    EXPECT_TRUE(IsNamed(r.width) && IsNamed(q.x) && IsNamed(p.x)) << "decided by the generated code";
    // (7 - 4) / 2 is kept as 1.5, where whole-number arithmetic would give 1.
    EXPECT_DOUBLE_EQ(V(q.x), 1.5) << "exact halving";
    EXPECT_DOUBLE_EQ(V(p.x), 0);
    EXPECT_DOUBLE_EQ(V(r.width), 7);

    SymSCMUIObjectList empty;
    // An empty list has no item to take a minimum from and answers 0.
    EXPECT_DOUBLE_EQ(V(empty.MinimumY0()), 0);
    SymSCMUIObjectList one;
    SymSCMUIObject item(CEString("x"));
    item->location.y = SymScalar(CEString("yy"), SCReal(3.0), false);
    one.AppendHandle(item);
    EXPECT_EQ(one.MinimumY0().GetRValue(), item->location.y.GetRValue()) << "no conditional for one item";
}

TEST(SymSCMUIObject, CountsAndReleases) {
    SymSCMUIObject text(CEString("t"));
    EXPECT_EQ(text->referenceCount, 1);
    // Self-assignment at a count of one: letting go of the old object before holding the new one
    // would destroy it.
    text = text;
    SymSCMUIObject copy = text;
    // Assigning an object to a handle that already holds it must leave the count at 2.
    copy = text;
    EXPECT_EQ(text->referenceCount, 2);
    SymSCMUIObjectList list;
    list.AppendHandle(text);
    SymSCMUIObjectList other(list);
    // The list adds one reference and its copy another, so list copies share their items and do
    // not clone them.
    EXPECT_EQ(text->referenceCount, 4);
    SymSCMUIObject out;
    EXPECT_TRUE(other.pop(out));
    // The second pop finds the list empty and reports false. It leaves the handle from the first
    // pop as it was, or the count below would be 3.
    EXPECT_FALSE(other.pop(out));
    EXPECT_EQ(text->referenceCount, 4) << "the popped handle is out";
    {
        SymSCMUIObject fraction(new SymMUIDivide(text, SymSCMUIObject(CEString("d"))));
        EXPECT_EQ(text->referenceCount, 5);
    }
    EXPECT_EQ(text->referenceCount, 4) << "the fraction released its children";
}

// Boxes of the numeric layout and of the evaluated mirror, side by side.
void CompareBoxes(MUILocation const& n, SymMUILocation const& s, std::string const& where, int& mismatches) {
    const int numbers[] = {n.x, n.y, n.width, n.height, n.centerline, n.displayedX, n.displayedY};
    SymScalar const* symbols[] = {&s.x, &s.y, &s.width, &s.height, &s.centerline, &s.displayedX, &s.displayedY};
    static char const* const fields[] = {"x", "y", "width", "height", "centerline", "displayedX", "displayedY"};
    for (int k = 0; k < 7; ++k) {
        // The allowed difference is relative with a floor: 1e-12 for values up to 1, and 2e-10 for
        // a value of 200.
        const double value = V(*symbols[k]);
        // The real metric factors leave at most a rounding of the last bits.
        if (std::fabs(value - numbers[k]) > 1e-12 * std::max(1.0, std::fabs(value)) && ++mismatches <= 5) {
            ADD_FAILURE() << where << " " << fields[k] << ": numeric " << numbers[k] << ", symbolic " << value;
        }
    }
}

// Walks both trees in step and compares the boxes at every pair of nodes. The path grows by one
// type code per level, for example "seed 5/8/3" for a fraction in a row. A type mismatch leaves
// this call at once, since the casts below rely on equal types.
void CompareTrees(MUIObject* n, SymMUIObject* s, std::string const& where, int& mismatches) {
    ASSERT_EQ(n->Type(), s->Type()) << where;
    CompareBoxes(n->location, s->location, where, mismatches);
    const std::string here = where + "/" + std::to_string(n->Type());
    switch (n->Type()) {
    case 8: {
        SCMUIObjectListIterator ni(As<MUILinearObject>(n)->children);
        SymSCMUIObjectListIterator si(As<SymMUILinearObject>(s)->children);
        SCMUIObject* a = ni.Head();
        SymSCMUIObject* b = si.Head();
        for (; a != nullptr && b != nullptr; a = ni.Next(), b = si.Next())
            CompareTrees(a->get(), b->get(), here, mismatches);
        // The loop ends with the shorter row, so both walks must have run out together; otherwise
        // one tree has extra elements.
        EXPECT_EQ(a == nullptr, b == nullptr);
        break;
    }
    case 7: {
        auto* na = As<MUIArray>(n);
        auto* sa = As<SymMUIArray>(s);
        for (size_t k = 0; k < na->cells.size(); ++k)
            CompareTrees(na->cells[k].get(), sa->cells[k].get(), here, mismatches);
        break;
    }
    case 2: CompareTrees(As<MUISqrt>(n)->first.get(), As<SymMUISqrt>(s)->first.get(), here, mismatches); break;
    case 3:
    case 4:
    // These three kinds have two children each and are reached through their common base class, so
    // one branch serves them all.
    case 5: {
        auto* nb = As<MUIBinaryObject>(n);
        auto* sb = As<SymMUIBinaryObject>(s);
        CompareTrees(nb->first.get(), sb->first.get(), here, mismatches);
        CompareTrees(nb->second.get(), sb->second.get(), here, mismatches);
        break;
    }
    case 6:
    case 9:
    case 13: {
        auto* np = As<MUIParentheses>(n);
        auto* sp = As<SymMUIParentheses>(s);
        for (auto [nl, sl] : {std::pair{&np->leftParenthesis, &sp->leftParenthesis},
                              std::pair{&np->rightParenthesis, &sp->rightParenthesis}}) {
            MUILocation box = *nl;
            SymMUILocation sym = *sl;
            // The displayed corner of a delimiter is cleared on both sides, leaving its size and
            // its position within the parent to compare. This is done on copies, so the trees keep
            // their values.
            box.displayedX = box.displayedY = 0;
            sym.displayedX = sym.displayedY = SymScalar(0);
            CompareBoxes(box, sym, here + " delimiter", mismatches);
        }
        CompareTrees(np->first.get(), sp->first.get(), here, mismatches);
        break;
    }
    // Both kinds are handled as a summation: one symbol box and three children. The symbol's
    // displayed corner is cleared on copies as for the delimiters.
    case 10:
    case 11: {
        auto* ns = As<MUISummation>(n);
        auto* ss = As<SymMUISummation>(s);
        MUILocation box = ns->symbol;
        SymMUILocation sym = ss->symbol;
        box.displayedX = box.displayedY = 0;
        sym.displayedX = sym.displayedY = SymScalar(0);
        CompareBoxes(box, sym, here + " symbol", mismatches);
        CompareTrees(ns->first.get(), ss->first.get(), here, mismatches);
        CompareTrees(ns->second.get(), ss->second.get(), here, mismatches);
        CompareTrees(ns->third.get(), ss->third.get(), here, mismatches);
        break;
    }
    // Kinds without a branch have no children to descend into here, and their own box was compared
    // before the switch.
    default: break;
    }
}

// The numeric layout rounds where the metrics are not whole numbers (a
// delimiter 1.15 times a height that is not a multiple of 20); such formulas
// are passed over, and 300 formulas with whole metrics are compared.
TEST(SymMathMirror, ThreeHundredRandomFormulasAgreeWithTheNumericLayout) {
    int compared = 0;
    uint32_t seed = 0;
    // The second bound ends the loop even if too many formulas are passed over, and the check
    // after it then fails on the count.
    while (compared < 300 && seed < 600) {
        ++seed;
        FormulaMaker maker(seed);
        SCMUIObject formula = maker.Make(1 + static_cast<int>(seed % 4));
        MirrorDisplaySystem numeric;
        {
            mui_test::ScopedDisplaySystem scoped(&numeric);
            formula->ComputeLocation(0);
            formula->ComputeDisplayedLocation(0, 0, 0);
        }
        // The flag can be read only now, because it is raised while the numeric layout asks for
        // its metrics. It starts afresh with each formula, as the system is created inside the
        // loop.
        if (numeric.fractional) continue;
        ++compared;
        // The mirror is built from the formula after the numeric layout, whose system has already
        // gone out of scope. The symbolic layout then fills the mirror's own boxes.
        SymSCMUIObject mirror = formula->CreateSymSCMUIObject();
        ASSERT_EQ(mirror->referenceCount, 1);
        TestCanvas canvas(seed % 2 == 0);
        SymMathDisplaySystem system(CEString("m"), &canvas);
        ScopedSymSystem scoped(&system);
        SymScalarList quantities;
        TypesetSymbolic(mirror, quantities);
        int mismatches = 0;
        CompareTrees(formula.get(), mirror.get(), "seed " + std::to_string(seed), mismatches);
        ASSERT_EQ(mismatches, 0) << "seed " << seed << ": " << toUTF8(formula->AsString());
    }
    EXPECT_EQ(compared, 300);
    // With 300 compared, a seed below 360 means that at most 59 were passed over.
    EXPECT_LT(seed, 360u) << "few formulas are passed over";
}

TEST(SymMathMirror, EveryKindDrawsItsQuantitiesAndNamesEveryBox) {
    auto* grid = new MUIArray(2, 1);
    // The handle takes charge of the grid, and the raw pointer is kept just to fill the cells
    // afterwards.
    SCMUIObject cases(grid);
    grid->Cell(0, 0) = T("1");
    grid->Cell(1, 0) = T("2");
    SCMUIObject formula = SCMUIObject(new MUIDivide(T("a"), SCMUIObject(new MUISqrt(T("b"))))) +
                          SCMUIObject(new MUIAbs(T("c"))) + SCMUIObject(new MUIPiecewise(cases)) +
                          SCMUIObject(new MUISummation(T("n"), T("k"), T("k")));
    TestCanvas canvas(true);
    SymMathDisplaySystem system(CEString("m"), &canvas);
    ScopedSymSystem scoped(&system);
    SymSCMUIObject mirror = formula->CreateSymSCMUIObject();
    SymScalarList quantities;
    TypesetSymbolic(mirror, quantities);
    // Texts append 2 each (8 texts), the fraction 4, the root 8, the bars 10,
    // the brace 6 and the summation 4.
    EXPECT_EQ(quantities.Count(), 8 * 2 + 4 + 8 + 10 + 6 + 4);
    int texts = 0, lines = 0;
    // The conditional picks which counter to raise, so anything that is not a text counts as a
    // line. The brace and the summation sign add quantities but no log entry: 8 + 7 accounts for
    // the whole log.
    for (std::string const& entry : canvas.log) (entry.rfind("text", 0) == 0 ? texts : lines) += 1;
    EXPECT_EQ(texts, 8);
    EXPECT_EQ(lines, 1 + 4 + 2) << "bar, root and two absolute-value bars";
    EXPECT_TRUE(IsNamed(mirror->location.width));
    // The outermost corner is placed at 0, so it may remain a plain number and need no name.
    EXPECT_TRUE(IsNamed(mirror->location.displayedX) || V(mirror->location.displayedX) == 0);

    SymScalarList again;
    const size_t logged = canvas.log.size();
    // Drawing works from the boxes already computed and appends to whatever list it is given, so a
    // new list gets the same count while the canvas log doubles.
    mirror->Display(0, SymScalar(0), SymScalar(0), again);
    EXPECT_EQ(again.Count(), quantities.Count()) << "drawing twice appends the quantities again";
    EXPECT_EQ(canvas.log.size(), 2 * logged);
}

// ------------------------------------------------------------ page script

std::string PageScript(SCMUIObject const& formula) {
    codefragment drawing;
    JavaScriptMathCanvas canvas(CEString("ctx"), &drawing, CEString("'black'"), CEString("0"), CEString("0"));
    SymMathDisplaySystem system(CEString("L"), &canvas);
    ScopedSymSystem scoped(&system);
    SymSCMUIObject mirror = formula->CreateSymSCMUIObject();
    SymScalarList quantities;
    TypesetSymbolic(mirror, quantities);
    JavaScriptAppletCodeGenerator page;
    SymScalarList inputs, locals;
    page.GetInputsAndLocals(quantities, inputs, locals);
    std::string measures;
    for (SymScalar* input = inputs.head(); input != nullptr; input = inputs.next()) {
        // Of the inputs, just the measured text dimensions are declared here, each as a variable
        // set to its measuring expression; other inputs are skipped.
        if ((*input)->type() != rv_string_dimension_variable) continue;
        auto const* measured = As<RVStringDimensionVariable>(input->GetRValue());
        measures += "var " + toUTF8(measured->Name().AsString()) + " = " + toUTF8(measured->Dimension()) + ";\n";
    }
    codefragment code;
    codefragment extra;
    page.GenerateCode(CEString("layout"), quantities, code, extra, false);
    // The order matters when the script runs: the text measures must exist before layout() is
    // called, and the drawing statements come last because they use the values it computes.
    return measures + toUTF8(code.text) + "layout();\n" + toUTF8(drawing.text);
}

std::string WriteScript(std::string const& name, std::string const& text) {
    // The process id in the name keeps test runs going on at the same time from overwriting each
    // other's files.
    std::string path = std::string(LUMBRA_TEST_TMPDIR) + "/" + name + "_" + std::to_string(getpid()) + ".js";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before its path is returned and node reads it. Binary mode keeps the bytes unchanged.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(SymMathPageScript, RandomFormulasParseAndHostileTextsStayText) {
    if (access("/usr/bin/node", X_OK) != 0) GTEST_SKIP() << "node not installed";
    std::vector<std::string> paths;
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        // Seeds 1001 to 1050 lie outside the range the mirror test uses, so these are other
        // starting points.
        FormulaMaker maker(1000 + seed);
        paths.push_back(WriteScript("formula" + std::to_string(seed), PageScript(maker.Make(3))));
    }
    // The checker compiles each file without running it, so the drawing functions need not exist.
    // It exits normally even after syntax errors, which is why its printed failure count is
    // compared as well.
    std::string checker =
        "const vm = require('vm'), fs = require('fs');\n"
        "let bad = 0;\n"
        "for (const p of process.argv.slice(2)) {\n"
        "  try { new vm.Script(fs.readFileSync(p, 'utf8')); } catch (e) { bad++; console.log(p + ': ' + e); }\n"
        "}\n"
        "console.log('failures ' + bad);\n";
    std::vector<std::string> args{WriteScript("check", checker)};
    args.insert(args.end(), paths.begin(), paths.end());
    ProcessResult parsed = RunProcess("/usr/bin/node", args, "");
    ASSERT_EQ(parsed.exitStatus, 0) << parsed.err;
    EXPECT_EQ(parsed.out, "failures 0\n");

    // The text holds a closing script tag, both kinds of quote and a final backslash, which
    // unescaped would swallow the quote that ends a string literal.
    const std::string hostile = "</script><b>'q\"\\x\\";
    SCMUIObject formula = SCMUIObject(new MUIDivide(SCMUIObject(CEString(hostile)), mui_test::T("2")));
    const std::string script = PageScript(formula);
    // An HTML parser ends a script element at this sequence even inside a JavaScript string, so it
    // must not occur anywhere in the output, while the running script must still produce it.
    EXPECT_EQ(script.find("</script"), std::string::npos);
    std::string runner =
        "const vm = require('vm'), fs = require('fs');\n"
        "const shown = [];\n"
        "const context = { ctx: null, TranMat: null,\n"
        "  drawScreenStringOffset: (m, c, l, t, x, y, text) => shown.push(text),\n"
        "  drawScreenLineOffset: () => {}, drawParenthesisOffset: () => {}, drawCurlyBracketOffset: () => {},\n"
        "  screenTextWidth: (c, text, font) => 10 * text.length, Math: Math };\n"
        "vm.runInNewContext(fs.readFileSync(process.argv[2], 'utf8'), context);\n"
        "process.stdout.write(JSON.stringify(shown));\n";
    ProcessResult run =
        RunProcess("/usr/bin/node", {WriteScript("runner", runner), WriteScript("hostile", script)}, "");
    ASSERT_EQ(run.exitStatus, 0) << run.err << "\n" << script;
    // The output is JSON, so the quote and the backslashes appear escaped once more. Undone, the
    // first entry equals the original text; the denominator follows it.
    EXPECT_EQ(run.out, "[\"</script><b>'q\\\"\\\\x\\\\\",\"2\"]") << script;
}

} // namespace

namespace {

// A long row and a deep nesting: every quantity refers to named neighbours,
// so the page code grows in step with the formula.
TEST(SymMathPageScript, CodeGrowsInStepWithTheFormula) {
    for (int n : {10, 30}) {
        auto* row = new MUILinearObject();
        SCMUIObject wide(row);
        // Append keeps the texts apart as n elements; joined with + they would fuse into a single
        // text and there would be no long row to measure.
        for (int k = 0; k < n; ++k) row->Append(T(k % 2 == 0 ? "x" : "12"));
        SCMUIObject deep = T("a");
        // Each round puts the formula so far into the numerator of a new fraction after a "b", so
        // the nesting is n levels deep.
        for (int k = 0; k < n; ++k) deep = T("b") + SCMUIObject(new MUIDivide(deep, T("c")));
        for (SCMUIObject const& formula : {wide, deep}) {
            const size_t length = PageScript(formula).size();
            // For n = 30 the script must have between 1500 and 45000 characters. Writing out a
            // neighbour's whole expression instead of its name would make the deep formula outgrow
            // such a linear bound, and the lower limit catches a script that is nearly empty.
            EXPECT_LT(length, static_cast<size_t>(n) * 1500) << n;
            EXPECT_GT(length, static_cast<size_t>(n) * 50) << n;
        }
    }
}

} // namespace

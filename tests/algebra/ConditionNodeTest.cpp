// Logical, relational, if-zero and either-or nodes: numeric values, exact
// truth tests, fraction clearing, derivatives and texts in every notation.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConditionTestSupport.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/simplify.h"

using namespace rvtest;

namespace {

// Builds small condition trees from variables and numbers, then checks what the nodes answer when
// asked for a number, an exact truth code, a text, a derivative or a simplified form. The factory
// helpers wrap each new node in a SymScalar, so the tests can nest conditions like ordinary
// expressions. Most tests walk a table of rows and attach the row's name to each failure. Numeric
// and exact answers are separate paths: AsSCReal gives a number, while IsExactlySatisfied gives 2
// for holds, 1 for fails and 0 for undecided.
SymScalar And(SymScalar const& a, SymScalar const& b) { return SymScalar(new LogicalAndRValue(a, b)); }
SymScalar Or(SymScalar const& a, SymScalar const& b) { return SymScalar(new LogicalOrRValue(a, b)); }
SymScalar Not(SymScalar const& a) { return SymScalar(new LogicalNotRValue(a)); }
// The two flags go straight into the node and are read back through EllipseFlag and WholeEquation.
// The second one changes behaviour: RationalSimplify clears fractions across the equals sign only
// when it is true.
SymScalar Equal(SymScalar const& a, SymScalar const& b, bool ellipse = false, bool whole = true) {
    return SymScalar(new EqualRValue(a, b, ellipse, whole));
}
// The code stands between the operands here, but the constructor takes it last. 0 is <, 1 is <=, 2
// is >= and 3 is >. Other codes are accepted as well, and several tests pass them on purpose.
SymScalar Relation(SymScalar const& a, int code, SymScalar const& b) {
    return SymScalar(new InequalityRValue(a, b, code));
}
// The first value belongs to a test of zero, the second to any other test. With exact set,
// Evaluate picks the first value only for a test that is exactly zero; without it, a tiny number
// such as 1e-9 is enough.
SymScalar IfZero(SymScalar const& t, SymScalar const& a, SymScalar const& b, bool exact = true) {
    return SymScalar(new IfZeroRValue(t, a, b, exact));
}

// Linear notations bracket each operand even when it is a single variable, which keeps nested
// connectives unambiguous; the layout text shows the same operands without brackets. Spacing is
// part of the expected text: "text" puts a blank before not, and the code generators put none
// around the connective.
TEST(LogicalNodes, TextsInEveryNotation) {
    SymScalar a = Var("a"), b = Var("b"), x = Var("x"), y = Var("y"), z = Var("z");
    SymScalar both = And(a, b), either = Or(a, b), neither = Not(a);
    CheckTexts({
        {"and", both, "text", "(a) and (b)"},
        {"and", both, "c", "(a) && (b)"},
        {"and", both, "c#", "(a) && (b)"},
        {"and", both, "java", "(a) && (b)"},
        {"and", both, "mathematica", "(a) && (b)"},
        {"and", both, "vb", "(a) And (b)"},
        {"and", both, "vba", "(a) And (b)"},
        {"and", both, "maple", "(a) and (b)"},
        {"and", both, "maxima", "(a) and (b)"},
        {"and", both, "nspire", "(a) and (b)"},
        {"and", both, "code", "(a)&&(b)"},
        {"and", both, "python", "(a)and(b)"},
        {"and", both, "vbcode", "(a)And(b)"},
        {"and", both, "layout", "a and b"},
        {"or", either, "text", "(a) or (b)"},
        {"or", either, "c", "(a) || (b)"},
        {"or", either, "vb", "(a) Or (b)"},
        {"or", either, "mupad", "(a) or (b)"},
        {"or", either, "code", "(a)||(b)"},
        {"or", either, "python", "(a)or(b)"},
        {"not", neither, "text", " not (a)"},
        {"not", neither, "c", "!(a)"},
        {"not", neither, "java", "!(a)"},
        {"not", neither, "mathematica", "! (a)"},
        {"not", neither, "vb", "Not (a)"},
        {"not", neither, "derive", "not (a)"},
        {"not", neither, "code", "!(a)"},
        {"not", neither, "python", "not(a)"},
        {"not", neither, "layout", " not a"},
        {"nested", Or(And(x, y), z), "text", "((x) and (y)) or (z)"},
        {"numbers", And(Int(1), Int(2)), "c", "(1.0) && (2.0)"},
    });
}

// And and Or count an operand as true only if it equals 1, so "2 and 2" gives 0 and so does
// 0.9999999. Not looks for 0 instead: it gives 1 for 0 and -0, and 0 for everything else. Hence
// Not is no complement for other numbers, as 2 is not true for And, yet "not 2" is 0 too.
TEST(LogicalNodes, NumericTruthCountsOnlyTheValueOneExactly) {
    SymScalar indeterminate{SCReal(nt_indeterminate)};
    // The value is 1 but the derivatives are not zero, so the row with this operand shows that
    // they do not leak into the truth value.
    SymScalar moving{SCReal(SCPrimitiveReal(1.0), SCPrimitiveReal(3.0), SCPrimitiveReal(4.0))};
    struct Row {
        char const* name;
        SymScalar node;
        double expected;
    };
    Row rows[] = {
        {"1 and 1", And(Real(1), Real(1)), 1},
        {"1 and 0.9999999", And(Real(1), Real(0.9999999)), 0},
        {"2 and 2", And(Int(2), Int(2)), 0},
        {"0 or 1", Or(Int(0), Int(1)), 1},
        {"1 or indeterminate", Or(Int(1), indeterminate), 1},
        {"2 or 3", Or(Int(2), Int(3)), 0},
        {"not 0", Not(Int(0)), 1},
        {"not -0", Not(Real(-0.0)), 1},
        {"not 2", Not(Int(2)), 0},
        {"not 0.5", Not(Real(0.5)), 0},
        {"not indeterminate", Not(indeterminate), 0},
        {"not infinity", Not(Infinity(1)), 0},
        {"moving operands", And(moving, moving), 1},
    };
    // A truth value is a finite constant: its derivatives are zero and it stays finite even when
    // an operand is indeterminate or infinite.
    for (Row const& row : rows) {
        SCReal value = row.node->AsSCReal();
        EXPECT_EQ(value.AsDouble(), row.expected) << row.name;
        EXPECT_TRUE(value.IsFinite()) << row.name;
        EXPECT_EQ(value.FirstDerivative().Value(), 0.0) << row.name;
        EXPECT_EQ(value.SecondDerivative().Value(), 0.0) << row.name;
    }
}

// One decisive operand settles a connective whatever the other is: a false one makes And fail, a
// true one makes Or hold, in either order. Otherwise an undecided operand leaves the result
// undecided, and Not swaps 2 and 1 but keeps 0.
TEST(LogicalNodes, ExactTestIsThreeValued) {
    SymScalar x = Var("x"), y = Var("y");
    SymScalar holds = Relation(Int(1), 0, Int(2));
    SymScalar fails = Relation(Int(2), 0, Int(1));
    SymScalar undecided = Relation(x, 0, y);
    // The table relies on these three codes, so the test stops here if a plain relation does not
    // supply them.
    ASSERT_EQ(holds->IsExactlySatisfied(), 2);
    ASSERT_EQ(fails->IsExactlySatisfied(), 1);
    ASSERT_EQ(undecided->IsExactlySatisfied(), 0);
    struct Row {
        char const* name;
        SymScalar node;
        int expected;
    };
    // The last two rows separate the exact test from the numeric one. "not 0" is numerically 1,
    // but its exact answer is 0, because a number is an expression and not a condition.
    Row rows[] = {
        {"true and true", And(holds, holds), 2},
        {"true and undecided", And(holds, undecided), 0},
        {"false and undecided", And(fails, undecided), 1},
        {"undecided and false", And(undecided, fails), 1},
        {"true or undecided", Or(holds, undecided), 2},
        {"undecided or true", Or(undecided, holds), 2},
        {"false or undecided", Or(fails, undecided), 0},
        {"false or false", Or(fails, fails), 1},
        {"not true", Not(holds), 1},
        {"not false", Not(fails), 2},
        {"not undecided", Not(undecided), 0},
        {"an expression is no condition", And(x, holds), 0},
        {"a number is no condition", Not(Int(0)), 0},
    };
    for (Row const& row : rows) EXPECT_EQ(row.node->IsExactlySatisfied(), row.expected) << row.name;
}

// The derivative goes through the connective into both operands and, inside them, to both sides of
// each relation. With y held constant, x^2<y becomes x*2<0, and x=1 becomes 1=0 under the Not.
TEST(LogicalNodes, DerivativeKeepsTheConnective) {
    SymScalar x = Var("x", 1.0), y = Var("y", 2.0), z = Var("z");
    SymScalar condition = And(Relation(pow(x, Int(2)), 0, y), Not(Equal(x, Int(1))));
    SymScalar derivative = condition.DerivativeTop(x);
    ASSERT_EQ(derivative.type(), rv_logical_and);
    EXPECT_EQ(derivative->First().type(), rv_inequality);
    EXPECT_EQ(derivative->Second().type(), rv_logical_not);
    EXPECT_EQ(Printed(derivative->Evaluate(), "text"), "((x*2)<0) and ( not (1=0))");
    // A condition that does not contain the variable gives a plain zero, not a connective of zero
    // relations.
    EXPECT_TRUE(condition.DerivativeTop(z).IsZero());
}

// Text and layout use the single signs for at most and at least, while the source notations and
// nspire spell them with two characters. A code outside 0 to 3 has no operator, so its operands
// print side by side as "xy".
TEST(Relations, OperatorTextsByNotation) {
    SymScalar x = Var("x"), y = Var("y");
    SymScalar equation = Equal(x, y);
    SymScalar at_most = Relation(x, 1, y);
    SymScalar at_least = Relation(x, 2, y);
    SymScalar stray = Relation(x, 7, y);
    CheckTexts({
        {"equation", equation, "text", "x=y"},
        {"equation", equation, "c", "x==y"},
        {"equation", equation, "c#", "x==y"},
        {"equation", equation, "java", "x==y"},
        {"equation", equation, "mathematica", "x==y"},
        {"equation", equation, "code", "x==y"},
        {"equation", equation, "python", "x==y"},
        {"equation", equation, "vb", "x=y"},
        {"equation", equation, "vba", "x=y"},
        {"equation", equation, "maple", "x=y"},
        {"equation", equation, "mupad", "x=y"},
        {"equation", equation, "derive", "x=y"},
        {"equation", equation, "maxima", "x=y"},
        {"equation", equation, "nspire", "x=y"},
        {"equation", equation, "layout", "x=y"},
        {"at most", at_most, "text", "x\u2264y"},
        {"at most", at_most, "layout", "x\u2264y"},
        {"at most", at_most, "c", "x<=y"},
        {"at most", at_most, "java", "x<=y"},
        {"at most", at_most, "maple", "x<=y"},
        {"at most", at_most, "mathematica", "x<=y"},
        {"at most", at_most, "vb", "x<=y"},
        {"at most", at_most, "code", "x<=y"},
        {"at least", at_least, "text", "x\u2265y"},
        {"at least", at_least, "nspire", "x>=y"},
        {"less", Relation(x, 0, y), "text", "x<y"},
        {"greater", Relation(x, 3, y), "c", "x>y"},
        {"stray code", stray, "text", "xy"},
        {"stray code", stray, "c", "xy"},
        {"stray code", stray, "layout", "xy"},
    });
    // The missing operator comes back as an empty string from each of these accessors.
    auto* inequality = As<InequalityRValue>(stray.GetRValue());
    EXPECT_TRUE(inequality->InequalitySymbol().empty());
    EXPECT_TRUE(inequality->CInequalitySymbol().empty());
    EXPECT_TRUE(inequality->MathMLTag().empty());
}

// The whole text must match an operator; a leading blank or a doubled sign is not recognised.
// Unrecognised and empty texts give 0, the same code as "<", so a result of 0 does not prove that
// the text was "<".
TEST(Relations, InequalityTypeOfOperatorText) {
    struct Row {
        CEString text;
        int expected;
    };
    Row rows[] = {
        {CEString("<"), 0},  {CEString(""), 0},        {CEString("=<"), 0}, {CEString(L"\u2264\u2264"), 0},
        {CEString("<="), 1}, {CEString(L"\u2264"), 1}, {CEString(">="), 2}, {CEString(L"\u2265"), 2},
        {CEString(">"), 3},  {CEString("=="), 0},      {CEString(" <"), 0},
    };
    for (Row const& row : rows) EXPECT_EQ(InequalityRValue::InequalityType(row.text), row.expected) << Utf8(row.text);
}

// The numeric comparison uses the values as they are, so 1 and 1+1e-10 are unequal here, whereas
// the exact test leaves such close numbers undecided. A code outside 0 to 3 gives 0, whatever the
// operands.
TEST(Relations, NumericValueIsOneOrZeroWithoutTolerance) {
    struct Row {
        char const* name;
        SymScalar node;
        double expected;
    };
    Row rows[] = {
        {"2 < 2", Relation(Int(2), 0, Int(2)), 0},
        {"2 <= 2", Relation(Int(2), 1, Int(2)), 1},
        {"2 >= 2", Relation(Int(2), 2, Int(2)), 1},
        {"3 > 2", Relation(Int(3), 3, Int(2)), 1},
        {"1 = 1 + 1e-10", Equal(Real(1), Real(1 + 1e-10)), 0},
        {"1 = 1", Equal(Real(1), Real(1)), 1},
        {"stray code", Relation(Int(1), 9, Int(2)), 0},
        {"negative code", Relation(Int(1), -1, Int(2)), 0},
    };
    for (Row const& row : rows) {
        SCReal value = row.node->AsSCReal();
        EXPECT_EQ(value.AsDouble(), row.expected) << row.name;
        EXPECT_TRUE(value.IsFinite()) << row.name;
    }
}

// A zero difference settles every relation: =, <= and >= hold, < and >
// fail. The sign of a difference that is not zero decides the rest; two
// numbers closer than 1e-8 stay undecided.
TEST(Relations, ExactTestSettlesZeroDifferences) {
    SymScalar x = Var("x"), y = Var("y");
    // This is positive for every real x, so its sign can be settled although x is symbolic.
    SymScalar square_plus_one = pow(x, Int(2)) + Int(1);
    struct Row {
        char const* name;
        SymScalar left;
        SymScalar right;
        int expected[5]; // =, <, <=, >=, >
    };
    // The limit of 1e-8 shows in the close pairs: 1 and 1+5e-9 are undecided in all five columns,
    // even for equality, while 1 and 1+1e-7 count as different and in order.
    Row rows[] = {
        {"0 and 0", Int(0), Int(0), {2, 1, 2, 2, 1}},
        {"2 and 2", Int(2), Int(2), {2, 1, 2, 2, 1}},
        {"x and x", x, x, {2, 1, 2, 2, 1}},
        {"x+1 and x+1", x + Int(1), x + Int(1), {2, 1, 2, 2, 1}},
        {"1 and 2", Int(1), Int(2), {1, 2, 2, 1, 1}},
        {"-3 and 0", Int(-3), Int(0), {1, 2, 2, 1, 1}},
        {"x^2+1 and 0", square_plus_one, Int(0), {1, 1, 1, 2, 2}},
        {"small positive and 0", Real(1e-7), Int(0), {1, 1, 1, 2, 2}},
        {"1 and 1+5e-9", Real(1), Real(1 + 5e-9), {0, 0, 0, 0, 0}},
        {"1 and 1+1e-7", Real(1), Real(1 + 1e-7), {1, 2, 2, 1, 1}},
        {"1+1e-7 and 1", Real(1 + 1e-7), Real(1), {1, 1, 1, 2, 2}},
        {"x and y", x, y, {0, 0, 0, 0, 0}},
    };
    for (Row const& row : rows) {
        EXPECT_EQ(Equal(row.left, row.right)->IsExactlySatisfied(), row.expected[0]) << row.name << " =";
        // Column 0 holds the answer for the equation, so relation code n is found in column n + 1.
        for (int code = 0; code < 4; ++code)
            EXPECT_EQ(Relation(row.left, code, row.right)->IsExactlySatisfied(), row.expected[code + 1])
                << row.name << " code " << code;
    }
    // Without a known operator nothing can be decided, neither from a zero difference nor from one
    // with a clear sign.
    EXPECT_EQ(Relation(Int(0), 5, Int(0))->IsExactlySatisfied(), 0);
    EXPECT_EQ(Relation(Int(1), -2, Int(3))->IsExactlySatisfied(), 0);
}

// Cross-multiplying turns a/b = c/d into a*d = c*b. The rebuilt relation has to carry over the
// flags or the code of the one it replaces.
TEST(Relations, RationalSimplifyClearsFractions) {
    SymScalar a = Var("a"), b = Var("b"), c = Var("c"), d = Var("d");
    SymScalar cleared_equation = Equal(a * d, c * b);
    // The ellipse flag differs from the helper's default, so a result rebuilt without copying it
    // would be noticed.
    SymScalar equation = Equal(a / b, c / d, true, true);
    SymScalar got = equation->RationalSimplify();
    ASSERT_EQ(got.type(), rv_equal);
    // Both sides are evaluated before the comparison, so the check does not depend on how the
    // products were first put together.
    EXPECT_TRUE(SameTree(got->First()->Evaluate(), (a * d)->Evaluate())) << Text(got);
    EXPECT_TRUE(SameTree(got->Second()->Evaluate(), (c * b)->Evaluate())) << Text(got);
    EXPECT_TRUE(As<EqualRValue>(got.GetRValue())->EllipseFlag());
    EXPECT_TRUE(As<EqualRValue>(got.GetRValue())->WholeEquation());
    // The cleared equation was built with the ellipse flag off and the result has it on, yet they
    // compare as equal: the canonical comparison does not tell them apart by that flag.
    EXPECT_EQ(got.Compare(cleared_equation, CanonicalComparison()), 0) << Text(got);

    // With the whole flag off, the two sides are not combined. The check is on the pointer: the
    // very same node must come back, not an equal copy.
    SymScalar side_by_side = Equal(a / b, c / d, false, false);
    EXPECT_EQ(side_by_side->RationalSimplify().GetRValue(), side_by_side.GetRValue());

    for (int code = 0; code < 4; ++code) {
        SymScalar relation = Relation(a / b, code, c / d)->RationalSimplify();
        ASSERT_EQ(relation.type(), rv_inequality);
        EXPECT_EQ(As<InequalityRValue>(relation.GetRValue())->Relation(), code);
        EXPECT_TRUE(SameTree(relation, Relation(a * d, code, c * b))) << Text(relation);
    }
}

TEST(Relations, DerivativeDifferentiatesBothSides) {
    SymScalar x = Var("x", 1.0), y = Var("y", 2.0), z = Var("z");
    // Both flags are the opposite of the helper's defaults, so the checks below fail if the
    // derivative is built without copying them.
    SymScalar equation = Equal(pow(x, Int(2)), y, true, false);
    SymScalar derivative = equation.DerivativeTop(x);
    ASSERT_EQ(derivative.type(), rv_equal);
    EXPECT_EQ(Printed(derivative->Evaluate(), "text"), "(x*2)=0");
    EXPECT_TRUE(As<EqualRValue>(derivative.GetRValue())->EllipseFlag());
    EXPECT_FALSE(As<EqualRValue>(derivative.GetRValue())->WholeEquation());

    // The left side x*y gives y and the right side x gives 1, while code 2 stays >=. C output
    // writes the integer 1 as 1.0.
    SymScalar inequality = Relation(x * y, 2, x).DerivativeTop(x);
    ASSERT_EQ(inequality.type(), rv_inequality);
    EXPECT_EQ(As<InequalityRValue>(inequality.GetRValue())->Relation(), 2);
    EXPECT_EQ(Printed(inequality->Evaluate(), "c"), "y>=1.0");
    EXPECT_TRUE(equation.DerivativeTop(z).IsZero());
}

// The zero value is chosen when the size of the test is strictly below 1e-8: 5e-9 of either sign
// selects it, 1e-8 itself does not. Infinite and indeterminate tests select the other value. Both
// derivatives come from the chosen value too.
TEST(IfZero, NumericValueSelectsTheZeroValueBelowTheTolerance) {
    // The six numbers are all different, so a result that mixes the value of one branch with a
    // derivative of the other cannot pass.
    SymScalar zero_value{SCReal(SCPrimitiveReal(2.0), SCPrimitiveReal(5.0), SCPrimitiveReal(7.0))};
    SymScalar otherwise{SCReal(SCPrimitiveReal(3.0), SCPrimitiveReal(11.0), SCPrimitiveReal(13.0))};
    struct Row {
        char const* name;
        SymScalar test;
        bool zero;
    };
    Row rows[] = {
        {"0", Int(0), true},
        {"5e-9", Real(5e-9), true},
        {"-5e-9", Real(-5e-9), true},
        {"1e-8", Real(1e-8), false},
        {"2e-8", Real(2e-8), false},
        {"5e-8", Real(5e-8), false},
        {"-1", Int(-1), false},
        {"infinite", Infinity(1), false},
        {"indeterminate", SymScalar(SCReal(nt_indeterminate)), false},
    };
    for (Row const& row : rows) {
        SCReal value = IfZero(row.test, zero_value, otherwise)->AsSCReal();
        SCReal const& expected = row.zero ? zero_value.RealValue() : otherwise.RealValue();
        EXPECT_EQ(value.AsDouble(), expected.AsDouble()) << row.name;
        EXPECT_EQ(value.FirstDerivative().Value(), expected.FirstDerivative().Value()) << row.name;
        EXPECT_EQ(value.SecondDerivative().Value(), expected.SecondDerivative().Value()) << row.name;
    }
}

// Source notations write out the choice, as a conditional expression or as an IIf call. The
// mathematical notations, layout and MathML print only the value for a nonzero test, so t and a
// vanish from them. The conditional is bracketed as a unit, which lets it stand inside sums,
// products and other conditionals.
TEST(IfZero, TextsShowTheTestOnlyInSourceCode) {
    SymScalar t = Var("t"), a = Var("a"), b = Var("b");
    SymScalar node = IfZero(t, a, b);
    CheckTexts({
        {"if-zero", node, "c", "(fabs(t)<1.0e-7 ? a : b)"},
        {"if-zero", node, "c#", "(Math.Abs(t)<1.0e-7 ? a : b)"},
        {"if-zero", node, "java", "(Math.abs(t)<1.0e-7 ? a : b)"},
        {"if-zero", node, "vb", "IIf(abs(t)<1.0e-7 , a , b)"},
        {"if-zero", node, "vba", "IIf(abs(t)<1.0e-7 , a , b)"},
        {"if-zero", node, "code", "(fabs(t)<1.0e-7 ? a : b)"},
        {"if-zero", node, "python", "(a if math.fabs(t)<1.0e-7 else b)"},
        {"if-zero", node, "text", "b"},
        {"if-zero", node, "mathematica", "b"},
        {"if-zero", node, "maple", "b"},
        {"if-zero", node, "maxima", "b"},
        {"if-zero", node, "layout", "b"},
        {"if-zero", node, "mathml", Printed(b, "mathml")},
        {"nested", IfZero(t, IfZero(a, Int(1), Int(2)), b), "c", "(fabs(t)<1.0e-7 ? (fabs(a)<1.0e-7 ? 1.0 : 2.0) : b)"},
        {"in a sum", (node + a)->Evaluate(), "c", "(a+(fabs(t)<1.0e-7 ? a : b))"},
        {"in a sum", (node + a)->Evaluate(), "python", "(a+(a if math.fabs(t)<1.0e-7 else b))"},
        {"in a product", (node * a)->Evaluate(), "c", "((fabs(t)<1.0e-7 ? a : b)*a)"},
        {"in a product", (node * a)->Evaluate(), "java", "((Math.abs(t)<1.0e-7 ? a : b)*a)"},
        {"in a product", (node * a)->Evaluate(), "vb", "(IIf(abs(t)<1.0e-7 , a , b)*a)"},
        {"in a product", (node * a)->Evaluate(), "code", "((fabs(t)<1.0e-7 ? a : b)*a)"},
    });
}

// Once the test is known to be zero, the node disappears and its evaluated zero value takes its
// place. Otherwise the node remains with its exact flag, and its zero value, the second operand,
// is still evaluated. A symbolic test such as x stays undecided even though x carries the number
// 3.
TEST(IfZero, EvaluationPicksTheZeroValueOnlyForAZeroTest) {
    SymScalar x = Var("x", 3.0);
    SymScalar doubled = x + x;
    struct Row {
        char const* name;
        SymScalar test;
        bool exact;
        bool zero;
    };
    Row rows[] = {
        {"exact 0", Int(0), true, true},
        {"exact 0 - 0", Int(0) - Int(0), true, true},
        {"exact 1e-3", Real(1e-3), true, false},
        {"exact 3", Int(3), true, false},
        {"exact x", x, true, false},
        {"tiny 1e-9", Real(1e-9), false, true},
        {"tiny 1e-3", Real(1e-3), false, false},
    };
    for (Row const& row : rows) {
        SymScalar got = IfZero(row.test, doubled, x * Int(5), row.exact)->Evaluate();
        if (row.zero) {
            EXPECT_TRUE(SameTree(got, doubled->Evaluate())) << row.name << ": " << Text(got);
        } else {
            // The node kind is asserted before the cast below; a failure here ends the whole test,
            // not just this row.
            ASSERT_EQ(got.type(), rv_if_zero) << row.name;
            EXPECT_EQ(As<IfZeroRValue>(got.GetRValue())->ExactZeroTest(), row.exact) << row.name;
            EXPECT_TRUE(SameTree(got->Second(), doubled->Evaluate())) << row.name;
        }
    }
}

// Only the two values are differentiated: x^2 gives x*2 and x^3 gives x^2*3. The test t*x stays as
// it was, since it still has to say which branch applies, and the inexact flag goes with it.
TEST(IfZero, DerivativeKeepsTheTest) {
    SymScalar x = Var("x", 2.0), t = Var("t", 1.0);
    SymScalar node = IfZero(t * x, pow(x, Int(2)), pow(x, Int(3)), false);
    SymScalar derivative = node.DerivativeTop(x);
    ASSERT_EQ(derivative.type(), rv_if_zero);
    EXPECT_FALSE(As<IfZeroRValue>(derivative.GetRValue())->ExactZeroTest());
    SymScalar evaluated = derivative->Evaluate();
    EXPECT_EQ(Printed(evaluated, "c"), "(fabs((x*t))<1.0e-7 ? (x*2.0) : (pow(x,2.0)*3.0))");
}

// The shorter alternative is shown whichever place it has, and on equal node counts the second one
// wins.
TEST(EitherOr, PrintsTheAlternativeWithFewerNodes) {
    SymScalar x = Var("x", 1.0), y = Var("y", 2.0), z = Var("z", 3.0), w = Var("w", 4.0);
    SymScalar three = x + y;
    SymScalar five = x + y + z;
    SymScalar another_three = z + w;
    // The rows depend on these node counts, one strict difference and one tie, so they are
    // confirmed first.
    ASSERT_LT(three.NodeCount(), five.NodeCount());
    ASSERT_EQ(three.NodeCount(), another_three.NodeCount());
    struct Row {
        char const* name;
        SymScalar first;
        SymScalar second;
        SymScalar shown;
    };
    Row rows[] = {
        {"3 and 5", three, five, three},
        {"5 and 3", five, three, three},
        {"3 and 3", three, another_three, another_three},
    };
    for (Row const& row : rows) {
        SymScalar node(new EitherOrRValue(row.first, row.second));
        EXPECT_TRUE(SameTree(As<EitherOrRValue>(node.GetRValue())->SimplestTerm(), row.shown)) << row.name;
        for (char const* notation : {"text", "c", "java", "vb", "maple", "mathematica", "code", "layout", "mathml"})
            EXPECT_EQ(Printed(node, notation), Printed(row.shown, notation)) << row.name << " in " << notation;
        // The number always comes from the first alternative, even when the second is printed. For
        // "5 and 3" the node shows x+y, which is 3, but its value is x+y+z, which is 6.
        EXPECT_EQ(node->AsSCReal().AsDouble(), row.first.RealValue().AsDouble()) << row.name;
        // The simplifier's third phase keeps the same alternative.
        EXPECT_TRUE(SameTree(RemoveEitherOrMorpher().Apply(node), row.shown)) << row.name;
    }
}

// Each alternative is differentiated in its own place: x^3 gives x^2*3 and x*y gives y. The order
// matters because the first alternative supplies the numeric value and the second wins a tie in
// length.
TEST(EitherOr, DerivativeKeepsBothAlternativesInOrder) {
    SymScalar x = Var("x", 1.0), y = Var("y", 2.0);
    SymScalar node(new EitherOrRValue(pow(x, Int(3)), x * y));
    SymScalar derivative = node.DerivativeTop(x);
    ASSERT_EQ(derivative.type(), rv_either_or);
    EXPECT_EQ(Printed(derivative->First()->Evaluate(), "text"), "((x)^(2)*3)");
    EXPECT_EQ(Printed(derivative->Second()->Evaluate(), "text"), "y");
    // Printing the evaluated node again shows just the shorter alternative, here y, though both
    // were present in the derivative.
    EXPECT_EQ(Printed(derivative->Evaluate(), "text"), "y");
}

} // namespace

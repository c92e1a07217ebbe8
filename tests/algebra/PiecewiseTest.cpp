// Piecewise expressions: texts and layout, the numeric, exact and assumed
// choice of a branch, and derivatives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConditionTestSupport.h"

using namespace rvtest;

namespace {

SymScalar Piece(SymScalar const& value, SymScalar const& condition) {
    return SymScalar(new PieceRValue(value, condition));
}
SymScalar Otherwise(SymScalar const& value) { return SymScalar(new OtherwiseRValue(value)); }
SymScalar Piecewise(std::vector<SymScalar> const& items) {
    SymScalarList list;
    for (SymScalar const& item : items) list.add(item);
    return SymScalar(new PiecewiseRValue(list));
}
SymScalar Less(SymScalar const& a, SymScalar const& b) { return SymScalar(new InequalityRValue(a, b, 0)); }

TEST(Piecewise, TextsInEveryNotation) {
    SymScalar x = Var("x");
    // Leaves that print as -x, 0 and 1 in every notation (numbers print as
    // 0.0 in the source languages).
    SymScalar minus_x = Var("-x"), zero = Var("0"), one = Var("1");
    SymScalar absolute = Piecewise({Piece(minus_x, Less(x, zero)), Otherwise(x)});
    SymScalar partial = Piecewise({Piece(minus_x, Less(x, zero))});
    SymScalar two_pieces = Piecewise({Piece(minus_x, Less(x, zero)), Piece(x, Less(x, one))});
    SymScalar empty = Piecewise({});
    // Generated code and the algebra systems rename names that are no
    // identifiers, so their rows use the numbers and the negation themselves.
    SymScalar n_absolute = Piecewise({Piece(-x, Less(x, Int(0))), Otherwise(x)});
    SymScalar n_partial = Piecewise({Piece(-x, Less(x, Int(0)))});
    SymScalar n_two_pieces = Piecewise({Piece(-x, Less(x, Int(0))), Piece(x, Less(x, Int(1)))});
    CheckTexts({
        {"absolute", n_absolute, "code", "(x<0.0?((-1.0)*x):x)"},
        {"absolute", n_absolute, "python", "(((-1.0)*x) if x<0.0 else x)"},
        {"no final branch", n_partial, "code", "(x<0.0?((-1.0)*x):0)"},
        {"two pieces", n_two_pieces, "python", "(((-1.0)*x) if x<0.0 else x if x<1.0 else 0)"},
        {"absolute", absolute, "c", "(x<0 ? -x : x)"},
        {"absolute", absolute, "c#", "(x<0 ? -x : x)"},
        {"absolute", absolute, "java", "(x<0 ? -x : x)"},
        {"absolute", absolute, "vb", "(IIf(x<0 , -x , x))"},
        {"absolute", absolute, "vba", "(IIf(x<0 , -x , x))"},
        {"absolute", n_absolute, "maple", "piecewise(x<0 , ((-1)*x),x)"},
        {"absolute", n_absolute, "mathematica", "Piecewise[{{((-1)*x) , x<0},{x , True }}]"},
        {"absolute", absolute, "text", "piecewise({-x , x<0},{x , otherwise })"},
        {"absolute", absolute, "mupad", "piecewise({-x , x<0},{x , otherwise })"},
        {"absolute", absolute, "maxima", "piecewise({-x , x<0},{x , otherwise })"},
        {"absolute", absolute, "nspire", "piecewise({-x , x<0},{x , otherwise })"},
        {"no final branch", partial, "c", "(x<0 ? -x : 0)"},
        {"no final branch", partial, "vb", "(IIf(x<0 , -x , 0))"},
        {"two pieces", two_pieces, "c", "(x<0 ? -x : x<1 ? x : 0)"},
        {"two pieces", two_pieces, "vb", "(IIf(x<0 , -x , IIf(x<1 , x , 0)))"},
        {"empty", empty, "text", "piecewise()"},
        {"empty", empty, "mathematica", "Piecewise[{}]"},
        {"empty", empty, "c", "()"},
        {"empty", empty, "vb", "()"},
        {"piece alone", Piece(-x, Less(x, Int(0))), "mupad", "[((-1)*x) , x<0]"},
        {"piece alone", Piece(-x, Less(x, Int(0))), "nspire", "{((-1)*x) , x<0}"},
        {"final branch alone", Otherwise(x), "derive", "[x , otherwise ]"},
        {"final branch alone", Otherwise(x), "text", "{x , otherwise }"},
        {"final branch alone", Otherwise(x), "mathematica", "{x , True }"},
        {"final branch alone", Otherwise(x), "c", "x"},
    });
}

TEST(Piecewise, LayoutIsABraceOverOneRowPerBranch) {
    SymScalar x = Var("x");
    SymScalar node = Piecewise({Piece(Int(-1), Less(x, Int(0))), Var("stray"), Otherwise(x)});
    MathDisplayStyle style;
    SCMUIObject layout = node->AsMUIObject(style);
    ASSERT_EQ(layout->Type(), 13);
    auto* brace = As<MUIPiecewise>(layout.get());
    ASSERT_EQ(brace->first->Type(), 7);
    auto* grid = As<MUIArray>(brace->first.get());
    ASSERT_EQ(grid->rows, 3);
    ASSERT_EQ(grid->columns, 2);
    EXPECT_EQ(Utf8(grid->Cell(0, 0)->AsString()), "-1");
    EXPECT_EQ(Utf8(grid->Cell(0, 1)->AsString()), "x<0");
    EXPECT_EQ(Utf8(grid->Cell(1, 0)->AsString()), "x");
    EXPECT_EQ(Utf8(grid->Cell(1, 1)->AsString()), "otherwise");
    // The stray item fills no row: the last row stays empty.
    EXPECT_EQ(Utf8(grid->Cell(2, 0)->AsString()), "");
    EXPECT_EQ(Utf8(Piecewise({})->AsMUIObject(style)->AsString()), "");
}

TEST(Piecewise, NumericValueTakesTheFirstBranchThatHolds) {
    SymScalar x = Var("x");
    SymScalar node = Piecewise({Piece(Int(-1), Less(x, Int(0))), Piece(Int(1), Less(x, Int(1))), Otherwise(Int(2))});
    SymScalar by_sign = Piecewise({Piece(Int(7), x)});
    struct Row {
        double x;
        double expected;
        double by_sign;
    };
    Row rows[] = {{-3, -1, 0}, {0.5, 1, 7}, {5, 2, 7}, {0, 1, 0}};
    for (Row const& row : rows) {
        x.SetRealValue(SCReal(row.x));
        EXPECT_EQ(Refreshed(node).AsDouble(), row.expected) << row.x;
        EXPECT_EQ(node->EvaluateAtReal(x, SCReal(row.x)).AsDouble(), row.expected) << row.x;
        // A condition that is no relation holds when it is positive.
        SCReal sign_value = Refreshed(by_sign);
        if (row.by_sign == 0) EXPECT_TRUE(sign_value.IsIndeterminate()) << row.x;
        else EXPECT_EQ(sign_value.AsDouble(), row.by_sign) << row.x;
        EXPECT_EQ(by_sign->EvaluateAtReal(x, SCReal(row.x)).AsDouble(), row.by_sign) << row.x;
    }
    // The handles' cached values as they stand.
    SymScalar cached = Piecewise({Piece(Int(4), Real(0)), Piece(Int(5), Real(0.5))});
    EXPECT_EQ(cached->AsSCReal().AsDouble(), 5);
    EXPECT_TRUE(Piecewise({Piece(Int(4), Real(0))})->AsSCReal().IsIndeterminate());
    EXPECT_TRUE(Piecewise({})->AsSCReal().IsIndeterminate());
}

TEST(Piecewise, ExactEvaluationNeedsEveryEarlierPieceDecided) {
    SymScalar x = Var("x"), y = Var("y");
    SymScalar holds = Less(Int(1), Int(2));
    SymScalar fails = Less(Int(2), Int(1));
    SymScalar undecided = Less(x, y);
    struct Row {
        char const* name;
        SymScalar node;
        SymScalar expected; // null node: unchanged
    };
    Row rows[] = {
        {"undecided then holds", Piecewise({Piece(Int(1), undecided), Piece(Int(2), holds), Otherwise(Int(3))}),
         Int(2)},
        {"undecided then fails", Piecewise({Piece(Int(1), undecided), Piece(Int(2), fails), Otherwise(Int(3))}),
         SymScalar(nullptr)},
        {"all fail", Piecewise({Piece(Int(1), fails), Piece(Int(2), fails), Otherwise(Int(3))}), Int(3)},
        {"fails without a final branch", Piecewise({Piece(Int(1), fails)}), SymScalar(nullptr)},
        {"empty", Piecewise({}), SymScalar(nullptr)},
        {"zero difference", Piecewise({Piece(Int(1), Less(x, x)), Otherwise(Int(3))}), Int(3)},
    };
    for (Row const& row : rows) {
        SymScalar got = row.node->EvaluateNode();
        if (row.expected.GetRValue() == nullptr) EXPECT_EQ(got.GetRValue(), row.node.GetRValue()) << row.name;
        else EXPECT_TRUE(SameTree(got, row.expected)) << row.name << ": " << Text(got);
    }
    // Evaluation evaluates the branches first.
    SymScalar chosen = Piecewise({Piece(x + x, holds)})->Evaluate();
    EXPECT_TRUE(SameTree(chosen, (x + x)->Evaluate())) << Text(chosen);
}

TEST(Piecewise, AssumedBranchComesWithItsCondition) {
    SymScalar x = Var("x");
    SymScalar c1 = Less(x, Int(0));
    SymScalar c2 = Less(x, Int(1));
    SymScalar node = Piecewise({Piece(Int(-1), c1), Piece(Int(1), c2), Otherwise(Int(2))});
    auto* piecewise = As<PiecewiseRValue>(node.GetRValue());
    struct Row {
        double x;
        int value;
        std::string condition;
    };
    Row rows[] = {
        {-3, -1, "x<0"},
        {0.5, 1, "x<1"},
        {5, 2, " not ((x<0) or (x<1))"},
    };
    for (Row const& row : rows) {
        x.SetRealValue(SCReal(row.x));
        node.RefreshRealValue();
        SymScalar value, condition;
        ASSERT_TRUE(piecewise->EvaluateWithAssumption(value, condition)) << row.x;
        EXPECT_TRUE(SameTree(value, Int(row.value))) << row.x;
        EXPECT_EQ(Printed(condition, "text"), row.condition) << row.x;
    }
    // With no piece passed over the final branch holds under "not 0".
    SymScalar value, condition;
    ASSERT_TRUE(As<PiecewiseRValue>(Piecewise({Otherwise(x)}).GetRValue())->EvaluateWithAssumption(value, condition));
    EXPECT_EQ(Printed(condition, "text"), " not (0)");
    // Nothing applies: false, the references untouched.
    SymScalar untouched_value = Int(9), untouched_condition = Int(8);
    x.SetRealValue(SCReal(5.0));
    SymScalar partial = Piecewise({Piece(Int(-1), c1)});
    partial.RefreshRealValue();
    EXPECT_FALSE(
        As<PiecewiseRValue>(partial.GetRValue())->EvaluateWithAssumption(untouched_value, untouched_condition));
    EXPECT_TRUE(SameTree(untouched_value, Int(9)));
    EXPECT_TRUE(SameTree(untouched_condition, Int(8)));
}

TEST(Piecewise, DerivativeKeepsEveryConditionAndBranch) {
    SymScalar x = Var("x", 1.0), y = Var("y", 2.0);
    // The first piece does not depend on x; it must stay a branch (of
    // derivative 0) rather than vanish from the derivative.
    SymScalar node = Piecewise({Piece(y, Less(y, Int(0))), Piece(pow(x, Int(2)), Less(x, Int(1))), Otherwise(x)});
    SymScalar derivative = node.DerivativeTop(x)->Evaluate();
    ASSERT_EQ(derivative.type(), rv_piecewise);
    EXPECT_EQ(Printed(derivative, "text"), "piecewise({0 , y<0},{(x*2) , x<1},{1 , otherwise })");
    struct Row {
        double x;
        double y;
        double expected;
    };
    Row rows[] = {{0.5, -1, 0}, {0.5, 1, 1}, {3, 1, 1}};
    for (Row const& row : rows) {
        x.SetRealValue(SCReal(row.x));
        y.SetRealValue(SCReal(row.y));
        EXPECT_EQ(Refreshed(derivative).AsDouble(), row.expected) << row.x << "," << row.y;
    }
}

} // namespace

// The list node: printing in every notation, evaluation element by element,
// appending in place and derivatives.

#include <gtest/gtest.h>

#include "ArithmeticTestSupport.h"

using namespace arithtest;

namespace {

// Builds the node directly, so the elements stay as given until a test evaluates them.
SymScalar List(std::initializer_list<SymScalar> items) { return SymScalar(new ListRValue(ListOf(items))); }

TEST(ListNode, PrintsWithTheNotationsBrackets) {
    SymScalar list = List({Var("x"), Int(2)});
    EXPECT_EQ(Text(list), "{x,2}");
    EXPECT_EQ(Utf8(list->AsMapleString(false)), "[x,2]");
    EXPECT_EQ(Utf8(list->AsDeriveString(false)), "[x,2]");
    EXPECT_EQ(Utf8(list->AsMaximaString(false)), "[x,2]");
    EXPECT_EQ(Utf8(list->AsMathematicaString(false)), "{x,2}");
    EXPECT_EQ(Utf8(list->AsCString()), "{x,2.0}"); // C code writes doubles
    EXPECT_EQ(Text(List({})), "{}");
}

TEST(ListNode, EvaluatesEveryElementAndKeepsThemAll) {
    SymScalar x = Var("x", 3.0);
    SymScalar evaluated = Eval(List({Int(1) + Int(1), x, Int(0)}));
    ASSERT_EQ(evaluated.type(), rv_list);
    // 1 + 1 is reduced to 2, x stays a symbol although it has the value 3, and the 0 is kept: in a
    // list every position counts, unlike in a sum.
    EXPECT_EQ(Shape(evaluated), "(list 2 x 0)");
    SymScalar odes(new ODEListRValue(ListOf({Int(2) * Int(3)})));
    // An ODE list keeps its own type under evaluation and does not decay to a plain list.
    EXPECT_EQ(Eval(odes).type(), rv_ode_list);
}

TEST(ListNode, AppendSharesTheElementAndChangesTheNode) {
    SymScalar x = Var("x", 3.0);
    SymScalar sum = x + Int(1);
    SymScalar list = List({});
    // Both handles refer to one node, so what is appended through list shows up through
    // other_handle. Adding sum twice checks that duplicates are kept.
    SymScalar other_handle = list;
    As<ListRValue>(list.GetRValue())->Append(sum);
    As<ListRValue>(list.GetRValue())->Append(sum);
    ASSERT_EQ(other_handle->Length(), 2);
    EXPECT_EQ(other_handle->First().GetRValue(), sum.GetRValue());
    EXPECT_EQ(other_handle->Second().GetRValue(), sum.GetRValue());
}

TEST(ListNode, DerivativeIsElementWise) {
    SymScalar x = Var("x", 3.0);
    // The derivatives are 2x and 1; evaluation brings the raw result into the normal form compared
    // below.
    SymScalar d = Eval(List({Pow(x, Int(2)), x})->Derivative(x));
    EXPECT_EQ(Shape(d), "(list (* x 2) 1)");
}

TEST(ListNode, NumbersFromText) {
    SymScalar parsed(new ListRValue(CEString("1.5,-2,3e2")));
    ASSERT_EQ(parsed->Length(), 3);
    EXPECT_EQ(parsed->First().type(), rv_real);
    EXPECT_DOUBLE_EQ(parsed->First()->AsSCReal().AsDouble(), 1.5);
    EXPECT_DOUBLE_EQ(parsed->Second()->AsSCReal().AsDouble(), -2.0);
    EXPECT_DOUBLE_EQ(parsed->Third()->AsSCReal().AsDouble(), 300.0);
}

} // namespace

// The kinds that only stored trees and printers make: quotient, negation and
// the two-operand sum, product and difference. They keep their shape.

#include <gtest/gtest.h>

#include "ArithmeticTestSupport.h"
#include "base/SCFile.h"

using namespace arithtest;

namespace {

SymScalar Divide(SymScalar const& a, SymScalar const& b) { return SymScalar(new DivideRValue(a, b)); }

// The tree written to a byte stream and read back through the node factory.
SymScalar RoundTrip(SymScalar x) {
    // bytes points into the object held by buffer, so buffer must stay in scope until the tree has
    // been read.
    PRefCountObject buffer = x.Serialize();
    auto* bytes = As<SCBufObject>(buffer.GetObject());
    SymScalar read;
    read.FromSerialization(bytes->m_data);
    return read;
}

TEST(QuotientNode, TextValueAndDerivative) {
    SymScalar x = Var("x", 4.0);
    EXPECT_EQ(Text(Divide(Int(1), Int(2))), "(1)/(2)");
    // The denominator is compared with the printed form of the same sum, so the test does not
    // depend on the order in which a sum prints.
    EXPECT_EQ(Text(Divide(x, Int(1) + x)), "(x)/(" + Text(Int(1) + x) + ")");
    EXPECT_DOUBLE_EQ(Divide(Int(1), x)->AsSCReal().AsDouble(), 0.25);

    SymScalar d = Eval(Divide(x, Int(1))->Derivative(x));
    EXPECT_TRUE(d.IsOne());
    // The derivative of 1/x evaluates to -1 * x^(-2), with the number as the last factor.
    SymScalar reciprocal = Eval(Divide(Int(1), x)->Derivative(x));
    EXPECT_EQ(Shape(reciprocal), "(* (^ x (-2)) (-1))");
    // The zero is checked without Eval, so the mark alone must be enough for Derivative to answer
    // it.
    SymScalar independent = Divide(Var("y"), Int(2));
    independent->SetDependsOnMark(rv_depends_no);
    EXPECT_TRUE(independent->Derivative(x).IsZero());
}

TEST(QuotientNode, EvaluationKeepsTheKind) {
    SymScalar x = Var("x", 4.0);
    // The numerator needs simplifying, x + 1 + 1 to 2 + x, which shows that evaluation reaches the
    // operands while the quotient above them is kept.
    SymScalar stored = RoundTrip(Divide(x + Int(1) + Int(1), x));
    ASSERT_EQ(stored.type(), rv_divide);
    SymScalar evaluated = Eval(stored);
    ASSERT_EQ(evaluated.type(), rv_divide);
    EXPECT_EQ(Shape(evaluated->First()), "(+ 2 x)");
}

TEST(NegationNode, NegativeTextAndDerivative) {
    SymScalar x = Var("x", 4.0);
    SymScalar minus(new UMinusRValue(x));
    EXPECT_EQ(Text(minus), "-(x)");
    // Negating a negation hands back the operand's own node and builds nothing new.
    EXPECT_EQ(minus->Negative().GetRValue(), x.GetRValue());
    EXPECT_DOUBLE_EQ(minus->AsSCReal().AsDouble(), -4.0);
    EXPECT_EQ(Shape(Eval(SymScalar(new UMinusRValue(Pow(x, Int(2))))->Derivative(x))), "(* x (-2))");
    EXPECT_EQ(Eval(RoundTrip(minus)).type(), rv_uminus);
}

TEST(BinaryArithmeticNodes, TextDerivativesAndStability) {
    SymScalar a = Var("a", 2.0), b = Var("b", 3.0), x = Var("x", 5.0);
    SymScalar sum(new BinarySumRValue(a, b));
    SymScalar difference(new DifferenceRValue(a, b));
    SymScalar product(new BinaryProductRValue(a, b));
    EXPECT_EQ(Text(sum), "a+b");
    EXPECT_EQ(Text(difference), "(a)-(b)");
    EXPECT_EQ(Text(product), "(a)*(b)");
    EXPECT_DOUBLE_EQ(difference->AsSCReal().AsDouble(), -1.0);
    EXPECT_DOUBLE_EQ(product->AsSCReal().AsDouble(), 6.0);

    // x - x is the tempting case: it must not collapse to 0, since evaluation keeps this kind
    // together with both operands.
    SymScalar same = RoundTrip(SymScalar(new DifferenceRValue(x, x)));
    SymScalar kept = Eval(same);
    ASSERT_EQ(kept.type(), rv_difference);
    EXPECT_TRUE(SameTree(kept->First(), x));
    EXPECT_TRUE(SameTree(kept->Second(), x));
    EXPECT_EQ(difference->Precedence(), 4);
    EXPECT_FALSE(sum->IsPolynomialOperator());

    // The expected results are 2x + 1, 2x - 1 and, for x^2 * x, 2x*x + x^2 = 3x^2. The derivative
    // of a two-operand node evaluates to ordinary sums and products.
    SymScalar x2 = Pow(x, Int(2));
    EXPECT_EQ(Shape(Eval(SymScalar(new BinarySumRValue(x2, x))->Derivative(x))), "(+ 1 (* x 2))");
    EXPECT_EQ(Shape(Eval(SymScalar(new DifferenceRValue(x2, x))->Derivative(x))), "(+ (-1) (* x 2))");
    EXPECT_EQ(Shape(Eval(SymScalar(new BinaryProductRValue(x2, x))->Derivative(x))), "(* (^ x 2) 3)");
    SymScalar independent(new BinaryProductRValue(a, b));
    independent->SetDependsOnMark(rv_depends_no);
    EXPECT_TRUE(independent->Derivative(x).IsZero());
    // CreateSameType is called through the base class and must still give a difference with the
    // new operands.
    SymScalar rebuilt(As<BinaryRValue>(difference.GetRValue())->CreateSameType(x, Int(1)));
    EXPECT_EQ(rebuilt.type(), rv_difference);
}

} // namespace

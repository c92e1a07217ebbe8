// Inert marking: which parts a marking pass wraps, that removal undoes exactly
// its own pass, and that trees sharing nodes with the marked one keep their
// shape.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ArithmeticTestSupport.h"
#include "algebra/SymScalarFunctionalInert.h"

using namespace arithtest;

namespace {

// The wrapped parts reached through sums, products, powers and wrappers, as
// "index:text", sorted.
void CollectWrappers(SymScalar const& x, std::vector<std::string>& out) {
    // A wrapper is recorded and then entered, so nested wrappers from several passes are all
    // reported. Types outside this switch end the walk, and wrappers below them would not be seen.
    switch (x.type()) {
    case rv_inert:
        out.push_back(std::to_string(As<InertRValue>(x.GetRValue())->Index()) + ":" + Text(x->First()));
        CollectWrappers(x->First(), out);
        break;
    case rv_sum:
    case rv_product: {
        SymScalarListIterator it(As<NaryRValue>(x.GetRValue())->Operands());
        for (SymScalar* operand = it.Head(); operand; operand = it.Next()) CollectWrappers(*operand, out);
        break;
    }
    case rv_power:
        CollectWrappers(x->First(), out);
        CollectWrappers(x->Second(), out);
        break;
    case rv_fabs:
    // The sine is entered here although marking should not enter it. A wrapper wrongly placed
    // inside it would therefore appear in the result.
    case rv_sin: CollectWrappers(x->First(), out); break;
    default: break;
    }
}

// Sorting removes the dependence on operand order in the tree. The order is that of strings, with
// 10: before 9:, so expected lists must be sorted the same way before comparing.
std::vector<std::string> Wrappers(SymScalar const& x) {
    std::vector<std::string> out;
    CollectWrappers(x, out);
    std::sort(out.begin(), out.end());
    return out;
}

// Must produce the same format as CollectWrappers, since the two are compared as strings.
std::string Tagged(int index, SymScalar const& x) { return std::to_string(index) + ":" + Text(x); }

} // namespace

TEST(Inert, MarkingWrapsTheNonPolynomialPartsAndRemovalRestores) {
    SymScalar x = Var("x", 0.5);
    SymScalar y = Var("y", 2.0);
    SymScalar z = Var("z", -3.0);
    SymScalar root = Eval(sqrt(y));
    SymScalar input = Eval(Real(2.5) * pow(x, Int(2)) + root * fabs(z) + sin(sqrt(x)));
    SymScalar sharer = input;
    // The shape is taken as text before marking. Comparing with a shared node afterwards would
    // prove nothing if marking had changed that node in place.
    std::string before = Shape(input);

    SymScalar marked = input;
    int index = marked.MakeInert();
    // The real coefficient 2.5 is wrapped although it is a constant, while the integer exponent 2
    // stays visible.
    std::vector<std::string> expected = {Tagged(index, Real(2.5)), Tagged(index, root), Tagged(index, Eval(fabs(z)))};
    std::sort(expected.begin(), expected.end());
    // x^2 is polynomial; the sine is neither wrapped nor entered.
    EXPECT_EQ(Wrappers(marked), expected) << Shape(marked);
    // Wrappers must not change the value, so both trees are evaluated at x = 0.5 and compared.
    EXPECT_NEAR(marked.EvaluateAtReal(x, SCReal(0.5)).AsDouble(), input.EvaluateAtReal(x, SCReal(0.5)).AsDouble(),
                1e-12);
    // The expression that shares the marked nodes is untouched.
    EXPECT_EQ(Shape(sharer), before);
    EXPECT_TRUE(Wrappers(input).empty());

    marked.RemoveInert(static_cast<unsigned>(index));
    EXPECT_TRUE(Wrappers(marked).empty());
    EXPECT_TRUE(SameTree(marked, input)) << Shape(marked);
}

TEST(Inert, RemovalUndoesOnlyItsOwnPass) {
    SymScalar x = Var("x", 0.5);
    SymScalar y = Var("y", 2.0);
    SymScalar rx = Eval(sqrt(x));
    SymScalar ry = Eval(sqrt(y));
    SymScalar e = Eval(rx + x);
    int first = e.MakeInert();
    // The second pass sees the first wrapper as opaque and wraps only the new root.
    e = Eval(e + ry);
    int second = e.MakeInert();
    // Removal selects wrappers by pass number. With equal numbers the rows below could not tell
    // the passes apart, so the test stops here.
    ASSERT_NE(first, second);
    EXPECT_EQ(Wrappers(e).size(), 2u);

    struct Row {
        char const* name;
        int remove;
        std::vector<std::string> left;
    };
    // The last row uses a number that neither pass was given, and removal must then leave both
    // wrappers in place.
    Row rows[] = {
        {"first removed", first, {Tagged(second, ry)}},
        {"second removed", second, {Tagged(first, rx)}},
        {"unknown pass", second + 1, {Tagged(first, rx), Tagged(second, ry)}},
    };
    for (Row& r : rows) {
        // The copy shares its nodes with e, so removal has to rebuild the changed path instead of
        // editing nodes. The final check on e confirms this.
        SymScalar copy = e;
        copy.RemoveInert(static_cast<unsigned>(r.remove));
        std::sort(r.left.begin(), r.left.end());
        EXPECT_EQ(Wrappers(copy), r.left) << r.name;
    }
    EXPECT_EQ(Wrappers(e).size(), 2u) << "removal on a copy changed the original";
}

TEST(Inert, RationalMarkingKeepsQuotientsVisible) {
    SymScalar x = Var("x", 0.5);
    SymScalar y = Var("y", 3.0);
    SymScalar reciprocal = Eval(pow(x + sqrt(y), Int(-1)));

    SymScalar plain = reciprocal;
    int p = plain.MakeInert();
    // A negative integer power is not polynomial: wrapped whole.
    EXPECT_EQ(Wrappers(plain), std::vector<std::string>{Tagged(p, reciprocal)});

    SymScalar rational = reciprocal;
    // The same reciprocal now goes through the rational pass, which enters a negative integer
    // power instead of wrapping it.
    int r = rational.MakeRationalInert();
    // The quotient stays; the root inside it is wrapped.
    ASSERT_EQ(rational.type(), rv_power);
    EXPECT_EQ(Wrappers(rational), std::vector<std::string>{Tagged(r, Eval(sqrt(y)))});
    rational.RemoveRationalInert(static_cast<unsigned>(r));
    EXPECT_TRUE(SameTree(rational, reciprocal));

    // x^(-2/3) becomes (inert(x^(2/3)))^(-1).
    SymScalar root = Eval(pow(x, Frac(-2, 3)));
    int k = root.MakeRationalInert();
    ASSERT_EQ(root.type(), rv_power);
    // The exponent -2/3 is split into an outer -1 and an inner 2/3, so the power appears as a
    // denominator. At x = 0.5 the value stays 0.5^(-2/3), about 1.587.
    EXPECT_TRUE(root->Second()->IsMinusOne());
    ASSERT_EQ(root->First().type(), rv_inert);
    EXPECT_TRUE(SameTree(root->First()->First(), Eval(pow(x, Frac(2, 3)))));
    EXPECT_NEAR(root.RealValue().AsDouble(), std::pow(0.5, -2.0 / 3.0), 1e-12);
    root.RemoveRationalInert(static_cast<unsigned>(k));
    // Removal takes off the wrapper but does not merge the exponents again: the base is x^(2/3)
    // and the outer power remains.
    EXPECT_TRUE(SameTree(root->First(), Eval(pow(x, Frac(2, 3)))));
}

TEST(Inert, NothingToWrapLeavesTheNodeShared) {
    SymScalar x = Var("x");
    SymScalar poly = Eval(pow(x, Int(3)) + Int(2) * x + Int(1));
    SymScalar copy = poly;
    copy.MakeInert();
    // Pointer equality, not equal shape: a pass that wraps nothing must return the same node
    // without rebuilding the tree.
    EXPECT_EQ(copy.GetRValue(), poly.GetRValue());
}

TEST(Inert, PassNumbersWrapInsteadOfOverflowing) {
    // The pass counter is static and shared by every expression, so it is saved here and put back
    // at the end. The checks in between are non-fatal, so a failed one does not skip the restore.
    int32_t saved = SymScalar::m_inertification_index;
    SymScalar::m_inertification_index = INT32_MAX - 1;
    SymScalar e = Eval(sqrt(Var("x", 2.0)) + Int(1));
    int last = e.MakeInert();
    EXPECT_EQ(last, INT32_MAX);
    SymScalar f = e;
    // The counter stands at INT32_MAX, where adding one would overflow a signed integer. The next
    // pass must be numbered 1.
    int next = f.MakeInert();
    EXPECT_EQ(next, 1);
    e.RemoveInert(static_cast<unsigned>(last));
    EXPECT_FALSE(e.Contains(rv_inert));
    SymScalar::m_inertification_index = saved;
}

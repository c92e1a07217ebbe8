// The "already normal" mark: a marked result evaluates to itself at once, and
// stops holding when a variable in it is made constant or the tree is changed
// in place in any way.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string_view>

#include "ArithmeticTestSupport.h"
#include "algebra/LongInteger.h"
#include "algebra/NormalMark.h"
#include "algebra/RValueLeaves.h"
#include "algebra/polynomial.h"

using namespace arithtest;

namespace {

// (x + 2y + 3)^3 multiplied out: a marked sum with an integer, variables,
// powers and products with and without a coefficient.
SymScalar Expanded(SymScalar const& x, SymScalar const& y) {
    SymScalar e;
    EXPECT_TRUE(ExpandIntegerPolynomial(Pow(Sum({x, Prod({y, Int(2)}), Int(3)}), Int(3)), e));
    return e;
}

// The first term of that kind.
SymScalar* TermOf(SymScalar const& sum, int type) {
    SymScalarListIterator it(As<NaryRValue>(sum.GetRValue())->Operands());
    for (SymScalar* term = it.Head(); term; term = it.Next())
        if (term->type() == type) return term;
    ADD_FAILURE() << "no term of kind " << type << " in " << Shape(sum);
    static SymScalar none;
    none = Int(0);
    return &none;
}

// What evaluation gives for an unmarked copy of the same shape.
std::string Fresh(SymScalar const& e) {
    SymScalar copy = e->Clone();
    EXPECT_FALSE(IsMarkedNormal(copy.GetRValue()));
    return Shape(copy->Evaluate());
}

TEST(NormalMark, MarkedResultsEvaluateToThemselves) {
    SymScalar x = Var("x", 0.5), y = Var("y", 2.0), z = Var("z", -1.5);
    SymScalar cube = Expanded(x, y);
    SymScalar derivative;
    ASSERT_TRUE(DifferentiateIntegerPolynomial(cube, x, derivative));
    SymScalar wide;
    ASSERT_TRUE(
        ExpandIntegerPolynomial(Pow(Sum({x, Prod({y, Int(-7)}), z, Prod({Int(12345678), x, z})}), Int(4)), wide));
    SymScalar big;
    ASSERT_TRUE(ExpandIntegerPolynomial(
        Prod({Sum({x, SymScalar(new RVInteger(LongInteger(std::string_view("123456789012345678901234567890"))))}),
              Sum({y, Int(-1)})}),
        big));
    struct Case {
        char const* name;
        SymScalar e;
    } cases[] = {{"cube", cube}, {"derivative", derivative}, {"four terms", wide}, {"big coefficients", big}};
    for (Case const& c : cases) {
        ASSERT_EQ(c.e.type(), rv_sum) << c.name;
        EXPECT_TRUE(IsMarkedNormal(c.e.GetRValue())) << c.name;
        EXPECT_EQ(c.e->Evaluate().GetRValue(), c.e.GetRValue()) << c.name;
        EXPECT_EQ(Shape(c.e), Fresh(c.e)) << c.name;
        EXPECT_EQ(Text(c.e), Text(c.e->Clone()->Evaluate())) << c.name;
    }
}

// Products in normal form made by the general steps are marked when their
// factors qualify; evaluated again they come back as they are, exactly as
// the general steps give an unmarked copy, and a sum of them is marked too.
TEST(NormalMark, ProductsOfTheGeneralStepsAreMarkedWhenTheyQualify) {
    SymScalar x = Var("x", 0.5), y = Var("y", 2.0), z = Var("z", -1.5);
    SymScalar square;
    ASSERT_TRUE(ExpandIntegerPolynomial(Pow(x, Int(2)), square));
    SymScalar huge(new RVInteger(LongInteger(std::string_view("-98765432109876543210"))));
    struct Case {
        char const* name;
        SymScalar product;
        bool marked;
    } cases[] = {
        {"variables", Prod({y, x}), true},
        {"a coefficient", Prod({x, Int(3)}), true},
        {"a coefficient of many digits", Prod({y, huge, x}), true},
        {"coefficients folded", Prod({Int(2), x, Int(-3)}), true},
        {"a marked power", Prod({y, square}), true},
        {"like factors merged into a power of the general steps", Prod({x, y, x}), false},
        {"a fraction", Prod({x, Frac(1, 2)}), false},
        {"a sum factor", Prod({Sum({x, y}), z}), false},
        {"a function factor", Prod({Abs(x), y}), false},
    };
    for (Case const& c : cases) {
        SymScalar e = Eval(c.product);
        ASSERT_EQ(e.type(), rv_product) << c.name;
        EXPECT_EQ(e->NormalMark() != 0, c.marked) << c.name;
        EXPECT_EQ(IsMarkedNormal(e.GetRValue()), c.marked) << c.name;
        SymScalar again = Eval(e);
        if (c.marked) {
            EXPECT_EQ(again.GetRValue(), e.GetRValue()) << c.name;
        }
        SymScalar general = Eval(e->Clone());
        EXPECT_EQ(Shape(again), Shape(general)) << c.name;
        EXPECT_EQ(Text(again), Text(general)) << c.name;
        EXPECT_EQ(std::bit_cast<uint64_t>(again.RealValue().AsDouble()),
                  std::bit_cast<uint64_t>(general.RealValue().AsDouble()))
            << c.name;
        SymScalar sum = Eval(Sum({e, z}));
        ASSERT_EQ(sum.type(), rv_sum) << c.name;
        EXPECT_EQ(IsMarkedNormal(sum.GetRValue()), c.marked) << c.name;
    }
}

TEST(NormalMark, AConstantVariableSuspendsTheMark) {
    SymScalar x = Var("x", 0.5), y = Var("y", 2.0);
    SymScalar e = Expanded(x, y);
    std::string before = Shape(e);
    x->MakeConstant(Int(1));
    EXPECT_FALSE(IsMarkedNormal(e.GetRValue()));
    SymScalar fixed = e->Evaluate();
    EXPECT_EQ(Shape(fixed), Fresh(e));
    EXPECT_NE(Shape(fixed), before);
    x->UndoMakeConstant();
    // The tree is unchanged and normal again.
    EXPECT_TRUE(IsMarkedNormal(e.GetRValue()));
    EXPECT_EQ(Shape(e->Evaluate()), before);
}

TEST(NormalMark, ChangesInPlaceEndTheMark) {
    SymScalar x = Var("x", 0.5), y = Var("y", 2.0);
    struct Case {
        char const* name;
        // Any change, with a variable that is not in the tree.
        void (*change)(SymScalar& sum, SymScalar const& w);
    } cases[] = {
        {"term replaced", [](SymScalar& sum, SymScalar const& v) { *sum->FirstPtr() = v; }},
        {"factor of a term replaced",
         [](SymScalar& sum, SymScalar const& v) { *(*TermOf(sum, rv_product))->FirstPtr() = v; }},
        {"power's exponent replaced",
         [](SymScalar& sum, SymScalar const&) { *(*TermOf(sum, rv_power))->SecondPtr() = Int(5); }},
        {"product replaced by another normal product",
         [](SymScalar& sum, SymScalar const& v) {
             SymScalar other;
             ASSERT_TRUE(ExpandIntegerPolynomial(Prod({v, v, Int(3)}), other));
             *TermOf(sum, rv_product) = other;
         }},
        {"terms reordered", [](SymScalar& sum, SymScalar const&) { sum->Sort(ReverseCanonicalComparison()); }},
        // 54 + 27x + ... divided by 27 leaves unit coefficients behind.
        {"coefficients divided in place",
         [](SymScalar& sum, SymScalar const&) {
             IntegerCoefficientDivider divider{LongInteger(27)};
             sum->VisitIntegerCoefficients(divider);
         }},
    };
    SymScalar w = Var("w", 3.0);
    for (Case const& c : cases) {
        SymScalar e = Expanded(x, y);
        ASSERT_TRUE(IsMarkedNormal(e.GetRValue())) << c.name;
        c.change(e, w);
        EXPECT_FALSE(IsMarkedNormal(e.GetRValue())) << c.name;
        EXPECT_EQ(Shape(e->Evaluate()), Fresh(e)) << c.name;
    }
}

} // namespace

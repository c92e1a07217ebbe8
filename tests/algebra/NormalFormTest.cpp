// The normal forms of sums, products and powers, one row per worked example:
// the input is built raw (no short-cut, no flattening) and evaluated, and the
// result's shape (kinds and operand order) must match exactly.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ArithmeticTestSupport.h"

using namespace arithtest;

namespace {

struct NormalFormCase {
    char const* name;
    std::function<SymScalar()> input;
    char const* shape;
};

void PrintTo(NormalFormCase const& c, std::ostream* os) { *os << c.name; }

class NormalForm : public ::testing::TestWithParam<NormalFormCase> {};

TEST_P(NormalForm, MatchesTheWorkedExample) {
    NormalFormCase const& c = GetParam();
    EXPECT_EQ(Shape(Eval(c.input())), c.shape);
}

SymScalar X() { return Var("x", 0.7); }
SymScalar Y() { return Var("y", 1.3); }

std::vector<NormalFormCase> const kSums = {
    {"NumbersFoldToTheFront",
     [] {
         return Sum({Int(3), X(), Int(2)});
     },
     "(+ 5 x)"},
    {"DifferenceWithANumber", [] { return X() - Int(2); }, "(+ (-2) x)"},
    {"NumbersCancelLeavingOneTerm",
     [] {
         return Sum({Int(2), Int(-2), X()});
     },
     "x"},
    {"TermAndItsNegationVanish", [] { return X() + (-X()); }, "0"},
    {"LikeTermsMerge",
     [] {
         return Sum({Prod({Int(2), X()}), Prod({Int(3), X()})});
     },
     "(* x 5)"},
    {"RepeatedTermAmongOthers",
     [] {
         return Sum({X(), Y(), X()});
     },
     "(+ (* x 2) y)"},
    {"TermsSortCanonically",
     [] {
         return Sum({Y(), Int(1), X()});
     },
     "(+ 1 x y)"},
    {"PlusInfinityAbsorbs",
     [] {
         return Sum({X(), Infinity(1), Int(4)});
     },
     "\xE2\x88\x9E"},
    {"OneTermSumIsItsTerm", [] { return Sum({X()}); }, "x"},
    {"EmptySumIsZero", [] { return Sum({}); }, "0"},
    {"NestedSumsFlatten",
     [] {
         return Sum({Sum({X(), Int(1)}), Sum({Y(), Int(2)})});
     },
     "(+ 3 x y)"},
    {"ErrorTermGivesError",
     [] {
         return Sum({X(), SymScalar(new RVError()), Int(1)});
     },
     "error"},
    {"RationalCoefficientsMerge",
     [] {
         return Sum({Prod({Frac(1, 2), X()}), Prod({Frac(1, 2), X()})});
     },
     "x"},
};

std::vector<NormalFormCase> const kProducts = {
    {"MultiplierGoesLast",
     [] {
         return Prod({Int(2), X(), Int(3)});
     },
     "(* x 6)"},
    {"MultiplierOfOneDisappears",
     [] {
         return Prod({Int(2), X(), Frac(1, 2)});
     },
     "x"},
    {"ZeroFactorAnnihilates",
     [] {
         return Prod({Int(0), X()});
     },
     "0"},
    {"LikeFactorsMergeIntoAPower",
     [] {
         return Prod({X(), Pow(X(), Int(2))});
     },
     "(^ x 3)"},
    {"FactorAndReciprocalCancel",
     [] {
         return Prod({X(), Pow(X(), Int(-1))});
     },
     "1"},
    {"CancellationLeavesTheNumber",
     [] {
         return Prod({Int(2), X(), Pow(X(), Int(-1))});
     },
     "2"},
    {"FactorsInReverseCanonicalOrder",
     [] {
         return Prod({X(), Int(3), Y()});
     },
     "(* y x 3)"},
    {"OneFactorProductIsItsFactor", [] { return Prod({Y()}); }, "y"},
    {"ErrorFactorGivesError",
     [] {
         return Prod({X(), SymScalar(new RVError())});
     },
     "error"},
    {"PowerIsNotMergedWithAnInteger",
     [] {
         return Prod({Pow(X(), Int(2)), Int(2)});
     },
     "(* (^ x 2) 2)"},
    {"QuotientOfEqualTermsIsOne", [] { return (X() * Y()) / (Y() * X()); }, "1"},
};

std::vector<NormalFormCase> const kPowers = {
    {"ExponentOne", [] { return Pow(X(), Int(1)); }, "x"},
    {"ExponentZero", [] { return Pow(X(), Int(0)); }, "1"},
    {"BaseOne", [] { return Pow(Int(1), X()); }, "1"},
    {"ZeroSquared", [] { return Pow(Int(0), Int(2)); }, "0"},
    {"ZeroToMinusOneIsInfinity", [] { return Pow(Int(0), Int(-1)); }, "\xE2\x88\x9E"},
    {"ZeroToZeroIsZero", [] { return Pow(Int(0), Int(0)); }, "0"},
    {"ZeroToUnknownSignStays", [] { return Pow(Int(0), Y()); }, "(^ 0 y)"},
    {"IntegerPowerOfInteger", [] { return Pow(Int(2), Int(3)); }, "8"},
    {"SquareRootOfTwelve", [] { return Pow(Int(12), Frac(1, 2)); }, "(* (^ 3 1/2) 2)"},
    {"CubeRootOfMinusEight", [] { return Pow(Int(-8), Frac(1, 3)); }, "(* (^ (-1) 1/3) 2)"},
    {"PowerOfVariableStays", [] { return Pow(Int(2), X()); }, "(^ 2 x)"},
    {"RootOfSquareIsAbsoluteValue", [] { return Pow(Pow(X(), Int(2)), Frac(1, 2)); }, "|x|"},
    {"RootOfSquareOfPositiveIsItself", [] { return Pow(Pow(Positive("p"), Int(2)), Frac(1, 2)); }, "p"},
    {"SquareOfRootIsItself", [] { return Pow(Pow(X(), Frac(1, 2)), Int(2)); }, "x"},
    {"RootOfRootStaysForUnknownSign", [] { return Pow(Pow(X(), Frac(1, 2)), Frac(1, 3)); }, "(^ (^ x 1/2) 1/3)"},
    {"RootOfRootOfPositive", [] { return Pow(Pow(Positive("p"), Frac(1, 2)), Frac(1, 3)); }, "(^ p 1/6)"},
    {"RootOfReciprocal", [] { return Pow(Pow(X(), Int(-1)), Frac(1, 2)); }, "(^ x (-1/2))"},
    {"EvenPowerOfAbsoluteValue", [] { return Pow(Abs(X()), Int(4)); }, "(^ x 4)"},
    {"OddPowerOfAbsoluteValueStays", [] { return Pow(Abs(X()), Int(3)); }, "(^ |x| 3)"},
    {"CubeOfProduct",
     [] {
         return Pow(Prod({Int(2), X()}), Int(3));
     },
     "(* (^ x 3) 8)"},
    {"ReciprocalOfProduct",
     [] {
         return Pow(Prod({Int(2), X()}), Int(-1));
     },
     "(* (^ x (-1)) 1/2)"},
    {"RootSplitsOffThePositiveFactor",
     [] {
         return Pow(Prod({Positive("a"), Var("b")}), Frac(1, 2));
     },
     "(* (^ b 1/2) (^ a 1/2))"},
    {"RootOfProductOfUnknownsStays",
     [] {
         return Pow(Prod({Var("a"), Var("b")}), Frac(1, 2));
     },
     "(^ (* b a) 1/2)"},
    {"RootKeepsANegativeNumberInside",
     [] {
         return Pow(Prod({Int(-2), Positive("a")}), Frac(1, 2));
     },
     "(^ (* a (-2)) 1/2)"},
    {"ErrorBaseGivesError", [] { return Pow(SymScalar(new RVError()), Int(2)); }, "error"},
};

INSTANTIATE_TEST_SUITE_P(Sums, NormalForm, ::testing::ValuesIn(kSums),
                         [](auto const& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Products, NormalForm, ::testing::ValuesIn(kProducts),
                         [](auto const& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Powers, NormalForm, ::testing::ValuesIn(kPowers),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(NormalFormInvariants, ErrorCodesOfInvalidPowers) {
    SymScalar propagated = Eval(Pow(X(), SymScalar(new RVError(7))));
    ASSERT_EQ(propagated.type(), rv_error);
    EXPECT_EQ(As<RVError>(propagated.GetRValue())->Code(), 0);
}

TEST(NormalFormInvariants, EvaluationLeavesTheInputUnchanged) {
    SymScalar x = X();
    SymScalar input = Sum({Int(3), x, Int(2), x});
    std::string before = Shape(input);
    SymScalar result = Eval(input);
    EXPECT_EQ(Shape(result), "(+ 5 (* x 2))");
    EXPECT_EQ(Shape(input), before);
}

} // namespace

// Evaluating a result again, or cleaning a cleaned tree, changes nothing:
// one pass reaches the normal form even for nested signs and raw products
// under a function.
TEST(NormalFormInvariants, EvaluationReachesAFixedPoint) {
    struct Row {
        char const* name;
        SymScalar input;
        char const* shape;
    };
    SymScalar x = X();
    SymScalar y = Y();
    std::vector<Row> const rows = {
        {"NestedSigns", Prod({Int(-1), Prod({x, Int(-1)})}), "x"},
        {"NestedSignsUnderSine", sin(Prod({Int(-1), Prod({x, Int(-1)})})), "sin(x)"},
        {"NegatedProductUnderSine", sin(Prod({Int(-1), Prod({x, y})})), "(* sin((y*x)) (-1))"},
        {"NestedMultipliers", Prod({Int(-2), Prod({y, Int(3), x})}), "(* y x (-6))"},
        {"ProductOfProducts", Prod({Prod({x, Int(-1)}), Prod({y, Int(-1)})}), "(* y x)"},
        {"NegatedSumUnderSine", sin(Sum({Int(-2), Prod({Int(-1), y})})), ""},
        {"NegatedSumUnderCosh", cosh(Sum({Int(-1), Prod({Int(-1), Prod({x, Int(4)})})})), ""},
        {"NegatedSumUnderArctangent", atan(Sum({Prod({Int(-1), x}), Prod({Int(-1), y})})), ""},
        {"SignlessNegationUnderSine", sin(Prod({Sum({x, Int(1)}), Sum({y, Int(-1)}), Int(-1)})), ""},
        {"SumOfNegatedProducts", Sum({Prod({Int(-1), Prod({x, Int(-1)})}), Prod({x, Int(-1)})}), "0"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        SymScalar once = Eval(row.input);
        if (*row.shape) {
            EXPECT_EQ(Shape(once), row.shape);
        }
        EXPECT_TRUE(SameTree(Eval(once), once)) << Shape(Eval(once));
        SymScalar clean = row.input.Clean();
        EXPECT_TRUE(SameTree(clean.Clean(), clean)) << Shape(clean) << " then " << Shape(clean.Clean());
    }
}

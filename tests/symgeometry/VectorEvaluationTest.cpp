// Evaluation transforms of sums and products that hold vectors.

#include <gtest/gtest.h>

#include "../algebra/ArithmeticTestSupport.h"
#include "symgeometry/SymCoregeom.h"

using namespace arithtest;

namespace {

// A vector-valued node with given components.
class TestVectorRValue : public CartesianVectorRValue {
public:
    using CartesianVectorRValue::CartesianVectorRValue;
    // Together these overrides let a plain pair of components act as a vector: one reports the
    // kind, the other hands over x and y.
    bool IsVector() const override { return true; }
    void MakeVector(SymVector& vector) const override { vector.setxy(First(), Second()); }
};

SymScalar Vec(SymScalar const& x, SymScalar const& y) { return SymScalar(new TestVectorRValue(x, y)); }

// Both sides are evaluated before their trees are compared, so the expected component may be
// written in any form that evaluates to the same tree. The type check comes first because First()
// and Second() are read as x and y.
void ExpectVector(SymScalar const& result, SymScalar const& x, SymScalar const& y, char const* name) {
    ASSERT_EQ(result.type(), rv_cartesian_vector) << name;
    EXPECT_TRUE(SameTree(Eval(result->First()), Eval(x))) << name << ": x " << Shape(result->First());
    EXPECT_TRUE(SameTree(Eval(result->Second()), Eval(y))) << name << ": y " << Shape(result->Second());
}

} // namespace

TEST(VectorEvaluation, SumsAndScaledVectorsBecomeOneVector) {
    SymScalar a = Var("a", 1.5);
    SymScalar b = Var("b", -0.5);
    SymScalar u = Vec(a, Int(1));
    SymScalar v = Vec(b, a);

    // The components add up separately: (a, 1) + (b, a) + (2, b) gives x = a + b + 2 and y = 1 + a
    // + b.
    SymScalar sum = Sum({u, v, Vec(Int(2), b)});
    ASSERT_TRUE(sum->HaveEvaluationTransform());
    ExpectVector(sum->DoEvaluation(), a + b + Int(2), Int(1) + a + b, "sum of three");

    // One term that is not a vector: no transform, the node itself.
    SymScalar mixed = Sum({u, a});
    EXPECT_FALSE(mixed->HaveEvaluationTransform());
    EXPECT_EQ(mixed->DoEvaluation().GetRValue(), mixed.GetRValue());

    // The scalars stand on both sides of the vector. They are gathered into a * 3, which then
    // multiplies each component of (b, a).
    SymScalar scaled = Prod({a, v, Int(3)});
    ASSERT_TRUE(scaled->HaveEvaluationTransform());
    ExpectVector(scaled->DoEvaluation(), a * Int(3) * b, a * Int(3) * a, "scaled");

    // Two vector factors: no transform.
    SymScalar two = Prod({u, v});
    EXPECT_FALSE(two->HaveEvaluationTransform());
    EXPECT_EQ(two->DoEvaluation().GetRValue(), two.GetRValue());
}

// The greatest-common-divisor node: evaluating it replaces it by the exact
// divisor of its two operands, multiplied out first.

#include <gtest/gtest.h>

#include "ArithmeticTestSupport.h"
#include "algebra/RValueFunctions.h"

using namespace arithtest;

namespace {

SymScalar Gcd(SymScalar const& a, SymScalar const& b) { return SymScalar(new GCDRValue(a, b))->Evaluate(); }

// The divisor is fixed up to a unit: compare with the expected one or its negative.
bool SameUpToSign(SymScalar const& got, SymScalar const& expected) {
    if (SameTree(got, expected->Evaluate())) return true;
    return SameTree(got, (-expected)->Evaluate());
}

TEST(GcdNode, ExactDivisors) {
    SymScalar x = Var("x", 0.7), y = Var("y", 1.3), z = Var("z", -0.4);
    struct Row {
        char const* what;
        SymScalar a, b, expected;
    } rows[] = {
        {"integers", Int(12), Int(18), Int(6)},
        {"one absorbs", Int(1), x * x + Int(1), Int(1)},
        {"powers", Pow(x, Int(3)), Pow(x, Int(2)), Pow(x, Int(2))},
        {"monomials", Int(6) * x * y, Int(4) * x * z, Int(2) * x},
        {"difference of squares and a square", x * x - Int(1), x * x + Int(2) * x + Int(1), x + Int(1)},
        {"unexpanded products", (x + Int(1)) * (x - Int(2)), Pow(x + Int(1), Int(2)), x + Int(1)},
        {"coprime", x * x + Int(1), x + Int(1), Int(1)},
        {"content and common factor", Int(2) * x * x - Int(2), Int(4) * x - Int(4), Int(2) * x - Int(2)},
        {"two variables", x * x - y * y, x * x + Int(2) * x * y + y * y, x + y},
        {"cubic", Pow(x, Int(3)) - Int(1), x * x - Int(1), x - Int(1)},
        {"equal operands", x * y + Int(3), x * y + Int(3), x * y + Int(3)},
    };
    for (Row const& row : rows) {
        SymScalar got = Gcd(row.a, row.b);
        EXPECT_TRUE(SameUpToSign(got, row.expected)) << row.what << ": " << Text(got);
        EXPECT_NE(got.type(), rv_gcd) << row.what;
    }
}

} // namespace

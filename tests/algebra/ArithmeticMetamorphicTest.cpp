// Metamorphic checks: for random expression trees built from +, -, *, /,
// integer powers and a few variables, the normal form (and its expansion)
// takes the same value as the input at random points.

#include <cmath>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "ArithmeticTestSupport.h"

using namespace arithtest;

namespace {

// For given variables the seed alone fixes the tree, so the tree number in a failure message is
// enough to build it again. The variable array is not copied and must outlive the maker.
class TreeMaker {
public:
    TreeMaker(unsigned seed, SymScalar const* variables, int count)
        : m_random(seed), m_variables(variables), m_count(count) {}

    SymScalar Make(int depth) {
        if (depth == 0 || Draw(4) == 0) return Leaf();
        // The left operand is drawn in a statement of its own. Two Make calls in one expression
        // could run in either order, and one seed could then give different trees.
        SymScalar a = Make(depth - 1);
        switch (Draw(6)) {
        case 0: return a + Make(depth - 1);
        case 1: return a - Make(depth - 1);
        case 2: return a * Make(depth - 1);
        case 3: return a / Make(depth - 1);
        case 4: return pow(a, SymScalar(Draw(7) - 3));
        default: return -a;
        }
    }

private:
    int Draw(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }

    SymScalar Leaf() {
        // Two of the four draws pick a variable; the others give an integer from -4 to 4 or a
        // fraction with numerator -3 to 3 and denominator 2 to 4.
        switch (Draw(4)) {
        case 0: return SymScalar(Draw(9) - 4);
        case 1: return Frac(static_cast<short>(Draw(7) - 3), static_cast<short>(Draw(3) + 2));
        default: return m_variables[Draw(m_count)];
        }
    }

    std::mt19937 m_random;
    SymScalar const* m_variables;
    int m_count;
};

// Value of e with the variables set; false when it is not a usable number.
bool ValueAt(SymScalar& e, SymScalar* variables, SCReal* values, int count, double& out) {
    SCReal value = e.EvaluateAtReals(variables, values, count);
    out = value.AsDouble();
    // The size limit drops points close to a pole, where rounding would swamp the comparison.
    return value.Kind() == nt_finite && std::isfinite(out) && std::fabs(out) < 1e6;
}

bool Close(double a, double b) {
    // Relative for large values, absolute below 1: near 1000 the allowed gap is 1e-6, near 0.001
    // it is 1e-9.
    return std::fabs(a - b) <= 1e-9 * std::fmax(1.0, std::fmax(std::fabs(a), std::fabs(b)));
}

TEST(ArithmeticMetamorphic, NormalFormAndExpansionKeepTheValue) {
    SymScalar variables[3] = {Var("x", 0.5), Var("y", 1.5), Var("z", -0.75)};
    std::mt19937 points(20261213);
    std::uniform_real_distribution<double> coordinate(-2.0, 2.0);
    int compared = 0;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        TreeMaker maker(seed, variables, 3);
        SymScalar input = maker.Make(4);
        SymScalar normal = input->Evaluate();
        SymScalar expanded = normal;
        if (normal->CanExpand()) expanded = normal->Expand()->Evaluate();
        for (int sample = 0; sample < 4; ++sample) {
            SCReal values[3] = {SCReal(coordinate(points)), SCReal(coordinate(points)), SCReal(coordinate(points))};
            double want = 0;
            double got = 0;
            double got_expanded = 0;
            // Only one direction is checked: where the input has a usable value its normal form
            // must have one too, but a form such as 1 for x / x may be defined at more points.
            if (!ValueAt(input, variables, values, 3, want)) continue;
            ASSERT_TRUE(ValueAt(normal, variables, values, 3, got)) << "tree " << seed << ": " << Shape(normal);
            EXPECT_TRUE(Close(want, got)) << "tree " << seed << ": " << Shape(input) << " -> " << Shape(normal)
                                          << " gives " << got << " instead of " << want;
            ASSERT_TRUE(ValueAt(expanded, variables, values, 3, got_expanded)) << "tree " << seed;
            EXPECT_TRUE(Close(want, got_expanded)) << "tree " << seed << ": expansion " << Shape(expanded);
            ++compared;
        }
    }
    // Most samples must be usable, or the check proves little.
    EXPECT_GT(compared, 800);
}

} // namespace

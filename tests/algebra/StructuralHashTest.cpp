/*
 * Checks a structural hash against canonical comparison: nodes that compare equal must hash alike,
 * while unequal nodes are allowed to share a hash. The first test takes the comparison's answer
 * for each pair in a table as the reference, then requires the list search and the combine checks
 * of two decomposers to give that same answer. The second test measures how well the hash alone
 * separates leaves, and that it gives no verdict once a node has operands. Small helpers build the
 * names, dimension variables and unevaluated sums that the table needs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RValueTestSupport.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueBases.h"
#include "algebra/StructuralHash.h"

using namespace rvtest;

namespace {

// Takes a name object that is already built, so a StringName and a SubscriptName can be paired
// directly, whatever their text.
SymScalar Named(AbstractName* name) { return SymScalar(SCName(name), SCReal(0), false); }

SymScalar DimensionVariable(char const* name) {
    return SymScalar(new RVStringDimensionVariable(SCName(CEString(name)), SCReal(1), CEString("m")));
}

// A sum that keeps its operands in the given order.
SymScalar RawSum(std::initializer_list<SymScalar> terms) {
    SymScalarList list;
    for (SymScalar const& term : terms) list.add(term);
    // The node is constructed directly and not evaluated here, so {x, y} and {y, x} reach the test
    // as two different operand orders.
    return SymScalar(std::make_unique<SumRValue>(list));
}

// Pairs of nodes built separately, equal or nearly so. For each pair the hash
// must agree with canonical equality, and the equality tests that consult it
// must answer as the comparison does.
TEST(StructuralHash, AgreesWithCanonicalEquality) {
    // A pair carries no expected result: equality is computed in the loop, so a new row needs only
    // a label and two expressions.
    struct Pair {
        char const* what;
        SymScalar a;
        SymScalar b;
    };
    // A lambda rather than one shared variable, so that each use builds its own node and equality
    // cannot rest on both sides holding the same pointer.
    auto x = [] { return Var("x"); };
    auto y = [] { return Var("y"); };
    std::vector<Pair> pairs = {
        {"the same variable name", Var("x"), Var("x")},
        {"different variable names", Var("x"), Var("y")},
        {"names that differ in the last code point", Var("abcdefgh"), Var("abcdefgi")},
        {"a variable and a dimension variable of that name", Var("abc"), DimensionVariable("abc")},
        {"a variable and a dimension variable of another name", Var("abc"), DimensionVariable("abd")},
        {"the same subscripted name", Var("a[1]"), Var("a[1]")},
        {"subscripted names that differ", Var("a[1]"), Var("a[2]")},
        {"a plain and a subscripted name", Var("a"), Var("a[1]")},
        {"the plain text of a subscripted name", Named(new StringName(CEString("a"))),
         Named(new SubscriptName(CEString("a"), CEString("1")))},
        {"1 and 1", Int(1), Int(1)},
        {"1 and 2", Int(1), Int(2)},
        {"1 and 1/1", Int(1), Frac(1, 1)},
        {"1 and 1.0", Int(1), Real(1.0)},
        {"1/1 and 1.0", Frac(1, 1), Real(1.0)},
        {"1/2 and 1/2", Frac(1, 2), Frac(1, 2)},
        {"1.0 and 1.0", Real(1.0), Real(1.0)},
        {"1.0 and 1.5", Real(1.0), Real(1.5)},
        {"a number and a variable", Int(1), Var("x")},
        {"a sum and its first term", x() + y(), x()},
        {"sums of the same terms", (x() + 2 * y())->Evaluate(), (x() + 2 * y())->Evaluate()},
        {"sums that differ in one leaf", (x() + 2 * y())->Evaluate(), (x() + 2 * Var("z"))->Evaluate()},
        {"sums that differ in a coefficient", (x() + 2 * y())->Evaluate(), (x() + 3 * y())->Evaluate()},
        {"sums with 1 against 1.0", x() + Int(1), x() + Real(1.0)},
        {"the same leaves in another order", RawSum({x(), y()}), RawSum({y(), x()})},
        {"the same leaves in the same order", RawSum({x(), y(), Int(3)}), RawSum({x(), y(), Int(3)})},
        {"a shorter sum", RawSum({x(), y()}), RawSum({x(), y(), Int(3)})},
        {"powers of the same base", pow(x(), Int(3)), pow(x(), Int(3))},
        {"powers that differ in the base", pow(x(), Int(3)), pow(y(), Int(3))},
        {"functions of equal arguments", sin(x() * y()), sin(x() * y())},
        {"functions of different arguments", sin(x() * y()), sin(x() * Var("z"))},
        {"a function and its argument", sin(x()), x()},
        {"nested trees built separately", pow(x() + y(), Int(2)) * sin(x()), pow(x() + y(), Int(2)) * sin(x())},
        {"nested trees that differ deep inside", pow(x() + y(), Int(2)) * sin(x()), pow(x() + y(), Int(2)) * sin(y())},
    };
    CanonicalComparison canonical;
    for (Pair const& p : pairs) {
        SCOPED_TRACE(p.what);
        RValue const* a = p.a.GetRValue();
        RValue const* b = p.b.GetRValue();
        // Compare returns 0 for equal. The next check asks the other way round, since the result
        // must not depend on which side is asked.
        bool equal = p.a.Compare(p.b, canonical) == 0;
        EXPECT_EQ(equal, p.b.Compare(p.a, canonical) == 0);
        // Only this direction is asserted. Unequal nodes with the same hash are a permitted
        // collision, so a failure here means equal nodes hashed differently.
        if (equal) {
            EXPECT_EQ(StructuralHash(a), StructuralHash(b));
        }
        // Asked twice (the second time from the cache), both ways round.
        for (int round = 0; round < 2; ++round) {
            EXPECT_FALSE(equal && HashesTellApart(a, b));
            EXPECT_FALSE(equal && HashesTellApart(b, a));
        }
        // The two entries in front equal no p.b in the table, so the search has to pass over them
        // and its answer depends on p.a alone.
        SymScalarList list;
        list.add(Var("unrelated"));
        list.add(Int(7));
        list.add(p.a);
        EXPECT_EQ(list.contains_identical_entity(p.b), equal);
        // Starts as a separate node, so it can match a only if the search hands back the list's
        // own entry; for an unequal pair it must not become a.
        SymScalar found = Int(0);
        EXPECT_EQ(list.contains_identical_entity(p.b, found), equal);
        EXPECT_EQ(found.GetRValue() == a, equal);
        // Terms may combine without being equal, as 2*x and 3*x do in a sum, so products are left
        // out where the answer is required to match equality.
        if (p.a.type() != rv_product && p.b.type() != rv_product) {
            NumberTimesExpressionDecomposer terms;
            // The casts are needed because p is a const reference; the vector's elements are not
            // const themselves, so casting is well defined.
            EXPECT_EQ(terms.CanCombineTerms(const_cast<SymScalar&>(p.a), const_cast<SymScalar&>(p.b)), equal);
        }
        // Likewise x^2 and x^3 combine as factors though they differ, so powers are left out, and
        // integers with them.
        if (p.a.type() != rv_power && p.b.type() != rv_power && p.a.type() != rv_integer && p.b.type() != rv_integer) {
            NumericPowerDecomposer factors;
            EXPECT_EQ(factors.CanCombineTerms(const_cast<SymScalar&>(p.a), const_cast<SymScalar&>(p.b)), equal);
        }
    }
}

// Leaves with different names or kinds are told apart by the hash alone; a
// separately built equal leaf never is.
TEST(StructuralHash, TellsLeavesApart) {
    std::vector<SymScalar> leaves;
    for (int i = 0; i < 200; ++i) leaves.push_back(Var(("x" + std::to_string(i)).c_str()));
    leaves.push_back(Int(1));
    leaves.push_back(Frac(1, 2));
    leaves.push_back(Real(1.0));
    // Counts pairs, not leaves: the inner loop starts at i + 1, so each unordered pair adds at
    // most one.
    int told = 0;
    for (size_t i = 0; i < leaves.size(); ++i) {
        EXPECT_FALSE(HashesTellApart(leaves[i].GetRValue(), leaves[i].GetRValue()));
        for (size_t j = i + 1; j < leaves.size(); ++j)
            told += HashesTellApart(leaves[i].GetRValue(), leaves[j].GetRValue());
    }
    // Distinct 32-bit hashes of 203 leaves: a collision or two at most.
    size_t pairs = leaves.size() * (leaves.size() - 1) / 2;
    // With 203 leaves there are 203 * 202 / 2 = 20503 pairs, so at least 20501 must be told apart.
    // Two leaves sharing a hash cost one pair, but three sharing one hash cost three and fail.
    EXPECT_GE(told, static_cast<int>(pairs) - 2);
    // Nodes with operands are never decided by the hash.
    SymScalar sum = Var("x") + Var("y");
    // One side with operands is enough for the answer to be false, even though this sum and z
    // plainly differ; callers must then compare in full.
    EXPECT_FALSE(HashesTellApart(sum.GetRValue(), Var("z").GetRValue()));
}

} // namespace

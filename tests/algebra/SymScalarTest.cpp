#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "RValueTestSupport.h"
#include "algebra/polynomial.h"
#include "base/SCFile.h"

using namespace rvtest;

namespace {

// An integer leaf that reports its destruction.
class ProbeLeaf : public RVInteger {
public:
    ProbeLeaf(int value, bool* destroyed) : RVInteger(value), m_destroyed(destroyed) {}
    ~ProbeLeaf() override { *m_destroyed = true; }

private:
    bool* m_destroyed;
};

// A sum that reports its destruction.
class SumProbe : public SumRValue {
public:
    SumProbe(SymScalarList const& operands, bool* destroyed) : SumRValue(operands), m_destroyed(destroyed) {}
    ~SumProbe() override { *m_destroyed = true; }

private:
    bool* m_destroyed;
};

SymScalarList Pair(SymScalar const& a, SymScalar const& b) {
    SymScalarList list;
    list.add(a);
    list.add(b);
    return list;
}

int32_t ReadInt32(unsigned char const* bytes, int offset) {
    int32_t value;
    std::memcpy(&value, bytes + offset, 4);
    return value;
}

TEST(SymScalarHandle, CopiesShareAndCountTheNode) {
    SymScalar x = Var("x", 2.0);
    RValue* node = x.GetRValue();
    EXPECT_EQ(node->ReferenceCount(), 1);
    {
        SymScalar copy(x);
        SymScalar assigned;
        assigned = x;
        EXPECT_EQ(copy.GetRValue(), node);
        EXPECT_EQ(node->ReferenceCount(), 3);
    }
    EXPECT_EQ(node->ReferenceCount(), 1);
    SymScalar moved(std::move(x));
    EXPECT_EQ(moved.GetRValue(), node);
    EXPECT_EQ(node->ReferenceCount(), 1);
}

TEST(SymScalarHandle, LastHandleFreesTheNodeAndItsUnsharedOperands) {
    bool left_gone = false, right_gone = false;
    SymScalar right(new ProbeLeaf(2, &right_gone));
    {
        SymScalar sum = MakeSum(SymScalar(new ProbeLeaf(1, &left_gone)), right);
        EXPECT_EQ(sum.type(), rv_sum);
    }
    EXPECT_TRUE(left_gone);
    EXPECT_FALSE(right_gone); // still held here
    right = SymScalar(0);
    EXPECT_TRUE(right_gone);
}

TEST(SymScalarHandle, AssignmentFromInsideItsOwnTreeIsSafe) {
    bool operand_gone = false;
    SymScalar x = MakeSum(SymScalar(new ProbeLeaf(5, &operand_gone)), Var("y"));
    SymScalar const& same = x; // a reference, so the deliberate self-assignment draws no warning
    x = same;
    EXPECT_EQ(x.type(), rv_sum);
    // The first operand is held only by the sum: assigning it to the handle
    // that holds the sum must keep it alive.
    x = x->First();
    EXPECT_FALSE(operand_gone);
    EXPECT_EQ(Text(x), "5");
    SymScalar y = MakeSum(Var("a"), Var("b"));
    y = std::move(*y->FirstPtr());
    EXPECT_EQ(Text(y), "a");
    // The source handle itself lives inside the node that the assignment frees.
    SymScalar w = MakeSum(Var("p", 4.0), Var("q"));
    w.SuggestRealRange(SCReal(0.0), SCReal(1.0));
    w = *w->FirstPtr();
    EXPECT_EQ(Text(w), "p");
    EXPECT_EQ(w.RealValue().AsDouble(), 4.0);
    SCReal low, high;
    EXPECT_FALSE(w.SuggestedRealRange(low, high));
}

// A handle takes over a node from an owning pointer only when the pointer is
// handed over as an rvalue; it caches the node's value or the one given.
static_assert(std::is_constructible_v<SymScalar, std::unique_ptr<RValue>>);
static_assert(std::is_constructible_v<SymScalar, std::unique_ptr<RVInteger>, SCReal>);
static_assert(!std::is_constructible_v<SymScalar, std::unique_ptr<RValue>&>);
static_assert(!std::is_constructible_v<SymScalar, std::unique_ptr<RValue> const&>);

TEST(SymScalarHandle, TakesOverANodeFromAnOwningPointer) {
    auto owned = std::make_unique<RVInteger>(5);
    RValue* node = owned.get();
    SymScalar held(std::move(owned));
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(held.GetRValue(), node);
    EXPECT_EQ(node->ReferenceCount(), 1);
    EXPECT_EQ(held.RealValue().AsDouble(), 5.0);

    SymScalar valued(std::make_unique<RVInteger>(5), SCReal(2.0));
    EXPECT_EQ(valued.RealValue().AsDouble(), 2.0);
    EXPECT_EQ(Text(valued), "5");
}

TEST(SymScalarHandle, OwnContentsCopiesOperatorsAndSharesLeaves) {
    SymScalar x = Var("x");
    RValue* leaf = x.GetRValue();
    x.OwnContents();
    EXPECT_EQ(x.GetRValue(), leaf);
    EXPECT_EQ(leaf->ReferenceCount(), 1);

    SymScalar sum = MakeSum(x, Int(1));
    RValue* before = sum.GetRValue();
    SymScalar other = sum;
    sum.SetRealValueShallow(SCReal(7.0));
    sum.OwnContents();
    EXPECT_NE(sum.GetRValue(), before);
    EXPECT_EQ(other.GetRValue(), before);
    EXPECT_EQ(sum->ReferenceCount(), 1);
    EXPECT_EQ(other->ReferenceCount(), 1);
    EXPECT_EQ(sum.RealValue().AsDouble(), 7.0) << "the handle keeps its own value";
    EXPECT_EQ(sum->First().GetRValue(), leaf);
    // The private copy changes without the sharer seeing it.
    *sum->FirstPtr() = Var("z");
    EXPECT_EQ(Text(other->First()), "x");
    EXPECT_EQ(Text(sum->First()), "z");

    // Even the only handle gets a new node, and the old one is released.
    bool gone = false;
    SymScalar lone(new SumProbe(Pair(Var("a"), Var("b")), &gone));
    lone.OwnContents();
    EXPECT_TRUE(gone);
    EXPECT_EQ(lone.type(), rv_sum);
    EXPECT_EQ(lone->Length(), 2);
}

// A chain of 60 nodes, each using the one below twice, has 2^60 paths: a copy
// must visit each distinct node once and keep the sharing.
TEST(SymScalarHandle, CopiesOfSharedGraphsAreLinearAndKeepSharing) {
    SymScalar x = Var("x", 1.0);
    SymScalar node = x;
    for (int level = 0; level < 60; ++level) node = SymScalar(new DifferenceRValue(node, node));
    for (bool deep : {false, true}) {
        SymScalar copy = node;
        if (deep) {
            copy = SymScalar(node->DeepClone());
        } else {
            copy.OwnContents();
        }
        ASSERT_NE(copy.GetRValue(), node.GetRValue());
        SymScalar original = node;
        for (int level = 0; level < 60; ++level) {
            ASSERT_EQ(copy->First().GetRValue(), copy->Second().GetRValue()) << level;
            if (level < 59) {
                ASSERT_NE(copy->First().GetRValue(), original->First().GetRValue()) << level;
            }
            copy = copy->First();
            original = original->First();
        }
        EXPECT_EQ(copy.GetRValue() == x.GetRValue(), !deep); // a leaf is shared, deep copies renew it
    }
    // A private copy made after a shallow copy still leaves the original alone.
    SymScalar copy = node;
    copy.OwnContents();
    SymScalar inner = copy->First();
    inner.OwnContents();
    *inner->FirstPtr() = Int(5);
    EXPECT_EQ(node->First()->First().GetRValue(), node->First()->Second().GetRValue());
}

TEST(SymScalarHandle, DeepOwnContentsCopiesEveryNodeAndKeepsSharing) {
    SymScalar x = Var("x", 3.0);
    SymScalar twice(new SumRValue(Pair(x, x)));
    SymScalar copy = twice;
    copy.DeepOwnContents();
    ASSERT_EQ(copy.type(), rv_sum);
    RValue* a = copy->First().GetRValue();
    RValue* b = copy->Second().GetRValue();
    EXPECT_EQ(a, b);             // one shared variable node in the copy
    EXPECT_NE(a, x.GetRValue()); // and a new one
    EXPECT_NE(copy.GetRValue(), twice.GetRValue());
    EXPECT_TRUE(SameTree(copy, twice));
    EXPECT_EQ(copy.RealValue().AsDouble(), twice.RealValue().AsDouble());
}

TEST(SymScalarHandle, SerializedBufferLayout) {
    SymScalar x = Var("x", 1.5);
    SymScalar shared(new SumRValue(Pair(x, x)));
    SymScalar separate(new SumRValue(Pair(x, Var("x", 1.5))));
    std::vector<unsigned char> a = Bytes(shared);
    std::vector<unsigned char> b = Bytes(separate);
    ASSERT_GE(a.size(), 52u);
    int64_t total;
    std::memcpy(&total, a.data(), 8);
    EXPECT_EQ(total, static_cast<int64_t>(a.size()));
    EXPECT_EQ(ReadInt32(a.data(), 48), 1); // the root is the first object
    EXPECT_EQ(ReadInt32(b.data(), 48), 1);
    // The shared variable (and the constant value it holds) is written once.
    EXPECT_LT(a.size(), b.size());
    EXPECT_EQ(ReadInt32(b.data(), 8) - ReadInt32(a.data(), 8), 2);
    // Two serialisations of the same tree give the same bytes.
    EXPECT_EQ(a, Bytes(shared));
}

// Small integers and 1/2 have one leaf each, yet the byte stream and the
// integer-coefficient rewrites see each place as a leaf of its own.
TEST(SymScalarHandle, SharedSmallLeavesActAsSeparateLeaves) {
    SymScalar x = Var("x", 4.0);
    EXPECT_EQ(Int(2).GetRValue(), Int(2).GetRValue());
    EXPECT_EQ(SymScalar().GetRValue(), Int(0).GetRValue());
    EXPECT_NE(Int(kSharedIntegerHigh + 1).GetRValue(), Int(kSharedIntegerHigh + 1).GetRValue());
    EXPECT_NE(Int(kSharedIntegerLow - 1).GetRValue(), Int(kSharedIntegerLow - 1).GetRValue());
    SymScalar root_x = sqrt(x), root_two = sqrt(Int(2));
    EXPECT_EQ(root_x->Second().GetRValue(), root_two->Second().GetRValue());
    EXPECT_TRUE(root_x->Second()->IsHalf());
    EXPECT_EQ(Int(-1).GetRValue(), Int(1)->Negative().GetRValue());

    // Written in full at each meeting: the bytes of separately made leaves.
    SymScalarList shared_ops, separate_ops;
    for (SymScalar const& op : {Int(2), x, Int(2), root_x, root_two}) shared_ops.add(op);
    for (SymScalar const& op :
         {SymScalar(new RVInteger(2)), x, SymScalar(new RVInteger(2)), SymScalar(new PowerRValue(x, Frac(1, 2))),
          SymScalar(new PowerRValue(SymScalar(new RVInteger(2)), Frac(1, 2)))})
        separate_ops.add(op);
    SymScalar shared(new SumRValue(shared_ops));
    SymScalar separate(new SumRValue(separate_ops));
    std::vector<unsigned char> bytes = Bytes(shared);
    EXPECT_EQ(bytes, Bytes(separate));
    EXPECT_EQ(bytes, Bytes(shared));
    EXPECT_TRUE(Int(2)->IsSharedConstant());
    SymScalar read;
    ASSERT_TRUE(read.FromSerialization(bytes.data(), int64_t(bytes.size())));
    EXPECT_EQ(Text(read), Text(shared));
    EXPECT_EQ(Bytes(read), bytes);
    SymScalar copy = shared;
    copy.DeepOwnContents();
    EXPECT_NE(copy->First().GetRValue(), Int(2).GetRValue());
    EXPECT_EQ(Bytes(copy), bytes);

    // Dividing out the integer content rewrites private leaves only.
    SymScalar sum(new SumRValue(Pair(Int(4), SymScalar(new ProductRValue(Pair(x, Int(6)))))));
    IntegerCoefficientDivider halve{LongInteger(2)};
    sum->VisitIntegerCoefficients(halve);
    EXPECT_EQ(sum->AsSCReal().AsDouble(), 14.0); // 2 + 3x
    EXPECT_EQ(As<RVInteger>(Int(4).GetRValue())->Value().Compare(short(4)), 0);
    EXPECT_EQ(As<RVInteger>(Int(6).GetRValue())->Value().Compare(short(6)), 0);
}

TEST(SymScalarHandle, NumericEvaluationAtAVariable) {
    SymScalar x = Var("x", 2.0);
    SymScalar y = Var("y", 10.0);
    // x*x + y
    SymScalar e = MakeSum(MakeProduct(x, x), y);
    int64_t counter = RValue::m_current_evaluation;
    EXPECT_EQ(e.EvaluateAtReal(Int(3), SCReal(5.0)).AsDouble(), 0.0);
    EXPECT_EQ(e.EvaluateAtReal(MakeSum(x, y), SCReal(5.0)).AsDouble(), 0.0);
    EXPECT_EQ(RValue::m_current_evaluation, counter);

    EXPECT_EQ(e.EvaluateAtReal(x, SCReal(3.0)).AsDouble(), 19.0);
    EXPECT_GT(RValue::m_current_evaluation, counter);
    EXPECT_EQ(As<RVVariable>(x.GetRValue())->Value().AsDouble(), 2.0);
    EXPECT_EQ(e.RealValue().AsDouble(), 14.0);
    // The variable refreshes from its own value again afterwards.
    EXPECT_EQ(e.EvaluateAtReal(y, SCReal(1.0)).AsDouble(), 5.0);

    SymScalar vars[] = {x, y};
    SCReal vals[] = {SCReal(4.0), SCReal(0.5)};
    EXPECT_EQ(e.EvaluateAtReals(vars, vals, 2).AsDouble(), 16.5);
}

TEST(SymScalarHandle, EvaluationPreservingVelocity) {
    SymScalar x = Var("x", 2.0);
    SymScalar e = MakeProduct(x, Int(3));
    e.SetRealValueShallow(SCReal(SCPrimitiveReal(6.0), SCPrimitiveReal(0.25), SCPrimitiveReal(7.0)));
    SCReal v = e.EvaluateAtRealPreservingVelocity(x, SCReal(1.0));
    EXPECT_EQ(v.AsDouble(), 3.0);
    EXPECT_EQ(v.FirstDerivative().Value(), 0.25);
    EXPECT_EQ(v.SecondDerivative().Value(), 0.0);
}

TEST(SymScalarHandle, RefreshRealValuePushesValuesThroughTheTree) {
    SymScalar x = Var("x", 1.0);
    SymScalar iv(new RVIntermediateVariable(CEString("a"), MakeProduct(x, Int(2))));
    SymScalar e = MakeSum(iv, x);
    x.SetRealValue(SCReal(5.0)); // the shared variable node now holds 5
    e.RefreshRealValue();
    EXPECT_EQ(e.RealValue().AsDouble(), 15.0);
    EXPECT_EQ(e->First().RealValue().AsDouble(), 10.0);
}

// Copying, assigning and moving a handle carry its own range with it, take
// the other's node and value, and hold exactly one reference per handle,
// whichever of the two handles has a range and whether they share the node.
TEST(SymScalarHandle, CopiesAndAssignmentsCarryTheOwnRange) {
    SymScalar a(SCReal(1.5));
    SymScalar b(SCReal(2.5));
    auto make = [](SymScalar const& on, bool ranged, double low) {
        SymScalar handle = on;
        if (ranged) handle.SuggestRealRange(SCReal(low), SCReal(low + 1.0));
        return handle;
    };
    // The range a handle reports: its low end, or -1 without one.
    auto range_of = [](SymScalar const& handle) {
        SCReal low, high;
        if (!handle.HasOwnRange()) return -1.0;
        EXPECT_TRUE(handle.SuggestedRealRange(low, high));
        EXPECT_EQ(high.AsDouble(), low.AsDouble() + 1.0);
        return low.AsDouble();
    };
    struct Case {
        char const* name;
        bool source_ranged;
        bool target_ranged;
        bool same_node;
    } cases[] = {
        {"plain onto plain", false, false, false},           {"ranged onto plain", true, false, false},
        {"plain onto ranged", false, true, false},           {"ranged onto ranged", true, true, false},
        {"plain onto ranged, same node", false, true, true}, {"ranged onto plain, same node", true, false, true},
        {"ranged onto ranged, same node", true, true, true},
    };
    for (Case const& c : cases) {
        SymScalar source = make(a, c.source_ranged, 10.0);
        double expected = c.source_ranged ? 10.0 : -1.0;
        {
            SymScalar copy(source);
            EXPECT_EQ(range_of(copy), expected) << c.name;
            EXPECT_EQ(a->ReferenceCount(), 3) << c.name;
        }
        SymScalar target = make(c.same_node ? a : b, c.target_ranged, 20.0);
        target = source;
        EXPECT_EQ(target.GetRValue(), a.GetRValue()) << c.name;
        EXPECT_EQ(target.RealValue().AsDouble(), 1.5) << c.name;
        EXPECT_EQ(range_of(target), expected) << c.name;
        EXPECT_EQ(range_of(source), expected) << c.name;
        EXPECT_EQ(a->ReferenceCount(), 3) << c.name;
        EXPECT_EQ(b->ReferenceCount(), 1) << c.name;
        SymScalar moved_onto = make(b, c.target_ranged, 30.0);
        moved_onto = std::move(target);
        EXPECT_EQ(moved_onto.GetRValue(), a.GetRValue()) << c.name;
        EXPECT_EQ(range_of(moved_onto), expected) << c.name;
        EXPECT_EQ(a->ReferenceCount(), 3) << c.name;
        EXPECT_EQ(b->ReferenceCount(), 1) << c.name;
        SymScalar moved(std::move(moved_onto));
        EXPECT_EQ(range_of(moved), expected) << c.name;
        EXPECT_EQ(a->ReferenceCount(), 3) << c.name;
    }
    EXPECT_EQ(a->ReferenceCount(), 1);
}

TEST(SymScalarHandle, SuggestedRange) {
    SCReal low(7.0), high(9.0);
    SymScalar sum = MakeSum(Var("x"), Int(1));
    EXPECT_FALSE(sum.SuggestedRealRange(low, high));
    EXPECT_EQ(low.AsDouble(), 7.0);
    sum.SuggestRealRange(SCReal(2.0), SCReal(1.0));
    EXPECT_FALSE(sum.SuggestedRealRange(low, high));
    sum.SuggestRealRange(SCReal(1.0), SCReal(2.0));
    EXPECT_TRUE(sum.SuggestedRealRange(low, high));
    EXPECT_EQ(high.AsDouble(), 2.0);

    // A variable keeps its range in the node, for every handle on it.
    SymScalar x = Var("x");
    x.SuggestRealRange(SCReal(-1.0), SCReal(4.0));
    SymScalar other = SymScalar(x.GetRValue());
    EXPECT_TRUE(other.SuggestedRealRange(low, high));
    EXPECT_EQ(low.AsDouble(), -1.0);
    EXPECT_EQ(high.AsDouble(), 4.0);
    // Copies made through the byte stream have no range.
    SymScalar copy = x;
    copy.DeepOwnContents();
    EXPECT_FALSE(As<RVVariable>(copy.GetRValue())->GetRange(low, high));
}

TEST(SymScalarHandle, QueriesAndText) {
    EXPECT_EQ(Utf8(MakeSum(Var("x"), Int(1)).AsRoundedString(3)), "");
    EXPECT_EQ(Utf8(Real(3.14159).AsRoundedString(3)), "3.14");
    EXPECT_EQ(Utf8(SymScalar(new RVPi()).AsRoundedString(4)), "3.142");
    SymScalar root = MakePower(Var("x", -4.0), Frac(1, 2));
    EXPECT_TRUE(root.IsTrueSqrt());
    EXPECT_TRUE(root.IsSquareRootOfNegative());
    EXPECT_FALSE(MakePower(Var("x", 4.0), Frac(-1, 2)).IsSquareRootOfNegative());
    EXPECT_TRUE(MakePower(Var("x", -4.0), Frac(-1, 2)).IsSquareRootOfNegative());
    EXPECT_EQ(SymScalar().type(), rv_integer);
    EXPECT_TRUE(SymScalar().IsZero());
    EXPECT_EQ(Int(3).ExpressionType(), 1);
}

// Buffers that were not written by this program are read without harm.
TEST(SymScalarHandle, ForeignBuffersAreRejected) {
    SymScalar x = MakeSum(Var("x", 1.0), Int(2));
    std::vector<unsigned char> good = Bytes(x);
    SymScalar target = Int(7);
    for (size_t cut = 0; cut < good.size(); cut += 3) {
        EXPECT_FALSE(target.FromSerialization(good.data(), static_cast<int64_t>(cut))) << cut;
        EXPECT_EQ(Text(target), "7");
    }
    EXPECT_TRUE(target.FromSerialization(good.data(), static_cast<int64_t>(good.size())));
    EXPECT_TRUE(SameTree(target, x));

    // A unary minus whose operand refers back to the node itself would be a
    // cycle; so would a missing operand be a hole. Neither reads.
    for (int32_t operand : {1, 0}) {
        std::vector<unsigned char> bad(12 + 36 + 4 + 4 + 4 + 36 + 4, 0);
        int64_t total = static_cast<int64_t>(bad.size());
        std::memcpy(bad.data(), &total, 8);
        int32_t table = 2, index = 1, code = rv_uminus;
        std::memcpy(bad.data() + 8, &table, 4);
        std::memcpy(bad.data() + 48, &index, 4);
        std::memcpy(bad.data() + 52, &code, 4);
        std::memcpy(bad.data() + 96, &operand, 4);
        SymScalar loop = Int(5);
        EXPECT_FALSE(loop.FromSerialization(bad.data(), total)) << operand;
        EXPECT_EQ(Text(loop), "5");
        // The unbounded reader of trusted buffers leaves the handle as it was too.
        loop.FromSerialization(bad.data());
        EXPECT_EQ(Text(loop), "5");
    }
}

} // namespace

// Node blocks freed on a thread serve its next nodes of the same size class,
// the pages held stay at the most in use at once, and nodes may be made on
// one thread and let go on another, also after that thread ended.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ArithmeticTestSupport.h"
#include "algebra/RValueAllocation.h"
#include "algebra/RValueLeaves.h"

using namespace arithtest;

namespace {

// H(n) through expressions, each step evaluated, and through fractions.
std::string HarmonicByExpressions(int n) {
    SymScalar sum(0);
    for (int k = 1; k <= n; ++k) sum = (sum + SymScalar(1) / SymScalar(k))->Evaluate();
    return Text(sum);
}

std::string HarmonicByFractions(int n) {
    Rational sum;
    for (int k = 1; k <= n; ++k) sum = sum + Rational(LongInteger(short(1)), LongInteger(k));
    return Text(RVRational::Simplify(sum));
}

// Many nodes of several sizes held at once, then let go together.
SymScalar WideTree(int width) {
    SymScalarList terms;
    SymScalar x = Var("x", 0.5);
    for (int i = 1; i <= width; ++i) terms.add(Prod({Int(i), Pow(x, Frac(1, i + 1))}));
    return SymScalar(new SumRValue(terms));
}

TEST(NodeAllocation, FreedBlockServesTheNextNodeOfItsSize) {
    RValue* freed = nullptr;
    {
        SymScalar leaf = Int(41);
        freed = leaf.GetRValue();
    }
    SymScalar leaf = Int(42);
    EXPECT_EQ(leaf.GetRValue(), freed);
    EXPECT_EQ(Text(leaf), "42");
    EXPECT_EQ(leaf.RealValue().AsDouble(), 42.0);
}

TEST(NodeAllocation, PagesHeldStayAtThePeakUnderChurn) {
    const std::string expected = HarmonicByFractions(150);
    const size_t before = NodeBlocksInUse();
    size_t in_use = 0;
    size_t peak_pages = 0;
    for (int round = 0; round < 3; ++round) {
        {
            SymScalar wide = WideTree(3000);
            EXPECT_EQ(wide->Length(), 3000);
            EXPECT_GT(NodeBlocksInUse(), before + 3000);
        }
        // Reused blocks carry nothing over into the nodes built in them.
        EXPECT_EQ(HarmonicByExpressions(150), expected) << "round " << round;
        SymScalar x = Var("x", 0.5);
        EXPECT_EQ(Text(Eval(Sum({Prod({Int(3), x}), Prod({Int(-3), x}), Frac(1, 2)}))), "1/2") << "round " << round;
        // After the first round every block is given back, and its pages
        // serve the later rounds.
        if (round == 0) {
            in_use = NodeBlocksInUse();
            peak_pages = HeldNodePages();
        }
        EXPECT_EQ(NodeBlocksInUse(), in_use) << "round " << round;
        EXPECT_GT(HeldNodePages(), 0u);
        EXPECT_LE(HeldNodePages(), peak_pages) << "round " << round;
    }
}

TEST(NodeAllocation, NodesMadeOnOneThreadAreLetGoOnAnother) {
    const std::string expected = HarmonicByFractions(60);
    SymScalar from_worker;
    std::string worker_text;
    std::thread worker([&] {
        worker_text = HarmonicByExpressions(60);
        from_worker = (WideTree(40) + Int(1))->Evaluate();
    });
    worker.join();
    // The worker's kept blocks went with it; its tree is let go here.
    EXPECT_EQ(worker_text, expected);
    EXPECT_EQ(from_worker->Length(), 41);
    from_worker = SymScalar(0);

    SymScalar for_worker = WideTree(40);
    std::thread releaser([moved = std::move(for_worker)]() mutable { moved = SymScalar(0); });
    releaser.join();
    EXPECT_EQ(HarmonicByExpressions(60), expected);
}

} // namespace

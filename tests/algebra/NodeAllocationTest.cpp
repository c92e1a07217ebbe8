// Node blocks freed on a thread serve its next nodes of the same size class,
// a page emptied is carved again before the holes of pages still in use, the
// pages held stay at the most in use at once, and nodes may be made on one
// thread and let go on another, also after that thread ended. In the
// sanitizer build a freed block waits in a quarantine first, so that a stale
// pointer to a freed node is reported.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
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

// The checks of which block serves the next node: with the quarantine off,
// as in a build without the sanitizer.
class ImmediateReuse {
public:
    ImmediateReuse() : m_was(SetNodeQuarantine(false)) {}
    ImmediateReuse(ImmediateReuse const&) = delete;
    ImmediateReuse& operator=(ImmediateReuse const&) = delete;
    ~ImmediateReuse() { SetNodeQuarantine(m_was); }

private:
    bool m_was;
};

#if defined(__SANITIZE_ADDRESS__)
// Nodes made after a node is freed do not take its block: reading the freed
// node is reported, where reuse would hand it the next node and hide it.
TEST(NodeAllocationDeathTest, UseOfAFreedNodeIsReported) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            RValue* freed = nullptr;
            {
                SymScalar leaf = Int(41);
                freed = leaf.GetRValue();
            }
            SymScalar later = Int(42);
            std::printf("%d\n", freed->Kind());
        },
        "use-after-poison");
}
#endif

TEST(NodeAllocation, FreedBlockServesTheNextNodeOfItsSize) {
    ImmediateReuse reuse;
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

TEST(NodeAllocation, EmptiedPageIsCarvedBeforeHolesOfPagesInUse) {
    ImmediateReuse reuse;
    // The largest class, which few nodes use.
    const size_t bytes = kLargestNodeBlock;
    const size_t per_page = (kNodePageBytes - 64) / bytes;
    auto page_of = [](void* block) { return reinterpret_cast<uintptr_t>(block) & ~uintptr_t(kNodePageBytes - 1); };
    std::vector<void*> taken;
    for (size_t i = 0; i < 4 * per_page; ++i) taken.push_back(TakeNodeBlock(bytes));
    std::map<uintptr_t, std::vector<size_t>> by_page;
    for (size_t i = 0; i < taken.size(); ++i) by_page[page_of(taken[i])].push_back(i);
    // Two pages wholly held, other than the one carved last.
    std::vector<uintptr_t> whole;
    for (auto const& [page, blocks] : by_page)
        if (blocks.size() == per_page && page != page_of(taken.back())) whole.push_back(page);
    ASSERT_GE(whole.size(), 2u);
    const uintptr_t with_holes = whole[0];
    const uintptr_t emptied = whole[1];
    // Holes in one page, the other given back whole.
    std::vector<size_t> const& holed = by_page[with_holes];
    for (size_t k = 0; k < holed.size(); k += 2) {
        GiveNodeBlock(taken[holed[k]], bytes);
        taken[holed[k]] = nullptr;
    }
    for (size_t i : by_page[emptied]) {
        GiveNodeBlock(taken[i], bytes);
        taken[i] = nullptr;
    }
    // A page's worth of new blocks: the emptied page serves them, in address
    // order, and the holes wait.
    std::vector<void*> fresh;
    for (size_t i = 0; i < per_page; ++i) fresh.push_back(TakeNodeBlock(bytes));
    std::vector<void*> from_emptied;
    for (void* block : fresh) {
        EXPECT_NE(page_of(block), with_holes);
        if (page_of(block) == emptied) from_emptied.push_back(block);
    }
    EXPECT_FALSE(from_emptied.empty());
    for (size_t i = 1; i < from_emptied.size(); ++i) EXPECT_LT(from_emptied[i - 1], from_emptied[i]);
    for (void* block : fresh) GiveNodeBlock(block, bytes);
    for (void* block : taken)
        if (block) GiveNodeBlock(block, bytes);
}

TEST(NodeAllocation, PagesHeldStayAtThePeakUnderChurn) {
    ImmediateReuse reuse;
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

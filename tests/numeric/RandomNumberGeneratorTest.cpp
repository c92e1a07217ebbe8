/*
 * Pins down two generators: a program-wide one driven by free functions, whose sequence restarts
 * with seedRand, and random_number_generator, whose objects carry their own state. Fixed numbers
 * guard the sequences themselves, while the other checks cover ranges, excluded values and
 * distinctness. New objects start from the same state, so the loops below repeat identically on
 * each run.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "numeric/random_number_generator.h"

namespace {

TEST(ProgramWideGenerator, ReferenceValuesAndReseeding) {
    seedRand(5489);
    EXPECT_EQ(randEquivalent(), 15196);
    EXPECT_EQ(randEquivalent(), 7926);
    EXPECT_EQ(randEquivalent(), 31470);

    seedRand(12345);
    std::vector<int> first;
    for (int k = 0; k < 700; ++k) // past one regeneration of the state
        first.push_back(randEquivalent());
    seedRand(12345);
    for (int k = 0; k < 700; ++k) ASSERT_EQ(randEquivalent(), first[static_cast<size_t>(k)]) << k;
    for (int v : first) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 32767);
    }
    seedRand(12346);
    EXPECT_NE(randEquivalent(), first[0]);
}

TEST(RandomNumberGenerator, ReferenceSequence) {
    random_number_generator g;
    EXPECT_EQ(g.state, 30000);
    // 30000 * 214013 + 2531011 = 6422921011, and dropping the low 16 bits gives 98005.
    EXPECT_EQ(g.rand(), 98005);
    // The state is now 1374588596858154; shifted down by 16 bits that is 20974557447, whose low 31
    // bits are 1647204615.
    EXPECT_EQ(g.rand(), 1647204615);
    EXPECT_EQ(g.rand(), 875586702);

    random_number_generator h;
    h.state = -1; // any stored value seeds it; arithmetic wraps modulo 2^64
    const int r = h.rand();
    EXPECT_GE(r, 0);
    // The product is formed in unsigned 64 bits, where wrapping is defined; -1 * 214013 + 2531011
    // leaves 2316998.
    EXPECT_EQ(h.state, static_cast<std::int64_t>(0xFFFFFFFFFFFFFFFFull * 214013u + 2531011u));
}

TEST(RandomNumberGenerator, RangeDraws) {
    random_number_generator g;
    const auto before = g.state;
    EXPECT_EQ(g.random(4, 4), 4);
    EXPECT_EQ(g.random(9, 2), 9);
    // A range of one value, or one whose upper bound is below the lower, returns the first
    // argument without using up a draw.
    EXPECT_EQ(g.state, before);

    std::set<int> seen;
    for (int k = 0; k < 5000; ++k) {
        const int v = g.random(0, 99);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 99);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 100u);

    for (int k = 0; k < 200; ++k) {
        EXPECT_FALSE(g.throw_dice(0));
        EXPECT_TRUE(g.throw_dice(100));
        const double d = g.random_double();
        EXPECT_GE(d, 0.0);
        EXPECT_LT(d, 1.0);
        EXPECT_NE(g.random_forbidden_number(1, 3, 2), 2);
    }
    // An empty choice returns the only value instead of looping forever.
    EXPECT_EQ(g.random_forbidden_number(5, 5, 5), 5);
    EXPECT_EQ(g.random_forbidden_number(5, 2, 5), 5);
}

TEST(RandomNumberGenerator, DistinctValues) {
    random_number_generator g;
    const std::vector<int> v = g.random_distinct(3, 10, 19);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(std::set<int>(v.begin(), v.end()).size(), 3u);
    for (int x : v) {
        EXPECT_GE(x, 10);
        EXPECT_LE(x, 19);
    }
    EXPECT_TRUE(g.random_distinct(0, 10, 19).empty());
    EXPECT_TRUE(g.random_distinct(-1, 10, 19).empty());
    // Ten picks from ten values must use up the whole range, so repeats have to be avoided right
    // to the last pick.
    const std::vector<int> all = g.random_distinct(10, 10, 19);
    EXPECT_EQ(std::set<int>(all.begin(), all.end()).size(), 10u);
}

} // namespace

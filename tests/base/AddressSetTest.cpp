#include "base/AddressSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <unordered_set>
#include <vector>

// The set answers as a node-based set of the same addresses would, through its growths: each
// address is new once and held from then on, one never put in is not held, the null address
// included. Addresses a word apart (neighbouring elements of one array) and scattered ones
// both, each put in twice in a shuffled order.
TEST(AddressSet, AnswersAsANodeSetThroughItsGrowths) {
    std::vector<std::uint64_t> words(5000);
    std::vector<void const*> addresses;
    for (std::size_t k = 0; k < words.size(); k += 2) addresses.push_back(&words[k]);
    std::mt19937 draw(7);
    for (int k = 0; k < 3000; ++k)
        addresses.push_back(reinterpret_cast<void const*>(static_cast<std::uintptr_t>(draw()) << 4));
    addresses.push_back(nullptr);
    std::vector<void const*> order = addresses;
    order.insert(order.end(), addresses.begin(), addresses.end());
    std::shuffle(order.begin(), order.end(), draw);

    AddressSet set;
    std::unordered_set<void const*> reference;
    for (void const* address : order) {
        ASSERT_EQ(set.contains(address), reference.count(address) == 1);
        ASSERT_EQ(set.insert(address), reference.insert(address).second);
        ASSERT_TRUE(set.contains(address));
    }
    EXPECT_EQ(set.size(), reference.size());
    for (std::size_t k = 1; k < words.size(); k += 2) EXPECT_FALSE(set.contains(&words[k]));
}

// Swapping exchanges the whole contents, the null address too; clearing leaves nothing held
// and the set usable again.
TEST(AddressSet, SwapsAndClearsWholly) {
    int a = 0, b = 0;
    AddressSet first, second;
    first.insert(&a);
    first.insert(nullptr);
    second.insert(&b);
    first.swap(second);
    EXPECT_TRUE(first.contains(&b));
    EXPECT_FALSE(first.contains(&a));
    EXPECT_FALSE(first.contains(nullptr));
    EXPECT_TRUE(second.contains(&a));
    EXPECT_TRUE(second.contains(nullptr));
    EXPECT_EQ(second.size(), 2u);
    second.clear();
    EXPECT_TRUE(second.empty());
    EXPECT_FALSE(second.contains(&a));
    EXPECT_FALSE(second.contains(nullptr));
    EXPECT_TRUE(second.insert(&a));
    EXPECT_TRUE(second.contains(&a));
}

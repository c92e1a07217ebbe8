/*
 * Checks a circular linked list whose tail link leads on to the first. Items walks the circle and
 * ExpectList compares count, order, tail and closure after edits, so a broken link shows up even
 * when the order looks right. The list stores bare pointers and takes its sort order from a
 * comparison object that returns 1, 2 or 0. The sort tests compare with std::stable_sort on both
 * sides of 150 items, and the last test calls the sort's helper steps directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "base/SCList.h"

namespace {

struct Item {
    int key;
    int id;
};

// Orders items by key; items with equal keys compare 0.
class KeyComparison : public EntityComparison {
public:
    // 1 means a belongs after b, 2 means a belongs before b, so keys 3 and 5 give 2.
    int Compare(void* a, void* b) override {
        ++calls;
        const int ka = static_cast<Item*>(a)->key;
        const int kb = static_cast<Item*>(b)->key;
        return ka > kb ? 1 : (ka < kb ? 2 : 0);
    }
    long calls = 0;
};

// Calls every pair equal, so a sort has no reason to move an item.
class NeverOrders : public EntityComparison {
public:
    int Compare(void*, void*) override { return 0; }
};

// Walks the circle from the first link and checks count and closure.
std::vector<void*> Items(const SCList& list) {
    std::vector<void*> out;
    slink* first = list.FirstLink();
    if (!first) return out;
    slink* at = first;
    // The size test ends the walk at Count() + 1 items if the circle never returns to first, so a
    // bad link gives a wrong length and not an endless loop.
    do {
        out.push_back(at->m_item);
        at = at->m_next;
    } while (at != first && out.size() <= static_cast<size_t>(list.Count()));
    return out;
}

void ExpectList(const SCList& list, const std::vector<void*>& expected) {
    EXPECT_EQ(list.Count(), static_cast<int>(expected.size()));
    EXPECT_EQ(Items(list), expected);
    if (!expected.empty()) {
        EXPECT_EQ(list.Tail(), expected.back());
        EXPECT_EQ(list.TailLink()->m_next, list.FirstLink());
    } else {
        EXPECT_EQ(list.TailLink(), nullptr);
    }
}

// Just their addresses serve as items; the values are not read.
int a, b, c, d, e;

TEST(SCList, InsertionAtBothEndsAndNullItems) {
    SCList list;
    list.Insert(nullptr);
    list.Append(nullptr);
    list.InsertBefore(&a, nullptr);
    EXPECT_FALSE(list.InsertAfter(&a, nullptr));
    list.InsertAfter(static_cast<slink*>(nullptr), nullptr);
    ExpectList(list, {});

    list.Insert(&a);
    list.Append(&b);
    EXPECT_EQ(list.Head(), &a);
    EXPECT_EQ(list.Tail(), &b);
    list.Insert(&c);
    ExpectList(list, {&c, &a, &b});
}

TEST(SCList, InsertBeforeAndAfterRules) {
    SCList list;
    list.Append(&a);
    list.Append(&b);
    list.InsertBefore(&a, &c);      // before the first link: new first
    list.InsertBefore(&b, &d);      // in the middle
    list.InsertBefore(nullptr, &e); // null existing appends
    ExpectList(list, {&c, &a, &d, &b, &e});

    SCList other;
    other.Append(&a);
    other.InsertBefore(&e, &b); // absent: inserted at the front
    ExpectList(other, {&b, &a});

    SCList after;
    after.Append(&a);
    after.Append(&b);
    // The result tells whether the new item became the tail, so placing it at the front or in the
    // middle gives false.
    EXPECT_TRUE(after.InsertAfter(&b, &c));                           // after the tail: new tail
    EXPECT_FALSE(after.InsertAfter(&a, &d));                          // middle
    EXPECT_TRUE(after.InsertAfter(&e, &e));                           // absent: appended
    EXPECT_FALSE(after.InsertAfter(static_cast<void*>(nullptr), &e)); // null existing: front
    ExpectList(after, {&e, &a, &d, &b, &c, &e});
}

TEST(SCList, InsertAfterLinkAndCircular) {
    SCList list;
    list.InsertAfter(static_cast<slink*>(nullptr), &a); // empty: appended
    list.Append(&b);
    // InsertAfter on the tail link moves the tail to c, while InsertAfterCircular below leaves it;
    // the new link then sits between tail and first and so becomes the first.
    list.InsertAfter(list.TailLink(), &c);
    ExpectList(list, {&a, &b, &c});

    list.InsertAfterCircular(list.TailLink(), &d); // tail stays, d becomes first
    ExpectList(list, {&d, &a, &b, &c});
    list.InsertAfterCircular(list.FirstLink(), &e);
    ExpectList(list, {&d, &e, &a, &b, &c});
}

TEST(SCList, RemovalGetPopReplace) {
    SCList list;
    EXPECT_EQ(list.Get(), nullptr);
    EXPECT_EQ(list.Pop(), nullptr);
    list.Remove(&a);
    EXPECT_FALSE(list.Replace(&a, &b));

    list.Append(&a);
    list.Append(&b);
    list.Append(&a);
    EXPECT_EQ(list.Pop(), &a); // removes the first link holding a
    ExpectList(list, {&b, &a});

    list.Append(&c);
    list.Remove(&d);
    ExpectList(list, {&b, &a, &c});
    list.Remove(&c); // removing the tail moves it back
    ExpectList(list, {&b, &a});
    EXPECT_EQ(list.Get(), &b);
    ExpectList(list, {&a});
    EXPECT_EQ(list.Get(), &a);
    ExpectList(list, {});

    list.Append(&a);
    list.Append(&b);
    list.Append(&a);
    EXPECT_FALSE(list.Replace(nullptr, &c));
    EXPECT_FALSE(list.Replace(&a, nullptr));
    EXPECT_TRUE(list.Replace(&a, &c)); // the tail is looked at first
    ExpectList(list, {&a, &b, &c});
    EXPECT_TRUE(list.Replace(&a, &d));
    ExpectList(list, {&d, &b, &c});
    EXPECT_FALSE(list.Replace(&e, &a));

    EXPECT_TRUE(list.Contains(&b));
    EXPECT_FALSE(list.Contains(&a));
    list.Clear();
    ExpectList(list, {});
}

TEST(SCList, IndexWrapsAroundTheCircle) {
    SCList list;
    EXPECT_EQ(list[0], nullptr);
    list.Append(&a);
    list.Append(&b);
    list.Append(&c);
    // -4 gives the first item; four steps back around the circle would give c instead.
    EXPECT_EQ(list[-4], &a);
    EXPECT_EQ(list[0], &a);
    EXPECT_EQ(list[2], &c);
    EXPECT_EQ(list[3], &a);
    EXPECT_EQ(list[4], &b);
}

TEST(SCList, SwapLocationsRelinks) {
    SCList two;
    two.Append(&a);
    two.Append(&b);
    // With two links each is the other's neighbour on both sides, so one relinking must not
    // overwrite what the other still needs.
    two.SwapLocations(0, 1);
    ExpectList(two, {&b, &a});

    struct Case {
        int i, j;
        std::vector<void*> expected;
    };
    // Pairs come in both orders and cover neighbours, both ends, the tail alone, equal positions
    // and an index past the end, as these touch different links.
    const std::vector<Case> cases = {
        {0, 3, {&d, &b, &c, &a}}, {3, 0, {&d, &b, &c, &a}}, {1, 3, {&a, &d, &c, &b}}, {3, 1, {&a, &d, &c, &b}},
        {0, 1, {&b, &a, &c, &d}}, {1, 2, {&a, &c, &b, &d}}, {2, 3, {&a, &b, &d, &c}}, {0, 2, {&c, &b, &a, &d}},
        {2, 2, {&a, &b, &c, &d}}, {1, 9, {&a, &b, &c, &d}}, // out of range: no change
    };
    for (const auto& cs : cases) {
        SCList list;
        for (void* p : {&a, &b, &c, &d}) list.Append(p);
        slink* link_of_a = list.FirstLink();
        list.SwapLocations(cs.i, cs.j);
        SCOPED_TRACE(::testing::Message() << cs.i << "," << cs.j);
        ExpectList(list, cs.expected);
        // Tells moving links from exchanging items: the link that held a at the front must itself
        // be the tail now.
        if (cs.i == 0 && cs.j == 3) {
            EXPECT_EQ(list.TailLink(), link_of_a);
        }
    }
}

TEST(SCList, IteratorWalksFrontToBack) {
    SCList list;
    SCListIterator empty(list);
    EXPECT_EQ(empty.Head(), nullptr);
    list.Append(&a);
    EXPECT_EQ(empty.Head(), nullptr); // made while empty: stays ended

    SCListIterator one(list);
    EXPECT_EQ(one.Head(), &a);
    // The circle would lead back to a, so the iterator has to stop at the tail by itself.
    EXPECT_EQ(one.Next(), nullptr);
    EXPECT_EQ(one.Head(), nullptr);

    list.Append(&b);
    list.Append(&c);
    SCListIterator it(list);
    std::vector<void*> seen;
    // Null ends the walk, which works because the list refuses null items.
    for (void* p = it.Head(); p; p = it.Next()) seen.push_back(p);
    EXPECT_EQ(seen, (std::vector<void*>{&a, &b, &c}));
}

std::vector<Item> MakeItems(int n, int distinct_keys, std::uint32_t seed) {
    // The standard fixes the output of mt19937 for a given seed, so a failing case can be repeated
    // on another platform.
    std::mt19937 gen(seed);
    std::vector<Item> items(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        items[static_cast<size_t>(k)] = {static_cast<int>(gen() % static_cast<std::uint32_t>(distinct_keys)), k};
    return items;
}

// Sorting results: ascending, a permutation of the input, circle closed; stable below 150.
TEST(SCListSort, SortsRunsOfEverySize) {
    struct Case {
        int n;
        int distinct;
        bool stable_expected;
    };
    // 149 and 150 straddle the size at which stability ends; 1000 items with one key check that a
    // run of equals still finishes.
    const std::vector<Case> cases = {
        {2, 2, true},       {3, 3, true},    {17, 5, true},         {149, 10, true},  {150, 10, false},
        {151, 1000, false}, {600, 7, false}, {2000, 100000, false}, {1000, 1, false},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.n);
        std::vector<Item> items = MakeItems(cs.n, cs.distinct, static_cast<std::uint32_t>(cs.n));
        SCList list;
        // The list points into items, so the vector must not grow or move while the list is used.
        for (auto& it : items) list.Append(&it);
        KeyComparison cmp;
        list.Sort(&cmp);
        std::vector<void*> got = Items(list);
        ASSERT_EQ(static_cast<int>(got.size()), cs.n);
        EXPECT_EQ(list.Count(), cs.n);
        EXPECT_TRUE(list.IsSorted(list.FirstLink(), list.TailLink(), &cmp));

        std::vector<Item*> expected;
        for (auto& it : items) expected.push_back(&it);
        std::stable_sort(expected.begin(), expected.end(), [](Item* x, Item* y) { return x->key < y->key; });
        std::vector<int> got_keys, want_keys;
        std::vector<Item*> got_items;
        for (void* p : got) {
            got_items.push_back(static_cast<Item*>(p));
            got_keys.push_back(static_cast<Item*>(p)->key);
        }
        for (Item* p : expected) want_keys.push_back(p->key);
        // Keys must agree at any size; the exact sequence of items is compared just for the stable
        // cases.
        EXPECT_EQ(got_keys, want_keys);
        std::vector<Item*> sorted_got = got_items, sorted_want = expected;
        std::sort(sorted_got.begin(), sorted_got.end());
        std::sort(sorted_want.begin(), sorted_want.end());
        EXPECT_EQ(sorted_got, sorted_want); // every item once
        if (cs.stable_expected) {
            EXPECT_EQ(got_items, expected);
        }
    }
}

TEST(SCListSort, ComparisonWithoutOrderChangesNothing) {
    // From 150 items on, equal items may move in general, but when no pair is ordered the input
    // order must survive.
    for (int n : {2, 149, 150, 500}) {
        std::vector<Item> items = MakeItems(n, 50, 7);
        SCList list;
        std::vector<void*> before;
        for (auto& it : items) {
            list.Append(&it);
            before.push_back(&it);
        }
        NeverOrders cmp;
        list.Sort(&cmp);
        EXPECT_EQ(Items(list), before) << n;
    }
}

TEST(SCListSort, SortedAndReversedInputs) {
    for (int n : {149, 150, 1001}) {
        std::vector<Item> items(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) items[static_cast<size_t>(k)] = {n - k, k};
        SCList list;
        for (auto& it : items) list.Append(&it);
        KeyComparison cmp;
        list.Sort(&cmp);
        EXPECT_TRUE(list.IsSorted(list.FirstLink(), list.TailLink(), &cmp)) << n;
        EXPECT_EQ(static_cast<Item*>(list.Head())->key, 1);
        EXPECT_EQ(static_cast<Item*>(list.Tail())->key, n);
        list.Sort(&cmp); // already sorted
        EXPECT_TRUE(list.IsSorted(list.FirstLink(), list.TailLink(), &cmp)) << n;
    }
}

TEST(SCListSort, HelperSteps) {
    // Keys in list order: 3, 1, 2, 5.
    std::vector<Item> items = {{3, 0}, {1, 1}, {2, 2}, {5, 3}};
    SCList list;
    for (auto& it : items) list.Append(&it);
    KeyComparison cmp;
    slink* first = list.FirstLink();
    slink* last = list.TailLink();

    EXPECT_EQ(list.GetLinkOffset(first, -1), nullptr);
    EXPECT_EQ(list.GetLinkOffset(first, 0), first);
    EXPECT_EQ(list.GetLinkOffset(first, 3), last);

    // Looks for the first item that gives the wanted result against key 2: wanted 2 (smaller)
    // skips 3 and finds 1, wanted 1 (larger) finds 3 at once. previous receives the link before
    // the hit, and is null when the hit is the first link.
    Item pivot{2, 99};
    slink* previous = nullptr;
    slink* found = list.FindFirstWhichCompares(&pivot, first, last, &cmp, 2, previous);
    EXPECT_EQ(found, first->m_next);
    EXPECT_EQ(previous, first);
    previous = nullptr;
    EXPECT_EQ(list.FindFirstWhichCompares(&pivot, first, last, &cmp, 1, previous), first);
    EXPECT_EQ(previous, nullptr);
    Item big{9, 98};
    EXPECT_EQ(list.FindFirstWhichCompares(&big, first, last, &cmp, 1, previous), nullptr);
    slink* none = nullptr;
    EXPECT_EQ(list.FindFirstWhichCompares(&big, none, last, &cmp, 1, previous), nullptr);

    EXPECT_FALSE(list.IsSorted(first, last, &cmp));
    EXPECT_TRUE(list.IsSorted(first, nullptr, &cmp));
    EXPECT_TRUE(list.IsSorted(first, first, &cmp));
    // Key 1 gives the wanted 2; key 2 at the end of the range compares 0, and the answer is still
    // true. From first, key 3 gives 1 and the answer is false.
    EXPECT_TRUE(list.AllCompareCorrectly(first->m_next, first->m_next->m_next, &pivot, &cmp, 2));
    EXPECT_FALSE(list.AllCompareCorrectly(first, last, &pivot, &cmp, 2));
    EXPECT_TRUE(list.AllCompareCorrectly(first, nullptr, &pivot, &cmp, 2));

    // One pass carries 3 forward past 1 and 2 and stops at 5, giving 1, 2, 3, 5. The result says
    // whether anything was swapped, so the next pass returns false.
    EXPECT_TRUE(list.SingleBubblePass(first, last, 3, &cmp));
    EXPECT_EQ(Items(list), (std::vector<void*>{&items[1], &items[2], &items[0], &items[3]}));
    EXPECT_FALSE(list.SingleBubblePass(first, last, 3, &cmp));
}

} // namespace

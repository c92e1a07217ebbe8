#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "RValueTestSupport.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueSorting.h"
#include "base/SCFile.h"

using namespace rvtest;

namespace {

std::vector<std::string> Texts(SymScalarList& list) {
    std::vector<std::string> texts;
    for (SymScalar* item = list.head(); item; item = list.next()) texts.push_back(Text(*item));
    return texts;
}

SymScalarList ListOf(std::initializer_list<SymScalar> items) {
    SymScalarList list;
    for (SymScalar const& item : items) list.add(item);
    return list;
}

TEST(SymScalarList, TextAndAccess) {
    SymScalarList empty;
    EXPECT_EQ(Utf8(empty.AsString(15)), "{}");
    EXPECT_EQ(empty.head(), nullptr);
    EXPECT_EQ(empty.first(), nullptr);
    SymScalar out = Int(9);
    EXPECT_FALSE(empty.pop(out));
    EXPECT_FALSE(empty.get(out));
    EXPECT_EQ(Text(out), "9");
    EXPECT_EQ(Text(empty.ExtractElement(2)), "0");

    SymScalarList list = ListOf({Var("x"), Int(2)});
    EXPECT_EQ(Utf8(list.AsString(15)), "{x,2}");
    EXPECT_EQ(Text(*list.third()), "x"); // circular
    EXPECT_EQ(Text(*list.tail()), "2");
    EXPECT_EQ(Text(list.Element(3)), "2");

    SymScalarList three = ListOf({Int(1), Int(2), Int(3)});
    EXPECT_EQ(Text(three.ExtractElement(5)), "3"); // 5 counted circularly is position 2
    EXPECT_EQ(Texts(three), (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(three.pop(out));
    EXPECT_EQ(Text(out), "2");
    EXPECT_TRUE(three.get(out));
    EXPECT_EQ(Text(out), "1");
    EXPECT_EQ(three.Count(), 0);
}

// Walks and edits behave as on the linked list the operands used to be: an
// item appended before the walk passed the last one is met, a finished walk
// stays finished, inserted and own items may be copied into the same list,
// and a list may be assigned from an operand list held inside its own items.
TEST(SymScalarList, WalksAndEditsInPlace) {
    SymScalarList list = ListOf({Int(1), Int(2)});
    SymScalarListIterator walk(list);
    ASSERT_NE(walk.Head(), nullptr);
    list.add(Int(3));
    EXPECT_EQ(Text(*walk.Next()), "2");
    EXPECT_EQ(Text(*walk.Next()), "3");
    EXPECT_EQ(walk.Next(), nullptr);
    list.add(Int(4));
    EXPECT_EQ(walk.Next(), nullptr);
    EXPECT_EQ(walk.Head(), nullptr);
    SymScalarList none;
    SymScalarListIterator empty(none);
    none.add(Int(5));
    EXPECT_EQ(empty.Head(), nullptr);
    SymScalarListIterator fresh(list);
    EXPECT_EQ(Text(*fresh.Next()), "1"); // Next before Head starts at the front

    for (int i = 0; i < 40; ++i) list.add(*list.first()); // the source moves as the list grows
    list.prepend(*list.tail());
    list.InsertAt(2, *list.Item(1));
    EXPECT_EQ(list.Count(), 46);
    EXPECT_EQ(Text(*list.Item(0)), "1");
    EXPECT_EQ(Text(*list.Item(2)), "1");
    EXPECT_EQ(Text(*list.Item(3)), "2");
    EXPECT_EQ(Text(*list.Item(5)), "4");

    SymScalar x = Var("x");
    SymScalar inner(new SumRValue(ListOf({x, Int(7)})));
    SymScalarList outer = ListOf({inner});
    inner = Int(0); // the only handle on the sum is in the list
    outer = As<NaryRValue>(outer.first()->GetRValue())->Operands();
    EXPECT_EQ(Texts(outer), (std::vector<std::string>{"x", "7"}));
    EXPECT_EQ(outer.first()->GetRValue(), x.GetRValue());
}

TEST(SymScalarList, CopiesShareNodesAndOwnTheirHandles) {
    SymScalar x = Var("x");
    SymScalarList a = ListOf({x, Int(1)});
    SymScalarList b(a);
    b += a;
    EXPECT_EQ(b.Count(), 4);
    EXPECT_EQ(b.first()->GetRValue(), x.GetRValue());
    SymScalarList const& same = a; // a reference, so the deliberate self-assignment draws no warning
    a = same;
    EXPECT_EQ(a.Count(), 2);
    a = b;
    EXPECT_EQ(a.Count(), 4);
    a.head();
    a = ListOf({Int(5)}); // drops the traversal in progress
    EXPECT_EQ(Texts(a), (std::vector<std::string>{"5"}));
    // x is held by x itself and by the two items of b.
    EXPECT_EQ(x->ReferenceCount(), 3);
}

TEST(SymScalarList, IdentityAndEquality) {
    SymScalar x = Var("x");
    SymScalarList list = ListOf({MakeSum(x, Int(1)), x});
    SymScalar equal_sum = MakeSum(Var("x"), Int(1));
    EXPECT_FALSE(list.contains(equal_sum));
    EXPECT_TRUE(list.contains_identical_entity(equal_sum));
    SymScalar found;
    EXPECT_TRUE(list.contains_identical_entity(equal_sum, found));
    EXPECT_EQ(found.GetRValue(), list.first()->GetRValue());
    EXPECT_TRUE(list.contains(x));
    EXPECT_TRUE(list.ContainsType(rv_sum));
    EXPECT_FALSE(list.ContainsType(rv_product));
    SymScalarList rest = list.remove_identical_entities(equal_sum);
    EXPECT_EQ(Texts(rest), (std::vector<std::string>{"x"}));
    EXPECT_EQ(list.Count(), 2);

    SymScalarList target;
    SymScalarList twice = ListOf({x, x, Var("y")});
    target.SetAdd(twice);
    EXPECT_EQ(Texts(target), (std::vector<std::string>{"x", "y"}));
}

TEST(SymScalarList, SortsStablyByTheComparison) {
    CanonicalComparison canonical;
    SymScalarList list = ListOf({Var("y"), Int(3), Var("x"), Int(1), Var("x")});
    EXPECT_FALSE(list.IsSorted(canonical));
    SymScalar* first_x = list.third();
    list.BubbleSort(canonical);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"1", "3", "x", "x", "y"}));
    EXPECT_EQ(list.third(), first_x); // equal items keep their order
    EXPECT_TRUE(list.IsSorted(canonical));

    SymScalarList other = ListOf({Var("b"), Var("a"), Int(2)});
    other.Sort(canonical);
    EXPECT_EQ(Texts(other), (std::vector<std::string>{"2", "a", "b"}));
    other.Sort(ReverseCanonicalComparison());
    EXPECT_EQ(Texts(other), (std::vector<std::string>{"b", "a", "2"}));
}

TEST(SymScalarList, IgnoreNumbersIterator) {
    SymScalarList list = ListOf({Int(2), Var("x"), Int(3), Var("y")});
    IgnoreNumbersListIterator it(list);
    std::vector<std::string> seen;
    for (SymScalar* item = it.Head(); item; item = it.Next()) seen.push_back(Text(*item));
    EXPECT_EQ(seen, (std::vector<std::string>{"x", "y"}));
}

TEST(SymScalarList, StreamRoundTrip) {
    SymScalarList list = ListOf({Var("x", 2.0), Frac(1, 2)});
    SymScalarList read = ListOf({Int(9)});
    auto prepare = [&list] {
        for (SymScalar* item = list.head(); item; item = list.next()) item->PrepareForWriting();
    };
    SCMemWriteFile out;
    prepare();
    list.Write(out);
    out.Realize();
    prepare();
    list.Write(out);
    RValueFactory factory;
    auto* buffer = out.BufferObject();
    SCMemReadFile in(buffer->m_data, buffer->m_size, &factory);
    read.Read(in);
    EXPECT_EQ(Texts(read), (std::vector<std::string>{"9", "x", "1/2"}));
}

TEST(OrderedSymScalarSet, OrderedInsertionAndSets) {
    OrderedSymScalarList ordered;
    SymScalar first_sum = MakeSum(Var("x"), Var("y"));
    ordered.add(Var("z"));
    ordered.add(first_sum);
    ordered.add(Int(4));
    SymScalar second_sum = MakeSum(Var("x"), Var("y"));
    ordered.add(second_sum);
    EXPECT_EQ(ordered.Count(), 4);
    // Equal items keep the new one after them.
    int position = 0;
    for (SymScalar* item = ordered.head(); item; item = ordered.next(), ++position) {
        if (item->GetRValue() == first_sum.GetRValue()) {
            EXPECT_EQ(position, 2);
        }
        if (item->GetRValue() == second_sum.GetRValue()) {
            EXPECT_EQ(position, 3);
        }
    }
    EXPECT_EQ(Text(*ordered.first()), "4");

    OrderedSymScalarSet set;
    set.add(Var("b"));
    set.add(first_sum);
    set.add(second_sum);
    set.add(Var("a"));
    EXPECT_EQ(set.Count(), 3);
    EXPECT_EQ(Text(*set.first()), "a");
}

TEST(OrderedSymScalarSet, CommonMembers) {
    OrderedSymScalarSet ax, bx, a, b, out;
    ax.add(Var("a"));
    ax.add(Var("x"));
    bx.add(Var("x"));
    bx.add(Var("b"));
    a.add(Var("a"));
    b.add(Var("b"));
    EXPECT_EQ(Text(ax.CommonMember(bx)), "x");
    EXPECT_EQ(ax.CommonMember(bx)->IsVariable(), true);
    EXPECT_EQ(a.CommonMember(b).type(), rv_error);
    ax.CommonMembers(bx, out);
    EXPECT_EQ(Texts(out), (std::vector<std::string>{"x"}));
    OrderedSymScalarSet empty;
    ax.CommonMembers(empty, out);
    EXPECT_EQ(out.Count(), 1);
}

TEST(SymScalarComparisons, CanonicalPlacesPowersByTheirBase) {
    CanonicalComparison canonical;
    SymScalar x = Var("x");
    SymScalar x2 = MakePower(x, Int(2));
    EXPECT_EQ(x.Compare(x2, canonical), 2); // x before x^2
    EXPECT_EQ(x2.Compare(x, canonical), 1);
    EXPECT_EQ(Int(5).Compare(x2, canonical), 2);
    EXPECT_EQ(Var("a").Compare(x2, canonical), 2);
    EXPECT_EQ(Var("z").Compare(x2, canonical), 1);
    EXPECT_EQ(x2.Compare(MakePower(Var("x"), Int(2)), canonical), 0);
    EXPECT_EQ(x2.Compare(MakePower(Var("x"), Int(3)), canonical), 2);
}

TEST(SymScalarComparisons, OutputPutsXAndYFirst) {
    SymScalarList list = ListOf({Var("A"), Var("Y"), Var("X"), Var("B")});
    list.Sort(OutputComparison());
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"X", "Y", "A", "B"}));
    OutputComparison output;
    EXPECT_EQ(Int(1).Compare(Var("X"), output), 2);
}

TEST(SymScalarComparisons, CollectAndDegree) {
    SymScalar x = Var("x");
    CollectComparison collect(x);
    SymScalar x2 = MakePower(Var("x"), Int(2));
    EXPECT_EQ(Int(3).Compare(Var("y"), collect), 0);
    EXPECT_EQ(Var("y").Compare(x2, collect), 2);
    EXPECT_EQ(Var("x").Compare(x2, collect), 2);
    EXPECT_EQ(x2.Compare(Var("x"), collect), 1);
    SymScalarList factors = ListOf({Int(5), x2});
    SymScalar product(new ProductRValue(factors));
    EXPECT_EQ(product.Compare(x2, collect), 0);
    EXPECT_EQ(product.Compare(Var("y"), collect), 1);

    PolynomialDegreeComparison degree(x);
    EXPECT_EQ(Var("x").Compare(Int(7), degree), 1);
    EXPECT_EQ(Var("y").Compare(Int(7), degree), 0);
    std::unique_ptr<SymScalarComparison> copy(degree.clone());
    EXPECT_EQ(Int(7).Compare(Var("x"), *copy), 2);
}

TEST(SymScalarListWithUseCounts, CountsByIdentity) {
    SymScalar x = Var("x");
    SymScalar y = Var("y");
    SymScalarListWithUseCounts counts;
    counts.add(x);
    counts.add(y);
    counts.add(x);
    counts.add(Var("x")); // a different node of the same name
    EXPECT_EQ(counts.count(x), 2);
    EXPECT_EQ(counts.count(y), 1);
    EXPECT_EQ(counts.count(Int(3)), 0);
    SymScalar item;
    int n = 0;
    ASSERT_TRUE(counts.head(item, n));
    EXPECT_EQ(item.GetRValue(), x.GetRValue());
    EXPECT_EQ(n, 2);
    ASSERT_TRUE(counts.next(item, n));
    EXPECT_EQ(item.GetRValue(), y.GetRValue());
    ASSERT_TRUE(counts.next(item, n));
    EXPECT_FALSE(counts.next(item, n));
}

TEST(SymScalarList, SwapExchangesTheHandles) {
    SymScalarList a = ListOf({Var("x"), Int(2)});
    SymScalarList b = ListOf({Var("y")});
    SymScalar* x = a.first();
    SymScalar* y = b.first();
    ASSERT_NE(a.head(), nullptr); // an open traversal must not survive the swap
    a.Swap(b);
    EXPECT_EQ(a.Count(), 1);
    EXPECT_EQ(b.Count(), 2);
    EXPECT_EQ(a.first(), y);
    EXPECT_EQ(b.first(), x);
    EXPECT_EQ(a.next(), nullptr);
    EXPECT_EQ(Texts(b), (std::vector<std::string>{"x", "2"}));
}

// Plain names whose order is decided at every code point of the packed head
// and beyond it: prefixes of one another, equal names on distinct nodes, code
// points outside the first plane and at the ends of the packed range, and
// wide values that cannot be packed.
std::vector<SymScalar> NameSortTable() {
    std::vector<CEString> texts = {CEString("abcdefgh"), CEString("abcdef"),   CEString("abcdefg"),  CEString("abcdeg"),
                                   CEString("abc"),      CEString("abcdefgh"), CEString("b"),        CEString("ab"),
                                   CEString("abcdefgi"), CEString("a"),        CEString("abcdefga"), CEString("abcd"),
                                   CEString("abcdeZ"),   CEString("x100000"),  CEString("x99999"),   CEString("x10000"),
                                   CEString("x1"),       CEString(""),         CEString("abcde")};
    texts.push_back(CEString(1, wchar_t(0x1D465)));
    texts.push_back(CEString(L"a") + CEString(1, wchar_t(0x10000)));
    texts.push_back(CEString(L"ab") + CEString(1, wchar_t(0x10FFFF)));
    texts.push_back(CEString(L"ab") + CEString(1, wchar_t(0x3B1)) + CEString(L"c"));
    texts.push_back(CEString(L"abcdef") + CEString(1, wchar_t(0x1FFFFE)));
    std::vector<SymScalar> items;
    for (CEString const& text : texts) items.push_back(SymScalar(SCName(new StringName(text)), SCReal(0), false));
    return items;
}

// Names that the packed key cannot hold send the sort to the general path.
std::vector<SymScalar> UnpackableNames() {
    std::vector<SymScalar> items = NameSortTable();
    items.push_back(
        SymScalar(SCName(new StringName(CEString(L"ab") + CEString(1, wchar_t(0x1FFFFF)))), SCReal(0), false));
    items.push_back(SymScalar(SCName(new StringName(CEString(1, wchar_t(-5)))), SCReal(0), false));
    items.push_back(SymScalar(SCName(new StringName(CEString(L"abcdefgh"))), SCReal(0), false));
    return items;
}

// The operand sort places every item as a stable sort does, whatever the runs
// it meets: one long run with a few items added anywhere (placed by halving
// under the canonical orders), a few items before a long run, equal items.
TEST(SymScalarList, OperandSortMatchesAStableSort) {
    std::vector<SymScalar> names;
    for (int i = 0; i < 40; ++i) names.push_back(Var(("v" + std::to_string(100 + i)).c_str()));
    auto run = [&](int from, int to, int step) {
        std::vector<SymScalar> items;
        for (int i = from; i < to; i += step) items.push_back(names[static_cast<size_t>(i)]);
        return items;
    };
    auto joined = [](std::vector<SymScalar> a, std::vector<SymScalar> const& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        char const* name;
        std::vector<SymScalar> items;
    } cases[] = {
        {"sorted", run(0, 40, 1)},
        {"one item added inside", joined(run(0, 40, 2), {names[17]})},
        {"one item added first and one last", joined(run(1, 39, 1), {names[0], names[39]})},
        {"an equal item added", joined(run(0, 40, 1), {Var("v117"), names[3]})},
        {"a few items before a long run", joined({names[39], names[5], names[20]}, run(0, 40, 3))},
        {"many short runs", joined(joined(run(0, 40, 5), run(1, 40, 4)), joined(run(2, 40, 7), run(0, 40, 13)))},
        {"numbers and variables", joined(run(0, 30, 1), {Int(4), Int(-2), names[31], Int(4)})},
        // Names placed by the first code points, then by the whole text.
        {"names sharing their first code points", NameSortTable()},
        {"a subscripted name among plain ones", joined(NameSortTable(), {Var("ab[1]"), Var("a")})},
        {"names the packed key cannot hold", UnpackableNames()},
        {"a dimension variable among plain ones",
         joined(NameSortTable(),
                {SymScalar(new RVStringDimensionVariable(SCName(CEString("abc")), SCReal(1), CEString("m")))})},
    };
    CanonicalComparison canonical;
    ReverseCanonicalComparison reverse;
    CollectComparison collect(names[11]);
    SymScalarComparison const* comparisons[] = {&canonical, &reverse, &collect};
    for (Case const& c : cases)
        for (SymScalarComparison const* comparison : comparisons) {
            std::vector<SymScalar> items = c.items;
            if (comparison == &reverse) std::reverse(items.begin(), items.end());
            SymScalarList list;
            for (SymScalar const& item : items) list.add(item);
            // Equal items are distinct nodes, so the nodes show the order.
            std::vector<SymScalar> expected = items;
            std::stable_sort(expected.begin(), expected.end(),
                             [&](SymScalar const& a, SymScalar const& b) { return a.Compare(b, *comparison) == 2; });
            SortOperandList(list, *comparison);
            ASSERT_EQ(list.Count(), static_cast<int>(expected.size()));
            for (int i = 0; i < list.Count(); ++i)
                EXPECT_EQ(list[i]->GetRValue(), expected[static_cast<size_t>(i)].GetRValue()) << c.name << " at " << i;
        }
}

// Storage of long rows is kept when a list lets it go and handed out again:
// lists on both sides of the kept length, built by appending, by putting items
// first and by copying, while other long lists come and go, must hold exactly
// their items and let go of every node.
TEST(SymScalarList, LongRowsOnReusedStorageKeepTheirItems) {
    SymScalar watched = Var("w");
    auto build = [&](int count, int shift, bool first) {
        SymScalarList list;
        for (int i = 0; i < count; ++i) {
            SymScalar item = i % 1000 == 0 ? watched : Int(i + shift);
            if (first) list.prepend(item);
            else list.add(item);
        }
        return list;
    };
    auto holds = [&](SymScalarList const& list, int count, int shift, bool first) {
        if (list.Count() != count) return false;
        for (int i = 0; i < count; ++i) {
            int k = first ? count - 1 - i : i;
            SymScalar const& item = *list.Item(i);
            bool ok = k % 1000 == 0 ? item.GetRValue() == watched.GetRValue()
                                    : item.type() == rv_integer && item.RealValue().AsDouble() == k + shift;
            if (!ok) return false;
        }
        return true;
    };
    SymScalarList survivor = build(9000, 7, false);
    int survivor_count = 9000;
    int survivor_shift = 7;
    for (int count : {4095, 4096, 4097, 6000, 8192, 8193, 12000, 16385, 30000, 140000, 5000}) {
        SymScalarList appended = build(count, 1, false);
        SymScalarList copied(appended);
        SymScalarList put_first = build(count, 2, true);
        EXPECT_TRUE(holds(appended, count, 1, false)) << count;
        EXPECT_TRUE(holds(copied, count, 1, false)) << count;
        EXPECT_TRUE(holds(put_first, count, 2, true)) << count;
        if (count % 2 == 0) {
            survivor = copied;
            survivor_count = count;
            survivor_shift = 1;
        }
    }
    EXPECT_TRUE(holds(survivor, survivor_count, survivor_shift, false));
    survivor.clear();
    EXPECT_EQ(watched.GetRValue()->ReferenceCount(), 1);
}

// Edits at the front, the back and inside, in a seeded mix, against a plain
// model of the values: the room kept at both ends must never lose, repeat or
// reorder an item, nor keep a node alive after the list lets go of it.
TEST(SymScalarList, EditsAtBothEndsKeepTheItemsInOrder) {
    std::mt19937 random(7);
    SymScalarList list;
    std::vector<int> model;
    // -1 in the model stands for the watched variable.
    SymScalar watched = Var("w");
    auto name = [](int value) { return value < 0 ? std::string("w") : std::to_string(value); };
    for (int step = 0; step < 3000; ++step) {
        int value = step;
        int size = static_cast<int>(model.size());
        switch (random() % 8) {
        case 0:
        case 1:
            list.prepend(Int(value));
            model.insert(model.begin(), value);
            break;
        case 2:
        case 3:
            list.add(Int(value));
            model.push_back(value);
            break;
        case 4: {
            int at = static_cast<int>(random() % unsigned(size + 1));
            list.InsertAt(at, Int(value));
            model.insert(model.begin() + at, value);
            break;
        }
        case 5: {
            SymScalar out;
            ASSERT_EQ(list.get(out), size > 0);
            if (size > 0) {
                EXPECT_EQ(Text(out), name(model.front()));
                model.erase(model.begin());
            }
            break;
        }
        case 6: {
            SymScalar out;
            ASSERT_EQ(list.pop(out), size > 0);
            if (size > 0) {
                EXPECT_EQ(Text(out), name(model.back()));
                model.pop_back();
            }
            break;
        }
        default:
            if (size > 0) {
                int at = static_cast<int>(random() % unsigned(size));
                EXPECT_EQ(Text(list.ExtractElement(at)), name(model[size_t(at)]));
                model.erase(model.begin() + at);
            }
        }
        if (step % 500 == 0) list.add(watched);
        if (step % 500 == 0) model.push_back(-1);
    }
    ASSERT_EQ(list.Count(), static_cast<int>(model.size()));
    std::vector<std::string> expected;
    for (int value : model) expected.push_back(name(value));
    EXPECT_EQ(Texts(list), expected);
    // The watched node is held by the handle and each copy still in the list.
    long copies = std::count(model.begin(), model.end(), -1);
    EXPECT_EQ(watched.GetRValue()->ReferenceCount(), 1 + copies);
    SymScalarList copy(list);
    EXPECT_EQ(Texts(copy), expected);
    list.clear();
    EXPECT_EQ(watched.GetRValue()->ReferenceCount(), 1 + copies);
    copy.clear();
    EXPECT_EQ(watched.GetRValue()->ReferenceCount(), 1);
}

} // namespace

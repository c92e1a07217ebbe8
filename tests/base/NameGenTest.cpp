/*
 * Exercises the generators that issue fresh names and the name spaces that record which names are
 * taken. A generator turns a running index into a name, passes over those its space already holds,
 * registers the one it issues and moves on; releasing the latest name moves the index back. A
 * space heeds only the owner it was built with, so registrations have to carry the right owner
 * pointer. An array puts several spaces behind one interface, which lets the geometry generator
 * keep names distinct across its kinds. The last test covers the slots, pointers that turn null
 * when their generator dies.
 */
#include "base/namegen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

CEString W(const char* utf8) { return CEString(utf8); }

// Cuts each wide character down to one char, so it is meant for the ASCII names used here.
std::string Narrow(CEString const& s) {
    std::string out;
    for (wchar_t c : s) out.push_back(static_cast<char>(c));
    return out;
}

// Draws for real: the generator's index moves, and its space, if it has one, records the names.
// The order of the calls in a test therefore matters.
std::vector<std::string> Draw(NameGenerator& g, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(Narrow(g.NewName().AsString()));
    return out;
}

using Names = std::vector<std::string>;

TEST(NameGenerators, Sequences) {
    SimpleNameGenerator simple(nullptr, W("L"));
    EXPECT_EQ(Draw(simple, 3), (Names{"L0", "L1", "L2"}));
    simple.Reset();
    EXPECT_EQ(Draw(simple, 1), (Names{"L0"}));
    // The index is that of the next name, not of the last one issued: after L0 it is 1.
    EXPECT_EQ(Narrow(simple.IndexAsString()), "1");
    EXPECT_EQ(Narrow(SimpleNameGenerator::IndexAsString(-4)), "-4");
    // Changing the stem leaves the counter alone, so the next name is M1 and not M0.
    simple.SetNameStem(W("M"));
    EXPECT_EQ(Draw(simple, 1), (Names{"M1"}));

    SymbolThenSimpleNameGenerator symbol_then(nullptr, W("p"));
    EXPECT_EQ(Draw(symbol_then, 2), (Names{"p0", "p1"}));
    // Name(i) only spells out the name for an index and does not draw it. For this class index 0
    // is spelled as the bare stem.
    EXPECT_EQ(Narrow(symbol_then.Name(0).AsString()), "p");
    EXPECT_EQ(Narrow(symbol_then.Name(3).AsString()), "p3");

    SubscriptNameGenerator subscript(nullptr, W("t"));
    SCName first = subscript.NewName();
    EXPECT_EQ(first.GetAbstractName()->Type(), 1);
    EXPECT_EQ(Narrow(first.AsString()), "t[0]");
    EXPECT_EQ(Draw(subscript, 1), (Names{"t[1]"}));

    SymbolsThenSubscriptsNameGenerator sts(W("rstuv"), L'r', nullptr);
    // Five single letters use up indices 0 to 4; index 5 then starts the numbered names at 0, with
    // the letter given as second argument for a stem. The indexed variant below counts the same
    // way and differs only in the spelling.
    EXPECT_EQ(Draw(sts, 7), (Names{"r", "s", "t", "u", "v", "r[0]", "r[1]"}));
    SymbolsThenIndexedNameGenerator sti(W("rstuv"), L'r', nullptr);
    EXPECT_EQ(Draw(sti, 7), (Names{"r", "s", "t", "u", "v", "r0", "r1"}));
    sti.Reset();
    EXPECT_EQ(Draw(sti, 1), (Names{"r"}));
}

TEST(NameGenerators, LetterNames) {
    AlphabetNameGenerator upper('A', 26, nullptr);
    struct Row {
        int64_t i;
        const char* name;
    };
    // The index is written in base 26 with A as 0, but in names of two or more letters the leading
    // digit is lowered by one. So 26 = 1*26 + 0 gives AA, and 675 = 25*26 + 25 gives YZ. 676
    // already has three digits, 1 0 0, and gives AAA, so no two-letter name starts with Z. 702 has
    // the digits 1 1 0 and gives ABA.
    for (auto const& r : {Row{0, "A"}, Row{25, "Z"}, Row{26, "AA"}, Row{51, "AZ"}, Row{52, "BA"}, Row{675, "YZ"},
                          Row{676, "AAA"}, Row{701, "AAZ"}, Row{702, "ABA"}})
        EXPECT_EQ(Narrow(upper.Name(r.i).AsString()), r.name) << r.i;

    AlphabetNameGenerator vectors('r', 6, nullptr);
    EXPECT_EQ(Draw(vectors, 8), (Names{"r", "s", "t", "u", "v", "w", "rr", "rs"}));
    // The same rule in base 6 from r: 35 = 5*6 + 5, the leading 5 is lowered to 4, and the name is
    // vw. 36 moves on to three letters.
    EXPECT_EQ(Narrow(vectors.Name(35).AsString()), "vw");
    EXPECT_EQ(Narrow(vectors.Name(36).AsString()), "rrr");

    // With a single letter there are no digits to count with, so the name just grows by one letter
    // for each index.
    AlphabetNameGenerator single('x', 1, nullptr);
    EXPECT_EQ(Draw(single, 3), (Names{"x", "xx", "xxx"}));
}

// A generator and the simple name space it owns.
template <class Gen>
struct Owned {
    // Declared before gen and so built first, when gen has an address but is not yet constructed;
    // the space must do no more than keep that address as its owner. Members are destroyed in
    // reverse order, so the space outlives the generator that points to it.
    SimpleNameSpace space{&gen};
    Gen gen;
    template <class... A>
    explicit Owned(A... args) : gen(args..., &space) {}
};

// Spelled out apart from Owned because SimpleNameGenerator takes the space as its first argument,
// while Owned passes it last.
struct OwnedSimple {
    SimpleNameSpace space{&gen};
    SimpleNameGenerator gen{&space, W("L")};
};

TEST(NameGenerators, SkipTakenNamesRegisterAndStepBack) {
    OwnedSimple o;
    // Registered under the generator's own address, since the space ignores other owners.
    o.space.RegisterName(SCName(W("L0")), &o.gen);
    o.space.RegisterName(SCName(W("L2")), &o.gen);
    EXPECT_EQ(Draw(o.gen, 1), (Names{"L1"}));
    EXPECT_TRUE(o.space.HasName(SCName(W("L1"))));
    EXPECT_EQ(Draw(o.gen, 1), (Names{"L3"}));
    EXPECT_EQ(o.gen.Index(), 4); // L0 and L2 were drawn and passed over too

    // Releasing the name issued last makes it come again; an older one does not move the counter.
    o.gen.ReleaseName(SCName(W("L3")));
    EXPECT_FALSE(o.space.HasName(SCName(W("L3"))));
    // L3 belongs to index 3, one below the counter of 4, so it counts as the last name and the
    // counter drops to 3. Releasing L1 afterwards only frees the name.
    EXPECT_EQ(o.gen.Index(), 3);
    o.gen.ReleaseName(SCName(W("L1")));
    EXPECT_EQ(o.gen.Index(), 3);
    EXPECT_EQ(Draw(o.gen, 1), (Names{"L3"}));

    // Wanted names.
    EXPECT_EQ(Narrow(o.gen.NewName(SCName(W("P"))).AsString()), "P");
    EXPECT_TRUE(o.space.HasName(SCName(W("P"))));
    EXPECT_EQ(Narrow(o.gen.NewName(SCName(W("P"))).AsString()), "L4");
    SimpleNameGenerator loose(nullptr, W("L"));
    // Without a name space nothing counts as taken: the wanted name is granted, and the counter
    // stays at 0.
    EXPECT_EQ(Narrow(loose.NewName(SCName(W("L0"))).AsString()), "L0");
    EXPECT_EQ(loose.Index(), 0);

    // Names in the order registered, each once.
    std::vector<std::string> listed;
    CEStringListIterator it(o.space.Names());
    for (CEString* s = it.Head(); s != nullptr; s = it.Next()) listed.push_back(Narrow(*s));
    // L1 is missing because it was released, and L3 stands where its second registration put it.
    EXPECT_EQ(listed, (Names{"L0", "L2", "L3", "P", "L4"}));
}

TEST(NameGenerators, ReleaseNumberNeedsTheLastNumber) {
    SimpleNameGenerator g(nullptr, W("L"));
    Draw(g, 3);
    // The rows share one generator, so each starts from the index the row before left. L1 changes
    // nothing while the index is 3, but steps it back once L2 is gone and the index is 2. The
    // second L0 finds the index at 0 and leaves it there.
    struct Row {
        const char* released;
        int64_t index_after;
    };
    // Not the stem, not a number, not the last number: nothing moves.
    for (auto const& r : {Row{"K2", 3}, Row{"Lx", 3}, Row{"L1", 3}, Row{"L", 3}, Row{"L99999999999", 3}, Row{"L2", 2},
                          Row{"L1", 1}, Row{"L0", 0}, Row{"L0", 0}}) {
        g.ReleaseName(SCName(W(r.released)));
        EXPECT_EQ(g.Index(), r.index_after) << r.released;
    }
    SubscriptNameGenerator s(nullptr, W("t"));
    Draw(s, 2);
    s.ReleaseName(SCName(W("q[1]"))); // any base: the subscript decides
    EXPECT_EQ(s.Index(), 1);
    s.ReleaseName(SCName(W("t1")));
    EXPECT_EQ(s.Index(), 1);
}

TEST(NameGenerators, AlphabetStepsBackOverFreeNames) {
    Owned<AlphabetNameGenerator> o('A', 26);
    EXPECT_EQ(Draw(o.gen, 3), (Names{"A", "B", "C"}));
    o.gen.ReleaseName(SCName(W("B")));
    EXPECT_EQ(o.gen.Index(), 3);
    o.gen.ReleaseName(SCName(W("C")));
    // Releasing C walks the index back over the free names C and B and stops on A, which is still
    // taken, at 0. The index rests on the taken name itself; the next draw passes over A and
    // issues B.
    EXPECT_EQ(o.gen.Index(), 0);
    EXPECT_EQ(Draw(o.gen, 2), (Names{"B", "C"}));

    // The step-back stops at the first taken name.
    Owned<AlphabetNameGenerator> p('A', 26);
    Draw(p.gen, 4); // A B C D
    p.gen.ReleaseName(SCName(W("C")));
    p.gen.ReleaseName(SCName(W("D")));
    EXPECT_EQ(p.gen.Index(), 1);
    EXPECT_EQ(Draw(p.gen, 1), (Names{"C"}));
}

TEST(NameSpaces, OwnerOnly) {
    // Only the addresses matter: an owner is told apart by its pointer, and the values are not
    // used.
    int owner = 0, stranger = 0;
    SimpleNameSpace space(&owner);
    // A call with the wrong owner is ignored without an error, so a mistaken owner shows only as a
    // missing name.
    space.RegisterName(SCName(W("a")), &stranger);
    EXPECT_FALSE(space.HasName(SCName(W("a"))));
    space.RegisterName(SCName(W("a")), &owner);
    space.RegisterName(SCName(W("a")), &owner);
    EXPECT_EQ(space.Names().Count(), 1);
    space.ReleaseName(SCName(W("a")), &stranger);
    EXPECT_TRUE(space.HasName(SCName(W("a"))));
    // A simple space keeps no counts and turns down a forced registration, even from its owner and
    // for a free name.
    EXPECT_FALSE(space.ForceRegisterName(SCName(W("b")), &owner));
    space.Clear(&stranger);
    EXPECT_TRUE(space.HasName(SCName(W("a"))));
    space.Clear(&owner);
    EXPECT_FALSE(space.HasName(SCName(W("a"))));
    // Display texts decide: x[1] made two ways is one name.
    space.RegisterName(SCName(W("x"), W("1")), &owner);
    EXPECT_TRUE(space.HasName(SCName(W("x[1]"))));
    // Without an argument Clear asks for no owner and empties the space.
    space.Clear();
    EXPECT_EQ(space.Names().Count(), 0);
}

TEST(NameSpaces, ReferenceCounted) {
    int owner = 0, stranger = 0;
    ReferenceCountedNameSpace space(&owner);
    SCName n(W("n"));
    space.RegisterName(n, &owner);
    space.RegisterName(n, &owner);
    // A plain registration of a name already held adds no reference. Only the forced ones count
    // up, so two of them bring the count to 3 and it takes three releases to free the name.
    EXPECT_EQ(space.Count(n), 1);
    EXPECT_FALSE(space.ForceRegisterName(n, &stranger));
    EXPECT_TRUE(space.ForceRegisterName(n, &owner));
    EXPECT_TRUE(space.ForceRegisterName(n, &owner));
    EXPECT_EQ(space.Count(n), 3);
    space.ReleaseName(n, &owner);
    space.ReleaseName(n, &owner);
    EXPECT_TRUE(space.HasName(n));
    space.ReleaseName(n, &owner);
    EXPECT_FALSE(space.HasName(n));
    EXPECT_TRUE(space.ForceRegisterName(SCName(W("m")), &owner));
    EXPECT_EQ(space.Count(SCName(W("m"))), 1);
}

TEST(NameSpaces, ArrayAsksAllMembers) {
    int a = 0, b = 0;
    NameSpaceArray array(2);
    // Made with new and not deleted here: the array takes over a space it has accepted. The
    // refused one below can live on the stack for that very reason.
    auto* first = new SimpleNameSpace(&a);
    auto* second = new ReferenceCountedNameSpace(&b);
    EXPECT_TRUE(array.AddNameSpace(first));
    EXPECT_TRUE(array.AddNameSpace(second));
    SimpleNameSpace extra(&a);
    EXPECT_FALSE(array.AddNameSpace(&extra)); // no room: not stored, still the caller's
    EXPECT_EQ(array.Count(), 2);

    // The array picks no member itself; the owner pointer decides which one records the name. That
    // is why p is found in the first space and not in the second.
    array.RegisterName(SCName(W("p")), &a);
    array.RegisterName(SCName(W("q")), &b);
    EXPECT_TRUE(first->HasName(SCName(W("p"))));
    EXPECT_FALSE(second->HasName(SCName(W("p"))));
    EXPECT_TRUE(array.HasName(SCName(W("q"))));
    EXPECT_FALSE(array.HasName(SCName(W("r"))));
    // Succeeds through the counting space, whose owner is b. With a as owner only the simple space
    // is addressed, and that one refuses.
    EXPECT_TRUE(array.ForceRegisterName(SCName(W("q")), &b));
    EXPECT_FALSE(array.ForceRegisterName(SCName(W("q")), &a));
    array.ReleaseName(SCName(W("p")), &a);
    EXPECT_FALSE(array.HasName(SCName(W("p"))));
    // Clearing drops q at once, although it was registered twice and a single release would have
    // left it in place.
    array.Clear(&b);
    EXPECT_FALSE(array.HasName(SCName(W("q"))));
}

TEST(NameGenerators, GeometryKinds) {
    // Room for eleven spaces, one for each kind in the table below.
    NameSpaceArray array(11);
    GeometryNameGenerator g(&array);
    EXPECT_EQ(array.Count(), 11);
    struct Row {
        GeometryNameType kind;
        const char* first;
        const char* second;
    };
    for (auto const& r :
         {Row{gnt_default, "v0", "v1"}, Row{gnt_vector, "r", "s"}, Row{gnt_point, "A", "B"}, Row{gnt_line, "L0", "L1"},
          Row{gnt_circle, "C0", "C1"}, Row{gnt_object, "OB0", "OB1"}, Row{gnt_x, "x0", "x1"}, Row{gnt_y, "y0", "y1"},
          Row{gnt_polygon, "A0", "A1"}, Row{gnt_conic, "K0", "K1"}, Row{gnt_function, "F0", "F1"}}) {
        EXPECT_EQ(Narrow(g.NewName(r.kind).AsString()), r.first) << r.kind;
        EXPECT_EQ(Narrow(g.NewName(r.kind).AsString()), r.second) << r.kind;
    }
    // A kind outside the known range falls back on the default one. It shares that counter, so v2
    // follows the v0 and v1 drawn in the loop, and the call without a kind goes on with v3.
    EXPECT_EQ(Narrow(g.NewName(static_cast<GeometryNameType>(42)).AsString()), "v2");
    EXPECT_EQ(Narrow(g.NewName().AsString()), "v3");

    // A name taken by one kind is skipped by every kind.
    g.RegisterName(gnt_point, SCName(W("C2")));
    EXPECT_EQ(Narrow(g.NewName(gnt_circle).AsString()), "C3");
    // Kinds 6 and 7 register through kind 0.
    g.RegisterName(gnt_x, SCName(W("Q")));
    EXPECT_TRUE(array.Member(0)->HasName(SCName(W("Q"))));

    // The untyped release frees the name wherever it is and steps the counter back.
    g.ReleaseName(SCName(W("L1")));
    EXPECT_FALSE(array.HasName(SCName(W("L1"))));
    EXPECT_EQ(Narrow(g.NewName(gnt_line).AsString()), "L1");
    g.ReleaseName(gnt_circle, SCName(W("C3")));
    EXPECT_EQ(Narrow(g.NewName(gnt_circle).AsString()), "C3");

    // Resets the counters but not the spaces, so names issued earlier are still passed over.
    g.Reset();
    EXPECT_EQ(Narrow(g.NewName(gnt_line).AsString()), "L2"); // L0 and L1 are still taken

    GeometryNameGenerator loose(nullptr);
    EXPECT_EQ(Narrow(loose.NewName(gnt_point).AsString()), "A");
    EXPECT_EQ(Narrow(loose.NewName(gnt_point).AsString()), "B");

    // An array without room for all kinds does not leak the spaces it refuses.
    NameSpaceArray small(3);
    GeometryNameGenerator cramped(&small);
    EXPECT_EQ(small.Count(), 3);
}

TEST(NameGenerators, ArrayGenerators) {
    int owner = 0;
    SimpleNameSpace space(&owner);
    SubscriptNameArrayGenerator subs(W("xy"), &space);
    // The caller provides the array, and it needs room for one name for each stem, here two.
    SCName out[2];
    subs.NewNames(out);
    EXPECT_EQ(Narrow(out[0].AsString()), "x[0]");
    EXPECT_EQ(Narrow(out[1].AsString()), "y[0]");
    EXPECT_FALSE(space.HasName(out[0])); // not registered

    subs.Reset();
    space.RegisterName(SCName(W("y[0]")), &owner);
    // The names of a set share one index. y[0] is taken, so the whole set moves on to 1, although
    // x[0] was free.
    subs.NewNames(out);
    EXPECT_EQ(Narrow(out[0].AsString()), "x[1]");
    EXPECT_EQ(Narrow(out[1].AsString()), "y[1]");

    IndexedNameArrayGenerator indexed(W("ab"), &space);
    indexed.Names(0, out);
    EXPECT_EQ(Narrow(out[0].AsString()), "a");
    EXPECT_EQ(Narrow(out[1].AsString()), "b");
    indexed.NewNames(out);
    // The first call wrote the bare a and b of index 0; this one overwrites them with the set for
    // index 1.
    indexed.NewNames(out);
    EXPECT_EQ(Narrow(out[0].AsString()), "a1");
    EXPECT_EQ(Narrow(out[1].AsString()), "b1");

    SubscriptNameArrayGenerator none(W(""), &space);
    none.NewNames(nullptr); // no stems: returns at once
    EXPECT_EQ(none.Count(), 0);
}

TEST(NameGeneratorSlots, EmptyWhenTheirGeneratorIsDestroyed) {
    // Declared before the slots and therefore destroyed after them, so slots still pointing to it
    // at the end can detach from a live generator.
    SimpleNameGenerator other(nullptr, W("w"));
    NameGeneratorSlot first, second, third;
    EXPECT_EQ(static_cast<NameGenerator*>(first), nullptr);
    {
        SimpleNameGenerator g(nullptr, W("u"));
        first = &g;
        second = &g;
        third = &other;
        EXPECT_EQ(Narrow(first->NewName().AsString()), "u0");
    }
    EXPECT_EQ(static_cast<NameGenerator*>(first), nullptr);
    EXPECT_EQ(static_cast<NameGenerator*>(second), nullptr);
    EXPECT_EQ(static_cast<NameGenerator*>(third), &other); // another generator's end leaves it alone
    second = &other;
    second = nullptr;
    EXPECT_EQ(static_cast<NameGenerator*>(second), nullptr);

    // A slot that ends before its generator (here one inside the chain of
    // slots) leaves nothing behind for the generator's destructor to touch;
    // the head of the chain ends cleanly too.
    auto g = std::make_unique<SimpleNameGenerator>(nullptr, W("v"));
    auto inner = std::make_unique<NameGeneratorSlot>();
    *inner = g.get();
    auto head = std::make_unique<NameGeneratorSlot>();
    *head = g.get();
    // Puts a slot used earlier on the new generator, so that three slots hang on it when the
    // middle one ends.
    first = g.get();
    inner.reset();
    // Destroying the generator must clear the two slots left. *head is read before head itself is
    // reset, since the slot no longer exists after that.
    g.reset();
    EXPECT_EQ(static_cast<NameGenerator*>(*head), nullptr);
    head.reset();
    EXPECT_EQ(static_cast<NameGenerator*>(first), nullptr);
    EXPECT_EQ(static_cast<NameGenerator*>(third), &other);
}

} // namespace

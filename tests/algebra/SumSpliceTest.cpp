// One term added to a sum in normal form is placed among its terms at once;
// wherever that quick path is taken it must give exactly what the general
// normal form gives: the same tree, the same shared nodes, the same cached
// values bit for bit and the same marks.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "ArithmeticTestSupport.h"
#include "algebra/NormalMark.h"
#include "algebra/RValueFunctions.h"
#include "algebra/polynomial.h"

using namespace arithtest;

namespace {

void AppendValue(std::string& out, SCReal const& v) {
    for (SCPrimitiveReal const& p : {v.Value(), v.FirstDerivative(), v.SecondDerivative()})
        out += " " + std::to_string(int(p.Kind())) + ":" + std::to_string(std::bit_cast<uint64_t>(p.Value()));
}

// Every handle of the tree with its cached value, every variable by identity,
// every n-ary node and power with its mark.
std::string Dump(SymScalar const& x) {
    std::string out = "[" + std::to_string(x.type());
    AppendValue(out, x.RealValue());
    RValue const* node = x.GetRValue();
    switch (x.type()) {
    case rv_variable: out += " @" + std::to_string(reinterpret_cast<uintptr_t>(node)); break;
    case rv_sum:
    case rv_product: {
        out += " m" + std::to_string(node->NormalMark());
        SymScalarListIterator it(As<NaryRValue>(node)->Operands());
        for (SymScalar* o = it.Head(); o; o = it.Next()) out += " " + Dump(*o);
        break;
    }
    case rv_power:
        out += " m" + std::to_string(node->NormalMark()) + " " + Dump(As<PowerRValue>(node)->Operand(0)) + " " +
               Dump(As<PowerRValue>(node)->Operand(1));
        break;
    default: out += " " + Text(x);
    }
    return out + "]";
}

// Every cached value of the tree, depth first.
std::string Values(SymScalar const& x) {
    std::string out;
    AppendValue(out, x.RealValue());
    RValue const* node = x.GetRValue();
    if (x.type() == rv_sum || x.type() == rv_product) {
        SymScalarListIterator it(As<NaryRValue>(node)->Operands());
        for (SymScalar* o = it.Head(); o; o = it.Next()) out += " (" + Values(*o) + ")";
    }
    if (x.type() == rv_power)
        out +=
            " (" + Values(As<PowerRValue>(node)->Operand(0)) + ") (" + Values(As<PowerRValue>(node)->Operand(1)) + ")";
    return out;
}

// The general normal form of sum + term: the operator's node copied into a
// node that carries no hint of the marked sum, evaluated.
SymScalar General(SymScalar const& sum, SymScalar const& term) {
    SymScalar added = sum + term;
    if (added.type() != rv_sum) return Eval(added);
    return Eval(SymScalar(new SumRValue(As<SumRValue>(added.GetRValue())->Operands())));
}

bool Splice(SymScalar const& sum, SymScalar& result) { return As<NaryRValue>(sum.GetRValue())->EvaluateSplice(result); }

// sum + term evaluated; taken says whether the quick path answered.
SymScalar Quick(SymScalar const& sum, SymScalar const& term, bool& taken) {
    SymScalar added = sum + term;
    SymScalar result;
    taken = added.type() == rv_sum && Splice(added, result);
    if (!taken) result = Eval(added);
    return result;
}

// Both ways agree, and the result is marked exactly when it checks as marked.
void ExpectSame(SymScalar const& sum, SymScalar const& term, bool expect_taken, std::string const& label) {
    SymScalar general = General(sum, term);
    bool taken = false;
    SymScalar quick = Quick(sum, term, taken);
    EXPECT_EQ(taken, expect_taken) << label;
    EXPECT_EQ(Dump(quick), Dump(general)) << label;
    EXPECT_EQ(Text(quick), Text(general)) << label;
    EXPECT_EQ(quick->NormalMark() != 0, IsMarkedNormal(quick.GetRValue())) << label;
    // Evaluating again changes nothing.
    EXPECT_EQ(Dump(Eval(quick)), Dump(quick)) << label;
}

// A product or power multiplied out by the expansion kernel, which marks it.
SymScalar Marked(SymScalar const& e) {
    SymScalar out;
    EXPECT_TRUE(ExpandIntegerPolynomial(e, out)) << Text(e);
    EXPECT_TRUE(IsMarkedNormal(out.GetRValue())) << Text(e);
    return out;
}

// The sum of the terms added one at a time the general way.
SymScalar SumOf(std::initializer_list<SymScalar> terms) {
    SymScalar sum(0);
    for (SymScalar const& t : terms) sum = General(sum, t);
    return sum;
}

TEST(SumSplice, OneTermMatchesTheGeneralNormalForm) {
    SymScalar a = Var("a", 0.25), x = Var("x", 1.5), y = Var("y", -2.0), z = Var("z", 3.0);
    SymScalar xy = SumOf({x, y});
    SymScalar xyz = SumOf({x, y, z});
    SymScalar ay = SumOf({a, y});
    SymScalar x2 = Marked(Pow(x, Int(2)));
    SymScalar xz = Marked(Prod({x, z}));
    SymScalar two_y = Marked(Prod({Int(2), y}));
    struct Case {
        char const* name;
        SymScalar sum;
        SymScalar term;
        bool taken;
    } cases[] = {
        {"new term first", xy, a, true},
        {"new term first of three", xyz, a, true},
        {"new term inside", ay, x, true},
        {"new term last", xy, z, true},
        {"equal term merges", xy, x, true},
        {"equal term inside merges", xyz, y, true},
        {"another node of the same name", xy, Var("x", 1.5), true},
        {"opposite term cancels", xy, Marked(Prod({Int(-1), x})), true},
        {"cancelling leaves one term", SumOf({x, Int(1)}), Marked(Prod({Int(-1), x})), true},
        {"cancelling the only other term", SumOf({x, two_y}), Marked(Prod({Int(-2), y})), true},
        {"the only other term doubled", SumOf({x, two_y}), two_y, true},
        {"multiple of a term merges", xy, Marked(Prod({Int(3), x})), true},
        {"product term", SumOf({Marked(Prod({x, y})), z}), xz, true},
        {"product alike to a product", SumOf({xz, y}), Marked(Prod({Int(4), x, z})), true},
        {"power term", xy, x2, true},
        {"power alike", SumOf({x2, y}), Marked(Prod({Int(-1), x2})), true},
        {"a power of a number after the lead number", SumOf({Int(3), x}), Eval(Pow(Int(2), x)), true},
        {"integer in front stays", SumOf({Int(2), x, y}), z, true},
        {"integer in front, term first after it", SumOf({Int(2), x, y}), a, true},
        {"a function term", xy, SymScalar(new SinRValue(z)), true},
        {"a product the general way", xy, Eval(Prod({x, z})), true},
        {"a sum holding a product the general way", SumOf({Eval(Prod({x, z})), y}), a, true},
        {"a sum after like terms merged", SumOf({x, x, y}), z, true},
        {"a sum holding a product with a power the general way", SumOf({Eval(Prod({x, x, z})), y}), a, false},
        {"a sum term is folded the general way", xy, SumOf({z, a}), false},
        {"a number is folded the general way", xy, Int(3), false},
        {"a number to a sum with a number", SumOf({Int(2), x}), Int(-2), false},
        {"a fraction in front", SumOf({Frac(1, 2), x}), y, false},
        {"a sum with a function", SumOf({SymScalar(new SinRValue(x)), y}), z, false},
        {"a term that evaluates to a number", xy, Prod({Int(2), Int(3)}), false},
    };
    for (Case const& c : cases) ExpectSame(c.sum, c.term, c.taken, c.name);
}

// A sum whose terms changed behind it takes the general path.
TEST(SumSplice, ChangedTermsTakeTheGeneralPath) {
    SymScalar x = Var("x", 1.0), y = Var("y", 2.0), z = Var("z", 3.0);
    SymScalar sum = SumOf({x, y});
    SymScalar power = SumOf({Marked(Pow(x, Int(2))), y});
    ASSERT_TRUE(IsMarkedNormal(sum.GetRValue()));
    ASSERT_TRUE(IsMarkedNormal(power.GetRValue()));
    ExpectSame(sum, z, true, "unchanged");
    // A new value: the general path caches it, so must the result.
    x.SetRealValue(SCReal(5.0));
    ExpectSame(sum, z, false, "variable with a new value");
    ExpectSame(power, z, false, "base of a power with a new value");
    // A variable made constant is no plain variable any more.
    SymScalar u = Var("u", 1.0), v = Var("v", 2.0);
    SymScalar uv = SumOf({u, v});
    u.MakeConstant(Int(4));
    ExpectSame(uv, z, false, "constant variable");
    EXPECT_EQ(Shape(General(uv, z)), "(+ 4 v z)");
    u.UndoMakeConstant();
    // A term of the marked sum replaced in place before the operator: the
    // stale mark is caught.
    SymScalar w = Var("w", 4.0);
    SymScalar stale = SumOf({x, y});
    *stale->LastPtr() = w;
    ExpectSame(stale, z, false, "term replaced before the operator");
    // A term of the sum replaced in place after the operator copied it.
    SymScalar added = sum + z;
    *sum->FirstPtr() = w;
    SymScalar result;
    EXPECT_FALSE(Splice(added, result));
    // And the operator's node changed in place.
    SymScalar other = SumOf({x, y}) + z;
    *other->LastPtr() = w;
    EXPECT_FALSE(Splice(other, result));
    EXPECT_EQ(Shape(Eval(other)), "(+ w x z)");
}

// Evaluate's general steps from the operands on, without the quick paths of
// a sum: the operands evaluated, then the normal form of a node over them.
SymScalar GeneralSteps(SymScalar const& x) {
    auto* node = As<NaryRValue>(x.GetRValue());
    bool kept = false;
    SymScalar children = node->EvaluateOperands(kept);
    if (!kept) return children->EvaluateNode();
    if (node->NormalFormKeepsOperands()) return node->EvaluateOrderedNode();
    return SymScalar(node->CreateSameType(node->Operands()))->EvaluateNode();
}

// The operand nodes in order, to show that evaluating moved none of them.
std::vector<RValue const*> OperandNodes(SymScalar const& x) {
    std::vector<RValue const*> nodes;
    SymScalarListIterator it(As<NaryRValue>(x.GetRValue())->Operands());
    for (SymScalar* o = it.Head(); o; o = it.Next()) nodes.push_back(o->GetRValue());
    return nodes;
}

// A sum of the items evaluated both ways: the one-step copy is taken exactly
// when expected and gives the general normal form, the same node where that
// keeps the summed node, and leaves the summed node's operands in place.
void ExpectSameInOneStep(std::vector<SymScalar> const& items, bool expect_taken, std::string const& label) {
    SymScalarList list;
    for (SymScalar const& item : items) list.add(item);
    SymScalar sum(new SumRValue(list));
    std::vector<RValue const*> before = OperandNodes(sum);
    SymScalar general = GeneralSteps(SymScalar(new SumRValue(list)));
    SymScalar general_here = GeneralSteps(sum);
    SymScalar quick(nullptr);
    bool taken = As<NaryRValue>(sum.GetRValue())->EvaluateOrderedCopy(quick);
    ASSERT_EQ(taken, expect_taken) << label;
    if (!taken) quick = Eval(sum);
    if (taken) {
        // Terms put in order by a stable sort under the canonical comparison,
        // then the normal form from the ordered node on.
        std::vector<SymScalar> ordered = items;
        std::stable_sort(ordered.begin(), ordered.end(), [](SymScalar const& p, SymScalar const& q) {
            return p.Compare(q, CanonicalComparison()) == 2;
        });
        SymScalarList ordered_list;
        for (SymScalar const& item : ordered) ordered_list.add(item);
        SymScalar reference(new SumRValue(ordered_list));
        EXPECT_EQ(Dump(quick), Dump(As<SumRValue>(reference.GetRValue())->EvaluateOrderedNode())) << label;
    }
    EXPECT_EQ(OperandNodes(sum), before) << label;
    EXPECT_EQ(Dump(quick), Dump(general)) << label;
    EXPECT_EQ(Text(quick), Text(general)) << label;
    EXPECT_EQ(quick.GetRValue() == sum.GetRValue(), general_here.GetRValue() == sum.GetRValue()) << label;
    EXPECT_EQ(quick->NormalMark() != 0, IsMarkedNormal(quick.GetRValue())) << label;
    // Through Evaluate, as callers do, and evaluated again.
    EXPECT_EQ(Dump(Eval(SymScalar(new SumRValue(list)))), Dump(general)) << label;
    EXPECT_EQ(Dump(Eval(quick)), Dump(quick)) << label;
}

SymScalar Named(CEString const& text, SCReal const& value = SCReal(0.5)) {
    return SymScalar(SCName(new StringName(text)), value, false);
}

TEST(SumSplice, VariableSumsInOneStepMatchTheGeneralSteps) {
    SymScalar a = Var("a", 0.25), x = Var("x", 1.5), y = Var("y", -2.0), z = Var("z", 3.0);
    // Names that the packed first code points order only together with the
    // whole text: shared beginnings, prefixes, the empty name, code points
    // outside the first plane.
    std::vector<SymScalar> names;
    for (char const* text : {"abcdefgh", "abcdef", "abcdefg", "abcdeg", "abc", "b", "ab", "abcdefgi", "a", "abcdefga",
                             "x99999", "x100000", "x10000", "x1", "", "abcdeZ"})
        names.push_back(Named(CEString(text)));
    names.push_back(Named(CEString(1, wchar_t(0x1D465))));
    names.push_back(Named(CEString(L"ab") + CEString(1, wchar_t(0x3B1)) + CEString(L"c")));
    names.push_back(Named(CEString(L"abcdef") + CEString(1, wchar_t(0x1FFFFE))));
    std::vector<SymScalar> reversed(names.rbegin(), names.rend());
    std::vector<SymScalar> sorted = names;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](SymScalar const& p, SymScalar const& q) { return p.Compare(q, CanonicalComparison()) == 2; });
    // Values a wrong order of summation or a lost handle would show.
    SymScalar tiny = Var("t", 1e-17);
    SymScalar derivatives =
        Named(CEString("d"), SCReal(SCPrimitiveReal(1.0), SCPrimitiveReal(-0.0), SCPrimitiveReal(2.5)));
    SymScalar negative_zero = Var("n", -0.0);
    SymScalar ranged = Var("r", 1.0);
    ranged.SuggestRealRange(SCReal(0.0), SCReal(2.0));
    SymScalar s = Var("s", 1.0);
    SymScalar stale = s;
    s.SetRealValue(SCReal(2.0));
    SymScalar constant = Var("c", 1.0);
    constant.MakeConstant(Int(4));
    SymScalar dimension(new RVStringDimensionVariable(SCName(CEString("abc")), SCReal(1), CEString("m")));
    struct Case {
        char const* name;
        std::vector<SymScalar> items;
        bool taken;
    } cases[] = {
        {"two in order", {x, y}, true},
        {"two out of order", {y, x}, true},
        {"in order already", sorted, true},
        {"names sharing their first code points", names, true},
        {"the same names reversed", reversed, true},
        {"another node of an equal name merges", {y, x, z, Var("x", 1.5)}, true},
        {"the same node twice merges", {z, x, y, x}, true},
        {"every term alike", {x, Var("x", 1.5), x}, true},
        {"values with derivatives, a signed zero, a tiny term", {z, derivatives, negative_zero, tiny, a, y}, true},
        {"a handle with a range of its own", {y, ranged, x}, false},
        {"a handle whose value is stale", {y, stale, x}, false},
        {"a variable made constant", {y, constant, x}, false},
        {"a number first", {Int(2), y, x}, false},
        {"a number inside", {y, Int(2), x}, false},
        {"a fraction last", {y, x, Frac(1, 2)}, false},
        {"a subscripted name", {y, Var("ab[1]"), x}, false},
        {"a dimension variable", {y, dimension, x}, false},
        {"a product term", {y, Prod({x, z}), a}, false},
        {"a nested sum", {y, Sum({x, z}), a}, false},
        {"one term", {x}, false},
    };
    for (Case const& c : cases) ExpectSameInOneStep(c.items, c.taken, c.name);
    constant.UndoMakeConstant();

    // Seeded lists over few names, with equal names in distinct nodes: ties
    // keep the list order, like terms merge with the first of their run.
    std::vector<SymScalar> pool;
    for (int i = 0; i < 30; ++i) pool.push_back(Var(("v" + std::to_string(i % 11)).c_str(), 0.25 * i - 3));
    std::mt19937 random(23);
    for (int run = 0; run < 40; ++run) {
        std::vector<SymScalar> items;
        int count = 2 + static_cast<int>(random() % 120);
        for (int i = 0; i < count; ++i) items.push_back(pool[random() % pool.size()]);
        ExpectSameInOneStep(items, true, "seeded list " + std::to_string(run));
    }
}

// A mark says nothing of values: a marked tree whose variables took new
// values evaluates as the general path does, to the current values.
TEST(SumSplice, MarkedTreesWithNewValuesEvaluateAfresh) {
    SymScalar x = Var("x", 1.0), y = Var("y", 2.0), z = Var("z", 3.0), a = Var("a", 0.5);
    SymScalar sum = SumOf({x, y});
    SymScalar product = Marked(Prod({x, y}));
    SymScalar nested = SumOf({Marked(Prod({x, y})), z});
    SymScalar power = SumOf({Marked(Pow(x, Int(3))), y});
    for (SymScalar const& tree : {sum, product, nested, power}) {
        SymScalar again = Eval(tree);
        EXPECT_EQ(again.GetRValue(), tree.GetRValue()) << Text(tree) << ": unchanged values keep the node";
        EXPECT_EQ(Values(again), Values(SymScalar(tree.GetRValue()))) << Text(tree) << ": with the node's own value";
    }
    x.SetRealValue(SCReal(5.0));
    struct Case {
        char const* name;
        SymScalar tree;
        double value;
    } cases[] = {{"sum", sum, 7.0},
                 {"product", product, 10.0},
                 {"product in a sum", nested, 13.0},
                 {"power in a sum", power, 127.0}};
    for (Case const& c : cases) {
        SymScalar again = Eval(c.tree);
        EXPECT_EQ(again.RealValue().AsDouble(), c.value) << c.name;
        SymScalarList copy(As<NaryRValue>(c.tree.GetRValue())->Operands());
        SymScalar general =
            c.tree.type() == rv_sum ? SymScalar(new SumRValue(copy)) : SymScalar(new ProductRValue(copy));
        EXPECT_EQ(Dump(again), Dump(Eval(general))) << c.name;
        if (c.tree.type() == rv_sum) ExpectSame(c.tree, a, false, c.name);
    }
}

// Whether any handle in the tree carries a range of its own.
bool AnyOwnRange(SymScalar const& x) {
    if (x.HasOwnRange()) return true;
    RValue const* node = x.GetRValue();
    if (x.type() == rv_sum || x.type() == rv_product) {
        SymScalarListIterator it(As<NaryRValue>(node)->Operands());
        for (SymScalar* o = it.Head(); o; o = it.Next())
            if (AnyOwnRange(*o)) return true;
    }
    if (x.type() == rv_power)
        return AnyOwnRange(As<PowerRValue>(node)->Operand(0)) || AnyOwnRange(As<PowerRValue>(node)->Operand(1));
    return false;
}

// A marked tree must not come back as it is while any handle anywhere in it
// is stale: deep in nested nodes, on a node shared with a tree that was
// refreshed (its inner handles are current, the other tree's handle to it is
// not), or holding a range of its own. Each case leaves one such handle; the
// answer must be what the general steps give for a structural copy.
TEST(SumSplice, StaleHandlesDeepInMarkedTreesAreCaught) {
    struct Case {
        char const* name;
        // Builds the tree, then makes one handle in it stale.
        SymScalar (*make)();
        double value;
    } cases[] = {
        {"a variable in a power in a product in a sum",
         [] {
             SymScalar x = Var("x", 1.0), y = Var("y", 2.0), z = Var("z", 3.0);
             SymScalar tree = SumOf({Marked(Prod({Pow(x, Int(2)), y})), z});
             x.SetRealValue(SCReal(3.0));
             return tree;
         },
         21.0},
        {"a product shared with a refreshed sum",
         [] {
             SymScalar x = Var("x", 1.0), y = Var("y", 2.0), z = Var("z", 3.0), a = Var("a", 0.5);
             SymScalar xy = Marked(Prod({x, y}));
             SymScalar refreshed = SumOf({xy, z});
             SymScalar tree = SumOf({xy, a});
             x.SetRealValue(SCReal(4.0));
             refreshed.RefreshRealValue();
             return tree;
         },
         8.5},
        {"a power shared with a refreshed sum",
         [] {
             SymScalar x = Var("x", 1.0), y = Var("y", 2.0), z = Var("z", 3.0);
             SymScalar cube = Marked(Pow(x, Int(3)));
             SymScalar refreshed = SumOf({cube, y});
             SymScalar tree = SumOf({cube, z});
             x.SetRealValue(SCReal(2.0));
             refreshed.RefreshRealValue();
             return tree;
         },
         11.0},
        {"a power shared by two products, one refreshed",
         [] {
             SymScalar x = Var("x", 1.0), y = Var("y", 2.0), z = Var("z", 3.0);
             SymScalar square = Marked(Pow(x, Int(2)));
             SymScalar refreshed = Eval(Prod({square, z}));
             SymScalar tree = SumOf({Eval(Prod({square, y})), z});
             EXPECT_TRUE(IsMarkedNormal(tree.GetRValue()));
             x.SetRealValue(SCReal(3.0));
             refreshed.RefreshRealValue();
             return tree;
         },
         21.0},
        {"a term with a range of its own",
         [] {
             SymScalar tree = SumOf({Var("x", 1.0), Var("y", 2.0)});
             tree->FirstPtr()->SuggestRealRange(SCReal(0.0), SCReal(4.0));
             return tree;
         },
         3.0},
        {"a factor with a range of its own",
         [] {
             SymScalar tree = SumOf({Marked(Prod({Var("x", 1.0), Var("y", 2.0)})), Var("z", 3.0)});
             (*tree->FirstPtr())->FirstPtr()->SuggestRealRange(SCReal(0.0), SCReal(4.0));
             return tree;
         },
         5.0},
        {"the base of a power with a range of its own",
         [] {
             SymScalar tree = SumOf({Marked(Pow(Var("x", 2.0), Int(2))), Var("y", 1.0)});
             (*tree->FirstPtr())->FirstPtr()->SuggestRealRange(SCReal(0.0), SCReal(4.0));
             return tree;
         },
         5.0},
    };
    for (Case const& c : cases) {
        SymScalar tree = c.make();
        ASSERT_NE(tree->NormalMark(), 0u) << c.name;
        SymScalar fresh = Eval(tree);
        EXPECT_NE(fresh.GetRValue(), tree.GetRValue()) << c.name;
        EXPECT_EQ(fresh.RealValue().AsDouble(), c.value) << c.name;
        EXPECT_FALSE(AnyOwnRange(fresh)) << c.name;
        SymScalar general = Eval(tree->Clone());
        EXPECT_EQ(Text(fresh), Text(general)) << c.name;
        EXPECT_EQ(Values(fresh), Values(general)) << c.name;
        // Evaluated again, the fresh tree is current and stays.
        EXPECT_EQ(Dump(Eval(fresh)), Dump(fresh)) << c.name;
    }
}

// Random terms, equal and cancelling ones among them, added one at a time:
// every step gives the general normal form.
TEST(SumSplice, RandomTermsMatchTheGeneralNormalForm) {
    std::vector<SymScalar> names;
    for (int i = 0; i < 12; ++i) names.push_back(Var(("v" + std::to_string(i % 9)).c_str(), 0.5 + i));
    std::mt19937 random(19);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto index = [&] { return static_cast<size_t>(pick(12)); };
    // Two variables of different names.
    auto pair = [&](size_t& i, size_t& j) {
        i = index();
        do j = index();
        while (j % 9 == i % 9);
    };
    auto coefficient = [&] { return Int(pick(2) ? pick(2) + 2 : -1 - pick(3)); };
    // Function terms leave a sum unmarked for good: only in the first runs.
    auto term = [&](bool functions) -> SymScalar {
        size_t i = index();
        size_t j = 0;
        SymScalar v = names[i];
        switch (pick(functions ? 9 : 8)) {
        case 0: return Marked(Prod({Int(-1), v}));
        case 1: return Marked(Prod({coefficient(), v}));
        case 2: pair(i, j); return Marked(Prod({names[i], names[j]}));
        case 3: pair(i, j); return Marked(Prod({coefficient(), names[i], names[j]}));
        case 4: return Marked(Pow(v, Int(2 + pick(2))));
        case 5: return Int(pick(3) - 1);
        case 8: return SymScalar(new SinRValue(v));
        default: return v;
        }
    };
    int taken_count = 0;
    int steps = 0;
    for (int run = 0; run < 8; ++run) {
        SymScalar sum(0);
        for (int step = 0; step < 60; ++step, ++steps) {
            SymScalar t = term(run < 2);
            std::string label =
                "run " + std::to_string(run) + " step " + std::to_string(step) + ": " + Text(sum) + " + " + Text(t);
            SymScalar general = General(sum, t);
            bool taken = false;
            SymScalar quick = Quick(sum, t, taken);
            taken_count += taken;
            ASSERT_EQ(Dump(quick), Dump(general)) << label;
            // Through the operator and Evaluate, as callers do.
            sum = Eval(sum + t);
            ASSERT_EQ(Dump(sum), Dump(general)) << label;
        }
    }
    // The quick path must be exercised: merged terms are products that the
    // general steps leave unmarked, after which a sum stays unmarked.
    EXPECT_GT(taken_count, steps / 16);
}

} // namespace

/*
 * Tests the expression node classes directly: base class defaults, printing, copying, cached real
 * values, canonical order, the list of kinds, downcasts and the byte stream. Small local node
 * classes override a few members each, so the remaining behaviour a test sees comes from the
 * bases. SymScalar handles keep nodes alive by reference count, while bare pointers serve to tell
 * a shared node from an equal one. Tests of cached values share the global counter
 * RValue::m_current_evaluation, and one of them pushes it to the 32-bit limit, so no test may
 * count on its absolute value. Stream tests compare a node with the copy that RoundTrip makes.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "RValueTestSupport.h"
#include "algebra/MathMLWriter.h"
#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValueIntegral.h"
#include "algebra/RValuePrint.h"
#include "algebra/RValueUnevaluatedSum.h"
#include "algebra/SymScalarFunctionalBase.h"
#include "base/SCFile.h"

using namespace rvtest;

namespace {

// A leaf kind that supplies only its plain text.
class TextOnly : public RValue {
public:
    void PrintNode(PrintContext const& context) const override {
        // The requested format is written into the text, so a test can tell which one each printer
        // passed. Other notations go to the base class, whose fallback is what is being tested.
        if (context.notation == Notation::Text)
            context.out += context.format == 15 ? L"p15" : context.format == 18 ? L"p18" : L"p?";
        else RValue::PrintNode(context);
    }
};

// A leaf that counts how often its value is computed.
class CountingLeaf : public RValue {
public:
    explicit CountingLeaf(int* count) : m_count(count) {}
    SCReal AsSCReal() const override { return SCReal(2.0); }
    // The count is raised before the base computes and stores the value. Overriding this step, and
    // not AsSCReal, counts real computations and leaves out reads of the cached value.
    void ComputeTempReal() const override {
        ++*m_count;
        RValue::ComputeTempReal();
    }

private:
    // Not owned: the counter in the test must outlive the node.
    int* m_count;
};

// A one-operand kind with a plain name and numeric rule.
class NamedFunction : public UnaryRValue {
public:
    NamedFunction(SymScalar const& a, char const* name) : UnaryRValue(a), m_name(name) {}
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override {
        return std::make_unique<NamedFunction>(a, m_name);
    }
    // Squaring is deliberately unlike the functions whose names are passed in, so a value of 9 for
    // the operand 3 can only come from this rule.
    SCReal EvaluateNodeReal(SCReal const& a) const override { return a * a; }
    CEString FunctionName() const override { return CEString(m_name); }

private:
    // The pointer is stored without a copy of the text, so it must outlive the node and every node
    // made from it; the tests pass string literals.
    char const* m_name;
};

TEST(RValueDefaults, PrintersFallBackOnPlainText) {
    SymScalar t(new TextOnly);
    EXPECT_EQ(Utf8(t->AsCString()), "p15");
    EXPECT_EQ(Utf8(t->AsMapleString(true)), "p15");
    EXPECT_EQ(Utf8(t->AsMathematicaString(false)), "p15");
    EXPECT_EQ(Utf8(t->AsNSpireString(false)), "p15");
    EXPECT_EQ(Utf8(t->AsCSharpString()), "p15");
    EXPECT_EQ(Utf8(t->AsVBString(static_cast<VBStyle>(1))), "p15");
    EXPECT_EQ(Utf8(t->AsBasic()), "p15");
    // This printer asks for format 18 where the ones above ask for 15.
    EXPECT_EQ(Utf8(t->AsJavaString(false)), "p18");
    // C and Java have no text of their own for this node, so the plain text is wrapped in a
    // comment. MathML, further down, yields an empty string.
    EXPECT_EQ(Utf8(t->AsC()), "/*p15*/");
    EXPECT_EQ(Utf8(t->AsJava()), "/*p15*/");
    EXPECT_EQ(Utf8(t->AsMupadString(false)), "p15");
    EXPECT_EQ(Utf8(t->AsMathML(nullptr)), "");
    // Printers without their own text name an infinite value.
    SymScalar minus_inf = As<RVNumeric>(Real(-1.0).GetRValue())->NumericTimes(Infinity(1));
    EXPECT_EQ(Utf8(minus_inf->AsMupadString(false)), "-infinity");
    EXPECT_EQ(Utf8(minus_inf->AsMaximaString(false)), "-inf");
    EXPECT_EQ(Utf8(minus_inf->AsDeriveString(false)), "-inf");
}

// Every query answers through a const node (this test stops compiling when
// one loses its const): (label, expression, IsZero, Sign, IsNumeric,
// polynomial operator, fully expanded, Length, degree in x).
TEST(RValueQueries, AnswerThroughConstNodes) {
    SymScalar x = Var("x", 2.0);
    struct Case {
        char const* label;
        SymScalar expression;
        bool zero;
        int sign;
        bool numeric;
        bool polynomial;
        bool expanded;
        int length;
        unsigned short degree;
    };
    // Points to note in the rows: zero reports a positive sign, a leaf has length 1, and pi + 1 is
    // numeric although it is an operator with two operands. (x + 1)(x - 1) stays a product, so it
    // is the one row not fully expanded, and its degree is 1 + 1 = 2.
    Case const cases[] = {
        {"zero", Int(0), true, rv_sign_positive, true, false, true, 1, 0},
        {"minus a half", Frac(-1, 2), false, rv_sign_negative, true, false, true, 1, 0},
        {"variable", x, false, rv_sign_unknown, false, false, true, 1, 1},
        {"2 x^3", (Int(2) * pow(x, Int(3)))->Evaluate(), false, rv_sign_unknown, false, true, true, 2, 3},
        {"(x + 1)(x - 1)", ((x + Int(1)) * (x - Int(1)))->Evaluate(), false, rv_sign_unknown, false, true, false, 2, 2},
        {"pi + 1", (SymPi() + Int(1))->Evaluate(), false, rv_sign_positive, true, true, true, 2, 0},
    };
    for (Case const& c : cases) {
        RValue const& node = *c.expression.GetRValue();
        EXPECT_EQ(node.IsZero(), c.zero) << c.label;
        EXPECT_EQ(node.Sign(), c.sign) << c.label;
        EXPECT_EQ(node.IsNumeric(), c.numeric) << c.label;
        EXPECT_EQ(node.IsPolynomialOperator(), c.polynomial) << c.label;
        EXPECT_EQ(node.IsFullyExpanded(), c.expanded) << c.label;
        EXPECT_EQ(node.Length(), c.length) << c.label;
        EXPECT_EQ(node.PolynomialDegree(x), c.degree) << c.label;
        EXPECT_EQ(node.Compare(&node, CanonicalComparison()), 0) << c.label;
        EXPECT_TRUE(SameTree(node.Clone(), c.expression)) << c.label;
        // A leaf answers First() with itself, so the addresses agree exactly when the length is 1.
        EXPECT_EQ(node.First().GetRValue() == &node, c.length == 1) << c.label;
    }

    // A const node refreshes its cached value once per pass.
    SymScalar sum = x + Int(1);
    RValue const& cached = *sum.GetRValue();
    x.SetRealValue(SCReal(5.0));
    // A value counts as current only for the pass it was computed in. Without this step a value
    // cached earlier could be returned in place of 5 + 1 = 6.
    ++RValue::m_current_evaluation;
    cached.Refresh();
    EXPECT_EQ(cached.CachedValue().AsDouble(), 6.0);
    EXPECT_TRUE(cached.IsCurrent());
}

TEST(RValueDefaults, LeafAnswers) {
    SymScalar t(new TextOnly);
    RValue* node = t.GetRValue();
    // A leaf has no operands, so every accessor answers the leaf itself. Code that descends
    // through First() must therefore check the length or kind, or it will not end.
    for (SymScalar s : {t->First(), t->Second(), t->Third(), t->Fourth(), t->Last(), t->LastFactor()})
        EXPECT_EQ(s.GetRValue(), node);
    EXPECT_EQ(t->FirstPtr(), nullptr);
    EXPECT_EQ(t->Length(), 1);
    EXPECT_EQ(t->Clone().GetRValue(), node);
    // By default even the deep copy is the same node. Variables behave differently, as the clone
    // tests below show.
    EXPECT_EQ(t->DeepClone().GetRValue(), node);
    EXPECT_EQ(t->Precedence(), 10);
    EXPECT_EQ(t->type(), 0);
    EXPECT_TRUE(t->GetNumericMultiplier().IsOne());
    EXPECT_TRUE(t->CoefficientOfLast().IsOne());
    // The default derivative is zero even with respect to the node itself; a kind that can be
    // differentiated must override it.
    EXPECT_TRUE(t->Derivative(t).IsZero());
    SymScalar numerator, denominator;
    t->ExtractNumeratorDenominator(numerator, denominator, false);
    EXPECT_EQ(numerator.GetRValue(), node);
    EXPECT_TRUE(denominator.IsOne());
    SymScalar rest;
    // For a leaf, rest is the node itself and not a copy, unlike what a product without a number
    // gives.
    EXPECT_TRUE(t->SplitNumericMultiplier(rest).IsOne());
    EXPECT_EQ(rest.GetRValue(), node);
    EXPECT_EQ(t->EvaluateNode().GetRValue(), node);
    EXPECT_EQ(t->Evaluate().GetRValue(), node);
    EXPECT_TRUE(t->IsFullyExpanded());
    EXPECT_TRUE(t->CheckArguments());
    EXPECT_FALSE(t->IsNumeric());
    EXPECT_EQ(t->LeadingCoefficientSign(), 1);
}

TEST(RValueDefaults, SignCodes) {
    struct Case {
        int sign;
        bool positive, negative, angle;
    };
    // The columns are sign code, positive, negative and angle. Code 3 is an angle between 0 and pi
    // and counts as positive too, while the plain positive code 1 says nothing about an angle.
    Case const cases[] = {
        {0, false, false, false}, {1, true, false, false}, {2, false, true, false}, {3, true, false, true}};
    for (Case const& c : cases) {
        SymScalar t(new TextOnly);
        t->SetSignCode(c.sign);
        EXPECT_EQ(t->IsPositive(), c.positive) << c.sign;
        EXPECT_EQ(t->IsNegative(), c.negative) << c.sign;
        EXPECT_EQ(t->IsAngleBetween0AndPi(), c.angle) << c.sign;
    }
}

TEST(RValueDefaults, NegativeIsAnUnsimplifiedProduct) {
    SymScalar x = Var("x", 3.0);
    SymScalar minus = x->Negative();
    ASSERT_EQ(minus.type(), rv_product);
    // The -1 stands first. An evaluated product would carry its number last, so this order shows
    // that nothing was simplified.
    EXPECT_TRUE(minus->First()->IsMinusOne());
    EXPECT_EQ(minus->Second().GetRValue(), x.GetRValue());
    EXPECT_EQ(minus.RealValue().AsDouble(), -3.0);
}

TEST(RValueDefaults, RemoveGCDOfEqualLeaves) {
    SymScalar x = Var("x");
    // This is a second node of the same name, so the common factor must be found by comparison and
    // not by address.
    SymScalar other = Var("x");
    SymScalar gcd;
    // Both sides become 1: the left through the result, the right through the handle passed in.
    // The divisor is the left side's own node.
    SymScalar result = x->RemoveGCD(other, gcd, false);
    EXPECT_TRUE(result.IsOne());
    EXPECT_TRUE(other.IsOne());
    EXPECT_EQ(gcd.GetRValue(), x.GetRValue());
    SymScalar y = Var("y");
    // Without a common factor the left node comes back unchanged, other is left alone, and gcd is
    // overwritten with 1, so the x of the first call does not linger.
    result = x->RemoveGCD(y, gcd, false);
    EXPECT_EQ(result.GetRValue(), x.GetRValue());
    EXPECT_TRUE(gcd.IsOne());
    EXPECT_EQ(Text(y), "y");
}

TEST(UnaryRValue, OperandAndPrinting) {
    SymScalar x = Var("x", 3.0);
    SymScalar f(new NamedFunction(x, "sin"));
    // A one-operand node answers every accessor with its operand, where a leaf would answer with
    // itself.
    for (SymScalar s : {f->First(), f->Second(), f->Third(), f->Fourth(), f->Last()})
        EXPECT_EQ(s.GetRValue(), x.GetRValue());
    EXPECT_EQ(Text(f), "sin(x)");
    EXPECT_EQ(Utf8(f->AsJavaString(false)), "Math.sin(x)");
    EXPECT_EQ(Utf8(f->AsMathematicaString(false)), "Sin[x]");
    auto* unary = As<UnaryRValue>(f.GetRValue());
    // The style decides on the library prefix: value 1 gives the bare name, value 0 puts Math. in
    // front.
    EXPECT_EQ(Utf8(unary->VBFunctionName(static_cast<VBStyle>(1))), "Sin");
    EXPECT_EQ(Utf8(unary->VBFunctionName(static_cast<VBStyle>(0))), "Math.Sin");
    EXPECT_EQ(Utf8(unary->CSharpFunctionName()), "Math.Sin");
    EXPECT_EQ(Utf8(unary->PythonFunctionName()), "math.sin");
    EXPECT_EQ(f->AsSCReal().AsDouble(), 9.0);

    SymScalar nameless(new NamedFunction(x, ""));
    auto* empty = As<UnaryRValue>(nameless.GetRValue());
    // No library prefix before a bracket without a name.
    EXPECT_EQ(Utf8(empty->CSharpFunctionName()), "");
    EXPECT_EQ(Utf8(empty->VBFunctionName(static_cast<VBStyle>(0))), "");

    // The error operand makes the argument check fail, and the value becomes indeterminate without
    // the squaring rule showing through.
    SymScalar over_error(new NamedFunction(SymScalar(new RVError(0)), "sin"));
    EXPECT_FALSE(over_error->CheckArguments());
    EXPECT_EQ(over_error->AsSCReal().Kind(), nt_indeterminate);
    EXPECT_TRUE(f->CheckArguments());
}

TEST(FixedArityRValue, CloneCopiesInteriorNodesOnly) {
    SymScalar x = Var("x"), y = Var("y");
    SymScalar inner = MakeSum(x, y);
    SymScalar outer(new DifferenceRValue(inner, Int(1)));
    // The shallow copy makes new operator nodes down to the leaves but keeps the variable x
    // itself, so changing the value of x reaches both trees.
    SymScalar clone(outer->Clone());
    EXPECT_NE(clone.GetRValue(), outer.GetRValue());
    EXPECT_NE(clone->First().GetRValue(), inner.GetRValue());
    EXPECT_EQ(clone->First()->First().GetRValue(), x.GetRValue());
    EXPECT_TRUE(SameTree(clone, outer));

    // The deep copy replaces the variables as well. They still compare equal, since comparison
    // does not go by address.
    SymScalar deep(outer->DeepClone());
    RValue* new_x = deep->First()->First().GetRValue();
    EXPECT_NE(new_x, x.GetRValue());
    EXPECT_TRUE(SameTree(deep->First()->First(), x));
    EXPECT_TRUE(SameTree(deep, outer));
}

// A node reached along two paths is copied once and the copy shared; a node
// held once is copied too.
TEST(FixedArityRValue, CloneKeepsInnerSharing) {
    SymScalar x = Var("x"), y = Var("y");
    SymScalar shared = MakeSum(x, y);
    // shared is reached through the first operand of the inner difference and as the second
    // operand of the root. MakeSum(y, 2) is reached once and serves as the counterpart.
    SymScalar root(new DifferenceRValue(SymScalar(new DifferenceRValue(shared, MakeSum(y, Int(2)))), shared));
    RValue const* single = root->First()->Second().GetRValue();
    for (bool deep : {false, true}) {
        SymScalar copy = deep ? root->DeepClone() : root->Clone();
        EXPECT_TRUE(SameTree(copy, root));
        // Both paths of the copy must lead to one address, and that address must differ from the
        // original. A copy that lost sharing would still pass SameTree.
        RValue* first = copy->First()->First().GetRValue();
        EXPECT_EQ(first, copy->Second().GetRValue()) << (deep ? "deep" : "shallow");
        EXPECT_NE(first, shared.GetRValue());
        EXPECT_NE(copy->First()->Second().GetRValue(), single);
    }
}

// The copy table of a large copy must not stay behind: every later copy,
// however small, would pay for clearing all of its buckets again.
TEST(FixedArityRValue, CopyTablesDoNotOutliveTheCopy) {
    std::vector<SymScalar> level;
    for (int i = 0; i < 4096; ++i) level.push_back(Int(i));
    // Pairing neighbours halves the level each round: 4096, 2048 and so on down to 1, after 12
    // rounds and 4095 new nodes. The start must be a power of two, since an odd leftover would be
    // dropped.
    while (level.size() > 1) {
        std::vector<SymScalar> next;
        for (size_t i = 0; i + 1 < level.size(); i += 2)
            next.push_back(SymScalar(new DifferenceRValue(level[i], level[i + 1])));
        level.swap(next);
    }
    SymScalar root = level[0];
    for (bool deep : {false, true}) {
        SymScalar copy = deep ? root->DeepClone() : root->Clone();
        EXPECT_TRUE(SameTree(copy, root));
        // The copy needed entries for thousands of nodes, so a small bucket count afterwards shows
        // that the table was given up and not merely emptied.
        EXPECT_LE(RValue::CloneMemoBuckets(), 16u) << (deep ? "deep" : "shallow");
    }
}

TEST(FixedArityRValue, SharedOperandIsComputedOncePerPass) {
    int computed = 0;
    SymScalar leaf(new CountingLeaf(&computed));
    SymScalar node(new BinaryProductRValue(leaf, leaf));
    // The leaf is used three times, in 2 * 2 - 2 = 2, but one pass may compute it only once.
    SymScalar root(new DifferenceRValue(node, leaf));
    // Null arrays and a count of 0 mean that no variable is replaced. The call still starts a new
    // pass, which is why the second one raises the count to 2.
    root.EvaluateAtReals(nullptr, nullptr, 0);
    EXPECT_EQ(computed, 1);
    EXPECT_EQ(root->CachedValue().AsDouble(), 2.0);
    root.EvaluateAtReals(nullptr, nullptr, 0);
    EXPECT_EQ(computed, 2);
    // A node made after the last pass is stale until the next one.
    SymScalar fresh(new BinarySumRValue(leaf, leaf));
    EXPECT_FALSE(fresh->IsCurrent());
    // The new node has no value yet, and the pass that computes 2 + 2 also recomputes the old
    // leaf, which brings the count to 3.
    EXPECT_EQ(fresh.EvaluateAtReals(nullptr, nullptr, 0).AsDouble(), 4.0);
    EXPECT_EQ(computed, 3);
}

TEST(FixedArityRValue, StampsDoNotWrapPast32Bits) {
    // The counter only grows: jump it forward to just below the 32-bit limit.
    if (RValue::m_current_evaluation < INT32_MAX - 1) RValue::m_current_evaluation = INT32_MAX - 1;
    int computed = 0;
    SymScalar leaf(new CountingLeaf(&computed));
    SymScalar root(new BinaryProductRValue(leaf, leaf));
    // Starting at INT32_MAX - 1, four passes carry the counter over the limit. A stamp kept in 32
    // bits would no longer match it, and the leaf would look stale right after being computed.
    for (int pass = 1; pass <= 4; ++pass) {
        root.EvaluateAtReals(nullptr, nullptr, 0);
        EXPECT_EQ(computed, pass);
        EXPECT_TRUE(leaf->IsCurrent());
    }
    EXPECT_GT(RValue::m_current_evaluation, int64_t{INT32_MAX});
}

TEST(RValueLifetime, DeeplyNestedTreesAreFreedWithoutRecursion) {
    SymScalar x = Var("x");
    SymScalar chain = x;
    // Each round leaves the previous chain owned solely by the new node, so releasing the top
    // releases 200000 nodes in a row. One stack frame per level could exhaust the stack.
    for (int i = 0; i < 200000; ++i) chain = SymScalar(new UMinusRValue(chain));
    // One reference is the local handle, the other belongs to the innermost negation. The drop to
    // 1 after the assignment proves that the release ran all the way down.
    EXPECT_EQ(x->ReferenceCount(), 2);
    chain = Int(0);
    EXPECT_EQ(x->ReferenceCount(), 1);
}

TEST(FixedArityRValue, SubstitutionKeepsSubtreesFreeOfTheVariable) {
    SymScalar x = Var("x"), y = Var("y"), z = Var("z");
    SymScalar free_of_x(new ImplicitizeRValue(y, z, Int(2)));
    SymScalar root(new DifferenceRValue(free_of_x, x));
    // Marks the whole tree by whether each subtree contains x. The substitution below relies on
    // these marks.
    root->SetDependsOn(x);
    EXPECT_EQ(free_of_x->DependsOnMark(), rv_depends_no);
    EXPECT_EQ(root->DependsOnMark(), rv_depends_yes);
    SymScalar three = Int(3);
    SymScalar result = root->EvaluateAt(x, three, false);
    // The subtree marked as free of x is returned as the same node, not rebuilt, and the
    // replacement is inserted as the very node passed in.
    EXPECT_EQ(result->First().GetRValue(), free_of_x.GetRValue());
    EXPECT_EQ(result->Second().GetRValue(), three.GetRValue());
    EXPECT_EQ(free_of_x->EvaluateAt(x, three, false).GetRValue(), free_of_x.GetRValue());
    EXPECT_EQ(root->EvaluateAtReal(x, SCReal(5.0)).AsDouble(), -5.0); // implicitize has the value of y
    // This tree was not marked beforehand, and the numeric evaluation must still replace x: 0 - 5
    // = -5.
    SymScalar plain(new DifferenceRValue(y, x));
    EXPECT_EQ(plain->EvaluateAtReal(x, SCReal(5.0)).AsDouble(), -5.0);
}

TEST(FixedArityRValue, CanonicalOrderByKindThenOperands) {
    SymScalar x = Var("x"), y = Var("y");
    // The comparison answers 0 for equal and 1 or 2 for the two orders, so swapping the sides
    // swaps 1 and 2.
    EXPECT_EQ(x->CanonicalCompareNodes(Int(1).GetRValue()), 1);
    EXPECT_EQ(Int(1)->CanonicalCompareNodes(x.GetRValue()), 2);
    SymScalar sx(new SinRValue(x)), sy(new SinRValue(y));
    // Comparing nodes looks at the two nodes alone, and two sines agree there. The full comparison
    // goes on to the operands and orders them by x and y.
    EXPECT_EQ(sx->CanonicalCompareNodes(sy.GetRValue()), 0);
    EXPECT_EQ(sx.Compare(sy, CanonicalComparison()), 2);
    EXPECT_EQ(sy.Compare(sx, CanonicalComparison()), 1);
    EXPECT_EQ(sx.Compare(SymScalar(new SinRValue(Var("x"))), CanonicalComparison()), 0);
    // Velocity and acceleration of the same object are different quantities.
    SymScalar v(new VelocityRValue(x)), a(new AccelerationRValue(x));
    EXPECT_NE(v.type(), a.type());
    EXPECT_NE(v.Compare(a, CanonicalComparison()), 0);
}

TEST(NaryRValue, OperandAccessAndNumbers) {
    SymScalar x = Var("x", 2.0);
    SymScalar sum = MakeSum(x, MakeSum(Int(3), Var("y", 4.0)));
    EXPECT_EQ(sum->Length(), 3); // nested sums are merged
    EXPECT_EQ(Text(sum->Last()), "y");
    // Asking for an operand past the end of a three-operand sum gives zero, the neutral element,
    // and not the last operand.
    EXPECT_TRUE(sum->Fourth().IsZero());
    EXPECT_EQ(sum->LastPtr(), As<NaryRValue>(sum.GetRValue())->Operands().tail());
    EXPECT_EQ(sum.RealValue().AsDouble(), 9.0);
    EXPECT_EQ(sum->EvaluateAtReal(x, SCReal(10.0)).AsDouble(), 17.0);
    // For a sum this is what remains without the last operand: x + 3, a sum of length 2.
    SymScalar coefficient = sum->CoefficientOfLast();
    EXPECT_EQ(coefficient.type(), rv_sum);
    EXPECT_EQ(coefficient->Length(), 2);
    EXPECT_FALSE(sum->IsNumeric());
    EXPECT_TRUE(MakeProduct(Int(2), SymScalar(new RVPi()))->IsNumeric());
    // The builders simplify at once: a factor 0 gives the integer 0, a factor 1 gives back the
    // other operand's own node, and an exponent 0 gives an integer.
    EXPECT_EQ(MakeProduct(Int(0), x).type(), rv_integer);
    EXPECT_EQ(MakeProduct(Int(1), x).GetRValue(), x.GetRValue());
    EXPECT_EQ(MakePower(x, Int(0)).type(), rv_integer);
}

// A functional that records the nodes it is handed, in order.
class Recorder : public SymScalarFunctional {
public:
    void Apply(SymScalar& handle) override { seen.push_back(handle.GetRValue()); }
    // Bare pointers without a reference: they serve for comparing addresses while the visited tree
    // is still held.
    std::vector<RValue*> seen;
};

TEST(RValueVisiting, ChildrenInOperandOrder) {
    SymScalar x = Var("x"), y = Var("y"), z = Var("z");
    Recorder recorder;
    SymScalar ternary(new ImplicitizeRValue(x, y, z));
    ternary->ApplyFunctionalToChildren(&recorder);
    EXPECT_EQ(recorder.seen, (std::vector<RValue*>{x.GetRValue(), y.GetRValue(), z.GetRValue()}));
    recorder.seen.clear();
    SymScalarList assumptions;
    assumptions.add(y);
    // The expression is visited before its assumptions, and the assumptions count as children too.
    SymScalar with(new RVExpressionWithAssumptions(x, assumptions));
    with->ApplyFunctionalToChildren(&recorder);
    EXPECT_EQ(recorder.seen, (std::vector<RValue*>{x.GetRValue(), y.GetRValue()}));
    recorder.seen.clear();
    Int(3)->ApplyFunctionalToChildren(&recorder);
    EXPECT_TRUE(recorder.seen.empty());
}

TEST(RValueKinds, NumericRulesAndSmallMembers) {
    SymScalar two = Int(2), three = Int(3);
    EXPECT_EQ(SymScalar(new EqualRValue(two, Int(2)))->AsSCReal().AsDouble(), 1.0);
    EXPECT_EQ(SymScalar(new EqualRValue(two, three))->AsSCReal().AsDouble(), 0.0);
    // The operands come in the order of the C function, y before x: atan2(1, 0) is pi/2.
    EXPECT_NEAR(SymScalar(new ATan2RValue(Int(1), Int(0)))->AsSCReal().AsDouble(), M_PI / 2, 1e-15);
    // A definition takes the value of its left side.
    EXPECT_EQ(SymScalar(new FunctionDefinition(two, three))->AsSCReal().AsDouble(), 2.0);
    EXPECT_NEAR(SymScalar(new ExpRValue(Int(1)))->AsSCReal().AsDouble(), M_E, 1e-15);
    // With the exact test switched off, a value as small as 1e-9 counts as zero, so the second
    // operand is chosen and the result is 2.
    EXPECT_EQ(SymScalar(new IfZeroRValue(Real(1e-9), two, three, false))->AsSCReal().AsDouble(), 2.0);
    EXPECT_EQ(SymScalar(new InequalityRValue(two, three, 0))->AsSCReal().AsDouble(), 1.0);
    EXPECT_EQ(SymScalar(new InequalityRValue(two, three, 3))->AsSCReal().AsDouble(), 0.0);

    SymScalar angle = Var("t");
    SymScalar sine(new SinRValue(angle));
    // An angle between 0 and pi has a positive sine, but an angle merely known to be positive may
    // lie beyond pi, so the second code must not give the same answer.
    angle->SetSignCode(rv_sign_angle_0_pi);
    EXPECT_TRUE(sine->IsPositive());
    angle->SetSignCode(rv_sign_positive);
    EXPECT_FALSE(sine->IsPositive());

    SymScalar x = Var("x");
    // The same operand with different codes must not compare equal, or two different assumptions
    // would be taken for one.
    EXPECT_EQ(SymScalar(new RVAssumption(x, 0)).Compare(SymScalar(new RVAssumption(x, 1)), CanonicalComparison()), 2);
    // A node made by the factory starts with these flag values. The stream test of members uses
    // the opposite ones.
    SymScalar equal(As<RValue>(RValueFactory().CreateObjectOfType(rv_equal)));
    EXPECT_FALSE(As<EqualRValue>(equal.GetRValue())->EllipseFlag());
    EXPECT_TRUE(As<EqualRValue>(equal.GetRValue())->WholeEquation());
    SymScalar delayed(new DelayedEvaluationDerivativeRValue(x, x));
    EXPECT_EQ(delayed->EvaluateNode().GetRValue(), delayed.GetRValue());
    EXPECT_TRUE(SymScalar(new ImplicitEquationRValue(x))->HaveEvaluationTransform());

    // The counted wrapper stands for its operand.
    SymScalar y = Var("y");
    // Value, derivative and negation pass through to the operand. The derivative is 1 although the
    // inner x is a separate node from the one asked for.
    SymScalar counted(new RVScalarPlusCount(Var("x", 4.0), 3));
    EXPECT_EQ(counted->AsSCReal().AsDouble(), 4.0);
    EXPECT_TRUE(counted->Derivative(x).IsOne());
    EXPECT_EQ(counted->Negative().type(), rv_product);
    // Rebuilding over another operand must carry the count along, since the call supplies only the
    // operand.
    SymScalar over_y(As<UnaryRValue>(counted.GetRValue())->CreateSameType(y));
    EXPECT_EQ(As<RVScalarPlusCount>(over_y.GetRValue())->Count(), 3);
    EXPECT_EQ(over_y->First().GetRValue(), y.GetRValue());
}

// ---- byte stream ----

SymScalar RoundTrip(SymScalar const& x) {
    // The second handle shares the node of x until it is made to own its contents; x itself keeps
    // its node.
    SymScalar copy = x;
    copy.DeepOwnContents();
    return copy;
}

// The expected values are written out by code, independent of the classes under test. The kinds 27
// to 42 share 0 through the default branch, and the rest fall to 10.
int ExpectedPrecedence(int code) {
    switch (code) {
    case 17: return 2;
    case 13:
    case 18:
    case 20: return 3;
    case 12:
    case 16:
    case 19: return 4;
    case 22: return 5;
    case 21: return 6;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 10:
    case 14:
    case 15:
    case 52:
    case 55:
    case 56:
    case 60:
    case 61:
    case 67:
    case 69:
    case 70: return 0;
    default: return code >= 27 && code <= 42 ? 0 : 10;
    }
}

TEST(RValueStream, EveryKindOfTheFactoryRoundTrips) {
    RValueFactory factory;
    int kinds = 0;
    // The range runs past both ends of the list, so codes without a kind are met and skipped.
    for (int code = -2; code <= 100; ++code) {
        SCSequenceableObject* made = factory.CreateObjectOfType(code);
        if (!made) continue;
        ++kinds;
        // The factory hands out a bare pointer, and the handle takes it over.
        SymScalar node(As<RValue>(made));
        // Minus infinity has a code of its own for creation, but the node made from it is an
        // infinity with a negative sign and reports that kind.
        int expected = code == rv_minus_infinity ? rv_infinity : code;
        EXPECT_EQ(node.type(), expected) << code;
        SymScalar copy = RoundTrip(node);
        EXPECT_EQ(copy.type(), expected) << code;
        EXPECT_NE(copy.GetRValue(), node.GetRValue()) << code;
        // Equal bytes also cover members that the kind and a tree comparison would not reveal.
        EXPECT_EQ(Bytes(copy), Bytes(node)) << code;
        EXPECT_EQ(node->Precedence(), ExpectedPrecedence(code)) << code;
    }
    // Every code from 1 to 97 but the unused ones (9 and 71) has a kind.
    EXPECT_EQ(kinds, 97 - 2);
    for (int code : {0, 9, 71, 98, -1}) EXPECT_EQ(factory.CreateObjectOfType(code), nullptr) << code;
    SymScalar minus_inf(As<RValue>(factory.CreateObjectOfType(rv_minus_infinity)));
    EXPECT_EQ(minus_inf->Sign(), rv_sign_negative);
}

// The kind list is the one source of the codes, the factory and the names:
// every row's code makes a node of exactly the row's class answering that
// code, its name reads back, and codes outside the list make nothing.
TEST(RValueKindList, CodesFactoryAndNamesAgree) {
    struct Row {
        int code;
        int enumerator;
        char const* name;
        std::type_info const& type;
    };
    // The list header is expanded here with a local macro: every entry becomes one row, its name
    // used both to form the enumerator and as a string. A kind added to the list is thus tested
    // without touching this table.
    Row const rows[] = {
#define LUMBRA_RV_KIND(code, name, Class) {code, rv_##name, #name, typeid(Class)},
#include "algebra/RValueKindList.h"
#undef LUMBRA_RV_KIND
    };
    RValueFactory factory;
    std::set<std::string> names;
    std::set<int> codes;
    for (Row const& row : rows) {
        EXPECT_EQ(row.enumerator, row.code) << row.name;
        // Insertion reports false for an element already present, which exposes duplicates.
        EXPECT_TRUE(names.insert(row.name).second) << "name listed twice: " << row.name;
        EXPECT_TRUE(codes.insert(row.code).second) << "code listed twice: " << row.code;
        ASSERT_NE(RValueKindName(row.code), nullptr) << row.code;
        EXPECT_STREQ(RValueKindName(row.code), row.name);
        SCSequenceableObject* made = factory.CreateObjectOfType(row.code);
        ASSERT_NE(made, nullptr) << row.name;
        SymScalar node(As<RValue>(made));
        // typeid on a reference to a polymorphic object gives the class actually created, so a
        // base or derived class in its place fails.
        RValue& made_node = *node.GetRValue();
        EXPECT_TRUE(typeid(made_node) == row.type) << row.name;
        EXPECT_EQ(node.type(), row.code == rv_minus_infinity ? rv_infinity : row.code) << row.name;
    }
    // Every code outside the collected set must have neither name nor node, including those in
    // gaps within the list.
    for (int code = -3; code <= 130; ++code) {
        if (codes.count(code)) continue;
        EXPECT_EQ(RValueKindName(code), nullptr) << code;
        EXPECT_EQ(factory.CreateObjectOfType(code), nullptr) << code;
    }
}

// The kind read without a virtual call answers type() for every kind: before
// a handle holds the node, once one does, through the handle, and on the copy
// read back from the stream; derived kinds answer their own code, not their
// base's.
TEST(RValueKindList, InlineKindAgreesWithType) {
    RValueFactory factory;
    auto expect_kind = [](RValue const* node, char const* label) { EXPECT_EQ(node->Kind(), node->type()) << label; };
    for (int code = -2; code <= 100; ++code) {
        SCSequenceableObject* made = factory.CreateObjectOfType(code);
        if (!made) continue;
        // The node is examined here before a handle holds it, so the kind must already be set by
        // construction and not by the handle.
        RValue* bare = As<RValue>(made);
        // A string cannot be built from a null pointer, so each created kind must have a name at
        // this point.
        std::string label = RValueKindName(bare->type());
        expect_kind(bare, label.c_str());
        SymScalar node(bare);
        expect_kind(node.GetRValue(), label.c_str());
        EXPECT_EQ(node.type(), node->type()) << label;
        SymScalar copy = RoundTrip(node);
        expect_kind(copy.GetRValue(), label.c_str());
        EXPECT_EQ(copy.type(), copy->type()) << label;
    }
    // Nodes the builders make and evaluation hands back.
    SymScalar x("x", SCReal(0.5), false), y("y", SCReal(2.0), false);
    SymScalar built[] = {SymScalar(3), SymScalar(SCReal(0.25)), x,  x + y,  x * y, x / y, pow(x, y),
                         sin(x),       (x + y)->Evaluate(),     -x, sqrt(x)};
    for (SymScalar const& b : built) {
        expect_kind(b.GetRValue(), "built");
        EXPECT_EQ(b.type(), b->type());
    }
}

// As<T> accepts a node of class T or of a class derived from it, and null.
TEST(RValueDowncast, AcceptsTheClassAndItsDerivedClasses) {
    SymScalar x = Var("x");
    SymScalar delayed(new DelayedEvaluationDerivativeRValue(x, x));
    RValue* node = delayed.GetRValue();
    // Comparing the result with the original pointer also confirms that the cast leads to the same
    // object.
    EXPECT_EQ(As<DelayedEvaluationDerivativeRValue>(node), node);
    EXPECT_EQ(As<DerivativeRValue>(node), node);
    EXPECT_EQ(As<BinaryRValue>(node), node);
    RValue const* constant = node;
    EXPECT_EQ(As<DerivativeRValue>(constant), constant);
    EXPECT_EQ(As<RVVariable>(x.GetRValue())->type(), rv_variable);
    RValue* null_node = nullptr;
    // Null passes through as null, so a caller may cast first and test afterwards.
    EXPECT_EQ(As<SumRValue>(null_node), nullptr);
}

#if defined(LUMBRA_DOWNCASTS_CHECKED) || !defined(NDEBUG)
// The assertion of a debug build, or the sanitizer's check of the cast itself.
TEST(RValueDowncastDeathTest, WrongClassStopsTheRunInCheckedBuilds) {
    // The two alternatives match the message of the debug assertion and that of the sanitizer,
    // whichever stops the run. A death test runs its statement in a child process, so this one
    // survives.
    char const* kWrongClass = "dynamic_cast|does not point to an object of type";
    SymScalar x = Var("x");
    SymScalar derivative(new DerivativeRValue(x, x));
    // A plain derivative is not a delayed one, though both are derivatives.
    EXPECT_DEATH(As<DelayedEvaluationDerivativeRValue>(derivative.GetRValue()), kWrongClass);
    EXPECT_DEATH(As<UnaryRValue>(derivative.GetRValue()), kWrongClass);
    RValue const* variable = x.GetRValue();
    EXPECT_DEATH(As<RVStringDimensionVariable>(variable), kWrongClass);
}
#endif

TEST(RValueStream, MembersOfKindsSurvive) {
    // 90 is read as degrees by the sine below and gives 1; were the flag lost in the stream, the
    // value would be the sine of 90 radians.
    SymScalar x = Var("x", 90.0);
    SymScalar degrees(new SinRValue(x, true));
    EXPECT_NEAR(degrees->AsSCReal().AsDouble(), 1.0, 1e-15);
    SymScalar copy = RoundTrip(degrees);
    EXPECT_TRUE(As<SinRValue>(copy.GetRValue())->InDegrees());
    EXPECT_NEAR(copy->AsSCReal().AsDouble(), 1.0, 1e-15);
    SymScalar hold_cos = RoundTrip(SymScalar(new CosRValue(x)));
    EXPECT_FALSE(As<CosRValue>(hold_cos.GetRValue())->InDegrees());

    // Both flags are the reverse of what a factory-made node starts with, so a reader that skipped
    // them would be noticed.
    SymScalar hold_equal = RoundTrip(SymScalar(new EqualRValue(x, x, true, false)));
    auto* equal = As<EqualRValue>(hold_equal.GetRValue());
    EXPECT_TRUE(equal->EllipseFlag());
    EXPECT_FALSE(equal->WholeEquation());
    SymScalar hold_inequality = RoundTrip(SymScalar(new InequalityRValue(x, Int(1), 2)));
    EXPECT_EQ(As<InequalityRValue>(hold_inequality.GetRValue())->Relation(), 2);
    SymScalar hold_if = RoundTrip(SymScalar(new IfZeroRValue(x, Int(1), Int(2), true)));
    EXPECT_TRUE(As<IfZeroRValue>(hold_if.GetRValue())->ExactZeroTest());
    SymScalar hold_assumption = RoundTrip(SymScalar(new RVAssumption(x, 3)));
    EXPECT_EQ(As<RVAssumption>(hold_assumption.GetRValue())->Code(), 3);
    SymScalar hold_count = RoundTrip(SymScalar(new RVScalarPlusCount(x, 4)));
    EXPECT_EQ(As<RVScalarPlusCount>(hold_count.GetRValue())->Count(), 4);
    EXPECT_EQ(Text(hold_count), "x");
    SymScalar hold_error = RoundTrip(SymScalar(new RVError(99)));
    EXPECT_EQ(As<RVError>(hold_error.GetRValue())->Code(), 99);

    auto* moment = new MomentRValue(x, moment_ixy);
    // The measured value is set on the bare pointer before the handle takes the node over. Slot 0
    // is used here and slot 1 for the force below.
    moment->SetMeasured(0, SCReal(1.25));
    SymScalar hold_moment = RoundTrip(SymScalar(moment));
    auto* moment_copy = As<MomentRValue>(hold_moment.GetRValue());
    EXPECT_EQ(moment_copy->Kind(), 2);
    EXPECT_EQ(moment_copy->Measured(0).AsDouble(), 1.25);
    auto* force = new ForceOnPinRValue(x, x);
    force->SetMeasured(1, SCReal(-3.0));
    SymScalar hold_force = RoundTrip(SymScalar(force));
    EXPECT_EQ(As<ForceOnPinRValue>(hold_force.GetRValue())->Measured(1).AsDouble(), -3.0);

    SymScalarList assumptions;
    assumptions.add(SymScalar(new RVAssumption(x, 1)));
    SymScalar hold_with = RoundTrip(SymScalar(new RVExpressionWithAssumptions(x, assumptions)));
    EXPECT_EQ(As<RVExpressionWithAssumptions>(hold_with.GetRValue())->Assumptions().Count(), 1);
}

// Flags read as true only from exactly 1.
TEST(RValueStream, FlagsOtherThanOneReadAsFalse) {
    SymScalar exact(new IfZeroRValue(Var("x"), Int(1), Int(2), true));
    PRefCountObject buffer = exact.Serialize();
    auto* bytes = As<SCBufObject>(buffer.GetObject());
    int32_t flag;
    // The flag is copied out with memcpy because its place in the buffer need not be aligned for
    // an int32_t.
    std::memcpy(&flag, bytes->m_data + bytes->m_size - 4, 4);
    ASSERT_EQ(flag, 1); // the flag is the last field written
    // 2 is nonzero but not 1, so a reader that tested for nonzero would answer true here.
    flag = 2;
    std::memcpy(bytes->m_data + bytes->m_size - 4, &flag, 4);
    SymScalar read;
    ASSERT_TRUE(read.FromSerialization(bytes->m_data, bytes->m_size));
    EXPECT_FALSE(As<IfZeroRValue>(read.GetRValue())->ExactZeroTest());
}

TEST(RValueStream, DerivedKindsReadBackAsTheirBase) {
    SymScalar x = Var("x");
    SymScalar inert(new InertDerivativeRValue(x, x));
    // The inert derivative shares its kind code with the plain one, and the reader picks the class
    // by that code, so the derived class is lost on the way.
    SymScalar copy = RoundTrip(inert);
    EXPECT_EQ(copy.type(), rv_derivative);
    EXPECT_EQ(dynamic_cast<InertDerivativeRValue*>(copy.GetRValue()), nullptr);
    EXPECT_NE(dynamic_cast<DerivativeRValue*>(copy.GetRValue()), nullptr);
    // For infinity the sign is kept as data, so the negative one survives although both report the
    // same kind.
    SymScalar minus_inf = RoundTrip(Infinity(-1));
    EXPECT_EQ(minus_inf->AsSCReal().Kind(), nt_minus_infinity);
}

TEST(RValueStream, SignCodeAndSharingSurvive) {
    SymScalar x = Var("x");
    x->SetSignCode(rv_sign_angle_0_pi);
    // One node is used for both operands. The reader must rebuild it once and use it twice, with
    // its sign code, or the copy would hold two separate variables.
    SymScalar shared(new DifferenceRValue(x, x));
    SymScalar copy = RoundTrip(shared);
    EXPECT_EQ(copy->First().GetRValue(), copy->Second().GetRValue());
    EXPECT_EQ(copy->First()->SignCode(), rv_sign_angle_0_pi);
}

} // namespace

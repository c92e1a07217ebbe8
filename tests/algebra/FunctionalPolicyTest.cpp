/*
 * Runs traversal policies over small hand-built expression trees and checks which nodes reach
 * Apply or Test, how often and in what order. Most tests wrap a policy in a Recorder, call
 * ApplyRecursive on a root handle and compare the recorded node pointers with handles the test
 * still holds, so identity counts and not structure. Conservative walks also depend on the static
 * counter RValue::m_current_evaluation, which the tests share and which one of them raises and
 * leaves raised. Later tests cover searches that stop early, cancellation, and exceptions that
 * leave a walk half done.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

#include "FunctionalTestSupport.h"
#include "algebra/RValueArithmetic.h"

using namespace fntest;

namespace {

// Lets the walk enter the definitions of intermediate variables, while the constructor flag
// separately answers whether their name variables are to be walked too.
template <class Policy>
class IVRecorder : public Recorder<Policy> {
public:
    explicit IVRecorder(bool names = true) : m_names(names) {}
    bool RecurseIntoIntermediateVariables() override { return true; }
    bool RecurseIntoIntermediateVariableNames() override { return m_names; }

private:
    bool m_names;
};

// Keeps repeat arrivals apart from first visits. Constructing one starts a new pass, so build it
// right before the walk it serves.
class ConservativeRecorder : public Recorder<ConservativeRecurseFirstSymScalarFunctional> {
public:
    void VisitedAgain(SymScalar& handle) override { again.push_back(handle.GetRValue()); }
    std::vector<RValue*> again;
};

} // namespace

TEST(FunctionalPolicy, SharedOperandIsAppliedOnceByConservativeWalkAndAtEveryArrivalOtherwise) {
    SymScalar x = Var("x");
    // Both operands refer to one node, so a walk arrives at the same pointer twice.
    SymScalar sum = Sum({x, x});

    Recorder<RecurseFirstSymScalarFunctional> every;
    every.ApplyRecursive(sum);
    EXPECT_EQ(every.Applied(x), 2);
    EXPECT_EQ(every.applied.back(), sum.GetRValue()); // children first

    ConservativeRecorder once;
    once.ApplyRecursive(sum);
    EXPECT_EQ(once.Applied(x), 1);
    // The second arrival at x goes to VisitedAgain instead of Apply, so the two operands are split
    // into one entry in each list.
    ASSERT_EQ(once.again.size(), 1u);
    EXPECT_EQ(once.again[0], x.GetRValue());
    // The variable's temporary-constant value, the variable, the sum.
    EXPECT_EQ(once.applied.size(), 3u);
}

TEST(FunctionalPolicy, ConstructingConservativeWalkStartsPassAndMakesCachesStale) {
    SymScalar x = Var("x", 2.0);
    // x has to be current before the walk is built, or the IsCurrent check at the end would prove
    // nothing.
    x->MarkCurrent();
    int64_t before = RValue::m_current_evaluation;
    ConservativeRecorder walk;
    EXPECT_EQ(RValue::m_current_evaluation, before + 1);
    EXPECT_FALSE(x->IsCurrent());
}

TEST(FunctionalPolicy, PassStampsPastThirtyTwoBitsStillVisitSharedNodesOnce) {
    // The counter is only ever raised here, since a lower value could repeat stamps that nodes
    // already carry. From INT32_MAX the first recorder moves it to 2147483648, the first value a
    // signed 32-bit stamp cannot hold.
    if (RValue::m_current_evaluation < INT32_MAX) RValue::m_current_evaluation = INT32_MAX;
    SymScalar x = Var("x");
    SymScalar sum = Sum({x, x});
    for (int pass = 0; pass < 3; ++pass) {
        // Built inside the loop because construction is what starts a pass; its empty list also
        // lets each round expect a count of exactly one.
        ConservativeRecorder once;
        once.ApplyRecursive(sum);
        EXPECT_EQ(once.Applied(x), 1) << "pass " << pass;
        EXPECT_EQ(once.Applied(sum), 1) << "pass " << pass;
    }
    EXPECT_GT(RValue::m_current_evaluation, int64_t{INT32_MAX});
}

TEST(FunctionalPolicy, RecurseFirstWalksEnteredDefinitionTwiceThenTheNameUnlessNamesAreOff) {
    SymScalar y = Var("y");
    SymScalar v = IV("v", y);
    SymScalar name = AsIV(v)->NameVariable();

    IVRecorder<RecurseFirstSymScalarFunctional> with_names;
    with_names.ApplyRecursive(v);
    // The definition is a single y, so a count of two means the definition was walked twice, not
    // that it has two operands.
    EXPECT_EQ(with_names.Applied(y), 2);
    EXPECT_EQ(with_names.Applied(name), 1);
    EXPECT_EQ(with_names.applied.back(), v.GetRValue());

    IVRecorder<RecurseFirstSymScalarFunctional> without_names(false);
    without_names.ApplyRecursive(v);
    EXPECT_EQ(without_names.Applied(y), 2);
    EXPECT_EQ(without_names.Applied(name), 0);

    // Without the override the policy does not enter v, so v is the only node recorded: no name,
    // no definition.
    Recorder<RecurseFirstSymScalarFunctional> not_entering;
    not_entering.ApplyRecursive(v);
    EXPECT_EQ(not_entering.applied.size(), 1u);
}

TEST(FunctionalPolicy, RecurseLastVisitsParentFirstAndWalksDroppedCopiesWhateverTheNameFlag) {
    SymScalar y = Var("y");
    SymScalar v = IV("v", y);
    SymScalar name = AsIV(v)->NameVariable();
    // The flag says no names, yet the name is still counted once below. Recurse-last does not
    // follow the flag here, unlike recurse-first in the test above.
    IVRecorder<RecurseLastSymScalarFunctional> walk(false);
    walk.ApplyRecursive(v);
    // Stops the test on an empty list, because front() on an empty vector is undefined.
    ASSERT_FALSE(walk.applied.empty());
    EXPECT_EQ(walk.applied.front(), v.GetRValue());
    EXPECT_EQ(walk.Applied(y), 2);
    EXPECT_EQ(walk.Applied(name), 1);
}

TEST(FunctionalPolicy, KeepRecursingFalseOnStartLeavesEverythingAlone) {
    // KeepRecursing is asked about the starting handle too, so a refusal there means that not even
    // the root is applied.
    class Refusing : public Recorder<RecurseFirstSymScalarFunctional> {
    public:
        bool KeepRecursing(SymScalar&) override { return false; }
    } walk;
    SymScalar sum = Sum({Var("x"), Int(1)});
    walk.ApplyRecursive(sum);
    EXPECT_TRUE(walk.applied.empty());
}

TEST(FunctionalPolicy, OnceIntoEachIVEntersSharedVariableOnceAndReportsLaterArrivals) {
    class Walk : public Recorder<OnceIntoEachIVRecurseFirstSymScalarFunctional> {
    public:
        bool RecurseIntoIntermediateVariables() override { return true; }
        // Arrivals at a variable that was already entered come here and not to Apply, which is why
        // v ends up once in each list.
        void ApplyToOldIV(SymScalar& handle) override { old.push_back(handle.GetRValue()); }
        std::vector<RValue*> old;
    } walk;
    SymScalar y = Var("y");
    SymScalar v = IV("v", y);
    SymScalar sum = Sum({v, v});
    walk.ApplyRecursive(sum);
    EXPECT_EQ(walk.Applied(v), 1);
    EXPECT_EQ(walk.Applied(y), 2); // in place and as the written-back copy
    ASSERT_EQ(walk.old.size(), 1u);
    EXPECT_EQ(walk.old[0], v.GetRValue());
}

TEST(FunctionalPolicy, PolynomialPoliciesEnterOnlyPolynomialOperators) {
    SymScalar x = Var("x");
    SymScalar inner = PolySum({x, Int(1)});
    SymScalar sine = Sin(inner);
    // x occurs twice in this tree: below the sine and as a direct operand of the outer sum. The
    // sine is applied but not entered, so only the direct occurrence is counted.
    SymScalar expression = PolySum({sine, x});

    Recorder<PolyRecurseFirstSymScalarFunctional> first;
    first.ApplyRecursive(expression);
    EXPECT_EQ(first.Applied(sine), 1);
    EXPECT_EQ(first.Applied(inner), 0);
    EXPECT_EQ(first.Applied(x), 1);
    EXPECT_EQ(first.applied.back(), expression.GetRValue());

    Recorder<PolyRecurseLastSymScalarFunctional> last;
    last.ApplyRecursive(expression);
    EXPECT_EQ(last.applied.front(), expression.GetRValue());
    EXPECT_EQ(last.Applied(inner), 0);
}

TEST(FunctionalPolicy, NonPolynomialWalkReachesOnlyDirectOperandsOfNonPolynomialNodes) {
    SymScalar x = Var("x");
    SymScalar inner = PolySum({x, Int(1)});
    SymScalar sine = Sin(inner);
    // The walk treats this value as an operand of the variable, so x acts as a non-polynomial node
    // with one child.
    SymScalar constant = As<RVVariable>(x.GetRValue())->ConstantValue();

    Recorder<NonPolyRecurseFirstSymScalarFunctional> walk;
    walk.ApplyRecursive(sine);
    // Two nodes qualify: the constant value below x, and inner as the operand of the sine. x and 1
    // are operands of a polynomial sum and are passed through unapplied, and the sine is only the
    // start.
    ASSERT_EQ(walk.applied.size(), 2u);
    EXPECT_EQ(walk.applied[0], constant.GetRValue());
    EXPECT_EQ(walk.applied[1], inner.GetRValue());

    // Starting at the sum itself, nothing non-polynomial lies above it, so it is not applied and
    // just the constant value below x remains.
    Recorder<NonPolyRecurseFirstSymScalarFunctional> alone;
    alone.ApplyRecursive(inner);
    ASSERT_EQ(alone.applied.size(), 1u);
    EXPECT_EQ(alone.applied[0], constant.GetRValue());
}

TEST(FunctionalPolicy, SearchesStopAtTheDecidingNode) {
    SymScalar x = Var("x");
    SymScalar sum = Sum({x, Int(1)});

    // Matches by pointer and counts its calls. A count of one shows that the root is tested before
    // its children and that a match ends the search.
    class RootMatch : public OrSymScalarFunctional {
    public:
        explicit RootMatch(RValue* root) : m_root(root) {}
        bool Test(SymScalar& handle) override {
            ++tests;
            return handle.GetRValue() == m_root;
        }
        int tests = 0;
        RValue* m_root;
    } or_search(sum.GetRValue());
    or_search.ApplyRecursive(sum);
    EXPECT_TRUE(or_search.m_result);
    EXPECT_EQ(or_search.tests, 1);

    class NotVariable : public AndSymScalarFunctional {
    public:
        bool Test(SymScalar& handle) override {
            ++tests;
            return !handle->IsVariable();
        }
        int tests = 0;
    } and_search;
    // Three operands, so a search that went on after x failed would make more than two tests.
    SymScalar later = Sum({x, Int(1), Int(2)});
    and_search.ApplyRecursive(later);
    EXPECT_FALSE(and_search.m_result);
    EXPECT_EQ(and_search.tests, 2); // the sum, then x fails
}

TEST(FunctionalPolicy, ExceptionsPassThroughAndKeepRewritesAlreadyMade) {
    struct Stop {};
    class RewriteThenThrow : public RecurseFirstSymScalarFunctional {
    public:
        void Apply(SymScalar& handle) override {
            // Assigning through the reference replaces the operand inside the sum itself. The next
            // condition then looks at the new node, 7, which is not a variable.
            if (handle.type() == rv_integer && handle.IsOne()) handle = SymScalar(7);
            if (handle->IsVariable()) throw Stop{};
        }
    } walk;
    // The integer comes first so that it is rewritten before x throws; the walk does not roll the
    // change back.
    SymScalar sum = Sum({Int(1), Var("x")});
    EXPECT_THROW(walk.ApplyRecursive(sum), Stop);
    EXPECT_EQ(rvtest::Text(sum->First()), "7");
}

TEST(FunctionalPolicy, RegisteredCancellerStopsWalkAtChildWalk) {
    class CancelAfter : public AlgebraCancel {
    public:
        explicit CancelAfter(int allowed) : m_allowed(allowed) {}
        // Counts down on each call: with 2 allowed, the first two calls see 2 and 1 and return
        // false, the third sees 0 and cancels, as does each call after it.
        bool ShouldCancel() override { return m_allowed-- <= 0; }

    private:
        int m_allowed;
    };
    // Three nested sines give the walk enough levels to use up the allowance of two checks.
    SymScalar deep = Sin(Sin(Sin(Var("x"))));
    Recorder<RecurseFirstSymScalarFunctional> walk;
    EXPECT_NO_THROW(AlgebraCancel::Check());
    AlgebraCancel::Register(new CancelAfter(2));
    EXPECT_THROW(walk.ApplyRecursive(deep), AlgebraCancel::Exception);
    // Registration is global state, so it has to end here: the used-up canceller would otherwise
    // stop the next walk, and those of later tests.
    AlgebraCancel::Destroy();
    EXPECT_NO_THROW(walk.ApplyRecursive(deep));
}

namespace {

// Throws from its action at the first variable it meets.
template <class Policy>
class Thrower : public Policy {
public:
    void Apply(SymScalar& handle) override {
        if (handle->IsVariable()) throw AlgebraException{7};
    }
};

// Search policies decide in Test and not in Apply, so the exception has to come from there.
template <class Policy>
class SearchThrower : public Policy {
public:
    bool Test(SymScalar& handle) override {
        if (handle->IsVariable()) throw AlgebraException{7};
        return Policy::m_result; // keeps an and-search going, an or-search searching
    }
};

template <class Walk>
void ExpectPassesThrough(char const* name) {
    Walk walk;
    // Every kind of walk meets a variable in this tree. Polynomial walks do not enter the sine but
    // reach y, while the non-polynomial walk reaches x as the direct operand of the sine.
    SymScalar e = PolySum({Sin(Var("x")), Var("y")});
    // A hand-written try block is used because EXPECT_THROW checks only the type, and the code 7
    // must arrive unchanged as well.
    try {
        walk.ApplyRecursive(e);
        ADD_FAILURE() << name << " swallowed the exception";
    } catch (AlgebraException const& thrown) {
        EXPECT_EQ(thrown.m_code, 7) << name;
    }
}

} // namespace

TEST(FunctionalPolicy, EveryPolicyLetsExceptionsThroughUnchanged) {
    ExpectPassesThrough<Thrower<RecurseFirstSymScalarFunctional>>("recurse first");
    ExpectPassesThrough<Thrower<ConservativeRecurseFirstSymScalarFunctional>>("conservative");
    ExpectPassesThrough<Thrower<OnceIntoEachIVRecurseFirstSymScalarFunctional>>("once into each IV");
    ExpectPassesThrough<Thrower<RecurseLastSymScalarFunctional>>("recurse last");
    ExpectPassesThrough<Thrower<PolyRecurseFirstSymScalarFunctional>>("poly first");
    ExpectPassesThrough<Thrower<PolyRecurseLastSymScalarFunctional>>("poly last");
    ExpectPassesThrough<Thrower<NonPolyRecurseFirstSymScalarFunctional>>("non-poly");
    ExpectPassesThrough<SearchThrower<OrSymScalarFunctional>>("or");
    ExpectPassesThrough<SearchThrower<PolyOrSymScalarFunctional>>("poly or");
    ExpectPassesThrough<SearchThrower<AndSymScalarFunctional>>("and");
    ExpectPassesThrough<SearchThrower<RecursiveOrSymScalarFunctional>>("recursive or");
}

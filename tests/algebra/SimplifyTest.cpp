// The simplifier: trials, the phases of both pipelines, the rewriting,
// operation and intermediate-variable morphers, and a metamorphic check that
// simplification keeps the value of random expressions.

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ArithmeticTestSupport.h"
#include "algebra/AlgebraWork.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueIntegral.h"
#include "algebra/RValueLeaves.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalarFunctionalQuery.h"
#include "algebra/SymScalarFunctionalSimplify.h"
#include "algebra/simplify.h"
#include "algebra/simplifySupport.h"

using namespace arithtest;

namespace {

// Compares by canonical order, so two separately built trees can be the same. Tests that must
// prove an expression was left alone compare GetRValue() instead, which is stricter: the very node
// has to come back.
bool Same(SymScalar const& a, SymScalar const& b) { return a.Compare(b, CanonicalComparison()) == 0; }

SymScalar IV(char const* name, SymScalar const& definition, int stickiness = 0) {
    // The variable that names the definition gets the definition's current value, so the name and
    // what it stands for agree numerically whenever a test compares values before and after a
    // substitution.
    SymScalar name_variable = Var(name, definition.RealValue().AsDouble());
    return SymScalar(new RVIntermediateVariable(name_variable, definition, stickiness));
}

bool HasIV(SymScalar const& x) {
    SymScalar walked(x);
    return walked.Contains(rv_intermediate_variable);
}

// The phase is a plain int so that tests can also pass numbers a pipeline has no step for, such as
// 5; -1 asks for all phases. The result is unwrapped to a scalar, so the input has to simplify to
// one.
SymScalar Simplified(SymScalar const& x, MathSimplifyProfile profile, int phase) {
    SymExpression result = SymScalar(x).Simplify(profile, static_cast<SimplifyPhase>(phase));
    return result.GetObject()->AsScalar();
}

// Records every expression it is applied to; its rewrite is given by a rule.
class RecordingMorpher : public ExpressionMorpher {
public:
    explicit RecordingMorpher(SymScalar (*rule)(SymScalar const&)) : m_rule(rule) {}
    SymScalar Apply(SymScalar const& x) override {
        // The shape is recorded before the rule runs. A rule that throws or is stopped by an
        // allowance therefore still leaves its input in m_seen, which the allowance tests rely on
        // to tell a trial that was stopped from one that was never made.
        m_seen.push_back(Shape(x));
        return m_rule(x);
    }
    std::vector<std::string> m_seen;

private:
    SymScalar (*m_rule)(SymScalar const&);
};

SymScalar Unchanged(SymScalar const& x) { return x; }
SymScalar ToOne(SymScalar const&) { return SymScalar(1); }
// Same number of nodes: a sum's terms in reverse order.
SymScalar Reversed(SymScalar const& x) {
    // Swaps the first and last term only, so it keeps the number just for sums of two terms; a
    // longer sum would lose its middle ones.
    if (x.type() != rv_sum) return x;
    return SymScalar(new SumRValue(ListOf({x->Last(), x->First()})));
}
// Stands for a rewrite that gives up by exception. The trial has to catch it and report no
// improvement: the "expansion overflow" row expects false and the old node, not a failed test.
SymScalar Overflowing(SymScalar const&) { throw AlgebraException{}; }
// Shorter, and another number: a rewrite that lost a term, or met a 0/0 on its way.
SymScalar ToTwo(SymScalar const&) { return SymScalar(2); }
SymScalar ToInfinity(SymScalar const&) { return SymScalar(new RVInfiniteNumber(1)); }
// Works without end on a sum: stopped only by an allowance.
SymScalar Endless(SymScalar const& x) {
    // The condition never changes inside the loop, so on a sum the only way out is Check()
    // throwing once the counted work exceeds the allowance in force. Each round counts 1000 units
    // first, so the work spent can overshoot the allowance a little. Anything but a sum is
    // returned at once.
    while (x.type() == rv_sum) {
        t_algebra_work += 1000;
        AlgebraCancel::Check();
    }
    return x;
}

// Multiplies out a sum that holds a power; works without end on any other
// sum: one operand improves, another spends the walk's whole allowance.
SymScalar ExpandedOrEndless(SymScalar const& x) {
    if (x.type() != rv_sum) return x;
    // Looks at the sum's direct operands only. In (v+1)^2 - v^2 - 2v the first term is a power, so
    // the sum is expanded to 1; in c + d no operand is one, so the call falls through to Endless.
    for (int i = 0; i < x->Length(); ++i) {
        SymScalar* term = static_cast<SymScalar*>(As<NaryRValue>(x.GetRValue())->Operands()[i]);
        if (term->type() == rv_power) return ExpandMorpher().Apply(x);
    }
    return Endless(x);
}

} // namespace

// ==== trials ====

TEST(SimplifyTrial, KeepsOnlyStrictlySimplerRewritesOfTheSameNumber) {
    // The sum is 1 at these values: a rewrite to 1 keeps its number, one to 2 or to infinity does
    // not, however short.
    SymScalar x = Var("x", 1), y = Var("y", 0);
    struct Case {
        char const* name;
        SymScalar (*rule)(SymScalar const&);
        bool improves;
    } cases[] = {
        {"equal complexity", Reversed, false},      {"simpler", ToOne, true},
        {"expansion overflow", Overflowing, false}, {"another number", ToTwo, false},
        {"an infinity", ToInfinity, false},
    };
    // Every case gets a new sum, because a successful trial rewrites e in place. On failure the
    // pointer check demands the original node, which a rebuilt but equal tree would not satisfy.
    for (Case const& c : cases) {
        SymScalar e = Sum({x, y});
        SymScalar before = e;
        RecordingMorpher morpher(c.rule);
        EXPECT_EQ(morpher.TrySimplification(e), c.improves) << c.name;
        if (c.improves) {
            EXPECT_TRUE(e.IsOne()) << c.name;
        } else {
            EXPECT_EQ(e.GetRValue(), before.GetRValue()) << c.name;
        }
    }
}

TEST(SimplifyTrial, EitherOrTriesSecondAlternativeOnlyWhenFirstFails) {
    // The first alternative is 1 at these values, which its rewrite to 1 keeps.
    SymScalar x = Var("x", 1), y = Var("y", 0);
    // ToOne improves any sum: the first alternative improves, the second is never tried.
    SymScalar e(new EitherOrRValue(Sum({x, y}), Sum({y, x, Int(3)})));
    // An either-or node is not changed in place: a new one is built around the alternatives. The
    // single entry in m_seen proves that the second alternative was passed over, not tried and
    // rejected.
    RValue* old_node = e.GetRValue();
    RecordingMorpher improving(ToOne);
    EXPECT_TRUE(improving.TrySimplification(e));
    ASSERT_EQ(e.type(), rv_either_or);
    EXPECT_NE(e.GetRValue(), old_node);
    EXPECT_TRUE(e->First().IsOne());
    EXPECT_EQ(e->Second().type(), rv_sum);
    EXPECT_EQ(improving.m_seen.size(), 1u);

    // Nothing improves: both are tried, the result is false, and the node is new all the same.
    old_node = e.GetRValue();
    RecordingMorpher idle(Unchanged);
    EXPECT_FALSE(idle.TrySimplification(e));
    EXPECT_EQ(idle.m_seen.size(), 2u);
    ASSERT_EQ(e.type(), rv_either_or);
    EXPECT_NE(e.GetRValue(), old_node);
}

TEST(SimplifyTrial, RecursiveTrialReachesArgumentsOfNonPolynomialNodesOnly) {
    SymScalar a = Var("a", 1), b = Var("b", 2), c = Var("c", 3);
    SymScalar e = Sum({SymScalar(new SinRValue(Sum({a, b}))), c});
    RecordingMorpher morpher(Unchanged);
    morpher.TrySimplificationRecursive(e);
    // A variable's only child is its constant value (0): tried, harmlessly.
    std::vector<std::string> tried;
    for (std::string const& seen : morpher.m_seen)
        if (seen != "0") tried.push_back(seen);
    // The sine's argument comes first and the whole expression last. The terms of the outer sum,
    // sin(a + b) and c, are not tried on their own, since a sum is a polynomial node and the trial
    // on the whole covers them.
    EXPECT_EQ(tried, (std::vector<std::string>{"(+ a b)", Shape(e)}));
}

// Walks that share a memo try an input once: a definition that holds an
// earlier one, already walked and tried as a whole, has only its new parts
// tried. A trial abandoned past its allowance is not remembered across walks.
TEST(SimplifyTrial, WalksSharingAMemoTryEachInputOnce) {
    SymScalar a = Var("a", 1), b = Var("b", 2), c = Var("c", 3);
    auto tried = [](RecordingMorpher const& morpher) {
        std::vector<std::string> shapes;
        for (std::string const& seen : morpher.m_seen)
            if (seen != "0") shapes.push_back(seen);
        return shapes;
    };
    TrialMemo memo;
    RecordingMorpher morpher(Unchanged);
    SymScalar inner = Sum({SymScalar(new SinRValue(Sum({a, b}))), c});
    // This walk tries a + b and then the whole of inner, and both go into the memo. In the next
    // one, inner is the argument of a cosine: it is found there as a whole, so neither it nor a +
    // b is tried again and only outer is left.
    morpher.TrySimplificationRecursive(inner, &memo);
    EXPECT_EQ(tried(morpher), (std::vector<std::string>{"(+ a b)", Shape(inner)}));
    SymScalar outer = Sum({SymScalar(new CosRValue(inner)), a});
    morpher.m_seen.clear();
    morpher.TrySimplificationRecursive(outer, &memo);
    EXPECT_EQ(tried(morpher), (std::vector<std::string>{Shape(outer)}));
    // Without the memo every part is tried again.
    morpher.m_seen.clear();
    SymScalar again = outer;
    morpher.TrySimplificationRecursive(again);
    EXPECT_EQ(tried(morpher), (std::vector<std::string>{"(+ a b)", Shape(inner), Shape(outer)}));

    RecordingMorpher overflowing(Overflowing);
    SymScalar x = Sum({SymScalar(new SinRValue(Sum({a, c}))), b});
    // The first walk gets an exception from each of its two trials and m_seen is then cleared. The
    // second walk, with the same memo, has to try a + c and the whole once more: a thrown-out
    // trial leaves no outcome behind.
    overflowing.TrySimplificationRecursive(x, &memo);
    overflowing.m_seen.clear();
    overflowing.TrySimplificationRecursive(x, &memo);
    EXPECT_EQ(tried(overflowing), (std::vector<std::string>{"(+ a c)", Shape(x)}));
}

// A trial stopped by its own allowance stops so again: its outcome is
// remembered. One stopped by the walk's allowance is not, but a later walk
// with no more work left for it does not make it again: the walk is stopped
// there, as it would be, having counted its work as spent.
TEST(SimplifyTrial, TrialsStoppedByAnAllowanceAreNotRepeatedWhereTheyWouldStopAgain) {
    SymScalar a = Var("a", 1), b = Var("b", 2), c = Var("c", 3);
    RecordingMorpher endless(Endless);
    auto tried = [&endless] {
        std::vector<std::string> shapes;
        for (std::string const& seen : endless.m_seen)
            if (seen != "0") shapes.push_back(seen);
        return shapes;
    };
    TrialMemo memo;
    SymScalar whole = Sum({a, b});
    // Both calls go straight to the memo, outside a walk, so the trial on a + b runs into its own
    // allowance and not into that of a surrounding walk. That outcome is final, and the second
    // call is answered without applying the morpher.
    memo.Try(endless, whole, false);
    memo.Try(endless, whole, false);
    EXPECT_EQ(tried(), (std::vector<std::string>{"(+ a b)"}));
    EXPECT_TRUE(Same(whole, Sum({a, b})));

    endless.m_seen.clear();
    SymScalar x = Sum({SymScalar(new SinRValue(Sum({a, c}))), b});
    SymScalar const before = x;
    endless.TrySimplificationRecursive(x, &memo);
    // The sine's argument a + c is tried first and uses up the work of the walk, so the whole is
    // never reached. x must come out unchanged although the walk ended early.
    EXPECT_EQ(tried(), (std::vector<std::string>{"(+ a c)"}));
    EXPECT_TRUE(Same(x, before));
    endless.m_seen.clear();
    // The work count runs on from the trials above, so only the difference says what this walk
    // cost. It has to grow by more than the allowance although the morpher was not applied once.
    uint64_t const start = AlgebraWorkDone();
    endless.TrySimplificationRecursive(x, &memo);
    EXPECT_TRUE(tried().empty());
    EXPECT_TRUE(Same(x, before));
    // The walk's whole allowance is counted, as the trial would have spent it.
    EXPECT_GT(AlgebraWorkDone() - start, kTrialWorkAllowance);
}

// A walk whose allowance runs out part way keeps what its earlier trials
// found: sin((a+1)^2-a^2-2a) becomes sin(1) before the trial on c+d spends
// the allowance. The trials after that fail at once, so the walk ends within
// its allowance, and a shared memo does not hand them an outcome either; the
// same input gives the same result again, equal to the input at random
// points.
TEST(SimplifyTrial, RecursiveTrialKeepsImprovementsMadeBeforeItsAllowanceRunsOut) {
    SymScalar a = Var("a", 0.3), c = Var("c", 1.2), d = Var("d", -0.7);
    // Expands to 1 for any v: with v = 0.3 it is 1.69 - 0.09 - 0.6 = 1. The rule therefore
    // improves it, and the trial accepts that because the number stays the same.
    auto cancelling = [](SymScalar const& v) {
        return Sum({Pow(Sum({v, Int(1)}), Int(2)), Prod({Int(-1), Pow(v, Int(2))}), Prod({Int(-2), v})});
    };
    auto input = [&] {
        return Sum({SymScalar(new SinRValue(cancelling(a))), SymScalar(new CosRValue(Sum({c, d}))),
                    SymScalar(new TanRValue(cancelling(d)))});
    };
    SymScalar const improved = Sum({SymScalar(new SinRValue(Int(1))), SymScalar(new CosRValue(Sum({c, d}))),
                                    SymScalar(new TanRValue(cancelling(d)))});
    std::vector<SymScalar> variables = {a, c, d};
    std::mt19937 random(124);
    std::uniform_real_distribution<double> coordinate(-2.0, 2.0);
    // Takes the expression by value and pairs values with variables by position: a, c, d. The
    // order of the array passed in has to match that of the vector.
    auto value_at = [&](SymScalar e, SCReal* values) {
        return e.EvaluateAtReals(variables.data(), values, 3).AsDouble();
    };
    std::vector<SymScalar> results;
    // The first and the last run are set up alike, each with a memo of its own, so that their
    // results can be compared for repeatability at the end. The run between them starts from a
    // memo that already holds an outcome.
    for (bool with_memo : {false, true, false}) {
        SCOPED_TRACE(with_memo ? "shared memo" : "own memo");
        RecordingMorpher morpher(ExpandedOrEndless);
        TrialMemo memo;
        if (with_memo) {
            // The memo knows the tangent's argument improves.
            SymScalar tangent(new TanRValue(cancelling(d)));
            // Walks tan((d+1)^2 - d^2 - 2d) alone, where the allowance suffices and the argument
            // becomes 1. The main walk meets the same argument only after c + d has spent its
            // allowance, and must then leave it long even though the memo knows better.
            RecordingMorpher(ExpandedOrEndless).TrySimplificationRecursive(tangent, &memo);
            ASSERT_TRUE(Same(tangent->First(), Int(1))) << Shape(tangent);
        }
        SymScalar e = input();
        SymScalar const before = e;
        uint64_t const start = AlgebraWorkDone();
        morpher.TrySimplificationRecursive(e, with_memo ? &memo : nullptr);
        EXPECT_TRUE(Same(e, improved)) << Shape(e);
        // The extra 10000 leaves room for work counted before the stop is noticed, since Endless
        // adds 1000 at a time and then checks. A walk that gave each later trial a new allowance
        // would exceed this bound by far.
        EXPECT_LT(AlgebraWorkDone() - start, kTrialWorkAllowance + 10000);
        // Nothing is tried after the allowance runs out: not the tangent's
        // argument, not the whole.
        for (std::string const& seen : morpher.m_seen) {
            EXPECT_NE(seen, Shape(cancelling(d)));
            EXPECT_NE(seen, Shape(before));
        }
        for (int point = 0; point < 5; ++point) {
            SCReal values[] = {SCReal(coordinate(random)), SCReal(coordinate(random)), SCReal(coordinate(random))};
            // The coordinates are drawn anew, so the comparison does not rest on the values the
            // variables were created with. Those are the ones a trial could have matched by
            // chance.
            EXPECT_NEAR(value_at(e, values), value_at(before, values), 1e-9);
        }
        results.push_back(e);
    }
    EXPECT_TRUE(Same(results[0], results[2]));
}

TEST(SimplifyTrial, RecursiveTrialSkipsInapplicableExpressions) {
    // Applicable to anything but a sum: the sine's argument would qualify.
    class NotSums : public RecordingMorpher {
    public:
        NotSums() : RecordingMorpher(ToOne) {}
        bool IsApplicable(SymScalar const& x) override { return x.type() != rv_sum; }
    } morpher;
    SymScalar x = Var("x", 1);
    SymScalar e = Sum({SymScalar(new SinRValue(Prod({x, Int(2)}))), x});
    SymScalar before = e;
    morpher.TrySimplificationRecursive(e);
    // The argument 2x is a product and would pass IsApplicable, yet it is not tried. The question
    // is put to the whole expression, which is a sum, and a no there ends the walk before it
    // descends.
    EXPECT_TRUE(morpher.m_seen.empty());
    EXPECT_EQ(e.GetRValue(), before.GetRValue());
}

TEST(SimplifyTrial, TrigMorphersNeedASineOrCosine) {
    SymScalar x = Var("x", 0.3);
    struct Case {
        char const* name;
        SymScalar expression;
        bool trig;
    } cases[] = {
        {"polynomial", Sum({x, Int(1)}), false},
        {"tangent alone", SymScalar(new TanRValue(x)), false},
        {"cosine deep inside", Sum({Pow(SymScalar(new CosRValue(x)), Int(2)), x}), true},
    };
    // A tangent alone does not count as trigonometric here, while a cosine is found below a power
    // inside a sum. The answer comes from a search through the whole tree, not from the type of
    // its top node.
    for (Case const& c : cases) {
        EXPECT_EQ(TrigSimplifyMorpher().IsApplicable(c.expression), c.trig) << c.name;
        EXPECT_EQ(TrigCombineMorpher().IsApplicable(c.expression), c.trig) << c.name;
    }
    // The constructor argument names the function whose squares are to go. cos(x)^2 + x has no
    // sine, so the sine version has nothing to do there, while the cosine version applies.
    EXPECT_FALSE(SinSquaredRemovalMorpher(rv_sin).IsApplicable(cases[2].expression));
    EXPECT_TRUE(SinSquaredRemovalMorpher(rv_cos).IsApplicable(cases[2].expression));
}

TEST(SimplifyTrial, AreSameComparesNumbersAndSimplifiedDifferences) {
    SymScalar x = Var("x", 0.7), y = Var("y", 1.1);
    SimplifyExpressionComparison same;
    // Plain numbers are compared with a tolerance: 1e-7 apart at 2 is the same, 1e-3 apart is not.
    // Symbolic expressions are the same when their difference simplifies to zero. In the last case
    // 2xy = 2 * 0.7 * 1.1 = 1.54 is left over.
    EXPECT_TRUE(same.AreSame(Real(2.0), Real(2.0 + 1e-7)));
    EXPECT_FALSE(same.AreSame(Real(2.0), Real(2.001)));
    // (x + y)^2 and x^2 + 2xy + y^2 differ by something that expands to 0.
    EXPECT_TRUE(same.AreSame(Pow(Sum({x, y}), Int(2)), Sum({Pow(x, Int(2)), Prod({x, y, Int(2)}), Pow(y, Int(2))})));
    EXPECT_FALSE(same.AreSame(Pow(Sum({x, y}), Int(2)), Sum({Pow(x, Int(2)), Pow(y, Int(2))})));
}

// ==== rewriting passes ====

TEST(SimplifyPasses, FullPassFindsSimplerForms) {
    SymScalar x = Var("x", 0.4), y = Var("y", -1.3);
    struct Case {
        char const* name;
        SymScalar input;
        SymScalar expected;
    } cases[] = {
        {"expansion cancels", Sum({Pow(Sum({x, Int(1)}), Int(2)), Prod({Pow(x, Int(2)), Int(-1)}), Prod({x, Int(-2)})}),
         Int(1)},
        {"sine squared plus cosine squared",
         Sum({Pow(SymScalar(new SinRValue(x)), Int(2)), Pow(SymScalar(new CosRValue(x)), Int(2))}), Int(1)},
        {"already simple", Sum({x, y}), Sum({x, y})},
    };
    for (Case const& c : cases) {
        // Input and expectation are both evaluated first, so that what is compared is the work of
        // the pass and not the way the tree was typed in. With x = 0.4 the first row is 1.96 -
        // 0.16 - 0.8 = 1.
        SymScalar got = FullSimplifyMorpher().Apply(Eval(c.input));
        EXPECT_TRUE(Same(got, Eval(c.expected))) << c.name << ": " << Shape(got);
    }
}

TEST(SimplifyPasses, TrigSimplifyExpandsThenCombines) {
    SymScalar x = Var("x", 0.4), y = Var("y", 1.1);
    // sin(x + y) - sin(x) cos(y) - cos(x) sin(y) vanishes once expanded.
    SymScalar e = Sum({SymScalar(new SinRValue(Sum({x, y}))),
                       Prod({SymScalar(new SinRValue(x)), SymScalar(new CosRValue(y)), Int(-1)}),
                       Prod({SymScalar(new CosRValue(x)), SymScalar(new SinRValue(y)), Int(-1)})});
    // Apply hands back the rewritten form whatever its length, while TrySimplification below keeps
    // it only if it is simpler. Hence the same morpher has to leave cos(2x) alone when it is
    // tried, down to the identical node.
    EXPECT_TRUE(TrigSimplifyMorpher().Apply(Eval(e)).IsZero());
    // A trial keeps cos(2x) rather than its longer expansion.
    SymScalar c = Eval(SymScalar(new CosRValue(Prod({x, Int(2)}))));
    SymScalar kept = c;
    EXPECT_FALSE(TrigSimplifyMorpher().TrySimplification(kept));
    EXPECT_EQ(kept.GetRValue(), c.GetRValue());
}

// Points placed by distance and direction give differences of products of
// sines and cosines. The trigonometric trial folds them where it is tried;
// the expand-and-remove trial only removes squares of sines, so cross terms
// stay products and the radicand of a distance is kept as it is; and a fold
// tried with a whole whose expansion grows more than the fold saves is lost
// with it.
TEST(SimplifyPasses, PolarDifferencesFoldOnlyWhereTheTrialIsSimpler) {
    SymScalar d = Var("d", 1.3), e = Var("e", 0.8), t = Var("t", 0.4), s = Var("s", 2.1);
    SymScalar x = Var("x", 0.3), y = Var("y", 1.7), z = Var("z", -0.6), w = Var("w", 2.4);
    SymScalar ct = cos(t), st = sin(t), cs = cos(s), ss = sin(s);
    SymScalar minus_one = Int(-1);
    SymScalar t_minus_s = Sum({t, Prod({s, minus_one})});
    // The squared distance between the points at distance d in direction t and distance e in
    // direction s. Multiplied out, the squares of sine and cosine add up to 1 and the cross terms
    // fold: d^2 + e^2 - 2 d e cos(t - s). With the values above both forms give about 2.598.
    SymScalar radicand = Sum({Pow(Sum({Prod({d, ct}), Prod({e, cs, minus_one})}), Int(2)),
                              Pow(Sum({Prod({d, st}), Prod({e, ss, minus_one})}), Int(2))});
    SymScalar law_of_cosines = Sum({Pow(d, Int(2)), Pow(e, Int(2)), Prod({d, e, cos(t_minus_s), Int(-2)})});
    // Four factors of two terms each multiply out to 2^4 = 16 terms. That is more than folding the
    // radicand beside it saves, and the trial judges the sum as a whole, so neither part is
    // changed.
    SymScalar grows = Prod({Sum({x, Int(1)}), Sum({y, Int(1)}), Sum({z, Int(1)}), Sum({w, Int(1)})});
    SymScalar root_beside = Sum({Pow(radicand, Frac(1, 2)), grows});
    enum Trial { trig_simplify, expand_and_remove };
    struct Row {
        char const* name;
        Trial trial;
        SymScalar input;
        SymScalar expected; // the input itself where the trial keeps it
    } const rows[] = {
        {"sine of a difference", trig_simplify, Sum({Prod({d, ct, ss}), Prod({d, cs, st, minus_one})}),
         Prod({d, sin(Sum({s, Prod({t, minus_one})}))})},
        {"cosine of a difference", trig_simplify, Sum({Prod({ct, cs}), Prod({st, ss})}), cos(t_minus_s)},
        {"squared distance of two polar points", trig_simplify, radicand, law_of_cosines},
        {"the same under a root", trig_simplify, Pow(radicand, Frac(1, 2)), Pow(law_of_cosines, Frac(1, 2))},
        {"root beside a product that expands", trig_simplify, root_beside, root_beside},
        {"squares on a common factor", expand_and_remove,
         Sum({Prod({Pow(d, Int(2)), Pow(st, Int(2))}), Prod({Pow(d, Int(2)), Pow(ct, Int(2))}), e}),
         Sum({Pow(d, Int(2)), e})},
        {"squared distance keeps its cross terms", expand_and_remove, radicand, radicand},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        SymScalar input = Eval(row.input);
        SymScalar got = input;
        // The removal row runs d^2 sin(t)^2 + d^2 cos(t)^2 + e through sin^2 = 1 - cos^2. This
        // gives d^2 - d^2 cos(t)^2 + d^2 cos(t)^2 + e, where the cosine terms cancel and d^2 + e
        // is left.
        bool changed = row.trial == trig_simplify
                           ? TrigSimplifyMorpher().TrySimplification(got)
                           : ExpandAndSinSquaredRemovalMorpher(rv_sin, rv_cosh).TrySimplification(got);
        SymScalar expected = Eval(row.expected);
        // A row whose trial must fail names the same variable as input and as expectation, so both
        // handles hold one node. The flag wanted from the trial follows from that identity; a kept
        // row written out a second time would wrongly ask for a change.
        EXPECT_EQ(changed, row.expected.GetRValue() != row.input.GetRValue());
        EXPECT_TRUE(Same(got, expected)) << Shape(got);
        EXPECT_NEAR(got.RealValue().AsDouble(), input.RealValue().AsDouble(), 1e-12);
    }
}

TEST(SimplifyPasses, SquareRemovalRewritesEvenPowersReachedThroughPolynomialOperators) {
    SymScalar x = Var("x", 0.4);
    SymScalar s = SymScalar(new SinRValue(x));
    SymScalar c = SymScalar(new CosRValue(x));
    // Replaces sin(x)^2 in the expectations. An even power 2k becomes the k-th power of this sum,
    // with k = -1 for the reciprocal square. An odd power leaves one sine over, as in sin^3 = (1 -
    // cos^2) sin.
    SymScalar one_minus_cos2 = Sum({Int(1), Prod({Pow(c, Int(2)), Int(-1)})});
    struct Case {
        char const* name;
        SymScalar input;
        SymScalar expected;
    } cases[] = {
        {"square", Pow(s, Int(2)), one_minus_cos2},
        {"cube", Pow(s, Int(3)), Prod({one_minus_cos2, s})},
        {"fourth", Pow(s, Int(4)), Pow(one_minus_cos2, Int(2))},
        {"reciprocal square", Pow(s, Int(-2)), Pow(one_minus_cos2, Int(-1))},
        {"first power", s, s},
        {"cosine squared", Pow(c, Int(2)), Pow(c, Int(2))},
        {"inside a function", SymScalar(new ExpRValue(Pow(s, Int(2)))), SymScalar(new ExpRValue(Pow(s, Int(2))))},
    };
    for (Case const& k : cases) {
        // The input is passed unevaluated and only the expectation is evaluated. The exponential
        // row stays as it is, because the descent goes through sums, products and powers but not
        // into the argument of a function.
        SymScalar got = SinSquaredRemovalMorpher(rv_sin).Apply(k.input);
        EXPECT_TRUE(Same(got, Eval(k.expected))) << k.name << ": " << Shape(got);
    }
}

TEST(SimplifyPasses, RadicalAndAbsoluteValueRewriters) {
    SymScalar x = Var("x", 0.4), y = Var("y", 2.0), z = Var("z", 3.0);
    // Both are negative, so their square roots are imaginary. The product of sqrt(-2) and sqrt(-3)
    // is i * i * sqrt(2) * sqrt(3) = -sqrt(6), which is where the factor -1 in the paired row
    // comes from. In a quotient the two i cancel, so that row has none.
    SymScalar n = Var("n", -2.0), m = Var("m", -3.0);
    SymScalar half = Frac(1, 2), minus_half = Frac(-1, 2);
    SymScalar x_plus_1 = Sum({x, Int(1)});
    struct Case {
        char const* name;
        ExpressionMorpher* morpher;
        SymScalar input;
        SymScalar expected;
    };
    // The table below holds bare pointers to these five morphers, so they have to be declared
    // before it and outlive the loop that uses it.
    CombineSqrtMorpher combine_sqrt;
    CombineAbsoluteValuesMorpher combine_abs;
    CombineNegativeRootsMorpher combine_negative;
    ExpandFractionalPowersMorpher fractional;
    SqrtExpandMorpher denest;
    // Merging roots doubles each exponent and puts 1/2 outside: 3/2 becomes 3 and -1/2 becomes -1
    // under the common root. A power of 5/2 splits into 1/2 and a whole 2, whose square is
    // multiplied out. The denesting row holds because (1 + sqrt(2))^2 = 3 + 2 sqrt(2).
    Case cases[] = {
        {"roots merge", &combine_sqrt, Prod({Pow(x, half), Pow(y, half), Pow(z, minus_half)}),
         Pow(Prod({x, y, Pow(z, Int(-1))}), half)},
        {"higher root power merges", &combine_sqrt, Prod({Pow(x, Frac(3, 2)), Pow(y, half)}),
         Pow(Prod({Pow(x, Int(3)), y}), half)},
        {"single root stays", &combine_sqrt, Prod({Pow(x, half), y}), Prod({Pow(x, half), y})},
        {"absolute values merge", &combine_abs, Prod({Abs(x), Abs(y), Pow(Abs(z), Int(-1)), x}),
         Prod({Abs(Prod({x, y, Pow(z, Int(-1))})), x})},
        {"negative roots pair", &combine_negative, Prod({Pow(n, half), Pow(m, half)}),
         Prod({Pow(Prod({n, Int(-1)}), half), Pow(Prod({m, Int(-1)}), half), Int(-1)})},
        {"negative roots over each other", &combine_negative, Prod({Pow(n, half), Pow(m, minus_half)}),
         Prod({Pow(Prod({n, Int(-1)}), half), Pow(Prod({m, Int(-1)}), minus_half)})},
        {"three negative roots stay", &combine_negative, Prod({Pow(n, half), Pow(m, half), Pow(Sum({n, m}), half)}),
         Prod({Pow(n, half), Pow(m, half), Pow(Sum({n, m}), half)})},
        {"fractional power splits", &fractional, Pow(x_plus_1, Frac(5, 2)),
         Sum({Prod({Pow(x_plus_1, half), Pow(x, Int(2))}), Prod({Pow(x_plus_1, half), x, Int(2)}),
              Pow(x_plus_1, half)})},
        {"power below one stays", &fractional, Pow(x_plus_1, half), Pow(x_plus_1, half)},
        {"negative power stays", &fractional, Pow(x_plus_1, Frac(-3, 2)), Pow(x_plus_1, Frac(-3, 2))},
        {"base not a sum stays", &fractional, Pow(x, Frac(5, 2)), Pow(x, Frac(5, 2))},
        {"nested root denests", &denest, Pow(Sum({Int(3), Prod({Pow(Int(2), half), Int(2)})}), half),
         Sum({Pow(Int(2), half), Int(1)})},
        {"root of a plain sum stays", &denest, Pow(Sum({x, y}), half), Pow(Sum({x, y}), half)},
    };
    for (Case const& c : cases) {
        SymScalar got = c.morpher->Apply(c.input);
        EXPECT_TRUE(Same(got, Eval(c.expected)))
            << c.name << ": " << Shape(got) << " instead of " << Shape(Eval(c.expected));
        // Compared with the value of the expectation and not with that of the input, so this adds
        // a numeric check to the structural one for the rows as they should come out.
        EXPECT_NEAR(got->AsSCReal().AsDouble(), Eval(c.expected)->AsSCReal().AsDouble(), 1e-12) << c.name;
    }
}

TEST(SimplifyPasses, HalfAngleSubstitutionLeavesOnlyTangents) {
    SymScalar x = Var("x", 0.4), y = Var("y", 0.9);
    // Each function is rewritten by the tangent of half its own argument, or by the hyperbolic
    // tangent for cosh. For sin(2x) half the argument is x, so tan(x) itself has to appear:
    // sin(2x) = 2 tan(x) / (1 + tan(x)^2), about 0.717 for x = 0.4 on both sides.
    SymScalar e = Sum({SymScalar(new SinRValue(Prod({x, Int(2)}))), SymScalar(new CosRValue(y)),
                       SymScalar(new CoshRValue(x)), SymScalar(new TanRValue(y))});
    SymScalar got = TanHalfAngleMorpher().Apply(Eval(e));
    for (rv_type gone : {rv_sin, rv_cos, rv_cosh}) EXPECT_FALSE(got.Contains(gone)) << gone;
    EXPECT_TRUE(got.Contains(rv_tan));
    EXPECT_TRUE(got.Contains(rv_tanh));
    EXPECT_TRUE(got.Contains(SymScalar(new TanRValue(x))));
    EXPECT_NEAR(got->AsSCReal().AsDouble(), e->AsSCReal().AsDouble(), 1e-12);
}

TEST(SimplifyPasses, ExpansionPassWithoutItsFunctionsOnlyExpands) {
    SymScalar x = Var("x", 0.4), y = Var("y", 2.0);
    SymScalar e = Prod({Sum({x, y}), Sum({x, Int(1)}), SymScalar(new ExpRValue(Pow(Sum({x, y}), Int(2))))});
    SymScalar got = ExpandAndSinSquaredRemovalMorpher(rv_sin, rv_cosh).Apply(e);
    // With neither a sine nor a hyperbolic cosine in the input, both removal steps find nothing.
    // The result then has to equal that of the plain expansion: (x + y)(x + 1) is multiplied out
    // and the exponential goes along as a factor.
    EXPECT_TRUE(Same(got, ExpandMorpher().Apply(Eval(e)))) << Shape(got);
    // The argument of the exponential is not expanded.
    EXPECT_TRUE(got.Contains(Eval(Pow(Sum({x, y}), Int(2)))));
}

TEST(SimplifyPasses, SimplifyNodeEvaluatesToItsSimplifiedArgument) {
    SymScalar x = Var("x", 0.4);
    SymScalar argument = Sum({Pow(Sum({x, Int(1)}), Int(2)), Prod({Pow(x, Int(2)), Int(-1)}), Prod({x, Int(-2)})});
    SymScalar node(new SimplifyRValue(argument));
    // The node is only a request; evaluating it runs the simplifier on its argument. The result
    // has to be the bare 1, with no simplify node left around it.
    EXPECT_TRUE(Eval(node).IsOne()) << Shape(Eval(node));
}

TEST(SimplifyPasses, PhaseThreeRemovesEitherOrAndIfZeroNodes) {
    SymScalar x = Var("x", 0.4), y = Var("y", 2.0);
    // Of these alternatives the product x y is the shorter one, so it is what phase three has to
    // leave. The other node tests x, which is 0.4 and not zero, so its third argument x + 5 is
    // taken. Together that makes x y + x + 5.
    SymScalar either(new EitherOrRValue(Sum({x, y, Int(3)}), Prod({x, y})));
    SymScalar if_zero(new IfZeroRValue(x, y, Sum({x, Int(5)}), true));
    SymScalar got = FullSimplifyMorpher().ApplyPhase3(Sum({either, if_zero}));
    EXPECT_FALSE(got.Contains(rv_either_or));
    EXPECT_FALSE(got.Contains(rv_if_zero));
    EXPECT_TRUE(Same(got, Eval(Sum({Prod({x, y}), x, Int(5)})))) << Shape(got);
}

TEST(SimplifyPasses, BivariateStepCollectsOnlyEquationsInXAndY) {
    SymScalar X = Var("X", 0.5), Y = Var("Y", 0.25), u = Var("u", 1), v = Var("v", 2);
    // (X + Y)^2 - 1 = 0 collected by powers of X and Y; the same in u, v untouched.
    SymScalar in_xy(new EqualRValue(Sum({Pow(Sum({X, Y}), Int(2)), Int(-1)}), Int(0), false, false));
    SymScalar got = BivariatePolynomialMorpher(X, Y).Apply(in_xy);
    ASSERT_EQ(got.type(), rv_equal);
    EXPECT_TRUE(As<EqualRValue>(got.GetRValue())->WholeEquation());
    EXPECT_TRUE(got->Second().IsZero());
    EXPECT_FALSE(got->First().Contains(Sum({X, Y})));
    SymScalar in_uv(new EqualRValue(Sum({Pow(Sum({u, v}), Int(2)), Int(-1)}), Int(0), false, false));
    EXPECT_EQ(BivariatePolynomialMorpher(X, Y).Apply(in_uv).GetRValue(), in_uv.GetRValue());
    // The right side is 1 and not 0. The step does not move it over to the left but hands the
    // equation back as the same node, just as it does for one in other variables.
    SymScalar nonzero_right(new EqualRValue(Pow(Sum({X, Y}), Int(2)), Int(1)));
    EXPECT_EQ(BivariatePolynomialMorpher(X, Y).Apply(nonzero_right).GetRValue(), nonzero_right.GetRValue());
}

TEST(SimplifyPasses, AssumptionsChooseBranchesByCurrentValues) {
    SymScalar u = Var("u", -2.0), w = Var("w", 3.0);
    // One morpher serves all the calls below, so the flag is seen to belong to the latest Apply:
    // it is set by the first two and has to be clear again after the third.
    SimplifyWithAssumptionsMorpher morpher;
    SymScalar got = morpher.Apply(Abs(u));
    EXPECT_TRUE(morpher.AttachedAssumptions());
    ASSERT_EQ(got.type(), rv_expression_with_assumptions);
    // With u = -2 the absolute value is -u. That holds only while u stays negative, so the result
    // comes wrapped together with exactly one assumption.
    EXPECT_TRUE(Same(got->First(), Eval(-u)));
    auto* wrapped = As<RVExpressionWithAssumptions>(got.GetRValue());
    ASSERT_EQ(wrapped->Assumptions().Count(), 1);
    SymScalar assumption = wrapped->Assumptions().Element(0);
    ASSERT_EQ(assumption.type(), rv_assumption);
    EXPECT_EQ(As<RVAssumption>(assumption.GetRValue())->Code(), 1);

    // sign(w - 1) with w = 3: 1, assuming w - 1 > 0.
    got = morpher.Apply(Prod({SymScalar(new SignumRValue(Eval(Sum({w, Int(-1)})))), w}));
    EXPECT_TRUE(morpher.AttachedAssumptions());
    EXPECT_TRUE(Same(got->First(), w));

    // Nothing to decide, or only numbers to decide on: no wrapper, flag clear.
    got = morpher.Apply(Sum({u, w}));
    EXPECT_FALSE(morpher.AttachedAssumptions());
    EXPECT_EQ(got.type(), rv_sum);
    // The sign of -3 needs no assumption, as a number cannot change later. The absolute value may
    // be resolved here, but the result must not be wrapped.
    got = morpher.Apply(Sum({SymScalar(new FabsRValue(Int(-3))), u}));
    EXPECT_FALSE(morpher.AttachedAssumptions());
    EXPECT_NE(got.type(), rv_expression_with_assumptions);
}

TEST(SimplifyPasses, ArctangentsOfTangentsFollowTheQuadrantOfTheAngle) {
    struct Case {
        double u;
        int shift; // multiples of pi added to u; 9 when the node stays
        int assumptions;
    } cases[] = {{2.0, -1, 2}, {5.0, 9, 0}, {-2.0, 1, 2}, {1.0, 0, 2}};
    // The arctangent yields an angle between -pi/2 and pi/2, so u is brought there by multiples of
    // pi: 2 - pi = -1.14 has shift -1, and -2 + pi = 1.14 has shift 1. For 5 it would take 5 - 2
    // pi = -1.28, two steps away, and there the node is expected to stay.
    for (Case const& c : cases) {
        SymScalar u = Var("u", c.u);
        SymScalar tangent = SymScalar(new TanRValue(u));
        // The quotient sin(u) / cos(u) has to be recognised as a tangent too, so each angle is
        // tested in both spellings with the same expectation.
        for (SymScalar argument :
             {tangent, Prod({SymScalar(new SinRValue(u)), Pow(SymScalar(new CosRValue(u)), Int(-1))})}) {
            SymScalar input(new ATanRValue(argument));
            SimplifyWithAssumptionsMorpher morpher;
            SymScalar got = morpher.Apply(input);
            EXPECT_EQ(morpher.AttachedAssumptions(), c.assumptions > 0) << c.u;
            SymScalar bare = got.type() == rv_expression_with_assumptions ? got->First() : got;
            if (c.shift == 9) {
                EXPECT_EQ(bare.type(), rv_atan) << c.u;
                continue;
            }
            EXPECT_TRUE(Same(bare, Eval(Sum({u, Prod({SymPi(), Int(c.shift)})})))) << c.u << ": " << Shape(bare);
            ASSERT_EQ(got.type(), rv_expression_with_assumptions) << c.u;
            EXPECT_EQ(As<RVExpressionWithAssumptions>(got.GetRValue())->Assumptions().Count(), c.assumptions);
        }
    }
}

TEST(SimplifyOperations, IntegrandsHaveTheirExponentialsCombined) {
    SymScalar x = Var("x", 0.5);
    // exp(x) exp(x^2) = exp(x + x^2) has no antiderivative here: the
    // integral stays, over the combined integrand.
    SymScalar square = Pow(x, Int(2));
    SymScalar integrand = Prod({SymScalar(new ExpRValue(x)), SymScalar(new ExpRValue(square))});
    SymScalar integral(new IntegralRValue(integrand, x, Int(0), Int(1)));
    // Failing to integrate does not undo the preparation: the result is still an integral over x,
    // but its integrand is now the single exponential.
    SymScalar got = DoIntegralMorpher().Apply(integral);
    ASSERT_EQ(got.type(), rv_integral);
    EXPECT_TRUE(Same(got->First(), Eval(SymScalar(new ExpRValue(Sum({x, square})))))) << Shape(got->First());
    EXPECT_TRUE(Same(got->Second(), x));
}

// ==== phases and profiles ====

namespace {

// v (stickiness 0, three-node definition a + b) and k (stickiness 100,
// single-node definition 5): phase 0 writes out k only, phase 1 v only.
struct PhaseFixture {
    SymScalar a = Var("a", 1.5);
    SymScalar b = Var("b", 2.5);
    SymScalar v = IV("v", Eval(Sum({a, b})), 0);
    SymScalar k = IV("k", Int(5), 100);
    SymScalar expression = Prod({v, k});

    bool Holds(SymScalar const& x, SymScalar const& iv) { return SymScalar(x).Contains(iv); }
};

} // namespace

TEST(SimplifyPhases, AllPhasesRunOneToFourButNotZero) {
    for (int phase : {-1, 0, 1}) {
        // A new fixture is built for each phase because some passes change the nodes of
        // intermediate variables in place, as the consolidation and gradual substitution tests
        // below show. A shared one could carry the effect of one phase into the next.
        PhaseFixture f;
        SymScalar got =
            FullSubstituteAndSimplifyMorpher().ApplyPhased(f.expression, false, static_cast<SimplifyPhase>(phase));
        // Exactly one of the two variables survives in each round. After phase 0 k is gone and v
        // is left; after phase 1, and also after -1, it is the other way round. If -1 ran phase 0
        // too, k would be missing there.
        bool simple_written_out = phase == 0;
        EXPECT_EQ(f.Holds(got, f.k), !simple_written_out) << "phase " << phase;
        EXPECT_EQ(f.Holds(got, f.v), simple_written_out) << "phase " << phase;
    }
}

// The sine of a sum of eight terms with products of sines and cosines: its
// trigonometric expansion and recombination once took minutes. The angle is
// left whole now; every profile must still give an expression of the same
// value.
TEST(SimplifyPhases, SineOfALongTrigonometricSumKeepsItsValue) {
    SymScalar y = Var("y", 0.7), z = Var("z", -0.4);
    SymScalar s = sin(y) * cos(y);
    SymScalar q = pow(y, Int(2)) + Frac(3, 5) * y;
    SymScalar angle = (s + z) * (s - y) + pow(q, Int(2)) - q * (y + z) * (y - Frac(1, 3));
    SymScalar expanded_angle = Eval(angle);
    expanded_angle.ExpandTop();
    // Guards the premise of the test: if the expansion of the angle ever became shorter than eight
    // terms, the simplifications below would no longer meet the long sum they are meant for.
    ASSERT_GE(expanded_angle->Length(), 8);
    SymScalar trig_expanded = Eval(sin(expanded_angle));
    trig_expanded = trig_expanded.TrigExpandTop();
    // Without the bound the simplifications below run for minutes.
    ASSERT_TRUE(SameTree(trig_expanded, Eval(sin(expanded_angle)))) << Text(trig_expanded);

    std::vector<SymScalar> variables = {y, z};
    auto value_at = [&](SymScalar e, double yv, double zv) {
        SCReal values[] = {SCReal(yv), SCReal(zv)};
        return e.EvaluateAtReals(variables.data(), values, 2).AsDouble();
    };
    struct Row {
        char const* name;
        SymScalar expression;
        MathSimplifyProfile profile;
    } const rows[] = {
        {"expanded angle, default unsubstitute", Eval(sin(expanded_angle)), DEFAULT_UNSUBSTITUTE_MATH_PROFILE},
        {"expanded angle, default substitute", Eval(sin(expanded_angle)), DEFAULT_SUBSTITUTE_MATH_PROFILE},
        {"factored angle, default unsubstitute", Eval(sin(angle)), DEFAULT_UNSUBSTITUTE_MATH_PROFILE},
        {"cosine, default unsubstitute", Eval(cos(expanded_angle)), DEFAULT_UNSUBSTITUTE_MATH_PROFILE},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        SymScalar got = Simplified(row.expression, row.profile, simplify_all_phases);
        // The first point repeats the values the variables were created with. The other two differ
        // from them, so a rewrite that is right only at the current values is noticed as well.
        for (auto [yv, zv] : {std::pair{0.7, -0.4}, {1.3, 0.9}, {-0.6, 2.2}}) {
            double expected = value_at(row.expression, yv, zv);
            EXPECT_NEAR(value_at(got, yv, zv), expected, 1e-9) << Text(got);
        }
    }
}

TEST(SimplifyPhases, PhasesAPipelineLacksLeaveTheExpressionUnchanged) {
    PhaseFixture f;
    // A Taylor profile does its work in phase 1 alone. Asked for phase 3, or even for all phases,
    // it returns the input untouched, so a caller has to name phase 1 to get the linear form.
    MathSimplifyProfile taylor = DEFAULT_SUBSTITUTE_MATH_PROFILE;
    taylor.taylorApproximation = true;
    struct Case {
        char const* name;
        MathSimplifyProfile profile;
        int phase;
    } cases[] = {
        {"full, phase 2", DEFAULT_SUBSTITUTE_MATH_PROFILE, 2},
        {"full, phase 5", DEFAULT_SUBSTITUTE_MATH_PROFILE, 5},
        {"partial, phase 0", DEFAULT_UNSUBSTITUTE_MATH_PROFILE, 0},
        {"partial, phase 2", DEFAULT_UNSUBSTITUTE_MATH_PROFILE, 2},
        {"partial, phase 4", DEFAULT_UNSUBSTITUTE_MATH_PROFILE, 4},
        {"partial, phase 5", DEFAULT_UNSUBSTITUTE_MATH_PROFILE, 5},
        {"taylor, phase 3", taylor, 3},
        {"taylor, all phases", taylor, -1},
    };
    for (Case const& c : cases) {
        SymScalar got = Simplified(f.expression, c.profile, c.phase);
        // The same node has to come back, which is more than an equal expression: a phase the
        // pipeline does not have must not even rebuild the tree.
        EXPECT_EQ(got.GetRValue(), f.expression.GetRValue()) << c.name;
    }
}

TEST(SimplifyPhases, TaylorProfileLinearisesInPhaseOne) {
    SymScalar x = Var("x", 3.0), y = Var("y", 0.5);
    MathSimplifyProfile taylor = DEFAULT_SUBSTITUTE_MATH_PROFILE;
    taylor.taylorApproximation = true;
    SymScalar e = Prod({Pow(x, Int(2)), SymScalar(new SinRValue(y))});
    SymScalar got = Simplified(e, taylor, 1);
    EXPECT_TRUE(got.IsLinear(x)) << Text(got);
    EXPECT_TRUE(got.IsLinear(y)) << Text(got);
    // The linear form agrees with x^2 sin(y) at the point it was developed around, the current
    // values x = 3 and y = 0.5, where both are 9 sin(0.5). Elsewhere they differ, so no other
    // points are compared here.
    EXPECT_NEAR(got->AsSCReal().AsDouble(), e->AsSCReal().AsDouble(), 1e-12);
}

TEST(SimplifyPhases, PartialProfilesSubstituteByTheirLimits) {
    // A definition a*b + c used three times: smaller than 30 nodes for the
    // default profile; the minimal one (2, 2) keeps it (uses x size >= 2).
    for (bool minimal : {true, false}) {
        SymScalar a = Var("a", 1.5), b = Var("b", 2.5), c = Var("c", -0.5);
        SymScalar v = IV("v", Sum({Prod({a, b}), c}), 0);
        int size = NodeCountOf(As<RVIntermediateVariable>(v.GetRValue())->Definition());
        // Keeps the test meaningful: the definition has to lie between the size limits of the two
        // profiles, 2 and 30. If the node count left that range, both would treat the variable
        // alike.
        ASSERT_TRUE(size >= 2 && size < 30) << size;
        SymScalar e = Sum({v, SymScalar(new SinRValue(v)), Pow(v, Int(3))});
        MathSimplifyProfile profile = minimal ? MINIMAL_UNSUBSTITUTE_MATH_PROFILE : DEFAULT_UNSUBSTITUTE_MATH_PROFILE;
        PartialSubstituteAndSimplifyMorpher partial(profile.substituteSizeLimit, profile.substituteCostLimit, false);
        QuickSimplifyMorpher quick;
        SymScalar got = partial.SubstituteIVs(e, &quick);
        EXPECT_EQ(HasIV(got), minimal) << (minimal ? "minimal" : "default");
        EXPECT_NEAR(got->AsSCReal().AsDouble(), e->AsSCReal().AsDouble(), 1e-12);
    }
    // Without intermediate variables nothing changes.
    SymScalar plain = Sum({Var("x", 1), Int(2)});
    QuickSimplifyMorpher quick;
    // The pointer comparison shows that the pass returns at once and that the quick simplifier is
    // not let loose on an expression without intermediate variables.
    EXPECT_EQ(PartialSubstituteAndSimplifyMorpher(30, 250, false).SubstituteIVs(plain, &quick).GetRValue(),
              plain.GetRValue());
}

TEST(SimplifyPhases, AssumptionLoopEndsWhenAbsoluteValuesCannotBeRemoved) {
    // |x| under an integral stays; the loop must still end, and |y| outside goes.
    SymScalar x = Var("x", 0.5), y = Var("y", -1.5);
    SymScalar integral(new IntegralRValue(Abs(x), x, Int(0), Int(1)));
    // The loop cannot simply wait until no absolute value is left, because the one under the
    // integral never goes. It has to stop when a round achieves nothing more, and still deliver
    // what it did for y, which is negative and so has |y| = -y.
    SymScalar got = FullSubstituteAndSimplifyMorpher().ApplyPhase4(Sum({integral, Abs(y)}), true);
    ASSERT_EQ(got.type(), rv_expression_with_assumptions);
    SymScalar inner = got->First();
    EXPECT_TRUE(inner.Contains(rv_integral));
    EXPECT_TRUE(inner.Contains(Abs(x)));
    EXPECT_FALSE(inner.Contains(Abs(y)));
}

// ==== intermediate-variable morphers ====

TEST(SimplifyIVs, SimpleVariablesAreWrittenOut) {
    SymScalar a = Var("a", 1), b = Var("b", 2);
    SymScalar number = IV("n", Int(5));
    SymScalar alias = IV("m", a);
    SymScalar sum = IV("s", Sum({a, b}));
    // What counts is the definition and not the stickiness, which is 0 for all three: a number or
    // a lone variable is written out, a sum is kept. So n * m * s * m becomes 5 a^2 s.
    SymScalar got = SubstituteSimpleIVMorpher().Apply(Prod({number, alias, sum, alias}));
    EXPECT_FALSE(got.Contains(number));
    EXPECT_FALSE(got.Contains(alias));
    EXPECT_TRUE(got.Contains(sum));
    EXPECT_TRUE(Same(got, Eval(Prod({Int(5), Pow(a, Int(2)), sum}))));
}

TEST(SimplifyIVs, StickinessDecidesWhatSimplifyAndSubstituteWritesOut) {
    SymScalar a = Var("a", 1), b = Var("b", 2);
    // The two variables sit on either side of the limit: 99 is written out, 100 is kept. The kept
    // one occurs only inside the definition of the other, so it comes to light when that is
    // written out and has to survive there.
    SymScalar kept = IV("k", Sum({a, b}), 100);
    SymScalar written = IV("w", Prod({kept, Int(3)}), 99);
    SymScalar e = Sum({written, SymScalar(new SinRValue(written)), Pow(written, Int(2))});
    SymScalar got = SimplifyAndSubstituteMorpher().Apply(e);
    EXPECT_FALSE(got.Contains(written));
    EXPECT_TRUE(got.Contains(kept));
    EXPECT_NEAR(got->AsSCReal().AsDouble(), e->AsSCReal().AsDouble(), 1e-12);
}

TEST(SimplifyIVs, ConsolidationKeepsTheFirstOfEqualDefinitions) {
    SymScalar a = Var("a", 1), b = Var("b", 2);
    SymScalar first = IV("p", Sum({a, b}));
    SymScalar second = IV("q", Sum({a, b}));
    SymScalar e = Sum({Prod({first, second}), SymScalar(new SinRValue(second))});
    SymScalar got = ConsolidateEquivalentIVMorpher().Apply(e);
    EXPECT_TRUE(got.Contains(first));
    EXPECT_FALSE(got.Contains(second));
    // The duplicate is changed in place: its node now shares the definition node of the first,
    // although the two sums were built separately. Whoever still holds the second variable sees
    // this change.
    EXPECT_EQ(As<RVIntermediateVariable>(second.GetRValue())->Definition().GetRValue(),
              As<RVIntermediateVariable>(first.GetRValue())->Definition().GetRValue());

    // Without duplicates the private copy comes back as it was.
    SymScalar single = Prod({first, Int(2)});
    SymScalar copy = ConsolidateEquivalentIVMorpher().Apply(single);
    EXPECT_TRUE(Same(copy, single));
}

TEST(SimplifyIVs, GradualSubstitutionWaitsForStickinessToRunOut) {
    SymScalar a = Var("a", 1), b = Var("b", 2);
    SymScalar v = IV("v", Sum({a, b}), 2);
    SymScalar e = SymScalar(new SinRValue(v));
    SymScalar got = GraduallySimplifyAndSubstituteMorpher().Apply(e);
    EXPECT_FALSE(got.Contains(v));
    // The count of 2 is worked off on the node itself, not on a copy, so the handle v kept by the
    // caller reads 0 afterwards. Only then is the definition a + b put into the sine.
    EXPECT_EQ(As<RVIntermediateVariable>(v.GetRValue())->Stickiness(), 0);
    EXPECT_TRUE(Same(got, Eval(SymScalar(new SinRValue(Sum({a, b}))))));
}

TEST(SimplifyIVs, SubstituteIntoRespectsTheNodeLimit) {
    SymScalar a = Var("a", 1), b = Var("b", 2);
    SymScalar v = IV("v", Sum({a, b}));
    QuickSimplifyMorpher quick;
    // Small: written out one level.
    SymScalar small = Prod({v, a});
    // The same product is passed in again below with a lower limit and is expected to hold v
    // still, so this call must not have changed it.
    EXPECT_FALSE(SubstituteIntoMorpher(&quick, 1000).Apply(small).Contains(v));
    // At the limit or without variables: unchanged.
    EXPECT_TRUE(SubstituteIntoMorpher(&quick, 3).Apply(small).Contains(v));
    SymScalar plain = Prod({a, b});
    EXPECT_TRUE(Same(SubstituteIntoMorpher(&quick, 1000).Apply(plain), plain));
}

TEST(SimplifyIVs, SubstitutingIntoKeepsInnerVariablesShared) {
    SymScalar a = Var("a", 1), b = Var("b", 2);
    SymScalar inner = IV("w", Sum({a, b}), 100);
    SymScalar outer = IV("v", Sum({inner, Int(1)}));
    QuickSimplifyMorpher quick;
    // Writing out v gives (w + 1) a, and w stays because only one level is written out. The
    // copying this involves must not copy w itself: a second node of the same name would pass a
    // search by Contains, so the node is looked for by address.
    SymScalar got = SubstituteIntoMorpher(&quick, 1000).Apply(Prod({outer, a}));
    EXPECT_FALSE(got.Contains(outer));
    // The very node of w, not a copy of the same name.
    bool same_node = false;
    class FindNode : public RecurseFirstSymScalarFunctional {
    public:
        FindNode(RValue* node, bool* found) : m_node(node), m_found(found) {}
        // Called for every handle the recursion passes. The result is accumulated, so that nodes
        // visited after the match do not reset it.
        void Apply(SymScalar& h) override { *m_found = *m_found || h.GetRValue() == m_node; }
        RValue* m_node;
        bool* m_found;
    } find(inner.GetRValue(), &same_node);
    SymScalar walked(got);
    find.ApplyRecursive(walked);
    EXPECT_TRUE(same_node);
}

// ==== operation morphers ====

TEST(SimplifyOperations, EachMorpherActsOnItsOwnKindOnly) {
    SymScalar x = Var("x", 2), y = Var("y", 3);
    SymScalar other = Sum({x, y});
    // The array owns its morphers, and the loop deletes each one after its checks.
    ExpressionMorpher* morphers[] = {new DoIntegralMorpher,   new DoDerivativeMorpher,
                                     new DoEvaluateAtMorpher, new SimplifyEquationMorpher,
                                     new PerformSolveMorpher, new PerformImplicitizationMorpher(false),
                                     new EvaluateSumsMorpher};
    for (ExpressionMorpher* m : morphers) {
        EXPECT_FALSE(m->IsApplicable(other));
        // Apply is called although IsApplicable has said no. Morphers used directly, without a
        // trial in front, have to hand a foreign kind back as the same node.
        EXPECT_EQ(m->Apply(other).GetRValue(), other.GetRValue());
        delete m;
    }
}

TEST(SimplifyOperations, EquationsLoseTheirNumericFactors) {
    SymScalar x = Var("x", 2), y = Var("y", 3);
    SimplifyEquationMorpher morpher;
    SymScalar three_xy(new EqualRValue(Eval(Prod({x, y, Int(3)})), Int(0), false, false));
    SymScalar got = morpher.Apply(three_xy);
    ASSERT_EQ(got.type(), rv_equal);
    // The factor 3 can go because the right side is 0: 3 x y = 0 and x y = 0 have the same
    // solutions. The sum x + 1 has no common numeric factor, and x = 1 has none to drop either, so
    // both stay.
    EXPECT_TRUE(Same(got->First(), Eval(Prod({x, y}))));
    EXPECT_TRUE(As<EqualRValue>(got.GetRValue())->WholeEquation());
    SymScalar sum_zero(new EqualRValue(Eval(Sum({x, Int(1)})), Int(0)));
    EXPECT_TRUE(Same(morpher.Apply(sum_zero), sum_zero));
    SymScalar x_one(new EqualRValue(x, Int(1)));
    EXPECT_TRUE(Same(morpher.Apply(x_one), x_one));
}

TEST(SimplifyOperations, DelayedDerivativesAndEvaluateAtAreCarriedOut) {
    SymScalar x = Var("x", 2), t = Var("t", 0.5);
    SymScalar derivative(new DelayedEvaluationDerivativeRValue(Pow(x, Int(3)), x));
    EXPECT_TRUE(Same(DoDerivativeMorpher().Apply(derivative), Eval(Prod({Pow(x, Int(2)), Int(3)}))));
    SymScalar at(new EvaluateAtRValue(Sum({Pow(x, Int(2)), t}), SymScalar(new EqualRValue(x, Int(3)))));
    // The x in the expression is replaced by 3 from the equation and not by its own current value
    // 2, which would have given 4 + t. The variable t is not mentioned there and remains a symbol.
    EXPECT_TRUE(Same(Eval(DoEvaluateAtMorpher().Apply(at)), Eval(Sum({Int(9), t}))));
}

// A walk for given kinds enters the definitions of intermediate variables
// and, without a node of its kinds anywhere, hands back its input unwalked.
TEST(SimplifyOperations, WalkForGivenKindsEntersDefinitionsAndSkipsTreesWithout) {
    SymScalar x = Var("x", 2);
    SymScalar derivative(new DelayedEvaluationDerivativeRValue(Pow(x, Int(3)), x));
    SymScalar v = IV("v", derivative);
    SymScalar tree = Eval(Sum({v, x}));
    DoDerivativeMorpher derivatives;
    simplify_support::ApplyEverywhere(derivatives, tree, {rv_delayed_derivative});
    // The returned tree is not looked at: the definition is replaced inside the node of v, so the
    // change shows through the handle held here and through any other place that shares this node.
    EXPECT_TRUE(Same(As<RVIntermediateVariable>(v.GetRValue())->Definition(), Eval(Prod({Pow(x, Int(2)), Int(3)}))));
    SymScalar plain = Eval(Sum({Pow(x, Int(2)), x}));
    EXPECT_EQ(simplify_support::ApplyEverywhere(derivatives, plain, {rv_delayed_derivative}).GetRValue(),
              plain.GetRValue());
}

// ==== metamorphic: simplification keeps the value ====

namespace {

class RandomExpressions {
public:
    RandomExpressions(unsigned seed, std::vector<SymScalar> const& variables)
        : m_random(seed), m_variables(variables) {}

    SymScalar Make(int depth) {
        // The tree ends at depth 0 at the latest, and at any level with a chance of one in five.
        // The first operand is made before the operation is drawn, so the sequence of draws, and
        // with it the tree, is fixed by the seed.
        if (depth == 0 || Draw(5) == 0) return Leaf();
        SymScalar a = Make(depth - 1);
        switch (Draw(11)) {
        case 0: return a + Make(depth - 1);
        case 1: return a - Make(depth - 1);
        case 2: return a * Make(depth - 1);
        case 3: return a / Make(depth - 1);
        // Exponents run from -1 to 3, so reciprocals and the trivial powers 0 and 1 occur. Like
        // the division above, this can meet a zero base; such trees are sorted out later by Usable
        // and not avoided here.
        case 4: return pow(a, SymScalar(Draw(5) - 1));
        case 5: return sin(a);
        case 6: return cos(a);
        case 7: return exp(a);
        // Adding 1 to a square keeps the radicand positive for any real operand, so this root
        // stays real at every sample point.
        case 8: return sqrt(a * a + SymScalar(1));
        case 9: return fabs(a);
        default: {
            SymScalar definition = a->Evaluate();
            std::string name = "v" + std::to_string(m_names++);
            // One definition in three gets stickiness 100, the value that kept a variable from
            // being written out in the tests above. The counter makes every name in the tree
            // distinct, so equal names never hide different definitions.
            SymScalar iv(new RVIntermediateVariable(Var(name.c_str(), definition.RealValue().AsDouble()), definition,
                                                    Draw(3) == 0 ? 100 : 0));
            // The variable is used twice, so the substituting passes have a shared node to deal
            // with and a common factor to find.
            return iv * Make(depth - 1) + iv;
        }
        }
    }

private:
    // Takes the remainder of the raw generator output. The standard fixes the output of mt19937
    // but not that of its distributions, so the trees are the same with any standard library. n
    // must be positive.
    int Draw(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }

    SymScalar Leaf() {
        // One leaf in three is an integer from -3 to 3, zero included; the others are variables,
        // so the list given to the constructor must not be empty.
        if (Draw(3) == 0) return SymScalar(Draw(7) - 3);
        return m_variables[static_cast<size_t>(Draw(static_cast<int>(m_variables.size())))];
    }

    std::mt19937 m_random;
    std::vector<SymScalar> m_variables;
    int m_names = 0;
};

bool Usable(SCReal const& value) {
    // Values of a million and more are left out along with the special kinds: near a pole or after
    // nested exponentials, rounding alone could exceed the tolerance and look like a wrong
    // rewrite.
    return value.Kind() == nt_finite && std::isfinite(value.AsDouble()) && std::fabs(value.AsDouble()) < 1e6;
}

bool Close(double a, double b) {
    // Relative above 1 and absolute below: at 1000 the two may differ by 1e-6, at 0.001 still by
    // 1e-9. A purely relative bound would fail on results that cancel to almost zero.
    return std::fabs(a - b) <= 1e-9 * std::fmax(1.0, std::fmax(std::fabs(a), std::fabs(b)));
}

} // namespace

TEST(SimplifyMetamorphic, SimplifiedExpressionsKeepTheirValue) {
    std::vector<SymScalar> variables = {Var("x", 0.7), Var("y", -1.3), Var("z", 2.1)};
    MathSimplifyProfile with_assumptions = DEFAULT_SUBSTITUTE_MATH_PROFILE;
    with_assumptions.useAssumptions = true;
    struct Setting {
        char const* name;
        MathSimplifyProfile profile;
        // Assumptions hold only at the current values.
        bool anywhere;
    } settings[] = {
        {"full", DEFAULT_SUBSTITUTE_MATH_PROFILE, true},
        {"partial", DEFAULT_UNSUBSTITUTE_MATH_PROFILE, true},
        {"minimal", MINIMAL_UNSUBSTITUTE_MATH_PROFILE, true},
        {"full with assumptions", with_assumptions, false},
    };
    // Seeded once for the whole test. Three coordinates are drawn per sample before anything is
    // skipped, so a tree with unusable points does not shift the points of the trees after it.
    std::mt19937 points(20261213);
    std::uniform_real_distribution<double> coordinate(-2.0, 2.0);
    int compared = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        for (Setting const& setting : settings) {
            // The generator starts over with the same seed for every profile. Each one gets the
            // same tree but nodes of its own, so what a pass changes in an intermediate variable
            // cannot reach the next profile.
            RandomExpressions maker(seed, variables);
            SymScalar input = maker.Make(3);
            SymScalar result = Simplified(input, setting.profile, -1);
            SCReal want = input->AsSCReal();
            SCReal got = result->AsSCReal();
            if (Usable(want)) {
                ++compared;
                EXPECT_TRUE(Close(want.AsDouble(), got.AsDouble()))
                    << setting.name << ", tree " << seed << ": " << Text(input) << " -> " << Text(result);
            }
            // With assumptions |u| may have become -u because u is negative now; at a point where
            // u is positive that is another number. Such results are compared at the current
            // values only.
            if (!setting.anywhere) continue;
            for (int sample = 0; sample < 3; ++sample) {
                SCReal values[3] = {SCReal(coordinate(points)), SCReal(coordinate(points)), SCReal(coordinate(points))};
                SCReal at_input = input.EvaluateAtReals(variables.data(), values, 3);
                // A point where the input itself has no usable value, say after a division by
                // zero, tells nothing about the result and is passed over.
                if (!Usable(at_input)) continue;
                SCReal at_result = result.EvaluateAtReals(variables.data(), values, 3);
                EXPECT_TRUE(Close(at_input.AsDouble(), at_result.AsDouble()))
                    << setting.name << ", tree " << seed << " at a random point: " << Text(input) << " -> "
                    << Text(result);
            }
        }
    }
    // There are 40 seeds with 4 profiles, so at most 160 comparisons. Requiring more than 100
    // keeps the test from passing because nearly every tree was filtered out as unusable.
    EXPECT_GT(compared, 100);
}

namespace {

// A typed-in operation: doubles its operand when carried out.
class PendingDoubleRValue : public InertRValue {
public:
    using InertRValue::InertRValue;
    // Rebuilds the node around another operand. It has to return this very class: a copied tree
    // would otherwise lose the pending operation before it could be carried out.
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override {
        return std::make_unique<PendingDoubleRValue>(a);
    }
    bool HaveEvaluationTransform() const override { return true; }
    // Returns the product and no new node of this class, so the operation is gone once it has been
    // carried out and a second evaluation does not double again.
    SymScalar DoEvaluation() override { return First() * SymScalar(2); }
};

} // namespace

TEST(SimplifyOperations, DoEvaluationsCarriesOutPendingOperationsOnACopy) {
    SymScalar x = Var("x", 1), y = Var("y", 2), z = Var("z", 3);
    SymScalar pending_y(new PendingDoubleRValue(y));
    SymScalar v = IV("v", SymScalar(new PendingDoubleRValue(z)));
    SymScalar e = Sum({x, pending_y, v});
    SymExpression done = e.DoEvaluations();
    SymScalar got = done.GetObject()->AsScalar();
    EXPECT_FALSE(got.Contains(pending_y));
    EXPECT_TRUE(got.Contains(Prod({y, Int(2)})));
    // Each pending operation counts once: x is 1, the doubled y is 4 and the doubled z, inside the
    // definition of v, is 6. That makes 11.
    EXPECT_DOUBLE_EQ(got.RealValue().AsDouble(), 1 + 4 + 6);
    // The copy goes only so far: the node of v is shared between both trees, so its definition is
    // updated for the receiver too. The pending operation on y sits in the tree itself and is
    // replaced in the result alone.
    EXPECT_TRUE(Same(As<RVIntermediateVariable>(v.GetRValue())->Definition(), Prod({z, Int(2)})));
    // The receiver's own tree keeps its pending operation.
    EXPECT_TRUE(e.Contains(pending_y));
    EXPECT_EQ(e->Length(), 3);
}

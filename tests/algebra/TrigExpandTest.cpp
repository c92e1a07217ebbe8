// Trigonometric expansion (sines and cosines of sums and integer multiples)
// and the combination of products of sines, cosines and exponentials.

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ArithmeticTestSupport.h"
#include "algebra/RValueFunctions.h"
#include "algebra/SymScalarFunctionalTrig.h"
#include "algebra/TrigExpansion.h"
#include "algebra/simplify.h"

using namespace arithtest;

namespace {

// One-parameter wrappers, so that their addresses fit the Maker pointer type in
// PairsInEitherOrder; the library's sin and cos also accept a degree flag.
SymScalar Sin(SymScalar const& x) { return sin(x); }
SymScalar Cos(SymScalar const& x) { return cos(x); }

// Evaluates first, so the expansion starts from the evaluated form. TrigExpandTop changes the
// handle it is called on, and taking e by value keeps that change away from the caller.
SymScalar Expanded(SymScalar e) {
    e = e->Evaluate();
    return e.TrigExpandTop();
}

// Values are matched to variables by position, and the count comes from variables, so at needs at
// least as many entries. The numbers given to Var when the variables were made play no part in the
// point chosen here.
double ValueAt(SymScalar& e, std::vector<SymScalar>& variables, std::vector<double> const& at) {
    std::vector<SCReal> values;
    for (double v : at) values.push_back(SCReal(v));
    return e.EvaluateAtReals(variables.data(), values.data(), static_cast<int>(variables.size())).AsDouble();
}

// The tolerance is absolute up to size 1 and relative above it: near 0.001 a difference of 1e-9 is
// allowed, near 1000 one of 1e-6. A NaN on either side makes the comparison false.
bool Close(double a, double b) {
    return std::fabs(a - b) <= 1e-9 * std::fmax(1.0, std::fmax(std::fabs(a), std::fabs(b)));
}

// An expander that records how the nodes call it.
class RecordingExpander : public TrigExpander {
public:
    // Like the other two overrides it returns a dummy zero, so what TrigExpand gives back with
    // this expander means nothing; only the recorded fields are of use.
    SymScalar ApplyToAngleMultiple(SymScalar const& x, int n) override {
        call = "multiple " + std::to_string(n);
        first = x;
        return SymScalar(0);
    }
    SymScalar ApplyToAngleSum(SymScalar const& a, SymScalar const& b) override {
        call = "sum";
        first = a;
        second = b;
        return SymScalar(0);
    }
    SymScalar ApplyToAngle(SymScalar const& x) override {
        call = "angle";
        first = x;
        return SymScalar(0);
    }
    std::string call;
    SymScalar first;
    // Written by ApplyToAngleSum alone, so after a multiple or angle call it still holds the term
    // from an earlier sum.
    SymScalar second;
};

TEST(TrigExpand, ExactIdentities) {
    SymScalar x = Var("x", 0.3), a = Var("a", 0.7), b = Var("b", -1.1), c = Var("c", 0.2);
    struct Row {
        char const* name;
        SymScalar input;
        SymScalar expected;
    };
    // The expected column is written in the shape the expansion builds and is evaluated before the
    // comparison, so it may hold Cos(-b). In the three-term row the angle splits as (a + b) + c,
    // and the inner sum is then expanded in turn, which gives the nested products.
    Row rows[] = {
        {"sin 2x", Sin(Int(2) * x), (Int(2) * Sin(x)) * Cos(x)},
        {"cos 2x", Cos(Int(2) * x), Int(2) * pow(Cos(x), Int(2)) - Int(1)},
        {"cos 3x", Cos(Int(3) * x), Int(4) * pow(Cos(x), Int(3)) - Int(3) * Cos(x)},
        {"sin 3x", Sin(Int(3) * x), Int(3) * Sin(x) - Int(4) * pow(Sin(x), Int(3))},
        {"sin(a+b)", Sin(a + b), Sin(a) * Cos(b) + Cos(a) * Sin(b)},
        {"cos(a+b)", Cos(a + b), Cos(a) * Cos(b) - Sin(a) * Sin(b)},
        {"cos(a-b)", Cos(a - b), Cos(a) * Cos(-b) - Sin(a) * Sin(-b)},
        {"sin(-2x)", Sin(Int(-2) * x), (Int(2) * Sin(-x)) * Cos(-x)},
        {"sin(2(a+b)) keeps the inner angle", Sin(Int(2) * (a + b)), (Int(2) * Sin(a + b)) * Cos(a + b)},
        {"sin(a+2b)", Sin(a + Int(2) * b),
         Sin(a) * (Int(2) * pow(Cos(b), Int(2)) - Int(1)) + Cos(a) * (Int(2) * Sin(b) * Cos(b))},
        {"sin 7x stays", Sin(Int(7) * x), Sin(Int(7) * x)},
        {"sin x/2 stays", Sin(x / Int(2)), Sin(x / Int(2))},
        {"tan(a+b) stays", tan(a + b), tan(a + b)},
        {"inside other functions", exp(Sin(Int(2) * x)), exp((Int(2) * Sin(x)) * Cos(x))},
        {"sin(a+b+c)", Sin(a + b + c),
         (Sin(a) * Cos(b) + Cos(a) * Sin(b)) * Cos(c) + (Cos(a) * Cos(b) - Sin(a) * Sin(b)) * Sin(c)},
    };
    // The order must match the point {0.3, 0.7, -1.1, 0.2} used below.
    std::vector<SymScalar> variables = {x, a, b, c};
    for (Row& row : rows) {
        SymScalar got = Expanded(row.input);
        SymScalar want = row.expected->Evaluate();
        EXPECT_TRUE(SameTree(got, want)) << row.name << ": got " << Text(got) << ", want " << Text(want);
        // The numeric check goes back to the unexpanded input, so it does not depend on the
        // expected column being a correct identity.
        EXPECT_TRUE(
            Close(ValueAt(got, variables, {0.3, 0.7, -1.1, 0.2}), ValueAt(row.input, variables, {0.3, 0.7, -1.1, 0.2})))
            << row.name;
    }
}

TEST(TrigExpand, MultipleAngleTablesAgreeWithTheFunctions) {
    SymScalar x = Var("x");
    std::vector<SymScalar> variables = {x};
    SinTrigExpander sine;
    CosTrigExpander cosine;
    // The range reaches past the expanded multiples on both sides: negative counts, 0, 1, and 7
    // and 8 must still give a correct value.
    for (int n = -2; n <= 8; ++n) {
        SymScalar s = sine.ApplyToAngleMultiple(x, n);
        SymScalar c = cosine.ApplyToAngleMultiple(x, n);
        for (double at : {-1.3, 0.4, 2.9}) {
            EXPECT_TRUE(Close(ValueAt(s, variables, {at}), std::sin(n * at))) << "sin " << n << "x at " << at;
            EXPECT_TRUE(Close(ValueAt(c, variables, {at}), std::cos(n * at))) << "cos " << n << "x at " << at;
        }
        // Only up to 6 is expanded, into functions of x alone.
        if (n >= 2) {
            // The check starts at 2 because for n = 1 the multiple is x itself, which the result
            // contains anyway. For n = 6 no 6x may be left, while for n = 7 the result still holds
            // 7x.
            SymScalar multiple = (Int(n) * x)->Evaluate();
            EXPECT_EQ(s->Evaluate().Contains(multiple), n > 6) << n;
            EXPECT_EQ(c->Evaluate().Contains(multiple), n > 6) << n;
        }
    }
    EXPECT_TRUE(sine.ApplyToAngleMultiple(x, 0)->Evaluate().IsZero());
}

TEST(TrigExpand, NodesCallTheExpanderByTheShapeOfTheAngle) {
    SymScalar x = Var("x"), a = Var("a"), b = Var("b"), c = Var("c");
    RecordingExpander rec;

    SymScalar angle = (a + b + c)->Evaluate();
    angle->TrigExpand(rec);
    EXPECT_EQ(rec.call, "sum");
    // A sum is split into everything but its last term and the last term, so an expander deals
    // with two angles at a time.
    EXPECT_TRUE(SameTree(rec.first, (a + b)->Evaluate())) << Text(rec.first);
    EXPECT_TRUE(SameTree(rec.second, c));

    Prod({x, Int(-3)})->TrigExpand(rec);
    // The sign moves into the angle: -3x is passed on as 3 times -x, so the expander gets a
    // positive count.
    EXPECT_EQ(rec.call, "multiple 3");
    EXPECT_TRUE(SameTree(rec.first->Evaluate(), (-x)->Evaluate())) << Text(rec.first);

    Prod({x, Frac(1, 2)})->TrigExpand(rec);
    // A factor of 1/2 is no integer multiple, so the whole product is treated as a single angle.
    EXPECT_EQ(rec.call, "angle");

    x->TrigExpand(rec);
    EXPECT_EQ(rec.call, "angle");
    EXPECT_EQ(rec.first.GetRValue(), x.GetRValue());

    // Starts at a value that differs from the expected one, so the check fails unless RemovePi
    // writes to kind.
    remove_pi_result kind = remove_pi_odd;
    SymScalar same = x->RemovePi(kind);
    EXPECT_EQ(kind, remove_pi_none);
    // With no multiple of pi to take off, the very same node comes back, not an equal copy.
    EXPECT_EQ(same.GetRValue(), x.GetRValue());
    SymScalar quarter = Sum({x, Prod({SymPi(), Frac(1, 2)})});
    EXPECT_TRUE(SameTree(quarter->RemovePi(kind), x));
    // From x + pi/2 the half pi is removed and reported through kind, leaving x for the caller to
    // rebuild the function from.
    EXPECT_EQ(kind, remove_pi_half);
}

TEST(TrigExpand, LeavesDegreesAndOversizedAnglesAlone) {
    SymScalar a = Var("a", 10), b = Var("b", 20);
    // Degree-mode functions: a radian expansion would change the value.
    SymScalar degrees = sin(a + b, true)->Evaluate();
    SymScalar got = degrees;
    got = got.TrigExpandTop();
    EXPECT_TRUE(SameTree(got, degrees)) << Text(got);

    SymScalar big(0);
    // The bound is inclusive, so the sum gets one term more than the limit. The names t0, t1 and
    // so on differ, which keeps evaluation from merging terms.
    for (int i = 0; i <= kMaxTrigExpansionAngleTerms; ++i) big = big + Var(("t" + std::to_string(i)).c_str());
    SymScalar angle = big->Evaluate();
    // Confirms that the starting zero has gone and no terms were merged; otherwise the angle might
    // not be over the limit and the test would show nothing.
    ASSERT_EQ(angle->Length(), kMaxTrigExpansionAngleTerms + 1);
    SymScalar s = Sin(angle)->Evaluate();
    SymScalar kept = s;
    kept = kept.TrigExpandTop();
    EXPECT_TRUE(SameTree(kept, s)) << Text(kept);
}

// The expansion of an angle of n terms is recombined into 4^(n-1) terms by
// the trigonometric simplification, so only angles of up to six terms are
// expanded; an integer multiple n of an angle weighs n terms, as its
// expansion has degree n.
TEST(TrigExpand, AnglesAreExpandedUpToSixWeighedTerms) {
    std::vector<SymScalar> v;
    std::vector<double> at;
    for (char const* name : {"a", "b", "c", "d", "e", "f", "g"}) {
        v.push_back(Var(name, 0.2 + 0.1 * static_cast<double>(v.size())));
        // The size is read before the push, so the coordinates fall from 0.35 for a to 0.05 for g.
        // They are separate from the values stored in the variables.
        at.push_back(0.35 - 0.05 * static_cast<double>(at.size()));
    }
    // Sums the first n variables, so n may be at most 7.
    auto plain = [&](int n) {
        SymScalar sum(0);
        for (int i = 0; i < n; ++i) sum = sum + v[i];
        return sum;
    };
    struct Row {
        char const* name;
        SymScalar angle;
        bool expanded;
    };
    // The weight of a multiple ignores its sign: -2a+b+c+d+e weighs 2 + 4 = 6 and is expanded,
    // 3a+4b weighs 7 and is not. A multiple above six is left whole and counts as one term, so
    // 7a+b weighs 2 and is expanded although 6a+b weighs 7 and is not. A fractional multiple such
    // as a/2 counts as one term as well. The subtracted v[0] cancels the a that plain brings in.
    Row const rows[] = {
        {"a+b+c+d+e+f", plain(6), true},
        {"a+b+c+d+e+f+g", plain(7), false},
        {"3a+3b", Int(3) * v[0] + Int(3) * v[1], true},
        {"3a+4b", Int(3) * v[0] + Int(4) * v[1], false},
        {"2a+2b+2c", Int(2) * v[0] + Int(2) * v[1] + Int(2) * v[2], true},
        {"2a+2b+2c+d", Int(2) * v[0] + Int(2) * v[1] + Int(2) * v[2] + v[3], false},
        {"-2a+b+c+d+e", Int(-2) * v[0] + plain(5) - v[0], true},
        {"7a+b", Int(7) * v[0] + v[1], true},
        {"a/2+b+c+d+e+f", v[0] / Int(2) + plain(6) - v[0], true},
        {"6a+b", Int(6) * v[0] + v[1], false},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        for (SymScalar f : {Sin(row.angle), Cos(row.angle)}) {
            // The reference is the evaluated function, so a change made by evaluation alone does
            // not count as an expansion.
            SymScalar original = f->Evaluate();
            SymScalar got = Expanded(f);
            EXPECT_EQ(!SameTree(got, original), row.expanded) << Text(got);
            // Checked for the rejected rows too: whether expanded or kept, the value must stay the
            // same.
            EXPECT_TRUE(Close(ValueAt(got, v, at), ValueAt(original, v, at))) << Text(got);
        }
    }
}

TEST(TrigExpand, SharedTreesKeepTheirShape) {
    SymScalar x = Var("x"), y = Var("y");
    SymScalar original = (Sin(Int(2) * x) * y + Cos(x + y))->Evaluate();
    std::string before = Text(original);
    // Copying the handle is the case at risk: the expansion works through copy, and original must
    // not see it.
    SymScalar copy = original;
    copy.TrigExpandTop();
    EXPECT_EQ(Text(original), before);
    // Without this the test would also pass if nothing had been expanded.
    EXPECT_NE(Text(copy), before);

    SymScalar sum = (Sin(x) * Cos(y) + x)->Evaluate();
    before = Text(sum);
    // The result is dropped on purpose, since only the effect on sum itself matters: TrigCombine
    // must build a new tree and leave its own node as it was.
    sum->TrigCombine();
    EXPECT_EQ(Text(sum), before);
}

TEST(TrigCombine, ProductsAndPowers) {
    SymScalar x = Var("x", 0.3), a = Var("a", 0.7), b = Var("b", -1.1), y = Var("y", 2.0);
    SymScalar half = Frac(1, 2);
    struct Row {
        char const* name;
        SymScalar input;
        SymScalar expected;
    };
    // Equal angles make a term vanish: sin a cos a gives (sin 2a + sin 0) / 2, so only sin(2a)/2
    // is left. The cube takes two steps: cos^2 x = 1/2 + cos(2x)/2, and a further cos x gives
    // cos(x)/2 + (cos x + cos 3x)/4, which is 3/4 cos x + 1/4 cos 3x. A negative power combines
    // the square and keeps the reciprocal around it.
    Row rows[] = {
        {"2 sin a cos b", Int(2) * Sin(a) * Cos(b), Sin(a + b) + Sin(a - b)},
        {"sin a sin b", Sin(a) * Sin(b), Cos(a - b) / Int(2) - Cos(a + b) / Int(2)},
        {"cos a cos b", Cos(a) * Cos(b), Cos(a - b) / Int(2) + Cos(a + b) / Int(2)},
        {"sin^2", pow(Sin(x), Int(2)), half - Cos(Int(2) * x) / Int(2)},
        {"cos^2", pow(Cos(x), Int(2)), half + Cos(Int(2) * x) / Int(2)},
        {"cos^3", pow(Cos(x), Int(3)), Int(3) * Cos(x) / Int(4) + Cos(Int(3) * x) / Int(4)},
        {"sin^-2", pow(Sin(x), Int(-2)), pow(half - Cos(Int(2) * x) / Int(2), Int(-1))},
        {"sin a cos a", Sin(a) * Cos(a), Sin(Int(2) * a) / Int(2)},
        {"sum of a product and x", Sin(a) * Cos(b) + x, Sin(a + b) / Int(2) + Sin(a - b) / Int(2) + x},
    };
    std::vector<SymScalar> variables = {x, a, b, y};
    std::vector<double> point = {0.3, 0.7, -1.1, 2.0};
    for (Row& row : rows) {
        SymScalar input = row.input->Evaluate();
        SymScalar got = input->TrigCombine();
        double want = ValueAt(input, variables, point);
        EXPECT_TRUE(Close(ValueAt(got, variables, point), want)) << row.name << ": " << Text(got);
        SymScalar expected = row.expected->Evaluate();
        EXPECT_TRUE(SameTree(got, expected)) << row.name << ": got " << Text(got) << ", want " << Text(expected);
    }

    // Three trigonometric factors: the remaining pair is combined as well,
    // leaving sums of single cosines of combined angles.
    SymScalar three = (y * Sin(a) * Sin(b) * Cos(x))->Evaluate();
    SymScalar got = three->TrigCombine();
    EXPECT_TRUE(Close(ValueAt(got, variables, point), ValueAt(three, variables, point))) << Text(got);
    EXPECT_FALSE(got.Contains(Sin(a)) || got.Contains(Sin(b)) || got.Contains(Cos(x))) << Text(got);
    // One of the four combined angles is looked for by its tree, which shows that the second step
    // really merged x into the angle.
    EXPECT_TRUE(got.Contains((Cos(a - b - x))->Evaluate())) << Text(got);
}

TEST(TrigCombine, PairsInEitherOrder) {
    SymScalar a = Var("a"), b = Var("b");
    std::vector<SymScalar> variables = {a, b};
    using Maker = SymScalar (*)(SymScalar const&);
    // The nested loops give all four pairs, so sine times cosine and cosine times sine are both
    // covered.
    Maker makers[] = {Sin, Cos};
    for (Maker first : makers) {
        for (Maker second : makers) {
            SymScalar s = first(a), t = second(b);
            SymScalar pair = ProductRValue::TrigCombine(s, t);
            SymScalar product = s * t;
            // Neither original factor may survive, so returning the plain product would fail here
            // even though its value is right.
            EXPECT_FALSE(pair.Contains(s) || pair.Contains(t)) << Text(pair);
            for (double at : {0.4, -2.2}) {
                EXPECT_TRUE(Close(ValueAt(pair, variables, {at, 1.3}), ValueAt(product, variables, {at, 1.3})))
                    << Text(product) << " -> " << Text(pair);
            }
        }
    }
    // Zero here means that the pair cannot be combined, not that the product is zero; a caller has
    // to test for it before using the result as a factor.
    EXPECT_TRUE(ProductRValue::TrigCombine(Sin(a), exp(b)).IsZero());
    // ExpCombine answers differently from TrigCombine: for a pair it cannot merge it returns the
    // evaluated product.
    EXPECT_TRUE(SameTree(ProductRValue::ExpCombine(exp(a), Sin(b)), (exp(a) * Sin(b))->Evaluate()));
}

TEST(TrigCombine, LeavesWhatItCannotCombine) {
    SymScalar x = Var("x"), a = Var("a");
    // Each entry lacks something the rules need: a second trigonometric factor, a small enough
    // power, an integer exponent, or a sine or cosine at all. The fourth exponent evaluates to x -
    // 1 and so stays symbolic.
    SymScalar cases[] = {
        (x * Sin(a))->Evaluate(),
        pow(Sin(x), Int(10))->Evaluate(),
        pow(Sin(x), Frac(1, 2))->Evaluate(),
        pow(Sin(x), Int(1) - Int(2) + x)->Evaluate(),
        pow(tan(x), Int(2))->Evaluate(),
        (exp(x) * Sin(a))->Evaluate(),
    };
    // Node identity is compared instead of tree equality: when there is nothing to combine, the
    // node itself is returned and no copy is built.
    for (SymScalar& e : cases) EXPECT_EQ(e->TrigCombine().GetRValue(), e.GetRValue()) << Text(e);
}

TEST(TrigCombine, AnglesInDegreesKeepTheirValue) {
    SymScalar a = Var("a", 30), b = Var("b", 45);
    std::vector<SymScalar> variables = {a, b};
    // The last input mixes a degree angle with a radian one, so the angles cannot simply be added;
    // one has to be converted first.
    SymScalar inputs[] = {
        pow(sin(a, true), Int(2))->Evaluate(),
        pow(cos(a, true), Int(3))->Evaluate(),
        (sin(a, true) * cos(b, true))->Evaluate(),
        (sin(a, true) * cos(b, false))->Evaluate(),
    };
    for (SymScalar& input : inputs) {
        SymScalar got = input->TrigCombine();
        // A different node shows that the combination took place, so the value check below does
        // not compare a tree with itself.
        EXPECT_NE(got.GetRValue(), input.GetRValue()) << Text(input);
        for (double at : {30.0, 71.0}) {
            EXPECT_TRUE(Close(ValueAt(got, variables, {at, 45.0}), ValueAt(input, variables, {at, 45.0})))
                << Text(input) << " -> " << Text(got);
        }
    }
}

TEST(ExpCombine, ProductsOfExponentials) {
    SymScalar a = Var("a"), b = Var("b"), c = Var("c"), x = Var("x");
    struct Row {
        char const* name;
        SymScalar input;
        SymScalar expected;
    };
    // Powers count as repeated factors, so exp(a)^3 exp(b) becomes exp(3a + b). In the sum row
    // exp(c) exp(-c) ends as exp(0), which is the integer 1.
    Row rows[] = {
        {"exp a exp b", exp(a) * exp(b), exp(a + b)},
        {"x exp a exp b exp c", x * exp(a) * exp(b) * exp(c), x * exp(a + b + c)},
        {"exp(a)^3 exp(b)", pow(exp(a), Int(3)) * exp(b), exp(Int(3) * a + b)},
        {"sum", exp(a) * exp(b) + exp(c) * exp(-c), exp(a + b) + Int(1)},
        {"one exponential stays", x * exp(a), x * exp(a)},
    };
    for (Row& row : rows) {
        SymScalar got = row.input->Evaluate();
        ExpCombineFunctional combine;
        // Rewrites got in place, starting from its evaluated form; the evaluation that follows
        // brings the result to the same form as the expected tree.
        combine.ApplyRecursive(got);
        got = got->Evaluate();
        SymScalar want = row.expected->Evaluate();
        EXPECT_TRUE(SameTree(got, want)) << row.name << ": got " << Text(got) << ", want " << Text(want);
    }
}

// Random trees of sines, cosines and exponentials of small integer
// combinations of angles, joined by sums, products and small powers.
class TrigTreeMaker {
public:
    // The seed fixes the sequence of draws, so a failing tree can be found again from the seed in
    // the failure message.
    TrigTreeMaker(unsigned seed, std::vector<SymScalar> const& variables) : m_random(seed), m_variables(variables) {}

    SymScalar Make(int depth) {
        // At depth 0 a leaf is forced without a draw; above that one call in four stops early.
        // Every level has at most two branches, so depth 3 gives at most 8 leaves.
        if (depth == 0 || Draw(4) == 0) return Function();
        SymScalar a = Make(depth - 1);
        switch (Draw(4)) {
        case 0: return a + Make(depth - 1);
        case 1: return a * Make(depth - 1);
        // Exponents run from 2 to 4. Nested over three levels they can reach degree 64, which is
        // how a tree can run into the term limit.
        case 2: return pow(a, SymScalar(Draw(3) + 2));
        default: return a - Make(depth - 1);
        }
    }

private:
    // Returns 0 to n - 1, so n must be positive.
    int Draw(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }

    SymScalar Angle() {
        SymScalar angle = SymScalar(Draw(5) - 2) * m_variables[Draw(static_cast<int>(m_variables.size()))];
        // Added half of the time, with a factor from -3 to 3. It may pick the same variable again
        // or have factor 0, so angles such as 2x - 2x, which collapse to zero, also occur.
        if (Draw(2)) angle = angle + SymScalar(Draw(7) - 3) * m_variables[Draw(static_cast<int>(m_variables.size()))];
        return angle;
    }

    SymScalar Function() {
        // Cosine takes two of the five outcomes; constants run from 1 to 5 and are never zero.
        switch (Draw(5)) {
        case 0: return exp(Angle());
        case 1: return SymScalar(Draw(5) + 1);
        case 2: return sin(Angle());
        default: return cos(Angle());
        }
    }

    std::mt19937 m_random;
    std::vector<SymScalar> m_variables;
};

TEST(TrigMetamorphic, ExpansionAndCombinationKeepTheValue) {
    std::vector<SymScalar> variables = {Var("x", 0.5), Var("y", 1.5), Var("z", -0.75)};
    std::mt19937 points(20261213);
    std::uniform_real_distribution<double> coordinate(-2.0, 2.0);
    using Rewrite = std::function<SymScalar(SymScalar)>;
    // Each lambda takes its tree by value, so a rewrite that works in place, such as
    // TrigExpandTop, changes only its own handle and the next rewrite starts from the same input.
    std::pair<char const*, Rewrite> rewrites[] = {
        {"TrigExpandTop", [](SymScalar e) { return e.TrigExpandTop(); }},
        {"TrigCombine", [](SymScalar e) { return e->TrigCombine(); }},
        {"ExpCombine", [](SymScalar e) { return e->ExpCombine(); }},
        {"trig combine morpher", [](SymScalar e) { return TrigCombineMorpher().Apply(e); }},
        {"exp combine morpher", [](SymScalar e) { return ExpCombineMorpher().Apply(e); }},
        {"expand then combine", [](SymScalar e) { return TrigCombineMorpher().Apply(e.TrigExpandTop()); }},
    };
    int compared = 0;
    int changed = 0;
    for (unsigned seed = 1; seed <= 80; ++seed) {
        TrigTreeMaker maker(seed, variables);
        SymScalar input = maker.Make(3)->Evaluate();
        for (auto& [name, rewrite] : rewrites) {
            SymScalar got;
            try {
                got = rewrite(input);
            } catch (AlgebraException const&) {
                continue; // over the term limit: nothing to compare
            }
            // Counts pairs of tree and rewrite, at most 80 * 6 = 480. With three samples each
            // there are at most 1440 comparisons, against which the two thresholds at the end are
            // set.
            if (!SameTree(got, input)) ++changed;
            for (int sample = 0; sample < 3; ++sample) {
                // Elements of a braced list are evaluated left to right, so the coordinates are
                // drawn in a fixed order.
                std::vector<double> at = {coordinate(points), coordinate(points), coordinate(points)};
                double want = ValueAt(input, variables, at);
                // Nested powers and exponentials can grow beyond a double; such samples, and those
                // above 1e6 in size, are neither compared nor counted.
                if (!std::isfinite(want) || std::fabs(want) > 1e6) continue;
                EXPECT_TRUE(Close(ValueAt(got, variables, at), want))
                    << "tree " << seed << " " << name << ": " << Text(input) << " -> " << Text(got);
                ++compared;
            }
        }
    }
    // The check proves little unless most samples are usable and most
    // rewrites do change the tree.
    EXPECT_GT(compared, 1000);
    EXPECT_GT(changed, 150);
}

} // namespace

// Assumption nodes and expressions with assumptions: simplification of an
// assumption, texts, layout, evaluation and copies; and the piecewise step of
// the simplification under assumptions with the morpher around it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ConditionTestSupport.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueFunctions.h"
#include "algebra/SymScalarFunctionalSimplify.h"
#include "algebra/simplify.h"

using namespace rvtest;

namespace {

// Sense 0 states e > 0 and sense 1 states e < 0; another number is kept as it is but prints
// without a relation sign.
SymScalar Assumption(SymScalar const& e, int sense) { return SymScalar(new RVAssumption(e, sense)); }

SymScalar WithAssumptions(SymScalar const& e, std::vector<SymScalar> const& assumptions) {
    SymScalarList list;
    for (SymScalar const& a : assumptions) list.add(a);
    return SymScalar(new RVExpressionWithAssumptions(e, list));
}

SymScalar Less(SymScalar const& a, SymScalar const& b) { return SymScalar(new InequalityRValue(a, b, 0)); }

TEST(Assumption, SimplifyKeepsTheStatementForTheCurrentSigns) {
    // For -3x > 0 the factor -3 is dropped and the sense turns, leaving x with sense 1. 1/x < 0
    // becomes x < 0, as both have the same sign, while x^-2 stays as it is. In the sums a common
    // factor goes the same way: -2x - 2y > 0 becomes x + y with sense 1.
    SymScalar x = Var("x", 2.0), y = Var("y", 3.0), z = Var("z", 5.0);
    SymScalar undetermined = (x * y)->Evaluate();
    struct Row {
        char const* name;
        SymScalar e;
        int sense;
        SymScalar expected;
        int expected_sense;
    };
    Row rows[] = {
        {"2xy > 0", (Int(2) * x * y)->Evaluate(), 0, undetermined, 0},
        {"-3x > 0", (Int(-3) * x)->Evaluate(), 0, x, 1},
        {"-3x < 0", (Int(-3) * x)->Evaluate(), 1, x, 0},
        {"xy > 0", undetermined, 0, undetermined, 0},
        {"1/x < 0", pow(x, Int(-1)), 1, x, 1},
        {"x^-2 > 0", pow(x, Int(-2)), 0, pow(x, Int(-2)), 0},
        {"2/x > 0", (Int(2) * pow(x, Int(-1)))->Evaluate(), 0, x, 0},
        {"2x + 2y > 0", (Int(2) * x + Int(2) * y)->Evaluate(), 0, (x + y)->Evaluate(), 0},
        {"-2x - 2y > 0", (Int(-2) * x + Int(-2) * y)->Evaluate(), 0, (x + y)->Evaluate(), 1},
        {"x + y + z > 0", (x + y + z)->Evaluate(), 0, (x + y + z)->Evaluate(), 0},
        {"x + y > 0", (x + y)->Evaluate(), 0, (x + y)->Evaluate(), 0},
        {"stray sense", (Int(-3) * x)->Evaluate(), 4, x, 4},
        {"a variable", x, 1, x, 1},
    };
    for (Row const& row : rows) {
        SymScalar assumption = Assumption(row.e, row.sense);
        auto* node = As<RVAssumption>(assumption.GetRValue());
        // Simplify changes the node in place, so the result is read from the same pointer. The
        // stray sense 4 must survive even though -3 is taken out: only 0 and 1 are swapped.
        node->Simplify();
        EXPECT_TRUE(SameTree(node->First(), row.expected)) << row.name << ": " << Text(node->First());
        EXPECT_EQ(node->Code(), row.expected_sense) << row.name;
    }
}

// A sum that is exactly 0 now counts as positive: 2x + 2y with x = -y.
TEST(Assumption, ZeroCountsAsPositiveInTheSumStep) {
    // 2x + 2y is 2 - 2 = 0 here. The sense going in is 1 and must still be 1 afterwards, so a zero
    // sum causes no turn.
    SymScalar x = Var("x", 1.0), y = Var("y", -1.0);
    SymScalar assumption = Assumption((Int(2) * x + Int(2) * y)->Evaluate(), 1);
    auto* node = As<RVAssumption>(assumption.GetRValue());
    node->Simplify();
    EXPECT_TRUE(SameTree(node->First(), (x + y)->Evaluate())) << Text(node->First());
    EXPECT_EQ(node->Code(), 1);
}

TEST(Assumption, TextsLayoutAndValue) {
    SymScalar x = Var("x", 3.0), a = Var("a"), b = Var("b");
    SymScalar positive = Assumption(x, 0);
    SymScalar negative = Assumption(x, 1);
    SymScalar stray = Assumption(x, 6);
    SymScalar difference = Assumption((a - b)->Evaluate(), 0);
    // The markup of the operands comes from the printer itself, so the MathML rows below check
    // only what the assumption adds around them.
    std::string zero_ml = Printed(Int(0), "mathml");
    std::string x_ml = Printed(x, "mathml");
    CheckTexts({
        {"x > 0", positive, "maple", "x>0"},
        {"x > 0", positive, "mathematica", "x>0"},
        {"x > 0", positive, "mupad", "x>0"},
        {"x > 0", positive, "derive", "x>0"},
        {"x > 0", positive, "maxima", "x>0"},
        {"x > 0", positive, "nspire", "x>0"},
        {"x > 0", positive, "text", "(x)"},
        {"x > 0", positive, "c", "(x)"},
        {"x > 0", positive, "code", "(x)"},
        {"x > 0", positive, "layout", " | x>0"},
        {"x > 0", positive, "mathml", "<apply><gt/>" + x_ml + zero_ml + "</apply>"},
        {"x < 0", negative, "maple", "x<0"},
        {"x < 0", negative, "layout", " | x<0"},
        {"x < 0", negative, "mathml", "<apply><lt/>" + x_ml + zero_ml + "</apply>"},
        {"a - b > 0", difference, "layout", " | a>b"},
        {"stray sense", stray, "maple", "x0"},
        {"stray sense", stray, "layout", ""},
        {"stray sense", stray, "mathml", "<apply><csymbol>relation</csymbol>" + x_ml + zero_ml + "</apply>"},
    });
    // An assumption does not act as a truth value: it gives 0 even for x > 0 with x = 3.
    EXPECT_EQ(positive->AsSCReal().AsDouble(), 0.0);
    EXPECT_EQ(Refreshed(negative).AsDouble(), 0.0);
}

TEST(ExpressionWithAssumptions, TextsShowTheAssumptionsOnlyInTheAlgebraSystems) {
    SymScalar x = Var("x", 3.0), y = Var("y", -1.0);
    SymScalar one = WithAssumptions(x, {Assumption(x, 0)});
    SymScalar two = WithAssumptions(x, {Assumption(x, 0), Assumption(y, 1)});
    SymScalar none = WithAssumptions(x, {});
    // The algebra systems and MathML get a list with the expression first; the programming
    // languages and the plain text get the expression alone. With no assumptions the list remains,
    // with one element, but the layout shows just x.
    CheckTexts({
        {"one", one, "maple", "[x,x>0]"},
        {"one", one, "mathematica", "{x,x>0}"},
        {"one", one, "mupad", "[x,x>0]"},
        {"one", one, "nspire", "[x,x>0]"},
        {"one", one, "c", "x"},
        {"one", one, "java", "x"},
        {"one", one, "vb", "x"},
        {"one", one, "code", "x"},
        {"one", one, "python", "x"},
        {"one", one, "text", "(x)"},
        {"one", one, "mathml", "<list>" + Printed(x, "mathml") + Printed(Assumption(x, 0), "mathml") + "</list>"},
        {"two", two, "derive", "[x,x>0,y<0]"},
        {"none", none, "maxima", "[x]"},
        {"none", none, "mathematica", "{x}"},
        {"none", none, "layout", "x"},
    });
    // The number is that of the expression, x = 3; the assumptions do not enter into it.
    EXPECT_EQ(Refreshed(two).AsDouble(), 3.0);

    MathDisplayStyle style;
    SCMUIObject layout = two->AsMUIObject(style);
    // These checks end the test before the cast and the cell reads that rely on them. The three
    // rows are one for the expression and one for each of the two assumptions.
    ASSERT_EQ(layout->Type(), 7);
    auto* grid = As<MUIArray>(layout.get());
    ASSERT_EQ(grid->rows, 3);
    ASSERT_EQ(grid->columns, 1);
    EXPECT_EQ(Utf8(grid->Cell(0, 0)->AsString()), "x");
    EXPECT_EQ(Utf8(grid->Cell(1, 0)->AsString()), " | x>0");
    EXPECT_EQ(Utf8(grid->Cell(2, 0)->AsString()), " | y<0");
}

TEST(ExpressionWithAssumptions, EvaluationCopiesAndRationalSimplification) {
    SymScalar x = Var("x", 3.0), y = Var("y", 2.0);
    // 1/x + 1/y would be joined over a common denominator by a rational simplification, so finding
    // it unchanged later shows that the assumption was left alone.
    SymScalar fractions = pow(x, Int(-1)) + pow(y, Int(-1));
    SymScalar node = WithAssumptions(x + x, {Assumption(y + y, 0), Assumption(fractions, 0)});

    SymScalar evaluated = node->Evaluate();
    ASSERT_EQ(evaluated.type(), rv_expression_with_assumptions);
    EXPECT_TRUE(SameTree(evaluated->First(), (x + x)->Evaluate()));
    auto* evaluated_node = As<RVExpressionWithAssumptions>(evaluated.GetRValue());
    // Evaluation reaches into the assumptions as well: y + y is in normal form inside the new
    // node.
    EXPECT_TRUE(SameTree(evaluated_node->Assumptions().Element(0)->First(), (y + y)->Evaluate()));

    SymScalar simplified = node->RationalSimplify();
    ASSERT_EQ(simplified.type(), rv_expression_with_assumptions);
    auto* simplified_node = As<RVExpressionWithAssumptions>(simplified.GetRValue());
    // The assumptions are copied, not simplified.
    SymScalar kept = simplified_node->Assumptions().Element(1);
    // Different pointers with equal trees: the assumption is a new node with the old contents.
    EXPECT_NE(kept.GetRValue(),
              As<RVExpressionWithAssumptions>(node.GetRValue())->Assumptions().Element(1).GetRValue());
    EXPECT_TRUE(SameTree(kept, Assumption(fractions, 0)));

    // Copies can be changed in place without touching the original.
    for (SymScalar copy : {node->Clone(), node->DeepClone()}) {
        auto* copied = As<RVExpressionWithAssumptions>(copy.GetRValue());
        SymScalar assumption = copied->Assumptions().Element(0);
        // Clone has to give the assumptions nodes of their own just as DeepClone does; a shared
        // node would carry a change in the copy back to the original.
        EXPECT_NE(assumption.GetRValue(),
                  As<RVExpressionWithAssumptions>(node.GetRValue())->Assumptions().Element(0).GetRValue());
        EXPECT_TRUE(SameTree(copy, node));
    }
}

// The piecewise step: the branch that holds now, recorded with the condition
// that selects it.
TEST(SimplifyUnderAssumptions, PiecewiseTakesTheCurrentBranch) {
    SymScalar x = Var("x");
    SymScalarList items;
    items.add(SymScalar(new PieceRValue(Int(-1) * x, Less(x, Int(0)))));
    items.add(SymScalar(new OtherwiseRValue(x + x)));
    SymScalar node(new PiecewiseRValue(items));
    struct Row {
        double x;
        SymScalar expected;
        std::string condition;
    };
    // At -3 the condition x < 0 holds and its piece -x is taken. At 3 the otherwise branch gives x
    // + x, and as it has no condition of its own, the negated condition of the piece before it is
    // recorded.
    Row rows[] = {
        {-3, (Int(-1) * x)->Evaluate(), "x<0"},
        {3, (x + x)->Evaluate(), " not (x<0)"},
    };
    for (Row const& row : rows) {
        // The refresh brings the stored values in line with the new x and must come before the
        // walk picks a branch. Only the handle h may be rewritten: node still has to be the whole
        // piecewise for the morpher and the next row.
        x.SetRealValue(SCReal(row.x));
        SymScalar h = node;
        h.RefreshRealValue();
        SimplifyWithAssumptionsFunctional walk;
        walk.ApplyRecursive(h);
        EXPECT_TRUE(SameTree(h, row.expected)) << row.x << ": " << Text(h);
        ASSERT_EQ(walk.m_assumptions.Count(), 1) << row.x;
        EXPECT_EQ(Printed(walk.m_assumptions.Element(0), "text"), row.condition) << row.x;

        SimplifyWithAssumptionsMorpher morpher;
        SymScalar got = morpher.Apply(node);
        EXPECT_TRUE(morpher.AttachedAssumptions()) << row.x;
        ASSERT_EQ(got.type(), rv_expression_with_assumptions) << row.x;
        EXPECT_EQ(Printed(As<RVExpressionWithAssumptions>(got.GetRValue())->Assumptions().Element(0), "text"),
                  row.condition)
            << row.x;
    }
}

// The morpher simplifies what the walk recorded: |2xy| assumes xy > 0, |-3x|
// with x > 0 assumes x > 0, 1/|x| assumes x > 0.
TEST(SimplifyUnderAssumptions, RecordedAssumptionsAreSimplified) {
    SymScalar x = Var("x", 2.0), y = Var("y", 3.0);
    struct Row {
        char const* name;
        SymScalar input;
        SymScalar assumed;
        int sense;
    };
    // At x = 2 the quantity -3x is -6, so its size assumes -3x < 0, which simplifies to x > 0. The
    // expected sense is therefore 0 in every row.
    Row rows[] = {
        {"|2xy|", fabs((Int(2) * x * y)->Evaluate()), (x * y)->Evaluate(), 0},
        {"|-3x|", fabs((Int(-3) * x)->Evaluate()), x, 0},
        {"|2/x|", fabs((Int(2) * pow(x, Int(-1)))->Evaluate()), x, 0},
    };
    for (Row const& row : rows) {
        SimplifyWithAssumptionsMorpher morpher;
        SymScalar got = morpher.Apply(row.input);
        ASSERT_EQ(got.type(), rv_expression_with_assumptions) << row.name;
        SymScalarList const& assumptions = As<RVExpressionWithAssumptions>(got.GetRValue())->Assumptions();
        ASSERT_EQ(assumptions.Count(), 1) << row.name;
        SymScalar assumption = assumptions.Element(0);
        ASSERT_EQ(assumption.type(), rv_assumption) << row.name;
        EXPECT_TRUE(SameTree(assumption->First(), row.assumed)) << row.name << ": " << Text(assumption->First());
        EXPECT_EQ(As<RVAssumption>(assumption.GetRValue())->Code(), row.sense) << row.name;
    }
}

// Under KeepSizesOfVariables the size and the sign of a quantity in variables stand as they are,
// at either side of its zero, and the full simplification under assumptions keeps them; those of
// a constant are still resolved by its value, and outside the guard every one is resolved again.
TEST(SimplifyUnderAssumptions, KeptSizesOfVariablesHoldOnBothSidesOfTheirZero) {
    SymScalar x = Var("x", 2.0);
    SymScalar sized = fabs((Int(-3) * x)->Evaluate());
    SymScalar signed_ = signum((x + Int(-5))->Evaluate());
    // sqrt(2) - 2 is about -0.586, so resolving the size by value must give 2 - sqrt(2).
    SymScalar constant = fabs((pow(Int(2), Frac(1, 2)) + Int(-2))->Evaluate());
    {
        // The guard works for as long as this object lives; the braces end it before the last
        // part, which expects the size to be resolved again.
        KeepSizesOfVariables keep;
        for (double at : {2.0, -2.0}) {
            x.SetRealValue(SCReal(at));
            for (SymScalar const& kept : {sized, signed_}) {
                SymScalar h = kept;
                h.RefreshRealValue();
                SimplifyWithAssumptionsFunctional walk;
                walk.ApplyRecursive(h);
                // Neither the tree nor the list of assumptions may change, whichever sign x has
                // now.
                EXPECT_TRUE(SameTree(h, kept)) << at << ": " << Text(h);
                EXPECT_EQ(walk.m_assumptions.Count(), 0) << at;
            }
            // The full simplification keeps each size, its factors of known sign taken out.
            const SymScalar root = pow((x * x + Int(1))->Evaluate(), Frac(1, 2));
            // The root is positive for any real x and can leave the size; x and y cannot, although
            // y is 0.5 here. For x = 2 and x = -2 alike the rows give 3 * 2 = 6 and 7 * sqrt(5) *
            // 2 / 0.5, about 62.6.
            const SymScalar y = Var("y", 0.5);
            const struct {
                SymScalar input, expected;
            } kept[] = {
                {sized, (Int(3) * fabs(x))->Evaluate()},
                {fabs((Int(-7) * root * x * pow(y, Int(-1)))->Evaluate()),
                 (Int(7) * root * fabs(x) * pow(fabs(y), Int(-1)))->Evaluate()},
            };
            for (const auto& row : kept) {
                SymScalar full = FullSubstituteAndSimplifyMorpher().ApplyPhase4(row.input, true);
                full.RefreshRealValue();
                SymScalar expected = row.expected;
                expected.RefreshRealValue();
                EXPECT_TRUE(SameTree(full, expected)) << at << ": " << Text(full) << " for " << Text(expected);
                EXPECT_DOUBLE_EQ(full.RealValue().AsDouble(), expected.RealValue().AsDouble()) << Text(full);
                EXPECT_GT(full.RealValue().AsDouble(), 0) << Text(full);
            }
        }
        SymScalar h = constant;
        SimplifyWithAssumptionsFunctional walk;
        walk.ApplyRecursive(h);
        // Even under the guard the size of a constant is resolved, as no variable can change its
        // sign.
        EXPECT_NE(h.type(), rv_fabs) << Text(h);
        h.RefreshRealValue();
        EXPECT_DOUBLE_EQ(h.RealValue().AsDouble(), 2 - std::sqrt(2.0));
    }
    // At x = -2 the inside -3x is 6, so the size gives way to its content, and the sign relied on
    // is recorded as one assumption.
    x.SetRealValue(SCReal(-2.0));
    SymScalar h = sized;
    h.RefreshRealValue();
    SimplifyWithAssumptionsFunctional walk;
    walk.ApplyRecursive(h);
    EXPECT_NE(h.type(), rv_fabs) << Text(h);
    EXPECT_EQ(walk.m_assumptions.Count(), 1);
}

} // namespace

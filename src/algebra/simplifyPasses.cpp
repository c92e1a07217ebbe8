/*
 * Rewrites symbolic expressions into simpler forms, one pass per kind of rewriting, and chains
 * those passes into the composite sequences that the pipelines run as phases. Most single passes
 * have the same shape: unshare the tree, let a functional walk and edit it, then renormalise the
 * result. The composites hand a local expression from pass to pass, either through
 * TrySimplification, which works on the expression it is given, or through Apply, whose result
 * replaces it. Order therefore matters, since each pass sees the form the one before it left.
 */
#include "algebra/AlgebraWork.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueKinds.h"
#include "algebra/SymScalarFunctionalQuery.h"
#include "algebra/SymScalarFunctionalSimplify.h"
#include "algebra/SymScalarFunctionalTrig.h"
#include "algebra/polynomial.h"
#include "algebra/simplify.h"
#include "algebra/simplifySupport.h"
#include "base/CEString.h"

using namespace simplify_support;

namespace {

// The expression with its terms collected by powers of x and y; unchanged
// when the exponents are too large to index, or when the collection outgrows
// a trial's allowance: a curve's equation whose coefficients are long roots
// of the figure's numbers would otherwise be multiplied out past every bound,
// and the whole simplification lost with it.
SymScalar BivariatePolynomialOf(SymScalar const& e, SymScalar const& x, SymScalar const& y) {
    // The scope lasts until the function returns, so both the collection into a polynomial and the
    // conversion back by AsSymScalar are charged to the allowance.
    AlgebraWorkScope work(kTrialWorkAllowance);
    try {
        BivariatePolynomial p(e, x, y);
        return p.Fits() ? p.AsSymScalar() : e;
    } catch (AlgebraException const& a) {
        // Only the work limit means "leave the expression as it is"; every other algebra error
        // still reaches the caller.
        if (a.m_code != kAlgebraWorkLimit) throw;
        return e;
    }
}

// A private copy walked by the functional, then renormalised.
SymScalar WalkedAndEvaluated(SymScalarFunctional& functional, SymScalar const& x) {
    // The functional edits nodes in place, and expressions share nodes, so walking x directly
    // would change whatever else holds them. Evaluation has to come last, because the walk changes
    // operands underneath nodes that were normalised with the old ones.
    SymScalar copy = PrivateCopy(x);
    functional.ApplyRecursive(copy);
    return Evaluated(copy);
}

// The kinds whose easy simplification is more than the node itself.
constexpr std::initializer_list<rv_type> kEasilySimplified = {rv_atan, rv_atan2, rv_function_definition};

} // namespace

// ---- composite passes ----

SymScalar FullSimplifyMorpher::Apply(SymScalar const& x0) {
    // The one-call form, which does not go through the phases below. It tries its passes on the
    // expression as a whole, and only the closing removal of squared sines is tried recursively.
    // Integrals, derivatives and evaluate-at nodes are not handled here but in ApplyPhase3.
    SymScalar x(x0);
    ExpandAndSinSquaredRemovalMorpher(rv_sin, rv_cosh).TrySimplification(x);
    TrigSimplifyMorpher().TrySimplification(x);
    RationalSimplifyMorpher().TrySimplification(x);
    RecursiveRationalSimplifyMorpher().TrySimplification(x);
    FactorLiteMorpher().TrySimplification(x);
    SinSquaredRemovalMorpher(rv_sin).TrySimplificationRecursive(x);
    return x;
}

// Settles arctangents and function definitions first, including those inside definitions of
// intermediate variables, so the trigonometric and root trials start from their simplified forms.
SymScalar FullSimplifyMorpher::ApplyPhase1(SymScalar const& x0) {
    DoSimplifyMorpher easy;
    SymScalar x = ApplyEverywhere(easy, x0, kEasilySimplified);
    ExpandAndSinSquaredRemovalMorpher(rv_sin, rv_cosh).TrySimplificationRecursive(x);
    TrigSimplifyMorpher().TrySimplification(x);
    SqrtExpandMorpher().TrySimplification(x);
    return x;
}

SymScalar FullSimplifyMorpher::ApplyPhase2(SymScalar const& x) { return x; }

// The long phase: absolute values and fractions first, then factoring and roots, then the curve
// equation, and last the pending operations (integrals, derivatives, evaluation at a point).
SymScalar FullSimplifyMorpher::ApplyPhase3(SymScalar const& x0) {
    SymScalar x = CombineAbsoluteValuesMorpher().Apply(x0);
    RecursiveRationalSimplifyMorpher().TrySimplification(x);
    // Repeated because the rational trial may bring together absolute values that stood in
    // separate terms or fractions before it.
    x = CombineAbsoluteValuesMorpher().Apply(x);
    RationalSimplifyMorpher().TrySimplification(x);
    x = RemoveEitherOrMorpher().Apply(x);
    x = RemoveIfZeroMorpher().Apply(x);
    FactorLiteMorpher().TrySimplification(x);
    ExpandAndSinSquaredRemovalMorpher(rv_cos, rv_sinh).TrySimplificationRecursive(x);
    CombineSqrtMorpher().TrySimplification(x);
    RootSquaresMorpher().TrySimplification(x);
    x = CombineNegativeRootsMorpher().Apply(x);
    // Implicit curve equations use variables of these names.
    BivariatePolynomialMorpher bivariate(SymScalar(CEString("X"), SCReal(0), false),
                                         SymScalar(CEString("Y"), SCReal(0), false));
    x = bivariate.Apply(x);
    DoIntegralMorpher integrals;
    // Integrals and sums are worked out before the delayed derivatives, and evaluate-at nodes wait
    // until the end. A derivative of an integral thus sees the integrated form, and a point is put
    // into an expression already differentiated.
    x = ApplyEverywhere(integrals, x, {rv_integral, rv_indefinite_integral, rv_unevaluated_sum});
    DoDerivativeMorpher derivatives;
    x = Evaluated(ApplyEverywhere(derivatives, x, {rv_delayed_derivative}));
    // This changes x although it returns nothing: the definitions hang on intermediate variables,
    // which stay shared between copies, and are replaced there. The easy simplification after it
    // then meets evaluated definitions.
    EvaluateEveryDefinition(x);
    DoSimplifyMorpher easy;
    x = ApplyEverywhere(easy, x, kEasilySimplified);
    DoEvaluateAtMorpher evaluate_at;
    return Evaluated(ApplyEverywhere(evaluate_at, x, {rv_evaluate_at}));
}

// The memo lives as long as the morpher and goes into each Apply, so one morpher used on several
// definitions and then on the expression itself keeps a single record of what was tried.
QuickSimplifyMorpher::QuickSimplifyMorpher() : m_tried(std::make_unique<TrialMemo>()) {}
// Defaulted in this unit because unique_ptr needs the complete TrialMemo type to destroy it.
QuickSimplifyMorpher::~QuickSimplifyMorpher() = default;

SymScalar QuickSimplifyMorpher::Apply(SymScalar const& x0) {
    SymScalar x(x0);
    ExpandAndSinSquaredRemovalMorpher(rv_sin, rv_cosh).TrySimplificationRecursive(x, m_tried.get());
    return x;
}

SymScalar ExpandAndSinSquaredRemovalMorpher::Apply(SymScalar const& x0) {
    SymScalar x = Evaluated(PrivateCopy(x0));
    // Both questions are asked before the expansion, and the answers decide which removals run.
    // With neither function present the numerators and denominators are not expanded, but
    // fractional powers and products still are, so the pass can change an expression without
    // either function.
    bool first = ContainsKind(x, static_cast<rv_type>(m_first));
    bool second = ContainsKind(x, static_cast<rv_type>(m_second));
    if (first || second) {
        x = ExpandedNumDenTop(x);
        if (first) x = SinSquaredRemovalMorpher(m_first).Apply(x);
        if (second) x = SinSquaredRemovalMorpher(m_second).Apply(x);
        x = Evaluated(x);
    }
    x = ExpandFractionalPowersMorpher().Apply(x);
    return ExpandedTop(x);
}

// ---- single-purpose passes ----

SymScalar ExpandMorpher::Apply(SymScalar const& x) { return ExpandedTop(x); }

SymScalar ExpandFractionalPowersMorpher::Apply(SymScalar const& x) {
    ExpandFractionalPowersFunctional walk;
    return WalkedAndEvaluated(walk, x);
}

SymScalar RationalSimplifyMorpher::Apply(SymScalar const& x) { return RationalSimplifiedTop(x); }

SymScalar RecursiveRationalSimplifyMorpher::Apply(SymScalar const& x) {
    RationalSimplifyFunctional walk;
    return WalkedAndEvaluated(walk, x);
}

SymScalar FactorLiteMorpher::Apply(SymScalar const& x) {
    FactorLiteFunctional walk;
    return WalkedAndEvaluated(walk, x);
}

SymScalar RemoveEitherOrMorpher::Apply(SymScalar const& x) {
    // ContainsKind does not look into definitions, so a node of this kind that occurs only inside
    // an intermediate variable's definition leaves x as it is. In that case the result shares its
    // tree with the argument.
    if (!ContainsKind(x, rv_either_or)) return x;
    SymScalar copy = PrivateCopy(x);
    RemoveEitherOrFunctional walk;
    walk.ApplyRecursive(copy);
    return copy;
}

SymScalar RemoveIfZeroMorpher::Apply(SymScalar const& x) {
    if (!ContainsKind(x, rv_if_zero)) return x;
    SymScalar copy = PrivateCopy(x);
    RemoveIfZeroFunctional walk;
    walk.ApplyRecursive(copy);
    return copy;
}

SymScalar SinSquaredRemovalMorpher::Apply(SymScalar const& x) {
    SinSquaredRemovalFunctional walk(m_function);
    return WalkedAndEvaluated(walk, x);
}

bool SinSquaredRemovalMorpher::IsApplicable(SymScalar const& x) {
    return ContainsKind(x, static_cast<rv_type>(m_function));
}

SymScalar TanHalfAngleMorpher::Apply(SymScalar const& x) {
    TanHalfAngleSubstitutionFunctional walk;
    SymScalar copy = PrivateCopy(x);
    walk.ApplyRecursive(copy);
    // No separate renormalisation is needed after the walk, because the rational simplifier
    // returns an evaluated expression.
    return RationalSimplifyMorpher().Apply(copy);
}

SymScalar TrigCombineMorpher::Apply(SymScalar const& x) {
    RecursiveTrigCombineFunctional walk;
    return WalkedAndEvaluated(walk, x);
}

// Angle sums are split first, the products multiplied out next, and what remains is combined
// again. For sin(a+b) - cos(a)*sin(b), the split gives sin(a)*cos(b) + cos(a)*sin(b) -
// cos(a)*sin(b), where the last two terms cancel. Without the expansion in the middle, like terms
// would stay hidden inside products of sums.
SymScalar TrigSimplifyMorpher::Apply(SymScalar const& x0) {
    SymScalar x = TrigExpandMorpher().Apply(x0);
    x = ExpandMorpher().Apply(x);
    return TrigCombineMorpher().Apply(x);
}

SymScalar ExpCombineMorpher::Apply(SymScalar const& x) {
    RecursiveExpCombineFunctional walk;
    return WalkedAndEvaluated(walk, x);
}

bool ExpCombineMorpher::IsApplicable(SymScalar const& x) { return ContainsKind(x, rv_exp); }

SymScalar BivariatePolynomialMorpher::Apply(SymScalar const& x0) {
    SymScalar x(x0);
    // An expression in only one of the two variables is not a curve equation and is returned
    // untouched.
    if (!x.Contains(m_x) || !x.Contains(m_y)) return x;
    if (x.type() != rv_equal) return BivariatePolynomialOf(x, m_x, m_y);
    auto* equation = As<EqualRValue>(x.GetRValue());
    // Only an equation with zero on the right is collected: X*Y + 2*X*Y = 0 has its left side
    // gathered by powers, while Y = X^2 comes back unchanged. The rebuilt equation keeps the
    // ellipse flag of the old one.
    if (!x->Second().IsZero()) return x;
    return SymScalar(
        new EqualRValue(BivariatePolynomialOf(x->First(), m_x, m_y), SymScalar(0), equation->EllipseFlag(), true));
}

// Simplifies under assumptions and, when some of those collected on the walk are worth stating,
// returns the result wrapped together with them. m_attached describes the latest call only, so it
// must be read before the morpher is applied again.
SymScalar SimplifyWithAssumptionsMorpher::Apply(SymScalar const& x0) {
    SymScalar x = PrivateCopy(x0);
    SimplifyWithAssumptionsFunctional walk;
    walk.ApplyRecursive(x);
    x = Evaluated(x);
    m_attached = false;
    if (walk.m_assumptions.Count() == 0) return x;
    // Latest first; assumptions about numbers alone say nothing.
    SymScalarList kept;
    for (int i = walk.m_assumptions.Count() - 1; i >= 0; --i) {
        SymScalar assumption = walk.m_assumptions.Element(i);
        // Simplify edits the assumption node itself, so the handle is given contents of its own
        // first.
        assumption.OwnContents();
        if (assumption.type() == rv_assumption) As<RVAssumption>(assumption.GetRValue())->Simplify();
        OrderedSymScalarSet variables;
        assumption.VarList(&variables);
        // The duplicate test comes after the simplification, so two assumptions that become the
        // same count once. As the loop runs backwards, the later of the two keeps its place.
        if (variables.Count() == 0 || kept.contains_identical_entity(assumption)) continue;
        kept.add(assumption);
    }
    if (kept.Count() == 0) return x;
    m_attached = true;
    return SymScalar(new RVExpressionWithAssumptions(x, kept));
}

SymScalar CombineNegativeRootsMorpher::Apply(SymScalar const& x) {
    CombineNegativeRootsFunctional walk;
    return WalkedAndEvaluated(walk, x);
}

SymScalar CombineAbsoluteValuesMorpher::Apply(SymScalar const& x) {
    // Only products with absolute values change: without one, the walk would
    // only copy.
    if (!ContainsKind(x, rv_fabs)) return Evaluated(x);
    CombineAbsoluteValuesFunctional walk;
    return WalkedAndEvaluated(walk, x);
}

SymScalar CombineSqrtMorpher::Apply(SymScalar const& x) {
    CombineSqrtFunctional walk;
    return WalkedAndEvaluated(walk, x);
}

SymScalar SqrtExpandMorpher::Apply(SymScalar const& x) {
    SymScalar copy = PrivateCopy(x);
    SqrtExpandFunctional walk;
    walk.ApplyRecursive(copy);
    // When the walk changed no root, the costly expansion and rational simplification are skipped.
    if (!walk.m_changed) return copy;
    copy = ExpandedTop(copy);
    return RecursiveRationalSimplifyMorpher().Apply(copy);
}

// TrigExpandTop rewrites the scalar it is called on, so it is given a private temporary and x
// keeps its form.
SymScalar TrigExpandMorpher::Apply(SymScalar const& x) { return PrivateCopy(x).TrigExpandTop(); }

SymScalar CompleteSquaresMorpher::Apply(SymScalar const& x) {
    CompleteSquaresFunctional walk(m_x, m_y);
    return WalkedAndEvaluated(walk, x);
}

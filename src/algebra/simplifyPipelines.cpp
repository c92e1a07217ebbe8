/*
 * Runs the phases of the full and the partial simplification pipeline, all in order or a single
 * one on request. The full pipeline substitutes intermediate variables, simplifies, and ends with
 * a loop that simplifies under assumptions until no resolvable size is left or the iteration limit
 * is reached. The partial pipeline substitutes variables one at a time within size and cost
 * limits, and closes by running its first phase again. Phase 2 passes its argument through in
 * both, and phase 0 of the full pipeline is not part of the complete run.
 */
#include "algebra/AlgebraWork.h"
#include "algebra/ModularZeroTest.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalarFunctionalQuery.h"
#include "algebra/SymScalarFunctionalSimplify.h"
#include "algebra/simplify.h"
#include "algebra/simplifySupport.h"

using namespace simplify_support;

// ==== full pipeline ====

namespace {

// The value cached on the figure is zero up to the rounding of a long
// computation: the cheap filter before the exact test.
bool VanishesNumerically(SymScalar const& x) {
    double const value = x.RealValue().AsDouble();
    // value == value fails only for NaN, so a quantity without a numeric value never counts as
    // vanishing. A cached 4e-8 goes on to the exact test, while 0.002 is ruled out here at no
    // further cost.
    return value == value && value < 1e-6 && value > -1e-6;
}

} // namespace

SymScalar FullSubstituteAndSimplifyMorpher::ApplyPhased(SymScalar const& x, bool assumptions, SimplifyPhase phase) {
    // One total covers the whole call, so when all phases run they draw on the same allowance.
    AlgebraWorkTotal work(kSimplificationWorkAllowance);
    switch (phase) {
    case simplify_all_phases: {
        // A quantity that vanishes on the whole figure (a theorem of the
        // figure) is 0: the passes below would expand it first, often past
        // every allowance, and give back a long form of zero.
        if (VanishesNumerically(x) && IsIdenticallyZeroModular(x)) return SymScalar(0);
        SymScalar s = ApplyPhase1(x, assumptions);
        s = ApplyPhase2(s, assumptions);
        s = ApplyPhase3(s, assumptions);
        return ApplyPhase4(s, assumptions);
    }
    case simplify_phase_0: return ApplyPhase0(x, assumptions);
    case simplify_phase_1: return ApplyPhase1(x, assumptions);
    case simplify_phase_2: return ApplyPhase2(x, assumptions);
    case simplify_phase_3: return ApplyPhase3(x, assumptions);
    case simplify_phase_4: return ApplyPhase4(x, assumptions);
    }
    return x;
}

SymScalar FullSubstituteAndSimplifyMorpher::ApplyPhase0(SymScalar const& x0, bool) {
    SymScalar x = SubstituteSimpleIVMorpher().Apply(x0);
    // Equivalent variables are merged before the definitions are simplified, so that a definition
    // held under two names is not worked through twice.
    x = ConsolidateEquivalentIVMorpher().Apply(x);
    QuickSimplifyMorpher quick;
    SimplifyEveryDefinition(quick, x);
    // Uses the same morpher as the definitions did, and with it the memo of trials already made.
    x = quick.Apply(x);
    PerformSolveMorpher solve;
    x = ApplyEverywhere(solve, x, {rv_solve});
    EvaluateSumsMorpher sums;
    return ApplyEverywhere(sums, x, {rv_unevaluated_sum});
}

SymScalar FullSubstituteAndSimplifyMorpher::ApplyPhase1(SymScalar const& x0, bool) {
    SymScalar x = SimplifyAndSubstituteMorpher().Apply(x0);
    x = Evaluated(x);
    return FullSimplifyMorpher().ApplyPhase1(x);
}

SymScalar FullSubstituteAndSimplifyMorpher::ApplyPhase2(SymScalar const& x, bool) { return x; }

SymScalar FullSubstituteAndSimplifyMorpher::ApplyPhase3(SymScalar const& x0, bool assumptions) {
    SymScalar x = FullSimplifyMorpher().ApplyPhase3(x0);
    ExpCombineMorpher().TrySimplification(x);
    PerformImplicitizationMorpher implicitize(assumptions);
    x = ApplyEverywhere(implicitize, x, {rv_implicitize});
    SimplifyEquationMorpher equations;
    // Comes after the implicitization so that any equation that step produces is simplified too.
    return ApplyEverywhere(equations, x, {rv_equal});
}

namespace {

// Phase 2 and 3 of the passes and the trigonometric trial, only on small
// expressions; the rational trial after them when asked.
void FinalPasses(SymScalar& x, bool rational_trial) {
    // Expressions at or above the node limit keep the form they have: the passes below would cost
    // too much on them.
    if (NodeCount(x) >= kFinalPassNodeLimit) return;
    FullSimplifyMorpher full;
    x = full.ApplyPhase2(x);
    x = full.ApplyPhase3(x);
    TrigSimplifyMorpher().TrySimplification(x);
    if (rational_trial) RationalSimplifyMorpher().TrySimplification(x);
}

// Finds an absolute value or a sign that the simplification under assumptions resolves.
class ResolvableSize : public RecurseFirstSymScalarFunctional {
public:
    // Sizes that KeepSizesOfVariables keeps are passed over. If they counted, an expression whose
    // remaining absolute values are all meant to stay would ask for another iteration until the
    // limit.
    void Apply(SymScalar& s) override {
        if (!found && (s.type() == rv_fabs || s.type() == rv_signum) && !KeepSizesOfVariables::Keeps(s->First()))
            found = true;
    }
    bool found = false;
};

// Arctangents and piecewise nodes justify only the first iteration. They may well survive it, and
// would otherwise keep the loop running without progress.
bool NeedsAssumptionIteration(SymScalar const& x, bool first) {
    ResolvableSize sizes;
    SymScalar walked(x);
    sizes.ApplyRecursive(walked);
    if (sizes.found) return true;
    return first && (ContainsKind(x, rv_atan) || ContainsKind(x, rv_piecewise));
}

} // namespace

SymScalar FullSubstituteAndSimplifyMorpher::ApplyPhase4(SymScalar const& x0, bool assumptions) {
    SymScalar x(x0);
    FinalPasses(x, false);
    if (!assumptions) return x;
    for (int iteration = 0; iteration < kMaxAssumptionIterations; ++iteration) {
        if (!NeedsAssumptionIteration(x, iteration == 0)) break;
        x = SimplifyWithAssumptionsMorpher().Apply(x);
        x = Evaluated(x);
        // Resolving a size can open new cancellations, as |a| - a turns into a - a, so the
        // ordinary passes run again on the result of every iteration.
        x = FullSimplifyMorpher().ApplyPhase1(x);
        RationalSimplifyMorpher().TrySimplification(x);
        FinalPasses(x, true);
    }
    if (ContainsKind(x, rv_fabs)) {
        // Absolute values still present after the loop are factored as a last step. The functional
        // edits nodes in place, hence the private copy before it and the evaluation after it.
        FactorKeptSizesFunctional sizes;
        x = PrivateCopy(x);
        sizes.ApplyRecursive(x);
        x = Evaluated(x);
    }
    return x;
}

// ==== partial pipeline ====

SymScalar PartialSubstituteAndSimplifyMorpher::ApplyPhased(SymScalar const& x, SimplifyPhase phase) {
    switch (phase) {
    case simplify_all_phases: {
        SymScalar s = ApplyPhase1(x);
        s = ApplyPhase2(s);
        return ApplyPhase3(s);
    }
    case simplify_phase_1: return ApplyPhase1(x);
    case simplify_phase_2: return ApplyPhase2(x);
    case simplify_phase_3: return ApplyPhase3(x);
    // Phases 0 and 4 do not exist in this pipeline; asking for one returns x unchanged.
    default: return x;
    }
}

SymScalar PartialSubstituteAndSimplifyMorpher::ApplyPhase1(SymScalar const& x0) {
    PerformImplicitizationMorpher implicitize(m_assumptions);
    SymScalar x = ApplyEverywhere(implicitize, x0, {rv_implicitize});
    EvaluateEveryDefinition(x);
    x = ConsolidateEquivalentIVMorpher().Apply(x);
    QuickSimplifyMorpher quick;
    SimplifyEveryDefinition(quick, x);
    x = quick.Apply(x);
    // Variables are first chosen one by one within the limits, and SubstituteIntoMorpher then
    // works on what is left under the same size limit. Both use the quick morpher, so its memo
    // carries over from the definitions.
    x = Evaluated(SubstituteIVs(x, &quick));
    x = Evaluated(SubstituteIntoMorpher(&quick, m_size_limit).Apply(x));
    FullSimplifyMorpher full;
    // The definitions that survived substitution get the one-call full simplification. They change
    // beneath x, which is why x is evaluated again before its own passes.
    SimplifyEveryDefinition(full, x);
    x = Evaluated(x);
    return full.ApplyPhase1(x);
}

SymScalar PartialSubstituteAndSimplifyMorpher::ApplyPhase2(SymScalar const& x) { return x; }

SymScalar PartialSubstituteAndSimplifyMorpher::ApplyPhase3(SymScalar const& x0) {
    FullSimplifyMorpher full;
    SymScalar x = full.ApplyPhase3(x0);
    if (m_assumptions) {
        SimplifyWithAssumptionsMorpher with_assumptions;
        x = with_assumptions.Apply(x);
        // Phase 1 is repeated here only when assumptions were attached, since only then has the
        // expression been wrapped in a new node.
        if (with_assumptions.AttachedAssumptions()) {
            x = full.ApplyPhase1(x);
            x = full.ApplyPhase2(x);
        }
    }
    // Ends with the first phase so that variables whose definitions have become small enough can
    // still be substituted.
    return ApplyPhase1(x);
}

// Substitutes one intermediate variable per round until none is left or none fits the limits.
SymScalar PartialSubstituteAndSimplifyMorpher::SubstituteIVs(SymScalar const& x0, ExpressionMorpher* morpher) {
    SymScalar x(x0);
    SymScalar previous;
    for (;;) {
        // Counted afresh in every round, because each substitution changes how often the other
        // variables occur and how large their definitions are.
        IVUseCountFunctional uses;
        SymScalar walked(x);
        uses.ApplyRecursive(walked);
        SymScalar cheapest;
        SymScalar smallest;
        int cost = 0;
        int size = 0;
        if (!uses.BestSubstitutionCandidate(cheapest, cost, smallest, size)) break;
        SymScalar chosen;
        // Size is asked before cost. With a size limit of 10 and a cost limit of 50, a smallest
        // candidate of size 4 is taken whatever the cost; if the smallest has size 12, the
        // cheapest is taken when its cost is below 50, and otherwise the loop ends.
        if (size < m_size_limit) {
            chosen = smallest;
        } else if (cost < m_cost_limit) {
            chosen = cheapest;
        } else {
            break;
        }
        // A variable that survives its own substitution (a definition that
        // uses it) would be chosen for ever.
        if (chosen.GetRValue() == previous.GetRValue()) break;
        previous = chosen;
        // The substitution rewrites x in place, and in the first round x still shares its tree
        // with x0.
        x.OwnContents();
        SimplifyAndSubstituteSpecificIVFunctional substitute(morpher, chosen);
        substitute.ApplyRecursive(x);
    }
    return x;
}

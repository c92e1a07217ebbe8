/*
 * Replaces intermediate variables in an expression by their definitions, with a different rule in
 * each morpher for which variables go. The usual path is a private copy, a walk that replaces
 * handles in place, then Evaluated on the changed tree. Definitions stay shared between
 * expressions, so a definition evaluated or simplified on the way is changed for its other users
 * too.
 */
#include "algebra/RValueVariables.h"
#include "algebra/SymScalarFunctionalSimplify.h"
#include "algebra/simplify.h"
#include "algebra/simplifySupport.h"

using namespace simplify_support;

namespace {

// Every arrival at a variable of stickiness at most 99 is written out.
class SubstituteEveryArrivalIVFunctional : public SubstituteIVFunctional {
public:
    void VisitedAgain(SymScalar& handle) override { Apply(handle); }
};

// The gradual morpher lowers stickiness by one per walk: a bound on the walks
// keeps a huge stickiness from running for ever.
constexpr int kMaxGradualWalks = 256;

} // namespace

SymScalar SubstituteSimpleIVMorpher::Apply(SymScalar const& x0) {
    SymScalar x = PrivateCopy(x0);
    SubstituteSimpleIVFunctional substitute(1);
    substitute.ApplyRecursive(x);
    return Evaluated(x);
}

SymScalar SimplifyAndSubstituteMorpher::Apply(SymScalar const& x0) {
    SymScalar x = PrivateCopy(x0);
    EvaluateEveryDefinition(x);
    QuickSimplifyMorpher quick;
    // The walk keeps a pointer to quick, which must therefore outlive it. One instance for the
    // whole walk also lets trial outcomes from one definition serve the next.
    SimplifyAndSubstituteIVFunctional substitute(&quick);
    substitute.ApplyRecursive(x);
    return Evaluated(x);
}

SymScalar SubstituteMorpher::Apply(SymScalar const& x0) {
    SymScalar x = PrivateCopy(x0);
    EvaluateEveryDefinition(x);
    SubstituteEveryArrivalIVFunctional substitute;
    substitute.ApplyRecursive(x);
    return Evaluated(x);
}

SymScalar SubstituteIntoMorpher::Apply(SymScalar const& x0) {
    SubstituteIntoTooSimpleIVFunctional into(m_morpher, m_limit);
    // The top expression is handled on its own first; the walk then runs over whatever that step
    // returned.
    SymScalar x = into.PerhapsSubstituteInto(x0);
    into.ApplyRecursive(x);
    return x;
}

SymScalar ConsolidateEquivalentIVMorpher::Apply(SymScalar const& x0) {
    SymScalar x = PrivateCopy(x0);
    OrderedSymScalarSet duplicates;
    FindIdenticalIVsFunctional find(&duplicates);
    find.ApplyRecursive(x);
    if (duplicates.Count() == 0) return x;
    SubstituteIVListFunctional substitute(&duplicates);
    substitute.ApplyRecursive(x);
    return Evaluated(x);
}

void ConsolidateEquivalentIVMorpher::ApplyToPair(SymScalar& a, SymScalar& b) {
    a.OwnContents();
    b.OwnContents();
    OrderedSymScalarSet duplicates;
    // One functional over both keeps one set of variables seen.
    FindIdenticalIVsFunctional find(&duplicates);
    // Both trees are searched before either is changed. Since a goes first, of two equal
    // definitions, one in each tree, the variable met in a keeps its name.
    find.ApplyRecursive(a);
    find.ApplyRecursive(b);
    if (duplicates.Count() == 0) return;
    SubstituteIVListFunctional substitute_a(&duplicates);
    substitute_a.ApplyRecursive(a);
    SubstituteIVListFunctional substitute_b(&duplicates);
    substitute_b.ApplyRecursive(b);
    a = Evaluated(a);
    b = Evaluated(b);
}

SymScalar GraduallySimplifyAndSubstituteMorpher::Apply(SymScalar const& x0) {
    SymScalar x = PrivateCopy(x0);
    EvaluateEveryDefinition(x);
    QuickSimplifyMorpher quick;
    FullSimplifyMorpher full;
    for (int walk = 0; walk < kMaxGradualWalks; ++walk) {
        StickinessBasedSimplifyAndSubstituteIVFunctional substitute(&quick);
        x.OwnContents();
        substitute.ApplyRecursive(x);
        x = Evaluated(x);
        x = full.ApplyPhase1(x);
        x = full.ApplyPhase2(x);
        // Tested after the two phases, so phase 3 receives a tree that has been through them even
        // when the first walk counts nothing.
        if (substitute.m_counter == 0) break;
    }
    return full.ApplyPhase3(x);
}

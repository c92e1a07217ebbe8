#pragma once

// Functionals through which the simplifier lifts a node-level rewrite or a
// morpher to a whole tree, and the substitution tests of its
// intermediate-variable morphers. The caller hands them private trees: they
// replace operand handles in place.

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "algebra/SymScalarFunctional.h"
#include "algebra/SymScalarFunctionalMaintenance.h"
#include "algebra/SymScalarList.h"

class ExpressionMorpher;
class RValue;
class RVIntermediateVariable;

// Replaces every node, children first, by the morpher's Apply of it. With the
// flag it also rewrites the definition of each intermediate variable met, once
// per variable and walk, on a private copy of the definition.
class RecursiveApplyMorpherFunctional : public SymScalarFunctional {
public:
    RecursiveApplyMorpherFunctional(ExpressionMorpher* morpher, bool into_intermediates)
        : m_morpher(morpher), m_into_intermediates(into_intermediates) {}
    bool RecurseIntoIntermediateVariables() override { return m_into_intermediates; }
    void ApplyRecursive(SymScalar& handle) override;
    void Apply(SymScalar& handle) override;

private:
    ExpressionMorpher* m_morpher;
    bool m_into_intermediates;
    // Handles keep the entered variables alive, so addresses are not reused.
    SymScalarList m_entered_list;
    std::unordered_set<RValue const*> m_entered;
};

// The outcomes of one morpher's trials by their input. The inputs are kept,
// and the walks never edit a tried operand in place, so an input stays what
// was tried.
class TrialMemo {
public:
    // Whether an input canonically equal to x was tried; its outcome if so.
    bool Find(SymScalar const& x, SymScalar& outcome);
    void Add(SymScalar const& input, SymScalar const& outcome);
    // x replaced by the outcome of the morpher's trial on it: the remembered
    // one, or a new trial's, then remembered. An outcome cut short by an
    // allowance around the trial is remembered only when the caller asks: a
    // memo shared with later walks must not hand them an outcome of a smaller
    // allowance. Where no more work is left than such a trial had, the trial
    // is not made again: its work is counted as passing the end, as it would.
    // With no work left at all x stays as it is, as the trial would leave it.
    void Try(ExpressionMorpher& morpher, SymScalar& x, bool keep_abandoned);

private:
    struct Tried {
        SymScalar input;
        SymScalar outcome;
    };
    // A trial cut short by an allowance around it, with the work it had: it
    // needs more, so with no more left it is cut short again.
    struct Cut {
        SymScalar input;
        uint64_t work;
    };
    // By structural hash; only looked up, never iterated.
    std::unordered_map<uint32_t, std::vector<Tried>> m_tried;
    std::unordered_map<uint32_t, std::vector<Cut>> m_cut;
};

// Runs the morpher's trial on each direct operand of a non-polynomial node.
// An operand canonically equal to one tried before gets that trial's outcome
// without a second trial: an expression with its intermediate variables
// written out repeats the same roots and function arguments many times over.
// The memo is the walk's own, or one shared by the walks of a caller. Once
// the allowance the walk's trials share is spent, the walk stops: the
// operands replaced so far keep their replacements.
class RecursiveTrySimplificationFunctional : public NonPolyRecurseFirstSymScalarFunctional {
public:
    RecursiveTrySimplificationFunctional(ExpressionMorpher* morpher, TrialMemo* memo)
        : m_morpher(morpher), m_memo(memo ? memo : &m_own) {}
    void ApplyRecursive(SymScalar& handle) override;
    void Apply(SymScalar& handle) override;

private:
    ExpressionMorpher* m_morpher;
    TrialMemo m_own;
    TrialMemo* m_memo;
};

// Each node replaced by its rational simplification; an equation without its
// whole-equation flag has only its two sides simplified.
class RationalSimplifyFunctional : public RecurseFirstSymScalarFunctional {
public:
    void ApplyRecursive(SymScalar& handle) override;
    void Apply(SymScalar& handle) override;
};

// Each sum replaced by its square-free factorisation; an equation without its
// whole-equation flag has only its two sides factored.
class FactorLiteFunctional : public RecurseFirstSymScalarFunctional {
public:
    void ApplyRecursive(SymScalar& handle) override;
    void Apply(SymScalar& handle) override;
};

// Each sum replaced by its completed squares in the two variables.
class CompleteSquaresFunctional : public RecurseFirstSymScalarFunctional {
public:
    CompleteSquaresFunctional(SymScalar const& x, SymScalar const& y) : m_x(x), m_y(y) {}
    void Apply(SymScalar& handle) override;

private:
    SymScalar m_x;
    SymScalar m_y;
};

// A sum to a rational power p/q with p > q becomes the sum to the power
// p mod q over q times the expanded sum to the integer part.
class ExpandFractionalPowersFunctional : public RecurseFirstSymScalarFunctional {
public:
    void Apply(SymScalar& handle) override;
};

// Even integer powers of one function rewritten through its partner; reaches
// only powers met through sums, products and positive integer powers.
class SinSquaredRemovalFunctional : public PolyRecurseFirstSymScalarFunctional {
public:
    explicit SinSquaredRemovalFunctional(int function) : m_function(function) {}
    void Apply(SymScalar& handle) override;

private:
    int m_function;
};

// Denesting of square roots sqrt(x + y) where y holds a root.
namespace SqrtExpander {
// A root, or a product with a root factor.
bool isSqrtTerm(SymScalar const& h);
// The first root term of a sum as root, the other terms summed as rest.
bool splitSum(SymScalar const& s, SymScalar& rest, SymScalar& root);
SymScalar rewrite(SymScalar x, SymScalar y);
// A square root (or its reciprocal) of a two-term sum with a root term,
// denested into out.
bool perhapsExpand(SymScalar const& h, SymScalar& out);
} // namespace SqrtExpander

// Denests square roots; once one changed, every node visited afterwards is
// expanded again.
class SqrtExpandFunctional : public RecurseFirstSymScalarFunctional {
public:
    void Apply(SymScalar& handle) override;

    bool m_changed = false;
};

// Root factors of a product merged under one root.
class CombineSqrtFunctional : public RecurseFirstSymScalarFunctional {
public:
    void Apply(SymScalar& handle) override;
};

// Square factors of the radicand of an even root taken out as absolute values
// into out; false when the radicand has none.
bool TakeSquaresOutOfRoot(SymScalar const& root, SymScalar& out);

// Each even root whose radicand loses its square factors, when that makes it
// simpler.
class RootSquaresFunctional : public RecurseFirstSymScalarFunctional {
public:
    void Apply(SymScalar& handle) override;
};

// Absolute-value factors of a product (and their reciprocals) merged.
class CombineAbsoluteValuesFunctional : public RecurseFirstSymScalarFunctional {
public:
    void Apply(SymScalar& handle) override;
};

// An even number of square roots of negative quantities in a product combined
// into real roots, with the sign of the powers of i.
class CombineNegativeRootsFunctional : public RecurseFirstSymScalarFunctional {
public:
    void Apply(SymScalar& handle) override;
};

// sin, cos by t = tan(u/2); sinh, cosh by t = tanh(u/2).
class TanHalfAngleSubstitutionFunctional : public RecurseFirstSymScalarFunctional {
public:
    void Apply(SymScalar& handle) override;
};

// Each if-zero node replaced by its value for a non-zero test.
class RemoveIfZeroFunctional : public RecurseFirstSymScalarFunctional {
public:
    void Apply(SymScalar& handle) override;
};

// Each either-or node replaced by its alternative with fewer nodes.
class RemoveEitherOrFunctional : public RecurseFirstSymScalarFunctional {
public:
    void Apply(SymScalar& handle) override;
};

// Each expression with assumptions replaced by its bare expression.
class StripAssumptionsFunctional : public RecurseFirstSymScalarFunctional {
public:
    void Apply(SymScalar& handle) override;
};

// Chooses, by the current numeric values, the branch of each absolute value,
// sign, power of zero, arctangent of a tangent and piecewise expression,
// recording the assumption (or the piecewise condition) under which it holds. Integrals are neither entered nor
// rewritten.
// Whether the expression names a variable, inside the intermediate variables it names too.
bool NamesAVariable(SymScalar const& x);

// While one is alive on its thread, the simplification under assumptions keeps the absolute values
// and signs of quantities that name a variable: the branch the current values choose holds only on
// one side of the quantity's zero, the size wherever the variables stand. A closed form that is to
// hold across the whole figure is simplified under one.
class KeepSizesOfVariables {
public:
    KeepSizesOfVariables();
    ~KeepSizesOfVariables();
    KeepSizesOfVariables(KeepSizesOfVariables const&) = delete;
    KeepSizesOfVariables& operator=(KeepSizesOfVariables const&) = delete;
    // Whether the size of this quantity is kept, not resolved by its current value.
    static bool Keeps(SymScalar const& quantity);

private:
    bool m_before;
};

// A kept size of a product written as the product of its factors' sizes: the factors of known sign
// and the roots of even index stand outside as themselves or negated, a whole power of the rest as
// that power of its size.
// |(-7)·q| is 7·|q|, |r·s/q| with roots r and s is r·s·|q|^(-1).
class FactorKeptSizesFunctional : public RecurseFirstSymScalarFunctional {
public:
    void Apply(SymScalar& handle) override;
};

class SimplifyWithAssumptionsFunctional : public ConservativeRecurseFirstSymScalarFunctional {
public:
    bool KeepRecursing(SymScalar& handle) override;
    void Apply(SymScalar& handle) override;

    // Assumption nodes and conditions, in the order recorded.
    SymScalarList m_assumptions;

private:
    // Records e > 0 (sense 0) or e < 0 (sense 1).
    void Record(SymScalar const& e, int sense);
};

// ---- substitution tests of the intermediate-variable morphers ----

// The two substitutions below replace every arrival at a selected variable,
// not only the first: a shared variable node occurs once per use.

// Substitutes the variables whose definition has at most the limit of nodes.
class SubstituteSimpleIVFunctional : public SubstituteIVFunctional {
public:
    explicit SubstituteSimpleIVFunctional(int limit) : m_limit(limit) {}
    bool ShouldSubstitute(RVIntermediateVariable* iv) override;
    void VisitedAgain(SymScalar& handle) override { Apply(handle); }

private:
    int m_limit;
};

// Substitutes the listed variables (the same nodes); the list is not owned.
class SubstituteIVListFunctional : public SubstituteIVFunctional {
public:
    explicit SubstituteIVListFunctional(OrderedSymScalarSet* list) : m_list(list) {}
    bool ShouldSubstitute(RVIntermediateVariable* iv) override;
    void VisitedAgain(SymScalar& handle) override { Apply(handle); }

private:
    OrderedSymScalarSet* m_list;
};

// Substitutes the one variable canonically equal to the given one.
class SimplifyAndSubstituteSpecificIVFunctional : public SelectivelySimplifyAndSubstituteIVFunctional {
public:
    SimplifyAndSubstituteSpecificIVFunctional(ExpressionMorpher* morpher, SymScalar const& variable)
        : SelectivelySimplifyAndSubstituteIVFunctional(morpher), m_variable(variable) {}
    bool ShouldSubstitute(RVIntermediateVariable* iv) override;

private:
    SymScalar m_variable;
};

// Substitutes the variables whose stickiness has run out; every other
// variable passed by loses one point of stickiness and is counted.
class StickinessBasedSimplifyAndSubstituteIVFunctional : public SelectivelySimplifyAndSubstituteIVFunctional {
public:
    using SelectivelySimplifyAndSubstituteIVFunctional::SelectivelySimplifyAndSubstituteIVFunctional;
    bool ShouldSubstitute(RVIntermediateVariable* iv) override;
    void OnDidntSubstitute(RVIntermediateVariable* iv) override;

    int m_counter = 0;
};

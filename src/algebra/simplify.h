#pragma once

// The simplifier: the settings and phases of a simplification request, the
// two phased pipelines, the rewriting passes they are assembled from, the
// operation morphers that carry out pending operations, and the morphers that
// decide which intermediate variables are written out.
//
// Every class here is an ExpressionMorpher: Apply returns a rewritten copy and
// never changes the argument's own tree. Intermediate variables stay shared
// when an expression is made private, so a step that rewrites a definition is
// seen by every expression that uses the variable.

#include <cstdint>
#include <memory>

#include "algebra/ExpressionMorpher.h"
#include "algebra/SymScalar.h"

// -1 runs every phase of the chosen pipeline in order; 0 to 4 select one.
enum SimplifyPhase : int {
    simplify_all_phases = -1,
    simplify_phase_0 = 0,
    simplify_phase_1 = 1,
    simplify_phase_2 = 2,
    simplify_phase_3 = 3,
    simplify_phase_4 = 4,
};

struct MathSimplifyProfile {
    // Partial pipeline: a variable whose definition has fewer nodes is written
    // out; also the node limit below which variables are substituted into
    // small expressions.
    int32_t substituteSizeLimit;
    // Partial pipeline: the variable of least uses x definition nodes is
    // written out while that product stays below this.
    int32_t substituteCostLimit;
    // The full pipeline instead of the partial one.
    bool fullSubstitution;
    // Resolve absolute values, signs, arctangents and piecewise branches by
    // the current numeric values.
    bool useAssumptions;
    // Replace the expression by its Taylor approximation (phase 1 only).
    bool taylorApproximation;
    int16_t taylorOrder;
};

inline constexpr MathSimplifyProfile MINIMAL_UNSUBSTITUTE_MATH_PROFILE{2, 2, false, false, false, 1};
inline constexpr MathSimplifyProfile DEFAULT_UNSUBSTITUTE_MATH_PROFILE{30, 250, false, false, false, 1};
inline constexpr MathSimplifyProfile DEFAULT_SUBSTITUTE_MATH_PROFILE{1000, 10000, true, false, false, 1};

// Pipelines run their last, expensive passes only below this many nodes.
inline constexpr int kFinalPassNodeLimit = 150;
// How far a trial's rewrite may stand from the number of the expression it replaces, relative to
// the larger of the two and 1: a long form's rounding passes, a changed number does not.
inline constexpr double kTrialNumberTolerance = 1e-10;
// How far a trial's rewrite may cancel in one sum (its terms' magnitudes over the sum's): beyond
// this the fifteen digits of its numbers' text leave fewer than the closed form's judge asks.
inline constexpr double kTrialMostCancellation = 1e4;
// Upper bound of the assumption iterations of full phase 4: an absolute value
// inside an integral that stays unevaluated is never removed, so the loop
// would otherwise not end.
inline constexpr int kMaxAssumptionIterations = 16;

// ==== trial base of the trigonometric passes ====

// Applicable when the tree holds a sine or a cosine (outside definitions).
class TrigExpressionMorpher : public ExpressionMorpher {
public:
    bool IsApplicable(SymScalar const& expression) override;
};

// ==== sameness of two expressions ====

class ExpressionComparison {
public:
    virtual bool AreSame(SymScalar const& a, SymScalar const& b) = 0;
    virtual ~ExpressionComparison() = default;
};

// Same when the difference is numerically below 1e-6, or simplifies to 0.
class SimplifyExpressionComparison : public ExpressionComparison {
public:
    bool AreSame(SymScalar const& a, SymScalar const& b) override;
};

// ==== pipelines ====

class FullSubstituteAndSimplifyMorpher : public ExpressionMorpher {
public:
    SymScalar Apply(SymScalar const& x) override { return Apply(x, false); }
    SymScalar Apply(SymScalar const& x, bool assumptions) { return ApplyPhased(x, assumptions, simplify_all_phases); }
    // Phases 0 to 4 alone; -1 runs 1, 2, 3, 4; anything else an unchanged copy.
    SymScalar ApplyPhased(SymScalar const& x, bool assumptions, SimplifyPhase phase);
    SymScalar ApplyPhase0(SymScalar const& x, bool assumptions);
    SymScalar ApplyPhase1(SymScalar const& x, bool assumptions);
    SymScalar ApplyPhase2(SymScalar const& x, bool assumptions);
    SymScalar ApplyPhase3(SymScalar const& x, bool assumptions);
    SymScalar ApplyPhase4(SymScalar const& x, bool assumptions);
};

class PartialSubstituteAndSimplifyMorpher : public ExpressionMorpher {
public:
    PartialSubstituteAndSimplifyMorpher(int size_limit, int cost_limit, bool assumptions)
        : m_cost_limit(cost_limit), m_size_limit(size_limit), m_assumptions(assumptions) {}
    SymScalar Apply(SymScalar const& x) override { return ApplyPhased(x, simplify_all_phases); }
    // Phases 1 to 3 alone; -1 runs 1, 2, 3; anything else an unchanged copy.
    SymScalar ApplyPhased(SymScalar const& x, SimplifyPhase phase);
    SymScalar ApplyPhase1(SymScalar const& x);
    SymScalar ApplyPhase2(SymScalar const& x);
    SymScalar ApplyPhase3(SymScalar const& x);
    // Writes out, one at a time, the small variables and then the cheap ones
    // by the two limits, simplifying each definition with the morpher first.
    SymScalar SubstituteIVs(SymScalar const& x, ExpressionMorpher* morpher);

private:
    int m_cost_limit;
    int m_size_limit;
    bool m_assumptions;
};

// ==== rewriting passes ====

class FullSimplifyMorpher : public ExpressionMorpher {
public:
    SymScalar Apply(SymScalar const& x) override;
    SymScalar ApplyPhase1(SymScalar const& x);
    SymScalar ApplyPhase2(SymScalar const& x);
    SymScalar ApplyPhase3(SymScalar const& x);
};

// Keeps the outcomes of its trials while it lives: the definitions of
// intermediate variables simplified one after the other hold the simplified
// definitions before them, whose parts and whole it has tried already.
class QuickSimplifyMorpher : public ExpressionMorpher {
public:
    QuickSimplifyMorpher();
    ~QuickSimplifyMorpher() override;
    QuickSimplifyMorpher(QuickSimplifyMorpher const&) = delete;
    QuickSimplifyMorpher& operator=(QuickSimplifyMorpher const&) = delete;
    SymScalar Apply(SymScalar const& x) override;

private:
    std::unique_ptr<TrialMemo> m_tried;
};

class ExpandMorpher : public ExpressionMorpher {
public:
    SymScalar Apply(SymScalar const& x) override;
};

class ExpandFractionalPowersMorpher : public ExpressionMorpher {
public:
    SymScalar Apply(SymScalar const& x) override;
};

class RationalSimplifyMorpher : public ExpressionMorpher {
public:
    SymScalar Apply(SymScalar const& x) override;
};

class RecursiveRationalSimplifyMorpher : public ExpressionMorpher {
public:
    SymScalar Apply(SymScalar const& x) override;
};

class FactorLiteMorpher : public ExpressionMorpher {
public:
    SymScalar Apply(SymScalar const& x) override;
};

class CompleteSquaresMorpher : public ExpressionMorpher {
public:
    CompleteSquaresMorpher(SymScalar const& x, SymScalar const& y) : m_x(x), m_y(y) {}
    SymScalar Apply(SymScalar const& x) override;

private:
    SymScalar m_x;
    SymScalar m_y;
};

class CombineNegativeRootsMorpher : public ExpressionMorpher {
public:
    SymScalar Apply(SymScalar const& x) override;
};

class CombineAbsoluteValuesMorpher : public ExpressionMorpher {
public:
    SymScalar Apply(SymScalar const& x) override;
};

class CombineSqrtMorpher : public ExpressionMorpher {
public:
    SymScalar Apply(SymScalar const& x) override;
};

// Square factors of radicands taken out of even roots as absolute values.
class RootSquaresMorpher : public ExpressionMorpher {
public:
    SymScalar Apply(SymScalar const& x) override;
    bool IsApplicable(SymScalar const& x) override;
};

class RemoveEitherOrMorpher : public ExpressionMorpher {
public:
    SymScalar Apply(SymScalar const& x) override;
};

class RemoveIfZeroMorpher : public ExpressionMorpher {
public:
    SymScalar Apply(SymScalar const& x) override;
};

// Expands numerators and denominators, removes even powers of the two
// functions (when present), splits fractional powers of sums and expands.
class ExpandAndSinSquaredRemovalMorpher : public ExpressionMorpher {
public:
    ExpandAndSinSquaredRemovalMorpher(int first, int second) : m_first(first), m_second(second) {}
    SymScalar Apply(SymScalar const& x) override;
    bool ShouldSplitNumeratorDenominator() override { return true; }

private:
    int m_first;
    int m_second;
};

class ExpCombineMorpher : public ExpressionMorpher {
public:
    SymScalar Apply(SymScalar const& x) override;
    bool IsApplicable(SymScalar const& x) override;
};

class SqrtExpandMorpher : public ExpressionMorpher {
public:
    SymScalar Apply(SymScalar const& x) override;
};

// Collects the terms of an expression (or of the left side of an equation
// with right side 0) by powers of two variables.
class BivariatePolynomialMorpher : public ExpressionMorpher {
public:
    BivariatePolynomialMorpher(SymScalar const& x, SymScalar const& y) : m_x(x), m_y(y) {}
    SymScalar Apply(SymScalar const& x) override;

private:
    SymScalar m_x;
    SymScalar m_y;
};

class SimplifyWithAssumptionsMorpher : public ExpressionMorpher {
public:
    SymScalar Apply(SymScalar const& x) override;
    // Whether the last Apply attached assumptions to its result.
    bool AttachedAssumptions() const { return m_attached; }

private:
    bool m_attached = false;
};

// Even powers of one function rewritten through sin^2 + cos^2 = 1 (for the
// hyperbolic pair cosh^2 - sinh^2 = 1).
class SinSquaredRemovalMorpher : public TrigExpressionMorpher {
public:
    explicit SinSquaredRemovalMorpher(int function) : m_function(function) {}
    SymScalar Apply(SymScalar const& x) override;
    bool IsApplicable(SymScalar const& x) override;

private:
    int m_function;
};

class TanHalfAngleMorpher : public TrigExpressionMorpher {
public:
    SymScalar Apply(SymScalar const& x) override;
};

class TrigExpandMorpher : public TrigExpressionMorpher {
public:
    SymScalar Apply(SymScalar const& x) override;
};

class TrigCombineMorpher : public TrigExpressionMorpher {
public:
    SymScalar Apply(SymScalar const& x) override;
};

// Expand the trigonometric functions, expand, combine: each unconditionally.
class TrigSimplifyMorpher : public TrigExpressionMorpher {
public:
    SymScalar Apply(SymScalar const& x) override;
};

// ==== operation morphers: each acts on one node kind, others pass unchanged ====

class DoSimplifyMorpher : public ExpressionMorpher {
public:
    SymScalar Apply(SymScalar const& x) override;
};

class DoEvaluationMorpher : public ExpressionMorpher {
public:
    SymScalar Apply(SymScalar const& x) override;
    bool IsApplicable(SymScalar const& x) override;
};

class DoIntegralMorpher : public ExpressionMorpher {
public:
    SymScalar Apply(SymScalar const& x) override;
    bool IsApplicable(SymScalar const& x) override;
};

class DoDerivativeMorpher : public ExpressionMorpher {
public:
    SymScalar Apply(SymScalar const& x) override;
    bool IsApplicable(SymScalar const& x) override;
};

class DoEvaluateAtMorpher : public ExpressionMorpher {
public:
    SymScalar Apply(SymScalar const& x) override;
    bool IsApplicable(SymScalar const& x) override;
};

// left = 0 loses the numeric factors of its left side.
class SimplifyEquationMorpher : public ExpressionMorpher {
public:
    SymScalar Apply(SymScalar const& x) override;
    bool IsApplicable(SymScalar const& x) override;
};

class PerformSolveMorpher : public ExpressionMorpher {
public:
    SymScalar Apply(SymScalar const& x) override;
    bool IsApplicable(SymScalar const& x) override;
};

// The implicit equation of the curve x(t), y(t); false when none is found.
// Defined by the symbolic geometry layer, which holds the curves.
bool ImplicitEquationOfCurve(SymScalar const& x, SymScalar const& y, SymScalar const& t, SymScalar& result);

class PerformImplicitizationMorpher : public ExpressionMorpher {
public:
    explicit PerformImplicitizationMorpher(bool assumptions) : m_assumptions(assumptions) {}
    SymScalar Apply(SymScalar const& x) override;
    bool IsApplicable(SymScalar const& x) override;

private:
    bool m_assumptions;
};

// An unevaluated sum expanded, kept only when no unevaluated sum remains.
class EvaluateSumsMorpher : public ExpressionMorpher {
public:
    SymScalar Apply(SymScalar const& x) override;
    bool IsApplicable(SymScalar const& x) override;
};

// ==== intermediate-variable morphers ====

// Writes out the variables whose definition is a single node.
class SubstituteSimpleIVMorpher : public ExpressionMorpher {
public:
    SymScalar Apply(SymScalar const& x) override;
};

// Writes out every variable of stickiness at most 99, quick-simplifying each
// definition once first.
class SimplifyAndSubstituteMorpher : public ExpressionMorpher {
public:
    SymScalar Apply(SymScalar const& x) override;
};

// The same without simplifying the definitions.
class SubstituteMorpher : public ExpressionMorpher {
public:
    SymScalar Apply(SymScalar const& x) override;
};

// Substitutes one level of variables into an expression, and into
// definitions, that use variables and have fewer nodes than the limit, then
// simplifies them with the morpher (not owned).
class SubstituteIntoMorpher : public ExpressionMorpher {
public:
    SubstituteIntoMorpher(ExpressionMorpher* morpher, int limit) : m_morpher(morpher), m_limit(limit) {}
    SymScalar Apply(SymScalar const& x) override;

private:
    ExpressionMorpher* m_morpher;
    int m_limit;
};

// Of variables with canonically equal definitions the first met keeps its
// name; the others are written out, sharing its definition node.
class ConsolidateEquivalentIVMorpher : public ExpressionMorpher {
public:
    SymScalar Apply(SymScalar const& x) override;
    // The same over two expressions at once, changing both.
    void ApplyToPair(SymScalar& a, SymScalar& b);
};

// Writes out variables as their stickiness runs out, one walk at a time,
// simplifying between walks.
class GraduallySimplifyAndSubstituteMorpher : public ExpressionMorpher {
public:
    SymScalar Apply(SymScalar const& x) override;
};

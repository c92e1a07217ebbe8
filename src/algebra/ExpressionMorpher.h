#pragma once

// A simplification pass: Apply takes an expression and returns a new handle
// holding the rewritten expression. Morphers are small stack objects; a trial
// keeps the rewrite only when it makes the expression strictly less complex.

class SymScalar;
class TrialMemo;

class ExpressionMorpher {
public:
    virtual SymScalar Apply(SymScalar const& expression) = 0;
    // Whether a trial is worth making. Default: always.
    virtual bool IsApplicable(SymScalar const& expression);
    virtual bool ShouldSplitNumeratorDenominator();
    // The measure a trial compares. Default: the expression's complexity.
    virtual int ExpressionComplexity(SymScalar const& expression);
    virtual ~ExpressionMorpher() = default;

    // Replaces x by Apply(x) when that is strictly less complex; true when it
    // did. An either-or node is tried alternative by alternative. An expansion
    // past its term limit counts as no improvement; so does a trial abandoned
    // past its allowance of work. The flag, when given, is set when the trial
    // was cut short by anything but its own allowance (an allowance around
    // it, a term limit): an outcome another trial of the same input may not
    // share.
    bool TrySimplification(SymScalar& x, bool* abandoned = nullptr);
    // Tries the morpher on x and on every direct operand of its non-polynomial
    // nodes, children first, keeping each improvement; definitions of
    // intermediate variables are not entered. The trials share one allowance
    // of work: once it is spent no further trial is made, and the improvements
    // found before stay. A memo shared by several calls gives an input tried
    // before its outcome at once, the whole tree's as well.
    void TrySimplificationRecursive(SymScalar& x, TrialMemo* memo = nullptr);
};

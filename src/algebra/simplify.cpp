#include "algebra/simplify.h"

#include <algorithm>
#include <cmath>

#include "algebra/AlgebraWork.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueKinds.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalarFunctionalQuery.h"
#include "algebra/SymScalarFunctionalSimplify.h"
#include "algebra/SymScalarList.h"

// ---- trials ----

int ExpressionMorpher::ExpressionComplexity(SymScalar const& expression) { return expression.Complexity(); }

namespace {

// Whether a rewrite is another number than the expression it was tried on: a rewrite that met a
// 0/0 or an ∞ − ∞ on its way, or that multiplied decimal coefficients out into terms so large
// that their sum cancels past the digits a double holds. Such a rewrite is often the shortest,
// and is no form of the expression's number. An expression without a number of its own (an
// infinity, an indeterminate) has nothing to keep.
bool ChangesTheNumber(SymScalar const& before, SymScalar const& after) {
    SCPrimitiveReal const was = before.RealValue().Value();
    if (!was.IsFinite() || !std::isfinite(was.Value())) return false;
    SCPrimitiveReal const is = after.RealValue().Value();
    if (!is.IsFinite() || !std::isfinite(is.Value())) return true;
    double const a = was.Value();
    double const b = is.Value();
    return std::fabs(a - b) > kTrialNumberTolerance * std::max({std::fabs(a), std::fabs(b), 1.0});
}

// The most any sum of the tree cancels: the sum of its terms' magnitudes over its own. A rewrite
// that multiplies decimal coefficients out can hold terms of 1e20 that sum to 3; evaluated, or
// written with the fifteen digits of a number's text, such a form keeps none of its number.
class CancellationFunctional : public RecurseFirstSymScalarFunctional {
public:
    void Apply(SymScalar& handle) override {
        if (handle.type() != rv_sum) return;
        double terms = 0;
        SymScalarListIterator it(As<NaryRValue>(handle.GetRValue())->Operands());
        for (SymScalar* t = it.Head(); t; t = it.Next()) terms += std::fabs(t->RealValue().Value().Value());
        double const sum = std::fabs(handle.RealValue().Value().Value());
        if (!(terms > 0)) return;
        double const ratio = sum > 0 ? terms / sum : HUGE_VAL;
        if (ratio > m_most) m_most = ratio;
    }
    double m_most = 1;
};

double Cancellation(SymScalar const& x) {
    SymScalar walked(x);
    CancellationFunctional walk;
    walk.ApplyRecursive(walked);
    return walk.m_most;
}

// Whether a rewrite cancels past what the digits of its numbers keep, where the expression it
// replaces did not cancel as far.
bool CancelsItsDigits(SymScalar const& before, SymScalar const& after) {
    double const cancelled = Cancellation(after);
    return cancelled > kTrialMostCancellation && cancelled > Cancellation(before);
}

} // namespace

bool ExpressionMorpher::TrySimplification(SymScalar& x, bool* abandoned) {
    AlgebraWorkScope work(kTrialWorkAllowance);
    try {
        if (x.type() == rv_either_or) {
            // Each alternative is tried on its own; the second only when the
            // first does not improve.
            SymScalar a = x->First();
            SymScalar b = x->Second();
            bool improved = TrySimplification(a, abandoned);
            if (!improved) improved = TrySimplification(b, abandoned);
            x = SymScalar(new EitherOrRValue(a, b));
            return improved;
        }
        if (!IsApplicable(x)) return false;
        int before = ExpressionComplexity(x);
        SymScalar y = Apply(x);
        if (ExpressionComplexity(y) >= before) return false;
        if (ChangesTheNumber(x, y) || CancelsItsDigits(x, y)) return false;
        x = y;
        return true;
    } catch (AlgebraException const& e) {
        // Stopped by its own allowance, the trial stops so wherever it is
        // made again: its outcome, the input, is the trial's own.
        if (abandoned && !(e.m_code == kAlgebraWorkLimit && work.OwnAllowanceEndsIt())) *abandoned = true;
        return false;
    }
}

void ExpressionMorpher::TrySimplificationRecursive(SymScalar& x, TrialMemo* memo) {
    if (!IsApplicable(x)) return;
    // The trials at every node share one allowance. Each absorbs its own
    // failure; once the allowance is spent the walk makes no further trial,
    // and the improvements found before stay.
    AlgebraWorkShare work(kTrialWorkAllowance);
    if (AlgebraWorkLeft() == 0) return;
    try {
        // The walk replaces operands in place: it works on a private tree.
        x.OwnContents();
        RecursiveTrySimplificationFunctional trials(this, memo);
        trials.ApplyRecursive(x);
    } catch (AlgebraException const&) {
        // An allowance around the walk ends it between two trials: every
        // operand replaced so far was replaced by an equal one.
        return;
    }
    if (memo) memo->Try(*this, x, false);
    else if (AlgebraWorkLeft() > 0) TrySimplification(x);
}

bool TrigExpressionMorpher::IsApplicable(SymScalar const& expression) {
    RecursiveCountTrigsFunctional count;
    SymScalar walked(expression);
    count.ApplyRecursive(walked);
    return count.m_count > 0;
}

// ---- sameness ----

bool SimplifyExpressionComparison::AreSame(SymScalar const& a, SymScalar const& b) {
    SymScalar d = (a - b)->Evaluate();
    if (d.type() == rv_real) return std::fabs(d->AsSCReal().AsDouble()) < 1e-6;
    d.OwnContents();
    FullSimplifyMorpher simplify;
    return simplify.Apply(d).IsZero();
}

// ---- entry points ----

SymExpression SymExpressionObject::Simplify(MathSimplifyProfile, SimplifyPhase) { return Clone(); }
// SymScalar::Simplify takes vector-valued nodes too: it is defined with the
// vector types (symgeometry/SymCoregeomExpression.cpp).

SymScalar SimplifyRValue::EvaluateNode() {
    if (!CheckArguments()) return SymScalar(this);
    // Evaluation has no way to report an expansion past its limit: the
    // request stays unsimplified instead.
    try {
        return FullSubstituteAndSimplifyMorpher().Apply(m_operand[0]);
    } catch (AlgebraException const&) {
        return SymScalar(this);
    }
}

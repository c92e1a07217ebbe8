#include "algebra/simplify.h"

#include <cmath>

#include "algebra/AlgebraWork.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueKinds.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalarFunctionalQuery.h"
#include "algebra/SymScalarFunctionalSimplify.h"

// ---- trials ----

int ExpressionMorpher::ExpressionComplexity(SymScalar const& expression) { return expression.Complexity(); }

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

#include "algebra/simplify.h"

#include <cmath>

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueKinds.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalarFunctionalQuery.h"
#include "algebra/SymScalarFunctionalSimplify.h"
#include "symgeometry/SymCoregeom.h"

// ---- trials ----

int ExpressionMorpher::ExpressionComplexity(SymScalar const& expression) { return expression.Complexity(); }

bool ExpressionMorpher::TrySimplification(SymScalar& x) {
    try {
        if (x.type() == rv_either_or) {
            // Each alternative is tried on its own; the second only when the
            // first does not improve.
            SymScalar a = x->First();
            SymScalar b = x->Second();
            bool improved = TrySimplification(a);
            if (!improved) improved = TrySimplification(b);
            x = SymScalar(new EitherOrRValue(a, b));
            return improved;
        }
        if (!IsApplicable(x)) return false;
        int before = ExpressionComplexity(x);
        SymScalar y = Apply(x);
        if (ExpressionComplexity(y) >= before) return false;
        x = y;
        return true;
    } catch (AlgebraException const&) {
        return false;
    }
}

void ExpressionMorpher::TrySimplificationRecursive(SymScalar& x) {
    if (!IsApplicable(x)) return;
    // The walk replaces operands in place: it works on a private tree.
    x.OwnContents();
    RecursiveTrySimplificationFunctional trials(this);
    trials.ApplyRecursive(x);
    TrySimplification(x);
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

SymExpressionObject* SymExpressionObject::Simplify(MathSimplifyProfile, SimplifyPhase) { return Clone(); }

SymExpressionObject* SymScalar::Simplify(MathSimplifyProfile profile, SimplifyPhase phase) {
    if (m_rvalue->IsVector()) {
        // A vector-valued node is simplified as the vector of its components.
        SymVector vector(SymScalar(0), SymScalar(0), false);
        m_rvalue->MakeVector(vector);
        return vector.Simplify(profile, phase);
    }
    SymScalar s(*this);
    if (profile.taylorApproximation) {
        if (phase == simplify_phase_1) {
            s = s.TaylorSeries(profile.taylorOrder);
            s = FullSubstituteAndSimplifyMorpher().ApplyPhase1(s, profile.useAssumptions);
        }
    } else if (profile.fullSubstitution) {
        s = FullSubstituteAndSimplifyMorpher().ApplyPhased(s, profile.useAssumptions, phase);
    } else {
        PartialSubstituteAndSimplifyMorpher partial(profile.substituteSizeLimit, profile.substituteCostLimit,
                                                    profile.useAssumptions);
        s = partial.ApplyPhased(s, phase);
    }
    return new SymScalar(s);
}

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

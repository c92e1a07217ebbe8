// The expression layer's operations that make or take vectors. They are
// declared with the expression types, which sit below the vector types, and
// defined here.

#include "algebra/RValue.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalar.h"
#include "algebra/simplify.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymCoregeom.h"

// Moves values between the scalar and vector sides of the expression layer. An object with no
// vector form of its own answers with the zero vector, not with a failure. In the other direction,
// two scalar expressions can be joined into a vector, and a scalar whose node is vector-valued is
// expanded into components before it is evaluated to numbers or simplified.
SymVector SymExpressionObject::AsVector() const { return SymVector(SymScalar(0), SymScalar(0), false); }

SymExpression::SymExpression(SymVector const& vector) : SymExpression(vector.Clone()) {}

SymExpression CreateVector(SymExpression const& x, SymExpression const& y) {
    // Both parts must be scalar expressions, type 1. Otherwise x comes back unchanged and y is
    // dropped.
    if (x.ExpressionType() != 1 || y.ExpressionType() != 1) return x;
    return SymExpression(SymVector(x.GetObject()->AsScalar(), y.GetObject()->AsScalar(), false));
}

// Kind 5 gives a point and kind 2 a vector, both at zero; any other kind gives a default
// expression.
SymExpression NewVectorObject(int kind) {
    if (kind == 5) return SymExpression(new SymPoint(SymScalar(0), SymScalar(0)));
    if (kind == 2) return SymExpression(new SymVector(SymScalar(0), SymScalar(0), false));
    return SymExpression();
}

SymExpression SymScalar::RealExpression() {
    if (m_rvalue->IsVector()) {
        s_vector value;
        m_rvalue->MakeRealVector(value);
        return SymExpression(SymVector(new SymCartesianVector(SymScalar(value.x), SymScalar(value.y))));
    }
    return SymExpression(SymScalar(m_rvalue->AsSCReal()));
}

SymExpression SymScalar::Simplify(MathSimplifyProfile profile, SimplifyPhase phase) {
    if (m_rvalue->IsVector()) {
        // A vector-valued node is simplified as the vector of its components.
        SymVector vector(SymScalar(0), SymScalar(0), false);
        // The zero vector is only a holder that MakeVector fills in.
        m_rvalue->MakeVector(vector);
        return vector.Simplify(profile, phase);
    }
    SymScalar s(*this);
    // A Taylor approximation takes precedence over full substitution when the profile asks for
    // both.
    if (profile.taylorApproximation) {
        // The series is taken in phase 1 only; in any other phase this branch returns the scalar
        // as it came.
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
    return SymExpression(s);
}

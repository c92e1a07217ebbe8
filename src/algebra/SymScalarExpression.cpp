// The symbolic scalar as an expression object: its evaluated and numeric
// counterparts wrapped as expressions.

#include "algebra/RValue.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalar.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymCoregeom.h"

SymExpression SymScalar::EvaluateAsExpression() { return SymExpression(m_rvalue->Evaluate()); }

SymExpression SymScalar::RealExpression() {
    if (m_rvalue->IsVector()) {
        s_vector value;
        m_rvalue->MakeRealVector(value);
        return SymExpression(SymVector(new SymCartesianVector(SymScalar(value.x), SymScalar(value.y))));
    }
    return SymExpression(SymScalar(m_rvalue->AsSCReal()));
}

SymExpression SymScalar::DoEvaluationsNumeric() {
    RefreshRealValue();
    return SymExpression(SymScalar(m_value));
}

// The solve node's exact and numeric value, starting value and derivative.

#include <cmath>

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueKinds.h"
#include "algebra/Solver.h"
#include "algebra/SymScalar.h"

void SolveRValue::SetRealValue(SCReal const& value) {
    if (value.IsFinite() && std::isfinite(value.AsDouble())) m_value = value;
}

SymScalar SolveRValue::ObjectiveFunction() const {
    SymScalar equation = m_operand[0];
    if (equation.type() == rv_equal) return equation->First() - equation->Second();
    return equation;
}

SymScalar SolveRValue::Derivative(SymScalar& x) {
    if (DependsOnMark() == rv_depends_no) return SymScalar(0);
    return SymScalar(new DerivativeRValue(SymScalar(this), x));
}

SCReal SolveRValue::EvaluateNodeReal(SCReal const&, SCReal const&) const {
    SCReal root;
    // A failed search keeps the last finite start, so the next one can begin.
    if (SolveRootNear(ObjectiveFunction(), m_operand[1], m_value, Sign(), root) && root.IsFinite()) {
        m_value = root;
        return root;
    }
    return SCReal(nt_indeterminate);
}

SymScalar SolveRValue::DoEvaluation() {
    Solver solver(m_operand[0], m_operand[1]);
    // An expansion past its limit finds no root: the node stays to be solved numerically.
    try {
        solver.Solve();
    } catch (AlgebraException const&) {
        return SymScalar(this);
    }
    if (solver.Solutions().Count() == 0) return SymScalar(this);
    return solver.GetBestSolution(m_value);
}

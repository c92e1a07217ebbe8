#pragma once

// Exact roots of one equation in one unknown, by a worklist of reductions:
// equation -> numerator of its difference -> square-free factors -> a
// polynomial in the one sub-term that holds the unknown -> its roots; a root
// for a function of the unknown becomes a new equation that the inverse
// function reduces further.

#include "algebra/SCPrimitiveReal.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"

class Solver {
public:
    Solver(SymScalar equation, SymScalar unknown);

    void Solve();
    SymScalarList const& Solutions() const { return m_solutions; }
    // The solution numerically nearest to target (the earliest of equals),
    // or a new solve node of the equation when there is none.
    SymScalar GetBestSolution(SCReal target);

    void ReduceEquation(SymScalar e);
    void ReducePolynomial(SymScalar p);
    void ReduceFactoredPolynomial(SymScalar f);
    void ReduceTranscendentalLinear(SymScalar e);
    // Factors with the unknown in two or more sub-terms are not reduced.
    void ReduceMultivariateTranscendental(SymScalar) {}
    void AddFactorsToList(SymScalar const& x, SymScalarList& list);

private:
    SymScalarList m_pending_equations;
    SymScalarList m_pending_factors;
    SymScalarList m_pending_numerators;
    SymScalarList m_pending_function_equations;
    SymScalarList m_set_aside_factors;
    SymScalarList m_solutions;
    SymScalarList m_unsolved_factors;
    SymScalar m_unknown;
    SymScalar m_equation;
};

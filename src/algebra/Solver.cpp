/*
 * Solves an equation by passing expressions through a chain of queues, each reduction taking from
 * one queue and feeding a later one. Equations become numerators, numerators become square-free
 * factors, and each factor is solved as a polynomial in the one term containing the unknown. When
 * that term is a function of the unknown, its inverse yields a new equation that goes back to the
 * first queue. Solve must run before GetBestSolution, which only picks from the collected roots.
 */
#include "algebra/Solver.h"

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueKinds.h"
#include "algebra/polynomial.h"
#include "base/Downcast.h"

Solver::Solver(SymScalar equation, SymScalar unknown) : m_unknown(unknown), m_equation(equation) {}

void Solver::Solve() {
    m_pending_equations.add(m_equation);
    // The outer loop repeats because the function step refills the first queue; it ends after a
    // pass in which every queue was empty. For exp(x)^2 - 3*exp(x) + 2 = 0, the first pass finds
    // exp(x) = 1 and exp(x) = 2, and the next turns x = log(1) and x = log(2) into solutions.
    for (bool took = true; took;) {
        took = false;
        SymScalar item;
        while (m_pending_equations.pop(item)) {
            took = true;
            ReduceEquation(item);
        }
        while (m_pending_numerators.pop(item)) {
            took = true;
            ReducePolynomial(item);
        }
        while (m_pending_factors.pop(item)) {
            took = true;
            ReduceFactoredPolynomial(item);
        }
        while (m_pending_function_equations.pop(item)) {
            took = true;
            ReduceTranscendentalLinear(item);
        }
        while (m_set_aside_factors.pop(item)) took = true;
    }
}

void Solver::ReduceEquation(SymScalar e) {
    // An expression that is not an equation is taken as equal to zero. Only the numerator is kept
    // below, since a quotient vanishes where its numerator does.
    SymScalar d = e.type() == rv_equal ? e->First() - e->Second() : e;
    d = d.RationalSimplifyTop();
    SymScalar numerator, denominator;
    d->ExtractNumeratorDenominator(numerator, denominator, false);
    AddFactorsToList(numerator, m_pending_numerators);
}

void Solver::ReducePolynomial(SymScalar p) { AddFactorsToList(p.SquareFreeFactor(false, false), m_pending_factors); }

// Splits the top level only. A power contributes its base, because (x - 1)^3 and x - 1 have the
// same root; a power inside a product is added as it stands.
void Solver::AddFactorsToList(SymScalar const& x, SymScalarList& list) {
    switch (x.type()) {
    case rv_product: {
        SymScalarListIterator it(As<ProductRValue>(x.GetRValue())->Operands());
        for (SymScalar* factor = it.Head(); factor; factor = it.Next()) list.add(*factor);
        return;
    }
    case rv_binary_product:
        list.add(x->First());
        list.add(x->Second());
        return;
    case rv_power: list.add(x->First()); return;
    default: list.add(x); return;
    }
}

void Solver::ReduceFactoredPolynomial(SymScalar f) {
    OrderedSymScalarSet terms;
    f.PolyVarListContaining(&terms, m_unknown);
    // A factor without the unknown, such as the 3 in 3*(x - 1), gives no roots and is dropped.
    if (terms.Count() == 0) return;
    if (terms.Count() > 1) {
        m_set_aside_factors.add(f);
        return;
    }
    SymScalar c = *terms.first();
    SymScalarList roots;
    if (!Polynomial(f, c).Solve(roots)) {
        m_unsolved_factors.add(f);
        return;
    }
    // When the term is the unknown itself the roots are final. Otherwise each root r gives an
    // equation term = r, with the term on the left, where ReduceTranscendentalLinear expects it.
    bool plain = c.Compare(m_unknown, CanonicalComparison()) == 0;
    SymScalarListIterator it(roots);
    for (SymScalar* r = it.Head(); r; r = it.Next()) {
        if (plain) m_solutions.add(*r);
        else m_pending_function_equations.add(SymScalar(new EqualRValue(c, *r, false, true)));
    }
}

// Peels off one outer function: log(x + 1) = 2 becomes x + 1 = exp(2). One inverse is taken per
// equation, so sin(x) = 0.5 leads to asin(0.5) alone.
void Solver::ReduceTranscendentalLinear(SymScalar e) {
    SymScalar g = e->First();
    SymScalar v = e->Second();
    SymScalar inverse;
    switch (g.type()) {
    case rv_log: inverse = exp(v); break;
    case rv_exp: inverse = log(v); break;
    case rv_sin: inverse = asin(v); break;
    case rv_cos: inverse = acos(v); break;
    case rv_tan: inverse = atan(v); break;
    case rv_asin: inverse = sin(v, false); break;
    case rv_acos: inverse = cos(v, false); break;
    case rv_atan: inverse = tan(v, false); break;
    case rv_asinh: inverse = sinh(v); break;
    case rv_acosh: inverse = cosh(v); break;
    case rv_atanh: inverse = tanh(v); break;
    // The hyperbolic functions themselves are not inverted.
    default: return;
    }
    m_pending_equations.add(SymScalar(new EqualRValue(g->First(), inverse, false, true)));
}

SymScalar Solver::GetBestSolution(SCReal target) {
    if (m_solutions.Count() == 0) return SymScalar(new SolveRValue(m_equation, m_unknown));
    SymScalarListIterator it(m_solutions);
    SymScalar best;
    SCReal best_distance;
    bool any = false;
    for (SymScalar* s = it.Head(); s; s = it.Next()) {
        // Distance is measured on numeric values: with target 0 and roots -1 and 2, the distances
        // are 1 and 2 and -1 is returned.
        SCReal distance = fabs((*s)->AsSCReal() - target);
        // A root without a value (asin(2)) loses to any root with one.
        if (!any || distance < best_distance || (!best_distance.IsFinite() && distance.IsFinite())) {
            best = *s;
            best_distance = distance;
            any = true;
        }
    }
    return best;
}

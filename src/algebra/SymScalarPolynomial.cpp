// Polynomial divisors, exact quotients and square-free factoring of SymScalar.

#include "algebra/CoprimeKernels.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueLeaves.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarFunctional.h"
#include "algebra/SymScalarList.h"
#include "algebra/polynomial.h"

namespace {

bool CanonicallyEqual(SymScalar const& a, SymScalar const& b) { return a.Compare(b, CanonicalComparison()) == 0; }

SymScalar ErrorLeaf() { return SymScalar(new RVError(0)); }

} // namespace

SymScalar PolynomialCoefficientGCD(SymScalar const& a, SymScalar const& b) {
    if (a.IsOne() || b.IsOne()) return SymScalar(1);
    if (a.IsZero()) return b;
    if (b.IsZero()) return a;
    if (a.type() == rv_integer && b.type() == rv_integer)
        return SymScalar(
            new RVInteger(::GCD(As<RVInteger>(a.GetRValue())->Value(), As<RVInteger>(b.GetRValue())->Value())));
    if (a->IsNumericType() && b->IsNumericType()) return ::GCD(a, b);
    SymScalar p = a;
    SymScalar q = b;
    // Sines and cosines are not plain variables, so the sparse route declines
    // them; most pairs met in square-free factoring and contents are coprime,
    // which one modular image per indeterminate proves at a fraction of the
    // subresultant route's cost.
    if ((p.Contains(rv_sin) || p.Contains(rv_cos) || q.Contains(rv_sin) || q.Contains(rv_cos)) &&
        !p.Contains(rv_indeterminate) && !q.Contains(rv_indeterminate) && ProvedCoprimeTrigPolynomials(a, b))
        return SymScalar(1);
    SymScalar x = p.CommonVariableLeastDegree(q);
    if (x.type() == rv_error || p.Contains(rv_indeterminate) || q.Contains(rv_indeterminate)) {
        LongInteger g = ::GCD(p->IntegerCoefficientGCD(), q->IntegerCoefficientGCD());
        return SymScalar(new RVInteger(g));
    }
    return p.PolynomialGCD(q);
}

SymScalar SymScalar::CommonVariableLeastDegree(SymScalar& other) {
    OrderedSymScalarSet mine;
    OrderedSymScalarSet theirs;
    PolyVarList(&mine);
    other.PolyVarList(&theirs);
    OrderedSymScalarSet common;
    mine.CommonMembers(theirs, common);
    SymScalarListIterator it(common);
    SymScalar* candidate = it.Head();
    if (!candidate) return ErrorLeaf();
    SymScalar best = *candidate;
    int best_score = m_rvalue->PolynomialDegree(best) + other->PolynomialDegree(best);
    for (SymScalar* x = it.Next(); x; x = it.Next()) {
        int score = m_rvalue->PolynomialDegree(*x) + other->PolynomialDegree(*x);
        if (score < best_score) {
            best = *x;
            best_score = score;
        }
    }
    return best;
}

SymScalar SymScalar::PolynomialGCD(SymScalar& other) {
    AlgebraCancel::Check();
    SymScalar a = *this;
    SymScalar b = other;
    if (a.Contains(rv_indeterminate) || b.Contains(rv_indeterminate)) return SymScalar(1);
    SymScalar x = a.CommonVariableLeastDegree(b);
    if (x.type() == rv_error) return SymScalar(1);
    SymScalar fast;
    if (SparsePolynomialGCD(a, b, x, fast)) return fast;
    Polynomial p(a, x);
    Polynomial q(b, x);
    return p.GCD(q).AsSymScalar();
}

SymScalar SymScalar::HeuristicPolynomialGCD(SymScalar& other, uint32_t& outcome) {
    if (type() == rv_integer && other.type() == rv_integer)
        return SymScalar(
            new RVInteger(::GCD(As<RVInteger>(m_rvalue)->Value(), As<RVInteger>(other.GetRValue())->Value())));
    SymScalar g(1);
    OrderedSymScalarSet vars;
    PolyVarList(&vars);
    other.PolyVarList(&vars);
    if (vars.Count() == 0) {
        outcome = 2;
        return g;
    }
    SymScalar x = *static_cast<SymScalar*>(vars.Tail());
    if (x.type() == rv_error) {
        outcome = 1;
        return g;
    }
    Polynomial p(*this, x);
    Polynomial q(other, x);
    Polynomial h = p.HeuristicPrimitiveGCD(q, outcome);
    if (outcome == 0) g = h.AsSymScalar();
    return g;
}

SymScalar SymScalar::ExactPolyQuotient(SymScalar& divisor) {
    AlgebraCancel::Check();
    if (CanonicallyEqual(*this, divisor)) return SymScalar(1);
    if (divisor.IsOne()) return *this;
    if (type() == rv_integer && divisor.type() == rv_integer && !divisor.IsZero()) {
        // A whole quotient of integers is what the division evaluates to.
        LongInteger remainder;
        LongInteger q =
            As<RVInteger>(m_rvalue)->Value().QuotientRemainder(As<RVInteger>(divisor.GetRValue())->Value(), remainder);
        if (remainder.IsZero() && !q.IsOverflow() && !remainder.IsOverflow()) return SymScalar(new RVInteger(q));
    }
    if (divisor->IsNumericType()) return (*this / divisor)->Evaluate();
    SymScalar exact;
    if (ExactIntegerPolynomialQuotient(*this, divisor, exact)) return exact;
    SymScalar x = CommonVariableLeastDegree(divisor);
    // Nothing shared to divide by: the plain quotient.
    if (x.type() == rv_error) return (*this / divisor)->Evaluate();
    Polynomial p(*this, x);
    Polynomial d(divisor, x);
    bool remainder_left = false;
    SymScalar q = p.Quotient(d, remainder_left).AsSymScalar();
    if (!remainder_left) {
        SymScalar expanded;
        if (ExpandIntegerPolynomial(q, expanded)) q = expanded;
        else q.ExpandTop();
    }
    return q;
}

SymScalar SymScalar::SquareFreeFactor(SymScalar x) {
    if (type() != rv_sum) return *this;
    SymScalar d = m_rvalue->PolynomialDerivative(x)->Evaluate();
    SymScalar g = PolynomialCoefficientGCD(*this, d);
    if (g.IsOne()) return *this;
    SymScalar w = ExactPolyQuotient(g);
    SymScalar r(1);
    int i = 1;
    // Once g is free of x the remaining repetitions change nothing: stop there
    // and keep g as the numeric or x-free factor of the product. Free means of
    // degree 0: g = sin(x) never divides out. A w of degree 0 takes nothing
    // more out of g either. r g w^i stays the input at every step.
    while (g->PolynomialDegree(x) > 0 && w->PolynomialDegree(x) > 0) {
        SymScalar y = PolynomialCoefficientGCD(w, g);
        SymScalar z = w.ExactPolyQuotient(y);
        if (!z.IsOne()) r = r * pow(z, SymScalar(i));
        ++i;
        w = y;
        g = g.ExactPolyQuotient(y);
    }
    return ((r * g) * pow(w, SymScalar(i)))->Evaluate();
}

// The integral nodes as nodes: numeric values by Simpson's rule,
// derivatives, expansion over a sum integrand, and the definite integral
// from an antiderivative.

#include "algebra/RValueIntegral.h"

#include "algebra/RValueKinds.h"
#include "algebra/SymScalarList.h"

namespace {

// Equality here is structural, by canonical order: two separately built nodes for the same
// expression compare as equal.
bool Equal(SymScalar const& a, SymScalar const& b) { return a.Compare(b, CanonicalComparison()) == 0; }

// Composite Simpson rule over an even number of panels from lo to hi, in
// SCReal arithmetic so that the time derivatives of the limits carry
// through. The last point is f(hi) itself, not the running abscissa.
SCReal Simpson(RValue const& integrand, SymScalar const& x, SCReal const& lo, SCReal const& hi, int panels) {
    auto f = [&](SCReal const& t) { return integrand.EvaluateAtReal(x, t); };
    // With hi below lo the step h is negative, so the sum comes out with the reversed sign that
    // swapped limits call for.
    SCReal h = (hi - lo) * SCReal(panels).inverse();
    SCReal sum = f(lo);
    SCReal t = lo;
    // Each round adds one point of weight 4 and one of weight 2. The last weight 4 point follows
    // the loop, because f(hi) comes after it with weight 1. Four panels run the loop once and give
    // the weights 1, 4, 2, 4, 1.
    for (int i = 0; i < panels / 2 - 1; ++i) {
        t = t + h;
        sum = sum + SCReal(4) * f(t);
        t = t + h;
        sum = sum + SCReal(2) * f(t);
    }
    t = t + h;
    sum = sum + SCReal(4) * f(t);
    sum = sum + f(hi);
    return sum * h * SCReal(3).inverse();
}

} // namespace

bool IsExpandedOperand(SymScalar const& operand) {
    int kind = operand.type();
    if (kind == rv_product || kind == rv_power) return !operand->CanExpand();
    return kind != rv_sum;
}

// ==== indefinite ====

SCReal IndefiniteIntegralRValue::EvaluateNodeReal(SCReal const&, SCReal const& variable) const {
    // The integrand's value passed in is ignored: the rule needs the integrand as a function of
    // the variable, so it samples the operand itself.
    return Simpson(*m_operand[0].GetRValue(), m_operand[1], SCReal(0), variable, 100);
}

SymScalar IndefiniteIntegralRValue::Derivative(SymScalar& v) {
    if (DependsOnMark() == rv_depends_no) return SymScalar(0);
    // Differentiating by the integration variable undoes the integral. For another variable the
    // derivative stays an unevaluated node around this one.
    if (Equal(v, m_operand[1])) return m_operand[0];
    return SymScalar(new DerivativeRValue(SymScalar(this), v));
}

// An integrand such as x(x + 1) makes both this and IsFullyExpanded false: the product has to
// become a sum before the integral can be split.
bool IndefiniteIntegralRValue::CanExpand() const { return m_operand[0].type() == rv_sum; }

bool IndefiniteIntegralRValue::IsFullyExpanded() const { return IsExpandedOperand(m_operand[0]); }

SymScalar IndefiniteIntegralRValue::Expand() { return DistributeIntegral(0); }

SymScalar IndefiniteIntegralRValue::DistributeIntegral(int depth) {
    SymScalar const& f = m_operand[0];
    if (f.type() != rv_sum) return SymScalar(this);
    SymScalar total(0);
    SymScalarListIterator it(As<NaryRValue>(f.GetRValue())->Operands());
    // Terms are integrated one by one, so a term without an antiderivative stays an integral node
    // while the others are solved. The depth is passed on unchanged, since splitting a sum is not
    // a step of integration by parts.
    for (SymScalar* term = it.Head(); term; term = it.Next())
        total = total + IndefiniteIntegralRValue::IntegralOf(*term, m_operand[1], depth);
    return total->EvaluateNode();
}

SymScalar IndefiniteIntegralRValue::IntegralOf(SymScalar const& f, SymScalar const& x, int depth) {
    // The local handle keeps the new node alive during DoIntegral, which may return that very
    // node.
    SymScalar node(new IndefiniteIntegralRValue(f, x));
    return As<IndefiniteIntegralRValue>(node.GetRValue())->DoIntegral(depth);
}

SymScalar IndefiniteIntegralRValue::DefiniteIntegral(SymScalar const& lower, SymScalar const& upper) const {
    return SymScalar(new IntegralRValue(m_operand[0], m_operand[1], lower, upper));
}

// ==== definite ====

SymScalar IntegralRValue::DoIntegral() {
    SymScalar F = IndefiniteIntegralRValue::IntegralOf(m_operand[0], m_operand[1], 0);
    // One integral node left anywhere in F rejects the whole antiderivative, and the definite
    // integral stays as it is.
    if (F.Contains(rv_indefinite_integral)) return SymScalar(this);
    return DefiniteIntegral(F);
}

SymScalar IntegralRValue::DefiniteIntegral(SymScalar const& F) const {
    SymScalar antiderivative = F;
    SymScalar x = m_operand[1], lower = m_operand[2], upper = m_operand[3];
    SymScalar A = antiderivative.EvaluateAt(x, lower, true);
    SymScalar B = antiderivative.EvaluateAt(x, upper, true);
    // For F = x^2/2 between 1 and 3 this is 9/2 - 1/2 = 4.
    return (B - A)->Evaluate();
}

SCReal IntegralRValue::NumericalIntegral(SCReal const& lower, SCReal const& upper) const {
    return Simpson(*m_operand[0].GetRValue(), m_operand[1], lower, upper, 40);
}

SCReal IntegralRValue::EvaluateNodeReal(SCReal const&, SCReal const&, SCReal const& lower, SCReal const& upper) const {
    // Keyed by the limits too: a value asked for at other limits in the same
    // pass (a substituted variable) is not the cached one.
    bool same_limits = m_cached_lower.Value() == lower.Value() && m_cached_upper.Value() == upper.Value() &&
                       m_cached_lower.FirstDerivative() == lower.FirstDerivative() &&
                       m_cached_upper.FirstDerivative() == upper.FirstDerivative();
    // The limits' first derivatives belong to the key because the cached result carries
    // derivatives that were computed from them.
    if (m_stamp != m_current_evaluation || !same_limits) {
        m_integral = NumericalIntegral(lower, upper);
        m_cached_lower = lower;
        m_cached_upper = upper;
        m_stamp = m_current_evaluation;
    }
    return m_integral;
}

// Leibniz rule: the integrand at each limit times that limit's derivative, plus the integral of
// the integrand's own derivative. For v x integrated in x from 0 to v, the upper limit gives v^2
// and the inner integral v^2/2, together 3v^2/2.
SymScalar IntegralRValue::Derivative(SymScalar& v) {
    if (DependsOnMark() == rv_depends_no) return SymScalar(0);
    SymScalar f = m_operand[0], x = m_operand[1], lower = m_operand[2], upper = m_operand[3];
    // The integrand's own dependence on v, unless v is the bound variable.
    SymScalar inner(0);
    if (!Equal(v, x)) {
        SymScalar df = f.DerivativeTop(v);
        if (!df.IsZero()) inner = SymScalar(new IntegralRValue(df, x, lower, upper));
    }
    SymScalar dB = upper.DerivativeTop(v);
    SymScalar dA = lower.DerivativeTop(v);
    SymScalar fB = f.EvaluateAt(x, upper, true);
    SymScalar fA = f.EvaluateAt(x, lower, true);
    return (dB * fB - dA * fA) + inner;
}

bool IntegralRValue::CanExpand() const { return m_operand[0].type() == rv_sum; }

bool IntegralRValue::IsFullyExpanded() const { return IsExpandedOperand(m_operand[0]); }

SymScalar IntegralRValue::DistributeIntegral() {
    SymScalar const& f = m_operand[0];
    if (f.type() != rv_sum) return SymScalar(this);
    SymScalar total(0);
    SymScalarListIterator it(As<NaryRValue>(f.GetRValue())->Operands());
    // Unlike the indefinite version, this only builds one integral node per term with the same
    // limits and does not look for antiderivatives.
    for (SymScalar* term = it.Head(); term; term = it.Next())
        total = total + SymScalar(new IntegralRValue(*term, m_operand[1], m_operand[2], m_operand[3]));
    return total->EvaluateNode();
}

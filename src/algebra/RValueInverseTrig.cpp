/*
 * Gives the inverse sine, cosine and tangent nodes exact values, derivatives, arctangent forms and
 * degree conversions. Evaluation checks the arguments, sends floating-point operands to the
 * numeric function, reduces negative operands to positive ones, then tries fixed values and a
 * lookup table before leaving the function symbolic. The first step that applies returns, so their
 * order decides the form of the answer. Results are in radians unless a conversion method scales
 * them.
 */
#include "algebra/RValueFunctions.h"
#include "algebra/RValueLeaves.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarLookup.h"
#include "base/CEString.h"

namespace {

SymScalar Int(int value) { return SymScalar(value); }
SymScalar PiOver(int d) { return SymPi() / Int(d); }
SymScalar EN(SymScalar const& h) { return h->EvaluateNode(); }
SymScalar Squared(SymScalar const& u) { return pow(u, Int(2)); }

// The inverse functions keep their node and convert its value.
SymScalar InDegrees(RValue* node) { return (Int(180) * SymScalar(node)) / SymPi(); }
bool IsReal(SymScalar const& u) { return u.type() == rv_real; }

} // namespace

// ---- exact evaluation ----

SymScalar ASinRValue::EvaluateNode() {
    if (!CheckArguments()) return ArgumentError();
    SymScalar const& u = m_operand[0];
    // Comes before the exact cases, so an rv_real operand gets a numeric result: 0.5 gives about
    // 0.5236, not pi/6.
    if (IsReal(u)) return SymScalar(asin(u->AsSCReal()));
    // Odd.
    if (u->IsNegative()) return EN(-EN(asin(-u)));
    if (u.IsZero()) return Int(0);
    if (u.IsOne()) return PiOver(2);
    if (u->IsHalf()) return PiOver(6);
    SymScalar exact;
    if (ASinSymScalarLookup().MatchInput(u, exact)) return exact;
    return asin(u);
}

SymScalar ACosRValue::EvaluateNode() {
    if (!CheckArguments()) return ArgumentError();
    SymScalar const& u = m_operand[0];
    if (IsReal(u)) return SymScalar(acos(u->AsSCReal()));
    // acos(-u) = pi - acos(u).
    if (u->IsNegative()) return EN(SymPi() - EN(acos(EN(u->Negative()))));
    if (u.IsZero()) return PiOver(2);
    if (u.IsOne()) return Int(0);
    if (u->IsMinusOne()) return SymPi();
    // Also serves -1/2, which the reflection above turns into pi - pi/3 = 2*pi/3.
    if (u->IsHalf()) return PiOver(3);
    SymScalar exact;
    if (ACosSymScalarLookup().MatchInput(u, exact)) return exact;
    return acos(u);
}

SymScalar ATanRValue::EvaluateNode() {
    if (!CheckArguments()) return ArgumentError();
    SymScalar const& u = m_operand[0];
    if (IsReal(u)) return SymScalar(atan(u->AsSCReal()));
    // Infinity is settled before the sign step and the table: plus infinity gives pi/2, minus
    // infinity -pi/2.
    if (u->IsInfiniteNumber() || u.type() == rv_indeterminate) return u->IsNegative() ? (-SymPi()) / Int(2) : PiOver(2);
    if (u->IsNegative()) return EN(EN(atan(EN(u->Negative())))->Negative());
    if (u.IsZero()) return Int(0);
    if (u.IsOne()) return PiOver(4);
    SymScalar exact;
    if (ATanSymScalarLookup().MatchInput(u, exact)) return exact;
    return atan(u);
}

SymScalar ATanRValue::EasySimplify() {
    SymScalar const& u = m_operand[0];
    // Relies on atan(u) = -atan(-u), so s must hold -u when the helper returns true.
    if (SymScalar s; NegationLeadsPositive(u, s)) return EN(-atan(s));
    return SymScalar(this);
}

// ---- derivatives ----

SymScalar ASinRValue::Derivative(SymScalar& x) {
    // DependsOnMark takes no variable, so the mark must already describe the dependence on x
    // before this call.
    if (DependsOnMark() == rv_depends_no) return Int(0);
    SymScalar const& u = m_operand[0];
    return u->Derivative(x) / sqrt(Int(1) - Squared(u));
}

SymScalar ACosRValue::Derivative(SymScalar& x) {
    if (DependsOnMark() == rv_depends_no) return Int(0);
    SymScalar const& u = m_operand[0];
    return (-u->Derivative(x)) / sqrt(Int(1) - Squared(u));
}

SymScalar ATanRValue::Derivative(SymScalar& x) {
    if (DependsOnMark() == rv_depends_no) return Int(0);
    SymScalar const& u = m_operand[0];
    return u->Derivative(x) / (Int(1) + Squared(u));
}

// ---- through the arctangent, for targets without arcsine and arccosine ----

SymScalar ASinRValue::InTermsOfATan() const {
    SymScalar const& u = m_operand[0];
    // For u = 1/2 the quotient is (1/2) / sqrt(3/4) = 1/sqrt(3), whose arctangent is pi/6, as for
    // asin(1/2).
    return atan(u / sqrt(Int(1) - u * u))->Evaluate();
}

SymScalar ACosRValue::InTermsOfATan() const {
    SymScalar const& u = m_operand[0];
    // Uses acos(u) = pi/2 - asin(u): for u = 1/2 this is -pi/6 + pi/2 = pi/3.
    return (atan((-u) / sqrt(Int(1) - u * u)) + PiOver(2))->Evaluate();
}

// ---- conversion of the result between degrees and radians ----

SymScalar ASinRValue::DegreeTrigToRadianTrig() { return InDegrees(this); }
SymScalar ACosRValue::DegreeTrigToRadianTrig() { return InDegrees(this); }
SymScalar ATanRValue::DegreeTrigToRadianTrig() { return InDegrees(this); }
SymScalar ASinRValue::RadianTrigToDegreeTrig() { return InverseTrigWrittenInDegrees(this); }
SymScalar ACosRValue::RadianTrigToDegreeTrig() { return InverseTrigWrittenInDegrees(this); }
SymScalar ATanRValue::RadianTrigToDegreeTrig() { return InverseTrigWrittenInDegrees(this); }

SymScalar InverseTrigWrittenInDegrees(RValue* node) {
    SymScalar folded = node->Evaluate();
    // A folded result free of these four functions is already an exact angle and is returned
    // unscaled: asin(1/2) gives pi/6. Otherwise the folded form is dropped and the original node
    // is scaled.
    if (folded.GetRValue() && folded.type() != rv_error && !folded.Contains(rv_asin) && !folded.Contains(rv_acos) &&
        !folded.Contains(rv_atan) && !folded.Contains(rv_atan2))
        return folded;
    return (SymPi() * SymScalar(node)) / Int(180);
}

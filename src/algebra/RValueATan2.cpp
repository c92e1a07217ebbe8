/*
 * Evaluates, simplifies, differentiates and lays out the two-argument arctangent, with operand 0
 * as y and operand 1 as x. EvaluateNode and EasySimplify both try EvaluateSpecial first, which
 * settles two real leaves or a zero x. Failing that, EvaluateNode keeps the node as it is, while
 * EasySimplify rewrites it with the one-argument atan, choosing the form by the operands' current
 * numeric values.
 */
#include "algebra/RValueFunctions.h"
#include "algebra/RValueLeaves.h"
#include "algebra/SymScalar.h"
#include "base/CEString.h"
#include "mathlayout/MathDisplayStyle.h"
#include "mathlayout/MathUIObject.h"

namespace {

SymScalar Int(int value) { return SymScalar(value); }
SymScalar HalfPi() { return SymPi() / Int(2); }
SymScalar Squared(SymScalar const& u) { return pow(u, Int(2)); }

// The operand with its cached values recomputed throughout.
SymScalar Refreshed(SymScalar const& operand) {
    SymScalar fresh = operand;
    fresh.RefreshRealValue();
    return fresh;
}

} // namespace

bool ATan2RValue::EvaluateSpecial(SymScalar& result) {
    SymScalar const& y = m_operand[0];
    SymScalar const& x = m_operand[1];
    // This test comes before the zero test, so two real leaves get a numeric result even when x is
    // 0, not a multiple of pi.
    if (y.type() == rv_real && x.type() == rv_real) {
        result = SymScalar(EvaluateNodeReal(y->AsSCReal(), x->AsSCReal()));
        return true;
    }
    if (x.IsZero()) {
        // Zero counts as not negative.
        bool below = Refreshed(y).RealValue() < SCReal(0);
        result = below ? (-SymPi()) / Int(2) : HalfPi();
        return true;
    }
    return false;
}

SymScalar ATan2RValue::EvaluateNode() {
    if (!CheckArguments()) return SymScalar(new RVError(99));
    SymScalar result;
    return EvaluateSpecial(result) ? result : SymScalar(this);
}

SymScalar ATan2RValue::EasySimplify() {
    SymScalar result;
    if (EvaluateSpecial(result)) return result;
    SymScalar y = Refreshed(m_operand[0]);
    SymScalar x = Refreshed(m_operand[1]);
    SCReal yv = y.RealValue(), xv = x.RealValue();
    // The signs come from the present values, so the form returned below holds for that quadrant
    // only.
    bool y_positive = !(yv < SCReal(0));
    bool x_positive = !(xv < SCReal(0));
    SCReal const tiny(1e-8);
    SymScalar e;
    if (fabs(xv) < tiny && !(fabs(yv) < tiny)) {
        // Near the vertical axis, where y / x is unreliable.
        e = HalfPi() - atan(x / y);
        // For y below 0 the angle lies near -pi/2: pi/2 - atan(x / y) - pi.
        if (!y_positive) e = e - SymPi();
    } else if (x_positive) {
        e = atan(y / x);
    } else if (y_positive) {
        // atan alone cannot tell opposite quadrants apart: y = 1, x = -1 gives -pi/4 + pi = 3
        // pi/4.
        e = atan(y / x) + SymPi();
    } else {
        e = atan(y / x) - SymPi();
    }
    e.OwnContents();
    return e->Evaluate();
}

SymScalar ATan2RValue::Derivative(SymScalar& v) {
    if (DependsOnMark() == rv_depends_no) return Int(0);
    SymScalar const& y = m_operand[0];
    SymScalar const& x = m_operand[1];
    SymScalar dy = y->Derivative(v), dx = x->Derivative(v);
    // Dividing by the sum of squares, not by x, keeps this usable at x = 0 when y is not 0.
    return (dy * x - y * dx) / (Squared(y) + Squared(x));
}

// The result converts as that of the one-argument inverse functions.
SymScalar ATan2RValue::DegreeTrigToRadianTrig() { return (Int(180) * SymScalar(this)) / SymPi(); }
SymScalar ATan2RValue::RadianTrigToDegreeTrig() { return InverseTrigWrittenInDegrees(this); }

// ---- layout ----

// arctan of the fraction y over x, in parentheses.
SCMUIObject ATan2RValue::AsMUIObject(MathDisplayStyle const& style) {
    // The fraction exists in the layout only; no quotient node is built.
    SCMUIObject fraction(new MUIDivide(m_operand[0]->AsMUIObject(style), m_operand[1]->AsMUIObject(style)));
    return SCMUIObject(CEString("arctan")) + fraction->Parenthesize();
}

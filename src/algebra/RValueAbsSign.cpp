#include <cmath>
#include <numeric>

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueFunctions.h"
#include "algebra/RValueLeaves.h"
#include "algebra/SymScalar.h"
#include "base/CEString.h"
#include "mathlayout/MathDisplayStyle.h"
#include "mathlayout/MathUIObject.h"

// ---- absolute value ----

SymScalar FabsRValue::EvaluateNode() {
    if (!CheckArguments()) return ArgumentError();
    SymScalar const& u = m_operand[0];
    if (u->IsPositive()) return u;
    if (u->IsNegative()) {
        SymScalar negated = u->Negative();
        return negated->EvaluateNode();
    }
    return SymScalar(this);
}

// ---- sign ----

SCReal SignumRValue::EvaluateNodeReal(SCReal const& a) const {
    // An undefined argument has no sign: it must not pass for positive.
    if (a.IsIndeterminate()) return a;
    return SCReal(a < SCReal(0) ? -1 : 1);
}

SymScalar SignumRValue::EvaluateNode() {
    if (!CheckArguments()) return ArgumentError();
    RValue* u = m_operand[0].GetRValue();
    if (u->IsPositive()) return SymScalar(1);
    if (u->IsNegative()) return SymScalar(-1);
    return SymScalar(this);
}

// ---- floor and ceiling ----

namespace {
// The floor (or ceiling) of a number leaf or pi; false for any other argument.
bool RoundNumber(SymScalar const& u, bool up, SymScalar& result) {
    switch (u.type()) {
    case rv_integer: result = u; return true;
    case rv_rational: {
        auto* fraction = As<RVRational>(u.GetRValue());
        result = up ? fraction->ceil() : fraction->floor();
        return true;
    }
    case rv_real: {
        SCReal value = u->AsSCReal();
        result = SymScalar(up ? ceil(value) : floor(value));
        return true;
    }
    case rv_pi: result = SymScalar(up ? 4 : 3); return true;
    default: return false;
    }
}
} // namespace

SymScalar FloorRValue::EvaluateNode() {
    if (!CheckArguments()) return ArgumentError();
    SymScalar result;
    return RoundNumber(m_operand[0], false, result) ? result : SymScalar(this);
}

SymScalar CeilRValue::EvaluateNode() {
    if (!CheckArguments()) return ArgumentError();
    SymScalar result;
    return RoundNumber(m_operand[0], true, result) ? result : SymScalar(this);
}

SymScalar FabsRValue::Derivative(SymScalar& x) {
    if (DependsOnMark() == rv_depends_no) return SymScalar(0);
    return m_operand[0]->Derivative(x) * signum(m_operand[0]);
}

// ---- greatest common divisor ----

namespace {
// An operand multiplied out at the top; AlgebraException beyond the term limit.
SymScalar Expanded(SymScalar const& operand) {
    SymScalar expanded = operand;
    return expanded.ExpandTop();
}
} // namespace

SCReal GCDRValue::EvaluateNodeReal(SCReal const& first, SCReal const& second) const {
    // Beyond 2^53 a double no longer tells whole numbers apart.
    constexpr double kExactLimit = 9007199254740992.0;
    const auto whole = [&](SCReal const& x) {
        const double v = x.AsDouble();
        return x.IsFinite() && std::fabs(v) < kExactLimit && std::floor(v) == v;
    };
    if (!whole(first) || !whole(second)) return SCReal(1);
    return SCReal(static_cast<double>(
        std::gcd(static_cast<long long>(first.AsDouble()), static_cast<long long>(second.AsDouble()))));
}

SymScalar GCDRValue::EvaluateNode() {
    if (!CheckArguments()) return SymScalar(new RVError(99));
    return GCD(Expanded(m_operand[0]), Expanded(m_operand[1]));
}

// Bars around the argument.
SCMUIObject FabsRValue::AsMUIObject(MathDisplayStyle const& style) {
    return SCMUIObject(new MUIAbs(m_operand[0]->AsMUIObject(style)));
}

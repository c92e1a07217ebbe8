// The operators and elementary functions of symbolic scalars: each builds one
// new node over the arguments' nodes and caches its value from theirs.

#include <cmath>
#include <memory>
#include <numbers>

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueLeaves.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"

namespace {
SymScalarList Pair(SymScalar const& a, SymScalar const& b) {
    SymScalarList operands;
    operands.add(a);
    operands.add(b);
    return operands;
}

// A new node of the kind over [a, b], its operands added in place rather than
// copied over from a list built first.
template <class Kind>
NaryRValue* NewPairNode(SymScalar const& a, SymScalar const& b) {
    auto node = std::make_unique<Kind>();
    node->ReserveOperands(2);
    node->AppendOperand(a);
    node->AppendOperand(b);
    return node.release();
}

// Wraps a new n-ary node over [a, b], flattened one level, with the value.
SymScalar FlattenedPair(NaryRValue* node, SCReal const& value) {
    node->Flatten();
    SymScalar result(node, value);
    result.SetRealValue(value);
    return result;
}

template <class Kind>
SymScalar Unary(SymScalar const& x, SCReal const& value) {
    return SymScalar(new Kind(x), value);
}

// An operand of a sum that is zero within the tolerance is left out only when
// it is also small beside the other operand: numeric noise next to a term of
// ordinary size goes, but tiny numbers of the same scale add (1e-15 + 2e-15 is
// 3e-15, not 2e-15).
bool ExactlyZero(SymScalar const& x) { return x.RealValue().AsDouble() == 0; }

bool NegligibleBeside(SymScalar const& x, SymScalar const& other) {
    if (!x.IsZero()) return false;
    double const size = std::fabs(x.RealValue().AsDouble());
    return size == 0 || !(size > 1e-8 * std::fabs(other.RealValue().AsDouble()));
}
} // namespace

// ---- operators ----

SymScalar operator+(SymScalar const& a, SymScalar const& b) {
    if (NegligibleBeside(a, b)) return b;
    if (NegligibleBeside(b, a)) return a;
    return FlattenedPair(NewPairNode<SumRValue>(a, b), a.RealValue() + b.RealValue());
}

SymScalar operator-(SymScalar const& a, SymScalar const& b) {
    if (NegligibleBeside(a, b)) return -b;
    if (NegligibleBeside(b, a)) return a;
    SCReal value = a.RealValue() - b.RealValue();
    SymScalar result(NewPairNode<SumRValue>(a, -b), value);
    result.SetRealValue(value);
    return result;
}

SymScalar operator*(SymScalar const& a, SymScalar const& b) {
    // Two numbers multiply however small they are; a tiny factor beside a
    // symbolic one is the zero of numeric noise.
    if ((a.IsZero() || b.IsZero()) && !(a->IsNumericType() && b->IsNumericType() && !ExactlyZero(a) && !ExactlyZero(b)))
        return SymScalar(0);
    if (a.IsOne()) return b;
    if (b.IsOne()) return a;
    return FlattenedPair(NewPairNode<ProductRValue>(a, b), a.RealValue() * b.RealValue());
}

SymScalar operator/(SymScalar const& a, SymScalar const& b) {
    if (b.IsOne()) return a;
    SCReal value = a.RealValue() * b.RealValue().inverse();
    auto node = std::make_unique<ProductRValue>();
    node->ReserveOperands(2);
    node->AppendOperand(a);
    node->AppendOperand(SymScalar(new PowerRValue(b, SymScalar(-1)), pow(b.RealValue(), SCReal(-1))));
    SymScalar result(node.release(), value);
    result.SetRealValue(value);
    return result;
}

SymScalar SymScalar::operator-() const {
    SymScalar result = m_rvalue->Negative();
    result.SetRealValue(-m_value);
    return result;
}

SymScalar pow(SymScalar const& base, SymScalar const& exponent) {
    if (exponent.IsZero()) return SymScalar(1);
    if (exponent.IsOne()) return base;
    return SymScalar(new PowerRValue(base, exponent), pow(base.RealValue(), exponent.RealValue()));
}

SymScalar& SymScalar::operator+=(SymScalar const& other) { return *this = *this + other; }
SymScalar& SymScalar::operator-=(SymScalar const& other) { return *this = *this - other; }
SymScalar& SymScalar::operator*=(SymScalar const& other) { return *this = *this * other; }
SymScalar SymScalar::inverse() const { return SymScalar(1) / *this; }

// ---- elementary functions ----

SymScalar sqrt(SymScalar const& x) {
    SymScalar half(SharedHalfLeaf(), SCReal(0.5));
    return SymScalar(new PowerRValue(x, half), sqrt(x.RealValue()));
}

SymScalar log(SymScalar const& x) { return Unary<LogRValue>(x, log(x.RealValue())); }
SymScalar exp(SymScalar const& x) { return Unary<ExpRValue>(x, exp(x.RealValue())); }
SymScalar sinh(SymScalar const& x) { return Unary<SinhRValue>(x, sinh(x.RealValue())); }
SymScalar cosh(SymScalar const& x) { return Unary<CoshRValue>(x, cosh(x.RealValue())); }
SymScalar tanh(SymScalar const& x) { return Unary<TanhRValue>(x, tanh(x.RealValue())); }
SymScalar asin(SymScalar const& x) { return Unary<ASinRValue>(x, asin(x.RealValue())); }
SymScalar acos(SymScalar const& x) { return Unary<ACosRValue>(x, acos(x.RealValue())); }
SymScalar atan(SymScalar const& x) { return Unary<ATanRValue>(x, atan(x.RealValue())); }
SymScalar asinh(SymScalar const& x) { return Unary<ASinhRValue>(x, asinh(x.RealValue())); }
SymScalar acosh(SymScalar const& x) { return Unary<ACoshRValue>(x, acosh(x.RealValue())); }
SymScalar atanh(SymScalar const& x) { return Unary<ATanhRValue>(x, atanh(x.RealValue())); }
SymScalar fabs(SymScalar const& x) { return Unary<FabsRValue>(x, fabs(x.RealValue())); }
SymScalar floor(SymScalar const& x) { return Unary<FloorRValue>(x, floor(x.RealValue())); }
SymScalar ceil(SymScalar const& x) { return Unary<CeilRValue>(x, ceil(x.RealValue())); }

SymScalar signum(SymScalar const& x) {
    // The sign of 0 is cached as +1.
    return Unary<SignumRValue>(x, SCReal(x.RealValue() < SCReal(0) ? -1 : 1));
}

namespace {
// The value of a trigonometric node: a degree argument goes through
// (v * pi) * (1 / 180), as the node itself evaluates it.
SCReal TrigArgument(SymScalar const& x, bool degrees) {
    if (!degrees) return x.RealValue();
    return (x.RealValue() * SCReal(std::numbers::pi)) * SCReal(180).inverse();
}
} // namespace

SymScalar sin(SymScalar const& x, bool degrees) {
    return SymScalar(new SinRValue(x, degrees), sin(TrigArgument(x, degrees)));
}

SymScalar cos(SymScalar const& x, bool degrees) {
    return SymScalar(new CosRValue(x, degrees), cos(TrigArgument(x, degrees)));
}

SymScalar tan(SymScalar const& x, bool degrees) {
    return SymScalar(new TanRValue(x, degrees), tan(TrigArgument(x, degrees)));
}

SymScalar atan2(SymScalar const& y, SymScalar const& x) {
    // The nodes' own values, freshly computed, not the handles' caches.
    SCReal value = atan2(y->AsSCReal(), x->AsSCReal());
    return SymScalar(new ATan2RValue(y, x), value);
}

SymScalar SymPi() { return SymScalar(new RVPi()); }

SymScalar GCD(SymScalar const& a, SymScalar const& b) {
    if (a.IsOne() || b.IsOne()) return SymScalar(1);
    SymScalar first(a);
    SymScalar second(b);
    first.OwnContents();
    second.OwnContents();
    SymScalar g;
    first->RemoveGCD(second, g, true);
    return g->Evaluate();
}

bool istiny(SymScalar const& x) { return fabs(x.RealValue()) < SCReal(1e-8); }

SymScalar ifcondition(SymScalar const& a, SymScalar const& b, SymScalar const& then_value, SymScalar const& else_value,
                      condition_type comparison) {
    SymScalar inequality(new InequalityRValue(a, b, comparison));
    SymScalar piece(new PieceRValue(then_value, inequality));
    SymScalar otherwise(new OtherwiseRValue(else_value));
    return SymScalar(new PiecewiseRValue(Pair(piece, otherwise)));
}

SymScalar DegreesToRadians(SymScalar const& x) { return (SymPi() * x) / SymScalar(180); }

// ---- angles and content ----

SymScalar SymScalar::SimpleAngle(SCReal angle) {
    double x = angle.AsDouble();
    // An infinite or undefined angle has no nearest multiple.
    if (!(x == x) || x - x != 0) return SymScalar(0);
    double const two_pi = 2 * std::numbers::pi;
    // Far angles are brought near in one step so that the loops stay short.
    if (std::fabs(x) > 1e6 * two_pi) x -= two_pi * std::floor(x / two_pi);
    while (x < 0) x += two_pi;
    while (x > two_pi) x -= two_pi;
    if (x < 7 * std::numbers::pi / 4) {
        if (x > 5 * std::numbers::pi / 4) return SymScalar(3) * SymPi() / SymScalar(2);
        if (x > 3 * std::numbers::pi / 4) return SymPi();
        if (x > std::numbers::pi / 4) return SymPi() / SymScalar(2);
    }
    return SymScalar(0);
}

void SymScalar::MakeAngleSimple() { m_rvalue->MakeConstant(SimpleAngle(m_value)); }

SymScalar SymScalar::FactorContent() const {
    if (type() != rv_sum) return *this;
    SymScalar g = As<SumRValue>(m_rvalue)->GCDOfTerms();
    if (g.IsOne() || g->IsMinusOne()) return *this;
    SymScalar s = *this / g;
    s = s->Expand();
    s = s * g;
    return s->Evaluate();
}

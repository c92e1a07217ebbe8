// Trigonometric expansion: the sine and cosine expanders, the node defaults
// of the expansion protocol and the top-level expansion of a scalar.

#include "algebra/RValue.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarFunctionalTrig.h"
#include "algebra/TrigExpansion.h"

namespace {

SymScalar Int(int value) { return SymScalar(value); }
SymScalar Pow(SymScalar const& x, int n) { return pow(x, Int(n)); }

// The expanded sines and cosines of the two parts of an angle sum.
struct SumParts {
    SymScalar sa, ca, sb, cb;
};

// Each part goes through the expansion protocol instead of straight into sin or cos, so a part
// that is itself a sum can be split further. Both addition formulas need all four values.
SumParts ExpandParts(SymScalar const& a, SymScalar const& b) {
    SinTrigExpander sine;
    CosTrigExpander cosine;
    return {a->TrigExpand(sine), a->TrigExpand(cosine), b->TrigExpand(sine), b->TrigExpand(cosine)};
}

} // namespace

// ---- node defaults ----

SymScalar RValue::RemovePi(remove_pi_result& removed) {
    removed = remove_pi_none;
    return SymScalar(this);
}

// The default treats the whole node as one angle that cannot be split.
SymScalar RValue::TrigExpand(TrigExpander& expander) { return expander.ApplyToAngle(SymScalar(this)); }

// ---- sine ----

SymScalar SinTrigExpander::ApplyToAngle(SymScalar const& x) { return sin(x, false); }

SymScalar SinTrigExpander::ApplyToAngleSum(SymScalar const& a, SymScalar const& b) {
    SumParts p = ExpandParts(a, b);
    return (p.sa * p.cb) + (p.ca * p.sb);
}

// Multiples from 1 to 6 become polynomials in the sine and cosine of x; zero, negative and larger
// multiples stay as sin(n*x). Odd multiples need the sine alone, even ones a cosine factor too.
// For n = 3 and sin(x) = 0.5, 3*0.5 - 4*0.125 = 1, which is the sine of 3*30 degrees.
SymScalar SinTrigExpander::ApplyToAngleMultiple(SymScalar const& x, int n) {
    if (n < 1 || n > 6) return sin(x * Int(n), false);
    SymScalar s = sin(x, false);
    SymScalar c = cos(x, false);
    switch (n) {
    case 1: return s;
    case 2: return (Int(2) * s) * c;
    case 3: return (Int(3) * s) - (Int(4) * Pow(s, 3));
    case 4: return ((Int(8) * Pow(c, 3)) * s) - ((Int(4) * c) * s);
    case 5: return ((Int(5) * s) - (Int(20) * Pow(s, 3))) + (Int(16) * Pow(s, 5));
    default: return (((Int(32) * Pow(c, 5)) * s) - ((Int(32) * Pow(c, 3)) * s)) + ((Int(6) * c) * s);
    }
}

// ---- cosine ----

SymScalar CosTrigExpander::ApplyToAngle(SymScalar const& x) { return cos(x, false); }

SymScalar CosTrigExpander::ApplyToAngleSum(SymScalar const& a, SymScalar const& b) {
    SumParts p = ExpandParts(a, b);
    return (p.ca * p.cb) - (p.sa * p.sb);
}

// Uses the same range of multiples as the sine, but the cosine of x is enough for all of them. For
// n = 6 and cos(x) = 0.5 the last formula gives 0.5 - 3 + 4.5 - 1 = 1, the cosine of 6*60 degrees.
SymScalar CosTrigExpander::ApplyToAngleMultiple(SymScalar const& x, int n) {
    if (n < 1 || n > 6) return cos(x * Int(n), false);
    SymScalar c = cos(x, false);
    switch (n) {
    case 1: return c;
    case 2: return (Int(2) * Pow(c, 2)) - Int(1);
    case 3: return (Int(4) * Pow(c, 3)) - (Int(3) * c);
    case 4: return ((Int(8) * Pow(c, 4)) - (Int(8) * Pow(c, 2))) + Int(1);
    case 5: return ((Int(16) * Pow(c, 5)) - (Int(20) * Pow(c, 3))) + (Int(5) * c);
    // The guard above leaves only n = 6 for this branch.
    default: return (((Int(32) * Pow(c, 6)) - (Int(48) * Pow(c, 4))) + (Int(18) * Pow(c, 2))) - Int(1);
    }
}

// ---- top level ----

SymScalar SymScalar::TrigExpandTop() {
    TrigExpandFunctional expand;
    expand.ApplyRecursive(*this);
    *this = m_rvalue->Evaluate();
    return *this;
}

/*
 * Evaluates sine and cosine nodes exactly where the argument allows it, and supplies derivatives
 * and degree/radian conversions for sine, cosine and tangent. Both evaluators climb the same
 * ladder: argument check, zero, arguments whose kind settles the value, quarter turns of pi, table
 * lookup, and last the sign of the leading coefficient. The order matters, since the later steps
 * work on the angle r left by the earlier ones. A quarter turn swaps sine and cosine, so each
 * evaluator may hand over to the other through a freshly built node. Arguments in degrees leave
 * the ladder before the steps that look for pi.
 */
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueFunctions.h"
#include "algebra/RValueLeaves.h"
#include "algebra/SymScalar.h"

namespace {

// ---- exact values at rational multiples of pi ----

// The surd forms of the tables; the sign is applied to the numerator before
// the division.
enum ExactForm {
    form_zero,
    form_one,
    // The forms from form_zero to form_minus_half carry their own sign: BuildForm returns them
    // before it looks at the negative flag, so their rows leave that flag false.
    form_minus_one,
    form_half,
    form_minus_half,
    form_sqrt3_over_2,  // sqrt(3) / 2
    form_sqrt2_over_2,  // sqrt(2) / 2
    form_fifth_minus,   // sqrt(2 (5 - sqrt(5))) / 4
    form_fifth_plus,    // sqrt(2 (5 + sqrt(5))) / 4
    form_eighth_minus,  // sqrt(2 - sqrt(2)) / 2
    form_eighth_plus,   // sqrt(2 + sqrt(2)) / 2
    form_tenth_minus,   // (sqrt(5) - 1) / 4
    form_tenth_plus,    // (sqrt(5) + 1) / 4
    form_twelfth_minus, // (sqrt(2) (sqrt(3) - 1)) / 4
    form_twelfth_plus,  // (sqrt(2) (sqrt(3) + 1)) / 4
};

// One value shared by the angles first * pi / denominator and second * pi / denominator. Fractions
// are in lowest terms and numerators stay within one turn, 0 to 2 * denominator - 1.
struct ExactRow {
    short denominator;
    short first;
    short second; // -1: the row has one numerator
    ExactForm form;
    bool negative;
};

// Numerators pair up by sin(pi - x) = sin(x): they add up to d in the upper half turn and to 3d in
// the lower one. For d = 5 the pairs are 1 and 4, 2 and 3, then 6 and 9, 7 and 8 with the sign
// turned.
constexpr ExactRow kSine[] = {
    {1, 0, 1, form_zero, false},           {2, 1, -1, form_one, false},
    {2, 3, -1, form_minus_one, false},     {3, 1, 2, form_sqrt3_over_2, false},
    {3, 4, 5, form_sqrt3_over_2, true},    {4, 1, 3, form_sqrt2_over_2, false},
    {4, 5, 7, form_sqrt2_over_2, true},    {5, 1, 4, form_fifth_minus, false},
    {5, 2, 3, form_fifth_plus, false},     {5, 6, 9, form_fifth_minus, true},
    {5, 7, 8, form_fifth_plus, true},      {6, 1, 5, form_half, false},
    {6, 7, 11, form_minus_half, false},    {8, 1, 7, form_eighth_minus, false},
    {8, 3, 5, form_eighth_plus, false},    {8, 9, 15, form_eighth_minus, true},
    {8, 11, 13, form_eighth_plus, true},   {10, 1, 9, form_tenth_minus, false},
    {10, 3, 7, form_tenth_plus, false},    {10, 11, 19, form_tenth_minus, true},
    {10, 13, 17, form_tenth_plus, true},   {12, 1, 11, form_twelfth_minus, false},
    {12, 5, 7, form_twelfth_plus, false},  {12, 13, 23, form_twelfth_minus, true},
    {12, 17, 19, form_twelfth_plus, true},
};

// Numerators pair up by cos(2 pi - x) = cos(x), so they add up to 2d. Fifths use the tenth forms
// here and tenths the fifth forms, because cos(pi/5) = sin(3 pi/10).
constexpr ExactRow kCosine[] = {
    {1, 0, -1, form_one, false},
    {1, 1, -1, form_minus_one, false},
    {2, 1, 3, form_zero, false},
    {3, 1, 5, form_half, false},
    {3, 2, 4, form_minus_half, false},
    {4, 1, 7, form_sqrt2_over_2, false},
    {4, 3, 5, form_sqrt2_over_2, true},
    {5, 1, 9, form_tenth_plus, false},
    {5, 2, 8, form_tenth_minus, false},
    {5, 3, 7, form_tenth_minus, true},
    {5, 4, 6, form_tenth_plus, true},
    {6, 1, 11, form_sqrt3_over_2, false},
    {6, 5, 7, form_sqrt3_over_2, true},
    {8, 1, 15, form_eighth_plus, false},
    {8, 3, 13, form_eighth_minus, false},
    {8, 5, 11, form_eighth_minus, true},
    {8, 7, 9, form_eighth_plus, true},
    {10, 1, 19, form_fifth_plus, false},
    {10, 3, 17, form_fifth_minus, false},
    {10, 7, 13, form_fifth_minus, true},
    {10, 9, 11, form_fifth_plus, true},
    {12, 1, 23, form_twelfth_plus, false},
    {12, 5, 19, form_twelfth_minus, false},
    {12, 7, 17, form_twelfth_minus, true},
    {12, 11, 13, form_twelfth_plus, true},
};

// Has to agree with the denominators in both tables: a row added for a new denominator is not
// reached until its case stands here too.
bool IsTableDenominator(short d) {
    switch (d) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 8:
    case 10:
    case 12: return true;
    default: return false;
    }
}

SymScalar Int(int value) { return SymScalar(value); }

SymScalar BuildForm(ExactForm form, bool negative) {
    SymScalar numerator;
    // Most surd forms divide by 2; those over 4 override this in their case.
    int denominator = 2;
    switch (form) {
    case form_zero: return Int(0);
    case form_one: return Int(1);
    case form_minus_one: return Int(-1);
    case form_half: return SymScalar(new RVRational(1, 2));
    case form_minus_half: return SymScalar(new RVRational(-1, 2));
    case form_sqrt3_over_2: numerator = sqrt(Int(3)); break;
    case form_sqrt2_over_2: numerator = sqrt(Int(2)); break;
    case form_fifth_minus:
        numerator = sqrt(Int(2) * (Int(5) - sqrt(Int(5))));
        denominator = 4;
        break;
    case form_fifth_plus:
        numerator = sqrt(Int(2) * (Int(5) + sqrt(Int(5))));
        denominator = 4;
        break;
    case form_eighth_minus: numerator = sqrt(Int(2) - sqrt(Int(2))); break;
    case form_eighth_plus: numerator = sqrt(Int(2) + sqrt(Int(2))); break;
    case form_tenth_minus:
        numerator = sqrt(Int(5)) - Int(1);
        denominator = 4;
        break;
    case form_tenth_plus:
        numerator = sqrt(Int(5)) + Int(1);
        denominator = 4;
        break;
    case form_twelfth_minus:
    case form_twelfth_plus: {
        // The minus sign goes on the first factor.
        SymScalar root2 = negative ? -sqrt(Int(2)) : sqrt(Int(2));
        SymScalar root3 = sqrt(Int(3));
        SymScalar difference = form == form_twelfth_minus ? root3 - Int(1) : root3 + Int(1);
        SymScalar value = (root2 * difference) / Int(4);
        return value->Evaluate();
    }
    }
    if (negative) numerator = -numerator;
    SymScalar value = numerator / Int(denominator);
    return value->Evaluate();
}

// The exact value of sin or cos at n pi / d from the tables, or false.
bool ExactValue(ExactRow const* rows, int count, short n, short d, SymScalar& value) {
    for (int i = 0; i < count; ++i) {
        ExactRow const& row = rows[i];
        // The match is literal, so the fraction must be reduced: n = 2, d = 4 finds no row
        // although pi/2 has one.
        if (row.denominator == d && (row.first == n || row.second == n)) {
            value = BuildForm(row.form, row.negative);
            return true;
        }
    }
    return false;
}

SymScalar Squared(SymScalar const& u) { return pow(u, Int(2)); }
// EN calls EvaluateNode on the top node, while Full calls Evaluate; the callers below choose
// between them according to how much of a new expression needs normalising.
SymScalar EN(SymScalar const& h) { return h->EvaluateNode(); }
SymScalar Full(SymScalar const& h) { return h->Evaluate(); }

// The sine or cosine of an argument whose kind settles it, or false.
bool OfArgumentKind(SymScalar const& a, bool sine, bool degrees, SymScalar& result) {
    switch (a.type()) {
    case rv_real: {
        SCReal v = a->AsSCReal();
        // The numeric functions take radians, so 90 degrees becomes pi/2 first.
        if (degrees) v = (v * SCReal(SCPrimitiveReal::pi)) / SCReal(180);
        result = SymScalar(sine ? sin(v) : cos(v));
        return true;
    }
    case rv_asin: {
        SymScalar u = a->First();
        // The positive root is right because an arcsine lies between -pi/2 and pi/2, where the
        // cosine is not negative.
        result = sine ? u : sqrt(Int(1) - Squared(u));
        return true;
    }
    case rv_acos: {
        SymScalar u = a->First();
        // An arccosine lies between 0 and pi, where the sine is not negative, so again the
        // positive root holds.
        result = sine ? Full(sqrt(Int(1) - Squared(u))) : u;
        return true;
    }
    case rv_atan: {
        SymScalar u = a->First();
        // The hypotenuse of a right triangle with legs u and 1. For u = 3/4 it is 5/4, giving sine
        // 3/5 and cosine 4/5.
        SymScalar root = sqrt(Int(1) + Squared(u));
        result = Full(sine ? u / root : Int(1) / root);
        return true;
    }
    case rv_atan2: {
        // The signs of y and x keep the quadrant: y = 3, x = -4 has root 5, so the sine is 3/5 and
        // the cosine -4/5.
        SymScalar y = a->First(), x = a->Second();
        SymScalar root = sqrt(Squared(y) + Squared(x));
        result = Full((sine ? y : x) / root);
        return true;
    }
    default: return false;
    }
}

// The argument without whole quarter turns of pi, and which quarter turn was taken out.
SymScalar RemoveQuarterTurns(SymScalar const& a, remove_pi_result& removed) {
    // Set before the early return, because the callers switch on it in either case.
    removed = remove_pi_none;
    // A bare multiple of pi is not a sum; it passes through unchanged and is left to the tables.
    if (a.type() != rv_sum) return a;
    return As<SumRValue>(a.GetRValue())->RemovePi(removed);
}

// Steps shared by the sine and the cosine after the quarter turns: the tables
// and the reduction of other rational multiples into one turn. Returns true
// with the exact value; otherwise r may have been reduced.
bool RationalMultipleOfPi(SymScalar& r, bool sine, SymScalar& value) {
    short n = 0, d = 0;
    if (!r->IsRationalMultipleOfPi(n, d)) return false;
    if (IsTableDenominator(d)) {
        return sine ? ExactValue(kSine, sizeof kSine / sizeof kSine[0], n, d, value)
                    : ExactValue(kCosine, sizeof kCosine / sizeof kCosine[0], n, d, value);
    }
    // Rebuilt from n and d, for denominators such as 7 that have no rows. The caller goes on with
    // this r, so the sign step sees the rebuilt angle.
    r = EN(SymScalar(new RVRational(n, d)) * SymPi());
    return false;
}

} // namespace

// ---- exact evaluation ----

bool NegationLeadsPositive(SymScalar const& u, SymScalar& negated) {
    if (u->LeadingCoefficientSign() >= 0) return false;
    // Evaluated through: a negated sum holds raw products of -1.
    negated = (-u)->Evaluate();
    // The second sign test makes sure that flipping gains something. Without it, an angle whose
    // sign reads negative both ways would be flipped again at each evaluation. On false, negated
    // may already be overwritten, so callers must not use it.
    return negated->LeadingCoefficientSign() >= 0;
}

SymScalar SinRValue::EvaluateNode() {
    if (!CheckArguments()) return ArgumentError();
    SymScalar const& a = m_operand[0];
    if (a.IsZero()) return Int(0);
    SymScalar result;
    if (OfArgumentKind(a, true, m_degrees, result)) return result;
    // The remaining steps search for multiples of pi, which mean nothing for an angle counted in
    // degrees.
    if (m_degrees) return sin(a, true);
    remove_pi_result removed;
    SymScalar r = RemoveQuarterTurns(a, removed);
    switch (removed) {
    // sin(r + pi/2) = cos(r), sin(r + 3 pi/2) = -cos(r) and sin(r + pi) = -sin(r). The inner node
    // is evaluated before the minus is applied, so an exact value of it can merge with the sign.
    case remove_pi_half: return EN(cos(r));
    case remove_pi_three_halves: return EN(-EN(cos(r)));
    case remove_pi_odd: return EN(-EN(sin(r)));
    default: break;
    }
    if (RationalMultipleOfPi(r, true, result)) return result;
    SymScalar s;
    // The sine is odd: sin(-x) becomes -sin(x), so both spellings reach one form and can cancel in
    // a sum.
    if (NegationLeadsPositive(r, s)) return EN(-sin(s));
    return sin(r);
}

SymScalar CosRValue::EvaluateNode() {
    if (!CheckArguments()) return ArgumentError();
    SymScalar const& a = m_operand[0];
    if (a.IsZero()) return Int(1);
    SymScalar result;
    if (OfArgumentKind(a, false, m_degrees, result)) return result;
    if (m_degrees) return cos(a, true);
    remove_pi_result removed;
    SymScalar r = RemoveQuarterTurns(a, removed);
    switch (removed) {
    // cos(r + pi/2) = -sin(r), cos(r + 3 pi/2) = sin(r) and cos(r + pi) = -cos(r); the signs
    // differ from those of the sine.
    case remove_pi_half: return EN(-EN(sin(r)));
    case remove_pi_three_halves: return EN(sin(r));
    case remove_pi_odd: return EN(-EN(cos(r)));
    default: break;
    }
    if (RationalMultipleOfPi(r, false, result)) return result;
    // Even: the cosine of the negated angle, not evaluated further.
    if (SymScalar s; NegationLeadsPositive(r, s)) return cos(s);
    return cos(r);
}

// ---- derivatives ----

SymScalar TrigRValue::RadianDerivative(SymScalar& x) {
    // The inner factor of the chain rule, shared by the three derivatives below. The outer
    // function keeps its own degree flag, so the unit factor enters here once.
    SymScalar derivative = m_operand[0]->Derivative(x);
    if (!m_degrees) return derivative;
    // An argument in degrees: d(pi u / 180) = u' pi / 180.
    return (derivative * SymPi()) / Int(180);
}

SymScalar SinRValue::Derivative(SymScalar& x) {
    // The dependence mark is read first, which saves differentiating an operand marked as free of
    // x.
    if (DependsOnMark() == rv_depends_no) return Int(0);
    return RadianDerivative(x) * cos(m_operand[0], m_degrees);
}

SymScalar CosRValue::Derivative(SymScalar& x) {
    if (DependsOnMark() == rv_depends_no) return Int(0);
    // The minus of cos' = -sin sits on the inner derivative.
    return (-RadianDerivative(x)) * sin(m_operand[0], m_degrees);
}

SymScalar TanRValue::Derivative(SymScalar& x) {
    if (DependsOnMark() == rv_depends_no) return Int(0);
    // Uses 1 + tan^2 for the derivative, so the result stays in tangents and brings in no cosine.
    return RadianDerivative(x) * (Int(1) + Squared(tan(m_operand[0], m_degrees)));
}

// ---- conversion between degrees and radians ----

SymScalar SinRValue::DegreeTrigToRadianTrig() { return sin(DegreesToRadians(m_operand[0]), false); }
// The argument and the flag change together; changing one alone would alter the value of the
// angle.
SymScalar CosRValue::DegreeTrigToRadianTrig() { return cos(DegreesToRadians(m_operand[0]), false); }
SymScalar TanRValue::DegreeTrigToRadianTrig() { return tan(DegreesToRadians(m_operand[0]), false); }
SymScalar SinRValue::RadianTrigToDegreeTrig() { return sin(ConvertedRadiansToDegrees(m_operand[0]), true); }
SymScalar CosRValue::RadianTrigToDegreeTrig() { return cos(ConvertedRadiansToDegrees(m_operand[0]), true); }
SymScalar TanRValue::RadianTrigToDegreeTrig() { return tan(ConvertedRadiansToDegrees(m_operand[0]), true); }

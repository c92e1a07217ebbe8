// Division, content, greatest common divisor and exact roots of polynomials.

#include <algorithm>

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueLeaves.h"
#include "algebra/SymScalarFunctional.h"
#include "algebra/SymScalarList.h"
#include "algebra/polynomial.h"

namespace {

SymScalar IntegerLeaf(LongInteger const& value) { return SymScalar(new RVInteger(value)); }

// The polynomial times t, shifted by n, as a new list (the input unchanged).
Polynomial ShiftedTimes(Polynomial const& b, int n, SymScalar const& t) {
    Polynomial r = b.Shift(n);
    r.List() *= t;
    return r;
}

// A primitive polynomial made unique up to its sign: leading coefficient
// positive.
void NormaliseSign(Polynomial& p) {
    if (!p.IsEmpty() && p.LeadingCoefficient()->IsNegative()) {
        p.OwnContents();
        p.List() *= SymScalar(-1);
        p.List().Clean();
    }
}

// Integer coefficients in strictly descending powers.
bool IsIntegerList(CoefficientList const& list) {
    CoefficientListIterator it(list);
    // The start value is one above the largest 16-bit power, so a first term of power 65535 still
    // passes. An empty list passes too.
    int last = 0x10000;
    for (PolynomialTerm* t = it.Head(); t; t = it.Next()) {
        if (t->m_coefficient.type() != rv_integer || t->m_power >= last) return false;
        last = t->m_power;
    }
    return true;
}

// Returns a reference into the node x holds, so x must already be known to be of type rv_integer
// and must outlive the use of the result.
LongInteger const& IntegerOf(SymScalar const& x) { return As<RVInteger>(x.GetRValue())->Value(); }

// r·l − c·d·x^k on integer coefficients, in place: what multiplying, then
// subtracting and cleaning the list give, without the intermediate nodes.
// False, with r unchanged, when some coefficient is not an integer.
bool IntegerRemainderStep(CoefficientList& r, CoefficientList const& d, SymScalar const& l, SymScalar const& c,
                          uint16_t k) {
    if (l.type() != rv_integer || c.type() != rv_integer || !IsIntegerList(r) || !IsIntegerList(d)) return false;
    LongInteger const& lead = IntegerOf(l);
    LongInteger const& scale = IntegerOf(c);
    // The result is built in a list of its own, so that r is still whole when an overflow ends the
    // merge halfway. With r = x^2, d = 2x + 1, l = 2, c = 1 and k = 1, power 2 gives 2 - 2 = 0 and
    // is dropped, and power 1 gives 0 - 1, leaving -x.
    CoefficientList result;
    CoefficientListIterator mine(r);
    CoefficientListIterator theirs(d);
    PolynomialTerm* a = mine.Head();
    PolynomialTerm* b = theirs.Head();
    // Both lists run in descending powers; so does the merge.
    while (a || b) {
        // An exhausted list counts as power -1, below every real power, so the other list alone
        // sets the next one.
        int pa = a ? a->m_power : -1;
        int pb = b ? b->m_power + k : -1;
        int power = std::max(pa, pb);
        LongInteger value(0);
        if (pa == power) {
            value = IntegerOf(a->m_coefficient);
            value *= lead;
            a = mine.Next();
        }
        if (pb == power) {
            LongInteger product = IntegerOf(b->m_coefficient);
            product *= scale;
            value -= product;
            b = theirs.Next();
        }
        // Overflow is refused as well as non-integers. The caller can then repeat the step on the
        // unchanged r with general coefficients.
        if (value.IsOverflow()) return false;
        if (!value.IsZero()) result.append(IntegerLeaf(value), power);
    }
    r.clear();
    CoefficientListIterator it(result);
    for (PolynomialTerm* t = it.Head(); t; t = it.Next()) r.append(t->m_coefficient, t->m_power);
    return true;
}

} // namespace

Polynomial Polynomial::Quotient(Polynomial const& divisor, bool& remainder_left) const {
    AlgebraCancel::Check();
    Polynomial r(*this);
    r.OwnContents();
    Polynomial q(m_variable);
    // The division below works on the bare lists, so the ratio of the two scale factors is carried
    // separately and set on the quotient on both return paths.
    SymScalar s = (m_scale_factor / divisor.m_scale_factor)->Evaluate();
    remainder_left = false;
    // A zero divisor leaves everything as remainder instead of dividing for ever.
    if (divisor.IsEmpty()) {
        remainder_left = !r.IsEmpty();
        q.m_scale_factor = s;
        return q;
    }
    while (!r.IsEmpty() && !remainder_left) r.QuotientStep(divisor, q, remainder_left);
    q.m_scale_factor = s;
    return q;
}

// Takes one term off the dividend, which is this polynomial, and adds it to the quotient. For x^2
// - 1 by x - 1 the first step adds x and leaves x - 1, and the second adds 1 and leaves nothing,
// so the quotient is x + 1.
void Polynomial::QuotientStep(Polynomial const& divisor, Polynomial& quotient, bool& remainder_left) {
    AlgebraCancel::Check();
    int a = Degree();
    int b = divisor.Degree();
    if (divisor.IsEmpty() || a < b) {
        remainder_left = true;
        return;
    }
    remainder_left = false;
    SymScalar lr = LeadingCoefficient();
    SymScalar lb = divisor.LeadingCoefficient();
    SymScalar t = lr.ExactPolyQuotient(lb);
    quotient.m_list->add(t, a - b);
    // The list is changed in place next, so it must first be this polynomial's own and not one
    // shared with a copy.
    OwnContents();
    *m_list -= ShiftedTimes(divisor, a - b, t).List();
    // A leading term that did not cancel (an inexact coefficient quotient)
    // would repeat for ever: what is left is the remainder.
    if (!IsEmpty() && Degree() >= a) remainder_left = true;
}

// Division without fractions: with l the divisor's leading coefficient and n the difference of
// degrees, l^(n+1) times this polynomial equals quotient times divisor plus remainder. For x^2 by
// 2x + 1 the quotient is 2x - 1 and the remainder 1, since 4x^2 = (2x - 1)(2x + 1) + 1. A dividend
// of lower degree gives an empty quotient and is itself the remainder.
Polynomial Polynomial::PseudoQR(Polynomial const& divisor, Polynomial& remainder) const {
    remainder = *this;
    remainder.OwnContents();
    Polynomial q(m_variable);
    int n = Degree() - divisor.Degree();
    if (n < 0 || IsEmpty()) return q;
    for (int k = n; k >= 0; --k) remainder.PseudoQRStep(divisor, q, static_cast<uint16_t>(k));
    q.m_list->Clean();
    return q;
}

void Polynomial::PseudoQRStep(Polynomial const& divisor, Polynomial& quotient, uint16_t k) {
    AlgebraCancel::Check();
    int m = divisor.Degree();
    // When an earlier step has already lowered the degree past m + k, c is zero, but the
    // multiplication by l below still takes place. The total power of l thus stays n + 1, whatever
    // cancels on the way.
    SymScalar c = (!IsEmpty() && Degree() >= m + k) ? LeadingCoefficient() : SymScalar(0);
    SymScalar l = divisor.LeadingCoefficient();
    // The k steps still to come each multiply the remainder by l, so this quotient term takes its
    // factor l^k in advance.
    if (k == 0) quotient.m_list->add(c, 0);
    else quotient.m_list->add(c * pow(l, SymScalar(static_cast<int>(k))), k);
    OwnContents();
    *m_list *= l;
    *m_list -= ShiftedTimes(divisor, k, c).List();
}

// Divides this polynomial by the gcd of its coefficients and returns that gcd, or 0 for an empty
// polynomial. A single term gives its whole coefficient, sign included: -6x returns -6 and leaves
// x.
SymScalar Polynomial::RemoveContent() {
    CoefficientListIterator it(*m_list);
    PolynomialTerm* t = it.Head();
    if (!t) return SymScalar(0);
    SymScalar c = t->m_coefficient;
    for (t = it.Next(); t && !c.IsOne(); t = it.Next()) c = PolynomialCoefficientGCD(c, t->m_coefficient);
    c = c->Evaluate();
    if (!c.IsOne()) {
        OwnContents();
        m_list->Clean();
        *m_list /= c;
        m_list->Clean();
    }
    return c;
}

// Divides only when the gcd is above 1, but returns the gcd in either case.
LongInteger Polynomial::RemoveIntegerContent() {
    LongInteger g = m_list->IntegerCoefficientGCD();
    if (g.Compare(LongInteger(1)) == 1) {
        OwnContents();
        IntegerCoefficientDivider divider(g);
        m_list->VisitIntegerCoefficients(divider);
    }
    return g;
}

// One step of the subresultant remainder sequence: the pair (a, b) becomes (b, pseudo-remainder of
// a by b, divided by g·h^delta). True means the sequence has ended and b holds the gcd up to
// content. The caller starts g and h at 1 and must pass the same two variables to every step.
bool Polynomial::PrimitiveGCDStep(Polynomial& b, SymScalar& g, SymScalar& h) {
    AlgebraCancel::Check();
    int delta = Degree() - b.Degree();
    // On integer coefficients the pseudo-remainder alone: the quotient is
    // not needed here. Otherwise the full pseudo-division, whose quotient
    // refuses expansions beyond the term limit as any expansion does.
    Polynomial r(*this);
    r.OwnContents();
    int n = Degree() - b.Degree();
    if (!IsIntegerList(*m_list) || !IsIntegerList(*b.m_list)) {
        PseudoQR(b, r);
    } else if (n >= 0 && !IsEmpty()) {
        int m = b.Degree();
        SymScalar l = b.LeadingCoefficient();
        for (int k = n; k >= 0; --k) {
            AlgebraCancel::Check();
            SymScalar c = (!r.IsEmpty() && r.Degree() >= m + k) ? r.LeadingCoefficient() : SymScalar(0);
            // The step rewrites the list in place, so it must not be shared with another
            // polynomial.
            if (r.ShareCount() > 1) r.OwnContents();
            if (IntegerRemainderStep(*r.m_list, *b.m_list, l, c, static_cast<uint16_t>(k))) continue;
            *r.m_list *= l;
            *r.m_list -= ShiftedTimes(b, k, c).List();
        }
    }
    // A zero remainder means that b divides a multiple of this polynomial, so b is already the
    // last nonzero remainder.
    if (r.IsEmpty()) return true;
    // A nonzero remainder free of the variable shows that the two have no common factor in it, so
    // b becomes 1.
    if (r.Degree() == 0) {
        b = Polynomial(m_variable);
        b.m_list->add(SymScalar(1), 0);
        return true;
    }
    *this = b;
    // The divisor needs g and h as the previous step left them, so it is formed before both are
    // replaced below. The division keeps the coefficients from growing with each pseudo-division.
    SymScalar divisor = (g * pow(h, SymScalar(delta)))->Evaluate();
    r.OwnContents();
    *r.m_list /= divisor;
    // This polynomial is the old b by now, so g is the leading coefficient of the divisor just
    // used.
    g = LeadingCoefficient();
    if (delta == 1) {
        h = g;
    } else if (delta > 1) {
        // The general rule is h = g^delta / h^(delta-1). With delta = 2, g = 3 and h = 1 the new h
        // is 9, and a following step with delta = 1 divides by 3·9 = 27. For delta = 0, h keeps
        // its value.
        SymScalar hd = pow(h, SymScalar(delta - 1))->Evaluate();
        h = pow(g, SymScalar(delta))->Evaluate().ExactPolyQuotient(hd);
    }
    b = r;
    OwnContents();
    m_list->Clean();
    b.OwnContents();
    b.m_list->Clean();
    return false;
}

Polynomial Polynomial::PrimitiveGCD(Polynomial b) const {
    // The first operand must have the higher degree, as the steps pseudo-divide it by the second.
    if (!b.IsEmpty() && Degree() < b.Degree()) return b.PrimitiveGCD(*this);
    Polynomial a(*this);
    a.OwnContents();
    // gcd(a, 0) is a itself.
    if (b.IsEmpty()) b = a;
    b.OwnContents();
    if (!a.IsEmpty()) {
        SymScalar g(1);
        SymScalar h(1);
        while (!a.PrimitiveGCDStep(b, g, h)) {
        }
    }
    // The last remainder can carry a factor of its own. For x^2 - 1 and x^2 - 2x + 1 the sequence
    // ends at 2x - 2, and removing the content 2 leaves x - 1.
    b.RemoveContent();
    NormaliseSign(b);
    return b;
}

// Splits both operands into content and primitive part, takes the gcd of each kind and multiplies
// them together. This polynomial is itself changed: its content is gone afterwards.
Polynomial Polynomial::GCD(Polynomial b) {
    SymScalar ca = RemoveContent();
    SymScalar cb = b.RemoveContent();
    MakeIntegerPolynomial();
    b.MakeIntegerPolynomial();
    Polynomial p = PrimitiveGCD(b);
    SymScalar c = PolynomialCoefficientGCD(ca, cb);
    // An empty operand has content 0, and the gcd with zero is the other operand, so the other's
    // content is taken whole: 0 and 6x give 6·x.
    if (IsEmpty()) c = cb;
    if (b.IsEmpty()) c = ca;
    p.OwnContents();
    *p.m_list *= c;
    p.m_list->Clean();
    return p;
}

// Tries to prove two polynomials coprime from their values at one integer. For 4x + 2 and 6x + 6
// the contents are 2 and 6, the primitive parts 2x + 1 and x + 1, the point 2·1 + 2 = 4 and the
// values 9 and 5, so the result is the constant 2. The returned polynomial is a gcd only when
// outcome is 0; 1 means undecided and 2 too large.
Polynomial Polynomial::HeuristicPrimitiveGCD(Polynomial b, HGCD_result& outcome) {
    outcome = 0;
    OwnContents();
    m_list->ExpandCoefficients();
    b.OwnContents();
    b.m_list->ExpandCoefficients();
    LongInteger ca = RemoveIntegerContent();
    LongInteger cb = b.RemoveIntegerContent();
    LongInteger gc = ::GCD(ca, cb);
    LongInteger ma = m_list->MaximumIntegerCoefficient();
    LongInteger mb = b.m_list->MaximumIntegerCoefficient();
    // Twice the smaller magnitude plus 2 lies beyond every root of the
    // polynomial with the smaller coefficients, so a common factor cannot
    // take the value 1 there.
    LongInteger xi = ma.UnsignedCompare(mb) == 2 ? ma : mb;
    xi.ClearSign();
    xi.Double();
    xi += LongInteger(2);
    xi.ClearSign();
    int d = std::max(Degree(), b.Degree());
    // Bounds the size of the values before they are computed: degree 100 passes with a point of
    // length 50 and is refused with 51.
    if (static_cast<long>(d) * static_cast<long>(xi.GetLength()) > 5000) {
        outcome = 2;
        return Polynomial(m_variable);
    }
    SymScalar point = IntegerLeaf(xi);
    SymScalar alpha = EvaluateIntegerPolynomialAt(point);
    SymScalar beta = b.EvaluateIntegerPolynomialAt(point);
    // A zero image says nothing about coprimality (the point is a root of the
    // polynomial with the larger coefficients): undecided.
    if (alpha.IsZero() || beta.IsZero()) {
        outcome = 1;
        return Polynomial(m_variable);
    }
    SymScalar gamma = alpha.HeuristicPolynomialGCD(beta, outcome);
    if (outcome == 0 && gamma.IsOne()) {
        Polynomial r(m_variable);
        r.m_list->add(IntegerLeaf(gc), 0);
        return r;
    }
    // A common divisor above 1 may belong to the two values alone and not to the polynomials, so
    // it settles nothing.
    if (outcome != 2) outcome = 1;
    return Polynomial(m_variable);
}

bool Polynomial::SolveLinear(SymScalarList& roots) const {
    roots.add(-m_list->Coefficient(0) / m_list->Coefficient(1));
    return true;
}

// For x^2 - 3x + 2, d is 9 - 8 = 1 and the roots are 2 and 1.
bool Polynomial::SolveQuadratic(SymScalarList& roots) const {
    SymScalar a = m_list->Coefficient(2);
    SymScalar b = m_list->Coefficient(1);
    SymScalar c = m_list->Coefficient(0);
    SymScalar d = b * b - (SymScalar(4) * a) * c;
    roots.add((-b + sqrt(d)) / (SymScalar(2) * a));
    roots.add((-b - sqrt(d)) / (SymScalar(2) * a));
    return true;
}

bool Polynomial::SolvePrimitive(SymScalarList& roots) const {
    if (IsEmpty()) return false;
    if (Degree() == 1) return SolveLinear(roots);
    if (Degree() == 2) return SolveQuadratic(roots);
    return false;
}

// Lowers the degree first when all powers share a divisor d, by solving in x^d. For x^4 - 5x^2 +
// 4, d is 2, the reduced y^2 - 5y + 4 has roots 4 and 1, and the result is 2, -2, 1 and -1.
bool Polynomial::Solve(SymScalarList& roots) const {
    if (IsEmpty()) return false;
    int d = m_list->IndexGCD();
    if (d < 2) return SolvePrimitive(roots);
    Polynomial p = DivideIndicesBy(d);
    SymScalarList reduced;
    if (!p.SolvePrimitive(reduced)) return false;
    SymScalar e = SymScalar(1) / SymScalar(d);
    SymScalarListIterator it(reduced);
    for (SymScalar* r = it.Head(); r; r = it.Next()) {
        SymScalar root = pow(*r, e);
        roots.add(root);
        // For even d a root and its negative have the same dth power.
        if (d % 2 == 0) roots.add(-root);
    }
    return true;
}

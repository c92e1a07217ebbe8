#include "algebra/RValueLeaves.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#include "algebra/RValueKinds.h"
#include "algebra/SymScalarList.h"
#include "base/CEString.h"
#include "base/SCFile.h"

namespace {

RVNumeric* AsNumeric(SymScalar const& leaf) { return As<RVNumeric>(leaf.GetRValue()); }

SymScalar Integer(LongInteger const& value) {
    if (value.IsShort()) {
        if (RValue* shared = SharedIntegerLeaf(value.AsShort())) return SymScalar(shared);
    }
    return SymScalar(new RVInteger(value));
}

SymScalar Indeterminate() { return SymScalar(new RVIndeterminate()); }

bool OneDigit(LongInteger const& value) { return value.GetLength() == 1; }

LongInteger Magnitude(LongInteger value) {
    value.ClearSign();
    return value;
}

// Prime factorisation by trial division with the first 100 primes; what
// remains above 1 (or 1 when nothing was found) is one more factor.
class FactorList {
public:
    explicit FactorList(LongInteger n) {
        static const unsigned short primes[100] = {
            2,   3,   5,   7,   11,  13,  17,  19,  23,  29,  31,  37,  41,  43,  47,  53,  59,  61,  67,  71,
            73,  79,  83,  89,  97,  101, 103, 107, 109, 113, 127, 131, 137, 139, 149, 151, 157, 163, 167, 173,
            179, 181, 191, 193, 197, 199, 211, 223, 227, 229, 233, 239, 241, 251, 257, 263, 269, 271, 277, 281,
            283, 293, 307, 311, 313, 317, 331, 337, 347, 349, 353, 359, 367, 373, 379, 383, 389, 397, 401, 409,
            419, 421, 431, 433, 439, 443, 449, 457, 461, 463, 467, 479, 487, 491, 499, 503, 509, 521, 523, 541};
        for (unsigned short p : primes) {
            LongInteger prime(static_cast<int>(p));
            if ((prime * prime).Compare(n) == 1) break;
            int exponent = 0;
            for (;;) {
                LongInteger remainder;
                LongInteger quotient = n.QuotientRemainder(prime, remainder);
                if (!remainder.IsZero()) break;
                n = quotient;
                ++exponent;
            }
            if (exponent > 0) m_factors.push_back({prime, exponent});
        }
        if (n.Compare(LongInteger(1)) == 1 || m_factors.empty()) m_factors.push_back({n, 1});
    }

    // The product over the factors p^e of p^(r*e/q), with the whole part of
    // every exponent moved into the integer coefficient, so that only
    // exponents strictly between 0 and 1 stay on the primes.
    SymScalar Power(int r, int q, LongInteger& coefficient) const {
        coefficient = LongInteger(1);
        SymScalar product(1);
        for (Factor const& factor : m_factors) {
            int numerator = r * factor.exponent;
            if (numerator / q > 0) coefficient *= factor.prime.Power(static_cast<unsigned short>(numerator / q));
            if (numerator % q == 0) continue;
            Rational exponent(LongInteger(numerator % q), LongInteger(q));
            product = MakeProduct(product, MakePower(Integer(factor.prime), RVRational::Simplify(exponent)));
        }
        return product;
    }

private:
    struct Factor {
        LongInteger prime;
        int exponent;
    };
    std::vector<Factor> m_factors;
};

} // namespace

// ---- two exact numbers folded at once ----

// Canonical values have one form each, so the order in which the node would
// have combined the two numbers does not show in the result; a zero comes out
// as the fresh 0 that the node's normal form makes.
bool IsOrdinaryExactNumber(SymScalar const& x) {
    switch (x.type()) {
    case rv_integer: return !As<RVInteger>(x.GetRValue())->Value().IsOverflow();
    case rv_rational: {
        Rational const& value = As<RVRational>(x.GetRValue())->Value();
        return !value.Numerator().IsOverflow() && !value.Denominator().IsOverflow() && !value.Denominator().IsZero();
    }
    default: return false;
    }
}

namespace {
SymScalar ZeroAsNormalForm(SymScalar&& leaf) { return leaf.IsZero() ? SymScalar(0) : std::move(leaf); }
} // namespace

SymScalar ExactNumberSum(SymScalar const& a, SymScalar const& b) {
    return ZeroAsNormalForm(AsNumeric(b)->NumericPlus(a));
}

SymScalar ExactNumberProduct(SymScalar const& a, SymScalar const& b) {
    return ZeroAsNormalForm(AsNumeric(b)->NumericTimes(a));
}

SymScalar FoldExactPair(int kind, SymScalar const& a, SymScalar const& b) {
    if ((kind != rv_sum && kind != rv_product) || !IsOrdinaryExactNumber(a) || !IsOrdinaryExactNumber(b))
        return SymScalar(nullptr);
    return kind == rv_sum ? ExactNumberSum(a, b) : ExactNumberProduct(a, b);
}

namespace {
Rational ExactValue(SymScalar const& x) {
    if (x.type() == rv_integer) return Rational(As<RVInteger>(x.GetRValue())->Value());
    return As<RVRational>(x.GetRValue())->Value();
}

// Parts of fewer than half the largest digit count: no product of two of them
// reaches the overflow mark.
bool FarFromOverflow(Rational const& x) {
    return x.Numerator().GetLength() < LongInteger::kMaxLength / 2 &&
           x.Denominator().GetLength() < LongInteger::kMaxLength / 2;
}
} // namespace

namespace {
// The value of the quotient [a, reciprocal] when FoldExactQuotient folds it;
// false when it does not.
bool ExactQuotientValue(SymScalar const& a, SymScalar const& reciprocal, Rational& quotient) {
    if (reciprocal.type() != rv_power || !IsOrdinaryExactNumber(a)) return false;
    RValue* power = reciprocal.GetRValue();
    SymScalar const& base = *power->FirstPtr();
    SymScalar const& exponent = *power->SecondPtr();
    if (exponent.type() != rv_integer || !exponent->IsMinusOne() || !IsOrdinaryExactNumber(base)) return false;
    Rational divisor = ExactValue(base);
    // A fraction leaf may hold 0 (as 0/1); its power is not a number.
    if (divisor.Numerator().IsZero()) return false;
    if (!FarFromOverflow(divisor)) return false;
    divisor.Invert();
    // 1 over b is the inverted b, canonical as it stands.
    if (a.type() == rv_integer && a->IsOne()) {
        quotient = std::move(divisor);
        return true;
    }
    Rational dividend = ExactValue(a);
    if (!FarFromOverflow(dividend)) return false;
    quotient = dividend * divisor;
    return true;
}

// An exact value as the leaf holding it sees it: an integer leaf's value, or
// a fraction leaf's.
struct ExactOperand {
    LongInteger const* whole = nullptr;
    Rational const* fraction = nullptr;
};

ExactOperand OperandOfLeaf(SymScalar const& leaf) {
    if (leaf.type() == rv_integer) return {&As<RVInteger>(leaf.GetRValue())->Value(), nullptr};
    return {nullptr, &As<RVRational>(leaf.GetRValue())->Value()};
}

// A value that RVRational::Simplify makes into a leaf, seen as that leaf.
ExactOperand OperandOfValue(Rational const& value) {
    if (value.Denominator().IsOne()) return {&value.Numerator(), nullptr};
    return {nullptr, &value};
}

bool IsOrdinary(ExactOperand const& x) {
    if (x.whole) return !x.whole->IsOverflow();
    return !x.fraction->Numerator().IsOverflow() && !x.fraction->Denominator().IsOverflow() &&
           !x.fraction->Denominator().IsZero();
}

// The leaf that b's NumericPlus(a) gives for two exact leaves, from their
// values, in the same steps.
SymScalar ExactLeafSum(ExactOperand const& a, ExactOperand const& b) {
    if (a.whole && b.whole) return Integer(*b.whole + *a.whole);
    if (a.whole || b.whole) {
        Rational sum = a.whole ? *b.fraction : *a.fraction;
        sum.AddInteger(a.whole ? *a.whole : *b.whole);
        return RVRational::Simplify(std::move(sum));
    }
    return RVRational::Simplify(*b.fraction + *a.fraction);
}
} // namespace

// The power node gives 1/b through NumericPower (1 for b = 1), and the product
// the leaf of a times that; both depend on the values alone, so the leaf of the
// exact quotient is the same leaf.
SymScalar FoldExactQuotient(SymScalar const& a, SymScalar const& reciprocal) {
    Rational quotient;
    if (!ExactQuotientValue(a, reciprocal, quotient)) return SymScalar(nullptr);
    return ZeroAsNormalForm(RVRational::Simplify(std::move(quotient)));
}

SymScalar FoldExactSumOfQuotient(SymScalar const& first, SymScalar const& second) {
    const bool quotient_second = second.type() == rv_product;
    SymScalar const& number = quotient_second ? first : second;
    SymScalar const& product = quotient_second ? second : first;
    if (product.type() != rv_product || !IsOrdinaryExactNumber(number)) return SymScalar(nullptr);
    SymScalarList const& factors = As<NaryRValue>(product.GetRValue())->Operands();
    if (factors.Count() != 2) return SymScalar(nullptr);
    Rational quotient;
    if (!ExactQuotientValue(*factors.Item(0), *factors.Item(1), quotient)) return SymScalar(nullptr);
    const ExactOperand folded = OperandOfValue(quotient);
    if (!IsOrdinary(folded)) return SymScalar(nullptr);
    const ExactOperand other = OperandOfLeaf(number);
    return ZeroAsNormalForm(quotient_second ? ExactLeafSum(other, folded) : ExactLeafSum(folded, other));
}

// ---- protocol base ----

SymScalar RVNumeric::Evaluate() { return SymScalar(this); }

bool RVNumeric::TermIsMinus(SymScalar& term) const {
    if (IsNegative()) {
        term = Negative();
        return true;
    }
    term = Self();
    return false;
}

SymScalar RVNumeric::NumericTimes(SymScalar const& other) { return MakeProduct(SymScalar(this), other); }
SymScalar RVNumeric::NumericPlus(SymScalar const& other) { return MakeSum(SymScalar(this), other); }
SymScalar RVNumeric::NumericPower(SymScalar const& exponent) { return MakePower(SymScalar(this), exponent); }

// ---- shared constants ----

namespace {

struct SharedLeaves {
    RValue* integers[kSharedIntegerHigh - kSharedIntegerLow + 1];
    RValue* half;

    SharedLeaves() {
        for (int v = kSharedIntegerLow; v <= kSharedIntegerHigh; ++v)
            integers[v - kSharedIntegerLow] = Make(new RVInteger(v));
        half = Make(new RVRational(1, 2));
    }
    static RValue* Make(RValue* leaf) {
        leaf->MakeSharedConstant();
        leaf->SetCachedValue(leaf->AsSCReal());
        return leaf;
    }
};

// Never freed: handles anywhere may hold the leaves until the process ends.
SharedLeaves const& Shared() {
    static SharedLeaves const* const leaves = new SharedLeaves();
    return *leaves;
}

} // namespace

RValue* SharedIntegerLeaf(int value) {
    if (value < kSharedIntegerLow || value > kSharedIntegerHigh) return nullptr;
    return Shared().integers[value - kSharedIntegerLow];
}

RValue* SharedHalfLeaf() { return Shared().half; }

// ---- integers ----

void RVInteger::Write(SCWriteFile& file) {
    RValue::Write(file);
    m_value.Write(file);
}

void RVInteger::Read(SCReadFile& file) {
    RValue::Read(file);
    m_value.Read(file);
}

SCReal RVInteger::AsSCReal() const { return m_value.AsSCReal(); }

SymScalar RVInteger::Negative() const {
    LongInteger negated = m_value;
    negated.Negate();
    return Integer(negated);
}

bool RVInteger::IsMinusOne() const { return m_value.Compare(static_cast<short>(-1)) == 0; }
bool RVInteger::IsOne() const { return m_value.IsOne(); }
bool RVInteger::IsZero() const { return m_value.IsZero(); }

int RVInteger::CanonicalCompareNodes(RValue const* other) const {
    if (other->type() == rv_integer) return m_value.Compare(As<RVInteger>(other)->m_value);
    return RValue::CanonicalCompareNodes(other);
}

SymScalar RVInteger::RemoveGCD(SymScalar& other, SymScalar& gcd, bool flag) {
    if (other.type() != rv_integer) return RValue::RemoveGCD(other, gcd, flag);
    LongInteger g = GCD(m_value, As<RVInteger>(other.GetRValue())->m_value);
    if (g.IsZero()) {
        // Both are zero: any divisor works, and 1 keeps the division defined.
        gcd = SymScalar(1);
        return SymScalar(this);
    }
    LongInteger other_value = As<RVInteger>(other.GetRValue())->m_value;
    other = Integer(other_value / g);
    gcd = Integer(g);
    return Integer(m_value / g);
}

int RVInteger::Sign() const { return m_value.IsNegative() ? rv_sign_negative : rv_sign_positive; }
bool RVInteger::IsShort() const { return m_value.IsShort(); }
int RVInteger::LeadingCoefficientSign() const { return m_value.IsNegative() ? -1 : 1; }

SymScalar RVInteger::NumericTimes(SymScalar const& other) {
    if (other.type() == rv_integer) return Integer(m_value * As<RVInteger>(other.GetRValue())->m_value);
    return AsNumeric(other)->NumericTimes(SymScalar(this));
}

SymScalar RVInteger::NumericPlus(SymScalar const& other) {
    if (other.type() == rv_integer) return Integer(m_value + As<RVInteger>(other.GetRValue())->m_value);
    return AsNumeric(other)->NumericPlus(SymScalar(this));
}

SymScalar RVInteger::NumericPower(SymScalar const& exponent) {
    if (exponent->IsInfiniteNumber()) {
        if (m_value.IsZero() || m_value.IsOne()) return SymScalar(this);
        if (m_value.IsNegative()) return Indeterminate();
        return exponent;
    }
    switch (exponent.type()) {
    case rv_integer: return NumericPowerInteger(As<RVInteger>(exponent.GetRValue())->m_value);
    case rv_rational: return NumericPowerRational(As<RVRational>(exponent.GetRValue())->Value());
    default: return MakePower(SymScalar(this), exponent);
    }
}

SymScalar RVInteger::NumericPowerInteger(LongInteger const& exponent) {
    if (m_value.IsOne() || m_value.IsZero()) return SymScalar(this);
    if (exponent.IsZero()) return SymScalar(1);
    if (!OneDigit(exponent)) return MakePower(SymScalar(this), Integer(exponent));
    const unsigned short n = exponent.GetDigit(0);
    // The first power of an ordinary value is the value: no product taken.
    LongInteger power = n == 1 && !m_value.IsOverflow() ? m_value : m_value.Power(n);
    if (!exponent.IsNegative()) return Integer(power);
    if (power.IsOne()) return SymScalar(1);
    if (power.Compare(static_cast<short>(-1)) == 0) return SymScalar(-1);
    if (power.IsOverflow()) return RVRational::Simplify(Rational(LongInteger(1), power));
    // 1 over a whole number other than 0 and -1, 1 is in lowest terms
    // already: inverting it takes no gcd.
    Rational reciprocal(power);
    reciprocal.Invert();
    return RVRational::Simplify(std::move(reciprocal));
}

SymScalar RVInteger::NumericPowerRational(Rational const& exponent) {
    LongInteger const& p = exponent.Numerator();
    LongInteger const& q = exponent.Denominator();
    if (m_value.IsZero()) return SymScalar(this);
    bool small = OneDigit(p) && OneDigit(q);
    // A fraction over zero (an infinite or indeterminate exponent, or a
    // denominator that overflowed to zero digits) has no root to take: the
    // power stays as it is.
    if (small && q.GetDigit(0) == 0) return MakePower(SymScalar(this), RVRational::Simplify(exponent));
    if (m_value.Compare(static_cast<short>(-1)) == 0) {
        if (!small) return MakePower(SymScalar(this), RVRational::Simplify(exponent));
        int P = p.GetDigit(0), Q = q.GetDigit(0);
        int h = Q < P ? P / Q : 0;
        int f = Q < P ? P % Q : P;
        int r = p.IsNegative() ? -f : f;
        if (h % 2 == 1) r += Q;
        return MakePower(SymScalar(this), RVRational::Simplify(Rational(LongInteger(r), LongInteger(Q))));
    }
    if (!small) return MakePower(SymScalar(this), RVRational::Simplify(exponent));
    bool negative = m_value.IsNegative();
    LongInteger magnitude = Magnitude(m_value);
    int P = p.GetDigit(0), Q = q.GetDigit(0);
    int whole, r;
    if (!p.IsNegative()) {
        whole = P / Q;
        r = P % Q;
    } else {
        whole = P / Q + 1;
        r = Q - P % Q;
    }
    LongInteger coefficient;
    SymScalar root = FactorList(magnitude).Power(r, Q, coefficient);
    // One rational coefficient: the whole parts of the primes' exponents
    // times |b|^whole, or over it for a negative exponent.
    Rational multiplier(coefficient);
    if (whole != 0) {
        LongInteger m = magnitude.Power(static_cast<unsigned short>(whole));
        multiplier = p.IsNegative() ? Rational(coefficient, m) : Rational(coefficient * m);
    }
    root = MakeProduct(root, RVRational::Simplify(multiplier));
    if (negative) {
        SymScalar minus_one(-1);
        root = MakeProduct(As<RVInteger>(minus_one.GetRValue())->NumericPowerRational(exponent), root);
    }
    // The factors are in normal form already: the product only folds its
    // numbers and sorts.
    if (root.type() == rv_product) root = root->EvaluateNode();
    return root;
}

// ---- fractions ----

RVRational::RVRational(short numerator, short denominator)
    : m_value(numerator, denominator), m_real(ValueOf(m_value)) {}

RVRational::RVRational(LongInteger const& numerator, LongInteger const& denominator)
    : m_value(numerator, denominator), m_real(ValueOf(m_value)) {}

SymScalar RVRational::Simplify(Rational const& value) {
    if (value.Denominator().IsOne()) return Integer(value.Numerator());
    auto* leaf = new RVRational(value);
    return SymScalar(leaf, leaf->m_real);
}

SymScalar RVRational::Simplify(Rational&& value) {
    if (value.Denominator().IsOne()) return Integer(value.Numerator());
    auto* leaf = new RVRational(std::move(value));
    return SymScalar(leaf, leaf->m_real);
}

void RVRational::Write(SCWriteFile& file) {
    RValue::Write(file);
    m_value.Write(file);
}

// Rational::Read makes the fraction canonical, so a foreign buffer cannot
// smuggle in another form.
void RVRational::Read(SCReadFile& file) {
    RValue::Read(file);
    m_value.Read(file);
    m_real = ValueOf(m_value);
}

SCReal RVRational::AsSCReal() const { return m_real; }

namespace {
// An indeterminate factor makes every component of a product indeterminate,
// and so does an indeterminate value under the inverse: the quotient of two
// parts of which one is indeterminate is this, whatever the other part is.
constexpr SCReal kIndeterminateQuotient = SCReal(nt_indeterminate) * SCReal(nt_indeterminate).inverse();
} // namespace

SCReal RVRational::ValueOf(Rational const& value) {
    const SCReal numerator = value.Numerator().AsSCReal();
    if (numerator.Value().IsIndeterminate()) return kIndeterminateQuotient;
    const SCReal denominator = value.Denominator().AsSCReal();
    if (denominator.Value().IsIndeterminate()) return kIndeterminateQuotient;
    if (value.Denominator().IsZero()) return numerator * denominator.inverse();
    // The nearest double, not the numerator's double times the denominator's inverse: the text
    // that reads back as the number is then the fraction's own decimal where it has a short one.
    return SCReal(value.NearestDouble());
}

// The negated fraction is canonical as it stands: no gcd.
SymScalar RVRational::Negative() const {
    Rational negated = m_value;
    negated.Negate();
    return SymScalar(new RVRational(negated));
}

bool RVRational::IsHalf() const {
    return m_value.Numerator().IsOne() && m_value.Denominator().Compare(static_cast<short>(2)) == 0;
}

bool RVRational::IsMinusHalf() const {
    return m_value.Numerator().Compare(static_cast<short>(-1)) == 0 &&
           m_value.Denominator().Compare(static_cast<short>(2)) == 0;
}

int RVRational::CanonicalCompareNodes(RValue const* other) const {
    if (other->type() == rv_rational) return m_value.Compare(As<RVRational>(other)->m_value);
    return RValue::CanonicalCompareNodes(other);
}

LongInteger RVRational::NumericDenominatorLCM() const { return m_value.Denominator(); }
int RVRational::Sign() const { return m_value.Numerator().IsNegative() ? rv_sign_negative : rv_sign_positive; }

void RVRational::ExtractNumeratorDenominator(SymScalar& numerator, SymScalar& denominator, bool) {
    numerator = Integer(m_value.Numerator());
    denominator = Integer(m_value.Denominator());
}

int RVRational::LeadingCoefficientSign() const { return m_value.Numerator().IsNegative() ? -1 : 1; }

bool RVRational::ExtractShortNumeratorDenominator(short& numerator, short& denominator) const {
    if (!m_value.Numerator().IsShort() || !m_value.Denominator().IsShort()) return false;
    numerator = m_value.Numerator().AsShort();
    denominator = m_value.Denominator().AsShort();
    return true;
}

SymScalar RVRational::floor() {
    LongInteger remainder;
    LongInteger quotient = m_value.Numerator().QuotientRemainder(m_value.Denominator(), remainder);
    if (remainder.IsNegative()) quotient -= LongInteger(1);
    return Integer(quotient);
}

SymScalar RVRational::ceil() {
    LongInteger remainder;
    LongInteger quotient = m_value.Numerator().QuotientRemainder(m_value.Denominator(), remainder);
    // Truncation already rounds a negative fraction up; a positive one with a
    // remainder needs one more, a whole one none.
    if (!remainder.IsNegative() && !remainder.IsZero()) quotient += LongInteger(1);
    if (quotient.IsZero()) quotient.ClearSign();
    return Integer(quotient);
}

SymScalar RVRational::NumericTimes(SymScalar const& other) {
    switch (other.type()) {
    case rv_integer: {
        LongInteger const& factor = As<RVInteger>(other.GetRValue())->Value();
        // Times 1 a canonical fraction is itself: a copy of the leaf, without
        // the gcds. The parts of a fraction over 1 or 0 go the general way.
        if (factor.IsOne() && !m_value.Denominator().IsOne() && !m_value.Denominator().IsZero() &&
            !m_value.Numerator().IsOverflow() && !m_value.Denominator().IsOverflow())
            return SymScalar(new RVRational(m_value, m_real), m_real);
        return Simplify(Rational(factor) * m_value);
    }
    case rv_rational: return Simplify(m_value * As<RVRational>(other.GetRValue())->m_value);
    case rv_infinity: return m_value.Numerator().IsNegative() ? other->Negative() : other;
    default: return AsNumeric(other)->NumericTimes(SymScalar(this));
    }
}

SymScalar RVRational::NumericPlus(SymScalar const& other) {
    switch (other.type()) {
    case rv_integer: {
        Rational sum = m_value;
        sum.AddInteger(As<RVInteger>(other.GetRValue())->Value());
        return Simplify(sum);
    }
    case rv_rational: return Simplify(m_value + As<RVRational>(other.GetRValue())->m_value);
    default: return AsNumeric(other)->NumericPlus(SymScalar(this));
    }
}

SymScalar RVRational::NumericPower(SymScalar const& exponent) {
    if (exponent->IsInfiniteNumber()) return m_value.Numerator().IsNegative() ? Indeterminate() : exponent;
    switch (exponent.type()) {
    case rv_integer: return NumericPowerInteger(As<RVInteger>(exponent.GetRValue())->Value());
    case rv_rational: return NumericPowerRational(As<RVRational>(exponent.GetRValue())->m_value);
    default: return MakePower(SymScalar(this), exponent);
    }
}

SymScalar RVRational::NumericPowerInteger(LongInteger const& exponent) {
    if (!OneDigit(exponent)) return MakePower(SymScalar(this), Integer(exponent));
    unsigned short n = exponent.GetDigit(0);
    LongInteger a = m_value.Numerator().Power(n);
    LongInteger b = m_value.Denominator().Power(n);
    if (!exponent.IsNegative()) return Simplify(Rational(a, b));
    if (a.IsOne()) return Integer(b);
    if (a.Compare(static_cast<short>(-1)) == 0) {
        b.Negate();
        return Integer(b);
    }
    return Simplify(Rational(b, a));
}

SymScalar RVRational::NumericPowerRational(Rational const& exponent) {
    SymScalar numerator, denominator;
    ExtractNumeratorDenominator(numerator, denominator, false);
    SymScalar r = Simplify(exponent);
    SymScalar quotient = MakeProduct(MakePower(numerator, r), MakePower(MakePower(denominator, r), SymScalar(-1)));
    return quotient->Evaluate();
}

// ---- reals ----

namespace {
// Units in the last place of the larger operand that a sum's rounding may reach, a few
// roundings before it included.
constexpr double kCancellationUlps = 64;
} // namespace

void RVReal::Write(SCWriteFile& file) {
    RValue::Write(file);
    m_value.Write(file);
}

void RVReal::Read(SCReadFile& file) {
    RValue::Read(file);
    m_value.Read(file);
}

SymScalar RVReal::Negative() const { return SymScalar(new RVReal(-m_value)); }

// A real leaf is a number of the program or one computed from such numbers: it is zero only
// when it is 0, however small, so that a closed form keeps the terms of a figure a thousandth
// in size. The rounding of a sum is made 0 where it arises (NumericPlus); one within a few
// units in the last place of 1 is 1. A special value is neither zero nor one.
bool RVReal::IsOne() const {
    return m_value.IsFinite() && std::fabs(m_value.AsDouble() - 1.0) <= 4 * std::numeric_limits<double>::epsilon();
}

bool RVReal::IsZero() const { return m_value.IsFinite() && m_value.AsDouble() == 0; }

int RVReal::CanonicalCompareNodes(RValue const* other) const {
    if (other->type() != rv_real) return RValue::CanonicalCompareNodes(other);
    SCReal const& theirs = As<RVReal>(other)->m_value;
    if (m_value == theirs) return 0;
    return theirs > m_value ? 2 : 1;
}

int RVReal::Sign() const { return m_value < SCReal(0) ? rv_sign_negative : rv_sign_positive; }

SymScalar RVReal::NumericTimes(SymScalar const& other) { return SymScalar(new RVReal(other->AsSCReal() * m_value)); }

SymScalar RVReal::NumericPlus(SymScalar const& other) {
    SCReal const theirs = other->AsSCReal();
    SCReal sum = theirs + m_value;
    // Two numbers that cancel to within the rounding of the larger leave no number but its
    // rounding: 0.1+0.2-0.3 is 0, while 1e-9 beside 1e-8 is a term of its own.
    double const size = std::max(std::fabs(theirs.AsDouble()), std::fabs(m_value.AsDouble()));
    if (sum.Value().IsFinite() && sum.AsDouble() != 0 &&
        std::fabs(sum.AsDouble()) <= kCancellationUlps * std::numeric_limits<double>::epsilon() * size)
        sum = SCReal(SCPrimitiveReal(0.0), sum.FirstDerivative(), sum.SecondDerivative());
    return SymScalar(new RVReal(sum));
}

SymScalar RVReal::NumericPower(SymScalar const& exponent) {
    return SymScalar(new RVReal(pow(m_value, exponent->AsSCReal())));
}

// ---- pi ----

SCReal RVPi::AsSCReal() const { return SCReal(std::numbers::pi); }

bool RVPi::IsRationalMultipleOfPi(short& numerator, short& denominator) const {
    numerator = 1;
    denominator = 1;
    return true;
}

// ---- infinities ----

void RVInfiniteNumber::Write(SCWriteFile& file) {
    RValue::Write(file);
    file.WriteInt(m_infinity_sign);
}

void RVInfiniteNumber::Read(SCReadFile& file) {
    RValue::Read(file);
    m_infinity_sign = file.ReadInt();
}

SCReal RVInfiniteNumber::AsSCReal() const { return SCReal(IsPlus() ? nt_plus_infinity : nt_minus_infinity); }

SymScalar RVInfiniteNumber::Negative() const { return SymScalar(new RVInfiniteNumber(IsPlus() ? -1 : 1)); }
int RVInfiniteNumber::Sign() const { return IsPlus() ? rv_sign_positive : rv_sign_negative; }

SymScalar RVInfiniteNumber::NumericTimes(SymScalar const& other) {
    if (other.type() == rv_indeterminate || other->IsZero()) return Indeterminate();
    return SymScalar(new RVInfiniteNumber(other->Sign() == Sign() ? 1 : -1));
}

SymScalar RVInfiniteNumber::NumericPlus(SymScalar const& other) {
    if (other.type() == rv_indeterminate) return Indeterminate();
    if (other->IsInfiniteNumber() && other->Sign() != Sign()) return Indeterminate();
    return SymScalar(this);
}

SymScalar RVInfiniteNumber::NumericPower(SymScalar const& exponent) {
    if (exponent->IsInfiniteNumber()) return IsPlus() && exponent->IsPositive() ? exponent : Indeterminate();
    if (exponent->IsNegative()) return SymScalar(0);
    if (exponent->IsZero()) return SymScalar(1);
    if (IsPlus()) return SymScalar(this);
    if (exponent.type() == rv_integer && exponent->IsShort()) {
        bool odd = As<RVInteger>(exponent.GetRValue())->Value().IsOdd();
        return SymScalar(new RVInfiniteNumber(odd ? -1 : 1));
    }
    return Indeterminate();
}

// ---- indeterminate and error ----

SCReal RVIndeterminate::AsSCReal() const { return SCReal(nt_indeterminate); }

void RVError::Write(SCWriteFile& file) {
    RValue::Write(file);
    file.WriteInt(m_code);
}

void RVError::Read(SCReadFile& file) {
    RValue::Read(file);
    m_code = file.ReadInt();
}

SCReal RVError::AsSCReal() const { return SCReal(nt_indeterminate); }

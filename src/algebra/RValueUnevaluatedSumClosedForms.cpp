// Closed forms of sums: constant factors taken out of a product, integer
// powers of the index through Bernoulli polynomials, and exponentials,
// powers with the index in the exponent, sines, cosines and their hyperbolic
// twins of an argument linear in the index through generators that know the
// indefinite sum of their function.

#include <vector>

#include "algebra/LongInteger.h"
#include "algebra/RValueLeaves.h"
#include "algebra/RValueUnevaluatedSum.h"
#include "algebra/Rational.h"
#include "algebra/SymScalarList.h"
#include "algebra/polynomial.h"

namespace {

SymScalar Int(int value) { return SymScalar(value); }

bool Equal(SymScalar const& a, SymScalar const& b) { return a.Compare(b, CanonicalComparison()) == 0; }

// The Bernoulli numbers B_0 .. B_n with B_1 = -1/2, from
// sum_{j=0}^{m} C(m+1, j) B_j = 0. O(n^2) exact operations; the odd ones past
// B_1 are 0 and skipped.
std::vector<Rational> BernoulliNumbers(int n) {
    // Starting from zeros lets the skipped odd entries stand as they are.
    std::vector<Rational> B(static_cast<size_t>(n) + 1, Rational(LongInteger(0)));
    B[0] = Rational(LongInteger(1));
    // row holds C(m+1, j) for j = 0 .. m+1.
    std::vector<LongInteger> row = {LongInteger(1), LongInteger(1)};
    for (int m = 1; m <= n; ++m) {
        std::vector<LongInteger> next(row.size() + 1, LongInteger(1));
        for (size_t j = 1; j < row.size(); ++j) {
            // Pascal's rule; the two end entries keep the 1 they were filled with. From {1, 1} the
            // first pass makes {1, 2, 1}, the row for m = 1.
            next[j] = row[j - 1];
            next[j] += row[j];
        }
        row = std::move(next);
        // The skip comes after the row update, since the next row is built from this one.
        if (m > 1 && m % 2 == 1) continue;
        Rational total(LongInteger(0));
        for (int j = 0; j < m; ++j)
            if (!B[j].Numerator().IsZero()) total = total + Rational(row[j]) * B[j];
        // Solves the recurrence for its last term, whose factor C(m+1, m) is m + 1. For m = 2 the
        // total is 1 - 3/2 = -1/2, so B_2 = (1/2) / 3 = 1/6.
        B[m] = Rational(LongInteger(0)) - total / Rational(LongInteger(m + 1));
    }
    return B;
}

} // namespace

// ==== generators ====

class UnevaluatedSumRValue::TranscendentalIndefiniteSumGenerator {
public:
    // The indefinite sum in k of g(a k + b), for a slope a that is not zero.
    virtual SymScalar GenerateSum(SymScalar const& a, SymScalar const& b, SymScalar const& k) = 0;
    // The function itself at x, needed when the slope turns out to be zero and the summand is
    // constant.
    virtual SymScalar ApplyFunction(SymScalar const& x) = 0;

protected:
    // Protected and not virtual: generators live on the stack of the dispatching method and are
    // passed by reference, so none is deleted through this base.
    ~TranscendentalIndefiniteSumGenerator() = default;
};

class UnevaluatedSumRValue::ExpIndefiniteSumGenerator final : public TranscendentalIndefiniteSumGenerator {
public:
    // Stepping k by 1 multiplies exp(a k + b) by exp(a), so the difference is exp(a) - 1 times the
    // term; dividing by that leaves the term itself.
    SymScalar GenerateSum(SymScalar const& a, SymScalar const& b, SymScalar const& k) override {
        return (Int(1) / (exp(a) - Int(1))) * exp(a * k + b);
    }
    SymScalar ApplyFunction(SymScalar const& x) override { return exp(x); }
};

// c^x for a base c free of the index.
class UnevaluatedSumRValue::PowerIndefiniteSumGenerator final : public TranscendentalIndefiniteSumGenerator {
public:
    explicit PowerIndefiniteSumGenerator(SymScalar const& c) : m_c(c) {}
    SymScalar GenerateSum(SymScalar const& a, SymScalar const& b, SymScalar const& k) override {
        // The same argument as for exp, with c^a as the ratio of neighbouring terms. For 2^k, a =
        // 1 and b = 0 give 2^k / (2 - 1), and 2^(k+1) - 2^k = 2^k.
        return (pow(m_c, b) * pow(pow(m_c, a), k)) / (pow(m_c, a) - Int(1));
    }
    SymScalar ApplyFunction(SymScalar const& x) override { return pow(m_c, x); }

private:
    // Must not contain the index, or the ratio c^a would change from term to term; SumOfPower
    // checks this first.
    SymScalar m_c;
};

namespace {
// The two combinations of the trigonometric rows, in radians.
SymScalar TrigS(SymScalar const& a, SymScalar const& b) { return (cos(a) * sin(b) - cos(b) * sin(a)) + sin(b); }
// By the subtraction formula this is sin(b - a) - sin(b), and TrigS is sin(b - a) + sin(b).
SymScalar TrigT(SymScalar const& a, SymScalar const& b) { return (cos(a) * sin(b) - sin(b)) - cos(b) * sin(a); }
// 2 sinh(2a) - 4 sinh(a), the denominator of the hyperbolic rows.
SymScalar HyperbolicDenominator(SymScalar const& a) { return Int(2) * sinh(Int(2) * a) - Int(4) * sinh(a); }
} // namespace

class UnevaluatedSumRValue::SinIndefiniteSumGenerator final : public TranscendentalIndefiniteSumGenerator {
public:
    // The expanded form of -cos(a k + b - a/2) / (2 sin(a/2)), split into a cos(a k) and a sin(a
    // k) part so that the coefficients are free of k.
    SymScalar GenerateSum(SymScalar const& a, SymScalar const& b, SymScalar const& k) override {
        return ((-TrigT(a, b)) / (cos(a) - Int(1))) * cos(a * k) / Int(2) +
               (TrigS(a, b) / sin(a)) * sin(a * k) / Int(2);
    }
    SymScalar ApplyFunction(SymScalar const& x) override { return sin(x); }
};

class UnevaluatedSumRValue::CosIndefiniteSumGenerator final : public TranscendentalIndefiniteSumGenerator {
public:
    // The expanded form of sin(a k + b - a/2) / (2 sin(a/2)), from the same two combinations as
    // the sine.
    SymScalar GenerateSum(SymScalar const& a, SymScalar const& b, SymScalar const& k) override {
        return (TrigS(a, b) / sin(a)) * cos(a * k) / Int(2) + (TrigT(a, b) / (cos(a) - Int(1))) * sin(a * k) / Int(2);
    }
    SymScalar ApplyFunction(SymScalar const& x) override { return cos(x); }
};

class UnevaluatedSumRValue::SinhIndefiniteSumGenerator final : public TranscendentalIndefiniteSumGenerator {
public:
    // Equals cosh(a k + b - a/2) / (2 sinh(a/2)), written with whole multiples of a so that no
    // half angles appear.
    SymScalar GenerateSum(SymScalar const& a, SymScalar const& b, SymScalar const& k) override {
        SymScalar ak = a * k;
        return (cosh((-Int(2)) * a + ak + b) - cosh(ak + b) - cosh(ak - a + b) + cosh(ak + a + b)) /
               HyperbolicDenominator(a);
    }
    SymScalar ApplyFunction(SymScalar const& x) override { return sinh(x); }
};

class UnevaluatedSumRValue::CoshIndefiniteSumGenerator final : public TranscendentalIndefiniteSumGenerator {
public:
    // Equals sinh(a k + b - a/2) / (2 sinh(a/2)), over the same denominator as the sinh form.
    SymScalar GenerateSum(SymScalar const& a, SymScalar const& b, SymScalar const& k) override {
        SymScalar ak = a * k;
        return (-sinh(ak + b) + sinh((-Int(2)) * a + ak + b) + sinh(ak + a + b) - sinh(ak - a + b)) /
               HyperbolicDenominator(a);
    }
    SymScalar ApplyFunction(SymScalar const& x) override { return cosh(x); }
};

// ==== the driver ====

SymScalar UnevaluatedSumRValue::DoSum() {
    SymScalar const& f = m_operand[0];
    SymScalar k = m_operand[1];
    SymScalar n = (m_operand[3] - m_operand[2])->Evaluate();
    if (n.type() == rv_integer) {
        LongInteger const& value = As<RVInteger>(n.GetRValue())->Value();
        // The difference is one less than the number of terms, so 14 still means 15 terms. Short
        // negative differences come here too and give an empty sum of 0: for limits 5 and 2 and f
        // = k, the closed form would give F(3) - F(5) = 3 - 10 = -7 instead.
        if (value.IsShort() && value.AsShort() < kTermByTermLimit) return DoSum(value.AsShort() + 1);
    }
    // A constant summand has F = f k, which gives f times (upper - lower + 1).
    if (!HasIndex(f)) return DefiniteSum(f * k);
    switch (f.type()) {
    case rv_sum: return DistributeSum();
    case rv_product: return SumOfProduct();
    case rv_power: return SumOfPower();
    case rv_exp: {
        ExpIndefiniteSumGenerator generator;
        return SumOfTranscendental(generator);
    }
    case rv_sin: {
        SinIndefiniteSumGenerator generator;
        return SumOfTranscendental(generator);
    }
    case rv_cos: {
        CosIndefiniteSumGenerator generator;
        return SumOfTranscendental(generator);
    }
    case rv_sinh: {
        SinhIndefiniteSumGenerator generator;
        return SumOfTranscendental(generator);
    }
    case rv_cosh: {
        CoshIndefiniteSumGenerator generator;
        return SumOfTranscendental(generator);
    }
    default: break;
    }
    // k^2/2 - k/2, the indefinite sum of k.
    if (Equal(f, k)) return DefiniteSum(pow(k, SymScalar(2)) / SymScalar(2) - k / SymScalar(2));
    // No rule applies, so the sum is handed back as it stands.
    return SymScalar(this);
}

// ==== techniques ====

SymScalar UnevaluatedSumRValue::SumOfProduct() {
    SymScalar const& f = m_operand[0];
    if (f.type() != rv_product) return SymScalar(this);
    SymScalar c(1), v(1);
    SymScalarListIterator it(As<NaryRValue>(f.GetRValue())->Operands());
    for (SymScalar* factor = it.Head(); factor; factor = it.Next()) {
        if (HasIndex(*factor)) v = v * *factor;
        else c = c * *factor;
    }
    // Without this return, the inner sum would be the same product again and DoSum and
    // SumOfProduct would call each other without end.
    if (c.IsOne()) return SymScalar(this);
    // The factors holding the index get a sum of their own over the same limits, which DoSum
    // dispatches by its new kind. For 3 k from 1 to 20 this gives c = 3 and an inner sum of 210,
    // so 630.
    SymScalar inner(new UnevaluatedSumRValue(v, m_operand[1], m_operand[2], m_operand[3]));
    SymScalar product = c * As<UnevaluatedSumRValue>(inner.GetRValue())->DoSum();
    return product->EvaluateNode();
}

SymScalar UnevaluatedSumRValue::SumOfPower() {
    SymScalar const& f = m_operand[0];
    if (f.type() != rv_power) return SymScalar(this);
    SymScalar exponent = f->Second();
    SymScalar base = f->First();
    if (exponent.type() == rv_integer) {
        LongInteger const& value = As<RVInteger>(exponent.GetRValue())->Value();
        if (value.IsShort()) {
            int d = value.AsShort();
            // The Bernoulli route needs the index itself as base; a power such as (k + 1)^3 is
            // returned unsummed.
            if (d >= 1 && d <= 255 && Equal(base, m_operand[1])) return SumOfIntegerPower(d);
            return SymScalar(this);
        }
    }
    if (exponent.IsLinear(m_operand[1])) {
        // With the index in both base and exponent, as in k^k, there is no fixed ratio for the
        // generator to use.
        if (HasIndex(base)) return SymScalar(this);
        PowerIndefiniteSumGenerator generator(base);
        return SumOfTranscendental(generator);
    }
    return SymScalar(this);
}

SymScalar UnevaluatedSumRValue::SumOfIntegerPower(int d) { return DefiniteSum(InverseDifference(d)); }

// Rests on B_(d+1)(k+1) - B_(d+1)(k) = (d+1) k^d. For d = 2 it gives k^3/3 - k^2/2 + k/6; from 1
// to 20, F(21) - F(1) = 2870 - 0.
SymScalar UnevaluatedSumRValue::InverseDifference(int d) {
    SymScalar F = BernoulliPolynomial(d + 1) / Int(d + 1);
    return F.ExpandTop();
}

SymScalar UnevaluatedSumRValue::BernoulliPolynomial(int n) {
    // Must come before the table is built, whose first entry needs n to be at least 0.
    if (n < 0) return Int(0);
    // B_n(k) = sum_j C(n, j) B_j k^(n-j), the expanded form of the explicit
    // double sum over (k + i)^n.
    std::vector<Rational> B = BernoulliNumbers(n);
    SymScalar const& k = m_operand[1];
    SymScalar polynomial(0);
    LongInteger binomial(1);
    for (int j = 0; j <= n; ++j) {
        if (j > 0) binomial = LongInteger(n).Binomial(static_cast<unsigned short>(j));
        if (B[j].Numerator().IsZero()) continue;
        // For n = 2 the coefficients are 1, 2 * (-1/2) = -1 and 1/6, which makes k^2 - k + 1/6.
        SymScalar coefficient = RVRational::Simplify(Rational(binomial) * B[j]);
        polynomial = polynomial + coefficient * pow(k, Int(n - j));
    }
    return polynomial->Evaluate();
}

SymScalar UnevaluatedSumRValue::SumOfTranscendental(TranscendentalIndefiniteSumGenerator& generator) {
    SymScalar const& f = m_operand[0];
    SymScalar k = m_operand[1];
    // A power keeps the function's argument in its exponent, the other kinds in their first
    // operand.
    SymScalar argument = f.type() == rv_power ? f->Second() : f->First();
    if (!argument.IsLinear(k)) return SymScalar(this);
    Polynomial polynomial(argument, k);
    SymScalar a = polynomial.RationalCoefficient(1);
    SymScalar b = polynomial.RationalCoefficient(0);
    // The generators divide by terms such as exp(a) - 1 that vanish at a = 0, so a zero slope
    // takes the constant g(b) times k. For exp(2 k + 1), a = 2 and b = 1 go to GenerateSum.
    SymScalar F = a.IsZero() ? generator.ApplyFunction(b) * k : generator.GenerateSum(a, b, k);
    return DefiniteSum(F);
}

// Symbolic integration: the driver that dispatches on the integrand's kind,
// the generators that know the antiderivative of one function (with the
// quadratic forms for Q^-1, Q^(1/2) and Q^(-1/2)), and the techniques for a
// product of two factors that both contain the variable.

#include <cmath>

#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValueIntegral.h"
#include "algebra/RValueLeaves.h"
#include "algebra/SymFunction.h"
#include "algebra/SymScalarList.h"
#include "algebra/polynomial.h"

namespace {

SymScalar Int(int value) { return SymScalar(value); }
// An exact rational, so exponents and coefficients built from it stay symbolic instead of becoming
// floating-point numbers.
SymScalar Half() { return SymScalar(new RVRational(1, 2)); }

bool Equal(SymScalar const& a, SymScalar const& b) { return a.Compare(b, CanonicalComparison()) == 0; }

} // namespace

// ==== generators ====

class IndefiniteIntegralRValue::IndefiniteIntegralGenerator {
public:
    // F(u), an antiderivative of f in its own argument.
    virtual SymScalar GenerateIntegral(SymScalar const&) { return Int(0); }
    // The function f(u) itself. The driver needs it when u turns out to be constant, where the
    // integral is f(u) times x.
    virtual SymScalar ApplyFunction(SymScalar const&) { return Int(0); }
    // The integral of f(u) in x for an argument u not linear in x.
    virtual bool GenerateIntegralNonlinear(SymScalar const&, SymScalar const&, SymScalar&) { return false; }

protected:
    // Protected and not virtual: generators live on the stack and are passed by reference, and
    // outside code cannot delete one through this base.
    ~IndefiniteIntegralGenerator() = default;
};

// One generator per row: f and its antiderivative, in radians.
#define LUMBRA_SIMPLE_GENERATOR(Name, f, F)                                           \
    class IndefiniteIntegralRValue::Name final : public IndefiniteIntegralGenerator { \
    public:                                                                           \
        SymScalar GenerateIntegral(SymScalar const& u) override { return F; }         \
        SymScalar ApplyFunction(SymScalar const& u) override { return f; }            \
    }

// The rows give F for the plain argument u. The factor 1/a for u = ax + b is applied later by the
// node's GenerateIntegral, so a row must not include it.
LUMBRA_SIMPLE_GENERATOR(SinIndefiniteIntegralGenerator, sin(u), -cos(u));
LUMBRA_SIMPLE_GENERATOR(CosIndefiniteIntegralGenerator, cos(u), sin(u));
// The logarithm takes cos(u) without an absolute value, so the form is real only where cos(u) is
// positive.
LUMBRA_SIMPLE_GENERATOR(TanIndefiniteIntegralGenerator, tan(u), -log(cos(u)));
LUMBRA_SIMPLE_GENERATOR(ExpIndefiniteIntegralGenerator, exp(u), exp(u));
LUMBRA_SIMPLE_GENERATOR(LogIndefiniteIntegralGenerator, log(u), u* log(u) - u);
LUMBRA_SIMPLE_GENERATOR(SinhIndefiniteIntegralGenerator, sinh(u), cosh(u));
LUMBRA_SIMPLE_GENERATOR(CoshIndefiniteIntegralGenerator, cosh(u), sinh(u));
// Differentiating u asin(u) gives asin(u) + u / sqrt(1 - u^2), and the root term cancels the
// second part. The acos row works the same way with the signs reversed.
LUMBRA_SIMPLE_GENERATOR(AsinIndefiniteIntegralGenerator, asin(u), u* asin(u) + sqrt(Int(1) - u * u));
LUMBRA_SIMPLE_GENERATOR(AcosIndefiniteIntegralGenerator, acos(u), u* acos(u) - sqrt(Int(1) - u * u));
// The logarithm cancels the u / (1 + u^2) that differentiating u atan(u) leaves behind.
LUMBRA_SIMPLE_GENERATOR(AtanIndefiniteIntegralGenerator, atan(u), u* atan(u) - log(Int(1) + u * u) / Int(2));

#undef LUMBRA_SIMPLE_GENERATOR

// B^u for a base B free of the variable.
class IndefiniteIntegralRValue::ExponentIndefiniteIntegralGenerator final : public IndefiniteIntegralGenerator {
public:
    explicit ExponentIndefiniteIntegralGenerator(SymScalar const& base) : m_base(base) {}
    // The derivative of B^u is B^u log(B), hence the division. For 2^(3x) this gives 2^(3x) /
    // log(2), and the driver then divides by 3.
    SymScalar GenerateIntegral(SymScalar const& u) override { return pow(m_base, u) / log(m_base); }
    SymScalar ApplyFunction(SymScalar const& u) override { return pow(m_base, u); }

private:
    SymScalar m_base;
};

// The quadratic Q(x) = a x^2 + b x + c. The choice between forms follows the
// numeric values cached in the coefficients, so it holds for the current
// values of their variables.
class IndefiniteIntegralRValue::QuadraticIntegralGenerator : public IndefiniteIntegralGenerator {
public:
    QuadraticIntegralGenerator(SymScalar const& a, SymScalar const& b, SymScalar const& c) : m_a(a), m_b(b), m_c(c) {}

    using IndefiniteIntegralGenerator::GenerateIntegral;
    // The integral of the generator's function of Q in x; ok says whether
    // there is one.
    virtual SymScalar GenerateIntegral(SymScalar const&, bool&) { return Int(0); }
    // The integral in x of one over the generator's function of Q. For the generator of Q^-1 that
    // is the integral of Q itself.
    virtual SymScalar GenerateIntegralOfReciprocal(SymScalar const&, bool&) { return Int(0); }
    virtual SymScalar ApplyReciprocal(SymScalar const&) { return Int(0); }
    // The antiderivative with respect to Q itself.
    virtual SymScalar IntegralWithRespectToQuadratic(SymScalar const&) { return Int(0); }
    // The integral of x times the function of Q, from x = (Q' - b) / (2a).
    virtual SymScalar GenerateIntegralOfXTimesThis(SymScalar const& x, bool& ok) {
        // Since x = (Q' - b) / (2a), the Q' part integrates directly in Q and the rest is -b times
        // the plain integral. Only the plain integral can fail, so ok is its verdict, and the
        // returned value counts only when ok is true.
        SymScalar I1 = IntegralWithRespectToQuadratic(x);
        SymScalar I2 = GenerateIntegral(x, ok);
        return (Int(1) / (Int(2) * m_a)) * (I1 - m_b * I2);
    }

    SymScalar EvaluateQuadratic(SymScalar const& x) const { return (m_a * pow(x, Int(2)) + m_b * x) + m_c; }
    // The symbolic discriminant goes into the resulting expression, while the numeric one below
    // only selects the form. For x^2 + 2x + 5 both stand for 4 - 20 = -16.
    SymScalar Discriminant() const { return m_b * m_b - (Int(4) * m_a) * m_c; }
    SCReal discriminant() const {
        SCReal va = m_a.RealValue(), vb = m_b.RealValue(), vc = m_c.RealValue();
        return vb * vb - SCReal(4) * va * vc;
    }

protected:
    SymScalar m_a;
    SymScalar m_b;
    SymScalar m_c;
};

// Three forms for 1/Q by the sign of the discriminant: arctangent when negative, a rational
// function when zero, and a difference of logarithms otherwise.
class IndefiniteIntegralRValue::PowerMinusOneQuadraticIntegralGenerator final : public QuadraticIntegralGenerator {
public:
    using QuadraticIntegralGenerator::QuadraticIntegralGenerator;

    SymScalar GenerateIntegral(SymScalar const& x, bool& ok) override {
        ok = true;
        // This must be tested first, because the logarithm form takes the root of the
        // discriminant. For x^2 + 2x + 5 the root of 16 is 4, and the result is 2 atan((2x + 2) /
        // 4) / 4.
        if (discriminant() < SCReal(0)) return GenerateIntegralUsingInverseTan(x);
        // A perfect square a (x - r)^2: the logarithm form would divide by
        // sqrt(0); its antiderivative is -2 / (2ax + b).
        if (std::fabs(discriminant().AsDouble()) < 1e-8 && Discriminant()->Evaluate().IsZero())
            return Int(-2) / (m_b + (Int(2) * x) * m_a);
        // Also reached when the discriminant is numerically tiny but does not evaluate to an exact
        // zero, as then the division by its root is still defined symbolically.
        return GenerateIntegralUsingLogs(x);
    }
    SymScalar GenerateIntegralOfReciprocal(SymScalar const& x, bool& ok) override {
        ok = true;
        // One over Q^-1 is Q, a polynomial, so it is integrated term by term and ok is always
        // true.
        return ((m_a * pow(x, Int(3))) / Int(3) + (m_b * pow(x, Int(2))) / Int(2)) + m_c * x;
    }
    SymScalar ApplyReciprocal(SymScalar const& x) override { return EvaluateQuadratic(x); }
    // The integral of dQ / Q, again without an absolute value.
    SymScalar IntegralWithRespectToQuadratic(SymScalar const& x) override { return log(EvaluateQuadratic(x)); }

    SymScalar GenerateIntegralUsingInverseTan(SymScalar const& x) const {
        // The sign is flipped under the root because this form is chosen only for a negative
        // discriminant.
        SymScalar s = sqrt(-Discriminant());
        SymScalar t = m_b + (Int(2) * x) * m_a;
        return (Int(2) * atan(t / s)) / s;
    }
    // No absolute values: the logarithms are those of the current branch.
    SymScalar GenerateIntegralUsingLogs(SymScalar const& x) const {
        // For x^2 - 1 the discriminant is 4, so s = 2 and t = 2x, and the result is (log(2x - 2) -
        // log(2x + 2)) / 2.
        SymScalar s = sqrt(Discriminant());
        SymScalar t = m_b + (Int(2) * x) * m_a;
        return (log(t - s) - log(t + s)) / s;
    }
};

// The two powers are reciprocals of each other, so one class serves both: the flag picks the
// function, and the reciprocal methods take the opposite choice.
class IndefiniteIntegralRValue::PowerHalfOrMinusHalfQuadraticIntegralGenerator : public QuadraticIntegralGenerator {
public:
    // minus_half: Q^(-1/2); otherwise Q^(1/2).
    PowerHalfOrMinusHalfQuadraticIntegralGenerator(SymScalar const& a, SymScalar const& b, SymScalar const& c,
                                                   bool minus_half)
        : QuadraticIntegralGenerator(a, b, c), m_minus_half(minus_half) {}

    SymScalar GenerateIntegral(SymScalar const& x, bool& ok) override {
        return m_minus_half ? GenerateIntegralPowerMinusHalf(x, ok) : GenerateIntegralPowerHalf(x, ok);
    }
    SymScalar GenerateIntegralOfReciprocal(SymScalar const& x, bool& ok) override {
        return m_minus_half ? GenerateIntegralPowerHalf(x, ok) : GenerateIntegralPowerMinusHalf(x, ok);
    }
    SymScalar ApplyReciprocal(SymScalar const& x) override {
        return m_minus_half ? ApplyFunctionPowerHalf(x) : ApplyFunctionPowerMinusHalf(x);
    }
    SymScalar IntegralWithRespectToQuadratic(SymScalar const& x) override {
        // The power rule in Q: Q^(-1/2) integrates to 2 Q^(1/2), and Q^(1/2) below to 2/3 Q^(3/2).
        if (m_minus_half) return Int(2) * pow(EvaluateQuadratic(x), Half());
        return SymScalar(new RVRational(2, 3)) * pow(EvaluateQuadratic(x), SymScalar(new RVRational(3, 2)));
    }

    // (2ax + b) sqrt(Q) / (4a) - D / (8a) * integral of Q^(-1/2); refused for
    // a zero discriminant (a perfect square).
    virtual SymScalar GenerateIntegralPowerHalf(SymScalar const& x, bool& ok) {
        ok = true;
        SymScalar D = Discriminant();
        // The cheap numeric test comes first, so the symbolic evaluation runs only when the
        // discriminant is near zero. Only an exact symbolic zero is refused, since k below divides
        // by D.
        if (std::fabs(discriminant().AsDouble()) < 1e-8) {
            D = D->Evaluate();
            if (D.IsZero()) {
                ok = false;
                // The zero is a placeholder. Callers must look at ok before they use the value.
                return Int(0);
            }
        }
        // Takes the discriminant again in its unevaluated form, because the check above may have
        // replaced D with its evaluated one.
        D = Discriminant();
        SymScalar k = (Int(-4) * m_a) / D;
        SymScalar f = (((Int(2) * m_a) * x + m_b) * sqrt(EvaluateQuadratic(x))) / (Int(4) * m_a);
        SymScalar I = GenerateIntegralPowerMinusHalf(x, ok);
        // Since k = -4a / D, dividing by 2k multiplies by -D / (8a). For x^2 + 1, D = -4 and k =
        // 1, so the result is x sqrt(x^2 + 1) / 2 plus half the integral of Q^(-1/2).
        return f + I / (Int(2) * k);
    }
    // The form depends on the sign of the leading coefficient: a logarithm with sqrt(a) when a is
    // positive, an arcsine with sqrt(-a) when it is negative.
    virtual SymScalar GenerateIntegralPowerMinusHalf(SymScalar const& x, bool& ok) {
        ok = true;
        SymScalar D = Discriminant();
        if (m_a.RealValue() > SCReal(0) || std::fabs(discriminant().AsDouble()) < 1e-8) {
            SymScalar s = sqrt(m_a);
            // For x^2 + 1 this is log(sqrt(x^2 + 1) + x).
            return log((sqrt(EvaluateQuadratic(x)) + x * s) + m_b / (Int(2) * s)) / s;
        }
        SymScalar s = sqrt(-m_a);
        // With a negative, Q is positive somewhere only if the discriminant is positive, so
        // sqrt(D) is real wherever the integrand is. For 1 - x^2, D = 4 and the result is asin(2x
        // / 2) = asin(x).
        return asin((((-Int(2)) * m_a) * x - m_b) / sqrt(D)) / s;
    }
    virtual SymScalar ApplyFunctionPowerHalf(SymScalar const& x) { return pow(EvaluateQuadratic(x), Half()); }
    virtual SymScalar ApplyFunctionPowerMinusHalf(SymScalar const& x) { return pow(EvaluateQuadratic(x), -Half()); }

private:
    bool m_minus_half;
};

// u^n for an exponent n free of the variable.
class IndefiniteIntegralRValue::PowerIndefiniteIntegralGenerator final : public IndefiniteIntegralGenerator {
public:
    explicit PowerIndefiniteIntegralGenerator(SymScalar const& n) : m_n(n) {}
    // No absolute value in the logarithm.
    SymScalar GenerateIntegral(SymScalar const& u) override {
        // The exponent -1 needs its own case because the power rule would divide by n + 1 = 0.
        if (m_n->IsMinusOne()) return log(u);
        // For u^3 this gives u^4 / 4. The exponent may be any expression free of the variable, so
        // n + 1 stays symbolic.
        return pow(u, m_n + Int(1)) / (m_n + Int(1));
    }
    SymScalar ApplyFunction(SymScalar const& u) override { return pow(u, m_n); }
    // A quadratic to the power -1, 1/2 or -1/2.
    bool GenerateIntegralNonlinear(SymScalar const& u, SymScalar const& x, SymScalar& result) override {
        SymScalar q = u;
        // Arguments that are not of degree 2 are refused here, and the integral then stays a node.
        if (!q.IsPolynomialSpecificDegree(x, 2)) return false;
        SymScalar a, b, c;
        QuadraticCoefficients(u, x, a, b, c);
        bool ok = true;
        // Only these three exponents have a generator. A quadratic to another power, such as (x^2
        // + 1)^3, is left unintegrated here; it is not multiplied out.
        if (m_n->IsMinusOne()) {
            PowerMinusOneQuadraticIntegralGenerator generator(a, b, c);
            result = generator.GenerateIntegral(x, ok);
        } else if (m_n->IsHalf() || m_n->IsMinusHalf()) {
            PowerHalfOrMinusHalfQuadraticIntegralGenerator generator(a, b, c, m_n->IsMinusHalf());
            result = generator.GenerateIntegral(x, ok);
        } else {
            return false;
        }
        // False when the chosen form was refused, as for the root of a perfect square. The caller
        // then drops the result.
        return ok;
    }

private:
    SymScalar m_n;
};

// g'(u) of a symbolic function g: the antiderivative is g(u).
class IndefiniteIntegralRValue::DerivativeFunctionIntegralGenerator final : public IndefiniteIntegralGenerator {
public:
    explicit DerivativeFunctionIntegralGenerator(SymFunction const& g) : m_g(g) {}
    // Applies g, not its derivative, to the argument, which undoes the differentiation.
    SymScalar GenerateIntegral(SymScalar const& u) override { return SymScalar(new FunctionApplication(m_g, u)); }
    SymScalar ApplyFunction(SymScalar const& u) override {
        return SymScalar(new FunctionApplication(m_g->Derivative(), u));
    }

private:
    SymFunction m_g;
};

// ==== the driver ====

bool IndefiniteIntegralRValue::IsIntegrationVariable(SymScalar const& e) const { return Equal(e, m_operand[1]); }

// Looking through intermediate variables matters: a dependence missed here would make DoIntegral
// treat the expression as a constant and return it times x.
bool IndefiniteIntegralRValue::HasVariable(SymScalar const& e) const {
    SymScalar walked = e;
    return walked.Contains(m_operand[1], true);
}

// Dispatches on the integrand's kind. Returning this node means that no rule applied, and callers
// detect that by searching the result for an integral node.
SymScalar IndefiniteIntegralRValue::DoIntegral(int depth) {
    // At the limit the node is returned unsolved, which makes the integration by parts that asked
    // for it fail as a whole.
    if (depth >= kMaxDepth) return SymScalar(this);
    SymScalar const& f = m_operand[0];
    SymScalar const& x = m_operand[1];
    // Has to come before the dispatch: the cases below expect an integrand that contains the
    // variable. A constant such as sin(2) is settled here as sin(2) x.
    if (!HasVariable(f)) return f * x;
    switch (f.type()) {
    case rv_sum: return DistributeIntegral(depth);
    case rv_product: return IntegralOfProduct(depth);
    case rv_power: return IntegralOfPower();
    case rv_log: {
        LogIndefiniteIntegralGenerator generator;
        return GenerateIntegral(generator);
    }
    case rv_exp: {
        ExpIndefiniteIntegralGenerator generator;
        return GenerateIntegral(generator);
    }
    case rv_sin: {
        SinIndefiniteIntegralGenerator generator;
        return GenerateIntegral(generator);
    }
    case rv_cos: {
        CosIndefiniteIntegralGenerator generator;
        return GenerateIntegral(generator);
    }
    case rv_tan: {
        TanIndefiniteIntegralGenerator generator;
        return GenerateIntegral(generator);
    }
    case rv_sinh: {
        SinhIndefiniteIntegralGenerator generator;
        return GenerateIntegral(generator);
    }
    case rv_cosh: {
        CoshIndefiniteIntegralGenerator generator;
        return GenerateIntegral(generator);
    }
    case rv_asin: {
        AsinIndefiniteIntegralGenerator generator;
        return GenerateIntegral(generator);
    }
    case rv_acos: {
        AcosIndefiniteIntegralGenerator generator;
        return GenerateIntegral(generator);
    }
    case rv_atan: {
        AtanIndefiniteIntegralGenerator generator;
        return GenerateIntegral(generator);
    }
    case rv_function_application: {
        auto* application = As<FunctionApplication>(f.GetRValue());
        SymFunction const& function = application->Function();
        // Only g'(x) with the bare variable as argument is taken. Something like g'(2x) leaves the
        // switch and stays an integral node.
        if (function.type() == sym_function_derivative && IsIntegrationVariable(f->First())) {
            DerivativeFunctionIntegralGenerator generator(As<SymDerivativeFunction>(function.Get())->Of());
            return GenerateIntegral(generator);
        }
        break;
    }
    default: break;
    }
    // Reached by kinds without a case of their own, among them the bare variable, which integrates
    // to x^2 / 2.
    if (IsIntegrationVariable(f)) return pow(x, Int(2)) / Int(2);
    return SymScalar(this);
}

// Splits the product into C, the factors free of the variable, and V, the rest. For 3 x sin(x), C
// is 3 and V is x sin(x).
SymScalar IndefiniteIntegralRValue::IntegralOfProduct(int depth) {
    SymScalar const& f = m_operand[0];
    if (f.type() != rv_product) return SymScalar(this);
    SymScalar V(1), C(1);
    SymScalarListIterator it(As<NaryRValue>(f.GetRValue())->Operands());
    for (SymScalar* factor = it.Head(); factor; factor = it.Next()) {
        if (HasVariable(*factor)) V = V * *factor;
        else C = C * *factor;
    }
    // Without constant factors nothing can be pulled out, so the variable part goes straight to
    // the two-factor techniques.
    if (C.IsOne()) {
        SymScalar result;
        if (IntegralOfProductVariablePart(V, result, depth)) return result;
        return SymScalar(this);
    }
    // V may no longer be a product, so it passes through the full dispatch again. This cannot
    // loop, because V holds no constant factor and the next round finds C equal to one. The depth
    // stays the same.
    SymScalar inner = IndefiniteIntegralRValue::IntegralOf(V, m_operand[1], depth);
    SymScalar product = C * inner;
    return product->EvaluateNode();
}

SymScalar IndefiniteIntegralRValue::IntegralOfPower() {
    SymScalar const& f = m_operand[0];
    if (f.type() != rv_power) return SymScalar(this);
    SymScalar base = f->First();
    SymScalar exponent = f->Second();
    // A constant exponent selects the power rule, a constant base the exponential rule. If both
    // contain the variable, as in x^x, the node is returned unchanged.
    if (!HasVariable(exponent)) {
        PowerIndefiniteIntegralGenerator generator(exponent);
        return GenerateIntegral(generator);
    }
    if (HasVariable(base)) return SymScalar(this);
    ExponentIndefiniteIntegralGenerator generator(base);
    return GenerateIntegral(generator);
}

// Integrates f(u) by linear substitution: for u = ax + b the result is F(u) / a. For sin(3x + 1)
// this gives -cos(3x + 1) / 3.
SymScalar IndefiniteIntegralRValue::GenerateIntegral(IndefiniteIntegralGenerator& generator) {
    SymScalar const& f = m_operand[0];
    SymScalar x = m_operand[1];
    // The argument: the base of a power with a constant exponent, the
    // exponent of one with a constant base, the operand of a function.
    SymScalar u = f->First();
    if (f.type() == rv_power && HasVariable(f->Second())) u = f->Second();
    if (u.IsLinear(x)) {
        Polynomial polynomial(u, x);
        SymScalar a = polynomial.RationalCoefficient(1);
        // The coefficient of x can turn out to be zero. Then u is just its constant term, the
        // integrand is constant, and dividing by a must be avoided.
        if (a.IsZero()) return generator.ApplyFunction(polynomial.RationalCoefficient(0)) * x;
        return generator.GenerateIntegral(u) / a;
    }
    SymScalar result;
    // For an argument that is not linear the generator gets one more try. Only the power generator
    // overrides this method; with the others the integral stays a node.
    if (generator.GenerateIntegralNonlinear(u, x, result)) return result;
    return SymScalar(this);
}

// ==== two variable factors ====

bool IndefiniteIntegralRValue::IntegralOfProductVariablePart(SymScalar const& V, SymScalar& result, int depth) {
    // Exactly two factors are handled, so x exp(x) sin(x) is left alone.
    if (V.type() != rv_product || V->Length() != 2) return false;
    SymScalar const& x = m_operand[1];
    SymScalar f1 = V->First();
    SymScalar f2 = V->Second();
    // A positive integer power of x is the part differentiated; x times a
    // root of a quadratic has a closed form of its own.
    auto by_parts = [&](SymScalar const& power, SymScalar const& other) {
        // When the closed form does not apply, control falls through to integration by parts,
        // which overwrites whatever was stored in result.
        if (IsIntegrationVariable(power) && other.type() == rv_power && IntegrateXTimesPower(power, other, result))
            return true;
        return IntegrateByParts(power, other, result, depth);
    };
    // Differentiating the power of x lowers its degree until it is gone, so that factor becomes u
    // whichever side it stands on.
    if (f2->IsPositiveIntegerPowerOfX(x)) return by_parts(f2, f1);
    if (f1->IsPositiveIntegerPowerOfX(x)) return by_parts(f1, f2);
    auto is_trig = [](SymScalar const& e) { return e.type() == rv_sin || e.type() == rv_cos; };
    // An exponential is paired only with a sine or cosine. With any other partner the product is
    // refused.
    if (f1.type() == rv_exp) return is_trig(f2) && IntegrateExpTimesTrig(f1, f2, result);
    if (is_trig(f1)) return f2.type() == rv_exp && IntegrateExpTimesTrig(f2, f1, result);
    return false;
}

// Computes u v minus the integral of v du. Both inner integrals run one level deeper, and each
// degree taken off a power of x costs one level: x^5 exp(x) ends at depth 5, while x^6 exp(x) runs
// into kMaxDepth.
bool IndefiniteIntegralRValue::IntegrateByParts(SymScalar const& u, SymScalar const& dv, SymScalar& result, int depth) {
    SymScalar x = m_operand[1];
    SymScalar du = SymScalar(u).DerivativeTop(x);
    SymScalar v = IndefiniteIntegralRValue::IntegralOf(dv, x, depth + 1);
    // Evaluated before it is integrated, so that the dispatch sees the simplified kind: with u = x
    // and dv = exp(x), the product 1 exp(x) becomes a plain exponential.
    SymScalar h = (du * v)->Evaluate();
    SymScalar w = IndefiniteIntegralRValue::IntegralOf(h, x, depth + 1);
    SymScalar r = u * v - w;
    result = r->Evaluate();
    // A partly solved result is refused even though it has been stored, so callers must not read
    // it after false.
    return !result.Contains(rv_indefinite_integral);
}

// Uses the closed form, because integrating by parts would lead back to the same integral after
// two rounds.
bool IndefiniteIntegralRValue::IntegrateExpTimesTrig(SymScalar const& E, SymScalar const& T, SymScalar& result) {
    SymScalar x = m_operand[1];
    if (E.type() != rv_exp || (T.type() != rv_sin && T.type() != rv_cos)) return false;
    SymScalar p = E->First();
    SymScalar q = T->First();
    // Both arguments must be linear, as the formula relies on their constant slopes alpha and
    // gamma.
    if (!p.IsLinear(x) || !q.IsLinear(x)) return false;
    SymScalar alpha = Polynomial(p, x).RationalCoefficient(1);
    SymScalar gamma = Polynomial(q, x).RationalCoefficient(1);
    SymScalar m = pow(alpha, Int(2)) + pow(gamma, Int(2));
    SymScalar P = alpha / m;
    SymScalar G = gamma / m;
    // W is the antiderivative of the trigonometric factor in its own argument. For exp(2x)
    // sin(3x), m is 4 + 9 = 13 and the result is 2/13 exp(2x) sin(3x) - 3/13 exp(2x) cos(3x).
    SymScalar W = T.type() == rv_sin ? -cos(q) : sin(q);
    result = (P * E) * T + (G * E) * W;
    return true;
}

bool IndefiniteIntegralRValue::IntegrateXTimesPower(SymScalar const& x, SymScalar const& P, SymScalar& result) {
    if (P.type() != rv_power) return false;
    SymScalar exponent = P->Second();
    SymScalar base = P->First();
    // Only the two root exponents have a generator here. After false, the caller goes on to
    // integration by parts.
    if (!exponent->IsHalf() && !exponent->IsMinusHalf()) return false;
    if (!base.IsPolynomialSpecificDegree(x, 2)) return false;
    SymScalar a, b, c;
    QuadraticCoefficients(base, x, a, b, c);
    PowerHalfOrMinusHalfQuadraticIntegralGenerator generator(a, b, c, exponent->IsMinusHalf());
    bool ok = true;
    // For x sqrt(x^2 + 1), a = 1 and b = 0, so only the part in Q remains: half of 2/3 (x^2 +
    // 1)^(3/2), which is (x^2 + 1)^(3/2) / 3.
    result = generator.GenerateIntegralOfXTimesThis(x, ok);
    return ok;
}

// Both callers have tested q for degree 2 before they come here. For 3x^2 - 2x + 5 the outputs a,
// b and c are 3, -2 and 5.
void IndefiniteIntegralRValue::QuadraticCoefficients(SymScalar const& q, SymScalar const& x, SymScalar& a, SymScalar& b,
                                                     SymScalar& c) {
    Polynomial polynomial(q, x);
    a = polynomial.RationalCoefficient(2);
    b = polynomial.RationalCoefficient(1);
    c = polynomial.RationalCoefficient(0);
}

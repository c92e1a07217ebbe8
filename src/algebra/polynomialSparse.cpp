// The polynomial greatest common divisor on sparse integer polynomials, giving
// what the subresultant route of Polynomial::GCD gives: the same primitive
// part, sign and content, as the same collected polynomial in x.

#include <string>
#include <vector>

#include "algebra/CoprimeKernels.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueLeaves.h"
#include "algebra/SparsePolynomial.h"
#include "algebra/SparsePolynomialModular.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarFunctional.h"
#include "algebra/polynomial.h"
#include "base/CEString.h"

namespace {

// Polynomials over one variable list, with the normal forms of their parts.
class SparseForms {
public:
    std::vector<SymScalar> m_variables;

    SymScalar Expression(SparsePolynomial const& p) const { return IntegerPolynomialNormalForm(m_variables, p); }

    // An expression built from these variables, read back; false when it
    // holds anything else.
    bool Read(SymScalar const& e, SparsePolynomial& p) const {
        std::vector<SymScalar> variables;
        std::vector<SparsePolynomial> read;
        if (!ReadIntegerPolynomials(&e, 1, variables, read)) return false;
        SparseLayout layout(static_cast<int>(m_variables.size()));
        p = SparsePolynomial(layout);
        for (SparseTerm const& t : read[0].Terms()) {
            uint64_t key = 0;
            for (size_t w = 0; w < variables.size(); ++w) {
                size_t v = Index(variables[w]);
                if (v == m_variables.size()) return false;
                uint32_t exponent = read[0].Layout().Exponent(t.key, static_cast<int>(w));
                if (exponent > layout.MaxExponent()) return false;
                key += layout.Monomial(static_cast<int>(v), exponent);
            }
            p.Terms().push_back(SparseTerm{key, t.coefficient});
        }
        p.Normalise();
        return true;
    }

    size_t Index(SymScalar const& x) const {
        for (size_t v = 0; v < m_variables.size(); ++v)
            if (m_variables[v].GetRValue() == x.GetRValue()) return v;
        return m_variables.size();
    }
};

// The expression as the polynomial constructor takes it: multiplied out and
// times the lcm of its numeric denominators.
bool ScaledIntegerForm(SymScalar const& expression, SymScalar& scaled) {
    std::vector<SymScalar> variables;
    std::vector<SparsePolynomial> read;
    if (ReadIntegerPolynomials(&expression, 1, variables, read)) {
        scaled = expression;
        return true;
    }
    SymScalar e = expression;
    e.OwnContents();
    e.ExpandTop();
    LongInteger l = e->NumericDenominatorLCM();
    l.ClearSign();
    if (l.IsOne() || l.IsZero()) return false;
    e = (e * SymScalar(new RVInteger(l)))->Evaluate();
    e.ExpandTop();
    scaled = e;
    return true;
}

// The content in x as RemoveContent takes it (the first coefficient, then its
// divisor with each further one until that is 1), and the primitive part.
bool ContentInX(SparseForms const& forms, SparsePolynomial const& a, int x, SymScalar& content,
                SparsePolynomial& primitive) {
    std::vector<uint32_t> powers;
    std::vector<SparsePolynomial> coefficients;
    a.SplitBy(x, powers, coefficients);
    bool numbers = true;
    for (SparsePolynomial const& c : coefficients) numbers = numbers && c.IsConstant();
    if (numbers) {
        LongInteger g = coefficients[0].Leading().coefficient;
        if (coefficients.size() > 1) g = a.IntegerContent();
        content = SymScalar(new RVInteger(g));
        primitive = a;
        primitive.DivideByInteger(g);
        return true;
    }
    SymScalar c = forms.Expression(coefficients[0]);
    for (size_t i = 1; i < coefficients.size() && !c.IsOne(); ++i)
        c = PolynomialCoefficientGCD(c, forms.Expression(coefficients[i]))->Evaluate();
    content = c;
    if (c.IsOne()) {
        primitive = a;
        return true;
    }
    SparsePolynomial divisor;
    return forms.Read(c, divisor) && !divisor.IsZero() && a.DivideExactly(divisor, primitive);
}

// Coefficients in x as a recursive polynomial: power and coefficient, highest
// power first.
struct InX {
    std::vector<uint32_t> powers;
    std::vector<SparsePolynomial> coefficients;

    int Degree() const { return powers.empty() ? -1 : static_cast<int>(powers[0]); }
    SparsePolynomial const& Lead() const { return coefficients[0]; }
    bool IsEmpty() const { return powers.empty(); }
};

// l·r − c·b·x^k, with every coefficient product exact; false when a product
// leaves the packed exponents.
bool RemainderStep(InX& r, InX const& b, SparsePolynomial const& l, SparsePolynomial const& c, uint32_t k) {
    InX out;
    size_t i = 0;
    size_t j = 0;
    while (i < r.powers.size() || j < b.powers.size()) {
        bool take_r = i < r.powers.size() && (j == b.powers.size() || r.powers[i] >= b.powers[j] + k);
        bool take_b = j < b.powers.size() && (i == r.powers.size() || b.powers[j] + k >= r.powers[i]);
        uint32_t power = take_r ? r.powers[i] : b.powers[j] + k;
        SparsePolynomial value(l.Layout());
        if (take_r && !r.coefficients[i].Multiply(l, value)) return false;
        if (take_b && !c.IsZero()) {
            SparsePolynomial product;
            if (!b.coefficients[j].Multiply(c, product)) return false;
            value = value - product;
        }
        if (take_r) ++i;
        if (take_b) ++j;
        if (value.IsZero()) continue;
        out.powers.push_back(power);
        out.coefficients.push_back(std::move(value));
    }
    r = std::move(out);
    return true;
}

bool Power(SparsePolynomial const& p, int n, SparsePolynomial& result) {
    result = SparsePolynomial::Constant(p.Layout(), LongInteger(1));
    for (int i = 0; i < n; ++i)
        if (!result.Multiply(p, result)) return false;
    return true;
}

// The last nonzero remainder of the subresultant sequence of a and b in x, as
// PrimitiveGCD forms it before taking its content (a nonzero constant
// remainder makes it 1).
bool SubresultantSequence(InX a, InX b, SparseLayout const& layout, InX& last) {
    if (!b.IsEmpty() && a.Degree() < b.Degree()) std::swap(a, b);
    if (b.IsEmpty()) b = a;
    SparsePolynomial g = SparsePolynomial::Constant(layout, LongInteger(1));
    SparsePolynomial h = g;
    while (!a.IsEmpty()) {
        AlgebraCancel::Check();
        int delta = a.Degree() - b.Degree();
        InX r = a;
        if (delta >= 0) {
            int m = b.Degree();
            SparsePolynomial const& l = b.Lead();
            for (int k = delta; k >= 0; --k) {
                AlgebraCancel::Check();
                SparsePolynomial c(layout);
                if (!r.IsEmpty() && r.Degree() >= m + k) c = r.Lead();
                if (!RemainderStep(r, b, l, c, static_cast<uint32_t>(k))) return false;
            }
        }
        if (r.IsEmpty()) break;
        if (r.Degree() == 0) {
            b = InX{{0}, {SparsePolynomial::Constant(layout, LongInteger(1))}};
            break;
        }
        a = b;
        SparsePolynomial hd;
        SparsePolynomial divisor;
        if (!Power(h, delta, hd) || !g.Multiply(hd, divisor)) return false;
        for (SparsePolynomial& c : r.coefficients)
            if (!c.DivideExactly(divisor, c)) return false;
        g = a.Lead();
        if (delta == 1) {
            h = g;
        } else if (delta > 1) {
            SparsePolynomial gd;
            if (!Power(g, delta, gd) || !Power(h, delta - 1, hd) || !gd.DivideExactly(hd, h)) return false;
        }
        b = std::move(r);
    }
    last = std::move(b);
    return true;
}

InX SplitInX(SparsePolynomial const& p, int x) {
    InX r;
    p.SplitBy(x, r.powers, r.coefficients);
    return r;
}

SparsePolynomial JoinInX(InX const& r, int x) {
    SparsePolynomial p(r.coefficients.empty() ? SparseLayout() : r.coefficients[0].Layout());
    for (size_t i = 0; i < r.powers.size(); ++i)
        for (SparseTerm const& t : r.coefficients[i].Terms())
            p.Terms().push_back(SparseTerm{t.key + p.Layout().Monomial(x, r.powers[i]), t.coefficient});
    p.Normalise();
    return p;
}

Polynomial Collected(SparseForms const& forms, SparsePolynomial const& p, SymScalar const& x, int index) {
    Polynomial result(x);
    InX r = SplitInX(p, index);
    for (size_t i = 0; i < r.powers.size(); ++i)
        result.List().append(forms.Expression(r.coefficients[i]), static_cast<int>(r.powers[i]));
    return result;
}

} // namespace

bool SparsePolynomialGCD(SymScalar const& a, SymScalar const& b, SymScalar const& x, SymScalar& gcd) {
    SymScalar operands[2];
    if (!ScaledIntegerForm(a, operands[0]) || !ScaledIntegerForm(b, operands[1])) return false;
    SparseForms forms;
    std::vector<SparsePolynomial> read;
    if (!ReadIntegerPolynomials(operands, 2, forms.m_variables, read)) return false;
    size_t found = forms.Index(x);
    if (found == forms.m_variables.size() || read[0].IsZero() || read[1].IsZero()) return false;
    int index = static_cast<int>(found);
    SymScalar ca;
    SymScalar cb;
    SparsePolynomial pa;
    SparsePolynomial pb;
    if (!ContentInX(forms, read[0], index, ca, pa) || !ContentInX(forms, read[1], index, cb, pb)) return false;

    SparseLayout layout = pa.Layout();
    SparsePolynomial p = SparsePolynomial::Constant(layout, LongInteger(1));
    bool unit = pa.Degree(index) == 0 || pb.Degree(index) == 0 || ModularCoprimeIn(pa, pb, index);
    if (!unit) {
        SparsePolynomial g;
        if (!SparseGCD(pa, pb, g)) return false;
        if (g.Degree(index) > 0) {
            InX split = SplitInX(g, index);
            int sign = forms.Expression(split.Lead())->Sign();
            if (sign == rv_sign_negative) g.Negate();
            p = g;
            // Where the sign of the leading coefficient is unknown, the sign
            // of the result is the one the remainder sequence leaves.
            if (sign != rv_sign_negative && sign != rv_sign_positive) {
                InX last;
                if (!SubresultantSequence(SplitInX(pa, index), SplitInX(pb, index), layout, last)) return false;
                Polynomial s = Collected(forms, JoinInX(last, index), x, index);
                s.RemoveContent();
                if (!s.IsEmpty() && s.LeadingCoefficient()->IsNegative()) {
                    s.OwnContents();
                    s.List() *= SymScalar(-1);
                    s.List().Clean();
                }
                SparsePolynomial sparse;
                if (!forms.Read(s.AsSymScalar(), sparse)) return false;
                p = sparse;
            }
        }
    }
    SymScalar c = PolynomialCoefficientGCD(ca, cb);
    if (!c.IsOne()) {
        SparsePolynomial content;
        if (!forms.Read(c, content) || !p.Multiply(content, p)) return false;
    }
    gcd = Collected(forms, p, x, index).AsSymScalar();
    return true;
}

namespace {

// The expression with each sine, cosine and inert part replaced by a variable
// of its own (one per canonically distinct part), for reading it as an
// integer polynomial; false for anything but sums, products, integer powers,
// integers, variables and those parts.
bool WithKernelsAsVariables(SymScalar const& e, std::vector<SymScalar>& kernels, std::vector<SymScalar>& names,
                            SymScalar& out) {
    switch (e.type()) {
    case rv_integer:
    case rv_variable: out = e; return true;
    case rv_sin:
    case rv_cos:
    case rv_inert: {
        for (size_t k = 0; k < kernels.size(); ++k)
            if (kernels[k].Compare(e, CanonicalComparison()) == 0) {
                out = names[k];
                return true;
            }
        // Names no expression holds: a variable of the same name would be
        // refused by the reader as two variables that compare equal.
        CEString name(("\\kernel" + std::to_string(kernels.size())).c_str());
        kernels.push_back(e);
        names.push_back(SymScalar(name, SCReal(0), false));
        out = names.back();
        return true;
    }
    case rv_power: {
        auto* power = As<PowerRValue>(e.GetRValue());
        if (power->Operand(1).type() != rv_integer) return false;
        SymScalar base;
        if (!WithKernelsAsVariables(power->Operand(0), kernels, names, base)) return false;
        out = SymScalar(new PowerRValue(base, power->Operand(1)));
        return true;
    }
    case rv_sum:
    case rv_product: {
        NaryRValue* node = e.type() == rv_sum ? static_cast<NaryRValue*>(new SumRValue())
                                              : static_cast<NaryRValue*>(new ProductRValue());
        SymScalar built(node);
        SymScalarListIterator it(As<NaryRValue>(e.GetRValue())->Operands());
        for (SymScalar* o = it.Head(); o; o = it.Next()) {
            SymScalar operand;
            if (!WithKernelsAsVariables(*o, kernels, names, operand)) return false;
            node->AppendOperand(operand);
        }
        out = built;
        return true;
    }
    default: return false;
    }
}

} // namespace

bool ProvedCoprimeTrigPolynomials(SymScalar const& a, SymScalar const& b) {
    std::vector<SymScalar> kernels;
    std::vector<SymScalar> names;
    SymScalar operands[2];
    if (!WithKernelsAsVariables(a, kernels, names, operands[0]) ||
        !WithKernelsAsVariables(b, kernels, names, operands[1]) || kernels.empty())
        return false;
    size_t variables = 0;
    std::vector<std::vector<ExponentRow>> rows;
    std::vector<std::vector<LongInteger>> coefficients;
    if (!ReadWideIntegerPolynomials(operands, 2, variables, rows, coefficients) || rows[0].empty() || rows[1].empty())
        return false;
    LongInteger content(0);
    for (auto const& list : coefficients)
        for (LongInteger const& c : list) content = ::GCD(content, c);
    // A gcd of degree 0 in every variable is a number, and with coprime
    // integer contents that number is 1.
    return content.IsOne() && ModularCoprimeInEvery(rows[0], coefficients[0], rows[1], coefficients[1], variables);
}

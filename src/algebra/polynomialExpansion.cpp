// Integer polynomials over plain variables multiplied out on sparse term
// vectors, so that the expanded normal form is built once at the end instead
// of through every intermediate sum and product node.

#include <vector>

#include "algebra/PolynomialExpander.h"
#include "algebra/polynomial.h"

using namespace polynomial_expansion;

namespace {

// Coefficients by power of the one variable, lowest first.
std::vector<LongInteger> Dense(Sparse const& terms) {
    // The terms must be non-empty and in ascending order, because the last one sets the size. 3x^2
    // + 1 becomes {1, 0, 3}.
    std::vector<LongInteger> dense(terms.back().key[0] + 1, LongInteger(0));
    for (Term const& t : terms) dense[t.key[0]] = t.coefficient;
    return dense;
}

} // namespace

bool ExpandIntegerPolynomial(SymScalar const& expression, SymScalar& expanded) {
    bool too_many = false;
    if (ExpandWith<kMaxVariables>(expression, expanded, too_many)) return true;
    // Wider keys help only when the variables did not fit; after any other failure the retry is
    // skipped.
    if (!too_many) return false;
    if (ExpandWith<kWideVariables>(expression, expanded, too_many)) return true;
    return too_many && ExpandWith<kWidestVariables>(expression, expanded, too_many);
}

// Accepts x itself or x to an integer exponent, whose sign is not tested. x^3 passes; (2x)^3 and
// x^y do not. The variable is recognised by its derivative in x being 1.
bool IsIntegerPowerOf(SymScalar const& expression, SymScalar& x) {
    if (expression.type() == rv_variable) return expression->Derivative(x).IsOne();
    if (expression.type() != rv_power) return false;
    auto* power = As<PowerRValue>(expression.GetRValue());
    return power->Operand(1).type() == rv_integer && power->Operand(0).type() == rv_variable &&
           power->Operand(0)->Derivative(x).IsOne();
}

bool DifferentiateIntegerPolynomial(SymScalar const& sum, SymScalar& x, SymScalar& derivative) {
    Expander<kMaxVariables> expander;
    Sparse terms;
    if (!expander.ReadMonomials(sum, terms)) return false;
    std::vector<SymScalar> const& variables = expander.Variables();
    size_t v = 0;
    while (v < variables.size() && !variables[v]->Derivative(x).IsOne()) ++v;
    Sparse result;
    // When x does not occur, v equals the number of variables and the result stays empty, which
    // stands for the derivative zero.
    if (v < variables.size()) {
        result.reserve(terms.size());
        for (Term& t : terms) {
            // A term without x has derivative zero, and its exponent could not be lowered by one.
            // Otherwise 3x^2·y becomes 6x·y.
            if (t.key[v] == 0) continue;
            t.coefficient *= LongInteger(static_cast<int>(t.key[v]));
            if (t.coefficient.IsOverflow()) return false;
            t.key[v] -= 1;
            result.push_back(std::move(t));
        }
    }
    // Distinct monomials stay distinct and in order: no combining is needed.
    derivative = expander.Build(result);
    return true;
}

// Long division over the integers in one variable. It returns false when a step or the end leaves
// a remainder, and sets quotient only on success.
bool ExactIntegerPolynomialQuotient(SymScalar const& dividend, SymScalar const& divisor, SymScalar& quotient) {
    // Both operands are read by the same expander, so that key[0] means the same variable in each.
    Expander<kMaxVariables> expander;
    Sparse a;
    Sparse b;
    if (!expander.Run(dividend, a) || !expander.Run(divisor, b)) return false;
    // One variable, present in both; both sides non-zero.
    if (expander.VariableCount() != 1 || a.empty() || b.empty() || a.back().key[0] == 0 || b.back().key[0] == 0)
        return false;
    std::vector<LongInteger> r = Dense(a);
    std::vector<LongInteger> d = Dense(b);
    size_t m = d.size() - 1;
    if (r.size() - 1 < m) return false;
    std::vector<LongInteger> q(r.size() - m, LongInteger(0));
    // k runs from the degree difference down to 0. For x^2 - 1 by x - 1, r starts as {-1, 0, 1}; k
    // = 1 gives t = 1 and r = {-1, 1, 0}, then k = 0 gives t = 1 and clears r, so q = {1, 1}, that
    // is x + 1.
    for (size_t k = r.size() - 1 - m + 1; k-- > 0;) {
        LongInteger const& lead = r[k + m];
        if (lead.IsZero()) continue;
        LongInteger remainder;
        // lead refers into r and changes in the loop below, so t is worked out once beforehand.
        LongInteger t = lead.QuotientRemainder(d[m], remainder);
        // Only division without remainder over the integers is taken here.
        if (!remainder.IsZero() || t.IsOverflow()) return false;
        for (size_t i = 0; i <= m; ++i) {
            if (d[i].IsZero()) continue;
            LongInteger product = t;
            product *= d[i];
            r[k + i] -= product;
            if (r[k + i].IsOverflow()) return false;
        }
        q[k] = t;
    }
    // Coefficients below the divisor's degree are never divided, so a remainder there shows only
    // now.
    for (LongInteger const& left : r)
        if (!left.IsZero()) return false;
    Sparse terms;
    for (size_t k = 0; k < q.size(); ++k) {
        if (q[k].IsZero()) continue;
        Term t{Exponents{}, q[k]};
        t.key[0] = static_cast<uint32_t>(k);
        terms.push_back(t);
    }
    quotient = expander.Build(terms);
    return true;
}

bool ReadIntegerPolynomials(SymScalar const* expressions, size_t count, std::vector<SymScalar>& variables,
                            std::vector<SparsePolynomial>& polynomials) {
    // One expander reads all the expressions, so variable v has the same meaning in every
    // polynomial.
    Expander<kMaxVariables> expander;
    std::vector<Sparse> read(count);
    for (size_t i = 0; i < count; ++i)
        if (!expander.Run(expressions[i], read[i])) return false;
    // Taken after the last expression is read, since each one can bring in new variables.
    variables = expander.Variables();
    SparseLayout layout(static_cast<int>(variables.size()));
    polynomials.assign(count, SparsePolynomial(layout));
    for (size_t i = 0; i < count; ++i) {
        auto& terms = polynomials[i].Terms();
        terms.reserve(read[i].size());
        for (Term& t : read[i]) {
            uint64_t key = 0;
            for (size_t v = 0; v < variables.size(); ++v) {
                // Each variable has its own field in the packed key, and a larger exponent would
                // run into another field. On this refusal the output arguments are already partly
                // filled.
                if (t.key[v] > layout.MaxExponent()) return false;
                key += layout.Monomial(static_cast<int>(v), t.key[v]);
            }
            terms.push_back(SparseTerm{key, std::move(t.coefficient)});
        }
        polynomials[i].Normalise();
    }
    return true;
}

// The reverse of the packing in ReadIntegerPolynomials. The variables must stand in the order of
// p's layout, as v selects both the field and the variable.
SymScalar IntegerPolynomialNormalForm(std::vector<SymScalar> const& variables, SparsePolynomial const& p) {
    Expander<kMaxVariables> expander(variables);
    SparseLayout const& layout = p.Layout();
    Sparse terms;
    terms.reserve(p.Terms().size());
    for (SparseTerm const& t : p.Terms()) {
        Term term{Exponents{}, t.coefficient};
        for (size_t v = 0; v < variables.size(); ++v) term.key[v] = layout.Exponent(t.key, static_cast<int>(v));
        terms.push_back(std::move(term));
    }
    return expander.Build(terms);
}

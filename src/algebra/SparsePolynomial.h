#pragma once

// Integer polynomials in a few variables as sorted term vectors: the exponents
// of a monomial packed into one 64-bit word, variable 0 in the highest field,
// so that comparing words orders monomials lexicographically. Expansion,
// differentiation and greatest common divisors run here, between one
// conversion from an expression tree and one conversion back.

#include <cstdint>
#include <vector>

#include "algebra/LongInteger.h"

// How exponents share a word: `bits` bits per variable, at most 8 variables.
// Every exponent stays below 2^(bits - 1), so that adding two exponent words
// never carries from one field into the next.
struct SparseLayout {
    static constexpr int kMaxVariables = 8;

    explicit SparseLayout(int variables = 1);

    int Shift(int v) const { return (m_variables - 1 - v) * m_bits; }
    uint32_t Exponent(uint64_t key, int v) const { return static_cast<uint32_t>((key >> Shift(v)) & Mask()); }
    uint64_t Monomial(int v, uint32_t e) const { return static_cast<uint64_t>(e) << Shift(v); }
    uint64_t Mask() const { return m_bits == 64 ? ~uint64_t(0) : (uint64_t(1) << m_bits) - 1; }
    // The largest exponent a field may hold.
    uint32_t MaxExponent() const;

    int m_variables;
    int m_bits;
};

struct SparseTerm {
    uint64_t key;
    LongInteger coefficient;
};

// Terms in strictly descending key order, no zero coefficient.
class SparsePolynomial {
public:
    SparsePolynomial() = default;
    explicit SparsePolynomial(SparseLayout layout) : m_layout(layout) {}

    static SparsePolynomial Constant(SparseLayout layout, LongInteger const& value);

    SparseLayout const& Layout() const { return m_layout; }
    std::vector<SparseTerm> const& Terms() const { return m_terms; }
    std::vector<SparseTerm>& Terms() { return m_terms; }
    bool IsZero() const { return m_terms.empty(); }
    bool IsConstant() const { return m_terms.empty() || (m_terms.size() == 1 && m_terms[0].key == 0); }
    SparseTerm const& Leading() const { return m_terms.front(); }

    // Degree in variable v; 0 for the zero polynomial.
    uint32_t Degree(int v) const;
    // Whether variable v occurs.
    bool Contains(int v) const;
    // Largest coefficient magnitude; 0 for the zero polynomial.
    LongInteger MaxNorm() const;
    // Positive gcd of the coefficients; 0 for the zero polynomial.
    LongInteger IntegerContent() const;

    // Restores the order after terms were appended in any order: sorts, adds
    // equal keys and drops zeros.
    void Normalise();
    bool IsCanonical() const;

    SparsePolynomial operator+(SparsePolynomial const& other) const;
    SparsePolynomial operator-(SparsePolynomial const& other) const;
    // False when some exponent would leave its field or a coefficient
    // overflows; the product is then unspecified.
    bool Multiply(SparsePolynomial const& other, SparsePolynomial& product) const;
    void Negate();
    void MultiplyByInteger(LongInteger const& factor);
    void DivideByInteger(LongInteger const& divisor); // exact

    // The exact quotient by a nonzero divisor; false when the division leaves
    // a remainder.
    bool DivideExactly(SparsePolynomial const& divisor, SparsePolynomial& quotient) const;
    // Value with variable v replaced by the integer; v then no longer occurs.
    SparsePolynomial EvaluateAt(int v, LongInteger const& value) const;
    // ∂/∂v.
    SparsePolynomial Derivative(int v) const;
    // Coefficients by power of variable v, highest power first, with v removed.
    void SplitBy(int v, std::vector<uint32_t>& powers, std::vector<SparsePolynomial>& coefficients) const;

    bool operator==(SparsePolynomial const& other) const;

private:
    SparseLayout m_layout;
    std::vector<SparseTerm> m_terms;
};

// a and b divided by their integer contents; the result is the gcd of the
// contents.
LongInteger RemoveIntegerContents(SparsePolynomial const& a, SparsePolynomial const& b, SparsePolynomial& pa,
                                  SparsePolynomial& pb);

// Greatest common divisor of two nonzero integer polynomials up to sign, with
// the integer contents' gcd as its content, by evaluation at large integers
// (heuristic) and, where that fails, modular images. False when neither
// method decides; g is then unspecified.
bool SparseGCD(SparsePolynomial const& a, SparsePolynomial const& b, SparsePolynomial& g);

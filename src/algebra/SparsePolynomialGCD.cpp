// Greatest common divisors of sparse integer polynomials: the heuristic by
// evaluation at large integers, and modular images.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "algebra/SparsePolynomial.h"
#include "algebra/SparsePolynomialModular.h"

namespace {

// Beyond this many bits in the evaluated integers the heuristic gives way to
// the modular method.
constexpr uint64_t kMaxHeuristicBits = 1u << 17;

uint64_t BitLength(LongInteger const& value) {
    unsigned n = value.GetLength();
    uint64_t top = value.GetDigit(n - 1);
    uint64_t bits = 16 * uint64_t(n - 1);
    while (top) {
        ++bits;
        top >>= 1;
    }
    return bits;
}

// The polynomial in v whose value at xi is gamma, read off the symmetric
// base-xi digits of each coefficient.
SparsePolynomial FromDigits(SparsePolynomial const& gamma, int v, LongInteger const& xi) {
    SparseLayout const& layout = gamma.Layout();
    SparsePolynomial g(layout);
    for (SparseTerm const& t : gamma.Terms()) {
        LongInteger c = t.coefficient;
        for (uint32_t k = 0; !c.IsZero() && k <= layout.MaxExponent(); ++k) {
            LongInteger digit = c.SymmetricModulo(xi);
            if (!digit.IsZero()) g.Terms().push_back(SparseTerm{t.key + layout.Monomial(v, k), digit});
            c -= digit;
            c = c / xi;
        }
    }
    g.Normalise();
    return g;
}

bool Heuristic(SparsePolynomial const& a, SparsePolynomial const& b, SparsePolynomial& g) {
    SparseLayout const& layout = a.Layout();
    if (a.IsZero() || b.IsZero()) {
        g = a.IsZero() ? b : a;
        return true;
    }
    SparsePolynomial pa;
    SparsePolynomial pb;
    LongInteger content = RemoveIntegerContents(a, b, pa, pb);
    if (a.IsConstant() || b.IsConstant()) {
        g = SparsePolynomial::Constant(layout, content);
        return true;
    }
    int v = 0;
    while (!pa.Contains(v) && !pb.Contains(v)) ++v;
    LongInteger na = pa.MaxNorm();
    LongInteger nb = pb.MaxNorm();
    LongInteger xi = na.UnsignedCompare(nb) == 2 ? na : nb;
    xi.Double();
    xi += LongInteger(29);
    uint64_t degree = std::max(pa.Degree(v), pb.Degree(v));
    for (int attempt = 0; attempt < 6; ++attempt) {
        if (BitLength(xi) * (degree + 1) > kMaxHeuristicBits) return false;
        SparsePolynomial gamma;
        if (Heuristic(pa.EvaluateAt(v, xi), pb.EvaluateAt(v, xi), gamma) && !gamma.IsZero()) {
            SparsePolynomial candidate = FromDigits(gamma, v, xi);
            if (!candidate.IsZero()) {
                candidate.DivideByInteger(candidate.IntegerContent());
                SparsePolynomial q;
                // A candidate dividing both is the divisor (xi exceeds twice
                // the smaller norm).
                if (pa.DivideExactly(candidate, q) && pb.DivideExactly(candidate, q)) {
                    candidate.MultiplyByInteger(content);
                    g = std::move(candidate);
                    return true;
                }
            }
        }
        // The growth factor of the classical heuristic: avoids points that are
        // nearly powers of earlier ones.
        xi *= LongInteger(73794);
        xi = xi / LongInteger(27011);
    }
    return false;
}

} // namespace

bool SparseGCD(SparsePolynomial const& a, SparsePolynomial const& b, SparsePolynomial& g) {
    if (Heuristic(a, b, g)) return true;
    return ModularGCD(a, b, g);
}

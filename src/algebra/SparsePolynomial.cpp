/*
 * Does exact arithmetic on polynomials in several variables with integer coefficients. A monomial
 * is one 64-bit key with a bit field per variable, so multiplying monomials adds keys and dividing
 * them subtracts. The operations rely on a canonical form, with keys strictly descending and no
 * zero coefficients, and they restore it either by merging sorted inputs or by collecting terms
 * and sorting. Operands must share one layout, which the code does not check.
 */
#include "algebra/SparsePolynomial.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

namespace {

// The top bit of every field: set in a difference exactly when some field of
// the minuend was smaller than the subtrahend's.
uint64_t TopBits(SparseLayout const& layout) {
    uint64_t top = 0;
    for (int v = 0; v < layout.m_variables; ++v) top |= uint64_t(1) << (layout.Shift(v) + layout.m_bits - 1);
    return top;
}

// Exponents leave the top bit of their field clear, so a field that goes below zero shows it set.
// With 16-bit fields, 1 - 2 becomes 65535 and the monomial is rejected; the plain comparison
// catches a borrow out of the highest field.
bool Divides(uint64_t divisor, uint64_t key, uint64_t top) { return key >= divisor && ((key - divisor) & top) == 0; }

// Merges two descending term vectors: a + sign·factor·b·x^shift.
void MergeInto(std::vector<SparseTerm> const& a, std::vector<SparseTerm> const& b, LongInteger const* factor,
               uint64_t shift, bool subtract, std::vector<SparseTerm>& out) {
    // The output is cleared first, so it must be a different vector from both inputs.
    out.clear();
    out.reserve(a.size() + b.size());
    size_t i = 0;
    size_t j = 0;
    auto scaled = [&](SparseTerm const& t) {
        LongInteger c = t.coefficient;
        if (factor) c *= *factor;
        if (subtract) c.Negate();
        return c;
    };
    while (i < a.size() || j < b.size()) {
        // Adding one shift to every key of b keeps their descending order as long as no sum wraps,
        // so a single pass over both lists is enough.
        if (j == b.size() || (i < a.size() && a[i].key > b[j].key + shift)) {
            out.push_back(a[i++]);
        } else if (i == a.size() || a[i].key < b[j].key + shift) {
            out.push_back(SparseTerm{b[j].key + shift, scaled(b[j])});
            ++j;
        } else {
            LongInteger c = a[i].coefficient;
            c += scaled(b[j]);
            // Cancelled terms are left out to keep the result canonical. DivideExactly also
            // depends on this: its leading term has to disappear for the loop to advance.
            if (!c.IsZero()) out.push_back(SparseTerm{a[i].key, std::move(c)});
            ++i;
            ++j;
        }
    }
}

} // namespace

// The key is divided evenly: 3 variables get 21 bits each, 4 get 16. A count below 1 is treated as
// 1, which avoids dividing by zero.
SparseLayout::SparseLayout(int variables) : m_variables(std::max(variables, 1)), m_bits(64 / std::max(variables, 1)) {
    assert(variables <= kMaxVariables);
}

uint32_t SparseLayout::MaxExponent() const {
    // One bit per field is reserved for borrow detection, and the exponent is capped at 31 bits to
    // fit its type. Four variables allow 32767; one or two allow 2147483647.
    int usable = std::min(m_bits - 1, 31);
    return (uint32_t(1) << usable) - 1;
}

SparsePolynomial SparsePolynomial::Constant(SparseLayout layout, LongInteger const& value) {
    SparsePolynomial p(layout);
    // Key 0 has every exponent zero. The value 0 is stored as no terms, never as a zero
    // coefficient.
    if (!value.IsZero()) p.m_terms.push_back(SparseTerm{0, value});
    return p;
}

uint32_t SparsePolynomial::Degree(int v) const {
    // The zero polynomial reports degree 0, the same as a constant.
    uint32_t d = 0;
    for (SparseTerm const& t : m_terms) d = std::max(d, m_layout.Exponent(t.key, v));
    return d;
}

bool SparsePolynomial::Contains(int v) const {
    for (SparseTerm const& t : m_terms)
        if (m_layout.Exponent(t.key, v) != 0) return true;
    return false;
}

LongInteger SparsePolynomial::MaxNorm() const {
    // Magnitudes are compared while the winner keeps its sign, which is cleared at the end: 3x^2 -
    // 7x gives 7, and the zero polynomial gives 0.
    LongInteger m(0);
    for (SparseTerm const& t : m_terms)
        if (t.coefficient.UnsignedCompare(m) == 1) m = t.coefficient;
    m.ClearSign();
    return m;
}

LongInteger SparsePolynomial::IntegerContent() const {
    LongInteger g(0);
    for (SparseTerm const& t : m_terms) {
        g = GCD(g, t.coefficient);
        // Once the divisor is 1 no further coefficient can change it. 6x^2 - 9 gives 3, and a
        // polynomial without terms gives 0.
        if (g.IsOne()) break;
    }
    return g;
}

// Restores canonical form from terms in any order, with repeated keys allowed: 2x, 5, -2x becomes
// 5. Compaction is done in place, which works because out never passes i.
void SparsePolynomial::Normalise() {
    std::sort(m_terms.begin(), m_terms.end(), [](SparseTerm const& a, SparseTerm const& b) { return a.key > b.key; });
    size_t out = 0;
    for (size_t i = 0; i < m_terms.size();) {
        size_t j = i + 1;
        LongInteger c = std::move(m_terms[i].coefficient);
        while (j < m_terms.size() && m_terms[j].key == m_terms[i].key) c += m_terms[j++].coefficient;
        if (!c.IsZero()) {
            m_terms[out].key = m_terms[i].key;
            m_terms[out].coefficient = std::move(c);
            ++out;
        }
        i = j;
    }
    m_terms.resize(out);
}

bool SparsePolynomial::IsCanonical() const {
    for (size_t i = 0; i < m_terms.size(); ++i) {
        if (m_terms[i].coefficient.IsZero()) return false;
        if (i > 0 && m_terms[i - 1].key <= m_terms[i].key) return false;
    }
    return true;
}

SparsePolynomial SparsePolynomial::operator+(SparsePolynomial const& other) const {
    SparsePolynomial r(m_layout);
    MergeInto(m_terms, other.m_terms, nullptr, 0, false, r.m_terms);
    return r;
}

SparsePolynomial SparsePolynomial::operator-(SparsePolynomial const& other) const {
    SparsePolynomial r(m_layout);
    MergeInto(m_terms, other.m_terms, nullptr, 0, true, r.m_terms);
    return r;
}

// Returns false when an exponent or coefficient would not fit, and then leaves product untouched.
// The result is built separately, so product may be one of the operands.
bool SparsePolynomial::Multiply(SparsePolynomial const& other, SparsePolynomial& product) const {
    SparsePolynomial r(m_layout);
    if (IsZero() || other.IsZero()) {
        product = r;
        return true;
    }
    // Checked before any keys are added, because an oversized sum would set the reserved bit or
    // carry into the neighbouring field. With four variables, degrees 20000 and 20000 exceed 32767
    // and are refused. The sum is formed in 64 bits so that it cannot wrap.
    for (int v = 0; v < m_layout.m_variables; ++v)
        if (uint64_t(Degree(v)) + other.Degree(v) > m_layout.MaxExponent()) return false;
    // Sums by key in a hash table of indexes, sorted once at the end.
    std::unordered_map<uint64_t, size_t> slots;
    // The reservation is capped at 1048576 entries, so two polynomials of 5000 terms do not claim
    // room for 25 million products up front; the table can still grow.
    slots.reserve(std::min(m_terms.size() * other.m_terms.size(), size_t(1) << 20));
    LongInteger c;
    for (SparseTerm const& s : m_terms) {
        for (SparseTerm const& t : other.m_terms) {
            c = s.coefficient;
            c *= t.coefficient;
            // The map holds positions, not pointers, since the term vector reallocates as it
            // grows. Zero sums are therefore erased only after the loops, as earlier removal would
            // shift the positions.
            auto [it, fresh] = slots.emplace(s.key + t.key, r.m_terms.size());
            if (fresh) r.m_terms.push_back(SparseTerm{s.key + t.key, c});
            else r.m_terms[it->second].coefficient += c;
        }
    }
    std::erase_if(r.m_terms, [](SparseTerm const& t) { return t.coefficient.IsZero(); });
    for (SparseTerm const& t : r.m_terms)
        if (t.coefficient.IsOverflow()) return false;
    std::sort(r.m_terms.begin(), r.m_terms.end(),
              [](SparseTerm const& a, SparseTerm const& b) { return a.key > b.key; });
    product = std::move(r);
    return true;
}

void SparsePolynomial::Negate() {
    for (SparseTerm& t : m_terms) t.coefficient.Negate();
}

void SparsePolynomial::MultiplyByInteger(LongInteger const& factor) {
    // Multiplying every coefficient by zero would leave zero terms behind, so the list is emptied
    // instead.
    if (factor.IsZero()) {
        m_terms.clear();
        return;
    }
    if (factor.IsOne()) return;
    for (SparseTerm& t : m_terms) t.coefficient *= factor;
}

// The divisor must divide every coefficient, as an integer content does, because remainders are
// discarded.
void SparsePolynomial::DivideByInteger(LongInteger const& divisor) {
    if (divisor.IsOne()) return;
    for (SparseTerm& t : m_terms) t.coefficient = t.coefficient / divisor;
}

// Long division that succeeds only when nothing is left over; on failure quotient is not changed.
// For x^2 - 1 by x - 1, the first step gives x and leaves x - 1, the second gives 1 and leaves
// nothing, so the quotient is x + 1.
bool SparsePolynomial::DivideExactly(SparsePolynomial const& divisor, SparsePolynomial& quotient) const {
    SparsePolynomial q(m_layout);
    if (divisor.IsZero()) return false;
    uint64_t top = TopBits(m_layout);
    SparseTerm const& lead = divisor.Leading();
    std::vector<SparseTerm> r = m_terms;
    std::vector<SparseTerm> next;
    // Degrees bound the quotient: a term of the remainder beyond them cannot
    // be cancelled, so the division would not end exactly.
    while (!r.empty()) {
        SparseTerm const& t = r.front();
        if (!Divides(lead.key, t.key, top)) return false;
        LongInteger rest;
        LongInteger c = t.coefficient.QuotientRemainder(lead.coefficient, rest);
        // The coefficients must divide evenly too: 3x by 2x fails here although the monomials
        // divide. The accepted c is never zero, because the leading coefficient it comes from is
        // not.
        if (!rest.IsZero() || c.IsOverflow()) return false;
        uint64_t shift = t.key - lead.key;
        q.m_terms.push_back(SparseTerm{shift, c});
        MergeInto(r, divisor.m_terms, &c, shift, true, next);
        r.swap(next);
    }
    quotient = std::move(q);
    return true;
}

SparsePolynomial SparsePolynomial::EvaluateAt(int v, LongInteger const& value) const {
    SparsePolynomial r(m_layout);
    uint32_t d = Degree(v);
    // Entry k holds value to the power k, so each term needs one lookup. The table has Degree(v) +
    // 1 entries, however few terms there are.
    std::vector<LongInteger> powers(d + 1, LongInteger(1));
    for (uint32_t k = 1; k <= d; ++k) {
        powers[k] = powers[k - 1];
        powers[k] *= value;
    }
    uint64_t field = m_layout.Mask() << m_layout.Shift(v);
    std::unordered_map<uint64_t, size_t> slots;
    LongInteger c;
    for (SparseTerm const& t : m_terms) {
        // Clearing the field of v can make different keys equal, hence the hash table: 3x^2*y +
        // x*y at x = 2 gives 12y + 2y = 14y.
        uint64_t key = t.key & ~field;
        c = t.coefficient;
        c *= powers[m_layout.Exponent(t.key, v)];
        auto [it, fresh] = slots.emplace(key, r.m_terms.size());
        if (fresh) r.m_terms.push_back(SparseTerm{key, c});
        else r.m_terms[it->second].coefficient += c;
    }
    std::erase_if(r.m_terms, [](SparseTerm const& t) { return t.coefficient.IsZero(); });
    std::sort(r.m_terms.begin(), r.m_terms.end(),
              [](SparseTerm const& a, SparseTerm const& b) { return a.key > b.key; });
    return r;
}

SparsePolynomial SparsePolynomial::Derivative(int v) const {
    SparsePolynomial r(m_layout);
    uint64_t one = m_layout.Monomial(v, 1);
    // Lowering one field of every remaining key keeps their order.
    for (SparseTerm const& t : m_terms) {
        uint32_t e = m_layout.Exponent(t.key, v);
        // Terms without v vanish. This also protects the subtraction below, which would otherwise
        // borrow from another field.
        if (e == 0) continue;
        LongInteger c = t.coefficient;
        // MaxExponent is at most 2^31 - 1, so the cast fits even a 32-bit long.
        if (e > 1) c *= LongInteger(static_cast<long>(e));
        r.m_terms.push_back(SparseTerm{t.key - one, std::move(c)});
    }
    return r;
}

// Writes the polynomial as a sum of powers of v with coefficients free of v, highest power first.
// x^2*y + 3x^2 + 5 split by x gives powers 2, 0 and coefficients y + 3, 5; the zero polynomial
// gives two empty lists.
void SparsePolynomial::SplitBy(int v, std::vector<uint32_t>& powers,
                               std::vector<SparsePolynomial>& coefficients) const {
    powers.clear();
    coefficients.clear();
    uint64_t field = m_layout.Mask() << m_layout.Shift(v);
    std::vector<uint32_t> exponents;
    for (SparseTerm const& t : m_terms) exponents.push_back(m_layout.Exponent(t.key, v));
    std::vector<uint32_t> distinct = exponents;
    std::sort(distinct.begin(), distinct.end(), std::greater<uint32_t>());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    powers = distinct;
    coefficients.assign(distinct.size(), SparsePolynomial(m_layout));
    // Keys that share the exponent of v keep their order once it is removed.
    for (size_t i = 0; i < m_terms.size(); ++i) {
        // The search must use the same descending comparison as the sort. Every exponent is in the
        // list, so the position found is an exact match.
        size_t slot = std::lower_bound(distinct.begin(), distinct.end(), exponents[i], std::greater<uint32_t>()) -
                      distinct.begin();
        coefficients[slot].m_terms.push_back(SparseTerm{m_terms[i].key & ~field, m_terms[i].coefficient});
    }
}

// Comparing term by term decides equality only because canonical form gives each polynomial a
// single representation.
bool SparsePolynomial::operator==(SparsePolynomial const& other) const {
    if (m_terms.size() != other.m_terms.size()) return false;
    for (size_t i = 0; i < m_terms.size(); ++i)
        if (m_terms[i].key != other.m_terms[i].key || !(m_terms[i].coefficient == other.m_terms[i].coefficient))
            return false;
    return true;
}

// Divides each polynomial by its own content and returns the common divisor of the two: 6x and 4
// give x, 1 and 2. A zero polynomial has content 0, but no terms to divide by it. pa is written
// before b is copied, so pa must not be the same object as b.
LongInteger RemoveIntegerContents(SparsePolynomial const& a, SparsePolynomial const& b, SparsePolynomial& pa,
                                  SparsePolynomial& pb) {
    LongInteger ca = a.IntegerContent();
    LongInteger cb = b.IntegerContent();
    pa = a;
    pa.DivideByInteger(ca);
    pb = b;
    pb.DivideByInteger(cb);
    return GCD(ca, cb);
}

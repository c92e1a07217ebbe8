#pragma once

// The kernels of the integer polynomial expansion, templated on the number of
// variables a key has room for. Each width is instantiated in a unit of its
// own, so that the widths compile side by side and none holds them all.

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "algebra/LongInteger.h"
#include "algebra/NormalMark.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueLeaves.h"
#include "algebra/RValueVariables.h"
#include "algebra/SparsePolynomial.h"
#include "algebra/SymScalarList.h"
#include "algebra/polynomial.h"

namespace polynomial_expansion {

// The common case keeps its keys short; more variables than that take the
// wide keys, whose terms cost more to copy, hash and compare.
inline constexpr size_t kMaxVariables = 8;
inline constexpr size_t kWideVariables = 32;
inline constexpr size_t kWidestVariables = 64;
// More pairs than a distribution may multiply, or more terms than an
// expansion may keep, go to the ordinary route, which refuses them.
inline constexpr size_t kMaxPairs = 4000000;

template <size_t V>
using ExponentsOf = std::array<uint32_t, V>;

template <size_t V>
struct TermOf {
    ExponentsOf<V> key;
    LongInteger coefficient;
};

// Terms in ascending key order, no key twice, no zero coefficient.
template <size_t V>
using SparseOf = std::vector<TermOf<V>>;

using Exponents = ExponentsOf<kMaxVariables>;
using Term = TermOf<kMaxVariables>;
using Sparse = SparseOf<kMaxVariables>;

// Open addressing over indexes into a vector of terms, kept at most half
// full, so that only the distinct keys are sorted at the end.
inline constexpr uint32_t kEmptySlot = UINT32_MAX;

inline size_t HashKey(uint64_t key) {
    key *= 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(key ^ (key >> 29));
}

template <size_t V>
size_t HashKey(ExponentsOf<V> const& key) {
    uint64_t h = 0;
    if constexpr (V <= kMaxVariables) {
        for (uint32_t e : key) h = (h ^ e) * 0x9E3779B97F4A7C15ull;
    } else {
        // Wide keys: independent products, summed, instead of one long chain
        // of dependent multiplications.
        for (size_t v = 0; v < V; ++v) h += uint64_t(key[v]) * (0x9E3779B97F4A7C15ull * (2 * v + 1));
        h *= 0xD6E8FEB86659FD93ull;
    }
    return static_cast<size_t>(h ^ (h >> 29));
}

// The index of the term with this key; when there is none, terms.size(),
// and the slot now names it: the caller appends the term, then calls
// GrowSlotsIfFull.
template <class Terms, class Key>
size_t FindOrClaimSlot(std::vector<uint32_t>& slots, Terms const& terms, Key const& key) {
    size_t mask = slots.size() - 1;
    for (size_t i = HashKey(key) & mask;; i = (i + 1) & mask) {
        uint32_t& slot = slots[i];
        if (slot == kEmptySlot) {
            slot = static_cast<uint32_t>(terms.size());
            return terms.size();
        }
        if (terms[slot].key == key) return slot;
    }
}

template <class Terms>
void GrowSlotsIfFull(std::vector<uint32_t>& slots, Terms const& terms) {
    if (terms.size() * 2 <= slots.size()) return;
    slots.assign(slots.size() * 2, kEmptySlot);
    size_t mask = slots.size() - 1;
    for (size_t k = 0; k < terms.size(); ++k) {
        size_t i = HashKey(terms[k].key) & mask;
        while (slots[i] != kEmptySlot) i = (i + 1) & mask;
        slots[i] = static_cast<uint32_t>(k);
    }
}

// Several variables on machine words: each monomial's exponents packed into
// one word (variable 0 in the highest field, so word order is key order) and
// each coefficient a fixed-size number of the coefficient type C (below).
// When C can overflow, any coefficient or partial sum that leaves it makes
// the caller take the LongInteger route instead.
template <class C, size_t V>
class PackedKernel {
    using Exponents = ExponentsOf<V>;
    using Term = TermOf<V>;
    using Sparse = SparseOf<V>;

public:
    using Value = typename C::Value;
    struct WordTerm {
        uint64_t key;
        Value coefficient;
    };
    using Words = std::vector<WordTerm>;

    // The field width for that many variables and the largest exponent any
    // result will reach; false when they do not share a word.
    bool Fit(size_t variables, uint64_t top) {
        if (variables < 2 || variables > V) return false;
        m_variables = variables;
        m_bits = static_cast<int>(std::min<size_t>(64 / variables, 32));
        return top < uint64_t(1) << (m_bits - 1);
    }

    bool ToWords(Sparse const& terms, Words& out) const {
        out.clear();
        out.reserve(terms.size());
        for (Term const& t : terms) {
            Value c{};
            if (!C::Read(t.coefficient, c)) return false;
            uint64_t key = 0;
            for (size_t v = 0; v < m_variables; ++v) key |= uint64_t(t.key[v]) << Shift(v);
            out.push_back(WordTerm{key, c});
        }
        return true;
    }

    void FromWords(Words const& terms, Sparse& out) const {
        out.clear();
        out.reserve(terms.size());
        uint64_t mask = (uint64_t(1) << m_bits) - 1;
        for (WordTerm const& t : terms) {
            Term term{Exponents{}, C::Write(t.coefficient)};
            for (size_t v = 0; v < m_variables; ++v) term.key[v] = static_cast<uint32_t>((t.key >> Shift(v)) & mask);
            out.push_back(std::move(term));
        }
    }

    // a·b in ascending key order without zero terms; false on overflow.
    bool Multiply(Words const& a, Words const& b, Words& out) {
        out.clear();
        size_t slots = 64;
        while (slots < 2 * (a.size() + b.size())) slots *= 2;
        m_slots.assign(slots, kEmptySlot);
        for (WordTerm const& s : a) {
            for (WordTerm const& t : b) {
                Value c{};
                if (!C::Multiply(s.coefficient, t.coefficient, c)) return false;
                uint64_t key = s.key + t.key;
                size_t k = FindOrClaimSlot(m_slots, out, key);
                if (k == out.size()) {
                    out.push_back(WordTerm{key, c});
                    GrowSlotsIfFull(m_slots, out);
                } else if (!C::Add(out[k].coefficient, c)) {
                    return false;
                }
            }
            if (out.size() > static_cast<size_t>(kMaxExpansionTerms)) return false;
        }
        std::erase_if(out, [](WordTerm const& t) { return C::IsZero(t.coefficient); });
        std::sort(out.begin(), out.end(), [](WordTerm const& x, WordTerm const& y) { return x.key < y.key; });
        return true;
    }

    // base^n by the multinomial theorem, in ascending key order without zero
    // terms: every choice of how often each term is taken (k_i times, summing
    // to n) gives n!/(k_1!...k_m!) * prod c_i^k_i once, so the work follows
    // the number of choices instead of n times the size of the result. False
    // on overflow, or when there are too many choices for this to pay.
    bool Power(Words const& base, unsigned n, Words& out) {
        out.clear();
        size_t m = base.size();
        if (m < 2 || m > kMaxPowerTerms) return false;
        // C(n + m - 1, m - 1) choices, counted until they pass the limit.
        uint64_t choices = 1;
        for (size_t i = 1; i < m; ++i) {
            choices = choices * (n + i) / i;
            if (choices > kMaxPairs) return false;
        }
        m_base = &base;
        m_powers.assign(m, {});
        for (size_t i = 0; i < m; ++i) {
            // c^k up to the first k that overflows; |c| = 1 needs no table.
            std::vector<Value>& powers = m_powers[i];
            Value const& c = base[i].coefficient;
            if (C::Unit(c) != 0) continue;
            powers.reserve(std::min<size_t>(n + 1, 64));
            powers.push_back(C::FromInt(1));
            Value next{};
            while (powers.size() <= n && C::Multiply(powers.back(), c, next)) powers.push_back(next);
        }
        // Terms whose variables no other term holds give every choice its own
        // monomial, and no coefficient is 0: nothing to combine.
        uint64_t fields = (uint64_t(1) << m_bits) - 1;
        unsigned held = 0;
        m_disjoint = true;
        for (WordTerm const& t : base) {
            unsigned support = 0;
            for (size_t v = 0; v < m_variables; ++v)
                if ((t.key >> Shift(v)) & fields) support |= 1u << v;
            m_disjoint = m_disjoint && (held & support) == 0;
            held |= support;
        }
        // Then every choice is a term of the result, which must stay within
        // the limit.
        if (m_disjoint && choices > static_cast<uint64_t>(kMaxExpansionTerms)) return false;
        if (!m_disjoint) {
            size_t slots = 64;
            while (slots < 2 * choices) slots *= 2;
            m_slots.assign(slots, kEmptySlot);
        }
        out.reserve(static_cast<size_t>(choices));
        if (!Choose(0, n, 0, C::FromInt(1), out)) return false;
        if (!m_disjoint) std::erase_if(out, [](WordTerm const& t) { return C::IsZero(t.coefficient); });
        std::sort(out.begin(), out.end(), [](WordTerm const& x, WordTerm const& y) { return x.key < y.key; });
        return out.size() <= static_cast<size_t>(kMaxExpansionTerms);
    }

private:
    static inline constexpr size_t kMaxPowerTerms = 16;

    // c_i^k; false when it overflows.
    bool CoefficientPower(size_t i, unsigned k, Value& out) const {
        int unit = C::Unit((*m_base)[i].coefficient);
        if (unit != 0) {
            out = C::FromInt((unit < 0 && k % 2 == 1) ? -1 : 1);
            return true;
        }
        if (k >= m_powers[i].size()) return false;
        out = m_powers[i][k];
        return true;
    }

    // Takes term i between 0 and left times (the last term all that is left),
    // carrying the product's key and coefficient so far.
    bool Choose(size_t i, unsigned left, uint64_t key, Value const& coefficient, Words& out) {
        Words const& base = *m_base;
        if (i + 1 == base.size()) {
            Value power{};
            Value c{};
            if (!CoefficientPower(i, left, power) || !C::Multiply(coefficient, power, c)) return false;
            key += left * base[i].key;
            if (m_disjoint) {
                out.push_back(WordTerm{key, c});
                return true;
            }
            size_t k = FindOrClaimSlot(m_slots, out, key);
            if (k == out.size()) out.push_back(WordTerm{key, c});
            else if (!C::Add(out[k].coefficient, c)) return false;
            return true;
        }
        // C(left, k), updated as k grows.
        int64_t binomial = 1;
        for (unsigned k = 0; k <= left; ++k) {
            Value power{};
            Value part{};
            Value c{};
            if (!CoefficientPower(i, k, power) || !C::Multiply(C::FromInt(binomial), power, part) ||
                !C::Multiply(coefficient, part, c) || !Choose(i + 1, left - k, key + k * base[i].key, c, out))
                return false;
            if (k == left) break;
            unsigned __int128 next = static_cast<unsigned __int128>(binomial) * (left - k) / (k + 1);
            if (next > static_cast<unsigned __int128>(INT64_MAX)) return false;
            binomial = static_cast<int64_t>(next);
        }
        return true;
    }

    int Shift(size_t v) const { return static_cast<int>(m_variables - 1 - v) * m_bits; }

    size_t m_variables = 0;
    int m_bits = 0;
    std::vector<uint32_t> m_slots;
    // The base of Power and its coefficients' powers.
    Words const* m_base = nullptr;
    std::vector<std::vector<Value>> m_powers;
    bool m_disjoint = false;
};

// One machine word, every step checked for overflow.
struct WordCoefficient {
    using Value = int64_t;

    // Magnitudes below 2^48, so that the value fits whatever its sign.
    static bool Read(LongInteger const& value, Value& out) {
        if (value.IsOverflow() || value.GetLength() > 3) return false;
        uint64_t magnitude = 0;
        for (unsigned i = 0; i < 3; ++i) magnitude |= uint64_t(value.GetDigit(i)) << (16 * i);
        out = value.IsNegative() ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
        return true;
    }
    static LongInteger Write(Value v) { return LongInteger(static_cast<long>(v)); }
    static Value FromInt(int64_t v) { return v; }
    static bool Multiply(Value a, Value b, Value& out) { return !__builtin_mul_overflow(a, b, &out); }
    static bool Add(Value& into, Value x) { return !__builtin_add_overflow(into, x, &into); }
    static bool IsZero(Value v) { return v == 0; }
    // 1 or -1 for a unit, else 0.
    static int Unit(Value v) { return v == 1 ? 1 : v == -1 ? -1 : 0; }
};

// L words in two's complement, computed modulo 2^(64 L): exact whenever
// every coefficient and partial sum lies within L·64 - 1 bits, which the
// caller makes sure of before choosing L. Nothing here overflows.
template <size_t L>
struct WideCoefficient {
    using Value = std::array<uint64_t, L>;

    static bool Negative(Value const& v) { return (v[L - 1] >> 63) != 0; }
    static void Negate(Value& v) {
        unsigned char carry = 1;
        for (uint64_t& w : v) {
            w = ~w + carry;
            carry = carry && w == 0;
        }
    }
    static bool Read(LongInteger const& value, Value& out) {
        if (value.IsOverflow() || value.GetLength() > 4 * L) return false;
        for (size_t i = 0; i < L; ++i) {
            out[i] = 0;
            for (unsigned d = 0; d < 4; ++d) out[i] |= uint64_t(value.GetDigit(unsigned(4 * i + d))) << (16 * d);
        }
        if (Negative(out)) return false;
        if (value.IsNegative()) Negate(out);
        return true;
    }
    static LongInteger Write(Value v) {
        bool negative = Negative(v);
        if (negative) Negate(v);
        return LongInteger::FromMagnitudeWords(v.data(), L, negative);
    }
    static Value FromInt(int64_t v) {
        Value out;
        out.fill(v < 0 ? ~uint64_t(0) : 0);
        out[0] = static_cast<uint64_t>(v);
        return out;
    }
    // The low L words of the product.
    static bool Multiply(Value const& a, Value const& b, Value& out) {
        out.fill(0);
        for (size_t i = 0; i < L; ++i) {
            if (a[i] == 0) continue;
            uint64_t carry = 0;
            for (size_t j = 0; i + j < L; ++j) {
                unsigned __int128 p = static_cast<unsigned __int128>(a[i]) * b[j] + out[i + j] + carry;
                out[i + j] = static_cast<uint64_t>(p);
                carry = static_cast<uint64_t>(p >> 64);
            }
        }
        return true;
    }
    static bool Add(Value& into, Value const& x) {
        unsigned char carry = 0;
        for (size_t i = 0; i < L; ++i) {
            unsigned __int128 s = static_cast<unsigned __int128>(into[i]) + x[i] + carry;
            into[i] = static_cast<uint64_t>(s);
            carry = static_cast<unsigned char>(s >> 64);
        }
        return true;
    }
    static bool IsZero(Value const& v) {
        for (uint64_t w : v)
            if (w != 0) return false;
        return true;
    }
    static int Unit(Value const& v) {
        for (size_t i = 1; i < L; ++i)
            if (v[i] != (v[0] == ~uint64_t(0) ? ~uint64_t(0) : 0)) return 0;
        return v[0] == 1 ? 1 : v[0] == ~uint64_t(0) ? -1 : 0;
    }
};

// Words of the widest coefficient the packed kernels carry; larger ones take
// the LongInteger route.
inline constexpr unsigned kMaxCoefficientWords = 8;

// Bits of the sum of the coefficients' magnitudes, a bound on the magnitude
// of every coefficient (and so of every partial sum) of a product with it.
template <class Terms>
unsigned MagnitudeSumBits(Terms const& terms) {
    LongInteger sum(0);
    for (auto const& t : terms) {
        LongInteger magnitude = t.coefficient;
        magnitude.ClearSign();
        sum += magnitude;
    }
    if (sum.IsOverflow()) return UINT32_MAX;
    unsigned length = sum.GetLength();
    unsigned top = sum.GetDigit(length - 1);
    return 16 * (length - 1) + (top == 0 ? 0 : 32 - static_cast<unsigned>(__builtin_clz(top)));
}

// Words for coefficients of `bits` bits and a sign.
inline unsigned CoefficientWords(uint64_t bits) { return static_cast<unsigned>((bits + 1 + 63) / 64); }

// The largest exponent of any variable among the terms.
template <class Terms>
uint32_t TopExponent(Terms const& terms) {
    uint32_t top = 0;
    for (auto const& t : terms)
        for (uint32_t e : t.key) top = std::max(top, e);
    return top;
}

// Reads and multiplies out with room for V variables.
template <size_t V>
class Expander {
    using Exponents = ExponentsOf<V>;
    using Term = TermOf<V>;
    using Sparse = SparseOf<V>;

public:
    Expander() = default;
    explicit Expander(std::vector<SymScalar> variables) : m_variables(std::move(variables)) {}

    bool Run(SymScalar const& expression, Sparse& out) { return Node(expression, out); }

    // The normal form of the sum of the terms, marked as such.
    SymScalar Build(Sparse const& terms) const {
        TreeBuilder builder(m_variables);
        return builder.Sum(terms);
    }

private:
    // Builds monomials and their sum straight into normal form and marks each
    // node as it is made. Each power of a variable is made once and shared by
    // every term that holds it.
    class TreeBuilder {
    public:
        explicit TreeBuilder(std::vector<SymScalar> const& variables) : m_variables(variables) {
            size_t n = variables.size();
            m_atoms.resize(n);
            // A product orders its factors (distinct variables or powers of
            // them) by their variables alone, in reverse canonical order.
            m_product_order.resize(n);
            for (size_t v = 0; v < n; ++v) m_product_order[v] = v;
            ReverseCanonicalComparison reverse;
            std::stable_sort(m_product_order.begin(), m_product_order.end(),
                             [&](size_t a, size_t b) { return m_variables[a].Compare(m_variables[b], reverse) == 2; });
        }

        // Distinct monomials of a sum compare as their factor sequences do:
        // factor by factor in product order, a variable before its powers,
        // and a sequence before its own extensions. On exponent vectors read
        // in product order that is ascending lexicographic order, with the
        // number (all exponents 0) first.
        SymScalar Sum(Sparse const& terms) {
            if (terms.empty()) return SymScalar(0);
            if (terms.size() == 1) return Monomial(terms[0]);
            std::vector<Term const*> order;
            SortedTerms(terms, order);
            auto* sum = new SumRValue();
            sum->ReserveOperands(static_cast<int>(order.size()));
            for (Term const* t : order) sum->AppendOperand(Monomial(*t));
            SymScalar built(sum);
            MarkBuiltNode(sum);
            return built;
        }

        // Each variable once, raised to its exponent when above 1, in the
        // product's order, the integer last unless it is 1.
        SymScalar Monomial(Term const& t) {
            size_t count = 0;
            size_t only = 0;
            for (size_t v = 0; v < m_variables.size(); ++v)
                if (t.key[v] > 0) {
                    ++count;
                    only = v;
                }
            if (count == 0) return SymScalar(new RVInteger(t.coefficient));
            bool unit = t.coefficient.IsOne();
            if (count == 1 && unit) return Atom(only, t.key[only]);
            auto* product = new ProductRValue();
            product->ReserveOperands(static_cast<int>(count) + (unit ? 0 : 1));
            for (size_t v : m_product_order)
                if (t.key[v] > 0) product->AppendOperand(Atom(v, t.key[v]));
            if (!unit) product->AppendOperand(SymScalar(new RVInteger(t.coefficient)));
            SymScalar built(product);
            MarkBuiltNode(product);
            return built;
        }

    private:
        // The terms in ascending lexicographic order of their exponents read
        // in product order: on one word per term (the first variable of the
        // product order in the highest field) when the exponents fit.
        void SortedTerms(Sparse const& terms, std::vector<Term const*>& order) const {
            order.clear();
            order.reserve(terms.size());
            size_t n = m_product_order.size();
            int bits = n == 0 ? 32 : static_cast<int>(std::min<size_t>(64 / n, 32));
            if (TopExponent(terms) < uint64_t(1) << (bits - 1)) {
                std::vector<std::pair<uint64_t, Term const*>> keyed;
                keyed.reserve(terms.size());
                for (Term const& t : terms) {
                    uint64_t key = 0;
                    for (size_t v : m_product_order) key = key << bits | t.key[v];
                    keyed.emplace_back(key, &t);
                }
                std::sort(keyed.begin(), keyed.end(), [](auto const& a, auto const& b) { return a.first < b.first; });
                for (auto const& k : keyed) order.push_back(k.second);
                return;
            }
            for (Term const& t : terms) order.push_back(&t);
            std::sort(order.begin(), order.end(), [&](Term const* a, Term const* b) {
                for (size_t v : m_product_order)
                    if (a->key[v] != b->key[v]) return a->key[v] < b->key[v];
                return false;
            });
        }

        // A variable raised to a positive exponent, made once.
        SymScalar const& Atom(size_t v, uint32_t e) {
            if (e == 1) return m_variables[v];
            std::vector<SymScalar>& powers = m_atoms[v];
            if (powers.size() <= e) powers.resize(static_cast<size_t>(e) + 1, SymScalar(nullptr));
            SymScalar& power = powers[e];
            if (!power.GetRValue()) {
                power = SymScalar(new PowerRValue(m_variables[v], SymScalar(static_cast<int>(e))));
                MarkBuiltNode(power.GetRValue());
            }
            return power;
        }

        std::vector<SymScalar> const& m_variables;
        // By variable and exponent; empty handles until made.
        std::vector<std::vector<SymScalar>> m_atoms;
        std::vector<size_t> m_product_order;
    };

    bool Variable(RValue* node, size_t& index) {
        for (index = 0; index < m_variables.size(); ++index)
            if (m_variables[index].GetRValue() == node) return true;
        if (As<RVVariable>(node)->IsConstant()) return false;
        if (m_variables.size() == V) {
            m_too_many_variables = true;
            return false;
        }
        // Two variables that compare equal would be merged by the ordinary
        // operations.
        for (SymScalar const& known : m_variables)
            if (known->CanonicalCompareNodes(node) == 0) return false;
        m_variables.push_back(SymScalar(node));
        return true;
    }

    // Sums terms by key: an open-addressed table of indexes into the distinct
    // terms, so that only the distinct keys are sorted at the end.
    class Accumulator {
    public:
        explicit Accumulator(Sparse& out) : m_out(out) {
            m_out.clear();
            m_slots.assign(64, kEmptySlot);
        }

        // False when a sum overflows.
        bool Add(Exponents const& key, LongInteger const& coefficient) {
            size_t k = FindOrClaimSlot(m_slots, m_out, key);
            if (k == m_out.size()) {
                m_out.push_back(Term{key, coefficient});
                GrowSlotsIfFull(m_slots, m_out);
                return true;
            }
            m_out[k].coefficient += coefficient;
            return !m_out[k].coefficient.IsOverflow();
        }

        // Drops zero sums and sorts by key.
        void Finish() {
            std::erase_if(m_out, [](Term const& t) { return t.coefficient.IsZero(); });
            std::sort(m_out.begin(), m_out.end(), [](Term const& x, Term const& y) { return x.key < y.key; });
        }

    private:
        Sparse& m_out;
        std::vector<uint32_t> m_slots;
    };

    // Sorts by key and merges equal keys, dropping zero sums.
    bool Combine(Sparse& products, Sparse& out) const {
        out.clear();
        if (m_variables.size() <= 1) return CombineByDegree(products, out);
        Accumulator sums(out);
        for (Term const& p : products)
            if (!sums.Add(p.key, p.coefficient)) return false;
        sums.Finish();
        return out.size() <= static_cast<size_t>(kMaxExpansionTerms);
    }

    // In place by one term: adding a key keeps the order of the keys.
    static bool Scale(Sparse& a, Term const& t) {
        for (Term& s : a) {
            for (size_t v = 0; v < V; ++v) s.key[v] += t.key[v];
            if (!t.coefficient.IsOne()) s.coefficient *= t.coefficient;
            if (s.coefficient.IsOverflow()) return false;
        }
        return true;
    }

    // One variable: the terms summed into a slot per power of it.
    static bool CombineByDegree(Sparse& terms, Sparse& out) {
        uint32_t top = 0;
        for (Term const& t : terms) top = std::max(top, t.key[0]);
        std::vector<LongInteger> slots(static_cast<size_t>(top) + 1, LongInteger(0));
        for (Term const& t : terms) slots[t.key[0]] += t.coefficient;
        return FromSlots(slots, out);
    }

    static bool FromSlots(std::vector<LongInteger>& slots, Sparse& out) {
        out.clear();
        for (size_t k = 0; k < slots.size(); ++k) {
            if (slots[k].IsOverflow()) return false;
            if (slots[k].IsZero()) continue;
            Term t{Exponents{}, std::move(slots[k])};
            t.key[0] = static_cast<uint32_t>(k);
            out.push_back(std::move(t));
        }
        return out.size() <= static_cast<size_t>(kMaxExpansionTerms);
    }

    bool Multiply(Sparse const& a, Sparse const& b, Sparse& out) const {
        out.clear();
        // A factor that cancelled to nothing makes the product nothing; the ways below read the
        // top powers of both.
        if (a.empty() || b.empty()) return true;
        if (a.size() == 1 || b.size() == 1) {
            out = a.size() == 1 ? b : a;
            return Scale(out, a.size() == 1 ? a[0] : b[0]);
        }
        if (a.size() * b.size() > kMaxPairs) return false;
        if (WordMultiply(a, b, out)) return true;
        if (m_variables.size() <= 1) {
            std::vector<LongInteger> slots(static_cast<size_t>(a.back().key[0]) + b.back().key[0] + 1, LongInteger(0));
            LongInteger product;
            for (Term const& s : a) {
                for (Term const& t : b) {
                    product = s.coefficient;
                    product *= t.coefficient;
                    slots[s.key[0] + t.key[0]] += product;
                }
            }
            return FromSlots(slots, out);
        }
        Accumulator sums(out);
        Exponents key;
        LongInteger product;
        for (Term const& s : a) {
            for (Term const& t : b) {
                for (size_t v = 0; v < V; ++v) key[v] = s.key[v] + t.key[v];
                product = s.coefficient;
                product *= t.coefficient;
                if (product.IsOverflow() || !sums.Add(key, product)) return false;
            }
        }
        sums.Finish();
        return out.size() <= static_cast<size_t>(kMaxExpansionTerms);
    }

    // a·b on packed words when the coefficients fit a few machine words;
    // false leaves the LongInteger route to decide.
    bool WordMultiply(Sparse const& a, Sparse const& b, Sparse& out) const {
        uint64_t bits = uint64_t(MagnitudeSumBits(a)) + MagnitudeSumBits(b);
        switch (CoefficientWords(bits)) {
        case 1: return PackedMultiply<WordCoefficient>(a, b, out) || PackedMultiply<WideCoefficient<2>>(a, b, out);
        case 2: return PackedMultiply<WideCoefficient<2>>(a, b, out);
        case 3: return PackedMultiply<WideCoefficient<3>>(a, b, out);
        case 4: return PackedMultiply<WideCoefficient<4>>(a, b, out);
        case 5:
        case 6: return PackedMultiply<WideCoefficient<6>>(a, b, out);
        case 7:
        case kMaxCoefficientWords: return PackedMultiply<WideCoefficient<kMaxCoefficientWords>>(a, b, out);
        default: return false;
        }
    }

    // base^n on packed words, likewise.
    bool WordPower(Sparse const& base, unsigned n, Sparse& out) const {
        uint64_t bits = uint64_t(MagnitudeSumBits(base)) * n;
        switch (CoefficientWords(bits)) {
        case 1: return PackedPower<WordCoefficient>(base, n, out) || PackedPower<WideCoefficient<2>>(base, n, out);
        case 2: return PackedPower<WideCoefficient<2>>(base, n, out);
        case 3: return PackedPower<WideCoefficient<3>>(base, n, out);
        case 4: return PackedPower<WideCoefficient<4>>(base, n, out);
        case 5:
        case 6: return PackedPower<WideCoefficient<6>>(base, n, out);
        case 7:
        case kMaxCoefficientWords: return PackedPower<WideCoefficient<kMaxCoefficientWords>>(base, n, out);
        default: return false;
        }
    }

    template <class C>
    bool PackedMultiply(Sparse const& a, Sparse const& b, Sparse& out) const {
        PackedKernel<C, V> kernel;
        typename PackedKernel<C, V>::Words x, y, product;
        if (!kernel.Fit(m_variables.size(), uint64_t(TopExponent(a)) + TopExponent(b)) || !kernel.ToWords(a, x) ||
            !kernel.ToWords(b, y) || !kernel.Multiply(x, y, product))
            return false;
        kernel.FromWords(product, out);
        return true;
    }

    // By the multinomial theorem, or else by repeated multiplication;
    // converted once each way.
    template <class C>
    bool PackedPower(Sparse const& base, unsigned n, Sparse& out) const {
        PackedKernel<C, V> kernel;
        typename PackedKernel<C, V>::Words b, power, next;
        if (!kernel.Fit(m_variables.size(), uint64_t(TopExponent(base)) * n) || !kernel.ToWords(base, b)) return false;
        if (kernel.Power(b, n, power)) {
            kernel.FromWords(power, out);
            return true;
        }
        power = b;
        for (unsigned k = 1; k < n; ++k) {
            if (power.size() * b.size() > kMaxPairs || !kernel.Multiply(power, b, next)) return false;
            power.swap(next);
        }
        kernel.FromWords(power, out);
        return true;
    }

    // A variable, or one raised to a positive single-digit integer, into t.
    bool Atom(SymScalar const& h, Term& t) {
        size_t index = 0;
        if (h.type() == rv_variable) {
            if (!Variable(h.GetRValue(), index)) return false;
            t.key[index] += 1;
            return true;
        }
        if (h.type() != rv_power) return false;
        auto* power = As<PowerRValue>(h.GetRValue());
        SymScalar const& base = power->Operand(0);
        SymScalar const& exponent = power->Operand(1);
        if (base.type() != rv_variable || exponent.type() != rv_integer) return false;
        LongInteger const& n = As<RVInteger>(exponent.GetRValue())->Value();
        if (n.IsNegative() || n.IsOverflow() || n.IsZero() || n.GetLength() != 1) return false;
        if (!Variable(base.GetRValue(), index)) return false;
        t.key[index] += n.GetDigit(0);
        return true;
    }

    // A term of a sum read in one step: an atom, or a product of atoms and
    // at most one integer. False leaves the general route to decide.
    bool ReadMonomial(SymScalar const& h, Term& t) {
        t.key = Exponents{};
        t.coefficient = LongInteger(1);
        if (h.type() != rv_product) return Atom(h, t);
        bool number = false;
        SymScalarListIterator it(As<NaryRValue>(h.GetRValue())->Operands());
        for (SymScalar* o = it.Head(); o; o = it.Next()) {
            if (o->type() == rv_integer && !number) {
                LongInteger const& v = As<RVInteger>(o->GetRValue())->Value();
                if (v.IsOverflow() || v.IsZero()) return false;
                t.coefficient = v;
                number = true;
            } else if (!Atom(*o, t)) {
                return false;
            }
        }
        return true;
    }

    bool Node(SymScalar const& h, Sparse& out) {
        out.clear();
        switch (h.type()) {
        case rv_integer: {
            LongInteger const& v = As<RVInteger>(h.GetRValue())->Value();
            if (v.IsOverflow()) return false;
            if (!v.IsZero()) out.push_back(Term{Exponents{}, v});
            return true;
        }
        case rv_variable: {
            size_t index = 0;
            if (!Variable(h.GetRValue(), index)) return false;
            Term t{Exponents{}, LongInteger(1)};
            t.key[index] = 1;
            out.push_back(t);
            return true;
        }
        case rv_sum: {
            // As many terms as a distribution refuses: the ordinary route.
            if (h->Length() > kMaxExpansionTerms) return false;
            Sparse all;
            Sparse operand;
            SymScalarListIterator it(As<NaryRValue>(h.GetRValue())->Operands());
            Term single;
            for (SymScalar* o = it.Head(); o; o = it.Next()) {
                if (o->type() != rv_sum && ReadMonomial(*o, single)) {
                    all.push_back(single);
                    continue;
                }
                if (!Node(*o, operand)) return false;
                if (all.size() + operand.size() > kMaxPairs) return false;
                for (Term& t : operand) all.push_back(std::move(t));
            }
            return Combine(all, out);
        }
        case rv_product: {
            out.push_back(Term{Exponents{}, LongInteger(1)});
            Sparse operand;
            Sparse next;
            SymScalarListIterator it(As<NaryRValue>(h.GetRValue())->Operands());
            for (SymScalar* o = it.Head(); o; o = it.Next()) {
                if (!Node(*o, operand)) return false;
                if (operand.empty()) {
                    out.clear();
                    return true;
                }
                if (operand.size() == 1) {
                    if (!Scale(out, operand[0])) return false;
                    continue;
                }
                if (!Multiply(out, operand, next)) return false;
                out.swap(next);
            }
            return true;
        }
        case rv_power: {
            auto* power = As<PowerRValue>(h.GetRValue());
            SymScalar const& index = power->Operand(1);
            if (index.type() != rv_integer) return false;
            LongInteger const& n = As<RVInteger>(index.GetRValue())->Value();
            // Exponents the expansion does not multiply out stay as they are.
            if (n.IsNegative() || n.IsOverflow() || n.IsZero() || n.GetLength() != 1) return false;
            Sparse base;
            if (!Node(power->Operand(0), base)) return false;
            // A base that cancelled to nothing is nothing at any positive power.
            if (base.empty()) return true;
            if (base.size() == 1) {
                Term t = base[0];
                for (size_t v = 0; v < V; ++v) t.key[v] *= n.GetDigit(0);
                t.coefficient = t.coefficient.Power(n.GetDigit(0));
                if (t.coefficient.IsOverflow()) return false;
                out.push_back(std::move(t));
                return true;
            }
            if (WordPower(base, n.GetDigit(0), out)) return true;
            out = base;
            Sparse next;
            for (unsigned k = 1; k < n.GetDigit(0); ++k) {
                if (!Multiply(out, base, next)) return false;
                out.swap(next);
            }
            return true;
        }
        default: return false;
        }
    }

public:
    // The terms of a sum of monomials (no term itself a sum); false for
    // anything else.
    bool ReadMonomials(SymScalar const& h, Sparse& out) {
        out.clear();
        if (h.type() != rv_sum || h->Length() > kMaxExpansionTerms) return false;
        Sparse read;
        read.reserve(static_cast<size_t>(h->Length()));
        Term single;
        SymScalarListIterator it(As<NaryRValue>(h.GetRValue())->Operands());
        for (SymScalar* o = it.Head(); o; o = it.Next()) {
            if (o->type() == rv_integer) {
                LongInteger const& v = As<RVInteger>(o->GetRValue())->Value();
                if (v.IsOverflow()) return false;
                if (!v.IsZero()) read.push_back(Term{Exponents{}, v});
                continue;
            }
            if (o->type() == rv_sum || !ReadMonomial(*o, single)) return false;
            read.push_back(single);
        }
        return Combine(read, out);
    }

    size_t VariableCount() const { return m_variables.size(); }
    std::vector<SymScalar> const& Variables() const { return m_variables; }
    // Whether a refusal came only from meeting more than V variables.
    bool TooManyVariables() const { return m_too_many_variables; }

private:
    std::vector<SymScalar> m_variables;
    bool m_too_many_variables = false;
};

// Multiplied out with room for V variables; false, with too_many set when
// that was the only obstacle met, for anything this cannot take.
template <size_t V>
bool ExpandWith(SymScalar const& expression, SymScalar& expanded, bool& too_many) {
    Expander<V> expander;
    SparseOf<V> terms;
    if (!expander.Run(expression, terms)) {
        too_many = expander.TooManyVariables();
        return false;
    }
    expanded = expander.Build(terms);
    return true;
}

// In polynomialExpansionWide.cpp and polynomialExpansionWidest.cpp.
extern template bool ExpandWith<kWideVariables>(SymScalar const& expression, SymScalar& expanded, bool& too_many);
extern template bool ExpandWith<kWidestVariables>(SymScalar const& expression, SymScalar& expanded, bool& too_many);

} // namespace polynomial_expansion

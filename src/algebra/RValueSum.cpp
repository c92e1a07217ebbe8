// The sum node: its normal form, distribution, collection, coefficients,
// sign and the removal of multiples of pi from angles.

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <vector>

#include "algebra/LongInteger.h"
#include "algebra/NormalMark.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueLeaves.h"
#include "algebra/RValueSorting.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalarFunctional.h"
#include "algebra/SymScalarList.h"
#include "base/CEString.h"

namespace {
// A sum whose terms would multiply out into more products than this is not
// expanded at all: the memory of one distribution stays bounded.
constexpr long long kMaxDistributedProducts = 4000000;

int TermCount(SymScalar const& x) { return x.type() == rv_sum ? x->Length() : 1; }

// Products of two sums whose terms are all monomials: plain variables raised
// to positive integer powers times an integer. The products t·u are
// gathered by monomial in a hash table first, so that the many like products
// are summed before anything is sorted. Each monomial's term is then built
// by the ordinary operations: a product met once is t.Distribute(u) itself,
// one met several times is the sum of the coefficients times the common part
// of such a product, evaluated, as the merging of a run of like terms makes
// it. Coefficients are exact integers (machine words while they are small),
// so the order of summation is free.
class MonomialProducts {
public:
    // Reads both term lists; false when some term is not such a monomial.
    bool Read(SymScalarList const& left, SymScalarList const& right) {
        if (!Scan(left) || !Scan(right)) return false;
        m_width = m_variables.size();
        return Fill(left, m_left) && Fill(right, m_right);
    }

    // Sums the products by monomial; false when an integer overflowed.
    bool Accumulate() {
        size_t expected = m_left.size() + m_right.size();
        size_t capacity = 64;
        while (capacity < 4 * expected) capacity <<= 1;
        m_slots.assign(capacity, -1);
        std::vector<uint32_t> key(m_width);
        for (size_t i = 0; i < m_left.size(); ++i) {
            for (size_t j = 0; j < m_right.size(); ++j) {
                Term const& a = m_left[i];
                Term const& b = m_right[j];
                uint64_t hash = 1469598103934665603ull;
                for (size_t k = 0; k < m_width; ++k) {
                    key[k] = m_exponents[a.offset + k] + m_exponents[b.offset + k];
                    hash = (hash ^ key[k]) * 1099511628211ull;
                }
                int found = Find(key, hash);
                if (found < 0) {
                    Insert(key, hash, Class{0, LongInteger(0), false, 0, i, j, hash});
                    found = static_cast<int>(m_classes.size() - 1);
                }
                Class& k = m_classes[static_cast<size_t>(found)];
                ++k.count;
                if (a.small && b.small) {
                    k.sum += static_cast<__int128>(a.coefficient) * b.coefficient;
                } else {
                    LongInteger product = a.small ? LongInteger(static_cast<long>(a.coefficient)) : a.big;
                    product *= b.small ? LongInteger(static_cast<long>(b.coefficient)) : b.big;
                    k.big += product;
                    k.has_big = true;
                }
            }
        }
        for (Class& k : m_classes) {
            if (!k.has_big) continue;
            k.big += Integer(k.sum);
            if (k.big.IsOverflow()) return false;
        }
        return true;
    }

    // The terms of the distinct products, in the order first met; `product`
    // builds the ordinary product of a left and a right term.
    template <class Product>
    void Gather(SymScalarList const& left, SymScalarList const& right, SymScalarList& out, Product product) {
        std::vector<SymScalar*> lefts = Items(left);
        std::vector<SymScalar*> rights = Items(right);
        for (size_t c = 0; c < m_classes.size(); ++c) {
            Class const& k = m_classes[c];
            bool zero = k.has_big ? k.big.IsZero() : k.sum == 0;
            bool constant = true;
            for (size_t v = 0; v < m_width && constant; ++v) constant = m_keys[c * m_width + v] == 0;
            if (constant) {
                if (!zero) out.add(Leaf(k));
                continue;
            }
            if (zero && k.count > 1) continue;
            if (m_plain && !zero) {
                out.add(Monomial(c, k));
                continue;
            }
            if (k.count == 1) {
                out.add(product(*lefts[k.left], *rights[k.right]));
                continue;
            }
            SymScalar first = product(*lefts[k.left], *rights[k.right]);
            SymScalar common;
            NumberTimesExpressionDecomposer decomposer;
            decomposer.SplitTerm(first, common);
            SymScalar combined = Leaf(k) * common;
            out.add(combined->Evaluate());
        }
    }

private:
    // The coefficient is in `coefficient` when small, else in `big`.
    struct Term {
        int64_t coefficient = 1;
        bool small = true;
        LongInteger big;
        size_t offset = 0;
    };
    // The sum of the small products, plus `big` once a large one came.
    struct Class {
        __int128 sum;
        LongInteger big;
        bool has_big;
        size_t count;
        size_t left;
        size_t right;
        uint64_t hash;
    };

    // Magnitudes below 2^48 keep every sum of products within 128 bits.
    static bool SmallInteger(LongInteger const& v, int64_t& value) {
        if (v.GetLength() > 3) return false;
        int64_t magnitude = 0;
        for (unsigned i = v.GetLength(); i-- > 0;) magnitude = (magnitude << 16) | v.GetDigit(i);
        value = v.IsNegative() ? -magnitude : magnitude;
        return true;
    }

    // A variable or a variable raised to an integer of at least 2.
    static bool Atom(SymScalar const& node, SymScalar const*& variable, uint32_t& exponent) {
        if (node.type() == rv_variable) {
            variable = &node;
            exponent = 1;
            return true;
        }
        if (node->type() != rv_power) return false;
        auto* power = As<PowerRValue>(node.GetRValue());
        SymScalar const& base = power->Operand(0);
        SymScalar const& index = power->Operand(1);
        if (base.type() != rv_variable || index.type() != rv_integer) return false;
        LongInteger const& v = As<RVInteger>(index.GetRValue())->Value();
        if (v.IsNegative() || v.IsOverflow() || v.GetLength() != 1 || v.GetDigit(0) < 2) return false;
        variable = &base;
        exponent = v.GetDigit(0);
        return true;
    }

    // Calls visit(variable, exponent) for each atom and multiplies the
    // integers into the term's coefficient; false for anything else.
    template <class Visit>
    static bool Parts(SymScalar const& term, Term& coefficient, Visit visit) {
        auto one = [&](SymScalar const& node) {
            if (node.type() == rv_integer) {
                LongInteger const& v = As<RVInteger>(node.GetRValue())->Value();
                if (v.IsOverflow() || v.IsZero()) return false;
                int64_t value = 0;
                if (coefficient.small && SmallInteger(v, value)) {
                    __int128 product = static_cast<__int128>(coefficient.coefficient) * value;
                    if (product < (static_cast<__int128>(1) << 48) && product > -(static_cast<__int128>(1) << 48)) {
                        coefficient.coefficient = static_cast<int64_t>(product);
                        return true;
                    }
                }
                if (coefficient.small) coefficient.big = LongInteger(static_cast<long>(coefficient.coefficient));
                coefficient.small = false;
                coefficient.big *= v;
                return !coefficient.big.IsOverflow();
            }
            SymScalar const* variable = nullptr;
            uint32_t exponent = 0;
            if (!Atom(node, variable, exponent)) return false;
            visit(variable, exponent);
            return true;
        };
        if (term.type() != rv_product) return one(term);
        SymScalarListIterator it(As<NaryRValue>(term.GetRValue())->Operands());
        for (SymScalar* factor = it.Head(); factor; factor = it.Next())
            if (!one(*factor)) return false;
        return true;
    }

    // Collects the variables; two distinct variables that compare equal
    // would be merged by the ordinary operations, so they refuse.
    bool Scan(SymScalarList const& terms) {
        SymScalarListIterator it(terms);
        for (SymScalar* term = it.Head(); term; term = it.Next()) {
            bool fine = true;
            Term coefficient;
            bool ok = Parts(*term, coefficient, [&](SymScalar const* handle, uint32_t) {
                RValue* variable = handle->GetRValue();
                for (RValue* known : m_variables)
                    if (known == variable) return;
                for (RValue* known : m_variables)
                    if (known->CanonicalCompareNodes(variable) == 0) fine = false;
                if (As<RVVariable>(variable)->IsConstant()) m_plain = false;
                m_variables.push_back(variable);
                m_handles.push_back(*handle);
            });
            if (!ok || !fine || m_variables.size() > 64) return false;
        }
        return true;
    }

    bool Fill(SymScalarList const& terms, std::vector<Term>& out) {
        SymScalarListIterator it(terms);
        for (SymScalar* term = it.Head(); term; term = it.Next()) {
            size_t offset = m_exponents.size();
            m_exponents.resize(offset + m_width, 0);
            Term t;
            t.offset = offset;
            bool ok = Parts(*term, t, [&](SymScalar const* handle, uint32_t exponent) {
                for (size_t k = 0; k < m_width; ++k)
                    if (m_variables[k] == handle->GetRValue()) m_exponents[offset + k] += exponent;
            });
            if (!ok) return false;
            out.push_back(t);
        }
        return true;
    }

    static std::vector<SymScalar*> Items(SymScalarList const& terms) {
        std::vector<SymScalar*> items;
        SymScalarListIterator it(terms);
        for (SymScalar* term = it.Head(); term; term = it.Next()) items.push_back(term);
        return items;
    }

    int Find(std::vector<uint32_t> const& key, uint64_t hash) const {
        size_t mask = m_slots.size() - 1;
        for (size_t s = hash & mask;; s = (s + 1) & mask) {
            int c = m_slots[s];
            if (c < 0) return -1;
            if (m_classes[static_cast<size_t>(c)].hash != hash) continue;
            uint32_t const* stored = m_keys.data() + static_cast<size_t>(c) * m_width;
            bool same = true;
            for (size_t k = 0; k < m_width && same; ++k) same = stored[k] == key[k];
            if (same) return c;
        }
    }

    void Insert(std::vector<uint32_t> const& key, uint64_t hash, Class const& entry) {
        if (2 * (m_classes.size() + 1) > m_slots.size()) Grow();
        size_t mask = m_slots.size() - 1;
        size_t s = hash & mask;
        while (m_slots[s] >= 0) s = (s + 1) & mask;
        m_slots[s] = static_cast<int>(m_classes.size());
        m_classes.push_back(entry);
        m_keys.insert(m_keys.end(), key.begin(), key.end());
    }

    void Grow() {
        std::vector<int> slots(m_slots.size() * 2, -1);
        size_t mask = slots.size() - 1;
        for (size_t c = 0; c < m_classes.size(); ++c) {
            size_t s = m_classes[c].hash & mask;
            while (slots[s] >= 0) s = (s + 1) & mask;
            slots[s] = static_cast<int>(c);
        }
        m_slots.swap(slots);
    }

    // The normal form of coefficient × monomial over plain variables, as the
    // product's own normalisation gives it: each variable once, raised to
    // its exponent when above 1, in the product's order, the integer last
    // unless it is 1.
    SymScalar Monomial(size_t c, Class const& k) const {
        std::vector<SymScalar> atoms;
        for (size_t v = 0; v < m_width; ++v) {
            uint32_t e = m_keys[c * m_width + v];
            if (e == 1) atoms.push_back(m_handles[v]);
            else if (e > 1) atoms.push_back(SymScalar(new PowerRValue(m_handles[v], SymScalar(static_cast<int>(e)))));
        }
        ReverseCanonicalComparison order;
        std::stable_sort(atoms.begin(), atoms.end(),
                         [&](SymScalar const& a, SymScalar const& b) { return a.Compare(b, order) == 2; });
        bool unit = k.has_big ? k.big.IsOne() : k.sum == 1;
        if (atoms.size() == 1 && unit) return atoms[0];
        SymScalarList factors;
        for (SymScalar const& atom : atoms) factors.add(atom);
        if (!unit) factors.add(Leaf(k));
        return SymScalar(new ProductRValue(factors));
    }

    static SymScalar Leaf(Class const& k) { return SymScalar(new RVInteger(k.has_big ? k.big : Integer(k.sum))); }

    static LongInteger Integer(__int128 value) {
        bool negative = value < 0;
        unsigned __int128 magnitude = negative ? -static_cast<unsigned __int128>(value) : value;
        auto part = [](uint64_t v) {
            return LongInteger(static_cast<unsigned long>(v >> 32), static_cast<unsigned long>(v & 0xFFFFFFFFu), false);
        };
        LongInteger result = part(static_cast<uint64_t>(magnitude >> 64));
        LongInteger shift = part(uint64_t(1) << 32);
        result *= shift;
        result *= shift;
        result += part(static_cast<uint64_t>(magnitude));
        if (negative) result.Negate();
        return result;
    }

    std::vector<RValue*> m_variables;
    std::vector<SymScalar> m_handles;
    // No variable stands for a constant: evaluation leaves atoms alone.
    bool m_plain = true;
    size_t m_width = 0;
    std::vector<uint32_t> m_exponents;
    std::vector<Term> m_left;
    std::vector<Term> m_right;
    std::vector<Class> m_classes;
    std::vector<uint32_t> m_keys;
    std::vector<int> m_slots;
};
} // namespace

CEString SumRValue::MathMLTag() const { return CEString("plus"); }

SymScalar SumRValue::NumericCombine(SymScalar const& a, SymScalar const& b) {
    return As<RVNumeric>(b.GetRValue())->NumericPlus(a);
}

SymScalar SumRValue::MakeCombinedTerm(SymScalar& coefficient, SymScalar& common) { return coefficient * common; }

SymScalar SumRValue::Negative() const {
    SymScalarList negated;
    SymScalarListIterator it(m_operands);
    for (SymScalar* term = it.Head(); term; term = it.Next()) negated.add((*term)->Negative());
    return SymScalar(new SumRValue(negated), -AsSCReal());
}

unsigned short SumRValue::PolynomialDegree(SymScalar const& x) const {
    unsigned short degree = 0;
    SymScalarListIterator it(m_operands);
    for (SymScalar* term = it.Head(); term; term = it.Next()) {
        unsigned short d = (*term)->PolynomialDegree(x);
        if (d > degree) degree = d;
    }
    return degree;
}

int SumRValue::Sign() const {
    bool positive = false;
    bool negative = false;
    SymScalarListIterator it(m_operands);
    for (SymScalar* term = it.Head(); term; term = it.Next()) {
        int sign = (*term)->Sign();
        if (sign == rv_sign_positive) positive = true;
        else if (sign == rv_sign_negative) negative = true;
        else return rv_sign_unknown;
    }
    if (positive && negative) return rv_sign_unknown;
    return negative ? rv_sign_negative : rv_sign_positive;
}

bool SumRValue::IsFullyExpanded() const {
    SymScalarListIterator it(m_operands);
    for (SymScalar* term = it.Head(); term; term = it.Next()) {
        int code = term->type();
        if ((code == rv_product || code == rv_power) && (*term)->CanExpand()) return false;
    }
    return true;
}

bool SumRValue::HaveEvaluationTransform() const {
    SymScalarListIterator it(m_operands);
    for (SymScalar* term = it.Head(); term; term = it.Next())
        if (!(*term)->IsVector()) return false;
    return true;
}

bool SumRValue::IsInCanonicalOrder() const { return m_operands.IsSorted(CanonicalComparison()); }
void SumRValue::PutInCanonicalOrder() { SortOperandList(m_operands, CanonicalComparison()); }

int SumRValue::LeadingCoefficientSign() const { return Operand(0)->LeadingCoefficientSign(); }

// ---- normal form ----

SymScalar SumRValue::EvaluateNode() {
    Flatten();
    // Two exact numbers: the leaf of their sum at once, as the steps below give
    // it. Their sum does not depend on their order, so they are not sorted.
    if (Length() == 2 && IsOrdinaryExactNumber(*m_operands.first()) && IsOrdinaryExactNumber(*m_operands.second()))
        return ExactNumberSum(*m_operands.first(), *m_operands.second());
    Sort(CanonicalComparison());
    return EvaluateOrderedNode();
}

SymScalar SumRValue::EvaluateOrderedNode() {
    SymScalar folded = CombineNumerics();
    bool changed = false;
    SymScalar combined = folded->CombineLikeTerms(changed);
    if (changed) combined = combined->EvaluateNode();
#ifndef NDEBUG
    assert(combined.type() != rv_sum || As<SumRValue>(combined.GetRValue())->IsNormalised());
#endif
    // Marked, a polynomial sum takes one more term by EvaluateSplice and
    // evaluates to itself at once.
    if (combined.type() == rv_sum) {
        auto* sum = As<SumRValue>(combined.GetRValue());
        sum->m_spliced.reset();
        MarkCheckedNode(sum);
    }
    return combined;
}

SymScalar SumRValue::CombineLikeTerms(bool& changed) {
    NumberTimesExpressionDecomposer decomposer;
    return CombineTerms(&decomposer, changed);
}

#ifndef NDEBUG
bool SumRValue::IsNormalised() const {
    if (Length() < 2) return false;
    int i = 0;
    SymScalarListIterator it(m_operands);
    for (SymScalar* term = it.Head(); term; term = it.Next(), ++i) {
        if (term->type() == rv_sum) return false;
        bool number = (*term)->IsNumericType();
        if (number && (i != 0 || term->IsZero() || (*term)->IsInfiniteNumber())) return false;
    }
    return true;
}
#endif

// ---- expansion and collection ----

SymScalar SumRValue::Distribute(SymScalar const& factor) {
    AlgebraCancel::Check();
    auto* copy = new SumRValue(m_operands);
    SymScalar hold(copy, CachedValue());
    copy->Flatten();
    copy->Sort(CanonicalComparison());
    if (static_cast<long long>(copy->Length()) * TermCount(factor) > kMaxDistributedProducts) throw AlgebraException{0};
    // Replacing terms keeps their count, so the limit is checked before the work.
    if (copy->Length() > kMaxExpansionTerms) throw AlgebraException{0};
    // The factor's own terms, flattened as its Distribute would take them.
    SymScalar factor_terms = factor;
    if (factor.type() == rv_sum) {
        auto* flat = new SumRValue(As<SumRValue>(factor.GetRValue())->m_operands);
        factor_terms = SymScalar(flat, factor.RealValue());
        flat->Flatten();
        if (flat->Length() > kMaxExpansionTerms) throw AlgebraException{0};
    }
    SymScalarList single;
    if (factor.type() != rv_sum) single.add(factor);
    SymScalarList const& rights =
        factor.type() == rv_sum ? As<SumRValue>(factor_terms.GetRValue())->m_operands : single;
    MonomialProducts products;
    if (products.Read(copy->m_operands, rights) && products.Accumulate()) {
        SymScalarList gathered;
        bool sum_factor = factor.type() == rv_sum;
        products.Gather(copy->m_operands, rights, gathered, [&](SymScalar const& t, SymScalar const& u) {
            return sum_factor ? t->Distribute(u) : u->Distribute(t);
        });
        copy->m_operands = gathered;
        return copy->EvaluateNode();
    }
    SymScalarListIterator it(copy->m_operands);
    for (SymScalar* term = it.Head(); term; term = it.Next()) *term = factor->Distribute(*term);
    return copy->EvaluateNode();
}

SymScalar SumRValue::Collect(SymScalar const& x) {
    CollectComparison comparison(x);
    SymScalarListIterator it(m_operands);
    for (SymScalar* term = it.Head(); term; term = it.Next())
        if (term->type() == rv_product) (*term)->Sort(comparison);
    Sort(comparison);
    CollectDecomposer decomposer(x);
    bool changed = false;
    return CombineTerms(&decomposer, changed);
}

// ---- coefficients ----

LongInteger SumRValue::IntegerCoefficientGCD() const {
    SymScalarListIterator it(m_operands);
    SymScalar* term = it.Head();
    if (!term) return LongInteger(1);
    // The magnitude: a negative or zero first coefficient must not end the
    // search, only a gcd of 1 can.
    LongInteger g = (*term)->IntegerCoefficientGCD();
    g.ClearSign();
    for (term = it.Next(); term && !g.IsOne(); term = it.Next()) g = GCD(g, (*term)->IntegerCoefficientGCD());
    return g;
}

LongInteger SumRValue::NumericDenominatorLCM() const {
    SymScalarListIterator it(m_operands);
    SymScalar* term = it.Head();
    if (!term) return LongInteger(1);
    LongInteger l = (*term)->NumericDenominatorLCM();
    for (term = it.Next(); term; term = it.Next()) l = LCM(l, (*term)->NumericDenominatorLCM());
    return l;
}

SymScalar SumRValue::GCDOfTerms() const {
    SymScalarListIterator it(m_operands);
    SymScalar* term = it.Head();
    if (!term) return SymScalar(1);
    SymScalar g = *term;
    for (term = it.Next(); term && !g.IsOne(); term = it.Next()) {
        SymScalar next = *term;
        SymScalar divisor;
        next->RemoveGCD(g, divisor, false);
        g = divisor;
    }
    return g;
}

void SumRValue::SplitPlusAndMinusOperands(SymScalar& plus, SymScalar& minus) const {
    plus = SymScalar(0);
    minus = SymScalar(0);
    SymScalarListIterator it(m_operands);
    for (SymScalar* term = it.Head(); term; term = it.Next()) {
        SymScalar negated;
        if ((*term)->TermIsMinus(negated)) minus += negated;
        else plus += *term;
    }
    plus = plus->Evaluate();
    minus = minus->Evaluate();
}

// ---- angles ----

SymScalar SumRValue::RemovePi(remove_pi_result& removed) {
    removed = remove_pi_none;
    SymScalarList kept;
    bool any = false;
    SymScalarListIterator it(m_operands);
    for (SymScalar* term = it.Head(); term; term = it.Next()) {
        short n = 0;
        short d = 0;
        remove_pi_result kind = remove_pi_none;
        if ((*term)->IsRationalMultipleOfPi(n, d)) {
            if (n == 0 && d == 1) kind = remove_pi_even;
            else if (n == 1 && d == 1) kind = remove_pi_odd;
            else if (n == 1 && d == 2) kind = remove_pi_half;
            else if (n == 3 && d == 2) kind = remove_pi_three_halves;
        }
        if (kind == remove_pi_none) {
            kept.add(*term);
        } else {
            removed = kind;
            any = true;
        }
    }
    if (!any) return SymScalar(this);
    if (kept.Count() == 0) return SymScalar(0);
    if (kept.Count() == 1) return *kept.first();
    return SymScalar(new SumRValue(kept));
}

std::unique_ptr<NaryRValue> SumRValue::CreateSameType(SymScalarList const& operands) const {
    return std::make_unique<SumRValue>(operands);
}

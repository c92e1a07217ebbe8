#include "algebra/ModularZeroTest.h"

#include <cstdint>
#include <numeric>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "algebra/LongInteger.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueFunctions.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueLeaves.h"
#include "algebra/RValueVariables.h"
#include "algebra/Rational.h"
#include "algebra/StructuralHash.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/Downcast.h"

namespace {

// 2^61 - 1: prime, and 3 mod 4, so -1 is not a square and GF(p^2) = GF(p)[i]
// with i^2 = -1; every element of GF(p) has its square roots there.
constexpr uint64_t kPrime = (uint64_t{1} << 61) - 1;

// Points at which the expression must vanish. A zero on one branch of a root
// only survives each point with probability 1/2.
constexpr int kPoints = 40;
// Points tried at most: a point fails where a denominator vanishes or a root
// of a non-square is asked for.
constexpr int kAttempts = 160;
// Distinct nodes evaluated at one point at most; a larger expression is not
// tested.
constexpr size_t kNodeLimit = 200000;

uint64_t Reduce(unsigned __int128 x) {
    uint64_t low = static_cast<uint64_t>(x & kPrime);
    uint64_t high = static_cast<uint64_t>(x >> 61);
    uint64_t r = low + high;
    // r < 2^64; fold once more.
    r = (r & kPrime) + (r >> 61);
    return r >= kPrime ? r - kPrime : r;
}
uint64_t Add(uint64_t a, uint64_t b) { return Reduce(static_cast<unsigned __int128>(a) + b); }
uint64_t Sub(uint64_t a, uint64_t b) { return Add(a, kPrime - b); }
uint64_t Mul(uint64_t a, uint64_t b) { return Reduce(static_cast<unsigned __int128>(a) * b); }
uint64_t Power(uint64_t a, uint64_t e) {
    uint64_t r = 1;
    for (; e; e >>= 1, a = Mul(a, a))
        if (e & 1) r = Mul(r, a);
    return r;
}

struct PointFailed {};
struct Unsupported {};

uint64_t Inverse(uint64_t a) {
    if (a == 0) throw PointFailed();
    return Power(a, kPrime - 2);
}

// A square root in GF(p), or throws when there is none.
uint64_t RootInField(uint64_t a) {
    uint64_t r = Power(a, (kPrime + 1) / 4);
    if (Mul(r, r) != a) throw PointFailed();
    return r;
}
bool IsSquareInField(uint64_t a) { return a == 0 || Power(a, (kPrime - 1) / 2) == 1; }

// x + y i of GF(p^2).
struct Gf {
    uint64_t x = 0;
    uint64_t y = 0;
    bool IsZero() const { return x == 0 && y == 0; }
};
Gf Add(Gf a, Gf b) { return {Add(a.x, b.x), Add(a.y, b.y)}; }
Gf Negate(Gf a) { return {Sub(0, a.x), Sub(0, a.y)}; }
Gf Mul(Gf a, Gf b) { return {Sub(Mul(a.x, b.x), Mul(a.y, b.y)), Add(Mul(a.x, b.y), Mul(a.y, b.x))}; }
Gf Inverse(Gf a) {
    uint64_t norm = Inverse(Add(Mul(a.x, a.x), Mul(a.y, a.y)));
    return {Mul(a.x, norm), Sub(0, Mul(a.y, norm))};
}
Gf Power(Gf a, int64_t e) {
    if (e < 0) {
        a = Inverse(a);
        e = -e;
    }
    Gf r{1, 0};
    for (; e; e >>= 1, a = Mul(a, a))
        if (e & 1) r = Mul(r, a);
    return r;
}

// A square root of a, the one of the two the caller's bit picks.
Gf Root(Gf a, bool other) {
    Gf r;
    if (a.y == 0) {
        r = IsSquareInField(a.x) ? Gf{RootInField(a.x), 0} : Gf{0, RootInField(Sub(0, a.x))};
    } else {
        // As for complex numbers: r = u + v i with u^2 = (x + |a|) / 2, v = y / (2u).
        uint64_t norm = RootInField(Add(Mul(a.x, a.x), Mul(a.y, a.y)));
        uint64_t half = Inverse(2);
        uint64_t u2 = Mul(Add(a.x, norm), half);
        if (!IsSquareInField(u2) || u2 == 0) u2 = Mul(Sub(a.x, norm), half);
        uint64_t u = RootInField(u2);
        r = {u, Mul(a.y, Inverse(Add(u, u)))};
        if (!(Mul(r, r).x == a.x && Mul(r, r).y == a.y)) throw PointFailed();
    }
    return other ? Negate(r) : r;
}

uint64_t Mix(uint64_t z) {
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

uint64_t FromLongInteger(LongInteger const& n) {
    if (n.IsOverflow()) throw Unsupported();
    uint64_t r = 0;
    for (unsigned i = n.GetLength(); i-- > 0;) r = Add(Mul(r, 65536), n.GetDigit(i));
    return n.IsNegative() ? Sub(0, r) : r;
}

// An integer of at most two digits, or throws Unsupported.
int64_t SmallInteger(LongInteger const& n) {
    if (n.IsOverflow() || n.GetLength() > 2) throw Unsupported();
    int64_t v = 0;
    for (unsigned i = n.GetLength(); i-- > 0;) v = v * 65536 + n.GetDigit(i);
    return n.IsNegative() ? -v : v;
}

// The arguments of the trigonometric functions of an expression, each read as
// a sum of rational multiples of atoms (variables, pi, 1, or any term not of
// that form). An angle is sampled through its atoms: each atom is a multiple
// of a unit angle that takes a random point of the circle, so that sin(t/2)
// and sin(t) keep their relation. Atoms that are equal in value but differ in
// structure are sampled apart, which can only hide a zero.
class Angles {
public:
    struct Term {
        size_t atom;
        int64_t numerator;
        int64_t denominator;
    };

    // The terms of a trigonometric argument, in degrees or not.
    std::vector<Term> const& Of(SymScalar const& argument, bool degrees) {
        uint32_t hash = StructuralHash(argument.GetRValue());
        for (size_t i = 0; i < m_arguments.size(); ++i)
            if (m_hashes[i] == hash && m_degrees[i] == degrees &&
                m_arguments[i].Compare(argument, CanonicalComparison()) == 0)
                return m_terms[i];
        std::vector<Term> terms;
        AddTerms(argument, 1, 1, degrees, terms);
        m_arguments.push_back(argument);
        m_hashes.push_back(hash);
        m_degrees.push_back(degrees);
        m_terms.push_back(std::move(terms));
        return m_terms.back();
    }

    // The multiple of its atom's unit angle that a term is: the unit of an
    // atom is the atom over the least common multiple of the denominators met
    // with it, which the caller has met all of before sampling.
    int64_t UnitMultiple(Term const& t) const {
        int64_t const m = m_units[t.atom] / t.denominator * t.numerator;
        if (m > kMultipleLimit || m < -kMultipleLimit) throw Unsupported();
        return m;
    }

    // Every trigonometric argument of the expression met, so that each atom's
    // unit is known before the first point.
    void Collect(SymScalar const& x) {
        std::unordered_set<RValue const*> seen;
        Walk(x, seen);
    }

private:
    static constexpr int64_t kMultipleLimit = int64_t{1} << 30;

    void Walk(SymScalar const& x, std::unordered_set<RValue const*>& seen) {
        RValue* node = x.GetRValue();
        if (!seen.insert(node).second) return;
        switch (x.type()) {
        case rv_intermediate_variable: Walk(As<RVIntermediateVariable>(node)->Definition(), seen); return;
        case rv_sum:
        case rv_product: {
            SymScalarListIterator it(As<NaryRValue>(node)->Operands());
            for (SymScalar* operand = it.Head(); operand; operand = it.Next()) Walk(*operand, seen);
            return;
        }
        case rv_uminus:
        case rv_sqrt:
        case rv_fabs: Walk(x->First(), seen); return;
        case rv_power: Walk(x->First(), seen); return;
        case rv_sin:
        case rv_cos:
        case rv_tan:
            Walk(x->First(), seen);
            Of(x->First(), As<TrigRValue>(node)->InDegrees());
            return;
        default: return;
        }
    }

    // A rational number, or false.
    static bool Number(SymScalar const& x, int64_t& numerator, int64_t& denominator) {
        if (x.type() == rv_integer) {
            numerator = SmallInteger(As<RVInteger>(x.GetRValue())->Value());
            denominator = 1;
            return true;
        }
        if (x.type() != rv_rational) return false;
        Rational const& q = As<RVRational>(x.GetRValue())->Value();
        numerator = SmallInteger(q.Numerator());
        denominator = SmallInteger(q.Denominator());
        return true;
    }

    // The terms of numerator/denominator times x: sums and numeric factors
    // are distributed, anything else is an atom.
    void AddTerms(SymScalar const& x, int64_t numerator, int64_t denominator, bool degrees, std::vector<Term>& terms) {
        if (numerator > kMultipleLimit || numerator < -kMultipleLimit || denominator > kMultipleLimit)
            throw Unsupported();
        int64_t n = 0, d = 1;
        if (Number(x, n, d)) {
            AddAtom(SymScalar(1), numerator * n, denominator * d, degrees, terms);
            return;
        }
        switch (x.type()) {
        case rv_uminus: AddTerms(x->First(), -numerator, denominator, degrees, terms); return;
        case rv_sum: {
            SymScalarListIterator it(As<NaryRValue>(x.GetRValue())->Operands());
            for (SymScalar* operand = it.Head(); operand; operand = it.Next())
                AddTerms(*operand, numerator, denominator, degrees, terms);
            return;
        }
        case rv_product: {
            // Numeric factors and one other.
            SymScalar const* other = nullptr;
            int64_t pn = 1, pd = 1;
            SymScalarListIterator it(As<NaryRValue>(x.GetRValue())->Operands());
            for (SymScalar* operand = it.Head(); operand; operand = it.Next()) {
                if (Number(*operand, n, d)) {
                    pn *= n;
                    pd *= d;
                    if (pn > kMultipleLimit || pn < -kMultipleLimit || pd > kMultipleLimit) throw Unsupported();
                } else if (other) {
                    other = nullptr;
                    pn = 0;
                    break;
                } else {
                    other = operand;
                }
            }
            if (other) {
                AddTerms(*other, numerator * pn, denominator * pd, degrees, terms);
                return;
            }
            break;
        }
        default: break;
        }
        AddAtom(x, numerator, denominator, degrees, terms);
    }

    void AddAtom(SymScalar const& atom, int64_t numerator, int64_t denominator, bool degrees,
                 std::vector<Term>& terms) {
        if (denominator < 0) {
            numerator = -numerator;
            denominator = -denominator;
        }
        if (denominator == 0) throw Unsupported();
        int64_t const g = std::gcd(numerator, denominator);
        numerator /= g;
        denominator /= g;
        size_t const index = AtomIndex(atom, degrees);
        int64_t const unit = std::lcm(m_units[index], denominator);
        if (unit > kMultipleLimit) throw Unsupported();
        m_units[index] = unit;
        terms.push_back({index, numerator, denominator});
    }

    size_t AtomIndex(SymScalar const& atom, bool degrees) {
        uint32_t hash = StructuralHash(atom.GetRValue());
        for (size_t i = 0; i < m_atoms.size(); ++i)
            if (m_atom_hashes[i] == hash && m_atom_degrees[i] == degrees &&
                m_atoms[i].Compare(atom, CanonicalComparison()) == 0)
                return i;
        m_atoms.push_back(atom);
        m_atom_hashes.push_back(hash);
        m_atom_degrees.push_back(degrees);
        m_units.push_back(1);
        return m_atoms.size() - 1;
    }

    std::vector<SymScalar> m_arguments;
    std::vector<uint32_t> m_hashes;
    std::vector<bool> m_degrees;
    std::vector<std::vector<Term>> m_terms;
    std::vector<SymScalar> m_atoms;
    std::vector<uint32_t> m_atom_hashes;
    std::vector<bool> m_atom_degrees;
    std::vector<int64_t> m_units;
};

class Evaluator {
public:
    explicit Evaluator(Angles& angles) : m_angles(angles) {}

    // The value at one point; throws PointFailed or Unsupported.
    Gf At(int point, SymScalar const& x) {
        m_point = static_cast<uint64_t>(point);
        m_memo.clear();
        m_roots.clear();
        return Value(x);
    }

private:
    uint64_t Draw(uint64_t kind, uint64_t index) const {
        return Mix(Mix(m_point * 0x100000001b3ULL + kind) ^ index) % kPrime;
    }

    // The index of a variable among those met, the same for every point.
    uint64_t VariableIndex(RVVariable const* v) {
        for (size_t i = 0; i < m_variables.size(); ++i)
            if (m_variables[i]->SameVariable(v)) return i;
        m_variables.push_back(v);
        return m_variables.size() - 1;
    }

    // cos + i sin of an atom's unit angle through t: ((1 - t^2) + 2t i) / (1 + t^2).
    Gf UnitPoint(size_t atom) {
        uint64_t t = Draw(2, atom);
        uint64_t t2 = Mul(t, t);
        uint64_t d = Inverse(Add(1, t2));
        return {Mul(Sub(1, t2), d), Mul(Add(t, t), d)};
    }

    // cos + i sin of a trigonometric argument: the product of its terms'
    // points, each of norm 1, so that both parts stay in GF(p).
    Gf Circle(SymScalar const& argument, bool degrees) {
        Gf r{1, 0};
        for (Angles::Term const& t : m_angles.Of(argument, degrees))
            r = Mul(r, Power(UnitPoint(t.atom), m_angles.UnitMultiple(t)));
        return r;
    }

    Gf RootOf(Gf a) {
        if (a.IsZero()) return a;
        // The same radicand value takes the same root at one point.
        for (auto const& [radicand, root] : m_roots)
            if (radicand.x == a.x && radicand.y == a.y) return root;
        bool other = (Mix(Draw(3, a.x) ^ a.y) & 1) != 0;
        Gf r = Root(a, other);
        m_roots.push_back({a, r});
        return r;
    }

    // |a| as a or -a: the sign is drawn like a root's, so an expression that
    // is zero for one sign only is nonzero at about half of the points.
    Gf SignedOf(Gf a) {
        bool other = (Mix(Draw(5, a.x) ^ a.y) & 1) != 0;
        return other ? Negate(a) : a;
    }

    Gf Value(SymScalar const& x) {
        RValue const* node = x.GetRValue();
        if (auto found = m_memo.find(node); found != m_memo.end()) return found->second;
        if (m_memo.size() >= kNodeLimit) throw Unsupported();
        Gf v = Compute(x);
        m_memo.emplace(node, v);
        return v;
    }

    Gf Compute(SymScalar const& x) {
        RValue* node = x.GetRValue();
        switch (x.type()) {
        case rv_integer: return {FromLongInteger(As<RVInteger>(node)->Value()), 0};
        case rv_rational: {
            Rational const& q = As<RVRational>(node)->Value();
            return {Mul(FromLongInteger(q.Numerator()), Inverse(FromLongInteger(q.Denominator()))), 0};
        }
        case rv_variable: return {Draw(1, VariableIndex(As<RVVariable>(node))), 0};
        // pi is transcendental: an independent value.
        case rv_pi: return {Draw(4, 0), 0};
        case rv_intermediate_variable: return Value(As<RVIntermediateVariable>(node)->Definition());
        case rv_sum:
        case rv_product: {
            bool const sum = x.type() == rv_sum;
            Gf r{sum ? 0u : 1u, 0};
            SymScalarListIterator it(As<NaryRValue>(node)->Operands());
            for (SymScalar* operand = it.Head(); operand; operand = it.Next())
                r = sum ? Add(r, Value(*operand)) : Mul(r, Value(*operand));
            return r;
        }
        case rv_uminus: return Negate(Value(x->First()));
        case rv_sqrt: return RootOf(Value(x->First()));
        case rv_fabs: return SignedOf(Value(x->First()));
        case rv_power: return PowerOf(x->First(), x->Second());
        case rv_sin:
        case rv_cos:
        case rv_tan: {
            Gf const z = Circle(x->First(), As<TrigRValue>(node)->InDegrees());
            Gf const c{z.x, 0}, s{z.y, 0};
            if (x.type() == rv_sin) return s;
            if (x.type() == rv_cos) return c;
            return Mul(s, Inverse(c));
        }
        default: throw Unsupported();
        }
    }

    Gf PowerOf(SymScalar const& base, SymScalar const& exponent) {
        LongInteger numerator, denominator(1);
        if (exponent.type() == rv_integer) {
            numerator = As<RVInteger>(exponent.GetRValue())->Value();
        } else if (exponent.type() == rv_rational) {
            Rational const& q = As<RVRational>(exponent.GetRValue())->Value();
            numerator = q.Numerator();
            denominator = q.Denominator();
        } else {
            throw Unsupported();
        }
        if (numerator.IsOverflow() || denominator.IsOverflow() || numerator.GetLength() > 2 ||
            denominator.GetLength() > 1)
            throw Unsupported();
        int64_t n = 0;
        for (unsigned i = numerator.GetLength(); i-- > 0;) n = n * 65536 + numerator.GetDigit(i);
        if (numerator.IsNegative()) n = -n;
        int const d = denominator.GetDigit(0);
        if (d != 1 && d != 2) throw Unsupported();
        Gf b = Value(base);
        if (d == 2) b = RootOf(b);
        if (b.IsZero() && n < 0) throw PointFailed();
        return Power(b, n);
    }

    uint64_t m_point = 0;
    // Looked up only, never iterated.
    std::unordered_map<RValue const*, Gf> m_memo;
    std::vector<std::pair<Gf, Gf>> m_roots;
    // Nodes of the expression under test, which holds them.
    std::vector<RVVariable const*> m_variables;
    Angles& m_angles;
};

} // namespace

bool IsIdenticallyZeroModular(SymScalar const& x) {
    int zeros = 0;
    try {
        Angles angles;
        angles.Collect(x);
        Evaluator evaluator(angles);
        for (int attempt = 0; attempt < kAttempts && zeros < kPoints; ++attempt) {
            try {
                if (!evaluator.At(attempt, x).IsZero()) return false;
                ++zeros;
            } catch (PointFailed const&) {
            }
        }
    } catch (Unsupported const&) {
        return false;
    }
    return zeros == kPoints;
}

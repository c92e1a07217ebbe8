#include "algebra/ModularZeroTest.h"

#include <cstdint>
#include <unordered_map>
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

class Evaluator {
public:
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

    // The index of a trigonometric argument among those met.
    uint64_t AngleIndex(SymScalar const& argument, bool degrees) {
        uint32_t hash = StructuralHash(argument.GetRValue());
        for (size_t i = 0; i < m_angles.size(); ++i)
            if (m_angle_hashes[i] == hash && m_angle_degrees[i] == degrees &&
                m_angles[i].Compare(argument, CanonicalComparison()) == 0)
                return i;
        m_angles.push_back(argument);
        m_angle_hashes.push_back(hash);
        m_angle_degrees.push_back(degrees);
        return m_angles.size() - 1;
    }

    // cos and sin of the angle through t: ((1 - t^2), 2t) / (1 + t^2).
    void Circle(uint64_t index, Gf& c, Gf& s) {
        uint64_t t = Draw(2, index);
        uint64_t t2 = Mul(t, t);
        uint64_t d = Inverse(Add(1, t2));
        c = {Mul(Sub(1, t2), d), 0};
        s = {Mul(Add(t, t), d), 0};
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
            Gf c, s;
            Circle(AngleIndex(x->First(), As<TrigRValue>(node)->InDegrees()), c, s);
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
    std::vector<SymScalar> m_angles;
    std::vector<uint32_t> m_angle_hashes;
    std::vector<bool> m_angle_degrees;
};

} // namespace

bool IsIdenticallyZeroModular(SymScalar const& x) {
    Evaluator evaluator;
    int zeros = 0;
    try {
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

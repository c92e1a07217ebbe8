// Brown's dense modular gcd: images modulo word-sized primes, each found by
// evaluating away one variable at a time and interpolating back (Newton), the
// integer coefficients rebuilt by Chinese remaindering until the candidate
// divides both inputs.

#include "algebra/SparsePolynomialModular.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "algebra/SparsePolynomial.h"

namespace {

using u32 = uint32_t;
using u64 = uint64_t;
using Dense = std::vector<u32>; // coefficients mod p, lowest power first, no leading zero

// The modular counterpart of SparseTerm: the same packed exponent key, with a coefficient kept in
// 1..p-1. A term whose coefficient becomes 0 has to be dropped, because front() is read as the
// leading term and its coefficient gets inverted.
struct ModTerm {
    u64 key;
    u32 c;
};
using ModPoly = std::vector<ModTerm>; // descending keys, nonzero coefficients

// More primes than this, or more evaluation points per variable than this,
// and the method gives up.
constexpr int kMaxPrimes = 4000;
constexpr u32 kMaxPoints = 4000;

// The product is formed before the reduction, so both operands must be below 2^32. Residues modulo
// the primes used here are below 2^31, which leaves room to add another residue to a product.
u64 MulMod(u64 a, u64 b, u64 p) { return a * b % p; }

// Square and multiply: r collects the powers of a that match the set bits of e. For e = 5 (binary
// 101) it multiplies in a and a^4. An exponent of 0 gives 1.
u64 PowMod(u64 a, u64 e, u64 p) {
    u64 r = 1;
    a %= p;
    while (e) {
        if (e & 1) r = MulMod(r, a, p);
        a = MulMod(a, a, p);
        e >>= 1;
    }
    return r;
}

// Fermat's little theorem: a^(p-2) is the inverse of a for prime p. The argument must not be 0
// modulo p, since 0 has no inverse and the result would be 0.
u64 InvMod(u64 a, u64 p) { return PowMod(a, p - 2, p); }

// Miller-Rabin test. With n - 1 = d·2^s and d odd, a prime n gives base^d = 1, or reaches n - 1
// within s - 1 further squarings. A base that does neither proves n composite.
bool IsPrime(u64 n) {
    if (n < 2) return false;
    for (u64 small : {2u, 3u, 5u, 7u})
        if (n % small == 0) return n == small;
    u64 d = n - 1;
    int s = 0;
    while ((d & 1) == 0) {
        d >>= 1;
        ++s;
    }
    // Deterministic below 2^32.
    for (u64 base : {2u, 7u, 61u}) {
        // A base that is a multiple of n says nothing about n; without this skip the prime 61
        // would be rejected by its own base.
        if (base % n == 0) continue;
        u64 x = PowMod(base, d, n);
        if (x == 1 || x == n - 1) continue;
        bool composite = true;
        for (int r = 1; r < s && composite; ++r) {
            x = MulMod(x, x, n);
            if (x == n - 1) composite = false;
        }
        if (composite) return false;
    }
    return true;
}

// Primes below 2^31, largest first.
class PrimeSource {
public:
    // Steps through odd numbers downwards, so no prime is returned twice by one source. The first
    // call yields 2^31 - 1. Staying below 2^31 lets the sum of two residues fit in a u32 and a
    // prime fit in a 32-bit signed long.
    u32 Next() {
        do m_candidate -= 2;
        while (!IsPrime(m_candidate));
        return m_candidate;
    }

private:
    u32 m_candidate = (1u << 31) + 1;
};

// Horner's rule over the 16-bit digits, most significant first; r stays below 2^31, so the shift
// cannot overflow. The digits give the magnitude, so a negative value is mirrored afterwards: -5
// modulo 7 becomes 7 - 5 = 2.
u32 Residue(LongInteger const& value, u32 p) {
    u64 r = 0;
    for (unsigned i = value.GetLength(); i-- > 0;) r = ((r << 16) | value.GetDigit(i)) % p;
    if (value.IsNegative() && r != 0) r = p - r;
    return static_cast<u32>(r);
}

// Terms whose coefficient is a multiple of p vanish, so the image can have a lower leading
// monomial than a, or be empty. The keys keep their order and no sort is needed.
ModPoly Reduce(SparsePolynomial const& a, u32 p) {
    ModPoly r;
    r.reserve(a.Terms().size());
    for (SparseTerm const& t : a.Terms()) {
        u32 c = Residue(t.coefficient, p);
        if (c) r.push_back(ModTerm{t.key, c});
    }
    return r;
}

// ---- dense univariate polynomials mod p ----

void Trim(Dense& a) {
    while (!a.empty() && a.back() == 0) a.pop_back();
}

// Horner's rule from the highest power down. The empty vector, which stands for zero, evaluates to
// 0.
u32 EvalDense(Dense const& a, u32 x, u32 p) {
    u64 r = 0;
    for (size_t i = a.size(); i-- > 0;) r = (r * x + a[i]) % p;
    return static_cast<u32>(r);
}

void MakeMonic(Dense& a, u32 p) {
    if (a.empty() || a.back() == 1) return;
    u64 inv = InvMod(a.back(), p);
    for (u32& c : a) c = static_cast<u32>(MulMod(c, inv, p));
}

// Remainder of a by b (b nonzero), in place.
void RemDense(Dense& a, Dense const& b, u32 p) {
    // Each round cancels the top coefficient of a, and Trim then shortens a by at least one entry,
    // so the loop ends. The last entry of b must be nonzero, because it is inverted here.
    u64 inv = InvMod(b.back(), p);
    while (a.size() >= b.size()) {
        u64 q = MulMod(a.back(), inv, p);
        size_t shift = a.size() - b.size();
        for (size_t i = 0; i < b.size(); ++i)
            a[shift + i] = static_cast<u32>((a[shift + i] + p - MulMod(q, b[i], p)) % p);
        Trim(a);
    }
}

// Euclid's algorithm on private copies. If a is shorter than b, the first remainder step changes
// nothing and the swap puts them in order. The result is monic, so a size of 1 means coprime;
// gcd(0, b) is b made monic, and two zeros give the empty vector.
Dense GcdDense(Dense a, Dense b, u32 p) {
    Trim(a);
    Trim(b);
    while (!b.empty()) {
        RemDense(a, b, p);
        std::swap(a, b);
    }
    MakeMonic(a, p);
    return a;
}

Dense MulDense(Dense const& a, Dense const& b, u32 p) {
    if (a.empty() || b.empty()) return {};
    Dense r(a.size() + b.size() - 1, 0);
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j) r[i + j] = static_cast<u32>((r[i + j] + MulMod(a[i], b[j], p)) % p);
    return r;
}

// Exact quotient of a by b (b nonzero); the remainder is assumed zero.
Dense DivDense(Dense a, Dense const& b, u32 p) {
    // Long division from the top power down, with the by-value a serving as the running remainder.
    // What is left in a at the end is not checked, so callers must pass a true divisor.
    if (a.size() < b.size()) return {};
    Dense q(a.size() - b.size() + 1, 0);
    u64 inv = InvMod(b.back(), p);
    for (size_t k = q.size(); k-- > 0;) {
        u64 c = MulMod(a[k + b.size() - 1], inv, p);
        q[k] = static_cast<u32>(c);
        for (size_t i = 0; i < b.size(); ++i) a[k + i] = static_cast<u32>((a[k + i] + p - MulMod(c, b[i], p)) % p);
    }
    Trim(q);
    return q;
}

// ---- multivariate polynomials mod p ----

struct Context {
    SparseLayout layout;
    u32 p;
};

// Substitutes alpha for v. Clearing v's field can make keys equal or put them out of order: with x
// above y, the terms x and y² become 1 and y² when x is replaced. Hence the sort, the summing of
// equal keys and the removal of sums that are 0 modulo p.
ModPoly EvaluateVariable(ModPoly const& a, int v, u32 alpha, Context const& k) {
    uint64_t field = k.layout.Mask() << k.layout.Shift(v);
    u32 degree = 0;
    for (ModTerm const& t : a) degree = std::max(degree, k.layout.Exponent(t.key, v));
    std::vector<u32> powers(degree + 1, 1);
    for (u32 i = 1; i <= degree; ++i) powers[i] = static_cast<u32>(MulMod(powers[i - 1], alpha, k.p));
    ModPoly r;
    r.reserve(a.size());
    for (ModTerm const& t : a)
        r.push_back(ModTerm{t.key & ~field, static_cast<u32>(MulMod(t.c, powers[k.layout.Exponent(t.key, v)], k.p))});
    std::sort(r.begin(), r.end(), [](ModTerm const& x, ModTerm const& y) { return x.key > y.key; });
    // Compacts in place: out never passes i, so no unread term is overwritten. The sum is 64 bits
    // wide and can be reduced once per run of equal keys.
    size_t out = 0;
    for (size_t i = 0; i < r.size();) {
        u64 sum = 0;
        size_t j = i;
        for (; j < r.size() && r[j].key == r[i].key; ++j) sum += r[j].c;
        sum %= k.p;
        if (sum) r[out++] = ModTerm{r[i].key, static_cast<u32>(sum)};
        i = j;
    }
    r.resize(out);
    return r;
}

// A polynomial seen in the other variables with coefficients in Zp[v]: v is
// the present variable of the lowest field, so terms that differ only in v
// stand next to each other.
struct Group {
    u64 key; // with v's field cleared
    Dense c;
};
using Recursive = std::vector<Group>;

// Needs descending keys and no variable present in a field below v's; otherwise terms of one group
// would not be adjacent and a key would get several groups. The first term of a group has its
// highest power, so c ends in a nonzero entry. With x above v, x·v² + 5x becomes one group {5, 0,
// 1}.
Recursive ToRecursive(ModPoly const& a, int v, Context const& k) {
    uint64_t field = k.layout.Mask() << k.layout.Shift(v);
    Recursive r;
    for (ModTerm const& t : a) {
        u64 key = t.key & ~field;
        if (r.empty() || r.back().key != key) r.push_back(Group{key, {}});
        u32 e = k.layout.Exponent(t.key, v);
        if (r.back().c.size() <= e) r.back().c.resize(e + 1, 0);
        r.back().c[e] = t.c;
    }
    return r;
}

// Inverse of ToRecursive. Walking the powers downwards within groups of descending key yields
// descending keys again, on the same condition that v lies below the other variables present.
ModPoly FromRecursive(Recursive const& r, int v, Context const& k) {
    ModPoly a;
    for (Group const& g : r)
        for (size_t e = g.c.size(); e-- > 0;)
            if (g.c[e]) a.push_back(ModTerm{g.key + k.layout.Monomial(v, static_cast<u32>(e)), g.c[e]});
    return a;
}

// The gcd in Zp[v] of all group coefficients. The empty start value acts as zero, so the first
// step yields the first coefficient made monic. Once the gcd is 1 it cannot change, which ends the
// loop early.
Dense Content(Recursive const& r, u32 p) {
    Dense g;
    for (Group const& grp : r) {
        g = GcdDense(g, grp.c, p);
        if (g.size() == 1) break;
    }
    return g;
}

void DivideGroups(Recursive& r, Dense const& d, u32 p) {
    // Divisors passed here are monic contents, so a single entry is the constant 1 and there is
    // nothing to divide.
    if (d.size() == 1) return;
    for (Group& g : r) g.c = DivDense(g.c, d, p);
}

// Multivariate exact division mod p; false when a remainder is left.
bool DividesMod(ModPoly const& divisor, ModPoly const& a, Context const& k) {
    // Ordinary long division by leading terms, without keeping the quotient. A zero dividend is
    // divisible by any nonzero divisor; a zero divisor is refused.
    if (divisor.empty()) return false;
    // Collects the highest bit of every exponent field. Exponents stay below that bit, so after
    // subtracting two keys a set bit reveals a field that borrowed. With 8-bit fields, 1 - 2
    // leaves 255, whose top bit is set: the monomial does not divide.
    u64 top = 0;
    for (int v = 0; v < k.layout.m_variables; ++v) top |= u64(1) << (k.layout.Shift(v) + k.layout.m_bits - 1);
    ModTerm const lead = divisor.front();
    u64 inv = InvMod(lead.c, k.p);
    ModPoly r = a;
    ModPoly next;
    while (!r.empty()) {
        ModTerm const t = r.front();
        if (t.key < lead.key || ((t.key - lead.key) & top) != 0) return false;
        u64 q = MulMod(t.c, inv, k.p);
        u64 shift = t.key - lead.key;
        // Merges r with -q·shift·divisor in descending key order. The leading terms cancel
        // exactly, so the front key falls in every round and the loop ends.
        next.clear();
        size_t i = 0;
        size_t j = 0;
        while (i < r.size() || j < divisor.size()) {
            if (j == divisor.size() || (i < r.size() && r[i].key > divisor[j].key + shift)) {
                next.push_back(r[i++]);
            } else {
                u32 sub = static_cast<u32>(MulMod(q, divisor[j].c, k.p));
                u64 key = divisor[j].key + shift;
                if (i < r.size() && r[i].key == key) {
                    u32 c = static_cast<u32>((r[i].c + k.p - sub) % k.p);
                    if (c) next.push_back(ModTerm{key, c});
                    ++i;
                } else {
                    // sub is nonzero, being a product of nonzero residues modulo a prime, so p -
                    // sub lies in 1..p-1 as a stored coefficient must.
                    next.push_back(ModTerm{key, k.p - sub});
                }
                ++j;
            }
        }
        r.swap(next);
    }
    return true;
}

void MakeMonic(ModPoly& a, u32 p) {
    if (a.empty() || a.front().c == 1) return;
    u64 inv = InvMod(a.front().c, p);
    for (ModTerm& t : a) t.c = static_cast<u32>(MulMod(t.c, inv, p));
}

bool ContainsVariable(ModPoly const& a, int v, Context const& k) {
    for (ModTerm const& t : a)
        if (k.layout.Exponent(t.key, v)) return true;
    return false;
}

// Monic gcd of two nonzero polynomials mod p in the listed variables
// (ascending); false when the evaluation points run out.
bool GcdModP(ModPoly const& a, ModPoly const& b, std::vector<int> const& variables, Context const& k, ModPoly& g) {
    // Variables found in neither input are dropped first, which keeps the recursion as shallow as
    // possible. The list is ascending and variable 0 has the highest field, so the last one
    // present has the lowest field, as ToRecursive requires.
    std::vector<int> present;
    for (int v : variables)
        if (ContainsVariable(a, v, k) || ContainsVariable(b, v, k)) present.push_back(v);
    // Both inputs are nonzero constants here, and modulo a prime their monic gcd is 1.
    if (present.empty()) {
        g = {ModTerm{0, 1}};
        return true;
    }
    int v = present.back();
    present.pop_back();
    Recursive ra = ToRecursive(a, v, k);
    Recursive rb = ToRecursive(b, v, k);
    // With v the one variable left, each input forms a single group with key 0, and Euclid's
    // algorithm finishes the job.
    if (present.empty()) {
        Dense d = GcdDense(ra[0].c, rb[0].c, k.p);
        Recursive r{Group{ra[0].key, d}};
        g = FromRecursive(r, v, k);
        return true;
    }
    // Splits off the factors that depend on v alone: their gcd c is multiplied back at the end,
    // and the rest of the work runs on the primitive parts. As these have no factor v - alpha,
    // neither becomes zero at any point, which the recursive call relies on.
    Dense ca = Content(ra, k.p);
    Dense cb = Content(rb, k.p);
    Dense c = GcdDense(ca, cb, k.p);
    DivideGroups(ra, ca, k.p);
    DivideGroups(rb, cb, k.p);
    // Images come back monic, so their true leading coefficients in v are unknown. The gcd's
    // leading coefficient divides lc, so scaling each image to lc(alpha) makes them all values of
    // one polynomial that can be interpolated.
    Dense lc = GcdDense(ra.front().c, rb.front().c, k.p);
    ModPoly pa = FromRecursive(ra, v, k);
    ModPoly pb = FromRecursive(rb, v, k);
    size_t da = 0;
    size_t db = 0;
    for (Group const& grp : ra) da = std::max(da, grp.c.size());
    for (Group const& grp : rb) db = std::max(db, grp.c.size());
    // Points needed for the interpolant of lc·(gcd / its leading coefficient).
    size_t bound = (lc.size() - 1) + std::min(da, db);
    // interpolant agrees with every accepted image, and modulus is the product of (v - alpha) over
    // the accepted points. Since da and db are sizes, bound is one above the highest possible
    // degree: with lc of degree 1 and inputs of degrees 3 and 5, bound is 1 + 4 = 5, enough points
    // for degree 4.
    Recursive interpolant;
    Dense modulus{1};
    u64 lead_key = 0;
    size_t points = 0;
    for (u32 alpha = 1; alpha < k.p && alpha <= kMaxPoints; ++alpha) {
        u32 scale = EvalDense(lc, alpha, k.p);
        // Where lc vanishes, both leading coefficients vanish, so the image's leading monomial
        // could be too small and the scaling would give zero.
        if (scale == 0) continue;
        ModPoly image;
        if (!GcdModP(EvaluateVariable(pa, v, alpha, k), EvaluateVariable(pb, v, alpha, k), present, k, image))
            return false;
        for (ModTerm& t : image) t.c = static_cast<u32>(MulMod(t.c, scale, k.p));
        // At an accepted alpha the image's leading monomial can be equal to or larger than the
        // true gcd's, not smaller. A larger one marks an unlucky point, so a smaller key restarts
        // the interpolation and a larger key is skipped.
        u64 key = image.front().key;
        bool unchanged = false;
        if (points == 0 || key < lead_key) {
            // A smaller leading monomial: every earlier point was unlucky.
            interpolant.clear();
            for (ModTerm const& t : image) interpolant.push_back(Group{t.key, Dense{t.c}});
            modulus = Dense{static_cast<u32>(k.p - alpha), 1};
            lead_key = key;
            points = 1;
        } else if (key > lead_key) {
            continue;
        } else {
            // Newton step: adds modulus·(target - value)/modulus(alpha), which is zero at all
            // earlier points and corrects the value at alpha. Modulo 7, with 3 at point 1 and 5 at
            // point 2, modulus is v - 1 and delta is 2, giving 3 + 2(v - 1) = 2v + 1. The inverse
            // exists because the points are distinct.
            u64 inv = InvMod(EvalDense(modulus, alpha, k.p), k.p);
            Recursive next;
            size_t i = 0;
            size_t j = 0;
            unchanged = true;
            while (i < interpolant.size() || j < image.size()) {
                Group grp;
                u32 target = 0;
                // A monomial missing from the image has target 0 there; one missing from the
                // interpolant starts as the zero polynomial, meaning it was 0 at all earlier
                // points.
                if (j == image.size() || (i < interpolant.size() && interpolant[i].key > image[j].key)) {
                    grp = interpolant[i++];
                } else if (i == interpolant.size() || interpolant[i].key < image[j].key) {
                    grp = Group{image[j].key, {}};
                    target = image[j++].c;
                } else {
                    grp = interpolant[i++];
                    target = image[j++].c;
                }
                u32 value = EvalDense(grp.c, alpha, k.p);
                u64 delta = MulMod((target + k.p - value) % k.p, inv, k.p);
                if (delta) {
                    unchanged = false;
                    Dense add = modulus;
                    for (u32& coefficient : add) coefficient = static_cast<u32>(MulMod(coefficient, delta, k.p));
                    if (grp.c.size() < add.size()) grp.c.resize(add.size(), 0);
                    for (size_t e = 0; e < add.size(); ++e) grp.c[e] = static_cast<u32>((grp.c[e] + add[e]) % k.p);
                    Trim(grp.c);
                }
                if (!grp.c.empty()) next.push_back(std::move(grp));
            }
            interpolant.swap(next);
            modulus = MulDense(modulus, Dense{static_cast<u32>(k.p - alpha), 1}, k.p);
            ++points;
        }
        // Tests a candidate early if the last point changed nothing, otherwise once there are more
        // points than the degree bound asks for.
        if (!unchanged && points <= bound) continue;
        Recursive candidate = interpolant;
        // Scaling by lc may have brought in a surplus factor in v; taking the primitive part
        // removes it. The trial divisions then decide, so an interpolant built from unlucky points
        // is not accepted.
        DivideGroups(candidate, Content(candidate, k.p), k.p);
        ModPoly h = FromRecursive(candidate, v, k);
        if (DividesMod(h, pa, k) && DividesMod(h, pb, k)) {
            Recursive withContent = ToRecursive(h, v, k);
            for (Group& grp : withContent) grp.c = MulDense(grp.c, c, k.p);
            g = FromRecursive(withContent, v, k);
            // The caller one level up multiplies the image by its own lc(alpha), which is right
            // for a monic image only.
            MakeMonic(g, k.p);
            return true;
        }
        if (points > 2 * bound + 8) return false;
    }
    return false;
}

// The integer polynomial congruent to h modulo m and to image modulo p, with
// coefficients in the symmetric range of m·p.
SparsePolynomial Combine(SparsePolynomial const& h, LongInteger const& m, ModPoly const& image, u32 p, bool& changed) {
    // Chinese remaindering, one term at a time: c = old + m·((target - old)/m mod p). For m = 7,
    // old = 3, p = 5, target = 1, delta is 4, so c = 31, which is -4 in the symmetric range of 35;
    // indeed -4 is 3 modulo 7 and 1 modulo 5. m must not be a multiple of p.
    SparsePolynomial r(h.Layout());
    LongInteger mp = m;
    mp *= LongInteger(static_cast<long>(p));
    u64 inv = InvMod(Residue(m, p), p);
    auto const& terms = h.Terms();
    size_t i = 0;
    size_t j = 0;
    changed = false;
    while (i < terms.size() || j < image.size()) {
        u64 key;
        LongInteger old(0);
        u32 target = 0;
        if (j == image.size() || (i < terms.size() && terms[i].key > image[j].key)) {
            key = terms[i].key;
            old = terms[i++].coefficient;
        } else if (i == terms.size() || terms[i].key < image[j].key) {
            key = image[j].key;
            target = image[j++].c;
        } else {
            key = terms[i].key;
            old = terms[i++].coefficient;
            target = image[j++].c;
        }
        u64 delta = MulMod((target + p - Residue(old, p)) % p, inv, p);
        LongInteger c = old;
        // A zero delta means old already matches the new prime and is kept as it is. If this holds
        // for every term, changed stays false, the caller's sign that the coefficients may be
        // complete.
        if (delta) {
            changed = true;
            LongInteger step = m;
            step *= LongInteger(static_cast<long>(delta));
            c += step;
            c = c.SymmetricModulo(mp);
        }
        if (!c.IsZero()) r.Terms().push_back(SparseTerm{key, c});
    }
    return r;
}

ModPoly Scaled(ModPoly image, u32 factor, u32 p) {
    for (ModTerm& t : image) t.c = static_cast<u32>(MulMod(t.c, factor, p));
    return image;
}

} // namespace

bool ModularGCD(SparsePolynomial const& a, SparsePolynomial const& b, SparsePolynomial& g) {
    SparseLayout const& layout = a.Layout();
    SparsePolynomial pa;
    SparsePolynomial pb;
    LongInteger content = RemoveIntegerContents(a, b, pa, pb);
    if (a.IsConstant() || b.IsConstant()) {
        g = SparsePolynomial::Constant(layout, content);
        return true;
    }
    // The integer counterpart of lc in GcdModP: the gcd's leading coefficient divides gamma, so
    // images scaled to gamma are residues of one integer polynomial.
    LongInteger gamma = GCD(pa.Leading().coefficient, pb.Leading().coefficient);
    std::vector<int> variables;
    for (int v = 0; v < layout.m_variables; ++v) variables.push_back(v);
    Context k{layout, 0};
    PrimeSource primes;
    SparsePolynomial h(layout);
    LongInteger modulus(1);
    u64 lead_key = 0;
    bool started = false;
    for (int round = 0; round < kMaxPrimes; ++round) {
        u32 p = primes.Next();
        k.p = p;
        // A prime dividing a leading coefficient could lower the leading monomial of the image and
        // wrongly win the comparison of keys below. Skipped primes still use up a round.
        if (Residue(pa.Leading().coefficient, p) == 0 || Residue(pb.Leading().coefficient, p) == 0) continue;
        ModPoly image;
        // Running out of points under one prime is not final; the next prime gets its own attempt.
        if (!GcdModP(Reduce(pa, p), Reduce(pb, p), variables, k, image)) continue;
        image = Scaled(image, Residue(gamma, p), p);
        u64 key = image.front().key;
        bool changed = true;
        // The first image, or one with a smaller leading monomial, which shows that all earlier
        // primes were unlucky: their combined result is discarded. Residues move to the symmetric
        // range so that negative coefficients can appear, such as 5 modulo 7 as -2.
        if (!started || key < lead_key) {
            h = SparsePolynomial(layout);
            for (ModTerm const& t : image) {
                LongInteger c(static_cast<long>(t.c));
                h.Terms().push_back(SparseTerm{t.key, c.SymmetricModulo(LongInteger(static_cast<long>(p)))});
            }
            std::erase_if(h.Terms(), [](SparseTerm const& t) { return t.coefficient.IsZero(); });
            modulus = LongInteger(static_cast<long>(p));
            lead_key = key;
            started = true;
            continue;
        }
        if (key > lead_key) continue;
        h = Combine(h, modulus, image, p, changed);
        modulus *= LongInteger(static_cast<long>(p));
        if (changed) continue;
        // The coefficients stood still over one more prime: test the candidate.
        SparsePolynomial candidate = h;
        // Dividing by the content removes the surplus of gamma. With leading coefficients 4 and 12
        // and gcd 2x + 1, gamma is 4, h settles at 4x + 2, and the content 2 leaves 2x + 1.
        LongInteger c = candidate.IntegerContent();
        if (c.IsZero()) continue;
        candidate.DivideByInteger(c);
        SparsePolynomial q;
        // Standing still over one prime is only a hint; exact division over the integers confirms
        // the candidate. If it fails, further primes are added to the same h.
        if (pa.DivideExactly(candidate, q) && pb.DivideExactly(candidate, q)) {
            candidate.MultiplyByInteger(content);
            g = std::move(candidate);
            return true;
        }
    }
    return false;
}

bool ModularCoprimeIn(SparsePolynomial const& a, SparsePolynomial const& b, int v) {
    SparseLayout const& layout = a.Layout();
    Context k{layout, PrimeSource().Next()};
    ModPoly ma = Reduce(a, k.p);
    ModPoly mb = Reduce(b, k.p);
    if (ma.empty() || mb.empty()) return false;
    // The degrees are taken from the integer polynomials, before reduction and evaluation, so that
    // the images can be checked against them.
    uint32_t da = a.Degree(v);
    uint32_t db = b.Degree(v);
    // Fixed points keep the test, and so the work done, repeatable.
    u32 point = 12345;
    for (int w = 0; w < layout.m_variables; ++w) {
        if (w == v) continue;
        point = static_cast<u32>((u64(point) * 1103515245u + 12345u) % k.p);
        ma = EvaluateVariable(ma, w, point, k);
        mb = EvaluateVariable(mb, w, point, k);
    }
    // A leading coefficient that vanished would lower the degree and prove
    // nothing.
    auto degree = [&](ModPoly const& m) {
        uint32_t d = 0;
        for (ModTerm const& t : m) d = std::max(d, layout.Exponent(t.key, v));
        return d;
    };
    // If both degrees survive, the leading coefficient in v of the true gcd survives too, since it
    // divides theirs. The image of the gcd then keeps its degree and divides the gcd of the
    // images, so a constant there proves degree 0 in v.
    if (ma.empty() || mb.empty() || degree(ma) != da || degree(mb) != db) return false;
    Recursive ra = ToRecursive(ma, v, k);
    Recursive rb = ToRecursive(mb, v, k);
    return GcdDense(ra[0].c, rb[0].c, k.p).size() == 1;
}

bool ModularCoprimeInEvery(std::vector<ExponentRow> const& a, std::vector<LongInteger> const& ca,
                           std::vector<ExponentRow> const& b, std::vector<LongInteger> const& cb, size_t variables) {
    const u32 p = PrimeSource().Next();
    // Fixed points keep the test, and so the work done, repeatable.
    std::vector<u32> points(variables);
    u32 point = 12345;
    for (u32& x : points) {
        point = static_cast<u32>((u64(point) * 1103515245u + 12345u) % p);
        x = point;
    }
    // The residues and points do not depend on v, so they are computed once and shared by the
    // images for all variables.
    std::vector<u32> ra(ca.size());
    std::vector<u32> rb(cb.size());
    for (size_t i = 0; i < ca.size(); ++i) ra[i] = Residue(ca[i], p);
    for (size_t i = 0; i < cb.size(); ++i) rb[i] = Residue(cb[i], p);
    // The image in v of one polynomial, and its degree in v before reduction.
    auto image = [&](std::vector<ExponentRow> const& rows, std::vector<u32> const& residues, size_t v,
                     uint32_t& degree) {
        degree = 0;
        for (ExponentRow const& row : rows) degree = std::max(degree, row[v]);
        // Sized by the degree before reduction, so the top entry can be 0 here, unlike in other
        // Dense values. The caller reads exactly that entry to detect a vanished leading
        // coefficient.
        Dense d(static_cast<size_t>(degree) + 1, 0);
        for (size_t i = 0; i < rows.size(); ++i) {
            u64 c = residues[i];
            for (size_t w = 0; w < variables && c; ++w)
                if (w != v && rows[i][w]) c = MulMod(c, PowMod(points[w], rows[i][w], p), p);
            d[rows[i][v]] = static_cast<u32>((d[rows[i][v]] + c) % p);
        }
        return d;
    };
    for (size_t v = 0; v < variables; ++v) {
        uint32_t da = 0;
        uint32_t db = 0;
        Dense ia = image(a, ra, v, da);
        Dense ib = image(b, rb, v, db);
        // A variable missing from one input cannot occur in a common divisor, so it needs no
        // image.
        if (da == 0 || db == 0) continue;
        // A leading coefficient that vanished would lower the degree and
        // prove nothing.
        if (ia.back() == 0 || ib.back() == 0) return false;
        // One shared factor in an image ends the whole test, because the result must hold for
        // every variable. It may be an accident of the prime or the points, so false is not
        // evidence of a common divisor.
        if (GcdDense(ia, ib, p).size() != 1) return false;
    }
    return true;
}

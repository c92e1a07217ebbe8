#pragma once

// Polynomials given as term lists, built the same way for the symbolic scalar,
// GiNaC and FLINT, so that each benchmark times one problem on every library.

#include <random>
#include <string>
#include <vector>

#include "algebra/LongInteger.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueLeaves.h"
#include "algebra/Rational.h"
#include "algebra/SymScalar.h"
#include "base/CEString.h"

#ifdef LUMBRA_HAVE_GINAC
#include <ginac/ginac.h>
#endif
#ifdef LUMBRA_HAVE_FLINT
#include <flint/fmpq_mpoly.h>
#include <flint/fmpz_mpoly.h>
#endif

namespace polybench {

inline char const* const kNames[] = {"x", "y", "z", "w", "v"};

// numerator / denominator · Π variable^exponent, numbers in decimal.
struct Term {
    std::string numerator;
    std::string denominator = "1";
    std::vector<int> exponents;
};
using Terms = std::vector<Term>;

inline std::string RandomDigits(std::mt19937& rng, int digits) {
    std::uniform_int_distribution<int> digit(0, 9);
    std::string s(1, static_cast<char>('1' + rng() % 9));
    for (int i = 1; i < digits; ++i) s += static_cast<char>('0' + digit(rng));
    return s;
}

// Every monomial of total degree at most `degree` in `variables` variables
// with a random signed coefficient of `digits` digits (rational with a random
// denominator of as many digits when `rational`).
inline Terms RandomDense(std::mt19937& rng, int variables, int degree, int digits, bool rational = false) {
    Terms terms;
    std::vector<int> e(variables, 0);
    auto visit = [&](auto&& self, int v, int left) -> void {
        if (v == variables) {
            Term t;
            t.numerator = RandomDigits(rng, digits);
            if (rng() % 2) t.numerator.insert(t.numerator.begin(), '-');
            if (rational) t.denominator = RandomDigits(rng, digits);
            t.exponents = e;
            terms.push_back(t);
            return;
        }
        for (int k = 0; k <= left; ++k) {
            e[v] = k;
            self(self, v + 1, left - k);
        }
        e[v] = 0;
    };
    visit(visit, 0, degree);
    return terms;
}

// One node per variable, shared by every expression, as in a figure.
inline SymScalar Variable(int v) {
    static SymScalar const nodes[] = {
        SymScalar(CEString("x"), SCReal(0.1), false), SymScalar(CEString("y"), SCReal(0.2), false),
        SymScalar(CEString("z"), SCReal(0.3), false), SymScalar(CEString("w"), SCReal(0.4), false),
        SymScalar(CEString("v"), SCReal(0.5), false)};
    return nodes[v];
}

inline SymScalar Ours(Terms const& terms) {
    SymScalar e(0);
    for (Term const& t : terms) {
        SymScalar m(new RVInteger(LongInteger(std::string_view(t.numerator))));
        if (t.denominator != "1")
            m = RVRational::Simplify(
                Rational(LongInteger(std::string_view(t.numerator)), LongInteger(std::string_view(t.denominator))));
        for (size_t v = 0; v < t.exponents.size(); ++v)
            if (t.exponents[v] > 0) m = m * pow(Variable(static_cast<int>(v)), SymScalar(t.exponents[v]));
        e = e + m;
    }
    return e->Evaluate();
}

inline SymScalar ExpandedProduct(SymScalar const& a, SymScalar const& b) {
    SymScalar p = (a * b)->Evaluate();
    p.ExpandTop();
    return p;
}

// The term list as text in the five variable names.
inline std::string Text(Terms const& terms) {
    std::string s;
    for (Term const& t : terms) {
        if (!s.empty()) s += "+";
        s += "(" + t.numerator + ")";
        if (t.denominator != "1") s += "/" + t.denominator;
        for (size_t v = 0; v < t.exponents.size(); ++v)
            if (t.exponents[v] > 0) s += std::string("*") + kNames[v] + "^" + std::to_string(t.exponents[v]);
    }
    return s.empty() ? "0" : s;
}

#ifdef LUMBRA_HAVE_GINAC
struct GinacVariables {
    GiNaC::symbol s[5] = {GiNaC::symbol("x"), GiNaC::symbol("y"), GiNaC::symbol("z"), GiNaC::symbol("w"),
                          GiNaC::symbol("v")};
};

inline GiNaC::ex Theirs(GinacVariables const& vars, Terms const& terms) {
    GiNaC::ex e = 0;
    for (Term const& t : terms) {
        GiNaC::ex m = GiNaC::numeric(t.numerator.c_str()) / GiNaC::numeric(t.denominator.c_str());
        for (size_t v = 0; v < t.exponents.size(); ++v) m *= GiNaC::pow(vars.s[v], t.exponents[v]);
        e += m;
    }
    return e.expand();
}
#endif

#ifdef LUMBRA_HAVE_FLINT
// A FLINT context and polynomials over the integers in the first n names.
class FlintZ {
public:
    explicit FlintZ(int n) { fmpz_mpoly_ctx_init(m_ctx, n, ORD_LEX); }
    ~FlintZ() { fmpz_mpoly_ctx_clear(m_ctx); }
    FlintZ(FlintZ const&) = delete;
    FlintZ& operator=(FlintZ const&) = delete;
    fmpz_mpoly_ctx_struct* ctx() { return m_ctx; }
    void Set(fmpz_mpoly_t p, Terms const& terms) {
        char const* names[] = {"x", "y", "z", "w", "v"};
        fmpz_mpoly_set_str_pretty(p, Text(terms).c_str(), names, m_ctx);
    }

private:
    fmpz_mpoly_ctx_t m_ctx;
};

class FlintQ {
public:
    explicit FlintQ(int n) { fmpq_mpoly_ctx_init(m_ctx, n, ORD_LEX); }
    ~FlintQ() { fmpq_mpoly_ctx_clear(m_ctx); }
    FlintQ(FlintQ const&) = delete;
    FlintQ& operator=(FlintQ const&) = delete;
    fmpq_mpoly_ctx_struct* ctx() { return m_ctx; }
    void Set(fmpq_mpoly_t p, Terms const& terms) {
        char const* names[] = {"x", "y", "z", "w", "v"};
        fmpq_mpoly_set_str_pretty(p, Text(terms).c_str(), names, m_ctx);
    }

private:
    fmpq_mpoly_ctx_t m_ctx;
};
#endif

} // namespace polybench

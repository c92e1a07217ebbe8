#pragma once

// Random integrands of the shapes the integration driver knows, in normal
// form: powers of linear forms, the elementary functions of a linear
// argument, exponentials with a constant base, a power of x times an
// exponential, sine or cosine, an exponential times a sine or cosine, the
// quadratic powers -1, 1/2 and -1/2 (alone and times x), and sums of two of
// these. Shared by the oracle tests and the benchmark.

#include <random>
#include <vector>

#include "algebra/RValueLeaves.h"
#include "algebra/SymScalar.h"

namespace integrand_corpus {

class Corpus {
public:
    Corpus(SymScalar const& x, unsigned seed) : m_x(x), m_random(seed) {}

    SymScalar Next() {
        SymScalar f = Pick(0, 4) == 0 ? Shape() + Shape() : Shape();
        return f->Evaluate();
    }

private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_random); }
    // A nonzero integer slope, sometimes a half.
    SymScalar Slope() {
        int a = Pick(1, 4) * (Pick(0, 1) ? 1 : -1);
        return Pick(0, 3) == 0 ? SymScalar(new RVRational(static_cast<short>(a), 2)) : SymScalar(a);
    }
    SymScalar Linear() { return Slope() * m_x + SymScalar(Pick(-3, 3)); }
    SymScalar XPower() { return pow(m_x, SymScalar(Pick(1, 3))); }

    SymScalar Shape() {
        SymScalar const& x = m_x;
        SymScalar c(Pick(1, 5) * (Pick(0, 1) ? 1 : -1));
        switch (Pick(0, 12)) {
        case 0: {
            int n = Pick(-3, 5);
            return c * pow(x, SymScalar(n == 0 ? 2 : n));
        }
        case 1: return c * pow(Linear(), SymScalar(Pick(0, 1) ? Pick(2, 4) : -Pick(1, 2)));
        case 2: {
            SymScalar u = Linear();
            switch (Pick(0, 4)) {
            case 0: return c * sin(u);
            case 1: return c * cos(u);
            case 2: return c * exp(u);
            case 3: return c * sinh(u);
            default: return c * cosh(u);
            }
        }
        case 3: {
            // Arguments kept where the functions are real near x = 0.3.
            SymScalar small = x / SymScalar(Pick(2, 4));
            switch (Pick(0, 4)) {
            case 0: return tan(small);
            case 1: return log(x + SymScalar(Pick(1, 3)));
            case 2: return atan(Linear());
            case 3: return asin(small);
            default: return acos(small);
            }
        }
        case 4: return c * pow(SymScalar(Pick(2, 3)), Linear());
        case 5: return XPower() * exp(Linear());
        case 6: return Pick(0, 1) ? XPower() * sin(Linear()) : XPower() * cos(Linear());
        case 7: {
            SymScalar e = exp(Slope() * x);
            return Pick(0, 1) ? e * sin(Slope() * x) : e * cos(Slope() * x);
        }
        case 8: {
            int p = Pick(1, 5) * (Pick(0, 1) ? 1 : -1);
            return c * pow(x * x + SymScalar(Pick(-2, 2)) * x + SymScalar(p), SymScalar(-1));
        }
        case 9: return x * pow(x * x + SymScalar(Pick(1, 5)), SymScalar(new RVRational(Pick(0, 1) ? 1 : -1, 2)));
        case 10: return pow(SymScalar(Pick(2, 9)) - x * x, SymScalar(new RVRational(-1, 2)));
        case 11: return pow(x * x + SymScalar(Pick(1, 5)), SymScalar(new RVRational(Pick(0, 1) ? 1 : -1, 2)));
        default: return c * x;
        }
    }

    SymScalar m_x;
    std::mt19937 m_random;
};

} // namespace integrand_corpus

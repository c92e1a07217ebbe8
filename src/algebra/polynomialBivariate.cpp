// Polynomials in two variables, each exponent pair folded into one list power.

#include "algebra/RValueArithmetic.h"
#include "algebra/polynomial.h"

bool BivariatePolynomial::DiagonalIndex(uint16_t i, uint16_t j, uint16_t& index) {
    uint32_t s = uint32_t(i) + j;
    uint32_t n = j + s * (s + 1) / 2;
    if (n > 0xFFFF) return false;
    index = static_cast<uint16_t>(n);
    return true;
}

void BivariatePolynomial::ExponentsFromIndex(uint16_t index, uint16_t& i, uint16_t& j) {
    uint32_t e = 0;
    while ((e + 1) * (e + 2) / 2 <= index) ++e;
    j = static_cast<uint16_t>(index - e * (e + 1) / 2);
    i = static_cast<uint16_t>(e - j);
}

BivariatePolynomial::BivariatePolynomial(SymScalar const& x, SymScalar const& y) : m_x(x), m_y(y) {}

BivariatePolynomial::BivariatePolynomial(SymScalar const& expression, SymScalar const& x, SymScalar const& y)
    : m_x(x), m_y(y) {
    Polynomial p(expression, x);
    CoefficientListIterator it(p.List());
    for (PolynomialTerm* t = it.Head(); t && m_fits; t = it.Next()) {
        Polynomial q(t->m_coefficient, y);
        // A coefficient in x can still hold numeric denominators that its expansion in y brings
        // out (a root's radicand the expansion in x left whole): its terms in y are then of a
        // multiple of it, and are taken back to it, so that every power of x stands at the
        // expression's one multiple.
        SymScalar const scale = q.ScaleFactor();
        bool const scaled = !scale.IsOne();
        CoefficientListIterator jt(q.List());
        for (PolynomialTerm* u = jt.Head(); u; u = jt.Next()) {
            uint16_t index = 0;
            if (!DiagonalIndex(t->m_power, u->m_power, index)) {
                m_fits = false;
                break;
            }
            m_list->add(scaled ? (u->m_coefficient * scale)->Evaluate() : u->m_coefficient, index);
        }
    }
    // A term whose index would wrap would collide with another: refuse all.
    if (!m_fits) m_list->clear();
}

BivariatePolynomial& BivariatePolynomial::operator=(BivariatePolynomial const& other) {
    if (SharesListWith(other)) return *this;
    SCoefficientList::operator=(other);
    m_x = other.m_x;
    m_y = other.m_y;
    m_fits = other.m_fits;
    return *this;
}

SymScalar BivariatePolynomial::EvaluateAt(SymScalar const& a, SymScalar const& b) const {
    SymScalar sum(0);
    CoefficientListIterator it(*m_list);
    for (PolynomialTerm* t = it.Head(); t; t = it.Next()) {
        uint16_t i = 0;
        uint16_t j = 0;
        ExponentsFromIndex(t->m_power, i, j);
        SymScalar v = t->m_coefficient;
        if (i == 1) v = v * a;
        else if (i > 1) v = v * pow(a, SymScalar(static_cast<int>(i)));
        if (j == 1) v = v * b;
        else if (j > 1) v = v * pow(b, SymScalar(static_cast<int>(j)));
        sum += v;
    }
    return sum->Evaluate();
}

SymScalar BivariatePolynomial::AsSymScalar() const { return EvaluateAt(m_x, m_y); }

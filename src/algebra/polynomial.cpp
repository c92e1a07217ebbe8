#include "algebra/polynomial.h"

#include <cassert>
#include <string>

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueLeaves.h"
#include "algebra/SymScalarFunctionalBase.h"
#include "base/CEString.h"

namespace {

SymScalar IntegerLeaf(LongInteger const& value) { return SymScalar(new RVInteger(value)); }

// Hands the integer coefficients of an expression to the visitor: an integer
// leaf, the terms of a sum and the integer multiplier of a product. A
// replacing visitor gets a rebuilt expression back; the nodes of the input
// are never changed, so expressions sharing them are untouched.
SymScalar VisitIntegers(SymScalar const& handle, IntegerVisitor& visitor) {
    int code = handle.type();
    if (code == rv_integer) {
        visitor.Visit(As<RVInteger>(handle.GetRValue())->Value());
        return visitor.HaveReplacement() ? IntegerLeaf(visitor.Replacement()) : handle;
    }
    if (code != rv_sum && code != rv_product) return handle;
    auto* node = As<NaryRValue>(handle.GetRValue());
    bool replacing = visitor.HaveReplacement();
    SymScalarList operands;
    SymScalarListIterator it(node->Operands());
    if (code == rv_sum) {
        for (SymScalar* term = it.Head(); term; term = it.Next()) {
            SymScalar t = VisitIntegers(*term, visitor);
            if (replacing && !t.IsZero()) operands.add(t);
        }
    } else {
        if (node->Length() == 0 || node->LastFactor().type() != rv_integer) return handle;
        int n = node->Length();
        int i = 0;
        for (SymScalar* factor = it.Head(); factor; factor = it.Next(), ++i) {
            if (i < n - 1) {
                if (replacing) operands.add(*factor);
                continue;
            }
            SymScalar m = VisitIntegers(*factor, visitor);
            if (replacing && !m.IsOne()) operands.add(m);
        }
    }
    if (!replacing) return handle;
    if (operands.Count() == 0) return SymScalar(code == rv_sum ? 0 : 1);
    if (operands.Count() == 1) return *operands.first();
    return SymScalar(node->CreateSameType(operands));
}

} // namespace

void VisitIntegerCoefficients(SymScalar& expression, IntegerVisitor& visitor) {
    expression = VisitIntegers(expression, visitor);
}

// ---- visitors ----

void MaximumIntegerCoefficientFinder::Visit(LongInteger const& value) {
    if (value.UnsignedCompare(m_maximum) == 1) m_maximum = value;
}

void IntegerCoefficientDivider::Visit(LongInteger const& value) { m_quotient = value / m_divisor; }

// ---- terms ----

LongInteger PolynomialTerm::CoefficientDenominator() const {
    SymScalar rest;
    SymScalar multiplier = m_coefficient->SplitNumericMultiplier(rest);
    SymScalar numerator;
    SymScalar denominator;
    multiplier->ExtractNumeratorDenominator(numerator, denominator, false);
    if (denominator.type() == rv_integer) return As<RVInteger>(denominator.GetRValue())->Value();
    return LongInteger(1);
}

// ---- coefficient lists ----

CoefficientList::~CoefficientList() { clear(); }

void CoefficientList::clear() {
    while (Count() > 0) delete static_cast<PolynomialTerm*>(Pop());
}

void CoefficientList::add(SymScalar const& coefficient, int power) {
    assert(power >= 0 && power <= 0xFFFF);
    auto p = static_cast<uint16_t>(power);
    CoefficientListIterator it(*this);
    for (PolynomialTerm* t = it.Head(); t; t = it.Next()) {
        if (t->m_power > p) continue;
        if (t->m_power == p) {
            t->m_coefficient = t->m_coefficient + coefficient;
            return;
        }
        InsertBefore(t, new PolynomialTerm(coefficient, p));
        return;
    }
    Append(new PolynomialTerm(coefficient, p));
}

void CoefficientList::append(SymScalar const& coefficient, int power) {
    Append(new PolynomialTerm(coefficient, static_cast<uint16_t>(power)));
}

SymScalar CoefficientList::Coefficient(uint16_t power) const {
    CoefficientListIterator it(*this);
    for (PolynomialTerm* t = it.Head(); t; t = it.Next()) {
        if (t->m_power == power) return t->m_coefficient;
        if (t->m_power < power) break;
    }
    return SymScalar(0);
}

void CoefficientList::Clean() {
    CoefficientListIterator it(*this);
    PolynomialTerm* dead = nullptr;
    for (PolynomialTerm* t = it.Head(); t; t = it.Next()) {
        if (dead) {
            Remove(dead);
            delete dead;
            dead = nullptr;
        }
        SymScalar c;
        if (!ExpandIntegerPolynomial(t->m_coefficient, c)) {
            c = t->m_coefficient->Evaluate();
            // An evaluated coefficient with nothing to multiply out is final.
            if (HasUnexpandedProduct(c)) c.ExpandTop();
        }
        t->m_coefficient = c;
        if (c.IsZero()) dead = t;
    }
    if (dead) {
        Remove(dead);
        delete dead;
    }
}

CoefficientList& CoefficientList::operator+=(CoefficientList const& other) {
    CoefficientListIterator it(other);
    for (PolynomialTerm* t = it.Head(); t; t = it.Next()) add(t->m_coefficient, t->m_power);
    Clean();
    return *this;
}

CoefficientList& CoefficientList::operator-=(CoefficientList const& other) {
    CoefficientListIterator it(other);
    for (PolynomialTerm* t = it.Head(); t; t = it.Next()) add(-t->m_coefficient, t->m_power);
    Clean();
    return *this;
}

CoefficientList& CoefficientList::operator*=(SymScalar const& factor) {
    CoefficientListIterator it(*this);
    for (PolynomialTerm* t = it.Head(); t; t = it.Next()) t->m_coefficient = t->m_coefficient * factor;
    return *this;
}

CoefficientList& CoefficientList::operator/=(SymScalar const& divisor) {
    CoefficientListIterator it(*this);
    for (PolynomialTerm* t = it.Head(); t; t = it.Next())
        t->m_coefficient = t->m_coefficient.ExactPolyQuotient(const_cast<SymScalar&>(divisor));
    return *this;
}

void CoefficientList::Shift(int n) {
    CoefficientListIterator it(*this);
    for (PolynomialTerm* t = it.Head(); t; t = it.Next()) t->m_power = static_cast<uint16_t>(t->m_power + n);
}

void CoefficientList::DivideIndicesBy(int n) {
    if (n == 0) return;
    CoefficientListIterator it(*this);
    for (PolynomialTerm* t = it.Head(); t; t = it.Next()) t->m_power = static_cast<uint16_t>(t->m_power / n);
}

void CoefficientList::ExpandCoefficients() {
    CoefficientListIterator it(*this);
    for (PolynomialTerm* t = it.Head(); t; t = it.Next()) {
        if (!HasUnexpandedProduct(t->m_coefficient)) continue;
        SymScalar c = t->m_coefficient;
        c.ExpandTop();
        t->m_coefficient = c;
    }
}

void CoefficientList::ApplyFunctional(SymScalarFunctional& functional) {
    CoefficientListIterator it(*this);
    for (PolynomialTerm* t = it.Head(); t; t = it.Next()) functional.ApplyRecursive(t->m_coefficient);
}

void CoefficientList::VisitIntegerCoefficients(IntegerVisitor& visitor) {
    CoefficientListIterator it(*this);
    for (PolynomialTerm* t = it.Head(); t; t = it.Next()) ::VisitIntegerCoefficients(t->m_coefficient, visitor);
}

LongInteger CoefficientList::IntegerCoefficientGCD() const {
    CoefficientListIterator it(*this);
    PolynomialTerm* t = it.Head();
    if (!t) return LongInteger(0);
    LongInteger g = t->m_coefficient->IntegerCoefficientGCD();
    g.ClearSign();
    for (t = it.Next(); t && !g.IsOne(); t = it.Next()) g = GCD(g, t->m_coefficient->IntegerCoefficientGCD());
    return g;
}

int CoefficientList::IndexGCD() const {
    CoefficientListIterator it(*this);
    PolynomialTerm* t = it.Head();
    if (!t) return 0;
    int g = t->m_power;
    if (g <= 1) return g;
    for (t = it.Next(); t; t = it.Next()) {
        if (t->m_power == 0) continue;
        int a = g;
        int b = t->m_power;
        while (b != 0) {
            int r = a % b;
            a = b;
            b = r;
        }
        g = a;
        if (g == 1) return 1;
    }
    return g;
}

LongInteger CoefficientList::MaximumIntegerCoefficient() {
    MaximumIntegerCoefficientFinder finder{LongInteger(1)};
    CoefficientListIterator it(*this);
    for (PolynomialTerm* t = it.Head(); t; t = it.Next()) {
        SymScalar c = t->m_coefficient;
        ::VisitIntegerCoefficients(c, finder);
    }
    return finder.Maximum();
}

CEString CoefficientList::AsString(int format) const {
    CEString text("{");
    CoefficientListIterator it(*this);
    for (PolynomialTerm* t = it.Head(); t; t = it.Next()) {
        text += CEString("[");
        text += t->m_coefficient.AsString(format);
        text += CEString(",");
        text += CEString(std::to_string(t->m_power).c_str());
        text += CEString("]");
    }
    text += CEString("}");
    return text;
}

// ---- handles ----

SCoefficientList::SCoefficientList() : m_list(new CoefficientList) {}

SCoefficientList::SCoefficientList(SCoefficientList const& other) : m_list(other.m_list) {
    if (m_list) ++m_list->m_share_count;
}

SCoefficientList& SCoefficientList::operator=(SCoefficientList const& other) {
    if (m_list == other.m_list) return *this;
    CoefficientList* list = other.m_list;
    if (list) ++list->m_share_count;
    DeleteCoefficientList();
    m_list = list;
    return *this;
}

SCoefficientList::~SCoefficientList() { DeleteCoefficientList(); }

void SCoefficientList::DeleteCoefficientList() {
    if (!m_list) return;
    if (m_list->m_share_count < 2) delete m_list;
    else --m_list->m_share_count;
    m_list = nullptr;
}

void SCoefficientList::OwnContents() {
    auto* copy = new CoefficientList;
    if (m_list) {
        CoefficientListIterator it(*m_list);
        // Terms in strictly descending powers are appended as they come;
        // anything else is added in its place.
        bool descending = true;
        int last = 0x10000;
        for (PolynomialTerm* t = it.Head(); t; t = it.Next()) {
            descending = descending && t->m_power < last;
            if (descending) copy->append(t->m_coefficient, t->m_power);
            else copy->add(t->m_coefficient, t->m_power);
            last = t->m_power;
        }
    }
    DeleteCoefficientList();
    m_list = copy;
}

// ---- polynomials ----

Polynomial::Polynomial(SymScalar const& variable) : m_variable(variable), m_scale_factor(1) {}

Polynomial::Polynomial(SymScalar const& expression, SymScalar const& variable)
    : m_variable(variable), m_scale_factor(1) {
    SymScalar e;
    if (!ExpandIntegerPolynomial(expression, e)) {
        e = expression;
        e.OwnContents();
        e.ExpandTop();
    }
    LongInteger l = e->NumericDenominatorLCM();
    l.ClearSign();
    if (!l.IsOne() && !l.IsZero()) {
        e = (e * IntegerLeaf(l))->Evaluate();
        e.ExpandTop();
        m_scale_factor = RVRational::Simplify(Rational(LongInteger(1), l));
    }
    e = e->Collect(variable);
    CollectDecomposer decomposer(variable);
    CollectComparison comparison(variable);
    bool repeated = false;
    auto enter = [&](SymScalar term) {
        if (term.type() == rv_product) {
            term.OwnContents();
            term->Sort(comparison);
        }
        int degree = 0;
        SymScalar c = decomposer.Coefficient(term, degree);
        if (c.IsZero()) return;
        if (m_list->Coefficient(static_cast<uint16_t>(degree)).IsZero() == false) repeated = true;
        m_list->add(c, degree);
    };
    if (e.type() == rv_sum) {
        SymScalarListIterator it(As<NaryRValue>(e.GetRValue())->Operands());
        for (SymScalar* term = it.Head(); term; term = it.Next()) enter(*term);
    } else {
        enter(e);
    }
    if (repeated) m_list->Clean();
    assert(IsCanonical());
}

Polynomial& Polynomial::operator=(Polynomial const& other) {
    if (SharesListWith(other)) return *this;
    SCoefficientList::operator=(other);
    m_variable = other.m_variable;
    m_scale_factor = other.m_scale_factor;
    return *this;
}

int Polynomial::Degree() const {
    PolynomialTerm* t = LeadingTerm();
    return t ? t->m_power : 0;
}

PolynomialTerm* Polynomial::LeadingTerm() const { return static_cast<PolynomialTerm*>(m_list->Head()); }

SymScalar Polynomial::LeadingCoefficient() const {
    PolynomialTerm* t = LeadingTerm();
    return t ? t->m_coefficient : SymScalar(0);
}

bool Polynomial::IsCanonical() const {
    CoefficientListIterator it(*m_list);
    int previous = 0x10000;
    for (PolynomialTerm* t = it.Head(); t; t = it.Next()) {
        if (t->m_power >= previous) return false;
        previous = t->m_power;
    }
    return true;
}

SymScalar Polynomial::AdjustForAddition(Polynomial& other) {
    LongInteger a = m_scale_factor->NumericDenominatorLCM();
    LongInteger b = other.m_scale_factor->NumericDenominatorLCM();
    LongInteger l = LCM(a, b);
    l.ClearSign();
    if (!(l / a).IsOne()) *m_list *= IntegerLeaf(l / a);
    if (!(l / b).IsOne()) *other.m_list *= IntegerLeaf(l / b);
    return RVRational::Simplify(Rational(LongInteger(1), l));
}

Polynomial Polynomial::operator+(Polynomial const& other) const {
    Polynomial result(*this);
    result.OwnContents();
    Polynomial q(other);
    q.OwnContents();
    result.m_scale_factor = result.AdjustForAddition(q);
    *result.m_list += *q.m_list;
    return result;
}

Polynomial Polynomial::operator-(Polynomial const& other) const {
    Polynomial result(*this);
    result.OwnContents();
    Polynomial q(other);
    q.OwnContents();
    result.m_scale_factor = result.AdjustForAddition(q);
    *result.m_list -= *q.m_list;
    return result;
}

Polynomial Polynomial::operator*(Polynomial const& other) const {
    Polynomial result(m_variable);
    CoefficientListIterator i(*m_list);
    for (PolynomialTerm* p = i.Head(); p; p = i.Next()) {
        CoefficientListIterator j(*other.m_list);
        for (PolynomialTerm* q = j.Head(); q; q = j.Next())
            result.m_list->add(p->m_coefficient * q->m_coefficient, p->m_power + q->m_power);
    }
    result.m_list->Clean();
    if (m_scale_factor.IsOne()) result.m_scale_factor = other.m_scale_factor;
    else if (other.m_scale_factor.IsOne()) result.m_scale_factor = m_scale_factor;
    else result.m_scale_factor = (m_scale_factor * other.m_scale_factor)->Evaluate();
    return result;
}

Polynomial& Polynomial::operator*=(SymScalar const& factor) {
    *m_list *= factor;
    return *this;
}

Polynomial& Polynomial::operator/=(SymScalar const& divisor) {
    *m_list /= divisor;
    return *this;
}

SymScalar Polynomial::EvaluateIntegerPolynomialAtNoEvaluate(SymScalar const& x) const {
    SymScalar sum(0);
    CoefficientListIterator it(*m_list);
    for (PolynomialTerm* t = it.Head(); t; t = it.Next()) {
        if (t->m_power == 0) sum += t->m_coefficient;
        else if (t->m_power == 1) sum += t->m_coefficient * x;
        else sum += t->m_coefficient * pow(x, SymScalar(static_cast<int>(t->m_power)));
    }
    return sum;
}

SymScalar Polynomial::EvaluateIntegerPolynomialAt(SymScalar const& x) const {
    return EvaluateIntegerPolynomialAtNoEvaluate(x)->Evaluate();
}

SymScalar Polynomial::EvaluateAt(SymScalar const& x) const {
    SymScalar sum = EvaluateIntegerPolynomialAtNoEvaluate(x);
    if (!m_scale_factor.IsOne()) sum = (sum * m_scale_factor)->Expand();
    return sum->Evaluate();
}

SymScalar Polynomial::AsSymScalar() const { return EvaluateAt(m_variable); }

SymScalar Polynomial::RationalCoefficient(uint16_t power) const {
    SymScalar c = m_list->Coefficient(power);
    if (m_scale_factor.IsOne()) return c;
    SymScalar r = (c * m_scale_factor)->Evaluate();
    r.ExpandTop();
    return r;
}

SymScalar Polynomial::MakeIntegerPolynomial() {
    SymScalar s = m_scale_factor;
    m_scale_factor = SymScalar(1);
    return s;
}

Polynomial Polynomial::Shift(int n) const {
    Polynomial result(*this);
    result.OwnContents();
    result.m_list->Shift(n);
    return result;
}

Polynomial Polynomial::DivideIndicesBy(int n) const {
    Polynomial result(*this);
    result.OwnContents();
    result.m_list->DivideIndicesBy(n);
    return result;
}

Polynomial Polynomial::ShiftToMakeLowestTermConstant() const {
    auto* lowest = static_cast<PolynomialTerm*>(m_list->Tail());
    if (!lowest || lowest->m_power == 0) {
        Polynomial copy(*this);
        copy.OwnContents();
        return copy;
    }
    return Shift(-static_cast<int>(lowest->m_power));
}

CEString Polynomial::AsString(int format) const {
    CEString text;
    if (!m_scale_factor.IsOne()) {
        text += m_scale_factor.AsString(format);
        text += CEString(" ; ");
    }
    text += m_list->AsString(format);
    text += CEString(" ; ");
    text += m_variable.AsString(format);
    return text;
}

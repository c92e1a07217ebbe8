#pragma once

// Polynomials in one variable whose coefficients are symbolic scalars, stored
// as a shared, reference-counted list of terms in strictly descending powers.
// The same list type stores bivariate polynomials (each exponent pair folded
// into one list power) and factor lists.
//
// Sharing: copies of a handle share one list and count it; anything that
// changes a list first makes it private (OwnContents). Coefficients are shared
// handles too: a coefficient is replaced, never changed in place, so that no
// other expression that holds the same node ever sees the change.

#include <cstdint>
#include <vector>

#include "algebra/LongInteger.h"
#include "algebra/SymScalar.h"
#include "base/SCList.h"

class CEString;
class SparsePolynomial;
class SymScalarFunctional;
class SymScalarList;

// One term, owned by its list.
class PolynomialTerm {
public:
    PolynomialTerm(SymScalar const& coefficient, uint16_t power) : m_power(power), m_coefficient(coefficient) {}

    // The denominator of the coefficient's numeric multiplier; 1 when there is
    // none or it is not an integer.
    LongInteger CoefficientDenominator() const;

    uint16_t m_power;
    SymScalar m_coefficient;
};

// Hands every integer of an expression to Visit; where HaveReplacement says
// so, the integer is replaced by Replacement().
class IntegerVisitor {
public:
    virtual ~IntegerVisitor() = default;
    virtual void Visit(LongInteger const& value) = 0;
    virtual bool HaveReplacement() { return false; }
    virtual LongInteger Replacement() { return LongInteger(0); }
};

// Keeps the visited integer of largest magnitude (sign included).
class MaximumIntegerCoefficientFinder : public IntegerVisitor {
public:
    explicit MaximumIntegerCoefficientFinder(LongInteger const& start) : m_maximum(start) {}
    void Visit(LongInteger const& value) override;
    LongInteger const& Maximum() const { return m_maximum; }

private:
    LongInteger m_maximum;
};

// Replaces every visited integer by its quotient by the divisor.
class IntegerCoefficientDivider : public IntegerVisitor {
public:
    explicit IntegerCoefficientDivider(LongInteger const& divisor) : m_divisor(divisor) {}
    void Visit(LongInteger const& value) override;
    bool HaveReplacement() override { return true; }
    LongInteger Replacement() override { return m_quotient; }

private:
    LongInteger m_divisor;
    LongInteger m_quotient;
};

// Runs the visitor over the integer coefficients of the expression (an integer,
// the terms of a sum, the integer multiplier of a product). When the visitor
// replaces integers the handle receives a rebuilt expression; no node is
// changed in place, so expressions sharing those nodes are untouched.
void VisitIntegerCoefficients(SymScalar& expression, IntegerVisitor& visitor);

// The greatest common divisor of two polynomial expressions: integers by
// their integer divisor, expressions sharing a polynomial variable by the
// polynomial divisor, anything else by the divisor of their integer contents.
SymScalar PolynomialCoefficientGCD(SymScalar const& a, SymScalar const& b);

// Whether ExpandTop would multiply anything out.
bool HasUnexpandedProduct(SymScalar const& expression);

// The expression evaluated and multiplied out, when it is an integer
// polynomial over plain variables (integers, variables, sums, products and
// positive integer powers); false, and nothing stored, for anything else.
bool ExpandIntegerPolynomial(SymScalar const& expression, SymScalar& expanded);
// Whether the expression is the variable x or x raised to an integer.
bool IsIntegerPowerOf(SymScalar const& expression, SymScalar& x);
// d/dx of a sum of integer monomials over plain variables, in normal form;
// false, nothing stored, for any other expression.
bool DifferentiateIntegerPolynomial(SymScalar const& sum, SymScalar& x, SymScalar& derivative);
// The exact quotient of two integer polynomials in one and the same variable,
// multiplied out, when it has integer coefficients; false otherwise.
bool ExactIntegerPolynomialQuotient(SymScalar const& dividend, SymScalar const& divisor, SymScalar& quotient);

// The expressions as integer polynomials over one shared list of plain
// variables (at most eight), multiplied out; false when any is not one.
bool ReadIntegerPolynomials(SymScalar const* expressions, size_t count, std::vector<SymScalar>& variables,
                            std::vector<SparsePolynomial>& polynomials);
// The expanded normal form of a polynomial over those variables.
SymScalar IntegerPolynomialNormalForm(std::vector<SymScalar> const& variables, SparsePolynomial const& p);
// What SymScalar::PolynomialGCD gives for two polynomials in x with integer or
// rational coefficients over plain variables, computed on sparse integer
// polynomials; false, nothing stored, where that does not apply.
bool SparsePolynomialGCD(SymScalar const& a, SymScalar const& b, SymScalar const& x, SymScalar& gcd);

// The terms, in strictly descending powers when built with add.
class CoefficientList : public SCList {
public:
    CoefficientList() = default;
    ~CoefficientList() override;

    // Adds the coefficient to the term of that power, or inserts a new term
    // before the first term of lower power. Zero sums stay until Clean.
    void add(SymScalar const& coefficient, int power);
    // A new term at the end, whatever its power (factor lists).
    void append(SymScalar const& coefficient, int power);
    // A copy of the coefficient of that power; 0 when there is none.
    SymScalar Coefficient(uint16_t power) const;
    // Evaluates and expands every coefficient; drops zero terms.
    void Clean();
    CoefficientList& operator+=(CoefficientList const& other);
    CoefficientList& operator-=(CoefficientList const& other);
    // The callers own the list: these change it in place.
    CoefficientList& operator*=(SymScalar const& factor);
    CoefficientList& operator/=(SymScalar const& divisor);
    void Shift(int n);
    void DivideIndicesBy(int n);
    void ExpandCoefficients();
    void ApplyFunctional(SymScalarFunctional& functional);
    void VisitIntegerCoefficients(IntegerVisitor& visitor);
    // 0 for an empty list.
    LongInteger IntegerCoefficientGCD() const;
    // 0 for an empty list.
    int IndexGCD() const;
    // Largest magnitude among the integers; at least 1.
    LongInteger MaximumIntegerCoefficient();
    CEString AsString(int format) const;
    void clear();

    // Number of SCoefficientList handles on the list.
    int32_t m_share_count = 1;
};

class CoefficientListIterator : public SCListIterator {
public:
    explicit CoefficientListIterator(CoefficientList const& list) : SCListIterator(list) {}
    PolynomialTerm* Head() { return static_cast<PolynomialTerm*>(SCListIterator::Head()); }
    PolynomialTerm* Next() { return static_cast<PolynomialTerm*>(SCListIterator::Next()); }
};

// A handle on a shared coefficient list.
class SCoefficientList {
public:
    SCoefficientList();
    SCoefficientList(SCoefficientList const& other);
    SCoefficientList& operator=(SCoefficientList const& other);
    virtual ~SCoefficientList();

    // Releases the share; the handle is left empty.
    void DeleteCoefficientList();
    // Replaces the list by a private copy (coefficient handles shared).
    void OwnContents();

    CoefficientList& List() const { return *m_list; }
    int32_t ShareCount() const { return m_list ? m_list->m_share_count : 0; }
    bool SharesListWith(SCoefficientList const& other) const { return m_list == other.m_list; }

protected:
    CoefficientList* m_list;
};

// Outcome of the heuristic greatest common divisor: 0 the result is the
// divisor, 1 undecided, 2 not attempted.
using HGCD_result = uint32_t;

// scale factor × Σ coefficient × variable^power.
class Polynomial : public SCoefficientList {
public:
    Polynomial(SymScalar const& expression, SymScalar const& variable);
    explicit Polynomial(SymScalar const& variable);
    Polynomial(Polynomial const& other) = default;
    Polynomial& operator=(Polynomial const& other);
    ~Polynomial() override = default;

    Polynomial operator+(Polynomial const& other) const;
    Polynomial operator-(Polynomial const& other) const;
    Polynomial operator*(Polynomial const& other) const;
    Polynomial& operator*=(SymScalar const& factor);
    Polynomial& operator/=(SymScalar const& divisor);

    SymScalar AsSymScalar() const;
    SymScalar EvaluateAt(SymScalar const& x) const;
    SymScalar EvaluateIntegerPolynomialAtNoEvaluate(SymScalar const& x) const;
    SymScalar EvaluateIntegerPolynomialAt(SymScalar const& x) const;
    SymScalar RationalCoefficient(uint16_t power) const;
    SymScalar MakeIntegerPolynomial();
    Polynomial Shift(int n) const;
    Polynomial DivideIndicesBy(int n) const;
    Polynomial ShiftToMakeLowestTermConstant() const;
    SymScalar AdjustForAddition(Polynomial& other);

    // Degree, leading term and coefficient: 0 and null for an empty list.
    int Degree() const;
    PolynomialTerm* LeadingTerm() const;
    SymScalar LeadingCoefficient() const;
    bool IsEmpty() const { return m_list->Count() == 0; }

    // ---- division, greatest common divisor, roots ----
    Polynomial Quotient(Polynomial const& divisor, bool& remainder_left) const;
    void QuotientStep(Polynomial const& divisor, Polynomial& quotient, bool& remainder_left);
    Polynomial PseudoQR(Polynomial const& divisor, Polynomial& remainder) const;
    void PseudoQRStep(Polynomial const& divisor, Polynomial& quotient, uint16_t k);
    SymScalar RemoveContent();
    LongInteger RemoveIntegerContent();
    bool PrimitiveGCDStep(Polynomial& b, SymScalar& g, SymScalar& h);
    Polynomial PrimitiveGCD(Polynomial b) const;
    Polynomial GCD(Polynomial b);
    Polynomial HeuristicPrimitiveGCD(Polynomial b, HGCD_result& outcome);
    bool SolveLinear(SymScalarList& roots) const;
    bool SolveQuadratic(SymScalarList& roots) const;
    bool SolvePrimitive(SymScalarList& roots) const;
    bool Solve(SymScalarList& roots) const;

    CEString AsString(int format) const;

    SymScalar const& Variable() const { return m_variable; }
    SymScalar const& ScaleFactor() const { return m_scale_factor; }
    void SetScaleFactor(SymScalar const& factor) { m_scale_factor = factor; }

    // Debug check of the list invariant: strictly descending powers.
    bool IsCanonical() const;

private:
    SymScalar m_variable;
    SymScalar m_scale_factor;
};

// c·x^i·y^j stored at list power DiagonalIndex(i, j).
class BivariatePolynomial : public SCoefficientList {
public:
    // Terms whose index does not fit in 16 bits are refused: the result is
    // then empty and Fits() answers false.
    BivariatePolynomial(SymScalar const& expression, SymScalar const& x, SymScalar const& y);
    BivariatePolynomial(SymScalar const& x, SymScalar const& y);
    BivariatePolynomial(BivariatePolynomial const& other) = default;
    BivariatePolynomial& operator=(BivariatePolynomial const& other);
    ~BivariatePolynomial() override = default;

    // False when (i, j) has no 16-bit index; index is then left unchanged.
    static bool DiagonalIndex(uint16_t i, uint16_t j, uint16_t& index);
    static void ExponentsFromIndex(uint16_t index, uint16_t& i, uint16_t& j);

    SymScalar EvaluateAt(SymScalar const& a, SymScalar const& b) const;
    SymScalar AsSymScalar() const;
    bool Fits() const { return m_fits; }

private:
    SymScalar m_x;
    SymScalar m_y;
    bool m_fits = true;
};

// Further variable lists and sizes, single-step rewrites, completing the
// square and the tangent of a sine over a cosine.

#include "algebra/RValueFunctions.h"
#include "algebra/RValueKinds.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarFunctionalInert.h"
#include "algebra/SymScalarFunctionalMaintenance.h"
#include "algebra/SymScalarFunctionalQuery.h"
#include "algebra/SymScalarFunctionalRewrite.h"
#include "algebra/SymScalarFunctionalSimplify.h"
#include "algebra/SymScalarList.h"
#include "algebra/polynomial.h"
#include "mathlayout/MathUIObject.h"

// ---- variable lists and sizes ----

void SymScalar::VarListContaining(OrderedSymScalarSet* set, SymScalar const& x) {
    VarListContainingFunctional f(set, x);
    f.ApplyRecursive(*this);
}

void SymScalar::VarListExcept(OrderedSymScalarSet* set, SymScalar const& x) {
    VarListExceptFunctional f(set, x);
    f.ApplyRecursive(*this);
}

void SymScalar::IntermediateVarList(SymScalarList* list) {
    IntermediateVarListFunctional f(list);
    f.ApplyRecursive(*this);
}

void SymScalar::IntermediateVarListNoDups(SymScalarList* list) {
    IntermediateVarListNoDupsFunctional f(list);
    f.ApplyRecursive(*this);
}

void SymScalar::DeepVarList(SymScalarList* list, bool every_kind) {
    DeepVarListFunctional f(list, every_kind);
    f.ApplyRecursive(*this);
}

void SymScalar::DeepVarListContaining(SymScalarList* list, SymScalar const& x) {
    DeepVarListContainingFunctional f(list, x);
    f.ApplyRecursive(*this);
}

// The functional takes a non-const handle, so the walk runs on a second handle to the same tree.
// OwnContents is not called because counting needs no private nodes.
int SymScalar::NodeCount() const {
    SymScalar copy = *this;
    NodeCountFunctional f;
    f.ApplyRecursive(copy);
    return f.Count();
}

int SymScalar::Complexity() const {
    SymScalar copy = *this;
    ComputeComplexityFunctional f;
    f.ApplyRecursive(copy);
    return f.Count();
}

// An expression of another type comes back as it is, with nothing added to the set. Otherwise the
// assumptions join whatever the set already holds and the first operand is returned. One layer is
// taken off per call, so a wrapper nested inside that operand stays.
SymScalar SymScalar::RemoveAssumptions(OrderedSymScalarSet& assumptions) {
    if (type() != rv_expression_with_assumptions) return *this;
    auto* node = As<RVExpressionWithAssumptions>(m_rvalue);
    SymScalarListIterator it(node->Assumptions());
    for (SymScalar* a = it.Head(); a; a = it.Next()) assumptions.add(*a);
    return node->First();
}

// ---- rewrites ----

SymScalar SymScalar::RecursiveExpandTop() {
    // The walk rewrites through this handle, but the evaluated result is only returned, not stored
    // back. Callers that want the finished form must use the return value, since the handle keeps
    // the unevaluated tree.
    RecursiveExpandFunctional f;
    f.ApplyRecursive(*this);
    return m_rvalue->Evaluate();
}

SymScalar SymScalar::ExpandNumDenTop() {
    ExpandNumDenFunctional f;
    f.ApplyRecursive(*this);
    return m_rvalue->Evaluate();
}

SymScalar SymScalar::RationalSimplifyTop() {
    SymScalar copy = *this;
    // The copy starts out sharing its nodes with this tree; taking ownership first keeps the
    // simplification away from the original.
    copy.OwnContents();
    return copy->RationalSimplify()->Evaluate();
}

SymScalar SymScalar::RecursiveRationalSimplify() {
    SymScalar copy = *this;
    copy.OwnContents();
    // One index ties the two inert passes together: what is marked with it before simplifying is
    // what gets released afterwards. The restore has to come before Evaluate, so that evaluation
    // sees the ordinary expression again.
    int32_t index = NextInertificationIndex();
    MakeInertFunctional inert(index);
    inert.ApplyRecursive(copy);
    RationalSimplifyFunctional simplify;
    simplify.ApplyRecursive(copy);
    RemoveInertFunctional restore(index);
    restore.ApplyRecursive(copy);
    return copy->Evaluate();
}

SymScalar SymScalar::DoTanHalfAngleSubstitution(SymScalar angle) {
    SpecificAngleTanHalfAngleSubstitutionFunctional f(angle);
    f.ApplyRecursive(*this);
    return m_rvalue->Evaluate();
}

SymScalar SymScalar::SubstituteIntermediateVariables() {
    SubstituteIVFunctional f;
    f.ApplyRecursive(*this);
    return m_rvalue->Evaluate();
}

SymScalar SymScalar::SubstituteIntermediateVariablesContaining(SymScalar x) {
    SubstituteIVContainingFunctional f(x);
    f.ApplyRecursive(*this);
    return m_rvalue->Evaluate();
}

void SymScalar::RecursiveExtractNumeratorDenominator(SymScalar& numerator, SymScalar& denominator) {
    m_rvalue->ExtractNumeratorDenominator(numerator, denominator, true);
}

SymScalar SymScalar::CollectAndCombine(SymScalar const& x) {
    // Expanding changes this handle too, and throws AlgebraException when the term count passes
    // kMaxExpansionTerms. The polynomial in x is then built from the expanded form.
    ExpandTop();
    Polynomial p(*this, x);
    // The entries are made private before each is simplified on its own, which combines fractions
    // within a coefficient without merging different powers of x. This handle keeps the expanded
    // form and the collected one is returned.
    p.OwnContents();
    RationalSimplifyFunctional simplify;
    p.List().ApplyFunctional(simplify);
    return p.AsSymScalar();
}

namespace {

// A private copy of e rewritten by f, then evaluated.
template <class Functional>
SymScalar RewrittenCopy(SymScalar const& e, Functional& f) {
    // Without OwnContents the functional would rewrite nodes that the caller's expression still
    // shares. The wrappers below therefore leave their own handle as it was.
    SymScalar copy = e;
    copy.OwnContents();
    f.ApplyRecursive(copy);
    return copy->Evaluate();
}

} // namespace

SymScalar SymScalar::RemoveDegreeToRadianWrappers() {
    RemoveDegreeToRadianFunctional f;
    return RewrittenCopy(*this, f);
}

SymScalar SymScalar::DegreeTrigsToRadianTrigs() {
    DegreeTrigsToRadianTrigsFunctional f;
    return RewrittenCopy(*this, f);
}

SymScalar SymScalar::RadianTrigsToDegreeTrigs() {
    RadianTrigsToDegreeTrigsFunctional f;
    return RewrittenCopy(*this, f);
}

SymExpression SymScalar::ConvertTrigsToRadians() { return SymExpression(DegreeTrigsToRadianTrigs()); }

SymExpression SymScalar::ConvertTrigsToDegrees() { return SymExpression(RadianTrigsToDegreeTrigs()); }

// ---- completing the square, tangents ----

SymScalar SymScalar::CompleteSquare(SymScalar const& x) {
    // Any degree other than 2 returns the expression unchanged. Past this test a is the leading
    // coefficient, which the divisions by 2a and 4a rely on.
    if (m_rvalue->PolynomialDegree(x) != 2) return *this;
    // The coefficients with the scale factor applied: the integer
    // coefficients alone would complete a multiple of the expression.
    Polynomial p(*this, x);
    SymScalar a = p.RationalCoefficient(2);
    SymScalar b = p.RationalCoefficient(1);
    SymScalar c = p.RationalCoefficient(0);
    // For 2x^2 + 8x + 3, a = 2, b = 8 and c = 3, so e = x + 8/4 = x + 2. The constant becomes 3 -
    // 64/8 = -5, giving 2(x + 2)^2 - 5.
    SymScalar e = x + b / (SymScalar(2) * a);
    SymScalar result = ((a * pow(e, SymScalar(2))) + c) - pow(b, SymScalar(2)) / (SymScalar(4) * a);
    return result->Evaluate();
}

SymScalar SymScalar::CompleteSquare(SymScalar const& x, SymScalar const& y) {
    // When x is not quadratic here, the work falls to the one-variable form in y, which in turn
    // returns the expression unchanged if y is not quadratic either.
    if (m_rvalue->PolynomialDegree(x) != 2) return CompleteSquare(y);
    Polynomial p(*this, x);
    SymScalar a = p.RationalCoefficient(2);
    SymScalar b = p.RationalCoefficient(1);
    SymScalar c = p.RationalCoefficient(0);
    SymScalar e = x + b / (SymScalar(2) * a);
    // Only the part free of x is completed in y. For x^2 + 6x + y^2 - 4y, c = y^2 - 4y becomes (y
    // - 2)^2 - 4, and the whole becomes (x + 3)^2 - 9 + (y - 2)^2 - 4.
    SymScalar completed_c = c.CompleteSquare(y);
    SymScalar result = ((a * pow(e, SymScalar(2))) - pow(b, SymScalar(2)) / (SymScalar(4) * a)) + completed_c;
    return result->Evaluate();
}

SymScalar SymScalar::TryToMakeTan() {
    SymScalar n;
    SymScalar d;
    m_rvalue->ExtractNumeratorDenominator(n, d, false);
    bool negated = false;
    // A factor of -1 would hide the sine or cosine from the type tests below, so it is taken off
    // and remembered. Other multipliers stay in the numerator.
    if (n->GetNumericMultiplier()->IsMinusOne()) {
        negated = true;
        n = n->CoefficientOfLast();
    }
    static CanonicalComparison const canonical;
    SymScalar t;
    // The function types are tested first, then the arguments must compare equal in canonical
    // order. A quotient such as sin(x)/cos(2x) matches neither branch and is returned unchanged.
    if (n.type() == rv_sin && d.type() == rv_cos && n->First().Compare(d->First(), canonical) == 0) {
        t = n->First();
    } else if (n.type() == rv_cos && d.type() == rv_sin && n->First().Compare(d->First(), canonical) == 0) {
        // The cotangent case uses cos(x)/sin(x) = tan(pi/2 - x), so both branches end in the same
        // tangent call.
        t = SymPi() / SymScalar(2) - n->First();
    } else {
        return *this;
    }
    // Tangent is odd, so the sign removed earlier can go into the argument: -sin(x)/cos(x) becomes
    // tan(-x).
    if (negated) t = -t;
    return tan(t, false);
}

// ---- text ----

CEString SymScalar::AsOutputString(MathDisplayStyle const& style) { return AsMUIObject(style)->AsString(); }

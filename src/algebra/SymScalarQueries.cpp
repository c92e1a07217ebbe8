// Variable lists, containment and the expansion rewrites of SymScalar.

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueLeaves.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarFunctional.h"
#include "algebra/SymScalarFunctionalQuery.h"
#include "algebra/SymScalarList.h"
#include "algebra/polynomial.h"

namespace {

bool NeedsExpansion(SymScalar const& h);

} // namespace

bool HasUnexpandedProduct(SymScalar const& expression) { return NeedsExpansion(expression); }

namespace {

// Whether a product or power of sums is reachable through sums, products and
// positive integer powers.
bool NeedsExpansion(SymScalar const& h) {
    int code = h.type();
    if (code == rv_power) {
        if (!h->IsPolynomialOperator()) return false;
        return h->CanExpand() || NeedsExpansion(h->First());
    }
    if (code != rv_sum && code != rv_product) return false;
    SymScalarListIterator it(As<NaryRValue>(h.GetRValue())->Operands());
    for (SymScalar* o = it.Head(); o; o = it.Next()) {
        if (code == rv_product && o->type() == rv_sum) return true;
        if (NeedsExpansion(*o)) return true;
    }
    return false;
}

// Whether the expression is built of integers, variables, sums, products and
// positive one-digit integer powers alone: what ExpandIntegerPolynomial takes,
// told without multiplying anything.
bool IsPlainIntegerPolynomial(SymScalar const& h) {
    switch (h.type()) {
    case rv_integer: return !As<RVInteger>(h.GetRValue())->Value().IsOverflow();
    case rv_variable: return !As<RVVariable>(h.GetRValue())->IsConstant();
    case rv_sum:
    case rv_product: {
        SymScalarListIterator it(As<NaryRValue>(h.GetRValue())->Operands());
        for (SymScalar* o = it.Head(); o; o = it.Next())
            if (!IsPlainIntegerPolynomial(*o)) return false;
        return true;
    }
    case rv_power: {
        SymScalar const& index = h->Second();
        if (index.type() != rv_integer) return false;
        LongInteger const& n = As<RVInteger>(index.GetRValue())->Value();
        return !n.IsNegative() && !n.IsOverflow() && !n.IsZero() && n.GetLength() == 1 &&
               IsPlainIntegerPolynomial(h->First());
    }
    default: return false;
    }
}

// Multiplies out products and powers of sums, children first, through sums,
// products and powers. Each node on the way is made private before its
// operands are replaced, so trees that share it keep their own shape.
class ExpandFunctional : public SymScalarFunctional {
public:
    void ApplyRecursive(SymScalar& handle) override {
        if (!handle->IsPolynomialOperator() || !NeedsExpansion(handle)) return;
        handle.OwnContents();
        WalkChildren(handle, this);
        Apply(handle);
    }
    void Apply(SymScalar& handle) override {
        if (handle->IsPolynomialOperator()) handle = handle->Expand();
    }
};

// Evaluates every node reached through sums, products and powers, children
// first, on private copies of those nodes.
class PolyEvalFunctional : public SymScalarFunctional {
public:
    void ApplyRecursive(SymScalar& handle) override {
        if (handle->IsPolynomialOperator()) {
            handle.OwnContents();
            WalkChildren(handle, this);
        }
        Apply(handle);
    }
    void Apply(SymScalar& handle) override { handle = handle->EvaluateNode(); }
};

} // namespace

void SymScalar::VarList(OrderedSymScalarSet* set) {
    VarListFunctional f(set);
    f.ApplyRecursive(*this);
}

void SymScalar::PolyVarList(OrderedSymScalarSet* set) {
    PolyVarListFunctional f(set);
    f.ApplyRecursive(*this);
}

void SymScalar::PolyVarListContaining(OrderedSymScalarSet* set, SymScalar const& x) {
    PolyVarListContainingFunctional f(set, x);
    f.ApplyRecursive(*this);
}

bool SymScalar::Contains(SymScalar const& x, bool into_intermediates) {
    if (into_intermediates) {
        RecursiveContainsFunctional f(x);
        f.ApplyRecursive(*this);
        return f.m_result;
    }
    ContainsFunctional f(x);
    f.ApplyRecursive(*this);
    return f.m_result;
}

bool SymScalar::PolyContains(SymScalar const& x) {
    PolyContainsFunctional f(x);
    f.ApplyRecursive(*this);
    return f.m_result;
}

bool SymScalar::Contains(rv_type code) {
    ContainsTypeFunctional f(code);
    f.ApplyRecursive(*this);
    return f.m_result;
}

bool SymScalar::PolyContainsType(rv_type code) {
    PolyContainsTypeFunctional f(code);
    f.ApplyRecursive(*this);
    return f.m_result;
}

SymScalar SymScalar::CommonVariable(SymScalar& other) {
    OrderedSymScalarSet a;
    OrderedSymScalarSet b;
    PolyVarList(&a);
    other.PolyVarList(&b);
    return a.CommonMember(b);
}

SymScalar SymScalar::EvaluatePolynomial() {
    PolyEvalFunctional f;
    f.ApplyRecursive(*this);
    return *this;
}

SymScalar SymScalar::ExpandTop() {
    AlgebraCancel::Check();
    // An integer polynomial multiplied out as a whole reaches the normal form
    // of the steps below without building and sorting every level between.
    SymScalar direct;
    if (m_rvalue->IsPolynomialOperator() && NeedsExpansion(*this) && IsPlainIntegerPolynomial(*this) &&
        ExpandIntegerPolynomial(*this, direct))
        return *this = direct;
    ExpandFunctional f;
    f.ApplyRecursive(*this);
    if (m_rvalue->Length() > kMaxExpansionTerms) throw AlgebraException{0};
    EvaluatePolynomial();
    // An expanded sum inside a sum is counted only once flattened.
    if (m_rvalue->Length() > kMaxExpansionTerms) throw AlgebraException{0};
    return *this;
}

SymScalar SymScalar::RemoveContent(SymScalar const& x) {
    Polynomial p(*this, x);
    p.OwnContents();
    SymScalar content = p.RemoveContent();
    *this = p.AsSymScalar();
    return content;
}

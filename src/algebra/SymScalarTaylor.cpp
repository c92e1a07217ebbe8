// Derivatives at the top of a tree and Taylor approximations about the
// current values of the variables.

#include "algebra/RValueKinds.h"
#include "algebra/RValueLeaves.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarFunctionalMaintenance.h"
#include "algebra/SymScalarList.h"

namespace {

// The variables a Taylor approximation expands in: plain variables (not
// dimension variables) that do not stand for a fixed quantity.
bool ExpandsIn(SymScalar const& v) {
    return v.type() == rv_variable && !As<RVVariable>(v.GetRValue())->ConstantParameter();
}

// Mixed terms also take dimension variables.
bool MixesWith(SymScalar const& v) {
    return v->IsNonIntermediateVariable() && !As<RVVariable>(v.GetRValue())->ConstantParameter();
}

// The numeric value of an expression at the current values of its variables.
SCReal CurrentValue(SymScalar& e) {
    e.RefreshRealValue();
    return e.RealValue();
}

} // namespace

SymScalar SymScalar::Clean() const {
    SymScalar r = m_rvalue->Evaluate();
    EvaluateIVFunctional evaluate;
    evaluate.ApplyRecursive(r);
    return r;
}

SymScalar SymScalar::DerivativeTop(SymScalar& variable) {
    SymScalar c = Clean();
    ClearDependenciesFunctional clear;
    clear.ApplyRecursive(c);
    SymScalar x = variable;
    c->SetDependsOn(x);
    return c->Derivative(variable);
}

SymScalar SymScalar::DelayedDerivativeTop(SymScalar& variable) {
    SymScalar c = Clean();
    ClearDependenciesFunctional clear;
    SymScalar self = *this;
    clear.ApplyRecursive(self);
    SymScalar x = variable;
    c->SetDependsOn(x);
    return SymScalar(new DelayedEvaluationDerivativeRValue(c, x));
}

SymScalar SymScalar::TaylorTerm(SymScalar const& f, SymScalar const& x, SymScalar& factor, SymScalar& derivative) {
    SymScalar F = f;
    F.OwnContents();
    SymScalar X = x;
    X.OwnContents();
    derivative = F.DerivativeTop(X);
    SCReal x0 = X->AsSCReal();
    // The derivative's caches are rebuilt from the current values, whatever
    // state the handles copied from f were in.
    SCReal v = CurrentValue(derivative);
    factor = (X - SymScalar(x0)) * factor;
    return factor * SymScalar(v);
}

SymScalar SymScalar::Linearize() {
    SymScalar s = *this;
    s.OwnContents();
    SymScalarList variables;
    s.DeepVarList(&variables, false);
    s.RefreshRealValue();
    SymScalar result(s.RealValue());
    SymScalarListIterator it(variables);
    for (SymScalar* v = it.Head(); v; v = it.Next()) {
        if (!ExpandsIn(*v)) continue;
        SymScalar factor(1);
        SymScalar derivative;
        result = result + TaylorTerm(*this, *v, factor, derivative);
    }
    return result;
}

SymScalar SymScalar::Quadraticize() {
    SymScalar s = *this;
    s.OwnContents();
    SymScalarList variables;
    s.DeepVarList(&variables, false);
    s.RefreshRealValue();
    SymScalar result = s.Linearize();
    int count = variables.Count();
    for (int i = 0; i < count; ++i) {
        SymScalar v = variables.Element(i);
        if (!ExpandsIn(v)) continue;
        SymScalar f(1);
        SymScalar d;
        TaylorTerm(s, v, f, d);
        SymScalar acc(0);
        SymScalar square_factor = f;
        SymScalar unused;
        acc = acc + TaylorTerm(d, v, square_factor, unused) * SymScalar(new RVReal(SCReal(0.5)));
        for (int j = i + 1; j < count; ++j) {
            SymScalar c = variables.Element(j);
            if (!MixesWith(c)) continue;
            SymScalar mixed_factor = f;
            SymScalar mixed_unused;
            acc = acc + TaylorTerm(d, c, mixed_factor, mixed_unused);
        }
        result = result + acc;
    }
    return result;
}

SymScalar SymScalar::TaylorSeries(int order) {
    switch (order) {
    case 0: return SymScalar(m_value);
    case 1: return Linearize();
    case 2: return Quadraticize();
    default: return *this;
    }
}

// Derivatives held as nodes (d f / d x, delayed or not) and the evaluate-at
// node: their symbolic evaluation, numeric values, derivatives and texts.

#include "algebra/RValueKinds.h"
#include "algebra/RValuePrint.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarFunctionalMaintenance.h"
#include "base/CEString.h"

namespace {
// The same kind of node over the first operand's derivative by y and the
// unchanged second operand.
SymScalar FirstOperandDerivative(BinaryRValue const& node, SymScalar& y) {
    if (node.DependsOnMark() == rv_depends_no) return SymScalar(0);
    return SymScalar(node.CreateSameType(node.Operand(0)->Derivative(y), node.Operand(1)));
}
} // namespace

SymScalar DerivativeRValue::EvaluateNode() {
    static CanonicalComparison const canonical;
    SymScalar f = m_operand[0];
    SymScalar x = m_operand[1];
    // Marks left by an earlier differentiation may name another variable.
    ClearDependenciesFunctional clear;
    clear.ApplyRecursive(f);
    f->SetDependsOn(x);
    SymScalar derivative = f->Derivative(x);
    // An expression that differentiates itself only as this very derivative
    // node would be evaluated again without end: the node stays as it is.
    if (derivative.type() == rv_derivative && derivative->First().Compare(f, canonical) == 0 &&
        derivative->Second().Compare(x, canonical) == 0)
        return SymScalar(this);
    return derivative->Evaluate();
}

SCReal DerivativeRValue::EvaluateNodeReal(SCReal const&, SCReal const& x) const {
    return ApproximateDerivativeAt(m_operand[0], m_operand[1], x);
}

// d (d f / d y) / d x: a delayed derivative stays delayed.
SymScalar DerivativeRValue::Derivative(SymScalar& y) { return FirstOperandDerivative(*this, y); }

SymScalar InertDerivativeRValue::EvaluateNode() { return SymScalar(this); }

void InertDerivativeRValue::PrintNode(PrintContext const& context) const {
    if (context.notation != Notation::Text) {
        DerivativeRValue::PrintNode(context);
        return;
    }
    context.out += L"Diff(";
    m_operand[0]->Print(context);
    context.out += L',';
    m_operand[1]->Print(context);
    context.out += L')';
}

// diff(f,x); NSpire writes d( with f's whole-expression text.
void DerivativeRValue::PrintNode(PrintContext const& context) const {
    switch (context.notation) {
    case Notation::Text:
        context.out += L"diff(";
        m_operand[0]->Print(context);
        context.out += L',';
        m_operand[1]->Print(context);
        context.out += L')';
        return;
    case Notation::NSpire: {
        SymScalar f = m_operand[0];
        context.out += L"d(";
        context.out += f.AsNSpire();
        context.out += L',';
        m_operand[1]->Print(context);
        context.out += L')';
        return;
    }
    default: BinaryRValue::PrintNode(context); return;
    }
}

// (d E / d y) at the same equation.
SymScalar EvaluateAtRValue::Derivative(SymScalar& y) { return FirstOperandDerivative(*this, y); }

// E|x=value.
void EvaluateAtRValue::PrintNode(PrintContext const& context) const {
    if (context.notation != Notation::Text) {
        BinaryRValue::PrintNode(context);
        return;
    }
    m_operand[0]->Print(context);
    context.out += L'|';
    m_operand[1]->Print(context);
}

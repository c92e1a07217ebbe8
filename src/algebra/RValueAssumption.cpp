// Assumptions (e > 0, e < 0) and expressions carrying them: their texts,
// layouts, evaluation and the simplification of an assumption's expression.

#include "algebra/MathMLWriter.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValuePrint.h"
#include "algebra/SymScalar.h"
#include "base/CEString.h"
#include "mathlayout/MathDisplayStyle.h"
#include "mathlayout/MathUIObject.h"

namespace {

// The relation text and MathML element of a sense; empty for a sense that
// states nothing (only from a stream).
wchar_t const* RelationText(int sense) {
    switch (sense) {
    case 0: return L">";
    case 1: return L"<";
    default: return L"";
    }
}

wchar_t const* RelationElement(int sense) {
    switch (sense) {
    case 0: return L"gt";
    case 1: return L"lt";
    default: return L"";
    }
}

// Below 0 counts as negative; 0 itself as positive.
int SignOfValue(SymScalar const& e) { return e.RealValue() < SCReal(0) ? -1 : 1; }

} // namespace

// ---- assumption ----

void RVAssumption::PrintNode(PrintContext const& context) const {
    if (context.notation == Notation::MathML) {
        CEString element(RelationElement(m_code));
        context.out += L"<apply>";
        // An empty element would not be well-formed.
        if (element.empty()) context.out += L"<csymbol>relation</csymbol>";
        else context.out += MathMLWriter::SingleTag(element);
        m_operand[0]->Print(context);
        SymScalar(0)->Print(context);
        context.out += L"</apply>";
        return;
    }
    if (!IsAlgebraSystem(context.notation)) {
        UnaryRValue::PrintNode(context);
        return;
    }
    m_operand[0]->Print(context);
    context.out += RelationText(m_code);
    SymScalar(0)->Print(context);
}

// " | " L > R, where e = L - R: a sum is split into its positive terms and its
// negated negative terms.
SCMUIObject RVAssumption::AsMUIObject(MathDisplayStyle const& style) {
    if (m_code != 0 && m_code != 1) return SCMUIObject();
    SymScalar left = m_operand[0];
    SymScalar right(0);
    if (left.type() == rv_sum) As<SumRValue>(m_operand[0].GetRValue())->SplitPlusAndMinusOperands(left, right);
    return SCMUIObject(CEString(L" | ")) + left->AsMUIObject(style) + SCMUIObject(CEString(RelationText(m_code))) +
           right->AsMUIObject(style);
}

void RVAssumption::ReverseAssumption() {
    if (m_code == 0) m_code = 1;
    else if (m_code == 1) m_code = 0;
}

void RVAssumption::Simplify() {
    while (SimplifyStep()) {
    }
}

bool RVAssumption::SimplifyStep() {
    switch (m_operand[0].type()) {
    case rv_sum: return SimplifySum();
    case rv_product: return SimplifyProduct();
    case rv_power: return SimplifyPower();
    default: return false;
    }
}

// K * U with the sign of K known: the statement is about U, reversed when K
// is negative.
bool RVAssumption::SimplifyProduct() {
    if (m_operand[0].type() != rv_product) return false;
    SymScalar rest;
    int sign = 1;
    SymScalar known = As<ProductRValue>(m_operand[0].GetRValue())->SplitPositiveAndNegativeOperands(rest, sign);
    if (known.IsOne()) return false;
    if (sign < 0) ReverseAssumption();
    m_operand[0] = rest;
    return true;
}

// u^-1 has the sign of u.
bool RVAssumption::SimplifyPower() {
    if (m_operand[0].type() != rv_power) return false;
    SymScalar exponent = m_operand[0]->Second();
    if (!exponent->IsMinusOne()) return false;
    m_operand[0] = m_operand[0]->First();
    return true;
}

// a + b as N + D, where a / b = N / D, when that has fewer nodes; the
// relation follows the current signs of the old and the new expression.
bool RVAssumption::SimplifySum() {
    SymScalar e = m_operand[0];
    if (e.type() != rv_sum || e->Length() != 2) return false;
    int old_count = e.NodeCount();
    int old_sign = SignOfValue(e);
    SymScalar q = e->First() / e->Second();
    q.OwnContents();
    q = q->Evaluate();
    SymScalar numerator, denominator;
    q->ExtractNumeratorDenominator(numerator, denominator, false);
    SymScalar c = numerator + denominator;
    if (c.NodeCount() >= old_count) return false;
    int new_sign = SignOfValue(c);
    m_operand[0] = c->EvaluateNode();
    if (new_sign != old_sign) ReverseAssumption();
    return true;
}

// ---- expression with assumptions ----

void RVExpressionWithAssumptions::PrintNode(PrintContext const& context) const {
    wchar_t const* open = nullptr;
    wchar_t const* close = nullptr;
    switch (context.notation) {
    case Notation::C:
    case Notation::CSharp:
    case Notation::Java:
    case Notation::VB:
    case Notation::VBA:
    case Notation::Code: m_operand[0]->Print(context); return;
    case Notation::Mathematica:
        open = L"{";
        close = L"}";
        break;
    case Notation::Maple:
    case Notation::Mupad:
    case Notation::Derive:
    case Notation::Maxima:
    case Notation::NSpire:
        open = L"[";
        close = L"]";
        break;
    case Notation::MathML:
        open = L"<list>";
        close = L"</list>";
        break;
    default: UnaryRValue::PrintNode(context); return;
    }
    bool commas = context.notation != Notation::MathML;
    context.out += open;
    m_operand[0]->Print(context);
    SymScalarListIterator it(m_assumptions);
    for (SymScalar* assumption = it.Head(); assumption; assumption = it.Next()) {
        if (commas) context.out += L',';
        (*assumption)->Print(context);
    }
    context.out += close;
}

// The expression, and under it one row per assumption.
SCMUIObject RVExpressionWithAssumptions::AsMUIObject(MathDisplayStyle const& style) {
    int count = m_assumptions.Count();
    if (count == 0) return m_operand[0]->AsMUIObject(style);
    auto* grid = new MUIArray(count + 1, 1);
    SCMUIObject handle(grid);
    grid->Cell(0, 0) = m_operand[0]->AsMUIObject(style);
    int row = 1;
    SymScalarListIterator it(m_assumptions);
    for (SymScalar* assumption = it.Head(); assumption; assumption = it.Next(), ++row)
        grid->Cell(row, 0) = (*assumption)->AsMUIObject(style);
    return handle;
}

SymScalar RVExpressionWithAssumptions::EvaluateChildren() {
    SymScalarList evaluated;
    SymScalarListIterator it(m_assumptions);
    for (SymScalar* assumption = it.Head(); assumption; assumption = it.Next())
        evaluated.add((*assumption)->Evaluate());
    return SymScalar(new RVExpressionWithAssumptions(m_operand[0]->Evaluate(), evaluated));
}

SymScalar RVExpressionWithAssumptions::Evaluate() { return RValue::Evaluate(); }

SymScalar RVExpressionWithAssumptions::RationalSimplify() {
    SymScalarList assumptions(m_assumptions);
    assumptions.OwnContents();
    return SymScalar(new RVExpressionWithAssumptions(m_operand[0]->RationalSimplify(), assumptions));
}

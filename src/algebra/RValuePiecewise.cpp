// Piecewise expressions: the piecewise node over its branches, the piece
// (a value and its condition) and the final branch. The branch is chosen
// numerically (a condition holds when its value is above 0), exactly (by the
// conditions' exact tests) or under an assumption (numerically, with the
// condition that selects the branch).

#include <vector>

#include "algebra/MathMLWriter.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValuePrint.h"
#include "algebra/SymScalar.h"
#include "base/CEString.h"
#include "codegen/CodeGenerator.h"
#include "mathlayout/MathDisplayStyle.h"
#include "mathlayout/MathUIObject.h"

namespace {

PieceRValue const* PieceOf(SymScalar const& item) {
    return item.type() == rv_piece ? As<PieceRValue>(item.GetRValue()) : nullptr;
}

OtherwiseRValue const* FinalBranchOf(SymScalar const& item) {
    return item.type() == rv_otherwise ? As<OtherwiseRValue>(item.GetRValue()) : nullptr;
}

// The value of the first piece whose condition is above 0, or of a final
// branch met first; none when no item decides. value_of reads a handle's
// number (cached, refreshed or substituted).
template <class ValueOf>
SCReal ChooseBranch(SymScalarList const& items, ValueOf value_of, SCReal const& none) {
    SymScalarListIterator it(items);
    for (SymScalar* item = it.Head(); item; item = it.Next()) {
        if (PieceRValue const* piece = PieceOf(*item)) {
            if (value_of(piece->Operand(1)) > SCReal(0)) return value_of(piece->Operand(0));
        } else if (OtherwiseRValue const* final_branch = FinalBranchOf(*item)) {
            return value_of(final_branch->Operand(0));
        }
    }
    return none;
}

// The words of a branch in one notation: a piece is piece_open, then the
// value and the condition (condition_first says which comes first) with
// piece_middle between, then piece_close; a final branch is final_open, the
// value, final_close.
struct BranchWords {
    bool condition_first;
    wchar_t const* piece_open;
    wchar_t const* piece_middle;
    wchar_t const* piece_close;
    wchar_t const* final_open;
    wchar_t const* final_close;
};

constexpr BranchWords kBracedBranch{false, L"{", L" , ", L"}", L"{", L" , otherwise }"};
constexpr BranchWords kMathematicaBranch{false, L"{", L" , ", L"}", L"{", L" , True }"};
constexpr BranchWords kMapleBranch{true, L"", L" , ", L"", L"", L""};
constexpr BranchWords kCBranch{true, L"", L" ? ", L" : ", L"", L""};
constexpr BranchWords kVBBranch{true, L"IIf(", L" , ", L" , ", L"", L""};
constexpr BranchWords kListBranch{false, L"[", L" , ", L"]", L"[", L" , otherwise ]"};

// Null for the notations that print a branch otherwise (code, MathML).
BranchWords const* BranchWordsOf(Notation notation) {
    switch (notation) {
    case Notation::Text:
    case Notation::NSpire: return &kBracedBranch;
    case Notation::Mathematica: return &kMathematicaBranch;
    case Notation::Maple: return &kMapleBranch;
    case Notation::C:
    case Notation::CSharp:
    case Notation::Java: return &kCBranch;
    case Notation::VB:
    case Notation::VBA: return &kVBBranch;
    case Notation::Mupad:
    case Notation::Derive:
    case Notation::Maxima: return &kListBranch;
    default: return nullptr;
    }
}

// <tag> operands </tag>, the operands in order.
void PrintMathMLElement(PrintContext const& context, CEString const& tag, SymScalar const* const* operands, int count) {
    context.out += L'<';
    context.out += tag;
    context.out += L'>';
    for (int i = 0; i < count; ++i) (*operands[i])->Print(context);
    context.out += L"</";
    context.out += tag;
    context.out += L'>';
}

} // namespace

// ---- numeric choice ----

SCReal PiecewiseRValue::AsSCReal() const {
    return ChooseBranch(
        m_operands, [](SymScalar const& handle) { return handle.RealValue(); }, SCReal(nt_indeterminate));
}

void PiecewiseRValue::ComputeTempReal() const {
    auto refreshed = [](SymScalar const& handle) {
        RValue* node = handle.GetRValue();
        node->Refresh();
        return node->CachedValue();
    };
    SetCachedValue(ChooseBranch(m_operands, refreshed, SCReal(nt_indeterminate)));
}

SCReal PiecewiseRValue::EvaluateAtReal(SymScalar const& x, SCReal value) const {
    return ChooseBranch(
        m_operands, [&](SymScalar const& handle) { return handle->EvaluateAtReal(x, value); }, SCReal(0));
}

// ---- exact choice ----

SymScalar PiecewiseRValue::EvaluateNode() {
    bool undecided = false;
    SymScalar const* final_value = nullptr;
    SymScalarListIterator it(m_operands);
    for (SymScalar* item = it.Head(); item; item = it.Next()) {
        if (PieceRValue const* piece = PieceOf(*item)) {
            int satisfied = piece->Operand(1)->IsExactlySatisfied();
            if (satisfied == 2) return piece->Operand(0);
            if (satisfied == 0) undecided = true;
        } else if (OtherwiseRValue const* final_branch = FinalBranchOf(*item)) {
            final_value = &final_branch->Operand(0);
        }
    }
    if (undecided || !final_value) return SymScalar(this);
    return *final_value;
}

// ---- choice under an assumption ----

bool PiecewiseRValue::EvaluateWithAssumption(SymScalar& value, SymScalar& condition) const {
    // The conditions of the pieces passed over, joined by "or" as they come.
    SymScalar passed_over;
    bool any_passed_over = false;
    SymScalarListIterator it(m_operands);
    for (SymScalar* item = it.Head(); item; item = it.Next()) {
        if (PieceRValue const* piece = PieceOf(*item)) {
            SymScalar const& piece_condition = piece->Operand(1);
            if (piece_condition.RealValue() > SCReal(0)) {
                value = piece->Operand(0);
                condition = piece_condition;
                return true;
            }
            passed_over =
                any_passed_over ? SymScalar(new LogicalOrRValue(passed_over, piece_condition)) : piece_condition;
            any_passed_over = true;
        } else if (OtherwiseRValue const* final_branch = FinalBranchOf(*item)) {
            value = final_branch->Operand(0);
            condition = SymScalar(new LogicalNotRValue(passed_over));
            return true;
        }
    }
    return false;
}

// ---- derivatives: branch by branch, conditions unchanged ----

// A piece keeps its condition even where neither operand depends on x, so
// that the piecewise node of the derivatives keeps its branches.
SymScalar PieceRValue::Derivative(SymScalar& x) {
    return SymScalar(CreateSameType(m_operand[0]->Derivative(x), m_operand[1]));
}

SymScalar OtherwiseRValue::Derivative(SymScalar& x) { return SymScalar(CreateSameType(m_operand[0]->Derivative(x))); }

// ---- texts ----

void PiecewiseRValue::PrintNode(PrintContext const& context) const {
    switch (context.notation) {
    case Notation::Text: PrintJoined(context, L"piecewise(", L",", L")"); return;
    case Notation::Mathematica: PrintJoined(context, L"Piecewise[{", L",", L"}]"); return;
    case Notation::Maple: PrintJoined(context, L"piecewise(", L",", L")"); return;
    case Notation::Code: context.generator->Piecewise(context, *this); return;
    case Notation::MathML: {
        std::vector<SymScalar const*> items;
        SymScalarListIterator it(m_operands);
        for (SymScalar* item = it.Head(); item; item = it.Next()) items.push_back(item);
        PrintMathMLElement(context, MathMLTag(), items.data(), static_cast<int>(items.size()));
        return;
    }
    case Notation::C:
    case Notation::CSharp:
    case Notation::Java:
    case Notation::VB:
    case Notation::VBA: break;
    default: RValue::PrintNode(context); return;
    }
    // The pieces chain into nested conditionals; without a final branch the
    // chain ends in 0. Visual Basic closes one IIf per piece.
    bool vb = context.notation == Notation::VB || context.notation == Notation::VBA;
    context.out += L'(';
    int pieces = 0;
    SymScalar const* last = nullptr;
    SymScalarListIterator it(m_operands);
    for (SymScalar* item = it.Head(); item; item = it.Next()) {
        (*item)->Print(context);
        if (item->type() == rv_piece) ++pieces;
        last = item;
    }
    if (last && last->type() == rv_piece) context.out += L'0';
    if (vb)
        for (int i = 0; i < pieces; ++i) context.out += L')';
    context.out += L')';
}

void PieceRValue::PrintNode(PrintContext const& context) const {
    if (context.notation == Notation::MathML) {
        SymScalar const* operands[] = {&m_operand[0], &m_operand[1]};
        PrintMathMLElement(context, MathMLTag(), operands, 2);
        return;
    }
    if (context.notation == Notation::Code) {
        CEString condition = TextIn(context, m_operand[1]);
        CEString value = TextIn(context, m_operand[0]);
        context.out += context.generator->Piece(condition, value);
        return;
    }
    BranchWords const* words = BranchWordsOf(context.notation);
    if (!words) return;
    context.out += words->piece_open;
    m_operand[words->condition_first ? 1 : 0]->Print(context);
    context.out += words->piece_middle;
    m_operand[words->condition_first ? 0 : 1]->Print(context);
    context.out += words->piece_close;
}

void OtherwiseRValue::PrintNode(PrintContext const& context) const {
    if (context.notation == Notation::MathML) {
        SymScalar const* operands[] = {&m_operand[0]};
        PrintMathMLElement(context, MathMLTag(), operands, 1);
        return;
    }
    BranchWords const* words = BranchWordsOf(context.notation);
    if (words) context.out += words->final_open;
    m_operand[0]->Print(context);
    if (words) context.out += words->final_close;
}

// A brace before a grid of one row per branch: the value, then the
// condition or "otherwise".
SCMUIObject PiecewiseRValue::AsMUIObject(MathDisplayStyle const& style) {
    int rows = Length();
    if (rows == 0) return SCMUIObject(CEString());
    auto* grid = new MUIArray(rows, 2);
    SCMUIObject grid_handle(grid);
    int row = 0;
    SymScalarListIterator it(m_operands);
    for (SymScalar* item = it.Head(); item; item = it.Next()) {
        if (PieceRValue const* piece = PieceOf(*item)) {
            grid->Cell(row, 0) = piece->Operand(0)->AsMUIObject(style);
            grid->Cell(row, 1) = piece->Operand(1)->AsMUIObject(style);
            ++row;
        } else if (OtherwiseRValue const* final_branch = FinalBranchOf(*item)) {
            SymScalar value = final_branch->Operand(0);
            grid->Cell(row, 0) = value.AsMUIObject(style);
            grid->Cell(row, 1) = SCMUIObject(CEString("otherwise"));
            ++row;
        }
    }
    return SCMUIObject(new MUIPiecewise(grid_handle));
}

// The list node: every notation prints the elements joined by commas between
// the notation's brackets. The list of differential equations prints as a
// procedure in the source languages and without its initial conditions in
// MuPAD and Maxima.

#include "algebra/MathMLWriter.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValuePrint.h"
#include "base/CEString.h"
#include "codegen/CodeGenerator.h"
#include "mathlayout/MathUIObject.h"

CEString ListRValue::MathMLTag() const { return CEString("list"); }
CEString ODEListRValue::MathMLTag() const { return CEString("odelist"); }

// MathML goes to the base class, because the other notations take their brackets from the word
// table and share the comma join.
void ListRValue::PrintNode(PrintContext const& context) const {
    if (context.notation == Notation::MathML) {
        NaryRValue::PrintNode(context);
        return;
    }
    NotationWords const& words = WordsOf(context.notation);
    PrintJoined(context, words.list_open, L",", words.list_close);
}

namespace {

// The procedure the generator writes for the equations.
void PrintProcedure(PrintContext const& context, CodeGenerator& generator, ODEListRValue const& equations) {
    context.out += generator.GenerateDifferentialEquations(&equations, CEString("ODEFunction"), CEString("ODEY"),
                                                           CEString("ODEX"));
}

// The notation alone picks the generator type here, so a fresh generator is made for one print.
// The generator held by the context is used for the code notation instead.
template <class Generator>
void PrintProcedureIn(PrintContext const& context, ODEListRValue const& equations) {
    Generator generator;
    PrintProcedure(context, generator, equations);
}

} // namespace

void ODEListRValue::PrintNode(PrintContext const& context) const {
    switch (context.notation) {
    case Notation::Code: PrintProcedure(context, *context.generator, *this); return;
    case Notation::C: PrintProcedureIn<CCodeGenerator>(context, *this); return;
    case Notation::Java: PrintProcedureIn<JavaCodeGenerator>(context, *this); return;
    case Notation::CSharp: PrintProcedureIn<CSharpCodeGenerator>(context, *this); return;
    case Notation::VB: PrintProcedureIn<VBCodeGenerator>(context, *this); return;
    case Notation::VBA: PrintProcedureIn<VBACodeGenerator>(context, *this); return;
    case Notation::Mupad:
    case Notation::Maxima: CodeGenerator::StripInitialConditionsFromODEs(*this)->Print(context); return;
    // The equations stand directly inside the list's own element, with no apply wrapper and no
    // separators: two equations A and B print as the opening tag, A, B and the closing tag.
    case Notation::MathML: {
        CEString tag = MathMLTag();
        context.out += L'<';
        context.out += tag;
        context.out += L'>';
        SymScalarListIterator it(m_operands);
        for (SymScalar* equation = it.Head(); equation; equation = it.Next()) (*equation)->Print(context);
        context.out += L"</";
        context.out += tag;
        context.out += L'>';
        return;
    }
    // The remaining notations print a plain bracketed list. The qualified call bypasses virtual
    // dispatch, which would lead straight back into this method.
    default: ListRValue::PrintNode(context);
    }
}

// Lays the equations out in one column, a row per equation in list order. An empty list gives an
// empty text, so no grid with zero rows is built.
SCMUIObject ODEListRValue::AsMUIObject(MathDisplayStyle const& style) {
    int rows = Length();
    if (rows == 0) return SCMUIObject(CEString());
    // The grid is sized from Length() before the walk, so that count must match what the iterator
    // yields. The raw pointer serves to fill cells while the handle made next is what gets
    // returned.
    auto* grid = new MUIArray(rows, 1);
    SCMUIObject layout(grid);
    SymScalarListIterator it(m_operands);
    int row = 0;
    for (SymScalar* equation = it.Head(); equation; equation = it.Next())
        grid->Cell(row++, 0) = (*equation)->AsMUIObject(style);
    return layout;
}

std::unique_ptr<NaryRValue> ListRValue::CreateSameType(SymScalarList const& operands) const {
    return std::make_unique<ListRValue>(operands);
}

// Keeps the derived type when a list is rebuilt from new operands; a plain list here would lose
// the procedure printing and the column layout.
std::unique_ptr<NaryRValue> ODEListRValue::CreateSameType(SymScalarList const& operands) const {
    return std::make_unique<ODEListRValue>(operands);
}

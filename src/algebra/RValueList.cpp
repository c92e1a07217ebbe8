// The list node: every notation prints the elements joined by commas between
// the notation's brackets, except that a list of differential equations in
// code is written by the generator.

#include "algebra/RValueArithmetic.h"
#include "algebra/RValuePrint.h"
#include "base/CEString.h"
#include "codegen/CodeGenerator.h"

CEString ListRValue::MathMLTag() const { return CEString("list"); }
CEString ODEListRValue::MathMLTag() const { return CEString("odelist"); }

void ListRValue::PrintNode(PrintContext const& context) const {
    if (context.notation == Notation::MathML) {
        NaryRValue::PrintNode(context);
        return;
    }
    NotationWords const& words = WordsOf(context.notation);
    PrintJoined(context, words.list_open, L",", words.list_close);
}

// In code the generator writes the function of the differential equations.
void ODEListRValue::PrintNode(PrintContext const& context) const {
    if (context.notation != Notation::Code) {
        ListRValue::PrintNode(context);
        return;
    }
    context.out += context.generator->GenerateDifferentialEquations(this, CEString("ODEFunction"), CEString("ODEY"),
                                                                    CEString("ODEX"));
}

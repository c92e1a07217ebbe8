// The list node: every notation prints the elements joined by commas between
// the notation's brackets.

#include "algebra/RValueArithmetic.h"
#include "algebra/RValuePrint.h"
#include "base/CEString.h"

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

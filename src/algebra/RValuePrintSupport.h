#pragma once

// Shared by the printers of the arithmetic kinds: the joined form of n-ary
// nodes and the one-call printers of every text notation.

#include "algebra/RValueBases.h"
#include "base/CEString.h"

namespace rv_print {

// open, the operands printed by print with sep between neighbours, close.
template <class Print>
CEString Join(NaryRValue const& node, char const* open, char const* sep, char const* close, Print print) {
    CEString text(open);
    CEString separator(sep);
    SymScalarListIterator it(node.Operands());
    bool first = true;
    for (SymScalar* operand = it.Head(); operand; operand = it.Next()) {
        if (!first) text += separator;
        first = false;
        text += print(*operand);
    }
    text += CEString(close);
    return text;
}

}  // namespace rv_print

// One text printer per notation for the n-ary join and the power operator
// form: the shape is written once, the operand printer differs.
#define LUMBRA_FOR_EACH_FLAG_NOTATION(X) \
    X(AsMathematicaString)               \
    X(AsJavaString)                      \
    X(AsMapleString)                     \
    X(AsMupadString)                     \
    X(AsDeriveString)                    \
    X(AsMaximaString)                    \
    X(AsNSpireString)

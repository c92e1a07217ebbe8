// A sum of plain variables evaluated in one step: the operand handles are
// copied once, straight into the order of the variables' names, and the
// normal form goes on from the ordered node as the general steps do.

#include <memory>
#include <utility>

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueSorting.h"
#include "algebra/SymScalarList.h"

bool SumRValue::EvaluateOrderedCopy(SymScalar& result) {
    // Most sums that are not of this shape tell so at either end.
    if (Length() < 2 || m_operands.first()->type() != rv_variable || m_operands.tail()->type() != rv_variable)
        return false;
    auto sum = std::make_unique<SumRValue>();
    SCReal value(0);
    bool copied = false;
    if (!CopyVariablesInCanonicalOrder(m_operands, sum->m_operands, value, copied)) return false;
    // In order already: the general path goes on from this very node.
    if (!copied) {
        result = EvaluateOrderedNode();
        return true;
    }
    SymScalar ordered(std::move(sum), value);
    result = As<SumRValue>(ordered.GetRValue())->EvaluateOrderedNode();
    return true;
}

// Reading a layout's text form back as an expression.

#include "algebra/SymExpression.h"
#include "algebra/SymScalar.h"
#include "base/Downcast.h"
#include "mathlayout/MathUIObject.h"

// Goes through the printed text: print, repair, parse. A null handle gives false and leaves out
// untouched.
bool SCMUIObject::GetSymExpression(SymExpression& out, bool evaluate, bool coordinates) const {
    if (!m_object) return false;
    CEString text = m_object->AsString();
    if (coordinates) {
        CleanupCoordinates(text);
    } else {
        BalanceParentheses(text);
    }
    return ParseLayoutText(text, evaluate, out);
}

bool SCMUIObject::GetSymExpressions(SymExpression& first, SymExpression& second, bool evaluate,
                                    bool coordinates) const {
    // A grid supplies its first column: row 0 for first, row 1 for second. One successful cell is
    // enough for true, so the other result may be unset.
    if (m_object && m_object->Type() == 7) {
        auto* grid = As<MUIArray>(m_object);
        if (grid->rows < 1 || grid->columns < 1) return false;
        bool const got_first = grid->Cell(0, 0).GetSymExpression(first, evaluate, coordinates);
        bool const got_second = grid->rows >= 2 && grid->Cell(1, 0).GetSymExpression(second, evaluate, coordinates);
        return got_first || got_second;
    }
    // Anything but a grid is a single expression, and second becomes 0.
    second = SymExpression(SymScalar(0));
    return GetSymExpression(first, evaluate, coordinates);
}

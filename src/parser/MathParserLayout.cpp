// The parser behind the layout tree's reading of its own texts.

#include "algebra/RValue.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalar.h"
#include "mathlayout/MathUIObject.h"
#include "parser/MathParser.h"

bool ParseLayoutText(CEString const& text, bool evaluate, SymExpression& out) {
    MathParser parser(true, false, false);
    SymExpression parsed = parser.Parse(text, evaluate);
    if (parser.ErrorCode() != 0) return false;
    // A parse can finish with error code 0 and still give a scalar of type rv_error. Rejecting it
    // before the assignment keeps out unchanged whenever the result is false.
    if (parsed.ExpressionType() == 1 && parsed.GetObject()->AsScalar().type() == rv_error) return false;
    out = parsed.GetObject()->EvaluateAsExpression();
    return true;
}

// The driver of the expression parser: implicit products, the parse, and the
// definitions of user functions.

#include "parser/MathParser.h"

#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValueLeaves.h"
#include "algebra/SymExpression.h"
#include "algebra/SymFunction.h"
#include "algebra/SymScalar.h"
#include "base/Downcast.h"
#include "numeric/LayoutWork.h"
#include "parser/AlgebraParserReduce.h"

// Turns a text into an expression: implicit products are written in, the grammar parser pulls
// tokens from the lexer, and a top-level equation passes through ProcessEqual before the optional
// evaluation. An SSException ends here as a stored code and message plus an error node, while an
// empty result gives an error node with code 0 and leaves ErrorCode() at success.
MathParser::~MathParser() = default;

SymExpression MathParser::Parse(CEString const& text, bool evaluate) {
    // A figure rebuilt by a search parses its texts again: a long one counts as what it costs.
    CountLayoutWork(kLayoutStepsPerParsedCharacter * text.size());
    // Needs a name of its own: the lexer keeps a reference to this text until the parse ends.
    CEString const rewritten = InsertImplicitProducts(text);
    AlgebraParserLexClass lexer(rewritten);
    AlgebraParserYaccClass parser(lexer, *this);
    // Clears the code alone; ErrorText() keeps the message of the last failed parse.
    m_error_code = 0;
    SymExpression result;
    try {
        result = parser.Parse();
    } catch (SSException const& error) {
        m_error_code = error.code;
        m_error_text = error.message;
        return SymExpression(SymScalar(new RVError(error.code)));
    }
    if (result.IsEmpty()) return SymExpression(SymScalar(new RVError(0)));
    if (result.ExpressionType() == 1) {
        SymScalar scalar = result.GetObject()->AsScalar();
        if (scalar.type() == rv_equal) result = SymExpression(ProcessEqual(scalar));
    }
    if (evaluate) result = result.GetObject()->EvaluateAsExpression();
    return result;
}

SymScalar MathParser::ProcessEqual(SymScalar const& equation) {
    SymScalar copy = equation;
    SymScalar left = copy->First();
    // y = 2 stops here and f(2) = 3 at the variable test below; both come back as plain equations.
    if (left.type() != rv_function_application) return copy;
    SymFunction function = As<FunctionApplication>(left.GetRValue())->Function();
    if (function.type() != sym_function_generic) return copy;
    SymScalar variable = left->First();
    if (variable.type() != rv_variable) return copy;
    variable.OwnContents();
    // For f(x) = x^2 the body is x^2 over x. It replaces the sketch that f got when its call was
    // parsed.
    SymFunction body(new SymFunctionBody(copy->Second(), variable));
    function->SetSketch(body);
    SymScalar defined(new FunctionApplication(function, variable));
    SymScalar definition(new FunctionApplication(body, variable));
    return SymScalar(new FunctionDefinition(defined, definition));
}

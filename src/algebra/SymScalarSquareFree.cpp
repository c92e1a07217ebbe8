// Square-free factoring of sums over their common denominator and in their
// own polynomial variable, with the non-polynomial parts held inert.

#include "algebra/RValueArithmetic.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"

SymScalar SymScalar::SquareFreeFactor(bool in_own_variable, bool keep_content) {
    if (type() != rv_sum) return *this;
    if (!in_own_variable) {
        SymScalar numerator;
        SymScalar denominator;
        As<SumRValue>(m_rvalue)->PutOverCommonDenominator(numerator, denominator);
        // Passing true sends each half down the path below, so the common denominator is taken
        // only once. A half that is not a sum returns unchanged.
        numerator = numerator.SquareFreeFactor(true, false);
        denominator = denominator.SquareFreeFactor(true, false);
        return (numerator / denominator)->Evaluate();
    }
    OrderedSymScalarSet variables;
    PolyVarList(&variables);
    if (variables.Count() == 0) return *this;
    SymScalar x = *variables.tail();

    SymScalar c = *this;
    c.OwnContents();
    // The tree and its variable are made inert under separate indices, and both must be released
    // before the final Evaluate.
    int k1 = c.MakeInert();
    int k2 = x.MakeInert();
    SymScalar content = c.RemoveContent(x);
    SymScalar s = c.SquareFreeFactor(x);
    if (!content.IsOne()) {
        // The content is factored in a variable of its own; passing true there leaves that
        // factor's own content whole, which ends the recursion.
        if (!keep_content) content = content.SquareFreeFactor(true, true);
        s = s * content;
    }
    s.RemoveInert(static_cast<unsigned int>(k1));
    s.RemoveInert(static_cast<unsigned int>(k2));
    return s->Evaluate();
}

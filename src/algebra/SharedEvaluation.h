#pragma once

// Evaluation of an expression whose subexpressions are shared nodes. A tree the
// solver built by substitution holds the same node under many parents, and a
// plain evaluation walks it once per path, so that its work grows with the tree
// written out, not with its nodes. While a scope stands, a shared node of its
// expression is evaluated at its first occurrence and every other occurrence
// takes that result: the work grows with the distinct nodes.
//
// Only the nodes of the expression the scope was opened on are remembered. They
// stay alive while the expression is held, so no address is taken by another
// node meanwhile; nodes made during the evaluation are never remembered.

#include <unordered_map>
#include <unordered_set>

#include "algebra/SymScalar.h"

class RValue;

class SharedEvaluationScope {
public:
    // The expression must outlive the scope.
    explicit SharedEvaluationScope(SymScalar const& expression);
    ~SharedEvaluationScope();
    SharedEvaluationScope(SharedEvaluationScope const&) = delete;
    SharedEvaluationScope& operator=(SharedEvaluationScope const&) = delete;

    // The result of the node evaluated earlier in the innermost scope, or null.
    static SymScalar const* Known(RValue const* node);
    // Keeps the result of a shared node of the innermost scope's expression.
    static void Keep(RValue const* node, SymScalar const& result);

private:
    // Nodes met more than once on the walk of the expression. Looked up by
    // address alone, never walked in order.
    std::unordered_set<RValue const*> m_shared;
    std::unordered_map<RValue const*, SymScalar> m_results;
    SharedEvaluationScope* m_outer;
};

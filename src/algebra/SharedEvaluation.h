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

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "algebra/SymScalar.h"
#include "base/CEString.h"

class CodeGenerator;
class RValue;
struct PrintContext;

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

// Printing of such an expression as a line of generated code. A plain print
// writes a shared node's text once per path, and each print of a sum or
// product copies its operands' texts. While a scope stands, a shared node of its
// expression printed with the scope's generator is printed at its first
// occurrence and every other occurrence appends that text: the work of the
// nodes grows with the distinct nodes. The bounds of a printing call still
// hold as if each occurrence were printed again (RValue::Print).
class SharedPrintScope {
public:
    // What printing a shared node took: its text and what the bounds of the
    // printing call count of it (RValue::Print).
    struct Printed {
        CEString text;
        // Node prints, this one among them.
        int64_t nodes = 0;
        // Nested node prints at the deepest, this one as the first.
        int depth = 0;
        // The largest size a nested print found the buffer at, past where
        // this node began, and any other buffer written meanwhile at.
        int64_t own_peak = 0;
        int64_t other_peak = 0;
    };

    // The expression must outlive the scope.
    SharedPrintScope(SymScalar const& expression, CodeGenerator& generator);
    ~SharedPrintScope();
    SharedPrintScope(SharedPrintScope const&) = delete;
    SharedPrintScope& operator=(SharedPrintScope const&) = delete;

    // The innermost scope when node is a shared node of its expression and the
    // context the plain code of its generator; null otherwise.
    static SharedPrintScope* Of(RValue const* node, PrintContext const& context);
    Printed const* Known(RValue const* node) const;
    void Keep(RValue const* node, Printed printed);

private:
    // Looked up by address alone, never walked in order.
    std::unordered_set<RValue const*> m_shared;
    std::unordered_map<RValue const*, Printed> m_printed;
    CodeGenerator* m_generator;
    SharedPrintScope* m_outer;
};

/*
 * Finds the nodes an expression reaches by more than one path and keeps their results or printed
 * texts while a scope object lives. Opening a scope walks the expression once, then makes the
 * scope the innermost on its thread; evaluation and printing ask Known before working on a node
 * and call Keep afterwards. Scopes nest, and each destructor reinstates the one before it, so they
 * must end in reverse order of opening.
 */
#include "algebra/SharedEvaluation.h"

#include "algebra/RValue.h"
#include "algebra/RValuePrint.h"
#include "algebra/SymScalarFunctionalBase.h"

#include <utility>

namespace {

// Each thread has its own innermost scope, so a scope opened on one thread has no effect on
// another.
thread_local SharedEvaluationScope* g_current = nullptr;
thread_local SharedPrintScope* g_printing = nullptr;

// Each node once, below the intermediate variables as evaluation stops there.
class SharedNodes : public SymScalarFunctional {
public:
    explicit SharedNodes(std::unordered_set<RValue const*>& shared) : m_shared(shared) {}
    void ApplyRecursive(SymScalar& handle) override {
        RValue* node = handle.GetRValue();
        if (!node) return;
        // A second meeting marks the node and stops there, which keeps the walk linear in distinct
        // nodes. If a + b hangs under two parents, the sum is marked, but a and b are met once
        // through it and stay unmarked.
        if (!m_seen.insert(node).second) {
            m_shared.insert(node);
            return;
        }
        node->ApplyFunctionalToChildren(this);
    }
    void Apply(SymScalar&) override {}

private:
    std::unordered_set<RValue const*>& m_shared;
    std::unordered_set<RValue const*> m_seen;
};

void FindSharedNodes(SymScalar const& expression, std::unordered_set<RValue const*>& shared) {
    SymScalar walked = expression;
    SharedNodes walk(shared);
    walk.ApplyRecursive(walked);
}

} // namespace

SharedEvaluationScope::SharedEvaluationScope(SymScalar const& expression) : m_outer(g_current) {
    // The walk finishes before the scope is installed, so no lookup sees a half-built set.
    FindSharedNodes(expression, m_shared);
    g_current = this;
}

SharedEvaluationScope::~SharedEvaluationScope() { g_current = m_outer; }

SymScalar const* SharedEvaluationScope::Known(RValue const* node) {
    if (!g_current) return nullptr;
    auto const at = g_current->m_results.find(node);
    // The pointer stays valid while further results are added, since unordered_map does not move
    // its elements when it rehashes. It ends with the scope.
    return at == g_current->m_results.end() ? nullptr : &at->second;
}

void SharedEvaluationScope::Keep(RValue const* node, SymScalar const& result) {
    // Nodes met only once are dropped here, so callers may offer every result without testing
    // first.
    if (!g_current || !g_current->m_shared.count(node)) return;
    g_current->m_results.emplace(node, result);
}

SharedPrintScope::SharedPrintScope(SymScalar const& expression, CodeGenerator& generator)
    : m_generator(&generator), m_outer(g_printing) {
    FindSharedNodes(expression, m_shared);
    g_printing = this;
}

SharedPrintScope::~SharedPrintScope() { g_printing = m_outer; }

SharedPrintScope* SharedPrintScope::Of(RValue const* node, PrintContext const& context) {
    SharedPrintScope* scope = g_printing;
    // A stored text can stand in only for a print that would produce the same characters, so any
    // departure from the scope's generator and this exact context falls back to ordinary printing.
    if (!scope || context.notation != Notation::Code || context.generator != scope->m_generator ||
        context.format != 15 || context.index_form || context.writer || context.read_back ||
        !scope->m_shared.count(node))
        return nullptr;
    return scope;
}

SharedPrintScope::Printed const* SharedPrintScope::Known(RValue const* node) const {
    auto const at = m_printed.find(node);
    return at == m_printed.end() ? nullptr : &at->second;
}

void SharedPrintScope::Keep(RValue const* node, Printed printed) { m_printed.emplace(node, std::move(printed)); }

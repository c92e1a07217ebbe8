#include "algebra/SharedEvaluation.h"

#include "algebra/RValue.h"
#include "algebra/SymScalarFunctionalBase.h"

namespace {

thread_local SharedEvaluationScope* g_current = nullptr;

// Each node once, below the intermediate variables as evaluation stops there.
class SharedNodes : public SymScalarFunctional {
public:
    explicit SharedNodes(std::unordered_set<RValue const*>& shared) : m_shared(shared) {}
    void ApplyRecursive(SymScalar& handle) override {
        RValue* node = handle.GetRValue();
        if (!node) return;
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

} // namespace

SharedEvaluationScope::SharedEvaluationScope(SymScalar const& expression) : m_outer(g_current) {
    SymScalar walked = expression;
    SharedNodes walk(m_shared);
    walk.ApplyRecursive(walked);
    g_current = this;
}

SharedEvaluationScope::~SharedEvaluationScope() { g_current = m_outer; }

SymScalar const* SharedEvaluationScope::Known(RValue const* node) {
    if (!g_current) return nullptr;
    auto const at = g_current->m_results.find(node);
    return at == g_current->m_results.end() ? nullptr : &at->second;
}

void SharedEvaluationScope::Keep(RValue const* node, SymScalar const& result) {
    if (!g_current || !g_current->m_shared.count(node)) return;
    g_current->m_results.emplace(node, result);
}

/*
 * Supplies the small steps the simplifier's passes are built from: unsharing a tree, renormalising
 * it, walking a morpher over it and searching it for node kinds. Steps that rewrite the tree do so
 * on a private copy and return it. Steps that search, or that update definitions, walk a second
 * handle to the same tree, because the walkers take a non-const reference. Updates to definitions
 * take effect through the shared intermediate variables and are therefore seen by every expression
 * that holds them.
 */
#include "algebra/simplifySupport.h"

#include "algebra/ExpressionMorpher.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarFunctionalMaintenance.h"
#include "algebra/SymScalarFunctionalQuery.h"
#include "algebra/SymScalarFunctionalSimplify.h"

namespace simplify_support {

SymScalar PrivateCopy(SymScalar const& x) {
    SymScalar copy(x);
    // Copying the handle alone would still point at x's nodes; this call separates them.
    copy.OwnContents();
    return copy;
}

SymScalar Evaluated(SymScalar const& x) { return x->Evaluate(); }

SymScalar ApplyEverywhere(ExpressionMorpher& morpher, SymScalar const& x) {
    SymScalar copy = PrivateCopy(x);
    RecursiveApplyMorpherFunctional walk(&morpher, true);
    walk.ApplyRecursive(copy);
    return copy;
}

namespace {

// Whether a node of one of the kinds occurs anywhere, definitions of
// intermediate variables included; each shared node is entered once.
class ContainsKindsAnywhereFunctional : public SymScalarFunctional {
public:
    explicit ContainsKindsAnywhereFunctional(std::initializer_list<rv_type> kinds) : m_kinds(kinds) {}

    void ApplyRecursive(SymScalar& handle) override {
        // Without the memo, a definition used in many places would be searched again at each use,
        // and nested definitions would multiply the work.
        if (m_found || !m_memo.FirstArrival(handle)) return;
        Apply(handle);
        if (m_found) return;
        WalkChildren(handle, this);
        if (handle.type() == rv_intermediate_variable) {
            // Definitions are entered by an explicit step here, so an integral that occurs only in
            // a variable's definition is found, whereas ContainsKind would miss it.
            SymScalar definition = As<RVIntermediateVariable>(handle.GetRValue())->Definition();
            ApplyRecursive(definition);
        }
    }
    void Apply(SymScalar& handle) override {
        for (rv_type kind : m_kinds) m_found = m_found || handle.type() == kind;
    }

    bool m_found = false;

private:
    // An initializer_list does not own its elements, so the functional must not outlive the
    // caller's list; ApplyEverywhere uses it only within its own call.
    std::initializer_list<rv_type> m_kinds;
    SharedNodeMemo m_memo;
};

} // namespace

SymScalar ApplyEverywhere(ExpressionMorpher& morpher, SymScalar const& x, std::initializer_list<rv_type> kinds) {
    ContainsKindsAnywhereFunctional find(kinds);
    SymScalar walked(x);
    find.ApplyRecursive(walked);
    // x comes back still sharing its nodes, so a caller that wants to edit the result in place
    // must take a private copy first.
    if (!find.m_found) return x;
    return ApplyEverywhere(morpher, x);
}

void EvaluateEveryDefinition(SymScalar const& x) {
    EvaluateIVFunctional walk;
    SymScalar walked(x);
    walk.ApplyRecursive(walked);
}

void SimplifyEveryDefinition(ExpressionMorpher& morpher, SymScalar const& x) {
    SimplifyIVFunctional walk(&morpher);
    SymScalar walked(x);
    walk.ApplyRecursive(walked);
}

bool ContainsKind(SymScalar const& x, rv_type code) {
    SymScalar walked(x);
    return walked.Contains(code);
}

int NodeCount(SymScalar const& x) { return x.NodeCount(); }

SymScalar ExpandedTop(SymScalar const& x) {
    SymScalar copy = PrivateCopy(x);
    return copy.ExpandTop();
}

SymScalar ExpandedNumDenTop(SymScalar const& x) { return PrivateCopy(x).ExpandNumDenTop(); }

SymScalar RationalSimplifiedTop(SymScalar const& x) { return SymScalar(x).RationalSimplifyTop(); }

} // namespace simplify_support

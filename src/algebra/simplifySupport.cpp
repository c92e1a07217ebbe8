#include "algebra/simplifySupport.h"

#include "algebra/ExpressionMorpher.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarFunctionalMaintenance.h"
#include "algebra/SymScalarFunctionalQuery.h"
#include "algebra/SymScalarFunctionalSimplify.h"

namespace simplify_support {

SymScalar PrivateCopy(SymScalar const& x) {
    SymScalar copy(x);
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

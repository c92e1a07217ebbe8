#include <memory>

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "model/CFModel.h"

CEString CFModel::RedundantConstraint(GeometryEngineNameBasedInterface& nbi) {
    CEString found;
    CFConstructionList::Walk walk(m_constructions);
    while (CFConstruction* element = walk.next()) {
        if (!element->IsDisabled() && !element->IsEliminated(nbi)) found = element->Name();
    }
    return found;
}

void CFModel::RemoveRedundantConstraints(GeometryEngineNameBasedInterface& nbi) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return;
    for (int pass = 0; pass < 100; ++pass) {
        if (!engine->IsOverConstrained()) return;
        const CEString name = RedundantConstraint(nbi);
        if (name.empty()) return;
        nbi.RemoveObject(name, NullObjectNotificationCallBack, true);
        // A removal that did not take leaves the engine as it was: a further
        // pass would only take constraints the engine still uses.
        const bool removed = !engine->LookupObject(name);
        if (CFConstruction* element = ConstructionFor(name)) {
            DisableConstruction(element);
            OverconstraintError(nbi, element);
        } else {
            m_errors.push_back(std::make_unique<CFErrorWithContext>(std::make_unique<ConstraintError>(CEString(), name),
                                                                    0, CEString(L"RemoveRedundantConstraints")));
        }
        if (!removed) return;
    }
}

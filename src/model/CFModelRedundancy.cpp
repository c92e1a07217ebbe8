#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/Downcast.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/SegmentEnds.h"
#include "geometry/conengn.h"
#include "geometry/conobj.h"
#include "geometry/edgeConstraint.h"
#include "geometry/geometry_type.h"
#include "geometry/vertex.h"
#include "model/CFConstraint.h"
#include "model/CFConstructionDerived.h"
#include "model/CFConstructionTransform.h"
#include "model/CFLocationConstraint.h"
#include "model/CFModel.h"

namespace {

// A constraint that fixes a point or a radius at numbers the program wrote, in place or
// through value names: it says most plainly what the user wants, so it is the last to be
// taken as redundant. The place of a point's image is not one: its map puts the point
// already, and the place only asks what the map must give.
bool FixesOutright(CFModel& model, CFConstruction* element) {
    double value = 0;
    if (auto* coordinates = dynamic_cast<CFConstrainCoordinates*>(element))
        return model.isGivenNumber(coordinates->m_x, value) && model.isGivenNumber(coordinates->m_y, value) &&
               !model.IsTransformImage(coordinates->m_point);
    if (auto* radius = dynamic_cast<CFConstrainRadius*>(element)) return model.isGivenNumber(radius->m_value, value);
    return false;
}

} // namespace

CEString CFModel::RedundantConstraint(GeometryEngineNameBasedInterface& nbi) {
    // The last candidate in command order, passing over those that fix a point or a
    // radius outright while another candidate remains: among constraints that are only
    // consistent together the choice is open, and a fixed number is what the user meant.
    // A point's image under a map is passed over before them: the image's line makes the
    // point, which would go with it, and the place given to a point a fixed map already puts
    // somewhere is the line the others imply.
    CEString found, fixed, image;
    CFConstructionList::Walk walk(m_constructions);
    while (CFConstruction* element = walk.next()) {
        // A held constraint is not in the graph: removing it frees nothing.
        if (element->IsDisabled() || HeldConstraint(element) || element->IsEliminated(nbi)) continue;
        if (dynamic_cast<CFConstrainTransformImage*>(element)) image = element->Name();
        else (FixesOutright(*this, element) ? fixed : found) = element->Name();
    }
    return !found.empty() ? found : !fixed.empty() ? fixed : image;
}

void CFModel::RemoveRedundantConstraints(GeometryEngineNameBasedInterface& nbi) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return;
    // The removed constraints, kept to be measured on the figure the rest gives.
    std::vector<SCGObject> removed_objects;
    for (int pass = 0; pass < 100; ++pass) {
        if (!engine->IsOverConstrained()) break;
        const CEString name = RedundantConstraint(nbi);
        if (name.empty()) break;
        if (SCGObject object = engine->LookupObject(name)) {
            // The ends are held too: a measure of the removed constraint reads them.
            if (auto* joined = dynamic_cast<edge*>(object.get())) {
                if (joined->first()) removed_objects.push_back(SCGObject(joined->first()));
                if (joined->second()) removed_objects.push_back(SCGObject(joined->second()));
            }
            removed_objects.push_back(object);
        }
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
        if (!removed) break;
    }
    if (removed_objects.empty() || engine->ResolveConstraints(false) != 0) return;
    MeetByBranches(nbi, removed_objects);
}

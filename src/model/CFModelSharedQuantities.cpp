// A free variable that a radius reads beside a distance or another radius: the radius of a
// circle through a point is the distance of its centre from that point, so the two are
// fixed together as two distances are, and the variable is measured from the first.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/geometry_type.h"
#include "model/CFConstraint.h"
#include "model/CFConstructionBasic.h"
#include "model/CFModel.h"

CFConstrainDistance* CFModel::SharedReadingFor(CFConstruction* element) {
    if (auto* distance = dynamic_cast<CFConstrainDistance*>(element)) return distance;
    auto* radius = dynamic_cast<CFConstrainRadius*>(element);
    if (!radius) return nullptr;
    for (auto const& [line, reading] : m_shared_readings)
        if (line == element) return static_cast<CFConstrainDistance*>(reading.get());
    // The radius of a circle about a centre through a point, its own or one a line names.
    auto* circle = dynamic_cast<CFConstructCircle*>(ConstructionFor(radius->m_circle));
    if (!circle || circle->IsDisabled() || circle->m_centre.empty() || circle->m_point.empty()) return nullptr;
    auto reading = std::make_unique<CFConstrainDistance>(circle->m_centre, circle->m_point, radius->m_value);
    reading->Stamp(radius->GetLine(), radius->GetCommand());
    reading->SetProgramName(radius->ProgramName());
    reading->SetDisabled(radius->IsDisabled());
    CFConstrainDistance* made = reading.get();
    m_shared_readings.emplace_back(element, std::move(reading));
    return made;
}

CFConstruction* CFModel::SharedReading(CFConstruction* element) const {
    CFConstruction* found = element;
    for (auto const& [line, reading] : m_shared_readings) {
        reading->SetDisabled(line->IsDisabled());
        if (line == element) found = reading.get();
    }
    return found;
}

bool CFModel::SharedPairsReadRadius(std::vector<SharedVariableDistances> const& pairs) const {
    return std::any_of(pairs.begin(), pairs.end(), [this](SharedVariableDistances const& pair) {
        return std::any_of(m_shared_readings.begin(), m_shared_readings.end(), [&pair](auto const& entry) {
            return entry.second.get() == pair.measuring || entry.second.get() == pair.equal;
        });
    });
}

bool CFModel::BuildSharedLengthsEquality(GeometryEngineNameBasedInterface& nbi, SharedVariableDistances const& pair) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return false;
    CFConstrainDistance const& a = *pair.measuring;
    CFConstrainDistance const& b = *pair.equal;
    m_shared_helpers[pair.equal].clear();
    for (CEString const* end : {&a.m_first, &a.m_second, &b.m_first, &b.m_second}) {
        const SCGObject object = engine->LookupObject(*end);
        if (!object || object->type() != kTypePoint) return false;
    }
    std::int32_t orientation = 0;
    const CEString first = FindOrAddSegment(nbi, a.m_first, a.m_second, orientation);
    const CEString second = FindOrAddSegment(nbi, b.m_first, b.m_second, orientation);
    if (first == second) return false;
    engine->ConstraintEngine().forget_last_refused();
    if (nbi.OkToAddCongruence(first, second)) return !nbi.AddCongruence(first, second).empty();
    const SCGObject held = engine->ConstraintEngine().hold_last_refused();
    if (!held) return false;
    m_held_constraints.emplace_back(pair.equal, held);
    return true;
}

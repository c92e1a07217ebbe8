#include "app/PageMeeting.h"

#include <cmath>

#include "app/PageScript.h"
#include "engine/GeometryEngine.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeomModel.h"

bool PageMeetingParameter(GeometryEngine* engine, CEString const& name, SymScalar& parameter, CEString* gap) {
    SCGObject const point = engine ? engine->LookupObject(name) : SCGObject();
    auto* made = dynamic_cast<SymGPoint*>(point.get());
    SymBasicGeomObj* value = made && made->meets_by_parameter() ? SymGeomModel::AsSymBasicGeomObj(made) : nullptr;
    if (!value || !value->m_value[3].GetRValue() || !value->m_value[3]->IsVariable()) return false;
    CEString const script = PageScriptName(value->m_value[3]);
    if (script.empty()) return false;
    parameter = value->m_value[3];
    if (gap && std::isfinite(made->meeting_from()) && std::isfinite(made->meeting_to()))
        *gap = CEString("qzGapWithin(") + script + CEString(", ") +
               PageScriptFormatted(made->meeting_from(), 17, false) + CEString(", ") +
               PageScriptFormatted(made->meeting_to(), 17, false) + CEString(", ") + *gap + CEString(")");
    return true;
}

bool PageMeetsCurve(GeometryEngine* engine, CEString const& name, CEString const& curve) {
    auto* made = engine ? dynamic_cast<SymGPoint*>(engine->LookupObject(name).get()) : nullptr;
    SCGObject const other = made ? engine->LookupObject(curve) : SCGObject();
    return other && made->meeting_other() == other.get();
}

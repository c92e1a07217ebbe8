#include "app/PageMeeting.h"

#include <cmath>
#include <numbers>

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

CEString PageMeetingStart(s_point const& start, PageGivenCentre const& centre) {
    if (centre.x.empty() || centre.y.empty())
        return PageScriptNumber(start.x) + CEString(", ") + PageScriptNumber(start.y);
    return PageScriptFormatted(start.x.AsDouble() - centre.x0, 17, false) + CEString(" + ") + centre.x +
           CEString(", ") + PageScriptFormatted(start.y.AsDouble() - centre.y0, 17, false) + CEString(" + ") + centre.y;
}

CEString PageMeetingStartNow(SymGPoint const& point, CEString const& object, s_point const& start,
                             PageGivenCentre const& centre) {
    s_point const* sketch = point.sketched_start();
    if (sketch && sketch->x.IsFinite() && sketch->y.IsFinite())
        return CEString("...(commonGlobal.dragging ? [") + PageScriptNumber(sketch->x) + CEString(", ") +
               PageScriptNumber(sketch->y) + CEString("] : [") + PageMeetingStart(start, centre) + CEString("])");
    // A point without a sketch has no place of its own to start from but where the page has it.
    if (object.empty()) return PageMeetingStart(start, centre);
    return CEString("...(qzStoodBefore(\"") + object + CEString("\", () => [") + object + CEString("X, ") + object +
           CEString("Y]) || [") + PageMeetingStart(start, centre) + CEString("])");
}

namespace {

// A search entry of the point at its start, the search over range.
CEString SearchEntry(SymGPoint const& made, s_point const& start, CEString const& object, CEString const& global,
                     CEString const& place, CEString const& gap, CEString const& range, PageGivenCentre const& centre) {
    // A run whose figure at the first start has the meeting on a given place, too close to tell
    // apart, places the figure again from the next start.
    CEString later;
    for (s_point const& next : made.meeting_later_starts())
        if (next.x.IsFinite() && next.y.IsFinite())
            later += (later.empty() ? CEString() : CEString(", ")) + PageMeetingStart(next, centre);
    CEString clear = PageScriptFormatted(made.meeting_clearance(), 17, false);
    if (!centre.places.empty()) clear += CEString(", ") + centre.places;
    return CEString("[") + place + CEString(", () => ") + global + CEString(", (t) => { ") + global +
           CEString(" = t; }, () => ") + gap + CEString(", ") + range + CEString(", () => ") + object +
           CEString("X, () => ") + object + CEString("Y, () => [") + PageMeetingStartNow(made, object, start, centre) +
           CEString("], () => [") + later + CEString("], () => [") + clear + CEString("]]");
}

} // namespace

CEString PageMeetingSearch(GeometryEngine* engine, CEString const& name, CEString const& object, CEString const& global,
                           CEString const& place, CEString const& within, CEString const& span, CEString const& sided,
                           PageGivenCentre const& centre, CEString const& disc) {
    SCGObject const point = engine ? engine->LookupObject(name) : SCGObject();
    auto* made = dynamic_cast<SymGPoint*>(point.get());
    if (!made || !made->meeting_searched() || global.empty() || object.empty()) return CEString();
    if (made->meeting_sided() && sided.empty()) return CEString();
    s_point const* start = made->meeting_start();
    if (!start || !start->x.IsFinite() || !start->y.IsFinite()) return CEString();
    // An ellipse goes once round over a whole turn of its parameter; a graph's piece is searched
    // between its ends.
    double from = made->meeting_from(), to = made->meeting_to();
    if (made->meets_round()) {
        from = 0;
        to = 2 * std::numbers::pi;
    }
    // A hyperbola's branches, one after the other, the asymptotes between.
    if (made->meets_branched()) {
        from = -std::numbers::pi / 2;
        to = 3 * std::numbers::pi / 2;
    }
    // A gap of one side is not a number beyond the piece's ends, as the gap held is.
    CEString gap = within;
    if (made->meeting_sided())
        gap = std::isfinite(made->meeting_from()) && std::isfinite(made->meeting_to())
                  ? CEString("qzGapWithin(") + global + CEString(", ") +
                        PageScriptFormatted(made->meeting_from(), 17, false) + CEString(", ") +
                        PageScriptFormatted(made->meeting_to(), 17, false) + CEString(", ") + sided + CEString(")")
                  : sided;
    CEString range;
    if (made->meeting_spanned() && !span.empty()) range = span;
    // A parabola meets a circle where its offset across the axis lies within the circle's width
    // about its centre's, the offset going with the parameter.
    else if (made->meets_parabolic() && !disc.empty())
        range = CEString("...qzParabolaSpan(") + place + CEString(", () => ") + global + CEString(", (t) => { ") +
                global + CEString(" = t; }, () => ") + object + CEString("X, () => ") + object + CEString("Y, ") +
                disc + CEString(")");
    else if (std::isfinite(from) && std::isfinite(to) && from < to)
        range = PageScriptFormatted(from, 17, false) + CEString(", ") + PageScriptFormatted(to, 17, false);
    else return CEString();
    return SearchEntry(*made, *start, object, global, place, gap, range, centre);
}

CEString PageClosedMeetingSearch(SymGPoint const& point, CEString const& object, CEString const& global,
                                 CEString const& place, CEString const& gap, double from, double to,
                                 PageGivenCentre const& centre) {
    s_point const* start = point.meeting_start();
    if (point.meets_by_parameter() || !start || !start->x.IsFinite() || !start->y.IsFinite() || global.empty() ||
        object.empty() || !std::isfinite(from) || !std::isfinite(to) || !(from < to))
        return CEString();
    CEString const range = PageScriptFormatted(from, 17, false) + CEString(", ") + PageScriptFormatted(to, 17, false);
    return SearchEntry(point, *start, object, global, place, gap, range, centre);
}

bool PageMeetsCurve(GeometryEngine* engine, CEString const& name, CEString const& curve) {
    auto* made = engine ? dynamic_cast<SymGPoint*>(engine->LookupObject(name).get()) : nullptr;
    SCGObject const other = made ? engine->LookupObject(curve) : SCGObject();
    return other && made->meeting_other() == other.get();
}

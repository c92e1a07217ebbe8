#include "symgeometry/SymConstructCurveMeeting.h"

#include <cmath>

#include "geometry/edgeConstraint.h"
#include "geometry/figure_unit.h"
#include "geometry/gcurve.h"
#include "geometry/vertex.h"
#include "symgeometry/AddedVariableNotifier.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymConobjCircleParts.h"
#include "symgeometry/SymGCurve.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeomModel.h"

namespace {

// On a page, the meeting's place as the curve's point at a parameter of its own, which the page
// moves to meet the other line again at each slider value from where the point last stood, as a
// solve from there meets them on the same branch; other is the line, circle or curve it meets,
// or the point whose distance it keeps; searched, whether the page searches the parameter for
// every meeting, sided whether by a gap of one side of a line alone. False where the curve has
// no exact point at the place's parameter (the place then stays the number found).
bool PlaceAtParameter(SymGeomModel* model, gobject* curve, gobject* point, s_point const& p, gobject* other = nullptr,
                      bool searched = false, bool sided = false) {
    auto* numeric = dynamic_cast<gcurve*>(curve);
    SymGCurve* part = curve ? SymGeomModel::AsSymGCurve(curve) : nullptr;
    SymBasicGeomObj* value = SymGeomModel::AsSymBasicGeomObj(point);
    auto* made = dynamic_cast<SymGPoint*>(point);
    if (!model || !model->WritesPage() || !numeric || !part || !value || !made) return false;
    SCReal t(0);
    numeric_result result{};
    numeric->project_point_on_curve(p, t, result);
    if (!t.IsFinite()) return false;
    SymPoint const exact = part->SymEvaluate(SymScalar(t));
    SCReal const x = exact.x().RealValue(), y = exact.y().RealValue();
    double const size = std::fabs(p.x.AsDouble()) + std::fabs(p.y.AsDouble()) + figure_unit();
    if (!x.IsFinite() || !y.IsFinite() || !(std::hypot((x - p.x).AsDouble(), (y - p.y).AsDouble()) <= 1e-9 * size))
        return false;
    SymScalar const along = model->CreateParameter(t);
    if (AddedVariableNotifier* notifier = model->Notifier())
        if (notifier->WantNotified(along))
            notifier->NotifyPointProportionAlongCurve(SCGObject(point), SCGObject(curve), along);
    value->SetPoint(part->SymEvaluate(along));
    value->m_value[3] = along;
    // A graph's piece ends where the run's search of it does: a conic, or a curve without ends,
    // has none.
    double from = -HUGE_VAL, to = HUGE_VAL;
    SCReal low, high;
    if (!dynamic_cast<gellipse*>(numeric) && !numeric->endless() &&
        ((numeric->held_range(low, high) && low < high) || (numeric->parameter_range(low, high) && low < high))) {
        from = low.AsDouble();
        to = high.AsDouble();
    }
    auto* conic = dynamic_cast<gellipse*>(numeric);
    // A graph without ends meets a circle, or the circle of a distance from a point, across the
    // circle's width alone; a parabola where its offset across the axis lies within that width.
    bool const circled =
        searched && other && (other->actual_type() == kTypePoint || other->actual_type() == kTypeCircle);
    bool const spanned = circled && numeric->type() == kTypeFunction && !std::isfinite(from) && !std::isfinite(to);
    made->set_meets_by_parameter(from, to, SCGObject(other), conic && conic->ellipse().type == ellipse_type, searched,
                                 spanned, sided, conic && conic->ellipse().type == hyperbola_type,
                                 circled && conic && conic->ellipse().type == parabola_type);
    return true;
}

} // namespace

bool SymConstructPOnCurveMeeting::SearchedOnPage() const {
    auto* locus = dynamic_cast<edge*>(m_locus.get());
    return m_other && locus &&
           (m_other->actual_type() == kTypePoint || locus->type() == kTypeIncidence || SidedOnPage());
}

bool SymConstructPOnCurveMeeting::SidedOnPage() const {
    auto* locus = dynamic_cast<edge*>(m_locus.get());
    int const kind = m_other ? m_other->actual_type() : 0;
    return locus && locus->type() == kTypeDistance &&
           (kind == kTypeLine || kind == kTypeSegment || kind == kTypeVector || kind == kTypeRay);
}

void SymConstructPOnCurveMeeting::store(s_point const& p) {
    construct_p_on_curve_meeting::store(p);
    if (auto* made = dynamic_cast<SymGPoint*>(m_output.get())) made->keep_meeting_start(s_point(m_start_x, m_start_y));
    if (SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(m_output.get()))
        if (!PlaceAtParameter(Model(), m_curve.get(), m_output.get(), p, m_other.get(), SearchedOnPage(),
                              SidedOnPage()))
            part->SetCenter(SymPoint(SymScalar(p.x), SymScalar(p.y)));
    SymMarkConstructed(m_output.get());
}

void SymConstructPOnCurvesMeeting::store(s_point const& p) {
    construct_p_on_curves_meeting::store(p);
    if (auto* made = dynamic_cast<SymGPoint*>(m_output.get())) made->keep_meeting_start(s_point(m_start_x, m_start_y));
    // The point follows the curve the search traces, to meet again the one whose sides it reads,
    // or, of two curves only traced, the other traced curve, met by the page's distance from it.
    gcurve *traced = nullptr, *sided = nullptr;
    bool const found = traced_and_sided(traced, sided);
    gobject* const other = sided ? sided : traced == m_curve.get() ? m_other.get() : m_curve.get();
    // The page searches every meeting where it reads a side of the other curve, whose sign changes
    // at every crossing the run finds.
    bool const placed = found && other && PlaceAtParameter(Model(), traced, m_output.get(), p, other, sided != nullptr);
    if (SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(m_output.get()); part && !placed)
        part->SetCenter(SymPoint(SymScalar(p.x), SymScalar(p.y)));
    SymMarkConstructed(m_output.get());
}

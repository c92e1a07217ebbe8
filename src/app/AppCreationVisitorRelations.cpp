// The relations the page judges its figure by: each line whose audit row the page measures
// becomes a call of the page library's measure of that row, on the page's own points and with
// the value the line asks as the page holds it.

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "algebra/GeometryRValue.h"
#include "algebra/RValueVariables.h"
#include "algebra/SCVariableInformation.h"
#include "app/AppCreationVisitor.h"
#include "app/GeometryAppletModel.h"
#include "app/PageMeeting.h"
#include "app/PageScript.h"
#include "app/SymScalarAppletGeometryObject.h"
#include "base/Downcast.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineVariables.h"
#include "geometry/SegmentEnds.h"
#include "geometry/VariableEngine.h"
#include "geometry/edgeConstraint.h"
#include "geometry/gcurve.h"
#include "geometry/geometry_type.h"
#include "geometry/goblist.h"
#include "geometry/vertex.h"
#include "symgeometry/SymEdge.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymQuantitativeEdges.h"
#include "symgeometry/SymVectorEdges.h"

namespace {

CEString T(char const* text) { return CEString(text); }

// A value the page can read wherever it checks: a number, one of its own variables, or an
// expression of the program's values (each held by the page under its script name) and of
// measurements of its points and segments, read from the coordinates it draws them at.
bool PageValue(SymScalar const& given, CEString& text, std::vector<CEString> const& values,
               PageForms const& drawn = nullptr) {
    if (!given.GetRValue()) return false;
    SymScalar value = given;
    std::vector<CEString> known = values;
    if (drawn) {
        bool kept = false;
        SymScalar copy = given;
        copy.DeepOwnContents();
        MeasurementWriter const writer = [&](SymScalar const& measurement) {
            return PageMeasurementOfObjects(measurement, [&](SymScalar const& operand, PageForm& form) {
                if (!drawn(operand, form)) return false;
                for (SymScalar const& value : form.values) known.push_back(PageScriptName(value));
                return true;
            });
        };
        bool const found = WriteMeasurementsInClosedForm(copy, writer, false, &kept);
        // A measurement the page cannot write is no value it can read.
        if (kept) return false;
        if (found) value = copy;
    }
    if (!value.GetRValue()) return false;
    if (!value->IsVariable()) {
        OrderedSymScalarSet variables;
        SymScalar(value).VarList(&variables);
        if (variables.Count() == 0 && !std::isfinite(value.RealValue().AsDouble())) return false;
        for (int i = 0; i < variables.Count(); ++i)
            if (std::find(known.begin(), known.end(), PageScriptName(*variables.Item(i))) == known.end()) return false;
    }
    text = PageScriptName(value);
    return true;
}

// The kind of a shape the page measures (0 a point, 1 a line, 2 a circle, 3 a conic), from its text.
int ShapeKind(CEString const& shape) {
    if (shape.find(T("qzAuditLineThrough(")) == 0) return 1;
    return shape.size() > 1 && shape[0] == L'[' ? static_cast<int>(shape[1] - L'0') : -1;
}

// Whether the page measures the pair as the audit does: a point on anything, a line on a line, a
// circle on a circle; two circles touching, a line touching a circle or a conic. Of any other
// pair the page writes no check, so that it claims none it does not make.
bool PageMeasuresPair(AuditKind kind, int first, int second) {
    if (kind == AuditKind::incident) return first == 0 || second == 0 || (first == second && first <= 2);
    if (first > second) std::swap(first, second);
    return (first == 2 && second == 2) || (first == 1 && (second == 2 || second == 3));
}

} // namespace

bool AppCreationVisitor::PageObjectForm(GeometryAppletModel const& model, SymScalar const& operand, PageForm& form,
                                        bool drawn) {
    if (!operand.GetRValue() || operand.type() != rv_variable) return false;
    CEString const name = As<RVVariable>(operand.GetRValue())->Name().AsString();
    SCGObject object = m_engine->LookupObject(name);
    // A segment named by its ends the other way round (BA for AB) is the segment, as the
    // figure measures it.
    for (std::size_t i = 1; !object && i < name.size(); ++i) {
        std::wstring const left = name.substr(0, i), right = name.substr(i);
        object = m_engine->LookupObject(CEString(left < right ? left + right : right + left));
        if (object && !has_two_ends(object.get())) object = SCGObject();
    }
    form.values.clear();
    if (!object) {
        // Two point names with no segment between them (length(AC) needs none): the run reads
        // the span from the first point to the second, and so does the page.
        for (std::size_t i = 1; i < name.size(); ++i) {
            SCGObject first = m_engine->LookupObject(CEString(name.substr(0, i)));
            SCGObject second = m_engine->LookupObject(CEString(name.substr(i)));
            if (!first || !second || first->type() != kTypePoint || second->type() != kTypePoint) continue;
            auto* a = dynamic_cast<SymScalarAppletGeometryPoint const*>(model.ObjectOf(first.get()));
            auto* b = dynamic_cast<SymScalarAppletGeometryPoint const*>(model.ObjectOf(second.get()));
            if (!a || !b) continue;
            form.kind = PageForm::segment;
            for (auto const& [value, global] :
                 {std::pair{a->x, a->m_name + T("X")}, std::pair{a->y, a->m_name + T("Y")},
                  std::pair{b->x, b->m_name + T("X")}, std::pair{b->y, b->m_name + T("Y")}}) {
                if (!value.GetRValue()) return false;
                form.values.push_back(drawn ? SymScalar(global, value.RealValue(), false) : value);
            }
            return true;
        }
        return false;
    }
    // Each value of the form: its closed form, or (drawn) the page's global that holds it as
    // drawn, which the page's checks read.
    auto add = [&](SymScalar const& value, CEString const& global) {
        if (!value.GetRValue()) return false;
        form.values.push_back(drawn ? SymScalar(global, value.RealValue(), false) : value);
        return true;
    };
    auto add_point = [&](AppletGeometryObject const* applet) {
        auto const* point = dynamic_cast<SymScalarAppletGeometryPoint const*>(applet);
        return point && add(point->x, point->m_name + T("X")) && add(point->y, point->m_name + T("Y"));
    };
    AppletGeometryObject const* applet = model.ObjectOf(object.get());
    if (object->type() == kTypePoint) {
        form.kind = PageForm::point;
        return add_point(applet);
    }
    if (has_two_ends(object.get())) {
        auto* segment = dynamic_cast<gsegment*>(object.get());
        gpoint* first = segment ? segment_named_first(segment) : nullptr;
        gpoint* second = segment ? segment_named_second(segment) : nullptr;
        form.kind = PageForm::segment;
        return first && second && add_point(model.ObjectOf(first)) && add_point(model.ObjectOf(second));
    }
    if (auto const* line = dynamic_cast<SymScalarAppletGeometryInfiniteLine const*>(applet)) {
        form.kind = PageForm::line;
        return object->type() == kTypeLine && add(line->a, line->AString(false)) &&
               add(line->b, line->BString(false)) && add(line->c, line->CString(false));
    }
    if (auto const* circle = dynamic_cast<SymScalarAppletGeometryCircle const*>(applet)) {
        form.kind = PageForm::circle;
        return add(circle->centerX, circle->XString(false)) && add(circle->centerY, circle->YString(false)) &&
               add(circle->radius, circle->RString(false));
    }
    if (auto const* conic = dynamic_cast<SymScalarAppletGeometryConic const*>(applet)) {
        form.kind = PageForm::conic;
        return add(conic->a, conic->AString(false)) && add(conic->b, conic->BString(false)) &&
               add(conic->c, conic->CString(false)) && add(conic->d, conic->DString(false)) &&
               add(conic->e, conic->EString(false)) && add(conic->f, conic->FString(false));
    }
    if (auto const* polygon = dynamic_cast<AppletGeometryPolygon const*>(applet)) {
        form.kind = PageForm::polygon;
        for (AppletGeometryPolygon::Segment const& side : polygon->m_segments)
            if (side.kind != 0 || !add_point(side.point)) return false;
        return !polygon->m_segments.empty();
    }
    return false;
}

bool AppCreationVisitor::PagePoint(CEString const& name, CEString& coordinates) {
    SCGObject object = m_engine->LookupObject(name);
    auto* point = dynamic_cast<gpoint*>(object.get());
    AppletGeometryObject* applet = point ? m_model->ObjectOf(point) : nullptr;
    if (!applet) return false;
    coordinates = applet->m_name + T("X, ") + applet->m_name + T("Y");
    return true;
}

bool AppCreationVisitor::PageShape(CEString const& name, CEString& shape) {
    SCGObject object = m_engine->LookupObject(name);
    AppletGeometryObject* applet = object ? m_model->ObjectOf(object.get()) : nullptr;
    if (!applet) return false;
    if (auto* point = dynamic_cast<AppletGeometryPoint*>(applet)) {
        shape = T("[0, ") + point->XString(false) + T(", ") + point->YString(false) + T("]");
    } else if (auto* line = dynamic_cast<AppletGeometryInfiniteLine*>(applet)) {
        shape =
            T("[1, ") + line->AString(false) + T(", ") + line->BString(false) + T(", ") + line->CString(false) + T("]");
    } else if (auto* segment = dynamic_cast<AppletGeometryLineSegment*>(applet)) {
        if (!segment->m_first || !segment->m_second) return false;
        shape = T("qzAuditLineThrough(") + segment->m_first->XString(false) + T(", ") +
                segment->m_first->YString(false) + T(", ") + segment->m_second->XString(false) + T(", ") +
                segment->m_second->YString(false) + T(")");
    } else if (auto* circle = dynamic_cast<AppletGeometryCircle*>(applet)) {
        shape = T("[2, ") + circle->XString(false) + T(", ") + circle->YString(false) + T(", ") +
                circle->RString(false) + T("]");
    } else if (auto* conic = dynamic_cast<AppletGeometryConic*>(applet)) {
        shape = T("[3, ") + conic->AString(false) + T(", ") + conic->BString(false) + T(", ") + conic->CString(false) +
                T(", ") + conic->DString(false) + T(", ") + conic->EString(false) + T(", ") + conic->FString(false) +
                T("]");
    } else {
        return false;
    }
    return true;
}

bool AppCreationVisitor::AddLocationCheck(PageRelation const& relation, AuditRow const& row) {
    CEString measure;
    switch (relation.kind) {
    case AuditKind::same_side: measure = T("qzAuditSameSide("); break;
    case AuditKind::clockwise: measure = T("qzAuditClockwise("); break;
    case AuditKind::inside_curve: measure = T("qzAuditInsideCircle("); break;
    case AuditKind::angle_kind: measure = T("qzAuditAngleKind("); break;
    case AuditKind::inside_triangle: measure = T("qzAuditInsideTriangle("); break;
    case AuditKind::between: measure = T("qzAuditBetween("); break;
    case AuditKind::convex: measure = T("qzAuditConvex(["); break;
    case AuditKind::simple_polygon: measure = T("qzAuditSimplePolygon(["); break;
    case AuditKind::circle_outside: measure = T("qzAuditCircleOutside("); break;
    case AuditKind::circle_inside: measure = T("qzAuditCircleInside("); break;
    case AuditKind::circle_overlaps: measure = T("qzAuditCirclesCross("); break;
    default: return false;
    }
    // A polygon's corners go as one list.
    bool const corners = relation.kind == AuditKind::convex || relation.kind == AuditKind::simple_polygon;
    if (corners && relation.points.empty()) return true;
    CEString call = measure, at;
    for (std::size_t k = 0; k < relation.points.size(); ++k) {
        if (!PagePoint(relation.points[k], at)) return true;
        call += at + (corners && k + 1 == relation.points.size() ? T("], ") : T(", "));
    }
    for (CEString const& name : relation.objects) {
        CEString shape;
        // A side is measured from a line or a segment, an inside from a circle or a conic, two
        // circles from circles.
        int const wanted = relation.kind == AuditKind::same_side ? 1 : 2;
        if (!PageShape(name, shape)) return true;
        if (relation.kind == AuditKind::inside_curve && ShapeKind(shape) == 3) {
            // A conic's inside is the side of its centre, a parabola's the side it opens to.
            auto* conic = dynamic_cast<gcentral_conic*>(m_engine->LookupObject(name).get());
            if (!conic) return true;
            CEString const central = conic->central_type() == parabola_type ? T(", false, ") : T(", true, ");
            call = T("qzAuditInsideConic(") + CEString(call.substr(measure.size())) + shape + central;
            continue;
        }
        if (ShapeKind(shape) != wanted) return true;
        call += shape + T(", ");
    }
    bool const sensed = relation.kind == AuditKind::same_side || relation.kind == AuditKind::clockwise ||
                        relation.kind == AuditKind::inside_curve || relation.kind == AuditKind::angle_kind ||
                        relation.kind == AuditKind::convex;
    if (sensed) call += relation.sense ? T("true, ") : T("false, ");
    call += T("qzAuditLength, qzAuditRatio)");
    m_model->m_relation_checks.push_back({call, CEString(row.name) + T(": ") + CEString(row.relation)});
    return true;
}

bool AppCreationVisitor::HoldMeeting(CEString const& name, CEString const& curve, CEString const& gap, CEString* held) {
    SymScalar parameter;
    CEString within = gap;
    if (!PageMeetsCurve(m_engine, name, curve) || !PageMeetingParameter(m_engine, name, parameter, &within))
        return false;
    m_model->m_held_parameters.emplace_back(PageScriptName(parameter), within);
    m_model->m_meeting_parameters.emplace_back(name, PageScriptName(parameter));
    if (held) *held = within;
    return true;
}

bool AppCreationVisitor::AddMeetingGap(CEString const& point, CEString const& other, CEString const& gap,
                                       std::vector<CEString> const& on_two, CEString* held) {
    if (std::find(on_two.begin(), on_two.end(), point) == on_two.end()) return false;
    // Any solve may place the point where a curve meets the other: a handle's re-solve and each
    // other branch read the gap where the page's own recalculation places the point otherwise.
    m_model->m_meeting_gaps.push_back({point, other, gap});
    return HoldMeeting(point, other, gap, held);
}

bool AppCreationVisitor::MeetingGapFrom(CEString const& point, CEString const& curve, CEString& gap) {
    SCGObject const object = m_engine->LookupObject(curve);
    auto* made = dynamic_cast<gpoint*>(m_engine->LookupObject(point).get());
    AppletGeometryObject* applet = object ? m_model->ObjectOf(object.get()) : nullptr;
    CEString at, place, shape;
    if (!made || !applet || !PagePoint(point, at) || !PageShape(point, place)) return false;
    CEString const x = m_model->ObjectOf(made)->m_name + T("X"), y = m_model->ObjectOf(made)->m_name + T("Y");
    // The kinds of what a point met as a number lies on: the page's shapes, a graph and a curve
    // traced by its parameter (a parametric or polar curve, a locus), each with its own gap.
    enum class Meets { nothing, line_or_circle, conic, graph, traced };
    Meets kind = Meets::nothing;
    auto* traced = dynamic_cast<SymScalarAppletGeometryParametricCurve*>(applet);
    auto* graph = dynamic_cast<SymScalarAppletGeometryFunction*>(applet);
    if (graph) kind = Meets::graph;
    else if (traced) kind = traced->m_endless ? Meets::nothing : Meets::traced;
    else if (PageShape(curve, shape) && (ShapeKind(shape) == 1 || ShapeKind(shape) == 2)) kind = Meets::line_or_circle;
    else if (ShapeKind(shape) == 3) kind = Meets::conic;
    switch (kind) {
    case Meets::nothing: return false;
    case Meets::line_or_circle:
        // A line's signed offset, a circle's gap to the circumference.
        gap = T("qzIncidenceGap(") + place + T(", ") + shape + T(")");
        return true;
    case Meets::conic:
        // A conic's by its equation's value over its gradient's length, to first order the
        // distance, of the sign of its side: the steps that close it read its sign.
        gap = T("((k, x, y) => (k[1] * x * x + k[2] * y * y + 2 * k[3] * x * y + 2 * k[4] * x + 2 * k[5] * y + "
                "k[6]) / Math.hypot(2 * (k[1] * x + k[3] * y + k[4]), 2 * (k[2] * y + k[3] * x + k[5])))(") +
              shape + T(", ") + at + T(")");
        return true;
    case Meets::graph:
        // A graph is met where the point's height is the graph's at its place, read upright as
        // the run reads the graph's sides, on the graph's piece alone.
        gap = T("(") + y + T(" - ") + graph->m_name + T("Y(") + x + T("))");
        if (graph->hasOwnRange)
            gap = T("qzGapWithin(") + x + T(", ") + PageScriptFormatted(graph->m_t0.AsDouble(), 17, false) + T(", ") +
                  PageScriptFormatted(graph->m_t1.AsDouble(), 17, false) + T(", ") + gap + T(")");
        return true;
    case Meets::traced:
        // A traced curve has no sides: its distance from the point, of the side of its direction
        // at the nearest place, over the piece the page draws.
        gap = T("qzCurveGap(") + traced->m_name + T("X, ") + traced->m_name + T("Y, ") +
              PageScriptFormatted(traced->m_t0.AsDouble(), 17, false) + T(", ") +
              PageScriptFormatted(traced->m_t1.AsDouble(), 17, false) + T(", ") + at + T(")");
        return true;
    }
    return false;
}

void AppCreationVisitor::AddCurvesMeetingGap(PageRelation const& relation, AuditRow const& row,
                                             std::vector<CEString> const& on_two) {
    if (relation.objects.size() != 2) return;
    for (int k = 0; k < 2; ++k) {
        CEString const& point = relation.objects[k];
        CEString const& curve = relation.objects[1 - k];
        CEString gap, held;
        if (!MeetingGapFrom(point, curve, gap)) continue;
        bool const holds = AddMeetingGap(point, curve, gap, on_two, &held);
        if (std::find(on_two.begin(), on_two.end(), point) == on_two.end()) continue;
        // A circle spans its centre's abscissa less and more its radius, where the page's own
        // recalculation holds the meeting and where a handle's re-solve or a branch places it.
        if (auto* circle =
                dynamic_cast<AppletGeometryCircle*>(m_model->ObjectOf(m_engine->LookupObject(curve).get()))) {
            m_model->m_meeting_spans.emplace_back(
                point, T("(") + circle->XString(false) + T(") - Math.abs(") + circle->RString(false) + T("), (") +
                           circle->XString(false) + T(") + Math.abs(") + circle->RString(false) + T(")"));
            m_model->m_meeting_discs.emplace_back(
                point, circle->XString(false) + T(", ") + circle->YString(false) + T(", ") + circle->RString(false));
        }
        if (holds &&
            dynamic_cast<SymScalarAppletGeometryFunction*>(m_model->ObjectOf(m_engine->LookupObject(curve).get())))
            m_model->m_relation_checks.push_back({T("Math.abs(") + held + T(") <= qzAuditLength"),
                                                  CEString(row.name) + T(": ") + CEString(row.relation)});
    }
}

CEString AppCreationVisitor::IncidenceCheck(PageRelation const& relation, AuditRow const& row,
                                            std::vector<CEString> const& on_two) {
    AddCurvesMeetingGap(relation, row, on_two);
    CEString first, second;
    if (relation.objects.size() != 2 || !PageShape(relation.objects[0], first) ||
        !PageShape(relation.objects[1], second) ||
        !PageMeasuresPair(AuditKind::incident, ShapeKind(first), ShapeKind(second)))
        return CEString();
    // A point that slides along a curve and lies on a line or a circle besides: the slide's
    // parameter meets the further line again after a move, as the solver meets it by the two
    // curves' meeting.
    for (int k = 0; k < 2; ++k) {
        CEString const& shape = k ? second : first;
        CEString const& other = k ? first : second;
        SCGObject point = m_engine->LookupObject(relation.objects[k]);
        AppletGeometryObject* applet = dynamic_cast<gpoint*>(point.get()) ? m_model->ObjectOf(point.get()) : nullptr;
        CEString const gap = T("qzIncidenceGap(") + shape + T(", ") + other + T(")");
        SymScalar parameter;
        if (applet && ShapeKind(shape) == 0 && (ShapeKind(other) == 1 || ShapeKind(other) == 2) &&
            !(PageMeetsCurve(m_engine, relation.objects[k], relation.objects[1 - k]) &&
              PageMeetingParameter(m_engine, relation.objects[k], parameter)))
            m_model->m_held_parameters.emplace_back(applet->m_name + T("T"), gap);
    }
    return T("qzAuditIncident(") + first + T(", ") + second + T(", qzAuditLength, qzAuditRatio)");
}

void AppCreationVisitor::AddRelationChecks() {
    // The program's values the page holds as its variables: those it shows as measured are not.
    std::vector<CEString> values;
    {
        SCVariableInformation info;
        FreshVariableEngine(*m_engine).GetVariableInformation(info);
        for (int i = 0; i < info.Count(); ++i)
            if (std::find(m_measured.begin(), m_measured.end(), info.Variable(i).AsString(15)) == m_measured.end())
                values.push_back(PageScriptName(info.Variable(i)));
    }
    PageForms const drawn = [this](SymScalar const& operand, PageForm& form) {
        return PageObjectForm(*m_model, operand, form, true);
    };
    // The free variables the figure moves to meet the lines it holds, as the page holds them.
    {
        SCVariableInformation info;
        FreshVariableEngine(*m_engine).GetVariableInformation(info);
        std::vector<CEString> const& moved = m_engine->HeldVariableNames();
        for (int i = 0; i < info.Count(); ++i) {
            CEString const name = PageScriptName(info.Variable(i));
            if (std::find(moved.begin(), moved.end(), info.Variable(i).AsString(15)) != moved.end() &&
                std::find(values.begin(), values.end(), name) != values.end() &&
                std::find(m_model->m_held_inputs.begin(), m_model->m_held_inputs.end(), name) ==
                    m_model->m_held_inputs.end())
                m_model->m_held_inputs.push_back(name);
        }
    }
    // A meeting lies on each of its two lines or curves, as a point of two incidences does: the
    // page measures, meets again and searches it so.
    auto const incidences_of = [](PageRelation const& relation) {
        std::vector<PageRelation> incidences;
        if (relation.kind == AuditKind::incident && relation.objects.size() == 2) incidences.push_back(relation);
        if (relation.kind == AuditKind::intersection && relation.points.size() == 1 && relation.objects.size() == 2)
            for (CEString const& object : relation.objects) {
                PageRelation incidence;
                incidence.kind = AuditKind::incident;
                incidence.objects = {relation.points[0], object};
                incidences.push_back(incidence);
            }
        return incidences;
    };
    // The points on two lines, curves or distances or more, which a solve may place where they meet.
    std::vector<CEString> on_two;
    {
        std::map<CEString, int> held_by;
        for (PageRelation const& relation : m_relations) {
            for (PageRelation const& incidence : incidences_of(relation))
                for (CEString const& name : incidence.objects)
                    if (++held_by[name] == 2) on_two.push_back(name);
            if (relation.kind == AuditKind::distance && relation.points.size() == 2)
                for (CEString const& name : relation.points)
                    if (++held_by[name] == 2) on_two.push_back(name);
        }
    }
    for (PageRelation const& relation : m_relations) {
        AuditRow const* row = AuditRowOf(relation.kind);
        if (!row) continue;
        // A meeting is measured on both its lines or curves, in one check of its line.
        if (relation.kind == AuditKind::intersection) {
            CEString both;
            for (PageRelation const& incidence : incidences_of(relation)) {
                CEString const measure = IncidenceCheck(incidence, *row, on_two);
                if (!measure.empty()) both += (both.empty() ? CEString() : T(" && ")) + measure;
            }
            if (!both.empty())
                m_model->m_relation_checks.push_back(
                    {T("(") + both + T(")"), CEString(row->name) + T(": ") + CEString(row->relation)});
            continue;
        }
        // An incidence and a tangency ask no value: the page measures them on the shapes it draws.
        if (relation.kind == AuditKind::incident) {
            CEString const measure = IncidenceCheck(relation, *row, on_two);
            if (!measure.empty())
                m_model->m_relation_checks.push_back(
                    {measure, CEString(row->name) + T(": ") + CEString(row->relation)});
            continue;
        }
        if (relation.kind == AuditKind::tangent) {
            CEString first, second;
            if (relation.objects.size() != 2 || !PageShape(relation.objects[0], first) ||
                !PageShape(relation.objects[1], second) ||
                !PageMeasuresPair(relation.kind, ShapeKind(first), ShapeKind(second)))
                continue;
            m_model->m_relation_checks.push_back(
                {T("qzAuditTangent(") + first + T(", ") + second + T(", qzAuditLength, qzAuditRatio)"),
                 CEString(row->name) + T(": ") + CEString(row->relation)});
            continue;
        }
        // The other meeting of two circles, or of a line and a circle, stands apart from the
        // known meeting wherever they cross there, as the audit measures it: a placement that
        // keeps one side of the centres' line takes the known point itself once it crosses over.
        if (relation.kind == AuditKind::other_intersection) {
            CEString at, known, first, second;
            if (relation.points.size() != 2 || relation.objects.size() != 2 || !PagePoint(relation.points[0], at) ||
                !PagePoint(relation.points[1], known) || !PageShape(relation.objects[0], first) ||
                !PageShape(relation.objects[1], second) ||
                !PageMeasuresPair(AuditKind::tangent, ShapeKind(first), ShapeKind(second)) || ShapeKind(first) == 3 ||
                ShapeKind(second) == 3)
                continue;
            m_model->m_relation_checks.push_back({T("(!qzAuditDistance(") + at + T(", ") + known +
                                                      T(", 0, qzAuditLength) || qzAuditTangent(") + first + T(", ") +
                                                      second + T(", qzAuditLength, qzAuditRatio))"),
                                                  CEString(row->name) + T(": ") + CEString(row->relation)});
            continue;
        }
        // A location asks no value either: the page measures it on its points, and on the line
        // of a side or the circle a point lies in.
        if (AddLocationCheck(relation, *row)) continue;
        // A point's given coordinates, as the page holds their values: the point lies on them.
        if (relation.kind == AuditKind::coordinates) {
            if (relation.points.size() == 1) m_model->m_given_places.push_back(relation.points[0]);
            auto* held = dynamic_cast<SymCoordinates*>(m_engine->LookupObject(relation.held).get());
            CEString at, x, y;
            if (!held || relation.points.size() != 1 || !PagePoint(relation.points[0], at) ||
                !PageValue(held->SymbolicComponentValue(0), x, values) ||
                !PageValue(held->SymbolicComponentValue(1), y, values))
                continue;
            m_model->m_relation_checks.push_back(
                {T("qzAuditDistance(") + at + T(", ") + x + T(", ") + y + T(", 0, qzAuditLength)"),
                 CEString(row->name) + T(": ") + CEString(row->relation)});
            continue;
        }
        // A circle touching a triangle's sides is measured on the corners, the centre and the
        // contact as the page holds them.
        if (relation.kind == AuditKind::tritangent_circle) {
            CEString call = T("qzAuditTritangent("), at;
            bool found = relation.points.size() == 5;
            for (CEString const& name : relation.points) {
                found = found && PagePoint(name, at);
                call += at + T(", ");
            }
            if (!found) continue;
            m_model->m_relation_checks.push_back(
                {call + (relation.sense ? T("true") : T("false")) + T(", qzAuditLength, qzAuditRatio)"),
                 CEString(row->name) + T(": ") + CEString(row->relation)});
            continue;
        }
        // A point on a segment lies between its ends, as the page holds them.
        if (relation.kind == AuditKind::point_on_segment) {
            SCGObject segment =
                relation.objects.size() == 1 ? m_engine->LookupObject(relation.objects[0]) : SCGObject();
            auto* applet =
                segment ? dynamic_cast<AppletGeometryLineSegment*>(m_model->ObjectOf(segment.get())) : nullptr;
            CEString at;
            if (!applet || !applet->m_first || !applet->m_second || relation.points.size() != 1 ||
                !PagePoint(relation.points[0], at))
                continue;
            // A point the solver keeps between the ends goes to its share of the way where its
            // place would fall beyond an end.
            auto* point = relation.points.size() == 1
                              ? dynamic_cast<gpoint*>(m_engine->LookupObject(relation.points[0]).get())
                              : nullptr;
            auto* carrier = dynamic_cast<gsegment*>(segment.get());
            gincidence* on = nullptr;
            if (point && carrier && carrier->adjacent_list()) {
                gob_list_iterator it(*carrier->adjacent_list());
                while (gobject* x = it.next()) {
                    auto* e = x->type() == kTypeIncidence ? dynamic_cast<gincidence*>(x) : nullptr;
                    if (e && e->between_ends() && e->second() == carrier && e->first() == point) on = e;
                }
            }
            gpoint* first = carrier ? segment_named_first(carrier) : nullptr;
            gpoint* second = carrier ? segment_named_second(carrier) : nullptr;
            auto* from = first ? dynamic_cast<AppletGeometryPoint*>(m_model->ObjectOf(first)) : nullptr;
            auto* to = second ? dynamic_cast<AppletGeometryPoint*>(m_model->ObjectOf(second)) : nullptr;
            auto* own = point ? dynamic_cast<AppletGeometryPoint*>(m_model->ObjectOf(point)) : nullptr;
            if (on && from && to && own) {
                CEString const x = own->m_name + T("X"), y = own->m_name + T("Y");
                m_model->m_segment_shares.push_back(T("{const q = qzShareBeyondEnds(") + x + T(", ") + y + T(", ") +
                                                    from->XString(false) + T(", ") + from->YString(false) + T(", ") +
                                                    to->XString(false) + T(", ") + to->YString(false) + T(", ") +
                                                    PageScriptFormatted(on->share(), 17, false) + T("); if (q) { ") +
                                                    x + T(" = q[0]; ") + y + T(" = q[1]; moved = true; }}"));
            }
            m_model->m_relation_checks.push_back(
                {T("qzAuditOnSegment(") + at + T(", ") + applet->m_first->XString(false) + T(", ") +
                     applet->m_first->YString(false) + T(", ") + applet->m_second->XString(false) + T(", ") +
                     applet->m_second->YString(false) + T(", qzAuditLength, qzAuditRatio)"),
                 CEString(row->name) + T(": ") + CEString(row->relation)});
            continue;
        }
        gobject* held = relation.held_object ? relation.held_object : m_engine->LookupObject(relation.held).get();
        auto* quantity = dynamic_cast<QuantitativeSymEdge*>(held);
        if (!quantity) continue;
        CEString asked;
        std::vector<CEString> points;
        CEString at;
        bool found = true;
        for (CEString const& name : relation.points) {
            found = found && PagePoint(name, at);
            points.push_back(at);
        }
        CEString call;
        if (relation.kind == AuditKind::distance && points.size() == 2 && found &&
            PageValue(quantity->SymbolicQuantity(), asked, values, drawn)) {
            call = T("qzAuditDistance(") + points[0] + T(", ") + points[1] + T(", ") + asked + T(", qzAuditLength)");
            if (relation.held_object)
                m_model->m_held_gaps.push_back(T("qzDistanceGap(") + points[0] + T(", ") + points[1] + T(", ") + asked +
                                               T(")"));
            // A point placed where a curve meets the circle of the distance about the other point
            // moves along the curve to meet it again.
            for (std::size_t k = 0; k < relation.points.size(); ++k) {
                CEString const& name = relation.points[k];
                AddMeetingGap(name, relation.points[1 - k],
                              T("qzDistanceGap(") + points[0] + T(", ") + points[1] + T(", ") + asked + T(")"), on_two);
                if (std::find(on_two.begin(), on_two.end(), name) == on_two.end()) continue;
                // The circle about the other point spans its abscissa less and more the distance.
                CEString const& other = points[1 - k];
                std::size_t const comma = other.find(T(","));
                if (comma == CEString::npos) continue;
                CEString const x = CEString(other.substr(0, comma));
                m_model->m_meeting_spans.emplace_back(name, T("(") + x + T(") - Math.abs(") + asked + T("), (") + x +
                                                                T(") + Math.abs(") + asked + T(")"));
                m_model->m_meeting_discs.emplace_back(name, other + T(", ") + asked);
            }
        } else if (relation.kind == AuditKind::distance && relation.points.size() == 2 && !found) {
            // A distance from a line or a circle is measured on the shapes the page draws, as the
            // audit measures it; of a conic the page writes no check.
            CEString first, second;
            if (!PageShape(relation.points[0], first) || !PageShape(relation.points[1], second) ||
                ShapeKind(first) < 0 || ShapeKind(first) > 2 || ShapeKind(second) < 0 || ShapeKind(second) > 2 ||
                !PageValue(quantity->SymbolicQuantity(), asked, values, drawn))
                continue;
            call = T("qzAuditShapeDistance(") + first + T(", ") + second + T(", ") + asked +
                   T(", qzAuditLength, qzAuditRatio)");
            // A point placed where a curve meets the line or circle at the distance from the
            // other shape moves along the curve to meet it again.
            for (int k = 0; k < 2; ++k)
                if (AddMeetingGap(relation.points[k], relation.points[1 - k],
                                  T("qzShapeDistanceGap(") + first + T(", ") + second + T(", ") + asked + T(")"),
                                  on_two) &&
                    ShapeKind(k == 0 ? second : first) == 1)
                    m_model->m_meeting_sided_gaps.emplace_back(
                        relation.points[k],
                        T("qzSideDistanceGap(") + first + T(", ") + second + T(", ") + asked + T(", "));
        } else if (relation.kind == AuditKind::angle && points.size() == 3 && found) {
            auto* angle = dynamic_cast<SymAngle*>(held);
            if (!angle || !PageValue(angle->Angle().Value(), asked, values, drawn)) continue;
            if (angle->Angle().InDegrees()) asked = T("(") + asked + T(") * Math.PI / 180");
            call = T("qzAuditAngle(") + points[0] + T(", ") + points[1] + T(", ") + points[2] + T(", ") + asked +
                   T(", ") + CEString(std::to_string(relation.quadrant)) + T(", qzAuditLength, qzAuditRatio)");
        } else if (relation.kind == AuditKind::angle_of_lines && relation.objects.size() == 2) {
            // Each side runs from the first end of its name; lines are left to their own checks,
            // as for a direction.
            CEString sides;
            for (CEString const& name : relation.objects) {
                SCGObject side = m_engine->LookupObject(name);
                auto* segment = side && side->type() == kTypeSegment ? dynamic_cast<gsegment*>(side.get()) : nullptr;
                gpoint* first = segment ? segment_named_first(segment) : nullptr;
                gpoint* second = segment ? segment_named_second(segment) : nullptr;
                AppletGeometryObject* a = first ? m_model->ObjectOf(first) : nullptr;
                AppletGeometryObject* b = second ? m_model->ObjectOf(second) : nullptr;
                if (!a || !b) {
                    sides.clear();
                    break;
                }
                sides += a->m_name + T("X, ") + a->m_name + T("Y, ") + b->m_name + T("X, ") + b->m_name + T("Y, ");
            }
            auto* angle = dynamic_cast<SymAngle*>(held);
            if (sides.empty() || !angle || !PageValue(angle->Angle().Value(), asked, values, drawn)) continue;
            if (angle->Angle().InDegrees()) asked = T("(") + asked + T(") * Math.PI / 180");
            // The reading the engine's angle keeps: both sides' runs, or one turned round.
            bool const alike = (angle->flags() & gangle::kSameDirection) != 0;
            call =
                T("qzAuditAngleOfSides(") + sides + asked + (alike ? T(", true") : T(", false")) + T(", qzAuditRatio)");
        } else if (relation.kind == AuditKind::direction) {
            // A segment runs from the first end of its name; a line is left to its own checks.
            SCGObject line = m_engine->LookupObject(relation.line);
            auto* segment = line && line->type() == kTypeSegment ? dynamic_cast<gsegment*>(line.get()) : nullptr;
            gpoint* first = segment ? segment_named_first(segment) : nullptr;
            gpoint* second = segment ? segment_named_second(segment) : nullptr;
            AppletGeometryObject* a = first ? m_model->ObjectOf(first) : nullptr;
            AppletGeometryObject* b = second ? m_model->ObjectOf(second) : nullptr;
            if (!a || !b || !PageValue(quantity->SymbolicQuantity(), asked, values, drawn)) continue;
            call = T("qzAuditDirection(") + a->m_name + T("X, ") + a->m_name + T("Y, ") + b->m_name + T("X, ") +
                   b->m_name + T("Y, ") + asked + T(", qzAuditRatio)");
        } else if (relation.kind == AuditKind::slope) {
            // A slope reads the line's run either way, of a line or of a segment alike.
            CEString shape;
            if (!PageShape(relation.line, shape) || ShapeKind(shape) != 1 ||
                !PageValue(quantity->SymbolicQuantity(), asked, values, drawn))
                continue;
            call = T("qzAuditSlope(") + shape + T(", ") + asked + T(", qzAuditRatio)");
        } else if (relation.kind == AuditKind::radius && relation.objects.size() == 1) {
            SCGObject circle = m_engine->LookupObject(relation.objects[0]);
            auto* applet = circle ? dynamic_cast<AppletGeometryCircle*>(m_model->ObjectOf(circle.get())) : nullptr;
            if (!applet || !PageValue(quantity->SymbolicQuantity(), asked, values, drawn)) continue;
            call = T("qzAuditRadius(") + applet->RString(false) + T(", ") + asked + T(", qzAuditLength)");
            if (relation.held_object)
                m_model->m_held_gaps.push_back(T("(") + applet->RString(false) + T(") - (") + asked + T(")"));
        }
        if (call.empty()) continue;
        m_model->m_relation_checks.push_back({call, CEString(row->name) + T(": ") + CEString(row->relation)});
    }
}

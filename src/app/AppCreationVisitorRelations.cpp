// The relations the page judges its figure by: each line whose audit row the page measures
// becomes a call of the page library's measure of that row, on the page's own points and with
// the value the line asks as the page holds it.

#include <cmath>

#include "app/AppCreationVisitor.h"
#include "app/GeometryAppletModel.h"
#include "app/PageScript.h"
#include "engine/GeometryEngine.h"
#include "geometry/SegmentEnds.h"
#include "geometry/geometry_type.h"
#include "geometry/vertex.h"
#include "symgeometry/SymEdge.h"
#include "symgeometry/SymQuantitativeEdges.h"

namespace {

CEString T(char const* text) { return CEString(text); }

// A value the page can read wherever it checks: a number, or one of its own variables.
bool PageValue(SymScalar const& value, CEString& text) {
    if (!value.GetRValue()) return false;
    if (!value->IsVariable()) {
        double const number = value.RealValue().AsDouble();
        OrderedSymScalarSet variables;
        SymScalar(value).VarList(&variables);
        if (variables.Count() > 0 || !std::isfinite(number)) return false;
    }
    text = PageScriptName(value);
    return true;
}

} // namespace

bool AppCreationVisitor::PagePoint(CEString const& name, CEString& coordinates) {
    SCGObject object = m_engine->LookupObject(name);
    auto* point = dynamic_cast<gpoint*>(object.get());
    AppletGeometryObject* applet = point ? m_model->ObjectOf(point) : nullptr;
    if (!applet) return false;
    coordinates = applet->m_name + T("X, ") + applet->m_name + T("Y");
    return true;
}

void AppCreationVisitor::AddRelationChecks() {
    for (PageRelation const& relation : m_relations) {
        AuditRow const* row = AuditRowOf(relation.kind);
        gobject* held = m_engine->LookupObject(relation.held).get();
        auto* quantity = dynamic_cast<QuantitativeSymEdge*>(held);
        if (!row || !quantity) continue;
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
            PageValue(quantity->SymbolicQuantity(), asked)) {
            call = T("qzAuditDistance(") + points[0] + T(", ") + points[1] + T(", ") + asked + T(", qzAuditLength)");
        } else if (relation.kind == AuditKind::angle && points.size() == 3 && found) {
            auto* angle = dynamic_cast<SymAngle*>(held);
            if (!angle || !PageValue(angle->Angle().Value(), asked)) continue;
            if (angle->Angle().InDegrees()) asked = T("(") + asked + T(") * Math.PI / 180");
            call = T("qzAuditAngle(") + points[0] + T(", ") + points[1] + T(", ") + points[2] + T(", ") + asked +
                   T(", ") + CEString(std::to_string(relation.quadrant)) + T(", qzAuditLength, qzAuditRatio)");
        } else if (relation.kind == AuditKind::direction) {
            // A segment runs from the first end of its name; a line is left to its own checks.
            SCGObject line = m_engine->LookupObject(relation.line);
            auto* segment = line && line->type() == kTypeSegment ? dynamic_cast<gsegment*>(line.get()) : nullptr;
            gpoint* first = segment ? segment_named_first(segment) : nullptr;
            gpoint* second = segment ? segment_named_second(segment) : nullptr;
            AppletGeometryObject* a = first ? m_model->ObjectOf(first) : nullptr;
            AppletGeometryObject* b = second ? m_model->ObjectOf(second) : nullptr;
            if (!a || !b || !PageValue(quantity->SymbolicQuantity(), asked)) continue;
            call = T("qzAuditDirection(") + a->m_name + T("X, ") + a->m_name + T("Y, ") + b->m_name + T("X, ") +
                   b->m_name + T("Y, ") + asked + T(", qzAuditRatio)");
        }
        if (call.empty()) continue;
        m_model->m_relation_checks.push_back({call, CEString(row->name) + T(": ") + CEString(row->relation)});
    }
}

// Exact measurements of a solved figure: slope, direction, length, radius,
// distance, perimeter, area and centroid. Every one starts from the model
// with its arbitrary origin and direction as variables again.

#include <cmath>
#include <vector>

#include "base/Downcast.h"
#include "engine/GeometryEngine.h"
#include "engine/MomentCalculator.h"
#include "geometry/SegmentEnds.h"
#include "geometry/conengn.h"
#include "geometry/gcurve.h"
#include "geometry/gpolygon.h"
#include "geometry/vertex.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEllipse.h"
#include "symgeometry/SymGConic.h"
#include "symgeometry/SymGCurveApproximation.h"
#include "symgeometry/SymGNgon.h"
#include "symgeometry/SymGPolygon.h"

namespace {

bool IsCircleKind(int type) { return type == kTypeBasicCircle || type == kTypeCircle; }
bool IsLineKind(int type) {
    return type == kTypeLine || type == kTypeSegment || type == kTypeRay || type == kTypeVector;
}

// Whether a form names a free coordinate or direction of the figure's placement ("u[…]", "v[…]",
// "θ[…]"). The frame a measurement chooses (its origin at a free point, a free direction along an
// axis) gives those variables other values than the figure's: a form that still names one is
// another figure's, and reads another number at the figure's own values.
bool NamesFrameVariable(SymScalar form) {
    SymScalarList variables;
    form.DeepVarList(&variables, false);
    SymScalarListIterator it(variables);
    for (SymScalar* v = it.Head(); v; v = it.Next()) {
        if (!(*v)->IsVariable()) continue;
        const CEString name = (*v)->AsString(15);
        const std::size_t bracket = name.find(L'[');
        if (bracket == CEString::npos) continue;
        const CEString stem(name.substr(0, bracket));
        if (stem == CEString(L"u") || stem == CEString(L"v") || stem == CEString(std::wstring(1, wchar_t(0x03B8))))
            return true;
    }
    return false;
}

std::vector<SymPoint> Vertices(gob_list& list) {
    std::vector<SymPoint> points;
    for_each_live(list, [&](gobject* g) {
        if (SymBasicGeomObj* value = SymGeomModel::AsSymBasicGeomObj(g)) points.push_back(value->AsPoint());
    });
    return points;
}

// The line's direction u = (b, -a) for the normal (a, b).
SymVector LineDirection(SymLine const& line) { return SymVector(line.normal.y(), -line.normal.x(), false); }

// The direction turned by pi where it runs against the run from first to second: a
// carrier line may run either way, and the closed form is to measure the run that the
// number measures.
SymScalar AlongRun(SymScalar direction, gobject* first, gobject* second) {
    if (!first || !second || first == second) return direction;
    const s_vector run = second->as_point() - first->as_point();
    direction.RefreshRealValue();
    const double t = direction.RealValue().AsDouble();
    if (!std::isfinite(t)) return direction;
    if (std::cos(t) * run.x.AsDouble() + std::sin(t) * run.y.AsDouble() >= 0) return direction;
    SymScalar turned = t >= M_PI ? direction - SymPi() : direction + SymPi();
    turned.RefreshRealValue();
    return turned;
}

// Whole turns taken off a direction, by its number, so that it lies in [0, 2pi): a direction the
// program gives (-105.8 degrees) is the same direction a full turn on.
SymScalar IntoTurn(SymScalar direction) {
    direction.RefreshRealValue();
    const double t = direction.RealValue().AsDouble();
    if (!std::isfinite(t) || (t >= 0 && t < 2 * M_PI)) return direction;
    const double turns = std::floor(t / (2 * M_PI));
    if (!(std::fabs(turns) < 2e9)) return direction;
    direction = direction - SymScalar(static_cast<int>(turns)) * SymScalar(2) * SymPi();
    direction.RefreshRealValue();
    return direction;
}

// A segment's direction runs from the first end point of its name to the second, a vector's
// from its start to its end.
SymScalar AlongSegment(gobject* object, SymScalar direction) {
    if (!has_two_ends(object)) return direction;
    auto* segment = As<gsegment>(object);
    return AlongRun(direction, segment_named_first(segment), segment_named_second(segment));
}

// Polygons, curvilinear polygons, central conics and regular n-gons measure themselves.
bool FigureArea(gobject* g, SymScalar& out) {
    if (!g) return false;
    if (g->type() == kTypeCentralConic) {
        auto* conic = dynamic_cast<SymGCentralConic*>(g);
        if (!conic) return false;
        const SymEllipse copy = conic->SymConic();
        out = copy.area();
    } else if (auto* polygon = dynamic_cast<SymGPolygon*>(g)) out = polygon->Area();
    else if (auto* curvilinear = dynamic_cast<SymGCurvilinearPolygon*>(g)) out = curvilinear->Area();
    else if (auto* ngon = dynamic_cast<SymGNgon*>(g)) out = ngon->Area();
    else return false;
    return true;
}

bool FigurePerimeter(gobject* g, SymScalar& out) {
    if (auto* polygon = dynamic_cast<SymGPolygon*>(g)) out = polygon->Perimeter();
    else if (auto* curvilinear = dynamic_cast<SymGCurvilinearPolygon*>(g)) out = curvilinear->Perimeter();
    else if (auto* ngon = dynamic_cast<SymGNgon*>(g)) out = ngon->Perimeter();
    else return false;
    return true;
}

} // namespace

SymScalar GeometryEngine::FinishMeasurement(SymScalar value, bool zero, bool absolute) {
    SCReal constant;
    if (ConstantOnSolutions(value, constant)) value = SymScalar(constant);
    auto finish = [this, absolute](SymScalar v) {
        if (absolute) {
            v = fabs(v);
            v.RefreshRealValue();
        }
        v.DeepOwnContents();
        return CleanScalarOutput(v);
    };
    if (!zero) return finish(value);
    m_symbolic_model.ZeroArbitraryConstants(value);
    SymScalar chosen = finish(value);
    if (!NamesFrameVariable(chosen)) return chosen;
    // In the chosen frame the form would still name the placement's coordinates: it is written in
    // the figure's own frame instead.
    m_symbolic_model.UndoZeroArbitraryConstants();
    value.RefreshRealValue();
    return finish(value);
}

SymScalar GeometryEngine::MeasureSlope(SCGObject const& object) {
    m_symbolic_model.UndoZeroArbitraryConstants();
    SymScalar slope;
    if (!m_symbolic_model.FindSlope(object.get(), slope)) {
        SymBasicGeomObj* value = SymGeomModel::AsSymBasicGeomObj(object.get());
        if (!value) return SymScalar(0);
        const SymVector u = LineDirection(value->AsLine());
        slope = u.y() / u.x();
    }
    return FinishMeasurement(slope, false, false);
}

SymScalar GeometryEngine::MeasureDirection(SCGObject const& object, bool degrees) {
    m_symbolic_model.UndoZeroArbitraryConstants();
    SymScalar direction;
    if (!m_symbolic_model.FindDirection(object.get(), direction)) {
        SymBasicGeomObj* value = SymGeomModel::AsSymBasicGeomObj(object.get());
        if (!value) return SymScalar(0);
        direction = angle(LineDirection(value->AsLine()));
    }
    direction = AlongSegment(object.get(), direction);
    // A direction the figure keeps along an axis is its half turns, in [0, 2pi): a form at the cut
    // of its arctangent would take either branch.
    direction = AtWholeHalfTurns(IntoTurn(direction), std::nan(""), 1, 2);
    if (degrees) direction = RadiansToDegrees(direction);
    return FinishMeasurement(direction, false, false);
}

SCGObject GeometryEngine::LineThrough(SCGObject const& p, SCGObject const& q) {
    if (gobject* member = m_constraint_engine.incident_line(p.get(), q.get())) return SCGObject(member);
    return CreateLine(p, q);
}

SymScalar GeometryEngine::MeasureSlope(SCGObject const& p, SCGObject const& q) {
    return MeasureSlope(LineThrough(p, q));
}

SymScalar GeometryEngine::MeasureDirection(SCGObject const& p, SCGObject const& q) {
    const SymScalar along = AlongRun(MeasureDirection(LineThrough(p, q), false), p.get(), q.get());
    return AtWholeHalfTurns(IntoTurn(along), std::nan(""), 1, 2);
}

SymScalar GeometryEngine::MeasureRadius(SCGObject const& object) {
    m_symbolic_model.UndoZeroArbitraryConstants();
    SymBasicGeomObj* value = SymGeomModel::AsSymBasicGeomObj(object.get());
    if (!value) return SymScalar(0);
    return FinishMeasurement(value->Radius(), true, true);
}

SymScalar GeometryEngine::MeasureDistance(SCGObject const& first, SCGObject const& second) {
    if (!first || !second) return SymScalar(0);
    if (second->type() < first->type()) return MeasureDistance(second, first);
    m_symbolic_model.UndoZeroArbitraryConstants();
    gobject* p = first.get();
    gobject* q = second.get();
    const bool boundP = p->has_equation() && !p->state_bit(gobject::kBitPinned);
    const bool boundQ = q->has_equation() && !q->state_bit(gobject::kBitPinned);
    const bool zero = !m_symbolic_model.OneIsAxis(p, q) && !boundP && !boundQ;
    SymBasicGeomObj* a = SymGeomModel::AsSymBasicGeomObj(p);
    SymBasicGeomObj* b = SymGeomModel::AsSymBasicGeomObj(q);
    // A distance from a circle is its centre's less the radius: negative within the circle.
    const bool from_circle = IsCircleKind(p->type()) && q->type() == kTypePoint;
    SymScalar known;
    if (m_symbolic_model.FindDistance(p, q, known)) {
        // A distance from a line is the size of the signed one, on either side of the line. A
        // known distance from a circle is its centre's.
        const bool from_line = p->type() == kTypePoint && IsLineKind(q->type());
        if (from_circle && a) known = known - a->AsCircle().radius;
        auto finish = [&](SymScalar value) { return FinishMeasurement(value, false, from_line); };
        if (!zero) return finish(known);
        m_symbolic_model.ZeroArbitraryConstants(known);
        SymScalar chosen = finish(known);
        if (!NamesFrameVariable(chosen)) return chosen;
        m_symbolic_model.UndoZeroArbitraryConstants();
        known.RefreshRealValue();
        return finish(known);
    }
    if (!a || !b) return SymScalar(0);
    if (from_circle) {
        const SymCircle c = a->AsCircle();
        return FinishMeasurement(distance(c.center, b->AsPoint()) - c.radius, zero, false);
    }
    if (p->type() == kTypePoint && q->type() == kTypePoint)
        return FinishMeasurement(distance(a->AsPoint(), b->AsPoint()), zero, false);
    if (p->type() == kTypePoint && IsLineKind(q->type()))
        return FinishMeasurement(distance(a->AsPoint(), b->AsLine()), zero, true);
    return SymScalar(0);
}

SymScalar GeometryEngine::MeasureArcLength(SCGObject const& object) {
    m_symbolic_model.UndoZeroArbitraryConstants();
    auto* approximation = object && object->type() == kTypeCurveApproximation
                              ? dynamic_cast<SymGCurveApproximation*>(object.get())
                              : nullptr;
    if (!approximation || !approximation->is_arc()) return SymScalar(0);
    return FinishMeasurement(approximation->PerimeterContribution(0, 1), false, false);
}

SCReal GeometryEngine::MeasureArcLengthNumeric(SCGObject const& object) { return MeasureArcLength(object).RealValue(); }

SymScalar GeometryEngine::MeasureLength(SCGObject const& object) {
    if (object && object->type() == kTypeCurveApproximation) return MeasureArcLength(object);
    if (object && (object->type() == kTypeSegment || object->type() == kTypeVector)) {
        auto* s = As<gsegment>(object.get());
        return MeasureDistance(SCGObject(s->point1()), SCGObject(s->point2()));
    }
    return SymScalar(0);
}

SCReal GeometryEngine::MeasureLengthNumeric(SCGObject const& object) {
    if (object && object->type() == kTypeCurveApproximation) return MeasureArcLengthNumeric(object);
    if (object && (object->type() == kTypeSegment || object->type() == kTypeVector)) {
        auto* s = As<gsegment>(object.get());
        return (s->point2()->as_point() - s->point1()->as_point()).length();
    }
    return SCReal(0.0);
}

SymScalar GeometryEngine::MeasurePerimeter(SCGObject const& object) {
    m_symbolic_model.UndoZeroArbitraryConstants();
    SymScalar figure;
    if (FigurePerimeter(object.get(), figure)) return FinishMeasurement(figure, true, true);
    SymBasicGeomObj* value = SymGeomModel::AsSymBasicGeomObj(object.get());
    if (!object || object->type() != kTypeCircle || !value) return SymScalar(0);
    return FinishMeasurement(value->Circumference(), true, true);
}

SymScalar GeometryEngine::MeasurePerimeter(gob_list& vertices) {
    m_symbolic_model.UndoZeroArbitraryConstants();
    const std::vector<SymPoint> points = Vertices(vertices);
    SymScalar sum(0);
    if (points.size() > 1)
        for (size_t i = 0; i < points.size(); ++i) sum = sum + distance(points[i], points[(i + 1) % points.size()]);
    return FinishMeasurement(sum, true, true);
}

SymScalar GeometryEngine::MeasureArea(SCGObject const& object) {
    m_symbolic_model.UndoZeroArbitraryConstants();
    SymScalar figure;
    if (FigureArea(object.get(), figure)) return FinishMeasurement(figure, true, true);
    SymBasicGeomObj* value = SymGeomModel::AsSymBasicGeomObj(object.get());
    if (!object || object->type() != kTypeCircle || !value) return SymScalar(0);
    return FinishMeasurement(value->Area(), true, true);
}

SymScalar GeometryEngine::MeasureArea(gob_list& vertices) {
    m_symbolic_model.UndoZeroArbitraryConstants();
    const std::vector<SymPoint> points = FromFirstVertex(Vertices(vertices));
    SymScalar sum(0);
    for (size_t i = 0; i < points.size(); ++i) {
        SymPoint const& p = points[i];
        SymPoint const& q = points[(i + 1) % points.size()];
        // The crossing of the two vertices: from the first vertex a triangle's sum is one term.
        sum = sum + (p.x() * q.y() - q.x() * p.y()) / SymScalar(2);
    }
    return FinishMeasurement(sum, true, true);
}

SymVector GeometryEngine::MeasureCentroid(gob_list& vertices) {
    m_symbolic_model.UndoZeroArbitraryConstants();
    const std::vector<SymPoint> vertex = Vertices(vertices);
    const std::vector<SymPoint> points = FromFirstVertex(vertex);
    SymScalar a(0), sx(0), sy(0);
    for (size_t i = 0; i < points.size(); ++i) {
        SymPoint const& p = points[i];
        SymPoint const& q = points[(i + 1) % points.size()];
        const SymScalar t = p.x() * q.y() - q.x() * p.y();
        a = a + t;
        sx = sx + (p.x() + q.x()) * t;
        sy = sy + (p.y() + q.y()) * t;
    }
    // The centroid moves with the figure: its form keeps the placement's variables, as a point's
    // coordinates do.
    SymScalar x = sx / (SymScalar(3) * a);
    SymScalar y = sy / (SymScalar(3) * a);
    if (!vertex.empty()) {
        x = vertex[0].x() + x;
        y = vertex[0].y() + y;
    }
    x.DeepOwnContents();
    y.DeepOwnContents();
    x.RefreshRealValue();
    y.RefreshRealValue();
    return SymVector(CleanScalarOutput(x), CleanScalarOutput(y), false);
}

// A circle is measured from its radius as it stands, an ellipse from its axes: the closed form
// may read the measure itself (a radius given as a share of its own area), and would be measured
// again without end.
SCReal GeometryEngine::MeasureAreaNumeric(SCGObject const& object) {
    if (object && object->type() == kTypeCircle) {
        m_symbolic_model.UndoZeroArbitraryConstants();
        const SCReal r = object->as_circle().radius;
        return SCReal(M_PI) * r * r;
    }
    // A hyperbola has no area.
    if (object && object->type() == kTypeCentralConic) {
        m_symbolic_model.UndoZeroArbitraryConstants();
        auto* conic = dynamic_cast<gellipse*>(object.get());
        if (!conic || !conic->exists() || conic->ellipse().type != ellipse_type) return SCReal(nt_indeterminate);
        return conic->ellipse().area();
    }
    return MeasureArea(object).RealValue();
}
SCReal GeometryEngine::MeasurePerimeterNumeric(SCGObject const& object) {
    if (object && object->type() == kTypeCircle) {
        m_symbolic_model.UndoZeroArbitraryConstants();
        return SCReal(2 * M_PI) * object->as_circle().radius;
    }
    return MeasurePerimeter(object).RealValue();
}
SCReal GeometryEngine::MeasureMomentNumeric(gob_list& vertices, MomentCalculator* calculator) {
    return MeasureMoment(vertices, calculator).RealValue();
}

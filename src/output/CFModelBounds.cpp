// The drawing extent: the box of what is visible, asked of every element.

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/conengn.h"
#include "geometry/edge.h"
#include "geometry/gcurve.h"
#include "geometry/geometry_type.h"
#include "geometry/gtransform.h"
#include "geometry/vertex.h"
#include "model/CFConstraint.h"
#include "model/CFConstructionBasic.h"
#include "model/CFConstructionDerived.h"
#include "model/CFConstructionTransform.h"
#include "model/CFModel.h"
#include "output/ConicDrawing.h"
#include "symgeometry/SymGParametricCurve.h"

namespace {

// The sampling box of the curve being traced; empty while x1 < x0.
double CB_x0 = 1, CB_x1 = 0, CB_y0 = 0, CB_y1 = 0;

void MarkSamplingBoxEmpty() {
    CB_x0 = 1;
    CB_x1 = 0;
}

bool SamplingBoxEmpty() { return CB_x1 < CB_x0 - 1e-12; }

void findBoundsCallBack(double x1, double y1, double x2, double y2, double /*t1*/, double /*t2*/) {
    if (CB_x1 < CB_x0 - 1e-8) {
        CB_x0 = std::min(x1, x2);
        CB_x1 = std::max(x1, x2);
        CB_y0 = std::min(y1, y2);
        CB_y1 = std::max(y1, y2);
        return;
    }
    for (const auto& [x, y] : {std::pair{x1, y1}, std::pair{x2, y2}}) {
        if (x < CB_x0) CB_x0 = x;
        if (x > CB_x1) CB_x1 = x;
        if (y < CB_y0) CB_y0 = y;
        if (y > CB_y1) CB_y1 = y;
    }
}

void WriteSamplingBox(double& minX, double& minY, double& maxX, double& maxY) {
    minX = CB_x0;
    minY = CB_y0;
    maxX = CB_x1;
    maxY = CB_y1;
}

bool AllFinite(double a, double b, double c, double d) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

constexpr double kTwoPi = 6.283185307179586;

// A graph y = f(x) without a range: the drawings trace it across their view.
bool IsOpenGraph(CFConstruction* element) {
    auto* graph = dynamic_cast<CFConstructFunction*>(element);
    return graph && graph->m_kind == CEString(L"0") && !graph->m_domain_given;
}

int EngineKind(GeometryEngineNameBasedInterface& nbi, const CEString& name) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    const SCGObject object = engine ? engine->LookupObject(name) : SCGObject();
    return object ? object->type() : 0;
}

// The graph or the image the program names so; null for any other name.
CFConstruction* TracedSource(CFConstructionList& elements, const CEString& name) {
    CFConstructionList::Walk walk(elements);
    while (CFConstruction* element = walk.next()) {
        if (auto* image = dynamic_cast<CFConstructTransformedObject*>(element); image && image->m_image == name)
            return element;
        if (dynamic_cast<CFConstructFunction*>(element) && element->NameField() == name) return element;
    }
    return nullptr;
}

// Whether the graph, or the image moved or stretched from one (itself a graph), has no range.
bool IsOpenGraphLike(CFConstructionList& elements, GeometryEngineNameBasedInterface& nbi, CFConstruction* element,
                     int depth) {
    if (IsOpenGraph(element)) return true;
    auto* image = dynamic_cast<CFConstructTransformedObject*>(element);
    if (!image || depth > 64 || EngineKind(nbi, image->m_image) != kTypeFunction) return false;
    return IsOpenGraphLike(elements, nbi, TracedSource(elements, image->m_source), depth + 1);
}

// The transformations that take a graph without a range to the image, a parametric curve whose
// parameter is that graph's x, in order from the graph; empty for any other image.
std::vector<CEString> OpenGraphChain(CFConstructionList& elements, GeometryEngineNameBasedInterface& nbi,
                                     CFConstructTransformedObject* image) {
    std::vector<CEString> chain;
    for (int depth = 0; image && depth < 64; ++depth) {
        const int kind = EngineKind(nbi, image->m_image);
        if (kind != kTypeParametricCurve && kind != kTypeDraggableParametricCurve) return {};
        chain.insert(chain.begin(), image->m_transformation);
        CFConstruction* source = TracedSource(elements, image->m_source);
        if (IsOpenGraphLike(elements, nbi, source, 0)) return chain;
        image = dynamic_cast<CFConstructTransformedObject*>(source);
    }
    return {};
}

// Each graph without a range, and each image turned from one, is traced across the view
// [minX, maxX] x [minY, maxY] and 5% beyond it.
void TraceAcrossView(CFConstructionList& elements, GeometryEngineNameBasedInterface& nbi, double minX, double minY,
                     double maxX, double maxY) {
    for (CFConstruction* element : elements) element->setBoundsToViewport(minX, maxX);
    const double mx = 0.05 * (maxX - minX), my = 0.05 * (maxY - minY);
    for (CFConstruction* element : elements) {
        auto* image = dynamic_cast<CFConstructTransformedObject*>(element);
        if (!image) continue;
        image->m_traced_over_view = image->OpenGraphRange(nbi, minX - mx, maxX + mx, minY - my, maxY + my,
                                                          image->m_view_low, image->m_view_high);
    }
}

// Finds, before the bounds are taken, which images are turned from a graph without a range.
void FindOpenGraphImages(CFConstructionList& elements, GeometryEngineNameBasedInterface& nbi) {
    for (CFConstruction* element : elements) {
        auto* image = dynamic_cast<CFConstructTransformedObject*>(element);
        if (!image) continue;
        image->m_open_graph_chain = OpenGraphChain(elements, nbi, image);
        image->m_open_graph = !image->m_open_graph_chain.empty() || IsOpenGraphLike(elements, nbi, image, 0);
    }
}

void PointBox(const s_point& p, double& minX, double& minY, double& maxX, double& maxY) {
    minX = maxX = p.x.AsDouble();
    minY = maxY = p.y.AsDouble();
}

void TwoPointBox(const s_point& p, const s_point& q, double& minX, double& minY, double& maxX, double& maxY) {
    minX = std::min(p.x.AsDouble(), q.x.AsDouble());
    maxX = std::max(p.x.AsDouble(), q.x.AsDouble());
    minY = std::min(p.y.AsDouble(), q.y.AsDouble());
    maxY = std::max(p.y.AsDouble(), q.y.AsDouble());
}

// Widens the extent by a box; the first box found becomes it.
void Merge(bool& found, double& minX, double& minY, double& maxX, double& maxY, double x1, double y1, double x2,
           double y2) {
    if (!found) {
        minX = x1;
        minY = y1;
        maxX = x2;
        maxY = y2;
        found = true;
        return;
    }
    if (x1 < minX) minX = x1;
    if (y1 < minY) minY = y1;
    if (x2 > maxX) maxX = x2;
    if (y2 > maxY) maxY = y2;
}

} // namespace

// |r|: a radius stored with its sign must not turn the box inside out.
void GetCircleBounds(GeometryEngineNameBasedInterface& nbi, const CEString& circleName, s_point centre, double& minX,
                     double& minY, double& maxX, double& maxY) {
    double r = 1;
    if (GeometryEngine* engine = nbi.GetGeometryEngine()) {
        const SCGObject object = engine->LookupObject(circleName);
        if (object) r = std::fabs(object->as_circle().radius.AsDouble());
    }
    const double cx = centre.x.AsDouble(), cy = centre.y.AsDouble();
    minX = cx - r;
    maxX = cx + r;
    minY = cy - r;
    maxY = cy + r;
}

s_point GetPointCoordinates(GeometryEngineNameBasedInterface& nbi, const CEString& name) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return s_point();
    const SCGObject object = engine->LookupObject(name);
    if (!object) return s_point();
    return object->as_point();
}

s_point GetNearestPointOnLine(GeometryEngineNameBasedInterface& nbi, const CEString& lineName, s_point p,
                              s_vector* endOffset) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return s_point();
    const SCGObject object = engine->LookupObject(lineName);
    if (!object || (object->type() != kTypeLine && object->type() != kTypeSegment)) return s_point();
    auto* line = dynamic_cast<gline*>(object.get());
    if (!line) return s_point();
    const s_point foot = projectpointonline(p, line->recomputed_line());
    if (endOffset && object->type() == kTypeSegment) {
        auto* segment = static_cast<gsegment*>(line);
        const s_point a = segment->point1() ? segment->point1()->as_point() : foot;
        const s_point b = segment->point2() ? segment->point2()->as_point() : foot;
        const double toA = (a - foot).length().AsDouble();
        const double toB = (b - foot).length().AsDouble();
        if (toA + toB <= (a - b).length().AsDouble() + 1e-8) *endOffset = s_vector();
        else *endOffset = toA < toB ? a - foot : b - foot;
    }
    return foot;
}

void CFModel::GetBounds(GeometryEngineNameBasedInterface& nbi, double& minX, double& minY, double& maxX, double& maxY) {
    FindOpenGraphImages(m_constructions, nbi);
    if (m_view_box_set) {
        minX = m_view_box[0];
        minY = m_view_box[1];
        maxX = m_view_box[2];
        maxY = m_view_box[3];
        TraceAcrossView(m_constructions, nbi, minX, minY, maxX, maxY);
        return;
    }
    minX = minY = maxX = maxY = 0;
    bool found = false;
    double x1, y1, x2, y2;
    // A line left out is not drawn, and does not reach the view either.
    for (CFConstruction* element : m_constructions) {
        if (!element->Style().visible || element->IsDisabled()) continue;
        if (element->haveBounds(nbi, x1, y1, x2, y2) && AllFinite(x1, y1, x2, y2))
            Merge(found, minX, minY, maxX, maxY, x1, y1, x2, y2);
    }
    for (CFConstruction* element : m_constructions) {
        if (!element->Style().visible || element->IsDisabled()) continue;
        if (element->haveCurveBounds(nbi, minX, maxX, minY, maxY, x1, y1, x2, y2) && AllFinite(x1, y1, x2, y2))
            Merge(found, minX, minY, maxX, maxY, x1, y1, x2, y2);
    }
    TraceAcrossView(m_constructions, nbi, minX, minY, maxX, maxY);
}

bool CFModel::curveBounds(GeometryEngineNameBasedInterface& nbi, const CEString& curveName, double minX, double maxX,
                          double minY, double maxY, double t0, double t1, double& outMinX, double& outMinY,
                          double& outMaxX, double& outMaxY) {
    double g = (t1 - t0) / 10;
    if (g == 0) g = 1;
    double w = maxX - minX, h = maxY - minY;
    if (w < 1e-8) {
        w = 5;
        minX -= 2.5;
    }
    if (h < 1e-8) {
        h = 5;
        minY -= 2.5;
    }
    bool haveFirst = false;
    double first[4] = {0, 0, 0, 0}, previous[4] = {0, 0, 0, 0};
    for (int i = 1; i <= 7; ++i) {
        const double width = i * w, height = i * h;
        const double x0 = minX - (width - w) / 2, y0 = minY - (height - h) / 2;
        MarkSamplingBoxEmpty();
        nbi.DrawCurve(curveName, x0, y0, width, height, g, findBoundsCallBack, t0, t1);
        if (SamplingBoxEmpty()) continue;
        const double m = 1e-6 * std::max(width, height);
        if (CB_x0 > x0 + m && CB_x1 < x0 + width - m && CB_y0 > y0 + m && CB_y1 < y0 + height - m) {
            WriteSamplingBox(outMinX, outMinY, outMaxX, outMaxY);
            return true;
        }
        const double current[4] = {CB_x0, CB_y0, CB_x1, CB_y1};
        if (!haveFirst) {
            haveFirst = true;
            std::copy(current, current + 4, first);
            std::copy(current, current + 4, previous);
            continue;
        }
        bool same = true;
        for (int k = 0; k < 4; ++k) same = same && std::fabs(current[k] - previous[k]) <= 1e-12;
        if (same) {
            WriteSamplingBox(outMinX, outMinY, outMaxX, outMaxY);
            return true;
        }
        std::copy(current, current + 4, previous);
    }
    if (haveFirst) {
        outMinX = first[0];
        outMinY = first[1];
        outMaxX = first[2];
        outMaxY = first[3];
        return true;
    }
    for (double size : {10.0, 100.0, 1000.0, 10000.0}) {
        MarkSamplingBoxEmpty();
        nbi.DrawCurve(curveName, -size, -size, 2 * size, 2 * size, g, findBoundsCallBack, t0, t1);
        if (!SamplingBoxEmpty()) {
            WriteSamplingBox(outMinX, outMinY, outMaxX, outMaxY);
            return true;
        }
    }
    return false;
}

bool CFModel::functionBounds(GeometryEngineNameBasedInterface& nbi, const CEString& curveName, double minX, double maxX,
                             double minY, double maxY, double domainStart, double domainEnd, double& outMinX,
                             double& outMinY, double& outMaxX, double& outMaxY) {
    double g = (domainEnd - domainStart) / 10;
    if (g == 0) g = 1;
    double h = maxY - minY, bottom = minY;
    if (h < 1e-8) {
        h = 5;
        bottom -= 2.5;
    }
    for (int i = 1; i <= 5; ++i) {
        MarkSamplingBoxEmpty();
        nbi.DrawCurve(curveName, domainStart, bottom - (i * h - h) / 2, domainEnd - domainStart, i * h, g,
                      findBoundsCallBack, domainStart, domainEnd);
        if (!SamplingBoxEmpty() && CB_x0 <= domainEnd && CB_x1 >= domainStart) {
            WriteSamplingBox(outMinX, outMinY, outMaxX, outMaxY);
            return true;
        }
    }
    return curveBounds(nbi, curveName, minX, maxX, minY, maxY, domainStart, domainEnd, outMinX, outMinY, outMaxX,
                       outMaxY);
}

s_point CFModel::ModelCenter(GeometryEngineNameBasedInterface& nbi, SCReal& halfSize) {
    double minX, minY, maxX, maxY;
    GetBounds(nbi, minX, minY, maxX, maxY);
    const double halfWidth = (maxX - minX) / 2, halfHeight = (maxY - minY) / 2;
    halfSize = SCReal(halfWidth > halfHeight ? halfWidth : halfHeight);
    return s_point(SCReal((minX + maxX) / 2), SCReal((minY + maxY) / 2));
}

void CFModel::SetModelCenterRadius(GeometryEngineNameBasedInterface& nbi) {
    SCReal r;
    m_model_centre = ModelCenter(nbi, r);
    const double half = r.AsDouble();
    m_scale = 2 * half;
    m_preferred_separation = 0.2 * half;
    m_quarter_separation = 0.05 * half;
    m_half_separation = 0.1 * half;
}

void CFModel::GetAnimationBounds(GeometryEngineNameBasedInterface& nbi, double& minX, double& minY, double& maxX,
                                 double& maxY) {
    GetBounds(nbi, minX, minY, maxX, maxY);
    if (m_view_box_set) return;
    const std::int32_t n = m_animation.frameCount;
    if (n >= 1 && !m_animation.variable.empty()) {
        const double s = m_animation.start, e = m_animation.end;
        const double step = n >= 2 ? (e - s) / n : 0;
        // A simulation's frames are its recorded motion, which the animated variable does not move.
        if (m_animation.simulation) {
            AddSimulationBounds(nbi, minX, minY, maxX, maxY);
        } else {
            bool found = true;
            for (std::int32_t i = 0; i < n; ++i) {
                nbi.SetVariableValue(m_animation.variable, s + i * step);
                if (GeometryEngine* engine = nbi.GetGeometryEngine()) engine->ResolveConstraints(false);
                double x1, y1, x2, y2;
                GetBounds(nbi, x1, y1, x2, y2);
                Merge(found, minX, minY, maxX, maxY, x1, y1, x2, y2);
            }
        }
    }
    TraceAcrossView(m_constructions, nbi, minX, minY, maxX, maxY);
}

void CFModel::AddSimulationBounds(GeometryEngineNameBasedInterface& nbi, double& minX, double& minY, double& maxX,
                                  double& maxY) {
    if (!m_animation.simulation) return;
    if (m_simulation_frames.empty()) RecordSimulation(nbi);
    // Each frame is solved from the one before; then the figure stands where the run solved it
    // (the first frame's coordinates), not where a solve from the last frame would put it.
    GeometryEngine* engine = nbi.GetGeometryEngine();
    std::optional<figure_state> solved;
    if (engine) solved.emplace(engine->ConstraintEngine());
    bool found = true;
    for (std::size_t i = 0; i < m_simulation_frames.size(); ++i) {
        ShowSimulationFrame(nbi, std::int32_t(i));
        nbi.NumericalResolveConstraints();
        double x1, y1, x2, y2;
        GetBounds(nbi, x1, y1, x2, y2);
        Merge(found, minX, minY, maxX, maxY, x1, y1, x2, y2);
    }
    ShowSimulationFrame(nbi, 0);
    if (solved) nbi.StandOn(*solved);
}

// ---- the boxes of the basic objects ----

bool CFConstructPoint::haveBounds(GeometryEngineNameBasedInterface& nbi, double& x1, double& y1, double& x2,
                                  double& y2) {
    PointBox(GetPointCoordinates(nbi, Name()), x1, y1, x2, y2);
    return true;
}

bool CFConstructSegment::haveBounds(GeometryEngineNameBasedInterface& nbi, double& x1, double& y1, double& x2,
                                    double& y2) {
    TwoPointBox(GetPointCoordinates(nbi, m_first), GetPointCoordinates(nbi, m_second), x1, y1, x2, y2);
    return true;
}

// The piece of the line seen from the origin within 10 degrees either side of
// the foot of the perpendicular; a line through the origin gives the origin.
bool CFConstructLine::haveBounds(GeometryEngineNameBasedInterface& nbi, double& x1, double& y1, double& x2,
                                 double& y2) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return false;
    const SCGObject object = engine->LookupObject(Name());
    if (!object || !object->exists()) return false;
    const s_line line = object->as_line();
    const double a = line.normal.x.AsDouble(), b = line.normal.y.AsDouble(), c = line.c.AsDouble();
    const double h = a * a + b * b;
    if (!(h >= 1e-12)) return false;
    const double angle = M_PI * 10 / 180;
    const double s = std::sin(angle), k = std::cos(angle);
    const double px = (b * s - a * k) / k / h * c, qx = (-b * s - a * k) / k / h * c;
    const double py = (-a * s - b * k) / k / h * c, qy = (a * s - b * k) / k / h * c;
    x1 = std::min(px, qx);
    x2 = std::max(px, qx);
    y1 = std::min(py, qy);
    y2 = std::max(py, qy);
    return AllFinite(x1, y1, x2, y2);
}

bool CFConstructCircle::haveBounds(GeometryEngineNameBasedInterface& nbi, double& x1, double& y1, double& x2,
                                   double& y2) {
    GetCircleBounds(nbi, Name(), GetPointCoordinates(nbi, m_centre), x1, y1, x2, y2);
    return true;
}

bool CFConstructCentralConic::haveBounds(GeometryEngineNameBasedInterface& nbi, double& x1, double& y1, double& x2,
                                         double& y2) {
    if (m_type != ellipse_type) return false;
    const EllipseParams e = ellipseFromFociAndPoint(
        GetPointCoordinates(nbi, m_focus1), GetPointCoordinates(nbi, m_focus2), GetPointCoordinates(nbi, m_point));
    ellipseBox(e, x1, y1, x2, y2);
    return true;
}

bool CFConstructParabola::haveBounds(GeometryEngineNameBasedInterface& nbi, double& x1, double& y1, double& x2,
                                     double& y2) {
    const std::vector<s_point> arc =
        parabolaControlPoints(GetPointCoordinates(nbi, m_focus), GetPointCoordinates(nbi, m_vertex), SCReal(1));
    TwoPointBox(arc[0], arc[2], x1, y1, x2, y2);
    return true;
}

// ---- the boxes of derived points and circles ----

bool CFConstructPointOnSegment::haveBounds(GeometryEngineNameBasedInterface& nbi, double& x1, double& y1, double& x2,
                                           double& y2) {
    PointBox(GetPointCoordinates(nbi, Name()), x1, y1, x2, y2);
    return true;
}

bool CFConstructPointOnCircle::haveBounds(GeometryEngineNameBasedInterface& nbi, double& x1, double& y1, double& x2,
                                          double& y2) {
    PointBox(GetPointCoordinates(nbi, Name()), x1, y1, x2, y2);
    return true;
}

// Also the other intersection, which derives from it.
bool CFConstructIntersection::haveBounds(GeometryEngineNameBasedInterface& nbi, double& x1, double& y1, double& x2,
                                         double& y2) {
    PointBox(GetPointCoordinates(nbi, Name()), x1, y1, x2, y2);
    return true;
}

bool CFConstructAltitude::haveBounds(GeometryEngineNameBasedInterface& nbi, double& x1, double& y1, double& x2,
                                     double& y2) {
    PointBox(GetPointCoordinates(nbi, m_foot), x1, y1, x2, y2);
    return true;
}

bool CFConstructTritangentCircle::haveBounds(GeometryEngineNameBasedInterface& nbi, double& x1, double& y1, double& x2,
                                             double& y2) {
    GetCircleBounds(nbi, m_circle, GetPointCoordinates(nbi, m_centre), x1, y1, x2, y2);
    return true;
}

// ---- dimensions and crossings ----

bool CFConstrainDistance::haveBounds(GeometryEngineNameBasedInterface& nbi, double& x1, double& y1, double& x2,
                                     double& y2) {
    return Style().visible && DistanceBounds(nbi, m_first, m_second, x1, y1, x2, y2);
}

bool CFConstrainAngleBetweenLines::haveBounds(GeometryEngineNameBasedInterface& nbi, double& x1, double& y1, double& x2,
                                              double& y2) {
    return LinesCrossingBounds(nbi, m_first, m_second, x1, y1, x2, y2);
}

// ---- traced curves: sampled in windows about the extent found so far ----

bool CFConstructLocus::haveCurveBounds(GeometryEngineNameBasedInterface& nbi, double minX, double maxX, double minY,
                                       double maxY, double& x1, double& y1, double& x2, double& y2) {
    return CFModel::curveBounds(nbi, Name(), minX, maxX, minY, maxY, m_low, m_high, x1, y1, x2, y2);
}

bool CFConstructEnvelope::haveCurveBounds(GeometryEngineNameBasedInterface& nbi, double minX, double maxX, double minY,
                                          double maxY, double& x1, double& y1, double& x2, double& y2) {
    return CFModel::curveBounds(nbi, Name(), minX, maxX, minY, maxY, m_low, m_high, x1, y1, x2, y2);
}

bool CFConstructCircleEnvelope::haveCurveBounds(GeometryEngineNameBasedInterface& nbi, double minX, double maxX,
                                                double minY, double maxY, double& x1, double& y1, double& x2,
                                                double& y2) {
    return CFModel::curveBounds(nbi, Name(), minX, maxX, minY, maxY, m_low, m_high, x1, y1, x2, y2);
}

bool CFConstructFamily::haveCurveBounds(GeometryEngineNameBasedInterface& nbi, double minX, double maxX, double minY,
                                        double maxY, double& x1, double& y1, double& x2, double& y2) {
    return CFModel::curveBounds(nbi, Name(), minX, maxX, minY, maxY, m_low, m_high, x1, y1, x2, y2);
}

// An image turned from a graph without a range frames, as the graph does, the part its
// graph's x from 0 to 2pi gives and the part that crosses the extent so far.
bool CFConstructTransformedObject::haveCurveBounds(GeometryEngineNameBasedInterface& nbi, double minX, double maxX,
                                                   double minY, double maxY, double& x1, double& y1, double& x2,
                                                   double& y2) {
    if (!Style().visible) return false;
    double low = 0, high = 0;
    if (!OpenGraphRange(nbi, minX, maxX, minY, maxY, low, high))
        return TransformedCurveBounds(nbi, Name(), minX, maxX, minY, maxY, x1, y1, x2, y2);
    const TracedDomainKept kept(nbi, Name());
    return CFModel::curveBounds(nbi, Name(), minX, maxX, minY, maxY, std::min(low, 0.0), std::max(high, kTwoPi), x1, y1,
                                x2, y2);
}

bool CFConstructTransformedObject::OpenGraphRange(GeometryEngineNameBasedInterface& nbi, double minX, double maxX,
                                                  double minY, double maxY, double& low, double& high) const {
    if (!m_open_graph) return false;
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return false;
    std::vector<s_point> corners = {s_point(SCReal(minX), SCReal(minY)), s_point(SCReal(maxX), SCReal(minY)),
                                    s_point(SCReal(minX), SCReal(maxY)), s_point(SCReal(maxX), SCReal(maxY))};
    // Back from the image to the graph, through each transformation's inverse.
    for (auto name = m_open_graph_chain.rbegin(); name != m_open_graph_chain.rend(); ++name) {
        const SCGObject object = engine->LookupObject(*name);
        auto* t = dynamic_cast<gtransform*>(object.get());
        if (!t) return false;
        const transform back = t->get_transform().inverse();
        for (s_point& p : corners) p = back * p;
    }
    low = high = corners[0].x.AsDouble();
    for (const s_point& p : corners) {
        low = std::min(low, p.x.AsDouble());
        high = std::max(high, p.x.AsDouble());
    }
    return std::isfinite(low) && std::isfinite(high) && high - low >= 1e-8;
}

// An open graph y = f(x) widens its own range over the extent, never the range an earlier
// view left it: each output, and each frame, frames the same figure whatever came before.
bool CFConstructFunction::haveCurveBounds(GeometryEngineNameBasedInterface& nbi, double minX, double maxX, double minY,
                                          double maxY, double& x1, double& y1, double& x2, double& y2) {
    if (m_kind == CEString(L"0") && !m_domain_given) {
        m_low = m_own_low;
        m_high = m_own_high;
    }
    return FunctionCurveBounds(nbi, Name(), m_kind, m_domain_given, m_low, m_high, minX, maxX, minY, maxY, x1, y1, x2,
                               y2);
}

void CFConstructFunction::setBoundsToViewport(double minX, double maxX) {
    FunctionDomainToViewport(m_kind, m_domain_given, m_low, m_high, minX, maxX);
}

// ---- boxes for the constructions of other units ----

std::int32_t getDistanceObjectTypes(GeometryEngineNameBasedInterface& /*nbi*/, const SCGObject& first,
                                    const SCGObject& second) {
    if (!first || !second) return 0;
    const int a = first->type(), b = second->type();
    if (a == kTypePoint && b == kTypePoint) return 1;
    if (a == kTypePoint && b == kTypeLine) return 2;
    if (a == kTypePoint && b == kTypeSegment) return 3;
    if (a == kTypeLine && b == kTypePoint) return 4;
    if (a == kTypeSegment && b == kTypePoint) return 5;
    return 0;
}

bool DistanceBounds(GeometryEngineNameBasedInterface& nbi, const CEString& first, const CEString& second, double& minX,
                    double& minY, double& maxX, double& maxY) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return false;
    const SCGObject a = engine->LookupObject(first);
    const SCGObject b = engine->LookupObject(second);
    if (!a || !b) return false;
    s_point p, q;
    switch (getDistanceObjectTypes(nbi, a, b)) {
    case 1:
        p = GetPointCoordinates(nbi, first);
        q = GetPointCoordinates(nbi, second);
        break;
    case 2:
    case 3:
        p = GetPointCoordinates(nbi, first);
        q = GetNearestPointOnLine(nbi, second, p, nullptr);
        break;
    case 4:
    case 5:
        p = GetPointCoordinates(nbi, second);
        q = GetNearestPointOnLine(nbi, first, p, nullptr);
        break;
    default: return false;
    }
    const double px = p.x.AsDouble(), py = p.y.AsDouble(), qx = q.x.AsDouble(), qy = q.y.AsDouble();
    const double dx = qx - px, dy = qy - py;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (!(length >= 1e-10)) return false;
    const double g = 0.2 * length;
    const double ex = std::fabs(dy / length * g), ey = std::fabs(dx / length * g);
    minX = std::min(px, qx) - ex;
    maxX = std::max(px, qx) + ex;
    minY = std::min(py, qy) - ey;
    maxY = std::max(py, qy) + ey;
    return true;
}

bool LinesCrossingBounds(GeometryEngineNameBasedInterface& nbi, const CEString& line1, const CEString& line2,
                         double& minX, double& minY, double& maxX, double& maxY) {
    if (!nbi.ObjectExists(line1) || !nbi.ObjectExists(line2)) return false;
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return false;
    const SCGObject a = engine->LookupObject(line1);
    const SCGObject b = engine->LookupObject(line2);
    if (!a || !b || !a->is_line() || !b->is_line() || !a->exists() || !b->exists()) return false;
    int status = 0;
    PointBox(point_tl_tl(a->as_line(), b->as_line(), status, s_point()), minX, minY, maxX, maxY);
    return true;
}

bool ImageCurveRange(GeometryEngineNameBasedInterface& nbi, const CEString& image, double& t0, double& t1) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    const SCGObject object = engine ? engine->LookupObject(image) : SCGObject();
    if (!object || !object->exists()) return false;
    switch (object->type()) {
    case kTypeFunction:
    case kTypePolarFunction:
    case kTypeParametricCurve:
    case kTypeDraggableParametricCurve:
    case kTypeLocus:
    case kTypeEnvelope:
    case kTypeCircleEnvelope: break;
    default: return false;
    }
    t0 = t1 = 0;
    SCReal from, to;
    // A graph's image over a range is traced over the image of that range.
    auto* curve = dynamic_cast<gcurve*>(object.get());
    if (curve && (curve->held_range(from, to) || curve->parameter_range(from, to))) {
        t0 = from.AsDouble();
        t1 = to.AsDouble();
    }
    if (!(std::fabs(t1 - t0) >= 1e-8)) {
        t0 = -10;
        t1 = 10;
    }
    return true;
}

TracedDomainKept::TracedDomainKept(GeometryEngineNameBasedInterface& nbi, const CEString& curve)
    : m_nbi(nbi), m_curve(curve) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    const SCGObject object = engine ? engine->LookupObject(curve) : SCGObject();
    if (auto* traced = dynamic_cast<SymGAbstractParametricCurve*>(object.get())) {
        m_kept = true;
        m_start = traced->DomainStart().AsDouble();
        m_end = traced->DomainEnd().AsDouble();
    }
}

TracedDomainKept::~TracedDomainKept() {
    if (!m_kept) return;
    GeometryEngine* engine = m_nbi.GetGeometryEngine();
    const SCGObject object = engine ? engine->LookupObject(m_curve) : SCGObject();
    if (auto* traced = dynamic_cast<SymGAbstractParametricCurve*>(object.get()))
        traced->SetDomain(SCReal(m_start), SCReal(m_end));
}

bool TransformedCurveBounds(GeometryEngineNameBasedInterface& nbi, const CEString& image, double minX, double maxX,
                            double minY, double maxY, double& outMinX, double& outMinY, double& outMaxX,
                            double& outMaxY) {
    double t0 = 0, t1 = 0;
    if (!ImageCurveRange(nbi, image, t0, t1)) return false;
    return CFModel::curveBounds(nbi, image, minX, maxX, minY, maxY, t0, t1, outMinX, outMinY, outMaxX, outMaxY);
}

bool FunctionCurveBounds(GeometryEngineNameBasedInterface& nbi, const CEString& name, const CEString& kind,
                         bool domainGiven, double& domainStart, double& domainEnd, double minX, double maxX,
                         double minY, double maxY, double& outMinX, double& outMinY, double& outMaxX, double& outMaxY) {
    if (kind != CEString(L"0"))
        return CFModel::curveBounds(nbi, name, minX, maxX, minY, maxY, domainStart, domainEnd, outMinX, outMinY,
                                    outMaxX, outMaxY);
    if (!domainGiven) {
        domainStart = std::min(domainStart, minX);
        domainEnd = std::max(domainEnd, maxX);
    }
    return CFModel::functionBounds(nbi, name, minX, maxX, minY, maxY, domainStart, domainEnd, outMinX, outMinY, outMaxX,
                                   outMaxY);
}

void FunctionDomainToViewport(const CEString& kind, bool domainGiven, double& domainStart, double& domainEnd,
                              double minX, double maxX) {
    if (kind != CEString(L"0") || domainGiven) return;
    const double margin = 0.05 * (maxX - minX);
    domainStart = minX - margin;
    domainEnd = maxX + margin;
}

// Numeric measurements of the solved figure, with their time derivatives,
// and the helpers the exact measurements share with them. Every measurement
// first gives the arbitrary origin and direction their real values again.

#include <algorithm>
#include <cmath>
#include <vector>

#include "algebra/SymScalar.h"
#include "base/Downcast.h"
#include "engine/GeometryEngine.h"
#include "geometry/geometry_type.h"
#include "geometry/vertex.h"
#include "symgeometry/SymBasicGeomObj.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

SCReal Degrees(SCReal radians) { return radians * SCReal(180) * SCReal(kPi).inverse(); }

// In [0, 2 pi).
SCReal DirectionAngle(s_vector v) {
    SCReal angle = atan2(v.y, v.x);
    if (angle < SCReal(0)) angle = angle + SCReal(2 * kPi);
    // A direction a hair below the axis rounds up to the full turn, which is the axis itself.
    if (angle >= SCReal(2 * kPi)) angle = angle - SCReal(2 * kPi);
    return angle;
}

std::vector<s_point> LiveVertices(gob_list& vertices) {
    std::vector<s_point> points;
    for_each_live(vertices, [&](gobject* g) { points.push_back(g->as_point()); });
    return points;
}

// The vertices less the first, as the exact measures take them: the products of the shoelace sums
// of a small polygon far from the origin would cancel in their leading digits.
std::vector<s_point> FromFirst(std::vector<s_point> points) {
    if (points.empty()) return points;
    const s_point first = points[0];
    for (s_point& p : points) p = s_point(p.x - first.x, p.y - first.y);
    return points;
}

// The sign of the crossing of the two lines' normals decides, with the
// direction signs, which of the angle's two readings is meant.
bool KeepSign(gobject* first, gobject* second, int s1, int s2, bool& same) {
    same = s1 * s2 > 0;
    s_vector const n1 = first->as_line().normal;
    s_vector const n2 = second->as_line().normal;
    SCReal const cross = n1.x * n2.y - n1.y * n2.x;
    return same ? cross <= SCReal(0) : cross > SCReal(0);
}

} // namespace

SymScalar GeometryEngine::CleanScalarOutput(SymScalar const& value) { return value.Clean(); }

void GeometryEngine::MeasureRealCoordinates(SCGObject const& object, SCReal& x, SCReal& y) {
    m_symbolic_model.UndoZeroArbitraryConstants();
    if (!object) return;
    if (object->type() == kTypePoint) {
        s_point const p = object->as_point();
        x = p.x;
        y = p.y;
    } else if (object->type() == kTypeVector) {
        auto* v = As<gsegment>(object.get());
        s_vector const d = v->point2()->as_point() - v->point1()->as_point();
        x = d.x;
        y = d.y;
    }
}

SCReal GeometryEngine::NumericAdjustAngleToQuadrant(SCReal angle, SCGObject const& first, SCGObject const& second,
                                                    int s1, int s2) {
    if (!first || !second) return angle;
    bool same = false;
    if (!KeepSign(first.get(), second.get(), s1, s2, same)) angle = -angle;
    if (same) angle = angle + SCReal(kPi);
    return angle;
}

SymScalar GeometryEngine::AdjustAngleToQuadrant(SymScalar angle, SCGObject const& first, SCGObject const& second,
                                                int s1, int s2) {
    if (!first || !second) return angle;
    bool same = false;
    if (!KeepSign(first.get(), second.get(), s1, s2, same)) angle = SymScalar(0) - angle;
    if (same) angle = angle + SymPi();
    return angle;
}

SCReal GeometryEngine::NumericMeasureAngle(SCGObject const& first, SCGObject const& second, int s1, int s2,
                                           bool degrees) {
    m_symbolic_model.UndoZeroArbitraryConstants();
    if (!first || !second) return SCReal(nt_indeterminate);
    s_vector u, v;
    if (first->type() == kTypeVector && second->type() == kTypeVector) {
        u = first->as_vector();
        v = second->as_vector();
    } else {
        u = first->as_line().normal;
        v = second->as_line().normal;
    }
    SCReal theta = DirectionAngle(v) - DirectionAngle(u);
    if (theta < SCReal(0)) theta = theta + SCReal(2 * kPi);
    theta = NumericAdjustAngleToQuadrant(theta, first, second, s1, s2);
    // Bounded: theta is within a few multiples of pi here.
    for (int i = 0; i < 8 && theta < SCReal(0); ++i) theta = theta + SCReal(kPi);
    for (int i = 0; i < 8 && theta > SCReal(kPi); ++i) theta = theta - SCReal(kPi);
    return degrees ? Degrees(theta) : theta;
}

SCReal GeometryEngine::NumericMeasureDirection(SCGObject const& line, bool degrees) {
    m_symbolic_model.UndoZeroArbitraryConstants();
    if (!line) return SCReal(nt_indeterminate);
    s_vector const n = line->as_line().normal;
    SCReal const angle = DirectionAngle(s_vector(n.y, -n.x));
    return degrees ? Degrees(angle) : angle;
}

SCReal GeometryEngine::NumericMeasureDistance(SCGObject const& first, SCGObject const& second) {
    m_symbolic_model.UndoZeroArbitraryConstants();
    if (!first || !second) return SCReal(0);
    gobject* a = first.get();
    gobject* b = second.get();
    if (b->type() < a->type()) std::swap(a, b);
    int const ta = a->type();
    int const tb = b->type();
    if (ta == kTypePoint && tb == kTypePoint) return distance(a->as_point(), b->as_point());
    if (ta == kTypePoint && (tb == kTypeLine || tb == kTypeSegment || tb == kTypeRay || tb == kTypeVector)) {
        s_line line = b->as_line();
        line.normalise();
        return fabs(distance(a->as_point(), line));
    }
    if ((ta == kTypeBasicCircle || ta == kTypeCircle) && tb == kTypePoint) {
        s_circle const circle = a->as_circle();
        return distance(b->as_point(), circle.centre) - circle.radius;
    }
    return SCReal(0);
}

SCReal GeometryEngine::NumericMeasureRadius(SCGObject const& object) {
    m_symbolic_model.UndoZeroArbitraryConstants();
    if (!object) return SCReal(nt_indeterminate);
    return object->as_circle().radius;
}

SCReal GeometryEngine::MeasureAreaNumeric(gob_list& vertices) {
    m_symbolic_model.UndoZeroArbitraryConstants();
    std::vector<s_point> const p = FromFirst(LiveVertices(vertices));
    if (p.empty()) return SCReal(nt_indeterminate);
    SCReal sum(0);
    for (size_t i = 0; i < p.size(); ++i) sum = sum + (p[i] ^ p[(i + 1) % p.size()]);
    return fabs(sum) * SCReal(0.5);
}

SCReal GeometryEngine::MeasurePerimeterNumeric(gob_list& vertices) {
    m_symbolic_model.UndoZeroArbitraryConstants();
    std::vector<s_point> const p = LiveVertices(vertices);
    if (p.empty()) return SCReal(nt_indeterminate);
    SCReal sum(0);
    for (size_t i = 0; i < p.size(); ++i) sum = sum + distance(p[i], p[(i + 1) % p.size()]);
    return sum;
}

s_vector GeometryEngine::MeasureCentroidNumeric(gob_list& vertices) {
    m_symbolic_model.UndoZeroArbitraryConstants();
    std::vector<s_point> const vertex = LiveVertices(vertices);
    std::vector<s_point> p = FromFirst(vertex);
    if (p.empty()) return s_vector(SCReal(nt_indeterminate), SCReal(nt_indeterminate));
    // The sums are taken at the polygon's own size, a power of two that scales exactly: the area
    // of a polygon a thousandth in size is no number the division counts as zero.
    double extent = 0;
    for (s_point const& a : p) extent = std::max({extent, std::fabs(a.x.AsDouble()), std::fabs(a.y.AsDouble())});
    int exponent = 0;
    if (std::isfinite(extent) && extent > 0) std::frexp(extent, &exponent);
    SCReal const unit(std::ldexp(1.0, exponent)), inverse_unit(std::ldexp(1.0, -exponent));
    for (s_point& a : p) a = s_point(a.x * inverse_unit, a.y * inverse_unit);
    SCReal s(0), x(0), y(0);
    for (size_t i = 0; i < p.size(); ++i) {
        s_point const& a = p[i];
        s_point const& b = p[(i + 1) % p.size()];
        SCReal const c = a ^ b;
        s = s + c;
        x = x + (a.x + b.x) * c;
        y = y + (a.y + b.y) * c;
    }
    // The orientation's sign cancels; zero area divides by zero as numbers do.
    SCReal const k = (SCReal(3) * s).inverse() * unit;
    return s_vector(vertex[0].x + x * k, vertex[0].y + y * k);
}

void GeometryEngine::MeasureCoordinates(SCGObject const& object, SymScalar& x, SymScalar& y) {
    m_symbolic_model.UndoZeroArbitraryConstants();
    if (object && object->type() == kTypePoint) {
        if (SymBasicGeomObj* point = SymGeomModel::AsSymBasicGeomObj(object.get())) {
            SymPoint const p = point->AsPoint();
            x = p.x();
            y = p.y();
        }
    } else if (object && (object->type() == kTypeSegment || object->type() == kTypeVector)) {
        auto* s = As<gsegment>(object.get());
        SymBasicGeomObj* p1 = SymGeomModel::AsSymBasicGeomObj(s->point1());
        SymBasicGeomObj* p2 = SymGeomModel::AsSymBasicGeomObj(s->point2());
        if (p1 && p2) {
            SymPoint const a = p1->AsPoint();
            SymPoint const b = p2->AsPoint();
            x = b.x() - a.x();
            y = b.y() - a.y();
        }
    }
    if (x.GetRValue()) {
        x.DeepOwnContents();
        x = CleanScalarOutput(x);
    }
    if (y.GetRValue()) {
        y.DeepOwnContents();
        y = CleanScalarOutput(y);
    }
}

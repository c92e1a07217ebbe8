#include "symgeometry/SymGeometryConstructor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "algebra/SymScalar.h"
#include "geometry/figure_unit.h"
#include "geometry/goblist.h"
#include "geometry/vertex.h"
#include "symgeometry/AddedVariableNotifier.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGeomModel.h"

namespace {

constexpr double kPi = 3.141592653589793;

SymScalar I(int k) { return SymScalar(k); }

// The length from the cached values of the components.
SCReal NumericLength(SymVector const& v) {
    SCReal x = v.x().RealValue();
    SCReal y = v.y().RealValue();
    return sqrt(x * x + y * y);
}

// Below this share of the figure's unit a normal's length is set to the unit by a constant factor.
constexpr double kShortNormal = 1e-3;
// Unit normals whose sum is shorter than this are nearly opposite: their sum has lost digits.
constexpr double kNearlyOpposite = 1.0 / 16;

// A normal as long as the side it is drawn from squares, and crosses another such normal, below
// the number type's zero (and its root reads as none) where the side is short for the figure's
// size: the line is the same with its normal and constant scaled by one positive number, which
// makes the normal as long as the figure's unit, so that it is as long at every size of the
// figure against the unit as a side of unit length is. Below unit size the number type's zero
// stays where it is while the figure shrinks: two normals a side of a figure a millionth of the
// size long cross at the square of that, a millionth of a millionth, and a triangle's corners
// read as none however wide its angles. There every normal is as long as its copy's at unit
// size, a short one as long as a side of unit length there.
double NormalScale(SymVector const& n) {
    const double length = std::hypot(n.x().RealValue().AsDouble(), n.y().RealValue().AsDouble());
    const double unit = figure_unit();
    if (!std::isfinite(length) || !(length > 0.0)) return 1.0;
    if (length < kShortNormal * unit) return std::max(unit, 1.0) / length;
    return unit < 1.0 ? 1.0 / unit : 1.0;
}

SymLine WithNormalOfSize(SymLine const& line) {
    const double k = NormalScale(line.normal);
    if (k == 1.0) return line;
    const SymScalar factor{SCReal(k)};
    return SymLine(SymVector(line.normal.x() * factor, line.normal.y() * factor, false), line.constant * factor);
}

} // namespace

SymGeometryConstructor& SymGeometryConstructor::Unmodelled() {
    static SymGeometryConstructor solver(nullptr);
    return solver;
}

// ---- helpers ----

SymVector SymGeometryConstructor::Perp(SymVector const& v) { return v.representation()->perpendicular(); }

double SymGeometryConstructor::Numeric(SymScalar const& x) {
    // Infinite and indeterminate values keep their meaning in comparisons.
    SCPrimitiveReal v = x.RealValue().Value();
    switch (v.Kind()) {
    case nt_plus_infinity: return std::numeric_limits<double>::infinity();
    case nt_minus_infinity: return -std::numeric_limits<double>::infinity();
    case nt_indeterminate: return std::numeric_limits<double>::quiet_NaN();
    default: return v.Value();
    }
}

// ---- naming ----

SymScalar SymGeometryConstructor::IntermediateParameter(SymScalar const& e, int stickiness) {
    return m_model ? m_model->CreateIntermediateParameter(e, stickiness) : e;
}

SymScalar SymGeometryConstructor::IntermediateDistance(SymScalar const& e, int stickiness) {
    return m_model ? m_model->CreateIntermediateDistance(e, stickiness) : e;
}

SymScalar SymGeometryConstructor::FreeDistance(SCReal const& value) {
    return m_model ? m_model->CreateDistance(value) : SymScalar(value);
}

SymScalar SymGeometryConstructor::FreeAngle(SCReal const& value) {
    return m_model ? m_model->CreateAngle(value) : SymScalar(value);
}

SymScalar SymGeometryConstructor::FreeParameter(SCReal const& value) {
    return m_model ? m_model->CreateParameter(value) : SymScalar(value);
}

// ---- points and lines by incidence, angle and direction ----

SymPoint SymGeometryConstructor::point_tl_tl(SymLine L1, SymLine L2) {
    L1 = WithNormalOfSize(L1);
    L2 = WithNormalOfSize(L2);
    SymVector const& n1 = L1.normal;
    SymVector const& n2 = L2.normal;
    SymScalar d = IntermediateParameter(n1 ^ n2, 0);
    SymScalar y = (n2.x() * L1.constant - n1.x() * L2.constant) / d;
    SymScalar x = ((-n2.y()) * L1.constant + n1.y() * L2.constant) / d;
    return SymPoint(x, y);
}

SymLine SymGeometryConstructor::line_tp_tp(SymPoint P1, SymPoint P2, SymLine) { return SymLine(Perp(P2 - P1), P1); }

SymLine SymGeometryConstructor::line_tp_tp(SymPoint P1, SymPoint P2, int side, SymScalar length, bool have_length,
                                           SymScalar angle, bool have_angle) {
    SymVector n(I(0), I(0), false);
    if (have_angle) {
        SymVector direction(new SymPolarVector(I(1), angle));
        if (side < 0) direction = -direction;
        n = Perp(direction);
    } else {
        n = Perp(side > 0 ? P2 - P1 : P1 - P2);
        if (have_length) {
            n = SymVector(n.x() / length, n.y() / length, true);
        } else if (const double k = NormalScale(n); k != 1.0) {
            const SymScalar factor{SCReal(k)};
            n = SymVector(n.x() * factor, n.y() * factor, false);
        }
    }
    SymScalar c = IntermediateDistance((-n) * P1, 0);
    return SymLine(n, c);
}

SymPoint SymGeometryConstructor::projectpointonline(SymPoint P, SymLine L) {
    SymScalar nx = L.normal.x();
    SymScalar ny = L.normal.y();
    SymScalar px = P.x();
    SymScalar py = P.y();
    SymScalar nn = L.normal.representation()->length_squared();
    SymScalar x = ((ny * ny) * px - (nx * ny) * py - nx * L.constant) / nn;
    SymScalar y = ((nx * nx) * py - (nx * ny) * px - ny * L.constant) / nn;
    return SymPoint(x, y);
}

SymPoint SymGeometryConstructor::projectpointonline(SymPoint P, SymLine L, SymScalar h) {
    return SymPoint(P - L.normal * (h / L.normal.representation()->length()));
}

SymPoint SymGeometryConstructor::reflect_point_in_line(SymPoint P, SymLine L) {
    SymPoint foot = projectpointonline(P, L);
    return SymPoint(P + I(2) * (foot - P));
}

SymLine SymGeometryConstructor::perpendicular_bisector(SymPoint P1, SymPoint P2) {
    return SymLine(P2 - P1, SymPoint((P1 + P2) / I(2)));
}

SymVector SymGeometryConstructor::bisector_vector(SymVector u, SymVector v) {
    SymBaseVector* ru = u.representation();
    SymBaseVector* rv = v.representation();
    if (ru->type() == 2 && rv->type() == 2) {
        SymScalar a = ru->angle();
        SymScalar b = rv->angle();
        SymScalar theta = (a + b) / I(2);
        if (std::fabs(a.RealValue().AsDouble() - b.RealValue().AsDouble()) > kPi) theta = theta + SymPi();
        return SymVector(new SymPolarVector(I(1), theta));
    }
    ru->normalise();
    rv->normalise();
    return u + v;
}

SymLine SymGeometryConstructor::angle_bisector(SymLine L1, int s1, SymLine L2, int s2, SymPoint P, bool use_point) {
    SymVector n1 = s1 == -1 ? -L1.normal : L1.normal;
    SymVector n2 = s2 == -1 ? -L2.normal : L2.normal;
    // Normals nearly opposite sum to little more than their rounding, and a normal read from the
    // sum turns by the rounding over its length. For unit u and v the perpendicular of u + v is
    // 2 (v ^ u) / |u - v|^2 times u - v: the difference keeps the digits, and the factor, whose
    // own digits are those the sum loses, is kept as its sign alone.
    if (n1.representation()->type() != 2 || n2.representation()->type() != 2) {
        const double l1 = std::hypot(n1.x().RealValue().AsDouble(), n1.y().RealValue().AsDouble());
        const double l2 = std::hypot(n2.x().RealValue().AsDouble(), n2.y().RealValue().AsDouble());
        const double ux = n1.x().RealValue().AsDouble() / l1, uy = n1.y().RealValue().AsDouble() / l1;
        const double vx = n2.x().RealValue().AsDouble() / l2, vy = n2.y().RealValue().AsDouble() / l2;
        const double turn = vx * uy - vy * ux;
        if (std::hypot(ux + vx, uy + vy) < kNearlyOpposite && turn != 0) {
            const SymScalar length1 = n1.representation()->length(), length2 = n2.representation()->length();
            SymVector difference(n1.x() / length1 - n2.x() / length2, n1.y() / length1 - n2.y() / length2, false);
            if (turn < 0) difference = -difference;
            return SymLine(difference, use_point ? P : point_tl_tl(L1, L2));
        }
    }
    SymVector b = bisector_vector(n1, n2);
    SymPoint through = use_point ? P : point_tl_tl(L1, L2);
    return SymLine(Perp(b), through);
}

SymLine SymGeometryConstructor::angle_bisector(SymLine L1, int s1, SymLine L2, int s2) {
    return angle_bisector(L1, s1, L2, s2, SymPoint(I(0), I(0)), false);
}

SymLine SymGeometryConstructor::line_al_tp(SymLine L, SymScalar angle, SymPoint P) {
    SymVector n = L.normal;
    n.representation()->rotate(angle);
    return SymLine(n, P);
}

SymLine SymGeometryConstructor::line_al(SymLine L, SymScalar angle, SCReal value) {
    SymVector n = L.normal;
    n.representation()->rotate(angle);
    return SymLine(n, FreeDistance(NumericLength(n) * value));
}

SymLine SymGeometryConstructor::line_direction(SymVector v, SCReal value) {
    SymVector n = Perp(v);
    return SymLine(n, FreeDistance(NumericLength(n) * value));
}

SymLine SymGeometryConstructor::line_offset(SymLine L, SymScalar d) {
    return SymLine(L.normal, L.constant - d * L.normal.representation()->length());
}

SymPoint SymGeometryConstructor::point_tl(SymLine L, s_point q, gline* numeric_line, gpoint* numeric_point) {
    if (m_model && m_model->m_have_origin) return m_model->CreatePointOnLine(this, L, q, numeric_line, numeric_point);
    L.normalise();
    SymScalar nx = L.normal.x();
    SymScalar ny = L.normal.y();
    SCReal t = ny.RealValue() * q.x - nx.RealValue() * q.y;
    SymScalar d = FreeDistance(t);
    SymScalar x = (-nx) * L.constant + ny * d;
    SymScalar y = (-nx) * d - ny * L.constant;
    if (m_model && numeric_line && numeric_point) {
        AddedVariableNotifier* notifier = m_model->Notifier();
        if (notifier && notifier->WantNotified(d))
            notifier->NotifyPointProportionAlongCurve(SCGObject(numeric_point), SCGObject(numeric_line), d);
    }
    return SymPoint(x, y);
}

SymPoint SymGeometryConstructor::point_tl_from(SymLine L, SymPoint base, s_point q, gline* numeric_line,
                                               gpoint* numeric_base, gpoint* numeric_point) {
    L.normalise();
    SymScalar nx = L.normal.x();
    SymScalar ny = L.normal.y();
    s_point const b = base.RealPoint();
    SCReal t = ny.RealValue() * (q.x - b.x) - nx.RealValue() * (q.y - b.y);
    SymScalar d = FreeDistance(t);
    // The foot of base on L, then d along the line's direction (ny, -nx).
    SymScalar off = nx * base.x() + ny * base.y() + L.constant;
    SymScalar x = base.x() - off * nx + ny * d;
    SymScalar y = base.y() - off * ny - nx * d;
    if (m_model && numeric_line && numeric_base && numeric_point) {
        AddedVariableNotifier* notifier = m_model->Notifier();
        if (notifier && notifier->WantNotified(d))
            notifier->NotifyDistanceAlongLine(SCGObject(numeric_base), SCGObject(numeric_point),
                                              SCGObject(numeric_line), d);
    }
    return SymPoint(x, y);
}

s_point SymGeometryConstructor::numeric_point_tl(s_line line, s_point q) {
    if (m_model && m_model->m_have_origin) return m_model->CreateNumericPointOnLine(line, q);
    SCReal a = line.normal.x;
    SCReal b = line.normal.y;
    SCReal e = b * q.x - a * q.y;
    SCReal s = a * a + b * b;
    return s_point((b * e - a * line.c) / s, (-a * e - b * line.c) / s);
}

// ---- the model of a symbolic value ----

SymGeomModel* SymGeometry::Model() const { return constructor ? constructor->m_model : nullptr; }

SymScalar SymGeometry::CreateIntermediateParameter(SymScalar const& s) const {
    SymGeomModel* model = Model();
    return model ? model->CreateIntermediateParameter(s, 0) : s;
}

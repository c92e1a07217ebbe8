// Second moments of area of polygons, exact in the figure's parameters.
// Each edge (P, Q) contributes to the area, the first moments and the
// moment of the calculator's kind; the sums about the origin are moved to
// the centroid's axes at the end.

#include <vector>

#include "algebra/RValueLeaves.h"
#include "engine/GeometryEngine.h"
#include "engine/MomentCalculator.h"
#include "symgeometry/SymBasicGeomObj.h"

namespace {

SymScalar Square(SymScalar const& x) { return pow(x, SymScalar(2)); }

SymScalar Fraction(short numerator, short denominator) {
    return SymScalar(new RVRational(numerator, denominator), SCReal(double(numerator) / double(denominator)));
}

} // namespace

std::vector<SymPoint> FromFirstVertex(std::vector<SymPoint> points) {
    if (points.empty()) return points;
    const SymScalar x = points[0].x(), y = points[0].y();
    // Each difference is simplified on its own: a difference of numbers is one number before the
    // products expand, so its terms do not cancel there.
    for (SymPoint& p : points) p = SymPoint((p.x() - x).Clean(), (p.y() - y).Clean());
    return points;
}

SymScalar MomentCalculator::AreaContribution(SymPoint const& p, SymPoint const& q) {
    return p.x() * q.y() - q.x() * p.y();
}

SymScalar MomentCalculator::CentroidXContribution(SymPoint const& p, SymPoint const& q) {
    return (p.x() + q.x()) * AreaContribution(p, q);
}

SymScalar MomentCalculator::CentroidYContribution(SymPoint const& p, SymPoint const& q) {
    return (p.y() + q.y()) * AreaContribution(p, q);
}

SymScalar IxCalculator::Contribution(SymPoint const& p, SymPoint const& q) {
    SymScalar const y1 = p.y(), y2 = q.y();
    return ((y1 * y1 + y1 * y2) + y2 * y2) * AreaContribution(p, q);
}

SymScalar IyCalculator::Contribution(SymPoint const& p, SymPoint const& q) {
    SymScalar const x1 = p.x(), x2 = q.x();
    return ((x1 * x1 + x1 * x2) + x2 * x2) * AreaContribution(p, q);
}

SymScalar IxyCalculator::Contribution(SymPoint const& p, SymPoint const& q) {
    SymScalar const x1 = p.x(), y1 = p.y(), x2 = q.x(), y2 = q.y();
    return (((x1 * y2 + x2 * y1) + SymScalar(2) * x1 * y1) + SymScalar(2) * x2 * y2) * AreaContribution(p, q);
}

SymScalar IxCalculator::Scale() { return Fraction(1, 12); }
SymScalar IyCalculator::Scale() { return Fraction(1, 12); }
SymScalar IxyCalculator::Scale() { return Fraction(1, 24); }

SymScalar IxCalculator::ApplyParallelAxisTheorem(SymScalar const& m, SymScalar const& sa, SymScalar const&,
                                                 SymScalar const& sy) {
    return m - Square(sy) / (SymScalar(18) * sa);
}

SymScalar IyCalculator::ApplyParallelAxisTheorem(SymScalar const& m, SymScalar const& sa, SymScalar const& sx,
                                                 SymScalar const&) {
    return m - Square(sx) / (SymScalar(18) * sa);
}

SymScalar IxyCalculator::ApplyParallelAxisTheorem(SymScalar const& m, SymScalar const& sa, SymScalar const& sx,
                                                  SymScalar const& sy) {
    return m - (sx * sy) / (SymScalar(18) * sa);
}

SymScalar GeometryEngine::MeasureMoment(gob_list& vertices, MomentCalculator* calculator) {
    m_symbolic_model.UndoZeroArbitraryConstants();
    std::vector<SymPoint> points;
    for_each_live(vertices, [&](gobject* g) {
        if (SymBasicGeomObj* value = SymGeomModel::AsSymBasicGeomObj(g)) points.push_back(value->AsPoint());
    });
    // Nothing to measure: the indeterminate number, as for the area.
    if (!calculator || points.empty()) return SymScalar(SCReal(nt_indeterminate));
    // A moment about the centroid does not move with the polygon.
    points = FromFirstVertex(points);
    SymScalar m(0), sa(0), sx(0), sy(0);
    for (size_t i = 0; i < points.size(); ++i) {
        SymPoint const& p = points[i];
        SymPoint const& q = points[(i + 1) % points.size()];
        m = m + calculator->Contribution(p, q);
        sa = sa + calculator->AreaContribution(p, q);
        sx = sx + calculator->CentroidXContribution(p, q);
        sy = sy + calculator->CentroidYContribution(p, q);
    }
    m = m * calculator->Scale();
    m = calculator->ApplyParallelAxisTheorem(m, sa, sx, sy);
    m_symbolic_model.ZeroArbitraryDisplacement();
    // The sums are signed by the polygon's turning. A second moment is a size; the product
    // moment has a sign of its own, so only the turning's sign is taken off it.
    SymScalar result = calculator->Signed() ? signum(sa) * m : fabs(m);
    result.DeepOwnContents();
    result.RefreshRealValue();
    return CleanScalarOutput(result);
}

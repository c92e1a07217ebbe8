// Exact angles between two line-like objects or at the middle of three points.
// The angle engine settles angles from the figure's constraints first; else the
// symbolic model gives the value, and the triangle rules replace an arctangent.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "algebra/RValueFunctions.h"
#include "algebra/SymScalarList.h"
#include "engine/AngleEngine.h"
#include "engine/GeometryEngine.h"
#include "geometry/conengn.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymCoregeom.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Direction of the numeric line: the negated perpendicular of its normal, (b, -a).
s_vector NumericDirection(gobject* line) {
    const s_vector n = line->as_line().normal;
    return s_vector(n.y, -n.x);
}

// The distance of v from the nearest whole number of half turns, and that number.
double OffHalfTurns(double v, double& turns) {
    turns = std::round(v / kPi);
    return std::fabs(v - turns * kPi);
}

} // namespace

SymScalar GeometryEngine::AtWholeHalfTurns(SymScalar value, double number, int most, int wrap) {
    value.RefreshRealValue();
    const double own = value.RealValue().AsDouble();
    double turns = 0;
    if (!std::isfinite(own) || OffHalfTurns(own, turns) > 1e-11 * std::max(1.0, std::fabs(own))) return value;
    // The figure's own number says which half turn it is, where the symbolic side takes a line
    // the other way round; a figure whose number is at no half turn keeps the form.
    double counted = 0;
    if (std::isfinite(number)) {
        if (OffHalfTurns(number, counted) > 1e-9 * std::max(1.0, std::fabs(number))) return value;
        turns = counted;
    }
    // The variables the value is written in, each once, at the figure's values.
    SymScalarList list;
    value.DeepVarList(&list, false);
    std::vector<SymScalar> variables;
    std::vector<SCReal> start;
    double scale = 1;
    for (int i = 0; i < list.Count(); ++i) {
        SymScalar const& v = *list.Item(i);
        bool seen = false;
        for (SymScalar const& w : variables) seen = seen || w.GetRValue() == v.GetRValue();
        if (seen) continue;
        variables.push_back(v);
        start.push_back(v->AsSCReal());
        const double x = start.back().AsDouble();
        if (!std::isfinite(x)) return value;
        scale = std::max(scale, std::fabs(x));
    }
    // A value at a half turn only where the variables stand where they do (three free points
    // that happen to fall on one line) keeps its form: it is moved a finite way in fixed
    // directions, not drawn ones, so that the run's random numbers stay as they were, and must
    // stay at whole half turns wherever it is a number.
    bool settled = true;
    if (!variables.empty()) {
        const int count = static_cast<int>(variables.size());
        uint32_t state = 2463534242u;
        int finite = 0;
        for (int trial = 0; trial < 6 && settled; ++trial) {
            std::vector<SCReal> moved;
            for (SCReal const& x : start) {
                state ^= state << 13;
                state ^= state >> 17;
                state ^= state << 5;
                const double d = static_cast<double>(state) / 4294967296.0 - 0.5;
                moved.emplace_back(x.AsDouble() + 1e-2 * scale * d);
            }
            const double v = value.EvaluateAtReals(variables.data(), moved.data(), count).AsDouble();
            if (!std::isfinite(v)) continue;
            ++finite;
            double t = 0;
            settled = OffHalfTurns(v, t) <= 1e-9 * std::max(1.0, std::fabs(v));
        }
        // The nodes' cached values are those of the figure again.
        value.EvaluateAtReals(variables.data(), start.data(), count);
        value.RefreshRealValue();
        settled = settled && finite >= 2;
    }
    if (!settled) return value;
    // The number of half turns the figure has, brought into the measure's range.
    long k = std::lround(turns);
    if (wrap > 0) k = ((k % wrap) + wrap) % wrap;
    k = std::clamp<long>(k, 0, most);
    SymScalar exact = k == 0 ? SymScalar(0) : k == 1 ? SymPi() : SymScalar(static_cast<int>(k)) * SymPi();
    exact.RefreshRealValue();
    return exact;
}

SymScalar GeometryEngine::IntoHalfTurn(SymScalar value) {
    value.RefreshRealValue();
    const double v = value.RealValue().AsDouble();
    // One step of whole half turns; a non-finite value stays as it is.
    if (!std::isfinite(v) || (v >= 0 && v <= kPi)) return value;
    const double turns = std::floor(v / kPi);
    const SymScalar count = std::fabs(turns) < 2e9 ? SymScalar(static_cast<int>(turns)) : SymScalar(SCReal(turns));
    value = value - count * SymPi();
    value.RefreshRealValue();
    return value;
}

bool GeometryEngine::AngleFromAngleEngine(SCGObject const& p, SCGObject const& q, SymScalar& result) {
    // The answer is taken only when it agrees with the figure (mod pi, or its
    // supplement), so a contradictory set of relations falls back to the model.
    const SCReal numeric = NumericMeasureAngle(p, q, 1, 1, false);
    return AngleEngineMeasureAngle(*this, p.get(), q.get(), numeric, result);
}

SymScalar GeometryEngine::MeasureAngle(SCGObject const& p, SCGObject const& q, int s1, int s2, bool degrees) {
    m_symbolic_model.UndoZeroArbitraryConstants();
    if (!p || !q) return SymScalar(0);
    SymScalar result(0);
    if (AngleFromAngleEngine(p, q, result)) {
        result = IntoHalfTurn(AdjustAngleToQuadrant(result, p, q, s1, s2));
        const double v = result.RealValue().AsDouble();
        const double n = NumericMeasureAngle(p, q, s1, s2, false).AsDouble();
        if (std::fabs(v - n) > std::fabs(kPi - v - n)) result = IntoHalfTurn(SymPi() - result);
    } else {
        auto bound = [](gobject* g) {
            return (g->has_equation() || g->has_direction()) && !g->state_bit(gobject::kBitPinned);
        };
        const bool zero = !m_symbolic_model.OneIsAxis(p.get(), q.get()) && !bound(p.get()) && !bound(q.get());
        auto settle = [&](SymScalar value) {
            if (zero) m_symbolic_model.ZeroArbitraryConstants(value);
            value.RefreshRealValue();
            return IntoHalfTurn(AdjustAngleToQuadrant(value, p, q, s1, s2));
        };
        SymBasicGeomObj* a = SymGeomModel::AsSymBasicGeomObj(p.get());
        SymBasicGeomObj* b = SymGeomModel::AsSymBasicGeomObj(q.get());
        if (!a || !b) return SymScalar(0);
        if (p->type() == kTypeVector && q->type() == kTypeVector) result = settle(angle(a->AsVector(), b->AsVector()));
        else result = settle(angle(a->AsLine(), b->AsLine()));
        if (result.PolyContainsType(rv_atan2) || result.PolyContainsType(rv_atan)) {
            SymScalar rule;
            if (m_symbolic_model.FindAngleFromCosineRule(p.get(), q.get(), rule) ||
                m_symbolic_model.FindAngleFromSineRule(p.get(), q.get(), rule))
                result = settle(rule);
        }
    }
    // Parallel lines meet at no angle or at a half turn: a form whose branches the simplification
    // would pick by the figure's numbers, where they stand at a cut, is the number of half turns
    // itself.
    result = AtWholeHalfTurns(result, NumericMeasureAngle(p, q, s1, s2, false).AsDouble(), 1, 0);
    if (degrees) result = RadiansToDegrees(result);
    result.DeepOwnContents();
    return CleanScalarOutput(result);
}

SymScalar GeometryEngine::MeasureAngle(SCGObject const& a, SCGObject const& b, SCGObject const& c) {
    if (!a || !b || !c) return SymScalar(0);
    auto side = [&](SCGObject const& from, SCGObject const& to, int& selector) {
        selector = 1;
        if (gobject* member = m_constraint_engine.incident_line(from.get(), to.get())) {
            const s_vector d = NumericDirection(member);
            const s_vector step = to->as_point() - from->as_point();
            if ((d.x * step.x + d.y * step.y) < SCReal(0)) selector = -1;
            return SCGObject(member);
        }
        return CreateLine(from, to);
    };
    int s1 = 1, s2 = 1;
    const SCGObject first = side(a, b, s1);
    const SCGObject second = side(b, c, s2);
    SymScalar result = MeasureAngle(first, second, s1, s2, false);
    // The angle at the middle point is the one between the rays from it to the others, which
    // the two lines give up to its supplement: where the points lie on one line, the lines'
    // angle is a half turn or none, and the rays decide which.
    const s_vector u = a->as_point() - b->as_point();
    const s_vector w = c->as_point() - b->as_point();
    const double lengths = (u.length() * w.length()).AsDouble();
    if (!(lengths > 0)) return result;
    const double cosine = std::clamp((u.x * w.x + u.y * w.y).AsDouble() / lengths, -1.0, 1.0);
    const double rays = std::acos(cosine);
    result.RefreshRealValue();
    const double value = result.RealValue().AsDouble();
    if (std::isfinite(value) && std::fabs(kPi - value - rays) < std::fabs(value - rays)) {
        result = SymPi() - result;
        result.RefreshRealValue();
        result = CleanScalarOutput(result);
    }
    // Points on one line: the rays run together (no angle) or apart (a half turn).
    return AtWholeHalfTurns(result, rays, 1, 0);
}
